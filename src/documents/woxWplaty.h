#pragma once
// Payments and receivables of the settlements store ("Rozliczenia.wox"): a payment records
// money received for a document, a receivable an amount due. A payment made in the document
// editor waits in the document's own list until it is moved to the store; from then on it
// finds its document again by GUID. Cancelled and deleted items count nowhere.
#include "store/woxDef_Items.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <functional>

class TFaBazowa;
class TFaktura;
class TwoxObjectList;
class TwoxTempList;

constexpr quint16 NaleznoscClassId = 721;
constexpr quint16 WplataClassId = 725;
constexpr int BazaRozliczenNumer = 77;


class T_Naleznosc : public TWoxMikroItem {
    WOX_CLASS(T_Naleznosc, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    bool Zaplacona() const { return GetMikroBoolean(0); }
    void SetZaplacona(bool v) { SetMikroBoolean(0, v); }
    bool Anulowana() const { return GetMikroBoolean(1); }
    void SetAnulowana(bool v) { SetMikroBoolean(1, v); }
    bool Przelew() const { return GetMikroBoolean(2); }
    void SetPrzelew(bool v) { SetMikroBoolean(2, v); }
    bool FunduszPromocji() const { return GetMikroBoolean(3); }
    void SetFunduszPromocji(bool v) { SetMikroBoolean(3, v); }
    bool Karta() const { return GetMikroBoolean(4); }
    void SetKarta(bool v) { SetMikroBoolean(4, v); }
    bool ToSaOdsetki() const { return GetMikroBoolean(6); }
    void SetToSaOdsetki(bool v) { SetMikroBoolean(6, v); }
    QString Tytulem() const { return GetMikroString(0); }
    void SetTytulem(const QString& v) { SetMikroString(0, v); }
    QString Uwagi() const { return GetMikroString(1); }
    void SetUwagi(const QString& v) { SetMikroString(1, v); }
    QString NumerDokumentu() const { return GetMikroString(2); }
    void SetNumerDokumentu(const QString& v) { SetMikroString(2, v); }
    QString GUID_Faktury() const { return GetMikroString(4); }
    void SetGUID_Faktury(const QString& v) { SetMikroString(4, v); }
    QString PoleForma() const { return GetMikroString(5); }
    void SetPoleForma(const QString& v) { SetMikroString(5, v); }
    QString GUID_Transakcji() const { return GetMikroString(6); }
    void SetGUID_Transakcji(const QString& v) { SetMikroString(6, v); }
    QString GUID_KP() const { return GetMikroString(7); }
    void SetGUID_KP(const QString& v) { SetMikroString(7, v); }
    Currency Kwota() const { return GetMikroCurrency(0); }
    void SetKwota(Currency v) { SetMikroCurrency(0, v); }
    Currency Zaplacono() const { return GetMikroCurrency(1); }
    void SetZaplacono(Currency v) { SetMikroCurrency(1, v); }
    TDateTime Data() const { return GetMikroDateTime(0); }
    void SetData(TDateTime v) { SetMikroDateTime(0, v); }
    TDateTime DataZaplaty() const { return GetMikroDateTime(1); }
    void SetDataZaplaty(TDateTime v) { SetMikroDateTime(1, v); }
    TDateTime PoleDataFaktury() const { return GetMikroDateTime(2); }
    void SetPoleDataFaktury(TDateTime v) { SetMikroDateTime(2, v); }
    TDateTime Termin() const { return GetMikroDateTime(3); }
    void SetTermin(TDateTime v) { SetMikroDateTime(3, v); }
};

class T_WplataNaleznosc : public T_Naleznosc {
    WOX_CLASS(T_WplataNaleznosc, T_Naleznosc)
public:
    // The date is today unless the record is read from a stream.
    explicit T_WplataNaleznosc(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // Binds the item to a document (nullptr only clears the link).
    void PrzypiszDoDokumentu(TFaBazowa* dokument);
    // The document by its GUID in the trade stores, else the document whose list holds the item.
    TFaktura* Dokument() const;
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;
    virtual QString GetNazwa() const { return QString(); }
    QString Nazwa() const { return GetNazwa(); }
    // An item cancelled or deleted counts nowhere.
    bool Aktywna() const { return !Anulowana() && !GetUsuniety(); }

    TIndeks* BuildIndeks() override;

    // Running balance written by ObliczSalda.
    Currency Saldo;
};

class TNaleznosc : public T_WplataNaleznosc {
    WOX_CLASS(TNaleznosc, T_WplataNaleznosc)
public:
    using T_WplataNaleznosc::T_WplataNaleznosc;
    static TNaleznosc* CreateZDanymi(int mode, TwoxSimpleObject* owner, bool zaplacona, const QString& tytulem,
                                     const QString& numerDokumentu, Currency kwota, TDateTime data, TDateTime termin);
    static TNaleznosc* CreateZFaktury(int mode, TwoxSimpleObject* owner, TFaktura* faktura);
    static TNaleznosc* CreateKopia(int mode, TwoxSimpleObject* owner, TWoxBaseObject* source);
    QString GetNazwa() const override { return QStringLiteral("należność"); }
    // The receivable window; true when accepted.
    bool EdytujProsto() override;
};

class TWplata : public T_WplataNaleznosc {
    WOX_CLASS(TWplata, T_WplataNaleznosc)
public:
    using T_WplataNaleznosc::T_WplataNaleznosc;
    static TWplata* CreateDoDokumentu(int mode, TwoxSimpleObject* owner, TFaBazowa* dokument);
    static TWplata* CreateZDanymi(int mode, TwoxSimpleObject* owner, const QString& tytulem, const QString& numerDokumentu,
                                  Currency kwota, TDateTime data, bool karta, bool przelew);
    static TWplata* CreateFundusz(int mode, TwoxSimpleObject* owner, TDateTime data, Currency kwota, int fundusz,
                                  TFaBazowa* dokument);
    static TWplata* CreateKopia(int mode, TwoxSimpleObject* owner, TWoxBaseObject* source);

    QString GetNazwa() const override;
    int NumerFunduszu() const;
    QString NazwaFunduszu() const { return NazwaFunduszuPromocji(NumerFunduszu()); }
    int DniPoTerminie() const;
    Currency ProcentFaktury() const;
    QString Forma() const;
    void SetForma(const QString& v) { SetPoleForma(v); }
    QString NumerKP() const;
    // The payment window; true when accepted.
    bool EdytujProsto() override;
};

// What the payments and receivables need of the windows and of the cash desk.
struct TRozliczeniaHooks {
    // The payment and receivable windows (the documents' windows install them); true when
    // accepted. Empty: the item cannot be edited on its own.
    std::function<bool(TWplata& wplata)> EdytujWplate;
    std::function<bool(TNaleznosc& naleznosc)> EdytujNaleznosc;
    // A cash receipt for the payment in the open cash report, opened in its editor and added
    // when the user accepts it; the receipt's GUID and number, an empty GUID when not accepted.
    // Empty: no cash desk, the window says so.
    std::function<void(TWplata& wplata, QString& guidKP, QString& numerKP)> WystawKP;
};
extern TRozliczeniaHooks RozliczeniaHooks;

// ---- Over lists (items deleted or cancelled never count; UpTo 0: no limit) ----
Currency SumaKwot(const TwoxObjectList* lista, TDateTime doDnia);
Currency SumaKwotNaleznosci(const TwoxObjectList* lista, bool tylkoNiezaplacone, TDateTime doDnia);
T_WplataNaleznosc* PierwszaAktywna(const TwoxObjectList* lista, bool pomijajZaplacone);
// Invoices add their gross, payments subtract, receivables add; each item gets the balance
// after it. Answers the final balance.
Currency ObliczSalda(const TwoxObjectList* lista);
int PorownajDatyZaplaty(const T_WoxBaseObject* a, const T_WoxBaseObject* b);
int PorownajTerminy(const T_WoxBaseObject* a, const T_WoxBaseObject* b);

// The settlements store, made on first use.
TBazaX1* BazaRozliczen();
void ZarejestrujKlasyRozliczen();
