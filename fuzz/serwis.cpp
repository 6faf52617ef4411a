// The equipment service records as read from their store files: a service order with its
// client, three line lists and the old cost fields turned into lines on loading, and a piece of
// equipment with its owner. The record's class id picks the class; its totals and texts are read
// and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/Ustawienia.h"
#include "core/woxStream.h"
#include "modules/workshop/wox_dm_Serwis.h"

#include <cstdlib>

namespace {

// A new service order reads the settings, which the program always has: here their defaults.
class UstawieniaDomyslne : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}
};

void serwisRejestracja()
{
    UstawieniaHooks.Create = [] { return static_cast<TUstawieniaBase*>(new UstawieniaDomyslne()); };
    std::atexit(ReleaseUstawienia);
    ZarejestrujSerwis();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(serwisRejestracja);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* z = dynamic_cast<TSerwis*>(o.get())) {
            (void)z->SumaBrutto();
            (void)z->SumaNetto();
            (void)z->SumaInnych();
            (void)z->OpisUslug();
            (void)z->OpisCzesci();
            (void)z->OpisZlecenia();
            (void)z->OpisDanychSprzetu();
            (void)z->JednaStawkaVAT();
            (void)z->GetZnacznikText();
        } else if (auto* p = dynamic_cast<TSprzet*>(o.get())) {
            (void)p->OpisSprzetu();
            (void)p->PozostalyResurs();
            (void)p->OpisWlasciciela();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
