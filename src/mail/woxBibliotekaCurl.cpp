/*
 * Fills tables of libcurl and libssl function pointers through platform::FunkcjeBiblioteki; each
 * accessor keeps its table in a function-local static built on the first call, and the curl one
 * also pairs curl_global_init with its cleanup.
 */
#include "mail/woxBibliotekaCurl.h"

#include "platform/BibliotekaSystemowa.h"

namespace {

struct TabelaCurl : FunkcjeCurl {
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, curl_global_init);
        WOX_FUNKCJA(s, curl_global_cleanup);
        WOX_FUNKCJA(s, curl_version_info);
        WOX_FUNKCJA(s, curl_easy_init);
        WOX_FUNKCJA(s, curl_easy_cleanup);
        WOX_FUNKCJA(s, curl_easy_perform);
        WOX_FUNKCJA(s, curl_slist_append);
        WOX_FUNKCJA(s, curl_slist_free_all);
        WOX_FUNKCJA(s, curl_easy_setopt);
        WOX_FUNKCJA(s, curl_easy_getinfo);
    }
};

struct TabelaSSL : FunkcjeSSL {
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, SSL_get_version);
        WOX_FUNKCJA(s, SSL_get_current_cipher);
        WOX_FUNKCJA(s, SSL_CIPHER_get_name);
    }
};

struct CurlGlobalny {
    const FunkcjeCurl& f;
    explicit CurlGlobalny(const FunkcjeCurl& funkcje) : f(funkcje) { f.curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobalny() { f.curl_global_cleanup(); }
};

} // namespace

const FunkcjeCurl* BibliotekaCurl(QString* blad)
{
    static platform::FunkcjeBiblioteki<TabelaCurl> biblioteka(QStringLiteral("libcurl.so.4"), QStringLiteral("libcurl4"));
    const FunkcjeCurl* f = biblioteka.Funkcje(blad);
    // The static is initialised only when the table exists, so a failed opening does not call
    // through a null pointer. C++ runs the initialiser once even when first calls overlap, and
    // destroys globalny before biblioteka, which was built earlier.
    if (f)
        static const CurlGlobalny globalny(*f);
    return f;
}

const FunkcjeSSL* BibliotekaSSL(QString* blad)
{
    static platform::FunkcjeBiblioteki<TabelaSSL> biblioteka(QStringLiteral("libssl.so.3"), QStringLiteral("libssl3"));
    return biblioteka.Funkcje(blad);
}
