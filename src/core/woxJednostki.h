#pragma once
// Numbers as the short texts grids and cards show: percentages, engine capacity, power,
// weight, area and file sizes. Decimal comma; whole values without decimals.
#include "core/woxTypes.h"

#include <QString>

// ---- Percentages ----
// Part × 100 / Whole rounded to two decimals; 0 for a zero Whole; at most Cap when Cap is set.
Currency PercentOfCapped(Currency Part, Currency Whole, Currency Cap = Currency());
// "-" for a zero Whole (or, with SkipZero, a zero Part or result; with NonNegativeOnly, a
// negative result); "ERR%" when the value overflows.
QString PercentText(int Decimals, bool SkipZero, bool NonNegativeOnly, Currency Part, Currency Whole);
QString PercentTextZero(int Decimals, Currency Part, Currency Whole);
QString PercentTextInt(quint64 Part, quint64 Whole, int Decimals);

// ---- Units (empty for 0 unless stated) ----
QString CcmText(int Ccm);
QString LitresText(int Ccm);
QString KwText(int Kw);
int KwToKm(int Kw);
QString KmText(int Kw);
QString WeightKgText(Currency Grams);
QString WeightText(Currency Grams);
QString AreaText(bool EmptyForZero, Currency Area);
Currency RoundTo1Decimal(Currency Value);
Currency RoundTo2Decimals(Currency Value);

// ---- File sizes ----
// kB up to 1 MiB, MB up to 1 GiB, GB above. Kind 1 one decimal, 2 two decimals, other whole.
QString SizeText(int Kind, QChar Separator, qint64 Bytes);
QString SizeTextOrEmpty(bool EmptyForZero, qint64 Bytes);
QString KbText(int Kind, QChar Separator, qint64 Bytes);
QString SizeTextShort(quint32 Bytes);
QString SizeTextShort(qint32 Bytes);
// The same for a file's size, which may pass 4 GiB.
QString SizeTextShort64(qint64 Bytes);
QString MegabytesText(qint64 Bytes);

// The month name and year of the first day of that month; empty for an invalid month or year.
QString MonthYearTextOf(int Month, int Year);
