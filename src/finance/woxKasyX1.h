#pragma once
// The ten cash desks: each an X1 store of its own ("Kasa1.wox" … "Kasa10.wox", stores 27 to
// 36) with an archive file beside it, holding the desk's cash reports and entries. A desk
// gives its current open report (making one when none is open), its entries for the windows,
// an entry by GUID and the new-report step that closes one period and opens the next.
#include "store/woxBazaX1.h"

#include <memory>

class TRaportKasowy;
class TStringList;
class TWpisKasowy;
class TwoxTempList;

constexpr int IloscKas = 10;
constexpr int PierwszaKasaNumer = 27;

// Flags of the desk list.
constexpr int kasyTakzePuste = 1;
constexpr int kasyZArchiwami = 2;
constexpr int kasyTylkoPuste = 4;

// The answers of the new-report dialog.
struct TNowyRaportKasowy {
    QString Nazwa;
    QString Numer;
    Currency StanPoczatkowy;
    bool PowiazWolne = true;
    bool ZamknijBiezacy = true;
    bool ZamknijInne = true;
    QString NazwaBiezacego;   // shown in the second box
};

class TKasaX1 : public TBazaX1 {
    WOX_CLASS(TKasaX1, TBazaX1)
public:
    TKasaX1() = default;

    // The last open report, made (with what the desk held at the last close) when none is open.
    TRaportKasowy* BiezacyRaport();
    // The last open report, or nullptr: for painting and looking, which must make nothing.
    TRaportKasowy* OtwartyRaport();
    // The number a new report takes: the next after the last report's plain number, or the
    // report's place in the desk; empty after a number of the user's own pattern.
    QString NastepnyNumerRaportu();
    // Entries of the desk (or of the report) passing the filter and dates, newest first.
    void ZbierzWpisy(TwoxTempList& lista, TRaportKasowy* raport, const QString& filtr, TDateTime od, TDateTime doDnia);
    TWpisKasowy* ZnajdzWpis(const QString& guid);
    virtual TRaportKasowy* NowyRaport();
    // The new-report step with the dialog's answers given (the dialog itself asks through the hook).
    TRaportKasowy* NowyRaportZ(const TNowyRaportKasowy& odpowiedz);
    // The reports of the desk in store order (deleted ones left out).
    QList<TRaportKasowy*> Raporty();
    int NumerKasy() const { return StoreNumber() - PierwszaKasaNumer + 1; }

    void ListChanged() override;
    // Entries kept in a report's own list are found too (a payment looks its KP up by GUID).
    T_WoxBaseObject* ZnajdzWgGUIDW(const QString& guid, const TwoxClass* cls, bool withExtraFiles) override;
    TBazaX1* NowaBazaDodatkowa() const override { return new TKasaX1(); }
};

// Desk n (1 … 10), made with its archive on first use; nullptr out of range.
TKasaX1* Kasa(int n);
// Display names with their desks, per the flags.
struct TPozycjaListyKas {
    QString Nazwa;
    TKasaX1* Kasa = nullptr;
};
QList<TPozycjaListyKas> ListaKas(int flagi);
QList<TPozycjaListyKas> ListaKasArch(bool zArchiwami);

// What the desks ask of the windows: the new-report dialog (false when cancelled).
struct TKasyHooks {
    std::function<bool(TNowyRaportKasowy& odpowiedz)> ZapytajONowyRaport;
};
extern TKasyHooks KasyHooks;

// Makes the ten desks (idempotent).
void UtworzKasy();
