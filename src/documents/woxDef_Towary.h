#pragma once
// The document line: the goods record as a catalogue item (in the goods store) and as a line
// of a trade document (in the document's line list). Which role it plays follows only from
// where it is held. This unit adds construction and copying, prices by the document's price
// type, values before correction, the margin, the booking amounts of the tax book, the
// lump-sum register and the VAT register, the promotion-fund levy and the stored form.
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <functional>

class TFaktura;
class TWoxList;
struct TStanyDokumentu;
struct TWierszTabeli;

class TTowar : public TTowarBazowy {
    WOX_CLASS(TTowar, TTowarBazowy)
public:
    // Every new line and every line recreated from a stream starts at 23 %.
    explicit TTowar(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TTowar() override;

    // ---- Constructors from other records (the owner is the record whose list takes the line) ----
    static TTowar* CreateZTowaru(const TTowar& zrodlo, TwoxSimpleObject* owner, bool bezIlosci = false);
    static TTowar* CreateZTowaruRazy(const TTowar& zrodlo, Currency mnoznik, TwoxSimpleObject* owner);
    static TTowar* CreateBezMagazynu(const TTowar& zrodlo, TwoxSimpleObject* owner);
    static TTowar* CreateKopiaPozycji(const TTowar& zrodlo, TwoxSimpleObject* owner);
    static TTowar* CreateZMagazynu(Currency ilosc, const TWlascicielPozycji* dokument, TTowar& towar,
                                   TwoxSimpleObject* owner);
    static TTowar* CreateZCennika(bool brutto, TTowar& towar, TwoxSimpleObject* owner);
    // Fills this line from a warehouse goods item for the document (nullptr: none).
    void KopiujZTowaru(TTowar& towar, const TWlascicielPozycji* dokument);
    // The buyer's discount on sales documents and orders, else 0.
    static Currency RabatDlaDokumentu(const TWlascicielPozycji* dokument);

    // ---- Prices ----
    Currency CenaBrutto() const;
    Currency CenaNettoBrutto(bool brutto) const;
    Currency CenaWgTypuCeny(const TWlascicielPozycji* dokument);
    Currency NaZlote(Currency kwota) const;

    // ---- Values ----
    Currency WartoscNetto(bool brutto) const;
    Currency WartoscBrutto(bool brutto) const;
    Currency WynikowaCenaNetto() const;
    Currency WartoscPrzedKorekta() const;
    Currency WartoscWgCenyZakupuPrzedKorekta() const;
    TSumyPozycji SumyPrzedKorekta() const;
    Currency WartoscNiezaokraglona() const;
    Currency KwotaZaokraglen() const { return Wartosc() - WartoscNiezaokraglona(); }

    // ---- Margin (computed once, kept until the line changes or its purchase price is read) ----
    Currency KosztZakupu() const;
    Currency Zysk() const;
    Currency Narzut() const;
    Currency MarzaProc() const;

    // ---- Booking amounts in złoty ----
    virtual Currency GetDoKsiazki() const;
    virtual Currency GetDoRyczaltu() const;
    virtual Currency GetDoVAT() const;
    Currency DoKsiazki() const { return GetDoKsiazki(); }
    Currency DoRyczaltu() const { return GetDoRyczaltu(); }
    Currency DoVAT() const { return GetDoVAT(); }

    // ---- Promotion fund levy of farm-purchase lines ----
    Currency NaliczenieNaFundusz() const;
    Currency WartosczPotraceniem() const { return Wartosc() - NaliczenieNaFundusz(); }

    TDateTime DataZakupu() const { return _DataZakupu(); }
    void SetDataZakupu(TDateTime v) { Set_DataZakupu(v); }
    Currency CenaZakupu() const { return GetCenaZakupu(); }
    void SetCenaZakupu(Currency v) { Set_CenaZakupu(v); }
    QString SposobLiczeniaFaktury() const;

    // The line's own stock movements, present while _SaRuchy is set (owned by the line).
    TWoxList* ListaRuchow() const { return ruchy_; }
    // The own movement list, made on first use (sets _SaRuchy).
    TWoxList* ListaRuchowUtworz();

    Currency GetIlosc() const override;
    void SetIlosc(Currency value) override;
    // The item's movements (the store's and its own).
    int IloscRuchow() const;
    // Start quantity plus every movement of the item, own and stored.
    Currency SumaRuchow() const;
    // The line's own record of quantity changes.
    int IleRuchowWew() const;
    // The warehouse items the line names: their names (the GUID cut short when the item is
    // gone), their warehouses and the first one's stock.
    QString NazwaTowaruMagazynu() const;
    // The costed procedure the line was made from, by name; empty without one.
    QString NazwaProcedury() const;
    QString NazwaDrugiegoTowaruMagazynu() const;
    QString MagazynTowaruMagazynu() const;
    QString MagazynDrugiegoTowaruMagazynu() const;
    Currency AktualnyStanTowaruMagazynu() const;
    // The warehouse this item is a record of, and its store's name without "Towary".
    QString NazwaMagazynu() const;
    QString NumerMagazynu() const;
    // The window "Ruchy towaru" for this item.
    void PokazRuchy() override;
    // An item of a store with movements goes only when the user insists: its links would be lost.
    void CheckCanDelete() override;

    // ---- Print variables, table row and descriptions (woxZmiennePozycji.cpp) ----
    // The document holding the line; nullptr for a catalogue item.
    TFaktura* DokumentFaktura() const;
    void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) override;
    void TabelaWiersz(TWierszTabeli& wiersz) const;
    QString NazwaPlusDodatki() const;
    QString GetZnacznikText() const override;
    QString OpisTowaruPelny() const;

    Currency GetCenaZakupu() const override;
    bool IloscICenaZakupuZZapisu() const override;
    bool GetUsluga() const override;
    void Changed() override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    TIndeks* BuildIndeks() override;
    // The line editor over this line and the record that holds it.
    bool EdytujProsto() override;

protected:
    bool JestPozycjaDokumentu() const override { return true; }

private:
    void kopiujPola(const TTowar& zrodlo);
    void obliczMarze() const;
    // After-minus-before net, VAT and gross of a correction line (plain values otherwise).
    TSumyPozycji roznicaKorekty(const TCechyDokumentu& c) const;
    static Currency przychodNetto(const TCechyDokumentu& c, const TSumyPozycji& s);
    Currency wZlotych(const TCechyDokumentu& c, Currency kwota) const;

    TWoxList* ruchy_ = nullptr;
    mutable bool marzaGotowa_ = false;
    mutable qint64 marzaLicznik_ = 0;
    mutable Currency marzaIlosc_, marzaCenaNetto_, marzaCenaZakupu_, kosztZakupu_, zysk_, narzut_, marzaProc_;
};

// A service line: always a service.
class TUsluga : public TTowar {
    WOX_CLASS(TUsluga, TTowar)
public:
    explicit TUsluga(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // by its class, without asking the class chain on every read of a line
    bool GetUsluga() const override { return true; }
};

// The stock rules of lines and documents; the warehouse fills them at start. Empty: a quantity
// is the start quantity alone and documents move no stock (the program without a warehouse).
struct TStanyMagazynoweHooks {
    std::function<Currency(const TTowar& towar)> Ilosc;
    std::function<void(TTowar& towar, Currency ilosc)> UstawIlosc;
    // The stock state of the document's lines; empty: the record stays cleared.
    std::function<void(const TFaktura& dokument, TStanyDokumentu& stany)> StanyDokumentu;
    // Called while a document object is freed: marks deleted the movements of a document that
    // was never stored; the count of movements handled.
    std::function<int(TFaktura& dokument)> UsunRuchyDokumentu;
    // The purchase price by the dynamic purchase-price index; empty: the stored price.
    std::function<Currency(const TTowar& towar)> CenaZakupu;
    // The number of an item's movements: the movement store's and its own; empty: 0.
    std::function<int(const TTowar& towar)> IloscRuchow;
    // Start quantity plus all the item's movements; empty: the start quantity.
    std::function<Currency(const TTowar& towar)> SumaRuchow;
    // The number of a document's movements in the movement store; empty: 0.
    std::function<int(const TFaktura& dokument)> IleRuchowDokumentu;
    // The movement windows of a goods item and of a document, by GUID (the warehouse windows
    // fill them); empty: nothing is shown.
    std::function<void(const QString& guidTowaru)> PokazRuchyTowaru;
    std::function<void(const QString& guidDokumentu)> PokazRuchyDokumentu;
    // The name of the costed procedure with the GUID; empty when it is not in its store.
    std::function<QString(const QString& guidProcedury)> NazwaProcedury;
};
extern TStanyMagazynoweHooks StanyMagazynoweHooks;

constexpr quint16 TowarClassId = 4039;
constexpr quint16 UslugaClassId = 44039;
constexpr int TowaryStore = 87;

// Registers the line classes with their class ids in the goods store (repeated calls do nothing).
void ZarejestrujTowary();
