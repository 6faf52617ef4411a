#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/woxStringList.h"
#include "core/woxVAT.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString& name, const QString& text)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::encode(text, platform::CodePage::Windows1250));
}

class WordLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testenv::makeDir(QStringLiteral("slowniki"));
        Boxes().clear();
    }
    QString path(const QString& name) const { return dir_ + QLatin1Char('/') + name; }
    QString dir_;
};

TEST_F(WordLists, DictionaryFileReadsSortedWithoutRepeats)
{
    putFile(path(QStringLiteral("grupy.słownik")), QStringLiteral("Żółw\nbanan\r\nBanan\rałun\r\n"));
    TSlownik d(2, false, path(QStringLiteral("grupy.słownik")), nullptr);
    TListaSlownik* l = d.ListaSlownika();
    EXPECT_EQ(l->Lines(), (QStringList{QStringLiteral("ałun"), QStringLiteral("banan"), QStringLiteral("Żółw")}));
    EXPECT_TRUE(d.Contains(QStringLiteral("BANAN")));
    EXPECT_FALSE(l->SaveNeeded());
    EXPECT_EQ(d.NazwaSlownika(), QStringLiteral("grupy"));
}

TEST_F(WordLists, AddWordWritesAtOnceAndOnlyForNewWords)
{
    const QString file = path(QStringLiteral("jednostki.słownik"));
    TSlownik d(2, true, file, nullptr);
    TWoxStrings target;
    EXPECT_TRUE(DodajDoSlownika(&d, QStringLiteral("szt."), &target));
    EXPECT_EQ(fileBytes(file), QByteArray("szt.\r\n"));
    EXPECT_TRUE(DodajDoSlownika(&d, QStringLiteral("kg"), nullptr));
    EXPECT_EQ(fileBytes(file), QByteArray("kg\r\nszt.\r\n"));
    EXPECT_EQ(target.Lines(), QStringList{QStringLiteral("szt.")});

    const QDateTime written = QFileInfo(file).lastModified();
    QFile::remove(file);   // a repeated word must not write the file again
    EXPECT_FALSE(DodajDoSlownika(&d, QStringLiteral("KG"), nullptr));
    EXPECT_FALSE(DodajDoSlownika(&d, QString(), nullptr));
    EXPECT_FALSE(QFile::exists(file));
    Q_UNUSED(written);
    EXPECT_FALSE(DodajDoSlownika(nullptr, QStringLiteral("x"), nullptr));
}

TEST_F(WordLists, DelayedLoadingTouchesTheFileOnlyWhenAsked)
{
    const QString file = path(QStringLiteral("opisy.słownik"));
    TWoxStringList list(file, true, true);
    putFile(file, QStringLiteral("drugi\r\npierwszy\r\n"));   // made after the list: still read
    EXPECT_EQ(list.Count(), 2);
    putFile(file, QStringLiteral("inny\r\n"));
    EXPECT_EQ(list.Count(), 2);   // read once
    list.LoadFile();              // read again on request
    EXPECT_EQ(list.Strings(0), QStringLiteral("inny"));
}

TEST_F(WordLists, ClassificationKeepsTheFileOrderAndFindsCodes)
{
    putFile(path(QStringLiteral("kst.wox")), QStringLiteral("2=Budynki\r\n1=Grunty\r\n2=Budynki\r\n"));
    TKlasyfikacja k(2, false, path(QStringLiteral("kst.wox")), nullptr);
    EXPECT_EQ(k.ListaSlownika()->Count(), 3);
    EXPECT_EQ(k.ListaSlownika()->Strings(0), QStringLiteral("2=Budynki"));
    EXPECT_EQ(k.LineOfName(QStringLiteral("1")), QStringLiteral("1=Grunty"));
    EXPECT_EQ(k.LineOfName(QString()), QString());
    EXPECT_EQ(k.NazwaSlownika(), QStringLiteral("Klasyfikacja kst"));
}

TEST_F(WordLists, NamesOfDictionaries)
{
    TSlownik a(2, true, path(QStringLiteral("rodzaje_kosztow-stale.v2.słownik")), nullptr);
    EXPECT_EQ(a.NazwaSlownika(), QStringLiteral("rodzaje kosztow stale"));
    TSlownik none(2, nullptr);
    EXPECT_EQ(none.NazwaSlownika(), QStringLiteral("(brak nazwy)"));
    EXPECT_EQ(none.ClassType().FindProperty(QStringLiteral("NazwaSlownika"))->Read(none).toString(),
              QStringLiteral("(brak nazwy)"));
}

TEST_F(WordLists, FileNameWithoutFolderIsRefused)
{
    EXPECT_THROW(TWoxStringList(QStringLiteral("bezfolderu.txt"), true, true), EAbort);
    ASSERT_FALSE(Boxes().shown.isEmpty());
    EXPECT_TRUE(Boxes().shown.last().text.startsWith(QStringLiteral("Nieprawidłowa nazwa pliku dla listy.")));
    TWoxStringList noFile(QString(), false, true);
    EXPECT_TRUE(noFile.BezPliku());
}

TEST_F(WordLists, FailedWriteKeepsTheChangeForTheNextSave)
{
    const QString file = path(QStringLiteral("lista.słownik"));
    TWoxStringList list(file, false, true);
    ASSERT_TRUE(QDir().mkpath(file));   // a folder in the file's place: no write can succeed
    EXPECT_TRUE(list.AddWord(QStringLiteral("słowo")));
    EXPECT_TRUE(list.SaveNeeded());
    EXPECT_TRUE(list.LastSaveFailed());
    ASSERT_FALSE(Boxes().shown.isEmpty());
    EXPECT_EQ(Boxes().shown.last().text,
              QStringLiteral("Zapisanie pliku bazy danych nie było możliwe.\r\n") + file);
    EXPECT_EQ(list.Count(), 1);

    ASSERT_TRUE(QDir(file).removeRecursively());
    list.SaveIfNeeded();
    EXPECT_FALSE(list.SaveNeeded());
    EXPECT_EQ(fileBytes(file), platform::encode(QStringLiteral("słowo\r\n"), platform::CodePage::Windows1250));
}

// While the file stays unwritable, later changes and the list's end keep trying without a box
// each; once a save has worked, a new failure is told again.
TEST_F(WordLists, AFailedWriteIsToldOnceUntilASaveWorks)
{
    const QString file = path(QStringLiteral("zablokowany.słownik"));
    const QString told = QStringLiteral("Zapisanie pliku bazy danych nie było możliwe.\r\n") + file;
    const auto howOften = [&told] {
        int n = 0;
        for (const auto& r : Boxes().shown)
            n += r.text == told ? 1 : 0;
        return n;
    };
    {
        TWoxStringList list(file, false, true);
        ASSERT_TRUE(QDir().mkpath(file));
        for (const char* w : {"pierwsze", "drugie", "trzecie", "czwarte"})
            EXPECT_TRUE(list.AddWord(QString::fromUtf8(w)));
        EXPECT_EQ(howOften(), 1);
        EXPECT_TRUE(list.SaveNeeded());
        EXPECT_EQ(list.Count(), 4);

        ASSERT_TRUE(QDir(file).removeRecursively());
        EXPECT_TRUE(list.AddWord(QStringLiteral("piąte")));
        EXPECT_FALSE(list.SaveNeeded());
        EXPECT_EQ(fileBytes(file).count('\n'), 5);

        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(file));
        EXPECT_TRUE(list.AddWord(QStringLiteral("szóste")));
        EXPECT_EQ(howOften(), 2) << "a new failure after a good save is told";
        EXPECT_TRUE(list.AddWord(QStringLiteral("siódme")));
    }
    EXPECT_EQ(howOften(), 2) << "the list's end tries once more, quietly";
    QDir(file).removeRecursively();
}

TEST_F(WordLists, BulkChangesWriteOnceAndDestructionFlushes)
{
    const QString file = path(QStringLiteral("bulk.słownik"));
    {
        TWoxStringList list(file, false, false);
        list.SetDontFlush(true);
        list.Add(QStringLiteral("a"));
        list.Add(QStringLiteral("b"));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(list.SaveNeeded());
        TWoxStrings more;
        more.Add(QStringLiteral("c"));
        more.Add(QStringLiteral("a"));
        EXPECT_TRUE(list.AddWords(more));
        EXPECT_FALSE(QFile::exists(file));
    }
    EXPECT_EQ(fileBytes(file), QByteArray("a\r\nb\r\nc\r\n"));
}

TEST_F(WordLists, SortedInsertEndsInItsPlaceAndAddModeAppends)
{
    TWoxStringList list(path(QStringLiteral("ins.słownik")), false, true);
    list.Add(QStringLiteral("b"));
    list.Add(QStringLiteral("d"));
    list.Insert(0, QStringLiteral("c"));
    EXPECT_EQ(list.Lines(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(list.AddMode(QStringLiteral("a"), 2), 0);
    EXPECT_EQ(list.Count(), 4);

    TWoxStringList plain(path(QStringLiteral("plain.słownik")), false, false);
    plain.AddMode(QStringLiteral("x"), 0);
    plain.AddMode(QStringLiteral("x"), 0);   // appends whatever the mode
    EXPECT_EQ(plain.Count(), 2);
    EXPECT_EQ(fileBytes(path(QStringLiteral("plain.słownik"))), QByteArray("x\r\nx\r\n"));
}

TEST_F(WordLists, WordsOutsideTheCodePageAreNotLost)
{
    const QString file = path(QStringLiteral("utf.słownik"));
    {
        TWoxStringList list(file, false, true);
        list.AddWord(QStringLiteral("€ i ☃"));
    }
    TWoxStringList again(file, false, true);
    EXPECT_EQ(again.Strings(0), QStringLiteral("€ i ☃"));
}

TEST(WordListPreview, FirstNineShortenedLines)
{
    TWoxStringList list;
    list.SetOptions(0);
    for (int i = 1; i <= 12; ++i)
        list.Add(QStringLiteral("w%1").arg(i));
    EXPECT_EQ(list.Tresc(), QStringLiteral("w1, w2, w3, w4, w5, w6, w7, w8, w9"));

    TWoxStringList longLine;
    longLine.Add(QStringLiteral("Bardzo długi opis towaru do cięcia na słowa"));   // 43 characters
    const QString t = longLine.Tresc();
    EXPECT_LE(t.size(), 32);
    EXPECT_TRUE(t.endsWith(QChar(0x2026)) || t.endsWith(QStringLiteral("..."))) << t.toStdString();

    // No word cut: at most four letters go back to a break, not the whole last word.
    TWoxStringList words;
    words.Add(QStringLiteral("Faktury, rachunki i paragony z kasy fiskalnej"));
    EXPECT_EQ(words.Tresc(), QString(QStringLiteral("Faktury, rachunki i paragony z ") + QChar(0x2026)));
}

TEST(WordListEditors, EditCallsTheRegisteredWindows)
{
    TSlownik d(2, nullptr);
    EXPECT_FALSE(d.Edytuj());   // no file and not marked editable
    d.ListaSlownika()->SetEdytowalny(true);
    T_Slownik* shown = nullptr;
    TeSlownikPokaz = [&](T_Slownik* s) { shown = s; return true; };
    EXPECT_TRUE(d.Edytuj());
    EXPECT_EQ(shown, &d);
    EXPECT_TRUE(d.ListaSlownika()->Edit());
    TeSlownikPokaz = nullptr;

    EdytujSlownikWartosc = [](T_Slownik*, const QString& current, TPickResult& r, const QString&) {
        r.Chosen = true;
        r.Text = current + QStringLiteral("!");
    };
    TPickResult r;
    d.Pick(QStringLiteral("kg"), QString(), r, QString());
    EXPECT_TRUE(r.Chosen);
    EXPECT_EQ(r.Text, QStringLiteral("kg!"));
    EdytujSlownikWartosc = nullptr;

    TWoxStringList plain;
    EXPECT_FALSE(plain.Edit());
    plain.SetEdytowalny(true);
    EdytujLinie = [](TWoxStringList* l, const QString& label) { return l && label == u"Edytuj"; };
    EXPECT_TRUE(plain.Edit());
    EdytujLinie = nullptr;
}

TEST(VatRateDictionary, SharedUnsortedClassification)
{
    TKlasyfikacja* rates = VatRatesDictionary();
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(VatRatesDictionary(), rates);
    EXPECT_EQ(rates->ListaSlownika()->Lines(), VatRatesDictionaryEntries());
    EXPECT_EQ(rates->LineOfName(QStringLiteral("8%")), QStringLiteral("8%=Stawka obniżona (B)"));
}

TEST(CountingList, CountsAndReport)
{
    TwoxCountingList c;
    c.Add(QStringLiteral("zeta"));
    c.Add(QStringLiteral("alfa"));
    c.Add(QStringLiteral("zeta"));
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.CountOf(c.IndexOf(QStringLiteral("zeta"))), 2);
    EXPECT_EQ(c.CountOf(c.IndexOf(QStringLiteral("alfa"))), 1);
    EXPECT_EQ(c.Report()->Lines(), (QStringList{QStringLiteral("alfa"), QStringLiteral("zeta")}));
}

TEST(CompactList, KeepsOnlyNonEmptyValues)
{
    TwoxCompactList c;
    c.SetStr(QStringLiteral("s"), QString());
    c.SetInt(QStringLiteral("i"), 0);
    c.SetInt64(QStringLiteral("j"), 0);
    c.SetFloat(QStringLiteral("f"), 0);
    c.SetBool(QStringLiteral("b"), false);
    EXPECT_EQ(c.Count(), 0);
    c.SetStr(QStringLiteral("s"), QStringLiteral("x"));
    c.SetInt(QStringLiteral("i"), -3);
    c.SetInt64(QStringLiteral("j"), 1LL << 40);
    c.SetBool(QStringLiteral("b"), true);
    c.SetInt(QStringLiteral("i"), 4);
    EXPECT_EQ(c.Lines(), (QStringList{QStringLiteral("s=x"), QStringLiteral("i=4"), QStringLiteral("j=1099511627776"),
                                      QStringLiteral("b=1")}));
}

} // namespace
