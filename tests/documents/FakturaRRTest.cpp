// The farmer's invoice: defaults and series, the farmer checks, the promotion-fund payments
// (a second run adds nothing, a lowered charge gives a negative payment), the amount due to the
// farmer, and a record of the retired class with its parties in the other order.
#include "DokumentyFixture.h"

#include "core/woxDane.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "shell/woxNumerowania.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

#include <memory>

namespace {

// Drops the store of farmers' invoices and the numbering series first, then leaves the rest to the
// base teardown.
class FakturaRRTest : public DokumentyTest {
protected:
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaFakturRRNumer);
        ZapomnijNumerowania();
        DokumentyTest::TearDown();
    }

    // The invoice is in no store and has neither PESEL nor NIP, so a test that needs the farmer
    // identified must set one of them.
    std::unique_ptr<TFakturaRR> rr()
    {
        auto f = std::unique_ptr<TFakturaRR>(new TFakturaRR());
        f->SetNumer(QStringLiteral("FV-RR/1"));
        f->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
        return f;
    }

    // Gives an empty text when nothing was shown, so a check on the message fails plainly instead
    // of reading past an empty list.
    QString ostatniKomunikat()
    {
        const auto& s = ScriptedMessages::instance().shown;
        return s.isEmpty() ? QString() : s.last().text;
    }
};

TEST_F(FakturaRRTest, NowaFakturaRRISeria)
{
    auto f = rr();
    EXPECT_FALSE(f->WgCenBrutto());
    EXPECT_EQ(f->GTU(), QStringLiteral("VAT_RR"));
    EXPECT_TRUE(f->TekstPO().startsWith(QStringLiteral("Oświadczam, że jestem rolnikiem ryczałtowym")));
    EXPECT_TRUE(f->TekstPO().endsWith(QStringLiteral("usług. ")));
    EXPECT_EQ(f->KierunekMagazynowy(), 2);
    EXPECT_EQ(f->NazwaDokumentu(), QStringLiteral("Faktura VAT RR"));
    TNumerowanie* seria = f->GetNumerowanie();
    ASSERT_NE(seria, nullptr);
    EXPECT_EQ(seria->Nazwa(), QStringLiteral("Faktury RR"));
    EXPECT_EQ(BazaFakturRR()->NazwaPliku(), QStringLiteral("FakturyRR.wox"));
}

TEST_F(FakturaRRTest, KontoRolnikaISprawdzenie)
{
    // The farmer is the one who sells, yet his data sit in the Nabywca party. That is why the
    // seller's account is set through Nabywca here.
    auto f = rr();
    f->Nabywca()->SetKonto(QStringLiteral("11111"));
    EXPECT_EQ(f->KontoSprzedawcy(), QStringLiteral("11111"));
    // The separate payment account wins over the ordinary one while it is filled.
    f->Nabywca()->SetInneKontoDoWplat(QStringLiteral("22222"));
    EXPECT_EQ(f->KontoSprzedawcy(), QStringLiteral("22222"));
    f->SetKontoSprzedawcy(QString());
    EXPECT_EQ(f->KontoSprzedawcy(), QStringLiteral("22222")) << "an empty account changes nothing";
    f->SetKontoSprzedawcy(QStringLiteral("33333"));
    EXPECT_EQ(f->KontoSprzedawcy(), QStringLiteral("33333"));
    // Setting the account also empties the separate one. Otherwise 22222 would go on hiding the
    // newly set 33333.
    EXPECT_TRUE(f->Nabywca()->InneKontoDoWplat().isEmpty());

    linia(*f, "10", "5", "7")->SetNazwa(QStringLiteral("Żyto"));
    linia(*f, "1", "5", "8")->SetNazwa(QStringLiteral("Jabłka"));
    struct Przypadek {
        const char* pesel;
        const char* nip;
        bool bezIdentyfikatora;
    };
    // Either PESEL or NIP is enough. Ok stays false in all three rounds because of the 8% line, so
    // only the text of the reasons shows whether the missing identifier was reported.
    for (const Przypadek& p : {Przypadek{"", "", true}, Przypadek{"44051401359", "", false}, Przypadek{"", "1234563218", false}}) {
        f->Nabywca()->SetPESEL(QString::fromLatin1(p.pesel));
        f->Nabywca()->SetNIP(QString::fromLatin1(p.nip));
        TSprawdzenie wynik;
        // Ok must start as true, since it is the check that lowers it.
        wynik.Ok = true;
        f->SprawdzRolnika(wynik);
        EXPECT_FALSE(wynik.Ok) << "the 8% line fails in every case";
        EXPECT_EQ(wynik.Powod.contains(QStringLiteral("Brakuje numeru PESEL lub NIP rolnika ryczałtowego.")), p.bezIdentyfikatora);
        EXPECT_TRUE(wynik.Powod.contains(QStringLiteral("Jabłka"))) << wynik.Powod.toStdString();
        EXPECT_TRUE(wynik.Powod.contains(QStringLiteral("powinien być w stawce ZZP równej 7%"))) << wynik.Powod.toStdString();
        EXPECT_FALSE(wynik.Powod.contains(QStringLiteral("Żyto")));
    }
    // Index 1 is the second line, the one at 8%. The NIP from the last round is still set, so with
    // the rate at 7 no objection remains.
    f->Pozycja(1)->SetStawkaVAT(Kw("7"));
    TSprawdzenie wynik;
    wynik.Ok = true;
    f->SprawdzRolnika(wynik);
    EXPECT_TRUE(wynik.Ok) << wynik.Powod.toStdString();
}

// The farmer's checks are the document's own check: a caller that knows only the invoice base
// gets them once, after the inherited ones.
TEST_F(FakturaRRTest, KontrolaRolnikaJestKontrolaDokumentu)
{
    auto f = std::make_unique<TFakturaRR>();
    f->SetNumer(QStringLiteral("FV-RR/3"));
    linia(*f, "1", "5", "8")->SetNazwa(QStringLiteral("Jabłka"));
    // Calling through the base reference shows that the farmer's part is reached by virtual
    // dispatch. Counting the texts, not just looking for them, would catch the same check running
    // twice.
    TFaktura& dokument = *f;
    TSprawdzenie wynik;
    wynik.Ok = true;
    dokument.SprawdzPoprawnosc(wynik);
    EXPECT_FALSE(wynik.Ok);
    EXPECT_EQ(wynik.Powod.count(QStringLiteral("Brakuje numeru PESEL lub NIP rolnika ryczałtowego.")), 1) << wynik.Powod.toStdString();
    EXPECT_EQ(wynik.Powod.count(QStringLiteral("powinien być w stawce ZZP")), 1) << wynik.Powod.toStdString();
}

TEST_F(FakturaRRTest, FunduszeNaliczaneRazIKorygowane)
{
    // A plain pointer is used because the store takes the invoice over and frees it when it is
    // dropped.
    auto* f = new TFakturaRR();
    f->SetNumer(QStringLiteral("FV-RR/2"));
    TTowar* t = linia(*f, "10000", "1", "7");
    t->SetFunduszPromocji(fpMiesaWieprzowego);
    BazaFakturRR()->AddItem(f);
    // The charge is read from the document, not written as a number, so the test holds whatever
    // the rate of the fund is. It only has to be above zero, or the later comparisons would prove
    // nothing.
    const Currency naliczenie = f->SumyFunduszu(fpMiesaWieprzowego).Naliczenie;
    ASSERT_GT(naliczenie, Currency()) << "the fund charges this line";
    EXPECT_EQ(f->SumaNaliczenNaFundusze(), naliczenie);

    // What comes back is the sum of the payments just added: the charge less what the fund has
    // already received, here the whole charge.
    EXPECT_EQ(f->NaliczFundusze(), naliczenie);
    EXPECT_EQ(f->WplatyNaFundusz(fpMiesaWieprzowego), naliczenie);
    EXPECT_TRUE(f->MaWplatyNaFundusze());
    // The farmer gets the gross amount less what went to the funds.
    EXPECT_EQ(f->DoZaplatyRolnikowi(), f->Brutto() - naliczenie);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Ilość nowych wpisów: 1"))) << ostatniKomunikat().toStdString();

    // Run again: the funds are already paid, nothing new.
    const int wplatPrzed = BazaRozliczen()->Count();
    EXPECT_EQ(f->NaliczFundusze(), Currency());
    EXPECT_EQ(BazaRozliczen()->Count(), wplatPrzed);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Ilość nowych wpisów: 0"))) << ostatniKomunikat().toStdString();

    // A lowered charge: one negative payment for that fund.
    t->SetIlosc(Kw("5000"));
    const Currency nowe = f->SumyFunduszu(fpMiesaWieprzowego).Naliczenie;
    ASSERT_LT(nowe, naliczenie);
    // Only the change is booked, so the result is negative. The earlier payment stays, and the two
    // together give the new charge: the old one plus (new - old).
    EXPECT_EQ(f->NaliczFundusze(), nowe - naliczenie);
    EXPECT_EQ(BazaRozliczen()->Count(), wplatPrzed + 1);
    EXPECT_EQ(f->WplatyNaFundusz(fpMiesaWieprzowego), nowe);
}

TEST_F(FakturaRRTest, DoZaplatyRolnikowiPoPotraceniach)
{
    auto* f = new TFakturaRR();
    // With a rate of 0 the gross amount is exactly 1000, so the deductions can be checked by hand:
    // 1.00 + 0.50 = 1.50, leaving 998.50.
    linia(*f, "1", "1000", "0");
    BazaFakturRR()->AddItem(f);
    ASSERT_EQ(f->Brutto(), Kw("1000"));
    BazaRozliczen()->AddItem(TWplata::CreateFundusz(0, nullptr, f->DataWystawienia(), Kw("1.00"), 1, f));
    BazaRozliczen()->AddItem(TWplata::CreateFundusz(0, nullptr, f->DataWystawienia(), Kw("0.50"), 2, f));
    // The payments were put straight into the settlements store, so the invoice is told to refresh
    // its own view of them before the sums are read.
    f->OdswiezWplaty();
    EXPECT_EQ(f->SumaWplatNaFundusze(), Kw("1.50"));
    EXPECT_EQ(f->DoZaplatyRolnikowi(), Kw("998.50"));
}

TEST_F(FakturaRRTest, StaryRekordCzytaStronyWOdwrotnejKolejnosci)
{
    for (const TwoxClass* cls : {&TFakturaRR::StaticClass(), &T_FakturaRR_Stara2::StaticClass()}) {
        auto* f = dynamic_cast<TFakturaRR*>(cls->Create(0, nullptr));
        // The class name serves as the number, so after reading it can be compared with the class
        // that the record came back as.
        f->SetNumer(cls->Name());
        f->Sprzedawca()->SetFirma(QStringLiteral("Skup Zbóż"));
        f->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
        f->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
        BazaFakturRR()->AddItem(f);
    }
    // A second store object on the same file makes the checks work on records that were written
    // and read again, not on the objects still held in memory.
    std::unique_ptr<TBazaX1> ponownie(TBazaX1::CreateNumer(0));
    ponownie->SetPlik(BazaFakturRR()->Plik());
    ponownie->WczytajJesliTrzeba();
    ASSERT_EQ(ponownie->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* g = dynamic_cast<TFakturaRR*>(ponownie->GetItem(i));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Numer(), g->ClassName());
        // Had a record been read in the wrong order, the two firms would have changed places and
        // the farmer's PESEL would be with the other party.
        EXPECT_EQ(g->Sprzedawca()->Firma(), QStringLiteral("Skup Zbóż")) << g->ClassName().toStdString();
        EXPECT_EQ(g->Nabywca()->Firma(), QStringLiteral("Jan Rolnik"));
        EXPECT_EQ(g->Nabywca()->PESEL(), QStringLiteral("44051401359"));
    }
    // Item 1 is the retired class, added second. Only the order in its record is reversed; the
    // accessors give the same parties for both classes.
    EXPECT_TRUE(dynamic_cast<TFakturaRR*>(ponownie->GetItem(1))->StronyOdwrotnie());
    EXPECT_FALSE(dynamic_cast<TFakturaRR*>(ponownie->GetItem(0))->StronyOdwrotnie());
}

} // namespace
