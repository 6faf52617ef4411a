#pragma once
// The name a person reads for a kind of record ("Faktura", "Rejestr VAT", "Wiersz ewidencji
// VAT"), for messages, captions and list cells: a class name ("TFaktura", "TMiesiacVAT") is
// never shown. A trade document names itself (its document name); other records are named by
// one table, a class without a line taking its nearest ancestor's name.
#include <QString>

class TObject;
class TwoxClass;

QString NazwaKlasyPolska(const TObject& Obiekt);
QString NazwaKlasyPolska(const TwoxClass& Klasa);
