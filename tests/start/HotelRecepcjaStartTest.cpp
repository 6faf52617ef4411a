// The hotel's front desk as the program runs it, offscreen through its own start on a fresh
// identity: check-in with its greeting, the unavailable-room question and the registration
// book with its card; check-out with the dirty room, the settled flag and the one invoice; the
// settlements; the reservation chart with its overbookings, day summary, occupancy, dated
// columns, print limit and wake-up clock; housekeeping and meal counts of a day; the rooms
// list tidying the old layout and the room window; and the desk's day from the main menu.
#include "AwariePlikow.h"
#include "HotelWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxWplaty.h"
#include "documents/ui/woxPanelPlatnosci.h"
#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/ui/TeCheckOut.h"
#include "modules/hotel/ui/TeHotel_Dane.h"
#include "modules/hotel/ui/TeHotel_Grafik.h"
#include "modules/hotel/ui/TeHotel_Meldunki.h"
#include "modules/hotel/ui/TeHotel_Pokoj.h"
#include "modules/hotel/ui/TeHotel_Pokoje.h"
#include "modules/hotel/ui/TeHotel_Pokojowe.h"
#include "modules/hotel/ui/TeHotel_Posilki.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja_Nowa.h"
#include "modules/hotel/ui/TeHotel_Rezerwacje.h"
#include "modules/hotel/ui/TeHotel_Rozliczenia.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "platform/Clock.h"
#include "registers/woxKontrahent.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxCheckBox.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QFileInfo>
#include <QMap>
#include <QPlainTextEdit>
#include <memory>
#include <utility>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A fixed "now" for one test; the system clock again at its end.
struct StalyZegar {
    // The clock is one static setting for the whole program, so keep only one of these alive at a
    // time: the first destructor to run returns the real time to any other still in use.
    explicit StalyZegar(const QDateTime& chwila) { platform::Clock::setFixed(chwila); }
    // Moves the fixed moment within one test without going back to the system clock in between.
    // The wake-up test walks through its hours this way.
    void Ustaw(const QDateTime& chwila) { platform::Clock::setFixed(chwila); }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
    // fixed time does not leak into the next test.
    ~StalyZegar() { platform::Clock::reset(); }
};

// Finds an action by its exact text among the actions added to the widget itself; entries that
// exist only inside a menu are not searched. The first match wins, and nullptr means that no
// action has this text, so a changed caption shows up as a missing action.
QAction* akcjaOkna(QWidget* okno, const QString& napis)
{
    for (QAction* a : okno->actions())
        if (a->text() == napis)
            return a;
    return nullptr;
}

// The registration card of the book's test, filled from the program's own template.
constexpr const char* KARTA_GOLDEN =
    "<titlefont><center>KARTA MELDUNKOWA</font>\r\n"
    "<center>rezerwacja nr <B>REZ/Nowak</B><left>\r\n"
    "<B>Hotel Pod Dębem sp. z o.o.<br>NIP 5260250274</B>\r\n"
    "<right><B>29-06-2026 10:15</B><left>\r\n"
    "\r\n"
    "<table singleline=true header=false frame=false colspacing=20 rowspacing=0>\r\n"
    "Imię:|<B>Anna</B>\r\n"
    "Nazwisko:|<B>Nowak</B>\r\n"
    "Adres:|<B>Lipowa 3</B>\r\n"
    "Kod i miasto:|<B>90-001</B> <B>Łódź</B>\r\n"
    "Kraj:|<B>Polska</B>\r\n"
    "PESEL:|<B>85010112345</B>\r\n"
    "Dokument tożsamości:|<B>ABC123456</B>\r\n"
    "Wydany przez:|<B>Prezydent Miasta Łodzi</B>\r\n"
    "Dnia:|<B>02-01-2020</B>\r\n"
    "Pokój:|<B>101</B>\r\n"
    "Przyjazd:|<B>poniedziałek, 29 czerwca 2026</B>\r\n"
    "Wyjazd:|<B>środa, 1 lipca 2026</B>\r\n"
    "Liczba osób:|<B>2</B>\r\n"
    "</table>\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "Podpis gościa: ..............................\r\n";

// The lines of a summary ("label:|value" or a plain line).
QStringList linie(const QString& tekst) { return tekst.split(QStringLiteral("\r\n")); }

// Fixture of all the front desk's tests. Its helpers fill the program's own stores and read the
// grids through the row's object rather than a row number, so the tests do not depend on how a
// grid is sorted. Objects created with new are put into a store's or a record's list, and the
// tests keep only plain pointers to them.
class RecepcjaHotelu : public HotelNaNowejTozsamosci {
protected:
    // The second string is the same company name that KARTA_GOLDEN expects in the card's heading,
    // so the two have to change together.
    RecepcjaHotelu() : HotelNaNowejTozsamosci(QStringLiteral("Hotel Recepcja"), QStringLiteral("Hotel Pod Dębem sp. z o.o.")) {}
    // Puts a reservation into the program's store and returns a pointer that the test must not
    // delete. The departure follows from arrival plus nights: Date() - 2 with 2 nights leaves
    // today. Several rooms go into one numerPokoju, separated by a CR LF. The default of two
    // persons is part of the totals expected in the housekeeping and meals test.
    static TRezerwacja* rezerwacja(const QString& nazwisko, const QString& numerPokoju, TDateTime przyjazd, int noclegi,
                                   int osob = 2)
    {
        auto* r = new TRezerwacja();
        // The number is built from the surname, so "Kos" becomes REZ/Kos. Tests that look for a
        // number in a text or a cell rely on this form, and two reservations with one surname also
        // share the number.
        r->SetNumer(QStringLiteral("REZ/") + nazwisko);
        r->SetNrPokoju(numerPokoju);
        // Cuts off a time of day, so 45000.75 is stored as 45000 and the stay starts on a whole
        // day whatever moment the caller passes.
        r->SetDataPrzyjazdu(std::floor(przyjazd));
        r->SetIleDni(noclegi);
        r->SetIleOsob(osob);
        r->Klient()->SetNazwisko(nazwisko);
        BazaRezerwacji()->AddItem(r);
        return r;
    }
    // the basic price list, with the hotel's day from 12:00 to 10:00
    static void cennik()
    {
        // The qualified name is needed: this function hides the base's cennik(), and a plain call
        // here would call itself without end.
        HotelNaNowejTozsamosci::cennik();
        // Times of day are written as hours times 100 plus minutes: 1200 is 12:00 and 1000 is
        // 10:00. The check-in greeting test depends on the 12:00 start, because its 11:30 arrival
        // has to count as too early.
        BiezacyHotel()->SetDobaOd(1200);
        BiezacyHotel()->SetDobaDo(1000);
    }
    // Sets the period on the main window's filter bar, for the windows that take their period from
    // there. The function has to return void because it uses ASSERT, and a failed ASSERT leaves
    // only this helper, not the test that called it.
    static void okresGlowny(TDateTime od, TDateTime do_)
    {
        ASSERT_TRUE(GlownaBelka);
        GlownaBelka->SetAllowInnaData(true);
        GlownaBelka->UstawOkres(od, do_);
    }
    // The grid's row objects from top to bottom. A grid without data rows, whose last data row
    // lies before the first, gives an empty list. Compare the result as a list where the order
    // matters and as a QSet where it does not.
    static QList<TWoxBaseObject*> wiersze(TwoxGrid* sg)
    {
        QList<TWoxBaseObject*> w;
        for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
            w << sg->GetObject(r);
        return w;
    }
    // The cell's text as the grid holds it, including any link markup, for which there is
    // bezLinku. An object without a row gives a marker text, so the comparison fails with a
    // readable value instead of reading a wrong row.
    static QString komorka(TwoxGrid* sg, TWoxBaseObject* obj, int kolumna)
    {
        const int r = sg->RowOfObject(obj);
        return r < 0 ? QStringLiteral("<brak wiersza>") : sg->GetCellText(kolumna, r, false);
    }
    // A cell's text without the link around it.
    static QString bezLinku(QString t)
    {
        // Removes an opening link with a numeric target, a bare one and the closing one, in either
        // letter case: <A HREF="12">REZ/Nowak</A> becomes REZ/Nowak. Other tags stay, which is why
        // expected texts can still hold a <B>. The parameter is taken by value because remove()
        // changes the string in place.
        return t.remove(QRegularExpression(QStringLiteral("</?A( HREF=\"\\d+\")?>"), QRegularExpression::CaseInsensitiveOption));
    }
    // A left click on the cell: which window it opened (closed at once), none when it opened nothing.
    static QStringList kliknij(TwoxGrid* sg, TWoxBaseObject* obj, int kolumna)
    {
        // The answer has to be waiting before the click, because a modal window holds up the click
        // until it is closed. Nothing here demands that the answer is used, so a cell that opens
        // no window simply yields an empty list.
        OdpowiedzKolejnymOknom odp;
        // The entry names the base class QDialog and so covers whichever editor the cell opens;
        // the returned list holds the window's own class name, for example TeHotel_Rezerwacja.
        odp.Dodaj("QDialog", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        bool zrobione = false;
        // Calls the grid's click handler directly, with no mouse event, so the test needs no pixel
        // position and the cell may be scrolled out of view.
        sg->OnCellClick(sg, gcCell, kolumna, sg->RowOfObject(obj), obj, mbLeft, false, zrobione);
        return odp.otwarte;
    }
};

// ---- check-in and the registration book ----

TEST_F(RecepcjaHotelu, CheckInWitaWedlugDobyHoteluIPokazujeObaPokoje)
{
    cennik();
    // The arguments are the number, the places and the floor. Floor 0 comes back in the summary as
    // "parter" and floor 1 as "I".
    pokoj("101", 2, 0);
    pokoj("102", 2, 1);
    struct Przypadek {
        int godzina, minuta;
        const char* powitanie;
    };
    // 11:30 lies before the hotel's day, which starts at 12:00. 19:59 and 20:00 are the two sides
    // of the change from the day's greeting to the evening's, so a limit moved by a single minute
    // fails.
    for (const Przypadek& p : {Przypadek{11, 30, "Witamy, jest za wcześnie!"}, Przypadek{19, 59, "Dzień dobry :)"},
                               Przypadek{20, 0, "Dobry wieczór :)"}}) {
        // The clock has to be fixed before the reservation is made, because Date() below follows
        // it and the stay must arrive on the same day as the check-in.
        StalyZegar zegar(QDateTime(QDate(2026, 6, 29), QTime(p.godzina, p.minuta)));
        TRezerwacja* r = rezerwacja(QStringLiteral("Kos"), QStringLiteral("101\r\n102"), Date(), 2);
        TeCheckIn okno(r);
        EXPECT_TRUE(okno.lbRez->text().startsWith(QString::fromUtf8(p.powitanie))) << p.godzina << ":" << p.minuta << " "
                                                                                  << okno.lbRez->text().toStdString();
        // a reservation of two rooms shows both in the summary
        const QStringList l = linie(okno.Info());
        // The search is in a list of lines, so the whole line has to match; a longer line that
        // only contains this text would not do.
        EXPECT_TRUE(l.contains(QStringLiteral("Pokój:|101 parter"))) << okno.Info().toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("Pokój:|102 I"))) << okno.Info().toStdString();
        // A time of day is a fraction of a day: 11:30 is 690 minutes, and 690 / 1440 is about
        // 0.479.
        EXPECT_EQ(okno.eGodzinaPrzyjazdu->GetTime(), (p.godzina * 60 + p.minuta) / 1440.0);
    }
}

// One check-in window is used twice, first with the question about the dirty room refused and then
// accepted. A refusal must leave the reservation untouched and the typed values in the window, so
// that the second click needs no retyping. A second reservation then covers check-in without a
// guest entry.
TEST_F(RecepcjaHotelu, CheckInDoBrudnegoPokojuNieZostawiaRezerwacjeJakByla)
{
    cennik();
    TPokoj* p = pokoj("101");
    p->SetBrudny(true);
    TRezerwacja* r = rezerwacja(QStringLiteral("Kos"), QStringLiteral("101"), Date(), 2);
    TeCheckIn okno(r);
    // The wake-up time and the meal note are typed before the refusal, so that the checks after it
    // can tell whether anything was copied into the reservation too early.
    okno.eGodzinaBudzenia->SetTime(7.0 / 24);
    okno.eUwagaDoPosilkow->setText(QStringLiteral("bez glutenu"));
    // The answer is queued before the click, because the question is asked while the click is
    // still being handled.
    ScriptedMessages::instance().answer({false});
    okno.bGotowe->click();
    EXPECT_NE(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Pokój 101 jest oznaczony jako niedostępny (BRUDNY)!"))) << komunikaty().toStdString();
    EXPECT_FALSE(r->Zrealizowana());
    // Zero is the value of a reservation with no wake-up time set, so the 7:00 typed in the window
    // has not reached the record.
    EXPECT_EQ(r->GodzinaBudzenia(), 0);
    EXPECT_TRUE(r->UwagaDoPosilkow().isEmpty());
    EXPECT_EQ(r->Goscie()->Count(), 0);

    // Nothing is typed again here: 7:00 and the note stored below come from what the window kept
    // after the refusal.
    ScriptedMessages::instance().answer({true});
    okno.bGotowe->click();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(r->Zrealizowana());
    // The tolerance of 1e-6 of a day is less than a tenth of a second, enough to absorb the
    // conversion between the edit's time and the fraction.
    EXPECT_NEAR(r->GodzinaBudzenia(), 7.0 / 24, 1e-6);
    EXPECT_EQ(r->UwagaDoPosilkow(), QStringLiteral("bez glutenu"));
    // The guest was not typed anywhere. The entry in the registration book is made from the
    // reservation's client, hence the surname checked below.
    ASSERT_EQ(r->Goscie()->Count(), 1);
    auto* gosc = dynamic_cast<TKontrahent*>(r->Goscie()->GetItem(0));
    ASSERT_NE(gosc, nullptr);
    EXPECT_EQ(dynamic_cast<TDane*>(gosc->GetOdbiorca())->Nazwisko(), QStringLiteral("Kos"));

    // unticked: checked in without a registration-book entry
    pokoj("102");
    TRezerwacja* bez = rezerwacja(QStringLiteral("Lis"), QStringLiteral("102"), Date(), 1);
    TeCheckIn drugie(bez);
    // This box is ticked when the window opens, as the guest made by the first check-in shows, so
    // the other case has to clear it.
    drugie.cbMelduj->setChecked(false);
    drugie.bGotowe->click();
    EXPECT_EQ(drugie.result(), QDialog::Accepted);
    EXPECT_TRUE(bez->Zrealizowana());
    EXPECT_EQ(bez->Goscie()->Count(), 0);
}

// With no reservation passed in, check-in and check-out have to look among today's. The test
// covers an empty day first and then a store in which exactly one stay fits each list, while each
// of the others misses for one reason.
TEST_F(RecepcjaHotelu, BezRezerwacjiCheckInICheckOutWybierajaZDzisiejszych)
{
    cennik();
    pokoj("101");
    // The store holds no reservations yet, so both calls end in a message and there is nothing to
    // choose from.
    RunHandler([] { ZameldujGoscia(nullptr); });
    RunHandler([] { WymeldujGoscia(nullptr); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie ma przyjazdów na dziś!"))) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie ma wyjazdów na dziś!"))) << komunikaty().toStdString();

    // Arrived two days ago for two nights and is checked in, so it leaves today: the only stay
    // that the departures may offer.
    TRezerwacja* wyjezdza = rezerwacja(QStringLiteral("Wyjazd"), QStringLiteral("101"), Date() - 2, 2);
    wyjezdza->SetZrealizowana(true);
    // Also leaves today and is checked in, but it is closed, and that alone keeps it off the list.
    TRezerwacja* zamknieta = rezerwacja(QStringLiteral("Zamknieta"), QStringLiteral("101"), Date() - 1, 1);
    zamknieta->SetZrealizowana(true);
    zamknieta->SetZamknieta(true);
    // Three days ago plus three nights is today as well, but nobody checked in, so there is no
    // guest to check out.
    rezerwacja(QStringLiteral("Niezrealizowana"), QStringLiteral("101"), Date() - 3, 3);
    // Checked in, but yesterday plus two nights ends tomorrow, one day too late for today's
    // departures.
    rezerwacja(QStringLiteral("Jutro"), QStringLiteral("101"), Date() - 1, 2)->SetZrealizowana(true);
    // Arrives today and is neither checked in nor cancelled: the only one that the arrivals may
    // offer.
    TRezerwacja* przyjezdza = rezerwacja(QStringLiteral("Przyjazd"), QStringLiteral("101"), Date(), 2);
    rezerwacja(QStringLiteral("Anulowana"), QStringLiteral("101"), Date(), 2)->SetAnulowana(true);

    QList<QList<TObject*>> oferowane;
    // The hook is shared by the whole program and the replacement below refers to local variables
    // of this test, so the old one has to be put back before the test ends.
    auto dawny = HotelHooks.WybierzObiekt;
    // Stands in for the list the user chooses from: it records what was offered and picks nothing,
    // which the callers pass on as nullptr. It is expected to be called even when the list has a
    // single entry.
    HotelHooks.WybierzObiekt = [&](const TCustomWoxStrings& l, const QString&, const QString&) -> TObject* {
        QList<TObject*> o;
        for (int i = 0; i < l.Count(); ++i)
            o << l.Objects(i);
        oferowane << o;
        return nullptr;
    };
    EXPECT_EQ(WybierzWyjazdDzis(), nullptr);
    EXPECT_EQ(WybierzPrzyjazdDzis(), nullptr);
    HotelHooks.WybierzObiekt = dawny;
    ASSERT_EQ(oferowane.size(), 2);
    // The departures were asked for first, so index 0 holds them. Comparing whole lists proves
    // both that the right stay is offered and that no other one is.
    EXPECT_EQ(oferowane[0], QList<TObject*>{wyjezdza});
    EXPECT_EQ(oferowane[1], QList<TObject*>{przyjezdza});
}

// The book has to show the guests of valid stays in the main window's period and link them to
// their reservations. The second half fills the printed card for the same guest under a fixed
// clock and compares it with the expected text, character for character.
TEST_F(RecepcjaHotelu, KsiazkaMeldunkowaIKartaGoscia)
{
    cennik();
    pokoj("101");
    // The registration book opened below takes its period from the main window, so this has to be
    // set before the book is shown.
    okresGlowny(Date(), Date() + 30);
    // Adds a guest to a reservation's own guest list. Apart from the name all guests get the same
    // data, and these values appear again in KARTA_GOLDEN, so a change here needs the same change
    // there.
    auto gosc = [](TRezerwacja* r, const QString& imie, const QString& nazwisko) {
        auto* k = new TKontrahent(0, r);
        auto* d = dynamic_cast<TDane*>(k->GetOdbiorca());
        d->SetImie(imie);
        d->SetNazwisko(nazwisko);
        d->SetPESEL(QStringLiteral("85010112345"));
        d->SetAdres(QStringLiteral("Lipowa 3"));
        d->SetKod(QStringLiteral("90-001"));
        d->SetMiasto(QStringLiteral("Łódź"));
        d->SetKraj(QStringLiteral("Polska"));
        d->SetDowod(QStringLiteral("ABC123456"));
        d->SetDowodWystawca(QStringLiteral("Prezydent Miasta Łodzi"));
        d->SetDowodDataW(QStringLiteral("02-01-2020"));
        r->Goscie()->AddItem(k);
        return k;
    };
    TRezerwacja* r = rezerwacja(QStringLiteral("Nowak"), QStringLiteral("101"), Date(), 2);
    TKontrahent* anna = gosc(r, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    TRezerwacja* anulowana = rezerwacja(QStringLiteral("Anulowana"), QStringLiteral("101"), Date() + 3, 2);
    anulowana->SetAnulowana(true);
    // This stay lies inside the period, so only its cancellation can keep the guest out of the
    // book.
    gosc(anulowana, QStringLiteral("Ewa"), QStringLiteral("Anulowana"));
    // Three days ago for two nights ended yesterday, before the period starts, so this guest has
    // to be missing because of the dates alone.
    gosc(rezerwacja(QStringLiteral("Wczoraj"), QStringLiteral("101"), Date() - 3, 2), QStringLiteral("Jan"), QStringLiteral("Dawny"));

    TeHotel_Meldunki ksiazka;
    ksiazka.show();
    QCoreApplication::processEvents();
    // One row is expected out of three guests. The pointer compared is the guest, not the
    // reservation: the book has a row for each guest.
    ASSERT_EQ(wiersze(ksiazka.sg), QList<TWoxBaseObject*>{anna}) << komunikaty().toStdString();
    EXPECT_EQ(komorka(ksiazka.sg, anna, 1), QStringLiteral("101"));
    // the reservation's number links to it: a click opens its editor, a plain cell opens nothing
    EXPECT_EQ(bezLinku(komorka(ksiazka.sg, anna, 2)), QStringLiteral("REZ/Nowak"));
    EXPECT_EQ(ksiazka.linki.RezerwacjaKomorki(ksiazka.sg, 2, ksiazka.sg->RowOfObject(anna)), r);
    EXPECT_EQ(kliknij(ksiazka.sg, anna, 2), QStringList{QStringLiteral("TeHotel_Rezerwacja")});
    // The surname cell carries no link, so the same click opens nothing here. This also shows that
    // the window opened above belongs to the link and not to just any click in the row.
    EXPECT_TRUE(kliknij(ksiazka.sg, anna, 4).isEmpty());
    EXPECT_EQ(komorka(ksiazka.sg, anna, 4), QStringLiteral("Nowak"));
    EXPECT_EQ(komorka(ksiazka.sg, anna, 11), QStringLiteral("ABC123456"));
    EXPECT_EQ(komorka(ksiazka.sg, anna, 14), FormatDatePL(QStringLiteral("d-mm-yyyy"), Date()));
    EXPECT_TRUE(ksiazka.lbMeldunki->text().startsWith(QStringLiteral("Książka meldunkowa\n")));

    // the card: the reservation's variables and the guest's under "GOŚĆ", filled into the
    // program's own template
    StalyZegar zegar(QDateTime(QDate(2026, 6, 29), QTime(10, 15)));
    // The clock has been fixed since the reservation was made, so the arrival is moved to the new
    // today. Monday 29 June with two nights gives the departure on Wednesday 1 July that the card
    // prints.
    r->SetDataPrzyjazdu(Date());
    TWoxStrings pola;
    ASSERT_TRUE(PolaKartyMeldunkowej(*anna, pola));
    // Each entry of the list is a whole NAME=value line. The reservation's and the client's
    // variables stand beside the guest's, which have their own prefix, so a guest who is not the
    // client can be printed without mixing up the two.
    for (const char* linia : {"NUMER=REZ/Nowak", "NUMER-POKOJU=101", "KLIENT-NAZWISKO=Nowak", "GOŚĆ-IMIĘ=Anna",
                              "GOŚĆ-NAZWISKO=Nowak", "GOŚĆ-PESEL=85010112345", "GOŚĆ-DOWÓD=ABC123456", "ILE-OSÓB=2"})
        EXPECT_GE(pola.IndexOf(QString::fromUtf8(linia)), 0) << linia;
    const QString karta = TekstWzorcaHotelu(QStringLiteral("hotel_wzorzec_karta_meldunkowa.wox"), pola);
    // Compared as UTF-8 bytes, including the CR LF line ends and the empty lines, so a change to
    // the template's layout has to be repeated in KARTA_GOLDEN.
    EXPECT_EQ(karta.toStdString(), std::string(KARTA_GOLDEN));
}

// ---- check-out and the settlements ----

TEST_F(RecepcjaHotelu, CheckOutPokojBrudnyRozliczenieIJednaFaktura)
{
    cennik();
    TPokoj* p = pokoj("101");
    TRezerwacja* r = rezerwacja(QStringLiteral("Kos"), QStringLiteral("101"), Date() - 2, 2);
    r->SetZrealizowana(true);
    {
        // Each check-out window lives in its own block, so it is gone before the next one reads
        // the same reservation.
        TeCheckOut okno(r);
        // The box is ticked when the window opens: a departure marks the room dirty unless the
        // user says otherwise.
        EXPECT_TRUE(okno.cbPokojBrudny->isChecked());
        okno.bGotowe->click();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
        EXPECT_TRUE(p->Brudny());
        // Gotowe without the settled box accepts the departure but neither settles nor closes the
        // stay.
        EXPECT_FALSE(r->Rozliczona());
        EXPECT_FALSE(r->Zamknieta());
    }
    // Cleaned by hand, so that the next window proves that a cleared box leaves the room clean;
    // without this the flag from the first check-out would still be set.
    p->SetBrudny(false);
    {
        TeCheckOut okno(r);
        okno.cbPokojBrudny->setChecked(false);
        okno.cbRozliczona->setChecked(true);
        okno.bGotowe->click();
        EXPECT_FALSE(p->Brudny());
        EXPECT_TRUE(r->Rozliczona());
    }
    // a reservation without a room changes no room
    TRezerwacja* bezPokoju = rezerwacja(QStringLiteral("Bez"), QString(), Date() - 1, 1);
    {
        // The dirty box has nothing to act on here. Room 101 is clean at this point, so a mark put
        // on the wrong room would be seen below.
        TeCheckOut okno(bezPokoju);
        okno.bGotowe->click();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
        EXPECT_FALSE(p->Brudny());
    }
    // a second invoice is refused with the number of the first
    r->SetFakturaNumer(QStringLiteral("FV/3/2026"));
    // Counted before the click, so the refusal is proved by the store as well as by the message.
    const int faktur = BazaFaktur()->Count();
    TeCheckOut okno(r);
    okno.woxClickableLabel3->click();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Już wystawiono fakturę!"))) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("FV/3/2026")));
    EXPECT_EQ(BazaFaktur()->Count(), faktur);
    // the stay's lines have their menu on the grid too; the entry without an action is disabled
    ASSERT_EQ(okno.sg->PopupMenu, okno.pm);
    for (QAction* a : okno.pm->actions())
        EXPECT_EQ(a->isEnabled(), a->text() != QStringLiteral("Dodaj towary z bazy towarów")) << a->text().toStdString();
}

// Text a store cannot pack much: a year of rooms' notes makes the rooms' file the larger one.
QString recepcjaTekstBezPowtorzen(int dlugosc)
{
    // A small linear congruential generator whose products wrap at 32 bits, so the same length
    // gives the same text on every run and the file sizes in the tests are repeatable. From the
    // seed 777 the first step gives 2732865806; shifted right by 16 that is 41700, and 41700 % 26
    // = 22, the letter w. A length of 0 gives an empty text.
    QString t;
    t.reserve(dlugosc);
    quint32 x = 777;
    while (t.size() < dlugosc) {
        x = x * 1103515245u + 12345u;
        // The upper half of x is used because the low bits of such a generator repeat after a few
        // steps, and a text that repeats would pack well.
        t += QChar(u'a' + int((x >> 16) % 26));
    }
    return t;
}

// The check-out's departure and its room's "dirty" mark are one unit: the reservations' file
// takes the stay and the rooms' file refuses the room (a file-size limit the larger rooms' file
// is at). The user is told once, the window stays open on the stay as stored; after a restart
// the stay is unsettled and the room clean, and checking out again does both once.
TEST_F(RecepcjaHotelu, CheckOutOdrzuconegoPokojuNieZostawiaRozliczenia)
{
    cennik();
    TPokoj* p = pokoj("101");
    // Two million letters in the note of a room that takes no part in the check-out make the
    // rooms' file larger than the reservations' file. Without them one size limit could not let
    // the first file through and stop the second.
    pokoj("102")->SetUwagi(recepcjaTekstBezPowtorzen(2000000));
    TRezerwacja* r = rezerwacja(QStringLiteral("Kos"), QStringLiteral("101"), Date() - 2, 2);
    r->SetZrealizowana(true);
    // The identifiers are taken now because the records are looked up again after the refusal,
    // both in the files and in the program's stores, instead of going on with the old pointers.
    const QString guidRezerwacji = r->sGUID();
    const QString guidPokoju = p->sGUID();
    const QString folder = QFileInfo(BazaPokoi()->Plik()).absolutePath();
    const auto plikiPrzed = BajtyPlikowBaz(folder);
    // The limit is the present size of the rooms' file, so that file cannot grow by a single byte,
    // while the reservations' file still has room below it.
    const qint64 granica = QFileInfo(BazaPokoi()->Plik()).size();
    ASSERT_GT(granica, 1000000);
    // A condition of the whole test: if the reservations' file were already at the limit, the
    // refusal would come at the first file and the case of one file written and the other refused
    // would not be tested.
    ASSERT_LT(QFileInfo(BazaRezerwacji()->Plik()).size(), granica);
    // Both places that collect messages are emptied, so that the count of exactly one message
    // below covers the check-out only.
    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        TeCheckOut okno(r);
        okno.cbRozliczona->setChecked(true);
        ASSERT_TRUE(okno.cbPokojBrudny->isChecked());
        {
            // The limit holds only inside this block. It has to end before the messages are read
            // and before the later check-out, which needs files that can be written.
            LimitRozmiaruPlikow limit(granica);
            ASSERT_TRUE(limit.ustawiony());
            okno.bGotowe->click();
        }
        EXPECT_NE(okno.result(), QDialog::Accepted) << "the window stays on the stay as stored";
    }
    const QString pokazane = komunikaty();
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    // Byte for byte, for every store file in the folder: the reservations' file, which had room
    // for its change, must be back at its earlier content too.
    EXPECT_EQ(BajtyPlikowBaz(folder), plikiPrzed);

    // What a restart reads: the store files read by stores of their own.
    const auto zPliku = [](TBazaX1* baza) {
        // A separate store over the same path, so the values come from the disk and not from the
        // program's memory. The caller owns it, and the records found in it live only as long as
        // it does.
        std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
        b->SetPlik(baza->Plik());
        b->WczytajJesliTrzeba();
        return b;
    };
    // Reads both files anew at each call and checks the two flags together, since the point is
    // that they change together or not at all. The stores stay in local variables until the end
    // because zr and zp point into them.
    const auto stan = [&](bool rozliczona, bool brudny, const char* kiedy) {
        const auto rezerwacje = zPliku(BazaRezerwacji());
        const auto pokoje = zPliku(BazaPokoi());
        auto* zr = dynamic_cast<TRezerwacja*>(rezerwacje->ZnajdzWgGUIDW(guidRezerwacji, nullptr, false));
        auto* zp = dynamic_cast<TPokoj*>(pokoje->ZnajdzWgGUIDW(guidPokoju, nullptr, false));
        ASSERT_TRUE(zr && zp) << kiedy;
        EXPECT_EQ(zr->Rozliczona(), rozliczona) << kiedy;
        EXPECT_EQ(zp->Brudny(), brudny) << kiedy;
    };
    stan(false, false, "after the refusal");
    // the program's own stores hold what the files hold
    r = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->ZnajdzWgGUID(guidRezerwacji));
    // From here on the test works with the records that the stores hold after the refusal; the
    // pointers taken before it are not used again.
    p = dynamic_cast<TPokoj*>(BazaPokoi()->ZnajdzWgGUID(guidPokoju));
    ASSERT_TRUE(r && p);
    EXPECT_FALSE(r->Rozliczona());
    EXPECT_FALSE(p->Brudny());

    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        TeCheckOut okno(r);
        okno.cbRozliczona->setChecked(true);
        okno.bGotowe->click();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie została zapisana"))) << komunikaty().toStdString();
    // The same steps without the limit: both flags are now set in the files. The dirty box was not
    // touched, as it is ticked when the window opens.
    stan(true, true, "after checking out again");
}

// A booking of two rooms is one unit: the reservations' file takes the first room's record and
// refuses the second (a file-size limit between the two). The user is told once, the window
// stays open on what was typed, the file and the program hold no reservation of the group; a
// second Gotowe with the file writable books both rooms under one number.
TEST_F(RecepcjaHotelu, RezerwacjaDwochPokoiOdrzuconaZaDrugimNieZostawiaPierwszej)
{
    cennik();
    pokoj("101");
    pokoj("102");
    QAction* a = hotelMenu(*okno, QStringLiteral("Rezerwacje"), QStringLiteral("Grafik rezerwacji"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QCoreApplication::processEvents();
    auto* grafik = okno->findChild<TeHotel_Grafik*>();
    ASSERT_NE(grafik, nullptr) << komunikaty().toStdString();
    QAction* dodaj = akcjaOkna(grafik, QStringLiteral("Dodaj rezerwację"));
    ASSERT_NE(dodaj, nullptr);
    // a note a store cannot pack much makes each reservation's record large
    const QString uwagi = recepcjaTekstBezPowtorzen(200000);
    // Fills the new-reservation window the same way for the single booking and for the group; only
    // the surname, the arrival and the number of rooms differ. The long note makes the record
    // large enough for a size limit to fall between two records.
    const auto wypelnij = [&uwagi](TeHotel_Rezerwacja_Nowa* n, const char* nazwisko, TDateTime przyjazd, int pokoi) {
        TDane klient;
        klient.SetNazwisko(QString::fromUtf8(nazwisko));
        n->frame_Kontrahent->SetDane(&klient);
        n->eData->SetDate(przyjazd);
        n->eIleOsob->SetIntValue(2);
        n->eIleDni->SetIntValue(2);
        n->eIlePokoi->SetIntValue(pokoi);
        n->mUwagi->setPlainText(uwagi);
    };
    const QString plik = BazaRezerwacji()->Plik();
    // The file's size before any reservation, to be subtracted below from its size with one.
    const qint64 pusty = QFileInfo(plik).size();

    // one room first: the size of one reservation's record in the file
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Rezerwacja_Nowa", [&](QWidget* w) {
            auto* n = qobject_cast<TeHotel_Rezerwacja_Nowa*>(w);
            // Twenty days ahead keeps this booking clear of the group's nights, which start in two
            // days, so both rooms are free for the group.
            wypelnij(n, "Pierwszy", std::floor(Date()) + 20, 1);
            n->bGotoweClick();
        });
        dodaj->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaRezerwacji()->Count(), 1) << komunikaty().toStdString();
    const qint64 rozmiar = QFileInfo(plik).size();
    // The growth of the file caused by one reservation. The group's records carry the same long
    // note, so each of them takes about as much.
    const qint64 rekord = rozmiar - pusty;
    // The record has to be large, so that the few bytes by which two records differ cannot shift
    // the limit computed from it to the wrong side.
    ASSERT_GT(rekord, 50000);

    const QString folder = QFileInfo(plik).absolutePath();
    const auto plikiPrzed = BajtyPlikowBaz(folder);
    pudelka.clear();
    ScriptedMessages::instance().clear();
    // The starting values are the opposite of what is expected, here and in the two variables
    // below, so the test fails if the window never opens and the answer never runs.
    bool otwartePoOdmowie = false, przyjetePoOdmowie = true;
    QString pokazane;
    int rezerwacjiPoOdmowie = -1;
    QMap<QString, QByteArray> plikiPoOdmowie;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Rezerwacja_Nowa", [&](QWidget* w) {
            auto* n = qobject_cast<TeHotel_Rezerwacja_Nowa*>(w);
            wypelnij(n, "Grupa", std::floor(Date()) + 2, 2);
            // Asking for two rooms has to tick two rooms in the list; with one ticked there would
            // be no second record for the limit to refuse.
            ASSERT_EQ(n->lbPokoje->CheckedCount(), 2);
            {
                // room 1's record fits under the limit, room 2's does not
                LimitRozmiaruPlikow limit(rozmiar + rekord * 3 / 2);
                ASSERT_TRUE(limit.ustawiony());
                RunHandler([n] { n->bGotoweClick(); });
            }
            // The state is noted inside the answer, between the two clicks, because after the
            // second one the window is closed and the store holds the group.
            otwartePoOdmowie = n->isVisible();
            przyjetePoOdmowie = n->result() == QDialog::Accepted;
            pokazane = komunikaty();
            rezerwacjiPoOdmowie = BazaRezerwacji()->Count();
            plikiPoOdmowie = BajtyPlikowBaz(folder);
            // If the window closed in spite of the refusal, a second click would book from a
            // closed window and hide the fault, so the answer stops here and the checks below
            // report it.
            if (!otwartePoOdmowie)
                return;
            // The limit is gone and nothing is typed again, so this books exactly what the window
            // kept after the refusal.
            n->bGotoweClick();
        });
        dodaj->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(otwartePoOdmowie);
    EXPECT_FALSE(przyjetePoOdmowie);
    EXPECT_EQ(pokazane.count(QStringLiteral("nie została zapisana")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_EQ(rezerwacjiPoOdmowie, 1) << "the program holds only the first booking";
    EXPECT_TRUE(plikiPoOdmowie == plikiPrzed) << "the store files as before the refusal";

    // after the second Gotowe the file holds both rooms of the group, under one number
    std::unique_ptr<TBazaX1> zPliku(TBazaX1::CreateNumer(0));
    // Reads the file with a store of its own, so the check covers what was saved and not just what
    // the program holds in memory.
    zPliku->SetPlik(plik);
    zPliku->WczytajJesliTrzeba();
    QStringList numery, pokoje;
    for (int i = 0; i < zPliku->Count(); ++i)
        if (auto* r = dynamic_cast<TRezerwacja*>(zPliku->GetItem(i)); r && r->Klient()->Nazwisko() == QStringLiteral("Grupa")) {
            numery << r->Numer();
            pokoje << r->NrPokoju();
        }
    // Sorted because the order of the two records in the file is not part of what is tested. The
    // numbers are only compared with each other and need no sorting.
    pokoje.sort();
    EXPECT_EQ(pokoje, (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    ASSERT_EQ(numery.size(), 2);
    EXPECT_EQ(numery[0], numery[1]);
    // The one earlier booking and the group's two rooms. Had the refused attempt left a record
    // behind, there would be more.
    EXPECT_EQ(BazaRezerwacji()->Count(), 3);
}

// The stay's invoice marked paid in the program's invoice window, with the reservations' file
// refusing the stay's settlement (an immutable file): the payment goes with the invoice, so
// neither is kept and the user is told once; with the file writable the stay is invoiced and
// paid once.
TEST_F(RecepcjaHotelu, ZaplaconaFakturaOdrzuconegoPobytuNieZostawiaWplaty)
{
    cennik();
    pokoj("101");
    TRezerwacja* r = rezerwacja(QStringLiteral("Wrona"), QStringLiteral("101"), Date() - 2, 2);
    r->SetZrealizowana(true);
    // A charge of 400 gives the stay something to put on the invoice.
    auto* n = new TNaleznosc(0, r);
    n->SetTytulem(QStringLiteral("Usługa hotelowa"));
    n->SetKwota(hotelKw(400));
    r->Naleznosci()->AddItem(n);
    const QString guid = r->sGUID();
    // Returns the identifier of this stay's invoice, empty when there is none, and the number of
    // payments tied to an invoice. Deleted records are skipped in both. The payments are counted
    // over the whole store and not just for this stay, so the number means something only in
    // comparison with an earlier one.
    const auto wplatyPobytu = [&guid] {
        QString guidFaktury;
        for (int i = 0; i < BazaFaktur()->Count(); ++i)
            if (auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); f && !f->GetUsuniety() && f->GUID_Rezerwacji() == guid)
                guidFaktury = f->sGUID();
        int wplat = 0;
        for (int i = 0; i < BazaRozliczen()->Count(); ++i)
            if (auto* w = dynamic_cast<TWplata*>(BazaRozliczen()->GetItem(i)); w && !w->GetUsuniety() && !w->GUID_Faktury().isEmpty())
                ++wplat;
        return std::pair{guidFaktury, wplat};
    };
    const int wplatPrzed = wplatyPobytu().second;
    const QString folder = QFileInfo(BazaRezerwacji()->Plik()).absolutePath();
    tak = {QStringLiteral("Czy oznaczyć rezerwację"), QStringLiteral("Czy zamknąć rezerwację"),
           QStringLiteral("Czy wystawić fakturę i rozliczyć")};
    // the file refuses from the invoice window on: what the check-out stores before it lands
    std::unique_ptr<NiezmiennyPlik> niezmienny;
    // Decides whether the next run locks the reservations' file. The lock is kept outside the
    // lambda, so it outlasts the invoice window and ends only with the reset() below.
    bool zablokuj = true;
    QMap<QString, QByteArray> plikiPrzed;
    // Checks out and invoices the stay in one go, used for the refused run and again for the good
    // one, so the two differ only in the lock.
    const auto fakturuj = [&](TRezerwacja* rez) {
        TeCheckOut okno(rez);
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFakturaKlasyczna", [&](QWidget* w) {
            // Taken when the invoice window opens, on purpose later than the start of the
            // check-out: whatever was stored up to here counts as the earlier state, and the
            // comparison covers the invoice's own unit of work.
            plikiPrzed = BajtyPlikowBaz(folder);
            if (zablokuj)
                niezmienny = std::make_unique<NiezmiennyPlik>(BazaRezerwacji()->Plik());
            auto* e = qobject_cast<TeFakturaKlasyczna*>(w);
            // Marking the invoice as paid adds the payment that must disappear together with the
            // refused invoice.
            e->pPlatnosc->cbZaplacono()->SetChecked(true);
            e->bGotoweClick();
        });
        ScriptedMessages::instance().answer({true, true, true, true});
        okno.woxClickableLabel3->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    };
    pudelka.clear();
    ScriptedMessages::instance().clear();
    fakturuj(r);
    ASSERT_TRUE(niezmienny);
    // Making a file immutable depends on the system and on the user's rights. Where it did not
    // work the save was not refused, so the checks below would say nothing and the test is
    // skipped.
    if (!niezmienny->ustawiony())
        GTEST_SKIP() << "no immutable files here: " << niezmienny->blad();
    // Lifts the lock. Together with the flag below it has to come before the second run, which
    // would otherwise be refused as well.
    niezmienny.reset();
    zablokuj = false;
    const QString pokazane = komunikaty();
    EXPECT_EQ(pokazane.count(QStringLiteral("nie została zapisana")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_TRUE(wplatyPobytu().first.isEmpty()) << "no invoice of the stay";
    EXPECT_EQ(wplatyPobytu().second, wplatPrzed) << "no payment of the refused invoice";
    EXPECT_TRUE(BajtyPlikowBaz(folder) == plikiPrzed) << "the store files as before";
    // Looked up again by its identifier, so that the second run works with the record that the
    // store holds after the refusal.
    r = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->ZnajdzWgGUID(guid));
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->Rozliczona());

    pudelka.clear();
    ScriptedMessages::instance().clear();
    fakturuj(r);
    EXPECT_TRUE(r->Rozliczona()) << komunikaty().toStdString();
    EXPECT_FALSE(wplatyPobytu().first.isEmpty());
    // Exactly one more than at the start: a payment left over from the refused attempt would make
    // it two.
    EXPECT_EQ(wplatyPobytu().second, wplatPrzed + 1);
}

// The settlements window with its filter on and off. The filter goes by the balance as well as by
// the settled flag, so a stay marked as settled with money still owed has to remain visible.
TEST_F(RecepcjaHotelu, RozliczeniaOkresuTylkoNieRozliczone)
{
    cennik();
    pokoj("101");
    okresGlowny(Date(), Date() + 30);
    // Adds a charge to the reservation's own list; the lambda below does the same for a payment.
    // The balance in the grid is payments less charges.
    auto naleznosc = [](TRezerwacja* r, int zl) {
        auto* n = new TNaleznosc(0, r);
        n->SetTytulem(QStringLiteral("Usługa hotelowa"));
        n->SetKwota(hotelKw(zl));
        r->Naleznosci()->AddItem(n);
    };
    auto wplata = [](TRezerwacja* r, int zl) {
        auto* w = new TWplata(0, r);
        w->SetKwota(hotelKw(zl));
        r->Wplaty()->AddItem(w);
    };
    // Settled, and 400 - 400 leaves nothing: the one stay that the filter hides.
    TRezerwacja* rozliczona = rezerwacja(QStringLiteral("Rozliczona"), QStringLiteral("101"), Date(), 2);
    naleznosc(rozliczona, 400);
    wplata(rozliczona, 400);
    rozliczona->SetRozliczona(true);
    // Marked as settled, but only 100 of the 400 is paid, so it still has to be listed.
    TRezerwacja* zSaldem = rezerwacja(QStringLiteral("ZSaldem"), QStringLiteral("101"), Date() + 2, 2);
    naleznosc(zSaldem, 400);
    wplata(zSaldem, 100);
    zSaldem->SetRozliczona(true);
    TRezerwacja* otwarta = rezerwacja(QStringLiteral("Otwarta"), QStringLiteral("101"), Date() + 4, 2);
    // A cancelled stay is listed too, since it can have payments of its own; cancellation does not
    // hide it in this window.
    TRezerwacja* anulowana = rezerwacja(QStringLiteral("Anulowana"), QStringLiteral("101"), Date() + 6, 2);
    anulowana->SetAnulowana(true);
    // Five days ago for two nights ended before the period starts, so it stays out with the filter
    // on and with it off.
    rezerwacja(QStringLiteral("Przeszla"), QStringLiteral("101"), Date() - 5, 2);

    TeHotel_Rozliczenia okno;
    okno.show();
    QCoreApplication::processEvents();
    QList<TWoxBaseObject*> w = wiersze(okno.sg);
    EXPECT_EQ(QSet<TWoxBaseObject*>(w.begin(), w.end()), (QSet<TWoxBaseObject*>{zSaldem, otwarta, anulowana}));
    // Column 11 is the balance: 100 paid less 400 charged gives -300, negative while the guest
    // owes.
    EXPECT_EQ(okno.sg->GetRowFor(zSaldem, okno.sg->RowOfObject(zSaldem))->GetCurrency(11), hotelKw(-300));
    // The filter is on when the window opens, so this click turns it off, and the only row added
    // is the fully settled stay.
    okno.cbTylkoNieRozliczone->click();
    w = wiersze(okno.sg);
    EXPECT_EQ(QSet<TWoxBaseObject*>(w.begin(), w.end()), (QSet<TWoxBaseObject*>{rozliczona, zSaldem, otwarta, anulowana}));
}

// ---- the reservation chart ----

TEST_F(RecepcjaHotelu, GrafikOverbookingWPodsumowaniuINaCzerwonoWRezerwacjach)
{
    cennik();
    pokoj("101");
    // Holds the nights of today, tomorrow and the day after. The next one starts a day later with
    // three nights, so both hold room 101 on two nights, tomorrow and the day after.
    TRezerwacja* pierwsza = rezerwacja(QStringLiteral("Pierwsza"), QStringLiteral("101"), Date(), 3);
    TRezerwacja* druga = rezerwacja(QStringLiteral("Druga"), QStringLiteral("101"), Date() + 1, 3);
    // Same room, but ten days away and overlapping nothing. It proves that the red colour belongs
    // to the overlap and not to the room.
    TRezerwacja* inna = rezerwacja(QStringLiteral("Inna"), QStringLiteral("101"), Date() + 10, 1);

    TeHotel_Grafik grafik;
    grafik.resize(600, 500);
    grafik.show();
    QCoreApplication::processEvents();
    grafik.belka->UstawOkres(Date(), Date() + 6);
    QCoreApplication::processEvents();
    auto* p = dynamic_cast<TPokoj*>(grafik.sg->GetObject(grafik.sg->FirstDataRow()));
    ASSERT_NE(p, nullptr);
    // the later one is shown on the nights both hold
    grafik.sg->SetRow(grafik.sg->FirstDataRow());
    // The reservation is found from the selected row and column, so the test moves the selection
    // before each question.
    grafik.sg->SetCol(grafik.KolumnaDnia(Date() + 1));
    EXPECT_EQ(grafik.RezerwacjaKomorki(), druga);
    grafik.sg->SetCol(grafik.KolumnaDnia(Date()));
    EXPECT_EQ(grafik.RezerwacjaKomorki(), pierwsza);
    const QStringList l = linie(grafik.Info());
    EXPECT_TRUE(l.contains(QStringLiteral("Wykryte overbookingi:|2"))) << grafik.Info().toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("REZ/Pierwsza, REZ/Druga"))) << grafik.Info().toStdString();

    // An overbooked reservation is red in all thirteen columns, so the warning stays visible
    // however the grid is scrolled.
    for (int kolumna = 1; kolumna <= 13; ++kolumna) {
        QFont f;
        EXPECT_EQ(TeHotel_Rezerwacje::KolorKomorki(*pierwsza, kolumna, f), QColor(Qt::red)) << kolumna;
        EXPECT_EQ(TeHotel_Rezerwacje::KolorKomorki(*druga, kolumna, f), QColor(Qt::red)) << kolumna;
        EXPECT_NE(TeHotel_Rezerwacje::KolorKomorki(*inna, kolumna, f), QColor(Qt::red)) << kolumna;
    }
    // an empty cell is no reservation: the actions refuse it
    grafik.sg->SetCol(grafik.KolumnaDnia(Date() + 5));
    // The later stay ends after its night on day 3, so day 5 is inside the shown period but free.
    EXPECT_EQ(grafik.RezerwacjaKomorki(), nullptr);
    bool otwarto = false;
    // The flag stays false both when the call returns null and when it is left before the
    // assignment.
    RunHandler([&] { otwarto = grafik.BiezacaRezerwacja() != nullptr; });
    EXPECT_FALSE(otwarto);
}

// The figures of one day and of a week, worked out for four rooms whose reservations each stand
// for one case: leaving today, already in, still to come and cancelled. The fixed date lies at the
// end of June, so the week also crosses into another month and shows both forms of the column
// headers.
TEST_F(RecepcjaHotelu, GrafikPodsumowanieDniaObłożenieIDatyKolumn)
{
    StalyZegar zegar(QDateTime(QDate(2026, 6, 29), QTime(7, 0)));
    cennik();
    for (const char* n : {"101", "102", "103", "104"})
        pokoj(n);
    // Read after the clock was fixed, so it is 29 June and the headers checked below have fixed
    // texts.
    const double d = Date();
    // in house since yesterday, leaving today: a departure, not in house
    TRezerwacja* wyjezdza = rezerwacja(QStringLiteral("Wyjezdza"), QStringLiteral("101"), d - 2, 2);
    wyjezdza->SetZrealizowana(true);
    // arrived today and checked in: in house, no longer an arrival
    TRezerwacja* przybyla = rezerwacja(QStringLiteral("Przybyla"), QStringLiteral("102"), d, 4);
    przybyla->SetZrealizowana(true);
    // still to come today
    rezerwacja(QStringLiteral("Czeka"), QStringLiteral("103"), d, 3);
    // Cancelled, so room 104 counts as free although it has a reservation for today.
    rezerwacja(QStringLiteral("Anulowana"), QStringLiteral("104"), d, 3)->SetAnulowana(true);

    TeHotel_Grafik grafik;
    grafik.resize(600, 500);
    grafik.show();
    QCoreApplication::processEvents();
    grafik.belka->UstawOkres(d, d + 6);
    QCoreApplication::processEvents();
    // The averages below are figured over this period, so the test stops if the bar did not take
    // it over.
    ASSERT_EQ(grafik.OkresOd(), d);
    ASSERT_EQ(grafik.OkresDo(), d + 6);
    const QStringList l = linie(grafik.Info());
    EXPECT_TRUE(l.contains(QStringLiteral("Przyjazdy:|1"))) << grafik.Info().toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Przybyla 102"))) << grafik.Info().toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Wyjazdy:|1")));
    EXPECT_TRUE(l.contains(QStringLiteral("Wyjazdy:|1")));
    EXPECT_TRUE(l.contains(QStringLiteral("Wyjezdza 101")));
    // Room 102 with its guest in and room 103 with a guest still expected. Room 101 is not
    // counted, since its stay ends today, so it is free for the coming night.
    EXPECT_TRUE(l.contains(QStringLiteral("Zajętych pokoi:|2")));
    EXPECT_TRUE(l.contains(QStringLiteral("Wolne pokoje:|2")));
    // two of four rooms today; 4 + 3 of 28 room-nights in the week
    EXPECT_TRUE(l.contains(QStringLiteral("Obłożenie dnia:|50%"))) << grafik.Info().toStdString();
    // The departing stay adds nothing to the week, because its two nights lie before the period,
    // and neither does the cancelled one. That leaves 7 of 4 rooms times 7 days.
    EXPECT_TRUE(l.contains(QStringLiteral("Średnie obłożenie:|25%"))) << grafik.Info().toStdString();
    // the day columns carry their dates, shorter within the current month
    EXPECT_TRUE(grafik.sg->GetColumnHeader(grafik.KolumnaDnia(d)).startsWith(QStringLiteral("29 ")))
        << grafik.sg->GetColumnHeader(grafik.KolumnaDnia(d)).toStdString();
    // Two days later it is 1 July, outside the current month, so the header gives day, month and
    // year instead of the short form.
    EXPECT_EQ(grafik.sg->GetColumnHeader(grafik.KolumnaDnia(d + 2)), QStringLiteral("1/7/26"));
    // with "nazwy" the day cells are empty
    const int wiersz = grafik.sg->RowOfObject(PokojWgNumeru(QStringLiteral("102"), true));
    EXPECT_FALSE(grafik.sg->GetCellText(grafik.KolumnaDnia(d), wiersz, true).isEmpty());
    grafik.cbNazwisko->click();
    EXPECT_TRUE(grafik.sg->GetCellText(grafik.KolumnaDnia(d), wiersz, true).isEmpty());
}

// Printing covers at most 31 days. The limit is tested from both sides, and in both cases the
// chart must return to its graphic view.
TEST_F(RecepcjaHotelu, GrafikDrukujeDo31DniIPrzywracaGrafike)
{
    cennik();
    pokoj("101");
    TeHotel_Grafik grafik;
    grafik.resize(600, 500);
    grafik.show();
    QCoreApplication::processEvents();
    struct Przypadek {
        int dni;
        bool drukuje;
    };
    for (const Przypadek& p : {Przypadek{31, true}, Przypadek{32, false}}) {
        // Both ends of the period belong to it, hence the - 1: today to today + 30 is 31 days.
        grafik.belka->UstawOkres(Date(), Date() + p.dni - 1);
        pudelka.clear();
        ScriptedMessages::instance().clear();
        OdpowiedzKolejnymOknom odp;
        // Queued in both cases. At 32 days no print window may open, so there the answer has to
        // remain unused, which the comparison below turns into the expected result.
        odp.Dodaj("TeTabela_Wydruk", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        RunHandler([&] { grafik.DrukujGrafikClick(); });
        EXPECT_EQ(odp.Pozostalo() == 0, p.drukuje) << p.dni << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(komunikaty().contains(QStringLiteral("Nie można drukować grafiku na więcej niż miesiąc")), !p.drukuje)
            << p.dni << komunikaty().toStdString();
        // Checked after the refusal as well as after printing, so a path that switches the
        // graphics off and leaves early is noticed.
        EXPECT_TRUE(grafik.cbGrafika->isChecked());
    }
}

// The clock label calls for a wake-up during the hour before it is due. The room's guest arrived
// yesterday for two nights and is in the house all that morning, so only the time and the done
// flag decide.
TEST_F(RecepcjaHotelu, GrafikZegarBudzeniaWGodzinePrzed)
{
    StalyZegar zegar(QDateTime(QDate(2026, 6, 29), QTime(6, 20)));
    cennik();
    pokoj("101");
    TRezerwacja* r = rezerwacja(QStringLiteral("Kos"), QStringLiteral("101"), Date() - 1, 2);
    r->SetZrealizowana(true);
    // 7.5 hours as a fraction of a day, which is 0.3125 and is shown as 07:30.
    r->SetGodzinaBudzenia(7.5 / 24);
    TeHotel_Grafik grafik;
    grafik.resize(600, 500);
    grafik.show();
    QCoreApplication::processEvents();
    struct Przypadek {
        int godzina, minuta;
        bool budzi;
    };
    // With the wake-up at 7:30, 6:20 is 70 minutes before and too early, 6:31 is 59 minutes
    // before, 7:29 is the last minute, and at 7:31 the time has passed.
    for (const Przypadek& p : {Przypadek{6, 20, false}, Przypadek{6, 31, true}, Przypadek{7, 0, true}, Przypadek{7, 29, true},
                               Przypadek{7, 31, false}}) {
        zegar.Ustaw(QDateTime(QDate(2026, 6, 29), QTime(p.godzina, p.minuta)));
        // The order counts: the clock is moved first, then the chart is filled again for that
        // moment, and only then does Zegar() write the label.
        grafik.Wypelnij();
        grafik.Zegar();
        const QString t = grafik.lbCzas->text();
        // Hours and minutes are padded to two digits, so 6:20 has to begin with <b>06</b>:20.
        EXPECT_TRUE(t.startsWith(QStringLiteral("<b>%1</b>:%2").arg(p.godzina, 2, 10, QLatin1Char('0')).arg(p.minuta, 2, 10, QLatin1Char('0'))))
            << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Zbudzić")) && t.contains(QStringLiteral("101 07:30")), p.budzi)
            << p.godzina << ":" << p.minuta << " " << t.toStdString();
    }
    // a wake-up done is not called again
    r->SetBudzenieWykonano(true);
    // 7:00 called the guest in the loop above, so the flag is the only thing that has changed.
    zegar.Ustaw(QDateTime(QDate(2026, 6, 29), QTime(7, 0)));
    grafik.Wypelnij();
    grafik.Zegar();
    EXPECT_FALSE(grafik.lbCzas->text().contains(QStringLiteral("Zbudzić")));
}

// ---- housekeeping and meals ----

TEST_F(RecepcjaHotelu, HousekeepingIPosilkiDniaZSumami)
{
    cennik();
    THotel* h = BiezacyHotel();
    // Cleaning, towels and bedding get different intervals of 1, 2 and 3 days, so that one day can
    // tell them apart. The stay in 102 is one day old on the tested day: cleaning is due, towels
    // and bedding are not, and their cells stay empty.
    h->SetSprzatanieCo(1);
    h->SetRecznikiCo(2);
    h->SetPoscielCo(3);
    // The tested day is ten days ahead, so the lists have to follow the day chosen in the bar and
    // not today.
    const double d = Date() + 10;
    pokoj("101", 2, 1);
    pokoj("102");
    pokoj("103")->SetBrudny(true);
    // Under renovation, and booked over the tested day further below: the booking must not bring
    // the room into the list.
    pokoj("104")->SetRemont(true);
    pokoj("105");
    // 101: a guest leaves on D and the next arrives; 102: one stay over D - 1 and D
    TRezerwacja* kos = rezerwacja(QStringLiteral("Kos"), QStringLiteral("101"), d - 2, 2);
    TRezerwacja* lis = rezerwacja(QStringLiteral("Lis"), QStringLiteral("101"), d, 1, 1);
    // One adult and one child, which the lists write as 1+1 with a letter for the child and the
    // totals count as two persons.
    lis->SetIleDzieci(1);
    lis->SetSerwis(serwisBB);
    TRezerwacja* wrona = rezerwacja(QStringLiteral("Wrona"), QStringLiteral("102"), d - 1, 3);
    wrona->SetSerwis(serwisHB);
    rezerwacja(QStringLiteral("Remont"), QStringLiteral("104"), d - 1, 3);
    TRezerwacja* sowa = rezerwacja(QStringLiteral("Sowa"), QStringLiteral("105"), d, 2);
    sowa->SetSerwis(serwisNocleg);

    TeHotel_Pokojowe hk;
    hk.show();
    QCoreApplication::processEvents();
    hk.belka->UstawOkres(d, d);
    QCoreApplication::processEvents();
    ASSERT_EQ(hk.Dzien(), d);
    QStringList numery;
    for (TWoxBaseObject* o : wiersze(hk.sg))
        numery << dynamic_cast<TPokoj*>(o)->Numer();
    // 103 is here only because it is dirty, and 105 because of its arrival; 104 is missing in
    // spite of its booking.
    EXPECT_EQ(numery, (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("105")}));
    // Columns 1 to 8 of a room's row as plain texts, for the housekeeping and the meals grid
    // alike. Links and images are removed, but <B> is kept, because the emphasis on a departure is
    // part of what is checked.
    auto wiersz = [&](TwoxGrid* sg, const char* numer) {
        QStringList w;
        TPokoj* p = PokojWgNumeru(QString::fromLatin1(numer), true);
        for (int k = 1; k <= 8; ++k)
            w << bezLinku(komorka(sg, p, k)).remove(QRegularExpression(QStringLiteral("<IMG[^>]*>"))).trimmed();
        return w;
    };
    const QString dwoje = QStringLiteral("2");
    // Column 4 names the guest who leaves and column 8 the one who arrives the same day, so a room
    // that changes guests shows both in one row.
    EXPECT_EQ(wiersz(hk.sg, "101"), (QStringList{QStringLiteral("101"), QStringLiteral("I"), QStringLiteral("2"),
                                                 QStringLiteral("2 Kos"), QStringLiteral("<B>WYJAZD"), dwoje, dwoje,
                                                 QStringLiteral("1+1d Lis")}));
    EXPECT_EQ(wiersz(hk.sg, "102"), (QStringList{QStringLiteral("102"), QStringLiteral("parter"), QStringLiteral("2"),
                                                 QStringLiteral("2 Wrona"), QStringLiteral("bieżące"), QString(), QString(), QString()}));
    // Dirty but without a guest: the room's own data and nothing in the other columns.
    EXPECT_EQ(wiersz(hk.sg, "103"), (QStringList{QStringLiteral("103"), QStringLiteral("parter"), QStringLiteral("2"), QString(),
                                                 QString(), QString(), QString(), QString()}));
    // the guests link to their reservations
    TPokoj* p101 = PokojWgNumeru(QStringLiteral("101"), true);
    EXPECT_EQ(hk.linki.RezerwacjaKomorki(hk.sg, 4, hk.sg->RowOfObject(p101)), kos);
    EXPECT_EQ(hk.linki.RezerwacjaKomorki(hk.sg, 8, hk.sg->RowOfObject(p101)), lis);
    EXPECT_EQ(kliknij(hk.sg, p101, 8), QStringList{QStringLiteral("TeHotel_Rezerwacja")});
    // totals: persons of the guests, towel and bedding sets, persons arriving
    EXPECT_EQ(hk.sg->FooterText(4), QStringLiteral("4"));
    // Only the changeover in 101 needs towels and bedding on this day, so both sums come from that
    // one row.
    EXPECT_EQ(hk.sg->FooterText(6), QStringLiteral("2"));
    EXPECT_EQ(hk.sg->FooterText(7), QStringLiteral("2"));
    // One adult and one child for 101 plus two persons for 105.
    EXPECT_EQ(hk.sg->FooterText(8), QStringLiteral("4"));

    TeHotel_Posilki posilki;
    posilki.show();
    QCoreApplication::processEvents();
    posilki.belka->UstawOkres(d, d);
    QCoreApplication::processEvents();
    numery.clear();
    for (TWoxBaseObject* o : wiersze(posilki.sg))
        numery << dynamic_cast<TPokoj*>(o)->Numer();
    // Rooms with a guest for the coming night. The stay that leaves 101 on this day no longer
    // appears, and the dirty but empty 103 is missing.
    EXPECT_EQ(numery, (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("105")}));
    const QString wyjazdWrony = FormatDatePL(QStringLiteral("d-mm-yyyy"), d + 2);
    // The two departures fall on the same date: day - 1 plus three nights, and day plus two
    // nights.
    const QString wyjazdSowy = FormatDatePL(QStringLiteral("d-mm-yyyy"), d + 2);
    // Bed and breakfast fills only column 6. The stay lasts one night and ends on the following
    // day, the day of the breakfast, so column 7 has the emphasised TAK in place of a date.
    EXPECT_EQ(wiersz(posilki.sg, "101"), (QStringList{QStringLiteral("101"), QStringLiteral("1+1D"), QStringLiteral("Lis"), QString(),
                                                      QString(), QStringLiteral("1+1D"), QStringLiteral("<B>TAK"), QString()}));
    // Half board fills columns 5 and 6, one meal more than the bed and breakfast row above.
    EXPECT_EQ(wiersz(posilki.sg, "102"), (QStringList{QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("Wrona"), QString(),
                                                      QStringLiteral("2"), QStringLiteral("2"), wyjazdWrony, QString()}));
    // room only: persons and guest, no meal
    EXPECT_EQ(wiersz(posilki.sg, "105"), (QStringList{QStringLiteral("105"), QStringLiteral("2"), QStringLiteral("Sowa"), QString(),
                                                      QString(), QString(), wyjazdSowy, QString()}));
    EXPECT_EQ(posilki.linki.RezerwacjaKomorki(posilki.sg, 3, posilki.sg->RowOfObject(PokojWgNumeru(QStringLiteral("102"), true))), wrona);
    // Two persons in each of the three rooms, the child included. The sum counts the people in the
    // house, so the room without meals is in it as well.
    EXPECT_EQ(posilki.sg->FooterText(2), QStringLiteral("6"));
    // A meal that nobody takes has an empty total, not a zero.
    EXPECT_EQ(posilki.sg->FooterText(4), QString());
    EXPECT_EQ(posilki.sg->FooterText(5), QStringLiteral("2"));
    // The breakfasts of 101 and 102, two each; 105 has booked the room only.
    EXPECT_EQ(posilki.sg->FooterText(6), QStringLiteral("4"));
    // The breakfast on the list belongs to the morning after the chosen day, so the printed title
    // names day + 1.
    EXPECT_TRUE(posilki.TytulWydruku().endsWith(QStringLiteral("(śniadanie: ") + LongDateText(d + 1) + QStringLiteral(")")))
        << posilki.TytulWydruku().toStdString();
}

// ---- rooms ----

TEST_F(RecepcjaHotelu, PokojeStaryUkladPorzadkowanyRazICenaZCennika)
{
    cennik();
    THotel* h = BiezacyHotel();
    // The old layout kept rooms in the hotel's own list and reservations in the list of their
    // room. This room is inside the hotel and has a reservation inside itself, so both have to be
    // moved.
    auto* wewnetrzny = new TPokoj();
    wewnetrzny->SetNumer(QStringLiteral("1"));
    wewnetrzny->SetIleLozek(2);
    h->ListaPokoi()->AddItem(wewnetrzny);
    // No room number is set on this reservation or the next: until now the place in the room's
    // list was the link, and tidying has to turn it into a number.
    auto* r1 = new TRezerwacja();
    r1->SetIleDni(2);
    r1->SetDataPrzyjazdu(Date());
    wewnetrzny->ListaRezerwacji()->AddItem(r1);
    // Already in the rooms' store, with only its reservation in the old place. That is why one
    // room but two reservations are reported as moved.
    TPokoj* duzy = pokoj("2", 5);
    auto* r2 = new TRezerwacja();
    r2->SetIleDni(1);
    r2->SetDataPrzyjazdu(Date() + 3);
    duzy->ListaRezerwacji()->AddItem(r2);

    {
        TeHotel_Pokoje okno;
        okno.show();
        QCoreApplication::processEvents();
        // Showing the window is enough to start the tidying; the test calls nothing for it.
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zakończyłem porządki."))) << komunikaty().toStdString();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Przeniesionych rezerwacji: 2"))) << komunikaty().toStdString();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Przeniesionych pokoi: 1"))) << komunikaty().toStdString();
        EXPECT_EQ(h->ListaPokoi()->Count(), 0);
        // The very same object now belongs to the store and has left the hotel's list. A copy
        // would make pointers to the room stale, so the pointer is checked and not just the
        // number.
        EXPECT_EQ(wewnetrzny->ParentList(), BazaPokoi());
        EXPECT_EQ(r1->ParentList(), BazaRezerwacji());
        EXPECT_EQ(r1->NrPokoju(), QStringLiteral("1"));
        EXPECT_EQ(r2->NrPokoju(), QStringLiteral("2"));
        ASSERT_EQ(okno.sg->DataRowCount(), 2);
        // no own price: the price list for the capacity, none above four places
        const int w1 = okno.sg->RowOfObject(wewnetrzny), w2 = okno.sg->RowOfObject(duzy);
        EXPECT_EQ(okno.sg->GetRowFor(wewnetrzny, w1)->GetCurrency(8), hotelKw(200));
        EXPECT_EQ(okno.sg->GetRowFor(duzy, w2)->GetCurrency(8), Currency());
    }
    // Emptied, because the first window's report would otherwise still be found. With nothing left
    // in the old layout the second window has to stay silent.
    pudelka.clear();
    ScriptedMessages::instance().clear();
    TeHotel_Pokoje drugie;
    drugie.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Zakończyłem porządki."))) << komunikaty().toStdString();
}

// The room window for a saved room, whose number is locked, and for a new one, whose number must
// be given and must be unique. The last part checks the hotel's property grid and the heading
// above the rooms list.
TEST_F(RecepcjaHotelu, OknoPokojuNumerZapisanegoINoweGoNiePowtarza)
{
    cennik();
    TPokoj* p = pokoj("101", 1);
    p->SetLozkoMalzenskie(true);
    p->SetMozliwaDostawka(true);
    {
        TeHotel_Pokoj okno(*p);
        // Reservations refer to their room by the text of its number, so changing the number of a
        // saved room would cut them off from it.
        EXPECT_FALSE(okno.eNumer->isEnabled());
        EXPECT_EQ(okno.lbGUID->text(), QStringLiteral("GUID: ") + p->sGUID());
        // One bed that counts for two because it is a double, and an extra bed: three persons.
        EXPECT_EQ(okno.eOsobMax->IntValue(), 3);
        okno.nOK->click();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
        // Saving without touching anything has to keep what the window was opened with.
        EXPECT_TRUE(p->LozkoMalzenskie());
        EXPECT_EQ(p->Numer(), QStringLiteral("101"));
    }
    // Not in any store yet, which makes the window treat it as new. It is declared before the
    // window, which works on this very object, and so outlives it.
    TPokoj nowy;
    TeHotel_Pokoj okno(nowy);
    EXPECT_TRUE(okno.eNumer->isEnabled());
    EXPECT_EQ(okno.lbGUID->text(), QStringLiteral("nowy pokój"));
    struct Przypadek {
        const char* numer;
        const char* blad;
    };
    // Both cases use the same window, as a user would after a refusal. Two blanks count as no
    // number at all.
    for (const Przypadek& c : {Przypadek{"101", "Już istnieje inny pokój o numerze 101!"}, Przypadek{"  ", "Trzeba podać numer pokoju!"}}) {
        okno.eNumer->setText(QString::fromLatin1(c.numer));
        okno.nOK->click();
        EXPECT_NE(okno.result(), QDialog::Accepted) << c.numer;
        EXPECT_TRUE(komunikaty().contains(QString::fromUtf8(c.blad))) << komunikaty().toStdString();
    }
    // The refused numbers stayed in the window and did not reach the record.
    EXPECT_TRUE(nowy.Numer().isEmpty());
    okno.eNumer->setText(QStringLiteral("102"));
    okno.nOK->click();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(nowy.Numer(), QStringLiteral("102"));

    // the hotel's data: the heading of the rooms list and the property grid over the record
    THotel* h = BiezacyHotel();
    TeHotel_Dane dane;
    dane.Wczytaj(h);
    EXPECT_GT(dane.g->Count(), 20);
    h->SetNazwaHotelu(QStringLiteral("Pod Dębem"));
    h->SetKategoryzacja(QStringLiteral("***"));
    h->Dane()->SetMiasto(QStringLiteral("Łódź"));
    TeHotel_Pokoje lista;
    // Called directly and without showing the window, so only the heading is built. It joins the
    // name, the category and, after a dot, the town.
    lista.EtykietaHotelu();
    EXPECT_EQ(lista.lbHotel->text(), QStringLiteral("Pod Dębem *** · Łódź"));
}

// ---- the desk's day from the main menu ----

TEST_F(RecepcjaHotelu, DzienRecepcjiZMenuGlownego)
{
    // A whole stay through the real menu and window actions: booking, check-in, check-out with the
    // invoice, and the settlements. Every step works on what the one before it left in the stores,
    // so they cannot be reordered.
    cennik();
    pokoj("101");
    pokoj("102");
    QAction* a = hotelMenu(*okno, QStringLiteral("Rezerwacje"), QStringLiteral("Grafik rezerwacji"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QCoreApplication::processEvents();
    auto* grafik = okno->findChild<TeHotel_Grafik*>();
    ASSERT_NE(grafik, nullptr) << komunikaty().toStdString();
    // The menu entry has to open the working window and not end in the message that the function
    // is not available yet.
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();

    // "Dodaj rezerwację": two rooms for two nights
    {
        OdpowiedzKolejnymOknom odp;
        // No arrival date is set here, so the window's own date stands. The steps below therefore
        // read the date from the reservation to find its column.
        odp.Dodaj("TeHotel_Rezerwacja_Nowa", [](QWidget* w) {
            auto* n = qobject_cast<TeHotel_Rezerwacja_Nowa*>(w);
            TDane klient;
            klient.SetImie(QStringLiteral("Jan"));
            klient.SetNazwisko(QStringLiteral("Wiśniewski"));
            n->frame_Kontrahent->SetDane(&klient);
            n->eIleOsob->SetIntValue(2);
            n->eIleDni->SetIntValue(2);
            n->eIlePokoi->SetIntValue(2);
            n->bGotoweClick();
        });
        QAction* dodaj = akcjaOkna(grafik, QStringLiteral("Dodaj rezerwację"));
        ASSERT_NE(dodaj, nullptr);
        dodaj->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    // One booking of two rooms makes two reservations, one for each room. The rest of the day
    // follows the first of them.
    ASSERT_EQ(BazaRezerwacji()->Count(), 2) << komunikaty().toStdString();
    auto* r = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->GetItem(0));
    ASSERT_NE(r, nullptr);
    TPokoj* p = r->GetPokoj();
    ASSERT_NE(p, nullptr);
    grafik->sg->SetRow(grafik->sg->RowOfObject(p));
    grafik->sg->SetCol(grafik->KolumnaDnia(r->DataPrzyjazdu()));
    // The check-in and check-out actions work on the reservation in the selected cell, so the test
    // makes sure that it has the right one before triggering them.
    ASSERT_EQ(grafik->RezerwacjaKomorki(), r);

    // check-in of the selected cell's reservation
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeCheckIn", [](QWidget* w) { qobject_cast<TeCheckIn*>(w)->bGotowe->click(); });
        akcjaOkna(grafik, QStringLiteral("Zamelduj gościa do tej rezerwacji"))->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(r->Zrealizowana());
    EXPECT_EQ(r->Goscie()->Count(), 1);

    // check-out with the stay's invoice
    tak = {QStringLiteral("Czy oznaczyć rezerwację"), QStringLiteral("Czy zamknąć rezerwację"),
           QStringLiteral("Czy wystawić fakturę i rozliczyć")};
    // The cell is selected afresh before the check-out, so the action does not depend on where the
    // check-in left the selection.
    grafik->sg->SetRow(grafik->sg->RowOfObject(p));
    grafik->sg->SetCol(grafik->KolumnaDnia(r->DataPrzyjazdu()));
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeCheckOut", [](QWidget* w) {
            auto* c = qobject_cast<TeCheckOut*>(w);
            ScriptedMessages::instance().answer({true, true});
            // The invoice comes first, while the check-out window is still open; Gotowe then
            // closes the window and records the departure.
            c->woxClickableLabel3->click();
            c->bGotowe->click();
        });
        // Answers for both invoice windows are queued. Unlike the other steps this one does not
        // ask that all answers are used, only that the check-out opened and that no unexpected
        // window appeared.
        odp.Dodaj("TeFakturaKlasyczna", [](QWidget* w) { qobject_cast<TeFakturaKlasyczna*>(w)->bGotoweClick(); });
        odp.Dodaj("TeFaktura", [](QWidget* w) { qobject_cast<TeFaktura*>(w)->bZapisz->click(); });
        akcjaOkna(grafik, QStringLiteral("Wymelduj gościa z tej rezerwacji"))->trigger();
        EXPECT_TRUE(odp.otwarte.contains(QStringLiteral("TeCheckOut")));
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_FALSE(r->FakturaNumer().isEmpty()) << komunikaty().toStdString();
    // The settled box was not ticked in the check-out window; the flag comes with the invoice.
    EXPECT_TRUE(r->Rozliczona());
    // From the box in the check-out window that is ticked on opening and was left as it was.
    EXPECT_TRUE(p->Brudny());

    QAction* b = hotelMenu(*okno, QStringLiteral("Rezerwacje"), QStringLiteral("Rozliczenia gości"));
    ASSERT_NE(b, nullptr);
    b->trigger();
    QCoreApplication::processEvents();
    auto* rozliczenia = okno->findChild<TeHotel_Rozliczenia*>();
    ASSERT_NE(rozliczenia, nullptr);
    // A settled stay with nothing owed is hidden by the filter, which is on when the window opens,
    // so it is switched off before the row is looked up.
    rozliczenia->cbTylkoNieRozliczone->click();
    // Column 12 shows the invoice number stored with the reservation, which ties the settlements
    // to the invoice made a step earlier.
    EXPECT_EQ(komorka(rozliczenia->sg, r, 12), r->FakturaNumer());
}

} // namespace
