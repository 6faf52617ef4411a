// The fiscal printer link against a printer peer on 127.0.0.1 and over a pty pair: connecting,
// sending, whole answers out of split reads, and the fiscalisation of a document that ends with
// the receipt number stored on it, or with the document unchanged when the printer is silent.
#include "DrukarkaTestowa.h"
#include "SprzedazFixture.h"

#include "core/woxDefs.h"
#include "platform/CodePages.h"
#include "sales/woxLaczeFiskalne.h"
#include "sales/woxRamkiFiskalne.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace {

// Resident memory of the process in bytes (VmRSS or, with peak, VmHWM); -1 when unknown.
qint64 pamiec(bool szczyt = false)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray klucz = szczyt ? "VmHWM:" : "VmRSS:";
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith(klucz))
            return linia.mid(klucz.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak of resident memory again from now; false when the system does not allow it.
bool zerujSzczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace

class LaczeFiskalneTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        LimityFiskalizacji() = TLaczeFiskalne::TLimity();
        opcja(97, true);
    }
    void TearDown() override
    {
        LimityFiskalizacji() = TLaczeFiskalne::TLimity();
        SprzedazTest::TearDown();
    }
    static void przezTcp(quint16 port, bool novitus = false)
    {
        opcja(novitus ? 142 : 144, true);
        opcja(219, true);
        opcja(183, QStringLiteral("127.0.0.1"));
        opcja(206, QString::number(port));
    }
    static void przezPort(const QString& sciezka)
    {
        opcja(144, true);
        opcja(219, false);
        opcja(143, sciezka);
    }
    // The answers the link read, oldest first.
    static QStringList odebrane(const TLaczeFiskalne& l)
    {
        QStringList out;
        for (const QString& linia : l.Log())
            if (linia.contains(QStringLiteral("<in< ")))
                out.prepend(linia.mid(linia.indexOf(QStringLiteral("<in< ")) + 5));
        return out;
    }
    // A document with a line whose four-decimal price makes its value differ from price × quantity
    // taken line by line in the document's gross.
    std::unique_ptr<TFaktura> dokument()
    {
        auto f = faktura();
        linia(*f, "Kreda biała", "3", "2.4999", "23");
        return f;
    }
};

TEST_F(LaczeFiskalneTest, WrongAddressOrPortIsRefusedBeforeConnecting)
{
    struct Przypadek {
        const char* adres;
        const char* port;
        const char* blad;
    };
    const Przypadek przypadki[] = {
        {"192.168.1", "5001", "Musisz wprowadzić w ustawieniach poprawny adres IP"},
        {"0.168.1.10", "5001", "Musisz wprowadzić w ustawieniach poprawny adres IP"},
        {"", "5001", "Musisz wprowadzić w ustawieniach poprawny adres IP"},
        {"192.168.1.300", "5001", "Musisz wprowadzić w ustawieniach poprawny adres IP"},
        {"192.168.1.10", "abc", "Musisz wprowadzić w ustawieniach poprawny port TCP"},
        {"192.168.1.10", "", "Musisz wprowadzić w ustawieniach poprawny port TCP"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.adres);
        ScriptedMessages::instance().clear();
        opcja(144, true);
        opcja(219, true);
        opcja(183, QString::fromUtf8(p.adres));
        opcja(206, QString::fromUtf8(p.port));
        TLaczeFiskalne l;
        EXPECT_THROW(l.Polacz(), EAbort);
        ASSERT_FALSE(komunikaty().isEmpty());
        EXPECT_EQ(komunikaty().last(), QString::fromUtf8(p.blad));
        EXPECT_FALSE(l.Polaczone());
    }
}

TEST_F(LaczeFiskalneTest, SendingBeforeTheConnectionIsMadeNamesTheAddressAndPort)
{
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    const quint16 port = drukarka.startTcp();
    przezTcp(port);
    TLaczeFiskalne l;
    l.Polacz();
    EXPECT_THROW(l.StatusDrukarki(), EAbort);
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Drukarka nie jest podłączona przez port TCP/IP.")));
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("127.0.0.1 %1").arg(port))) << komunikaty().last().toStdString();
}

// Reads of every shape give whole answers: split anywhere, two in one read, line ends between.
TEST_F(LaczeFiskalneTest, AnAnswerIsReadOnceWhateverTheReadsCut)
{
    const QByteArray posnet("\x1bP20#X26;06;15;14;03;00;42;0;0;0.00/1.00/\x1b\\");
    const QByteArray novitus("<pakiet><informacja akcja=\"a>b\" ilosc_paragonow=\"12\"><stawka nazwa=\"B\">5.00</stawka>"
                             "</informacja></pakiet>");
    struct Przypadek {
        const char* nazwa;
        QList<QByteArray> czesci;
        int odpowiedzi;
        const char* klucz;
        const char* wartosc;
    };
    const QList<Przypadek> przypadki = {
        {"Posnet w dwóch częściach", {posnet.left(10), posnet.mid(10)}, 1, "data", "2026-06-15"},
        {"Posnet rozcięty między ESC a ukośnikiem", {posnet.left(posnet.size() - 1), posnet.right(1)}, 1, "ilosc_paragonow", "42"},
        {"Posnet po bajcie", {}, 1, "czas", "14:03:00"},
        {"dwie odpowiedzi w jednym odczycie",
         {posnet + QByteArray("\x1bP20#X26;06;16;08;00;00;43;0;0;0.00/\x1b\\")}, 2, "ilosc_paragonow", "43"},
        {"Novitus rozcięty w wartości z >", {novitus.left(30), novitus.mid(30, 40), novitus.mid(70)}, 1, "suma_B", "5.00"},
        {"Novitus i Posnet z końcami linii", {novitus + "\r\n" + posnet.left(5), posnet.mid(5)}, 2, "ilosc_paragonow", "42"},
        {"śmieci przed odpowiedzią", {QByteArray("OK") + posnet.left(7), posnet.mid(7)}, 2, "data", "2026-06-15"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        DaneDrukarkiFiskalnej().Wyczysc();
        TLaczeFiskalne l;
        QList<QByteArray> czesci = p.czesci;
        if (czesci.isEmpty())
            for (char c : posnet)
                czesci << QByteArray(1, c);
        for (const QByteArray& c : czesci)
            l.Odbierz(c);
        EXPECT_EQ(odebrane(l).size(), p.odpowiedzi);
        EXPECT_EQ(DaneDrukarkiFiskalnej().Wartosc(QString::fromUtf8(p.klucz)), QString::fromUtf8(p.wartosc));
    }
    // only the stray bytes were not understood
    EXPECT_EQ(komunikaty().size(), 1) << komunikaty().join(u'|').toStdString();
}

// A Posnet printer set to Mazovia sends its Polish letters in that code page, and the log reads
// them back in it; a Novitus printer and a Posnet one without the setting talk Windows-1250.
TEST_F(LaczeFiskalneTest, TheLogReadsFramesInTheCodePageTheyGoIn)
{
    const QString nazwa = QStringLiteral("Kasa Łódź Żółta");
    const struct {
        const char* opis;
        bool novitus;
        bool mazovia;
        QByteArray bajty;
    } przypadki[] = {
        {"Posnet w Mazovii", false, true, TekstMazovia(nazwa)},
        {"Posnet w Windows-1250", false, false, platform::encode(nazwa, platform::CodePage::Windows1250)},
        {"Novitus mimo ustawienia Mazovii", true, true, platform::encode(nazwa, platform::CodePage::Windows1250)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        opcja(142, p.novitus);
        opcja(144, !p.novitus);
        opcja(207, p.mazovia);
        EXPECT_EQ(TUstawieniaLacza::Czytaj().RamkiMazovia(), p.mazovia && !p.novitus);
        TLaczeFiskalne l;
        l.Odbierz(QByteArray("\x1bP1#E") + p.bajty + QByteArray("\x1b\\"));
        ASSERT_FALSE(odebrane(l).isEmpty());
        EXPECT_TRUE(odebrane(l).last().contains(nazwa)) << odebrane(l).last().toStdString();
        EXPECT_TRUE(l.Odpowiedz().contains(nazwa)) << l.Odpowiedz().toStdString();
    }
    opcja(207, false);
}

TEST_F(LaczeFiskalneTest, AnAnswerOfNoKnownKindIsReportedAndStoresNothing)
{
    DaneDrukarkiFiskalnej().Ustaw(QStringLiteral("ilosc_paragonow"), QStringLiteral("7"));
    TLaczeFiskalne l;
    l.Odbierz("OK;1\r");
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Nie rozpoznałem typu odpowiedzi.")));
    EXPECT_TRUE(komunikaty()[0].contains(QStringLiteral("OK;1")));
    EXPECT_EQ(DaneDrukarkiFiskalnej().Wszystkie().size(), 1);
    EXPECT_EQ(DaneDrukarkiFiskalnej().Wartosc(QStringLiteral("ilosc_paragonow")), QStringLiteral("7"));
}

// A printer that talks nonsense before its answer, 16 MiB of it in writes of 4 KiB: letters,
// Posnet frames that never end, a Novitus packet left open. The user is told once, the log
// holds one line of it, memory stays bounded and the answer sent after it is read.
TEST_F(LaczeFiskalneTest, GarbageBeforeTheAnswerIsReportedOnceAndTheAnswerIsRead)
{
    const qint64 mib16 = qint64(16) * 1024 * 1024;
    struct Przypadek {
        const char* nazwa;
        bool novitus;
        QByteArray poczatek;
        QByteArray wzor;
        qint64 ile;
    };
    const Przypadek przypadki[] = {
        {"litery", false, {}, "abcdefghijklmnopqrstuvwxyz", mib16},
        {"początki ramek Posnet", false, {}, "\x1bP1#Rniedokonczona", mib16},
        {"ramka Posnet bez końca", false, "\x1bP1#R", "abcdefghijklmnopqrstuvwxyz", mib16},
        {"otwarta wartość Novitus", true, "<pakiet><a b=\"", {}, 0},
        {"otwarta wartość Novitus i litery", true, "<pakiet><a b=\"", "abcdefghijklmnopqrstuvwxyz", mib16},
        {"otwarty element Novitus", true, "<pakiet><a>", "abcdefghijklmnopqrstuvwxyz", 100},
    };
    // The address sanitizer keeps freed blocks in quarantine (256 MB unless its options say
    // otherwise), so the resident size grows by up to that much there; the normal build holds
    // the tight bound.
    const qint64 limitPamieci = qint64(48) * 1024 * 1024
#if defined(__SANITIZE_ADDRESS__)
                                + qint64(256) * 1024 * 1024
#endif
        ;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ScriptedMessages::instance().clear();
        DaneDrukarkiFiskalnej().Wyczysc();
        DrukarkaTestowa drukarka(p.novitus ? DrukarkaTestowa::Tryb::Novitus : DrukarkaTestowa::Tryb::Posnet);
        drukarka.smieciPrzedOdpowiedzia(p.poczatek, p.wzor, p.ile);
        przezTcp(drukarka.startTcp(), p.novitus);
        TLaczeFiskalne l;
        l.Polacz();
        ASSERT_TRUE(l.CzekajNaPolaczenie());
        const bool szczyt = zerujSzczytPamieci();
        const qint64 przed = pamiec();
        qint64 najwiecej = przed;
        if (p.novitus)
            l.InformacjeKasowe();
        else
            l.StatusDrukarki();
        QElapsedTimer zegar;
        zegar.start();
        const bool odczytana = l.Czekaj(
            [&] {
                najwiecej = std::max(najwiecej, pamiec());
                return DaneDrukarkiFiskalnej().Ma(QStringLiteral("numer_unikatowy"));
            },
            QDeadlineTimer(30000));
        EXPECT_TRUE(odczytana);
        EXPECT_LT(zegar.elapsed(), 15000);
        EXPECT_EQ(DaneDrukarkiFiskalnej().Wartosc(QStringLiteral("numer_unikatowy")),
                  QString::fromLatin1(DrukarkaTestowa::NumerUnikatowy));
        EXPECT_EQ(komunikaty().size(), 1) << komunikaty().join(u'|').left(300).toStdString();
        const QString komunikat = komunikaty().value(0);
        EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Nie rozpoznałem typu odpowiedzi."))) << komunikat.left(300).toStdString();
        EXPECT_LT(komunikat.size(), 500);
        // one line for the garbage, one for the answer
        EXPECT_EQ(odebrane(l).size(), 2) << odebrane(l).join(u'|').left(300).toStdString();
        if (szczyt)
            najwiecej = std::max(najwiecej, pamiec(true));
        EXPECT_LT(najwiecej - przed, limitPamieci);
    }
}

// The receipt number: the count and the unique number, with the printer's date when option 97 is on.
TEST_F(LaczeFiskalneTest, PosnetReceiptOverTcpStoresTheReceiptNumberOnTheDocument)
{
    struct Przypadek {
        bool dataDzienna;
        bool dzielOdpowiedzi;
        const char* numer;
    };
    const Przypadek przypadki[] = {
        {true, false, "42@2026-06-15@ABC12345678"},
        {false, false, "42@ABC12345678"},
        {true, true, "42@2026-06-15@ABC12345678"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.numer);
        ScriptedMessages::instance().clear();
        DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
        drukarka.dzielOdpowiedzi(p.dzielOdpowiedzi);
        przezTcp(drukarka.startTcp());
        opcja(97, p.dataDzienna);
        auto f = dokument();
        TLaczeFiskalne l;
        l.Polacz();
        ScriptedMessages::instance().answer({true});
        EXPECT_TRUE(l.Fiskalizuj(*f, false));
        l.Rozlacz();

        EXPECT_TRUE(drukarka.bledy().isEmpty()) << drukarka.bledy().join(u'|').toStdString();
        EXPECT_EQ(drukarka.paragony(), 1);
        EXPECT_TRUE(f->Zafiskalizowana());
        EXPECT_EQ(f->NrParagonuFiskalnego(), QString::fromUtf8(p.numer));
        EXPECT_EQ(f->DataGodzinaFiskalizacji(), Now());
        // status, the seven frames of a three-line receipt and the fiscal information after it
        EXPECT_EQ(drukarka.ramki().size(), 9);
        // every answer the printer sent was read as one: split writes are not two answers
        EXPECT_EQ(odebrane(l).size(), drukarka.wyslaneOdpowiedzi());
        EXPECT_EQ(odebrane(l).size(), 4);
        EXPECT_TRUE(l.Log().join(u'\n').contains(QStringLiteral(">out> <ESC>P#v<ESC>\\")));
        EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Faktura FV 7/2026 została zafiskalizowana.")))
            << komunikaty().last().toStdString();
    }
}

TEST_F(LaczeFiskalneTest, PosnetReceiptOverASerialPortAt9600_8N1)
{
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    const QString sciezka = drukarka.startPty();
    ASSERT_FALSE(sciezka.isEmpty());
    przezPort(sciezka);
    auto f = dokument();
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(FiskalizujDokument(*f, false));
    EXPECT_EQ(drukarka.ustawieniaPortu(), QStringLiteral("9600 8N1"));
    EXPECT_TRUE(drukarka.bledy().isEmpty()) << drukarka.bledy().join(u'|').toStdString();
    EXPECT_EQ(f->NrParagonuFiskalnego(), QStringLiteral("42@2026-06-15@ABC12345678"));
}

TEST_F(LaczeFiskalneTest, ASilentPrinterStopsAfterFiveSecondsAndLeavesTheDocumentUnchanged)
{
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Cicha);
    przezTcp(drukarka.startTcp());
    auto f = dokument();
    ScriptedMessages::instance().answer({true});
    QElapsedTimer zegar;
    zegar.start();
    EXPECT_THROW(FiskalizujDokument(*f, false), EAbort);
    EXPECT_GE(zegar.elapsed(), 4900);
    EXPECT_LT(zegar.elapsed(), 8000);
    EXPECT_EQ(komunikaty().last(),
              QStringLiteral("Nie udało się pobrać statusu drukarki. Być może nie jest gotowa albo nie jest podłączona."));
    EXPECT_FALSE(f->Zafiskalizowana());
    EXPECT_TRUE(f->NrParagonuFiskalnego().isEmpty());
    // only the status request went out
    EXPECT_EQ(drukarka.ramki().size(), 1);
}

// A printer that answers the status but not the fiscal information after the receipt: the
// numbers held would be stale, so the user decides.
TEST_F(LaczeFiskalneTest, APrinterSilentAfterTheReceiptLeavesTheDecisionToTheUser)
{
    LimityFiskalizacji().InformacjaFiskalna = 1500;
    for (const bool tak : {false, true}) {
        SCOPED_TRACE(tak);
        ScriptedMessages::instance().clear();
        DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::PosnetBezKonca);
        przezTcp(drukarka.startTcp());
        auto f = dokument();
        ScriptedMessages::instance().answer({true, tak});
        EXPECT_EQ(FiskalizujDokument(*f, false), tak);
        EXPECT_TRUE(komunikaty().join(u'\n').contains(
            QStringLiteral("Nie udało się odebrać danych zwrotnych. Czy uznać fakturę za zafiskalizowaną?")));
        EXPECT_EQ(f->Zafiskalizowana(), tak);
        EXPECT_EQ(f->NrParagonuFiskalnego().isEmpty(), !tak);
    }
}

// A Novitus printer that never sends the till information: the user decides, and a No leaves
// the document as it was.
TEST_F(LaczeFiskalneTest, ANovitusPrinterWithoutTillInformationLeavesTheDecisionToTheUser)
{
    LimityFiskalizacji().Pakiet = 150;
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Cicha);
    przezTcp(drukarka.startTcp(), true);
    // numbers an earlier answer left behind must not count for this receipt
    DaneDrukarkiFiskalnej().Ustaw(QStringLiteral("numer_unikatowy"), QStringLiteral("STARY"));
    DaneDrukarkiFiskalnej().Ustaw(QStringLiteral("ilosc_paragonow"), QStringLiteral("7"));
    auto f = dokument();
    ScriptedMessages::instance().answer({true, false});
    EXPECT_FALSE(FiskalizujDokument(*f, false));
    EXPECT_TRUE(komunikaty().last().startsWith(
        QStringLiteral("Nie udało się odebrać danych zwrotnych. Czy uznać fakturę za zafiskalizowaną?")));
    EXPECT_FALSE(f->Zafiskalizowana());
    EXPECT_TRUE(f->NrParagonuFiskalnego().isEmpty());
}

TEST_F(LaczeFiskalneTest, NovitusReceiptOverTcpTakesTheNumbersFromTheTillInformation)
{
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Novitus);
    przezTcp(drukarka.startTcp(), true);
    auto f = dokument();
    ScriptedMessages::instance().answer({true});
    QElapsedTimer zegar;
    zegar.start();
    EXPECT_TRUE(FiskalizujDokument(*f, false));
    // every packet had its answer: no wait ran into its limit
    EXPECT_LT(zegar.elapsed(), 2000);
    EXPECT_EQ(drukarka.paragony(), 1);
    EXPECT_EQ(f->NrParagonuFiskalnego(), QStringLiteral("42@2026-06-15@ABC12345678"));
}

TEST_F(LaczeFiskalneTest, AFiscalisedDocumentIsRefusedWithItsReceiptNumber)
{
    auto f = dokument();
    f->SetZafiskalizowana(true);
    f->SetNrParagonuFiskalnego(QStringLiteral("12@2026-06-14@ABC"));
    EXPECT_THROW(FiskalizujDokument(*f, false), EAbort);
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Dokument FV 7/2026 została już zafiskalizowany.")));
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("12@2026-06-14@ABC")));
}

TEST_F(LaczeFiskalneTest, ANoToTheQuestionSendsNothing)
{
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    przezTcp(drukarka.startTcp());
    auto f = dokument();
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(FiskalizujDokument(*f, false), EAbort);
    EXPECT_FALSE(f->Zafiskalizowana());
    EXPECT_TRUE(drukarka.ramki().isEmpty());
}
