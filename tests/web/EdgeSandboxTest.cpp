// How the engine is started for the user the program runs as: root gets no sandbox (the
// engine would end the process), an ordinary user keeps it, and one whose system gives no
// sandbox is told in Polish that the browser views cannot run, instead of losing the program.
#include "ui/web/woxEdge.h"

#include <gtest/gtest.h>

TEST(EdgeSandbox, DecisionFollowsTheUserAndTheSystem)
{
    struct Przypadek {
        const char* opis;
        bool root, wylaczonaJuz, przestrzenieNazw;
        bool wylacz, brak;
    };
    const Przypadek przypadki[] = {
        {"root, namespaces available", true, false, true, true, false},
        {"root, no namespaces", true, false, false, true, false},
        {"ordinary user with a sandbox", false, false, true, false, false},
        {"ordinary user, no namespaces", false, false, false, false, true},
        {"sandbox switched off by the user's own setting", false, true, false, false, false},
        {"root whose setting already switched it off", true, true, true, false, false},
    };
    for (const Przypadek& p : przypadki) {
        const TDecyzjaPiaskownicy d = DecyzjaPiaskownicy(p.root, p.wylaczonaJuz, p.przestrzenieNazw);
        EXPECT_EQ(d.WylaczPiaskownice, p.wylacz) << p.opis;
        EXPECT_EQ(!d.PowodBraku.isEmpty(), p.brak) << p.opis;
        if (p.brak) {
            EXPECT_TRUE(d.PowodBraku.contains(QStringLiteral("Podgląd przeglądarki nie może działać"))) << p.opis;
            EXPECT_FALSE(d.WylaczPiaskownice) << p.opis << ": an ordinary user never loses the sandbox silently";
        }
    }
}
