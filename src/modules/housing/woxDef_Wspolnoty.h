/*
 * Declares the stored records of housing communities, their calculated values and the calls that
 * link them to stores and windows. The record classes come in pairs: a T_ class gives names to
 * numbered slots of a generic item, and the class derived from it adds links, calculations and
 * overrides. Control mostly starts at a community or premises, which gathers its charges, payments
 * and rates, fills a summary structure and serves the simple getters from it. The summaries and
 * lists are mutable members, so const getters can refresh them. Windows are reached through
 * WspolnotyHooks, which has to be filled at start before an editor or pick dialog is opened.
 */
#pragma once
// Housing communities: the community (TWspolnota) with its premises (TLokal), the occupants'
// payments (TLokatorWplata), the fee rates (TStawkaOplat) and media price lists
// (TStawkaZaMedia), the balances of premises and the community summary. Records refer to each
// other by GUID texts; derived values are cached until a housing record changes.
#include "store/woxDef_Items.h"

#include <functional>
#include <memory>

// These types appear below through pointers and references, so their names are enough here; a file
// that calls their methods needs the full definitions. TStawkaOplat, TStawkaZaMedia and TWspolnota
// are defined further down, but are named before that point.
class TBazaX1;
class TCustomWoxStrings;
class TDane;
class TLicznik;
class TNaliczenie;
class TStawkaOplat;
class TStawkaZaMedia;
class TWspolnota;
class TwoxTempList;

// Ids must stay distinct and fit in quint16, so at most 65535. They do not follow the order of the
// names: the community is 24822 and its premises 24821. The numbers 24823 and 24830 fall inside
// the run but are not assigned here.
constexpr quint16 WspolnotaClassId = 24822;
constexpr quint16 LokalClassId = 24821;
constexpr quint16 LokatorWplataClassId = 24824;
constexpr quint16 NaliczenieClassId = 24825;
constexpr quint16 StaryOdczytZuzyciaClassId = 24826;
constexpr quint16 SkladnikClassId = 24827;
constexpr quint16 StawkaOplatClassId = 24828;
constexpr quint16 StawkaZaMediaClassId = 24829;
constexpr quint16 LicznikClassId = 24831;
constexpr quint16 OdczytLicznikaClassId = 24832;

// The store numbers form two separate runs, 43 to 49 and 95 to 99, without a repeat. A new store
// needs a number outside both, because two stores with one number could not be told apart.
constexpr int BazaLicznikowNumer = 43;
constexpr int BazaOdczytowLicznikowNumer = 44;
constexpr int BazaLokaliWspolnotNumer = 45;
constexpr int BazaNaliczenNumer = 46;
constexpr int BazaStarychOdczytowNumer = 47;
constexpr int BazaWplatNumer = 48;
constexpr int BazaLokatorowNumer = 49;
constexpr int BazaWspolnotDrugaNumer = 95;
constexpr int BazaDokumentowWspolnotNumer = 96;
constexpr int BazaFakturWspolnotNumer = 97;
constexpr int BazaStawekOplatNumer = 98;
constexpr int BazaStawekZaMediaNumer = 99;

// No medium is 0, so the real media are 1 to 4. TSumyWgOplat::Media4 holds the same four media in
// the same order at indexes 0 to 3, so a value from here cannot index it as it stands:
// media_Scieki is 4, one past the end. The enum is unscoped, so its values pass without a cast to
// the int parameters used for media.
enum TTypMediow : int { media_NIC, media_ZW, media_CW, media_CO, media_Scieki };
// taInne is 0 and is also the starting kind in TTaOplata, so a result nobody has filled reads as
// "other".
enum TTypOplaty : int { taInne, taZaliczka, taMedia, taEksploat, taSmieci, taFR };
// The media components lie in groups of three, advance, usage and settlement, in the order of
// TTypMediow. The medium can therefore be worked out as (type - 1) / 3 + 1 for the values 1 to 12:
// skCO_Zuzycie is 8, and 7 / 3 + 1 gives 3, which is media_CO. A value inserted among them would
// break this pattern and shift every number after it.
enum TTypSkladnika : int {
    skEksploatacja, skZW_Zaliczka, skZW_Zuzycie, skZW_Rozliczenie, skCW_Zaliczka, skCW_Zuzycie, skCW_Rozliczenie,
    skCO_Zaliczka, skCO_Zuzycie, skCO_Rozliczenie, skScieki_Zaliczka, skScieki_Zuzycie, skScieki_Rozliczenie, skSmieci,
    skFunduszRemontowy, skInne, skFunduszCelowy
};
// The position in the list is the number a fee rate exchanges through MnoznikInt and
// SetMnoznikInt, so new values belong at the end. With int as the fixed underlying type, a number
// outside 0 to 7 can be cast without undefined behaviour but matches no name, so a switch over it
// needs a default branch.
enum TMnoznik : int {
    razy1, razyUdzial, razyPowierzchnia, razyPowPozostala, razyIleOsob, razyIleMiejscPost, razyIleGarazy, razyIlePiwnic
};
// Numbered for the same int exchange as TMnoznik, with 0 kept for an unknown choice. T_Lokal has
// flags for commercial premises, garage, cellar and lift, but none for residential premises, so
// zaLokalMieszkalny has no flag of its own to match.
enum TNaliczanie : int {
    zaNieznane, zaWszystkich, zaLokalMieszkalny, zaLokalUzytkowy, zaGaraz, zaMiejscePostojowe, zaPiwnice, zaWinde
};

// Folds the 17 component types into six payment kinds, so the way back is not unique. The kind
// taMedia does not tell which medium was meant; a caller that needs it must keep the component
// type or carry the medium separately, as TTaOplata does.
TTypOplaty TypOplatySkladnika(TTypSkladnika typ);

// The totals of a charge or of a premises by payment kind.
struct TSumyWgOplat {
    int Ilosc = 0;
    Currency Media4[4];   // cold water, hot water, heating, sewage
    Currency Media, Zaliczki, Eksploatacja, Smieci, FunduszRem, Inne, Razem;
    // The medium travels beside the kind because taMedia alone cannot choose among the four
    // entries of Media4.
    void Dodaj(TTypOplaty typ, int medium, Currency kwota);
    // Takes no arguments, so its totals can come only from amounts already gathered in the
    // structure; call it after the last Dodaj.
    void Zsumuj();
};

struct TPodsumowanieWspolnoty {
    // A new structure starts as not current, so the zeros below are not yet a result and must not
    // be shown as a balance of zero.
    bool Aktualne = false;
    Currency SumaNaliczen, SumaWplat, Saldo;
    int IleNaliczen = 0, IleWplat = 0, IleOdczytow = 0;
    Currency PowierzchniaMieszkan, PowierzchniaLokaliUz, PowierzchniaPozostala, PowierzchniaOgolem;
    // The garage, cellar and lift counts, like IleOdczytow, PowierzchniaPozostala and Opis, have
    // no getter of their own in TWspolnota; they are read through Podsumowanie(wynik).
    int IleGarazy = 0, IlePiwnic = 0, IleZWinda = 0, IleMieszkan = 0, IleLokaliUzytkowych = 0, IleOsob = 0,
        IleLicznikow = 0;
    QString Opis;
};

struct TPodsumowanieLokatora {
    bool Aktualne = false;
    // The balance depends on the day as well as on the records, so a summary is meaningful only
    // together with the day it was calculated for.
    TDateTime NaDzien = 0;
    int IleNaliczen = 0, IleWplat = 0;
    Currency SumaNaliczen, SumaWplat, Saldo, DoZaplaty, Nadplata;
    QString Opis, Stan;
    int IleLicznikow = 0;
    // Tells whether the date and amount of a charge below mean anything. Test this flag, and
    // JestWplata for the payment, rather than comparing the date or amount with zero, which is
    // also their starting value.
    bool JestNaliczenie = false;
    TDateTime DataNaliczenia = 0;
    Currency KwotaNaliczenia;
    int NaliczenieZa = 0;
    bool JestWplata = false;
    TDateTime DataWplaty = 0;
    Currency KwotaWplaty;
};

// The result of applying one fee rate to one premises.
struct TTaOplata {
    // NaliczDlaLokalu returns nothing, so this flag is how a caller learns whether the rate
    // applied. While it is false, the remaining fields are not a charge to be added up.
    bool Nalicza = false;
    TTypOplaty Typ = taInne;
    int Medium = 0;
    Currency Stawka, Ilosc, Wartosc;
    QString JM, Tytulem;
};

// Any change of a housing record makes every cached balance and summary out of date.
void WspolnotyZmienione();
// A cache keeps the number under which it was built and is stale as soon as this returns a
// different one. That way a change does not have to find and clear the caches of each community
// and premises in memory.
quint64 PokolenieWspolnot();

// ---- Community ----

class T_Wspolnota : public tWoxBigItem {
    WOX_CLASS(T_Wspolnota, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    // The leading underscore keeps the raw slot apart from the TWspolnota method with the plain
    // name, here PlatnikVAT. Code outside the record should prefer the plain name where there is
    // one.
    bool _PlatnikVAT() const { return GetBigBoolean(0); }
    void Set_PlatnikVAT(bool v) { SetBigBoolean(0, v); }
    bool _WystawiacFaktury() const { return GetBigBoolean(1); }
    void Set_WystawiacFaktury(bool v) { SetBigBoolean(1, v); }
    bool _LokalePrzeniesione() const { return GetBigBoolean(2); }
    void Set_LokalePrzeniesione(bool v) { SetBigBoolean(2, v); }
    bool zREGON() const { return GetBigBoolean(3); }
    void SetzREGON(bool v) { SetBigBoolean(3, v); }
    bool _FakturyPrzeniesione() const { return GetBigBoolean(4); }
    void Set_FakturyPrzeniesione(bool v) { SetBigBoolean(4, v); }
    bool _DokumentyPrzeniesione() const { return GetBigBoolean(5); }
    void Set_DokumentyPrzeniesione(bool v) { SetBigBoolean(5, v); }
    QString Uwagi() const { return GetBigString(0); }
    void SetUwagi(const QString& v) { SetBigString(0, v); }
    QString _ZarzadPrzewodniczacy() const { return GetBigString(1); }
    void Set_ZarzadPrzewodniczacy(const QString& v) { SetBigString(1, v); }
    QString _ZarzadTelefon() const { return GetBigString(2); }
    void Set_ZarzadTelefon(const QString& v) { SetBigString(2, v); }
    QString _ZarzadCzlonkowie() const { return GetBigString(3); }
    void Set_ZarzadCzlonkowie(const QString& v) { SetBigString(3, v); }
    QString NumerFaktury_Przed() const { return GetBigString(4); }
    void SetNumerFaktury_Przed(const QString& v) { SetBigString(4, v); }
    QString NumerFaktury_Po() const { return GetBigString(5); }
    void SetNumerFaktury_Po(const QString& v) { SetBigString(5, v); }
    QString Zalaczniki() const { return GetBigString(6); }
    void SetZalaczniki(const QString& v) { SetBigString(6, v); }
    QString SWRK() const { return GetBigString(7); }
    void SetSWRK(const QString& v) { SetBigString(7, v); }
    QString __Nazwa() const { return GetBigString(8); }
    void Set__Nazwa(const QString& v) { SetBigString(8, v); }
    QString _NazwaDoPrzelewu() const { return GetBigString(9); }
    void Set_NazwaDoPrzelewu(const QString& v) { SetBigString(9, v); }
    QString _NazwaDoQR() const { return GetBigString(10); }
    void Set_NazwaDoQR(const QString& v) { SetBigString(10, v); }
    int DzienNaliczen() const { return GetBigInteger(0); }
    void SetDzienNaliczen(int v) { SetBigInteger(0, v); }
    int PlatnoscDo() const { return GetBigInteger(1); }
    void SetPlatnoscDo(int v) { SetBigInteger(1, v); }
    int OstatniNumerFaktury() const { return GetBigInteger(2); }
    void SetOstatniNumerFaktury(int v) { SetBigInteger(2, v); }
    TDateTime SprawdzonoRegon() const { return GetBigDateTime(0); }
    void SetSprawdzonoRegon(TDateTime v) { SetBigDateTime(0, v); }
};

class TWspolnota : public T_Wspolnota {
    WOX_CLASS(TWspolnota, T_Wspolnota)
public:
    explicit TWspolnota(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // Defined out of line, like the constructor, because the unique_ptr members delete a
    // TwoxTempList and need its full definition, while this header merely names that type.
    ~TWspolnota() override;

    TDane* Dane();
    // The cast picks the non-const overload; without it this call would recurse into itself.
    // Whatever the non-const version does to the object therefore also happens when it is reached
    // through a const reference, although the result can only be read.
    const TDane* Dane() const { return const_cast<TWspolnota*>(this)->Dane(); }

    QString Nazwa() const;
    void SetNazwa(const QString& v) { Set__Nazwa(v); }
    bool PlatnikVAT() const { return _PlatnikVAT(); }
    // Has a body of its own, unlike the one-line setters around it, so change the VAT status here.
    // Set_PlatnikVAT writes the flag and nothing else.
    void SetPlatnikVAT(bool v);
    bool WystawiacFaktury() const { return _WystawiacFaktury(); }
    void SetWystawiacFaktury(bool v) { Set_WystawiacFaktury(v); }
    // The tax number, register number, account and bank have no slot in T_Wspolnota and no setter
    // here, so they cannot be changed through these properties.
    QString NIP() const;
    QString REGON() const;
    QString Konto() const;
    QString Bank() const;
    QString ZarzadPrzewodniczacy() const;
    void SetZarzadPrzewodniczacy(const QString& v) { Set_ZarzadPrzewodniczacy(v); }
    QString ZarzadTelefon() const;
    void SetZarzadTelefon(const QString& v) { Set_ZarzadTelefon(v); }
    QString ZarzadCzlonkowie() const;
    void SetZarzadCzlonkowie(const QString& v) { Set_ZarzadCzlonkowie(v); }
    QString NazwaDoPrzelewu() const;
    void SetNazwaDoPrzelewu(const QString& v) { Set_NazwaDoPrzelewu(v); }
    QString NazwaDoQR() const;
    void SetNazwaDoQR(const QString& v) { Set_NazwaDoQR(v); }
    int IleLokali() const;
    int IleBudynkow() const;
    int IleRazemKlatek() const;
    int IlePieter() const;
    int IleStalychOplat() const;
    int IleStawekZaMedia() const;
    int IleDokumentow() const;
    int IleFaktur() const;
    Currency StawkaZW() const;
    Currency StawkaCW() const;
    Currency StawkaCO() const;
    Currency StawkaScieki() const;
    QString JmZW() const;
    QString JmCW() const;
    QString JmCO() const;
    // Sewage is measured in the unit of cold water: the price list has a price for sewage but unit
    // slots only for cold water, hot water and heating. Changing the cold water unit changes this
    // one too.
    QString JmScieki() const { return JmZW(); }
    TDateTime DataOstatniejFaktury() const;
    QString NumerOstatniejFaktury() const;
    // From the summary.
    Currency SumaNaliczen() const { return pods().SumaNaliczen; }
    Currency SumaWplat() const { return pods().SumaWplat; }
    Currency Saldo() const { return pods().Saldo; }
    int IleNaliczen() const { return pods().IleNaliczen; }
    int IleWplat() const { return pods().IleWplat; }
    Currency PowierzchniaMieszkan() const { return pods().PowierzchniaMieszkan; }
    Currency PowierzchniaLokaliUz() const { return pods().PowierzchniaLokaliUz; }
    Currency PowierzchniaOgolem() const { return pods().PowierzchniaOgolem; }
    int IleMieszkan() const { return pods().IleMieszkan; }
    int IleLokaliUzytkowych() const { return pods().IleLokaliUzytkowych; }
    int IleOsob() const { return pods().IleOsob; }
    int IleLicznikow() const { return pods().IleLicznikow; }
    int OstatnieNaliczeniaZa() const;
    QString OstatnieNaliczenia() const { return OpisMiesiaca(OstatnieNaliczeniaZa()); }

    // The community's premises (deleted ones included), sorted; the list belongs to the community.
    TwoxTempList* Lokale() const;
    // The word class declares TLokal on the spot, as it is missing from the forward declarations
    // at the top and is defined further down. Later uses in this class, such as WybierzLokal, rely
    // on this declaration.
    class TLokal* Lokal(int index) const;
    class TLokal* LokalWgGUID(const QString& guid) const;
    class TLokal* LokalWgNumeru(const QString& numer) const;
    void WypelnijListeLokali(TwoxTempList& lista, const QString& szukaj) const;
    // A new list, freed by the caller; floor below -1 means any floor.
    virtual TwoxTempList* LokaleWg(const QString& budynek, const QString& klatka, int pietro) const;
    QStringList IdentyfikatoryBudynkow() const;
    QStringList IdentyfikatoryKlatek(const QString& budynek) const;
    // Builds the whole list of staircases just to count it. A caller that needs both should take
    // the list once and use its size.
    int IleKlatekBudynku(const QString& budynek) const { return int(IdentyfikatoryKlatek(budynek).size()); }
    int NajwyzszePietro(const QString& budynek, const QString& klatka) const;

    // The accessors from here to StareFaktury hand out the member lists themselves, not copies, so
    // a change made through the pointer changes the community even when it was reached as const.
    TWoxList* StareLokale() const { return stareLokale_; }
    TWoxList* StareStawki() const { return stareStawki_; }
    TWoxList* StawkiZaMedia() const { return stawkiZaMedia_; }
    TWoxList* StareDokumenty() const { return stareDokumenty_; }
    TWoxList* StareFaktury() const { return stareFaktury_; }
    TStawkaZaMedia* StawkaZaMediaNaDzien(TDateTime dzien) const;
    // The community's invoices, documents and fee rates from their stores (cached lists).
    TwoxTempList* Faktury() const;
    TwoxTempList* Dokumenty() const;
    TwoxTempList* StaleOplaty() const;
    T_WoxBaseObject* OstatniaFaktura() const;
    int IleStarychLokali() const;
    int IleStarychOdczytow() const;
    // The month is packed as year * 100 + month: 202403 is March 2024, with 202403 / 100 giving
    // the year and 202403 % 100 the month. Such numbers sort by date, but adding 1 works only
    // within a year, since 202412 + 1 is not a month.
    static QString OpisMiesiaca(int rrrrmm);

    // Fills the caller's own structure, which suits code that needs several figures belonging to
    // the same state, or one of the figures without a getter.
    void Podsumowanie(TPodsumowanieWspolnoty& wynik) const;
    void UstawPodsumowanieAktualne(bool v);

    // The communities as a whole; listing an empty store first makes "Nowa wspólnota".
    static int IleWspolnot();
    static void WczytajListe(TwoxTempList& lista);
    static void ListaNazw(TCustomWoxStrings& lista);
    static TWspolnota* WgNIP(const QString& nip);
    static TWspolnota* WgNazwy(const QString& nazwa);
    static TWspolnota* CreateZNazwa(const QString& nazwa);
    // A community filled from the REGON register (not stored); a refused or cancelled creation
    // raises.
    static TWspolnota* CreateZNIP(const QString& nip);
    QString Informacje() const;
    TLokal* WybierzLokal();
    // One-time carry-over of invoices and documents kept inside the record by earlier versions.
    bool PrzeniesFaktury();
    bool PrzeniesDokumenty();
    bool EdytujStaleOplaty();
    bool EdytujStawkiZaMedia();

    // The five record classes declared here all override Changed, which gives each of them a place
    // to pass an edit on to the shared caches. A new record that counts towards a balance needs
    // the same, or balances built earlier would stay in use.
    void Changed() override;
    void SetWynikiAktualne(bool value) override;
    // Loading and saving must be changed together: what one writes the other has to read in the
    // same order, or everything after that point is read from the wrong place.
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;

private:
    // The short getters above all go through here. It returns a reference to the cached summary,
    // so a caller that holds on to it will see the figures change with the next recalculation.
    const TPodsumowanieWspolnoty& pods() const;
    // One routine serves several stores: the caller passes the store number, the class name and
    // the cache together with the key that belongs to it. Both come by reference so they can be
    // replaced here, which is why they are mutable members. Pairing a cache with the key of
    // another would make a stale list look current.
    TwoxTempList* zBazy(int baza, const char* klasa, std::unique_ptr<TwoxTempList>& cache, quint64& klucz) const;

    TWoxList* stareLokale_ = nullptr;
    TWoxList* stareStawki_ = nullptr;
    TWoxList* stawkiZaMedia_ = nullptr;
    TWoxList* stareDokumenty_ = nullptr;
    TWoxList* stareFaktury_ = nullptr;
    // The community owns these lists and hands out bare pointers to them. Callers must not free
    // such a pointer, nor keep it across a change of records, because a refresh may replace the
    // list behind it.
    mutable std::unique_ptr<TwoxTempList> lokale_, faktury_, dokumenty_, stawki_;
    // The keys stand in the same order as the caches above: kluczLokali_ goes with lokale_,
    // kluczFaktur_ with faktury_, and so on. Separate keys allow one list to be rebuilt without
    // touching the others.
    mutable quint64 kluczLokali_ = 0, kluczFaktur_ = 0, kluczDokumentow_ = 0, kluczStawek_ = 0;
    mutable TPodsumowanieWspolnoty podsumowanie_;
    mutable quint64 pokoleniePodsumowania_ = 0;
};

// ---- Premises ----

class T_Lokal : public TwoxGenericItem {
    WOX_CLASS(T_Lokal, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

// One use makes a getter and a setter on the same slot: WOX_LOKAL_B(Aktywny, 0) gives Aktywny()
// and SetAktywny(bool). An underscore in the name is kept, so _Importowany gets Set_Importowany.
// The same macros build the fee rate and price list classes below and are undefined after them.
#define WOX_LOKAL_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
#define WOX_LOKAL_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
#define WOX_LOKAL_C(Name, I) Currency Name() const { return GetCurrency(I); } void Set##Name(Currency v) { SetCurrency(I, v); }
#define WOX_LOKAL_I(Name, I) int Name() const { return GetInteger(I); } void Set##Name(int v) { SetInteger(I, v); }
#define WOX_LOKAL_D(Name, I) TDateTime Name() const { return GetDateTime(I); } void Set##Name(TDateTime v) { SetDateTime(I, v); }
    // Slots are counted separately for each type, and two properties of one type with the same
    // number would overwrite each other. The next free ones are boolean 15, text 13, amount 11,
    // integer 7 and date 3.
    WOX_LOKAL_B(Aktywny, 0) WOX_LOKAL_B(Uzytkowy, 1) WOX_LOKAL_B(Garaz, 2) WOX_LOKAL_B(Piwnica, 3) WOX_LOKAL_B(Winda, 4)
    WOX_LOKAL_B(Online, 5) WOX_LOKAL_B(UmowaNajmu, 6) WOX_LOKAL_B(DoEksportu, 7) WOX_LOKAL_B(_Importowany, 8)
    WOX_LOKAL_B(FormularzPrzelewu, 9) WOX_LOKAL_B(KodQR, 10) WOX_LOKAL_B(DoSkrzynki, 11) WOX_LOKAL_B(WyslacPoczta, 12)
    WOX_LOKAL_B(WyslacMailem, 13) WOX_LOKAL_B(WyslacSMS, 14)
    WOX_LOKAL_S(GUID_Wspolnoty, 0) WOX_LOKAL_S(NrLokalu, 1) WOX_LOKAL_S(Uwagi, 2) WOX_LOKAL_S(_InneKonto, 3)
    WOX_LOKAL_S(OnlineLogin, 4) WOX_LOKAL_S(OnlineHaslo, 5) WOX_LOKAL_S(NumerKw, 6) WOX_LOKAL_S(Zalaczniki, 7)
    WOX_LOKAL_S(Budynek, 8) WOX_LOKAL_S(SWRK, 9) WOX_LOKAL_S(Klatka, 10) WOX_LOKAL_S(MiejscePostojowe, 11)
    WOX_LOKAL_S(resOnline, 12)
    WOX_LOKAL_C(__UdzialProc, 0) WOX_LOKAL_C(PowierzchniaLokalu, 1) WOX_LOKAL_C(PowierzchniaPozostale, 2)
    WOX_LOKAL_C(Zaliczka_ZW, 3) WOX_LOKAL_C(Zaliczka_CW, 4) WOX_LOKAL_C(Zaliczka_CO, 5) WOX_LOKAL_C(Zaliczka_Scieki, 6)
    WOX_LOKAL_C(Czynsz, 7) WOX_LOKAL_C(OplataZaSmieci, 8) WOX_LOKAL_C(Czynsz_StawkaVAT, 9) WOX_LOKAL_C(Kaucja, 10)
    WOX_LOKAL_I(IloscOsob, 0) WOX_LOKAL_I(IleGarazy, 1) WOX_LOKAL_I(IlePiwnic, 2) WOX_LOKAL_I(Udzial_Licznik, 3)
    WOX_LOKAL_I(Udzial_Mianownik, 4) WOX_LOKAL_I(Pietro, 5) WOX_LOKAL_I(IleMiejscPostojowych, 6)
    WOX_LOKAL_D(UmowaZdnia, 0) WOX_LOKAL_D(UmowaDo, 1) WOX_LOKAL_D(DataOnline, 2)
};

// Holds no pointer to its community, just the GUID text in its first text slot, so the community
// has to be looked up when it is needed. The summary and its generation number are cached here
// separately from those of the community.
class TLokal : public T_Lokal {
    WOX_CLASS(TLokal, T_Lokal)
public:
    explicit TLokal(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TLokal() override;
    static TLokal* CreateWeWspolnocie(TWspolnota* wspolnota);
    // A premises of the community from an import row; the fields set before a failure stay.
    static TLokal* CreateZWiersza(const QStringList& wartosci, const QStringList& naglowki, TWspolnota* wspolnota);
    // The premises with the GUID in any community.
    static TLokal* WgGUID(const QString& guid);

    TDane* Dane();
    const TDane* Dane() const { return const_cast<TLokal*>(this)->Dane(); }
    virtual TWspolnota* GetWspolnota() const;
    virtual void SetWspolnota(TWspolnota* wspolnota);
    virtual int GetLicznikow() const;

    QString ID_budynku() const { return Budynek(); }
    QString ID_klatki() const;
    QString ID_pietra() const;
    QString NazwaPietra() const;
    QString BudynekKlatkaNumer() const;
    QString NazwaWspolnoty() const;
    QString NazwaLokatora() const;
    Currency UdzialProc() const;
    // The share can be stored both as a percentage in __UdzialProc and as a fraction in
    // Udzial_Licznik and Udzial_Mianownik; 125 over 10000 is 1.25 percent. Setting one form
    // through the slot setters leaves the other as it was, and working from the fraction needs a
    // denominator other than zero.
    Currency ObliczonyUdzialProc() const;
    QString KontoIndywidualne() const;
    void SetKontoIndywidualne(const QString& v);
    QString OpcjeNaliczen() const;
    QString Powierzchnia() const;
    int Licznikow() const { return GetLicznikow(); }
    int CzynnychLicznikow() const;
    QString ListaLicznikow() const;
    QString WykazLicznikow() const;
    // The sign of the balance decides: at -50 the premises is in arrears and Nadplata is false, at
    // 50 it is the other way round. At exactly 0 both are false, so one is not the negation of the
    // other.
    bool Zalega() const { return Podsumowanie().Saldo < Currency(); }
    bool Nadplata() const { return Podsumowanie().Saldo > Currency(); }
    Currency Saldo() const { return Podsumowanie().Saldo; }
    int IleNaliczen() const;
    int IleWplat() const;
    int IleOdczytow() const;
    int OstatnieNaliczenieZa() const;

    TWoxList* StareNaliczenia() const { return stareNaliczenia_; }
    TWoxList* StareWplaty() const { return stareWplaty_; }
    TWoxList* StareOdczyty() const { return stareOdczyty_; }

    // Lists filled into the caller's list (not owned); both limits 0 mean all dates.
    int Naliczenia(TwoxTempList& lista, TDateTime od, TDateTime do_) const;
    // The upper limit is spelled do_ because do is a C++ keyword. The caller passes an existing
    // list and remains responsible for it.
    int Wplaty(TwoxTempList& lista, TDateTime od, TDateTime do_) const;
    int Odczyty(TwoxTempList& lista, TDateTime od, TDateTime do_) const;
    // Charges and payments in date order with their running balances, those in the range.
    TwoxTempList* Kartoteka(TDateTime od, TDateTime do_) const;
    void SumyNaliczen(TSumyWgOplat& sumy, TDateTime od, TDateTime do_) const;
    // The list is optional: leave it null when the count alone is wanted.
    int IleStarychOdczytow(int medium, TwoxTempList* lista = nullptr) const;
    // Calculates for a day of the caller's choice into the caller's structure, whereas
    // Podsumowanie() takes no day and returns the cached member.
    void ObliczPodsumowanie(TPodsumowanieLokatora& wynik, TDateTime dzien) const;
    const TPodsumowanieLokatora& Podsumowanie() const;
    // Copies the cached summary, so the copy keeps its values when the cached one is recalculated
    // later. The reference from the overload above does not.
    void Podsumowanie(TPodsumowanieLokatora& wynik) const { wynik = Podsumowanie(); }
    TNaliczenie* NaliczenieMiesiaca(int rok, int miesiac) const;
    // Performs the full search and drops the result, so code that goes on to use the charge should
    // call NaliczenieMiesiaca once and test for nullptr.
    bool MaNaliczenieMiesiaca(int rok, int miesiac) const { return NaliczenieMiesiaca(rok, miesiac) != nullptr; }
    bool MaCzynneLiczniki(int rodzaj) const;
    TLicznik* CzynnyLicznik(int rodzaj) const;
    void OplatyMiesiaca(int rok, int miesiac, TSumyWgOplat& sumy) const;
    // The charge of now, not tied to a month (not stored; the caller frees it).
    TNaliczenie* NoweNaliczenie();

    bool WlaczDostepOnline();
    bool NoweHaslo();
    // A start password: 8 characters from a cryptographic source.
    static QString HasloStartowe();

    void Changed() override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;

private:
    TWoxList* stareNaliczenia_ = nullptr;
    TWoxList* stareWplaty_ = nullptr;
    TWoxList* stareOdczyty_ = nullptr;
    mutable TPodsumowanieLokatora podsumowanie_;
    mutable quint64 pokoleniePodsumowania_ = 0;
};

// Premises order: building, staircase, floor by number, premises number as text.
int PorownajLokale(const TLokal& a, const TLokal& b);

// ---- Payment ----

class T_LokatorWplata : public TWoxMikroItem {
    WOX_CLASS(T_LokatorWplata, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    bool FunduszRem() const { return GetMikroBoolean(0); }
    void SetFunduszRem(bool v) { SetMikroBoolean(0, v); }
    bool Anulowane() const { return GetMikroBoolean(1); }
    void SetAnulowane(bool v) { SetMikroBoolean(1, v); }
    // The form of payment is spread over Przelew, KP and Inne, and each setter writes its own flag
    // only. Changing the form therefore means clearing the old flag too, or two forms will be true
    // at once.
    bool Przelew() const { return GetMikroBoolean(2); }
    void SetPrzelew(bool v) { SetMikroBoolean(2, v); }
    bool KP() const { return GetMikroBoolean(3); }
    void SetKP(bool v) { SetMikroBoolean(3, v); }
    bool Inne() const { return GetMikroBoolean(4); }
    void SetInne(bool v) { SetMikroBoolean(4, v); }
    QString Tytulem() const { return GetMikroString(0); }
    void SetTytulem(const QString& v) { SetMikroString(0, v); }
    QString _NumerWyciagu() const { return GetMikroString(1); }
    void Set_NumerWyciagu(const QString& v) { SetMikroString(1, v); }
    QString _NumerKP() const { return GetMikroString(2); }
    void Set_NumerKP(const QString& v) { SetMikroString(2, v); }
    QString GUID_Lokalu() const { return GetMikroString(3); }
    void SetGUID_Lokalu(const QString& v) { SetMikroString(3, v); }
    Currency Kwota() const { return GetMikroCurrency(0); }
    void SetKwota(Currency v) { SetMikroCurrency(0, v); }
    TDateTime Data() const { return GetMikroDateTime(0); }
    void SetData(TDateTime v) { SetMikroDateTime(0, v); }
};

// SaldoPo is a plain member rather than a slot, and the class declares no stream methods, so the
// running balance exists only in memory. It depends on the earlier charges and payments and has to
// be worked out again after loading.
class TLokatorWplata : public T_LokatorWplata {
    WOX_CLASS(TLokatorWplata, T_LokatorWplata)
public:
    explicit TLokatorWplata(int mode = 0, TwoxSimpleObject* owner = nullptr);
    static TLokatorWplata* CreateDlaLokalu(TLokal* lokal, TDateTime data, Currency kwota);

    TLokal* Lokal() const;
    // A payment has no slot for the community, only GUID_Lokalu, so the community is reached by
    // way of the premises.
    virtual TWspolnota* GetWspolnota() const;
    QString NazwaDokumentu() const;
    QString Numer() const;
    QString NazwaWspolnoty() const;
    QString OpisLokalu() const;
    // The running balance after this payment (statement and balance).
    Currency SaldoPo;

    void Changed() override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;

private:
    // Remembers the premises once found, which is why it is mutable. The stored link is
    // GUID_Lokalu; this pointer merely has to agree with it and does not own the premises.
    mutable TLokal* lokal_ = nullptr;
};

// ---- Fee rate ----

class T_StawkaOplat : public TwoxGenericItem {
    WOX_CLASS(T_StawkaOplat, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    // Slot numbers hold within one class only: GUID_Wspolnoty is text slot 3 here, 0 in T_Lokal
    // and 4 in T_StawkaZaMedia. Copying between these classes has to go by property name, not by
    // number.
    WOX_LOKAL_B(Wlaczona, 0) WOX_LOKAL_B(FunduszRem, 1) WOX_LOKAL_B(Zaliczka, 2) WOX_LOKAL_B(Smieci, 3)
    WOX_LOKAL_B(FunduszCelowy, 4)
    WOX_LOKAL_S(Tytulem, 0) WOX_LOKAL_S(JM, 1) WOX_LOKAL_S(_NumerLokalu, 2) WOX_LOKAL_S(GUID_Wspolnoty, 3)
    WOX_LOKAL_S(Kategoria, 4) WOX_LOKAL_S(Uchwala, 5) WOX_LOKAL_S(GUID_Lokalu, 6)
    WOX_LOKAL_I(_intMnoznikWg, 0) WOX_LOKAL_I(_intNaliczacDla, 1) WOX_LOKAL_I(Waluta, 2)
    WOX_LOKAL_C(Stawka, 0) WOX_LOKAL_C(_VAT, 1)
    WOX_LOKAL_D(WaznaOd, 0) WOX_LOKAL_D(WaznaDo, 1)
};

class TStawkaOplat : public T_StawkaOplat {
    WOX_CLASS(TStawkaOplat, T_StawkaOplat)
public:
    explicit TStawkaOplat(int mode = 0, TwoxSimpleObject* owner = nullptr);
    static TStawkaOplat* CreateDlaWspolnoty(TWspolnota* wspolnota);
    static TStawkaOplat* CreateDlaLokalu(TLokal* lokal);

    TMnoznik Mnoznik() const;
    void SetMnoznik(TMnoznik v);
    TNaliczanie Naliczanie() const;
    void SetNaliczanie(TNaliczanie v);
    int MnoznikInt() const { return int(Mnoznik()); }
    // Casts without a range check, so a form that passes its list position must keep the order of
    // TMnoznik.
    void SetMnoznikInt(int v) { SetMnoznik(TMnoznik(v)); }
    int NaliczanieInt() const { return int(Naliczanie()); }
    void SetNaliczanieInt(int v) { SetNaliczanie(TNaliczanie(v)); }
    QString OpisNaliczania() const { return OpisNaliczaniaWg(Naliczanie()); }
    QString OpisMnoznika() const { return OpisMnoznikaWg(Mnoznik()); }
    // Asks about today, so the answer can change overnight without any edit. For a charge dated in
    // another month use AktywnaNaDzien with that day.
    bool Aktywna() const { return AktywnaNaDzien(Date()); }
    // Either form of link is enough: a rate with just a premises number and no GUID still counts
    // as individual. Clearing one of them does not make the rate common again while the other
    // remains filled.
    bool Indywidualna() const { return !GUID_Lokalu().isEmpty() || !_NumerLokalu().isEmpty(); }
    QString TylkoDlaLokalu() const;
    QString Rodzaj() const;
    QString NazwaWspolnoty() const;
    QString OpisWspolnoty() const { return NazwaWspolnoty(); }
    QString NazwaWaluty() const;
    Currency SumaIlosci() const;
    Currency Razem() const;
    TTypSkladnika TypSkladnika() const;
    // Derived from the component type on each call, and there is no slot for either, so the two
    // cannot drift apart. The component type itself has to follow from the stored properties of
    // the rate.
    TTypOplaty TypOplaty() const { return TypOplatySkladnika(TypSkladnika()); }
    int TypSkladnikaInt() const { return int(TypSkladnika()); }
    int TypOplatyInt() const { return int(TypOplaty()); }

    TWspolnota* GetWspolnota() const;
    TLokal* LokalIndywidualny() const;
    bool DotyczyLokalu(const TLokal* lokal) const;
    bool AktywnaNaDzien(TDateTime dzien) const;
    // The rate applied to a premises on the day of the charge (0: today).
    void NaliczDlaLokalu(const TLokal* lokal, TTaOplata& wynik, TDateTime dzien = 0) const;
    // Static, as is the one below, so a choice list can be filled with the texts of all values
    // without a fee rate at hand.
    static QString OpisMnoznikaWg(TMnoznik v);
    static QString OpisNaliczaniaWg(TNaliczanie v);

    void Changed() override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

// ---- Media price list ----

class T_StawkaZaMedia : public TwoxGenericItem {
    WOX_CLASS(T_StawkaZaMedia, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    // There are three unit slots but four prices, as sewage has none of its own. Only the first
    // day of validity is stored.
    WOX_LOKAL_S(Nazwa, 0) WOX_LOKAL_S(JM_ZW, 1) WOX_LOKAL_S(JM_CW, 2) WOX_LOKAL_S(JM_CO, 3)
    WOX_LOKAL_S(GUID_Wspolnoty, 4)
    WOX_LOKAL_C(Cena_ZW, 0) WOX_LOKAL_C(Cena_CW, 1) WOX_LOKAL_C(Cena_CO, 2) WOX_LOKAL_C(Cena_Scieki, 3)
    WOX_LOKAL_D(WaznaOd, 0)
};

class TStawkaZaMedia : public T_StawkaZaMedia {
    WOX_CLASS(TStawkaZaMedia, T_StawkaZaMedia)
public:
    explicit TStawkaZaMedia(int mode = 0, TwoxSimpleObject* owner = nullptr);
    static TStawkaZaMedia* CreateKopia(TStawkaZaMedia* zrodlo);

    TWspolnota* GetWspolnota() const;
    QString OpisWspolnoty() const;
    // No end date is stored, unlike in a fee rate, which has a WaznaDo slot. The end has to be
    // worked out, so it cannot be set from here.
    TDateTime WaznaDo() const;
    bool Aktywna() const { return AktywnaNaDzien(Date()); }
    bool Prawidlowa() const;
    bool AktywnaNaDzien(TDateTime dzien) const;
    static QString NazwaMedium(int rodzaj);

    void Changed() override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

#undef WOX_LOKAL_B
#undef WOX_LOKAL_S
#undef WOX_LOKAL_C
#undef WOX_LOKAL_I
#undef WOX_LOKAL_D

// What the housing records need of windows and services of later areas (filled at start).
struct TWspolnotyHooks {
    // The editors of a community, premises, fee rate, media price list, charge, component,
    // meter and reading; True when accepted.
    std::function<bool(TWoxBaseObject& rekord)> Edytor;
    // The rates window of a community on its page (0 media, 1 fee rates); True on OK.
    std::function<bool(TWspolnota& wspolnota, int strona)> OknoStawek;
    // The pick dialog over the items (objects) of a list; nullptr when nothing was chosen.
    std::function<TObject*(const TCustomWoxStrings& lista, const QString& tytul, const QString& info)> WybierzZListy;
};
// One shared set of hooks. Calling a std::function that was not filled throws
// std::bad_function_call, so code that may run without the windows has to test the hook first.
extern TWspolnotyHooks WspolnotyHooks;

// TBazaX1 is only named in this header, so a file that does more than pass these pointers on needs
// its definition.
TBazaX1* BazaWspolnot();
TBazaX1* BazaLokali();
TBazaX1* BazaWplat();
TBazaX1* BazaNaliczen();
TBazaX1* BazaStawekOplat();
TBazaX1* BazaFakturWspolnot();
TBazaX1* BazaDokumentowWspolnot();
TBazaX1* BazaLicznikow();
TBazaX1* BazaStarychOdczytow();
// The classes and stores of the housing module.
void ZarejestrujWspolnoty();
