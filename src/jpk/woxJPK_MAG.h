#pragma once
// The JPK_MAG(1) writer: the warehouse documents of a period by kind (receipts PZ, releases WZ,
// internal issues RW, moves MM), each kind's documents, lines and control totals.
#include "jpk/woxJPK.h"

class TwoxObjectList;

// Items: warehouse documents in the file's order; a kind without documents has no section.
void GenerujJPK_MAG(TwoxObjectList& Items, const QString& FileName, TEksport_JPK& Eksport, TDateTime OkresOd,
                    TDateTime OkresDo);
