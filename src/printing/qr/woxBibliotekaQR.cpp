/*
 * Opens libqrencode on the first call and gives later callers the same function table, or null
 * when it cannot be loaded.
 */
#include "printing/qr/woxBibliotekaQR.h"

#include "core/woxDefs.h"
#include "platform/BibliotekaSystemowa.h"

#include <mutex>

namespace {

struct TabelaQR : FunkcjeQR {
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, QRcode_encodeData);
        WOX_FUNKCJA(s, QRcode_free);
    }
};

} // namespace

const FunkcjeQR* BibliotekaQR()
{
    static platform::FunkcjeBiblioteki<TabelaQR> biblioteka(QStringLiteral("libqrencode.so.4"), QStringLiteral("libqrencode4"));
    QString blad;
    const FunkcjeQR* f = biblioteka.Funkcje(&blad);
    if (!f) {
        static std::once_flag powiedziane;
        // A missing library makes each drawn code end up here, so the flag keeps the message from
        // coming back every time.
        std::call_once(powiedziane, [&] { MsgBox(blad, mkError); });
    }
    return f;
}
