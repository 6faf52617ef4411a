#pragma once
// The invoice editors' cases: the sales fixture plus a stock update that is counted, a line
// editor that answers from a script, and a new KSeF invoice whose parties pass every FA(3)
// check (dated today, one line, not stored).
#include "SprzedazFixture.h"

#include <QList>
#include <functional>

class EdytorFakturyTest : public SprzedazTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new KSeF invoice: seller and buyer with valid NIPs, one service line at 23 %.
    std::unique_ptr<TFaktura> nowaKSEF(const TwoxClass& klasa = TFaktura::StaticClass());
    // A goods item of the goods store with the EAN and price.
    TTowar* towarMagazynu(const char* nazwa, const char* ean, const char* cena);
    // xmllint's verdict on the text with the shipped schema and catalog: 1 valid, 0 not, -1 when
    // xmllint is not installed.
    static int xmllint(const QByteArray& xml, QString* bledy = nullptr);

    // How many times the stock update ran.
    int aktualizacje = 0;
    // Answers of the line editor, in order (an empty script accepts).
    QList<bool> edytorPozycji;
    int otwarciaEdytora = 0;
};
