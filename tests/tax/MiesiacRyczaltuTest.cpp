// The lump-sum month and year records: the stored layout (the fields, 199 reserved bytes, the
// entry list and two reserved slots) and the round trip through the store, finding and
// creating records by date and number, the closing rules of months and years, reopening,
// correction, and the file names.
#include "RyczaltFixture.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "store/WoxList.h"

namespace {

using MiesiacRyczaltuTest = RyczaltTest;

// What the month writes after the mega item's body.
QByteArray blokRyczaltu(const TMiesiacRyczalt& m)
{
    TwoxStream calosc;
    m.SaveToStream(calosc);
    TwoxStream bazowa;
    m.T_MiesiacRyczalt::SaveToStream(bazowa);
    return calosc.Data().mid(bazowa.Size());
}

TEST_F(MiesiacRyczaltuTest, UkladZapisuBajtWBajt)
{
    TMiesiacRyczalt m;
    m.PubSetMiesiac(EncodeDateTime(2025, 3, 1));
    const QByteArray oczekiwany = QByteArray(199, '\0') +
                                  QByteArray::fromHex("0000" "00000000")   // the entries: none
                                  + QByteArray(12, '\0');                   // two reserved slots
    EXPECT_EQ(blokRyczaltu(m).toHex().toStdString(), oczekiwany.toHex().toStdString());
}

TEST_F(MiesiacRyczaltuTest, OdczytPomijaZapasIWracaZWpisami)
{
    TMiesiacRyczalt m;
    m.PubSetMiesiac(EncodeDateTime(2025, 3, 1));
    m.SetNarzuconeObrotyRoczne(Zl("123456.78"));
    m.SetUwagi(QStringLiteral("Zażółć gęślą jaźń"));
    m.SetZUSspoleczne(Zl("1500.10"));
    auto* w = TWpisRyczalt::Create(&m);
    w->SetPrzychod(r8_5, Zl("999.99"));
    w->SetNumerDokumentu(QStringLiteral("FV/1"));
    auto* odbiorca = dynamic_cast<TDane*>(w->GetOdbiorca());
    odbiorca->SetFirma(QStringLiteral("Łódzka Spółdzielnia"));
    m.Wpisy()->AddItem(w);
    auto* o = TWpisRyczalt::Create(&m);
    o->SetZUS_spoleczne(true);
    o->SetWartoscBrutto(Zl("10"));
    m.Wpisy()->AddItem(o);
    TwoxStream s;
    m.SaveToStream(s);

    // The reserved bytes are skipped whatever they hold.
    QByteArray dane = s.Data();
    TwoxStream bazowa;
    m.T_MiesiacRyczalt::SaveToStream(bazowa);
    dane.replace(int(bazowa.Size()), 199, QByteArray(199, '\xA5'));
    for (const QByteArray& bajty : {s.Data(), dane}) {
        TwoxStream z(bajty);
        TMiesiacRyczalt odczytany;
        odczytany.LoadObject(z);
        EXPECT_EQ(z.Position(), z.Size());
        EXPECT_EQ(odczytany.NarzuconeObrotyRoczne(), Zl("123456.78"));
        EXPECT_EQ(odczytany.Uwagi(), QStringLiteral("Zażółć gęślą jaźń"));
        EXPECT_EQ(odczytany.ZUSspoleczne(), Zl("1500.10"));
        ASSERT_EQ(odczytany.IleWpisow(), 2);
        TWpisRyczalt* a = odczytany.GetWpis(0);
        EXPECT_EQ(a->Przychod(r8_5), Zl("999.99"));
        EXPECT_EQ(a->K_1(), QStringLiteral("1"));
        EXPECT_EQ(a->MiesiacWpisu(), &odczytany);
        EXPECT_EQ(dynamic_cast<TDane*>(a->GetOdbiorca())->Firma(), QStringLiteral("Łódzka Spółdzielnia"));
        EXPECT_TRUE(odczytany.GetWpis(1)->ZUS_spoleczne());
        EXPECT_EQ(odczytany.GetWpis(1)->K_1(), QStringLiteral("2"));
    }
}

TEST_F(MiesiacRyczaltuTest, MiesiaceILataPrzezMagazyn)
{
    TMiesiacRyczalt* marzec = ryczalt(2025, 3);
    przychod(marzec, {{r3, "1000"}, {r17, "500"}});
    odliczenie(marzec, "100");
    marzec->Przelicz();
    TRokRyczalt* rok = TRokRyczalt::ZnajdzRok(EncodeDateTime(2025, 7, 9));
    rok->Lock();
    rok->SetNarzucPodstaweZdrowotnego(true);
    rok->SetNarzuconeObrotyRoczne(Zl("250000"));
    rok->Unlock();
    const QString guidMarca = marzec->sGUID();
    const QString guidRoku = rok->sGUID();
    const int rekordow = BazaRyczaltu()->Count();

    otworzPonownie();
    TMiesiacRyczalt* m = ryczalt(2025, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sGUID(), guidMarca);
    EXPECT_EQ(BazaRyczaltu()->Count(), rekordow);
    ASSERT_EQ(m->IleWpisow(), 2);
    EXPECT_EQ(m->PodatekDoZaplaty(), Zl("107"));
    EXPECT_EQ(m->Podstawa30(), Zl("933"));
    EXPECT_EQ(m->GetWpis(1)->WartoscBrutto(), Zl("100"));
    TRokRyczalt* r = TRokRyczalt::ZnajdzRok(EncodeDateTime(2025, 1, 1));
    EXPECT_EQ(r->sGUID(), guidRoku);
    EXPECT_TRUE(r->NarzucPodstaweZdrowotnego());
    EXPECT_EQ(r->NarzuconeObrotyRoczne(), Zl("250000"));
    EXPECT_EQ(r->NazwaMiesiaca(), QStringLiteral("Rok 2025"));
    EXPECT_EQ(m->Rok(), r);
    EXPECT_EQ(r->Miesiace(3), m);
}

TEST_F(MiesiacRyczaltuTest, WyszukiwanieITworzenie)
{
    const int przed = BazaRyczaltu()->Count();
    EXPECT_EQ(TMiesiacRyczalt::Miesiac(0), nullptr);
    EXPECT_EQ(TMiesiacRyczalt::MiesiacNumer(2009, 5), nullptr);
    EXPECT_EQ(TMiesiacRyczalt::MiesiacNumer(2025, 13), nullptr);
    EXPECT_EQ(TRokRyczalt::ZnajdzRok(0), nullptr);
    EXPECT_EQ(BazaRyczaltu()->Count(), przed);

    TMiesiacRyczalt* a = TMiesiacRyczalt::Miesiac(EncodeDateTime(2025, 5, 31));
    EXPECT_EQ(DateTimeToQDate(a->Miesiac()), QDate(2025, 5, 1));
    EXPECT_EQ(TMiesiacRyczalt::MiesiacNumer(2025, 5), a);
    // Looking up a year does not take its months for it, nor its months for the year.
    TRokRyczalt* r = TRokRyczalt::ZnajdzRok(EncodeDateTime(2025, 5, 31));
    EXPECT_NE(static_cast<TMiesiacRyczalt*>(r), TMiesiacRyczalt::MiesiacNumer(2025, 1));
    EXPECT_EQ(DateTimeToQDate(r->Miesiac()), QDate(2025, 1, 1));
    EXPECT_EQ(TRokRyczalt::ZnajdzRok(EncodeDateTime(2025, 12, 31)), r);
    EXPECT_TRUE(r->Roczny());
    EXPECT_FALSE(a->Roczny());
    EXPECT_THROW(r->Miesiace(0), Exception);
    EXPECT_THROW(r->Miesiace(13), Exception);
    EXPECT_EQ(a->GetTypJPK(), QStringLiteral("JPK_EWP"));
    EXPECT_TRUE(a->PlikRozliczenia().endsWith(QStringLiteral("Ewidencja przychodów maj 2025.pdf.rozliczenie.pdf")))
        << a->PlikRozliczenia().toStdString();
    EXPECT_TRUE(a->GetPdfFileName().contains(QStringLiteral("RyczałtEwidencjonowany")));

    // A wrong object in the entry list is reported with the month and the position.
    a->Wpisy()->AddItem(new TWpisVAT());
    EXPECT_THROW(a->GetWpis(0), EAbort);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Błąd w dostępie do listy wpisów.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("maj 2025 # 0 Prosty wpis VAT")));
    EXPECT_THROW(a->GetWpis(5), EAbort);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Obiekt jest pusty.")));
}

TEST_F(MiesiacRyczaltuTest, ZamykanieMiesiacaIRoku)
{
    auto zamknij = [](TMiesiacRyczalt* m, bool v) {
        m->Lock();
        try {
            m->SetZamkniety(v);
        } catch (...) {
            m->Unlock();
            throw;
        }
        m->Unlock();
    };
    // Today is 15 June 2026: June cannot be closed, any other month can.
    EXPECT_THROW(zamknij(ryczalt(2026, 6), true), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie możesz zamknąć miesiąca w trakcie jego trwania!")));
    EXPECT_FALSE(ryczalt(2026, 6)->Zamkniety());
    zamknij(ryczalt(2026, 7), true);
    EXPECT_TRUE(ryczalt(2026, 7)->Zamkniety());

    // The current year with an open month is refused.
    TRokRyczalt* biezacy = TRokRyczalt::ZnajdzRok(EncodeDateTime(2026, 1, 1));
    EXPECT_THROW(zamknij(biezacy, true), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Rok można zamknąć tylko wtedy, gdy wszystkie miesiące są zamknięte."));
    EXPECT_FALSE(biezacy->Zamkniety());

    // A past year closes its months first.
    TRokRyczalt* ubiegly = TRokRyczalt::ZnajdzRok(EncodeDateTime(2025, 1, 1));
    zamknij(ubiegly, true);
    EXPECT_TRUE(ubiegly->Zamkniety());
    for (int n = 1; n <= 12; ++n)
        EXPECT_TRUE(ryczalt(2025, n)->Zamkniety()) << n;

    // Reopening asks; a "no" keeps the month closed.
    odpowiedzi({false});
    EXPECT_THROW(zamknij(ryczalt(2025, 4), false), EAbort);
    EXPECT_TRUE(ryczalt(2025, 4)->Zamkniety());
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Czy otworzyć kwiecień 2025?")));
    odpowiedzi({true});
    zamknij(ryczalt(2025, 4), false);
    EXPECT_FALSE(ryczalt(2025, 4)->Zamkniety());
}

// The common closing of the tax module looks for a year's months by the month class, so it
// neither makes year records for the months nor refuses a year whose months are closed.
TEST_F(MiesiacRyczaltuTest, WspolneZamkniecieRokuSzukaMiesiecy)
{
    TRokRyczalt* rok = TRokRyczalt::ZnajdzRok(EncodeDateTime(2024, 1, 1));
    EXPECT_TRUE(rok->RokWszystkieOtwarte());
    EXPECT_TRUE(rok->ZamknijMiesiace());
    const int rekordow = BazaRyczaltu()->Count();
    EXPECT_TRUE(rok->RokWszystkieZamkniete());
    rok->Zamknij();
    EXPECT_TRUE(rok->Zamkniety());
    EXPECT_EQ(BazaRyczaltu()->Count(), rekordow);
}

TEST_F(MiesiacRyczaltuTest, KorektaZamknietegoMiesiaca)
{
    TMiesiacRyczalt* m = ryczalt(2025, 2);
    przychod(m, {{r3, "700"}});
    m->Przelicz();
    m->Lock();
    m->SetZamkniety(true);
    m->Unlock();
    // Yes to the correction, yes to opening the copy.
    odpowiedzi({true, true});
    auto* kopia = dynamic_cast<TMiesiacRyczalt*>(m->Koryguj());
    ASSERT_NE(kopia, nullptr);
    EXPECT_EQ(kopia->GetBazaX1(), BazaRyczaltu());
    EXPECT_TRUE(kopia->Korekta());
    EXPECT_FALSE(kopia->Zamkniety());
    EXPECT_TRUE(m->Korygowany());
    ASSERT_EQ(kopia->IleWpisow(), 1);
    EXPECT_NE(kopia->GetWpis(0), m->GetWpis(0));
    EXPECT_EQ(kopia->GetWpis(0)->MiesiacWpisu(), kopia);
    EXPECT_EQ(kopia->GetWpis(0)->Przychod(r3), Zl("700"));
    EXPECT_EQ(kopia->PodatekDoZaplaty(), Zl("21"));
    // The month of the date is now the correction.
    EXPECT_EQ(ryczalt(2025, 2), kopia);
}

} // namespace
