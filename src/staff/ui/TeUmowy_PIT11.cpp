/*
 * Lists the contractors' bills of a chosen period, one person at a time, and turns the sums of the
 * person shown into text lines for the PIT-11 form. A change of the period bar or the tick box
 * runs WczytajOsoby, which reloads osoby_ and refills the combo box. It ends in PokazOsobe, which
 * sums the chosen person's bills into Sumy and redraws the grid and the caption. DaneDoPIT11 and
 * the edit items of the menu work from Sumy, so they depend on the last PokazOsobe. Nothing is
 * loaded until the first show sets wypelnione_.
 */
#include "staff/ui/TeUmowy_PIT11.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxKonwersje.h"
#include "core/woxRun.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "registers/algoPodatkowe.h"
#include "staff/ui/TeDaneOsoby.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The order is bound to pit11Wiersz, which writes by index: "brutto" is 4 and "wypłacono", the
// last of twenty, is 19. A heading inserted here shifts the numbers there.
const QStringList pit11Naglowki{
    QStringLiteral("lp"), QStringLiteral("rachunek"), QStringLiteral("data"), QStringLiteral("OK"), QStringLiteral("brutto"),
    QStringLiteral("emerytalne"), QStringLiteral("rentowe"), QStringLiteral("chorobowe"), QStringLiteral("wypadkowe"),
    QStringLiteral("FP"), QStringLiteral("FGŚP"), QStringLiteral("wykonawca"), QStringLiteral("zdrowotne"),
    QStringLiteral("odliczone"), QStringLiteral("koszty"), QStringLiteral("dochód"), QStringLiteral("podatek"),
    QStringLiteral("zaliczka"), QStringLiteral("netto"), QStringLiteral("wypłacono")};

// The e-declarations service of the Ministry of Finance, its page for payers.
const QString pitAdresDeklaracji = QStringLiteral("https://www.podatki.gov.pl/e-deklaracje/");

// Row callback for WypelnijTabeleKlasy. The cast gives null for another class and for a null
// object alike, and the row then gets no values from here.
void pit11Wiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWynagrodzenie*>(obj);
    if (!w)
        return;
    g->PutText(row, 1, w->Numer());
    g->PutDate(row, 2, w->DataRachunku());
    g->PutCurrency(row, 4, w->Brutto(), pfZlGr);
    // The worker's and the company's shares go into one cell, here and in the next column: 97.60
    // and 97.60 show as 195.20. Column 11 takes the worker's total apart.
    g->PutCurrency(row, 5, w->Pracownik_Emerytalne() + w->Firma_Emerytalne(), pfZlGr);
    g->PutCurrency(row, 6, w->Pracownik_Rentowe() + w->Firma_Rentowe(), pfZlGr);
    g->PutCurrency(row, 7, w->Pracownik_Chorobowe(), pfZlGr);
    g->PutCurrency(row, 8, w->Firma_Wypadkowe(), pfZlGr);
    g->PutCurrency(row, 9, w->Firma_FP(), pfZlGr);
    g->PutCurrency(row, 10, w->Firma_FGSP(), pfZlGr);
    g->PutCurrency(row, 11, w->Pracownik_RazemZUS(), pfZlGr);
    g->PutCurrency(row, 12, w->Zdrowotne(), pfZlGr);
    g->PutCurrency(row, 13, w->Podatek_OdliczenieZdrowotne(), pfZlGr);
    g->PutCurrency(row, 14, w->KosztyUzyskania(), pfZlGr);
    g->PutCurrency(row, 15, w->Dochod(), pfZlGr);
    g->PutCurrency(row, 16, w->Podatek(), pfZlGr);
    g->PutCurrency(row, 17, w->Podatek_Zaliczka(), pfZlGr);
    g->PutCurrency(row, 18, w->Netto(), pfZlGr);
    g->PutDate(row, 19, w->DataZaplaty());
}

// The sex from the PESEL's tenth digit (odd: a man).
QString pit11Plec(const QString& pesel)
{
    // The length is tested first because at(9) needs at least ten characters. A tenth digit of 5
    // gives 5 % 2 = 1, a man; 8 gives 0, a woman. The other characters are not looked at, so a sex
    // can stand next to a number that SprawdzPESEL rejects.
    if (pesel.size() != 11 || !pesel.at(9).isDigit())
        return {};
    return pesel.at(9).digitValue() % 2 ? QStringLiteral("mężczyzna") : QStringLiteral("kobieta");
}

// Never returns null, so the caller may dereference it at once. The shared empty record stands in
// when no service is set, when it gives no company or when its object is not a TDane.
const TDane* pitFirma()
{
    static TDane pusta;
    const TDane* f = StoreServices().WlasnaFirma ? dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()) : nullptr;
    return f ? f : &pusta;
}

} // namespace

// Handlers set here may fire before the window is shown; WczytajOsoby then returns at once because
// wypelnione_ is still false. lista_ starts as an empty list and is replaced by PokazOsobe.
TeUmowy_PIT11::TeUmowy_PIT11(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeUmowy_PIT11"));
    setWindowTitle(QStringLiteral("PIT-11 Przychody z umów"));
    resize(1150, 640);
    auto* uklad = new QHBoxLayout(this);
    auto* lewy = new QVBoxLayout;
    auto* pokaz = new QHBoxLayout;
    bPokaz = PrzyciskPaska(pokaz, this, QStringLiteral("Wykonawca\nDane wykonawcy"), b_Ludziki, [this] {}, "bPokaz");
    pokaz->addStretch(1);
    lewy->addLayout(pokaz);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(pit11Naglowki.size()));
    sg->SetColumnHeaders(pit11Naglowki);
    sg->Loaded();
    lewy->addWidget(sg, 1);
    uklad->addLayout(lewy, 3);

    auto* prawy = new QVBoxLayout;
    auto* przyciski = new QHBoxLayout;
    bPIT11 = PrzyciskPaska(przyciski, this, QStringLiteral("PIT-11"), b_Tabela, [this] { PIT11Click(); }, "bPIT11");
    PrzyciskPaska(przyciski, this, QStringLiteral("Deklaracja on-line"), b_WWW, [] { OpenURL(pitAdresDeklaracji); }, "bDeklaracja");
    przyciski->addStretch(1);
    prawy->addLayout(przyciski);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->Loaded();
    belka->SetTypOkresu(tzRok);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { WczytajOsoby(); }); };
    prawy->addWidget(belka);
    cbTylkoZaplacone = new TwoxCheckBox(this);
    cbTylkoZaplacone->setObjectName(QStringLiteral("cbTylkoZaplacone"));
    cbTylkoZaplacone->SetCaption(QStringLiteral("tylko zapłacone rachunki"));
    cbTylkoZaplacone->SetAutoSize(true);
    cbTylkoZaplacone->setMinimumSize(cbTylkoZaplacone->size());
    cbTylkoZaplacone->SetChecked(true);
    cbTylkoZaplacone->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { WczytajOsoby(); }); };
    prawy->addWidget(cbTylkoZaplacone);
    lb = new QComboBox(this);
    lb->setObjectName(QStringLiteral("lb"));
    // The activated signal comes from the user's choice, not from setCurrentIndex in code, which
    // is why WczytajOsoby calls PokazOsobe itself.
    connect(lb, &QComboBox::activated, this, [this](int) { RunHandler([this] { PokazOsobe(); }); });
    prawy->addWidget(lb);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    prawy->addWidget(panelGrida);
    prawy->addStretch(1);
    uklad->addLayout(prawy, 1);

    auto* pm = new QMenu(this);
    // The inner lambda holds its own copy of akcja, since the menu items outlive this constructor
    // and its parameters.
    auto pozycja = [this, pm](const QString& napis, std::function<void()> akcja) {
        connect(pm->addAction(napis), &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Edytuj dane zleceniobiorcy"), [this] {
        // Sumy.Umowa is null when there is no contract to show, and a contract may have no
        // contractor; both are tested before the dereference. PokazOsobe afterwards sums the same
        // person's bills again, so the edit reaches the grid and the caption.
        if (Sumy.Umowa && Sumy.Umowa->Wykonawca()) {
            TeDaneOsoby::EdytujOsobe(*Sumy.Umowa->Wykonawca());
            PokazOsobe();
        }
    });
    pozycja(QStringLiteral("Edytuj umowę"), [this] {
        if (Sumy.Umowa) {
            Sumy.Umowa->Edytuj();
            PokazOsobe();
        }
    });
    pm->addSeparator();
    pozycja(QStringLiteral("PIT-11..."), [this] { PIT11Click(); });
    pozycja(QStringLiteral("Drukuj rozliczenie..."), [this] {
        if (auto* w = dynamic_cast<TWynagrodzenie*>(sg->RequireObject(&TWynagrodzenie::StaticClass()))) {
            auto r = std::make_unique<TRozliczenieWynagrodzenia>(*w);
            r->Drukuj();
        }
    });
    pozycja(QStringLiteral("Drukuj kartę przychodów..."), [this] {
        // The title is put together at the click, so it carries the period and the person of that
        // moment, the person on a second line.
        sg->SetNazwaTabeli(QStringLiteral("KARTA WYNAGRODZEŃ - ") + belka->GetOkresTekst() + QStringLiteral("\r\n") + lb->currentText());
        DrukujTabele(sg, QString(), 1);
    });
    sg->PopupMenu = pm;
    // the printed list's heading names the period of the window's own bar
    panelGrida->SetBelka(belka);
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            PokazOsobe();
        });
    };
}

TeUmowy_PIT11::~TeUmowy_PIT11() = default;

// A window can be shown many times, but the period is set and the first load run just once; later
// shows keep the user's choice.
void TeUmowy_PIT11::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    // Set before wypelnione_ turns true: should this call OnChange, WczytajOsoby ignores it and
    // the persons are read once, by the call below.
    belka->SetTypOkresu(tzRok);
    wypelnione_ = true;
    RunHandler([this] { WczytajOsoby(); });
}

// Reads the persons of the bar's period anew and selects the first of them. The earlier choice in
// the combo box is not kept.
void TeUmowy_PIT11::WczytajOsoby()
{
    if (!wypelnione_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    osoby_ = OsobyPIT11(belka->GetDataOd(), belka->GetDataDo());
    // Clearing and filling change the current index several times; with the signals blocked no
    // listener sees these half-filled states.
    lb->blockSignals(true);
    lb->clear();
    for (const TOsobaPIT& o : osoby_)
        lb->addItem(o.Tekst());
    if (lb->count() > 0)
        lb->setCurrentIndex(0);
    lb->blockSignals(false);
    // The button needs both the paid-bills box ticked and a whole year. The menu item for PIT-11
    // is not switched here, so DaneDoPIT11 tests the kind of period again.
    bPIT11->setEnabled(cbTylkoZaplacone->Checked() && belka->TypOkresu() == tzRok);
    QApplication::restoreOverrideCursor();
    PokazOsobe();
}

// Combo positions match osoby_ one to one, because WczytajOsoby adds them in that order. With no
// valid position the bills of all persons are joined; for an empty osoby_ that means an empty
// grid.
void TeUmowy_PIT11::PokazOsobe()
{
    QList<TWynagrodzenie*> rachunki;
    const int i = lb->currentIndex();
    if (i >= 0 && i < osoby_.size())
        rachunki = osoby_[i].Rachunki;
    else
        for (const TOsobaPIT& o : osoby_)
            rachunki << o.Rachunki;
    Sumy = SumujPIT11(rachunki);
    auto nowa = std::make_unique<TwoxTempList>();
    for (TWynagrodzenie* w : rachunki)
        nowa->Add(w);
    WypelnijTabeleKlasy(&TWynagrodzenie::StaticClass(), sg, nowa.get(), 0, false, pit11Wiersz, this);
    // The old list is freed by this assignment, so it comes after the grid has been filled from
    // the new one. Moving it earlier would also leave nowa empty for the fill.
    lista_ = std::move(nowa);
    const TDane* o = Sumy.Umowa ? Sumy.Umowa->Wykonawca() : nullptr;
    // With no contract in the sums, or no contractor on it, the caption goes back to the prompt to
    // choose someone, so the previous person's data do not linger.
    if (o) {
        bPokaz->SetCaption(o->Imie() + QStringLiteral(" ") + o->Nazwisko() + QStringLiteral(" ") + AgeText(o->DataUrodzenia()) +
                           QStringLiteral("|") + QStringLiteral("PESEL: ") + o->PESEL() + QStringLiteral(" ") +
                           pit11Plec(o->PESEL()) + QStringLiteral(" ") +
                           (SprawdzPESEL(o->PESEL()) ? QStringLiteral("OK") : QStringLiteral("*błędny*")));
        bPokaz->SetGlyph(DaneGlyph(o));
    } else {
        bPokaz->SetCaption(QStringLiteral("Zleceniobiorca / pracownik\n- wybierz z listy"));
        bPokaz->SetGlyph(b_None);
    }
}

// The kind of period is tested before the contract, so a wrong period is reported even when nobody
// is shown. Without a contract the result is an empty list, not an error.
QStringList TeUmowy_PIT11::DaneDoPIT11()
{
    if (belka->TypOkresu() != tzRok)
        MsgErrorAbort(QStringLiteral("Deklarację PIT-11 można wygenerować wyłącznie za pełny rok!"));
    if (!Sumy.Umowa)
        return {};
    SprawdzOkresDeklaracji(belka->GetDataOd(), belka->GetDataDo());
    return DanePIT11(*pitFirma(), Sumy, belka->GetRok());
}

// The line buffer is shared, so it is cleared first; otherwise lines left by an earlier user of it
// would be shown with these.
void TeUmowy_PIT11::PIT11Click()
{
    TWoxStrings& s = SharedStrings1();
    s.Clear();
    for (const QString& l : DaneDoPIT11())
        s.Add(l);
    PokazLinie(&s, QStringLiteral("Dane do PIT-11"), QString(), false);
}
