// The editor's "Gotowe" checks of an asset, each threshold on both sides.
#include "SrodkiFixture.h"

class KontrolaDanychTest : public SrodkiTest {};

TEST_F(KontrolaDanychTest, ProgiKontroliGotowe)
{
    // The cases use their own small KST table. The numbers 491 and 741 begin with 4 and 7, the two
    // entries given here.
    UstawTabeleKST(TTabelaKST(), TTabelaKST::ZBajtow("4=10\tMaszyny\r\n7=20\tTransport\r\n"));
    using Zmiana = std::function<void(TSrodekTrwaly&)>;
    const QString jednorazowa = QStringLiteral("Amortyzacja jednorazowa dopuszczalna jest wyłącznie dla środków trwałych o wartości "
                                               "do 10.000 zł, nie więcej niż 50.000 EUR rocznie.");
    const QString deMinimis = QStringLiteral("Amortyzacja jednorazowa w ramach pomocy de minimis dopuszczalna jest wyłącznie dla "
                                             "środków trwałych z gruby 3-8, z wyłączeniem KŚT 741 (samochody osobowe) o wartości do 230.000 zł");
    // A row names the case, changes one valid asset and gives the expected message; an empty text
    // means the asset passes. The unchanged asset comes first, which shows that later refusals
    // stem from the change.
    const std::tuple<const char*, Zmiana, QString> przypadki[] = {
        {"poprawny", [](TSrodekTrwaly&) {}, QString()},
        {"jednorazowa 9 999.99", [](TSrodekTrwaly& s) { s.SetJednorazowa(true); s.SetWartoscPoczatkowa(Kw("9999.99")); }, QString()},
        {"jednorazowa 10 000.01", [](TSrodekTrwaly& s) { s.SetJednorazowa(true); s.SetWartoscPoczatkowa(Kw("10000.01")); }, jednorazowa},
        {"de minimis 10 000.01", [](TSrodekTrwaly& s) {
             // The same 10,000.01 is refused one row up. De minimis aid lifts that limit, so here
             // it passes.
             s.SetJednorazowa(true); s.SetPomocDeMinimis(true); s.SetWartoscPoczatkowa(Kw("10000.01")); }, QString()},
        {"de minimis 741", [](TSrodekTrwaly& s) {
             // The value stays at 10,000, well under the limit, so the refusal comes from number
             // 741 alone.
             s.SetJednorazowa(true); s.SetPomocDeMinimis(true); s.SetNumerKST(QStringLiteral("741")); }, deMinimis},
        {"de minimis 230 000.01", [](TSrodekTrwaly& s) {
             // One grosz over 230,000, with a KST number that is allowed.
             s.SetJednorazowa(true); s.SetPomocDeMinimis(true); s.SetWartoscPoczatkowa(Kw("230000.01")); }, deMinimis},
        {"ulepszenie ponizej 20%", [](TSrodekTrwaly& s) {
             // One fifth of 10,000 is 2,000, so this is one grosz short. The date is filled in so
             // that the amount is the sole reason for the refusal.
             s.SetUlepszony(true); s.SetWartoscUlepszenia(Kw("1999.99")); s.SetDataUlepszenia(Dzien(2024, 1, 1)); },
         QStringLiteral("Wartość ulepszenia musi wynosić przynajmniej 20% wartości początekowej.")},
        {"ulepszenie 20%", [](TSrodekTrwaly& s) {
             // Exactly 20% is enough. The next row drops the date and is refused for that.
             s.SetUlepszony(true); s.SetWartoscUlepszenia(Kw("2000")); s.SetDataUlepszenia(Dzien(2024, 1, 1)); }, QString()},
        {"ulepszenie bez daty", [](TSrodekTrwaly& s) { s.SetUlepszony(true); s.SetWartoscUlepszenia(Kw("2000")); },
         QStringLiteral("Jeśli środek został ulepszony, należy podać datę i wartość ulepszenia.")},
        {"stawka ponad KST x wspolczynnik", [](TSrodekTrwaly& s) { s.SetStawkaIndywidualna(Kw("15.01")); s.SetWspolczynnik(Kw("1.5")); },
         QStringLiteral("Roczna stawka amortyzacji nie może przekraczać iloczynu stawki określonej w przepisach i współczynnika.")},
        {"stawka rowna KST x wspolczynnik", [](TSrodekTrwaly& s) { s.SetStawkaIndywidualna(Kw("15")); s.SetWspolczynnik(Kw("1.5")); }, QString()},
        {"stawka ponizej 1%", [](TSrodekTrwaly& s) { s.SetStawkaRocznaWgKST(Kw("0.99")); },
         QStringLiteral("Roczna stawka amortyzacji musi wynosić przynajmniej 1%.")},
        {"degresywna 7xx", [](TSrodekTrwaly& s) { s.SetDegresywna(true); s.SetNumerKST(QStringLiteral("741")); },
         QStringLiteral("Amortyzacja degresywna dopuszczalna jest wyłącznie dla grup środków trwałych 3, 4, 5, 6 i 8.")},
        {"KST czterocyfrowy", [](TSrodekTrwaly& s) { s.SetNumerKST(QStringLiteral("49")); }, QStringLiteral("Należy podać trzycyfrowy numer KST.")},
        {"WNiP z KST", [](TSrodekTrwaly& s) { s.SetWartoscNiematerialna(true); s.SetNumerKST(QStringLiteral("020")); },
         QStringLiteral("Wartość niematerialna lub prawna nie może mieć numeru KST.")},
        {"sprzedany i zlikwidowany", [](TSrodekTrwaly& s) { s.SetSprzedany(true); s.SetZlikwidowany(true); },
         QStringLiteral("Środek trwały nie może być jednocześnie zlikwidowany i sprzedany.")},
        {"wspolczynnik 2.1", [](TSrodekTrwaly& s) { s.SetWspolczynnik(Kw("2.1")); },
         QStringLiteral("Współczynnik amortyzacji musi się zawierać między 1.0 (domyślnie) a 2.0 (środek używany).")},
    };
    for (const auto& [opis, zmiana, blad] : przypadki) {
        // A fresh asset for each row keeps one case's change from reaching the next.
        TSrodekTrwaly s;
        s.SetNumerKST(QStringLiteral("491"));
        s.SetWartoscPoczatkowa(Kw("10000"));
        // With a rate of 10 and a factor of 1.5 the ceiling is 15: an individual rate of 15 passes
        // and 15.01 is refused.
        s.SetStawkaRocznaWgKST(Kw("10"));
        // The change runs after the valid values are set, so it can overwrite them, as the rows
        // with another KST number or value do.
        zmiana(s);
        // The whole text is compared, so a row also fixes which check speaks: an asset refused for
        // a different reason than the one listed fails.
        EXPECT_EQ(s.BladDanych(), blad) << opis;
    }
}
