#pragma once
// An insurance agent's register: the policy (TPolisa) with its six inner lists (premium
// instalments, commissions, documents, premium components, insured objects and persons), its
// premium components and insured objects, and the stored descriptions of an insured vehicle
// or house.
#include "store/WoxGenericList.h"
#include "store/woxDef_Items.h"

#include <QByteArray>
#include <functional>

class TBazaX1;
class TDane;
class TwoxInnerList;
class TWoxList;

constexpr quint16 MikroSkladnikClassId = 723;
constexpr quint16 ObiektPolisyClassId = 724;
constexpr quint16 PolisaClassId = 10231;
constexpr quint16 PolisaSamochodClassId = 10232;
constexpr quint16 PolisaDomClassId = 10233;
constexpr int BazaPolisNumer = 66;

class TPolisa;
class TMikroSkladnik;
class TObiektPolisy;

// The policy's windows and dialogs (filled at start); True when confirmed.
struct TPolisyHooks {
    std::function<bool(TPolisa& polisa)> OknoPolisy;
    // The dialogs "Składnik" and "Obiekt".
    std::function<bool(TMikroSkladnik& skladnik)> OknoSkladnika;
    std::function<bool(TObiektPolisy& obiekt)> OknoObiektu;
};
extern TPolisyHooks PolisyHooks;

class T_MikroSkladnik : public TWoxMikroItem {
    WOX_CLASS(T_MikroSkladnik, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;
    QString Tytulem() const { return GetMikroString(0); }
    void SetTytulem(const QString& v) { SetMikroString(0, v); }
    QString Uwagi() const { return GetMikroString(1); }
    void SetUwagi(const QString& v) { SetMikroString(1, v); }
    Currency Stawka() const { return GetMikroCurrency(0); }
    void SetStawka(Currency v) { SetMikroCurrency(0, v); }
    Currency Ilosc() const { return GetMikroCurrency(1); }
    void SetIlosc(Currency v) { SetMikroCurrency(1, v); }
    Currency ZwyzkaZnika() const { return GetMikroCurrency(2); }
    void SetZwyzkaZnika(Currency v) { SetMikroCurrency(2, v); }
    Currency StalaKwota() const { return GetMikroCurrency(3); }
    void SetStalaKwota(Currency v) { SetMikroCurrency(3, v); }
};

// A premium component: a fixed amount plus a rate of a base, with a surcharge or discount.
class TMikroSkladnik : public T_MikroSkladnik {
    WOX_CLASS(TMikroSkladnik, T_MikroSkladnik)
public:
    using T_MikroSkladnik::T_MikroSkladnik;
    // (StalaKwota + Ilosc% of Stawka) × (1 + ZwyzkaZnika%), to grosze.
    virtual Currency Wartosc() const;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

class T_ObiektPolisy : public TWoxMikroItem {
    WOX_CLASS(T_ObiektPolisy, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;
    QString Nazwa() const { return GetMikroString(0); }
    void SetNazwa(const QString& v) { SetMikroString(0, v); }
    QString OpisObiektu() const { return GetMikroString(1); }
    void SetOpisObiektu(const QString& v) { SetMikroString(1, v); }
    Currency Wartosc() const { return GetMikroCurrency(0); }
    void SetWartosc(Currency v) { SetMikroCurrency(0, v); }
};

class TObiektPolisy : public T_ObiektPolisy {
    WOX_CLASS(TObiektPolisy, T_ObiektPolisy)
public:
    using T_ObiektPolisy::T_ObiektPolisy;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

// The base of the stored descriptions of an insured subject.
class TSkladnikPolisy : public TwoxGenericItem {
    WOX_CLASS(TSkladnikPolisy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};

class T_PolisaSamochod : public TSkladnikPolisy {
    WOX_CLASS(T_PolisaSamochod, TSkladnikPolisy)
public:
    using TSkladnikPolisy::TSkladnikPolisy;
    QString NumerREj() const { return GetString(0); }
    void SetNumerREj(const QString& v) { SetString(0, v); }
    QString MarkaModel() const { return GetString(1); }
    void SetMarkaModel(const QString& v) { SetString(1, v); }
    Currency Wartosc() const { return GetCurrency(0); }
    void SetWartosc(Currency v) { SetCurrency(0, v); }
};

class TPolisaSamochod : public T_PolisaSamochod {
    WOX_CLASS(TPolisaSamochod, T_PolisaSamochod)
public:
    using T_PolisaSamochod::T_PolisaSamochod;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;

private:
    QByteArray zarezerwowane_ = QByteArray(201, '\0');
};

class T_PolisaDom : public TSkladnikPolisy {
    WOX_CLASS(T_PolisaDom, TSkladnikPolisy)
public:
    using TSkladnikPolisy::TSkladnikPolisy;
    QString Nazwa() const { return GetString(0); }
    void SetNazwa(const QString& v) { SetString(0, v); }
    Currency Wartosc() const { return GetCurrency(0); }
    void SetWartosc(Currency v) { SetCurrency(0, v); }
};

class TPolisaDom : public T_PolisaDom {
    WOX_CLASS(TPolisaDom, T_PolisaDom)
public:
    using T_PolisaDom::T_PolisaDom;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
};

class T_Polisa : public TwoxGenericItem {
    WOX_CLASS(T_Polisa, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
#define WOX_POLISA_S(N, I) \
    QString N() const { return GetString(I); } \
    void Set##N(const QString& v) { SetString(I, v); }
#define WOX_POLISA_D(N, I) \
    TDateTime N() const { return GetDateTime(I); } \
    void Set##N(TDateTime v) { SetDateTime(I, v); }
#define WOX_POLISA_B(N, I) \
    bool N() const { return GetBoolean1(I); } \
    void Set##N(bool v) { SetBoolean1(I, v); }
    WOX_POLISA_S(Numer, 0)
    WOX_POLISA_S(NumerWniosku, 1)
    WOX_POLISA_S(NumerWznowiony, 2)
    WOX_POLISA_S(WznowionaNumerem, 3)
    WOX_POLISA_S(Przedmiot, 4)
    WOX_POLISA_S(Uwagi, 5)
    WOX_POLISA_S(Tresc, 6)
    WOX_POLISA_S(TypPolisy, 7)
    WOX_POLISA_S(Towarzystwo, 8)
    WOX_POLISA_S(Rodzaj, 9)
    WOX_POLISA_S(Agent, 10)
    WOX_POLISA_S(Zalaczniki, 11)
    WOX_POLISA_D(DataWystawienia, 0)
    WOX_POLISA_D(TerminOd, 1)
    WOX_POLISA_D(TerminDo, 2)
    WOX_POLISA_D(DataPrzeslaniaTowarzystwu, 3)
    WOX_POLISA_D(DrukOtrzymano, 4)
    WOX_POLISA_D(DataWydaniaPracownikowi, 5)
    WOX_POLISA_D(DataAnulowania, 6)
    WOX_POLISA_D(DataWyslaniaWniosku, 7)
    WOX_POLISA_B(Wznowienie, 0)
    WOX_POLISA_B(WydanaAgentowi, 1)
    WOX_POLISA_B(Sprzedana, 2)
    WOX_POLISA_B(PrzeslanaTowarzystwu, 3)
    WOX_POLISA_B(BylaWznowiona, 4)
    WOX_POLISA_B(Anulowana, 5)
    WOX_POLISA_B(Bezterminowa, 6)
#undef WOX_POLISA_S
#undef WOX_POLISA_D
#undef WOX_POLISA_B
};

class TPolisa : public T_Polisa {
    WOX_CLASS(TPolisa, T_Polisa)
public:
    explicit TPolisa(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TPolisa() override;

    TDane* Klient();
    const TDane* Klient() const;
    // The six lists in their stored order.
    TWoxList* Raty() const { return listy_[0]; }
    TWoxList* Prowizje() const { return listy_[1]; }
    TWoxList* Dokumenty() const { return listy_[2]; }
    TWoxList* Skladniki() const { return listy_[3]; }
    TWoxList* Obiekty() const { return listy_[4]; }
    TWoxList* Osoby() const { return listy_[5]; }

    Currency SumaPolisy() const;
    virtual bool Aktywna(TDateTime dzis = 0) const;
    virtual bool Wygasla(TDateTime dzis = 0) const;
    // Due for renewal; dni 0 and a zero range set no limit.
    virtual bool DoWznowienia(int dni = 0, TDateTime od = 0, TDateTime doDnia = 0, TDateTime dzis = 0) const;
    // Any instalment not deleted, not cancelled and not paid.
    bool MaNiezaplaconeRaty() const;
    // The renewal made (not stored, lists empty) after the two refusals; the caller owns it.
    TPolisa* NowaWznowiona(TDateTime dzis = 0) const;
    // Renews through the editor; True when the renewal was stored.
    bool Wznow();
    // The instalments or commissions (raty False) generated into their empty list; a list
    // already filled is refused.
    void GenerujRaty(bool raty, int ile, int coIleMiesiecy, Currency kwota, TDateTime pierwsza, bool pierwszaZaplacona);
    // The text of the policy sheet.
    QString TekstArkusza(const QString& dodatkowy) const;
    virtual bool DrukujArkusz(const QString& dodatkowy = QString());

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() const;
    bool EdytujProsto() override;
    void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) override;

private:
    TWoxList* listy_[6] = {};
    QByteArray zarezerwowane_ = QByteArray(201, '\0');
};

TBazaX1* BazaPolis();
// The classes and the policies' store with its two extra files (once).
void ZarejestrujPolisy();
