#pragma once
// Receipts and fiscal reports: the receipt TParagon and the fiscal receipt TParFiskalny (sales
// documents of their own store), the daily or monthly fiscal report TRaportFiskalny entered by
// hand, issuing an invoice for a receipt, and the stores that keep them.
#include "documents/Wox_dm_Faktury.h"
#include "store/WoxGenericList.h"

#include <functional>

class TBazaX1;

constexpr quint16 ParagonClassId = 4048;
constexpr quint16 ParFiskalnyClassId = 4045;
constexpr quint16 RaportFiskalnyClassId = 11773;

class TParagon : public TFaktura {
    WOX_CLASS(TParagon, TFaktura)
public:
    explicit TParagon(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // A receipt issues stock itself, whatever an invoice would do.
    int KierunekMagazynowy() const override { return 1; }
    QString GetNazwaDokumentu() const override { return QStringLiteral("Paragon"); }
    bool EdytujProsto() override;
    int WybierzZWlasnejBazy() override { return 62; }

    // Fiscalises the receipt; a plain receipt goes as any sales document does.
    virtual bool Fiskalizuj();

    // A sales invoice for a fiscalised receipt, stored with a payment that settles it; nullptr
    // when the user declines. Raises when the receipt does not allow one.
    TFaktura* WystawFaktureDoParagonu();
    // The correction of a receipt that is a simplified invoice (scheme B), stored with the
    // invoices; nullptr when the user cancels.
    TFaktura* KorektaFakturyUproszczonej();
};

class TParFiskalny : public TParagon {
    WOX_CLASS(TParFiskalny, TParagon)
public:
    explicit TParFiskalny(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // A fiscal receipt for a buyer with the NIP, written into the recipient.
    static TParFiskalny* CreateZNIP(const QString& nip);

    QString GetNazwaDokumentu() const override { return QStringLiteral("Paragon fiskalny"); }
    bool Fiskalizuj() override;
};

// Stored values of a fiscal report.
class T_RaportFiskalny : public TwoxGenericItem {
    WOX_CLASS(T_RaportFiskalny, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool Automatyczny() const { return GetBoolean1(0); }
    void SetAutomatyczny(bool v) { SetBoolean1(0, v); }
    bool Miesieczny() const { return GetBoolean1(1); }
    void SetMiesieczny(bool v) { SetBoolean1(1, v); }
    bool Zwrot() const { return GetBoolean1(3); }
    void SetZwrot(bool v) { SetBoolean1(3, v); }
    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Uwagi() const { return GetString(1); }
    void SetUwagi(const QString& v) { SetString(1, v); }
    QString NazwaTowaru() const { return GetString(2); }
    void SetNazwaTowaru(const QString& v) { SetString(2, v); }
    QString OpisTowaru() const { return GetString(3); }
    void SetOpisTowaru(const QString& v) { SetString(3, v); }
    QString NumerOryginalny() const { return GetString(4); }
    void SetNumerOryginalny(const QString& v) { SetString(4, v); }
    QString NumerProtokolu() const { return GetString(5); }
    void SetNumerProtokolu(const QString& v) { SetString(5, v); }
    QString GTU() const { return GetString(6); }
    void SetGTU(const QString& v) { SetString(6, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataZwrotu() const { return GetDateTime(7); }
    void SetDataZwrotu(TDateTime v) { SetDateTime(7, v); }
    Currency Netto22_23() const { return GetCurrency(0); }
    void SetNetto22_23(Currency v) { SetCurrency(0, v); }
    Currency Netto7_8() const { return GetCurrency(1); }
    void SetNetto7_8(Currency v) { SetCurrency(1, v); }
    Currency Netto3_5() const { return GetCurrency(2); }
    void SetNetto3_5(Currency v) { SetCurrency(2, v); }
    Currency Netto0() const { return GetCurrency(3); }
    void SetNetto0(Currency v) { SetCurrency(3, v); }
    Currency NettoZW() const { return GetCurrency(4); }
    void SetNettoZW(Currency v) { SetCurrency(4, v); }
    Currency NettoNP() const { return GetCurrency(5); }
    void SetNettoNP(Currency v) { SetCurrency(5, v); }
    Currency VAT22_23() const { return GetCurrency(6); }
    void SetVAT22_23(Currency v) { SetCurrency(6, v); }
    Currency VAT7_8() const { return GetCurrency(7); }
    void SetVAT7_8(Currency v) { SetCurrency(7, v); }
    Currency VAT3_5() const { return GetCurrency(8); }
    void SetVAT3_5(Currency v) { SetCurrency(8, v); }
};

class TRaportFiskalny : public T_RaportFiskalny {
    WOX_CLASS(TRaportFiskalny, T_RaportFiskalny)
public:
    explicit TRaportFiskalny(int mode = 0, TwoxSimpleObject* owner = nullptr);

    Currency RazemNetto() const;
    Currency RazemVAT() const;
    Currency RazemBrutto() const { return RazemNetto() + RazemVAT(); }
    QString Oznaczenie() const;
    QString Rodzaj() const;
    QString NazwaObiektu() const;

    QString GetNazwaObiektu() override { return NazwaObiektu(); }
    void Sumy(TSumy& totals) override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

// The windows of receipts and reports, registered by the sales windows at start.
struct TParagonyHooks {
    std::function<bool(TParagon&)> OknoParagonu;
    std::function<bool(TRaportFiskalny&)> OknoRaportu;
    // The invoice editor: an invoice for a receipt is shown in it before it is stored. Without
    // one the invoice is stored as made.
    std::function<bool(TFaktura&)> EdytorFaktury;
};
extern TParagonyHooks ParagonyHooks;

// A new fiscal receipt, plain or for the buyer's NIP (checked first): made with today's dates,
// gross prices and cash, edited in the receipt window, fiscalised there and stored. Any error
// or cancel takes it back completely, its stock movements included; then nullptr.
TParFiskalny* WystawNowyParagon(const QString* nip);
// "Wystaw i fiskalizuj" of the receipt window: true when the window may close with OK.
bool WystawIFiskalizuj(TParagon& paragon);

// What the receipt entry box asked of a picked goods item.
struct TWpisPozycjiParagonu {
    QString Nazwa, Jm;
    Currency Cena, Ilosc;
    bool Usluga = false;
};
// A picked goods item as a receipt line: the entered name, unit, price and service flag, the
// quantity as the starting quantity (no stock movement of its own), the item's EAN and rate and
// its warehouse link. A line from the services picker (zUslug) is a TUsluga without the link.
TTowar* DodajPozycjeZWyboru(TParagon& paragon, TTowar& towar, const TWpisPozycjiParagonu& wpis, bool zUslug);
// A line of the goods item found by EAN: linked to it, with the entered price, and the quantity
// set as the line's quantity, which records its stock movement.
TTowar* DodajPozycjeZEAN(TParagon& paragon, TTowar& towar, Currency cena, Currency ilosc);

TBazaX1* BazaParagonow();
TBazaX1* BazaRaportowFiskalnych();
// "Wybierz paragon fiskalny" over the fiscal receipts, newest first; nothing chosen is the
// silent cancel.
TParFiskalny* WybierzParagonFiskalny();
// Registers the receipt and report classes and opens their stores.
void ZarejestrujParagony();
