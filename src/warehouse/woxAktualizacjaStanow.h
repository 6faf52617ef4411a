#pragma once
// The stock update of a document: for every warehouse link of every line, what the document
// should have moved against what its movements hold, as correcting movements (proposals) the
// user may adjust before they are stored. No window is shown when nothing differs.
#include "warehouse/woxDef_Ruchy.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class TPropozycjeStanow {
public:
    explicit TPropozycjeStanow(TWoxBaseObject& obiekt);

    TWoxBaseObject& Obiekt() const { return obiekt_; }
    int Count() const { return int(propozycje_.size()); }
    TRuch* Propozycja(int i) const { return propozycje_[size_t(i)].get(); }
    // Proposals whose correction is not 0.
    int DoZapisania() const;
    // The values of "Ruch korygujący".
    static void Zmien(TRuch& propozycja, const QString& uwagi, bool recznie, Currency ilosc);
    // Stores every proposal whose correction is not 0 as a movement; the count stored.
    int Zaktualizuj();

private:
    TWoxBaseObject& obiekt_;
    std::vector<std::unique_ptr<TRuch>> propozycje_;
};

// The lines whose links move stock, for a class of objects other than trade documents (a
// workshop or service order: its parts list); its area registers it. A trade document's lines
// are its own; an object of no registered class has none.
using TPozycjeZRuchami = std::function<QList<TTowar*>(TWoxBaseObject& obiekt)>;
void ZarejestrujPozycjeZRuchami(const TwoxClass& klasa, TPozycjeZRuchami pozycje);

// The window "Aktualizacja stanów magazynowych" (the warehouse windows register it); True when
// it closed with OK.
extern std::function<bool(TPropozycjeStanow& propozycje)> OknoAktualizacjiStanowHook;

// False without a window when nothing is to be corrected; else the window's answer.
bool AktualizujStanyDokumentu(TWoxBaseObject& obiekt);
