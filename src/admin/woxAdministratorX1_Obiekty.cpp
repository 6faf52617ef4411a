#include "admin/woxAdministratorX1_Obiekty.h"

#include "core/woxClasses.h"
#include "core/woxObjectList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QStringList>
#include <memory>

QList<TKlasaX1> ZarejestrowaneKlasy()
{
    QList<TKlasaX1> out;
    TwoxObjectList& registry = RecObjectList();
    for (int i = 0; i < registry.ItemCount(); ++i) {
        auto* e = dynamic_cast<TWoxRecObject*>(registry.GetItem(i));
        if (!e || !e->Class())
            continue;
        TKlasaX1 k;
        k.ID = e->ClassId();
        k.Klasa = e->Class()->Name();
        k.Rozmiar = qint64(e->InstanceSize());
        // the trait is the objects' own: a free-standing one is asked, as a store reading it would make it
        try {
            std::unique_ptr<TObject> wzor(e->Class()->Create(2, nullptr));
            if (auto* o = dynamic_cast<TWoxBaseObject*>(wzor.get()))
                k.Wystawiany = o->IsWystawiany();
        } catch (...) {
        }
        k.Wzorce = int(e->Templates().size());
        for (int n = 0; n <= 111; ++n) {
            if (!e->Stores().test(size_t(n)))
                continue;
            TBazaX1* store = n >= 1 ? BazaX1WgNumeru(n) : nullptr;
            if (!store)
                continue;
            ++k.Baz;
            if (store->Wczytano()) {
                ++k.Wczyt;
                k.Pozycji += store->ItemCount();
                k.Zajmuja += qint64(store->ItemCount()) * k.Rozmiar;
            }
        }
        // the registry's own text: file names, a store with stock movements marked "+ ruchy"
        k.Bazy = e->StoresText();
        out << k;
    }
    return out;
}
