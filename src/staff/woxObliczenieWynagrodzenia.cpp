/*
 * Computes contributions, costs, tax and net pay from dated tables, in money units of 1/10000 with
 * results rounded to grosze. ObliczWynagrodzenie drives the whole: it reads the contract's flags,
 * calls the smaller functions with the payment date and writes the bill field by field. Later
 * steps read back fields set by earlier ones, so the order of the setters is part of the
 * computation. A table without a row for the date gives zero. The one outside value, the base for
 * the sickness cap, comes through a hook.
 */
#include "staff/woxObliczenieWynagrodzenia.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxUtils.h"
#include "staff/woxUmowy.h"

#include <cmath>

// Shared by the whole program. ObliczSkladke tests the function before calling it, so an unfilled
// hook is allowed.
TObliczenieWynagrodzeniaHooks ObliczenieWynagrodzeniaHooks;

namespace {

// A rate in force from the date on (year, month, day); rows in rising order of dates.
struct owStawkaOd {
    int rok, miesiac, dzien;
    qint64 setne;   // per cent × 100 (9.76 % is 976)
};
// One kind of rate with its table. The number of rows is written by hand beside the pointer, so a
// row added to a table takes effect only when its count here is raised too.
struct owRodzajStawki {
    int rodzaj;
    const owStawkaOd* wiersze;
    int ile;
};

constexpr owStawkaOd owEmerytalna[] = {{1999, 1, 1, 976}};
constexpr owStawkaOd owEmerytalnaRazem[] = {{1999, 1, 1, 1952}};
constexpr owStawkaOd owRentowaFirma[] = {{2012, 2, 1, 650}};
constexpr owStawkaOd owRentowaOsoba[] = {{2012, 2, 1, 150}};
constexpr owStawkaOd owRentowaRazem[] = {{2012, 2, 1, 800}};
constexpr owStawkaOd owChorobowa[] = {{1999, 1, 1, 245}};
constexpr owStawkaOd owFP[] = {{1999, 1, 1, 245}};
constexpr owStawkaOd owFGSP[] = {{2006, 1, 1, 10}};
constexpr owStawkaOd owZdrowotna[] = {{2007, 1, 1, 900}};
// The health contribution of the rules before 2022 and its part deducted from the tax.
constexpr owStawkaOd owZdrowotnaStara[] = {{2007, 1, 1, 900}, {2022, 1, 1, 0}};
constexpr owStawkaOd owZdrowotnaOdliczana[] = {{2007, 1, 1, 775}};
// With these rows a payment on 31 December 2021 is taxed at 17 %, one on 30 June 2022 still at 17
// % and one on 1 July 2022 at 12 %.
constexpr owStawkaOd owPodatek[] = {{2009, 1, 1, 1800}, {2019, 10, 1, 1700}, {2022, 7, 1, 1200}};

// Kinds may share a table: 0 and 1 use the same pension row, 6 and 7 the same sickness row. Their
// difference lies in ObliczSkladke, not in the rate.
constexpr owRodzajStawki owStawki[] = {
    {0, owEmerytalna, 1},     {1, owEmerytalna, 1},         {2, owEmerytalnaRazem, 1},
    {3, owRentowaFirma, 1},   {4, owRentowaOsoba, 1},       {5, owRentowaRazem, 1},
    {6, owChorobowa, 1},      {7, owChorobowa, 1},          {8, owFP, 1},
    {9, owFGSP, 1},           {10, owZdrowotna, 1},         {11, owZdrowotnaStara, 2},
    {12, owZdrowotnaOdliczana, 1}, {13, owPodatek, 3},
};

// A monthly amount in force from the date on, in grosze.
struct owKwotaOd {
    int rok, miesiac, dzien;
    qint64 grosze;
};
constexpr owKwotaOd owKosztyPracownika[] = {{2008, 1, 1, 11125}, {2019, 10, 1, 25000}};
constexpr owKwotaOd owKosztyPracownikaDojazdy[] = {{2008, 1, 1, 13906}, {2019, 10, 1, 30000}};
// The row counts of these monthly tables stand in the calls of owWiersz further down and must grow
// together with the rows.
constexpr owKwotaOd owKwotaWolna[] = {{2009, 1, 1, 4633}, {2019, 10, 1, 4376}, {2022, 1, 1, 42500}, {2022, 7, 1, 30000}};

// The employees' relief: in force from..to, its bands (gross from..to in grosze, the factor in
// per cent × 100 and the constant in grosze) and the divisor (the tax rate 0.17 as 17).
struct owPasmoUlgi {
    qint64 od, doKwoty;
    qint64 mnoznik;   // 6.68 % is 668
    qint64 stala;     // added after the product, in grosze
};
// Both ends of a band belong to it, and the second starts one grosz above the first, so amounts in
// whole grosze fall into no gap between them.
constexpr owPasmoUlgi owPasmaUlgi[] = {{570100, 854900, 668, -38050}, {854901, 1114100, -735, 81908}};
constexpr int owUlgaOd[3] = {2022, 1, 1};
constexpr int owUlgaDo[3] = {2022, 6, 30};
constexpr qint64 owUlgaDzielnikProc = 17;

TDateTime owDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// Replaces the date 0 by today and cuts off the time of day. Without the cut a time on the last
// day of a period would compare as later than that day.
TDateTime owData(TDateTime data) { return std::floor(data == 0 ? Date() : data); }

// Gives the last row already in force on the date. The loop does not stop at a match but lets
// later rows overwrite it, which is why the rows must rise by date. A date before the first row
// gives null, which the callers turn into zero.
template <typename T>
const T* owWiersz(const T* wiersze, int ile, TDateTime data)
{
    const T* wynik = nullptr;
    for (int i = 0; i < ile; ++i)
        if (owData(data) >= owDzien(wiersze[i].rok, wiersze[i].miesiac, wiersze[i].dzien))
            wynik = &wiersze[i];
    return wynik;
}

// Base × rate per cent, rounded to grosze, halves up.
Currency owProcent(Currency podstawa, Currency procent)
{
    // Both factors are in units of 1/10000, and the divisor leads straight to grosze. For 1 000.00
    // at 9.76 %: 10 000 000 × 97 600 / 100 000 000 = 9 760 grosze, so 97.60.
    const int64_t grosze = RoundedMulDiv(podstawa.units(), procent.units(), int64_t(100) * Currency::Scale * 100);
    return Currency::fromUnits(grosze * 100);
}

// Rounds to whole zlotys, as the tax base and the advance need.
Currency owZlote(Currency kwota) { return Currency::fromInt(RoundHalfUp(kwota)); }

Currency owMniejsza(Currency a, Currency b) { return b < a ? b : a; }

} // namespace

Currency StawkaSkladki(int rodzaj, TDateTime data)
{
    // An unknown kind falls through the loop and gives a rate of zero, not an error.
    for (const auto& s : owStawki)
        if (s.rodzaj == rodzaj) {
            const owStawkaOd* w = owWiersz(s.wiersze, s.ile, data);
            // The table holds hundredths of a per cent and money has four decimal places, hence
            // the factor 100: 976 becomes 97 600 units, read as 9.76.
            return w ? Currency::fromUnits(w->setne * 100) : Currency();
        }
    return {};
}

Currency ObliczSkladke(int rodzaj, bool flaga, TDateTime data, Currency podstawa)
{
    data = owData(data);
    if (podstawa <= Currency())
        return {};
    if (rodzaj == 6 && ObliczenieWynagrodzeniaHooks.PodstawaSkladekZUS) {
        // The standard base is 60 % of the forecast average wage; the cap is 250 % of it.
        const Currency p = ObliczenieWynagrodzeniaHooks.PodstawaSkladekZUS(0, flaga, Currency(), data);
        // Derives the cap from the 60 % base and rounds it to whole zlotys: a base of 3 600.00
        // gives 36 000 000 × 250 / 600 000 = 15 000.
        const Currency limit = Currency::fromInt(RoundedMulDiv(p.units(), 250, int64_t(60) * Currency::Scale));
        if (!limit.isZero() && podstawa > limit)
            podstawa = limit;
    }
    // The table of kind 12 has no closing row, so this test is what ends the deduction in 2022.
    if ((rodzaj == 11 || rodzaj == 12) && data >= owDzien(2022, 1, 1))
        return {};
    // The flag means reduced contributions: it drops kind 8 altogether and for kind 6 is handed on
    // to the hook. ObliczWynagrodzenie passes false in its calls.
    if (flaga && rodzaj == 8)
        return {};
    const Currency wynik = owProcent(podstawa, StawkaSkladki(rodzaj, data));
    return wynik < Currency() ? Currency() : wynik;
}

Currency MiesieczneKosztyPracownika(bool zDojazdami, TDateTime data)
{
    const owKwotaOd* w = zDojazdami ? owWiersz(owKosztyPracownikaDojazdy, 2, data) : owWiersz(owKosztyPracownika, 2, data);
    return w ? Currency::fromUnits(w->grosze * 100) : Currency();
}

Currency MiesiecznaKwotaWolna(TDateTime data)
{
    const owKwotaOd* w = owWiersz(owKwotaWolna, 4, data);
    return w ? Currency::fromUnits(w->grosze * 100) : Currency();
}

Currency ObliczUlgeDlaPracownikow(Currency kwota, TDateTime data)
{
    data = owData(data);
    if (data < owDzien(owUlgaOd[0], owUlgaOd[1], owUlgaOd[2]) || data > owDzien(owUlgaDo[0], owUlgaDo[1], owUlgaDo[2]))
        return {};
    const int64_t u = kwota.units();
    // An amount outside both bands, below 5 701.00 or above 11 141.00, gets no relief.
    for (const auto& p : owPasmaUlgi)
        if (u >= p.od * 100 && u <= p.doKwoty * 100) {
            // (A × factor + constant) ÷ 0.17 in units × 10000, then to grosze.
            const int64_t licznik = u * p.mnoznik + p.stala * 100 * 10000;
            // For 6 000.00 the numerator is 60 000 000 × 668 − 38 050 000 000 = 2 030 000 000.
            // Times 100 and divided by 17 000 000 it gives 11 941 grosze, so a relief of 119.41.
            const int64_t grosze = RoundedMulDiv(licznik, 100, owUlgaDzielnikProc * 10000 * 100);
            return Currency::fromUnits(grosze * 100);
        }
    return {};
}

// Runs in fixed stages: contributions, costs and income, tax, health, advance, net. Moving a stage
// changes the result, because each reads the fields left by those before it.
void ObliczWynagrodzenie(TWynagrodzenie& w)
{
    const TDateTime D = w.DataZaplaty();
    // This stop comes before the lock and before the first setter, so there is nothing to undo.
    if (D == 0)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest podanie daty zapłaty!"), QStringLiteral("\r\n"),
                           QStringLiteral("Od tego zależy sposób rozliczeń.")});
    TUmowa* u = w.GetUmowa();
    TUmowa brak;   // a bill without its contract computes with no flag set
    if (!u)
        u = &brak;
    const bool praca = u->oPrace();
    const Currency brutto = w.Brutto();
    w.Lock();
    try {
        if (u->PPK()) {
            // The fixed parts are 15 000 and 20 000 units, thus 1.5 % for the company and 2 % for
            // the person. The contract's extra percentages are added before the product, so
            // rounding happens once.
            w.SetFirma_PPK(owProcent(brutto, Currency::fromUnits(15000) + u->PPK_ekstraPracodawcaProc()));
            w.SetPracownik_PPK(owProcent(brutto, Currency::fromUnits(20000) + u->PPK_ekstraPracownikProc()));
        } else {
            w.SetFirma_PPK({});
            w.SetPracownik_PPK({});
        }
        w.SetPPK_Razem(w.Firma_PPK() + w.Pracownik_PPK());
        const bool zus = u->LiczZus();
        w.SetPracownik_Emerytalne(zus ? ObliczSkladke(1, false, D, brutto) : Currency());
        w.SetPracownik_Rentowe(zus ? ObliczSkladke(4, false, D, brutto) : Currency());
        w.SetFirma_Emerytalne(zus ? ObliczSkladke(0, false, D, brutto) : Currency());
        w.SetFirma_Rentowe(zus ? ObliczSkladke(3, false, D, brutto) : Currency());
        // An employment contract takes kind 7, which has no cap; other contracts take kind 6 with
        // the capped base.
        w.SetPracownik_Chorobowe(u->LiczChorobowe() ? ObliczSkladke(praca ? 7 : 6, false, D, brutto) : Currency());
        w.SetFirma_Wypadkowe(u->LiczWypadkowe() ? owProcent(brutto, u->WypadkoweProc()) : Currency());
        w.SetFirma_FP(u->LiczFP() ? ObliczSkladke(8, false, D, brutto) : Currency());
        w.SetFirma_FGSP(u->LiczFGSP() ? ObliczSkladke(9, false, D, brutto) : Currency());
        w.SetPracownik_RazemZUS(w.Pracownik_Emerytalne() + w.Pracownik_Rentowe() + w.Pracownik_Chorobowe());
        w.SetFirma_RazemZUS(w.Firma_Emerytalne() + w.Firma_Rentowe() + w.Firma_Wypadkowe() + w.Firma_FP() + w.Firma_FGSP());

        // Percentage costs are counted on the gross less the person's social contributions, not on
        // the full gross.
        const Currency B = brutto - w.Pracownik_RazemZUS();
        Currency koszty;
        if (u->LiczKosztyUzyskania()) {
            if (praca)
                koszty = MiesieczneKosztyPracownika(u->KosztyDojazdy(), D);
            else if (u->Koszty50proc())
                koszty = owProcent(B, Currency::fromInt(50));
            else if (u->KosztyRyczaltowo())
                koszty = u->KosztyRyczaltowe();
            else
                koszty = owProcent(B, Currency::fromInt(20));
        }
        // Costs may not exceed the amount they are deducted from; otherwise a flat monthly amount
        // on a small bill would make the income negative.
        koszty = owMniejsza(koszty, B);
        w.SetKosztyUzyskania(koszty < Currency() ? Currency() : koszty);

        w.SetDochod(w.MalaUmowa() ? brutto : brutto - w.KosztyUzyskania() - w.Pracownik_RazemZUS());
        w.SetUlgaDlaPracownikow(u->LiczUlgeDlaPracownikow() ? ObliczUlgeDlaPracownikow(brutto, D) : Currency());
        const Currency podstawa = w.Dochod() - w.UlgaDlaPracownikow();
        w.SetPodstawaOpodatkowania(podstawa < Currency() ? Currency() : owZlote(podstawa));
        const Currency stawka = StawkaSkladki(13, D);
        // The bill keeps the rate as a fraction: 17 % is 170 000 units here and is stored as 1 700
        // units, or 0.17.
        w.SetStawkaPodatku(Currency::fromUnits(stawka.units() / 100));
        w.SetPodatek(owProcent(w.PodstawaOpodatkowania(), stawka));

        // The amount is capped at the tax, so by itself it can bring the advance down to zero but
        // not below.
        if (u->ZaliczkaNaPodatek() && !w.MalaUmowa() && u->LiczKwoteWolna())
            w.SetKwotaWolna(owMniejsza(MiesiecznaKwotaWolna(D), w.Podatek()));
        else
            w.SetKwotaWolna({});

        const bool nowyLad = w.NowyLad();
        if (nowyLad) {
            // Applies the rate and the monthly amount of the last day of 2021 to the present base.
            // A base of 5 000 with the monthly amount gives 850.00 − 43.76 = 806.24. This figure
            // later limits both the advance and the health contribution.
            const TDateTime koniec2021 = owDzien(2021, 12, 31);
            Currency wg2021 = owProcent(w.PodstawaOpodatkowania(), StawkaSkladki(13, koniec2021));
            if (u->LiczKwoteWolna())
                wg2021 -= MiesiecznaKwotaWolna(koniec2021);
            w.SetPodatekWg2021(wg2021 < Currency() ? Currency() : wg2021);
        } else {
            w.SetPodatekWg2021({});
        }

        // Has to stand after the 2021 comparison, which uses the base, and before the health
        // block, which uses the tax as its limit: with the tax cleared, that limit is zero under
        // the older rules.
        if (!u->ZaliczkaNaPodatek()) {
            w.SetPodatek({});
            w.SetPodatek_Zaliczka({});
            w.SetPodatek_OdliczenieZdrowotne({});
        }

        if (u->LiczZdrowotne()) {
            w.SetZdrowotne_Podstawa(brutto - w.Pracownik_RazemZUS());
            w.SetZdrowotne(ObliczSkladke(10, false, D, w.Zdrowotne_Podstawa()));
            if (nowyLad) {
                w.SetPodatek_OdliczenieZdrowotne({});
            } else {
                // Under the older rules neither the contribution nor its deductible part may
                // exceed the tax.
                w.SetZdrowotne(owMniejsza(w.Zdrowotne(), w.Podatek()));
                w.SetPodatek_OdliczenieZdrowotne(owMniejsza(ObliczSkladke(12, false, D, w.Zdrowotne_Podstawa()), w.Podatek()));
            }
        } else {
            w.SetZdrowotne_Podstawa({});
            w.SetZdrowotne({});
            w.SetPodatek_OdliczenieZdrowotne({});
        }

        if (u->ZaliczkaNaPodatek()) {
            // Here the whole tax becomes the advance, rounded to zlotys, with no monthly amount
            // and no health deduction.
            if (w.MalaUmowa()) {
                w.SetPodatek_Zaliczka(owZlote(w.Podatek()));
            } else {
                Currency z = w.Podatek() - w.KwotaWolna() - w.Podatek_OdliczenieZdrowotne();
                // For employment paid before July 2022 the advance can be lowered to the 2021
                // figure when the bill asks for it.
                if (praca && nowyLad && z > w.PodatekWg2021() && w.ZmniejszZaliczkeDoKwoty2021() && D < owDzien(2022, 7, 1))
                    z = w.PodatekWg2021();
                w.SetPodatek_Zaliczka(z < Currency() ? Currency() : owZlote(z));
            }
        }
        // An advance entered by hand replaces the computed one even when the contract asks for no
        // advance. Zero means that none was entered.
        if (!w.Podatek_InnaKwotaZaliczki().isZero())
            w.SetPodatek_Zaliczka(w.Podatek_InnaKwotaZaliczki());
        // The limit must be applied before the net amount, which subtracts the health
        // contribution.
        if (nowyLad)
            w.SetZdrowotne(owMniejsza(w.Zdrowotne(), w.PodatekWg2021()));
        w.SetNetto(brutto - w.Pracownik_RazemZUS() - w.Zdrowotne() - w.Podatek_Zaliczka() - w.Pracownik_PPK());
        w.SetModified(true);
    } catch (...) {
        // The lock is released before the exception goes on. Fields already set keep their new
        // values.
        w.Unlock();
        throw;
    }
    w.Unlock();
}
