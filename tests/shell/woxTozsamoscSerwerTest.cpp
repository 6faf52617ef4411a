// A new identity whose database lives on a PostgreSQL server (the private test cluster): the
// tables are made there, the password is sealed and written nowhere in the clear, and a wrong
// password, host or database leaves no identity behind. The window is driven offscreen.
#include "LocalPeer.h"
#include "PgCluster.h"
#include "ShellFixtures.h"

#include "core/woxDane.h"
#include "shell/ui/Tozsamosc.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "store/Wox_dm.h"
#include "store/woxDostawcaSQL.h"
#include "ui/woxEdit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>

namespace {

// Every file under the folder that holds the text (in UTF-8) anywhere in its bytes.
QStringList plikiZTekstemSerw(const QString& folder, const QString& tekst)
{
    QStringList z;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(tekst.toUtf8()))
            z << f.fileName();
    }
    return z;
}

QStringList tabeleNaSerwerze(const TConnectionString& cs)
{
    TPolaczenieSQL c(cs);
    EXPECT_TRUE(c.Otwarte()) << c.Blad().toStdString();
    QStringList t = c.Otwarte() ? c.Baza().tables(QSql::Tables) : QStringList();
    t.sort();
    return t;
}

} // namespace

class TozsamoscSerwerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TozsamoscHooks = {};
        const testpg::Serwer& s = testpg::serwer();
        ASSERT_TRUE(s.Dziala()) << s.Blad.toStdString();
        const QString baza = testpg::nowaBaza(QStringLiteral("tozs"));
        ASSERT_FALSE(baza.isEmpty());
        ASSERT_TRUE(CzytajConnectionString(testpg::connectionString(baza), serwer));
        serwer.Haslo = s.Haslo;
    }
    void TearDown() override
    {
        TozsamoscHooks = {};
        ShellTest::TearDown();
    }
    // Nothing of an identity: no folder (not even a hidden working one), none listed, no password.
    void ZadnejTozsamosci(const TConnectionString& cs)
    {
        EXPECT_TRUE(QDir(storageFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(SzukajTozsamosci(), 0);
        EXPECT_TRUE(HasloSerwera(cs).isEmpty());
    }

    TConnectionString serwer;
};

TEST_F(TozsamoscSerwerTest, TablesAreMadeOnTheServerAndThePasswordIsSealedNotWritten)
{
    const QString nazwa = NazwaFirmy();
    const QString folder = FolderNowejTozsamosci(nazwa);
    TDane dane;
    dane.SetFirma(QStringLiteral("Serwerowa sp. z o.o."));
    dane.SetNIP(QStringLiteral("5260250995"));

    ASSERT_TRUE(UtworzTozsamoscNaSerwerze(folder, nazwa, serwer, &dane)) << TeksyKomunikatow().toStdString();

    // No database file: the connection-string names the server, without the password.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/woxvelto.db")));
    const QString polaczenie = CzytajPlikConnectionString(folder + QStringLiteral("/connection-string"));
    TConnectionString zapisany;
    ASSERT_TRUE(CzytajConnectionString(polaczenie, zapisany));
    EXPECT_EQ(zapisany.Provider, QStringLiteral("QPSQL"));
    EXPECT_EQ(zapisany.Host, serwer.Host);
    EXPECT_EQ(zapisany.Port, serwer.Port);
    EXPECT_EQ(zapisany.Baza, serwer.Baza);
    EXPECT_EQ(zapisany.Uzytkownik, serwer.Uzytkownik);
    EXPECT_FALSE(polaczenie.contains(QStringLiteral("Password"), Qt::CaseInsensitive));

    // The tables are on the server, and the sealed password opens them with the stored file alone.
    EXPECT_EQ(tabeleNaSerwerze(serwer), (QStringList{QStringLiteral("dane"), QStringLiteral("opcje")}));
    EXPECT_EQ(HasloSerwera(zapisany), serwer.Haslo);
    QString powod;
    EXPECT_TRUE(TestPolaczenia(zapisany, powod)) << powod.toStdString();

    // No file the program wrote (folder, settings, secret store, log) holds the password.
    EXPECT_EQ(plikiZTekstemSerw(testenv::root(), serwer.Haslo), QStringList());

    // The chooser lists it by its server.
    ASSERT_EQ(SzukajTozsamosci(), 1);
    TTozsamosc* t = Tozsamosci().WgNazwy(nazwa);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Serwer(), serwer.Opis());

    // A second workstation's identity on the same database keeps what the first made.
    {
        TPolaczenieSQL c(serwer);
        ASSERT_TRUE(c.Otwarte());
        QSqlQuery q(c.Baza());
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO opcje (\"_xml_path\") VALUES (?)")));
        q.addBindValue(QStringLiteral("/test/zachowana"));
        ASSERT_TRUE(q.exec());
    }
    const QString druga = testenv::nazwa(QStringLiteral("Druga"));
    ASSERT_TRUE(UtworzTozsamoscNaSerwerze(FolderNowejTozsamosci(druga), druga, serwer, &dane)) << TeksyKomunikatow().toStdString();
    TPolaczenieSQL c(serwer);
    QSqlQuery q(c.Baza());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM opcje")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(TozsamoscSerwerTest, BadServerInputGivesItsPolishReasonAndLeavesNoIdentity)
{
    struct Przypadek {
        const char* opis;
        std::function<void(TConnectionString&)> psuj;
        QString oczekiwany;
    };
    const Przypadek przypadki[] = {
        {"wrong password", [](TConnectionString& cs) { cs.Haslo = QStringLiteral("złe-hasło"); },
         QStringLiteral("odrzucił hasło użytkownika")},
        {"unreachable host", [](TConnectionString& cs) { cs.Port = testpeer::freeTcpPort(); },
         QStringLiteral("Nie można połączyć się z serwerem bazy danych")},
        {"no such database", [](TConnectionString& cs) { cs.Baza = QStringLiteral("nie_ma_takiej_bazy"); },
         QStringLiteral("nie ma bazy danych nie_ma_takiej_bazy")},
        {"no user", [](TConnectionString& cs) { cs.Uzytkownik.clear(); },
         QStringLiteral("Podaj adres serwera, nazwę bazy danych i użytkownika.")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TConnectionString zly = serwer;
        p.psuj(zly);
        const QString nazwa = QStringLiteral("Zla Baza");
        Komunikaty().clear();
        EXPECT_FALSE(UtworzTozsamoscNaSerwerze(FolderNowejTozsamosci(nazwa), nazwa, zly, nullptr));
        ASSERT_EQ(Komunikaty().shown.size(), 1);
        const QString tekst = Komunikaty().shown[0].text;
        EXPECT_TRUE(tekst.contains(QStringLiteral("Nie mogę utworzyć żądanej tożsamości!"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(p.oczekiwany)) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(serwer.Haslo));
        ZadnejTozsamosci(zly);
    }
    // The good database was never touched by the failed attempts.
    EXPECT_EQ(tabeleNaSerwerze(serwer), QStringList());
}

TEST_F(TozsamoscSerwerTest, WindowTestsTheServerAndCreatesTheIdentityThere)
{
    TeTozsamosc okno;
    okno.show();
    // The server fields wait until the server is chosen; the file is the default.
    EXPECT_TRUE(okno.rbPlik->isChecked());
    EXPECT_FALSE(okno.eSerwer->isEnabled());
    EXPECT_FALSE(okno.bTestPolaczenia->isEnabled());
    okno.rbSerwer->click();
    EXPECT_TRUE(okno.eHaslo->isEnabled());
    EXPECT_EQ(okno.eHaslo->echoMode(), QLineEdit::Password);
    EXPECT_EQ(okno.ePort->value(), 5432);

    okno.eSerwer->setText(serwer.Host);
    okno.ePort->setValue(serwer.Port);
    okno.eBaza->setText(serwer.Baza);
    okno.eUzytkownik->setText(serwer.Uzytkownik);
    okno.eHaslo->setText(QStringLiteral("złe"));
    Komunikaty().clear();
    EXPECT_THROW(okno.bTestPolaczeniaClick(), EAbort);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("odrzucił hasło"))) << TeksyKomunikatow().toStdString();

    okno.eHaslo->setText(serwer.Haslo);
    Komunikaty().clear();
    okno.bTestPolaczenia->click();
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Połączenie z bazą danych działa."))) << TeksyKomunikatow().toStdString();
    // Testing writes nothing: no tables, no password kept.
    EXPECT_EQ(tabeleNaSerwerze(serwer), QStringList());
    EXPECT_TRUE(HasloSerwera(serwer).isEmpty());

    const QString nazwa = testenv::nazwa(QStringLiteral("Z Okna"));
    okno.eNazwa->setText(nazwa);
    Komunikaty().clear();
    Komunikaty().answer({true});   // an identity without a company
    okno.bWygenerujClick();
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Utworzyłem nową tożsamość."))) << TeksyKomunikatow().toStdString();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    const QString polaczenie = CzytajPlikConnectionString(FolderNowejTozsamosci(nazwa) + QStringLiteral("/connection-string"));
    EXPECT_EQ(polaczenie, SerwerConnectionString(serwer.Host, serwer.Port, serwer.Baza, serwer.Uzytkownik));
    EXPECT_EQ(tabeleNaSerwerze(serwer), (QStringList{QStringLiteral("dane"), QStringLiteral("opcje")}));
    EXPECT_EQ(HasloSerwera(serwer), serwer.Haslo);
}
