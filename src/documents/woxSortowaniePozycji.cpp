/*
 * Orders goods lines by the invoices they stand on; both sorts share PorownajWgFaktury, and the
 * descending one merely negates its result.
 */
#include "documents/woxSortowaniePozycji.h"

#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "store/WoxList.h"

int PorownajWgFaktury(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    const auto* la = dynamic_cast<TTowar*>(a);
    const auto* lb = dynamic_cast<TTowar*>(b);
    TFaktura* fa = la ? la->DokumentFaktura() : nullptr;
    TFaktura* fb = lb ? lb->DokumentFaktura() : nullptr;
    // A pair in which either item has no TFaktura compares as equal, whatever the other one holds.
    if (!fa || !fb)
        return 0;
    if (fa->DataWystawienia() != fb->DataWystawienia())
        return fa->DataWystawienia() < fb->DataWystawienia() ? -1 : 1;
    return CompareNumberedText(fa->Numer(), fb->Numer());
}

void SortujWgFaktury(TwoxTempList& lista) { lista.Sort(&PorownajWgFaktury); }

void SortujWgFakturyMalejaco(TWoxList& lista)
{
    lista.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) { return -PorownajWgFaktury(a, b); });
}
