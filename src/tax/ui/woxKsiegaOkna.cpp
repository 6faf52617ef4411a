#include "tax/ui/woxKsiegaOkna.h"

#include "tax/woxMiesiacKsiazka.h"
#include "ui/woxInputBox.h"

void ZarejestrujOknaKsiazki()
{
    ZarejestrujKsiazke();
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
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        data = r.date1;
        kwota = r.amount1;
        zaplacony = r.check1;
        return true;
    };
}
