// A document's booking dates and register amounts, booking one document into the VAT register,
// and pulling a month's documents in: merged entries, dropped zero-VAT purchase lines, fiscal
// reports per rate, a second run that adds nothing, and the tally texts.
#include "PodatkiFixture.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "registers/woxUzytkownik.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxPodsumowanieStawek.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxZasysanieVAT.h"

#include <memory>

namespace {

// Builds a date at midnight, so the expected dates can be compared for exact equality. A plain 0
// in place of such a date stands for no date at all.
TDateTime Dz(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// One row of the date table: what is set on the invoice, then what the date functions must answer.
// A 0 among the inputs leaves that date unset, and a 0 among the expected values means the
// document has no booking date.
struct DatyKsiegowania {
    const char* opis;
    TDateTime wystawienia, sprzedazy, zaplaty, innaKPiR, innaVAT;
    bool kasowa;
    // oczekKPiR is checked against two functions, DataKsiegowaniaKPiR and DataKsiegowaniaRyczalt,
    // so a row cannot describe a case where those two differ.
    TDateTime oczekKPiR, oczekVAT;
};

class KsiegowanieDokumentuTest : public PodatkiTest {
protected:
    // Adds a line of quantity 1 to an invoice that may already have been asked for its sums. That
    // is why the per-rate rows are dropped after each line: without the reset a second line could
    // be missing from the totals. Returns the same invoice, not a copy.
    TFaktura* pozycja(TFaktura* f, const char* cena, const char* stawka, TKsiegowanieVAT7 v7)
    {
        auto* t = new TTowar(0, f);
        t->SetIlosc(Zl("1"));
        t->SetCena(Zl(cena));
        t->SetStawkaVAT(Zl(stawka));
        t->SetV7(v7);
        f->DodajPozycje(t);
        // The per-rate rows were built with the first line; the next question builds them anew.
        f->UstawPodsumowanieStawek(nullptr);
        f->Changed();
        return f;
    }
    struct Linia {
        const char* cena;
        const char* stawka;
        TKsiegowanieVAT7 v7;
    };
    // A stored sales invoice of the day with the lines (quantity 1), complete before it is stored.
    TFaktura* sprzedaz(TDateTime data, std::initializer_list<Linia> linie)
    {
        auto* f = new TFaktura();
        // The number comes from the store's size before this invoice is added, so the first one in
        // an empty store is FS/1/2026 and the next FS/2/2026. It has to be read before AddItem
        // below.
        f->SetNumer(QStringLiteral("FS/%1/2026").arg(BazaFaktur()->Count() + 1));
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("526-000-12-46"));
        for (const Linia& l : linie) {
            auto* t = new TTowar(0, f);
            t->SetIlosc(Zl("1"));
            t->SetCena(Zl(l.cena));
            t->SetStawkaVAT(Zl(l.stawka));
            t->SetV7(l.v7);
            f->DodajPozycje(t);
        }
        // Storing comes last, after the dates, the buyer and the lines, so nothing that reacts to
        // a new item in the store meets a half-filled invoice.
        BazaFaktur()->AddItem(f);
        return f;
    }
    // The own company of the fiscal-report entries.
    void firma()
    {
        // The class is registered before the first TUzytkownik is created and before its store is
        // asked for.
        ZarejestrujKlaseUzytkownika();
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(QStringLiteral("Kwiaciarnia Róża"));
        u->Dane()->SetNIP(QStringLiteral("5260001246"));
        BazaUzytkownikow()->AddItem(u);
        // Made the default only once it is in the store. RaportFiskalnyPiecStawekRazJeden later
        // expects this name and tax number on the entries.
        u->SetDomyslny(true);
    }
    // Runs after each test here, including those that never call firma(); deleting a null pointer
    // does nothing in C++. The default user is forgotten before the store holding it is deleted,
    // so no reference to a destroyed object stays behind, and the fixture's own clean-up comes
    // last.
    void TearDown() override
    {
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        PodatkiTest::TearDown();
    }
    // Collects the month's entries in register order, passing over items of other classes. The
    // list is a snapshot of pointers into the month: after another pull it must be fetched again,
    // and after entries are removed the old pointers must not be used.
    QList<TWpisVAT*> wpisy(TMiesiacVAT* m)
    {
        QList<TWpisVAT*> r;
        for (int i = 0; i < m->Wpisy()->Count(); ++i)
            if (auto* w = dynamic_cast<TWpisVAT*>(m->Wpisy()->GetItem(i)))
                r << w;
        return r;
    }
};

// Each row goes through three date functions. The user's own KPiR date counts only near the
// document: 2 April 2026 is taken for an invoice of 10 March, while 400 days later (14 April 2027)
// is ignored. The user's VAT date has no such window, so 5 January 2028 stands. A cash-method
// invoice of 10 March 2025 paid on 4 May 2026, 420 days on, keeps its issue date for KPiR but
// takes the payment date for VAT.
TEST_F(KsiegowanieDokumentuTest, DatyKsiegowaniaWedlugRegul)
{
    // Today is 15 June 2026.
    const DatyKsiegowania przypadki[] = {
        {"zwykła faktura", Dz(2026, 3, 10), Dz(2026, 3, 10), 0, 0, 0, false, Dz(2026, 3, 10), Dz(2026, 3, 10)},
        {"data do książki 400 dni później pominięta", Dz(2026, 3, 10), Dz(2026, 3, 10), 0, Dz(2026, 3, 10) + 400, 0,
         false, Dz(2026, 3, 10), Dz(2026, 3, 10)},
        {"data do książki w oknie roku", Dz(2026, 3, 10), Dz(2026, 3, 10), 0, Dz(2026, 4, 2), 0, false, Dz(2026, 4, 2),
         Dz(2026, 3, 10)},
        {"kasowa niezapłacona", Dz(2026, 3, 10), Dz(2026, 3, 10), 0, 0, 0, true, Dz(2026, 3, 10), 0},
        {"kasowa zapłacona później", Dz(2026, 3, 10), Dz(2026, 3, 10), Dz(2026, 5, 4), 0, 0, true, Dz(2026, 5, 4),
         Dz(2026, 5, 4)},
        {"kasowa zapłacona po ponad roku", Dz(2025, 3, 10), Dz(2025, 3, 10), Dz(2026, 5, 4), 0, 0, true,
         Dz(2025, 3, 10), Dz(2026, 5, 4)},
        // revenue arises on the supply, no later than the invoice's issue: the earlier of the two
        {"sprzedaż po wystawieniu", Dz(2026, 3, 10), Dz(2026, 3, 20), 0, 0, 0, false, Dz(2026, 3, 10), Dz(2026, 3, 10)},
        {"sprzedaż przed wystawieniem", Dz(2026, 3, 10), Dz(2026, 2, 27), 0, 0, 0, false, Dz(2026, 2, 27),
         Dz(2026, 2, 27)},
        {"data VAT użytkownika bez okna", Dz(2026, 3, 10), Dz(2026, 3, 10), 0, 0, Dz(2028, 1, 5), false, Dz(2026, 3, 10),
         Dz(2028, 1, 5)},
        {"ponad dziesięć lat od dziś", Dz(2036, 7, 1), Dz(2036, 7, 1), 0, 0, 0, false, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh invoice for each row, so no date set for one case leaks into the next. It is
        // never stored: the date rules work from the invoice's own fields.
        TFaktura f;
        f.SetDataWystawienia(p.wystawienia);
        f.SetDataSprzedazy(p.sprzedazy);
        f.SetDataZaplaty(p.zaplaty);
        f.SetInnaDataKsiegowaniaKPiR(p.innaKPiR);
        f.SetInnaDataKsiegowaniaVAT(p.innaVAT);
        f.SetMetodaKasowa(p.kasowa);
        EXPECT_EQ(DataKsiegowaniaKPiR(f), p.oczekKPiR);
        EXPECT_EQ(DataKsiegowaniaRyczalt(f), p.oczekKPiR);
        EXPECT_EQ(DataKsiegowaniaVAT(f), p.oczekVAT);
    }
}

// An unpaid RR invoice still has a VAT date, its issue date, unlike an unpaid cash-method invoice,
// whose VAT date is 0. Payment on 3 April then moves the date there.
TEST_F(KsiegowanieDokumentuTest, DatyRRiKorektyVATJakoPrzychodu)
{
    TFakturaRR rr;
    rr.SetDataWystawienia(Dz(2026, 3, 10));
    rr.SetDataSprzedazy(Dz(2026, 3, 10));
    EXPECT_EQ(DataKsiegowaniaVAT(rr), Dz(2026, 3, 10));
    rr.SetDataZaplaty(Dz(2026, 4, 3));
    EXPECT_EQ(DataKsiegowaniaVAT(rr), Dz(2026, 4, 3)) << "an RR invoice enters VAT when paid";

    // Revenue from a VAT correction falls on the 25th of the month after the given date: 10 March
    // gives 25 April, and 31 December 2026 rolls over into 25 January 2027. With an amount of zero
    // there is nothing to book and the date is 0.
    EXPECT_EQ(DataKsiegowaniaPrzychoduzKorektyVAT(Dz(2026, 3, 10), Zl("120")), Dz(2026, 4, 25));
    EXPECT_EQ(DataKsiegowaniaPrzychoduzKorektyVAT(Dz(2026, 12, 31), Zl("120")), Dz(2027, 1, 25));
    EXPECT_EQ(DataKsiegowaniaPrzychoduzKorektyVAT(Dz(2026, 3, 10), Zl("0")), 0);
}

TEST_F(KsiegowanieDokumentuTest, WspolnyRodzajVATLinii)
{
    // The answer is the kind shared by all lines, or 0. One differing line out of three is enough
    // for 0, and an invoice without lines gives 0 too, so a caller cannot tell "mixed" from
    // "empty" by the result.
    const struct {
        std::vector<TKsiegowanieVAT7> rodzaje;
        int oczekiwany;
    } przypadki[] = {
        {{}, 0},
        {{TKsiegowanieVAT7(5), TKsiegowanieVAT7(5), TKsiegowanieVAT7(5)}, 5},
        {{TKsiegowanieVAT7(5), TKsiegowanieVAT7(5), TKsiegowanieVAT7(8)}, 0},
        {{TKsiegowanieVAT7(8), TKsiegowanieVAT7(4)}, 0},
    };
    for (const auto& p : przypadki) {
        TFaktura f;
        for (TKsiegowanieVAT7 r : p.rodzaje)
            pozycja(&f, "10", "23", r);
        EXPECT_EQ(WspolneKsiegowanieVATDokumentu(f), p.oczekiwany) << p.rodzaje.size() << " lines";
    }
}

TEST_F(KsiegowanieDokumentuTest, ZaksiegujDoVATOdmowy)
{
    // An unpaid cash-method invoice has no VAT date: refused, and no month is made for it.
    TFaktura* kasowa = faktura(Dz(2026, 4, 10), "100");
    kasowa->SetMetodaKasowa(true);
    // Counted after the invoice is set up and just before the call, so the comparison below shows
    // only what ZaksiegujDoVAT itself did to the register.
    const int miesiecy = ileMiesiecy();
    TWynikZasysaniaVAT w;
    // The macro accepts any exception type. What tells one refusal from another is the message
    // shown to the user, read back through ostatniKomunikat().
    EXPECT_ANY_THROW(ZaksiegujDoVAT(*kasowa, w));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("metodą kasową"))) << ostatniKomunikat().toStdString();
    EXPECT_EQ(ileMiesiecy(), miesiecy);

    // A closed month is named in the refusal.
    TMiesiacVAT* marzec = miesiac(2026, 3);
    // The month is closed before the invoice of 12 March is booked. The booking finds its month
    // from the document's VAT date, so it arrives at this closed one.
    marzec->PubSetZamkniety(true);
    TFaktura* marcowa = faktura(Dz(2026, 3, 12), "100");
    EXPECT_ANY_THROW(ZaksiegujDoVAT(*marcowa, w));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Miesiąc jest już zamknięty!")));
    EXPECT_TRUE(ostatniKomunikat().contains(marzec->NazwaMiesiaca()));
    // The refusal must come before anything is written: a closed month may not be left with a
    // partial entry.
    EXPECT_EQ(marzec->Wpisy()->Count(), 0);
}

TEST_F(KsiegowanieDokumentuTest, ZaksiegujDoVATRazIDrugiRaz)
{
    TFaktura* f = faktura(Dz(2026, 4, 10), "100");
    TWynikZasysaniaVAT w;
    // No month is passed in; it follows from the VAT date. The month fetched on the next line must
    // therefore already hold the entry, with 23 of VAT on a net 100.
    ZaksiegujDoVAT(*f, w);
    TMiesiacVAT* kwiecien = miesiac(2026, 4);
    ASSERT_EQ(kwiecien->Wpisy()->Count(), 1);
    EXPECT_EQ(w.Sprzedaz, 1);
    EXPECT_EQ(w.KwotaSprzedaz, Zl("23"));
    // Compared by pointer: the lookup returns the entry held by the month itself, not a copy, so a
    // change made through it changes the register.
    EXPECT_EQ(ZapisPowiazanyVAT(*f), kwiecien->Wpisy()->GetItem(0));
    const TStanKsiegowania stan = StanKsiegowania(*f);
    EXPECT_TRUE(stan.VAT);
    // Booking into VAT sets only the VAT side of the state; the PIT side is separate and stays
    // false.
    EXPECT_FALSE(stan.PIT);
    EXPECT_EQ(stan.DataVAT, Dz(2026, 4, 10));
    EXPECT_EQ(stan.MiesiacVAT, kwiecien->NazwaMiesiaca());
    EXPECT_EQ(stan.OpisVAT, QStringLiteral("TAK"));
    EXPECT_EQ(stan.Nalezny, Zl("23"));
    EXPECT_EQ(stan.Naliczony, Zl("0"));

    // Booking one document directly treats a repeat as an error, whereas the pull-in functions
    // below count it in Wczesniej and carry on.
    EXPECT_ANY_THROW(ZaksiegujDoVAT(*f, w));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ta faktura została już zaksięgowana do VAT.")));
    EXPECT_EQ(kwiecien->Wpisy()->Count(), 1) << "the month is left as it was";

    // A cancelled entry no longer counts as the document's booking.
    static_cast<TWpisVAT*>(kwiecien->Wpisy()->GetItem(0))->SetAnulowany(true);
    // Both questions must agree after the cancellation: the linked entry is gone and the state
    // says not booked, although the entry is still in the month.
    EXPECT_EQ(ZapisPowiazanyVAT(*f), nullptr);
    EXPECT_FALSE(StanKsiegowania(*f).VAT);
}

TEST_F(KsiegowanieDokumentuTest, SprzedazScalanaWedlugRodzaju)
{
    // 23 % and 8 % rows of one kind merge into one entry; lines of two kinds give two.
    TFaktura* jedna = sprzedaz(Dz(2026, 4, 10), {{"100", "23", v7_p19_p20_kraj_stawka_23}, {"50", "8", v7_p19_p20_kraj_stawka_23}});
    TFaktura* dwie = sprzedaz(Dz(2026, 4, 11), {{"200", "23", v7_p19_p20_kraj_stawka_23}, {"30", "0", TKsiegowanieVAT7(4)}});
    TMiesiacVAT* m = miesiac(2026, 4);
    TWynikZasysaniaVAT w;
    // The tally is passed in and added to, so one object can follow several documents. This
    // invoice gives a single entry: net 100 + 50 = 150 and VAT 23 + 4 = 27.
    ZassijFaktureVAT(*m, *jedna, w);
    auto e = wpisy(m);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0]->Netto(), Zl("150"));
    EXPECT_EQ(e[0]->VAT(), Zl("27"));
    EXPECT_TRUE(e[0]->Automatyczny());

    ZassijFaktureVAT(*m, *dwie, w);
    e = wpisy(m);
    // New entries go after those already there, so index 0 is still the first invoice's and 1 and
    // 2 belong to the second, in the order of its lines.
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[1]->Rodzaj(), v7_p19_p20_kraj_stawka_23);
    EXPECT_EQ(e[1]->Netto(), Zl("200"));
    EXPECT_EQ(int(e[2]->Rodzaj()), 4);
    EXPECT_EQ(e[2]->Netto(), Zl("30")) << "zero-rated sales stay in the register";
    // The tally holds both invoices: 1 + 2 entries, and VAT of 27 + 46 + 0 = 73. The amount added
    // up for sales is the VAT, not the net.
    EXPECT_EQ(w.Sprzedaz, 3);
    EXPECT_EQ(w.KwotaSprzedaz, Zl("73"));

    // A second run finds both documents and adds nothing.
    TWynikZasysaniaVAT drugi;
    ZassijFaktureVAT(*m, *jedna, drugi);
    ZassijFaktureVAT(*m, *dwie, drugi);
    EXPECT_FALSE(drugi.Zassano);
    // Wczesniej counts documents, not entries: two invoices were recognised although they stand in
    // the register as three entries.
    EXPECT_EQ(drugi.Wczesniej, 2);
    EXPECT_EQ(wpisy(m).size(), 3);
    EXPECT_EQ(TekstWynikuZasysania(drugi), QStringLiteral("Niczego nie zassano.\r\nwcześniejszych wpisów: 2"));
}

TEST_F(KsiegowanieDokumentuTest, PominieteISpozaMiesiaca)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TFaktura* duplikat = faktura(Dz(2026, 4, 10), "100");
    duplikat->SetDuplikat(true);
    TFaktura* majowa = faktura(Dz(2026, 5, 2), "100");
    TFaktura* kasowa = faktura(Dz(2026, 4, 3), "100");
    kasowa->SetMetodaKasowa(true);
    TWynikZasysaniaVAT w;
    // None of the three raises an error. A duplicate, an invoice dated in another month and an
    // unpaid cash-method invoice are passed over silently, because a pull over a whole month meets
    // such documents as a matter of course.
    for (TFaktura* f : {duplikat, majowa, kasowa})
        ZassijFaktureVAT(*m, *f, w);
    EXPECT_EQ(m->Wpisy()->Count(), 0);
    EXPECT_FALSE(w.Zassano);

    // Paid in April: the cash-method invoice now belongs to April.
    kasowa->SetDataZaplaty(Dz(2026, 4, 20));
    // The invoice was issued on 3 April, but it is the payment date that lets it in. The earlier
    // pass left no trace that would stop it now.
    ZassijFaktureVAT(*m, *kasowa, w);
    EXPECT_EQ(m->Wpisy()->Count(), 1);
}

TEST_F(KsiegowanieDokumentuTest, ZakupRRScalaLinieIPomijaZeroweVAT)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TFakturaRR rr;
    rr.SetNumer(QStringLiteral("RR/1/2026"));
    rr.SetDataWystawienia(Dz(2026, 4, 8));
    rr.SetDataSprzedazy(Dz(2026, 4, 8));
    for (int i = 0; i < 3; ++i)
        pozycja(&rr, "100", "7", TKsiegowanieVAT7(0));
    // This line has the same net as the others but no VAT. If it were kept, there would be a
    // second entry or a net of 400 instead of 300. On the sales side a zero-rated line does stay,
    // as SprzedazScalanaWedlugRodzaju shows.
    pozycja(&rr, "100", "0", TKsiegowanieVAT7(0));
    TWynikZasysaniaVAT w;
    ZassijZakupKosztVAT(*m, rr, w);
    const auto e = wpisy(m);
    ASSERT_EQ(e.size(), 1) << "three equal lines merge, the VAT-0 line is dropped";
    EXPECT_EQ(e[0]->Netto(), Zl("300"));
    EXPECT_EQ(e[0]->VAT(), Zl("21"));
    EXPECT_EQ(w.RR, 1);
    // The tally is checked against the entry's deductible VAT, VATNaliczony(), which is a separate
    // value from the VAT() of 21 checked above.
    EXPECT_EQ(w.KwotaRR, e[0]->VATNaliczony());
    EXPECT_EQ(w.Zakupy + w.Koszty + w.Sprzedaz, 0);

    TWynikZasysaniaVAT drugi;
    ZassijZakupKosztVAT(*m, rr, drugi);
    EXPECT_EQ(drugi.Wczesniej, 1);
    EXPECT_EQ(wpisy(m).size(), 1);
}

TEST_F(KsiegowanieDokumentuTest, RaportFiskalnyPiecStawekRazJeden)
{
    // Must run before the pull: a fiscal report names no buyer, so the entries take the name and
    // tax number of the default user set here.
    firma();
    TMiesiacVAT* m = miesiac(2026, 4);
    TRaportDoVAT r;
    // The same GUID on the second run lets the report be recognised as already booked; a different
    // GUID makes it a new report.
    r.GUID = QStringLiteral("{raport-kwiecien}");
    r.Numer = QStringLiteral("RF/04/2026");
    r.GTU = QStringLiteral("RO");
    r.Data = Dz(2026, 4, 30);
    r.Netto23 = Zl("100");
    r.VAT23 = Zl("23");
    r.Netto8 = Zl("50");
    r.VAT8 = Zl("4");
    r.Netto5 = Zl("20");
    r.VAT5 = Zl("1");
    // The 0% and exempt turnovers have a net amount only; their entries are expected with VAT 0.
    r.Netto0 = Zl("10");
    r.NettoZW = Zl("7");
    TWynikZasysaniaVAT w;
    ZassijRaportFiskalnyVAT(*m, r, w);
    const auto e = wpisy(m);
    ASSERT_EQ(e.size(), 5);
    // One row for each entry, in the order the report writes them: 23%, 8%, 5%, 0%, exempt. The
    // kinds are bare numbers, so a renumbering of TKsiegowanieVAT7 would show up here.
    const struct {
        int rodzaj;
        const char* opis;
        const char* netto;
        const char* vat;
    } oczekiwane[] = {{8, "23%", "100", "23"}, {7, "8%", "50", "4"}, {6, "5%", "20", "1"}, {4, "0%", "10", "0"}, {1, "zw.", "7", "0"}};
    // Indexing up to 4 is allowed because the ASSERT_EQ above ends the test when the month does
    // not hold exactly five entries.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int(e[i]->Rodzaj()), oczekiwane[i].rodzaj);
        EXPECT_EQ(e[i]->OpisZdarzenia(), QStringLiteral("Obrót miesięczny na kasie fiskalnej - ") + QString::fromUtf8(oczekiwane[i].opis));
        EXPECT_EQ(e[i]->Netto(), Zl(oczekiwane[i].netto));
        EXPECT_EQ(e[i]->VAT(), Zl(oczekiwane[i].vat));
        EXPECT_EQ(e[i]->GTU(), QStringLiteral("RO"));
        EXPECT_EQ(e[i]->Data(), Dz(2026, 4, 30));
        EXPECT_TRUE(e[i]->Automatyczny());
        EXPECT_EQ(e[i]->NazwaKontrahenta(), QStringLiteral("Kwiaciarnia Róża"));
        EXPECT_EQ(e[i]->KodKrajuISO(), QStringLiteral("PL"));
        EXPECT_EQ(e[i]->NrKontrahenta(), QStringLiteral("5260001246"));
        EXPECT_TRUE(e[i]->DI() && !e[i]->BFK() && !e[i]->OFF()) << "the takings of a cash register are another document (DI)";
    }
    EXPECT_EQ(w.RO, 5);
    // VAT of 23 + 4 + 1 = 28. The count above it is of entries, five from one report, while the
    // repeated run below adds just 1 to Wczesniej, for the report as a whole.
    EXPECT_EQ(w.KwotaRO, Zl("28"));

    // Run again: the report is already there and is not doubled.
    TWynikZasysaniaVAT drugi;
    ZassijRaportFiskalnyVAT(*m, r, drugi);
    EXPECT_EQ(wpisy(m).size(), 5);
    EXPECT_EQ(drugi.Wczesniej, 1);

    // Without the RO marking the pull-in stops with the report named.
    r.GUID = QStringLiteral("{raport-bez-ro}");
    // The GUID was changed along with the marking, so the refusal concerns a report the month does
    // not hold yet, not one it would skip as already booked.
    r.GTU.clear();
    r.Numer = QStringLiteral("RF/05/2026");
    EXPECT_ANY_THROW(ZassijRaportFiskalnyVAT(*m, r, drugi));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Raport fiskalny RF/05/2026 z dnia")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("nie jest oznaczony GTU \"RO\".")));
}

TEST_F(KsiegowanieDokumentuTest, UsuwanieAutomatycznychIZamknietyMiesiac)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TFaktura* f = faktura(Dz(2026, 4, 10), "100");
    TWynikZasysaniaVAT w;
    ZassijFaktureVAT(*m, *f, w);
    wpis(m, 8, "10", "2.30");   // typed by the user
    // Returns how many entries were removed. Only the pulled one goes; the entry typed by hand has
    // no automatic mark and survives.
    EXPECT_EQ(UsunWpisyAutomatyczne(*m), 1);
    EXPECT_EQ(m->Wpisy()->Count(), 1);

    m->PubSetZamkniety(true);
    EXPECT_ANY_THROW(UsunWpisyAutomatyczne(*m));
    // The invoice's entry was removed above, so this would be a real addition to the closed month
    // and not a repeat.
    EXPECT_ANY_THROW(ZassijFaktureVAT(*m, *f, w));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Zasysanie do miesiąca")));

    // A closed month refuses the purchase side and the fiscal reports even with nothing to pull;
    // an empty sales kind passes.
    for (int rodzaj : {3, 4, 7, 8}) {
        SCOPED_TRACE(rodzaj);
        // The second argument is a mask with one bit for each source kind. Kind 8 is 1 << 8 = 256,
        // which no longer fits in a byte, hence quint16. With no actions in the third argument the
        // refusal comes from the kinds alone.
        EXPECT_ANY_THROW(ZassijMiesiacVAT(*m, quint16(1u << rodzaj), 0, w));
        EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Zasysanie do miesiąca")));
    }
    // A month of its own is needed for the passing case: April has an invoice waiting, while July
    // has none for the sales kind to pull.
    TMiesiacVAT* pusty = miesiac(2026, 7);
    pusty->PubSetZamkniety(true);
    EXPECT_NO_THROW(ZassijMiesiacVAT(*pusty, 1u << 0, 0, w));
    EXPECT_EQ(m->Wpisy()->Count(), 1);
}

TEST_F(KsiegowanieDokumentuTest, CalyMiesiacDwaRazy)
{
    // April's share is 23 + 4 from this invoice and 2.30 from the next, 29.30 together. The one of
    // 2 May must stay out, or the sum would jump by almost 230.
    sprzedaz(Dz(2026, 4, 10), {{"100", "23", v7_p19_p20_kraj_stawka_23}, {"50", "8", v7_p19_p20_kraj_stawka_23}});
    sprzedaz(Dz(2026, 4, 20), {{"10", "23", v7_p19_p20_kraj_stawka_23}});
    sprzedaz(Dz(2026, 5, 2), {{"999", "23", v7_p19_p20_kraj_stawka_23}});
    TMiesiacVAT* m = miesiac(2026, 4);
    // The follow-up actions are bits as well, each at the position given by its enum value, and
    // can be combined.
    const quint8 czynnosci = (1u << zvPosortuj) | (1u << zvPrzelicz) | (1u << zvPodsumowanie);
    TWynikZasysaniaVAT w;
    ZassijMiesiacVAT(*m, 1u << 0, czynnosci, w);
    EXPECT_EQ(w.Sprzedaz, 2);
    EXPECT_EQ(w.KwotaSprzedaz, Zl("29.30"));
    EXPECT_EQ(m->Wpisy()->Count(), 2);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Zakończyłem zasysanie.")));
    EXPECT_GT(m->DataZassania(), 0);

    // The second run adds nothing and says so.
    ZassijMiesiacVAT(*m, 1u << 0, czynnosci, w);
    // The same w was passed again, yet it holds only the second run: ZassijMiesiacVAT starts the
    // tally afresh, while ZassijFaktureVAT adds to what is there.
    EXPECT_FALSE(w.Zassano);
    EXPECT_EQ(w.Wczesniej, 2);
    EXPECT_EQ(m->Wpisy()->Count(), 2);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Niczego nie zassano.\r\nwcześniejszych wpisów: 2"));

    // Removing the automatic entries goes alone, and a run after it gives the same entries.
    EXPECT_ANY_THROW(ZassijMiesiacVAT(*m, 1u << 0, (1u << zvUsunAutomatyczne) | (1u << zvPosortuj), w));
    // The combination is refused before any work is done, so both entries are still in place after
    // the exception.
    EXPECT_EQ(m->Wpisy()->Count(), 2);
    // Removal needs no source kind, so the mask is 0. The entries go and nothing is pulled in
    // their place.
    ZassijMiesiacVAT(*m, 0, 1u << zvUsunAutomatyczne, w);
    EXPECT_EQ(m->Wpisy()->Count(), 0);
    ZassijMiesiacVAT(*m, 1u << 0, 0, w);
    EXPECT_EQ(m->Wpisy()->Count(), 2);
    // Again 29.30 and not 58.60, since the tally begins anew with each monthly run.
    EXPECT_EQ(w.KwotaSprzedaz, Zl("29.30"));
}

TEST_F(KsiegowanieDokumentuTest, TekstyPodsumowania)
{
    TWynikZasysaniaVAT w;
    EXPECT_EQ(TekstWynikuZasysania(w), QStringLiteral("Niczego nie zassano."));
    // This flag alone chooses between the two opening sentences; the counts only decide which
    // lines follow.
    w.Zassano = true;
    w.Sprzedaz = 2;
    w.KwotaSprzedaz = Zl("46");
    w.RR = 1;
    w.KwotaRR = Zl("7");
    w.RO = 3;
    w.KwotaRO = Zl("28.50");
    w.Wczesniej = 1;
    // Expected amounts are formatted by the program's own ZlotyText, so the comparison does not
    // depend on the decimal separator in use.
    const auto zl = [](const char* k) { return ZlotyText(false, Zl(k)); };
    // Groups with a count of 0, here purchases and costs, get no line. The rest follow in a fixed
    // order, joined by CR LF, with the earlier entries last and without an amount.
    EXPECT_EQ(TekstWynikuZasysania(w),
              QStringLiteral("Zakończyłem zasysanie.\r\nSprawdź poprawność księgowania.\r\n+ sprzedaż: 2 na kwotę ") +
                  zl("46") + QStringLiteral("\r\n+ zakupy RR: 1 na kwotę ") + zl("7") +
                  QStringLiteral("\r\n+ RO: 3 na kwotę ") + zl("28.50") + QStringLiteral("\r\nwcześniejszych wpisów: 1"));
    // Both sides of the comparison above come from ZlotyText, so a lost currency suffix would go
    // unnoticed there. It is checked here directly.
    EXPECT_TRUE(zl("7").endsWith(QStringLiteral("zł")));
}

} // namespace
