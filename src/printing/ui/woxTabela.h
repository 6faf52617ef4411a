#pragma once
// Print tables: a list of objects of one class turned into rows of the print markup (cells
// separated by "|"), each column bound to a published property of the item class. The
// invoice renderer prints a document's lines and its per-rate sums through them when the new
// table mechanism is switched on.
#include "core/woxProperties.h"
#include "core/woxTypes.h"
#include "ui/woxGrid_Defs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TObject;
class TFaktura;
class TwoxClass;
class TwoxFakeRow;

class TWoxTabela {
public:
    // Flagi bits.
    static constexpr int fLp = 1, fNaglowek = 2, fSuma = 4, fWyrownanie = 8, fSlowaWLiniach = 16;

    // Items are not owned. No item class: the table stays empty of columns.
    TWoxTabela(TFaktura* Dokument, const TwoxClass* KlasaPozycji, QList<TObject*> Pozycje);

    // Flags bit 1: nothing is added (−1); bit 2: the column gets no sum. The new column's index.
    int DodajKolumne(const QString& Nazwa, TPropTyp Typ, const QString& Naglowek, TPutFormat Format,
                     const QString& Prefiks = QString(), int Flags = 0);
    int ZnajdzKolumne(const QString& Nazwa) const;
    void UstawBezSumy(int Kolumna, bool Value);
    bool BezSumy(int Kolumna) const;
    TPutFormat Format(int Kolumna) const;
    TPropTyp Typ(int Kolumna) const;
    QString Naglowek(int Kolumna) const;
    QString Prefiks(int Kolumna) const;
    int LiczbaKolumn() const { return int(kolumny_.size()); }

    // The print-markup rows: header, one per item, sum; each cell followed by "|".
    QStringList TekstTabeli() const;

    // The item a grid row shows: the item at its data index, only when it is of the item class.
    TObject* PozycjaWiersza(T_WoxGrid* Grid, int Row) const;
    // Fills one grid row (cell 0 is the grid's own number column).
    void WypelnijWierszSiatki(T_WoxGrid* Grid, int Row, TwoxFakeRow* Wiersz) const;
    // Fills a static list grid: one row per item, the headers, sums in the footer.
    void WypelnijSiatke(T_WoxGrid* Grid) const;
    // One style-sheet rule naming the table by its document and item classes.
    QStringList ArkuszStylu() const;

    // The column's value for an item: invalid when there is none.
    QVariant WartoscKolumny(int Kolumna, const TObject* Pozycja) const;
    QString TekstKomorki(int Kolumna, const TObject* Pozycja) const;
    QString TekstSumy(int Kolumna) const;

    int Flagi = fLp | fNaglowek | fSuma;
    int KolumnaNazwy = 0;
    int PiszRazem = 1;
    TFaktura* Faktura = nullptr;

private:
    struct Kolumna {
        QString Nazwa, Naglowek, Prefiks;
        TPutFormat Format = pfNone;
        bool BezSumy = false;
        TPropTyp Typ = ptBrak;
    };
    QString wykoncz(int kolumna, const QString& text) const;
    QVariant suma(int kolumna) const;

    const TwoxClass* klasa_ = nullptr;
    QList<TObject*> pozycje_;
    QList<Kolumna> kolumny_;
};

// The rows of a document table and the column that takes the spare width.
struct TTekstTabeli {
    QStringList Wiersze;
    int KolumnaAuto = -1;
};
// The lines table of a document (lp, header, sum, alignment tags; prices unsummed, quantities
// summed only when every line has the same unit). It refers to the document's lines.
std::unique_ptr<TWoxTabela> TabelaPozycjiDoWydruku(TFaktura& Dokument);
// Its print-markup rows.
TTekstTabeli TekstTabeliPozycji(TFaktura& Dokument);
// The document's lines table filled into a grid (no document: no rows); the grid reads the
// table as long as the returned one lives.
std::shared_ptr<void> WypelnijTabelePozycji(T_WoxGrid& Siatka, TFaktura* Dokument);
// The per-rate table (header with words on lines, sum, alignment tags, no lp).
TTekstTabeli TekstTabeliStawek(TFaktura& Dokument);
