// The browser engine's module: found beside the program or in the build, and a missing or
// broken module is a Polish reason in place of the page, never a crash.
#include "TestEnv.h"
#include "platform/ModulProgramu.h"
#include "ui/web/woxSilnikPrzegladarki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

TEST(ModulPrzegladarki, IsFoundFromTheTestsFolder)
{
    const QStringList miejsca = platform::MiejscaModulow();
    // the tests run from their own folder: the build's copy is the one they find
    EXPECT_TRUE(std::any_of(miejsca.begin(), miejsca.end(), [](const QString& m) {
        return QFile::exists(QDir(m).filePath(QString::fromLatin1(PlikModuluPrzegladarki)));
    }));
}

TEST(ModulPrzegladarki, MissingOrBrokenModuleGivesAPolishReason)
{
    const QString pusty = testenv::makeDir(QStringLiteral("bez modułu"));
    const QString zepsuty = testenv::makeDir(QStringLiteral("zepsuty moduł"));
    QFile plik(QDir(zepsuty).filePath(QString::fromLatin1(PlikModuluPrzegladarki)));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write("to nie jest biblioteka");
    plik.close();
    struct Przypadek {
        QStringList miejsca;
        QString poczatek;
    };
    const Przypadek przypadki[] = {
        {{}, QStringLiteral("Nie znaleziono modułu przeglądarki (libwoxprzegladarka.so)")},
        {{pusty, pusty + QStringLiteral("/nie ma")}, QStringLiteral("Nie znaleziono modułu przeglądarki (libwoxprzegladarka.so)")},
        {{pusty, zepsuty}, QStringLiteral("Nie można wczytać modułu przeglądarki ") + plik.fileName()},
    };
    for (const Przypadek& p : przypadki) {
        const TwoxModulPrzegladarki m = WczytajModulPrzegladarki(p.miejsca);
        EXPECT_EQ(m.Silnik, nullptr);
        EXPECT_TRUE(m.Blad.startsWith(p.poczatek)) << m.Blad.toStdString();
        EXPECT_TRUE(m.Blad.endsWith(QStringLiteral("pozostałe części programu działają."))) << m.Blad.toStdString();
    }
}

TEST(ModulPrzegladarki, TheBuiltModuleGivesTheEngine)
{
    const TwoxModulPrzegladarki m = WczytajModulPrzegladarki(platform::MiejscaModulow());
    ASSERT_NE(m.Silnik, nullptr) << m.Blad.toStdString();
    EXPECT_TRUE(m.Blad.isEmpty());
    // one engine per process, however often the module is asked
    EXPECT_EQ(m.Silnik, SilnikPrzegladarki());
    EXPECT_FALSE(m.Silnik->WersjaChromium().isEmpty());
    // a module of another build refuses the program's interface
    const platform::ModulProgramu inny = platform::WczytajModul(QString::fromLatin1(PlikModuluPrzegladarki), FunkcjaModuluPrzegladarki,
                                                               WersjaSilnikaPrzegladarki + 1, QStringLiteral("przeglądarki"),
                                                               platform::MiejscaModulow());
    EXPECT_EQ(inny.Obiekt, nullptr);
    EXPECT_TRUE(inny.Blad.startsWith(QStringLiteral("Moduł przeglądarki ")) && inny.Blad.endsWith(QStringLiteral("pochodzi z innej wersji programu.")))
        << inny.Blad.toStdString();
}
