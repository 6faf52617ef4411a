// An own bank account as read from its store record: the typed stores, the holder's party and
// the inner lists of transactions; then its balance with the running balances, the filtered
// transaction list and its texts are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "finance/woxFinanse.h"
#include "finance/woxKontaBankowe.h"
#include "store/WoxList.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujFinanse);
        TwoxStream s(fuzz::bytes(data, size));
        TKontoBankowe konto;
        if (konto.LoadObject(s)) {
            (void)konto.Saldo();
            (void)konto.SaldoNaDzien(EncodeDateTime(2024, 1, 7));
            std::unique_ptr<TwoxTempList> lista(konto.Transakcje(QStringLiteral("zapłata"), true, 0, 0));
            (void)konto.GetZnacznikText();
            (void)konto.BuildIndeks();
            TwoxStream zapis;
            konto.SaveToStream(zapis);
        }
    });
    return 0;
}
