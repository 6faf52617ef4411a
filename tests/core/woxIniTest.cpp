#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/woxIni.h"
#include "core/woxKonwersje.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString readFileText(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return platform::decode(f.readAll(), platform::CodePage::Windows1250);
}

void writeFileBytes(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFiles : public ::testing::Test {
protected:
    void SetUp() override { file_ = testenv::makeDir(QStringLiteral("ini")) + QStringLiteral("/test.ini"); }
    QString file_;
};

TEST_F(IniFiles, ValuesRoundTripThroughTheQuotingRules)
{
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {"", "~~"},
        {"prosty", "prosty"},
        {"dwa słowa", "\"dwa słowa\""},
        {"powiedział \"tak\" i wyszedł", "\"powiedział ~tak~ i wyszedł\""},
        {"\"cytat\"", "~cytat~"},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        IniWriteString(file_, QStringLiteral("Sekcja"), QStringLiteral("Klucz"), value);
        EXPECT_TRUE(readFileText(file_).contains(QStringLiteral("Klucz=") + QString::fromUtf8(c.stored) + QStringLiteral("\r\n")))
            << c.value << " / " << readFileText(file_).toStdString();
        EXPECT_EQ(IniReadString(file_, QStringLiteral("Sekcja"), QStringLiteral("Klucz"), QStringLiteral("dom")), value)
            << c.value;
    }
}

TEST_F(IniFiles, ReadingAWindowsFile)
{
    writeFileBytes(file_, platform::encode(QStringLiteral("; komentarz\r\n[Opcje]\r\nKodyOnline = 1 \r\n"
                                                          "Pusty=\r\nPara=\"\"\r\nNazwa=Łódź\r\n\r\n[Druga]\r\n"
                                                          "kodyonline=0\r\n"),
                                           platform::CodePage::Windows1250));
    EXPECT_EQ(IniReadString(file_, QStringLiteral("opcje"), QStringLiteral("KODYONLINE"), QString()), QStringLiteral("1"));
    EXPECT_EQ(IniReadString(file_, QStringLiteral("Druga"), QStringLiteral("KodyOnline"), QString()), QStringLiteral("0"));
    EXPECT_EQ(IniReadString(file_, QStringLiteral("Opcje"), QStringLiteral("Nazwa"), QString()), QStringLiteral("Łódź"));
    // missing or empty: the default, itself read by the quoting rules
    EXPECT_EQ(IniReadString(file_, QStringLiteral("Opcje"), QStringLiteral("Pusty"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(IniReadString(file_, QStringLiteral("Opcje"), QStringLiteral("Para"), QStringLiteral("x")), QString());
    EXPECT_EQ(IniReadString(file_, QStringLiteral("Opcje"), QStringLiteral("Brak"), QStringLiteral("\"a b\"")),
              QStringLiteral("a b"));
    EXPECT_EQ(IniReadString(file_, QString(), QStringLiteral("KodyOnline"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(IniReadString(file_, QStringLiteral("Opcje"), QString(), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(IniReadString(file_ + QStringLiteral(".brak"), QStringLiteral("Opcje"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));

    TWoxStrings names;
    IniReadSections(file_, names);
    EXPECT_EQ(names.Lines(), (QStringList{QStringLiteral("Opcje"), QStringLiteral("Druga")}));
    IniReadSectionKeys(file_, QStringLiteral("OPCJE"), names);
    EXPECT_EQ(names.Lines(), (QStringList{QStringLiteral("KodyOnline"), QStringLiteral("Pusty"), QStringLiteral("Para"),
                                          QStringLiteral("Nazwa")}));

    // writing keeps the comment, the other keys and the file's code page
    IniWriteString(file_, QStringLiteral("OPCJE"), QStringLiteral("kodyONLINE"), QStringLiteral("True"));
    IniWriteString(file_, QStringLiteral("Opcje"), QStringLiteral("Nowy"), QStringLiteral("n"));
    const QString text = readFileText(file_);
    EXPECT_TRUE(text.startsWith(QStringLiteral("; komentarz\r\n[Opcje]\r\nkodyONLINE=True\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nazwa=Łódź\r\nNowy=n\r\n\r\n[Druga]")));
    EXPECT_EQ(IniReadString(file_, QStringLiteral("Druga"), QStringLiteral("KodyOnline"), QString()), QStringLiteral("0"));
}

TEST_F(IniFiles, ToolProgramsWriteNothing)
{
    ProgramFilePathHook = [] { return QStringLiteral("/opt/wox/woxdbfix"); };
    ASSERT_TRUE(IsToolProgram());
    IniWriteString(file_, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    ProgramFilePathHook = nullptr;
    EXPECT_FALSE(QFile::exists(file_));
    IniWriteString(file_, QString(), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(QFile::exists(file_));
}

TEST(IniTexts, EscapesAndBooleans)
{
    const QString value = QStringLiteral("a=b c\r\nd");
    EXPECT_EQ(IniEscape(value), QStringLiteral("a&eq;b&NBSP;c<br>d"));
    EXPECT_EQ(IniUnescape(IniEscape(value)), value);
    EXPECT_EQ(IniUnescape(QStringLiteral("A&EQ;B&nbsp;C<BR>D")), QStringLiteral("A=B C\r\nD"));
    EXPECT_EQ(IniUnescape(QStringLiteral("ucięte&NBS")), QStringLiteral("ucięte"));
    EXPECT_EQ(IniUnescape(QStringLiteral("bez encji&NBS x")), QStringLiteral("bez encji&NBS x"));
    for (const char* yes : {"1", "true", "TRUE", "Tak", "yes"})
        EXPECT_TRUE(IniTextToBool(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"0", "false", "nie", "", "y"})
        EXPECT_FALSE(IniTextToBool(QString::fromLatin1(no))) << no;
}

TEST(ProgramIni, NamedAfterTheProgramOrItsWebId)
{
    const QString folder = testenv::makeDir(QStringLiteral("prog"));
    ProgramFilePathHook = [folder]() -> QString { return folder + QStringLiteral("/woxvelto"); };
    ResetProgramIniFileName();
    EXPECT_EQ(ProgramIniFileName(), folder + QStringLiteral("/woxvelto.ini"));
    ProgramIniWriteString(QStringLiteral("Opcje"), QStringLiteral("Liczba"), QStringLiteral("17"));
    ProgramIniWriteString(QStringLiteral("Opcje"), QStringLiteral("Zle"), QStringLiteral("17x"));
    ProgramIniWriteString(QStringLiteral("Opcje"), QStringLiteral("Flaga"), QStringLiteral("tak"));
    EXPECT_EQ(ProgramIniReadInt(QStringLiteral("Opcje"), QStringLiteral("Liczba"), 3), 17);
    EXPECT_EQ(ProgramIniReadInt(QStringLiteral("Opcje"), QStringLiteral("Zle"), 3), 3);
    EXPECT_EQ(ProgramIniReadInt(QStringLiteral("Opcje"), QStringLiteral("Brak"), 3), 3);
    EXPECT_TRUE(ProgramIniReadBool(QStringLiteral("Opcje"), QStringLiteral("Flaga"), false));
    EXPECT_TRUE(ProgramIniReadBool(QStringLiteral("Opcje"), QStringLiteral("Brak"), true));
    EXPECT_FALSE(ProgramIniReadBool(QStringLiteral("Opcje"), QStringLiteral("Brak"), false));

    IdentityHooks.ProgramWebId = [] { return QStringLiteral("woxfaktury"); };
    ResetProgramIniFileName();
    EXPECT_EQ(ProgramIniFileName(), folder + QStringLiteral("/woxfaktury.ini"));
    IdentityHooks = TIdentityHooks();
    ProgramFilePathHook = nullptr;
    ResetProgramIniFileName();
}

class IdentityValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = testenv::makeDir(QStringLiteral("tozsamosc"));
        IdentityHooks.IdentityName = [this] { return name_; };
        IdentityHooks.IdentityFolder = [this] { return folder_; };
    }
    void TearDown() override { IdentityHooks = TIdentityHooks(); }
    QString regKey(const QString& section) const
    {
        return QStringLiteral("Software\\WOX\\Tożsamości\\") + name_ + QLatin1Char('\\') + section;
    }
    QString name_ = QStringLiteral("Moja Firma");
    QString folder_;
};

TEST_F(IdentityValues, WrittenToTheRegistryAndTheIniFile)
{
    const QString value = QStringLiteral("a=b c\r\nd");
    IdentityValueWrite(QStringLiteral("-Faktury"), QStringLiteral("Stopka"), value);
    EXPECT_EQ(IdentityIniFileName(), folder_ + QStringLiteral("/wox.ini"));
    EXPECT_TRUE(readFileText(IdentityIniFileName()).contains(QStringLiteral("Stopka=a&eq;b&NBSP;c<br>d")));
    EXPECT_EQ(platform::Registry::currentUser().read(QStringLiteral("SOFTWARE\\WOX\\Tożsamości\\Moja Firma\\-Faktury"),
                                                     QStringLiteral("Stopka"))->text,
              value);
    EXPECT_EQ(IdentityValueRead(QStringLiteral("-Faktury"), QStringLiteral("Stopka"), QString()), value);

    IdentityValueWriteBool(QStringLiteral("-Druki"), QStringLiteral("Flaga"), true);
    EXPECT_TRUE(IdentityValueReadBool(QStringLiteral("-Druki"), QStringLiteral("Flaga"), false));
    EXPECT_EQ(IdentityValueReadInt(QStringLiteral("-Druki"), QStringLiteral("Brak"), 25), 25);
}

// A value with bare line breaks (as a text editor gives it) stays one value of its key: what
// follows a break never becomes a key or a section of the ini file.
TEST_F(IdentityValues, BareLineBreaksNeverSplitTheIniLine)
{
    struct Case {
        const char* name;
        QString value;
        QString readBack;   // from the ini file (the registry keeps the value as it was)
    };
    const Case cases[] = {
        {"LF", QStringLiteral("linia1\n[Obca]\nklucz=x"), QStringLiteral("linia1\r\n[Obca]\r\nklucz=x")},
        {"CR", QStringLiteral("linia1\r[Obca]\rklucz=x"), QStringLiteral("linia1\r\n[Obca]\r\nklucz=x")},
        {"CR LF", QStringLiteral("linia1\r\n[Obca]\r\nklucz=x"), QStringLiteral("linia1\r\n[Obca]\r\nklucz=x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(IdentityIniFileName());
        IdentityValueWrite(QStringLiteral("-Faktury"), QStringLiteral("Stopka"), c.value);
        TWoxStrings sections;
        IniReadSections(IdentityIniFileName(), sections);
        EXPECT_EQ(sections.Lines(), QStringList{QStringLiteral("-Faktury")});
        TWoxStrings keys;
        IniReadSectionKeys(IdentityIniFileName(), QStringLiteral("-Faktury"), keys);
        EXPECT_EQ(keys.Lines(), QStringList{QStringLiteral("Stopka")});
        EXPECT_EQ(IniUnescape(IniReadString(IdentityIniFileName(), QStringLiteral("-Faktury"), QStringLiteral("Stopka"), QString())),
                  c.readBack);
    }
    // the plain writer keeps one line too
    QFile::remove(IdentityIniFileName());
    IniWriteString(IdentityIniFileName(), QStringLiteral("Sekcja"), QStringLiteral("Klucz"), QStringLiteral("a\n[Obca]\nb=c"));
    TWoxStrings sections;
    IniReadSections(IdentityIniFileName(), sections);
    EXPECT_EQ(sections.Lines(), QStringList{QStringLiteral("Sekcja")});
    EXPECT_EQ(IniReadString(IdentityIniFileName(), QStringLiteral("Sekcja"), QStringLiteral("b"), QStringLiteral("brak")),
              QStringLiteral("brak"));
}

TEST_F(IdentityValues, TheIniFileIsReadWhenTheRegistryHasNothing)
{
    // kept only in the ini file, as older versions left it
    IniWriteString(IdentityIniFileName(), QStringLiteral("-Druki"), QStringLiteral("LewyMargines"), QStringLiteral("30"));
    IniWriteString(IdentityIniFileName(), QStringLiteral("-Druki"), QStringLiteral("Font"), IniEscape(QStringLiteral("Arial 10")));
    // a non-empty default must not hide it
    EXPECT_EQ(IdentityValueRead(QStringLiteral("-Druki"), QStringLiteral("LewyMargines"), QStringLiteral("25")),
              QStringLiteral("30"));
    EXPECT_EQ(IdentityValueReadInt(QStringLiteral("-Druki"), QStringLiteral("LewyMargines"), 25), 30);
    EXPECT_EQ(IdentityValueRead(QStringLiteral("-Druki"), QStringLiteral("Font"), QStringLiteral("Segoe UI")),
              QStringLiteral("Arial 10"));
    EXPECT_EQ(IdentityValueRead(QStringLiteral("-Druki"), QStringLiteral("Brak"), QStringLiteral("25")), QStringLiteral("25"));

    // a registry value wins; numbers read as their decimal text; a pair of quotes reads as empty
    auto& reg = platform::Registry::currentUser();
    reg.write(regKey(QStringLiteral("-Druki")), QStringLiteral("LewyMargines"), platform::Registry::Value::ofInteger(12));
    EXPECT_EQ(IdentityValueRead(QStringLiteral("-Druki"), QStringLiteral("LewyMargines"), QString()), QStringLiteral("12"));
    reg.write(regKey(QStringLiteral("-Druki")), QStringLiteral("Font"), platform::Registry::Value::ofString(QStringLiteral("\"\"")));
    EXPECT_EQ(IdentityValueRead(QStringLiteral("-Druki"), QStringLiteral("Font"), QString()), QStringLiteral("Arial 10"));
}

TEST_F(IdentityValues, WithoutAnIdentityTheSharedPlacesAreUsed)
{
    name_.clear();
    EXPECT_EQ(IdentityRegistryKey(QStringLiteral("-Faktury")), QStringLiteral("Software\\WOX\\Tożsamości\\-Faktury"));
    EXPECT_TRUE(IdentityIniFileName().startsWith(platform::Folders::commonDataFolder()));
    EXPECT_TRUE(IdentityIniFileName().endsWith(QStringLiteral("/wox.ini")));
    platform::Folders::ensure(platform::Folders::commonDataFolder());
    IdentityValueWrite(QStringLiteral("-Faktury"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(platform::Registry::currentUser().read(QStringLiteral("Software\\WOX\\Tożsamości\\-Faktury"), QStringLiteral("K"))->text,
              QStringLiteral("v"));
    EXPECT_TRUE(readFileText(IdentityIniFileName()).contains(QStringLiteral("[-Faktury]\r\nK=v")));
}

TEST_F(IdentityValues, ToolProgramsKeepTheRegistryValueOnly)
{
    ProgramFilePathHook = [] { return QStringLiteral("/opt/wox/woxdbfix"); };
    IdentityValueWrite(QStringLiteral("-Faktury"), QStringLiteral("K"), QStringLiteral("v"));
    ProgramFilePathHook = nullptr;
    EXPECT_FALSE(QFile::exists(IdentityIniFileName()));
    EXPECT_EQ(IdentityValueRead(QStringLiteral("-Faktury"), QStringLiteral("K"), QString()), QStringLiteral("v"));
}

TEST_F(IdentityValues, SecretsAreSealedAndOldScrambledOnesResealed)
{
    IdentitySecretWrite(QStringLiteral("-Haslo"), QStringLiteral("Start"), QStringLiteral("sekret 123"));
    const QString stored = IdentityValueRead(QStringLiteral("-Haslo"), QStringLiteral("Start"), QString());
    EXPECT_FALSE(stored.contains(QStringLiteral("sekret")));
    EXPECT_FALSE(readFileText(IdentityIniFileName()).contains(QStringLiteral("sekret")));
    EXPECT_EQ(IdentitySecretRead(QStringLiteral("-Haslo"), QStringLiteral("Start")), QStringLiteral("sekret 123"));

    IdentityValueWrite(QStringLiteral("-Haslo"), QStringLiteral("Stare"), PercentEncode(Scramble(QStringLiteral("stare"))));
    EXPECT_EQ(IdentitySecretRead(QStringLiteral("-Haslo"), QStringLiteral("Stare")), QStringLiteral("stare"));
    const QString resealed = IdentityValueRead(QStringLiteral("-Haslo"), QStringLiteral("Stare"), QString());
    EXPECT_TRUE(resealed.startsWith(QStringLiteral("wox1:")));
    EXPECT_EQ(IdentitySecretRead(QStringLiteral("-Haslo"), QStringLiteral("Stare")), QStringLiteral("stare"));
}

} // namespace
