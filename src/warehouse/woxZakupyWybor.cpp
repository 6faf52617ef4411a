/*
 * Collects purchase documents into a line list, lets the user pick one and returns the document
 * attached to the chosen line. The flags decide whether costs join the list and whether paid
 * documents are left out.
 */
#include "warehouse/woxZakupyWybor.h"

#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "store/woxBazaX1.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

void WypelnijListeFakturZakupowych(TWoxStrings& linie, quint8 flagi)
{
    linie.Clear();
    const auto dodaj = [&linie, flagi](TBazaX1* baza, const TwoxClass& klasa) {
        if (!baza)
            return;
        baza->WczytajJesliTrzeba();
        // Walking from the last item down puts the newest stored document first within its store.
        for (int i = baza->Count() - 1; i >= 0; --i) {
            auto* f = dynamic_cast<TFaZakupKoszt*>(baza->GetItem(i));
            if (!f || !f->InheritsFrom(klasa) || f->GetUsuniety())
                continue;
            // A remainder of exactly 0 or below, as after an overpayment, counts as nothing left
            // to pay.
            if ((flagi & wfzDoZaplaty) && !(f->GetDoZaplaty() > Currency()))
                continue;
            linie.AddObject(f->GetZnacznikText(), f);
        }
    };
    dodaj(BazaZakupow(), TFaZakupowa::StaticClass());
    if (flagi & wfzZKosztami)
        dodaj(BazaKosztow(), TFaKosztowa::StaticClass());
}

TFaZakupKoszt* WybierzFaktureZakupowa(quint8 flagi)
{
    TWoxStrings linie;
    WypelnijListeFakturZakupowych(linie, flagi);
    TPickResult wynik;
    linie.Pick(QString(), QStringLiteral("Wybierz fakturę zakupową"), wynik, QString());
    auto* f = dynamic_cast<TFaZakupKoszt*>(wynik.Object);
    if (!wynik.Chosen || !f)
        AbortMsg();
    return f;
}
