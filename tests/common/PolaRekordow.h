#pragma once
// The record round trip of the trade modules' tests: every field a record class publishes in its
// own classes (stored and writable, below the framework base it derives from) set to a value of
// its own, and the names of the fields that come back different after a save and a reload.
#include "core/woxDaty.h"
#include "core/woxObject.h"
#include "core/woxRtti.h"
#include "core/woxStream.h"
#include "core/woxTypes.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace polarekordow {

// The fields of the class and of its ancestors up to (not including) the base.
inline std::vector<const TPropInfo*> Pola(const TwoxClass& klasa, const TwoxClass& baza)
{
    std::vector<const TPropInfo*> wynik;
    for (const TwoxClass* k = &klasa; k && k != &baza; k = k->Parent())
        for (const TPropInfo& p : k->OwnProperties())
            if (p.Stored && p.HasSetter() && p.HasGetter() && p.Kind != TPropKind::Object)
                wynik.push_back(&p);
    return wynik;
}

// A value of the field's kind that no constructor gives, different for every position.
inline QVariant Wartosc(const TPropInfo& p, int i)
{
    switch (p.Kind) {
    case TPropKind::Integer: return 101 + i;
    case TPropKind::Int64: return qlonglong(100001 + i);
    case TPropKind::Float: return 1.25 + i;
    case TPropKind::DateTime: return double(EncodeDateTime(2021, 1, 1) + i);
    case TPropKind::Currency: return QVariant::fromValue(Currency::fromInt(11 + i));
    case TPropKind::Boolean: return true;
    case TPropKind::Enum: return p.EnumNames.size() > 1 ? 1 : 0;
    case TPropKind::String: return QString(p.Name + QLatin1Char('-') + QString::number(i));
    case TPropKind::Object: break;
    }
    return {};
}

inline void UstawKazdePole(TObject& o, const TwoxClass& baza, const QStringList& pomin = {})
{
    int i = 0;
    for (const TPropInfo* p : Pola(o.ClassType(), baza))
        if (!pomin.contains(p->Name))
            p->Write(o, Wartosc(*p, i++));
}

// The fields whose values differ between the two records ("name: before -> after").
inline QStringList Rozne(const TObject& przed, const TObject& po, const TwoxClass& baza, const QStringList& pomin = {})
{
    QStringList wynik;
    for (const TPropInfo* p : Pola(przed.ClassType(), baza)) {
        if (pomin.contains(p->Name))
            continue;
        const QVariant a = p->Read(przed), b = p->Read(po);
        if (a != b)
            wynik << p->Name + QStringLiteral(": ") + a.toString() + QStringLiteral(" -> ") + b.toString();
    }
    return wynik;
}

// The record written to a stream and read back as a new object of its class.
inline std::unique_ptr<T_WoxBaseObject> PrzezStrumien(T_WoxBaseObject& rekord)
{
    TwoxStream s;
    if (!s.WriteObject(&rekord, true, 12, true))
        return nullptr;
    s.Seek(0);
    return s.ReadObject(nullptr);
}

// The record added to its store, the store closed and opened afresh, the record found there by
// its GUID (nullptr when it is not there).
inline T_WoxBaseObject* PrzezBaze(T_WoxBaseObject* rekord, int numer, const std::function<TBazaX1*()>& baza)
{
    baza()->AddItem(rekord);
    const QString guid = rekord->sGUID();
    delete BazaX1WgNumeru(numer);
    TBazaX1* b = baza();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* o = dynamic_cast<T_WoxBaseObject*>(b->GetItem(i)); o && o->sGUID() == guid)
            return o;
    return nullptr;
}

} // namespace polarekordow
