// The simple VAT entry: made from a document line or a per-rate row (sales, a correction, a
// foreign-currency invoice, a purchase by its booking kind), its sides by booking kind, the
// resulting rate, the markings, the conversion into a full row, and an entry stored before the
// counterparty fields existed.
#include "PodatkiFixture.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "core/woxUtils.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPodsumowanieStawek.h"
#include "store/woxBazaX1.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxZasysanieVAT.h"

#include <memory>

namespace {

// Checks how documents turn into simple VAT entries and how those entries behave afterwards. Most
// tests build an invoice or a purchase, pass one line or one rate row to a factory of TWpisVAT
// together with the document and an optional remarks text, and compare the amounts, kind, dates
// and counterparty of the result. Entries made this way are not placed in a month, so the tests
// own them, while the markings test books through the month's list instead. The later tests start
// from bare entries: the side of the tax each kind belongs to, conversion into a full row, and
// writing to and reading from a stream.
class WpisVATTest : public PodatkiTest {
protected:
    // Adds a 23 % line to the document and returns it, so the caller can set further fields. The
    // document takes the line over, so it must not be freed by the caller.
    TTowar* linia(TFaktura& f, const char* ilosc, const char* cena, TKsiegowanieVAT7 v7 = v7_p19_p20_kraj_stawka_23)
    {
        auto* t = new TTowar(0, &f);
        t->SetIlosc(Zl(ilosc));
        t->SetCena(Zl(cena));
        t->SetStawkaVAT(Zl("23"));
        // The booking kind is independent of the rate set above; it decides which declaration
        // fields the entry goes to.
        t->SetV7(v7);
        f.DodajPozycje(t);
        return t;
    }
};

TEST_F(WpisVATTest, WpisZPozycjiSprzedazy)
{
    TFaktura* f = faktura(EncodeDateTime(2026, 5, 20), "100.50");
    // The second argument receives remarks about the booking; null means that the caller does not
    // want them.
    std::unique_ptr<TWpisVAT> w(TWpisVAT::CreateZPozycji(miesiac(2026, 5), nullptr, *f->Pozycja(0), *f));
    EXPECT_TRUE(w->GetAutomatyczny());
    EXPECT_EQ(w->GetGUID_Dokumentu(), f->sGUID());
    EXPECT_EQ(w->Netto(), Zl("100.50"));
    // 100.50 × 0.23 = 23.115, kept to the fraction of a grosz.
    EXPECT_EQ(w->VAT(), Zl("23.115")) << "a line's VAT as the line has it; the pull-in rounds afterwards";
    // Rounding is a separate step on the entry: 23.115 goes up to 23.12.
    w->ZaokraglijKwoty();
    EXPECT_EQ(w->VAT(), Zl("23.12"));
    EXPECT_EQ(w->Rodzaj(), v7_p19_p20_kraj_stawka_23);
    EXPECT_TRUE(w->BFK()) << "no KSeF number and no marking: BFK";
    EXPECT_EQ(w->NazwaKontrahenta(), QStringLiteral("Żółw Sp. z o.o."));
    EXPECT_EQ(w->KodKrajuISO(), QStringLiteral("PL"));
    // The dashes of the tax number are gone and the country stands in a field of its own.
    EXPECT_EQ(w->NrKontrahenta(), QStringLiteral("5260001246"));
    EXPECT_EQ(w->NumerDokumentu(), f->Numer());
    EXPECT_EQ(w->Data(), EncodeDateTime(2026, 5, 20));
    EXPECT_EQ(w->GetOpisZdarzenia(), f->NazwaDokumentu());
}

// An invoice issued before its sale (a visit of 18 December invoiced on the 17th) is booked in
// the month of its issue, and its entry keeps the date of the sale the invoice states; an invoice
// issued after its sale keeps the sale date as before.
// A sale's entries carry the GTU groups of its lines beside the document's own markings, as the
// dictionary spells them, whether booked by rate rows (lines of one kind) or line by line; a
// purchase keeps its document markings only.
TEST_F(WpisVATTest, WpisSprzedazyMaKodyGTUPozycji)
{
    // Each case books two lines, the document's 100 and another 50. Where the second line has a
    // different kind, the document gives more than one entry to check.
    const struct {
        const char* opis;
        const char* oznaczenia;   // the document's
        const char* gtu1;
        const char* gtu2;
        TKsiegowanieVAT7 v7drugiej;
        const char* wpis;   // every entry's markings
    } przypadki[] = {
        {"jedna stawka, kod z listy", "", "GTU_06", "", v7_p19_p20_kraj_stawka_23, "GTU_06"},
        {"dawny zapis kodu", "TP", "06", "", v7_p19_p20_kraj_stawka_23, "TP GTU_06"},
        {"dwa kody, po pozycjach", "", "GTU_12", "GTU_06", v7_p17_p18_kraj_stawka_8, "GTU_06 GTU_12"},
        {"kod dokumentu i pozycji raz", "GTU_06", "GTU_06", "", v7_p19_p20_kraj_stawka_23, "GTU_06"},
        {"bez kodów", "MK", "", "", v7_p19_p20_kraj_stawka_23, "MK"},
    };
    // All cases book into the same May, each on its own day.
    int dzien = 1;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* f = faktura(EncodeDateTime(2026, 5, dzien++), "100");
        // The document's own markings come first in the result: "TP" with an old-style "06" on a
        // line gives "TP GTU_06".
        f->SetGTU(QString::fromLatin1(p.oznaczenia));
        f->Pozycja(0)->SetGTU(QString::fromLatin1(p.gtu1));
        TTowar* druga = linia(*f, "1", "50", p.v7drugiej);
        druga->SetGTU(QString::fromLatin1(p.gtu2));
        TWynikZasysaniaVAT w;
        // Books the whole document into the register, which is what chooses between rate rows and
        // single lines; the factories are not called directly here.
        ZaksiegujDoVAT(*f, w);
        ASSERT_TRUE(w.Zassano);
        int ile = 0;
        TMiesiacVAT* m = miesiac(2026, 5);
        // May also holds the entries of the earlier cases, so they are filtered by the GUID of the
        // document.
        for (int i = 0; i < m->Wpisy()->Count(); ++i)
            if (auto* e = dynamic_cast<TWpisVAT*>(m->Wpisy()->GetItem(i)); e && e->GUID_Dokumentu() == f->sGUID()) {
                // Every entry carries the codes of all lines, not only of its own, and in sorted
                // order: GTU_12 and GTU_06 become "GTU_06 GTU_12" on each.
                EXPECT_EQ(e->GTU(), QString::fromLatin1(p.wpis));
                ++ile;
            }
        // Without this the case would pass when no entry was found, as the loop would have nothing
        // to compare.
        EXPECT_GE(ile, 1);
    }
    // The purchase has a marking on the document and a code on the line; only the first may reach
    // the entry.
    TFaZakupKoszt z;
    z.SetGTU(QStringLiteral("MK"));
    auto* t = new TTowar(0, &z);
    t->SetIlosc(Zl("1"));
    t->SetCena(Zl("100"));
    t->SetStawkaVAT(Zl("23"));
    t->SetGTU(QStringLiteral("GTU_06"));
    z.DodajPozycje(t);
    std::unique_ptr<TWpisVAT> zakup(TWpisVAT::CreateZPozycji(miesiac(2026, 5), nullptr, *t, z));
    EXPECT_EQ(zakup->GTU(), QStringLiteral("MK"));
}

TEST_F(WpisVATTest, DataSprzedazyPoWystawieniuZostajeWWpisie)
{
    // The second case separates the two rules: issued on 30 November and sold on 2 December, it is
    // booked in November while its entry is dated in December.
    struct Przypadek {
        TDateTime wystawiona, sprzedaz;
        int miesiac;
        TDateTime data;
    } przypadki[] = {
        {EncodeDateTime(2026, 12, 17), EncodeDateTime(2026, 12, 18), 12, EncodeDateTime(2026, 12, 18)},
        {EncodeDateTime(2026, 11, 30), EncodeDateTime(2026, 12, 2), 11, EncodeDateTime(2026, 12, 2)},
        {EncodeDateTime(2026, 12, 10), EncodeDateTime(2026, 12, 8), 12, EncodeDateTime(2026, 12, 8)},
    };
    for (const Przypadek& c : przypadki) {
        auto* f = new TFaktura();
        // The number is taken from the count of stored invoices, so each pass gets a different
        // one.
        f->SetNumer(QStringLiteral("FV/%1/2026").arg(BazaFaktur()->Count() + 1));
        f->SetDataWystawienia(c.wystawiona);
        f->SetDataSprzedazy(c.sprzedaz);
        f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("526-000-12-46"));
        linia(*f, "1", "150");
        // The invoice is filled in before it joins the store, and from then on it is no longer the
        // test's to free.
        BazaFaktur()->AddItem(f);
        // The booking month is worked out from the document alone, before an entry exists.
        EXPECT_EQ(MonthOfDate(DataKsiegowaniaVAT(*f)), c.miesiac) << DateTimeText(0, c.sprzedaz).toStdString();
        std::unique_ptr<TWpisVAT> w(TWpisVAT::CreateZPozycji(miesiac(2026, c.miesiac), nullptr, *f->Pozycja(0), *f));
        EXPECT_EQ(w->Data(), c.data) << DateTimeText(0, c.sprzedaz).toStdString();
        // The entry holds both dates, so the day of issue is not lost when the sale date becomes
        // the main one.
        EXPECT_EQ(w->DataWystawienia(), c.wystawiona);
    }
}

TEST_F(WpisVATTest, PodzialNumeruKontrahenta)
{
    struct Przypadek {
        const char* nip;
        const char* kod;
        const char* numer;
    };
    // A ten-digit number without a prefix is taken as Polish, and a two-letter prefix is split off
    // as the country. "123-456" fits neither form and leaves both fields empty, just like an empty
    // number.
    const Przypadek przypadki[] = {
        {"526-000-12-46", "PL", "5260001246"},
        {"PL5260001246", "PL", "5260001246"},
        {"DE136695976", "DE", "136695976"},
        {"123-456", "", ""},
        {"", "", ""},
    };
    for (const Przypadek& p : przypadki) {
        TFaktura* f = faktura(EncodeDateTime(2026, 5, 20), "10");
        // Replaces the number the helper gave the buyer; the rest of the invoice stays the same
        // from case to case.
        f->Nabywca()->SetNIP(QString::fromLatin1(p.nip));
        std::unique_ptr<TWpisVAT> w(TWpisVAT::CreateZPozycji(miesiac(2026, 5), nullptr, *f->Pozycja(0), *f));
        EXPECT_EQ(w->KodKrajuISO(), QString::fromLatin1(p.kod)) << p.nip;
        EXPECT_EQ(w->NrKontrahenta(), QString::fromLatin1(p.numer)) << p.nip;
    }
}

TEST_F(WpisVATTest, KorektaDajeRozniceIWalutaPrzeliczonaWObuKonstruktorach)
{
    TFaktura* k = faktura(EncodeDateTime(2026, 5, 20), "100");
    // Marks the invoice as a correction, so that the values before it, set below, count.
    k->SetKorekta(true);
    TTowar* t = k->Pozycja(0);
    // Three pieces at 100 before and one at 100 now: the entry takes the difference, 100 - 300 =
    // -200 net, and 23 % of it, -46, as VAT.
    t->SetIloscPrzedKorekta(Zl("3"));
    t->SetCenaPrzedKorekta(Zl("100"));
    t->SetStawkaVATPrzedKorekta(Zl("23"));
    std::unique_ptr<TWpisVAT> zLinii(TWpisVAT::CreateZPozycji(miesiac(2026, 5), nullptr, *t, *k));
    EXPECT_EQ(zLinii->Netto(), Zl("-200"));
    EXPECT_EQ(zLinii->VAT(), Zl("-46"));

    // A foreign invoice enters the register in złoty by its rate, from a line or from a rate row.
    TFaktura* eur = faktura(EncodeDateTime(2026, 5, 20), "100.25");
    // The price is now in foreign currency, and the rate of 4 turns it into złoty.
    eur->SetWaluta(1);
    eur->SetKurs(Zl("4"));
    // The currency has changed since the invoice was made, so its results are marked as out of
    // date before the rate rows are read.
    eur->SetWynikiAktualne(false);
    std::unique_ptr<TWpisVAT> linia(TWpisVAT::CreateZPozycji(miesiac(2026, 5), nullptr, *eur->Pozycja(0), *eur));
    // Stops the test here if there is no rate row, because the next step dereferences the first
    // one.
    ASSERT_GE(eur->IleStopki(), 1);
    QString uwagi;
    std::unique_ptr<TWpisVAT> stawka(TWpisVAT::CreateZeStawki(miesiac(2026, 5), &uwagi, *eur->Stawka(0), *eur));
    // 100.25 × 4 = 401 by either route, so the net amounts agree.
    EXPECT_EQ(linia->Netto(), Zl("401"));
    // From the line, VAT is 23 % of 401, which is 92.23. The rate row rounds first, 23.0575 to
    // 23.06 EUR, and then multiplies by 4 to 92.24. The grosz of difference is expected.
    EXPECT_EQ(linia->VAT(), Zl("92.23"));
    EXPECT_EQ(stawka->Netto(), Zl("401"));
    EXPECT_EQ(eur->Stawka(0)->WalutaVAT, Zl("23.06"));
    EXPECT_EQ(stawka->VAT(), Zl("92.24")) << "the row's 23.06 EUR at 4.00";
    EXPECT_EQ(stawka->Rodzaj(), v7_p19_p20_kraj_stawka_23);
    // A row with a known booking kind leaves no remark.
    EXPECT_TRUE(uwagi.isEmpty());
}

TEST_F(WpisVATTest, WierszStawkiBezFormulyDajeUwage)
{
    TFaktura* f = faktura(EncodeDateTime(2026, 5, 20), "10");
    // The row is built by hand and given a rate and amounts but no booking kind.
    TPodsumowanieStawek s(f);
    s.StawkaVAT = Zl("23");
    s.WalutaNetto = Zl("10");
    s.WalutaVAT = Zl("2.30");
    QString uwagi;
    std::unique_ptr<TWpisVAT> w(TWpisVAT::CreateZeStawki(miesiac(2026, 5), &uwagi, s, *f));
    // The lack of a kind does not stop the entry: it is made with the unknown kind and its full
    // net amount, and the remark tells the user which invoice to look at.
    EXPECT_EQ(w->Rodzaj(), v7_nieznane);
    EXPECT_EQ(w->Netto(), Zl("10"));
    EXPECT_TRUE(uwagi.startsWith(QStringLiteral("Jedna z pozycji nie posiadane ustawionej formuły księgowania. Numer faktury: ") +
                                 f->Numer()));
}

TEST_F(WpisVATTest, ZakupWedlugKsiegowaniaZakupu)
{
    struct Przypadek {
        TKsiegowanieZakupu rodzaj;
        int proporcja;
        const char* netto;
        const char* vat;
        bool uwaga;
    };
    // From 100 net and 23 VAT, half deduction leaves 50 and 11.50, and a proportion of 40 leaves
    // 40 and 9.20. A proportion of 0 counts as not set: the full amounts stay and a remark is
    // added. The kinds that are not booked or booked gross give a zero entry.
    const Przypadek przypadki[] = {
        {kzZakup50procVAT, 0, "50", "11.50", false},
        {kzZakupSamochodu50procVAT, 0, "50", "11.50", false},
        {kzProporcja, 0, "100", "23", true},
        {kzProporcja, 40, "40", "9.20", false},
        {kzNieKsieguj, 0, "0", "0", false},
        {kzBrutto, 0, "0", "0", false},
        {kzZwyklyZakup, 0, "100", "23", false},
    };
    for (const Przypadek& p : przypadki) {
        TFaZakupKoszt z;
        z.SetNumer(QStringLiteral("Z/1"));
        z.SetNrObcegoDokumentu(QStringLiteral("FA 77/2026"));
        z.SetDataWystawienia(EncodeDateTime(2026, 5, 3));
        // The percentage belongs to the document, the way of booking to the line.
        z.SetProporcjaProcent(p.proporcja);
        TTowar* t = linia(z, "1", "100", v7_nabycie_pozostale);
        // Set after the line has been added, which is possible because the entry is made only
        // further down.
        t->SetKsiegowanieZakupu(p.rodzaj);
        QString uwagi;
        std::unique_ptr<TWpisVAT> w(TWpisVAT::CreateZPozycji(miesiac(2026, 5), &uwagi, *t, z));
        EXPECT_EQ(w->Netto(), Zl(p.netto)) << int(p.rodzaj) << "/" << p.proporcja;
        EXPECT_EQ(w->VAT(), Zl(p.vat)) << int(p.rodzaj) << "/" << p.proporcja;
        // Compared with the flag in both directions, so a remark in a case that should have none
        // fails too.
        EXPECT_EQ(uwagi.contains(QStringLiteral("nie ustawiono wskaźnika proporcji")), p.uwaga);
        EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("FA 77/2026")) << "the supplier's number";
        EXPECT_EQ(w->DataWplywu(), EncodeDateTime(2026, 5, 3)) << "no receipt date: the issue date";
        // A purchase puts its whole VAT on the input side and nothing on the output side.
        EXPECT_EQ(w->VATNaliczony(), w->VAT());
        EXPECT_EQ(w->VATNalezny(), Currency());
    }
}

TEST_F(WpisVATTest, StronyRodzajowStawkaWynikowaIOznaczenia)
{
    struct Przypadek {
        int rodzaj;
        bool nalezny, naliczony;
    };
    // a correction of input tax (K_44) is input tax; services imported as a fixed asset (K_27/K_28
    // with K_40/K_41) are deducted as they are owed, as every import of services is
    for (const Przypadek& p : {Przypadek{8, true, false}, {19, false, true}, {11, true, true}, {25, false, true},
                               {29, true, true}, {31, true, true}, {14, true, true}, {20, true, true}, {0, false, false}}) {
        // The kind is set by its number. Kind 8 counts as output tax only, 19 and 25 as input tax
        // only, and 0 as neither; the others put the same 10 on both sides, so the tax owed is
        // deducted again.
        TWpisVAT w;
        w.UstawRodzaj(p.rodzaj);
        w.SetVAT(Zl("10"));
        EXPECT_EQ(w.VATNalezny(), p.nalezny ? Zl("10") : Currency()) << p.rodzaj;
        EXPECT_EQ(w.VATNaliczony(), p.naliczony ? Zl("10") : Currency()) << p.rodzaj;
    }
    struct Stawka {
        const char* netto;
        const char* vat;
        int wynik;
    };
    // The rate is worked out from the amounts: 22.50 on 100 is 22.5 and gives 23, and 16 on 200
    // gives 8. A net of 0 gives 0 instead of a division by zero, and a VAT of 0 on a nonzero net
    // gives -2, which keeps it apart from that case.
    for (const Stawka& s : {Stawka{"100", "0", -2}, {"100", "22.50", 23}, {"0", "5", 0}, {"200", "16", 8}}) {
        TWpisVAT w;
        w.SetNetto(Zl(s.netto));
        w.SetVAT(Zl(s.vat));
        EXPECT_EQ(w.StawkaWynikowa(), Currency::fromInt(s.wynik)) << s.netto << " " << s.vat;
    }
    // A fresh entry, as the first check needs one without any markings.
    TWpisVAT w;
    EXPECT_FALSE(w.OznaczeniaUstawione());
    w.SetNumerFakturyKSEF(QStringLiteral("nie-numer"));
    EXPECT_TRUE(w.OznaczeniaUstawione()) << "any KSeF text counts";
    // The KSeF number counts as a marking being set, yet it does not appear in the text of the
    // markings.
    EXPECT_EQ(w.Oznaczenia(), QString());
    w.SetUwagi(QStringLiteral("x"));
    // A number outside the known kinds becomes the unknown kind, with a description that says so.
    w.UstawRodzaj(99);
    EXPECT_EQ(w.Rodzaj(), v7_nieznane);
    EXPECT_EQ(w.opisV7(), QStringLiteral("- nie ustawiono"));
}

TEST_F(WpisVATTest, JakoWierszWypelniaKolumnyRodzaju)
{
    struct Przypadek {
        int rodzaj;
        std::initializer_list<int> netto;
        std::initializer_list<int> vat;
    };
    // The same amount may fill two columns: kind 3 puts its net into both 11 and 12 and has no VAT
    // column. Kinds 14 and 30 share 29 and 30 but differ on the deduction side, 42 and 43 against
    // 40 and 41. Kind 22 takes over only the VAT.
    const Przypadek przypadki[] = {
        {3, {kv11, kv12}, {}},
        {8, {kv19}, {kv20}},
        {15, {kv27, kv42}, {kv28, kv43}},
        {14, {kv29, kv42}, {kv30, kv43}},
        {12, {kv25, kv42}, {kv26, kv43}},
        {22, {}, {kv34}},
        {30, {kv29, kv40}, {kv30, kv41}},
    };
    TMiesiacVAT* m = miesiac(2026, 5);
    for (const Przypadek& p : przypadki) {
        TWpisVAT* w = wpis(m, p.rodzaj, "500", "115");
        w->SetNumerDokumentu(QStringLiteral("FV/9"));
        w->SetData(EncodeDateTime(2026, 5, 9));
        // The row is a new object outside the month, owned by the test; the entry it came from
        // stays in place.
        std::unique_ptr<TWierszVAT> r(w->JakoWiersz());
        // Goes through every column of the declaration, so an amount in a column the case does not
        // list is caught as well.
        for (int slot : KolumnyDeklaracji()) {
            const bool n = std::find(p.netto.begin(), p.netto.end(), slot) != p.netto.end();
            const bool v = std::find(p.vat.begin(), p.vat.end(), slot) != p.vat.end();
            // The net list is looked at first, then the VAT list; a slot in neither must be zero.
            EXPECT_EQ(r->Kolumna(slot), n ? Zl("500") : v ? Zl("115") : Currency())
                << "kind " << p.rodzaj << " field " << NumerPolaKolumny(slot);
        }
        // The row refers back to the entry in the same way as a clone does to its source.
        EXPECT_EQ(r->GetKlonDo(), w->sGUID());
        EXPECT_EQ(r->DowodSprzedazyZakupu(), QStringLiteral("FV/9"));
        EXPECT_EQ(r->DataSprzedazyZakupu(), EncodeDateTime(2026, 5, 9));
        EXPECT_FALSE(r->BFK()) << "markings stay with the entry";
    }
    // Kind 20 is one that a full row cannot take over, so the conversion aborts and names the kind
    // in its message.
    TWpisVAT* odwrotne = wpis(m, 20, "500", "115");
    EXPECT_THROW(odwrotne->JakoWiersz(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie jest możliwe przeniesienie tej formuły księgowania do "
                                                             "wiersza VAT. \r\n31 32 Odwrotne obciążenie nabywca")));
}

TEST_F(WpisVATTest, WpisZapisanyPrzedPolamiKontrahentaBierzeJeZDanych)
{
    struct Przypadek {
        const char* nip;
        const char* firma;
        const char* kod;
        const char* numer;
        const char* nazwa;
    };
    // With party data present, the country, number and name are derived from it. With none, the
    // number and the name read "brak" and the country stays empty.
    for (const Przypadek& p : {Przypadek{"526-000-12-46", "Łąka", "PL", "5260001246", "Łąka"}, {"", "", "", "brak", "brak"}}) {
        TWpisVAT stary;
        // Only the party record is filled; the entry's own counterparty fields are left unset, as
        // in an entry stored before they existed.
        stary.Kontrahent()->SetNIP(QString::fromLatin1(p.nip));
        stary.Kontrahent()->SetFirma(QString::fromUtf8(p.firma));
        stary.SetNetto(Zl("5"));
        TwoxStream s;
        stary.SaveToStream(s);
        // Writing leaves the position at the end, so the stream has to be rewound before it is
        // read.
        s.Seek(0);
        TWpisVAT odczytany;
        odczytany.LoadObject(s);
        // Reading must use up exactly what was written; leftover bytes would shift whatever is
        // stored after the entry.
        EXPECT_EQ(s.Position(), s.Size()) << "the party record and the 19-byte block are read back";
        EXPECT_EQ(odczytany.KodKrajuISO(), QString::fromLatin1(p.kod));
        EXPECT_EQ(odczytany.NrKontrahenta(), QString::fromLatin1(p.numer));
        EXPECT_EQ(odczytany.NazwaKontrahenta(), QString::fromUtf8(p.nazwa));
        EXPECT_EQ(odczytany.Netto(), Zl("5"));
    }
}

// The party record is made only when asked for: an entry that never had one, one whose record
// stayed empty, and one read back from the store all store the same bytes, and a filled party
// travels through the store whole.
TEST_F(WpisVATTest, RekordKontrahentaTylkoGdyPotrzebnyZapisBezZmian)
{
    // Turns an entry into its stored bytes, so that two entries can be compared by everything that
    // is written.
    auto zapisany = [](const TWpisVAT& w) {
        TwoxStream s;
        w.SaveToStream(s);
        return s.Data();
    };
    // Builds the same entry each time; dotknij decides whether the party record is asked for,
    // which is what brings it into being.
    auto wpis = [](const char* firma, bool dotknij) {
        auto w = std::make_unique<TWpisVAT>();
        w->SetNazwaKontrahenta(QStringLiteral("Kontrahent"));
        w->SetNetto(Zl("7"));
        if (dotknij)
            w->Kontrahent()->SetFirma(QString::fromUtf8(firma));
        return w;
    };
    // The reference bytes come from an entry whose party was not asked for.
    const QByteArray bezRekordu = zapisany(*wpis("", false));
    struct Przypadek {
        const char* firma;
        bool dotknij;
    };
    for (const Przypadek& p : {Przypadek{"", false}, {"", true}, {"Łąka sp. z o.o.", true}}) {
        const auto w = wpis(p.firma, p.dotknij);
        // Taken before anything else reads the entry, so no later call can have influenced it.
        const QByteArray przed = zapisany(*w);
        // Applies to both empty cases, whether or not the record was asked for; a filled party
        // naturally stores more.
        if (!*p.firma)
            EXPECT_EQ(przed, bezRekordu) << "an empty party is stored as if there were none";
        TwoxStream s;
        w->SaveToStream(s);
        s.Seek(0);
        TWpisVAT odczytany;
        odczytany.LoadObject(s);
        // Has to come before the next check: Kontrahent() creates a missing record, so asking
        // first would hide what the reading alone left behind.
        EXPECT_EQ(zapisany(odczytany), przed) << p.firma;
        ASSERT_NE(odczytany.Kontrahent(), nullptr);
        EXPECT_EQ(odczytany.Kontrahent()->Firma(), QString::fromUtf8(p.firma));
        TWpisVAT kopia;
        // Copying the data from an entry that has just been read must bring the party along,
        // including an empty one.
        kopia.CopyDaneFrom(&odczytany);
        EXPECT_EQ(kopia.Kontrahent()->Firma(), QString::fromUtf8(p.firma));
    }
}

} // namespace
