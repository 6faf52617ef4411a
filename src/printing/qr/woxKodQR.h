#pragma once
// QR codes of texts (libqrencode) and the payment QR text of Polish banks. Kept below every
// area that draws codes (prints, document windows, KSeF pages) so that all draw the same code.
//
// Texts go to the encoder as UTF-8: the payment fields may hold Polish letters, and phones read
// UTF-8 codes as they were written.
#include "core/woxTypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// The modules of the code (UTF-8 bytes, error correction M), one pixel each, black on white,
// without the quiet zone; a null image when the text cannot be encoded.
QImage MacierzKoduQR(const QString& Text);

// ---- Code pictures of the QR settings ----

// Error correction 0..3 (L, M, Q, H), anything else Q; Margin in modules; ModuleSize pixels per
// module (at least 1). A 32-bit picture, black on white; null when the text cannot be encoded.
QImage BitmapaKoduQR(const QString& Text, int Level, int Margin, int ModuleSize);
// The level of the quality option (1 L, 2 M, 4 H, anything else Q), margin 4 and the module
// size of the pixel-size option (1..4; 2 while the option was never stored).
QImage BitmapaKoduQRzUstawien(const QString& Text);
int PoziomKoduQRzUstawien();
int WielkoscPikselaQRzUstawien();

// The code of the settings at Origin, sized for a device of DpiX × DpiY: its picture's pixels
// are screen pixels (96 per inch) converted to device pixels, halves up. Out: the size in
// device pixels, 0 × 0 for an empty text. With MeasureOnly nothing is drawn.
QSize RysujKodQR(QPainter* Canvas, const QPoint& Origin, const QString& Text, bool MeasureOnly, int DpiX, int DpiY);

// "data:image/png;base64,…" of a picture as PNG; empty for a null picture.
QString GrafikaJakoDataURI(const QImage& Picture);

// ---- The payment QR text ----

// The read-back form of a payment QR text; longer fields are cut to their length.
struct TDaneKoduQR {
    QString NIPOdbiorcy;     // 10
    QString KodKraju;        // 2
    QString KontoOdbiorcy;   // 26
    Currency KwotaWplaty;    // grosze / 100; an unreadable amount is 0
    QString Odbiorca;        // 20
    QString Tytul;           // 32
    QString Rezerwa1;        // 20
    QString Rezerwa2;        // 24
};

namespace TeQR {
// Keeps only the characters a payment code may hold: Latin letters, digits, the blank,
// ":,./\-@#&*_", the em dash and the Polish letters except the capital Ó.
QString OczyscTekst(const QString& Text);
// Fields 1 to 8 of a payment QR text; missing fields stay empty.
TDaneKoduQR RozbierzKod(const QString& Text);
} // namespace TeQR

// Nine fields joined by "|": NIP digits (10), country, account digits (26), grosze (halves up)
// padded to six digits, payee (20) and title (32) cleaned by OczyscTekst, three empty fields.
// The writers check NIP, account and amount before they call it.
QString ZlozTekstKoduQR(const QString& NIP, const QString& KodKraju, const QString& Konto, Currency Kwota,
                        const QString& Odbiorca, const QString& Tytul);
