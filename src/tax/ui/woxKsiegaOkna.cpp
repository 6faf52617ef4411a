/*
 * Connects the book's records to their windows: the functions stored in KsiazkaHooks open the
 * matching editor or the payment box and return its answer. This has to run before a hook is
 * called.
 */
#include "tax/ui/woxKsiegaOkna.h"

#include "shell/ui/woxRejestrOkien.h"
#include "tax/ui/TeKsiazka.h"
#include "tax/ui/TeKsiazka_Miesiac.h"
#include "tax/ui/TeKsiazka_Rok.h"
#include "tax/ui/TeKsiazka_Wpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "ui/woxInputBox.h"

void ZarejestrujOknaKsiazki()
{
    ZarejestrujKsiazke();
    ZarejestrujOkno(QStringLiteral("TeKsiazka"), FormClassOf<TeKsiazka>());
    KsiazkaHooks.EdytujMiesiac = [](TMiesiacKsiazka& m) { return TeKsiazka_Miesiac::Pokaz(m); };
    // A year is edited through the same record type as a month; the hook used decides which window
    // opens.
    KsiazkaHooks.EdytujRok = [](TMiesiacKsiazka& r) { return TeKsiazka_Rok::Pokaz(r); };
    KsiazkaHooks.EdytujWpis = [](TWpisKsiazki& w) { return TeKsiazka_Wpis::Pokaz(w); };
    KsiazkaHooks.ZaplataPodatku = [](const QString& tytul, const QString& etykietaDaty, TDateTime& data,
                                     const QString& etykietaKwoty, Currency& kwota, const QString& etykietaZnacznika,
                                     bool& zaplacony) {
        TwoxFlexInputBoxArgs a;
        a.Caption = tytul;
        a.DateLabel1 = etykietaDaty;
        a.Date1 = data;
        a.AmountLabel1 = etykietaKwoty;
        a.Amount1 = kwota;
        a.CheckLabel1 = etykietaZnacznika;
        a.Check1 = zaplacony;
        TwoxFlexInputBoxResult r;
        // The box works on copies. The caller's date, amount and tick are overwritten after
        // acceptance alone; on cancel the hook returns false and all three keep their values.
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        data = r.date1;
        kwota = r.amount1;
        zaplacony = r.check1;
        return true;
    };
}
