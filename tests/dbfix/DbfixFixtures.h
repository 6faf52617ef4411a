#pragma once
// Database files for the maintenance tool's tests: a "dane" table as the program keeps it,
// a small structure fixture, and a file with a damaged page.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "tools/dbfix/woxPolaczenieSQL.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace dbfixtest {

inline void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// The "dane" table with the columns the program gives it, and the "opcje" table.
inline void makeDaneOpcje(QSqlDatabase& db, int rows)
{
    exec(db, "CREATE TABLE dane ([_guid] VARCHAR(48), [_wersja] INTEGER, [_iso_stamp] VARCHAR(20), "
             "[_nazwa] VARCHAR(255), [_numer] VARCHAR(64), [_data] DATETIME, [_termin] DATETIME, [_kwota] MONEY, "
             "[_classID] INTEGER, [_class] VARCHAR(64), [_id_listy] VARCHAR(64), [_klient_nazwa] VARCHAR(255), "
             "[_klient_guid] VARCHAR(48), [_klient_id] VARCHAR(24), [_base64] TEXT, [_base64_size] INTEGER, "
             "[_usuniety] BIT)");
    exec(db, "CREATE TABLE opcje ([_xml_path] VARCHAR(255), [_bool] BIT, [_string] VARCHAR(255), [_integer] INTEGER, "
             "[_memo] TEXT, [_stanowisko] VARCHAR(48), [_stamp] DATETIME, [_retro] BIT)");
    exec(db, "CREATE UNIQUE INDEX i_dane__guid ON dane(_guid)");
    exec(db, "CREATE INDEX i_dane__numer ON dane(_numer)");
    exec(db, "CREATE UNIQUE INDEX i_opcje__xml_path ON opcje(_xml_path)");
    QSqlQuery q(db);
    q.prepare("INSERT INTO dane (_guid, _wersja, _nazwa, _numer, _data, _kwota, _usuniety, _base64) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= rows; ++i) {
        q.addBindValue(QStringLiteral("{%1}").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Faktura <%1> & \"syn\" 'x'").arg(i));
        q.addBindValue(QStringLiteral("FV/%1/2026").arg(i));
        q.addBindValue(46004.5 + i);
        q.addBindValue(1234500 + i);
        q.addBindValue(i % 2);
        q.addBindValue(i == 1 ? QVariant(QStringLiteral("linia 1\r\nlinia 2\tz tabulatorem")) : QVariant());
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    exec(db, "INSERT INTO opcje (_xml_path, _bool, _string) VALUES ('/Program/s:Nazwa', 1, 'Żółć')");
}

inline QString makeDaneFile(const QString& path, int rows = 3)
{
    TPolaczenieNarzedzia p;
    p.Utworz(path);
    makeDaneOpcje(p.Db(), rows);
    return path;
}

// A table of many rows over many pages, then one of its leaf pages overwritten.
inline QString makeDamagedFile(const QString& path, int rows, int badPage)
{
    {
        TPolaczenieNarzedzia p;
        p.Utworz(path);
        exec(p.Db(), "PRAGMA page_size = 4096");
        exec(p.Db(), "CREATE TABLE t (id INTEGER PRIMARY KEY, txt TEXT)");
        p.Db().transaction();
        QSqlQuery q(p.Db());
        q.prepare("INSERT INTO t (id, txt) VALUES (?, ?)");
        for (int i = 1; i <= rows; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("wiersz %1 ").arg(i).repeated(8));
            q.exec();
        }
        p.Db().commit();
        exec(p.Db(), "CREATE INDEX i_t_txt ON t(txt)");
    }
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(badPage - 1) * 4096);
    f.write(QByteArray(4096, char(0x5A)));
    f.close();
    return path;
}

inline qint64 count(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Runs a command-line program and returns its standard output; the exit code goes to *rc.
inline QString run(const QString& program, const QStringList& args, int* rc = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (rc)
        *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Every error stops with a message box, never with the program's end.
inline void keepRunning()
{
    AppHooks.HasMainWindow = [] { return true; };
}

} // namespace dbfixtest
