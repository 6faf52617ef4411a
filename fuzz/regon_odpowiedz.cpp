// An answer of the REGON register: the result of each operation taken out of its envelope, then
// its records read, as the search and the reports read them.
#include "FuzzSupport.h"

#include "registers/woxRegon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString odpowiedz = QString::fromUtf8(fuzz::bytes(data, size));
    for (const char* operacja : {"Zaloguj", "DaneSzukajPodmioty", "DanePobierzPelnyRaport"})
        WOX_FUZZ_BODY({
            QString wynik, powod;
            if (WynikOperacjiRegon(odpowiedz, QString::fromLatin1(operacja), wynik, powod)) {
                bool ok = false;
                DaneRegonXML(wynik, &ok);
            }
        });
    // a result given straight, as the records' own text
    WOX_FUZZ_BODY({
        bool ok = false;
        DaneRegonXML(odpowiedz, &ok);
    });
    return 0;
}
