#pragma once
// Equipment service: the service order (TSerwis) of a piece of equipment brought by a client,
// with its three line lists, finishing, invoicing, prints and warranty, and the piece of
// equipment (TSprzet) with its owner, warranty, service life and technical-supervision dates.
// The windows reach both through SerwisHooks.
#include "modules/workshop/woxPozycjeZlecenia.h"
#include "store/woxDef_Items.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <algorithm>
#include <functional>
#include <limits>

class TDane;
class TFaktura;
class TNumerowanie;
class TTowar;
class TWoxList;
class TwoxTempList;
class TBazaX1;
class TSprzet;
class TSerwis;

constexpr quint16 SerwisClassId = 23131;
constexpr quint16 SprzetClassId = 23132;
constexpr int BazaZlecenSerwisowychNumer = 110;
constexpr int BazaSprzetowNumer = 82;

// The windows of the service module, set by its window registration.
struct TSerwisHooks {
    std::function<bool(TSerwis& zlecenie)> EdytujSerwis;
    std::function<bool(TSprzet& sprzet)> EdytujSprzet;
    std::function<bool(TSprzet& sprzet)> EdytujSprzetDT;
    std::function<void(TSprzet* sprzet)> HistoriaSprzetu;
};
extern TSerwisHooks SerwisHooks;

class T_Serwis : public tWoxBigItem {
    WOX_CLASS(T_Serwis, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

#define WS_S(N, I) QString N() const { return GetBigString(I); } void Set##N(const QString& v) { SetBigString(I, v); }
#define WS_G(N, I) QString N() const { return GetString(I); } void Set##N(const QString& v) { SetString(I, v); }
#define WS_B(N, I) bool N() const { return GetBigBoolean(I); } void Set##N(bool v) { SetBigBoolean(I, v); }
#define WS_D(N, I) TDateTime N() const { return GetBigDateTime(I); } void Set##N(TDateTime v) { SetBigDateTime(I, v); }
#define WS_M(N, I) Currency N() const { return GetBigCurrency(I); } void Set##N(Currency v) { SetBigCurrency(I, v); }
#define WS_I(N, I) int N() const { return GetBigInteger(I); } void Set##N(int v) { SetBigInteger(I, v); }
    WS_B(Zakonczone, 1) WS_B(Przelewem, 2) WS_B(Gwarancyjna, 3) WS_B(_Zaplacone, 4) WS_B(CzekaNaCzesci, 5)
    WS_B(WystawionoFakture, 6) WS_B(MoznaWykonacNieZgloszone, 7) WS_B(UdzielonoGwarancji, 8) WS_B(CenyBrutto, 11)
    WS_B(JestSprzetZastepczy, 12) WS_B(Wyjazdowe, 13) WS_B(Fakturuj1poz, 14) WS_B(Uszkodzony, 15) WS_B(MaBycKSEF, 16)
    WS_S(Numer, 1) WS_S(NazwaSprzetu, 2) WS_S(NumerSeryjny, 3) WS_S(Gwarant, 4) WS_S(_NumerFaktury, 5) WS_S(Marka, 6)
    WS_S(Model, 7) WS_S(TypSprzetu, 8) WS_S(Awaria, 11) WS_S(DoWykonania, 12) WS_S(Uwagi, 13) WS_S(Mechanik, 14)
    WS_S(InfoWewnetrzne, 15) WS_S(SprzetZastepczy, 16) WS_S(KodRodzaju, 17) WS_S(Zalaczniki, 18) WS_S(NumerObcy, 19)
    WS_S(NrKartyGwarancyjnej, 20) WS_S(OpisWyjazdu, 21) WS_S(Faktura1poz, 22) WS_S(URLOnline, 23) WS_S(PIN, 24)
    WS_S(_Status, 25) WS_S(Lokalizacja, 26) WS_S(OpisUszkodzen, 27)
    WS_G(Rodzaj, 1) WS_G(GUID_sprzetu, 2) WS_G(GTU, 3) WS_G(GUID_Faktury, 4)
    WS_D(DataZlecenia, 1) WS_D(TerminWykonania, 2) WS_D(DataWykonania, 3) WS_D(_DataFaktury, 4) WS_D(_TerminZaplaty, 5)
    WS_D(_DataZaplaty, 6) WS_D(GwarancjaDo, 7) WS_D(DataGodzinaZgloszenia, 9) WS_D(DataGodzinaReakcji, 10)
    WS_D(CzasTrwania, 11) WS_D(DataOnline, 12)
    WS_M(WartoscSprzetu, 1) WS_M(MaksymalnaCena, 2) WS_M(SzacunkowaCena, 11) WS_M(_KosztCzesci, 12)
    WS_M(_KosztRobocizny, 13) WS_M(_KosztRazem, 14) WS_M(_KosztDojazdu, 15) WS_M(_KwotaFaktury, 16) WS_M(_RabatProcent, 18)
    WS_I(RokProdukcji, 1) WS_I(Przebieg, 2)
};

class T_Sprzet : public tWoxBigItem {
    WOX_CLASS(T_Sprzet, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    WS_B(Archiwalny, 1) WS_B(UDT, 2) WS_B(TDT, 3) WS_B(WDT, 4)
    WS_S(Nazwa, 1) WS_S(NumerSeryjny, 2) WS_S(Gwarant, 3) WS_S(Marka, 4) WS_S(Model, 5) WS_S(Typ, 6) WS_S(Uwagi, 7)
    WS_S(Mechanik, 8) WS_S(InfoWewnetrzne, 9) WS_S(Zalaczniki, 10) WS_S(_Odnosniki, 11) WS_S(NrKartyGwarancyjnej, 12)
    WS_S(_PowiazanyISP, 13)
    WS_G(Kolor, 14) WS_G(JednostkaResursu, 15) WS_G(UDTnumer, 16) WS_G(NumerEwidencyjny, 17) WS_G(Producent, 18)
    WS_G(ParametryPracy, 19) WS_G(Lokalizacja, 20) WS_G(Eksploatujacy, 21)
    WS_D(GwarancjaDo, 1) WS_D(UDTprzeglad, 2) WS_D(PomiaryElektryczne, 3) WS_D(PrzebiegZDnia, 4)
    WS_M(Wartosc, 1)
    WS_I(RokProdukcji, 1) WS_I(Resurs, 2) WS_I(Przebieg, 3)
#undef WS_S
#undef WS_G
#undef WS_B
#undef WS_D
#undef WS_M
#undef WS_I
};

class TSprzet : public T_Sprzet {
    WOX_CLASS(TSprzet, T_Sprzet)
public:
    using T_Sprzet::T_Sprzet;

    TDane* Wlasciciel() const;
    // Orders pointing to this equipment, in the main file and the yearly files.
    int IleZlecen() const;
    TDateTime DataOstatniegoZlecenia() const;
    // Counted wide: a damaged run may lie further from the service life than an int holds.
    int PozostalyResurs() const
    {
        return Resurs() ? int(std::clamp<qint64>(qint64(Resurs()) - Przebieg(), std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()))
                        : 0;
    }
    QString OpisSprzetu() const;
    QString OpisWlasciciela() const;
    // The order count and date are counted again on their next use (after an order was added).
    void OdswiezStatystyki() { policzone_ = false; }

    virtual void PokazZlecenia();
    bool EdytujProsto() override;
    bool EdytujDozorTechniczny();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void Changed() override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;

private:
    void policz() const;
    mutable bool policzone_ = false;
    mutable int ile_ = 0;
    mutable TDateTime ostatnie_ = 0;
};

class TSerwis : public T_Serwis, public TWlascicielPozycji {
    WOX_CLASS(TSerwis, T_Serwis)
public:
    explicit TSerwis(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TSerwis() override;
    TWlascicielPozycji* JakoWlascicielPozycji() const override { return const_cast<TSerwis*>(this); }
    TCechyDokumentu CechyDlaPozycji() const override;
    static TSerwis* CreateDlaSprzetu(TSprzet* sprzet);
    static TSerwis* CreateKopia(TSerwis* zrodlo);

    // ---- Lines and totals ----
    TWoxList* GetCzesci() const { return czesci_; }
    TWoxList* GetUslugi() const { return uslugi_; }
    TWoxList* GetInne() const { return inne_; }
    // A line to the services list when it is a service, else to the parts list.
    void DodajLinie(TTowar* linia);
    int IlePozycji() const;
    TTowar* Pozycja(int index) const;
    bool JednaStawkaVAT() const;
    bool PasujeDoRodzaju(int rodzaj) const;
    virtual Currency SumaCzesci() const;
    virtual Currency SumaUslug() const;
    virtual Currency SumaInnych() const;
    virtual QString OpisUslug() const;
    virtual QString OpisCzesci() const;
    virtual Currency SumaNetto() const;
    virtual Currency SumaBrutto() const;
    Currency NettoPozycji(const TTowar& t) const;
    Currency BruttoPozycji(const TTowar& t) const;
    bool MaPozycjeMagazynowe() const;
    bool MaPozycjezRabatem() const;
    bool MaPozycjezGTU() const;

    // ---- Links ----
    TDane* Klient() const;
    virtual void SetSprzet(TSprzet* sprzet);
    virtual TSprzet* GetSprzet() const;
    virtual TSprzet* DodajSprzetDoBazy();
    TFaktura* GetFaktura() const;

    // ---- Computed values ----
    QString OpisSprzetu() const;
    QString Status() const;
    void SetStatus(const QString& v) { Set_Status(v); }
    bool JestFaktura() const { return GetFaktura() != nullptr; }
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;
    TDateTime TerminZaplaty() const;
    TDateTime DataZaplaty() const;
    Currency KwotaFaktury() const;
    bool Zaplacone() const;
    virtual QString OpisDanychSprzetu() const;
    virtual QString OpisZlecenia() const;

    // ---- Business operations ----
    virtual bool Zakoncz();
    bool WystawFakture();
    // Builds (does not store) the invoice of the order; the caller owns it.
    TFaktura* UtworzFakture(bool numerowana);
    bool WybierzWzorzecWydruku() override;
    virtual bool DrukujKrotkieZlecenie();
    virtual bool DrukujDossier();
    virtual bool DrukujGwarancje();
    virtual void PokazHistorieSprzetu();
    // The next number of the service-order series.
    QString NastepnyNumer();
    // A run above the equipment's becomes the equipment's, dated with the order.
    void PrzeniesPrzebiegDoSprzetu();

    // The orders of the store (year files in the date range, then the main file) that pass.
    static int WczytajZlecenia(TwoxTempList* lista, int rodzaj, const QString& tekst, TDateTime dataOd,
                               TDateTime dataDo, const QString& filtrNumeru, const QString& filtrMechanika,
                               TSprzet* sprzet);
    static int WczytajZleceniaWgFiltra(TwoxTempList* lista, int rodzaj, const QString& tekst, TDateTime dataOd,
                                       TDateTime dataDo, const QString& filtrNumeru, const QString& filtrMechanika);
    static int WczytajZleceniaSprzetu(TwoxTempList* lista, TSprzet* sprzet, TDateTime dataOd, TDateTime dataDo);

    // ---- Record slots ----
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    int KierunekMagazynowy() const override { return 1; }
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void CheckCanDelete() override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    TNumerowanie* GetNumerowanie() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString PrzetworzTekst(const QString& text) override;

private:
    PozycjeZlecenia::Listy listy() const;
    TWoxList* czesci_ = nullptr;
    TWoxList* uslugi_ = nullptr;
    TWoxList* inne_ = nullptr;
    mutable TSprzet* sprzet_ = nullptr;
    mutable TFaktura* faktura_ = nullptr;
};

// Every piece of equipment of the store that passes the filter, in store order.
void WypelnijListeSprzetu(TwoxTempList* lista, const QString& filtr);
// The first equipment whose serial number is exactly Numer; nullptr for an empty Numer or none.
TSprzet* ZnajdzSprzetPoNumerze(const QString& numer);

TBazaX1* BazaZlecenSerwisowych();
TBazaX1* BazaSprzetow();
// The classes and the stores with their year files.
void ZarejestrujSerwis();
