#pragma once
// Records that must keep every field: each stored, writable published property gets a value of
// its own other than the default, the record goes through its stream into a new record of its
// class, and the properties that read otherwise there are named.
#include "core/woxBaseObject.h"
#include "core/woxRtti.h"
#include "core/woxStream.h"
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace polarekordu {

// A value of the property's kind that no new record holds; invalid for kinds not filled.
inline QVariant WartoscInna(const TPropInfo& p, int n, const QVariant& domyslna)
{
    switch (p.Kind) {
    case TPropKind::Integer: return 7 + n;
    case TPropKind::Int64: return qlonglong(100000 + n);
    case TPropKind::Float: return 1.5 + n;
    case TPropKind::DateTime: return double(46000 + n);
    case TPropKind::Currency: return QVariant::fromValue(Currency::fromUnits(1234500 + 100 * qint64(n)));
    case TPropKind::Boolean: return !domyslna.toBool();
    case TPropKind::Enum: return p.EnumNames.size() > 1 ? QVariant(1) : QVariant();
    case TPropKind::String:
        // a GUID field takes only a GUID
        if (p.Name.contains(QStringLiteral("GUID"), Qt::CaseInsensitive))
            return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'));
        return QStringLiteral("Wartość ż%1").arg(n);
    case TPropKind::Object: return QVariant();
    }
    return QVariant();
}

// The record base's own state: the GUID travels with the store's record, not in the record's
// stream, and the in-circulation mark is never stored.
inline bool WlasnoscBazy(const TPropInfo& p)
{
    return p.Name == QLatin1String("sGUID") || p.Name == QLatin1String("WprowadzonyDoObrotu");
}

inline QString Tekst(const QVariant& v)
{
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>())
        return QString::number(v.value<Currency>().units());
    return v.toString();
}

// Fills the record as above (the names in pomin are left as they are) and answers the names
// of the properties whose value the copy read back from the stream does not hold.
inline QStringList Utracone(TWoxBaseObject& rekord, const QStringList& pomin = {})
{
    const auto& wlasciwosci = rekord.ClassType().Properties();
    // each value differs from a new record's (two names of one flag get the same value)
    std::unique_ptr<TObject> swiezy(rekord.ClassType().Create(0, nullptr));
    int n = 0;
    for (const TPropInfo* p : wlasciwosci) {
        ++n;
        if (!p->HasSetter() || !p->Stored || pomin.contains(p->Name) || WlasnoscBazy(*p))
            continue;
        const QVariant v = WartoscInna(*p, n, swiezy ? p->Read(*swiezy) : QVariant());
        if (v.isValid())
            p->Write(rekord, v);
    }
    TwoxStream s;
    rekord.SaveToStream(s);
    s.Seek(0);
    std::unique_ptr<TObject> kopia(rekord.ClassType().Create(0, nullptr));
    auto* wczytany = dynamic_cast<TWoxBaseObject*>(kopia.get());
    if (!wczytany)
        return {QStringLiteral("(klasa bez konstruktora)")};
    wczytany->LoadFromStream(s);
    QStringList utracone;
    for (const TPropInfo* p : wlasciwosci) {
        if (!p->HasSetter() || !p->Stored || pomin.contains(p->Name) || p->Kind == TPropKind::Object || WlasnoscBazy(*p))
            continue;
        if (Tekst(p->Read(rekord)) != Tekst(p->Read(*wczytany)))
            utracone << p->Name + QStringLiteral(": ") + Tekst(p->Read(rekord)) + QStringLiteral(" -> ") + Tekst(p->Read(*wczytany));
    }
    return utracone;
}

// The stored, writable properties that kept their default after the fill: a setter that does
// nothing is as bad as a field that is not stored.
inline QStringList Niezmienione(TWoxBaseObject& wypelniony, const QStringList& pomin = {})
{
    std::unique_ptr<TObject> nowy(wypelniony.ClassType().Create(0, nullptr));
    QStringList wynik;
    for (const TPropInfo* p : wypelniony.ClassType().Properties()) {
        if (!p->HasSetter() || !p->Stored || pomin.contains(p->Name) || p->Kind == TPropKind::Object || WlasnoscBazy(*p))
            continue;
        if (Tekst(p->Read(wypelniony)) == Tekst(p->Read(*nowy)))
            wynik << p->Name;
    }
    return wynik;
}

} // namespace polarekordu
