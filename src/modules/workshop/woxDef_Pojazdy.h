#pragma once
// The workshop's customer vehicle (TPojazd): make, model, registration, VIN, engine, dates of
// inspections and the owner's party record. Repair orders point at it by GUID and show its
// descriptive texts; its order statistics are worked out on demand and dropped on any change.
#include "store/woxDef_Items.h"

#include <functional>

class TBazaX1;
class TDane;
class TPojazd;
class TWarsztat;
class TwoxTempList;

constexpr quint16 PojazdClassId = 23137;
constexpr int BazaPojazdowNumer = 81;

// What the workshop records need of its windows (filled by the workshop's window registration).
struct TWarsztatHooks {
    std::function<bool(TPojazd& pojazd)> EdytujPojazd;
    std::function<void(TPojazd& pojazd)> PokazHistorie;
    std::function<bool(TWarsztat& zlecenie)> EdytujZlecenie;
    // The finish dialog: in = the order's values, out = the user's; False for a cancel.
    std::function<bool(const QString& caption, bool& zakonczone, bool pokazCzeka, bool& czeka, QString& uwagi)>
        DialogZakonczenia;
    // The clone dialog: the boxes shown (services, parts) and the user's ticks; False for a cancel.
    std::function<bool(const QString& caption, bool& dane, bool pokazUslugi, bool& uslugi, bool pokazCzesci,
                       bool& czesci)>
        DialogKlonowania;
    // The SMS text dialog: False for a cancel.
    std::function<bool(const QString& caption, QString& tekst)> DialogSMS;
};
extern TWarsztatHooks WarsztatHooks;

class T_Pojazd : public tWoxBigItem {
    WOX_CLASS(T_Pojazd, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString NumerRej() const { return GetBigString(1); }
    void SetNumerRej(const QString& v) { SetBigString(1, v); }
    QString Marka() const { return GetBigString(2); }
    void SetMarka(const QString& v) { SetBigString(2, v); }
    QString Model() const { return GetBigString(3); }
    void SetModel(const QString& v) { SetBigString(3, v); }
    QString VIN() const { return GetBigString(4); }
    void SetVIN(const QString& v) { SetBigString(4, v); }
    QString Silnik() const { return GetBigString(5); }
    void SetSilnik(const QString& v) { SetBigString(5, v); }
    QString Uwagi() const { return GetBigString(6); }
    void SetUwagi(const QString& v) { SetBigString(6, v); }
    QString Zalaczniki() const { return GetBigString(8); }
    void SetZalaczniki(const QString& v) { SetBigString(8, v); }
    QString OpisUszkodzen() const { return GetBigString(9); }
    void SetOpisUszkodzen(const QString& v) { SetBigString(9, v); }
    QString Nadwozie() const { return GetBigString(10); }
    void SetNadwozie(const QString& v) { SetBigString(10, v); }
    QString Typ() const { return GetBigString(11); }
    void SetTyp(const QString& v) { SetBigString(11, v); }
    QString Wariant() const { return GetBigString(12); }
    void SetWariant(const QString& v) { SetBigString(12, v); }
    QString Nazwa() const { return GetBigString(13); }
    void SetNazwa(const QString& v) { SetBigString(13, v); }
    QString Kolor() const { return GetString(1); }
    void SetKolor(const QString& v) { SetString(1, v); }
    QString Wyposazenie() const { return GetString(2); }
    void SetWyposazenie(const QString& v) { SetString(2, v); }
    QString StanPojazdu() const { return GetString(3); }
    void SetStanPojazdu(const QString& v) { SetString(3, v); }
    TDateTime DataRejestracji() const { return GetBigDateTime(1); }
    void SetDataRejestracji(TDateTime v) { SetBigDateTime(1, v); }
    TDateTime BadanieTechdo() const { return GetBigDateTime(3); }
    void SetBadanieTechdo(TDateTime v) { SetBigDateTime(3, v); }
    TDateTime UbezpieczenieDo() const { return GetBigDateTime(4); }
    void SetUbezpieczenieDo(TDateTime v) { SetBigDateTime(4, v); }
    TDateTime OstatniPrzeglad() const { return GetBigDateTime(5); }
    void SetOstatniPrzeglad(TDateTime v) { SetBigDateTime(5, v); }
    TDateTime StanLicznikaData() const { return GetBigDateTime(6); }
    void SetStanLicznikaData(TDateTime v) { SetBigDateTime(6, v); }
    TDateTime PrzegladDo() const { return GetBigDateTime(9); }
    void SetPrzegladDo(TDateTime v) { SetBigDateTime(9, v); }
    TDateTime TDTdo() const { return GetDateTime(1); }
    void SetTDTdo(TDateTime v) { SetDateTime(1, v); }
    int PojemnoscSilnika() const { return GetBigInteger(1); }
    void SetPojemnoscSilnika(int v) { SetBigInteger(1, v); }
    int IleOsob() const { return GetBigInteger(2); }
    void SetIleOsob(int v) { SetBigInteger(2, v); }
    int LadownoscKg() const { return GetBigInteger(3); }
    void SetLadownoscKg(int v) { SetBigInteger(3, v); }
    int StanLicznika() const { return GetBigInteger(4); }
    void SetStanLicznika(int v) { SetBigInteger(4, v); }
    int PrzegladyCoMcy() const { return GetBigInteger(5); }
    void SetPrzegladyCoMcy(int v) { SetBigInteger(5, v); }
    int PrzegladyCoKM() const { return GetBigInteger(6); }
    void SetPrzegladyCoKM(int v) { SetBigInteger(6, v); }
    int RokProdukcji() const { return GetBigInteger(7); }
    void SetRokProdukcji(int v) { SetBigInteger(7, v); }
    int MocSilnikaKW() const { return GetBigInteger(8); }
    void SetMocSilnikaKW(int v) { SetBigInteger(8, v); }
    bool Ciezarowy() const { return GetBigBoolean(1); }
    void SetCiezarowy(bool v) { SetBigBoolean(1, v); }
    bool Archiwalny() const { return GetBigBoolean(2); }
    void SetArchiwalny(bool v) { SetBigBoolean(2, v); }
    bool Diesel() const { return GetBigBoolean(3); }
    void SetDiesel(bool v) { SetBigBoolean(3, v); }
    bool Benzyna() const { return GetBigBoolean(4); }
    void SetBenzyna(bool v) { SetBigBoolean(4, v); }
    bool Motocykl() const { return GetBigBoolean(5); }
    void SetMotocykl(bool v) { SetBigBoolean(5, v); }
    bool Elektryczny() const { return GetBigBoolean(6); }
    void SetElektryczny(bool v) { SetBigBoolean(6, v); }
    bool LPG() const { return GetBigBoolean(7); }
    void SetLPG(bool v) { SetBigBoolean(7, v); }
    bool Automat() const { return GetBigBoolean(8); }
    void SetAutomat(bool v) { SetBigBoolean(8, v); }
    bool Osobowy() const { return GetBigBoolean(10); }
    void SetOsobowy(bool v) { SetBigBoolean(10, v); }
    bool TDT() const { return GetBoolean1(1); }
    void SetTDT(bool v) { SetBoolean1(1, v); }
};

class TPojazd : public T_Pojazd {
    WOX_CLASS(TPojazd, T_Pojazd)
public:
    using T_Pojazd::T_Pojazd;

    // A copy of the source's data without its registration number (nullptr: an empty vehicle).
    static TPojazd* CreateKopia(TPojazd* zrodlo);
    // Refills the list with the store's vehicles that pass the filter; the number taken.
    static int LoadPojazdy(TwoxTempList* lista, const QString& filtr, const QString& tekst, bool tylkoPrzeglad,
                           bool archiwalne);
    static TPojazd* ZnajdzPojazd(const QString& guid);
    // The one vehicle recorded with this registration number (blanks and letter case aside) or,
    // without a number, with this VIN; nullptr when none or several are.
    static TPojazd* ZnajdzPoNumerze(const QString& numerRej, const QString& vin);

    TDane* Dane() const;
    QString Rodzaj() const;
    QString Paliwo() const;
    QString Skrzynia() const;
    QString Powiat() const;
    int MocSilnikaKM() const;
    QString OpisPojazdu() const;
    QString OpisSilnika() const;
    QString OpisRejestracji() const;
    QString OpisPrzegladu() const;
    QString OpisVIN() const;
    int IleZlecen() const;
    TDateTime DataOstatniegoZlecenia() const;
    QString LogoMarki() const;
    QString OpisPojemnosciSilnika() const;
    QString OpisMocySilnika() const;
    QString OpisKoloru() const;

    void PokazHistorie();
    bool EdytujProsto() override;
    void Changed() override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    QString GetZnacznikText() const override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    // The big-item record, then the owner's party record.
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;

private:
    void policzZlecenia() const;
    mutable bool statystykiAktualne_ = false;
    mutable quint64 wersjaZlecen_ = 0;   // the orders' stores as they were counted
    mutable int ileZlecen_ = 0;
    mutable TDateTime ostatnie_ = 0;
};

TBazaX1* BazaPojazdow();
// The image tag of a make's badge as people write makes ("Škoda", "skoda", "Mercedes-Benz");
// empty for a make without one.
QString LogoMarkiPojazdu(const QString& marka);
