#pragma once
// A stored record class and an identity folder for the store-file harnesses.
#include "core/woxBaseObject.h"
#include "core/woxStream.h"
#include "store/woxBazaX1.h"

#include <memory>

class TFuzzRekord : public TWoxObject {
    WOX_CLASS(TFuzzRekord, TWoxObject)
public:
    using TWoxObject::TWoxObject;
    QString Numer() const { return numer_; }
    void SetNumer(const QString& v) { numer_ = v; }
    void SaveToStream(TwoxStream& s) const override { s.WriteString(numer_); }
    void LoadFromStream(TwoxStream& s) override { numer_ = s.ReadString(); }
    void Commit() override
    {
        if (auto* store = dynamic_cast<TBazaX1*>(ParentList()))
            store->ZapiszObiekt(this);
        SetModified(false);
    }

private:
    QString numer_;
};

namespace fuzz {
// Registers the record class and points the stores at the scratch folder; answers it.
QString prepareStores();
// A store on a file of the scratch folder, outside the global list of stores.
std::unique_ptr<TBazaX1> openStore(const QString& fileName);
} // namespace fuzz
