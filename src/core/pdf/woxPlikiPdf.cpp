// The PDF files module: poppler and qpdf behind the class of woxModulPlikowPdf.h. It links Qt and
// those two libraries, nothing of the program.
#include "core/woxModulPlikowPdf.h"

#include <QFile>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file that cannot be parsed gives a null document, one that still needs a password a locked
// one; both end as null with the same message in blad.
std::unique_ptr<poppler::document> pdfOtworz(const QString& plik, QString& blad)
{
    std::unique_ptr<poppler::document> d(poppler::document::load_from_file(plik.toStdString()));
    if (!d || d->is_locked()) {
        blad = QStringLiteral("Nie można otworzyć pliku PDF: %1").arg(plik);
        return nullptr;
    }
    return d;
}

// Pages count from 1 here and from 0 in poppler, so page 1 is create_page(0), and page 4 of a
// three-page document is refused beforehand. The document d must outlive the returned page.
std::unique_ptr<poppler::page> pdfStrona(poppler::document& d, int strona, QString& blad)
{
    if (strona < 1 || strona > d.pages()) {
        blad = QStringLiteral("Dokument PDF nie ma strony %1.").arg(strona);
        return nullptr;
    }
    std::unique_ptr<poppler::page> p(d.create_page(strona - 1));
    if (!p)
        blad = QStringLiteral("Nie można odczytać strony %1 dokumentu PDF.").arg(strona);
    return p;
}

QString pdfTekst(const poppler::ustring& u)
{
    // The byte array has no terminating zero, so its length goes along with the pointer.
    const poppler::byte_array b = u.to_utf8();
    return QString::fromUtf8(b.data(), qsizetype(b.size()));
}

// Builds the destination [page /XYZ null null null]: the nulls stand for left, top and zoom and
// keep the viewer's current values, so a click on a bookmark does not change the magnification.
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

// Holds no state between calls: each method opens the file anew, so one shared instance is enough.
// The reading methods fill their output arguments only on success.
class PlikiPdf : public IwoxPlikiPdf {
public:
    bool TekstyStron(const QString& Plik, QStringList& Teksty, QString& Blad) override
    {
        auto d = pdfOtworz(Plik, Blad);
        if (!d)
            return false;
        // Gathered apart, so Teksty keeps its old content when a page in the middle fails. The
        // empty rectf below asks poppler for the whole page.
        QStringList strony;
        for (int i = 1; i <= d->pages(); ++i) {
            auto p = pdfStrona(*d, i, Blad);
            if (!p)
                return false;
            // The physical layout keeps the lines of the page as they are printed.
            strony << pdfTekst(p->text(poppler::rectf(), poppler::page::physical_layout));
        }
        Teksty = strony;
        return true;
    }

    bool LiczbaStron(const QString& Plik, int& Liczba, QString& Blad) override
    {
        auto d = pdfOtworz(Plik, Blad);
        if (!d)
            return false;
        Liczba = d->pages();
        return true;
    }

    bool RozmiarStrony(const QString& Plik, int Strona, QSizeF& Rozmiar, QString& Blad) override
    {
        auto d = pdfOtworz(Plik, Blad);
        auto p = d ? pdfStrona(*d, Strona, Blad) : nullptr;
        if (!p)
            return false;
        // The size is in points, 1/72 inch: an A4 page comes out as about 595 by 842.
        const poppler::rectf r = p->page_rect();
        Rozmiar = QSizeF(r.width(), r.height());
        return true;
    }

    bool TekstWProstokacie(const QString& Plik, int Strona, const QRectF& Prostokat, QString& Tekst, QString& Blad) override
    {
        auto d = pdfOtworz(Plik, Blad);
        auto p = d ? pdfStrona(*d, Strona, Blad) : nullptr;
        if (!p)
            return false;
        // A rectangle with negative sides is turned over: x 100 with width -40 becomes x 60 with
        // width 40, the same area.
        const QRectF r = Prostokat.normalized();
        Tekst = pdfTekst(p->text(poppler::rectf(r.x(), r.y(), r.width(), r.height()), poppler::page::physical_layout));
        return true;
    }

    bool Uzupelnij(const QString& Plik, const QString& Wynik, const QString& Title, bool Protect,
                   const QString& OwnerPassword, const QSizeF& PageMm, QString& Blad) override
    {
        try {
            QPDF pdf;
            pdf.processFile(QFile::encodeName(Plik).constData());
            std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
            if (PageMm.isValid()) {
                // Millimetres to points: 210 / 25.4 * 72 is written as 595.28 and 297 as 841.89. A
                // default QSizeF is -1 by -1, hence not valid, and leaves the pages as they are.
                const double w = PageMm.width() / 25.4 * 72.0, h = PageMm.height() / 25.4 * 72.0;
                for (QPDFPageObjectHelper& page : pages) {
                    QPDFObjectHandle box = QPDFObjectHandle::newArray();
                    for (double v : {0.0, 0.0, w, h})
                        box.appendItem(QPDFObjectHandle::newReal(v, 2));
                    page.getObjectHandle().replaceKey("/MediaBox", box);
                    // Only the sheet changes, the contents are not scaled. A /CropBox left on the
                    // page would hold the visible area at its old size.
                    page.getObjectHandle().removeKey("/CropBox");
                }
            }
            if (!pages.empty()) {
                // Bookmarks refer to one another as parent, child and neighbour, so they must be
                // indirect objects.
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
                // A positive /Count shows the branch open and counts the visible entries below it:
                // three pages give 3 here and 4 in outlines, which counts top as well.
                top.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));
                outlines.replaceKey("/First", top);
                outlines.replaceKey("/Last", top);
                outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size()) + 1));
                pdf.getRoot().replaceKey("/Outlines", outlines);
                pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
            }
            // The writer keeps the name and opens the file only in write(): its bytes must live as long.
            const QByteArray wynikNazwa = QFile::encodeName(Wynik);
            QPDFWriter writer(pdf, wynikNazwa.constData());
            // With an empty user password the file opens without asking. Reading aloud, copying
            // text and full printing stay allowed; assembling, annotating, filling forms and other
            // changes need the owner password.
            if (Protect) {
                const std::string owner = OwnerPassword.toStdString();
                // AES-256: the 128-bit forms are marked insecure by the library itself.
                writer.setR6EncryptionParameters("", owner.c_str(), true, true, false, false, false, false,
                                                 qpdf_r3p_full, true);
            }
            // qpdf reads objects from Plik as it needs them, up to this call, so Wynik must name a
            // different file.
            writer.write();
        } catch (const std::exception& e) {
            Blad = QString::fromLocal8Bit(e.what());
            return false;
        }
        return true;
    }
};

} // namespace

// The caller gets null when its interface version differs. The object is static and must not be
// deleted; the cast to the interface comes before the loss of type, since the caller can only turn
// void* back into the pointer type it was made from.
extern "C" Q_DECL_EXPORT void* woxModulPlikowPdf(int Wersja)
{
    if (Wersja != WersjaModuluPlikowPdf)
        return nullptr;
    static PlikiPdf modul;
    return static_cast<IwoxPlikiPdf*>(&modul);
}
