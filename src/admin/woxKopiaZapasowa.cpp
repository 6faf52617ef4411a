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
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

std::function<bool(const QString& from, const QString& to)> KopiaZapasowaZamienPlik;

namespace {

const QString kopiaKlucz = QStringLiteral("Software\\WOX\\Kopia zapasowa");
const QString kopiaKluczNastepnej = QStringLiteral("Software\\WOX\\Kopia zapasowa\\Następna");
const QString kopiaNl = QStringLiteral("\r\n");

QString kopiaZUkosnikiem(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString kopiaFolderTozsamosci() { return kopiaZUkosnikiem(StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString()); }
QString kopiaTozsamosc() { return StoreServices().NazwaTozsamosci ? StoreServices().NazwaTozsamosci() : QString(); }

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

bool kopiaCzytajPolaczenie(TConnectionString& cs)
{
    const QString text = CzytajPlikConnectionString(kopiaFolderTozsamosci() + QStringLiteral("connection-string"));
    return !text.isEmpty() && CzytajConnectionString(text, cs);
}

QString kopiaBezpiecznaNazwa(const QString& name)
{
    QString out;
    for (QChar c : name)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    return out.isEmpty() ? QStringLiteral("baza") : out;
}

} // namespace

QString NazwaTozsamosciKopii(const QString& Identity)
{
    QString name;
    for (QChar c : Identity)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_'))
            name += c;
    return name.left(30);
}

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

TNazwaKopii CzytajNazweKopii(const QString& FileName)
{
    TNazwaKopii out;
    QString name = QFileInfo(QDir::fromNativeSeparators(FileName)).fileName();
    if (name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        name.chop(4);
    QStringList parts = name.split(QLatin1Char('_'));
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
    if (!parts.isEmpty()) {
        if (dateOf(parts.last(), d))
            out.Data = std::floor(d);
        parts.removeLast();
    }
    out.Tozsamosc = parts.join(QLatin1Char('_'));
    return out;
}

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

bool RodzajFolderuTajny(quint8 Kind) { return Kind >= 31 && Kind <= 33; }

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

    TConnectionString cs;
    Set.Serwer = kopiaCzytajPolaczenie(cs) && cs.NaSerwerze();
    if (!Set.Serwer)
        kopiaDodaj(Set.SQL, PlikBazySQL());
    kopiaDodaj(Set.SQL, folder + QStringLiteral("connection-string"));

    const auto dodajBaze = [&Set](TBazaX1* store) {
        if (store && !store->GetNazwaWyswietlana().isEmpty())
            kopiaDodaj(Set.Podstawowe, store->Plik());
    };
    for (int i = 0; i < BazyX1().Count(); ++i) {
        TBazaX1* store = BazyX1().GetBaza(i);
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
        found.sort();
        for (const QString& f : found) {
            if (RodzajFolderuTajny(kind) && !WithPassword) {
                if (!Set.Pominiete.contains(f))
                    Set.Pominiete << f;
                continue;
            }
            kopiaDodaj(Set.Foldery, f);
        }
    }
    Set.RozmiarSQL = kopiaRozmiar(Set.SQL);
    Set.RozmiarPodstawowe = kopiaRozmiar(Set.Podstawowe);
    Set.RozmiarFoldery = kopiaRozmiar(Set.Foldery);
}

bool MiejsceNaKopie(const QString& Folder, const TZestawKopii& Set, qint64* Free)
{
    const qint64 free = DiskFreeSpace(Folder);
    if (Free)
        *Free = free;
    return free < 0 || free >= Set.RozmiarSQL + Set.RozmiarPodstawowe + Set.RozmiarFoldery;
}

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
        Messages << JoinScalarValues({QStringLiteral("Nie udało się zastąpić bazy danych skompaktowaną kopią:"), copy});
        return false;
    }
    return true;
}

void OdlozKopieZapasowa()
{
    TwoxReg(kopiaKluczNastepnej).SetInteger(kopiaTozsamosc(), qint32(std::floor(Now())) + 1);
    LogMsg(QStringLiteral("Odłożono kopię zapasową o 1 dzień."));
}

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
        if (!KompaktujBazeSQL(messages)) {
            Result.Bledy << JoinScalarValues({QStringLiteral("Nie udało się skompaktować bazy danych."), PlikBazySQL(), messages.join(QLatin1Char(' '))});
            log(Result.Bledy.last());
        }
    }

    // A server's SQL archive holds its dump, made now into a folder of this run.
    std::unique_ptr<QTemporaryDir> dumpFolder;
    QString dumpError;
    TWoxStrings sql;
    for (int i = 0; i < Set.SQL.Count(); ++i)
        sql.Add(Set.SQL.Strings(i));
    if (Set.Serwer) {
        TConnectionString cs;
        kopiaCzytajPolaczenie(cs);
        dumpFolder = std::make_unique<QTemporaryDir>();
        const QString dump = dumpFolder->path() + QLatin1Char('/') + kopiaBezpiecznaNazwa(cs.Baza) + QStringLiteral(".pgdump");
        status(QStringLiteral("Wykonuję kopię bazy SQL z serwera, czekaj."));
        if (!dumpFolder->isValid() || !TDostawcaSQL::PostgreSQL().Kopia(cs, dump, dumpError)) {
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
        if (ar.kind == TArchiwumKopii::SQL && !dumpError.isEmpty()) {
            ++failed;
            Result.Bledy << JoinScalarValues({QStringLiteral("Nie udało się wykonać kopii bazy SQL:"), dumpError});
            log(Result.Bledy.last());
            continue;
        }
        if (ar.files->Count() == 0) {
            log(JoinScalarValues({path, QStringLiteral("·"), kopiaPliki(0)}));
            continue;
        }
        status(QStringLiteral("Pakuję ") + QFileInfo(path).fileName());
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
    // a step that failed (compaction included) is reported and never counted as a backup made
    Result.Wykonana = failed == 0 && Result.Bledy.isEmpty() && !Result.Archiwa.isEmpty();
    status(QString());

    if (Result.Wykonana) {
        TwoxReg(kopiaKlucz).SetInteger(identity, qint32(today));
        // the next due date follows from today and the frequency again
        TwoxReg(kopiaKluczNastepnej).SetInteger(identity, 0);
        AddLine(report, JoinValues(QString(), {QStringLiteral("Kopia zapasowa została wykonana pomyślnie w folderze "), folder, QStringLiteral(".")}));
        const QString labels[3] = {QStringLiteral("- kopia bazy SQL: "), QStringLiteral("- kopia baz danych: "), QStringLiteral("- kopia podfolderów: ")};
        for (int a = 0; a < 3; ++a)
            if (Result.Archiwa.contains(names[a]))
                AddLine(report, JoinValues(QString(), {labels[a], QFileInfo(names[a]).fileName(), QStringLiteral(" · "), SizeText(0, QChar(), sizes[a])}));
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

void PackIdentityData(const QString& ZipFile, const QString& Password, TChilkatZipResult& Result)
{
    Result = TChilkatZipResult();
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
        if (!store || stores.contains(store))
            continue;
        stores << store;
        for (const TBazaX1::TPlikDodatkowy& e : store->PlikiDodatkowe())
            if (e.Baza && !stores.contains(e.Baza))
                stores << e.Baza;
    }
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

bool WypakujKopie(const QString& ZipFile, const QString& Chosen, const QString& Password, TWynikWypakowania& Result)
{
    Result = TWynikWypakowania();
    if (!QFileInfo(ZipFile).isFile()) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Wybierz istniejący plik ZIP."), ZipFile});
        return false;
    }
    Result.Folder = FolderWypakowaniaKopii(Chosen, ZipFile);
    if (!QDir().mkpath(Result.Folder)) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Nie można utworzyć folderu."), Result.Folder});
        return false;
    }
    const QFileInfoList present = QDir(Result.Folder).entryInfoList(QDir::Files | QDir::Hidden);
    if (!present.isEmpty()) {
        qint64 size = 0;
        for (const QFileInfo& f : present)
            size += f.size();
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Folder docelowy musi być pusty!"), Result.Folder,
                                           QString(QStringLiteral("Ilość plików w tym folderze: ") + QString::number(present.size()) +
                                                   QStringLiteral(" · ") + SizeText(0, QChar(), size))});
        return false;
    }
    Result.Zaszyfrowany = KopiaZaszyfrowana(ZipFile);
    if (Result.Zaszyfrowany && Password.isEmpty()) {
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Plik jest zabezpieczony hasłem!"), QStringLiteral("Trzeba podać hasło, aby wypakować zawartość.")});
        return false;
    }
    TChilkatZipResult r;
    TWoxChilkat::RozpakujZIP(ZipFile, Result.Folder, r, {}, {}, false, Password);
    if (!r.Ok) {
        QString why = r.Komunikaty.trimmed();
        if (why.isEmpty())
            why = Result.Zaszyfrowany ? QStringLiteral("Nieprawidłowe hasło albo uszkodzony plik.")
                                      : QStringLiteral("Plik ZIP jest uszkodzony, pusty albo w nieznanym formacie.");
        Result.Blad = JoinValues(kopiaNl, {QStringLiteral("Podczas wypakowywania pliku ZIP wystąpiły błędy."), why, ZipFile});
        return false;
    }
    QDirIterator it(Result.Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++Result.Plikow;
        Result.Rozmiar += it.fileInfo().size();
    }
    Result.Ok = true;
    return true;
}

bool OdtworzBazeZKopii(const QString& UnpackedFolder, const TConnectionString& Target, QString& Error)
{
    const QDir dir(UnpackedFolder);
    if (Target.NaSerwerze()) {
        const QStringList dumps = dir.entryList({QStringLiteral("*.pgdump")}, QDir::Files);
        if (dumps.isEmpty()) {
            Error = JoinScalarValues({QStringLiteral("W kopii nie ma zrzutu bazy danych z serwera:"), UnpackedFolder});
            return false;
        }
        return TDostawcaSQL::PostgreSQL().Odtworz(Target, dir.filePath(dumps.first()), Error);
    }
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name)) {
        if (f == QLatin1String("connection-string") || f.endsWith(QStringLiteral(".pgdump")))
            continue;
        return TDostawcaSQL::SQLite().Odtworz(Target, dir.filePath(f), Error);
    }
    Error = JoinScalarValues({QStringLiteral("W kopii nie ma pliku bazy danych:"), UnpackedFolder});
    return false;
}

WOX_DEFINE_CLASS(TKopia)

TKopia::TKopia(const QString& Path)
{
    const QFileInfo fi(Path);
    Sciezka = fi.absoluteFilePath();
    Plik = fi.fileName();
    DataPliku = QDateTimeToDateTime(fi.lastModified());
    Rozmiar = fi.size();
    const TNazwaKopii n = CzytajNazweKopii(Plik);
    Rodzaj = n.Rodzaj;
    Tozsamosc = n.Tozsamosc;
    Data = n.Data;
    TWoxStrings names;
    TChilkatZipResult r;
    TWoxChilkat::ListaPlikowZIP(names, Sciezka, r);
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
    if (SumaRozmiaru <= 0)
        return QStringLiteral("-");
    return QString::number(qRound64(double(SumaRozmiaru - PoKompresji) * 100.0 / double(SumaRozmiaru))) + QStringLiteral("%");
}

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
        if (!wOkresie(QDateTimeToDateTime(fi.lastModified())))
            continue;
        auto* k = new TKopia(fi.absoluteFilePath());
        if (wOkresie(k->Data))
            out << k;
        else
            delete k;
    }
    return out;
}
