// The FA(3) path and field catalogues: both tables agree with the binding (every path is walked
// through real properties, every field names a real element of its path), the captions that
// matter, and reading: every valued single field of an official sample reads its text, the
// document stays byte for byte the same, and a missing element is read as nothing and never added.
#include "ksef/model/ksefSchema.h"
#include "ksef/model/ksefSchemaDefsPaths.h"
#include "ksef/model/ksefSchemaFields.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace {

// Hands back the raw bytes, so one buffer can feed both the binding and the separate libxml
// lookup. EXPECT stands here because gtest's ASSERT macros need a function returning void; when
// the file can't be opened the test is marked failed and the caller goes on with an empty array.
QByteArray probka1()
{
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The texts of every element an XPath (prefix t: = FA(3)) finds in the raw bytes.
QStringList znalezione(const QByteArray& xml, const QString& xpath)
{
    QStringList out;
    // The lookup parses the bytes itself and shares nothing with the binding under test, so an
    // error in the binding can't hide by showing up on both sides. XML_PARSE_NONET keeps the
    // parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "x.xml", nullptr, XML_PARSE_NONET);
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    xmlXPathRegisterNs(ctx, BAD_CAST "t", BAD_CAST FA3Namespace);
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST xpath.toUtf8().constData(), ctx);
    // A bad expression gives a null result and a non-node result has no node set; both end as an
    // empty list, which callers read as "no such element".
    for (int i = 0; r && r->nodesetval && i < r->nodesetval->nodeNr; ++i) {
        // xmlNodeGetContent allocates a new string, so each one is copied into a QString and then
        // given back with xmlFree.
        xmlChar* c = xmlNodeGetContent(r->nodesetval->nodeTab[i]);
        out << QString::fromUtf8(reinterpret_cast<const char*>(c));
        xmlFree(c);
    }
    // The result points at nodes owned by the document, so the document is freed last.
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return out;
}

// XPath 1.0 has no default namespace: an unprefixed step would match only elements in no
// namespace, so every step gets t:. For example /Faktura/Fa becomes /t:Faktura/t:Fa; the empty
// part before the leading slash is skipped.
QString prefiksowana(const QString& path)
{
    QString out;
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        out += QStringLiteral("/t:") + step;
    return out;
}

// The element of the class that a path's last step names, reached through the binding's own
// properties; empty when a step is no property.
QString klasaKroku(const QString& path, bool* lista)
{
    // The first step is the root element, which is no property of any class. It is dropped, and
    // the walk starts from the root's class instead.
    QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    steps.removeFirst();
    const TFaKlasa* k = FaKlasa(QStringLiteral("TXMLFaktura"));
    for (const QString& s : steps) {
        // Each step is looked up in the class reached by the step before it. The list flag is
        // overwritten on every step, so at the end it describes the last one.
        const TFaWlasciwosc* p = k ? k->Wlasciwosc(s) : nullptr;
        if (!p)
            return QString();
        *lista = p->Rodzaj == TFaRodzaj::Lista || p->Rodzaj == TFaRodzaj::ListaTekstow;
        // A property without a class ends the walk. A list of texts answers with the marker
        // "tekst", which counts as found; a plain value gives the empty string, so a path must not
        // end on one.
        if (!p->Klasa)
            return p->Rodzaj == TFaRodzaj::ListaTekstow ? QStringLiteral("tekst") : QString();
        k = p->Klasa;
    }
    return k ? k->Nazwa : QString();
}

// Numbers run from 1 to LiczbaSciezekKSEF. Each path must start at the root and be walkable by
// klasaKroku, which ties the hand-kept path table to the binding.
TEST(KatalogSciezekKSEF, EveryPathIsAWalkThroughTheBinding)
{
    int sciezek = 0;
    for (int p = 1; p <= LiczbaSciezekKSEF; ++p) {
        const QString xp = TwoxKsefXmlPath::XPath(TTypSciezkiKSEF(p));
        ASSERT_TRUE(xp.startsWith(QStringLiteral("/Faktura/"))) << p;
        bool lista = false;
        const QString klasa = klasaKroku(xp, &lista);
        EXPECT_FALSE(klasa.isEmpty()) << xp.toStdString();
        // A repeating path's item class is the binding's class of that element.
        if (!TwoxKsefXmlPath::KlasaElementu(TTypSciezkiKSEF(p)).isEmpty() && !TwoxKsefXmlPath::WKolekcji(TTypSciezkiKSEF(p))) {
            // Paths inside a repeating element are left out of this comparison, as are those for
            // which the catalogue names no item class.
            EXPECT_EQ(TwoxKsefXmlPath::KlasaElementu(TTypSciezkiKSEF(p)), klasa) << xp.toStdString();
        }
        ++sciezek;
    }
    // The loop follows the constant, so the literal count is what notices a path added or dropped
    // together with it.
    EXPECT_EQ(sciezek, 64);
    // 0 and 65 lie just outside the range 1 to 64. They must give an empty path and no collection.
    for (int p : {0, 65, 255}) {
        EXPECT_TRUE(TwoxKsefXmlPath::XPath(TTypSciezkiKSEF(p)).isEmpty());
        EXPECT_FALSE(TwoxKsefXmlPath::JestKolekcja(TTypSciezkiKSEF(p)));
    }
}

TEST(KatalogSciezekKSEF, RepeatingAndNestedKinds)
{
    // The two flags are independent: path 13 is a collection, 14 lies inside one, 17 is both and
    // 20 is neither.
    struct Przypadek {
        int path;
        bool kolekcja, wKolekcji;
    };
    const Przypadek przypadki[] = {{13, true, false}, {14, false, true}, {17, true, true}, {20, false, false},
                                   {57, true, true},  {64, false, false}, {19, false, false}, {51, true, false}};
    for (const Przypadek& c : przypadki) {
        EXPECT_EQ(TwoxKsefXmlPath::JestKolekcja(TTypSciezkiKSEF(c.path)), c.kolekcja) << c.path;
        EXPECT_EQ(TwoxKsefXmlPath::WKolekcji(TTypSciezkiKSEF(c.path)), c.wKolekcji) << c.path;
    }
    EXPECT_EQ(TwoxKsefXmlPath::KlasaKolekcji(17), QStringLiteral("TXMLFaktura_Podmiot3_DaneKontaktoweList"));
    // Path 51 is a collection, yet it has no item class.
    EXPECT_TRUE(TwoxKsefXmlPath::KlasaElementu(51).isEmpty());

    const TXMLFaktura root = LoadFakturaXML(probka1());
    // Path 17 lies inside another repeating element, so the root alone can't tell which parent is
    // meant. The lookup answers with no value and an unassigned node.
    EXPECT_FALSE(TwoxKsefXmlPath::Kolekcja(root, 17).has_value());
    EXPECT_FALSE(TwoxKsefXmlPath::Wezel(root, 17).Przypisany());
    // Two lists of one class, over different elements.
    TXMLFaktura doc = LoadFakturaXML(probka1());
    doc.Fa().Node(QStringLiteral("Platnosc")).List(QStringLiteral("RachunekBankowy")).Add().SetText(QStringLiteral("NrRB"), QStringLiteral("1"));
    const auto rb = TwoxKsefXmlPath::Kolekcja(doc, 44);
    const auto rbf = TwoxKsefXmlPath::Kolekcja(doc, 45);
    // The results are optionals that are dereferenced below, so the test has to stop here if
    // either is empty.
    ASSERT_TRUE(rb && rbf);
    EXPECT_EQ(rb->ItemTag(), QStringLiteral("RachunekBankowy"));
    EXPECT_EQ(rbf->ItemTag(), QStringLiteral("RachunekBankowyFaktora"));
    EXPECT_EQ(rb->ClassName(), rbf->ClassName());
}

// Goes from a field to its path, from the path to the binding's class, and there looks for the
// field's element. A catalogue name that differs from the schema's is translated first.
TEST(KatalogPolKSEF, EveryFieldIsAnElementOfItsPath)
{
    int pol = 0;
    for (int f = 1; f <= LiczbaPolKSEF; ++f) {
        const TTypSciezkiKSEF p = TwoxKsefXmlField::Sciezka(TTypPolaKSEF(f));
        // The fields of one path are numbered without gaps.
        if (f > 1 && TwoxKsefXmlField::Sciezka(TTypPolaKSEF(f - 1)) != p)
            for (int g = 1; g < f - 1; ++g)
                EXPECT_NE(TwoxKsefXmlField::Sciezka(TTypPolaKSEF(g)), p) << f;
        bool lista = false;
        const TFaKlasa* k = FaKlasa(klasaKroku(TwoxKsefXmlPath::XPath(p), &lista));
        ASSERT_NE(k, nullptr) << f;
        // E-mail and telephone names lose their last character, so Email1 is looked up as Email.
        // Another name with an underscore loses everything up to the first one, but only if the
        // whole name is no property; a name that is a property as it stands is kept.
        QString e = TwoxKsefXmlField::Element(TTypPolaKSEF(f));
        if (e.startsWith(QLatin1String("Email")) || e.startsWith(QLatin1String("Telefon")))
            e.chop(1);
        else if (const QString prefix = QStringLiteral("_"); e.contains(prefix) && !k->Wlasciwosc(e))
            e = e.mid(e.indexOf(prefix) + 1);
        EXPECT_NE(k->Wlasciwosc(e), nullptr) << f << " " << e.toStdString();
        EXPECT_FALSE(TwoxKsefXmlField::Opis(TTypPolaKSEF(f)).isEmpty());
        ++pol;
    }
    EXPECT_EQ(pol, 231);
}

TEST(KatalogPolKSEF, CaptionsTypesAndOccurrence)
{
    // Expected caption, type number, occurrence and identifier kind of one field. The rows for 0
    // and 232 lie just outside 1 to 231 and expect empty or neutral answers.
    struct Przypadek {
        int pole;
        const char* opis;
        int typ, krotnosc;
        TAlgo algo;
    };
    const Przypadek przypadki[] = {
        {6, "Kod kraju", 2, 1, algoKrajISO},          {28, "Kod innego kraju", 2, 1, algoKrajISO},
        {206, "WartoscZamowienia", 7, 1, algoNic},     {116, "Metoda kasowa", 3, 1, algoNic},
        {80, "Netto 23%", 7, 1, algoNic},              {76, "Data wystawienia", 2, 1, algoNic},
        {45, "Telefon", 2, 1, algoTelefon},            {46, "ID nabywcy", 2, 2, algoIdNabywcy},
        // The złoty VAT is the W element.
        {81, "VAT 23%", 7, 1, algoNic},                {82, "VAT 23% PLN", 7, 1, algoNic},
        {90, "VAT taxi", 7, 1, algoNic},               {91, "VAT taxi PLN", 7, 1, algoNic},
        {4, "NIP", 2, 1, algoNIPpl},                   {231, "BDO", 2, 2, algoBDO},
        {0, "", 0, 0, algoNic},                        {232, "", 0, 0, algoNic},
    };
    for (const Przypadek& c : przypadki) {
        EXPECT_EQ(TwoxKsefXmlField::Opis(TTypPolaKSEF(c.pole)), QString::fromUtf8(c.opis)) << c.pole;
        EXPECT_EQ(TwoxKsefXmlField::Typ(TTypPolaKSEF(c.pole)), c.typ) << c.pole;
        EXPECT_EQ(TwoxKsefXmlField::Krotnosc(TTypPolaKSEF(c.pole)), c.krotnosc) << c.pole;
        EXPECT_EQ(TwoxKsefXmlField::Algo(TTypPolaKSEF(c.pole)), c.algo) << c.pole;
    }
    EXPECT_EQ(TwoxKsefXmlField::NazwaTypu(80), QStringLiteral("currency"));
    EXPECT_EQ(TwoxKsefXmlField::OpisIdentyfikatora(4), NazwaAlgo(algoNIPpl));
    EXPECT_TRUE(TwoxKsefXmlField::OpisIdentyfikatora(76).isEmpty());
}

// Where the schema's element differs from the catalogue's name.
const QMap<int, QString> schematowe{
    {14, "/t:Faktura/t:Podmiot1/t:DaneKontaktowe[1]/t:Email"}, {17, "/t:Faktura/t:Podmiot1/t:DaneKontaktowe[1]/t:Telefon"},
    {15, "/t:Faktura/t:Podmiot1/t:DaneKontaktowe[2]/t:Email"}, {41, "/t:Faktura/t:Podmiot2/t:DaneKontaktowe[2]/t:Email"},
    {40, "/t:Faktura/t:Podmiot2/t:DaneKontaktowe[1]/t:Email"}, {43, "/t:Faktura/t:Podmiot2/t:DaneKontaktowe[1]/t:Telefon"},
    {114, "/t:Faktura/t:Fa/t:OkresFa/t:P_6_Od"},               {115, "/t:Faktura/t:Fa/t:OkresFa/t:P_6_Do"},
    {188, "/t:Faktura/t:Fa/t:Platnosc/t:IPKSeF"},
};

TEST(KatalogPolKSEF, SingleFieldsReadTheSampleWithoutChangingIt)
{
    const QByteArray xml = probka1();
    const TXMLFaktura root = LoadFakturaXML(xml);
    // Serialised before any reading, so the comparison at the end shows whether a lookup altered
    // the tree.
    const QByteArray przed = root.Xml();
    int wartosci = 0;
    for (int f = 1; f <= LiczbaPolKSEF; ++f) {
        const QVariant v = TwoxKsefXmlField::Wartosc(TTypPolaKSEF(f), root);
        // A field whose occurrence is not 1 has no single value under the root. It must read as
        // invalid, and there is nothing to compare it with.
        if (TwoxKsefXmlField::Krotnosc(TTypPolaKSEF(f)) != 1) {
            EXPECT_FALSE(v.isValid()) << f;
            continue;
        }
        // The default XPath is the field's path with its element name appended; the map above
        // replaces it where the schema spells the element differently.
        const QString xp = schematowe.value(
            f, prefiksowana(TwoxKsefXmlPath::XPath(TwoxKsefXmlField::Sciezka(TTypPolaKSEF(f)))) + QStringLiteral("/t:")
                   + TwoxKsefXmlField::Element(TTypPolaKSEF(f)));
        const QStringList w = znalezione(xml, xp);
        if (w.isEmpty()) {
            EXPECT_FALSE(v.isValid()) << f;
        } else {
            EXPECT_EQ(v.toString(), w.first()) << f << " " << xp.toStdString();
            ++wartosci;
        }
    }
    // A field absent on both sides passes the loop, so without this lower bound a reader that
    // found nothing in an empty sample would pass too.
    EXPECT_GE(wartosci, 40);
    EXPECT_EQ(TwoxKsefXmlField::Wartosc(78, root).toString(), QStringLiteral("FV2026/02/150"));
    EXPECT_EQ(TwoxKsefXmlField::Wartosc(14, root).toString(), znalezione(xml, schematowe[14]).value(0));
    EXPECT_FALSE(TwoxKsefXmlField::Wartosc(151, root).isValid());   // a line field is never read singly
    EXPECT_EQ(root.Xml(), przed);
}

TEST(KatalogPolKSEF, AMissingElementIsNothingAndNothingIsAdded)
{
    QByteArray xml = probka1();
    const qsizetype a = xml.indexOf("<P_1M>");
    const qsizetype b = xml.indexOf("</P_1M>");
    // indexOf gives -1 for a missing tag. Both tags must be found in this order, or the removal
    // below would cut the wrong bytes.
    ASSERT_TRUE(a > 0 && b > a);
    // The closing tag is 7 characters long, so the cut runs from the start of the opening tag to
    // the end of the closing one.
    xml.remove(a, b + 7 - a);
    const TXMLFaktura root = LoadFakturaXML(xml);
    const QByteArray przed = root.Xml();
    // The element has to be absent before the reads; otherwise the same check after them would not
    // show that reading added nothing.
    ASSERT_FALSE(root.Fa().Node(QStringLiteral("Podmiot1K")).Istnieje());
    EXPECT_FALSE(TwoxKsefXmlField::Wartosc(77, root).isValid());
    EXPECT_FALSE(TwoxKsefXmlField::Wartosc(140, root).isValid());
    EXPECT_FALSE(TwoxKsefXmlPath::Wezel(root, 28).Istnieje());
    EXPECT_FALSE(root.Fa().Node(QStringLiteral("Podmiot1K")).Istnieje());
    EXPECT_EQ(root.Xml(), przed);
}

} // namespace
