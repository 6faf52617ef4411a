#pragma once
// The builders of an FA(3) invoice's sections from the program's documents and party records,
// and the writer that calls them in schema order. A builder checks what the schema or the
// e-invoice system needs and stops with TFakturaKsefError naming the faulty datum; the writer
// turns any failure into one report and gives no document.
#include "core/woxJoin.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/woxSumyStawekKSEF.h"

class TDane;
class TFaBazowa;
class TFaktura;

class TFakturaKsefError : public EAbort {
public:
    using EAbort::EAbort;
    QString ClassName() const override { return QStringLiteral("TFakturaKsefError"); }
};

// Joins the values with blanks (a line-break value starts a new line) and raises.
[[noreturn]] void BladFakturyKSEF(const WoxValues& Wartosci);

// The country code of a party's country text: "PL" for any text holding "Polska", an empty
// text too (the program's parties are Polish unless they say otherwise), else the text.
QString KodKrajuKSEF(const QString& Kraj);

void BudujNaglowekKSEF(TXMLFaktura& Root);
// The seller's and buyer's country texts "POLSKA" and "PL POLSKA" become "PL" in the record.
void BudujPodmiot1KSEF(TXMLFaktura& Root, TDane& Strona, bool WszystkieDane);
void BudujPodmiot2KSEF(TXMLFaktura& Root, TDane& Strona, bool DaneKontaktowe, const TDane* Odbiorca);
void BudujOdbiorceKSEF(TXMLFaktura& Root, const TDane* Strona, bool DaneKontaktowe);
void BudujPlatnikaKSEF(TXMLFaktura& Root, const TDane* Strona, bool DaneKontaktowe);
void BudujSumyStawekKSEF(TXMLFaktura& Root, const TSumyStawekKSEF& Sumy);
void BudujAdnotacjeKSEF(TXMLFaktura& Root, const TFaBazowa& Dokument);
void BudujDodatkowyOpisKSEF(TXMLFaktura& Root, const QString& Tekst);
void BudujWierszeKSEF(TXMLFaktura& Root, TFaktura& Dokument);
void BudujPlatnoscKSEF(TXMLFaktura& Root, TFaktura& Dokument);
void BudujRachunkiKSEF(TXMLFaktura& Root, const TDane& Sprzedawca, bool UkryjPierwsze, bool UkryjDrugie,
                       bool UkryjTrzecie, const TDane* Nabywca, bool UkryjIndywidualne);
void BudujRejestryKSEF(TXMLFaktura& Root, const TDane& Strona);

// The FA(3) kind of a document: VAT, KOR, ZAL, KOR_ZAL, ROZ or KOR_ROZ.
QString RodzajFakturyKSEF(const TFaktura& Dokument);

// The e-invoice of a document in memory, or an unbound root when building failed. Without
// Cicho a failure is shown once and a document not meant for KSeF is refused with the silent
// abort; with Cicho both only reach the program log and such a document is written anyway.
TXMLFaktura BudujXMLKSEF(TFaktura& Dokument, bool Cicho);
TXMLFaktura XMLKSEF(TFaktura& Dokument);
// The file name without folder and extension: seller's NIP digits, number, issue date.
QString NazwaPlikuKSEF(TFaktura& Dokument);
