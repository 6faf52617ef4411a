#include "printing/woxKodKreskowy.h"

#include <zint.h>

#include <memory>

QString ZnakiKoduKreskowego(const QString& Data)
{
    static const QString allowed = QStringLiteral("!#$%()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ ");
    QString out;
    for (const QChar c : Data)
        if (allowed.contains(c))
            out += c;
    return out;
}

QList<bool> ModulyKoduKreskowego(const QString& Data)
{
    const QByteArray bytes = ZnakiKoduKreskowego(Data).toLatin1();
    if (bytes.isEmpty())
        return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()) >= ZINT_ERROR)
        return {};
    QList<bool> modules;
    modules.reserve(symbol->width);
    for (int x = 0; x < symbol->width; ++x)
        modules << bool((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1);
    return modules;
}
