#pragma once
// The tax stocktaking "Podatkowy spis z natury": a count of every goods item in stock of one
// warehouse at a date, valued at its registered price (or, when allowed, its purchase or sale
// price), kept in "Spisy.wox" and read by the revenue-and-expense book. Also the scan that
// makes it, its texts (summary, top description, statutory notice) and its printed page.
#include "documents/woxDef_Towary.h"
#include "store/WoxGenericList.h"

#include <functional>
#include <memory>

class TBazaX1;
class TwoxTempList;
class TWoxList;

constexpr quint16 SpisClassId = 41696;
constexpr quint16 PozycjaSpisuClassId = 41697;
constexpr int BazaSpisowNumer = 84;

// Typed slots as the stored record keeps them: S[1] is string slot 1, and so on.
class T_Spis : public TwoxGenericItem {
    WOX_CLASS(T_Spis, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString NazwaMagazynu() const { return GetString(1); }
    void SetNazwaMagazynu(const QString& v) { SetString(1, v); }
    QString Numer() const { return GetString(2); }
    void SetNumer(const QString& v) { SetString(2, v); }
    QString Uwagi() const { return GetString(3); }
    void SetUwagi(const QString& v) { SetString(3, v); }
    QString Sporzadzajacy() const { return GetString(4); }
    void SetSporzadzajacy(const QString& v) { SetString(4, v); }
    QString Wlasciciel() const { return GetString(5); }
    void SetWlasciciel(const QString& v) { SetString(5, v); }
    QString OpisNaGorzeStrony() const { return GetString(6); }
    void SetOpisNaGorzeStrony(const QString& v) { SetString(6, v); }
    TDateTime DataSporzadzenia() const { return GetDateTime(1); }
    void SetDataSporzadzenia(TDateTime v) { SetDateTime(1, v); }
    TDateTime StanyNaDzien() const { return GetDateTime(2); }
    void SetStanyNaDzien(TDateTime v) { SetDateTime(2, v); }
    bool DrukujKody() const { return GetBoolean1(1); }
    void SetDrukujKody(bool v) { SetBoolean1(1, v); }
    bool SpisNaZadanie() const { return GetBoolean1(2); }
    void SetSpisNaZadanie(bool v) { SetBoolean1(2, v); }
    bool Zaksiegowac() const { return GetBoolean1(3); }
    void SetZaksiegowac(bool v) { SetBoolean1(3, v); }
    qint32 idMagazynu() const { return GetInteger(5); }
    void SetidMagazynu(qint32 v) { SetInteger(5, v); }
};

class T_PozycjaSpisu : public TwoxGenericItem {
    WOX_CLASS(T_PozycjaSpisu, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Nazwa() const { return GetString(1); }
    void SetNazwa(const QString& v) { SetString(1, v); }
    QString Jm() const { return GetString(2); }
    void SetJm(const QString& v) { SetString(2, v); }
    QString Kod() const { return GetString(3); }
    void SetKod(const QString& v) { SetString(3, v); }
    QString GUID() const { return GetString(4); }
    void SetGUID(const QString& v) { SetString(4, v); }
    QString Uwagi() const { return GetString(5); }
    void SetUwagi(const QString& v) { SetString(5, v); }
    Currency Ilosc() const { return GetCurrency(1); }
    void SetIlosc(Currency v) { SetCurrency(1, v); }
    Currency Cena() const { return GetCurrency(2); }
    void SetCena(Currency v) { SetCurrency(2, v); }
    Currency CenaZakupu() const { return GetCurrency(3); }
    void SetCenaZakupu(Currency v) { SetCurrency(3, v); }
    bool WycenaObnizona() const { return GetBoolean1(1); }
    void SetWycenaObnizona(bool v) { SetBoolean1(1, v); }
    bool zCenyZakupu() const { return GetBoolean1(2); }
    void SetzCenyZakupu(bool v) { SetBoolean1(2, v); }
    bool zCenySprzedazy() const { return GetBoolean1(3); }
    void SetzCenySprzedazy(bool v) { SetBoolean1(3, v); }
};

class TPozycjaSpisu : public T_PozycjaSpisu {
    WOX_CLASS(TPozycjaSpisu, T_PozycjaSpisu)
public:
    using T_PozycjaSpisu::T_PozycjaSpisu;
    // Quantity times price, to the grosz with halves up.
    Currency Wartosc() const;
    Currency CenaZakupuDoDruku() const { return WycenaObnizona() ? CenaZakupu() : Currency(); }
    bool EdytujProsto() override;
};

class TSpis : public T_Spis {
    WOX_CLASS(TSpis, T_Spis)
public:
    // Both dates today, no positions.
    explicit TSpis(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TSpis() override;

    TWoxList* Lista() const { return lista_; }
    int IlePozycji() const;
    TPozycjaSpisu* Pozycja(int i) const;
    Currency Wartosc() const;
    Currency Ilosc() const;
    QString Nazwa() const { return QStringLiteral("Spis z natury"); }
    QString Status() const;
    bool DrukujCenyZakupu() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    QString GetNazwaObiektu() override { return JoinNumer(); }
    QString JoinNumer() const { return Nazwa() + QLatin1Char(' ') + Numer(); }

private:
    TWoxList* lista_ = nullptr;
};

struct TOpcjeSpisu {
    TDateTime Data = 0;           // 0: the current stock
    bool BezCeny = false;         // goods without a registered price stay in the count
    bool CenaZakupu = false;      // ... valued at the purchase price
    bool CenaSprzedazy = false;   // ... or at the sale price
    bool TylkoSumy = false;       // no positions are made
};

struct TWynikSpisu {
    QString NazwaMagazynu;
    int idMagazynu = -1;
    TDateTime StanyNaDzien = 0;
    int IleWMagazynie = 0, ZCena = 0, BezCeny = 0, BezIlosci = 0, Uslug = 0, Pominietych = 0, Pozycji = 0,
        WgCenyZakupu = 0, WgCenySprzedazy = 0;
    Currency Wartosc, Ilosc;
    // The new positions in store order; absent with totals only. The caller owns them until a
    // count takes them.
    std::unique_ptr<TwoxTempList> Lista;
    ~TWynikSpisu();
};

// The scan of a warehouse store. A goods item without a registered price is valued at its
// purchase price, else its sale price, as the options allow; with none of them it stays in
// the count at price 0 when BezCeny is set, else it is left out.
std::unique_ptr<TWynikSpisu> SkanujMagazyn(TBazaX1* baza, const TOpcjeSpisu& opcje);
// A count made from the store: from the finished result (its positions move into the count)
// or from a new scan with the options.
TSpis* UtworzSpis(TBazaX1* baza, TWynikSpisu* wynik, const TOpcjeSpisu& opcje);

QString PodsumowanieSpisu(const TWynikSpisu& w);
QString OpisNaGorzeSpisu(const TWynikSpisu& w);
QString PouczenieSpisu();
// The text above the list of counts.
QString PouczenieListySpisow();

// The count as an A4 page: every text from the records is HTML-escaped and the page carries no
// script, so a name from a received e-invoice cannot run in the page.
QString HtmlSpisu(TSpis& spis);

// The windows of a count and a position (the warehouse windows fill them).
struct TSpisyHooks {
    std::function<bool(TSpis&)> OknoSpisu;
    std::function<bool(TPozycjaSpisu&)> OknoPozycji;
    std::function<bool(TSpis&)> Drukuj;
};
extern TSpisyHooks SpisyHooks;

TBazaX1* BazaSpisow();
// Registers the count and position classes and opens "Spisy.wox" (once).
void ZarejestrujSpisy();
