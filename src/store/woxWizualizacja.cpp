#include "store/woxWizualizacja.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "store/WoxGenericList.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {
const QString wzBrakWizualizacji = QStringLiteral("Nie udało się wyświetlić wizualizacji dokumentu.");
} // namespace

void Wizualizacja(TWoxCommonObject& obiekt, const TPrzegladarkaWizualizacji* przegladarka, const QString& plik,
                  TWynikWizualizacji& wynik, const std::function<void()>& przygotuj)
{
    wynik.Flaga = false;
    if (!przegladarka)
        return;
    QString cel;
    try {
        if (przygotuj)
            przygotuj();
        const QString zapisany = obiekt.GetPdfFileName();
        if (!obiekt.HasNoStore() && !zapisany.isEmpty() && QFileInfo::exists(zapisany)) {
            wynik.Plik.clear();
            if (przegladarka->OtworzPdf)
                przegladarka->OtworzPdf(zapisany);
            return;
        }
        if (przegladarka->PokazTekst)
            przegladarka->PokazTekst(QStringLiteral("Przygotowuję wizualizację..."));
        cel = !plik.isEmpty() ? plik : QDir(FolderHTMLAplikacji()).filePath(obiekt.sGUID() + QStringLiteral(".pdf"));
        wynik.Plik = cel;
        if (!obiekt.MakePdf(cel)) {
            // the print has told the user why (a template not found, a cancelled choice): the
            // view says only that it has nothing to show
            if (przegladarka->PokazTekst)
                przegladarka->PokazTekst(wzBrakWizualizacji);
            return;
        }
        if (przegladarka->OtworzPdf)
            przegladarka->OtworzPdf(cel);
    } catch (const EAbort&) {
        // a cancelled preparation is the user's choice, not a failed view
        throw;
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        const QString komunikat = ex ? ex->Message() : QString::fromUtf8(e.what());
        if (przegladarka->PokazTekst)
            przegladarka->PokazTekst(JoinScalarValues({wzBrakWizualizacji, QStringLiteral("\r\n"), komunikat}));
        // the record's class, store, file and GUID are for the log, not for the user
        LogMsg(JoinScalarValues({wzBrakWizualizacji, komunikat, obiekt.ClassName(), obiekt.GetStoreName(), cel, obiekt.sGUID()}));
        MsgErrorJoin({wzBrakWizualizacji, QStringLiteral("\r\n"), komunikat});
    }
}
