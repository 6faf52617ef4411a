/*
 * Reaches the rows of the settings table in two ways behind one interface. TTabelaOpcjiSql runs
 * its own statements over a connection looked up by name, while TTabelaOpcjiDm passes whole rows
 * to the data module. Both look up their source at each call and hold no row between calls, and
 * both report failure through an empty result or false. A caller adds a key with Dodaj before
 * Zmien can change one of its columns.
 */
#include "shell/woxTabelaOpcji.h"

#include "core/woxISOdate.h"
#include "core/woxSystem.h"
#include "core/woxTypes.h"
#include "store/Wox_dm.h"

#include <QSqlDatabase>
#include <QSqlQuery>

std::function<TTabelaOpcji*()> TabelaOpcjiHook;

namespace {

// The false keeps Qt from opening a closed connection, so merely asking Otwarta has no such side
// effect.
QSqlDatabase polaczenieOpcji(const QString& nazwa) { return QSqlDatabase::database(nazwa, false); }

} // namespace

bool TTabelaOpcjiSql::Otwarta() const
{
    const QSqlDatabase db = polaczenieOpcji(polaczenie_);
    // An open connection is not enough, as the table may not have been created yet. The table list
    // is fetched at each call.
    return db.isValid() && db.isOpen() && db.tables().contains(QStringLiteral("opcje"), Qt::CaseInsensitive);
}

std::optional<TWartoscOpcji> TTabelaOpcjiSql::Czytaj(const QString& Klucz)
{
    QSqlQuery q(polaczenieOpcji(polaczenie_));
    q.prepare(QStringLiteral("SELECT _bool, _integer, _string FROM opcje WHERE _xml_path = ?"));
    q.addBindValue(Klucz);
    // A failed query and a missing key look the same to the caller. A row whose values are all
    // NULL still comes back as a row.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return TWartoscOpcji{q.value(0), q.value(1), q.value(2)};
}

bool TTabelaOpcjiSql::Dodaj(const QString& Klucz, const TWartoscOpcji& Wiersz, bool Retro)
{
    QSqlQuery q(polaczenieOpcji(polaczenie_));
    // The placeholders are filled by position, so the bindings below must keep the order of this
    // column list. No search for an existing row with the key is made here.
    q.prepare(QStringLiteral("INSERT INTO opcje (_xml_path, _bool, _integer, _string, _retro, _stamp, _stanowisko) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(Klucz);
    q.addBindValue(Wiersz.Bool);
    q.addBindValue(Wiersz.Integer);
    q.addBindValue(Wiersz.String);
    q.addBindValue(Retro);
    q.addBindValue(Now());
    q.addBindValue(InstallationID());
    return q.exec();
}

bool TTabelaOpcjiSql::Zmien(const QString& Klucz, const QString& Kolumna, const QVariant& Wartosc)
{
    // the column name comes from the settings object's own three, never from outside
    static const QStringList kolumny{QStringLiteral("_bool"), QStringLiteral("_integer"), QStringLiteral("_string")};
    // A placeholder can stand for a value but not for a column name, so the name is joined into
    // the statement and must match one of the three exactly.
    if (!kolumny.contains(Kolumna))
        return false;
    QSqlQuery q(polaczenieOpcji(polaczenie_));
    q.prepare(QStringLiteral("UPDATE opcje SET ") + Kolumna
              + QStringLiteral(" = ?, _stamp = ?, _stanowisko = ? WHERE _xml_path = ?"));
    q.addBindValue(Wartosc);
    q.addBindValue(Now());
    q.addBindValue(InstallationID());
    q.addBindValue(Klucz);
    // An UPDATE that finds no row still succeeds in SQL; the row count turns that case into false.
    return q.exec() && q.numRowsAffected() > 0;
}

bool TTabelaOpcjiDm::Otwarta() const
{
    TqWox_dm* dm = qWox_dmJesliJest();
    // The data module may exist before its database is ready, so both are tested.
    return dm && dm->SQLGotowy();
}

std::optional<TWartoscOpcji> TTabelaOpcjiDm::Czytaj(const QString& Klucz)
{
    TqWox_dm* dm = qWox_dmJesliJest();
    TWierszOpcji w;
    if (!dm || !dm->CzytajOpcje(Klucz, w))
        return std::nullopt;
    return TWartoscOpcji{w.Bool, w.Integer, w.String};
}

bool TTabelaOpcjiDm::Dodaj(const QString& Klucz, const TWartoscOpcji& Wiersz, bool Retro)
{
    TqWox_dm* dm = qWox_dmJesliJest();
    if (!dm)
        return false;
    TWierszOpcji w;
    w.Klucz = Klucz;
    w.Bool = Wiersz.Bool;
    w.Integer = Wiersz.Integer;
    w.String = Wiersz.String;
    w.Retro = Retro;
    return dm->ZapiszOpcje(w);
}

bool TTabelaOpcjiDm::Zmien(const QString& Klucz, const QString& Kolumna, const QVariant& Wartosc)
{
    TqWox_dm* dm = qWox_dmJesliJest();
    TWierszOpcji w;
    // The row is read first because ZapiszOpcje takes a whole row: the columns not named must go
    // back with their present values. A missing key ends here, so nothing is added.
    if (!dm || !dm->CzytajOpcje(Klucz, w))
        return false;
    if (Kolumna == QLatin1String("_bool"))
        w.Bool = Wartosc;
    else if (Kolumna == QLatin1String("_integer"))
        w.Integer = Wartosc;
    else if (Kolumna == QLatin1String("_string"))
        w.String = Wartosc;
    else
        return false;
    // Reached only for a known column name; any other has returned before writing.
    return dm->ZapiszOpcje(w);
}
