// The invoice list's actions besides issuing, editing and KSeF: settling and demands, SMS,
// fiscalising, booking formulas, stock movements, the prints and JPK files of the invoices
// kept outside KSeF, the out-of-KSeF papers and the list's own print.
#include "sales/ui/TeFaktury.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "documents/Wox_dm_Faktury.h"
#include "sales/ui/TeFakturyPliki.h"
#include "sales/woxAkcjeFaktur.h"
#include "sales/woxLaczeFiskalne.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {

// Runs an action of the list; a refusal was shown already and only stops the action.
void akcjaFaktur(const std::function<void()>& f)
{
    // Menu and button handlers run from Qt signals, and an exception must not escape into the
    // event loop, so actions are wrapped here. An EAbort ends the action without a box and any
    // other Exception gets one message. Statements after the failing one, often a Refill, are then
    // skipped. Exceptions of other types still pass through.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

// Invoices of the list in a temporary list for a window or a writer (not owned).
void listaWybranychFaktur(const QList<TFaktura*>& faktury, TwoxTempList& lista)
{
    for (TFaktura* f : faktury)
        lista.Add(f);
}

} // namespace

// Appends to pm in the order of the calls, so moving a block moves its entries. It needs pm and
// bFiskalizuj to exist, as both are dereferenced here, and it sets miFiskalizuj, which pmPopup
// uses without a null test. Run it before pokazFiskalizacje or pmPopup.
void TeFaktury::menuAkcji()
{
    // The shortcuts work while the list has the focus (the grid runs its menu's keys); the menu shows them.
    auto pozycja = [this](QMenu* m, const QString& tekst, void (TeFaktury::*akcja)(), const char* skrot = nullptr) {
        QAction* a = m->addAction(tekst);
        // The member pointer is captured by value because the lambda outlives this call, and the
        // checked flag of triggered is dropped since the actions take no argument.
        connect(a, &QAction::triggered, this, [this, akcja] { (this->*akcja)(); });
        if (skrot)
            a->setShortcut(QKeySequence(QString::fromLatin1(skrot)));
        return a;
    };
    QMenu* rozliczenia = pm->addMenu(QStringLiteral("Rozliczenia"));
    pozycja(rozliczenia, QStringLiteral("Rozliczenie faktury"), &TeFaktury::Rozlicz, "Ctrl+Y");
    pozycja(rozliczenia, QStringLiteral("Wezwanie do zapłaty"), &TeFaktury::WezwanieDoZaplaty);
    pozycja(rozliczenia, QStringLiteral("Nota odsetkowa"), &TeFaktury::NotaOdsetkowa);
    rozliczenia->addSeparator();
    pozycja(rozliczenia, QStringLiteral("SMS z potwierdzeniem wystawienia"), &TeFaktury::SMSWystawienia);
    pozycja(rozliczenia, QStringLiteral("SMS z przypomnieniem o zapłacie..."), &TeFaktury::SMSPrzypomnienia);
    miFiskalizuj = pozycja(pm, QStringLiteral("Fiskalizuj"), &TeFaktury::Fiskalizuj, "Ctrl+Q");
    pozycja(pm, QStringLiteral("Formuła księgowania..."), &TeFaktury::FormulaKsiegowania, "Ctrl+W");
    pozycja(pm, QStringLiteral("Ruchy magazynowe..."), &TeFaktury::RuchyMagazynowe);
    pm->addSeparator();

    // NowaFaktura takes a bool, while pozycja accepts only members without parameters, so the
    // first entry of this submenu is connected by hand.
    QMenu* stare = pm->addMenu(QStringLiteral("Faktury starego typu"));
    // the caption says outside KSeF, so the invoice is made as one
    connect(stare->addAction(QStringLiteral("Nowa faktura poza KSEF")), &QAction::triggered, this, [this] { NowaFaktura(false); });
    pozycja(stare, QStringLiteral("Papierowa korekta starego typu (wycofane!)"), &TeFaktury::PapierowaKorekta);
    stare->addSeparator();
    pozycja(stare, QStringLiteral("Drukuj"), &TeFaktury::Drukuj, "Ctrl+P");
    pozycja(stare, QStringLiteral("Podgląd wydruku..."), &TeFaktury::PodgladWydruku);
    pozycja(stare, QStringLiteral("Zapisz do PDF..."), &TeFaktury::ZapiszPDF);
    stare->addSeparator();
    pozycja(stare, QStringLiteral("Wyślij mailem PDF faktury"), &TeFaktury::WyslijPDF);
    stare->addSeparator();
    pozycja(stare, QStringLiteral("Eksport JPK_FA (4)"), &TeFaktury::EksportJPK_FA);
    pozycja(stare, QStringLiteral("Eksport JPK_V7M (3) - tylko część ewidencyjna"), &TeFaktury::EksportJPK_V7M);
    pozycja(stare, QStringLiteral("Import faktur z pliku JPK_FA (4)"), &TeFaktury::ImportJPK_FA);

    QMenu* poza = pm->addMenu(QStringLiteral("Poza KSEF"));
    pozycja(poza, QStringLiteral("WZtka (wydanie z magazynu)..."), &TeFaktury::WystawWZtke);
    pozycja(poza, QStringLiteral("List przewozowy..."), &TeFaktury::ListPrzewozowy);
    pozycja(poza, QStringLiteral("Strona adresowa..."), &TeFaktury::StronaAdresowa);
    pozycja(poza, QStringLiteral("Etykieta adresowa..."), &TeFaktury::EtykietaAdresowa, "Ctrl+E");
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Drukuj wykaz"), &TeFaktury::DrukujWykaz);
    pm->addSeparator();

    connect(bFiskalizuj, &QPushButton::clicked, this, [this] { Fiskalizuj(); });
    // The button can change between two openings of the menu, so the entry's state is taken again
    // just before the menu appears.
    connect(pm, &QMenu::aboutToShow, this, [this] { pmPopup(); });
}

void TeFaktury::pokazFiskalizacje()
{
    // The setting is read on each call and drives three things together: the button, grid column 3
    // and the menu entry. pmPopup comes last because it reads the visibility that was just set on
    // the button.
    const bool jest = TUstawieniaLacza::Czytaj().JestFiskalizacja();
    bFiskalizuj->setVisible(jest);
    sg->ShowColumns(jest, {3});
    pmPopup();
}

void TeFaktury::pmPopup()
{
    // hidden, not merely unseen: the window itself may not be on screen yet
    const bool pokazany = !bFiskalizuj->isHidden();
    miFiskalizuj->setVisible(pokazany);
    miFiskalizuj->setEnabled(pokazany && bFiskalizuj->isEnabled());
}

// The result of WybranaDoPolecenia is dereferenced at once, here and in the actions below, so the
// code relies on it leaving by an exception when there is no usable row. A refusal from
// fiscalising skips the Refill too.
void TeFaktury::Fiskalizuj()
{
    akcjaFaktur([this] {
        FiskalizujZListy(*WybranaDoPolecenia());
        Refill();
    });
}

// Shares PrzygotujWezwanie with NotaOdsetkowa. The flag picks the paper: false makes the demand,
// true the interest note.
void TeFaktury::WezwanieDoZaplaty()
{
    akcjaFaktur([this] {
        PrzygotujWezwanie(*WybranaDoPolecenia(), false);
    });
}

void TeFaktury::NotaOdsetkowa()
{
    akcjaFaktur([this] {
        PrzygotujWezwanie(*WybranaDoPolecenia(), true);
    });
}

void TeFaktury::SMSWystawienia()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->TekstSMSWystawienia();
    });
}

void TeFaktury::SMSPrzypomnienia()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->TekstSMSZaleglosci();
    });
}

void TeFaktury::FormulaKsiegowania()
{
    akcjaFaktur([this] {
        const QList<TFaktura*> wybrane = WybraneDoPolecenia();
        // With one invoice its own window opens. With three, for example, all three pointers go
        // into a temporary list and one window handles them. An empty result opens nothing and
        // falls through to the repaint.
        if (wybrane.size() == 1) {
            wybrane.first()->EdytujFormulyKsiegowania();
        } else if (wybrane.size() > 1) {
            TwoxTempList lista;
            listaWybranychFaktur(wybrane, lista);
            EdytujFormuleKsiegowaniaFaktur(lista);
        }
        // Only a repaint is scheduled. The list is not loaded again, so the rows and their order
        // stay as they were.
        sg->viewport()->update();
    });
}

void TeFaktury::RuchyMagazynowe()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->PokazRuchy();
    });
}

void TeFaktury::PapierowaKorekta()
{
    akcjaFaktur([this] {
        TFaktura* f = WybranaDoPolecenia();
        // A null result means no correction was made, and the command ends without touching the
        // list.
        TFaktura* k = f->UtworzKorekte(QString(), false);
        if (!k)
            return;
        // the list frees a correction its editor or the store refused
        TBazaX1* baza = f->GetBazaX1() ? f->GetBazaX1() : BazaFaktur();
        // After a refusal k may already be freed, so it must not be used past this return. The
        // correction goes to the store of the source invoice, or to BazaFaktur() when the invoice
        // has none.
        if (!DodajDoListy(baza, k, false))
            return;
        // Set before Refill, so the new correction is already the remembered invoice when the list
        // is rebuilt.
        zapamietana_ = k;
        Refill();
    });
}

void TeFaktury::Drukuj()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->Drukuj();
    });
}

void TeFaktury::PodgladWydruku()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->DrukujRoboczy();
    });
}

void TeFaktury::ZapiszPDF()
{
    akcjaFaktur([this] {
        TFaktura* f = WybranaDoPolecenia();
        TwoxFileInfo plik;
        f->SaveToPdfAs(plik);
    });
}

void TeFaktury::WyslijPDF()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->EnsurePdf();
        Refill();
    });
}

// The period of a JPK file: the list's own period bar (the tests' seam when set).
void TeFaktury::okresJPK(TDateTime& od, TDateTime& do_)
{
    // The seam also yields a search text, which is dropped because a JPK file needs only the two
    // dates. Without the seam the dates come from this window's own bar, not from the main
    // window's bar that Pobierz would read.
    if (TOkresListyFaktur::Okres) {
        QString szukaj;
        TOkresListyFaktur::Pobierz(od, do_, szukaj);
        return;
    }
    od = belka->GetDataOd();
    do_ = belka->GetDataDo();
}

void TeFaktury::EksportJPK_FA()
{
    akcjaFaktur([this] {
        TDateTime od = 0, do_ = 0;
        okresJPK(od, do_);
        // The result is not examined, so a bad period can stop the export only by an exception.
        // Checking first means the user is not asked anything about a file that cannot be made.
        SprawdzOkresJPK(od, do_);
        // JPKNiedostepny has to leave by an exception. If it returned, the empty std::function
        // below would be called and would throw std::bad_function_call, which akcjaFaktur does not
        // catch.
        if (!JPKFakturHooks.EksportJPK_FA)
            JPKNiedostepny(QStringLiteral("Eksport JPK_FA"));
        const TwoxInputCheckResult r = woxInputCheck(PytanieEksportuJPK_FA(int(faktury_.size())),
                                                     QStringLiteral("Posortuj rosnąco wg daty i numeru"), false, QString(),
                                                     false, QString(), false);
        // Declining the question ends the export before a list is built or the hook is called.
        if (!r.ok)
            return;
        // The export gets its own list of pointers, so sorting it leaves faktury_ and the grid in
        // their order. Without the tick the invoices go out in the order of faktury_.
        TwoxTempList lista;
        listaWybranychFaktur(faktury_, lista);
        if (r.check1)
            lista.SortByKind(1, 0);
        JPKFakturHooks.EksportJPK_FA(lista, od, do_);
    });
}

void TeFaktury::EksportJPK_V7M()
{
    akcjaFaktur([this] {
        TDateTime od = 0, do_ = 0;
        okresJPK(od, do_);
        // a JPK file covers a period; all dates would make a file without one
        SprawdzOkresJPK(od, do_);
        if (!JPKFakturHooks.EksportJPK_V7M)
            JPKNiedostepny(QStringLiteral("Eksport JPK_V7M"));
        // Unlike JPK_FA there is no question and no sorting, so the hook receives the invoices in
        // the order of faktury_.
        TwoxTempList lista;
        listaWybranychFaktur(faktury_, lista);
        JPKFakturHooks.EksportJPK_V7M(lista, od, do_);
    });
}

void TeFaktury::ImportJPK_FA()
{
    akcjaFaktur([this] {
        if (!JPKFakturHooks.ImportJPK_FA)
            JPKNiedostepny(QStringLiteral("Import faktur z pliku JPK_FA"));
        // The hook gets neither list nor period. The list is refilled after it returns, and an
        // exception from it skips that.
        JPKFakturHooks.ImportJPK_FA();
        Refill();
    });
}

void TeFaktury::WystawWZtke()
{
    akcjaFaktur([this] {
        // The list is refilled only when WystawWZ returns true.
        if (WystawWZ(*WybranaDoPolecenia()))
            Refill();
    });
}

void TeFaktury::ListPrzewozowy()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->DrukujListPrzewozowy();
    });
}

void TeFaktury::StronaAdresowa()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->DrukujStroneAdresowa();
    });
}

void TeFaktury::EtykietaAdresowa()
{
    akcjaFaktur([this] {
        WybranaDoPolecenia()->DrukujEtykiete();
    });
}

void TeFaktury::DrukujWykaz()
{
    akcjaFaktur([this] {
        // A first data row without an object counts as an empty list too, so a grid that shows
        // just a blank row is not printed.
        if (sg->DataRowCount() <= 0 || !sg->GetObject(sg->FirstDataRow())) {
            MsgInfo(QStringLiteral("Lista jest pusta, nie ma czego drukować."));
            return;
        }
        ::DrukujTabele(sg, belka->GetOkresTekst(), 1);
    });
}
