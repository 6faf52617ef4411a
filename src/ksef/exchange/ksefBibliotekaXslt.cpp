/*
 * Binds libxslt at run time: one table, shared by all callers of BibliotekaXslt, takes its
 * pointers from the library's symbols through Wez.
 */
#include "ksef/exchange/ksefBibliotekaXslt.h"

#include "platform/BibliotekaSystemowa.h"

namespace {

struct TabelaXslt : FunkcjeXslt {
    // A pointer added to FunkcjeXslt needs its line here too, or it stays nullptr.
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, xsltNewSecurityPrefs);
        WOX_FUNKCJA(s, xsltSetSecurityPrefs);
        WOX_FUNKCJA(s, xsltSecurityForbid);
        WOX_FUNKCJA(s, xsltSetDefaultSecurityPrefs);
        WOX_FUNKCJA(s, xsltSetCtxtSecurityPrefs);
        WOX_FUNKCJA(s, xsltSetLoaderFunc);
        WOX_FUNKCJA(s, xsltSetGenericErrorFunc);
        WOX_FUNKCJA(s, xsltParseStylesheetDoc);
        WOX_FUNKCJA(s, xsltFreeStylesheet);
        WOX_FUNKCJA(s, xsltNewTransformContext);
        WOX_FUNKCJA(s, xsltFreeTransformContext);
        WOX_FUNKCJA(s, xsltApplyStylesheetUser);
        WOX_FUNKCJA(s, xsltSaveResultToString);
        // This symbol and the next are variables, not functions, so the table holds their
        // addresses: dereference to get the current handler or context.
        WOX_FUNKCJA(s, xsltGenericError);
        WOX_FUNKCJA(s, xsltGenericErrorContext);
    }
};

} // namespace

const FunkcjeXslt* BibliotekaXslt(QString* blad)
{
    // Constructed on the first call, once even when threads race; later calls reuse it.
    static platform::FunkcjeBiblioteki<TabelaXslt> biblioteka(QStringLiteral("libxslt.so.1"), QStringLiteral("libxslt1.1"));
    return biblioteka.Funkcje(blad);
}
