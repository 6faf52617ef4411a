#pragma once
// Warehouse documents: WZ (release to outside), RW (internal release), PZ (receipt from
// outside), PW (receipt from production), MM (move between warehouses) and the older delivery
// note. Each is a trade document whose class gives its stock effect, numbering series, store
// and name; its lines move stock as they are added and changed. Also the two commands of an
// invoice that issue its WZ or PZ.
#include "documents/Wox_dm_Faktury.h"

#include <QStringList>
#include <QVector>
#include <functional>

class TBazaX1;

constexpr int BazaMagazynuNumer = 50;
constexpr quint16 T_WZClassId = 4168;
constexpr quint16 TWZClassId = 4171;
constexpr quint16 TRWClassId = 4172;
constexpr quint16 T_DowodDostawyClassId = 4049;
constexpr quint16 T_PZClassId = 4169;
constexpr quint16 TPZClassId = 4177;
constexpr quint16 TPWClassId = 4178;
constexpr quint16 TMMkaClassId = 4167;

class TFaMagazynowa : public TFaktura {
    WOX_CLASS(TFaMagazynowa, TFaktura)
public:
    explicit TFaMagazynowa(int mode = 0, TwoxSimpleObject* owner = nullptr);

    virtual bool GetWewnetrzny() const;
    bool Wewnetrzny() const { return GetWewnetrzny(); }
    // Display names of the stores of the lines' warehouse items, each once, in line order.
    virtual void ListaMagazynow(QStringList& lista) const;
    virtual QString ListaMagazynowTekst() const;
    QString GetNazwaDokumentu() const override;
    void SprawdzPoprawnosc(TSprawdzenie& wynik) override;
    bool GetMaKolumneVAT() const override { return false; }
    // Printed without GTU and discount columns, with weights when some line has one.
    bool DrukowacGTU() override { return false; }
    bool GetMaPozycjezRabatemProcentowym() override { return false; }
    bool GetMaPozycjezRabatemKwotowym() override { return false; }
    bool DrukowacWage() const override { return MaPozycjezWaga(); }
    // The name of the product a PW comes from; the GUID itself when the product is not found.
    QString NazwaProduktu() const;
    // The documents of this class in the warehouse store dated within the range.
    int WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const;

    // A new document of the class with one line linked to each goods item, in order.
    static TFaMagazynowa* CreateZTowarow(const TwoxClass& klasa, const QVector<TTowar*>& towary);
    // The WZ/PZ document window; False without it.
    bool EdytujProsto() override;
};

class T_WZ : public TFaMagazynowa {
    WOX_CLASS(T_WZ, TFaMagazynowa)
public:
    explicit T_WZ(int mode = 0, TwoxSimpleObject* owner = nullptr);
    int KierunekMagazynowy() const override { return StanyPrzezInnyDokument() ? 0 : 1; }
    TNumerowanie* GetNumerowanie() override;
    QString GetNazwaDokumentu() const override;
    // Prices printed as the setting "Drukuj ceny na WZ" says.
    bool GetDrukujCeny() const override;
};

class TWZ : public T_WZ {
    WOX_CLASS(TWZ, T_WZ)
public:
    explicit TWZ(int mode = 0, TwoxSimpleObject* owner = nullptr);
    bool GetWewnetrzny() const override { return false; }
    QString GetNazwaDokumentu() const override { return QStringLiteral("WZ: Wydanie na zewnątrz"); }
};

class TRW : public T_WZ {
    WOX_CLASS(TRW, T_WZ)
public:
    explicit TRW(int mode = 0, TwoxSimpleObject* owner = nullptr);
    bool GetWewnetrzny() const override { return true; }
    QString GetNazwaDokumentu() const override { return QStringLiteral("RW: Rozchód wewnętrzny"); }
};

// Older delivery notes, only ever read from the warehouse store's older file.
class T_DowodDostawy : public T_WZ {
    WOX_CLASS(T_DowodDostawy, T_WZ)
public:
    using T_WZ::T_WZ;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Dowód dostawy"); }
    bool GetDrukujCeny() const override { return true; }
};

class T_PZ : public TFaMagazynowa {
    WOX_CLASS(T_PZ, TFaMagazynowa)
public:
    explicit T_PZ(int mode = 0, TwoxSimpleObject* owner = nullptr);
    int KierunekMagazynowy() const override { return StanyPrzezInnyDokument() ? 0 : 2; }
    TNumerowanie* GetNumerowanie() override;
    QString GetNazwaDokumentu() const override;
    // Prices printed as the setting "- na PZ" says.
    bool GetDrukujCeny() const override;
};

class TPZ : public T_PZ {
    WOX_CLASS(TPZ, T_PZ)
public:
    explicit TPZ(int mode = 0, TwoxSimpleObject* owner = nullptr);
    bool GetWewnetrzny() const override { return false; }
    QString GetNazwaDokumentu() const override { return QStringLiteral("PZ: Przyjęcie z zewnątrz"); }
};

class TPW : public T_PZ {
    WOX_CLASS(TPW, T_PZ)
public:
    explicit TPW(int mode = 0, TwoxSimpleObject* owner = nullptr);
    bool GetWewnetrzny() const override { return true; }
    QString GetNazwaDokumentu() const override { return QStringLiteral("PW: Przyjęcie z produkcji"); }
};

class TMMka : public T_PZ {
    WOX_CLASS(TMMka, T_PZ)
public:
    using T_PZ::T_PZ;
    int KierunekMagazynowy() const override { return StanyPrzezInnyDokument() ? 0 : 3; }
    TNumerowanie* GetNumerowanie() override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("MM: Przesunięcie międzymagazynowe"); }
    void SprawdzPoprawnosc(TSprawdzenie& wynik) override;
    bool GetDrukujCeny() const override;

    // An MM of the goods into the target warehouse; without one the user picks it (nothing
    // picked cancels silently).
    static TMMka* CreateDoMagazynu(TBazaX1* baza, const QVector<TTowar*>& towary);
    QString SkadMM() const { return PoleskadMM(); }
    void SetSkadMM(const QString& v) { SetPoleskadMM(v); }
    QString DokadMM() const { return PoledokadMM(); }
    void SetDokadMM(const QString& v) { SetPoledokadMM(v); }
    // The target warehouse chosen when the MM was made (not stored).
    TBazaX1* MagazynDocelowy() const { return docelowy_; }
    void SetMagazynDocelowy(TBazaX1* baza);
    // The target warehouse's counterpart of a source item: its first goods item linked back to it.
    QString DrugiGUIDDlaPozycji(const QString& guidTowaru) const override;

private:
    TBazaX1* docelowy_ = nullptr;
};

// The document base of a stocktaking (the remanent builds on it): no stock effect of its own,
// numbered in the series "Remanent", printed with a VAT column but no GTU or discount columns.
class TFaRemanentowa : public TFaktura {
    WOX_CLASS(TFaRemanentowa, TFaktura)
public:
    using TFaktura::TFaktura;
    int KierunekMagazynowy() const override { return 0; }
    TNumerowanie* GetNumerowanie() override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Remanent"); }
    QString GetNazwaDatySprzedazy() const override { return QStringLiteral("Data rozliczenia"); }
    bool GetMaKolumneVAT() const override { return true; }
    bool DrukowacGTU() override { return false; }
    bool GetMaPozycjezRabatemProcentowym() override { return false; }
    bool GetMaPozycjezRabatemKwotowym() override { return false; }
    bool DrukowacWage() const override { return MaPozycjezWaga(); }
    // The documents of this class in the remanent store dated within the range (0 while the
    // remanent has not opened its store).
    int WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const;
};

// The WZ/PZ document window (the warehouse windows register it); True when accepted.
extern std::function<bool(TFaMagazynowa& dokument)> OknoDokumentuMagazynowegoHook;

// The pick of the target warehouse among the warehouses (the windows register it); nullptr
// when nothing was picked.
extern std::function<TBazaX1*(const QVector<TBazaX1*>& magazyny)> WybierzMagazynDocelowyHook;

// The goods store and its shards, each a warehouse.
QVector<TBazaX1*> ListaMagazynow();
// The warehouse-documents store with its older files and yearly archives (made on first use).
TBazaX1* BazaMagazynu();

// An invoice's WZ (a purchase invoice's PZ): refused with the first one's GUID when one was
// issued; asks first; the new document opens in its editor and is stored only when accepted,
// after which the invoice moves no stock of its own. True when issued.
bool WystawWZ(TFaktura& faktura);
bool WystawPZ(TFaktura& faktura);
// The glyph of a warehouse document in lists: 277 release, 278 receipt, else 0.
int NumerObrazkaMagazynowego(const TFaktura& dokument);

// Production to stock of the goods item made by the product: with a document, a PW of the
// quantity numbered from its series and stored (nullptr when the store refused it; the PW is then
// freed with its movements); without one, a movement of the quantity with the product as its
// document, told in raport after ", ". A service makes nothing (nullptr).
TPW* Wyprodukuj(TTowar& towar, TWoxBaseObject& produkt, QString& raport, const QString& tekst, bool zDokumentem,
                Currency ilosc);

// Registers the warehouse document classes and opens their store (once).
void ZarejestrujDokumentyMagazynowe();
