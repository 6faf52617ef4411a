#pragma once
// The date style of printed documents: which of the four date switches of the invoice
// settings is set decides how a document date is written. The settings object and every
// document description write dates through these functions.
#include "core/woxTypes.h"

#include <QString>

enum class TStylDaty {
    Urzedowy,         // "yyyy-mm-dd"
    Cyfrowy,          // "d-mm-yyyy"
    KrotkiSystemowy,  // the system's short date format
    DlugiSystemowy,   // the system's long date format
    Slowny            // day, Polish month name and year in lower case
};

// The style from the four switches, the first one set winning in this order: official,
// digits, system short, system long; none set gives the spelled-out date.
TStylDaty StylDatyZPrzelacznikow(bool Urzedowo, bool Cyfrowo, bool WindowsKrotki, bool WindowsDlugi);
// The date in a style; 0 gives an empty text. Never raises: a failed conversion gives the
// error's message as the text.
QString DataWStylu(TStylDaty Styl, TDateTime Data);
// The style the settings choose (options 135, 134, 137, 136); the spelled-out date without
// settings.
TStylDaty StylDatyDokumentow();
// The date in the style the settings choose.
QString DataWgUstawienDokumentow(TDateTime Data);
