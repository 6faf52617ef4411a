#pragma once
// The company's own bank accounts ("Moje Konto.wox", store 52), each with its opening balance
// and its transactions (credits and debits) kept inside the account's record. An account shows
// its balance, and every transaction its running balance; a transaction may name the invoice
// and the payment it concerns.
#include "store/woxDef_Items.h"

class TDane;
class TFaktura;
class TKontoBankowe;
class TWplata;
class TWoxList;
class TwoxTempList;

constexpr quint16 KontoBankoweClassId = 5431;
constexpr quint16 TransakcjaClassId = 5432;
constexpr int BazaMojeKontoNumer = 52;

class T_KontoBankowe : public tWoxBigItem {
    WOX_CLASS(T_KontoBankowe, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString Nazwa() const { return GetString(0); }
    void SetNazwa(const QString& v) { SetString(0, v); }
    QString Nr() const { return GetString(1); }
    void SetNr(const QString& v) { SetString(1, v); }
    QString Bank() const { return GetString(4); }
    void SetBank(const QString& v) { SetString(4, v); }
    qint32 Waluta() const { return GetInteger(1); }
    void SetWaluta(qint32 v) { SetInteger(1, v); }
    Currency SaldoPoczatkowe() const { return GetCurrency(0); }
    void SetSaldoPoczatkowe(Currency v) { SetCurrency(0, v); }
    TDateTime DataOtwarcia() const { return GetDateTime(0); }
    void SetDataOtwarcia(TDateTime v) { SetDateTime(0, v); }
};

class TKontoBankowe : public T_KontoBankowe {
    WOX_CLASS(TKontoBankowe, T_KontoBankowe)
public:
    explicit TKontoBankowe(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TKontoBankowe() override;

    TDane* Dane();
    TWoxList* ListaTransakcji() const { return transakcje_; }
    // The balance on the day (0: with every transaction), writing each counted transaction's
    // running balance.
    Currency SaldoNaDzien(TDateTime dzien);
    Currency Saldo() const { return const_cast<TKontoBankowe*>(this)->SaldoNaDzien(0); }
    bool Zloty() const { return Waluta() == 0; }
    virtual QString GetKodWaluty() const;
    QString KodWaluty() const { return GetKodWaluty(); }
    // Transactions passing the filter and the dates (0: no limit), oldest booking first; the
    // caller frees the list.
    TwoxTempList* Transakcje(const QString& filtr, bool zUsunietymi, TDateTime od, TDateTime doDnia);
    int RodzajKolumnyKwot() const { return Zloty() ? 6 : 2; }
    // The bank's glyph as an HTML image tag; empty for no glyph.
    virtual QString ObrazekBanku() const;
    virtual QString TekstKwoty(Currency kwota) const;
    virtual QString FormatKwoty() const;
    virtual QString TekstZlotych(Currency kwota) const;
    virtual Currency NaZlote(Currency kwota) const;
    virtual int NumerObrazkaBanku() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;

private:
    TWoxList* transakcje_ = nullptr;
    TWoxList* dodatkowa_ = nullptr;
};

// Account kinds without behaviour of their own, and the older kinds still read.
#define WOX_KONTO_RODZAJ(Nazwa)                  \
    class Nazwa : public TKontoBankowe {         \
        WOX_CLASS(Nazwa, TKontoBankowe)          \
    public:                                      \
        using TKontoBankowe::TKontoBankowe;      \
    };
WOX_KONTO_RODZAJ(TKontoKartaKredytowa)
WOX_KONTO_RODZAJ(TKontoKredyt)
WOX_KONTO_RODZAJ(TKontoLokata)
WOX_KONTO_RODZAJ(T_ex_KontoKartaCharge)
WOX_KONTO_RODZAJ(T_ex_KontoBudzet)
WOX_KONTO_RODZAJ(T_ex_KontoMalaFirma)
WOX_KONTO_RODZAJ(T_ex_KontoAkcje)
WOX_KONTO_RODZAJ(T_ex_KontoPunkty)
#undef WOX_KONTO_RODZAJ

class T_ex_RegulaKonta : public TwoxGenericItem {
    WOX_CLASS(T_ex_RegulaKonta, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};

class T_Transakcja : public TwoxGenericItem {
    WOX_CLASS(T_Transakcja, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Tytulem() const { return GetString(0); }
    void SetTytulem(const QString& v) { SetString(0, v); }
    QString Opis() const { return GetString(2); }
    void SetOpis(const QString& v) { SetString(2, v); }
    QString Numer() const { return GetString(7); }
    void SetNumer(const QString& v) { SetString(7, v); }
    QString GUID_Faktury() const { return GetString(8); }
    void SetGUID_Faktury(const QString& v) { SetString(8, v); }
    QString GUID_Wplaty() const { return GetString(9); }
    void SetGUID_Wplaty(const QString& v) { SetString(9, v); }
    Currency Winien() const { return GetCurrency(0); }
    void SetWinien(Currency v) { SetCurrency(0, v); }
    Currency Ma() const { return GetCurrency(1); }
    void SetMa(Currency v) { SetCurrency(1, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataKsiegowania() const { return GetDateTime(1); }
    void SetDataKsiegowania(TDateTime v) { SetDateTime(1, v); }
    bool Potwierdzona() const { return GetBoolean1(0); }
    void SetPotwierdzona(bool v) { SetBoolean1(0, v); }
};

class TTransakcja : public T_Transakcja {
    WOX_CLASS(TTransakcja, T_Transakcja)
public:
    using T_Transakcja::T_Transakcja;
    // A transaction of the account, copied from the source when given; both dates today.
    static TTransakcja* CreateWKoncie(int mode, TTransakcja* zrodlo, TKontoBankowe* konto, TwoxSimpleObject* owner);

    TDane* Dane();
    // Credits positive; Ma and Winien are first rounded to grosze and kept so.
    virtual Currency GetKwota();
    virtual Currency GetKwotaPLN();
    TFaktura* Faktura() const;
    TWplata* Wplata() const;
    TKontoBankowe* Konto() const;
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;
    QString TytulWplaty() const;
    TDateTime DataWplaty() const;
    QString NumerKPWplaty() const;
    Currency SaldoBiezace() const { return Saldo; }

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void SetModified(bool value) override;
    bool EdytujProsto() override;

    // The running balance after this transaction, written by SaldoNaDzien.
    Currency Saldo;

private:
    mutable TKontoBankowe* konto_ = nullptr;
    mutable TFaktura* faktura_ = nullptr;
    mutable TWplata* wplata_ = nullptr;
};

// The store of the accounts, made on first use.
TBazaX1* BazaKontBankowych();

// The account and transaction windows; empty: cannot be edited (false).
struct TKontaBankoweHooks {
    std::function<bool(TKontoBankowe& konto)> EdytujKonto;
    std::function<bool(TTransakcja& transakcja)> EdytujTransakcje;
};
extern TKontaBankoweHooks KontaBankoweHooks;

void ZarejestrujKontaBankowe();
