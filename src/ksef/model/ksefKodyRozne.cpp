/*
 * Keeps the fixed FA(3) code lists as shared string lists. Each accessor owns a function-local
 * static list and passes it with its texts to one helper, which fills it at the first call and
 * hands back the same object afterwards. Callers get a reference to that object, so a change made
 * through it shows up for every other user of the list. The registration function stores a
 * callback in the hooks of the line editor, which then asks for the rate lines when it needs them.
 */
#include "ksef/model/ksefKodyRozne.h"

#include "core/woxStrings.h"
#include "documents/woxPozycjazReki.h"

#include <QStringList>

#include <initializer_list>

namespace {

// Not sorted, duplicates kept, names compared ignoring case; entries in the order given.
TCustomWoxStrings& listaKodow(TCustomWoxStrings& lista, std::initializer_list<const char16_t*> teksty)
{
    // Each accessor comes here at every call, so this test is what keeps the codes from being
    // appended a second time.
    if (lista.IsEmpty())
        for (const char16_t* t : teksty)
            lista.Add(QString::fromUtf16(t));
    return lista;
}

} // namespace

TCustomWoxStrings& FormyPlatnosciKSEF()
{
    static TCustomWoxStrings l(7, 0);
    // The words carry no code of their own, so their position is the code: "przelewem" stands
    // sixth, at position 5, and means code 6. Adding a word in the middle or reordering them would
    // shift the codes.
    return listaKodow(l, {u"gotówką", u"kartą", u"bonem", u"czekiem", u"kredytem", u"przelewem", u"mobilnie"});
}

TCustomWoxStrings& StawkiVATKSEF()
{
    static TCustomWoxStrings l(14, 0);
    // Some codes contain a blank ("0 KR", "np II"), so a line must be split at the equals sign and
    // not at the first space.
    return listaKodow(l, {u"23=standardowa 23%", u"22=22% (nieaktualna)", u"8=obniżona 8%", u"7=7% (nieaktualna)",
                          u"5=obniżona 5%", u"4=obniżona 4% (nieaktualna)", u"3=obniżona 3% (nieaktualna)",
                          u"0 KR=0% sprzedaż na terytorium kraju bez WDT i eksportu",
                          u"0 WDT=0% dla wewnątrzwspólnotowej dostawy towarów", u"0 EX=0% dla eksportu towarów",
                          u"zw=zwolnienie od podatku", u"oo=odwrotne obciążenie w obrocie krajowym",
                          u"np I=nie podlega, poza terytorium kraju", u"np II=nie podlega, na terytorium kraju"});
}

TCustomWoxStrings& RolePodmiotu3KSEF()
{
    // The dash of roles 7 to 10 is an en dash.
    static TCustomWoxStrings l(12, 0);
    // Codes start at 0 here, so position and code agree: "2=odbiorca" stands at position 2.
    return listaKodow(l, {u"0=żadna", u"1=faktor", u"2=odbiorca", u"3=podmiot pierwotny", u"4=dodatkowy nabywca",
                          u"5=wystawca faktury", u"6=płatnik", u"7=JST \u2013 wystawca", u"8=JST \u2013 odbiorca",
                          u"9=Członek GV \u2013 wystawca", u"10=Członek GV \u2013 odbiorca", u"11=Pracownik"});
}

TCustomWoxStrings& ProceduryKSEF()
{
    static TCustomWoxStrings l(7, 0);
    return listaKodow(
        l, {u"=brak procedury",
            u"WSTO_EE=wewnątrzwspólnotowa sprzedaży na odległość towarów z kraju, usługi telekomunikacyjne, nadawcze i "
            u"elektroniczne poza kraj",
            u"IED=sklepy internetowe do sprzedaży wewnątrzwspólnotowej dla podmiotu trzeciego",
            u"TT_D=dostawa towarów poza terytorium kraju dokonanej przez drugiego w kolejności podatnika VAT wramach "
            u"transakcji trójstronnej w procedurze uproszczonej, dział XII rozdział 8",
            u"B_SPV=transfer bonu jednego przeznaczenia dokonanego przez podatnika działającego we własnym imieniu, "
            u"art.8a ust.1 ustawy",
            u"B_SPV_DOSTAWA=dostawa towarów oraz świadczenie usług, których dotyczy bon jednego przeznaczenia na rzecz "
            u"podatnika, który wyemitował bon, art.8a ust.4 ustawy",
            u"B_MPV_PROWIZJA=świadczenie usług pośrednictwa oraz innych usług dotyczących transferu bonu różnego "
            u"przeznaczenia, art.8b ust.2 ustawy"});
}

TCustomWoxStrings& KodyGTU()
{
    static TCustomWoxStrings l(14, 0);
    // The entry without a code takes position 0, which puts GTU_01 at position 1 and GTU_13 at
    // position 13.
    return listaKodow(
        l, {u"=brak GTU", u"GTU_01=alkohol etylowy, piwo, wino, napoje fermentowane i wyroby pośrednie",
            u"GTU_02=benzyny, gaz płynny, oleje napędowe, biopaliwa", u"GTU_03=oleje opałowe",
            u"GTU_04=wyroby tytoniowe, susz tytoniowy, płyn do papierosów elektronicznych i wyrobów nowatorskich",
            u"GTU_05=odpady", u"GTU_06=urządzenia elektroniczne oraz części i materiały do nich, folia stretch",
            u"GTU_07=pojazdy i części samochodowe", u"GTU_08=metale szlachetne i nieszlachetne",
            u"GTU_09=leki, produkty lecznicze, środki spożywcze SPZ, wyroby medyczne",
            u"GTU_10=budynki, budowle, grunty i ich części, prawo własności",
            u"GTU_11=usługi w zakresie przenoszenia uprawnień do emisji gazów cieplarnianych",
            u"GTU_12=usługi doradcze, rachunkowe, księgowe, prawne, zarządcze, szkoleniowe, marketingowe, firm "
            u"centralnych, reklamowe, badania rynku i opinii publicznej, badania naukowe i prace rozwojowe",
            u"GTU_13=usługi transportowe i gospodarki magazynowej"});
}

void ZarejestrujKodyKSEF()
{
    // The list is built when the hook is first called, not at registration.
    PozycjeHooks.StawkiVATKSEF = [] { return StawkiVATKSEF().Lines(); };
}
