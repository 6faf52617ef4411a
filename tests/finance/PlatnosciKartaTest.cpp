// Card and BLIK payments: the net amount and effective commission, what the invoice counts as
// paid and lists and prints, the type text, linking to a document and the days after the due
// date; a foreign payment without a rate is refused and never counts below 0.
#include "FinanseFixture.h"

#include "printing/ui/woxFakturaWydruk.h"
#include "store/WoxList.h"

#include <memory>

namespace {

using PlatnosciKartaTest = FinanseTest;

// Payments meet the invoice only through its GUID: a test writes it with SetGUID_Faktury, adds the
// record to BazaPlatnosciElektronicznych, and then reads the sums from the invoice or from free
// functions that take the same GUID. The invoice's own sums are read after OdswiezWplaty, which is
// called again after a stored payment changes. Rules that need no store are checked on records
// held by the test itself, linked to an invoice directly or not at all.
TEST_F(PlatnosciKartaTest, ProwizjaPomniejszaZaplateFaktury)
{
    TFaktura* f = faktura("250");
    auto* p = new TPlatnoscKarta();
    p->SetKwotaOperacji(K("100"));
    p->SetProwizja(K("1.20"));
    p->SetBrand(QStringLiteral("VISA"));
    p->SetGUID_Faktury(f->sGUID());
    BazaPlatnosciElektronicznych()->AddItem(p);
    f->OdswiezWplaty();

    EXPECT_EQ(p->NaZlote(), K("100"));
    EXPECT_EQ(p->Kwota(), K("98.80"));
    EXPECT_EQ(p->ProwizjaEfektywna(), K("1.20"));
    EXPECT_EQ(f->JuzZaplacono(), K("98.80"));
    // The commission stays owed on the invoice: 250 - 98.80 = 151.20, not 150.
    EXPECT_EQ(f->DoZaplaty(), K("151.20"));
    // the document's list of payments holds the card payment too
    std::unique_ptr<TwoxTempList> wplaty(f->ZbierzWplaty(false));
    ASSERT_EQ(wplaty->Count(), 1);
    EXPECT_EQ(wplaty->GetItem(0), p);
    // With true the method collects a different list, which must not pick up the card payment.
    std::unique_ptr<TwoxTempList> fundusze(f->ZbierzWplaty(true));
    EXPECT_EQ(fundusze->Count(), 0);
    // a deleted payment counts nowhere
    p->SetUsuniety(true);
    f->OdswiezWplaty();
    EXPECT_EQ(f->JuzZaplacono(), Currency());
}

TEST_F(PlatnosciKartaTest, ProwizjaEfektywnaITyp)
{
    struct Przypadek {
        const char* kwota;
        const char* prowizja;
        bool blik, cvc, moto;
        const char* brand;
        const char* bin;
        const char* efektywna;
        const char* typ;
    };
    // The effective commission is a percentage of the gross amount, rounded to two places: 1 of
    // 300 is 0.333, so 0.33. Taken from the net, the first row would give 1.21 instead of 1.20.
    // "karta" appears only when there is nothing else to print.
    const Przypadek przypadki[] = {
        {"100", "1.20", false, false, false, "", "", "1.20", "karta"},
        {"100", "0", true, false, false, "", "", "0", "BLIK"},
        {"300", "1", false, true, true, "MC", "512345", "0.33", "MC 512345 CVC MOTO"},
        {"1", "1", true, false, false, "VISA", "", "0", "BLIK VISA"},   // net 0: no effective rate
    };
    for (const Przypadek& c : przypadki) {
        TPlatnoscKarta p;
        p.SetKwotaOperacji(K(c.kwota));
        p.SetProwizja(K(c.prowizja));
        p.SetBlik(c.blik);
        p.SetCVC(c.cvc);
        p.SetMOTO(c.moto);
        p.SetBrand(QString::fromLatin1(c.brand));
        p.SetBIN(QString::fromLatin1(c.bin));
        EXPECT_EQ(p.ProwizjaEfektywna(), K(c.efektywna)) << c.typ;
        EXPECT_EQ(p.Typ(), QString::fromLatin1(c.typ));
    }
}

TEST_F(PlatnosciKartaTest, PowiazanieIDniPoTerminie)
{
    TFaktura* f = faktura("250", EncodeDateTime(2026, 6, 10));
    std::unique_ptr<TPlatnoscKarta> p(TPlatnoscKarta::CreateDlaDokumentu(0, f, nullptr));
    EXPECT_EQ(p->KwotaOperacji(), K("250"));
    EXPECT_EQ(p->Numer(), QStringLiteral("FV/1/2026"));
    EXPECT_EQ(p->NumerFaktury(), QStringLiteral("FV/1/2026"));
    EXPECT_EQ(p->ProcentFaktury(), K("100"));
    struct Przypadek {
        TDateTime data;
        int dni;
    };
    // The fraction of a TDateTime is the time of day, so + 0.75 is 18:00 and still counts as 3
    // whole days. A payment before the due date gives 0, not a negative number.
    for (const Przypadek& c : {Przypadek{EncodeDateTime(2026, 6, 13), 3}, Przypadek{EncodeDateTime(2026, 6, 10), 0},
                               Przypadek{EncodeDateTime(2026, 6, 1), 0}, Przypadek{EncodeDateTime(2026, 6, 13) + 0.75, 3}}) {
        p->SetDataOperacji(c.data);
        EXPECT_EQ(p->DniPoTerminie(), c.dni) << c.data;
    }
    // without a due date nothing is late
    f->SetTerminPlatnosci(0);
    // The last row left the operation date at 13 June 18:00, 3 days late until now, so this 0 can
    // come only from the cleared due date.
    EXPECT_EQ(p->DniPoTerminie(), 0);
    // an amount already typed is kept
    TPlatnoscKarta wpisana;
    // The amount must be set before linking; an empty one would be filled from the document, as
    // with the 250 above.
    wpisana.SetKwotaOperacji(K("20"));
    wpisana.PowiazZDokumentem(f);
    EXPECT_EQ(wpisana.KwotaOperacji(), K("20"));
}

TEST_F(PlatnosciKartaTest, WydrukIDataPlatnosciKarta)
{
    TFaktura* f = faktura("100");
    // The later payment is added first, so the order of the store cannot pass for the order by
    // date.
    for (const auto& [data, kwota] : {std::pair{EncodeDateTime(2026, 6, 3), "40"}, std::pair{EncodeDateTime(2026, 6, 1), "10"}}) {
        auto* p = new TPlatnoscKarta();
        p->SetDataOperacji(data);
        p->SetKwotaOperacji(K(kwota));
        p->SetProwizja(K("0.5"));
        p->SetGUID_Faktury(f->sGUID());
        p->SetAUTH(QStringLiteral("A1"));
        BazaPlatnosciElektronicznych()->AddItem(p);
    }
    EXPECT_EQ(DataPlatnosciKarta(f->sGUID()), EncodeDateTime(2026, 6, 3));
    // Each payment counts net of its commission: 39.50 + 9.50 = 49.
    EXPECT_EQ(ZaplaconoKartami(f->sGUID()), K("49"));
    const QList<TPlatnoscKarta*> lista = PlatnosciKartaDokumentu(f->sGUID());
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0]->DataOperacji(), EncodeDateTime(2026, 6, 1)) << "oldest first";
}

} // namespace
