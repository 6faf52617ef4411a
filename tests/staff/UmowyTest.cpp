// Contracts and their bills: the computation against worked examples of the law of each period,
// the records (variants, numbering, clones, the stored layout), the prints' field lists and
// texts, the book's pull-in and the annual PIT data.
#include "SrodkiFixture.h"
#include "WartosciOpublikowane.h"

#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "staff/ui/TeUmowy.h"
#include "staff/ui/TeUmowy_PIT11.h"
#include "staff/ui/TeUmowy_PIT8AR.h"
#include "staff/ui/TeWynagrodzenia.h"
#include "staff/ui/TeWynagrodzenie.h"
#include "staff/woxDanePIT.h"
#include "staff/woxObliczenieWynagrodzenia.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "platform/Clock.h"
#include "printing/woxPolaWzorca.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxSkladkiZUS.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"

#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextBrowser>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// Adds to the assets' fixture an own company held in memory, the standard ZUS base behind its
// hook, and two makers: one for contracts, one for computed and stored bills. The tests below then
// set only what they are about.
class UmowyTest : public SrodkiTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it registers the stores and hooks that the contracts
        // and bills below work with.
        SrodkiTest::SetUp();
        // The company has both a firm name and a person's name, and the tests read both: the firm
        // in PIT-11, the person as the one responsible in the settlement and as the signature of
        // PIT-8AR.
        firma.SetFirma(QStringLiteral("Usługi Remontowe Sp. z o.o."));
        firma.SetImie(QStringLiteral("Anna"));
        firma.SetNazwisko(QStringLiteral("Kowalska"));
        firma.SetMiasto(QStringLiteral("Toruń"));
        firma.SetNIP(QStringLiteral("9561234567"));
        firma.SetRegon(QStringLiteral("340123456"));
        firma.SetUrzadSkarbowy_PIT(QStringLiteral("Urząd Skarbowy w Toruniu"));
        // The earlier provider is kept so that TearDown can put it back. The new one captures the
        // fixture and must not outlive it.
        dawnaFirma = StoreServices().WlasnaFirma;
        StoreServices().WlasnaFirma = [this]() -> const TWoxBaseObject* { return &firma; };
        // as the program's start wires it
        ObliczenieWynagrodzeniaHooks.PodstawaSkladekZUS = StandardowaPodstawaZUS;
    }
    void TearDown() override
    {
        // The base TearDown deletes the same two store numbers again, so this relies on the lookup
        // not handing out a store that is already deleted.
        for (int numer : {BazaWynagrodzenNumer, BazaUmowNumer})
            delete BazaX1WgNumeru(numer);
        UmowyHooks = TUmowyHooks();
        ObliczenieWynagrodzeniaHooks = TObliczenieWynagrodzeniaHooks();
        // Has to happen before the fixture goes, because the replaced provider returns a pointer
        // to its member.
        StoreServices().WlasnaFirma = dawnaFirma;
        SrodkiTest::TearDown();
    }
    // A contract of the kind and variant with its contractor, stored when asked.
    TUmowa* umowa(TTypUmowy typ, int wariant, const QString& nazwisko = QStringLiteral("Nowak"),
                  const QString& pesel = QStringLiteral("85010112345"), bool wStore = true)
    {
        // The accident rate is set by hand so that the expected amounts rest on a known figure:
        // 1.67 % of 2 500.00 is 41.75.
        auto* u = TUmowa::CreateWariant(typ, wariant);
        u->SetWypadkoweProc(Kw("1.67"));
        u->Wykonawca()->SetNazwisko(nazwisko);
        u->Wykonawca()->SetImie(QStringLiteral("Jan"));
        u->Wykonawca()->SetPESEL(pesel);
        // A stored contract is left to the store and the tests keep a plain pointer. With false
        // the caller owns it, and the tests hold it in a unique_ptr.
        if (wStore)
            BazaUmow()->AddItem(u);
        return u;
    }
    // A computed bill of the contract, paid on the day, stored.
    TWynagrodzenie* rachunek(TUmowa* u, const char* brutto, TDateTime zaplata, bool mala = false)
    {
        // The new bill is tied to its contract here and numbered after it, so the tests that check
        // a bill's number give the contract its own number first.
        auto* w = TWynagrodzenie::CreateDoUmowy(u);
        w->SetBrutto(Kw(brutto));
        w->SetDataZaplaty(zaplata);
        w->SetMalaUmowa(mala);
        // Reads the gross, the payment date and the small-contract flag set above and writes the
        // amounts into the bill, so it has to follow them. A later change of the gross needs
        // another call.
        ObliczWynagrodzenie(*w);
        BazaWynagrodzen()->AddItem(w);
        return w;
    }

    // A member and not a local, because the provider hands out its address for as long as the test
    // runs.
    TDane firma;
    std::function<const TWoxBaseObject*()> dawnaFirma;
};

// ---- computation ----

int owSlot(const char* nazwa)
{
    // Turns a property name of the tables below into its slot number. An unknown name gives -1,
    // which the caller must rule out before it reads a slot.
    static const QMap<QString, int> sloty{
        {QStringLiteral("Pracownik_Emerytalne"), swPracownik_Emerytalne}, {QStringLiteral("Pracownik_Rentowe"), swPracownik_Rentowe},
        {QStringLiteral("Pracownik_Chorobowe"), swPracownik_Chorobowe}, {QStringLiteral("Pracownik_RazemZUS"), swPracownik_RazemZUS},
        {QStringLiteral("Firma_Emerytalne"), swFirma_Emerytalne}, {QStringLiteral("Firma_Rentowe"), swFirma_Rentowe},
        {QStringLiteral("Firma_Wypadkowe"), swFirma_Wypadkowe}, {QStringLiteral("Firma_FP"), swFirma_FP},
        {QStringLiteral("Firma_FGSP"), swFirma_FGSP}, {QStringLiteral("KosztyUzyskania"), swKosztyUzyskania},
        {QStringLiteral("Dochod"), swDochod}, {QStringLiteral("PodstawaOpodatkowania"), swPodstawaOpodatkowania},
        {QStringLiteral("StawkaPodatku"), swStawkaPodatku}, {QStringLiteral("Podatek"), swPodatek},
        {QStringLiteral("KwotaWolna"), swKwotaWolna}, {QStringLiteral("PodatekWg2021"), swPodatekWg2021},
        {QStringLiteral("Zdrowotne"), swZdrowotne}, {QStringLiteral("Podatek_OdliczenieZdrowotne"), swPodatek_OdliczenieZdrowotne},
        {QStringLiteral("Podatek_Zaliczka"), swPodatek_Zaliczka}, {QStringLiteral("Netto"), swNetto},
        {QStringLiteral("UlgaDlaPracownikow"), swUlgaDlaPracownikow}, {QStringLiteral("Firma_RazemZUS"), swFirma_RazemZUS},
        {QStringLiteral("Zdrowotne_Podstawa"), swZdrowotne_Podstawa}};
    return sloty.value(QString::fromLatin1(nazwa), -1);
}

// One bill to compute: the contract's kind and variant, the gross, the payment date that selects
// the rules, and the amounts expected.
struct owPrzypadek {
    const char* nazwa;
    TTypUmowy typ;
    int wariant;
    const char* brutto;
    TDateTime zaplata;
    // Runs after the gross and date are set and before the computation, so it may change the
    // contract, the bill or the hook. A nullptr here makes an empty function, which is skipped.
    std::function<void(TUmowa&, TWynagrodzenie&)> ustaw;
    // Only the amounts listed are compared. An amount that must be zero has to be listed as "0".
    std::vector<std::pair<const char*, const char*>> kwoty;   // property, amount
};

// Each case is computed from a fresh contract and bill, so one that changes flags or a hook leaves
// nothing behind for the next.
TEST_F(UmowyTest, BillComputationFollowsTheLawOfThePaymentDate)
{
    // The first case by hand: contributions 244.00 + 37.50 + 61.25 = 342.75 leave 2 157.25; costs
    // of 20 % are 431.45, income 1 725.80, base 1 726; 12 % is 207.12, wholly covered by the
    // reducing amount; health 9 % is 194.15; net 2 500.00 - 342.75 - 194.15 = 1 963.10. Under the
    // 2021 rules the same gross gives 17 % = 293.42, less 43.76 and the deductible health part
    // 167.19, so 82.47, rounded to 82.00, and net 1 881.10.
    const std::vector<owPrzypadek> przypadki = {
        {"mandate 2023, new rules", UmowaZlecenie, 1, "2500.00", Dzien(2023, 3, 15), nullptr,
         {{"Pracownik_Emerytalne", "244.00"}, {"Pracownik_Rentowe", "37.50"}, {"Pracownik_Chorobowe", "61.25"},
          {"Pracownik_RazemZUS", "342.75"}, {"Firma_Emerytalne", "244.00"}, {"Firma_Rentowe", "162.50"},
          // a mandate with pension insurance owes the FGŚP: 0.10 % of 2 500.00
          {"Firma_Wypadkowe", "41.75"}, {"Firma_FP", "61.25"}, {"Firma_FGSP", "2.50"}, {"KosztyUzyskania", "431.45"},
          {"Dochod", "1725.80"}, {"PodstawaOpodatkowania", "1726.00"}, {"StawkaPodatku", "0.12"}, {"Podatek", "207.12"},
          {"KwotaWolna", "207.12"}, {"PodatekWg2021", "249.66"}, {"Zdrowotne", "194.15"}, {"Podatek_OdliczenieZdrowotne", "0"},
          {"Podatek_Zaliczka", "0"}, {"Netto", "1963.10"}}},
        // 3 000.00 paid in March 2026, by hand: the person 9.76 % + 1.5 % + 2.45 % = 411.30; the
        // company 9.76 % + 6.5 % + 1.67 % + FP 2.45 % + FGŚP 0.10 % = 292.80 + 195.00 + 50.10 +
        // 73.50 + 3.00 = 614.40; costs 20 % of 2 588.70 = 517.74; income 2 070.96, base 2 071;
        // tax 12 % = 248.52, all of it reduced by the monthly 300.00; health 9 % of 2 588.70 =
        // 232.98 (below the 2021 comparison 352.07 - 43.76 = 308.31); net 3 000.00 - 411.30 -
        // 232.98 = 2 355.72
        {"mandate 3 000.00 in 2026", UmowaZlecenie, 1, "3000.00", Dzien(2026, 3, 10), nullptr,
         {{"Pracownik_Emerytalne", "292.80"}, {"Pracownik_Rentowe", "45.00"}, {"Pracownik_Chorobowe", "73.50"},
          {"Pracownik_RazemZUS", "411.30"}, {"Firma_Emerytalne", "292.80"}, {"Firma_Rentowe", "195.00"},
          {"Firma_Wypadkowe", "50.10"}, {"Firma_FP", "73.50"}, {"Firma_FGSP", "3.00"}, {"Firma_RazemZUS", "614.40"},
          {"KosztyUzyskania", "517.74"}, {"Dochod", "2070.96"}, {"PodstawaOpodatkowania", "2071.00"}, {"Podatek", "248.52"},
          {"KwotaWolna", "248.52"}, {"PodatekWg2021", "308.31"}, {"Zdrowotne_Podstawa", "2588.70"}, {"Zdrowotne", "232.98"},
          {"Podatek_Zaliczka", "0"}, {"Netto", "2355.72"}}},
        // the same without the monthly tax-reducing amount (no PIT-2): advance 248.52 rounds to
        // 249; net 3 000.00 - 411.30 - 232.98 - 249.00 = 2 106.72
        {"mandate 3 000.00 in 2026 without PIT-2", UmowaZlecenie, 1, "3000.00", Dzien(2026, 3, 10),
         [](TUmowa& u, TWynagrodzenie&) { u.SetLiczKwoteWolna(false); },
         {{"KwotaWolna", "0"}, {"PodatekWg2021", "352.07"}, {"Zdrowotne", "232.98"}, {"Podatek_Zaliczka", "249.00"},
          {"Netto", "2106.72"}, {"Firma_RazemZUS", "614.40"}}},
        {"mandate 2021, old rules", UmowaZlecenie, 1, "2500.00", Dzien(2021, 3, 15), nullptr,
         {{"StawkaPodatku", "0.17"}, {"Podatek", "293.42"}, {"KwotaWolna", "43.76"}, {"PodatekWg2021", "0"}, {"Zdrowotne", "194.15"},
          {"Podatek_OdliczenieZdrowotne", "167.19"}, {"Podatek_Zaliczka", "82.00"}, {"Netto", "1881.10"}}},
        {"small contract: income is the gross, the advance the whole tax", UmowaZlecenie, 3, "200.00", Dzien(2023, 3, 15),
         [](TUmowa&, TWynagrodzenie& w) { w.SetMalaUmowa(true); },
         {{"Dochod", "200.00"}, {"KwotaWolna", "0"}, {"Podatek", "24.00"}, {"Podatek_Zaliczka", "24.00"}}},
        {"hand-entered advance without an advance of the contract", UmowaZlecenie, 2, "2500.00", Dzien(2023, 3, 15),
         [](TUmowa&, TWynagrodzenie& w) { w.SetPodatek_InnaKwotaZaliczki(Kw("50.00")); },
         {{"Podatek", "0"}, {"Podatek_Zaliczka", "50.00"}, {"Zdrowotne", "225.00"}, {"Netto", "2225.00"}}},
        {"employment on 1 October 2019", UmowaoPrace, 1, "3000.00", Dzien(2019, 10, 1), nullptr, {{"KosztyUzyskania", "250.00"}}},
        {"employment the day before", UmowaoPrace, 1, "3000.00", Dzien(2019, 9, 30), nullptr, {{"KosztyUzyskania", "111.25"}}},
        {"employees' relief in March 2022", UmowaoPrace, 1, "6000.00", Dzien(2022, 3, 10),
         [](TUmowa& u, TWynagrodzenie&) { u.SetLiczUlgeDlaPracownikow(true); }, {{"UlgaDlaPracownikow", "119.41"}}},
        {"no relief from July 2022", UmowaoPrace, 1, "6000.00", Dzien(2022, 7, 10),
         [](TUmowa& u, TWynagrodzenie&) { u.SetLiczUlgeDlaPracownikow(true); }, {{"UlgaDlaPracownikow", "0"}}},
        // 250 % of the forecast wage of 2023 (60 % of it is 4 161.00): 17 338 zł
        {"sickness base of a mandate capped", UmowaZlecenie, 1, "30000.00", Dzien(2023, 3, 15), nullptr,
         {{"Pracownik_Chorobowe", "424.78"}}},
        {"sickness base of employment never capped", UmowaoPrace, 1, "30000.00", Dzien(2023, 3, 15), nullptr,
         {{"Pracownik_Chorobowe", "735.00"}}},
        // the cap asks the ZUS contributions' standard base: the base it gives, not a copy of the
        // table, sets the cap (1 000.00 zł: 4 167 zł, 2.45 % of it is 102.09)
        {"sickness cap from the ZUS contributions' base", UmowaZlecenie, 1, "30000.00", Dzien(2023, 3, 15),
         [](TUmowa&, TWynagrodzenie&) {
             // Gives 1 000.00 whatever it is asked. As 60 % of the forecast wage this makes 1
             // 666.67, and 250 % of that is 4 166.67, rounded to 4 167.
             ObliczenieWynagrodzeniaHooks.PodstawaSkladekZUS = [](int, bool, Currency, TDateTime) { return Kw("1000.00"); };
         },
         {{"Pracownik_Chorobowe", "102.09"}}},
        {"no cap without the ZUS contributions", UmowaZlecenie, 1, "30000.00", Dzien(2023, 3, 15),
         [](TUmowa&, TWynagrodzenie&) { ObliczenieWynagrodzeniaHooks = TObliczenieWynagrodzeniaHooks(); },
         {{"Pracownik_Chorobowe", "735.00"}}},
        {"50 % costs of the gross less the person's contributions", UmowaoDzielo, 3, "1000.00", Dzien(2023, 3, 15), nullptr,
         {{"Pracownik_RazemZUS", "137.10"}, {"KosztyUzyskania", "431.45"}}},
        {"flat costs never above the gross less contributions", UmowaoDzielo, 0, "1000.00", Dzien(2023, 3, 15),
         [](TUmowa& u, TWynagrodzenie&) {
             // Variant 0 has no social contributions, so the limit is the whole gross: costs of 5
             // 000.00 are cut to 1 000.00 and neither income nor tax is left. The variant also
             // leaves flat costs off, hence the flag is set together with the amount.
             u.SetKosztyRyczaltowo(true);
             u.SetKosztyRyczaltowe(Kw("5000.00"));
         },
         {{"KosztyUzyskania", "1000.00"}, {"Dochod", "0"}, {"Podatek_Zaliczka", "0"}}},
    };
    for (const owPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The contract is declared before its bill and so destroyed after it, since the bill
        // refers to the contract.
        std::unique_ptr<TUmowa> u(umowa(p.typ, p.wariant, QStringLiteral("Nowak"), QStringLiteral("85010112345"), false));
        std::unique_ptr<TWynagrodzenie> w(TWynagrodzenie::CreateDoUmowy(u.get()));
        w->SetBrutto(Kw(p.brutto));
        w->SetDataZaplaty(p.zaplata);
        // Put back for every case, because two of them replace or clear the hook. It has to stand
        // before the case's own change, or it would undo it.
        ObliczenieWynagrodzeniaHooks.PodstawaSkladekZUS = StandardowaPodstawaZUS;
        if (p.ustaw)
            p.ustaw(*u, *w);
        ObliczWynagrodzenie(*w);
        for (const auto& [prop, kwota] : p.kwoty) {
            // Stops at a mistyped property name before -1 is used as a slot number.
            ASSERT_GE(owSlot(prop), 0) << prop;
            EXPECT_EQ(w->Kwota(owSlot(prop)), Kw(kwota)) << prop;
        }
    }
}

// The rates depend on the payment date, so without one the computation must refuse and leave the
// bill as it was.
TEST_F(UmowyTest, BillWithoutPaymentDateIsNotComputed)
{
    std::unique_ptr<TUmowa> u(umowa(UmowaZlecenie, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"), false));
    std::unique_ptr<TWynagrodzenie> w(TWynagrodzenie::CreateDoUmowy(u.get()));
    w->SetBrutto(Kw("2500.00"));
    // A mark: if the computation wrote anything before it refused, this 1.00 would be gone.
    w->SetNetto(Kw("1.00"));
    // A date of 0 means that none is given.
    w->SetDataZaplaty(0);
    // The refusal both shows its message and throws, so the two are checked one after the other.
    EXPECT_THROW(ObliczWynagrodzenie(*w), Exception);
    EXPECT_TRUE(okna().shown.last().text.startsWith(QStringLiteral("Konieczne jest podanie daty zapłaty!")));
    EXPECT_EQ(w->Netto(), Kw("1.00"));
}

// ---- records ----

TEST_F(UmowyTest, VariantsPresetTheContractFlags)
{
    // ZaliczkaNaPodatek, LiczKwoteWolna, LiczKosztyUzyskania, KosztyRyczaltowo, Koszty50proc, LiczZus, LiczFP, LiczFGSP,
    // LiczChorobowe, LiczWypadkowe, LiczZdrowotne, PPK
    struct Wiersz {
        TTypUmowy typ;
        int wariant;
        // Twelve digits in the order listed above. "111001111110" sets everything except flat
        // costs, 50 % costs and PPK.
        const char* flagi;
    };
    // These presets are what the computation cases build on. Mandate variant 2 has no advance and
    // no social contributions but has health, so 2 500.00 gives tax 0 and health 225.00, 9 % of
    // the whole gross.
    const Wiersz tabela[] = {
        {UmowaoDzielo, 0, "101000000000"}, {UmowaoDzielo, 1, "111010000000"}, {UmowaoDzielo, 2, "111001111110"},
        {UmowaoDzielo, 3, "111011111110"}, {UmowaZlecenie, 0, "111001111111"}, {UmowaZlecenie, 1, "111001111110"},
        {UmowaZlecenie, 2, "011000000010"}, {UmowaZlecenie, 3, "110101000010"}, {UmowaoPrace, 0, "101101111111"},
        {UmowaoPrace, 1, "101101111110"}, {UmowaoPrace, 2, "000000000000"},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(int(w.typ)).arg(w.wariant).toStdString());
        std::unique_ptr<TUmowa> u(TUmowa::CreateWariant(w.typ, w.wariant));
        // The order must stay that of the list above and of the digits in the table; a flag moved
        // here shifts the meaning of every row.
        const bool f[] = {u->ZaliczkaNaPodatek(), u->LiczKwoteWolna(), u->LiczKosztyUzyskania(), u->KosztyRyczaltowo(),
                          u->Koszty50proc(),      u->LiczZus(),        u->LiczFP(),              u->LiczFGSP(),
                          u->LiczChorobowe(),     u->LiczWypadkowe(),  u->LiczZdrowotne(),       u->PPK()};
        // Joined into one string so that a failure shows all twelve flags side by side.
        QString jest;
        for (bool b : f)
            jest += b ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(jest, QString::fromLatin1(w.flagi));
        EXPECT_EQ(u->Typ(), w.typ);
    }
    // the pick is asked; no pick makes no contract
    UmowyHooks.WybierzWariant = [](const QString& tytul, const QStringList& warianty, const QString&, const QString&) {
        // Employment has three variants, 0 to 2 in the table above, and the hook must be offered
        // all of them. Its answer -1 stands for no pick.
        EXPECT_EQ(tytul, QStringLiteral("Umowa o pracę"));
        EXPECT_EQ(warianty.size(), 3);
        return -1;
    };
    // Without a variant number the choice goes through the hook. A refused choice ends in EAbort,
    // so the caller never gets a half-made or null contract.
    EXPECT_THROW(TUmowa::CreateWariant(UmowaoPrace), EAbort);
}

TEST_F(UmowyTest, KindFlagsAndActivity)
{
    // The kind is not a value of its own but follows from two flags. With neither set, as in a new
    // contract, it is a mandate.
    std::unique_ptr<TUmowa> u(new TUmowa());
    EXPECT_EQ(u->Typ(), UmowaZlecenie);
    u->SetoPrace(true);
    // Both flags are now on, and the specific-work one wins over employment.
    u->SetoDzielo(true);
    EXPECT_EQ(u->Typ(), UmowaoDzielo);
    // Choosing the mandate has to clear both flags, or the old kind would come back on the next
    // read.
    u->SetTyp(UmowaZlecenie);
    EXPECT_FALSE(u->oDzielo());
    EXPECT_FALSE(u->oPrace());
    EXPECT_TRUE(u->Aktywna());
    // An end date of yesterday closes the contract.
    u->SetTerminDo(Date() - 1);
    EXPECT_FALSE(u->Aktywna());
    // The end date is taken away first, 0 meaning open-ended, so that only the done flag can make
    // the contract inactive below.
    u->SetTerminDo(0);
    u->SetWykonano(true);
    EXPECT_FALSE(u->Aktywna());
    // the own company is the principal, in its town
    EXPECT_EQ(u->Zleceniodawca()->NIP(), QStringLiteral("9561234567"));
    // Filled from the own company of the fixture without being set here, which shows that a new
    // contract asks the provider.
    EXPECT_EQ(u->MiejsceSporzadzenia(), QStringLiteral("Toruń"));
}

// The two parties as the contract's print reads them by name: the own company orders, the
// person works.
TEST_F(UmowyTest, PartiesArePublished)
{
    // A published property is looked up by its name, so renaming one here would leave a print's
    // field without its value.
    std::unique_ptr<TUmowa> u(new TUmowa());
    u->Wykonawca()->SetNazwisko(QStringLiteral("Żółkiewska"));
    // The two parties are compared as pointers: the property must give the contract's own part and
    // not a copy.
    SprawdzOpublikowane(*u, {
        {"Wykonawca", TPropKind::Object, QVariant::fromValue(static_cast<TObject*>(u->Wykonawca()))},
        {"Zleceniodawca", TPropKind::Object, QVariant::fromValue(static_cast<TObject*>(u->Zleceniodawca()))},
        {"RolaFirmy", TPropKind::String, u->RolaFirmy()},
    });
    // Goes the way of a print: find the property by name, read it from the object, then cast the
    // general TObject pointer back to the party's type.
    const TPropInfo* w = u->ClassType().FindProperty(QStringLiteral("Wykonawca"));
    ASSERT_NE(w, nullptr);
    auto* dane = dynamic_cast<TDane*>(w->Read(*u).value<TObject*>());
    ASSERT_NE(dane, nullptr);
    EXPECT_EQ(dane->Nazwisko(), QStringLiteral("Żółkiewska"));
}

// One inner and one stored bill exist, so the next is the third and gets the ending /3. Counting
// only one of the two sources would give a number already in use.
TEST_F(UmowyTest, NextBillCountsInnerAndStoredBills)
{
    TUmowa* u = umowa(UmowaZlecenie, 1);
    u->SetNumer(QStringLiteral("UM/5/2024"));
    // An inner bill lives in the contract's own list and not in the store of bills. Nothing ties
    // it to the contract except being in that list.
    auto* wewnetrzny = new TWynagrodzenie();
    u->ListaWewnetrzna()->Add(wewnetrzny);
    rachunek(u, "100.00", Dzien(2024, 5, 10));
    std::unique_ptr<TWynagrodzenie> nowy(TWynagrodzenie::CreateDoUmowy(u));
    EXPECT_EQ(nowy->Numer(), QStringLiteral("UM/5/2024/3"));
    EXPECT_EQ(nowy->GetUmowa(), u);
    // the inner bill comes first and finds its contract as its owner
    std::unique_ptr<TwoxTempList> l(u->ListaRachunkow());
    // The list is made for the caller, who frees it. The bill created last is not in it, since it
    // was never added to the store.
    ASSERT_EQ(l->Count(), 2);
    EXPECT_EQ(l->GetItem(0), wewnetrzny);
    EXPECT_EQ(wewnetrzny->GetUmowa(), u);
}

// The clone is drawn up today and keeps the distance between signing and start. From 10 March to 1
// April is 22 days, so 20 May gives 11 June.
TEST_F(UmowyTest, CloneMovesTheDatesToToday)
{
    std::unique_ptr<TUmowa> u(umowa(UmowaZlecenie, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"), false));
    // Moves the clock from the fixture's 15 June to a day that the expected dates are counted
    // from.
    platform::Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(9, 0)));
    u->SetDataSporzadzenia(Dzien(2026, 3, 10));
    u->SetTerminOd(Dzien(2026, 4, 1));
    u->SetTerminDo(0);
    u->SetNumer(QStringLiteral("UM/1/2026"));
    u->SetWykonano(true);
    std::unique_ptr<TUmowa> k(TUmowa::CreateKlon(*u));
    EXPECT_EQ(k->DataSporzadzenia(), Dzien(2026, 5, 20));
    EXPECT_EQ(k->TerminOd(), Dzien(2026, 6, 11));
    // An open end stays 0; shifting it by the same number of days would make up an end date.
    EXPECT_EQ(k->TerminDo(), 0);
    // The number, the done mark and the identity belong to the one contract and must not pass to
    // the clone; the person does.
    EXPECT_TRUE(k->Numer().isEmpty());
    EXPECT_FALSE(k->Wykonano());
    EXPECT_EQ(k->Wykonawca()->Nazwisko(), QStringLiteral("Nowak"));
    EXPECT_NE(k->sGUID(), u->sGUID());
}

// Writes a contract to a stream and reads it into a new object, then does the same without bills
// and with the old layout that still carries a party block.
TEST_F(UmowyTest, StoredLayoutRoundTrips)
{
    std::unique_ptr<TUmowa> u(umowa(UmowaoDzielo, 1, QStringLiteral("Wiśniewska"), QStringLiteral("90020254321"), false));
    u->SetPrzedmiotUmowy(QStringLiteral("Projekt logo"));
    auto* wewnetrzny = new TWynagrodzenie();
    wewnetrzny->SetNumer(QStringLiteral("stary/1"));
    // A slot without a property of its own, chosen to show that the whole block is stored and not
    // just the named amounts.
    wewnetrzny->SetKwota(16, Kw("12.34"));
    u->ListaWewnetrzna()->Add(wewnetrzny);
    // Set on purpose to a wrong value: the save has to correct it, because it writes no such block
    // any more.
    u->SetSaDAneSkarbowe(true);
    TwoxStream s;
    u->SaveToStream(s);
    // The save sets both flags from what it really writes. The load relies on them to know which
    // parts follow, so a flag that disagrees with the content would shift everything read after
    // it.
    EXPECT_TRUE(u->SaRachunki());
    EXPECT_FALSE(u->SaDAneSkarbowe());
    // Writing leaves the position at the end, so the stream is wound back before reading.
    s.Seek(0);
    TUmowa odczyt;
    odczyt.LoadFromStream(s);
    EXPECT_EQ(odczyt.Wykonawca()->Nazwisko(), QStringLiteral("Wiśniewska"));
    EXPECT_EQ(odczyt.Zleceniodawca()->NIP(), QStringLiteral("9561234567"));
    EXPECT_EQ(odczyt.PrzedmiotUmowy(), QStringLiteral("Projekt logo"));
    // The 50 % costs come from variant 1 and were not set here, so this shows that preset flags
    // are stored as well.
    EXPECT_TRUE(odczyt.Koszty50proc());
    ASSERT_EQ(odczyt.ListaWewnetrzna()->Count(), 1);
    auto* r = dynamic_cast<TWynagrodzenie*>(odczyt.ListaWewnetrzna()->GetItem(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Numer(), QStringLiteral("stary/1"));
    EXPECT_EQ(r->Kwota(16), Kw("12.34"));   // a reserved slot is kept as it came

    // a contract without bills saves no list and clears the flag
    odczyt.ListaWewnetrzna()->FreeAll();
    // The object still carries the flag from its load, so this save has to take it back and not
    // just leave it alone.
    TwoxStream s2;
    odczyt.SaveToStream(s2);
    EXPECT_FALSE(odczyt.SaRachunki());

    // a record of an older version with the obsolete party block reads past it
    std::unique_ptr<TUmowa> stara(new TUmowa());
    stara->SetSaDAneSkarbowe(true);
    TwoxStream s3;
    // The base class's save is called by name because the contract's own save would clear the old
    // flag. What follows is written by hand in the order the load expects: the principal, the
    // contractor, then the obsolete block.
    stara->T_Umowa::SaveToStream(s3);
    s3.WriteDaneFields(*stara->Zleceniodawca());
    s3.WriteDaneFields(*stara->Wykonawca());
    WriteOldDaneRecord(s3);
    s3.Seek(0);
    TUmowa odczytStara;
    odczytStara.LoadFromStream(s3);
    // Ending exactly at the end shows that the obsolete block was read past in full. Bytes left
    // over would be taken for the start of whatever comes next.
    EXPECT_EQ(s3.Position(), s3.Size());
}

TEST_F(UmowyTest, BillAmountBlockRoundTripsAndCopies)
{
    TWynagrodzenie w;
    // Each slot gets a different amount, 10001 units, then 20001 and so on, so that swapped slots
    // show up. The odd unit at the end shows a loss in the lowest place.
    for (int i = 0; i < SlotowWynagrodzenia; ++i)
        w.SetKwota(i, Currency::fromUnits(10000 * (i + 1) + 1));
    TwoxStream s;
    w.SaveToStream(s);
    s.Seek(0);
    TWynagrodzenie odczyt;
    odczyt.LoadFromStream(s);
    TWynagrodzenie kopia;
    // Copies from the bill just read and not from the first one, so the block passes through the
    // stream and the copy.
    kopia.CopyDaneFrom(&odczyt);
    for (int i = 0; i < SlotowWynagrodzenia; ++i) {
        EXPECT_EQ(odczyt.Kwota(i), w.Kwota(i)) << i;
        EXPECT_EQ(kopia.Kwota(i), w.Kwota(i)) << i;
    }
    TWynagrodzenie o;
    o.SetNetto(Kw("700.00"));
    o.SetBrutto(Kw("1000.00"));
    // The share of the gross that does not reach the person: (1 000.00 - 700.00) / 1 000.00 = 30
    // %.
    EXPECT_EQ(o.ObciazenieProc(), Kw("30"));
    o.SetBrutto(Currency());
    // A gross of zero must give zero and not a division by it.
    EXPECT_EQ(o.ObciazenieProc(), Currency());
}

// ---- prints ----

TEST_F(UmowyTest, ContractFieldList)
{
    // The three kinds are filled one after another because some fields share a name but get their
    // value by the kind of contract.
    std::unique_ptr<TUmowa> dzielo(umowa(UmowaoDzielo, 0, QStringLiteral("Nowak"), QStringLiteral("85010112345"), false));
    dzielo->SetPrzedmiotUmowy(QStringLiteral("Projekt strony"));
    // The empty line in the middle is there to show that it stays empty and gets no paragraph
    // sign.
    dzielo->SetDodatkowe(QStringLiteral("Pierwsze\r\n\r\nTrzecie"));
    TWoxStrings p;
    dzielo->FillPlaceholders(p);
    // For specific work this field only says yes, and the subject goes under CZYNNOŚCI. For the
    // mandate below the same field holds the subject itself.
    EXPECT_EQ(p.Value(QStringLiteral("DZIEŁO")), QStringLiteral("TAK"));
    EXPECT_EQ(p.Value(QStringLiteral("CZYNNOŚCI")), QStringLiteral("Projekt strony"));
    EXPECT_EQ(p.Value(QStringLiteral("DODATKOWE")), QStringLiteral("[§] Pierwsze\r\n\r\n[§] Trzecie"));
    EXPECT_EQ(p.Value(QStringLiteral("ROLA-FIRMY")), QStringLiteral("Zamawiający dzieło"));
    EXPECT_EQ(p.Value(QStringLiteral("WYKONAWCA-NAZWISKO")), QStringLiteral("Nowak"));

    std::unique_ptr<TUmowa> zlecenie(umowa(UmowaZlecenie, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"), false));
    zlecenie->SetPrzedmiotUmowy(QStringLiteral("Sprzątanie biura"));
    zlecenie->SetTerminDo(0);
    TWoxStrings z;
    zlecenie->FillPlaceholders(z);
    EXPECT_EQ(z.Value(QStringLiteral("DZIEŁO")), QStringLiteral("Sprzątanie biura"));
    EXPECT_EQ(z.Value(QStringLiteral("CZYNNOŚCI")), QStringLiteral("Sprzątanie biura"));
    EXPECT_EQ(z.Value(QStringLiteral("ZLECENIE")), QStringLiteral("TAK"));
    // An open-ended mandate prints nothing here, while open-ended employment below gets words for
    // it.
    EXPECT_EQ(z.Value(QStringLiteral("TERMIN-DO")), QString());

    std::unique_ptr<TUmowa> praca(umowa(UmowaoPrace, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"), false));
    praca->SetTerminDo(0);
    // Payment in cash shows in two fields: the words for the way of payment and the yes-field of
    // its own.
    praca->SetPrzelewem(false);
    TWoxStrings pr;
    praca->FillPlaceholders(pr);
    EXPECT_EQ(pr.Value(QStringLiteral("TERMIN-DO")), QStringLiteral("na czas nieokreślony"));
    EXPECT_EQ(pr.Value(QStringLiteral("PRACA")), QStringLiteral("TAK"));
    EXPECT_EQ(pr.Value(QStringLiteral("WYPŁATA-JAK")), QStringLiteral("w gotówce"));
    EXPECT_EQ(pr.Value(QStringLiteral("GOTÓWKĄ")), QStringLiteral("TAK"));
}

TEST_F(UmowyTest, BillFieldListAndTexts)
{
    TUmowa* u = umowa(UmowaZlecenie, 2);
    u->SetNumer(QStringLiteral("UM/7/2026"));
    // A gross of zero makes every deduction zero. Such fields must come out empty so that the
    // print shows no rows of zeros, while gross and net are still given.
    TWynagrodzenie* w = rachunek(u, "0", Dzien(2026, 6, 10));
    TWoxStrings p;
    w->FillPlaceholders(p);
    for (const char* k : {"POTRĄCENIE-EMERYTALNE", "POTRĄCENIE-RENTOWE", "POTRĄCENIE-CHOROBOWE", "POTRĄCENIE-RAZEM-ZUS",
                          "POTRĄCENIE-ZDROWOTNE", "POTRĄCENIE-ZALICZKA", "POTRĄCENIE-PPK", "POTRĄCENIA"})
        EXPECT_EQ(p.Value(QString::fromUtf8(k)), QString()) << k;
    EXPECT_FALSE(p.Value(QStringLiteral("BRUTTO")).isEmpty());
    EXPECT_FALSE(p.Value(QStringLiteral("NETTO")).isEmpty());
    EXPECT_EQ(p.Value(QStringLiteral("NUMER")), QStringLiteral("UM/7/2026/1"));
    EXPECT_EQ(p.Value(QStringLiteral("NUMER-UMOWY")), QStringLiteral("UM/7/2026"));
    EXPECT_EQ(p.Value(QStringLiteral("CO-WYKONAŁ")), QStringLiteral("czynności"));

    // the bill and the short payment order under it, filled from the program's templates
    w->SetBrutto(Kw("1000.00"));
    // The amounts are those of the last computation, so the new gross needs a new one before the
    // text is made.
    ObliczWynagrodzenie(*w);
    const QString tekst = w->TekstRachunkuIZlecenia();
    EXPECT_TRUE(tekst.contains(QStringLiteral("RACHUNEK nr")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("UM/7/2026/1")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zlecenie wypłaty")));
    // The placeholder itself must be gone, which shows that the template was filled and not just
    // copied.
    EXPECT_FALSE(tekst.contains(QStringLiteral("[NETTO]")));
    QString wydrukowany;
    // The hook holds references to this test's locals. TearDown replaces the hooks, so nothing can
    // call it once they are gone.
    UmowyHooks.DrukujTekst = [&](TIndeks*, const QString& tytul, const QString& t) {
        EXPECT_EQ(tytul, QStringLiteral("Rachunek i zlecenie wypłaty UM/7/2026/1"));
        wydrukowany = t;
        return true;
    };
    TDrukzeWzorca wynik;
    // The same text must reach the caller's result and the printing hook. Had the hook not been
    // called, its copy would still be empty and the last check would fail.
    EXPECT_TRUE(w->DrukujZlecenieWyplaty(true, wynik));
    EXPECT_EQ(wynik.Tekst, tekst);
    EXPECT_EQ(wydrukowany, tekst);
}

// A contract's person: what is missing or wrong is named, the name and the one-line address
// are made from the fields PIT-11 needs, an address typed on one line is split, and the bill
// names the person with the address and a PESEL line only when there is one.
TEST_F(UmowyTest, PersonOfAContractIsANaturalPersonWithNamesPeselAddressAndOffice)
{
    // Makes a new person on each call, complete in every field, so that a case can spoil one thing
    // without touching the others.
    auto pelna = [] {
        auto d = std::make_unique<TDane>();
        d->SetImie(QStringLiteral("Jan"));
        d->SetNazwisko(QStringLiteral("Żółtowski"));
        d->SetPESEL(QStringLiteral("44051401359"));
        d->SetUlica(QStringLiteral("Długa"));
        d->SetNrDomu(QStringLiteral("5"));
        d->SetNrLokalu(QStringLiteral("3"));
        d->SetKod(QStringLiteral("87-100"));
        d->SetMiasto(QStringLiteral("Toruń"));
        d->SetKodUrzedu_PIT(QStringLiteral("0415"));
        d->SetUrzadSkarbowy_PIT(QStringLiteral("Urząd Skarbowy w Toruniu"));
        return d;
    };
    struct Przypadek {
        // Named in the failure trace, so a failing row can be told from the rest.
        const char* opis;
        std::function<void(TDane&)> zmiana;
        const char* brak;   // nullptr: complete
    };
    // The wrong number differs from the right one only in its last digit. The first ten digits
    // with the weights 1, 3, 7, 9 in turn sum to 101, so the check digit must be 10 - 1 = 9, and 8
    // fails.
    const Przypadek tabela[] = {
        {"complete", [](TDane&) {}, nullptr},
        {"no first name", [](TDane& d) { d.SetImie(QString()); }, "brak imienia"},
        {"no surname", [](TDane& d) { d.SetNazwisko(QString()); }, "brak nazwiska"},
        {"no PESEL", [](TDane& d) { d.SetPESEL(QString()); }, "brak numeru PESEL"},
        {"a wrong check digit", [](TDane& d) { d.SetPESEL(QStringLiteral("44051401358")); }, "nieprawidłowy numer PESEL 44051401358"},
        {"no postcode", [](TDane& d) { d.SetKod(QString()); }, "niepełny adres zamieszkania"},
        {"no tax office", [](TDane& d) {
             // The office's code and name are emptied together, so this case does not tell whether
             // one of them alone would be enough.
             d.SetKodUrzedu_PIT(QString());
             d.SetUrzadSkarbowy_PIT(QString());
         }, "brak urzędu skarbowego dla PIT"},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.opis);
        auto d = pelna();
        p.zmiana(*d);
        // Returns one text for each thing missing or wrong, and an empty list for a complete
        // person.
        const QStringList braki = BrakiDanychOsoby(*d);
        if (!p.brak) {
            EXPECT_TRUE(braki.isEmpty()) << braki.join(QLatin1Char('|')).toStdString();
            continue;
        }
        // One spoiled field must give exactly one entry: a person without a PESEL, for example, is
        // not also told that the number is wrong.
        ASSERT_EQ(braki.size(), 1) << braki.join(QLatin1Char('|')).toStdString();
        // Only the beginning is compared, so the entry may go on with further words.
        EXPECT_TRUE(braki[0].startsWith(QString::fromUtf8(p.brak))) << braki[0].toStdString();
    }

    // the name and the address line every print reads; a village is addressed by its name
    auto d = pelna();
    // Derives the firm name from first name and surname, and the address line from street, house
    // and flat, with a slash only when there is a flat.
    UzupelnijDaneOsoby(*d);
    EXPECT_TRUE(d->OsobaFizyczna());
    EXPECT_EQ(d->Firma(), QStringLiteral("Jan Żółtowski"));
    EXPECT_EQ(d->Adres(), QStringLiteral("Długa 5/3"));
    auto wies = pelna();
    // With no street the town takes its place in the line, giving "Wólka 12". The flat is emptied
    // as well, so no slash may follow.
    wies->SetUlica(QString());
    wies->SetNrLokalu(QString());
    wies->SetMiasto(QStringLiteral("Wólka"));
    wies->SetNrDomu(QStringLiteral("12"));
    UzupelnijDaneOsoby(*wies);
    EXPECT_EQ(wies->Adres(), QStringLiteral("Wólka 12"));

    // an address typed on one line is split for PIT-11; one already split is left alone
    const std::tuple<const char*, const char*, const char*, const char*> adresy[] = {
        {"ul. Długa 5/3", "Długa", "5", "3"},
        {"Aleje Jerozolimskie 12A", "Aleje Jerozolimskie", "12A", ""},
        {"Długa", "", "", ""},
    };
    // "ul. Długa 5/3" loses its prefix and is cut into street, house 5 and flat 3. A letter stays
    // with the house, as in 12A. A line without any number is not split at all, so even the street
    // stays empty.
    for (const auto& [adres, ulica, dom, lokal] : adresy) {
        TDane o;
        o.SetAdres(QString::fromUtf8(adres));
        RozdzielAdresOsoby(o);
        EXPECT_EQ(o.Ulica(), QString::fromUtf8(ulica)) << adres;
        EXPECT_EQ(o.NrDomu(), QString::fromUtf8(dom)) << adres;
        EXPECT_EQ(o.NrLokalu(), QString::fromUtf8(lokal)) << adres;
    }

    // the bill names the person: name, address, postcode and town, then the PESEL line
    TUmowa* u = umowa(UmowaZlecenie, 1);
    // Copied after the name and address line were derived above, since the bill prints them as
    // they stand.
    u->Wykonawca()->CopyFrom(d.get());
    TWynagrodzenie* w = rachunek(u, "3000.00", Dzien(2026, 3, 10));
    // The bold marks are taken out because they would stand between the words compared below.
    const QString tekst = QString(w->TekstRachunkuIZlecenia()).remove(QStringLiteral("<B>")).remove(QStringLiteral("</B>"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zleceniobiorca: Jan Żółtowski, Długa 5/3, 87-100 Toruń"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("PESEL: 44051401359"))) << tekst.toStdString();
    // the bill editor's "Rachunek" tab shows the print as a page: no markup, no cell bars
    QTextDocument widok;
    // Goes through the same kind of rich-text document a viewer uses. What its plain text holds is
    // what a reader sees, so leftover markup would show up there.
    widok.setHtml(WydrukNaHTML(w->TekstRachunkuIZlecenia()));
    const QString strona = widok.toPlainText();
    // A cell bar, an opening bracket or a style name in the visible text means that a part of the
    // print's markup was not translated.
    for (const char* nie : {"|", "<", "titlefont", "singleline"})
        EXPECT_FALSE(strona.contains(QString::fromLatin1(nie))) << nie << "\n" << strona.toStdString();
    for (const char* jest : {"RACHUNEK nr", "Zleceniobiorca: Jan Żółtowski", "Kwota brutto:", "Do wypłaty netto:"})
        EXPECT_TRUE(strona.contains(QString::fromUtf8(jest))) << jest << "\n" << strona.toStdString();

    // The text is made anew at each call from the contract's person, so a change after the bill
    // was stored still shows.
    u->Wykonawca()->SetPESEL(QString());
    EXPECT_FALSE(w->TekstRachunkuIZlecenia().contains(QStringLiteral("PESEL"))) << "no empty PESEL line";
}

// The page the bill editor's "Rozliczenie" tab shows in its browser: the settlement of the bill,
// not a blank page (the window itself is opened in the program's start tests, with the engine).
TEST_F(UmowyTest, BillSettlementPageShowsTheBillsSettlement)
{
    // The same contract and gross as the 3 000.00 case of 2026 above, so the amounts below can be
    // checked against that calculation.
    TUmowa* u = umowa(UmowaZlecenie, 1);
    u->SetNumer(QStringLiteral("UM/4/2026"));
    TWynagrodzenie* w = rachunek(u, "3000.00", Dzien(2026, 3, 10));
    TRozliczenieWynagrodzenia rozliczenie(*w);
    QTextDocument strona;
    strona.setHtml(rozliczenie.HTMLTabeli(QStringLiteral("wynagrodzenie"), nullptr, false, 0));
    QString t = strona.toPlainText();
    // Amounts may have ordinary, no-break or narrow spaces between thousands, and a dash for a
    // zero fraction. Spaces are dropped and ",–" becomes ",00", so the parts below are written
    // without any space.
    t.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]"))).replace(QStringLiteral(",–"), QStringLiteral(",00"));
    // The last sum is what the bill costs the company: gross 3 000.00 + its contributions 614.40 =
    // 3 614.40.
    for (const char* czesc : {"RozliczenierachunkunrUM/4/2026/1", "Zleceniobiorca:JanNowak", "PESEL:85010112345",
                              "Wynagrodzeniebrutto3000,00", "Razemskładkispołeczne411,30", "Składkazdrowotna232,98",
                              "Dowypłatynetto2355,72", "FGŚP3,00", "Razemskładki614,40", "Kosztrazem3614,40"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(czesc))) << czesc << "\n" << t.toStdString();
    // Placeholders are written in square brackets, so any bracket left means one that was not
    // filled.
    EXPECT_FALSE(t.contains(QLatin1Char('['))) << t.toStdString();
}

TEST_F(UmowyTest, ContractTextAndItsPrint)
{
    std::unique_ptr<TUmowa> u(umowa(UmowaZlecenie, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"), false));
    u->SetNumer(QStringLiteral("UM/3/2026"));
    u->SetPrzedmiotUmowy(QStringLiteral("Prowadzenie szkoleń"));
    u->SetUmowaBrutto(Kw("2500.00"));
    // This hook would accept any print, so the refusal below can come only from the missing text.
    UmowyHooks.DrukujTekst = [](TIndeks*, const QString&, const QString&) { return true; };
    EXPECT_THROW(u->WybierzWzorzecWydruku(), Exception);
    EXPECT_TRUE(okna().shown.last().text.startsWith(QStringLiteral("Nie mogę wydrukować tej umowy, nie wygenerowano treści umowy.")));
    // Makes the text from the template for the contract's kind, with the subject put in for its
    // placeholder.
    const QString tresc = u->GenerujTresc();
    EXPECT_TRUE(tresc.contains(QStringLiteral("UMOWA ZLECENIE nr")));
    EXPECT_TRUE(tresc.contains(QStringLiteral("Prowadzenie szkoleń")));
    EXPECT_TRUE(tresc.contains(QStringLiteral("Zleceniobiorca")));
    EXPECT_FALSE(tresc.contains(QStringLiteral("[CZYNNOŚCI]")));
    // The print uses the text kept here, so it has to be set before the next attempt.
    u->SetOstatniaTresc(tresc);
    QString tytul;
    // The text is compared inside the hook and the title is carried out of it. If the hook were
    // not called, the title would stay empty and the checks below would fail.
    UmowyHooks.DrukujTekst = [&](TIndeks*, const QString& t, const QString& tekst) {
        tytul = t;
        EXPECT_EQ(tekst, tresc);
        return true;
    };
    EXPECT_TRUE(u->WybierzWzorzecWydruku());
    EXPECT_TRUE(tytul.contains(QStringLiteral("Zleceniodawca:")));
    EXPECT_TRUE(tytul.contains(QStringLiteral("Nowak")));
}

TEST_F(UmowyTest, ContractSettlement)
{
    // A contract without bills and, by its variant, without social contributions, so both of those
    // sections have to be left out together with their headings.
    TUmowa* u = umowa(UmowaZlecenie, 2);
    u->SetNumer(QStringLiteral("UM/9/2026"));
    // Without a date the settlement prints a row of blanks to be filled in by hand.
    u->SetDataSporzadzenia(0);
    QStringList l = u->LinieRozliczenia();
    const QString razem = l.join(QStringLiteral("\n"));
    EXPECT_FALSE(razem.contains(QStringLiteral("Wykaz rachunków do umowy:|")));
    EXPECT_FALSE(razem.contains(QStringLiteral("ZUS ze środków Wykonawcy:|")));
    EXPECT_TRUE(razem.contains(QStringLiteral("_ _ – _ _ – _ _ _ _r.")));
    EXPECT_TRUE(razem.contains(QStringLiteral("Osoba odpowiedzialna:|Anna Kowalska")));

    // each bill with its own number, its date and its payment date
    TUmowa* z = umowa(UmowaZlecenie, 1);
    z->SetNumer(QStringLiteral("UM/10/2026"));
    TWynagrodzenie* w = rachunek(z, "2500.00", Dzien(2026, 6, 12));
    // Set apart from the payment date on purpose: with two different days a mix-up of the two in
    // the line below would show.
    w->SetDataRachunku(Dzien(2026, 6, 5));
    const QString zRachunkiem = z->LinieRozliczenia().join(QStringLiteral("\n"));
    EXPECT_TRUE(zRachunkiem.contains(QStringLiteral("Wykaz rachunków do umowy:|")));
    // The dates are formatted by the program's own function, so the check holds whatever the form
    // of the date.
    EXPECT_TRUE(zRachunkiem.contains(QStringLiteral("- UM/10/2026/1|z dnia %1 - zapłata: %2")
                                         .arg(DateTimeText(0, Dzien(2026, 6, 5)), DateTimeText(0, Dzien(2026, 6, 12)))));
    // Variant 1 has social contributions, so the section missing from the first contract must be
    // here.
    EXPECT_TRUE(zRachunkiem.contains(QStringLiteral("ZUS ze środków Wykonawcy:|")));
}

// ---- the book ----

TEST_F(UmowyTest, BookPullsInTheBillsGrossOnItsPaymentDate)
{
    // Follows a bill from its contract through the hooks to an entry of the book.
    TUmowa* u = umowa(UmowaZlecenie, 1);
    u->SetNumer(QStringLiteral("UM/2/2026"));
    TWynagrodzenie* w = rachunek(u, "2500.00", Dzien(2026, 6, 12));
    TWynagrodzenie* usuniety = rachunek(u, "99.00", Dzien(2026, 6, 13));
    // A deleted bill stays in the store but must not be offered to the book; otherwise the list
    // below would hold two.
    usuniety->SetUsuniety(true);
    ASSERT_TRUE(ZrodlaKsiazkiHooks.RachunkiUmowy);
    const QList<TWoxCommonObject*> lista = ZrodlaKsiazkiHooks.RachunkiUmowy(*u);
    ASSERT_EQ(lista.size(), 1);
    TRachunekDoKsiazki r;
    // The second hook reads one bill into the plain structure that the book works with. For an
    // object that is no bill, such as the contract below, it returns false.
    ASSERT_TRUE(ZrodlaKsiazkiHooks.Rachunek(*lista[0], r));
    EXPECT_EQ(r.DoKsiazki, Kw("2500.00"));
    EXPECT_EQ(r.DataZaplaty, Dzien(2026, 6, 12));
    EXPECT_EQ(r.GUID_Umowy, u->sGUID());
    EXPECT_FALSE(ZrodlaKsiazkiHooks.Rachunek(*u, r));

    // The month has to be that of the payment date, 12 June 2026.
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 6);
    ASSERT_NE(m, nullptr);
    TZassijKsiazka s;
    // The month is locked around the pull-in and unlocked before its entries are read.
    m->Lock();
    ZassijDoKsiazki(*m, 5, lista, s);
    m->Unlock();
    EXPECT_EQ(s.Ile[gzWynagrodzenia], 1);
    // The entry is looked up by the GUID of the contract and not of the bill, whereas the document
    // number checked below is the bill's.
    auto* wpis = dynamic_cast<TWpisKsiazki*>(m->ZnajdzWpis(u->sGUID()));
    ASSERT_NE(wpis, nullptr);
    EXPECT_EQ(wpis->Wynagrodzenia(), Kw("2500.00"));
    EXPECT_EQ(wpis->DataWpisu(), Dzien(2026, 6, 12));
    EXPECT_EQ(wpis->NumerDokumentu(), w->Numer());
}

// A book entry whose source is a bill held in a contract finds the bill through the contracts
// store, but only as a remuneration entry; an entry of another kind or a GUID of nothing reads
// "dokument nie znaleziony".
TEST_F(UmowyTest, BookEntryFindsItsBillThroughTheContracts)
{
    TUmowa* inna = umowa(UmowaZlecenie, 1, QStringLiteral("Wiśniewski"), QStringLiteral("70070712345"));
    // Another contract's bill and an earlier one of the same contract are there so that a search
    // that takes the first bill it meets would fail.
    rachunek(inna, "800.00", Dzien(2026, 5, 8));
    TUmowa* u = umowa(UmowaZlecenie, 1);
    u->SetNumer(QStringLiteral("UM/3/2026"));
    rachunek(u, "1200.00", Dzien(2026, 5, 10));
    TWynagrodzenie* w = rachunek(u, "2500.00", Dzien(2026, 6, 12));
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 6);
    ASSERT_NE(m, nullptr);
    struct Przypadek {
        const char* nazwa;
        QString guid;
        // A remuneration other than zero makes the entry one of that kind. With "0" the same GUID
        // must find nothing.
        const char* wynagrodzenia;
        TWoxCommonObject* zrodlo;
    };
    // The third row differs from the first only in the amount, and the last only in the GUID, so
    // each shows one condition of the search.
    const Przypadek przypadki[] = {
        {"the contract's bill", w->sGUID(), "2500.00", w},
        {"the contract itself", u->sGUID(), "2500.00", u},
        {"a bill in a cost entry", w->sGUID(), "0", nullptr},
        {"a GUID of nothing", QStringLiteral("{00000000-0000-0000-0000-000000000001}"), "2500.00", nullptr},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        std::unique_ptr<TWpisKsiazki> wpis(TWpisKsiazki::Create(m));
        // The fields are set between Lock and Unlock, and the source is looked up only once both
        // are in place.
        wpis->Lock();
        wpis->SetGUID_Dokumentu(p.guid);
        wpis->SetWynagrodzenia(Kw(p.wynagrodzenia));
        wpis->Unlock();
        // Must be the stored object itself, or nullptr when the entry has no source to be found.
        EXPECT_EQ(wpis->GetDokument(), p.zrodlo);
        if (p.zrodlo)
            EXPECT_NE(wpis->Dokument_Typ(), QStringLiteral("dokument nie znaleziony"));
        else
            EXPECT_EQ(wpis->Dokument_Typ(), QStringLiteral("dokument nie znaleziony"));
    }
}

// ---- annual PIT data ----

TEST_F(UmowyTest, PIT11OfOnePersonWithTwoContracts)
{
    // Two contracts of different kinds with one PESEL, so their bills have to be gathered under
    // one person.
    TUmowa* a = umowa(UmowaZlecenie, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"));
    TUmowa* b = umowa(UmowaoPrace, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"));
    b->SetPrawaAutorskie(true);   // employment counts as employment even with author's rights
    TUmowa* mala = umowa(UmowaZlecenie, 3, QStringLiteral("Zieliński"), QStringLiteral("70070712345"));
    rachunek(a, "2500.00", Dzien(2025, 3, 15));
    rachunek(b, "5000.00", Dzien(2025, 4, 10));
    rachunek(mala, "150.00", Dzien(2025, 4, 10), true);
    const QList<TOsobaPIT> osoby = OsobyPIT11(Dzien(2025, 1, 1), Dzien(2025, 12, 31));
    ASSERT_EQ(osoby.size(), 1);   // small contracts never in PIT-11
    EXPECT_EQ(osoby[0].Rachunki.size(), 2);
    EXPECT_TRUE(osoby[0].Tekst().startsWith(QStringLiteral("Nowak Jan 85010112345")));
    // Splits the person's bills by the kind of their contract: 5 000.00 from employment, 2 500.00
    // from the mandate.
    const TSumyPIT11 sumy = SumujPIT11(osoby[0].Rachunki);
    EXPECT_EQ(sumy.Praca.Brutto, Kw("5000.00"));
    EXPECT_EQ(sumy.Inne.Brutto, Kw("2500.00"));
    // Each line is a box number, "=" and the value, under one heading line.
    const QStringList l = DanePIT11(firma, sumy, 2025);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0], QStringLiteral("[Dane]"));
    EXPECT_TRUE(l.contains(QStringLiteral("4=2025")));
    // The space between thousands may be an ordinary or a no-break one, so both forms are
    // accepted.
    EXPECT_TRUE(l.contains(QStringLiteral("29=5 000")) || l.contains(QStringLiteral("29=5\u00a0000"))) << l.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("57=")));   // a zero box: its number and "="
    EXPECT_TRUE(l.contains(QStringLiteral("112=85010112345")));
    // a legal person: 701 ticked, 702 cleared, its name and REGON under 8, no 9
    const int i701 = int(l.indexOf(QStringLiteral("701=X")));
    // The next two lines are read by their distance from this one, so it has to be found first.
    ASSERT_GE(i701, 0);
    EXPECT_EQ(l[i701 + 1], QStringLiteral("702="));
    EXPECT_EQ(l[i701 + 2], QStringLiteral("8=Usługi Remontowe Sp. z o.o., 340123456"));
    // The "=" is part of the prefix, so boxes such as 91 do not count as box 9.
    for (const QString& linia : l)
        EXPECT_FALSE(linia.startsWith(QStringLiteral("9=")));
    // The same sums once more with only the company's kind changed, so the two ticks have to
    // change places.
    firma.SetOsobaFizyczna(true);
    const QStringList fizyczna = DanePIT11(firma, sumy, 2025);
    EXPECT_TRUE(fizyczna.contains(QStringLiteral("701=")));
    EXPECT_TRUE(fizyczna.contains(QStringLiteral("702=X")));
}

// The person label names the PESEL "OK" or "*błędny*" (a missing one too) beside the person's
// glyph; with no person it asks to choose one and has no glyph.
TEST_F(UmowyTest, PIT11WindowShowsThePersonWithThePeselCheckAndGlyph)
{
    // The first person's number has a valid check digit and the second has no number at all, which
    // must read the same as a wrong one.
    rachunek(umowa(UmowaZlecenie, 1, QStringLiteral("Adamski"), QStringLiteral("85010112345")), "2500.00", Dzien(2025, 3, 15));
    rachunek(umowa(UmowaZlecenie, 1, QStringLiteral("Bąk"), QString()), "1000.00", Dzien(2025, 4, 15));
    TeUmowy_PIT11 okno;
    okno.show();
    okno.belka->UstawOkres(Dzien(2025, 1, 1), Dzien(2025, 12, 31));
    // Loads the list for the period just set; it is called here directly and again after the
    // period changes.
    okno.WczytajOsoby();
    ASSERT_EQ(okno.lb->count(), 2);
    const struct {
        int wiersz;
        const char* koniec;
    } osoby[] = {{0, " OK"}, {1, " *błędny*"}};
    for (const auto& o : osoby) {
        SCOPED_TRACE(o.wiersz);
        okno.lb->setCurrentIndex(o.wiersz);
        // Called directly after the row is chosen, so the label and the sums belong to this person
        // when they are read.
        okno.PokazOsobe();
        EXPECT_TRUE(okno.bPokaz->RawCaption().endsWith(QString::fromUtf8(o.koniec))) << okno.bPokaz->RawCaption().toStdString();
        // The glyph is taken from the contractor of this contract, so without it there is nothing
        // to compare with.
        ASSERT_NE(okno.Sumy.Umowa, nullptr);
        EXPECT_EQ(okno.bPokaz->Glyph(), DaneGlyph(okno.Sumy.Umowa->Wykonawca()));
    }
    // No bill was paid in 2024, so the list must become empty and the label must drop the person
    // shown before.
    okno.belka->UstawOkres(Dzien(2024, 1, 1), Dzien(2024, 12, 31));
    okno.WczytajOsoby();
    EXPECT_EQ(okno.lb->count(), 0);
    EXPECT_EQ(okno.bPokaz->RawCaption(), QStringLiteral("Zleceniobiorca / pracownik\n- wybierz z listy"));
    EXPECT_EQ(okno.bPokaz->Glyph(), b_None);
}

TEST_F(UmowyTest, PIT4RCountsPersonsOncePerMonthAndLeavesSmallContractsOut)
{
    // The first two contracts share one PESEL, the third has another, and the fourth is a small
    // contract that belongs in PIT-8AR.
    TUmowa* a = umowa(UmowaoPrace, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"));
    TUmowa* b = umowa(UmowaoPrace, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"));
    TUmowa* c = umowa(UmowaZlecenie, 1, QStringLiteral("Lis"), QStringLiteral("91111112345"));
    TUmowa* mala = umowa(UmowaZlecenie, 3, QStringLiteral("Zieliński"), QStringLiteral("70070712345"));
    TWynagrodzenie* m1 = rachunek(a, "5000.00", Dzien(2025, 3, 5));
    TWynagrodzenie* m2 = rachunek(b, "4000.00", Dzien(2025, 3, 25));
    rachunek(a, "5000.00", Dzien(2025, 4, 5));
    TWynagrodzenie* inne = rachunek(c, "2500.00", Dzien(2025, 12, 31));
    TWynagrodzenie* malyRachunek = rachunek(mala, "150.00", Dzien(2025, 3, 20), true);
    // The arrays run from 0 for January, so index 2 is March and 11 is December.
    const TMiesiacePIT4R m = PrzeliczPIT4R(Dzien(2025, 1, 1), Dzien(2025, 12, 31));
    // Two bills of one person in one month count as one person.
    EXPECT_EQ(m.OsobyPraca[2], 1);
    EXPECT_EQ(m.OsobyPraca[3], 1);
    // Their advances are both added, though the person is counted once.
    EXPECT_EQ(m.Praca[2], m1->Podatek_Zaliczka() + m2->Podatek_Zaliczka());
    EXPECT_EQ(m.OsobyInne[2], 0);   // the small contract does not count
    // The bill is paid on 31 December, so this also shows that the last day of the period belongs
    // to it.
    EXPECT_EQ(m.OsobyInne[11], 1);
    EXPECT_EQ(m.Inne[11], inne->Podatek_Zaliczka());
    const QStringList l = DanePIT4R(firma, m, Dzien(2025, 1, 1));
    EXPECT_TRUE(l.contains(QStringLiteral("11=1")));
    EXPECT_TRUE(l.contains(QStringLiteral("9=")));
    EXPECT_TRUE(l.contains(QStringLiteral("7=X")));
    EXPECT_TRUE(l.contains(QStringLiteral("7A=")));

    // With true only the bills of small contracts are taken, with false all five made above.
    const TMiesiacePIT8AR tylkoMale = PrzeliczPIT8AR(Dzien(2025, 1, 1), Dzien(2025, 12, 31), true);
    ASSERT_EQ(tylkoMale.Rachunki.size(), 1);
    EXPECT_EQ(tylkoMale.Rachunki[0], malyRachunek);
    EXPECT_EQ(tylkoMale.Zaliczki[2], malyRachunek->Podatek_Zaliczka());
    EXPECT_EQ(PrzeliczPIT8AR(Dzien(2025, 1, 1), Dzien(2025, 12, 31), false).Rachunki.size(), 5);
    const QStringList l8 = DanePIT8AR(firma, tylkoMale);
    // The amount is the advance of March, formatted by the program's own function. A month without
    // one leaves just its number and "=".
    EXPECT_TRUE(l8.contains(QStringLiteral("167=") + AmountText(true, malyRachunek->Podatek_Zaliczka())));
    EXPECT_TRUE(l8.contains(QStringLiteral("165=")));
    EXPECT_EQ(l8.last(), QStringLiteral("202=Kowalska"));
    // A start date of 0 means that no period is chosen. The check shows its message and throws, so
    // no declaration is made for it.
    EXPECT_THROW(SprawdzOkresDeklaracji(0, Dzien(2025, 12, 31)), Exception);
    EXPECT_EQ(okna().shown.last().text, QStringLiteral("Wybierz okres, za jaki wygenerować deklarację rozliczeniową!"));
}

} // namespace

// The pay cards as the window lists them: one person per PESEL however many contracts, one
// "- brak" for all without one, only persons paid in the period; choosing a person lists the
// person's bills, the summary tab every bill of the period.
TEST_F(UmowyTest, PayCardsListEachPersonOnceAndTheirBillsOfThePeriod)
{
    // Five contracts: two of one person, two of people without a PESEL, and one whose only bill
    // lies outside the period.
    TUmowa* a = umowa(UmowaZlecenie, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"));
    TUmowa* b = umowa(UmowaoDzielo, 1, QStringLiteral("Nowak"), QStringLiteral("85010112345"));
    TUmowa* bez1 = umowa(UmowaZlecenie, 1, QStringLiteral("Bąk"), QString());
    TUmowa* bez2 = umowa(UmowaZlecenie, 1, QStringLiteral("Cis"), QString());
    TUmowa* poza = umowa(UmowaZlecenie, 1, QStringLiteral("Dąb"), QStringLiteral("70070712345"));
    rachunek(a, "2500.00", Dzien(2025, 3, 15));
    rachunek(b, "1000.00", Dzien(2025, 4, 10));
    rachunek(bez1, "300.00", Dzien(2025, 5, 10));
    rachunek(bez2, "400.00", Dzien(2025, 6, 10));
    rachunek(poza, "900.00", Dzien(2024, 6, 10));
    // The window takes its period from this hook, so it is set before the window is made.
    UmowyHooks.OkresFiltra = [](TDateTime& od, TDateTime& doDnia) {
        od = Dzien(2025, 1, 1);
        doDnia = Dzien(2025, 12, 31);
    };
    TeWynagrodzenia okno;
    okno.show();
    // Reads a column by its heading, over the data rows only. An unknown heading gives index -1
    // and an empty list, so it fails the comparison and not the read.
    const auto komorki = [](TwoxGrid* g, const QString& naglowek) {
        const int c = g->ColumnHeaders().indexOf(naglowek);
        QStringList out;
        for (int r = g->FirstDataRow(); c >= 0 && r <= g->LastDataRow(); ++r)
            out << g->GetCellText(c, r, true);
        return out;
    };
    const QStringList pesele = komorki(okno.osoby, QStringLiteral("PESEL"));
    // Both people without a PESEL share the one "- brak" row, and the person paid only in 2024 has
    // none.
    EXPECT_EQ(pesele, (QStringList{QStringLiteral("- brak"), QStringLiteral("85010112345")}));
    const struct {
        const char* pesel;
        QStringList nazwiska;
    } osoby[] = {{"85010112345", {QStringLiteral("Nowak Jan"), QStringLiteral("Nowak Jan")}},
                 {"- brak", {QStringLiteral("Bąk Jan"), QStringLiteral("Cis Jan")}}};
    for (const auto& o : osoby) {
        SCOPED_TRACE(o.pesel);
        // The position in this list is also the offset from the first data row, because the list
        // was read from the grid in row order.
        const int i = int(pesele.indexOf(QString::fromLatin1(o.pesel)));
        ASSERT_GE(i, 0);
        okno.osoby->SetRow(okno.osoby->FirstDataRow() + i);
        // The handler of the click is called directly; it fills the second grid for the row set
        // above.
        okno.osobyClick();
        QStringList nazwiska = komorki(okno.sgW, QStringLiteral("Nazwisko"));
        // Sorted because the order of the bills is not what is checked here.
        nazwiska.sort();
        EXPECT_EQ(nazwiska, o.nazwiska);
    }
    okno.tc->setCurrentIndex(1);
    // The four bills of 2025, whichever person is chosen on the first tab.
    EXPECT_EQ(komorki(okno.sgW, QStringLiteral("brutto")).size(), 4) << "every bill of the period, none of 2024";
}

// Each list of the contracts, the pay cards and the annual declarations has its grid panel: print,
// PDF, send and list of its grid, and "Więcej" with the grid's own menu where it has one; every
// label shows whole inside the panel and the panel inside the window.
TEST_F(UmowyTest, ContractListsHaveTheirGridPanel)
{
    // The four windows are made before the table, which only holds pointers into them, and so
    // outlive it.
    TeUmowy umowy;
    TeWynagrodzenia karty;
    TeUmowy_PIT11 pit11;
    TeUmowy_PIT8AR pit8ar;
    const struct {
        const char* okno;
        TwoxForm* form;
        TWoxPanelGrida* panel;
        TwoxGrid* grid;
        // Tells whether the grid has a menu of its own. The PIT-8AR list has none, so no "Więcej"
        // label is asked of it.
        bool menu;
    } cases[] = {
        {"TeUmowy", &umowy, umowy.panelGrida, umowy.sg, true},
        {"TeWynagrodzenia", &karty, karty.panelGrida, karty.sgW, true},
        {"TeUmowy_PIT11", &pit11, pit11.panelGrida, pit11.sg, true},
        {"TeUmowy_PIT8AR", &pit8ar, pit8ar.panelGrida, pit8ar.sg, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.okno);
        c.form->show();
        // Lets the pending layout events run first, or the positions and sizes below could be
        // those from before the layout.
        QApplication::processEvents();
        ASSERT_NE(c.panel, nullptr);
        EXPECT_EQ(c.panel->Grid(), c.grid);
        EXPECT_TRUE(c.panel->isVisibleTo(c.form));
        // The panel's corner is translated into the window's coordinates because the panel need
        // not be a direct child of the window.
        EXPECT_TRUE(c.form->rect().contains(QRect(c.panel->mapTo(c.form, QPoint(0, 0)), c.panel->size())));
        QList<TwoxLabelType> etykiety {ltDrukuj, ltPDF, ltWyslij, ltWykaz};
        if (c.menu)
            etykiety << ltWiecej;
        for (TwoxLabelType t : etykiety) {
            TWoxLabel* l = c.panel->FindLabel(t);
            ASSERT_NE(l, nullptr) << int(t);
            EXPECT_TRUE(l->isVisibleTo(c.form)) << int(t);
            // The whole rectangle must fit. A label cut off at the edge would still count as
            // visible, so visibility alone is not enough.
            EXPECT_TRUE(c.panel->rect().contains(l->geometry()))
                << l->Caption().toStdString() << " " << l->x() << "+" << l->width() << " > " << c.panel->width();
        }
        if (c.menu) {
            ASSERT_NE(c.grid->PopupMenu, nullptr);
            // The panel, its "Więcej" label and the grid must share one menu object, so that an
            // entry added to it shows in each place.
            EXPECT_EQ(c.panel->Menu(), c.grid->PopupMenu.data());
            EXPECT_EQ(c.panel->FindLabel(ltWiecej)->DropDownMenu(), c.grid->PopupMenu.data());
        }
        c.form->hide();
    }
}

// With no row chosen, the commands of the contract and bill lists say what they need instead of
// doing nothing.
TEST_F(UmowyTest, ListCommandsWithoutAChosenRowSayWhatTheyNeed)
{
    // The stores are empty here, so no row can be chosen in either window.
    TeUmowy umowy;
    TeWynagrodzenia karty;
    const struct {
        TwoxForm* form;
        QMenu* menu;
        QStringList pozycje;
        const char* komunikat;
    } cases[] = {
        {&umowy, umowy.pm,
         {QStringLiteral("Sklonuj umowę"), QStringLiteral("Edycja..."), QStringLiteral("Drukuj umowę..."),
          QStringLiteral("Drukuj rozliczenie umowy...")},
         "Zaznacz umowę w tabeli."},
        {&karty, karty.sgW->PopupMenu.data(),
         {QStringLiteral("Szczegóły"), QStringLiteral("Rozliczenie"), QStringLiteral("Rachunek")},
         "Zaznacz rachunek w tabeli."},
    };
    for (const auto& c : cases) {
        c.form->show();
        ASSERT_NE(c.menu, nullptr);
        for (const QString& p : c.pozycje) {
            SCOPED_TRACE(p.toStdString());
            // Set back for each entry, so a missing one is caught below and the action of the
            // entry before is not used again.
            QAction* a = nullptr;
            for (QAction* x : c.menu->actions())
                if (x->text() == p)
                    a = x;
            ASSERT_NE(a, nullptr);
            // Cleared before each command: all entries of a window give the same text, and a
            // message left from the one before would hide a silent command.
            ScriptedMessages::instance().clear();
            a->trigger();
            // Exactly one message: none would mean that nothing happened, and a second that the
            // command went on without a row.
            ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
            EXPECT_EQ(ScriptedMessages::instance().shown[0].text, QString::fromUtf8(c.komunikat));
        }
        c.form->hide();
    }
}
