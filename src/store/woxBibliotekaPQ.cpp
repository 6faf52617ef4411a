/*
 * Opens libpq at run time and hands out a table of pointers to its functions, so callers reach the
 * library without linking it.
 */
#include "store/woxBibliotekaPQ.h"

#include "platform/BibliotekaSystemowa.h"

namespace {

struct TabelaPQ : FunkcjePQ {
    // A pointer added to FunkcjePQ needs its own line here; without one it stays nullptr.
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, PQstatus);
        WOX_FUNKCJA(s, PQtransactionStatus);
        WOX_FUNKCJA(s, PQclientEncoding);
        WOX_FUNKCJA(s, pg_encoding_to_char);
        WOX_FUNKCJA(s, PQexec);
        WOX_FUNKCJA(s, PQgetResult);
        WOX_FUNKCJA(s, PQresultStatus);
        WOX_FUNKCJA(s, PQresStatus);
        WOX_FUNKCJA(s, PQresultErrorMessage);
        WOX_FUNKCJA(s, PQcmdTuples);
        WOX_FUNKCJA(s, PQclear);
        WOX_FUNKCJA(s, PQputCopyData);
        WOX_FUNKCJA(s, PQputCopyEnd);
        WOX_FUNKCJA(s, PQerrorMessage);
    }
};

} // namespace

const FunkcjePQ* BibliotekaPQ(QString* blad)
{
    // One static table serves every caller and is set up at the first call.
    static platform::FunkcjeBiblioteki<TabelaPQ> biblioteka(QStringLiteral("libpq.so.5"), QStringLiteral("libpq5"));
    return biblioteka.Funkcje(blad);
}
