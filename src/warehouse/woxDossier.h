#pragma once
// What happened to one goods item in a period: its purchase lines (purchase and farm invoices)
// and sale lines (sales documents and receipts), matched by the item's GUID and, for the
// contractor view, by its EAN; the lines folded into one row per contractor (by NIP), and the
// rule that decides when the dossiers show a chart.
#include "core/woxBaseObject.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFaktura;
class TTowar;
class TTowarBazowy;
class TwoxTempList;

// The lines of the dossiers; each refers to a line its document owns.
struct TLinieDossier {
    QList<TTowar*> Zakupy;
    QList<TTowar*> Sprzedaz;
    // Purchases then sales, by document date and then number.
    QList<TTowar*> Wszystkie() const;
};

struct TOpcjeDossier {
    TDateTime Od = 0, Do = 0;
    // Also a line of another item with the item's EAN (the contractor view).
    bool PoEAN = false;
    // The contractor view leaves out deleted documents and duplicates, and goods-only purchases.
    bool WidokKontrahentow = false;
};

// The document that owns a line (nullptr for a catalogue item).
TFaktura* DokumentLiniiDossier(const TTowar& linia);
// Collects the lines of the item (without one: every line, purchases only of goods).
void ZbierzLinieDossier(TTowarBazowy* towar, const TOpcjeDossier& opcje, TLinieDossier& wynik);

// One row of the contractor view.
class TWierszDossier : public TWoxBaseObject {
    WOX_CLASS(TWierszDossier, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;
    QString NIP, Kontrahent, GUID, EAN, Nazwa, Grupa;
    TTowarBazowy* Towar = nullptr;
    int IlePozycji = 0;
    Currency IloscZakupu, IloscSprzedazy, WartoscSprzedazy, KosztZakupu, SumaNarzutu, SumaMarzy, SumaZysku;
};

// Folds the lines into rows per recipient NIP (digits only); recipients without one share
// the row "- pozostali". The rows are owned by the list.
void ZlozWierszeDossier(TTowarBazowy* towar, const TLinieDossier& linie, QList<TWierszDossier*>& wiersze);

// The item dossier charts its sale lines only when there are more than two of them.
inline bool WykresDossierTowaru(int liniiSprzedazy) { return liniiSprzedazy > 2; }
// The contractor dossier charts with more than one row, when asked.
inline bool WykresDossierKontrahentow(bool wykres, int wierszy) { return wykres && wierszy > 1; }

// What a dossier's chart shows: bars or a line, stacked or side by side, upright or lying; the
// series' names, a label a point and each series' values in złoty.
struct TWykresDossier {
    bool Slupkowy = true;
    bool Poziomo = false;
    bool Stos = false;
    QStringList Serie;
    QStringList Punkty;
    QList<QList<double>> Wartosci;
};
// The item dossier's chart over its sale lines in list order, each point the document's date:
// purchase price and markup per unit, or purchase value and profit.
TWykresDossier WykresLiniiDossier(const TLinieDossier& linie, bool slupkowy, bool poziomo, bool stos, bool jednostkowe);
// The contractor dossier's stacked bars: purchase cost and profit per row.
TWykresDossier WykresWierszyDossier(const QList<TWierszDossier*>& wiersze);
