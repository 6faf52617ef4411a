#pragma once
// The JPK_FA(4) writer: the sales invoices of a period with their lines, the control totals and
// the orders that advance invoices settle; afterwards the file's totals are checked against the
// documents and the user is told what was found.
#include "jpk/woxJPK.h"

class TwoxObjectList;

// Items: documents in the file's order (what is no TFaktura, a duplicate, deleted or meant
// for KSeF is passed over). FileName empty: the text only. Silent has no effect: the notices
// are always shown. An advance invoice without its order stops (EAbort) before anything is
// written.
void GenerujJPK_FA(TwoxObjectList& Items, const QString& FileName, bool Silent, TDateTime OkresOd, TDateTime OkresDo,
                   TEksport_JPK& Eksport);
