#pragma once
// The text of a PDF file, page by page and inside a rectangle of a page (poppler), for reading
// a supplier's document. Every failure raises with a Polish message.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The text of every page with its line breaks, in page order.
QStringList TekstyStronPDF(const QString& plik);
int LiczbaStronPDF(const QString& plik);
// The page's size in points (page from 1).
QSizeF RozmiarStronyPDF(const QString& plik, int strona);
// The text whose characters lie in the rectangle (points from the page's top left corner).
QString TekstWProstokaciePDF(const QString& plik, int strona, const QRectF& prostokat);
