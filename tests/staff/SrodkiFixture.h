#pragma once
// Fixed assets and vouchers for the tests: the documents' fixture (a fresh identity folder,
// 15 June 2026) with the purchase, cost, asset, voucher and book stores registered and the
// area's hooks filled as the program's start fills them; everything goes at the end of a case.
#include "DokumentyFixture.h"
#include "ScriptedMessages.h"
#include "core/woxClasses.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "shell/woxNumerowania.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxKadry.h"
#include "staff/woxSrodekTrwaly.h"
#include "staff/woxTabeleKST.h"
#include "staff/woxUmowy.h"
#include "staff/wox_dm_Delegacje.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxSprzedazSrodkaTrwalego.h"
#include "tax/woxZasysanieKsiazki.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

inline TDateTime Dzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

class SrodkiTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZapomnijNumerowania();
        ZarejestrujZakupyKoszty();
        ZarejestrujKsiazke();
        ZarejestrujKadry();
        UtworzNumerowania();
    }
    void TearDown() override
    {
        ZapomnijNumerowania();
        ZrodlaKsiazkiHooks.Dowod = nullptr;
        ZrodlaKsiazkiHooks.RachunkiUmowy = nullptr;
        ZrodlaKsiazkiHooks.Rachunek = nullptr;
        SrodkiTrwaleHooks.SprzedanySrodek = nullptr;
        ZakupyKosztyHooks.SrodekTrwaly = nullptr;
        ZakupyKosztyHooks.ListaSrodkowTrwalych = nullptr;
        ZakupyKosztyHooks.UstawDokumentZakupuSrodka = nullptr;
        KartotekaSrodkowHooks = TKartotekaSrodkowHooks();
        DowodyWewnetrzneHooks = TDowodyWewnetrzneHooks();
        DelegacjeHooks = TDelegacjeHooks();
        ZapomnijTabeleKST();
        for (int numer : {BazaDelegacjiNumer, BazaWynagrodzenNumer, BazaUmowNumer, BazaSrodkowTrwalychNumer, BazaDowodowWewnetrznychNumer, BazaKosztowNumer, BazaZakupowNumer,
                          int(baza_KsiazkaPrzychodowRozchodow)})
            delete BazaX1WgNumeru(numer);
        DokumentyTest::TearDown();
    }
    // A linear asset accepted on the day, with its plan computed.
    TSrodekTrwaly* srodek(const char* wp, const char* stawka, TDateTime przyjety, bool wStore = false)
    {
        auto* s = new TSrodekTrwaly();
        s->SetNumerKST(QStringLiteral("491"));
        s->SetNazwa(QStringLiteral("Zestaw komputerowy"));
        s->SetNumerInwentarzowy(QStringLiteral("INW/1"));
        s->SetWartoscPoczatkowa(Kw(wp));
        s->SetStawkaRocznaWgKST(Kw(stawka));
        s->SetPrzyjety(true);
        s->SetDataPrzyjecia(przyjety);
        s->PrzeliczPlan();
        if (wStore)
            BazaSrodkowTrwalych()->AddItem(s);
        return s;
    }
    ScriptedMessages& okna() { return ScriptedMessages::instance(); }
};
