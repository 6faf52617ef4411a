#pragma once
// For the harnesses of stored records: the area's registration once a process, then the stores
// a reader opens on first use, kept as in the program until they are freed at the end (the
// program frees them when the identity closes).
#include "store/woxBazaUslugi.h"
#include "store/woxBazy.h"

#include <QDir>

#include <cstdlib>

namespace fuzz {

inline void registerWithStores(void (*registration)())
{
    static const bool done = [registration] {
        // The identity's folder exists in the program before any store opens in it.
        QDir().mkpath(StoreServices().FolderTozsamosci());
        registration();
        BazyX1();
        std::atexit(ZwolnijBazyX1);
        return true;
    }();
    (void)done;
}

} // namespace fuzz
