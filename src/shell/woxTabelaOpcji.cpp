#include "shell/woxTabelaOpcji.h"

#include "core/woxISOdate.h"
#include "core/woxSystem.h"
#include "core/woxTypes.h"

#include <QSqlDatabase>
#include <QSqlQuery>

std::function<TTabelaOpcji*()> TabelaOpcjiHook;

namespace {

QSqlDatabase polaczenieOpcji(const QString& nazwa) { return QSqlDatabase::database(nazwa, false); }

} // namespace

bool TTabelaOpcjiSql::Otwarta() const
{
    const QSqlDatabase db = polaczenieOpcji(polaczenie_);
    return db.isValid() && db.isOpen() && db.tables().contains(QStringLiteral("opcje"), Qt::CaseInsensitive);
}

std::optional<TWierszOpcji> TTabelaOpcjiSql::Czytaj(const QString& Klucz)
{
    QSqlQuery q(polaczenieOpcji(polaczenie_));
    q.prepare(QStringLiteral("SELECT _bool, _integer, _string FROM opcje WHERE _xml_path = ?"));
    q.addBindValue(Klucz);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return TWierszOpcji{q.value(0), q.value(1), q.value(2)};
}

bool TTabelaOpcjiSql::Dodaj(const QString& Klucz, const TWierszOpcji& Wiersz, bool Retro)
{
    QSqlQuery q(polaczenieOpcji(polaczenie_));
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
    if (!kolumny.contains(Kolumna))
        return false;
    QSqlQuery q(polaczenieOpcji(polaczenie_));
    q.prepare(QStringLiteral("UPDATE opcje SET ") + Kolumna
              + QStringLiteral(" = ?, _stamp = ?, _stanowisko = ? WHERE _xml_path = ?"));
    q.addBindValue(Wartosc);
    q.addBindValue(Now());
    q.addBindValue(InstallationID());
    q.addBindValue(Klucz);
    return q.exec() && q.numRowsAffected() > 0;
}
