#pragma once
// The remanent: the count of one warehouse. Each goods item in stock at the chosen date becomes
// a line holding the recorded quantity and price ("before") and the counted ones ("after");
// every change of a counted quantity is booked at once as a movement of the difference, so that
// after the count the stock equals what was found.
#include "warehouse/woxDef_Magazyn.h"

#include <functional>

constexpr quint16 RemanentClassId = 41691;
constexpr int BazaRemanentuNumer = 76;

class TRemanent : public TFaRemanentowa {
    WOX_CLASS(TRemanent, TFaRemanentowa)
public:
    using TFaRemanentowa::TFaRemanentowa;

    // A remanent of the warehouse store at the date (0: the current stock): one line per goods
    // item with a positive stock, deleted items only when asked. Not stored.
    static TRemanent* CreateZMagazynu(TBazaX1* baza, TDateTime data, bool zUsunietymi);

    QString StatusRemanentu() const { return Rozliczona() ? QStringLiteral("Rozliczony") : QStringLiteral("Otwarty"); }
    TDateTime DataRozliczenia() const { return DataZaplaty(); }
    void SetDataRozliczenia(TDateTime v) { SetDataZaplaty(v); }
    Currency IloscPrzed() const;
    Currency IloscPo() const;
    Currency WartoscPrzed() const;
    Currency WartoscPo() const { return Netto(); }
    Currency RoznicaIlosci() const { return IloscPo() - IloscPrzed(); }
    Currency RoznicaWartosci() const { return WartoscPo() - WartoscPrzed(); }
    QString Nazwa() const { return QStringLiteral("Remanent"); }
    bool EdytujProsto() override;
    // The lines on the remanent's own page (the view "Remanent", as in its "Wydruk" tab).
    bool WybierzWzorzecWydruku() override;

    // A counted line takes the window's values; a changed quantity records one movement of the
    // difference on the line's warehouse item, with the remanent as its document.
    void Policz(TTowar& linia, Currency iloscStwierdzona, Currency cenaEwidencyjna, Currency wycena);
};

struct TRemanentyHooks {
    std::function<bool(TRemanent&)> OknoRemanentu;
};
extern TRemanentyHooks RemanentyHooks;

TBazaX1* BazaRemanentow();
// Registers the remanent class and opens "Remanenty.wox" (once).
void ZarejestrujRemanenty();
