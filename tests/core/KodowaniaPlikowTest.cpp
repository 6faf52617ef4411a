// Text files whose bytes tell their encoding: the reader's choice (a byte-order mark, valid
// UTF-8, else Windows-1250), the whole-file readers over each, XML read by its declaration, and
// writers that put their bytes in the encoding the text declares, read back by libxml2.
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxXmlDoc.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

QByteArray kodBajty1250(const QString& t) { return platform::encode(t, platform::CodePage::Windows1250); }
QByteArray kodUtf16(const QString& t, bool le)
{
    QStringEncoder enc(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
    return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(enc.encode(t));
}
QByteArray kodIso88592(const QString& t)
{
    QStringEncoder enc("ISO-8859-2");
    return enc.encode(t);
}
QByteArray kodBajtyPliku(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kodZdanie = QStringLiteral("Zażółć gęślą jaźń");

} // namespace

TEST(TextEncodings, TheReaderChoosesByTheMarkThenUtf8ThenWindows1250)
{
    const struct {
        const char* opis;
        QByteArray bajty;
        TTextEncoding kodowanie;
        QString tekst;
    } przypadki[] = {
        {"pusty", QByteArray(), TTextEncoding::Ascii, QString()},
        {"ASCII", "Faktura 1/2026", TTextEncoding::Ascii, QStringLiteral("Faktura 1/2026")},
        {"UTF-8 ze znacznikiem", "\xEF\xBB\xBF" + kodZdanie.toUtf8(), TTextEncoding::Utf8Bom, kodZdanie},
        {"sam znacznik UTF-8", "\xEF\xBB\xBF", TTextEncoding::Utf8Bom, QString()},
        {"UTF-16LE ze znacznikiem", kodUtf16(kodZdanie, true), TTextEncoding::Utf16LE, kodZdanie},
        {"UTF-16BE ze znacznikiem", kodUtf16(kodZdanie, false), TTextEncoding::Utf16BE, kodZdanie},
        {"UTF-8", kodZdanie.toUtf8(), TTextEncoding::Utf8, kodZdanie},
        {"UTF-8, polska litera na początku", QStringLiteral("Żółw\r\nŁódź").toUtf8(), TTextEncoding::Utf8, QStringLiteral("Żółw\r\nŁódź")},
        {"Windows-1250", kodBajty1250(kodZdanie), TTextEncoding::Windows1250, kodZdanie},
        {"Windows-1250, polska litera na początku", kodBajty1250(QStringLiteral("Żółw\r\nŁódź")), TTextEncoding::Windows1250,
         QStringLiteral("Żółw\r\nŁódź")},
        {"Windows-1250, same polskie litery", kodBajty1250(QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż")), TTextEncoding::Windows1250,
         QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż")},
        {"Windows-1250, same wielkie litery, poprawny przypadkiem UTF-8", kodBajty1250(QStringLiteral("WSPÓŁNOTA MIESZKANIOWA RÓŻA")),
         TTextEncoding::Windows1250, QStringLiteral("WSPÓŁNOTA MIESZKANIOWA RÓŻA")},
        {"Windows-1250, MĘŻCZYZNA", kodBajty1250(QStringLiteral("MĘŻCZYZNA")), TTextEncoding::Windows1250, QStringLiteral("MĘŻCZYZNA")},
        {"UTF-8, imię ukraińskie", QStringLiteral("Петро Ґонта, Олена").toUtf8(), TTextEncoding::Utf8, QStringLiteral("Петро Ґонта, Олена")},
        {"UTF-8, imię rumuńskie", QStringLiteral("Ștefan Țuțea").toUtf8(), TTextEncoding::Utf8, QStringLiteral("Ștefan Țuțea")},
        {"UTF-8 urwany w środku litery", QStringLiteral("Zażó").toUtf8().chopped(1), TTextEncoding::Windows1250,
         platform::decode(QStringLiteral("Zażó").toUtf8().chopped(1), platform::CodePage::Windows1250)},
    };
    for (const auto& p : przypadki) {
        TTextEncoding znalezione = TTextEncoding::Ascii;
        EXPECT_EQ(DecodeTextFile(p.bajty, &znalezione), p.tekst) << p.opis;
        EXPECT_EQ(znalezione, p.kodowanie) << p.opis;
        EXPECT_EQ(DetectTextEncoding(p.bajty), p.kodowanie) << p.opis;
    }
}

// The whole-file readers of the program read every encoding the same; the file's own name has
// Polish letters.
TEST(TextEncodings, WholeFilesReadAlikeInEveryEncoding)
{
    const QString plik = testenv::makeDir(QStringLiteral("kodowania")) + QStringLiteral("/żółta łódź.txt");
    const QString tekst = QStringLiteral("Rozliczenie miesiąca\r\nSkładka zdrowotna");
    const QList<QByteArray> zapisy{kodBajty1250(tekst), tekst.toUtf8(), QByteArray("\xEF\xBB\xBF") + tekst.toUtf8(), kodUtf16(tekst, true)};
    for (const QByteArray& bajty : zapisy) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bajty);
        f.close();
        EXPECT_EQ(LoadTextReplace(plik), tekst) << bajty.toHex().toStdString();
        EXPECT_EQ(LoadTextFile(plik), tekst + QStringLiteral("\r\n")) << bajty.toHex().toStdString();
    }
}

// What a text declares decides its bytes; a text that declares nothing is written in the
// caller's encoding. Each XML file is read back by libxml2 without error, to the same text.
TEST(TextEncodings, WrittenFilesAreInTheEncodingTheyDeclare)
{
    const QString plik = testenv::makeDir(QStringLiteral("kodowania")) + QStringLiteral("/zapis.xml");
    const struct {
        const char* opis;
        QString tekst;
        TTextEncoding domyslne;
        QByteArray bajty;
        bool xml;
    } przypadki[] = {
        {"XML w UTF-8", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>") + kodZdanie + QStringLiteral("</a>"),
         TTextEncoding::Windows1250, QByteArray(), true},
        {"XML w Windows-1250", QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<a>") + kodZdanie + QStringLiteral("</a>"),
         TTextEncoding::Utf8, QByteArray(), true},
        {"XML w ISO-8859-2", QStringLiteral("<?xml version='1.0' encoding='ISO-8859-2'?>\n<a>") + kodZdanie + QStringLiteral("</a>"),
         TTextEncoding::Utf8, QByteArray(), true},
        {"XML bez nazwy kodowania", QStringLiteral("<?xml version=\"1.0\"?>\n<a>") + kodZdanie + QStringLiteral("</a>"),
         TTextEncoding::Windows1250, QByteArray(), true},
        {"HTML z meta charset", QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + kodZdanie + QStringLiteral("</body></html>"),
         TTextEncoding::Windows1250, QByteArray(), false},
        {"HTML z Content-Type", QStringLiteral("<html><head><META http-equiv=\"content-Type\" content=\"text/html; charset=windows-1250\"></head>") + kodZdanie,
         TTextEncoding::Utf8, QByteArray(), false},
        {"tekst bez deklaracji", kodZdanie, TTextEncoding::Windows1250, QByteArray(), false},
        {"tekst bez deklaracji, UTF-8", kodZdanie, TTextEncoding::Utf8, QByteArray(), false},
    };
    const QByteArray oczekiwane[] = {przypadki[0].tekst.toUtf8(), kodBajty1250(przypadki[1].tekst), kodIso88592(przypadki[2].tekst),
                                     przypadki[3].tekst.toUtf8(), przypadki[4].tekst.toUtf8(), kodBajty1250(przypadki[5].tekst),
                                     kodBajty1250(kodZdanie),          kodZdanie.toUtf8()};
    for (size_t i = 0; i < std::size(przypadki); ++i) {
        const auto& p = przypadki[i];
        ASSERT_TRUE(WriteTextFile(plik, p.tekst, p.domyslne)) << p.opis;
        const QByteArray bajty = kodBajtyPliku(plik);
        EXPECT_EQ(bajty, oczekiwane[i]) << p.opis;
        // the file readers give CR LF line ends; ISO-8859-2 is no encoding a text file of theirs has
        EXPECT_EQ(LoadTextReplace(plik) == QString(p.tekst).replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
                  DeclaredEncoding(p.tekst) != QLatin1String("iso-8859-2"))
            << p.opis;
        if (!p.xml)
            continue;
        EXPECT_EQ(DecodeXmlText(bajty), p.tekst) << p.opis;
        TXmlDocument doc;
        ASSERT_NO_THROW(doc.LoadFromBytes(bajty)) << p.opis;
        ASSERT_NE(doc.Root(), nullptr);
        EXPECT_EQ(doc.Root()->Value, kodZdanie) << p.opis;
    }
}

// XML is read by its own declaration: without one it is UTF-8; a name the program cannot decode
// or bytes that break the declared encoding fall back to what the bytes show.
TEST(TextEncodings, XmlIsReadByItsDeclaration)
{
    const QString tresc = QStringLiteral("<a>") + kodZdanie + QStringLiteral("</a>");
    const struct {
        const char* opis;
        QByteArray bajty;
    } przypadki[] = {
        {"UTF-8", QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>").toUtf8() + tresc.toUtf8()},
        {"bez deklaracji", tresc.toUtf8()},
        {"Windows-1250", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>" + kodBajty1250(tresc)},
        {"ISO-8859-2", "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>" + kodIso88592(tresc)},
        {"UTF-16 ze znacznikiem", kodUtf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + tresc, true)},
        {"UTF-8 zadeklarowany, bajty Windows-1250", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kodBajty1250(tresc)},
        {"nieznane kodowanie", "<?xml version=\"1.0\" encoding=\"x-nieznane\"?>" + tresc.toUtf8()},
    };
    for (const auto& p : przypadki) {
        const QString tekst = DecodeXmlText(p.bajty);
        EXPECT_TRUE(tekst.endsWith(tresc)) << p.opis << ": " << tekst.toStdString();
    }
    EXPECT_EQ(DeclaredEncoding(QChar(0xFEFF) + QStringLiteral("  <?xml version=\"1.0\"?><a/>")), QStringLiteral("utf-8"));
    EXPECT_EQ(DeclaredEncoding(QStringLiteral("<p>bez deklaracji</p>")), QString());
}

// The XML document writes the encoding its declaration names, and libxml2 reads it back.
TEST(TextEncodings, XmlDocumentWritesWhatItDeclares)
{
    for (const char* nazwa : {"utf-8", "windows-1250", "ISO-8859-2"}) {
        TXmlDocument doc;
        doc.Encoding = QString::fromLatin1(nazwa);
        doc.NewRoot(QStringLiteral("Faktura"))->NodeNew(QStringLiteral("Nabywca"))->Value = QStringLiteral("Żółta Łódź sp. z o.o.");
        const QByteArray bajty = doc.SaveToBytes();
        TXmlDocument wczytany;
        ASSERT_NO_THROW(wczytany.LoadFromBytes(bajty)) << nazwa;
        ASSERT_NE(wczytany.Root(), nullptr);
        ASSERT_EQ(wczytany.Root()->ElementCount(), 1);
        EXPECT_EQ(wczytany.Root()->Elements(0)->Value, QStringLiteral("Żółta Łódź sp. z o.o.")) << nazwa;
    }
}
