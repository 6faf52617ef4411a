// The KST tables: the rate line found by the whole number, then by two and one characters;
// a value without a rate; the intangibles' own rates; the shipped tables in their code page.
#include "SrodkiFixture.h"

#include "platform/CodePages.h"

namespace {

TTabelaKST kstTabela(const QString& tekst)
{
    return TTabelaKST::ZBajtow(platform::encode(tekst, platform::CodePage::Windows1250));
}

} // namespace

class TabeleKSTTest : public SrodkiTest {};

TEST_F(TabeleKSTTest, StawkaZNajdluzszegoPasujacegoPrzedrostka)
{
    UstawTabeleKST(kstTabela(QStringLiteral("491=Zespoły komputerowe\r\n401=Obrabiarki\r\n")),
                   kstTabela(QStringLiteral("4=10\tMaszyny\r\n49=20\tInne\r\n492=\tBez stawki\r\n")));
    const std::tuple<const char*, const char*, const char*, const char*> przypadki[] = {
        {"491", "20", "Inne", "Zespoły komputerowe"},
        {"401", "10", "Maszyny", "Obrabiarki"},
        {"492", "0", "Bez stawki", ""},
        {"741", "0", "", ""},
        {"", "0", "", ""},
    };
    for (const auto& [kst, stawka, opis, klasa] : przypadki) {
        TSrodekTrwaly s;
        s.SetNumerKST(QString::fromUtf8(kst));
        EXPECT_EQ(s.StawkaKST(), Kw(stawka)) << kst;
        EXPECT_EQ(s.OpisStawkiKST(), QString::fromUtf8(opis)) << kst;
        EXPECT_EQ(s.OpisKST(), QString::fromUtf8(klasa)) << kst;
    }
}

TEST_F(TabeleKSTTest, WartosciNiematerialneMajaWlasneStawki)
{
    UstawTabeleKST(kstTabela(QString()), kstTabela(QStringLiteral("4=10\tMaszyny\r\n")));
    const std::tuple<bool, bool, bool, const char*> przypadki[] = {
        {true, false, false, "50"}, {false, true, false, "50"}, {true, true, true, "50"},
        {false, false, true, "100"}, {false, false, false, "20"},
    };
    for (const auto& [licencja, prawa, prace, stawka] : przypadki) {
        TSrodekTrwaly s;
        s.SetWartoscNiematerialna(true);
        s.SetNumerKST(QStringLiteral("4"));   // never read for an intangible
        s.SetWNiP_LicencjeNaProgramy(licencja);
        s.SetWNiP_PrawaAutorskie(prawa);
        s.SetWNiP_KosztyZakPracRozw(prace);
        EXPECT_EQ(s.StawkaKST(), Kw(stawka));
    }
    TSrodekTrwaly oba;
    oba.SetWartoscNiematerialna(true);
    oba.SetWNiP_PrawaAutorskie(true);
    oba.SetWNiP_LicencjeNaProgramy(true);
    EXPECT_EQ(oba.Rodzaj(), QStringLiteral("WNiP - licencja na oprogramowanie komputerowe"));
}

// The rate of the KST shown is the rate saved: it fills an empty annual rate and follows a
// change of the class, while a rate the user typed stays.
TEST_F(TabeleKSTTest, StawkaRocznaBierzeStawkeKlasyKST)
{
    UstawTabeleKST(kstTabela(QStringLiteral("741=Samochody osobowe\r\n")),
                   kstTabela(QStringLiteral("74=20\tPojazdy\r\n49=30\tKomputery\r\n")));
    struct Przypadek {
        const char* opis;
        const char* kst;
        const char* wpisana;     // the annual rate before
        const char* poprzednia;  // the statutory rate of the class chosen before
        const char* oczekiwana;
        bool zmiana;
    };
    const Przypadek tabela[] = {
        {"nowy samochód", "741", "0", "0", "20", true},
        {"klasa zmieniona", "491", "20", "20", "30", true},
        {"stawka wpisana zostaje", "491", "15", "20", "15", false},
        {"klasa bez stawki", "999", "0", "0", "0", false},
    };
    for (const Przypadek& p : tabela) {
        TSrodekTrwaly s;
        s.SetNumerKST(QString::fromLatin1(p.kst));
        s.SetStawkaRocznaWgKST(Kw(p.wpisana));
        EXPECT_EQ(s.UzupelnijStawkeWgKST(Kw(p.poprzednia)), p.zmiana) << p.opis;
        EXPECT_EQ(s.StawkaRocznaWgKST(), Kw(p.oczekiwana)) << p.opis;
    }
    // a car saved with the rate shown passes the rate check
    TSrodekTrwaly auto_;
    auto_.SetNumerKST(QStringLiteral("741"));
    auto_.UzupelnijStawkeWgKST();
    EXPECT_EQ(auto_.BladDanych(), QString());
}

TEST_F(TabeleKSTTest, PlikCzytanyWStronieKodowej1250ZPierwszaPasujacaLinia)
{
    const TTabelaKST t = kstTabela(QStringLiteral("741=Samochody osobowe ąęźż\r\nbez znaku\r\n741=drugi\r\n=pusta nazwa\nx=a=b"));
    EXPECT_EQ(t.Ile(), 4);
    EXPECT_EQ(t.Wartosc(QStringLiteral("741")), QStringLiteral("Samochody osobowe ąęźż"));
    EXPECT_EQ(t.Wartosc(QStringLiteral("x")), QStringLiteral("a=b"));
    // a table saved as UTF-8 by an editor reads the same: text files are read by their bytes
    EXPECT_EQ(TTabelaKST::ZBajtow(QStringLiteral("1=ą").toUtf8()).Wartosc(QStringLiteral("1")), QStringLiteral("ą"));
}

TEST_F(TabeleKSTTest, TabeleDostarczoneZProgramem)
{
    ZapomnijTabeleKST();
    EXPECT_EQ(KlasyfikacjaKST().Wartosc(QStringLiteral("741")), QStringLiteral("Samochody osobowe"));
    TSrodekTrwaly s;
    s.SetNumerKST(QStringLiteral("491"));
    EXPECT_EQ(s.StawkaKST(), Kw("30"));
    EXPECT_EQ(s.OpisKST(), QStringLiteral("Zespoły komputerowe"));
    s.SetNumerKST(QStringLiteral("806"));
    EXPECT_EQ(s.StawkaKST(), Kw("20"));
}
