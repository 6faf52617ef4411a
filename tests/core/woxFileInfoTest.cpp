/*
 * Exercises the file helpers against real files: reading file facts, searching folders, saving and
 * loading text, building folder paths and asking for a file name. Each test gets a folder from
 * testenv with a trailing slash, so names are simply appended to it. Several tests pass the same
 * result object or list to successive calls, which also checks that old contents do not survive.
 * Dialogs are answered through FileDialogHook and error boxes are read back from Boxes().
 */
#include "CoreFixtures.h"
#include "MachineTestSupport.h"
#include "TestEnv.h"

#include "core/woxFileInfo.h"
#include "core/woxStrings.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace machinetest;

namespace {

class FileFacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        dir = testenv::makeDir(QStringLiteral("info")) + QLatin1Char('/');
    }
    // The hook installed by the dialog test refers to that test's local variables and must not
    // outlive them.
    void TearDown() override { FileDialogHook = nullptr; }
    QString dir;
};

} // namespace

TEST_F(FileFacts, MissingFilesFoldersAndEmptyFiles)
{
    TwoxFileInfo info;
    // A missing file still gets its names filled in; only the facts that come from the disk stay
    // zero or empty.
    ReadFileInfo(dir + QStringLiteral("brak.pdf"), info);
    EXPECT_FALSE(info.Ok);
    EXPECT_EQ(info.LastError, 2);
    EXPECT_EQ(info.FileName, QStringLiteral("brak.pdf"));
    EXPECT_EQ(info.FullName, dir + QStringLiteral("brak.pdf"));
    EXPECT_EQ(info.Size, 0);
    EXPECT_EQ(info.ModificationTime, 0);
    EXPECT_TRUE(info.Description.isEmpty());

    // A folder can be opened and yet is not Ok, so OpenedForRead alone does not mean that a usable
    // file was found.
    ReadFileInfo(dir, info);
    EXPECT_TRUE(info.OpenedForRead);
    EXPECT_FALSE(info.Ok);

    // An empty file is not Ok either. Its modification time tells it apart from a missing one,
    // where the time stays 0.
    ReadFileInfo(writeFile(dir + QStringLiteral("pusty.txt"), QByteArray()), info);
    EXPECT_FALSE(info.Ok);
    EXPECT_GT(info.ModificationTime, 0);
}

TEST_F(FileFacts, TimesKeepTheirFullResolution)
{
    const QString file = writeFile(dir + QStringLiteral("dokument.pdf"), QByteArray(2048, 'x'));
    // written one second after a whole even second: two-second rounding would hide it
    const QDateTime moment(QDate(2026, 3, 9), QTime(14, 25, 31, 250));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The time is set through an open handle and after the content was written, as a later write
    // would replace it.
    ASSERT_TRUE(f.setFileTime(moment, QFileDevice::FileModificationTime));
    f.close();
    TwoxFileInfo info;
    ReadFileInfo(file, info);
    EXPECT_TRUE(info.Ok);
    // Compared as text with milliseconds, so the 250 ms must survive the conversion to TDateTime
    // and back.
    EXPECT_EQ(DateTimeToQDateTime(info.ModificationTime).toString(Qt::ISODateWithMs), moment.toString(Qt::ISODateWithMs));
    EXPECT_EQ(info.Size, 2048);
    EXPECT_GE(info.NumberOfLinks, 1u);
    EXPECT_NE(info.FileIndex, 0);
    // 2048 bytes / 1024 = 2 kB.
    EXPECT_TRUE(info.Description.startsWith(QStringLiteral("2 kB, "))) << info.Description.toStdString();
    // The pattern starts at the month, so the way the day is written is not fixed here.
    EXPECT_TRUE(info.Description.contains(QStringLiteral("-03-2026 14:25")));
    EXPECT_TRUE(info.Description.endsWith(QLatin1Char(')')));

    // the pair of volume and index identifies the file, also through a link
    TwoxFileInfo other;
    ASSERT_TRUE(QFile::link(file, dir + QStringLiteral("symlink.pdf")));
    // Reading goes through the link to its target; the link's own index would differ.
    ReadFileInfo(dir + QStringLiteral("symlink.pdf"), other);
    EXPECT_EQ(other.FileIndex, info.FileIndex);
    EXPECT_EQ(other.VolumeSerial, info.VolumeSerial);
}

TEST_F(FileFacts, RecursiveSearchGoesFolderByFolderMaskByMaskAndCountsOnce)
{
    writeFile(dir + QStringLiteral("a.xml"), "12");
    writeFile(dir + QStringLiteral("b.pdf"), "1234");
    writeFile(dir + QStringLiteral("sub/c.pdf"), "1");
    writeFile(dir + QStringLiteral("sub/d.xml"), "1");
    QStringList list;
    TwoxFindSummary s;
    EXPECT_TRUE(FindFilesRecursive(&list, QStringLiteral("*.pdf;*.xml"), dir, s));
    // b.pdf comes before a.xml because *.pdf is the first mask, and both come before anything in
    // sub.
    EXPECT_EQ(list, (QStringList{dir + QStringLiteral("b.pdf"), dir + QStringLiteral("a.xml"), dir + QStringLiteral("sub/c.pdf"),
                                 dir + QStringLiteral("sub/d.xml")}));
    EXPECT_EQ(s.Count, 4);
    // 2 + 4 + 1 + 1 bytes.
    EXPECT_EQ(s.TotalSize, 8);

    // a file matching two masks is one file
    EXPECT_TRUE(FindFilesSummary(&list, QStringLiteral("*.pdf;b.*"), dir, 0, s));
    // b.pdf fits both masks and a.xml neither, so 2 here would mean a file counted twice.
    EXPECT_EQ(s.Count, 1);
    EXPECT_FALSE(FindFilesIn(&list, QStringLiteral("*.doc"), dir));
    // The list came in holding names from the earlier searches; a search that finds nothing has to
    // empty it.
    EXPECT_TRUE(list.isEmpty());
    // A folder that does not exist gives false, like a search without results, and no exception.
    EXPECT_FALSE(FindFileList(&list, QStringLiteral("*.pdf"), dir + QStringLiteral("brak")));

    QStringList folders;
    writeFile(dir + QStringLiteral("sub/gleb/e.txt"), "1");
    ListSubfolders(&folders, dir, true);
    // Parents stand before their children, the starting folder is left out, and the paths carry no
    // trailing slash.
    EXPECT_EQ(folders, (QStringList{dir + QStringLiteral("sub"), dir + QStringLiteral("sub/gleb")}));
}

TEST_F(FileFacts, StringsRoundTripThroughFilesInWindows1250)
{
    TWoxStrings lines;
    lines.Add(QStringLiteral("Zażółć"));
    lines.Add(QStringLiteral("gęślą jaźń"));
    TwoxFileInfo info;
    SaveStringsToFile(dir + QStringLiteral("lista.txt"), &lines, info);
    EXPECT_TRUE(info.Ok);
    // One byte for each Polish letter, and CR LF after each line including the last.
    EXPECT_EQ(fileBytes(dir + QStringLiteral("lista.txt")), QByteArray("Za\xbf\xf3\xb3\xe6\r\ng\xea\x9cl\xb9 ja\x9f\xf1\r\n"));
    TWoxStringsFromFile loaded;
    LoadStringsFromFile(dir + QStringLiteral("lista.txt"), loaded);
    ASSERT_TRUE(loaded.Ok);
    EXPECT_EQ(loaded.Lista->Lines(), lines.Lines());
    // A failed load into a used object also drops the list loaded before, so Ok has to be checked
    // before Lista is used.
    LoadStringsFromFile(dir + QStringLiteral("brak.txt"), loaded);
    EXPECT_FALSE(loaded.Ok);
    EXPECT_EQ(loaded.Lista, nullptr);

    EXPECT_TRUE(TwoxStringToFile::Save(QStringLiteral("bez końca"), dir + QStringLiteral("surowy.txt")));
    // The literal is split after \xf1 because c and a are hex digits and would be read as part of
    // the escape. No line end is added to the text.
    EXPECT_EQ(fileBytes(dir + QStringLiteral("surowy.txt")), QByteArray("bez ko\xf1" "ca"));
    // Save does not create missing folders; it answers false.
    EXPECT_FALSE(TwoxStringToFile::Save(QStringLiteral("x"), dir + QStringLiteral("brak/folder/plik.txt")));
    // The 1 is widened before the shift, since shifting a 32-bit int by 32 is undefined. The
    // result is 4294967298.
    EXPECT_EQ(Int64FromHiLo(1, 2), (qint64(1) << 32) + 2);
}

TEST_F(FileFacts, SeparatorsAndShellFolders)
{
    // Texts of up to one character stay as they are, longer ones get a slash unless they already
    // end with one: "a" stays "a", "ab" becomes "ab/".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"a", "a"}, {"ab", "ab/"}, {"/x/", "/x/"}, {"/x", "/x/"}};
    for (const Case& c : cases)
        EXPECT_EQ(AddBackslash(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));

    EXPECT_EQ(ShellFolderCsidl(4), 5);
    EXPECT_EQ(ShellFolderCsidl(16), 17);
    EXPECT_EQ(ShellFolderCaption(4), QString());
    EXPECT_EQ(ShellFolderCaption(5), QStringLiteral("Moje Dokumenty (osobiste)"));
    EXPECT_EQ(DesktopFolder(), qEnvironmentVariable("WOX_DATA_ROOT") + QStringLiteral("/desktop/"));
    EXPECT_EQ(DocumentsFolder(), qEnvironmentVariable("WOX_DATA_ROOT") + QStringLiteral("/documents/"));
    // Nothing has been shown up to here, so the single box counted below comes from folder 19.
    EXPECT_TRUE(Boxes().shown.isEmpty());
    EXPECT_EQ(ShellFolderPath(19), QString());   // no network neighbourhood here
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown[0].text.endsWith(QStringLiteral("19 Otoczenie sieciowe")));
}

TEST_F(FileFacts, SaveAsProposesTheNameAndCancelsSilently)
{
    QString chosen;
    // No hook is installed yet, and the dialog then ends as a cancel.
    EXPECT_THROW(SaveAsDialog(QString(), dir + QStringLiteral("raport.pdf"), QStringLiteral("Pliki PDF|*.pdf"), false, false, chosen), EAbort);
    TFileDialogRequest seen;
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        // Copied, so that the request can be examined after the dialog call has returned.
        seen = r;
        return QStringLiteral("/tmp/x.pdf");
    };
    SaveAsDialog(QString(), dir + QStringLiteral("raport.pdf"), QStringLiteral("Pliki PDF|*.pdf"), true, false, chosen);
    EXPECT_EQ(chosen, QStringLiteral("/tmp/x.pdf"));
    EXPECT_EQ(seen.kind, TFileDialogRequest::Save);
    EXPECT_EQ(seen.title, QStringLiteral("Zapisz jako..."));
    // The proposed path arrives split: the folder keeps its trailing slash, the name stands alone,
    // and the extension has no dot.
    EXPECT_EQ(seen.folder, dir);
    EXPECT_EQ(seen.fileName, QStringLiteral("raport.pdf"));
    EXPECT_EQ(seen.defaultExt, QStringLiteral("pdf"));
    EXPECT_TRUE(seen.overwritePrompt);
    EXPECT_TRUE(seen.createPrompt);

    TwoxSelectFolder folder;
    // The same hook answers the folder dialog, and its text is taken over without an added slash.
    EXPECT_TRUE(SelectFolderDialog(dir, folder));
    EXPECT_EQ(folder.Folder, QStringLiteral("/tmp/x.pdf"));
}
