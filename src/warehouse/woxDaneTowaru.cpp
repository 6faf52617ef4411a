#include "warehouse/woxDaneTowaru.h"

#include "core/woxTeksty.h"
#include "documents/woxDef_Towary.h"

bool TekstWieloliniowy(const QString& tekst) { return tekst != ToOneLine(tekst); }

QString PoleZNiedozwolonymiZnakami(const TDaneOknaTowaru& d)
{
    if (TekstWieloliniowy(d.Nazwa))
        return QStringLiteral("NAZWA");
    if (TekstWieloliniowy(d.Opis))
        return QStringLiteral("OPIS");
    return QString();
}

void ZapiszDaneTowaru(TTowar& t, const TDaneOknaTowaru& d, bool usluga)
{
    t.Lock();
    try {
        if (usluga)
            t.SetUsluga(true);
        t.SetCenaPrzedKorekta(Currency());
        t.SetStawkaVATPrzedKorekta(Currency());
        t.SetIloscPrzedKorekta(Currency());
        t.SetRabatPrzedKorektaProc(Currency());
        // The goods window stores printed texts as one line; the service window as typed.
        t.SetNazwa(usluga ? d.Nazwa : ToOneLine(d.Nazwa));
        t.SetOpisTowaru(usluga ? d.Opis : ToOneLine(d.Opis));
        t.SetUwagi(usluga ? d.Uwagi : ToOneLine(d.Uwagi));
        t.SetStawkaVAT(d.StawkaVAT);
        t.SetCena(d.Cena);
        t.Setjm(d.jm);
        if (!usluga) {
            t.SetEAN(d.EAN);
            t.SetIndeks(d.Indeks);
            if (t.EAN().isEmpty())
                t.SetEAN(t.sGUID());
            if (t.CenaEwidencyjna().isZero())
                t.SetCenaEwidencyjna(d.Cena);
        }
    } catch (...) {
        t.Unlock();
        throw;
    }
    t.Unlock();
}
