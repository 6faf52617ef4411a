#pragma once
// Prints of the medical office on the print engine: the visit with its pictures and the paper
// prescription form (105 × 210 mm, four Code 128 barcodes).
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>

class QPainter;
class TRecepta;
class TWizyta;

// The printed size of a picture at the device's resolution and the scale k (2400, 1200, 600).
QSize RozmiarObrazkaWizyty(const QSize& piksele, int dpiX, int dpiY, int k);
// The pictures of the list that can be read: regular files only, read within Qt's image
// allocation limit; anything else is skipped as a missing file is.
QList<QImage> WczytajObrazkiWizyty(const QStringList& pliki);

bool DrukujWizyteZObrazkami(TWizyta& wizyta);
// Draws the form with its top-left corner at the point (device pixels of the current job).
void RysujRecepte(TRecepta& recepta, QPoint naroznik);
bool DrukujRecepteNaFormularzu(TRecepta& recepta);
