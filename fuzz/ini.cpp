// Ini files (the program's and the identity's settings), read by section and key.
#include "FuzzSupport.h"

#include "core/woxIni.h"
#include "core/woxStrings.h"

// Saves the input as a scratch ini file, then feeds the section and key names listed from it back
// into the value lookup, whose results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString file = fuzz::writeScratch(QStringLiteral("ustawienia.ini"), fuzz::bytes(data, size));
        TWoxStrings sections;
        IniReadSections(file, sections);
        for (int i = 0; i < sections.Count() && i < 8; ++i) {
            // A new list for each section keeps keys of an earlier one out of this lookup.
            TWoxStrings keys;
            IniReadSectionKeys(file, sections.Strings(i), keys);
            // With eight sections at most, one input costs no more than 8 * 8 = 64 value reads.
            for (int k = 0; k < keys.Count() && k < 8; ++k)
                IniReadString(file, sections.Strings(i), keys.Strings(k), QString());
        }
    });
    return 0;
}
