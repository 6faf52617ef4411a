#pragma once
// The contractor: a stored record of a business partner (customer, supplier, employee,
// flat-rate farmer). Its party data is a TDane held as the record's recipient party record;
// the record adds kind flags, booking defaults and notes in the typed stores. Documents take a
// copy of the party record, and the copy keeps the contractor's GUID (DaneGUID).
//
// Also here: the contractor store (file "Kontrahenci.wox" with "Pracownicy.wox" attached),
// the query behind every contractor list, the search of candidate party data for a NIP and
// the comparison with the REGON register.
#include "core/woxDane.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"

#include <QString>
#include <functional>
#include <memory>

class TBazaX1;
class TCustomWoxStrings;

constexpr quint16 KontrahentClassId = 4021;
constexpr int BazaKontrahentowNumer = 39;

// Stored fields only.
class T_Kontrahent : public TwoxGenericItem {
    WOX_CLASS(T_Kontrahent, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Zalaczniki() const { return GetString(5); }
    void SetZalaczniki(const QString& v) { SetString(5, v); }
    QString _InneKonto() const { return GetString(7); }
    void Set_InneKonto(const QString& v) { SetString(7, v); }
    QString _Handlowiec() const { return GetString(8); }
    void Set_Handlowiec(const QString& v) { SetString(8, v); }
    QString _fGrupa() const { return GetString(9); }
    void Set_fGrupa(const QString& v) { SetString(9, v); }
    QString Uwagi() const { return GetString(10); }
    void SetUwagi(const QString& v) { SetString(10, v); }
    QString Kategoria() const { return GetString(11); }
    void SetKategoria(const QString& v) { SetString(11, v); }
    QString OpisZdarzenia() const { return GetString(12); }
    void SetOpisZdarzenia(const QString& v) { SetString(12, v); }
    QString JPK_NazwaPelna() const { return GetString(17); }
    void SetJPK_NazwaPelna(const QString& v) { SetString(17, v); }

    bool _Cena2() const { return GetBoolean1(1); }
    void Set_Cena2(bool v) { SetBoolean1(1, v); }
    bool _Cena3() const { return GetBoolean1(2); }
    void Set_Cena3(bool v) { SetBoolean1(2, v); }
    bool _DomyslniePrzelew() const { return GetBoolean1(6); }
    void Set_DomyslniePrzelew(bool v) { SetBoolean1(6, v); }
    bool _DomyslnieGotowka() const { return GetBoolean1(7); }
    void Set_DomyslnieGotowka(bool v) { SetBoolean1(7, v); }
    bool Dostawca() const { return GetBoolean1(8); }
    void SetDostawca(bool v) { SetBoolean1(8, v); }
    bool PIT_Liniowy() const { return GetBoolean1(12); }
    void SetPIT_Liniowy(bool v) { SetBoolean1(12, v); }
    bool Pracownik() const { return GetBoolean1(17); }
    void SetPracownik(bool v) { SetBoolean1(17, v); }
    bool RolnikRyczaltowy() const { return GetBoolean1(18); }
    void SetRolnikRyczaltowy(bool v) { SetBoolean1(18, v); }
    bool UzytkownikDomyslny() const { return GetBoolean1(25); }
    void SetUzytkownikDomyslny(bool v) { SetBoolean1(25, v); }
    bool JPK_OsobaNiefizyczna() const { return GetBoolean1(26); }
    void SetJPK_OsobaNiefizyczna(bool v) { SetBoolean1(26, v); }

    qint32 _KsiegowanieZakup() const { return GetInteger(1); }
    qint32 _KsiegowanieKsiazka() const { return GetInteger(2); }
    qint32 _KsiegowanieV7() const { return GetInteger(3); }
    qint32 _KsiegowanieRyczalt() const { return GetInteger(4); }

    TDateTime DataWeryfikacjiVAT() const { return GetDateTime(1); }
    void SetDataWeryfikacjiVAT(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataZgodyRODO() const { return GetDateTime(2); }
    void SetDataZgodyRODO(TDateTime v) { SetDateTime(2, v); }
};

enum TStatusDzialalnosci : quint8 { sdNieznany, sdUtworzona, sdCzynna, sdZawieszona, sdWznowiona, sdZakonczona, sdWykreslona };

// The contractors that passed a filter; the list refers to the store's objects.
struct TWynikFiltrowania {
    bool Znaleziono = false;
    std::unique_ptr<TwoxTempList> Lista;
};

// Party data chosen for a place; the caller owns the copy.
struct TWynikDanych {
    bool OK = false;
    std::unique_ptr<TDane> Dane;
};

class TKontrahent : public T_Kontrahent {
    WOX_CLASS(TKontrahent, T_Kontrahent)
public:
    explicit TKontrahent(int mode = 0, TwoxSimpleObject* owner = nullptr);

    static TKontrahent* Create(int mode = 0, TwoxSimpleObject* owner = nullptr) { return new TKontrahent(mode, owner); }
    static TKontrahent* CreateZDanych(int mode, const TDane* dane, TwoxSimpleObject* owner = nullptr);
    // Only the party record of source is copied: not its flags, booking defaults or notes.
    static TKontrahent* CreateKopia(int mode, TKontrahent* source, TwoxSimpleObject* owner = nullptr);

    // The party record (made empty on first use).
    TDane* Dane();
    const TDane* Dane() const { return const_cast<TKontrahent*>(this)->Dane(); }

    // Derived values.
    QString Nazwa() const;
    QString ID() const;
    QString ImieNazwisko() const;
    QString Telefony() const;
    QString WarunkiPlatnosci() const;
    QString PelnyAdres() const;
    QString AdresWysylkowy() const;
    QString Rodzaj() const;
    qint32 KsiegowanieZakupu() const { return _KsiegowanieZakup(); }
    void SetKsiegowanieZakupu(qint32 v) { SetInteger(1, v); }
    qint32 KsiegowanieKsiazka() const { return _KsiegowanieKsiazka(); }
    void SetKsiegowanieKsiazka(qint32 v) { SetInteger(2, v); }
    qint32 KsiegowanieV7() const { return _KsiegowanieV7(); }
    void SetKsiegowanieV7(qint32 v) { SetInteger(3, v); }
    qint32 KsiegowanieRyczalt() const { return _KsiegowanieRyczalt(); }
    void SetKsiegowanieRyczalt(qint32 v) { SetInteger(4, v); }
    QString OpisZakupu() const;
    QString OpisKsiazka() const;
    QString OpisVAT() const;
    QString OpisRyczalt() const;
    TStatusDzialalnosci StatusDzialalnosci() const;
    QString OpisStatusuDzialalnosci() const;
    TDateTime DataWeryfikacjiRegon() const;
    bool REGONzgodny() const;
    QString NazwaDoQR() const;
    QString OznaczeniaKSEF() const;
    QString GTU() const;
    void SetGTU(const QString& v);

    // Lists.
    static void Filtruj(const QString& text, const QString& initial, TWynikFiltrowania& result, const QString& group,
                        int kind);
    static void ListaRodzajow(TCustomWoxStrings& strings);
    static void ListaGrup(TCustomWoxStrings& strings);
    QString OpisJednowierszowy() const;

    // Candidate party data for a NIP: the registers first, then matching contractors.
    static void DaneWgNIP(const QString& nip, quint16 fields, TWynikDanych& result);

    // The REGON register.
    bool SprawdzWRegon(bool verbose, bool force);
    bool PorownajZRegon(const TRegonDane& regon, QString& roznice) const;
    void WczytajZRegon(const TRegonDane& regon);
    bool EdytujDanePozaKSEF();

    // Virtual operations.
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    bool IsWystawiany() const override { return false; }
    QString GetZnacznikText() const override;
    QString GetTekstDoCzytania() override;
    QString GetNazwaObiektu() override;
    bool ZawieraTekst(const QString& query) override;
    bool Edytuj() override { return EdytujProsto(); }
    virtual bool EdytujProsto();
    // Prints every text field of the record, one a line, titled with the name.
    bool WybierzWzorzecWydruku() override;
    // prefix=short HTML of the party, then the party's print variables under the prefix.
    void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) override;
};

// The window "Formuła księgowania" over the four booking defaults (the warehouse area installs it).
extern std::function<bool(TKontrahent& kontrahent)> EdytujKsiegowanieProc;
// The text of a purchase booking kind (the documents area installs it; empty without it).
extern std::function<QString(int kind)> NazwaKsiegowaniaZakupuProc;

// The print variables of a party record: prefix-Field=value, one a text field.
void DodajPolaDanychKontrahenta(const TDane& dane, const QString& prefix, TCustomWoxStrings& strings);

// The contractor store, made on first use in the current identity.
TBazaX1* BazaKontrahentow();
// Registers the contractor class (once).
void ZarejestrujKlaseKontrahenta();

// The editor of the party data outside KSeF (the sales area installs it).
extern std::function<bool(TDane& dane)> EdytujDanePozaKSEFProc;

// A whole number option of the settings object; the default when no settings object exists
// (a tool or a test without the shell).
bool OpcjaKontrahentow(int option, bool domyslna);
