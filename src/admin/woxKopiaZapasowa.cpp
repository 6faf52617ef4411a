/*
 * Backs up an identity as up to three ZIP archives and restores it from them. ListaPlikowKopii
 * gathers the files and WykonajKopieZapasowa packs them. For a restore TOdtwarzanaKopia unpacks
 * the set into a working folder and checks its database; the set then becomes a new identity or
 * replaces the data of an existing one. A replacement can be ordered with ZlecOdtworzenieKopii,
 * held in one order per process and carried out by WykonajZleconeOdtworzenie. TKrokiKopii records
 * file moves and takes them back unless they are confirmed.
 */
#include "admin/woxKopiaZapasowa.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxFolder.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxOdmiana.h"
#include "core/woxReg.h"
#include "core/woxCheckFolder.h"
#include "core/woxStatus.h"
#include "core/woxUtils.h"
#include "core/woxXML.h"
#include "shell/woxRejestr.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDostawcaSQL.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

// When set, it stands in for the rename in kopiaZamien, and a false from it counts as a failed
// replacement, both for a packed archive and for the compacted database.
std::function<bool(const QString& from, const QString& to)> KopiaZapasowaZamienPlik;

namespace {

const QString kopiaKlucz = QStringLiteral("Software\\WOX\\Kopia zapasowa");
const QString kopiaKluczNastepnej = QStringLiteral("Software\\WOX\\Kopia zapasowa\\Następna");
const QString kopiaNl = QStringLiteral("\r\n");

// An empty folder stays empty: a slash added to it would turn a missing folder into the root of
// the file system.
QString kopiaZUkosnikiem(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString kopiaFolderTozsamosci() { return kopiaZUkosnikiem(StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString()); }
QString kopiaTozsamosc() { return StoreServices().NazwaTozsamosci ? StoreServices().NazwaTozsamosci() : QString(); }

// Takes only existing files and takes each path once, so callers can pass candidates without
// checking them first.
void kopiaDodaj(TWoxStrings& list, const QString& path)
{
    if (QFileInfo(path).isFile() && list.IndexOf(path) < 0)
        list.Add(path);
}

qint64 kopiaRozmiar(const TWoxStrings& list)
{
    qint64 sum = 0;
    for (int i = 0; i < list.Count(); ++i)
        sum += QFileInfo(list.Strings(i)).size();
    return sum;
}

QString kopiaPliki(int n)
{
    return PluralText(n, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"), QStringLiteral("żadnych plików"));
}

QString kopiaBledy(int n)
{
    return PluralText(n, QStringLiteral("błąd"), QStringLiteral("błędy"), QStringLiteral("błędów"), QStringLiteral("żadnych błędów"));
}

QString kopiaTeraz() { return DateTimeText(1, Now()); }

bool kopiaZamien(const QString& from, const QString& to)
{
    if (KopiaZapasowaZamienPlik)
        return KopiaZapasowaZamienPlik(from, to);
    // one step: the old file stays whole until the new one takes its name
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The copy written beside the target and renamed over it, so a failure leaves the old one.
bool kopiaKopiujPlik(const QString& from, const QString& to)
{
    const QString temp = to + QStringLiteral(".kopiowany");
    // A leftover of an interrupted copy has to go first, because QFile::copy does not overwrite.
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        return false;
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool kopiaPasuje(const QString& name, const QStringList& patterns)
{
    for (const QString& p : patterns)
        if (QDir::match(p, name))
            return true;
    return false;
}

// False means that there is no readable connection string. Callers then take the database to be a
// file and not one on a server.
bool kopiaCzytajPolaczenie(TConnectionString& cs)
{
    const QString text = CzytajPlikConnectionString(kopiaFolderTozsamosci() + QStringLiteral("connection-string"));
    return !text.isEmpty() && CzytajConnectionString(text, cs);
}

// The name of the dump is built with this when the backup is made and again in kopiaBazaWKopii
// when it is looked up, so changing the rule would hide the dumps in archives already made. "firma
// 1.db" becomes "firma1db", and a name with nothing usable becomes "baza".
QString kopiaBezpiecznaNazwa(const QString& name)
{
    QString out;
    for (QChar c : name)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    return out.isEmpty() ? QStringLiteral("baza") : out;
}

} // namespace

// Dots and underscores stay, blanks and other signs go, and the result is cut to 30 characters:
// "Sp. z o.o." becomes "Sp.zo.o.".
QString NazwaTozsamosciKopii(const QString& Identity)
{
    QString name;
    for (QChar c : Identity)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_'))
            name += c;
    return name.left(30);
}

// For folder "/k", identity "Firma" and 5 March 2024 the SQL archive is
// "/k/woxKopia_Firma_2024-03-05_SQL.zip"; the basic archive has no suffix after the date.
// CzytajNazweKopii and ArchiwaZestawuKopii take names of this form apart, so the three must change
// together. The name holds only the day, so a second backup on that day replaces the first.
QString NazwaArchiwumKopii(const QString& Folder, const QString& Identity, TDateTime Day, TArchiwumKopii Kind)
{
    QString name = kopiaZUkosnikiem(Folder) + QStringLiteral("woxKopia_") + NazwaTozsamosciKopii(Identity) + QLatin1Char('_') +
                   DateTimeToQDateTime(Day).date().toString(QStringLiteral("yyyy-MM-dd"));
    if (Kind == TArchiwumKopii::SQL)
        name += QStringLiteral("_SQL");
    else if (Kind == TArchiwumKopii::Foldery)
        name += QStringLiteral("_foldery");
    return name + QStringLiteral(".zip");
}

// The name is read from its end, since the identity may itself contain underscores.
// "woxKopia_A_B_2024-03-05_SQL.zip" loses its prefix, gives up "SQL" as the kind because it is not
// a date, then the date, and the remaining "A" and "B" are joined to "A_B".
TNazwaKopii CzytajNazweKopii(const QString& FileName)
{
    TNazwaKopii out;
    QString name = QFileInfo(QDir::fromNativeSeparators(FileName)).fileName();
    if (name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        name.chop(4);
    QStringList parts = name.split(QLatin1Char('_'));
    // The prefix is dropped only when at least two parts follow it, so "kopia_2024-03-05.zip"
    // keeps "kopia" as the identity.
    if (parts.size() > 2)
        parts.removeFirst();
    const auto dateOf = [](const QString& s, TDateTime& d) {
        // the names hold yyyy-mm-dd; the reader takes nothing else, and no day before the day
        // count starts (0 stands for a name without a date)
        const QDate q = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (!q.isValid() || q < QDate(1899, 12, 30))
            return false;
        d = QDateTimeToDateTime(q.startOfDay());
        return true;
    };
    TDateTime d = 0;
    if (!parts.isEmpty() && !dateOf(parts.last(), d)) {
        out.Rodzaj = parts.takeLast();
    }
    // The part in the date's place is removed even if it is not a date; Data then keeps its
    // initial value.
    if (!parts.isEmpty()) {
        if (dateOf(parts.last(), d))
            out.Data = std::floor(d);
        parts.removeLast();
    }
    out.Tozsamosc = parts.join(QLatin1Char('_'));
    return out;
}

// The result is 10, 12, 14 to 24, 26 to 37 and 39 to 50, 37 kinds in all. It includes the kinds 31
// to 33, which ListaPlikowKopii then takes or leaves out depending on the password.
QList<quint8> RodzajeFolderowKopii()
{
    QList<quint8> kinds{10};
    for (quint8 k = 12; k <= 37; ++k)
        if (k != 13 && k != 25)
            kinds << k;
    for (quint8 k = 39; k <= 50; ++k)
        kinds << k;
    return kinds;
}

// The KSeF, certificate and token folders hold keys and access tokens: a backup without the
// backup password is a clear archive anyone with the file can read, so it leaves them out and
// the window and the report say which files were left out.
bool RodzajFolderuTajny(quint8 Kind) { return Kind >= 31 && Kind <= 33; }

// Refills Set from scratch for the current identity. WykonajKopieZapasowa packs the lists as they
// stand and does not compare them with its password, so WithPassword has to match the password the
// backup is then made with.
void ListaPlikowKopii(TZestawKopii& Set, bool WithPassword, const std::function<void(const QString&)>& Status)
{
    Set.SQL.Clear();
    Set.Podstawowe.Clear();
    Set.Foldery.Clear();
    Set.Pominiete.clear();
    Set.BledyBaz.clear();
    const QString folder = kopiaFolderTozsamosci();
    for (const QString& f : {QStringLiteral("wox.ini"), QStringLiteral("tożsamość.dat"), QStringLiteral("tozsamosc.xml")})
        kopiaDodaj(Set.Podstawowe, folder + f);
    // The user's own word lists and the trip countries are kept beside the identity's files:
    // without them a company restored from the backup would lose what the user typed into them.
    for (const QString& f : QDir(folder).entryList({QStringLiteral("*.słownik")}, QDir::Files, QDir::Name))
        kopiaDodaj(Set.Podstawowe, folder + f);
    kopiaDodaj(Set.Podstawowe, folder + QStringLiteral("delegacje-kraje.wox"));

    TConnectionString cs;
    // A database on a server has no file to list; its dump is made during the backup itself. The
    // connection string is listed in both cases, because a restore learns from it which kind of
    // database the archive holds.
    Set.Serwer = kopiaCzytajPolaczenie(cs) && cs.NaSerwerze();
    if (!Set.Serwer)
        kopiaDodaj(Set.SQL, PlikBazySQL());
    kopiaDodaj(Set.SQL, folder + QStringLiteral("connection-string"));

    // A store without a display name is left out, and the same rule applies to the additional
    // files below.
    const auto dodajBaze = [&Set](TBazaX1* store) {
        if (store && !store->GetNazwaWyswietlana().isEmpty())
            kopiaDodaj(Set.Podstawowe, store->Plik());
    };
    for (int i = 0; i < BazyX1().Count(); ++i) {
        TBazaX1* store = BazyX1().GetBaza(i);
        // Says in the error line where the loop stood: "2 / -1" points at the store with index 2
        // itself, "2 / 0" at its first additional file.
        int extra = -1;
        try {
            dodajBaze(store);
            for (extra = 0; store && extra < store->PlikiDodatkowe().size(); ++extra)
                dodajBaze(store->PlikiDodatkowe()[extra].Baza);
        } catch (const std::exception& e) {
            Set.BledyBaz << JoinScalarValues({QStringLiteral("Problem z bazą danych."), e.what(), store ? store->GetNazwaWyswietlana() : QString(),
                                              QString::number(i), QStringLiteral("/"), QString::number(extra)});
        }
    }

    for (quint8 kind : RodzajeFolderowKopii()) {
        const QString path = TWoxFolder::PathOf(kind);
        const QString mask = TWoxFolder::FileMask(kind);
        if (Status)
            Status(JoinScalarValues({QStringLiteral("Wyszukuję"), mask, QStringLiteral("w"), path}));
        if (path.isEmpty() || !QFileInfo(path).isDir())
            continue;
        const QStringList patterns = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QDirIterator it(path, QDir::Files | QDir::Hidden,
                        TWoxFolder::HasSubfolders(kind) ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        QStringList found;
        while (it.hasNext()) {
            const QString f = it.next();
            if (kopiaPasuje(it.fileName(), patterns))
                found << f;
        }
        // The directory iterator promises no order; sorting gives the archive and the list of
        // skipped files the same order on each run.
        found.sort();
        // A path met again under another kind is added only once, in either list.
        for (const QString& f : found) {
            if (RodzajFolderuTajny(kind) && !WithPassword) {
                if (!Set.Pominiete.contains(f))
                    Set.Pominiete << f;
                continue;
            }
            kopiaDodaj(Set.Foldery, f);
        }
    }
    // These are sizes before packing. For a server RozmiarSQL covers just the connection string,
    // since the dump does not exist yet.
    Set.RozmiarSQL = kopiaRozmiar(Set.SQL);
    Set.RozmiarPodstawowe = kopiaRozmiar(Set.Podstawowe);
    Set.RozmiarFoldery = kopiaRozmiar(Set.Foldery);
}

bool MiejsceNaKopie(const QString& Folder, const TZestawKopii& Set, qint64* Free)
{
    const qint64 free = DiskFreeSpace(Folder);
    if (Free)
        *Free = free;
    // A negative value is taken as free space that could not be determined and does not stop the
    // backup. Otherwise the unpacked sizes of all three lists have to fit.
    return free < 0 || free >= Set.RozmiarSQL + Set.RozmiarPodstawowe + Set.RozmiarFoldery;
}

// A server database is compacted over its own connection. A database file is compacted into a copy
// beside it, which then takes the file's name, so a failure at any step leaves the old file in
// use.
bool KompaktujBazeSQL(QStringList& Messages)
{
    TConnectionString cs;
    if (kopiaCzytajPolaczenie(cs) && cs.NaSerwerze()) {
        TPolaczenieSQL c(cs);
        if (!c.Otwarte()) {
            Messages << c.Blad();
            return false;
        }
        return TDostawcaSQL::PostgreSQL().Kompaktuj(c.Baza(), Messages);
    }
    const QString db = PlikBazySQL();
    if (!QFileInfo::exists(db)) {
        Messages << JoinScalarValues({QStringLiteral("Plik bazy danych nie istnieje:"), db});
        return false;
    }
    // Only the digits are kept: "05-03-2024 14:07" becomes "050320241407". Two runs in the same
    // minute get the same name, which is why the copy is removed before it is written.
    QString stamp = FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), Now());
    stamp.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const QString copy = db + QLatin1Char('.') + stamp + QStringLiteral(".skompaktowana");
    bool ok = false;
    try {
        QFile::remove(copy);
        ok = KompaktujBazeJet(db, copy, &Messages);
    } catch (const std::exception& e) {
        Messages << QString::fromUtf8(e.what());
        ok = false;
    }
    if (!ok) {
        QFile::remove(copy);
        return false;
    }
    // the compacted copy takes the database's name in one step; the old file stays until then
    if (!kopiaZamien(copy, db)) {
        // The finished copy is left on the disk here, and the message tells the user where it is.
        Messages << JoinScalarValues({QStringLiteral("Nie udało się zastąpić bazy danych skompaktowaną kopią:"), copy});
        return false;
    }
    return true;
}

void OdlozKopieZapasowa()
{
    // Stores tomorrow as a whole day number under the identity's name: at 45000.6 it writes 45001.
    // A successful backup sets the value back to 0.
    TwoxReg(kopiaKluczNastepnej).SetInteger(kopiaTozsamosc(), qint32(std::floor(Now())) + 1);
    LogMsg(QStringLiteral("Odłożono kopię zapasową o 1 dzień."));
}

// Expects a Set filled by ListaPlikowKopii. Each of the three archives is tried even when an
// earlier one failed, and the failures are collected in Result.Bledy; only a run in which none
// failed and at least one archive was written counts as made. The report is built along the way
// and ends up in Result.Raport.
void WykonajKopieZapasowa(const TOpcjeKopii& Options, TZestawKopii& Set, TWynikKopii& Result, const TPostepKopii& Progress)
{
    Result = TWynikKopii();
    const TDateTime start = Now();
    const auto status = [&](const QString& t) {
        if (Progress.Status)
            Progress.Status(t);
    };
    const auto log = [&](const QString& t) {
        LogMsg(t);
        if (Progress.Log)
            Progress.Log(t);
    };
    const QString folder = kopiaZUkosnikiem(Options.Folder);
    const QString folder2 = kopiaZUkosnikiem(Options.Folder2);
    QString report = JoinValues(QStringLiteral(" · "), {kopiaTeraz(), QStringLiteral("Kopia zapasowa")});
    AddLine(report, JoinValues(QString(), {QStringLiteral("Lokalizacja: "), folder, QStringLiteral(" · "), QStringLiteral("wolne "),
                                           SizeText(0, QChar(), DiskFreeSpace(folder))}));
    if (!folder2.isEmpty())
        AddLine(report, JoinValues(QString(), {QStringLiteral("- druga lokalizacja: "), folder2, QStringLiteral(" · "), QStringLiteral("wolne "),
                                               SizeText(0, QChar(), DiskFreeSpace(folder2))}));
    log(report);

    if (Options.Kompaktuj) {
        status(QStringLiteral("Kompaktuję bazę SQL, czekaj."));
        QStringList messages;
        // A failed compaction is noted and the run goes on, since the database can be backed up as
        // it is.
        if (!KompaktujBazeSQL(messages)) {
            Result.BladKompaktowania = JoinScalarValues({QStringLiteral("Nie udało się skompaktować bazy danych."), PlikBazySQL(), messages.join(QLatin1Char(' '))});
            log(Result.BladKompaktowania);
        }
    }

    // A server's SQL archive holds its dump, made now into a folder of this run.
    std::unique_ptr<QTemporaryDir> dumpFolder;
    QString dumpError;
    // A copy of the list, so that the dump of this run does not get into the caller's Set, where
    // its path would outlive the temporary folder.
    TWoxStrings sql;
    for (int i = 0; i < Set.SQL.Count(); ++i)
        sql.Add(Set.SQL.Strings(i));
    if (Set.Serwer) {
        TConnectionString cs;
        kopiaCzytajPolaczenie(cs);
        // The folder and the dump in it disappear with this pointer, so it is declared outside the
        // block and lives until the archives are packed.
        dumpFolder = std::make_unique<QTemporaryDir>();
        const QString dump = dumpFolder->path() + QLatin1Char('/') + kopiaBezpiecznaNazwa(cs.Baza) + QStringLiteral(".pgdump");
        status(QStringLiteral("Wykonuję kopię bazy SQL z serwera, czekaj."));
        if (!dumpFolder->isValid() || !TDostawcaSQL::PostgreSQL().Kopia(cs, dump, dumpError)) {
            // The text is also the sign of failure tested in the loop below. An empty one would
            // let the SQL archive be packed without its dump and count as good.
            if (dumpError.isEmpty())
                dumpError = QStringLiteral("Nie można utworzyć folderu tymczasowego.");
        } else {
            sql.Insert(0, dump);
        }
    }

    struct Archiwum {
        TArchiwumKopii kind;
        const TWoxStrings* files;
        QString what;
    };
    // One day for all three names: a run that passes midnight still gives a set with one date, and
    // ArchiwaZestawuKopii finds the parts of a set by that common name.
    const TDateTime today = std::floor(Now());
    const QString identity = kopiaTozsamosc();
    const Archiwum archives[] = {{TArchiwumKopii::SQL, &sql, QStringLiteral("Wykonuję kopię bazy SQL")},
                                 {TArchiwumKopii::Podstawowe, &Set.Podstawowe, QStringLiteral("Wykonuję kopię danych podstawowych")},
                                 {TArchiwumKopii::Foldery, &Set.Foldery, QStringLiteral("Wykonuję kopię danych z folderów")}};
    QString names[3];
    qint64 sizes[3] = {0, 0, 0};
    int failed = 0;
    for (int a = 0; a < 3; ++a) {
        const Archiwum& ar = archives[a];
        const QString path = NazwaArchiwumKopii(folder, identity, today, ar.kind);
        names[a] = path;
        log(ar.what);
        // No SQL archive is written without the dump, and the failure keeps the whole run from
        // counting as a backup.
        if (ar.kind == TArchiwumKopii::SQL && !dumpError.isEmpty()) {
            ++failed;
            Result.Bledy << JoinScalarValues({QStringLiteral("Nie udało się wykonać kopii bazy SQL:"), dumpError});
            log(Result.Bledy.last());
            continue;
        }
        // Nothing to pack is not a failure: the archive is logged with no files and gets into
        // neither Archiwa nor the failure count.
        if (ar.files->Count() == 0) {
            log(JoinScalarValues({path, QStringLiteral("·"), kopiaPliki(0)}));
            continue;
        }
        status(QStringLiteral("Pakuję ") + QFileInfo(path).fileName());
        // Packed under a temporary name in the same folder, so an archive made earlier that day
        // stays whole until the new one is complete and takes its name.
        const QString temp = path + QStringLiteral(".tworzona");
        QFile::remove(temp);
        TChilkatZipResult r;
        TWoxChilkat::SpakujZIP(*ar.files, temp, r, {}, Progress.PlikSpakowany, Progress.Procent, Options.Haslo,
                               ar.kind == TArchiwumKopii::Foldery ? kopiaFolderTozsamosci() : QString());
        bool ok = r.Ok;
        if (ok && !kopiaZamien(temp, path)) {
            ok = false;
            r.Komunikaty += JoinScalarValues({QStringLiteral("Nie można zapisać pliku"), path});
            ++r.Bledow;
        }
        if (!ok)
            QFile::remove(temp);
        const qint64 size = ok ? QFileInfo(path).size() : 0;
        log(JoinScalarValues({path, SizeText(0, QChar(), size), QStringLiteral("·"), kopiaPliki(r.Ile), QStringLiteral("·"), kopiaBledy(r.Bledow),
                              r.Komunikaty}));
        if (ok) {
            sizes[a] = size;
            Result.Rozmiar += size;
            Result.Archiwa << path;
        } else {
            ++failed;
            Result.Bledy << JoinScalarValues({QStringLiteral("Nie udało się zapisać pliku"), path, r.Komunikaty});
        }
    }
    // an archive that failed is never counted as a backup made; a failed compaction left the
    // database as it was, so the archives written after it are a whole backup
    Result.Wykonana = failed == 0 && !Result.Archiwa.isEmpty();
    status(QString());

    if (Result.Wykonana) {
        TwoxReg(kopiaKlucz).SetInteger(identity, qint32(today));
        // the next due date follows from today and the frequency again
        TwoxReg(kopiaKluczNastepnej).SetInteger(identity, 0);
        AddLine(report, JoinValues(QString(), {QStringLiteral("Kopia zapasowa została wykonana pomyślnie w folderze "), folder, QStringLiteral(".")}));
        const QString labels[3] = {QStringLiteral("- kopia bazy SQL: "), QStringLiteral("- kopia baz danych: "), QStringLiteral("- kopia podfolderów: ")};
        // names holds a path for an archive without files too, so the report lists only those that
        // were really written.
        for (int a = 0; a < 3; ++a)
            if (Result.Archiwa.contains(names[a]))
                AddLine(report, JoinValues(QString(), {labels[a], QFileInfo(names[a]).fileName(), QStringLiteral(" · "), SizeText(0, QChar(), sizes[a])}));
        // The second location is filled only from a complete backup. A copy that fails there adds
        // a line to the report and leaves Wykonana as it is.
        if (!folder2.isEmpty()) {
            if (QFileInfo(folder2).isDir()) {
                for (int i = 0; i < Result.Archiwa.size(); ++i) {
                    const QString src = Result.Archiwa[i];
                    const QString dst = folder2 + QFileInfo(src).fileName();
                    if (StatusHooks.PokazPostep)
                        StatusHooks.PokazPostep(i + 1, Result.Archiwa.size(), QStringLiteral("Kopiuję ") + QFileInfo(src).fileName());
                    if (kopiaKopiujPlik(src, dst))
                        ++Result.Skopiowanych;
                    else
                        AddLine(report, JoinValues(QString(), {QStringLiteral("** Nie udało się skopiować "), src, QStringLiteral(" · "), dst}));
                }
                if (StatusHooks.UkryjPostep)
                    StatusHooks.UkryjPostep();
            } else {
                AddLine(report, JoinScalarValues({QStringLiteral("** Folder dla drugiej kopii nie istnieje."), folder2}));
            }
            if (Result.Skopiowanych > 0)
                AddLine(report, QStringLiteral("Skopiowałem plików: ") + QString::number(Result.Skopiowanych));
        }
        AddLine(report, QStringLiteral("Pamiętaj, by zabezpieczyć kopie zapasowe na trwałym nośniku."));
    } else {
        AddLine(report, QStringLiteral("Nie udało się wykonać kopii zapasowej!"));
    }
    if (!Result.BladKompaktowania.isEmpty())
        AddLine(report, QStringLiteral("** ") + Result.BladKompaktowania);
    for (const QString& b : Result.Bledy)
        AddLine(report, QStringLiteral("** ") + b);
    if (!Set.Pominiete.isEmpty()) {
        AddLine(report, JoinScalarValues({QStringLiteral("** Kopia bez hasła: pominąłem pliki KSEF, certyfikatów i tokenów"),
                                          QString(QStringLiteral("(") + QString::number(Set.Pominiete.size()) + QStringLiteral(").")),
                                          QStringLiteral("Ustaw hasło kopii zapasowych, aby je zabezpieczyć.")}));
        for (const QString& f : Set.Pominiete)
            AddLine(report, QStringLiteral("- ") + f);
    }
    AddLine(report, QString());
    AddLine(report, JoinScalarValues({kopiaTeraz(), QStringLiteral("Zakończono.")}));
    AddLine(report, QStringLiteral("Łączna objętość kopii: ") + SizeText(0, QChar(), Result.Rozmiar));
    AddLine(report, QStringLiteral("Czas trwania: ") + DurationText(0, Now() - start));
    Result.Raport = report;
    log(report);
}

// Packs the stores that hold data and whose files are dated within the last 365 days, together
// with two identity files. Unlike the full backup it takes no database, no folders and no word
// lists.
void PackIdentityData(const QString& ZipFile, const QString& Password, TChilkatZipResult& Result)
{
    Result = TChilkatZipResult();
    // Both hooks are undone in the destructor, so the busy cursor and the progress display also go
    // away when packing throws.
    struct Cursor {
        Cursor()
        {
            if (ChilkatHooks.BusyCursor)
                ChilkatHooks.BusyCursor(true);
        }
        ~Cursor()
        {
            if (StatusHooks.UkryjPostep)
                StatusHooks.UkryjPostep();
            if (ChilkatHooks.BusyCursor)
                ChilkatHooks.BusyCursor(false);
        }
    } cursor;
    QList<TBazaX1*> stores;
    for (int i = 0; i < BazyX1().Count(); ++i) {
        TBazaX1* store = BazyX1().GetBaza(i);
        // A store can be reached directly and as an additional file of another one; it is taken
        // once.
        if (!store || stores.contains(store))
            continue;
        stores << store;
        for (const TBazaX1::TPlikDodatkowy& e : store->PlikiDodatkowe())
            if (e.Baza && !stores.contains(e.Baza))
                stores << e.Baza;
    }
    // With today at 45400 the limit is 45035, and a file of that very day is still included.
    const TDateTime limit = std::floor(Now()) - 365;
    TWoxStrings files;
    for (TBazaX1* store : stores)
        if (!store->JestPusta() && std::floor(store->DataPliku()) >= limit)
            kopiaDodaj(files, store->Plik());
    const QString folder = kopiaFolderTozsamosci();
    kopiaDodaj(files, folder + QStringLiteral("tożsamość.dat"));
    kopiaDodaj(files, folder + QStringLiteral("tozsamosc.xml"));
    TWoxChilkat::SpakujZIP(files, ZipFile, Result, {}, {}, {}, Password);
}

namespace {

// Works like kopiaZamien but does not go through the KopiaZapasowaZamienPlik hook; the steps of a
// restore use this one.
bool kopiaRename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Every file under a folder (at any depth, hidden ones too), relative paths, sorted.
QStringList kopiaPlikiPod(const QString& folder)
{
    QStringList out;
    // A missing folder gives an empty list. Restoring a set without the folders archive relies on
    // this: there is nothing to insert and no error.
    if (!QFileInfo(folder).isDir())
        return out;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << root.relativeFilePath(it.next());
    out.sort();
    return out;
}

qint64 kopiaRozmiarPlikow(const QString& folder, const QStringList& files)
{
    qint64 sum = 0;
    for (const QString& f : files)
        sum += QFileInfo(folder + QLatin1Char('/') + f).size();
    return sum;
}

// A link on the way below root to the file would carry a move out of the folder.
bool kopiaLaczeNaDrodze(const QString& root, const QString& rel)
{
    // For "a/b/c.txt" it looks at a, a/b and a/b/c.txt below root, in this order. The link test
    // comes before exists(), because a link that leads nowhere reports that it does not exist. The
    // walk ends at the first missing part, since nothing can lie below it; root itself is not
    // tested.
    QString path = root;
    for (const QString& part : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QFileInfo fi(path);
        if (fi.isSymLink())
            return true;
        if (!fi.exists())
            return false;
    }
    return false;
}

// The steps that put files in place, each taken back in reverse order unless the whole is kept.
class TKrokiKopii {
public:
    // An early return or an exception takes back what was done so far, and the restore functions
    // rely on this in their error branches. The owner has to call Zatwierdz to keep the result.
    ~TKrokiKopii()
    {
        if (!zatwierdzone_)
            Cofnij();
    }
    // Creates the missing folders one by one so that each becomes a step of its own. With only /a
    // present, /a/b/c gives the list /a/b, /a/b/c: found from the bottom up, created from the top
    // down. A folder that already exists is no step and is not removed on the way back.
    bool Folder(const QString& dir)
    {
        QStringList missing;
        QString d = QDir::cleanPath(dir);
        while (!d.isEmpty() && !QFileInfo::exists(d) && !QFileInfo(d).isSymLink()) {
            missing.prepend(d);
            const QString up = QFileInfo(d).path();
            if (up == d)
                break;
            d = up;
        }
        for (const QString& m : missing) {
            if (!QDir().mkdir(m))
                return false;
            kroki_.append({Rodzaj::Folder, QString(), m});
        }
        // A link or a file in the folder's place is refused, even if the link leads to a folder.
        const QFileInfo fi(dir);
        return fi.isDir() && !fi.isSymLink();
    }
    // Moves by rename, so both paths have to lie on one file system, and on POSIX systems a file
    // already at the target is replaced; callers therefore free the place first. The step is
    // recorded only after the rename worked, so nothing is moved back that had not been moved.
    bool Przenies(const QString& from, const QString& to)
    {
        if (!Folder(QFileInfo(to).path()) || !kopiaRename(from, to))
            return false;
        kroki_.append({Rodzaj::Przeniesiony, from, to});
        return true;
    }
    // A copy written beside its place and renamed into it; the place must be free.
    bool Kopiuj(const QString& from, const QString& to)
    {
        // Taking a copy back simply deletes it, so a file that had been overwritten here could not
        // be returned.
        if (QFileInfo::exists(to) || !Folder(QFileInfo(to).path()))
            return false;
        const QString temp = to + QStringLiteral(".odtwarzany");
        QFile::remove(temp);
        if (!QFile::copy(from, temp))
            return false;
        if (!kopiaRename(temp, to)) {
            QFile::remove(temp);
            return false;
        }
        kroki_.append({Rodzaj::Skopiowany, from, to});
        return true;
    }
    void Zatwierdz() { zatwierdzone_ = true; }
    // Reverse order is required. After the steps "make X", "move A into X" and "copy a new A", it
    // deletes the new A, moves the old one back out of X and only then removes X, because rmdir
    // takes only empty folders. A step that cannot be undone does not stop the others, and the
    // cleared list makes a second call do nothing.
    void Cofnij()
    {
        for (auto it = kroki_.crbegin(); it != kroki_.crend(); ++it) {
            switch (it->rodzaj) {
            case Rodzaj::Przeniesiony: kopiaRename(it->na, it->z); break;
            case Rodzaj::Skopiowany: QFile::remove(it->na); break;
            case Rodzaj::Folder: QDir().rmdir(it->na); break;
            }
        }
        kroki_.clear();
    }

private:
    enum class Rodzaj { Folder, Przeniesiony, Skopiowany };
    struct Krok {
        Rodzaj rodzaj;
        QString z, na;
    };
    QList<Krok> kroki_;
    bool zatwierdzone_ = false;
};

QString kopiaNieUdaloSie(const QString& path) { return JoinScalarValues({QStringLiteral("Nie udało się zapisać pliku"), path}); }

// The files of Staged put at the same places under Target (made when missing): a file already
// there is moved into Aside first. Copy: the staged files stay. The steps join Kroki, whose
// owner keeps them or takes them back.
bool kopiaWstawPliki(const QString& staged, const QString& target, const QString& aside, bool copy, TKrokiKopii& kroki,
                     QString& error)
{
    const QStringList files = kopiaPlikiPod(staged);
    // The paths of all the files are checked before the first change, so a link found at the last
    // file has moved nothing yet.
    for (const QString& rel : files)
        if (kopiaLaczeNaDrodze(target, rel)) {
            error = JoinScalarValues({QStringLiteral("Na drodze do pliku jest łącze do innego miejsca:"), QString(target + QLatin1Char('/') + rel)});
            return false;
        }
    if (!kroki.Folder(target)) {
        error = JoinScalarValues({QStringLiteral("Nie można utworzyć folderu."), target});
        return false;
    }
    for (const QString& rel : files) {
        const QString dst = target + QLatin1Char('/') + rel;
        const QFileInfo fi(dst);
        if (fi.isDir()) {
            error = JoinScalarValues({QStringLiteral("W miejscu pliku jest folder:"), dst});
            return false;
        }
        // The old file keeps its relative path under aside, so files of the same name from
        // different subfolders do not collide there.
        if (fi.exists() && !kroki.Przenies(dst, aside + QLatin1Char('/') + rel)) {
            error = JoinScalarValues({QStringLiteral("Nie udało się odłożyć pliku"), dst});
            return false;
        }
        const QString src = staged + QLatin1Char('/') + rel;
        // Without copy the staged files are renamed into place, so the staging folder has to be on
        // the target's file system.
        if (!(copy ? kroki.Kopiuj(src, dst) : kroki.Przenies(src, dst))) {
            error = kopiaNieUdaloSie(dst);
            return false;
        }
    }
    return true;
}

// The database of an unpacked SQL archive, taken by its name: the dump the archived connection
// string's server database gives, else the file it names, else "woxvelto.db"; checked by its
// provider before anything is restored from it.
bool kopiaBazaWKopii(const QString& sqlFolder, QString& baza, bool& serwer, QString& error)
{
    const QString folder = kopiaZUkosnikiem(sqlFolder);
    TConnectionString cs;
    const QString text = CzytajPlikConnectionString(folder + QStringLiteral("connection-string"));
    const bool znany = !text.isEmpty() && CzytajConnectionString(text, cs);
    serwer = znany && cs.NaSerwerze();
    if (serwer) {
        baza = folder + kopiaBezpiecznaNazwa(cs.Baza) + QStringLiteral(".pgdump");
        if (!QFileInfo(baza).isFile()) {
            error = JoinScalarValues({QStringLiteral("W kopii nie ma zrzutu bazy danych z serwera:"), QFileInfo(baza).fileName()});
            return false;
        }
        return TDostawcaSQL::PostgreSQL().SprawdzKopie(baza, error);
    }
    QStringList nazwy;
    // a connection string written on Windows names its file with backslashes
    if (znany && !cs.Plik.isEmpty())
        nazwy << QFileInfo(QString(cs.Plik).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    nazwy << QStringLiteral("woxvelto.db");
    baza.clear();
    for (const QString& n : nazwy)
        if (!n.isEmpty() && QFileInfo(folder + n).isFile()) {
            baza = folder + n;
            break;
        }
    if (baza.isEmpty()) {
        error = JoinScalarValues({QStringLiteral("W kopii nie ma pliku bazy danych:"), nazwy.first()});
        return false;
    }
    return TDostawcaSQL::SQLite().SprawdzKopie(baza, error);
}

const QString kopiaNiezgodnaSerwer = QStringLiteral("Kopia zawiera bazę danych z serwera PostgreSQL: odtworzę ją tylko w bazie danych na serwerze.");
const QString kopiaNiezgodnyPlik = QStringLiteral("Kopia zawiera plik bazy danych: odtworzę ją tylko w tożsamości z plikiem bazy danych.");

// The identity's database file as the data module opens it: the one its connection string
// names, else "woxvelto.db" of the folder.
QString kopiaPlikBazyTozsamosci(const QString& folder, const TConnectionString& cs)
{
    return cs.Plik.isEmpty() ? folder + QStringLiteral("woxvelto.db") : cs.Plik;
}

// The restored identity file names its new place: name, folder and database.
void kopiaOpiszTozsamosc(const QString& plik, const QString& nazwa, const QString& folder, const QString& ado)
{
    // Name, folder and database are given as they will be in use, which may differ from the place
    // where the file is being written: a new identity is described while it is still in its
    // working folder.
    TwoxXML xml(plik);
    xml.WriteValue(QStringLiteral("/tozsamosc/Nazwa"), nazwa);
    xml.WriteValue(QStringLiteral("/tozsamosc/Folder"), folder);
    xml.WriteValue(QStringLiteral("/tozsamosc/ADO"), ado);
    xml.Save();
}

bool kopiaRozpakuj(const QString& zip, const QString& folder, const QString& password, QString& error)
{
    TChilkatZipResult r;
    TWoxChilkat::RozpakujZIP(zip, folder, r, {}, {}, false, password);
    if (r.Ok)
        return true;
    QString why = r.Komunikaty.trimmed();
    // The unpacker may fail without a text; whether the archive is encrypted then decides if a
    // wrong password is named as a possible cause.
    if (why.isEmpty())
        why = KopiaZaszyfrowana(zip) ? QStringLiteral("Nieprawidłowe hasło albo uszkodzony plik.")
                                     : QStringLiteral("Plik ZIP jest uszkodzony, pusty albo w nieznanym formacie.");
    error = JoinValues(kopiaNl, {QStringLiteral("Podczas wypakowywania pliku ZIP wystąpiły błędy."), why, zip});
    return false;
}

TOdtworzenieZlecone& kopiaZlecenie()
{
    // One order for the whole process, held in memory only, so it does not survive the program's
    // end.
    static TOdtworzenieZlecone zlecenie;
    return zlecenie;
}

} // namespace

QString FolderWypakowaniaKopii(const QString& Chosen, const QString& ZipFile)
{
    // the whole name without ".zip": identities named "… Sp. z o.o." keep the three archives of
    // one set apart
    QString name = QFileInfo(QDir::fromNativeSeparators(ZipFile)).fileName();
    if (name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        name.chop(4);
    return kopiaZUkosnikiem(Chosen) + name;
}

bool KopiaZaszyfrowana(const QString& ZipFile)
{
    TWoxStrings names;
    TChilkatZipResult r;
    TWoxChilkat::ListaPlikowZIP(names, ZipFile, r);
    return r.Zaszyfrowany;
}

// On false either Result.Blad tells why, or Anulowano says that the question about the existing
// files was answered with no. Without a Zastap function a folder that already holds files is an
// error.
bool WypakujKopie(const QString& ZipFile, const QString& Chosen, const QString& Password, TWynikWypakowania& Result,
                  const std::function<bool(const TFolderZajety&)>& Zastap)
{
    Result = TWynikWypakowania();
    if (!QFileInfo(ZipFile).isFile()) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Wybierz istniejący plik ZIP."), ZipFile});
        return false;
    }
    Result.Folder = FolderWypakowaniaKopii(Chosen, ZipFile);
    const QString chosen = QDir::cleanPath(QDir::fromNativeSeparators(Chosen));
    if (!QDir().mkpath(chosen) || !QFileInfo(chosen).isDir()) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Nie można utworzyć folderu."), chosen});
        return false;
    }
    const QFileInfo cel(Result.Folder);
    // The link test stands apart because exists() follows a link and would miss one that leads
    // nowhere.
    if (cel.isSymLink() || (cel.exists() && !cel.isDir())) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("W miejscu folderu docelowego jest plik albo łącze."), Result.Folder});
        return false;
    }
    Result.Zaszyfrowany = KopiaZaszyfrowana(ZipFile);
    if (Result.Zaszyfrowany && Password.isEmpty()) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Plik jest zabezpieczony hasłem!"), QStringLiteral("Trzeba podać hasło, aby wypakować zawartość.")});
        return false;
    }
    // files already there, at any depth: never replaced without a yes
    const QStringList present = kopiaPlikiPod(Result.Folder);
    if (!present.isEmpty()) {
        TFolderZajety zajety;
        zajety.Folder = Result.Folder;
        zajety.Plikow = int(present.size());
        zajety.Rozmiar = kopiaRozmiarPlikow(Result.Folder, present);
        TWoxStrings names;
        TChilkatZipResult lista;
        TWoxChilkat::ListaPlikowZIP(names, ZipFile, lista);
        for (int i = 0; i < names.Count(); ++i) {
            // Archive names are brought to the form kopiaPlikiPod returns, relative and with
            // forward slashes: "a\b.txt" becomes "a/b.txt". Otherwise files about to be replaced
            // would be missing from the count shown to the user.
            const QString n = QDir::cleanPath(QString(names.Strings(i)).replace(QLatin1Char('\\'), QLatin1Char('/')));
            if (present.contains(n))
                ++zajety.Zastapionych;
        }
        if (!Zastap) {
            Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Folder docelowy musi być pusty!"), Result.Folder,
                                               QString(QStringLiteral("Ilość plików w tym folderze: ") + QString::number(zajety.Plikow) +
                                                       QStringLiteral(" · ") + SizeText(0, QChar(), zajety.Rozmiar))});
            return false;
        }
        if (!Zastap(zajety)) {
            Result.Anulowano = true;
            return false;
        }
    }
    // Unpacked beside the target first: a damaged entry leaves the target as it was.
    QTemporaryDir roboczy(chosen + QStringLiteral("/.woxKopia-wypakowywanie-XXXXXX"));
    if (!roboczy.isValid()) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Nie można utworzyć folderu tymczasowego."), chosen});
        return false;
    }
    const QString pliki = roboczy.path() + QStringLiteral("/pliki");
    QString blad;
    if (!kopiaRozpakuj(ZipFile, pliki, Password, blad)) {
        Result.Blad = blad;
        return false;
    }
    {
        // The steps end before the working folder does, so after a failure the files set aside in
        // it are still there to be moved back. After Zatwierdz the replaced files are deleted
        // together with that folder.
        TKrokiKopii kroki;
        if (!kopiaWstawPliki(pliki, QDir::cleanPath(Result.Folder), roboczy.path() + QStringLiteral("/zastapione"), false, kroki, blad)) {
            Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Nie udało się wypakować kopii: folder docelowy pozostał bez zmian."), blad});
            return false;
        }
        kroki.Zatwierdz();
    }
    // Counts what the folder holds now, including files that were there before and that the
    // archive did not replace.
    const QStringList teraz = kopiaPlikiPod(Result.Folder);
    Result.Plikow = int(teraz.size());
    Result.Rozmiar = kopiaRozmiarPlikow(Result.Folder, teraz);
    Result.Ok = true;
    return true;
}

bool OdtworzBazeZKopii(const QString& UnpackedFolder, const TConnectionString& Target, QString& Error)
{
    QString baza;
    bool serwer = false;
    if (!kopiaBazaWKopii(UnpackedFolder, baza, serwer, Error))
        return false;
    // A server dump cannot go into a database file nor the other way round, so the kinds are
    // compared before the provider touches the target.
    if (serwer != Target.NaSerwerze()) {
        Error = serwer ? kopiaNiezgodnaSerwer : kopiaNiezgodnyPlik;
        return false;
    }
    return (serwer ? TDostawcaSQL::PostgreSQL() : TDostawcaSQL::SQLite()).Odtworz(Target, baza, Error);
}

// ---- Restoring ----

bool TArchiwaKopii::Zaszyfrowane() const
{
    for (const QString& zip : {SQL, Podstawowe, Foldery})
        if (!zip.isEmpty() && KopiaZaszyfrowana(zip))
            return true;
    return false;
}

// Any archive of the set leads to the same result: the ending "_SQL" or "_foldery" is cut off and
// all three names are built again from the rest. An archive that is not on the disk gives an empty
// path, and Przygotuj then decides whether the set is enough.
TArchiwaKopii ArchiwaZestawuKopii(const QString& ZipFile)
{
    TArchiwaKopii out;
    const QFileInfo fi(QDir::fromNativeSeparators(ZipFile));
    QString name = fi.fileName();
    if (name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        name.chop(4);
    for (const QString& rodzaj : {QStringLiteral("_SQL"), QStringLiteral("_foldery")})
        if (name.endsWith(rodzaj)) {
            name.chop(rodzaj.size());
            break;
        }
    const QString base = kopiaZUkosnikiem(fi.path()) + name;
    const auto jesli = [](const QString& path) { return QFileInfo(path).isFile() ? path : QString(); };
    out.SQL = jesli(base + QStringLiteral("_SQL.zip"));
    out.Podstawowe = jesli(base + QStringLiteral(".zip"));
    out.Foldery = jesli(base + QStringLiteral("_foldery.zip"));
    return out;
}

// The object owns its working folder and deletes it, unless zatrzymaj_ is set, as it must be when
// the folder has to outlive the object.
TOdtwarzanaKopia::~TOdtwarzanaKopia()
{
    if (!zatrzymaj_ && !folder_.isEmpty())
        QDir(folder_).removeRecursively();
}

QString TOdtwarzanaKopia::FolderPodstawowych() const { return folder_ + QStringLiteral("/podstawowe"); }
QString TOdtwarzanaKopia::FolderDokumentow() const { return folder_ + QStringLiteral("/foldery"); }

// Unpacks the set into a new working folder under Parent and checks the database in it. The SQL
// and the basic archive are required, the folders archive is optional. A failure after the folder
// was made leaves it in folder_, so the destructor clears away a partly unpacked set.
bool TOdtwarzanaKopia::Przygotuj(const TArchiwaKopii& Set, const QString& Password, const QString& Parent, QString& Error)
{
    if (Set.SQL.isEmpty() || Set.Podstawowe.isEmpty()) {
        Error = JoinValues(kopiaNl, {QStringLiteral("Ta kopia nie jest kompletna: do odtworzenia potrzebne są archiwum bazy SQL "
                                                    "i archiwum danych podstawowych z tego samego dnia."),
                                     Set.SQL.isEmpty() ? QStringLiteral("Brak archiwum bazy SQL (…_SQL.zip).") : QString(),
                                     Set.Podstawowe.isEmpty() ? QStringLiteral("Brak archiwum danych podstawowych.") : QString()});
        return false;
    }
    if (!QDir().mkpath(Parent)) {
        Error = JoinScalarValues({QStringLiteral("Nie można utworzyć folderu."), Parent});
        return false;
    }
    // a working folder that a run left behind (it ended before its ordered restore, or was cut
    // short) is of no use any more; the one of the restore ordered in this run stays
    const QString zlecony = QDir::cleanPath(kopiaZlecenie().Kopia);
    for (const QFileInfo& fi : QDir(Parent).entryInfoList({QStringLiteral(".woxKopia-odtwarzanie-*")},
                                                          QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!fi.isSymLink() && QDir::cleanPath(fi.absoluteFilePath()) != zlecony)
            QDir(fi.absoluteFilePath()).removeRecursively();
    QTemporaryDir t(kopiaZUkosnikiem(Parent) + QStringLiteral(".woxKopia-odtwarzanie-XXXXXX"));
    if (!t.isValid()) {
        Error = JoinScalarValues({QStringLiteral("Nie można utworzyć folderu tymczasowego."), Parent});
        return false;
    }
    // From here on the folder belongs to this object and not to the QTemporaryDir, which would
    // delete it at the end of this function.
    t.setAutoRemove(false);
    folder_ = t.path();
    // The subfolders sql, podstawowe and foldery are the layout that Wczytaj, Polaczenie and the
    // restore functions count on.
    if (!kopiaRozpakuj(Set.SQL, folder_ + QStringLiteral("/sql"), Password, Error)
        || !kopiaRozpakuj(Set.Podstawowe, FolderPodstawowych(), Password, Error)
        || (!Set.Foldery.isEmpty() && !kopiaRozpakuj(Set.Foldery, FolderDokumentow(), Password, Error)))
        return false;
    return sprawdzBaze(Error);
}

// Takes over a folder that Przygotuj filled earlier, and with it the duty to delete it: the
// destructor treats it like one made by this object. The database is checked again, since the
// files may have changed in between.
bool TOdtwarzanaKopia::Wczytaj(const QString& Folder, QString& Error)
{
    folder_ = QDir::cleanPath(Folder);
    return sprawdzBaze(Error);
}

TConnectionString TOdtwarzanaKopia::Polaczenie() const
{
    TConnectionString cs;
    CzytajConnectionString(CzytajPlikConnectionString(folder_ + QStringLiteral("/sql/connection-string")), cs);
    return cs;
}

bool TOdtwarzanaKopia::sprawdzBaze(QString& Error) { return kopiaBazaWKopii(folder_ + QStringLiteral("/sql"), baza_, serwer_, Error); }

// Builds the identity in a hidden folder beside the final one and gives it its name with one
// rename at the end, so a half-restored identity does not appear under the chosen name. Folder
// must not exist yet. Serwer is null for a database file; for a server it must carry the password,
// which is saved on the way.
bool OdtworzKopieJakoNowaTozsamosc(const TOdtwarzanaKopia& Kopia, const QString& Folder, const QString& Nazwa,
                                   const TConnectionString* Serwer, QString& Error)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(Folder));
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        Error = JoinValues(kopiaNl, {QStringLiteral("Folder tożsamości już istnieje."), folder});
        return false;
    }
    const bool naSerwer = Serwer && Serwer->NaSerwerze();
    if (Kopia.Serwer() != naSerwer) {
        Error = Kopia.Serwer() ? kopiaNiezgodnaSerwer : kopiaNiezgodnyPlik;
        return false;
    }
    const QFileInfo fi(folder);
    // Same parent folder as the target, which the final rename needs. The eight characters of a
    // new GUID keep an abandoned folder of another run from getting in the way.
    const QString roboczy = kopiaZUkosnikiem(fi.path()) + QLatin1Char('.') + fi.fileName() + QStringLiteral(".odtwarzana-") +
                            NewGUIDString().mid(1, 8);
    struct Sprzatanie {
        QString folder;
        bool zostaw = false;
        // Clears the working folder away on each failing return; only the successful rename at the
        // end switches this off.
        ~Sprzatanie()
        {
            if (!zostaw)
                QDir(folder).removeRecursively();
        }
    } sprzatanie{roboczy};
    QString blad;
    {
        // the whole working folder goes on failure: its steps need no taking back
        TKrokiKopii kroki;
        kroki.Zatwierdz();
        if (!kopiaWstawPliki(Kopia.FolderPodstawowych(), roboczy, roboczy + QStringLiteral("/.zastapione"), true, kroki, blad) ||
            !kopiaWstawPliki(Kopia.FolderDokumentow(), roboczy, roboczy + QStringLiteral("/.zastapione"), true, kroki, blad)) {
            Error = blad;
            return false;
        }
    }
    // Holds files from the basic archive whose place a file from the folders archive took. It must
    // not stay in the finished identity.
    QDir(roboczy + QStringLiteral("/.zastapione")).removeRecursively();
    // The database path and the identity file name the final folder although the files are still
    // in the working one, because they will be read only after the rename.
    const QString koncowy = folder + QLatin1Char('/');
    QString ado, polaczenie;
    if (naSerwer) {
        if (!TDostawcaSQL::PostgreSQL().Odtworz(*Serwer, Kopia.Baza(), blad)) {
            Error = blad;
            return false;
        }
        ado = Serwer->Opis();
        polaczenie = SerwerConnectionString(Serwer->Host, Serwer->Port, Serwer->Baza, Serwer->Uzytkownik, Serwer->PlikCA);
    } else {
        ado = koncowy + QStringLiteral("woxvelto.db");
        // The file is called woxvelto.db whatever its name was in the backup, in agreement with
        // the path put into the connection string.
        if (!QFile::copy(Kopia.Baza(), roboczy + QStringLiteral("/woxvelto.db"))) {
            Error = kopiaNieUdaloSie(roboczy + QStringLiteral("/woxvelto.db"));
            return false;
        }
        polaczenie = JetConnectionString(ado, false);
    }
    try {
        ZapiszPlikConnectionString(roboczy + QStringLiteral("/connection-string"), polaczenie);
        kopiaOpiszTozsamosc(roboczy + QStringLiteral("/tozsamosc.xml"), Nazwa, koncowy, ado);
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        Error = ex ? ex->Message() : QString::fromLocal8Bit(e.what());
        return false;
    }
    // Read before the new password overwrites it, so a failed rename can put it back. An empty
    // text is taken to mean that none was saved, and the new entry is then removed.
    const QString poprzednieHaslo = naSerwer ? HasloSerwera(*Serwer) : QString();
    if (naSerwer && !ZapiszHasloSerwera(*Serwer, Serwer->Haslo)) {
        Error = QStringLiteral("Nie udało się zapisać hasła do serwera bazy danych w magazynie haseł.");
        return false;
    }
    if (!QDir().rename(roboczy, folder)) {
        if (naSerwer) {
            if (poprzednieHaslo.isEmpty())
                UsunHasloSerwera(*Serwer);
            else
                ZapiszHasloSerwera(*Serwer, poprzednieHaslo);
        }
        Error = JoinValues(kopiaNl, {QStringLiteral("Nie udało się nadać folderowi tożsamości docelowej nazwy."), folder});
        return false;
    }
    sprzatanie.zostaw = true;
    // the restored settings still name the backup folder of the company the backup came from:
    // the new identity starts without one of its own and takes its own standard folder
    RejestrZapiszTekst(QStringLiteral("Software\\WOX\\Kopia zapasowa\\Folder"), Nazwa, QString());
    LogJoin({QStringLiteral("Odtworzono kopię zapasową w nowej tożsamości"), Nazwa, folder});
    return true;
}

// Replaces the data of an existing identity with the set and moves the previous files to Aside.
// The old files go out, the set's files come in, and the server's database is replaced last; until
// Zatwierdz a return with false moves the files back. Aside has to be on the same file system as
// the identity, and the identity's files must not be in use.
bool OdtworzKopieWTozsamosci(const TOdtwarzanaKopia& Kopia, const QString& Folder, const QString& Nazwa, const QString& Aside,
                             QString& Error)
{
    const QString folder = kopiaZUkosnikiem(QDir::cleanPath(QDir::fromNativeSeparators(Folder)));
    const QString aside = QDir::cleanPath(QDir::fromNativeSeparators(Aside));
    if (!QFileInfo(folder).isDir()) {
        Error = JoinValues(kopiaNl, {QStringLiteral("Nie ma folderu tożsamości."), folder});
        return false;
    }
    TConnectionString biezaca;
    const QString tekst = CzytajPlikConnectionString(folder + QStringLiteral("connection-string"));
    // A result that was parsed only in part is thrown away, so the kind of database is not judged
    // by half a connection string.
    if (tekst.isEmpty() || !CzytajConnectionString(tekst, biezaca))
        biezaca = TConnectionString();
    const bool naSerwerze = biezaca.NaSerwerze();
    if (Kopia.Serwer() != naSerwerze) {
        Error = Kopia.Serwer() ? kopiaNiezgodnaSerwer : kopiaNiezgodnyPlik;
        return false;
    }
    // From this line on each return before Zatwierdz undoes the steps made so far.
    TKrokiKopii kroki;
    if (!kroki.Folder(aside)) {
        Error = JoinValues(kopiaNl, {QStringLiteral("Nie można utworzyć folderu."), aside});
        return false;
    }
    QString ado;
    if (naSerwerze) {
        // the server's data cannot be moved aside: a dump of them is made first
        biezaca.Haslo = HasloSerwera(biezaca);
        QString blad;
        // The dump is not a step of kroki, so it stays in Aside if something fails later; Cofnij
        // removes only empty folders.
        if (!TDostawcaSQL::PostgreSQL().Kopia(biezaca, aside + QLatin1Char('/') + kopiaBezpiecznaNazwa(biezaca.Baza) + QStringLiteral(".pgdump"),
                                              blad)) {
            Error = JoinValues(kopiaNl, {QStringLiteral("Nie udało się zabezpieczyć bieżącej bazy danych przed odtworzeniem kopii."), blad});
            return false;
        }
        ado = biezaca.Opis();
    } else {
        ado = kopiaPlikBazyTozsamosci(folder, biezaca);
        // The empty suffix is the database itself, the others are the side files SQLite keeps next
        // to it. Left in place, an old journal or WAL could be applied to the restored database
        // and damage it.
        for (const QString& dodatek : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QString plik = ado + dodatek;
            if (QFileInfo::exists(plik) && !kroki.Przenies(plik, aside + QLatin1Char('/') + QFileInfo(plik).fileName())) {
                Error = JoinScalarValues({QStringLiteral("Nie udało się odłożyć pliku"), plik});
                return false;
            }
        }
        // Kopiuj insists on a free place, which the loop above has just made.
        if (!kroki.Kopiuj(Kopia.Baza(), ado)) {
            Error = kopiaNieUdaloSie(ado);
            return false;
        }
    }
    // the identity files, every store and the user's word lists of the folder give way to the set's
    const QStringList wlasne{QStringLiteral("wox.ini"), QStringLiteral("tożsamość.dat"), QStringLiteral("tozsamosc.xml")};
    // Works on a list read before the first move. Files that are not of these kinds stay, among
    // them connection-string, because the identity keeps its own database location and only the
    // contents change.
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!wlasne.contains(fi.fileName()) && fi.suffix().compare(QStringLiteral("wox"), Qt::CaseInsensitive) != 0 &&
            fi.suffix() != QStringLiteral("słownik"))
            continue;
        if (!kroki.Przenies(fi.absoluteFilePath(), aside + QLatin1Char('/') + fi.fileName())) {
            Error = JoinScalarValues({QStringLiteral("Nie udało się odłożyć pliku"), fi.absoluteFilePath()});
            return false;
        }
    }
    QString blad;
    // The places of these files were freed above. If one is still taken, Kopiuj refuses and the
    // whole restore is taken back.
    for (const QString& rel : kopiaPlikiPod(Kopia.FolderPodstawowych()))
        if (!kroki.Kopiuj(Kopia.FolderPodstawowych() + QLatin1Char('/') + rel, folder + rel)) {
            Error = kopiaNieUdaloSie(folder + rel);
            return false;
        }
    // Here only files with the same relative path are set aside; other documents of the identity
    // stay beside the restored ones.
    if (!kopiaWstawPliki(Kopia.FolderDokumentow(), QDir::cleanPath(folder), aside, true, kroki, blad)) {
        Error = blad;
        return false;
    }
    // once the files are in place the server's database is replaced in one transaction: a
    // failure there leaves it as it was and the files go back
    try {
        kopiaOpiszTozsamosc(folder + QStringLiteral("tozsamosc.xml"), Nazwa, folder, ado);
    } catch (const std::exception& e) {
        Error = QString::fromLocal8Bit(e.what());
        return false;
    }
    // A replaced server database cannot be taken back by kroki, so no step that may fail belongs
    // between this call and Zatwierdz.
    if (naSerwerze && !TDostawcaSQL::PostgreSQL().OdtworzZastepujac(biezaca, Kopia.Baza(), blad)) {
        Error = blad;
        return false;
    }
    kroki.Zatwierdz();
    LogJoin({QStringLiteral("Odtworzono kopię zapasową w tożsamości"), Nazwa, QStringLiteral("· poprzednie dane w"), aside});
    return true;
}

void ZlecOdtworzenieKopii(const TOdtworzenieZlecone& Zlecenie)
{
    // an earlier order of this run gives way, and its working folder with it
    const QString wczesniejszy = kopiaZlecenie().Kopia;
    // Ordering the same working folder again must not delete it, so the paths are compared in
    // their cleaned form.
    if (!wczesniejszy.isEmpty() && QDir::cleanPath(wczesniejszy) != QDir::cleanPath(Zlecenie.Kopia))
        QDir(wczesniejszy).removeRecursively();
    kopiaZlecenie() = Zlecenie;
}
TOdtworzenieZlecone OdtworzenieZlecone() { return kopiaZlecenie(); }

void AnulujOdtworzenieKopii()
{
    // The order is emptied before its folder is deleted, so it does not point at a folder that is
    // already gone.
    const TOdtworzenieZlecone z = kopiaZlecenie();
    kopiaZlecenie() = TOdtworzenieZlecone();
    if (!z.Kopia.isEmpty())
        QDir(z.Kopia).removeRecursively();
}

bool WykonajZleconeOdtworzenie(QString* Error)
{
    // The order is taken out before the work starts, so a failed restore is not tried again by the
    // next call. Without an order the result is also false, but Error is left untouched.
    const TOdtworzenieZlecone z = kopiaZlecenie();
    kopiaZlecenie() = TOdtworzenieZlecone();
    if (z.Kopia.isEmpty())
        return false;
    // Wczytaj hands the working folder to this object, so it is cleared away at the end whether
    // the restore worked or not, unless zatrzymaj_ is set.
    TOdtwarzanaKopia kopia;
    QString blad;
    const bool ok = kopia.Wczytaj(z.Kopia, blad) && OdtworzKopieWTozsamosci(kopia, z.Folder, z.Nazwa, z.Aside, blad);
    if (!ok) {
        LogJoin({QStringLiteral("Nie udało się odtworzyć kopii zapasowej w tożsamości"), z.Nazwa, blad});
        if (Error)
            *Error = blad;
    }
    return ok;
}

WOX_DEFINE_CLASS(TKopia)

TKopia::TKopia(const QString& Path)
{
    const QFileInfo fi(Path);
    Sciezka = fi.absoluteFilePath();
    Plik = fi.fileName();
    DataPliku = QDateTimeToDateTime(fi.lastModified());
    Rozmiar = fi.size();
    // Kind, identity and date come from the file name alone; the archive is opened only for the
    // figures below.
    const TNazwaKopii n = CzytajNazweKopii(Plik);
    Rodzaj = n.Rodzaj;
    Tozsamosc = n.Tozsamosc;
    Data = n.Data;
    TWoxStrings names;
    TChilkatZipResult r;
    TWoxChilkat::ListaPlikowZIP(names, Sciezka, r);
    // If the listing fails, the figures are not filled in and KompresjaTekst shows nothing.
    InfoOk = r.Ok;
    if (InfoOk) {
        Plikow = names.Count();
        SumaRozmiaru = r.SumaRozmiarow;
        PoKompresji = r.SumaSpakowanych;
    }
}

QString TKopia::KompresjaTekst() const
{
    if (!InfoOk)
        return QString();
    // Guards the division below. An archive with only empty files has no ratio to show.
    if (SumaRozmiaru <= 0)
        return QStringLiteral("-");
    // The share saved by packing: 2000 bytes packed into 500 give 75%. Packed data larger than the
    // original gives a negative number, so 100 bytes packed into 110 show -10%.
    return QString::number(qRound64(double(SumaRozmiaru - PoKompresji) * 100.0 / double(SumaRozmiaru))) + QStringLiteral("%");
}

// The caller owns the returned objects and has to delete them. The period is applied twice, to the
// file's modification day and to the day in its name, and both have to fit.
QList<TKopia*> KopieWFolderze(const QString& Folder, TDateTime From, TDateTime To)
{
    QList<TKopia*> out;
    if (Folder.isEmpty())
        return out;
    const auto wOkresie = [From, To](TDateTime d) {
        if (From == 0 && To == 0)
            return true;
        const TDateTime day = std::floor(d);
        return (From == 0 || day >= std::floor(From)) && (To == 0 || day <= std::floor(To));
    };
    const QFileInfoList files = QDir(Folder).entryInfoList({QStringLiteral("woxKopia*.zip")}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        // Tested before the object is made, because the constructor opens the archive to read its
        // list.
        if (!wOkresie(QDateTimeToDateTime(fi.lastModified())))
            continue;
        auto* k = new TKopia(fi.absoluteFilePath());
        // A name without a date has Data 0, so it drops out as soon as From is set, while a period
        // with only To lets it through.
        if (wOkresie(k->Data))
            out << k;
        else
            delete k;
    }
    return out;
}
