#pragma once
// The common record (TWoxCommonObject) and the generic item: a record class that declares no
// fields of its own. Each published property names a typed store (strings, integers, two
// Boolean stores, amounts, dates, wide strings) and an index in it:
//
//     class T_Notatka : public TwoxGenericItem { WOX_CLASS(T_Notatka, TwoxGenericItem) ... };
//     WOX_DEFINE_CLASS(T_Notatka,
//         WOX_GENERIC_STRING(Tytul, 0),
//         WOX_GENERIC_DATE(Termin, 0),
//         WOX_GENERIC_CURRENCY(Kwota, 2))
//
// A store grows only when a non-default value is written, so adding a property to a class
// never breaks records already stored; a setter writes only on a real change, and the change
// commits the record.
#include "store/woxCommonObject.h"

#include <QString>
#include <QVector>

class TNumerowanie;
struct TSynchronizujMnie;

class TWoxCommonObject : public TwoxCustomCommonObject {
    WOX_CLASS(TWoxCommonObject, TwoxCustomCommonObject)
public:
    using TwoxCustomCommonObject::TwoxCustomCommonObject;

    // Search texts, one a line; cleared here, the typed stores add theirs.
    virtual void DodajTekstyWyszukiwania(QString& text);
    virtual bool ZawieraTekst(const QString& query);
    // The numbering series of the class; the base has none and stops.
    virtual TNumerowanie* GetNumerowanie();
    // The next number of the series; the object remembers it was given one, so that saving
    // can replace it when another workstation took it first.
    virtual QString GetKolejnyNumer();
    QString KolejnyNumer() { return GetKolejnyNumer(); }
    TWoxCommonObject* GetWlascicielWspolny() const;
    bool HasNoStore() const override { return GetBazaX1() == nullptr; }
    void PrzedZapisemDoBazy(TBazaX1& store) override;
    // Brings the object up to its row of table "dane"; the result says what happened.
    virtual void Synchronizuj(TSynchronizujMnie& wynik);
    // Stops an edit of an object that another workstation changed meanwhile.
    void PokazNieaktualny() override { PokazNieaktualny(QString()); }
    void PokazNieaktualny(const QString& prefiks);

    int CurItem = 0;
    // The number this object took from its series (empty: typed by hand or none).
    QString NumerZSerii() const { return numerZSerii_; }

private:
    QString numerZSerii_;
};

// Compressed long texts in the string store begin with this prefix.
QString PrefiksTekstuSkompresowanego();

class TwoxGenericItem : public TWoxCommonObject {
    WOX_CLASS(TwoxGenericItem, TWoxCommonObject)
public:
    explicit TwoxGenericItem(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TwoxGenericItem() override;

    // Every store must stay below 256 elements.
    static constexpr int MaxIndeks = 254;

    QString GetString(int index) const { return index >= 0 && index < strings_.size() ? strings_[index] : QString(); }
    void SetString(int index, const QString& value);
    qint32 GetInteger(int index) const { return index >= 0 && index < ints_.size() ? ints_[index] : 0; }
    void SetInteger(int index, qint32 value);
    bool GetBoolean1(int index) const { return index >= 0 && index < b1_.size() && b1_[index]; }
    void SetBoolean1(int index, bool value);
    bool GetBoolean2(int index) const { return index >= 0 && index < b2_.size() && b2_[index]; }
    void SetBoolean2(int index, bool value);
    Currency GetCurrency(int index) const { return index >= 0 && index < curr_.size() ? curr_[index] : Currency(); }
    void SetCurrency(int index, Currency value);
    TDateTime GetDateTime(int index) const { return index >= 0 && index < dates_.size() ? dates_[index] : 0; }
    void SetDateTime(int index, TDateTime value);
    QString GetWideString(int index) const { return index >= 0 && index < wide_.size() ? wide_[index] : QString(); }
    void SetWideString(int index, const QString& value);

    // Alternative entry points with the same behaviour.
    QString GetStr(int i) const { return GetString(i); }
    void SetStr(int i, const QString& v) { SetString(i, v); }
    qint32 GetInt(int i) const { return GetInteger(i); }
    void SetInt(int i, qint32 v) { SetInteger(i, v); }
    bool GetBool(int i) const { return GetBoolean1(i); }
    void SetBool(int i, bool v) { SetBoolean1(i, v); }
    Currency GetCurr(int i) const { return GetCurrency(i); }
    void SetCurr(int i, Currency v) { SetCurrency(i, v); }
    TDateTime GetDate(int i) const { return GetDateTime(i); }
    void SetDate(int i, TDateTime v) { SetDateTime(i, v); }

    // Texts over 1024 characters are kept compressed behind a prefix.
    void SetTekstSkompresowany(int index, const QString& value);
    QString GetTekstSkompresowany(int index);
    virtual bool KompresujDlugieTeksty() const { return false; }

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void LoadExtra(TwoxStream& stream) override;
    void SaveExtra(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void DodajTekstyWyszukiwania(QString& text) override;
    bool ZawieraTekst(const QString& query) override;
    bool IsWystawiany() const override { return true; }

    // Store lengths (tests and the store statistics).
    int IleStringow() const { return int(strings_.size()); }
    int IleIntegerow() const { return int(ints_.size()); }
    int IleBoolean1() const { return int(b1_.size()); }
    int IleBoolean2() const { return int(b2_.size()); }
    int IleCurrency() const { return int(curr_.size()); }
    int IleDat() const { return int(dates_.size()); }
    int IleWideStringow() const { return int(wide_.size()); }
    int RozwinietychTekstow() const { return rozwiniete_; }
    int PrzyrostRozwinietych() const { return przyrost_; }
    static qint64 LiczbaZywych();

private:
    template <class T> void ustaw(QVector<T>& store, int index, const T& value);

    int rozwiniete_ = 0;
    int przyrost_ = 0;
    QVector<QString> strings_;
    QVector<qint32> ints_;
    QVector<quint8> b2_;
    QVector<Currency> curr_;
    QVector<quint8> b1_;
    QVector<TDateTime> dates_;
    QVector<QString> wide_;
};

// Accessor thunks of the published properties of generic items (the property's Index is the
// store index).
namespace woxgeneric {
QVariant getString(const TObject& o, const TPropInfo& p);
void setString(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getTekstSkompresowany(const TObject& o, const TPropInfo& p);
void setTekstSkompresowany(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getInteger(const TObject& o, const TPropInfo& p);
void setInteger(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBoolean1(const TObject& o, const TPropInfo& p);
void setBoolean1(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBoolean2(const TObject& o, const TPropInfo& p);
void setBoolean2(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getCurrency(const TObject& o, const TPropInfo& p);
void setCurrency(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getDateTime(const TObject& o, const TPropInfo& p);
void setDateTime(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getWideString(const TObject& o, const TPropInfo& p);
void setWideString(TObject& o, const TPropInfo& p, const QVariant& v);
} // namespace woxgeneric

#define WOX_GENERIC_STRING(Name, Index) WOX_INDEXED(Name, String, Index, &woxgeneric::getString, &woxgeneric::setString)
#define WOX_GENERIC_TEXT(Name, Index) \
    WOX_INDEXED(Name, String, Index, &woxgeneric::getTekstSkompresowany, &woxgeneric::setTekstSkompresowany)
#define WOX_GENERIC_INTEGER(Name, Index) WOX_INDEXED(Name, Integer, Index, &woxgeneric::getInteger, &woxgeneric::setInteger)
#define WOX_GENERIC_BOOL(Name, Index) WOX_INDEXED(Name, Boolean, Index, &woxgeneric::getBoolean1, &woxgeneric::setBoolean1)
#define WOX_GENERIC_BOOL2(Name, Index) WOX_INDEXED(Name, Boolean, Index, &woxgeneric::getBoolean2, &woxgeneric::setBoolean2)
#define WOX_GENERIC_CURRENCY(Name, Index) WOX_INDEXED(Name, Currency, Index, &woxgeneric::getCurrency, &woxgeneric::setCurrency)
#define WOX_GENERIC_DATE(Name, Index) WOX_INDEXED(Name, DateTime, Index, &woxgeneric::getDateTime, &woxgeneric::setDateTime)
#define WOX_GENERIC_WIDE(Name, Index) WOX_INDEXED(Name, String, Index, &woxgeneric::getWideString, &woxgeneric::setWideString)
