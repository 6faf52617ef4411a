// Every record of cash, bank and receivables keeps every field it publishes: each one filled with
// a value of its own goes through the record's stream and comes back in a new record of its class.
#include "FinanseFixture.h"
#include "PolaRekordow.h"

#include "finance/woxKasa.h"
#include "finance/woxKontaBankowe.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxPrzelewy.h"
#include "finance/woxWezwania.h"

#include <exception>
#include <functional>
#include <memory>

namespace {

using RekordyFinansowTest = FinanseTest;

TEST_F(RekordyFinansowTest, KazdePoleWracaZeStrumienia)
{
    ZarejestrujPrzelewy();
    struct Przypadek {
        const char* klasa;
        std::function<TWoxBaseObject*()> nowy;
        // Properties that write through another one (their value is checked through it).
        QStringList pomin;
    };
    const Przypadek przypadki[] = {
        {"TKP", [] { return new TKP(); }, {QStringLiteral("Kwota"), QStringLiteral("Tytulem"), QStringLiteral("Waluta")}},
        {"TKW", [] { return new TKW(); }, {QStringLiteral("Kwota"), QStringLiteral("Tytulem"), QStringLiteral("Waluta")}},
        // the old number field gives way to the number written as text
        {"TRaportKasowy", [] { return new TRaportKasowy(); }, {QStringLiteral("__Numer")}},
        {"TKontoBankowe", [] { return new TKontoBankowe(); }, {}},
        {"TTransakcja", [] { return new TTransakcja(); }, {}},
        {"TPlatnoscKarta", [] { return new TPlatnoscKarta(); }, {QStringLiteral("Waluta")}},
        {"TPrzelew", [] { return new TPrzelew(); }, {}},
        {"TPrzelewPodatki", [] { return new TPrzelewPodatki(); }, {}},
        {"TPrzelewZUS", [] { return new TPrzelewZUS(); }, {}},
        // the mark of a stored interest computation goes with the computation itself
        {"TWezwanieDoZaplaty", [] { return new TWezwanieDoZaplaty(); }, {QStringLiteral("_MaObliczenia")}},
        {"TNotaOdsetkowa", [] { return new TNotaOdsetkowa(); }, {QStringLiteral("_MaObliczenia")}},
    };
    for (const Przypadek& p : przypadki) {
        std::unique_ptr<TWoxBaseObject> r(p.nowy());
        polarekordow::SprawdzStrumienRekordu(p.klasa, *r, p.pomin);
    }
}

} // namespace
