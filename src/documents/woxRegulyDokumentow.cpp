/*
 * Defines the one shared hook table, empty until filled.
 */
#include "documents/woxRegulyDokumentow.h"

TRegulyDokumentowHooks RegulyDokumentowHooks;
