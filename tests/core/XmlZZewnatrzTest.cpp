// XML read from outside: only a regular file is read (a link to a device or a pipe neither
// runs memory out nor blocks), and an element with more attributes than the bound refuses the
// document at once, in whatever encoding the parsers find.
#include "TestEnv.h"
#include "core/woxGraniceXML.h"
#include "core/woxTypes.h"
#include "core/woxXMLlib.h"
#include "core/woxXmlDoc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ASSERT_TRUE leaves only this helper when the file cannot be opened, and the calling test goes on
// with the failure recorded.
void zapisz(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened gives empty bytes. Split into lines, that is a single line, so the
// size check in the calling test catches it.
QByteArray przeczytaj(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// args: file, result file. Loads the file as the program's documents do, then validates it,
// and writes both answers; a reader that ran on without end is stopped by its parent.
WOX_TEST_CHILD(xml_z_zewnatrz)
{
#if !defined(__SANITIZE_ADDRESS__)
    // A reader that took a device for a file must not take the machine's memory with it.
    const rlimit lim{rlim_t(4) << 30, rlim_t(4) << 30};
    ::setrlimit(RLIMIT_AS, &lim);
#endif
    QString out;
    try {
        TXmlDocument doc;
        doc.LoadFromFile(args.value(0));
        // The result is one line from the loader followed by one from the validator, and the
        // parent reads them by position.
        out += QStringLiteral("wczytany\n");
    } catch (const Exception& e) {
        out += e.Message() + QLatin1Char('\n');
    }
    // The finding belongs to the last validation, so it is read right after the call; value(0)
    // gives an empty string if there is none.
    out += woxXML_Waliduj(args.value(0)) ? QStringLiteral("zgodny") : woxXML_LastFindings().value(0);
    QFile f(args.value(1));
    // A separate exit code tells the parent that the result could not be written, which is
    // different from a refused document.
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(out.toUtf8());
    return 0;
}

// Each file is read in a child process, because a read that blocks on a pipe or never ends could
// not be stopped from within the test itself.
TEST(XmlZZewnatrz, OnlyARegularFileIsReadAndNothingBlocksOrRunsOn)
{
    const QString folder = testenv::makeDir(QStringLiteral("xml z zewnątrz")) + QLatin1Char('/');
    const QString zwykly = folder + QStringLiteral("Faktura żółta.xml");
    zapisz(zwykly, "<?xml version=\"1.0\"?><Faktura><Fa>1</Fa></Faktura>");
    const QString zero = folder + QStringLiteral("zero.xml");
    // /dev/zero never reports an end, so a reader that waits for one would fill memory without
    // limit.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const QString potok = folder + QStringLiteral("potok.xml");
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(potok).constData(), 0600), 0);
    const QString linkDoPotoku = folder + QStringLiteral("łącze do potoku.xml");
    // The link itself is neither a pipe nor a regular file, so the kind has to be judged on what
    // it leads to.
    ASSERT_EQ(::symlink(QFile::encodeName(potok).constData(), QFile::encodeName(linkDoPotoku).constData()), 0);
    const QString katalog = folder + QStringLiteral("katalog.xml");
    ASSERT_TRUE(QDir().mkpath(katalog));

    struct Case {
        QString plik;
        bool czyta;
    };
    const Case cases[] = {
        {zwykly, true}, {zero, false}, {potok, false}, {linkDoPotoku, false}, {katalog, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plik.toStdString());
        const QString wynik = folder + QStringLiteral("wynik.txt");
        // The same result path serves each case. Without the removal, a child that wrote nothing
        // would be judged by the answer of the case before.
        QFile::remove(wynik);
        QElapsedTimer t;
        t.start();
        // The child gets 20 seconds before it counts as stuck, but a good answer must come within
        // 10, as checked below.
        const int rc = testenv::runChild(QStringLiteral("xml_z_zewnatrz"), {c.plik, wynik}, 20000);
        ASSERT_EQ(rc, 0) << "the reader did not come back (" << t.elapsed() << " ms)";
        EXPECT_LT(t.elapsed(), 10000);
        const QStringList lines = QString::fromUtf8(przeczytaj(wynik)).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2);
        if (c.czyta) {
            EXPECT_EQ(lines[0], QStringLiteral("wczytany"));
            // For the regular file only the loader's line matters; whether the short document
            // passes validation is not examined.
            continue;
        }
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Plik XML ") + c.plik + QStringLiteral(": to nie jest zwykły plik")))
            << lines[0].toStdString();
        // The validator has to refuse the file on its own account, not only the loader.
        EXPECT_TRUE(lines[1].contains(QStringLiteral("to nie jest zwykły plik"))) << lines[1].toStdString();
    }
}

QByteArray elementZAtrybutami(int n)
{
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Faktura>\n<Fa";
    for (int i = 0; i < n; ++i)
        b += " a" + QByteArray::number(i) + "=\"1\"";
    b += "/>\n</Faktura>";
    return b;
}

// Converts to whichever encoding is passed in, so it serves the UTF-32 cases as well. The bom flag
// decides whether the output starts with a byte order mark.
QByteArray utf16(const QByteArray& utf8, QStringEncoder::Encoding e, bool bom)
{
    QStringEncoder enc(e, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return enc(QString::fromUtf8(utf8));
}

// The letters of code page 037 (EBCDIC) the documents below are written with, from its chart.
QByteArray ebcdic(const QByteArray& ascii)
{
    QByteArray out;
    for (const char ch : ascii) {
        const uchar c = uchar(ch);
        // The fallback for characters outside the table is the code of the question mark.
        uchar e = 0x6F;
        // EBCDIC letters lie in three runs with gaps between them, so each run needs its own
        // start: "k" is 0x91 + 1 = 0x92, and "s" begins at 0xA2.
        if (c >= 'a' && c <= 'i') e = uchar(0x81 + (c - 'a'));
        else if (c >= 'j' && c <= 'r') e = uchar(0x91 + (c - 'j'));
        else if (c >= 's' && c <= 'z') e = uchar(0xA2 + (c - 's'));
        else if (c >= 'A' && c <= 'I') e = uchar(0xC1 + (c - 'A'));
        else if (c >= 'J' && c <= 'R') e = uchar(0xD1 + (c - 'J'));
        else if (c >= 'S' && c <= 'Z') e = uchar(0xE2 + (c - 'S'));
        else if (c >= '0' && c <= '9') e = uchar(0xF0 + (c - '0'));
        else {
            switch (c) {
            case ' ': e = 0x40; break;
            case '.': e = 0x4B; break;
            case '<': e = 0x4C; break;
            case '=': e = 0x7E; break;
            case '"': e = 0x7F; break;
            case '?': e = 0x6F; break;
            case '/': e = 0x61; break;
            case '>': e = 0x6E; break;
            case '-': e = 0x60; break;
            // The line break has to be mapped too, because the expected message gives a line
            // number.
            case '\n': e = 0x25; break;
            }
        }
        out += char(e);
    }
    return out;
}

// The bound is per element: 256 attributes on one element load, 257 do not, in every encoding
// the parser finds from the first bytes, and 100 000 are refused at once.
TEST(XmlZZewnatrz, AnElementWithMoreAttributesThanTheBoundIsRefusedAtOnce)
{
    // koduj turns the UTF-8 document into the encoding under test. Where parser is false, only
    // PrzekroczoneGraniceXML is checked and loading is left out.
    struct Case {
        const char* nazwa;
        std::function<QByteArray(const QByteArray&)> koduj;
        bool parser;   // libxml2 of this system reads the encoding
    };
    // Rewrites the declared encoding to agree with the bytes that follow. The array is taken by
    // value because replace() changes it in place.
    const auto deklaracja = [](QByteArray b, const char* enc) -> QByteArray {
        const QByteArray nowa = QByteArray("encoding=\"") + enc + '"';
        return b.replace(QByteArray("encoding=\"UTF-8\""), nowa);
    };
    const Case kodowania[] = {
        {"UTF-8", [](const QByteArray& b) { return b; }, true},
        {"UTF-8 ze znacznikiem BOM", [](const QByteArray& b) -> QByteArray { return QByteArray("\xEF\xBB\xBF") + b; }, true},
        {"UTF-16LE z BOM", [&](const QByteArray& b) { return utf16(deklaracja(b, "UTF-16"), QStringEncoder::Utf16LE, true); },
         true},
        {"UTF-16BE bez BOM", [&](const QByteArray& b) { return utf16(deklaracja(b, "UTF-16"), QStringEncoder::Utf16BE, false); },
         true},
        {"UTF-32LE bez deklaracji",
         [](const QByteArray& b) { return utf16(b.mid(b.indexOf('\n') + 1), QStringEncoder::Utf32LE, false); }, false},
        {"UTF-32BE z BOM", [](const QByteArray& b) { return utf16(b.mid(b.indexOf('\n') + 1), QStringEncoder::Utf32BE, true); },
         false},
        {"EBCDIC (IBM037)", [&](const QByteArray& b) { return ebcdic(deklaracja(b, "IBM037")); }, true},
    };
    for (const Case& k : kodowania) {
        SCOPED_TRACE(k.nazwa);
        const int linia = k.parser ? 3 : 2;
        const QString powod = QStringLiteral("element <Fa> w linii %1 ma więcej niż 256 atrybutów, a program czyta elementy "
                                             "najwyżej z 256 atrybutami.")
                                  .arg(linia);
        // The bound is inclusive: 256 gives an empty answer, and one more gives the reason with
        // the element's name and line.
        EXPECT_EQ(PrzekroczoneGraniceXML(k.koduj(elementZAtrybutami(256))), QString());
        EXPECT_EQ(PrzekroczoneGraniceXML(k.koduj(elementZAtrybutami(257))), powod);
        if (!k.parser)
            continue;
        TXmlDocument doc;
        EXPECT_NO_THROW(doc.LoadFromBytes(k.koduj(elementZAtrybutami(256))));
        // The checks below go through Root(), so a missing root must end the test here and not be
        // dereferenced.
        ASSERT_NE(doc.Root(), nullptr);
        ASSERT_EQ(doc.Root()->ElementCount(), 1);
        EXPECT_EQ(doc.Root()->Elements(0)->AttributeCount(), 256);
        // The document object that has just loaded successfully is used again, with one attribute
        // above the bound and then far above it.
        for (int n : {257, 100000}) {
            QElapsedTimer t;
            t.start();
            try {
                doc.LoadFromBytes(k.koduj(elementZAtrybutami(n)));
                ADD_FAILURE() << n << " attributes were read";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Nie wczytuję tego dokumentu XML: ") + powod) << e.Message().toStdString();
            }
            // The limit of two seconds applies to 100 000 attributes as well, so the refusal may
            // not depend on working slowly through them all.
            EXPECT_LT(t.elapsed(), 2000) << n;
        }
    }
}

// What only looks like attributes (inside quoted values, comments, character data and
// processing instructions) is not counted; what a document type adds to an element or hides
// in an entity is.
TEST(XmlZZewnatrz, TheCountFollowsTheMarkupNotTheLetters)
{
    // 300 pieces that look like attributes, more than the bound of 256, so counting equals signs
    // would wrongly refuse the document.
    QByteArray rownaSie;
    for (int i = 0; i < 300; ++i)
        rownaSie += "x" + QByteArray::number(i) + "=1 ";
    QByteArray atrybuty;
    for (int i = 0; i < 300; ++i)
        atrybuty += " b" + QByteArray::number(i) + "='1'";
    // The entity value stands in double quotes, so the inner quotes are written as &#34; and
    // become real ones when the entity is read.
    QByteArray encja;   // the element of the entity written with character references
    for (int i = 0; i < 300; ++i)
        encja += " c" + QByteArray::number(i) + "=&#34;1&#34;";
    // Defaults for 300 attributes: the element is written as a bare <a/>, and it is the document
    // type that gives it more than the bound.
    QByteArray domyslne;
    for (int i = 0; i < 300; ++i)
        domyslne += " d" + QByteArray::number(i) + " CDATA \"1\"";
    // co names the case in failure output, xml is the document, and wczytany says whether it must
    // load.
    struct Case {
        const char* co;
        QByteArray xml;
        bool wczytany;
    };
    // The last case splits the 300 attributes at b150, so two neighbouring elements carry 150
    // each. It must load, because the count starts afresh with each element.
    const Case cases[] = {
        {"wartość atrybutu z = i >", "<a v=\"" + rownaSie + ">\"/>", true},
        {"komentarz", "<a><!-- <b" + atrybuty + "/> --></a>", true},
        {"CDATA", "<a><![CDATA[<b" + atrybuty + "/>]]></a>", true},
        {"instrukcja", "<a><?pi <b" + atrybuty + "/>?></a>", true},
        {"tekst", "<a>" + rownaSie + "</a>", true},
        {"mała deklaracja typu", "<!DOCTYPE a [<!ENTITY e \"tekst\"><!ATTLIST a x CDATA \"1\">]><a>&e;</a>", true},
        {"element w encji", "<!DOCTYPE a [<!ENTITY e \"&#60;b" + encja + "/>\">]><a>&e;</a>", false},
        {"atrybuty domyślne", "<!DOCTYPE a [<!ATTLIST a" + domyslne + ">]><a/>", false},
        {"elementy obok siebie", "<a><b" + atrybuty.left(atrybuty.indexOf(" b150=")) + "/><c" + atrybuty.mid(atrybuty.indexOf(" b150=")) +
                                     "/></a>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.co);
        TXmlDocument doc;
        if (c.wczytany) {
            EXPECT_NO_THROW(doc.LoadFromBytes(c.xml));
            EXPECT_TRUE(PrzekroczoneGraniceXML(c.xml).isEmpty());
            // The check also accepts decoded text, and both forms have to agree on whether the
            // document passes.
            EXPECT_TRUE(PrzekroczoneGraniceXML(QString::fromUtf8(c.xml)).isEmpty());
        } else {
            EXPECT_THROW(doc.LoadFromBytes(c.xml), Exception);
            // When the excess comes from the document type, the reason points to the DOCTYPE and
            // its line, not to an element.
            EXPECT_TRUE(PrzekroczoneGraniceXML(c.xml).startsWith(QStringLiteral("deklaracja typu dokumentu (DOCTYPE) od linii 1")));
            EXPECT_FALSE(PrzekroczoneGraniceXML(QString::fromUtf8(c.xml)).isEmpty());
        }
    }
}

// A file too: the validator says why, the file's loader names the file.
TEST(XmlZZewnatrz, AFileWithTooManyAttributesIsRefusedByItsLoaderAndTheValidator)
{
    // The folder and file are named so that the path, with its space and Polish letters, can be
    // looked for in the message.
    const QString folder = testenv::makeDir(QStringLiteral("atrybuty")) + QLatin1Char('/');
    const QString plik = folder + QStringLiteral("Faktura zażółć.xml");
    zapisz(plik, elementZAtrybutami(100000));
    // Started after the file is written, so the two seconds cover only the loader and the
    // validator together.
    QElapsedTimer t;
    t.start();
    TXmlDocument doc;
    try {
        doc.LoadFromFile(plik);
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        // Only part of the text is compared, because the loader adds its own words around the
        // reason and closes with the path.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("element <Fa> w linii 3 ma więcej niż 256 atrybutów")));
        EXPECT_TRUE(e.Message().endsWith(plik));
    }
    EXPECT_FALSE(woxXML_Waliduj(plik));
    // The validator's finding starts with the reason itself, without the loader's introduction.
    EXPECT_TRUE(woxXML_LastFindings().value(0).startsWith(QStringLiteral("element <Fa> w linii 3 ma więcej niż 256")));
    EXPECT_LT(t.elapsed(), 2000);
}

} // namespace
