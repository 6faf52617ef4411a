// The system files the machine description reads: a monitor's EDID, the PCI and USB id lists,
// the input device list, the sound cards, CUPS's queue list, the swap list, an SMBIOS memory
// record and key=value files. Each reader gets the same bytes.
#include "FuzzSupport.h"

#include "platform/WmiSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        namespace src = platform::wmisrc;
        const QByteArray d = fuzz::bytes(data, size);
        const src::Edid e = src::parseEdid(d);
        (void)e.pnpId();
        (void)src::parseIdNames(d, {0x8086, 0x10de, 0x1002});
        for (const src::InputDevice& i : src::parseInputDevices(d))
            (void)(i.isKeyboard() || i.isPointer());
        (void)src::parseSoundCards(d);
        (void)src::parseCupsPrinters(d);
        (void)src::parseSwaps(d);
        (void)src::parseDmiMemoryDevice(d);
        (void)src::parseKeyValues(d);
        (void)src::meminfoBytes(d, QStringLiteral("MemTotal"));
    });
    return 0;
}
