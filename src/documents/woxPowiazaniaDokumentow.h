#pragma once
// Linked documents of a trade document: its order, work order, payment demand and interest
// note, the invoice it was cloned from, its corrections and its KSeF record. The lookups are
// members of TFaBazowa (woxFaBazowa.h); this header holds what they need of records whose
// classes belong to later areas.
//
// Orders are invoice-family documents (TFaktura below), so their values are read directly.
// Work orders, demands and notes are read through their published values (Numer,
// DataZlecenia, GUID_Faktury, Data, Razem, Rozliczone): this area knows their stores and
// class names, not their classes. A workshop order's vehicle is reached through the hook.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TObject;
class T_WoxBaseObject;

struct TPowiazaniaHooks {
    // The vehicle of a workshop order: its description and registration number; False when
    // the order has no vehicle. Empty: no vehicle is shown.
    std::function<bool(const T_WoxBaseObject& zlecenie, QString& opis, QString& numerRej)> PojazdZlecenia;
};
extern TPowiazaniaHooks PowiazaniaHooks;

// A published value of a record by name; an invalid variant when the class has no such value.
// Such a read is the caller's fault (a name misspelt or never published, silently read as
// empty or 0): it is logged once and kept for the checks below.
QVariant WartoscRekordu(const TObject& rekord, const QString& nazwa);
// "Klasa.Nazwa" of each name read above that its class does not publish, since the last clear.
QStringList NieopublikowaneOdczyty();
void WyczyscNieopublikowaneOdczyty();
// The class or one of its ancestors carries the name.
bool JestKlasyONazwie(const TObject& rekord, const QString& nazwa);
