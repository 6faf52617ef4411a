// Cash entries, reports and desks: the amounts and titles of an entry's five lines, the złoty
// value of a foreign entry, what a report counts, the desk's current report, the new-report
// step with each combination of its boxes, numbering across desks and the print variables.
#include "FinanseFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "finance/ui/TeKarta.h"
#include "finance/ui/TeKasa.h"
#include "finance/ui/TeKasa_Wpis.h"
#include "printing/woxWzorce.h"
#include "registers/woxdef_Waluty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"

#include "OdpowiedziOkien.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace {

// Looks for the fragment in the messages recorded so far, not just in the last one. A test that
// wants the message of one step therefore clears the record before that step, or an earlier
// message could satisfy the check.
bool pokazanoKomunikat(const QString& fragment)
{
    for (const auto& m : ScriptedMessages::instance().shown)
        if (m.text.contains(fragment))
            return true;
    return false;
}

using KasaTest = FinanseTest;

// The titles are joined with one space and empty lines leave no gap, so "Zapłata", "", "za
// fakturę" gives "Zapłata za fakturę". A line that begins with a comma is joined without the
// space. Amounts are added with their signs: 10 − 2.5 + 0.01 = 7.51.
TEST_F(KasaTest, KwotaITytulemPieciuWierszy)
{
    struct Przypadek {
        const char* kwoty[5];
        const char* tytuly[5];
        const char* kwota;
        const char* tytulem;
    };
    const Przypadek przypadki[] = {
        {{"100.00", "20.50", "0", "0", "0"}, {"", "", "", "", ""}, "120.50", ""},
        {{"0", "0", "0", "0", "0"}, {"Zapłata", "", "za fakturę", "", ""}, "0", "Zapłata za fakturę"},
        {{"1", "2", "3", "4", "5"}, {"a", "b", "c", "d", "e"}, "15", "a b c d e"},
        {{"10", "-2.5", "0", "0", "0.01"}, {"Zaliczka", "", "", "", ", zwrot."}, "7.51", "Zaliczka, zwrot."},
    };
    for (const Przypadek& p : przypadki) {
        TKP kp;
        // The entry's lines are numbered from 1 and the table's arrays from 0, hence n - 1.
        for (int n = 1; n <= 5; ++n) {
            kp.SetKwotaN(n, K(p.kwoty[n - 1]));
            kp.SetTytulemN(n, QString::fromUtf8(p.tytuly[n - 1]));
        }
        EXPECT_EQ(kp.Kwota(), K(p.kwota)) << p.kwota;
        EXPECT_EQ(kp.Tytulem(), QString::fromUtf8(p.tytulem));
    }
    // writing the sum or the title keeps it in the first line only
    TKP kp;
    // The five lines are filled first so that leftovers would show: if SetKwota wrote the first
    // line and kept the rest, the sum would be 50 + 4 × 3 = 62 instead of 50.
    for (int n = 1; n <= 5; ++n) {
        kp.SetKwotaN(n, K("3"));
        kp.SetTytulemN(n, QStringLiteral("x"));
    }
    kp.SetKwota(K("50"));
    kp.SetTytulem(QStringLiteral("Nowy"));
    EXPECT_EQ(kp.Kwota1(), K("50"));
    EXPECT_EQ(kp.Tytulem(), QStringLiteral("Nowy"));
    for (int n = 2; n <= 5; ++n) {
        EXPECT_EQ(kp.KwotaN(n), Currency()) << n;
        EXPECT_TRUE(kp.TytulemN(n).isEmpty()) << n;
    }
}

// Which side an entry falls on depends on its class first. A KP goes to the receipts and a KW to
// the payments, whatever the sign, while a plain TWpisKasowy is sorted by sign: −12 gives a
// payment of 12, written without the minus.
TEST_F(KasaTest, WartoscWZlotychWplatyIWyplaty)
{
    struct Przypadek {
        const TwoxClass& klasa;
        int waluta;   // currency number, 0 złoty
        const char* kwota;
        // The złoty rows carry a rate of 0, and their value is still the amount itself, so the
        // rate must not be multiplied in when the currency is 0.
        const char* kurs;
        const char* naZlote;
        const char* wplaty;
        const char* wyplaty;
    };
    // The currency number is looked up by symbol, so the table below does not depend on the order
    // of the currency register.
    const int EUR = TWaluta::WgNumeru(quint8(IndeksWgSymbolu(QStringLiteral("EUR"))))->Numer;
    const Przypadek przypadki[] = {
        {TKP::StaticClass(), EUR, "100", "4.3210", "432.10", "432.10", "0"},
        {TKP::StaticClass(), EUR, "10.01", "4.3215", "43.26", "43.26", "0"},   // 43.258215 rounds half up
        {TKP::StaticClass(), 0, "-5", "0", "-5", "-5", "0"},                   // a KP always receives
        {TKW::StaticClass(), 0, "-20", "0", "-20", "0", "-20"},                // a KW keeps its sign
        {TKW::StaticClass(), 0, "30", "0", "30", "0", "30"},
        {TWpisKasowy::StaticClass(), 0, "12", "0", "12", "12", "0"},
        {TWpisKasowy::StaticClass(), 0, "-12", "0", "-12", "0", "12"},
    };
    for (const Przypadek& p : przypadki) {
        // The entry is created outside a store, with no owner given, so the test holds it in a
        // unique_ptr.
        std::unique_ptr<TWpisKasowy> w(TWpisKasowy::Nowy(p.klasa, 0, nullptr));
        w->SetintWaluta(p.waluta);
        w->Set_Kurs(K(p.kurs));
        w->SetKwota(K(p.kwota));
        EXPECT_EQ(w->NaZlote(), K(p.naZlote)) << p.kwota << " " << p.kurs;
        EXPECT_EQ(w->Wplaty(), K(p.wplaty)) << p.kwota;
        EXPECT_EQ(w->Wyplaty(), K(p.wyplaty)) << p.kwota;
    }
    // The amount is stored as a positive 30; the minus appears in the marker text, where a KW is
    // shown as money leaving the desk.
    TKW kw;
    kw.SetKwota(K("30"));
    kw.SetNumer(QStringLiteral("KW/1"));
    EXPECT_TRUE(kw.GetZnacznikText().contains(QStringLiteral("-30"))) << kw.GetZnacznikText().toStdString();
}

// An entry can belong to a report in three ways, and this case sets up one of each: a free entry
// of the desk, an entry of the desk carrying the report's GUID, and an entry in the report's own
// list.
TEST_F(KasaTest, RaportLiczyWolneWpisyIPomijaAnulowane)
{
    TKasaX1* kasa = Kasa(1);
    auto* r1 = new TRaportKasowy();
    auto* r2 = new TRaportKasowy();
    kasa->AddItem(r1);
    kasa->AddItem(r2);
    auto* wolny = new TKP();
    wolny->SetKwota(K("100"));
    kasa->AddItem(wolny);
    auto* anulowany = new TKW();
    anulowany->SetKwota(K("40"));
    anulowany->SetAnulowany(true);
    // This entry lies in the desk's store and is tied to the first report by GUID alone, which is
    // why the second report does not see it and its Ile stays 1.
    anulowany->SetGUID_Raportu(r1->sGUID());
    kasa->AddItem(anulowany);
    auto* wlasny = new TKW();
    wlasny->SetKwota(K("30"));
    // No GUID is set here: the entry belongs to the report by lying in its own list, and it
    // receives the GUID when the report is closed.
    r1->Wpisy()->AddItem(wlasny);

    // a free entry counts in every open report of its desk; a cancelled one only in Ile
    EXPECT_EQ(r1->Ile(), 3);
    // The three entries seen by Ile split into one KP and one KW, as the cancelled KW of 40 drops
    // out. The payments are therefore 30, not 70, and the balance is 100 − 30 = 70.
    EXPECT_EQ(r1->IloscKP(), 1);
    EXPECT_EQ(r1->IloscKW(), 1);
    EXPECT_EQ(r1->SumaWplat(), K("100"));
    EXPECT_EQ(r1->SumaWyplat(), K("30"));
    EXPECT_EQ(r1->StanKoncowy(), K("70"));
    EXPECT_EQ(r2->Ile(), 1);
    EXPECT_EQ(r2->SumaWplat(), K("100"));

    // the current report is the later open one in store order
    EXPECT_EQ(kasa->BiezacyRaport(), r2);

    // The yes has to be scripted before Zamknij is called, because the question is answered from
    // the script while the call runs.
    ScriptedMessages::instance().answer({true});
    r1->Zamknij();
    EXPECT_TRUE(r1->Zamkniety());
    // Both sides read the fixture's clock, so the comparison does not depend on the day the tests
    // are run.
    EXPECT_EQ(r1->DataZamkniecia(), Date());
    // the free entry and the report's own one both take its GUID
    EXPECT_EQ(wolny->GUID_Raportu(), r1->sGUID());
    EXPECT_EQ(wlasny->GUID_Raportu(), r1->sGUID());
    EXPECT_EQ(r1->SumaWplat(), K("100")) << "the closed report still counts the entry it took";
    EXPECT_EQ(r2->SumaWplat(), Currency()) << "the entry is no longer free";
    // The two entries are the free one and the report's own; the cancelled one already carried the
    // GUID and is not counted. On failure the lambda prints the messages that did appear.
    EXPECT_TRUE(pokazanoKomunikat(QStringLiteral("Powiązałem 2 wpisy z raportem kasowym.")))
        << [] { QStringList t; for (const auto& m : ScriptedMessages::instance().shown) t << m.text; return t.join(QLatin1Char('|')).toStdString(); }();
    // A closed report refuses a second closing by raising EAbort.
    EXPECT_THROW(r1->Zamknij(), EAbort);
}

// A report has an old numeric field and a newer text field. Numer gives the text if there is one,
// otherwise the old number; writing the text resets the old number to 0, and a 0 reads as an empty
// string, not as "0".
TEST_F(KasaTest, NumerRaportuZeStaregoPola)
{
    TRaportKasowy r;
    r.Set__Numer(7);
    EXPECT_EQ(r.Numer(), QStringLiteral("7"));
    r.SetNumer(QStringLiteral("R/7"));
    EXPECT_EQ(r._Numer(), QStringLiteral("R/7"));
    EXPECT_EQ(r.__Numer(), 0);
    EXPECT_EQ(r.Numer(), QStringLiteral("R/7"));
    TRaportKasowy pusty;
    EXPECT_TRUE(pusty.Numer().isEmpty());
}

// Asking an empty desk for its current report is not a plain read: it creates an open report, adds
// it to the desk and tells the user. A second call must find that report instead of making
// another.
TEST_F(KasaTest, BiezacyRaportTworzonyRazZKomunikatem)
{
    TKasaX1* kasa = Kasa(2);
    TRaportKasowy* r = kasa->BiezacyRaport();
    ASSERT_NE(r, nullptr);
    // the report has no number yet: the message asks the user to give one
    EXPECT_TRUE(r->Numer().isEmpty()) << r->Numer().toStdString();
    for (const char* linia : {"Utworzyłem nowy otwarty raport kasowy.", "Pamiętaj o nadaniu numeru temu raportowi!",
                              "Wszystkie nowe wpisy w tej kasie (Kasa2) będą przyporządkowane do tego raportu kasowego.",
                              "Naciśnij F5, aby odświeżyć dane na ekranie."})
        EXPECT_TRUE(pokazanoKomunikat(QString::fromUtf8(linia))) << linia;
    // Without this clearing the messages of the first call would still be listed, and the check
    // that the second call is silent would fail.
    ScriptedMessages::instance().clear();
    EXPECT_EQ(kasa->BiezacyRaport(), r);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}

// The desk held 1 850 zł when its report closed: the report the next KW makes opens with that,
// so a KW of 390 leaves 1 460. Three periods, each balance worked out by hand.
TEST_F(KasaTest, NowyRaportOtwieraSieStanemZamknieciaPoprzedniego)
{
    struct Wpis {
        bool kw;
        const char* kwota;
    };
    const struct {
        QList<Wpis> wpisy;
        // The opening balance, closing balance and report number expected for the period. The
        // opening balance of a row equals the closing balance of the row before.
        const char *bo, *bz, *numer;
    } okresy[] = {
        {{{false, "1850"}}, "0", "1850", "1"},                              // 0 + 1 850
        {{{true, "390"}}, "1850", "1460", "2"},                             // 1 850 − 390
        {{{false, "40.50"}, {true, "100"}, {true, "0.01"}}, "1460", "1400.49", "3"},   // 1 460 + 40,50 − 100 − 0,01
    };
    TKasaX1* kasa = Kasa(4);
    for (const auto& o : okresy) {
        SCOPED_TRACE(o.numer);
        ScriptedMessages::instance().clear();
        TRaportKasowy* r = nullptr;
        for (const Wpis& w : o.wpisy) {
            // The first call in a period creates the report, since the previous one is closed by
            // then; the later calls of the same period return that report.
            r = kasa->BiezacyRaport();
            // Only an empty number is filled in, so a number the report already has is kept and
            // compared with the expected one after the entries.
            if (r->Numer().isEmpty())   // as the message asks the user
                r->SetNumer(QString::fromLatin1(o.numer));
            // The entry is tied to the report when it is created, and gets its amount before it
            // goes into the desk's store.
            TWpisKasowy* wpis = TWpisKasowy::CreateWRaporcie(w.kw ? TKW::StaticClass() : TKP::StaticClass(), 0, r, kasa, nullptr);
            wpis->SetKwota(K(w.kwota));
            kasa->AddItem(wpis);
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->StanPoczatkowy(), K(o.bo));
        EXPECT_EQ(r->StanKoncowy(), K(o.bz));
        EXPECT_EQ(r->Numer(), QString::fromLatin1(o.numer));
        ScriptedMessages::instance().answer({true});
        // Closing ends the period. If the report stayed open, the next BiezacyRaport would return
        // it again and no balance would be carried over.
        r->Zamknij();
    }
    // the printed report: its number and desk, both balances and the lines to sign
    TRaportKasowy* ostatni = kasa->Raporty().last();
    EXPECT_EQ(ostatni->TytulWydruku(), QStringLiteral("Raport kasowy nr 3 · Kasa4"));
    const QString opis = ostatni->OpisWydruku();
    // The expected amounts go through ZlotyText, so the check follows the program's own money
    // format. The payments are 100 + 0.01 = 100.01, and the counts must take the right Polish
    // plural: "1 wpłata" but "2 wypłaty".
    const QStringList oczekiwane{QStringLiteral("stan początkowy ") + ZlotyText(false, K("1460")),
                             QStringLiteral("stan końcowy ") + ZlotyText(false, K("1400.49")),
                             QStringLiteral("1 wpłata"), QStringLiteral("na kwotę ") + ZlotyText(false, K("40.50")),
                             QStringLiteral("2 wypłaty"), QStringLiteral("na kwotę ") + ZlotyText(false, K("100.01"))};
    for (const QString& z : oczekiwane)
        EXPECT_TRUE(opis.contains(z)) << z.toStdString() << "\n" << opis.toStdString();
    EXPECT_TRUE(TRaportKasowy::PodpisyWydruku().contains(QStringLiteral("Sporządził (kasjer):")));
    // a report number of the user's own pattern is not guessed at
    ostatni->SetNumer(QStringLiteral("RK/3/2026"));
    // Once the latest report is numbered RK/3/2026, the desk proposes an empty string instead of
    // deriving something like RK/4/2026.
    EXPECT_EQ(kasa->NastepnyNumerRaportu(), QString());
}

// "Nowy raport kasowy" starts with an empty number and the current report's closing balance.
TEST_F(KasaTest, NowyRaportKasowyZaczynaSiePustymNumerem)
{
    TKasaX1* kasa = Kasa(5);
    // The report has an opening balance of 120 and no entries, so its closing balance is 120 as
    // well, the figure the question should offer.
    auto* biezacy = TRaportKasowy::CreateZDanymi(0, nullptr, QStringLiteral("7"), QString(), K("120"));
    kasa->AddItem(biezacy);
    TNowyRaportKasowy pokazane;
    bool zapytano = false;
    // The hook takes the place of the window: it copies the values offered and returns false, as a
    // user who cancels. It holds references to locals of this test, so it must not be called after
    // the test ends; the fixture's TearDown clears it.
    KasyHooks.ZapytajONowyRaport = [&](TNowyRaportKasowy& odp) {
        pokazane = odp;
        zapytano = true;
        return false;
    };
    // NowyRaport returns null when the question is cancelled, so its callers have to expect that.
    EXPECT_EQ(kasa->NowyRaport(), nullptr) << "cancelled";
    ASSERT_TRUE(zapytano);
    // The current report is number 7, yet no 8 is suggested: the number is left for the user to
    // type.
    EXPECT_EQ(pokazane.Numer, QString());
    EXPECT_EQ(pokazane.StanPoczatkowy, K("120"));
}

// The cash list's footer: receipts and payments summed apart, and the amount column giving what
// the desk gained (a KW counts with its minus), never receipts and payments added together.
TEST_F(KasaTest, StopkaListyKasyOdejmujeWyplatyOdWplat)
{
    TKasaX1* kasa = Kasa(1);
    // The desk is empty, so this call creates the report, with an opening balance of 0. That is
    // why the footer and the closing balance agree at the end.
    TRaportKasowy* r = kasa->BiezacyRaport();
    const struct {
        bool kw;
        const char* kwota;
    } wpisy[] = {{false, "1850"}, {true, "390"}, {false, "12.34"}};
    for (const auto& w : wpisy) {
        TWpisKasowy* wpis = TWpisKasowy::CreateWRaporcie(w.kw ? TKW::StaticClass() : TKP::StaticClass(), 0, r, kasa, nullptr);
        wpis->SetKwota(K(w.kwota));
        kasa->AddItem(wpis);
    }
    TeKasa okno;
    okno.show();
    QCoreApplication::processEvents();
    // The list is filled after the entries are in the store; the footer texts are read from the
    // grid after that.
    okno.Refill();
    // The footers are read by column number, so the header is checked first: if the columns were
    // reordered, the test would stop here and not compare the wrong sums.
    ASSERT_EQ(okno.sg->GetColumnHeader(4).toLower(), QStringLiteral("kwota"));
    // Adding receipts and payments together would give 2252.34 here, so a lost minus on the KW
    // shows at once.
    EXPECT_EQ(okno.sg->FooterText(4), ZlotyText(false, K("1472.34")));   // 1 850 − 390 + 12,34
    EXPECT_EQ(okno.sg->FooterText(6), ZlotyText(false, K("1862.34")));   // 1 850 + 12,34
    EXPECT_EQ(okno.sg->FooterText(7), ZlotyText(false, K("390")));
    EXPECT_EQ(r->StanKoncowy(), K("1472.34"));
}

// The same desk holds an earlier open report, a current one opened with 400, and a free KP of 100.
// The rows show how the three boxes act together, including the case where closing the others also
// closes the current report.
TEST_F(KasaTest, NowyRaportKazdaKombinacjaPol)
{
    struct Przypadek {
        bool powiaz, zamknij, inne;
        bool wolnyPowiazany;   // the free entry carries the current report's GUID afterwards
        bool biezacyZamkniety, innyZamkniety;
        // The new report opens with 500. If the free KP was linked to the current report the
        // balance stays 500; if it is still free the new report counts it too, giving 600.
        const char* stanNowego;   // the new report's closing balance
        // With both closing boxes set, the current report is closed on its own account and one
        // other remains to be counted. With only the box for the others set, the current report is
        // one of them, so the message says 2.
        const char* pozostalych;  // the "Zamknąłem … pozostał…" line, empty when none
    };
    const Przypadek przypadki[] = {
        {true, true, true, true, true, true, "500", "Zamknąłem 1 pozostały raport kasowy"},
        {false, false, true, false, true, true, "600", "Zamknąłem 2 pozostałe raporty kasowe"},
        {false, true, false, false, true, false, "600", ""},
        {true, false, false, true, false, false, "500", ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.pozostalych);
        TKasaX1* kasa = Kasa(3);
        // Every row uses desk 3, so it is emptied first; reports left by the row before would be
        // counted and closed as well.
        kasa->FreeAll();
        auto* inny = new TRaportKasowy();
        auto* biezacy = TRaportKasowy::CreateZDanymi(0, nullptr, QStringLiteral("1"), QString(), K("400"));
        // The order matters: of two open reports the later one in the store is the current one, so
        // the report meant as current is added second.
        kasa->AddItem(inny);
        kasa->AddItem(biezacy);
        auto* wolny = new TKP();
        wolny->SetKwota(K("100"));
        kasa->AddItem(wolny);
        // Messages pile up across rows, and the rows that expect no line about remaining reports
        // would otherwise find the one from an earlier row.
        ScriptedMessages::instance().clear();
        TNowyRaportKasowy odp;
        odp.Numer = QStringLiteral("2");
        odp.StanPoczatkowy = K("500");
        odp.PowiazWolne = p.powiaz;
        odp.ZamknijBiezacy = p.zamknij;
        odp.ZamknijInne = p.inne;
        // The answers are passed in directly, so the question hook plays no part here.
        TRaportKasowy* nowy = kasa->NowyRaportZ(odp);
        ASSERT_NE(nowy, nullptr);
        EXPECT_EQ(nowy->Numer(), QStringLiteral("2"));
        EXPECT_FALSE(nowy->Zamkniety());
        // Here closing the current report does not take the free entry by itself: in the third row
        // the report is closed with linking off, and the KP stays free.
        EXPECT_EQ(wolny->GUID_Raportu() == biezacy->sGUID(), p.wolnyPowiazany);
        EXPECT_EQ(biezacy->Zamkniety(), p.biezacyZamkniety);
        EXPECT_EQ(inny->Zamkniety(), p.innyZamkniety);
        EXPECT_EQ(nowy->StanKoncowy(), K(p.stanNowego));
        // The new report becomes current even in the rows where older ones stay open, as it comes
        // last in the store.
        EXPECT_EQ(kasa->BiezacyRaport(), nowy);
        // For a row without an expected line, the stem "pozosta" must not occur in a message,
        // which covers both plural forms.
        if (*p.pozostalych)
            EXPECT_TRUE(pokazanoKomunikat(QString::fromUtf8(p.pozostalych)));
        else
            EXPECT_FALSE(pokazanoKomunikat(QStringLiteral("pozosta")));
    }
}

// The next number is found by looking through the desks, not just the one in use. KP and KW run in
// separate series, so the two KP numbers do not move the KW, which starts at 1; the year comes
// from the fixture's clock.
TEST_F(KasaTest, NumeryKPNiePowtarzajaSieMiedzyKasami)
{
    // desk 2 holds KP/1 and KP/2: desk 1's next entry must not take either of them again
    for (const char* numer : {"KP/1/2026", "KP/2/2026"}) {
        auto* kp = new TKP();
        kp->SetNumer(QString::fromLatin1(numer));
        Kasa(2)->AddItem(kp);
    }
    TKP nowy;
    EXPECT_EQ(nowy.GetKolejnyNumer(), QStringLiteral("KP/3/2026"));
    TKW kw;
    EXPECT_EQ(kw.GetKolejnyNumer(), QStringLiteral("KW/1/2026"));
}

// "Powiąż z fakturą..." fills the window again from the entry: the amount and title typed before
// the link stay, and the link takes only the invoice and its party.
TEST_F(KasaTest, PowiazanieZFakturaZostawiaWpisaneKwotyITytul)
{
    // The invoice is for 80 and the user types 75, so an amount overwritten by the link would be
    // noticed.
    TFaktura* f = faktura("80");
    // the program's pick dialog, as the main window sets it
    const TPickHook dawny = PickHook;
    RegisterWoxPickDialog();
    TKasaX1* kasa = Kasa(1);
    auto* kp = static_cast<TKP*>(TWpisKasowy::CreateWRaporcie(TKP::StaticClass(), 0, kasa->BiezacyRaport(), kasa, nullptr));
    kasa->AddItem(kp);
    Currency pokazanaKwota;
    QString pokazanyTytul;
    bool wybrano = false;
    // The answer runs while Edytuj is waiting in its modal window, so the steps inside it act on
    // the open window, and the checks on the record come after Edytuj returns.
    OdpowiedziOkien odp({[&](QWidget* w) {
        auto* okno = qobject_cast<TeKasa_Wpis*>(w);
        ASSERT_NE(okno, nullptr);
        okno->eKwota[0]->setText(QStringLiteral("75"));
        okno->eTytulem[0]->setText(QStringLiteral("Zapłata za serwis"));
        // the invoice list opens from within this window: answered by a timer of its own
        QTimer::singleShot(20, [&wybrano] {
            if (auto* p = qobject_cast<TePickDlg*>(QApplication::activeModalWidget())) {
                p->lb->setCurrentRow(0);
                wybrano = true;
                p->accept();
            }
        });
        RunHandler([okno] { okno->PowiazZFakturaClick(); });
        // The fields are read before "Gotowe" is clicked, which shows what the window displays
        // after the link; the record itself is checked separately below.
        pokazanaKwota = okno->eKwota[0]->GetValue();
        pokazanyTytul = okno->eTytulem[0]->text();
        okno->bGotowe->click();
    }});
    EXPECT_TRUE(TeKasa_Wpis::Edytuj(*kp));
    PickHook = dawny;
    QStringList komunikaty;
    for (const auto& m : ScriptedMessages::instance().shown)
        komunikaty << m.text;
    // No scripted answer may be left over, which proves that the entry window did open.
    EXPECT_EQ(odp.Pozostalo(), 0);
    EXPECT_TRUE(wybrano) << komunikaty.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pokazanaKwota, K("75"));
    EXPECT_EQ(pokazanyTytul, QStringLiteral("Zapłata za serwis"));
    EXPECT_EQ(kp->GUID_Faktury(), f->sGUID());
    EXPECT_EQ(kp->Kwota(), K("75"));
    EXPECT_EQ(kp->Tytulem(), QStringLiteral("Zapłata za serwis"));
}

// A foreign entry or card payment whose day has no rate is refused on "Gotowe": the stored record
// keeps its amount and text, in memory and in its file, when the user then closes the window.
TEST_F(KasaTest, OdmowaBezKursuNieZmieniaZapisanegoRekordu)
{
    constexpr int EUR = 22;
    // a day after today: no table of rates can exist for it
    const TDateTime bezKursu = Date() + 5;
    TKasaX1* kasa = Kasa(1);
    auto* kp = new TKP();
    kp->SetintWaluta(EUR);
    kp->SetData(bezKursu);
    kp->SetKwota(K("100"));
    kp->SetTytulem(QStringLiteral("Zaliczka"));
    kasa->AddItem(kp);
    // The GUID is copied while the entry is at hand, because the desk is closed and read again
    // later and the entry has to be found anew.
    const QString guidKP = kp->sGUID();
    auto* karta = new TPlatnoscKarta();
    karta->SetintWaluta(EUR);
    karta->SetDataOperacji(bezKursu);
    karta->SetKwotaOperacji(K("50"));
    karta->SetOpis(QStringLiteral("Terminal 1"));
    BazaPlatnosciElektronicznych()->AddItem(karta);

    // Both windows are bound to their records and driven by calling their handlers, without a
    // modal loop, so the EAbort of "Gotowe" reaches the test directly.
    TeKasa_Wpis oknoWpisu;
    oknoWpisu.Ustaw(kp);
    TeKarta oknoKarty;
    oknoKarty.Ustaw(karta);
    struct Przypadek {
        const char* okno;
        // The steps of one attempt: fill the window from the record, type other values, confirm.
        // As functions they let one loop test two unrelated windows.
        std::function<void()> pokaz, wpisz, gotowe;
        std::function<QString()> stan;   // amount and text of the record
        const char* oczekiwany;
    };
    const Przypadek przypadki[] = {
        {"TeKasa_Wpis", [&] { oknoWpisu.FormShow(); },
         [&] {
             oknoWpisu.eKwota[0]->setText(QStringLiteral("250"));
             oknoWpisu.eTytulem[0]->setText(QStringLiteral("Inny tytuł"));
         },
         [&] { oknoWpisu.bGotoweClick(); }, [&]() -> QString { return MoneyText(false, kp->Kwota()) + QLatin1Char('|') + kp->Tytulem(); },
         "100,–|Zaliczka"},
        {"TeKarta", [&] { oknoKarty.FormShow(); },
         [&] {
             oknoKarty.eKwota->setText(QStringLiteral("70"));
             oknoKarty.eOpis->setText(QStringLiteral("Terminal 2"));
         },
         [&] { oknoKarty.bGotoweClick(); },
         [&]() -> QString { return MoneyText(false, karta->KwotaOperacji()) + QLatin1Char('|') + karta->Opis(); }, "50,–|Terminal 1"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        p.pokaz();
        p.wpisz();
        ScriptedMessages::instance().clear();
        // The refusal leaves the handler as an EAbort, after the user has been told that the rate
        // is missing.
        EXPECT_THROW(p.gotowe(), EAbort);
        EXPECT_TRUE(pokazanoKomunikat(QStringLiteral("Brak kursu waluty EUR")));
        // This reads the record, not the window: the window now holds 250 and "Inny tytuł", while
        // the record must still give 100 and "Zaliczka". MoneyText writes a whole amount with a
        // dash in place of the grosze.
        EXPECT_EQ(p.stan(), QString::fromUtf8(p.oczekiwany));
    }
    // what the files hold
    kasa->Zamknij();
    kasa->Wczytaj();
    auto* zPliku = dynamic_cast<TKP*>(kasa->ZnajdzWpis(guidKP));
    ASSERT_NE(zPliku, nullptr);
    EXPECT_EQ(zPliku->Kwota(), K("100"));
    EXPECT_EQ(zPliku->Tytulem(), QStringLiteral("Zaliczka"));
}

// A KP outside a desk and a report must still fill its variables without failing. Its own
// variables are compared line by line, in order, with a stored list.
TEST_F(KasaTest, ZmienneWydrukuKPBezRaportuIKasy)
{
    TKP kp;
    kp.SetNumer(QStringLiteral("KP/5/2026"));
    kp.SetKwotaN(1, K("100"));
    kp.SetKwotaN(2, K("23.45"));
    kp.SetTytulemN(1, QStringLiteral("Zapłata"));
    kp.SetTytulemN(2, QStringLiteral("za fakturę"));
    kp.SetDoDokumentu(QStringLiteral("FV/1/2026"));
    kp.Dane()->SetFirma(QStringLiteral("Łukasz Żółć"));
    TWoxStrings pola;
    kp.FillPlaceholders(pola);
    QStringList linie;
    bool wlasne = false;
    for (int i = 0; i < pola.Count(); ++i) {
        // the entry's own variables follow the party variables
        if (pola.Strings(i).startsWith(QStringLiteral("RAPORT=")))
            wlasne = true;
        if (wlasne)
            linie << pola.Strings(i);
    }
    QFile wzor(QStringLiteral(WOX_SOURCE_DIR "/tests/finance/data/zmienne_kp.txt"));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    // Empty lines of the file are dropped, so a newline at its end does not count as one more
    // variable.
    const QStringList oczekiwane = QString::fromUtf8(wzor.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(linie, oczekiwane) << linie.join(QLatin1Char('\n')).toStdString();
    bool klient = false;
    for (int i = 0; i < pola.Count(); ++i)
        klient = klient || (pola.Strings(i).startsWith(QStringLiteral("KLIENT")) && pola.Strings(i).contains(QStringLiteral("Łukasz Żółć")));
    EXPECT_TRUE(klient);

    // with a report and a desk, both are named
    auto* kasa = Kasa(1);
    TRaportKasowy* r = kasa->BiezacyRaport();
    r->SetNumer(QStringLiteral("R/1"));
    auto* wKasie = static_cast<TKP*>(TWpisKasowy::CreateWRaporcie(TKP::StaticClass(), 0, r, kasa, nullptr));
    kasa->AddItem(wKasie);
    TWoxStrings z;
    wKasie->FillPlaceholders(z);
    // IndexOf gives a negative result when the text is not in the list, so 0 or more means that
    // the line is present.
    EXPECT_GE(z.IndexOf(QStringLiteral("RAPORT=R/1")), 0);
    EXPECT_GE(z.IndexOf(QStringLiteral("GUID-RAPORTU=") + r->sGUID()), 0);
    EXPECT_GE(z.IndexOf(QStringLiteral("KASA=Kasa1")), 0);
}

TEST_F(KasaTest, RaportZWlasnymiWpisamiWracaZPliku)
{
    TKasaX1* kasa = Kasa(1);
    auto* r = TRaportKasowy::CreateZDanymi(0, nullptr, QStringLiteral("R/1"), QStringLiteral("Czerwiec"), K("10"));
    kasa->AddItem(r);
    auto* kp = new TKP();
    kp->SetKwota(K("15.5"));
    kp->SetNumer(QStringLiteral("KP/9"));
    kp->Dane()->SetFirma(QStringLiteral("Żaneta Ćwik"));
    r->Wpisy()->AddItem(kp);
    // The entry went into the report's own list after the report was added to the desk, so the
    // report is marked as changed before the desk is closed and read again.
    r->Lock();
    r->SetModified(true);
    r->Unlock();
    const QString guidKP = kp->sGUID();

    kasa->Zamknij();
    kasa->Wczytaj();
    // Taking the element with value(0) gives null for an empty list, so a report that did not come
    // back fails the next check instead of causing an access out of range.
    TRaportKasowy* wczytany = kasa->Raporty().value(0);
    ASSERT_NE(wczytany, nullptr);
    EXPECT_EQ(wczytany->Nazwa(), QStringLiteral("Czerwiec"));
    ASSERT_EQ(wczytany->Wpisy()->Count(), 1);
    // The cast also checks that the entry came back as a TKP and not merely as some cash entry.
    auto* w = dynamic_cast<TKP*>(wczytany->Wpisy()->GetItem(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kwota(), K("15.5"));
    EXPECT_EQ(w->Dane()->Nazwa(), QStringLiteral("Żaneta Ćwik"));
    // The opening 10 plus the entry's 15.5, which shows that both the report's balance and its
    // inner list were read.
    EXPECT_EQ(wczytany->StanKoncowy(), K("25.5"));
    // a payment finds the KP inside the report by its GUID
    EXPECT_EQ(w->sGUID(), guidKP);
    EXPECT_EQ(kasa->ZnajdzWpis(guidKP), w);
    EXPECT_EQ(kasa->ZnajdzWgGUIDW(guidKP, &TKP::StaticClass(), true), w);
    // The links from the entry up to its report and desk have to be in place again after reading,
    // although the entry sits one level down, inside the report.
    EXPECT_EQ(w->Raport(), wczytany);
    EXPECT_EQ(w->Kasa(), kasa);
}

// On a fresh identity the plain list names Kasa1 although nothing was added to it, while the list
// of empty desks names all of them. One report in desk 4 moves that desk from the second list to
// the first.
TEST_F(KasaTest, ListaKasNaSwiezejTozsamosci)
{
    auto nazwy = [](const QList<TPozycjaListyKas>& l) {
        QStringList n;
        for (const auto& p : l)
            n << p.Nazwa;
        return n;
    };
    EXPECT_EQ(nazwy(ListaKas(0)), QStringList{QStringLiteral("Kasa1")});
    EXPECT_EQ(nazwy(ListaKas(kasyTylkoPuste)).value(0), QStringLiteral("Kasa1"));
    EXPECT_EQ(ListaKas(kasyTylkoPuste).size(), IloscKas);
    Kasa(4)->AddItem(new TRaportKasowy());
    EXPECT_EQ(nazwy(ListaKas(0)), (QStringList{QStringLiteral("Kasa1"), QStringLiteral("Kasa4")}));
    EXPECT_FALSE(nazwy(ListaKas(kasyTylkoPuste)).contains(QStringLiteral("Kasa4")));
}

// The program ships a KP and a KW template: the record's template mask finds it, and every variable
// it names is filled from the entry (a cancelled entry says so).
TEST_F(KasaTest, WzorceKPIKWZProgramuWypelnione)
{
    auto* kasa = Kasa(1);
    TRaportKasowy* r = kasa->BiezacyRaport();
    r->SetNumer(QStringLiteral("R/3"));
    struct Przypadek {
        const TwoxClass* klasa;
        const char* plik;
        const char* tytul;
        const char* strona;
    };
    const Przypadek przypadki[] = {
        {&TKP::StaticClass(), "wzorzec_kp.wox", "KP - DOWÓD WPŁATY nr <B>W/1</B>", "Wpłacający: "},
        {&TKW::StaticClass(), "wzorzec_kw.wox", "KW - DOWÓD WYPŁATY nr <B>W/1</B>", "Odbiorca: "},
    };
    // A template variable stands in square brackets, so a bracketed piece left in the finished
    // text means a name that the entry did not fill.
    const QRegularExpression niewypelnione(QStringLiteral("\\[[^\\]]*\\]"));
    for (const Przypadek& p : przypadki) {
        auto* w = TWpisKasowy::CreateWRaporcie(*p.klasa, 0, r, kasa, nullptr);
        kasa->AddItem(w);
        w->SetNumer(QStringLiteral("W/1"));
        w->SetKwotaN(1, K("250"));
        w->SetTytulemN(1, QStringLiteral("Zaliczka na paliwo"));
        w->Dane()->SetFirma(QStringLiteral("Łukasz Żółć"));
        const QStringList maski = w->GetRecObject()->Templates();
        ASSERT_EQ(maski.size(), 1);
        EXPECT_EQ(ZnajdzPlikWzorca(maski.first(), false), QStringLiteral(":/wzorce/") + QString::fromUtf8(p.plik));
        // The same entry is printed as valid and as cancelled, so the note about cancelling must
        // appear in the second text and be absent from the first.
        for (bool anulowany : {false, true}) {
            w->SetAnulowany(anulowany);
            TWoxStrings pola;
            w->FillPlaceholders(pola);
            const QString tekst = WypelnijWzorzec(maski.first(), pola, false);
            // The texts come from different sources: the template's own wording, the party, the
            // title, the report, the desk and the amount of 250 put into words.
            for (const QString& z : {QString::fromUtf8(p.tytul), QString::fromUtf8(p.strona), QStringLiteral("Łukasz Żółć"),
                                     QStringLiteral("dwieście pięćdziesiąt"), QStringLiteral("Zaliczka na paliwo"),
                                     QStringLiteral("Raport kasowy: R/3"), QStringLiteral("Kasa: Kasa1")})
                EXPECT_TRUE(tekst.contains(z)) << p.plik << ": " << z.toStdString() << "\n" << tekst.toStdString();
            EXPECT_EQ(tekst.contains(QStringLiteral("DOKUMENT ANULOWANY")), anulowany) << p.plik;
            EXPECT_FALSE(niewypelnione.match(tekst).hasMatch()) << p.plik << "\n" << tekst.toStdString();
        }
    }
}

} // namespace
