// Payments and receivables: balances over a statement, the share of the invoice, days late,
// funds by title, the form text, the cash receipt number, collecting a document's payments
// and moving the pending ones to the settlements store.
#include "DokumentyFixture.h"

#include "core/woxDaty.h"
#include "documents/woxWplaty.h"
#include "store/woxBazaX1.h"

namespace {

// Adds an invoice helper to the shared document fixture. The tests get a bare pointer and do not
// delete the invoice, as the invoices store holds it.
class WplatyTest : public DokumentyTest {
protected:
    // An invoice of the gross amount, in the invoices store.
    TFaktura* faktura(const char* brutto)
    {
        auto* f = new TFaktura();
        // Gross pricing and a rate of 0 make the amount to pay equal the given text, with no VAT
        // rounding in the expected figures.
        f->SetWgCenBrutto(true);
        linia(*f, "1", brutto, "0");
        BazaFaktur()->AddItem(f);
        return f;
    }
};

TEST_F(WplatyTest, SaldaNaprzemianFakturyWplatyNaleznosci)
{
    std::unique_ptr<TFaktura> f(new TFaktura());
    f->SetWgCenBrutto(true);
    linia(*f, "1", "100", "0");
    std::unique_ptr<TWplata> w(TWplata::CreateZDanymi(0, nullptr, QStringLiteral("wpłata"), QString(), Kw("30"), Date(), false, false));
    std::unique_ptr<TNaleznosc> n(TNaleznosc::CreateZDanymi(0, nullptr, false, QStringLiteral("odsetki"), QString(), Kw("5"), Date(), Date()));
    TwoxTempList lista;
    lista.Add(f.get());
    lista.Add(w.get());
    lista.Add(n.get());
    // The balance runs through the list in its order: the invoice adds 100, the payment takes 30
    // off to leave 70, and the receivable adds 5 to make 75. Each entry keeps the balance reached
    // at its place, and the last one is returned.
    EXPECT_EQ(ObliczSalda(&lista), Kw("75"));
    EXPECT_EQ(f->Saldo, Kw("100"));
    EXPECT_EQ(w->Saldo, Kw("70"));
    EXPECT_EQ(n->Saldo, Kw("75"));
}

TEST_F(WplatyTest, SumyPomijajaAnulowaneIPozniejsze)
{
    // The list refers to the entries without owning them: it is made after them, so it goes first.
    std::vector<std::unique_ptr<T_WplataNaleznosc>> pozycje;
    TwoxTempList lista;
    const struct {
        const char* kwota;
        int dzien;
        bool anulowana, zaplacona;
    } dane[] = {{"10", 1, false, false}, {"20", 2, true, false}, {"40", 3, false, true}, {"80", 20, false, false}};
    for (const auto& d : dane) {
        auto* n = TNaleznosc::CreateZDanymi(0, nullptr, d.zaplacona, QString(), QString(), Kw(d.kwota), EncodeDateTime(2026, 6, d.dzien), 0);
        n->SetAnulowana(d.anulowana);
        pozycje.emplace_back(n);
        lista.Add(n);
    }
    // A date of 0 sets no limit: 10 + 40 + 80 = 130, without the cancelled 20. With 10 June as the
    // limit the 80 of 20 June drops out too, leaving 50.
    EXPECT_EQ(SumaKwot(&lista, 0), Kw("130"));
    EXPECT_EQ(SumaKwot(&lista, EncodeDateTime(2026, 6, 10)), Kw("50"));
    // Here the paid 40 is left out as well: 10 + 80 = 90.
    EXPECT_EQ(SumaKwotNaleznosci(&lista, true, 0), Kw("90"));
    EXPECT_EQ(PierwszaAktywna(&lista, false), pozycje[0].get());
    // With the first entry paid, the search for an unpaid one passes over it, the cancelled second
    // and the paid third, and stops at the fourth.
    pozycje[0]->SetZaplacona(true);
    EXPECT_EQ(PierwszaAktywna(&lista, true), pozycje[3].get());
}

TEST_F(WplatyTest, ProcentFakturyIDniPoTerminie)
{
    TFaktura* f = faktura("1000.00");
    f->SetTerminPlatnosci(EncodeDateTime(2026, 6, 20));
    std::unique_ptr<TWplata> w(TWplata::CreateDoDokumentu(0, nullptr, f));
    EXPECT_EQ(w->Dokument(), f);
    EXPECT_EQ(w->Kwota(), Kw("1000")) << "bound to a document, a payment takes what is left to pay";
    w->SetKwota(Kw("333.33"));
    // 333.33 of 1000 is 33.333 %, rounded to two decimals.
    EXPECT_EQ(w->ProcentFaktury(), Kw("33.33"));
    // Days are counted in whole dates and never go below zero: the day before the term gives 0,
    // not -1, and 1 July late in the evening still gives 11 days after 20 June.
    const struct {
        TDateTime data;
        int dni;
    } przypadki[] = {{EncodeDateTime(2026, 6, 20), 0}, {EncodeDateTime(2026, 6, 21), 1}, {EncodeDateTime(2026, 6, 19), 0},
                     {EncodeDateTime(2026, 7, 1) + 0.9, 11}};
    for (const auto& c : przypadki) {
        w->SetData(c.data);
        EXPECT_EQ(w->DniPoTerminie(), c.dni) << DateTimeText(0, c.data).toStdString();
    }
    std::unique_ptr<TWplata> luzem(TWplata::CreateZDanymi(0, nullptr, QString(), QString(), Kw("5"), Date(), false, false));
    EXPECT_EQ(luzem->ProcentFaktury(), Currency()) << "no document, no share";
    EXPECT_EQ(luzem->DniPoTerminie(), 0);
    EXPECT_TRUE(luzem->NumerFaktury().isEmpty());
}

TEST_F(WplatyTest, FunduszWedlugTytuluIFormaPlatnosci)
{
    // The fund is found by its short name inside the title, whatever the letter case and with or
    // without the words before it. Without the fund flag the title is not used, so "Mleka" gives
    // 0, as does a flagged title that names no known fund.
    const struct {
        const char* tytul;
        bool fundusz;
        int numer;
    } przypadki[] = {{"wpłata na fundusz promocji MLEKA", true, 1}, {"Mleka", false, 0}, {"Fundusz Promocji Ryb", true, 9},
                     {"mięsa wołowego", true, 3}, {"coś innego", true, 0}};
    for (const auto& c : przypadki) {
        TWplata w;
        w.SetTytulem(QString::fromUtf8(c.tytul));
        w.SetFunduszPromocji(c.fundusz);
        EXPECT_EQ(w.NumerFunduszu(), c.numer) << c.tytul;
    }
    TWplata w;
    w.SetPoleForma(QStringLiteral("{12345678-1234-1234-1234-123456789012}"));
    w.SetPrzelew(true);
    w.SetKarta(true);
    EXPECT_EQ(w.Forma(), QStringLiteral("przelew karta")) << "a GUID left in the form counts as no form";
    // A written form takes precedence over the transfer and card flags, which are still set.
    w.SetForma(QStringLiteral("gotówka"));
    EXPECT_EQ(w.Forma(), QStringLiteral("gotówka"));
    EXPECT_TRUE(w.NumerKP().isEmpty());
    w.SetGUID_KP(QStringLiteral("{12345678-1234-1234-1234-123456789012}"));
    EXPECT_EQ(w.NumerKP(), QStringLiteral("TAK")) << "a receipt no longer in the cash store";
    EXPECT_EQ(w.Nazwa(), QStringLiteral("wpłata"));
    w.SetFunduszPromocji(true);
    EXPECT_EQ(w.Nazwa(), QStringLiteral("fundusz PRS"));
}

TEST_F(WplatyTest, ZbierzWplatyIPrzeniesienieDoBazy)
{
    TFaktura* f = faktura("500.00");
    // Three payments in two places: this one waits in the document's own list, the next two lie in
    // the settlements store. It is added first but dated 3 June, after the stored one of 1 June,
    // so the expected order can only come from sorting by date.
    auto* oczekujaca = TWplata::CreateZDanymi(2, nullptr, QStringLiteral("w dokumencie"), f->Numer(), Kw("100"), Date(), false, false);
    oczekujaca->SetDataZaplaty(EncodeDateTime(2026, 6, 3));
    f->ListaWplat(true)->AddItem(oczekujaca);
    auto* zapisana = TWplata::CreateFundusz(0, nullptr, Date(), Kw("1.50"), 1, f);
    zapisana->SetDataZaplaty(EncodeDateTime(2026, 6, 1));
    BazaRozliczen()->AddItem(zapisana);
    // A payment created this way takes what is left to pay, so counting it despite the
    // cancellation would upset the totals below.
    auto* anulowana = TWplata::CreateDoDokumentu(0, nullptr, f);
    anulowana->SetAnulowana(true);
    BazaRozliczen()->AddItem(anulowana);

    // The caller owns the returned list but not its entries, which are used again after the list
    // is gone.
    std::unique_ptr<TwoxTempList> wszystkie(f->ZbierzWplaty(false));
    ASSERT_EQ(wszystkie->Count(), 2);
    EXPECT_EQ(wszystkie->GetItem(0), zapisana) << "by payment date";
    EXPECT_EQ(wszystkie->GetItem(1), oczekujaca);
    std::unique_ptr<TwoxTempList> fundusze(f->ZbierzWplaty(true));
    ASSERT_EQ(fundusze->Count(), 1);
    EXPECT_EQ(fundusze->GetItem(0), zapisana);
    // The pending 100 and the stored 1.50 count together, leaving 500 - 101.50 = 398.50 to pay.
    EXPECT_EQ(f->JuzZaplacono(), Kw("101.50"));
    EXPECT_EQ(f->DoZaplaty(), Kw("398.50"));

    // The move empties the document's list, writes the invoice's GUID into the payment and makes
    // the settlements store its parent. From then on the GUID is the link to the invoice.
    f->PrzeniesWplatyDoBazy();
    EXPECT_EQ(f->ListaWplat(false)->Count(), 0);
    EXPECT_EQ(oczekujaca->GUID_Faktury(), f->sGUID());
    EXPECT_EQ(oczekujaca->ParentList(), BazaRozliczen());
    EXPECT_EQ(oczekujaca->Dokument(), f) << "found again by GUID";
    EXPECT_EQ(f->JuzZaplacono(), Kw("101.50")) << "moved, still counted once";

    const int zmiany = f->ChangeCount();
    f->Lock();
    f->PrzeniesWplatyDoBazy();
    EXPECT_EQ(f->ChangeCount(), zmiany) << "nothing pending, nothing changed";
    f->Unlock();
}

TEST_F(WplatyTest, NaleznoscZFakturyIZapisWBazie)
{
    TFaktura* f = faktura("246.00");
    f->SetNumer(QStringLiteral("FV 9/2026"));
    f->SetTerminPlatnosci(EncodeDateTime(2026, 6, 29));
    auto* n = TNaleznosc::CreateZFaktury(0, nullptr, f);
    EXPECT_EQ(n->Kwota(), Kw("246"));
    EXPECT_EQ(n->NumerDokumentu(), QStringLiteral("FV 9/2026"));
    EXPECT_EQ(n->Termin(), EncodeDateTime(2026, 6, 29));
    // The date in the title is not the payment term, which is 29 June.
    EXPECT_EQ(n->Tytulem(), QStringLiteral("Faktura FV 9/2026 z 15 czerwca 2026"));
    EXPECT_EQ(n->Nazwa(), QStringLiteral("należność"));
    BazaRozliczen()->AddItem(n);

    // A second store object is pointed at the same file, so what it finds was really written there
    // and does not come from the memory of the first. The test itself calls no save after AddItem.
    std::unique_ptr<TBazaX1> ponownie(TBazaX1::CreateNumer(0));
    ponownie->SetPlik(BazaRozliczen()->Plik());
    ponownie->WczytajJesliTrzeba();
    ASSERT_EQ(ponownie->Count(), 1);
    // The entry must come back as a receivable, not just as some item of the store; it belongs to
    // the second store and is not deleted here.
    auto* m = dynamic_cast<TNaleznosc*>(ponownie->GetItem(0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Kwota(), Kw("246"));
    EXPECT_EQ(m->GUID_Faktury(), f->sGUID());
    EXPECT_EQ(m->NumerFaktury(), QStringLiteral("FV 9/2026"));
}

} // namespace
