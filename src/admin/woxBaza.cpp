/*
 * Names new book database files, copies the goods of the warehouses into the table "towary" and
 * repairs a damaged database file. The copy loads the table once into a hash by GUID and then goes
 * through the warehouses, writing only goods whose version or stamp differs from the row it knows.
 * The repair works on a copy next to the file and swaps the two by renaming, or else hands the
 * file to an external tool. Progress and errors of the copy end up in its report, while a failed
 * swap raises an error.
 */
#include "admin/woxBaza.h"

#include "core/WoxFiles.h"
#include "core/woxBaseObject.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStatus.h"
#include "core/woxZnaki.h"
#include "platform/Processes.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxCommonObject.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace {

const QString bazaPlikTab = QStringLiteral("\t");

// The digits stop at the minute, so two repairs of one file in the same minute get the same names.
QString bazaCyfry(TDateTime now) { return DateTimeToQDateTime(now).toString(QStringLiteral("ddMMyyyyHHmm")); }

// The stamp as the date column keeps it, so a stored stamp reads back equal.
TDateTime bazaStamp(TDateTime stamp) { return DataZSql(SqlData(stamp)); }

} // namespace

QString PlikNowejBazy(const QString& folder, const QString& nip, const QString& name)
{
    QString safe = KeepSafeChars(StripPolishLetters(nip + QLatin1Char(' ') + name),
                                 QStringLiteral("()0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"));
    // the kept set still holds folder separators and dots: a name never names a path
    safe.remove(QLatin1Char('/'));
    safe.remove(QLatin1Char('\\'));
    safe.remove(QLatin1Char('.'));
    // Cut after the removals, so the limit counts only characters that stay. With "baza_" and
    // ".wox.db" around it the file name has at most 5 + 64 + 7 = 76 characters. Whether such a
    // file exists is not asked: equal input gives an equal path.
    safe = safe.left(64);
    const QDir dir(folder);
    const QString path = dir.filePath(QStringLiteral("baza_") + safe + QStringLiteral(".wox.db"));
    // A last check on the finished path itself, independent of the character rules above: its
    // parent must be exactly the given folder.
    if (QFileInfo(path).absoluteDir().absolutePath() != dir.absolutePath())
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa nazwa bazy danych."), QStringLiteral("\r\n"), path});
    return path;
}

// Fills the row in memory only; the caller writes it with TdBaza::ZapiszTowar. Fields not set here
// keep what the row held before, which matters for a row that came from the table.
void ZapiszTowarDoTabeli(TTowarBazowy& t, int warehouse, TWierszTowaru& row)
{
    row.Nazwa = t.Nazwa();
    row.Guid = t.sGUID();
    QString ean = t.EAN();
    TGUID probe;
    // An EAN field that holds a GUID is no barcode and goes to the table empty. The trimming
    // serves only this test: a real code is stored as it was typed.
    if (TGUID::TryParse(ean.trimmed(), probe))
        ean.clear();
    row.EAN = ean;
    row.Cena = t.Cena();
    row.VAT = t.StawkaVAT();
    row.Ilosc = t.Ilosc();
    row.Usuniety = t.GetUsuniety();
    row.JM = t.jm();
    row.Mag = warehouse;
    row.Usluga = t.Usluga();
    row.Zakup = t._CenaZakupu();
    // Version and stamp are what WciagnijTowary compares on its next run to tell an unchanged
    // record from a changed one.
    row.ObjVer = t.Znacznik_Ver();
    row.ObjStamp = t.Znacznik_Stamp();
    if (auto* common = dynamic_cast<TWoxCommonObject*>(&t)) {
        row.Base64 = common->GetBase64();
        row.XML = common->GetXML();
        if (StoreServices().JSONObiektu)
            row.JSON = StoreServices().JSONObiektu(t, 0);
    }
}

TWynikWciagania WciagnijTowary(TdBaza& baza, const std::function<TBazaX1*(int warehouse)>& magazyn)
{
    TWynikWciagania w;
    QSqlDatabase& db = baza.Polaczenie();
    db.transaction();
    try {
        PokazStatus(QStringLiteral("Robię listę duplikatów"));
        QHash<QString, TWierszTowaru> known;
        {
            // The whole table is read once, so each record is looked up in memory instead of by
            // its own query. If a GUID occurs twice in the table, the later row is the one kept.
            QElapsedTimer zegar;
            zegar.start();
            const QVector<TWierszTowaru> rows = baza.Towary();
            w.Raport << QStringLiteral("SQL ms:") + QString::number(zegar.elapsed()) + QStringLiteral(" · ") +
                            QStringLiteral("poz.") + QString::number(rows.size());
            for (const TWierszTowaru& r : rows)
                known.insert(r.Guid, r);
            w.Raport << QStringLiteral("przejrzałem GUIDy ") + QString::number(known.size());
        }
        for (int m = 0; m <= 27; ++m) {
            // A missing callback and a warehouse without a store are treated alike: the number is
            // skipped.
            TBazaX1* store = magazyn ? magazyn(m) : nullptr;
            if (!store)
                continue;
            store->WczytajJesliTrzeba();
            const int count = store->Count();
            // The count is taken once for the progress display, while ItemCount is asked at each
            // step, so the loop ends early if the store gets shorter meanwhile.
            for (int i = 0; i < count && i < store->ItemCount(); ++i) {
                auto* t = dynamic_cast<TTowarBazowy*>(store->GetItem(i));
                if (!t)
                    continue;
                PokazPostepTekst(i + 1, count,
                                 JoinValues(QStringLiteral(" "), {QStringLiteral("Importuję"), t->Nazwa(), QStringLiteral("z"),
                                                                  store->GetNazwaWyswietlana(), QStringLiteral(" · "),
                                                                  QStringLiteral("duplikatów:"), w.Duplikatow}));
                const QString guid = t->sGUID();
                auto it = known.find(guid);
                if (it == known.end()) {
                    TWierszTowaru row;
                    // An Exception costs only this record: it goes into the report and the
                    // transaction goes on. Other exception types leave the loop and roll
                    // everything back.
                    try {
                        ZapiszTowarDoTabeli(*t, m, row);
                        baza.ZapiszTowar(row);
                        // Reached only after the write succeeded, so a failed record is neither
                        // known nor counted as new.
                        known.insert(guid, row);
                        ++w.Nowych;
                    } catch (const Exception& e) {
                        w.Raport << QStringLiteral("Problem z INSERT") + bazaPlikTab + guid + bazaPlikTab + t->EAN() + bazaPlikTab +
                                        t->Nazwa() + QStringLiteral(" · ") + e.Message();
                    }
                    continue;
                }
                TWierszTowaru& row = it.value();
                // Version 3 with an equal stamp is a duplicate; version 4, or version 3 with
                // another stamp, is written again.
                if (row.ObjVer == t->Znacznik_Ver() && row.ObjStamp == bazaStamp(t->Znacznik_Stamp()) && row.Guid == guid) {
                    ++w.Duplikatow;
                    continue;
                }
                ++w.Zmienionych;
                try {
                    ZapiszTowarDoTabeli(*t, m, row);
                    baza.ZapiszTowar(row);
                    // The row now holds the stamp at full precision. Bringing it to the column's
                    // precision lets a later comparison in this run match, as it would after
                    // reading the table.
                    row.ObjStamp = bazaStamp(row.ObjStamp);
                } catch (const Exception& e) {
                    w.Raport << QStringLiteral("Problem z EDIT") + bazaPlikTab + guid + bazaPlikTab + t->EAN() + bazaPlikTab +
                                    t->Nazwa() + QStringLiteral(" · ") + e.Message();
                }
            }
        }
        db.commit();
        if (w.Duplikatow)
            w.Raport << QStringLiteral("duplikatów: ") + QString::number(w.Duplikatow);
        if (w.Zmienionych)
            w.Raport << QStringLiteral("zmienionych: ") + QString::number(w.Zmienionych);
        // Joined to the last line instead of making its own; a report that ends this way belongs
        // to a committed run.
        if (!w.Raport.isEmpty())
            w.Raport.last() += QStringLiteral(", Zakończyłem.");
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        // The error is not passed on, so the caller learns of it from this line. The counters keep
        // the values reached before the rollback and do not describe the table then.
        w.Raport << QStringLiteral("*** ") + (ex ? ex->Message() : QString::fromUtf8(e.what()));
        db.rollback();
    }
    UkryjStatus();
    if (!w.Raport.isEmpty())
        LogMsg(w.Raport.join(QStringLiteral("\r\n")));
    return w;
}

QString NazwaNaprawionejKopii(const QString& path, TDateTime now)
{
    // The suffix is added to the full path, so both copies lie in the folder of the original and
    // the swap is a plain rename there.
    return path + QLatin1Char('.') + bazaCyfry(now) + QStringLiteral(".naprawiona");
}

QString NazwaBlednegoPliku(const QString& path, TDateTime now)
{
    return path + QLatin1Char('.') + bazaCyfry(now) + QStringLiteral(".bledna");
}

QString SciezkaNarzedziaWoxdbfix()
{
    // A path given by the hook takes precedence over the program folder. A file that is missing or
    // not executable gives an empty result either way.
    const QString tool = DmHooks.SciezkaWoxdbfix ? DmHooks.SciezkaWoxdbfix()
                                                 : QDir(ProgramFolderCached()).filePath(QStringLiteral("woxdbfix"));
    return QFileInfo(tool).isExecutable() ? QFileInfo(tool).absoluteFilePath() : QString();
}

TWynikNaprawy NaprawPlikBazy(const QString& path, TDateTime now)
{
    TWynikNaprawy w;
    const QString repaired = NazwaNaprawionejKopii(path, now);
    QStringList log;
    // Compaction writes to a separate file, so the original is untouched until a complete copy
    // exists.
    w.Skompaktowano = KompaktujBazeJet(path, repaired, &log);
    w.Komunikat = log.join(QStringLiteral("\r\n"));
    if (w.Skompaktowano) {
        w.BlednyPlik = NazwaBlednegoPliku(path, now);
        // QFile::rename does not overwrite: if the target name is taken, it fails and the original
        // keeps its name.
        if (!QFile::rename(path, w.BlednyPlik)) {
            // the file stays as it was: a repaired copy left beside it would only mislead
            QFile::remove(repaired);
            MsgErrorAbortJoin({QStringLiteral("Nie udało się zmienić nazwy pliku bazy danych."), QStringLiteral("\r\n"), path,
                               QStringLiteral("\r\n"),
                               QStringLiteral("Plik bazy pozostał bez zmian, a jego naprawioną kopię usunąłem.")});
        }
        if (!QFile::rename(repaired, path)) {
            // the broken file goes back under its name: the name must not stay without a file
            QFile::rename(w.BlednyPlik, path);
            MsgErrorAbortJoin({QStringLiteral("Nie udało się zmienić nazwy pliku bazy danych."), QStringLiteral("\r\n"), repaired});
        }
        return w;
    }
    // Whatever a failed compaction left behind is removed before the tool gets the original file.
    QFile::remove(repaired);
    const QString tool = SciezkaNarzedziaWoxdbfix();
    if (tool.isEmpty()) {
        w.BrakWoxdbfix = true;
        return w;
    }
    // The tool runs on its own and is not waited for: true means it was started, not that the file
    // is repaired.
    w.UruchomionoWoxdbfix = platform::startDetached(tool, {QFileInfo(path).absoluteFilePath()});
    // Also set when the tool is present but could not be started, so exactly one of the two flags
    // is true here.
    w.BrakWoxdbfix = !w.UruchomionoWoxdbfix;
    return w;
}
