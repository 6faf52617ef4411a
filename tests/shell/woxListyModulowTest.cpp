// The favourite and automatic module lists in the shared data folder.
#include "ShellFixtures.h"

#include "core/WoxFiles.h"
#include "core/woxStringList.h"
#include "shell/woxListyModulow.h"

#include <QFile>

namespace {

QByteArray zawartosc(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void zapisz(const QString& sciezka, const QByteArray& tresc)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

} // namespace

TEST_F(ShellTest, ListsShippedInTheProgramFolderAreTakenOverOnce)
{
    zapisz(programFolder + QStringLiteral("moduły-ulubione.wox"), "Faktury\r\nKasa\r\n");
    WczytajListyModulow();
    EXPECT_EQ(ModulyUlubione()->Count(), 2);
    EXPECT_EQ(zawartosc(PlikModulowUlubionych()), QByteArray("Faktury\r\nKasa\r\n"));
    EXPECT_EQ(ModulyAutomagiczne()->Count(), 0);

    UstawModulNaLiscie(ModulyUlubione(), QStringLiteral("Towary"), true);
    UstawModulNaLiscie(ModulyUlubione(), QStringLiteral("Towary"), true);
    UstawModulNaLiscie(ModulyUlubione(), QStringLiteral("Faktury"), false);
    EXPECT_EQ(zawartosc(PlikModulowUlubionych()), QByteArray("Kasa\r\nTowary\r\n"));
    EXPECT_EQ(zawartosc(programFolder + QStringLiteral("moduły-ulubione.wox")), QByteArray("Faktury\r\nKasa\r\n"));
    EXPECT_FALSE(QFile::exists(PlikModulowAutomagicznych()));

    // the shared file is never replaced by the program folder's copy
    WczytajListyModulow();
    EXPECT_TRUE(ModulNaLiscie(ModulyUlubione(), QStringLiteral("Towary")));
    EXPECT_FALSE(ModulNaLiscie(ModulyUlubione(), QStringLiteral("Faktury")));
    ZwolnijListyModulow();
}

TEST_F(ShellTest, FactoryResetDeletesTheAutomaticList)
{
    WczytajListyModulow();
    UstawModulNaLiscie(ModulyAutomagiczne(), QStringLiteral("Kasa"), true);
    EXPECT_TRUE(QFile::exists(PlikModulowAutomagicznych()));
    EXPECT_FALSE(QFile::exists(PlikModulowUlubionych()));
    PrzywrocUstawieniaFabryczneModulow();
    EXPECT_FALSE(QFile::exists(PlikModulowAutomagicznych()));
    EXPECT_EQ(ModulyAutomagiczne()->Count(), 0);
    ZwolnijListyModulow();
    EXPECT_FALSE(QFile::exists(PlikModulowAutomagicznych()));
}
