// The FA(3) binding: documents created, loaded and saved; element order; number forms; lists;
// and the promise that reading never changes a document.
#include "ksef/model/ksefSchema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <functional>

#include <libxml/c14n.h>
#include <libxml/parser.h>

namespace {

const QString kNs = QString::fromLatin1(FA3Namespace);

std::string xmlOf(const TXMLFaktura& f) { return f.Xml().toStdString(); }

// Where an element first appears in the saved text; -1 when absent.
int posOf(const TXMLFaktura& f, const char* tag) { return int(f.Xml().indexOf(QByteArray(QByteArray("<") + tag))); }

QStringList sampleFiles()
{
    QDir dir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples"));
    QStringList out;
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// W3C canonical XML 1.0 with comments, as xmllint --c14n writes it.
QByteArray canonical(const QByteArray& xml)
{
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return {};
    xmlChar* out = nullptr;
    const int n = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 1, &out);
    QByteArray result(reinterpret_cast<const char*>(out), n);
    xmlFree(out);
    xmlFreeDoc(doc);
    return result;
}

// Reads every property of a node and everything below it, missing elements included.
void readEverything(const TXMLFaNode& node, int depth = 0)
{
    ASSERT_LT(depth, 12);
    for (const TFaKlasa* k = &node.Klasa(); k; k = k->Przodek) {
        for (const TFaWlasciwosc& p : k->Wlasciwosci) {
            switch (p.Rodzaj) {
            case TFaRodzaj::Tekst: (void)node.Text(p.Nazwa); break;
            case TFaRodzaj::Calkowita: (void)node.Integer(p.Nazwa); break;
            case TFaRodzaj::Flaga: (void)node.Flag(p.Nazwa); break;
            case TFaRodzaj::Dziesietna2:
            case TFaRodzaj::Dziesietna4: (void)node.Decimal(p.Nazwa); break;
            case TFaRodzaj::Atrybut: (void)node.Attribute(p.Nazwa); break;
            case TFaRodzaj::Wezel: readEverything(node.Node(p.Nazwa), depth + 1); break;
            case TFaRodzaj::Lista:
            case TFaRodzaj::ListaTekstow: {
                TXMLFaList list = node.List(p.Nazwa);
                for (int i = 0; i < list.Count(); ++i) {
                    if (list.Tekstowa()) {
                        (void)list.Texts(i);
                    } else {
                        readEverything(list.Items(i), depth + 1);
                    }
                }
                break;
            }
            }
        }
    }
    if (node.ClassName() == QLatin1String("TXMLTNaglowek_KodFormularza")
        || node.ClassName() == QLatin1String("TXMLFaktura_Zalacznik_BlokDanych_Tabela_TNaglowek_Kol_NKom"))
        (void)node.OwnText();
}

TEST(FaBinding, NewDocumentHoldsOnlyTheDeclarationAndAnEmptyFaktura)
{
    const TXMLFaktura f = NewFaktura();
    EXPECT_EQ(xmlOf(f), "<?xml version=\"1.0\"?>\n<Faktura xmlns=\"" + kNs.toStdString() + "\"/>\n");
    EXPECT_EQ(f.ClassName(), QStringLiteral("TXMLFaktura"));
    EXPECT_EQ(f.NamespaceURI(), kNs);
    EXPECT_TRUE(f.Prefix().isEmpty());
}

TEST(FaBinding, ElementsStandInTheOrderFirstReachedAndReadingAddsNothing)
{
    TXMLFaktura f = NewFaktura();
    const QByteArray empty = f.Xml();
    TXMLFaNode fa = f.Fa();
    EXPECT_EQ(fa.Text(QStringLiteral("P_2")), QString());
    EXPECT_EQ(fa.Node(QStringLiteral("Adnotacje")).Flag(QStringLiteral("P_16")), 0);
    EXPECT_EQ(fa.List(QStringLiteral("FaWiersz")).Count(), 0);
    EXPECT_FALSE(fa.Istnieje());
    EXPECT_EQ(f.Xml(), empty) << "reading created elements";

    // Fa was reached before Naglowek, so it stands first although written last.
    f.Naglowek().SetText(QStringLiteral("SystemInfo"), QStringLiteral("woxvelto"));
    fa.SetText(QStringLiteral("P_2"), QStringLiteral("FV/1/2026"));
    EXPECT_TRUE(fa.Istnieje());
    EXPECT_LT(posOf(f, "Fa>"), posOf(f, "Naglowek>"));
    EXPECT_EQ(fa, f.Fa());

    // Writing a property twice leaves one element with the second text.
    fa.SetText(QStringLiteral("P_2"), QStringLiteral("FV/2/2026"));
    EXPECT_EQ(f.Xml().count("<P_2>"), 1);
    EXPECT_EQ(f.Fa().Text(QStringLiteral("P_2")), QStringLiteral("FV/2/2026"));

    // A child reached through a node that did not exist yet lands below it.
    TXMLFaNode zw = f.Fa().Node(QStringLiteral("Adnotacje")).Node(QStringLiteral("Zwolnienie"));
    f.Fa().SetDecimal(QStringLiteral("P_15"), Currency::fromInt(5));
    zw.SetFlag(QStringLiteral("P_19N"), 1);
    EXPECT_NE(f.Xml().indexOf("<Adnotacje><Zwolnienie><P_19N>1</P_19N></Zwolnienie></Adnotacje>"), -1) << xmlOf(f);
    // Adnotacje was reached before P_15 was written: it stands before P_15.
    EXPECT_LT(posOf(f, "Adnotacje"), posOf(f, "P_15"));
}

TEST(FaBinding, ReachingChildrenInSchemaOrderWritesSchemaOrder)
{
    TXMLFaktura f = NewFaktura();
    TXMLFaNode wiersz = f.Fa().List(QStringLiteral("FaWiersz")).Add();
    wiersz.SetDecimal(QStringLiteral("P_11"), Currency::fromInt(10));
    wiersz.SetDecimal(QStringLiteral("P_8B"), Currency::fromInt(1));
    EXPECT_LT(posOf(f, "P_11"), posOf(f, "P_8B")) << "writing order, not schema order";

    TXMLFaList p3 = f.Podmiot3();
    f.Fa().SetText(QStringLiteral("KodWaluty"), QStringLiteral("PLN"));
    p3.Add().SetInteger(QStringLiteral("Rola"), 2);
    EXPECT_LT(posOf(f, "Fa>"), posOf(f, "Podmiot3>"));
}

TEST(FaBinding, PrefixedRootKeepsItsPrefixAndForeignRootsAreRefused)
{
    const QString prefixed = QStringLiteral("<p:Faktura xmlns:p=\"%1\"><p:Naglowek/></p:Faktura>").arg(kNs);
    TXMLFaktura f = LoadFakturaXML(prefixed);
    f.Fa().SetText(QStringLiteral("P_2"), QStringLiteral("A/1"));
    EXPECT_NE(f.Xml().indexOf("<p:Fa><p:P_2>A/1</p:P_2></p:Fa>"), -1) << xmlOf(f);
    EXPECT_EQ(f.Xml().count("xmlns"), 1);
    EXPECT_EQ(f.Fa().Prefix(), QStringLiteral("p"));

    const char* refused[] = {
        "<Faktura xmlns=\"http://crd.gov.pl/wzor/2023/06/29/12648/\"/>",  // FA(2)
        "<Faktura/>",                                                   // no namespace
        "<Fa xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\"/>",     // another element
    };
    for (const char* text : refused)
        EXPECT_THROW(LoadFakturaXML(QString::fromLatin1(text)), Exception) << text;
    EXPECT_THROW(LoadFakturaXML(QStringLiteral("<Faktura xmlns=\"%1\">").arg(kNs)), Exception);
    EXPECT_THROW(LoadFaktura(QStringLiteral("/nonexistent/faktura.xml")), Exception);
}

TEST(FaBinding, NumberFormsWrittenAndRead)
{
    struct Case {
        const char* cls;
        const char* prop;
        Currency value;
        const char* text;
    };
    const Case cases[] = {
        {"Fa", "P_13_1", Currency::fromInt(1500), "1500"},
        {"Fa", "P_13_1", Currency::fromUnits(15005000), "1500.50"},
        {"Fa", "KursWalutyZ", Currency::fromUnits(42500), "4.2500"},
        {"Fa", "KursWalutyZ", Currency::fromInt(4), "4"},
        {"Fa", "P_15", Currency::fromUnits(100050), "10.01"},
        {"Fa", "P_15", Currency::fromUnits(100010), "10.00"},
        {"Fa", "P_15", Currency::fromUnits(999990), "100.00"},
        {"Fa", "P_15", Currency::fromUnits(-12345), "-1.23"},
    };
    for (const Case& c : cases) {
        TXMLFaktura f = NewFaktura();
        f.Fa().SetDecimal(QString::fromLatin1(c.prop), c.value);
        const QString expected = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(c.prop), QLatin1String(c.text));
        EXPECT_NE(f.Xml().indexOf(expected.toUtf8()), -1) << c.prop << " " << c.text << ": " << xmlOf(f);
    }

    struct ReadCase {
        const char* text;
        qint64 units;  // of P_15 read back
    };
    const ReadCase reads[] = {{"1500", 15000000}, {"1500.5", 15005000}, {"12,50", 0}, {"12 50", 0},
                              {"1.2.3", 0},       {"abc", 0},           {"12.345678", 123457}};
    for (const ReadCase& r : reads) {
        const TXMLFaktura f = LoadFakturaXML(QStringLiteral("<Faktura xmlns=\"%1\"><Fa><P_15>%2</P_15></Fa></Faktura>")
                                                 .arg(kNs, QLatin1String(r.text)));
        EXPECT_EQ(f.Fa().Decimal(QStringLiteral("P_15")).units(), r.units) << r.text;
    }

    struct IntCase {
        const char* text;
        int value;  // -1000: range error
    };
    const IntCase flags[] = {{"1", 1}, {" 3 ", 3}, {"-128", -128}, {"127", 127}, {"200", -1000},
                             {"-129", -1000}, {"x", 0}, {"", 0}, {"99999999999", 0}};
    for (const IntCase& c : flags) {
        const TXMLFaktura f = LoadFakturaXML(
            QStringLiteral("<Faktura xmlns=\"%1\"><Fa><Adnotacje><P_16>%2</P_16></Adnotacje><TypKorekty>%2</TypKorekty></Fa></Faktura>")
                .arg(kNs, QLatin1String(c.text)));
        if (c.value == -1000) {
            EXPECT_THROW(f.Fa().Node(QStringLiteral("Adnotacje")).Flag(QStringLiteral("P_16")), Exception) << c.text;
        } else {
            EXPECT_EQ(f.Fa().Node(QStringLiteral("Adnotacje")).Flag(QStringLiteral("P_16")), c.value) << c.text;
        }
    }
    const TXMLFaktura big = LoadFakturaXML(QStringLiteral("<Faktura xmlns=\"%1\"><Fa><TypKorekty>2</TypKorekty><Platnosc>"
                                                          "<FormaPlatnosci>99999999999</FormaPlatnosci></Platnosc></Fa></Faktura>").arg(kNs));
    EXPECT_EQ(big.Fa().Integer(QStringLiteral("TypKorekty")), 2);
    EXPECT_EQ(big.Fa().Node(QStringLiteral("Platnosc")).Integer(QStringLiteral("FormaPlatnosci")), 0);
}

TEST(FaBinding, KindsAndNamesAreChecked)
{
    TXMLFaktura f = NewFaktura();
    EXPECT_THROW(f.Fa().SetText(QStringLiteral("P_2x"), QStringLiteral("x")), Exception);
    EXPECT_THROW(f.Fa().SetText(QStringLiteral("P_15"), QStringLiteral("12,50")), Exception) << "amounts have one form";
    EXPECT_THROW(f.Fa().Decimal(QStringLiteral("P_2")), Exception);
    EXPECT_THROW(f.Fa().Node(QStringLiteral("FaWiersz")), Exception);
    // Text reads the raw text of any simple property.
    f.Fa().SetDecimal(QStringLiteral("P_15"), Currency::fromUnits(12500));
    EXPECT_EQ(f.Fa().Text(QStringLiteral("P_15")), QStringLiteral("1.25"));
    // An element with other content than one text cannot be read as text.
    const TXMLFaktura mixed = LoadFakturaXML(QStringLiteral("<Faktura xmlns=\"%1\"><Fa><P_2>a<!--x-->b</P_2></Fa></Faktura>").arg(kNs));
    EXPECT_THROW(mixed.Fa().Text(QStringLiteral("P_2")), Exception);
    EXPECT_THROW(const_cast<TXMLFaktura&>(mixed).Fa().SetText(QStringLiteral("P_2"), QStringLiteral("c")), Exception);
}

TEST(FaBinding, ClassesFollowTheSchema)
{
    TXMLFaktura f = NewFaktura();
    const TXMLFaNode sellerKoresp = f.Podmiot1().Node(QStringLiteral("AdresKoresp"));
    EXPECT_EQ(sellerKoresp.ClassName(), QStringLiteral("TXMLFaktura_Podmiot1_AdresKoresp"));
    EXPECT_TRUE(sellerKoresp.Klasa().DziedziczyPo(QStringLiteral("TXMLTAdres")));
    EXPECT_EQ(f.Podmiot2().Node(QStringLiteral("AdresKoresp")).ClassName(), QStringLiteral("TXMLTAdres"));
    const TXMLFaNode adres = f.Podmiot1().Node(QStringLiteral("AdresKoresp"));
    const_cast<TXMLFaNode&>(adres).SetText(QStringLiteral("KodKraju"), QStringLiteral("PL"));
    EXPECT_EQ(f.Podmiot1().Node(QStringLiteral("AdresKoresp")).Text(QStringLiteral("KodKraju")), QStringLiteral("PL"));
    EXPECT_EQ(f.Fa().List(QStringLiteral("FaWiersz")).ClassName(), QStringLiteral("TXMLFaktura_Fa_FaWierszList"));
    EXPECT_EQ(f.Fa().List(QStringLiteral("WZ")).ClassName(), QStringLiteral("TXMLTZnakowyList"));

    // Every class named by a property is defined, and every class is reachable from the root.
    QSet<QString> reached;
    std::function<void(const TFaKlasa*)> walk = [&](const TFaKlasa* k) {
        if (!k || reached.contains(k->Nazwa))
            return;
        reached.insert(k->Nazwa);
        walk(k->Przodek);
        for (const TFaWlasciwosc& p : k->Wlasciwosci) {
            if (p.Rodzaj == TFaRodzaj::Wezel || p.Rodzaj == TFaRodzaj::Lista) {
                ASSERT_NE(p.Klasa, nullptr) << k->Nazwa.toStdString() << "." << p.Nazwa.toStdString();
            }
            walk(p.Klasa);
        }
    };
    walk(FaKlasa(QStringLiteral("TXMLFaktura")));
    for (const QString& name : FaKlasy())
        EXPECT_TRUE(reached.contains(name)) << name.toStdString();
}

TEST(FaBinding, ListsCountAddInsertAndRemoveTheirOwnItems)
{
    TXMLFaktura f = NewFaktura();
    TXMLFaNode platnosc = f.Fa().Node(QStringLiteral("Platnosc"));
    TXMLFaList konta = platnosc.List(QStringLiteral("RachunekBankowy"));
    TXMLFaList faktor = platnosc.List(QStringLiteral("RachunekBankowyFaktora"));
    konta.Add().SetText(QStringLiteral("NrRB"), QStringLiteral("111"));
    konta.Add().SetText(QStringLiteral("NrRB"), QStringLiteral("222"));
    EXPECT_EQ(konta.Count(), 2);
    EXPECT_EQ(faktor.Count(), 0);
    EXPECT_EQ(konta.Items(1).Text(QStringLiteral("NrRB")), QStringLiteral("222"));
    // Insert counts every child of the owner: position 0 goes before the first account.
    konta.Insert(0).SetText(QStringLiteral("NrRB"), QStringLiteral("000"));
    EXPECT_EQ(konta.Items(0).Text(QStringLiteral("NrRB")), QStringLiteral("000"));
    EXPECT_THROW(konta.Insert(7), Exception);
    EXPECT_THROW(konta.Items(3), Exception);
    TXMLFaNode middle = konta.Items(1);
    EXPECT_EQ(konta.Remove(middle), 1);
    EXPECT_EQ(konta.Count(), 2);
    // A handle to a removed item stays usable and changes nothing in the document.
    const QByteArray before = f.Xml();
    middle.SetText(QStringLiteral("SWIFT"), QStringLiteral("X"));
    EXPECT_EQ(f.Xml(), before);
    konta.Delete(0);
    EXPECT_EQ(konta.Items(0).Text(QStringLiteral("NrRB")), QStringLiteral("222"));
    faktor.Add();
    konta.Clear();
    EXPECT_EQ(konta.Count(), 0);
    EXPECT_EQ(faktor.Count(), 1);
}

// A list keeps its items between reads (a received invoice of 10 000 rows is read item by item);
// every change of its owner's children, through any handle or path, is seen by the next read of
// the list, of Ile and of Element.
TEST(FaBinding, AListReadOnceSeesEveryLaterChangeOfItsOwner)
{
    const QString tekst = QStringLiteral("<Faktura xmlns=\"%1\"><Fa><P_2>A</P_2><FaWiersz><NrWierszaFa>1</NrWierszaFa></FaWiersz>"
                                         "<FaWiersz><NrWierszaFa>2</NrWierszaFa></FaWiersz><FaWiersz><NrWierszaFa>3</NrWierszaFa>"
                                         "</FaWiersz></Fa></Faktura>").arg(kNs);
    const TXMLFaktura inna = LoadFakturaXML(QString(tekst).replace(QStringLiteral(">1<"), QStringLiteral(">9<")));
    const QString w = QStringLiteral("FaWiersz"), nr = QStringLiteral("NrWierszaFa");
    struct Przypadek {
        const char* zmiana;
        std::function<void(TXMLFaNode fa)> zmien;
        QStringList wiersze;
    };
    const Przypadek przypadki[] = {
        {"append through another handle", [&](TXMLFaNode fa) { fa.List(w).Add().SetText(nr, QStringLiteral("4")); },
         {"1", "2", "3", "4"}},
        {"insert through another handle", [&](TXMLFaNode fa) { fa.List(w).Insert(0).SetText(nr, QStringLiteral("0")); },
         {"0", "1", "2", "3"}},
        {"delete through another handle", [&](TXMLFaNode fa) { fa.List(w).Delete(1); }, {"1", "3"}},
        {"remove an item", [&](TXMLFaNode fa) { EXPECT_EQ(fa.List(w).Remove(fa.Element(w, 0)), 0); }, {"2", "3"}},
        {"clear", [&](TXMLFaNode fa) { fa.List(w).Clear(); }, {}},
        {"copy of another document's row", [&](TXMLFaNode fa) { fa.Kopiuj(inna.Fa().Element(w, 0)); }, {"1", "2", "3", "9"}},
        {"a sibling of another name written", [&](TXMLFaNode fa) { fa.SetText(QStringLiteral("P_1"), QStringLiteral("2026-06-15")); },
         {"1", "2", "3"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zmiana);
        const TXMLFaktura f = LoadFakturaXML(tekst);
        TXMLFaNode fa = f.Fa();
        const TXMLFaList lista = fa.List(w);
        // every way of reading the list has read it before the change
        ASSERT_EQ(lista.Count(), 3);
        ASSERT_EQ(lista.Items(2).Text(nr), QStringLiteral("3"));
        ASSERT_EQ(fa.Ile(w), 3);
        ASSERT_EQ(fa.Element(w, 1).Text(nr), QStringLiteral("2"));
        p.zmien(fa);
        QStringList zLisy, zElementow;
        for (int i = 0; i < lista.Count(); ++i)
            zLisy << lista.Items(i).Text(nr);
        for (int i = 0; i < fa.Ile(w); ++i)
            zElementow << fa.Element(w, i).Text(nr);
        EXPECT_EQ(zLisy, p.wiersze);
        EXPECT_EQ(zElementow, p.wiersze);
        EXPECT_FALSE(fa.Element(w, int(p.wiersze.size())).Przypisany());
        EXPECT_THROW(lista.Items(int(p.wiersze.size())), Exception);
        // the document written says the same
        EXPECT_EQ(f.Xml().count("<FaWiersz>"), p.wiersze.size());
    }
}

TEST(FaBinding, TextListsAndCollectionElements)
{
    TXMLFaktura f = NewFaktura();
    TXMLFaNode warunki = f.Fa().Node(QStringLiteral("WarunkiTransakcji"));
    warunki.SetText(QStringLiteral("WarunkiDostawy"), QStringLiteral("FOB"));
    TXMLFaList partie = warunki.List(QStringLiteral("NrPartiiTowaru"));
    partie.Add(QStringLiteral("FV/1/2025"));
    EXPECT_EQ(partie.Count(), 1);
    EXPECT_EQ(partie.Texts(0), QStringLiteral("FV/1/2025"));
    EXPECT_NE(f.Xml().indexOf("<WarunkiDostawy>FOB</WarunkiDostawy><NrPartiiTowaru>FV/1/2025</NrPartiiTowaru></WarunkiTransakcji>"), -1);

    TXMLFaList bloki = f.Zalacznik().AsList();
    TXMLFaNode blok = bloki.Add();
    blok.SetText(QStringLiteral("ZNaglowek"), QStringLiteral("Dane"));
    TXMLFaNode tabela = blok.List(QStringLiteral("Tabela")).Add();
    TXMLFaList wiersz = tabela.List(QStringLiteral("Wiersz")).Add().AsList();
    wiersz.Add(QStringLiteral("a & <b>"));
    EXPECT_EQ(wiersz.Texts(0), QStringLiteral("a & <b>"));
    TXMLFaNode kol = tabela.Node(QStringLiteral("TNaglowek")).AsList().Add();
    kol.SetAttribute(QStringLiteral("Typ"), QStringLiteral("txt"));
    kol.SetAttribute(QStringLiteral("Typ"), QStringLiteral("dec"));
    kol.Node(QStringLiteral("NKom")).SetOwnText(QStringLiteral("Kwota"));
    EXPECT_EQ(kol.Attribute(QStringLiteral("Typ")), QStringLiteral("dec"));
    EXPECT_EQ(f.Xml().count("Typ="), 1);
    EXPECT_EQ(bloki.Count(), 1);
    EXPECT_NE(f.Xml().indexOf("<WKom>a &amp; &lt;b&gt;</WKom>"), -1) << xmlOf(f);

    // The round trip of what was built.
    const TXMLFaktura again = LoadFakturaXML(f.Xml());
    EXPECT_EQ(again.Xml(), f.Xml());
    bloki.Clear();
    EXPECT_EQ(bloki.Count(), 0);
}

TEST(FaBinding, EntitiesAndDtdsOfReceivedTextAreNotExpanded)
{
    QFile secret(QDir::temp().filePath(QStringLiteral("wox_fa3_secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SEKRET");
    secret.close();
    const QString text = QStringLiteral("<!DOCTYPE Faktura [<!ENTITY x SYSTEM \"file://%1\">]>"
                                        "<Faktura xmlns=\"%2\"><Fa><P_2>&x;</P_2></Fa></Faktura>")
                             .arg(secret.fileName(), kNs);
    const TXMLFaktura f = LoadFakturaXML(text);
    EXPECT_FALSE(f.Xml().contains("SEKRET"));
    EXPECT_THROW(f.Fa().Text(QStringLiteral("P_2")), Exception) << "an entity reference is no text";
    secret.remove();
}

TEST(FaBinding, EverySampleLoadsReadsAndSavesUnchanged)
{
    const QStringList files = sampleFiles();
    ASSERT_GE(files.size(), 21);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray original = readFile(file);
        const TXMLFaktura f = LoadFaktura(file);
        EXPECT_FALSE(f.Fa().Text(QStringLiteral("P_2")).isEmpty());
        EXPECT_EQ(f.Fa().List(QStringLiteral("FaWiersz")).Count(), original.count("<FaWiersz>"));
        EXPECT_EQ(f.Podmiot3().Count(), original.count("<Podmiot3>"));
        for (int i = 0; i < f.Podmiot3().Count(); ++i) {
            const TXMLFaNode dane = f.Podmiot3().Items(i).Node(QStringLiteral("DaneIdentyfikacyjne"));
            EXPECT_FALSE(dane.Text(QStringLiteral("Nazwa")).isEmpty() && dane.Text(QStringLiteral("NIP")).isEmpty());
        }
        if (f.Fa().List(QStringLiteral("FaWiersz")).Count() > 0) {
            EXPECT_FALSE(f.Fa().List(QStringLiteral("FaWiersz")).Items(0).Text(QStringLiteral("NrWierszaFa")).isEmpty());
        }

        // Byte for byte, CR LF line ends and the root tag's own line break included: the
        // stored file's hash is the one KSeF computed.
        const QByteArray saved = f.Xml();
        EXPECT_EQ(saved, original);
        readEverything(f);
        EXPECT_EQ(f.Xml(), original) << "reading changed the document";

        // Loaded from text too (a pasted invoice).
        const TXMLFaktura fromText = LoadFakturaXML(QString::fromUtf8(original));
        EXPECT_EQ(fromText.Xml(), original);
    }
}

// A received invoice that is only read keeps its bytes; the first write makes the document the
// written tree, with the change and everything else of the invoice.
TEST(FaBinding, ReadOnlyKeepsTheBytesAWriteWritesTheTree)
{
    const QByteArray bajty = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Faktura\r\n  xmlns=\"")
                             + FA3Namespace + "\">\r\n\t<Fa>\r\n\t\t<P_2>FV/1</P_2>\r\n\t</Fa>\r\n</Faktura>\r\n";
    const TXMLFaktura f = LoadFakturaXML(bajty);
    EXPECT_EQ(f.Fa().Text(QStringLiteral("P_2")), QStringLiteral("FV/1"));
    EXPECT_EQ(f.Xml(), bajty);
    // A declaration of another encoding is not the text's any more once it is a QString.
    const QString w1250 = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?><Faktura xmlns=\"%1\"><Fa><P_2>Ł</P_2></Fa></Faktura>").arg(kNs);
    const TXMLFaktura t = LoadFakturaXML(w1250);
    EXPECT_EQ(t.Fa().Text(QStringLiteral("P_2")), QStringLiteral("Ł"));
    EXPECT_EQ(LoadFakturaXML(t.Xml()).Fa().Text(QStringLiteral("P_2")), QStringLiteral("Ł"));

    for (const std::function<void(TXMLFaktura)>& zmiana :
         {std::function<void(TXMLFaktura)>([](TXMLFaktura x) { x.Fa().SetText(QStringLiteral("P_2"), QStringLiteral("FV/2")); }),
          std::function<void(TXMLFaktura)>([](TXMLFaktura x) { x.Fa().List(QStringLiteral("FaWiersz")).Add(); }),
          std::function<void(TXMLFaktura)>([](TXMLFaktura x) { x.Naglowek().Node(QStringLiteral("KodFormularza")).SetAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("FA (3)")); })}) {
        TXMLFaktura z = LoadFakturaXML(bajty);
        zmiana(z);
        EXPECT_NE(z.Xml(), bajty);
        EXPECT_FALSE(z.Xml().contains("\r\n")) << "the written tree";
        EXPECT_TRUE(canonical(z.Xml()).contains("<P_2>")) << z.Xml().toStdString();
    }
}

// An element of another document copied in: its whole content, in this document's namespace,
// placed where the schema puts it whatever was written before.
TEST(FaBinding, ACopiedElementTakesItsSchemaPlace)
{
    const TXMLFaktura zrodlo = LoadFakturaXML(QStringLiteral(
        "<x:Faktura xmlns:x=\"%1\"><x:Fa><x:P_2>Z</x:P_2><x:FaWiersz><x:NrWierszaFa>1</x:NrWierszaFa><x:UU_ID>u-1</x:UU_ID>"
        "</x:FaWiersz><x:Rozliczenie><x:Obciazenia><x:Kwota>5</x:Kwota><x:Powod>kara</x:Powod></x:Obciazenia>"
        "<x:SumaObciazen>5</x:SumaObciazen></x:Rozliczenie></x:Fa></x:Faktura>").arg(kNs));
    TXMLFaktura cel = NewFaktura();
    cel.Fa().SetText(QStringLiteral("KodWaluty"), QStringLiteral("PLN"));
    TXMLFaNode w = cel.Fa().List(QStringLiteral("FaWiersz")).Add();
    w.SetText(QStringLiteral("NrWierszaFa"), QStringLiteral("1"));
    w.SetText(QStringLiteral("P_7"), QStringLiteral("Towar"));
    cel.Fa().Node(QStringLiteral("Platnosc")).SetFlag(QStringLiteral("Zaplacono"), 1);
    const TXMLFaNode zw = zrodlo.Fa().List(QStringLiteral("FaWiersz")).Items(0);
    w.Kopiuj(zw.Element(QStringLiteral("UU_ID")));
    cel.Fa().Kopiuj(zrodlo.Fa().Element(QStringLiteral("Rozliczenie")));
    EXPECT_EQ(w.Text(QStringLiteral("UU_ID")), QStringLiteral("u-1"));
    EXPECT_EQ(cel.Fa().Node(QStringLiteral("Rozliczenie")).List(QStringLiteral("Obciazenia")).Items(0).Text(QStringLiteral("Powod")),
              QStringLiteral("kara"));
    const QByteArray x = cel.Xml();
    EXPECT_LT(x.indexOf("<NrWierszaFa>"), x.indexOf("<UU_ID>"));
    EXPECT_LT(x.indexOf("<UU_ID>"), x.indexOf("<P_7>"));
    EXPECT_LT(x.indexOf("</FaWiersz>"), x.indexOf("<Rozliczenie>"));
    EXPECT_LT(x.indexOf("</Rozliczenie>"), x.indexOf("<Platnosc>"));
    EXPECT_FALSE(x.contains("x:")) << x.toStdString();
    EXPECT_EQ(cel.Fa().Ile(QStringLiteral("FaWiersz")), 1);
    EXPECT_FALSE(cel.Fa().Element(QStringLiteral("P_2")).Przypisany());
    EXPECT_EQ(zrodlo.Fa().Element(QStringLiteral("P_2")).OwnText(), QStringLiteral("Z"));
}

TEST(FaBinding, SaveToFileWithAPolishName)
{
    TXMLFaktura f = NewFaktura();
    f.Fa().SetText(QStringLiteral("P_2"), QStringLiteral("Zażółć/1"));
    const QString path = QDir::temp().filePath(QStringLiteral("faktura źdźbło.xml"));
    f.SaveToFile(path);
    EXPECT_EQ(LoadFaktura(path).Fa().Text(QStringLiteral("P_2")), QStringLiteral("Zażółć/1"));
    QFile::remove(path);
}

} // namespace
