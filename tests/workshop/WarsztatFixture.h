/*
 * Gives a repair order case its registered stores and puts lambdas in place of the program's
 * windows, so that no case waits for a user. SetUp runs the base fixture, registers the classes
 * and stores, copies the four global hook structs and then overwrites some of their members;
 * TearDown puts the copies back and deletes the stores before the base fixture goes down. The
 * builders return raw pointers: a line passes to the list it is added to and a vehicle to its
 * store, while a new order stays with the caller until it is stored or deleted.
 */
#pragma once
// Repair orders and vehicles in fresh stores over the documents' fixture (a fixed day, 15 June
// 2026). The editors of the documents accept or refuse as the case says; the stores go after
// each case.
#include "DokumentyFixture.h"
#include "core/woxDane.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "sales/woxParagony.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_Ruchy.h"

class WarsztatTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlasyRozliczen();
        ZarejestrujZamowienia();
        ZarejestrujParagony();
        ZarejestrujWarsztat();
        ZarejestrujRuchy();
        // The hooks are global, so the copies must be taken before the assignments below;
        // otherwise TearDown would put back lambdas that point to a destroyed fixture.
        zapisanyHooks = WarsztatHooks;
        reguly = RegulyDokumentowHooks;
        paragony = ParagonyHooks;
        zamowienia = ZamowieniaHooks;
        // One lambda serves four windows, so otwartychEdytorow is their common count. It reads
        // edytorPrzyjmuje at the call, so a case may change the answer after SetUp.
        auto edytor = [this](TFaktura&) { ++otwartychEdytorow; return edytorPrzyjmuje; };
        RegulyDokumentowHooks.OknoFakturyKSEF = edytor;
        RegulyDokumentowHooks.OknoFakturyKlasycznej = edytor;
        ParagonyHooks.OknoParagonu = edytor;
        ZamowieniaHooks.OknoZamowienia = edytor;
        WarsztatHooks.DialogZakonczenia = [this](const QString&, bool& zak, bool, bool&, QString&) {
            ++dialogowZakonczenia;
            zak = dialogKonczy;
            return true;
        };
    }
    void TearDown() override
    {
        WarsztatHooks = zapisanyHooks;
        RegulyDokumentowHooks = reguly;
        ParagonyHooks = paragony;
        ZamowieniaHooks = zamowienia;
        // Deleting a null pointer does nothing, so a number without a store is harmless here.
        for (int numer : {BazaZlecenWarsztatowychNumer, BazaZlecenSerwisowych2Numer, BazaPojazdowNumer, 62, 69, 77, 78, 93})
            delete BazaX1WgNumeru(numer);
        DokumentyTest::TearDown();
    }

public:
    // A line of the order's list: quantity, price, rate, unit.
    TTowar* pozycja(TWarsztat& z, TWoxList* lista, const char* nazwa, const char* ilosc, const char* cena,
                    const char* stawka = "23", bool usluga = false, const char* jm = "szt")
    {
        auto* t = new TTowar(0, &z);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->SetIlosc(Kw(ilosc));
        t->SetCena(Kw(cena));
        t->SetStawkaVAT(Kw(stawka));
        t->SetUsluga(usluga);
        t->Setjm(QString::fromUtf8(jm));
        lista->Add(t);
        return t;
    }
protected:
    // A finished net-priced order of one part and one service of 10.00 at 23 %, with a client.
    TWarsztat* zlecenie(const char* numer = "W/1/2026")
    {
        auto* z = new TWarsztat();
        z->SetNumer(QString::fromUtf8(numer));
        // A new order takes its price kind from the settings, so it is fixed here: 20.00 net,
        // 24.60 gross.
        z->SetCenyBrutto(false);
        z->Klient()->SetFirma(QStringLiteral("Auto-Serwis Żółw sp. z o.o."));
        z->Klient()->SetNIP(QStringLiteral("5260250274"));
        pozycja(*z, z->GetCzesci(), "Klocki hamulcowe", "1", "10");
        pozycja(*z, z->GetUslugi(), "Wymiana klocków", "1", "10", "23", true, "usł");
        z->SetZakonczone(true);
        return z;
    }
    TPojazd* pojazd(const char* nr = "WE 12345", const char* vin = "WVWZZZ1JZXW000001")
    {
        auto* p = new TPojazd();
        p->SetNumerRej(QString::fromUtf8(nr));
        p->SetVIN(QString::fromUtf8(vin));
        p->SetMarka(QStringLiteral("Volkswagen"));
        p->SetModel(QStringLiteral("Golf"));
        p->SetRokProdukcji(2019);
        p->SetStanLicznika(120000);
        BazaPojazdow()->AddItem(p);
        return p;
    }
    int ileWplat() const
    {
        TBazaX1* b = BazaX1WgNumeru(77);
        return b ? b->Count() : 0;
    }

    TWarsztatHooks zapisanyHooks;
    TRegulyDokumentowHooks reguly;
    TParagonyHooks paragony;
    TZamowieniaHooks zamowienia;
    bool edytorPrzyjmuje = true;
    bool dialogKonczy = true;
    int otwartychEdytorow = 0;
    int dialogowZakonczenia = 0;
};
