// The tool's window: start with a path, choosing a file, connecting, and the operations run
// from its buttons with the file choosers and message boxes answered by the test.
#include "DbfixFixtures.h"
#include "core/woxFileInfo.h"
#include "core/woxRun.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"
#include "tools/dbfix/ui/woxNarzedziaADO.h"
#include "tools/dbfix/woxKompaktowanie.h"
#include "tools/dbfix/woxNarzedziaKomunikaty.h"
#include "ui/woxEdit.h"
#include "ui/woxPickDlg.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>
#include <zip.h>

using namespace dbfixtest;

namespace {

// Drives the tool's window through its buttons and menu, with prepared replies in place of a user.
// Paths queued in answers feed the file chooser through FileDialogHook, yes or no replies go to
// sm.answer, and the boxes shown are recorded in sm.shown. A click returns after the whole
// operation has run, so replies must be queued before it. Tests then compare the recorded requests
// and texts, the state of the window and the files on disk. The hooks are global, so SetUp
// installs them and TearDown puts them back.
class NarzedziaADO_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        keepRunning();
        // The message recorder is one shared instance, so boxes and replies left by an earlier
        // test would otherwise count in this one.
        sm.clear();
        // Messages go first to tool, which is built over sm with the name "woxdbfix", and from
        // there reach sm.shown. The captions checked below carry that name.
        platform::setMessageUi(&tool);
        FileDialogHook = [this](const TFileDialogRequest& r) -> std::optional<QString> {
            requests << r;
            // With no path queued the chooser acts as if the user had cancelled it. Each queued
            // path serves one request.
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        dir = testenv::makeDir("dane firmy");
        // Some tests replace this static picker, so the program's own one is kept and restored in
        // TearDown.
        wyborProgramu = TeADOtools::WyborTekstu;
    }
    void TearDown() override
    {
        TeADOtools::WyborTekstu = wyborProgramu;
        DesktopOpenHook = nullptr;
        // tool is a member and dies with the fixture, so the global pointer must leave it before
        // then. FileDialogHook is cleared for the same reason: its lambda captures this.
        platform::setMessageUi(&sm);
        FileDialogHook = nullptr;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& r : sm.shown)
            out << r.text;
        return out;
    }
    // The buttons form two opposite groups. Compacting, connecting and choosing a file need a
    // closed connection; the rest need an open one.
    void expectConnected(TeADOtools& w, bool on)
    {
        EXPECT_EQ(w.Polaczono(), on);
        for (QPushButton* b : {w.bKompaktuj, w.bPolacz, w.bWybierzPlik})
            EXPECT_EQ(b->isEnabled(), !on) << b->text().toStdString();
        for (QPushButton* b : {w.bRozlacz, w.bInfo, w.bUsunIndeksy, w.bUstawIndeks, w.bEksportXML})
            EXPECT_EQ(b->isEnabled(), on) << b->text().toStdString();
    }

    ScriptedMessages& sm = ScriptedMessages::instance();
    // Declared after sm because members are initialised in declaration order and this one takes
    // the address of what sm refers to.
    TNarzedziaKomunikaty tool{&sm, "woxdbfix"};
    QList<TFileDialogRequest> requests;
    QStringList answers;
    QString dir;
    // decltype follows the type of the static picker, so the saved copy still fits if its
    // signature changes.
    decltype(TeADOtools::WyborTekstu) wyborProgramu;
};

} // namespace

TEST_F(NarzedziaADO_, StartsWithAQuotedPathHoldingABlank)
{
    const QString db = makeDaneFile(dir + "/firma.db");
    // The path arrives in quotes, as on a command line, and its folder "dane firmy" holds a blank.
    // The window must strip the quotes and keep the blank.
    TeADOtools w({"\"" + db + "\""});
    w.show();
    EXPECT_EQ(w.ePlik->text(), db);
    EXPECT_EQ(w.Plik(), db);
    EXPECT_EQ(w.ConnStr(), "Provider=SQLite;Data Source=" + db + ";Mode=Share Deny None;");
    EXPECT_EQ(w.mConnStr->toPlainText(), w.ConnStr());
    const QStringList info = w.Info().split("\r\n");
    // The lines are read by index below, so a shorter text has to stop the test here.
    ASSERT_GE(info.size(), 5);
    EXPECT_EQ(info[0], "firma.db");
    EXPECT_TRUE(info[1].endsWith("(dziś)"));
    EXPECT_EQ(info[2], "plik: firma.db");
    EXPECT_EQ(info[3], "w folderze: " + dir + "/");
    // The label separates its lines with a plain \n, while the "O programie" box checked further
    // down uses \r\n.
    EXPECT_TRUE(w.lbWersja->text().startsWith("Tiponi ADO Tools\nwersja: 2020.12.12 (1029) Velto BETA\n"));
    EXPECT_EQ(w.windowTitle(), "Narzędzia ADO");
    EXPECT_FALSE(w.cbJET5->isEnabled());
    expectConnected(w, false);
    EXPECT_TRUE(sm.shown.isEmpty()) << "nothing connects or asks by itself";
}

TEST_F(NarzedziaADO_, AMissingPathLeavesTheGreeting)
{
    TeADOtools w({dir + "/brak.db"});
    w.show();
    // A path that does not exist counts as no path: it is neither kept in Plik() nor shown in the
    // edit field.
    EXPECT_EQ(w.Plik(), "");
    EXPECT_EQ(w.Info(), "Dzień dobry!\r\nNajpierw wybierz plik bazy danych, którym mam się zająć.");
    EXPECT_TRUE(w.ePlik->text().isEmpty());
    // The connect button stays enabled without a file, so the window itself has to explain what is
    // missing.
    w.bPolacz->click();
    ASSERT_EQ(sm.shown.size(), 1);
    EXPECT_EQ(sm.shown[0].text, "Nie wskazano istniejącego pliku bazy danych!\r\nZacznij od wyboru pliku bazy danych.");
    EXPECT_EQ(sm.shown[0].caption, "WOX woxdbfix • Uwaga!");
    expectConnected(w, false);
}

TEST_F(NarzedziaADO_, ChoosingConnectingAndDisconnecting)
{
    const QString db = makeDaneFile(dir + "/firma.db");
    TeADOtools w;
    w.show();
    // One path is queued for two clicks on the chooser. The second click finds the queue empty and
    // gets a cancel.
    answers << db;
    w.bWybierzPlik->click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, "Wybierz plik bazy danych");
    EXPECT_TRUE(requests[0].mustExist);
    EXPECT_EQ(w.Plik(), db);
    w.bPolacz->click();
    expectConnected(w, true);
    w.bRozlacz->click();
    expectConnected(w, false);
    w.bPolacz->click();
    // Choosing a file again ends the connection.
    w.UstawPlik(db);
    expectConnected(w, false);
    // A cancelled chooser changes nothing.
    w.bWybierzPlik->click();
    EXPECT_EQ(w.Plik(), db);
    EXPECT_TRUE(sm.shown.isEmpty());
}

TEST_F(NarzedziaADO_, AFileThatIsNoDatabaseDoesNotConnect)
{
    QFile f(dir + "/zly.db");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
    f.close();
    TeADOtools w({dir + "/zly.db"});
    w.show();
    // SQLite opens a file lazily and notices a bad header on the first read. The refusal therefore
    // depends on connecting to do more than open the file.
    w.bPolacz->click();
    expectConnected(w, false);
    ASSERT_EQ(sm.shown.size(), 1);
    EXPECT_TRUE(sm.shown[0].text.startsWith("Nie udało się otworzyć bazy danych.")) << sm.shown[0].text.toStdString();
}

TEST_F(NarzedziaADO_, StructureGoesToThePanel)
{
    TeADOtools w({makeDaneFile(dir + "/firma.db")});
    w.show();
    w.bPolacz->click();
    w.bInfo->click();
    // The table name is shown in upper case with its number of fields, then one field per line
    // after a tab.
    EXPECT_TRUE(w.Info().startsWith("tabela DANE - 17 pól:\r\n\t_base64\r\n")) << w.Info().left(80).toStdString();
    EXPECT_EQ(texts(), QStringList{"Struktura bazy danych została wyświetlona w okienku po prawej stronie."});
}

TEST_F(NarzedziaADO_, IndexButtonsAskAndReport)
{
    const QString db = makeDaneFile(dir + "/firma.db");
    TeADOtools w({db});
    w.show();
    w.bPolacz->click();
    QStringList offered;
    // The picker is replaced by a lambda that records the offered items and returns one at once,
    // so no modal dialog opens. It captures a local by reference and must not outlive the test;
    // TearDown restores the old picker.
    TeADOtools::WyborTekstu = [&](const QString& caption, const QStringList& items) -> std::optional<QString> {
        EXPECT_EQ(caption, "Wybierz pole, na który ustawić indeks");
        offered = items;
        return QString("dane|_klient_guid|UNIQUE PRIMARY");
    };
    w.bUstawIndeks->click();
    EXPECT_TRUE(offered.contains("dane|_klient_guid|UNIQUE PRIMARY"));
    ASSERT_EQ(sm.shown.size(), 1);
    // The chosen item "dane|_klient_guid|UNIQUE PRIMARY" comes back with blanks for bars, followed
    // by the SQL. The index name joins i, the table and the field with underscores. As the field
    // starts with one itself, the name is i_dane__klient_guid, with two in the middle.
    EXPECT_TRUE(sm.shown[0].text.startsWith("dane _klient_guid UNIQUE PRIMARY, CREATE UNIQUE INDEX \"i_dane__klient_guid\""))
        << sm.shown[0].text.toStdString();

    sm.clear();
    // A refused question must leave the indexes alone. The four counted below include the one just
    // made.
    sm.answer({false});
    w.bUsunIndeksy->click();
    ASSERT_EQ(sm.shown.size(), 1);
    EXPECT_EQ(sm.shown[0].caption, "WOX woxdbfix • Pytanie");
    EXPECT_EQ(count(w.Polaczenie().Db(), "SELECT count(*) FROM sqlite_master WHERE type='index'"), 4);

    sm.clear();
    // One reply for the question and one for the report that follows it.
    sm.answer({true, true});
    w.bUsunIndeksy->click();
    ASSERT_EQ(sm.shown.size(), 2);
    EXPECT_TRUE(sm.shown[1].text.contains("i_dane__klient_guid@dane  - OK")) << sm.shown[1].text.toStdString();
    // The panel keeps the text as the tool built it, while the box shows it after
    // TekstKomunikatuNarzedzia. The panel text has to pass through the same function before the
    // two are compared.
    EXPECT_EQ(TekstKomunikatuNarzedzia(w.Info()), sm.shown[1].text);
    EXPECT_EQ(count(w.Polaczenie().Db(), "SELECT count(*) FROM sqlite_master WHERE type='index'"), 0);

    sm.clear();
    sm.answer({true, true});
    // The indexes are already gone, so this run covers the case of nothing to remove, which has
    // its own message.
    w.bUsunIndeksy->click();
    EXPECT_EQ(sm.shown.last().text, "Nie usunąłem niczego. Być może w bazie nie było relacji ani indeksów.");
}

// The field is picked in the program's pick dialog: typing narrows the list, and the item
// chosen there is the index made.
TEST_F(NarzedziaADO_, TheIndexFieldIsPickedInTheProgramsPickDialog)
{
    const QString db = makeDaneFile(dir + "/firma.db");
    TeADOtools w({db});
    w.show();
    w.bPolacz->click();
    QString caption;
    QStringList shown;
    // The click further down blocks inside the dialog's own event loop. The timer is set before
    // it, so that this code runs once the dialog is open and can work it from within.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TePickDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        // The two words are not adjacent in the item, where a bar stands between them, and the
        // case differs: "klient_guid unique" still finds "dane|_klient_guid|UNIQUE PRIMARY".
        dlg->eFiltruj->setText("klient_guid unique");
        // the list is refilled once the typing pauses
        QElapsedTimer czas;
        czas.start();
        // Events are processed here because the filter timer cannot fire while this code holds the
        // thread. The five-second limit stops the test from hanging if the timer never ends.
        while (dlg->eFiltruj->ChangeTimerRunning() && czas.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int i = 0; i < dlg->lb->count(); ++i)
            shown << dlg->lb->item(i)->text();
        // The row is selected explicitly, so the test does not depend on what the refilled list
        // selects by itself.
        dlg->lb->setCurrentRow(0);
        dlg->bOK->click();
    });
    w.bUstawIndeks->click();
    EXPECT_EQ(caption, "Wybierz pole, na który ustawić indeks");
    EXPECT_EQ(shown, QStringList{"dane|_klient_guid|UNIQUE PRIMARY"});
    ASSERT_EQ(sm.shown.size(), 1);
    EXPECT_TRUE(sm.shown[0].text.startsWith("dane _klient_guid UNIQUE PRIMARY, CREATE UNIQUE INDEX")) << sm.shown[0].text.toStdString();

    // a dialog closed without a choice makes nothing and says nothing
    sm.clear();
    QTimer::singleShot(0, [] {
        // The second dialog is closed with reject(), the same end as a user's cancel.
        if (auto* dlg = qobject_cast<TePickDlg*>(QApplication::activeModalWidget()))
            dlg->reject();
    });
    w.bUstawIndeks->click();
    EXPECT_TRUE(sm.shown.isEmpty());
}

TEST_F(NarzedziaADO_, CompactWorksOnTheNewFileAfterwards)
{
    const QString db = makeDaneFile(dir + "/firma.db", 20);
    TeADOtools w({db});
    w.show();
    const QString dst = dir + "/kopia.db";
    answers << dst;
    w.bKompaktuj->click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, "Jak zapisać bazę po kompaktowaniu?");
    EXPECT_TRUE(requests[0].fileName.startsWith("skompaktowana ")) << requests[0].fileName.toStdString();
    EXPECT_TRUE(requests[0].fileName.endsWith(" firma.db"));
    // The suggested name holds the current date and time, so the length is compared and not the
    // digits: 14 characters for "skompaktowana ", 12 digits and 9 for " firma.db", 35 in all.
    EXPECT_EQ(requests[0].fileName.size(), QString("skompaktowana 131220260458 firma.db").size());
    EXPECT_TRUE(requests[0].overwritePrompt);
    ASSERT_EQ(sm.shown.size(), 1);
    EXPECT_TRUE(sm.shown[0].text.startsWith("Kompaktowanie zostało zakończone.")) << sm.shown[0].text.toStdString();
    // After a successful compaction the window moves on to the new file, and the original stays on
    // disk.
    EXPECT_EQ(w.Plik(), dst);
    EXPECT_TRUE(QFileInfo::exists(db));
    EXPECT_EQ(SprawdzIntegralnosc(dst), "ok");
}

TEST_F(NarzedziaADO_, ADamagedFileIsRepairedAndSwappedIn)
{
    const QString db = makeDamagedFile(dir + "/firma.db", 3000, 20);
    TeADOtools w({db});
    w.show();
    const QString dst = dir + "/naprawiona.db";
    answers << dst;
    // The repair question, the success note, the swap question and the swap note.
    sm.answer({true, true, true, true});
    w.bKompaktuj->click();
    const QStringList t = texts();
    ASSERT_EQ(t.size(), 4) << t.join("\n").toStdString();
    // The first compaction has already failed by now. Its failure shows as this question, not as a
    // message of its own.
    EXPECT_EQ(t[0], "Naprawa przy użyciu ADO nie udała się. Czy chcesz spróbować ACE DAO?");
    EXPECT_TRUE(t[1].startsWith("Wygląda na to, że udało się skompaktować przez ACE DAO!"));
    EXPECT_TRUE(t[2].startsWith("Udało się naprawić bazę danych, czy zatem podmienić plik na poprawiony?"));
    EXPECT_EQ(t[3], "Podmieniłem pliki.\r\nNaprawiona baza danych jest teraz zapisana jako:\r\n" + db);
    // After the swap the damaged database lives on under the -bledny name, and the repaired file
    // was moved, not copied, so its own name is free again.
    EXPECT_TRUE(QFileInfo::exists(db + "-bledny"));
    EXPECT_FALSE(QFileInfo::exists(dst));
    EXPECT_EQ(SprawdzIntegralnosc(db), "ok");
    EXPECT_NE(SprawdzIntegralnosc(db + "-bledny"), "ok");
    // The window keeps the original path, because the repaired content now stands there.
    // Connecting below confirms that it can be opened.
    EXPECT_EQ(w.Plik(), db);
    w.bPolacz->click();
    expectConnected(w, true);
}

TEST_F(NarzedziaADO_, RefusedSwapWorksOnTheRepairedCopy)
{
    const QString db = makeDamagedFile(dir + "/firma.db", 3000, 20);
    TeADOtools w({db});
    w.show();
    const QString dst = dir + "/naprawiona.db";
    answers << dst;
    // Yes to the repair, a reply for the success note, no to the swap.
    sm.answer({true, true, false});
    w.bKompaktuj->click();
    // Without the swap the original path still holds the damaged file, so the window turns to the
    // repaired copy.
    EXPECT_EQ(w.Plik(), dst);
    EXPECT_FALSE(QFileInfo::exists(db + "-bledny"));
}

TEST_F(NarzedziaADO_, AFileBeyondRepairSaysSoAfterBothAttempts)
{
    QFile f(dir + "/firma.db");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'z'));
    f.close();
    TeADOtools w({dir + "/firma.db"});
    w.show();
    answers << dir + "/n.db";
    // Three boxes appear: the offer of a repair, the offer of a second attempt after the first one
    // fails, and the final note.
    sm.answer({true, true, true});
    w.bKompaktuj->click();
    const QStringList t = texts();
    ASSERT_EQ(t.size(), 3) << t.join("\n").toStdString();
    EXPECT_EQ(t[1], "Nie udało się ACE12, spróbować DAO36?");
    EXPECT_TRUE(t[2].startsWith("Przez DAO 36 też się nie udało! ")) << t[2].toStdString();
    EXPECT_TRUE(t[2].contains("Nie udało się kompaktowanie bazy danych."));
    // When both attempts fail the window stays with the file it had, and no target file remains.
    EXPECT_EQ(w.Plik(), dir + "/firma.db");
    EXPECT_FALSE(QFileInfo::exists(dir + "/n.db"));
}

TEST_F(NarzedziaADO_, ExportAsksThenPacks)
{
    TeADOtools w({makeDaneFile(dir + "/firma.db")});
    w.show();
    w.bPolacz->click();
    const QString zip = dir + "/eksport.zip";
    // The chooser comes before the question, since the question names the chosen file. A refused
    // export has therefore already used up this path.
    answers << zip;
    sm.answer({false});
    w.bEksportXML->click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, "Gdzie zapisać plik?");
    EXPECT_TRUE(requests[0].fileName.endsWith(".zip"));
    EXPECT_EQ(texts(), QStringList{"Czy wyeksportować dane ze wszystkich tabel bazy danych do formatu XML?\r\nPlik eksportu: eksport.zip"});
    EXPECT_FALSE(QFileInfo::exists(zip));

    sm.clear();
    // The first click took the queued path, so the second run needs it again.
    answers << zip;
    sm.answer({true});
    w.bEksportXML->click();
    EXPECT_TRUE(QFileInfo::exists(zip));
    EXPECT_TRUE(texts().last().startsWith("Wyeksportowałem dane do formatu XML."));
}

// A company database as the program makes it (its file, the tables "dane" and "opcje" with the
// program's columns and indexes, rows written by the program's form): the window connects to
// it, reports its structure, exports every table, and compacts it into a copy that holds the
// same rows.
TEST_F(NarzedziaADO_, ACompanyDatabaseOfTheProgramIsReportedExportedAndCompacted)
{
    const QString db = dir + "/woxvelto.db";
    {
        // The block ends the program's own connection before the window opens the same file. The
        // query is declared after the connection and is thus destroyed before it.
        TwoxCreateADODatabase created;
        UtworzBazeADO(db, 0, QString(), created);
        ASSERT_TRUE(created.Ok) << created.Powod.toStdString();
        TPolaczenieSQL c(db);
        QString log;
        // Both tables are brought to the program's column layout before the indexes are made,
        // since an index needs its table and columns to exist.
        DostosujTabeleSQL(log, c.Baza(), TqWox_dm::TabelaDane());
        DostosujTabeleSQL(log, c.Baza(), TqWox_dm::TabelaOpcje());
        TqWox_dm::UtworzIndeksyBazy(c.Baza());
        QSqlQuery q(c.Baza());
        ASSERT_TRUE(q.prepare("INSERT INTO \"dane\" (\"_guid\", \"_nazwa\", \"_numer\", \"_class\") VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= 3; ++i) {
            // The digit fills the eighth place of the first group, so i = 1 gives {00000001-...}.
            // This form fits one-digit numbers, enough for three rows.
            q.addBindValue(QStringLiteral("{0000000%1-0000-0000-0000-000000000000}").arg(i));
            q.addBindValue(QStringLiteral("Faktura dla Żółtej Łąki %1").arg(i));
            q.addBindValue(QStringLiteral("FV/%1/2026").arg(i));
            q.addBindValue(QStringLiteral("TFaktura"));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }

    TeADOtools w({"\"" + db + "\""});
    w.show();
    EXPECT_EQ(w.Plik(), db);
    w.bPolacz->click();
    expectConnected(w, true);

    // The structure text is checked for fragments and not as a whole, because the tables come from
    // the program's own definitions and may gain columns.
    w.bInfo->click();
    EXPECT_TRUE(w.Info().contains("tabela DANE - ")) << w.Info().toStdString();
    EXPECT_TRUE(w.Info().contains("tabela OPCJE - "));
    EXPECT_TRUE(w.Info().contains("\t_klient_guid"));
    EXPECT_TRUE(w.Info().contains("indeks")) << "the program's indexes are listed";
    EXPECT_EQ(texts().last(), "Struktura bazy danych została wyświetlona w okienku po prawej stronie.");

    const QString zip = dir + "/eksport.zip";
    answers << zip;
    sm.answer({true});
    w.bEksportXML->click();
    EXPECT_TRUE(texts().last().startsWith("Wyeksportowałem dane do formatu XML.")) << texts().last().toStdString();
    {
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &err);
        ASSERT_NE(za, nullptr);
        QStringList entries;
        // Both names looked for are plain ASCII, so reading the raw bytes as Latin-1 is enough
        // here.
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
            entries << QString::fromLatin1(zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW));
        zip_close(za);
        EXPECT_TRUE(entries.contains("dane.xml")) << entries.join(", ").toStdString();
        EXPECT_TRUE(entries.contains("opcje.xml"));
    }

    // The compact button is disabled while connected, so the connection has to end first.
    w.bRozlacz->click();
    expectConnected(w, false);
    const QString copy = dir + "/skompaktowana.db";
    answers << copy;
    sm.clear();
    w.bKompaktuj->click();
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_TRUE(texts().last().startsWith("Kompaktowanie zostało zakończone.")) << texts().join("\n").toStdString();
    EXPECT_EQ(w.Plik(), copy);
    w.bPolacz->click();
    // The window is now connected to the compacted copy, so this counts the rows there. The next
    // check goes back to the source file.
    EXPECT_EQ(count(w.Polaczenie().Db(), "SELECT count(*) FROM \"dane\""), 3);
    EXPECT_EQ(SprawdzIntegralnosc(db), "ok");
}

// Every item of the window's menu acts: the page opens, "O programie" asks before opening it,
// and "Zamknij" closes the window.
TEST_F(NarzedziaADO_, EveryMenuItemActs)
{
    QStringList opened;
    // The hook records the address and reports success, so no browser starts during the test.
    DesktopOpenHook = [&](const QString& address) {
        opened << address;
        return true;
    };
    TeADOtools w;
    w.show();
    QMap<QString, QAction*> items;
    for (QAction* top : w.MainMenu1->actions())
        for (QAction* a : top->menu()->actions())
            if (!a->isSeparator())
                items[QString(top->text()).remove('&') + " / " + a->text()] = a;
    EXPECT_EQ(items.keys(), (QStringList{"Plik / Zamknij", "Pomoc / O programie", "Pomoc / Strona programu"}));

    items["Pomoc / Strona programu"]->trigger();
    EXPECT_EQ(opened, QStringList{TeADOtools::StronaProgramu()});

    sm.clear();
    // The replies serve the two triggers of "O programie" in turn: the first refuses, the second
    // agrees and adds a second opened address.
    sm.answer({false, true});
    items["Pomoc / O programie"]->trigger();
    ASSERT_EQ(sm.shown.size(), 1);
    EXPECT_TRUE(sm.shown[0].text.startsWith("Tiponi ADO Tools\r\nwersja: 2020.12.12 (1029) Velto BETA\r\n"))
        << sm.shown[0].text.toStdString();
    // the three line breaks before the question reach the box as two, as every message's do
    EXPECT_TRUE(sm.shown[0].text.endsWith(" WOX Velto\r\n\r\nCzy przejść na stronę aplikacji?")) << sm.shown[0].text.toStdString();
    EXPECT_EQ(opened.size(), 1) << "a refused question opens nothing";
    items["Pomoc / O programie"]->trigger();
    EXPECT_EQ(opened.size(), 2);

    items["Plik / Zamknij"]->trigger();
    // The window object lives until the test ends, so closing shows as the window no longer being
    // visible.
    EXPECT_FALSE(w.isVisible());
}
