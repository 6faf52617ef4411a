#pragma once
// The workshop's rental fleet: a car of the fleet (TSamochod, store 80) with its rates, dates
// and owner, and one rental of a car (TWypozyczenie, store 93) with its issue and return, the
// odometer readings, the renter and the additional charges. A car also carries month blocks
// and month lists of older versions; they are read and written unchanged.
#include "store/woxDef_Items.h"

#include <array>
#include <functional>
#include <vector>

class TBazaX1;
class TDane;
class TSamochod;
class TWarsztat;
class TWypozyczenie;
class TFaktura;
class TNumerowanie;
class TwoxTempList;

constexpr quint16 SamochodClassId = 10277;
constexpr quint16 WypozyczenieClassId = 13291;
constexpr int BazaSamochodowNumer = 80;
constexpr int BazaWypozyczenNumer = 93;

// What the rental records need of their windows (filled by the workshop's window registration).
struct TWypozyczalniaHooks {
    std::function<bool(TSamochod& samochod)> EdytujSamochod;
    std::function<bool(TWypozyczenie& wypozyczenie)> EdytujWypozyczenie;
};
extern TWypozyczalniaHooks WypozyczalniaHooks;

class T_Samochod : public TwoxMegaItem {
    WOX_CLASS(T_Samochod, TwoxMegaItem)
public:
    using TwoxMegaItem::TwoxMegaItem;

#define WOX_SAM_S(Name, I) \
    QString Name() const { return GetMegaString(I); } \
    void Set##Name(const QString& v) { SetMegaString(I, v); }
#define WOX_SAM_D(Name, I) \
    TDateTime Name() const { return GetMegaDateTime(I); } \
    void Set##Name(TDateTime v) { SetMegaDateTime(I, v); }
#define WOX_SAM_C(Name, I) \
    Currency Name() const { return GetMegaCurrency(I); } \
    void Set##Name(Currency v) { SetMegaCurrency(I, v); }
#define WOX_SAM_I(Name, I) \
    int Name() const { return GetMegaInteger(I); } \
    void Set##Name(int v) { SetMegaInteger(I, v); }
#define WOX_SAM_B(Name, I) \
    bool Name() const { return GetMegaBoolean(I); } \
    void Set##Name(bool v) { SetMegaBoolean(I, v); }
    QString GUID_SrodkaTrwalego() const { return GetString(0); }
    void SetGUID_SrodkaTrwalego(const QString& v) { SetString(0, v); }
    WOX_SAM_S(Nazwa, 0) WOX_SAM_S(NumerRej, 1) WOX_SAM_S(Marka, 2) WOX_SAM_S(VIN, 3) WOX_SAM_S(Silnik, 4)
    WOX_SAM_S(Uwagi, 5) WOX_SAM_S(Zalaczniki, 6) WOX_SAM_S(Wyposazenie, 7) WOX_SAM_S(Grupa, 8) WOX_SAM_S(Model, 9)
    WOX_SAM_S(Nadwozie, 10) WOX_SAM_S(Typ, 11) WOX_SAM_S(Wariant, 12) WOX_SAM_S(Kolor, 13) WOX_SAM_S(StanPojazdu, 14)
    WOX_SAM_D(DataRejestracji, 1) WOX_SAM_D(BadanieTechdo, 3) WOX_SAM_D(UbezpieczenieDo, 4)
    WOX_SAM_D(OstatniPrzeglad, 5) WOX_SAM_D(StanLicznikaData, 6) WOX_SAM_D(PrzegladDo, 9)
    WOX_SAM_D(DataNabycia, 10) WOX_SAM_D(DataSprzedazy, 11)
    WOX_SAM_C(SumaPolisyAC, 1) WOX_SAM_C(StawkaZaDobe, 6) WOX_SAM_C(StawkaZaKm, 7)
    WOX_SAM_I(_Rodzaj, 0) WOX_SAM_I(PojemnoscSilnika, 1) WOX_SAM_I(IleOsob, 2) WOX_SAM_I(LadownoscKg, 3)
    WOX_SAM_I(StanLicznika, 4) WOX_SAM_I(PrzegladyCoMcy, 5) WOX_SAM_I(PrzegladyCoKm, 6) WOX_SAM_I(RokProdukcji, 9)
    WOX_SAM_I(MocSilnikaKW, 10)
    WOX_SAM_B(Uzywany, 1) WOX_SAM_B(Ciezarowy, 2) WOX_SAM_B(SrodekTrwaly, 5) WOX_SAM_B(TylkoOC, 6)
    WOX_SAM_B(Diesel, 7) WOX_SAM_B(Automat, 8) WOX_SAM_B(LPG, 9) WOX_SAM_B(Elektryczny, 10) WOX_SAM_B(Motocykl, 11)
    WOX_SAM_B(Benzyna, 12) WOX_SAM_B(Osobowy, 14) WOX_SAM_B(Archiwalny, 15) WOX_SAM_B(Wypozyczany, 16)
    WOX_SAM_B(Sprzedany, 17)
#undef WOX_SAM_S
#undef WOX_SAM_D
#undef WOX_SAM_C
#undef WOX_SAM_I
#undef WOX_SAM_B
};

class TSamochod : public T_Samochod {
    WOX_CLASS(TSamochod, T_Samochod)
public:
    explicit TSamochod(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TSamochod() override;

    // The years the month blocks of a record cover.
    static constexpr int PierwszyRok = 2002;
    static constexpr int OstatniRok = 2020;
    static constexpr int OstatniRokFormatu0 = 2010;
    static constexpr int Miesiecy = (OstatniRok - PierwszyRok + 1) * 12;
    static constexpr int RozmiarBloku = 52;
    static constexpr int RozmiarEtykiety = 228;
    using TBlokMiesiaca = std::array<quint8, RozmiarBloku>;

    static TSamochod* ZnajdzSamochod(const QString& guid);
    static int LoadSamochody(TwoxTempList* lista, const QString& filtr, bool tylkoUzywane);
    // The car picker; nullptr when nothing was chosen.
    static TSamochod* WybierzSamochod();

    TDane* Dane() const;
    TWoxList* Wypozyczenia() const { return wypozyczenia_; }
    // Newest issue first; the caller frees the list.
    TwoxTempList* ListaWypozyczen() const;
    TWypozyczenie* AktualneWypozyczenie() const;
    TWypozyczenie* NastepneWypozyczenie() const;

    QString Rodzaj() const;
    QString Paliwo() const;
    QString Skrzynia() const;
    QString Powiat() const;
    QString OpisSamochodu() const;
    QString OpisSrodkaTrwalego() const;
    int IleWypozyczen() const;
    TDateTime WypozyczonyDo() const;
    TDateTime KolejneOd() const;
    int KolejneDni() const;

    // The carried month data (index = (year - 2002) * 12 + month - 1).
    const TBlokMiesiaca& BlokMiesiaca(int indeks) const { return bloki_.at(size_t(indeks)); }
    void SetBlokMiesiaca(int indeks, const TBlokMiesiaca& blok) { bloki_.at(size_t(indeks)) = blok; }
    // The month's first (0) or second (1) list; made on demand.
    TWoxList* ListaMiesiaca(int indeks, int ktora);
    int IleWListachMiesiecy() const;

    bool EdytujProsto() override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;

private:
    TWoxList* wypozyczenia_ = nullptr;
    std::vector<TBlokMiesiaca> bloki_;
    std::vector<TWoxList*> listy_;   // two per month; nullptr: empty
};

class T_Wypozyczenie : public TwoxGenericItem {
    WOX_CLASS(T_Wypozyczenie, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Uwagi() const { return GetString(1); }
    void SetUwagi(const QString& v) { SetString(1, v); }
    QString _FakturaNumer() const { return GetString(2); }
    void Set_FakturaNumer(const QString& v) { SetString(2, v); }
    QString Kierowca() const { return GetString(7); }
    void SetKierowca(const QString& v) { SetString(7, v); }
    QString GUID_samochodu() const { return GetString(8); }
    void SetGUID_samochodu(const QString& v) { SetString(8, v); }
    QString Grupa() const { return GetString(9); }
    void SetGrupa(const QString& v) { SetString(9, v); }
    QString Taryfa() const { return GetString(10); }
    void SetTaryfa(const QString& v) { SetString(10, v); }
    QString Zalaczniki() const { return GetString(11); }
    void SetZalaczniki(const QString& v) { SetString(11, v); }
    QString GUID_Zlecenia() const { return GetString(12); }
    void SetGUID_Zlecenia(const QString& v) { SetString(12, v); }
    QString GUID_Faktury() const { return GetString(13); }
    void SetGUID_Faktury(const QString& v) { SetString(13, v); }
    Currency CenaZaDobe() const { return GetCurrency(0); }
    void SetCenaZaDobe(Currency v) { SetCurrency(0, v); }
    Currency CenaZaKm() const { return GetCurrency(1); }
    void SetCenaZaKm(Currency v) { SetCurrency(1, v); }
    TDateTime Wydanie() const { return GetDateTime(0); }
    void SetWydanie(TDateTime v) { SetDateTime(0, v); }
    TDateTime Zwrot() const { return GetDateTime(1); }
    void SetZwrot(TDateTime v) { SetDateTime(1, v); }
    int KmStart() const { return GetInteger(0); }
    void SetKmStart(int v) { SetInteger(0, v); }
    int KmZwrot() const { return GetInteger(1); }
    void SetKmZwrot(int v) { SetInteger(1, v); }
    int KmGratis() const { return GetInteger(2); }
    void SetKmGratis(int v) { SetInteger(2, v); }
    bool Zamknieta() const { return GetBoolean1(3); }
    void SetZamknieta(bool v) { SetBoolean1(3, v); }
    bool Wydano() const { return GetBoolean1(4); }
    void SetWydano(bool v) { SetBoolean1(4, v); }
    bool Zwrocono() const { return GetBoolean1(5); }
    void SetZwrocono(bool v) { SetBoolean1(5, v); }
};

class TWypozyczenie : public T_Wypozyczenie {
    WOX_CLASS(TWypozyczenie, T_Wypozyczenie)
public:
    explicit TWypozyczenie(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TWypozyczenie() override;

    static TWypozyczenie* CreateDlaSamochodu(TSamochod* samochod);
    static TWypozyczenie* CreateKopia(TWypozyczenie* zrodlo);
    // For a repair order: the car picker, then a rental of the chosen car for the order's
    // client; a silent cancel without a car or for anything else.
    static TWypozyczenie* CreateDlaZlecenia(TWoxBaseObject* zlecenie);
    // The car's rental current at the moment (0: now): from an hour before its issue to two
    // hours after its return, neither returned nor closed nor deleted.
    static TWypozyczenie* ZnajdzAktualne(const QString& guidSamochodu, TDateTime chwila);
    static TWypozyczenie* ZnajdzNastepne(const QString& guidSamochodu);
    // Every rental of the store in any deletion state, oldest issue first.
    static int LoadWypozyczenia(TwoxTempList* lista, const QString& filtr, const QString& guidSamochodu,
                                const QString& guid, TDateTime od, TDateTime do_);

    virtual int GetDoby() const;
    virtual int GetKilometry() const;
    virtual Currency GetWartoscNetto() const;
    virtual Currency GetWartoscBrutto() const;

    TDane* Dane() const;
    TWoxList* Naleznosci() const { return naleznosci_; }
    TSamochod* Samochod() const;
    void SetSamochod(TSamochod* samochod);
    QString OpisSamochodu() const;
    QString OpisZlecenia() const;
    QString OpisFaktury() const;
    QString Status() const;
    TWarsztat* GetZlecenie() const;
    TFaktura* GetFaktura() const;
    Currency SumaNaleznosci() const;

    // The rental of the same car this one overlaps: each starts before the other ends; returned,
    // closed and deleted rentals never block. zwrotu says which message fits.
    TWypozyczenie* Kolizja(bool& zwrotu) const;
    // The checks of the rental's "Gotowe", with its number from the series when it has none;
    // each failure stops with its error.
    void Sprawdz();

    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
    TIndeks* BuildIndeks() override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;

private:
    TWoxList* naleznosci_ = nullptr;
};

TBazaX1* BazaSamochodow();
TBazaX1* BazaWypozyczen();
// Registers the rental classes (once).
void ZarejestrujWypozyczalnie();
