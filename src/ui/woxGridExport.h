#pragma once
// What a grid shows, as lines of text: tab-separated for the clipboard, comma-separated, or an
// XML document. Header rows, data rows and footer rows are taken as the grid would paint them
// (without markup), hidden columns included, so the export matches the screen and its sums.
#include <QStringList>

class T_WoxGrid;

class TwoxGridExport {
public:
    enum Kind { ekText = 0, ekCsv = 1, ekXml = 2 };

    explicit TwoxGridExport(T_WoxGrid* grid) : grid_(grid) {}

    // Replaces the content of lines by the export of the grid.
    void Eksportuj(QStringList& lines, int kind);
    // Text (tab-separated) or CSV; never XML.
    void EksportujXML(QStringList& lines, bool asCsv) { Eksportuj(lines, asCsv ? ekCsv : ekText); }

    // One CSV item: quoted when it holds a blank or another control character, a comma or a
    // double quote, its double quotes doubled.
    static QString CsvItem(const QString& text);

private:
    T_WoxGrid* grid_;
};
