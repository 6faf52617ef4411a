#pragma once
// Lookups and pickers shared by the document windows: goods by EAN, the invoice picker, the
// per-rate sums of several invoices, markings, purchase-deduction texts, amounts for fiscal
// devices and the count of invoice lines of a goods item.
#include "core/woxTypes.h"
// NazwaKsiegowaniaZakupu, the text of a purchase VAT-deduction kind, comes with the goods record.
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TBazaX1;
class TCustomWoxStrings;
class TFaktura;
class TProForma;
class TZamowienie;
class TTowar;
class TwoxObjectList;
class TwoxTempList;
class TWoxStrings;
class TwoxClass;
class T_WoxBaseObject;

// Marking is one whole word of the space-separated Markings (only its part before "=").
bool MaOznaczenie(const QString& oznaczenia, const QString& oznaczenie);

// The 15 kinds in order, each with its value as the line's object.
void ListaKsiegowanZakupu(TCustomWoxStrings& linie);

// Whole złoty, "." and the grosze when there are any; the amount is rounded to grosze first.
QString KwotaDlaDrukarki(Currency kwota);

// Goods in name order, then by EAN, both without regard to letter case in the user's locale;
// negative, 0 or positive.
int PorownajTowaryNazwaEAN(const TTowar& a, const TTowar& b);

// The warehouses 0-27 with their goods stores as the lines' objects (wszystkie false: only those
// in use), each under its name and, once its store is loaded, " · " and its count. The list is
// shared and refilled by every call: do not keep or free it.
TWoxStrings& ListaMagazynow(bool wszystkie);
// A copy of that list.
void WypelnijListeMagazynow(TCustomWoxStrings& linie, bool wszystkie);
// The warehouses a goods catalogue shows as tabs, in order: those in use under the names the
// settings give them, and the first one even while empty, so that new goods have a store.
QList<QPair<QString, TBazaX1*>> MagazynyZakladek();

// Sum of the values of the lines in the list (other items ignored).
Currency SumaWartosciTowarow(const TwoxObjectList& lista);

// The first line of the store (and, when asked, of its extra files) with exactly this EAN.
TTowar* ZnajdzTowarPoEANWBazie(TBazaX1* baza, const QString& ean, bool zDodatkowymi);
TTowar* ZnajdzTowarPoEAN(const QString& ean);

// The documents of klasa in the store, newest first, as pick lines (short description with
// the document); filtr, when given, keeps only those it accepts.
void WypelnijListeNajnowszych(TWoxStrings& linie, TBazaX1* baza, const TwoxClass& klasa,
                              bool (*filtr)(T_WoxBaseObject&) = nullptr);
// The pick dialog over such lines; nothing chosen is the silent cancel.
T_WoxBaseObject* WybierzZLinii(const TWoxStrings& linie, const QString& tytul);

// "Wybierz pro-formę" over the pro-formas, newest first; nothing chosen is the silent cancel.
TProForma* WybierzProForme();
// "Wybierz zamówienie" over the orders, newest first; tylkoOtwarte keeps the pending ones whose
// advances do not yet cover their gross. Nothing chosen is the silent cancel.
// An order still waiting whose advances do not yet cover its gross.
bool ZamowienieOtwarte(T_WoxBaseObject& o);
TZamowienie* WybierzZamowienie(bool tylkoOtwarte);

// Invoices of the period through the list loader (payment 1: something to pay; kind 1:
// ordinary invoices), as pick lines in the loader's order.
void WypelnijListeFaktur(TWoxStrings& linie, int platnosc, int rodzaj, TDateTime od, TDateTime do_);
// Both dates 0: the last 365 days. An empty list is reported and cancels.
TFaktura* WybierzFakture(int platnosc, int rodzaj, const QString& tytul, TDateTime od, TDateTime do_);

// Per-rate rows summed over the invoices (with the before-correction sums of corrections);
// wiersze nullptr: a temporary list. netto and brutto, when given, get after minus before.
void SumujStawkiFaktur(const TwoxObjectList& faktury, TwoxObjectList* wiersze, Currency* netto, Currency* brutto);

// The invoice lines of the period that match the item (by warehouse link or EAN) and text. An
// invoice that cannot be read is passed over whole and the scan goes on; what was left out of
// the count, and why, goes one reason a line into braki (the count is then not complete).
int ZliczPozycjeFaktur(TwoxTempList* lista, bool wgEAN, TTowar* towar, const QString& tekst, TDateTime od, TDateTime do_,
                       QStringList* braki = nullptr);
