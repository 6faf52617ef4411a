// The progress display on the current targets and the splash texts.
#include "ShellFixtures.h"

#include "core/woxSystem.h"
#include "shell/woxPostep.h"

namespace {

// Holds the last value each progress callback delivered, with aktywacje counting calls instead;
// procent starts at -1, which no real percentage matches.
struct Zapis {
    QString tekst;
    int procent = -1;
    bool pasek = false;
    int aktywacje = 0;
};

// The callbacks capture z by reference, so z must outlive the installed targets.
TCelePostepu celeDo(Zapis& z)
{
    TCelePostepu c;
    c.UstawTekst = [&z](const QString& t) { z.tekst = t; };
    c.UstawProcent = [&z](int p) { z.procent = p; };
    c.PokazPasek = [&z](bool v) { z.pasek = v; };
    c.Aktywacja = [&z] { ++z.aktywacje; };
    return c;
}

// TDateTime counts in days, so one second is 1/86400 of a unit.
constexpr double sekunda = 1.0 / 86400;

} // namespace

TEST(Progress, PercentTextAndTheEndOfARun)
{
    Zapis z;
    UstawCelePostepu(celeDo(z));
    PokazPostep(1, 3, QStringLiteral("Liczę"));
    EXPECT_EQ(z.procent, 33);
    EXPECT_TRUE(z.pasek);
    EXPECT_EQ(z.tekst, QStringLiteral("Liczę")) << "the first call of a run has no suffix";
    // The start stamp is non-zero while a run is open and returns to 0 once position reaches
    // maximum.
    EXPECT_NE(StartPostepu(), 0);
    EXPECT_EQ(TaskbarProgressState(), tbpNormal);
    PokazPostep(1, 2, QStringLiteral("Liczę"));
    EXPECT_EQ(z.procent, 50);
    PokazPostep(1, 0, QStringLiteral("x"));
    EXPECT_EQ(z.procent, 100) << "no maximum shows a full bar";
    PokazPostep(3, 3, QStringLiteral("Liczę"));
    EXPECT_FALSE(z.pasek) << "position equal to maximum ends the display";
    EXPECT_EQ(z.tekst, QString());
    EXPECT_EQ(z.aktywacje, 1);
    EXPECT_EQ(StartPostepu(), 0);
    EXPECT_EQ(TaskbarProgressState(), tbpNoProgress);
    // Must come before z goes out of scope, since the installed callbacks still refer to it.
    UsunCelePostepu();
}

TEST(Progress, RemainingTimeSuffix)
{
    const TDateTime teraz = 46000.5;
    EXPECT_EQ(TekstPostepu(1, 1000, QStringLiteral("Wczytuję"), teraz - 10 * sekunda, teraz),
              QStringLiteral("Wczytuję · » czekaj..."));
    // Half the work took one second, so the other half needs about one more.
    EXPECT_EQ(TekstPostepu(500, 1000, QStringLiteral("Wczytuję"), teraz - sekunda, teraz),
              QStringLiteral("Wczytuję · » czekaj...")) << "under two seconds left";
    // 100 items in 60 s leave 900, roughly 540 s; only the start of the suffix is checked.
    const QString dlugo = TekstPostepu(100, 1000, QStringLiteral("Wczytuję"), teraz - 60 * sekunda, teraz);
    EXPECT_TRUE(dlugo.startsWith(QStringLiteral("Wczytuję · » jeszcze "))) << dlugo.toStdString();
    // 46000.5 - 1.2 = 45999.3, which falls on the previous day.
    EXPECT_EQ(TekstPostepu(100, 1000, QStringLiteral("Wczytuję"), teraz - 1.2, teraz), QStringLiteral("Wczytuję"))
        << "a run that started on another day shows no estimate";
    // The 82-character text must be cut; a start of 0 lies on another day, so no suffix adds to
    // the length.
    EXPECT_LE(TekstPostepu(1, 3, QString(80, QLatin1Char('a')) + QStringLiteral(" b"), 0, teraz).size(), 73);
}

TEST(Progress, SplashTexts)
{
    // Hours 20 and 19 pin both sides of the switch to the evening greeting.
    EXPECT_EQ(PowitanieUruchamiania(false, 20), QStringLiteral("Dobry wieczór! Poczekaj na uruchomienie programu."));
    EXPECT_EQ(PowitanieUruchamiania(false, 19), QStringLiteral("Dzień dobry. Poczekaj na uruchomienie programu."));
    EXPECT_EQ(PowitanieUruchamiania(true, 21), QStringLiteral("Do widzenia. Poczekaj na zamknięcie programu."));
    // The bracketed part is dropped from the name but kept in the version.
    EXPECT_EQ(LiniaProgramuUruchamiania(QStringLiteral("WOX Velto (faktury)"), QStringLiteral("2026.6.15 (1597) Velto")),
              QStringLiteral("WOX Velto\n2026.6.15 (1597) Velto"));
}
