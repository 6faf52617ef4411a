#pragma once
// Bank transfer orders of "Przelewy.wox" (store 73, with one extra file per year): the plain
// transfer with its split-payment fields, the ZUS, tax, tenant's and postal kinds, the quick tax
// payments the tax-transfer window offers, and the two home-banking line formats (Elixir-O and
// Videotel) the transfers list appends to.
#include "store/woxDef_Items.h"

#include <functional>

class TCustomWoxStrings;
class TDane;

constexpr int BazaPrzelewowNumer = 73;

class T_Przelew : public tWoxBigItem {
    WOX_CLASS(T_Przelew, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString Tytulem() const { return GetString(0); }
    void SetTytulem(const QString& v) { SetString(0, v); }
    QString zusTypIDuzup() const { return GetString(1); }
    QString zusIDuzup() const { return GetString(2); }
    QString zusTypWplaty() const { return GetString(3); }
    QString zusNrDekl() const { return GetString(4); }
    QString zusDeklaracja() const { return GetString(5); }
    QString zusNrDecyzji() const { return GetString(6); }
    QString podTypID() const { return GetString(1); }
    void SetpodTypID(const QString& v) { SetString(1, v); }
    QString podID() const { return GetString(2); }
    void SetpodID(const QString& v) { SetString(2, v); }
    QString podFormularz() const { return GetString(3); }
    void SetpodFormularz(const QString& v) { SetString(3, v); }
    QString podZobowiazanie() const { return GetString(4); }
    void SetpodZobowiazanie(const QString& v) { SetString(4, v); }
    QString podOkres() const { return GetString(5); }
    void SetpodOkres(const QString& v) { SetString(5, v); }
    QString NIP() const { return GetString(8); }
    void SetNIP(const QString& v) { SetString(8, v); }
    QString Faktura() const { return GetString(9); }
    void SetFaktura(const QString& v) { SetString(9, v); }
    QString GUID_Faktury() const { return GetString(10); }
    QString GUID_Naliczenia() const { return GetString(11); }
    Currency Kwota() const { return GetCurrency(0); }
    void SetKwota(Currency v) { SetCurrency(0, v); }
    Currency VAT() const { return GetCurrency(9); }
    void SetVAT(Currency v) { SetCurrency(9, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    bool Gotowkowy() const { return GetBoolean1(1); }
    void SetGotowkowy(bool v) { SetBoolean1(1, v); }
    bool DrukujKwote() const { return GetBoolean1(2); }
    void SetDrukujKwote(bool v) { SetBoolean1(2, v); }
    bool DrukujDate() const { return GetBoolean1(3); }
    void SetDrukujDate(bool v) { SetBoolean1(3, v); }
    bool Split() const { return GetBoolean1(4); }
    void SetSplit(bool v) { SetBoolean1(4, v); }
    bool Zrealizowany() const { return GetBoolean1(7); }
    void SetZrealizowany(bool v) { SetBoolean1(7, v); }
    bool Planowany() const { return GetBoolean1(8); }
    void SetPlanowany(bool v) { SetBoolean1(8, v); }
};

class TPrzelew : public T_Przelew {
    WOX_CLASS(TPrzelew, T_Przelew)
public:
    // Dated today, amount and date printed, neither cash nor planned; the sender is the own company.
    explicit TPrzelew(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // A copy of every stored field and both parties, dated today, neither planned nor done.
    static TPrzelew* CreateKopia(int mode, TPrzelew* zrodlo, TwoxSimpleObject* owner);
    static class TPrzelewPodatki* CreateKopiaPodatkowa(int mode, TPrzelew* zrodlo, TwoxSimpleObject* owner);

    TDane* Nadawca();
    TDane* Odbiorca();
    virtual QString GetNazwaOdbiorcy();
    QString NazwaOdbiorcy() const { return const_cast<TPrzelew*>(this)->GetNazwaOdbiorcy(); }
    virtual QString IkonaHtml() const;
    virtual QString RodzajPrzelewu() const;
    virtual QString RekordVideotel();
    // The title a Videotel line carries: the tax and ZUS kinds build theirs from their fields.
    virtual QString TytulVideotel();

    // Append the transfer's line to the file (made with its folder when missing).
    void DopiszElixirO(const QString& plik);
    void DopiszVideotel(const QString& plik);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    bool IsWystawiany() const override { return true; }
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override { return false; }
};

class TPrzelewZUS : public TPrzelew {
    WOX_CLASS(TPrzelewZUS, TPrzelew)
public:
    using TPrzelew::TPrzelew;
    static TPrzelewZUS* CreateKopia(int mode, TPrzelewZUS* zrodlo, TwoxSimpleObject* owner);
    QString GetNazwaOdbiorcy() override { return QStringLiteral("ZUS"); }
    QString IkonaHtml() const override;
    QString RodzajPrzelewu() const override { return QStringLiteral("ZUS"); }
    QString TytulVideotel() override;
    bool EdytujProsto() override { return false; }
};

class TPrzelewLokator : public TPrzelew {
    WOX_CLASS(TPrzelewLokator, TPrzelew)
public:
    using TPrzelew::TPrzelew;
    QString RodzajPrzelewu() const override { return QStringLiteral("lokator"); }
};

class TPrzelewPodatki : public TPrzelew {
    WOX_CLASS(TPrzelewPodatki, TPrzelew)
public:
    using TPrzelew::TPrzelew;
    QString IkonaHtml() const override;
    QString RodzajPrzelewu() const override { return QStringLiteral("podatki"); }
    QString TytulVideotel() override;
    bool EdytujProsto() override;
};

class TPrzekazPocztowy : public TPrzelew {
    WOX_CLASS(TPrzekazPocztowy, TPrzelew)
public:
    using TPrzelew::TPrzelew;
};

// ---- quick tax payments ----

struct TSzybkaPlatnoscPodatki {
    bool Ok = false;
    TDateTime Termin = 0;
    QString Rok;
    QString Okres;
    QString Formularz;
};

// The eight quick payments, each line's Info holding its code.
void ListaSzybkichPlatnosci(TCustomWoxStrings& lista);
TSzybkaPlatnoscPodatki SzybkaPlatnoscPodatki(int kod);
// "Za okres:" of the tax-transfer window: 26M05 for May 2026, 26K01 for its first quarter.
QString OkresSzybkiejPlatnosci(int kod, TDateTime termin);

// The split-payment rules of a transfer window's "Gotowe": the first broken one is raised.
void SprawdzPrzelew(const QString& tytul, Currency kwota, Currency vat, const QString& faktura, const QString& nip);
// A tax transfer's title: form, period, identifier type and identifier.
QString TytulPrzelewuPodatkowego(const QString& formularz, const QString& okres, const QString& typID, const QString& id);

// ---- bank files ----

// The 8-digit bank settlement number of an account.
QString NumerRozliczeniowyKonta(const QString& konto);
// The bank of the account from the bank directory: "-" when unknown, the settlement number in
// brackets when the directory is empty.
QString NazwaBankuKonta(const QString& konto);
QString ElixirORekord(TDane* nadawca, TDane* odbiorca, const QString& tytul, TDateTime data, Currency kwota, bool split,
                      Currency vat, const QString& nip, const QString& faktura);
QString PoleVideotel(int n, int w, QString tekst);
// Appends the line and CR LF to the file in Windows-1250.
void DopiszLiniePrzelewu(const QString& plik, const QString& linia);

// The store of transfers with its yearly files, made on first use.
TBazaX1* BazaPrzelewow();

// The two transfer windows; empty: the transfer cannot be edited (false).
struct TPrzelewyHooks {
    std::function<bool(TPrzelew& przelew)> EdytujPrzelew;
    std::function<bool(TPrzelewPodatki& przelew)> EdytujPrzelewPodatkowy;
};
extern TPrzelewyHooks PrzelewyHooks;

void ZarejestrujPrzelewy();
