#pragma once
// The name a person reads for a kind of record ("Faktura", "Rejestr VAT", "Wiersz ewidencji
// VAT"), for messages, captions and list cells: a class name ("TFaktura", "TMiesiacVAT") is
// never shown. A kind of record may name itself (a trade document by its document name: the
// documents area says how); other records are named by one table, a class without a line taking
// its nearest ancestor's name.
#include <QString>

class TObject;
class TwoxClass;

QString NazwaKlasyPolska(const TObject& Obiekt);
QString NazwaKlasyPolska(const TwoxClass& Klasa);
// The same name, or nothing for a kind that has none, in texts that already say "Obiekt".
QString NazwaKlasyPolskaJesliZnana(const TObject& Obiekt);

// A way of naming objects of one kind by themselves: an empty answer leaves the object to the
// table. Each way is kept once, however often it is added.
using TNazwaWlasnaObiektu = QString (*)(const TObject& Obiekt);
void DodajNazweWlasnaObiektow(TNazwaWlasnaObiektu Nazwa);
