// An EML message from outside: headers, MIME parts, encodings, attachments.
#include "FuzzSupport.h"

#include "mail/woxEmail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TChilkatEmail mail;
        mail.LoadFromBytes(fuzz::bytes(data, size));
        mail.AllRecipients();
    });
    return 0;
}
