#pragma once
// A consignment shop's item (TKomis): left by its consignor under an agreement that fixes the
// sale price and the consignor's share, possibly reduced later, finally sold on a margin
// invoice or returned.
#include "store/WoxGenericList.h"

#include <QByteArray>
#include <functional>
#include <memory>

class TBazaX1;
class TDane;
class TKomis;
class TwoxTempList;

constexpr quint16 KomisClassId = 24951;
constexpr int BazaKomisuNumer = 38;

// What the item needs of the windows (filled at start); True when confirmed.
struct TKomisHooks {
    // The agreement window "Umowa komisowa".
    std::function<bool(TKomis& komis)> OknoUmowy;
};
extern TKomisHooks KomisHooks;

class T_Komis : public TwoxGenericItem {
    WOX_CLASS(T_Komis, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
#define WOX_KOMIS_S(N, I) \
    QString N() const { return GetString(I); } \
    void Set##N(const QString& v) { SetString(I, v); }
#define WOX_KOMIS_D(N, I) \
    TDateTime N() const { return GetDateTime(I); } \
    void Set##N(TDateTime v) { SetDateTime(I, v); }
#define WOX_KOMIS_C(N, I) \
    Currency N() const { return GetCurrency(I); } \
    void Set##N(Currency v) { SetCurrency(I, v); }
#define WOX_KOMIS_B(N, I) \
    bool N() const { return GetBoolean1(I); } \
    void Set##N(bool v) { SetBoolean1(I, v); }
    WOX_KOMIS_S(Nazwa, 0)
    WOX_KOMIS_S(Uwagi, 1)
    WOX_KOMIS_S(PKWiU, 2)
    WOX_KOMIS_S(NumerFaktury, 3)
    WOX_KOMIS_S(NumerUmowy, 4)
    WOX_KOMIS_B(Sprzedany, 0)
    WOX_KOMIS_B(MoznaObnizycCene, 1)
    WOX_KOMIS_B(VATmarza, 2)
    WOX_KOMIS_B(Zwrocony, 3)
    WOX_KOMIS_B(ObnizonoCene, 4)
    WOX_KOMIS_B(Marza_Uzywane, 5)
    WOX_KOMIS_B(Marza_BiuraPodrozy, 6)
    WOX_KOMIS_B(Marza_DzielaSztuki, 7)
    WOX_KOMIS_B(Marza_Antyki, 8)
    WOX_KOMIS_B(SaDAneNabywcy, 9)
    WOX_KOMIS_C(Wartosc, 0)
    WOX_KOMIS_C(Cena, 1)
    WOX_KOMIS_C(DlaKomitenta, 2)
    WOX_KOMIS_C(CenaObnizona, 3)
    WOX_KOMIS_C(DlaKomitentaObniozone, 4)
    WOX_KOMIS_C(StawkaVAT, 5)
    WOX_KOMIS_C(SprzedanoZaCene, 6)
    WOX_KOMIS_C(DlaKomitentaZeSprzedazy, 7)
    WOX_KOMIS_D(DataPrzyjecia, 0)
    WOX_KOMIS_D(TerminUmowy, 1)
    WOX_KOMIS_D(DataObnizeniaCeny, 2)
    WOX_KOMIS_D(DataSprzedazy, 3)
    WOX_KOMIS_D(DataZwrotu, 4)
    WOX_KOMIS_D(DataFaktury, 5)
#undef WOX_KOMIS_S
#undef WOX_KOMIS_D
#undef WOX_KOMIS_C
#undef WOX_KOMIS_B
};

class TKomis : public T_Komis {
    WOX_CLASS(TKomis, T_Komis)
public:
    // Margin scheme on, taken in today.
    explicit TKomis(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TKomis() override;

    TDane* Komitent();
    const TDane* Komitent() const;
    // The buyer's record, nil while the item has none.
    TDane* DaneNabywcy() const { return nabywca_.get(); }
    // The buyer's record, made when missing (the agreement window enters it).
    TDane* NabywcaDoEdycji();
    QString Nabywca() const;

    Currency BiezacaCena() const;
    Currency BiezacaKwotaKomitenta() const;
    Currency Marza() const;
    // The margin invoice of the sale through its editor; True when it was stored.
    bool SprzedajNaFakture();
    // The register's refusals of a sale and a return (they stop with an error).
    void SprawdzSprzedaz() const;
    void SprawdzZwrot() const;
    // The return recorded today.
    void OdnotujZwrot(TDateTime dzis = 0);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    TNumerowanie* GetNumerowanie() override;

private:
    std::unique_ptr<TDane> nabywca_;
};

TBazaX1* BazaKomisu();
// The items of the consignment store passing the filter, taken in within the period (0, 0: any).
void WczytajKomis(TwoxTempList& lista, const QString& filtr, TDateTime od, TDateTime doDnia);
// The class with its template and the consignment store (once).
void ZarejestrujKomis();
