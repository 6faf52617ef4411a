/*
 * Gives records a set of numbered values per type, held inside the object, and ties named
 * properties to those numbers. A WOX_MIKRO_, WOX_BIG_ or WOX_MEGA_ macro records a name, a kind
 * and an index; the thunks in woxitems then serve that property on an object known only as
 * TObject. T_GenTowarUsluga puts plain accessors on the same slots and TGenTowarUsluga adds
 * behaviour to them. The hooks let other areas plug in work that this header only names.
 * ZarejestrujKlasyPozycji belongs to program start, before registered classes are relied on.
 */
#pragma once
// Record bases with fixed-size typed stores, for classes whose properties fit a known number
// of slots per type:
//   TWoxMikroItem  small records (lines, movements, readings): 11 strings, 3 integers,
//                  7 Booleans, 4 amounts, 4 dates;
//   tWoxBigItem    a generic item plus 31 slots of each type;
//   TwoxMegaItem   a generic item plus 251 slots of each type;
//   TBaseItem      a big item with its recipient record and an inner list of sub-objects;
//   TGenTowarUsluga a generic goods-or-service line (class id 726).
// Published properties name an accessor family and an index (WOX_MIKRO_STRING(Nazwa, 0)...).
// An index outside the family's range reads as the default and is ignored when set.
#include "store/WoxGenericList.h"

#include <array>

// Declared ahead because TowarZPozycjiHook names the class before its definition below. A
// reference or pointer needs no more than the name, which also spares this header the full
// definition of TWoxList.
class TGenTowarUsluga;
class TwoxInnerList;
class TWoxList;

// The values lie in arrays inside the object, so a slot that is never set still takes its room. In
// return a read is a bounds test and an array access, with no search by name.
class TWoxMikroItem : public TWoxCommonObject {
    WOX_CLASS(TWoxMikroItem, TWoxCommonObject)
public:
    using TWoxCommonObject::TWoxCommonObject;

    // Index 10 is the last text: 10 < 11 gives strings_[10], while 11 gives a null QString. The
    // lower test matters because the index is a signed int, and -1 would read in front of the
    // array.
    QString GetMikroString(int index) const { return index >= 0 && index < 11 ? strings_[index] : QString(); }
    void SetMikroString(int index, const QString& value);
    qint32 GetMikroInteger(int index) const { return index >= 0 && index < 3 ? ints_[index] : 0; }
    void SetMikroInteger(int index, qint32 value);
    bool GetMikroBoolean(int index) const;
    void SetMikroBoolean(int index, bool value);
    Currency GetMikroCurrency(int index) const { return index >= 0 && index < 4 ? amounts_[index] : Currency(); }
    void SetMikroCurrency(int index, Currency value);
    // A date that was never set reads 0, the same as an index out of range, so a caller cannot
    // tell the two apart from the result.
    TDateTime GetMikroDateTime(int index) const { return index >= 0 && index < 4 ? dates_[index] : 0; }
    void SetMikroDateTime(int index, TDateTime value);

    bool DlugieTeksty() const { return dlugie_; }
    // Boolean block A (byte 0 unused, bytes 1-3 Booleans 4-6) as stored.
    const std::array<quint8, 4>& BlokA() const { return blockA_; }

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void DodajTekstyWyszukiwania(QString& text) override;
    bool ZawieraTekst(const QString& query) override;

private:
    bool dlugie_ = false;
    std::array<QString, 11> strings_;
    std::array<qint32, 3> ints_ {};
    std::array<quint8, 4> blockA_ {};
    std::array<Currency, 4> amounts_ {};
    std::array<quint8, 4> blockB_ {};
    std::array<TDateTime, 4> dates_ {};
};

// The fixed slots of the big and mega families.
template <int N>
struct TStaleSloty {
    // One size N serves the five kinds, so the getters of the big and the mega class can test an
    // index of any kind against Slotow alone.
    std::array<QString, N> Strings;
    // The {} zeroes the elements. Without it a std::array of plain numbers starts with
    // indeterminate values, and the getters would hand those out for slots nobody has set. QString
    // has a constructor of its own, so Strings does without.
    std::array<qint32, N> Ints {};
    std::array<Currency, N> Amounts {};
    std::array<quint8, N> Bools {};
    std::array<TDateTime, N> Dates {};
    void Zapisz(TwoxStream& stream) const;
    void Wczytaj(TwoxStream& stream);
};

class tWoxBigItem : public TwoxGenericItem {
    WOX_CLASS(tWoxBigItem, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    // This constant sizes big_ and bounds the getters, so the two cannot drift apart when the
    // number changes. The highest valid index is Slotow - 1, here 30.
    static constexpr int Slotow = 31;

    QString GetBigString(int index) const { return index >= 0 && index < Slotow ? big_.Strings[index] : QString(); }
    void SetBigString(int index, const QString& value);
    qint32 GetBigInteger(int index) const { return index >= 0 && index < Slotow ? big_.Ints[index] : 0; }
    void SetBigInteger(int index, qint32 value);
    // The range tests stand first because && stops at the first false, so Bools[index] is not
    // touched for a bad index. Any non-zero byte reads as true; index 31 gives false.
    bool GetBigBoolean(int index) const { return index >= 0 && index < Slotow && big_.Bools[index]; }
    void SetBigBoolean(int index, bool value);
    Currency GetBigCurrency(int index) const { return index >= 0 && index < Slotow ? big_.Amounts[index] : Currency(); }
    void SetBigCurrency(int index, Currency value);
    TDateTime GetBigDateTime(int index) const { return index >= 0 && index < Slotow ? big_.Dates[index] : 0; }
    void SetBigDateTime(int index, TDateTime value);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void DodajTekstyWyszukiwania(QString& text) override;
    bool ZawieraTekst(const QString& query) override;

private:
    TStaleSloty<Slotow> big_;
};

// Stands beside tWoxBigItem, not under it: neither can be cast to the other, and the GetBig
// accessors do not exist here. Properties of a class derived from this one therefore need the
// WOX_MEGA_ macros.
class TwoxMegaItem : public TwoxGenericItem {
    WOX_CLASS(TwoxMegaItem, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    // Every object carries the full set, used or not: the integers alone take 251 * 4 = 1004
    // bytes.
    static constexpr int Slotow = 251;

    QString GetMegaString(int index) const { return index >= 0 && index < Slotow ? mega_.Strings[index] : QString(); }
    void SetMegaString(int index, const QString& value);
    qint32 GetMegaInteger(int index) const { return index >= 0 && index < Slotow ? mega_.Ints[index] : 0; }
    void SetMegaInteger(int index, qint32 value);
    bool GetMegaBoolean(int index) const { return index >= 0 && index < Slotow && mega_.Bools[index]; }
    void SetMegaBoolean(int index, bool value);
    Currency GetMegaCurrency(int index) const { return index >= 0 && index < Slotow ? mega_.Amounts[index] : Currency(); }
    void SetMegaCurrency(int index, Currency value);
    TDateTime GetMegaDateTime(int index) const { return index >= 0 && index < Slotow ? mega_.Dates[index] : 0; }
    void SetMegaDateTime(int index, TDateTime value);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void DodajTekstyWyszukiwania(QString& text) override;
    bool ZawieraTekst(const QString& query) override;

private:
    TStaleSloty<Slotow> mega_;
};

// Adds a list to the 31 slots and therefore overrides both stream methods. Reading and writing
// must stay mirror images in order and width; a value added to one alone makes the reads after it
// start at the wrong place.
class TBaseItem : public tWoxBigItem {
    WOX_CLASS(TBaseItem, tWoxBigItem)
public:
    explicit TBaseItem(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TBaseItem() override;

    // The const covers the pointer only: a caller holding a const TBaseItem can still change the
    // list through it.
    TWoxList* Lista() const { return lista_; }
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;

private:
    TWoxList* lista_ = nullptr;
};

// Party variables of a template under a prefix (the printing area registers the provider).
extern std::function<void(TCustomWoxStrings& strings, const QString& prefix, const TWoxBaseObject* dane)> ZmiennePartiiHook;
// The flexible input box of a simple editor (the window library registers it): fields by
// caption, answers false on cancel.
struct TPoleEdycji {
    // Wartosc is a QVariant so that one vector can mix texts, numbers and flags.
    QString Etykieta;
    QVariant Wartosc;
};
// The fields go in by non-const reference, so the box can return the answers in the same vector.
// Calling an empty std::function throws std::bad_function_call, so a caller tests the hook first.
extern std::function<bool(const QString& title, QVector<TPoleEdycji>& fields)> EdycjaProstaHook;
// A goods item takes the values of a line (the warehouse area registers it).
extern std::function<bool(TWoxBaseObject& towar, const TGenTowarUsluga& line)> TowarZPozycjiHook;

// Holds no storage of its own: each pair forwards to a slot of TWoxMikroItem, and the index is the
// whole link between name and value. Getter and setter must carry the same index, and two names of
// one kind must not share one. Kinds are numbered separately, so Usluga, Nazwa and Cena can all
// use 0. Text slot 1 has no accessor here.
class T_GenTowarUsluga : public TWoxMikroItem {
    WOX_CLASS(T_GenTowarUsluga, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    bool Usluga() const { return GetMikroBoolean(0); }
    void SetUsluga(bool v) { SetMikroBoolean(0, v); }
    bool Skonwertowany() const { return GetMikroBoolean(1); }
    void SetSkonwertowany(bool v) { SetMikroBoolean(1, v); }
    QString Nazwa() const { return GetMikroString(0); }
    void SetNazwa(const QString& v) { SetMikroString(0, v); }
    QString jm() const { return GetMikroString(2); }
    void Setjm(const QString& v) { SetMikroString(2, v); }
    QString EAN() const { return GetMikroString(3); }
    void SetEAN(const QString& v) { SetMikroString(3, v); }
    QString GUID_Magazyn() const { return GetMikroString(4); }
    void SetGUID_Magazyn(const QString& v) { SetMikroString(4, v); }
    Currency Cena() const { return GetMikroCurrency(0); }
    void SetCena(Currency v) { SetMikroCurrency(0, v); }
    Currency Ilosc() const { return GetMikroCurrency(1); }
    void SetIlosc(Currency v) { SetMikroCurrency(1, v); }
    Currency StawkaVAT() const { return GetMikroCurrency(2); }
    void SetStawkaVAT(Currency v) { SetMikroCurrency(2, v); }
};

class TGenTowarUsluga : public T_GenTowarUsluga {
    WOX_CLASS(TGenTowarUsluga, T_GenTowarUsluga)
public:
    explicit TGenTowarUsluga(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // Virtual, so that a derived line can work out its value in its own way and code holding a
    // TGenTowarUsluga pointer still gets that result.
    virtual Currency GetWartosc() const;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto();
    void ZTowaru(TWoxBaseObject* towar);
};

constexpr quint16 GenTowarUslugaClassId = 726;

// Registers the classes of this unit (done once at start; repeated calls do nothing).
void ZarejestrujKlasyPozycji();
// The three texts and the three amounts each stand next to one another with equal types, so
// arguments given in the wrong order still compile. The order is name, EAN, unit, then price,
// quantity, VAT rate.
TGenTowarUsluga* NowaPozycjaTowarUsluga(const QString& nazwa, const QString& ean, const QString& jm, Currency cena,
                                        Currency ilosc, Currency stawkaVAT);
Currency SumaWartosciPozycji(const TwoxObjectList* list);

// Accessor thunks of published properties on the fixed families.
namespace woxitems {
// One pair serves every index of its family and kind. The macros below pass the same two functions
// whatever the index, so a thunk can learn the slot only from the TPropInfo it is given. The
// object arrives as TObject, which means the property must be declared on a class of the matching
// family.
QVariant getMikroString(const TObject& o, const TPropInfo& p);
void setMikroString(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMikroInteger(const TObject& o, const TPropInfo& p);
void setMikroInteger(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMikroBoolean(const TObject& o, const TPropInfo& p);
void setMikroBoolean(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMikroCurrency(const TObject& o, const TPropInfo& p);
void setMikroCurrency(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMikroDateTime(const TObject& o, const TPropInfo& p);
void setMikroDateTime(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBigString(const TObject& o, const TPropInfo& p);
void setBigString(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBigInteger(const TObject& o, const TPropInfo& p);
void setBigInteger(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBigBoolean(const TObject& o, const TPropInfo& p);
void setBigBoolean(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBigCurrency(const TObject& o, const TPropInfo& p);
void setBigCurrency(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBigDateTime(const TObject& o, const TPropInfo& p);
void setBigDateTime(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMegaString(const TObject& o, const TPropInfo& p);
void setMegaString(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMegaInteger(const TObject& o, const TPropInfo& p);
void setMegaInteger(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMegaBoolean(const TObject& o, const TPropInfo& p);
void setMegaBoolean(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMegaCurrency(const TObject& o, const TPropInfo& p);
void setMegaCurrency(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getMegaDateTime(const TObject& o, const TPropInfo& p);
void setMegaDateTime(TObject& o, const TPropInfo& p, const QVariant& v);
} // namespace woxitems

// The kind word and the thunk pair must agree, as must the family and the class that uses the
// macro. WOX_MIKRO_STRING(Nazwa, 0) expands to a String property with index 0 served by
// getMikroString and setMikroString. The thunks are written with their namespace, so the macro
// also works outside woxitems.
#define WOX_MIKRO_STRING(Name, I) WOX_INDEXED(Name, String, I, &woxitems::getMikroString, &woxitems::setMikroString)
#define WOX_MIKRO_INTEGER(Name, I) WOX_INDEXED(Name, Integer, I, &woxitems::getMikroInteger, &woxitems::setMikroInteger)
#define WOX_MIKRO_BOOL(Name, I) WOX_INDEXED(Name, Boolean, I, &woxitems::getMikroBoolean, &woxitems::setMikroBoolean)
#define WOX_MIKRO_CURRENCY(Name, I) WOX_INDEXED(Name, Currency, I, &woxitems::getMikroCurrency, &woxitems::setMikroCurrency)
#define WOX_MIKRO_DATE(Name, I) WOX_INDEXED(Name, DateTime, I, &woxitems::getMikroDateTime, &woxitems::setMikroDateTime)
#define WOX_BIG_STRING(Name, I) WOX_INDEXED(Name, String, I, &woxitems::getBigString, &woxitems::setBigString)
#define WOX_BIG_INTEGER(Name, I) WOX_INDEXED(Name, Integer, I, &woxitems::getBigInteger, &woxitems::setBigInteger)
#define WOX_BIG_BOOL(Name, I) WOX_INDEXED(Name, Boolean, I, &woxitems::getBigBoolean, &woxitems::setBigBoolean)
#define WOX_BIG_CURRENCY(Name, I) WOX_INDEXED(Name, Currency, I, &woxitems::getBigCurrency, &woxitems::setBigCurrency)
#define WOX_BIG_DATE(Name, I) WOX_INDEXED(Name, DateTime, I, &woxitems::getBigDateTime, &woxitems::setBigDateTime)
#define WOX_MEGA_STRING(Name, I) WOX_INDEXED(Name, String, I, &woxitems::getMegaString, &woxitems::setMegaString)
#define WOX_MEGA_INTEGER(Name, I) WOX_INDEXED(Name, Integer, I, &woxitems::getMegaInteger, &woxitems::setMegaInteger)
#define WOX_MEGA_BOOL(Name, I) WOX_INDEXED(Name, Boolean, I, &woxitems::getMegaBoolean, &woxitems::setMegaBoolean)
#define WOX_MEGA_CURRENCY(Name, I) WOX_INDEXED(Name, Currency, I, &woxitems::getMegaCurrency, &woxitems::setMegaCurrency)
#define WOX_MEGA_DATE(Name, I) WOX_INDEXED(Name, DateTime, I, &woxitems::getMegaDateTime, &woxitems::setMegaDateTime)
