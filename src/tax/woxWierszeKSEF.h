#pragma once
// KSeF invoices in the VAT register: a sales invoice that goes to KSeF and a received KSeF
// invoice booked directly each enter as one full register row (TWierszVAT), its columns filled
// from the sums per KSeF rate kind or the KSeF record, its party, number, dates and GTU codes
// read from the invoice's FA(3) XML.
//
// The FA(3) writer and the KSeF invoice records sit above the registers; the program's start
// fills WierszeKSEFHooks with them. Without the hooks such documents are skipped.
//
//     TWynikZasysaniaVAT w;
//     ZassijSprzedazKSEF(*miesiac, faktura, w);   // one row, or counted as earlier
#include "tax/woxKsiegowanieDokumentu.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QStringList>
#include <array>
#include <functional>

class TFaktura;
class TMiesiacVAT;
class TWierszVAT;
class TWoxCommonObject;

// What a register row takes from an FA(3) e-invoice, by the elements' FA(3) names.
struct TFA3DoVAT {
    QStringList GTU;                 // Fa/FaWiersz/GTU of every line that has one, in order
    QStringList Procedury;           // Fa/FaWiersz/Procedura of every line that has one, in order
    bool FP = false;                 // Fa/FP: an invoice to a receipt
    QString P_1, P_2, P_6, P_6_Do;   // Fa/P_1, Fa/P_2, Fa/P_6, Fa/OkresFa/P_6_Do
    // Podmiot1: the seller.
    QString PrefiksPodatnika1, NIP1, Nazwa1;
    // Podmiot2: the buyer (DaneIdentyfikacyjne, and KodKraju of its Adres).
    QString NIP2, KodUE2, NrVatUE2, NrID2, KodKraju2, AdresKodKraju2, Nazwa2;
};
// Reads the elements above out of an FA(3) text (no DTD, no entities); false for a text that
// is not an FA(3) invoice (root element Faktura) or not well-formed.
bool CzytajFA3DoVAT(const QString& xml, TFA3DoVAT& dane);

// A sales invoice that goes to KSeF: its FA(3) XML and its sums per KSeF rate kind in złoty.
struct TSprzedazKSEFDoVAT {
    QString Xml;
    QString Blad;          // why there is no XML or no sums
    qint32 BledySum = 0;   // lines of no KSeF rate kind, left out of the sums
    bool SumyObliczone = false;
    std::array<Currency, LiczbaStawekKSEF> Netto {};
    std::array<Currency, LiczbaStawekKSEF> VAT {};
};

// A received KSeF invoice record as the register reads it.
enum TDekretacjaKSEFVAT : quint8 { dkBrak, dkSprzedaz, dkZakup, dkKoszt, dkIgnoruj };
struct TFakturaKSEFDoVAT {
    QString GUID, NumerKSEF, NumerFaktury;
    bool Usunieta = false;
    bool KsiegujBezposrednio = false;
    bool MoznaKsiegowac = false;   // XML present, issued to the own company, in złoty, no special rates
    QString Powod;                 // why it cannot be booked directly
    bool ToMoja = false;           // the own company issued it
    TDekretacjaKSEFVAT Dekretacja = dkBrak;
    TKsiegowanieZakupu KsiegZakupu = kzZwyklyZakup;
    Currency Netto, KwotaDoVAT;
    TDateTime InnaDataDoVAT = 0, DataNadaniaNumeru = 0;
    QString Xml;                   // filled only when asked for
};

struct TWierszeKSEFHooks {
    // The invoice's FA(3) XML and sums per rate kind; false when the invoice has none.
    std::function<bool(TFaktura& faktura, TSprzedazKSEFDoVAT& dane)> SprzedazKSEF;
    // The values of a KSeF invoice record (TFakturaKSEF), with its XML when zXML; false for
    // any other object.
    std::function<bool(TWoxCommonObject& rekord, bool zXML, TFakturaKSEFDoVAT& dane)> FakturaKSEF;
};
extern TWierszeKSEFHooks WierszeKSEFHooks;

// The row's GTU text from the lines' codes: each code once as "GTU_06", blank-separated; a text that
// is no GTU code is left out.
QString KodyGTUWierszy(const QStringList& gtuLinii);
// The markings of a sales row: the lines' GTU codes as above, then each procedure of the lines,
// FP of the e-invoice and every marking of the document's own list (its KSeF marks BFK, OFF and
// DI excepted, which the row keeps as flags), each once.
QString OznaczeniaWierszaSprzedazy(const TFA3DoVAT& fa3, const QString& oznaczeniaDokumentu);
// The date of sale: P_6, else OkresFa/P_6_Do, else P_1 (ISO texts; 0 when all are empty).
TDateTime DataSprzedazyFA3(const TFA3DoVAT& dane);

// The row of a sales invoice that goes to KSeF, not yet in the month (the caller owns it).
TWierszVAT* WierszSprzedazyKSEF(TMiesiacVAT* miesiac, TFaktura& faktura, const TSprzedazKSEFDoVAT& dane,
                                const TFA3DoVAT& fa3);
// The row of a received KSeF invoice booked directly; a decree that is neither purchase nor
// cost is refused with the Polish message.
TWierszVAT* WierszFakturyKSEF(TMiesiacVAT* miesiac, const TFakturaKSEFDoVAT& dane, const TFA3DoVAT& fa3);

// A sales invoice that goes to KSeF, of the month's VAT date: one automatic row; one the month
// already holds counts as earlier. Drafts and duplicates are skipped as for any sales invoice;
// one that gives no FA(3) or no sums is named in the tally's skipped list with the reason.
void ZassijSprzedazKSEF(TMiesiacVAT& miesiac, TFaktura& faktura, TWynikZasysaniaVAT& wynik);
// A received KSeF invoice marked for direct booking, of the month by its own VAT date.
void ZassijFaktureKSEF(TMiesiacVAT& miesiac, const TFakturaKSEFDoVAT& dane, TWynikZasysaniaVAT& wynik);
// The same for a record read through the hook (nothing without it).
void ZassijFaktureKSEF(TMiesiacVAT& miesiac, TWoxCommonObject& rekord, TWynikZasysaniaVAT& wynik);
