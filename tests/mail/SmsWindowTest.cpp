// The SMS window: its send (codes first, the 160/161 and 459/460 limits, the number, the
// reports), the day's log shown in the grid, the state of a sent SMS asked of the gateway and
// the CSV export; all against the local SOAP peer, on a day of the program's own clock.
#include "SmsPeer.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxWspolne.h"
#include "mail/ui/TeSMS.h"
#include "platform/Clock.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>

namespace {

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SmsWindow : public SmsGateway {
protected:
    void SetUp() override
    {
        // a day other than the machine's: the log and the window follow the program's clock
        platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        // a refusal of the running program cancels the action, it does not end the program
        AppHooks.HasMainWindow = [] { return true; };
        SmsGateway::SetUp();
        ZapiszKodySMS(QStringLiteral("login"), QStringLiteral("haslo"));
        zapytano = 0;
        MegaInputBoxHook = [this](const QString& caption, const QString& lineLabel, QString& line, const QString& memoLabel,
                                  QString& memo) {
            ++zapytano;
            podpisy = {caption, lineLabel, memoLabel};
            if (!odpowiedz)
                return false;
            line = numer;
            memo = tresc;
            return true;
        };
    }
    void TearDown() override
    {
        MegaInputBoxHook = nullptr;
        FileDialogHook = nullptr;
        ZapiszKodySMS(QString(), QString());
        platform::Clock::reset();
        AppHooks.HasMainWindow = nullptr;
    }
    bool wyslij(const QString& n, const QString& t)
    {
        numer = n;
        tresc = t;
        odpowiedz = true;
        return WyslijSMSOkna([](QString& a, QString& b) { return MegaInputBoxHook(QStringLiteral("Wyślij SMS"), QStringLiteral("Numer"), a, QStringLiteral("Treść SMS (do 160 znaków)"), b); });
    }
    // The last message, its lines without the blanks the joining puts beside line breaks.
    QString ostatni() const
    {
        const auto& s = ScriptedMessages::instance().shown;
        QString t = s.isEmpty() ? QString() : s.last().text;
        t.replace(QStringLiteral(" \r\n"), QStringLiteral("\r\n")).replace(QStringLiteral("\r\n "), QStringLiteral("\r\n"));
        return t;
    }

    int zapytano = 0;
    bool odpowiedz = true;
    QString numer, tresc;
    QStringList podpisy;
};

TEST_F(SmsWindow, LimitsOfTheTextAskOrRefuseBeforeAnyTraffic)
{
    struct Przypadek {
        int dlugosc;
        bool pyta;         // "Treść przekracza 160 znaków..."
        bool tak;          // the answer to it
        bool wyslane;
        bool odswiez;      // the window refreshes its grid
        bool przerwane;    // stops with a message (EAbort)
    } przypadki[] = {
        {160, false, false, true, true, false},
        {161, true, true, true, true, false},
        {161, true, false, false, false, false},
        {459, true, true, true, true, false},
        {460, false, false, false, false, true},
    };
    int wyslanych = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.dlugosc);
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({p.tak});
        const QString tekst(p.dlugosc, QChar(u'ż'));
        bool odswiez = false;
        if (p.przerwane) {
            EXPECT_THROW(wyslij(QStringLiteral("600100200"), tekst), EAbort);
            EXPECT_EQ(ostatni(), QStringLiteral("Treść przekracza 459 znaków!"));
        } else {
            odswiez = wyslij(QStringLiteral("600100200"), tekst);
        }
        EXPECT_EQ(odswiez, p.odswiez);
        const auto& shown = ScriptedMessages::instance().shown;
        const bool pytal = !shown.isEmpty() && shown.first().text.startsWith(QStringLiteral("Treść przekracza 160 znaków."));
        EXPECT_EQ(pytal, p.pyta);
        if (p.wyslane)
            ++wyslanych;
        EXPECT_EQ(requests().size(), wyslanych);
        if (p.wyslane)
            EXPECT_EQ(ostatni(), QStringLiteral("SMS wysłany poprawnie.\r\n600100200\r\nID: 4242"));
    }
    EXPECT_EQ(podpisy, (QStringList{QStringLiteral("Wyślij SMS"), QStringLiteral("Numer"), QStringLiteral("Treść SMS (do 160 znaków)")}));
}

TEST_F(SmsWindow, CodesNumberAndRefusalAreReported)
{
    // No codes: stops before asking for the number.
    ZapiszKodySMS(QString(), QString());
    EXPECT_THROW(wyslij(QStringLiteral("600100200"), QStringLiteral("x")), EAbort);
    EXPECT_EQ(ostatni(), QStringLiteral("Ustaw najpierw kody do usługi SMS.\r\nPrzejdź do ustawień w menu Plik"));
    EXPECT_EQ(zapytano, 0);

    ZapiszKodySMS(QStringLiteral("login"), QStringLiteral("haslo"));
    EXPECT_THROW(wyslij(QStringLiteral("12ab"), QStringLiteral("x")), EAbort);
    EXPECT_EQ(ostatni(), QStringLiteral("Numer 12ab nie jest prawidłowym numerem komórkowym!"));

    // A cancelled prompt sends nothing and refreshes.
    odpowiedz = false;
    EXPECT_TRUE(WyslijSMSOkna([this](QString&, QString&) { return odpowiedz; }));
    EXPECT_TRUE(requests().isEmpty());

    // The gateway refuses: code and description from the answer, the line in the day's log.
    EXPECT_TRUE(wyslij(QStringLiteral("600100213"), QStringLiteral("x")));
    EXPECT_EQ(ostatni(), QStringLiteral("Nie udało się wysłać SMS.\r\n600100213\r\n113 · Numer zablokowany & odrzucony"));
    EXPECT_EQ(logLines().size(), 1);
}

// A "success" without the SMS id: the text may have gone out and been paid for, so the day's
// log keeps it as sent and the user is told to check before sending it again.
TEST_F(SmsWindow, ASuccessWithoutAnSmsIdIsLoggedAndToldItMayHaveGoneOut)
{
    EXPECT_THROW(wyslij(QStringLiteral("600100215"), QStringLiteral("Przypomnienie o płatności")), EAbort);
    EXPECT_EQ(ostatni(), QStringLiteral("Bramka SMS potwierdziła wysyłkę, ale nie podała numeru SMS.\r\n600100215\r\n"
                                        "Wiadomość mogła zostać wysłana. Sprawdź to, zanim wyślesz ją ponownie."));
    EXPECT_EQ(requests().size(), 1);
    const QList<TWierszSMS> rows = WierszeLoguSMS(dzien());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Numer, QStringLiteral("600100215"));
    EXPECT_EQ(rows[0].Status, QStringLiteral("OK"));
    EXPECT_EQ(rows[0].Tresc, QStringLiteral("Przypomnienie o płatności"));
}

TEST_F(SmsWindow, TheGridShowsTheDayOfTheBarAndExportsIt)
{
    ASSERT_TRUE(wyslij(QStringLiteral("600100200"), QStringLiteral("Faktura FV/1/2026, \"pilne\"")));
    ASSERT_TRUE(wyslij(QStringLiteral("600100213"), QStringLiteral("druga")));
    ASSERT_TRUE(QFileInfo::exists(PlikLoguSMS(QDate(2026, 6, 15))));

    TeSMS okno;
    okno.show();
    EXPECT_EQ(okno.Dzien(), QDate(2026, 6, 15));
    ASSERT_EQ(okno.Wiersze().size(), 2);
    ASSERT_GE(okno.sg->RowCount(), 3);
    struct Komorka {
        int wiersz, kolumna;
        QString tekst;
    } komorki[] = {
        {1, 1, QStringLiteral("600100200")},
        {1, 2, QStringLiteral("Faktura FV/1/2026, \"pilne\"")},
        {1, 3, QStringLiteral("OK")},
        {1, 4, QStringLiteral("4242")},
        {2, 1, QStringLiteral("600100213")},
        {2, 2, QStringLiteral("*** Numer zablokowany & odrzucony")},
        {2, 3, QStringLiteral("113")},
        {2, 4, QString()},
    };
    for (const Komorka& k : komorki)
        EXPECT_EQ(okno.sg->GetCellText(k.kolumna, k.wiersz, true), k.tekst) << k.wiersz << "," << k.kolumna;

    // The state of the sent one is asked of the gateway; a refused row has nothing to ask.
    okno.sg->SetRow(1);
    EXPECT_TRUE(okno.bStatus->isEnabled());
    ScriptedMessages::instance().clear();
    okno.bStatusClick();
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("SMS 4242: delivered"))) << ostatni().toStdString();
    EXPECT_EQ(header(requests().last(), QStringLiteral("SOAPAction")), QStringLiteral("\"/soap/api/SmsStatus\""));
    okno.sg->SetRow(2);
    EXPECT_FALSE(okno.bStatus->isEnabled());

    // Export: the proposed file on the desktop, the rows as CSV.
    QString proponowany;
    const QString plik = testenv::makeDir(QStringLiteral("eksport")) + QStringLiteral("/sms łódź.csv");
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        proponowany = r.fileName;
        return plik;
    };
    okno.bEksportClick();
    EXPECT_EQ(proponowany, QStringLiteral("sms-15-06-2026.csv"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Faktura FV/1/2026, \"\"pilne\"\"\""))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("600100213"))) << csv.toStdString();

    // Another day: a day without a file shows no rows.
    okno.belka->Previous();
    EXPECT_EQ(okno.Dzien(), QDate(2026, 6, 14));
    EXPECT_TRUE(okno.Wiersze().isEmpty());
    EXPECT_EQ(okno.sg->GetCellText(1, 1, true), QString());
}

} // namespace

// The gateway took the SMS but the day's log cannot be written: the file library says so, and
// the send still counts, so the user is not led to send (and pay for) it again.
TEST_F(SmsWindow, AnSmsSentWithoutAWritableLogIsStillReportedSent)
{
    // the day's log file is a folder: nothing can be appended to it (gone again with the test,
    // the other tests of the day write their log there)
    const QString folderLogu = PlikLoguSMS(dzien());
    ASSERT_TRUE(QDir().mkpath(folderLogu));
    const auto sprzatanie = qScopeGuard([folderLogu] { QDir(folderLogu).removeRecursively(); });
    ScriptedMessages::instance().clear();
    bool ok = false;
    EXPECT_NO_THROW(ok = wyslij(QStringLiteral("600100200"), QStringLiteral("Faktura gotowa")));
    EXPECT_TRUE(ok);
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Nie można było zapisać pliku."))) << shown[0].text.toStdString();
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("SMS wysłany poprawnie.\r\n600100200\r\nID: 4242"))) << ostatni().toStdString();

    // the party SMS of the other modules gets the id, not an exception
    int id = 0, kod = -5;
    QString opis, stan;
    EXPECT_NO_THROW(EXPECT_TRUE(WyslijSMSZapisanymiKodami(QStringLiteral("600100200"), QStringLiteral("x"), id, opis, stan, kod)));
    EXPECT_EQ(id, 4242);
    EXPECT_EQ(stan, QStringLiteral("success"));
}
