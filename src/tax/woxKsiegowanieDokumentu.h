#pragma once
// How a trade document enters the tax registers: its booking dates for the book, the lump-sum
// record and the VAT register, the amounts of its lines for each register, the common VAT kind
// of its lines, its VAT register entry, and booking one document into the VAT month of its date.
// Plain functions, so that the pull-ins of every register use the same rules.
//
//     TDateTime d = DataKsiegowaniaVAT(faktura);      // 0: not due yet (unpaid, cash method)
//     TWynikZasysaniaVAT w; ZaksiegujDoVAT(faktura, w);
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFaBazowa;
class TFaktura;
class TMiesiacKsiazka;
class TMiesiacRyczalt;
class TMiesiacVAT;
class TTowar;
class TWpisKsiazki;
class TWpisRyczalt;
class TwoxWpisPodatkowy;

// The tally of one pull-in into a VAT month; the caller clears it before the first document.
struct TWynikZasysaniaVAT {
    bool Zassano = false;   // something was added or merged
    int Wczesniej = 0;      // documents the month already holds
    int Sprzedaz = 0;
    int Zakupy = 0;
    int Koszty = 0;         // cost invoices and directly booked KSeF invoices
    int RR = 0;
    int RO = 0;             // fiscal-report entries
    Currency KwotaSprzedaz, KwotaZakupy, KwotaKoszty, KwotaRR, KwotaRO;
    // Documents of the month left out, each named with the reason: no document is dropped
    // without a word.
    QStringList Pominiete;
};

// Base dates from the four document dates (0 = none). Cash method: the later of the payment
// and the base date, 0 while unpaid.
TDateTime DataBazowaKPiR(bool metodaKasowa, TDateTime wystawienia, TDateTime sprzedazy, TDateTime zaplaty);
TDateTime DataBazowaVAT(bool metodaKasowa, TDateTime wystawienia, TDateTime sprzedazy, TDateTime zaplaty);

// The date the document was issued on: a purchase's or cost's is the date of the supplier's
// document (DataOryginalnejFaktury) when given, not the day it was typed in.
TDateTime DataWystawieniaDowodu(const TFaBazowa& dokument);
// The book date (also the lump-sum date): the user's date, for a sale the earlier of its supply
// and its issue, else the base date from the document's own issue date; replaced by that issue
// date when 0 or more than 365 days away from it; 0 beyond ten years from today.
TDateTime DataKsiegowaniaKPiR(const TFaBazowa& dokument);
TDateTime DataKsiegowaniaRyczalt(const TFaBazowa& dokument);
// The day a tax the buyer accounts for himself is due, for a purchase or cost whose every line is
// of such a kind (0 otherwise): the supply's date for imported services, imports and reverse
// charge; for an intra-Community acquisition the supplier's invoice date, no later than the 15th
// of the month after the delivery.
TDateTime DataObowiazkuNabywcy(const TFaBazowa& dokument);
// The VAT date: the base date (a correction's own issue date, not the date of the supply it
// corrects), an RR invoice's payment date, a purchase's or cost's receipt date or the due day of
// a tax its buyer accounts for, the user's date; 0 when none or beyond ten years from today.
TDateTime DataKsiegowaniaVAT(const TFaBazowa& dokument);
// The revenue date of a sold fixed asset's VAT correction: the 25th of the month after the book
// date; 0 without a correction taken as revenue.
TDateTime DataKsiegowaniaPrzychoduzKorektyVAT(TDateTime dataKPiR, Currency korektaJakoPrzychod);

// The plain sum of one amount of the document's lines (not rounded).
Currency SumaPozycjiDokumentu(const TFaktura& dokument, Currency (TTowar::*kwota)() const);
// The sums of the lines' register amounts, rounded to grosze at the end.
Currency DoKsiazkiDokumentu(const TFaktura& dokument);
Currency DoRyczaltuDokumentu(const TFaktura& dokument);
Currency DoVATDokumentu(const TFaktura& dokument);
// Gross minus the VAT and book amounts.
Currency DoNieksiegowaniaDokumentu(const TFaktura& dokument);
// The book column kind every line has (not 0 only for a sales, purchase, cost or RR document
// with lines of one kind); "brak pozycji" without lines, empty for mixed kinds, else the common
// kind's name ("różne" for kind 0).
int WspolnyRodzajKsiazkaDokumentu(const TFaktura& dokument);
QString OpisKsiazkaDokumentu(const TFaktura& dokument);
// The economic event the book takes: the document's description; for a sales document with the
// default switched on, the default text of sales; else the names of its lines, 50 characters
// each (an invoice closing advances leaves its negative lines out).
QString ZdarzenieGospodarcze(const TFaktura& dokument);
// The VAT kind of the lines: lines of kind 0 before the first other kind are skipped, a later
// line of another kind (0 included) gives 0.
int WspolneKsiegowanieVATDokumentu(const TFaktura& dokument);

// The first live VAT entry or row made from the document (cancelled and deleted ones do not
// count), searched in month and entry order; nullptr without one.
TwoxWpisPodatkowy* ZapisPowiazanyVAT(const TFaktura& dokument, TMiesiacVAT** miesiac = nullptr);

// The first book entry made from the document, cancelled or not, in month and entry order.
TWpisKsiazki* ZapisPowiazanyPIT(const TFaktura& dokument, TMiesiacKsiazka** miesiac = nullptr);
// The first lump-sum entry made from the document, cancelled or not, in month and entry order.
TWpisRyczalt* ZapisPowiazanyRyczalt(const TFaktura& dokument, TMiesiacRyczalt** miesiac = nullptr);

// Where a document stands in the book and the VAT register, as its list windows and its booking
// formula window show it.
struct TStanKsiegowania {
    bool PIT = false;
    TDateTime DataPIT = 0;      // the book entry's date
    QString MiesiacPIT;
    QString OpisPIT;            // the book columns it fills
    Currency KwotaPIT;          // revenue plus cost
    Currency PrzychodPIT, KosztPIT;
    int PozPIT = 0;             // the entry's position in the book
    bool VAT = false;
    TDateTime DataVAT = 0;      // an entry's date, a row's sale/purchase date
    QString MiesiacVAT;
    QString OpisVAT;            // "TAK" for an entry, the fields of a row
    Currency Nalezny, Naliczony;
    bool Ryczalt = false;
    TDateTime DataRyczalt = 0;
    QString MiesiacRyczalt;
    Currency KwotaRyczalt;      // revenue after deductions
};
TStanKsiegowania StanKsiegowania(const TFaktura& dokument);

// Books one document into the VAT month of its VAT date: a sales document by its rows, a
// purchase, cost or RR invoice by its lines. Refuses (Polish error) a document already booked,
// one without a VAT date (an unpaid cash-method invoice), a closed month and any other kind of
// document; the tally is cleared first and shown at the end.
void ZaksiegujDoVAT(TFaktura& dokument, TWynikZasysaniaVAT& wynik);

// Books one document into the book month of its book date (found or created): a sales document
// on the revenue side, a purchase or cost document on the cost side; the entry, or nullptr when
// the month's rules made none (a draft, a duplicate, an empty or repeated entry). A document
// already in the book asks whether to show its entry and then cancels silently; a closed month
// and any other kind of document are refused.
TWpisKsiazki* ZaksiegujDoKsiazki(TFaktura& dokument);

// Books the chosen invoices into the book one by one: what was booked, what the book already
// held, what gave no entry and the refusals, and the text that tells it.
struct TWynikKsiegowaniaFaktur {
    int Zaksiegowane = 0, Wczesniej = 0, Pominiete = 0;
    QStringList Bledy;
    QString Tekst() const;
};
TWynikKsiegowaniaFaktur ZaksiegujFakturyDoKsiazki(const QList<TFaktura*>& faktury);
