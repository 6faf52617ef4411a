#pragma once
// Cash and bank for the tests: the documents' fixture (a fresh identity folder, 15 June 2026,
// settings from a table) with the finance area's classes, desks and stores registered; every
// store the case opened and the numbering series that point at them go at its end.
#include "DokumentyFixture.h"
#include "documents/woxRegulyDokumentow.h"
#include "finance/woxFinanse.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "finance/woxKontaBankowe.h"
#include "finance/woxPlatnosciKarta.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazy.h"

// A money amount written as text ("100.005").
inline Currency K(const char* t) { return Kw(t); }

class FinanseTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZapomnijNumerowania();
        ZarejestrujFinanse();
        ZarejestrujKlaseUzytkownika();
    }
    void TearDown() override
    {
        ZapomnijNumerowania();
        for (int n = 0; n < IloscKas; ++n)
            delete BazaX1WgNumeru(PierwszaKasaNumer + n);
        delete BazaX1WgNumeru(baza_PlatnosciElektroniczne);
        delete BazaX1WgNumeru(BazaMojeKontoNumer);
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        RegulyDokumentowHooks.PlatnosciElektroniczne = nullptr;
        RegulyDokumentowHooks.PlatnosciKartaDokumentu = nullptr;
        KasyHooks.ZapytajONowyRaport = nullptr;
        DokumentyTest::TearDown();
    }
    // A document of the sales store with one line of the gross amount at 0% VAT.
    TFaktura* faktura(const char* brutto, TDateTime termin = 0)
    {
        TBazaX1* baza = BazaX1WgNumeru(BazaFakturNumer);
        if (!baza)
            baza = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
        auto* f = new TFaktura();
        linia(*f, "1", brutto, "0");
        f->SetNumer(QStringLiteral("FV/1/2026"));
        if (termin != 0)
            f->SetTerminPlatnosci(termin);
        baza->AddItem(f);
        return f;
    }
};
