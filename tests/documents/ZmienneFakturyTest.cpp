// KEY=value print variables of a line and of a document, in their emission order, and the
// expansion of the template's row sections.
#include "TekstyWydrukuFixture.h"
#include "documents/woxZmienneFaktury.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "documents/woxZmiennePozycji.h"
#include "core/woxDaty.h"
#include "core/woxSlownie.h"
#include "store/woxOpisDanych.h"

#include <QRegularExpression>

// Fills a TWoxStrings with the KEY=value variables of a line or a document and checks their names,
// texts and order. The documents come from the fixture's faktura(), nowy() and linia();
// DodajZmienneZPrefiksem then writes the keys of one line, while FillPlaceholders writes those of
// the document with its lines and VAT rates. Row sections are tried through PrzetworzTekst, and
// two tests read published properties or cost sums instead. Where a test swaps a global hook, it
// puts the old one back right after the fill, because later tests share it.
TEST_F(TekstyWydrukuTest, ZmiennePozycjiWKolejnosci)
{
    auto f = faktura();
    TTowar* t = f->Pozycja(0);
    // This one setter feeds two keys: both TOWAR-PRODUCENT and TOWAR-DOSTAWCA are expected to read
    // Stal-Pol.
    t->SetDostawca(QStringLiteral("Stal-Pol"));
    // The line holds 2 pieces at 10,00 zł, so 20,00 zł before the discount. Ten percent takes off
    // 2,00 zł (RABAT-KWOTA), leaving 18,00 zł (WARTOŚĆ) and 9,00 zł a piece (CENA-PO-RABACIE),
    // while CENA stays at the undiscounted 10,00 zł.
    t->SetRabatProcent(Kw("10"));
    TWoxStrings z;
    t->DodajZmienneZPrefiksem(z, QStringLiteral("TOWAR"));
    // A field with no value still emits its key with nothing after the equals sign. Entries built
    // from z.Value() or t->Grupa() pin only the key and its place, not the amount or group,
    // because the expected text is taken from the code under test.
    const QStringList oczekiwane{
        QStringLiteral("TOWAR-NAZWA=Śruba M6"),
        QStringLiteral("TOWAR-OPIS="),
        QStringLiteral("TOWAR-PKWiU="),
        QStringLiteral("TOWAR-JM=szt"),
        QStringLiteral("TOWAR-EAN="),
        QStringLiteral("TOWAR-GRUPA=") + t->Grupa(),
        QStringLiteral("TOWAR-PRODUCENT=Stal-Pol"),
        QStringLiteral("TOWAR-DOSTAWCA=Stal-Pol"),
        QStringLiteral("TOWAR-INDEKS-DOSTAWCY="),
        QStringLiteral("TOWAR-OPAKOWANIE="),
        QStringLiteral("TOWAR-PLIK-FOTO="),
        QStringLiteral("TOWAR-WAGA-JEDNOSTKOWA="),
        QStringLiteral("TOWAR-WAGA-OPAKOWANIA="),
        QStringLiteral("TOWAR-WAGA-NETTO="),
        QStringLiteral("TOWAR-TARA="),
        QStringLiteral("TOWAR-WAGA-BRUTTO="),
        QStringLiteral("TOWAR-KGO=0,00 zł"),
        QStringLiteral("TOWAR-CENA-EWIDENCYJNA=0,00 zł"),
        QStringLiteral("TOWAR-CENA2=0,00 zł"),
        QStringLiteral("TOWAR-CENA3=0,00 zł"),
        QStringLiteral("TOWAR-CENA-BRUTTO=") + z.Value(QStringLiteral("TOWAR-CENA-BRUTTO")),
        QStringLiteral("TOWAR-CENA-EUR="),
        QStringLiteral("TOWAR-DATA-ZAKUPU="),
        QStringLiteral("TOWAR-SPRZEDAZ-DO="),
        QStringLiteral("TOWAR-SPRZEDAŻ-OD="),
        QStringLiteral("TOWAR-RABAT-PROCENT=10%"),
        QStringLiteral("TOWAR-RABAT=10%"),
        QStringLiteral("TOWAR-KWOTA-DO-KSIĄŻKI=") + z.Value(QStringLiteral("TOWAR-KWOTA-DO-KSIĄŻKI")),
        QStringLiteral("TOWAR-KWOTA-DO-RYCZAŁTU=") + z.Value(QStringLiteral("TOWAR-KWOTA-DO-RYCZAŁTU")),
        QStringLiteral("TOWAR-KWOTA-DO-VAT=") + z.Value(QStringLiteral("TOWAR-KWOTA-DO-VAT")),
        QStringLiteral("TOWAR-CENA=10,00 zł"),
        QStringLiteral("TOWAR-ILOŚĆ=2"),
        QStringLiteral("TOWAR-STAWKAVAT=23%"),
        QStringLiteral("TOWAR-WARTOŚĆ=18,00 zł"),
        QStringLiteral("TOWAR-RABAT-KWOTA=2,00 zł"),
        QStringLiteral("TOWAR-CENA-PO-RABACIE=9,00 zł"),
        QStringLiteral("TOWAR-CENA-PO-RABACIE-PRZED-KOR=") + z.Value(QStringLiteral("TOWAR-CENA-PO-RABACIE-PRZED-KOR")),
        QStringLiteral("TOWAR-WARTOŚĆ-WG-CEN-ZAKUPU=0,00 zł"),
        QStringLiteral("TOWAR-WARTOŚĆ-WG-CEN-ZAKUPU-PRZED-KOR=0,00 zł"),
        QStringLiteral("TOWAR-WARTOŚĆ-PRZED-KOR=0,00 zł"),
        QStringLiteral("TOWAR-NETTO-NA-FAKTURZE=18,00 zł"),
    };
    // Comparing whole lists means that a key added, dropped, renamed or moved fails the test, even
    // when all the values are right.
    EXPECT_EQ(z.Lines(), oczekiwane);
}

// Which keys a line emits depends on its owner: a catalogue item stops after the common ones,
// while a document line adds amounts chosen by the document's correction, VAT-per-line and
// gross-price switches.
TEST_F(TekstyWydrukuTest, ZmiennePozycjiWedlugDokumentu)
{
    // A catalogue item: the thirty keys and five plain ones, money through the złoty text.
    TTowar katalog;
    katalog.SetNazwa(QStringLiteral("Wiertło"));
    katalog.SetCena(Kw("12.5"));
    katalog.SetIlosc(Kw("2"));
    TWoxStrings k;
    katalog.DodajZmienneZPrefiksem(k, QStringLiteral("T"));
    // This is an ASSERT because the next two checks read by index. Positions 0 to 29 are the
    // shared keys and 30 to 34 the plain ones, so CENA opens the second group and RABAT-KWOTA ends
    // it.
    ASSERT_EQ(k.Count(), 35);
    EXPECT_EQ(k.Strings(30), QStringLiteral("T-CENA=12,50 zł"));
    EXPECT_EQ(k.Strings(34), QStringLiteral("T-RABAT-KWOTA=0,00 zł"));

    struct Case {
        const char* opis;
        bool korekta, vatPozycji, brutto;
        // Key endings without the prefix; the loops below put X in front, so "-VAT-NA-FAKTURZE" is
        // looked up as X-VAT-NA-FAKTURZE.
        QStringList obecne, nieobecne;
    };
    // VAT per line brings the VAT, net and gross amounts together. Without it only one amount is
    // left, gross or net according to the price mode, and a correction repeats the chosen amounts
    // with the -PRZED-KOR ending.
    const Case przypadki[] = {
        {"korekta z VAT od pozycji", true, true, false,
         {"-VAT-NA-FAKTURZE-PRZED-KOR", "-NETTO-NA-FAKTURZE-PRZED-KOR", "-BRUTTO-NA-FAKTURZE-PRZED-KOR",
          "-VAT-NA-FAKTURZE", "-NETTO-NA-FAKTURZE", "-BRUTTO-NA-FAKTURZE", "-PRZEDKOREKTA-CENA"},
         {}},
        {"korekta brutto bez VAT od pozycji", true, false, true,
         {"-BRUTTO-NA-FAKTURZE-PRZED-KOR", "-BRUTTO-NA-FAKTURZE"},
         {"-VAT-NA-FAKTURZE-PRZED-KOR", "-NETTO-NA-FAKTURZE-PRZED-KOR", "-VAT-NA-FAKTURZE", "-NETTO-NA-FAKTURZE"}},
        {"faktura netto", false, false, false,
         {"-NETTO-NA-FAKTURZE"},
         {"-PRZEDKOREKTA-CENA", "-BRUTTO-NA-FAKTURZE", "-VAT-NA-FAKTURZE"}},
    };
    for (const Case& p : przypadki) {
        // Each case gets a fresh document, so no switch carries over from the case before.
        auto d = nowy();
        d->SetKorekta(p.korekta);
        d->SetVATdlaKazdejPozycji(p.vatPozycji);
        d->SetWgCenBrutto(p.brutto);
        // A quantity of zero makes the line worth nothing, yet RABAT-KWOTA must still come out as
        // 0,00 zł and not as an empty text.
        TTowar* t = linia(*d, "0", "5.00");
        TWoxStrings z;
        t->DodajZmienneZPrefiksem(z, QStringLiteral("X"));
        // The index is tested rather than the value, because a key can be present with an empty
        // value, and that differs from a key that was not emitted.
        for (const QString& klucz : p.obecne)
            EXPECT_GE(z.IndexOfName(QStringLiteral("X") + klucz), 0) << p.opis << " " << klucz.toStdString();
        for (const QString& klucz : p.nieobecne)
            EXPECT_LT(z.IndexOfName(QStringLiteral("X") + klucz), 0) << p.opis << " " << klucz.toStdString();
        EXPECT_EQ(z.Value(QStringLiteral("X-RABAT-KWOTA")), QStringLiteral("0,00 zł")) << p.opis;
    }
}

// Walks through one full fill of a złoty invoice with three lines and two VAT rates: the order of
// the groups, the totals, the transfer form, and then the keys that must be missing.
TEST_F(TekstyWydrukuTest, ZmienneFakturyZlotowej)
{
    auto f = faktura();
    TWoxStrings z;
    f->FillPlaceholders(z);
    const QStringList k = klucze(z);
    // The document's keys follow the object base's, in the table's order.
    const QStringList poczatek{QStringLiteral("NUMER"), QStringLiteral("NAZWA"), QStringLiteral("RODZAJ-DOKUMENTU"),
                               QStringLiteral("DOPISEK"), QStringLiteral("TYTUL-PRZELEWU"), QStringLiteral("DATA"),
                               QStringLiteral("DATA-CZAS"), QStringLiteral("DO-DOKUMENTU"), QStringLiteral("OBCY")};
    const int numer = k.indexOf(QStringLiteral("NUMER"));
    // Zero would mean that nothing comes before NUMER, but the object base's keys, starting with
    // GUID, have to be there. The ASSERT also stops on -1, before the position is used in mid().
    ASSERT_GT(numer, 0);
    EXPECT_EQ(k.mid(numer, poczatek.size()), poczatek);
    EXPECT_EQ(k.first(), QStringLiteral("GUID"));

    EXPECT_EQ(z.Value(QStringLiteral("NUMER")), QStringLiteral("FV/7/2026"));
    // The net total of 29,00 zł is 23,00 zł at 23% and 6,00 zł at 8%. VAT is then 5,29 + 0,48 =
    // 5,77 zł, which gives 34,77 zł gross.
    EXPECT_EQ(z.Value(QStringLiteral("BRUTTO")), QStringLiteral("34,77 zł"));
    EXPECT_EQ(z.Value(QStringLiteral("BRUTTO-SŁOWNIE")), KwotaSlownie(Kw("34.77")));
    EXPECT_EQ(z.Value(QStringLiteral("SUMA")), QStringLiteral("29,00 zł"));
    EXPECT_EQ(z.Value(QStringLiteral("PRZELEW")), QStringLiteral("TAK"));
    // On the transfer form the amount has leading asterisks and no currency, unlike the same sum
    // under BRUTTO.
    EXPECT_EQ(z.Value(QStringLiteral("!PRZELEW-KWOTA")), QStringLiteral("**34,77"));
    EXPECT_EQ(z.Value(QStringLiteral("!PRZELEW-NADAWCA1")), QStringLiteral("KOWALSKI & SYN")) << "the buyer pays";
    EXPECT_EQ(z.Value(QStringLiteral("!PRZELEW-ODBIORCA1")), QStringLiteral("WOX SP. Z O.O."));
    // Quantities are added per unit here: 2 and 3 szt make 5, and 1,5 kg stays apart. RAZEM-ILOŚĆ
    // below ignores units and adds 2 + 1,5 + 3 = 6,5.
    EXPECT_EQ(z.Value(QStringLiteral("RAZEM-WYKAZ-ILOŚCI")), QStringLiteral("5 szt, 1,5 kg"));
    EXPECT_EQ(z.Value(QStringLiteral("RAZEM-ILOŚĆ")), QStringLiteral("6,5"));
    // A złoty document: no currency keys nor their captions, the currency totals all the same.
    for (const char* brak : {"JEST-WALUTA", "WALUTA", "KURS", "TABELA", "RAZEM", "_WALUTA", "_KURS", "_TABELA", "_RAZEM",
                             "ZAPŁACONO", "KOREKTA", "TYTUŁ-KOREKTY"})
        EXPECT_LT(z.IndexOfName(QString::fromUtf8(brak)), 0) << brak;
    for (const char* jest : {"NETTO-WALUTA", "VAT-WALUTA", "BRUTTO-WALUTA", "TABELA-ITEMS", "TABELA-VAT", "_NETTO-WALUTA"})
        EXPECT_GE(z.IndexOfName(QString::fromUtf8(jest)), 0) << jest;

    // The lines, numbered from 1, each closed by its LP key; then the rate rows.
    const QStringList linia2 = zPrefiksem(z, QStringLiteral("TOWAR-2-"));
    ASSERT_FALSE(linia2.isEmpty());
    EXPECT_EQ(linia2.first(), QStringLiteral("TOWAR-2-NAZWA=Drut"));
    EXPECT_EQ(linia2.last(), QStringLiteral("TOWAR-2-LP=2"));
    // The invoice has three lines, so numbering must stop at TOWAR-3.
    EXPECT_TRUE(zPrefiksem(z, QStringLiteral("TOWAR-4-")).isEmpty());
    EXPECT_EQ(z.Value(QStringLiteral("VAT-1-STAWKA")), QStringLiteral("23%"));
    EXPECT_TRUE(zPrefiksem(z, QStringLiteral("VAT-1-LP")).isEmpty()) << "rate rows carry no LP key";
    // The last key of the last line comes before the first rate key, so the two groups do not mix.
    EXPECT_LT(k.indexOf(QStringLiteral("TOWAR-3-LP")), k.indexOf(QStringLiteral("VAT-1-STAWKA")));
    EXPECT_EQ(k.last(), QStringLiteral("DATA-DO-PIT"));
}

// The rate must come from the document's own fields. The currency number, rate and table name are
// all set by hand here, and the print has to repeat them.
TEST_F(TekstyWydrukuTest, KursFakturyWalutowejToJejWlasnyKurs)
{
    // Issued last month at 4,2500; whatever today's table says, the print shows that rate.
    auto f = nowy();
    f->SetNumer(QStringLiteral("FV/5/2026"));
    f->SetDataWystawienia(EncodeDateTime(2026, 5, 20));
    f->SetWaluta(22);
    f->SetKurs(Kw("4.25"));
    f->SetTabela(QStringLiteral("097/A/NBP/2026"));
    linia(*f, "1", "100.00");
    TWoxStrings z;
    f->FillPlaceholders(z);
    EXPECT_EQ(z.Value(QStringLiteral("JEST-WALUTA")), QStringLiteral("TAK"));
    EXPECT_EQ(z.Value(QStringLiteral("WALUTA")), QStringLiteral("EUR"));
    EXPECT_EQ(z.Value(QStringLiteral("KURS")), QStringLiteral("1 EUR=4,25 zł"));
    EXPECT_EQ(z.Value(QStringLiteral("TABELA")), QStringLiteral("097/A/NBP/2026"));
    EXPECT_EQ(z.Value(QStringLiteral("_WALUTA")), QStringLiteral("Waluta:EUR"));
    const QStringList k = klucze(z);
    // The captions must be neighbours, with _KURS straight after _WALUTA.
    EXPECT_EQ(k.indexOf(QStringLiteral("_KURS")), k.indexOf(QStringLiteral("_WALUTA")) + 1);

    // Without a rate the document prints as a złoty one.
    f->SetKurs(Currency());
    TWoxStrings bezKursu;
    f->FillPlaceholders(bezKursu);
    EXPECT_LT(bezKursu.IndexOfName(QStringLiteral("KURS")), 0);
}

// DATA-DO-VAT and DATA-DO-PIT are the dates the registers book the document under (a purchase's
// receipt date, a cash-method payment date), not simply its issue date.
TEST_F(TekstyWydrukuTest, DatyDoRejestrowZRegulKsiegowania)
{
    auto f = faktura();
    // The hook is global, so the old one is kept and restored once the fill is done.
    const auto dawny = KsiegowaniaFakturyHooks.Zaksiegowanie;
    KsiegowaniaFakturyHooks.Zaksiegowanie = [](TFaktura&, TZaksiegowanieFaktury& z) {
        z.PlanPIT = EncodeDateTime(2026, 3, 31);
        z.PlanVAT = EncodeDateTime(2026, 4, 2);
    };
    TWoxStrings z;
    f->FillPlaceholders(z);
    KsiegowaniaFakturyHooks.Zaksiegowanie = dawny;
    EXPECT_EQ(z.Value(QStringLiteral("DATA-DO-PIT")), DateTimeText(0, EncodeDateTime(2026, 3, 31)));
    EXPECT_EQ(z.Value(QStringLiteral("DATA-DO-VAT")), DateTimeText(0, EncodeDateTime(2026, 4, 2)));
}

// The print switches and figures are published properties of the document, as lists and
// table prints read them by name.
TEST_F(TekstyWydrukuTest, PrzelacznikiWydrukuSaWlasciwosciami)
{
    auto f = faktura();
    // Finds a property by its published name and reads it through its getter. A missing name is
    // reported with EXPECT, since a gtest ASSERT cannot be used in a function that returns a
    // value, and an empty QVariant is returned so that the remaining names are still checked.
    const auto wartosc = [&f](const char* nazwa) {
        const TPropInfo* p = f->ClassType().FindProperty(QString::fromLatin1(nazwa));
        EXPECT_NE(p, nullptr) << nazwa;
        return p ? p->Get(*f, *p) : QVariant();
    };
    EXPECT_EQ(wartosc("IloscStr").toString(), QStringLiteral("5 szt, 1,5 kg"));
    EXPECT_EQ(wartosc("ListaPozycji").toString(), f->GetListaPozycji());
    EXPECT_EQ(wartosc("QRcode").toString(), f->GetQRcode());
    EXPECT_TRUE(wartosc("MaKolumneVAT").toBool());
    EXPECT_TRUE(wartosc("DrukujCeny").toBool());
    // The values are dropped on purpose: for these names it is enough that the property exists and
    // its getter runs.
    for (const char* nazwa : {"SumaKosztowZakupuNetto", "SumaKosztowZakupuBrutto", "IleMarzyNetto", "MaPozycjezRabatemProcentowym",
                              "MaPozycjezRabatemKwotowym", "MaPozycjezWaga", "MaPozycjezCN", "MaPozycjezEAN", "InformacjaoCenach",
                              "DrukowacSlownie", "DrukowacKurs", "DrukowacZaplacono"})
        wartosc(nazwa);
}

// Purchase costs with VAT: an exempt line (a negative rate code) adds no VAT to its cost.
TEST_F(TekstyWydrukuTest, KosztZakupuBruttoBezVATDlaZwolnionych)
{
    auto f = nowy();
    TTowar* a = linia(*f, "1", "100.00", "23");
    a->SetCenaZakupu(Kw("50"));
    TTowar* b = linia(*f, "1", "100.00", "23");
    // The line is created at 23% and then switched to the negative code. Taken as a percentage, -1
    // would lower the cost of 40 to 39,60.
    b->SetStawkaVAT(Kw("-1"));
    b->SetCenaZakupu(Kw("40"));
    EXPECT_EQ(f->GetSumaKosztowZakupuNetto(), Kw("90"));
    // 50 with 23% VAT is 61,50, and the exempt 40 is added unchanged, which makes 101,50.
    EXPECT_EQ(f->GetSumaKosztowZakupuBrutto(), Kw("101.50"));
}

// A template row holding line or rate keys is repeated for each line or rate of the document,
// while the text around it stays where it was.
TEST_F(TekstyWydrukuTest, SekcjeWierszyWzorca)
{
    auto f = faktura();
    // The [TOWAR-...] row becomes three rows and the [VAT-...] row two. [VAT-LP] is numbered 1 and
    // 2 here, although FillPlaceholders gives rate rows no LP key, so the expansion supplies that
    // number itself.
    const QString wzorzec = QStringLiteral("Faktura\r\n[TOWAR-LP]. [TOWAR-NAZWA] [TOWAR-ILOŚĆ]\r\n[VAT-LP] [VAT-STAWKA]\r\n"
                                           "[KTOWAR-NAZWA]\r\n[TOWAR-NAZWA]\r\nkoniec");
    const QString wynik = f->PrzetworzTekst(wzorzec);
    EXPECT_EQ(wynik, QStringLiteral("Faktura\r\n1. Śruba M6 2\r\n2. Drut 1,5\r\n3. Nakrętka 3\r\n1 23%\r\n2 8%\r\n"
                                    "[KTOWAR-NAZWA]\r\n[TOWAR-NAZWA]\r\nkoniec"))
        << "only the first row of a kind is expanded; a correction row stays on an invoice";

    auto pusty = nowy();
    // The row goes together with its line break, so no blank line is left between a and b.
    EXPECT_EQ(pusty->PrzetworzTekst(QStringLiteral("a\r\n[TOWAR-NAZWA]\r\nb")), QStringLiteral("a\r\nb"))
        << "a document without lines loses the row";
}

TEST_F(TekstyWydrukuTest, KolejnoscKluczyFaktury)
{
    // The złoty fixture's own keys in emission order (party, line and rate keys left aside).
    auto f = faktura();
    TWoxStrings z;
    f->FillPlaceholders(z);
    QStringList wlasne;
    // Turns true at NUMER and stays true, which skips the object base's keys in front of it.
    bool start = false;
    for (const QString& k : klucze(z)) {
        start = start || k == QStringLiteral("NUMER");
        // The pattern wants a digit after the dash, so TOWAR-1-NAZWA is left out but VAT-WALUTA is
        // kept. The party prefixes are matched at the start only, which keeps _NABYWCA and
        // HTML-NABYWCA in the list.
        if (!start || k.startsWith(QStringLiteral("NABYWCA")) || k.startsWith(QStringLiteral("SPRZEDAWCA")) ||
            k.contains(QRegularExpression(QStringLiteral("^(TOWAR|VAT)-\\d"))))
            continue;
        wlasne << k;
    }
    // Captions follow their own rules: _TYTUŁ-KOREKTY is expected on an ordinary invoice, although
    // the TYTUŁ-KOREKTY value itself is absent there.
    const QString oczekiwane = QStringLiteral(
        "NUMER NAZWA RODZAJ-DOKUMENTU DOPISEK TYTUL-PRZELEWU DATA DATA-CZAS DO-DOKUMENTU OBCY DATA-WYSTAWIENIA "
        "DATA-SPRZEDAŻY DATA-WYSYŁKI DATA-ZAMÓWIENIA NUMER-ZAMÓWIENIA DATA-ZAPŁATY TREŚĆ STOPKA SUMA BRUTTO "
        "BRUTTO-SŁOWNIE VAT NETTO FORMA-PŁATNOŚCI PRZELEW TERMIN-PŁATNOŚCI POZOSTAJE-DO-ZAPŁATY FORMA-DOSTAWY "
        "NR-LISTU-PRZEWOZOWEGO !PRZELEW-NADAWCA !PRZELEW-NADAWCA1 !PRZELEW-NADAWCA2 !PRZELEW-NADAWCA-KONTO "
        "!PRZELEW-KWOTA !PRZELEW-ODBIORCA !PRZELEW-ODBIORCA1 !PRZELEW-ODBIORCA2 !PRZELEW-ODBIORCA-KONTO "
        "!PRZELEW-TYTUL !PRZELEW-TYTUL1 !PRZELEW-TYTUL2 TEKST-PRZED TEKST-PO TEKST-NA-DOLE NETTO-WALUTA VAT-WALUTA "
        "BRUTTO-WALUTA CENY WAGA-NETTO WAGA-BRUTTO-BEZ-TARY TARA-TOWARÓW TARA WAGA-BRUTTO RAZEM-WYKAZ-ILOŚCI "
        "RAZEM-ILOŚĆ _NUMER _NAZWA _RODZAJ-DOKUMENTU _TYTUL-PRZELEWU _DATA _DATA-WYSTAWIENIA _DATA-SPRZEDAŻY "
        "_DATA-WYSYŁKI _DATA-ZAMÓWIENIA _NUMER-ZAMÓWIENIA _DATA-ZAPŁATY _TREŚĆ _SUMA _BRUTTO _BRUTTO-SŁOWNIE _VAT "
        "_NETTO _FORMA-PŁATNOŚCI _TERMIN-PŁATNOŚCI _POZOSTAJE-DO-ZAPŁATY _FORMA-DOSTAWY _NR-LISTU-PRZEWOZOWEGO "
        "_NETTO-WALUTA _VAT-WALUTA _BRUTTO-WALUTA _SPRZEDAWCA _NABYWCA _CENY _TYTUŁ-KOREKTY _WAGA-NETTO _TARA "
        "_WAGA-BRUTTO _RAZEM-ILOŚĆ HTML-SPRZEDAWCA HTML-NABYWCA HTML-KOPERTA TABELA-ITEMS TABELA-VAT KWOTA-DO-VAT "
        "KWOTA-DO-PIT KWOTA-DO-RYCZAŁTU DATA-DO-VAT DATA-DO-PIT");
    EXPECT_EQ(wlasne.join(QLatin1Char(' ')), oczekiwane);
}

// "Pełne dane sprzedawcy" and "Pełne dane nabywcy" set, an invoice printing: the seller's card is
// the seller's variant (no PESEL, identity card nor vehicle, its BDO and contacts still there),
// the buyer's card the buyer's variant with all of them.
TEST_F(TekstyWydrukuTest, KartaSprzedawcyBezDanychOsobowych)
{
    opcja(201, true);
    opcja(202, true);
    const auto dawne = DrukujeFakture;
    // The card variants depend on an invoice being printed, so the test answers yes for the length
    // of the fill.
    DrukujeFakture = [] { return true; };
    auto f = faktura();
    // Both parties get the same data, so a difference between the two cards can only come from the
    // variant chosen, not from an empty field.
    for (TDane* d : {f->Sprzedawca(), f->Nabywca()}) {
        d->SetPESEL(QStringLiteral("44051401359"));
        d->SetDowod(QStringLiteral("ABC123456"));
        d->SetDowodWystawca(QStringLiteral("Prezydent m.st. Warszawy"));
        d->SetSamochod(QStringLiteral("WX 12345"));
        d->SetBDO(QStringLiteral("000012345"));
    }
    TWoxStrings z;
    f->FillPlaceholders(z);
    DrukujeFakture = dawne;
    // The seller's vehicle row looks for the caption alone, so a caption left behind without its
    // number would fail too.
    const struct {
        const char* klucz;
        const char* tekst;
        bool jest;
    } przypadki[] = {
        {"HTML-SPRZEDAWCA", "PESEL 44051401359", false},
        {"HTML-SPRZEDAWCA", "ABC123456", false},
        {"HTML-SPRZEDAWCA", "numer rejestracyjny pojazdu", false},
        {"HTML-SPRZEDAWCA", "BDO 000012345", true},
        {"HTML-SPRZEDAWCA", "NIP 5260250274", true},
        {"HTML-NABYWCA", "PESEL 44051401359", true},
        {"HTML-NABYWCA", "Dowód osobisty ABC123456", true},
        {"HTML-NABYWCA", "numer rejestracyjny pojazdu: WX 12345", true},
    };
    for (const auto& c : przypadki) {
        const QString karta = z.Value(QString::fromLatin1(c.klucz));
        // One comparison serves both directions: the text must be found where jest is true and be
        // absent where it is false. The whole card is printed on failure.
        EXPECT_EQ(karta.contains(QString::fromUtf8(c.tekst)), c.jest) << c.klucz << ": " << c.tekst << "\n" << karta.toStdString();
    }
}
