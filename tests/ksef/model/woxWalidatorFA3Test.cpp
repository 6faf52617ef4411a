// The FA(3) schema check: agreement with xmllint over the official samples and their broken
// copies, the counting and the lines of a failed check, a text that is no XML, and a schema
// that cannot be prepared.
#include "ksef/model/woxWalidatorFA3.h"

#include "ScriptedMessages.h"
#include "core/woxDefs.h"
#include "core/woxStatus.h"
#include "core/woxXMLlib.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QStringList>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Name order makes front() pick the same sample on each run. A missing folder yields an empty list
// rather than an error, so a caller that takes front() relies on at least one sample being there.
QStringList walidatorSamples()
{
    QDir dir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples"));
    QStringList out;
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

// A file that cannot be opened records a failure but the test goes on with empty bytes. EXPECT is
// used because gtest's ASSERT macros need a function that returns void.
QByteArray walidatorRead(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// xmllint's verdict with the same schema and catalog; -1 when xmllint is not installed.
int xmllintValid(const QByteArray& xml)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (exe.isEmpty())
        return -1;
    const QString folder = woxXML_SchemaFolder() + QStringLiteral("/fa3");
    // The directory and the invoice in it are deleted when this object goes out of scope, so it
    // has to live until xmllint has finished.
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("faktura.xml"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    // Closing flushes the buffered bytes; xmllint would otherwise read a file that may still be
    // incomplete.
    out.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With --nonet xmllint may not fetch anything, so schema references to web addresses have to
    // be resolved through this catalog.
    env.insert(QStringLiteral("XML_CATALOG_FILES"), folder + QStringLiteral("/catalog.xml"));
    p.setProcessEnvironment(env);
    p.start(exe, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                  folder + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    // Any non-zero exit code counts as invalid, so a schema that xmllint cannot load gives 0 just
    // as a broken invoice does.
    return p.exitCode() == 0 ? 1 : 0;
}

// Changes only the first occurrence and works on its own copy of the text. If the fragment is
// absent it records a failure and returns the text unchanged, so a changed sample cannot silently
// turn a broken case into a valid one.
QByteArray replacedOnce(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = text.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    if (at >= 0)
        text.replace(at, from.size(), to);
    return text;
}

// The schema path and the list of shown messages are shared by the whole process. Both are reset
// before each test, and the path again afterwards, so a test that points at a bad schema does not
// affect the next one.
class WalidatorFA3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        UstawSchematFA3(QString());
        ScriptedMessages::instance().clear();
    }
    void TearDown() override { UstawSchematFA3(QString()); }
};

TEST_F(WalidatorFA3, EverySampleIsValidAsXmllintSays)
{
    const QStringList files = walidatorSamples();
    // Without this lower bound an empty folder would let the loop below run zero times and the
    // test pass.
    ASSERT_GE(files.size(), 21);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray xml = walidatorRead(file);
        const TWynikWalidatorFA3 w = TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(xml));
        EXPECT_TRUE(w.Wczytany);
        EXPECT_TRUE(w.Poprawny) << w.Bledy.toStdString();
        EXPECT_EQ(w.IloscBledow, 0);
        EXPECT_TRUE(w.Bledy.isEmpty());
        EXPECT_TRUE(w.BledneElementy.isEmpty());
        // The bound document validates as the file does.
        EXPECT_TRUE(TwoxWalidatorFA3::WalidujFakture(LoadFaktura(file)).Poprawny);
        // The result -1 means there is no second opinion to compare with, and the sample is then
        // judged by the validator alone.
        const int lint = xmllintValid(xml);
        if (lint >= 0) {
            EXPECT_EQ(lint, 1);
        }
    }
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}

// Each case changes one fragment of a valid sample and checks it twice, as text and as a bound
// document. One fault is counted as two errors, and its text has four lines: the raw reason, the
// problem's path, the reason without the namespace, and a dash.
TEST_F(WalidatorFA3, OneBrokenElementGivesTwoErrorsInFourLines)
{
    struct Case {
        const char* sample;
        const char* from;
        const char* to;
        const char* path;      // the readable path of the problem line
        const char* elements;  // BledneElementy
    };
    // A removed element is reported at the element found in its place: without RodzajFaktury the
    // path ends in FP. A renamed element is reported under its new name, as with P_2x. XML allows
    // a space before the closing bracket of a tag, so the last case changes the bytes but not the
    // document.
    const Case cases[] = {
        {"FA_3_Przykład_1.xml", "<RodzajFaktury>VAT</RodzajFaktury>", "", "Faktura/Fa/[1]/FP/[1]", "FP"},
        {"FA_3_Przykład_1.xml", "<P_2>FV2026/02/150</P_2>", "<P_2x>FV2026/02/150</P_2x>", "Faktura/Fa/[1]/P_2x/[1]", "P_2x"},
        {"FA_3_Przykład_1.xml", "<NIP>9999999999</NIP>", "<NIPx>9999999999</NIPx>",
         "Faktura/Podmiot1/[1]/DaneIdentyfikacyjne/[1]/NIPx/[1]", "NIPx"},
        {"Fa_3_Przykład_14.xml", "<P_2>", "<P_2 >", nullptr, nullptr},  // still valid: the counter-check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " " + c.from);
        const QByteArray original = walidatorRead(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/") + QString::fromUtf8(c.sample));
        const QByteArray broken = replacedOnce(original, c.from, c.to);
        const TWynikWalidatorFA3 w = TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(broken));
        // The bound document, checked in place, says what its text says.
        const TWynikWalidatorFA3 t = TwoxWalidatorFA3::WalidujFakture(LoadFakturaXML(broken));
        EXPECT_EQ(t.Wczytany, w.Wczytany);
        EXPECT_EQ(t.Poprawny, w.Poprawny);
        EXPECT_EQ(t.IloscBledow, w.IloscBledow);
        EXPECT_EQ(t.Bledy, w.Bledy);
        EXPECT_EQ(t.BledneElementy, w.BledneElementy);
        const int lint = xmllintValid(broken);
        if (lint >= 0) {
            EXPECT_EQ(lint == 1, w.Poprawny);
        }
        EXPECT_TRUE(w.Wczytany);
        // A null path marks the case that stays valid. It has no error lines, so it must leave the
        // loop before the text is split and indexed.
        if (!c.path) {
            EXPECT_TRUE(w.Poprawny);
            continue;
        }
        EXPECT_FALSE(w.Poprawny);
        EXPECT_EQ(w.IloscBledow, 2);
        const QStringList lines = w.Bledy.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4) << w.Bledy.toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromLatin1(FA3Namespace))) << "the first line is the raw reason";
        EXPECT_EQ(lines[1], QStringLiteral("problem 1 · ") + QString::fromUtf8(c.path));
        EXPECT_FALSE(lines[2].contains(QString::fromLatin1(FA3Namespace)));
        EXPECT_TRUE(lines[2].contains(QString::fromUtf8(c.elements)));
        EXPECT_EQ(lines[3], QStringLiteral("-"));
        EXPECT_EQ(w.BledneElementy, QString::fromUtf8(c.elements));
    }
}

// Tells apart three outcomes: a text that is not taken up at all and gives no error, a text that
// fails to load and gives one, and a loaded invoice that breaks the schema.
TEST_F(WalidatorFA3, TextsThatAreNoInvoice)
{
    const TWynikWalidatorFA3 shortText = TwoxWalidatorFA3::WalidujXML(QStringLiteral("<a/>"));
    EXPECT_FALSE(shortText.Wczytany);
    EXPECT_EQ(shortText.IloscBledow, 0);
    EXPECT_TRUE(shortText.Bledy.isEmpty());
    EXPECT_EQ(TwoxWalidatorFA3::WalidujFakture(TXMLFaktura()).IloscBledow, 0);

    // The root element has the right name and namespace but is never closed, so parsing fails.
    // That counts as one error on a single line, unlike the four lines of a schema fault.
    const TWynikWalidatorFA3 open =
        TwoxWalidatorFA3::WalidujXML(QStringLiteral("<Faktura xmlns=\"%1\">").arg(QString::fromLatin1(FA3Namespace)));
    EXPECT_FALSE(open.Wczytany);
    EXPECT_FALSE(open.Poprawny);
    EXPECT_EQ(open.IloscBledow, 1);
    EXPECT_TRUE(open.Bledy.startsWith(QStringLiteral("Ładowanie XML "))) << open.Bledy.toStdString();
    EXPECT_FALSE(open.Bledy.contains(QStringLiteral("\r\n")));

    // An empty invoice is read but not valid.
    const TWynikWalidatorFA3 empty = TwoxWalidatorFA3::WalidujFakture(NewFaktura());
    EXPECT_TRUE(empty.Wczytany);
    EXPECT_FALSE(empty.Poprawny);
    // Only a lower bound is checked, so the test does not depend on how many gaps the schema
    // reports in an empty invoice.
    EXPECT_GE(empty.IloscBledow, 2);
}

TEST_F(WalidatorFA3, MissingSchemaIsReportedOnceThenEveryCheckSaysSo)
{
    QTemporaryDir tmp;
    // The file is never created, so preparing the validator has to fail. Setting the path alone
    // shows nothing; the failure appears at the first check.
    UstawSchematFA3(tmp.filePath(QStringLiteral("brak.xsd")));
    const QString xml = QString::fromUtf8(walidatorRead(walidatorSamples().front()));
    // Both rounds must return the same error, while the message list checked afterwards holds one
    // entry. The failed preparation is therefore remembered and not announced again.
    for (int round = 0; round < 2; ++round) {
        const TWynikWalidatorFA3 w = TwoxWalidatorFA3::WalidujXML(xml);
        EXPECT_FALSE(w.Wczytany);
        EXPECT_FALSE(w.Poprawny);
        EXPECT_EQ(w.IloscBledow, 1);
        EXPECT_EQ(w.Bledy, QStringLiteral("Walidator faktur KSEF nie mógł być przygotowany poprawnie. Walidacja nie jest możliwa."));
    }
    // This is a reference to the live list, so the later size check sees messages added after this
    // line.
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().text.startsWith(QStringLiteral("Nie udało się utworzyć cache XSD")));
    EXPECT_TRUE(shown.front().text.contains(QStringLiteral("brak.xsd")));
    EXPECT_FALSE(WalidatorGotowy());

    // A schema that is no schema fails the same way.
    QFile bad(tmp.filePath(QStringLiteral("zly.xsd")));
    // This file exists and is well-formed XML, so it gets past the missing-file case. Setting
    // another path allows a new attempt, which adds the second message: 1 + 1 = 2.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<nie-schemat/>");
    bad.close();
    UstawSchematFA3(bad.fileName());
    EXPECT_EQ(TwoxWalidatorFA3::WalidujXML(xml).IloscBledow, 1);
    EXPECT_EQ(shown.size(), 2);

    // Back to the program's own schema: ready again.
    UstawSchematFA3(QString());
    EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(xml).Poprawny);
}

// Building the validator is slow: its status line and the hourglass show while the schema is
// compiled, and a failure's message is shown with the hourglass already gone.
TEST_F(WalidatorFA3, BuildingTheValidatorShowsItsStatusUnderTheHourglass)
{
    // The hooks are global, so copies are taken before they are replaced.
    const auto dawnaKlepsydra = AppHooks.Hourglass;
    const auto dawnyStatus = StatusHooks;
    QStringList zdarzenia;
    bool klepsydra = false;
    AppHooks.Hourglass = [&](bool on) {
        klepsydra = on;
        zdarzenia << (on ? QStringLiteral("klepsydra") : QStringLiteral("bez klepsydry"));
    };
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&](const QString& text) { zdarzenia << text; };
    // The destructor puts the hooks back even when an ASSERT leaves the test early. The guard is
    // declared after the list and the flag that the lambdas capture by reference, so it is
    // destroyed first and no hook outlives them.
    struct Przywroc {
        std::function<void(bool)> klepsydra;
        TStatusHooks status;
        ~Przywroc()
        {
            AppHooks.Hourglass = klepsydra;
            StatusHooks = status;
        }
    } przywroc{dawnaKlepsydra, dawnyStatus};

    const QString xml = QString::fromUtf8(walidatorRead(walidatorSamples().front()));
    EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(xml).Poprawny);
    // The order matters: the caption is set before the hourglass appears, and the hourglass is
    // switched off once the build ends.
    EXPECT_EQ(zdarzenia, (QStringList{QStringLiteral("Tworzę walidator faktur KSEF"), QStringLiteral("klepsydra"),
                                      QStringLiteral("bez klepsydry")}));

    // Built once: a second check neither compiles nor shows the hourglass again.
    zdarzenia.clear();
    EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(xml).Poprawny);
    EXPECT_TRUE(zdarzenia.isEmpty()) << zdarzenia.join(QLatin1Char('|')).toStdString();

    QTemporaryDir tmp;
    UstawSchematFA3(tmp.filePath(QStringLiteral("brak.xsd")));
    // Clearing after the path change leaves only the events of the next check in the list.
    zdarzenia.clear();
    EXPECT_EQ(TwoxWalidatorFA3::WalidujXML(xml).IloscBledow, 1);
    // The list counts whole strings that are equal, so the entry for switching the hourglass off
    // is not included. One entry means that the new path caused exactly one more build attempt.
    EXPECT_EQ(zdarzenia.count(QStringLiteral("klepsydra")), 1);
    EXPECT_FALSE(klepsydra);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
}

// Checks how a namespace-qualified XPath is shortened for the reader. A step for Fa with index 1
// becomes "Fa/[1]", and a step without an index keeps its trailing slash, as in "Faktura/".
TEST_F(WalidatorFA3, ReadablePaths)
{
    const QString ns = QString::fromLatin1(FA3Namespace);
    struct Case {
        QString xpath;
        QString path;
    };
    // The upper-case entry shows that the fixed parts are matched regardless of case while the
    // element name is kept. With a foreign namespace only the fixed parts go, so the remains of
    // its condition stay visible in the result.
    const Case cases[] = {
        {QStringLiteral("/*[local-name()=\"Faktura\" and namespace-uri()=\"%1\"]/*[local-name()=\"Fa\" and namespace-uri()=\"%1\"][1]").arg(ns),
         QStringLiteral("Faktura/Fa/[1]")},
        {QStringLiteral("/*[local-name()=\"Faktura\" and namespace-uri()=\"%1\"]/*[local-name()=\"Fa\" and namespace-uri()=\"%1\"][1]"
                        "/*[local-name()=\"P_2\" and namespace-uri()=\"%1\"][1]").arg(ns),
         QStringLiteral("Faktura/Fa/[1]/P_2/[1]")},
        {QStringLiteral("/*[LOCAL-NAME()=\"Faktura\" AND NAMESPACE-URI()=\"%1\"]").arg(ns.toUpper()), QStringLiteral("Faktura/")},
        {QStringLiteral("/*[local-name()=\"X\" and namespace-uri()=\"urn:inny\"][2]"),
         QStringLiteral("X\"namespace-uri()=\"urn:inny/[2]")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwoxWalidatorFA3::CzytelnaSciezka(c.xpath), c.path) << c.xpath.toStdString();
}

TEST_F(WalidatorFA3, ResultShownToTheUser)
{
    auto& shown = ScriptedMessages::instance().shown;
    TWynikWalidatorFA3 ok;
    // Only the flags are set by hand; the error count keeps its default, which the message must
    // show as 0.
    ok.Wczytany = ok.Poprawny = true;
    TwoxWalidatorFA3::PokazWynik(ok);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, platform::MessageKind::Information);
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("Błędów: 0"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Wczytałem dane.")));

    // Only the first NIP with this number is renamed. It belongs to Podmiot1, so the message must
    // end with the hint about the issuer and leave out the one about Podmiot2.
    const QByteArray original = walidatorRead(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
    const TWynikWalidatorFA3 bad = TwoxWalidatorFA3::WalidujXML(
        QString::fromUtf8(replacedOnce(original, "<NIP>9999999999</NIP>", "<NIPx>9999999999</NIPx>")));
    TwoxWalidatorFA3::PokazWynik(bad);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].kind, platform::MessageKind::Error);
    // The full error text goes into the details, while the main text carries the count and the
    // element name.
    EXPECT_EQ(shown[1].details, bad.Bledy);
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("Stwierdzono 2 błędy")));
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("NIPx")));
    EXPECT_TRUE(shown[1].text.endsWith(QStringLiteral("Podmiot1 to wystawca faktury. Trzeba poprawić dane użytkownika.")));
    EXPECT_FALSE(shown[1].text.contains(QStringLiteral("Podmiot2 to kontrahent")));
}

} // namespace
