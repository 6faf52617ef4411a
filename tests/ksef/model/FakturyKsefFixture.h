#pragma once
// Trade documents for the e-invoice tests: a fresh identity folder, a fixed day (15 June 2026),
// the document classes with their stores, a seller and a buyer that pass every builder check,
// and the schema check of a written invoice by our validator and, when installed, by xmllint
// through the catalog the program ships.
#include "ScriptedMessages.h"
#include "core/woxDane.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "ksef/model/ksefSchema.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// "123.45", "-0.76", "23" as an amount.
Currency KwotaKsef(const char* text);

// xmllint's verdict on the text with the shipped schema and catalog: 1 valid, 0 not, -1 when
// xmllint is not installed. Its messages land in *bledy when given.
int XmllintFA3(const QByteArray& xml, QString* bledy = nullptr);

class FakturyKsefTest : public ::testing::Test {
public:

    // A line: quantity, price, rate; the identifier of a KSeF rate kind when given.
    TTowar* linia(TFaktura& dok, const char* ilosc, const char* cena, const char* stawka = "23", const char* id = "");
    // A KSeF invoice FV/1/2026 of the class, issued today, with the standard seller and buyer.
    std::unique_ptr<TFaktura> faktura(const TwoxClass& cls = TFaktura::StaticClass());
    static void sprzedawca(TDane& d);
    static void nabywca(TDane& d);

    // Both validators agree the invoice is valid (xmllint when installed).
    static void oczekujPoprawnej(const TXMLFaktura& root);
    // Local names of Fa's children in document order.
    static QStringList dzieciFa(const TXMLFaktura& root);
    // The messages shown since the case began.
    static QStringList komunikaty();

    QString folder;

protected:
    void SetUp() override;
    void TearDown() override;
};
