#pragma once
// The invoice list's own actions that need no window: fiscalising the chosen invoice from the
// list, preparing a payment demand or an interest note, and the checks and texts of the JPK
// exports. The demands' store and the JPK writers belong to areas above the sales; they reach
// the list through the hooks below, and an empty hook makes its action say it is not available.
#include "core/woxTypes.h"

#include <QString>

#include <functional>

class TFaktura;
class TwoxObjectList;

// Filled by the receivables area (payment demands and interest notes).
struct TWindykacjaFakturHooks {
    // Makes a payment demand (nota: an interest note) from the invoice and offers it through
    // its editor to the store of demands; the number of the added one, empty when refused.
    std::function<QString(TFaktura& faktura, bool nota)> Przygotuj;
};
extern TWindykacjaFakturHooks WindykacjaFakturHooks;

// Filled by the JPK area.
struct TJPKFakturHooks {
    // JPK_FA(4) of the documents (in the list's order) for the period.
    std::function<void(TwoxObjectList& dokumenty, TDateTime od, TDateTime do_)> EksportJPK_FA;
    // The records part of JPK_V7M(3) of the documents for the period.
    std::function<void(TwoxObjectList& dokumenty, TDateTime od, TDateTime do_)> EksportJPK_V7M;
    // Reads invoices from a JPK_FA(4) file the user picks.
    std::function<void()> ImportJPK_FA;
};
extern TJPKFakturHooks JPKFakturHooks;

// "Fiskalizuj" of the list: an invoice fiscalised before is refused with its marker text;
// otherwise the invoice goes to the fiscal printer. True when it was fiscalised.
bool FiskalizujZListy(TFaktura& faktura);

// The box after an added demand or note: its number, the invoice's and where to find it.
QString KomunikatWezwania(bool nota, const QString& numer, const QString& numerFaktury);
// "Wezwanie do zapłaty" / "Nota odsetkowa": true when one was added (and announced).
bool PrzygotujWezwanie(TFaktura& faktura, bool nota);

// The JPK exports need a period: all dates (an empty start or end) is refused.
void SprawdzOkresJPK(TDateTime od, TDateTime do_);
// "Eksport 1 dokumentu poza KSEF do JPK_FA(4)", "Eksport 3 dokumentów …".
QString PytanieEksportuJPK_FA(int ile);
// Refusals of a JPK action whose writer is not there.
[[noreturn]] void JPKNiedostepny(const QString& nazwa);
