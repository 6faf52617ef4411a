/*
 * Keeps the program's one named connection to its SQL database and brings the rows of the table
 * dane up to the records of the X1 stores. The first qWox_dm() call creates the module, and
 * SprawdzBaze finds or makes the database, sets the connection string and calls Polacz, which runs
 * otworz (open and check) and then poPolaczeniu (tables, indexes, waiting rows). SQL work is gated
 * by SQLGotowy, which combines the open connection with aktywne_ and utracone_. When a server
 * stops answering, PolaczenieDziala marks the loss, Wznow reopens the connection and
 * UzupelnijWiersze writes what the stores saved meanwhile. The option rows, backup dates and
 * one-record synchronisation rest on the same module; the functions for appointment times, mail
 * and pictures stand apart from it.
 */
#include "store/Wox_dm.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxCompress.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxFileInfo.h"
#include "core/woxGraniceXML.h"
#include "core/woxHTML.h"
#include "core/woxKalendarz.h"
#include "core/woxRun.h"
#include "core/woxDefs.h"
#include "core/woxKonwersje.h"
#include "core/woxReg.h"
#include "core/woxStream.h"
#include "core/woxSystem.h"
#include "core/woxXmlDoc.h"
#include "platform/Processes.h"
#include "store/SqlWiersze.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxCommonObject.h"
#include "store/woxDostawcaSQL.h"
#include "store/woxTransakcjaBaz.h"

#include <algorithm>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>
#include <QXmlStreamReader>
#include <cmath>
#include <utility>

WOX_DEFINE_CLASS(TqWox_dm,
    WOX_DATE(OstatniaKopiaZapasowa, OstatniaKopiaZapasowa, SetOstatniaKopiaZapasowa),
    WOX_DATE(NastepnaKopiaZapasowa, NastepnaKopiaZapasowa, SetNastepnaKopiaZapasowa),
    WOX_PROP_RO(DzisKopiaZapasowa, DzisKopiaZapasowa),
    WOX_PROP_RO(NazwaPlikuKopiiZap, NazwaPlikuKopiiZap))

TDmHooks DmHooks;

namespace {

const QString dmCrlf = QStringLiteral("\r\n");
// Qt keeps connections in a registry by name, so the constructor, the destructor and the driver
// change in otworz must all use this one. A second addDatabase under the same name would replace
// the connection that is in use.
const QString dmConnectionName = QStringLiteral("woxvelto-dm");

// Only a pointer is static: the close sequence frees the module while Qt's SQL drivers are
// still there. A process ended from elsewhere (exit() inside the browser engine) leaves the
// connection to the system instead of closing it after the drivers have gone.
TqWox_dm*& dmInstance()
{
    static TqWox_dm* dm = nullptr;
    return dm;
}

// Holds the database path worked out by PlikBazySQL. Empty means "not worked out yet", which is
// also the state ZapomnijPlikBazySQL puts it back to.
QString& dmPlikBazy()
{
    static QString name;
    return name;
}

void dmStatus(const QString& text)
{
    if (StoreServices().PokazStatus)
        StoreServices().PokazStatus(text);
}

// The answer ends with a slash, so callers add a file name straight to it. An empty folder stays
// empty instead of turning into the root "/", and SprawdzBaze relies on that to notice a missing
// identity.
QString dmFolderTozsamosci()
{
    QString f = StoreServices().FolderTozsamosci();
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString dmPlikConnectionString() { return dmFolderTozsamosci() + QStringLiteral("connection-string"); }

QString dmCzytajConnectionString() { return CzytajPlikConnectionString(dmPlikConnectionString()); }

// The connection string as the program keeps it: never with a password.
QString dmBezHasla(const QString& text)
{
    QStringList kept;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        // The key is the text before the first equals sign. Any key containing "password" in any
        // letter case is dropped, while "pwd" must match as a whole. So "Host=h;Password=p;User=u"
        // comes out as "Host=h;User=u;".
        if (key.contains(QLatin1String("password"), Qt::CaseInsensitive) || key.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0)
            continue;
        kept << part;
    }
    // Nothing left gives an empty text and not a lone semicolon, because Polacz and SprawdzBaze
    // test the string with isEmpty().
    return kept.isEmpty() ? QString() : kept.join(QLatin1Char(';')) + QLatin1Char(';');
}

// Day, month, year, hour and minute run together, 12 digits in all. The resolution is one minute,
// so two calls within the same minute give the same stamp; napraw removes a leftover file of that
// name before it writes.
QString dmStampCyfry()
{
    return DateTimeToQDateTime(Now()).toString(QStringLiteral("ddMMyyyyhhmm"));
}

enum class RodzajOpcji { Liczba, Tekst, Ukryta, TakNie };

// The kind of an option is read from a marker inside its key, not from which column is filled. The
// markers are tried in the order /i:, /s:, /h: and the first hit wins; a key with none of them is
// a yes/no option.
RodzajOpcji dmRodzaj(const QString& key)
{
    if (key.contains(QLatin1String("/i:"), Qt::CaseInsensitive))
        return RodzajOpcji::Liczba;
    if (key.contains(QLatin1String("/s:"), Qt::CaseInsensitive))
        return RodzajOpcji::Tekst;
    if (key.contains(QLatin1String("/h:"), Qt::CaseInsensitive))
        return RodzajOpcji::Ukryta;
    return RodzajOpcji::TakNie;
}

// Answers nullptr for a key outside the known options: the index is checked at both ends before it
// is used. The pointer leads into the list of known options, so the caller must not free it.
const TZnanaOpcja* dmZnanaOpcja(const QString& key)
{
    const int i = KnownOptionByPath(WorkstationOptionName(key));
    return i >= 0 && i < ZnaneOpcje().size() ? &ZnaneOpcje()[i] : nullptr;
}

// Reads the columns by position, in the order of dmOpcjeKolumny (key 0, _bool 1, up to _retro 7),
// so the two must be changed together. A NULL becomes an invalid QVariant, which keeps "not set"
// apart from 0, false and an empty text.
TWierszOpcji dmWierszOpcji(const QSqlQuery& q)
{
    TWierszOpcji w;
    w.Znaleziony = true;
    w.Klucz = q.value(0).toString();
    w.Bool = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt() != 0);
    w.String = q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toString());
    w.Integer = q.value(3).isNull() ? QVariant() : QVariant(q.value(3).toInt());
    w.Memo = q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toString());
    w.Stanowisko = q.value(5).toString();
    w.Stamp = DataZSql(q.value(6));
    w.Retro = q.value(7).isNull() ? QVariant() : QVariant(q.value(7).toInt() != 0);
    return w;
}

const QString dmOpcjeKolumny = QStringLiteral("\"_xml_path\", \"_bool\", \"_string\", \"_integer\", \"_memo\", \"_stanowisko\", \"_stamp\", \"_retro\"");

} // namespace

// ---- Tables ----

const TTabelaSQL& TqWox_dm::TabelaDane()
{
    using R = TRodzajPola;
    // Built once, on the first call, and shared by the table adjustment and the index creation.
    // The queries in this module spell out the column names by hand, so renaming a column here
    // means changing them too. _base64_size holds the length that SynchronizujZSQL demands of
    // _base64 before it unpacks a record.
    static const TTabelaSQL t{QStringLiteral("dane"),
                              {{QStringLiteral("_guid"), R::Tekst, 48},
                               {QStringLiteral("_wersja"), R::Integer},
                               {QStringLiteral("_iso_stamp"), R::Tekst, 20},
                               {QStringLiteral("_nazwa"), R::Tekst, 255, QStringLiteral("Nazwa")},
                               {QStringLiteral("_numer"), R::Tekst, 64, QStringLiteral("Numer")},
                               {QStringLiteral("_data"), R::Data, 0, QStringLiteral("Data")},
                               {QStringLiteral("_termin"), R::Data, 0, QStringLiteral("Termin")},
                               {QStringLiteral("_kwota"), R::Kwota, 0, QStringLiteral("Kwota")},
                               {QStringLiteral("_classID"), R::Integer},
                               {QStringLiteral("_class"), R::Tekst, 64},
                               {QStringLiteral("_id_listy"), R::Tekst, 64},
                               {QStringLiteral("_klient_nazwa"), R::Tekst, 255, QStringLiteral("Klient")},
                               {QStringLiteral("_klient_guid"), R::Tekst, 48, QStringLiteral("Klient")},
                               {QStringLiteral("_klient_id"), R::Tekst, 24, QStringLiteral("NIP")},
                               {QStringLiteral("Netto"), R::Kwota, 0, QString(), true},
                               {QStringLiteral("VAT"), R::Kwota, 0, QString(), true},
                               {QStringLiteral("Brutto"), R::Kwota, 0, QString(), true},
                               {QStringLiteral("_base64"), R::Memo},
                               {QStringLiteral("_base64_size"), R::Integer},
                               {QStringLiteral("_usuniety"), R::Boolean}}};
    return t;
}

const TTabelaSQL& TqWox_dm::TabelaOpcje()
{
    using R = TRodzajPola;
    // The last four columns, marked with true, are not among dmOpcjeKolumny and are not written by
    // ZapiszOpcje. Their texts are worked out for each row by OpisOpcji.
    static const TTabelaSQL t{QStringLiteral("opcje"),
                              {{QStringLiteral("_xml_path"), R::Tekst, 255, QStringLiteral("Ścieżka")},
                               {QStringLiteral("_bool"), R::Boolean, 0, QStringLiteral("Bool")},
                               {QStringLiteral("_string"), R::Tekst, 255, QStringLiteral("String")},
                               {QStringLiteral("_integer"), R::Integer, 0, QStringLiteral("Int")},
                               {QStringLiteral("_memo"), R::Memo},
                               {QStringLiteral("_stanowisko"), R::Tekst, 48, QStringLiteral("Stanowisko")},
                               {QStringLiteral("_stamp"), R::Data, 0, QStringLiteral("Ustawiono")},
                               {QStringLiteral("_retro"), R::Boolean, 0, QStringLiteral("Retro")},
                               {QStringLiteral("Opcja"), R::Tekst, 255, QString(), true},
                               {QStringLiteral("Ustawienie"), R::Tekst, 255, QString(), true},
                               {QStringLiteral("Rodzaj"), R::Tekst, 48, QString(), true},
                               {QStringLiteral("Kto"), R::Tekst, 20, QString(), true}}};
    return t;
}

// ---- The module ----

TqWox_dm::TqWox_dm()
{
    LogMsg(QStringLiteral("Otwieram DM"));
    // Nothing is opened here. The connection starts with the SQLite driver, and otworz exchanges
    // it when the connection string asks for another provider.
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), dmConnectionName);
}

TqWox_dm::~TqWox_dm()
{
    // The order matters: the query refers to the connection, and db_ is a handle to it. Both must
    // be gone before removeDatabase, or Qt warns that the connection is still in use and leaves
    // the remaining queries unusable.
    sqlFast_.reset();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(dmConnectionName);
}

void TqWox_dm::UstawConnectionString(const QString& text)
{
    // The old connection is closed before the string changes, so an open connection does not
    // outlive the string it came from. Nothing is opened here: the caller goes on to Polacz.
    Rozlacz();
    connectionString_ = dmBezHasla(text);
    TConnectionString parts;
    // dbName_ is empty when the string cannot be read. Polacz then offers no repair, since it has
    // no file to repair.
    dbName_ = CzytajConnectionString(connectionString_, parts) ? parts.Plik : QString();
    // A string equal to the one on disk is neither announced nor written again. This is the usual
    // case at start, when SprawdzBaze passes in the text it has just read from that file.
    if (dmCzytajConnectionString() == connectionString_)
        return;
    QString shown = MaskujConnectionString(connectionString_);
    shown.replace(QLatin1Char(';'), dmCrlf);
    MsgInfoJoin({QStringLiteral("Ustawiłem nowy ConnectionString:"), dmCrlf, shown});
    QDir().mkpath(dmFolderTozsamosci());
    try {
        ZapiszPlikConnectionString(dmPlikConnectionString(), connectionString_);
    } catch (const Exception& e) {
        // The connection works for this run only: a server chosen here is gone at the next start
        // (the default file database is set up again), so the user hears of it now.
        LogMsg(e.Message(), &e);
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać ustawień połączenia z bazą danych."), dmCrlf, e.Message(), dmCrlf,
                      parts.NaSerwerze()
                          ? QStringLiteral("Połączenie z serwerem działa tylko do końca tej sesji: po ponownym uruchomieniu "
                                           "programu trzeba je ustawić jeszcze raz.")
                          : QStringLiteral("Połączenie działa do końca tej sesji; przy następnym uruchomieniu program "
                                           "ustawi je od nowa.")},
                     &e);
    }
}

// The steps run from the harmless to the lasting: the server is tested first, then the password is
// stored, and only then does the string change. A failure in the first two leaves the present
// connection as it was. The password must be stored before Polacz, because the connection string
// is kept without it.
bool TqWox_dm::UstawSerwer(const TConnectionString& cs, QString& why)
{
    why.clear();
    if (!TestPolaczenia(cs, why))
        return false;
    if (!ZapiszHasloSerwera(cs, cs.Haslo)) {
        why = QStringLiteral("Nie udało się zapisać hasła do serwera bazy danych w magazynie haseł.");
        return false;
    }
    UstawConnectionString(SerwerConnectionString(cs.Host, cs.Port, cs.Baza, cs.Uzytkownik, cs.PlikCA));
    Polacz();
    // Polacz returns nothing and reports its troubles in message boxes, so success is read from
    // the state it leaves behind.
    if (!SQLGotowy()) {
        why = QStringLiteral("Połączenie z bazą danych na serwerze nie zostało przygotowane.");
        return false;
    }
    return true;
}

QString TqWox_dm::PlikBazy() const { return dbName_; }

bool TqWox_dm::Polaczony() const { return db_.isOpen(); }

// Stricter than Polaczony: the driver must have the database open, the tables must have been
// adjusted (aktywne_), and no loss of the server may be pending (utracone_). After a failed table
// adjustment the connection is open, yet this answers false.
bool TqWox_dm::SQLGotowy() const { return db_.isOpen() && aktywne_ && !utracone_; }

void TqWox_dm::Rozlacz()
{
    // Remembered before the close, so that the hook and the log entry come only when something was
    // really disconnected. The flags are cleared in either case: a new connection must not inherit
    // the waiting time or the reported outage of the last one.
    const bool was = db_.isOpen();
    sqlFast_.reset();
    aktywne_ = false;
    utracone_ = false;
    utrataZgloszona_ = false;
    wstrzymajDo_ = 0;
    db_.close();
    if (was) {
        if (DmHooks.PoRozlaczeniu)
            DmHooks.PoRozlaczeniu();
        LogMsg(QStringLiteral("Baza danych SQL została rozłączona."));
    }
}

void TqWox_dm::OdswiezTabele()
{
    // Without a prepared connection the whole connecting sequence runs, and that already includes
    // the table adjustment and the waiting rows.
    if (!db_.isOpen() || !aktywne_) {
        Polacz();
        return;
    }
    // The last quick query may still hold an open result on a table that is about to be altered,
    // so it is dropped first.
    sqlFast_.reset();
    QString log;
    // The two results are added, not joined with ||, so both tables are adjusted even when the
    // first one needed changes. The indexes are gone through again only when some statement was
    // run.
    if (DostosujTabeleSQL(log, db_, TabelaDane()) + DostosujTabeleSQL(log, db_, TabelaOpcje()) > 0)
        UtworzIndeksy(false);
    UzupelnijWiersze();
    dmStatus(QStringLiteral("Połączyłem z bazą Velto"));
}

// Opens and checks the database without any message box; the reason of a failure goes to error and
// the caller decides what to show. Polacz looks for the file path in that text to decide whether a
// repair makes sense, so its wording matters.
bool TqWox_dm::otworz(QString& error)
{
    TConnectionString parts;
    if (!CzytajConnectionString(connectionString_, parts)) {
        error = QStringLiteral("Connection-string nie wskazuje pliku ani serwera bazy danych.");
        return false;
    }
    const TDostawcaSQL* provider = TDostawcaSQL::WgNazwy(parts.Provider);
    if (!provider) {
        // Not the file's fault: the text leaves its name out, so no repair is offered.
        error = QStringLiteral("Nieobsługiwany dostawca bazy danych: ") + parts.Provider;
        return false;
    }
    // SQLite would quietly make a missing file.
    if (!provider->NaSerwerze() && !QFileInfo::exists(parts.Plik)) {
        error = parts.Plik + QStringLiteral(": plik bazy danych nie istnieje.");
        return false;
    }
    // A Qt connection cannot change its driver, so it is removed and added again under the same
    // name. The query and the db_ handle are let go first, because removeDatabase needs the
    // connection unused.
    if (db_.driverName() != provider->Nazwa()) {
        sqlFast_.reset();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(dmConnectionName);
        db_ = QSqlDatabase::addDatabase(provider->Nazwa(), dmConnectionName);
    }
    provider->Ustaw(db_, parts, false);
    dmStatus(QStringLiteral("Loguję do bazy Velto"));
    if (!db_.open()) {
        // The driver's error is turned into text before the close, while it still describes the
        // failed opening.
        error = provider->BladPolaczenia(db_.lastError(), parts);
        db_.close();
        return false;
    }
    provider->PoOtwarciu(db_);
    QString why;
    // A successful open proves little for SQLite, which reads the file only when first asked for
    // something. Damage is therefore looked for explicitly, and a damaged database is closed again
    // so that nobody works on it.
    if (!provider->Sprawdz(db_, why)) {
        error = parts.Opis() + QStringLiteral(": baza danych jest uszkodzona (") + why + QLatin1Char(')');
        db_.close();
        return false;
    }
    return true;
}

// Second half of connecting, run after otworz succeeded. aktywne_ becomes true only when both
// tables fit their descriptions; until then SQLGotowy keeps other code away from the open
// connection.
void TqWox_dm::poPolaczeniu()
{
    QString log;
    try {
        {
            const TKlepsydra klepsydra;   // taken away before a box tells of a failure
            int statements = 0;
            statements += DostosujTabeleSQL(log, db_, TabelaDane());
            statements += DostosujTabeleSQL(log, db_, TabelaOpcje());
            if (statements > 0)
                UtworzIndeksy(false);
        }
        aktywne_ = true;
    } catch (const EAbort&) {
        // An EAbort ends the preparation without a box of its own. The database stays open but
        // SQLGotowy answers false, as in the branch below.
        aktywne_ = false;
    } catch (const Exception& e) {
        aktywne_ = false;
        MsgErrorJoin({QStringLiteral("Nie udało się podłączyć i skonfigurować bazy danych SQL. Moduł SQL jest niedostępny."), dmCrlf, dmCrlf,
                      QStringLiteral("UWAGA: Program uruchomi się wyłącznie w trybie dostępu do lokalnej kopii baz X1. "),
                      QStringLiteral("Nowe dane nie będą zapisywane prawidłowo. Po rozwiązaniu problemu z połączeniem z SQL konieczne będzie zsynchronizowanie baz danych."),
                      dmCrlf, dmCrlf, e.Message(), dmCrlf, dmCrlf,
                      QStringLiteral("Sprawdź ustawienia connection-string w bieżącej tożsamości. "),
                      QStringLiteral("Jeśli przenosiłeś dane z innej lokalizacji, zrobiłeś to nieprawidłowo. "),
                      QStringLiteral("Skontaktuj się z pomocą techniczną, aby naprawić ten problem."), dmCrlf, log},
                     &e);
    }
    if (aktywne_) {
        dmStatus(QStringLiteral("Połączyłem z bazą Velto"));
        // Changes saved while the database could not be reached are in the stores' files only.
        UzupelnijWiersze();
        // The hook comes after the waiting rows are written, so whatever it starts finds the table
        // filled up.
        if (DmHooks.PoPolaczeniu)
            DmHooks.PoPolaczeniu();
    }
    if (AppHooks.ResetCursor)
        AppHooks.ResetCursor();
}

// Connects anew with the current string, whatever the state before. It can end without a
// connection after telling the user, so callers ask SQLGotowy afterwards.
void TqWox_dm::Polacz()
{
    if (connectionString_.isEmpty())
        MsgErrorAbort(QStringLiteral("Połączenie nie jest możliwe! Nie ustawiono ConnectionString"));
    dmStatus(QStringLiteral("Łączę z bazą Velto"));
    Rozlacz();
    QString error;
    bool opened = false;
    {
        // a database on a network share can keep the program waiting
        const TKlepsydra klepsydra;
        opened = otworz(error);
    }
    if (opened) {
        poPolaczeniu();
        return;
    }
    db_.close();
    // A repair is offered only for a known file whose path appears in the error text. An
    // unsupported provider, for instance, gives a text without the path and goes straight to the
    // plain error. The question stands last in the condition, so it is asked only when the first
    // two tests leave a repair possible.
    if (dbName_.isEmpty() || !error.contains(dbName_, Qt::CaseInsensitive) ||
        !MsgAsk(QStringLiteral("Czy chcesz naprawić bazę danych?\r\nPołączenie z bazą danych nie jest możliwe, system zwrócił błąd:\r\n") +
                error + dmCrlf + QStringLiteral("Jeśli jest to baza lokalna, można spróbować ją naprawić."))) {
        MsgErrorJoin({QStringLiteral("Połączenie z tą bazą danych nie jest możliwe."), dmCrlf, error});
        return;
    }
    // napraw has already told the user how it ended, so no further message follows.
    if (!napraw(error))
        return;
    // The repaired file is opened at once.
    QString again;
    bool reopened = false;
    {
        const TKlepsydra klepsydra;
        reopened = otworz(again);
    }
    if (reopened)
        poPolaczeniu();
    else
        MsgErrorJoin({QStringLiteral("Połączenie z tą bazą danych nie jest możliwe."), dmCrlf, again});
}

// Compacts the database into a new file and then exchanges the two by renaming, which keeps the
// damaged original under its own name. Answers true only when the repaired file stands under the
// old name, ready to be opened by the caller.
bool TqWox_dm::napraw(const QString& error)
{
    // Another workstation inside a transaction holds the file: renaming it now would lose
    // its work. A journal is never deleted: SQLite needs it to roll back.
    {
        // The test connection lives only in this block. It must be closed before the renames
        // below, since an open file could not be renamed on every platform.
        TPolaczenieSQL check(dbName_);
        QSqlQuery q(check.Baza());
        // With no waiting time SQLite answers at once when the file is held, instead of making the
        // user wait for another workstation.
        q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
            const QString code = q.lastError().nativeErrorCode();
            // SQLite's codes 5 (busy) and 6 (locked) mean that somebody else is using the file.
            // Any other error, such as one caused by the damage itself, does not stop the repair.
            if (code == QLatin1String("5") || code == QLatin1String("6")) {
                MsgInfoJoin({QStringLiteral("Nie mogę naprawić bazy danych, jest używana na innym stanowisku."), dmCrlf, dbName_,
                             dmCrlf, QStringLiteral("Zamknij program na pozostałych stanowiskach i uruchom go ponownie.")});
                return false;
            }
        } else {
            // The exclusive transaction was only a test; ended here, it gives the lock back.
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    const QString repaired = dbName_ + QLatin1Char('.') + dmStampCyfry() + QStringLiteral(".naprawiona");
    QStringList log;
    QFile::remove(repaired);
    bool compacted = false;
    try {
        compacted = KompaktujBazeJet(dbName_, repaired, &log);
    } catch (const EAbort&) {
        compacted = false;
    }
    if (compacted) {
        // The original is moved aside before the repaired file takes its name, because
        // QFile::rename does not overwrite an existing file. If this first step fails the original
        // is still in place, and only the new copy is removed.
        const QString broken = dbName_ + QLatin1Char('.') + dmStampCyfry() + QStringLiteral(".bledna");
        if (!QFile::rename(dbName_, broken)) {
            QFile::remove(repaired);
            MsgErrorJoin({QStringLiteral("Naprawa bazy danych nie powiodła się: nie udało się zmienić nazwy pliku"), dbName_,
                          QStringLiteral("na"), broken});
            return false;
        }
        if (!QFile::rename(repaired, dbName_)) {
            // The second rename failed, so for the moment no file bears the database's name. The
            // original is moved back, and the message tells whether that worked or under which
            // name the original can be found.
            const bool restored = QFile::rename(broken, dbName_);
            MsgErrorJoin({QStringLiteral("Naprawa bazy danych nie powiodła się: nie udało się zmienić nazwy pliku"), repaired,
                          QStringLiteral("na"), dbName_, dmCrlf,
                          restored ? QStringLiteral("Przywróciłem poprzedni plik bazy danych.")
                                   : QString(QStringLiteral("Poprzedni plik bazy danych zachowałem jako ") + broken)});
            return false;
        }
        MsgInfoJoin({QString(QStringLiteral("Udało się naprawić bazę danych ") + dbName_ + QLatin1Char('.')), dmCrlf,
                     QString(QStringLiteral("Uszkodzony plik bazy danych został zapisany jako ") + broken), dmCrlf, log.join(dmCrlf)});
        return true;
    }
    MsgInfoJoin({QStringLiteral("Próba naprawy nie powiodła się."), dmCrlf, error, dmCrlf, log.join(dmCrlf), dmCrlf, QStringLiteral("---"),
                 dmCrlf, QStringLiteral("Teraz: "), dmCrlf, QStringLiteral("1. Zamknij tę aplikację, "), dmCrlf,
                 QStringLiteral("2. Automatycznie uruchomi się narzędzie woxdbfix, "), dmCrlf,
                 QStringLiteral("3. W woxdbfix użyj opcji Kompaktuj i napraw."), dmCrlf, QStringLiteral("---"), dmCrlf,
                 QStringLiteral("Jeśli to nie pomoże, rozwiązaniem będzie odtworzenie ostatniej dobrej kopii zapasowej. Skontaktuj się BOK, jeśli nie wiesz, jak to zrobić.")});
    // From here on the repair is left to the separate tool. The connection is closed before the
    // tool is started with the path of the database as its only argument.
    db_.close();
    const QString tool = DmHooks.SciezkaWoxdbfix ? DmHooks.SciezkaWoxdbfix()
                                                 : WithTrailingBackslash(ProgramFolderCached()) + QStringLiteral("woxdbfix");
    QString why;
    if (!QFileInfo(tool).isExecutable() || !platform::startDetached(QFileInfo(tool).absoluteFilePath(), {dbName_}, &why))
        MsgInfo(QStringLiteral("Narzędzia ADO nie są dostępne. Skontaktuj się z naszą pomocą techniczną."));
    // The tool alone must hold the file.
    QuitProgram();
    return false;
}

void TqWox_dm::UtworzIndeksy(bool report)
{
    // Index creation is treated as an extra: its errors are caught, so a connection is still
    // usable when one could not be made. The text of the error is shown only with report set,
    // which the calls during connecting do not do.
    if (!db_.isOpen())
        MsgErrorAbort(QStringLiteral("Baza nie jest podłączona!"));
    QString text;
    try {
        const TKlepsydra klepsydra;
        UtworzIndeksyBazy(db_);
    } catch (const Exception& e) {
        text = QStringLiteral("*** ") + e.Message();
    }
    if (report && !text.isEmpty())
        MsgInfo(text);
}

void TqWox_dm::UtworzIndeksyBazy(QSqlDatabase& db)
{
    // All the indexes are made in one transaction, so an error half-way takes back those already
    // made. The exception is passed on, and each caller handles it in its own way.
    db.transaction();
    try {
        ZapewnijIndeks(db, TabelaDane(), QStringLiteral("_guid"), 3, false);
        ZapewnijIndeks(db, TabelaDane(), QStringLiteral("_numer"), 0, false);
        ZapewnijIndeks(db, TabelaDane(), QStringLiteral("_data"), 0, false);
        ZapewnijIndeks(db, TabelaDane(), QStringLiteral("_wersja"), 0, false);
        ZapewnijIndeks(db, TabelaDane(), QStringLiteral("_iso_stamp"), 0, false);
        ZapewnijIndeks(db, TabelaOpcje(), QStringLiteral("_xml_path"), 3, false);
        db.commit();
    } catch (const Exception&) {
        db.rollback();
        throw;
    }
}

// Prepares an empty server database over a connection of its own. The module's connection and its
// connection string are left alone; switching to the new database is the work of UstawSerwer.
bool TqWox_dm::UtworzBazeNaSerwerze(const TConnectionString& cs, QString& why)
{
    why.clear();
    if (!cs.NaSerwerze()) {
        why = QStringLiteral("Connection-string nie wskazuje bazy danych na serwerze.");
        return false;
    }
    if (!TestPolaczenia(cs, why))
        return false;
    TPolaczenieSQL c(cs);
    if (!c.Otwarte()) {
        why = c.Blad();
        return false;
    }
    QString log;
    try {
        DostosujTabeleSQL(log, c.Baza(), TabelaDane());
        DostosujTabeleSQL(log, c.Baza(), TabelaOpcje());
        UtworzIndeksyBazy(c.Baza());
        // The list of tables is read back from the server as proof that both now exist. The names
        // are compared without regard to case, since servers differ in how they store them.
        const QStringList tabele = c.Baza().tables(QSql::Tables);
        for (const TTabelaSQL* t : {&TabelaDane(), &TabelaOpcje()})
            if (!tabele.contains(t->Nazwa, Qt::CaseInsensitive))
                throw Exception(QStringLiteral("brak tabeli ") + t->Nazwa);
    } catch (const EAbort&) {
        why = QStringLiteral("Tworzenie tabel na serwerze bazy danych zostało przerwane.");
        return false;
    } catch (const Exception& e) {
        why = QStringLiteral("Nie udało się utworzyć tabel w bazie danych %1: %2").arg(cs.Opis(), e.Message());
        return false;
    }
    return true;
}

// ---- A server that stops answering ----

namespace {

// Milliseconds of a clock the program's time setting does not move.
qint64 dmMonotonicMs()
{
    // The timer starts on the first call, so only differences between two answers mean anything.
    // It is used for the pause between attempts, which a change of the system clock would
    // otherwise cut short or stretch.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// An attempt to reconnect that waited this long (the server's host does not answer at all)
// holds the next attempts back for dmWstrzymanieMs.
constexpr qint64 dmDlugaProbaMs = 1000;
constexpr qint64 dmWstrzymanieMs = 30000;

} // namespace

QString TqWox_dm::OpisBazy() const
{
    TConnectionString parts;
    if (!CzytajConnectionString(connectionString_, parts))
        return dbName_;
    return parts.Opis();
}

// Meant to be asked after a statement failed: true says the connection works and the fault lies
// with the statement, false says the server is gone. After the first false it answers false at
// once, without asking the server, until Wznow or Rozlacz clears the loss.
bool TqWox_dm::PolaczenieDziala()
{
    if (!aktywne_ || utracone_)
        return false;
    // The server's driver closes a connection it found broken; one still open is asked.
    QString why = db_.lastError().text();
    if (db_.isOpen()) {
        QSqlQuery probe(db_);
        if (probe.exec(QStringLiteral("SELECT 1")) && probe.next())
            return true;
        why = probe.lastError().text();
    }
    // aktywne_ is left as it is: the tables were adjusted before the loss and need no second
    // adjustment. This flag alone makes SQLGotowy answer false even while the driver still
    // believes the connection to be open.
    utracone_ = true;
    sqlFast_.reset();
    LogMsg(QStringLiteral("Utraciłem połączenie z bazą danych (") + OpisBazy() + QStringLiteral("): ") + why.simplified());
    dmStatus(QStringLiteral("Serwer bazy danych jest nieosiągalny"));
    return false;
}

bool TqWox_dm::Wznow()
{
    // Without a recorded loss there is nothing to resume, so the answer is simply whether SQL can
    // be used now.
    if (!utracone_)
        return SQLGotowy();
    // During the pause the call returns at once, so that saves made one after another do not each
    // wait for a dead server.
    if (dmMonotonicMs() < wstrzymajDo_)
        return false;
    QElapsedTimer attempt;
    attempt.start();
    sqlFast_.reset();
    db_.close();
    QString error;
    if (!otworz(error)) {
        db_.close();
        // Only a slow failure starts the pause. A refusal within a few milliseconds costs nothing
        // and may be tried again at once; an attempt that took 1000 ms and failed at clock 51000
        // blocks further ones until 81000.
        if (attempt.elapsed() >= dmDlugaProbaMs)
            wstrzymajDo_ = dmMonotonicMs() + dmWstrzymanieMs;
        LogMsg(QStringLiteral("Nadal brak połączenia z bazą danych: ") + error);
        return false;
    }
    // The flags are cleared before UzupelnijWiersze runs, because it does nothing while SQLGotowy
    // is false.
    utracone_ = false;
    utrataZgloszona_ = false;
    wstrzymajDo_ = 0;
    LogMsg(QStringLiteral("Połączenie z bazą danych wróciło: ") + OpisBazy());
    const int written = UzupelnijWiersze();
    dmStatus(written > 0 ? QStringLiteral("Połączenie z serwerem bazy danych wróciło; zapisałem na nim zmiany z tego czasu (%1).").arg(written)
                         : QStringLiteral("Połączenie z serwerem bazy danych wróciło."));
    return true;
}

void TqWox_dm::ZglosUtrate(const QString& storeName)
{
    LogMsg(QStringLiteral("Zmiana czeka na zapis w bazie SQL (") + OpisBazy() + QStringLiteral("), zapisana w pliku bazy ") + storeName);
    dmStatus(QStringLiteral("Serwer bazy danych jest nieosiągalny: zmiany czekają w plikach baz"));
    // Once per outage: every later save of the same outage goes the same way.
    if (utrataZgloszona_)
        return;
    // Set before the box is shown, so a further call made while the box is open stays silent.
    // Wznow and Rozlacz clear it, and the next outage is reported again.
    utrataZgloszona_ = true;
    MsgErrorJoin({QString(QStringLiteral("Serwer bazy danych jest nieosiągalny (") + OpisBazy() + QStringLiteral(").")), dmCrlf,
                  QString(QStringLiteral("Zmianę zapisałem w pliku bazy ") + storeName +
                          QStringLiteral(". Na serwerze zapiszę ją, gdy połączenie wróci, najpóźniej przy następnym uruchomieniu programu.")),
                  dmCrlf, QStringLiteral("Tak samo zapiszę kolejne zmiany. Sprawdź, czy serwer bazy danych działa i czy jest połączenie z siecią.")});
}

// Brings the table dane up to the records of one store and answers the number of rows written. It
// reads the versions of the rows with one query, skips the records that match, inserts those
// without a row in batches and passes the others to ZapiszDoSQL.
int TqWox_dm::UzupelnijWiersze(TBazaX1& store)
{
    // The uzupelniam_ test stops a second run started from within the first. A store not yet
    // loaded is left out too, since its records are not there to be compared.
    if (uzupelniam_ || !SQLGotowy() || !store.Wczytano() || store.ItemCount() == 0)
        return 0;
    // Inside a unit of writes the rows would join its SQL transaction, records the unit may
    // still undo among them: they are compared when it ends.
    if (TTransakcjaBaz::Trwa()) {
        TBazaX1* b = &store;
        TTransakcjaBaz::PoZakonczeniu([this, b] {
            // The store is kept only as a pointer and may have been closed by the time the unit
            // ends. It is used only if it is still found among the open stores.
            for (int i = 0; i < BazyX1().Count(); ++i)
                if (BazyX1().GetBaza(i) == b) {
                    UzupelnijWiersze(*b);
                    return;
                }
        });
        return 0;
    }
    uzupelniam_ = true;
    // Clears the flag on every way out, including an exception. If it stayed set, no store would
    // be compared again for the life of the module.
    struct Koniec {
        bool& flag;
        ~Koniec() { flag = false; }
    } koniec{uzupelniam_};
    const TZapisWierszyRekordow wiersze(this);
    // The rows of the store at once: only records whose row is missing or differs are looked
    // at one by one (a row may sit under another list, and a newer one is never overwritten).
    QHash<QString, QPair<qint32, QString>> rows;
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT \"_guid\", \"_wersja\", \"_iso_stamp\" FROM dane WHERE \"_id_listy\"=?"));
        q.addBindValue(store.GetNazwaWyswietlana());
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            q.finish();
            // PolaczenieDziala writes its own log entry when the server is gone, so this one is
            // kept for a refused query on a working connection.
            if (PolaczenieDziala())
                LogMsg(QStringLiteral("Nie udało się porównać bazy ") + store.GetNazwaWyswietlana() + QStringLiteral(" z tabelą dane: ") +
                       e.text().simplified());
            return 0;
        }
        while (q.next())
            rows.insert(q.value(0).toString(), qMakePair(qint32(q.value(1).toInt()), q.value(2).toString()));
    }
    int written = 0;
    int failed = 0;
    // A record that cannot be written is counted and logged but does not stop the rest. An answer
    // of false without an exception counts neither as written nor as failed.
    const auto zapiszJeden = [&](TwoxCustomCommonObject* record) {
        try {
            if (record->ZapiszDoSQL(0, false, false))
                ++written;
        } catch (const EAbort&) {
            ++failed;
        } catch (const Exception& e) {
            ++failed;
            LogMsg(QStringLiteral("Nie udało się zapisać wiersza obiektu ") + record->sGUID() + QStringLiteral(": ") + e.Message());
        }
    };
    // Records with no row under this list go to the table in multi-row inserts, a batch at a
    // time; a batch the table refuses (a row of the GUID under another list) is written record
    // by record, which compares and updates such a row as a single save does.
    QList<TwoxCustomCommonObject*> nowe;
    // Runs parallel to nowe: the values at index k belong to the record at index k. zapiszNowe
    // empties both together, and they must stay in step for the retry by index.
    QList<QVariantList> noweWiersze;
    QStringList noweKolumny;
    const auto zapiszNowe = [&] {
        if (nowe.isEmpty())
            return;
        QString blad;
        // The answer is taken as the number of records inserted from the front of the batch. With
        // 500 in the batch and 300 inserted, records 300 to 499 are then written one by one,
        // unless the connection is lost on the way.
        const int wstawione = SqlWstawWiersze(db_, QStringLiteral("dane"), noweKolumny, noweWiersze, &blad);
        written += wstawione;
        if (wstawione < nowe.size()) {
            LogMsg(QStringLiteral("Baza ") + store.GetNazwaWyswietlana() + QStringLiteral(": wiersze zapisuję pojedynczo: ") + blad);
            for (int k = wstawione; k < nowe.size() && !utracone_; ++k)
                zapiszJeden(nowe[k]);
        }
        nowe.clear();
        noweWiersze.clear();
    };
    constexpr int noweNaRaz = 500;
    for (int i = 0; i < store.ItemCount() && !utracone_; ++i) {
        auto* record = dynamic_cast<TwoxCustomCommonObject*>(store.GetItem(i));
        if (!record || !record->IsInRegisteredStore() || record->GetPominiety())
            continue;
        const auto row = rows.constFind(record->sGUID());
        // A row counts as current only when both version and stamp agree. Version 7 on both sides
        // with different stamps still goes on to be written, which catches two workstations that
        // each made their own version 7.
        if (row != rows.constEnd() && row->first == record->Znacznik_Ver() && row->second == IsoStampWiersza(record->Znacznik_Stamp()))
            continue;
        // Only a live record goes into a batch. A deleted one with no row under this list is
        // passed to zapiszJeden, where ZapiszDoSQL decides about it.
        if (row == rows.constEnd() && !record->GetUsuniety()) {
            QStringList names;
            QVariantList values;
            bool gotowy = false;
            try {
                KolumnyWierszaSQL(*record, true, names, values);
                // If the columns cannot be made, gotowy stays false and the record falls through
                // to zapiszJeden, whose handler logs the error with the GUID.
                gotowy = true;
            } catch (const Exception&) {
            }
            if (gotowy && noweKolumny.isEmpty())
                noweKolumny = names;
            // One multi-row insert has one list of columns, set by the first record that gets
            // here. A record whose columns differ in name or order cannot join it and is written
            // alone.
            if (gotowy && names == noweKolumny) {
                nowe.append(record);
                noweWiersze.append(values);
                if (nowe.size() >= noweNaRaz)
                    zapiszNowe();
                continue;
            }
        }
        zapiszJeden(record);
    }
    // Writes the last batch, usually smaller than 500. After a loss of the server it is dropped:
    // the records are still in the store, and the comparison after the reconnection finds them
    // again.
    if (!utracone_)
        zapiszNowe();
    if (written > 0 || failed > 0)
        LogMsg(QStringLiteral("Baza %1: zapisałem w tabeli dane %2 brakujących lub starszych wierszy%3.")
                   .arg(store.GetNazwaWyswietlana())
                   .arg(written)
                   .arg(failed > 0 ? QStringLiteral(", %1 nie udało się zapisać").arg(failed) : QString()));
    return written;
}

// Counts nested units of row writing and talks to the database only at the outermost start and
// end. Going from 0 to 1 switches durable commits off, from 1 to 2 changes nothing, and from 1 to
// 0 switches them on again. An end without a start leaves the count at 0.
void TqWox_dm::WierszeRekordow(bool poczatek)
{
    const int przed = wierszeRekordow_;
    wierszeRekordow_ = std::max(0, wierszeRekordow_ + (poczatek ? 1 : -1));
    if ((przed == 0) == (wierszeRekordow_ == 0) || !db_.isOpen())
        return;
    if (const TDostawcaSQL* dostawca = TDostawcaSQL::WgNazwy(db_.driverName()))
        dostawca->TrwaleZatwierdzenia(db_, wierszeRekordow_ == 0);
}

// Ties the start and end of such a unit to the life of this object, so an exception cannot leave
// durable commits switched off. A null module is allowed and makes the object do nothing.
TZapisWierszyRekordow::TZapisWierszyRekordow(TqWox_dm* dm) : dm_(dm)
{
    if (dm_)
        dm_->WierszeRekordow(true);
}

TZapisWierszyRekordow::~TZapisWierszyRekordow()
{
    if (dm_)
        dm_->WierszeRekordow(false);
}

int TqWox_dm::UzupelnijWiersze()
{
    int written = 0;
    // SQLGotowy is asked again before each store, so a server lost during one store ends the round
    // instead of failing on all the others.
    for (int i = 0; i < BazyX1().Count() && SQLGotowy(); ++i)
        if (TBazaX1* b = BazyX1().GetBaza(i); b && b->Wczytano())
            written += UzupelnijWiersze(*b);
    return written;
}

void TqWox_dm::ZapiszCzasOperacji(int ms, const QString& opis)
{
    czasyOperacji_.append({ms, opis.simplified()});
    while (czasyOperacji_.size() > 100)
        czasyOperacji_.removeFirst();
}

// Runs one SELECT and answers the module's shared query, placed before its first row. The
// reference is good until the next call or until the connection is closed, so callers read their
// values at once. On failure the query is a fresh, inactive one, and callers test isActive()
// before next().
QSqlQuery& TqWox_dm::SzybkieZapytanie(const QString& sql, const QVariantList& values)
{
    // Trimmed to ten entries before the new one is added, so the list holds at most eleven.
    while (OstatnieZapytania.size() > 10)
        OstatnieZapytania.removeFirst();
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    QString line = sql;
    // The CR LF pair is replaced first, so that it becomes one space and not two.
    line.replace(dmCrlf, QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    sqlFast_ = std::make_unique<QSqlQuery>(db_);
    QSqlQuery& q = *sqlFast_;
    if (db_.isOpen() && q.prepare(sql)) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        // A statement that is not a SELECT is executed too, but ends in the error branch below,
        // since it has no rows to give back.
        if (q.exec() && q.isSelect()) {
            // SQLite does not report the size of a result, so the rows are counted by going to the
            // last one. The seek afterwards returns to the start; without it the caller's first
            // next() would find nothing.
            const int records = q.last() ? q.at() + 1 : 0;
            q.seek(QSql::BeforeFirstRow);
            const qint64 ms = QDateTime::currentMSecsSinceEpoch() - start;
            OstatnieZapytania << line + QStringLiteral("|R: %1, F: %2, %3 ms").arg(records).arg(q.record().count()).arg(ms);
            ZapiszCzasOperacji(int(ms), line);
            return q;
        }
    }
    const QString error = db_.isOpen() ? BladSQLPoPolsku(q.lastError()) : QStringLiteral("Baza nie jest podłączona!");
    sqlFast_ = std::make_unique<QSqlQuery>(db_);
    OstatnieZapytania << line + QLatin1Char('|') + error;
    return *sqlFast_;
}

void TqWox_dm::TrybSzybki(bool begin)
{
    // A counter and not a flag, so that fast sections can be nested. Each call with true needs one
    // with false; a negative count means an end without a start.
    trybSzybki_ += begin ? 1 : -1;
    if (trybSzybki_ < 0)
        MsgInfo(QStringLiteral("Uwaga, fastMode<0, problem z buforowaniem"));
}

bool TqWox_dm::UstawNaGUID(const QString& guid)
{
    // Text that is no GUID is turned away before it reaches the database. The answer only says
    // whether a row exists, and nothing of the row is handed over.
    TGUID parsed;
    if (!TGUID::TryParse(guid, parsed) || !SQLGotowy())
        return false;
    TrybSzybki(true);
    QSqlQuery& q = SzybkieZapytanie(QStringLiteral("SELECT \"_guid\" FROM dane WHERE \"_guid\"=?"), {guid});
    const bool found = q.isActive() && q.next();
    TrybSzybki(false);
    return found;
}

int TqWox_dm::IleObiektowX1() const
{
    int n = 0;
    // Stores marked Lazy() are left out, as are those not loaded, so the sum can be smaller than
    // the number of objects on disk.
    for (int i = 0; i < BazyX1().Count(); ++i)
        if (TBazaX1* b = BazyX1().GetBaza(i); b && b->Wczytano() && !b->Lazy())
            n += b->ItemCount();
    return n;
}

void TqWox_dm::SprawdzCzasNTP(bool pokaz, TClockCheck& wynik) { CheckClockNtp(pokaz, QString(), true, wynik); }

// ---- opcje ----

bool TqWox_dm::CzytajOpcje(const QString& klucz, TWierszOpcji& wiersz)
{
    // The row is emptied first but keeps the requested key. When the answer is false the caller
    // still holds a blank row that can be filled in and given to ZapiszOpcje.
    wiersz = TWierszOpcji();
    wiersz.Klucz = klucz;
    if (!SQLGotowy())
        return false;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT ") + dmOpcjeKolumny + QStringLiteral(" FROM opcje WHERE \"_xml_path\"=?"));
    q.addBindValue(klucz);
    if (!q.exec() || !q.next())
        return false;
    wiersz = dmWierszOpcji(q);
    return true;
}

bool TqWox_dm::ZapiszOpcje(TWierszOpcji& wiersz)
{
    if (!SQLGotowy() || wiersz.Klucz.isEmpty())
        return false;
    // Time and workstation are set here, in the caller's own row, so what the caller had put there
    // is overwritten. OpisOpcji later uses both to tell who changed an option and whether it is
    // new.
    wiersz.Stamp = Now();
    wiersz.Stanowisko = InstallationID();
    const QStringList names = {QStringLiteral("_bool"), QStringLiteral("_string"), QStringLiteral("_integer"), QStringLiteral("_memo"),
                               QStringLiteral("_stanowisko"), QStringLiteral("_stamp"), QStringLiteral("_retro")};
    // The values stand in the order of names above and are bound by position, so a column added to
    // one must be added to the other at the same place. An unset value is written as NULL, and
    // flags are written as 1 or 0.
    const QVariantList values = {wiersz.Bool.isNull() ? QVariant() : QVariant(wiersz.Bool.toBool() ? 1 : 0),
                                 wiersz.String.isNull() ? QVariant() : QVariant(wiersz.String.toString()),
                                 wiersz.Integer.isNull() ? QVariant() : QVariant(wiersz.Integer.toInt()),
                                 wiersz.Memo.isNull() ? QVariant() : QVariant(wiersz.Memo.toString()),
                                 wiersz.Stanowisko,
                                 SqlData(wiersz.Stamp),
                                 wiersz.Retro.isNull() ? QVariant() : QVariant(wiersz.Retro.toBool() ? 1 : 0)};
    QSqlQuery exists(db_);
    exists.prepare(QStringLiteral("SELECT 1 FROM opcje WHERE \"_xml_path\"=?"));
    exists.addBindValue(wiersz.Klucz);
    const bool update = exists.exec() && exists.next();
    // Releases the result of the test before the same connection writes to the table.
    exists.finish();
    QSqlQuery q(db_);
    if (update) {
        q.prepare(SqlUpdateText(QStringLiteral("opcje"), names, QStringLiteral("\"_xml_path\"=?")));
        for (const QVariant& v : values)
            q.addBindValue(v);
        // The key is bound last here, because its placeholder stands in the WHERE clause after all
        // the assignments. In the insert it is the first column and is therefore bound first.
        q.addBindValue(wiersz.Klucz);
    } else {
        q.prepare(SqlInsertText(QStringLiteral("opcje"), QStringList{QStringLiteral("_xml_path")} + names));
        q.addBindValue(wiersz.Klucz);
        for (const QVariant& v : values)
            q.addBindValue(v);
    }
    if (!q.exec()) {
        LogMsg(QStringLiteral("Nie udało się zapisać opcji ") + wiersz.Klucz + QLatin1Char('\t') + q.lastError().text());
        return false;
    }
    wiersz.Znaleziony = true;
    return true;
}

bool TqWox_dm::UsunOpcje(const QString& klucz)
{
    if (!SQLGotowy())
        return false;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("DELETE FROM opcje WHERE \"_xml_path\"=?"));
    q.addBindValue(klucz);
    // True means that the statement ran. Deleting a key that has no row is a success as well.
    return q.exec();
}

QVector<TWierszOpcji> TqWox_dm::WierszeOpcji(bool tylkoZnane)
{
    QVector<TWierszOpcji> rows;
    if (!SQLGotowy())
        return rows;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT ") + dmOpcjeKolumny + QStringLiteral(" FROM opcje ORDER BY \"_xml_path\"")))
        return rows;
    while (q.next()) {
        // The filter works on the key, in the program and not in SQL, because the list of known
        // options is not in the database.
        TWierszOpcji w = dmWierszOpcji(q);
        if (!tylkoZnane || OpcjaZnana(w.Klucz))
            rows.append(w);
    }
    return rows;
}

bool TqWox_dm::OpcjaZnana(const QString& klucz) { return dmZnanaOpcja(klucz) != nullptr; }

bool TqWox_dm::OpcjaUkryta(const QString& klucz) { return dmRodzaj(klucz) == RodzajOpcji::Ukryta; }

TOpisOpcji TqWox_dm::OpisOpcji(const TWierszOpcji& w)
{
    TOpisOpcji o;
    const QString unset = QStringLiteral("(nie ustawiono)");
    switch (dmRodzaj(w.Klucz)) {
    case RodzajOpcji::Liczba:
        // A stored zero is shown as an empty text, while a value that was never set reads "(nie
        // ustawiono)", so the two can be told apart.
        o.Ustawienie = w.Integer.isNull() ? unset : (w.Integer.toInt() == 0 ? QString() : QString::number(w.Integer.toInt()));
        break;
    case RodzajOpcji::Tekst:
        o.Ustawienie = w.String.isNull() ? unset : QLatin1Char('"') + w.String.toString() + QLatin1Char('"');
        break;
    case RodzajOpcji::Ukryta:
        // The stored text of a hidden option does not get into the description. Only whether it is
        // set can be seen.
        o.Ustawienie = w.String.isNull() ? unset : MaskaOpcjiUkrytej();
        break;
    case RodzajOpcji::TakNie:
        o.Ustawienie = w.Bool.isNull() ? unset : (w.Bool.toBool() ? QStringLiteral("TAK") : QStringLiteral("nie"));
        break;
    }
    const QString own = InstallationID();
    // A key with @ belongs to one workstation. Unless it contains this installation's own
    // identifier, the value worked out above is replaced, so other people's settings are listed
    // but not shown.
    if (w.Klucz.contains(QLatin1Char('@'))) {
        const bool mine = w.Klucz.contains(own);
        if (!mine)
            o.Ustawienie = QStringLiteral("(cudze)");
        o.Rodzaj = mine ? QStringLiteral("Twoje") : QStringLiteral("cudze");
    }
    // Stamps are counted in days, so this marks options set within the last 24 hours. The text is
    // appended: a fresh option of one's own reads "Twoje * nowe". A stamp of 0 means that none is
    // stored.
    if (w.Stamp != 0 && w.Stamp > Now() - 1.0)
        o.Rodzaj += QStringLiteral(" * nowe");
    if (const TZnanaOpcja* known = dmZnanaOpcja(w.Klucz)) {
        o.Opcja = known->Opcja > 0 ? OptionDisplayName(known->Opcja) : QStringLiteral("-");
        o.Kto = w.Stanowisko == own ? QStringLiteral("Ty") : QStringLiteral("ktoś inny");
    } else {
        o.Opcja = QStringLiteral("nieznana (") + w.Klucz + QLatin1Char(')');
    }
    return o;
}

// Lets the user change the one value that belongs to the kind of the option and saves the whole
// row. The other columns go back as they were read. False means that the user gave up or that the
// save failed.
bool TqWox_dm::edytujTeOpcje(const QString& klucz)
{
    TWierszOpcji w;
    if (!CzytajOpcje(klucz, w))
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem tej opcji w bazie danych."), QStringLiteral("\r\n"), klucz});
    const QString opcja = OpisOpcji(w).Opcja;
    switch (dmRodzaj(w.Klucz)) {
    case RodzajOpcji::Liczba: {
        int value = w.Integer.toInt();
        if (!DmHooks.PodajLiczbeOpcji)
            FunkcjaNiedostepna(QStringLiteral("Edytuj opcję"));
        if (!DmHooks.PodajLiczbeOpcji(opcja, opcja, value))
            return false;
        w.Integer = value;
        break;
    }
    case RodzajOpcji::Tekst: {
        QString value = w.String.toString();
        if (!DmHooks.PodajTekstOpcji)
            FunkcjaNiedostepna(QStringLiteral("Edytuj opcję"));
        if (!DmHooks.PodajTekstOpcji(opcja, opcja, value))
            return false;
        w.String = value;
        break;
    }
    case RodzajOpcji::Ukryta:
        // There is no break after this call: the case relies on MsgErrorAbortJoin not returning.
        MsgErrorAbortJoin({QStringLiteral("Tej opcji nie możesz bezpośrednio edytować w tym miejscu."), QStringLiteral("\r\n"), opcja});
    case RodzajOpcji::TakNie: {
        bool value = w.Bool.toBool();
        if (!DmHooks.PodajFlageOpcji)
            FunkcjaNiedostepna(QStringLiteral("Edytuj opcję"));
        if (!DmHooks.PodajFlageOpcji(opcja, opcja, value))
            return false;
        w.Bool = value;
        break;
    }
    }
    return ZapiszOpcje(w);
}

// ---- End of the session, safety copy, backups ----

QString TqWox_dm::PlikKopiiBezpieczenstwa() const
{
    TConnectionString parts;
    CzytajConnectionString(connectionString_, parts);
    if (!parts.NaSerwerze()) {
        if (dbName_.isEmpty())
            return QString();
        // The copy lies beside the database under a fixed name: /d/woxvelto.db gives "/d/Kopia
        // woxvelto.db". Each new copy therefore takes the place of the last one.
        const QFileInfo fi(dbName_);
        return fi.absolutePath() + QStringLiteral("/Kopia ") + fi.fileName();
    }
    // A server database has no folder of its own: its copy goes to the backup folder, or
    // beside the identity when none is set.
    QString folder = DmHooks.FolderKopii1 ? DmHooks.FolderKopii1() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = dmFolderTozsamosci();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString name;
    // The database's name becomes part of a file name, so characters other than letters, digits,
    // hyphen and underscore turn into underscores: "firma 1/a" gives "firma_1_a".
    for (QChar c : parts.Baza)
        name += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_');
    return folder + QStringLiteral("Kopia ") + name + QStringLiteral(".pgdump");
}

bool TqWox_dm::KopiaBezpieczenstwa()
{
    TConnectionString parts;
    if (!CzytajConnectionString(connectionString_, parts))
        return false;
    const TDostawcaSQL* provider = TDostawcaSQL::WgNazwy(parts.Provider);
    if (!provider || (!provider->NaSerwerze() && !QFileInfo::exists(parts.Plik)))
        return false;
    const QString copy = PlikKopiiBezpieczenstwa();
    const QFileInfo ci(copy);
    // A copy younger than 24 hours is enough, so closing the program several times a day does not
    // copy the database each time. The answer is false, since no new copy was made.
    if (ci.exists() && QDateTimeToDateTime(ci.lastModified()) > Now() - 1.0)
        return false;
    dmStatus(QStringLiteral("Kopia zapasowa pliku bazy SQL, czekaj."));
    // The copy is written under a temporary name and takes the final one only when complete. A
    // failure half-way leaves the previous copy untouched.
    const QString temp = copy + QStringLiteral(".tmp");
    QFile::remove(temp);
    QString error;
    if (!provider->Kopia(parts, temp, error)) {
        LogMsg(QStringLiteral("Kopia zapasowa bazy SQL nie powiodła się: ") + error);
        // A server database has no other copy beside it: its owner must hear of a failure.
        if (provider->NaSerwerze())
            MsgInfoJoin({QStringLiteral("Nie udało się wykonać kopii bezpieczeństwa bazy danych z serwera."), dmCrlf, parts.Opis(), dmCrlf,
                         error});
        return false;
    }
    // The old copy has to go first, because QFile::rename refuses a name that is already taken.
    QFile::remove(copy);
    return QFile::rename(temp, copy);
}

void TqWox_dm::ZamknijSesje()
{
    LogMsg(QStringLiteral("Zamykamy DM."));
    dmStatus(QStringLiteral("Zamykam sesję, czekaj cierpliwie"));
    try {
        // Decided before anything is closed, and used at the end to open the backup window. If the
        // question itself fails, no backup is offered and the closing goes on.
        kopiaNalezna_ = DzisKopiaZapasowa();
    } catch (const Exception&) {
        kopiaNalezna_ = false;
    }
    try {
        // The database is disconnected before it is copied, so the safety copy and the backup
        // window work on a file this module no longer holds. An error in any of these steps is
        // swallowed, so that it cannot keep the program from closing.
        Rozlacz();
        {
            const TKlepsydra klepsydra;   // gone before the backup window opens
            KopiaBezpieczenstwa();
        }
        if (AppHooks.ResetCursor)
            AppHooks.ResetCursor();
        if (kopiaNalezna_ && DmHooks.OknoKopii)
            DmHooks.OknoKopii(DmHooks.FolderKopii1 ? DmHooks.FolderKopii1() : QString(),
                              DmHooks.FolderKopii2 ? DmHooks.FolderKopii2() : QString(),
                              DmHooks.HasloKopii ? DmHooks.HasloKopii() : QString(), DmHooks.OpcjeKopii ? DmHooks.OpcjeKopii() : 0);
    } catch (const Exception&) {
    }
    dmStatus(QStringLiteral("Do widzenia :)"));
    OstatnieZapytania.clear();
}

namespace {
const QString dmKluczKopii = QStringLiteral("Software\\WOX\\Kopia zapasowa");
const QString dmKluczNastepnej = QStringLiteral("Software\\WOX\\Kopia zapasowa\\Następna");
} // namespace

TDateTime TqWox_dm::OstatniaKopiaZapasowa() const
{
    return TwoxReg(dmKluczKopii).GetInteger(StoreServices().NazwaTozsamosci());
}

void TqWox_dm::SetOstatniaKopiaZapasowa(TDateTime day)
{
    // Only the day number is kept, the time of day being cut off: 45000.75 is stored as 45000.
    // Each identity has a value of its own under the shared key.
    TwoxReg(dmKluczKopii).SetInteger(StoreServices().NazwaTozsamosci(), qint32(std::floor(day)));
}

TDateTime TqWox_dm::NastepnaKopiaZapasowa() const
{
    TDateTime next = TwoxReg(dmKluczNastepnej).GetInteger(StoreServices().NazwaTozsamosci());
    const TDateTime last = OstatniaKopiaZapasowa();
    // A backup made later than the planned day makes the plan outdated, and a new one is reckoned
    // from it. With a plan for day 45010, a backup on 45012 and an interval of 7, the next one
    // falls on 45019.
    if (last > next)
        next = 0;
    if (next != 0)
        return next;
    const int interval = DmHooks.InterwalKopii ? DmHooks.InterwalKopii() : 0;
    // An interval of zero or less, or a missing hook, counts as one day, so the next date moves
    // forward.
    next = last + (interval > 0 ? interval : 1);
    // The getter stores what it has worked out, hence the const_cast. Later calls then answer the
    // same date even if the interval is changed in the meantime.
    const_cast<TqWox_dm*>(this)->SetNastepnaKopiaZapasowa(next);
    return next;
}

void TqWox_dm::SetNastepnaKopiaZapasowa(TDateTime day)
{
    TwoxReg(dmKluczNastepnej).SetInteger(StoreServices().NazwaTozsamosci(), qint32(std::floor(day)));
}

bool TqWox_dm::DzisKopiaZapasowa() const
{
    const TDateTime next = NastepnaKopiaZapasowa();
    // A backup writes up to three archives of the day; one with nothing to pack is left out,
    // so any of them says today's backup was made.
    QString today = NazwaPlikuKopiiZap();
    // Takes off ".zip", so that the endings of the other archives can be put between the name and
    // the extension.
    today.chop(4);
    for (const QString& part : {QString(), QStringLiteral("_SQL"), QStringLiteral("_foldery")})
        if (QFileInfo::exists(today + part + QStringLiteral(".zip")))
            return false;
    // Due from the planned day onwards. A missed day stays due until a backup is made or the date
    // is moved.
    return std::floor(Now()) >= next;
}

QString TqWox_dm::NazwaPlikuKopiiZap() const
{
    QString folder = DmHooks.FolderKopii1 ? DmHooks.FolderKopii1() : QString();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString name;
    // Characters outside this set are left out, not replaced, and at most 30 of the rest are used:
    // an identity "Firma A/1" gives "woxKopia_FirmaA1_" followed by the date. DzisKopiaZapasowa
    // looks for files by this name, so changing the pattern would make today's backup seem
    // missing.
    for (QChar c : StoreServices().NazwaTozsamosci())
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_'))
            name += c;
    return folder + QStringLiteral("woxKopia_") + name.left(30) + QLatin1Char('_') +
           DateTimeToQDateTime(Now()).date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");
}

// ---- Start ----

TqWox_dm* qWox_dmJesliJest() { return dmInstance(); }

// The pointer is cleared before the delete begins, so code that runs during the destruction finds
// no module instead of a half-destroyed one.
void ZwolnijWox_dm() { delete std::exchange(dmInstance(), nullptr); }

TqWox_dm* qWox_dm()
{
    // Tool programs and a closing program get nullptr, so callers must be ready for it. In
    // particular, a late call during closing does not bring the module back to life.
    if (IsToolProgram() || IsProgramClosing())
        return nullptr;
    if (dmInstance())
        return dmInstance();
    // The pointer is stored before the check runs. A qWox_dm() call made from within SprawdzBaze
    // thus gets this same module instead of starting a second one.
    dmInstance() = new TqWox_dm();
    TSprawdzenie result;
    SprawdzBaze(*dmInstance(), result);
    if (result.Ok) {
        SprawdzZegar();
        return dmInstance();
    }
    // Nothing is returned after this point: without a usable database setup the program ends here.
    HaltJoin({QStringLiteral("Uruchomienie aplikacji nie jest możliwe."), dmCrlf, result.Powod});
}

QString PlikBazySQL()
{
    QString& name = dmPlikBazy();
    if (!name.isEmpty())
        return name;
    const QString folder = dmFolderTozsamosci();
    const QString plik = folder + QStringLiteral("tozsamosc.xml");
    if (QFileInfo::exists(plik)) {
        // Read as outside XML is: a regular file within the size limit, its elements within the
        // attribute bound; one refused names no file, and the default one is used.
        QByteArray xml;
        QString why;
        if (CzytajPlikXML(plik, xml, why))
            name = PlikADOTozsamosci(xml, &why);
        if (!why.isEmpty())
            LogMsg(QStringLiteral("Nie odczytałem pliku SQL z tożsamości: ") + why + QLatin1Char('\t') + plik);
    }
    // A path from the identity that leads to no file is given up in favour of the default name.
    // The default itself may not exist yet; SprawdzBaze creates it. The result is remembered until
    // ZapomnijPlikBazySQL is called.
    if (name.isEmpty() || !QFileInfo::exists(name))
        name = folder + QStringLiteral("woxvelto.db");
    return name;
}

QString PlikADOTozsamosci(const QByteArray& xml, QString* why)
{
    // The limits are tested on the raw bytes before the parser sees them. A document beyond them
    // gives an empty name, and the reason goes to why when the caller asked for it.
    if (const QString powod = PrzekroczoneGraniceXML(xml); !powod.isEmpty()) {
        if (why)
            *why = powod;
        return QString();
    }
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            // The whole path from the root is compared, so an ADO element deeper in the document
            // or under another root is not taken. The first match ends the reading; malformed XML
            // ends the loop too and gives an empty name.
            if (path == QStringList{QStringLiteral("tozsamosc"), QStringLiteral("ADO")})
                return r.readElementText().trimmed();
        } else if (r.isEndElement() && !path.isEmpty()) {
            path.removeLast();
        }
    }
    return QString();
}

void ZapomnijPlikBazySQL() { dmPlikBazy().clear(); }

// Settles which database the program uses: the one in the connection-string file or, when that is
// empty, the file named by PlikBazySQL, which is created if missing. qWox_dm ends the program when
// Ok stays false.
void SprawdzBaze(TqWox_dm& dm, TSprawdzenie& result)
{
    result = TSprawdzenie();
    const auto join = [](const WoxValues& v) { return JoinValues(QStringLiteral(" "), v); };
    const QString folder = dmFolderTozsamosci();
    if (folder.isEmpty() || !CheckFolder(folder, 4).Exists) {
        result.Powod = join({QStringLiteral("Nie mogę zainicjować bazy SQL."), dmCrlf, QStringLiteral("Folder bieżącej tożsamości nie istnieje."),
                             dmCrlf, folder});
        return;
    }
    dmStatus(QStringLiteral("Inicjuję bazę SQL"));
    dm.Rozlacz();
    const QString text = dmCzytajConnectionString();
    const QString name = PlikBazySQL();
    // The saved string names a file that has gone. Making a new, empty one here would hide the
    // loss of the data, so the start is refused and the user is told what to do.
    if (!name.isEmpty() && text.contains(name, Qt::CaseInsensitive) && !QFileInfo::exists(name)) {
        result.Powod = join({QStringLiteral("Plik bazy danych wskazany w pliku connection-string nie istnieje."), dmCrlf,
                             QStringLiteral("Być może dane były przenoszone w sposób nieprawidłowy."), dmCrlf,
                             QStringLiteral("Usuń plik connection-string, aby utworzyć bazę automatycznie."), dmCrlf, name});
        return;
    }
    if (!text.isEmpty()) {
        dm.UstawConnectionString(text);
    } else {
        const QString dbFolder = QFileInfo(name).absolutePath();
        const TwoxCheckFolder check = CheckFolder(dbFolder, 4);
        if (!check.Exists) {
            result.Powod = check.Message;
            return;
        }
        // The file is there and only the connection string was lost, so the existing database is
        // taken into use and not created again. Powod merely records this, as Ok becomes true
        // below.
        if (QFileInfo::exists(name)) {
            result.Powod = join({QStringLiteral("Plik"), name, QStringLiteral("już istnieje.")});
        } else {
            TwoxCreateADODatabase created;
            try {
                UtworzBazeADO(name, 3, QStringLiteral("admin"), created);
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& e) {
                result.Powod = join({QStringLiteral("Plik bazy ADO nie istnieje i nie udało się go utworzyć!"), dmCrlf, e.Message(), dmCrlf,
                                     name, dmCrlf, QStringLiteral("folder:"), dbFolder});
                MsgInfo(result.Powod);
                return;
            }
            if (!created.Ok) {
                result.Powod = join({QStringLiteral("Plik bazy ADO nie istnieje i nie udało się go utworzyć!"), dmCrlf, name, dmCrlf,
                                     QStringLiteral("folder:"), dbFolder, dmCrlf, created.Powod});
                MsgInfo(result.Powod);
                return;
            }
            result.Powod = join({QStringLiteral("Utworzyłem pustą bazę danych ADO."), dmCrlf, name, dmCrlf, created.Powod});
            MsgInfo(result.Powod);
        }
        result.Ok = true;
        dm.UstawConnectionString(JetConnectionString(name, false));
    }
    if (dm.ConnectionString().isEmpty()) {
        result.Ok = false;
        result.Powod = join({QStringLiteral("Brak connection-string."), dmCrlf, QStringLiteral("Nie mogę uruchomić bazy danych SQL.")});
        return;
    }
    dm.Polacz();
    // Ok says that a connection string is in force, not that Polacz succeeded. The program may
    // start without SQL and work on the store files, so later code asks SQLGotowy.
    result.Ok = true;
}

void SprawdzZegar()
{
    const QString file = PlikBazySQL();
    const QFileInfo fi(file);
    if (!fi.exists())
        return;
    const TDateTime written = QDateTimeToDateTime(fi.lastModified());
    // The file's last change is compared with the clock, with one hour of tolerance. A file
    // changed at 12:00 raises no message at 11:30 but does at 10:30. The user is only told; the
    // start goes on.
    if (written <= Now() + 1.0 / 24.0)
        return;
    const auto text = [](TDateTime d) { return DateTimeToQDateTime(d).toString(QStringLiteral("d-MM-yyyy hh:mm:ss")); };
    MsgInfoJoin({QStringLiteral("Wystąpił problem z odczytem danych. Wykryto, że zegar w Twoim komputerze został cofnięty."), dmCrlf,
                 QStringLiteral("Ustaw prawidłową datę systemową, uruchom ponownie komputer Windows i spróbuj ponownie."), dmCrlf, dmCrlf,
                 QStringLiteral("Teraz zegar w komputerze wskazuje "), text(Now()), dmCrlf,
                 QStringLiteral("W czasie zamykania bazy danych zegar wskazywał "), text(written), dmCrlf, dmCrlf,
                 QStringLiteral("Metadane używane do synchronizacji zawierają datę i czas. Jeśli cofnąłeś datę systemową w komputerze, synchronizacja nie będzie działać prawidłowo."),
                 dmCrlf,
                 QStringLiteral("Jeśli cofałeś datę próbując wystawić dokument z datą wcześniejszą, niż faktyczna, rejestr nie będzie prawidłowy. ")});
}

// ---- Synchronisation of one record ----

QString IsoStampWiersza(TDateTime stamp)
{
    // A stamp of 0 means no stamp and gives an empty text, as does one that falls on no valid
    // date. UzupelnijWiersze compares the result with the column _iso_stamp as text, so any change
    // of format would make every row look outdated.
    if (stamp == 0)
        return QString();
    // The stamp's own wall-clock fields: a local QDateTime would ask the system's time zone for
    // every row, which a store's load compares by the thousand.
    const QDate d = DateTimeToQDate(stamp);
    if (!d.isValid())
        return QString();
    const double day = std::trunc(stamp);
    // The fraction of a TDateTime counts forward from midnight even when the day number is
    // negative: -1.25 is 6:00 on day -1. Hence trunc for the day and the absolute value for the
    // time.
    qint64 ms = qint64(std::llround(std::fabs(stamp - day) * 86400000.0));
    QDate dzien = d;
    // Rounding to milliseconds can reach a full day, for example from a fraction of 0.9999999999.
    // It is carried over to the next day, since QTime has no 24:00.
    if (ms >= 86400000) {
        dzien = dzien.addDays(1);
        ms -= 86400000;
    }
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
    // The buffer below has room for exactly four digits of the year, so other years are left to
    // Qt's formatter.
    if (dzien.year() < 1 || dzien.year() > 9999)
        return t == QTime(0, 0) ? dzien.toString(QStringLiteral("yyyy-MM-dd"))
                                : dzien.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + t.toString(QStringLiteral("hh:mm:ss"));
    // "yyyy-MM-dd" and "Thh:mm:ss" put together by hand: a store's load compares a stamp of every
    // record, and the locale's formatter costs more than the rest of the comparison.
    char16_t tekst[19];
    // Writes the digits from right to left and fills up with zeros: 7 in a width of 2 becomes
    // "07".
    const auto cyfry = [&tekst](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            tekst[at + i] = char16_t(u'0' + value % 10);
    };
    cyfry(0, dzien.year(), 4);
    tekst[4] = u'-';
    cyfry(5, dzien.month(), 2);
    tekst[7] = u'-';
    cyfry(8, dzien.day(), 2);
    // Exact midnight is written as the date alone, 10 characters. Half a second past midnight is
    // not equal to it and gives "T00:00:00" after the date.
    if (t == QTime(0, 0))
        return QString(reinterpret_cast<const QChar*>(tekst), 10);
    tekst[10] = u'T';
    cyfry(11, t.hour(), 2);
    tekst[13] = u':';
    cyfry(14, t.minute(), 2);
    tekst[16] = u':';
    cyfry(17, t.second(), 2);
    // The length is given because the buffer has no terminating zero. QString copies the
    // characters, so nothing points to the local array afterwards.
    return QString(reinterpret_cast<const QChar*>(tekst), 19);
}

// Evens out one record with its SQL row in whichever direction is needed: an older or missing row
// is written from the record, a newer row replaces the record in the store's file and list. The
// outcome is in result; errors are collected there and not thrown from the reading part.
void SynchronizujZSQL(TwoxCustomCommonObject* record, TSynchronizujMnie& result)
{
    result = TSynchronizujMnie();
    // Adds one line to the message and one to the error count. Earlier lines are kept.
    const auto problem = [&](const WoxValues& v) {
        if (!result.Komunikat.isEmpty())
            result.Komunikat += dmCrlf;
        result.Komunikat += JoinValues(QStringLiteral(" "), v);
        ++result.Bledy;
    };
    TBazaX1* store = record ? record->GetBazaX1() : nullptr;
    if (!store)
        return;
    const int position = int(store->IndexOf(record));
    if (position < 0) {
        problem({QStringLiteral("Nie znaleziono pozycji w bazie danych dla obiektu do synchronizacji!"), store->GetNazwaWyswietlana(),
                 record->sGUID()});
        return;
    }
    TStatusADO status;
    record->GetStatusSQL(status);
    if (!status.NowszyWSQL) {
        // A row that is missing or older than the record (a save made while SQL was away)
        // is brought up to the record, so that the other workstations see this version.
        TqWox_dm* dm = qWox_dmJesliJest();
        // Nothing is done when SQL is not available, when the row exists and needs no writing, or
        // when the record is left out of synchronisation. In these cases the record counts as
        // current.
        if (!dm || !dm->SQLGotowy() || (status.Znaleziony && !status.DoZapisu) || record->GetPominiety()) {
            result.Aktualny = true;
            return;
        }
        try {
            // A plain refusal is turned into an exception, so that it is reported by the same
            // handler as an error of the database.
            if (!record->ZapiszDoSQL(0, false, false))
                throw Exception(QStringLiteral("Baza SQL odmówiła zapisu."));
        } catch (const EAbort&) {
            problem({QStringLiteral("Nie udało się zapisać obiektu w tabeli SQL."), record->sGUID(), store->GetNazwaWyswietlana()});
            return;
        } catch (const Exception& e) {
            problem({QStringLiteral("Nie udało się zapisać obiektu w tabeli SQL."), e.Message(), record->sGUID(),
                     store->GetNazwaWyswietlana()});
            return;
        }
        if (!result.Komunikat.isEmpty())
            result.Komunikat += dmCrlf;
        result.Komunikat += JoinValues(QStringLiteral(" "), {status.Znaleziony ? QStringLiteral("Zaktualizowałem wiersz obiektu w tabeli SQL.")
                                                                               : QStringLiteral("Zapisałem brakujący wiersz obiektu w tabeli SQL."),
                                                             record->ClassName(), record->GetIndeks()->Numer});
        result.Zmieniony = true;
        return;
    }
    TqWox_dm* dm = qWox_dmJesliJest();
    std::unique_ptr<T_WoxBaseObject> read;
    try {
        // q is the module's shared query. Its values must be taken before anything else runs a
        // quick query, so they are copied into guid, size and payload first.
        QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT \"_guid\", \"_base64_size\", \"_base64\" FROM dane WHERE \"_guid\"=?"),
                                            {record->sGUID()});
        if (!q.isActive() || !q.next() || q.record().count() < 3) {
            if (!result.Komunikat.isEmpty())
                result.Komunikat += dmCrlf;
            result.Komunikat += QStringLiteral("Nieudane wyszukiwanie w bazie danych!");
            ++result.Bledy;
            return;
        }
        const QString guid = q.value(0).toString();
        if (guid != record->sGUID()) {
            problem({QStringLiteral("Nieprawidłowe wyszukiwanie wg GUID!"), record->sGUID(), guid});
            return;
        }
        const qint64 size = q.value(1).toLongLong();
        if (size == 0) {
            problem({QStringLiteral("Nieprawidłowy rozmiar zapisany w bazie!"), QStringLiteral("(0)")});
            return;
        }
        const QByteArray payload = q.value(2).toString().toLatin1();
        // Fewer characters than recorded mean a cut-off value, which is refused before unpacking.
        // A longer value is let through.
        if (payload.size() < size) {
            problem({QStringLiteral("Nieprawidłowy rozmiar odczytanych danych SQL."), QStringLiteral("Oczekiwano"), size,
                     QStringLiteral("- odczytano"), qint64(payload.size())});
            return;
        }
        TwoxBaseStream packed(payload);
        TwoxStream plain;
        if (!DecompressStream(packed, plain))
            throw Exception(QStringLiteral("Nie udało się rozpakować danych obiektu."));
        plain.Seek(0);
        // read owns the new object until the list takes it over, and fresh only borrows it. Every
        // early return or exception in between therefore frees the object.
        read = plain.ReadObject(store);
        auto* fresh = dynamic_cast<TWoxCommonObject*>(read.get());
        if (!fresh) {
            problem({QStringLiteral("Obiekt w SQL jest nieprawidłowy!")});
            return;
        }
        // The file takes the newer version first: one it refused must not reach the list,
        // where it would pass for saved and be lost at the next start.
        if (!store->ZapiszObiekt(fresh))
            throw Exception(QStringLiteral("Nie udało się zapisać nowej wersji w pliku bazy."));
        // The append read what others wrote meanwhile: the slot is looked up again (the next
        // read of the file brings the version in should the record have left the list).
        const int now = int(store->IndexOf(record));
        if (now < 0) {
            problem({QStringLiteral("Nie znaleziono pozycji w bazie danych dla obiektu do synchronizacji!"),
                     store->GetNazwaWyswietlana(), record->sGUID()});
            return;
        }
        store->PodmienObiekt(now, fresh);
        // The list owns the new object from the exchange on, so the pointer lets go without
        // deleting. The old record is not deleted either: the list keeps it, marked out of date,
        // for windows that still show it.
        read.release();
        record->SetNieaktualny(true);
        if (!result.Komunikat.isEmpty())
            result.Komunikat += dmCrlf;
        result.Komunikat += JoinValues(QStringLiteral(" "), {QStringLiteral("Jest nowa wersja obiektu."), fresh->ClassName(),
                                                             fresh->GetIndeks()->Numer});
        result.NowyObiekt = fresh;
        result.Zmieniony = true;
    } catch (const Exception& e) {
        problem({QStringLiteral("Synchronizacja z SQL nie powiodła się."), e.Message(), record->sGUID(), store->GetNazwaWyswietlana()});
    }
}

// ---- Appointment times ----

namespace {

TDateTime dmDzien(TDateTime d) { return std::floor(d); }

} // namespace

bool CzyDzienWolny(TDateTime d)
{
    // The option's text is searched for the day number written in digits, so 45000.6 is looked up
    // as "45000". The time of day plays no part.
    return OpcjaTekst(229).contains(QString::number(qint64(dmDzien(d))), Qt::CaseSensitive);
}

TDateTime NajblizszyDzienRoboczy(TDateTime d)
{
    if (d == 0)
        return d;
    const bool soboty = OpcjaFlaga(208);
    // Tests the day itself and the 30 after it, keeping the time of day. If all 31 are free days,
    // the answer is the day after them, untested, so the search always ends. A date of 0 means
    // "none" and is returned unchanged.
    for (int i = 0; i <= 30; ++i) {
        const TDateTime day = d + i;
        if (IsPublicHoliday(day) || IsSunday(day) || CzyDzienWolny(day) || (!soboty && IsSaturday(day)))
            continue;
        return day;
    }
    return d + 31;
}

// Moves a proposed time to one that can be booked: a working day, not in the past, on the grid of
// the step and within the opening hours. 0 stays 0.
TDateTime DopasujTermin(TDateTime d)
{
    const TDateTime roboczy = NajblizszyDzienRoboczy(d);
    // Moving to another day drops the time of day. The opening hour is put in further down.
    if (dmDzien(roboczy) != dmDzien(d))
        d = dmDzien(roboczy);
    if (d == 0)
        return d;
    if (d < Now())
        d = Now();
    TDateTime result = d;
    try {
        TDateTime date = dmDzien(d);
        const TTimeRec t = DecodeTimeRec(d);
        int hour = t.Hour;
        int minute = t.Minute;
        int step = OpcjaLiczba(222);
        if (step <= 0)
            step = 1;
        // Rounds up to the next multiple of the step: 10:07 with a step of 15 gives (7 / 15 + 1) *
        // 15 = 15, that is 10:15. At 10:50 with a step of 30 the minutes become 60, which the next
        // two lines carry over to 11:00.
        if (minute % step != 0)
            minute = (minute / step + 1) * step;
        hour += minute / 60;
        minute %= 60;
        if (hour > 23) {
            // Past midnight the appointment belongs to the next day, not the start of this one.
            hour -= 24;
            date += 1;
            const TDateTime next = NajblizszyDzienRoboczy(date);
            if (dmDzien(next) != date) {
                date = dmDzien(next);
                hour = minute = 0;
            }
        }
        result = date + (hour * 60 + minute) / 1440.0;
        // Also sets result, because the handler at the end answers whatever was stored last if a
        // later step throws.
        auto moveToNextDay = [&] {
            date = dmDzien(NajblizszyDzienRoboczy(date + 1));
            hour = minute = 0;
            result = date;
        };
        const bool saturday = IsSaturday(date);
        const int koniec = OpcjaLiczba(181);
        const int koniecSoboty = OpcjaLiczba(212);
        // Hours are compared as hour * 100 + minute, and 0 means no limit. With a closing time of
        // 1600 and a step of 15, 15:45 gives 1559 and stays, while 16:00 gives 1614 and moves to
        // the next working day.
        if (!saturday && koniec != 0 && koniec < hour * 100 + minute + step - 1)
            moveToNextDay();
        else if (saturday && koniecSoboty != 0 && koniecSoboty < hour * 100 + minute + step - 1)
            moveToNextDay();
        const int hhmm = hour * 100 + minute;
        const int poczatek = OpcjaLiczba(182);
        const int poczatekSoboty = OpcjaLiczba(213);
        // The day is looked at again because it may have just moved onto or off a Saturday. After
        // such a move the time is 0:00, and the opening hour replaces it: 830 becomes 8 and 30.
        // With an opening hour of 0 it stays at midnight.
        if (IsSaturday(date) && poczatekSoboty != 0 && poczatekSoboty > hhmm) {
            hour = poczatekSoboty / 100;
            minute = poczatekSoboty % 100;
        } else if (!IsSaturday(date) && poczatek != 0 && hhmm < poczatek) {
            hour = poczatek / 100;
            minute = poczatek % 100;
        }
        result = date + (hour * 60 + minute) / 1440.0;
    } catch (const std::exception&) {
        // keeps the last completed move
    }
    return result;
}

// ---- Mail to a party ----

TMailHooks MailHooks;

TWoxBaseObject* NowyMailDoOdbiorcy(const TWoxBaseObject* party, const QString& subject, const QString& body,
                                   const TKontoMaila* account, const QString& attachment)
{
    // A null party, or an object of another class, gives an empty name and address. NowyMail
    // accepts both.
    const auto* dane = dynamic_cast<const TDane*>(party);
    return NowyMail(dane ? dane->Nazwa() : QString(), dane ? dane->email() : QString(), subject, account, attachment, body);
}

TWoxBaseObject* NowyMail(const QString& recipientName, const QString& recipientEmail, const QString& subject,
                         const TKontoMaila* account, const QString& attachment, const QString& body)
{
    // The window for editing is requested when the option says so, or when subject or text is
    // empty. An empty address alone does not request it and passes the check below, which looks
    // only at an address that was given.
    const bool editFirst = OpcjaFlaga(43) || subject.isEmpty() || body.isEmpty();
    if (!recipientEmail.isEmpty() && !IsValidEmail(recipientEmail))
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowy adres odbiorcy!")});
    const QString konto = OpcjaTekst(37);
    // These hooks are needed to make and store a mail, so without one of them, or with an
    // incomplete account, the call ends here. The hooks for attachments, sending and counting are
    // optional and are tested where they are used.
    if (!MailHooks.KontoKompletne || !MailHooks.UtworzMail || !MailHooks.DodajDoMaili || !MailHooks.KontoKompletne(konto))
        MsgErrorAbortJoin({QStringLiteral("Nie możesz wysłać maila. Nie skonfigurowano konta pocztowego!")});
    TWoxBaseObject* mail = MailHooks.UtworzMail(konto);
    if (!mail)
        MsgErrorAbortJoin({QStringLiteral("Nie możesz wysłać maila. Nie skonfigurowano konta pocztowego!")});
    QString name = recipientName;
    name.replace(QLatin1Char('"'), QLatin1Char(' '));
    // Name and subject end up in header lines of the mail, where a line break would end the header
    // and a quote would close the quoted name. CR LF is replaced before the single characters, so
    // it leaves one space.
    name.replace(QLatin1String("\r\n"), QLatin1String(" "));
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString temat = subject;
    temat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    temat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    temat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    mail->SetPropText(QStringLiteral("Odbiorca_Nazwa"), name);
    mail->SetPropText(QStringLiteral("Odbiorca_Email"), recipientEmail);
    mail->SetPropText(QStringLiteral("Temat"), temat);
    mail->SetPropText(QStringLiteral("Tresc"), body);
    if (!attachment.isEmpty() && MailHooks.DodajZalacznik)
        MailHooks.DodajZalacznik(*mail, attachment);
    // A given account replaces the sender's name and address, the address standing in for a
    // missing name. Without one, the mail keeps what UtworzMail put there.
    if (account) {
        mail->SetPropText(QStringLiteral("Nadawca_Nazwa"), account->Nazwa.isEmpty() ? account->Email : account->Nazwa);
        mail->SetPropText(QStringLiteral("Nadawca_Email"), account->Email);
    }
    if (!MailHooks.DodajDoMaili(mail, editFirst))
        MsgErrorAbortJoin({QStringLiteral("Mail nie został wysłany.")});
    // Read only after DodajDoMaili, so that a choice made while editing is respected. The mail is
    // returned in both cases, whether sent now or left waiting.
    if (mail->PropValue(QStringLiteral("WyslijNatychmiast")).toString() == QLatin1String("TAK")) {
        if (MailHooks.Wyslij)
            MailHooks.Wyslij(*mail);
        return mail;
    }
    MsgInfoJoin({QStringLiteral("Mail został zapisany w module E-maile."), QStringLiteral("\r\n"),
                 QStringLiteral("Wyślesz go w dogodnym momencie."), QStringLiteral("\r\n"), QStringLiteral("Razem maili do wysłania:"),
                 MailHooks.IleDoWyslania ? MailHooks.IleDoWyslania() : 0, QStringLiteral("\r\n"), ZnacznikText(mail->Znacznik())});
    return mail;
}

QString TelefonyIEmailHtml(const TWoxBaseObject* party, bool iconFirst)
{
    const auto* dane = dynamic_cast<const TDane*>(party);
    if (!dane)
        return QString();
    QString html = TelefonyHtml(*dane);
    if (IsValidEmail(dane->email())) {
        const QString link = EmailHtmlLink(dane->email(), iconFirst);
        html = html.isEmpty() ? link : html + QStringLiteral(", ") + link;
    }
    return html;
}

// ---- Pictures ----

namespace {

// The Lanczos window of width 3: sinc(x) times sinc(x / 3), written as one fraction. At x = 0 that
// would be 0 / 0, so values close to it answer the limit 1. From 3 outwards the weight is 0, which
// bounds the number of source pixels needed.
double dmLanczos3(double x)
{
    x = std::fabs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = M_PI * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// One pass of the separable filter along rows (horizontal) or columns.
QImage dmResample(const QImage& src, int newW, int newH, bool horizontal)
{
    QImage out(newW, newH, QImage::Format_ARGB32);
    // Only one dimension changes in a pass. The other must already equal that of the source,
    // because each line is read from the source at the same index.
    const int srcLen = horizontal ? src.width() : src.height();
    const int dstLen = horizontal ? newW : newH;
    const double scale = double(dstLen) / srcLen;
    // When shrinking, the filter is widened so that every source pixel contributes. At half size
    // the support grows from 3 to 6 and distances are multiplied by 0.5; when enlarging, both keep
    // their plain values.
    const double support = scale < 1.0 ? 3.0 / scale : 3.0;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    const int lines = horizontal ? newH : newW;
    for (int o = 0; o < dstLen; ++o) {
        // Positions refer to pixel centres, hence the halves. At half size, target pixel 0 is
        // centred at 0.5 / 0.5 - 0.5 = 0.5, midway between source pixels 0 and 1.
        const double center = (o + 0.5) / scale - 0.5;
        const int from = qMax(0, int(std::floor(center - support)));
        const int to = qMin(srcLen - 1, int(std::ceil(center + support)));
        QVector<double> w;
        double total = 0;
        for (int i = from; i <= to; ++i) {
            const double v = dmLanczos3((i - center) * filterScale);
            w << v;
            total += v;
        }
        // The weights are divided by their sum, which keeps the brightness even at the edges,
        // where part of the window is cut off. The test avoids a division by zero.
        if (total == 0)
            total = 1;
        for (int l = 0; l < lines; ++l) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int i = from; i <= to; ++i) {
                const QRgb p = horizontal ? src.pixel(i, l) : src.pixel(l, i);
                const double k = w[i - from] / total;
                r += qRed(p) * k;
                g += qGreen(p) * k;
                b += qBlue(p) * k;
                a += qAlpha(p) * k;
            }
            // Some weights are negative, so near sharp edges a sum can fall below 0 or rise above
            // 255. It is rounded and held within the range of a channel.
            const QRgb value = qRgba(qBound(0, int(std::lround(r)), 255), qBound(0, int(std::lround(g)), 255),
                                     qBound(0, int(std::lround(b)), 255), qBound(0, int(std::lround(a)), 255));
            if (horizontal)
                out.setPixel(o, l, value);
            else
                out.setPixel(l, o, value);
        }
    }
    return out;
}

} // namespace

QImage SkalujLanczos3(const QImage& source, int scalePercent)
{
    if (source.isNull() || scalePercent == 100)
        return source;
    // Rounded to the nearest pixel but at least 1: a width of 3 at 10 percent gives 0.3, which
    // would otherwise round to an empty picture.
    const int w = qMax(1, int(std::floor(source.width() * scalePercent / 100.0 + 0.5)));
    const int h = qMax(1, int(std::floor(source.height() * scalePercent / 100.0 + 0.5)));
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    // Columns are filtered from the result of the row pass, so each pixel needs two short sums
    // instead of one over a whole square. The first pass keeps the old height, and the second
    // starts from the new width.
    return dmResample(dmResample(argb, w, argb.height(), true), w, h, false);
}

bool ZapiszObrazPNG(const QImage* bitmap, const QString& fileName, int scalePercent, bool silent)
{
    if (!bitmap || bitmap->isNull())
        return false;
    QString target = fileName;
    // Without a name the user is asked for one, except in silent mode, where the call just answers
    // false. A cancelled dialog leaves target empty and gives the same answer.
    if (target.isEmpty()) {
        if (silent)
            return false;
        SaveAsDialog(QStringLiteral("PNG"), WithTrailingBackslash(DesktopFolder()) + QStringLiteral("*.png"),
                     QStringLiteral("Pliki grafiki PNG|*.png"), false, false, target);
        if (target.isEmpty())
            return false;
    }
    const QImage image = scalePercent == 100 ? *bitmap : SkalujLanczos3(*bitmap, scalePercent);
    // A failed write ends in an error message and not in an answer of false, in silent mode too.
    if (!image.save(target, "PNG"))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać pliku:"), target});
    if (!silent) {
        TwoxFileInfo info;
        ReadFileInfo(target, info);
        if (MsgAskJoin({QStringLiteral("Plik został zapisany. Czy chcesz go teraz otworzyć?"), QStringLiteral("\r\n"),
                        info.Description.isEmpty() ? target : info.Description}))
            ShellOpen(target);
    }
    return true;
}
