/*
 * Declares records as thin typed views over numbered storage slots, together with the functions
 * that look them up. In each pair such as T_Hotel and THotel, the T_ class only names slots, and
 * the derived class adds behaviour and, where needed, lists and stream handling. The slots hold
 * plain values. Parts that are objects themselves, such as inner lists and the payer, are separate
 * members and need their own loading and saving. Records reach the windows through the callbacks
 * in HotelHooks, and the free functions at the end work across the stores.
 */
#pragma once
// The hotel: the hotel record (THotel) with its price list and hours, the rooms (TPokoj), the
// reservations (TRezerwacja) with their dues, guests, payments and goods, the seasonal offers
// (TOfertaHotelu) and the restaurant's records (dishes, table orders and the floor plan), the
// five stores of the hotel and the queries over rooms and reservations the windows use.
// Old data kept rooms inside the hotel record and reservations inside rooms: every query looks
// there first, then in the stores.
#include "store/woxDef_Items.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBazaX1;
class TCustomWoxStrings;
class TDane;
class TFaktura;
class THotel;
class TOfertaHotelu;
class TPokoj;
class TRezerwacja;
class TwoxInnerList;
class TwoxTempList;
class TWoxList;
class TWoxStrings;

// The ids run downward from 24489 to 24481 and skip 24485. Look beyond this list before giving
// that number to a new record, and keep the values distinct.
constexpr quint16 HotelClassId = 24489;
constexpr quint16 PokojClassId = 24488;
constexpr quint16 OfertaHoteluClassId = 24487;
constexpr quint16 RezerwacjaClassId = 24486;
constexpr quint16 DanieClassId = 24484;
constexpr quint16 StolikClassId = 24483;
constexpr quint16 DanieDoKuchniClassId = 24482;
constexpr quint16 WzorStolikaClassId = 24481;

// The five numbers belong to the five store functions near the end, BazaHotelu to BazaRezerwacji,
// and run from 22 to 26 in the same order as those declarations.
constexpr int BazaHoteluNumer = 22;
constexpr int BazaArchiwumRezerwacjiNumer = 23;
constexpr int BazaOfertHoteluNumer = 24;
constexpr int BazaPokoiNumer = 25;
constexpr int BazaRezerwacjiNumer = 26;

// Board kinds, stored as an integer.
enum TWyzywienie { serwisNocleg = 0, serwisBB = 1, serwisHB = 2, serwisFB = 3 };

// The texts of a board (an unknown board gives the room-only texts, except the letters).
QString SerwisCombo(int serwis);
// The text functions take an int and not TWyzywienie, so a raw _Serwis() value can go straight in,
// even one outside 0 to 3. An enum value also fits, since it converts to int by itself.
QString SerwisKrotki(int serwis);
QString SerwisLiterki(int serwis);
QString SerwisIkona(int serwis);
QString SerwisOferta(int serwis);
// The four combo texts of the windows, in board order.
QStringList SerwisyCombo();

// What the records need of the windows (filled at start).
struct THotelHooks {
    // The editors; True when closed with OK.
    std::function<bool(TRezerwacja& rezerwacja)> OknoRezerwacji;
    // The record goes in by reference, so the editor works on the caller's own object and not on a
    // copy. Like the other members this is a std::function, empty until assigned, and calling an
    // empty one throws std::bad_function_call.
    std::function<bool(TPokoj& pokoj)> OknoPokoju;
    std::function<bool(THotel& hotel)> OknoHotelu;
    std::function<bool(TOfertaHotelu& oferta)> OknoOferty;
    // A pick from the lines (each with its object) under a caption and an explanation; nil when
    // nothing was picked.
    std::function<TObject*(const TCustomWoxStrings& linie, const QString& tytul, const QString& info)> WybierzObiekt;
    // A markup text printed under its title with the record's index; True when printed.
    std::function<bool(const QString& tytul, const QString& tekst, TWoxBaseObject& obiekt)> DrukujTekst;
};
// One object shared by the whole program, so replacing a member changes what happens for all
// callers from then on.
extern THotelHooks HotelHooks;

// ---- Hotel ----

class T_Hotel : public tWoxBigItem {
    // A slot number ties a value to its name. The getter and setter of a property must use the
    // same kind of slot and the same number, and a renumbered property would read what was written
    // under another name.
    WOX_CLASS(T_Hotel, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString NazwaHotelu() const { return GetString(0); }
    void SetNazwaHotelu(const QString& v) { SetString(0, v); }
    QString OpisHotelu() const { return GetString(1); }
    void SetOpisHotelu(const QString& v) { SetString(1, v); }
    QString Kategoryzacja() const { return GetString(2); }
    void SetKategoryzacja(const QString& v) { SetString(2, v); }
    // The Big accessors address a different set of slots from the plain ones, so equal numbers do
    // not clash: DobaOd is Integer 1 while SniadanieOd is BigInteger 1. Dropping or adding "Big"
    // by mistake still compiles but reaches another value.
    QString Tekst_PotwierdzeniaRezerwacji() const { return GetBigString(11); }
    void SetTekst_PotwierdzeniaRezerwacji(const QString& v) { SetBigString(11, v); }
    QString Nazwa_UslugaPodstawowa() const { return GetBigString(12); }
    void SetNazwa_UslugaPodstawowa(const QString& v) { SetBigString(12, v); }
    QString NazwaRestauracji() const { return GetBigString(13); }
    void SetNazwaRestauracji(const QString& v) { SetBigString(13, v); }
    QString TekstNaKWicieKelnerskim() const { return GetBigString(14); }
    void SetTekstNaKWicieKelnerskim(const QString& v) { SetBigString(14, v); }
    QString PKWiU() const { return GetBigString(21); }
    void SetPKWiU(const QString& v) { SetBigString(21, v); }
    // The four prices do not lie side by side. Cena1 and Cena2 are plain currency slots 0 and 4,
    // Cena3 and Cena4 are big currency slots 1 and 5, so go through the named accessors and do not
    // loop over an index.
    Currency Cena1() const { return GetCurrency(0); }
    void SetCena1(Currency v) { SetCurrency(0, v); }
    Currency Cena2() const { return GetCurrency(4); }
    void SetCena2(Currency v) { SetCurrency(4, v); }
    Currency Cena3() const { return GetBigCurrency(1); }
    void SetCena3(Currency v) { SetBigCurrency(1, v); }
    Currency Cena4() const { return GetBigCurrency(5); }
    void SetCena4(Currency v) { SetBigCurrency(5, v); }
    Currency StawkaVAT() const { return GetBigCurrency(9); }
    void SetStawkaVAT(Currency v) { SetBigCurrency(9, v); }
    // The three board supplements sit at 10 plus the board number: serwisBB is 1 and uses slot 11,
    // serwisHB is 2 and uses 12, serwisFB is 3 and uses 13. Room only would give slot 10, which
    // has no accessor here.
    Currency DoplataBB() const { return GetBigCurrency(11); }
    void SetDoplataBB(Currency v) { SetBigCurrency(11, v); }
    Currency DoplataHB() const { return GetBigCurrency(12); }
    void SetDoplataHB(Currency v) { SetBigCurrency(12, v); }
    Currency DoplataFB() const { return GetBigCurrency(13); }
    void SetDoplataFB(Currency v) { SetBigCurrency(13, v); }
    Currency CenaDostawki() const { return GetBigCurrency(14); }
    void SetCenaDostawki(Currency v) { SetBigCurrency(14, v); }
    int DobaOd() const { return GetInteger(1); }
    void SetDobaOd(int v) { SetInteger(1, v); }
    int DobaDo() const { return GetInteger(2); }
    void SetDobaDo(int v) { SetInteger(2, v); }
    int RecznikiCo() const { return GetInteger(3); }
    void SetRecznikiCo(int v) { SetInteger(3, v); }
    int PoscielCo() const { return GetInteger(4); }
    void SetPoscielCo(int v) { SetInteger(4, v); }
    int SprzatanieCo() const { return GetInteger(5); }
    void SetSprzatanieCo(int v) { SetInteger(5, v); }
    // The meal hours are stored in pairs. Meal n, counted from 1, starts in big integer slot 2n-1
    // and ends in slot 2n, so the second meal uses slots 3 and 4. Nothing in the setters checks
    // that the start comes before the end.
    int SniadanieOd() const { return GetBigInteger(1); }
    void SetSniadanieOd(int v) { SetBigInteger(1, v); }
    int SniadanieDo() const { return GetBigInteger(2); }
    void SetSniadanieDo(int v) { SetBigInteger(2, v); }
    int DrugiPosilekOd() const { return GetBigInteger(3); }
    void SetDrugiPosilekOd(int v) { SetBigInteger(3, v); }
    int DrugiPosilekDo() const { return GetBigInteger(4); }
    void SetDrugiPosilekDo(int v) { SetBigInteger(4, v); }
    int TrzeciPosilekOd() const { return GetBigInteger(5); }
    void SetTrzeciPosilekOd(int v) { SetBigInteger(5, v); }
    int TrzeciPosilekDo() const { return GetBigInteger(6); }
    void SetTrzeciPosilekDo(int v) { SetBigInteger(6, v); }
    bool SniadanieZawszeGratis() const { return GetBoolean1(1); }
    void SetSniadanieZawszeGratis(bool v) { SetBoolean1(1, v); }
};

class THotel : public T_Hotel {
    // The second argument names the direct base, here T_Hotel and not tWoxBigItem. Keep it in step
    // with the class line when the hierarchy changes.
    WOX_CLASS(THotel, T_Hotel)
public:
    explicit THotel(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~THotel() override;

    // The hotel's own party (name, address, contact).
    TDane* Dane();
    // Rooms kept inside the hotel by the old layout.
    TwoxInnerList* ListaPokoi() const { return pokoje_; }
    // A const method that hands out a non-const list: the contents can be changed even through a
    // const THotel, so constness of the hotel does not protect its lists.
    TwoxInnerList* ListaDruga() const { return druga_; }
    TwoxInnerList* ListaStolikow() const { return stoliki_; }

    virtual int IlePosilkow(int rodzaj, bool dorosli, bool dzieci, TDateTime data);
    virtual int IleOsobNaPosilek(TDateTime data);
    virtual int RezerwacjeNaDzien(TwoxObjectList* lista, const QString& numerPokoju, bool tylkoBezPokoju, TDateTime data);
    // The result is typed as the base class, as in WzorStolikaWgNumeru, so a caller needs a cast
    // before it can use the accessors of TWzorStolika such as Col and Row.
    virtual T_WoxBaseObject* WzorStolikaWgPozycji(int kolumna, int wiersz, bool tezWgPozycji);
    virtual T_WoxBaseObject* WzorStolikaWgNumeru(const QString& numer);
    virtual QString OpisHousekeepingu() const;

    // Loading and saving form a pair. A change to what one of them handles needs the matching
    // change in the other, or records already written will not read back correctly.
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;

private:
    TwoxInnerList* pokoje_ = nullptr;
    TwoxInnerList* druga_ = nullptr;
    TwoxInnerList* stoliki_ = nullptr;
};

// ---- Room ----

class T_Pokoj : public tWoxBigItem {
    WOX_CLASS(T_Pokoj, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

// Each macro writes a getter and a setter for one slot, the setter's name being "Set" joined to
// the property name. WOX_POK_S(Numer, 0) gives Numer(), which reads string 0, and SetNumer(),
// which writes it. A text search for SetNumer will therefore not find a definition here.
#define WOX_POK_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
#define WOX_POK_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
// The room's flags are split by number: those up to 12 use WOX_POK_B and those from 13 use this
// macro. Choosing the wrong macro compiles, but addresses the other set of flags.
#define WOX_POK_BB(Name, I) bool Name() const { return GetBigBoolean(I); } void Set##Name(bool v) { SetBigBoolean(I, v); }
#define WOX_POK_I(Name, I) int Name() const { return GetInteger(I); } void Set##Name(int v) { SetInteger(I, v); }
    WOX_POK_S(Numer, 0) WOX_POK_S(Nazwa, 1) WOX_POK_S(NrTelefonu, 2) WOX_POK_S(Opis, 3) WOX_POK_S(Uwagi, 4)
    WOX_POK_S(Zalaczniki, 5)
    WOX_POK_B(Apartament, 0) WOX_POK_B(LozkoMalzenskie, 1) WOX_POK_B(Balkon, 2) WOX_POK_B(Brudny, 3)
    WOX_POK_B(Remont, 4) WOX_POK_B(Rezerwa, 5) WOX_POK_B(MozliwaDostawka, 10) WOX_POK_B(DlaPalacych, 11)
    WOX_POK_B(DlaNiepelnosprawnych, 12)
    WOX_POK_BB(Salon, 13) WOX_POK_BB(Klima, 19) WOX_POK_BB(Wanna, 23) WOX_POK_BB(Prysznic, 24)
    WOX_POK_BB(Kuchnia, 28) WOX_POK_BB(PokojPremium, 30)
    WOX_POK_I(IleLozek, 0) WOX_POK_I(Pietro, 2) WOX_POK_I(Powierzchnia, 3)
#undef WOX_POK_S
#undef WOX_POK_B
#undef WOX_POK_BB
#undef WOX_POK_I
    Currency Cena() const { return GetCurrency(0); }
    void SetCena(Currency v) { SetCurrency(0, v); }
};

class TPokoj : public T_Pokoj {
    WOX_CLASS(TPokoj, T_Pokoj)
public:
    explicit TPokoj(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TPokoj() override;

    // Reservations kept inside the room by the old layout.
    TwoxInnerList* ListaRezerwacji() const { return rezerwacje_; }

    virtual QString OpisCech() const;
    virtual QString StatusHTML();
    virtual QString StatusKrotki();
    virtual int KolorWiersza(bool wgZajetosci);
    virtual QString OpisLozek() const;
    virtual QString OpisWyposazenia() const;
    virtual QString IkonyMiejsc() const;
    virtual bool WolnyOd(int noclegi, TDateTime data);
    virtual TRezerwacja* RezerwacjaNaDzien(bool zArchiwum, TDateTime data);
    // Takes the same three arguments as CenaZCennika, without the hotel. The board is a plain int,
    // so both Serwis() and the raw _Serwis() are accepted, and the raw one may hold a number that
    // is no known board.
    virtual Currency CenaDlaOsob(int osoby, bool dostawka, int serwis);
    virtual int OsobyNaPosilek(int rodzaj, TDateTime data);
    virtual int DzieciNaPosilek(int rodzaj, TDateTime data);
    virtual int SprzatanieNaDzien(TDateTime data);
    virtual int RecznikiNaDzien(TDateTime data);
    virtual int PoscielNaDzien(TDateTime data);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;

private:
    // Has the arguments of OsobyNaPosilek and DzieciNaPosilek plus the dzieci flag, so one count
    // can serve both. It is not virtual, so a derived room changes the results by overriding the
    // public methods.
    int naPosilek(int rodzaj, TDateTime data, bool dzieci);
    int housekeeping(int co, TDateTime data, bool osoby);
    TwoxInnerList* rezerwacje_ = nullptr;
};

// ---- Offer ----

class T_OfertaHotelu : public TwoxGenericItem {
    // Built on TwoxGenericItem and not on tWoxBigItem as the hotel and the room are, so this
    // record keeps to the plain slots and uses no Big accessors.
    WOX_CLASS(T_OfertaHotelu, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString ID() const { return GetString(0); }
    void SetID(const QString& v) { SetString(0, v); }
    QString Nazwa() const { return GetString(1); }
    void SetNazwa(const QString& v) { SetString(1, v); }
    QString Uwagi() const { return GetString(2); }
    void SetUwagi(const QString& v) { SetString(2, v); }
#define WOX_OF_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
    // The numbers of the arrival flags must stay consecutive from Monday at 11 to Sunday at 17,
    // because PrzyjazdWDniu and its setter compute the slot from the weekday.
    WOX_OF_B(Jedynki, 1) WOX_OF_B(Dwojki, 2) WOX_OF_B(Trojki, 3) WOX_OF_B(Czworki, 4) WOX_OF_B(Premium, 5)
    WOX_OF_B(Apartament, 6)
    WOX_OF_B(Przyjazd_Poniedzialek, 11) WOX_OF_B(Przyjazd_Wtorek, 12) WOX_OF_B(Przyjazd_Sroda, 13)
    WOX_OF_B(Przyjazd_Czwartek, 14) WOX_OF_B(Przyjazd_Piatek, 15) WOX_OF_B(Przyjazd_Sobota, 16)
    WOX_OF_B(Przyjazd_Niedziela, 17)
#undef WOX_OF_B
    // Arrival on weekday d (0 Monday ... 6 Sunday).
    bool PrzyjazdWDniu(int d) const { return GetBoolean1(11 + d); }
    // The slot is 11 + d: d = 4 gives 15, the slot of Przyjazd_Piatek. d must be 0 to 6, as there
    // is no range check; d = -6 would write slot 5, which is Premium. Qt numbers weekdays from 1
    // for Monday, so subtract 1 from a QDate weekday first.
    void SetPrzyjazdWDniu(int d, bool v) { SetBoolean1(11 + d, v); }
    Currency Cena() const { return GetCurrency(0); }
    void SetCena(Currency v) { SetCurrency(0, v); }
    TDateTime PrzyjazdOd() const { return GetDateTime(0); }
    void SetPrzyjazdOd(TDateTime v) { SetDateTime(0, v); }
    TDateTime PrzyjazdDo() const { return GetDateTime(1); }
    void SetPrzyjazdDo(TDateTime v) { SetDateTime(1, v); }
    int PobytMin() const { return GetInteger(0); }
    void SetPobytMin(int v) { SetInteger(0, v); }
    int PobytMaks() const { return GetInteger(1); }
    void SetPobytMaks(int v) { SetInteger(1, v); }
    // The stored number as it is, with no check. TOfertaHotelu::Serwis turns it into a board, so
    // prefer that one where a valid board is needed.
    int _Serwis() const { return GetInteger(2); }
    void Set_Serwis(int v) { SetInteger(2, v); }
};

class TOfertaHotelu : public T_OfertaHotelu {
    WOX_CLASS(TOfertaHotelu, T_OfertaHotelu)
public:
    using T_OfertaHotelu::T_OfertaHotelu;
    static TOfertaHotelu* CreateKopia(TOfertaHotelu* zrodlo);

    // A board that cannot be read counts as room only.
    TWyzywienie Serwis() const;
    // Stores the enum's number, so serwisHB is kept as 2. Renumbering TWyzywienie would change the
    // meaning of offers and reservations stored before.
    void SetSerwis(TWyzywienie v) { Set_Serwis(int(v)); }

    bool DzialaDnia(TDateTime data) const;
    // The next arrival dates, each line carrying its date x 100 as its number.
    void NajblizszeDaty(TCustomWoxStrings& linie, int n) const;
    bool EdytujProsto() override;
    TIndeks* BuildIndeks() override;
};

QString OpisPokoiOferty(const TOfertaHotelu& oferta);
QString DniPrzyjazduOferty(const TOfertaHotelu& oferta);
QString OpisPobytuOferty(const TOfertaHotelu& oferta);

// ---- Reservation ----

class T_Rezerwacja : public TwoxGenericItem {
    WOX_CLASS(T_Rezerwacja, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

#define WOX_REZ_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
#define WOX_REZ_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
// A second set of flags, numbered from 0 again: Potwierdzona is flag 0 of the first set and
// Zrealizowana flag 0 of this one. Take care to pick the macro of the right set when adding a
// flag.
#define WOX_REZ_B2(Name, I) bool Name() const { return GetBoolean2(I); } void Set##Name(bool v) { SetBoolean2(I, v); }
#define WOX_REZ_C(Name, I) Currency Name() const { return GetCurrency(I); } void Set##Name(Currency v) { SetCurrency(I, v); }
#define WOX_REZ_D(Name, I) TDateTime Name() const { return GetDateTime(I); } void Set##Name(TDateTime v) { SetDateTime(I, v); }
// The macro keeps a leading underscore in both names, so _Serwis gives _Serwis() and Set_Serwis().
// That leaves the names Serwis and SetSerwis free for the enum versions in TRezerwacja.
#define WOX_REZ_I(Name, I) int Name() const { return GetInteger(I); } void Set##Name(int v) { SetInteger(I, v); }
    // The room is noted twice, by NrPokoju and by GUID_pokoju, matching the two lookups
    // PokojWgNumeru and PokojWgGUID. The setters are independent, so code that moves a reservation
    // has to update both.
    WOX_REZ_S(Numer, 0) WOX_REZ_S(Uwagi, 1) WOX_REZ_S(FakturaNumer, 2) WOX_REZ_S(Skad, 3) WOX_REZ_S(NrPokoju, 7)
    WOX_REZ_S(GUID_grupy, 8) WOX_REZ_S(UwagaDoPosilkow, 9) WOX_REZ_S(GUID_pokoju, 10) WOX_REZ_S(GUID_Faktury, 11)
    WOX_REZ_B(Potwierdzona, 0) WOX_REZ_B(Anulowana, 1) WOX_REZ_B(InnyPlatnik, 2) WOX_REZ_B(_Dziecko, 4)
    WOX_REZ_B(Dostawka, 7) WOX_REZ_B(Zamknieta, 8) WOX_REZ_B(Rozliczona, 9) WOX_REZ_B(_SaListy, 10)
    WOX_REZ_B2(Zrealizowana, 0) WOX_REZ_B2(ZadanaZaliczka, 1) WOX_REZ_B2(PlatnoscZgory, 2) WOX_REZ_B2(LateCheckOut, 3)
    WOX_REZ_B2(BudzenieWykonano, 4)
    WOX_REZ_C(CenaZaDobe, 0) WOX_REZ_C(Doplata, 1) WOX_REZ_C(FakturaBrutto, 2) WOX_REZ_C(Zaliczka, 3)
    WOX_REZ_D(DataPrzyjazdu, 0) WOX_REZ_D(Wprowadzono, 1) WOX_REZ_D(FakturaZDnia, 2) WOX_REZ_D(_TerminPlatnosci, 3)
    WOX_REZ_D(_DataZaplaty, 4) WOX_REZ_D(DataAnulowania, 5) WOX_REZ_D(GodzinaPrzyjazdu, 6) WOX_REZ_D(GodzinaWyjazdu, 7)
    WOX_REZ_D(GodzinaBudzenia, 8) WOX_REZ_D(GodzinaSniadania, 9)
    WOX_REZ_I(_Serwis, 0) WOX_REZ_I(IleOsob, 1) WOX_REZ_I(IleDni, 3) WOX_REZ_I(IleDzieci, 4)
#undef WOX_REZ_S
#undef WOX_REZ_B
#undef WOX_REZ_B2
#undef WOX_REZ_C
#undef WOX_REZ_D
#undef WOX_REZ_I
};

class TRezerwacja : public T_Rezerwacja {
    WOX_CLASS(TRezerwacja, T_Rezerwacja)
public:
    explicit TRezerwacja(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TRezerwacja() override;

    TDane* Klient();
    // The reservation keeps ownership, so the caller must not delete the result or hold it longer
    // than the reservation lives. It is null while no payer object is held.
    TDane* Platnik() const { return platnik_.get(); }
    // The four lists share one array and are told apart only by position: 0 dues, 1 guests, 2
    // payments, 3 goods and services. The positions here must agree with any code that walks
    // listy_ directly.
    TwoxInnerList* Naleznosci() const { return listy_[0]; }
    TwoxInnerList* Goscie() const { return listy_[1]; }
    TwoxInnerList* Wplaty() const { return listy_[2]; }
    TwoxInnerList* TowaryUslugi() const { return listy_[3]; }

    // A plain front for the virtual GetStatus, so overriding GetStatus is enough to change what
    // Status() returns.
    QString Status() const { return GetStatus(); }
    TWyzywienie Serwis() const;
    void SetSerwis(TWyzywienie v) { Set_Serwis(int(v)); }
    // The departure has no slot of its own in T_Rezerwacja, which stores DataPrzyjazdu and IleDni.
    // To move the departure, change those.
    TDateTime DataWyjazdu() const;

    virtual QString IkonyOsob();
    virtual QString IkonyPosilkow(bool trzeci, bool drugi, bool sniadanie);
    virtual QString IkonaSerwisu() const;
    virtual QString ZnacznikGrupy() const;
    virtual TPokoj* GetPokoj();
    virtual TDane* GetPlatnik();
    virtual bool PotwierdzMailem();
    virtual QString TekstPotwierdzenia();
    // Read this before an edit begins: UzgodnijNaleznoscZaPobyt wants the earlier value as its
    // argument, and after the edit this method works from the changed reservation.
    virtual Currency WartoscPobytu() const;
    // Does nothing at this level; it is a hook for derived classes and can be called on a plain
    // reservation without effect.
    virtual void WyslijSzczegoly() {}
    virtual QString OpisSerwisu() const;
    virtual QString SkrotSerwisu() const;
    virtual QString TekstKomorki(bool ikony, bool zCena, TDateTime dzien);
    virtual int KolorRezerwacji() const;
    virtual int KolorGrupy() const;
    virtual QString GetStatus() const;
    virtual QString TekstSkrocony(bool ikony);
    virtual Currency SumaNaleznosci() const;
    virtual Currency SumaNaleznosciBrutto() const;
    virtual Currency SumaTowarowUslug() const;
    virtual Currency SumaWplat() const;
    virtual Currency Saldo() const;
    virtual Currency DoZaplaty() const;
    virtual void PrzeniesNaInnyPokoj();
    virtual void Anuluj();
    virtual void Potwierdz();
    virtual bool Fakturuj();
    // The due for the stay itself after the stay was edited (Poprzednia: its value before).
    void UzgodnijNaleznoscZaPobyt(Currency poprzednia);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    QString GetZnacznikText() const override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    // The source comes as the base type, so its real class has to be established before anything
    // specific to a reservation is taken from it. The payer and the four lists lie outside the
    // slots, and copying slots alone would leave them behind.
    void CopyDaneFrom(TWoxBaseObject* source) override;

private:
    bool maLozkoMalzenskie();
    // TDane is only forward-declared above, and deleting it needs the full type, so the destructor
    // must stay defined in a source file that includes TDane. This member also rules out the
    // implicit copy constructor.
    std::unique_ptr<TDane> platnik_;
    // The empty braces set all four pointers to null until the lists are put in place. A fifth
    // list needs a larger array as well as a new accessor.
    TwoxInnerList* listy_[4] = {};
};

// ---- Restaurant ----

class T_Danie : public TwoxGenericItem {
    WOX_CLASS(T_Danie, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

#define WOX_DAN_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
// The kinds of dish are separate flags, not one choice, so nothing here stops two being set at
// once, for example Napoj and Alcohol. Code that needs a single kind has to decide which flag
// wins.
#define WOX_DAN_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
    WOX_DAN_S(Kod, 0) WOX_DAN_S(Nazwa, 1) WOX_DAN_S(Opis, 2) WOX_DAN_S(Dodatki, 3) WOX_DAN_S(Surowki, 4)
    WOX_DAN_S(Zalaczniki, 5) WOX_DAN_S(Grupa, 6) WOX_DAN_S(Sezon, 7) WOX_DAN_S(Nazwa_wKarcie, 8) WOX_DAN_S(Opcje, 9)
    WOX_DAN_S(Uwagi, 10)
    WOX_DAN_B(Napoj, 0) WOX_DAN_B(Alkohol, 1) WOX_DAN_B(Przystawka, 2) WOX_DAN_B(Pierwsze, 3) WOX_DAN_B(Zupa, 4)
    WOX_DAN_B(Drugie, 5) WOX_DAN_B(Pizza, 6) WOX_DAN_B(Deser, 7) WOX_DAN_B(PelnyVAT, 8) WOX_DAN_B(Goracy, 9)
    WOX_DAN_B(Piwo, 10) WOX_DAN_B(Wino, 11) WOX_DAN_B(NaWynos, 12)
#undef WOX_DAN_S
#undef WOX_DAN_B
    Currency Cena() const { return GetCurrency(0); }
    void SetCena(Currency v) { SetCurrency(0, v); }
    // The quantity is a Currency and not an int, so part portions such as 0.5 can be held.
    Currency Ilosc() const { return GetCurrency(1); }
    void SetIlosc(Currency v) { SetCurrency(1, v); }
    int Gramatura() const { return GetInteger(0); }
    void SetGramatura(int v) { SetInteger(0, v); }
    TDateTime Zamowione() const { return GetDateTime(0); }
    void SetZamowione(TDateTime v) { SetDateTime(0, v); }
};

class TDanie : public T_Danie {
    WOX_CLASS(TDanie, T_Danie)
public:
    using T_Danie::T_Danie;

    virtual QString RodzajDania() const;
    virtual int KolejnoscDania() const;
    virtual Currency StawkaVATDania() const;
    virtual Currency WartoscDania() const;
    virtual int KolorDania() const;
    virtual QString ObrazekDania() const;
    QString GramaturaTekst() const;

    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
};

class TDanieDoKuchni : public TDanie {
    // Adds no members, so it behaves as a TDanie and differs only by its class.
    // DanieDoKuchniClassId gives it a number apart from DanieClassId.
    WOX_CLASS(TDanieDoKuchni, TDanie)
public:
    using TDanie::TDanie;
};

// The totals of a table's order.
struct TSumyStolika {
    // The value appears as a whole and split by VAT rate, and the five courses have a quantity and
    // a text each, in the same order. Zupa and Pizza are flags of a dish but have no fields of
    // their own here.
    Currency Wartosc, WartoscPelnyVAT, WartoscObnizonyVAT, Ilosc;
    Currency IloscPrzystawek, IloscPierwszych, IloscDrugich, IloscDeserow, IloscNapojow;
    QString Przystawki, Pierwsze, Drugie, Desery, Napoje;
};

class T_Stolik : public TwoxGenericItem {
    WOX_CLASS(T_Stolik, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString NumerStolika() const { return GetString(0); }
    void SetNumerStolika(const QString& v) { SetString(0, v); }
    QString Kelner() const { return GetString(1); }
    void SetKelner(const QString& v) { SetString(1, v); }
    QString Uwagi() const { return GetString(2); }
    void SetUwagi(const QString& v) { SetString(2, v); }
    QString ParagonFaktura() const { return GetString(3); }
    void SetParagonFaktura(const QString& v) { SetString(3, v); }
    QString NumerFaktury() const { return GetString(4); }
    void SetNumerFaktury(const QString& v) { SetString(4, v); }
    bool Rezerwacja() const { return GetBoolean1(0); }
    void SetRezerwacja(bool v) { SetBoolean1(0, v); }
    // Easily confused with Rozliczono below, one letter away: this is the flag, that is the date
    // and time. Setting one leaves the other untouched, so settling a table means setting both.
    bool Rozliczone() const { return GetBoolean1(1); }
    void SetRozliczone(bool v) { SetBoolean1(1, v); }
    bool NaZewnatrz() const { return GetBoolean1(2); }
    void SetNaZewnatrz(bool v) { SetBoolean1(2, v); }
    bool Dostawa() const { return GetBoolean1(3); }
    void SetDostawa(bool v) { SetBoolean1(3, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime Rozliczono() const { return GetDateTime(1); }
    void SetRozliczono(TDateTime v) { SetDateTime(1, v); }
    TDateTime _BonDoKuchni() const { return GetDateTime(2); }
    void Set_BonDoKuchni(TDateTime v) { SetDateTime(2, v); }
    TDateTime _BonKelnerski() const { return GetDateTime(3); }
    void Set_BonKelnerski(TDateTime v) { SetDateTime(3, v); }
    TDateTime _SMSdoKuchni() const { return GetDateTime(4); }
    void Set_SMSdoKuchni(TDateTime v) { SetDateTime(4, v); }
    int IleOsob() const { return GetInteger(0); }
    void SetIleOsob(int v) { SetInteger(0, v); }
};

class TStolik : public T_Stolik {
    WOX_CLASS(TStolik, T_Stolik)
public:
    explicit TStolik(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TStolik() override;

    TwoxInnerList* Pozycje() const { return pozycje_; }

    virtual int KolorStolika() const;
    // Writes into a structure supplied by the caller, which can be read after the call without
    // freeing anything.
    virtual void SumyStolika(bool zNapojami, TSumyStolika& sumy) const;
    virtual void OznaczZamowione();
    virtual void DoKuchni(TDanie& danie);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;

private:
    TwoxInnerList* pozycje_ = nullptr;
};

class T_WzorStolika : public TwoxGenericItem {
    WOX_CLASS(T_WzorStolika, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString NumerStolika() const { return GetString(0); }
    void SetNumerStolika(const QString& v) { SetString(0, v); }
    QString Opis() const { return GetString(1); }
    void SetOpis(const QString& v) { SetString(1, v); }
    // Slot numbers hold within one class only: this property is flag 0 here but flag 2 in
    // T_Stolik, so values must be carried between the two through the accessors, not slot by slot.
    bool NaZewnatrz() const { return GetBoolean1(0); }
    void SetNaZewnatrz(bool v) { SetBoolean1(0, v); }
    bool Wirtualny() const { return GetBoolean1(1); }
    void SetWirtualny(bool v) { SetBoolean1(1, v); }
    bool Okragly() const { return GetBoolean1(2); }
    void SetOkragly(bool v) { SetBoolean1(2, v); }
    int IleOsob() const { return GetInteger(0); }
    void SetIleOsob(int v) { SetInteger(0, v); }
    // The stored place on the plan. Kolumna and Wiersz in TWzorStolika are plain members, so
    // calling SetCol or SetRow does not move them.
    int Col() const { return GetInteger(1); }
    void SetCol(int v) { SetInteger(1, v); }
    int Row() const { return GetInteger(2); }
    void SetRow(int v) { SetInteger(2, v); }
    // The colour is kept in a currency slot, while TStolik::KolorStolika returns an int, so
    // convert when passing a colour between them.
    Currency Kolor() const { return GetCurrency(0); }
    void SetKolor(Currency v) { SetCurrency(0, v); }
};

class TWzorStolika : public T_WzorStolika {
    WOX_CLASS(TWzorStolika, T_WzorStolika)
public:
    using T_WzorStolika::T_WzorStolika;

    // Place on the plan while the program runs (not stored).
    int Kolumna = 0;
    int Wiersz = 0;

    QString GetNazwaObiektu() override;
    TIndeks* BuildIndeks() override;
};

// ---- Stores and queries ----

void ZarejestrujHotel();
TBazaX1* BazaHotelu();
TBazaX1* BazaArchiwumRezerwacji();
TBazaX1* BazaOfertHotelu();
TBazaX1* BazaPokoi();
TBazaX1* BazaRezerwacji();
// The reservations found in one night with another one.
TwoxTempList& ListaOverbookingu();

THotel* BiezacyHotel();
Currency CenaZCennika(THotel* hotel, int osoby, bool dostawka, int serwis);
void WszystkiePokoje(TwoxTempList& lista);
int PrzeniesRezerwacjePokoju(TPokoj* pokoj);
QString PietroTekst(const TPokoj* pokoj);
int MiejscWPokoju(const TPokoj* pokoj, bool dostawka);
// Numbers and flags are mixed in one long row, and int and bool convert to each other silently, so
// two swapped arguments still compile. Check the order at each call.
void ListaWolnychPokoi(TCustomWoxStrings& linie, int noclegi, int osoby, bool pominNiedostepne, bool zCena,
                       bool dlugiTekst, int ilePokoi, bool dostawka, int lozek, TDateTime przyjazd);
// Both room lookups take a plain string, so a room number passed here by mistake compiles and is
// treated as a GUID. Use PokojWgNumeru for numbers.
TPokoj* PokojWgGUID(const QString& guid, bool musiByc);
TPokoj* PokojWgNumeru(const QString& numer, bool musiByc);
// Whether the reservation occupies the day (the departure day is free).
bool ZajmujeDzien(const TRezerwacja* r, TDateTime dzien);

void WszystkieRezerwacje(TwoxTempList& lista, bool zArchiwum);
// The period comes last and its end precedes its start: okresDo, then okresOd. Both have the same
// type, so a call in the usual order compiles with the period reversed. The five flags in a row
// need the same care.
int SzukajRezerwacji(TwoxTempList& lista, const QString& filtr, const QString& klient, const QString& guidGrupy,
                     bool tylkoGrupowe, bool zPrzeszlymi, bool zeZrealizowanymi, bool zAnulowanymi,
                     bool tylkoNierozliczone, const QString& numerPokoju, const QString& numer, TDateTime okresDo,
                     TDateTime okresOd);
// Here too the end of the period is passed before the start. For the 1st to the 7th, the 7th goes
// first.
int GoscieWOkresie(TwoxTempList& lista, const QString& filtr, TDateTime okresDo, TDateTime okresOd);

// The template of the confirmation: a copy in the template folders wins over the program's own.
QString TekstWzorcaHotelu(const QString& nazwa, const TCustomWoxStrings& pola);
