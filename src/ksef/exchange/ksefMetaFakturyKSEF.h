#pragma once
// The metadata rows KSeF gave for the own company's invoices, kept once per invoice in the
// store of the query's subject (sales, purchases, other), and their matching with the
// program's sales invoices. A logged metadata query is processed into its store once.
#include "ksef/client/ksefMetadane.h"

class TBazaX1;
class TFaktura;

// The metadata store of a subject 1..3 (stores 14 to 16); nullptr for another subject.
TBazaX1* BazaMetaFakturKSEF(int Podmiot);
// The latest download from the API, respectively the latest high-water mark, among the rows
// not deleted of the subject's store; 0 for none.
TDateTime OstatniePobranie(int Podmiot);
TDateTime OstatniWodowskaz(int Podmiot);
TMetaFaktura* ZnajdzMetaWgNumeruKSEF(TBazaX1* Baza, const QString& Numer);
TMetaFaktura* ZnajdzMetaWgNIPiNumeru(TBazaX1* Baza, const QString& NIP, const QString& NumerFa);

// Moves the new rows of a logged metadata call into its subject's store and marks the call
// processed; never raises, its errors are in Bledy.
TWynikPrzetworzeniaPaczki PrzetworzPaczkeMetadanych(TNawigacjaKSEF& Paczka);

// The program's sales invoice of a row: same number and seller NIP, issued from 2026 on.
TFaktura* ZnajdzFaktureSprzedazy(const TMetaFaktura& Wiersz);
// The sales invoice agrees with the row in amounts, currency, type, date, number and parties.
bool ZgodnaFaktura(const TMetaFaktura& Wiersz);
// The row's FA(3) document from its own XML file (own sales under Podmiot1, received under
// Podmiot2), read once and kept in the row; a file that cannot be read is offered to be moved
// aside, and one the user keeps is not read or asked about again until it changes.
TXMLFaktura FakturaXMLWiersza(const TMetaFaktura& Wiersz);

// The KSeF data of a program sales document: a valid KSeF number and all three KSeF times set.
bool MaPelneDaneKSEF(const TFaktura& dokument);
// Its KSeF number and three times are the metadata's.
bool ZgodnaZMetadanymi(const TFaktura& dokument, const TMetadaneFaktury& m);
// Takes the KSeF number and the three times inside the document's lock; true.
bool UstawDaneKSEF(TFaktura& dokument, const TMetadaneFaktury& m);

// Class of the KSeF invoice record, the metadata stores and the client's hooks.
void ZarejestrujWymianeKSEF();
