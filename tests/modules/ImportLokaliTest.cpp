// The premises CSV file: splitting of its lines, the header and field-count checks with their
// Polish messages, Windows-1250 names and what a faulty file still gives.
#include "WspolnotyFixture.h"

#include "modules/housing/woxImportLokali.h"
#include "platform/CodePages.h"

#include <gtest/gtest.h>

namespace {

QByteArray cp1250(const QString& s) { return platform::encode(s, platform::CodePage::Windows1250); }

const QString naglowek7 = QStringLiteral("Budynek,Klatka,Piętro,Lokal,Nazwisko,Imiona,Powierzchnia");

} // namespace

TEST(PodzielLinieLokali, FieldsOfOneLine)
{
    const struct {
        const char* linia;
        QStringList pola;
    } przypadki[] = {
        {"A,1,2", {"A", "1", "2"}},
        {"  A , 1 ,\t2  ", {"A", "1", "2"}},
        {"\"Anna Maria\",x", {"Anna Maria", "x"}},
        {"Anna Maria,x", {"Anna", "Maria", "x"}},
        {"\"a,b\",\"say \"\"hi\"\"\"", {"a,b", "say \"hi\""}},
        {"\"open to the end, still", {"open to the end, still"}},
        {"a,b,", {"a", "b", ""}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"Ilość MP", {"Ilość", "MP"}},
        {"\"Ilość MP\"", {"Ilość MP"}},
        {"", {}},
        {"  \t ", {}},
        {"single", {"single"}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PodzielLinieLokali(QString::fromUtf8(p.linia)), p.pola) << p.linia;
}

TEST(LiniePlikuLokali, EveryLineEndAndPolishLettersOfWindows1250)
{
    EXPECT_EQ(LiniePlikuLokali(QByteArray("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(LiniePlikuLokali(QByteArray("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(LiniePlikuLokali(QByteArray()), QStringList());
    // "Żółć" in Windows-1250 bytes
    EXPECT_EQ(LiniePlikuLokali(QByteArray("\xaf\xf3\xb3\xe6")), QStringList{QStringLiteral("Żółć")});
}

class ImportLokaliTest : public WspolnotyTest {
protected:
    TOdczytLokali czytaj(const QStringList& linie)
    {
        TOdczytLokali r;
        CzytajLokaleCSV(cp1250(linie.join(QStringLiteral("\r\n"))), w_, r);
        return r;
    }
    void SetUp() override
    {
        WspolnotyTest::SetUp();
        w_ = wspolnota();
    }
    TWspolnota* w_ = nullptr;
};

TEST_F(ImportLokaliTest, FileCasesGiveTheirPremisesOrTheirMessage)
{
    const struct {
        const char* nazwa;
        QStringList linie;
        int lokali;
        const char* blad;   // the start of the message, empty for none
    } przypadki[] = {
        {"seven names accepted", {naglowek7, "A,1,2,5,Kowalska,Anna,54", "A,1,2,6,Nowak,Jan,40"}, 2, ""},
        {"without Powierzchnia refused",
         {"Budynek,Klatka,Piętro,Lokal,Nazwisko,Imiona", "A,1,2,5,Kowalska,Anna", "A,1,2,6,Nowak,Jan"}, 0,
         "Lista pól jest zbyt krótka.\r\nMożliwe pola:\r\nBudynek,Klatka,Piętro,Lokal,Licznik,Mianownik,KW,Nazwa,Nazwisko,Imiona,Osób,"
         "Powierzchnia,MP,Ilość MP"},
        {"quoted Anna Maria is one field", {naglowek7, "A,1,2,5,Kowalska,\"Anna Maria\",54", "A,1,2,6,Nowak,Jan,40"}, 2, ""},
        {"unquoted Anna Maria stops at its line",
         {naglowek7, "A,1,2,6,Nowak,Jan,40", "A,1,2,5,Kowalska,Anna Maria,54", "A,1,2,7,Zieliński,Piotr,33"}, 1,
         "Linia 3 zawiera nieprawidłową ilość pól.\r\nPowinno być: 7 budynek,klatka,piętro,lokal,nazwisko,imiona,powierzchnia"
         "\r\nJest: 8 A,1,2,5,Kowalska,Anna,Maria,54\r\nA,1,2,5,Kowalska,Anna Maria,54"},
        {"an empty line stops the reading", {naglowek7, "A,1,2,5,Kowalska,Anna,54", "", "A,1,2,6,Nowak,Jan,40"}, 1,
         "Linia 3 zawiera nieprawidłową ilość pól."},
        {"a one-value line is skipped", {naglowek7, "A,1,2,5,Kowalska,Anna,54", "uwagi", "A,1,2,6,Nowak,Jan,40"}, 2, ""},
        {"two lines are too few", {naglowek7, "A,1,2,5,Kowalska,Anna,54"}, 0, "Plik musi zawierać więcej, niż 2 linie."},
    };
    for (const auto& p : przypadki) {
        const TOdczytLokali r = czytaj(p.linie);
        EXPECT_EQ(int(r.Lokale.size()), p.lokali) << p.nazwa;
        if (*p.blad)
            EXPECT_TRUE(r.Blad.startsWith(QString::fromUtf8(p.blad))) << p.nazwa << "\n" << r.Blad.toStdString();
        else
            EXPECT_TRUE(r.Blad.isEmpty()) << p.nazwa << "\n" << r.Blad.toStdString();
        // the summary counts the file's lines without the header, also when it stopped early
        EXPECT_EQ(r.PozycjiWPliku, int(p.linie.size()) - 1) << p.nazwa;
    }
}

TEST_F(ImportLokaliTest, FieldsGoToThePremisesOfTheCommunity)
{
    const TOdczytLokali r = czytaj({QStringLiteral("BUDYNEK,klatka,PIĘTRO,Lokal,Nazwisko,Imiona,Powierzchnia,Ilość MP,\"Ilość MP\""),
                                    QStringLiteral("B,2,-1,12a,Żółkiewska,\"Anna Maria\",\"54,5\",z,x,3"),
                                    QStringLiteral("B,2,0,1,Łęcki,Stanisław,40,z,y,0")});
    ASSERT_EQ(r.Lokale.size(), 2u) << r.Blad.toStdString();
    const TLokal& l = *r.Lokale[0];
    EXPECT_EQ(l.GetWspolnota(), w_);
    EXPECT_EQ(l.Budynek(), QStringLiteral("B"));
    EXPECT_EQ(l.Klatka(), QStringLiteral("2"));
    EXPECT_EQ(l.Pietro(), -1);
    EXPECT_EQ(l.NrLokalu(), QStringLiteral("12a"));
    EXPECT_EQ(l.Dane()->Nazwisko(), QStringLiteral("Żółkiewska"));
    EXPECT_EQ(l.Dane()->Imie(), QStringLiteral("Anna Maria"));
    EXPECT_EQ(l.PowierzchniaLokalu(), Kw("54.5"));
    // unquoted "Ilość MP" is the two names "ilość" and "mp"; quoted it is the count of places
    EXPECT_EQ(l.MiejscePostojowe(), QStringLiteral("x"));
    EXPECT_EQ(l.IleMiejscPostojowych(), 3);
    // nothing is stored until the user chooses
    EXPECT_EQ(w_->IleLokali(), 0);
}
