// Export of what a grid shows: tab-separated text, CSV read back by a standard reader, and
// XML checked by xmllint.
#include "GridFixtures.h"

#include "TestEnv.h"
#include "ui/woxGridExport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Returns void because ASSERT_TRUE needs a void function. The file is flushed and closed when the
// function ends, so another process can read it straight afterwards.
void gridWriteUtf8(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

TEST(GridExport, EmptyListGivesHeaderEmptyRowAndFooter)
{
    GridFixture f;
    f.fill();
    // The list starts with an old line to show that exporting replaces the contents instead of
    // adding to them.
    QStringList lines{QStringLiteral("stare")};
    TwoxGridExport(f.grid).Eksportuj(lines, TwoxGridExport::ekText);
    ASSERT_EQ(lines.size(), 3);
    // In the text format a tab follows each cell, the last one too: six columns give six tabs.
    EXPECT_EQ(lines[0], QStringLiteral("#\tNUMER\tDATA\tKWOTA\tLICZNIK\tZAPŁACONY\t"));
    EXPECT_EQ(lines[1], QStringLiteral("\t\t\t\t\t\t"));
    EXPECT_EQ(lines[2].count(QLatin1Char('\t')), 6);
    QStringList csv;
    TwoxGridExport(f.grid).EksportujXML(csv, true);
    // In CSV the commas stand only between cells, so six empty cells give five commas.
    EXPECT_EQ(csv[1], QStringLiteral(",,,,,"));
}

// A line break or a tab inside a cell stays inside it: every line keeps the grid's columns.
TEST(GridExport, TextLinesKeepTheirColumnsWhateverACellHolds)
{
    GridFixture f;
    // Pairs of cell text and exported text. A \r\n pair, a single \r, a single \n and a tab each
    // become one space; the last pair shows that ordinary text is left alone.
    const struct {
        const char* numer;
        const char* eksport;
    } przypadki[] = {
        {"linia\r\npierwsza", "linia pierwsza"}, {"linia\ndruga", "linia druga"},
        {"linia\rtrzecia", "linia trzecia"},    {"kolumna\twewnątrz", "kolumna wewnątrz"},
        {"zwykła", "zwykła"},
    };
    for (const auto& p : przypadki)
        f.add(QString::fromUtf8(p.numer), 0, Currency());
    f.fill();
    QStringList lines;
    TwoxGridExport(f.grid).Eksportuj(lines, TwoxGridExport::ekText);
    // One line for each grid row, header and footer included: 5 + 2 = 7.
    ASSERT_EQ(lines.size(), f.grid->RowCount());
    for (const QString& line : lines)
        EXPECT_EQ(line.count(QLatin1Char('\t')), f.grid->ColCount()) << line.toStdString();
    QStringList oczekiwane, numery;
    for (const auto& p : przypadki)
        oczekiwane << QString::fromUtf8(p.eksport);
    for (int r = f.grid->FirstDataRow(); r <= f.grid->LastDataRow(); ++r)
        numery << lines[r].section(QLatin1Char('\t'), 1, 1);
    // Both lists are sorted because this test is about the contents of the cells, not about the
    // order of the rows.
    oczekiwane.sort();
    numery.sort();
    EXPECT_EQ(numery, oczekiwane);
}

TEST(GridExport, CsvIsReadBackIntactByAStandardReader)
{
    // The file is parsed by Python's csv module, so the quoting is judged by a reader that shares
    // no code with the exporter.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    GridFixture f;
    // The names cover what CSV has to quote: a comma, double quotes and a line break. The next two
    // add Polish letters and a plain word.
    f.add(QStringLiteral("Kowalski, Jan"), 0, Currency::fromUnits(12345));
    f.add(QStringLiteral("Firma \"Żółw\" sp. z o.o."), 0, Currency());
    f.add(QStringLiteral("linia\npierwsza"), 0, Currency());
    f.add(QStringLiteral("zażółć gęślą jaźń"), 0, Currency());
    f.add(QStringLiteral("bez_odstepow"), 0, Currency());
    f.fill();
    QStringList lines;
    TwoxGridExport(f.grid).Eksportuj(lines, TwoxGridExport::ekCsv);
    EXPECT_EQ(lines[1].section(QLatin1Char(','), 0, 0), QStringLiteral("1.")) << "row numbers";
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"Kowalski, Jan\"")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.csv"));
    // Records end with \r\n while the break inside a cell is a bare \n; the two have to stay
    // distinct when read back.
    gridWriteUtf8(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QProcess reader;
    // newline='' leaves line ends to the csv module, so a break inside quotes survives. The rows
    // return as JSON, which json.dumps writes in pure ASCII, so the console encoding cannot spoil
    // the Polish letters.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv,json,sys\n"
                                         "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                                         "sys.stdout.write(json.dumps(rows))"),
                          path});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), f.grid->RowCount());
    for (int r = 0; r < f.grid->RowCount(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        ASSERT_EQ(cells.size(), f.grid->ColCount()) << r;
        // Each cell, in the header and the footer too, must equal the text the grid itself gives
        // for that column and row.
        for (int c = 0; c < f.grid->ColCount(); ++c)
            EXPECT_EQ(cells[c].toString(), f.grid->GetCellText(c, r, true)) << r << "," << c;
    }
    EXPECT_EQ(rows[3].toArray()[1].toString(), QStringLiteral("linia\npierwsza"));
    EXPECT_EQ(rows[2].toArray()[1].toString(), QStringLiteral("Firma \"Żółw\" sp. z o.o."));
}

TEST(GridExport, XmlIsWellFormedWithColumnIdsInEveryPart)
{
    GridFixture f;
    // The last header holds angle brackets, an ampersand and quotes, because headers are written
    // as id attributes and need escaping there as well.
    f.grid->SetColumnHeaders({QStringLiteral("Lp"), QStringLiteral("Numer"), QStringLiteral("Data"),
                              QStringLiteral("Kwota netto"), QStringLiteral("Licznik"), QStringLiteral("Zapłacony <ok> & \"x\"")});
    // The character \x01 is not allowed in XML 1.0 even as a character reference, so escaping is
    // not enough: the parse succeeds only if the export keeps it out.
    f.add(QStringLiteral("A & B <c>\x01"), 0, Currency::fromInt(3), 1, true);
    f.add(QStringLiteral("\"cytat\"\ttab|kreska"), 0, Currency::fromInt(4));
    f.fill();
    QStringList lines;
    TwoxGridExport(f.grid).Eksportuj(lines, TwoxGridExport::ekXml);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xml"));
    gridWriteUtf8(path, lines.join(QLatin1Char('\n')));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // xmllint is optional; the Qt reader below checks the same text in any case.
    if (!xmllint.isEmpty()) {
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }

    QXmlStreamReader xml(lines.join(QLatin1Char('\n')));
    QStringList elements;
    int kwotaCols = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Columns are counted by their id and all other elements collected in document order,
        // which gives the outline of the file without its cells.
        if (xml.name() == QLatin1String("col")) {
            if (xml.attributes().value(QStringLiteral("id")) == QLatin1String("Kwota netto"))
                ++kwotaCols;
        } else {
            elements << xml.name().toString();
        }
    }
    // A parse error also ends the loop, since atEnd() is then true, so it has to be looked for
    // here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements, (QStringList{QStringLiteral("tabela"), QStringLiteral("header"), QStringLiteral("row"),
                                     QStringLiteral("row"), QStringLiteral("footer")}));
    // Two data rows plus the header and the footer: 2 + 1 + 1 = 4.
    EXPECT_EQ(kwotaCols, 4) << "header, both rows and the footer";
}
