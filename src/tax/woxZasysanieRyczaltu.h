#pragma once
// Pulling sales documents, fiscal reports and ZUS contributions into a lump-sum month as
// automatic entries, with the record of one run. Candidates and entries follow one date, the
// document's booking date, so a document listed for a month is also booked in it; entries carry
// their source's GUID, so a second run adds nothing.
//
//     TZassijRyczalt s;
//     ZassijFakturyRyczalt(*miesiac, s, KandydaciRyczaltu(*miesiac, 0).Nowe);
#include "tax/woxRyczalt.h"
#include "tax/woxZasysanieKsiazki.h"

// One run of the lump-sum pull-in: counts and sums of invoices, social and health
// contributions and fiscal reports.
struct TZassijRyczalt {
    bool Zassano = false;
    int IleFaktur = 0, IleSpolecznych = 0, IleZdrowotnych = 0, IleRaportow = 0;
    Currency SumaFaktur, SumaSpolecznych, SumaZdrowotnych, SumaRaportow;
};

// The kinds the lump-sum window offers, in its order.
QList<int> RodzajeZasysaniaRyczaltu();
// The month's records of a kind (0, 8, 11, 12) from its store (or from the caller's records).
TKandydaciZasysania KandydaciRyczaltu(TMiesiacRyczalt& m, int rodzaj, const QList<TWoxCommonObject*>* rekordy = nullptr);

// Whether an automatic entry of the month stands for the record (by GUID, else by number).
bool MaZrodloRyczalt(const TMiesiacRyczalt& m, TWoxCommonObject& zrodlo);
// The new entry appended to the month, or nullptr when the record gives none.
TWpisRyczalt* DodajFaktureRyczalt(TMiesiacRyczalt& m, TFaktura& d);
TWpisRyczalt* DodajRaportRyczalt(TMiesiacRyczalt& m, TWoxCommonObject& raport);

// The month operations of a run; a constructor's error (a missing rate) ends the operation and
// the entries made so far stay. A ZUS record that cannot give an entry is skipped silently.
void ZassijFakturyRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista);
void ZassijRaportyRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista);
void ZassijZUSSpoleczneRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista);
void ZassijZUSZdrowotneRyczalt(TMiesiacRyczalt& m, TZassijRyczalt& s, const QList<TWoxCommonObject*>& lista);
// Removes the automatic entries; how many.
int UsunAutomatyczneRyczalt(TMiesiacRyczalt& m);
// The summary box's text ("Niczego nie zassano." when nothing was pulled).
QString PodsumowanieZasysaniaRyczaltu(const TZassijRyczalt& s);
