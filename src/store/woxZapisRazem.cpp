#include "store/woxZapisRazem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The collectors open on this thread, the innermost last.
thread_local std::vector<TZapisRazem*> otwarteZbiory;

// The outermost collector of the object.
TZapisRazem* zbiorObiektu(const T_WoxBaseObject* obiekt)
{
    for (TZapisRazem* z : otwarteZbiory)
        if (z->Wlasny() && z->Obiekt() == obiekt)
            return z;
    return nullptr;
}

} // namespace

TZapisRazem::TZapisRazem(const T_WoxBaseObject& obiekt) : obiekt_(&obiekt)
{
    wlasny_ = zbiorObiektu(obiekt_) == nullptr;
    otwarteZbiory.push_back(this);
}

TZapisRazem::~TZapisRazem() { otwarteZbiory.erase(std::remove(otwarteZbiory.begin(), otwarteZbiory.end(), this), otwarteZbiory.end()); }

void TZapisRazem::Zapisz()
{
    // A write that keeps another one for the same object (its collector is still open) puts it
    // in the list again: it runs in the next round.
    while (!zapisy_.isEmpty()) {
        const QVector<std::function<void()>> teraz = std::exchange(zapisy_, {});
        for (const auto& z : teraz)
            z();
    }
}

void TZapisRazem::Dodaj(const T_WoxBaseObject& obiekt, std::function<void()> zapis)
{
    if (!zapis)
        return;
    if (TZapisRazem* z = zbiorObiektu(&obiekt)) {
        z->zapisy_.append(std::move(zapis));
        return;
    }
    zapis();
}

bool TZapisRazem::Zbiera(const T_WoxBaseObject& obiekt) { return zbiorObiektu(&obiekt) != nullptr; }
