// An accountant's JPK_FA file read back into invoices: no text may crash the reading of the
// header, the invoices, their lines or the VAT check. Questions are answered "yes" so the reader
// goes past its first question; the pick list takes nothing, so no store is written.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "documents/Wox_dm_Faktury.h"
#include "jpk/woxJPK_FAImport.h"
#include "jpk/woxJPK_Import.h"
#include "platform/MessageBoxes.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"

namespace {

class FuzzJPKTak : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override { return true; }
};

void fuzzJpkFaRejestracja()
{
    const QString folder = fuzz::freshFolder(QStringLiteral("tozsamosc_jpk_fa")) + QLatin1Char('/');
    StoreServices().FolderTozsamosci = [folder] { return folder; };
    StoreServices().NazwaTozsamosci = [] { return QStringLiteral("fuzz"); };
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujKlaseUzytkownika();
    ZarejestrujFaktury();
    auto* u = new TUzytkownik(0, nullptr);
    u->Dane()->SetNIP(QStringLiteral("526-025-02-74"));
    u->SetUzytkownikDomyslny(true);
    BazaUzytkownikow()->AddItem(u);
    JPKImportHooks.Wybierz = [](const QString&, const QString&, TWoxStrings&) { return false; };
    static FuzzJPKTak tak;
    platform::setMessageUi(&tak);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(fuzzJpkFaRejestracja);
        (void)ImportujJPK_FA(fuzz::writeScratch(QStringLiteral("jpk_fa.xml"), fuzz::bytes(data, size)));
    });
    return 0;
}
