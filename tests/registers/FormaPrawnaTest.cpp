// The taxpayer kind of the JPK files read from the company data: the legal forms as people write
// them in a company's name, and a KRS number; and which companies are legal persons, without an
// owner paying his own contributions.
#include "core/woxDane.h"
#include "registers/woxFormaPrawna.h"

#include <gtest/gtest.h>

TEST(FormaPrawna, OsobaNiefizycznaZNazwyLubKRS)
{
    const struct {
        const char* firma;
        const char* krs;
        bool niefizyczna;
    } przypadki[] = {
        {"Biuro Rachunkowe Próba sp. z o.o.", "", true},
        {"Biuro Rachunkowe Próba Sp. z o. o.", "", true},
        {"Biuro Rachunkowe Próba Spółka z o.o.", "", true},
        {"PRÓBA SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ", "", true},
        {"Hurtownia Żak S.A.", "", true},
        {"Hurtownia Żak SA", "", true},
        {"Nowak i Wspólnicy sp.k.", "", true},
        {"Kowalski i Syn sp. j.", "", true},
        {"Gęśla Jaźń s.c.", "", true},
        {"Fundacja Pomocy Zwierzętom", "", true},
        {"Spółdzielnia Mleczarska Łowicz", "", true},
        {"Prosta Spółka Akcyjna Kod", "", true},
        {"Anna Nowak", "0000123456", true},
        // natural persons trading under a name
        {"Jan Kowalski Usługi Remontowe", "", false},
        {"Sasanka Kwiaciarnia", "", false},          // "sa" inside a word
        {"Usługi Spawalnicze Jan Spółkowski", "", false},
        {"", "", false},
    };
    for (const auto& p : przypadki) {
        TDane d;
        d.SetFirma(QString::fromUtf8(p.firma));
        d.SetKRS(QString::fromLatin1(p.krs));
        EXPECT_EQ(FormaPrawnaNiefizyczna(d), p.niefizyczna) << p.firma;
    }
}

TEST(FormaPrawna, OsobaPrawnaTylkoSpolkiKapitaloweFundacjeStowarzyszeniaSpoldzielnie)
{
    const struct {
        const char* firma;
        bool osobaFizyczna;   // "Osoba fizyczna" ticked in the company data
        bool prawna;
    } przypadki[] = {
        {"Biuro Rachunkowe Próba sp. z o.o.", false, true},
        {"Biuro Rachunkowe Próba Spółka z o.o.", false, true},
        {"PRÓBA SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ", false, true},
        {"Hurtownia Żak S.A.", false, true},
        {"Kod Prosta Spółka Akcyjna", false, true},
        {"Fundacja Pomocy Zwierzętom", false, true},
        {"Stowarzyszenie Przyjaciół Torunia", false, true},
        {"Spółdzielnia Mleczarska Łowicz", false, true},
        // partners of these pay their own contributions
        {"Nowak i Wspólnicy sp.k.", false, false},
        {"Kowalski i Syn sp. j.", false, false},
        {"Gęśla Jaźń s.c.", false, false},
        {"Jan Kowalski Usługi Remontowe", false, false},
        // the company data says it is a natural person, whatever the name
        {"Próba sp. z o.o.", true, false},
    };
    for (const auto& p : przypadki) {
        TDane d;
        d.SetFirma(QString::fromUtf8(p.firma));
        d.SetOsobaFizyczna(p.osobaFizyczna);
        EXPECT_EQ(FormaPrawnaOsobaPrawna(d), p.prawna) << p.firma;
    }
}
