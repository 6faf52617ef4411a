#pragma once
// Returnable packaging deposits: one case per sales invoice whose goods came in packaging that
// must be taken back. The buyer is charged a tenth of the invoice (a charge note), credited
// when the packaging returns (a credit note) and the case is finally settled; the notes are
// numbered in their own series and printed from their templates.
#include "store/woxDef_Items.h"

#include <functional>

class TBazaX1;
class TFaktura;
class TGenTowarUsluga;

constexpr quint16 OpakowanieClassId = 11779;
constexpr int BazaOpakowanNumer = 60;

class T_Opakowanie : public TBaseItem {
    WOX_CLASS(T_Opakowanie, TBaseItem)
public:
    using TBaseItem::TBaseItem;

    QString NumerFaktury() const { return GetString(0); }
    void SetNumerFaktury(const QString& v) { SetString(0, v); }
    QString NumerObciazenia() const { return GetString(1); }
    void SetNumerObciazenia(const QString& v) { SetString(1, v); }
    QString NumerUznania() const { return GetString(2); }
    void SetNumerUznania(const QString& v) { SetString(2, v); }
    QString NumerRozliczenia() const { return GetString(3); }
    void SetNumerRozliczenia(const QString& v) { SetString(3, v); }
    QString Uwagi() const { return GetString(4); }
    void SetUwagi(const QString& v) { SetString(4, v); }
    // The invoice the case was filled from, marked as settled for deposits when the case is stored.
    QString GUID_Faktury() const { return GetString(5); }
    void SetGUID_Faktury(const QString& v) { SetString(5, v); }
    TDateTime DataFaktury() const { return GetDateTime(0); }
    void SetDataFaktury(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataObciazenia() const { return GetDateTime(1); }
    void SetDataObciazenia(TDateTime v) { SetDateTime(1, v); }
    TDateTime TerminRozliczenia() const { return GetDateTime(2); }
    void SetTerminRozliczenia(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataUznania() const { return GetDateTime(3); }
    void SetDataUznania(TDateTime v) { SetDateTime(3, v); }
    TDateTime DataRozliczenia() const { return GetDateTime(4); }
    void SetDataRozliczenia(TDateTime v) { SetDateTime(4, v); }
    Currency KwotaFaktury() const { return GetCurrency(0); }
    void SetKwotaFaktury(Currency v) { SetCurrency(0, v); }
    Currency KwotaObciazenia() const { return GetCurrency(1); }
    void SetKwotaObciazenia(Currency v) { SetCurrency(1, v); }
    Currency KwotaUznania() const { return GetCurrency(2); }
    void SetKwotaUznania(Currency v) { SetCurrency(2, v); }
    Currency KwotaRozliczenia() const { return GetCurrency(3); }
    void SetKwotaRozliczenia(Currency v) { SetCurrency(3, v); }
    bool Obciazono() const { return GetBoolean1(0); }
    void SetObciazono(bool v) { SetBoolean1(0, v); }
    bool Uznano() const { return GetBoolean1(1); }
    void SetUznano(bool v) { SetBoolean1(1, v); }
    bool Rozliczono() const { return GetBoolean1(2); }
    void SetRozliczono(bool v) { SetBoolean1(2, v); }
};

class TOpakowanie : public T_Opakowanie {
    WOX_CLASS(TOpakowanie, T_Opakowanie)
public:
    using T_Opakowanie::T_Opakowanie;

    int IlePozycji() const;
    TGenTowarUsluga* Pozycja(int i) const;
    // The deposits of the packaging items summed.
    Currency SumaKaucji() const;

    void WystawObciazenie();
    void WystawUznanie();
    // Fills the case from a sales invoice (nullptr: the user picks one) and charges at once.
    void WstawFakture(TFaktura* faktura);
    void Status(QString& tekst) const;
    QString StatusTekst() const;
    virtual bool DrukujNoteObciazeniowa();
    virtual bool DrukujNoteUznaniowa();

    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    TNumerowanie* GetNumerowanie() override;
    TIndeks* BuildIndeks() override;
    // The invoice the case was filled from is marked once the case reaches its store, so that
    // no second case charges it.
    void PrzedZapisemDoBazy(TBazaX1& store) override;

private:
    void oznaczFakture();
    QString nastepnyNumerNoty();
};

struct TOpakowaniaHooks {
    // The case's window; True when closed with "Gotowe". Empty: not editable.
    std::function<bool(TOpakowanie&)> OknoOpakowania;
};
extern TOpakowaniaHooks OpakowaniaHooks;

// "OpakowaniaNiebezpieczne.wox", made at registration.
TBazaX1* BazaOpakowan();
void ZarejestrujOpakowania();
