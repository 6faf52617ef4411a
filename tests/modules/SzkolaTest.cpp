// The school's records: a student's amount due and overdue, enrolment under the group limit and
// closed enrolment, which course a student is on, a course's end, places and profit, the
// instalment split, the older stored layouts of a student and a teacher, lessons with their
// attendance and week-later copies, and the library's states, loans and label.
#include "DokumentyFixture.h"
#include "ScriptedMessages.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaneStream.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxWplaty.h"
#include "modules/school/wox_dm_Szkola.h"
#include "registers/woxKontrahent.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QProcess>

namespace {

Currency zl(const char* t) { return StrToMoney(QString::fromLatin1(t)); }
TDateTime dzienSzkoly(int r, int m, int d) { return EncodeDateTime(r, m, d); }

class SzkolaTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseKontrahenta();
        ZarejestrujSzkole();
        dawneHaki_ = SzkolaHooks;
    }
    void TearDown() override
    {
        SzkolaHooks = dawneHaki_;
        for (int numer : {BazaOfertySzkolyNumer, BazaUczniowSzkolyNumer, BazaPlanuSzkolyNumer, BazaBibliotekiNumer})
            delete BazaX1WgNumeru(numer);
        DokumentyTest::TearDown();
    }

    static TKurs* kurs(const QString& nazwa, int maksimum = 0)
    {
        auto* k = new TKurs();
        k->SetNazwa(nazwa);
        k->SetMaksimumGrupy(maksimum);
        k->SetAktywna(true);
        BazaOfertySzkoly()->AddItem(k);
        return k;
    }
    static TUczen* uczen(const QString& imie, const QString& nazwisko, TKurs* naKurs = nullptr)
    {
        auto* u = new TUczen();
        u->Dane()->SetImie(imie);
        u->Dane()->SetNazwisko(nazwisko);
        u->SetAktywny(true);
        if (naKurs)
            u->SetGUID_Kursu(naKurs->sGUID());
        BazaUczniowSzkoly()->AddItem(u);
        return u;
    }
    static bool pokazano(const QString& tekst)
    {
        for (const auto& m : ScriptedMessages::instance().shown)
            if (m.text.contains(tekst))
                return true;
        return false;
    }
    template <class T> static std::unique_ptr<T> odczytaj(const QByteArray& b)
    {
        TwoxStream s(b);
        auto o = std::make_unique<T>();
        o->LoadFromStream(s);
        return o;
    }

private:
    TSzkolaHooks dawneHaki_;
};

// 1 200 zł with 400 paid, 400 open and 400 cancelled: 800 to pay; the lines' open amounts read
// 800 and 400 and the cancelled line keeps what it held; a settled student pays nothing.
TEST_F(SzkolaTest, DoZaplatyPomijaAnulowaneIPiszePozostaje)
{
    TUczen u;
    u.SetCenaKursu(zl("1200"));
    TRozliczenieSzkoly* zaplacona = u.DodajRozliczenie(QStringLiteral("Rata 1 z 3"), zl("400"), dzienSzkoly(2026, 5, 1), true);
    TRozliczenieSzkoly* otwarta = u.DodajRozliczenie(QStringLiteral("Rata 2 z 3"), zl("400"), dzienSzkoly(2026, 6, 1), false);
    TRozliczenieSzkoly* anulowana = u.DodajRozliczenie(QStringLiteral("Rata 3 z 3"), zl("400"), dzienSzkoly(2026, 7, 1), false);
    anulowana->SetAnulowane(true);
    anulowana->SetPozostaje(zl("999"));
    struct Przypadek {
        bool rozliczony;
        Currency wynik;
    };
    for (const Przypadek& p : {Przypadek{false, zl("800")}, Przypadek{true, Currency()}}) {
        u.SetRozliczony(p.rozliczony);
        EXPECT_EQ(u.DoZaplaty(), p.wynik) << p.rozliczony;
        EXPECT_EQ(zaplacona->Pozostaje(), zl("800"));
        EXPECT_EQ(otwarta->Pozostaje(), zl("400"));
        EXPECT_EQ(anulowana->Pozostaje(), zl("999"));
    }
}

// Today (15 June) unpaid counts as overdue; tomorrow, paid or cancelled lines do not.
TEST_F(SzkolaTest, ZalegaDoDzisWlacznie)
{
    struct Przypadek {
        TDateTime data;
        bool zaplacono, anulowane;
        Currency zalega;
    };
    const Przypadek przypadki[] = {
        {dzienSzkoly(2026, 6, 15) + 0.9, false, false, zl("150")},
        {dzienSzkoly(2026, 6, 16), false, false, Currency()},
        {dzienSzkoly(2026, 6, 1), true, false, Currency()},
        {dzienSzkoly(2026, 6, 1), false, true, Currency()},
    };
    for (const Przypadek& p : przypadki) {
        TUczen u;
        TRozliczenieSzkoly* r = u.DodajRozliczenie(QStringLiteral("rata"), zl("150"), p.data, p.zaplacono);
        r->SetAnulowane(p.anulowane);
        EXPECT_EQ(u.Zalega(), p.zalega) << p.data;
    }
}

// The eleventh student of a ten-place group is refused with the group-maximum message and left
// unchanged; a closed enrolment and a student already on a course are refused too.
TEST_F(SzkolaTest, ZapiszNaKursOdmowyIKopiaDanych)
{
    TKurs* pelny = kurs(QStringLiteral("Angielski B1"), 10);
    for (int i = 0; i < 10; ++i)
        uczen(QStringLiteral("Jan"), QStringLiteral("Nowak %1").arg(i), pelny);
    pelny->UniewaznijUczniow();
    TUczen* jedenasty = uczen(QStringLiteral("Ewa"), QStringLiteral("Kowalska"));
    EXPECT_THROW(jedenasty->ZapiszNaKurs(pelny), std::exception);
    EXPECT_TRUE(pokazano(QStringLiteral("Osiągnięto już maksimum grupy!\r\nUtwórz kolejną grupę. Możesz sklonować kurs, będzie szybciej.\r\nAngielski B1")));
    EXPECT_TRUE(jedenasty->GUID_Kursu().isEmpty());
    EXPECT_EQ(pelny->ListaUczniow()->Count(), 10);

    TKurs* zamkniety = kurs(QStringLiteral("Niemiecki A2"));
    zamkniety->SetZapisyZakonczone(true);
    EXPECT_THROW(jedenasty->ZapiszNaKurs(zamkniety), std::exception);
    EXPECT_TRUE(pokazano(QStringLiteral("Na ten kurs zapisy są już zakońoczone.")));

    TKurs* wolny = kurs(QStringLiteral("Hiszpański A1"), 12);
    wolny->SetIloscLekcjiKursu(30);
    wolny->SetIloscDniWtygodniu(2);
    wolny->SetPoIleLekcji(1);
    wolny->SetCzasLekcji(45);
    wolny->SetCenaZaLekcje(zl("40"));
    wolny->SetLektor(QStringLiteral("Anna Lis"));
    wolny->SetDataRozpoczecia(dzienSzkoly(2026, 9, 7));
    wolny->SetDataEgzaminu(dzienSzkoly(2027, 1, 20));
    jedenasty->SetCenaKursu(zl("1000"));
    jedenasty->ZapiszNaKurs(wolny);
    EXPECT_EQ(jedenasty->GUID_Kursu(), wolny->sGUID());
    EXPECT_EQ(jedenasty->NazwaKursu(), QStringLiteral("Hiszpański A1"));
    EXPECT_EQ(jedenasty->IleLekcjiOgolem(), 30);
    EXPECT_EQ(jedenasty->PoIleMinut(), 45);
    EXPECT_EQ(jedenasty->CenaLekcji(), zl("40"));
    EXPECT_EQ(jedenasty->Lektor(), QStringLiteral("Anna Lis"));
    EXPECT_EQ(jedenasty->DataZakonczenia(), dzienSzkoly(2027, 1, 20));
    EXPECT_EQ(jedenasty->CenaKursu(), zl("1000"));
    EXPECT_EQ(wolny->ListaUczniow()->Count(), 1);
    EXPECT_EQ(TekstZapisanych(*wolny), QStringLiteral("1/12"));

    EXPECT_THROW(jedenasty->ZapiszNaKurs(pelny), std::exception);
    EXPECT_TRUE(pokazano(QStringLiteral("Ten uczeń jest już zapisany na kurs!\r\nHiszpański A1")));
}

// A GUID link survives renaming the course; a link by name only follows the name; no link
// and an inactive student are on no course.
TEST_F(SzkolaTest, JestNaKursiePoGUIDLubNazwie)
{
    TKurs* k = kurs(QStringLiteral("Francuski"));
    TUczen* poGuid = uczen(QStringLiteral("A"), QStringLiteral("A"), k);
    TUczen* poNazwie = uczen(QStringLiteral("B"), QStringLiteral("B"));
    poNazwie->SetNazwaKursu(QStringLiteral("Francuski"));
    TUczen* bezKursu = uczen(QStringLiteral("C"), QStringLiteral("C"));
    TUczen* nieaktywny = uczen(QStringLiteral("D"), QStringLiteral("D"), k);
    nieaktywny->SetAktywny(false);
    EXPECT_TRUE(poGuid->JestNaKursie(k));
    EXPECT_TRUE(poNazwie->JestNaKursie(k));
    EXPECT_FALSE(bezKursu->JestNaKursie(k));
    EXPECT_FALSE(nieaktywny->JestNaKursie(k));
    EXPECT_EQ(TekstZapisanych(*k), QStringLiteral("2"));
    k->SetNazwa(QStringLiteral("Francuski B2"));
    EXPECT_TRUE(poGuid->JestNaKursie(k));
    EXPECT_FALSE(poNazwie->JestNaKursie(k));
    // the course changed: its list is read again
    EXPECT_EQ(k->ListaUczniow()->Count(), 1);
}

// 30 lessons, 2 meetings of 1 lesson a week: 15 weeks; each Monday that is a holiday adds a week;
// an entered end date wins.
TEST_F(SzkolaTest, PrzewidywanyKoniecPoTygodniachZeSwietami)
{
    struct Przypadek {
        TDateTime start, wpisany, koniec;
    };
    const Przypadek przypadki[] = {
        {dzienSzkoly(2026, 9, 7), 0, dzienSzkoly(2026, 12, 21)},
        // Easter Monday, 6 April 2026, is landed on: one week more
        {dzienSzkoly(2026, 3, 2), 0, dzienSzkoly(2026, 6, 22)},
        {dzienSzkoly(2026, 9, 7), dzienSzkoly(2026, 10, 1), dzienSzkoly(2026, 10, 1)},
        {0, 0, 0},
    };
    for (const Przypadek& p : przypadki) {
        TKurs k;
        k.SetIloscLekcjiKursu(30);
        k.SetIloscDniWtygodniu(2);
        k.SetPoIleLekcji(1);
        k.SetDataRozpoczecia(p.start);
        k.SetDataZakonczenia(p.wpisany);
        EXPECT_EQ(k.PrzewidywanyKoniec(), p.koniec) << p.start;
    }
    TKurs bezPlanu;
    bezPlanu.SetDataRozpoczecia(dzienSzkoly(2026, 9, 7));
    bezPlanu.SetIloscLekcjiKursu(30);
    EXPECT_EQ(bezPlanu.PrzewidywanyKoniec(), 0);
}

// Income 3 000 zł without a teacher's rate shows no profit; with a rate the cost is taken off;
// free places, "7/10", "0/12" and a full group.
TEST_F(SzkolaTest, DochodWolneMiejscaIZapisani)
{
    TKurs* k = kurs(QStringLiteral("Włoski"), 10);
    k->SetCenaZaCalyKurs(zl("1000"));
    k->SetIloscLekcjiKursu(20);
    for (int i = 0; i < 3; ++i)
        uczen(QStringLiteral("U"), QString::number(i), k);
    k->UniewaznijUczniow();
    EXPECT_EQ(k->Przychod(), zl("3000"));
    EXPECT_EQ(k->Dochod(), Currency());
    k->SetStawkaTrenera(zl("50"));
    EXPECT_EQ(k->KosztTrenera(), zl("1000"));
    EXPECT_EQ(k->Dochod(), zl("2000"));
    EXPECT_EQ(k->WolneMiejsca(), 7);
    for (int i = 3; i < 7; ++i)
        uczen(QStringLiteral("U"), QString::number(i), k);
    k->UniewaznijUczniow();
    EXPECT_EQ(TekstZapisanych(*k), QStringLiteral("7/10"));
    EXPECT_EQ(TekstZapisanych(*kurs(QStringLiteral("Pusty"), 12)), QStringLiteral("0/12"));
    EXPECT_EQ(TekstZapisanych(*kurs(QStringLiteral("Bez limitu"))), QStringLiteral("0"));
    k->SetZapisyZakonczone(true);
    EXPECT_EQ(k->WolneMiejsca(), 0);
    k->SetZapisyZakonczone(false);
    k->SetDataZakonczenia(dzienSzkoly(2026, 6, 14));
    EXPECT_EQ(k->WolneMiejsca(), 0);
    EXPECT_EQ(kurs(QStringLiteral("Bez maksimum"))->WolneMiejsca(), 0);
}

// The offer lists the first two days of a three-day schedule; the schedule text all days.
TEST_F(SzkolaTest, OfertaIOpisDni)
{
    TKurs k;
    k.SetNazwa(QStringLiteral("Rosyjski"));
    k.SetIloscDniWtygodniu(3);
    for (int d = 1; d <= 3; ++d) {
        k.SetDzienTygodnia(d, 2 * d - 1);
        k.SetGodziny(d, 1700 + d);
    }
    EXPECT_EQ(k.OpisDniIGodzin(), QStringLiteral("poniedziałki 17:01, środy 17:02, piątki 17:03"));
    const QStringList oferta = k.TekstOferty();
    EXPECT_TRUE(oferta.contains(QStringLiteral("zajęcia:|poniedziałki - 17:01")));
    EXPECT_TRUE(oferta.contains(QStringLiteral("zajęcia:|środy - 17:02")));
    EXPECT_FALSE(oferta.join(QString()).contains(QStringLiteral("piątki")));
    EXPECT_TRUE(oferta.contains(QStringLiteral("(nie jest aktywna)")));
}

// The split: the last instalment takes the rest; month ends stay month ends; 1,00 zł in 40
// gives no negative instalment and still adds up.
TEST_F(SzkolaTest, RatyKwotyIDaty)
{
    struct Przypadek {
        const char* suma;
        int ile;
        QList<const char*> kwoty;
    };
    const Przypadek przypadki[] = {
        {"1000", 3, {"333.33", "333.33", "333.34"}},
        {"100", 7, {"14.29", "14.29", "14.29", "14.29", "14.29", "14.29", "14.26"}},
    };
    for (const Przypadek& p : przypadki) {
        QString plan;
        const QList<TRataPlanu> raty = ObliczRaty(zl(p.suma), dzienSzkoly(2026, 1, 31), p.ile, 1, &plan);
        ASSERT_EQ(raty.size(), p.kwoty.size());
        for (int i = 0; i < raty.size(); ++i)
            EXPECT_EQ(raty[i].Kwota, zl(p.kwoty[i])) << p.suma << " " << i;
        EXPECT_EQ(raty.last().Zostaje, Currency());
        EXPECT_EQ(raty.first().Tytul, QStringLiteral("Rata 1 z %1").arg(p.ile));
        EXPECT_EQ(plan.count(QLatin1Char('\n')) + (plan.endsWith(QLatin1Char('\n')) ? 0 : 1), p.ile);
    }
    const QList<TRataPlanu> male = ObliczRaty(zl("1"), dzienSzkoly(2026, 1, 31), 40, 1);
    ASSERT_EQ(male.size(), 40);
    Currency suma;
    for (const TRataPlanu& r : male) {
        EXPECT_GE(r.Kwota, Currency());
        suma += r.Kwota;
    }
    EXPECT_EQ(suma, zl("1"));

    const QList<TDateTime> od31 = {dzienSzkoly(2026, 1, 31), dzienSzkoly(2026, 2, 28), dzienSzkoly(2026, 3, 31),
                                   dzienSzkoly(2026, 4, 30)};
    const QList<TDateTime> od30 = {dzienSzkoly(2026, 1, 30), dzienSzkoly(2026, 2, 28), dzienSzkoly(2026, 3, 31),
                                   dzienSzkoly(2026, 4, 30)};
    for (const auto& [start, oczekiwane] : {std::pair{dzienSzkoly(2026, 1, 31), od31}, std::pair{dzienSzkoly(2026, 1, 30), od30}}) {
        const QList<TRataPlanu> raty = ObliczRaty(zl("400"), start, 4, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(raty[i].Data, oczekiwane[i]) << i;
    }
    const QList<TRataPlanu> kwartalne = ObliczRaty(zl("400"), dzienSzkoly(2026, 1, 15), 2, 3);
    EXPECT_EQ(kwartalne[1].Data, dzienSzkoly(2026, 4, 15));
    QString brak;
    EXPECT_TRUE(ObliczRaty(zl("400"), 0, 2, 1, &brak).isEmpty());
    EXPECT_EQ(brak, QStringLiteral("Brak pełny danych"));
    EXPECT_TRUE(ObliczRaty(zl("400"), dzienSzkoly(2026, 1, 15), 0, 1, &brak).isEmpty());
}

// A student of the older layout (receivables, no company record) reads with its receivables as
// settlements and is written anew with all three party records.
TEST_F(SzkolaTest, UczenStaregoUkladuCzytanyIZapisanyNaNowo)
{
    TwoxStream s;
    {
        TUczen stary;
        stary.SetRodzicPlaci(true);
        stary.SetCenaKursu(zl("900"));
        stary.Dane()->SetImie(QStringLiteral("Zofia"));
        stary.Dane()->SetNazwisko(QStringLiteral("Wiśniewska"));
        stary.T_Uczen::SaveToStream(s);
        WriteDane(s, stary.Dane());
        TDane rodzic;
        rodzic.SetImie(QStringLiteral("Marek"));
        rodzic.SetNazwisko(QStringLiteral("Wiśniewski"));
        WriteDane(s, &rodzic);
        TwoxInnerList stare;
        TNaleznosc* n = TNaleznosc::CreateZDanymi(0, nullptr, true, QStringLiteral("Rata 1"), QString(), zl("300"),
                                                  dzienSzkoly(2025, 9, 1), dzienSzkoly(2025, 9, 1));
        n->SetZaplacono(zl("100"));
        n->SetUwagi(QStringLiteral("gotówką"));
        stare.AddItem(n);
        stare.SaveToStream(s);
        TwoxInnerList pusta;
        pusta.SaveToStream(s);
        pusta.SaveToStream(s);
        stare.FreeAll();
    }
    auto u = odczytaj<TUczen>(s.Data());
    EXPECT_EQ(u->Dane()->Nazwisko(), QStringLiteral("Wiśniewska"));
    EXPECT_EQ(u->Rodzic()->Imie(), QStringLiteral("Marek"));
    ASSERT_EQ(u->ListaRozliczen().size(), 1);
    TRozliczenieSzkoly* r = u->ListaRozliczen().first();
    EXPECT_EQ(r->Kwota(), zl("300"));
    EXPECT_EQ(r->Pozostaje(), zl("200"));
    EXPECT_TRUE(r->Zaplacono());
    EXPECT_EQ(r->Data(), dzienSzkoly(2025, 9, 1));
    EXPECT_EQ(r->OpisRozliczenia(), QStringLiteral("Rata 1 gotówką"));
    EXPECT_EQ(r->Uczen(), u.get());

    u->Firma()->SetFirma(QStringLiteral("Lingwa sp. z o.o."));
    u->SetRodzicPlaci(false);
    TwoxStream nowy;
    u->SaveToStream(nowy);
    auto ponownie = odczytaj<TUczen>(nowy.Data());
    EXPECT_TRUE(ponownie->_NowyFormat());
    EXPECT_EQ(ponownie->Firma()->Firma(), QStringLiteral("Lingwa sp. z o.o."));
    EXPECT_EQ(ponownie->Rodzic()->Imie(), QStringLiteral("Marek"));
    ASSERT_EQ(ponownie->ListaRozliczen().size(), 1);
    EXPECT_EQ(ponownie->ListaRozliczen().first()->Pozostaje(), zl("200"));
}

// A teacher of the older layout carries the retired party block: it is skipped on reading and
// gone after the next save.
TEST_F(SzkolaTest, ProwadzacyStaregoUkladu)
{
    TwoxStream s;
    {
        TProwadzacy stary;
        stary.Set_saSkarboweDane(true);
        stary.SetKwalifikacje(QStringLiteral("CELTA"));
        stary.SetStawkaGrupowa(zl("80"));
        stary.T_Prowadzacy::SaveToStream(s);
        WriteOldDaneRecord(s);
        TDane d;
        d.SetImie(QStringLiteral("Anna"));
        d.SetNazwisko(QStringLiteral("Lis"));
        WriteDane(s, &d);
        TwoxInnerList pusta;
        pusta.SaveToStream(s);
        pusta.SaveToStream(s);
    }
    auto p = odczytaj<TProwadzacy>(s.Data());
    EXPECT_EQ(p->ImieNazwisko(), SafeDaneNazwa(p->Dane()));
    EXPECT_TRUE(p->ImieNazwisko().contains(QStringLiteral("Anna")));
    EXPECT_EQ(p->Kwalifikacje(), QStringLiteral("CELTA"));
    EXPECT_EQ(p->StawkaGrupowa(), zl("80"));
    TwoxStream nowy;
    p->SaveToStream(nowy);
    EXPECT_LT(nowy.Data().size(), s.Data().size());
    auto ponownie = odczytaj<TProwadzacy>(nowy.Data());
    EXPECT_FALSE(ponownie->_saSkarboweDane());
    EXPECT_EQ(ponownie->ImieNazwisko(), p->ImieNazwisko());
}

// A lesson expects the students of its teacher in any letter case and those without one; the
// attendance list is made once; a copy a week later is not done, has no attendance and keeps
// "odwołane"; a copy onto 11 November is refused and nothing is added.
TEST_F(SzkolaTest, ZajeciaObecnosciIKopiaZaTydzien)
{
    uczen(QStringLiteral("Jan"), QStringLiteral("Kos"))->SetLektor(QStringLiteral("ANNA LIS"));
    uczen(QStringLiteral("Ola"), QStringLiteral("Wrona"));
    uczen(QStringLiteral("Piotr"), QStringLiteral("Sowa"))->SetLektor(QStringLiteral("Marek Dąb"));
    auto* z = new TZajecia();
    z->SetLektor(QStringLiteral("Anna Lis"));
    z->SetData(dzienSzkoly(2026, 11, 4));
    z->SetGodzina(1700);
    z->SetZrealizowane(true);
    z->SetOdwolane(true);
    BazaPlanuSzkoly()->AddItem(z);
    TWoxStrings oczekiwani;
    EXPECT_EQ(z->ListaOczekiwanych(oczekiwani), 2);

    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(DodajListeObecnosci(*z));
    EXPECT_EQ(z->Obecnosci()->Count(), 2);
    EXPECT_EQ(z->IluObecnych(), 2);
    EXPECT_THROW(DodajListeObecnosci(*z), std::exception);
    EXPECT_TRUE(pokazano(QStringLiteral("Już dodano listę obecności!")));

    std::unique_ptr<TZajecia> kopia(TZajecia::CreateKopia(7, z));
    EXPECT_FALSE(kopia->Zrealizowane());
    EXPECT_TRUE(kopia->Odwolane());
    EXPECT_EQ(kopia->Obecnosci()->Count(), 0);
    EXPECT_EQ(kopia->Data(), dzienSzkoly(2026, 11, 11));

    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    EXPECT_THROW(PowtorzZajeciaZaTydzien(*z), std::exception);
    EXPECT_TRUE(pokazano(QStringLiteral("11 listopada 2026 to dzień wolny od pracy!")));
    EXPECT_EQ(BazaPlanuSzkoly()->Count(), 1);

    z->SetData(dzienSzkoly(2026, 11, 18));
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(PowtorzZajeciaZaTydzien(*z));
    EXPECT_EQ(BazaPlanuSzkoly()->Count(), 2);

    // a period with one limit set is no period
    TwoxTempList lista;
    WczytajZajecia(BazaPlanuSzkoly(), lista, dzienSzkoly(2027, 1, 1), 0, false, false);
    EXPECT_EQ(lista.Count(), 2);
    WczytajZajecia(BazaPlanuSzkoly(), lista, dzienSzkoly(2027, 1, 1), dzienSzkoly(2027, 2, 1), false, false);
    EXPECT_EQ(lista.Count(), 0);
    WczytajZajecia(BazaPlanuSzkoly(), lista, 0, 0, false, true);
    EXPECT_EQ(lista.Count(), 1);
}

// The library's states, a loan, a return that keeps the last borrower, and a student's loans
// found in another letter case.
TEST_F(SzkolaTest, BibliotekaStanyWypozyczenieIZwrot)
{
    auto ksiazka = [](const char* tytul, bool wypozyczona, bool wykreslona) {
        auto* k = new TKsiazka();
        k->SetTytul(QString::fromUtf8(tytul));
        k->SetWypozyczona(wypozyczona);
        k->SetWykreslona(wykreslona);
        BazaBiblioteki()->AddItem(k);
        return k;
    };
    ksiazka("Wolna", false, false);
    ksiazka("Wypożyczona", true, false);
    ksiazka("Wykreślona", false, true);
    struct Przypadek {
        int stan, ile;
    };
    for (const Przypadek& p : {Przypadek{0, 3}, Przypadek{1, 2}, Przypadek{2, 1}, Przypadek{3, 1}, Przypadek{4, 1}})
        EXPECT_EQ(WczytajKsiazki(nullptr, QString(), p.stan), p.ile) << p.stan;

    TUczen* u = uczen(QStringLiteral("Jan"), QStringLiteral("Kos"));
    TKsiazka* k = ksiazka("Pan Tadeusz", false, false);
    k->Wypozycz(*u, dzienSzkoly(2026, 7, 15));
    EXPECT_TRUE(k->Wypozyczona());
    EXPECT_EQ(k->DataWypozyczenia(), dzienSzkoly(2026, 6, 15));
    TWoxStrings wypozyczenia;
    EXPECT_EQ(WypozyczeniaUcznia(SafeDaneNazwa(u->Dane()).toUpper(), wypozyczenia), 1);
    EXPECT_EQ(WypozyczeniaUcznia(QStringLiteral("Ktoś Inny"), wypozyczenia), 0);
    k->Zwroc();
    EXPECT_FALSE(k->Wypozyczona());
    EXPECT_EQ(k->Wypozyczyl(), SafeDaneNazwa(u->Dane()));
    EXPECT_EQ(k->DataZwrotu(), dzienSzkoly(2026, 6, 15));
    EXPECT_EQ(WypozyczeniaUcznia(SafeDaneNazwa(u->Dane()), wypozyczenia), 0);
}

// A 10-digit ISBN is labelled with the EAN-13 that python-stdnum gives; the inventory number's
// Code 128 keeps only the signs a barcode takes.
TEST_F(SzkolaTest, NalepkaISBN13IKodNumeru)
{
    const QString isbn10 = QStringLiteral("83-01-00000-7");
    QString oczekiwany;
    // the distribution's interpreter: python3-stdnum is its package (tools/install-deps.sh)
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import sys; from stdnum import isbn; "
                                                           "print(isbn.compact(isbn.to_isbn13(sys.argv[1])))"),
                     isbn10});
    ASSERT_TRUE(p.waitForFinished(20000));
    oczekiwany = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    ASSERT_EQ(oczekiwany.size(), 13) << p.readAllStandardError().constData();
    EXPECT_EQ(Isbn13Text(isbn10), oczekiwany);
    EXPECT_EQ(Isbn13Text(QStringLiteral("83-01-00000-2")), QString());

    TKsiazka k;
    k.SetISBN(isbn10);
    k.SetTytul(QStringLiteral("Lalka"));
    k.SetAutor(QStringLiteral("B. Prus"));
    k.SetNumer(QStringLiteral("BIB/0042 ą"));
    const QString etykieta = k.TekstNalepki();
    EXPECT_TRUE(etykieta.startsWith(QStringLiteral("<EAN26=\"") + oczekiwany + QStringLiteral("\"> ") + oczekiwany)) << etykieta.toStdString();
    EXPECT_TRUE(etykieta.contains(QStringLiteral("<EAN256B=\"")));
    EXPECT_TRUE(etykieta.endsWith(QStringLiteral("BIB/0042 ą"))) << etykieta.toStdString();
}

} // namespace
