#pragma once
// The 64 places of the FA(3) element tree that an invoice is taken apart by, one by one: each
// with its absolute path, whether it repeats and how to reach it in a bound document. The field
// catalogue hangs every field on one of them; comparisons walk them in numeric order.
#include "ksef/model/ksefSchema.h"

#include <QString>
#include <optional>

using TTypSciezkiKSEF = quint8;   // 0: no path; 1..64
inline constexpr TTypSciezkiKSEF LiczbaSciezekKSEF = 64;

class TwoxKsefXmlPath {
public:
    // The path text; empty outside 1..64.
    static QString XPath(TTypSciezkiKSEF Path);
    // The binding's list class of a repeating path, and its item class; empty when none.
    static QString KlasaKolekcji(TTypSciezkiKSEF Path);
    static QString KlasaElementu(TTypSciezkiKSEF Path);
    static bool JestKolekcja(TTypSciezkiKSEF Path) { return !KlasaKolekcji(Path).isEmpty(); }
    // The path lies inside a repeating element, so no single node stands for it.
    static bool WKolekcji(TTypSciezkiKSEF Path);
    // The element of the path, followed from the root by the binding's read accessors (which
    // never add anything to the document). For a repeating path: its first item. Unassigned
    // when the path cannot be reached from the root; Istnieje() tells whether it is there.
    static TXMLFaNode Wezel(const TXMLFaktura& Root, TTypSciezkiKSEF Path);
    // The list of a repeating path reachable from the root; nothing for any other.
    static std::optional<TXMLFaList> Kolekcja(const TXMLFaktura& Root, TTypSciezkiKSEF Path);
};
