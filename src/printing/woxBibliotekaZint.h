#pragma once
// libzint, opened when the first barcode is drawn, not at the program's start.
#include <zint.h>

struct FunkcjeZint {
    decltype(&::ZBarcode_Create) ZBarcode_Create = nullptr;
    decltype(&::ZBarcode_Delete) ZBarcode_Delete = nullptr;
    decltype(&::ZBarcode_Encode) ZBarcode_Encode = nullptr;
};

// The functions, or nullptr when the library is missing: the first time that is told to the
// user (which package to install); the codes then stay blank.
const FunkcjeZint* BibliotekaZint();
