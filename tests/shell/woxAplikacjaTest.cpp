// The application object: the program named on the command line, the storage folder chosen
// at first start, the identity name and caption logged once per change, module lookups and
// the backup settings of the identity.
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxRejestr.h"
#include "shell/woxUstawienia.h"

#include <QDir>
#include <QFile>

namespace {

// The match is case-sensitive. The cast gives a plain int, so results compare directly with
// literals such as 1.
int wystapienia(const QString& tekst, const QString& czego) { return int(tekst.count(czego)); }

// A log that cannot be opened reads as empty text, so a count taken from it is 0 and a test
// expecting 1 fails. Latin-1 turns each byte into one character, which is exact only for ASCII, so
// search the result for ASCII text.
QString trescLogu()
{
    QFile f(LogFileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

TEST_F(ShellTest, TheProgramIsRecognisedFromTheCommandLine)
{
    // The rows cover letter case, both kinds of path separator, the .exe suffix and a switch
    // standing before the name. The last two, an unknown word and no argument at all, must give
    // program 0.
    struct { QStringList argumenty; quint8 numer; } przypadki[] = {
        {{QStringLiteral("x"), QStringLiteral("velto")}, 1},
        {{QStringLiteral("x"), QStringLiteral("VELTO")}, 1},
        {{QStringLiteral("x"), QStringLiteral("/opt/woxvelto/woxvelto.exe")}, 1},
        {{QStringLiteral("x"), QStringLiteral("C:\\WOX\\Velto.EXE")}, 1},
        {{QStringLiteral("x"), QStringLiteral("/aktualizacja"), QStringLiteral("velto")}, 1},
        {{QStringLiteral("x"), QStringLiteral("/instaluj"), QStringLiteral("woxvelto")}, 1},
        {{QStringLiteral("x"), QStringLiteral("faktury")}, 0},
        {{QStringLiteral("x")}, 0},
    };
    for (const auto& p : przypadki) {
        // Each row needs a new application object and no remembered OstatnieID. Otherwise the
        // "velto" left by the sixth row would still be there when the "faktury" row expects an
        // empty value.
        ZwolnijWoxApplication();
        RejestrUsunWartosc(KluczWOX, QStringLiteral("OstatnieID"));
        WoxApplication()->SetArgumenty(p.argumenty);
        // EXPECT lets the loop go on after a failure, so the joined arguments are printed to tell
        // which row failed.
        EXPECT_EQ(BiezacyProgram(), p.numer) << p.argumenty.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(RejestrCzytajTekst(KluczWOX, QStringLiteral("OstatnieID"), QString()),
                  p.numer ? QStringLiteral("velto") : QString());
    }
}

TEST_F(ShellTest, VersionTexts)
{
    TWoxApplication* a = WoxApplication();
    // The texts must agree with each other: 1597 in brackets is what NumerWersji returns, and
    // 2026.6.15 is the same day that DataProgramu writes as 15-06-2026. A change of version has to
    // update these expectations together.
    EXPECT_EQ(a->WersjaProgramu(), QStringLiteral("2026.6.15 (1597) Velto"));
    EXPECT_EQ(a->NumerWersji(), QStringLiteral("1597"));
    EXPECT_EQ(a->DataProgramu(), QStringLiteral("15-06-2026"));
    EXPECT_EQ(a->ProgInfo(), a->NazwaProgramu() + QStringLiteral(" 1597 ") + a->UrlProgramu());
}

TEST_F(ShellTest, FirstStartWithoutAStorageFolderTakesTheStandardOneAndSaysSo)
{
    // The stored folder is removed before the object is released, so the new object can neither
    // read one nor keep one it already had.
    RejestrUsunWartosc(KluczWOX, QStringLiteral("FolderTożsamości"));
    ZwolnijWoxApplication();
    TWoxApplication* a = WoxApplication();
    const QString folder = a->FolderPrzechowywania();
    EXPECT_EQ(folder, a->StandardowyFolderPrzechowywania());
    EXPECT_TRUE(a->FolderPrzechowywaniaStandardowy());
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Witamy w programie.")));
    // The chosen folder must also land in the registry, under the value deleted at the start of
    // the test.
    EXPECT_EQ(RejestrCzytajTekst(KluczWOX, QStringLiteral("FolderTożsamości"), QString()), folder);
}

TEST_F(ShellTest, AnUnreachableStorageFolderFallsBackOncePerRun)
{
    // Nobody can create directories under /proc, not even root, so this path stays unusable
    // whatever rights the tests run with.
    RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), QStringLiteral("/proc/brak/dane/"));
    ZwolnijWoxApplication();
    TWoxApplication* a = WoxApplication();
    EXPECT_EQ(a->FolderPrzechowywania(), a->StandardowyFolderPrzechowywania());
    // The second call on the same object must give the same folder without repeating the message,
    // which is why the count below is 1 and not 2.
    EXPECT_EQ(a->FolderPrzechowywania(), a->StandardowyFolderPrzechowywania());
    EXPECT_EQ(wystapienia(TeksyKomunikatow(), QStringLiteral("nie jest dostępny!")), 1);
}

TEST_F(ShellTest, ANonexistentStorageFolderCannotBeSet)
{
    EXPECT_THROW(WoxApplication()->SetFolderPrzechowywania(QStringLiteral("/nie/ma/takiego/")), EAbort);
    RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), QStringLiteral("Stara"));
    // The folder is created first, because setting a missing one throws EAbort as checked above.
    const QString nowy = testenv::makeDir(QStringLiteral("inne")) + QLatin1Char('/');
    WoxApplication()->SetFolderPrzechowywania(nowy);
    EXPECT_EQ(WoxApplication()->FolderPrzechowywania(), nowy);
    // Changing the folder must also drop the identity chosen in the old one. Getting the default
    // "brak" back shows that "Stara" is gone.
    EXPECT_EQ(RejestrCzytajTekst(KluczWOX, QStringLiteral("Tożsamość"), QStringLiteral("brak")), QStringLiteral("brak"));
}

TEST_F(ShellTest, IdentityNameAndCaptionAreLoggedOncePerChange)
{
    TWoxApplication* a = WoxApplication();
    a->SetNazwaTozsamosci(QStringLiteral("Piekarnia"));
    // Setting the same name again is not a change and must add no second line to the log.
    a->SetNazwaTozsamosci(QStringLiteral("Piekarnia"));
    EXPECT_EQ(RejestrCzytajTekst(KluczWOX, QStringLiteral("Tożsamość"), QString()), QStringLiteral("Piekarnia"));
    EXPECT_EQ(a->AktywnaNazwaAplikacji(), a->NazwaProgramu() + QStringLiteral(" · Piekarnia"));
    a->AktywnaNazwaAplikacji();
    // The log is read before the name is cleared below, since that changes the caption again and
    // could add to the counts.
    const QString log = trescLogu();
    // The tabs on both sides match the name only as a whole log column, so a caption ending in "·
    // Piekarnia" is not counted.
    EXPECT_EQ(wystapienia(log, QStringLiteral("\tPiekarnia\t")), 1);
    EXPECT_EQ(wystapienia(log, QStringLiteral("APLIKACJA")), 1);
    a->SetNazwaTozsamosci(QString());
    EXPECT_TRUE(a->AktywnaNazwaAplikacji().endsWith(QStringLiteral("brak tożsamości")));
}

TEST_F(ShellTest, ModuleListAndLookups)
{
    TWoxApplication* a = WoxApplication();
    a->ZbudujListeModulow();
    EXPECT_EQ(a->ListaModulow().size(), 107u);
    // This has to be an ASSERT: if both lookups returned null, the comparison on the next line
    // would still pass.
    ASSERT_NE(a->ModulWgNazwy(QStringLiteral("Faktury")), nullptr);
    // A module is found by its window class too, in any letter case.
    EXPECT_EQ(a->ModulWgNazwy(QStringLiteral("tefaktury")), a->ModulWgNazwy(QStringLiteral("Faktury")));
    EXPECT_EQ(a->ModulWgNazwy(QString()), nullptr);
    EXPECT_EQ(a->ModulWgKlasyOkna(QStringLiteral("TeKasa"))->Numer(), 44);
    EXPECT_EQ(a->ModulWgKlasyOkna(QString()), nullptr);
    EXPECT_TRUE(a->JestModulNr(22));
    // Module numbers have gaps: 22 and 44 exist but 32 does not, so a number must not be used as a
    // position in the list.
    EXPECT_FALSE(a->JestModulNr(32));
    EXPECT_EQ(a->IlePakietow(), 27);
    EXPECT_EQ(a->IleModulow(), 107);
}

TEST_F(ShellTest, PrepareStartRunsOnceAndRefusesAnUnnamedProgram)
{
    int przebudowy = 0, zamkniecia = 0;
    AplikacjaHooks.JestGlowneOkno = [] { return true; };
    // The hook calls PrzygotujStart again from inside the menu build. The start must already be
    // marked as under way by then, or the two would call each other without end.
    AplikacjaHooks.ZbudujMenuModulow = [&] { ++przebudowy; WoxApplication()->PrzygotujStart(); };
    AplikacjaHooks.ZamknijAplikacje = [&] { ++zamkniecia; };
    TWoxApplication* a = WoxApplication();
    // The first argument is the program's own path and does not name a program, even when it reads
    // "woxvelto".
    a->SetArgumenty({QStringLiteral("woxvelto")});
    a->PrzygotujStart();
    EXPECT_FALSE(a->Przygotowany());
    EXPECT_EQ(zamkniecia, 1);
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("w sposób nieprawidłowy")));
    EXPECT_TRUE(a->ListaModulow().empty());

    // A refused start must leave the object able to try again, so the same object now gets a
    // proper command line.
    a->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
    a->PrzygotujStart();
    a->PrzygotujStart();
    EXPECT_TRUE(a->Przygotowany());
    // Three calls reach PrzygotujStart here, two direct and one nested in the hook, yet the menu
    // is built once.
    EXPECT_EQ(przebudowy, 1);
    // The hooks are shared and their lambdas hold references to this test's local counters, so
    // they must be reset before those go out of scope.
    AplikacjaHooks = TAplikacjaHooks();
}

TEST_F(ShellTest, ModuleSummaryIsWrittenAndDeletedInTheIdentityKey)
{
    TWoxApplication* a = WoxApplication();
    a->SetNazwaTozsamosci(NazwaFirmy());
    const QString klucz = QStringLiteral("Software\\WOX\\Tożsamości\\") + NazwaFirmy() + QStringLiteral("\\Moduły\\TeFaktury");
    a->ZapiszPodsumowanieModulu(QStringLiteral("TeFaktury"), QStringLiteral("3 faktury"));
    EXPECT_EQ(RejestrCzytajTekst(klucz, QStringLiteral("Info"), QString()), QStringLiteral("3 faktury"));
    // An empty summary deletes the value. The check uses valueExists because reading with an empty
    // default could not tell a deleted value from an empty one.
    a->ZapiszPodsumowanieModulu(QStringLiteral("TeFaktury"), QString());
    EXPECT_FALSE(platform::Registry::currentUser().valueExists(klucz, QStringLiteral("Info")));
}

TEST_F(ShellTest, WindowHistoryKeepsTheMessageBoxOut)
{
    TWoxApplication* a = WoxApplication();
    a->ZmianaAktywnegoOkna(QStringLiteral("TeFaktury"), false);
    a->ZmianaAktywnegoOkna(QStringLiteral("TeWoxMessageBox"), true);
    EXPECT_EQ(a->BiezaceOkienko(), QStringLiteral("TeFaktury"));
    a->ZmianaAktywnegoOkna(QString(), false);
    // The window before the current one must be TeFaktury, not the message box opened in between.
    // The box is still counted in WindowCounts below.
    EXPECT_EQ(a->PoprzednieOkienko(), QStringLiteral("TeFaktury"));
    EXPECT_EQ(a->BiezaceOkienko(), QString());
    EXPECT_EQ(WindowCounts().Value(QStringLiteral("TeWoxMessageBox")), QStringLiteral("1"));
    EXPECT_EQ(a->IleMinutPracy(), 0);
}

TEST_F(UstawieniaTest, BackupPasswordIsSealedInTheRegistryAndAnOldScrambledOneIsResealed)
{
    TWoxApplication* a = WoxApplication();
    const QString klucz = QStringLiteral("Software\\WOX\\Kopia zapasowa\\Pass");
    a->SetHasloKopii(QStringLiteral("Zaq12wsx"));
    const QString zapisane = RejestrCzytajTekst(klucz, NazwaFirmy(), QString());
    EXPECT_TRUE(platform::Secrets::isSealed(zapisane));
    EXPECT_FALSE(zapisane.contains(QStringLiteral("Zaq12wsx")));
    EXPECT_EQ(a->GetHasloKopii(), QStringLiteral("Zaq12wsx"));
    EXPECT_EQ(Ustawienia()->GetStr(18), QString()) << "the settings table never mirrors the password";

    // a password an older version left only in the mirror option is taken into the sealed
    // value once and the option cleared
    RejestrZapiszTekst(klucz, NazwaFirmy(), QString());
    // The sealed value was emptied just above, so option 18 is now the only place that holds a
    // password.
    Ustawienia()->SetStr(18, QStringLiteral("zLustra1"));
    EXPECT_EQ(a->GetHasloKopii(), QStringLiteral("zLustra1"));
    EXPECT_TRUE(platform::Secrets::isSealed(RejestrCzytajTekst(klucz, NazwaFirmy(), QString())));
    EXPECT_EQ(Ustawienia()->GetStr(18), QString());
    // Option 18 is empty by now, so this second read can only be served from the sealed value.
    EXPECT_EQ(a->GetHasloKopii(), QStringLiteral("zLustra1"));

    // The older form is scrambled and then percent-encoded. Reading it returns the plain password
    // and also rewrites the registry value sealed, so this getter has a side effect.
    RejestrZapiszTekst(klucz, NazwaFirmy(), PercentEncode(Scramble(QStringLiteral("stare"))));
    EXPECT_EQ(a->GetHasloKopii(), QStringLiteral("stare"));
    EXPECT_TRUE(platform::Secrets::isSealed(RejestrCzytajTekst(klucz, NazwaFirmy(), QString())));

    a->SetKopieZHaslem(true);
    // The password "stare" is still set from the step above, so both the password and the switch
    // are in place here.
    EXPECT_TRUE(a->KopieMozliwaChmura());
}

TEST_F(UstawieniaTest, BackupValuesMirrorTheirOptions)
{
    TWoxApplication* a = WoxApplication();
    EXPECT_EQ(a->KopieCoIle(), 3);
    a->SetKopieCoIle(7);
    EXPECT_EQ(Ustawienia()->GetInt(13), 7);
    // The interval goes both to option 13 and to the company's registry value. The default of 0
    // cannot be mistaken for the 7 that was set.
    EXPECT_EQ(RejestrCzytajLiczbe(QStringLiteral("Software\\WOX\\Kopia zapasowa\\CoIle"), NazwaFirmy(), 0), 7);
    a->SetKopieChmura(true);
    EXPECT_TRUE(Ustawienia()->GetBool(16));

    // a company without a folder gets the standard one quietly: no box at its first backup
    ScriptedMessages::instance().clear();
    const QString standardowy = a->FolderKopii_Pierwszy();
    EXPECT_TRUE(QDir(standardowy).exists());
    EXPECT_FALSE(TeksyKomunikatow().contains(QStringLiteral("Ustawiłem folder dla kopii zapasowych."))) << TeksyKomunikatow().toStdString();
    EXPECT_EQ(Ustawienia()->GetStr(19), standardowy);
    // A second call must return the folder already stored and not choose another.
    EXPECT_EQ(a->FolderKopii_Pierwszy(), standardowy);

    // a first backup folder the user chose that cannot be used is replaced by the standard one,
    // with a word
    RejestrZapiszTekst(QStringLiteral("Software\\WOX\\Kopia zapasowa\\Folder"), NazwaFirmy(),
                       QStringLiteral("/proc/brak/kopie/"));
    // The bad path was written to the registry only, while option 19 still holds the folder from
    // the step above. The message expected below therefore shows that the getter goes by the
    // registry, and option 19 must then follow the replacement.
    const QString folder = a->FolderKopii_Pierwszy();
    EXPECT_NE(folder, QStringLiteral("/proc/brak/kopie/"));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Ustawiłem folder dla kopii zapasowych.")));
    EXPECT_EQ(Ustawienia()->GetStr(19), folder);
}
