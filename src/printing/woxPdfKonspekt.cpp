#include "printing/woxPdfKonspekt.h"

#include "platform/Registry.h"
#include "platform/Secrets.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

const QString pdfKlucz = QStringLiteral("Software\\WOX\\Drukowanie\\PDF");
const QString pdfWartosc = QStringLiteral("HasloWlasciciela");

QPDFObjectHandle pdfCel(const QPDFObjectHandle& page)
{
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(page);
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    dest.appendItem(QPDFObjectHandle::newNull());
    dest.appendItem(QPDFObjectHandle::newNull());
    dest.appendItem(QPDFObjectHandle::newNull());
    return dest;
}

} // namespace

bool UzupelnijPdf(const QString& FileName, const QString& Title, bool Protect, const QString& OwnerPassword,
                  QString* Error, const QSizeF& PageMm)
{
    const QString temp = FileName + QStringLiteral(".tmp");
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(FileName).constData());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (PageMm.isValid()) {
            const double w = PageMm.width() / 25.4 * 72.0, h = PageMm.height() / 25.4 * 72.0;
            for (QPDFPageObjectHelper& page : pages) {
                QPDFObjectHandle box = QPDFObjectHandle::newArray();
                for (double v : {0.0, 0.0, w, h})
                    box.appendItem(QPDFObjectHandle::newReal(v, 2));
                page.getObjectHandle().replaceKey("/MediaBox", box);
                page.getObjectHandle().removeKey("/CropBox");
            }
        }
        if (!pages.empty()) {
            QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            QPDFObjectHandle top = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
            top.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Title.toStdString()));
            top.replaceKey("/Parent", outlines);
            top.replaceKey("/Dest", pdfCel(pages.front().getObjectHandle()));
            QPDFObjectHandle previous;
            QPDFObjectHandle first;
            for (size_t i = 0; i < pages.size(); ++i) {
                QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Strona " + std::to_string(i + 1)));
                item.replaceKey("/Parent", top);
                item.replaceKey("/Dest", pdfCel(pages[i].getObjectHandle()));
                if (previous.isInitialized()) {
                    item.replaceKey("/Prev", previous);
                    previous.replaceKey("/Next", item);
                } else {
                    first = item;
                }
                previous = item;
            }
            top.replaceKey("/First", first);
            top.replaceKey("/Last", previous);
            top.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));
            outlines.replaceKey("/First", top);
            outlines.replaceKey("/Last", top);
            outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size()) + 1));
            pdf.getRoot().replaceKey("/Outlines", outlines);
            pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        }
        // The writer keeps the name and opens the file only in write(): its bytes must live as long.
        const QByteArray tempName = QFile::encodeName(temp);
        QPDFWriter writer(pdf, tempName.constData());
        if (Protect) {
            const std::string owner = OwnerPassword.toStdString();
            // AES-256: the 128-bit forms are marked insecure by the library itself.
            writer.setR6EncryptionParameters("", owner.c_str(), true, true, false, false, false, false,
                                             qpdf_r3p_full, true);
        }
        writer.write();
    } catch (const std::exception& e) {
        QFile::remove(temp);
        if (Error)
            *Error = QString::fromLocal8Bit(e.what());
        return false;
    }
    QFile::remove(FileName);
    if (!QFile::rename(temp, FileName)) {
        if (Error)
            *Error = QStringLiteral("Nie można zastąpić pliku %1").arg(FileName);
        return false;
    }
    return true;
}

QString HasloWlascicielaPdf(const QString& PdfFileName)
{
    const auto value = platform::Registry::currentUser().read(pdfKlucz, pdfWartosc);
    if (value && !value->text.isEmpty()) {
        if (const auto plain = platform::Secrets::unseal(value->text); plain && !plain->isEmpty())
            return *plain;
    }
    return QFileInfo(PdfFileName).fileName();
}

void UstawHasloWlascicielaPdf(const QString& Password)
{
    auto& reg = platform::Registry::currentUser();
    if (Password.isEmpty()) {
        reg.deleteValue(pdfKlucz, pdfWartosc);
        return;
    }
    reg.write(pdfKlucz, pdfWartosc, platform::Registry::Value::ofString(platform::Secrets::seal(Password)));
}
