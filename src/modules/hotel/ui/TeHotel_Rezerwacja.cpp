/*
 * Edits one hotel reservation with its stay, price, guests, charges, payments, invoice and group.
 * FormShow copies the reservation into the fields, Przelicz works out the departure and the total
 * as they change, and bGotoweClick writes the fields back. Guests, charges, payments and group
 * membership do not wait for "Gotowe": their handlers change the reservation at once. After such a
 * change WypelnijSiatke and Kwoty redraw the lines and the amounts from the stored lists. The flag
 * ladowanie_ keeps the field signals quiet while FormShow fills the window.
 */
#include "modules/hotel/ui/TeHotel_Rezerwacja.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "registers/woxKontrahent.h"
#include "shell/woxNumerowania.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxNumerowanie.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString trzNl = QStringLiteral("\r\n");

// The result looks like a link but remains a real button, so it keeps the clicked signal and can
// be disabled, as FormShow does with lbGUID.
QPushButton* trzLink(QWidget* w, const QString& napis, const char* nazwa)
{
    auto* b = new QPushButton(napis, w);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The list editor of another issue may be missing: the action says so instead of doing nothing.
void trzPokazListe(TWoxList& lista, const QString& tytul, const QString& naglowek = QString())
{
    // The service is a hook that has to be set before it can be called; the abort leaves the
    // function, so the call below never meets an unset one.
    if (!StoreServices().PokazListe)
        MsgErrorAbort(QStringLiteral("Edytor list obiektów nie jest dostępny w tej wersji programu."));
    StoreServices().PokazListe(lista, tytul, naglowek);
}
} // namespace

// The window keeps a reference to the reservation, not a copy, so the reservation must outlive it.
// The list in pozycje_ starts empty and is replaced by the first WypelnijSiatke.
TeHotel_Rezerwacja::TeHotel_Rezerwacja(TRezerwacja& rezerwacja, QWidget* owner)
    : TwoxForm(owner), pozycje_(std::make_unique<TwoxTempList>()), r_(rezerwacja)
{
    setObjectName(QStringLiteral("TeHotel_Rezerwacja"));
    setWindowTitle(QStringLiteral("Rezerwacja"));
    resize(1180, 760);
    // The helpers below create the fields and give each an object name equal to its member's name.
    // The window is the parent of each field, so Qt deletes them with it.
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };
    auto tekst = [&](const char* n) {
        auto* e = new TwoxEdit(this);
        nazwij(e, n);
        return e;
    };
    auto data = [&](const char* n) {
        auto* e = new TwoxDateEdit(this);
        nazwij(e, n);
        return e;
    };
    auto czas = [&](const char* n) {
        auto* e = new TwoxTimeEdit(this);
        nazwij(e, n);
        return e;
    };
    // Nights, adults and children share the upper limit of 99 and differ in the lower one: at
    // least one night and one adult, while children may be zero.
    auto liczba = [&](const char* n, int min) {
        auto* e = new TwoxIntEdit(this);
        nazwij(e, n);
        e->SetMin(min);
        e->SetMax(99);
        return e;
    };
    auto kwota = [&](const char* n) {
        auto* e = new TwoxCalcEdit(this);
        nazwij(e, n);
        return e;
    };
    auto pole = [&](const char* n, const QString& napis) {
        auto* c = new QCheckBox(napis, this);
        nazwij(c, n);
        return c;
    };
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    uklad->addLayout(lewa, 1);
    uklad->addLayout(prawa, 1);

    frame = new TWoxPanelDane(this);
    nazwij(frame, "frame");
    frame->SetWyszukuj(true);
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail}));
    // the panel heads itself "Dane kontrahenta:"
    lewa->addWidget(frame, 2);
    auto* s = new QGridLayout;
    lewa->addLayout(s);
    // The row counter moves on with the w++ in the last widget of a row. The number and the
    // booking date therefore share row 0 and the agency starts row 1; a widget added after the w++
    // lands one row lower.
    int w = 0;
    eNumer = tekst("eNumer");
    eWprowadzono = data("eWprowadzono");
    s->addWidget(etykieta(QStringLiteral("Numer:")), w, 0);
    s->addWidget(eNumer, w, 1);
    s->addWidget(etykieta(QStringLiteral("Data rezerwacji:")), w, 2);
    s->addWidget(eWprowadzono, w++, 3);
    cbSkad = tekst("cbSkad");
    s->addWidget(etykieta(QStringLiteral("Agencja / pośrednik:")), w, 0);
    s->addWidget(cbSkad, w++, 1, 1, 3);
    eDataPrzyjazdu = data("eDataPrzyjazdu");
    eIleDni = liczba("eIleDni", 1);
    s->addWidget(etykieta(QStringLiteral("Data przyjazdu:")), w, 0);
    s->addWidget(eDataPrzyjazdu, w, 1);
    s->addWidget(etykieta(QStringLiteral("Noclegów:")), w, 2);
    s->addWidget(eIleDni, w++, 3);
    lbWyjazd = new QLabel(this);
    nazwij(lbWyjazd, "lbWyjazd");
    s->addWidget(lbWyjazd, w++, 1, 1, 3);
    eIleOsob = liczba("eIleOsob", 1);
    eIleDzieci = liczba("eIleDzieci", 0);
    s->addWidget(etykieta(QStringLiteral("Dorosłych:")), w, 0);
    s->addWidget(eIleOsob, w, 1);
    s->addWidget(etykieta(QStringLiteral("Dzieci:")), w, 2);
    s->addWidget(eIleDzieci, w++, 3);
    cbDostawka = pole("cbDostawka", QStringLiteral("dostawka"));
    s->addWidget(cbDostawka, w++, 1);
    rb = new QComboBox(this);
    nazwij(rb, "rb");
    // The position in this list is itself the service number: FormShow selects the entry by
    // _Serwis and bGotoweClick stores the index back. SerwisyCombo must keep the order of those
    // numbers.
    rb->addItems(SerwisyCombo());
    s->addWidget(etykieta(QStringLiteral("Standard wliczony w cenę:")), w, 0);
    s->addWidget(rb, w++, 1, 1, 3);
    eZaDobe = kwota("eZaDobe");
    eDoplata = kwota("eDoplata");
    eRazem = kwota("eRazem");
    // The total is computed by Przelicz from the price, the nights and the surcharge, so a typed
    // value would be lost at the next recalculation.
    eRazem->setReadOnly(true);
    s->addWidget(etykieta(QStringLiteral("Cena za dobę:")), w, 0);
    s->addWidget(eZaDobe, w, 1);
    s->addWidget(etykieta(QStringLiteral("+ Dopłata:")), w, 2);
    s->addWidget(eDoplata, w++, 3);
    s->addWidget(etykieta(QStringLiteral("= Razem:")), w, 2);
    s->addWidget(eRazem, w++, 3);
    cbZadanieZaliczki = pole("cbZadanieZaliczki", QStringLiteral("jest zaliczka"));
    eZaliczka = kwota("eZaliczka");
    s->addWidget(cbZadanieZaliczki, w, 0);
    s->addWidget(etykieta(QStringLiteral("Zaliczka:")), w, 2);
    s->addWidget(eZaliczka, w++, 3);
    cbPlatnoscZGory = pole("cbPlatnoscZGory", QStringLiteral("wymagana preautoryzacja lub płatność z góry"));
    s->addWidget(cbPlatnoscZGory, w++, 0, 1, 4);
    cbPotwierdzona = pole("cbPotwierdzona", QStringLiteral("potwierdzona"));
    cbAnulowana = pole("cbAnulowana", QStringLiteral("anulowana"));
    s->addWidget(cbPotwierdzona, w, 0, 1, 2);
    s->addWidget(cbAnulowana, w++, 2, 1, 2);
    eDataAnulowania = data("eDataAnulowania");
    eDataAnulowania->setVisible(false);
    cbZrealizowana = pole("cbZrealizowana", QStringLiteral("\ngość przyjechał"));
    eGodzinaPrzyjazdu = czas("eGodzinaPrzyjazdu");
    s->addWidget(cbZrealizowana, w, 0, 1, 2);
    s->addWidget(etykieta(QStringLiteral("Godzina:")), w, 2);
    s->addWidget(eGodzinaPrzyjazdu, w++, 3);
    cbZamknieta = pole("cbZamknieta", QStringLiteral("gość wyjechał"));
    eGodzinaWyjazdu = czas("eGodzinaWyjazdu");
    s->addWidget(cbZamknieta, w, 0, 1, 2);
    s->addWidget(etykieta(QStringLiteral("Wyjazd:")), w, 2);
    s->addWidget(eGodzinaWyjazdu, w++, 3);
    cbLateCheckOut = pole("cbLateCheckOut", QStringLiteral("zgoda na późny wyjazd"));
    s->addWidget(cbLateCheckOut, w++, 0, 1, 4);
    eGodzinaBudzenia = czas("eGodzinaBudzenia");
    cbBudzenieWykonano = pole("cbBudzenieWykonano", QStringLiteral("wykonano"));
    s->addWidget(etykieta(QStringLiteral("Budzenie:")), w, 0);
    s->addWidget(eGodzinaBudzenia, w, 1);
    s->addWidget(cbBudzenieWykonano, w++, 2);
    eGodzinaSniadania = czas("eGodzinaSniadania");
    s->addWidget(etykieta(QStringLiteral("Śniadanie:")), w, 0);
    s->addWidget(eGodzinaSniadania, w++, 1);
    eUwagaDoPosilkow = tekst("eUwagaDoPosilkow");
    s->addWidget(etykieta(QStringLiteral("Życzenia co do posiłków:")), w, 0);
    s->addWidget(eUwagaDoPosilkow, w++, 1, 1, 3);

    lbPokoje = new QLabel(this);
    nazwij(lbPokoje, "lbPokoje");
    // FormShow sets HTML with bold room numbers and line breaks here, which the label must be told
    // to interpret.
    lbPokoje->setTextFormat(Qt::RichText);
    lbPokoje->setWordWrap(true);
    prawa->addWidget(etykieta(QStringLiteral("Pokój:")));
    prawa->addWidget(lbPokoje);
    lbGUID = trzLink(this, QString(), "lbGUID");
    prawa->addWidget(lbGUID);
    auto* goscie = new QHBoxLayout;
    bPokazOsoby = trzLink(this, QString(), "bPokazOsoby");
    bZameldujGoscia = trzLink(this, QStringLiteral("Zamelduj tego gościa"), "bZameldujGoscia");
    bDodajOsobe = trzLink(this, QStringLiteral("Zamelduj dodatkowe osoby"), "bDodajOsobe");
    goscie->addWidget(bPokazOsoby);
    goscie->addWidget(bZameldujGoscia);
    goscie->addWidget(bDodajOsobe);
    goscie->addStretch(1);
    prawa->addLayout(goscie);
    auto* akcje = new QHBoxLayout;
    bDodajNaleznosci = trzLink(this, QStringLiteral("Usługi"), "bDodajNaleznosci");
    bDodajZaliczkiWplaty = trzLink(this, QStringLiteral("Wpłata"), "bDodajZaliczkiWplaty");
    bWstawNaleznosc = trzLink(this, QStringLiteral("Wstaw"), "bWstawNaleznosc");
    woxClickableLabel1 = trzLink(this, QStringLiteral("Więcej"), "woxClickableLabel1");
    for (QPushButton* b : {bDodajNaleznosci, bDodajZaliczkiWplaty, bWstawNaleznosc, woxClickableLabel1})
        akcje->addWidget(b);
    akcje->addStretch(1);
    prawa->addLayout(akcje);
    // Here "lp" is given as a heading and takes column 0, so the widths below belong to "tytułem"
    // (1) and "wartość" (2).
    sg = TabelaListy(this, QStringLiteral("sg"), {QStringLiteral("lp"), QStringLiteral("tytułem"), QStringLiteral("wartość")});
    sg->SetColWidth(1, 330);
    sg->SetColWidth(2, 140);
    prawa->addWidget(sg, 1);
    lbDoZaplaty = new QLabel(this);
    nazwij(lbDoZaplaty, "lbDoZaplaty");
    lbDoZaplaty->setToolTip(QStringLiteral("Kwota nie uwzględnia jeszcze nie zaakceptowanych zmian."));
    prawa->addWidget(lbDoZaplaty);
    auto* faktura = new QGridLayout;
    prawa->addLayout(faktura);
    eFakturaNumer = tekst("eFakturaNumer");
    eFakturaData = data("eFakturaData");
    eFakturaBrutto = kwota("eFakturaBrutto");
    cbRozliczona = pole("cbRozliczona", QStringLiteral("rozliczona"));
    faktura->addWidget(etykieta(QStringLiteral("Numer:")), 0, 0);
    faktura->addWidget(eFakturaNumer, 0, 1);
    faktura->addWidget(etykieta(QStringLiteral("Data faktury:")), 0, 2);
    faktura->addWidget(eFakturaData, 0, 3);
    faktura->addWidget(etykieta(QStringLiteral("Brutto:")), 1, 0);
    faktura->addWidget(eFakturaBrutto, 1, 1);
    faktura->addWidget(cbRozliczona, 1, 2, 1, 2);
    mUwagi = new QPlainTextEdit(this);
    nazwij(mUwagi, "mUwagi");
    mUwagi->setMaximumHeight(70);
    prawa->addWidget(etykieta(QStringLiteral("Uwagi:")));
    prawa->addWidget(mUwagi);
    auto* dol = new QHBoxLayout;
    prawa->addLayout(dol);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    nazwij(bGotowe, "bGotowe");
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // Ties a menu entry to a method of this window, run through RunHandler as the button clicks
    // are. The action is returned because menuGrupy has to show or hide the group entries later.
    auto akcja = [this](QMenu* m, const QString& napis, void (TeHotel_Rezerwacja::*f)()) {
        QAction* a = m->addAction(napis);
        connect(a, &QAction::triggered, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        return a;
    };
    akcja(pm, QStringLiteral("Dodaj usługi noclegowe"), &TeHotel_Rezerwacja::bDodajNaleznosciClick);
    akcja(pm, QStringLiteral("Dodaj wpłatę lub zaliczkę"), &TeHotel_Rezerwacja::bDodajZaliczkiWplatyClick);
    akcja(pm, QStringLiteral("Edytuj..."), &TeHotel_Rezerwacja::EdytujClick);
    akcja(pm, QStringLiteral("Usuń..."), &TeHotel_Rezerwacja::UsunClick);
    pmGrupa = new QMenu(this);
    pmGrupa->setObjectName(QStringLiteral("pmGrupa"));
    aGUIDGrupy = pmGrupa->addAction(QStringLiteral("Grupa rezerwacji"));
    // This entry is a heading that shows the group's colour, not a command, hence disabled.
    aGUIDGrupy->setEnabled(false);
    aOdlacz = akcja(pmGrupa, QStringLiteral("Odłącz tę rezerwację od grupy"), &TeHotel_Rezerwacja::OdlaczOdGrupy);
    aPokazGrupe = akcja(pmGrupa, QStringLiteral("Pokaż rezerwacje tej grupy"), &TeHotel_Rezerwacja::PokazGrupe);
    aDolacz = akcja(pmGrupa, QStringLiteral("Dołącz do tej grupy inną rezerwację"), &TeHotel_Rezerwacja::DolaczDoGrupy);
    aDolaczDoInnej = pmGrupa->addAction(QStringLiteral("Dołącz tę rezerwację do innej grupy"));
    aUtworzGrupe = akcja(pmGrupa, QStringLiteral("Utwórz nową grupę"), &TeHotel_Rezerwacja::UtworzGrupe);
    // The grid's lines are added, edited and deleted from its menu; "Wstaw" and "Więcej" offer
    // the same menu on a right click.
    sg->PopupMenu = pm;
    for (QPushButton* b : {bWstawNaleznosc, woxClickableLabel1}) {
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& p) { pm->popup(b->mapToGlobal(p)); });
    }

    auto klik = [this](QPushButton* b, void (TeHotel_Rezerwacja::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
    };
    klik(bPokazOsoby, &TeHotel_Rezerwacja::bPokazOsobyClick);
    klik(bZameldujGoscia, &TeHotel_Rezerwacja::bZameldujGosciaClick);
    klik(bDodajOsobe, &TeHotel_Rezerwacja::bDodajOsobeClick);
    klik(bDodajNaleznosci, &TeHotel_Rezerwacja::bDodajNaleznosciClick);
    klik(bDodajZaliczkiWplaty, &TeHotel_Rezerwacja::bDodajZaliczkiWplatyClick);
    klik(bWstawNaleznosc, &TeHotel_Rezerwacja::bWstawNaleznoscClick);
    klik(woxClickableLabel1, &TeHotel_Rezerwacja::bWstawNaleznoscClick);
    klik(bGotowe, &TeHotel_Rezerwacja::bGotoweClick);
    // The menu is brought up to date just before it opens, because the reservation may have joined
    // or left a group since the last time.
    connect(lbGUID, &QPushButton::clicked, this, [this] {
        menuGrupy();
        pmGrupa->popup(lbGUID->mapToGlobal(QPoint(0, lbGUID->height())));
    });
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    // Filling the fields in FormShow fires the same signals as typing. Without the flag each of
    // them would recalculate from a half-filled window. The handlers below keep their own copies
    // of this lambda, so it may go out of scope with the constructor.
    auto przelicz = [this] {
        if (!ladowanie_)
            RunHandler([this] { Przelicz(); });
    };
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eIleDni, eDataPrzyjazdu, eZaDobe, eDoplata, eFakturaBrutto, eZaliczka})
        e->OnChange = [przelicz](T_woxEdit*) { przelicz(); };
    connect(rb, &QComboBox::currentIndexChanged, this, przelicz);
    // The current time is offered only when the user ticks the box on a reservation not yet stored
    // as arrived; loading, or ticking again a stored arrival, leaves the hour alone. Subtracting
    // the whole days keeps the time of day: 45000.75 gives 0.75, which is 18:00.
    connect(cbZrealizowana, &QCheckBox::toggled, this, [this](bool on) {
        if (!ladowanie_ && on && !r_.Zrealizowana())
            eGodzinaPrzyjazdu->SetTime(Now() - std::floor(Now()));
    });
    // The same rule for leaving: the hour is filled in only for a reservation not yet stored as
    // closed.
    connect(cbZamknieta, &QCheckBox::toggled, this, [this](bool on) {
        if (!ladowanie_ && on && !r_.Zamknieta())
            eGodzinaWyjazdu->SetTime(Now() - std::floor(Now()));
    });
    // This must stay at the end of the constructor, since FormShow writes to nearly all the
    // widgets created above.
    FormShow();
}

// Creates a new reservation, builds the window around it and then hands it to wlasna_, which frees
// it together with the window. The other constructor leaves wlasna_ empty, because there the
// reservation belongs to the caller.
TeHotel_Rezerwacja::TeHotel_Rezerwacja(QWidget* owner) : TeHotel_Rezerwacja(*new TRezerwacja(), owner) { wlasna_.reset(&r_); }

// Defaulted here and not in the class, because the smart pointers need the full types of what they
// delete, and this file includes them.
TeHotel_Rezerwacja::~TeHotel_Rezerwacja() = default;

// Runs the window modally on the stack, so the reservation has to live only until the call
// returns. The result is true after "Gotowe" and false when the window is closed in another way,
// though changes to the lists or the group may have been made in both cases.
bool TeHotel_Rezerwacja::Pokaz(TRezerwacja& rezerwacja)
{
    TeHotel_Rezerwacja okno(rezerwacja);
    return okno.exec() == QDialog::Accepted;
}

void TeHotel_Rezerwacja::FormShow()
{
    // Raised before the first field is set and lowered after the last one; a field filled outside
    // this span would set off a recalculation.
    ladowanie_ = true;
    eDataPrzyjazdu->SetDate(Date());
    cbSkad->SetSlownik(SlownikWgNazwy(QStringLiteral("Hotel-Źródła rezerwacji")));
    frame->SetDane(r_.Klient());
    QStringList pokoje;
    // One reservation can name several rooms, one number on each line, with either kind of line
    // ending. "101" and "102" on two lines give two entries, and blank lines are skipped.
    for (const QString& numer : r_.NrPokoju().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        TPokoj* p = PokojWgNumeru(numer, false);
        // A number that matches no room is still shown, with a note, so that the user sees what
        // the reservation refers to.
        if (!p) {
            pokoje << numer.toHtmlEscaped() + QStringLiteral(" (nie znaleziono!)");
            continue;
        }
        // The texts are escaped because the label reads HTML; a "<" in a room's description would
        // otherwise be taken for the start of a tag.
        pokoje << QStringLiteral("<b>") + numer.toHtmlEscaped() + QStringLiteral("</b> ") +
                      JoinValues(QStringLiteral(" "), {PietroTekst(p), p->OpisLozek(), p->OpisCech()}).toHtmlEscaped();
    }
    lbPokoje->setText(pokoje.join(QStringLiteral("<br>")));
    eNumer->setText(r_.Numer());
    eWprowadzono->SetDate(r_.Wprowadzono());
    cbSkad->setText(r_.Skad());
    eDataPrzyjazdu->SetDate(r_.DataPrzyjazdu());
    eIleDni->SetIntValue(r_.IleDni());
    eIleOsob->SetIntValue(r_.IleOsob());
    eIleDzieci->SetIntValue(r_.IleDzieci());
    cbDostawka->setChecked(r_.Dostawka());
    // Only a service number that has an entry in the list is selected; for any other value the
    // combo keeps its current entry.
    if (r_._Serwis() >= 0 && r_._Serwis() < rb->count())
        rb->setCurrentIndex(r_._Serwis());
    eZaDobe->SetValue(r_.CenaZaDobe());
    eDoplata->SetValue(r_.Doplata());
    cbZadanieZaliczki->setChecked(r_.ZadanaZaliczka());
    eZaliczka->SetValue(r_.Zaliczka());
    cbPlatnoscZGory->setChecked(r_.PlatnoscZgory());
    cbPotwierdzona->setChecked(r_.Potwierdzona());
    cbAnulowana->setChecked(r_.Anulowana());
    cbZrealizowana->setChecked(r_.Zrealizowana());
    eGodzinaPrzyjazdu->SetTime(r_.GodzinaPrzyjazdu());
    cbZamknieta->setChecked(r_.Zamknieta());
    eGodzinaWyjazdu->SetTime(r_.GodzinaWyjazdu());
    cbLateCheckOut->setChecked(r_.LateCheckOut());
    eGodzinaBudzenia->SetTime(r_.GodzinaBudzenia());
    cbBudzenieWykonano->setChecked(r_.BudzenieWykonano());
    eGodzinaSniadania->SetTime(r_.GodzinaSniadania());
    eUwagaDoPosilkow->setText(r_.UwagaDoPosilkow());
    mUwagi->setPlainText(r_.Uwagi());
    eFakturaNumer->setText(r_.FakturaNumer());
    eFakturaData->SetDate(r_.FakturaZDnia());
    eFakturaBrutto->SetValue(r_.FakturaBrutto());
    cbRozliczona->setChecked(r_.Rozliczona());
    // A line break in the room field is taken as the sign of several rooms. Membership of a group
    // decides the caption first, yet the link is disabled for every reservation with several
    // rooms, grouped or not, so the group menu cannot be opened for them.
    const bool multi = r_.NrPokoju().contains(QLatin1Char('\n'));
    if (!r_.GUID_grupy().isEmpty())
        lbGUID->setText(QStringLiteral("To jest rezerwacja grupowa"));
    else if (multi)
        lbGUID->setText(QStringLiteral("To jest rezerwacja multipokojowa"));
    else
        lbGUID->setText(QStringLiteral("To jest rezerwacja pojedyncza"));
    lbGUID->setEnabled(!multi);
    // The recalculations held back during loading are made up for by the single Przelicz below,
    // with all the fields in place.
    ladowanie_ = false;
    Przelicz();
    EtykietaGosci();
    WypelnijSiatke();
}

void TeHotel_Rezerwacja::Przelicz()
{
    const TDateTime przyjazd = eDataPrzyjazdu->GetDate();
    // A date of zero means that no arrival was entered, and the departure is then left blank.
    // Otherwise the nights are added to the arrival day: the 10th with 3 nights gives the 13th.
    lbWyjazd->setText(przyjazd == 0 ? QString()
                                    : QStringLiteral("Wyjazd: ") + DayMonthYearText(std::floor(przyjazd) + eIleDni->IntValue()));
    // The surcharge is added once for the whole stay, not for each night: 3 nights at 200 with a
    // surcharge of 50 give 650.
    eRazem->SetValue(eZaDobe->GetValue() * eIleDni->IntValue() + eDoplata->GetValue());
    Kwoty();
}

// The stored lists only: what is typed into the window counts once it is stored.
void TeHotel_Rezerwacja::Kwoty()
{
    auto wiersz = [](const QString& napis, Currency c) -> QString {
        return QStringLiteral("<tr><td>") + napis + QStringLiteral("</td><td align=\"right\">") + MoneyText(true, c) +
               QStringLiteral("</td></tr>");
    };
    // The amount due is always shown. Each of the other rows appears when its list has entries,
    // even if they add up to zero.
    QString t = QStringLiteral("<table>") + wiersz(QStringLiteral("Do zapłaty:"), r_.DoZaplaty());
    if (r_.Naleznosci()->Count() > 0)
        t += wiersz(QStringLiteral("Usługa hotelarska:"), r_.SumaNaleznosci());
    if (r_.TowaryUslugi()->Count() > 0)
        t += wiersz(QStringLiteral("Sprzedaż towarów i usług:"), r_.SumaTowarowUslug());
    if (r_.Wplaty()->Count() > 0)
        t += wiersz(QStringLiteral("- Wpłaty i zaliczki:"), r_.SumaWplat());
    lbDoZaplaty->setText(t + QStringLiteral("</table>"));
}

void TeHotel_Rezerwacja::WypelnijSiatke()
{
    // The window keeps the returned list for as long as the grid shows these lines. The previous
    // list is given up only after the helper has finished refilling the grid.
    pozycje_ = WypelnijPozycjeRezerwacji(sg, r_);
}

void TeHotel_Rezerwacja::EtykietaGosci()
{
    // Counts the stored guests, so it has to be called after each change to that list; no guests
    // gives a sentence of its own instead of a zero.
    const int ile = r_.Goscie()->Count();
    bPokazOsoby->setText(ile ? QStringLiteral("Zameldowanych: ") + QString::number(ile) : QStringLiteral("Nikogo nie zameldowano"));
}

void TeHotel_Rezerwacja::bPokazOsobyClick()
{
    if (r_.Goscie()->Count() == 0)
        return;
    trzPokazListe(*r_.Goscie(), QStringLiteral("Osoby zameldowane do rezerwacji ") + r_.Numer());
    // The list may have been changed while it was shown, so the guests are counted again.
    EtykietaGosci();
}

void TeHotel_Rezerwacja::bZameldujGosciaClick()
{
    auto* k = new TKontrahent(0, &r_);
    // The guest gets a copy of the panel's data, so later edits to either record do not reach the
    // other. When the panel holds no data, the guest is added blank.
    if (TDane* d = dynamic_cast<TDane*>(k->GetOdbiorca()); d && frame->Dane())
        d->CopyFrom(frame->Dane());
    r_.Goscie()->AddItem(k);
    EtykietaGosci();
}

void TeHotel_Rezerwacja::bDodajOsobeClick()
{
    // The limit is the number of adults now in the window, saved or not: with 2 entered and 2
    // guests on the list, a third is refused.
    if (r_.Goscie()->Count() >= eIleOsob->IntValue())
        MsgErrorAbort(QStringLiteral("Ilość wpisanych osób nie może być większa niż ilość zarezerwowanych miejsc!"));
    DodajDoListy(r_.Goscie(), new TKontrahent(0, &r_), false);
    EtykietaGosci();
}

void TeHotel_Rezerwacja::bDodajNaleznosciClick()
{
    DodajIPokaz(sg, r_.Naleznosci(), new TNaleznosc(0, &r_), false);
    // The grid and the amounts are both built from the reservation's lists, so both are redrawn
    // after the charge has been added. The other handlers for charges and payments end in the same
    // way.
    WypelnijSiatke();
    Kwoty();
}

void TeHotel_Rezerwacja::bDodajZaliczkiWplatyClick()
{
    DodajIPokaz(sg, r_.Wplaty(), new TWplata(0, &r_), false);
    WypelnijSiatke();
    Kwoty();
}

void TeHotel_Rezerwacja::bWstawNaleznoscClick()
{
    THotel* h = BiezacyHotel();
    // If the first charge already carries the name of the hotel's basic service, it is updated in
    // place, and pressing the button again does not add a second line. With no charges, or another
    // title in first place, a new charge is made.
    TNaleznosc* pierwsza = r_.Naleznosci()->Count() > 0 ? dynamic_cast<TNaleznosc*>(r_.Naleznosci()->GetItem(0)) : nullptr;
    const bool nowa = !pierwsza || pierwsza->Tytulem() != h->Nazwa_UslugaPodstawowa();
    TNaleznosc* n = nowa ? new TNaleznosc(0, &r_) : pierwsza;
    n->Lock();
    n->SetTytulem(h->Nazwa_UslugaPodstawowa());
    // The amount and the date come from the fields as they stand, not from the saved reservation.
    // With an arrival on the 10th, 3 nights and a total of 650, the charge is 650 dated the 13th,
    // the day of departure.
    n->SetKwota(eRazem->GetValue());
    n->SetData(std::floor(eDataPrzyjazdu->GetDate()) + eIleDni->IntValue());
    n->Unlock();
    // An existing charge is already in the list, so only a new one is added; adding both would
    // enter the same object twice.
    if (nowa)
        DodajDoListy(r_.Naleznosci(), n, false);
    WypelnijSiatke();
    Kwoty();
}

void TeHotel_Rezerwacja::EdytujClick()
{
    // A double click on the grid leads here as well as the menu, so a selected line cannot be
    // taken for granted.
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz pozycję w tabeli."));
    EdytujWybrany(sg);
    WypelnijSiatke();
    Kwoty();
}

void TeHotel_Rezerwacja::UsunClick()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz pozycję w tabeli."));
    UsunZaznaczone(sg, true);
    // The grid is refilled first and the sums follow, so that neither goes on showing the deleted
    // line.
    WypelnijSiatke();
    Kwoty();
}

void TeHotel_Rezerwacja::menuGrupy()
{
    // The identifier alone decides which half of the menu is shown: members can leave, list or
    // extend their group, while a reservation outside any group sees the entries for joining or
    // creating one.
    const bool wGrupie = !r_.GUID_grupy().isEmpty();
    // the group shown by its colour, as the chart paints the group's stays: its identifier means
    // nothing to a person
    aGUIDGrupy->setText(QStringLiteral("Grupa rezerwacji"));
    QPixmap kolor(16, 16);
    kolor.fill(ToQColor(r_.KolorGrupy()));
    aGUIDGrupy->setIcon(QIcon(kolor));
    for (QAction* a : {aGUIDGrupy, aOdlacz, aPokazGrupe, aDolacz})
        a->setVisible(wGrupie);
    for (QAction* a : {aDolaczDoInnej, aUtworzGrupe})
        a->setVisible(!wGrupie);
}

void TeHotel_Rezerwacja::OdlaczOdGrupy()
{
    if (!MsgAsk(QStringLiteral("Czy odłączyć tę rezerwację od grupy?")))
        return;
    // An empty identifier is the mark of having no group, and it is what FormShow and menuGrupy
    // test. The change takes effect at once; the link's text confirms it.
    r_.SetGUID_grupy(QString());
    lbGUID->setText(QStringLiteral("Odłączyłeś tę rezerwację od grupy"));
}

void TeHotel_Rezerwacja::PokazGrupe()
{
    TwoxTempList lista;
    // Only the group's identifier narrows this search: the other text conditions are empty and
    // both dates are zero.
    SzukajRezerwacji(lista, QString(), QString(), r_.GUID_grupy(), true, true, true, true, false, QString(), QString(), 0, 0);
    trzPokazListe(lista, QStringLiteral("Rezerwacje wybranej grupy"), QStringLiteral("GUID grupy: ") + r_.GUID_grupy());
}

void TeHotel_Rezerwacja::DolaczDoGrupy()
{
    TwoxTempList lista;
    SzukajRezerwacji(lista, QString(), QString(), QString(), false, true, true, true, false, QString(), QString(),
                     r_.DataWyjazdu() + 1, r_.DataPrzyjazdu() - 1);
    TWoxStrings linie;
    // This reservation itself and those that already belong to a group are left out, so joining
    // cannot pull a stay out of another group. Each line keeps its reservation beside the text,
    // which lets the choice come back as an object.
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* r = dynamic_cast<TRezerwacja*>(lista.GetItem(i)); r && r != &r_ && r->GUID_grupy().isEmpty())
            linie.AddObject(r->GetZnacznikText(), r);
    // With no chooser installed, or with a result that is not a reservation, the cast yields null
    // and nothing is changed.
    auto* wybrana = dynamic_cast<TRezerwacja*>(
        HotelHooks.WybierzObiekt ? HotelHooks.WybierzObiekt(linie, QStringLiteral("Wybierz rezerwację, którą dołączyć do tej grupy"),
                                                            QString())
                                 : nullptr);
    if (!wybrana)
        return;
    // The chosen reservation takes over this one's identifier; this one stays as it was.
    wybrana->SetGUID_grupy(r_.GUID_grupy());
    lbGUID->setText(QStringLiteral("Dołączyłem rezerwację ") + wybrana->Numer());
}

void TeHotel_Rezerwacja::UtworzGrupe()
{
    if (!MsgAsk(QStringLiteral("Czy utworzyć nową grupę?") + trzNl + QStringLiteral("Będziesz mógł rozliczyć rezerwację w całości.")))
        return;
    // A group is nothing more than a shared identifier, so a new one starts with this reservation
    // as its sole member and others join by receiving the same text.
    r_.SetGUID_grupy(NewGUIDString());
    lbGUID->setText(QStringLiteral("Utworzyłeś nową grupę."));
}

void TeHotel_Rezerwacja::bGotoweClick()
{
    // Read before any field is written, because afterwards the reservation would give the value of
    // the changed stay. The old value is needed at the end by UzgodnijNaleznoscZaPobyt.
    const Currency pobytPrzed = r_.WartoscPobytu();
    // All the setters run between this Lock and the Unlock below. Nothing unlocks automatically,
    // so an early return added in between would leave the reservation locked.
    r_.Lock();
    // When the panel holds no data, the customer already stored is kept.
    if (frame->Dane())
        r_.SetOdbiorca(frame->Dane());
    // Trimming also affects the numbering below: a number typed as blanks becomes empty and is
    // then replaced by the next one from the series, provided the reservation is not yet in a
    // list.
    r_.SetNumer(eNumer->text().trimmed());
    r_.SetWprowadzono(eWprowadzono->GetDate());
    r_.SetSkad(cbSkad->text().trimmed());
    r_.SetDataPrzyjazdu(eDataPrzyjazdu->GetDate());
    r_.SetIleDni(eIleDni->IntValue());
    r_.SetIleOsob(eIleOsob->IntValue());
    r_.SetIleDzieci(eIleDzieci->IntValue());
    r_.SetDostawka(cbDostawka->isChecked());
    // An index of -1 means that nothing is selected; the stored service is then kept instead of
    // being overwritten with an invalid number.
    if (rb->currentIndex() >= 0)
        r_.Set_Serwis(rb->currentIndex());
    r_.SetCenaZaDobe(eZaDobe->GetValue());
    r_.SetDoplata(eDoplata->GetValue());
    r_.SetZadanaZaliczka(cbZadanieZaliczki->isChecked());
    r_.SetZaliczka(eZaliczka->GetValue());
    r_.SetPlatnoscZgory(cbPlatnoscZGory->isChecked());
    r_.SetPotwierdzona(cbPotwierdzona->isChecked());
    r_.SetAnulowana(cbAnulowana->isChecked());
    r_.SetZrealizowana(cbZrealizowana->isChecked());
    r_.SetGodzinaPrzyjazdu(eGodzinaPrzyjazdu->GetTime());
    r_.SetZamknieta(cbZamknieta->isChecked());
    r_.SetGodzinaWyjazdu(eGodzinaWyjazdu->GetTime());
    r_.SetLateCheckOut(cbLateCheckOut->isChecked());
    r_.SetGodzinaBudzenia(eGodzinaBudzenia->GetTime());
    r_.SetBudzenieWykonano(cbBudzenieWykonano->isChecked());
    r_.SetGodzinaSniadania(eGodzinaSniadania->GetTime());
    r_.SetUwagaDoPosilkow(eUwagaDoPosilkow->text());
    r_.SetUwagi(mUwagi->toPlainText());
    r_.SetFakturaNumer(eFakturaNumer->text().trimmed());
    r_.SetFakturaZDnia(eFakturaData->GetDate());
    r_.SetFakturaBrutto(eFakturaBrutto->GetValue());
    r_.SetRozliczona(cbRozliczona->isChecked());
    // a reservation booked here, not in "Nowa rezerwacja", takes its number from the same series
    if (r_.Numer().isEmpty() && !r_.ParentList())
        if (TNumerowanie* numeracja = NumerowanieWgRegID(QStringLiteral("Rezerwacja")))
            r_.SetNumer(numeracja->GetKolejnyNumer());
    r_.Unlock();
    // This comes after all the setters, so the reservation already carries the new price and
    // nights while the argument still holds the old value: for a stay raised from 600 to 650 the
    // call receives 600.
    r_.UzgodnijNaleznoscZaPobyt(pobytPrzed);
    accept();
    // Accepting only closes the window and sets its result, so the method goes on and the fields
    // can still be read. The typed source is then offered to the dictionary that feeds this field,
    // unless it is blank or the dictionary was not found.
    if (auto* s = SlownikWgNazwy(QStringLiteral("Hotel-Źródła rezerwacji")); s && !cbSkad->text().trimmed().isEmpty())
        DodajDoSlownika(s, cbSkad->text().trimmed());
}
