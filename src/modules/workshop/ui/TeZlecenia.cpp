/*
 * Lists the workshop orders with the selected order's lines beside them and a chart of the same
 * orders below. Refill is the centre: it reads the orders for the main window's period, the filter
 * text and the chosen tab, fills the grid, passes the list to the chart and ends with sgClick,
 * which redraws the lines. Commands on an order take it from Wybrane, which cancels without a
 * selection, and refill the list afterwards. The cell colours come from the free function
 * KolorWierszaZlecen, which depends only on its arguments.
 */
#include "modules/workshop/ui/TeZlecenia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "modules/workshop/ui/TePojazd_Wybierz.h"
#include "modules/workshop/ui/TeZlecenie_Faktura.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "printing/ui/PanelWykres.h"
#include "registers/ui/Dane_Kontaktowe.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

// Builds the window without reading any orders; loading waits for the first showEvent.
TeZlecenia::TeZlecenia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Zlecenia"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    tcJakie = new QTabBar(this);
    tcJakie->setObjectName(QStringLiteral("tcJakie"));
    // The order matters: Refill tests the tab by index, 1 for orders in progress and 2 for
    // finished ones.
    for (const char* t : {"wszystkie", "w toku", "zakończone"})
        tcJakie->addTab(QString::fromUtf8(t));
    uklad->addWidget(tcJakie);
    auto* pasek = new QHBoxLayout;
    // The function object is copied into the slot, so it stays valid after the constructor has
    // returned; the references taken by przycisk itself serve only while the buttons are made.
    auto przycisk = [&](const QString& napis, std::function<void()> f) {
        auto* b = new QPushButton(napis, this);
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler(f); });
        pasek->addWidget(b);
    };
    przycisk(QStringLiteral("Zlecenie dla pojazdu"), [this] { bDlaPojazduClick(); });
    przycisk(QStringLiteral("Zlecenie z ręki"), [this] { bNoweClick(); });
    przycisk(QStringLiteral("Sklonuj"), [this] { bSklonujClick(); });
    przycisk(QStringLiteral("Zakończ"), [this] { bZakonczClick(); });
    przycisk(QStringLiteral("Faktura"), [this] { bFakturaKSEFClick(); });
    przycisk(QStringLiteral("Edytuj"), [this] { bEdytujClick(); });
    przycisk(QStringLiteral("Dane kontaktowe"), [this] { bDaneKontaktoweClick(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // the grid panel's labels take a row of their own: beside seven buttons they would not fit
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(this, uklad);

    // the list with the selected order's lines beside it; the chart of the listed orders below
    auto* pionowy = new QSplitter(Qt::Vertical, this);
    // A splitter places its children in the order of their creation, so the grid made first stands
    // left of the lines panel, and this whole splitter stands above the chart.
    auto* podzial = new QSplitter(pionowy);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Zlecenia warsztatowe"));
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("z dnia"), QStringLiteral("termin"),
                               QStringLiteral("godz"), QStringLiteral("wykonano"), QStringLiteral("zak"),
                               QStringLiteral("pojazd"), QStringLiteral("nr rej"), QStringLiteral("mechanik"),
                               QStringLiteral("klient"), QStringLiteral("stan"), QStringLiteral("czas"),
                               QStringLiteral("netto"), QStringLiteral("brutto"), QStringLiteral("zastępczy")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // Called for each cell while painting. The headers are captured by copy because the handler
    // outlives the constructor. The rule gets the column by its title, so a header renamed here
    // has to be renamed in KolorWierszaZlecen too, or its colour is lost.
    sg->OnGetCellColor3 = [kolumny](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&,
                                    QFont& czcionka) {
        auto* z = dynamic_cast<TWarsztat*>(obj);
        // A selected cell keeps the grid's own selection colours.
        if (sel || !z || kol < 0 || kol >= kolumny.size())
            return;
        const TKolorZlecenia k = KolorWierszaZlecen(*z, kolumny.at(kol), Date());
        // clNone means that the rule has no colour of its own, so the background already set
        // stays.
        if (k.Tlo != clNone)
            tlo = ToQColor(k.Tlo);
        if (k.Kursywa)
            czcionka.setItalic(true);
    };
    // 16 widths for the 16 headers; the loop takes its limit from the headers, so both lists have
    // to grow together.
    const int szer[] = {32, 90, 76, 76, 44, 76, 32, 160, 80, 100, 200, 70, 44, 80, 80, 90};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    // The panel gets a function instead of a list, so it asks for the services of whichever order
    // is current at the time of the call, and gets null when there is none.
    pPrawy = PanelLiniiZlecenia(podzial, sgDolny, [this]() -> TWoxList* {
        auto* z = dynamic_cast<TWarsztat*>(sg->CurrentObject());
        return z ? z->GetUslugi() : nullptr;
    });
    podzial->setStretchFactor(0, 4);
    podzial->setStretchFactor(1, 1);
    pWykres = new QWidget(pionowy);
    pWykres->setObjectName(QStringLiteral("Wykres"));
    pionowy->setStretchFactor(0, 3);
    pionowy->setStretchFactor(1, 1);
    uklad->addWidget(pionowy, 1);

    auto* pm = new QMenu(this);
    // Takes the menu as a parameter because the same helper fills both the main menu and its
    // "Więcej" submenu.
    auto pozycja = [&](QMenu* m, const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = m->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [this, f] { RunHandler(f); });
    };
    pozycja(pm, QStringLiteral("Nowe zlecenie"), QStringLiteral("Ctrl+N"), [this] { bNoweClick(); });
    pozycja(pm, QStringLiteral("Zlecenie dla pojazdu z bazy"), QStringLiteral("Ctrl+M"), [this] { bDlaPojazduClick(); });
    pozycja(pm, QStringLiteral("Sklonuj zlecenie"), QString(), [this] { bSklonujClick(); });
    pozycja(pm, QStringLiteral("Edycja"), QStringLiteral("Alt+Return"), [this] { bEdytujClick(); });
    pozycja(pm, QStringLiteral("Drukuj...."), QStringLiteral("Ctrl+P"), [this] { akcja([](TWarsztat& z) { z.WybierzWzorzecWydruku(); }); });
    pozycja(pm, QStringLiteral("Podgląd wydruku"), QString(), [this] { akcja([](TWarsztat& z) { z.DrukujRoboczy(); }); });
    pozycja(pm, QStringLiteral("Drukuj dossier"), QString(), [this] { akcja([](TWarsztat& z) { z.DrukujDossier(); }); });
    pozycja(pm, QStringLiteral("Zakończ zlecenie"), QString(), [this] { bZakonczClick(); });
    pozycja(pm, QStringLiteral("Wystaw automatyczną fakturę KSEF"), QString(), [this] { bFakturaKSEFClick(); });
    pozycja(pm, QStringLiteral("Wystaw fakturę klasyczną"), QString(), [this] { akcja([](TWarsztat& z) { z.WystawFakture(false); }); });
    pozycja(pm, QStringLiteral("Paragon fiskalny"), QString(), [this] { akcja([](TWarsztat& z) { z.WystawParagon(); }); });
    pozycja(pm, QStringLiteral("Pro-forma"), QString(), [this] { akcja([](TWarsztat& z) { z.WystawProForme(); }); });
    QMenu* wiecej = pm->addMenu(QStringLiteral("Więcej"));
    pozycja(wiecej, QStringLiteral("Przypisz pojazd"), QString(), [this] { PrzypiszPojazd(); });
    pozycja(wiecej, QStringLiteral("Usuń przypisanie"), QString(), [this] { UsunPrzypisanie(); });
    pozycja(wiecej, QStringLiteral("Drukuj dossier..."), QStringLiteral("Ctrl+D"), [this] { akcja([](TWarsztat& z) { z.DrukujDossier(); }); });
    pozycja(wiecej, QStringLiteral("Ruchy magazynowe..."), QString(), [this] { akcja([](TWarsztat& z) { z.PokazRuchy(); }); });
    pozycja(wiecej, QStringLiteral("Wyślij SMS..."), QString(), [this] { akcja([](TWarsztat& z) { z.WyslijSMS(); }); });
    pozycja(pm, QStringLiteral("Drukuj wykaz zleceń"), QStringLiteral("Ctrl+Shift+P"), [this] { DrukujWykazZlecen(sg); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    // print, PDF, send, list, table and more: "Więcej" drops down the grid's menu
    panelGrida->SetLabelTypeSet({ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltTabela, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    // Connected last: adding the first tab already moves the current index from -1 to 0, at a time
    // when the grid did not exist yet.
    connect(tcJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

void TeZlecenia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Read before the flag is raised, as it would otherwise never be true.
    const bool pierwszy = !pokazany_;
    pokazany_ = true;
    RunHandler([this, pierwszy] {
        // The chart is prepared once, and before Refill, which passes the orders to it. Later
        // shows only refresh the list.
        if (pierwszy)
            TePanelWykres::Przygotuj(pWykres, GlownaBelka, 10, Wykres, QStringLiteral("Zlecenia"));
        Refill();
    });
}

void TeZlecenia::Refill()
{
    // Raised by the first show; until then there is no prepared chart to fill.
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    const QString filtr = GlownyFiltr ? GlownyFiltr->text() : QString();
    TwoxTempList lista;
    // The last two arguments follow the tab: "wszystkie" gives false and false, "w toku" true and
    // false, "zakończone" false and true.
    TWarsztat::WczytajZleceniaWarsztatowe(&lista, filtr, false, od, do_, nullptr, tcJakie->currentIndex() == 1,
                                          tcJakie->currentIndex() == 2);
    // the year files are read before the main one: the list goes by date and number
    lista.SortByKind(1, 0);
    WypelnijTabeleKlasy(&TWarsztat::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TWarsztat*>(obj);
                            if (!z)
                                return;
                            g->PutText(row, 1, z->Numer());
                            g->PutDate(row, 2, z->DataZlecenia());
                            // One value holds the day and the hour of the deadline. For 45000.5
                            // the floor gives the day 45000 for this column, and the next one
                            // prints the same value as a time, 12:00.
                            g->PutDate(row, 3, std::floor(z->TerminWykonania()));
                            g->PutDate(row, 4, z->TerminWykonania(), pfCzas);
                            g->PutDate(row, 5, z->DataWykonania());
                            g->PutBool(row, 6, z->Zakonczone(), pfCheck);
                            g->PutText(row, 7, LogoMarkiPojazdu(z->Marka()) + JoinScalarValues({z->Marka(), z->Model()}));
                            g->PutText(row, 8, z->NrRej());
                            g->PutText(row, 9, z->InfoMechanik());
                            g->PutText(row, 10, SafeDaneText(z->Klient(), 1));
                            g->PutText(row, 11, z->Stanowisko());
                            g->PutDate(row, 12, z->CzasTrwania(), pfCzas);
                            g->PutCurrency(row, 13, z->SumaNetto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 14, z->SumaBrutto(), pfKwotaBezWaluty);
                            g->PutText(row, 15, z->InfoZastepczy());
                        },
                        this);
    // Gets the same list as the grid, so the chart covers exactly the orders selected by period,
    // filter and tab.
    if (Wykres)
        Wykres->WczytajListe(lista, true);
    // The refill may have changed the current row; without this call the side panel would still
    // show the lines of the earlier order.
    sgClick();
}

// The class is checked by RequireObject, which is why a static cast is enough and callers use the
// result without a null test.
TWarsztat* TeZlecenia::Wybrane() const
{
    // no row chosen: the action cancels without a word, as every list does
    return static_cast<TWarsztat*>(sg->RequireObject(&TWarsztat::StaticClass()));
}

// The common path for commands on the selected order: the list is read again after f, so a changed
// state, sum or colour shows at once. If f leaves by an exception, the refill is skipped.
void TeZlecenia::akcja(const std::function<void(TWarsztat&)>& f)
{
    TWarsztat* z = Wybrane();
    f(*z);
    Refill();
}

void TeZlecenia::bNoweClick()
{
    DodajIPokaz(sg, BazaZlecenWarsztatowych(), new TWarsztat(), false);
    // The new order appears in the list only if it fits the current period, filter and tab.
    Refill();
}

void TeZlecenia::bDlaPojazduClick()
{
    // The vehicle is chosen before an order is created, so a choice that is aborted adds nothing
    // to the base.
    TPojazd* p = WybierzPojazd();
    DodajIPokaz(sg, BazaZlecenWarsztatowych(), TWarsztat::CreateDlaPojazdu(p), false);
    Refill();
}

void TeZlecenia::bSklonujClick()
{
    TWarsztat* z = Wybrane();
    DodajIPokaz(sg, BazaZlecenWarsztatowych(), TWarsztat::CreateKopia(z), false);
    Refill();
}

void TeZlecenia::bZakonczClick() { akcja([](TWarsztat& z) { z.Zakoncz(); }); }
// Goes through FakturaDoZlecenia, unlike the classic invoice in the menu, which calls
// WystawFakture(false) on the order.
void TeZlecenia::bFakturaKSEFClick() { akcja([](TWarsztat& z) { FakturaDoZlecenia(&z); }); }

void TeZlecenia::bEdytujClick()
{
    // Only for the cancel without a selection; EdytujWybrany finds the row in the grid itself.
    Wybrane();
    EdytujWybrany(sg);
    Refill();
}

void TeZlecenia::bDaneKontaktoweClick() { akcja([](TWarsztat& z) { EdytujDaneKontaktowe(z.Klient()); }); }

// Does not replace a vehicle: an order that has one is refused, with both named in the message,
// and the user first has to remove the assignment.
void TeZlecenia::PrzypiszPojazd()
{
    TWarsztat* z = Wybrane();
    if (TPojazd* p = z->GetPojazd())
        MsgErrorAbortJoin({QStringLiteral("To zlecenie ma już przypisany pojazd!"), QStringLiteral("\r\n"),
                           z->GetZnacznikText(), QStringLiteral("\r\n"), p->GetZnacznikText()});
    z->SetPojazd(WybierzPojazd());
    Refill();
}

void TeZlecenia::UsunPrzypisanie()
{
    TWarsztat* z = Wybrane();
    // Kept for the question below, which names the vehicle to be removed.
    TPojazd* p = z->GetPojazd();
    if (!p)
        MsgErrorAbortJoin({QStringLiteral("To zlecenie nie ma przypisanego pojazdu!")});
    if (!MsgAskJoin({QStringLiteral("Czy usunąć przypisany pojazd?"), QStringLiteral("\r\n"), p->GetZnacznikText()}))
        return;
    z->SetPojazd(nullptr);
    Refill();
}

// Follows the selection. Without an order the side panel is hidden and its grid gets null lists,
// so no lines of an earlier order are kept for the next time it appears.
void TeZlecenia::sgClick()
{
    auto* z = dynamic_cast<TWarsztat*>(sg->CurrentObject());
    pPrawy->setVisible(z != nullptr);
    PokazLinieZlecenia(sgDolny, z ? z->GetCzesci() : nullptr, z ? z->GetUslugi() : nullptr, this);
}

// The day comes in as an argument, so the rule can be called for any date. The order of the tests
// matters: the deadline colour is set after the invoice colour and replaces it.
TKolorZlecenia KolorWierszaZlecen(const TWarsztat& zlecenie, const QString& kolumna, TDateTime dzis)
{
    TKolorZlecenia k;
    if (zlecenie.WystawionoFakture())
        k.Tlo = 16382457;
    // Only an unfinished order is marked for its deadline, and only in these three columns; its
    // other cells keep the colour from the test above.
    if (!zlecenie.Zakonczone()
        && (kolumna == QLatin1String("termin") || kolumna == QLatin1String("godz") || kolumna == QLatin1String("stan")))
        k.Tlo = std::floor(dzis) > std::floor(zlecenie.TerminWykonania()) ? 4904703 : 6017209;
    // The column shows the make and model held by the order even when no vehicle is linked to it;
    // italics mark that case.
    k.Kursywa = kolumna == QLatin1String("pojazd") && !zlecenie.JestPojazd();
    return k;
}
