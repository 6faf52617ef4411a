/*
 * Stores business items as fixed sets of numbered slots (texts, integers, amounts, flags, dates)
 * and builds goods or service lines and a base document on top of them. Slot setters pass through
 * one helper that ignores equal values and marks the object modified, while copying assigns whole
 * slot arrays and marks the change once under a lock. The stream format carries no field names or
 * slot counts, so each load must read exactly what the matching save wrote, in the same order.
 * Searching gathers or scans the text slots after the inherited ones. The functions at the end let
 * the property system reach the slots by index, through the same getters and setters.
 */
#include "store/woxDef_Items.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "platform/CodePages.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"

WOX_DEFINE_CLASS(TWoxMikroItem)
WOX_DEFINE_CLASS(tWoxBigItem)
WOX_DEFINE_CLASS(TwoxMegaItem)
WOX_DEFINE_CLASS(TBaseItem)
WOX_DEFINE_CLASS(T_GenTowarUsluga,
    WOX_PROP(Usluga, Usluga, SetUsluga),
    WOX_PROP(_skonwertowany, Skonwertowany, SetSkonwertowany),
    WOX_PROP(Nazwa, Nazwa, SetNazwa),
    WOX_PROP(jm, jm, Setjm),
    WOX_PROP(EAN, EAN, SetEAN),
    WOX_PROP(GUID_Magazyn, GUID_Magazyn, SetGUID_Magazyn),
    WOX_PROP(Cena, Cena, SetCena),
    WOX_PROP(Ilosc, Ilosc, SetIlosc),
    WOX_PROP(StawkaVAT, StawkaVAT, SetStawkaVAT))
WOX_DEFINE_CLASS(TGenTowarUsluga)

std::function<void(TCustomWoxStrings&, const QString&, const TWoxBaseObject*)> ZmiennePartiiHook;
// Receives a title and the fields, which it changes in place. Returning false means that nothing
// is taken over into the object.
std::function<bool(const QString&, QVector<TPoleEdycji>&)> EdycjaProstaHook;
// The first argument is the object to fill and the second the line it is filled from. True means
// that the conversion was done.
std::function<bool(TWoxBaseObject&, const TGenTowarUsluga&)> TowarZPozycjiHook;

namespace {

const QString itemsCrlf = QStringLiteral("\r\n");
// Written where the first text would otherwise stand, so the loader can tell the long text layout
// from the short one. Records already stored depend on these exact bytes.
const QByteArray itemsLongMark = QByteArray("\xFF\xFE\xFD\xFC", 4);

// Out-of-range indices are ignored; a set that changes nothing does nothing.
template <class T, class Obj>
void itemsUstaw(Obj& object, T& slot, const T& value)
{
    // Without this test, setting the same value again outside a lock would append a needless new
    // version of the record.
    if (slot == value)
        return;
    // The slot is filled before SetModified because that call can commit at once, and the commit
    // must already see the new value.
    slot = value;
    object.SetModified(true);
}

// Puts the line break between entries only and skips empty ones: "A", "" and "B" give "A", a
// break, then "B".
void itemsDodajLinie(QString& text, const QString& line)
{
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += itemsCrlf;
    text += line;
}

template <class Range>
bool itemsZawiera(const Range& strings, const QString& query)
{
    // The first match ends the scan, and case is ignored. An empty query would match the first
    // non-empty text, so callers deal with it before coming here.
    for (const QString& s : strings)
        if (!s.isEmpty() && s.contains(query, Qt::CaseInsensitive))
            return true;
    return false;
}

// Copy helper that runs the inherited copy and the own part under one lock.
template <class Obj, class F>
void itemsKopiuj(Obj& object, F&& body)
{
    // The inherited copy may mark changes of its own. Holding the lock over both parts leaves one
    // commit, at the last Unlock, with both in place.
    object.Lock();
    try {
        body();
    } catch (...) {
        // Some fields may already have been overwritten when the copy fails, so the object counts
        // as changed. Unlock must still run, or the lock count would stay raised and later changes
        // would never commit.
        object.SetModified(true);
        object.Unlock();
        throw;
    }
    // The body assigns arrays directly and not through the setters, so the change is marked here,
    // even if the copied values were equal. It comes before Unlock so that the commit there
    // includes it.
    object.SetModified(true);
    object.Unlock();
}

struct ItemsStartup {
    ItemsStartup() { ZarejestrujKlasyPozycji(); }
};
// Constructing this object registers the line class during static initialisation, without a call
// from elsewhere.
const ItemsStartup itemsStartup;

} // namespace

void ZarejestrujKlasyPozycji()
{
    // The class id is looked up first so that a repeated call does not register the class twice.
    if (!FindClassById(GenTowarUslugaClassId))
        ZarejestrujKlase(TGenTowarUsluga::StaticClass(), GenTowarUslugaClassId, 0);
}

// ---- TStaleSloty ----

template <int N>
void TStaleSloty<N>::Zapisz(TwoxStream& stream) const
{
    // Every slot is written, empty or not, and no count goes into the stream. The slot count N is
    // therefore part of the record format: changing it would shift everything read after the texts
    // in records already stored.
    for (const QString& s : Strings)
        stream.WriteString(s);
    for (qint32 v : Ints)
        stream.WriteInteger(v);
    for (Currency v : Amounts)
        stream.WriteCurrency(v);
    for (quint8 b : Bools)
        stream.WriteByte(b);
    for (TDateTime v : Dates)
        stream.WriteDateTime(v);
}

template <int N>
void TStaleSloty<N>::Wczytaj(TwoxStream& stream)
{
    // Must mirror Zapisz exactly: texts, integers, amounts, flags, dates. Every slot is
    // overwritten, so nothing from an earlier load remains.
    for (QString& s : Strings)
        s = stream.ReadString();
    for (qint32& v : Ints)
        v = stream.ReadInteger();
    for (Currency& v : Amounts)
        v = stream.ReadCurrency();
    for (quint8& b : Bools)
        b = stream.ReadByte();
    for (TDateTime& v : Dates)
        v = stream.ReadDateTime();
}

// The template's members are defined in this source file, so each size used elsewhere has to be
// instantiated here. A new slot count needs its own line, or linking fails.
template struct TStaleSloty<31>;
template struct TStaleSloty<251>;

// ---- TWoxMikroItem ----

void TWoxMikroItem::SetMikroString(int index, const QString& value)
{
    if (index < 0 || index >= 11)
        return;
    // Slots 0 to 3 fit the short layout, while 4 to 10 are saved only in the long one. The flag is
    // raised before the value is set because the setter may commit at once: with slot 4 set to "x"
    // and the flag still off, the saved record would lack that text. Emptying the slot later does
    // not lower the flag.
    if (index > 3 && !value.isEmpty())
        dlugie_ = true;
    itemsUstaw(*this, strings_[index], value);
}

void TWoxMikroItem::SetMikroInteger(int index, qint32 value)
{
    if (index >= 0 && index < 3)
        itemsUstaw(*this, ints_[index], value);
}

// The seven flags live in two blocks. Indices 0 to 3 are blockB_[0] to blockB_[3], and 4 to 6 are
// blockA_[1] to blockA_[3], so index 5 reads blockA_[2]. No index reaches blockA_[0], though it is
// saved, loaded and copied with its block.
bool TWoxMikroItem::GetMikroBoolean(int index) const
{
    if (index >= 0 && index < 4)
        return blockB_[index] != 0;
    if (index >= 4 && index < 7)
        return blockA_[index - 3] != 0;
    return false;
}

void TWoxMikroItem::SetMikroBoolean(int index, bool value)
{
    // The value is reduced to 0 or 1, while the getter takes any non-zero byte as true. A loaded
    // byte of 2 already reads as true, yet setting true rewrites it as 1 and counts as a change.
    const quint8 b = value ? 1 : 0;
    if (index >= 0 && index < 4)
        itemsUstaw(*this, blockB_[index], b);
    else if (index >= 4 && index < 7)
        itemsUstaw(*this, blockA_[index - 3], b);
}

void TWoxMikroItem::SetMikroCurrency(int index, Currency value)
{
    if (index >= 0 && index < 4)
        itemsUstaw(*this, amounts_[index], value);
}

void TWoxMikroItem::SetMikroDateTime(int index, TDateTime value)
{
    if (index >= 0 && index < 4)
        itemsUstaw(*this, dates_[index], value);
}

void TWoxMikroItem::SaveToStream(TwoxStream& stream) const
{
    TWoxCommonObject::SaveToStream(stream);
    // The long layout is the marker followed by all eleven texts; the short one is the first four
    // texts with no marker. What follows is the same in both.
    if (dlugie_) {
        stream.WriteRawString(itemsLongMark);
        for (const QString& s : strings_)
            stream.WriteString(s);
    } else {
        for (int i = 0; i < 4; ++i)
            stream.WriteString(strings_[i]);
    }
    for (qint32 v : ints_)
        stream.WriteInteger(v);
    // The two flag blocks are written apart, one before the amounts and one after them. Joining
    // them would break the reading of stored records.
    stream.WriteBuffer(blockA_.data(), 4);
    for (Currency v : amounts_)
        stream.WriteCurrency(v);
    stream.WriteBuffer(blockB_.data(), 4);
    for (TDateTime v : dates_)
        stream.WriteDateTime(v);
}

void TWoxMikroItem::LoadFromStream(TwoxStream& stream)
{
    TWoxCommonObject::LoadFromStream(stream);
    // Read as raw bytes because it may be either the marker or, in a short record, text 0 itself.
    const QByteArray first = stream.ReadRawString();
    if (first == itemsLongMark) {
        dlugie_ = true;
        for (QString& s : strings_)
            s = stream.ReadString();
    } else {
        dlugie_ = false;
        // A short record holds only four texts. Clearing all eleven keeps slots 4 to 10 from
        // retaining values the object had before loading.
        strings_.fill(QString());
        // These bytes have already been taken from the stream, so text 0 is decoded from them and
        // the loop goes on from text 1.
        strings_[0] = platform::decode(first, platform::CodePage::Windows1250);
        for (int i = 1; i < 4; ++i)
            strings_[i] = stream.ReadString();
    }
    for (qint32& v : ints_)
        v = stream.ReadInteger();
    stream.ReadBuffer(blockA_.data(), 4);
    for (Currency& v : amounts_)
        v = stream.ReadCurrency();
    stream.ReadBuffer(blockB_.data(), 4);
    for (TDateTime& v : dates_)
        v = stream.ReadDateTime();
}

void TWoxMikroItem::CopyDaneFrom(TWoxBaseObject* source)
{
    itemsKopiuj(*this, [&] {
        TWoxCommonObject::CopyDaneFrom(source);
        // A source of another class gives only the inherited part, and copying an object onto
        // itself leaves the slots alone.
        if (auto* m = dynamic_cast<TWoxMikroItem*>(source); m && m != this) {
            strings_ = m->strings_;
            ints_ = m->ints_;
            blockA_ = m->blockA_;
            amounts_ = m->amounts_;
            blockB_ = m->blockB_;
            dates_ = m->dates_;
            // The flag is only ever raised here. A target already in the long layout keeps it when
            // copying from a short source, which costs some empty texts in the record but loses
            // nothing.
            if (m->dlugie_)
                dlugie_ = true;
        }
    });
}

void TWoxMikroItem::DodajTekstyWyszukiwania(QString& text)
{
    TWoxCommonObject::DodajTekstyWyszukiwania(text);
    for (const QString& s : strings_)
        itemsDodajLinie(text, s);
}

bool TWoxMikroItem::ZawieraTekst(const QString& query)
{
    // An empty query matches every object. Otherwise the inherited texts are tried before the
    // object's own slots.
    return query.isEmpty() || TWoxCommonObject::ZawieraTekst(query) || itemsZawiera(strings_, query);
}

// ---- tWoxBigItem ----

void tWoxBigItem::SetBigString(int i, const QString& v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, big_.Strings[i], v); }
void tWoxBigItem::SetBigInteger(int i, qint32 v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, big_.Ints[i], v); }
// The cast is needed for the helper's template: the slot and the new value must have the same
// type, quint8, for it to compile.
void tWoxBigItem::SetBigBoolean(int i, bool v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, big_.Bools[i], quint8(v ? 1 : 0)); }
void tWoxBigItem::SetBigCurrency(int i, Currency v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, big_.Amounts[i], v); }
void tWoxBigItem::SetBigDateTime(int i, TDateTime v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, big_.Dates[i], v); }

void tWoxBigItem::SaveToStream(TwoxStream& stream) const
{
    // The inherited part comes first and the slots after it, and LoadFromStream relies on that
    // order.
    TwoxGenericItem::SaveToStream(stream);
    big_.Zapisz(stream);
}

void tWoxBigItem::LoadFromStream(TwoxStream& stream)
{
    TwoxGenericItem::LoadFromStream(stream);
    big_.Wczytaj(stream);
}

void tWoxBigItem::CopyDaneFrom(TWoxBaseObject* source)
{
    itemsKopiuj(*this, [&] {
        TwoxGenericItem::CopyDaneFrom(source);
        // Replaces all slots in one assignment, without a SetModified per slot; itemsKopiuj marks
        // the change once.
        if (auto* b = dynamic_cast<tWoxBigItem*>(source); b && b != this)
            big_ = b->big_;
    });
}

void tWoxBigItem::DodajTekstyWyszukiwania(QString& text)
{
    TwoxGenericItem::DodajTekstyWyszukiwania(text);
    for (const QString& s : big_.Strings)
        itemsDodajLinie(text, s);
}

bool tWoxBigItem::ZawieraTekst(const QString& query)
{
    return query.isEmpty() || TwoxGenericItem::ZawieraTekst(query) || itemsZawiera(big_.Strings, query);
}

// ---- TwoxMegaItem ----

void TwoxMegaItem::SetMegaString(int i, const QString& v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, mega_.Strings[i], v); }
void TwoxMegaItem::SetMegaInteger(int i, qint32 v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, mega_.Ints[i], v); }
void TwoxMegaItem::SetMegaBoolean(int i, bool v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, mega_.Bools[i], quint8(v ? 1 : 0)); }
void TwoxMegaItem::SetMegaCurrency(int i, Currency v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, mega_.Amounts[i], v); }
void TwoxMegaItem::SetMegaDateTime(int i, TDateTime v) { if (i >= 0 && i < Slotow) itemsUstaw(*this, mega_.Dates[i], v); }

void TwoxMegaItem::SaveToStream(TwoxStream& stream) const
{
    TwoxGenericItem::SaveToStream(stream);
    // These slots follow the TwoxGenericItem part directly. The big_ slots belong to tWoxBigItem
    // and are not part of this record.
    mega_.Zapisz(stream);
}

void TwoxMegaItem::LoadFromStream(TwoxStream& stream)
{
    TwoxGenericItem::LoadFromStream(stream);
    mega_.Wczytaj(stream);
}

void TwoxMegaItem::CopyDaneFrom(TWoxBaseObject* source)
{
    itemsKopiuj(*this, [&] {
        TwoxGenericItem::CopyDaneFrom(source);
        if (auto* m = dynamic_cast<TwoxMegaItem*>(source); m && m != this)
            mega_ = m->mega_;
    });
}

void TwoxMegaItem::DodajTekstyWyszukiwania(QString& text)
{
    TwoxGenericItem::DodajTekstyWyszukiwania(text);
    for (const QString& s : mega_.Strings)
        itemsDodajLinie(text, s);
}

bool TwoxMegaItem::ZawieraTekst(const QString& query)
{
    return query.isEmpty() || TwoxGenericItem::ZawieraTekst(query) || itemsZawiera(mega_.Strings, query);
}

// ---- TBaseItem ----

TBaseItem::TBaseItem(int mode, TwoxSimpleObject* owner) : tWoxBigItem(mode, owner), lista_(new TwoxInnerList(this)) {}

TBaseItem::~TBaseItem()
{
    if (lista_) {
        // The list's objects belong to this item, so they are freed before the list that holds
        // them.
        lista_->FreeAll();
        delete lista_;
    }
}

void TBaseItem::FillPlaceholders(TCustomWoxStrings& strings)
{
    tWoxBigItem::FillPlaceholders(strings);
    // Without the hook only the inherited placeholders are filled.
    if (!ZmiennePartiiHook)
        return;
    // The company object is null when no service supplies it, so the hook has to accept a null
    // object.
    ZmiennePartiiHook(strings, QStringLiteral("FIRMA"), StoreServices().WlasnaFirma ? StoreServices().WlasnaFirma() : nullptr);
    ZmiennePartiiHook(strings, QStringLiteral("KLIENT"), OdbiorcaIfAny());
}

void TBaseItem::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TBaseItem*>(this);
    auto* dane = dynamic_cast<TDane*>(self->GetOdbiorca());
    // Checked before this method writes anything, so a missing recipient leaves no partial record
    // from here in the stream.
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    // Unlike the slot classes above, this one writes its own data first: recipient, inner list,
    // then the inherited part. Loading follows the same order.
    stream.WriteDaneFields(*dane);
    lista_->SaveToStream(stream);
    tWoxBigItem::SaveToStream(stream);
}

void TBaseItem::LoadFromStream(TwoxStream& stream)
{
    auto* dane = dynamic_cast<TDane*>(GetOdbiorca());
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    // The recipient is filled in place, so the object must already exist before loading.
    stream.ReadDaneFields(*dane);
    // Objects from an earlier load are freed first, so that loading again replaces the list's
    // content and does not add to it.
    if (lista_)
        lista_->FreeAll();
    WczytajListeWewnetrzna(lista_, stream, this, ClassName());
    tWoxBigItem::LoadFromStream(stream);
}

// ---- TGenTowarUsluga ----

TGenTowarUsluga::TGenTowarUsluga(int mode, TwoxSimpleObject* owner) : T_GenTowarUsluga(mode, owner)
{
    // Sets the default VAT rate of 23. BezZmian keeps it from counting as an edit, so creating a
    // line does not by itself make it a modified record.
    BezZmian([&] { SetStawkaVAT(Currency::fromInt(23)); });
}

// Price times quantity, rounded per line: 2.50 times 3 gives 7.50. The VAT rate plays no part.
Currency TGenTowarUsluga::GetWartosc() const { return RoundMoney(Cena() * Ilosc()); }

TIndeks* TGenTowarUsluga::BuildIndeks()
{
    // Extends the inherited index entry. The amount put there is the unit price, not the value of
    // the line.
    TIndeks* ix = T_GenTowarUsluga::BuildIndeks();
    ix->Tytul = Nazwa();
    ix->Numer = EAN();
    ix->Kwota = Cena();
    return ix;
}

bool TGenTowarUsluga::EdytujProsto()
{
    if (!EdycjaProstaHook)
        return false;
    // The positions in this list are a contract with the code below, which reads the answers back
    // as fields 0 to 5. Adding or moving a field means changing both places.
    QVector<TPoleEdycji> fields = {
        {QStringLiteral("Nazwa"), Nazwa()},
        {QStringLiteral("Jednostka miary"), jm()},
        {QStringLiteral("Cena"), QVariant::fromValue(Cena())},
        {QStringLiteral("#Ilość"), QVariant::fromValue(Ilosc())},
        {QStringLiteral("#Stawka VAT"), QVariant::fromValue(StawkaVAT())},
        {QStringLiteral("Usługa"), Usluga()},
    };
    if (!EdycjaProstaHook(QStringLiteral("Towar lub usługa"), fields))
        return false;
    // Holds the commit back until all six values are set, so one accepted edit makes at most one
    // new version.
    Lock();
    try {
        SetNazwa(fields[0].Wartosc.toString());
        Setjm(fields[1].Wartosc.toString());
        SetCena(fields[2].Wartosc.value<Currency>());
        SetIlosc(fields[3].Wartosc.value<Currency>());
        SetStawkaVAT(fields[4].Wartosc.value<Currency>());
        SetUsluga(fields[5].Wartosc.toBool());
    } catch (...) {
        // Balances the Lock before the error goes on to the caller. Values set before the failure
        // stay in the object.
        Unlock();
        throw;
    }
    Unlock();
    return true;
}

void TGenTowarUsluga::ZTowaru(TWoxBaseObject* towar)
{
    if (!towar || !TowarZPozycjiHook)
        return;
    // Data flows from this line into the given object: the hook gets the line as const. The line
    // is marked as converted only when the hook reports success, so a failed attempt can be
    // repeated.
    if (TowarZPozycjiHook(*towar, *this))
        SetSkonwertowany(true);
}

TGenTowarUsluga* NowaPozycjaTowarUsluga(const QString& nazwa, const QString& ean, const QString& jm, Currency cena,
                                        Currency ilosc, Currency stawkaVAT)
{
    // The line has no owner, so the caller takes over the returned object and must free it or hand
    // it on.
    auto* line = new TGenTowarUsluga(0, nullptr);
    // The lock groups the setters into one change. The rate passed in replaces the default of 23
    // set by the constructor.
    line->Lock();
    line->SetNazwa(nazwa);
    line->SetEAN(ean);
    line->Setjm(jm);
    line->SetCena(cena);
    line->SetIlosc(ilosc);
    line->SetStawkaVAT(stawkaVAT);
    line->Unlock();
    return line;
}

Currency SumaWartosciPozycji(const TwoxObjectList* list)
{
    Currency sum;
    if (!list)
        return sum;
    // Objects of other classes in the list are skipped. Each line is rounded before it is added,
    // so the total agrees with the sum of the single line values and may differ from rounding once
    // at the end.
    for (int i = 0; i < list->ItemCount(); ++i)
        if (auto* line = dynamic_cast<TGenTowarUsluga*>(list->GetItem(i)))
            sum += line->GetWartosc();
    return sum;
}

// ---- Property thunks ----

namespace woxitems {
namespace {
// These casts are unchecked, so a property may use a thunk only if it is declared on the matching
// class or its descendants.
TWoxMikroItem& mik(TObject& o) { return static_cast<TWoxMikroItem&>(o); }
const TWoxMikroItem& mik(const TObject& o) { return static_cast<const TWoxMikroItem&>(o); }
tWoxBigItem& big(TObject& o) { return static_cast<tWoxBigItem&>(o); }
const tWoxBigItem& big(const TObject& o) { return static_cast<const tWoxBigItem&>(o); }
TwoxMegaItem& mega(TObject& o) { return static_cast<TwoxMegaItem&>(o); }
const TwoxMegaItem& mega(const TObject& o) { return static_cast<const TwoxMegaItem&>(o); }
} // namespace
// The slot number comes from the property's Index, so one getter and setter pair serves every
// property of the same kind.
QVariant getMikroString(const TObject& o, const TPropInfo& p) { return mik(o).GetMikroString(p.Index); }
// Goes through the public setter, so the range check, the switch to the long layout and the change
// marking apply here too.
void setMikroString(TObject& o, const TPropInfo& p, const QVariant& v) { mik(o).SetMikroString(p.Index, v.toString()); }
QVariant getMikroInteger(const TObject& o, const TPropInfo& p) { return mik(o).GetMikroInteger(p.Index); }
// QVariant gives 0 for a value it cannot convert, so unreadable text is stored as 0 and raises no
// error.
void setMikroInteger(TObject& o, const TPropInfo& p, const QVariant& v) { mik(o).SetMikroInteger(p.Index, v.toInt()); }
QVariant getMikroBoolean(const TObject& o, const TPropInfo& p) { return mik(o).GetMikroBoolean(p.Index); }
void setMikroBoolean(TObject& o, const TPropInfo& p, const QVariant& v) { mik(o).SetMikroBoolean(p.Index, v.toBool()); }
// Currency is not a type QVariant knows by itself, so it is wrapped with fromValue and taken out
// with value<Currency>().
QVariant getMikroCurrency(const TObject& o, const TPropInfo& p) { return QVariant::fromValue(mik(o).GetMikroCurrency(p.Index)); }
void setMikroCurrency(TObject& o, const TPropInfo& p, const QVariant& v) { mik(o).SetMikroCurrency(p.Index, v.value<Currency>()); }
QVariant getMikroDateTime(const TObject& o, const TPropInfo& p) { return mik(o).GetMikroDateTime(p.Index); }
// Dates travel through QVariant as plain floating-point numbers, so a date given as formatted text
// would not convert.
void setMikroDateTime(TObject& o, const TPropInfo& p, const QVariant& v) { mik(o).SetMikroDateTime(p.Index, v.toDouble()); }
QVariant getBigString(const TObject& o, const TPropInfo& p) { return big(o).GetBigString(p.Index); }
void setBigString(TObject& o, const TPropInfo& p, const QVariant& v) { big(o).SetBigString(p.Index, v.toString()); }
QVariant getBigInteger(const TObject& o, const TPropInfo& p) { return big(o).GetBigInteger(p.Index); }
void setBigInteger(TObject& o, const TPropInfo& p, const QVariant& v) { big(o).SetBigInteger(p.Index, v.toInt()); }
QVariant getBigBoolean(const TObject& o, const TPropInfo& p) { return big(o).GetBigBoolean(p.Index); }
void setBigBoolean(TObject& o, const TPropInfo& p, const QVariant& v) { big(o).SetBigBoolean(p.Index, v.toBool()); }
QVariant getBigCurrency(const TObject& o, const TPropInfo& p) { return QVariant::fromValue(big(o).GetBigCurrency(p.Index)); }
void setBigCurrency(TObject& o, const TPropInfo& p, const QVariant& v) { big(o).SetBigCurrency(p.Index, v.value<Currency>()); }
QVariant getBigDateTime(const TObject& o, const TPropInfo& p) { return big(o).GetBigDateTime(p.Index); }
void setBigDateTime(TObject& o, const TPropInfo& p, const QVariant& v) { big(o).SetBigDateTime(p.Index, v.toDouble()); }
QVariant getMegaString(const TObject& o, const TPropInfo& p) { return mega(o).GetMegaString(p.Index); }
void setMegaString(TObject& o, const TPropInfo& p, const QVariant& v) { mega(o).SetMegaString(p.Index, v.toString()); }
QVariant getMegaInteger(const TObject& o, const TPropInfo& p) { return mega(o).GetMegaInteger(p.Index); }
void setMegaInteger(TObject& o, const TPropInfo& p, const QVariant& v) { mega(o).SetMegaInteger(p.Index, v.toInt()); }
QVariant getMegaBoolean(const TObject& o, const TPropInfo& p) { return mega(o).GetMegaBoolean(p.Index); }
void setMegaBoolean(TObject& o, const TPropInfo& p, const QVariant& v) { mega(o).SetMegaBoolean(p.Index, v.toBool()); }
QVariant getMegaCurrency(const TObject& o, const TPropInfo& p) { return QVariant::fromValue(mega(o).GetMegaCurrency(p.Index)); }
void setMegaCurrency(TObject& o, const TPropInfo& p, const QVariant& v) { mega(o).SetMegaCurrency(p.Index, v.value<Currency>()); }
QVariant getMegaDateTime(const TObject& o, const TPropInfo& p) { return mega(o).GetMegaDateTime(p.Index); }
void setMegaDateTime(TObject& o, const TPropInfo& p, const QVariant& v) { mega(o).SetMegaDateTime(p.Index, v.toDouble()); }
} // namespace woxitems
