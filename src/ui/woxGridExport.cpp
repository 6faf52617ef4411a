#include "ui/woxGridExport.h"

#include "core/woxZnaki.h"
#include "ui/woxGrid_Defs.h"

#include <QXmlStreamWriter>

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
    QString xml;
    QXmlStreamWriter writer(&xml);
    if (kind == ekXml) {
        writer.setAutoFormatting(true);
        writer.writeStartDocument(QStringLiteral("1.0"));
        writer.writeStartElement(QStringLiteral("tabela"));
    }
    const int rowCount = grid_->RowCount();
    const int colCount = grid_->ColCount();
    QStringList ids;
    if (kind == ekXml)
        for (int c = 0; c < colCount; ++c)
            ids << gridExportXmlSafe(CleanTextUtf8(grid_->GetColumnHeader(c), 61));
    auto exportRow = [&](int r, const QString& element) {
        if (kind == ekXml) {
            writer.writeStartElement(element);
            for (int c = 0; c < colCount; ++c) {
                writer.writeStartElement(QStringLiteral("col"));
                writer.writeAttribute(QStringLiteral("id"), ids[c]);
                writer.writeCharacters(gridExportXmlSafe(CleanTextUtf8(grid_->GetCellText(c, r, true), 29)));
                writer.writeEndElement();
            }
            writer.writeEndElement();
            return;
        }
        QStringList cells;
        for (int c = 0; c < colCount; ++c)
            cells << grid_->GetCellText(c, r, true);
        if (kind == ekCsv) {
            for (QString& cell : cells)
                cell = CsvItem(cell);
            lines << cells.join(QLatin1Char(','));
        } else {
            lines << cells.join(QLatin1Char('\t')) + QLatin1Char('\t');
        }
    };
    for (int r = 0; r < grid_->FirstDataRow() && r < rowCount; ++r)
        exportRow(r, QStringLiteral("header"));
    for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
        exportRow(r, QStringLiteral("row"));
    for (int r = grid_->LastDataRow() + 1; r < rowCount; ++r)
        exportRow(r, QStringLiteral("footer"));
    if (kind == ekXml) {
        writer.writeEndElement();
        writer.writeEndDocument();
        // The declaration names the encoding the caller writes the lines in.
        xml.replace(QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        lines = xml.split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
}
