// What the main window decides without its controls: the user's status column and the NIP
// warning, the saved tabs, the module menus, the clock, ban and power texts, the screen and
// window sizes, the timing summary and which KSeF sender may be started.
#include "ShellFixtures.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "shell/woxAplikacja.h"
#include "core/woxStringList.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "shell/woxRejestr.h"
#include "shell/woxStronaGlowna.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>

namespace {

bool nipTestowy(const QString& t, bool)
{
    static const int wagi[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    if (t.size() != 10)
        return false;
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        if (!t[i].isDigit())
            return false;
    for (int i = 0; i < 9; ++i)
        suma += t[i].digitValue() * wagi[i];
    return suma % 11 == t[9].digitValue();
}

struct NIPSprawdzany {
    NIPSprawdzany() { UslugiIdentyfikatorow.SprawdzNIP = nipTestowy; }
    ~NIPSprawdzany() { UslugiIdentyfikatorow.SprawdzNIP = nullptr; }
};

TDaneUzytkownika firma(const QString& nip, const QString& nazwa, bool osoba = false)
{
    TDaneUzytkownika d;
    d.Jest = true;
    d.PusteDane = false;
    d.OsobaFizyczna = osoba;
    d.NIP = nip;
    d.Nazwa = nazwa;
    d.Adres = QStringLiteral("ul. Polna 1, 00-001 Warszawa");
    return d;
}

} // namespace

TEST(StronaGlowna, UserColumnAndNIPWarningTestTheSameNumber)
{
    NIPSprawdzany nip;
    struct Przypadek {
        TDaneUzytkownika dane;
        QString kolumna;
        bool ostrzezenie;
    };
    const QString dluga = QStringLiteral("Przedsiębiorstwo Handlowo Usługowe Zielony Ogród Spółka Jawna");
    const Przypadek przypadki[] = {
        {firma(QStringLiteral("1234563218"), QStringLiteral("Firma")), QStringLiteral("1234563218 Firma"), false},
        // "PL" and dashes: the column and the warning normalise alike, so no warning
        {firma(QStringLiteral("PL1234563218"), QStringLiteral("Firma")), QStringLiteral("PL1234563218 Firma"), false},
        {firma(QStringLiteral("123-456-32-18"), QStringLiteral("Firma")), QStringLiteral("123-456-32-18 Firma"), false},
        {firma(QString(), QStringLiteral("Firma")), QStringLiteral("Ustaw dane użytkownika!"), true},
        {firma(QStringLiteral("1234563219"), QStringLiteral("Firma")), QStringLiteral("Ustaw dane użytkownika!"), true},
        {firma(QString(), QStringLiteral("Jan Kowalski"), true), QStringLiteral(" Jan Kowalski"), true},
        {TDaneUzytkownika(), QStringLiteral("Ustaw dane użytkownika!"), true},
        {firma(QStringLiteral("1234563218"), dluga), QStringLiteral("1234563218 Przedsiębiorstwo Handlowo Usługowe…"), false},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(TekstKolumnyUzytkownika(p.dane), p.kolumna) << p.dane.NIP.toStdString();
        EXPECT_EQ(OstrzezenieNIP(p.dane), p.ostrzezenie) << p.dane.NIP.toStdString();
    }
    const QString krotka = QString(36, QLatin1Char('x'));
    EXPECT_EQ(TekstKolumnyUzytkownika(firma(QStringLiteral("1234563218"), krotka)), QStringLiteral("1234563218 ") + krotka);
}

TEST(StronaGlowna, SavedTabListJoinsClassNames)
{
    EXPECT_EQ(ListaZakladek({QStringLiteral("TeStart"), QStringLiteral("TeFaktury")}), QStringLiteral("TeStart;TeFaktury"));
    EXPECT_EQ(ListaZakladek({QStringLiteral("TeStart"), QString(), QStringLiteral("TeTowary")}), QStringLiteral("TeStart;TeTowary"));
    EXPECT_EQ(ListaZakladek({}), QString());
}

TEST_F(ShellTest, StartModulesComeFromLastTabsThenTheAutomaticListEachOnce)
{
    WczytajListyModulow();
    TWoxApplication* app = WoxApplication();
    app->ZbudujListeModulow();
    TWoxStringList* automatyczne = ModulyAutomagiczne();
    automatyczne->Clear();
    automatyczne->Add(QStringLiteral("Towary"));
    automatyczne->Add(QStringLiteral("Faktury"));
    const std::vector<TModul*> lista =
        ModulyStartowe(true, QStringLiteral("TeFaktury;;TeNieMa;TeKontrahenci"), automatyczne, true);
    QStringList klasy;
    for (TModul* m : lista)
        klasy << m->KlasaOkna();
    EXPECT_EQ(klasy, (QStringList{QStringLiteral("TeFaktury"), QStringLiteral("TeKontrahenci"), QStringLiteral("TeTowary")}));
    // the option off: only the automatic modules
    const std::vector<TModul*> bez = ModulyStartowe(false, QStringLiteral("TeKontrahenci"), automatyczne, true);
    ASSERT_EQ(bez.size(), 2u);
    EXPECT_EQ(bez[0]->KlasaOkna(), QStringLiteral("TeTowary"));
    ZwolnijListyModulow();
}

TEST_F(ShellTest, ModuleMenusFollowTheCatalogue)
{
    WczytajListyModulow();
    TWoxApplication* app = WoxApplication();
    app->ZbudujListeModulow();
    const std::vector<TMenuGrupy> plan = PlanMenuModulow(app->ListaModulow());
    QStringList grupy;
    int pozycje = 0;
    for (const TMenuGrupy& g : plan) {
        grupy << g.Grupa;
        ASSERT_FALSE(g.Pozycje.empty()) << g.Grupa.toStdString();
        EXPECT_FALSE(g.Pozycje.front().Separator) << "a group never starts with a separator";
        for (size_t i = 1; i < g.Pozycje.size(); ++i)
            EXPECT_FALSE(g.Pozycje[i].Separator && g.Pozycje[i - 1].Separator);
        for (const TPozycjaMenuModulu& p : g.Pozycje)
            pozycje += p.Separator ? 0 : 1;
    }
    EXPECT_EQ(grupy.removeDuplicates(), 0) << "one menu per group";
    EXPECT_FALSE(grupy.contains(QStringLiteral("Velto")));
    EXPECT_GT(pozycje, 50);

    // hiding a module and marking one favourite
    auto* towary = dynamic_cast<TModul2*>(app->ModulWgNazwy(QStringLiteral("Towary")));
    auto* faktury = dynamic_cast<TModul2*>(app->ModulWgNazwy(QStringLiteral("Faktury")));
    ASSERT_TRUE(towary && faktury);
    towary->UstawUkryty(true);
    faktury->UstawUlubiony(true);
    bool jestTowarow = false, fakturyWielkimi = false;
    for (const TMenuGrupy& g : PlanMenuModulow(app->ListaModulow()))
        for (const TPozycjaMenuModulu& p : g.Pozycje) {
            jestTowarow = jestTowarow || p.Nazwa == QLatin1String("Towary");
            if (p.Nazwa == QLatin1String("Faktury"))
                fakturyWielkimi = p.Podpis == QLatin1String("FAKTURY") && p.Ulubiony;
        }
    EXPECT_FALSE(jestTowarow);
    EXPECT_TRUE(fakturyWielkimi);
    ZwolnijListyModulow();
}

// The module groups stand on the menu bar in the order of their first module in the shipped
// module list, and marking a favourite moves no group.
TEST_F(ShellTest, ModuleMenusStandInTheOrderOfTheirFirstModule)
{
    WczytajListyModulow();
    TWoxApplication* app = WoxApplication();
    app->ZbudujListeModulow();
    const auto grupy = [app] {
        QStringList g;
        for (const TMenuGrupy& m : PlanMenuModulow(app->ListaModulow()))
            g << m.Grupa;
        return g;
    };
    // each group where the list first names a module of it
    QStringList wgListy;
    for (TModul* m : app->ListaModulow())
        if (!m->JestUkryty() && !m->Menu().isEmpty() && m->Menu() != QLatin1String("Velto") && !wgListy.contains(m->Menu()))
            wgListy << m->Menu();
    ASSERT_GT(wgListy.size(), 5);
    EXPECT_EQ(grupy(), wgListy);

    // a workshop's favourite leaves its group where it was
    auto* zlecenia = dynamic_cast<TModul2*>(app->ModulWgKlasyOkna(QStringLiteral("TeZlecenia")));
    ASSERT_NE(zlecenia, nullptr);
    zlecenia->UstawUlubiony(true);
    EXPECT_EQ(grupy(), wgListy);
    zlecenia->UstawUlubiony(false);
    ZwolnijListyModulow();
}

TEST(StronaGlowna, ModulesWhoseNamesDifferOnlyBeyondLettersShareOneItem)
{
    EXPECT_EQ(SameLitery(QStringLiteral("Faktury 2")), SameLitery(QStringLiteral("Faktury-")));
    EXPECT_NE(SameLitery(QStringLiteral("faktury")), SameLitery(QStringLiteral("Faktury")));
}

TEST(StronaGlowna, HourIsSpokenAtFullAndHalfHours)
{
    struct P {
        int minuta;
        bool pelna, pol, mow;
    };
    const P tabela[] = {{0, true, false, true}, {30, true, false, false}, {0, false, true, true},
                        {30, false, true, true}, {30, true, true, true},  {15, true, true, false},
                        {0, false, false, false}};
    for (const P& p : tabela)
        EXPECT_EQ(CzasMowicGodzine(p.minuta, p.pelna, p.pol), p.mow) << p.minuta << p.pelna << p.pol;
}

TEST(StronaGlowna, BanNoticeAndItsInterval)
{
    const TDateTime teraz = QDateTimeToDateTime(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 30)));
    EXPECT_EQ(PodpisBanu(teraz, 90), QStringLiteral("ban na KSEF do 00:01:00"));
    quint32 ms = 0;
    EXPECT_TRUE(InterwalBanu(90, ms));
    EXPECT_EQ(ms, 90000u);
    EXPECT_FALSE(InterwalBanu(5000000, ms)) << "more than a 32-bit interval of milliseconds";
    EXPECT_FALSE(InterwalBanu(-1, ms));
}

TEST(StronaGlowna, PowerEventsLogFiveLines)
{
    EXPECT_EQ(LiniaZasilania(4), QStringLiteral("#POWER# System przechodzi w stan uśpienia."));
    EXPECT_EQ(LiniaZasilania(7), QStringLiteral("#POWER# Użytkownik wybudził komputer ze stanu uśpienia."));
    EXPECT_EQ(LiniaZasilania(10), QStringLiteral("#POWER# Zmiana stanu zasilania."));
    EXPECT_EQ(LiniaZasilania(18), QStringLiteral("#POWER# Automatyczny powrót ze stanu uśpienia."));
    EXPECT_EQ(LiniaZasilania(0x8013), QStringLiteral("#POWER# Zmiana ustawień zasilania."));
    EXPECT_TRUE(LiniaZasilania(5).isEmpty());
}

TEST(StronaGlowna, ScreenSizeIsTestedPerAxis)
{
    EXPECT_TRUE(OstrzezenieEkranu(1366, 768, false).isEmpty());
    EXPECT_FALSE(OstrzezenieEkranu(1360, 1024, false).isEmpty());
    EXPECT_FALSE(OstrzezenieEkranu(1920, 767, false).isEmpty());
    EXPECT_TRUE(OstrzezenieEkranu(1024, 600, false).contains(QStringLiteral("Twój ekran: 1024 × 600")));
    EXPECT_TRUE(OstrzezenieEkranu(1024, 600, true).endsWith(QStringLiteral("Wyłącz je, aby zobaczyć prawidłowy obraz.")));
}

TEST(StronaGlowna, TimingSummary)
{
    EXPECT_TRUE(PodsumowanieCzasow(nullptr, 0, 0, 0).startsWith(QStringLiteral("Nie wykonywano jeszcze")));
    const QList<int> pusta;
    EXPECT_TRUE(PodsumowanieCzasow(&pusta, 0, 0, 0).startsWith(QStringLiteral("Nie zmierzono jeszcze")));
    const QList<int> trzy{10, 20, 40};
    const QString t = PodsumowanieCzasow(&trzy, 7, 8, 9);
    EXPECT_TRUE(t.startsWith(QStringLiteral("3 operacje"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("23") + QLocale::system().decimalPoint() + QStringLiteral("33 ms"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("wersja cache sprzedaży: 9")));
    const QList<int> rowne{20, 20};
    EXPECT_TRUE(PodsumowanieCzasow(&rowne, 0, 0, 0).contains(QStringLiteral(": 20 ms")));
    const QList<int> piec{1, 1, 1, 1, 1};
    EXPECT_TRUE(PodsumowanieCzasow(&piec, 0, 0, 0).startsWith(QStringLiteral("5 operacji")));
}

TEST(StronaGlowna, WindowSizesOfASmallScreen)
{
    const QList<TRozmiarOkna> r = RozmiaryOkna(1366, 768);
    ASSERT_EQ(r.size(), 16);
    EXPECT_EQ(r[0].Tekst, QStringLiteral("1366 × 768"));
    EXPECT_EQ(r[0].Wartosc, 13660768);
    for (int i = 1; i < r.size(); ++i) {
        EXPECT_TRUE(r[i].Tekst.endsWith(QStringLiteral(" (niedostępne)")));
        EXPECT_EQ(r[i].Wartosc, 0);
    }
    // bigger than the screen: top left; sticking out on the right only: centred across
    EXPECT_EQ(PolozenieOkna(QPoint(100, 100), QSize(2000, 1000), QSize(1366, 768)), QPoint(0, 0));
    EXPECT_EQ(PolozenieOkna(QPoint(600, 50), QSize(1000, 600), QSize(1366, 768)), QPoint(183, 50));
    EXPECT_EQ(PolozenieOkna(QPoint(10, 20), QSize(800, 600), QSize(1366, 768)), QPoint(10, 20));
}

TEST(StronaGlowna, OnlyAProgramInsideTheInstallationIsStarted)
{
    const QString instalacja = testenv::makeDir(QStringLiteral("instalacja"));
    const QString obcy = testenv::makeDir(QStringLiteral("obcy"));
    const auto wykonywalny = [](const QString& sciezka) {
        QFile f(sciezka);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    wykonywalny(instalacja + QStringLiteral("/woxksef"));
    wykonywalny(obcy + QStringLiteral("/woxksef"));
    QFile::link(obcy + QStringLiteral("/woxksef"), instalacja + QStringLiteral("/dowiazanie"));
    EXPECT_TRUE(ProgramWFolderzeInstalacji(instalacja + QStringLiteral("/woxksef"), instalacja));
    EXPECT_FALSE(ProgramWFolderzeInstalacji(obcy + QStringLiteral("/woxksef"), instalacja));
    EXPECT_FALSE(ProgramWFolderzeInstalacji(instalacja + QStringLiteral("/../obcy/woxksef"), instalacja));
    EXPECT_FALSE(ProgramWFolderzeInstalacji(instalacja + QStringLiteral("/dowiazanie"), instalacja)) << "a link out of the folder";
    EXPECT_FALSE(ProgramWFolderzeInstalacji(QStringLiteral("woxksef"), instalacja));
    EXPECT_FALSE(ProgramWFolderzeInstalacji(instalacja + QStringLiteral("/brak"), instalacja));
    EXPECT_FALSE(ProgramWFolderzeInstalacji(instalacja + QStringLiteral("/woxksef"), instalacja + QStringLiteral("x")));
}
