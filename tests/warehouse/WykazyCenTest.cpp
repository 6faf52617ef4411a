// Dynamic price indexes: what enters them (warehouse link, quantity, net price, code; no
// corrections), the lookup by warehouse GUID, code and date range (the entry stored last wins),
// the purchase price of a line with the option on and off, and invalidation by store changes.
#include "MagazynFixture.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxStatus.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_Zakupy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDate>

#include <functional>

namespace {

// Stores small sales and purchase documents for one goods item and checks which price the dynamic
// indexes give back. The fixture links the indexes to the stores, switches on the dynamic purchase
// price and gives the item a stored price of 1, which no test document uses, so a fallback is easy
// to recognise. zapisz() completes a document before adding it to its store, and the next price
// query has to reflect it without an explicit rebuild. Dates are midnights in 2025, so range
// limits compare as whole days.
TDateTime dzien(int m, int d) { return QDateTimeToDateTime(QDateTime(QDate(2025, m, d), QTime(0, 0))); }

class WykazyCenTest : public MagazynTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps below use its stores and helpers. The
        // purchase store is fetched before the indexes are linked to the stores.
        MagazynTest::SetUp();
        zakupy = BazaZakupow();
        PowiazWykazyCenZBazami();
        // The options as the settings give them (the cache is read again from them).
        MagUstawienia::wartosci[95] = true;
        // The option is set both in the settings and in the cached copy, so that the two agree
        // whichever is read.
        MagUstawienia::wartosci[96] = false;
        UstawieniaCached.DynamicznaCenaZakupu = true;
        UstawieniaCached.DynamicznaCenaWgKodu = false;
        a = towar(QStringLiteral("Łyżka"), "100");
        a->SetEAN(QStringLiteral("5900000000001"));
        a->Set_CenaZakupu(Ilo("1"));
    }
    void TearDown() override
    {
        // The purchase store was added by this fixture, so it is removed here, before the base
        // class takes down the rest.
        delete BazaX1WgNumeru(baza_ZakupyX3);
        MagazynTest::TearDown();
    }
    // A stored document of the class with one line of the item.
    TFaktura* zapisz(TBazaX1* baza, const TwoxClass& klasa, TDateTime data, const char* ilosc, const char* cena,
                     const QString& kod = QStringLiteral("5900000000001"), bool korekta = false)
    {
        TFaktura* f = dokument(klasa).release();
        f->SetDataWystawienia(data);
        // Numbers follow the store's count, so the first document in an empty store is D/1, the
        // number the purchase price test expects.
        f->SetNumer(QStringLiteral("D/%1").arg(baza->Count() + 1));
        f->SetKorekta(korekta);
        TTowar* l = new TTowar(0, f);
        // The line is linked to item a in all calls. A different kod changes just the code on the
        // line, which lets a test separate the search by GUID from the search by code.
        l->SetGUID_Magazynu(a->sGUID());
        l->SetEAN(kod);
        l->SetIlosc(Ilo(ilosc));
        l->SetCena(Ilo(cena));
        l->SetStawkaVAT(Ilo("23"));
        f->DodajPozycje(l);
        baza->AddItem(f);
        return f;
    }
    TBazaX1* zakupy = nullptr;
    TTowar* a = nullptr;
};

TEST_F(WykazyCenTest, CoTrafiaDoWykazuSprzedazy)
{
    // The later rows each spoil one property of the ordinary line in the first row, so a failure
    // points to a single rule. A line kept out of the index gives a sale price of zero.
    const struct {
        const char* opis;
        const char* ilosc;
        const char* cena;
        QString kod;
        bool korekta;
        bool wchodzi;
    } przypadki[] = {
        {"zwykła linia", "1", "12", QStringLiteral("5900000000001"), false, true},
        {"bez kodu", "1", "12", QString(), false, false},
        {"ilość 0", "0", "12", QStringLiteral("5900000000001"), false, false},
        {"cena 0", "1", "0", QStringLiteral("5900000000001"), false, false},
        {"korekta", "1", "12", QStringLiteral("5900000000001"), true, false},
    };
    for (const auto& p : przypadki) {
        zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(3, 1), p.ilosc, p.cena, p.kod, p.korekta);
        EXPECT_EQ(WykazSprzedazy().Wpisy().size(), p.wchodzi ? 1u : 0u) << p.opis;
        EXPECT_EQ(CenaSprzedazy(*a), p.wchodzi ? Ilo("12") : Currency()) << p.opis;
        // The fixture is rebuilt after a row, otherwise the ordinary line would still supply 12 to
        // the rows that expect nothing.
        TearDown();
        SetUp();
    }
}

// A rebuild of either index shows its progress at every hundredth document of a store.
TEST_F(WykazyCenTest, PrzeliczenieWykazowPokazujePostep)
{
    // With 101 invoices the positions 0 and 100 are both reported, which shows the step of a
    // hundred. The single purchase document gives just position 0.
    for (int i = 0; i < 101; ++i)
        zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(3, 1), "1", "12");
    zapisz(zakupy, TFaZakupowa::StaticClass(), dzien(2, 1), "1", "10");
    QStringList postep;
    const auto dawny = StatusHooks.PokazPostep;
    StatusHooks.PokazPostep = [&](int p, int n, const QString& t) { postep << QStringLiteral("%1/%2 %3").arg(p).arg(n).arg(t); };
    WykazSprzedazy().Przelicz();
    WykazZakupow().Przelicz();
    // The hook writes to a local list, so the old one is put back as soon as both rebuilds are
    // done.
    StatusHooks.PokazPostep = dawny;
    EXPECT_EQ(postep, (QStringList{QStringLiteral("0/101 Przeliczam dynamiczne ceny sprzedaży z faktur 0 poz."),
                                   QStringLiteral("100/101 Przeliczam dynamiczne ceny sprzedaży z faktur 100 poz."),
                                   QStringLiteral("0/1 Przeliczam dynamiczne ceny zakupu 0 poz.")}));
}

// Either rebuild shows the hourglass and takes it away when done.
TEST_F(WykazyCenTest, PrzeliczenieWykazowPodKlepsydra)
{
    zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(3, 1), "1", "12");
    QStringList klepsydra;
    const auto dawna = AppHooks.Hourglass;
    AppHooks.Hourglass = [&klepsydra](bool on) { klepsydra << (on ? QStringLiteral("on") : QStringLiteral("off")); };
    const struct {
        const char* wykaz;
        std::function<void()> przelicz;
    } przypadki[] = {{"sale", [] { WykazSprzedazy().Przelicz(); }}, {"purchase", [] { WykazZakupow().Przelicz(); }}};
    for (const auto& c : przypadki) {
        // Clearing the record makes both rebuilds prove their own on and off pair.
        klepsydra.clear();
        c.przelicz();
        EXPECT_EQ(klepsydra, (QStringList{QStringLiteral("on"), QStringLiteral("off")})) << c.wykaz;
    }
    AppHooks.Hourglass = dawna;
}

TEST_F(WykazyCenTest, ZnajdzWedlugZakresuDatIKodu)
{
    zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(3, 10), "1", "30");   // stored first, latest date
    zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(2, 1), "1", "20");
    zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(1, 5), "1", "10", QStringLiteral("KOD-B"));
    const QString g = a->sGUID();
    // A date of 0 leaves that end of the range open, and the latest date is passed before the
    // earliest. From 10 January to 1 March the 30 is too late and the 10 too early, leaving 20.
    // With the range starting on 1 January both 20 and 10 fit, and 10 wins because it was stored
    // later.
    const struct {
        const char* opis;
        QString guid, kod;
        TDateTime najpozniej, najwczesniej;
        const char* cena;   // nullptr: none
    } przypadki[] = {
        {"bez dat: zapisany ostatni, nie najpóźniejszy", g, QString(), 0, 0, "10"},
        {"od 10 stycznia do 1 marca", g, QString(), dzien(3, 1), dzien(1, 10), "20"},
        {"do 1 marca: zapisany ostatni w zakresie", g, QString(), dzien(3, 1), dzien(1, 1), "10"},
        {"do 31 stycznia", g, QString(), dzien(1, 31), dzien(1, 1), "10"},
        {"zakres przed wszystkimi", g, QString(), dzien(1, 4), dzien(1, 1), nullptr},
        {"kod zawęża", g, QStringLiteral("5900000000001"), 0, 0, "20"},
        {"kod bez GUID", QString(), QStringLiteral("KOD-B"), 0, 0, "10"},
        {"obcy GUID", QStringLiteral("{00000000-0000-0000-0000-000000000001}"), QString(), 0, 0, nullptr},
    };
    for (const auto& p : przypadki) {
        const TSprzedaz* s = WykazSprzedazy().Znajdz(p.guid, p.kod, p.najpozniej, p.najwczesniej);
        // No match is reported as a null pointer, so the price is read only when an entry was
        // found.
        if (!p.cena) {
            EXPECT_EQ(s, nullptr) << p.opis;
            continue;
        }
        EXPECT_NE(s, nullptr) << p.opis;
        if (s)
            EXPECT_EQ(s->CenaNetto, Ilo(p.cena)) << p.opis;
    }
}

TEST_F(WykazyCenTest, CenaZakupuPozycjiWedlugDatyIOpcji)
{
    zapisz(zakupy, TFaZakupowa::StaticClass(), dzien(2, 1), "5", "4");
    zapisz(zakupy, TFaZakupowa::StaticClass(), dzien(3, 20), "5", "6");
    EXPECT_EQ(a->CenaZakupu(), Ilo("6")) << "the catalogue item follows its last purchase";
    // The document is built but not stored, so its line does not enter an index. The pair keeps
    // the document alive for as long as the raw line pointer is in use.
    auto linia = [&](TDateTime data) {
        std::unique_ptr<TFaktura> f = dokument();
        f->SetDataWystawienia(data);
        auto* l = new TTowar(0, f.get());
        l->SetGUID_Magazynu(a->sGUID());
        l->Set_CenaZakupu(Ilo("1"));
        f->DodajPozycje(l);
        return std::make_pair(std::move(f), l);
    };
    auto [f1, l1] = linia(dzien(3, 1));
    // The purchase at 6 is dated 20 March, after this line, so the one at 4 applies. The catalogue
    // item has no such date limit and takes the 6.
    EXPECT_EQ(l1->CenaZakupu(), Ilo("4")) << "a line dated 1 March finds the purchase of 1 February";
    EXPECT_EQ(NumerFakturyZakupu(*l1), QStringLiteral("D/1"));
    auto [f2, l2] = linia(dzien(1, 15));
    EXPECT_EQ(l2->CenaZakupu(), Ilo("1")) << "earlier than every purchase: the stored price";
    // Both places are switched off together, as they were switched on in SetUp. The line and the
    // catalogue item then return their stored price of 1.
    UstawieniaCached.DynamicznaCenaZakupu = false;
    MagUstawienia::wartosci[95] = false;
    EXPECT_EQ(l1->CenaZakupu(), Ilo("1")) << "option off: the stored price";
    EXPECT_EQ(a->CenaZakupu(), Ilo("1"));
    // The lines are taken out of their documents before they are deleted, so no document is left
    // with a pointer to freed memory.
    f1->Pozycje()->RemoveItem(l1);
    f2->Pozycje()->RemoveItem(l2);
    delete l1;
    delete l2;
}

TEST_F(WykazyCenTest, ZmianaTowaruUniewaznia)
{
    zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(3, 1), "1", "12");
    // This read brings the sales index up to date, which gives the following checks a known state
    // to start from.
    EXPECT_EQ(CenaSprzedazy(*a), Ilo("12"));
    EXPECT_TRUE(WykazSprzedazy().Aktualny());
    const qint64 wersja = WersjaDanych();
    towar(QStringLiteral("Nowy"), "0");
    EXPECT_FALSE(WykazSprzedazy().Aktualny()) << "a goods item saved clears both indexes";
    EXPECT_FALSE(WykazZakupow().Aktualny());
    // The data version must grow as well, so a value remembered under the old number can be
    // recognised as outdated.
    EXPECT_GT(WersjaDanych(), wersja);
    zapisz(BazaFaktur(), TFaktura::StaticClass(), dzien(3, 2), "1", "15");
    EXPECT_EQ(CenaSprzedazy(*a), Ilo("15")) << "a new invoice is seen after the rebuild";
}

} // namespace
