#pragma once
// Sales documents for the tests: a fresh identity folder, a fixed day (15 June 2026, 10:00),
// settings answered from a table, the document and receipt classes registered with their
// stores, and a gross-price invoice of two lines. The stores are dropped after each case.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"

#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SprzedazUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int o) override { return wartosci.value(o).toBool(); }
    int GetInt(int o) override { return wartosci.value(o).toInt(); }
    QString GetStr(int o) override { return wartosci.value(o).toString(); }
    void SetStr(int o, const QString& v) override { wartosci[o] = v; }
    static inline QMap<int, QVariant> wartosci;
};

// "12.50", "-3", "3.3333" as money.
Currency KwotaS(const char* text);

class SprzedazTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void opcja(int numer, const QVariant& wartosc) { SprzedazUstawienia::wartosci[numer] = wartosc; }
    // A gross-price invoice with VAT per line, dated today, paid in cash: 3 × 3.33 "Żółta kreda"
    // at 23% and 2 × 6.15 "Tusz" at 8% (22.29 zł).
    std::unique_ptr<TFaktura> faktura(const TwoxClass& klasa = TFaktura::StaticClass());
    static TTowar* linia(TFaktura& f, const char* nazwa, const char* ilosc, const char* cena, const char* stawka);
    // The texts of the boxes shown so far.
    static QStringList komunikaty();

    QString folder;
    QString nazwaProgramu;
};
