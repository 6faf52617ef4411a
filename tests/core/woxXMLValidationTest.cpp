#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/woxXML.h"
#include "core/woxXMLlib.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The schemas as the program ships them; the sample files only the tests carry.
QString fa3Dir() { return woxXML_SchemaFolder() + QStringLiteral("/fa3"); }
const QString samplesDir = QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples");

// What xmllint says of the file against the FA(3) schema, with the folder's catalog and no network.
bool xmllintValid(const QString& file)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), fa3Dir() + QStringLiteral("/catalog.xml"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                        fa3Dir() + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), file});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class XmlValidation : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        dir = testenv::makeDir(QStringLiteral("walidacja"));
    }

    QString write(const QString& name, const QByteArray& data)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }

    static QByteArray sample(const QString& name)
    {
        QFile f(samplesDir + QStringLiteral("/") + name);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QString dir;
};

} // namespace

TEST_F(XmlValidation, EverySampleInvoiceIsValidAsXmllintSays)
{
    const QStringList samples = QDir(samplesDir).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_GE(samples.size(), 10);
    for (const QString& s : samples) {
        const QString file = samplesDir + QStringLiteral("/") + s;
        EXPECT_TRUE(ValidateXmlFile(file, false)) << s.toStdString() << ": "
                                           << XmlValidationFindings().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(xmllintValid(file)) << s.toStdString();
    }
    EXPECT_TRUE(Boxes().shown.isEmpty());
}

TEST_F(XmlValidation, RemovedOrMisspeltElementIsInvalidAndNamed)
{
    const QString original = QString::fromUtf8(sample(QStringLiteral("FA_3_Przykład_1.xml")));
    struct Case {
        const char* what;
        QString text;
        QString named;
    } cases[] = {
        {"P_2 removed", QString(original).remove(QRegularExpression(QStringLiteral("<P_2>[^<]*</P_2>"))), QStringLiteral("P_6")},
        {"P_1 misspelt", QString(original).replace(QStringLiteral("<P_1>"), QStringLiteral("<P_1x>")).replace(QStringLiteral("</P_1>"), QStringLiteral("</P_1x>")),
         QStringLiteral("P_1x")},
        {"Naglowek misspelt", QString(original).replace(QStringLiteral("Naglowek>"), QStringLiteral("Nagłowek>")),
         QStringLiteral("Nagłowek")},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.text, original) << c.what;
        const QString file = write(QStringLiteral("zla.xml"), c.text.toUtf8());
        EXPECT_FALSE(ValidateXmlFile(file, false)) << c.what;
        EXPECT_FALSE(xmllintValid(file)) << c.what;
        const QString findings = XmlValidationFindings().join(QLatin1Char('\n'));
        EXPECT_TRUE(findings.contains(c.named)) << c.what << ": " << findings.toStdString();
    }
}

TEST_F(XmlValidation, FindingsReachTheHookAndBrokenFilesAreInvalid)
{
    QStringList seen;
    XmlValidatedHook = [&](const QString&, bool valid, const QStringList& findings) {
        seen << (valid ? QStringLiteral("ok") : findings.value(0));
    };
    EXPECT_FALSE(ValidateXmlFile(write(QStringLiteral("urwany.xml"), "<Faktura><a>")));
    EXPECT_FALSE(ValidateXmlFile(write(QStringLiteral("obcy.xml"), "<Inny xmlns=\"urn:nieznany\"/>")));
    EXPECT_TRUE(ValidateXmlFile(samplesDir + QStringLiteral("/FA_3_Przykład_2.xml")));
    XmlValidatedHook = nullptr;
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("linia 1:")));
    EXPECT_TRUE(seen[1].contains(QStringLiteral("urn:nieznany")));
    EXPECT_EQ(seen[2], QStringLiteral("ok"));
}

// Asked to validate, the user hears the answer either way; with no area's own words set, the
// core's message names the file and, for an invalid one, the findings. A caller that speaks for
// itself asks for silence.
TEST_F(XmlValidation, TheUserHearsTheAnswerValidOrNot)
{
    struct Case {
        const char* what;
        QString file;
        bool valid;
        QString first;
    } cases[] = {
        {"valid", samplesDir + QStringLiteral("/FA_3_Przykład_2.xml"), true, QStringLiteral("Plik jest zgodny ze schematem.")},
        {"broken", write(QStringLiteral("urwany.xml"), "<Faktura><a>"), false, QStringLiteral("Plik nie jest zgodny ze schematem.")},
    };
    for (const Case& c : cases) {
        Boxes().clear();
        EXPECT_EQ(ValidateXmlFile(c.file), c.valid) << c.what;
        ASSERT_EQ(Boxes().shown.size(), 1) << c.what;
        const QStringList linie = Boxes().shown.first().text.split(QStringLiteral("\r\n"));
        EXPECT_EQ(linie.value(0), c.first) << c.what;
        EXPECT_EQ(linie.value(1), c.file) << c.what;
        if (!c.valid)
            EXPECT_TRUE(linie.value(3).startsWith(QStringLiteral("linia 1:"))) << c.what;
        Boxes().clear();
        EXPECT_EQ(ValidateXmlFile(c.file, false), c.valid) << c.what;
        EXPECT_TRUE(Boxes().shown.isEmpty()) << c.what;
    }
}

TEST(XmlValidationText, TenFindingsAtMostEachInTheCallersWords)
{
    QStringList uwagi;
    for (int i = 1; i <= 14; ++i)
        uwagi << QStringLiteral("uwaga %1").arg(i);
    const QStringList linie =
        WynikWalidacjiXmlText(QStringLiteral("/x/plik.xml"), false, uwagi, [](const QString& u) { return u.toUpper(); })
            .split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 2 + 1 + 10 + 1);
    EXPECT_EQ(linie.at(3), QStringLiteral("UWAGA 1"));
    EXPECT_EQ(linie.at(12), QStringLiteral("UWAGA 10"));
    EXPECT_EQ(linie.last(), QStringLiteral("… i dalsze uwagi: 4."));
    EXPECT_EQ(WynikWalidacjiXmlText(QStringLiteral("/x/plik.xml"), true, uwagi),
              QStringLiteral("Plik jest zgodny ze schematem.\r\n/x/plik.xml"));
}

TEST_F(XmlValidation, MissingFileIsReportedBeforeAnything)
{
    const QString missing = dir + QStringLiteral("/brak.xml");
    EXPECT_THROW(ValidateXmlFile(missing), EAbort);
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown.first().text.startsWith(QStringLiteral("Walidacja nie jest możliwa. Plik nie jest dostępny.")));
    EXPECT_TRUE(Boxes().shown.first().text.endsWith(QStringLiteral("\r\n") + missing));
    EXPECT_GE(XmlLibVersion(), 20220318);
}

// The program finds its own schemas with no folder added. The official UPO examples come from the
// test environment, whose receiver name differs from the fixed value of the schema: being refused
// for exactly that shows the shipped UPO schema was found and read.
TEST_F(XmlValidation, ShippedSchemasAreFoundWithoutAnyFolderAdded)
{
    const QString ref = QStringLiteral(WOX_TEST_REFERENCE);
    EXPECT_TRUE(ValidateXmlFile(ref + QStringLiteral("/zus-dra/DRA.xml"), false))
        << XmlValidationFindings().join(QLatin1Char('\n')).toStdString();
    QStringList upo;
    QDirIterator it(ref + QStringLiteral("/ksef-api/upo-samples"), {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        upo << it.next();
    ASSERT_EQ(upo.size(), 6);
    for (const QString& f : upo) {
        EXPECT_FALSE(ValidateXmlFile(f, false)) << f.toStdString();
        const QString findings = XmlValidationFindings().join(QLatin1Char('\n'));
        EXPECT_TRUE(findings.contains(QStringLiteral("NazwaPodmiotuPrzyjmujacego"))) << findings.toStdString();
        EXPECT_EQ(XmlValidationFindings().size(), 1) << findings.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(woxXML_SchemaFolder() + QStringLiteral("/vies/checkVatService.wsdl")));
}
