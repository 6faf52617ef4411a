#pragma once
// Trade documents for the tests: a fresh identity folder, a fixed day (15 June 2026), settings
// answered from a table, the document classes registered with their stores, and helpers that
// make lines and documents. The stores are dropped after each case, so a repeated run starts
// from empty files as the first one did.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"

#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Settings answered from a table of option numbers.
class DokUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int o) override { return wartosci.value(o).toBool(); }
    int GetInt(int o) override { return wartosci.value(o).toInt(); }
    QString GetStr(int o) override { return wartosci.value(o).toString(); }
    void SetStr(int o, const QString& v) override { wartosci[o] = v; }
    static QMap<int, QVariant> wartosci;
};

// Amounts written as in the documents: "123.45" or "-0.76".
Currency Kw(const char* text);

class DokumentyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A line of the document: quantity, price, rate (all as amount texts).
    TTowar* linia(TFaktura& dok, const char* ilosc, const char* cena, const char* stawka = "23");
    // A document of the class, not in any store, with the options set as given.
    std::unique_ptr<TFaktura> nowy(const TwoxClass& cls = TFaktura::StaticClass());
    void opcja(int numer, const QVariant& wartosc);

    QString folder;
};
