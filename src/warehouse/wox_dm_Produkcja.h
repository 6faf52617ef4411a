#pragma once
// Products of one's own making: a recipe of ingredient lines for a batch, the finished
// product's sales data and its link to the goods item that stocks it. Production takes the
// ingredients off stock (an RW or plain changes), puts the product on stock (a PW or one
// movement) and can sell it at once; the price can follow the cost of the ingredients.
#include "store/WoxGenericList.h"

#include <functional>
#include <limits>

class TBazaX1;
class TFaktura;
class TRW;
class TTowar;
class TWoxList;

constexpr quint16 ProduktClassId = 20776;
constexpr int BazaProduktowNumer = 71;
// No limit on the quantity: a recipe of services only.
constexpr Currency IloscBezLimitu = Currency::fromUnits(std::numeric_limits<int64_t>::max());

class T_Produkt : public TwoxGenericItem {
    WOX_CLASS(T_Produkt, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool Usluga() const { return GetBoolean1(0); }
    void SetUsluga(bool v) { SetBoolean1(0, v); }
    bool ProdukcjaMimoBrakow() const { return GetBoolean1(1); }
    void SetProdukcjaMimoBrakow(bool v) { SetBoolean1(1, v); }
    bool CenaPlynna() const { return GetBoolean1(2); }
    void SetCenaPlynna(bool v) { SetBoolean1(2, v); }
    QString Nazwa() const { return GetString(0); }
    void SetNazwa(const QString& v) { SetString(0, v); }
    QString Jm() const { return GetString(1); }
    void SetJm(const QString& v) { SetString(1, v); }
    QString OpisProduktu() const { return GetString(2); }
    void SetOpisProduktu(const QString& v) { SetString(2, v); }
    QString Zalaczniki() const { return GetString(3); }
    void SetZalaczniki(const QString& v) { SetString(3, v); }
    QString PKWiU() const { return GetString(4); }
    void SetPKWiU(const QString& v) { SetString(4, v); }
    QString EAN() const { return GetString(5); }
    void SetEAN(const QString& v) { SetString(5, v); }
    QString GTU() const { return GetString(6); }
    void SetGTU(const QString& v) { SetString(6, v); }
    QString GUID_magazynu() const { return GetString(7); }
    void SetGUID_magazynu(const QString& v) { SetString(7, v); }
    QString CN() const { return GetString(8); }
    void SetCN(const QString& v) { SetString(8, v); }
    QString Grupa() const { return GetString(9); }
    void SetGrupa(const QString& v) { SetString(9, v); }
    QString Opakowanie() const { return GetString(10); }
    void SetOpakowanie(const QString& v) { SetString(10, v); }
    QString WWW() const { return GetString(11); }
    void SetWWW(const QString& v) { SetString(11, v); }
    Currency CenaStala() const { return GetCurrency(0); }
    void SetCenaStala(Currency v) { SetCurrency(0, v); }
    Currency StawkaVAT() const { return GetCurrency(1); }
    void SetStawkaVAT(Currency v) { SetCurrency(1, v); }
    Currency Mnoznik() const { return GetCurrency(2); }
    void SetMnoznik(Currency v) { SetCurrency(2, v); }
    Currency NarzutProcNaKoszty() const { return GetCurrency(3); }
    void SetNarzutProcNaKoszty(Currency v) { SetCurrency(3, v); }
    Currency NarzutKwotowy() const { return GetCurrency(4); }
    void SetNarzutKwotowy(Currency v) { SetCurrency(4, v); }
    Currency ZaokraglijCeneDo() const { return GetCurrency(5); }
    void SetZaokraglijCeneDo(Currency v) { SetCurrency(5, v); }
    Currency KGO() const { return GetCurrency(6); }
    void SetKGO(Currency v) { SetCurrency(6, v); }
};

// What the production box asked; the quantity is preset to what stock allows.
struct TOpcjeProdukcji {
    QString Tekst;
    bool JawnyRuch = true;
    bool Sprzedaj = false;
    bool MimoBrakow = false;
    Currency Ilosc;
};

class TProdukt : public T_Produkt {
    WOX_CLASS(TProdukt, T_Produkt)
public:
    explicit TProdukt(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TProdukt() override;

    // Ingredients of products written by earlier versions (generic lines), converted on first use.
    TWoxList* StareSkladniki() const { return stare_; }
    // The recipe: lines owned by the product, each linked to the goods item it consumes.
    TWoxList* Skladniki() const { return skladniki_; }
    TWoxList* Lista3() const { return lista3_; }
    TWoxList* Lista4() const { return lista4_; }
    int IleSkladnikow() const;
    TTowar* Skladnik(int i) const;
    // Appends a recipe line (the product takes it over).
    void DodajSkladnik(TTowar* linia);

    QString Sklad() const;
    QString MozliweStr() const;
    QString MnoznikStr() const;
    Currency Cena() const;
    Currency Koszt() const;
    int MarzaProc() const;
    Currency KosztMag() const;
    int MarzaMagProc() const;
    bool Dostepny() const;
    Currency DostepnaIlosc() const;
    QString EANTekst() const;

    bool MaStareSkladniki() const;
    void KonwertujSkladniki();
    // The goods item of GUID_magazynu in the goods store; nullptr when unset or gone.
    TTowar* TowarMagazynowy() const;
    // A goods item made from the product and stored; the product links to it.
    TTowar* UtworzTowarMagazynowy();
    // Takes the ingredients of the quantity off stock, told in log; the stored RW when asked.
    TRW* PobierzSkladniki(bool jakoRW, QString& log, const QString& tekst, Currency ilosc);
    // The interactive production: the box, the checks, stock in and out, the sale on request.
    void Wyprodukuj();
    // The same after the box was answered.
    void Wyprodukuj(const TOpcjeProdukcji& opcje);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool PasujeDoFiltra(const QString& query) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;

private:
    TWoxList* stare_ = nullptr;
    TWoxList* skladniki_ = nullptr;
    TWoxList* lista3_ = nullptr;
    TWoxList* lista4_ = nullptr;
};

// A sales line from a product: its name, description, unit, price, codes, rate and flags, not
// linked to any goods item (quantity left at 0 when 0 is given).
TTowar* CreateZProduktu(Currency ilosc, const TProdukt& produkt, TwoxSimpleObject* owner);

struct TProdukcjaHooks {
    // The product's window; True when closed with "Gotowe". Empty: not editable.
    std::function<bool(TProdukt&)> OknoProduktu;
};
extern TProdukcjaHooks ProdukcjaHooks;

// "Produkcja.wox", made on first use.
TBazaX1* BazaProduktow();
// Registers the product class and its store, and lets older generic lines become recipe lines.
void ZarejestrujProdukcje();
