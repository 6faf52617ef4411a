// Banks and tax offices: the bank named by an account number, its logo, the lists read from
// the program folder or the built-in copies, the directory import and the tax-office pick.
#include "KontrahenciFixture.h"

#include "core/Ustawienia.h"
#include "platform/CodePages.h"
#include "registers/algoKonta.h"
#include "registers/woxBanki.h"
#include "registers/ui/woxBankiKonta.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxPngStore.h"

#include <QImage>

#include <QDir>
#include <QFile>

namespace {

// A valid NRB of a settlement number and a client number, its check digits computed.
QString nrb(const QString& bank8, const QString& client16)
{
    const QString bban = bank8 + client16;
    // The IBAN rule moves the country letters and two zeros for the check digits to the end: P is
    // 25 and L is 21, which gives 252100.
    const int rest = Modulo97(bban + QStringLiteral("252100"));
    // The check digits are 98 less the remainder, padded to two places. For 10901014 with
    // 0000071219812874 the remainder is 37, so the account starts with 61.
    return QStringLiteral("%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + bban;
}

void zapiszPlik(const QString& path, const QByteArray& bytes)
{
    // Creates the missing folders first, because opening a file for writing does not.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion returns from this helper only; the calling test runs on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Settings with one option turned on.
class OpcjeTestowe : public TUstawieniaBase {
public:
    explicit OpcjeTestowe(int on) : on_(on) {}
    // Exactly one option number reads as true; the other getters give zero or an empty text
    // whatever they are asked.
    bool GetBool(int Option) override { return Option == on_; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}

private:
    int on_;
};

class Banki : public KontrahenciTest {
protected:
    void TearDown() override
    {
        // The hook is cleared before the settings are released, so that settings created
        // afterwards no longer come from the test's factory.
        UstawieniaHooks.Create = nullptr;
        ReleaseUstawienia();
        // The lists are shared by all tests of the process. Loading them again with the default
        // arguments keeps one test's folder from deciding the bank names in the next one.
        WczytajListyBankowIUrzedow();
        KontrahenciTest::TearDown();
    }
};

TEST_F(Banki, AnAccountNumberNamesItsBank)
{
    WczytajListyBankowIUrzedow();
    // Sixteen digits, which together with the eight of the bank and the two check digits make the
    // 26 of an account.
    const QString client = QStringLiteral("0000071219812874");
    struct Case {
        const char* bank8;
        const char* name;
    } cases[] = {
        {"10205558", "Powszechna Kasa Oszczędności Bank Polski SA"},
        {"11402004", "mBank SA"},
        {"10901014", "Santander Bank Polska SA"},
        {"12401037", "Bank Polska Kasa Opieki SA"},
        {"24901044", "Alior Bank SA"},
        {"99901014", "-"},
    };
    for (const Case& c : cases) {
        const QString account = nrb(QString::fromLatin1(c.bank8), client);
        // Checks the helper's arithmetic first, so that a wrong check digit is not mistaken for a
        // failed bank lookup. The row with 99901014 passes here too: its number is valid and only
        // its bank is unknown, which gives a dash.
        ASSERT_TRUE(SprawdzNRB(account)) << account.toStdString();
        EXPECT_EQ(OpisBanku(account), QString::fromUtf8(c.name)) << c.bank8;
        EXPECT_EQ(OpisBanku(QStringLiteral("PL") + account), QString::fromUtf8(c.name)) << c.bank8;
    }
    EXPECT_EQ(OpisBanku(QStringLiteral("10901014")), QStringLiteral("Santander Bank Polska SA"))
        << "a bare settlement number works too";
    EXPECT_EQ(OpisBanku(QStringLiteral("PL61109010140000071219812874")), QStringLiteral("Santander Bank Polska SA"));
    EXPECT_EQ(OpisBanku(QStringLiteral("PL 61 1090 1014 0000 0712 1981 2874")), QStringLiteral("Santander Bank Polska SA"));
    // An empty account gives an empty text and not the dash of an unknown bank.
    EXPECT_EQ(OpisBanku(QString()), QString());

    ZainstalujBanki();
    ASSERT_TRUE(OpisBankuKonta);
    TDane d;
    d.SetKonto(nrb(QStringLiteral("11402004"), client));
    EXPECT_EQ(d.Bank(), QStringLiteral("mBank SA")) << "the party record reaches the bank through the hook";
}

TEST_F(Banki, ListsInTheProgramFolderTakePrecedenceAndTheExactRuleUsesBranches)
{
    // The slash is added because file names are joined to the folder by plain concatenation.
    const QString dir = testenv::makeDir(QStringLiteral("program")) + QLatin1Char('/');
    // Keys of three and of four digits stand in one list, so the lookup has to try both lengths.
    zapiszPlik(dir + QStringLiteral("banki/-banki-kody.wox"), "1234=Bank Czterocyfrowy\n109=Santander\n");
    zapiszPlik(dir + QStringLiteral("banki/-banki-numery.wox"), "10901014=Santander Oddział 1 Warszawa\n");
    WczytajListyBankowIUrzedow(dir);
    const QString client = QStringLiteral("0000071219812874");
    EXPECT_EQ(OpisBanku(nrb(QStringLiteral("12340000"), client)), QStringLiteral("Bank Czterocyfrowy"))
        << "the three-digit key is empty, the four-digit one names the bank";
    // The branch list holds this very number, yet by default the bank is named by its code 109
    // alone.
    EXPECT_EQ(OpisBanku(nrb(QStringLiteral("10901014"), client)), QStringLiteral("Santander"));

    // Option 28 switches to the exact rule, which looks for the whole eight-digit settlement
    // number in the branch list.
    UstawieniaHooks.Create = [] { return new OpcjeTestowe(28); };
    EXPECT_EQ(OpisBanku(nrb(QStringLiteral("10901014"), client)), QStringLiteral("Santander Oddział 1 Warszawa"));
    // While a branch list is loaded, a number absent from it is unknown, although its code 109 is
    // in the other list.
    EXPECT_EQ(OpisBanku(nrb(QStringLiteral("10901999"), client)), QStringLiteral("-"));
    // the program ships no branch list: the exact rule names the head office by its code
    const QString tylkoKody = testenv::makeDir(QStringLiteral("tylko-kody")) + QLatin1Char('/');
    zapiszPlik(tylkoKody + QStringLiteral("banki/-banki-kody.wox"), "114=mBank SA\n");
    // With false the built-in copies do not fill in for missing files, so the branch list really
    // is empty here.
    WczytajListyBankowIUrzedow(tylkoKody, false);
    EXPECT_EQ(OpisBanku(nrb(QStringLiteral("11402004"), client)), QStringLiteral("mBank SA"));
    WczytajListyBankowIUrzedow(testenv::makeDir(QStringLiteral("pusty")), false);
    // With both lists empty the settlement number itself is shown in brackets.
    EXPECT_EQ(OpisBanku(nrb(QStringLiteral("10901014"), client)), QStringLiteral("(10901014)"));
}

TEST_F(Banki, LogoFollowsTheBankCodeAndNeedsAValidAccount)
{
    const QString client = QStringLiteral("0000071219812874");
    // The first two numbers share the digits 1020 and the next two share 1140, yet each has its
    // own logo, so the choice has to look further than the first four digits.
    EXPECT_EQ(LogoBanku(nrb(QStringLiteral("10201097"), client)), z_Bank_PKOBP);
    EXPECT_EQ(LogoBanku(nrb(QStringLiteral("10205558"), client)), z_Bank_INTELIGO);
    EXPECT_EQ(LogoBanku(nrb(QStringLiteral("11402004"), client)), z_Bank_mBank);
    EXPECT_EQ(LogoBanku(nrb(QStringLiteral("11401010"), client)), z_Bank_BRE);
    // A valid account of an unknown bank has no logo either.
    EXPECT_EQ(LogoBanku(nrb(QStringLiteral("99901010"), client)), b_None);
    QString broken = nrb(QStringLiteral("10201097"), client);
    // Index 5 is the fourth digit of the settlement number, here 0, which becomes 1. Changing a
    // single digit is bound to break a modulo 97 check, so the account is surely invalid while it
    // still begins with the bank code 102.
    broken[5] = broken[5] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    EXPECT_EQ(LogoBanku(broken), b_None);
}

TEST_F(Banki, ImportWritesTheThreeListsAndRefusesShortLines)
{
    const QString dir = testenv::makeDir(QStringLiteral("import")) + QLatin1Char('/');
    auto line = [](const QStringList& cols) -> QByteArray {
        QStringList c = cols;
        // Short lines are refused by the import, so each line is filled up with empty columns to
        // twenty.
        while (c.size() < 20)
            c << QString();
        // The import file is tab-separated text in code page 852 with Windows line ends; the bank
        // names carry Polish letters and would be misread in another encoding.
        return platform::encode(c.join(QLatin1Char('\t')), platform::CodePage::Cp852) + "\r\n";
    };
    QStringList a{QStringLiteral("109"), QStringLiteral("Santander"), QStringLiteral("Santander Bank Polska Spółka Akcyjna, Warszawa"),
                  QStringLiteral("1091,1092"), QStringLiteral("10901014"), QString(), QStringLiteral("Oddział 1"),
                  QStringLiteral("Warszawa")};
    // Fills the columns up to the nineteenth, so that the SWIFT code added next lands in the
    // twentieth, the last one.
    while (a.size() < 19)
        a << QString();
    a << QStringLiteral("WBKPPLPP");
    const QStringList b{QStringLiteral("8001"), QStringLiteral("Bank Spółdzielczy w Kórniku"), QString(), QString(),
                        QStringLiteral("80010000")};
    zapiszPlik(dir + QStringLiteral("raw.txt"), line(a) + line(b));
    const TWynikImportuBankow w = ImportujBazeBankow(dir + QStringLiteral("raw.txt"), dir);
    EXPECT_EQ(w.Pozycji, 2);
    // The first line gives the codes 109, 1091 and 1092, the comma-separated column being split,
    // and the second gives 8001.
    EXPECT_EQ(w.Central, 4);
    EXPECT_EQ(w.Oddzialow, 2);
    // The lists can be read right after the import, with no separate loading. The name comes from
    // the full-name column, with the city cut off and the legal form shortened to SA.
    EXPECT_EQ(BankiKody().Value(QStringLiteral("1092")), QStringLiteral("Santander Bank Polska SA"));
    // This line has no full name, so the short one is used, with its first two words abbreviated
    // to BS.
    EXPECT_EQ(BankiKody().Value(QStringLiteral("8001")), QStringLiteral("BS w Kórniku"));
    // A branch is named by the bank, the branch and the city joined with spaces.
    EXPECT_EQ(BankiNumery().Value(QStringLiteral("10901014")), QStringLiteral("Santander Bank Polska SA Oddział 1 Warszawa"));
    EXPECT_EQ(BankiSWIFT().Value(QStringLiteral("10901014")), QStringLiteral("WBKPPLPP"));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("banki/-banki-swifty.wox")));

    const QString dir2 = testenv::makeDir(QStringLiteral("import2")) + QLatin1Char('/');
    // The good line stands first: an import that wrote line by line would already have left a file
    // behind when the short second line is met. All lines have to be checked before the first
    // write.
    zapiszPlik(dir2 + QStringLiteral("raw.txt"), line(a) + "109\tkrótki\r\n");
    EXPECT_THROW(ImportujBazeBankow(dir2 + QStringLiteral("raw.txt"), dir2), Exception);
    EXPECT_FALSE(QFile::exists(dir2 + QStringLiteral("banki/-banki-kody.wox"))) << "nothing is written";
}

TEST_F(Banki, ATaxOfficeIsPickedByItsCode)
{
    WczytajListyBankowIUrzedow();
    QStringList offered;
    int preset = -2;
    QString caption;
    // Stands in for the selection window: it records what was offered and picks the line with code
    // 2271. It refers to local variables of this test, so it must not be called after the test
    // ends; a hook without captures replaces it below.
    PickHook = [&](const QStringList& lines, int selected, const QString& cap, const QString&) {
        offered = lines;
        preset = selected;
        caption = cap;
        TPickResult r;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("2271=")))
                r.Index = i;
        // No matching line means nothing chosen, which the caller would treat as a cancelled
        // selection.
        r.Chosen = r.Index >= 0;
        return r;
    };
    TWybierzUrzad w;
    WybierzUrzadSkarbowy(QStringLiteral("Wybierz urząd skarbowy dla VAT"), QStringLiteral("1471"),
                         QStringLiteral("PIERWSZY MAZOWIECKI URZĄD SKARBOWY W WARSZAWIE"), w);
    ASSERT_TRUE(w.OK);
    EXPECT_EQ(w.Kod, QStringLiteral("2271"));
    EXPECT_EQ(w.Nazwa, QStringLiteral("POMORSKI URZĄD SKARBOWY W GDAŃSKU"));
    EXPECT_EQ(caption, QStringLiteral("Wybierz urząd skarbowy dla VAT"));
    ASSERT_GE(preset, 0);
    // The office passed in as the current one has to be preselected, and the index refers to the
    // lines as offered, code and name joined by an equals sign.
    EXPECT_EQ(offered[preset], QStringLiteral("1471=PIERWSZY MAZOWIECKI URZĄD SKARBOWY W WARSZAWIE"));

    // A default result counts as cancelling the window.
    PickHook = [](const QStringList&, int, const QString&, const QString&) { return TPickResult(); };
    EXPECT_THROW(WybierzUrzadSkarbowy(QString(), QString(), QString(), w), EAbort);
    // The earlier pick left OK set in the same record, so a cancelled one has to clear it.
    EXPECT_FALSE(w.OK);

    TWoxStrings combo;
    ListaUrzedowSkarbowych(combo);
    ASSERT_GT(combo.Count(), 0);
    EXPECT_EQ(combo.Strings(0), QStringLiteral("URZĄD SKARBOWY W BOLESŁAWCU"));
    // The combo shows the name alone and carries a number beside it, unlike the lines of the
    // selection window, where the code precedes the name.
    EXPECT_EQ(combo.Info(0), 202);
    EXPECT_EQ(combo.Count(), 400) << "every office of the Ministry's code list";

    // With no list loaded the pick is cancelled as well, but this time the user is told why.
    WczytajListyBankowIUrzedow(testenv::makeDir(QStringLiteral("bez-urzedow")), false);
    EXPECT_THROW(WybierzUrzadSkarbowy(QString(), QString(), QString(), w), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie załadowano listy kodów urzędów skarbowych.")));
}

TEST_F(Banki, TaxOfficeOfANipByItsPrefix)
{
    const QString dir = testenv::makeDir(QStringLiteral("prefiksy")) + QLatin1Char('/');
    zapiszPlik(dir + QStringLiteral("urzedy/-urzedy-skarbowe-prefiksy.wox"),
               QStringLiteral("526=Urząd Skarbowy Warszawa-Śródmieście\n").toUtf8());
    WczytajListyBankowIUrzedow(dir);
    QString name;
    // The dashes are skipped and the first three digits, 526, are the key.
    UrzadSkarbowyWgNIP(QStringLiteral("526-025-02-74"), name);
    EXPECT_EQ(name, QStringLiteral("Urząd Skarbowy Warszawa-Śródmieście"));
    // Two digits are too few for a prefix. The variable still holds the office found above, so
    // this also shows that a failed lookup empties it.
    UrzadSkarbowyWgNIP(QStringLiteral("52"), name);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(Banki, TheAccountLabelShowsTheBankAndTheEditMarksABadNumber)
{
    WczytajListyBankowIUrzedow();
    TwoxClickableLabel label;
    TwoxEdit edit;
    const QString konto = QStringLiteral("PL61109010140000071219812874");
    PokazBankKonta(&label, konto, QStringLiteral("główne"), QString(), &edit, true);
    EXPECT_EQ(label.Caption(), QStringLiteral("Santander Bank Polska SA, główne, ") + konto);
    EXPECT_EQ(label.toolTip(), QStringLiteral("Santander Bank Polska SA"));
    EXPECT_EQ(label.Glyph(), z_Bank_BZWBK2);
    EXPECT_EQ(edit.Color(), clWhite);

    // Only the last digit differs from the valid account above. The same label and edit are
    // reused, so the logo and the caption of the first call must be replaced and not just left
    // alone.
    PokazBankKonta(&label, QStringLiteral("61109010140000071219812875"), QString(), QString(), &edit, false);
    EXPECT_EQ(label.Glyph(), b_None) << "no logo for a number that fails its check";
    EXPECT_EQ(label.Caption(), QStringLiteral("-")) << "a number that fails its check names no bank";
    // Yellow marks a number that fails its check.
    EXPECT_EQ(edit.Color(), RGBToColor(255, 255, 0));

    // The fourth argument is the caption used when there is no account. The edit is still yellow
    // from the call before and has to turn white again.
    PokazBankKonta(&label, QString(), QString(), QStringLiteral("brak konta"), &edit, true);
    EXPECT_EQ(label.Caption(), QStringLiteral("brak konta"));
    EXPECT_EQ(edit.Color(), clWhite) << "an empty account keeps the edit white";

    // The bank glyphs are drawn by the program itself and built in.
    for (TWoxGlyph g : {z_Bank_PKOBP, z_Bank_BZWBK2, z_Bank_mBank, z_Bank_VolksWagen}) {
        // A missing resource gives a null image of size 0 by 0, so the size check also catches a
        // glyph that was not built in.
        const QImage img(QStringLiteral(":/glyphs/") + GlyphResourceName(g) + QStringLiteral(".png"));
        EXPECT_EQ(img.size(), QSize(16, 16)) << GlyphResourceName(g).toStdString();
    }
}

} // namespace
