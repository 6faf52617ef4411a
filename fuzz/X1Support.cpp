#include "X1Support.h"

#include "FuzzSupport.h"
#include "core/woxClasses.h"
#include "store/woxBazaUslugi.h"

WOX_DEFINE_CLASS(TFuzzRekord, WOX_PROP(Numer, Numer, SetNumer))

namespace fuzz {

QString prepareStores()
{
    static const QString folder = [] {
        if (!FindClassById(31101))
            ZarejestrujKlase(TFuzzRekord::StaticClass(), 31101, 0);
        const QString f = scratch() + QStringLiteral("/tozsamosc/");
        StoreServices().FolderTozsamosci = [f] { return f; };
        StoreServices().NazwaTozsamosci = [] { return QStringLiteral("fuzz"); };
        return f;
    }();
    return folder;
}

std::unique_ptr<TBazaX1> openStore(const QString& fileName)
{
    std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
    b->SetPlik(fileName);
    return b;
}

} // namespace fuzz
