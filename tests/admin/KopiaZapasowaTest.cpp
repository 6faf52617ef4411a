// Backups on both providers: a fixture identity (contractors in an X1 store and in table
// "dane", identity files, document folders with secret kinds) is backed up into the three
// archives, which 7z accepts and whose names read back; the set is unpacked into empty folders,
// the identity rebuilt from it and opened again with every store, row and file equal. Failed
// steps are reported and never counted as a backup made.
#include "AdminFixtures.h"
#include "KontrahenciAdmina.h"
#include "admin/ui/KopiaZapasowa.h"
#include "admin/woxKopiaZapasowa.h"
#include "core/WoxFiles.h"
#include "core/woxIni.h"
#include "core/woxReg.h"
#include "core/woxStatus.h"
#include "core/woxXML.h"
#include "mail/woxChilkat.h"
#include "registers/algoUslugiDanych.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDostawcaSQL.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStatusBar>
#include <cmath>
#include <vector>

namespace {

// Creates the missing parent folders, replaces the content of an existing file and returns the
// path, so that a caller can write a file and keep its name in one expression.
QString kzPisz(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(data);
    return path;
}

// A file that cannot be opened gives the marker "<brak>" instead of empty bytes, so a missing file
// does not pass for an empty one in a comparison.
QByteArray kzCzytaj(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// Runs a program and returns its exit code, or -1 when it does not start, crashes or needs more
// than two minutes. The error output is merged into the normal output, so *out holds both in the
// order they came. Arguments go as a list without a shell, so a path with blanks stays one
// argument.
int kzUruchom(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Entry names come back sorted, because the order inside an archive is not part of what the tests
// check. Lists compared with the result must be sorted in the same way.
QStringList kzWpisy(const QString& zip)
{
    TWoxStrings names;
    TChilkatZipResult r;
    TWoxChilkat::ListaPlikowZIP(names, zip, r);
    QStringList out;
    for (int i = 0; i < names.Count(); ++i)
        out << names.Strings(i);
    out.sort();
    return out;
}

// Every file under a folder (hidden ones too) with its bytes: what a step left on disk.
QMap<QString, QByteArray> kzStan(const QString& folder)
{
    // Keys are paths relative to the folder, so two calls on the same folder can be compared as
    // maps: a file added, removed or changed by one byte makes them differ.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        out.insert(QDir(folder).relativeFilePath(f), kzCzytaj(f));
    }
    // Folders are recorded too, with a trailing slash and no bytes, so that an empty working
    // folder left behind also shows as a difference.
    QDirIterator d(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (d.hasNext())
        out.insert(QDir(folder).relativeFilePath(d.next()) + QLatin1Char('/'), QByteArray());
    return out;
}

// The document files of the fixture, relative to the identity folder.
// the received KSeF folders lie inside the KSEF folder, searched with their subfolders
const QStringList kzDokumenty = {QStringLiteral("PDF/2026-12/Faktura 1.pdf"), QStringLiteral("JPK/2026-11/JPK_V7M.xml"),
                                 QStringLiteral("KSEF/Podmiot1/INBOX/przychodząca.xml"), QStringLiteral("KSEF/Podmiot2/faktura.pdf")};
// The kinds that go into a backup on request: ListaPlikowKopii takes them when its second argument
// is true, and otherwise names them in Pominiete.
const QStringList kzTajne = {QStringLiteral("KSEF/sesja.xml"), QStringLiteral("KSEF/Token/ksef.token"), QStringLiteral("KSEF/Certyfikat/klucz.pem")};

// The parameter is the database provider, so each test body must hold for a database file and for
// a server, and serwer() picks the expectations that differ. A test starts with an empty identity,
// fills it with wypelnij() and cuts the connection with Rozlacz() before it backs up or compacts
// the database.
class KopiaZapasowa : public ::testing::TestWithParam<DostawcaTestu> {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZainstalujUslugiIdentyfikatorow();
        ZainstalujKontrahentow();
        // an odd identity name longer than the 30 characters a backup's name keeps
        nazwa = QStringLiteral("Firma Sp. z o.o. „Żółw” – Oddział Północny");
        folder = testenv::makeDir(QStringLiteral("Tożsamość kopii")) + QLatin1Char('/');
        kopie = testenv::makeDir(QStringLiteral("Kopie zapasowe")) + QLatin1Char('/');
        // Comes after nazwa is set, as the hook copies the name, and before the database is
        // prepared, as opening it asks the hooks for the folder.
        ustawTozsamosc(folder);
        UslugiRejestrow = TUslugiRejestrow();
        delete BazaX1WgNumeru(BazaKontrahentowNumer);
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        ASSERT_TRUE(PrzygotujTozsamoscTestu(GetParam(), folder));
        ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy()) << pokazane().toStdString();
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // The hook is global: a replacement for the rename that was left in place would make the
        // file moves of later tests fail.
        KopiaZapasowaZamienPlik = nullptr;
        delete BazaX1WgNumeru(BazaKontrahentowNumer);
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        IdentityHooks.IdentityFolder = nullptr;
        AppHooks.HasMainWindow = nullptr;
        ScriptedMessages::instance().clear();
    }
    // Points the hooks at an identity folder; the path must end with a slash. Tests call it again
    // to open a restored identity, after they have dropped the contractor store, the data module
    // and the remembered database file. Folder and name are captured by value, so the hooks do not
    // depend on the fixture's members.
    void ustawTozsamosc(const QString& f)
    {
        StoreServices().FolderTozsamosci = [f] { return f; };
        StoreServices().NazwaTozsamosci = [n = nazwa] { return n; };
        IdentityHooks.IdentityFolder = [f] { return f; };
    }
    bool serwer() const { return GetParam() == DostawcaTestu::PostgreSQL; }
    static QString pokazane()
    {
        QStringList texts;
        for (const auto& r : ScriptedMessages::instance().shown)
            texts << r.text;
        return texts.join(QStringLiteral("\n---\n"));
    }
    // Two contractors (store file and rows), the identity files, documents and secret files.
    void wypelnij()
    {
        for (const auto& [firma, nip] : {std::pair{QStringLiteral("Alfa Sp. z o.o."), QStringLiteral("5260250274")},
                                         std::pair{QStringLiteral("Żółw Łódzki S.A."), QStringLiteral("7740001454")}}) {
            // AddItem reaches both places at once: the store's file and a row in table "dane". The
            // tests count two rows and read the bytes of the file after this.
            auto* k = new TKontrahent(0, nullptr);
            k->Dane()->SetFirma(firma);
            k->Dane()->SetNIP(nip);
            BazaKontrahentow()->AddItem(k);
        }
        // as the program writes it: the identity's group inside the document element
        kzPisz(folder + QStringLiteral("tozsamosc.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                         "<WOX><tozsamosc><Nazwa>Firma</Nazwa></tozsamosc><Firma><NIP>5260250274</NIP></Firma></WOX>");
        kzPisz(folder + QStringLiteral("wox.ini"), "[Firma]\nNazwa=Żółw\n");
        // the user's word list and trip countries, kept in the identity's folder
        kzPisz(folder + QStringLiteral("Marki aut.słownik"), "Škoda\nŻuk\n");
        kzPisz(folder + QStringLiteral("delegacje-kraje.wox"), "Niemcy=49 EUR\n");
        // Each document begins with its own path, so two files swapped by a restore would not
        // compare equal. Another test also looks for the opening word "dokument " to recognise the
        // version from the backup.
        for (const QString& d : kzDokumenty)
            kzPisz(folder + d, QByteArray("dokument ") + d.toUtf8() + QByteArray(3000, 'x'));
        for (const QString& d : kzTajne)
            kzPisz(folder + d, "tajne " + d.toUtf8());
        // not a kind of the backup: never packed
        kzPisz(folder + QStringLiteral("HTML/strona.html"), "<html/>");
    }
    // Gives each row as one line with "|" between the fields, ordered by _guid, so that the
    // contents of two databases can be compared as plain lists. The connection must be open.
    QStringList wierszeDane()
    {
        QStringList out;
        QSqlQuery& q = qWox_dm()->SzybkieZapytanie(
            QStringLiteral("SELECT \"_guid\", \"_wersja\", \"_nazwa\", \"_class\", \"_usuniety\" FROM dane ORDER BY \"_guid\""));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                               q.value(4).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }
    // A TDateTime counts days, with the time of day as its fraction, so rounding down leaves
    // today's midnight. That is the value found in archive names and, as a whole number, in the
    // register.
    TDateTime dzis() const { return std::floor(Now()); }
    // The day of the last backup as a whole number, kept under the identity's name. The test of a
    // failed backup expects 0 here, meaning that no date was written.
    qint32 ostatnia() const { return TwoxReg(QStringLiteral("Software\\WOX\\Kopia zapasowa")).GetInteger(nazwa); }

    QString nazwa, folder, kopie;
};

TEST_P(KopiaZapasowa, ABackupIsWrittenCheckedAndRestoredIntoAnEqualIdentity)
{
    wypelnij();
    // Read while the connection is still open, like the store's bytes below; both are the measure
    // for the rebuilt identity at the end of the test.
    const QStringList wiersze = wierszeDane();
    ASSERT_EQ(wiersze.size(), 2);
    const QString plikKontrahentow = BazaKontrahentow()->Plik();
    const QByteArray bajtyKontrahentow = kzCzytaj(plikKontrahentow);
    // as at the close: the connection is gone before the backup window runs
    qWox_dm()->Rozlacz();

    TZestawKopii zestaw;
    // With true the secret kinds are taken as well, so nothing may be listed as left out.
    ListaPlikowKopii(zestaw, true);
    EXPECT_TRUE(zestaw.Pominiete.isEmpty());
    TOpcjeKopii opcje;
    opcje.Folder = kopie;
    opcje.Haslo = QStringLiteral("Hasło kopii 1");
    opcje.Kompaktuj = true;
    TWynikKopii wynik;
    WykonajKopieZapasowa(opcje, zestaw, wynik);
    ASSERT_TRUE(wynik.Wykonana) << wynik.Raport.toStdString();
    EXPECT_TRUE(wynik.Raport.contains(QStringLiteral("Kopia zapasowa została wykonana pomyślnie w folderze")));
    EXPECT_EQ(ostatnia(), qint32(dzis()));

    const QString sql = NazwaArchiwumKopii(kopie, nazwa, dzis(), TArchiwumKopii::SQL);
    const QString podst = NazwaArchiwumKopii(kopie, nazwa, dzis(), TArchiwumKopii::Podstawowe);
    const QString fold = NazwaArchiwumKopii(kopie, nazwa, dzis(), TArchiwumKopii::Foldery);
    // The order is part of the result: SQL, basic, folders. The steps below index Archiwa and the
    // unpacked results w by 0, 1 and 2 on the strength of it.
    EXPECT_EQ(wynik.Archiwa, (QStringList{sql, podst, fold}));
    EXPECT_EQ(QFileInfo(podst).fileName(),
              QStringLiteral("woxKopia_") + NazwaTozsamosciKopii(nazwa) + QLatin1Char('_') +
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip"));
    EXPECT_EQ(NazwaTozsamosciKopii(nazwa).size(), 30);
    EXPECT_TRUE(QDir(kopie).entryList({QStringLiteral("*.tworzona")}, QDir::Files).isEmpty()) << "no half-written archive is left";

    // the archives' contents and names
    const QStringList wpisySql = kzWpisy(sql);
    if (serwer()) {
        ASSERT_EQ(wpisySql.size(), 2) << wpisySql.join(QLatin1Char(',')).toStdString();
        // The entries are sorted and the dump is named after its database, so it can stand before
        // or after "connection-string". Both places are accepted.
        EXPECT_TRUE(wpisySql[1].endsWith(QStringLiteral(".pgdump")) || wpisySql[0].endsWith(QStringLiteral(".pgdump")));
        EXPECT_TRUE(wpisySql.contains(QStringLiteral("connection-string")));
    } else {
        EXPECT_EQ(wpisySql, (QStringList{QStringLiteral("connection-string"), QStringLiteral("woxvelto.db")}));
    }
    QStringList podstawowe{QFileInfo(plikKontrahentow).fileName(), QStringLiteral("Marki aut.słownik"),
                           QStringLiteral("delegacje-kraje.wox"), QStringLiteral("tozsamosc.xml"), QStringLiteral("wox.ini")};
    podstawowe.sort();
    EXPECT_EQ(kzWpisy(podst), podstawowe);
    QStringList oczekiwane = kzDokumenty + kzTajne;
    oczekiwane.sort();
    EXPECT_EQ(kzWpisy(fold), oczekiwane) << "each file once, secret kinds under the password, no other kind";
    for (const QString& zip : wynik.Archiwa) {
        // What comes back from a file name is the shortened identity name, not the full one. The
        // basic archive has no suffix after the date, so its kind reads as empty.
        const TNazwaKopii n = CzytajNazweKopii(zip);
        EXPECT_EQ(n.Tozsamosc, NazwaTozsamosciKopii(nazwa));
        EXPECT_EQ(n.Data, dzis());
        EXPECT_EQ(n.Rodzaj, zip == sql ? QStringLiteral("SQL") : zip == fold ? QStringLiteral("foldery") : QString());
    }
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7z"));
    ASSERT_FALSE(sevenZip.isEmpty()) << "7z (p7zip-full) is needed";
    for (const QString& zip : wynik.Archiwa) {
        QString out;
        // The "t" command makes 7z unpack each entry in memory and check it, which proves that
        // another program can read the archive and its encryption. With a wrong password the same
        // command must fail.
        EXPECT_EQ(kzUruchom(sevenZip, {QStringLiteral("t"), QStringLiteral("-p") + opcje.Haslo, zip}, &out), 0) << out.toStdString();
        EXPECT_NE(kzUruchom(sevenZip, {QStringLiteral("t"), QStringLiteral("-pzle"), zip}), 0) << "protected";
    }

    // "already made today" finds the archive despite the odd, long name
    DmHooks.FolderKopii1 = [k = kopie] { return k; };
    // False goes with an archive of today being found in the backup folder, so the answer tells
    // whether a backup is still due.
    EXPECT_FALSE(qWox_dm()->DzisKopiaZapasowa());

    // unpacked into empty folders and rebuilt as a new identity
    const QString wybrany = testenv::makeDir(QStringLiteral("Odtworzenie"));
    TWynikWypakowania w[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WypakujKopie(wynik.Archiwa[i], wybrany, opcje.Haslo, w[i])) << w[i].Blad.toStdString();
    // Each archive is unpacked into a folder named after it, so the contents of the three do not
    // mix.
    EXPECT_EQ(w[0].Folder, FolderWypakowaniaKopii(wybrany, sql));
    const QString nowy = testenv::makeDir(QStringLiteral("Tożsamość odtworzona")) + QLatin1Char('/');
    // Begins at 1 because the SQL archive is not copied file by file: OdtworzBazeZKopii takes its
    // folder below and builds the database from it.
    for (int i = 1; i < 3; ++i) {
        QDirIterator it(w[i].Folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString rel = QDir(w[i].Folder).relativeFilePath(f);
            QDir().mkpath(QFileInfo(nowy + rel).absolutePath());
            // QFile::copy does not overwrite, so a file that lay in both archives would fail here
            // as well.
            ASSERT_TRUE(QFile::copy(f, nowy + rel)) << rel.toStdString();
        }
    }
    TConnectionString cel;
    if (serwer()) {
        // A server restore needs a database that exists and is empty. The password is saved on its
        // own because the connection string written to the identity's folder is built without one.
        cel = NowaBazaTestu(DostawcaTestu::PostgreSQL, nowy);
        ASSERT_FALSE(cel.Provider.isEmpty());
        ASSERT_TRUE(ZapiszHasloSerwera(cel, cel.Haslo));
        kzPisz(nowy + QStringLiteral("connection-string"), SerwerConnectionString(cel.Host, cel.Port, cel.Baza, cel.Uzytkownik).toUtf8());
    } else {
        cel.Provider = QStringLiteral("QSQLITE");
        // The file does not exist yet; the restore creates it. Under this name the new identity
        // finds its database without a connection-string file.
        cel.Plik = nowy + QStringLiteral("woxvelto.db");
    }
    QString blad;
    ASSERT_TRUE(OdtworzBazeZKopii(w[0].Folder, cel, blad)) << blad.toStdString();
    // a second restore into the now filled database is refused
    EXPECT_FALSE(OdtworzBazeZKopii(w[0].Folder, cel, blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("nie jest pusta"))) << blad.toStdString();

    delete BazaX1WgNumeru(BazaKontrahentowNumer);
    // Store, data module and remembered database file all go before the hooks are switched. If one
    // stayed, the comparisons below would read the old identity and pass without proving anything.
    ZwolnijWox_dm();
    ZapomnijPlikBazySQL();
    ustawTozsamosc(nowy);
    ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy()) << pokazane().toStdString();
    EXPECT_EQ(wierszeDane(), wiersze);
    const QString plikOdtworzony = BazaKontrahentow()->Plik();
    // Makes sure that the bytes compared next come from the rebuilt folder and not from the
    // source.
    EXPECT_TRUE(plikOdtworzony.startsWith(nowy));
    EXPECT_EQ(kzCzytaj(plikOdtworzony), bajtyKontrahentow);
    QStringList firmy;
    // The restored store is read through its own classes too: equal bytes alone would not show
    // that the program can load the records. The names are sorted, as the order of the items is
    // not checked.
    for (int i = 0; i < BazaKontrahentow()->ItemCount(); ++i)
        if (auto* k = dynamic_cast<TKontrahent*>(BazaKontrahentow()->GetItem(i)))
            firmy << k->Dane()->Firma();
    firmy.sort();
    EXPECT_EQ(firmy, (QStringList{QStringLiteral("Alfa Sp. z o.o."), QStringLiteral("Żółw Łódzki S.A.")}));
    for (const QString& d : kzDokumenty + kzTajne + QStringList{QStringLiteral("Marki aut.słownik"), QStringLiteral("delegacje-kraje.wox")})
        EXPECT_EQ(kzCzytaj(nowy + d), kzCzytaj(folder + d)) << d.toStdString();
}

TEST_P(KopiaZapasowa, WithoutAPasswordTheSecretKindsAreLeftOutAndReported)
{
    wypelnij();
    qWox_dm()->Rozlacz();
    TZestawKopii zestaw;
    // With false the secret files stay out of the set and are listed in Pominiete with full paths,
    // which are made relative below to match kzTajne.
    ListaPlikowKopii(zestaw, false);
    QStringList pominiete;
    for (const QString& f : zestaw.Pominiete)
        pominiete << QDir(folder).relativeFilePath(f);
    pominiete.sort();
    QStringList tajne = kzTajne;
    tajne.sort();
    EXPECT_EQ(pominiete, tajne);
    TOpcjeKopii opcje;
    // Haslo stays empty, so the archives are written without protection, and Folder2 asks for a
    // second copy of each.
    opcje.Folder = kopie;
    opcje.Folder2 = testenv::makeDir(QStringLiteral("Druga kopia"));
    TWynikKopii wynik;
    WykonajKopieZapasowa(opcje, zestaw, wynik);
    ASSERT_TRUE(wynik.Wykonana) << wynik.Raport.toStdString();
    QStringList dokumenty = kzDokumenty;
    dokumenty.sort();
    EXPECT_EQ(kzWpisy(NazwaArchiwumKopii(kopie, nazwa, dzis(), TArchiwumKopii::Foldery)), dokumenty);
    EXPECT_TRUE(wynik.Raport.contains(QStringLiteral("pominąłem pliki KSEF, certyfikatów i tokenów"))) << wynik.Raport.toStdString();
    // the second copy holds the same three archives
    EXPECT_EQ(wynik.Skopiowanych, 3);
    // The second folder must hold byte-equal archives under the same file names.
    for (const QString& a : wynik.Archiwa)
        EXPECT_EQ(kzCzytaj(opcje.Folder2 + QLatin1Char('/') + QFileInfo(a).fileName()), kzCzytaj(a));
}

// The backup window says before the run that a backup without the password leaves the KSeF,
// certificate and token files out, and how many.
TEST_P(KopiaZapasowa, TheWindowSaysWhichSecretFilesABackupWithoutThePasswordLeavesOut)
{
    wypelnij();
    qWox_dm()->Rozlacz();
    TeKopiaZapasowa w;
    w.Ustaw(kopie, QString(), QString(), 0);
    w.show();
    // The number after the colon is the count of the fixture's secret files, so the text has to
    // end with 3 here. The second window gets a password and must not show the sentence at all.
    EXPECT_TRUE(w.info->toPlainText().contains(
        QStringLiteral("Bez hasła pominę pliki KSEF, certyfikatów i tokenów: ") + QString::number(kzTajne.size())))
        << w.info->toPlainText().toStdString();
    TeKopiaZapasowa zHaslem;
    zHaslem.Ustaw(kopie, QString(), QStringLiteral("hasło kopii"), 1);
    zHaslem.show();
    EXPECT_FALSE(zHaslem.info->toPlainText().contains(QStringLiteral("pominę"))) << zHaslem.info->toPlainText().toStdString();
    w.Porzuc();
    zHaslem.Porzuc();
}

TEST_P(KopiaZapasowa, AFailedSqlArchiveIsReportedKeepsTheOldFileAndTheDate)
{
    wypelnij();
    qWox_dm()->Rozlacz();
    const QString sql = NazwaArchiwumKopii(kopie, nazwa, dzis(), TArchiwumKopii::SQL);
    // An archive from earlier the same day already has the final name. A run that fails must not
    // have touched it, which the last check of the test reads back.
    kzPisz(sql, "stara kopia");
    if (serwer()) {
        // the dump cannot be made: the database named by the identity is gone
        TConnectionString cs;
        ASSERT_TRUE(CzytajConnectionString(CzytajPlikConnectionString(folder + QStringLiteral("connection-string")), cs));
        // Just the database name is changed; host, port and user stay good. The server therefore
        // answers and the dump itself is what fails.
        kzPisz(folder + QStringLiteral("connection-string"),
               SerwerConnectionString(cs.Host, cs.Port, cs.Baza + QStringLiteral("_brak"), cs.Uzytkownik).toUtf8());
    } else {
        // Stands in for the last step, the rename of a finished archive to its final name. A
        // target ending in "_SQL.zip" is refused before anything is moved; other files are really
        // renamed, so the failure stays with one archive.
        KopiaZapasowaZamienPlik = [](const QString& from, const QString& to) {
            return !to.endsWith(QStringLiteral("_SQL.zip")) && std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
    }
    TZestawKopii zestaw;
    ListaPlikowKopii(zestaw, true);
    TOpcjeKopii opcje;
    opcje.Folder = kopie;
    TWynikKopii wynik;
    WykonajKopieZapasowa(opcje, zestaw, wynik);
    EXPECT_FALSE(wynik.Wykonana);
    EXPECT_TRUE(wynik.Raport.contains(QStringLiteral("Nie udało się wykonać kopii zapasowej!"))) << wynik.Raport.toStdString();
    EXPECT_FALSE(wynik.Raport.contains(QStringLiteral("pomyślnie")));
    // The report must name what failed: the dump program on a server, the archive that could not
    // take its name with a database file.
    EXPECT_TRUE(wynik.Raport.contains(serwer() ? QStringLiteral("pg_dump") : QStringLiteral("_SQL.zip"))) << wynik.Raport.toStdString();
    // A failed run must not write today's date, or the program would count the backup as made and
    // not ask for it again.
    EXPECT_EQ(ostatnia(), 0) << "the due date stays";
    EXPECT_EQ(kzCzytaj(sql), QByteArray("stara kopia")) << "the old archive stays whole";
}

TEST_P(KopiaZapasowa, PostponingWritesTomorrowAndCompactionKeepsTheRows)
{
    wypelnij();
    const QStringList wiersze = wierszeDane();
    qWox_dm()->Rozlacz();
    OdlozKopieZapasowa();
    // The postponed date has its own key, apart from the date of the last backup. It is the day
    // number of today plus one, again under the identity's name.
    EXPECT_EQ(TwoxReg(QStringLiteral("Software\\WOX\\Kopia zapasowa\\Następna")).GetInteger(nazwa), qint32(dzis()) + 1);
    QStringList komunikaty;
    // Runs while the data module is disconnected, since compaction works on the whole database.
    // Polacz opens it again for the comparison of the rows.
    EXPECT_TRUE(KompaktujBazeSQL(komunikaty)) << komunikaty.join(QLatin1Char('\n')).toStdString();
    qWox_dm()->Polacz();
    EXPECT_EQ(wierszeDane(), wiersze);
}

// A backup restored from the backups window's set into a new identity: every row of table
// "dane", every store file and document comes back, the identity file and the connection name
// the new place, and the working folder goes. The same target twice is refused.
TEST_P(KopiaZapasowa, ASetRestoredIntoANewIdentityHoldsEveryRecord)
{
    wypelnij();
    const QStringList wiersze = wierszeDane();
    const QByteArray bajtyKontrahentow = kzCzytaj(BazaKontrahentow()->Plik());
    const QString plikKontrahentow = QFileInfo(BazaKontrahentow()->Plik()).fileName();
    qWox_dm()->Rozlacz();
    TZestawKopii zestaw;
    ListaPlikowKopii(zestaw, true);
    TOpcjeKopii opcje;
    opcje.Folder = kopie;
    opcje.Haslo = QStringLiteral("Hasło kopii 2");
    TWynikKopii wynik;
    WykonajKopieZapasowa(opcje, zestaw, wynik);
    ASSERT_TRUE(wynik.Wykonana) << wynik.Raport.toStdString();

    // any archive of the set finds the other two
    const TArchiwaKopii set = ArchiwaZestawuKopii(wynik.Archiwa[2]);
    // The search started from the third archive, so finding the first two shows that the set is
    // put together from the file names and not from the order of the list.
    EXPECT_EQ(set.SQL, wynik.Archiwa[0]);
    EXPECT_EQ(set.Podstawowe, wynik.Archiwa[1]);
    EXPECT_EQ(set.Foldery, wynik.Archiwa[2]);
    EXPECT_TRUE(set.Zaszyfrowane());

    const QString przechowywanie = testenv::makeDir(QStringLiteral("Przechowywanie"));
    // Just a path: the restore has to create this folder itself and refuses one that already
    // exists.
    const QString nowy = przechowywanie + QStringLiteral("/Firma odtworzona");
    TConnectionString cel;
    if (serwer()) {
        cel = NowaBazaTestu(DostawcaTestu::PostgreSQL, przechowywanie);
        ASSERT_FALSE(cel.Provider.isEmpty());
    }
    QString blad;
    {
        // The inner scope ends the object before the storage folder is listed, so what it clears
        // away at its end is already gone by then.
        TOdtwarzanaKopia kopia;
        EXPECT_FALSE(kopia.Przygotuj(set, QStringLiteral("złe"), przechowywanie, blad));
    }
    // Hidden entries are listed as well, because the name of the working folder begins with a dot
    // and would be passed over otherwise.
    EXPECT_TRUE(QDir(przechowywanie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "a wrong password leaves no working folder";
    // a working folder an earlier run left behind goes with the next restore
    kzPisz(przechowywanie + QStringLiteral("/.woxKopia-odtwarzanie-Ab12Cd/sql/woxvelto.db"), "stara kopia");
    {
        TOdtwarzanaKopia kopia;
        ASSERT_TRUE(kopia.Przygotuj(set, opcje.Haslo, przechowywanie, blad)) << blad.toStdString();
        EXPECT_EQ(kopia.Serwer(), serwer());
        // a file backup is not put into a server's database, nor the other way
        TConnectionString inny;
        // A target of the wrong kind on purpose: a database file for a server's backup, a server's
        // database for a file backup.
        if (serwer())
            inny = TConnectionString{QStringLiteral("QSQLITE"), przechowywanie + QStringLiteral("/x.db")};
        else
            ASSERT_TRUE(CzytajConnectionString(SerwerConnectionString(QStringLiteral("127.0.0.1"), 5432, QStringLiteral("x"), QStringLiteral("wox")), inny));
        EXPECT_FALSE(OdtworzKopieJakoNowaTozsamosc(kopia, nowy, QStringLiteral("Firma odtworzona"), &inny, blad));
        // The refusal must come before anything is created, so the path is still free for the good
        // call that follows.
        EXPECT_FALSE(QFileInfo::exists(nowy));
        // A server backup needs the prepared empty database. With a file backup the pointer is
        // null, and the database file is placed inside the new identity folder, as the connection
        // string checked below confirms.
        ASSERT_TRUE(OdtworzKopieJakoNowaTozsamosc(kopia, nowy, QStringLiteral("Firma odtworzona"), serwer() ? &cel : nullptr, blad))
            << blad.toStdString();
        EXPECT_FALSE(OdtworzKopieJakoNowaTozsamosc(kopia, nowy, QStringLiteral("Firma odtworzona"), serwer() ? &cel : nullptr, blad));
        EXPECT_TRUE(blad.contains(QStringLiteral("Folder tożsamości już istnieje."))) << blad.toStdString();
    }
    // only the identity is left in the storage folder: no working folder, no half identity
    EXPECT_EQ(QDir(przechowywanie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Firma odtworzona")});
    TwoxXML xml(nowy + QStringLiteral("/tozsamosc.xml"));
    // The archived identity file said "Firma", as wypelnij() wrote it. The restore has to replace
    // the name and the folder, or the new identity would point back at the old place.
    EXPECT_EQ(xml.ReadValue(QStringLiteral("/tozsamosc/Nazwa")), QStringLiteral("Firma odtworzona"));
    EXPECT_EQ(xml.ReadValue(QStringLiteral("/tozsamosc/Folder")), nowy + QLatin1Char('/'));
    TConnectionString cs;
    ASSERT_TRUE(CzytajConnectionString(CzytajPlikConnectionString(nowy + QStringLiteral("/connection-string")), cs));
    if (serwer()) {
        EXPECT_EQ(cs.Baza, cel.Baza);
        // The password is not part of the connection string; HasloSerwera looks it up for the
        // connection, so the restore must have saved it there.
        EXPECT_EQ(HasloSerwera(cs), cel.Haslo);
    } else {
        // For a database file the path has to be the one in the new folder, both in the connection
        // string and in the identity file's ADO entry.
        EXPECT_EQ(cs.Plik, nowy + QStringLiteral("/woxvelto.db"));
        EXPECT_EQ(xml.ReadValue(QStringLiteral("/tozsamosc/ADO")), cs.Plik);
    }

    delete BazaX1WgNumeru(BazaKontrahentowNumer);
    ZwolnijWox_dm();
    ZapomnijPlikBazySQL();
    ustawTozsamosc(nowy + QLatin1Char('/'));
    ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy()) << pokazane().toStdString();
    EXPECT_EQ(wierszeDane(), wiersze);
    EXPECT_EQ(kzCzytaj(nowy + QLatin1Char('/') + plikKontrahentow), bajtyKontrahentow);
    EXPECT_EQ(BazaKontrahentow()->ItemCount(), 2);
    for (const QString& d : kzDokumenty + kzTajne)
        EXPECT_EQ(kzCzytaj(nowy + QLatin1Char('/') + d), kzCzytaj(folder + d)) << d.toStdString();
}

// A set restored in place of the identity's data: the database, stores and documents are those
// of the backup again; what they replaced (the newer store, the edited document, the database
// file or the server's dump) waits in the folder set aside, and a document made after the
// backup stays.
TEST_P(KopiaZapasowa, ASetRestoredInPlaceOfTheIdentityBringsTheBackupBackAndKeepsTheRestAside)
{
    wypelnij();
    const QStringList wiersze = wierszeDane();
    const QString plikKontrahentow = BazaKontrahentow()->Plik();
    const QByteArray bajtyKontrahentow = kzCzytaj(plikKontrahentow);
    qWox_dm()->Rozlacz();
    TZestawKopii zestaw;
    ListaPlikowKopii(zestaw, true);
    TOpcjeKopii opcje;
    opcje.Folder = kopie;
    TWynikKopii wynik;
    WykonajKopieZapasowa(opcje, zestaw, wynik);
    ASSERT_TRUE(wynik.Wykonana) << wynik.Raport.toStdString();

    // work goes on after the backup
    qWox_dm()->Polacz();
    // Changes both the store's file and the table after the backup: three rows now, two again
    // after the restore.
    auto* k = new TKontrahent(0, nullptr);
    k->Dane()->SetFirma(QStringLiteral("Po kopii S.A."));
    BazaKontrahentow()->AddItem(k);
    ASSERT_EQ(wierszeDane().size(), 3);
    // The newer store's bytes are kept, as this version must turn up in the folder set aside.
    const QByteArray nowszyKontrahenci = kzCzytaj(plikKontrahentow);
    kzPisz(folder + kzDokumenty[0], "poprawiony po kopii");
    kzPisz(folder + QStringLiteral("PDF/2026-12/Nowy po kopii.pdf"), "nowy");
    // the program lets go of the identity, as at its end
    delete BazaX1WgNumeru(BazaKontrahentowNumer);
    ZwolnijWox_dm();
    ZapomnijPlikBazySQL();

    const QString przechowywanie = testenv::makeDir(QStringLiteral("Przechowywanie w miejscu"));
    // Lies inside the identity's own folder, so the replaced files keep their relative paths below
    // it.
    const QString odlozone = folder + QStringLiteral("Backup/Przed odtworzeniem kopii");
    QString blad;
    QString pierwszy;
    // Each round prepares its own working folder from the same set and orders its restore, to show
    // what a second order does to the first.
    for (int i = 0; i < 2; ++i) {
        TOdtwarzanaKopia kopia;
        ASSERT_TRUE(kopia.Przygotuj(ArchiwaZestawuKopii(wynik.Archiwa[0]), QString(), przechowywanie, blad)) << blad.toStdString();
        // ordered for the end of the run: the working folder stays until then
        kopia.Zatrzymaj();
        // An order holds the working folder, the identity's folder and name, and the folder for
        // what gets replaced. Nothing in the identity changes before WykonajZleconeOdtworzenie, so
        // the identity must be closed by then.
        ZlecOdtworzenieKopii({kopia.Folder(), folder, nazwa, odlozone});
        if (i == 0)
            pierwszy = kopia.Folder();
    }
    // ordered twice in one run: the second order replaced the first, and its folder went with it
    EXPECT_NE(OdtworzenieZlecone().Kopia, pierwszy);
    EXPECT_FALSE(QFileInfo::exists(pierwszy));
    ASSERT_TRUE(QFileInfo(OdtworzenieZlecone().Kopia).isDir());
    ASSERT_TRUE(WykonajZleconeOdtworzenie(&blad)) << blad.toStdString();
    // Carrying out the order uses it up, so a second call finds nothing to do and answers false.
    EXPECT_FALSE(WykonajZleconeOdtworzenie(&blad)) << "once";
    EXPECT_TRUE(QDir(przechowywanie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    EXPECT_EQ(kzCzytaj(plikKontrahentow), bajtyKontrahentow);
    EXPECT_EQ(kzCzytaj(odlozone + QLatin1Char('/') + QFileInfo(plikKontrahentow).fileName()), nowszyKontrahenci);
    // Nine characters are the length of "dokument " with its blank, the opening that wypelnij()
    // gives each document. The edited text begins differently.
    EXPECT_EQ(kzCzytaj(folder + kzDokumenty[0]).left(9), QByteArray("dokument "));
    EXPECT_EQ(kzCzytaj(odlozone + QLatin1Char('/') + kzDokumenty[0]), QByteArray("poprawiony po kopii"));
    EXPECT_EQ(kzCzytaj(folder + QStringLiteral("PDF/2026-12/Nowy po kopii.pdf")), QByteArray("nowy"));
    // The replaced database waits aside in the form its provider allows: one dump for a server,
    // the file itself otherwise.
    if (serwer())
        EXPECT_EQ(QDir(odlozone).entryList({QStringLiteral("*.pgdump")}, QDir::Files).size(), 1);
    else
        EXPECT_TRUE(QFileInfo(odlozone + QStringLiteral("/woxvelto.db")).isFile());

    ustawTozsamosc(folder);
    ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy()) << pokazane().toStdString();
    EXPECT_EQ(wierszeDane(), wiersze);
    EXPECT_EQ(BazaKontrahentow()->ItemCount(), 2);
}

WOX_NA_OBU_DOSTAWCACH(KopiaZapasowa);

// A compacted copy that cannot take the database's name: an error box, the database
// unchanged, and the run goes on to a whole backup (date, second copy), its progress shown in
// the backup window and not in the main window's bar behind it.
class KopiaZapasowaPliku : public KopiaZapasowa {};

TEST_P(KopiaZapasowaPliku, AFailedCompactionIsReportedAndTheBackupIsStillMadeAndCopied)
{
    wypelnij();
    const QStringList wiersze = wierszeDane();
    qWox_dm()->Rozlacz();
    // The exact bytes, not the rows alone: a failed compaction must leave the file as it was.
    const QByteArray przed = kzCzytaj(PlikBazySQL());
    // Here the source name decides: the compacted copy cannot be moved over the database, while
    // the archives still take their final names.
    KopiaZapasowaZamienPlik = [](const QString& from, const QString& to) {
        return !from.endsWith(QStringLiteral(".skompaktowana")) && std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    QStringList glowny;
    // The hooks are saved because the replacements write into a local list by reference. They are
    // put back before the test ends, or a later status message would reach a list that no longer
    // exists.
    const TStatusHooks dawne = StatusHooks;
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&glowny](const QString& t) { glowny << t; };
    StatusHooks.PokazPostep = [&glowny](int, int, const QString& t) { glowny << t; };
    const QString druga = testenv::makeDir(QStringLiteral("Druga kopia po kompaktowaniu")) + QLatin1Char('/');
    QStringList wOknie;
    bool zrobiona = false;
    {
        TeKopiaZapasowa w;
        w.Ustaw(kopie, druga, QString(), 0);
        w.show();
        // Collects what the window's own status bar shows. Clearing the bar also sends the signal,
        // with an empty text, and that is skipped.
        QObject::connect(w.sb, &QStatusBar::messageChanged, [&wOknie](const QString& t) {
            if (!t.isEmpty())
                wOknie << t;
        });
        w.cbKompaktujSQL->setChecked(true);
        // Queued answers for the questions of the run, so that the click goes through without a
        // user.
        ScriptedMessages::instance().answer({true, true, true, true});
        w.bWykonajClick();
        zrobiona = w.Wynik().Wykonana;
    }
    const auto pokazaneOkno = ScriptedMessages::instance().shown;
    StatusHooks = dawne;
    EXPECT_TRUE(zrobiona) << pokazane().toStdString();
    // At least two messages, so that the index size() - 2 below is valid. The order matters: the
    // error of the compaction comes first, the success of the backup last.
    ASSERT_GE(pokazaneOkno.size(), 2) << pokazane().toStdString();
    EXPECT_TRUE(pokazaneOkno[pokazaneOkno.size() - 2].text.contains(QStringLiteral("Nie udało się skompaktować bazy danych.")))
        << pokazane().toStdString();
    EXPECT_TRUE(pokazaneOkno.last().text.contains(QStringLiteral("pomyślnie"))) << pokazane().toStdString();
    EXPECT_EQ(ostatnia(), qint32(dzis()));
    for (TArchiwumKopii k : {TArchiwumKopii::SQL, TArchiwumKopii::Podstawowe, TArchiwumKopii::Foldery}) {
        const QString a = NazwaArchiwumKopii(kopie, nazwa, dzis(), k);
        ASSERT_TRUE(QFileInfo(a).isFile()) << a.toStdString();
        // The copying comes after the failed compaction, so equal files here show that the run
        // went on to its last step.
        EXPECT_EQ(kzCzytaj(druga + QFileInfo(a).fileName()), kzCzytaj(a));
    }
    EXPECT_FALSE(wOknie.filter(QRegularExpression(QStringLiteral("^Kopiuję woxKopia"))).isEmpty()) << wOknie.join(QLatin1Char('\n')).toStdString();
    // The main window's hooks collected nothing, so the whole progress went to the backup window.
    EXPECT_TRUE(glowny.isEmpty()) << glowny.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(kzCzytaj(PlikBazySQL()), przed);
    qWox_dm()->Polacz();
    EXPECT_EQ(wierszeDane(), wiersze);
}

// The window as the data module opens it at close: each packed file shows with its packed size
// and the share saved, and with the debug switch on the same text goes to the program log.
TEST_P(KopiaZapasowaPliku, TheWindowShowsEachPackedFileWithItsPackedSizeAndSavedShare)
{
    wypelnij();
    const QString sklep = QFileInfo(BazaKontrahentow()->Plik()).fileName();
    qWox_dm()->Rozlacz();
    const auto dawny = ChilkatHooks.DebugSwitch;
    ChilkatHooks.DebugSwitch = [] { return true; };
    // An old log could already hold matching lines; without it, a match comes from this run.
    QFile::remove(LogFileName());
    {
        TeKopiaZapasowa w;
        w.Ustaw(kopie, QString(), QString(), 0);
        w.show();
        ScriptedMessages::instance().answer({true, true, true, true});
        w.bWykonajClick();
    }
    // Put back before the checks, so that debug output does not stay on for later tests whatever
    // the result is.
    ChilkatHooks.DebugSwitch = dawny;
    const QStringList log = ReadLogLines(LogFileName());
    // The store's name is escaped, as its dot would match any character. After it come a size that
    // begins with a digit and a whole percentage, the entry ending at a tab or the line's end:
    // "x.wox 1,2 KB 45%" matches. The minus is allowed because a small file can grow when packed.
    const QRegularExpression linia(QStringLiteral("(^|\\t)%1 [0-9][^\\t]* -?[0-9]+%(\\t|$)").arg(QRegularExpression::escape(sklep)));
    EXPECT_FALSE(log.filter(linia).isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
}

// These tests replace the rename of a database file or need just one provider, so they run on
// SQLite alone and not on the server.
INSTANTIATE_TEST_SUITE_P(Plik, KopiaZapasowaPliku, ::testing::Values(DostawcaTestu::SQLite), NazwaDostawcyTestu);

} // namespace

TEST(NazwyKopii, NamesAreBuiltAndReadBack)
{
    // Midnight of a fixed day, the form in which names carry a date: a whole day without a time.
    const TDateTime dzien = QDateTimeToDateTime(QDate(2026, 12, 13).startOfDay());
    // The identity's own underscore stays in the name, though the same character separates the
    // parts. Reading back must therefore work from the end.
    EXPECT_EQ(NazwaArchiwumKopii(QStringLiteral("/k"), QStringLiteral("Firma_ABC"), dzien, TArchiwumKopii::SQL),
              QStringLiteral("/k/woxKopia_Firma_ABC_2026-12-13_SQL.zip"));
    // A folder with or without its trailing slash gives a path with one slash.
    EXPECT_EQ(NazwaArchiwumKopii(QStringLiteral("/k/"), QStringLiteral("Firma"), dzien, TArchiwumKopii::Foldery),
              QStringLiteral("/k/woxKopia_Firma_2026-12-13_foldery.zip"));
    // An empty identity still keeps its place, hence the two underscores in a row; the table below
    // reads the same name back as an empty identity.
    EXPECT_EQ(NazwaArchiwumKopii(QStringLiteral("/k"), QString(), dzien, TArchiwumKopii::Podstawowe), QStringLiteral("/k/woxKopia__2026-12-13.zip"));
    // Blanks and slashes are dropped and dots stay: "o.o./../x" becomes "o.o...x". Without a slash
    // the dots cannot lead out of the backup folder.
    EXPECT_EQ(NazwaTozsamosciKopii(QStringLiteral("Firma Sp. z o.o./../x")), QStringLiteral("FirmaSp.zo.o...x"));

    // A name is read from its end: an optional kind, then the date, and the identity in front.
    // "woxKopia_2026-12-13.zip" has nothing between prefix and date, so the prefix itself is read
    // as the identity. When no valid date is found, as with February 30 or the year 0226, the date
    // is 0, the identity empty, and the kind is the text after the last underscore, or the whole
    // name if there is none.
    struct {
        const char16_t* plik;
        const char16_t* rodzaj;
        const char16_t* tozsamosc;
        bool data;
    } const przypadki[] = {
        {u"woxKopia_Firma_ABC_2026-12-13_SQL.zip", u"SQL", u"Firma_ABC", true},
        {u"/k/woxKopia_Firma_2026-12-13_foldery.ZIP", u"foldery", u"Firma", true},
        {u"woxKopia_Firma_2026-12-13.zip", u"", u"Firma", true},
        {u"woxKopia_2026-12-13.zip", u"", u"woxKopia", true},
        {u"woxKopia__2026-12-13.zip", u"", u"", true},
        {u"woxKopia_old.zip", u"old", u"", false},
        {u"woxKopia2026.zip", u"woxKopia2026", u"", false},
        {u"woxKopia_Firma_2026-02-30.zip", u"2026-02-30", u"", false},
        {u"woxKopia_Firma_0226-12-13.zip", u"0226-12-13", u"", false},
    };
    for (const auto& p : przypadki) {
        const TNazwaKopii n = CzytajNazweKopii(QString::fromUtf16(p.plik));
        SCOPED_TRACE(QString::fromUtf16(p.plik).toStdString());
        EXPECT_EQ(n.Rodzaj, QString::fromUtf16(p.rodzaj));
        EXPECT_EQ(n.Tozsamosc, QString::fromUtf16(p.tozsamosc));
        EXPECT_EQ(n.Data, p.data ? dzien : 0);
    }
    // a dotted identity name does not merge the three archives of one set into one folder
    EXPECT_EQ(FolderWypakowaniaKopii(QStringLiteral("/cel"), QStringLiteral("/k/woxKopia_Firma Sp. z o.o._2026-12-13_SQL.zip")),
              QStringLiteral("/cel/woxKopia_Firma Sp. z o.o._2026-12-13_SQL"));
}

TEST(NazwyKopii, UnpackingRefusesAFilledFolderAZipSlipAndAMissingPassword)
{
    const QString dir = testenv::makeDir(QStringLiteral("Wypakowanie"));
    const QString src = kzPisz(dir + QStringLiteral("/src/faktura ż.xml"), "<a/>");
    TWoxStrings pliki;
    pliki.Add(src);
    const QString zip = dir + QStringLiteral("/woxKopia_Firma_2026-12-13.zip");
    TChilkatZipResult r;
    // The last argument is the password, so the archive is protected and the calls below can try
    // none, a wrong one and the right one.
    TWoxChilkat::SpakujZIP(pliki, zip, r, {}, {}, {}, QStringLiteral("tajne123"));
    ASSERT_TRUE(r.Ok);
    const QString cel = dir + QStringLiteral("/cel");
    TWynikWypakowania w;
    EXPECT_FALSE(WypakujKopie(zip, cel, QString(), w));
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Plik jest zabezpieczony hasłem!"))) << w.Blad.toStdString();
    EXPECT_FALSE(WypakujKopie(zip, cel, QStringLiteral("zle-haslo"), w));
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Podczas wypakowywania pliku ZIP wystąpiły błędy."))) << w.Blad.toStdString();
    // The next call must meet an empty target, whatever the refused attempts have left there.
    QDir(w.Folder).removeRecursively();
    ASSERT_TRUE(WypakujKopie(zip, cel, QStringLiteral("tajne123"), w)) << w.Blad.toStdString();
    EXPECT_EQ(w.Plikow, 1);
    EXPECT_EQ(kzCzytaj(w.Folder + QStringLiteral("/faktura ż.xml")), QByteArray("<a/>"));
    // The same call succeeded a moment ago; now the folder holds the unpacked file, and with no
    // question to ask the second run is refused.
    EXPECT_FALSE(WypakujKopie(zip, cel, QStringLiteral("tajne123"), w));
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Folder docelowy musi być pusty!"))) << w.Blad.toStdString();
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("Ilość plików w tym folderze: 1")));

    // an entry that would leave the target refuses the whole archive
    const QString slip = dir + QStringLiteral("/woxKopia_zla_2026-12-13.zip");
    // Python's zipfile stores an entry name as it is given, ".." included, which makes it a simple
    // way to build such an archive.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    ASSERT_EQ(kzUruchom(python, {QStringLiteral("-c"),
                                 QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('ok.txt','x')\n"
                                                "z.writestr('../../ucieczka.txt','x')\nz.close()\n"),
                                 slip}),
              0);
    EXPECT_FALSE(WypakujKopie(slip, cel, QString(), w));
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Podczas wypakowywania pliku ZIP wystąpiły błędy."))) << w.Blad.toStdString();
    // The archive unpacks into a folder below cel, so two steps up from there end in dir. That is
    // where the entry would have landed; the next line looks one step up as well.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/ucieczka.txt")));
    EXPECT_FALSE(QFileInfo::exists(cel + QStringLiteral("/ucieczka.txt")));
    // The harmless ok.txt stands before the bad entry and must not be there either: the archive is
    // refused as a whole.
    EXPECT_TRUE(QDir(w.Folder).entryList(QDir::Files).isEmpty());
}

TEST(NazwyKopii, TheListReadsEachArchiveAndFiltersByBothDates)
{
    const QString dir = testenv::makeDir(QStringLiteral("Lista kopii"));
    // 4000 equal bytes compress well, so the packed size below is certain to be smaller than the
    // original.
    const QString src = kzPisz(dir + QStringLiteral("/src/plik.xml"), QByteArray(4000, 'a'));
    TWoxStrings pliki;
    pliki.Add(src);
    const TDateTime dzien = QDateTimeToDateTime(QDate(2026, 12, 13).startOfDay());
    QStringList zestaw;
    for (TArchiwumKopii k : {TArchiwumKopii::SQL, TArchiwumKopii::Podstawowe, TArchiwumKopii::Foldery}) {
        TChilkatZipResult r;
        zestaw << NazwaArchiwumKopii(dir, QStringLiteral("Firma"), dzien, k);
        TWoxChilkat::SpakujZIP(pliki, zestaw.last(), r);
        ASSERT_TRUE(r.Ok);
    }
    kzPisz(dir + QStringLiteral("/woxKopia_old.zip"), "to nie jest ZIP");
    // Has the extension but not the prefix of a backup, so the list is expected to hold four
    // entries and not five.
    kzPisz(dir + QStringLiteral("/inny.zip"), "PK");
    // the archives were written on the day their names say
    for (const QString& z : zestaw) {
        // Setting a file's time needs an open file. ReadWrite without Truncate keeps the archive's
        // bytes.
        QFile f(z);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(18, 0)), QFileDevice::FileModificationTime));
    }

    // Zero for both dates means no limit. The list holds plain pointers that the caller has to
    // delete, as the test does after each call.
    QList<TKopia*> wszystkie = KopieWFolderze(dir, 0, 0);
    ASSERT_EQ(wszystkie.size(), 4);
    QStringList rodzaje;
    for (TKopia* k : wszystkie) {
        // The entry without a readable name and without ZIP content is listed all the same, with
        // its date at 0, so a damaged backup stays visible to the user.
        if (k->Plik == QLatin1String("woxKopia_old.zip")) {
            EXPECT_EQ(k->Data, 0);
            EXPECT_EQ(k->Rodzaj, QStringLiteral("old"));
            EXPECT_FALSE(k->InfoOk) << "a damaged archive leaves its four cells empty";
            EXPECT_EQ(k->KompresjaTekst(), QString());
        } else {
            rodzaje << k->RodzajDoListy();
            EXPECT_EQ(k->Data, dzien);
            EXPECT_EQ(k->Tozsamosc, QStringLiteral("Firma"));
            EXPECT_TRUE(k->InfoOk);
            EXPECT_EQ(k->Plikow, 1);
            EXPECT_EQ(k->SumaRozmiaru, 4000);
            EXPECT_LT(k->PoKompresji, 4000);
            EXPECT_TRUE(k->KompresjaTekst().endsWith(QLatin1Char('%')));
        }
    }
    rodzaje.sort();
    // Sorted by character code: the hyphen comes before capital letters and those before small
    // ones.
    EXPECT_EQ(rodzaje, (QStringList{QStringLiteral("- podstawowa"), QStringLiteral("SQL"), QStringLiteral("foldery")}));
    qDeleteAll(wszystkie);

    // December 2026: the set (both dates inside); the old file is dated today, its name says nothing
    const TDateTime od = QDateTimeToDateTime(QDate(2026, 12, 1).startOfDay());
    // The underscore keeps the name apart from the keyword "do".
    const TDateTime do_ = QDateTimeToDateTime(QDate(2026, 12, 31).startOfDay());
    QList<TKopia*> grudzien = KopieWFolderze(dir, od, do_);
    EXPECT_EQ(grudzien.size(), 3);
    qDeleteAll(grudzien);
    // a file copied in later (written outside the period) is hidden though its name is inside
    {
        QFile f(zestaw[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2027, 1, 5), QTime(8, 0)), QFileDevice::FileModificationTime));
    }
    // An archive must pass with both the date in its name and its file time. The first one now
    // says December 13 in its name but was written on January 5, so two of the three remain.
    grudzien = KopieWFolderze(dir, od, do_);
    EXPECT_EQ(grudzien.size(), 2);
    qDeleteAll(grudzien);
}

// Unpacking again after a file was edited (in a subfolder, the top level empty): refused
// without a question, left as it was when the answer is no, replaced after a yes. An archive
// that fails its CRC halfway changes nothing on disk, even after a yes.
TEST(NazwyKopii, ASecondUnpackOverEditedFilesAsksAndACrcFailureChangesNothing)
{
    // The archives and the target folders all lie under this one folder, so a single kzStan(dir)
    // also notices leftovers beside the target.
    const QString dir = testenv::makeDir(QStringLiteral("Wypakowanie ponowne"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    // stored entries, so that one byte of the second file's data can be spoilt
    const QString zip = dir + QStringLiteral("/woxKopia_Firma_2026-12-13_foldery.zip");
    ASSERT_EQ(kzUruchom(python, {QStringLiteral("-c"),
                                 QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_STORED)\n"
                                                "z.writestr('PDF/2026-12/Faktura 1.pdf','pierwsza-'*50)\n"
                                                "z.writestr('PDF/2026-12/Faktura 2.pdf','DRUGA-'*50)\nz.close()\n"),
                                 zip}),
              0);
    const QString wybrany = dir + QStringLiteral("/cel");
    TWynikWypakowania w;
    ASSERT_TRUE(WypakujKopie(zip, wybrany, QString(), w)) << w.Blad.toStdString();
    EXPECT_EQ(w.Plikow, 2);
    const QString faktura1 = w.Folder + QStringLiteral("/PDF/2026-12/Faktura 1.pdf");
    // One file from the archive is edited and one of the user's own is added. With the untouched
    // second invoice that makes three files in the target, two of which a new unpacking would
    // replace.
    kzPisz(faktura1, "poprawiona przez użytkownika");
    kzPisz(w.Folder + QStringLiteral("/PDF/notatka.txt"), "moja");
    const auto stanPoEdycji = kzStan(dir);

    // nobody to ask: refused, the files at any depth counted
    EXPECT_FALSE(WypakujKopie(zip, wybrany, QString(), w));
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Folder docelowy musi być pusty!"))) << w.Blad.toStdString();
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("Ilość plików w tym folderze: 3"))) << w.Blad.toStdString();
    EXPECT_EQ(kzStan(dir), stanPoEdycji);

    // asked, answered no
    TFolderZajety pytanie;
    int pytan = 0;
    // The callback gets the state of the target and decides. Returning false cancels the run,
    // which is reported as Anulowano and must leave the disk as it was.
    EXPECT_FALSE(WypakujKopie(zip, wybrany, QString(), w, [&](const TFolderZajety& z) {
        pytanie = z;
        ++pytan;
        return false;
    }));
    EXPECT_TRUE(w.Anulowano);
    EXPECT_EQ(pytan, 1);
    EXPECT_EQ(pytanie.Folder, w.Folder);
    EXPECT_EQ(pytanie.Plikow, 3);
    EXPECT_EQ(pytanie.Zastapionych, 2);
    EXPECT_EQ(kzStan(dir), stanPoEdycji);

    // a damaged archive after a yes: no file of the target changes, nothing is left behind
    const QString zepsuty = dir + QStringLiteral("/woxKopia_Firma_2026-12-14_foldery.zip");
    QByteArray bajty = kzCzytaj(zip);
    // The entries are stored without compression, so the text can be found in the raw bytes of the
    // archive.
    const qsizetype gdzie = bajty.indexOf("DRUGA-DRUGA");
    ASSERT_GT(gdzie, 0);
    // Turns the first "DRUGA" into "DRUXA". The length stays the same, so the archive's structure
    // is intact and just the checksum of the second file disagrees.
    bajty[gdzie + 3] = 'X';
    kzPisz(zepsuty, bajty);
    const QString celZepsutego = FolderWypakowaniaKopii(wybrany, zepsuty);
    // The target must not be empty, or no question would be asked. The later date in the archive's
    // name gives it a folder of its own.
    kzPisz(celZepsutego + QStringLiteral("/PDF/2026-12/Faktura 1.pdf"), "moja wersja");
    const auto przedZepsutym = kzStan(dir);
    pytan = 0;
    EXPECT_FALSE(WypakujKopie(zepsuty, wybrany, QString(), w, [&](const TFolderZajety&) {
        ++pytan;
        return true;
    }));
    EXPECT_EQ(pytan, 1);
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Podczas wypakowywania pliku ZIP wystąpiły błędy."))) << w.Blad.toStdString();
    // The first invoice in the damaged archive is intact, yet the user's version of it must
    // survive: nothing is moved into the target until the whole archive has been read.
    EXPECT_EQ(kzStan(dir), przedZepsutym);

    // the good archive after a yes: its files replace those of the same name, the user's own stays
    ASSERT_TRUE(WypakujKopie(zip, wybrany, QString(), w, [](const TFolderZajety&) { return true; })) << w.Blad.toStdString();
    EXPECT_EQ(kzCzytaj(faktura1), QByteArray("pierwsza-").repeated(50));
    EXPECT_EQ(kzCzytaj(w.Folder + QStringLiteral("/PDF/notatka.txt")), QByteArray("moja"));
    // Counts the files now in the folder, the user's note included, though the archive has two
    // entries.
    EXPECT_EQ(w.Plikow, 3);
    // The files pass through a hidden working folder beside the target, which must be gone after a
    // successful run as well.
    EXPECT_TRUE(QDir(wybrany).entryList({QStringLiteral(".woxKopia*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The database of an unpacked SQL archive is taken by its name and checked: another file that
// sorts first is never taken for it, a damaged or foreign file is refused before anything is
// written, and a file backup is not put into a server's database.
TEST(NazwyKopii, TheRestoredDatabaseIsTakenByItsNameAndChecked)
{
    const QString dir = testenv::makeDir(QStringLiteral("Baza z kopii"));
    // a real database of the program, with a row
    const QString prawdziwa = dir + QStringLiteral("/zrodlo.db");
    {
        // The inner scope closes the connection, so the file is complete on disk before it is
        // copied and compared.
        TPolaczenieSQL c(prawdziwa);
        QString log;
        DostosujTabeleSQL(log, c.Baza(), TqWox_dm::TabelaDane());
        DostosujTabeleSQL(log, c.Baza(), TqWox_dm::TabelaOpcje());
        admintest::Wiersz w;
        w.guid = QStringLiteral("{G-1}");
        w.numer = QStringLiteral("FV/1");
        w.nazwa = QStringLiteral("Alfa");
        admintest::dodaj(c.Baza(), w);
    }
    struct Przypadek {
        const char* opis;
        // A third source, "-", makes a real SQLite database that holds just a table foreign to the
        // program.
        QStringList pliki;          // name=source ("" for the real database, text for bytes)
        QString polaczenie;         // the archived connection string
        bool ok;
        const char* blad;
    };
    // "Kopia woxvelto.db" sorts before "firma.db", so taking the first file would pick the wrong
    // one. From a path in the archived connection string just the file name counts, also for a
    // Windows path. Without a connection string the name woxvelto.db is expected, and the last two
    // cases have that name but fail the check of their content.
    const std::vector<Przypadek> przypadki = {
        {"the named file, another sorting first", {QStringLiteral("Kopia woxvelto.db=śmieci"), QStringLiteral("firma.db=")},
         QStringLiteral("Provider=QSQLITE;Data Source=C:\\dane\\firma.db"), true, ""},
        {"woxvelto.db when none is named", {QStringLiteral("Kopia woxvelto.db=śmieci"), QStringLiteral("woxvelto.db=")}, QString(), true, ""},
        {"the named file missing", {QStringLiteral("aaa.db=")}, QStringLiteral("Provider=QSQLITE;Data Source=/x/firma.db"), false,
         "W kopii nie ma pliku bazy danych: firma.db"},
        {"a damaged file", {QStringLiteral("woxvelto.db=SQLite format 3\nto nie jest baza")}, QString(), false, "z kopii"},
        {"an empty database of another program", {QStringLiteral("woxvelto.db=-")}, QString(), false,
         "Plik z kopii nie jest bazą danych programu: woxvelto.db"},
    };
    int i = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString wypakowany = dir + QStringLiteral("/sql%1").arg(i);
        QDir().mkpath(wypakowany);
        for (const QString& plik : p.pliki) {
            const QString nazwa = plik.section(QLatin1Char('='), 0, 0);
            // Takes everything after the first "=", so the text of a file may itself hold that
            // character.
            const QString tresc = plik.section(QLatin1Char('='), 1);
            if (tresc.isEmpty())
                ASSERT_TRUE(QFile::copy(prawdziwa, wypakowany + QLatin1Char('/') + nazwa));
            else if (tresc == QLatin1String("-")) {
                TPolaczenieSQL inna(wypakowany + QLatin1Char('/') + nazwa);
                QSqlQuery q(inna.Baza());
                ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE obca (x INTEGER)")));
            } else
                kzPisz(wypakowany + QLatin1Char('/') + nazwa, tresc.toUtf8());
        }
        // No file is written for an empty string, which is how the cases without a named database
        // arise.
        if (!p.polaczenie.isEmpty())
            kzPisz(wypakowany + QStringLiteral("/connection-string"), p.polaczenie.toUtf8());
        TConnectionString cel;
        cel.Provider = QStringLiteral("QSQLITE");
        // The counter moves on here, after the unpacked folder has used it, so folder and target
        // share a number: sql0 goes with cel0.db.
        cel.Plik = dir + QStringLiteral("/cel%1.db").arg(i++);
        QString blad;
        EXPECT_EQ(OdtworzBazeZKopii(wypakowany, cel, blad), p.ok) << blad.toStdString();
        if (p.ok) {
            // A database file is restored byte for byte; a refused one must not leave even an
            // empty target file.
            EXPECT_EQ(kzCzytaj(cel.Plik), kzCzytaj(prawdziwa));
        } else {
            EXPECT_TRUE(blad.contains(QString::fromUtf8(p.blad))) << blad.toStdString();
            EXPECT_FALSE(QFileInfo::exists(cel.Plik));
        }
    }
    // a file backup and a server's database do not meet
    TConnectionString serwer;
    ASSERT_TRUE(CzytajConnectionString(SerwerConnectionString(QStringLiteral("127.0.0.1"), 5432, QStringLiteral("firma"), QStringLiteral("wox")), serwer));
    QString blad;
    // The folder sql1 comes from the second case, where the restore succeeded. Its content is
    // good, so the refusal is due to the server target alone.
    EXPECT_FALSE(OdtworzBazeZKopii(dir + QStringLiteral("/sql1"), serwer, blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("odtworzę ją tylko w tożsamości z plikiem bazy danych"))) << blad.toStdString();
}

// A server's dump is checked before anything is restored from it, as a file is: only a whole dump
// of this program's database reaches the server; a dump of another database, one cut short or
// bytes that are no dump are refused and the empty target database stays empty.
TEST(NazwyKopii, AServerDumpIsCheckedBeforeItIsRestored)
{
    const testpg::Serwer& s = testpg::serwer();
    ASSERT_TRUE(s.Dziala()) << s.Blad.toStdString();
    // Makes a new empty database on the test server and returns the connection to it. The password
    // is set separately, as it comes from the server object and not from the parsed string.
    const auto baza = [&s](const QString& prefix) {
        TConnectionString cs;
        const QString name = testpg::nowaBaza(prefix);
        EXPECT_FALSE(name.isEmpty());
        CzytajConnectionString(testpg::connectionString(name), cs);
        cs.Haslo = s.Haslo;
        return cs;
    };
    // Opens a connection of its own to list the tables and closes it on return, so that an empty
    // list means an untouched target.
    const auto tabele = [](const TConnectionString& cs) {
        TPolaczenieSQL c(cs, true);
        return c.Baza().tables(QSql::Tables);
    };
    const QString dir = testenv::makeDir(QStringLiteral("Zrzuty z kopii"));
    // the program's database with a row, and another program's
    const TConnectionString nasza = baza(QStringLiteral("zrodlo"));
    {
        TPolaczenieSQL c(nasza);
        ASSERT_TRUE(c.Otwarte()) << c.Blad().toStdString();
        QString log;
        DostosujTabeleSQL(log, c.Baza(), TqWox_dm::TabelaDane());
        admintest::Wiersz w;
        w.guid = QStringLiteral("{G-1}");
        w.numer = QStringLiteral("FV/1");
        w.nazwa = QStringLiteral("Żółw");
        admintest::dodaj(c.Baza(), w);
    }
    const TConnectionString obca = baza(QStringLiteral("obca"));
    {
        TPolaczenieSQL c(obca);
        QSqlQuery q(c.Baza());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE obca (x INTEGER)")));
        // The dump of this database is whole and readable, so it can be refused just for what it
        // holds.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO obca SELECT generate_series(1, 20000)")));
    }
    QString blad;
    const QString zrzutNaszej = dir + QStringLiteral("/nasza.pgdump");
    const QString zrzutObcej = dir + QStringLiteral("/obca.pgdump");
    ASSERT_TRUE(TDostawcaSQL::PostgreSQL().Kopia(nasza, zrzutNaszej, blad)) << blad.toStdString();
    ASSERT_TRUE(TDostawcaSQL::PostgreSQL().Kopia(obca, zrzutObcej, blad)) << blad.toStdString();
    const QByteArray pelnyNaszej = kzCzytaj(zrzutNaszej);

    // An empty error text marks the case that must succeed; the other cases name a part of the
    // message they expect.
    struct Przypadek {
        const char* opis;
        QByteArray zrzut;
        const char* blad;   // empty: restored
    };
    // The cut dump keeps its first three quarters, so its beginning is in order and the damage
    // lies further on. The last case begins with PGDMP, the mark that opens pg_dump's custom
    // format, so looking at the first bytes is not enough to refuse it.
    const std::vector<Przypadek> przypadki = {
        {"the program's database", pelnyNaszej, ""},
        {"another program's database", kzCzytaj(zrzutObcej), "Zrzut z kopii nie jest bazą danych programu"},
        {"a dump cut short", pelnyNaszej.left(pelnyNaszej.size() * 3 / 4), "Zrzut bazy danych w kopii jest uszkodzony"},
        {"no dump at all", QByteArray("PGDMP to nie jest zrzut"), "Zrzut bazy danych w kopii jest uszkodzony"},
    };
    int i = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString wypakowany = dir + QStringLiteral("/sql%1").arg(i++);
        QDir().mkpath(wypakowany);
        kzPisz(wypakowany + QStringLiteral("/connection-string"),
               SerwerConnectionString(s.Host, s.Port, QStringLiteral("firma"), s.Uzytkownik).toUtf8());
        kzPisz(wypakowany + QStringLiteral("/firma.pgdump"), p.zrzut);
        // A new database for each case, so that the tables found afterwards cannot come from an
        // earlier one.
        const TConnectionString cel = baza(QStringLiteral("cel"));
        // !*p.blad is true when the text is empty, the case where the restore has to succeed.
        EXPECT_EQ(OdtworzBazeZKopii(wypakowany, cel, blad), !*p.blad) << blad.toStdString();
        if (!*p.blad) {
            TPolaczenieSQL c(cel, true);
            QSqlQuery q(c.Baza());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"_nazwa\" FROM dane WHERE \"_guid\" = '{G-1}'")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("Żółw"));
        } else {
            EXPECT_TRUE(blad.contains(QString::fromUtf8(p.blad))) << blad.toStdString();
            EXPECT_TRUE(blad.contains(QStringLiteral("firma.pgdump"))) << blad.toStdString();
            EXPECT_TRUE(tabele(cel).isEmpty()) << tabele(cel).join(QLatin1Char(',')).toStdString();
        }
    }
}

namespace {

// The support data archive: recent non-empty stores and the identity files, under bare names.
class DaneZgloszenia : public ::testing::Test, protected admintest::KontrahenciAdmina {
protected:
    void SetUp() override { start(); }
    void TearDown() override
    {
        // The stores belong to the test and are deleted before stop() lets go of the identity they
        // lie in.
        for (TBazaX1* b : sklepy)
            delete b;
        stop();
    }
    // Opens a store in the identity's folder, puts a record in it on request and sets the age of
    // its file. The file time has to be set last, as saving the record writes the file and would
    // make it new again.
    TBazaX1* sklep(const QString& nazwa, bool zRekordem, double dniTemu)
    {
        TBazaX1* b = TBazaX1::CreateWczytaj(0, folder + nazwa);
        sklepy << b;
        if (zRekordem) {
            auto* k = new TKontrahent(0, nullptr);
            k->Dane()->SetFirma(nazwa);
            b->AddItem(k);
        }
        QFile f(folder + nazwa);
        // ReadWrite keeps existing content and creates the file when there is none, so an empty
        // store has a file with a time too.
        if (f.open(QIODevice::ReadWrite)) {
            // Counts back from today's midnight: -0.5 gives noon today, and 364.5 gives noon of
            // the day 365 days ago.
            const double kiedy = std::floor(Now()) - dniTemu;
            f.setFileTime(DateTimeToQDateTime(kiedy), QFileDevice::FileModificationTime);
        }
        return b;
    }
    QList<TBazaX1*> sklepy;
};

} // namespace

TEST_F(DaneZgloszenia, PackIdentityDataTakesRecentStoresAndTheIdentityFilesUnderBareNames)
{
    sklep(QStringLiteral("Świeży.wox"), true, -0.5);        // today at noon
    sklep(QStringLiteral("Graniczny.wox"), true, 365 - 0.5); // 365 days ago at noon: still in
    sklep(QStringLiteral("Stary.wox"), true, 366 - 0.5);     // a day older: left out
    sklep(QStringLiteral("Pusty.wox"), false, -0.5);         // nothing stored: left out
    // Written straight into the folder without a store, as the identity files are to be taken
    // along with the stores.
    kzPisz(folder + QStringLiteral("tożsamość.dat"), "dane tożsamości");
    kzPisz(folder + QStringLiteral("tozsamosc.xml"), "<tozsamosc/>");
    const QString zip = testenv::makeDir(QStringLiteral("zgloszenie")) + QStringLiteral("/program.zgl.dane.zip");
    TChilkatZipResult r;
    // A static call that needs no window; the second argument is the archive's password.
    TeKopiaZapasowa::PackIdentityData(zip, QStringLiteral("jednorazowe"), r);
    ASSERT_TRUE(r.Ok) << r.Komunikaty.toStdString();
    const QStringList wpisy = kzWpisy(zip);
    // Just these six names are checked, so the archive may hold further files of the identity. The
    // two old or empty stores must be missing from it.
    const struct {
        const char* wpis;
        bool jest;
    } cases[] = {{"Świeży.wox", true},   {"Graniczny.wox", true}, {"tożsamość.dat", true},
                 {"tozsamosc.xml", true}, {"Stary.wox", false},    {"Pusty.wox", false}};
    for (const auto& c : cases)
        EXPECT_EQ(wpisy.contains(QString::fromUtf8(c.wpis)), c.jest) << c.wpis << " in " << wpisy.join(QLatin1Char(' ')).toStdString();
    // A slash would mean that a folder of the user's disk went into the archive with the name.
    for (const QString& w : wpisy)
        EXPECT_FALSE(w.contains(QLatin1Char('/'))) << w.toStdString();
    // The count reported to the caller has to agree with what the archive really lists.
    EXPECT_EQ(r.Ile, int(wpisy.size()));
    TChilkatZipResult info;
    TWoxStrings nazwy;
    TWoxChilkat::ListaPlikowZIP(nazwy, zip, info);
    // The names can be listed without the password because ZIP encryption covers the content of
    // entries and not their names. The listing also tells that the entries are encrypted, and with
    // AES.
    EXPECT_TRUE(info.Zaszyfrowany && info.SzyfrAES);
}
