/*
 * Finishes a written PDF through the PDF files module and keeps the owner password used to protect
 * it. The password is sealed before it goes into the user's registry and unsealed on reading.
 */
#include "printing/woxPdfKonspekt.h"

#include "core/woxModulPlikowPdf.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString pdfKlucz = QStringLiteral("Software\\WOX\\Drukowanie\\PDF");
const QString pdfWartosc = QStringLiteral("HasloWlasciciela");

} // namespace

bool UzupelnijPdf(const QString& FileName, const QString& Title, bool Protect, const QString& OwnerPassword,
                  QString* Error, const QSizeF& PageMm)
{
    QString blad;
    IwoxPlikiPdf* pliki = ModulPlikowPdf(&blad);
    const QString temp = FileName + QStringLiteral(".tmp");
    // The module writes to a temporary file beside the original, so a failure here leaves the
    // original as it was.
    if (!pliki || !pliki->Uzupelnij(FileName, temp, Title, Protect, OwnerPassword, PageMm, blad)) {
        QFile::remove(temp);
        if (Error)
            *Error = blad;
        return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first.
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
        // A value that cannot be unsealed, or unseals to nothing, counts as not set.
        if (const auto plain = platform::Secrets::unseal(value->text); plain && !plain->isEmpty())
            return *plain;
    }
    return QFileInfo(PdfFileName).fileName();
}

void UstawHasloWlascicielaPdf(const QString& Password)
{
    auto& reg = platform::Registry::currentUser();
    // An empty password removes the setting, which brings back the file name as the password.
    if (Password.isEmpty()) {
        reg.deleteValue(pdfKlucz, pdfWartosc);
        return;
    }
    reg.write(pdfKlucz, pdfWartosc, platform::Registry::Value::ofString(platform::Secrets::seal(Password)));
}
