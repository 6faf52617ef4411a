#include "documents/woxZaksiegowanieFaktury.h"

#include "documents/Wox_dm_Faktury.h"

TKsiegowaniaFakturyHooks KsiegowaniaFakturyHooks;

TZaksiegowanieFaktury ZaksiegowanieFaktury(const TFaktura& dokument)
{
    TZaksiegowanieFaktury z;
    // the registers only read the document; the hook's reference is not const for its older callers
    if (KsiegowaniaFakturyHooks.Zaksiegowanie)
        KsiegowaniaFakturyHooks.Zaksiegowanie(const_cast<TFaktura&>(dokument), z);
    return z;
}
