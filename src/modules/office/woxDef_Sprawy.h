#pragma once
// A law office's register of cases (TSprawa): number and court signature, the dates of
// receipt, deadline, start and end, the agreement with the client and its rates, status
// flags, the client and six further parties (authority, second and third party, court,
// prosecutor, bailiff), and three inner lists: letters, deadlines and attestations.
#include "store/woxDef_Items.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class TBazaX1;
class TDane;
class TSprawa;
class TWoxList;
class TwoxTempList;
class TNumerowanie;

constexpr quint16 SprawaClassId = 3462;
constexpr int BazaSprawNumer = 85;

// The case window (filled at start); True when the case was confirmed.
struct TSprawyHooks {
    std::function<bool(TSprawa& sprawa)> OknoSprawy;
};
extern TSprawyHooks SprawyHooks;

class T_Sprawa : public tWoxBigItem {
    WOX_CLASS(T_Sprawa, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;
#define WOX_SPR_S(N, I) \
    QString N() const { return GetBigString(I); } \
    void Set##N(const QString& v) { SetBigString(I, v); }
#define WOX_SPR_D(N, I) \
    TDateTime N() const { return GetBigDateTime(I); } \
    void Set##N(TDateTime v) { SetBigDateTime(I, v); }
#define WOX_SPR_C(N, I) \
    Currency N() const { return GetBigCurrency(I); } \
    void Set##N(Currency v) { SetBigCurrency(I, v); }
#define WOX_SPR_B(N, I) \
    bool N() const { return GetBigBoolean(I); } \
    void Set##N(bool v) { SetBigBoolean(I, v); }
    WOX_SPR_S(FolderDanych, 0)
    WOX_SPR_S(Uwagi, 1)
    WOX_SPR_S(Sygnatura, 3)
    WOX_SPR_S(Numer, 4)
    WOX_SPR_S(Opis, 5)
    WOX_SPR_S(Zalaczniki, 6)
    WOX_SPR_D(DataWplywu, 0)
    WOX_SPR_D(Termin, 1)
    WOX_SPR_D(Rozpoczeto, 2)
    WOX_SPR_D(Zakonczono, 3)
    WOX_SPR_D(UmowaOd, 4)
    WOX_SPR_D(UmowaDo, 5)
    // the fee and the monthly rate are one stored value
    WOX_SPR_C(Oplata, 0)
    WOX_SPR_C(StawkaMiesieczna, 0)
    WOX_SPR_C(StawkaGodzinowa, 1)
    WOX_SPR_C(StawkaZaZdarzenie, 2)
    WOX_SPR_B(Archiwalna, 0)
    WOX_SPR_B(Przedsiebiorca, 1)
    WOX_SPR_B(StalaUmowa, 2)
    WOX_SPR_B(Pelnomocnictwo, 3)
    WOX_SPR_B(Rozliczono, 4)
    WOX_SPR_B(Zakonczona, 5)
    WOX_SPR_B(Umorzone, 6)
    WOX_SPR_B(Pozytywnie, 7)
    WOX_SPR_B(Apelacja, 8)
    WOX_SPR_B(zUrzedu, 9)
    WOX_SPR_B(_JestOrgan, 10)
    WOX_SPR_B(_JestDruga, 11)
    WOX_SPR_B(_JestTrzecia, 12)
    WOX_SPR_B(_JestSad, 13)
    WOX_SPR_B(_JestProkuratura, 14)
    WOX_SPR_B(_JestKomornik, 15)
    WOX_SPR_B(BedzieApelacja, 16)
    WOX_SPR_B(Konsument, 17)
#undef WOX_SPR_S
#undef WOX_SPR_D
#undef WOX_SPR_C
#undef WOX_SPR_B
};

class TSprawa : public T_Sprawa {
    WOX_CLASS(TSprawa, T_Sprawa)
public:
    // The six further parties in their stored order.
    enum TStrona : int { sOrgan = 0, sDruga, sTrzecia, sSad, sProkuratura, sKomornik, LiczbaStron };

    // Received today; the six parties empty, the three lists made.
    explicit TSprawa(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TSprawa() override;

    TDane* Klient();
    const TDane* Klient() const;
    TDane* Strona(int ktora) const;
    TDane* Organ() const { return Strona(sOrgan); }
    TDane* DrugaStrona() const { return Strona(sDruga); }
    TDane* TrzeciaStrona() const { return Strona(sTrzecia); }
    TDane* Sad() const { return Strona(sSad); }
    TDane* Prokuratura() const { return Strona(sProkuratura); }
    TDane* Komornik() const { return Strona(sKomornik); }
    // Whether a party is stored: its flag.
    bool JestStrona(int ktora) const;

    TWoxList* Pisma() const { return listy_[0]; }
    TWoxList* Terminy() const { return listy_[1]; }
    TWoxList* Poswiadczenia() const { return listy_[2]; }

    // One line per set status flag; empty when none is set.
    QString Status() const;
    int IlePism() const;
    int IleTerminow() const;
    int IlePoswiadczen() const;

    // The cases of the store received within od..doDnia (0, 0: any), archived ones only when
    // wanted, passing the filter by their own texts or the client's; answers their number.
    static int LoadSprawy(TwoxTempList* lista, const QString& filtr, bool zArchiwalnymi, TDateTime od,
                          TDateTime doDnia);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
    TNumerowanie* GetNumerowanie() override;

private:
    // Each party's flag from whether it is filled.
    void ustawFlagiStron();
    std::array<std::unique_ptr<TDane>, LiczbaStron> strony_;
    TWoxList* listy_[3] = {};
};

TBazaX1* BazaSpraw();
// The class and the cases' store (once).
void ZarejestrujSprawy();
