#include "registers/algoEtykiety.h"

#include <gtest/gtest.h>

TEST(Etykiety, LabelledLines)
{
    struct Case {
        const char* line;
        TAlgo kind;
        const char* value;
    } cases[] = {
        {"Data sprzedaży: 2025-03-14", algoData, "2025-03-14"},
        {"NIP: 856-734-62-15", algoNIPpl, "8567346215"},
        {"NIP PL 8567346215", algoNIPpl, "8567346215"},
        {"Razem do zapłaty: 1234,56 zł", algoKwotaZl, "1234,56 zł"},
        {"Numer konta: 61 1090 1014 0000 0712 1981 2874", algoIBAN, "61 1090 1014 0000 0712 1981 2874"},
        {"Faktura nr FV/12/2025", algoNumerDok, "FV/12/2025"},
        {"Termin płatności 28.03.2025", algoData, "28.03.2025"},
        {"coś zupełnie innego", algoNic, ""},
    };
    for (const Case& c : cases) {
        QString value;
        EXPECT_EQ(RozpoznajZEtykieta(QString::fromUtf8(c.line), value), c.kind) << c.line;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.line;
    }
    EXPECT_EQ(RozpoznajIdentyfikator(QStringLiteral("Data sprzedaży: 2025-03-14"), true), algoData);
}

TEST(Etykiety, ListsAndValues)
{
    EXPECT_EQ(EtykietyAlgo().Count(), 27);
    EXPECT_EQ(AlgoPozycji(EtykietyAlgo(), 0), algoNIP);
    EXPECT_EQ(AlgoPozycji(EtykietyAlgo(), 27), algoNic);
    EXPECT_EQ(AlgoPozycji(EtykietyAlgo(), -1), algoNic);

    TwoxAlgoStrings list;
    DodajAlgo(list, QStringLiteral("PL8567346215"), algoNIPpl);
    DodajAlgo(list, QStringLiteral("FV/1/2025"), algoNumerDok);
    DodajAlgo(list, QStringLiteral("pl8567346215"), algoNIPpl);
    DodajAlgo(list, QStringLiteral("DE123456789"), algoNIPue);
    EXPECT_EQ(WartosciAlgo(list, {algoNIP, algoNIPpl, algoNIPue}),
              (QStringList{QStringLiteral("PL8567346215"), QStringLiteral("DE123456789")}));
}
