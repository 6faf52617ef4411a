// Every table as an XML rowset, packed into one ZIP archive.
#include "DbfixFixtures.h"
#include "tools/dbfix/woxEksportXML.h"
#include "tools/dbfix/woxStrukturaBazy.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

using namespace dbfixtest;

namespace {

// Tests the export of tables to XML and the packing of files into a ZIP archive by reading the
// results back with other tools. The tests build a small database or a few plain files in a folder
// from testenv::makeDir, call EksportujTabeleDoZip or SpakujPliki, and inspect the archive with
// libzip, unzip and xmllint. Entry names are compared as stored bytes, row contents as maps of
// attributes. Messages land in the shared ScriptedMessages instance, so tests that read them clear
// it before the call.
QList<QByteArray> rawEntryNames(const QString& zipPath)
{
    QList<QByteArray> out;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    // An archive that cannot be opened gives an empty list, just like one without entries. A test
    // that expects no entries must therefore check separately that the file exists.
    if (!za)
        return out;
    // ZIP_FL_ENC_RAW returns the name bytes as stored, without conversion to UTF-8, so code page
    // 852 names can be compared byte for byte. QByteArray copies them, because libzip's pointer
    // dies with the archive.
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        out << QByteArray(zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW));
    zip_close(za);
    return out;
}

// The z:row attributes of a rowset, one map per row.
QList<QMap<QString, QString>> rows(const QByteArray& xml)
{
    QList<QMap<QString, QString>> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        // qualifiedName() keeps the prefix, so the match depends on the prefix being written
        // literally as "z:".
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == QLatin1String("z:row")) {
            QMap<QString, QString> m;
            for (const QXmlStreamAttribute& a : r.attributes())
                m[a.qualifiedName().toString()] = a.value().toString();
            out << m;
        }
    }
    // The loop also ends at the first syntax error, so a broken document would look like one with
    // fewer rows. This check makes it fail the test.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

} // namespace

TEST(EksportXML, ArchiveHoldsOneValidXmlPerTable)
{
    keepRunning();
    const QString dir = testenv::makeDir("eksport");
    TPolaczenieNarzedzia p;
    p.Utworz(dir + "/firma.db");
    makeDaneOpcje(p.Db(), 3);
    // Neither column name is a valid XML name: one holds a blank, the other starts with a digit.
    // The real names are expected back in rs:name further down.
    exec(p.Db(), "CREATE TABLE \"Zamówienia\" (\"numer zam\" TEXT, [1kol] INTEGER)");
    exec(p.Db(), "INSERT INTO \"Zamówienia\" VALUES ('Z/1', 7)");
    // Used unchanged as an entry name, this table name would climb out of the folder where the
    // archive is unpacked.
    exec(p.Db(), "CREATE TABLE \"../poza\" (x TEXT)");
    const QString zip = dir + "/20261213 090507 Pawel Zak.zip";
    ScriptedMessages::instance().clear();
    EksportujTabeleDoZip(p.Db(), zip);

    const QString listing = run("unzip", {"-Z1", zip});
    // Four entries: dane, opcje, Zamówienia and ../poza.
    EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts).size(), 4) << listing.toStdString();
    EXPECT_TRUE(listing.contains("dane.xml\n")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("opcje.xml\n"));
    EXPECT_TRUE(listing.contains(".._poza.xml\n") || listing.contains("_._poza.xml\n")) << listing.toStdString();
    const QList<QByteArray> raw = rawEntryNames(zip);
    EXPECT_TRUE(raw.contains(QByteArray("Zam\xA2wienia.xml"))) << "ó in code page 852";
    for (const QByteArray& name : raw)
        EXPECT_FALSE(name.contains('/')) << name.constData();

    const QString out = testenv::makeDir("rozpakowane");
    int rc = -1;
    run("unzip", {"-q", "-o", zip, "-d", out}, &rc);
    // Everything below reads the unpacked files, so the test stops here if unzip failed.
    ASSERT_EQ(rc, 0);
    for (const QString& f : QDir(out).entryList({"*.xml"}, QDir::Files)) {
        run("xmllint", {"--noout", out + "/" + f}, &rc);
        EXPECT_EQ(rc, 0) << f.toStdString();
    }
    QFile dane(out + "/dane.xml");
    ASSERT_TRUE(dane.open(QIODevice::ReadOnly));
    const QByteArray xml = dane.readAll();
    // The root element comes first, with no XML declaration before it. These byte comparisons also
    // fix the attribute order and the single quotes.
    EXPECT_TRUE(xml.startsWith("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"));
    EXPECT_TRUE(xml.contains("<s:AttributeType name='_guid' rs:number='1' rs:nullable='true' rs:writeunknown='true' "
                             "rs:basetable='dane' rs:basecolumn='_guid'>"));
    EXPECT_TRUE(xml.contains("<s:datatype dt:type='string' dt:maxLength='48'/>"));
    EXPECT_TRUE(xml.contains("dt:type='number' rs:dbtype='currency'"));
    const auto r = rows(xml);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0]["_nazwa"], "Faktura <1> & \"syn\" 'x'");
    // An XML parser turns a literal line break or tab in an attribute into a blank. Getting them
    // back unchanged shows they were written as character references.
    EXPECT_EQ(r[0]["_base64"], "linia 1\r\nlinia 2\tz tabulatorem");
    EXPECT_FALSE(r[1].contains("_base64")) << "a null value has no attribute";
    EXPECT_EQ(r[0]["_usuniety"], "True");
    EXPECT_EQ(r[1]["_usuniety"], "False");
    EXPECT_EQ(r[0]["_data"], "2025-12-14T12:00:00");

    QFile zam(out + "/" + QString::fromUtf8("Zamówienia.xml"));
    if (zam.open(QIODevice::ReadOnly)) {
        const QByteArray z = zam.readAll();
        EXPECT_TRUE(z.contains("rs:name='numer zam'"));
        EXPECT_TRUE(z.contains("rs:name='1kol'"));
    }
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    const QString last = ScriptedMessages::instance().shown.last().text;
    // The message gives the archive's file name without its folder.
    EXPECT_TRUE(last.startsWith("Wyeksportowałem dane do formatu XML.\r\nPlik eksportu: 20261213 090507 Pawel Zak.zip\r\n"))
        << last.toStdString();
}

TEST(EksportXML, ADatabaseWithoutTablesGivesAnEmptyArchive)
{
    keepRunning();
    const QString dir = testenv::makeDir("pusta");
    TPolaczenieNarzedzia p;
    p.Utworz(dir + "/pusta.db");
    const QString zip = dir + "/pusta.zip";
    ScriptedMessages::instance().clear();
    EksportujTabeleDoZip(p.Db(), zip);
    // By default libzip leaves no file on disk for an archive without entries, so the file's
    // existence is checked as well as the empty list.
    EXPECT_TRUE(QFileInfo::exists(zip));
    EXPECT_TRUE(rawEntryNames(zip).isEmpty());
    int rc = -1;
    run("zipinfo", {"-t", zip}, &rc);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith("Wyeksportowałem dane"));
}

TEST(EksportXML, AnExistingArchiveIsMadeAnew)
{
    keepRunning();
    const QString dir = testenv::makeDir("nowe");
    const QString zip = dir + "/e.zip";
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This text is no ZIP archive, so the packing succeeds only if the old content is replaced
    // rather than opened for adding.
    f.write("stare");
    f.close();
    const QString xml = dir + "/a.xml";
    QFile a(xml);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("<a/>");
    a.close();
    // brak.xml was never made: a missing input is passed over and the call still returns true.
    // With an empty base the entry is the bare file name, a.xml.
    ASSERT_TRUE(SpakujPliki({xml, dir + "/brak.xml"}, zip, QString()));
    EXPECT_EQ(rawEntryNames(zip), QList<QByteArray>{"a.xml"});
}

TEST(EksportXML, AnArchiveThatCannotBeMadeSaysSo)
{
    keepRunning();
    ScriptedMessages::instance().clear();
    // The parent folders do not exist, and the list of files is empty, so the target path alone
    // causes the failure.
    EXPECT_FALSE(SpakujPliki({}, testenv::makeDir("x") + "/nie/ma/folderu.zip", QString()));
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith("Coś poszło nie tak! Plik ZIP nie został utworzony."));
}

TEST(EksportXML, EntriesKeepTheFilesWriteTimeAndFolderUnderTheBase)
{
    const QString dir = testenv::makeDir("baza");
    QDir().mkpath(dir + "/pod");
    QFile a(dir + "/pod/b.txt");
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("tekst");
    a.close();
    // The seconds are even because the classic ZIP time field counts in steps of two seconds. An
    // odd value might not come back equal.
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 5, 8));
    // setFileTime needs an open file, and ReadWrite opens it without truncating. The time is set
    // after the content was written and closed, so no later write moves it.
    a.open(QIODevice::ReadWrite);
    a.setFileTime(when, QFileDevice::FileModificationTime);
    a.close();
    const QString zip = dir + "/b.zip";
    // With dir as the base, the entry keeps the path below it: pod/b.txt instead of b.txt.
    ASSERT_TRUE(SpakujPliki({dir + "/pod/b.txt"}, zip, dir));
    EXPECT_EQ(rawEntryNames(zip), QList<QByteArray>{"pod/b.txt"});
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &err);
    ASSERT_TRUE(za);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(st.mtime), when);
    zip_close(za);
}

TEST(EksportXML, FileNamesOfTablesAreSafe)
{
    struct Case { const char* table; const char* file; };
    // In "../x" the leading dot and the slash each become an underscore while the second dot
    // stays, giving "_._x". An empty name becomes "_", so the file still has a name.
    const Case cases[] = {
        {"dane", "dane"},
        {"Zamówienia", "Zamówienia"},
        {"../x", "_._x"},
        {"a/b\\c:d*e", "a_b_c_d_e"},
        {".ukryta", "_ukryta"},
        {"", "_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NazwaPlikuTabeli(QString::fromUtf8(c.table)), QString::fromUtf8(c.file)) << c.table;
    // The expected bytes are the code page 852 values of the nine Polish letters with diacritics,
    // lower case first, then upper case.
    EXPECT_EQ(NazwaWpisuZip(QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ.xml")),
              QByteArray("\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD.xml"));
}
