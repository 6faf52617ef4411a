// Internal vouchers: amount from quantity and price, dates, kinds, the number of a new voucher,
// the monthly depreciation voucher of an asset and its booking into the tax book.
#include "SrodkiFixture.h"

#include "core/woxJoin.h"
#include "tax/woxKsiegaWpis.h"

class DowodWewnetrznyTest : public SrodkiTest {};

TEST_F(DowodWewnetrznyTest, KwotaZIlosciICenyIDatyDoPIT)
{
    TDowodWewnetrzny d;
    EXPECT_EQ(d.DataWystawienia(), Date());
    d.SetIlosc(Kw("3"));
    d.SetCena(Kw("33.3333"));
    // 3 x 33.3333 = 99.9999, and the amount is rounded to whole grosze, giving 100.00.
    EXPECT_EQ(d.Kwota(), Kw("100"));
    // Setting the amount directly replaces the pair: the quantity goes back to 1 and the price
    // becomes the amount, so their product still agrees with it.
    d.SetKwota(Kw("45.10"));
    EXPECT_EQ(d.Ilosc(), Kw("1"));
    EXPECT_EQ(d.Cena(), Kw("45.10"));
    d.SetDataWystawienia(Dzien(2026, 3, 4));
    // Until a separate tax date is set, the issue date stands in for it; from then on the separate
    // date wins.
    EXPECT_EQ(d.DataDoPIT(), Dzien(2026, 3, 4));
    d.SetInnaDataDoPIT(Dzien(2026, 4, 1));
    EXPECT_EQ(d.DataDoPIT(), Dzien(2026, 4, 1));
    d.SetDataGodzinaWyjazdu(EncodeDateTime(2024, 3, 3, 8, 0));
    d.SetDataGodzinaPowrotu(EncodeDateTime(2024, 3, 4, 18, 30));
    EXPECT_TRUE(d.Wyjazd().contains(QStringLiteral("08:00"))) << d.Wyjazd().toStdString();
    EXPECT_TRUE(d.Powrot().contains(QStringLiteral("18:30"))) << d.Powrot().toStdString();
}

TEST_F(DowodWewnetrznyTest, RodzajeINazwy)
{
    // The columns are the type, its kind name, whether it is an accounting voucher and whether it
    // uses quantity and price. The unknown type 99 must behave just like 0, flags included.
    const std::tuple<int, const char*, bool, bool> przypadki[] = {
        {0, "nieokreślony", true, false},
        {1, "odpis amortyzacyjny", false, false},
        {4, "diety i inne należności", false, true},
        {5, "sprzedaż nieudokumentowana fakturami", true, false},
        {13, "inny rodzaj dowodu", true, false},
        {99, "nieokreślony", true, false},
    };
    for (const auto& [typ, rodzaj, ksiegowy, ilosc] : przypadki) {
        TDowodWewnetrzny d;
        d.Set_TypDowodu(typ);
        EXPECT_EQ(d.Rodzaj(), QString::fromUtf8(rodzaj)) << typ;
        EXPECT_EQ(d.DowodKsiegowy(), ksiegowy) << typ;
        EXPECT_EQ(d.Nazwa(), ksiegowy ? QStringLiteral("Dowód księgowy") : QStringLiteral("Dowód wewnętrzny")) << typ;
        EXPECT_EQ(d.IloscCenaWartosc(), ilosc) << typ;
    }
    EXPECT_TRUE(TDowodWewnetrzny::OpisTypu(3, true).contains(QStringLiteral("fizycznych; podstawą wystawienia")));
    // nothing picked in the kind list cancels the new voucher silently
    EXPECT_THROW(TDowodWewnetrzny::CreateTyp(0), EAbort);
}

TEST_F(DowodWewnetrznyTest, NowyDowodBezWartosciOdrzuconyZWartosciaNumerowany)
{
    std::unique_ptr<TDowodWewnetrzny> d(TDowodWewnetrzny::CreateTyp(tdOplatySkarbowe));
    EXPECT_EQ(d->Tytul(), QStringLiteral("opłaty skarbowe"));
    // A quantity without a price leaves the amount at zero, and it is the amount that approval
    // checks.
    d->SetIlosc(Kw("2"));
    EXPECT_THROW(d->Zatwierdz(), Exception);
    EXPECT_EQ(okna().shown.last().text, QStringLiteral("Dowód wewnętrzny musi mieć wartość!"));
    d->SetKwota(Kw("17"));
    // The refused voucher remains usable: once it has an amount, the same object is approved and
    // carries a number.
    d->Zatwierdz();
    EXPECT_TRUE(d->Numer().startsWith(QStringLiteral("DW/"))) << d->Numer().toStdString() << "|" << (d->GetNumerowanie() != nullptr);

    // a number typed by the user stays; a stored voucher with its number cleared stays empty
    std::unique_ptr<TDowodWewnetrzny> wlasny(TDowodWewnetrzny::CreateTyp(tdOplatySkarbowe));
    wlasny->SetKwota(Kw("5"));
    wlasny->SetNumer(QStringLiteral("MOJ/1"));
    wlasny->Zatwierdz();
    EXPECT_EQ(wlasny->Numer(), QStringLiteral("MOJ/1"));
    // This voucher is handed over to the store, hence the bare pointer and no delete. Its number
    // is cleared after storing, to show that approval numbers new vouchers and leaves stored ones
    // as they are.
    auto* zapisany = TDowodWewnetrzny::CreateTyp(tdOplatySkarbowe);
    zapisany->SetKwota(Kw("5"));
    BazaDowodowWewnetrznych()->AddItem(zapisany);
    zapisany->SetNumer(QString());
    zapisany->Zatwierdz();
    EXPECT_TRUE(zapisany->Numer().isEmpty());
}

TEST_F(DowodWewnetrznyTest, DowodOdpisuMiesiacaRazNaMiesiacIDoMiesiacaSprzedazy)
{
    // 12,000 at 20% a year is 2,400, so one month's write-off is 200.
    TSrodekTrwaly* s = srodek("12000", "20", Dzien(2023, 5, 15), true);
    s->SetNumerKST(QStringLiteral("491"));
    s->SetSprzedany(true);
    s->SetDataSprzedazy(Dzien(2025, 3, 10));
    // The plan is recalculated after the sale is entered, so that it takes the sale into account
    // when vouchers are made from it.
    s->PrzeliczPlan();
    std::unique_ptr<TDowodWewnetrzny> d(TDowodWewnetrzny::CreateOdpis(*s, 2024, 2));
    EXPECT_EQ(d->Typ(), tdOdpisyAmortyzacji);
    EXPECT_EQ(d->Kwota(), Kw("200"));
    // The number is built from the asset's KST and inventory numbers, then the month and year, so
    // a voucher for another month gets a different one.
    EXPECT_EQ(d->Numer(), QStringLiteral("ŚT/491/INW/1/2/2024"));
    EXPECT_EQ(d->Tytul(), QStringLiteral("Odpis amortyzacyjny za II 2024"));
    // The voucher is dated the last day of its month, the 29th here because 2024 is a leap year.
    EXPECT_EQ(DateTimeToQDate(d->DataWystawienia()), QDate(2024, 2, 29));
    EXPECT_EQ(d->SrodekTrwaly(), s);
    EXPECT_EQ(d->NazwaSrodkaTrwalego(), QStringLiteral("Zestaw komputerowy"));
    EXPECT_TRUE(d->Uwagi().isEmpty());
    // release() passes ownership to the store, and the plain pointer stays for later checks.
    // Storing has to come first, since the second attempt below must find this voucher.
    TDowodWewnetrzny* zapisany = d.release();
    BazaDowodowWewnetrznych()->AddItem(zapisany);

    try {
        // The call is expected to throw before delete runs. If it returned a voucher instead,
        // delete would free it and the next line would report the failure.
        delete TDowodWewnetrzny::CreateOdpis(*s, 2024, 2);
        ADD_FAILURE() << "a second voucher for the month";
    } catch (const Exception&) {
        EXPECT_TRUE(okna().shown.last().text.startsWith(QStringLiteral("Za ten miesiąc już przygotowano dowód wewnętrzny")));
        EXPECT_TRUE(okna().shown.last().text.contains(QStringLiteral("ŚT/491/INW/1/2/2024")));
    }
    try {
        // The asset was sold on 10 March 2025, so April is the first month after the sale.
        delete TDowodWewnetrzny::CreateOdpis(*s, 2025, 4);
        ADD_FAILURE() << "a voucher after the sale";
    } catch (const Exception&) {
        EXPECT_TRUE(okna().shown.last().text.startsWith(QStringLiteral("Nie ma odpisu za ten miesiąc.")));
    }
    // a deleted voucher of the month is no voucher of the month
    zapisany->SetUsuniety(true);
    EXPECT_EQ(TDowodWewnetrzny::ZnajdzDowodOdpisu(s, 2024, 2), nullptr);
}

TEST_F(DowodWewnetrznyTest, LimitKUPOgraniczaKwoteDowoduIZapisujeObieKwoty)
{
    TSrodekTrwaly* s = srodek("200000", "20", Dzien(2023, 12, 1), true);
    s->SetLimitKUP(Kw("150000"));
    s->PrzeliczPlan();
    // The full write-off is 200,000 x 20% / 12 = 3,333.33, and the limit allows 150,000 x 20% / 12
    // = 2,500. The voucher takes the lower amount, and its remarks name both.
    std::unique_ptr<TDowodWewnetrzny> d(TDowodWewnetrzny::CreateOdpis(*s, 2024, 3));
    EXPECT_EQ(d->Kwota(), Kw("2500"));
    EXPECT_EQ(d->Uwagi(), JoinValues(QStringLiteral(" "), {QStringLiteral("Odpis amortyzacyjny"), MoneyText(true, Kw("3333.33")),
                                                           QStringLiteral("- dowód ograniczono do kosztu uzyskania przychodu"),
                                                           MoneyText(true, Kw("2500"))}));
}

TEST_F(DowodWewnetrznyTest, ZaksiegowanyOdpisWPozostalychWydatkachZAmortyzacja)
{
    TSrodekTrwaly* s = srodek("12000", "20", Dzien(2025, 12, 15), true);
    auto* d = TDowodWewnetrzny::CreateOdpis(*s, 2026, 3);
    BazaDowodowWewnetrznych()->AddItem(d);
    EXPECT_FALSE(d->Zaksiegowany());
    // These two are assertions because the entry is dereferenced right after them.
    ASSERT_TRUE(d->Zaksieguj());
    ASSERT_TRUE(d->Zaksiegowany());
    TWpisKsiazki* w = d->WpisKsiazki();
    EXPECT_EQ(w->PozostaleWydatki(), Kw("200"));
    EXPECT_TRUE(w->Amortyzacja());
    EXPECT_EQ(w->GUID_SrodkaTrwalego(), s->sGUID());
    EXPECT_EQ(d->KwotaKsiegowania(), Kw("200"));
    EXPECT_EQ(DateTimeToQDate(d->DataKsiegowania()), QDate(2026, 3, 31));
    EXPECT_FALSE(d->OpisKsiegowania().isEmpty());
    // a second booking makes no second entry
    EXPECT_FALSE(d->Zaksieguj());

    TDowodWewnetrzny bezDaty;
    // Zero is no date. Booking then throws, whereas repeating a booking just returns false, so
    // callers have to handle both outcomes.
    bezDaty.SetDataWystawienia(0);
    EXPECT_THROW(bezDaty.Zaksieguj(), Exception);
}

TEST_F(DowodWewnetrznyTest, WystawionyPoSprzedazyILikwidacji)
{
    TSrodekTrwaly* s = srodek("12000", "20", Dzien(2023, 5, 15), true);
    TDowodWewnetrzny d;
    // The asset is changed after the voucher has received it, and the answers follow: the voucher
    // looks at the asset's present state.
    d.SetSrodekTrwaly(s);
    d.SetDataWystawienia(Dzien(2024, 4, 1));
    EXPECT_FALSE(d.WystawionyPoSprzedazy());
    s->SetSprzedany(true);
    s->SetDataSprzedazy(Dzien(2024, 3, 10));
    EXPECT_TRUE(d.WystawionyPoSprzedazy());
    // Months are compared, not days: 31 March comes after the sale on the 10th but still falls in
    // its month, while 1 April does not.
    d.SetDataWystawienia(Dzien(2024, 3, 31));
    EXPECT_FALSE(d.WystawionyPoSprzedazy());
    // The sale mark is taken off so that the liquidation is tested alone. The voucher of 31 March
    // falls in the month after 10 February.
    s->SetSprzedany(false);
    s->SetZlikwidowany(true);
    s->SetDataLikwidacji(Dzien(2024, 2, 10));
    EXPECT_TRUE(d.WystawionyPoLikwidacji());
}
