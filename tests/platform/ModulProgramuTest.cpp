// The program's own modules: looked for beside the program, then in the build; a module that is
// missing, is no library or lacks its function is a Polish reason, never a crash.
#include "TestEnv.h"
#include "platform/ModulProgramu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void zapisz(const QString& sciezka, const QByteArray& tresc)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

} // namespace

TEST(ModulProgramu, IsLookedForBesideTheProgramFirst)
{
    const QStringList miejsca = platform::MiejscaModulow();
    ASSERT_FALSE(miejsca.isEmpty());
    EXPECT_EQ(miejsca.first(), QCoreApplication::applicationDirPath());
}

TEST(ModulProgramu, MissingBrokenOrForeignModuleGivesAPolishReason)
{
    const QString plik = QStringLiteral("libwoxżaden.so");
    const QString pusty = testenv::makeDir(QStringLiteral("bez modułu"));
    const QString zepsuty = testenv::makeDir(QStringLiteral("zepsuty moduł"));
    zapisz(QDir(zepsuty).filePath(plik), "to nie jest biblioteka");
    struct Przypadek {
        QStringList miejsca;
        QString poczatek;
    };
    const Przypadek przypadki[] = {
        {{}, QStringLiteral("Nie znaleziono modułu próbnego (libwoxżaden.so) w folderze programu.")},
        {{pusty, pusty + QStringLiteral("/nie ma")}, QStringLiteral("Nie znaleziono modułu próbnego (libwoxżaden.so)")},
        // the first folder holding the file is the one used, even when it is broken
        {{pusty, zepsuty}, QStringLiteral("Nie można wczytać modułu próbnego ") + QDir(zepsuty).filePath(plik)},
    };
    for (const Przypadek& p : przypadki) {
        const platform::ModulProgramu m = platform::WczytajModul(plik, "woxModulProbny", 1, QStringLiteral("próbnego"), p.miejsca);
        EXPECT_EQ(m.Obiekt, nullptr);
        EXPECT_TRUE(m.Blad.startsWith(p.poczatek)) << m.Blad.toStdString();
    }
    // a real library without the module's function (one every process has loaded)
    const platform::ModulProgramu bezFunkcji = platform::WczytajModul(
        QStringLiteral("libm.so.6"), "woxModulProbny", 1, QStringLiteral("próbnego"), {QStringLiteral("/usr/lib/x86_64-linux-gnu")});
    EXPECT_EQ(bezFunkcji.Obiekt, nullptr);
    EXPECT_TRUE(bezFunkcji.Blad.startsWith(QStringLiteral("Nie można wczytać modułu próbnego /usr/lib/x86_64-linux-gnu/libm.so.6: ")))
        << bezFunkcji.Blad.toStdString();
}

TEST(ModulProgramu, AModuleMissingFromTheProgramIsAskedForOnce)
{
    const platform::ModulProgramu& m = platform::Modul(QStringLiteral("libwoxniema.so"), "woxNiema", 1, QStringLiteral("próbnego"));
    EXPECT_EQ(m.Obiekt, nullptr);
    EXPECT_TRUE(m.Blad.startsWith(QStringLiteral("Nie znaleziono modułu próbnego (libwoxniema.so)"))) << m.Blad.toStdString();
    EXPECT_EQ(&m, &platform::Modul(QStringLiteral("libwoxniema.so"), "woxNiema", 1, QStringLiteral("próbnego")));
}
