// An accountant's JPK_V7 file read back into a VAT month: no text may crash the header checks or
// the reading of the records. Questions are answered "yes"; the pick list takes nothing, so the
// month (never stored) stays empty.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "jpk/woxJPK_Import.h"
#include "jpk/woxJPK_V7Import.h"
#include "platform/MessageBoxes.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "tax/wox_dm_RejestrVAT.h"

namespace {

class FuzzJPKV7Tak : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override { return true; }
};

void fuzzJpkV7Rejestracja()
{
    const QString folder = fuzz::freshFolder(QStringLiteral("tozsamosc_jpk_v7")) + QLatin1Char('/');
    StoreServices().FolderTozsamosci = [folder] { return folder; };
    StoreServices().NazwaTozsamosci = [] { return QStringLiteral("fuzz"); };
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujKlaseUzytkownika();
    ZarejestrujRejestrVAT();
    auto* u = new TUzytkownik(0, nullptr);
    u->Dane()->SetNIP(QStringLiteral("5260250274"));
    u->SetUzytkownikDomyslny(true);
    BazaUzytkownikow()->AddItem(u);
    JPKImportHooks.Wybierz = [](const QString&, const QString&, TWoxStrings&) { return false; };
    static FuzzJPKV7Tak tak;
    platform::setMessageUi(&tak);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(fuzzJpkV7Rejestracja);
        TMiesiacVAT m(0, nullptr);
        m.SetMiesiac(EncodeDateTime(2026, 1, 1));
        (void)ImportujJPK_V7(&m, fuzz::writeScratch(QStringLiteral("jpk_v7.xml"), fuzz::bytes(data, size)));
    });
    return 0;
}
