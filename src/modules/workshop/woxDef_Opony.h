#pragma once
// Customers' tyres kept between seasons: the storage order (TZlecenieOpon) with its customer,
// storage place, price, release and exchange, and its tyres (TOpona) as the order's inner list.
// The order prints a storage receipt from its template and a label for each tyre.
#include "core/woxHTML.h"
#include "store/woxDef_Items.h"

#include <functional>

class TBazaX1;
class TDane;
class TOpona;
class TPojazd;
class TZlecenieOpon;
class TwoxTempList;

constexpr quint16 ZlecenieOponClassId = 23138;
constexpr quint16 OponaClassId = 23139;
constexpr int BazaOponNumer = 92;

// What the tyre records need of their windows (filled by the workshop's window registration).
struct TOponyHooks {
    std::function<bool(TZlecenieOpon& zlecenie)> EdytujZlecenie;
    std::function<bool(TOpona& opona)> EdytujOpone;
};
extern TOponyHooks OponyHooks;

class T_ZlecenieOpon : public TBaseItem {
    WOX_CLASS(T_ZlecenieOpon, TBaseItem)
public:
    using TBaseItem::TBaseItem;

    QString ClassID_() const { return GetBigString(30); }
    void SetClassID_(const QString& v) { SetBigString(30, v); }
    QString Numer() const { return GetBigString(29); }
    void SetNumer(const QString& v) { SetBigString(29, v); }
    QString Tytulem() const { return GetBigString(28); }
    void SetTytulem(const QString& v) { SetBigString(28, v); }
    QString Uwagi() const { return GetBigString(27); }
    void SetUwagi(const QString& v) { SetBigString(27, v); }
    QString Opis() const { return GetBigString(26); }
    void SetOpis(const QString& v) { SetBigString(26, v); }
    QString EAN() const { return GetBigString(25); }
    void SetEAN(const QString& v) { SetBigString(25, v); }
    QString Lokalizacja() const { return GetBigString(24); }
    void SetLokalizacja(const QString& v) { SetBigString(24, v); }
    QString RozmiarZlecenia() const { return GetBigString(23); }
    void SetRozmiarZlecenia(const QString& v) { SetBigString(23, v); }
    QString Foto() const { return GetBigString(22); }
    void SetFoto(const QString& v) { SetBigString(22, v); }
    TDateTime Data() const { return GetBigDateTime(30); }
    void SetData(TDateTime v) { SetBigDateTime(30, v); }
    TDateTime Termin() const { return GetBigDateTime(29); }
    void SetTermin(TDateTime v) { SetBigDateTime(29, v); }
    TDateTime Wykonano() const { return GetBigDateTime(28); }
    void SetWykonano(TDateTime v) { SetBigDateTime(28, v); }
    Currency Kwota() const { return GetBigCurrency(30); }
    void SetKwota(Currency v) { SetBigCurrency(30, v); }
    Currency Ilosc() const { return GetBigCurrency(29); }
    void SetIlosc(Currency v) { SetBigCurrency(29, v); }
    Currency Wartosc() const { return GetBigCurrency(28); }
    void SetWartosc(Currency v) { SetBigCurrency(28, v); }
    bool Zalatwione() const { return GetBigBoolean(30); }
    void SetZalatwione(bool v) { SetBigBoolean(30, v); }
    bool Specjalne() const { return GetBigBoolean(29); }
    void SetSpecjalne(bool v) { SetBigBoolean(29, v); }
    QString TrescKwitu() const { return GetString(1); }
    void SetTrescKwitu(const QString& v) { SetString(1, v); }
    QString NumerRej() const { return GetString(4); }
    void SetNumerRej(const QString& v) { SetString(4, v); }
    QString GUID_samochodu() const { return GetString(5); }
    void SetGUID_samochodu(const QString& v) { SetString(5, v); }
    QString Zalaczniki() const { return GetString(6); }
    void SetZalaczniki(const QString& v) { SetString(6, v); }
    QString KomuWydano() const { return GetString(8); }
    void SetKomuWydano(const QString& v) { SetString(8, v); }
    QString PoprzedniNumer() const { return GetString(11); }
    void SetPoprzedniNumer(const QString& v) { SetString(11, v); }
    QString NumerFaktury() const { return GetString(12); }
    void SetNumerFaktury(const QString& v) { SetString(12, v); }
    Currency CenaWymiany() const { return GetCurrency(1); }
    void SetCenaWymiany(Currency v) { SetCurrency(1, v); }
    bool Wydano() const { return GetBoolean1(8); }
    void SetWydano(bool v) { SetBoolean1(8, v); }
    bool Kontynuacja() const { return GetBoolean1(11); }
    void SetKontynuacja(bool v) { SetBoolean1(11, v); }
    bool Zafakturowano() const { return GetBoolean1(12); }
    void SetZafakturowano(bool v) { SetBoolean1(12, v); }
    bool Wymieniono() const { return GetBoolean1(13); }
    void SetWymieniono(bool v) { SetBoolean1(13, v); }
    TDateTime DataWymiany() const { return GetDateTime(1); }
    void SetDataWymiany(TDateTime v) { SetDateTime(1, v); }
};

class TZlecenieOpon : public T_ZlecenieOpon {
    WOX_CLASS(TZlecenieOpon, T_ZlecenieOpon)
public:
    // Accepted today, stored for six months.
    explicit TZlecenieOpon(int mode = 0, TwoxSimpleObject* owner = nullptr);

    static TZlecenieOpon* CreateDlaPojazdu(TPojazd* pojazd);
    // The next season's order of an old one: its own number (given on "Gotowe"), not released,
    // not exchanged, stored as long as the source was, naming its source.
    static TZlecenieOpon* CreateKontynuacja(TZlecenieOpon* zrodlo);
    // The store's orders, in store order (marked-deleted ones left out).
    static QList<TZlecenieOpon*> Wszystkie();

    TDane* Dane() const;
    int IleOpon() const;
    TOpona* Opona(int i) const;
    TPojazd* GetPojazd() const;
    void SetPojazd(TPojazd* pojazd);
    void DrukujEtykiety();

    QString NumerRejPojazdu() const;
    QString VINsamochodu() const;
    QString RodzajPojazdu() const;
    QString Nazwy() const;
    QString Rozmiary() const;
    QString Cechy() const;
    bool DoWydania() const;
    QString Status() const;

    void CopyDaneFrom(TWoxBaseObject* source) override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString PrzetworzTekst(const QString& text) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    TNumerowanie* GetNumerowanie() override;
    QString GetNazwaObiektu() override;
    QString GetZnacznikText() const override;
};

class T_Opona : public TwoxGenericItem {
    WOX_CLASS(T_Opona, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Zalaczniki() const { return GetString(0); }
    void SetZalaczniki(const QString& v) { SetString(0, v); }
    QString Producent() const { return GetString(1); }
    void SetProducent(const QString& v) { SetString(1, v); }
    QString Model() const { return GetString(2); }
    void SetModel(const QString& v) { SetString(2, v); }
    QString DOT() const { return GetString(3); }
    void SetDOT(const QString& v) { SetString(3, v); }
    QString Uwagi() const { return GetString(4); }
    void SetUwagi(const QString& v) { SetString(4, v); }
    QString RozmiarA() const { return GetString(5); }
    void SetRozmiarA(const QString& v) { SetString(5, v); }
    QString RozmiarB() const { return GetString(6); }
    void SetRozmiarB(const QString& v) { SetString(6, v); }
    QString RozmiarR() const { return GetString(7); }
    void SetRozmiarR(const QString& v) { SetString(7, v); }
    QString Predkosc() const { return GetString(8); }
    void SetPredkosc(const QString& v) { SetString(8, v); }
    QString Nosnosc() const { return GetString(9); }
    void SetNosnosc(const QString& v) { SetString(9, v); }
    Currency Bieznik() const { return GetCurrency(1); }
    void SetBieznik(Currency v) { SetCurrency(1, v); }
    bool Czujnik() const { return GetBoolean1(0); }
    void SetCzujnik(bool v) { SetBoolean1(0, v); }
    bool Felga() const { return GetBoolean1(1); }
    void SetFelga(bool v) { SetBoolean1(1, v); }
    bool Zimowa() const { return GetBoolean1(2); }
    void SetZimowa(bool v) { SetBoolean1(2, v); }
    bool XL() const { return GetBoolean1(3); }
    void SetXL(bool v) { SetBoolean1(3, v); }
    bool FR() const { return GetBoolean1(4); }
    void SetFR(bool v) { SetBoolean1(4, v); }
    bool LewaPrzod() const { return GetBoolean1(5); }
    void SetLewaPrzod(bool v) { SetBoolean1(5, v); }
    bool PrawaPrzod() const { return GetBoolean1(6); }
    void SetPrawaPrzod(bool v) { SetBoolean1(6, v); }
    bool LewaTyl() const { return GetBoolean1(7); }
    void SetLewaTyl(bool v) { SetBoolean1(7, v); }
    bool PrawaTyl() const { return GetBoolean1(8); }
    void SetPrawaTyl(bool v) { SetBoolean1(8, v); }
    bool Komplet4() const { return GetBoolean1(9); }
    void SetKomplet4(bool v) { SetBoolean1(9, v); }
    bool RunOnFlat() const { return GetBoolean1(10); }
    void SetRunOnFlat(bool v) { SetBoolean1(10, v); }
};

class TOpona : public T_Opona {
    WOX_CLASS(TOpona, T_Opona)
public:
    using T_Opona::T_Opona;

    // A tyre of the order (owned by Owner), with Source's data when given.
    static TOpona* CreateDlaZlecenia(TOpona* zrodlo, TZlecenieOpon* zlecenie, TwoxSimpleObject* owner);

    // The order: the one it was made for, else its owner or the owner of the list it was read into.
    TZlecenieOpon* Zlecenie() const;
    void SetZlecenie(TZlecenieOpon* z) { zlecenie_ = z; }

    virtual QString Nazwa() const;
    virtual QString Rozmiar() const;
    virtual QString Cechy() const;
    virtual int Rocznik() const;
    virtual QString Ktora() const;
    virtual TColor KolorRocznika() const;
    virtual TColor KolorBieznika() const;
    virtual bool DrukujEtykieteOpony();
    QString Akcesoria() const;
    // The label in the print markup (the order's code as its barcode on top).
    QString TekstEtykiety() const;

    void FillPlaceholders(TCustomWoxStrings& strings) override;
    void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) override;
    bool EdytujProsto() override;
    QString GetZnacznikText() const override;

private:
    TZlecenieOpon* zlecenie_ = nullptr;
};

// The gradings as the windows colour them (Windows colour numbers): the age of a tyre made in
// Rok, seen in the year Biezacy, and a tread depth in mm.
TColor KolorRocznikaOpony(int rok, int biezacy, bool zimowa);
TColor KolorBieznikaOpony(Currency bieznik, bool zimowa);

// "Warsztat-Opony.wox", made lazily.
TBazaX1* BazaOpon();
void ZarejestrujOpony();
// The module summary of the tyre store: open, due and stored tyres over the unreleased orders.
QString PodsumowanieOpon(TDateTime dzis);
