#pragma once
// Payment demands and interest notes of "WezwaniaDoZaplaty.wox" (store 94): a recipient, copies of
// the receivables and payments taken into account, optional interest computed day by day, the
// costs and the statutory compensation in euro, printed from a template on an address page with a
// payment QR code. One is made for an invoice, for documents of one contractor, or empty.
#include "finance/woxKalkulatorOdsetkowy.h"
#include "store/woxDef_Items.h"

#include <functional>

class TDane;
class TFaktura;
class TNaleznosc;
class TNumerowanie;
class TWplata;
class TWoxList;
class TwoxObjectList;

constexpr int BazaWezwanNumer = 94;
constexpr quint16 WezwanieDoZaplatyClassId = 11767;
constexpr quint16 NotaOdsetkowaClassId = 11658;

class T_Wezwanie : public tWoxBigItem {
    WOX_CLASS(T_Wezwanie, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString Numer() const { return GetBigString(29); }
    void SetNumer(const QString& v) { SetBigString(29, v); }
    QString Tytulem() const { return GetBigString(28); }
    void SetTytulem(const QString& v) { SetBigString(28, v); }
    TDateTime Data() const { return GetBigDateTime(30); }
    void SetData(TDateTime v) { SetBigDateTime(30, v); }
    TDateTime Termin() const { return GetBigDateTime(29); }
    void SetTermin(TDateTime v) { SetBigDateTime(29, v); }
    TDateTime Wykonano() const { return GetBigDateTime(28); }
    void SetWykonano(TDateTime v) { SetBigDateTime(28, v); }
    Currency Kwota() const { return GetBigCurrency(30); }
    void SetKwota(Currency v) { SetBigCurrency(30, v); }
    Currency JuzZaplacono() const { return GetCurrency(1); }
    void SetJuzZaplacono(Currency v) { SetCurrency(1, v); }
    Currency KosztyWezwania() const { return GetCurrency(2); }
    void SetKosztyWezwania(Currency v) { SetCurrency(2, v); }
    Currency KwotaOdsetek() const { return GetCurrency(3); }
    void SetKwotaOdsetek(Currency v) { SetCurrency(3, v); }
    Currency ZaKolejnyDzien() const { return GetCurrency(4); }
    void SetZaKolejnyDzien(Currency v) { SetCurrency(4, v); }
    Currency PoleKursEUR() const { return GetCurrency(5); }
    void SetPoleKursEUR(Currency v) { SetCurrency(5, v); }
    bool Rozliczone() const { return GetBoolean1(0); }
    void SetRozliczone(bool v) { SetBoolean1(0, v); }
    bool PoleTylkoOdsetki() const { return GetBoolean1(2); }
    void SetPoleTylkoOdsetki(bool v) { SetBoolean1(2, v); }
    bool OdsetkiHandlowe() const { return GetBoolean1(4); }
    void SetOdsetkiHandlowe(bool v) { SetBoolean1(4, v); }
    bool Ostateczne() const { return GetBoolean1(5); }
    void SetOstateczne(bool v) { SetBoolean1(5, v); }
    bool KlauzulaoRejestrze() const { return GetBoolean1(6); }
    void SetKlauzulaoRejestrze(bool v) { SetBoolean1(6, v); }
    bool Rekompensata() const { return GetBoolean1(12); }
    void SetRekompensata(bool v) { SetBoolean1(12, v); }
    bool PoleMaObliczenia() const { return GetBoolean1(13); }
    QString Dodatkowe() const { return GetString(1); }
    void SetDodatkowe(const QString& v) { SetString(1, v); }
    QString ListaDokumentow() const { return GetString(2); }
    QString GUID_Faktury() const { return GetString(3); }
    void SetGUID_Faktury(const QString& v) { SetString(3, v); }
    QString OpisObliczen() const { return GetString(4); }
    void SetOpisObliczen(const QString& v) { SetString(4, v); }
    TDateTime DataOdsetek() const { return GetDateTime(0); }
    void SetDataOdsetek(TDateTime v) { SetDateTime(0, v); }
    TDateTime PoleDataKursuEUR() const { return GetDateTime(1); }
    void SetPoleDataKursuEUR(TDateTime v) { SetDateTime(1, v); }

protected:
    void SetPoleMaObliczenia(bool v) { SetBoolean1(13, v); }
};

class T_WezwanieBazowe : public T_Wezwanie {
    WOX_CLASS(T_WezwanieBazowe, T_Wezwanie)
public:
    // Dated today, with an empty list of entries.
    explicit T_WezwanieBazowe(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~T_WezwanieBazowe() override;

    // A document for one invoice; refusals are raised, a "no" cancels silently.
    static T_WezwanieBazowe* CreateDlaFaktury(const TwoxClass& klasa, int mode, TFaktura* faktura, TwoxSimpleObject* owner);
    // A document over the items (payments, receivables, invoices) of one recipient.
    static T_WezwanieBazowe* CreateZbiorcze(const TwoxClass& klasa, int mode, TwoxSimpleObject* owner, const TDane* odbiorca,
                                            const TwoxObjectList* pozycje, TRodzajOdsetek rodzaj, const QString& tytul,
                                            bool zWplatami);

    TDane* Odbiorca();
    TWoxList* Wpisy() const { return wpisy_; }
    TObliczeniaOdsetek* Obliczenia() const { return obliczenia_; }
    TWplata* Wplata(int i) const;
    TNaleznosc* Naleznosc(int i) const;
    void UstawObliczenia(TObliczeniaOdsetek* obliczenia);
    bool MaObliczenia() const { return obliczenia_ != nullptr; }

    // Derived values.
    virtual TFaktura* GetFaktura() const;
    virtual QString GetNazwa() const { return QStringLiteral("Wezwanie do zapłaty lub nota odsetkowa"); }
    virtual QString GetTytul() const;
    virtual QString MaskaWzorcow() const { return QString(); }
    virtual bool TylkoOdsetki() const { return false; }
    virtual bool ZKwotaGlowna() const { return false; }
    virtual Currency GetSumaNaleznosci() const;
    virtual Currency GetSumaWplat() const;
    virtual Currency GetSumaDoZaplaty() const;
    virtual bool MaKoszty() const { return !KosztyWezwania().isZero(); }
    virtual QString TekstWydruku();
    // Computes the interest of the document and, when the user agrees, keeps it.
    virtual void WstawObliczoneOdsetki(bool szczegoly);
    // The interest of the document's claim from its due date to its date; the payments it holds
    // lower the debt from their days on, so a debt paid late bears interest up to its payment.
    TObliczeniaOdsetek* ObliczOdsetki(bool szczegoly);
    // Takes the computation as the document's interest (its amount, day and description).
    void PrzyjmijObliczenia(TObliczeniaOdsetek* obliczenia);

    bool DoFaktury() const { return GetFaktura() != nullptr; }
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;
    QString Tytul() const { return GetTytul(); }
    QString Nazwa() const { return GetNazwa(); }
    int IleWplat() const;
    int IleNaleznosci() const;
    Currency SumaNaleznosci() const { return GetSumaNaleznosci(); }
    Currency SumaWplat() const { return GetSumaWplat(); }
    Currency SumaDoZaplaty() const { return GetSumaDoZaplaty(); }
    Currency Razem() const;
    TRodzajOdsetek RodzajOdsetek() const { return OdsetkiHandlowe() ? odHandlowe : odCywilne; }
    QString NazwaOdsetek() const;
    Currency RekompensataEUR() const;
    TDateTime DataKursuEUR() const;
    Currency KursEUR() const;
    Currency RekompensataZl() const;
    QString OpisKursuEUR() const;
    bool QRmozliwy() const;
    QString TekstQR() const;
    // Lines of three cells for the print; zrobiona tells that a table was made.
    QString TabelaRozliczenia(bool* zrobiona = nullptr) const;
    // The issuer: the own company, with the recipient's other account for payments when it has one.
    std::unique_ptr<TDane> Wystawca() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool WybierzWzorzecWydruku() override;
    QString GetNazwaObiektu() override;

protected:
    void SortujIPoliczWpisy();

private:
    TWoxList* wpisy_ = nullptr;
    TObliczeniaOdsetek* obliczenia_ = nullptr;
};

class TWezwanieDoZaplaty : public T_WezwanieBazowe {
    WOX_CLASS(TWezwanieDoZaplaty, T_WezwanieBazowe)
public:
    using T_WezwanieBazowe::T_WezwanieBazowe;
    static TWezwanieDoZaplaty* CreateDlaFaktury(int mode, TFaktura* faktura, TwoxSimpleObject* owner);

    QString GetNazwa() const override;
    QString MaskaWzorcow() const override;
    TNumerowanie* GetNumerowanie() override;
    bool TylkoOdsetki() const override { return PoleTylkoOdsetki(); }
    bool ZKwotaGlowna() const override { return !PoleTylkoOdsetki(); }
    bool EdytujProsto() override;
};

class TNotaOdsetkowa : public T_WezwanieBazowe {
    WOX_CLASS(TNotaOdsetkowa, T_WezwanieBazowe)
public:
    using T_WezwanieBazowe::T_WezwanieBazowe;
    static TNotaOdsetkowa* CreateDlaFaktury(int mode, TFaktura* faktura, TwoxSimpleObject* owner);

    QString GetNazwa() const override { return QStringLiteral("Nota odsetkowa"); }
    QString MaskaWzorcow() const override { return QStringLiteral("wzorzec_nota_odsetkowa*.wox"); }
    TNumerowanie* GetNumerowanie() override;
    bool TylkoOdsetki() const override { return true; }
    Currency GetSumaDoZaplaty() const override { return Currency(); }
    bool EdytujProsto() override;
};

// The compensation in euro for the receivables: 40, 70 or 100.
Currency RekompensataWgKwoty(Currency sumaNaleznosci);
// The day whose EUR rate the compensation takes for a due date: the last working day on or
// before the last day of the previous month.
TDateTime DzienKursuRekompensaty(TDateTime termin);

// The last demand (nota: note) of the invoice in store 94, nullptr without one.
T_WezwanieBazowe* OstatnieWezwanieFaktury(TFaktura& faktura, bool nota);
// Makes a demand or note for the invoice, opens it in its window and adds it to store 94 on OK;
// the number of the added one, empty when refused.
QString PrzygotujWezwanieFaktury(TFaktura& faktura, bool nota);
// The demands' store, made on first use.
TBazaX1* BazaWezwan();

// The editor windows and the address page of the print engine; empty: cannot edit or print.
struct TWezwaniaHooks {
    std::function<bool(TWezwanieDoZaplaty& wezwanie)> EdytujWezwanie;
    std::function<bool(TNotaOdsetkowa& nota)> EdytujNote;
    std::function<bool(const TDane* odbiorca, const QString& tytul, const QString& qr, const QString& opis,
                       const QString& wystawca, const QString& tekst)>
        StronaAdresowa;
};
extern TWezwaniaHooks WezwaniaHooks;

void ZarejestrujWezwania();
