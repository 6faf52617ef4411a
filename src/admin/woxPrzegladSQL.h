#pragma once
// What the SQL browser of the identity's database runs: the row query of table "dane" built
// from the window's filters (every filter value bound, LIKE patterns escaped), the lists of
// its combo boxes, free SQL typed by the user (one statement at a time, errors in Polish),
// the object kept in a row, and the export of the shown rows as an XML rowset.
//
//     const TZapytanieDanych q = ZapytanieDanych(filtr);
//     const TWynikZapytania rows = WczytajWiersze(db, q.Sql, q.Wartosci);
//     EksportujWierszeXML(db, q, path);
#include "core/woxTypes.h"
#include "store/woxDostawcaSQL.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class TWoxCommonObject;

// The filters of the "Dane" tab.
struct TFiltrDanych {
    QString Tekst;           // matched inside the number, the name and the client's name
    QString Baza;            // list id
    QString Typ;             // class name
    QString Combo;           // class "@" list id
    TDateTime DataOd = 0;    // the filter bar's range; both 0: every date
    TDateTime DataDo = 0;
    bool WgRozmiaru = false; // largest objects first
    bool Usuniete = false;   // only the deleted rows and those of a negative version
};

// A statement with one "?" for each of its values.
struct TZapytanieDanych {
    QString Sql;
    QVariantList Wartosci;
};

struct TWynikZapytania {
    QStringList Kolumny;
    QVector<QVector<QVariant>> Wiersze;
    qint64 Milisekundy = 0;
    int Zmienionych = -1;    // rows a statement without a result changed; -1 for a SELECT
};

// Raises Exception (Polish) for a filter text longer than DlugoscFiltraSQL.
TZapytanieDanych ZapytanieDanych(const TFiltrDanych& filtr);
// Runs a statement with bound values and keeps its rows. Raises Exception (Polish) on failure.
TWynikZapytania WczytajWiersze(QSqlDatabase& db, const QString& sql, const QVariantList& wartosci = {});

// The sorted contents of the three combo boxes (without their empty first item).
QStringList ListyDanych(QSqlDatabase& db);
QStringList KlasyDanych(QSqlDatabase& db);
QStringList KlasyIListyDanych(QSqlDatabase& db);   // "class@list id"

// Free SQL as the user typed it. More than one statement is refused before anything runs;
// every failure raises Exception with "Nie udało się przetworzyć zapytania SQL", the reason
// and the statement on separate lines.
TWynikZapytania WykonajSQL(QSqlDatabase& db, const QString& sql);
// The number of statements in a text (comments and blanks alone are none).
int IlePolecenSQL(const QString& sql);
// The query part of a line of the data module's query history ("query|R: …").
QString ZapytanieZHistorii(const QString& line);

// Whether a row is drawn as an outdated one: not deleted and of a negative version.
bool WierszNieaktualny(const QVariant& usuniety, const QVariant& wersja);

// The object a row of table "dane" keeps (by GUID); nullptr when the row is missing, holds no
// object or holds something that is not a common record.
std::unique_ptr<TWoxCommonObject> ObiektWiersza(QSqlDatabase& db, const QString& guid);
// The XML text of the row's object (mode 0); false without an object.
bool XMLObiektuWiersza(QSqlDatabase& db, const QString& guid, QString& xml);
// Shows the row's object in the object window; false without an object.
bool PokazObiektWiersza(QSqlDatabase& db, const QString& guid);
// Deletes the row of table dane with that GUID; raises Exception (Polish) when it fails.
void UsunWierszDanych(QSqlDatabase& db, const QString& guid);

// "Synchronizuj do X1": the objects of the query's rows that their X1 stores lack, added to
// them with the row's version, GUID, class and stamp. Counts every row once; Postep hears each.
struct TWynikSynchronizacjiX1 {
    int Wierszy = 0;
    int Dodane = 0;
    int Obecne = 0;       // the store holds the GUID already (versions are not compared)
    int Nieznane = 0;     // no class, or no store for the row's list
    int Usuniete = 0;     // no version or a negative one
    int BrakObiektu = 0;  // the row's payload gives no record
};
TWynikSynchronizacjiX1 SynchronizujDoX1(QSqlDatabase& db, const TZapytanieDanych& zapytanie,
                                        const std::function<void(int wiersz, int wierszy)>& Postep = {});
// The closing information of the synchronisation.
QString OpisSynchronizacjiX1(const TWynikSynchronizacjiX1& wynik);

// The proposed file of the export: the desktop folder + "SQL yyyymmdd hhmmss.xml".
QString NazwaPlikuEksportuSQL(TDateTime teraz);
// Writes the rows of the query to Path (replacing a file there) as an XML rowset.
void EksportujWierszeXML(QSqlDatabase& db, const TZapytanieDanych& zapytanie, const QString& path);

// What the window reaches of the data module (it cannot see the module's header and the list
// grid's at once): the open database, or nullptr without one; the last internal queries.
QSqlDatabase* BazaAdministratora();
QStringList OstatnieZapytaniaSQL();

// A settings row as the "Ustawienia" tab shows it: its columns, a hidden value masked, and
// the computed columns of the data module.
struct TWierszUstawien {
    QString Sciezka, Tekst, Logiczna, Liczba, Stanowisko, Ustawiono, Retro;
    QString Opcja, Ustawienie, Rodzaj, Kto;
};
// All settings rows for an empty filter; otherwise the rows of known options whose path or
// text contains the filter (any letter case; the filter is only ever compared, never put into
// an expression). A hidden value is matched by its path only, so a search cannot probe it.
QVector<TWierszUstawien> WierszeUstawien(const QString& filtr);
