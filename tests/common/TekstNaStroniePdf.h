#pragma once
// The text a reader sees on the pages of a PDF: poppler's word boxes (pdftotext -bbox), which
// leave out what lies off the sheet, kept only when the whole box is inside its page. Plain
// pdftotext would also give the text drawn beside or far too large for the page.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testpdf {

inline bool MaPoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The words wholly on their page, in reading order, joined with blanks.
inline QString TekstNaStronie(const QString& plik)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), plik, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression strona(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression slowo(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QStringList slowa;
    double szer = 0, wys = 0;
    for (const QString& linia : html.split(QLatin1Char('\n'))) {
        if (const auto m = strona.match(linia); m.hasMatch()) {
            szer = m.captured(1).toDouble();
            wys = m.captured(2).toDouble();
            continue;
        }
        const auto m = slowo.match(linia);
        if (!m.hasMatch())
            continue;
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble(), x1 = m.captured(3).toDouble(),
                     y1 = m.captured(4).toDouble();
        // a word taller than a tenth of the sheet is no line of a document's text
        if (x0 >= 0 && y0 >= 0 && x1 <= szer && y1 <= wys && y1 - y0 < wys / 10)
            slowa << m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                         .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                         .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                         .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    }
    return slowa.join(QLatin1Char(' '));
}

} // namespace testpdf
