// Answers of a fiscal printer read into the link's answer list.
#include "core/woxTypes.h"
#include "sales/woxOdpowiedziFiskalne.h"

#include <gtest/gtest.h>

namespace {

QString esc(const char* text)
{
    QString s = QString::fromUtf8(text);
    s.replace(u'^', QChar(27));   // "^" stands for ESC in the cases below
    return s;
}

QString kawalki18()
{
    // piece 1 kept out; rates, receipt count, totals, cash, unique number
    return QStringLiteral("0/23.00/8.00/5.00/0.00/100.00/0.00/0.00/57/100.50/20.00/3.10/0/5/0/0/250.00/ABC123");
}

} // namespace

TEST(OdpowiedzPosnet, RecognisedHeadsStoreTheirValues)
{
    const struct { const char* answer; std::vector<std::pair<const char*, const char*>> stored; } cases[] = {
        {"^P1#RPosnet Thermal HD^\\", {{"nazwa_urzadzenia", "Posnet Thermal HD"}}},
        {"^P1#USKLEP U ZOSI^\\", {{"naglowek_wydruku", "SKLEP U ZOSI"}}},
        {"^P20#X26;06;15;14;03;00;12;1;0;3.50/100.00/20.00/3.10/0.00/5.00/0.00^\\",
         {{"data", "2026-06-15"}, {"czas", "14:03:00"}, {"ilosc_paragonow", "12"}, {"anulowanych", "1"},
          {"zmian_bazy_towarowej", "0"}, {"kwota_anulacji", "3.50"}, {"suma_A", "100.00"}, {"suma_B", "20.00"},
          {"suma_C", "3.10"}, {"suma_D", "0.00"}, {"suma_E", "5.00"}, {"suma_F", "0.00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TDaneDrukarki dane;
        const TWynikOdpowiedzi w = CzytajOdpowiedzPosnet(esc(c.answer), dane);
        EXPECT_TRUE(w.Komunikat.isEmpty()) << w.Komunikat.toStdString();
        EXPECT_EQ(dane.Wszystkie().size(), qsizetype(c.stored.size()));
        for (const auto& [name, value] : c.stored)
            EXPECT_EQ(dane.Wartosc(QLatin1String(name)), QString::fromUtf8(value)) << name;
    }
}

TEST(OdpowiedzPosnet, DeviceNameIsHandedBackForTheLastPrinterSetting)
{
    TDaneDrukarki dane;
    EXPECT_EQ(CzytajOdpowiedzPosnet(esc("^P1#RThermal XL2^\\"), dane).NazwaUrzadzenia, QStringLiteral("Thermal XL2"));
}

TEST(OdpowiedzPosnet, RatesAnswerOfBothHeadsFillsRatesAndTotals)
{
    for (const char* head : {"P1#X", "P2#X"}) {
        SCOPED_TRACE(head);
        TDaneDrukarki dane;
        const TWynikOdpowiedzi w = CzytajOdpowiedzPosnet(QChar(27) + QLatin1String(head) + kawalki18() + QChar(27) + u'\\', dane);
        EXPECT_TRUE(w.Komunikat.isEmpty());
        const std::pair<const char*, const char*> stored[] = {
            {"stawka_A", "23.00"}, {"stawka_B", "8.00"}, {"stawka_E", "100.00"}, {"stawka_G", "0.00"},
            {"ilosc_paragonow", "57"}, {"suma_A", "100.50"}, {"suma_C", "3.10"}, {"suma_G", "0"},
            {"gotowka", "250.00"}, {"numer_unikatowy", "ABC123"}};
        for (const auto& [name, value] : stored)
            EXPECT_EQ(dane.Wartosc(QLatin1String(name)), QLatin1String(value)) << name;
        EXPECT_FALSE(dane.Ma(QStringLiteral("stawka_0")));
    }
}

TEST(OdpowiedzPosnet, RatesAnswerWithAnotherCountOfSlashesStoresNothing)
{
    const struct { QString data; int slashes; } cases[] = {
        {kawalki18().section(u'/', 0, 16), 16},
        {kawalki18() + QStringLiteral("/x"), 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slashes);
        TDaneDrukarki dane;
        const TWynikOdpowiedzi w = CzytajOdpowiedzPosnet(QChar(27) + QStringLiteral("P1#X") + c.data + QChar(27), dane);
        EXPECT_EQ(w.Komunikat, QStringLiteral("Nierozpoznany komunikat o stawkach: %1 (%2)").arg(c.data).arg(c.slashes));
        EXPECT_TRUE(dane.Wszystkie().isEmpty());
    }
}

TEST(OdpowiedzPosnet, MissingPiecesRemoveTheirNames)
{
    TDaneDrukarki dane;
    dane.Ustaw(QStringLiteral("suma_F"), QStringLiteral("9.99"));
    dane.Ustaw(QStringLiteral("kwota_anulacji"), QStringLiteral("1.00"));
    dane.Ustaw(QStringLiteral("data"), QStringLiteral("2020-01-01"));
    CzytajOdpowiedzPosnet(esc("^P20#X26;06;;14;03;00;12;1;0/100.00^\\"), dane);
    EXPECT_FALSE(dane.Ma(QStringLiteral("suma_F")));
    EXPECT_FALSE(dane.Ma(QStringLiteral("kwota_anulacji")));
    EXPECT_FALSE(dane.Ma(QStringLiteral("data")));   // no half-built date from a missing day
    EXPECT_EQ(dane.Wartosc(QStringLiteral("czas")), QStringLiteral("14:03:00"));
    EXPECT_EQ(dane.Wartosc(QStringLiteral("suma_A")), QStringLiteral("100.00"));
}

TEST(OdpowiedzPosnet, UnknownHeadIsReportedWithItsEscapesShown)
{
    TDaneDrukarki dane;
    const TWynikOdpowiedzi w = CzytajOdpowiedzPosnet(esc("^P9#Zxyz^\\"), dane);
    EXPECT_EQ(w.Komunikat, QStringLiteral("Nie rozpoznałem typu odpowiedzi z protokołu Posnet.\r\n[ESC]P9#Zxyz[ESC]\\\r\n"
                                          "Upewnij się, że drukarka ustawiona jest na właściwy protokół, a połączenie "
                                          "jest stabilne i prawidłowe."));
    EXPECT_TRUE(dane.Wszystkie().isEmpty());
    // Text that does not begin with ESC is no Posnet answer at all.
    EXPECT_TRUE(CzytajOdpowiedzPosnet(QStringLiteral("P1#RX"), dane).Komunikat.isEmpty());
    EXPECT_TRUE(dane.Wszystkie().isEmpty());
}

TEST(OdpowiedzNovitus, RatesAnswerStoresRatesAndTheActionUnderBothKeys)
{
    TDaneDrukarki dane;
    CzytajOdpowiedzNovitus(QStringLiteral("<pakiet><stawki_ptu akcja=\"odczytaj\">"
                                          "<stawka nazwa=\"A\">23.00</stawka><stawka nazwa=\"B\">8.00</stawka>"
                                          "<stawka nazwa=\"E\"></stawka></stawki_ptu></pakiet>"),
                           dane);
    const QMap<QString, QString> expected = {
        {QStringLiteral("stawka_A"), QStringLiteral("23.00")}, {QStringLiteral("stawka_B"), QStringLiteral("8.00")},
        {QStringLiteral("stawki_ptu;akcja"), QStringLiteral("odczytaj")}, {QStringLiteral("akcja"), QStringLiteral("odczytaj")}};
    EXPECT_EQ(dane.Wszystkie(), expected);
}

TEST(OdpowiedzNovitus, InformationAnswerSwitchesRateElementsToTotals)
{
    TDaneDrukarki dane;
    CzytajOdpowiedzNovitus(QStringLiteral("<pakiet>\n  <informacja akcja=\"urzadzenie\" ilosc_paragonow=\"12\" gotowka=\"250.00\""
                                          " numer_unikatowy=\"ABC123\" data=\"2026-06-15\">\n"
                                          "    <stawka nazwa=\"B\">20.00</stawka>\n  </informacja>\n</pakiet>"),
                           dane);
    const std::pair<const char*, const char*> stored[] = {
        {"ilosc_paragonow", "12"}, {"gotowka", "250.00"}, {"numer_unikatowy", "ABC123"},
        {"data", "2026-06-15"}, {"suma_B", "20.00"}, {"akcja", "urzadzenie"}};
    for (const auto& [name, value] : stored)
        EXPECT_EQ(dane.Wartosc(QLatin1String(name)), QLatin1String(value)) << name;
    EXPECT_FALSE(dane.Ma(QStringLiteral("stawka_B")));
    EXPECT_FALSE(dane.Ma(QStringLiteral("informacja")));   // whitespace only: an empty value
}

TEST(OdpowiedzNovitus, RateElementsBeforeAnInformationElementKeepTheRatePrefix)
{
    TDaneDrukarki dane;
    CzytajOdpowiedzNovitus(QStringLiteral("<pakiet><stawki_ptu><stawka nazwa=\"A\">23.00</stawka></stawki_ptu>"
                                          "<informacja akcja=\"urzadzenie\"><stawka nazwa=\"A\">99.00</stawka></informacja>"
                                          "<stawki_ptu><stawka nazwa=\"C\">5.00</stawka></stawki_ptu></pakiet>"),
                           dane);
    EXPECT_EQ(dane.Wartosc(QStringLiteral("stawka_A")), QStringLiteral("23.00"));
    EXPECT_EQ(dane.Wartosc(QStringLiteral("suma_A")), QStringLiteral("99.00"));
    // the switch holds for the rest of the answer
    EXPECT_EQ(dane.Wartosc(QStringLiteral("suma_C")), QStringLiteral("5.00"));
}

TEST(OdpowiedzNovitus, AnswerThatIsNotWellFormedStoresNothing)
{
    for (const char* answer : {"<pakiet><informacja ilosc_paragonow=\"12\"></pakiet>", "<pakiet", "<a/><b/>", "<"}) {
        SCOPED_TRACE(answer);
        TDaneDrukarki dane;
        dane.Ustaw(QStringLiteral("numer_unikatowy"), QStringLiteral("OLD"));
        EXPECT_THROW(CzytajOdpowiedzNovitus(QString::fromLatin1(answer), dane), Exception);
        EXPECT_EQ(dane.Wszystkie().size(), 1);
        EXPECT_EQ(dane.Wartosc(QStringLiteral("numer_unikatowy")), QStringLiteral("OLD"));
    }
}
