/*
 * Shows a record's printout as a PDF in the browser control, preferring the file kept for a record
 * that sits in a store and otherwise making one. The caller's preparation runs first and outside
 * the error handling, so its exceptions reach the caller. A failure to make or show the PDF is
 * reported both in the control and in a message box, while a cancel is passed on.
 */
#include "sales/ui/woxWizualizacjaDokumentu.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "ui/web/woxEdge.h"

#include <QDir>
#include <QFileInfo>

void WizualizacjaDokumentu(TWoxCommonObject& obiekt, QWidget* kontrolka, const QString& plik, TWynikWizualizacji& wynik,
                           const std::function<void()>& przygotuj)
{
    auto* edge = qobject_cast<TwoxEdge*>(kontrolka);
    wynik.Flaga = false;
    if (!edge)
        return;
    if (przygotuj)
        przygotuj();
    const QString zapisany = obiekt.GetPdfFileName();
    if (obiekt.GetBazaX1() && !zapisany.isEmpty() && QFileInfo::exists(zapisany)) {
        // An empty name keeps the caller from taking the stored PDF for its temporary file.
        wynik.Plik.clear();
        edge->SetPDF(zapisany);
        return;
    }
    try {
        edge->SetBody(QStringLiteral("Przygotowuję wizualizację..."));
        // Set before MakePdf, so the error message below can name the file.
        wynik.Plik = plik.isEmpty() ? QDir(FolderHTMLAplikacji()).filePath(obiekt.sGUID() + QStringLiteral(".pdf")) : plik;
        if (!obiekt.MakePdf(wynik.Plik))
            throw Exception(QStringLiteral("Nie udało się przygotować pliku PDF."));
        edge->SetPDF(wynik.Plik);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        const QString opis = QString::fromUtf8(e.what());
        edge->SetBody(JoinScalarValues({QStringLiteral("Nie udało się wyświetlić wizualizacji dokumentu."), QStringLiteral("<br>"), opis}));
        MsgErrorJoin({QStringLiteral("Nie udało się wyświetlić wizualizacji dokumentu."), QStringLiteral("\r\n"), opis, QStringLiteral("\r\n"),
                      obiekt.ClassName(), obiekt.GetBazaX1() ? obiekt.GetBazaX1()->NazwaPliku() : QString(), wynik.Plik, obiekt.sGUID()});
    }
}
