// A module's own entries: web identifier and short description, kind by number, the favourite,
// automatic, start and hidden flags, the tab glyph, the last-use summary and the state texts.
#include "ShellFixtures.h"

#include "core/woxReg.h"
#include "core/woxTypes.h"
#include "core/woxStringList.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "shell/woxRejestr.h"

namespace {

// A module with a name and description of the test's choosing.
class ModulProbny : public TModul2 {
public:
    ModulProbny(quint8 nr, QString nazwa, QString opis) : TModul2(nr), nazwa_(std::move(nazwa)), opis_(std::move(opis)) {}
    QString Nazwa() const override { return nazwa_; }
    QString Opis() const override { return opis_; }

private:
    QString nazwa_, opis_;
};

} // namespace

TEST(ModulEntries, WebIdentifierAndShortDescription)
{
    ModulProbny m(51, QStringLiteral("Księga przychodów"), QStringLiteral("Pierwsze zdanie. Drugie zdanie."));
    EXPECT_EQ(m.IdWWW(), QStringLiteral("ksiega-przychodow"));
    EXPECT_EQ(m.Short(), QStringLiteral("Pierwsze zdanie."));
    const QString dlugi = QStringLiteral("Bardzo długi opis modułu bez kropki, który ciągnie się przez wiele słów i wcale nie chce się "
                                         "skończyć w rozsądnym miejscu");
    const QString krotki = ModulProbny(51, QStringLiteral("X"), dlugi).Short();
    EXPECT_LE(krotki.size(), 96);
    EXPECT_TRUE(krotki.endsWith(QStringLiteral("…"))) << krotki.toStdString();
}

TEST(ModulEntries, KindByNumber)
{
    struct P {
        int nr;
        const char16_t* rodzaj;
    };
    const P tabela[] = {{4, u"fakturowania"}, {1, u"KSEF"}, {3, u"techniczne"}, {128, u"techniczne"}, {255, u"techniczne"},
                        {54, u"magazynu"},    {15, u"kadrowe"}, {47, u"kontraheckie"}, {8, u"techniczne"}};
    for (const P& p : tabela)
        EXPECT_EQ(RodzajModulu(p.nr), QString::fromUtf16(p.rodzaj)) << p.nr;
    EXPECT_EQ(TModul2(22).Rodzaj(), QStringLiteral("fakturowania"));
}

TEST_F(ShellTest, FlagsListsGlyphAndStateText)
{
    WczytajListyModulow();
    TModul2 faktury(22);
    EXPECT_EQ(faktury.IkonaZakladki(), 0);
    faktury.UstawUlubiony(true);
    faktury.UstawUlubiony(true);
    EXPECT_EQ(ModulyUlubione()->IndexOf(QStringLiteral("Faktury")), ModulyUlubione()->Count() - 1);
    EXPECT_EQ(ModulyUlubione()->Count(), 1) << "set twice, listed once";
    EXPECT_EQ(faktury.IkonaZakladki(), 63);
    faktury.UstawAutomatyczny(true);
    EXPECT_EQ(faktury.IkonaZakladki(), 140) << "automatic wins over favourite";
    faktury.UstawAutomatyczny(false);
    faktury.UstawAutomatyczny(false);
    EXPECT_FALSE(faktury.JestAutomatyczny());

    EXPECT_FALSE(faktury.JestNaStarcie());
    faktury.UstawNaStarcie(true);
    EXPECT_TRUE(faktury.JestNaStarcie());
    EXPECT_EQ(RejestrCzytajTekst(faktury.KluczStartu(), QStringLiteral("TeFaktury"), QString()), QStringLiteral("True"));
    faktury.UstawUkryty(true);
    EXPECT_TRUE(faktury.JestUkryty());
    EXPECT_EQ(RejestrCzytajTekst(faktury.KluczRejestru(), QStringLiteral("Ukryty"), QString()), QStringLiteral("1"));
    EXPECT_EQ(faktury.OpisStanu(), QStringLiteral("ukryty\r\nustawiłeś jako uruchamiany na starcie programu\r\nustawiłeś jako ulubiony"));
    faktury.UstawNaStarcie(false);
    faktury.UstawUkryty(false);
    faktury.UstawUlubiony(false);
    EXPECT_EQ(faktury.OpisStanu(), QString());
    EXPECT_TRUE(faktury.OpisModulu().startsWith(QStringLiteral("Moduł Faktury\r\n")));
    ZwolnijListyModulow();
}

TEST_F(ShellTest, SummaryOfTheLastUse)
{
    TModul2 faktury(22);
    TPodsumowanieZRejestru p;
    faktury.Podsumowanie(p);
    EXPECT_TRUE(p.Linia.isEmpty()) << "no key, nothing read";

    TwoxReg reg(faktury.KluczRejestru());
    reg.SetString(QStringLiteral("GUID"), QStringLiteral("{12345678-1234-1234-1234-123456789012}"));
    reg.SetString(QStringLiteral("Baza-ID"), QStringLiteral("11"));
    reg.SetString(QStringLiteral("Class"), QStringLiteral("TeFaktura"));
    reg.SetString(QStringLiteral("Numer"), QStringLiteral("{12345678-1234-1234-1234-123456789012}"));
    reg.SetString(QStringLiteral("Klient"), QStringLiteral("<b>Kowalski</b>"));
    reg.SetDate(QStringLiteral("-Data"), Now() - 31);
    reg.SetInteger(QStringLiteral("-Ilość"), 7);
    faktury.Podsumowanie(p);
    EXPECT_TRUE(p.Odnosnik.startsWith(QStringLiteral("<a href=\"obj:11:{12345678-1234-1234-1234-123456789012}\">Faktura (GUID)</a>")))
        << p.Odnosnik.toStdString();
    EXPECT_TRUE(p.Linia.contains(QStringLiteral("<b>Kowalski</b>"))) << "the line keeps the client's text";
    EXPECT_EQ(p.IloscUzyc, 0) << "last use 31 days ago";
    EXPECT_GT(p.OstatnieUzycie, 0.0);
    reg.SetDate(QStringLiteral("-Data"), Now() - 2);
    faktury.Podsumowanie(p);
    EXPECT_EQ(p.IloscUzyc, 7);

    reg.SetString(QStringLiteral("Baza-ID"), QString());
    reg.SetDate(QStringLiteral("Data"), QDateTimeToDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0))));
    faktury.Podsumowanie(p);
    EXPECT_TRUE(p.Odnosnik.isEmpty());
    EXPECT_FALSE(p.Linia.startsWith(QLatin1Char('<'))) << "without Baza-ID the line starts with the date";
}
