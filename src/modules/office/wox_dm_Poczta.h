#pragma once
// The registered-mail book (TZbiorowka, store 107) and its items (TPozycjaZbiorowki): letters
// and parcels with their R number, weight, services and fee, made by hand, from an invoice or
// from a correspondence entry; the book's print variables and row blocks, the item's address
// page, label, courier export lines (GLS, UPS) and tracking status.
#include "modules/office/woxPocztaNumery.h"
#include "store/WoxGenericList.h"

#include <functional>

class TDane;
class TFaktura;
class TKorespondencja;
class TWoxList;
class TwoxObjectList;

constexpr quint16 ZbiorowkaClassId = 21011;
constexpr quint16 PozycjaZbiorowkiClassId = 21012;
constexpr int BazaZbiorowekNumer = 107;

class TZbiorowka;
class TPozycjaZbiorowki;

// The answers of the courier dialogs "Przesyłka GLS" and "Przesyłka UPS".
struct TDaneGLS {
    QString Referencja;
    Currency WagaKg;
    TDateTime DataNadania = 0;
};
struct TDaneUPS {
    QString KodUslugi = QStringLiteral("65");
    QString WagaKg = QStringLiteral("1");
    QString KodOpakowania = QStringLiteral("2");
    Currency Wartosc;
};

// The post's windows and dialogs (filled at start); True when confirmed.
struct TPocztaHooks {
    std::function<bool(TZbiorowka& zbiorowka)> OknoZbiorowki;
    std::function<bool(TPozycjaZbiorowki& pozycja)> OknoPozycji;
    std::function<bool(TPozycjaZbiorowki& pozycja, TDaneGLS& dane)> DialogGLS;
    std::function<bool(TPozycjaZbiorowki& pozycja, TDaneUPS& dane)> DialogUPS;
    // The item's address page (title, R number in display form, barcode markup) and label.
    std::function<bool(const TDane* adresat, const QString& tytul, const QString& opis, const QString& kod)> StronaAdresowa;
    std::function<bool(const QStringList& tytul, const QString& adres)> Etykieta;
};
extern TPocztaHooks PocztaHooks;

class T_Zbiorowka : public TwoxGenericItem {
    WOX_CLASS(T_Zbiorowka, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Dopisek() const { return GetString(1); }
    void SetDopisek(const QString& v) { SetString(1, v); }
    QString Uwagi() const { return GetString(4); }
    void SetUwagi(const QString& v) { SetString(4, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    bool Wyslana() const { return GetBoolean1(0); }
    void SetWyslana(bool v) { SetBoolean1(0, v); }
    bool _Paczki() const { return GetBoolean1(1); }
    void Set_Paczki(bool v) { SetBoolean1(1, v); }
};

class TZbiorowka : public T_Zbiorowka {
    WOX_CLASS(TZbiorowka, T_Zbiorowka)
public:
    explicit TZbiorowka(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TZbiorowka() override;

    TWoxList* Pozycje() const { return pozycje_; }
    int IlePozycji() const;
    TPozycjaZbiorowki* Pozycja(int i) const;
    // The item's place in the book, from 1; 0 when it is not there.
    int NumerPozycji(const TPozycjaZbiorowki* p) const;

    Currency Suma() const;
    Currency SumaOplat() const;
    Currency SumaWagi() const;
    QString ListaNumerowR() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    QString PrzetworzTekst(const QString& text) override;
    TNumerowanie* GetNumerowanie() override;

    // Books of store 107 dated in the range (0 an open bound), only unsent ones with the flag.
    static int ZbiorowkiDoWyboru(TwoxObjectList& lista, bool tylkoNiewyslane, TDateTime od, TDateTime do_);

private:
    TWoxList* pozycje_ = nullptr;
    TWoxList* druga_ = nullptr;
};

class T_PozycjaZbiorowki : public TwoxGenericItem {
    WOX_CLASS(T_PozycjaZbiorowki, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
#define WOX_POZ_S(N, I) \
    QString N() const { return GetString(I); } \
    void Set##N(const QString& v) { SetString(I, v); }
#define WOX_POZ_C(N, I) \
    Currency N() const { return GetCurrency(I); } \
    void Set##N(Currency v) { SetCurrency(I, v); }
#define WOX_POZ_B(N, I) \
    bool N() const { return GetBoolean1(I); } \
    void Set##N(bool v) { SetBoolean1(I, v); }
    WOX_POZ_S(NumerR, 0)
    WOX_POZ_S(NrTransakcji, 1)
    WOX_POZ_S(OpisPozycji, 2)
    WOX_POZ_S(Taryfa, 3)
    WOX_POZ_S(Operator, 4)
    WOX_POZ_S(Produkt, 5)
    WOX_POZ_S(SML, 7)
    WOX_POZ_S(GUID_Faktury, 8)
    WOX_POZ_S(GUID_Korespondencji, 9)
    WOX_POZ_C(Wartosc, 0)
    WOX_POZ_C(Oplata, 2)
    WOX_POZ_C(_Waga, 4)
    WOX_POZ_B(Pobranie, 1)
    WOX_POZ_B(Priorytet, 2)
    WOX_POZ_B(Paczka, 3)
    WOX_POZ_B(ZPO, 4)
    WOX_POZ_B(GabarytB, 6)
#undef WOX_POZ_S
#undef WOX_POZ_C
#undef WOX_POZ_B
};

class TPozycjaZbiorowki : public T_PozycjaZbiorowki {
    WOX_CLASS(TPozycjaZbiorowki, T_PozycjaZbiorowki)
public:
    explicit TPozycjaZbiorowki(int mode = 0, TwoxSimpleObject* owner = nullptr);

    TDane* Adresat();
    const TDane* Adresat() const;

    int Waga() const;
    void SetWaga(int v);
    bool ListPolecony() const { return !Paczka(); }
    void SetListPolecony(bool v);
    QString Rodzaj() const;
    QString NazwaTypuPrzesylki() const;
    Currency Suma() const { return Oplata(); }
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;
    QString NumerKorespondencji() const;
    TDateTime DataKorespondencji() const;
    int TypPrzesylki() const { return Paczka() ? kPrzesylkaPaczka : kPrzesylkaList; }
    void UstawTypPrzesylki(int typ) { SetPaczka(typ == kPrzesylkaPaczka); }
    // Made from an invoice or an entry: the item window looks the fee up when it opens.
    bool ZDokumentu() const { return zDokumentu_; }

    static TPozycjaZbiorowki* CreateZFaktury(TFaktura* faktura, TZbiorowka* zbiorowka);
    static TPozycjaZbiorowki* CreateZKorespondencji(TKorespondencja* k, TZbiorowka* zbiorowka);
    void PodlaczFakture(TFaktura* faktura);
    void PodlaczKorespondencje(TKorespondencja* k);
    TFaktura* GetFaktura() const;
    TKorespondencja* GetKorespondencja() const;

    // Looks the fee up in the price list and keeps its values (a fee not found is 0).
    void WyliczOplate();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) override;
    virtual TZbiorowka* GetZbiorowka();
    virtual bool DrukujStroneAdresowaPozycji();
    virtual bool DrukujEtykietePozycji();

    // The courier lines (built from the dialog's answers) and their day files.
    QString LiniaGLS(const TDaneGLS& dane) const;
    QString LiniaUPS(const TDaneUPS& dane) const;
    static QString PlikGLS(TDateTime dzien);
    static QString PlikUPS(TDateTime dzien);
    // The dialog, the line appended to the day's file and the confirmation; false on a cancel.
    bool ZapiszDoPlikuGLS();
    bool ZapiszDoPlikuUPS();

    // The tracking answer, asked once per item object.
    TSledzenie SprawdzStatusPP();

private:
    TZbiorowka* zbiorowka_ = nullptr;
    bool zDokumentu_ = false;
    bool maStatus_ = false;
    TSledzenie status_;
};

TBazaX1* BazaZbiorowek();
void ZarejestrujPoczte();
