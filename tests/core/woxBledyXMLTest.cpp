// libxml2's reports in Polish: a broken document read by the XML reader gives a sentence that
// names what is wrong, never the library's English, values past the parser's own limits say
// so, and while the catcher lives no report reaches stderr.
#include "Zasoby.h"
#include "core/woxBledyXML.h"
#include "core/woxTypes.h"
#include "core/woxXMLlib.h"
#include "core/woxXmlDoc.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace {

QString bladCzytania(const QByteArray& xml)
{
    TXmlDocument d;
    try {
        d.LoadFromBytes(xml);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Words of libxml2's reports that must not reach the user.
void bezAngielskiego(const QString& t)
{
    for (const char* slowo : {"expected", "Premature", "mismatch", "Extra content", "not defined", "Huge", "huge",
                              "Document", "Opening", "error", "Couldn't", "mandates"})
        EXPECT_FALSE(t.contains(QLatin1String(slowo))) << t.toStdString() << " / " << slowo;
}

} // namespace

TEST(BledyXML, BrokenDocumentsAreDescribedInPolishWithTheirNames)
{
    struct Przypadek {
        QByteArray xml;
        const char* fragment;
    };
    const Przypadek przypadki[] = {
        {"<Faktura><Fa>", "dokument kończy się przed zamknięciem elementu 'Fa' (z linii 1)."},
        {"<Faktura>\n<P_2>1</P_3>\n</Faktura>", "znacznik zamykający 'P_3' nie pasuje do otwartego 'P_2' (z linii 2)."},
        {"", "dokument jest pusty"},
        {"   ", "dokument jest pusty"},
        {"<a/><b/>", "po zamknięciu elementu głównego są jeszcze dalsze dane."},
        {"<a>&nieznana;</a>", "odwołanie do nieznanej encji 'nieznana'."},
        {"<a b='1' b='2'/>", "atrybut 'b' powtórzony w jednym elemencie."},
        {"<a>\xff\xfe</a>", "niezgodny z kodowaniem dokumentu"},
        {"<a b=1/>", "wartość atrybutu nie jest poprawnie ujęta w cudzysłów."},
    };
    for (const Przypadek& p : przypadki) {
        const QString t = bladCzytania(p.xml);
        EXPECT_TRUE(t.startsWith(QStringLiteral("Plik XML jest uszkodzony (linia "))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(p.fragment))) << t.toStdString();
        bezAngielskiego(t);
    }
}

TEST(BledyXML, ValuesPastTheParsersLimitsAreRefusedInPolishAndNothingGoesToStderr)
{
    // libxml2 stops at 10 000 000 bytes of an attribute, a CDATA section or a comment and at
    // 50 000 of a name; its report names the limit in English.
    const int n = 10 * 1000 * 1000 + 10;
    const QByteArray przypadki[] = {
        "<a b=\"" + QByteArray(n, 'x') + "\"/>",
        "<a><![CDATA[" + QByteArray(n, 'x') + "]]></a>",
        "<a><!--" + QByteArray(n, 'x') + "--></a>",
        "<a" + QByteArray(60000, 'x') + "/>",
    };
    testzasoby::Stderr stderrTestu;
    for (const QByteArray& xml : przypadki) {
        const QString t = bladCzytania(xml);
        EXPECT_TRUE(t.contains(QStringLiteral("przekracza ograniczenia czytnika XML"))) << t.toStdString();
        bezAngielskiego(t);
    }
    EXPECT_EQ(stderrTestu.tekst(), QByteArray());
}

TEST(BledyXML, TheCatcherTakesEveryReportWhileItLivesThenPutsTheFormerHandlersBack)
{
    // Parsed with no options, libxml2 prints its reports through its generic channel (stderr).
    const QByteArray zly = "<a><b></a>";
    auto czytaj = [&zly] {
        xmlDocPtr d = xmlReadMemory(zly.constData(), int(zly.size()), nullptr, nullptr, 0);
        if (d)
            xmlFreeDoc(d);
    };
    {
        testzasoby::Stderr stderrTestu;
        QStringList opisy;
        {
            const TBledyXML bledy;
            czytaj();
            opisy = bledy.Opisy();
        }
        EXPECT_EQ(stderrTestu.tekst(), QByteArray());
        ASSERT_FALSE(opisy.isEmpty());
        EXPECT_TRUE(opisy.first().startsWith(QStringLiteral("linia 1: znacznik zamykający 'a' nie pasuje do otwartego 'b'")))
            << opisy.first().toStdString();
        for (const QString& o : opisy)
            bezAngielskiego(o);
    }
    // Its end restores libxml2's own handler: the same parse prints again.
    testzasoby::Stderr stderrPotem;
    czytaj();
    EXPECT_FALSE(stderrPotem.tekst().isEmpty());
}

TEST(BledyXML, ALongSetOfAllowedValuesIsCutToItsFirstFewAndItsCount)
{
    QByteArray xsd = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='KodUrzedu'>"
                     "<xs:simpleType><xs:restriction base='xs:string'>";
    for (int kod = 100; kod < 500; ++kod)
        xsd += "<xs:enumeration value='" + QByteArray::number(kod) + "'/>";
    xsd += "</xs:restriction></xs:simpleType></xs:element></xs:schema>";
    const QByteArray krotki = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='Kod'><xs:simpleType>"
                              "<xs:restriction base='xs:string'><xs:enumeration value='A'/><xs:enumeration value='B'/>"
                              "</xs:restriction></xs:simpleType></xs:element></xs:schema>";
    const auto sprawdz = [](const QByteArray& schemat, const QByteArray& dokument) {
        const TBledyXML bledy;
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(schemat.constData(), int(schemat.size()));
        xmlSchemaPtr s = xmlSchemaParse(pc);
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
        xmlDocPtr d = xmlReadMemory(dokument.constData(), int(dokument.size()), nullptr, nullptr, 0);
        xmlSchemaValidateDoc(vc, d);
        xmlFreeDoc(d);
        xmlSchemaFreeValidCtxt(vc);
        xmlSchemaFree(s);
        xmlSchemaFreeParserCtxt(pc);
        return bledy.Opisy().join(u'\n');
    };
    const QString dlugi = sprawdz(xsd, "<KodUrzedu>9999</KodUrzedu>");
    EXPECT_TRUE(dlugi.contains(QStringLiteral("wartość '9999' nie należy do dozwolonych: {"))) << dlugi.toStdString();
    EXPECT_TRUE(dlugi.contains(QStringLiteral("razem 400 wartości}"))) << dlugi.toStdString();
    EXPECT_FALSE(dlugi.contains(QStringLiteral("'499'"))) << dlugi.toStdString();
    bezAngielskiego(dlugi);
    const QString krotkiOpis = sprawdz(krotki, "<Kod>C</Kod>");
    EXPECT_TRUE(krotkiOpis.contains(QStringLiteral("nie należy do dozwolonych: {'A', 'B'}."))) << krotkiOpis.toStdString();
}

// A file over the readers' limit is refused by its size before any byte is read: neither read
// whole and then called empty, nor cut to its low 32 bits of length and parsed from the start.
TEST(BledyXML, AFileOverTheLimitIsRefusedByItsSizeNamingTheLimit)
{
    QTemporaryDir folder;
    struct Case {
        const char* what;
        qint64 size;
    } cases[] = {
        {"just over the limit", NajwiekszyDokumentXML + 1},
        {"4 GiB and a valid document's length", (qint64(1) << 32) + 40},
    };
    for (const Case& c : cases) {
        const QString plik = folder.filePath(QStringLiteral("duży plik.xml"));
        {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("<?xml version=\"1.0\"?><JPK>ok</JPK>");
            ASSERT_TRUE(f.resize(c.size)) << c.what;   // sparse: no disk is used
        }
        TXmlDocument doc;
        try {
            doc.LoadFromFile(plik);
            ADD_FAILURE() << c.what << ": read";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Plik XML jest za duży:"))) << c.what;
            EXPECT_TRUE(e.Message().contains(QStringLiteral("do 512 MB"))) << c.what;
            EXPECT_TRUE(e.Message().endsWith(plik)) << c.what;
        }
        EXPECT_EQ(doc.Root(), nullptr) << c.what;
        EXPECT_FALSE(woxXML_Waliduj(plik)) << c.what;
        EXPECT_TRUE(woxXML_LastFindings().value(0).startsWith(QStringLiteral("Plik XML jest za duży:"))) << c.what;
        QFile::remove(plik);
    }
}
