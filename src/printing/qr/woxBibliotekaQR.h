#pragma once
// libqrencode, opened when the first QR code is drawn, not at the program's start.
#include <qrencode.h>

struct FunkcjeQR {
    decltype(&::QRcode_encodeData) QRcode_encodeData = nullptr;
    decltype(&::QRcode_free) QRcode_free = nullptr;
};

// The functions, or nullptr when the library is missing: the first time that is told to the
// user (which package to install); the codes then stay blank.
const FunkcjeQR* BibliotekaQR();
