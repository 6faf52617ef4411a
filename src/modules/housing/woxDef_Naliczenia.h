/*
 * Each record is built in two layers: a base class maps named properties onto numbered, typed
 * slots of TWoxMikroItem, and a derived class adds enum views, lookups and sums on top. A charge
 * reaches its components through a list, and a component gets back to its charge through
 * GetNaliczenie. Totals by kind all go through SumaTypow, while the month, the year and the due
 * date are worked out from slots on each read. The premises and the invoice are also held as
 * pointers beside the slots, and const methods may fill these in.
 */
#pragma once
// Monthly charges of premises (TNaliczenie) and their components (TSkladnik): creation for a
// month from the community's fee rates, the sums by kind, the invoice of a charge and the
// letter with the balances and the payment QR code.
#include "modules/housing/woxDef_Wspolnoty.h"

// A forward declaration is enough because the header uses TFaktura only through pointers; code
// that calls its members needs the full definition.
class TFaktura;

// Slots are numbered separately for each value type, so boolean 0, string 0 and currency 0 are
// different values. A new property needs an index not yet used for its type, since two properties
// on one index would overwrite each other.
class T_starySkladnik : public TWoxMikroItem {
    WOX_CLASS(T_starySkladnik, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    bool Anulowany() const { return GetMikroBoolean(0); }
    void SetAnulowany(bool v) { SetMikroBoolean(0, v); }
    bool _FunduszRem() const { return GetMikroBoolean(1); }
    void Set_FunduszRem(bool v) { SetMikroBoolean(1, v); }
    bool _Zaliczka() const { return GetMikroBoolean(2); }
    void Set_Zaliczka(bool v) { SetMikroBoolean(2, v); }
    QString Tytulem() const { return GetMikroString(0); }
    void SetTytulem(const QString& v) { SetMikroString(0, v); }
    QString Jm() const { return GetMikroString(1); }
    void SetJm(const QString& v) { SetMikroString(1, v); }
    Currency Ilosc() const { return GetMikroCurrency(0); }
    void SetIlosc(Currency v) { SetMikroCurrency(0, v); }
    Currency Stawka() const { return GetMikroCurrency(1); }
    void SetStawka(Currency v) { SetMikroCurrency(1, v); }
    Currency _VAT() const { return GetMikroCurrency(2); }
    void Set_VAT(Currency v) { SetMikroCurrency(2, v); }
    // Holds a TTypMediow as a plain integer; TSkladnik casts it both ways.
    int _Media() const { return GetMikroInteger(0); }
    void Set_Media(int v) { SetMikroInteger(0, v); }
    int _intTyp() const { return GetMikroInteger(1); }
    void Set_intTyp(int v) { SetMikroInteger(1, v); }
};

class TSkladnik : public T_starySkladnik {
    WOX_CLASS(TSkladnik, T_starySkladnik)
public:
    // Quantity 1, not subject to VAT.
    explicit TSkladnik(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // The rate comes before the quantity, and both are Currency, so the compiler won't notice if a
    // caller swaps them.
    static TSkladnik* CreateZDanymi(const QString& jm, Currency stawka, Currency ilosc, const QString& tytulem,
                                    TTypSkladnika typ);

    TNaliczenie* GetNaliczenie() const;
    QString OkresNaliczenia() const;
    QString NazwaWspolnoty() const;
    QString NazwaLokalu() const;
    Currency Wartosc() const;
    QString Rodzaj() const { return NazwaTypu(TypSkladnika()); }
    // The cast has no range check, so an integer outside the enum passes through unchanged.
    TTypMediow TypMediow() const { return TTypMediow(_Media()); }
    void SetTypMediow(TTypMediow v) { Set_Media(int(v)); }
    TTypSkladnika TypSkladnika() const;
    void SetTypSkladnika(TTypSkladnika v);
    int TypMediowInt() const { return _Media(); }
    // Writes the slot directly, while SetTypSkladnikaInt goes through SetTypSkladnika; anything
    // added to SetTypMediow would therefore be bypassed here.
    void SetTypMediowInt(int v) { Set_Media(v); }
    int TypSkladnikaInt() const { return int(TypSkladnika()); }
    void SetTypSkladnikaInt(int v) { SetTypSkladnika(TTypSkladnika(v)); }
    QString Media() const;
    // True for any value other than media_NIC, even one that matches none of ZW, CW, CO or Scieki.
    // Those four compare the same slot with different constants, so at most one of them holds.
    bool ZaMedia() const { return TypMediow() != media_NIC; }
    int RodzajLicznika() const;
    bool ZW() const { return TypMediow() == media_ZW; }
    bool CW() const { return TypMediow() == media_CW; }
    bool CO() const { return TypMediow() == media_CO; }
    bool Scieki() const { return TypMediow() == media_Scieki; }
    // Derived from the component type on each call and not stored, so it follows a change of type
    // by itself.
    TTypOplaty TypOplaty() const { return TypOplatySkladnika(TypSkladnika()); }
    static QString NazwaTypu(TTypSkladnika typ);

    void Changed() override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

// The same slot scheme as T_starySkladnik. Names with a leading underscore give the raw stored
// value, and several have a counterpart in TNaliczenie without the underscore, such as NumerKonta
// or TerminPlatnosci; callers wanting the effective value should use that one.
class T_stareNaliczenie : public TWoxMikroItem {
    WOX_CLASS(T_stareNaliczenie, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    bool _res() const { return GetMikroBoolean(0); }
    void Set_res(bool v) { SetMikroBoolean(0, v); }
    bool Anulowane() const { return GetMikroBoolean(1); }
    void SetAnulowane(bool v) { SetMikroBoolean(1, v); }
    bool Miesieczne() const { return GetMikroBoolean(2); }
    void SetMiesieczne(bool v) { SetMikroBoolean(2, v); }
    bool _SaSkladniki() const { return GetMikroBoolean(3); }
    void Set_SaSkladniki(bool v) { SetMikroBoolean(3, v); }
    bool FormularzPrzelewu() const { return GetMikroBoolean(4); }
    void SetFormularzPrzelewu(bool v) { SetMikroBoolean(4, v); }
    bool KodQR() const { return GetMikroBoolean(5); }
    void SetKodQR(bool v) { SetMikroBoolean(5, v); }
    QString OpisNaliczenia() const { return GetMikroString(0); }
    void SetOpisNaliczenia(const QString& v) { SetMikroString(0, v); }
    QString _NumerFaktury() const { return GetMikroString(1); }
    void Set_NumerFaktury(const QString& v) { SetMikroString(1, v); }
    QString Dopisek() const { return GetMikroString(2); }
    void SetDopisek(const QString& v) { SetMikroString(2, v); }
    QString Numer() const { return GetMikroString(3); }
    void SetNumer(const QString& v) { SetMikroString(3, v); }
    // Stores the identifier of the premises, whereas TNaliczenie also keeps a lokal_ pointer. Code
    // that changes one has to keep the other in step.
    QString GUID_Lokalu() const { return GetMikroString(4); }
    void SetGUID_Lokalu(const QString& v) { SetMikroString(4, v); }
    QString _NumerKonta() const { return GetMikroString(5); }
    void Set_NumerKonta(const QString& v) { SetMikroString(5, v); }
    QString TekstPod() const { return GetMikroString(6); }
    void SetTekstPod(const QString& v) { SetMikroString(6, v); }
    QString GUID_Faktury() const { return GetMikroString(7); }
    void SetGUID_Faktury(const QString& v) { SetMikroString(7, v); }
    Currency _Kwota() const { return GetMikroCurrency(0); }
    void Set_Kwota(Currency v) { SetMikroCurrency(0, v); }
    Currency VAT() const { return GetMikroCurrency(1); }
    void SetVAT(Currency v) { SetMikroCurrency(1, v); }
    TDateTime Data() const { return GetMikroDateTime(0); }
    void SetData(TDateTime v) { SetMikroDateTime(0, v); }
    TDateTime _DataFaktury() const { return GetMikroDateTime(1); }
    void Set_DataFaktury(TDateTime v) { SetMikroDateTime(1, v); }
    // Zero means that no due date is stored; TNaliczenie::TerminPlatnosci then falls back to the
    // charge date.
    TDateTime _TerminPlatnosci() const { return GetMikroDateTime(2); }
    void Set_TerminPlatnosci(TDateTime v) { SetMikroDateTime(2, v); }
    // Year and month packed as year * 100 + month, so March 2024 is 202403. Zero stands for a
    // charge without a period.
    int _ZaMiesiacRok() const { return GetMikroInteger(0); }
    void Set_ZaMiesiacRok(int v) { SetMikroInteger(0, v); }
};

class TNaliczenie : public T_stareNaliczenie {
    WOX_CLASS(TNaliczenie, T_stareNaliczenie)
public:
    explicit TNaliczenie(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TNaliczenie() override;
    // A charge for the premises and month (0 and 0: without a period); a forecast is cancelled
    // silently where a charge would be refused.
    static TNaliczenie* CreateDlaLokalu(TLokal* lokal, int miesiac, int rok, bool prognoza);
    // The charge date and due date a month's charge of the community gets.
    static TDateTime DataNaliczeniaMiesiaca(const TWspolnota* wspolnota, int rok, int miesiac);
    // Takes the year before the month, the reverse of CreateDlaLokalu. March 2024 is (wspolnota,
    // 2024, 3) here but (lokal, 3, 2024, prognoza) there, and as all are ints a mix-up compiles.
    static TDateTime TerminMiesiaca(const TWspolnota* wspolnota, int rok, int miesiac);

    TLokal* GetLokal() const;
    void SetLokal(TLokal* lokal);
    TWspolnota* GetWspolnota() const;
    TWoxList* Skladniki();
    TSkladnik* Skladnik(int index);
    // Returns 0 both when the list is empty and when it doesn't exist yet. It reads the pointer
    // directly because Skladniki() is not const and can't be called from here.
    int IleSkladnikow() const { return skladniki_ ? skladniki_->Count() : 0; }
    Currency SumaTypow(std::initializer_list<TTypSkladnika> typy) const;
    // Wraps the single type in a one-element list, so single and combined sums share the same
    // rules in SumaTypow.
    Currency SumaTypu(TTypSkladnika typ) const { return SumaTypow({typ}); }
    TFaktura* ZnajdzFakture() const;
    bool Prognoza() const { return prognoza_; }

    Currency Za_Media_ZW() const;
    Currency Za_Media_CW() const;
    Currency Za_Media_CO() const;
    Currency Za_Media_Scieki() const;
    Currency Za_MediaRazem() const;
    Currency Suma() const;
    Currency Suma_Eksploatacja() const { return SumaTypu(skEksploatacja); }
    Currency Suma_Zaliczki() const;
    Currency Suma_Smieci() const { return SumaTypu(skSmieci); }
    Currency Suma_Inne() const { return SumaTypu(skInne); }
    Currency Suma_FunduszRem() const { return SumaTypu(skFunduszRemontowy); }
    QString NazwaWspolnoty() const;
    QString OpisLokalu() const;
    QString NumerLokalu() const;
    QString NazwaLokatora() const;
    QString EmailLokatora() const;
    // The last two digits of the packed period: 202403 % 100 = 3. A charge without a period gives
    // month 0, so check for that before using the result as a calendar month.
    int Miesiac() const { return _ZaMiesiacRok() % 100; }
    // Integer division drops the month: 202403 / 100 = 2024.
    int Rok() const { return _ZaMiesiacRok() / 100; }
    int RRMM() const { return _ZaMiesiacRok(); }
    QString ZaOkres() const { return TWspolnota::OpisMiesiaca(RRMM()); }
    QString NazwaDokumentu() const;
    QString Tytulem() const;
    QString Okres() const;
    // Never reveals whether a due date was actually stored, because an unset one reads as the
    // charge date. Test _TerminPlatnosci() against 0 to tell the two apart.
    TDateTime TerminPlatnosci() const { return _TerminPlatnosci() != 0 ? _TerminPlatnosci() : Data(); }
    void SetTerminPlatnosci(TDateTime v) { Set_TerminPlatnosci(v); }
    QString NumerKonta() const;
    void SetNumerKonta(const QString& v) { Set_NumerKonta(v); }
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;
    Currency SaldoNaDzienNaliczenia() const;
    Currency DoZaplatyNaDzienNaliczenia() const;
    bool QRmozliwy() const;
    bool PrzelewMozliwy() const;
    // The running balance after this charge (statement and balance).
    Currency SaldoPo;

    // Appends one component per fee rate of the community that applies on the charge date.
    void NaliczWgStawek();
    // The result is delivered through the reference, so the caller supplies the structure.
    void SumyWgOplat(TSumyWgOplat& sumy) const;
    // Issues the invoice of the charge in the community's invoice store (after the invoice window).
    void WystawFakture();
    QString TekstWydruku() const;
    QString TekstWydrukuBezHTML() const;
    QString TekstQR() const;
    // The sender block and the recipient note of the address page.
    QString NadawcaWydruku() const;
    QString DopisekOdbiorcy() const;
    QString OpisWydruku() const;

    void Changed() override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    TWoxBaseObject* GetDaneKontrahenta() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;

private:
    // Null until a list exists, which is why IleSkladnikow tests it before counting.
    TWoxList* skladniki_ = nullptr;
    // Mutable so that const methods such as GetLokal can set the pointer.
    mutable TLokal* lokal_ = nullptr;
    mutable TFaktura* faktura_ = nullptr;
    // Kept apart from faktura_ because a null pointer alone can't distinguish a search that found
    // no invoice from one not yet made.
    mutable bool fakturaSzukana_ = false;
    // A plain member, not a slot, and without a public setter: outside code can only read it
    // through Prognoza().
    bool prognoza_ = false;
};
