#pragma once
// VAT rates as one Currency value: a rate in percent, or a negative code of a special case
// (exempt, not subject, margin scheme, reverse charge, …) that carries no VAT.
#include "core/woxTypes.h"

#include <QChar>
#include <QString>
#include <QStringList>

QString VatRateText(Currency Rate);
Currency VatRateFromText(const QString& S, Currency Default);
bool IsVatRateText(const QString& S);
QChar FiscalVatLetter(bool RaiseUnknown, Currency Rate);

// The entries of the shared rate list offered in pickers, "rate=description", in order.
QStringList VatRatesDictionaryEntries();
// The shared classification of those entries, made on first use.
class TKlasyfikacja;
TKlasyfikacja* VatRatesDictionary();

Currency LessPercent(bool Round, Currency Percent, Currency Amount);
Currency VatFromGross(bool Round, Currency Rate, Currency Gross);
Currency PercentOf(bool Round, Currency Rate, Currency Amount);
Currency GrossFromNet(bool Round, Currency Rate, Currency Net);
Currency NetFromGross(bool Round, Currency Rate, Currency Gross);

// The member states of the European Union by Polish name in capitals (Poland excluded).
const QStringList& EUCountryNames();
bool IsEUCountryName(const QString& Name);
bool IsNonEUForeignCountry(const QString& Name);
