// Contributions booked into the book as costs: the social and the health entry of a ZUS
// contributions record, the yearly health-cost limit of the flat tax with its remark, the
// refusals, and the two pull-ins over a list of records (duplicates, other classes, the years
// before and after the tables).
#include "KsiegaFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "store/WoxList.h"
#include "tax/woxSkladkiZUS.h"

#include <QDate>
#include <map>

namespace {

// Feeds the book with figures chosen by the test. Each record is a real TSkladkiZUS, but the book
// reads its amounts, name and dates through the SkladkiZUS hook, which looks them up in figury by
// the record's address. Changing the record's own fields would therefore not change these figures.
class KsiegaSkladkiTest : public KsiegaTest {
protected:
    void SetUp() override
    {
        KsiegaTest::SetUp();
        // The lambda keeps this, so it must not outlive the case; KsiegaTest::TearDown replaces
        // the hooks. An object with no entry in figury gets default figures instead of a failure.
        KsiazkaHooks.SkladkiZUS = [this](TWoxCommonObject& z) {
            auto it = figury.find(&z);
            return it == figury.end() ? TSkladkiDlaKsiazki() : it->second;
        };
    }
    void TearDown() override
    {
        // The list goes first because it still refers to the records deleted in the next step.
        lista.Oproznij();
        for (TWoxCommonObject* z : wlasne)
            delete z;
        KsiegaTest::TearDown();
    }
    // A contributions record whose figures, as the book reads them, are the given ones.
    TWoxCommonObject* skladki(const char* spoleczne, const char* zdrowotne, const QString& nazwa, QDate zaplata)
    {
        auto* z = new TSkladkiZUS();
        TSkladkiDlaKsiazki f;
        f.RazemSpoleczneFP = Zl(spoleczne);
        f.Zdrowotne = Zl(zdrowotne);
        f.Nazwa = nazwa;
        f.DataZaplaty = QDateToDateTime(zaplata);
        // The deduction dates lie one and two days after the payment, so a test can see which date
        // became the booking date. A contribution paid on 20 February gives a health entry booked
        // on the 22nd, while a payment on 18 April gives a social entry booked on the 19th.
        f.DataOdliczeniaSpolecznego = QDateToDateTime(zaplata.addDays(1));
        f.DataOdliczeniaZdrowotnego = QDateToDateTime(zaplata.addDays(2));
        figury[z] = f;
        wlasne << z;
        lista.DodajObiekt(z, true);
        return z;
    }

    std::map<TWoxCommonObject*, TSkladkiDlaKsiazki> figury;
    QList<TWoxCommonObject*> wlasne;
    TwoxTempList lista;
};

TEST_F(KsiegaSkladkiTest, ZdrowotnaDoLimituRokuZUwaga)
{
    firma(true);
    TMiesiacKsiazka* sty = ksiazka(2024, 1);
    // The Koszt_ZUS_zdrowotne mark makes this cost count against the yearly limit, which leaves
    // 11600 - 9000 = 2600 for the rest of 2024.
    wpisKsiazki(sty, 20, {{rkPozostaleWydatki, "9000"}})->SetKoszt_ZUS_zdrowotne(true);
    TMiesiacKsiazka* lut = ksiazka(2024, 2);
    TWoxCommonObject* z1 = skladki("0", "3000", QStringLiteral("01/2024"), QDate(2024, 2, 20));
    TWoxCommonObject* z2 = skladki("0", "500", QStringLiteral("02/2024"), QDate(2024, 3, 20));

    // Of the 3000 paid only the remaining 2600 becomes a cost. The remark keeps the full payment,
    // the limit and the earlier use, so the cut can be followed later.
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::CreateZeSkladki(lut, true, z1));
    EXPECT_EQ(w->PozostaleWydatki(), Zl("2600"));
    EXPECT_EQ(w->Uwagi(), QStringLiteral("Składka ") + ZlotyText(false, Zl("3000")) +
                              QStringLiteral(" · koszt ograniczony do limitu ") + ZlotyText(false, Zl("11600")) +
                              QStringLiteral(" · wcześniej wykorzystano ") + ZlotyText(false, Zl("9000")));
    EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("Składka zdrowotna"));
    EXPECT_EQ(w->GetOpisZdarzenia(), QStringLiteral("Opłacona składka zdrowotna za 01/2024"));
    EXPECT_EQ(w->NazwaKontrahenta(), QStringLiteral("Zakład Ubezpieczeń Społecznych"));
    EXPECT_EQ(w->GUID_Dokumentu(), z1->sGUID());
    EXPECT_TRUE(w->Automatyczny());
    EXPECT_TRUE(w->Koszt_ZUS_zdrowotne());
    EXPECT_EQ(DateTimeToQDate(w->DataZdarzenia()), QDate(2024, 2, 20));
    EXPECT_EQ(DateTimeToQDate(w->DataWpisu()), QDate(2024, 2, 22));
    // The month's list takes the entry over, hence release(). With it the year has used 9000 +
    // 2600 = 11600, the whole limit, and the 500 of z2 finds no room.
    lut->Wpisy()->AddItem(w.release());

    EXPECT_THROW(TWpisKsiazki::CreateZeSkladki(lut, true, z2), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Już wykorzystano limit odliczenia składki zdrowotnej!"));
    // The limit is used up for z1 too, yet the answer is the duplicate message, so the duplicate
    // check has to come before the limit check.
    EXPECT_THROW(TWpisKsiazki::CreateZeSkladki(lut, true, z1), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Już jest to odliczenie zdrowotne.")));

    // A contribution that fits reports what is left of the limit.
    TMiesiacKsiazka* maj = ksiazka(2025, 5);
    // The limit follows the year of the book month, not of the payment: z2 was paid in March 2024,
    // but in May 2025 it draws on a fresh 12900, and 12900 - 500 = 12400 remains.
    std::unique_ptr<TWpisKsiazki> m(TWpisKsiazki::CreateZeSkladki(maj, true, z2));
    EXPECT_EQ(m->PozostaleWydatki(), Zl("500"));
    EXPECT_EQ(m->Uwagi(), QStringLiteral("Wcześniej od początku roku wykorzystano ") + ZlotyText(false, Currency()) +
                              QStringLiteral(" · pozostały limit: ") + ZlotyText(false, Zl("12400")));
}

TEST_F(KsiegaSkladkiTest, AnulowanyKosztNieZuzywaLimitu)
{
    firma(true);
    TMiesiacKsiazka* sty = ksiazka(2024, 1);
    // The amount equals the whole limit of 2024. If the cancelled entry counted, the 700 below
    // would be refused instead of booked in full.
    TWpisKsiazki* anulowany = wpisKsiazki(sty, 20, {{rkPozostaleWydatki, "11600"}});
    anulowany->SetKoszt_ZUS_zdrowotne(true);
    anulowany->SetAnulowany(true);
    std::unique_ptr<TWpisKsiazki> w(
        TWpisKsiazki::CreateZeSkladki(ksiazka(2024, 2), true, skladki("0", "700", QStringLiteral("01/2024"), QDate(2024, 2, 20))));
    EXPECT_EQ(w->PozostaleWydatki(), Zl("700"));
}

TEST_F(KsiegaSkladkiTest, OdmowyKonstruktora)
{
    // The company is not set up with firma(true) here, so the month is not on the flat tax and the
    // health refusal can be reached.
    TMiesiacKsiazka* skala = ksiazka(2024, 3);
    TWoxCommonObject* z = skladki("1000", "300", QStringLiteral("02/2024"), QDate(2024, 3, 20));
    TWoxCommonObject* bezSpolecznych = skladki("0", "300", QStringLiteral("02/2024"), QDate(2024, 3, 20));
    struct Przypadek {
        TMiesiacKsiazka* m;
        bool zdrowotna;
        TWoxCommonObject* z;
        const char* poczatek;
    };
    // The first row breaks two rules at once, no record and no flat tax, and its message shows
    // that the record is checked first. In the last row the health amount of 300 does not help: a
    // social entry needs a social total.
    const Przypadek przypadki[] = {
        {skala, true, nullptr, "Nie ma składki!"},
        {skala, true, z, "Składka zdrowotna w koszty wyłącznie w podatku liniowym!"},
        {skala, false, bezSpolecznych, "Nie ma składki społecznej."},
    };
    for (const auto& p : przypadki) {
        EXPECT_THROW(TWpisKsiazki::CreateZeSkladki(p.m, p.zdrowotna, p.z), EAbort);
        EXPECT_TRUE(ostatniKomunikat().startsWith(QString::fromUtf8(p.poczatek))) << ostatniKomunikat().toStdString();
    }
    // A year past the tables is cancelled without a box.
    const int pokazanych = pokazane().size();
    // The explicit try and catch gives access to the exception's text, which is the one place the
    // reason appears when no box is shown.
    try {
        std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::CreateZeSkladki(ksiazka(2027, 1), false, z));
        ADD_FAILURE() << "booked without the year's figures";
    } catch (const EAbort& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Brak potrzebnych danych.")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Składki ZUS za 2027")));
    }
    EXPECT_EQ(pokazane().size(), pokazanych);
}

TEST_F(KsiegaSkladkiTest, ZasysanieSpolecznychBezDuplikatow)
{
    TMiesiacKsiazka* m = ksiazka(2025, 4);
    m->SetZUSspoleczne(Zl("999"));
    TWoxCommonObject* z = skladki("1773.96", "0", QStringLiteral("03/2025"), QDate(2025, 4, 18));
    skladki("0", "400", QStringLiteral("bez społecznych"), QDate(2025, 4, 18));
    TWoxCommonObject* usuniety = skladki("50", "0", QStringLiteral("usunięty"), QDate(2025, 4, 18));
    usuniety->SetUsuniety(true);
    auto* obcy = new TWpisKsiazki();   // another class in the list is skipped
    wlasne << obcy;
    lista.DodajObiekt(obcy, true);

    // Four objects are in the list and one is booked. The others drop out for a zero social total,
    // for being marked deleted and for being of another class.
    EXPECT_EQ(m->ZassijSkladkiSpoleczne(lista), 1);
    EXPECT_EQ(m->ZUSspoleczne(), Currency()) << "from 2022 the contributions are costs, not a deduction";
    ASSERT_EQ(m->IleWpisow(), 1);
    TWpisKsiazki* w = m->GetWpis(0);
    EXPECT_EQ(w->PozostaleWydatki(), Zl("1773.96"));
    EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("Ubezpieczenie społeczne"));
    EXPECT_EQ(w->GetOpisZdarzenia(), QStringLiteral("Opłacone składki na ubezpieczenie społeczne i Fundusz Pracy za 03/2025"));
    EXPECT_TRUE(w->Koszt_ZUS_spoleczne());
    EXPECT_EQ(DateTimeToQDate(w->DataWpisu()), QDate(2025, 4, 19));
    EXPECT_EQ(m->WpisSkladki(z->sGUID(), false), w);
    // The entry booked above carries the record's GUID, by which WpisSkladki found it; the same
    // record is therefore not booked twice.
    EXPECT_EQ(m->ZassijSkladkiSpoleczne(lista), 0) << "a second run adds nothing";
    m->Przelicz();
    EXPECT_EQ(m->KosztyZUS_spoleczne(), Zl("1773.96"));
    // Emptying the list does not delete the records: wlasne still holds them and TearDown frees
    // them.
    lista.Oproznij();

    TMiesiacKsiazka* stary = ksiazka(2021, 4);
    stary->SetZUSspoleczne(Zl("999"));
    skladki("1000", "0", QStringLiteral("03/2021"), QDate(2021, 4, 15));
    EXPECT_EQ(stary->ZassijSkladkiSpoleczne(lista), 0);
    EXPECT_EQ(stary->ZUSspoleczne(), Zl("999")) << "before 2022 the month keeps its own deduction";
}

TEST_F(KsiegaSkladkiTest, ZasysanieZdrowotnychRaportujeIIdzieDalej)
{
    firma(true);
    TMiesiacKsiazka* m = ksiazka(2024, 12);
    // Both fields start above zero so that the test can see the pull-in clear them.
    m->SetZUSzdrowotne(Zl("10"));
    m->SetZdrowotneOdl(Zl("5"));
    // The earlier cost leaves 11600 - 11000 = 600 of the 2024 limit.
    wpisKsiazki(ksiazka(2024, 6), 20, {{rkPozostaleWydatki, "11000"}})->SetKoszt_ZUS_zdrowotne(true);
    skladki("0", "700", QStringLiteral("10/2024"), QDate(2024, 11, 20));   // 600 left: booked in part
    skladki("0", "700", QStringLiteral("11/2024"), QDate(2024, 12, 20));   // nothing left: reported
    // Both records are tried in December's book, although the first was paid in November. The
    // first takes the last 600 and the second is refused. That refusal becomes a message and does
    // not reach the caller as an exception, so the result counts booked entries alone.
    EXPECT_EQ(m->ZassijSkladkiZdrowotne(lista), 1);
    EXPECT_EQ(m->ZUSzdrowotne(), Currency());
    EXPECT_EQ(m->ZdrowotneOdl(), Currency());
    ASSERT_EQ(m->IleWpisow(), 1);
    EXPECT_EQ(m->GetWpis(0)->PozostaleWydatki(), Zl("600"));
    int bledow = 0;
    for (const auto& k : pokazane())
        if (k.text.startsWith(QStringLiteral("Składka zdrowotna nie została zassana."))) {
            ++bledow;
            EXPECT_TRUE(k.text.contains(QStringLiteral("Już wykorzystano limit odliczenia składki zdrowotnej!")));
        }
    EXPECT_EQ(bledow, 1);

    // The company is still on the flat tax; the mark on the month itself decides.
    m->SetPodatekLiniowy(false);
    EXPECT_EQ(m->ZassijSkladkiZdrowotne(lista), 0) << "the scale books no health contribution";
}

} // namespace
