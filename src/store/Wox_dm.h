#pragma once
// The data module: the one connection to the identity's SQL database (an SQLite file or a
// PostgreSQL server database, woxDostawcaSQL.h), its tables
// "dane" (one row per stored record) and "opcje" (settings rows), the quick query with its
// history, the start that finds, creates, opens or repairs the database (and hands a file it
// cannot repair to woxdbfix), the safety copy at the end and the backup schedule.
//
// Every reader and writer of rows asks SQLGotowy first:
//
//     TqWox_dm* dm = qWox_dm();
//     if (dm && dm->SQLGotowy()) {
//         QSqlQuery& q = dm->SzybkieZapytanie("SELECT \"_numer\" FROM dane WHERE \"_id_listy\"=?", {storeName});
//         while (q.isActive() && q.next()) ...
//     }
//
// Settings rows (for the shell's settings object): CzytajOpcje / ZapiszOpcje by the row's
// key (_xml_path, the option path as Ustawienia keeps it, "@" + installation for a
// per-workstation option); ZapiszOpcje stamps the row with this workstation and the time.
#include "core/woxBaseObject.h"
#include "core/woxNtp.h"
#include "core/woxObject.h"
#include "store/defBaza.h"

#include <QByteArray>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TwoxCustomCommonObject;
class TWoxCommonObject;
class TWoxBaseObject;
class TBazaX1;

// One row of table "opcje". A value column that holds no value is a null QVariant.
struct TWierszOpcji {
    bool Znaleziony = false;
    QString Klucz;           // _xml_path
    QVariant Bool;           // _bool
    QVariant String;         // _string
    QVariant Integer;        // _integer
    QVariant Memo;           // _memo
    QString Stanowisko;      // _stanowisko, set on every write
    TDateTime Stamp = 0;     // _stamp, set on every write
    QVariant Retro;          // _retro
};

// The columns the administration window shows for a settings row.
struct TOpisOpcji {
    QString Ustawienie, Rodzaj, Opcja, Kto;
};

// What the data module needs of the shell and the windows; each is optional.
struct TDmHooks {
    std::function<int()> InterwalKopii;            // backup interval in days
    std::function<QString()> FolderKopii1;         // first backup folder
    std::function<QString()> FolderKopii2;
    std::function<QString()> HasloKopii;           // empty: none
    std::function<int()> OpcjeKopii;               // 1 password, 2 disc, 4 cloud
    std::function<void(const QString& f1, const QString& f2, const QString& password, int options)> OknoKopii;
    std::function<void()> PoPolaczeniu;            // the main window reopens its start tabs
    std::function<void()> PoRozlaczeniu;           // the main window closes its module tabs
    // The repair tool; default: "woxdbfix" in the program folder.
    std::function<QString()> SciezkaWoxdbfix;
    // The small input dialogs of the settings-row editor (the store's windows fill them):
    // caption, label and the value to edit; false for a cancel.
    std::function<bool(const QString& caption, const QString& label, int& value)> PodajLiczbeOpcji;
    std::function<bool(const QString& caption, const QString& label, QString& value)> PodajTekstOpcji;
    std::function<bool(const QString& caption, const QString& label, bool& value)> PodajFlageOpcji;
};
extern TDmHooks DmHooks;

class TqWox_dm;

// WierszeRekordow for a scope.
class TZapisWierszyRekordow {
public:
    explicit TZapisWierszyRekordow(TqWox_dm* dm);
    ~TZapisWierszyRekordow();
    TZapisWierszyRekordow(const TZapisWierszyRekordow&) = delete;
    TZapisWierszyRekordow& operator=(const TZapisWierszyRekordow&) = delete;

private:
    TqWox_dm* dm_;
};

class TqWox_dm : public TwoxSimpleObject {
    WOX_CLASS(TqWox_dm, TwoxSimpleObject)
public:
    TqWox_dm();
    ~TqWox_dm() override;

    static const TTabelaSQL& TabelaDane();
    static const TTabelaSQL& TabelaOpcje();

    // ---- Connection ----
    // Keeps the text (without any password) and writes the identity's "connection-string"
    // file when it differs.
    void UstawConnectionString(const QString& text);
    QString ConnectionString() const { return connectionString_; }
    QString PlikBazy() const;
    // Opens the connection; a file that cannot be opened is repaired or handed to woxdbfix.
    void Polacz();
    void Rozlacz();
    // Reads tables "dane" and "opcje" anew over the open connection (their layout checked, the
    // rows the stores hold and the table lacks written); the windows open on it stay. Without
    // a connection it connects.
    void OdswiezTabele();
    bool Polaczony() const;
    bool SQLGotowy() const;
    QSqlDatabase& Baza() { return db_; }
    void UtworzIndeksy(bool report);
    // The indexes of the module's tables on any open connection; raises on failure.
    static void UtworzIndeksyBazy(QSqlDatabase& db);
    // Makes the module's tables and their indexes in an empty server database (or adds what an
    // older one lacks) over a connection of its own, using cs.Haslo when given; the module's
    // own connection is left alone. Nothing is dropped: the database may already serve another
    // workstation. On failure why holds the Polish reason.
    static bool UtworzBazeNaSerwerze(const TConnectionString& cs, QString& why);

    // ---- A server that stops answering ----
    // After a failed statement: whether the connection still answers. A server database that
    // does not is marked lost, and SQLGotowy is false until Wznow makes it again.
    bool PolaczenieDziala();
    bool PolaczenieUtracone() const { return utracone_; }
    // Makes a lost connection again. When it opens, the rows the loaded stores hold and the
    // table lacks are written (UzupelnijWiersze). An attempt that waited for the connection
    // timeout holds the next ones back for a while, so that saves do not hang one after another.
    bool Wznow();
    // Reports a lost server to the user, once per outage: the change went to the store file and
    // its row follows when the server answers again (or at the next start).
    void ZglosUtrate(const QString& storeName);
    // The server and database (or the file) for messages; never the password.
    QString OpisBazy() const;
    // Writes the rows of the records a loaded store holds that table "dane" lacks or holds in an
    // older version (the store write went through and the row write did not: a lost server, a
    // crash between the two). Runs after every connection and after a store is loaded; answers
    // the rows written.
    int UzupelnijWiersze(TBazaX1& store);
    int UzupelnijWiersze();
    // The rows of store records are an index of the store files: a save makes its record durable
    // in the store's file, and the rows the table lacks are written from the files after every
    // connection and load (UzupelnijWiersze). So their commits need not wait for the disk (on a
    // file database): between WierszeRekordow(true) and WierszeRekordow(false) they do not; the
    // calls nest. Every other write waits as before.
    void WierszeRekordow(bool poczatek);

    // ---- Quick query ----
    // Runs a SELECT with bound values; never raises (an error leaves the query inactive and
    // is kept in the history).
    QSqlQuery& SzybkieZapytanie(const QString& sql, const QVariantList& values = {});
    QStringList OstatnieZapytania;
    // The timed database operations, the oldest first: each one's milliseconds and what it was
    // (a quick query's statement, without its values). The module keeps the last hundred.
    struct TCzasOperacji {
        int Ms = 0;
        QString Opis;
    };
    const QList<TCzasOperacji>& CzasyOperacji() const { return czasyOperacji_; }
    void ZapiszCzasOperacji(int ms, const QString& opis);
    void TrybSzybki(bool begin);
    int LicznikTrybuSzybkiego() const { return trybSzybki_; }
    // Whether table "dane" holds a row with that GUID (the GUID must be a GUID text).
    bool UstawNaGUID(const QString& guid);
    int IleObiektowX1() const;
    // The clock against a time server (the settings window's time check).
    static void SprawdzCzasNTP(bool pokaz, TClockCheck& wynik);

    // ---- Table opcje ----
    bool CzytajOpcje(const QString& klucz, TWierszOpcji& wiersz);
    // Inserts or updates the row of wiersz.Klucz; the row takes this workstation and now.
    bool ZapiszOpcje(TWierszOpcji& wiersz);
    bool UsunOpcje(const QString& klucz);
    // Every row, or only those of known options (the administration window's filter).
    QVector<TWierszOpcji> WierszeOpcji(bool tylkoZnane);
    static TOpisOpcji OpisOpcji(const TWierszOpcji& wiersz);
    // Edits the value of one settings row in an input dialog of its kind and posts it (the
    // administration window's double click). Hidden texts are refused; a cancel writes
    // nothing. True when the row was written.
    bool edytujTeOpcje(const QString& klucz);
    static bool OpcjaZnana(const QString& klucz);
    // A hidden-text option ("/h:"), whose value is never shown; what is shown in its place.
    static bool OpcjaUkryta(const QString& klucz);
    static QString MaskaOpcjiUkrytej() { return QStringLiteral("\"********** \""); }

    // ---- End of the session and the backup schedule ----
    void ZamknijSesje();
    // The safety copy of the database file ("Kopia " + its name) when the last is a day old;
    // of a server database a pg_dump file in the backup folder ("Kopia <database>.pgdump").
    bool KopiaBezpieczenstwa();
    QString PlikKopiiBezpieczenstwa() const;
    // Moves the identity to a server database: the connection is tried first with the given
    // password; only when it opens are the password (sealed) and the connection string kept
    // and the module connected. On failure why holds the Polish reason and nothing changed.
    bool UstawSerwer(const TConnectionString& cs, QString& why);
    TDateTime OstatniaKopiaZapasowa() const;
    void SetOstatniaKopiaZapasowa(TDateTime day);
    TDateTime NastepnaKopiaZapasowa() const;
    void SetNastepnaKopiaZapasowa(TDateTime day);
    bool DzisKopiaZapasowa() const;
    QString NazwaPlikuKopiiZap() const;
    bool KopiaNalezna() const { return kopiaNalezna_; }

private:
    bool otworz(QString& error);
    void poPolaczeniu();
    bool napraw(const QString& error);

    QString connectionString_;
    QString dbName_;
    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> sqlFast_;
    bool aktywne_ = false;
    bool utracone_ = false;       // the server stopped answering; rows wait in the store files
    bool utrataZgloszona_ = false;
    bool uzupelniam_ = false;
    int wierszeRekordow_ = 0;     // the depth of WierszeRekordow
    qint64 wstrzymajDo_ = 0;      // monotonic ms: no new attempt to reconnect before it
    int trybSzybki_ = 0;
    bool kopiaNalezna_ = false;
    QList<TCzasOperacji> czasyOperacji_;
};

struct TSprawdzenie {
    bool Ok = false;
    QString Powod;
};

// The data module: made and checked on the first call; nullptr in a tool program or while
// the program ends. A start that cannot reach a database ends the program with its reason.
TqWox_dm* qWox_dm();
// The module when it exists, without making it.
TqWox_dm* qWox_dmJesliJest();
// Frees the module (the end of the program; tests).
void ZwolnijWox_dm();
// The identity's database file, found once per run.
QString PlikBazySQL();
// The SQL file an identity's tozsamosc.xml names (its element tozsamosc/ADO); empty when it names
// none, or when the document is refused (why then says so).
QString PlikADOTozsamosci(const QByteArray& xml, QString* why = nullptr);
void ZapomnijPlikBazySQL();
void SprawdzBaze(TqWox_dm& dm, TSprawdzenie& result);
void SprawdzZegar();

// ---- Rows of table "dane" ----
struct TStatusADO {
    bool Znaleziony = false;
    qint32 Wersja = 0;
    QString IsoStamp;
    bool NowszyWSQL = false;
    bool DoZapisu = false;
    QString Numer;
    TDateTime Data = 0;
    Currency Kwota;
    QString KlientID;
};

// Brings a record of an X1 store up to the version of its row (a newer row written by
// another workstation replaces the object in its store). Reports only through the result.
void SynchronizujZSQL(TwoxCustomCommonObject* record, TSynchronizujMnie& result);
// The stamp as the rows keep it: the date, and "T" with the time to the second when it has one.
QString IsoStampWiersza(TDateTime stamp);

// ---- Appointment times, mail to a party, contact lines and pictures ----

// The day of d is one of the days off listed in the settings.
bool CzyDzienWolny(TDateTime d);
// The first working day from d on (d's time kept); at most 31 days ahead.
TDateTime NajblizszyDzienRoboczy(TDateTime d);
// d moved to the nearest allowed appointment time: a working day, within working hours, on
// a multiple of the appointment step, never in the past.
TDateTime DopasujTermin(TDateTime d);

struct TKontoMaila {
    QString Nazwa;
    QString Email;
};

// What new mails need of the mail module, which registers them at start.
struct TMailHooks {
    // The account with that address exists and can send.
    std::function<bool(const QString& accountAddress)> KontoKompletne;
    // A new mail of that account (nullptr: none).
    std::function<TWoxBaseObject*(const QString& accountAddress)> UtworzMail;
    std::function<void(TWoxBaseObject& mail, const QString& file)> DodajZalacznik;
    // Into the mail store, with its editor first when asked; false: refused (and freed).
    std::function<bool(TWoxBaseObject* mail, bool editFirst)> DodajDoMaili;
    std::function<bool(TWoxBaseObject& mail)> Wyslij;
    std::function<int()> IleDoWyslania;
};
extern TMailHooks MailHooks;

// A new mail to a party (nullptr: no recipient yet); the mail belongs to the mail store.
TWoxBaseObject* NowyMailDoOdbiorcy(const TWoxBaseObject* party, const QString& subject, const QString& body,
                                   const TKontoMaila* account, const QString& attachment);
TWoxBaseObject* NowyMail(const QString& recipientName, const QString& recipientEmail, const QString& subject,
                         const TKontoMaila* account, const QString& attachment, const QString& body);
// The party's phones and e-mail link as HTML.
QString TelefonyIEmailHtml(const TWoxBaseObject* party, bool iconFirst);
// Saves a picture as PNG, scaled by scalePercent with a Lanczos filter of width 3. Without a
// file name the save dialog asks (a silent call answers false instead).
bool ZapiszObrazPNG(const QImage* bitmap, const QString& fileName, int scalePercent, bool silent);
// The picture resampled to the percentage (halves of a pixel round up).
QImage SkalujLanczos3(const QImage& source, int scalePercent);
