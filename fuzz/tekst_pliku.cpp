// Text files whose bytes tell their encoding (the program's own Windows-1250 files, UTF-8
// templates and logs, files from outside): the encoding read from a byte-order mark or the
// bytes, an XML file by its own declaration, the declaration named at a text's start, and the
// whole-file readers over a file of a Polish name. What is read as UTF-8 or Windows-1250 must
// give the same bytes back, and a text written as it declares itself must read back the same.
#include "FuzzSupport.h"

#include "core/WoxFiles.h"
#include "core/woxZnaki.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QByteArray bajty = fuzz::bytes(data, size);
        TTextEncoding kodowanie = TTextEncoding::Ascii;
        const QString tekst = DecodeTextFile(bajty, &kodowanie);
        if ((kodowanie == TTextEncoding::Utf8 || kodowanie == TTextEncoding::Ascii) && tekst.toUtf8() != bajty)
            std::abort();
        if (kodowanie == TTextEncoding::Windows1250 && EncodeAsDeclared(tekst, TTextEncoding::Windows1250) != bajty &&
            DeclaredEncoding(tekst).isEmpty())
            std::abort();
        (void)DecodeXmlText(bajty);
        (void)DeclaredEncoding(bajty);
        // a text that names UTF-8 for itself is written so that it reads back unchanged
        const QString deklarowany = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + tekst;
        if (tekst.isValidUtf16() && DecodeXmlText(EncodeAsDeclared(deklarowany, TTextEncoding::Windows1250)) != deklarowany)
            std::abort();
        const QString plik = fuzz::writeScratch(QStringLiteral("zażółć.txt"), bajty);
        (void)LoadTextFile(plik);
        (void)LoadTextReplace(plik);
    });
    return 0;
}
