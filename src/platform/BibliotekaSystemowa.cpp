#include "platform/BibliotekaSystemowa.h"

#include <dlfcn.h>

namespace platform {

void* SymboleBiblioteki::adres(const char* nazwa)
{
    void* a = uchwyt_ ? dlsym(uchwyt_, nazwa) : nullptr;
    if (!a)
        brakujace_ << QString::fromLatin1(nazwa);
    return a;
}

BibliotekaSystemowa::BibliotekaSystemowa(QString soname, QString pakiet) : soname_(std::move(soname)), pakiet_(std::move(pakiet))
{
}

bool BibliotekaSystemowa::Otworz(const std::function<void(SymboleBiblioteki&)>& wez, QString* blad)
{
    std::call_once(raz_, [&] {
        // Local binding: the library's names do not take the place of any the program already has.
        void* uchwyt = dlopen(soname_.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!uchwyt) {
            const char* powod = dlerror();
            blad_ = QStringLiteral("Nie można otworzyć biblioteki %1. Zainstaluj pakiet %2.").arg(soname_, pakiet_);
            if (powod)
                blad_ += QStringLiteral("\n") + QString::fromLocal8Bit(powod);
            return;
        }
        SymboleBiblioteki symbole(uchwyt);
        wez(symbole);
        if (!symbole.Brakujace().isEmpty()) {
            blad_ = QStringLiteral("W bibliotece %1 brakuje funkcji: %2. Zainstaluj aktualną wersję pakietu %3.")
                        .arg(soname_, symbole.Brakujace().join(QStringLiteral(", ")), pakiet_);
            dlclose(uchwyt);
        }
    });
    if (!blad_.isEmpty() && blad)
        *blad = blad_;
    return blad_.isEmpty();
}

} // namespace platform
