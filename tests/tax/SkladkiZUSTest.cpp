// The monthly contributions: the standard bases by year, the social contributions they give,
// the health contribution under the old rules and from the books, due dates, the contributions
// account and the payment QR text, closing, payment and the store.
#include "AwariePlikow.h"
#include "RyczaltFixture.h"

#include "core/woxKalendarz.h"
#include "store/woxBazaX1.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxdef_Podatki.h"

#include <QFileInfo>
#include <memory>
#include "printing/qr/woxKodQR.h"
#include "registers/algoKonta.h"

namespace {

// Shared ground for the contribution tests: records come from the store through ZaMiesiac, and a
// record or the user's data is changed between Lock and Unlock. ZaMiesiac gives the same record
// for the same month, so a test that wants an untouched record must pick a month it has not used
// yet.
class SkladkiZUSTest : public RyczaltTest {
protected:
    // Looks the record up by the first day of the month and runs the callback inside one Lock and
    // Unlock pair, so several setters form a single change. Without a callback the record is
    // returned as ZaMiesiac gave it, with no lock taken.
    TSkladkiZUS* skladki(int rok, int mm, std::function<void(TSkladkiZUS&)> ustaw = {})
    {
        TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(rok, mm, 1));
        if (ustaw) {
            z->Lock();
            ustaw(*z);
            z->Unlock();
        }
        return z;
    }
    // The account and the QR code depend on this number, so KontoIKodQR uses this to spoil it in
    // the middle of a test.
    void ustawNIP(const QString& nip)
    {
        DomyslnyUzytkownik()->Lock();
        DomyslnyUzytkownik()->Dane()->SetNIP(nip);
        DomyslnyUzytkownik()->Unlock();
    }
};

TEST_F(SkladkiZUSTest, StandardowePodstawy)
{
    // Here kwota is the amount handed in and podstawa the base expected back. A kwota of "0" asks
    // for the standard base, while the row with "5000" gets its own amount back.
    struct Przypadek {
        int rodzaj;
        bool obnizona;
        const char* kwota;
        QDate data;
        const char* podstawa;
    };
    // Neighbouring rows sit on both sides of a change. The reduced base is 1047 on 30 June 2023
    // and 1080 a day later, so the half-year matters as well as the year. Kind 11 still has a base
    // in January 2022 but gives 0 in February 2022, and also 0 for May 2018.
    const Przypadek przypadki[] = {
        {0, false, "0", QDate(2019, 4, 1), "2859"},      {0, true, "0", QDate(2019, 4, 1), "675"},
        {0, false, "0", QDate(2022, 11, 1), "3553.20"},  {0, true, "0", QDate(2023, 6, 30), "1047"},
        {0, true, "0", QDate(2023, 7, 1), "1080"},       {0, true, "0", QDate(2024, 6, 1), "1272.60"},
        {0, true, "0", QDate(2024, 7, 1), "1290"},       {0, false, "0", QDate(2024, 7, 1), "4694.40"},
        {0, false, "0", QDate(2026, 1, 1), "5652"},      {0, true, "0", QDate(2026, 12, 1), "1441.80"},
        {0, false, "5000", QDate(2024, 3, 1), "5000"},   // the user's own base stands
        {11, false, "0", QDate(2021, 12, 1), "4242.38"}, {12, true, "0", QDate(2019, 1, 1), "3803.56"},
        {11, false, "0", QDate(2022, 1, 1), "4665.78"},  {11, false, "0", QDate(2022, 2, 1), "0"},
        {11, false, "0", QDate(2018, 5, 1), "0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.data.toString(Qt::ISODate).toStdString() + " rodzaj " + std::to_string(p.rodzaj));
        EXPECT_EQ(StandardowaPodstawaZUS(p.rodzaj, p.obnizona, Zl(p.kwota), QDateToDateTime(p.data)), Zl(p.podstawa));
    }
    // A zero date yields a zero base. The message count is taken after this call, so the check
    // below concerns the 2027 call alone.
    EXPECT_EQ(StandardowaPodstawaZUS(0, false, Currency(), 0), Currency());
    const int pokazano = int(pokazane().size());
    // A year without figures returns zero instead of throwing, and tells the user through one
    // message. WstawStandardowe turns the same lack of data into an abort, as
    // RokBezDanychNieWypelniaSkladek shows.
    EXPECT_EQ(StandardowaPodstawaZUS(0, false, Currency(), EncodeDateTime(2027, 1, 1)), Currency());
    ASSERT_EQ(int(pokazane().size()), pokazano + 1);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Składki ZUS za 2027")));
}

TEST_F(SkladkiZUSTest, SkladkiSpoleczneZeStandardowychDanych)
{
    // The flags and podstawaUzytkownika go into the record; the remaining strings are the amounts
    // expected out. Each row uses another month, so no row starts from the amounts of the one
    // before.
    struct Przypadek {
        const char* opis;
        int rok, mm;
        bool obnizone, chorobowe, bezFP;
        const char* podstawaUzytkownika;
        const char* podstawa, *emerytalne, *rentowe, *chorobowa, *wypadkowe, *fp;
    };
    // Worked example for July 2023: 1080 × 19.52 % = 210.816, stored as 210.82; 8 % gives 86.40;
    // 1.67 % gives 18.036, stored as 18.04. In March 2024 the sickness contribution and the Labour
    // Fund are both 2.45 % of 4694.40, hence 115.01 twice. The reduced rows expect no Labour Fund
    // although bezFP is false there.
    const Przypadek przypadki[] = {
        {"preferencyjne lipiec 2023", 2023, 7, true, false, false, "0", "1080", "210.82", "86.40", "0", "18.04", "0"},
        {"preferencyjne czerwiec 2023", 2023, 6, true, true, false, "0", "1047", "204.37", "83.76", "25.65", "17.48", "0"},
        {"pełne 2024 z chorobowym", 2024, 3, false, true, false, "0", "4694.40", "916.35", "375.55", "115.01", "78.40",
         "115.01"},
        {"bez Funduszu Pracy", 2024, 4, false, false, true, "0", "4694.40", "916.35", "375.55", "0", "78.40", "0"},
        {"podstawa użytkownika zostaje", 2024, 5, false, true, false, "5000", "5000", "976", "400", "122.50", "83.50",
         "122.50"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TSkladkiZUS* z = skladki(p.rok, p.mm, [&](TSkladkiZUS& s) {
            s.SetObnizone(p.obnizone);
            s.SetJestChorobowe(p.chorobowe);
            s.SetNiePlaceFP(p.bezFP);
            s.SetPodstawaSpoleczne(Zl(p.podstawaUzytkownika));
        });
        // One answer is enough because the quiet call asks a single question. The non-quiet call
        // further down needs two.
        odpowiedzi({true});
        z->WstawStandardowe(true);
        EXPECT_EQ(z->PodstawaSpoleczne(), Zl(p.podstawa));
        // The sickness base is filled in even where the sickness contribution is not chosen; in
        // those rows the contribution is 0 while its base equals the social one.
        EXPECT_EQ(z->PodstawaChorobowe(), Zl(p.podstawa));
        EXPECT_EQ(z->PodstawaWypadkowe(), Zl(p.podstawa));
        EXPECT_EQ(z->ProcentWypadkowe(), Zl("1.67"));
        EXPECT_EQ(z->Emerytalne(), Zl(p.emerytalne));
        EXPECT_EQ(z->Rentowe(), Zl(p.rentowe));
        EXPECT_EQ(z->Chorobowe(), Zl(p.chorobowa));
        EXPECT_EQ(z->Wypadkowe(), Zl(p.wypadkowe));
        EXPECT_EQ(z->FunduszPracy(), Zl(p.fp));
        // Ties the two totals together: they differ by exactly the Labour Fund, 115.01 in March
        // 2024 and nothing in April 2024, where it is switched off.
        EXPECT_EQ(z->RazemSpoleczneFP(), z->RazemSpoleczneBezFP() + Zl(p.fp));
        EXPECT_TRUE(z->OdpowiedniaNowyLad());
    }
    // A "no" to the first question leaves the record as it was, without cancelling.
    TSkladkiZUS* z = skladki(2024, 8);
    odpowiedzi({false});
    z->WstawStandardowe(true);
    EXPECT_EQ(z->Emerytalne(), Currency());
    // Without the quiet flag the health question follows; its "no" cancels.
    odpowiedzi({true, false});
    // The yes to the first question must not leave a half-filled record behind when the second is
    // refused, so the pension amount is still zero afterwards.
    EXPECT_THROW(z->WstawStandardowe(false), EAbort);
    EXPECT_EQ(z->Emerytalne(), Currency());
}

TEST_F(SkladkiZUSTest, RokBezDanychNieWypelniaSkladek)
{
    TSkladkiZUS* z = skladki(2027, 2);
    EXPECT_THROW(z->WstawStandardowe(true), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie mam wprowadzonych składek ZUS za wybrany okres!")));
    // The abort has to come before the record is changed: the base is still zero.
    EXPECT_EQ(z->PodstawaSpoleczne(), Currency());
}

TEST_F(SkladkiZUSTest, ZdrowotnaWedlugStarychZasad)
{
    // December 2021 is calculated although neither the book nor the lump sum is chosen, unlike May
    // 2024 in the next test. The base is the one StandardowePodstawy expects for kind 11: 9 % of
    // 4242.38 is 381.81, and the deductible 7.75 % is 328.78.
    TSkladkiZUS* z = skladki(2021, 12);
    z->PrzeliczZdrowotna(true);
    EXPECT_EQ(z->PodstawaZdrowotne(), Zl("4242.38"));
    EXPECT_EQ(z->Zdrowotne(), Zl("381.81"));
    EXPECT_EQ(z->ZdrowotneOdl(), Zl("328.78"));
    EXPECT_EQ(z->JakiLad(), QStringLiteral("stary ład"));
    EXPECT_EQ(z->DzienPlatnosci(), 10);
}

TEST_F(SkladkiZUSTest, ZdrowotnaZKsiazkiIRyczaltu)
{
    // Neither source chosen: nothing to compute from.
    TSkladkiZUS* brak = skladki(2024, 5, [](TSkladkiZUS& s) {
        // Non-zero amounts are planted first, so the zeros expected below prove that the
        // recalculation clears old values and not merely that it did nothing.
        s.SetZdrowotne(Zl("1"));
        s.SetPodstawaZdrowotne(Zl("1"));
    });
    brak->PrzeliczZdrowotna(true);
    EXPECT_FALSE(brak->GotoweNaZdrowotne());
    EXPECT_EQ(brak->Zdrowotne(), Currency());
    EXPECT_EQ(brak->PodstawaZdrowotne(), Currency());
    EXPECT_EQ(brak->NazwaPodstawyZdrowotnego(), QStringLiteral("nie ustawiono"));

    // The book: without a book in the program there is no book month.
    TSkladkiZUS* ksiazka = skladki(2024, 6, [](TSkladkiZUS& s) {
        // Ksiazka picks the source and Liniowy the variant of it; together they give the name
        // "książka liniowy" checked below.
        s.SetKsiazka(true);
        s.SetLiniowy(true);
    });
    ksiazka->PrzeliczZdrowotna(true);
    EXPECT_EQ(ksiazka->Zdrowotne(), Currency());
    EXPECT_FALSE(ksiazka->OstateczneZdrowotne());
    TDateTime zapytany = 0, zamkniecie = 0;
    // Stands in for the book: it records which month was asked about and hands the base and the
    // contribution back through the references.
    KsiazkaDlaZUS.ZdrowotneMiesiaca = [&](TDateTime m, Currency& podstawa, Currency& skladka) {
        zapytany = m;
        podstawa = Zl("8000");
        skladka = Zl("392");
    };
    KsiazkaDlaZUS.MiesiacZamkniety = [&](TDateTime m) {
        zamkniecie = m;
        return true;
    };
    ksiazka->PrzeliczZdrowotna(true);
    EXPECT_EQ(ksiazka->PodstawaZdrowotne(), Zl("8000"));
    EXPECT_EQ(ksiazka->Zdrowotne(), Zl("392"));
    // Nothing is deductible on this path, in contrast to the 328.78 under the old rules.
    EXPECT_EQ(ksiazka->ZdrowotneOdl(), Currency());
    // Two different months are asked about. The amounts are requested for June, the month of the
    // contributions, while the closed state is requested for May, which is also the month named as
    // the source of the base.
    EXPECT_TRUE(IsSameMonth(zapytany, EncodeDateTime(2024, 6, 1)));
    EXPECT_TRUE(ksiazka->OstateczneZdrowotne());
    EXPECT_TRUE(IsSameMonth(zamkniecie, EncodeDateTime(2024, 5, 1))) << "final once the month before is closed";
    EXPECT_EQ(ksiazka->NazwaPodstawyZdrowotnego(), QStringLiteral("książka liniowy"));
    EXPECT_EQ(ksiazka->NazwaMiesiacaPodstawyZdrowotnego(), QStringLiteral("maj 2024"));

    // The lump sum: the month's own health base, which counts an imposed annual revenue as
    // revenue (250 000 zł → the 100 % base), not a twelfth of that revenue as the base.
    TRokRyczalt* rok = TRokRyczalt::ZnajdzRok(EncodeDateTime(2024, 1, 1));
    // The imposed revenue belongs to the year's record, so it is set there before the
    // contributions are recalculated.
    rok->Lock();
    rok->SetNarzucPodstaweZdrowotnego(true);
    rok->SetNarzuconeObrotyRoczne(Zl("250000"));
    rok->Unlock();
    TSkladkiZUS* ryczaltowe = skladki(2024, 7, [](TSkladkiZUS& s) { s.SetRyczalt(true); });
    ryczaltowe->PrzeliczZdrowotna(true);
    // A twelfth of 250 000 would be 20 833.33, so that mistake could not pass. The contribution is
    // 9 % of this base: 699.1065, rounded to 699.11.
    EXPECT_EQ(ryczaltowe->PodstawaZdrowotne(), Zl("7767.85"));
    EXPECT_EQ(ryczaltowe->Zdrowotne(), Zl("699.11"));
    EXPECT_FALSE(ryczaltowe->OstateczneZdrowotne());
    // Closing June makes the July contributions final without another recalculation: the state is
    // read when asked for.
    ryczalt(2024, 6)->Lock();
    ryczalt(2024, 6)->SetZamkniety(true);
    ryczalt(2024, 6)->Unlock();
    EXPECT_TRUE(ryczaltowe->OstateczneZdrowotne());
}

// The recalculation from the lump sum makes the month it reads from and changes the
// contributions: one unit. The lump sum's file takes the new month and the contributions' file
// refuses the contributions (a file-size limit the larger contributions' file is at): the user
// is told once and sees no result, both files are as before, and recalculating again stores the
// month and the amounts once.
TEST_F(SkladkiZUSTest, PrzeliczenieOdrzuconeNieZostawiaMiesiacaAniWyniku)
{
    TSkladkiZUS* z = skladki(2024, 7, [](TSkladkiZUS& s) { s.SetRyczalt(true); });
    // Kept because the record is fetched again by its GUID after the refused change, and once more
    // from a separately opened file.
    const QString guid = z->sGUID();
    QString rok;
    // The fixed seed gives the same text on each run. Scattered letters compress poorly, which
    // keeps the file large even if the store packs its data.
    quint32 x = 3;
    while (rok.size() < 2000000) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. From 3 the first
        // value is 3310558080; its upper half is 50515, and 50515 mod 26 = 23 gives the letter x.
        // The upper bits are used because the low ones repeat after short cycles.
        x = x * 1103515245u + 12345u;
        rok += QChar(u'a' + int((x >> 16) % 26));
    }
    // The bulk goes into the remarks of another month in the same store, so the contributions'
    // file grows while the July record stays small.
    skladki(2023, 1, [&rok](TSkladkiZUS& s) { s.SetUwagi(rok); });
    // Looks the lump-sum month up with the final argument false, so that asking does not make it.
    // Otherwise the checks for its absence would create what they look for.
    const auto miesiacRyczaltu = [] {
        return TwoxMiesiacPodatkowy::ZnajdzMiesiac(TMiesiacRyczalt::StaticClass(), BazaRyczaltu(), EncodeDateTime(2024, 7, 1), false);
    };
    ASSERT_EQ(miesiacRyczaltu(), nullptr) << "the month is made by the recalculation";
    const QString folder = QFileInfo(BazaSkladekZUS()->Plik()).absolutePath();
    // Taken after the preparations have been written and before the limit applies, so any
    // difference later comes from the refused recalculation.
    const auto plikiPrzed = BajtyPlikowBaz(folder);
    // The limit equals the present size of the contributions' file: that file cannot grow past it,
    // while the much smaller lump-sum file still has room. The check that follows makes sure the
    // padding really took effect.
    const qint64 granica = QFileInfo(BazaSkladekZUS()->Plik()).size();
    ASSERT_GT(granica, 1000000);
    // the messages shown since the i-th
    const auto odTego = [this](qsizetype i) {
        QString t;
        for (qsizetype j = i; j < pokazane().size(); ++j)
            t += pokazane()[j].text + QLatin1Char('\n');
        return t;
    };
    // Marks where the messages of this attempt begin, so earlier ones are not counted.
    qsizetype od = pokazane().size();
    {
        // The limit lives only in this block. It has to be gone before the second attempt, which
        // is expected to store its data.
        LimitRozmiaruPlikow limit(granica);
        ASSERT_TRUE(limit.ustawiony());
        // The non-quiet recalculation asks first; the yes lets it go on to the saving that is
        // meant to fail.
        odpowiedzi({true});
        EXPECT_THROW(z->PrzeliczZdrowotna(false), EAbort);
    }
    QString t = odTego(od);
    EXPECT_EQ(t.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Wynik składki zdrowotnej"))) << "no result follows the failure";
    EXPECT_EQ(BajtyPlikowBaz(folder), plikiPrzed);
    // Undoing the files is not enough; the new month must also have left the open store.
    EXPECT_EQ(miesiacRyczaltu(), nullptr);

    // The retry works on the record the store holds now and not through the old pointer, which may
    // no longer be that record after the refusal.
    z = dynamic_cast<TSkladkiZUS*>(BazaSkladekZUS()->ZnajdzWgGUID(guid));
    ASSERT_NE(z, nullptr) << "the contributions as stored";
    od = pokazane().size();
    odpowiedzi({true});
    z->PrzeliczZdrowotna(false);
    t = odTego(od);
    EXPECT_TRUE(t.contains(QStringLiteral("Wynik składki zdrowotnej"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("nie została zapisana"))) << t.toStdString();
    // A second store object reads the same file afresh, so the comparison below is with what was
    // written to disk and not with the objects in memory.
    std::unique_ptr<TBazaX1> zPliku(TBazaX1::CreateNumer(0));
    zPliku->SetPlik(BazaSkladekZUS()->Plik());
    zPliku->WczytajJesliTrzeba();
    auto* zapisane = dynamic_cast<TSkladkiZUS*>(zPliku->ZnajdzWgGUIDW(guid, nullptr, false));
    ASSERT_NE(zapisane, nullptr);
    EXPECT_EQ(zapisane->PodstawaZdrowotne(), z->PodstawaZdrowotne());
    EXPECT_EQ(zapisane->Zdrowotne(), z->Zdrowotne());
    EXPECT_NE(miesiacRyczaltu(), nullptr);
}

TEST_F(SkladkiZUSTest, TerminyZaplaty)
{
    struct Przypadek {
        int rok, mm;
        QDate termin;
    };
    // The 2021 months fall due on the 10th of the following month, those of 2024 and 2025 on the
    // 20th. A Sunday moves the date to Monday, and December runs over into January of the next
    // year.
    const Przypadek przypadki[] = {
        {2024, 1, QDate(2024, 2, 20)},   {2024, 9, QDate(2024, 10, 21)},   // 20 October 2024 is a Sunday
        {2024, 12, QDate(2025, 1, 20)},  {2021, 1, QDate(2021, 2, 10)},
        {2021, 9, QDate(2021, 10, 11)},  // 10 October 2021 is a Sunday
        {2025, 10, QDate(2025, 11, 20)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.termin.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateTimeToQDate(skladki(p.rok, p.mm)->TerminZaplaty()), p.termin);
    }
    // The record of a month is found again by any day of it; a zero date gives none.
    TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2025, 1, 1));
    // The pointers are compared, so a second record with equal contents would fail.
    EXPECT_EQ(TSkladkiZUS::ZaMiesiac(EncodeDateTime(2025, 1, 31)), z);
    EXPECT_EQ(TSkladkiZUS::ZaMiesiac(0), nullptr);
}

TEST_F(SkladkiZUSTest, KontoIKodQR)
{
    // The two amounts add up to 1015.78 + 432.54 = 1448.32, the sum the QR code must carry.
    TSkladkiZUS* z = skladki(2025, 3, [](TSkladkiZUS& s) {
        s.SetEmerytalne(Zl("1015.78"));
        s.SetZdrowotne(Zl("432.54"));
    });
    EXPECT_TRUE(JestKontemZUS(z->KontoZUS()));
    EXPECT_EQ(z->OpisKontaZUS(), QStringLiteral("5260001246 ID1"));
    ASSERT_TRUE(z->QRmozliwy());
    // The text is parsed back into fields, so the test checks what a reader of the code gets. The
    // account has 26 digits because the country code is a field of its own.
    const TDaneKoduQR qr = TeQR::RozbierzKod(z->QRcode());
    EXPECT_EQ(qr.NIPOdbiorcy, QStringLiteral("5260001246"));
    EXPECT_EQ(qr.KodKraju, QStringLiteral("PL"));
    EXPECT_EQ(qr.KontoOdbiorcy.size(), 26);
    EXPECT_EQ(qr.KwotaWplaty, Zl("1448.32"));
    EXPECT_EQ(qr.Odbiorca, QStringLiteral("ZUS"));
    EXPECT_EQ(qr.Tytul, QStringLiteral("marzec 2025"));

    struct Przypadek {
        const char* opis;
        std::function<void()> zmiana;
    };
    // The rows run in order on one record and build on each other: the second takes back the
    // payment set by the first, and the third restores an amount so that only the tax number
    // stands in the way. Reordering them would hide the reason being tested.
    const Przypadek bezKodu[] = {
        {"zapłacone", [&] {
             z->Lock();
             z->SetZaplacono(true);
             z->Unlock();
         }},
        {"zerowa suma", [&] {
             z->Lock();
             z->SetZaplacono(false);
             z->SetEmerytalne(Currency());
             z->SetZdrowotne(Currency());
             z->Unlock();
         }},
        {"NIP z kreskami", [&] {
             z->Lock();
             z->SetEmerytalne(Zl("1"));
             z->Unlock();
             // The digits are the valid ones; the dashes alone are enough to refuse the code.
             ustawNIP(QStringLiteral("526-000-12-46"));
         }},
        {"błędny NIP", [&] { ustawNIP(QStringLiteral("5260001247")); }},
    };
    for (const auto& p : bezKodu) {
        SCOPED_TRACE(p.opis);
        p.zmiana();
        EXPECT_FALSE(z->QRmozliwy());
        EXPECT_EQ(z->QRcode(), QString());
    }
    // The last row has left a number with a wrong check digit: the weighted sum is 127, and 127
    // mod 11 = 6, not 7. Without a valid number there is no account either.
    EXPECT_EQ(z->KontoZUS(), QString());
    EXPECT_EQ(z->OpisKontaZUS(), QStringLiteral("brak NIP użytkownika"));
}

TEST_F(SkladkiZUSTest, ZamkniecieZaplataIDatyOdliczen)
{
    TSkladkiZUS* z = skladki(2025, 2, [](TSkladkiZUS& s) {
        s.SetEmerytalne(Zl("100"));
        s.SetRyczalt(true);
    });
    z->SetZamkniety(true);
    EXPECT_EQ(z->Status(), QStringLiteral("zamknięty"));
    // Both calculations must refuse a closed month; the 100 entered at the start is checked
    // afterwards to show that nothing was overwritten.
    EXPECT_THROW(z->WstawStandardowe(true), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie można wykonać obliczeń!")));
    EXPECT_THROW(z->PrzeliczZdrowotna(true), EAbort);
    EXPECT_EQ(z->Emerytalne(), Zl("100"));
    // Reopening asks for consent. A no aborts and leaves the month closed, a yes opens it.
    odpowiedzi({false});
    EXPECT_THROW(z->SetOtwarty(true), EAbort);
    EXPECT_TRUE(z->Zamkniety());
    odpowiedzi({true});
    z->SetOtwarty(true);
    EXPECT_TRUE(z->Otwarty());

    // The payment box: ticked without a date takes the due date; cancelled changes nothing.
    EXPECT_EQ(z->DataOdliczeniaSpolecznego(), 0.0);
    bool zgoda = false;
    QString tytul;
    // Plays the payment box: it ticks the payment, clears the date and returns zgoda, which is
    // captured by reference so that the same hook can first cancel and then accept.
    SkladkiZUSHooks.Zaplata = [&](const QString& t, const QString&, bool& zaplacono, const QString&, TDateTime& data) {
        tytul = t;
        zaplacono = true;
        data = 0;
        return zgoda;
    };
    // The hook has ticked the payment even here, so the record must take over the box's values
    // only after it returns true.
    EXPECT_FALSE(z->Zaplata());
    EXPECT_FALSE(z->Zaplacono());
    zgoda = true;
    EXPECT_TRUE(z->Zaplata());
    EXPECT_EQ(tytul, QStringLiteral("Zapłata składek za luty 2025"));
    EXPECT_TRUE(z->Zaplacono());
    // The cleared date is replaced by the due date of the February contributions, 20 March 2025,
    // and both deduction dates follow it.
    EXPECT_EQ(DateTimeToQDate(z->DataZaplaty()), QDate(2025, 3, 20));
    EXPECT_EQ(DateTimeToQDate(z->DataOdliczeniaSpolecznego()), QDate(2025, 3, 20));
    EXPECT_EQ(DateTimeToQDate(z->DataOdliczeniaZdrowotnego()), QDate(2025, 3, 20)) << "lump sum deducts health";
    z->Lock();
    // Ksiazka without Liniowy stands for the tax scale. The payment stays in place, so the change
    // of source alone removes the health deduction date.
    z->SetRyczalt(false);
    z->SetKsiazka(true);
    z->Unlock();
    EXPECT_EQ(z->DataOdliczeniaZdrowotnego(), 0.0) << "the tax scale does not";
}

TEST_F(SkladkiZUSTest, RekordPrzezMagazyn)
{
    TSkladkiZUS* z = skladki(2024, 11, [](TSkladkiZUS& s) {
        s.SetObnizone(true);
        s.SetUwagi(QStringLiteral("Mały ZUS — źródło"));
    });
    odpowiedzi({true});
    z->WstawStandardowe(true);
    // Only the GUID is carried across the reopening; the old pointer is not used after it.
    const QString guid = z->sGUID();
    otworzPonownie();
    TSkladkiZUS* r = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2024, 11, 15));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sGUID(), guid);
    // A lookup that missed the stored record could have made a new one; a count of one together
    // with the same GUID rules that out.
    EXPECT_EQ(BazaSkladekZUS()->Count(), 1);
    EXPECT_EQ(r->PodstawaSpoleczne(), Zl("1290"));
    // 19.52 % of the reduced base 1290 is 251.808, rounded to 251.81.
    EXPECT_EQ(r->Emerytalne(), Zl("251.81"));
    EXPECT_TRUE(r->Obnizone());
    EXPECT_EQ(r->Uwagi(), QStringLiteral("Mały ZUS — źródło"));
    EXPECT_EQ(DateTimeToQDate(r->TerminZaplaty()), QDate(2024, 12, 20));
    TIndeks* ix = r->GetIndeks();
    ASSERT_NE(ix, nullptr);
    EXPECT_EQ(ix->Tytul, QStringLiteral("ZUS za listopad 2024"));
    // The index entry carries the total of the record, so lists built from it agree with the
    // record itself.
    EXPECT_EQ(ix->Kwota, r->Suma());
}

} // namespace
