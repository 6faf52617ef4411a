#include "store/ui/Wox_dmOpcje.h"

#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "store/Wox_dm.h"
#include "ui/woxInputBox.h"

#include <QDate>
#include <array>

namespace {

// Rows of one kind in the flexible box: a field's label and value go to the next free row.
template <class T>
struct RzedyPol {
    std::array<QString TwoxFlexInputBoxArgs::*, 3> etykiety;
    std::array<T TwoxFlexInputBoxArgs::*, 3> wartosci;
    std::array<T TwoxFlexInputBoxResult::*, 3> wyniki;
    QVector<int> pola;   // the fields placed in these rows, in row order
};

} // namespace

bool EdytujPolaProsto(const QString& title, QVector<TPoleEdycji>& fields)
{
    RzedyPol<QString> teksty{{&TwoxFlexInputBoxArgs::Label1, &TwoxFlexInputBoxArgs::Label2, &TwoxFlexInputBoxArgs::Label3},
                             {&TwoxFlexInputBoxArgs::Text1, &TwoxFlexInputBoxArgs::Text2, &TwoxFlexInputBoxArgs::Text3},
                             {&TwoxFlexInputBoxResult::text1, &TwoxFlexInputBoxResult::text2, &TwoxFlexInputBoxResult::text3},
                             {}};
    RzedyPol<Currency> kwoty{
        {&TwoxFlexInputBoxArgs::AmountLabel1, &TwoxFlexInputBoxArgs::AmountLabel2, &TwoxFlexInputBoxArgs::AmountLabel3},
        {&TwoxFlexInputBoxArgs::Amount1, &TwoxFlexInputBoxArgs::Amount2, &TwoxFlexInputBoxArgs::Amount3},
        {&TwoxFlexInputBoxResult::amount1, &TwoxFlexInputBoxResult::amount2, &TwoxFlexInputBoxResult::amount3},
        {}};
    RzedyPol<bool> znaczniki{
        {&TwoxFlexInputBoxArgs::CheckLabel1, &TwoxFlexInputBoxArgs::CheckLabel2, &TwoxFlexInputBoxArgs::CheckLabel3},
        {&TwoxFlexInputBoxArgs::Check1, &TwoxFlexInputBoxArgs::Check2, &TwoxFlexInputBoxArgs::Check3},
        {&TwoxFlexInputBoxResult::check1, &TwoxFlexInputBoxResult::check2, &TwoxFlexInputBoxResult::check3},
        {}};
    RzedyPol<int> liczby{{&TwoxFlexInputBoxArgs::IntLabel1, &TwoxFlexInputBoxArgs::IntLabel2, &TwoxFlexInputBoxArgs::IntLabel3},
                         {&TwoxFlexInputBoxArgs::Int1, &TwoxFlexInputBoxArgs::Int2, &TwoxFlexInputBoxArgs::Int3},
                         {&TwoxFlexInputBoxResult::int1, &TwoxFlexInputBoxResult::int2, &TwoxFlexInputBoxResult::int3},
                         {}};
    // the box has two date rows of its own
    QVector<int> daty;
    TwoxFlexInputBoxArgs a;
    a.Caption = title;
    const auto umiesc = [&a, &fields](auto& rzedy, int i, auto wartosc) {
        const int r = int(rzedy.pola.size());
        if (r >= 3)
            throw Exception(QStringLiteral("Okno edycji mieści trzy pola jednego rodzaju: ") + fields[i].Etykieta);
        a.*rzedy.etykiety[r] = fields[i].Etykieta;
        a.*rzedy.wartosci[r] = wartosc;
        rzedy.pola << i;
    };
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant& v = fields[i].Wartosc;
        if (v.metaType() == QMetaType::fromType<Currency>())
            umiesc(kwoty, i, v.value<Currency>());
        else if (v.metaType() == QMetaType::fromType<bool>())
            umiesc(znaczniki, i, v.toBool());
        else if (v.metaType() == QMetaType::fromType<int>())
            umiesc(liczby, i, v.toInt());
        else if (v.metaType() == QMetaType::fromType<QString>() || !v.isValid())
            umiesc(teksty, i, v.toString());
        else if (v.metaType() == QMetaType::fromType<QDate>() && daty.size() < 2) {
            (daty.isEmpty() ? a.DateLabel1 : a.DateLabel2) = fields[i].Etykieta;
            (daty.isEmpty() ? a.Date1 : a.Date2) = QDateToDateTime(v.toDate());
            daty << i;
        } else
            throw Exception(QStringLiteral("Okno edycji nie ma pola tego rodzaju: ") + fields[i].Etykieta);
    }
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return false;
    const auto przepisz = [&w, &fields](const auto& rzedy) {
        for (int r = 0; r < rzedy.pola.size(); ++r)
            fields[rzedy.pola[r]].Wartosc = QVariant::fromValue(w.*rzedy.wyniki[r]);
    };
    przepisz(teksty);
    przepisz(kwoty);
    przepisz(znaczniki);
    przepisz(liczby);
    for (int r = 0; r < daty.size(); ++r)
        fields[daty[r]].Wartosc = DateTimeToQDate(r == 0 ? w.date1 : w.date2);
    return true;
}

void ZarejestrujDialogiOpcji()
{
    DmHooks.PodajLiczbeOpcji = [](const QString& caption, const QString& label, int& value) {
        TwoxInputKwotaIntResult r;
        woxInputKwotaInt(caption, QString(), label, Currency(), value, QString(), 0, r);
        if (r.ok)
            value = r.int1;
        return r.ok;
    };
    DmHooks.PodajTekstOpcji = [](const QString& caption, const QString& label, QString& value) {
        TwoxFlexInputBoxResult r;
        woxInputBox(caption, label, value, {}, {}, {}, {}, {}, 0, {}, Currency(), {}, false, {}, false, {}, false, r);
        if (r.ok)
            value = r.text1;
        return r.ok;
    };
    DmHooks.PodajFlageOpcji = [](const QString& caption, const QString& label, bool& value) {
        const TwoxInputCheckResult r = woxInputCheck(caption, label, value, {}, false, {}, false);
        if (r.ok)
            value = r.check1;
        return r.ok;
    };
    EdycjaProstaHook = [](const QString& title, QVector<TPoleEdycji>& fields) { return EdytujPolaProsto(title, fields); };
}
