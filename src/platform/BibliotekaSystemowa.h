#pragma once
// Stand-in for LoadLibrary/GetProcAddress. A system C library the program calls in only a few
// places is opened when it is first needed, by its soname, so that the dynamic loader loads
// neither it nor what it pulls in (Kerberos, LDAP, GnuTLS...) when the program starts.
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

namespace platform {

// Fills a library's table of functions (and of the few variables it exports for its callers to
// set): each one found under its own name.
class SymboleBiblioteki {
public:
    explicit SymboleBiblioteki(void* uchwyt) : uchwyt_(uchwyt) {}

    template <typename T>
    void operator()(T*& cel, const char* nazwa)
    {
        if constexpr (std::is_function_v<T>)
            cel = reinterpret_cast<T*>(adres(nazwa));
        else
            cel = static_cast<T*>(adres(nazwa));
    }
    // The names not found, in the order they were asked for.
    const QStringList& Brakujace() const { return brakujace_; }

private:
    void* adres(const char* nazwa);
    void* uchwyt_;
    QStringList brakujace_;
};

// One library, opened at most once in the process and never closed (its functions stay in use
// until the end). Either the library and every function asked for are there, or none is used.
class BibliotekaSystemowa {
public:
    // soname: the name the dynamic loader looks for ("libpq.so.5"); pakiet: the system package
    // that brings it, named in the error.
    BibliotekaSystemowa(QString soname, QString pakiet);
    BibliotekaSystemowa(const BibliotekaSystemowa&) = delete;
    BibliotekaSystemowa& operator=(const BibliotekaSystemowa&) = delete;

    // The first call opens the library and runs wez to resolve its functions; callers from
    // other threads wait for it. A failure stays: later calls give it again without retrying.
    // False with the Polish reason in *blad when the library or a function is missing.
    bool Otworz(const std::function<void(SymboleBiblioteki&)>& wez, QString* blad = nullptr);

    const QString& Soname() const { return soname_; }

private:
    QString soname_;
    QString pakiet_;
    std::once_flag raz_;
    QString blad_;
};

// A library together with its table. Tabela lists the functions as pointers of the types the
// library's header declares and has `void Wez(platform::SymboleBiblioteki&)` resolving them.
template <typename Tabela>
class FunkcjeBiblioteki {
public:
    FunkcjeBiblioteki(QString soname, QString pakiet) : biblioteka_(std::move(soname), std::move(pakiet)) {}

    // The whole table, or nullptr with the reason in *blad.
    const Tabela* Funkcje(QString* blad = nullptr)
    {
        return biblioteka_.Otworz([this](SymboleBiblioteki& s) { tabela_.Wez(s); }, blad) ? &tabela_ : nullptr;
    }

private:
    BibliotekaSystemowa biblioteka_;
    Tabela tabela_{};
};

} // namespace platform

// Resolves the member of the table named as the function it holds.
#define WOX_FUNKCJA(symbole, nazwa) (symbole)(nazwa, #nazwa)
