#pragma once
// What the repair order window and the service order window share about their lines grid:
// filling it, its cell colours, adding goods from the price list and the VAT summary of the
// invoice the order would make.
#include "core/woxHTML.h"
#include "core/woxTypes.h"

#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QWidget;
class T_WoxGrid;
class TFaktura;
class TTowar;
class TWoxBaseObject;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class TWoxList;
class TwoxFakeRow;
class TwoxGrid;

// The colours of a cell of an order's lines grid (Windows colour numbers, clNone: unchanged).
struct TKolorPozycji {
    TColor Tlo = 0x1FFFFFFF;
    TColor Pismo = 0x1FFFFFFF;
    bool Pogrubione = false;
};

// Services on their own background, procedure lines in their font colour and, in the quantity
// column of a new order, a zero quantity, a line not from the warehouse and a stock below
// `potrzeba`.
TKolorPozycji KolorPozycji(const TTowar& linia, bool usluga, bool kolumnaIlosci, bool noweZlecenie, Currency potrzeba);
// The grid paints the lines' cells that are not selected by `kolor`.
void KolorujPozycje(TwoxGrid* sg, std::function<TKolorPozycji(const TTowar& linia, int kolumna)> kolor);

// The grid shows the order's `ile` positions, each row written by `wiersz`.
void WypelnijTabelePozycji(TwoxGrid* sg, int ile, const std::function<TTowar*(int)>& pozycja,
                           std::function<void(T_WoxGrid* g, TTowar& t, TwoxFakeRow* row)> wiersz, QWidget* okno);
// A price-list item as a new line of the order, edited first; False when the edit was cancelled.
bool DodajZCennika(TTowar& towar, TWoxBaseObject* zlecenie, bool cenyBrutto, TwoxGrid* sg,
                   const std::function<void(TTowar*)>& dodaj);
// The goods the user picks, each added through DodajZCennika.
void DodajZMagazynu(TWoxBaseObject* zlecenie, const std::function<void(TTowar&)>& dodajZCennika);
// The per-rate sums of the invoice `faktura` builds; its error stands in their place.
void PokazStawkiFaktury(QPlainTextEdit* pole, const std::function<TFaktura*()>& faktura);

// The grid's footer adds up the quantity column only while every line is of one unit: pieces,
// litres and man-hours make no sum.
void IloscWStopceJednejJm(TwoxGrid* sg, int kolumnaIlosci, int kolumnaJm);

// The services of the selected order (`uslugiWybranego`, nullptr without one) and the lines marked
// as services on their colour in a grid of an order's lines.
void KolorujUslugi(TwoxGrid* grid, std::function<TWoxList*()> uslugiWybranego);
// The order's parts, then its services, in the grid, each row written by `wiersz`.
void WypelnijLinieZlecenia(TwoxGrid* grid, TWoxList* czesci, TWoxList* uslugi,
                           const std::function<void(T_WoxGrid* g, TTowar& t, TwoxFakeRow* row)>& wiersz, QWidget* okno);

// The panel beside an orders list ("pPrawy", hidden) with its grid of the selected order's lines
// ("sgDolny": name, value), the services on their colour.
QWidget* PanelLiniiZlecenia(QWidget* rodzic, TwoxGrid*& sgDolny, std::function<TWoxList*()> uslugiWybranego);
// The selected order's parts, then its services, in the panel's grid (none without an order).
void PokazLinieZlecenia(TwoxGrid* sgDolny, TWoxList* czesci, TWoxList* uslugi, QWidget* okno);
// The orders list printed under the user's one-line heading.
void DrukujWykazZlecen(TwoxGrid* sg);

// The history window of a vehicle or a piece of equipment: the period bar with the "Wykaz" print
// under the label's text, the label, the orders grid (number, date, run, title, net, gross,
// invoice and its date) and the hidden grid of the selected order's lines.
struct THistoriaZlecen {
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxClickableLabel* wykaz = nullptr;
    QLabel* etykieta = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgDolny = nullptr;
};
THistoriaZlecen ZbudujHistorieZlecen(QWidget* okno, const QString& nazwaEtykiety, const QString& etykieta,
                                     std::function<TWoxList*()> uslugiWybranego);
// The selected order's lines with their code, GTU, quantity, price, rate and discount; the grid
// hides without an order.
void PokazLinieHistorii(TwoxGrid* sgDolny, TWoxList* czesci, TWoxList* uslugi, bool jestZlecenie, QWidget* okno);
