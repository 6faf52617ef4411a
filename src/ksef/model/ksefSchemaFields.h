#pragma once
// The 231 fields of an FA(3) e-invoice, each with its path, element name, Polish caption,
// value type, identifier kind and occurrence, so that invoices can be shown and compared field
// by field without knowing the element tree.
#include "ksef/model/ksefSchemaDefsPaths.h"
#include "registers/algo.h"

#include <QString>
#include <QVariant>

using TTypPolaKSEF = quint8;   // 0: no field; 1..231
inline constexpr TTypPolaKSEF LiczbaPolKSEF = 231;

class TwoxKsefXmlField {
public:
    static QString Opis(TTypPolaKSEF Field);
    static QString Element(TTypPolaKSEF Field);
    static TTypSciezkiKSEF Sciezka(TTypPolaKSEF Field);
    // The value-type code (2 string, 3 integer, 7 currency); 0 outside 1..231.
    static int Typ(TTypPolaKSEF Field);
    static QString NazwaTypu(TTypPolaKSEF Field);
    static TAlgo Algo(TTypPolaKSEF Field);
    // The display name of the identifier kind; empty for none.
    static QString OpisIdentyfikatora(TTypPolaKSEF Field);
    // 0 for no field, 1 single, 2 repeated.
    static int Krotnosc(TTypPolaKSEF Field);
    // The text of a single field in a bound document; invalid when the field is repeated, the
    // element is missing or the root is. Reading adds nothing to the document.
    static QVariant Wartosc(TTypPolaKSEF Field, const TXMLFaktura& Root);
};
