/*
 * Exercises the program's file, folder, drive and link helpers on real directories taken from
 * testenv::makeDir. Each test runs in a fixture that points the program folder at a directory of
 * its own and drops the value held from the test before. Nothing waits for a user: message boxes
 * are answered and recorded through Boxes(), and file choosers go through FileDialogHook. Both are
 * shared by the whole process, as are the environment variables, so what a test sets in them must
 * be put back.
 */
#include "CoreFixtures.h"
#include "MachineTestSupport.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxFileInfo.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace machinetest;

namespace {

// SetUp and TearDown both call WoxFilesEnd, because the program folder is held after its first
// lookup and would otherwise leak from one test into the next.
class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests assert the exact number of boxes shown, so records left by an earlier test
        // must go first.
        Boxes().clear();
        programDir = testenv::makeDir(QStringLiteral("program"));
        qputenv("WOX_PROGRAM_DIR", QFile::encodeName(programDir));
        // Comes before the first folder lookup of the test, so that the lookup reads the variable
        // set above and not a held value.
        WoxFilesEnd();
        // Ends with a separator, so the tests append names to it directly, and it can be compared
        // with folder results that end with one.
        dir = testenv::makeDir(QStringLiteral("files")) + QLatin1Char('/');
    }
    void TearDown() override
    {
        // The chooser test installs a lambda that refers to its own local variables, so the hook
        // must not outlive that test. TearDown runs even when an ASSERT has left the test early.
        FileDialogHook = nullptr;
        qunsetenv("WOX_PROGRAM_DIR");
        // Called after the variable is unset, so that the next lookup starts from the environment
        // without this directory.
        WoxFilesEnd();
    }
    // Kept without a trailing separator, unlike dir; the expected values add it themselves.
    QString programDir;
    QString dir;
};

} // namespace

TEST_F(ProgramFiles, FolderGettersEndWithASeparatorAndAreMade)
{
    EXPECT_EQ(ProgramFolderCached(), programDir + QLatin1Char('/'));
    EXPECT_EQ(CommonDataFolder(), qEnvironmentVariable("WOX_DATA_ROOT") + QStringLiteral("/common/"));
    EXPECT_EQ(ApkaFolder(), CommonDataFolder() + QStringLiteral("apka/"));
    EXPECT_EQ(CurrencyFolder(), CommonDataFolder() + QStringLiteral("waluty/"));
    EXPECT_EQ(LogFolder(), CommonDataFolder() + QStringLiteral("logi/"));
    // The getters create what they name: nothing in this test makes these folders, yet they must
    // exist once the paths have been returned.
    for (const QString& f : {ApkaFolder(), CurrencyFolder(), LogFolder()})
        EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
    // nothing of the above is made in the program folder, which is read-only once installed
    EXPECT_TRUE(QDir(programDir).isEmpty()) << QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    // held for the run: a changed program folder is not seen until the run ends
    qputenv("WOX_PROGRAM_DIR", "/elsewhere");
    EXPECT_EQ(ProgramFolderCached(), programDir + QLatin1Char('/'));
}

TEST_F(ProgramFiles, PathOperations)
{
    // The rows fix the edges. A trailing separator is not a level of its own, so the parent of
    // "/a/b/" is "/a/", just as for "/a/b". The root is its own parent and keeps its separator
    // even when one is to be removed. An empty path stays empty, since adding a separator would
    // turn it into the root.
    struct Case {
        const char* path;
        const char* with;
        const char* without;
        const char* parent;
        const char* upper;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/c.txt/", "/a/b/c.txt", "/a/b/", "/a/b/"},
        {"/a/b/", "/a/b/", "/a/b", "/a/", "/a/"},
        {"/a/b", "/a/b/", "/a/b", "/a/", "/a/"},
        {"/a", "/a/", "/a", "/", "/"},
        {"/", "/", "/", "/", "/"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromLatin1(c.path);
        EXPECT_EQ(WithTrailingBackslash(p), QLatin1String(c.with)) << c.path;
        EXPECT_EQ(WithoutTrailingBackslash(p), QLatin1String(c.without)) << c.path;
        // ParentFolder and UpperFolder have the same expected value in each row, the root and the
        // empty path included.
        EXPECT_EQ(ParentFolder(p), QLatin1String(c.parent)) << c.path;
        EXPECT_EQ(UpperFolder(p), QLatin1String(c.upper)) << c.path;
    }
}

TEST_F(ProgramFiles, WholeTextFilesAreWindows1250WithCrLf)
{
    const QString file = dir + QStringLiteral("nowy/tekst.txt");
    // A missing file reads as an empty string with both loaders and throws nothing, unlike
    // Base64OfFile below.
    EXPECT_EQ(LoadTextReplace(file), QString());
    EXPECT_EQ(LoadTextFile(file), QString());
    EXPECT_FALSE(WriteTextFile(QString(), QStringLiteral("x")));
    // The folder "nowy" is not made by the test, so a successful write shows that WriteTextFile
    // creates the missing folder too.
    ASSERT_TRUE(WriteTextFile(file, QStringLiteral("Zażółć\r\ngęślą")));
    // One byte per letter: ż is BF, ó F3, ł B3, ć E6. The text takes 13 bytes, 6 + 2 for the line
    // end + 5, where UTF-8 would need 20.
    EXPECT_EQ(fileBytes(file), QByteArray("Za\xbf\xf3\xb3\xe6\r\ng\xea\x9cl\xb9"));
    EXPECT_EQ(LoadTextReplace(file), QStringLiteral("Zażółć\r\ngęślą"));
    // LoadTextFile closes the last line with CR LF although the file has none there;
    // LoadTextReplace returns the text as it was written.
    EXPECT_EQ(LoadTextFile(file), QStringLiteral("Zażółć\r\ngęślą\r\n"));

    const QString log = dir + QStringLiteral("dopisz/plik.log");
    // An empty text still adds a line, so the file then holds just CR LF.
    ASSERT_TRUE(AppendTextLine(log, QString()));
    EXPECT_EQ(fileBytes(log), QByteArray("\r\n"));
    ASSERT_TRUE(AppendTextLine(log, QStringLiteral("łódź")));
    // The literal is split before the "d" because that letter is a hexadecimal digit, and "\xf3d"
    // would be read as one escape.
    EXPECT_EQ(fileBytes(log), QByteArray("\r\n\xb3\xf3" "d\x9f\r\n"));
    EXPECT_FALSE(AppendTextLine(QString(), QStringLiteral("x")));

    EXPECT_EQ(Base64OfFile(file), QString::fromLatin1(fileBytes(file).toBase64()));
    EXPECT_THROW(Base64OfFile(dir + QStringLiteral("brak.bin")), Exception);
}

TEST_F(ProgramFiles, FindFilesSearchesEveryMaskInEveryFolderAndCountsAFileOnce)
{
    const QString a = dir + QStringLiteral("a/");
    const QString b = dir + QStringLiteral("b/");
    // The sizes 10, 20 and 30 differ so that the Info values and the folder total below show which
    // files were counted.
    writeFile(a + QStringLiteral("f1.pdf"), QByteArray(10, 'x'));
    writeFile(a + QStringLiteral("f2.xml"), QByteArray(20, 'x'));
    writeFile(a + QStringLiteral("inne.txt"), "x");
    // The capital extension checks that "*.pdf" matches without regard to case.
    writeFile(b + QStringLiteral("f3.PDF"), QByteArray(30, 'x'));
    writeFile(b + QStringLiteral("pod/f4.pdf"), "x");
    writeFile(b + QStringLiteral(".ukryty.pdf"), "x");

    TWoxStrings list;
    // The third folder does not exist and adds nothing, without failing the search. With no
    // options set, subfolders are left out and hidden files are included, so pod/f4.pdf is missing
    // from the four results and .ukryty.pdf is among them.
    int n = FindFiles(&list, QStringLiteral("*.pdf;*.xml"), a + QLatin1Char(';') + b + QLatin1Char(';') + dir + QStringLiteral("brak"), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(list.Lines(), (QStringList{a + QStringLiteral("f1.pdf"), a + QStringLiteral("f2.xml"), b + QStringLiteral(".ukryty.pdf"),
                                         b + QStringLiteral("f3.PDF")}));
    // f1.pdf has 10 bytes, which gives 1000; f3.PDF at index 3 has 30 bytes, which gives 3000.
    EXPECT_EQ(list.Info(0), 1000);   // the size in hundredths
    EXPECT_EQ(list.Info(3), 3000);

    // a file matching both masks is one file
    n = FindFiles(&list, QStringLiteral("*.pdf;f*"), a, fsoClearList);
    // f1.pdf fits both masks and f2.xml only the second, while inne.txt fits neither, so the
    // answer is 2. fsoClearList removes the four names of the first search, as the Count check
    // shows.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(list.Count(), 2);

    // The subfolder option brings in pod/f4.pdf, and skipping hidden files drops .ukryty.pdf.
    n = FindFiles(&list, QStringLiteral("*.pdf"), b, fsoClearList | fsoSubfolders | fsoSkipHidden);
    EXPECT_EQ(list.Lines(), (QStringList{b + QStringLiteral("f3.PDF"), b + QStringLiteral("pod/f4.pdf")}));
    // the folder may come with the mask
    EXPECT_EQ(FindFiles(nullptr, a + QStringLiteral("*.xml"), QString(), 0), 1);
    // The sum of 63 takes in the hidden file and the one in the subfolder, so the size covers the
    // whole tree.
    EXPECT_EQ(FolderFilesSize(dir), 10 + 20 + 1 + 30 + 1 + 1);

    TWoxStrings folders;
    // Only direct subfolders are listed, without a trailing separator: b/pod is not among them.
    EXPECT_EQ(FindFolders(&folders, dir), 2);
    EXPECT_EQ(folders.Lines(), (QStringList{dir + QStringLiteral("a"), dir + QStringLiteral("b")}));
}

TEST_F(ProgramFiles, DeletingAsksFirstAndCopyingOverwrites)
{
    const QString file = writeFile(dir + QStringLiteral("usun.txt"), "abc");
    // The answer is queued before the call that asks. Here it is a refusal, so the file must still
    // be there afterwards.
    Boxes().answer({false});
    EXPECT_FALSE(DeleteFileAsk(file));
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown[0].text.startsWith(QStringLiteral("Czy usunąć ten plik?")));
    Boxes().answer({true});
    EXPECT_TRUE(DeleteFileAsk(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    // The file is already gone, and that is reported as false, not as a successful deletion.
    EXPECT_FALSE(DeleteFileAsk(file));

    const QString src = writeFile(dir + QStringLiteral("src.txt"), "nowe");
    // The old content is longer than the new (10 bytes against 4), so a copy that failed to
    // shorten the target would leave a tail behind.
    const QString dst = writeFile(dir + QStringLiteral("dst.txt"), "stare dane");
    EXPECT_TRUE(CopyFileTo(src, dst));
    EXPECT_EQ(fileBytes(dst), QByteArray("nowe"));
    EXPECT_EQ(FileSizeOf(dst), 4);
    EXPECT_GT(FileWriteTime(dst), 0);
    // A missing source leaves the target as it was.
    EXPECT_FALSE(CopyFileTo(dir + QStringLiteral("brak.txt"), dst));
    EXPECT_EQ(fileBytes(dst), QByteArray("nowe"));

    // Takes the owner's write permission away, so that the check below can only pass if
    // MakeFileWritable gives it back.
    QFile::setPermissions(dst, QFileDevice::ReadOwner);
    EXPECT_TRUE(MakeFileWritable(dst));
    EXPECT_TRUE(QFile::permissions(dst) & QFileDevice::WriteOwner);

    writeFile(dir + QStringLiteral("drzewo/a/b/c.txt"), "x");
    // The folder goes with everything nested in it; a second call finds nothing and returns false.
    EXPECT_TRUE(DeleteFolder(dir + QStringLiteral("drzewo/")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("drzewo")));
    EXPECT_FALSE(DeleteFolder(dir + QStringLiteral("drzewo/")));
}

TEST_F(ProgramFiles, ChoosersPassTheirRequestAndCancelSilently)
{
    QString chosen;
    // No hook is installed yet, and the call ends as a cancelled dialog does: with EAbort, which
    // callers must let pass or catch.
    EXPECT_THROW(OpenFileDialog(QStringLiteral("Otwórz"), dir + QStringLiteral("raport.pdf"), QStringLiteral("Pliki PDF|*.pdf"), chosen), EAbort);

    TFileDialogRequest seen;
    // Stands in for the dialog: it keeps a copy of the request for the checks below and returns a
    // chosen path at once.
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        seen = r;
        return dir + QStringLiteral("wybrany.pdf");
    };
    OpenFileDialog(QStringLiteral("Otwórz"), dir + QStringLiteral("raport.pdf"), QStringLiteral("Pliki PDF|*.pdf"), chosen);
    EXPECT_EQ(chosen, dir + QStringLiteral("wybrany.pdf"));
    // The extension is passed without its dot, and the starting path is split into the folder,
    // with its separator, and the file name.
    EXPECT_EQ(seen.defaultExt, QStringLiteral("pdf"));
    EXPECT_EQ(seen.folder, dir);
    EXPECT_EQ(seen.fileName, QStringLiteral("raport.pdf"));
    EXPECT_TRUE(seen.mustExist);

    // A starting path that is only a folder, together with an empty filter, gives "*.*" as the
    // file name.
    OpenFileDialog(QString(), dir, QString(), chosen);
    EXPECT_EQ(seen.fileName, QStringLiteral("*.*"));

    SelectFolder(dir, QString(), chosen);
    EXPECT_EQ(seen.kind, TFileDialogRequest::Folder);
    // An empty title is replaced by a default one.
    EXPECT_EQ(seen.title, QStringLiteral("Wybierz folder"));
}

TEST_F(ProgramFiles, FileFilterGroups)
{
    const auto backups = FileFilterList(2);
    ASSERT_EQ(backups->Count(), 3);
    // An entry is a description, a tab and the masks, with several masks separated by semicolons.
    EXPECT_EQ(backups->Strings(0), QStringLiteral("Pliki kopii zapasowych\twoxKopia*.zip"));
    const auto data = FileFilterList(0);
    ASSERT_EQ(data->Count(), 6);   // the DB text holds two pairs
    EXPECT_EQ(data->Strings(4), QStringLiteral("Pliki Jet/Access\t*.mdb;*.accdb"));
    EXPECT_EQ(FileFilterList(1)->Count(), 19);
    // A group number without filters gives an empty list, not a null pointer, so callers can ask
    // for Count() directly.
    EXPECT_EQ(FileFilterList(7)->Count(), 0);
}

TEST_F(ProgramFiles, ShortcutsAreDesktopEntriesWithEachArgumentQuoted)
{
    // The second argument holds a space, an ampersand, quotes and a dollar sign, the characters
    // that would split or change an unquoted command line.
    CreateShortcut(QStringLiteral("/opt/woxvelto/woxvelto"), {QStringLiteral("--firma"), QStringLiteral("Kowalski & \"Syn\" $HOME")},
                   QStringLiteral("Woxvelto firma"), 0);
    const QString file = qEnvironmentVariable("WOX_DATA_ROOT") + QStringLiteral("/desktop/Woxvelto firma.desktop");
    const QString text = QString::fromUtf8(fileBytes(file));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
    // In the file a quote becomes two backslashes and the quote, and the dollar sign gets two
    // backslashes as well. One backslash is the escape inside a quoted Exec argument, and the
    // second is there because a desktop entry string value escapes backslashes itself. The
    // ampersand needs only the quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/woxvelto/woxvelto\" \"--firma\" \"Kowalski & \\\\\"Syn\\\\\" \\\\$HOME\"\n")))
        << text.toStdString();
    // A program name without a path is refused with an exception.
    EXPECT_THROW(CreateShortcut(QStringLiteral("woxvelto"), {}, QStringLiteral("x"), 0), Exception);
}

// ---- Folder check, drives and links ----

TEST_F(ProgramFiles, CheckFolderReportsEachOutcome)
{
    // A folder that is already there gives an empty message, no box and a zero CreatedAt; the time
    // is filled in only when the call makes the folder.
    TwoxCheckFolder r = CheckFolder(dir, 0);
    EXPECT_TRUE(r.Exists);
    EXPECT_EQ(r.Folder, dir);
    EXPECT_TRUE(r.Message.isEmpty());
    EXPECT_EQ(r.CreatedAt, 0);
    EXPECT_TRUE(Boxes().shown.isEmpty());

    r = CheckFolder(QString(), cfoShowFailure);
    EXPECT_EQ(r.Message, QStringLiteral("Nie podano nazwy folderu."));
    EXPECT_EQ(Boxes().shown.size(), 1);
    Boxes().clear();

    const QString missing = dir + QStringLiteral("nowy/głęboko");
    // With cfoNoCreate a missing folder is an answer and not a failure: the message is filled in,
    // but no box appears even though both show options are set.
    r = CheckFolder(missing, cfoNoCreate | cfoShowAll | cfoShowFailure);
    EXPECT_FALSE(r.Exists);
    EXPECT_EQ(r.Message, QStringLiteral("Folder ") + missing + QStringLiteral(" nie istnieje."));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(Boxes().shown.isEmpty());

    // a folder made with option 2 is told in an information box; without it, made silently
    const QString expected =
        QStringLiteral("Folder został pomyślnie utworzony. \r\n") + missing + QStringLiteral(" \r\nMożesz kontynuować pracę.");
    r = CheckFolder(missing, cfoShowAll);
    EXPECT_TRUE(r.Exists);
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_GT(r.CreatedAt, 0);
    EXPECT_EQ(r.Message, expected);
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_EQ(Boxes().shown[0].text, expected);
    Boxes().clear();
    const QString silent = dir + QStringLiteral("nowy/cicho");
    // cfoShowFailure alone keeps a success quiet: the message is still returned to the caller, but
    // no box is shown.
    r = CheckFolder(silent, cfoShowFailure);
    EXPECT_TRUE(r.Exists);
    EXPECT_EQ(r.Message, QStringLiteral("Folder został pomyślnie utworzony. \r\n") + silent +
                             QStringLiteral(" \r\nMożesz kontynuować pracę."));
    EXPECT_TRUE(Boxes().shown.isEmpty());
    // an existing folder is no news
    r = CheckFolder(missing, cfoShowAll);
    EXPECT_TRUE(Boxes().shown.isEmpty());
}

TEST_F(ProgramFiles, AFolderThatCannotBeMadeGetsTheFullDiagnosis)
{
    // Folders cannot be created by hand under /proc, not even by root, so the failure does not
    // depend on the account that runs the tests.
    const QString impossible = QStringLiteral("/proc/wox-brak/folder");
    TwoxCheckFolder r = CheckFolder(impossible, cfoShowFailure);
    EXPECT_FALSE(r.Exists);
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Nie udało się utworzyć folderu! \r\n/proc/wox-brak/folder \r\n"))) << r.Message.toStdString();
    EXPECT_TRUE(r.Message.contains(QStringLiteral("Dysk: /proc/wox-brak/folder · (")));
    // The diagnosis goes one level up as well and says that the parent is missing too.
    EXPECT_TRUE(r.Message.endsWith(QStringLiteral("Folder /proc/wox-brak/ również nie istnieje."))) << r.Message.toStdString();
    EXPECT_EQ(Boxes().shown.size(), 1);
    Boxes().clear();
    // AppHooks is global, so it is copied here and put back below. EXPECT_THROW does not leave the
    // test when it fails, so the restoring line is still reached.
    const TAppHooks savedHooks = AppHooks;
    AppHooks.HasMainWindow = [] { return true; };
    EXPECT_THROW(CheckFolder(impossible, cfoAbort, r), EAbort);
    AppHooks = savedHooks;
}

TEST_F(ProgramFiles, DrivesAndShellFacts)
{
    EXPECT_EQ(DriveType(QStringLiteral("//serwer/udzial/plik")), 4);
    EXPECT_EQ(DriveRoot(QStringLiteral("//serwer/udzial")), QStringLiteral("//serwer/udzial/"));
    // A relative name has no drive, and its root is an empty string.
    EXPECT_EQ(DriveRoot(QStringLiteral("x")), QString());
    EXPECT_TRUE(DriveRoot(dir).endsWith(QLatin1Char('/')));
    // The named file does not exist; the sizes are those of the drive its path lies on.
    EXPECT_GT(DiskTotalSize(dir + QStringLiteral("plik")), 0);
    EXPECT_GE(DiskFreeSpace(dir + QStringLiteral("plik")), 0);
    EXPECT_EQ(DriveTypeCodeText(2), QStringLiteral("dysk wymienny"));
    EXPECT_EQ(DriveTypeCodeText(9), QStringLiteral("nie rozpoznano"));

    // a folder inside the documents folder is marked as restricted
    const QString docs = qEnvironmentVariable("WOX_DATA_ROOT") + QStringLiteral("/documents/firma");
    QDir().mkpath(docs);
    TwoxShFileInfo info;
    ShellFileInfo(docs, info);
    EXPECT_TRUE(info.Ok);
    EXPECT_TRUE(info.Folder);
    EXPECT_TRUE(info.Problematic);
    EXPECT_EQ(info.SpecialFolderId, 5u);
    EXPECT_TRUE(info.WarningText.contains(QStringLiteral("To jest Moje Dokumenty (osobiste)!"))) << info.WarningText.toStdString();
    EXPECT_TRUE(info.WarningText.contains(QStringLiteral("To wygląda na folder zastrzeżony!")));

    // info still holds the positive answer for the documents folder, so these checks also show
    // that a failed call resets the fields.
    ShellFileInfo(dir + QStringLiteral("nie-ma"), info);
    EXPECT_FALSE(info.Ok);
    EXPECT_FALSE(info.FullEdit);

    TWoxEnvFolderOpis env;
    // The variable must stay set until ShellFileInfo below has run, because its warning for a path
    // inside the programs folder depends on it.
    qputenv("PROGRAMFILES", "/opt/programy");
    EnvFolder(4, env);
    EXPECT_TRUE(env.Found);
    EXPECT_EQ(env.Description, QStringLiteral("folder programów"));
    ShellFileInfo(QStringLiteral("/opt/programy/x"), info);
    EXPECT_TRUE(info.WarningText.contains(QStringLiteral("To jest folder programów!")));
    qunsetenv("PROGRAMFILES");
    EnvFolder(10, env);
    EXPECT_FALSE(env.Found);
    // env was filled by the call above, so an empty description shows that the old one is cleared
    // when nothing is found.
    EXPECT_TRUE(env.Description.isEmpty());
}

TEST_F(ProgramFiles, LinksAreMadeOnlyToExistingTargetsOnFixedDrives)
{
    const QString target = writeFile(dir + QStringLiteral("cel.txt"), "x");
    TwoxCreateLink r;
    CreateLink(dir + QStringLiteral("lacze"), target, r);
    // Links need a fixed drive, type 3, so on another kind of drive the rest of the test has
    // nothing to check and is skipped.
    if (DriveType(dir) != 3)
        GTEST_SKIP() << "the test root is not on a fixed drive";
    EXPECT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("lacze")).symLinkTarget(), target);

    // The name is taken by the link just made, and CreateLink reports this instead of replacing
    // it.
    CreateLink(dir + QStringLiteral("lacze"), target, r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, QStringLiteral("Plik ") + dir + QStringLiteral("lacze już istnieje."));
    CreateLink(dir + QStringLiteral("lacze2"), dir + QStringLiteral("brak.txt"), r);
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Element docelowy łącza nie istnieje.")));
    // Runs only where /dev/shm exists and is reported as type 6, which gives a target that exists
    // but is not on a fixed drive.
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir() && DriveType(QStringLiteral("/dev/shm")) == 6) {
        CreateLink(dir + QStringLiteral("lacze3"), QStringLiteral("/dev/shm"), r);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Ścieżka elementu docelowego łącza jest na dysku innym, niż stały.")));
        // A refusal must come before anything is created, so no link may be left behind.
        EXPECT_FALSE(QFileInfo(dir + QStringLiteral("lacze3")).isSymLink());
    }
}
