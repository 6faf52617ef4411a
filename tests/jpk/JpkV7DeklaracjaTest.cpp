// The header and the declaration part: which parts each file kind carries, the version's own
// fields, the refund group as the schema takes it, the amount format and the creation time.
#include "JpkFixture.h"

#include "platform/Clock.h"

#include <QDate>
#include <QFile>

namespace {

// Builds silent JPK_V7 drafts in memory and searches their XML for the elements of the header and
// the declaration. A test takes a month from the base fixture, books entries or sets stored fields
// and flags on it, then hands it to tresc, which returns the generated text. The result of the
// last run stays in wynik, where the tests read the refusal message. Fields set by hand come after
// AktualizujPolaJPK, as they replace what it has worked out from the entries.
class JpkDeklaracja : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        firma();
    }
    // The silent draft of the month in memory, or empty after a stop or refusal.
    QString tresc(TMiesiacVAT* m, TWersjaJPK_V7 wersja, quint8 rodzaj = rpv7Pelny)
    {
        QString p;
        // A fresh result for every run, so that the text or message of the preceding call cannot
        // pass for this one's.
        wynik = TEksport_JPK();
        return generuj(m, wersja, false, rodzaj, p, true, wynik) ? wynik.TrescXML : QString();
    }
    TEksport_JPK wynik;
};

TEST_F(JpkDeklaracja, EachKindCarriesItsPartsAndItsPurpose)
{
    struct Przypadek {
        int mm;
        bool kwartalny;
        quint8 rodzaj;
        bool deklaracja, ewidencja;
        const char* cel;
    };
    // A quarterly month carries the declaration only when it closes the quarter: 9 does, 8 does
    // not. Correcting the declaration of month 8 therefore gives a file with neither part, though
    // its header still states purpose 2.
    const Przypadek tabela[] = {
        {3, false, rpv7Pelny, true, true, "1"},
        {3, false, rpv7KorektaEwidencji, false, true, "2"},
        {3, false, rpv7KorektaDeklaracji, true, false, "2"},
        {3, false, rpv7KorektaObu, true, true, "2"},
        {3, false, rpv7TylkoEwidencja, false, true, "1"},
        {8, true, rpv7Pelny, false, true, "1"},   // the second month of a quarter
        {9, true, rpv7Pelny, true, true, "1"},
        {8, true, rpv7KorektaDeklaracji, false, false, "2"},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(p.mm).arg(p.kwartalny).arg(p.rodzaj).toStdString());
        for (int mm : {7, 8, 9})
            miesiac(2026, mm, p.kwartalny);
        TMiesiacVAT* m = miesiac(2026, p.mm, p.kwartalny);
        m->AktualizujPolaJPK();
        const QString xml = tresc(m, jpkv7_v3, p.rodzaj);
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(xml.contains(QStringLiteral("<Deklaracja>")), p.deklaracja);
        EXPECT_EQ(xml.contains(QStringLiteral("<Ewidencja>")), p.ewidencja);
        EXPECT_TRUE(xml.contains(QStringLiteral("<CelZlozenia poz=\"P_7\">%1</CelZlozenia>").arg(QString::fromLatin1(p.cel))));
        EXPECT_TRUE(xml.contains(p.kwartalny ? QStringLiteral("kodSystemowy=\"JPK_V7K (3)\"")
                                             : QStringLiteral("kodSystemowy=\"JPK_V7M (3)\"")));
        if (p.deklaracja && p.kwartalny)
            EXPECT_TRUE(xml.contains(QStringLiteral("<Kwartal>3</Kwartal>")));
    }
}

TEST_F(JpkDeklaracja, TheRefundGroupFollowsTheVersionAndTakesExactlyOneTerm)
{
    TMiesiacVAT* m = miesiac(2026, 3);
    wpis(m, 19, "10000", "2300");
    m->AktualizujPolaJPK();
    // With no sales booked, the whole input tax of 2300 is the excess; the refund below is taken
    // from it.
    ASSERT_EQ(m->PoleZapisane(53), JpkZl("2300"));

    // Flags without a refund write nothing of the group.
    for (int slot : {16, 17, 18, 19, 20, 21, 22})
        m->SetMegaBoolean(slot, true);
    QString xml = tresc(m, jpkv7_v3);
    for (const char* el : {"<P_54>", "<P_540>", "<P_55>", "<P_56>", "<P_560>", "<P_57>", "<P_58>", "<P_59>"})
        EXPECT_FALSE(xml.contains(QString::fromLatin1(el))) << el;
    EXPECT_TRUE(xml.contains(QStringLiteral("<P_360>0</P_360>")));
    EXPECT_FALSE(tresc(miesiac(2026, 1), jpkv7_v2).contains(QStringLiteral("<P_360>")));

    // A refund with several terms is refused: the office would reject it.
    m->UstawPoleZapisane(54, JpkZl("2300"));
    // The full 2300 of field 53 moves to field 54, so nothing is left to carry over in field 62.
    // Slots 16 to 22 are still all set from above, which makes more than one term.
    m->UstawPoleZapisane(62, Currency());
    EXPECT_TRUE(tresc(m, jpkv7_v3).isEmpty());
    EXPECT_EQ(wynik.TrescBledu, QStringLiteral("Wygenerowanie JPK_V7 nie było możliwe. \r\nPrzy zwrocie nadwyżki (P_54) trzeba "
                                               "wybrać dokładnie jeden termin zwrotu."));

    // One term: the refund, its term and the offset with its amount and kind.
    for (int slot : {16, 17, 18, 19, 21, 22})
        m->SetMegaBoolean(slot, false);
    m->SetMegaBoolean(21, true);  // 15 days, version 3 only
    // Slot 20 marks the offset (P_59) and does not count as a term: together with slot 21 it still
    // passes the check for exactly one.
    m->SetMegaBoolean(20, true);
    m->UstawPoleZapisane(60, JpkZl("300"));
    m->SetMegaString(10, QStringLiteral("PIT-4R"));
    xml = tresc(m, jpkv7_v3);
    ASSERT_FALSE(xml.isEmpty()) << wynik.TrescBledu.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<P_54>2300</P_54>\n      <P_540>1</P_540>\n      <P_59>1</P_59>\n      "
                                            "<P_60>300</P_60>\n      <P_61>PIT-4R</P_61>")));
    QString plik = folder + QStringLiteral("zwrot.xml");
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7KorektaDeklaracji, plik, true, wynik));

    // The same month in version 2 has no 15-day term: no term is chosen there.
    TMiesiacVAT* s = miesiac(2026, 1);
    wpis(s, 19, "100", "23");
    s->AktualizujPolaJPK();
    s->UstawPoleZapisane(54, JpkZl("23"));
    s->UstawPoleZapisane(62, Currency());
    // Slot 21 is set but has no meaning in version 2, so the count of terms there is zero and the
    // refund is refused.
    s->SetMegaBoolean(21, true);
    EXPECT_TRUE(tresc(s, jpkv7_v2).isEmpty());
    EXPECT_TRUE(wynik.TrescBledu.endsWith(QStringLiteral("trzeba wybrać dokładnie jeden termin zwrotu.")));
    s->SetMegaBoolean(18, true);  // 60 days, version 2 only
    xml = tresc(s, jpkv7_v2);
    EXPECT_TRUE(xml.contains(QStringLiteral("<P_54>23</P_54>\n      <P_57>1</P_57>"))) << wynik.TrescBledu.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("<P_540>")));
}

TEST_F(JpkDeklaracja, AmountsAreWrittenInTheirShortestFormAndCorrectionSumsStandTogether)
{
    // Decimals are left out only when the exact amount is whole: 100 gives "100", but 100.004 has
    // a fraction before rounding and gives "100.00". Halves round away from zero, so -0.005
    // becomes -0.01.
    const std::pair<const char*, const char*> kwoty[] = {
        {"100", "100"}, {"100.004", "100.00"}, {"1250.5", "1250.50"}, {"-40", "-40"}, {"0", "0"}, {"-0.005", "-0.01"}};
    for (const auto& [wejscie, wyjscie] : kwoty)
        EXPECT_EQ(KwotaJPK(JpkZl(wejscie)), QString::fromLatin1(wyjscie)) << wejscie;

    TMiesiacVAT* m = miesiac(2026, 3);
    m->AktualizujPolaJPK();
    m->UstawPoleZapisane(69, JpkZl("-23"));
    const QString xml = tresc(m, jpkv7_v3);
    // P_68 is written as 0 although only field 69 has an amount, because the two go together.
    EXPECT_TRUE(xml.contains(QStringLiteral("<P_68>0</P_68>\n      <P_69>-23</P_69>")));
}

TEST_F(JpkDeklaracja, TheCreationTimeIsWrittenAlsoAtMidnight)
{
    // At midnight the time part is zero; a format that drops a zero time would leave the bare
    // date.
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    TMiesiacVAT* m = miesiac(2026, 3);
    m->AktualizujPolaJPK();
    EXPECT_TRUE(tresc(m, jpkv7_v3).contains(QStringLiteral("<DataWytworzeniaJPK>2026-03-10T00:00:00</DataWytworzeniaJPK>")));
}

} // namespace
