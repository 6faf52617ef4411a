// The movement index: exact sums against the movements themselves, what it leaves out, that it
// answers from memory (no rebuild per read, one movement entered without a rebuild), the
// per-document lists, and the benchmark over 100 000 movements.
#include "MagazynFixture.h"

#include "core/woxUtils.h"
#include "shell/woxDiagnostyka.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Compares the answers of the movement index with sums worked out separately in the tests, and
// uses its rebuild counter to tell a lookup from a recalculation. ruch() adds movements through
// AddItem, the store's usual way in, while wczytany() joins them to the underlying list for large
// data sets. After such a bulk load the tests call Uniewaznij() before they read, so that the
// index takes in the new movements. Reads go through WykazRuchow(), through the item's own
// Ilosc(), or through the static queries of TRuch.
class WykazRuchowTest : public MagazynTest {
protected:
    // The movement stays in the store, and the returned pointer lets a test delete or change that
    // same object later.
    TRuch* ruch(const QString& guidTowaru, const char* ilosc, const QString& guidDokumentu = QString())
    {
        auto* r = new TRuch();
        r->SetGUID_Towaru(guidTowaru);
        r->SetGUID_Dokumentu(guidDokumentu);
        r->SetIlosc(Ilo(ilosc));
        BazaRuchow()->AddItem(r);
        return r;
    }
    // Movements as a loaded store holds them: joined to the list without a write each.
    void wczytany(const QString& guidTowaru, Currency ilosc, TDateTime data)
    {
        auto* r = new TRuch();
        r->SetGUID_Towaru(guidTowaru);
        r->SetIlosc(ilosc);
        r->SetData(data);
        // The cast picks Add of the base list instead of AddItem, which keeps loading 100000
        // movements quick.
        static_cast<T_woxList*>(BazaRuchow())->Add(r);
    }
};

TEST_F(WykazRuchowTest, SumyDokladneJakRuchy)
{
    // The rows aim at rounding and range. Rounding 0.125 to hundredths before adding would give
    // 0.24 or 0.26, not 0.25. In the second row 20000000 + 1474836.47 + 0.01 = 21474836.48, one
    // hundredth above what a signed 32-bit count of hundredths can hold.
    const struct {
        const char* opis;
        QList<const char*> ilosci;
        const char* suma;
    } przypadki[] = {
        {"ćwierci grosza nie giną", {"0.125", "0.125"}, "0.25"},
        {"powyżej 21 474 836.47", {"20000000", "1474836.47", "0.01", "5000000"}, "26474836.48"},
        {"wydania i przyjęcia", {"10", "-2.5", "-7.4999"}, "0.0001"},
        {"ujemna suma ponad zakres 32 bitów", {"-30000000"}, "-30000000"},
    };
    for (const auto& p : przypadki) {
        // A fresh GUID per row keeps the sums apart, so the store need not be emptied between
        // rows.
        const QString g = NewGUIDString();
        Currency zRuchow;
        for (const char* i : p.ilosci) {
            ruch(g, i);
            zRuchow += Ilo(i);
        }
        EXPECT_EQ(WykazRuchow().SumaRuchow(g), Ilo(p.suma)) << p.opis;
        EXPECT_EQ(WykazRuchow().SumaRuchow(g), zRuchow) << p.opis;
        EXPECT_EQ(WykazRuchow().IloscRuchow(g), p.ilosci.size()) << p.opis;
    }
}

TEST_F(WykazRuchowTest, UsunieteIPominietePomija)
{
    const QString g = NewGUIDString();
    ruch(g, "5");
    TRuch* usuniety = ruch(g, "3");
    TRuch* pominiety = ruch(g, "7");
    EXPECT_EQ(WykazRuchow().SumaRuchow(g), Ilo("15"));
    BazaRuchow()->UsunObiekt(usuniety, true);
    pominiety->SetPominiety(true);
    // The flag is set without the Lock and Unlock pair that another test uses for an edit, so the
    // index is made stale by hand. Of 5 + 3 + 7 = 15 just the 5 remains, with a count of 1.
    WykazRuchow().Uniewaznij();
    EXPECT_EQ(WykazRuchow().SumaRuchow(g), Ilo("5"));
    EXPECT_EQ(WykazRuchow().IloscRuchow(g), 1);
    std::unique_ptr<TwoxTempList> lista(TRuch::WybierzRuchy(QString(), g));
    EXPECT_EQ(lista->Count(), 1) << "a deleted movement is in no list";
    EXPECT_EQ(WykazRuchow().SumaRuchow(QString()), Currency());
    // A GUID without movements gives zero, not an error.
    EXPECT_EQ(WykazRuchow().SumaRuchow(NewGUIDString()), Currency());

    // the list of every movement leaves out only the deleted one, in store order, and starts empty
    TwoxTempList wszystkie;
    // The deleted movement is put in beforehand. If WszystkieRuchy did not empty the list first,
    // the count would be 3 and the deleted entry would stand at the front.
    wszystkie.Add(usuniety);
    // the hourglass stands while the store is read and goes when the list is filled
    QStringList kursor;
    const auto klepsydra = DiagnostykaHooks.KursorKlepsydra;
    const auto przywroc = DiagnostykaHooks.KursorPrzywroc;
    DiagnostykaHooks.KursorKlepsydra = [&kursor] { kursor << QStringLiteral("klepsydra"); };
    // Recording the count at the moment the cursor is restored proves the order: "2" means the
    // list was already full. Both hooks capture local variables, so they have to be put back
    // before the test ends.
    DiagnostykaHooks.KursorPrzywroc = [&kursor, &wszystkie] { kursor << QString::number(wszystkie.Count()); };
    WszystkieRuchy(&wszystkie);
    DiagnostykaHooks.KursorKlepsydra = klepsydra;
    DiagnostykaHooks.KursorPrzywroc = przywroc;
    EXPECT_EQ(kursor, (QStringList{QStringLiteral("klepsydra"), QStringLiteral("2")}));
    ASSERT_EQ(wszystkie.Count(), 2);
    EXPECT_EQ(dynamic_cast<TRuch*>(wszystkie.GetItem(0))->Ilosc(), Ilo("5"));
    // The skipped movement is in this list although the sums and WybierzRuchy leave it out.
    // Comparing pointers shows that the list refers to the store's own object.
    EXPECT_EQ(wszystkie.GetItem(1), pominiety);
    // A null list must be accepted; the test expects nothing more than a normal return.
    WszystkieRuchy(nullptr);
}

TEST_F(WykazRuchowTest, OdpowiadaZPamieciIPrzeliczaTylkoPoZmianie)
{
    TTowar* t = towar(QStringLiteral("Łyżka"), "0");
    ruch(t->sGUID(), "4");
    EXPECT_EQ(t->Ilosc(), Ilo("4"));
    // The counter is taken after the first read, so the rebuild which that read may cause is not
    // held against the fifty that follow.
    const int przebudowy = WykazRuchow().Przebudowan();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(t->Ilosc(), Ilo("4"));
    EXPECT_EQ(WykazRuchow().Przebudowan(), przebudowy) << "reads do not rebuild";
    t->SetIlosc(Ilo("10"));   // one movement +6 entered into the index
    EXPECT_EQ(t->Ilosc(), Ilo("10"));
    EXPECT_EQ(WykazRuchow().Przebudowan(), przebudowy) << "a movement of DodajRuch is entered, not rebuilt";
    // An edited movement makes the index stale: the next read rebuilds once.
    std::unique_ptr<TwoxTempList> l(TRuch::WybierzRuchy(QString(), t->sGUID()));
    auto* pierwszy = dynamic_cast<TRuch*>(l->GetItem(0));
    // Lock and Unlock enclose the edit, and the next read notices it without a call to
    // Uniewaznij(). The 4 becomes 1, so the stock is 1 + 6 = 7.
    pierwszy->Lock();
    pierwszy->SetIlosc(Ilo("1"));
    pierwszy->Unlock();
    EXPECT_EQ(t->Ilosc(), Ilo("7"));
    EXPECT_EQ(WykazRuchow().Przebudowan(), przebudowy + 1);
}

TEST_F(WykazRuchowTest, RuchyInnegoStanowiskaPoDoczytaniu)
{
    TTowar* t = towar(QStringLiteral("Łyżka"), "0");
    ruch(t->sGUID(), "4");
    EXPECT_EQ(t->Ilosc(), Ilo("4"));
    // Another workstation appends a movement to the same file.
    TBazaX1 inne;
    inne.SetPlik(BazaRuchow()->NazwaPliku());
    // Finding one movement here shows that the first store had already written it to the file.
    ASSERT_EQ(inne.Count(), 1);
    auto* r = new TRuch();
    r->SetGUID_Towaru(t->sGUID());
    r->SetIlosc(Ilo("6"));
    inne.AddItem(r);
    // Przeladuj returns the number of movements read in, here the one added through the other
    // store object. The stock then becomes 4 + 6 = 10.
    EXPECT_EQ(BazaRuchow()->Przeladuj(), 1);
    EXPECT_EQ(t->Ilosc(), Ilo("10")) << "the index follows what was read in";
}

TEST_F(WykazRuchowTest, RuchyDokumentuZIndeksu)
{
    const QString dok = NewGUIDString(), inny = NewGUIDString();
    const QString a = NewGUIDString(), b = NewGUIDString();
    ruch(a, "-2", dok);
    ruch(b, "-3", dok);
    ruch(a, "-1", dok);
    ruch(a, "-9", inny);
    EXPECT_EQ(TRuch::IleRuchowDokumentu(dok), 3);
    // Item a has -2 and -1 in this document. The -3 of b and the -9 of the other document must
    // stay out. Wyszlo keeps its minus sign, and Przyszlo is zero because nothing came in.
    const TSumyRuchow s = TRuch::SumyRuchowDokumentu(dok, a);
    EXPECT_EQ(s.Ilosc, 2);
    EXPECT_EQ(s.Suma, Ilo("-3"));
    EXPECT_EQ(s.Wyszlo, Ilo("-3"));
    EXPECT_EQ(s.Przyszlo, Currency());
}

TEST_F(WykazRuchowTest, KilkaTysiecyRuchowStanINaDzien)
{
    // 3000 movements of 30 items over 100 days: every answer equals the plain sum.
    const TDateTime start = QDateTimeToDateTime(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    QStringList guidy;
    for (int i = 0; i < 30; ++i)
        guidy << NewGUIDString();
    // Expected values are kept as whole currency units, so the comparison is exact.
    QMap<QString, QMap<int, qint64>> dzienne;
    for (int i = 0; i < 3000; ++i) {
        const QString& g = guidy[i % 30];
        // An item's indexes lie 30 apart, so its days step by 210 modulo 100, that is by 10. Item
        // 0 gets days 0, 10, 20 and so on up to 90, with ten movements on each. Days with several
        // movements and days with none are both covered.
        const int dzien = (i * 7) % 100;
        const qint64 j = (i % 3 == 0 ? -1 : 1) * (1250 + i);
        wczytany(g, Currency::fromUnits(j), start + dzien);
        dzienne[g][dzien] += j;
    }
    WykazRuchow().Uniewaznij();
    for (const QString& g : guidy) {
        qint64 narastajaco = 0;
        for (int dzien = 0; dzien < 100; ++dzien) {
            // value() gives 0 for a day without movements and adds no entry. The running sum
            // includes the day asked about, so SumaRuchowDoDnia must include it too.
            narastajaco += dzienne[g].value(dzien);
            if (dzien % 9 == 0)
                ASSERT_EQ(WykazRuchow().SumaRuchowDoDnia(g, start + dzien), Currency::fromUnits(narastajaco)) << dzien;
        }
        EXPECT_EQ(WykazRuchow().SumaRuchow(g), Currency::fromUnits(narastajaco));
        EXPECT_EQ(WykazRuchow().IloscRuchow(g), 100);
    }
}

TEST_F(WykazRuchowTest, WydajnoscStuTysiecyRuchow)
{
    const TDateTime start = QDateTimeToDateTime(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    QStringList guidy;
    for (int i = 0; i < 2000; ++i)
        guidy << NewGUIDString();
    for (int i = 0; i < 100000; ++i)
        wczytany(guidy[i % guidy.size()], Currency::fromUnits(10000 + i), start + (i % 365));
    WykazRuchow().Uniewaznij();
    QElapsedTimer zegar;
    zegar.start();
    // Rebuilding explicitly keeps its cost out of the first read, which is timed separately.
    WykazRuchow().Przelicz();
    const qint64 przebudowa = zegar.nsecsElapsed();
    zegar.restart();
    const Currency stan = WykazRuchow().SumaRuchow(guidy[7]);
    const qint64 odczyt = zegar.nsecsElapsed();
    zegar.restart();
    // Item 7 has movements on days 7 and 182 among others, so a cut at day 180 keeps some and
    // drops some. As all amounts are positive, the sum at that date must be below the full stock.
    const Currency naDzien = WykazRuchow().SumaRuchowDoDnia(guidy[7], start + 180);
    const qint64 odczytNaDzien = zegar.nsecsElapsed();
    std::printf("[ benchmark ] 100000 movements, 2000 items: index rebuild %.1f ms, one item's stock %.3f ms, "
                "stock at a date %.3f ms\n",
                przebudowa / 1e6, odczyt / 1e6, odczytNaDzien / 1e6);
    RecordProperty("przebudowa_ms", QString::number(przebudowa / 1e6, 'f', 1).toStdString());
    RecordProperty("stan_ms", QString::number(odczyt / 1e6, 'f', 3).toStdString());
    EXPECT_GT(stan, Currency());
    EXPECT_LT(naDzien, stan);
    // Generous bounds: a read is a lookup, never a pass over the store.
    EXPECT_LT(odczyt, przebudowa);
}

} // namespace
