/*
 * Builds the dialog that takes a new hotel booking and stores it as one reservation for each
 * ticked room. Edits to the stay lead to Przelicz, which refreshes the price through Cena, refills
 * the offers and free rooms and ends in SprawdzZaznaczenie; edits to the price fields go to Cena
 * alone. The constructor creates and wires the widgets, then calls FormShow for the starting
 * values, so the window is ready before it is executed. Two flags hold back change handlers:
 * ladowanie_ while the fields are first filled, liczenie_ while a price is being worked out.
 * bGotoweClick checks the choice and writes it in one transaction.
 */
#include "modules/hotel/ui/TeHotel_Rezerwacja_Nowa.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxOdmiana.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "documents/woxWplaty.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "shell/woxNumerowania.h"
#include "shell/woxSlowniki.h"
#include "store/woxBazaX1.h"
#include "store/woxNumerowanie.h"
#include "store/woxTransakcjaBaz.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString trnNl = QStringLiteral("\r\n");

QString trnDzien(TDateTime d, int hhmm)
{
    return FormatDatePL(QStringLiteral("dddd, d mmmmm yyyy"), d) + QStringLiteral(" ") + HHMMText(hhmm);
}
} // namespace

// Widgets get their ranges and defaults before any handler is attached, so building the form
// triggers no recalculation. FormShow comes last because it reads and writes nearly all of these
// widgets.
TeHotel_Rezerwacja_Nowa::TeHotel_Rezerwacja_Nowa(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeHotel_Rezerwacja_Nowa"));
    setWindowTitle(QStringLiteral("Nowa rezerwacja"));
    resize(1000, 680);
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };
    // The limits are set before the default, so the starting value is placed into a range that
    // already applies.
    auto liczba = [&](const char* n, int min, int max, int domyslna) {
        auto* e = new TwoxIntEdit(this);
        nazwij(e, n);
        e->SetMin(min);
        e->SetMax(max);
        e->SetIntValue(domyslna);
        return e;
    };
    auto pole = [&](const char* n, const QString& napis) {
        auto* c = new QCheckBox(napis, this);
        nazwij(c, n);
        return c;
    };
    auto kwota = [&](const char* n) {
        auto* e = new TwoxCalcEdit(this);
        nazwij(e, n);
        return e;
    };
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    uklad->addLayout(lewa, 1);
    uklad->addLayout(prawa, 1);

    frame_Kontrahent = new TWoxPanelDane(this);
    nazwij(frame_Kontrahent, "frame_Kontrahent");
    frame_Kontrahent->SetWyszukuj(true);
    // the panel heads itself "Dane kontrahenta:"
    lewa->addWidget(frame_Kontrahent, 2);

    auto* s = new QGridLayout;
    lewa->addLayout(s);
    // Running grid row: the last widget of a row uses w++, the earlier ones plain w. A widget
    // added to an existing row must go before the one that increments, or it lands a row lower.
    int w = 0;
    eData = new TwoxDateEdit(this);
    nazwij(eData, "eData");
    woxClickableLabel1 = new QPushButton(QStringLiteral("◄"), this);
    nazwij(woxClickableLabel1, "woxClickableLabel1");
    woxClickableLabel1->setToolTip(QStringLiteral("Dzień wcześniej"));
    woxClickableLabel2 = new QPushButton(QStringLiteral("►"), this);
    nazwij(woxClickableLabel2, "woxClickableLabel2");
    woxClickableLabel2->setToolTip(QStringLiteral("Dzień później"));
    for (QPushButton* b : {woxClickableLabel1, woxClickableLabel2}) {
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setMaximumWidth(32);
    }
    auto* data = new QHBoxLayout;
    data->addWidget(woxClickableLabel1);
    data->addWidget(eData, 1);
    data->addWidget(woxClickableLabel2);
    s->addWidget(etykieta(QStringLiteral("Data przyjazdu:")), w, 0);
    s->addLayout(data, w++, 1, 1, 3);
    lbDzienPrzyjazdu = new QLabel(this);
    nazwij(lbDzienPrzyjazdu, "lbDzienPrzyjazdu");
    lbDzienPrzyjazdu->setWordWrap(true);
    s->addWidget(lbDzienPrzyjazdu, w++, 0, 1, 4);
    eIleDni = liczba("eIleDni", 1, 99, 1);
    eIleOsob = liczba("eIleOsob", 1, 99, 1);
    eIleDzieci = liczba("eIleDzieci", 0, 5, 0);
    eIleLozek = liczba("eIleLozek", 1, 99, 1);
    eIlePokoi = liczba("eIlePokoi", 1, 5, 1);
    s->addWidget(etykieta(QStringLiteral("Noclegów:")), w, 0);
    s->addWidget(eIleDni, w, 1);
    s->addWidget(etykieta(QStringLiteral("Pokoi:")), w, 2);
    s->addWidget(eIlePokoi, w++, 3);
    s->addWidget(etykieta(QStringLiteral("Dorosłych:")), w, 0);
    s->addWidget(eIleOsob, w, 1);
    s->addWidget(etykieta(QStringLiteral("+ Dzieci:")), w, 2);
    s->addWidget(eIleDzieci, w++, 3);
    s->addWidget(etykieta(QStringLiteral("Łóżek:")), w, 0);
    s->addWidget(eIleLozek, w, 1);
    cbDostawka = pole("cbDostawka", QStringLiteral("+ dostawka"));
    s->addWidget(cbDostawka, w++, 2, 1, 2);
    rbGrupowa = pole("rbGrupowa", QStringLiteral("rezerwacja grupowa"));
    rbMultipokojowa = pole("rbMultipokojowa", QStringLiteral("rezerwacja multipokojowa"));
    s->addWidget(rbGrupowa, w, 0, 1, 2);
    s->addWidget(rbMultipokojowa, w++, 2, 1, 2);
    rb = new QComboBox(this);
    nazwij(rb, "rb");
    // The position in this list is the service code itself: FormShow selects by serwisBB or
    // serwisNocleg, and Cena and bGotoweClick pass currentIndex() on unchanged. The order of
    // SerwisyCombo() therefore has to match those constants.
    rb->addItems(SerwisyCombo());
    s->addWidget(etykieta(QStringLiteral("Serwis wliczony w cenę:")), w, 0);
    s->addWidget(rb, w++, 1, 1, 3);
    cbWlasnaCena = pole("cbWlasnaCena", QStringLiteral("cena inna niż z cennika:"));
    s->addWidget(cbWlasnaCena, w++, 0, 1, 4);
    eZaDobe = kwota("eZaDobe");
    eDoplata = kwota("eDoplata");
    eRazem = kwota("eRazem");
    s->addWidget(etykieta(QStringLiteral("Za dobę:")), w, 0);
    s->addWidget(eZaDobe, w, 1);
    s->addWidget(etykieta(QStringLiteral("+ Dopłata:")), w, 2);
    s->addWidget(eDoplata, w++, 3);
    s->addWidget(etykieta(QStringLiteral("= Razem:")), w, 2);
    s->addWidget(eRazem, w++, 3);
    eWprowadzono = new TwoxDateEdit(this);
    nazwij(eWprowadzono, "eWprowadzono");
    s->addWidget(etykieta(QStringLiteral("Data wpływu:")), w, 0);
    s->addWidget(eWprowadzono, w++, 1);
    cbSkad = new TwoxEdit(this);
    nazwij(cbSkad, "cbSkad");
    s->addWidget(etykieta(QStringLiteral("Serwis / agencja:")), w, 0);
    s->addWidget(cbSkad, w++, 1, 1, 3);
    cbPotwierdzona = pole("cbPotwierdzona", QStringLiteral("potwierdzona"));
    s->addWidget(cbPotwierdzona, w++, 0, 1, 4);
    cbPlatnoscZGory = pole("cbPlatnoscZGory", QStringLiteral("wymagana preautoryzacja karty kredytowej lub płatność z góry"));
    s->addWidget(cbPlatnoscZGory, w++, 0, 1, 4);
    mUwagi = new QPlainTextEdit(this);
    nazwij(mUwagi, "mUwagi");
    mUwagi->setMaximumHeight(70);
    lewa->addWidget(etykieta(QStringLiteral("Uwagi:")));
    lewa->addWidget(mUwagi);

    lbOferta = etykieta(QStringLiteral("Dostępne oferty dla tej rezerwacji:"));
    cbOferta = new QComboBox(this);
    nazwij(cbOferta, "cbOferta");
    prawa->addWidget(lbOferta);
    prawa->addWidget(cbOferta);
    lbInfoPokoje = new QLabel(this);
    nazwij(lbInfoPokoje, "lbInfoPokoje");
    lbInfoPokoje->setWordWrap(true);
    // Rich text is needed for the image tag that Przelicz puts before the message; plain text
    // mixed into it has to be escaped.
    lbInfoPokoje->setTextFormat(Qt::RichText);
    prawa->addWidget(lbInfoPokoje);
    lbPokoje = new TWoxCheckListBox(this);
    nazwij(lbPokoje, "lbPokoje");
    prawa->addWidget(lbPokoje, 1);
    lbWybierzJeszcze = new QLabel(this);
    nazwij(lbWybierzJeszcze, "lbWybierzJeszcze");
    lbWybierzJeszcze->setTextFormat(Qt::RichText);
    prawa->addWidget(lbWybierzJeszcze);
    auto* dol = new QHBoxLayout;
    prawa->addLayout(dol);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    nazwij(bGotowe, "bGotowe");
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);

    // Shared by the stay fields. While ladowanie_ is set it does nothing, so filling several
    // fields in FormShow does not query the rooms once per field.
    auto przelicz = [this] {
        if (!ladowanie_)
            RunHandler([this] { Przelicz(); });
    };
    for (TwoxIntEdit* e : {eIleLozek, eIleOsob, eIlePokoi, eIleDni, eIleDzieci})
        e->OnChange = [przelicz](T_woxEdit*) { przelicz(); };
    eData->OnChange = [przelicz](T_woxEdit*) { przelicz(); };
    connect(cbDostawka, &QCheckBox::toggled, this, przelicz);
    // Passes on the field that was edited, so that Cena can tell a change of the nightly price
    // from the others. The check box and the service list have no such field and pass nullptr.
    auto cena = [this](T_woxEdit* e) {
        if (!ladowanie_)
            RunHandler([this, e] { Cena(e); });
    };
    for (TwoxCalcEdit* e : {eZaDobe, eDoplata, eRazem})
        e->OnChange = cena;
    connect(cbWlasnaCena, &QCheckBox::toggled, this, [cena] { cena(nullptr); });
    connect(rb, &QComboBox::currentIndexChanged, this, [cena] { cena(nullptr); });
    lbPokoje->OnClickCheck = [this](TWoxCheckListBox*) { SprawdzZaznaczenie(); };
    // The check may run twice for one click, once from here and once from OnClickCheck. That does
    // no harm, since it only reads the ticks and updates a label and never changes the list.
    connect(lbPokoje, &QListWidget::itemChanged, this, [this] { SprawdzZaznaczenie(); });
    connect(lbPokoje, &QListWidget::itemDoubleClicked, this, [this] {
        RunHandler([this] {
            // The cast gives null when nothing is selected or the row's object is not a TPokoj,
            // and the double click then does nothing.
            if (auto* p = dynamic_cast<TPokoj*>(lbPokoje->GetSelObject()))
                p->EdytujProsto();
        });
    });
    connect(woxClickableLabel1, &QPushButton::clicked, this, [this] { RunHandler([this] { DzienWczesniej(); }); });
    connect(woxClickableLabel2, &QPushButton::clicked, this, [this] { RunHandler([this] { DzienPozniej(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    FormShow();
}

// Runs the window modally and destroys it on return. The result is true only if the dialog ended
// through accept(), which bGotoweClick calls after a successful commit; closing the window gives
// false.
bool TeHotel_Rezerwacja_Nowa::Pokaz()
{
    TeHotel_Rezerwacja_Nowa okno;
    return okno.exec() == QDialog::Accepted;
}

// Sets the starting values with the handlers silenced, then makes the calculations once by hand.
// ladowanie_ has to be cleared again before the user can edit, or the fields would stop reacting.
void TeHotel_Rezerwacja_Nowa::FormShow()
{
    ladowanie_ = true;
    cbSkad->SetSlownik(SlownikWgNazwy(QStringLiteral("Hotel-Źródła rezerwacji")));
    // One identifier for the lifetime of the window; bGotoweClick gives it to each reservation
    // when several rooms are booked, which is what ties them together.
    guidGrupy_ = NewGUIDString();
    eWprowadzono->SetDate(Date());
    eData->SetDate(Date());
    rb->setCurrentIndex(BiezacyHotel()->SniadanieZawszeGratis() ? serwisBB : serwisNocleg);
    ladowanie_ = false;
    Przelicz();
    Cena();
    SprawdzZaznaczenie();
}

// Works out the nightly price and the total. The argument is the edited field, or nullptr when the
// call comes from elsewhere. Without the own-price box ticked the price comes from the price list
// for the current number of adults, extra bed and service; with it ticked the typed price is kept.
void TeHotel_Rezerwacja_Nowa::Cena(T_woxEdit* zmiana)
{
    // The SetValue calls below can raise OnChange on the same fields, which leads back here; the
    // flag ends such a nested call at once.
    if (liczenie_)
        return;
    liczenie_ = true;
    // Clears the flag on every way out, including an exception. If it stayed set, each later call
    // would return early and the price would freeze.
    struct Koniec {
        bool& f;
        ~Koniec() { f = false; }
    } koniec{liczenie_};
    const bool wlasna = cbWlasnaCena->isChecked();
    eZaDobe->setReadOnly(!wlasna);
    eZaDobe->setStyleSheet(wlasna ? QStringLiteral("background-color: #FFF0C2; font-weight: bold; border: 1px solid gray;")
                                  : QStringLiteral("border: none;"));
    if (!wlasna && zmiana != eZaDobe) {
        try {
            eZaDobe->SetValue(CenaZCennika(BiezacyHotel(), eIleOsob->IntValue(), cbDostawka->isChecked(), rb->currentIndex()));
        } catch (const std::exception&) {
            // the price list could not give a price: the last one stays
        }
    }
    // The surcharge is added once for the stay, not per night: 3 nights at 200 with a surcharge of
    // 50 give 3 * 200 + 50 = 650. After a failed price lookup this still runs, with the price left
    // in the field.
    eRazem->SetValue(eZaDobe->GetValue() * eIleDni->IntValue() + eDoplata->GetValue());
}

// Brings everything that depends on the stay up to date. The room list is rebuilt from scratch, so
// ticks the user had made are replaced by the default selection.
void TeHotel_Rezerwacja_Nowa::Przelicz()
{
    Cena();
    const int ilePokoi = eIlePokoi->IntValue();
    rbGrupowa->setVisible(ilePokoi > 1);
    rbMultipokojowa->setVisible(ilePokoi > 1);
    const TDateTime przyjazd = eData->GetDate();
    cbOferta->clear();
    TBazaX1* oferty = BazaOfertHotelu();
    // Only offers that are not deleted and are valid on the arrival day are listed; objects of
    // another type are skipped by the cast.
    for (int i = 0; i < oferty->Count(); ++i)
        if (auto* o = dynamic_cast<TOfertaHotelu*>(oferty->GetItem(i)); o && !o->GetUsuniety() && o->DzialaDnia(przyjazd))
            cbOferta->addItem(o->ID() + QStringLiteral(" ") + o->Nazwa());
    cbOferta->setVisible(cbOferta->count() > 0);
    lbOferta->setVisible(cbOferta->count() > 0);
    TWoxStrings wolne;
    ListaWolnychPokoi(wolne, eIleDni->IntValue(), eIleOsob->IntValue(), true, true, true, ilePokoi, cbDostawka->isChecked(),
                      eIleLozek->IntValue(), przyjazd);
    // Adding and ticking rows would otherwise set off SprawdzZaznaczenie through itemChanged for a
    // half-filled list. The earlier blocking state is restored afterwards and the check is made
    // once at the end.
    const bool b = lbPokoje->blockSignals(true);
    lbPokoje->clear();
    const bool brak = wolne.Count() < ilePokoi;
    // Ticks the first rooms up to the number wanted, but none when there are too few. With 2
    // wanted and 5 free, rows 0 and 1 are ticked; with 2 wanted and 1 free, that one stays
    // unticked.
    for (int i = 0; i < wolne.Count(); ++i)
        lbPokoje->AddItem(wolne.Strings(i), wolne.Objects(i), !brak && i < ilePokoi);
    lbPokoje->blockSignals(b);
    // the shortage carries the warning glyph, the count the green tick
    const QString info = brak ? QStringLiteral("NIE MA wolnych pokoi odpowiednich dla tej rezerwacji (jest ") +
                                    QString::number(wolne.Count()) + QStringLiteral(", trzeba ") + QString::number(ilePokoi) +
                                    QStringLiteral(")")
                              : PluralText(int(wolne.Count()), QStringLiteral("wolny pokój"), QStringLiteral("wolne pokoje"),
                                           QStringLiteral("wolnych pokoi"));
    lbInfoPokoje->setText(TwoxGly::ImgTag(brak ? b_Uwaga : b_OKgreen) + QLatin1Char(' ') + info.toHtmlEscaped());
    lbInfoPokoje->setStyleSheet(brak ? QStringLiteral("color: #C41E3A; font-weight: bold;") : QStringLiteral("color: #2E7D32;"));
    // A date of 0 means that no day is entered, so there is nothing to describe. Dates count in
    // days, so arrival plus nights is the departure day: 10 May and 2 nights give 12 May.
    if (przyjazd != 0) {
        THotel* h = BiezacyHotel();
        lbDzienPrzyjazdu->setText(QStringLiteral("przyjazd ") + FormatDatePL(QStringLiteral("dddd, d mmmmm yyyy"), przyjazd) +
                                  QStringLiteral(" po ") + HHMMText(h->DobaOd()) + QStringLiteral(" - wyjazd ") +
                                  FormatDatePL(QStringLiteral("dddd, d mmmmm yyyy"), przyjazd + eIleDni->IntValue()) +
                                  QStringLiteral(" do ") + HHMMText(h->DobaDo()));
    } else {
        lbDzienPrzyjazdu->clear();
    }
    SprawdzZaznaczenie();
}

// Compares the ticked rooms with the number wanted and shows a hint only when they differ. With 3
// wanted and 1 ticked it asks for 2 more; with 4 ticked it warns of too many. On a match the label
// is just hidden and keeps its old text.
void TeHotel_Rezerwacja_Nowa::SprawdzZaznaczenie()
{
    const int zaznaczone = lbPokoje->CheckedCount();
    const int trzeba = eIlePokoi->IntValue();
    lbWybierzJeszcze->setVisible(zaznaczone != trzeba);
    if (zaznaczone < trzeba) {
        lbWybierzJeszcze->setText(TwoxGly::ImgTag(b_INfo) + QStringLiteral(" Zaznacz jeszcze ") +
                                  PluralText(trzeba - zaznaczone, QStringLiteral("pokój"), QStringLiteral("pokoje"),
                                             QStringLiteral("pokoi")));
        lbWybierzJeszcze->setStyleSheet(QString());
    } else if (zaznaczone > trzeba) {
        lbWybierzJeszcze->setText(TwoxGly::ImgTag(b_Uwaga) + QStringLiteral(" Zaznaczyłeś za dużo pokoi!"));
        lbWybierzJeszcze->setStyleSheet(QStringLiteral("color: #C41E3A; font-weight: bold;"));
    }
}

void TeHotel_Rezerwacja_Nowa::DzienWczesniej()
{
    if (eData->GetDate() == 0)
        return;
    // floor drops any time of day, so the step goes from whole day to whole day. An empty date has
    // already been turned away above, as there is no day to step from.
    eData->SetDate(std::floor(eData->GetDate()) - 1);
    Przelicz();
}

void TeHotel_Rezerwacja_Nowa::DzienPozniej()
{
    if (eData->GetDate() == 0)
        return;
    eData->SetDate(std::floor(eData->GetDate()) + 1);
    Przelicz();
}

// Creates a reservation for each ticked room from the same field values, with one shared number.
// The checks come before anything is created, and the window closes only once the transaction is
// committed.
void TeHotel_Rezerwacja_Nowa::bGotoweClick()
{
    const int ilePokoi = eIlePokoi->IntValue();
    // No return follows the message, so the steps below count on MsgErrorAbort leaving the
    // handler. The match must be exact, because the loop books every ticked room while the group
    // link depends on the number wanted.
    if (lbPokoje->CheckedCount() != ilePokoi)
        MsgErrorAbort(QStringLiteral("Wybierz dokładnie tyle pokoi, na ile ma opiewać rezerwacja!") + trnNl +
                      QStringLiteral("Dla każdego pokoju założę osobną rezerwację, powiązaną wspólnym numerem."));
    if (rb->currentIndex() < 0)
        MsgErrorAbort(QStringLiteral("Wybierz serwis!"));
    TNumerowanie* numeracja = NumerowanieWgRegID(QStringLiteral("Rezerwacja"));
    // Taken once, ahead of the loop, so that all rooms of the booking carry the same number.
    // Without a numbering for reservations the number stays empty.
    const QString numer = numeracja ? numeracja->GetKolejnyNumer() : QString();
    THotel* h = BiezacyHotel();
    const TDateTime przyjazd = eData->GetDate();
    const int noclegi = eIleDni->IntValue();
    // The group's reservations are one unit: a room the file refuses takes the others back,
    // and the window stays open on what was typed.
    TTransakcjaBaz zapis;
    for (int i = 0; i < lbPokoje->count(); ++i) {
        if (!lbPokoje->IsChecked(i))
            continue;
        auto* pokoj = dynamic_cast<TPokoj*>(lbPokoje->ItemObject(i));
        if (!pokoj)
            continue;
        auto* r = new TRezerwacja();
        // The fields are filled between Lock and Unlock, and the reservation joins the base only
        // after that, when it is complete.
        r->Lock();
        if (frame_Kontrahent->Dane())
            r->SetOdbiorca(frame_Kontrahent->Dane());
        r->SetWprowadzono(eWprowadzono->GetDate());
        r->SetSkad(cbSkad->text().trimmed());
        r->SetDataPrzyjazdu(przyjazd);
        r->SetIleDni(noclegi);
        r->SetIleOsob(eIleOsob->IntValue());
        r->Set_Serwis(rb->currentIndex());
        r->SetZrealizowana(false);
        r->SetRozliczona(false);
        r->SetZamknieta(false);
        r->SetAnulowana(false);
        r->SetPotwierdzona(cbPotwierdzona->isChecked());
        r->SetPlatnoscZgory(cbPlatnoscZGory->isChecked());
        r->Set_Dziecko(eIleDzieci->IntValue() > 0);
        r->SetIleDzieci(eIleDzieci->IntValue());
        r->SetCenaZaDobe(eZaDobe->GetValue());
        r->SetDoplata(eDoplata->GetValue());
        r->SetUwagi(mUwagi->toPlainText());
        r->SetDostawka(cbDostawka->isChecked());
        // A due is added only for a total other than zero, dated on the departure day. A stay with
        // a zero total starts with no dues.
        if (!eRazem->GetValue().isZero()) {
            auto* n = new TNaleznosc(0, r);
            n->SetTytulem(h->Nazwa_UslugaPodstawowa());
            n->SetKwota(eRazem->GetValue());
            n->SetData(przyjazd + noclegi);
            r->Naleznosci()->Wstaw(0, n);
        }
        r->SetNumer(numer);
        r->SetGUID_pokoju(pokoj->sGUID());
        r->SetNrPokoju(pokoj->Numer());
        // A single room gets no group identifier, so it does not appear as a group of one.
        if (ilePokoi > 1)
            r->SetGUID_grupy(guidGrupy_);
        r->Unlock();
        BazaRezerwacji()->AddItem(r);
    }
    if (!zapis.Zatwierdz())
        return;
    accept();
    // accept() only ends the dialog, so the fields can still be read here. The source is added to
    // the dictionary after the commit, so a booking that was not stored leaves no entry behind.
    if (auto* s = SlownikWgNazwy(QStringLiteral("Hotel-Źródła rezerwacji")); s && !cbSkad->text().trimmed().isEmpty())
        DodajDoSlownika(s, cbSkad->text().trimmed());
}
