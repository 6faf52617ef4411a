#pragma once
// libcurl, opened when the first HTTP or mail connection is made, not at the program's start.
#include <QString>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <type_traits>

struct FunkcjeCurl {
    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_global_cleanup) curl_global_cleanup = nullptr;
    decltype(&::curl_version_info) curl_version_info = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
    decltype(&::curl_slist_append) curl_slist_append = nullptr;
    decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;

    // curl_easy_setopt reads its value with va_arg as the option's kind says: a number as long,
    // a size as curl_off_t, a list as curl_slist*, a callback as its function pointer and any
    // other pointer as void* (or char*, the same in a variadic call). The kind is taken from the
    // option at compile time, so a value of another kind does not build.
    template <CURLoption Opcja, typename T>
    CURLcode Ustaw(CURL* h, T wartosc) const
    {
        constexpr int rodzaj = int(Opcja) / 10000 * 10000;
        if constexpr (rodzaj == CURLOPTTYPE_LONG) {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "a number option takes a number");
            return curl_easy_setopt(h, Opcja, static_cast<long>(wartosc));
        } else if constexpr (rodzaj == CURLOPTTYPE_OFF_T) {
            static_assert(std::is_integral_v<T>, "a size option takes a number");
            return curl_easy_setopt(h, Opcja, static_cast<curl_off_t>(wartosc));
        } else if constexpr (rodzaj == CURLOPTTYPE_FUNCTIONPOINT) {
            static_assert(std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>, "a callback option takes a function");
            return curl_easy_setopt(h, Opcja, wartosc);
        } else if constexpr (rodzaj == CURLOPTTYPE_OBJECTPOINT) {
            static_assert(std::is_pointer_v<T> && std::is_object_v<std::remove_pointer_t<T>>, "a pointer option takes a pointer");
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, curl_slist>)
                return curl_easy_setopt(h, Opcja, const_cast<curl_slist*>(wartosc));
            else
                return curl_easy_setopt(h, Opcja, const_cast<void*>(static_cast<const void*>(wartosc)));
        } else {
            static_assert(rodzaj == CURLOPTTYPE_LONG, "an option kind this program does not set");
            return CURLE_BAD_FUNCTION_ARGUMENT;
        }
    }

    // curl_easy_getinfo writes through a pointer of the type the item's kind says.
    template <CURLINFO Info, typename T>
    CURLcode Odczytaj(CURL* h, T* wynik) const
    {
        constexpr int rodzaj = int(Info) & CURLINFO_TYPEMASK;
        if constexpr (rodzaj == CURLINFO_LONG)
            static_assert(std::is_same_v<T, long>, "a number item is read into a long");
        else if constexpr (rodzaj == CURLINFO_OFF_T)
            static_assert(std::is_same_v<T, curl_off_t>, "a size item is read into a curl_off_t");
        else if constexpr (rodzaj == CURLINFO_DOUBLE)
            static_assert(std::is_same_v<T, double>, "a real item is read into a double");
        else
            static_assert(std::is_pointer_v<T>, "a text, list or pointer item is read into a pointer");
        return curl_easy_getinfo(h, Info, wynik);
    }
};

// The functions, or nullptr with the Polish reason in *blad when libcurl cannot be opened.
// The first call also runs curl_global_init (its cleanup at the program's end).
const FunkcjeCurl* BibliotekaCurl(QString* blad = nullptr);

// The few calls into libcurl's own OpenSSL that name a connection's protocol and cipher; that
// library is in the process once libcurl is.
struct FunkcjeSSL {
    decltype(&::SSL_get_version) SSL_get_version = nullptr;
    decltype(&::SSL_get_current_cipher) SSL_get_current_cipher = nullptr;
    decltype(&::SSL_CIPHER_get_name) SSL_CIPHER_get_name = nullptr;
};

const FunkcjeSSL* BibliotekaSSL(QString* blad = nullptr);
