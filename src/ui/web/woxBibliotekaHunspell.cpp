/*
 * Resolves the Hunspell functions at the first call and returns the same table to later callers.
 */
#include "ui/web/woxBibliotekaHunspell.h"

#include "platform/BibliotekaSystemowa.h"

namespace {

struct TabelaHunspell : FunkcjeHunspell {
    // Each member of FunkcjeHunspell needs its line here; one left out would stay null and crash
    // at its first call.
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, Hunspell_create);
        WOX_FUNKCJA(s, Hunspell_destroy);
        WOX_FUNKCJA(s, Hunspell_get_dic_encoding);
        WOX_FUNKCJA(s, Hunspell_spell);
        WOX_FUNKCJA(s, Hunspell_suggest);
        WOX_FUNKCJA(s, Hunspell_free_list);
    }
};

} // namespace

const FunkcjeHunspell* BibliotekaHunspell(QString* blad)
{
    static platform::FunkcjeBiblioteki<TabelaHunspell> biblioteka(QStringLiteral("libhunspell-1.7.so.0"),
                                                                  QStringLiteral("libhunspell-1.7-0"));
    return biblioteka.Funkcje(blad);
}
