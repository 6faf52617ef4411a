#pragma once
// What the two JPK importers share: reading an outside file through libxml2 (no network, no
// DTD, no entities) by the local names of its elements, so "tns:NIP" and "NIP" read alike
// whatever prefix the file's maker chose; and the pick list the user ticks.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <functional>

class TWoxStrings;
class TXmlNode;

struct TJPKImportHooks {
    // The pick dialog: on true the list keeps only the ticked lines (with their objects).
    std::function<bool(const QString& tytul, const QString& zacheta, TWoxStrings& linie)> Wybierz;
};
extern TJPKImportHooks JPKImportHooks;

// The import's settings of the identity.
struct TUstawieniaImportuJPK {
    // A seller whose invoices count VAT per line (digits only); empty: none.
    QString NIPzVATdlaPozycji;
};
extern TUstawieniaImportuJPK UstawieniaImportuJPK;

// The element name without its namespace prefix.
QString NazwaLokalnaJPK(const TXmlNode* n);
// The last child of that local name; nullptr when none.
TXmlNode* DzieckoJPK(const TXmlNode* n, const QString& nazwa);
// The element at the path of local names below n ("Naglowek/KodFormularza"); nullptr when none.
TXmlNode* WezelJPK(const TXmlNode* n, const QString& sciezka);
// The text at the path; empty when missing.
QString TekstJPK(const TXmlNode* n, const QString& sciezka);
// Every element of that local name below n, in document order.
QList<TXmlNode*> WszystkieJPK(TXmlNode* n, const QString& nazwa);
// "123.45" as money; 0 when missing or unreadable.
Currency KwotaZJPK(const QString& tekst);
// "2025-10-15" as a date; 0 when missing or unreadable.
TDateTime DataZJPK(const QString& tekst);
