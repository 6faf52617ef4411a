#pragma once
// QR codes of texts (libqrencode): the module matrix, and the code drawn into a square of any
// canvas in whole device pixels per module, so that it scans at every resolution. Kept apart
// so that every print (address pages, invoices) draws the same code.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// The modules of the code (UTF-8 bytes, error correction M), one pixel each, black on white,
// without the quiet zone; a null image when the text cannot be encoded.
QImage MacierzKoduQR(const QString& Text);

// Draws the code with its four-module quiet zone at the top-left corner of Rect, as large as
// fits in Rect and in 30 mm at Resolution (dots per inch); with MeasureOnly only the size is
// given. The size is 0 × 0 when nothing can be drawn (an empty text, too little room).
QSize RysujKodQR(QPainter* Canvas, const QRect& Rect, const QString& Text, bool MeasureOnly, int Resolution);
