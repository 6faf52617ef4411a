#pragma once
// Card and BLIK payments ("PłatnościElektroniczne.wox", store 64): the terminal receipt's card
// data, the operation's amount in its currency, the acquirer's commission and the document the
// payment settles. The document counts the net amount (złoty value less commission) as paid.
#include "registers/woxdef_Waluty.h"
#include "store/WoxGenericList.h"

class TFaktura;

constexpr quint16 PlatnoscKartaClassId = 13681;
constexpr quint16 PlatnoscKartaStaraClassId = 13682;

class T_PlatnoscKarta : public TwoxGenericItem {
    WOX_CLASS(T_PlatnoscKarta, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    Currency KwotaOperacji() const { return GetCurrency(1); }
    void SetKwotaOperacji(Currency v) { SetCurrency(1, v); }
    Currency Prowizja() const { return GetCurrency(2); }
    void SetProwizja(Currency v) { SetCurrency(2, v); }
    Currency _Kurs() const { return GetCurrency(3); }
    void Set_Kurs(Currency v) { SetCurrency(3, v); }
    TDateTime DataOperacji() const { return GetDateTime(0); }
    void SetDataOperacji(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataPreautoryzacji() const { return GetDateTime(1); }
    void SetDataPreautoryzacji(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataAutoryzacji() const { return GetDateTime(2); }
    void SetDataAutoryzacji(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataRozliczenia() const { return GetDateTime(3); }
    void SetDataRozliczenia(TDateTime v) { SetDateTime(3, v); }
    TDateTime DataKursu() const { return GetDateTime(4); }
    void SetDataKursu(TDateTime v) { SetDateTime(4, v); }
    QString GUID_Faktury() const { return GetString(0); }
    void SetGUID_Faktury(const QString& v) { SetString(0, v); }
    QString AUTH() const { return GetString(1); }
    void SetAUTH(const QString& v) { SetString(1, v); }
    QString Brand() const { return GetString(2); }
    void SetBrand(const QString& v) { SetString(2, v); }
    QString BIN() const { return GetString(3); }
    void SetBIN(const QString& v) { SetString(3, v); }
    QString Last6() const { return GetString(5); }
    void SetLast6(const QString& v) { SetString(5, v); }
    QString Wyciag() const { return GetString(6); }
    void SetWyciag(const QString& v) { SetString(6, v); }
    QString Tabela() const { return GetString(7); }
    void SetTabela(const QString& v) { SetString(7, v); }
    QString Numer() const { return GetString(8); }
    void SetNumer(const QString& v) { SetString(8, v); }
    QString Opis() const { return GetString(9); }
    void SetOpis(const QString& v) { SetString(9, v); }
    qint32 intWaluta() const { return GetInteger(0); }
    void SetintWaluta(qint32 v) { SetInteger(0, v); }
    bool Preautoryzacja() const { return GetBoolean1(0); }
    void SetPreautoryzacja(bool v) { SetBoolean1(0, v); }
    bool Autoryzacja() const { return GetBoolean1(1); }
    void SetAutoryzacja(bool v) { SetBoolean1(1, v); }
    bool CVC() const { return GetBoolean1(2); }
    void SetCVC(bool v) { SetBoolean1(2, v); }
    bool MOTO() const { return GetBoolean1(3); }
    void SetMOTO(bool v) { SetBoolean1(3, v); }
    bool Blik() const { return GetBoolean1(4); }
    void SetBlik(bool v) { SetBoolean1(4, v); }
    bool Rozliczono() const { return GetBoolean1(5); }
    void SetRozliczono(bool v) { SetBoolean1(5, v); }
};

class TPlatnoscKarta : public T_PlatnoscKarta {
    WOX_CLASS(TPlatnoscKarta, T_PlatnoscKarta)
public:
    // Dated today.
    explicit TPlatnoscKarta(int mode = 0, TwoxSimpleObject* owner = nullptr);
    static TPlatnoscKarta* CreateDlaDokumentu(int mode, TFaktura* dokument, TwoxSimpleObject* owner);

    // A sales, advance, purchase, cost or RR document by GUID; never cached.
    TFaktura* Dokument() const;
    void PowiazZDokumentem(TFaktura* dokument);

    bool Zloty() const { return intWaluta() == 0; }
    TWaluta* Waluta() const;
    QString KodWaluty() const;
    void SetKodWaluty(const QString& kod);
    Currency Kurs() const;
    Currency NaZlote() const;
    // The net transaction: the złoty value less the commission.
    Currency Kwota() const;
    // What the document counts as paid: the net amount, never below 0.
    Currency KwotaZaliczana() const;
    Currency ProwizjaEfektywna() const;
    QString Typ() const;
    QString OpisFaktury() const;
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;
    int DniPoTerminie() const;
    Currency ProcentFaktury() const;
    bool BrakKursu() const { return !Zloty() && Kurs().isZero(); }
    // Raises the Polish message when a foreign payment has no rate for its day.
    void SprawdzKurs() const;
    // The same for the operation day an editor holds, before it is written: nothing is stored.
    void SprawdzKursNaDzien(TDateTime dataOperacji) const;

    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;

private:
    TWalutaRekordu waluta_;
};

// The payments store, made on first use.
TBazaX1* BazaPlatnosciElektronicznych();
// The active (not deleted) payments of a document, by its GUID, oldest operation first.
QList<TPlatnoscKarta*> PlatnosciKartaDokumentu(const QString& guidDokumentu);

// The window of one payment; empty: cannot be edited (false).
struct TPlatnosciKartaHooks {
    std::function<bool(TPlatnoscKarta& platnosc)> Edytuj;
    // The purchase or cost document the user picks (the purchases sit above the payments);
    // cancelling aborts silently.
    std::function<TFaktura*()> WybierzZakup;
};
extern TPlatnosciKartaHooks PlatnosciKartaHooks;

void ZarejestrujPlatnosciKarta();
