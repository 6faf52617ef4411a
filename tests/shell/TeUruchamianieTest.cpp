// The splash window: its greeting, its program line and the progress shown on its bars.
#include "ShellFixtures.h"

#include "core/woxDefs.h"
#include "core/woxStatus.h"
#include "shell/ui/TeUruchamianie.h"
#include "shell/woxAplikacja.h"
#include "shell/woxPostep.h"

TEST_F(ShellTest, SplashTakesTheProgressWhileShown)
{
    ZarejestrujUruchamianie();
    PokazUruchamianie();
    TeUruchamianie* okno = Uruchamianie();
    ASSERT_NE(okno, nullptr);
    PokazUruchamianie();
    EXPECT_EQ(Uruchamianie(), okno) << "one splash at a time";
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Uruchamianie"));
    EXPECT_TRUE(okno->Info().endsWith(QStringLiteral("Poczekaj na uruchomienie programu.")));
    EXPECT_TRUE(okno->LiniaProgramu().endsWith(QStringLiteral("\n2026.6.15 (1597) Velto")));

    // Step 1 of 4 gives 25 percent. The text goes both to the status and to the information line,
    // where it replaces the greeting checked above. UkryjStatus then hides the bar while the
    // splash stays.
    PokazPostepTekst(1, 4, QStringLiteral("Wyszukuję dostępne tożsamości"));
    EXPECT_EQ(okno->Procent(), 25);
    EXPECT_TRUE(okno->PasekWidoczny());
    EXPECT_EQ(okno->Status(), QStringLiteral("Wyszukuję dostępne tożsamości"));
    EXPECT_EQ(okno->Info(), QStringLiteral("Wyszukuję dostępne tożsamości"));
    UkryjStatus();
    EXPECT_FALSE(okno->PasekWidoczny());

    UkryjUruchamianie();
    EXPECT_EQ(Uruchamianie(), nullptr);
    EXPECT_FALSE(SaCelePostepu());

    // The splash takes its greeting from this global, so it is set before PokazUruchamianie and
    // put back at the end; left true, it would carry over into later tests of the same process.
    ProgramClosing = true;
    PokazUruchamianie();
    EXPECT_EQ(Uruchamianie()->Info(), QStringLiteral("Do widzenia. Poczekaj na zamknięcie programu."));
    UkryjUruchamianie();
    ProgramClosing = false;
}
