/*
 * Exercises the line items of trade documents, TTowar for goods and TUsluga for services, from
 * default values to storage in a stream. Most tests build a DokumentProby, fill its cechy with the
 * traits of a net, gross or purchase document, and then read amounts from a line that belongs to
 * it. The same line gives different prices, VAT rates and booking amounts as those traits change,
 * and a line with no document falls back to plain or zero results. K turns decimal text into
 * Currency, so expected amounts are compared as exact decimals. Tables of rows carry the variants,
 * and the text streamed after an expectation tells which row failed.
 */
#include "PozycjeFixture.h"

#include "core/woxStream.h"
#include "core/woxClasses.h"
#include "core/woxIndeks.h"

// ---- Construction ----

TEST(PozycjaDokumentu, NowaPozycjaIUsluga)
{
    // Both kinds start at 23 % with no document involved, so code that needs another rate has to
    // set it explicitly.
    TTowar t;
    EXPECT_EQ(t.StawkaVAT(), K("23"));
    EXPECT_FALSE(t.Usluga());
    TUsluga u;
    EXPECT_EQ(u.StawkaVAT(), K("23"));
    EXPECT_TRUE(u.Usluga());
    // a service has no purchase price
    u.SetCenaZakupu(K("5"));
    EXPECT_EQ(u.CenaZakupu(), Currency());
}

namespace {

// Returns a new item that the caller must own; the tests wrap it in a unique_ptr. The prices 20,
// 18 and 100 differ so that a result shows which one was picked, and the quantity 40 differs from
// the 1 that a fresh line gets. No third price and no gross price are set, which forces the
// fallbacks to the basic price.
TTowar* towarMagazynowy()
{
    auto* m = new TTowar();
    m->SetNazwa(QStringLiteral("Ser żółty"));
    m->Setjm(QStringLiteral("kg"));
    m->SetCena(K("20"));
    m->SetCena2(K("18"));
    m->SetStawkaVAT(K("8"));
    m->SetCenaZakupu(K("100"));
    m->SetPKWiU(QStringLiteral("01.41.20.0"));
    m->SetDostawca(QStringLiteral("Mleczarnia"));
    m->SetGrupa(QStringLiteral("Nabiał:Sery"));
    m->SetIlosc(K("40"));
    return m;
}

} // namespace

// A gross-priced document takes the item's purchase price gross at the item's own rate.
TEST(PozycjaDokumentu, KopiujZTowaruWgDokumentu)
{
    // One document variant with the values expected on the copied line. The amounts are kept as
    // text and go through K at the comparison.
    struct Wiersz {
        const char* opis;
        TCechyDokumentu cechy;
        const char* stawka;
        const char* zakup;
        const char* rabat;
        const char* cena;
        TFunduszPromocji fundusz;
    };
    // On the gross document both prices gain the item's 8 %: the purchase price 100 becomes 108
    // and the basic price 20 becomes 21.60.
    TCechyDokumentu brutto = FakturaBrutto();
    brutto.TypCeny = tcCena1;
    // The RR flag replaces the item's 8 % with 7 % and makes the copy pick a promotion fund. The
    // same item gets fpNIC in every other row, so the fund depends on the document and not on the
    // item alone.
    TCechyDokumentu rr = FakturaZakupu();
    rr.RR = true;
    rr.TypCeny = tcCena2;
    TCechyDokumentu eksport = FakturaNetto();
    eksport.Eksport = true;
    // This and the purchase document below both grant the buyer 5 %, but only the sale passes it
    // to the line; the purchase row expects a discount of 0.
    TCechyDokumentu sprzedaz = FakturaNetto();
    sprzedaz.RabatNabywcy = K("5");
    sprzedaz.TypCeny = tcCenaBrutto;
    TCechyDokumentu zakup = FakturaZakupu();
    zakup.RabatNabywcy = K("5");
    zakup.TypCeny = tcCenaZakupu;
    // a net price on a gross document and a gross one on a net document are taken in the
    // document's own kind: 20 net at 8 % is 21,60 gross, and back
    const Wiersz wiersze[] = {
        {"brutto: zakup po stawce towaru", brutto, "8", "108", "0", "21.6", fpNIC},
        {"RR: 7 % i fundusz", rr, "7", "100", "0", "18", fpMleka},
        {"eksport: 0 %", eksport, "0", "100", "0", "20", fpNIC},
        {"sprzedaż: rabat nabywcy, cena brutto", sprzedaz, "8", "100", "5", "20", fpNIC},
        {"zakup: bez rabatu, cena zakupu", zakup, "8", "100", "0", "100", fpNIC},
    };
    std::unique_ptr<TTowar> m(towarMagazynowy());
    for (const Wiersz& w : wiersze) {
        // A fresh document and line for each row keep values from one variant out of the next. The
        // traits must be in place before the copy, which works out rate, price and discount from
        // them.
        DokumentProby dok;
        dok.cechy = w.cechy;
        TTowar t;
        t.KopiujZTowaru(*m, &dok);
        EXPECT_EQ(t.StawkaVAT(), K(w.stawka)) << w.opis;
        EXPECT_EQ(t._CenaZakupu(), K(w.zakup)) << w.opis;
        EXPECT_EQ(t.RabatProcent(), K(w.rabat)) << w.opis;
        EXPECT_EQ(t.Cena(), K(w.cena)) << w.opis;
        // The fund is read through the numbered field access, so this also pins field 10 to the
        // fund; renumbering the fields would break it.
        EXPECT_EQ(t.GetInteger(10), int(w.fundusz)) << w.opis;
        // The new line points back to the stock item through that item's own GUID, and its
        // quantity starts at 1, not at the 40 in stock.
        EXPECT_EQ(t.GUID_Magazynu(), m->sGUID()) << w.opis;
        EXPECT_EQ(t.Ilosc(), K("1")) << w.opis;
        EXPECT_EQ(t.Grupa(), QStringLiteral("Nabiał:Sery")) << w.opis;
        EXPECT_EQ(t.Dostawca(), QStringLiteral("Mleczarnia")) << w.opis;
    }
    // With a null document nothing is converted: rate, price and purchase price arrive as they
    // stand on the item.
    TTowar bezDokumentu;
    bezDokumentu.KopiujZTowaru(*m, nullptr);
    EXPECT_EQ(bezDokumentu.StawkaVAT(), K("8"));
    EXPECT_EQ(bezDokumentu.Cena(), K("20"));
    EXPECT_EQ(bezDokumentu._CenaZakupu(), K("100"));
}

TEST(PozycjaDokumentu, CenaWgTypuCeny)
{
    std::unique_ptr<TTowar> m(towarMagazynowy());
    // A value used by no other price, so a result of 15 can only come from the record price.
    m->SetCenaEwidencyjna(K("15"));
    struct Wiersz {
        TTypCeny typ;
        const char* cena;
    };
    // tcCena3 has no price of its own on this item: the basic price stands in. The gross price
    // (20 + 8 % = 21,60) on a net document is taken net again, and the net prices on a gross
    // document gross: 18 + 8 % = 19,44.
    const Wiersz wiersze[] = {{tcNieUstawiaj, "20"}, {tcCena1, "20"}, {tcCena2, "18"}, {tcCena3, "20"},
                              {tcCenaBrutto, "20"}, {tcCenaZakupu, "100"}, {tcCenaEwidencyjna, "15"}};
    // The purchase and record prices stay 100 and 15 here, without the 8 % added to the others.
    // KopiujZTowaru differs: it does raise the purchase price to 108 on a gross document.
    const Wiersz naBrutto[] = {{tcCena1, "21.6"}, {tcCena2, "19.44"}, {tcCena3, "21.6"},
                               {tcCenaBrutto, "21.6"}, {tcCenaZakupu, "100"}, {tcCenaEwidencyjna, "15"}};
    for (const Wiersz& w : wiersze) {
        DokumentProby dok;
        dok.cechy = FakturaNetto();
        dok.cechy.TypCeny = w.typ;
        EXPECT_EQ(m->CenaWgTypuCeny(&dok), K(w.cena)) << int(w.typ);
    }
    for (const Wiersz& w : naBrutto) {
        DokumentProby dok;
        dok.cechy = FakturaBrutto();
        dok.cechy.TypCeny = w.typ;
        EXPECT_EQ(m->CenaWgTypuCeny(&dok), K(w.cena)) << "brutto " << int(w.typ);
    }
    // only a fixed gross price: the net base comes from it
    TTowar brutto;
    // 123 / 1.23 = 100. Without a document the net amount is returned, while CenaNettoBrutto lets
    // the caller choose the kind by its flag.
    brutto.SetStawkaVAT(K("23"));
    brutto.SetSztywnaCenaBrutto(K("123"));
    EXPECT_EQ(brutto.CenaWgTypuCeny(nullptr), K("100"));
    EXPECT_EQ(brutto.CenaNettoBrutto(true), K("123"));
    EXPECT_EQ(brutto.CenaNettoBrutto(false), K("100"));
}

TEST(PozycjaDokumentu, KonstruktoryKopiujace)
{
    std::unique_ptr<TTowar> m(towarMagazynowy());
    // Both GUIDs and the discount get values here so that the copies below show which of them each
    // factory keeps and which it drops.
    m->SetGUID_Magazynu(QStringLiteral("{mag}"));
    m->SetGUID_Procedury(QStringLiteral("{proc}"));
    m->SetRabatProcent(K("3"));
    // This copy loses the link to the stock item but keeps the procedure link, the supplier and
    // the full quantity of 40.
    std::unique_ptr<TTowar> a(TTowar::CreateZTowaru(*m, nullptr));
    EXPECT_EQ(a->GUID_Magazynu(), QString());
    EXPECT_EQ(a->GUID_Procedury(), QStringLiteral("{proc}"));
    EXPECT_EQ(a->Ilosc(), K("40"));
    EXPECT_EQ(a->Dostawca(), QStringLiteral("Mleczarnia"));
    // The third argument asks for a copy with quantity zero.
    std::unique_ptr<TTowar> b(TTowar::CreateZTowaru(*m, nullptr, true));
    EXPECT_EQ(b->Ilosc(), Currency());
    // Scales the quantity, 40 x 0.333 = 13.32. Unlike CreateZTowaru it keeps the stock link and
    // drops the supplier.
    std::unique_ptr<TTowar> c(TTowar::CreateZTowaruRazy(*m, K("0.333"), nullptr));
    EXPECT_EQ(c->GUID_Magazynu(), QStringLiteral("{mag}"));
    EXPECT_EQ(c->Ilosc(), K("13.32"));
    EXPECT_EQ(c->Dostawca(), QString());
    // Copying a line clears both links but keeps what was agreed on it, such as the 3 % discount
    // and the 8 % rate.
    std::unique_ptr<TTowar> d(TTowar::CreateKopiaPozycji(*m, nullptr));
    EXPECT_EQ(d->GUID_Magazynu(), QString());
    EXPECT_EQ(d->GUID_Procedury(), QString());
    EXPECT_EQ(d->RabatProcent(), K("3"));
    EXPECT_EQ(d->StawkaVAT(), K("8"));
    EXPECT_EQ(d->Nazwa(), QStringLiteral("Ser żółty"));
    // With true as first argument the price is taken gross, 20 + 8 % = 21.60, even though no
    // document is given; the quantity restarts at 1.
    std::unique_ptr<TTowar> e(TTowar::CreateZCennika(true, *m, nullptr));
    EXPECT_EQ(e->Cena(), K("21.6"));
    EXPECT_EQ(e->Ilosc(), K("1"));
}

// ---- Margin ----

TEST(PozycjaDokumentu, Marza)
{
    struct Wiersz {
        const char* ilosc;
        const char* cena;
        const char* zakup;
        const char* koszt;
        const char* narzut;
        const char* zysk;
        const char* proc;
    };
    // Narzut is per unit, Zysk is multiplied by the quantity, and the percentage is a whole number
    // relative to the purchase price. First row: 4 - 3 = 1, times 2 gives 2, and 1 / 3 rounds to
    // 33. A purchase price of zero yields 0 % instead of a division, and a sale below cost gives
    // negative figures.
    const Wiersz wiersze[] = {
        {"2", "4", "3", "6", "1", "2", "33"},
        {"1", "4", "0", "0", "4", "4", "0"},
        {"3", "2", "3", "9", "-1", "-3", "-33"},
    };
    for (const Wiersz& w : wiersze) {
        DokumentProby dok;
        dok.cechy = FakturaNetto();
        TTowar* t = dok.Pozycja(w.ilosc, w.cena, "23");
        t->SetCenaZakupu(K(w.zakup));
        EXPECT_EQ(t->KosztZakupu(), K(w.koszt)) << w.cena << "/" << w.zakup;
        EXPECT_EQ(t->Narzut(), K(w.narzut)) << w.cena << "/" << w.zakup;
        EXPECT_EQ(t->Zysk(), K(w.zysk)) << w.cena << "/" << w.zakup;
        EXPECT_EQ(t->MarzaProc(), K(w.proc)) << w.cena << "/" << w.zakup;
    }
    // the cached margin is dropped when the line changes
    DokumentProby dok;
    dok.cechy = FakturaNetto();
    TTowar* t = dok.Pozycja("1", "4", "23");
    t->SetCenaZakupu(K("3"));
    // This first read fills the cache, which makes the next check meaningful: after the price
    // rises to 6, the margin must be recomputed as (6 - 3) / 3 = 100 %.
    EXPECT_EQ(t->MarzaProc(), K("33"));
    t->SetCena(K("6"));
    EXPECT_EQ(t->MarzaProc(), K("100"));
    // no document: no resulting price
    TTowar katalog;
    katalog.SetCena(K("4"));
    katalog.SetIlosc(K("1"));
    EXPECT_EQ(katalog.WynikowaCenaNetto(), Currency());
}

// ---- Booking amounts by purchase deduction kind (net 100.00, VAT 23.00) ----

TEST(PozycjaDokumentu, KwotyDoRejestrow)
{
    struct Wiersz {
        TKsiegowanieZakupu rodzaj;
        bool zaliczka;
        const char* doKsiazki;
        const char* doVAT;
    };
    // VAT that cannot be deducted moves into the cost. At 50 %, 11.50 is deducted and the other
    // 11.50 makes the book amount 111.50. The car kinds then take their share of that sum: 111.50
    // x 0.75 = 83.625, rounded to 83.63, and 111.50 x 0.20 = 22.30. The kzZaliczka_FaKoncowa kind
    // appears twice because its book amount depends on the line's advance flag.
    const Wiersz wiersze[] = {
        {kzZwyklyZakup, false, "100", "23"},
        {kzZakup50procVAT, false, "111.5", "11.5"},
        {kzZakupSrodkaTrwalego, false, "0", "23"},
        {kzBrutto, false, "123", "23"},
        {kzNieKsieguj, false, "0", "0"},
        {kzProporcja, false, "100", "9.2"},
        {kzZakup75procSamochodST, false, "83.63", "11.5"},
        {kzZakup20procSamochodPozaST, false, "22.3", "11.5"},
        {kzZaliczka_FaZaliczkowa, false, "0", "23"},
        {kzZaliczka_FaKoncowa, false, "100", "23"},
        {kzZaliczka_FaKoncowa, true, "0", "23"},
        {kzZakupSamochodu50procVAT, false, "0", "11.5"},
    };
    for (const Wiersz& w : wiersze) {
        DokumentProby dok;
        dok.cechy = FakturaZakupu();
        // Set for every row, but only kzProporcja responds to it: 23 x 40 % = 9.20 of VAT, while
        // the book amount stays at 100.
        dok.cechy.ProporcjaProcent = K("40");
        TTowar* t = dok.Pozycja("1", "100", "23");
        t->SetKsiegowanieZakupu(w.rodzaj);
        t->SetZaliczka(w.zaliczka);
        EXPECT_EQ(t->DoKsiazki(), K(w.doKsiazki)) << NazwaKsiegowaniaZakupu(w.rodzaj).toStdString();
        EXPECT_EQ(t->DoVAT(), K(w.doVAT)) << NazwaKsiegowaniaZakupu(w.rodzaj).toStdString();
        EXPECT_EQ(t->DoRyczaltu(), Currency());
    }
}

TEST(PozycjaDokumentu, KwotyDoRejestrowSprzedazyIKorekty)
{
    DokumentProby dok;
    dok.cechy = FakturaNetto();
    dok.cechy.Korekta = true;
    TTowar* t = dok.Pozycja("1", "80", "23");
    t->SetIloscPrzedKorekta(K("1"));
    t->SetCenaPrzedKorekta(K("100"));
    t->SetStawkaVATPrzedKorekta(K("23"));
    // A correction books the difference between the state after and before it: 80 - 100 = -20 net,
    // and 18.40 - 23 = -4.60 of VAT.
    EXPECT_EQ(t->DoKsiazki(), K("-20"));
    EXPECT_EQ(t->DoRyczaltu(), K("-20"));
    EXPECT_EQ(t->DoVAT(), K("-4.6"));
    // a document closing advance invoices books no negative net
    dok.cechy.ZamykajacaZaliczki = true;
    // The flag was changed after the amounts had already been read once, so they have to follow
    // the document's current traits and not an earlier result.
    EXPECT_EQ(t->DoKsiazki(), Currency());
    EXPECT_EQ(t->DoRyczaltu(), Currency());
    // in a currency quoted per 100 units the amounts are converted by the rate of one unit
    DokumentProby huf;
    huf.cechy = FakturaNetto();
    huf.cechy.Waluta = 348;
    huf.cechy.Kurs = K("1.2");
    huf.cechy.JednostkiKursu = 100;
    TTowar* h = huf.Pozycja("1", "10000", "23");
    // One unit is worth 1.2 / 100 = 0.012, so 10000 gives 120 and its VAT of 2300 gives 27.60.
    EXPECT_EQ(h->DoKsiazki(), K("120"));
    EXPECT_EQ(h->DoVAT(), K("27.6"));
    EXPECT_EQ(h->NaZlote(K("1000")), K("12"));
    TTowar katalog;
    EXPECT_EQ(katalog.DoKsiazki(), Currency());
}

// ---- Values before correction ----

TEST(PozycjaDokumentu, WartoscPrzedKorekta)
{
    DokumentProby dok;
    dok.cechy = FakturaNetto();
    dok.cechy.VatDlaKazdejPozycji = true;
    TTowar* t = dok.Pozycja("3", "10.01", "23");
    t->SetIloscPrzedKorekta(K("3"));
    t->SetCenaPrzedKorekta(K("10.01"));
    t->SetRabatPrzedKorektaProc(K("3"));
    t->SetRabatPrzedKorektaKwotowy(K("0.5"));
    t->SetStawkaVATPrzedKorekta(K("23"));
    // 10.01 x 0.97 = 9.7097 -> 9.71; x 3 = 29.13; less 0.50
    EXPECT_EQ(t->WartoscPrzedKorekta(), K("28.63"));
    // VAT is taken from the already discounted net: 28.63 x 0.23 = 6.5849, rounded to 6.58, and
    // the gross is the sum of the two, 35.21.
    EXPECT_EQ(t->SumyPrzedKorekta(), (TSumyPozycji {K("28.63"), K("6.58"), K("35.21")}));
    t->SetCenaZakupu(K("7.777"));
    // Only the product is rounded: 7.777 x 3 = 23.331 gives 23.33. Rounding the price first would
    // give 7.78 x 3 = 23.34.
    EXPECT_EQ(t->WartoscWgCenyZakupuPrzedKorekta(), K("23.33"));
    // beyond the 32-bit bounds the values are 0
    t->SetIloscPrzedKorekta(Currency::fromInt(2147483648LL));
    // The quantity is now 2 to the power of 31, one more than a signed 32-bit integer can hold.
    EXPECT_EQ(t->WartoscPrzedKorekta(), Currency());
    EXPECT_EQ(t->WartoscWgCenyZakupuPrzedKorekta(), Currency());
    // the four-decimal value against the line value, whose unit price went to grosze first
    TTowar* r = dok.Pozycja("3", "0.3333", "23");
    EXPECT_EQ(r->WartoscNiezaokraglona(), K("0.9999"));
    EXPECT_EQ(r->Wartosc(), K("0.99"));
    // The rounding amount is the line value minus the unrounded one, 0.99 - 0.9999, hence negative
    // when rounding lowers the value.
    EXPECT_EQ(r->KwotaZaokraglen(), K("-0.0099"));
}

// ---- Promotion fund levy of a farm purchase ----

TEST(PozycjaDokumentu, NaliczenieNaFundusz)
{
    DokumentProby dok;
    dok.cechy = FakturaZakupu();
    dok.cechy.RR = true;
    TTowar* mleko = dok.Pozycja("1500", "2", "7");
    mleko->Setjm(QStringLiteral("kg"));
    mleko->SetPKWiU(QStringLiteral("01.41.20.0"));
    // 0.001 zł per kg of 1500 kg, whole złoty halves away from zero
    EXPECT_EQ(mleko->NaliczenieNaFundusz(), K("2"));
    EXPECT_EQ(mleko->WartosczPotraceniem(), K("2998"));
    TTowar* zboze = dok.Pozycja("1", "10000", "7");
    zboze->SetPKWiU(QStringLiteral("01.11.11.0"));
    // Here the levy follows the value and not the quantity: 10000 x 0.001 = 10, whereas a quantity
    // of 1 would round to nothing.
    EXPECT_EQ(zboze->NaliczenieNaFundusz(), K("10"));
}

// ---- Copying a line between documents ----

TEST(PozycjaDokumentu, KopiaZDokumentuWEuro)
{
    DokumentProby euro;
    euro.cechy = FakturaNetto();
    euro.cechy.Walutowy = true;
    euro.cechy.Waluta = 978;
    euro.cechy.Kurs = K("4.3");
    TTowar* z = euro.Pozycja("2", "10", "23");
    z->SetCena2(K("9"));
    z->SetCenaEUR(K("10"));
    z->SetCenaZakupu(K("5"));
    // Set so that the copy can be seen to clear it: the new line must not claim stock movements
    // that belong to the source.
    z->Set_SaRuchy(true);
    DokumentProby zl;
    zl.cechy = FakturaNetto();
    // The target starts with zeros, so the non-zero figures checked below must come from the copy.
    TTowar* t = zl.Pozycja("0", "0", "0");
    t->CopyDaneFrom(z);
    // The three prices are multiplied by the source document's rate of 4.3: 10 gives 43, 9 gives
    // 38.70 and 5 gives 21.50. The euro price is cleared and the quantity is carried over
    // unconverted.
    EXPECT_EQ(t->Cena(), K("43"));
    EXPECT_EQ(t->Cena2(), K("38.7"));
    EXPECT_EQ(t->_CenaZakupu(), K("21.5"));
    EXPECT_EQ(t->CenaEUR(), Currency());
    EXPECT_FALSE(t->_SaRuchy());
    EXPECT_EQ(t->Ilosc(), K("2"));
    // between documents of the same currency the prices stay
    TTowar* w = euro.Pozycja("0", "0", "0");
    w->CopyDaneFrom(z);
    EXPECT_EQ(w->Cena(), K("10"));
    EXPECT_EQ(w->CenaEUR(), K("10"));
}

// ---- Stored form ----

TEST(PozycjaDokumentu, ZapisIOdczytBezCudzyslowow)
{
    // The classes must be registered before the read, because the stream has to create an object
    // whose class the caller does not name.
    ZarejestrujTowary();
    TUsluga u;
    u.SetNazwa(QStringLiteral("Usługa \"Złota\" 'rączka'"));
    u.SetCena(K("150"));
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&u));
    // Writing leaves the position behind the object, so the stream is rewound before reading.
    s.Seek(0);
    std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
    // The smart pointer keeps ownership and r only borrows from it. The assertion ends the test
    // before a failed cast could be dereferenced.
    auto* r = dynamic_cast<TUsluga*>(o.get());
    ASSERT_NE(r, nullptr);
    // Double and single quotes are gone after the round trip, while the Polish letters and the
    // spacing survive.
    EXPECT_EQ(r->Nazwa(), QStringLiteral("Usługa Złota rączka"));
    EXPECT_EQ(r->Cena(), K("150"));
    EXPECT_TRUE(r->Usluga());
    EXPECT_EQ(r->StawkaVAT(), K("23"));
    EXPECT_EQ(FindClassById(TowarClassId)->Class(), &TTowar::StaticClass());
    EXPECT_EQ(FindClassById(UslugaClassId)->Class(), &TUsluga::StaticClass());
    EXPECT_TRUE(FindClassById(TowarClassId)->Stores().test(TowaryStore));
}

TEST(PozycjaDokumentu, SposobLiczeniaZDokumentu)
{
    DokumentProby dok;
    TTowar* t = dok.Pozycja("1", "1", "23");
    EXPECT_EQ(t->SposobLiczeniaFaktury(), QStringLiteral("od netto"));
    TTowar katalog;
    // The calculation method belongs to the document, so an item without one answers with an empty
    // string.
    EXPECT_EQ(katalog.SposobLiczeniaFaktury(), QString());
}

// A line recreated from a stream starts at 23 % before its fields are read: a stored 0 % must win.
TEST(PozycjaDokumentu, StawkaZeroPoOdczycie)
{
    ZarejestrujTowary();
    TTowar t;
    t.SetStawkaVAT(Currency());
    t.SetEAN(QStringLiteral("5901234123457"));
    t.SetNazwa(QStringLiteral("Książka"));
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&t));
    s.Seek(0);
    std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
    auto* r = dynamic_cast<TTowar*>(o.get());
    ASSERT_NE(r, nullptr);
    // Were a zero rate skipped as an empty value on writing, the constructor's 23 % would show up
    // here.
    EXPECT_EQ(r->StawkaVAT(), Currency());
    TIndeks* ix = r->BuildIndeks();   // kept by the object
    // The index entry takes its number from the EAN and its title from the name, both of which
    // have come back from the stream.
    EXPECT_EQ(ix->Numer, QStringLiteral("5901234123457"));
    EXPECT_EQ(ix->Tytul, QStringLiteral("Książka"));
}
