#pragma once
// Pulling documents into a VAT register month: sales invoices as entries per VAT-rate row (or per
// line when the lines differ in kind), purchase, cost and RR invoices as entries per line, fiscal
// reports as one RO entry per rate; every entry automatic. One tally collects what was posted.
//
//     TWynikZasysaniaVAT w;
//     ZassijListeVAT(*miesiac, dokumenty, w);   // the month locked by the caller
//     PokazWynikZasysania(w);
#include "tax/woxKsiegowanieDokumentu.h"

class TFaktura;
class TMiesiacVAT;
class TWoxCommonObject;
class TwoxTempList;

// Any entry or row of the month (deleted and cancelled ones included) made from the document.
bool MaWpisDokumentu(const TMiesiacVAT& miesiac, const QString& guidDokumentu);
// Removes the month's automatic entries and rows; a closed month refuses. The number removed.
int UsunWpisyAutomatyczne(TMiesiacVAT& miesiac);

// A sales invoice of the month's VAT date (duplicates, drafts, deleted ones skipped); one that
// goes to KSeF enters as one row read from its FA(3) XML (woxWierszeKSEF.h).
void ZassijFaktureVAT(TMiesiacVAT& miesiac, TFaktura& faktura, TWynikZasysaniaVAT& wynik);
// A purchase, cost or RR invoice (the tally column by its class).
void ZassijZakupKosztVAT(TMiesiacVAT& miesiac, TFaktura& dokument, TWynikZasysaniaVAT& wynik);
// What the VAT register reads of a fiscal report (the sales area's TRaportFiskalny).
struct TRaportDoVAT {
    QString GUID, Numer, GTU;
    TDateTime Data = 0;
    bool Usuniety = false;
    Currency Netto23, VAT23, Netto8, VAT8, Netto5, VAT5, Netto0, NettoZW;
};
// The report's values read by their published names.
TRaportDoVAT RaportDoVAT(TWoxCommonObject& raport);
// A report dated in the month: one RO entry per rate with an amount; a report without the RO
// marking after 1 October 2020 stops the pull-in; one the month already holds counts as
// earlier and is not posted again.
void ZassijRaportFiskalnyVAT(TMiesiacVAT& miesiac, const TRaportDoVAT& raport, TWynikZasysaniaVAT& wynik);
// One document by its class: a sales, purchase, cost or RR invoice, a KSeF invoice record
// booked directly, a fiscal report.
void ZassijDokumentVAT(TMiesiacVAT& miesiac, TWoxCommonObject& dokument, TWynikZasysaniaVAT& wynik);
// Each object of the list by its class; the month's pull-in date becomes now.
void ZassijListeVAT(TMiesiacVAT& miesiac, TwoxTempList& lista, TWynikZasysaniaVAT& wynik);

// The actions of a whole-month pull-in (bit n = action n).
constexpr int zvUsunAutomatyczne = 0;   // alone: it refuses to run with any other action
constexpr int zvPosortuj = 1;
constexpr int zvPrzelicz = 2;
constexpr int zvPodsumowanie = 3;
// A whole month under one lock: removes the automatic entries, or pulls in the month's candidate
// documents of the kinds (bit n = source kind n; in the order 0, 1, 2, 3, 4, 7, 8), sorts,
// refreshes the declaration fields and rounds the new entries as the actions say; the sums of
// the tally are taken to grosze, and the summary shown when asked for.
void ZassijMiesiacVAT(TMiesiacVAT& miesiac, quint16 rodzaje, quint8 czynnosci, TWynikZasysaniaVAT& wynik);

// The tally as shown: "Niczego nie zassano." or the summary (lines joined by CR LF).
QString TekstWynikuZasysania(const TWynikZasysaniaVAT& wynik);
// Shows it: the plain message box when nothing was posted, else the information box.
void PokazWynikZasysania(const TWynikZasysaniaVAT& wynik);
