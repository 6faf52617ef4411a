// The tax month every register shares, seen through the VAT month: finding or creating a month,
// its bounds, state texts and colours, due dates, the neighbour rules, closing, reopening and
// correcting with their refusals, and the rule that a register is never deleted.
#include "PodatkiFixture.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStrings.h"
#include "platform/Clock.h"
#include "shell/woxStronaGlowna.h"
#include "store/woxBazaX1.h"

#include <QDate>

namespace {

// A register month under the common rule for the due date (the VAT month has its own).
class TMiesiacRegulaBazowa : public TMiesiacVAT {
    WOX_CLASS(TMiesiacRegulaBazowa, TMiesiacVAT)
public:
    using TMiesiacVAT::TMiesiacVAT;
    TDateTime GetTerminRozliczenia() const override { return TwoxMiesiacPodatkowy::GetTerminRozliczenia(); }
    TwoxMiesiacPodatkowy* PoprzedniMiesiacRoku() override { return TwoxMiesiacPodatkowy::PoprzedniMiesiacRoku(); }
};
WOX_DEFINE_CLASS(TMiesiacRegulaBazowa)

using MiesiacPodatkowyTest = PodatkiTest;

TEST_F(MiesiacPodatkowyTest, TerminRozliczeniaPrzesuwaSieNaDzienRoboczy)
{
    struct Przypadek {
        int rok, mm;
        bool vat;
        QDate termin;
    };
    const Przypadek przypadki[] = {
        {2025, 8, false, QDate(2025, 9, 22)},    // 20 September is a Saturday
        {2025, 2, false, QDate(2025, 3, 20)},
        {2025, 9, true, QDate(2025, 10, 27)},    // the 25th is a Saturday
        {2026, 11, true, QDate(2026, 12, 28)},   // Christmas, then Saturday and Sunday
        {2026, 4, true, QDate(2026, 5, 25)},
    };
    for (const Przypadek& p : przypadki) {
        TMiesiacRegulaBazowa bazowy;
        TMiesiacVAT vat;
        TwoxMiesiacPodatkowy& m = p.vat ? static_cast<TwoxMiesiacPodatkowy&>(vat) : bazowy;
        m.PubSetMiesiac(EncodeDateTime(p.rok, p.mm, 1));
        EXPECT_EQ(DateTimeToQDate(m.TerminRozliczenia()), p.termin) << p.rok << "-" << p.mm << (p.vat ? " VAT" : "");
    }
}

TEST_F(MiesiacPodatkowyTest, MiesiacZnajdowanyLubTworzonyWZakresie)
{
    EXPECT_EQ(TMiesiacVAT::Miesiac(0), nullptr);
    for (auto [rok, mm] : {std::pair{2009, 5}, {2101, 5}, {2025, 0}, {2025, 13}})
        EXPECT_EQ(TMiesiacVAT::MiesiacRoku(rok, mm), nullptr) << rok << "-" << mm;
    EXPECT_EQ(ileMiesiecy(), 0) << "an out-of-range question creates nothing";

    TMiesiacVAT* marzec = TMiesiacVAT::Miesiac(EncodeDateTime(2025, 3, 17));
    ASSERT_NE(marzec, nullptr);
    EXPECT_EQ(marzec->Miesiac(), EncodeDateTime(2025, 3, 1));
    EXPECT_EQ(TMiesiacVAT::MiesiacRoku(2025, 3), marzec);
    EXPECT_EQ(TMiesiacVAT::Miesiac(EncodeDateTime(2025, 3, 31)), marzec);
    EXPECT_EQ(ileMiesiecy(), 1);
    EXPECT_EQ(marzec->NazwaMiesiaca(), QStringLiteral("marzec 2025"));

    // A month read from a store file as deleted is passed over and a new one takes its place.
    marzec->Znacznik().Usuniety = 1;
    TMiesiacVAT* nowy = TMiesiacVAT::MiesiacRoku(2025, 3);
    ASSERT_NE(nowy, nullptr);
    EXPECT_NE(nowy, marzec);
}

TEST_F(MiesiacPodatkowyTest, StatusyIKoloryStanow)
{
    TMiesiacVAT* czerwiec = miesiac(2026, 6);
    EXPECT_EQ(czerwiec->Status(), QStringLiteral("pusty w trakcie"));

    TMiesiacVAT* styczen = miesiac(2026, 1);
    wpis(styczen, 8, "100", "23");
    EXPECT_EQ(styczen->Status(), QStringLiteral("po terminie!"));
    TMiesiacVAT* maj = miesiac(2026, 5);
    wpis(maj, 8, "100", "23");
    EXPECT_EQ(maj->Status(), QStringLiteral("otwarty")) << "the 25th of June has not come yet";

    odpowiedzi({true});
    styczen->Zamknij();
    odpowiedzi({true});
    TMiesiacVAT* korekta = dynamic_cast<TMiesiacVAT*>(styczen->Koryguj());
    ASSERT_NE(korekta, nullptr);
    EXPECT_EQ(styczen->Status(), QStringLiteral("zamknięty · korygowany"));
    EXPECT_EQ(korekta->Status(), QStringLiteral("po terminie! · korekta"));

    TKoloryWiersza k;
    styczen->KoloryWiersza(k);
    EXPECT_TRUE(k.Kursywa);
    EXPECT_FALSE(k.Pogrubienie);
    EXPECT_EQ(k.Tlo, 11922144);
    TKoloryWiersza kk;
    korekta->KoloryWiersza(kk);
    EXPECT_TRUE(kk.Pogrubienie);
    EXPECT_EQ(kk.Tlo, -1);
}

TEST_F(MiesiacPodatkowyTest, KorektaZnajdowanaZamiastMiesiacaKorygowanego)
{
    TMiesiacVAT* luty = miesiac(2026, 2);
    odpowiedzi({true});
    luty->Zamknij();
    odpowiedzi({true});
    TwoxMiesiacPodatkowy* korekta = luty->Koryguj();
    EXPECT_EQ(miesiac(2026, 2), korekta);
    EXPECT_EQ(TMiesiacVAT::Miesiac(EncodeDateTime(2026, 2, 10)), korekta);
    EXPECT_EQ(korekta->GUID_PrzedKorekta(), luty->sGUID());
    EXPECT_EQ(luty->GUID_Korekty(), korekta->sGUID());
    EXPECT_EQ(korekta->DataKorekty(), Date());
    EXPECT_EQ(luty->DataKorekty(), Date());
    EXPECT_TRUE(luty->Zamkniety());
    EXPECT_FALSE(korekta->Zamkniety());
    EXPECT_EQ(TwoxMiesiacPodatkowy::PorownajMiesiace(luty, korekta), -1) << "the pre-correction state sorts first";
    EXPECT_EQ(TwoxMiesiacPodatkowy::PorownajMiesiace(korekta, luty), 1);
    EXPECT_EQ(TwoxMiesiacPodatkowy::PorownajMiesiace(luty, miesiac(2026, 3)), -1);
}

TEST_F(MiesiacPodatkowyTest, ZamykanieOtwieranieIKorektaOdmawiajaZKomunikatem)
{
    TMiesiacVAT* styczen = miesiac(2026, 1);
    EXPECT_THROW(styczen->Otworz(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ten miesiąc nie jest jeszcze zamknięty!")));
    EXPECT_THROW(styczen->Koryguj(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Miesiąc do korekty musi być zamknięty!"));
    EXPECT_FALSE(styczen->Korygowany());

    // By the common rule January asks nothing about a previous month and, ended, closes
    // without a question; the VAT month asks about December of the year before.
    TMiesiacRegulaBazowa wolny;
    wolny.PubSetMiesiac(EncodeDateTime(2026, 1, 1));
    const int pytan = pokazane().size();
    wolny.Zamknij();
    EXPECT_TRUE(wolny.Zamkniety());
    EXPECT_EQ(pokazane().size(), pytan);
    odpowiedzi({true});
    styczen->Zamknij();
    EXPECT_TRUE(styczen->Zamkniety());
    EXPECT_TRUE(ostatniKomunikat().endsWith(QStringLiteral("Nie jest zamknięty miesiąc poprzedni: grudzień 2025.")));
    EXPECT_THROW(styczen->Zamknij(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ten miesiąc jest już zamknięty!")));

    // The current month asks that it still lasts; "Nie" leaves it open.
    TMiesiacVAT* czerwiec = miesiac(2026, 6);
    odpowiedzi({true, false});
    EXPECT_THROW(czerwiec->Zamknij(), EAbort);
    EXPECT_FALSE(czerwiec->Zamkniety());
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Ten miesiąc jeszcze trwa.")));
    EXPECT_TRUE(pokazane()[pokazane().size() - 2].text.contains(
        QStringLiteral("Nie jest zamknięty miesiąc poprzedni: maj 2026.")));

    // Reopening defaults to "Nie": only a "TAK!" opens.
    EXPECT_THROW(styczen->Otworz(), EAbort);
    EXPECT_TRUE(styczen->Zamkniety());
    odpowiedzi({true});
    styczen->Otworz();
    EXPECT_FALSE(styczen->Zamkniety());
}

TEST_F(MiesiacPodatkowyTest, EdycjaIZasysanieZamknietegoMiesiacaZatrzymane)
{
    TMiesiacVAT* marzec = miesiac(2026, 3);
    marzec->SprawdzEdycje();
    marzec->SprawdzZasysanie();
    odpowiedzi({true});
    marzec->Zamknij();
    EXPECT_THROW(marzec->SprawdzEdycje(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Nie możesz edytować danych w tym miesiącu. Miesiąc jest zamknięty. \r\n"
                                                 "Rejestr VAT marzec 2026"));
    EXPECT_THROW(marzec->SprawdzZasysanie(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Zasysanie do miesiąca marzec 2026 nie jest możliwe. \r\nMiesiąc jest zamknięty."));
    BazaRejestruVAT()->RemoveItem(marzec);
    const auto& shown = pokazane();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[shown.size() - 2].text,
              QStringLiteral("Usuwanie rejestrów księgowych nie jest dozwolone. \r\nRejestr VAT marzec 2026"));
    EXPECT_FALSE(marzec->GetUsuniety()) << "the question after the refusal was answered \"Nie\"";
    // "TAK!" to the store's question does not delete the register either.
    odpowiedzi({true});
    EXPECT_THROW(BazaRejestruVAT()->RemoveItem(marzec), EAbort);
    EXPECT_FALSE(marzec->GetUsuniety());
}

// The developer switch lets a register month go, saying that the rule is waived.
TEST_F(MiesiacPodatkowyTest, PrzelacznikProgramistyDopuszczaUsuniecieMiesiaca)
{
    TMiesiacVAT* kwiecien = miesiac(2026, 4);
    DebugMode = true;
    struct Przywroc {
        ~Przywroc() { DebugMode = false; }
    } przywroc;
    odpowiedzi({true});
    BazaRejestruVAT()->RemoveItem(kwiecien);
    bool dopuszczono = false;
    for (const auto& m : pokazane())
        dopuszczono |= m.text == QStringLiteral("Usuwanie rejestrów księgowych nie jest dozwolone. Dopuszczam.");
    EXPECT_TRUE(dopuszczono);
    EXPECT_TRUE(kwiecien->GetUsuniety());
}

TEST_F(MiesiacPodatkowyTest, SasiednieMiesiaceIWpisyNarastajaco)
{
    TMiesiacVAT* styczen = miesiac(2026, 1);
    EXPECT_EQ(styczen->PoprzedniMiesiacRoku(), miesiac(2025, 12)) << "the VAT month reaches back over the year";
    EXPECT_EQ(styczen->PoprzedniMiesiac(), nullptr);
    EXPECT_EQ(styczen->WczesniejszyMiesiac(), miesiac(2025, 12));
    EXPECT_EQ(miesiac(2025, 12)->NastepnyMiesiac(), styczen);
    TMiesiacVAT* maj = miesiac(2026, 5);
    const int przed = ileMiesiecy();
    EXPECT_EQ(maj->NastepnyMiesiac(false), nullptr) << "a lookup without creating";
    EXPECT_EQ(ileMiesiecy(), przed);

    TMiesiacVAT* stary = miesiac(2017, 1);
    EXPECT_EQ(stary->PoprzedniMiesiacRoku(), nullptr) << "before 2018 the common rule: January has no previous month";

    wpis(styczen, 8, "1", "0.23");
    wpis(miesiac(2026, 2), 8, "1", "0.23");
    wpis(miesiac(2026, 2), 8, "1", "0.23");
    wpis(miesiac(2026, 3), 8, "1", "0.23");
    EXPECT_EQ(miesiac(2026, 3)->WpisowNarastajaco(), 4 + miesiac(2025, 12)->WpisowNarastajaco());
}

TEST_F(MiesiacPodatkowyTest, LiczbyWpisowWedlugStronIPochodzenia)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 8, "100", "23");                        // output
    wpis(m, 19, "100", "23");                       // input
    wpis(m, 11, "100", "23");                       // both sides
    wpis(m, 8, "100", "0");                         // neither: no tax
    TWierszVAT* nalezny = wiersz(m, {{kv20, "1"}});
    nalezny->SetWierszNaleznego(true);
    TWierszVAT* naliczony = wiersz(m, {{kv41, "1"}});
    naliczony->SetWierszNaliczonego(true);
    wiersz(m, {{kv20, "1"}, {kv41, "1"}});          // both sides: counted as neither flag
    TWpisVAT* automatyczny = wpis(m, 8, "1", "1");
    automatyczny->SetAutomatyczny(true);
    EXPECT_EQ(m->IleWpisow(), 8);
    EXPECT_EQ(m->WpisowNalezny(), 4);
    EXPECT_EQ(m->WpisowNaliczony(), 3);
    EXPECT_EQ(m->WpisowInnych(), 2);
    EXPECT_EQ(m->WpisowAutomatycznych(), 1);
    EXPECT_EQ(m->WpisowRecznych(), 7);
}

TEST_F(MiesiacPodatkowyTest, OpcjeZasysaniaKopiiKorygujacej)
{
    TCustomWoxStrings opcje;
    TMiesiacVAT* m = miesiac(2026, 1);
    m->OpcjeZasysania(opcje);
    ASSERT_EQ(opcje.Count(), 4);
    EXPECT_EQ(opcje.Strings(0), QStringLiteral("usuń wcześniejsze wpisy automatyczne"));
    odpowiedzi({true, true});
    m->Zamknij();
    m->Koryguj()->OpcjeZasysania(opcje);
    ASSERT_EQ(opcje.Count(), 2);
    EXPECT_EQ(opcje.Info(0), 2);
    EXPECT_EQ(opcje.Strings(1), QStringLiteral("pokaż podsumowanie"));
}

} // namespace
