// The settings dialog's direct controls stored under their option numbers and paths, the
// property-grid rows bound to published properties of the settings object, the days off and
// the check of contradictory fiscal options made before anything is stored.
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "core/woxKalendarz.h"
#include "core/woxTypes.h"
#include "shell/woxUstawienia.h"
#include "shell/woxUstawieniaOkna.h"
#include "shell/woxWierszeUstawien.h"

namespace {

// The cast gives null when the current settings object is of another class. The tests use the
// pointer unchecked, so the fixture must have put a TUstawienia in place before.
TUstawienia* Uo() { return dynamic_cast<TUstawienia*>(Ustawienia()); }
// Gives a whole day without a time part, so int(dzien(...)) is the day number that the lists of
// days off hold.
TDateTime dzien(int r, int m, int d) { return QDateToDateTime(QDate(r, m, d)); }

} // namespace

TEST_F(UstawieniaTest, DirectControlsLandInTheirOptionRows)
{
    TUstawienia* u = Uo();
    TUstawieniaOkna o = WczytajUstawieniaOkna(*u, dzien(2024, 5, 20));
    // Wyswietlaj is a position in the list of captions, not the stored number. The row of option 4
    // holds the number behind the caption: -3 for "ostatnie 3 miesiące".
    EXPECT_EQ(PozycjeWyswietlaj()[o.Wyswietlaj], QStringLiteral("bieżący rok"));   // default 12
    o.Wyswietlaj = PozycjeWyswietlaj().indexOf(QStringLiteral("ostatnie 3 miesiące"));
    // The offsets are stored tenfold: 3 becomes 30 in option 209 and -2 becomes -20 in option 210.
    // Reading divides them back to 3 and -2.
    o.PrzesuniecieX = 3;
    o.PrzesuniecieY = -2;
    o.Okienko = 3;            // right, bottom
    o.Koperta = 1;            // B5
    o.UkladLogo = 1;          // centre
    o.DrukujLogoFirmy = false;
    // The path is set while the logo is switched off, so option 187 is expected to be empty: a
    // logo that is not printed does not keep its file.
    o.PlikLogo = QStringLiteral("/tmp/logo.png");
    o.StopkaFaktury = QStringLiteral("Dziękujemy");
    o.GodzinyOd = HHMMToTime(730);
    o.WolneDni = {45500, 45501};
    ZapiszUstawieniaOkna(*u, o);

    // A choice of one among several is spread over separate yes/no options. The false ones are
    // checked as well, because a true left over from an earlier choice would leave two picked at
    // once.
    struct Oczekiwane { int opcja; QVariant wartosc; } przypadki[] = {
        {4, -3}, {209, 30}, {210, -20}, {199, true}, {198, false}, {197, true}, {215, true}, {216, false}, {217, false},
        {186, true}, {184, false}, {185, false}, {158, false}, {187, QString()}, {220, QStringLiteral("Dziękujemy")},
        {182, 730}, {229, QStringLiteral("45500|45501")},
    };
    for (const auto& p : przypadki) {
        // Reads the stored row over the connection and not through the settings object, so a value
        // that only reached the cache would fail here. The key comes from WorkstationOptionKeyOf
        // because some options are kept per workstation.
        const TSurowyWiersz w = SurowyWiersz(polaczenie, WorkstationOptionKeyOf(p.opcja));
        ASSERT_TRUE(w.jest) << p.opcja << " " << OptionPath(p.opcja).toStdString();
        // A row has a separate field for each kind of value, and the type of the expected value
        // picks the one to compare. Texts take the default branch.
        switch (p.wartosc.typeId()) {
        case QMetaType::Int: EXPECT_EQ(w.i.toInt(), p.wartosc.toInt()) << p.opcja; break;
        case QMetaType::Bool: EXPECT_EQ(w.b.toBool(), p.wartosc.toBool()) << p.opcja; break;
        default: EXPECT_EQ(w.s.toString(), p.wartosc.toString()) << p.opcja;
        }
    }
    EXPECT_EQ(OptionPath(209), QStringLiteral("/Drukowanie/Strony adresowe/Okienko/Przesunięcie/i:W poziomie"));

    // Read back: the same controls; days before today are dropped.
    u->WyczyscCache();
    // With the cache cleared, the values must come from the stored rows. Today is given as 45501,
    // so 45500 is dropped as past while 45501 stays: today itself is kept.
    const TUstawieniaOkna z = WczytajUstawieniaOkna(*u, TDateTime(45501));
    EXPECT_EQ(z.Wyswietlaj, o.Wyswietlaj);
    EXPECT_EQ(z.PrzesuniecieX, 3);
    EXPECT_EQ(z.Okienko, 3);
    EXPECT_EQ(z.Koperta, 1);
    EXPECT_EQ(z.UkladLogo, 1);
    EXPECT_EQ(z.WolneDni, QList<int>{45501});
}

TEST_F(UstawieniaTest, DaysOffAreCheckedOneByOneAndInRanges)
{
    const TDateTime dzis = dzien(2024, 5, 20);   // a Monday
    QList<int> dni;
    DodajWolnyDzien(dni, dzien(2024, 5, 21), dzis);
    // Each date breaks just one rule, so the message does not depend on the order of the checks.
    // 21 May is already listed, 26 May is a Sunday, 15 August is a holiday on a Thursday, and 17
    // May is a past Friday.
    struct { TDateTime data; const char* blad; } odmowy[] = {
        {dzien(2024, 5, 21), "Ten dzień jest już na liście!"},
        {dzien(2024, 5, 26), "Ten dzień już jest rozpoznawany jako niedziela!"},
        {dzien(2024, 8, 15), "Ten dzień już jest rozpoznawany jako święto!"},
        {dzien(2024, 5, 17), "Nie możesz wprowadzić dni z przeszłości!"},
    };
    for (const auto& o : odmowy) {
        Komunikaty().clear();
        EXPECT_THROW(DodajWolnyDzien(dni, o.data, dzis), EAbort);
        ASSERT_EQ(Komunikaty().shown.size(), 1);
        EXPECT_EQ(Komunikaty().shown[0].text, QString::fromUtf8(o.blad));
    }
    // A refusal leaves the list as it was, with only 21 May in it.
    EXPECT_EQ(dni.size(), 1);
    // 20-31 May: today, Sundays and the holiday of 30 May (Corpus Christi 2024) are skipped.
    QList<int> zakres;
    // Unlike a single day, a range passes over unfit days without a message box that stops it: an
    // EAbort here would fail the test. The closing day, 31 May, belongs to the range.
    DodajZakresWolnychDni(zakres, dzien(2024, 5, 20), dzien(2024, 5, 31), dzis);
    EXPECT_FALSE(zakres.contains(int(dzien(2024, 5, 20))));
    EXPECT_FALSE(zakres.contains(int(dzien(2024, 5, 26))));
    EXPECT_FALSE(zakres.contains(int(dzien(2024, 5, 30))));
    EXPECT_TRUE(zakres.contains(int(dzien(2024, 5, 31))));
    EXPECT_EQ(TekstWolnegoDnia(int(dzien(2024, 5, 31))), QStringLiteral("31-05-2024"));
}

TEST_F(UstawieniaTest, ContradictoryFiscalOptionsAreRefusedBeforeStoring)
{
    TUstawienia* u = Uo();
    u->SetBool(144, true);
    u->SetBool(141, true);
    // Option 144 contradicts 141 here, and 145 contradicts 142 further down, so both pairs have to
    // be covered by the check.
    EXPECT_TRUE(FiskalizacjaSprzeczna(*u));
    Komunikaty().clear();
    // The check shows one message and throws EAbort. It has to be called before the first option
    // is written, since the exception is what keeps the save from going on.
    EXPECT_THROW(SprawdzFiskalizacjePrzedZapisem(*u), EAbort);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_EQ(Komunikaty().shown[0].text, QStringLiteral("Ustawienia fiskalizacji wykluczają się wzajemnie. Sprawdź je."));
    // "Nie mam drukarki fiskalnej" clears both protocols, which ends the contradiction.
    u->SetFiskalizacja_Brak(true);
    EXPECT_FALSE(u->GetBool(144));
    EXPECT_FALSE(FiskalizacjaSprzeczna(*u));
    u->SetBool(142, true);
    // Option 141 is turned off so that the contradiction found next cannot come from it, only from
    // 142 with 145.
    u->SetBool(141, false);
    u->SetBool(145, true);
    EXPECT_TRUE(FiskalizacjaSprzeczna(*u));
}

TEST_F(UstawieniaTest, GridRowsWriteTheirOptionsThroughPublishedProperties)
{
    TUstawienia* u = Uo();
    // Every editable row names a published property of the settings object of its kind.
    QStringList brakujace;
    // Rows name their property by text, so renaming a property still compiles and only this loop
    // notices it. Headings have no property to look for. The missing names are collected, so one
    // failure lists them all.
    for (const TWierszUstawien& w : WierszeUstawien()) {
        if (w.Rodzaj == TRodzajWierszaUstawien::Naglowek)
            continue;
        if (!u->ClassType().FindProperty(w.Wlasciwosc))
            brakujace << w.Wlasciwosc;
    }
    EXPECT_EQ(brakujace, QStringList());

    struct { const char* wlasciwosc; int opcja; QVariant wartosc; } przypadki[] = {
        {"UruchomZakladkiTakieJakOstatnio", 2, true},
        {"Numerowanie_IloscDniWeryfikacji", 98, 120},
        {"DomyslnaFormaPlatnosci", 138, QStringLiteral("przelew")},
        {"Fiskalizacja_IP_Adres", 183, QStringLiteral("192.168.1.20")},
        {"Wezwanie_Gora", 228, QStringLiteral("Uprzejmie przypominamy")},
        {"DrukujCenyNaMM", 146, true},
    };
    for (const auto& p : przypadki) {
        const TPropInfo* prop = u->ClassType().FindProperty(QString::fromUtf8(p.wlasciwosc));
        ASSERT_NE(prop, nullptr) << p.wlasciwosc;
        // Writes by way of the property's description, with the value as a QVariant, and then
        // looks at the stored row. This proves that the property leads to its own option number
        // and keeps the type of the value.
        prop->Write(*u, p.wartosc);
        const TSurowyWiersz w = SurowyWiersz(polaczenie, WorkstationOptionKeyOf(p.opcja));
        ASSERT_TRUE(w.jest) << p.wlasciwosc;
        switch (p.wartosc.typeId()) {
        case QMetaType::Int: EXPECT_EQ(w.i.toInt(), p.wartosc.toInt()) << p.wlasciwosc; break;
        case QMetaType::Bool: EXPECT_EQ(w.b.toBool(), p.wartosc.toBool()) << p.wlasciwosc; break;
        default: EXPECT_EQ(w.s.toString(), p.wartosc.toString()) << p.wlasciwosc;
        }
    }
    // Option 2 is kept per workstation: its row carries this installation in its key.
    EXPECT_NE(WorkstationOptionKeyOf(2), OptionPath(2));

    // Captions of the date-format rows carry today's date in their own format.
    const auto faktury = WierszeSiatki(QStringLiteral("faktury"));
    const auto iso = std::find_if(faktury.begin(), faktury.end(),
                                  [](const TWierszUstawien& w) { return w.Wlasciwosc == QLatin1String("FakturyDataUrzedowo"); });
    ASSERT_NE(iso, faktury.end());
    // The day is passed in and not read from the clock, so the caption can be compared as a fixed
    // text.
    EXPECT_EQ(TytulWierszaUstawien(*iso, dzien(2024, 5, 7)), QStringLiteral("Narzuć format urzędowy zgodny z ISO (2024-05-07)"));
    const auto dlugi = std::find_if(faktury.begin(), faktury.end(),
                                    [](const TWierszUstawien& w) { return w.Wlasciwosc == QLatin1String("FakturyDlugiFormatDaty"); });
    EXPECT_EQ(TytulWierszaUstawien(*dlugi, dzien(2024, 5, 7)), QStringLiteral("- preferuj długi format daty (7 maja 2024)"));
}
