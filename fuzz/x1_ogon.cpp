// The tail of an X1 store file: what another workstation appended after this one loaded it.
#include "FuzzSupport.h"
#include "X1Support.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString folder = fuzz::prepareStores();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        auto store = fuzz::openStore(QStringLiteral("Ogon.wox"));
        store->PrzygotujPlik();
        auto* rekord = new TFuzzRekord();
        rekord->SetNumer(QStringLiteral("FV/1/2026"));
        store->AddItem(rekord);   // appended: the store knows the file up to here
        QFile f(folder + QStringLiteral("Ogon.wox"));
        if (f.open(QIODevice::Append)) {
            f.write(fuzz::bytes(data, size));
            f.close();
        }
        store->Przeladuj();
        store->Count();
    });
    return 0;
}
