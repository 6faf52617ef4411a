/*
 * Pins down the folder catalogue, which turns a kind number and a date into a path, and a path
 * back into its kind. The fixture directs the identity folder into a test folder, so GetPath can
 * create folders there and the tests can count them. The table tests need no identity: they check
 * names, file masks and which kinds have subfolders. The numbers, names and locations are fixed
 * here, so a change to the catalogue shows up as a failed row.
 */
#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/woxFolder.h"
#include "core/woxIni.h"
#include "platform/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class FolderCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity_ = testenv::makeDir(QStringLiteral("Firma")) + QLatin1Char('/');
        IdentityHooks.IdentityName = [] { return QStringLiteral("Firma"); };
        IdentityHooks.IdentityFolder = [this] { return identity_; };
    }
    // The IdentityFolder lambda reads this fixture's member, so the hooks are emptied before the
    // fixture goes away.
    void TearDown() override { IdentityHooks = TIdentityHooks(); }
    int foldersUnderIdentity() const
    {
        int n = 0;
        // next() in the loop header is what moves the iterator on. Subfolders at any depth are
        // counted, so a stray month folder would be noticed too.
        for (QDirIterator it(identity_, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++n;
        return n;
    }
    QString identity_;
};

TEST_F(FolderCatalogue, PathsByKindAndMonth)
{
    const TDateTime june = QDateToDateTime(QDate(2026, 6, 15));
    // June 2026 adds 2026-06 for kind 12, and GetPath also creates the folder. A date of 0 leaves
    // the month part out.
    EXPECT_EQ(TWoxFolder::GetPath(12, june), identity_ + QStringLiteral("PDF/2026-06/"));
    EXPECT_TRUE(QDir(identity_ + QStringLiteral("PDF/2026-06")).exists());
    EXPECT_EQ(TWoxFolder::GetPath(12, 0), identity_ + QStringLiteral("PDF/"));
    // The same date is ignored for kind 40 but used for kind 34.
    EXPECT_EQ(TWoxFolder::GetPath(40, june), identity_ + QStringLiteral("KSEF/Podmiot2/INBOX/"));
    EXPECT_EQ(TWoxFolder::GetPath(34, june), identity_ + QStringLiteral("KSEF/Podmiot1/2026-06/"));
    // Kind 38 is among those with subfolders in the table below, yet its path has no month.
    EXPECT_EQ(TWoxFolder::PathOf(38, june),
              QDir(platform::Folders::programFolder()).filePath(QStringLiteral("ksef/public/")));
    EXPECT_EQ(TWoxFolder::PathOf(1, june),
              QDir(platform::Folders::commonDataFolder()).filePath(QStringLiteral("logi/")));
    EXPECT_EQ(TWoxFolder::GetPath(9, 0), identity_ + QStringLiteral("API/ksef/"));
    // Kind 5 is the identity folder itself, a kind without a name of its own gets TYPFOLDERU and
    // its number, and kind 0 has no path.
    EXPECT_EQ(TWoxFolder::GetPath(5, june), identity_);
    EXPECT_EQ(TWoxFolder::GetPath(60, 0), identity_ + QStringLiteral("TYPFOLDERU60/"));
    EXPECT_EQ(TWoxFolder::GetPath(0, june), QString());
    QString viaFunction;
    FolderPath(13, viaFunction, 0);
    EXPECT_EQ(viaFunction, identity_ + QStringLiteral("XML/"));
}

// Only the pages and keys the program carries are read beside it; every folder it writes into
// lies under the data root, whoever runs it.
TEST_F(FolderCatalogue, WrittenFoldersLieUnderTheDataRootNeverBesideTheProgram)
{
    // The closing slash makes startsWith stop at a folder boundary; without it a sibling whose
    // name merely begins the same would match.
    const QString program = QDir(platform::Folders::programFolder()).absolutePath() + QLatin1Char('/');
    // Kinds whose files come with the program. A kind moved beside the program has to be listed
    // here, or the loop below fails.
    const QList<int> czytaneZProgramu = {2, 3, 4, 38};
    // Starts at 1 because kind 0 has no path to compare.
    for (int rodzaj = 1; rodzaj <= 60; ++rodzaj) {
        const QString sciezka = TWoxFolder::PathOf(quint8(rodzaj), 0);
        if (czytaneZProgramu.contains(rodzaj))
            EXPECT_TRUE(sciezka.startsWith(program)) << rodzaj;
        else
            EXPECT_FALSE(sciezka.startsWith(program)) << rodzaj << ": " << sciezka.toStdString();
    }
    EXPECT_EQ(TWoxFolder::GetPath(25, 0), QDir(platform::Folders::commonDataFolder()).filePath(QStringLiteral("regon/")));
}

TEST(FolderCatalogueTable, NamesMasksAndSubfolders)
{
    EXPECT_EQ(TWoxFolder::FolderName(0), QStringLiteral("-"));
    EXPECT_EQ(TWoxFolder::FolderName(19), QStringLiteral("KsiążkaPrzychodówRozchodów"));
    // Names keep the backslash between levels, whereas the paths above use a slash.
    EXPECT_EQ(TWoxFolder::FolderName(50), QStringLiteral("Podmiot3\\IGNOR"));
    EXPECT_EQ(TWoxFolder::FolderName(60), QStringLiteral("TYPFOLDERU60"));
    EXPECT_EQ(TWoxFolder::FileMask(60), QStringLiteral("*.*"));
    EXPECT_EQ(TWoxFolder::FileMask(14), QStringLiteral("*.xml;*.pdf;*.xades;*.txt;*.csv;*.zip"));
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would not end.
    for (int k = 0; k <= 255; ++k) {
        // Kinds 27 and 31 to 33 are gaps between the ranges.
        const bool expected = (k >= 12 && k <= 26) || (k >= 28 && k <= 30) || (k >= 34 && k <= 38);
        EXPECT_EQ(TWoxFolder::HasSubfolders(quint8(k)), expected) << k;
    }
}

// The database kind's mask takes the database, its connection file and the dictionaries in
// both spellings the program has written, and nothing else.
TEST(FolderCatalogueTable, TheDatabaseMaskFindsTheDictionaries)
{
    const QStringList patterns = TWoxFolder::FileMask(5).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    struct Case {
        const char* file;
        bool matches;
    };
    // A pattern has to cover the whole name, which is why woxvelto.db.bak stays out although it
    // begins like the database.
    const Case cases[] = {
        {"woxvelto.db", true},       {"connection-string", true}, {"Towary.słownik", true},
        {"Jednostki.slownik", true}, {"notatki.txt", false},      {"woxvelto.db.bak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QDir::match(patterns, QString::fromUtf8(c.file)), c.matches) << c.file;
}

TEST_F(FolderCatalogue, KindOfAFolderWithoutSideEffects)
{
    const QString month = TWoxFolder::GetPath(12, QDateToDateTime(QDate(2026, 6, 1)));
    // Counted after GetPath has made the month folder, so that a difference at the end can come
    // only from the lookups.
    const int before = foldersUnderIdentity();
    EXPECT_EQ(TWoxFolder::KindOfFolder(month), 12);
    // The trailing slash is optional in a lookup.
    EXPECT_EQ(TWoxFolder::KindOfFolder(identity_ + QStringLiteral("PDF")), 12);
    QFile f(month + QStringLiteral("faktura.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // a file in the month folder: only an existing folder's month part is dropped
    EXPECT_EQ(TWoxFolder::KindOfFolder(month + QStringLiteral("faktura.pdf")), 0);
    // The file does not exist, and still its name is dropped and the folder XML gives kind 13.
    EXPECT_EQ(TWoxFolder::KindOfFolder(identity_ + QStringLiteral("XML/plik.xml")), 13);
    EXPECT_EQ(TWoxFolder::KindOfFolder(QStringLiteral("/nie/ma/takiego/")), 0);
    EXPECT_EQ(TWoxFolder::KindOfFolder(QString()), 0);
    EXPECT_EQ(foldersUnderIdentity(), before);   // looking up made nothing
}

} // namespace
