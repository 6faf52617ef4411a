// File descriptions, the connection string and the default names of the tool's files.
#include "DbfixFixtures.h"
#include "tools/dbfix/woxNarzedziaOpis.h"

#include <gtest/gtest.h>

TEST(NarzedziaOpis, SizeTexts)
{
    struct Case { qint64 bytes; const char* text; };
    const Case cases[] = {
        {0, "0 B"}, {1024, "1024 B"}, {1025, "1 kB"}, {1048576, "1024 kB"}, {1048577, "1 MB"},
        {1073741824, "1024 MB"}, {1073741825, "1 GB"}, {5LL * 1073741824, "5 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TekstWielkosciPliku(c.bytes), c.text) << c.bytes;
}

TEST(NarzedziaOpis, DescribesAFileAndAMissingOne)
{
    const QString dir = testenv::makeDir("opis pliku");
    QFile f(dir + "/firma.db");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1025, 'a'));
    f.close();
    const TOpisPlikuNarzedzia o = OpiszPlikNarzedzia(dir + "/firma.db");
    EXPECT_TRUE(o.Poprawny);
    EXPECT_EQ(o.NazwaPliku, "firma.db");
    EXPECT_TRUE(o.Krotki.startsWith("1 kB, ")) << o.Krotki.toStdString();
    EXPECT_TRUE(o.Krotki.endsWith(" (dziś)")) << o.Krotki.toStdString();
    const QStringList lines = o.Dlugi.split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "plik: firma.db");
    EXPECT_EQ(lines[1], "w folderze: " + dir + "/");
    EXPECT_EQ(lines[2], "wielkość pliku: 1 kB");
    EXPECT_TRUE(lines[3].startsWith("zapisany: "));

    const TOpisPlikuNarzedzia brak = OpiszPlikNarzedzia(dir + "/brak.db");
    EXPECT_FALSE(brak.Poprawny);
    EXPECT_EQ(brak.Krotki, "plik nie istnieje");
    EXPECT_EQ(brak.Dlugi, "plik nie jest dostępny lub nie istnieje\r\n" + dir + "/brak.db");

    QFile pusty(dir + "/pusty.zip");
    ASSERT_TRUE(pusty.open(QIODevice::WriteOnly));
    pusty.close();
    EXPECT_FALSE(OpiszPlikNarzedzia(dir + "/pusty.zip").Poprawny) << "an empty file is no valid result";
}

TEST(NarzedziaOpis, DefaultNames)
{
    const TDateTime when = EncodeDateTime(2026, 12, 13, 4, 58, 0);
    EXPECT_EQ(NazwaPoKompaktowaniu("/dane/firma.db", when), "/dane/skompaktowana 131220260458 firma.db");
    const TDateTime export_ = EncodeDateTime(2026, 12, 13, 9, 5, 7);
    EXPECT_EQ(NazwaPlikuEksportu("/home/u/Pulpit/", export_, QString::fromUtf8("Paweł Żak")),
              "/home/u/Pulpit/20261213 090507 Pawel Zak.zip");
    EXPECT_EQ(BezpiecznaNazwaUzytkownika("a/b\\c:  d(e)@f#g!h.i_j-k"), "a b c d(e)@f#g!h.i_j-k");
    EXPECT_EQ(ConnStrNarzedzia("/dane firmy/firma.db"), "Provider=SQLite;Data Source=/dane firmy/firma.db;Mode=Share Deny None;");
}
