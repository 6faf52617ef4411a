#include "store/woxWizualizacja.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "store/WoxGenericList.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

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
        if (!obiekt.MakePdf(cel))
            throw std::runtime_error("nie utworzono pliku PDF");
        if (przegladarka->OtworzPdf)
            przegladarka->OtworzPdf(cel);
    } catch (const EAbort&) {
        // a cancelled preparation is the user's choice, not a failed view
        throw;
    } catch (const std::exception& e) {
        const QString pierwsza = QStringLiteral("Nie udało się wyświetlić wizualizacji dokumentu.");
        const QString komunikat = QString::fromUtf8(e.what());
        if (przegladarka->PokazTekst)
            przegladarka->PokazTekst(JoinScalarValues({pierwsza, QStringLiteral("\r\n"), komunikat}));
        MsgErrorJoin({pierwsza, QStringLiteral("\r\n"), komunikat, QStringLiteral("\r\n"), obiekt.ClassName(),
                      obiekt.GetStoreName(), cel, obiekt.sGUID()});
    }
}
