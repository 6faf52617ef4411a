// A backup archive's file name as the backups list reads it (kind, date, identity), and the
// folder it unpacks into.
#include "FuzzSupport.h"

#include "admin/woxKopiaZapasowa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = QString::fromUtf8(fuzz::bytes(data, size));
    WOX_FUZZ_BODY({
        const TNazwaKopii n = CzytajNazweKopii(name);
        // every part read back comes from the name itself
        if (n.Tozsamosc.size() > name.size() || n.Rodzaj.size() > name.size() || n.Data < 0)
            __builtin_trap();
        FolderWypakowaniaKopii(QStringLiteral("/cel"), name);
    });
    return 0;
}
