// Purchase and sale of an asset: the months written off and the VAT correction of a sale within
// five years, the purchase link with and without the question, the sale link and its undoing,
// and what the tax books read of a sold asset through the area's hook.
#include "SrodkiFixture.h"

#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "warehouse/woxZakupyWybor.h"

#include <vector>

// The tests build assets and documents through the SrodkiTest helpers, link them, and compare the
// asset's derived amounts with figures worked out by hand. Most expected values hang on the
// acceptance date, the sale date and PrzeliczPlan, which is run once the inputs are set and before
// the sale figures are read. Questions the code asks go through okna(), where a test queues
// answers and reads what was shown. Documents are held in the global stores, so the cost list, the
// asset hooks and the purchase pick all read the same objects.
class ZakupSprzedazTest : public SrodkiTest {
protected:
    // Builds a cost invoice with one line at 23% VAT and puts it in the cost store; the tests
    // never delete it. The sale date (1 March) and the original invoice date (2 March) differ on
    // purpose, so a test can tell which one an asset takes over. The messages are cleared last, so
    // a test counts only what its own calls show, and any answer has to be queued after this call.
    TFaKosztowa* koszt(const char* netto)
    {
        auto* k = new TFaKosztowa();
        linia(*k, "1", netto, "23");
        k->SetNrObcegoDokumentu(QStringLiteral("FV/77/2021"));
        k->SetDataSprzedazy(Dzien(2021, 3, 1));
        k->SetDataOryginalnejFaktury(Dzien(2021, 3, 2));
        BazaKosztow()->AddItem(k);
        okna().clear();
        return k;
    }
};

// Pins the month counts on both sides of the sale: 25 months written off and 35 left for the VAT
// correction, together the 60 months of the five-year period.
TEST_F(ZakupSprzedazTest, MiesiaceOdpisowIKorektaVATPrzySprzedazyPrzedPieciomaLaty)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("12300", "20", Dzien(2021, 3, 10)));
    s->SetVATnieodliczony(Kw("2300"));
    s->SetSprzedany(true);
    s->SetDataSprzedazy(Dzien(2023, 5, 5));
    s->PrzeliczPlan();
    // The plan starts in the month after acceptance and the month of sale is not counted: 9 months
    // of 2021, 12 of 2022 and 4 of 2023.
    EXPECT_EQ(s->IleMiesiecyOdpisow(), 25);   // April 2021 to April 2023
    EXPECT_EQ(s->IleMiesiecyKorektyVAT(), 35);
    // 2300 of undeducted VAT times 35 / 60 gives 1341.666..., rounded to 1341.67.
    EXPECT_EQ(s->KorektaVAT(), Kw("1341.67"));
    // written off to the end of April 2023: 9 + 12 + 4 months of 205.00
    EXPECT_EQ(s->SprzedazOdpisyDoKUP(), Kw("5125"));
    // What is left of the initial value becomes the cost of the sale: 12300 - 5125 = 7175.
    EXPECT_EQ(s->SprzedazKUP(), Kw("7175"));
    EXPECT_EQ(s->SprzedazDochod(), Currency());   // no sale invoice: no income

    // An asset that is not sold and was accepted in 2015 is past its 60 months, so no VAT is left
    // to correct. The month count is checked with "at least" because it is not tied to a sale
    // date.
    std::unique_ptr<TSrodekTrwaly> stary(srodek("12300", "20", Dzien(2015, 1, 10)));
    stary->SetVATnieodliczony(Kw("2300"));
    EXPECT_GE(stary->IleMiesiecyOdpisow(), 60);
    EXPECT_EQ(stary->KorektaVAT(), Currency());
}

// Here the initial value of 12300 exceeds the 10000 limit for tax costs. The net price alone fills
// the limit, so none of the undeducted VAT fits under it.
TEST_F(ZakupSprzedazTest, WspolczynnikVATwKUPIKorektaJakoPrzychod)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("12300", "20", Dzien(2021, 3, 10)));
    s->SetZakupNetto(Kw("10000"));
    s->SetVATnieodliczony(Kw("2300"));
    s->SetLimitKUP(Kw("10000"));
    s->SetSprzedany(true);
    s->SetDataSprzedazy(Dzien(2023, 5, 5));
    s->PrzeliczPlan();
    EXPECT_EQ(s->WartoscPoczatkowaLimit(), Kw("10000"));
    EXPECT_EQ(s->VATnieodliczonyDoLimitu(), Currency());
    // The factor matches 2300 of undeducted VAT over the 10000 limit.
    EXPECT_EQ(s->WspolczynnikVATwKUP(), Kw("0.23"));
    // Only that share of the correction counts as income: 1341.67 * 0.23 = 308.5841, rounded to
    // 308.58.
    EXPECT_EQ(s->KorektaVATjakoPrzychod(), RoundMoney(Kw("1341.67") * Kw("0.23")));
    // The cost of the sale starts from the limited value of 10000, not from the full 12300.
    EXPECT_EQ(s->SprzedazKUP(), Kw("10000") - s->SprzedazOdpisyDoKUP());
}

TEST_F(ZakupSprzedazTest, PowiazanieZKosztemBezWartosciNicNiePyta)
{
    TFaKosztowa* k = koszt("1000");
    TSrodekTrwaly s;
    // The zero initial value is what keeps the link silent: there is no figure of the user's to
    // overwrite. With a value set, the same call asks, as the next test shows.
    s.SetWartoscPoczatkowa(Currency());
    s.PowiazZFakturaZakupu(k);
    EXPECT_TRUE(okna().shown.isEmpty());
    EXPECT_EQ(s.GUID_FakturyZakupu(), k->sGUID());
    EXPECT_EQ(s.RodzajDokumentuZakupu(), QStringLiteral("Koszt"));
    EXPECT_EQ(s.NumerFakturyZakupy(), QStringLiteral("FV/77/2021"));
    // The acquisition date is the document's sale date, not the date of the original invoice,
    // which is a day later.
    EXPECT_EQ(DateTimeToQDate(s.DataNabycia()), QDate(2021, 3, 1));
    EXPECT_EQ(s.ZakupNetto(), Kw("1000"));
    // Linking fills in the net price but leaves the initial value at zero; no question was asked,
    // so nothing agreed to change it.
    EXPECT_EQ(s.WartoscPoczatkowa(), Currency());
    EXPECT_EQ(s.GetFakturaZakupu(), k);
    // A null document undoes the link: the GUID and the document go, while the net price already
    // copied to the asset stays.
    s.PowiazZFakturaZakupu(nullptr);
    EXPECT_TRUE(s.GUID_FakturyZakupu().isEmpty());
    EXPECT_EQ(s.ZakupNetto(), Kw("1000"));
    EXPECT_EQ(s.GetFakturaZakupu(), nullptr);
}

// Runs the same link twice, first refusing and then accepting, with an initial value of 999 that
// differs from the document's amounts, so that an unwanted overwrite would show.
TEST_F(ZakupSprzedazTest, PowiazanieZWartosciaPytaIPrzyjmujeTylkoNaTak)
{
    for (bool tak : {false, true}) {
        okna().clear();
        TFaKosztowa* k = koszt("1000");
        TSrodekTrwaly s;
        s.SetWartoscPoczatkowa(Kw("999"));
        // Queued after koszt(), because koszt() clears okna() itself.
        okna().answer({tak});
        s.PowiazZFakturaZakupu(k);
        ASSERT_EQ(okna().shown.size(), 1);
        EXPECT_TRUE(okna().shown[0].text.startsWith(QStringLiteral("Czy zaktualizować wartość początkową?")));
        EXPECT_TRUE(okna().shown[0].text.contains(MoneyText(true, Kw("1000"))));
        // The deductible VAT is summed from the document's own lines, so the test does not fix
        // what share of VAT may be deducted.
        Currency doVAT;
        for (int i = 0; i < k->IlePozycji(); ++i)
            doVAT += k->Pozycja(i)->DoVAT();
        if (tak) {
            EXPECT_EQ(s.VATodliczony(), doVAT);
            EXPECT_EQ(s.VATnieodliczony(), Kw("230") - doVAT);
            // The accepted value is net plus the VAT that cannot be deducted: 1000 if all 230 is
            // deductible, 1230 if none is.
            EXPECT_EQ(s.WartoscPoczatkowa(), Kw("1000") + Kw("230") - doVAT);
        } else {
            // A refusal leaves both the initial value and the undeducted VAT as they were.
            EXPECT_EQ(s.WartoscPoczatkowa(), Kw("999"));
            EXPECT_EQ(s.VATnieodliczony(), Currency());
        }
    }
}

TEST_F(ZakupSprzedazTest, SprzedazFakturaIHakKsiagPodatkowych)
{
    // With the last argument true the hook below can find this asset, and the test keeps a plain
    // pointer that it does not delete.
    TSrodekTrwaly* s = srodek("12300", "20", Dzien(2021, 3, 10), true);
    s->SetVATnieodliczony(Kw("2300"));
    auto* f = new TFaktura();
    linia(*f, "1", "5000", "23");
    f->SetNumer(QStringLiteral("FV/5/2023"));
    f->SetDataWystawienia(Dzien(2023, 5, 6));
    f->SetDataSprzedazy(Dzien(2023, 5, 5));
    BazaFaktur()->AddItem(f);
    // The link alone marks the asset as sold and sets the sale date. PrzeliczPlan has to follow
    // it, since the write-offs end according to that date.
    s->PowiazZFakturaSprzedazy(f);
    s->PrzeliczPlan();
    EXPECT_TRUE(s->Sprzedany());
    EXPECT_EQ(s->NumerFakturySprzedazy(), QStringLiteral("FV/5/2023"));
    // The sale date is taken from the invoice's sale date, 5 May, and not from its issue date, 6
    // May.
    EXPECT_EQ(DateTimeToQDate(s->DataSprzedazy()), QDate(2023, 5, 5));
    EXPECT_EQ(s->DataDlaKorektyVAT(), s->DataSprzedazy());
    EXPECT_EQ(s->DataDlaPrzychoduPIT(), s->DataSprzedazy());
    EXPECT_EQ(s->SprzedazNetto(), Kw("5000"));
    EXPECT_EQ(s->SprzedazVAT(), Kw("1150"));
    // Income appears only now that an invoice is linked; without one the first test reads zero. It
    // may be negative, as it is when the cost of the sale exceeds 5000.
    EXPECT_EQ(s->SprzedazDochod(), Kw("5000") - s->SprzedazKUP());
    // Profit and loss are separate figures, and their difference has to give the signed result.
    EXPECT_EQ(s->SprzedazZyskNetto() - s->SprzedazStrataNetto(), s->SprzedazWynikNetto());

    TSprzedanySrodekTrwaly wynik;
    // The lookup runs from the invoice to the asset, which is how the tax books reach it.
    ASSERT_TRUE(SprzedanySrodekTrwaly(*f, wynik));
    EXPECT_EQ(wynik.GUID, s->sGUID());
    EXPECT_EQ(wynik.KorektaVAT, Kw("1341.67"));
    EXPECT_EQ(wynik.KUP, s->SprzedazKUP());
    EXPECT_EQ(KUPSprzedazySrodka(*f), s->SprzedazKUP());

    // unlinking keeps the sale and its dates
    s->PowiazZFakturaSprzedazy(nullptr);
    EXPECT_TRUE(s->Sprzedany());
    EXPECT_EQ(DateTimeToQDate(s->DataSprzedazy()), QDate(2023, 5, 5));
    // With the link gone the invoice no longer leads to an asset, and the net sale amount, which
    // came from the invoice, reads zero although the asset still counts as sold.
    EXPECT_FALSE(SprzedanySrodekTrwaly(*f, wynik));
    EXPECT_EQ(s->SprzedazNetto(), Currency());
}

// The cost documents reach assets through ZakupyKosztyHooks; the test checks the list, the lookup
// by GUID and the setting of a purchase document.
TEST_F(ZakupSprzedazTest, KosztWidziSrodkiTrwalePrzezHaki)
{
    TSrodekTrwaly* auto_ = srodek("80000", "20", Dzien(2024, 1, 10), true);
    auto_->SetSamochodOsobowy(true);
    auto_->SetNumerKST(QStringLiteral("741"));
    auto_->SetNumerInwentarzowy(QStringLiteral("A/1"));
    auto_->SetNazwa(QStringLiteral("Skoda"));
    srodek("5000", "30", Dzien(2024, 1, 10), true);
    const QList<TSrodekTrwalyKosztu> lista = ZakupyKosztyHooks.ListaSrodkowTrwalych();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].NumerInwentarzowy, QStringLiteral("A/1"));
    EXPECT_TRUE(lista[0].SamochodOsobowy);
    // With true the list keeps the passenger car and drops the other asset. The caller owns the
    // returned list, hence the unique_ptr.
    std::unique_ptr<TWoxStrings> linie(TSrodekTrwaly::ListaSrodkowTrwalych(true));
    ASSERT_EQ(linie->Count(), 1);
    EXPECT_EQ(linie->Strings(0), QStringLiteral("A/1 Skoda (741)"));

    TSrodekTrwalyKosztu k;
    ASSERT_TRUE(ZakupyKosztyHooks.SrodekTrwaly(auto_->sGUID(), k));
    EXPECT_FALSE(k.MaDokumentZakupu);
    // An unknown GUID gives false rather than an exception.
    EXPECT_FALSE(ZakupyKosztyHooks.SrodekTrwaly(QStringLiteral("{brak}"), k));

    TFaKosztowa* dok = koszt("80000");
    // The asset already has an initial value of 80000, so linking asks about it. The refusal does
    // not stop the link: the net price and the document are still set.
    okna().answer({false});
    ZakupyKosztyHooks.UstawDokumentZakupuSrodka(auto_->sGUID(), *dok);
    ASSERT_TRUE(ZakupyKosztyHooks.SrodekTrwaly(auto_->sGUID(), k));
    EXPECT_TRUE(k.MaDokumentZakupu);
    EXPECT_EQ(auto_->ZakupNetto(), Kw("80000"));
}

// With no asset to choose from, the pick both shows a message and throws, so a caller does not go
// on with a null asset.
TEST_F(ZakupSprzedazTest, WyborSrodkaZPustejListyToBlad)
{
    EXPECT_THROW(TSrodekTrwaly::WybierzSrodekTrwaly(false, QString()), Exception);
    ASSERT_FALSE(okna().shown.isEmpty());
    EXPECT_EQ(okna().shown.last().text, QStringLiteral("Nie znalazłem żadnych pasujących środków trwałych."));
}

// The asset's purchase pick: purchases and cost documents in one dialog, each store newest
// first; the flags add the cost documents and keep only what is still to pay.
TEST_F(ZakupSprzedazTest, WyborDokumentuZakupuZakupyIKoszty)
{
    const auto dokument = [this](TFaZakupKoszt* d, const char* numer, const char* netto, TBazaX1* baza) {
        // A null net amount leaves the document without lines, so it has nothing to pay and the
        // wfzDoZaplaty flag filters it out.
        if (netto)
            linia(*d, "1", netto, "23");
        d->SetNrObcegoDokumentu(QString::fromLatin1(numer));
        baza->AddItem(d);
        return d;
    };
    TFaZakupKoszt* z1 = dokument(new TFaZakupowa(), "Z/1", "100", BazaZakupow());
    TFaZakupKoszt* z2 = dokument(new TFaZakupowa(), "Z/2", nullptr, BazaZakupow());   // nothing to pay
    TFaZakupKoszt* k1 = dokument(new TFaKosztowa(), "K/1", "200", BazaKosztow());
    TFaZakupKoszt* k2 = dokument(new TFaKosztowa(), "K/2", nullptr, BazaKosztow());
    TFaZakupKoszt* usuniety = dokument(new TFaKosztowa(), "K/3", "300", BazaKosztow());
    // K/3 has an amount to pay, so only its deleted mark can keep it out of the lists below.
    usuniety->SetUsuniety(true);

    const struct {
        quint8 flagi;
        std::vector<TFaZakupKoszt*> oczekiwane;
    } przypadki[] = {
        {0, {z2, z1}},
        {wfzZKosztami, {z2, z1, k2, k1}},
        {wfzDoZaplaty, {z1}},
        {wfzZKosztami | wfzDoZaplaty, {z1, k1}},
    };
    for (const auto& p : przypadki) {
        TWoxStrings linie;
        WypelnijListeFakturZakupowych(linie, p.flagi);
        std::vector<TFaZakupKoszt*> jest;
        for (int i = 0; i < linie.Count(); ++i)
            jest.push_back(dynamic_cast<TFaZakupKoszt*>(linie.Objects(i)));
        // Comparing vectors checks order as well as content. The flags are cast to int because a
        // quint8 would be printed as a character.
        EXPECT_EQ(jest, p.oczekiwane) << int(p.flagi);
    }

    // the dialog's caption and lines; the chosen cost document comes back, nothing chosen cancels
    QString tytul;
    QStringList pokazane;
    int wybierz = 3;
    // Puts the former hook back when the test ends, however it ends. It is declared after the
    // variables the hook captures by reference, so it is destroyed before them and the hook cannot
    // outlive them.
    struct PrzywrocWybor {
        TPickHook dawny = PickHook;
        ~PrzywrocWybor() { PickHook = dawny; }
    } przywroc;
    PickHook = [&](const QStringList& l, int, const QString& caption, const QString&) {
        tytul = caption;
        pokazane = l;
        TPickResult r;
        r.Chosen = wybierz >= 0;
        r.Index = wybierz;
        return r;
    };
    TFaZakupKoszt* wybrany = WybierzFaktureZakupowa(wfzZKosztami);
    EXPECT_EQ(tytul, QStringLiteral("Wybierz fakturę zakupową"));
    EXPECT_EQ(pokazane.size(), 4);
    // Index 3 in the order z2, z1, k2, k1 is k1, so the dialog's index has to match the order of
    // the filled list.
    EXPECT_EQ(wybrany, k1);
    wybierz = -1;
    // A negative index makes the hook report nothing chosen, which ends in EAbort instead of a
    // null document.
    EXPECT_THROW(WybierzFaktureZakupowa(wfzZKosztami), EAbort);
}
