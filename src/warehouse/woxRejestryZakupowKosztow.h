#pragma once
// What the purchase and cost register windows compute: the purchase report per goods item,
// the payment-state filter, the PDF files of the costs folder for a period and the pick list
// of earlier costs for a correction.
#include "warehouse/woxDef_Zakupy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QList>
#include <QStringList>

// The folder kind of the costs folder (monthly subfolders of the identity).
inline constexpr quint8 FolderKosztow = 15;

// One row of the purchase report: the index entries of one goods item.
struct TPodsumowanieZakupow {
    QString EAN, Grupa, Podgrupa, Nazwa;
    QList<TZakup> Wpisy;
    Currency Ilosc() const;
    // 0 without quantity; else the quantity-weighted price, rounded to grosze.
    Currency CenaSrednia() const;
    Currency Wartosc() const;
    // The EAN shown: "(GUID)" for a GUID text.
    QString EANTekst() const;
};

// The entries of the period (whole days) whose EAN or line name matches all words of the
// filter, gathered per goods item (EAN, group, subgroup and name, letter case ignored).
QList<TPodsumowanieZakupow> RaportZakupow(const std::vector<TZakup>& wpisy, TDateTime od, TDateTime do_,
                                          const QString& filtr);

// The payment filter of the document lists for the menu item (0 all, 1 settled, 2 unsettled,
// 3 overdue).
quint8 FiltrPlatnosciZakupow(int pozycjaMenu);

// The PDF files of the month folders whose first day lies in the period, matching the
// filter's words by file name, sorted without regard to case.
QStringList PlikiKosztow(TDateTime od, TDateTime do_, const QString& filtr);

// The costs a correction may refer to, newest stored first: no corrections, no deleted ones,
// the received document dated within the last 365 days. The texts for the pick list.
QList<TFaKosztowa*> KosztyDoKorekty(QStringList* teksty = nullptr);

class TBazaX1;
class TRuch;

// ---- Stock links of purchase lines ----
// The movement the linked line still lacks (what the invoice should move less what its
// movements hold), added under the purchase store; nullptr when nothing is missing, the line
// is a service or has no link. A purchase entered from a PZ expects none: the PZ moved it.
TRuch* UzupelnijRuchPozycjiZakupu(TFaZakupowa& faktura, TTowar& pozycja);
// Links the line to the warehouse item, then moves what is missing.
TRuch* PowiazPozycjeZakupu(TFaZakupowa& faktura, TTowar& pozycja, TTowar& towar);
// A new goods item of the line for a warehouse: no quantity (the movement brings it), the
// supplier and his index, the net price (and the gross one of an invoice priced gross).
TTowar* NowyTowarZPozycjiZakupu(const TFaZakupowa& faktura, const TTowar& pozycja);
// The new item through its editor into the warehouse, then linked and moved; false when the
// editor is refused (the item is discarded, the line stays unlinked).
bool DodajPozycjeZakupuJakoNowy(TFaZakupowa& faktura, TTowar& pozycja, TBazaX1* magazyn);
