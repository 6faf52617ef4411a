/*
 * Edits one premises in a modal window with several tabs. Edytuj creates the window, Wczytaj ties
 * the property grids to the premises' properties by name, and \"Gotowe\" applies the pending
 * edits, the occupant and the remarks before it accepts. The statement and the meter list are
 * loaded when their tabs are entered, and the statement again when its period changes. The window
 * doesn't own the premises, but it does own the two lists behind those grids; the occupant panel
 * is attached to the premises in Wczytaj and must be detached before the window goes.
 */
#include "modules/housing/ui/TeLokal.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "registers/algo.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Hands the new page's layout back through uklad. The constructor passes the same variable for
// page after page, so whatever belongs on a page must be added before the next call redirects it.
QWidget* lokStrona(QTabWidget* pc, const QString& nazwa, QVBoxLayout*& uklad)
{
    auto* s = new QWidget(pc);
    uklad = new QVBoxLayout(s);
    pc->addTab(s, nazwa);
    return s;
}

TwoxPropGrid* lokSiatka(QWidget* rodzic, QVBoxLayout* uklad, const char* nazwa)
{
    auto* g = new TwoxPropGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    uklad->addWidget(g, 1);
    return g;
}

} // namespace

// Both lists start empty rather than null: WypelnijLiczniki dereferences its list straight away,
// and the statement list is simply deleted and replaced.
TeLokal::TeLokal(QWidget* owner) : TwoxForm(owner), kartoteka_(new TwoxTempList()), liczniki_(new TwoxTempList())
{
    setWindowTitle(QStringLiteral("Lokal"));
    resize(760, 620);
    auto* uklad = new QVBoxLayout(this);
    lWspolnota = new QLabel(QStringLiteral("We wspólnocie:"), this);
    lWspolnota->setObjectName(QStringLiteral("lWspolnota"));
    uklad->addWidget(lWspolnota);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    QVBoxLayout* l = nullptr;
    QWidget* s = lokStrona(pc, QStringLiteral("Lokal"), l);
    auto* rzad = new QHBoxLayout;
    uLokal = new TwoxPropGrid(s);
    uLokal->setObjectName(QStringLiteral("uLokal"));
    rzad->addWidget(uLokal, 1);
    auto* prawa = new QVBoxLayout;
    panelDane = new TWoxPanelDane(s);
    panelDane->setObjectName(QStringLiteral("panelDane"));
    panelDane->SetMemoLabelCaption(QStringLiteral("Dane właściciela lokalu:"));
    prawa->addWidget(panelDane, 1);
    rzad->addLayout(prawa, 1);
    l->addLayout(rzad, 1);
    // This row is added to the layout of the first page, not to the window's, so \"Załączniki\"
    // and \"Gotowe\" appear on the \"Lokal\" tab and not beneath all the tabs.
    auto* dol = new QHBoxLayout;
    WspPrzycisk(dol, this, QStringLiteral("Załączniki"), "bZalaczniki", [this] {
        if (l_)
            l_->PokazZalaczniki();
    });
    dol->addStretch(1);
    bGotowe = WspPrzycisk(dol, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    l->addLayout(dol);

    s = lokStrona(pc, QStringLiteral("Powierzchnia"), l);
    uPowierzchnia = lokSiatka(s, l, "uPowierzchnia");
    s = lokStrona(pc, QStringLiteral("Udziały"), l);
    uUdzialy = lokSiatka(s, l, "uUdzialy");
    s = lokStrona(pc, QStringLiteral("Opłaty"), l);
    uOplaty = lokSiatka(s, l, "uOplaty");
    s = lokStrona(pc, QStringLiteral("Naliczanie"), l);
    uNaliczenia = lokSiatka(s, l, "uNaliczenia");
    auto* haslo = new QHBoxLayout;
    WspPrzycisk(haslo, this, QStringLiteral("Nowe hasło"), "bNoweHaslo", [this] { bNoweHasloClick(); });
    haslo->addStretch(1);
    l->addLayout(haslo);

    s = lokStrona(pc, QStringLiteral("Finanse"), l);
    auto* gora = new QHBoxLayout;
    belka = WspBelkaOkresu(s);
    gora->addWidget(belka);
    WspPrzycisk(gora, this, QStringLiteral("Wykaz rozliczeń"), "bWykazRozliczen", [this] { bWykazRozliczenClick(); });
    gora->addStretch(1);
    l->addLayout(gora);
    sgR = new TwoxGrid(s);
    sgR->setObjectName(QStringLiteral("sgR"));
    // The position in this list is the column number that WypelnijKartoteke writes to and the
    // colour callback tests: 3 is the charge, 4 the payment, 5 the balance. The widths follow the
    // same order, so a new column shifts all of them together.
    WspKolumny(sgR, {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("tytułem"), QStringLiteral("naliczenie"),
                     QStringLiteral("wpłata"), QStringLiteral("saldo")},
               {32, 80, 300, 90, 90, 90});
    // the balance after each entry runs on: its last row is the total, not its sum
    BezSumyWStopce(sgR, {5});
    l->addWidget(sgR, 1);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { WypelnijKartoteke(); }); };
    // The rows are of two classes, payments and charges, so the object is reached through their
    // common base and opens its own window.
    sgR->OnDblClick = [](TwoxGrid* g) {
        RunHandler([g] {
            if (auto* o = dynamic_cast<TwoxSimpleObject*>(g->CurrentObject()))
                o->PokazObiekt();
        });
    };
    // Colours nothing but the balance column, and leaves the selected row in its selection
    // colours. A row of another class keeps the default balance of zero and so stays plain; only
    // an amount below zero turns red and bold.
    sgR->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor&, QColor& pismo, bool&, QFont& font) {
        if (kol != 5 || sel)
            return;
        Currency saldo;
        if (auto* w = dynamic_cast<TLokatorWplata*>(obj))
            saldo = w->SaldoPo;
        else if (auto* n = dynamic_cast<TNaliczenie*>(obj))
            saldo = n->SaldoPo;
        if (saldo < Currency()) {
            pismo = QColor(203, 63, 26);
            font.setBold(true);
        }
    };

    s = lokStrona(pc, QStringLiteral("Uwagi"), l);
    mUwagi = new QPlainTextEdit(s);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    l->addWidget(mUwagi, 1);

    s = lokStrona(pc, QStringLiteral("Liczniki"), l);
    sgLiczniki = new TwoxGrid(s);
    sgLiczniki->setObjectName(QStringLiteral("sgLiczniki"));
    // As with the statement, WypelnijLiczniki addresses these columns by their position here.
    WspKolumny(sgLiczniki, {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("numer"), QStringLiteral("ost. odczyt"),
                            QStringLiteral("ost. stan"), QStringLiteral("jednostka"), QStringLiteral("legalizacja")},
               {32, 160, 110, 85, 85, 70, 85});
    // The last states of different meters, perhaps in different units, give no meaningful total.
    BezSumyWStopce(sgLiczniki, {4});
    l->addWidget(sgLiczniki, 1);
    sgLiczniki->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdycjaLicznikaClick(); }); };
    auto* lk = new QHBoxLayout;
    WspPrzycisk(lk, this, QStringLiteral("Nowy licznik"), "bNowyLicznik", [this] { bNowyLicznikClick(); });
    WspPrzycisk(lk, this, QStringLiteral("Edycja"), "bEdycjaLicznika", [this] { bEdycjaLicznikaClick(); });
    lk->addStretch(1);
    l->addLayout(lk);

    // Connected after the pages were added, so building the tabs doesn't trigger it. Pages are
    // recognised by their captions, so a caption changed in lokStrona's call must be changed here
    // as well, or its list would stay unloaded.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (!l_)
            return;
        if (pc->tabText(i) == QStringLiteral("Finanse"))
            RunHandler([this] { WypelnijKartoteke(); });
        else if (pc->tabText(i) == QStringLiteral("Liczniki"))
            RunHandler([this] { WypelnijLiczniki(); });
    });
}

TeLokal::~TeLokal()
{
    // The premises lives on after the window; without this it would keep a pointer to a panel that
    // is about to be destroyed.
    if (l_)
        l_->AttachOdbiorcaPanel(nullptr);
    delete kartoteka_;
    delete liczniki_;
}

// Needs a premises that isn't null and that outlives the window's use of it. It may be called
// again for another one: the grids are cleared first, so rows don't pile up.
void TeLokal::Wczytaj(TLokal* lokal)
{
    l_ = lokal;
    TLokal* l = lokal;
    // l_ is already the new premises if this fires currentChanged, and the first page matches
    // neither caption tested there, so the statement and the meters wait until the user opens
    // their tabs.
    pc->setCurrentIndex(0);
    lWspolnota->setText(QStringLiteral("We wspólnocie: ") + l->NazwaWspolnoty());
    mUwagi->setPlainText(l->Uwagi());
    panelDane->SetDane(l->Dane());
    l->AttachOdbiorcaPanel(panelDane);

    TwoxPropGrid* g = uLokal;
    // The third argument names a property of TLokal as text. The compiler doesn't check it, so a
    // property renamed in the class must be renamed in these calls too.
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("LOKAL"));
    g->AddProp(QStringLiteral("Numer lokalu"), l, QStringLiteral("NrLokalu"), pkString, false);
    g->AddProp(QStringLiteral("Aktywny i rozliczany"), l, QStringLiteral("Aktywny"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("POŁOŻENIE"));
    g->AddPropIfSet(QStringLiteral("Wspólnota"), l, QStringLiteral("NazwaWspolnoty"), pkString);
    g->AddProp(QStringLiteral("Budynek"), l, QStringLiteral("Budynek"), pkString, false);
    g->AddProp(QStringLiteral("Klatka"), l, QStringLiteral("Klatka"), pkString, false);
    g->AddProp(QStringLiteral("Piętro"), l, QStringLiteral("Pietro"), pkInteger, false);
    g->AddNaglowek(QStringLiteral("ZAMIESZKAŁY"));
    g->AddProp(QStringLiteral("Ile osób?"), l, QStringLiteral("IloscOsob"), pkInteger, false);
    g->AddNaglowek(QStringLiteral("UŻYTKOWY"));
    g->AddProp(QStringLiteral("Lokal użytkowy?"), l, QStringLiteral("Uzytkowy"), pkBoolean, false);

    g = uPowierzchnia;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("POWIERZCHNIA"));
    g->AddProp(QStringLiteral("Powierzchnia lokalu m2"), l, QStringLiteral("PowierzchniaLokalu"), pkCurrency, false);
    g->AddProp(QStringLiteral("- dodatkowa (przynależne)"), l, QStringLiteral("PowierzchniaPozostale"), pkCurrency, false);
    g->AddNaglowek(QStringLiteral("POMIESZCZENIA PRZYNALEŻNE"));
    g->AddProp(QStringLiteral("Piwnica lub komórka"), l, QStringLiteral("Piwnica"), pkBoolean, false);
    g->AddProp(QStringLiteral(" - ile?"), l, QStringLiteral("IlePiwnic"), pkInteger, false);
    g->AddNaglowek(QStringLiteral("HALA GARAŻOWA"));
    g->AddProp(QStringLiteral("Ile miejsc postojowych?"), l, QStringLiteral("IleMiejscPostojowych"), pkInteger, false);
    g->AddProp(QStringLiteral("Miejsce postojowe nr"), l, QStringLiteral("MiejscePostojowe"), pkString, false);
    g->AddNaglowek(QStringLiteral("GARAŻ"));
    g->AddProp(QStringLiteral("Garaż"), l, QStringLiteral("Garaz"), pkBoolean, false);
    g->AddProp(QStringLiteral("Ile garaży?"), l, QStringLiteral("IleGarazy"), pkInteger, false);
    g->AddNaglowek(QStringLiteral("WINDA"));
    g->AddProp(QStringLiteral("- dostęp do windy"), l, QStringLiteral("Winda"), pkBoolean, false);

    g = uUdzialy;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("UDZIAŁY"));
    g->AddProp(QStringLiteral("Licznik udziału"), l, QStringLiteral("Udzial_Licznik"), pkInteger, false);
    g->AddProp(QStringLiteral("Mianownik udziału"), l, QStringLiteral("Udzial_Mianownik"), pkInteger, false);
    // The share in percent and the share worked out from the area are results, shown beside the
    // numerator and denominator that the user enters.
    g->AddPropIfSet(QStringLiteral("- udział %"), l, QStringLiteral("UdzialProc"), pkProcent);
    g->AddPropIfSet(QStringLiteral("Udział wyliczony z pow."), l, QStringLiteral("ObliczonyUdzialProc"), pkProcent);
    g->AddNaglowek(QStringLiteral("KSIĘGA WIECZYSTA"));
    g->AddProp(QStringLiteral("Numer KW"), l, QStringLiteral("NumerKw"), pkString, false);

    g = uOplaty;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("STAŁE ZALICZKI"));
    g->AddProp(QStringLiteral("ZW zimna woda"), l, QStringLiteral("Zaliczka_ZW"), pkZlGr, false);
    g->AddProp(QStringLiteral("CW ciepła woda"), l, QStringLiteral("Zaliczka_CW"), pkZlGr, false);
    g->AddProp(QStringLiteral("CO ogrzewanie"), l, QStringLiteral("Zaliczka_CO"), pkZlGr, false);
    g->AddProp(QStringLiteral("SC ścieki"), l, QStringLiteral("Zaliczka_Scieki"), pkZlGr, false);
    g->AddNaglowek(QStringLiteral("NAJEM"));
    g->AddProp(QStringLiteral("Umowa najmu?"), l, QStringLiteral("UmowaNajmu"), pkBoolean, false);
    g->AddProp(QStringLiteral("- data zawarcia"), l, QStringLiteral("UmowaZdnia"), pkDataTermin, false);
    g->AddProp(QStringLiteral("- umowa do"), l, QStringLiteral("UmowaDo"), pkDataTermin, false);
    g->AddNaglowek(QStringLiteral("CZYNSZ NAJMU"));
    g->AddProp(QStringLiteral("Stawka czynszu"), l, QStringLiteral("Czynsz"), pkZlGr, false);
    g->AddProp(QStringLiteral("- stawka VAT"), l, QStringLiteral("Czynsz_StawkaVAT"), pkInteger, false);
    g->AddProp(QStringLiteral("Kaucja"), l, QStringLiteral("Kaucja"), pkZlGr, false);
    g->AddNaglowek(QStringLiteral("DODATKOWE"));
    g->AddProp(QStringLiteral("Opłata za śmieci"), l, QStringLiteral("OplataZaSmieci"), pkZlGr, false);

    przebudujNaliczanie();
    // uNaliczenia is left out because przebudujNaliczanie has just rebuilt it itself.
    for (TwoxPropGrid* s : {uLokal, uPowierzchnia, uUdzialy, uOplaty})
        s->Rebuild();
    // the statement's print and export name
    sgR->SetNazwaTabeli(JoinScalarValues({l->NazwaWspolnoty(), QStringLiteral("·"), QStringLiteral("Rozliczenia lokalu"),
                                          l->BudynekKlatkaNumer()},
                                         QStringLiteral(" ")));
}

// Kept apart from Wczytaj so that this one page can be refreshed alone: after a new password the
// login rows must be read from the premises again, while the other pages keep what the user is
// typing.
void TeLokal::przebudujNaliczanie()
{
    TLokal* l = l_;
    TwoxPropGrid* g = uNaliczenia;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("DOSTĘP ON-LINE"));
    g->AddProp(QStringLiteral("Dostęp do portalu lokatora on-line"), l, QStringLiteral("Online"), pkBoolean, false);
    g->AddProp(QStringLiteral("- login"), l, QStringLiteral("OnlineLogin"), pkString, false);
    g->AddProp(QStringLiteral("- hasło"), l, QStringLiteral("OnlineHaslo"), pkString, false);
    g->AddNaglowek(QStringLiteral("PREFERENCJE WYSYŁANIA"));
    g->AddProp(QStringLiteral("Wrzucić do skrzynki"), l, QStringLiteral("DoSkrzynki"), pkBoolean, false);
    g->AddProp(QStringLiteral("Wysłać mailem"), l, QStringLiteral("WyslacMailem"), pkBoolean, false);
    g->AddProp(QStringLiteral("Wysłać pocztą"), l, QStringLiteral("WyslacPoczta"), pkBoolean, false);
    g->AddProp(QStringLiteral("Wysłać SMS"), l, QStringLiteral("WyslacSMS"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("ROZLICZENIA SWRK"));
    g->AddProp(QStringLiteral("Identyfikator SWRK"), l, QStringLiteral("SWRK"), pkString, false);
    // This row takes a check kind, algoIBAN, in addition to its text type, which is why it uses
    // AddPropKind.
    g->AddPropKind(QStringLiteral("Konto indywidualne"), l, QStringLiteral("KontoIndywidualne"), pkString, algoIBAN, false);
    g->AddProp(QStringLiteral("Formularz przelewu"), l, QStringLiteral("FormularzPrzelewu"), pkBoolean, false);
    g->AddProp(QStringLiteral("Kod QR"), l, QStringLiteral("KodQR"), pkBoolean, false);
    g->Rebuild();
}

// Writes back in a fixed order and accepts last. If applying an edit throws, the window doesn't
// get as far as accept and stays open. The occupant and the remarks are handed to the premises
// here and nowhere else in this class, so closing the window another way leaves those two as they
// were.
void TeLokal::bGotoweClick()
{
    for (TwoxPropGrid* g : {uLokal, uPowierzchnia, uUdzialy, uOplaty, uNaliczenia})
        g->ApplyEdits();
    l_->SetOdbiorca(panelDane->Dane());
    l_->SetUwagi(mUwagi->toPlainText());
    accept();
}

void TeLokal::bNoweHasloClick()
{
    // A false result means there is no new password to show, so the page isn't rebuilt.
    if (l_->NoweHaslo())
        przebudujNaliczanie();
}

void TeLokal::WypelnijKartoteke()
{
    delete kartoteka_;
    // Kartoteka returns a new list for the period on the bar, and the window takes it over; it is
    // freed at the next refill or in the destructor.
    kartoteka_ = l_->Kartoteka(belka->GetDataOd(), belka->GetDataDo());
    WypelnijTabele(sgR, kartoteka_, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       // A payment fills column 4 and a charge column 3, and each leaves the other
                       // blank, so the two footers add up separately. The balance is taken from
                       // the entry's SaldoPo and not worked out here, so it depends on the order
                       // and the period Kartoteka used.
                       if (auto* w = dynamic_cast<TLokatorWplata*>(obj)) {
                           g->PutDate(row, 1, w->Data());
                           g->PutText(row, 2, JoinScalarValues({w->NazwaDokumentu(), w->Numer(), w->Tytulem()}, QStringLiteral(" ")));
                           g->PutCurrency(row, 4, w->Kwota(), pfKwotaBezWaluty);
                           g->PutCurrency(row, 5, w->SaldoPo, pfKwotaBezWaluty);
                       } else if (auto* n = dynamic_cast<TNaliczenie*>(obj)) {
                           g->PutDate(row, 1, n->Data());
                           g->PutText(row, 2, n->Tytulem());
                           g->PutCurrency(row, 3, n->Suma(), pfKwotaBezWaluty);
                           g->PutCurrency(row, 5, n->SaldoPo, pfKwotaBezWaluty);
                       }
                   },
                   this);
}

void TeLokal::bWykazRozliczenClick()
{
    const TDane* d = l_->Dane();
    // Prints the statement as the grid now holds it, so the heading takes its period from the same
    // bar that filtered the rows. The heading is HTML, with the period, the party and the contact
    // data on separate lines.
    DrukujTabele(sgR,
                 JoinScalarValues({belka->GetOkresTekst(), QStringLiteral("<br>"), d->Nazwa(), QStringLiteral("·"),
                                   d->AdresKodMiasto(), QStringLiteral("<br>"), d->Telefony(), QStringLiteral("·"), d->email()},
                                  QStringLiteral(" ")),
                 0);
}

void TeLokal::WypelnijLiczniki()
{
    // Unlike the statement, this list object is kept and filled again in place, looked up by the
    // GUID of the premises.
    TLicznik::WypelnijListeLicznikow(l_->sGUID(), *liczniki_, QString(), 0);
    WypelnijTabele(sgLiczniki, liczniki_, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* m = dynamic_cast<TLicznik*>(obj);
                       if (!m)
                           return;
                       g->PutText(row, 1, m->Opis());
                       g->PutText(row, 2, m->Numer());
                       // A meter that has no reading yet keeps its date and state cells blank
                       // instead of showing zero.
                       if (TOdczytLicznika* o = m->OstatniOdczyt()) {
                           g->PutDate(row, 3, o->DataOdczytu());
                           g->PutCurrency(row, 4, o->Stan(), pfCurrency);
                       }
                       g->PutText(row, 5, m->JednostkaMiary());
                       g->PutDate(row, 6, m->LegalizacjaDo());
                   },
                   this);
}

// The list is filled again on success and on failure alike, since the record may have been added
// before the error came; the exception then goes on to the button's handler.
void TeLokal::bNowyLicznikClick()
{
    try {
        DodajIPokaz(sgLiczniki, BazaLicznikow(), TLicznik::CreateDlaLokalu(l_, 0), false);
    } catch (...) {
        WypelnijLiczniki();
        throw;
    }
    WypelnijLiczniki();
}

void TeLokal::bEdycjaLicznikaClick()
{
    try {
        // Works on the row selected in the grid, for the button as for a double click. The refill
        // afterwards picks up changes to the meter and to its last reading.
        EdytujWybrany(sgLiczniki);
    } catch (...) {
        WypelnijLiczniki();
        throw;
    }
    WypelnijLiczniki();
}

bool TeLokal::Edytuj(TLokal& lokal)
{
    // The window lives on the stack for the length of the modal call, so its destructor has
    // detached the panel from the premises by the time the caller goes on.
    TeLokal okno(TwoxForm::MainForm);
    okno.Wczytaj(&lokal);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}
