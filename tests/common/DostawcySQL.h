#pragma once
// One parameterised fixture for the tests about SQL: each runs on the SQLite file and on a
// fresh database of the private PostgreSQL cluster (PgCluster.h). A missing server fails the
// PostgreSQL cases with the reason; it never skips them.
#include "PgCluster.h"
#include "store/defBaza.h"
#include "store/woxDostawcaSQL.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <string>

enum class DostawcaTestu { SQLite, PostgreSQL };

inline std::string NazwaDostawcyTestu(const ::testing::TestParamInfo<DostawcaTestu>& info)
{
    return info.param == DostawcaTestu::SQLite ? "SQLite" : "PostgreSQL";
}

// A database for a test on the provider: for SQLite a new empty file in folder, for the server
// a fresh database with the password set on the result. Empty Provider: it could not be made
// (a failure has been recorded).
inline TConnectionString NowaBazaTestu(DostawcaTestu d, const QString& folder, const QString& fileName = QStringLiteral("test.db"))
{
    TConnectionString cs;
    if (d == DostawcaTestu::SQLite) {
        QString path = folder;
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += fileName;
        TwoxCreateADODatabase created;
        UtworzBazeADO(path, 0, QStringLiteral("admin"), created);
        EXPECT_TRUE(created.Ok) << created.Powod.toStdString();
        if (created.Ok)
            CzytajConnectionString(created.ConnectionString, cs);
        return cs;
    }
    const testpg::Serwer& s = testpg::serwer();
    if (!s.Dziala()) {
        ADD_FAILURE() << "no PostgreSQL server for the test: " << s.Blad.toStdString();
        return cs;
    }
    const QString name = testpg::nowaBaza();
    EXPECT_FALSE(name.isEmpty()) << "CREATE DATABASE failed";
    if (name.isEmpty())
        return cs;
    CzytajConnectionString(testpg::connectionString(name), cs);
    cs.Haslo = s.Haslo;
    return cs;
}

// The identity folder made ready for the data module's start on the provider: for the server
// its connection-string file and the sealed password; for SQLite nothing (the first start
// makes the file).
inline bool PrzygotujTozsamoscTestu(DostawcaTestu d, const QString& folder)
{
    if (d == DostawcaTestu::SQLite)
        return true;
    TConnectionString cs = NowaBazaTestu(d, folder);
    if (cs.Provider.isEmpty())
        return false;
    if (!ZapiszHasloSerwera(cs, cs.Haslo))
        return false;
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QFile f(path + QStringLiteral("connection-string"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(SerwerConnectionString(cs.Host, cs.Port, cs.Baza, cs.Uzytkownik).toUtf8());
    return true;
}

#define WOX_NA_OBU_DOSTAWCACH(Suite) \
    INSTANTIATE_TEST_SUITE_P(Dostawcy, Suite, ::testing::Values(DostawcaTestu::SQLite, DostawcaTestu::PostgreSQL), NazwaDostawcyTestu)
