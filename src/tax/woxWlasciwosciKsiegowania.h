#pragma once
// The booking properties a trade document publishes, computed by the registers: its book,
// lump-sum and VAT dates, the register amounts of its lines, the kinds its lines share and
// their descriptions, the book, VAT and lump-sum entries made from it and the fixed asset it
// sold. The documents read them by name through their hook, so every list, filter and
// template that asks a document for one of these names gets the registers' answer.
//
//     QVariant v = WlasciwoscKsiegowania(faktura, QStringLiteral("DataKsiegowaniaVAT"));
#include <QString>
#include <QVariant>

class TFaktura;

// The value of the booking property of that name; an invalid value for a name it does not know.
QVariant WlasciwoscKsiegowania(const TFaktura& dokument, const QString& nazwa);
// The passenger-car mark of the fixed asset the document sold; -1 when it sold none.
int SamochodSprzedanegoSrodka(const TFaktura& dokument);
