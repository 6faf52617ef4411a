/*
 * Keeps lists of record objects in memory: loads them from a stream, merges later versions of the
 * same records, finds them by GUID, number or index name, and writes them back behind a count.
 * LoadFromStream takes the count and appends that many objects, while WczytajStrumien reads
 * records up to the end of the stream and adds, replaces or drops objects by GUID. A replaced or
 * dropped object moves to wycofane_ and lives there until it is handed back or FreeAll runs. Code
 * that changes items_ directly must also keep index_ in step and call ZbiorPozycjiZmieniony.
 * TwoxTempList holds selections that are not streamed, and TwoxInnerList is a list inside an owner
 * object.
 */
#include "store/WoxList.h"

#include "core/WoxFiles.h"
#include "core/woxBaseObject.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxZbiorPozycji.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxCommonObject.h"
#include "store/woxPlikX1.h"

#include <QSet>
#include <QStringList>
#include <atomic>

WOX_DEFINE_CLASS(TWoxList,
    WOX_PROP_RO(Usunietych, Usunietych),
    WOX_PROP_RO(Podmienionych, Podmienionych),
    WOX_DATE(DataBudowy, DataBudowy, SetDataBudowy))
WOX_DEFINE_CLASS(TwoxTempList)
WOX_DEFINE_CLASS(TwoxInnerList)

namespace {

// Raised by the TwoxInnerList constructor and lowered by its destructor; atomic, so lists made on
// different threads are still counted correctly.
std::atomic<qint64> innerListsAlive{0};

// Reads the GUID from the object's marker at the moment of asking, so it can differ from the key
// under which index_ holds the object. That is why lookups compare it again after a hit. A null
// object gives an empty string.
QString listGuidOf(T_WoxBaseObject* o) { return o ? o->Znacznik().GuidString() : QString(); }

} // namespace

// Writes a 16-bit word and then an integer in all three ranges, so the count takes the same room
// whatever its value and SaveItems can write it again in place. Counts of 32768 to 65535 go into
// the word as negative numbers: 40000 becomes 32767 - 40000 = -7233. Above that the word is -32768
// and the integer holds the count.
void ZapiszLicznikListy(TwoxBaseStream& stream, int count)
{
    if (count <= 32767) {
        stream.WriteWord(qint16(count));
        stream.WriteInteger(0);
    } else if (count <= 65535) {
        stream.WriteWord(qint16(32767 - count));
        stream.WriteInteger(0);
    } else {
        stream.WriteWord(-32768);
        stream.WriteInteger(count);
    }
}

// The reverse of ZapiszLicznikListy: -7233 gives 32767 + 7233 = 40000.
int CzytajLicznikListy(TwoxBaseStream& stream)
{
    const qint16 w = stream.ReadWord();
    const qint32 d = stream.ReadInteger();
    // The word -32768 has two meanings, told apart by the integer: with 0 behind it the count is
    // 32767 + 32768 = 65535, with a positive number that number is the count.
    if (w == -32768 && d > 0)
        return d;
    if (w < 0)
        return 32767 - w;
    return w;
}

TWoxList::TWoxList(int capacity) : T_woxList(capacity) {}

TWoxList::~TWoxList() = default;

// Builds the GUID index on first need, from whatever items_ holds then. Null slots, left by
// deletions merged in WczytajStrumien, are skipped; records marked deleted are indexed too, so a
// finder that must hide them checks for itself.
void TWoxList::ensureIndex()
{
    if (indexBuilt_)
        return;
    index_.clear();
    index_.reserve(items_.size());
    for (T_WoxBaseObject* o : std::as_const(items_))
        if (o)
            index_.insert(listGuidOf(o), o);
    indexBuilt_ = true;
}

void TWoxList::IndeksDodaj(T_WoxBaseObject* object)
{
    // Before the index is built there is nothing to keep up: ensureIndex will pick the object up
    // from items_.
    if (indexBuilt_ && object)
        index_.insert(listGuidOf(object), object);
}

void TWoxList::IndeksUsun(T_WoxBaseObject* object)
{
    if (!indexBuilt_ || !object)
        return;
    const QString guid = listGuidOf(object);
    // The key is removed only if it leads to this very object, so another object with the same
    // GUID keeps its entry.
    if (index_.value(guid) == object) {
        index_.remove(guid);
        return;
    }
    // The GUID changed since the object was indexed: drop every entry of it.
    for (auto it = index_.begin(); it != index_.end();) {
        if (it.value() == object)
            it = index_.erase(it);
        else
            ++it;
    }
}

void TWoxList::IndeksWyczysc()
{
    // Oproznij empties the items too.
    ZbiorPozycjiZmieniony(this);
    // The index holds plain pointers, so it must go before the objects do; with indexBuilt_ false
    // the next lookup builds it afresh.
    index_.clear();
    indexBuilt_ = false;
}

// Takes ownership of an object that has left its slot and marks it out of date instead of deleting
// it, so pointers still held elsewhere stay valid until FreeAll. The caller clears or refills the
// slot first; the parent link is cut only if it still points to this list.
void TWoxList::Wycofaj(T_WoxBaseObject* object)
{
    if (!object)
        return;
    IndeksUsun(object);
    if (object->ParentList() == this)
        object->SetParentList(nullptr);
    object->SetNieaktualny(true);
    wycofane_.emplace_back(object);
}

// Gives ownership of a withdrawn object back to the caller; an object that is not among the
// withdrawn ones answers nullptr and changes nothing.
std::unique_ptr<T_WoxBaseObject> TWoxList::OddajWycofany(T_WoxBaseObject* object)
{
    for (auto it = wycofane_.begin(); it != wycofane_.end(); ++it)
        if (it->get() == object) {
            std::unique_ptr<T_WoxBaseObject> out = std::move(*it);
            wycofane_.erase(it);
            return out;
        }
    return nullptr;
}

// Puts another object into an existing slot, so the positions of all other items stay as they
// were. The index must be valid, as it is not checked here. The old object goes to wycofane_, not
// to deletion.
void TWoxList::Podmien(int index, T_WoxBaseObject* now)
{
    // Asked before anything changes, so a failure leaves the slot as it was.
    const bool link = now && GetLinkMode() != 0;
    T_WoxBaseObject* old = items_[index];
    items_[index] = now;
    ZbiorPozycjiZmieniony(this);
    if (link)
        now->SetParentList(this);
    if (old)
        Wycofaj(old);
    // Comes after Wycofaj, because in a merge both versions carry the same GUID: the old entry is
    // taken out first and the new object then gets the key.
    IndeksDodaj(now);
}

T_WoxBaseObject* TWoxList::ZnajdzWgGUID(const QString& guid) { return ZnajdzWgGUIDW(guid, nullptr, false); }

T_WoxBaseObject* TWoxList::ZnajdzWgGUIDKlasy(const QString& guid, const TwoxClass* cls)
{
    return guid.isEmpty() ? nullptr : ZnajdzWgGUIDW(guid, cls, false);
}

// Answers only a live record, and with cls given only one of that class or below it. A null,
// deleted or wrongly classed hit ends in nullptr.
T_WoxBaseObject* TWoxList::ZnajdzWgGUIDW(const QString& guid, const TwoxClass* cls, bool)
{
    if (guid.isEmpty())
        return nullptr;
    ensureIndex();
    T_WoxBaseObject* hit = index_.value(guid);
    // The object's GUID may have changed since it was indexed; such a hit is dropped and the list
    // is searched item by item.
    if (hit && listGuidOf(hit) != guid)
        hit = nullptr;
    if (!hit) {
        for (T_WoxBaseObject* o : std::as_const(items_)) {
            if (o && !o->GetUsuniety() && listGuidOf(o) == guid) {
                hit = o;
                // Repairs the index, so the next search for this GUID does not walk the list
                // again.
                index_.insert(guid, o);
                break;
            }
        }
    }
    if (!hit || hit->GetUsuniety())
        return nullptr;
    if (cls && !hit->InheritsFrom(*cls))
        return nullptr;
    return hit;
}

// Unlike ZnajdzWgGUIDW this also answers records marked deleted, and an Exception is shown to the
// user and ends in nullptr instead of reaching the caller.
T_WoxBaseObject* TWoxList::SzukajGUID(const QString& guid)
{
    try {
        ensureIndex();
        T_WoxBaseObject* hit = index_.value(guid);
        if (hit && listGuidOf(hit) == guid)
            return hit;
        for (T_WoxBaseObject* o : std::as_const(items_))
            if (o && o->InheritsFrom(TWoxBaseObject::StaticClass()) && listGuidOf(o) == guid)
                return o;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Nie udało się wyszukiwanie według GUID."), QStringLiteral("\r\n"), guid,
                      QStringLiteral("\r\n"), e.Message(), QStringLiteral("\r\n"),
                      IsStore() ? GetListFileName() : QString()},
                     &e);
    }
    return nullptr;
}

// Walks the list and answers the first live match, ignoring letter case. An empty number finds
// nothing, so records without a number are not matched to each other.
T_WoxBaseObject* TWoxList::ZnajdzWgNumeru(const QString& number)
{
    if (number.isEmpty())
        return nullptr;
    for (T_WoxBaseObject* o : std::as_const(items_)) {
        auto* b = dynamic_cast<TWoxObject*>(o);
        if (!b || b->GetUsuniety())
            continue;
        if (b->GetIndeks()->Numer.compare(number, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

T_WoxBaseObject* TWoxList::ZnajdzWgNazwyIndeksu(const QString& name, const TwoxClass* cls)
{
    // Goes from the end, so of several records with the same index name the one placed last wins.
    for (qsizetype i = items_.size() - 1; i >= 0; --i) {
        auto* b = dynamic_cast<TWoxBaseObject*>(items_[i]);
        if (!b || b->GetUsuniety() || (cls && !b->InheritsFrom(*cls)))
            continue;
        if (b->GetNazwaIndeksu() == name)
            return b;
    }
    return nullptr;
}

void TWoxList::WypelnijListeNazw(TCustomWoxStrings& strings, bool captions)
{
    strings.Clear();
    for (T_WoxBaseObject* o : std::as_const(items_)) {
        auto* b = dynamic_cast<TwoxCustomCommonObject*>(o);
        if (!b)
            continue;
        // Items of other classes are skipped, so a row's position need not equal the item's
        // position in the list; the object attached to the row is what leads back to the item.
        strings.AddObject(captions ? b->GetNazwaObiektu() : b->GetZnacznikText(), b);
    }
}

bool TWoxList::ZapiszDoPliku(const QString& fileName)
{
    try {
        // The whole list is built in memory before the file is touched, so an exception from
        // SaveToStream leaves the file as it was. Records that SaveItems leaves out are reported
        // there and do not make the result false.
        TwoxX1Stream stream;
        SaveToStream(stream);
        return stream.SaveToFile(fileName);
    } catch (const Exception& e) {
        MsgErrorJoin({e.Message(), QStringLiteral("\r\n"), fileName}, &e);
        return false;
    }
}

void TWoxList::Wstaw(int index, T_WoxBaseObject* object)
{
    // An index out of range is clamped: in a list of 4 items, -3 inserts at 0 and 10 appends at 4.
    items_.insert(qBound(0, index, int(items_.size())), object);
    ZbiorPozycjiZmieniony(this);
    if (object && GetLinkMode() != 0)
        object->SetParentList(this);
    IndeksDodaj(object);
    ListChanged();
}

// Removes the slot and moves later items down by one; the object is only unlinked, not deleted, so
// someone else must own it afterwards.
void TWoxList::Usun(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    T_WoxBaseObject* o = items_[index];
    if (o && GetLinkMode() != 0 && o->ParentList() == this)
        o->SetParentList(nullptr);
    IndeksUsun(o);
    items_.removeAt(index);
    ZbiorPozycjiZmieniony(this);
    ListChanged();
}

bool TWoxList::WczytajObiekty(TwoxStream& stream, int n, const QString& name)
{
    ZerujLicznikiWczytania();
    // Every item takes at least its two-byte class word: a count the remaining bytes cannot
    // hold is a damaged record, and nothing is reserved for it.
    const qint64 room = (stream.Size() - stream.Position()) / 2;
    if (n < 0 || n > room) {
        IncErrorCount();
        throw Exception(JoinValues(QStringLiteral(" "),
                                   {QStringLiteral("Uszkodzony zapis listy"), name, QStringLiteral("- liczba elementów"), n,
                                    QStringLiteral("przekracza dane:"), stream.Size() - stream.Position(),
                                    QStringLiteral("B.")}));
    }
    items_.reserve(items_.size() + n);
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<T_WoxBaseObject> o;
        try {
            o = stream.ReadObject(this, false, 2);
        } catch (...) {
            // Behind an unreadable record the stream has lost its place: the object holding
            // this list must fail as a whole.
            IncErrorCount();
            throw;
        }
        if (o) {
            // Ownership is released only after Add has returned, so an object that could not be
            // added is still freed.
            T_woxList::Add(o.get());
            T_WoxBaseObject* raw = o.release();
            // ReadObject was given this list, but a list with link mode 0 must not remain the
            // parent of its items.
            if (GetLinkMode() == 0 && raw->ParentList() == this)
                raw->SetParentList(nullptr);
            IndeksDodaj(raw);
        }
    }
    Upakuj();
    return true;
}

// Merges records up to the end of the stream into the list and answers how many were added,
// replaced or deleted; fileOffset is where the stream begins in the file. When given, nieScalonyOd
// receives the file offset of the first record that was read but could not be merged, or -1.
// Records that could not be read show only in the error count.
int TWoxList::WczytajStrumien(TwoxStream& stream, qint64 fileOffset, qint64* nieScalonyOd)
{
    if (nieScalonyOd)
        *nieScalonyOd = -1;
    // Without the settings' answer (tools, tests) deleted records are dropped, as by default.
    const bool keepDeleted = StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete();
    int applied = 0;
    ensureIndex();
    while (stream.Position() < stream.Size() - 2) {
        const qint64 start = stream.Position();
        TZnacznik head;
        // The marker is read ahead because its lengths are the only way past a record that then
        // fails to load. It is tried only when at least 130 bytes remain.
        const bool hasMarker = stream.Size() - start >= 130 && CzytajZnacznik(stream, head, 2, nullptr);
        std::unique_ptr<T_WoxBaseObject> fresh;
        try {
            fresh = stream.ReadObject(this, true, 3);
        } catch (const std::exception&) {
            IncErrorCount();
            // Without a usable length the start of the next record is unknown, so reading ends
            // here and keeps what was merged so far.
            if (!hasMarker || head.Length <= 0)
                break;
            const qint64 extra = head.Extra;   // a copy: the marker's fields are unaligned
            // A record at 1000 with Length 300 and Extra 50 is skipped to 1000 + 2 + 300 + 50 =
            // 1352; a negative Extra counts as 0.
            stream.Seek(start + 2 + qint64(head.Length) + (extra > 0 ? extra : 0));
            continue;
        }
        if (!fresh)
            continue;
        // Linked only once it joins; a dropped older version must not touch the list.
        fresh->SetParentList(nullptr);
        // The position is that in the whole file: a record 200 bytes into a stream that starts at
        // 5000 gets 5200.
        fresh->Znacznik().Position = qint32(fileOffset + start);
        if (!fresh->InheritsFrom(TWoxBaseObject::StaticClass()))
            continue;
        const QString guid = listGuidOf(fresh.get());
        T_WoxBaseObject* old = index_.value(guid);
        if (old && listGuidOf(old) != guid)
            old = nullptr;
        try {
            if (!old) {
                T_woxList::Add(fresh.get());
                T_WoxBaseObject* raw = fresh.release();
                IndeksDodaj(raw);
                ++applied;
                continue;
            }
            const int slot = int(items_.indexOf(old));
            if (slot < 0)
                continue;
            const TZnacznik& nm = fresh->Znacznik();
            // A deletion is tested before the version comparison below, so it takes effect
            // whatever its Ver and Stamp are.
            if (nm.IsDeleted()) {
                if (keepDeleted) {
                    Podmien(slot, fresh.get());
                    fresh.release();
                    ++podmienionych_;
                } else {
                    // The slot is emptied rather than removed, so positions do not shift during
                    // the merge; loops over items_ therefore have to expect null.
                    items_[slot] = nullptr;
                    ZbiorPozycjiZmieniony(this);
                    Wycofaj(old);
                    ++usunietych_;
                }
                ++applied;
                continue;
            }
            // The same version again (this program's own append, or the record of a file
            // rewritten elsewhere) changes nothing but where it lies.
            if (ZnacznikiZgodne(nm, old->Znacznik(), true)) {
                old->Znacznik().Position = nm.Position;
                continue;
            }
            // An incoming version must be behind in neither value. If Ver 5 is held, Ver 4 is
            // ignored, Ver 6 with an earlier Stamp is ignored too, and Ver 5 with an equal or
            // later Stamp replaces it.
            if (nm.Ver < old->Znacznik().Ver || old->Znacznik().Stamp > nm.Stamp)
                continue;
            Podmien(slot, fresh.get());
            fresh.release();
            ++podmienionych_;
            ++applied;
        } catch (const std::exception& e) {
            // The record stays in the file; the caller hears of it and reads it again.
            IncErrorCount();
            ++nieScalonych_;
            const auto* ex = dynamic_cast<const Exception*>(&e);
            LogMsg(JoinValues(QStringLiteral(" "),
                              {QStringLiteral("Nie udało się scalić obiektu"), fresh ? fresh->ClassName() : QString(), guid,
                               QStringLiteral("@"), fileOffset + start, QStringLiteral("z listą"), GetListName()}) +
                   QStringLiteral(": ") + (ex ? ex->Message() : QString::fromUtf8(e.what())));
            // A caller that asked for the offset can resume from this record, so nothing behind it
            // is merged now; without it the loop goes on with the next record.
            if (nieScalonyOd) {
                *nieScalonyOd = fileOffset + start;
                break;
            }
        }
    }
    return applied;
}

void TWoxList::Administruj(const QString& caption)
{
    if (StoreServices().PokazListe)
        StoreServices().PokazListe(*this, caption, QString());
}

void TWoxList::Upakuj()
{
    Pack();
    ListChanged();
}

// Passes a change to whoever will save it. A list whose owner is a record object marks that owner
// modified and leaves its own counters alone; otherwise the list counts the change itself. An
// unlinked list that is no store has nothing to save and ignores the call.
void TWoxList::ListChanged()
{
    if (GetLinkMode() == 0 && !IsStore())
        return;
    if (auto* owner = dynamic_cast<T_WoxBaseObject*>(OwnerObject())) {
        owner->SetModified(true);
        return;
    }
    ++niezapisanych_;
    ++licznikZmian_;
}

int TWoxList::ReadItemCount(TwoxStream& stream)
{
    duzyLicznik_ = CzytajLicznikListy(stream);
    return duzyLicznik_;
}

// Items are appended to those already held, so a caller that wants only the stream's content
// empties the list first, as WczytajListeWewnetrzna does.
void TWoxList::LoadFromStream(TwoxStream& stream, const QString& name)
{
    const int n = ReadItemCount(stream);
    WczytajObiekty(stream, n, name);
}

void TWoxList::SaveToStream(TwoxStream& stream)
{
    // A store writes each record with its marker; any other list uses the short form, except for
    // deleted records.
    SaveItems(stream, IsStore(), IsStore());
}

void TWoxList::SaveItems(TwoxStream& stream, bool withMarker, bool backpatch)
{
    if (GetLinkMode() != 0)
        for (T_WoxBaseObject* o : std::as_const(items_))
            if (o && o->InheritsFrom(TWoxBaseObject::StaticClass()))
                o->SetParentList(this);
    // The count in front tells how many records follow: it is written again once they are,
    // so that a record left out never makes the reader take what comes next for it.
    const qint64 countAt = stream.Position();
    ZapiszLicznikListy(stream, int(items_.size()));
    auto* x1 = dynamic_cast<TwoxX1Stream*>(&stream);
    const int n = int(items_.size());
    int written = 0;
    QStringList skipped;
    for (int i = 0; i < n; ++i) {
        T_WoxBaseObject* o = items_[i];
        if (!o)
            continue;
        // A deleted record of an inner list keeps its mark only in its marker: it is written
        // with one (which every reader of lists takes), the live records stay in the short form.
        const bool marker = withMarker || o->GetUsuniety();
        // From SaveToStream, a store record has both flags true and a live inner record both
        // false. A deleted inner record has marker true, and patch true unless IsInX1Store says
        // otherwise.
        const bool patch = backpatch || (marker && !withMarker && !o->IsInX1Store());
        try {
            if (x1) {
                // Grows the buffer in large steps, so that a long list does not reallocate for
                // every record: once less than 1 MiB is free, room for 10 MiB beyond the current
                // size is reserved.
                if (x1->Capacity() < x1->Size() + (1 << 20))
                    x1->Reserve(x1->Size() + (10 << 20));
                const qint64 start = x1->Position();
                try {
                    x1->WriteObject(o, marker, 10, patch);
                } catch (...) {
                    // Cuts off the half-written record, so the next one starts exactly where this
                    // one did.
                    x1->Truncate(start);
                    throw;
                }
                if (withMarker)
                    o->Znacznik().Position = qint32(start);
            } else {
                // Written aside first, so a failure leaves nothing half-written behind.
                TwoxX1Stream one;
                one.WriteObject(o, marker, 10, patch);
                stream.WriteBuffer(one.Data().constData(), one.Size());
            }
            ++written;
        } catch (const Exception& e) {
            // A failed record is left out and the rest still get written. A store reports each one
            // at once, other lists gather them for a single message at the end. Exceptions not
            // derived from Exception end the save.
            IncErrorCount();
            if (IsStore())
                MsgErrorJoin({QStringLiteral("Wystąpiły błędy podczas zapisu. Obiekt z błędem #"), i + 1,
                              QStringLiteral("/"), n, QStringLiteral("nie będzie zapisany."), QStringLiteral("\r\n"),
                              GetListName(), QStringLiteral("\r\n"), e.Message(), QStringLiteral("\r\n"),
                              QStringLiteral("Skontaktuj się z pomocą techniczną. Problem może być efektem "
                                             "wcześniejszego uszkodzenia danych.")},
                             &e);
            else
                skipped << JoinValues(QStringLiteral(" "), {QString(QStringLiteral("#") + QString::number(i + 1)), o->ClassName(), e.Message()});
        }
    }
    duzyLicznik_ = written;
    // Null slots make a difference here as well as failures: 5 slots with one null and one failed
    // record give 3, which replaces the 5 in front. The stream then returns to its end, so the
    // owner's next data follows the last record.
    if (written != n) {
        const qint64 end = stream.Position();
        stream.Seek(countAt);
        ZapiszLicznikListy(stream, written);
        stream.Seek(end);
    }
    // An inner list is saved with its owner: the owner's version goes on without these.
    if (!skipped.isEmpty())
        MsgErrorJoin({QStringLiteral("Wystąpiły błędy podczas zapisu listy"), GetListName(), QStringLiteral("- pominięte pozycje:"),
                      QString::number(skipped.size()), QStringLiteral("/"), QString::number(n), QStringLiteral("\r\n"),
                      skipped.join(QStringLiteral("\r\n")), QStringLiteral("\r\n"),
                      QStringLiteral("Skontaktuj się z pomocą techniczną. Problem może być efektem "
                                     "wcześniejszego uszkodzenia danych.")});
}

void TWoxList::RemoveItem(T_WoxBaseObject* item)
{
    if (!item)
        return;
    // Called while the item is still in the list and linked, and only for a linked list that
    // belongs to a TWoxObject; after the lines below the item could no longer be found here.
    if (GetLinkMode() != 0 && dynamic_cast<TWoxObject*>(OwnerObject()) && StoreServices().RuchyPrzedUsunieciem)
        StoreServices().RuchyPrzedUsunieciem(*this, *item);
    IndeksUsun(item);
    items_.removeAll(item);
    ZbiorPozycjiZmieniony(this);
    if (GetLinkMode() != 0) {
        if (item->ParentList() == this)
            item->SetParentList(nullptr);
        ListChanged();
    }
}

int TWoxList::AddItem(T_WoxBaseObject* item) { return DodajObiekt(item, false); }

// With flag true the item is added without the RuchyPoDodaniu service, which otherwise runs for
// link modes 1 and 2. A negative index from the base means the item was not taken, so it is
// neither indexed nor announced.
int TWoxList::DodajObiekt(T_WoxBaseObject* item, bool flag)
{
    const int index = T_woxList::AddItem(item);
    if (index < 0)
        return index;
    IndeksDodaj(item);
    const int kind = GetLinkMode();
    if (!flag && (kind == 1 || kind == 2) && StoreServices().RuchyPoDodaniu)
        StoreServices().RuchyPoDodaniu(*this, *item);
    return index;
}

void TWoxList::FreeAll()
{
    // The index goes first, as it points to the objects about to go. Clearing wycofane_ deletes
    // the withdrawn versions, so pointers to them must not be used after this call.
    IndeksWyczysc();
    T_woxList::FreeAll();
    wycofane_.clear();
}

// ---- Temporary and inner lists ----

TwoxTempList::TwoxTempList(int capacity) : TWoxList(capacity) { SetListKind(1); }

TwoxTempList* TwoxTempList::CreateDla(const TwoxObjectList* list)
{
    // Only the room is taken from the other list, not its items; the new list belongs to the
    // caller.
    return new TwoxTempList(list ? list->ItemCount() : 0);
}

int TwoxTempList::DodajObiekt(T_WoxBaseObject* item, bool)
{
    // A selection of thousands (a month's documents) asks its membership set, not every item it
    // holds; a selection links no item to itself.
    const int at = TObjectList::AddUnique(item);
    if (at < 0)
        return int(items_.indexOf(item));
    IndeksDodaj(item);
    return at;
}

// The item stays linked to its own list and no change is reported, since leaving a selection does
// not alter the record.
void TwoxTempList::RemoveItem(T_WoxBaseObject* item)
{
    IndeksUsun(item);
    items_.removeAll(item);
    ZbiorPozycjiZmieniony(this);
}

// A selection is never stored: a call here is the maker's mistake, told only in debug runs.
void TwoxTempList::LoadFromStream(TwoxStream&, const QString&)
{
    if (StoreServices().TrybDebug && StoreServices().TrybDebug())
        MsgInfo(QStringLiteral("LoadList do TwoxTempList - zignorowany."));
}

void TwoxTempList::SaveToStream(TwoxStream&)
{
    if (StoreServices().TrybDebug && StoreServices().TrybDebug())
        MsgInfo(QStringLiteral("StoreList do TwoxTempList - zignorowany."));
}

TwoxInnerList::TwoxInnerList(TwoxSimpleObject* owner)
{
    SetListKind(2);
    // The owner is what ListChanged looks for: when it is a record object, a change in this list
    // marks it modified.
    SetOwnerObject(owner);
    ++innerListsAlive;
}

TwoxInnerList::~TwoxInnerList() { --innerListsAlive; }

qint64 TwoxInnerList::LiveCount() { return innerListsAlive.load(); }

// Fills the owner's list field: an existing list is emptied and reused, so pointers to the list
// stay valid, and a missing one is created and left in the field. The owner's class title is added
// only to the name used in error messages.
void WczytajListeWewnetrzna(TWoxList*& list, TwoxStream& stream, TwoxSimpleObject* owner, const QString& name)
{
    QString listName = name;
    if (list) {
        list->Oproznij();
    } else {
        list = new TwoxInnerList(owner);
        if (auto* o = dynamic_cast<T_WoxBaseObject*>(owner))
            listName = JoinValues(QStringLiteral(" "), {name, QStringLiteral("w"), o->GetClassTitle()});
    }
    list->LoadFromStream(stream, listName);
}

void DodajWszystkie(TwoxTempList& tempList, const TwoxObjectList* list)
{
    if (!list)
        return;
    // Items already selected are not doubled, so several lists can be gathered into one selection.
    for (int i = 0; i < list->ItemCount(); ++i)
        tempList.DodajObiekt(list->GetItem(i), true);
}

// Compares two lists by GUID alone: this list holding A, B, C against B, C, D gives Zgodne 2,
// Dodane 1 and Usuniete 1. Zgodne says only that the record is in both, not that its values agree.
// Anything other than a TWoxList leaves the result untouched.
void TWoxList::PorownajListy(const QString& title, TwoxObjectList* other, int flags, TPorownanieWersji& result)
{
    auto* inna = dynamic_cast<TWoxList*>(other);
    if (!inna)
        return;
    const QString tab = QStringLiteral("\t");
    AddLine(result.Opis, QStringList{tab, title, PluralText(Count(), QStringLiteral("element"),
                                                                                  QStringLiteral("elementy"), QStringLiteral("elementów"))}.join(QLatin1Char(' ')));
    QSet<QString> tutaj;
    for (int i = 0; i < Count(); ++i) {
        auto* obj = dynamic_cast<TWoxCommonObject*>(GetItem(i));
        if (!obj)
            continue;
        const QString guid = obj->sGUID();
        tutaj.insert(guid);
        // ZnajdzWgGUID hides deleted records, so one that is marked deleted in the other list
        // counts as new here.
        const bool jest = inna->ZnajdzWgGUID(guid) != nullptr;
        if (jest)
            ++result.Zgodne;
        else
            ++result.Dodane;
        AddLine(result.Opis, QStringList{tab, jest ? QStringLiteral(" ") : QStringLiteral("nowy"), obj->ClassName(), guid}.join(QLatin1Char(' ')));
        // Flag 4 also lists the values of each item; with no other version given they are compared
        // against empty ones.
        if (flags & 4)
            obj->PorownajZ(nullptr, result, tab, 0);
    }
    for (int j = 0; j < inna->Count(); ++j) {
        auto* obj = dynamic_cast<TWoxCommonObject*>(inna->GetItem(j));
        if (!obj || tutaj.contains(obj->sGUID()))
            continue;
        ++result.Usuniete;
        AddLine(result.Opis, QStringList{tab, QStringLiteral("usunięty"), obj->ClassName(), obj->sGUID()}.join(QLatin1Char(' ')));
    }
}
