// The split-payment mark on the invoice editors' save road ("Zapisz" of the KSeF editor and
// "Gotowe" of the classic one): an invoice must carry "mechanizm podzielonej płatności" when its
// total due exceeds 15 000 zł (a foreign currency at the invoice's rate), it covers goods or
// services of annex 15 to the VAT act with VAT, and the buyer is a VAT payer (art. 106e ust. 1
// pkt 18a, art. 108a ust. 1a; the FA(3) schema's P_18A). The amounts are worked out by hand.
#include "EdytorFakturyFixture.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
#include "sales/woxEdytorFaktury.h"

#include <functional>

namespace {

struct MppCase {
    const char* opis;
    std::function<void(TFaktura&, TTowar&)> ustaw;
    const char* brutto;   // the invoice's gross in złoty (its totals' currency), as worked out
    bool mpp;
};

// The fixture's one line turned into annex-15 goods: 8 laptops at 2 000 zł net, 23 %, GTU_06:
// 16 000 + 3 680 = 19 680 zł.
void laptopy(TFaktura&, TTowar& t)
{
    t.SetNazwa(QStringLiteral("Laptop"));
    t.SetCena(KwotaS("2000"));
    t.SetIlosc(KwotaS("8"));
    t.SetGTU(QStringLiteral("GTU_06"));
}

const MppCase mppPrzypadki[] = {
    {"19 680 zł laptopów dla podatnika", laptopy, "19680", true},
    {"dawny zapis kodu 06", [](TFaktura& f, TTowar& t) { laptopy(f, t); t.SetGTU(QStringLiteral("06")); }, "19680", true},
    // 12 195,12 + 23 % (2 804,88) = 15 000,00: the law's amount is not exceeded
    {"równo 15 000 zł", [](TFaktura&, TTowar& t) { t.SetCena(KwotaS("12195.12")); t.SetGTU(QStringLiteral("GTU_06")); }, "15000",
     false},
    // 12 195,13 + 2 804,88 = 15 000,01
    {"15 000,01 zł", [](TFaktura&, TTowar& t) { t.SetCena(KwotaS("12195.13")); t.SetGTU(QStringLiteral("GTU_06")); },
     "15000.01", true},
    {"odpady GTU_05", [](TFaktura& f, TTowar& t) { laptopy(f, t); t.SetGTU(QStringLiteral("GTU_05")); }, "19680", true},
    {"usługa z załącznika 15 oznaczona P_12_Zal_15",
     [](TFaktura& f, TTowar& t) { laptopy(f, t); t.SetGTU(QStringLiteral("P_12_Zal_15")); }, "19680", true},
    {"usługi doradcze GTU_12, spoza załącznika", [](TFaktura& f, TTowar& t) { laptopy(f, t); t.SetGTU(QStringLiteral("GTU_12")); },
     "19680", false},
    {"konsument bez NIP", [](TFaktura& f, TTowar& t) { laptopy(f, t); f.Nabywca()->SetNIP(QString()); }, "19680", false},
    {"odwrotne obciążenie", [](TFaktura& f, TTowar& t) { laptopy(f, t); f.SetOdwrotneObciazenie(true); }, "19680", false},
    // the threshold is the whole invoice's: 100 zł of GTU_06 beside 16 000 zł of other goods,
    // 123 + 19 680 = 19 803 zł
    {"mała pozycja z załącznika na dużej fakturze",
     [](TFaktura& f, TTowar& t) {
         t.SetGTU(QStringLiteral("GTU_06"));
         auto* u = new TTowar(0, &f);
         u->SetNazwa(QStringLiteral("Meble biurowe"));
         u->Setjm(QStringLiteral("szt."));
         u->SetStawkaVAT(KwotaS("23"));
         u->SetCena(KwotaS("16000"));
         f.DodajPozycje(u);
         u->SetIlosc(KwotaS("1"));
     },
     "19803", true},
    // 3 500 EUR + 23 % = 4 305 EUR x 4,30 = 18 511,50 zł
    {"euro ponad próg w złotych",
     [](TFaktura& f, TTowar& t) {
         t.SetCena(KwotaS("3500"));
         t.SetGTU(QStringLiteral("GTU_06"));
         f.SetWaluta(22);
         f.SetKurs(KwotaS("4.30"));
     },
     "18511.50", true},
    // 2 800 EUR + 23 % = 3 444 EUR x 4,30 = 14 809,20 zł
    {"euro poniżej progu w złotych",
     [](TFaktura& f, TTowar& t) {
         t.SetCena(KwotaS("2800"));
         t.SetGTU(QStringLiteral("GTU_06"));
         f.SetWaluta(22);
         f.SetKurs(KwotaS("4.30"));
     },
     "14809.20", false},
};

int mppKomunikaty()
{
    int n = 0;
    for (const auto& m : ScriptedMessages::instance().shown)
        if (m.text.startsWith(QStringLiteral("Faktura musi mieć oznaczenie \u201emechanizm podzielonej płatności\u201d")))
            ++n;
    return n;
}

} // namespace

TEST_F(EdytorFakturyTest, ZapisOznaczaPodzielonaPlatnoscGdyTrzeba)
{
    for (const bool ksef : {true, false}) {
        for (const MppCase& c : mppPrzypadki) {
            SCOPED_TRACE(std::string(c.opis) + (ksef ? " (KSEF)" : " (klasyczna)"));
            ScriptedMessages::instance().clear();
            std::unique_ptr<TFaktura> f = nowaKSEF();
            f->SetMaBycKSEF(ksef);
            c.ustaw(*f, *f->Pozycja(0));
            f->SetWynikiAktualne(false);
            ASSERT_EQ(f->Brutto(), KwotaS(c.brutto));
            try {
                if (ksef)
                    ZakonczFaktureKSEF(*f, true);
                else
                    ZakonczFaktureKlasyczna(*f, true);
            } catch (const EAbort&) {
                // a refusal later on the road leaves the mark as the check set it
            }
            EXPECT_EQ(f->MPP(), c.mpp);
            EXPECT_EQ(mppKomunikaty(), c.mpp ? 1 : 0);
        }
    }
}

// A mark the user ticked stays, and the save says nothing more about it.
TEST_F(EdytorFakturyTest, ZaznaczonaPodzielonaPlatnoscZostajeBezSlowa)
{
    std::unique_ptr<TFaktura> f = nowaKSEF();
    laptopy(*f, *f->Pozycja(0));
    f->SetMPP(true);
    ZakonczFaktureKSEF(*f, true);
    EXPECT_TRUE(f->MPP());
    EXPECT_EQ(mppKomunikaty(), 0);
    EXPECT_TRUE(XmlFA3Dokumentu(*f).contains("<P_18A>1</P_18A>"));
}
