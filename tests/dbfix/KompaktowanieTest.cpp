// Compacting into a new file, recovering a damaged file and swapping the repaired file in.
#include "DbfixFixtures.h"
#include "tools/dbfix/woxKompaktowanie.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace dbfixtest;

// Checks compacting, recovery and swapping at the level of files. KompaktujBaze returns true,
// returns false with the reason in the report, or throws EAbort when the destination already
// exists. NaprawBaze can then write a recovered copy to the destination that the failed compaction
// left free, and PodmienPliki moves such a copy into the place of the broken file. Results are
// judged by file bytes, by the sqlite3 command line program and by queries on the new file.
TEST(Kompaktowanie, WritesASoundCopyAndReportsBothFiles)
{
    keepRunning();
    const QString dir = testenv::makeDir("dane firmy");
    const QString src = makeDaneFile(dir + "/firma.db", 50);
    // The bytes are taken before compacting so that they can be compared at the end. The file
    // closes when the lambda returns, before KompaktujBaze opens the database.
    const QByteArray before = [&] { QFile f(src); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const QString dst = dir + "/skompaktowana 131220260458 firma.db";
    QString report;
    ASSERT_TRUE(KompaktujBaze(src, dst, &report)) << report.toStdString();
    const QStringList lines = report.split("\r\n");
    // One heading, then three lines for each of the two files: a label, the name and a
    // description. That makes 1 + 3 + 3 = 7.
    ASSERT_EQ(lines.size(), 7) << report.toStdString();
    EXPECT_EQ(lines[0], "Baza danych została skompaktowana.");
    EXPECT_EQ(lines[1], "przed kompaktowaniem: ");
    EXPECT_EQ(lines[2], "firma.db");
    EXPECT_EQ(lines[4], "po kompaktowaniu: ");
    EXPECT_EQ(lines[5], "skompaktowana 131220260458 firma.db");
    EXPECT_TRUE(lines[6].contains("(dziś)")) << lines[6].toStdString();
    EXPECT_EQ(run("sqlite3", {dst, "PRAGMA integrity_check"}).trimmed(), "ok");
    EXPECT_EQ(run("sqlite3", {dst, "SELECT count(*) FROM dane"}).trimmed(), "50");
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the source stays as it was";
}

TEST(Kompaktowanie, AnEmptyDestinationMeansTheSourceWithPo)
{
    keepRunning();
    const QString src = makeDaneFile(testenv::makeDir("po") + "/firma.db");
    QString report;
    ASSERT_TRUE(KompaktujBaze(src, QString(), &report));
    // The suffix follows the whole name, extension included: firma.db becomes firma.db.po.
    EXPECT_TRUE(QFileInfo::exists(src + ".po"));
}

TEST(Kompaktowanie, AnExistingDestinationStopsBeforeAnything)
{
    keepRunning();
    const QString dir = testenv::makeDir("istnieje");
    const QString src = makeDaneFile(dir + "/firma.db");
    const QString dst = dir + "/cel.db";
    QFile f(dst);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nie ruszaj");
    f.close();
    QString report;
    ScriptedMessages::instance().clear();
    // An existing destination is reported by a message and EAbort, not by returning false. The
    // report stays empty and the file keeps its bytes.
    EXPECT_THROW(KompaktujBaze(src, dst, &report), EAbort);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown[0].text,
              "Kompaktowanie nie jest możliwe, baza docelowa już istnieje!\r\n" + dst);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nie ruszaj"));
    EXPECT_TRUE(report.isEmpty());
}

TEST(Kompaktowanie, ADamagedFileFailsAndIsRecoveredAroundTheBadPage)
{
    keepRunning();
    const QString dir = testenv::makeDir("uszkodzona");
    const QString src = makeDamagedFile(dir + "/firma.db", 3000, 20);
    const QString dst = dir + "/naprawiona.db";
    QString report;
    // Damage inside the file is an ordinary failure: false comes back and the report names the
    // source by its full path.
    EXPECT_FALSE(KompaktujBaze(src, dst, &report));
    EXPECT_TRUE(report.startsWith("Nie udało się kompaktowanie bazy danych.\r\n" + src + "\r\n")) << report.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dst)) << "a failed compaction leaves no half-made file";

    const QString recovered = NaprawBaze(src, dst, true);
    EXPECT_TRUE(recovered.contains("tabela t: ")) << recovered.toStdString();
    EXPECT_TRUE(recovered.contains("uszkodzone miejsca")) << recovered.toStdString();
    // The result is checked twice, by the tool's own function and by the sqlite3 program, so the
    // test does not rest on the tool's verdict alone.
    EXPECT_EQ(SprawdzIntegralnosc(dst), "ok");
    EXPECT_EQ(run("sqlite3", {dst, "PRAGMA integrity_check"}).trimmed(), "ok");
    TPolaczenieNarzedzia p;
    p.Otworz(dst, true);
    const qint64 rows = count(p.Db(), "SELECT count(*) FROM t");
    // Some rows must be lost with the damaged page, but fewer than 200 of the 3000. A result of
    // exactly 3000 would mean that the damage never touched the table.
    EXPECT_GT(rows, 2800);
    EXPECT_LT(rows, 3000);
    EXPECT_EQ(count(p.Db(), "SELECT count(*) FROM t WHERE id IN (1, 3000)"), 2) << "rows on both sides of the damage";
    // The recovered file must carry the index as well as the rows.
    EXPECT_EQ(count(p.Db(), "SELECT count(*) FROM sqlite_master WHERE name = 'i_t_txt'"), 1);
}

TEST(Kompaktowanie, AFileThatIsNoDatabaseCannotBeRecovered)
{
    keepRunning();
    const QString dir = testenv::makeDir("smieci");
    QFile f(dir + "/firma.db");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Without the SQLite header there is no schema to recover from, so NaprawBaze throws and
    // leaves no target file behind.
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_THROW(NaprawBaze(dir + "/firma.db", dir + "/n.db", false), Exception);
    EXPECT_FALSE(QFileInfo::exists(dir + "/n.db"));
}

TEST(Kompaktowanie, SwapKeepsTheBrokenFileWithItsJournal)
{
    const QString dir = testenv::makeDir("podmiana");
    // The QFile is local to the lambda, so each file is flushed and closed before the swap starts
    // renaming.
    auto write = [](const QString& p, const QByteArray& b) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(b); };
    write(dir + "/firma.db", "zly");
    write(dir + "/firma.db-journal", "dziennik");
    write(dir + "/nowa.db", "dobry");
    ASSERT_TRUE(PodmienPliki(dir + "/firma.db", dir + "/nowa.db"));
    auto read = [](const QString& p) { QFile f(p); f.open(QIODevice::ReadOnly); return f.readAll(); };
    EXPECT_EQ(read(dir + "/firma.db"), "dobry");
    EXPECT_EQ(read(dir + "/firma.db-bledny"), "zly");
    // SQLite finds a rollback journal by the database name plus "-journal". The broken file's
    // journal must therefore follow its new name. Left beside firma.db, it could be rolled back
    // into the repaired database.
    EXPECT_EQ(read(dir + "/firma.db-bledny-journal"), "dziennik");
    EXPECT_FALSE(QFileInfo::exists(dir + "/nowa.db"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/firma.db-journal"));
}

TEST(Kompaktowanie, SwapStopsWhenTheBrokenNameIsTaken)
{
    const QString dir = testenv::makeDir("zajete");
    // Each file holds its own name as content, so reading it back shows whether it was replaced.
    for (const QString& n : {"/firma.db", "/firma.db-bledny", "/nowa.db"}) {
        QFile f(dir + n);
        f.open(QIODevice::WriteOnly);
        f.write(n.toUtf8());
    }
    // The swap refuses before moving anything: an earlier broken copy is not overwritten, and both
    // the database and the new file stay in place.
    EXPECT_FALSE(PodmienPliki(dir + "/firma.db", dir + "/nowa.db"));
    QFile f(dir + "/firma.db-bledny");
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), "/firma.db-bledny");
    EXPECT_TRUE(QFileInfo::exists(dir + "/nowa.db"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/firma.db"));
}
