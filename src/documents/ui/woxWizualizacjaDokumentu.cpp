/*
 * Renders a record's printout into a browser control, as a PDF or as escaped text. When the page
 * is first shown, the code only activates the browser; the activation handler then applies its
 * settings and renders. Later showings render directly, so the first one does not render from both
 * places. The file a rendering makes is handed to the window.
 */
#include "documents/ui/woxWizualizacjaDokumentu.h"

#include "store/WoxGenericList.h"
#include "ui/web/woxEdge.h"
#include "ui/woxForm.h"
#include "ui/woxHandlers.h"

#include <QTabWidget>

void WizualizacjaDokumentu(TwoxForm& okno, TwoxEdge& edge, TWoxCommonObject& obiekt, const std::function<void()>& przygotuj)
{
    TPrzegladarkaWizualizacji p;
    p.OtworzPdf = [&edge](const QString& plik) { edge.SetPDF(plik); };
    // Escaping must come before the line breaks are replaced, or the inserted break tags would be
    // escaped too and appear as text.
    p.PokazTekst = [&edge](const QString& tekst) { edge.SetBody(tekst.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))); };
    TWynikWizualizacji wynik;
    Wizualizacja(obiekt, &p, QString(), wynik, przygotuj);
    // the window deletes the file it made before, and this one when it closes
    if (!wynik.Plik.isEmpty())
        okno.SetPlikTymczasowy(wynik.Plik);
}

void PodlaczStroneWizualizacji(TwoxForm& okno, QTabWidget& pc, QWidget& strona, TwoxEdge& edge,
                               std::function<TWoxCommonObject*()> obiekt, std::function<bool()> zaladowane,
                               std::function<void()> przygotuj)
{
    // The lambdas outlive this call, so they hold pointers to the window and browser, which must
    // live as long as the handlers can run.
    TwoxForm* o = &okno;
    TwoxEdge* e = &edge;
    auto pokaz = [o, e, obiekt, przygotuj] {
        if (TWoxCommonObject* rekord = obiekt())
            WizualizacjaDokumentu(*o, *e, *rekord, przygotuj);
    };
    edge.OnActive = [pokaz](TwoxEdge* aktywna) {
        // a read-only preview: the page's text kept, no scripts, none of the browser's extras
        aktywna->AutoExtractHtml = true;
        aktywna->SetScriptEnabled(false);
        aktywna->Settings.StatusBar = false;
        aktywna->Settings.DevTools = false;
        aktywna->Settings.DefaultContextMenus = false;
        aktywna->Settings.BuiltInErrorPage = false;
        aktywna->ApplyEngineSettings();
        RunHandler(pokaz);
    };
    QTabWidget* strony = &pc;
    QWidget* tej = &strona;
    // The window is the context object, so Qt drops this connection when the window is destroyed.
    QObject::connect(strony, &QTabWidget::currentChanged, o, [strony, tej, e, zaladowane, pokaz] {
        if (strony->currentWidget() != tej || !zaladowane())
            return;
        RunHandler([e, pokaz] {
            if (e->Active())
                pokaz();
            else
                e->SetActive(true);
        });
    });
}
