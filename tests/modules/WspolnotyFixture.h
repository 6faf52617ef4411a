#pragma once
// A community with premises in fresh housing stores over the documents' fixture (a fixed day,
// 15 June 2026). The stores go after each case, so a repeated run starts from empty files.
#include "DokumentyFixture.h"
#include "core/woxDane.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

class WspolnotyTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujWspolnoty();
    }
    void TearDown() override
    {
        for (int numer : {43, 44, 45, 46, 47, 48, 49, 95, 96, 97, 98, 99, 6, 106, 90, 91, 39})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }

    TWspolnota* wspolnota(const char* nazwa = "Wspólnota Mieszkaniowa Słoneczna 5")
    {
        auto* w = new TWspolnota();
        w->Dane()->SetFirma(QString::fromUtf8(nazwa));
        w->Dane()->SetNIP(QStringLiteral("5260250274"));
        w->Dane()->SetKonto(QStringLiteral("49102010260000120201234567"));
        BazaWspolnot()->AddItem(w);
        return w;
    }
    TLokal* lokal(TWspolnota* w, const char* numer, const char* metry = "0", int pietro = 0, const char* klatka = "A")
    {
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(QString::fromUtf8(numer));
        l->SetKlatka(QString::fromUtf8(klatka));
        l->SetPietro(pietro);
        l->SetPowierzchniaLokalu(Kw(metry));
        l->Dane()->SetFirma(QStringLiteral("Lokator ") + QString::fromUtf8(numer));
        BazaLokali()->AddItem(l);
        return l;
    }
    TStawkaOplat* stawka(TWspolnota* w, const char* tytul, const char* kwota, TMnoznik mnoznik)
    {
        auto* s = TStawkaOplat::CreateDlaWspolnoty(w);
        s->SetTytulem(QString::fromUtf8(tytul));
        s->SetStawka(Kw(kwota));
        s->SetMnoznik(mnoznik);
        s->SetWaznaOd(0);
        BazaStawekOplat()->AddItem(s);
        return s;
    }
    TLokatorWplata* wplata(TLokal* l, TDateTime data, const char* kwota)
    {
        auto* p = TLokatorWplata::CreateDlaLokalu(l, data, Kw(kwota));
        BazaWplat()->AddItem(p);
        return p;
    }
    // A stored charge of the premises with one component of the amount.
    TNaliczenie* naliczenie(TLokal* l, TDateTime data, const char* kwota)
    {
        auto* n = TNaliczenie::CreateDlaLokalu(l, 0, 0, false);
        n->SetData(data);
        n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("lok."), Kw(kwota), Kw("1"), QStringLiteral("Czynsz"),
                                                     skEksploatacja));
        BazaNaliczen()->AddItem(n);
        return n;
    }
    static TDateTime dzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }
};
