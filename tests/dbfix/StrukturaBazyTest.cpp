// The structure report, the index picker's items and flags, creating one index and dropping them.
#include "DbfixFixtures.h"
#include "tools/dbfix/woxStrukturaBazy.h"

#include <gtest/gtest.h>

using namespace dbfixtest;

namespace {

class StrukturaBazy_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        keepRunning();
        path = testenv::makeDir("struktura") + "/baza.db";
        p.Utworz(path);
    }
    QString path;
    TPolaczenieNarzedzia p;
};

} // namespace

TEST_F(StrukturaBazy_, ReportOfDaneBeginsWithItsFieldsAndPrimaryIndex)
{
    exec(p.Db(), "CREATE TABLE dane (guid VARCHAR(48) PRIMARY KEY, b1 INTEGER, a2 TEXT, c3 TEXT, d4 TEXT, e5 TEXT, "
                 "f6 TEXT, g7 TEXT, h8 TEXT, i9 TEXT, j10 TEXT, k11 TEXT)");
    const QString r = StrukturaBazy(p.Db());
    const QStringList lines = r.split("\r\n");
    ASSERT_GT(lines.size(), 16);
    EXPECT_EQ(lines[0], "tabela DANE - 12 pól:");
    const QStringList fields{"a2", "b1", "c3", "d4", "e5", "f6", "g7", "guid", "h8", "i9", "j10", "k11"};
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(lines[1 + i], "\t" + fields[i]);
    EXPECT_EQ(lines[13], "tabela DANE - 1 indeks: ");
    EXPECT_EQ(lines[14], "\tsqlite_autoindex_dane_1 (guid) PRIMARY UNIQUE");
    EXPECT_EQ(lines[15], "- - ");
    EXPECT_EQ(lines[16], "tabela DANE");
    EXPECT_TRUE(r.contains("#####\tdane\tTABLE_CATALOG: Columns\t(12)\t#####")) << r.toStdString();
    EXPECT_TRUE(r.contains("\tCOLUMN_NAME\tguid")) << r.toStdString();
    EXPECT_TRUE(r.contains("#####\tdane\tPK_TABLE_CATALOG: PrimaryKeys\t(1)\t#####"));
    EXPECT_TRUE(r.endsWith("- - "));
}

TEST_F(StrukturaBazy_, TablesFollowEachOtherAfterTheClosingMarkAndCountTheirNouns)
{
    struct Case { int fields; const char* noun; };
    const Case cases[] = {{1, "pole"}, {2, "pola"}, {5, "pól"}};
    for (const Case& c : cases) {
        QStringList cols;
        for (int i = 0; i < c.fields; ++i)
            cols << QString("p%1 TEXT").arg(i);
        exec(p.Db(), QString("CREATE TABLE t%1 (%2)").arg(c.fields).arg(cols.join(", ")));
    }
    exec(p.Db(), "CREATE INDEX x1 ON t2(p0)");
    exec(p.Db(), "CREATE INDEX x2 ON t2(p1 DESC)");
    exec(p.Db(), "CREATE INDEX x3 ON t5(p0 COLLATE NOCASE)");
    const QString r = StrukturaBazy(p.Db());
    EXPECT_TRUE(r.startsWith("tabela T1 - 1 pole:\r\n\tp0\r\n")) << r.toStdString();
    EXPECT_TRUE(r.contains("- - , tabela T2 - 2 pola:\r\n"));
    EXPECT_TRUE(r.contains("- - , tabela T5 - 5 pól:\r\n"));
    EXPECT_TRUE(r.contains("tabela T2 - 2 indeksy: \r\n\tx1 (p0)\r\n\tx2 (p1) DESC\r\n- - ")) << r.toStdString();
    EXPECT_TRUE(r.contains("tabela T5 - 1 indeks: \r\n\tx3 (p0) NOCASE\r\n"));
}

TEST_F(StrukturaBazy_, SchemaRowsSkipEmptyValuesAndShowRelations)
{
    exec(p.Db(), "CREATE TABLE klient (id INTEGER PRIMARY KEY, nazwa TEXT)");
    exec(p.Db(), "CREATE TABLE faktura (id INTEGER PRIMARY KEY, klient INTEGER REFERENCES klient(id) ON DELETE CASCADE)");
    const QString s = SchematTabeli(p.Db(), "faktura");
    EXPECT_TRUE(s.startsWith("\r\n#####\tfaktura\tCONSTRAINT_CATALOG: KeyColumnUsage\t(1)\t#####")) << s.toStdString();
    EXPECT_TRUE(s.contains("\tDELETE_RULE\tCASCADE"));
    EXPECT_TRUE(s.contains("\tCONSTRAINT_TYPE\tFOREIGN KEY"));
    EXPECT_FALSE(s.contains("Views"));
    EXPECT_FALSE(s.contains("COLUMN_DEFAULT")) << "empty values are left out";
    EXPECT_TRUE(SchematTabeli(p.Db(), "klient").contains("PK_TABLE_CATALOG: ForeignKeys\t(1)"));
}

TEST_F(StrukturaBazy_, PickerOffersAPrimaryItemAfterGuidFields)
{
    exec(p.Db(), "CREATE TABLE opcje (Zeta TEXT, MojGUID TEXT)");
    EXPECT_EQ(ElementyIndeksow(p.Db()),
              (QStringList{"opcje|MojGUID", "opcje|MojGUID|UNIQUE PRIMARY", "opcje|Zeta"}));
}

TEST(StrukturaBazyFlagi, FlagsComeOnlyFromTheThirdPiece)
{
    struct Case { const char* choice; int flags; };
    const Case cases[] = {
        {"opcje|MojGUID", 0},
        {"opcje|MojGUID|UNIQUE PRIMARY", indeksGlowny | indeksUnikalny},
        {"unique_items|primary_key", 0},
        {"Primary|UniqueName", 0},
        {"t|f|unique", indeksUnikalny},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlagiWyboru(c.choice), c.flags) << c.choice;
}

TEST_F(StrukturaBazy_, IndexOnAFieldWithABlankRunsOneQuotedStatement)
{
    exec(p.Db(), "CREATE TABLE \"moja tabela\" (\"a b\" TEXT)");
    const QString r = UstawIndeksWyboru(p.Db(), "moja tabela|a b");
    EXPECT_EQ(r, "moja tabela|a b, CREATE INDEX \"i_moja_tabela_a_b\" ON \"moja tabela\"(\"a b\")  - OK");
    EXPECT_EQ(count(p.Db(), "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='i_moja_tabela_a_b'"), 1);
}

TEST_F(StrukturaBazy_, APrimaryChoiceMakesAUniqueIndexAndSaysSo)
{
    exec(p.Db(), "CREATE TABLE opcje (MojGUID TEXT)");
    const QString r = UstawIndeksWyboru(p.Db(), "opcje|MojGUID|UNIQUE PRIMARY");
    EXPECT_TRUE(r.startsWith("opcje|MojGUID|UNIQUE PRIMARY, CREATE UNIQUE INDEX \"i_opcje_MojGUID\" ON \"opcje\"(\"MojGUID\")  - OK\r\n"))
        << r.toStdString();
    EXPECT_TRUE(r.contains("indeks unikalny"));
}

TEST_F(StrukturaBazy_, NamesFromTheFileCannotChangeTheStatement)
{
    const QString evil = "x\"); DROP TABLE dane; --";
    exec(p.Db(), "CREATE TABLE dane (id INTEGER)");
    exec(p.Db(), "CREATE TABLE t (" + CudzyslowNazwy(evil) + " TEXT)");
    UstawIndeksWyboru(p.Db(), "t|" + evil);
    EXPECT_EQ(count(p.Db(), "SELECT count(*) FROM sqlite_master WHERE name='dane'"), 1);
    EXPECT_EQ(count(p.Db(), "SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='t'"), 1);
}

TEST_F(StrukturaBazy_, ARefusedIndexRaisesTheEngineError)
{
    exec(p.Db(), "CREATE TABLE t (g TEXT)");
    exec(p.Db(), "INSERT INTO t VALUES ('a'), ('a')");
    try {
        UstawIndeksWyboru(p.Db(), "t|g|UNIQUE PRIMARY");
        FAIL() << "a unique index over duplicates was made";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("UNIQUE")) << e.Message().toStdString();
    }
}

TEST_F(StrukturaBazy_, DropCoversEveryTableAndReportsTableConstraints)
{
    exec(p.Db(), "CREATE TABLE dane (g TEXT PRIMARY KEY, n TEXT)");
    exec(p.Db(), "CREATE TABLE opcje (x TEXT, r TEXT)");
    exec(p.Db(), "CREATE INDEX i_dane_n ON dane(n)");
    exec(p.Db(), "CREATE INDEX rel_opcje ON opcje(r)");
    exec(p.Db(), "CREATE INDEX PrimaryKey ON opcje(x)");
    const QString r = UsunIndeksy(p.Db());
    EXPECT_EQ(r, "i_dane_n@dane  - OK\r\n"
                 "sqlite_autoindex_dane_1@dane - ograniczenie tabeli (PRIMARY KEY), zostaje: usunięcie wymagałoby przebudowy tabeli\r\n"
                 "PrimaryKey@opcje  - OK\r\n"
                 "rel_opcje@opcje  - OK")
        << r.toStdString();
    EXPECT_EQ(count(p.Db(), "SELECT count(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"), 0);
    EXPECT_EQ(UsunIndeksy(p.Db()), "sqlite_autoindex_dane_1@dane - ograniczenie tabeli (PRIMARY KEY), zostaje: "
                                   "usunięcie wymagałoby przebudowy tabeli");
}

TEST_F(StrukturaBazy_, AnEmptyDatabaseDropsNothing)
{
    EXPECT_EQ(UsunIndeksy(p.Db()), "");
    EXPECT_EQ(StrukturaBazy(p.Db()), "");
    EXPECT_TRUE(ElementyIndeksow(p.Db()).isEmpty());
}
