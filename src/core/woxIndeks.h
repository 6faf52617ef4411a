#pragma once
// The index entry: the texts and values by which lists show, sort and filter an object
// (number, title, dates, amount, client and up to three item lists). The object fills it in
// BuildIndeks and keeps it.
#include "core/woxRtti.h"
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TWoxBaseObject;
class TwoxObjectList;

// The party record's main address as lines (the party unit sets it).
extern std::function<QString(const TWoxBaseObject& dane)> DaneAddressLinesHook;

class TIndeks : public TObject {
    WOX_CLASS(TIndeks, TObject)
public:
    explicit TIndeks(TWoxBaseObject* owner = nullptr) : owner_(owner) {}

    TWoxBaseObject* Owner() const { return owner_; }
    // The client: the owner's recipient; nullptr for e-invoice documents or when it has none.
    TWoxBaseObject* Client() const;
    QString NIPklienta() const;
    QString NazwaKlienta() const;
    QString AdresKlienta() const;
    QString _ClassName() const;
    void Set_ClassName(const QString& v) { className_ = v; }
    int Lista1() const;
    int Lista2() const;
    int Lista3() const;
    TwoxObjectList* _items1() const { return items_[0]; }
    TwoxObjectList* _items2() const { return items_[1]; }
    TwoxObjectList* _items3() const { return items_[2]; }
    void Set_items1(TwoxObjectList* l) { items_[0] = l; }
    void Set_items2(TwoxObjectList* l) { items_[1] = l; }
    void Set_items3(TwoxObjectList* l) { items_[2] = l; }
    TDateTime DataDoPIT() const { return dataDoPIT_; }
    void SetDataDoPIT(TDateTime v) { dataDoPIT_ = v; }
    TDateTime DataDoVAT() const { return dataDoVAT_; }
    void SetDataDoVAT(TDateTime v) { dataDoVAT_ = v; }

    // Version and stamp of the object the entry was built for.
    qint32 Version = -1;
    TDateTime Stamp = 0;
    quint8 Dokument = 0;
    Currency Kwota;
    TDateTime Termin = 0;
    TDateTime Data = 0;
    QString Tytul;
    QString Numer;
    QString DalszyTekst;
    // A trade document's KSeF number and its month text.
    QString NumerKSEF;
    QString Miesiac;
    QList<TwoxObjectList*> ExtraLists;
    QList<TWoxBaseObject*> ExtraDane;
    QStringList ExtraListNames;
    QStringList ExtraDaneNames;
    // Client data cached by e-invoice documents, which have no recipient record.
    QString KlientNIP, KlientNazwa, KlientAdres;

    bool IsCurrent() const;
    // Another entry that stands for the same document of the same client.
    bool SameAs(const TIndeks* other) const;
    QString DescriptionText(bool shortForm) const;

private:
    TWoxBaseObject* owner_;
    QString className_;
    TwoxObjectList* items_[3] = {nullptr, nullptr, nullptr};
    TDateTime dataDoPIT_ = 0;
    TDateTime dataDoVAT_ = 0;
};
