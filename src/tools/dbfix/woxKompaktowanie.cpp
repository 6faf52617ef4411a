#include "tools/dbfix/woxKompaktowanie.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxTypes.h"
#include "store/woxDostawcaSQL.h"
#include "tools/dbfix/woxNarzedziaOpis.h"
#include "tools/dbfix/woxPolaczenieSQL.h"
#include "tools/dbfix/woxStrukturaBazy.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace {

const QString kKomCrLf = QStringLiteral("\r\n");

// The journal files SQLite keeps beside a database; they belong to the file they sit by.
const char* const kKomTowarzysze[] = {"-wal", "-shm", "-journal"};

QString komIntegralnosc(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return q.lastError().text();
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    return lines.join(QStringLiteral("; "));
}

void komUsunNowy(const QString& path)
{
    QFile::remove(path);
    for (const char* s : kKomTowarzysze)
        QFile::remove(path + QLatin1String(s));
}

struct KomKopiaTabeli {
    qint64 skopiowane = 0;
    int bledy = 0;
};

// Copies the rows of one table, reading around pages that fail: forward by rowid, probing
// further ahead after an error, then backward from the end for what the probes skipped.
KomKopiaTabeli komKopiujWiersze(QSqlDatabase& src, QSqlDatabase& dst, const QString& table, const QStringList& cols)
{
    KomKopiaTabeli wynik;
    const QString t = CudzyslowNazwy(table);
    QStringList q;
    for (const QString& c : cols)
        q << CudzyslowNazwy(c);
    const QString lista = q.join(QStringLiteral(", "));
    QSqlQuery ins(dst);

    QSqlQuery test(src);
    const bool rowid = test.exec(QStringLiteral("SELECT rowid FROM ") + t + QStringLiteral(" LIMIT 0"));
    test = QSqlQuery();
    const QString znaki = QStringLiteral("?, ").repeated(cols.size() + (rowid ? 1 : 0)).chopped(2);
    ins.prepare(QStringLiteral("INSERT OR IGNORE INTO ") + t + QStringLiteral(" (") + (rowid ? QStringLiteral("rowid, ") : QString())
                + lista + QStringLiteral(") VALUES (") + znaki + QLatin1Char(')'));

    auto wstaw = [&](const QSqlQuery& r) {
        const int n = r.record().count();
        for (int i = 0; i < n; ++i)
            ins.bindValue(i, r.value(i));
        if (ins.exec() && ins.numRowsAffected() > 0)
            ++wynik.skopiowane;
    };

    if (!rowid) {
        QSqlQuery r(src);
        r.setForwardOnly(true);
        if (!r.exec(QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + t)) {
            ++wynik.bledy;
            return wynik;
        }
        while (r.next())
            wstaw(r);
        if (r.lastError().isValid())
            ++wynik.bledy;
        return wynik;
    }

    constexpr qint64 najmniejszy = std::numeric_limits<qint64>::min();
    qint64 ostatni = najmniejszy;       // the last rowid copied
    qint64 znalezionyProba = najmniejszy;  // the last rowid a probe found
    const QString czytaj = QStringLiteral("SELECT rowid, ") + lista + QStringLiteral(" FROM ") + t
                           + QStringLiteral(" WHERE rowid > ? ORDER BY rowid");
    const QString probuj = QStringLiteral("SELECT rowid FROM ") + t + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid LIMIT 1");
    for (;;) {
        QSqlQuery r(src);
        r.setForwardOnly(true);
        r.prepare(czytaj);
        r.addBindValue(ostatni);
        bool skonczone = false;
        if (r.exec()) {
            while (r.next()) {
                ostatni = r.value(0).toLongLong();
                wstaw(r);
            }
            skonczone = !r.lastError().isValid();
        }
        if (skonczone)
            break;
        ++wynik.bledy;
        // Find the first readable row beyond the damage, jumping further each time; a row the
        // last probe found but that could not be read is passed over.
        qint64 od = std::max(ostatni, znalezionyProba);
        if (od == najmniejszy)
            od = 0;
        bool znaleziony = false;
        for (qint64 krok = 1; krok < (qint64(1) << 62) && od <= std::numeric_limits<qint64>::max() - krok; krok *= 2) {
            QSqlQuery p(src);
            p.setForwardOnly(true);
            p.prepare(probuj);
            p.addBindValue(od + krok);
            if (!p.exec())
                continue;
            if (p.next()) {
                znalezionyProba = p.value(0).toLongLong();
                ostatni = znalezionyProba - 1;
                znaleziony = true;
                break;
            }
            if (!p.lastError().isValid())
                break;   // nothing lies further up
        }
        if (!znaleziony)
            break;
    }
    // From the end down to the last row copied: rows beyond damage that the probes passed by.
    QSqlQuery r(src);
    r.setForwardOnly(true);
    r.prepare(QStringLiteral("SELECT rowid, ") + lista + QStringLiteral(" FROM ") + t
              + QStringLiteral(" WHERE rowid > ? ORDER BY rowid DESC"));
    r.addBindValue(ostatni);
    if (r.exec())
        while (r.next())
            wstaw(r);
    return wynik;
}

} // namespace

QString SprawdzIntegralnosc(const QString& Path)
{
    TPolaczenieNarzedzia p;
    try {
        p.Otworz(Path, true);
    } catch (const Exception& e) {
        return e.Message();
    }
    return komIntegralnosc(p.Db());
}

bool KompaktujBaze(const QString& Source, const QString& Destination, QString* Report)
{
    const QString cel = Destination.isEmpty() ? Source + QStringLiteral(".po") : Destination;
    if (QFileInfo::exists(cel))
        MsgErrorAbort(QStringLiteral("Kompaktowanie nie jest możliwe, baza docelowa już istnieje!") + kKomCrLf + cel);

    QString blad;
    {
        TPolaczenieNarzedzia p;
        try {
            p.Otworz(Source, true);
            QSqlQuery q(p.Db());
            q.prepare(QStringLiteral("VACUUM INTO ?"));
            q.addBindValue(cel);
            if (!q.exec())
                blad = q.lastError().text();
        } catch (const Exception& e) {
            blad = e.Message();
        }
    }
    if (blad.isEmpty()) {
        const QString stan = SprawdzIntegralnosc(cel);
        if (stan != QLatin1String("ok"))
            blad = QStringLiteral("Kopia nie przeszła sprawdzenia integralności: ") + stan;
    }
    QString tekst;
    if (!blad.isEmpty()) {
        if (QFileInfo::exists(cel))
            komUsunNowy(cel);
        tekst = QStringLiteral("Nie udało się kompaktowanie bazy danych.") + kKomCrLf + Source + kKomCrLf + blad;
    } else {
        const TOpisPlikuNarzedzia przed = OpiszPlikNarzedzia(Source), po = OpiszPlikNarzedzia(cel);
        tekst = QStringList{QStringLiteral("Baza danych została skompaktowana."), QStringLiteral("przed kompaktowaniem: "),
                            przed.NazwaPliku, przed.Krotki, QStringLiteral("po kompaktowaniu: "), po.NazwaPliku, po.Krotki}
                    .join(kKomCrLf);
    }
    if (Report)
        AddLine(*Report, tekst);
    else
        MsgInfo(tekst);
    return blad.isEmpty();
}

bool KompaktujSerwer(const TConnectionString& Cs, QString& Report)
{
    TPolaczenieNarzedzia p;
    try {
        p.OtworzSerwer(Cs);
    } catch (const Exception& e) {
        AddLine(Report, QStringLiteral("Nie udało się kompaktowanie bazy danych.") + kKomCrLf + e.Message());
        return false;
    }
    QStringList log;
    const bool ok = TDostawcaSQL::Dla(p.Db()).Kompaktuj(p.Db(), log);
    AddLine(Report, (ok ? QStringLiteral("Baza danych została skompaktowana.") : QStringLiteral("Nie udało się kompaktowanie bazy danych."))
                        + kKomCrLf + Cs.Opis());
    for (const QString& l : log)
        AddLine(Report, l);
    return ok;
}

QString NaprawBaze(const QString& Source, const QString& Destination, bool Strict)
{
    if (QFileInfo::exists(Destination))
        throw Exception(QStringLiteral("Plik docelowy już istnieje.") + kKomCrLf + Destination);
    QString raport;
    try {
        TPolaczenieNarzedzia zrodlo, cel;
        zrodlo.Otworz(Source, true);
        QSqlDatabase& src = zrodlo.Db();
        // Schema first; a file whose schema cannot be read has nothing to recover from.
        struct Obiekt { QString typ, nazwa, tabela, sql; };
        QList<Obiekt> obiekty;
        {
            QSqlQuery q(src);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                       "WHERE sql IS NOT NULL ORDER BY rowid")))
                throw Exception(q.lastError().text());
            while (q.next())
                obiekty << Obiekt{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
            if (q.lastError().isValid())
                throw Exception(q.lastError().text());
        }
        cel.Utworz(Destination);
        QSqlDatabase& dst = cel.Db();
        dst.transaction();
        auto wykonaj = [&](const QString& sql, const QString& co) {
            QSqlQuery q(dst);
            if (q.exec(sql))
                return true;
            const QString tekst = co + QStringLiteral(": ") + q.lastError().text();
            if (Strict)
                throw Exception(tekst);
            AddLine(raport, QStringLiteral("pominięto ") + tekst);
            return false;
        };
        for (const Obiekt& o : obiekty) {
            if (o.typ != QLatin1String("table") || o.nazwa.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;
            if (!wykonaj(o.sql, QStringLiteral("tabela ") + o.nazwa))
                continue;
            QStringList kolumny;
            {
                QSqlQuery q(src);
                q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
                q.addBindValue(o.nazwa);
                if (q.exec())
                    while (q.next())
                        kolumny << q.value(0).toString();
            }
            if (kolumny.isEmpty()) {
                if (Strict)
                    throw Exception(QStringLiteral("tabela ") + o.nazwa + QStringLiteral(": nie da się odczytać kolumn"));
                AddLine(raport, QStringLiteral("pominięto tabela ") + o.nazwa + QStringLiteral(": nie da się odczytać kolumn"));
                continue;
            }
            const KomKopiaTabeli k = komKopiujWiersze(src, dst, o.nazwa, kolumny);
            AddLine(raport, QStringLiteral("tabela ") + o.nazwa + QStringLiteral(": ")
                                + PluralText64(k.skopiowane, QStringLiteral("wiersz"), QStringLiteral("wiersze"),
                                               QStringLiteral("wierszy"))
                                + (k.bledy ? QStringLiteral(", uszkodzone miejsca: ") + QString::number(k.bledy) : QString()));
        }
        for (const QString& typ : {QStringLiteral("index"), QStringLiteral("view"), QStringLiteral("trigger")})
            for (const Obiekt& o : obiekty)
                if (o.typ == typ)
                    wykonaj(o.sql, typ + QLatin1Char(' ') + o.nazwa);
        if (!dst.commit())
            throw Exception(dst.lastError().text());
        const QString stan = komIntegralnosc(dst);
        if (stan != QLatin1String("ok"))
            throw Exception(QStringLiteral("Naprawiona kopia nie przeszła sprawdzenia integralności: ") + stan);
    } catch (const Exception&) {
        komUsunNowy(Destination);
        throw;
    }
    return raport;
}

bool PodmienPliki(const QString& Source, const QString& Destination)
{
    const QString bledny = Source + QStringLiteral("-bledny");
    if (QFileInfo::exists(bledny))
        return false;
    for (const char* s : kKomTowarzysze)
        if (QFileInfo::exists(bledny + QLatin1String(s)))
            return false;
    if (!QFile::rename(Source, bledny))
        return false;
    // Journal files stay with the broken file: beside the repaired one they would be replayed into it.
    for (const char* s : kKomTowarzysze)
        if (QFileInfo::exists(Source + QLatin1String(s)))
            QFile::rename(Source + QLatin1String(s), bledny + QLatin1String(s));
    return QFile::rename(Destination, Source);
}
