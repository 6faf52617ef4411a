// The hotel as the program runs it, offscreen through its own start on a fresh identity:
// "Hotel / Oferty sezonowe" opens from the main menu and takes a new offer that opens without an
// error and lists its next dates; the new-reservation window books two rooms under one number
// and one group and refuses a third room that is not free; the reservation window limits the
// guests to the places booked and keeps one basic due however often "Wstaw" is clicked; a stay
// with goods is invoiced through the program's invoice editor into an FA(3) that validates; the
// confirmation of a stay travels by SMTP to a local peer.
#include "../mail/MailPeers.h"

#include "EdytorMailaWTescie.h"
#include "HotelWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxGly.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "documents/ui/woxPanelPlatnosci.h"
#include "registers/woxUzytkownik.h"
#include "ui/woxLabel.h"
#include "core/Ustawienia.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/woxChilkat.h"
#include "mail/woxEmail.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "modules/hotel/ui/TeHotel_Dane.h"
#include "modules/hotel/ui/TeHotel_Oferta.h"
#include "modules/hotel/ui/TeHotel_Oferty.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja_Nowa.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "tax/ui/TeVAT.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/ui/TeVAT_Zasysanie.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A mail body's text: tags and the editor's attribute quoting gone, white space as single spaces.
QString hotelBezZnacznikow(QString tresc)
{
    // The class [^>] also matches line breaks, so a tag split over two lines goes as a whole. Tags
    // are replaced by nothing, so "a<br>b" becomes "ab"; a comparison therefore has to pass both
    // texts through this function.
    tresc.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return tresc.simplified();
}

// GoogleTest builds a new fixture object for each test, so tak starts empty each time. A question
// whose text begins with none of its entries gets false from odpowiedz, so a test has to list the
// questions it means to accept before it starts the action that asks them.
class HotelPoStarcie : public HotelNaNowejTozsamosci {
protected:
    HotelPoStarcie() : HotelNaNowejTozsamosci(QStringLiteral("Hotel Pod Lipą"), QStringLiteral("Hotel Pod Lipą sp. z o.o.")) {}
};

// The test has two halves: the list window reached from the menu, with a new offer filled in while
// its window is open, and then an offer window built directly on a local offer to try what
// "Gotowe" refuses.
TEST_F(HotelPoStarcie, OfertySezonoweZMenuINowaOferta)
{
    // hotelMenu compares captions with "&" removed and gives nullptr when either level is missing,
    // so the assertion has to come before the trigger.
    QAction* a = hotelMenu(*okno, QStringLiteral("Hotel"), QStringLiteral("Oferty sezonowe"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QCoreApplication::processEvents();
    auto* oferty = okno->findChild<TeHotel_Oferty*>();
    ASSERT_NE(oferty, nullptr) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();

    // Both texts are copied out while the offer window is open and checked after it has closed, so
    // they live outside the block that answers it.
    QString daty, bledyPrzyOtwarciu;
    {
        // The answer is prepared before bNowa is clicked, because the offer window is filled in
        // while that click is still running: the line after the click already expects no answer
        // left.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Oferta", [&](QWidget* w) {
            auto* o = qobject_cast<TeHotel_Oferta*>(w);
            // The messages and the date list are read before the first field is set, so they show
            // the window as it opened and not the effect of the values typed below.
            bledyPrzyOtwarciu = komunikaty();
            daty = o->mBliskieDaty->toPlainText();
            o->eID->setText(QStringLiteral("SOB"));
            o->eNazwa->setText(QStringLiteral("Sobotnie przyjazdy"));
            // The days count from 0 with Monday first, so index 5 is Saturday; Przyjazd_Sobota on
            // the stored offer confirms it.
            o->cbPrzyjazd->SetCheckedAt(5, true);
            o->cbSerwis->setCurrentIndex(serwisBB);
            o->eCena->SetValue(hotelKw(180));
            o->bGotowe->click();
        });
        oferty->bNowa->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    // a new offer opens without the check of Gotowe and lists every day of the next 90
    EXPECT_TRUE(bledyPrzyOtwarciu.isEmpty()) << bledyPrzyOtwarciu.toStdString();
    // SkipEmptyParts drops the empty piece after a closing line break, so the 90 counts lines with
    // text in them.
    EXPECT_EQ(daty.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 90);
    // The count is asserted before GetItem(0), so the test stops here when "Gotowe" stored
    // nothing.
    ASSERT_EQ(BazaOfertHotelu()->Count(), 1);
    auto* o = dynamic_cast<TOfertaHotelu*>(BazaOfertHotelu()->GetItem(0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ID(), QStringLiteral("SOB"));
    EXPECT_TRUE(o->Przyjazd_Sobota());
    EXPECT_EQ(o->Serwis(), serwisBB);
    EXPECT_EQ(o->Cena(), hotelKw(180));
    EXPECT_EQ(oferty->sg->DataRowCount(), 1);
    // the price per night with its currency word, and nothing for an offer without a price
    const int wiersz = oferty->sg->FirstDataRow();
    // The expected text comes from the same formatter with the same price, so this checks which
    // value stands in column 8 and in what form, without fixing the currency word here.
    EXPECT_EQ(oferty->sg->GetCellText(8, wiersz, true), MoneyTextNZ(true, hotelKw(180)));
    // The price is changed on the stored object behind the window's back, so the grid has to be
    // refilled before its cell is read. The first data row is asked for again as well, since the
    // rows have been rebuilt.
    o->SetCena(Currency());
    oferty->Refill();
    EXPECT_EQ(oferty->sg->GetCellText(8, oferty->sg->FirstDataRow(), true), QString());

    // the offer window's checks belong to Gotowe
    TOfertaHotelu nowa;
    // This offer is a local object that is never added to the store. It is declared before the
    // window and so outlives it.
    TeHotel_Oferta okienko(nowa);
    okienko.cbSerwis->setCurrentIndex(0);
    // Code and name are still empty here too, yet the message looked for is the one about the
    // price: -1 has to be refused.
    okienko.eCena->SetValue(-hotelKw(1));
    RunHandler([&] { okienko.bGotoweClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Podaj cenę oferty!"))) << komunikaty().toStdString();
    // Zero is a valid price, meaning an offer without one, so the same click now has to complain
    // about the missing code and name.
    okienko.eCena->SetValue(Currency());
    RunHandler([&] { okienko.bGotoweClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Podaj kod i nazwę oferty!")));
    // The window was never run, so its result starts as Rejected; it would be Accepted only if one
    // of the two refused clicks had closed it as good.
    EXPECT_NE(okienko.result(), QDialog::Accepted);
    // With arrivals ending yesterday no day of the next 90 can match. The new text is expected
    // straight after SetDate, without a click on "Gotowe".
    okienko.ePrzyjazdDo->SetDate(Date() - 1);
    EXPECT_EQ(okienko.mBliskieDaty->toPlainText(), QStringLiteral("*** Ta oferta nie zadziała w ciągu najbliższych 90 dni."));
}

// Two rooms exist at first and both are booked by the first window. A third room is then added, so
// the second window meets a hotel where one room is free and two are taken for the same nights.
TEST_F(HotelPoStarcie, NowaRezerwacjaDwochPokoiIBrakTrzeciego)
{
    cennik();
    TPokoj* p1 = pokoj("101", 2);
    TPokoj* p2 = pokoj("102", 2);
    // The offer is stored before the window is created, so that the window finds it when it fills
    // its list; the entry is expected as code, space, name.
    auto* oferta = new TOfertaHotelu();
    oferta->SetID(QStringLiteral("LATO"));
    oferta->SetNazwa(QStringLiteral("Lato"));
    BazaOfertHotelu()->AddItem(oferta);

    TeHotel_Rezerwacja_Nowa okienko;
    okienko.show();
    okienko.frame_Kontrahent->Dane();
    TDane klient;
    klient.SetImie(QStringLiteral("Jan"));
    klient.SetNazwisko(QStringLiteral("Wiśniewski"));
    okienko.frame_Kontrahent->SetDane(&klient);
    okienko.eIleOsob->SetIntValue(2);
    okienko.eIleDni->SetIntValue(3);
    okienko.eIlePokoi->SetIntValue(2);
    okienko.eDoplata->SetValue(hotelKw(50));
    // No price is typed in this test: the 200 is the price of a double room from cennik, chosen
    // because the booking is for 2 guests.
    EXPECT_EQ(okienko.eZaDobe->GetValue(), hotelKw(200));
    // 3 nights at 200 plus the supplement of 50 make 650. This is the total of one room, although
    // two are being booked.
    EXPECT_EQ(okienko.eRazem->GetValue(), hotelKw(650));
    // isVisibleTo asks whether the list would show if the window did, so a list hidden on purpose
    // is told apart from a window that is not on screen.
    EXPECT_TRUE(okienko.cbOferta->isVisibleTo(&okienko));
    EXPECT_EQ(okienko.cbOferta->itemText(0), QStringLiteral("LATO Lato"));
    // Nothing in the test ticks a room: the window itself picks as many free rooms as eIlePokoi
    // asks for.
    EXPECT_EQ(okienko.lbPokoje->CheckedCount(), 2);
    RunHandler([&] { okienko.bGotoweClick(); });
    ASSERT_EQ(okienko.result(), QDialog::Accepted) << komunikaty().toStdString();
    // One window stores one reservation for each room; the shared number and group GUID checked
    // below are what tie them together.
    ASSERT_EQ(BazaRezerwacji()->Count(), 2);
    auto* a = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->GetItem(0));
    auto* b = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->GetItem(1));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->Numer().isEmpty());
    EXPECT_EQ(a->Numer(), b->Numer());
    EXPECT_EQ(a->GUID_grupy(), okienko.GUIDGrupy());
    EXPECT_EQ(b->GUID_grupy(), okienko.GUIDGrupy());
    // Sets are compared because it does not matter which reservation got which room. Two
    // reservations of the same room would leave a set of one and fail.
    EXPECT_EQ(QSet<QString>({a->NrPokoju(), b->NrPokoju()}), QSet<QString>({p1->Numer(), p2->Numer()}));
    // Each reservation carries the full 650 as its own due, supplement included, so the pair comes
    // to 1300. The amount is not split between the rooms.
    for (TRezerwacja* r : {a, b}) {
        ASSERT_EQ(r->Naleznosci()->Count(), 1);
        auto* n = dynamic_cast<TNaleznosc*>(r->Naleznosci()->GetItem(0));
        EXPECT_EQ(n->Kwota(), hotelKw(650));
        EXPECT_EQ(n->Tytulem(), QStringLiteral("Usługa hotelowa"));
        EXPECT_EQ(r->Klient()->Nazwisko(), QStringLiteral("Wiśniewski"));
        // The arrival date is never set here, so the 3 nights count from today.
        EXPECT_EQ(r->DataWyjazdu(), Date() + 3);
    }

    // a third room for the same nights: one is free in the whole hotel, three are wanted
    pokoj("103", 2);
    // Rooms 101 and 102 are taken for three nights from today by the reservations just stored,
    // which leaves 103 as the one free room against the three wanted.
    TeHotel_Rezerwacja_Nowa drugie;
    drugie.show();
    drugie.eIleDni->SetIntValue(3);
    drugie.eIlePokoi->SetIntValue(3);
    EXPECT_EQ(drugie.lbInfoPokoje->text(),
              TwoxGly::ImgTag(b_Uwaga) + QStringLiteral(" NIE MA wolnych pokoi odpowiednich dla tej rezerwacji (jest 1, trzeba 3)"));
    // With too few rooms none is ticked, not even the free one, which is why the prompt below asks
    // for all 3 and not for 2 more.
    EXPECT_EQ(drugie.lbPokoje->CheckedCount(), 0);
    EXPECT_EQ(drugie.lbWybierzJeszcze->text(), TwoxGly::ImgTag(b_INfo) + QStringLiteral(" Zaznacz jeszcze 3 pokoje"));
    RunHandler([&] { drugie.bGotoweClick(); });
    EXPECT_NE(drugie.result(), QDialog::Accepted);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Wybierz dokładnie tyle pokoi, na ile ma opiewać rezerwacja!")));
    // The count is still that of the first window: the refused one must not leave a part of its
    // booking in the store.
    EXPECT_EQ(BazaRezerwacji()->Count(), 2);
}

// The window works on a reservation that is already stored, so the checks read the guests, dues
// and supplement from r itself and compare them with what the window shows.
TEST_F(HotelPoStarcie, OknoRezerwacjiGoscieINaleznosc)
{
    cennik();
    pokoj("7", 2);
    auto* r = new TRezerwacja();
    // Room numbers are kept in one text, one to a line. Two lines make this a multi-room stay, and
    // room 9 is never created, so the window has to report it as not found while still listing it.
    r->SetNrPokoju(QStringLiteral("7\r\n9"));
    r->SetIleOsob(2);
    r->SetIleDni(3);
    r->SetCenaZaDobe(hotelKw(200));
    r->Klient()->SetNazwisko(QStringLiteral("Kos"));
    BazaRezerwacji()->AddItem(r);

    TeHotel_Rezerwacja okienko(*r);
    okienko.show();
    EXPECT_TRUE(okienko.lbPokoje->text().contains(QStringLiteral("9 (nie znaleziono!)"))) << okienko.lbPokoje->text().toStdString();
    EXPECT_EQ(okienko.lbGUID->text(), QStringLiteral("To jest rezerwacja multipokojowa"));
    // 3 nights at 200 give 600. The second room number does not double the total.
    EXPECT_EQ(okienko.eRazem->GetValue(), hotelKw(600));
    // the guests: this guest without limit, others only up to the places booked
    okienko.bZameldujGoscia->click();
    okienko.bZameldujGoscia->click();
    // Two clicks add two entries, which fills the 2 places booked in SetIleOsob and sets up the
    // refusal below.
    EXPECT_EQ(r->Goscie()->Count(), 2);
    EXPECT_EQ(okienko.bPokazOsoby->text(), QStringLiteral("Zameldowanych: 2"));
    okienko.bDodajOsobe->click();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ilość wpisanych osób nie może być większa niż ilość zarezerwowanych miejsc!")));
    EXPECT_EQ(r->Goscie()->Count(), 2);
    // The limit that has just stopped bDodajOsobe does not hold for this button, so the same stay
    // goes from 2 to 3 guests.
    okienko.bZameldujGoscia->click();
    EXPECT_EQ(r->Goscie()->Count(), 3);

    // "Wstaw" twice: one basic due, at the window's current total
    {
        OdpowiedzKolejnymOknom odp;
        // The first "Wstaw" opens a dialog, accepted here as it comes. The second click further
        // down is made after this block, with no answer prepared.
        odp.Dodaj("QDialog", [](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
        okienko.bWstawNaleznosc->click();
    }
    ASSERT_EQ(r->Naleznosci()->Count(), 1);
    // The supplement raises the total from 600 to 650 between the two clicks. If the second click
    // added a line, the count would be 2; if it left the first line alone, the amount would still
    // be 600.
    okienko.eDoplata->SetValue(hotelKw(50));
    okienko.bWstawNaleznosc->click();
    ASSERT_EQ(r->Naleznosci()->Count(), 1);
    auto* n = dynamic_cast<TNaleznosc*>(r->Naleznosci()->GetItem(0));
    EXPECT_EQ(n->Kwota(), hotelKw(650));
    EXPECT_EQ(n->Tytulem(), QStringLiteral("Usługa hotelowa"));
    EXPECT_EQ(okienko.sg->DataRowCount(), 1);
    // No payment has been entered, so the whole due of 650 is still to be paid.
    EXPECT_TRUE(okienko.lbDoZaplaty->text().contains(MoneyText(true, hotelKw(650))));
    okienko.bGotowe->click();
    EXPECT_EQ(okienko.result(), QDialog::Accepted);
    // The supplement was typed into the window only; after "Gotowe" it has to be in the
    // reservation as well.
    EXPECT_EQ(r->Doplata(), hotelKw(50));
}

// The grid's own menu reaches its lines: a payment deleted from it leaves the due, and the
// amounts follow; "Wstaw" offers the same menu.
TEST_F(HotelPoStarcie, MenuSiatkiRezerwacjiUsuwaPozycje)
{
    cennik();
    pokoj("7", 2);
    auto* r = new TRezerwacja();
    r->SetNrPokoju(QStringLiteral("7"));
    r->SetIleDni(2);
    BazaRezerwacji()->AddItem(r);
    auto* n = new TNaleznosc(0, r);
    n->SetTytulem(QStringLiteral("Nocleg"));
    n->SetKwota(hotelKw(400));
    r->Naleznosci()->AddItem(n);
    auto* w = new TWplata(0, r);
    w->SetTytulem(QStringLiteral("Zaliczka"));
    w->SetKwota(hotelKw(100));
    r->Wplaty()->AddItem(w);

    TeHotel_Rezerwacja okienko(*r);
    okienko.show();
    // The grid must hold this very menu, because the test triggers the actions of pm directly in
    // place of a right click.
    ASSERT_EQ(okienko.sg->PopupMenu, okienko.pm);
    QStringList napisy;
    for (QAction* a : okienko.pm->actions())
        napisy << a->text();
    // The captions contain Polish letters, so they are read as UTF-8; fromLatin1 would spoil them
    // and nothing would match.
    for (const char* napis : {"Dodaj usługi noclegowe", "Dodaj wpłatę lub zaliczkę", "Edytuj...", "Usuń..."})
        EXPECT_TRUE(napisy.contains(QString::fromUtf8(napis))) << napis;
    // With this policy Qt hands the right click to the program as a signal, which is what lets the
    // button bring up the menu of the grid.
    EXPECT_EQ(okienko.bWstawNaleznosc->contextMenuPolicy(), Qt::CustomContextMenu);
    // One row for the due and one for the payment; 400 less the 100 paid leaves 300 to pay.
    EXPECT_EQ(okienko.sg->DataRowCount(), 2);
    EXPECT_TRUE(okienko.lbDoZaplaty->text().contains(MoneyText(true, hotelKw(300))));

    // "yes" to the question before deleting
    tak << QStringLiteral("Czy jesteś pewien, że chcesz usunąć");
    ScriptedMessages::instance().answer({true});
    // The selected row decides what "Usuń..." acts on, so the payment is selected before the
    // action is triggered. From here on w is not read again, as it is the line being deleted.
    okienko.sg->SelectObject(w);
    for (QAction* a : okienko.pm->actions())
        if (a->text() == QStringLiteral("Usuń..."))
            a->trigger();
    // the payment leaves the stay's list (an inner line is taken out, not marked)
    EXPECT_EQ(r->Wplaty()->Count(), 0) << komunikaty().toStdString();
    // Both the count and the deletion mark of the due are checked, so a due that was merely marked
    // as deleted would be noticed too.
    ASSERT_EQ(r->Naleznosci()->Count(), 1);
    EXPECT_FALSE(n->GetUsuniety());
    EXPECT_EQ(r->SumaWplat(), Currency());
    EXPECT_EQ(okienko.sg->DataRowCount(), 1);
    EXPECT_TRUE(okienko.lbDoZaplaty->text().contains(MoneyText(true, hotelKw(400)))) << okienko.lbDoZaplaty->text().toStdString();
}

// The reservation gets no price per night, so the invoice can only take its accommodation amount
// from the due of 650. The two goods become lines of their own: 650 + 20 + 35 = 705.
TEST_F(HotelPoStarcie, FakturaPobytuWEdytorzeProgramuIFA3)
{
    cennik();
    BiezacyHotel()->Dane()->SetAdres(QStringLiteral("Lipowa 1"));
    pokoj("7", 2);
    auto* r = new TRezerwacja();
    r->SetNumer(QStringLiteral("REZ/1/2026"));
    r->SetNrPokoju(QStringLiteral("7"));
    r->SetIleDni(3);
    TDane nabywca;
    nabywca.SetFirma(QStringLiteral("Delegacje Sp. z o.o."));
    nabywca.SetNIP(QStringLiteral("7251801126"));
    nabywca.SetAdres(QStringLiteral("Piotrkowska 1"));
    nabywca.SetKod(QStringLiteral("90-001"));
    nabywca.SetMiasto(QStringLiteral("Łódź"));
    r->SetOdbiorca(&nabywca);
    auto* n = new TNaleznosc(0, r);
    n->SetTytulem(QStringLiteral("Usługa hotelowa"));
    n->SetKwota(hotelKw(650));
    r->Naleznosci()->AddItem(n);
    // Each item is one piece, so its price is also its value. They carry 23 %, unlike the 8 % set
    // in cennik, which puts two rates on one invoice.
    for (const auto& [nazwa, cena] : {std::pair{"Parking", 20}, std::pair{"Minibar", 35}}) {
        auto* t = new TGenTowarUsluga(0, r);
        t->SetNazwa(QString::fromLatin1(nazwa));
        t->SetIlosc(hotelKw(1));
        t->SetCena(hotelKw(cena));
        t->SetStawkaVAT(hotelKw(23));
        t->Setjm(QStringLiteral("szt"));
        r->TowaryUslugi()->AddItem(t);
    }
    BazaRezerwacji()->AddItem(r);
    // The assignment replaces the whole list. The three entries are the beginnings of the
    // questions Fakturuj is expected to ask; odpowiedz compares with startsWith, so the rest of
    // each text may vary.
    tak = {QStringLiteral("Czy oznaczyć rezerwację"), QStringLiteral("Czy zamknąć rezerwację"),
           QStringLiteral("Czy wystawić fakturę i rozliczyć")};
    bool wystawiona = false;
    {
        // There are two invoice editors and the program opens one of them. Both are prepared, so
        // one answer is expected to be left over, and a count of 0 or 2 would be an error.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFakturaKlasyczna", [](QWidget* w) { qobject_cast<TeFakturaKlasyczna*>(w)->bGotoweClick(); });
        odp.Dodaj("TeFaktura", [](QWidget* w) { qobject_cast<TeFaktura*>(w)->bZapisz->click(); });
        ScriptedMessages::instance().answer({true, true, true});
        // The editor is answered while Fakturuj is still running, so the answers have to be in
        // place before this call; the result comes out through the captured variable.
        RunHandler([&] { wystawiona = r->Fakturuj(); });
        EXPECT_EQ(odp.Pozostalo(), 1) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_TRUE(wystawiona) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Wartość sprzedaży: ") + ZlotyText(false, hotelKw(705))));
    // The invoice is found by the GUID of the reservation and not by its place in the store. The
    // loop runs to the end, so the last match would win if there were several.
    TFaktura* f = nullptr;
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (auto* x = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); x && x->GUID_Rezerwacji() == r->sGUID())
            f = x;
    ASSERT_NE(f, nullptr);
    // One line from the due and one for each of the two goods.
    EXPECT_EQ(f->Pozycje()->Count(), 3);
    EXPECT_EQ(f->Brutto(), hotelKw(705));
    EXPECT_EQ(r->FakturaNumer(), f->Numer());
    EXPECT_EQ(r->FakturaBrutto(), hotelKw(705));
    EXPECT_TRUE(r->Rozliczona());
    // The seller's address is completed on the finished invoice, and this has to happen before
    // BudujXMLKSEF turns the invoice into XML.
    f->Sprzedawca()->SetAdres(QStringLiteral("Lipowa 1"));
    f->Sprzedawca()->SetKod(QStringLiteral("90-002"));
    f->Sprzedawca()->SetMiasto(QStringLiteral("Łódź"));
    QString blad;
    const TXMLFaktura xml = BudujXMLKSEF(*f, blad);
    const TWynikWalidatorFA3 wynik = TwoxWalidatorFA3::WalidujFakture(xml);
    // Both texts are printed on failure: blad comes from building the XML and Bledy from the
    // validator, which shows at which of the two steps it went wrong.
    EXPECT_TRUE(wynik.Poprawny) << blad.toStdString() << wynik.Bledy.toStdString();
}

// The first invoice of a new hotel, whose accommodation VAT rate was never set: the program asks
// for it in the hotel's data window instead of invoicing at 0 %; the 2 nights at 250 go out at
// the 8 % typed there, and the rate stays for the next invoices.
TEST_F(HotelPoStarcie, PierwszaFakturaPytaOStawkeVATHotelu)
{
    // cennik is not called here, since it would set the 8 % and the question would never come. The
    // price and the service name are set by hand, and the rate is asserted to be zero before going
    // on.
    THotel* h = BiezacyHotel();
    h->SetCena2(hotelKw(250));
    h->SetNazwa_UslugaPodstawowa(QStringLiteral("Usługa hotelowa"));
    ASSERT_TRUE(h->StawkaVAT().isZero());
    // the seller's account at mBank: the invoice window names the bank under it
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    u->Lock();
    // Only the account number is stored and the bank's name is typed nowhere, so the label in the
    // invoice window has to work the name out from the number.
    u->Dane()->SetKonto(QStringLiteral("61114020040000340123456789"));
    u->Unlock();
    pokoj("7", 2);
    auto* r = new TRezerwacja();
    r->SetNumer(QStringLiteral("REZ/2/2026"));
    r->SetNrPokoju(QStringLiteral("7"));
    r->SetIleOsob(2);
    r->SetIleDni(2);
    r->SetCenaZaDobe(hotelKw(250));
    r->Klient()->SetNazwisko(QStringLiteral("Kos"));
    auto* n = new TNaleznosc(0, r);
    n->SetTytulem(QStringLiteral("Usługa hotelowa"));
    n->SetKwota(hotelKw(2 * 250));
    r->Naleznosci()->AddItem(n);
    BazaRezerwacji()->AddItem(r);
    // The question about the missing rate comes on top of the three usual ones. Without its entry
    // here it would be answered with no.
    tak = {QStringLiteral("W danych hotelu nie podano stawki VAT"), QStringLiteral("Czy oznaczyć rezerwację"),
           QStringLiteral("Czy zamknąć rezerwację"), QStringLiteral("Czy wystawić fakturę i rozliczyć")};
    bool wystawiona = false;
    QString stawkaWOknie, bankWOknie;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeHotel_Dane", [&stawkaWOknie](QWidget* w) {
            auto* d = qobject_cast<TeHotel_Dane*>(w);
            // Column 0 of the property grid holds the caption and column 1 the value. The row is
            // looked up by its caption, so the test does not depend on the order of the rows.
            for (int wiersz = 0; wiersz < d->g->RowCount(); ++wiersz)
                if (d->g->CellText(0, wiersz) == QStringLiteral("Stawka VAT %")) {
                    d->g->ShowEditor(wiersz);
                    // Without an editor nothing is typed, and the test then fails at the check of
                    // the rate instead of crashing on a null pointer.
                    if (QLineEdit* e = d->g->Editor())
                        e->setText(QStringLiteral("8"));
                    // The typed text has to be applied before the cell is read, so that
                    // stawkaWOknie holds the value as the window formats it and not the bare "8".
                    d->g->ApplyEdits();
                    stawkaWOknie = d->g->CellText(1, wiersz);
                }
            // This stands outside the loop, so the window is confirmed even when the row was not
            // found and Fakturuj is not left waiting for it.
            d->bGotoweClick();
        });
        odp.Dodaj("TeFakturaKlasyczna", [&bankWOknie](QWidget* w) {
            auto* f = qobject_cast<TeFakturaKlasyczna*>(w);
            // The bank name has to be read before the window is confirmed. If the panel or its
            // label is missing, bankWOknie stays empty and the comparison after the block fails.
            if (f->pPlatnosc && f->pPlatnosc->lbBank())
                bankWOknie = f->pPlatnosc->lbBank()->Caption();
            f->bGotoweClick();
        });
        odp.Dodaj("TeFaktura", [](QWidget* w) { qobject_cast<TeFaktura*>(w)->bZapisz->click(); });
        ScriptedMessages::instance().answer({true, true, true, true});
        RunHandler([&] { wystawiona = r->Fakturuj(); });
        EXPECT_EQ(odp.Pozostalo(), 1) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_TRUE(wystawiona) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("W danych hotelu nie podano stawki VAT usługi noclegowej.")));
    // This is the message of the other way out, in which no rate is given and no invoice is made.
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Faktura nie zostanie wystawiona")));
    EXPECT_EQ(h->StawkaVAT(), hotelKw(8));
    // the rate reads as per cent, not as money
    EXPECT_TRUE(stawkaWOknie.startsWith(QLatin1Char('8')) && stawkaWOknie.endsWith(QLatin1Char('%'))) << stawkaWOknie.toStdString();
    EXPECT_FALSE(stawkaWOknie.contains(QStringLiteral("zł"))) << stawkaWOknie.toStdString();
    EXPECT_EQ(bankWOknie, QStringLiteral("mBank SA"));
    TFaktura* f = nullptr;
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (auto* x = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); x && x->GUID_Rezerwacji() == r->sGUID())
            f = x;
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Pozycje()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0))->StawkaVAT(), hotelKw(8));
    // The due is a gross amount, so the 8 % is taken out of the 500 and not added to it: about
    // 462.96 net and 37.04 VAT. Adding it would give 540.
    EXPECT_EQ(f->Brutto(), hotelKw(500));
    EXPECT_FALSE(f->VAT().isZero());
    EXPECT_EQ(r->FakturaBrutto(), hotelKw(500));
}

// The order of the setup matters: the certificate authority is made first, the server is started
// with it, and the account is filled in last because it needs the port the server got.
TEST_F(HotelPoStarcie, PotwierdzenieRezerwacjiMailemDoSerweraSMTP)
{
    // The peer runs on a Python module, so a machine without it skips the test instead of failing
    // it.
    if (!mailtest::pythonHas(QStringLiteral("aiosmtpd")))
        GTEST_SKIP() << "python3-aiosmtpd is not installed: no local SMTP peer";
    mailtest::TestCa ca;
    mailtest::SmtpPeer smtp;
    ASSERT_TRUE(ca.make()) << "openssl could not make the test authority";
    ChilkatCaFile = ca.caCert;
    ASSERT_TRUE(smtp.start(ca, false)) << smtp.process.output().toStdString();
    {
        // The account is filled in within a block of its own, so k is already destroyed when
        // ZwolnijKonta is called. Setting 37 then gets the same name the account was made under.
        TKontoPocztowe k(mailtest::kUser);
        k.Login = mailtest::kUser;
        k.Serwer = QStringLiteral("127.0.0.1");
        k.Port = QString::number(smtp.port);
        k.Implicit = false;
        k.SetHaslo(mailtest::kPassword);
    }
    TKontoPocztowe::ZwolnijKonta();
    Ustawienia()->SetStr(37, mailtest::kUser);
    struct Sprzatanie {
        // The assertion and skip macros leave the test by returning, so the cleanup sits in a
        // destructor that runs on every way out from here. The CA file is a global and would
        // otherwise carry over into later tests; being declared last, this object goes before the
        // server and the authority do.
        ~Sprzatanie()
        {
            TKontoPocztowe::ZwolnijKonta();
            ChilkatCaFile.clear();
        }
    } sprzatanie;

    cennik();
    pokoj("7", 2);
    auto* r = new TRezerwacja();
    r->SetNumer(QStringLiteral("REZ/5/2026"));
    r->SetNrPokoju(QStringLiteral("7"));
    r->SetIleDni(2);
    r->Klient()->SetNazwisko(QStringLiteral("Gość"));
    BazaRezerwacji()->AddItem(r);
    // no address: refused before anything is made
    RunHandler([r] { r->PotwierdzMailem(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie podano prawidłowego adresu e-mail w danych klienta.")));
    // A refused confirmation must not leave an unsent mail in the store, which would also upset
    // the count of 1 expected further down.
    EXPECT_EQ(BazaMaili()->Count(), 0);

    r->Klient()->Setemail(QStringLiteral("gosc@urlop.test"));
    tak = {QStringLiteral("Czy potwierdzić rezerwację mailem?"), QStringLiteral("Czy wysłać")};
    bool zrobiony = false;
    ScriptedMessages::instance().answer({true});
    {
        // the program edits a mail before it stores it: the editor's "Gotowe" as it comes
        OdpowiedzEdytoremMaila edytor;
        RunHandler([&] { zrobiony = r->PotwierdzMailem(); });
        // A skip returns from the test at once, so the checks below run only where the editor
        // could really load its page.
        if (edytor.stronaNieGotowa)
            GTEST_SKIP() << "the browser engine renders no page here";
        EXPECT_EQ(edytor.otwarto, 1);
    }
    ASSERT_TRUE(zrobiony) << komunikaty().toStdString();
    ASSERT_EQ(BazaMaili()->Count(), 1);
    auto* mail = dynamic_cast<TwoxMail*>(BazaMaili()->GetItem(0));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->Temat(), QStringLiteral("Potwierdzenie rezerwacji REZ/5/2026"));
    // the body comes back from the editor's page, which rewrites its tags: its text is the
    // template's, but for the minute it was made
    const QRegularExpression chwila(QStringLiteral("\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d"));
    // TekstPotwierdzenia makes the text anew at this point, perhaps a minute later than the mail,
    // so a time such as "05-03-2026 14:07" is cut from both sides. The tags go first, so a time
    // broken up by markup is still recognised.
    EXPECT_EQ(hotelBezZnacznikow(mail->Tresc()).remove(chwila).toStdString(),
              hotelBezZnacznikow(r->TekstPotwierdzenia()).remove(chwila).toStdString());
    // The mail may already have gone out during PotwierdzMailem, as "Czy wysłać" is among the
    // accepted questions. It is sent by hand only when the server has received nothing; either way
    // exactly one message must arrive, so a double sending fails.
    if (smtp.messages().isEmpty()) {
        TwoxSendMail wynik;
        ScriptedMessages::instance().answer({true});
        mail->Wyslij(wynik);
        ASSERT_TRUE(wynik.Ok) << wynik.Komunikat.toStdString() << " | " << smtp.process.output().toStdString();
    }
    ASSERT_EQ(smtp.messages().size(), 1);
    TChilkatEmail wiadomosc;
    // The raw message is parsed before it is compared, because subject and body travel encoded and
    // their Polish letters cannot be searched for in the received text.
    ASSERT_TRUE(wiadomosc.LoadEml(smtp.messages().first()));
    EXPECT_EQ(wiadomosc.Subject, QStringLiteral("Potwierdzenie rezerwacji REZ/5/2026"));
    // The space at the end closes the number, so a longer one such as REZ/5/20267 would not pass
    // for it.
    EXPECT_TRUE(hotelBezZnacznikow(wiadomosc.Body).contains(QStringLiteral("POTWIERDZENIE REZERWACJI nr REZ/5/2026 ")))
        << wiadomosc.Body.toStdString();
    EXPECT_TRUE(hotelBezZnacznikow(wiadomosc.Body).contains(QStringLiteral("potwierdzamy rezerwację dla: Gość ")))
        << wiadomosc.Body.toStdString();
}

} // namespace

namespace {

// The sum of a grid's data rows under the header, read from its cells.
Currency sumaPod(TwoxGrid* sg, const QString& naglowek)
{
    // -1 stands for a column not found. Headers are compared with outer spaces trimmed, and if two
    // matched, the last would be used.
    int kol = -1;
    for (int k = 0; k < sg->ColCount(); ++k)
        if (sg->GetColumnHeader(k).trimmed() == naglowek)
            kol = k;
    Currency s;
    // ADD_FAILURE is used because the fatal ASSERT macros cannot return from a function with a
    // result. The test is marked as failed and the caller gets a zero sum.
    if (kol < 0) {
        ADD_FAILURE() << "no column " << naglowek.toStdString();
        return s;
    }
    // Both bounds are inclusive. Rows without an object are left out, so a summary line would not
    // be counted twice. Before parsing, plain and no-break spaces go and an en dash stands for
    // zero grosze: "1 068,89" is read as "1068,89" and "180,–" as "180,00".
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        if (sg->GetObject(r))
            s += ParseMoney(sg->GetCellText(kol, r, true).remove(QChar(0xA0)).remove(QLatin1Char(' ')).replace(QChar(0x2013), QStringLiteral("00")),
                            Currency());
    return s;
}

} // namespace

// A stay of three nights at 320,00 gross invoiced from its reservation through the program's
// invoice window: 960,00 gross at the hotel's 8 % is 888,89 net and 71,11 VAT, on the invoice
// and in its one line. With the month's VAT-exempt visit invoice of 180,00 the VAT month pulled
// in through its window holds 1 068,89 net and 71,11 VAT under "podstawa" and "należny".
TEST_F(HotelPoStarcie, PobytTrzechNocyFakturaIMiesiacVAT)
{
    cennik();
    pokoj("12", 2);
    auto* r = new TRezerwacja();
    r->SetNumer(QStringLiteral("REZ/12/2026"));
    r->SetNrPokoju(QStringLiteral("12"));
    r->SetIleOsob(2);
    r->SetIleDni(3);
    // This price differs from the 200 of cennik for a double room, so an invoice priced from the
    // list instead of the reservation would come to 600 and be caught.
    r->SetCenaZaDobe(hotelKw(320));
    r->Klient()->SetNazwisko(QStringLiteral("Wróblewska"));
    auto* n = new TNaleznosc(0, r);
    n->SetTytulem(QStringLiteral("Usługa hotelowa"));
    n->SetKwota(hotelKw(3 * 320));
    r->Naleznosci()->AddItem(n);
    BazaRezerwacji()->AddItem(r);
    tak = {QStringLiteral("Czy oznaczyć rezerwację"), QStringLiteral("Czy zamknąć rezerwację"),
           QStringLiteral("Czy wystawić fakturę i rozliczyć")};
    bool wystawiona = false;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFakturaKlasyczna", [](QWidget* w) { qobject_cast<TeFakturaKlasyczna*>(w)->bGotoweClick(); });
        odp.Dodaj("TeFaktura", [](QWidget* w) { qobject_cast<TeFaktura*>(w)->bZapisz->click(); });
        ScriptedMessages::instance().answer({true, true, true, true});
        RunHandler([&] { wystawiona = r->Fakturuj(); });
        EXPECT_EQ(odp.Pozostalo(), 1) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_TRUE(wystawiona) << komunikaty().toStdString();
    TFaktura* f = nullptr;
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (auto* x = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); x && x->GUID_Rezerwacji() == r->sGUID())
            f = x;
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Pozycje()->Count(), 1);
    auto* t = dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->StawkaVAT(), hotelKw(8));
    // One grosz is 100 units, so the amounts below are whole numbers of grosze (96000 is 960.00)
    // and no floating-point rounding enters the comparison.
    const Currency grosz = Currency::fromUnits(100);
    // Net is 960 / 1.08 = 888.888..., rounded to 888.89, and VAT is the remainder, 960.00 - 888.89
    // = 71.11. The label co tells in a failure message which amount was wrong.
    struct Kwota {
        const char* co;
        Currency ma, oczekiwana;
    } kwoty[] = {
        {"brutto", f->Brutto(), grosz * 96000},
        {"netto", f->Netto(), grosz * 88889},
        {"VAT", f->VAT(), grosz * 7111},
        {"brutto rezerwacji", r->FakturaBrutto(), grosz * 96000},
    };
    for (const Kwota& k : kwoty)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();

    // the month's other sale: a medical visit, exempt from VAT
    auto* wizyta = new TFaktura();
    wizyta->SetNumer(QStringLiteral("FV/W/1"));
    // Both dates are copied from the invoice of the stay, so the two documents fall in the same
    // VAT month whatever day the test runs on.
    wizyta->SetDataWystawienia(f->DataWystawienia());
    wizyta->SetDataSprzedazy(f->DataWystawienia());
    wizyta->Nabywca()->SetFirma(QStringLiteral("Magdalena Zając"));
    auto* usluga = new TTowar(0, wizyta);
    usluga->SetNazwa(QStringLiteral("Wizyta lekarska"));
    usluga->SetIlosc(Currency::fromInt(1));
    usluga->SetCena(Currency::fromInt(180));
    // A rate of -1 marks the line as exempt, as opposed to a rate of 0 %. Net then equals gross,
    // 180, and the VAT is zero.
    usluga->SetStawkaVAT(Currency::fromInt(-1));
    wizyta->DodajPozycje(usluga);
    BazaFaktur()->AddItem(wizyta);
    EXPECT_EQ(wizyta->Netto(), Currency::fromInt(180));
    EXPECT_TRUE(wizyta->VAT().isZero());

    // "Miesiące VAT", the month of the invoices, "Zassij" with the sales invoices
    const QDate dzien = DateTimeToQDate(f->DataWystawienia());
    TeVAT moduly(okno.get());
    moduly.show();
    QCoreApplication::processEvents();
    TMiesiacVAT* miesiac = nullptr;
    // The month is matched by the date of the invoice and not by today's, which matters for a run
    // over midnight at the end of a month. Rows that hold no month give a null cast and are passed
    // over. Inside this loop r is the row number and hides the reservation.
    for (int r = 0; r < moduly.sgMiesiace->RowCount(); ++r)
        if (auto* m = dynamic_cast<TMiesiacVAT*>(moduly.sgMiesiace->GetObject(r)); m && m->MM() == dzien.month() && m->RR() == dzien.year())
            miesiac = m;
    ASSERT_NE(miesiac, nullptr) << dzien.toString(Qt::ISODate).toStdString();
    TeVAT_Miesiac okienko(okno.get());
    okienko.UstawMiesiac(miesiac);
    // The window is never shown here, so its FormShow is called by hand, after the month has been
    // set.
    okienko.FormShow();
    tak << QStringLiteral("Czy rozpocząć zasysanie");
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeVAT_Zasysanie", [](QWidget* w) {
            auto* zasysanie = qobject_cast<TeVAT_Zasysanie*>(w);
            // Row 0 is the sales invoices; it has to be chosen before "Gotowe" starts the pull-in.
            zasysanie->lbCo->setCurrentRow(0);
            zasysanie->bGotowe->click();
        });
        ScriptedMessages::instance().answer({true});
        RunHandler([&] { okienko.bZassijClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    // one entry for each invoice: the stay at 8 %, the visit exempt
    EXPECT_EQ(miesiac->Wpisy()->Count(), 2);
    // 888.89 from the stay and 180.00 from the visit make 1068.89. The exempt visit adds to the
    // base but not to the tax, which stays at the 71.11 of the stay.
    EXPECT_EQ(sumaPod(okienko.sg, QStringLiteral("podstawa")), grosz * 106889);
    EXPECT_EQ(sumaPod(okienko.sg, QStringLiteral("należny")), grosz * 7111);
}

