/*
 * Picks the objects of an X1 store that the comparison with the SQL table lists. Each object
 * passes tests on its index entry, date first and then text, before its SQL status is asked, so an
 * object the index excludes costs no status lookup.
 */
#include "admin/woxBazaX1_SQL_Porownanie.h"

#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxStatus.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"

#include <cmath>

bool DoSynchronizacji(const TStatusADO& status) { return !status.Znaleziony || status.NowszyWSQL || status.DoZapisu; }

void WybierzDoPorownania(TBazaX1& store, const TFiltrPorownania& filtr, TwoxTempList& lista)
{
    const int count = store.Count();
    // The count is taken once, while ItemCount is read again on each pass, so a list that shrinks
    // meanwhile is not read past its end.
    for (int i = 0; i < count && i < store.ItemCount(); ++i) {
        auto* object = dynamic_cast<TWoxCommonObject*>(store.GetItem(i));
        if (!object)
            continue;
        if (filtr.PokazPostep)
            PokazPostepTekst(count - i, count, QStringLiteral("Przygotowuję"));
        try {
            TIndeks* ix = object->GetIndeks();
            if (!ix)
                continue;
            if (filtr.Od != 0 || filtr.Do != 0) {
                const double day = std::floor(ix->Data);
                if ((filtr.Od != 0 && day < std::floor(filtr.Od)) || (filtr.Do != 0 && day > std::floor(filtr.Do)))
                    continue;
            }
            // The words must all match in the title or all in the number; words split between the
            // two do not pass.
            if (!filtr.Tekst.trimmed().isEmpty() && !MatchesAllWords(filtr.Tekst, ix->Tytul) &&
                !MatchesAllWords(filtr.Tekst, ix->Numer))
                continue;
            if (filtr.DoSynchronizacji) {
                TStatusADO status;
                object->GetStatusSQL(status);
                if (!DoSynchronizacji(status))
                    continue;
            }
            lista.DodajObiekt(object, false);
        } catch (const std::exception&) {
        }
    }
    if (filtr.PokazPostep)
        UkryjStatus();
}
