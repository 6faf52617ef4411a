/*
 * Loads three libzint functions into a table kept for the whole run; callers get a pointer to it,
 * null when loading failed.
 */
#include "printing/woxBibliotekaZint.h"

#include "core/woxDefs.h"
#include "platform/BibliotekaSystemowa.h"

#include <mutex>

namespace {

struct TabelaZint : FunkcjeZint {
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, ZBarcode_Create);
        WOX_FUNKCJA(s, ZBarcode_Delete);
        WOX_FUNKCJA(s, ZBarcode_Encode);
    }
};

} // namespace

const FunkcjeZint* BibliotekaZint()
{
    // The package is named after the soname: libzint.so.2.11 comes in libzint2.11.
    static platform::FunkcjeBiblioteki<TabelaZint> biblioteka(QStringLiteral(WOX_ZINT_SONAME),
                                                              QStringLiteral(WOX_ZINT_SONAME).remove(QStringLiteral(".so.")));
    QString blad;
    const FunkcjeZint* f = biblioteka.Funkcje(&blad);
    if (!f) {
        // BibliotekaZint is called for each barcode drawn, so without the flag a long print would
        // show this message once per code.
        static std::once_flag powiedziane;
        std::call_once(powiedziane, [&] { MsgBox(blad, mkError); });
    }
    return f;
}
