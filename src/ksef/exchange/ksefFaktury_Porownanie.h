#pragma once
// Two FA(3) invoices compared place by place and field by field over the path and field
// catalogues: which places and single fields are in both, in one, or in neither, and which
// values differ. Repeating places are compared by their item counts only.
#include "ksef/model/ksefSchemaFields.h"

#include <QVariant>
#include <vector>

struct TElementPorownania {
    TTypSciezkiKSEF Sciezka = 0;
    TTypPolaKSEF Pole = 0;        // 0 for a path or collection entry
    quint8 StanElementu = 0;      // 0 in neither, 1 only in the first, 2 only in the second, 3 in both
    QVariant Wartosc1;            // a missing path or collection: the integer 1
    QVariant Wartosc2;
};
using TElementyPorownania = std::vector<TElementPorownania>;

struct TPorownajPolaResult {
    bool Gotowe = false;
    int IloscElementow = 0;
    TElementyPorownania Elementy;
    int Oba = 0;
    int TylkoWDrugiej = 0;
    int TylkoWPierwszej = 0;
    int Nieobecne = 0;
    int Sciezek = 0;
    int Pol = 0;
    int Kolekcji = 0;
    int RozneIlosci = 0;
    int ZgodneWartosci = 0;
    int RozneWartosci = 0;
};

class TPorownaniePolFakturyKSEF {
public:
    // Reading never changes either document. With a document missing the result stays cleared.
    static void Porownaj(const TXMLFaktura& Pierwsza, const TXMLFaktura& Druga, TPorownajPolaResult& Wynik,
                         bool TylkoRoznice);
    static QString Opis(const TPorownajPolaResult& Wynik);
    static QString OpisStanu(int Stan);
};
