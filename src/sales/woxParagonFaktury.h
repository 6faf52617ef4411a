#pragma once
// A sales document's receipt for the fiscal printer: the document's lines, number, payment
// form and buyer NIP, and the program's settings, handed to the one frame and packet builder.
#include "sales/woxRamkiFiskalne.h"

class TFaktura;

// ParagonFiskalny: the document is a fiscal receipt, the only kind that carries the buyer's NIP.
TDaneParagonu DaneParagonu(const TFaktura& Faktura, bool ParagonFiskalny);
// Name length, Mazovia and the extra receipt text from the settings; program texts from the
// running program.
TUstawieniaParagonu UstawieniaParagonu();

QList<QByteArray> RamkiPosnet(const TFaktura& Faktura, bool ParagonFiskalny);
QStringList PakietyNovitus(const TFaktura& Faktura, bool ParagonFiskalny);
