#pragma once
// Every stored field of a record set to a value of its own that no default holds, and read back
// after the record went through its store: a field the record shows and takes but does not
// keep answers with its default and is named by the comparison.
#include "core/woxRtti.h"
#include "core/woxTypes.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace testrekord {

// The published fields a record keeps: stored, readable and writable, of a kind with a value,
// declared by cls or its ancestors below base (the common layers, GUID and version, stay out).
inline std::vector<const TPropInfo*> polaZapisywane(const TwoxClass& cls, const TwoxClass& base, const QSet<QString>& pominiete = {})
{
    std::vector<const TwoxClass*> warstwy;
    for (const TwoxClass* c = &cls; c && c != &base; c = c->Parent())
        warstwy.insert(warstwy.begin(), c);
    std::vector<const TPropInfo*> out;
    for (const TwoxClass* c : warstwy)
        for (const TPropInfo& p : c->OwnProperties())
            if (p.Stored && p.HasGetter() && p.HasSetter() && p.Kind != TPropKind::Object && !pominiete.contains(p.Name))
                out.push_back(&p);
    return out;
}

// A value of the field's kind that differs from its default and from the next field's.
inline QVariant wartoscProby(const TPropInfo& p, int n)
{
    switch (p.Kind) {
    case TPropKind::String:
        return QStringLiteral("Żółć-%1-%2").arg(p.Name).arg(n);
    case TPropKind::Currency:
        return QVariant::fromValue(Currency::fromUnits(123400 + 100 * n));
    case TPropKind::Boolean:
        return true;
    case TPropKind::Integer:
        return 7 + n;
    case TPropKind::Int64:
        return qlonglong(5000000000LL + n);
    case TPropKind::Float:
        return 2.5 + n;
    case TPropKind::DateTime:
        return 46000.5 + n;   // June 2025, noon
    case TPropKind::Enum:
        return p.EnumNames.size() > 1 ? 1 : 0;
    case TPropKind::Object:
        break;
    }
    return {};
}

inline void ustawKazde(TObject& obj, const std::vector<const TPropInfo*>& pola)
{
    int n = 0;
    for (const TPropInfo* p : pola)
        p->Write(obj, wartoscProby(*p, n++));
}

// The names of the fields whose value came back other than it was set, with both values.
inline QStringList rozne(const TObject& obj, const std::vector<const TPropInfo*>& pola)
{
    QStringList out;
    int n = 0;
    for (const TPropInfo* p : pola) {
        const QVariant chciane = wartoscProby(*p, n++);
        const QVariant jest = p->Read(obj);
        const bool rowne = p->Kind == TPropKind::Currency ? jest.value<Currency>() == chciane.value<Currency>()
                           : p->Kind == TPropKind::DateTime || p->Kind == TPropKind::Float
                               ? qAbs(jest.toDouble() - chciane.toDouble()) < 1e-6
                               : jest == chciane;
        if (!rowne)
            out << p->Name + QStringLiteral(": ") + chciane.toString() + QStringLiteral(" → ") + jest.toString();
    }
    return out;
}

} // namespace testrekord
