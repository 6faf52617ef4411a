/*
 * Tests the ZIP packing, listing and unpacking of TWoxChilkat, and its AES encryption of texts.
 * Where it can, a test sets the program against something outside it: 7z and Python open archives
 * the program wrote, and the program unpacks archives made by Python or by zipbomb::write, so a
 * mistake shared by packer and extractor would still show. Results come back in a
 * TChilkatZipResult, whose Ok, Ile, Bledow and Komunikaty are checked together with what is really
 * on the disk. The tests work in folders got from testenv::makeDir.
 */
#include "MailFixtures.h"
#include "ZipBombs.h"
#include "core/woxStrings.h"
#include "mail/woxChilkat.h"
#include "core/woxZipGuard.h"
#include "platform/Folders.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Makes the missing folders on the way, replaces any earlier content and returns the path, so that
// a call can stand directly in a list of files to pack.
QString writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// An archive made by Python's zipfile with the given entry names.
bool pythonZip(const QString& zip, const QStringList& names)
{
    // With -c the first argument after the script is sys.argv[1], here the archive's path. The
    // names go between single quotes as they are, so callers keep quotes and backslashes out of
    // them. writestr() stores a leading slash or ".." unchanged, which the refusal cases rely on.
    QString script = QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n");
    for (const QString& n : names)
        script += QStringLiteral("z.writestr(%1,'x')\n").arg(QStringLiteral("'") + n + QStringLiteral("'"));
    script += QStringLiteral("z.close()\n");
    // A Python exception ends the interpreter with a non-zero code, so a half-made fixture is
    // returned as false.
    return mailtest::run(mailtest::python(), {QStringLiteral("-c"), script, zip}) == 0;
}

} // namespace

// Packs two files with a password, lets 7z open the result with a wrong and with the right
// password, then lists and unpacks it through the program. Each unpacking has a folder of its own
// (bad, x, y, w, z), so files left by one attempt cannot make another look successful.
TEST(ZipArchives, PasswordArchiveOpensWith7zAndListsAsAes)
{
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7z"));
    if (sevenZip.isEmpty())
        GTEST_SKIP() << "7z (p7zip-full) is not installed";
    const QString dir = testenv::makeDir(QStringLiteral("zip7"));
    const QByteArray pdf = QByteArray("%PDF-1.4 faktura ") + QByteArray(5000, 'x');
    const QString a = writeFile(dir + QStringLiteral("/src/JPK/2026-06/plik.xml"), "<JPK>ąę</JPK>");
    const QString b = writeFile(dir + QStringLiteral("/src/faktura.pdf"), pdf);
    TWoxStrings files;
    files.Add(a);
    files.Add(b);
    TChilkatZipResult r;
    // The last two arguments are the password and the base folder. The base is written /SRC/ while
    // the files lie in /src: the entry name checked below, JPK/2026-06/plik.xml, comes out only if
    // the comparison ignores case.
    TWoxChilkat::SpakujZIP(files, dir + QStringLiteral("/out.zip"), r, {}, {}, {}, QStringLiteral("tajne Hasło1"),
                           dir + QStringLiteral("/SRC/"));
    ASSERT_TRUE(r.Ok) << r.Komunikaty.toStdString();
    EXPECT_EQ(r.Ile, 2);
    EXPECT_EQ(r.Rozmiar, QFileInfo(dir + QStringLiteral("/out.zip")).size());

    QString out;
    // -y answers 7z's questions in advance, so the run does not wait for input; the password is
    // joined to -p without a space.
    EXPECT_NE(mailtest::run(sevenZip, {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-pzle"),
                                       QStringLiteral("-o") + dir + QStringLiteral("/bad"), dir + QStringLiteral("/out.zip")},
                            &out),
              0);
    ASSERT_EQ(mailtest::run(sevenZip, {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-ptajne Hasło1"),
                                       QStringLiteral("-o") + dir + QStringLiteral("/x"), dir + QStringLiteral("/out.zip")},
                            &out),
              0)
        << out.toStdString();
    QFile f(dir + QStringLiteral("/x/faktura.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/x/JPK/2026-06/plik.xml")));

    TWoxStrings names;
    TChilkatZipResult l;
    // No password is passed: ZIP encryption of this kind covers the contents of entries, while
    // their names stay readable.
    TWoxChilkat::ListaPlikowZIP(names, dir + QStringLiteral("/out.zip"), l);
    EXPECT_TRUE(l.Zaszyfrowany);
    EXPECT_TRUE(l.SzyfrAES);
    EXPECT_EQ(names.Count(), 2);
    EXPECT_EQ(names.Strings(0), QStringLiteral("JPK/2026-06/plik.xml"));

    // Back again through the program: without a password nothing, with it everything.
    TChilkatZipResult none;
    TWoxChilkat::RozpakujZIP(dir + QStringLiteral("/out.zip"), dir + QStringLiteral("/y"), none);
    EXPECT_FALSE(none.Ok);
    // A missing password is counted as an error but brings no message, so a caller that looks only
    // at Komunikaty would not notice it.
    EXPECT_EQ(none.Bledow, 1);
    EXPECT_TRUE(none.Komunikaty.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/y/faktura.pdf")));
    TChilkatZipResult wrong;
    TWoxChilkat::RozpakujZIP(dir + QStringLiteral("/out.zip"), dir + QStringLiteral("/w"), wrong, {}, {}, false,
                             QStringLiteral("zle"));
    EXPECT_FALSE(wrong.Ok);
    // With a wrong password Ile is -1, which cannot be mistaken for a count of unpacked files.
    EXPECT_EQ(wrong.Ile, -1);
    TChilkatZipResult good;
    TWoxChilkat::RozpakujZIP(dir + QStringLiteral("/out.zip"), dir + QStringLiteral("/z"), good, {}, {}, false,
                             QStringLiteral("tajne Hasło1"));
    EXPECT_TRUE(good.Ok) << good.Komunikaty.toStdString();
    EXPECT_EQ(good.Ile, 2);
}

TEST(ZipArchives, EntryNamesFollowTheBaseFolder)
{
    // The first two rows show that letter case and a missing final slash in the base make no
    // difference. An empty or foreign base leaves the bare file name. In the last row the path
    // begins with the base as text, but /dane/Firma/../../etc/a.xml resolves to /etc/a.xml, which
    // lies outside it, so again the bare name is used.
    const struct {
        QString path, base, name;
    } cases[] = {
        {QStringLiteral("/dane/Firma/JPK/2026/a.xml"), QStringLiteral("/DANE/firma/"), QStringLiteral("JPK/2026/a.xml")},
        {QStringLiteral("/dane/Firma/JPK/2026/a.xml"), QStringLiteral("/dane/Firma"), QStringLiteral("JPK/2026/a.xml")},
        {QStringLiteral("/dane/Firma/JPK/2026/a.xml"), QString(), QStringLiteral("a.xml")},
        {QStringLiteral("/dane/Firma/JPK/2026/a.xml"), QStringLiteral("/inne/"), QStringLiteral("a.xml")},
        {QStringLiteral("/dane/Firma/../../etc/a.xml"), QStringLiteral("/dane/Firma/"), QStringLiteral("a.xml")},
    };
    // Four rows share one path, so the base is needed in the message to tell which of them failed.
    for (const auto& c : cases)
        EXPECT_EQ(TWoxChilkat::NazwaWArchiwum(c.path, c.base), c.name) << c.path.toStdString() << " " << c.base.toStdString();
}

TEST(ZipArchives, OneMissingFileWritesNoArchive)
{
    const QString dir = testenv::makeDir(QStringLiteral("zipmiss"));
    TChilkatZipResult r;
    // The missing file stands between two good ones, so the count below also shows that the packer
    // goes on after it and takes b.txt.
    TWoxChilkat::SpakujPliki({writeFile(dir + QStringLiteral("/a.txt"), "a"), dir + QStringLiteral("/brak.txt"),
                              writeFile(dir + QStringLiteral("/b.txt"), "b")},
                             dir + QStringLiteral("/out.zip"), r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Bledow, 1);
    // Ile counts the files that could be taken, 2 of 3, even though no archive results; whether
    // there is an archive is told by Ok.
    EXPECT_EQ(r.Ile, 2);
    EXPECT_TRUE(r.Komunikaty.contains(QStringLiteral("brak.txt - nie można dodać")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/out.zip")));
}

// A backup of a folder that holds the key of sealed secrets (the fallback file, or one an
// earlier version left beside the settings) carries everything else, never the key.
TEST(ZipArchives, TheKeyOfSealedSecretsNeverGoesIntoAnArchive)
{
    // Sealing is done for its effect: the key file has to exist on disk before it can be offered
    // for packing.
    ASSERT_FALSE(platform::Secrets::seal(QStringLiteral("x")).isEmpty());
    const QString key = platform::Secrets::keyFile();
    ASSERT_TRUE(QFileInfo::exists(key));
    const QString oldKey = writeFile(platform::Folders::configFolder() + QStringLiteral("/secret.key"), QByteArray(32, 'k'));
    const QString dir = testenv::makeDir(QStringLiteral("zipklucz"));
    const QString a = writeFile(dir + QStringLiteral("/a.txt"), "a");
    const QString keyFolder = QFileInfo(key).absolutePath();
    // The same key spelled differently: a key folder /a/klucze gives
    // /a/klucze/../klucze/./secret.key. Comparing paths as plain text would let it through.
    const QString sameKeyOtherPath = keyFolder + QStringLiteral("/../") + QFileInfo(keyFolder).fileName() + QStringLiteral("/./secret.key");
    TChilkatZipResult r;
    TWoxChilkat::SpakujPliki({a, key, oldKey, sameKeyOtherPath},
                             dir + QStringLiteral("/out.zip"), r);
    ASSERT_TRUE(r.Ok) << r.Komunikaty.toStdString();
    // Four paths go in and one is packed. Leaving the key out is no error, so Ok stays true and
    // the count is the way to see it.
    EXPECT_EQ(r.Ile, 1);
    TWoxStrings names;
    TChilkatZipResult l;
    TWoxChilkat::ListaPlikowZIP(names, dir + QStringLiteral("/out.zip"), l);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names.Strings(0), QStringLiteral("a.txt"));
}

TEST(ZipArchives, ExtractionRefusesNamesLeavingTheTarget)
{
    if (mailtest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed: no way to make the fixture archives";
    const QString dir = testenv::makeDir(QStringLiteral("zipslip"));
    // Three ways out of the target: straight up, an absolute path, and down one folder then up
    // two. The first archive has a good entry ahead of the bad one, so an extractor that checked
    // names only while writing would leave ok.txt behind.
    const QStringList bad[] = {{QStringLiteral("ok.txt"), QStringLiteral("../ucieczka.txt")},
                               {QStringLiteral("/tmp/wox-absolutny.txt")},
                               {QStringLiteral("a/../../ucieczka2.txt")}};
    int n = 0;
    for (const QStringList& names : bad) {
        const QString zip = dir + QStringLiteral("/bad%1.zip").arg(++n);
        ASSERT_TRUE(pythonZip(zip, names));
        TChilkatZipResult r;
        TWoxChilkat::RozpakujZIP(zip, dir + QStringLiteral("/cel"), r);
        EXPECT_FALSE(r.Ok) << names.join(',').toStdString();
        EXPECT_EQ(r.Ile, -1);
        EXPECT_TRUE(r.Komunikaty.contains(QStringLiteral("niedozwoloną nazwę")));
        // Nothing of the archive was written, the good entry neither.
        EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/cel/ok.txt")));
    }
    // The target is dir/cel, so cel/../ucieczka.txt would have landed here, directly in dir.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/ucieczka.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/wox-absolutny.txt")));

    const QString good = dir + QStringLiteral("/good.zip");
    ASSERT_TRUE(pythonZip(good, {QStringLiteral("folder/"), QStringLiteral("folder/a.txt"), QStringLiteral("b.txt")}));
    TChilkatZipResult r;
    TWoxChilkat::RozpakujZIP(good, dir + QStringLiteral("/cel"), r);
    EXPECT_TRUE(r.Ok);
    // Three entries but two files: the folder entry is created without being counted.
    EXPECT_EQ(r.Ile, 2);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/cel/folder/a.txt")));

    TWoxStrings names;
    TChilkatZipResult l;
    TWoxChilkat::ListaPlikowZIP(names, good, l);
    // The list of names leaves folder entries out, while Rozmiary keeps them, so the two counts
    // differ for one archive.
    EXPECT_EQ(names.Count(), 2);
    EXPECT_EQ(l.Rozmiary.size(), 3);   // the folder entry too
    EXPECT_EQ(names.Info(0), 100);     // one byte, times 100
    EXPECT_FALSE(l.Zaszyfrowany);

    TChilkatZipResult missing;
    TWoxChilkat::RozpakujZIP(dir + QStringLiteral("/nie-ma.zip"), dir + QStringLiteral("/cel"), missing);
    EXPECT_FALSE(missing.Ok);
    // An archive that is not there gives no text either; Ok is the only sign of failure checked
    // here.
    EXPECT_TRUE(missing.Komunikaty.isEmpty());
}

// The mail extractor keeps to the same limits as the core one: a bomb is refused with the
// limits named and leaves nothing, an honest one before a byte is written.
TEST(ZipArchives, MailExtractorRefusesBombs)
{
    // The 64-bit type matters: 5 * 1024 * mib is 5368709120, more than a 32-bit integer can hold.
    const qint64 mib = 1024 * 1024;
    const QString dir = testenv::makeDir(QStringLiteral("zipbomba"));
    // The third value is the size the archive declares, with -1 for one that states the true size.
    // The last case holds 64 MiB but declares 1024 bytes, so its headers alone do not give it
    // away.
    const zipbomb::Entry cases[] = {
        {"zera.bin", 5 * 1024 * mib, -1, false, {}},
        {"zera.bin", 64 * mib, -1, false, {}},
        {"zera.bin", 64 * mib, 1024, false, {}},
    };
    int n = 0;
    for (const zipbomb::Entry& e : cases) {
        const QString zip = dir + QStringLiteral("/bomba%1.zip").arg(++n);
        // The small a.txt comes before the bomb, so its absence afterwards shows that the refusal
        // came before any writing.
        ASSERT_TRUE(zipbomb::write(zip, {{"a.txt", 0, -1, false, "a"}, e}));
        const QString target = dir + QStringLiteral("/cel%1").arg(n);
        TChilkatZipResult r;
        TWoxChilkat::RozpakujZIP(zip, target, r);
        EXPECT_FALSE(r.Ok) << n;
        EXPECT_EQ(r.Ile, -1) << n;
        EXPECT_TRUE(r.Komunikaty.contains(ZipLimitText())) << n << ": " << r.Komunikaty.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/zera.bin"))) << n;
        // A false declared size comes to light only while the data is being unpacked, when a.txt
        // may already be written; its absence is therefore demanded only for honest headers.
        if (e.declared < 0) {
            EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/a.txt"))) << n;
        }
    }
}

// A link in the target folder is not followed, neither for a folder on the way nor for the
// file; a link entry is refused; an ordinary file is replaced as before.
TEST(ZipArchives, MailExtractorDoesNotFollowLinksInTheTarget)
{
    const QString dir = testenv::makeDir(QStringLiteral("ziplink"));
    const QString outside = testenv::makeDir(QStringLiteral("ziplink-poza"));
    // This file is the witness: after all the attempts it must still be the only thing in the
    // outside folder, with its text unchanged.
    writeFile(outside + QStringLiteral("/istniejacy.txt"), "poza");
    const QString target = dir + QStringLiteral("/cel ź");
    writeFile(target + QStringLiteral("/zwykly.txt"), "stary");
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/folder")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/istniejacy.txt"), target + QStringLiteral("/plik.txt")));
    // The link points to a file that does not exist. QFileInfo::exists() returns false for such a
    // link, so an extractor asking only that would take the name for free and create nowy.txt
    // outside the target.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/nowy.txt"), target + QStringLiteral("/wiszacy.txt")));

    // Each entry gets an archive of its own, so the refusal of one cannot hide that another would
    // have been accepted. The last is itself a link, with its destination as content.
    const QList<zipbomb::Entry> cases = {
        {"folder/a.txt", 0, -1, false, "x"},
        {"folder/", 0, -1, false, ""},
        {"plik.txt", 0, -1, false, "x"},
        {"wiszacy.txt", 0, -1, false, "x"},
        {"dowiazanie", 0, -1, true, "/etc/passwd"},
    };
    for (const zipbomb::Entry& e : cases) {
        const QString zip = dir + QStringLiteral("/link.zip");
        ASSERT_TRUE(zipbomb::write(zip, {e}));
        TChilkatZipResult r;
        TWoxChilkat::RozpakujZIP(zip, target, r);
        EXPECT_FALSE(r.Ok) << e.name.constData();
        EXPECT_TRUE(r.Komunikaty.contains(QStringLiteral("dowiązanie"))) << e.name.constData() << ": "
                                                                         << r.Komunikaty.toStdString();
    }
    QStringList left;
    // Hidden entries are listed too, so a temporary file with a leading dot would also break the
    // comparison below.
    for (QDirIterator it(outside, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        left << it.next();
    EXPECT_EQ(left, QStringList{outside + QStringLiteral("/istniejacy.txt")});
    QFile poza(outside + QStringLiteral("/istniejacy.txt"));
    ASSERT_TRUE(poza.open(QIODevice::ReadOnly));
    EXPECT_EQ(poza.readAll(), QByteArray("poza"));
    // QFileInfo::exists() follows links, so a link created to the existing /etc/passwd would be
    // seen here.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/dowiazanie")));

    const QString zip = dir + QStringLiteral("/dobry.zip");
    ASSERT_TRUE(zipbomb::write(zip, {{"zwykly.txt", 0, -1, false, "nowy"}}));
    TChilkatZipResult r;
    TWoxChilkat::RozpakujZIP(zip, target, r);
    EXPECT_TRUE(r.Ok) << r.Komunikaty.toStdString();
    QFile zwykly(target + QStringLiteral("/zwykly.txt"));
    ASSERT_TRUE(zwykly.open(QIODevice::ReadOnly));
    EXPECT_EQ(zwykly.readAll(), QByteArray("nowy"));
    // Replacing zwykly.txt must leave no file with .wox in its name. QDir::Hidden is needed for
    // names that begin with a dot.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".wox")), QStringList());
}

TEST(AesText, RoundTripsWithAFreshIvEachTime)
{
    // Keys are passed as Base64 text; these 16 characters are 16 bytes, the length of an AES-128
    // key.
    const QString key = QString::fromLatin1(QByteArray("0123456789abcdef").toBase64());
    QSet<QString> ciphers;
    // Covers letters outside ASCII, an empty text, which must still encrypt and come back empty,
    // and a text much longer than the 16-byte AES block.
    for (const QString& text : {QStringLiteral("zażółć gęślą jaźń"), QString(), QString(1000, QLatin1Char('a'))}) {
        QString c1, c2, back;
        ASSERT_TRUE(TWoxChilkat::SzyfrujAES(key, text, c1));
        ASSERT_TRUE(TWoxChilkat::SzyfrujAES(key, text, c2));
        // Same key and same text: only a new IV for each call can make the two results differ.
        EXPECT_NE(c1, c2);
        EXPECT_TRUE(TWoxChilkat::OdszyfrujAES(key, c1, back));
        EXPECT_EQ(back, text);
        // The IV stands in front and is never the key.
        EXPECT_NE(QByteArray::fromBase64(c1.toLatin1()).left(16), QByteArray("0123456789abcdef"));
    }
    QString c;
    EXPECT_FALSE(TWoxChilkat::SzyfrujAES(QStringLiteral("a2V5"), QStringLiteral("x"), c));   // a 3-byte key
    EXPECT_TRUE(c.isEmpty());
    QString back;
    ASSERT_TRUE(TWoxChilkat::SzyfrujAES(key, QStringLiteral("x"), c));
    const QString other = QString::fromLatin1(QByteArray("fedcba9876543210").toBase64());
    // A wrong key is not required to make decryption return false, only never to return true
    // together with the original text.
    EXPECT_FALSE(TWoxChilkat::OdszyfrujAES(other, c, back) && back == QStringLiteral("x"));
}

// Each packed file is reported once the archive is written, with its own size and the size it
// takes packed; the percent rises to 100 and never falls.
TEST(ZipArchives, EachPackedFileIsReportedWithItsSizesAndThePercentEndsAt100)
{
    const QString dir = testenv::makeDir(QStringLiteral("zip-rozmiary"));
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {{"/powtarzalny.txt", QByteArray(30000, 'a')}, {"/krotki.txt", QByteArray("x")}};
    TWoxStrings files;
    for (const auto& c : cases)
        files.Add(writeFile(dir + QLatin1String(c.name), c.data));
    // Keyed by the full path as it was added. A second report for one path would overwrite the
    // first, so the size check shows that both files were reported, not how often.
    QHash<QString, QPair<qint64, qint64>> reported;
    QList<int> percents;
    TChilkatZipResult r;
    TWoxChilkat::SpakujZIP(
        files, dir + QStringLiteral("/out.zip"), r, {},
        [&reported](const QString& path, qint64 size, qint64 packed) { reported.insert(path, {size, packed}); },
        [&percents](int p) { percents << p; });
    ASSERT_TRUE(r.Ok) << r.Komunikaty.toStdString();
    ASSERT_EQ(reported.size(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A path that was not reported gives the pair 0 and 0, which fails the checks below.
        const auto sizes = reported.value(dir + QLatin1String(c.name));
        EXPECT_EQ(sizes.first, c.data.size());
        EXPECT_GT(sizes.second, 0);
    }
    EXPECT_LT(reported.value(dir + QStringLiteral("/powtarzalny.txt")).second, 1000) << "the repeated text packs small";
    // Stops the test here, since last() needs a list that is not empty.
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    // Equal neighbours pass: 50, 50, 100 is sorted, 50, 40, 100 is not.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

// Nothing to pack (an empty list, or only the key of sealed secrets): the archive that is
// reported written is there and is a whole empty ZIP, as an outside reader sees it.
TEST(ZipArchives, AnEmptySetWritesAnEmptyArchiveThatIsReallyThere)
{
    // Makes sure the key file exists, so the second case offers a real file that is left out, not
    // a missing one.
    ASSERT_FALSE(platform::Secrets::seal(QStringLiteral("x")).isEmpty());
    const QString dir = testenv::makeDir(QStringLiteral("zippusty"));
    const struct {
        const char* nazwa;
        QStringList pliki;
    } przypadki[] = {
        {"empty list", {}},
        {"only the key of sealed secrets", {platform::Secrets::keyFile()}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Plain text stands under the archive's name before each pass. A packer that wrote nothing
        // would leave it there and pass the existence check, but Python would refuse to open it as
        // a ZIP.
        const QString zip = writeFile(dir + QStringLiteral("/out.zip"), "an older archive of this name");
        TChilkatZipResult r;
        TWoxStrings files;
        for (const QString& f : p.pliki)
            files.Add(f);
        TWoxChilkat::SpakujZIP(files, zip, r);
        ASSERT_TRUE(r.Ok) << r.Komunikaty.toStdString();
        // Nothing to pack counts as success, so Ok is true with a count of 0.
        EXPECT_EQ(r.Ile, 0);
        ASSERT_TRUE(QFileInfo::exists(zip));
        EXPECT_EQ(r.Rozmiar, QFileInfo(zip).size());
        QString out;
        EXPECT_EQ(mailtest::run(mailtest::python(),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
                                                "print(len(z.namelist()), z.testzip(), len(z.comment) > 0)\n"),
                                 zip},
                                &out),
                  0)
            << out.toStdString();
        // No entries, no damaged entry (testzip() returns None when it finds none) and an archive
        // comment that is not empty; trimmed() removes the line break print() adds.
        EXPECT_EQ(out.trimmed(), QStringLiteral("0 None True"));
    }
}
