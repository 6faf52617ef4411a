#pragma once
// Numbering of invoices, the test of a typed number against the invoices already issued and
// the issue of a working copy. The operations are members of TFaktura (Wox_dm_Faktury.h);
// this header names the series they use and the stores a number is tested in.
#include <QString>

// Registry ids of the series of the invoice family.
inline const QString SeriaFakturKSEF = QStringLiteral("KSEF-VAT");
inline const QString SeriaKorektKSEF = QStringLiteral("KSEF-KOR");
inline const QString SeriaFaktur = QStringLiteral("Faktura");

// The advance-invoices store: a number taken there is taken for an invoice too.
constexpr int BazaZaliczekNumer = 104;
