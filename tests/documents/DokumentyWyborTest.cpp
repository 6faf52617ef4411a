// Lookups and pickers: amounts for fiscal devices, markings, deduction texts, goods by EAN,
// the invoice picker (newest first, last year by default) and per-rate sums of invoices.
#include "DokumentyFixture.h"

#include "core/woxStrings.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPodsumowanieStawek.h"
#include "store/woxBazaX1.h"

#include <QDate>

namespace {

// Takes the picker hook away before the base teardown. A hook set by a test may hold references to
// that test's locals, so one left in place would reach variables that no longer exist.
class DokumentyWyborTest : public DokumentyTest {
protected:
    void TearDown() override
    {
        PickHook = nullptr;
        DokumentyTest::TearDown();
    }
};

// A whole amount ends with the point alone; any fraction gives two digits of grosze, also one
// that rounds to a whole złoty (as the fiscal printer's own number text writes it).
TEST(KwotaDlaDrukarkiTest, ZaokraglaDoGroszyPrzedPodzialem)
{
    // Halves go away from zero: 12.985 gives 12.99, where rounding to even would give 12.98, and
    // -12.995 gives -13.00. The choice between "12." and "12.00" is made on the amount before
    // rounding, so 12.001 still gets its two digits.
    const std::pair<const char*, const char*> przypadki[] = {
        {"12", "12."},          {"12.50", "12.50"},   {"0.05", "0.05"},    {"100", "100."},
        {"12.995", "13.00"},    {"12.994", "12.99"},  {"12.985", "12.99"}, {"-12.50", "-12.50"},
        {"-12.995", "-13.00"},  {"-0.05", "-0.05"},   {"0.004", "0.00"},   {"1234567.8", "1234567.80"},
        {"12.001", "12.00"},
    };
    for (const auto& [kwota, tekst] : przypadki)
        EXPECT_EQ(KwotaDlaDrukarki(Kw(kwota)), QString::fromLatin1(tekst)) << kwota;
}

TEST(OznaczeniaTest, CaleSlowoPrzedZnakiemRownosci)
{
    struct Przypadek {
        const char* oznaczenia;
        const char* oznaczenie;
        bool jest;
    };
    // The sought marking is cut at the equals sign and compared with whole words, ignoring case.
    // "RO=1" therefore looks for RO, while "=FP" looks for an empty text, which counts as present
    // in "FP RO" just as it does in an empty list. R must not match inside RO, nor FP inside FPX.
    const Przypadek przypadki[] = {
        {"FP RO WEW", "ro", true}, {"FP RO WEW", "R", false}, {"FP RO", "RO=1", true},
        {"", "", true},            {"", "FP", false},         {"FP RO", "=FP", true},
        {"FPX RO", "FP", false},   {"GTU_01  GTU_12", "gtu_12", true},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(MaOznaczenie(QString::fromLatin1(p.oznaczenia), QString::fromLatin1(p.oznaczenie)), p.jest)
            << p.oznaczenia << " / " << p.oznaczenie;
}

TEST(KsiegowaniaZakupuTest, TekstyIRodzajeSpozaZakresu)
{
    EXPECT_EQ(NazwaKsiegowaniaZakupu(0), QStringLiteral("pełne odliczenie VAT"));
    EXPECT_EQ(NazwaKsiegowaniaZakupu(14), QStringLiteral("zakup środka trwałego (samochód osobowy, 50% VAT)"));
    // 8 is a kind inside the list that means no posting, while 15 and 127 lie past the last kind,
    // 14. 136 is 128 + 8, so without its high bit it lands on 8 again.
    for (quint8 r : {quint8(8), quint8(15), quint8(127), quint8(136)})
        EXPECT_EQ(NazwaKsiegowaniaZakupu(r), QStringLiteral("nie księguj")) << int(r);
    EXPECT_EQ(NazwaKsiegowaniaZakupu(129), NazwaKsiegowaniaZakupu(1)) << "only the low seven bits count";
    TWoxStrings linie;
    // A line already in the list shows that filling replaces the contents: 15 lines are expected
    // afterwards, not 16.
    linie.Add(QStringLiteral("stara"));
    ListaKsiegowanZakupu(linie);
    ASSERT_EQ(linie.Count(), 15);
    EXPECT_EQ(linie.Strings(8), QStringLiteral("nie księguj"));
    // Info carries the number of the kind, so a chosen line can be turned back into a kind without
    // reading its text.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(linie.Info(i), i);
}

TEST_F(DokumentyWyborTest, TowarPoEANTakzeWPlikachDodatkowych)
{
    auto* a = new TTowar();
    a->SetNazwa(QStringLiteral("Łopata"));
    a->SetEAN(QStringLiteral("5901234123457"));
    BazaTowarow()->AddItem(a);
    // The second item goes straight into one of the extra files, so finding it proves that the
    // search goes beyond the main store.
    TBazaX1* shard = BazaTowarow()->PlikiDodatkowe().at(3).Baza;
    auto* b = new TTowar();
    b->SetNazwa(QStringLiteral("Grabie"));
    b->SetEAN(QStringLiteral("40123455abc"));
    shard->AddItem(b);

    EXPECT_EQ(ZnajdzTowarPoEAN(QStringLiteral("5901234123457")), a);
    EXPECT_EQ(ZnajdzTowarPoEAN(QStringLiteral("40123455abc")), b);
    EXPECT_EQ(ZnajdzTowarPoEAN(QStringLiteral("40123455ABC")), nullptr) << "case counts";
    // With false the search stays in the store it was given, and this item lies in an extra file.
    EXPECT_EQ(ZnajdzTowarPoEANWBazie(BazaTowarow(), QStringLiteral("40123455abc"), false), nullptr);
    // An empty code finds nothing, and a null store in the next check is answered with null too.
    EXPECT_EQ(ZnajdzTowarPoEANWBazie(BazaTowarow(), QString(), true), nullptr);
    EXPECT_EQ(ZnajdzTowarPoEANWBazie(nullptr, QStringLiteral("5901234123457"), true), nullptr);
}

TEST(PorownajTowaryTest, NazwaBezWielkosciLiterPotemEAN)
{
    // In a plain character comparison "abc" would come after "ABD", so the first row also shows
    // that case is ignored. The EAN decides only between equal names and ignores case as well,
    // unlike the lookup by EAN, where case counts.
    const struct {
        const char *nazwaA, *eanA, *nazwaB, *eanB;
        int znak;
    } przypadki[] = {
        {"abc", "2", "ABD", "1", -1},   // the name decides before the EAN
        {"Farba", "1", "farba", "2", -1},
        {"farba", "X9", "FARBA", "x9", 0},
        {"b", "", "a", "", 1},
        {"Farba", "b", "Farba", "A", 1},
    };
    for (const auto& c : przypadki) {
        TTowar a, b;
        a.SetNazwa(QString::fromLatin1(c.nazwaA));
        a.SetEAN(QString::fromLatin1(c.eanA));
        b.SetNazwa(QString::fromLatin1(c.nazwaB));
        b.SetEAN(QString::fromLatin1(c.eanB));
        const int n = PorownajTowaryNazwaEAN(a, b);
        // Only the sign of the result is compared, so the function may return a number of any
        // size.
        EXPECT_EQ((n > 0) - (n < 0), c.znak) << c.nazwaA << " " << c.eanA << " / " << c.nazwaB << " " << c.eanB;
    }
}

// The shared warehouse list: the goods store and its extra files, those in use only unless all
// are asked for, a loaded store with its count; one list refilled by every call.
TEST_F(DokumentyWyborTest, ListaMagazynowWspolnaZLiczbaObiektow)
{
    BazaTowarow()->AddItem(new TTowar());
    TBazaX1* trzeci = BazaTowarow()->PlikiDodatkowe().at(2).Baza;
    trzeci->AddItem(new TTowar());
    trzeci->AddItem(new TTowar());
    TWoxStrings& uzywane = ListaMagazynow(false);
    // One item in the main store and two in the third extra file: the empty extra files are left
    // out, and the counts 1 and 2 close the respective lines.
    ASSERT_EQ(uzywane.Count(), 2);
    EXPECT_EQ(uzywane.Objects(0), BazaTowarow());
    EXPECT_EQ(uzywane.Objects(1), trzeci);
    EXPECT_TRUE(uzywane.Strings(1).endsWith(QStringLiteral(" · 2"))) << uzywane.Strings(1).toStdString();
    EXPECT_TRUE(uzywane.Strings(0).endsWith(QStringLiteral(" · 1"))) << uzywane.Strings(0).toStdString();

    // Both references name the same list, so this call also replaces what the first one shows.
    // Checks on the shorter list have to come before it.
    TWoxStrings& wszystkie = ListaMagazynow(true);
    EXPECT_EQ(&wszystkie, &uzywane) << "one shared list";
    EXPECT_EQ(wszystkie.Count(), 1 + int(BazaTowarow()->PlikiDodatkowe().size()));
    TWoxStrings kopia;
    // This variant fills a list owned by the caller, which later calls of ListaMagazynow leave
    // alone.
    WypelnijListeMagazynow(kopia, false);
    ASSERT_EQ(kopia.Count(), 2);
    EXPECT_EQ(kopia.Objects(1), trzeci);
    EXPECT_EQ(kopia.Strings(1), ListaMagazynow(false).Strings(1));
}

TEST_F(DokumentyWyborTest, WyborFakturyNajnowszeNajpierwZOstatniegoRoku)
{
    const TDateTime dzis = Date();
    // The order of adding differs from the order of dates on purpose, so that sorting by date and
    // reading the store backwards give different results.
    const std::pair<const char*, int> faktury[] = {{"FV stara", 400}, {"FV 1", 30}, {"FV 3", 1}, {"FV 2", 10}};
    for (const auto& [numer, dni] : faktury) {
        auto* f = new TFaktura();
        f->SetNumer(QString::fromLatin1(numer));
        f->SetDataWystawienia(dzis - dni);
        linia(*f, "1", "10");
        BazaFaktur()->AddItem(f);
    }
    QStringList pokazane;
    QString tytul;
    PickHook = [&](const QStringList& lines, int, const QString& caption, const QString&) {
        pokazane = lines;
        tytul = caption;
        TPickResult r;
        r.Chosen = true;
        // By date the lines are FV 3, FV 2, FV 1, so index 1 is FV 2. Reading the store from its
        // end would put FV 3 there instead.
        r.Index = 1;
        return r;
    };
    // The last two arguments are the date range; zeros ask for the default one.
    TFaktura* wybrana = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0);
    ASSERT_NE(wybrana, nullptr);
    EXPECT_EQ(wybrana->Numer(), QStringLiteral("FV 2"));
    EXPECT_EQ(tytul, QStringLiteral("Wybierz fakturę"));
    ASSERT_EQ(pokazane.size(), 3) << "older than 365 days is left out";

    // The generic picker reads the store from its end.
    TWoxStrings linie;
    // No date limit applies here, so all four invoices are listed. FV 2 comes first because it was
    // added last, though FV 3 has the later date.
    WypelnijListeNajnowszych(linie, BazaFaktur(), TFaktura::StaticClass());
    ASSERT_EQ(linie.Count(), 4);
    EXPECT_EQ(dynamic_cast<TFaktura*>(linie.Objects(0))->Numer(), QStringLiteral("FV 2"));
    EXPECT_EQ(dynamic_cast<TFaktura*>(linie.Objects(3))->Numer(), QStringLiteral("FV stara"));

    // A default result has nothing chosen, as when the user closes the picker.
    PickHook = [](const QStringList&, int, const QString&, const QString&) { return TPickResult(); };
    EXPECT_THROW(WybierzFakture(0, 0, QStringLiteral("x"), 0, 0), EAbort) << "nothing chosen cancels silently";
    ScriptedMessages::instance().clear();
    QString blad;
    try {
        // No invoice has a date in this range. The hook set above would cancel as well, so the
        // exception alone proves little; the text about the empty list is what tells the two cases
        // apart.
        WybierzFakture(0, 0, QStringLiteral("x"), QDateToDateTime(QDate(2001, 1, 1)), QDateToDateTime(QDate(2001, 2, 1)));
        ADD_FAILURE() << "an empty list must cancel";
    } catch (const Exception& e) {
        blad = e.Message();
    }
    // The text may come with the exception or as a shown message, so both are gathered before the
    // check.
    for (const auto& m : ScriptedMessages::instance().shown)
        blad += m.text;
    EXPECT_TRUE(blad.contains(QStringLiteral("Niestety, lista jest pusta."))) << blad.toStdString();
}

TEST_F(DokumentyWyborTest, SumaStawekFakturyIJejKorekty)
{
    auto* oryginal = new TFaktura();
    oryginal->SetNumer(QStringLiteral("FV 1"));
    linia(*oryginal, "1", "100", "23");
    linia(*oryginal, "1", "50", "8");
    BazaFaktur()->AddItem(oryginal);
    auto k = nowy(TKorekta::StaticClass());
    k->SetKorekta(true);
    k->SetGUID_FakturyKorygowanej(oryginal->sGUID());
    TTowar* a = linia(*k, "1", "90", "23");
    // The values before the correction make the line count as a difference: 90 - 100 = -10 net at
    // 23%. The 8% line below is the same before and after, so it adds 0.
    a->SetIloscPrzedKorekta(Kw("1"));
    a->SetCenaPrzedKorekta(Kw("100"));
    a->SetStawkaVATPrzedKorekta(Kw("23"));
    TTowar* b = linia(*k, "1", "50", "8");
    b->SetIloscPrzedKorekta(Kw("1"));
    b->SetCenaPrzedKorekta(Kw("50"));
    b->SetStawkaVATPrzedKorekta(Kw("8"));
    auto trzecia = nowy();
    linia(*trzecia, "2", "10", "23");

    TwoxObjectList faktury;
    faktury.Add(oryginal);
    faktury.Add(k.get());
    faktury.Add(trzecia.get());
    TwoxObjectList wiersze;
    // Starting from 999 shows that the totals are overwritten, not added to.
    Currency netto = Kw("999"), brutto = Kw("999");
    SumujStawkiFaktur(faktury, &wiersze, &netto, &brutto);
    ASSERT_EQ(wiersze.Count(), 2);
    auto* w23 = dynamic_cast<TPodsumowanieStawek*>(wiersze.GetItem(0));
    auto* w8 = dynamic_cast<TPodsumowanieStawek*>(wiersze.GetItem(1));
    ASSERT_TRUE(w23 && w8);
    EXPECT_EQ(w23->StawkaVAT, Kw("23"));
    // The number counts invoices having the rate. All three have 23%; the original and the
    // correction have 8%, and the correction counts although its 8% line changes nothing.
    EXPECT_EQ(w23->ilosc, 3);
    EXPECT_EQ(w8->ilosc, 2);
    EXPECT_EQ(w23->Faktura, oryginal) << "a row keeps the invoice that opened it";
    // The invoice 150 + its correction (-10) + 20.
    EXPECT_EQ(netto, Kw("160"));
    // Gross by invoice: 150 + 23 + 4 = 177, then -10 - 2.30 = -12.30, then 20 + 4.60 = 24.60,
    // together 189.30.
    EXPECT_EQ(brutto, Kw("189.30"));
    // Without a rows list only the totals come back; a second run starts from 0.
    Currency tylkoNetto;
    SumujStawkiFaktur(faktury, nullptr, &tylkoNetto, nullptr);
    EXPECT_EQ(tylkoNetto, Kw("160"));
    // The rows are left to the caller to free. The invoices in the other list are not freed here,
    // since the store or a unique_ptr holds them.
    wiersze.FreeAll();
}

} // namespace
