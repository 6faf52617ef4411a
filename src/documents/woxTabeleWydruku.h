#pragma once
// The answers a document gives its printouts: the tables of lines and of VAT rates in the
// print markup, amount and price texts, the payment title and the sale-date text, the payment
// QR text, the switches of columns and notes and a few derived figures (members of TFaktura,
// whose bodies live in woxTabeleWydruku.cpp).
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

// A table in the print markup: cells separated by "|", one row a text. Ok false: no table.
struct TTabelaWydruku {
    bool Ok = false;
    QStringList Wiersze;
};

class TFaktura;

// The invoice page renderer, registered by the print engine at start: draws the document as one
// job (printer, preview or PDF) and gives the job's success.
extern std::function<bool(TFaktura& Dokument)> DrukujFaktureHook;

// The payment QR text of the Polish bank association's recommendation: nine fields joined by
// "|" (payee NIP, empty country, account, amount in grosze padded to six digits, payee name,
// title, three reserved fields). Empty when the NIP or the account fails its check, the title
// is empty or nothing is due.
QString TekstKoduQRPlatnosci(const QString& nip, const QString& konto, Currency doZaplaty, const QString& nazwa,
                             const QString& tytul);
