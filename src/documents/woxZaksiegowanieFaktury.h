#pragma once
// Where a document stands in the tax book and the VAT register, as the documents read it: the
// registers sit above the documents, so the program's start fills the hook; unset, a document
// reads as not booked.
#include "core/woxTypes.h"

#include <QString>
#include <QVariant>
#include <functional>

class TFaktura;

struct TZaksiegowanieFaktury {
    bool PIT = false;
    Currency KwotaPIT;      // the book entry's revenue plus cost
    Currency PrzychodPIT;   // the entry's revenue
    Currency KosztPIT;      // the entry's cost
    TDateTime DataPIT = 0;
    TDateTime PlanPIT = 0;  // the date the book rules give the document
    QString OpisPIT;        // the book columns the entry fills
    bool VAT = false;
    Currency KwotaVAT;      // output plus input VAT
    TDateTime DataVAT = 0;
    TDateTime PlanVAT = 0;  // the date the VAT rules give the document
    Currency Nalezny;
    Currency Naliczony;
    QString OpisVAT;        // "TAK" for an entry, the register fields of a row
    Currency NieKsiegowana; // the part of the gross that no register takes, by the lines
};
struct TKsiegowaniaFakturyHooks {
    std::function<void(TFaktura& dokument, TZaksiegowanieFaktury& wynik)> Zaksiegowanie;
    // The latest card payment of the document (by its GUID); 0 without one.
    std::function<TDateTime(const QString& guidDokumentu)> DataPlatnosciKarta;
    // The description of the document's fiscal scheme (the fiscal rules sit with the sales).
    std::function<QString(const TFaktura& dokument)> OpisSchematu;
    // Whether the document may go to the fiscal printer, its fiscal scheme (the value of the
    // scheme enumeration) and the scheme's letter: the document publishes them.
    std::function<bool(const TFaktura& dokument)> MozeBycFiskalizowana;
    std::function<int(const TFaktura& dokument)> SchematFiskalny;
    std::function<QString(const TFaktura& dokument)> LiteraSchematu;
    // A booking property the document publishes, by its name (its book and VAT dates, register
    // amounts, the kinds its lines share, the entries made from it, the fixed asset it sold);
    // an invalid value for a name the registers do not know.
    std::function<QVariant(const TFaktura& dokument, const QString& nazwa)> Wlasciwosc;
    // The passenger-car mark of the fixed asset the document sold; -1 when it sold none.
    std::function<int(const TFaktura& dokument)> SamochodSprzedanegoSrodka;
};
extern TKsiegowaniaFakturyHooks KsiegowaniaFakturyHooks;

// The document's booking as the hook tells it; empty without the hook.
TZaksiegowanieFaktury ZaksiegowanieFaktury(const TFaktura& dokument);
