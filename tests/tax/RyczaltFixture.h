#pragma once
// The lump-sum record and the contributions on top of the tax fixture: their classes registered,
// a default user with a valid NIP, helpers that make months with revenue per column, and their
// stores, the users' store and the hooks cleared after each case.
#include "PodatkiFixture.h"

#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUS.h"

#include <QDate>

class RyczaltTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        PodatkiTest::SetUp();
        ZarejestrujRyczalt();
        ZarejestrujSkladkiZUS();
        ZarejestrujKlaseUzytkownika();
        RyczaltHooks = TRyczaltHooks();
        SkladkiZUSHooks = TSkladkiZUSHooks();
        KsiazkaDlaZUS = TKsiazkaDlaZUS();
        ZapomnijDomyslnegoUzytkownika();
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(QStringLiteral("Pracownia Łąkowa"));
        u->Dane()->SetNIP(QStringLiteral("5260001246"));
        u->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(u);
    }
    void TearDown() override
    {
        RyczaltHooks = TRyczaltHooks();
        SkladkiZUSHooks = TSkladkiZUSHooks();
        KsiazkaDlaZUS = TKsiazkaDlaZUS();
        for (int numer : {int(baza_RyczaltEwidencjonowany), int(baza_SkladkiZUS), BazaUzytkownikowNumer})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        PodatkiTest::TearDown();
    }

    // A manual revenue entry with amounts per column, appended to the month.
    TWpisRyczalt* przychod(TMiesiacRyczalt* m, std::initializer_list<std::pair<int, const char*>> kolumny)
    {
        auto* w = TWpisRyczalt::Create(m);
        w->Lock();
        for (const auto& [k, kwota] : kolumny)
            w->SetPrzychod(k, w->Przychod(k) + Zl(kwota));
        w->Unlock();
        m->Wpisy()->AddItem(w);
        return w;
    }
    // A deduction entry (another deduction) of the amount, appended to the month.
    TWpisRyczalt* odliczenie(TMiesiacRyczalt* m, const char* kwota)
    {
        auto* w = TWpisRyczalt::Create(m);
        w->Lock();
        w->SetInneOdliczenie(true);
        w->SetWartoscBrutto(Zl(kwota));
        w->Unlock();
        m->Wpisy()->AddItem(w);
        return w;
    }
    // The month's own revenue record (found or created) recalculated.
    TMiesiacRyczalt* ryczalt(int rok, int mm) { return TMiesiacRyczalt::MiesiacNumer(rok, mm); }
    void przelicz(TMiesiacRyczalt* m)
    {
        m->Przelicz();
    }
    // Sets the month-level deduction of social contributions under the month's lock.
    void zusSpoleczne(TMiesiacRyczalt* m, const char* kwota)
    {
        m->Lock();
        m->SetZUSspoleczne(Zl(kwota));
        m->Unlock();
    }
    // Reads every store again from its file.
    void otworzPonownie()
    {
        for (int numer : {int(baza_RyczaltEwidencjonowany), int(baza_SkladkiZUS)})
            delete BazaX1WgNumeru(numer);
    }
};

// Column numbers by rate.
enum : int { r3 = 0, r5_5 = 1, r8_5 = 2, r17 = 3, r20 = 4, r10 = 5, r12 = 6, r12_5 = 7, r14 = 8, r15 = 9 };
