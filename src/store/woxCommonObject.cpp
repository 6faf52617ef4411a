/*
 * Carries a record from a change in memory to its store file and then to its row in the SQL table
 * dane. Changed marks the results as stale and, for an unlocked record of a store, calls Commit;
 * Commit appends the version to the file first and only then writes the row, so the row cannot run
 * ahead of the file. Before a plain write the row's stamp and version are compared with the
 * record's, and a row that is not older is left alone. The remaining methods read the row back or
 * build the record's texts, XML and template fields from its index and contents.
 */
#include "store/woxCommonObject.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxKwoty.h"
#include "core/woxNazwyKlas.h"
#include "core/woxObjectXml.h"
#include "core/woxOdmiana.h"
#include "core/woxReg.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/WoxGenericList.h"
#include "store/SqlWiersze.h"
#include "store/Wox_dm.h"
#include "store/woxDostawcaSQL.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxTransakcjaBazStan.h"
#include "core/woxCompress.h"
#include "core/woxJednostki.h"
#include "core/woxStream.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QVector>
#include <optional>

WOX_DEFINE_CLASS(TwoxCustomCommonObject)

namespace {

const QString commonCrlf = QStringLiteral("\r\n");

// A static inside a function, so classes can be registered from initialisers of other source files
// before this one has run its own.
QVector<const TwoxClass*>& wynikoweKlasy()
{
    static QVector<const TwoxClass*> classes;
    return classes;
}

// Counts the changes to records of the registered classes. Each record remembers the value at
// which its results were computed, so one increment makes them stale everywhere without visiting
// any record.
qint64 zmianyTowarowIFaktur = 0;

// Registering a base class covers the classes derived from it.
bool uniewaznniaWyniki(const TwoxClass& cls)
{
    for (const TwoxClass* c : wynikoweKlasy())
        if (cls.InheritsFrom(c))
            return true;
    return false;
}

// Options are read only when the shell has made its settings object.
bool commonOpcja(int option)
{
    if (!UstawieniaHooks.Create)
        return false;
    // An option that cannot be read counts as switched off, so a caller gets its default behaviour
    // and no exception.
    try {
        return Ustawienia()->GetBool(option);
    } catch (const Exception&) {
        return false;
    }
}

QString bezCrlf(QString text)
{
    text.replace(commonCrlf, QStringLiteral(", "));
    return text;
}

// Takes off one leading T only: TWoxObject becomes WoxObject.
QString bezT(const QString& className)
{
    return className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
}

QString isoZCzasem(TDateTime d) { return d == 0 ? QString() : DateTimeToISO(1, d); }

// Writes an amount with a dot whatever the locale; zero gives an empty text. Units are
// ten-thousandths: 12.5 is 125000 units, which splits into 12 and 5000 and gives 12.5000, while a
// whole 12 stays 12.
QString kwotaKropka(Currency c)
{
    if (c.isZero())
        return QString();
    const qint64 u = c.units();
    // The sign is set aside and put back at the end, because the whole part alone would lose it:
    // -0.05 is -500 units, whose whole part is 0, and the result must be -0.0500.
    const qint64 a = u < 0 ? -u : u;
    QString text = QString::number(a / 10000);
    if (a % 10000)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    return u < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

// Keeps the address of the class, not a copy, so the class object must live as long as the
// program. Registering it again changes nothing.
void ZarejestrujKlaseUniewazniajacaWyniki(const TwoxClass& cls)
{
    if (!wynikoweKlasy().contains(&cls))
        wynikoweKlasy().append(&cls);
}

qint64 LicznikZmianTowarowIFaktur() { return zmianyTowarowIFaktur; }

TwoxCustomCommonObject::TwoxCustomCommonObject(int mode, TwoxSimpleObject* owner) : TWoxObject(mode, owner) {}

TwoxCustomCommonObject::~TwoxCustomCommonObject() = default;

// Null both for a record in no list and for one in a plain list such as a document's lines; most
// methods here use it to tell a stored record from the others.
TBazaX1* TwoxCustomCommonObject::GetBazaX1() const { return dynamic_cast<TBazaX1*>(ParentList()); }

TwoxSimpleObject* TwoxCustomCommonObject::GetWlasciciel() const
{
    // Asked per line and value in a document's totals: a class check, not a cross-cast.
    TwoxObjectList* list = ParentList();
    // The class check is what makes the static_cast valid; a list of another kind has no owner to
    // give.
    return list && list->Is<TWoxList>() ? static_cast<TWoxList*>(list)->GetOwnerObject() : nullptr;
}

// Being in a store is not enough: BezZapisu keeps a single record out of the file, and a class
// that is not registered is not written at all.
bool TwoxCustomCommonObject::IsInRegisteredStore() const
{
    return GetBazaX1() && !BezZapisu && IsClassRegistered(&ClassType());
}

bool TwoxCustomCommonObject::IsInX1Store() const
{
    return GetBazaX1() != nullptr || TWoxObject::IsInX1Store();
}

QString TwoxCustomCommonObject::GetBazaDanych() const
{
    TBazaX1* store = GetBazaX1();
    return store ? store->GetNazwaWyswietlana() : QString();
}

void TwoxCustomCommonObject::SetModified(bool value)
{
    // While cicho_ is set both values are dropped, so a quiet change neither marks the record nor
    // clears a mark it already has.
    if (cicho_)
        return;
    TWoxObject::SetModified(value);
}

void TwoxCustomCommonObject::Changed()
{
    TWoxObject::Changed();
    // The results and the property list were derived from the old contents, so both go before
    // anything below can save or read the record.
    SetWynikiAktualne(false);
    SetPropList(nullptr);
    if (uniewaznniaWyniki(ClassType()))
        ++zmianyTowarowIFaktur;
    // Outside a lock every change is a commit of its own and appends a record to the file. Setters
    // that belong together should stand between Lock and Unlock, which leaves a single commit.
    if (!IsLocked() && GetBazaX1())
        Commit();
    // The document of a line is saved with the line (the base already told a direct owner).
    auto* owner = dynamic_cast<TWoxObject*>(GetWlasciciel());
    // An owner that is not a TWoxObject comes out of the cast as null and is passed over.
    if (owner && owner != Owner())
        owner->SetModified(true);
}

void TwoxCustomCommonObject::Commit()
{
    // False until the file has taken the version, so every early way out of this method leaves it
    // false.
    ostatniZapisUdany_ = false;
    // A record that is not meant for a store has nothing pending: its mark is cleared and neither
    // file nor SQL is touched.
    if (!IsInRegisteredStore()) {
        SetModified(false);
        return;
    }
    TWoxObject::Commit();
    // Asked for after the base commit and checked again, because the earlier test says nothing
    // about what that call leaves behind.
    TBazaX1* store = GetBazaX1();
    if (!store) {
        MsgInfoJoin({QStringLiteral("Nie można zapisać obiektu"), NazwaKlasyPolskaJesliZnana(*this), QStringLiteral("do bazy, baza nie istnieje!"),
                     commonCrlf, GetNazwaObiektu()});
        return;
    }
    bool stored = false;
    try {
        stored = store->ZapiszObiekt(this);
        if (stored) {
            // Windows are told and the mark is cleared only after the file has accepted the
            // version; a refused record stays modified and can be saved again.
            store->ListChanged();
            SetModified(false);
        }
    } catch (const EAbort&) {
        // Already reported by whoever cancelled.
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Zapisanie zmian obiektu"), NazwaKlasyPolskaJesliZnana(*this), QStringLiteral("w bazie"),
                      store->GetNazwaWyswietlana(), QStringLiteral("nie powiodło się."), commonCrlf, sGUID(), commonCrlf,
                      e.Message()},
                     &e);
    }
    // A row must never describe a version the store file does not hold: without the store
    // write the row and the last-saved values stay as they were, and the change stays pending.
    if (!stored)
        return;
    // Set before the SQL part on purpose: the save counts as done once the file holds it, and
    // trouble with the row below does not take that back.
    ostatniZapisUdany_ = true;
    try {
        // Flags 0 ask for the comparison with the existing row, so a row that is as new or newer
        // is not overwritten.
        ZapiszDoSQL(0, true, true);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Zapisanie zmian obiektu"), NazwaKlasyPolskaJesliZnana(*this), QStringLiteral("do bazy SQL nie powiodło się."),
                      commonCrlf, sGUID(), commonCrlf, e.Message()},
                     &e);
    }
    // These values are an extra. The record is stored by now, so a failure here is dropped and
    // must not look like a failed save.
    try {
        zapiszOstatnie();
    } catch (const Exception&) {
    }
}

// Keeps the last saved record's number, date, amount, title, class and GUID under the store's own
// key; the next save in that store replaces them.
void TwoxCustomCommonObject::zapiszOstatnie()
{
    TBazaX1* store = GetBazaX1();
    if (!store)
        return;
    TIndeks* ix = GetIndeks();
    TwoxReg reg(store->RegKey());
    reg.SetString(QStringLiteral("Numer"), ix->Numer);
    reg.SetString(QStringLiteral("Data"), isoZCzasem(ix->Data));
    reg.SetString(QStringLiteral("Kwota"), kwotaKropka(ix->Kwota));
    reg.SetString(QStringLiteral("Tytuł"), ix->Tytul);
    reg.SetString(QStringLiteral("Class"), ClassName());
    reg.SetString(QStringLiteral("GUID"), sGUID());
}

// ---- The row of table "dane" ----

namespace {

// Quotes are removed before the cut, so they do not use up any of the max characters.
QString commonBezCudzyslowow(QString text, int max)
{
    text.remove(QLatin1Char('"'));
    text.remove(QLatin1Char('\''));
    return text.left(max);
}

// Gives a null that still has the text type, so the column receives NULL and not an empty string.
QVariant commonTekstLubNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text); }

} // namespace

// The record's whole contents, packed, for the row. A record in a list that is not a store, such
// as a document line, gives an empty text; one in no list at all is packed.
QString TwoxCustomCommonObject::GetBase64()
{
    if (!InheritsFrom(TWoxCommonObject::StaticClass()) || (ParentList() && !GetBazaX1()))
        return QString();
    TwoxStream record;
    record.WriteObject(this, true, 13);
    // Writing leaves the position at the end, and packing has to start from the beginning.
    record.Seek(0);
    TwoxStream packed;
    if (!CompressStream(record, packed))
        return QString();
    // Each byte becomes one character, so the text's length is the packed size that goes into
    // _base64_size.
    return QString::fromLatin1(packed.Data());
}

// Fills the two lists in step: the value at an index belongs to the name at the same index, and
// the caller binds them in that order. The GUID column is included only when zGuid asks for it.
void KolumnyWierszaSQL(TwoxCustomCommonObject& record, bool zGuid, QStringList& names, QVariantList& values)
{
    const auto add = [&](const QString& name, const QVariant& value) {
        names << name;
        values << value;
    };
    const QString guid = record.sGUID();
    if (zGuid)
        add(QStringLiteral("_guid"), guid);
    TBazaX1* store = record.GetBazaX1();
    const QString payload = record.GetBase64();
    // A class missing from the registry is written with class id 0.
    const TWoxRecObject* entry = FindClass(&record.ClassType());
    add(QStringLiteral("_id_listy"), store ? QVariant(store->GetNazwaWyswietlana()) : QVariant(QMetaType::fromType<QString>()));
    add(QStringLiteral("_iso_stamp"), IsoStampWiersza(record.Znacznik_Stamp()));
    add(QStringLiteral("_wersja"), record.Znacznik_Ver());
    add(QStringLiteral("_class"), record.ClassName());
    add(QStringLiteral("_classID"), entry ? int(entry->ClassId()) : 0);
    add(QStringLiteral("_base64_size"), int(payload.size()));
    add(QStringLiteral("_base64"), payload);
    // A deleted record sends only its identity, contents and mark. In an update the date, number
    // and client columns are not named, so the row keeps what it had there.
    if (record.GetUsuniety()) {
        add(QStringLiteral("_usuniety"), 1);
    } else {
        TIndeks* ix = record.GetIndeks();
        add(QStringLiteral("_data"), SqlData(ix->Data));
        add(QStringLiteral("_termin"), SqlData(ix->Termin));
        add(QStringLiteral("_kwota"), ix->Kwota.isZero() ? QVariant(QMetaType::fromType<qlonglong>()) : SqlKwota(ix->Kwota));
        add(QStringLiteral("_numer"), commonTekstLubNull(commonBezCudzyslowow(ix->Numer, 64)));
        add(QStringLiteral("_nazwa"), commonTekstLubNull(commonBezCudzyslowow(ix->Tytul, 255)));
        auto* client = dynamic_cast<TDane*>(ix->Client());
        if (client && !client->Puste()) {
            // The client is identified by NIP, and by Regon only when there is no NIP.
            QString id = client->NIP();
            if (id.isEmpty())
                id = client->Regon();
            add(QStringLiteral("_klient_guid"), commonTekstLubNull(client->DaneGUID()));
            add(QStringLiteral("_klient_nazwa"), commonTekstLubNull(commonBezCudzyslowow(client->Nazwa(), 255)));
            add(QStringLiteral("_klient_id"), commonTekstLubNull(commonBezCudzyslowow(id, 24)));
        } else {
            // The nulls are written explicitly: left out of an update, the columns would keep the
            // client of an earlier version.
            const QVariant none(QMetaType::fromType<QString>());
            add(QStringLiteral("_klient_guid"), none);
            add(QStringLiteral("_klient_nazwa"), none);
            add(QStringLiteral("_klient_id"), none);
        }
        // A restored object must not keep the deleted mark of its row.
        add(QStringLiteral("_usuniety"), 0);
    }
}

bool TwoxCustomCommonObject::ZapiszDoSQL(quint8 flags, bool showErrors, bool showCursor)
{
    // Inside a unit of store writes the row joins the unit's SQL transaction, committed once
    // the files hold the records and rolled back with them. Each row is a savepoint of its
    // own: a refused statement (a row another workstation wrote first) is taken back alone and
    // the transaction goes on, as a single save goes on after it.
    TStanTransakcji* unit = TStanTransakcji::Biezacy();
    TqWox_dm* dm = qWox_dmJesliJest();
    // The unit has already failed, so a row written now would not be kept.
    if (unit && unit->Nieudana)
        return false;
    // Without a unit, a working connection or the unit's SQL transaction there is nothing to put a
    // savepoint into, and the row is written as a single save.
    if (!unit || !dm || !dm->SQLGotowy() || dm->PolaczenieUtracone() || !unit->TransakcjaSQL(*dm))
        return zapiszDoSQL(flags, showErrors, showCursor);
    const auto statement = [dm](const char* sql) {
        QSqlQuery q(dm->Baza());
        return q.exec(QString::fromLatin1(sql));
    };
    if (!statement("SAVEPOINT wox_wiersz"))
        return zapiszDoSQL(flags, showErrors, showCursor);
    bool ok = false;
    try {
        ok = zapiszDoSQL(flags, showErrors, showCursor);
    } catch (...) {
        // The exception goes on to the caller, but the savepoint must be undone first or the
        // half-done statement would remain part of the unit's transaction.
        statement("ROLLBACK TO SAVEPOINT wox_wiersz");
        statement("RELEASE SAVEPOINT wox_wiersz");
        throw;
    }
    if (!ok)
        statement("ROLLBACK TO SAVEPOINT wox_wiersz");
    // ROLLBACK TO undoes the work but keeps the savepoint itself, so the release is needed after
    // success and after refusal alike.
    statement("RELEASE SAVEPOINT wox_wiersz");
    return ok;
}

// Flags decide how the row is written: 0 looks at the row and chooses, 1 inserts without looking,
// and bit 2 updates without looking. True means the statement ran or the row proved to be current
// already after a failed try.
bool TwoxCustomCommonObject::zapiszDoSQL(quint8 flags, bool showErrors, bool showCursor)
{
    TqWox_dm* dm = qWox_dmJesliJest();
    // A unit of writes holds its SQL transaction on this connection: a new connection would
    // leave it behind (the rows follow when the unit has ended).
    const bool unit = TTransakcjaBaz::Trwa();
    // The server's driver closes a connection it found broken during a read that did not ask
    // after it: that server is lost, not switched off, and the change waits like any other.
    if (dm && !dm->SQLGotowy() && !dm->PolaczenieUtracone() && !dm->PolaczenieDziala() && dm->PolaczenieUtracone()) {
        // The condition asks PolaczenieUtracone twice because PolaczenieDziala, called in between,
        // may be what discovers the break.
        dm->ZglosUtrate(GetBazaDanych());
        return false;
    }
    // A server lost earlier is tried again first; while it stays away the change waits in the
    // store file (written before this) and the user hears it once.
    if (dm && dm->PolaczenieUtracone() && (unit || !dm->Wznow())) {
        // Inside a unit the test of unit comes first and Wznow is not called, so the unit's
        // transaction keeps its connection.
        dm->ZglosUtrate(GetBazaDanych());
        return false;
    }
    if (!dm || !dm->SQLGotowy()) {
        // Reached when SQL is absent or not ready without having been lost, so no later retry is
        // promised and the user is told that the databases will need synchronising.
        MsgInfoJoin({QStringLiteral("Baza SQL nie jest aktywna."), commonCrlf, QStringLiteral("Zmiana nie została zapisana do SQL."), commonCrlf,
                     commonCrlf, QStringLiteral("Nie powinieneś kontynuować pracy aplikacji do czasu rozwiązania problemu. "), commonCrlf,
                     QStringLiteral("Po rozwiązaniu problemu z dostępem do SQL konieczne będzie zsynchronizowanie baz danych.")});
        return false;
    }
    TStatusADO status;
    if (!(flags & 3)) {
        GetStatusSQL(status);
        // Leaving a skipped record or an up-to-date row alone also answers false, so false does
        // not always mean an error.
        if (GetPominiety() || (status.Znaleziony && !status.DoZapisu))
            return false;
    }
    const bool update = status.Znaleziony || (flags & 2);
    QStringList names;
    QVariantList values;
    // In a plain update of a row that was found the GUID stays out of the SET list and is used
    // only to select the row.
    KolumnyWierszaSQL(*this, !status.Znaleziony || flags != 0, names, values);
    const QString guid = sGUID();
    const QString sql = update ? SqlUpdateText(QStringLiteral("dane"), names, QStringLiteral("\"_guid\"=?"))
                               : SqlInsertText(QStringLiteral("dane"), names);
    // Bound last, because the placeholder of the WHERE clause comes after those of the columns.
    if (update)
        values << guid;
    // the SQL-wait cursor while the statement runs, gone before any box and on every way out
    std::optional<TKlepsydra> klepsydra;
    if (showCursor)
        klepsydra.emplace();
    QSqlError error;
    {
        // the record is in its store file already: the row's commit does not wait for the disk
        const TZapisWierszyRekordow wiersze(dm);
        QSqlQuery q(dm->Baza());
        if (q.prepare(sql)) {
            for (const QVariant& v : values)
                q.addBindValue(v);
            if (q.exec())
                return true;
        }
        // Copied out before the block ends, as the query and the commit setting end with it.
        error = q.lastError();
    }
    // The user gets the reason in Polish and the statement (its values are bound, not in it).
    LogMsg(QStringLiteral("Nie można zapisać obiektu ") + guid + QStringLiteral(" w tabeli dane: ") + error.text().simplified() +
           QLatin1Char('\t') + sql);
    // Separates a refused statement from a broken connection: the first can be compared and
    // repeated on the same connection, the second needs a new one.
    if (dm->PolaczenieDziala()) {
        // Another workstation (or the catch-up of rows a store holds) wrote the row between the
        // look and the insert: it is compared again and, when older, updated.
        if (!update && !(flags & 3)) {
            TStatusADO now;
            GetStatusSQL(now);
            // A row that is not older already does the job. Otherwise the repeated call finds the
            // row and goes by UPDATE, a path this branch excludes, so the two do not keep calling
            // each other.
            if (now.Znaleziony)
                return !now.DoZapisu || ZapiszDoSQL(flags, showErrors, showCursor);
        }
    } else {
        // A server that restarted answers a new connection at once: the rows the stores hold
        // (this one among them) are written as it opens.
        // Once: a server that drops every new connection again is reported, not chased.
        static thread_local bool ponownie = false;
        if (!ponownie && !unit && dm->Wznow()) {
            // Set only for the retry. Koniec clears it on every way out, exceptions included; if
            // it stayed set, this thread would never reconnect here again.
            ponownie = true;
            struct Koniec {
                ~Koniec() { ponownie = false; }
            } koniec;
            TStatusADO now;
            GetStatusSQL(now);
            // The look comes first because reconnecting may already have written this record, and
            // then there is nothing left to do.
            return (now.Znaleziony && !now.DoZapisu) || ZapiszDoSQL(flags, showErrors, showCursor);
        }
        dm->ZglosUtrate(GetBazaDanych());
        return false;
    }
    // The wait cursor has to go before the message box appears.
    klepsydra.reset();
    if (showErrors)
        MsgErrorJoin({QStringLiteral("Nie można zapisać obiektu w bazie danych."), commonCrlf, BladSQLPoPolsku(error), commonCrlf, sql});
    return false;
}

// Compares the record with its row. No SQL, a failed query and a missing row all leave Znaleziony
// false, so callers cannot tell them apart by it.
void TwoxCustomCommonObject::GetStatusSQL(TStatusADO& status)
{
    status = TStatusADO();
    TqWox_dm* dm = qWox_dmJesliJest();
    if (!dm || !dm->SQLGotowy())
        return;
    // The record's stamp goes through the same text form as the row's, so both sides are compared
    // at the same precision.
    const QString ownStamp = IsoStampWiersza(Znacznik_Stamp());
    const TDateTime ownTime = ISOToDateTime(ownStamp);
    const QString guid = sGUID();
    QSqlQuery q(dm->Baza());
    q.prepare(QStringLiteral("SELECT \"_wersja\", \"_iso_stamp\", \"_guid\", \"_numer\", \"_data\", \"_kwota\", \"_klient_id\" FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(guid);
    if (!q.exec() || !q.next())
        return;
    // The database may compare text less strictly than this; going on with another record's row
    // would compare the wrong versions.
    if (q.value(2).toString() != guid)
        AbortMsg(QStringLiteral("Nieprawidłowe wyszukiwanie wg GUID ") + guid);
    status.Znaleziony = true;
    status.Wersja = q.value(0).toInt();
    status.IsoStamp = q.value(1).toString();
    status.Numer = q.value(3).toString();
    status.Data = DataZSql(q.value(4));
    status.Kwota = KwotaZSql(q.value(5));
    status.KlientID = q.value(6).toString().remove(QLatin1Char('-'));
    // With equal stamp and version there is nothing to decide and both answers keep their initial
    // values.
    if (status.IsoStamp != ownStamp || status.Wersja != Znacznik_Ver()) {
        const TDateTime rowTime = status.IsoStamp.isEmpty() ? 0 : ISOToDateTime(status.IsoStamp);
        // A later stamp or a higher version is enough for the row to count as newer. For a record
        // at version 5 saved at 10:00, a row at version 6 from 10:05 is newer. A record without a
        // version or stamp of its own is not called outdated.
        status.NowszyWSQL = Znacznik_Ver() != 0 && Znacznik_Stamp() != 0 &&
                            ((!status.IsoStamp.isEmpty() && rowTime > ownTime) || Znacznik_Ver() < status.Wersja);
        // The row is left alone only when both its stamp and its version have caught up. Against
        // version 5 of 10:00, a row at version 4 of 9:00 is to be written, one at version 6 of
        // 10:05 is not, and a row without a stamp is always to be written.
        status.DoZapisu = !(!status.IsoStamp.isEmpty() && rowTime >= ownTime && status.Wersja >= Znacznik_Ver());
    }
}

// Adds the view of the SQL table to the record's own outdated mark. The inherited answer stands
// when it is already true, when the record is in no store or when SQL is not ready.
bool TwoxCustomCommonObject::NieaktualnyWgSQL()
{
    const bool inherited = GetNieaktualny();
    TqWox_dm* dm = qWox_dmJesliJest();
    if (inherited || !GetBazaX1() || !dm || !dm->SQLGotowy())
        return inherited;
    auto* self = this;
    TStatusADO status;
    self->GetStatusSQL(status);
    // The record has no row yet, so it is written now; it counts as outdated only if that write
    // fails.
    if (!status.Znaleziony)
        return !self->ZapiszDoSQL(0, true, true);
    if (status.NowszyWSQL) {
        // The finding is kept on the record, so the next call answers from the mark without a
        // query.
        self->SetNieaktualny(true);
        return true;
    }
    return inherited;
}

void TwoxCustomCommonObject::GetZnacznik(TZnacznik& marker) const
{
    // Cleared first, so a missing connection or failed query leaves an empty marker. A query that
    // ran but found no row sets Pominiety, which lets the caller tell the two apart.
    marker.Clear();
    TqWox_dm* dm = qWox_dmJesliJest();
    if (!dm || !dm->SQLGotowy())
        return;
    QSqlQuery q(dm->Baza());
    q.prepare(QStringLiteral("SELECT \"_guid\", \"_classID\", \"_wersja\", \"_iso_stamp\", \"_usuniety\", \"_data\", \"_kwota\", \"_numer\" FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(const_cast<TwoxCustomCommonObject*>(this)->sGUID());
    if (!q.exec())
        return;
    if (!q.next()) {
        marker.Pominiety = 1;
        return;
    }
    marker.SetGuidString(q.value(0).toString());
    marker.ClassId = quint16(q.value(1).toInt());
    marker.Ver = q.value(2).toInt();
    marker.Stamp = q.value(3).toString().isEmpty() ? 0 : ISOToDateTime(q.value(3).toString());
    marker.Usuniety = q.value(4).toInt() != 0 ? 1 : 0;
    marker.DataDokumentu = DataZSql(q.value(5));
    // Stored as raw units, ten-thousandths of the currency, not as whole money.
    marker.Kwota = KwotaZSql(q.value(6)).units();
    marker.SetNumerText(q.value(7).toString());
}

// Lists the row's columns that hold something, one to a line. The packed contents and binary
// columns appear only by size. A record without a row gives an empty text, and a failed query
// gives its error.
QString TwoxCustomCommonObject::OpisWierszaSQL()
{
    TqWox_dm* dm = qWox_dmJesliJest();
    if (!dm || !dm->SQLGotowy())
        return QStringLiteral("Baza SQL nie jest aktywna.");
    QSqlQuery q(dm->Baza());
    q.prepare(QStringLiteral("SELECT * FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(sGUID());
    if (!q.exec())
        return BladSQLPoPolsku(q.lastError());
    QStringList lines;
    while (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = q.value(i);
            const QString text = v.toString();
            if (v.isNull() || text.isEmpty())
                continue;
            const QString name = r.fieldName(i);
            if (name == QLatin1String("_base64"))
                lines << name + QStringLiteral(":: MEMO ") + SizeTextShort(qint32(text.size()));
            else if (v.typeId() == QMetaType::QByteArray)
                lines << name + QStringLiteral(":: BLOB") + SizeTextShort(qint32(v.toByteArray().size()));
            else
                lines << name + QStringLiteral(":: ") + text;
        }
    }
    return lines.join(commonCrlf);
}

void TwoxCustomCommonObject::SetUsuniety(bool value)
{
    // Asks only when the mark is about to be set for the first time; clearing it or setting it
    // again needs no consent. The mark below is reached only if the question returns, so a refusal
    // leaves the record as it was.
    if (GetWprowadzonyDoObrotu() && value && !GetUsuniety())
        AskOrAbortJoin({QStringLiteral("Tego obiektu nie można oznaczyć jako usunięty! Został oznaczony jako wprowadzony do obrotu."),
                        commonCrlf, QStringLiteral("Data wprowadzenia do obrotu: "), DateTextNZ(GetDataWprowadzeniaDoObrotu()),
                        commonCrlf, GetNazwaObiektu()},
                       QStringLiteral("Oznacz mimo wszystko. Rozumiem, że rejestry księgowe mogą być nieprawidłowe."));
    TWoxObject::SetUsuniety(value);
}

// Returning normally is the permission to delete; a refusal leaves through the abort raised by the
// question.
void TwoxCustomCommonObject::CheckCanDelete()
{
    if (!GetWprowadzonyDoObrotu())
        return;
    AskOrAbortJoin({QStringLiteral("Tego obiektu nie można usunąć! Został oznaczony jako wprowadzony do obrotu."), commonCrlf,
                    QStringLiteral("Data wprowadzenia do obrotu: "), DateTextNZ(GetDataWprowadzeniaDoObrotu()), commonCrlf,
                    GetNazwaObiektu()},
                   QStringLiteral("Usuń mimo wszystko. Rozumiem, że rejestry księgowe mogą być nieprawidłowe."));
}

TIndeks* TwoxCustomCommonObject::BuildIndeks() { return TWoxObject::BuildIndeks(); }

TWoxBaseObject* TwoxCustomCommonObject::GetNadawca()
{
    // An issued record starts with a copy of the own company as its sender; the copy is made
    // on first use and is not an edit.
    if (!nadawcaGotowy_) {
        // Set before the copy is made, so a call of GetNadawca during the copying does not start
        // it again. It also means one attempt per object: if the own company is not available now,
        // it is not tried later.
        nadawcaGotowy_ = true;
        if (!NadawcaIfAny() && IsWystawiany() && StoreServices().WlasnaFirma)
            if (const TWoxBaseObject* own = StoreServices().WlasnaFirma())
                BezZmian([&] { SetNadawca(own); });
    }
    return TWoxObject::GetNadawca();
}

bool TwoxCustomCommonObject::GetWynikiAktualne()
{
    // Results computed when the counter stood at 7 stop being current as soon as some registered
    // record changes and it reaches 8. They then stay stale until SetWynikiAktualne(true).
    if (zmianyTowarowIFaktur > wynikiLicznik_)
        wynikiAktualne_ = false;
    return wynikiAktualne_;
}

void TwoxCustomCommonObject::SetWynikiAktualne(bool value)
{
    wynikiAktualne_ = value;
    // The counter is noted only when results become current; it marks the state of the data they
    // were computed from.
    if (value)
        wynikiLicznik_ = zmianyTowarowIFaktur;
}

// The record in words for messages: class, title, number, date and amount, with the client's name
// on a second line. Empty title, number or date are left out, but the amount is always there.
QString TwoxCustomCommonObject::GetNazwaObiektu()
{
    TIndeks* ix = GetIndeks();
    QString text = bezT(ClassName());
    // Line breaks inside the title and number turn into commas, so the break before the client is
    // the only one added here.
    for (const QString& part : {bezCrlf(ix->Tytul), bezCrlf(ix->Numer)})
        if (!part.isEmpty())
            text += QLatin1Char(' ') + part;
    const QString date = DateTextNZ(ix->Data);
    if (!date.isEmpty())
        text += QStringLiteral(", ") + date;
    text += QStringLiteral(", ") + ZlotyText(false, ix->Kwota);
    if (ix->Client())
        text += commonCrlf + ix->NazwaKlienta();
    return text;
}

QString TwoxCustomCommonObject::GetZnacznikText() const
{
    // GetIndeks is not const, hence the cast.
    auto* self = const_cast<TwoxCustomCommonObject*>(this);
    TIndeks* ix = self->GetIndeks();
    QString text = JoinValues(QStringLiteral(" "), {ix->Numer, DateTextNZ(ix->Data), MoneyTextNZ(true, ix->Kwota), ix->Tytul});
    if (auto* client = dynamic_cast<TDane*>(ix->Client()))
        text += commonCrlf + SafeDaneText(client, 1);
    // The conversion runs over the whole text, client included, and only when a < suggests markup,
    // so plain text passes unchanged.
    if (text.contains(QLatin1Char('<')))
        text = HtmlToPlainText(text);
    return text;
}

void TwoxCustomCommonObject::FillPlaceholders(TCustomWoxStrings& strings)
{
    TWoxObject::FillPlaceholders(strings);
    // User and computer names go through SafeFileName; the program's name is added as it is.
    strings.Add(QStringLiteral("_USER=") + SafeFileName(UserName()));
    strings.Add(QStringLiteral("_KOMP=") + SafeFileName(ComputerName()));
    strings.Add(QStringLiteral("_PROG=") + StoreServices().NazwaProgramu());
}

// Builds the sentence to be read aloud: class, number, then the title or the count of items, and
// the amount after a line break.
QString TwoxCustomCommonObject::GetTekstDoCzytania()
{
    TIndeks* ix = GetIndeks();
    QString middle;
    // Option 128 puts the title in place of the item count. Without it a record that has no item
    // list gets no middle part, while an empty list is still spoken as an empty document.
    if (commonOpcja(128)) {
        middle = ix->Tytul;
    } else if (ix->_items1()) {
        // the count phrase carries its number itself
        middle = PluralText(ix->_items1()->Count(), QStringLiteral("pozycja"), QStringLiteral("pozycje"),
                            QStringLiteral("pozycji"), QStringLiteral("dokument jest pusty"));
    }
    QString amount = MoneyTextNZ(true, ix->Kwota);
    // Ordinary and non-breaking spaces both go, so an amount grouped as 1 234 is read as the
    // single number 1234.
    amount.remove(QLatin1Char(' '));
    amount.remove(QChar(0x00A0));
    return JoinValues(QStringLiteral(" "), {bezT(ClassName()), ix->Numer, middle, commonCrlf, amount});
}

// Does nothing when no speech service has been connected.
void TwoxCustomCommonObject::CzytajNaGlos()
{
    if (StoreServices().Powiedz)
        StoreServices().Powiedz(GetTekstDoCzytania(), commonOpcja(126), commonOpcja(127));
}

QString TwoxCustomCommonObject::GetXML() { return GetXMLTryb(1); }

// Only the lowest bit of mode counts: 1 and 3 give the same text, and so do 0 and 2.
QString TwoxCustomCommonObject::GetXMLTryb(int mode) { return ObjectToXmlString(this, nullptr, (mode & 1) != 0, false); }

QString TwoxCustomCommonObject::GetXMLZanonimizowany() { return ObjectToXmlString(this, nullptr, false, true); }

QString TwoxCustomCommonObject::GetJSON()
{
    // Empty when no JSON service has been connected.
    return StoreServices().JSONObiektu ? StoreServices().JSONObiektu(*this, 1) : QString();
}

// Collects the field names written in square brackets in a template, each with a single space as
// its value. The caller owns the returned list.
TWoxStrings* TwoxCustomCommonObject::PolaSzablonu(const QString& templateText)
{
    auto* fields = new TWoxStrings();
    QString name;
    bool inside = false;
    for (QChar c : templateText) {
        // A new bracket starts the name afresh, so [a[b] gives b; a closing bracket without an
        // opening one is ignored.
        if (c == QLatin1Char('[')) {
            inside = true;
            name.clear();
        } else if (c == QLatin1Char(']')) {
            // Only short simple names pass: a template with [Numer], [If:x] and [a.b] yields Numer
            // alone. Names over 64 characters or with a space, dot or carriage return are treated
            // as ordinary text.
            if (inside && !name.isEmpty() && name.size() <= 64 && !name.contains(QLatin1Char(' ')) &&
                !name.contains(QLatin1Char('.')) && !name.contains(QLatin1Char('\r')) && name != QLatin1String("#") &&
                !name.startsWith(QLatin1String("If:"), Qt::CaseInsensitive))
                fields->SetLine(name, QStringLiteral(" "));
            inside = false;
            name.clear();
        } else if (inside) {
            name += c;
        }
    }
    return fields;
}

bool TwoxCustomCommonObject::ZapiszXML(const QString& fileName)
{
    // An empty name answers false without a message; a failed write below is reported to the user.
    if (fileName.isEmpty())
        return false;
    // the SQL-wait cursor while the file is written, gone before any box and on every way out
    std::optional<TKlepsydra> klepsydra(std::in_place);
    try {
        // the object XML declares UTF-8, and its bytes are what it declares
        const QString xml = GetXML();
        // Thrown inside the try so that a failed write and an error while building the XML end in
        // the same message.
        if (!WriteTextFile(fileName, xml, TTextEncoding::Utf8))
            throw Exception(QStringLiteral("Nie można zapisać pliku."));
    } catch (const EAbort&) {
        // An abort ends the save without a further message.
        return false;
    } catch (const Exception& e) {
        // Removed by hand because the message box opens while the cursor object is still alive.
        klepsydra.reset();
        MsgErrorJoin({QStringLiteral("Nie można było zapisać pliku XML!"), commonCrlf, e.Message(), commonCrlf, fileName,
                      commonCrlf, GetNazwaObiektu()},
                     &e);
        return false;
    }
    return true;
}
