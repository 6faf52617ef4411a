#pragma once
// The warehouse under test: the document fixture's identity, day and settings, the warehouse
// registered (its hooks filled), goods items in the goods store and documents with linked
// lines. Every store the case opened is dropped afterwards.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "documents/Wox_dm_Faktury.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Amounts written as in the documents: "123.45" or "-0.125".
Currency Ilo(const char* text);

class MagUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int o) override { return wartosci.value(o).toBool(); }
    int GetInt(int o) override { return wartosci.value(o).toInt(); }
    QString GetStr(int o) override { return wartosci.value(o).toString(); }
    void SetStr(int o, const QString& v) override { wartosci[o] = v; }
    static QMap<int, QVariant> wartosci;
};

class MagazynTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A goods item (or a service) of the goods store with a start quantity.
    TTowar* towar(const QString& nazwa, const char* start = "0", bool usluga = false, TBazaX1* baza = nullptr);
    // A line of the document linked to the item (nullptr: not linked), added to its list.
    TTowar* linia(TFaktura& dok, TTowar* magazyn, const char* ilosc, const char* cena = "10");
    std::unique_ptr<TFaktura> dokument(const TwoxClass& cls = TFaktura::StaticClass());
    // The movements of the store (not deleted) of an item, as signed quantities by date.
    QList<Currency> ruchy(const QString& guidTowaru);
    QString ostatniKomunikat() const;

    QString folder;
};
