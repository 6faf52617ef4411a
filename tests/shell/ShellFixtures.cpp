/*
 * Gives shell cases their own folders and a fresh run state, and settings cases an SQLite options
 * table as well. ShellTest redirects the program's paths before it registers the application;
 * UstawieniaTest sets that up first, then puts its table behind TabelaOpcjiHook, and takes things
 * down in reverse. The database helpers share nothing but the connection's name, so
 * UtworzBazeOpcji has to run before the others are called with that name.
 */
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxKonwersje.h"
#include "core/woxStringList.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxPostep.h"
#include "shell/woxRejestr.h"
#include "ui/woxMessageBox.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

void UtworzBazeOpcji(const QString& polaczenie)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), polaczenie);
    const QString plik = testenv::root() + QLatin1Char('/') + polaczenie + QStringLiteral(".db");
    QFile::remove(plik);   // each test starts from an empty table, also when one process runs them all
    db.setDatabaseName(plik);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TABLE opcje (_xml_path VARCHAR(255) NOT NULL UNIQUE, _bool BOOLEAN, _integer INTEGER, "
        "_string VARCHAR(255), _retro BOOLEAN, _stamp DOUBLE, _stanowisko VARCHAR(48), _memo TEXT)")));
}

void ZamknijBazeOpcji(const QString& polaczenie)
{
    {
        // The handle has to be gone before removeDatabase, or Qt warns that the connection is
        // still in use; the inner block ends its life in time. The false keeps the lookup from
        // opening the database.
        QSqlDatabase db = QSqlDatabase::database(polaczenie, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(polaczenie);
}

void OdmawiajZmianOpcji(const QString& polaczenie)
{
    QSqlQuery q(QSqlDatabase::database(polaczenie, false));
    // Makes each update of an existing row fail with the text SQLite gives for a locked database.
    // Inserts, deletes and reads still work.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TRIGGER odmowa BEFORE UPDATE ON opcje BEGIN SELECT RAISE(ABORT, 'database is locked'); END")));
}

TSurowyWiersz SurowyWiersz(const QString& polaczenie, const QString& klucz)
{
    TSurowyWiersz w;
    QSqlQuery q(QSqlDatabase::database(polaczenie, false));
    q.prepare(QStringLiteral("SELECT _bool, _integer, _string, _retro, _stanowisko FROM opcje WHERE _xml_path = ?"));
    q.addBindValue(klucz);
    // When the query fails or the key has no row, w is returned with its initial values, so check
    // jest before the other fields.
    if (q.exec() && q.next()) {
        w.jest = true;
        w.b = q.value(0);
        w.i = q.value(1);
        w.s = q.value(2);
        w.retro = q.value(3);
        w.stanowisko = q.value(4);
    }
    return w;
}

int LiczbaWierszy(const QString& polaczenie)
{
    QSqlQuery q(QSqlDatabase::database(polaczenie, false));
    // An empty table gives 0, a failed query -1.
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM opcje")) && q.next() ? q.value(0).toInt() : -1;
}

ScriptedMessages& Komunikaty() { return ScriptedMessages::instance(); }

QString TeksyKomunikatow()
{
    QStringList t;
    for (const auto& r : Komunikaty().shown)
        t << r.text;
    return t.join(QStringLiteral("\n---\n"));
}

void PrzygotujPowloke()
{
    AppHooks.HasMainWindow = [] { return true; };
    ZarejestrujAplikacje();
}

void ShellTest::SetUp()
{
    programFolder = testenv::makeDir(QStringLiteral("program")) + QLatin1Char('/');
    storageFolder = testenv::makeDir(QStringLiteral("dane")) + QLatin1Char('/');
    qputenv("WOX_PROGRAM_DIR", programFolder.toUtf8());
    // the program's own ini file lies beside the program: here, the test's program folder
    ProgramFilePathHook = [f = programFolder]() -> QString { return f + QStringLiteral("woxvelto"); };
    WoxFilesEnd();
    ResetProgramIniFileName();
    RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), storageFolder);
    // the facts of a run (module starts, windows shown) are the process's: each test is a run
    RunValues().Clear();
    WindowCounts().Clear();
    PrzygotujPowloke();
    WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
    Komunikaty().clear();
}

void ShellTest::TearDown()
{
    // a closed main window leaves its farewell splash to the end of the program
    UkryjUruchamianie();
    ProgramClosing = false;
    BoxesSuppressed = false;
    ReleaseUstawienia();
    ZwolnijWoxApplication();
    ZwolnijPakiety();
    ZapomnijNumerowania();
    Komunikaty().clear();
}

void UstawieniaTest::SetUp()
{
    ShellTest::SetUp();
    QDir().mkpath(storageFolder + NazwaFirmy());
    WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
    polaczenie = QStringLiteral("opcje_test");
    UtworzBazeOpcji(polaczenie);
    tabela = std::make_unique<TLicznikTabeliOpcji>(polaczenie);
    // The hook lends out a plain pointer; the fixture stays the owner of the table.
    TabelaOpcjiHook = [this] { return static_cast<TTabelaOpcji*>(tabela.get()); };
    Komunikaty().clear();
}

void UstawieniaTest::TearDown()
{
    // The settings are released while their table still exists. Then the hook is cleared before
    // the table it points to is destroyed, and the connection is closed last.
    ReleaseUstawienia();
    TabelaOpcjiHook = nullptr;
    tabela.reset();
    ZamknijBazeOpcji(polaczenie);
    ShellTest::TearDown();
}
