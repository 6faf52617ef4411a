/*
 * Joins the document layer to the editor windows at program start. Its one function fills the hook
 * objects of the document rules, the receipts and the invoice booking with lambdas that open a
 * window or work out a fiscal value, and it calls the registration functions of the purchase,
 * cost, RR and settlement windows. A hook has its lambda from the moment this function has run.
 */
#include "sales/ui/woxEdytoryFakturStart.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "sales/ui/TeDane_PozaKSEF.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFaktura_RR.h"
#include "sales/ui/TeFaktury_RR.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "sales/ui/TeFaktura_Ksiegowanie.h"
#include "sales/ui/TeFaktura_Wplaty.h"
#include "sales/ui/TeKoszt.h"
#include "sales/ui/TeZakup.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxAnalizaFiskalna.h"
#include "sales/woxParagony.h"

void ZarejestrujEdytoryFaktur()
{
    RegulyDokumentowHooks.OknoFakturyKSEF = [](TFaktura& d) { return TeFaktura::Edytuj(d); };
    RegulyDokumentowHooks.OknoFakturyKlasycznej = [](TFaktura& d) { return TeFakturaKlasyczna::Edytuj(d); };
    RegulyDokumentowHooks.OknoWplat = [](TFaktura& d) { return TeFaktura_Wplaty::Edytuj(d); };
    RegulyDokumentowHooks.OknoFormulKsiegowania = [](TFaktura& d) { return TeFaktura_Ksiegowanie::Edytuj(d); };
    // an invoice made for a receipt is shown in its editor before it is stored
    ZarejestrujEdytorZakupu();
    ZarejestrujEdytorKosztu();
    ZarejestrujDanePozaKSEF();
    ZarejestrujEdytorFakturyRR();
    ZarejestrujOknoFakturRR();
    ZarejestrujOknaRozliczen();
    // No window class is named here, unlike in the hooks above: the document's own EdytujProsto
    // decides how it is edited.
    ParagonyHooks.EdytorFaktury = [](TFaktura& d) { return d.EdytujProsto(); };
    // the cost's booking page names the document's fiscal scheme
    KsiegowaniaFakturyHooks.OpisSchematu = [](const TFaktura& d) { return OpisSchematu(SchematFiskalny(d)); };
    KsiegowaniaFakturyHooks.MozeBycFiskalizowana = [](const TFaktura& d) { return MozeBycFiskalizowana(d); };
    // The scheme goes through the hook as a plain int, so its enum type does not show in the
    // result.
    KsiegowaniaFakturyHooks.SchematFiskalny = [](const TFaktura& d) { return int(SchematFiskalny(d)); };
    KsiegowaniaFakturyHooks.LiteraSchematu = [](const TFaktura& d) { return LiteraSchematu(SchematFiskalny(d)); };
}
