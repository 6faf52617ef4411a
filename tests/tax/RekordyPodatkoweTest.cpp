// Every record of the tax books and registers keeps every field it publishes: each one filled with
// a value of its own goes through the record's stream and comes back in a new record of its class.
#include "KsiegaFixture.h"
#include "PolaRekordow.h"

#include "tax/woxDef_WierszVAT.h"
#include "tax/woxDef_WpisVAT.h"
#include "tax/woxDef_ZUS_DRA.h"
#include "tax/woxDeklaracje.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxZadanie.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <exception>
#include <functional>
#include <memory>

namespace {

using RekordyPodatkoweTest = KsiegaTest;

TEST_F(RekordyPodatkoweTest, KazdePoleWracaZeStrumienia)
{
    struct Przypadek {
        const char* klasa;
        std::function<TWoxBaseObject*()> nowy;
        QStringList pomin;
    };
    const Przypadek przypadki[] = {
        {"TWpisKsiazki", [] { return new TWpisKsiazki(); }, {}},
        {"TMiesiacKsiazka", [] { return new TMiesiacKsiazka(); }, {}},
        // an old record's description slot, read only when the new one is empty
        {"TWierszVAT", [] { return new TWierszVAT(); }, {QStringLiteral("_bladPola_OpisZdarzenia_GUID_dokumentu")}},
        {"TWpisVAT", [] { return new TWpisVAT(); }, {}},
        {"TMiesiacVAT", [] { return new TMiesiacVAT(); }, {}},
        {"TWpisRyczalt", [] { return new TWpisRyczalt(); }, {}},
        {"TMiesiacRyczalt", [] { return new TMiesiacRyczalt(); }, {}},
        // closing and opening ask and check; the stored mark is _Zamkniety
        {"TSkladkiZUS", [] { return new TSkladkiZUS(); }, {QStringLiteral("Zamkniety"), QStringLiteral("Otwarty")}},
        // the type is written through intTyp
        {"TZadanie", [] { return new TZadanie(); }, {QStringLiteral("Typ")}},
        {"TwoxDeklaracja", [] { return new TwoxDeklaracja(); }, {}},
        {"TZUS_DRA", [] { return new TZUS_DRA(); }, {}},
    };
    for (const Przypadek& p : przypadki) {
        std::unique_ptr<TWoxBaseObject> r(p.nowy());
        polarekordow::SprawdzStrumienRekordu(p.klasa, *r, p.pomin);
    }
}

} // namespace
