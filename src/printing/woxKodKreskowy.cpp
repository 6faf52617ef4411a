/*
 * Turns text into the bars and spaces of a one-dimensional barcode. Each public encoder first
 * drops the characters its code does not take, then hands the remaining bytes to kodModuly, which
 * runs libzint. An empty list is the common answer for empty input, a missing library and a
 * refused text.
 */
#include "printing/woxKodKreskowy.h"

#include "printing/woxBibliotekaZint.h"

#include <memory>

QString ZnakiKoduKreskowego(const QString& Data)
{
    // Other characters are dropped, not converted: "Fv 12/a" becomes "F 12/".
    static const QString allowed = QStringLiteral("!#$%()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ ");
    QString out;
    for (const QChar c : Data)
        if (allowed.contains(c))
            out += c;
    return out;
}

namespace {
QList<bool> kodModuly(int symbology, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    const FunkcjeZint* zint = BibliotekaZint();
    if (!zint)
        return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(zint->ZBarcode_Create(), zint->ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = symbology;
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    // Results below ZINT_ERROR are only warnings, and the symbol is still drawn.
    if (zint->ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()) >= ZINT_ERROR)
        return {};
    QList<bool> modules;
    modules.reserve(symbol->width);
    // Modules are packed eight to a byte, lowest bit first: module 10 is bit 2 of byte 1.
    for (int x = 0; x < symbol->width; ++x)
        modules << bool((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1);
    return modules;
}
} // namespace

QList<bool> ModulyKoduKreskowego(const QString& Data) { return kodModuly(BARCODE_CODE128, ZnakiKoduKreskowego(Data).toLatin1()); }

QList<bool> ModulyEAN13(const QString& Digits)
{
    QByteArray cyfry;
    for (const QChar c : Digits)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cyfry += char(c.unicode());
    // The length is checked here because zint would make other EAN symbols of shorter input. With
    // 12 digits it adds the check digit itself.
    if (cyfry.size() != 12 && cyfry.size() != 13)
        return {};
    return kodModuly(BARCODE_EANX, cyfry);
}

QList<bool> ModulyCode128B(const QString& Data)
{
    QByteArray znaki;
    for (const QChar c : Data)
        if (c.unicode() >= 32 && c.unicode() < 127)
            znaki += char(c.unicode());
    return kodModuly(BARCODE_CODE128, znaki);
}
