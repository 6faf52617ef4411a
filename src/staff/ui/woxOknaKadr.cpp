/*
 * Connects the windows of contracts, payroll, assets and trips with the rest of the program. Each
 * window class is registered under its name as text, and hook functions are set through which
 * records open their editors, pick lists and prints. The pick hooks turn a cancelled choice into
 * -1 or a null pointer, which callers have to check.
 */
#include "staff/ui/woxOknaKadr.h"

#include "core/woxStrings.h"
#include "shell/ui/woxRejestrOkien.h"
#include "staff/ui/EdycjaDelegacji.h"
#include "staff/ui/ModulDelegacje.h"
#include "staff/ui/TeDowodWewnetrzny.h"
#include "staff/ui/TeDowodyWewnetrzne.h"
#include "staff/ui/TeSrodekTrwaly.h"
#include "staff/ui/TeSrodkiTrwale.h"
#include "staff/ui/TeUmowa.h"
#include "staff/ui/TeUmowy.h"
#include "staff/ui/TeUmowy_PIT11.h"
#include "staff/ui/TeUmowy_PIT4R.h"
#include "staff/ui/TeUmowy_PIT8AR.h"
#include "staff/ui/TeWynagrodzenia.h"
#include "staff/ui/TeWynagrodzenie.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxKadry.h"
#include "staff/woxSrodekTrwaly.h"
#include "staff/woxUmowy.h"
#include "staff/wox_dm_Delegacje.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxStronaGlowna.h"
#include "ui/woxPickDlg.h"

namespace {

void ZarejestrujOknaUmow()
{
    ZarejestrujOkno(QStringLiteral("TeUmowy"), FormClassOf<TeUmowy>());
    ZarejestrujOkno(QStringLiteral("TeWynagrodzenia"), FormClassOf<TeWynagrodzenia>());
    ZarejestrujOkno(QStringLiteral("TeUmowa"), FormClassOf<TeUmowa>());
    ZarejestrujOkno(QStringLiteral("TeWynagrodzenie"), FormClassOf<TeWynagrodzenie>());
    ZarejestrujOkno(QStringLiteral("TeUmowy_PIT11"), FormClassOf<TeUmowy_PIT11>());
    ZarejestrujOkno(QStringLiteral("TeUmowy_PIT4R"), FormClassOf<TeUmowy_PIT4R>());
    ZarejestrujOkno(QStringLiteral("TeUmowy_PIT8AR"), FormClassOf<TeUmowy_PIT8AR>());
    UmowyHooks.EdytujUmowe = [](TUmowa& u) { return TeUmowa::Pokaz(u); };
    UmowyHooks.EdytujWynagrodzenie = [](TWynagrodzenie& w) { return TeWynagrodzenie::Pokaz(w); };
    // Returns the position in warianty, or -1 when nothing was chosen; 0 is a valid answer, the
    // first variant.
    UmowyHooks.WybierzWariant = [](const QString& tytul, const QStringList& warianty, const QString& info, const QString& dol) {
        TPickResult r;
        WybierzZTablicy(warianty, tytul, info, 0, dol, r);
        return r.Chosen ? r.Index : -1;
    };
    UmowyHooks.DrukujTekst = [](TIndeks* indeks, const QString& tytul, const QString& tekst) {
        return indeks ? DrukujTekstIndeksu(indeks, tytul, tekst) : DrukujTekst(tytul, tekst);
    };
    UmowyHooks.OkresFiltra = [](TDateTime& od, TDateTime& doDnia) { OkresGlownegoOkna(od, doDnia); };
}

void ZarejestrujOknaDelegacji()
{
    ZarejestrujOkno(QStringLiteral("TeDelegacje"), FormClassOf<TeDelegacje>());
    ZarejestrujOkno(QStringLiteral("TeDelegacja"), FormClassOf<TeDelegacja>());
    DelegacjeHooks.Edytuj = [](TDelegacja& d) { return EdytujDelegacje(d); };
    DelegacjeHooks.DrukujDokument = [](TDelegacja& d, const QStringList& wiersze, const QString& tytul, const QStringList& teksty) {
        // The print reads its index from this shared state, so it is set just before printing and
        // cleared on both ways out. Left set, it would tie the next print to this trip.
        StanWydruku().Indeks = d.GetIndeks();
        bool wynik = false;
        try {
            wynik = DrukujDokument(wiersze, false, tytul, teksty, -1, 0);
        } catch (...) {
            StanWydruku().Indeks = nullptr;
            throw;
        }
        StanWydruku().Indeks = nullptr;
        return wynik;
    };
    // the countries of foreign trips are a word list of the identity: made once it is open
    GlowneOknoHooks.PoOtwarciuTozsamosci = [poprzedni = GlowneOknoHooks.PoOtwarciuTozsamosci] {
        // The handler found at registration was captured and runs first, so other work done on
        // opening is kept. It may be empty, and calling an empty std::function would throw.
        if (poprzedni)
            poprzedni();
        UtworzSlownikKrajow();
    };
}

} // namespace

// Meant to run once: a second call would wrap the opening hook around itself, and
// UtworzSlownikKrajow would then run twice for each opening.
void ZarejestrujOknaKadr()
{
    ZarejestrujKadry();
    ZarejestrujOkno(QStringLiteral("TeSrodkiTrwale"), FormClassOf<TeSrodkiTrwale>());
    ZarejestrujOkno(QStringLiteral("TeSrodekTrwaly"), FormClassOf<TeSrodekTrwaly>());
    ZarejestrujOkno(QStringLiteral("TeDowodWewnetrzny"), FormClassOf<TeDowodWewnetrzny>());
    ZarejestrujOkno(QStringLiteral("TeDowodyWewnetrzne"), FormClassOf<TeDowodyWewnetrzne>());
    KartotekaSrodkowHooks.Edytuj = [](TSrodekTrwaly& s) { return TeSrodekTrwaly::Edytuj(s); };
    KartotekaSrodkowHooks.Wybierz = [](const QString& tytul, TWoxStrings& lista, int wybrany) -> TSrodekTrwaly* {
        TPickResult r;
        // A negative wybrany means that nothing is selected beforehand; it must not reach Objects
        // as an index.
        WybierzObiektZListy(&lista, tytul, wybrany >= 0 ? lista.Objects(wybrany) : nullptr, r, 0);
        return r.Chosen ? dynamic_cast<TSrodekTrwaly*>(r.Object) : nullptr;
    };
    ZarejestrujOknaUmow();
    ZarejestrujOknaDelegacji();
    DowodyWewnetrzneHooks.Edytuj = [](TDowodWewnetrzny& d) { return TeDowodWewnetrzny::Edytuj(d); };
    DowodyWewnetrzneHooks.WybierzTyp = [](const QStringList& linie, int start) {
        TWoxStrings l;
        for (const QString& s : linie)
            l.Add(s);
        TPickResult r;
        WybierzZListy(&l, QStringLiteral("Typ dowodu"), QStringLiteral("Wybierz typ dowodu wewnętrznego lub księgowego"), start,
                      QString(), 0, r);
        // The index counts in the order of linie, because l was filled from it line by line.
        return r.Chosen ? r.Index : -1;
    };
}
