/*
 * Builds and runs the SQL behind a browser of table dane and turns its rows into lists, objects,
 * XML or store records. ZapytanieDanych pairs a statement with its values; WczytajWiersze loads
 * such a pair into memory, also for SynchronizujDoX1, while EksportujWierszeXML passes it straight
 * to a file. Typed SQL enters through WykonajSQL, which counts the statements with a small
 * tokenizer and runs a text only when it holds exactly one. Statement errors mostly become an
 * Exception with a Polish message, whereas a missing or unreadable object gives nullptr or false.
 * The data module is shared state: it supplies the connection, the query history and the settings
 * rows.
 */
#include "admin/woxPrzegladSQL.h"

#include "core/woxCompress.h"
#include "core/woxClasses.h"
#include "core/woxFileInfo.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDostawcaSQL.h"
#include "store/woxRowsetXML.h"

#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {

const QString kPrzegladCrLf = QStringLiteral("\r\n");

// A query of the browser goes into the data module's timings and its last internal queries,
// as the module's own queries do (the statement without its values).
void zanotujZapytanie(const QString& sql, qint64 ms, int rekordow, int pol)
{
    // Logging is optional: without an existing data module the query still runs and simply leaves
    // no trace.
    TqWox_dm* dm = qWox_dmJesliJest();
    if (!dm)
        return;
    const QString linia = sql.simplified();
    dm->ZapiszCzasOperacji(int(ms), linia);
    // Trimming to 10 comes before the append, so the history holds at most 11 lines afterwards.
    while (dm->OstatnieZapytania.size() > 10)
        dm->OstatnieZapytania.removeFirst();
    // arg() binds tighter than +, so it fills only the suffix and a "%1" inside the statement
    // stays as it is. The "|" is the mark at which ZapytanieZHistorii cuts the line.
    dm->OstatnieZapytania << linia + QStringLiteral("|R: %1, F: %2, %3 ms").arg(rekordow).arg(pol).arg(ms);
}

// Runs a one-off query and lets tekst turn each row into one string, so the three list functions
// differ only in their SQL and their formatting. The statement takes no bound values, so callers
// pass fixed text only.
QStringList przegladKolumna(QSqlDatabase& db, const QString& sql, const std::function<QString(const QSqlQuery&)>& tekst)
{
    QElapsedTimer zegar;
    zegar.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw Exception(QStringLiteral("Nie udało się odczytać tabeli dane.") + kPrzegladCrLf
                        + BladSQLPoPolsku(q.lastError()));
    QStringList out;
    int rekordow = 0;
    while (q.next()) {
        out << tekst(q);
        ++rekordow;
    }
    zanotujZapytanie(sql, zegar.elapsed(), rekordow, q.record().count());
    // NULL and empty values both arrive as empty strings and are dropped here. removeDuplicates
    // still matters after GROUP BY, because different database values can give the same text; it
    // respects letter case, while the sort ignores it.
    out.removeAll(QString());
    out.removeDuplicates();
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Skips blanks and comments from i; false when the text ends.
bool przegladPominOdstepy(const QString& s, qsizetype& i)
{
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-')) {
            // Stops on the line break itself, which the next pass skips as a blank.
            while (i < s.size() && s.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? s.size() : end + 2;
        } else {
            return true;
        }
    }
    return false;
}

} // namespace

// Each filter that is set adds a condition to warunki and its values to wartosci in the same step.
// The placeholders are positional, so the two lists must grow in the same order; a condition added
// without its value would shift all later ones.
TZapytanieDanych ZapytanieDanych(const TFiltrDanych& filtr)
{
    QStringList warunki;
    QVariantList wartosci;
    const QString tekst = filtr.Tekst.trimmed();
    if (!tekst.isEmpty()) {
        // One escaped pattern serves three columns, so it is bound three times, once per "?" in
        // the OR group. The parentheses around that group keep the later AND conditions applied to
        // all three alternatives.
        const QString wzorzec = SqlLikeZawiera(tekst);
        QStringList czesci;
        for (const char* kolumna : {"\"_numer\"", "\"_nazwa\"", "\"_klient_nazwa\""}) {
            // LOWER on both sides: SQLite's LIKE ignores letter case, PostgreSQL's does not.
            czesci << QStringLiteral("LOWER(") + QLatin1String(kolumna) + QStringLiteral(") LIKE LOWER(?) ESCAPE '\\'");
            wartosci << wzorzec;
        }
        warunki << QLatin1Char('(') + czesci.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!filtr.Baza.isEmpty()) {
        warunki << QStringLiteral("\"_id_listy\"=?");
        wartosci << filtr.Baza;
    }
    if (!filtr.Typ.isEmpty()) {
        warunki << QStringLiteral("\"_class\"=?");
        wartosci << filtr.Typ;
    }
    if (!filtr.Combo.isEmpty()) {
        // Splits at the first "@", the form KlasyIListyDanych produces: "TFaktura@abc" gives class
        // "TFaktura" and list "abc". These conditions add to those of Baza and Typ rather than
        // replacing them.
        const qsizetype at = filtr.Combo.indexOf(QLatin1Char('@'));
        warunki << QStringLiteral("\"_class\"=?") << QStringLiteral("\"_id_listy\"=?");
        wartosci << (at < 0 ? filtr.Combo : filtr.Combo.left(at)) << (at < 0 ? QString() : filtr.Combo.mid(at + 1));
    }
    if (filtr.DataOd != 0 || filtr.DataDo != 0) {
        // Dates are ISO texts; the end day counts whole, with whatever time a row carries.
        warunki << QStringLiteral("\"_data\" BETWEEN ? AND ?");
        // The comparison is between texts. A bare start day sorts before the same day followed by
        // a time, so it needs no suffix; a bare end day would cut off that day's timed rows, hence
        // the added last second.
        wartosci << DateTimeToQDate(filtr.DataOd).toString(QStringLiteral("yyyy-MM-dd"))
                 << QString(DateTimeToQDate(filtr.DataDo).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"));
    }
    // A live row written without the flag has it null; it is not a deleted one.
    const QString zywe = QStringLiteral("(COALESCE(\"_wersja\",0)>=0 AND COALESCE(\"_usuniety\",0)=0)");
    // COALESCE makes both comparisons definite, so NOT gives the exact complement and a row is
    // either live or deleted. With a bare NULL the condition and its negation would both be
    // unknown, and the row would appear in neither view.
    warunki << (filtr.Usuniete ? QString(QStringLiteral("NOT ") + zywe) : zywe);

    QString sql = QStringLiteral("SELECT * FROM dane WHERE ") + warunki.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ");
    if (filtr.WgRozmiaru)
        sql += QStringLiteral("\"_base64_size\" DESC, ");
    // The size, when asked for, is the first sort key; date and number then only order rows of
    // equal size.
    sql += QStringLiteral("\"_data\" DESC, \"_numer\" DESC");
    return {sql, wartosci};
}

// Prepares, binds in list order and executes, then copies the whole result, so the caller can run
// other statements on the connection afterwards. Only a run that succeeds reaches the query
// history, since each failure throws first.
TWynikZapytania WczytajWiersze(QSqlDatabase& db, const QString& sql, const QVariantList& wartosci)
{
    TWynikZapytania wynik;
    QElapsedTimer zegar;
    zegar.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // When prepare fails, binding and exec are skipped, so lastError() still describes the prepare
    // failure.
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : wartosci)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw Exception(BladSQLPoPolsku(q.lastError()));
    // A statement without a result set leaves Kolumny and Wiersze empty and reports the changed
    // rows instead; a SELECT keeps the default of -1 in Zmienionych.
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            wynik.Kolumny << rec.fieldName(i);
        while (q.next()) {
            QVector<QVariant> wiersz(rec.count());
            for (int i = 0; i < rec.count(); ++i)
                wiersz[i] = q.value(i);
            wynik.Wiersze << wiersz;
        }
        // next() returns false both at the end and on an error while fetching. Without this check
        // a broken read would pass for a shorter, complete result.
        if (q.lastError().isValid())
            throw Exception(BladSQLPoPolsku(q.lastError()));
    } else {
        wynik.Zmienionych = q.numRowsAffected();
    }
    // Taken after the loop, so the time covers fetching the rows as well as executing.
    wynik.Milisekundy = zegar.elapsed();
    zanotujZapytanie(sql, wynik.Milisekundy, int(wynik.Wiersze.size()), int(wynik.Kolumny.size()));
    return wynik;
}

QStringList ListyDanych(QSqlDatabase& db)
{
    return przegladKolumna(db, QStringLiteral("SELECT \"_id_listy\" FROM dane GROUP BY \"_id_listy\""),
                           [](const QSqlQuery& q) -> QString { return q.value(0).toString(); });
}

QStringList KlasyDanych(QSqlDatabase& db)
{
    return przegladKolumna(db, QStringLiteral("SELECT \"_class\" FROM dane GROUP BY \"_class\""),
                           [](const QSqlQuery& q) -> QString { return q.value(0).toString(); });
}

QStringList KlasyIListyDanych(QSqlDatabase& db)
{
    return przegladKolumna(db, QStringLiteral("SELECT \"_class\", \"_id_listy\" FROM dane GROUP BY \"_class\", \"_id_listy\""),
                           [](const QSqlQuery& q) -> QString {
                               // The "@" is added even when a part is empty, so these strings are
                               // never empty and the blank filter in przegladKolumna removes none
                               // of them.
                               return q.value(0).toString() + QLatin1Char('@') + q.value(1).toString();
                           });
}

namespace {

// The tokens and states of SQLite's own "is this statement complete" test (sqlite3_complete),
// walked once over the whole text: asking SQLite again at every ";" costs the square of the
// number of ";" inside literals.
enum PrzegladTok : quint8 { tkSemi, tkWs, tkOther, tkExplain, tkCreate, tkTemp, tkTrigger, tkEnd };

// Characters from 0x80 up count as part of a word, so national letters do not split an identifier
// and leave a fragment that reads as a keyword.
bool przegladIdChar(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
        || u == '$';
}

// Classifies a whole word, never a part of one: "END" gives tkEnd, while "end_date" gives tkOther.
// Only words that steer the state table have their own token.
PrzegladTok przegladSlowo(QStringView w)
{
    const auto is = [&w](const char* k) { return w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("create"))
        return tkCreate;
    if (is("trigger"))
        return tkTrigger;
    if (is("temp") || is("temporary"))
        return tkTemp;
    if (is("end"))
        return tkEnd;
    if (is("explain"))
        return tkExplain;
    return tkOther;
}

// From i, the position just after the ";" that completes the statement, or -1 when the text
// ends first (or inside a literal or a comment).
qsizetype przegladKoniecPolecenia(const QString& sql, qsizetype i)
{
    // Rows are the current state, columns the token in the order of PrzegladTok, so reordering the
    // enum breaks the table. For "CREATE TRIGGER t ... BEGIN DELETE FROM a; END;" the state goes 4
    // at CREATE, 5 at TRIGGER, 6 at the inner ";", 7 at END and 1 at the last ";". Any other word
    // after the inner ";" leads from 6 back to 5, so the body continues.
    static const quint8 przejscia[8][8] = {
        /*            SEMI WS OTHER EXPLAIN CREATE TEMP TRIGGER END */
        /* INVALID */ {1, 0, 2, 3, 4, 2, 2, 2},
        /* START   */ {1, 1, 2, 3, 4, 2, 2, 2},
        /* NORMAL  */ {1, 2, 2, 2, 2, 2, 2, 2},
        /* EXPLAIN */ {1, 3, 3, 2, 4, 2, 2, 2},
        /* CREATE  */ {1, 4, 2, 2, 2, 4, 5, 2},
        /* TRIGGER */ {6, 5, 5, 5, 5, 5, 5, 5},
        /* SEMI    */ {6, 6, 5, 5, 5, 5, 5, 7},
        /* END     */ {1, 7, 5, 5, 5, 5, 5, 5},
    };
    const qsizetype n = sql.size();
    // Each call starts afresh in state 0, so i must stand at the beginning of a statement, not in
    // the middle of one.
    quint8 stan = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        PrzegladTok tok = tkOther;
        switch (c.unicode()) {
        case ';':
            tok = tkSemi;
            break;
        case ' ': case '\r': case '\t': case '\n': case '\f':
            tok = tkWs;
            break;
        case '/':
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
                const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
                if (e < 0)
                    return -1;
                // Every multi-character token leaves i on its last character, here the closing
                // "/", because the shared ++i below steps past it. A "/" that opens no comment
                // stays tkOther.
                i = e + 1;
                tok = tkWs;
            }
            break;
        case '-':
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
                const qsizetype e = sql.indexOf(QLatin1Char('\n'), i);
                // A line comment with no line break after it runs to the end of the text, so no
                // ";" can follow.
                if (e < 0)
                    return -1;
                i = e;
                tok = tkWs;
            }
            break;
        case '[': case '`': case '"': case '\'': {
            // Only "[" closes with a different character. A doubled quote needs no special case:
            // 'it''s' is read as two adjacent literals, both tkOther, and a ";" inside either one
            // is jumped over.
            const QChar zamkniecie = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype e = sql.indexOf(zamkniecie, i + 1);
            if (e < 0)
                return -1;
            i = e;
            break;
        }
        default:
            if (przegladIdChar(c)) {
                qsizetype e = i + 1;
                while (e < n && przegladIdChar(sql.at(e)))
                    ++e;
                tok = przegladSlowo(QStringView(sql).sliced(i, e - i));
                i = e - 1;
            }
            break;
        }
        stan = przejscia[stan][tok];
        ++i;
        // A ";" in a trigger body leads to state 6 instead of 1, so the scan goes on there.
        if (tok == tkSemi && stan == 1)
            return i;
    }
    return -1;
}

} // namespace

// Alternates between skipping blanks and finding a statement's end. For "SELECT 1; SELECT 2" the
// first pass ends at position 9, the second finds no ";" and returns -1, and the result is 2. A
// trailing ";" adds nothing, so "SELECT 1;" is 1, but a lone ";" counts as a statement, so "SELECT
// 1;;" is 2.
int IlePolecenSQL(const QString& sql)
{
    // The shortest run up to a ";" that SQLite calls complete is one statement (a trigger's
    // inner ";" do not end it); what is left is looked at the same way.
    int ile = 0;
    qsizetype i = 0;
    while (przegladPominOdstepy(sql, i)) {
        ++ile;
        const qsizetype koniec = przegladKoniecPolecenia(sql, i);
        // The last statement may lack its ";". It has already been counted, and nothing can follow
        // it.
        if (koniec < 0)
            break;
        i = koniec;
    }
    return ile;
}

// The count is checked before the database is touched, so a refused text has no partial effect.
// The text is run without bound values.
TWynikZapytania WykonajSQL(QSqlDatabase& db, const QString& sql)
{
    const auto blad = [&sql](const QString& powod) {
        return Exception(QStringLiteral("Nie udało się przetworzyć zapytania SQL") + kPrzegladCrLf + powod + kPrzegladCrLf + sql);
    };
    const int ile = IlePolecenSQL(sql);
    if (ile == 0)
        throw blad(QStringLiteral("Zapytanie SQL jest puste."));
    if (ile > 1)
        throw blad(QStringLiteral("Można wykonać tylko jedno polecenie SQL naraz (jest ich %1).").arg(ile));
    try {
        return WczytajWiersze(db, sql);
    } catch (const Exception& e) {
        // WczytajWiersze reports only the database's reason; it is wrapped here so that every
        // failure carries the same heading and the statement itself.
        throw blad(e.Message());
    }
}

QString ZapytanieZHistorii(const QString& line)
{
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    return bar < 0 ? line : line.left(bar);
}

// A NULL version is not outdated, in line with ZapytanieDanych, which counts it as 0. The deleted
// flag wins: a deleted row with version -1 gives false.
bool WierszNieaktualny(const QVariant& usuniety, const QVariant& wersja)
{
    return !usuniety.toBool() && !wersja.isNull() && wersja.toLongLong() < 0;
}

namespace {

// The common record a row's payload keeps; nullptr for none or a damaged one.
std::unique_ptr<TWoxCommonObject> przegladObiektZPayloadu(const QByteArray& payload)
{
    // An empty payload, a failed decompression, an Exception while reading and an object of
    // another type all end as nullptr, so callers cannot tell these cases apart.
    if (payload.isEmpty())
        return nullptr;
    try {
        TwoxBaseStream packed(payload);
        TwoxStream plain;
        if (!DecompressStream(packed, plain))
            return nullptr;
        // Decompression has just written to this stream, so reading must be set back to its
        // beginning.
        plain.Seek(0);
        std::unique_ptr<T_WoxBaseObject> read = plain.ReadObject(nullptr, false, 9);
        if (auto* obj = dynamic_cast<TWoxCommonObject*>(read.get())) {
            // Ownership moves from the base pointer to the derived one. Without release() both
            // would delete the same object; when the cast fails, read keeps the object and frees
            // it.
            read.release();
            return std::unique_ptr<TWoxCommonObject>(obj);
        }
    } catch (const Exception&) {
        // A damaged row has no object.
    }
    return nullptr;
}

} // namespace

// Walks the rows through a fixed chain of checks: class, store, GUID already present, version,
// payload. Each row stops at the first check it fails or is added, so it raises exactly one
// counter and the five add up to Wierszy. An Exception midway leaves the rows added so far in
// their stores.
TWynikSynchronizacjiX1 SynchronizujDoX1(QSqlDatabase& db, const TZapytanieDanych& zapytanie,
                                        const std::function<void(int wiersz, int wierszy)>& Postep)
{
    TWynikSynchronizacjiX1 wynik;
    // All rows are in memory before the first store is touched, so the work in the loop cannot
    // disturb an open result.
    const TWynikZapytania wiersze = WczytajWiersze(db, zapytanie.Sql, zapytanie.Wartosci);
    const auto kolumna = [&](const char* nazwa) {
        for (int i = 0; i < wiersze.Kolumny.size(); ++i)
            if (wiersze.Kolumny.at(i).compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0)
                return i;
        // A column absent from the result gives -1, which pole turns into a null value, so the row
        // fails the matching check instead of causing an index error.
        return -1;
    };
    const int kGuid = kolumna("_guid"), kKlasaId = kolumna("_classID"), kKlasa = kolumna("_class"), kLista = kolumna("_id_listy"),
              kWersja = kolumna("_wersja"), kIso = kolumna("_iso_stamp"), kStamp = kolumna("_stamp"), kDane = kolumna("_base64");
    const auto pole = [](const QVector<QVariant>& w, int k) { return k >= 0 && k < w.size() ? w.at(k) : QVariant(); };
    wynik.Wierszy = int(wiersze.Wiersze.size());
    for (int i = 0; i < wynik.Wierszy; ++i) {
        const QVector<QVariant>& w = wiersze.Wiersze.at(i);
        // Called before the row is handled and with an index from 0, so for 5 rows it reports 0 to
        // 4 and never 5.
        if (Postep)
            Postep(i, wynik.Wierszy);
        const QString nazwaKlasy = pole(w, kKlasa).toString();
        // The numeric id is tried first and the name is the fallback. The name is still required:
        // a row with an empty _class counts as unknown even when its id is found.
        TWoxRecObject* klasa = FindClassById(quint16(pole(w, kKlasaId).toInt()));
        if (!klasa)
            klasa = FindClassByName(nazwaKlasy);
        if (nazwaKlasy.isEmpty() || !klasa) {
            ++wynik.Nieznane;
            continue;
        }
        const QString lista = pole(w, kLista).toString();
        TBazaX1* baza = nullptr;
        // Only a TFaktura row may lack a list id, in which case the store is picked by number;
        // other classes without one count as unknown.
        if (lista.isEmpty())
            baza = nazwaKlasy.compare(QLatin1String("TFaktura"), Qt::CaseInsensitive) == 0 ? BazaX1WgNumeru(11) : nullptr;
        else
            baza = ZnajdzBazeWgNazwy(lista);
        if (!baza) {
            ++wynik.Nieznane;
            continue;
        }
        const QString guid = pole(w, kGuid).toString();
        // The store has to be loaded before the GUID lookup; otherwise records it has not read yet
        // would look absent and be added again.
        baza->WczytajJesliTrzeba();
        if (baza->ZnajdzWgGUID(guid)) {
            ++wynik.Obecne;
            continue;
        }
        // This check follows the presence check, so a withdrawn row whose GUID is in the store
        // counts as Obecne. A missing version is refused here, although ZapytanieDanych lists such
        // a row as live.
        const QVariant wersja = pole(w, kWersja);
        if (wersja.isNull() || wersja.toString().isEmpty() || wersja.toLongLong() < 0) {
            ++wynik.Usuniete;
            continue;
        }
        std::unique_ptr<TWoxCommonObject> obj = przegladObiektZPayloadu(pole(w, kDane).toString().toLatin1());
        if (!obj) {
            ++wynik.BrakObiektu;
            continue;
        }
        TZnacznik& z = obj->Znacznik();
        // The row's columns overwrite the mark read from the payload, so the stored record agrees
        // with the table even where the two differ.
        z.Ver = qint32(wersja.toLongLong());
        // A GUID in braces has 38 characters: 32 digits, 4 hyphens and 2 braces. The mark receives
        // it both as text and in parsed form.
        z.SetGuidString(guid.left(38));
        TGUID::TryParse(guid, z.Guid);
        z.ClassId = klasa->ClassId();
        const QString iso = pole(w, kIso).toString();
        const QVariant stamp = pole(w, kStamp);
        // _stamp is consulted only when _iso_stamp is empty, not when it fails to parse. A text
        // that parses to 0 leaves the stamp that came with the object.
        if (!iso.isEmpty()) {
            if (const TDateTime t = ISOToDateTime(iso); t != 0)
                z.Stamp = t;
        } else if (!stamp.isNull() && !stamp.toString().isEmpty()) {
            if (const TDateTime t = ISOToDateTime(stamp.toString()); t != 0)
                z.Stamp = t;
        }
        // release() gives up ownership, so obj must not be used after this call.
        baza->AddItem(obj.release());
        ++wynik.Dodane;
    }
    return wynik;
}

QString OpisSynchronizacjiX1(const TWynikSynchronizacjiX1& wynik)
{
    const QString nl = QStringLiteral("\r\n");
    return JoinValues(QStringLiteral(" "), {QStringLiteral("Zakończyłem import ."), IntInParentheses(wynik.Wierszy), nl,
                                            QStringLiteral("Dodane: "), wynik.Dodane, nl, QStringLiteral("- już obecne: "), wynik.Obecne, nl,
                                            QStringLiteral("- nieznane: "), wynik.Nieznane, nl, QStringLiteral("- usunięte: "),
                                            wynik.Usuniete, nl, QStringLiteral("- brak obiektu:"), wynik.BrakObiektu});
}

// Loads one row's object by GUID; XMLObiektuWiersza and PokazObiektWiersza both build on it. A
// failed query gives nullptr just like a missing row, without an Exception.
std::unique_ptr<TWoxCommonObject> ObiektWiersza(QSqlDatabase& db, const QString& guid)
{
    if (guid.isEmpty())
        return nullptr;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT \"_guid\", \"_base64\" FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(guid);
    // The order matters, since value(0) is valid only after exec and next succeed. The last test
    // demands an exact match, however loosely the database compared the texts.
    if (!q.exec() || !q.next() || q.value(0).toString() != guid)
        return nullptr;
    return przegladObiektZPayloadu(q.value(1).toString().toLatin1());
}

bool XMLObiektuWiersza(QSqlDatabase& db, const QString& guid, QString& xml)
{
    // Cleared first, so the caller's old text does not survive a false result.
    xml.clear();
    std::unique_ptr<TWoxCommonObject> obj = ObiektWiersza(db, guid);
    if (!obj)
        return false;
    xml = obj->GetXMLTryb(0);
    return true;
}

// Only a failed statement raises. A GUID that matches no row deletes nothing and returns normally.
void UsunWierszDanych(QSqlDatabase& db, const QString& guid)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(guid);
    if (!q.exec())
        throw Exception(QStringLiteral("Nie udało się usunąć wiersza tabeli dane.") + kPrzegladCrLf
                        + BladSQLPoPolsku(q.lastError()));
}

bool PokazObiektWiersza(QSqlDatabase& db, const QString& guid)
{
    // The object is a copy built from the row and owned by this function, so it is freed on
    // return.
    std::unique_ptr<TWoxCommonObject> obj = ObiektWiersza(db, guid);
    if (!obj)
        return false;
    obj->PokazObiekt();
    return true;
}

QString NazwaPlikuEksportuSQL(TDateTime teraz)
{
    // The folder is joined without a separator, so DesktopFolder() has to end with one. The time
    // is written without colons, which Windows file names do not allow.
    return DesktopFolder() + QStringLiteral("SQL ") + DateTimeToQDateTime(teraz).toString(QStringLiteral("yyyyMMdd hhmmss"))
           + QStringLiteral(".xml");
}

void EksportujWierszeXML(QSqlDatabase& db, const TZapytanieDanych& zapytanie, const QString& path)
{
    // The rows are all the table's columns, so the table's definition gives their types. It
    // is read first: a server connection streams a forward query's rows and loses them to
    // any other statement run before they are read.
    QList<TKolumnaRowset> kolumny = KolumnyTabeli(db, QStringLiteral("dane"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(zapytanie.Sql);
    if (ok) {
        for (const QVariant& v : zapytanie.Wartosci)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw Exception(QStringLiteral("Nie udało się odczytać wierszy do eksportu.") + kPrzegladCrLf
                        + BladSQLPoPolsku(q.lastError()));
    const QSqlRecord rec = q.record();
    // The counts are compared first, which keeps at(i) within range. Then the names must agree
    // position by position, ignoring letter case, because types are matched to fields by index.
    bool zgodne = kolumny.size() == rec.count();
    for (int i = 0; zgodne && i < rec.count(); ++i)
        zgodne = kolumny.at(i).Nazwa.compare(rec.fieldName(i), Qt::CaseInsensitive) == 0;
    if (!zgodne)
        kolumny.clear();
    // QSaveFile writes to a temporary file and replaces the target only in commit(). An Exception
    // before that leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + path + QStringLiteral(": ") + f.errorString());
    ZapiszRowsetXML(q, kolumny, f);
    if (!f.commit())
        throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + path + QStringLiteral(": ") + f.errorString());
}

QSqlDatabase* BazaAdministratora()
{
    TqWox_dm* dm = qWox_dmJesliJest();
    // Falls back to qWox_dm() when there is no module yet, whereas OstatnieZapytaniaSQL and
    // WierszeUstawien settle for an empty result. The returned pointer refers to the module's own
    // connection, so the caller must not delete it.
    if (!dm)
        dm = qWox_dm();
    return dm && dm->SQLGotowy() ? &dm->Baza() : nullptr;
}

QStringList OstatnieZapytaniaSQL()
{
    TqWox_dm* dm = qWox_dmJesliJest();
    return dm ? dm->OstatnieZapytania : QStringList();
}

QVector<TWierszUstawien> WierszeUstawien(const QString& filtr)
{
    QVector<TWierszUstawien> out;
    TqWox_dm* dm = qWox_dmJesliJest();
    if (!dm || !dm->SQLGotowy())
        return out;
    // A search switches the filter of known options on with it.
    for (const TWierszOpcji& w : dm->WierszeOpcji(!filtr.isEmpty())) {
        // Decided from the key before the filter is applied, because it determines whether the
        // value may take part in the search: for a hidden option only a match in the key keeps the
        // row.
        const bool ukryta = TqWox_dm::OpcjaUkryta(w.Klucz);
        if (!filtr.isEmpty() && !w.Klucz.contains(filtr, Qt::CaseInsensitive)
            && (ukryta || !w.String.toString().contains(filtr, Qt::CaseInsensitive)))
            continue;
        const TOpisOpcji opis = TqWox_dm::OpisOpcji(w);
        TWierszUstawien u;
        u.Sciezka = w.Klucz;
        // a hidden value is never shown, not even sealed
        u.Tekst = ukryta && !w.String.isNull() ? TqWox_dm::MaskaOpcjiUkrytej() : w.String.toString();
        // Three states are kept apart: empty for null, "1" for true and "0" for false. Retro below
        // follows the same pattern with words.
        u.Logiczna = w.Bool.isNull() ? QString() : (w.Bool.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        u.Liczba = w.Integer.toString();
        u.Stanowisko = w.Stanowisko;
        u.Ustawiono = w.Stamp != 0 ? DateTimeToQDateTime(w.Stamp).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
        u.Retro = w.Retro.isNull() ? QString() : (w.Retro.toBool() ? QStringLiteral("TAK") : QStringLiteral("nie"));
        u.Opcja = opis.Opcja;
        u.Ustawienie = opis.Ustawienie;
        u.Rodzaj = opis.Rodzaj;
        u.Kto = opis.Kto;
        out << u;
    }
    return out;
}
