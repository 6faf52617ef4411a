#include "ui/woxGridExport.h"

#include "core/woxZnaki.h"
#include "ui/woxGrid_Defs.h"


namespace {

// Characters XML 1.0 cannot carry at all are left out.
QString gridExportXmlSafe(const QByteArray& utf8)
{
    QString text = QString::fromUtf8(utf8);
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

} // namespace

QString TwoxGridExport::CsvItem(const QString& text)
{
    bool quote = false;
    for (QChar c : text) {
        if (c.unicode() <= 0x20 || c == QLatin1Char(',') || c == QLatin1Char('"')) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

void TwoxGridExport::Eksportuj(QStringList& lines, int kind)
{
    lines.clear();
    if (!grid_)
        return;
    const int rowCount = grid_->RowCount();
    const int colCount = grid_->ColCount();
    QStringList ids;
    if (kind == ekXml) {
        lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << QStringLiteral("<tabela>");
        for (int c = 0; c < colCount; ++c)
            ids << gridExportXmlSafe(CleanTextUtf8(grid_->GetColumnHeader(c), 61)).toHtmlEscaped();
    }
    auto exportRow = [&](int r, const QString& element) {
        if (kind == ekXml) {
            // One element a line, a TAB a level, never the short empty form: the layout
            // readers of this file were written against.
            lines << QLatin1Char('\t') + QLatin1Char('<') + element + QLatin1Char('>');
            for (int c = 0; c < colCount; ++c)
                lines << QStringLiteral("\t\t<col id=\"") + ids[c] + QStringLiteral("\">")
                             + gridExportXmlSafe(CleanTextUtf8(grid_->GetCellText(c, r, true), 29)).toHtmlEscaped()
                             + QStringLiteral("</col>");
            lines << QStringLiteral("\t</") + element + QLatin1Char('>');
            return;
        }
        QStringList cells;
        for (int c = 0; c < colCount; ++c)
            cells << grid_->GetCellText(c, r, true);
        if (kind == ekCsv) {
            for (QString& cell : cells)
                cell = CsvItem(cell);
            // a row of one empty cell would read back as no row at all
            lines << (cells.size() == 1 && cells[0].isEmpty() ? QStringLiteral("\"\"") : cells.join(QLatin1Char(',')));
        } else {
            // a line break or a tab inside a cell would split the row or shift its columns:
            // inside a cell it becomes a blank
            for (QString& cell : cells) {
                cell.replace(QLatin1String("\r\n"), QLatin1String(" "));
                for (QChar& ch : cell)
                    if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QLatin1Char('\t'))
                        ch = QLatin1Char(' ');
            }
            lines << cells.join(QLatin1Char('\t')) + QLatin1Char('\t');
        }
    };
    for (int r = 0; r < grid_->FirstDataRow() && r < rowCount; ++r)
        exportRow(r, QStringLiteral("header"));
    for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
        exportRow(r, QStringLiteral("row"));
    for (int r = grid_->LastDataRow() + 1; r < rowCount; ++r)
        exportRow(r, QStringLiteral("footer"));
    if (kind == ekXml)
        lines << QStringLiteral("</tabela>");
}
