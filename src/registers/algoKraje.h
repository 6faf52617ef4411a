#pragma once
// The two country lists: EU VAT prefixes and ISO 3166-1 codes, each as "code=name" lines.
// Lookups by code ignore letter case.
#include <QString>
#include <QStringList>

const QStringList& KrajeUE();
const QStringList& KrajeISO();

// The name of a code in one of the lists, empty when the code is not there.
QString NazwaKrajuZListy(const QStringList& Lista, const QString& Kod);

bool JestKodemKrajuISO(const QString& Code);
bool JestKodemKrajuUE(const QString& Code);
void KodKrajuPolska(const QString& Text, QString& Code);
