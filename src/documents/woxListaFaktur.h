#pragma once
// Filling the document list windows: the documents of one or more stores (with the yearly
// archive files the period reaches) that pass the filters of the list window, newest first.
#include "core/woxTypes.h"

#include <QString>
#include <QVector>
#include <initializer_list>

class TBazaX1;
class TFaktura;

// Kind filter of the list windows.
enum TRodzajListy : quint8 {
    rlWszystkie = 0,
    rlZwykle = 1,        // ordinary invoices
    rlKorekty = 2,
    rlWewnetrzne = 3,
    rlMarza = 4,
    rlUnijne = 5,
    rlZaliczkowe = 6,
};

// Payment filter of the list windows.
enum TPlatnoscListy : quint8 {
    plWszystkie = 0,
    plDoZaplaty = 1,
    plZaplacone = 2,
    plPrzeterminowane = 3,
    plOplaconePoTerminie = 4,
    plWyslane = 5,
    plNiewyslane = 6,
};

// The stores given, in their order (the loaders take an array).
QVector<TBazaX1*> TablicaBazX1(std::initializer_list<TBazaX1*> bazy);

// Whether a document passes the kind and the payment filter (values above 6 keep all).
bool PasujeRodzajListy(TFaktura& dok, quint8 rodzaj);
bool PasujePlatnoscListy(TFaktura& dok, quint8 platnosc);
