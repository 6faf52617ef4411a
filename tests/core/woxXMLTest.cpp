#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/woxXML.h"
#include "platform/Clock.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class PathXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        dir = testenv::makeDir(QStringLiteral("tozsamosc"));
        file = dir + QStringLiteral("/tozsamosc.xml");
    }

    QString fileText() const
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    QString dir;
    QString file;
};

// The identity file as a new identity writes it, in this order.
const QList<QPair<QString, QString>> identityValues = {
    {QStringLiteral("/tozsamosc/Nazwa"), QStringLiteral("Piekarnia Zażółć")},
    {QStringLiteral("/tozsamosc/Folder"), QStringLiteral("/dane/Piekarnia Zażółć/")},
    {QStringLiteral("/tozsamosc/Przechowywanie"), QStringLiteral("/dane/")},
    {QStringLiteral("/tozsamosc/ADO"), QStringLiteral("/dane/Piekarnia Zażółć/woxvelto.db")},
    {QStringLiteral("/tozsamosc/Utworzono"), QStringLiteral("2026-03-02T10:15:00")},
    {QStringLiteral("/Firma/Nazwa"), QStringLiteral("Piekarnia \"Pod <Kłosem>\" & S-ka")},
    {QStringLiteral("/Firma/Adres"), QStringLiteral("ul. Polna 1")},
    {QStringLiteral("/Firma/Kod"), QStringLiteral("00-001")},
    {QStringLiteral("/Firma/Miasto"), QStringLiteral("Łódź")},
    {QStringLiteral("/Firma/Email"), QString()},
    {QStringLiteral("/Firma/NIP"), QStringLiteral("5260250274")},
    {QStringLiteral("/Firma/Dane"), QStringLiteral("Piekarnia\r\n00-001 Łódź\r\nNIP 5260250274")},
    {QStringLiteral("/Folder/Przechowywanie"), QStringLiteral("/dane/")},
    {QStringLiteral("/Aplikacja/Nazwa"), QStringLiteral("woxvelto")},
    {QStringLiteral("/Komputer/Rodzaj"), QStringLiteral("laptop podłączony")},
};

} // namespace

TEST_F(PathXml, IdentityFileIsWrittenAndReadBack)
{
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 15)));
    {
        TwoxXML xml(file);
        for (const auto& [path, value] : identityValues)
            xml.WriteValue(path, value);
        xml.Save();
        EXPECT_EQ(xml.PendingWrites(), 0);
    }
    const QString text = fileText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!--02-03-2026 10:15-->\n"
                                               "<!DOCTYPE WOX SYSTEM \"\">\n<WOX>\n\t<tozsamosc>\n\t\t<Nazwa>Piekarnia Zażółć</Nazwa>\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\t\t<Email></Email>\n")));
    // groups in the order of first writing
    EXPECT_LT(text.indexOf(QStringLiteral("<tozsamosc>")), text.indexOf(QStringLiteral("<Firma>")));
    EXPECT_LT(text.indexOf(QStringLiteral("<Firma>")), text.indexOf(QStringLiteral("<Folder>\n")));

    TwoxXML back(file);
    for (const auto& [path, value] : identityValues)
        EXPECT_EQ(back.ReadValue(path), value) << path.toStdString();
    // the database path as the data module asks for it, with and without the root
    EXPECT_EQ(back.ReadValue(QStringLiteral("/WOX/tozsamosc/ADO")), identityValues[3].second);
    EXPECT_EQ(back.ReadValue(QStringLiteral("/tozsamosc/brak")), QString());

    // a default user rewrites the firm block and adds to it; nothing is pending afterwards
    {
        TwoxXML again(file);
        again.WriteValue(QStringLiteral("/Firma/NIP"), QStringLiteral("1111111111"));
        again.WriteValue(QStringLiteral("/Firma/GUID"), QStringLiteral("{8F3B0D1C-0000-4000-8000-000000000001}"));
    }
    TwoxXML third(file);
    EXPECT_EQ(third.ReadValue(QStringLiteral("/Firma/NIP")), QStringLiteral("1111111111"));
    EXPECT_EQ(third.ReadValue(QStringLiteral("/Firma/GUID")), QStringLiteral("{8F3B0D1C-0000-4000-8000-000000000001}"));
    EXPECT_EQ(third.ReadValue(QStringLiteral("/tozsamosc/Nazwa")), identityValues[0].second);
    EXPECT_EQ(fileText().count(QStringLiteral("<NIP>")), 1);
    platform::Clock::reset();
}

TEST_F(PathXml, PathsBareNamesAndAmbiguity)
{
    TwoxXML xml;
    EXPECT_THROW(xml.WriteValue(QStringLiteral("Firma/NIP"), QStringLiteral("1")), Exception);
    try {
        xml.WriteValue(QStringLiteral("Firma/NIP"), QStringLiteral("1"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ścieżka XML musi zaczynać się od obiektu głównego (711.3) Firma/NIP"));
    }
    // a bare name with no such element goes under the root; with one, it sets that one
    xml.WriteValue(QStringLiteral("NIP"), QStringLiteral("1"));
    EXPECT_EQ(xml.ReadValue(QStringLiteral("/NIP")), QStringLiteral("1"));
    xml.WriteValue(QStringLiteral("nip"), QStringLiteral("2"));
    EXPECT_EQ(xml.ReadValue(QStringLiteral("/NIP")), QStringLiteral("2"));
    EXPECT_EQ(xml.Document().Root()->ElementCount(), 1);

    // two elements at one full path: reading names both with their values
    XmlPathNode(&xml.Document(), QStringLiteral("/Firma/Konto"))->Value = QStringLiteral("A");
    XmlPathNode(&xml.Document(), QStringLiteral("/Firma"))->NodeNew(QStringLiteral("Konto"))->Value = QStringLiteral("B");
    try {
        xml.ReadValue(QStringLiteral("/Firma/Konto"));
        ADD_FAILURE() << "no ambiguity reported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niejednoznaczne wskazanie gałęzi!\r\n/WOX/Firma/Konto #2 Konto=A\r\n"
                                              "/WOX/Firma/Konto #2 Konto=B"));
    }
    EXPECT_THROW(xml.WriteValue(QStringLiteral("Konto"), QStringLiteral("C")), Exception);
    EXPECT_EQ(XmlReadAll(&xml.Document(), QStringLiteral("Konto"), -1), QStringLiteral("A\r\nB"));
    EXPECT_EQ(XmlReadAll(&xml.Document(), QStringLiteral("/Firma/Konto"), 1), QStringLiteral("B"));
    QList<TXmlNode*> found;
    EXPECT_EQ(XmlFindSingle(&xml.Document(), QStringLiteral("Konto"), &found), nullptr);
    EXPECT_EQ(found.size(), 2);
    EXPECT_THROW(xml.WriteValue(QStringLiteral("/Firma/zła nazwa"), QStringLiteral("x")), Exception);
    EXPECT_THROW(XmlReadByPath(nullptr, QStringLiteral("/a")), Exception);
}

TEST_F(PathXml, UnboundDocumentIsNeverThrownFromTheDestructor)
{
    {
        TwoxXML xml;
        xml.WriteValue(QStringLiteral("/Firma/NIP"), QStringLiteral("1"));
        try {
            xml.Save();
            ADD_FAILURE() << "saved without a file";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nie można zapisać pliku XML. Nie podano ścieżki!"));
        }
    }   // pending write: the destructor reports instead of throwing
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown.first().text.contains(QStringLiteral("Nie podano ścieżki!")));
}

TEST_F(PathXml, OutsideXmlCannotReachFilesOrExpandEntities)
{
    const QString secret = dir + QStringLiteral("/sekret.txt");
    QFile s(secret);
    s.open(QIODevice::WriteOnly);
    s.write("TAJNE-DANE");
    s.close();
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE JPK [\n"
                                "<!ENTITY plik SYSTEM \"file://" + secret.toUtf8() + "\">\n]>\n"
                                "<JPK><Naglowek><KodFormularza>&plik;</KodFormularza></Naglowek></JPK>";
    TXmlDocument doc;
    doc.LoadFromBytes(external);
    EXPECT_EQ(XmlReadByPath(&doc, QStringLiteral("/JPK/Naglowek/KodFormularza")), QString());

    // nested entities are not expanded: either left out or the file is refused as damaged
    const QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE JPK [\n"
                              "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n<JPK><Opis>&c;</Opis></JPK>";
    try {
        TXmlDocument many;
        many.LoadFromBytes(laughs);
        EXPECT_FALSE(XmlReadByPath(&many, QStringLiteral("Opis")).contains(QLatin1Char('a')));
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Plik XML jest uszkodzony")));
    }

    TXmlDocument broken;
    EXPECT_THROW(broken.LoadFromBytes("<JPK><a></JPK>"), Exception);
}

TEST_F(PathXml, ChildValuesOfAnImportedDocument)
{
    TXmlDocument doc;
    doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<JPK xmlns=\"urn:jpk\">\n"
                      "  <Faktura>\n    <P_1>2026-01-31</P_1>\n    <P_15>1230.50</P_15>\n"
                      "    <P_16>true</P_16><P_17>0</P_17>\n"
                      "    <Uwagi typ=\"a\">pierwsza</Uwagi><Uwagi typ=\"b\">druga</Uwagi>\n  </Faktura>\n</JPK>");
    EXPECT_EQ(XmlReadByPath(&doc, QStringLiteral("/JPK/Faktura/P_1")), QStringLiteral("2026-01-31"));
    TXmlNode* fa = XmlFindSingle(&doc, QStringLiteral("Faktura"));
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(XmlChildValue(fa, QStringLiteral("Uwagi")), QStringLiteral("druga"));
    EXPECT_EQ(XmlChildValue(fa, QStringLiteral("Uwagi"), QStringLiteral("typ")), QStringLiteral("b"));
    EXPECT_EQ(XmlChildValue(fa, QStringLiteral("uwagi")), QString());   // exact name
    EXPECT_EQ(XmlChildMoney(fa, QStringLiteral("P_15")), Currency::fromUnits(12305000));
    EXPECT_TRUE(XmlChildBool(fa, QStringLiteral("P_16")));
    EXPECT_FALSE(XmlChildBool(fa, QStringLiteral("P_17")));
    EXPECT_EQ(XmlChildDate(fa, QStringLiteral("P_1")), QDateToDateTime(QDate(2026, 1, 31)));
}
