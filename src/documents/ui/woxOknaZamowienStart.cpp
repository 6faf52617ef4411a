/*
 * Installs the window hooks for orders, offers and advance invoices, plus one hook that asks a
 * question through the flexible input box. The question record carries both the starting values in
 * and the answers out.
 */
#include "documents/ui/woxOknaZamowienStart.h"

#include "documents/ui/TeOferta.h"
#include "documents/ui/TeZaliczka.h"
#include "documents/ui/TeZamowienie.h"
#include "ui/woxInputBox.h"

void ZarejestrujOknaZamowien()
{
    ZamowieniaHooks.OknoZamowienia = [](TFaZamowieniowa& d) { return TeZamowienie::Pokaz(d); };
    ZamowieniaHooks.OknoOferty = [](TOferta& o) { return TeOferta::Pokaz(o); };
    ZamowieniaHooks.OknoZaliczki = [](TFaZaliczkowa& z) { return TeZaliczka::Pokaz(z); };
    ZamowieniaHooks.Zapytaj = [](TPytanieZamowien& p) {
        TwoxFlexInputBoxArgs a;
        a.Caption = p.Tytul;
        a.Label1 = p.EtykietaTekstu1;
        a.Text1 = p.Tekst1;
        a.Label2 = p.EtykietaTekstu2;
        a.Text2 = p.Tekst2;
        a.CheckLabel1 = p.EtykietaZnacznika1;
        a.Check1 = p.Znacznik1;
        a.CheckLabel2 = p.EtykietaZnacznika2;
        a.Check2 = p.Znacznik2;
        a.AmountLabel1 = p.EtykietaKwoty;
        a.Amount1 = p.Kwota;
        a.DateLabel1 = p.EtykietaDaty;
        a.Date1 = p.Data;
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        // A refused box leaves every field of the question as the caller filled it, so answers are
        // copied back only after this check.
        if (!r.ok)
            return false;
        p.Tekst1 = r.text1;
        p.Tekst2 = r.text2;
        p.Znacznik1 = r.check1;
        p.Znacznik2 = r.check2;
        p.Kwota = r.amount1;
        p.Data = r.date1;
        return true;
    };
}
