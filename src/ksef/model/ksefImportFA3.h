#pragma once
// A received FA(3) e-invoice as a new program document: a sale, a purchase or a cost invoice.
// The document holds what the file says: its lines give the file's sums per rate and its
// total, whichever row elements carry them (a row with its value only, a simplified invoice
// with its total only, an advance or a correction with its sums only). What the document cannot
// hold exactly is named in Odmowy, and the conversions store no such document; where it holds
// the file's sums in another form than the rows, Uwagi says how. Problems that do not touch the
// amounts come back as message lines.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <memory>

class TFaktura;
class TwoxClass;

enum TTypDekretacji : quint8 { td_, tdSprzedaz, tdZakup, tdKoszt, tdIgnoruj };

struct TWynikImportuFakturyKSEF {
    bool OK = false;
    qint32 Wierszy = 0;
    qint32 WierszyNetto = 0;
    qint32 WierszyBrutto = 0;
    qint32 WierszyNettoIBrutto = 0;
    qint32 WierszyZVAT = 0;
    QString Komunikaty;   // one line per problem, CR LF between
    QString Opis;
    // Why the document is not the file: each a Polish sentence naming the element and both values.
    QStringList Odmowy;
    // Where the document holds the file's own sums in another form than its rows (margin rows
    // of a purchase without VAT, rows at several rates turned into złoty): a Polish sentence
    // each, for the bookkeeper to accept and for the document's remarks.
    QStringList Uwagi;
    // Among Odmowy: a foreign invoice that gives no rate; the legal rate lifts that refusal.
    bool BezKursu = false;
};

// The new, unstored document of the class (TFaktura or a class below it). Text that is no
// FA(3) invoice cancels silently; an invoice without its Fa section or a decree kind other
// than sale, purchase or cost is shown as an error and cancelled.
std::unique_ptr<TFaktura> CreateZXMLKSEF(const TwoxClass& Klasa, TTypDekretacji Dekretacja, bool Pokaz,
                                         TWynikImportuFakturyKSEF& Wynik, const QString& GUIDFakturyKSEF,
                                         TDateTime Data, const QString& NumerKSEF, const QString& XML);
// The same for a class registered under its name (purchase and cost documents belong to a
// later area); an unknown or non-document class raises.
std::unique_ptr<TFaktura> CreateZXMLKSEF(const QString& NazwaKlasy, TTypDekretacji Dekretacja, bool Pokaz,
                                         TWynikImportuFakturyKSEF& Wynik, const QString& GUIDFakturyKSEF,
                                         TDateTime Data, const QString& NumerKSEF, const QString& XML);
