#pragma once
// A database with table "dane" as the data module makes it, and rows written with bound values.
#include "DostawcySQL.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace admintest {

struct Wiersz {
    QString guid;
    QString numer;
    QString nazwa;
    QString klasa = QStringLiteral("TFaktura");
    QString lista = QStringLiteral("Faktury");
    QVariant data;               // ISO text
    QVariant wersja = 1;
    QVariant usuniety;           // null: a live row as the records write it
    QVariant base64;
    QString klient;
    QVariant kwota;
};

inline void dodaj(QSqlDatabase& db, const Wiersz& w)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO dane (\"_guid\", \"_numer\", \"_nazwa\", \"_class\", \"_id_listy\", \"_data\", \"_wersja\", "
                             "\"_usuniety\", \"_base64\", \"_base64_size\", \"_klient_nazwa\", \"_kwota\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Flags are stored as 1/0, as the records write them.
    const QVariant usuniety = w.usuniety.typeId() == QMetaType::Bool ? QVariant(w.usuniety.toBool() ? 1 : 0) : w.usuniety;
    for (const QVariant& v : {QVariant(w.guid), QVariant(w.numer), QVariant(w.nazwa), QVariant(w.klasa), QVariant(w.lista), w.data,
                              w.wersja, usuniety, w.base64,
                              w.base64.isNull() ? QVariant() : QVariant(int(w.base64.toString().size())),
                              QVariant(w.klient), w.kwota})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// A database file of its own with the tables of the data module.
class AdminDb {
public:
    explicit AdminDb(const QString& name, DostawcaTestu provider = DostawcaTestu::SQLite)
    {
        const TConnectionString cs = NowaBazaTestu(provider, testenv::makeDir(name), QStringLiteral("baza.db"));
        path_ = cs.Plik;
        conn_ = std::make_unique<TPolaczenieSQL>(cs);
        QString log;
        DostosujTabeleSQL(log, conn_->Baza(), TqWox_dm::TabelaDane());
        DostosujTabeleSQL(log, conn_->Baza(), TqWox_dm::TabelaOpcje());
    }
    QSqlDatabase& db() { return conn_->Baza(); }
    int ile(const QString& table)
    {
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

private:
    QString path_;
    std::unique_ptr<TPolaczenieSQL> conn_;
};

} // namespace admintest
