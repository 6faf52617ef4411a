#pragma once
// Values that reports, templates and charts read from a record by name: each row names a
// property, the kind it must be published with and the value it must give on the record (an
// invalid expected value: any value of that kind). A name the class does not publish reads as
// nothing, silently, where the user sees the print or the chart.
#include "core/woxRtti.h"
#include "core/woxTypes.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <initializer_list>

struct TOpublikowana {
    const char* nazwa;
    TPropKind rodzaj;
    QVariant wartosc = QVariant();
};

inline void SprawdzOpublikowane(const TObject& rekord, std::initializer_list<TOpublikowana> tabela)
{
    for (const TOpublikowana& w : tabela) {
        const QString nazwa = QString::fromLatin1(w.nazwa);
        const TPropInfo* p = rekord.ClassType().FindProperty(nazwa);
        ASSERT_NE(p, nullptr) << rekord.ClassName().toStdString() << " does not publish " << w.nazwa;
        EXPECT_EQ(p->Name, nazwa) << "found only by ignoring case";
        EXPECT_EQ(int(p->Kind), int(w.rodzaj)) << w.nazwa;
        ASSERT_TRUE(p->HasGetter()) << w.nazwa;
        const QVariant v = p->Read(rekord);
        if (!w.wartosc.isValid())
            continue;
        if (w.rodzaj == TPropKind::Currency)
            EXPECT_EQ(v.value<Currency>(), w.wartosc.value<Currency>()) << w.nazwa;
        else if (w.rodzaj == TPropKind::Object)
            EXPECT_EQ(v.value<TObject*>(), w.wartosc.value<TObject*>()) << w.nazwa;
        else
            EXPECT_EQ(v.toString().toStdString(), w.wartosc.toString().toStdString()) << w.nazwa;
    }
}
