#pragma once
// What a document knows of its payments: the sum paid (its own list, the settlements store,
// the electronic payments), the amount due, lateness and late interest, and the way to its
// payments window and to a cash receipt. The operations are members of TFaktura
// (Wox_dm_Faktury.h); the finance area reaches in through RegulyDokumentowHooks.
#include "core/woxTypes.h"

// Whole days from one date to another (times of day ignored); negative when backwards.
int DniMiedzy(TDateTime od, TDateTime doDnia);
