// A whole X1 store file: the analysis of every record and the store's own load.
#include "FuzzSupport.h"
#include "X1Support.h"

#include "store/woxPlikX1.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString folder = fuzz::prepareStores();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("Plik.wox");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(fuzz::bytes(data, size));
            f.close();
        }
        TBazaX1Info info;
        try {
            AnalizujPlikX1(path, info, axObiekty | axIndeksy);
        } catch (const std::exception&) {
        }
        info.ZwolnijObiekty();
        // The unreadable stretches lie inside the file, in order, apart; the whole records end
        // inside it too.
        qint64 after = 0;
        for (const TBazaX1Info::TNieczytelny& n : std::as_const(info.Nieczytelne)) {
            if (n.Pozycja < after || n.Dlugosc <= 0 || n.Pozycja + n.Dlugosc > info.RozmiarPliku)
                std::abort();
            after = n.Pozycja + n.Dlugosc;
        }
        if (info.KoniecCalychRekordow < 0 || info.KoniecCalychRekordow > info.RozmiarPliku)
            std::abort();
        auto store = fuzz::openStore(QStringLiteral("Plik.wox"));
        store->Wczytaj(true);
        store->Count();
    });
    return 0;
}
