// An answer of the SMS gateway: every operation's reader over the same bytes.
#include "FuzzSupport.h"

#include "mail/Smeskom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml = fuzz::bytes(data, size);
    WOX_FUZZ_BODY({ SoapSoapPort::CzytajSendSmsResult(xml); });
    WOX_FUZZ_BODY({ SoapSoapPort::CzytajSmsStatusResult(xml); });
    WOX_FUZZ_BODY({ SoapSoapPort::CzytajReceiveSmsResult(xml); });
    WOX_FUZZ_BODY({ SoapSoapPort::CzytajRevokeSmsResult(xml); });
    WOX_FUZZ_BODY({ SoapSoapPort::CzytajMarkReadResult(xml); });
    return 0;
}
