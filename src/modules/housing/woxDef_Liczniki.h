/*
 * Declares two stored classes for meters and their readings, each split into a base of plain
 * stored fields and a derived class that adds lookups and calculations. A meter reaches its
 * readings through a list pointer; a reading finds its meter and the reading before it, and its
 * consumption is derived from those instead of being stored. The older consumption record holds
 * amounts for three kinds side by side, with a moved flag and a meter GUID for each, so it can be
 * turned into separate readings. Kinds are kept as plain integers throughout, with 0 for unknown.
 */
#pragma once
// Meters of a community or of its premises (TLicznik) with their readings (TOdczytLicznika):
// consumption, its 30-day rate and its value at the community's media prices; and the old
// per-premises consumption record the meters were made from.
#include "modules/housing/woxDef_Wspolnoty.h"

#include <QByteArray>
#include <QVector>

// The numbers are 0 to 3 in this order and are stored through _intRodzaj.
// TSkladnik::RodzajLicznika returns the same 1, 2 and 3 as literals, so reordering the values
// would break that match.
enum TRodzajLicznika : int { rlNieznany, rlZW, rlCW, rlCO };

QString NazwaRodzajuLicznika(int rodzaj);
QString SkrotRodzajuLicznika(int rodzaj);

// Needed because TLicznik returns pointers to this class before it is defined further down.
class TOdczytLicznika;

// Holds the stored fields only. Slots are numbered separately for each value type, so Boolean 0
// and String 0 don't clash, but two fields of one type given the same number would overwrite each
// other.
class T_Licznik : public TwoxGenericItem {
    WOX_CLASS(T_Licznik, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

// Each use generates a getter and a setter whose name is Set joined to the given name, so a
// leading underscore stays in the middle: _intRodzaj gets Set_intRodzaj. The macros serve this
// header alone and are undefined at its end.
#define WOX_LICZNIK_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
#define WOX_LICZNIK_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
#define WOX_LICZNIK_C(Name, I) Currency Name() const { return GetCurrency(I); } void Set##Name(Currency v) { SetCurrency(I, v); }
#define WOX_LICZNIK_I(Name, I) int Name() const { return GetInteger(I); } void Set##Name(int v) { SetInteger(I, v); }
#define WOX_LICZNIK_D(Name, I) TDateTime Name() const { return GetDateTime(I); } void Set##Name(TDateTime v) { SetDateTime(I, v); }
    WOX_LICZNIK_B(_JestArrOdczyty, 0) WOX_LICZNIK_B(Czynny, 1) WOX_LICZNIK_B(ZW_Bezodplywowa, 2)
    WOX_LICZNIK_B(_Import, 3) WOX_LICZNIK_B(SaOdczyty, 4) WOX_LICZNIK_B(Wymieniony, 5)
    WOX_LICZNIK_B(WymianaRozliczona, 6) WOX_LICZNIK_B(Zbiorczy, 7)
    WOX_LICZNIK_S(GUID_Wspolnoty, 0) WOX_LICZNIK_S(GUID_Lokalu, 1) WOX_LICZNIK_S(Numer, 2) WOX_LICZNIK_S(Typ, 3)
    WOX_LICZNIK_S(JednostkaMiary, 4) WOX_LICZNIK_S(Producent, 5) WOX_LICZNIK_S(Budynek, 6)
    WOX_LICZNIK_D(DataMontazu, 0) WOX_LICZNIK_D(LegalizacjaDo, 1) WOX_LICZNIK_D(DataRozliczenia, 2)
    WOX_LICZNIK_D(RozliczonaDataOdczytu, 3) WOX_LICZNIK_D(DataWymiany, 4)
    WOX_LICZNIK_I(_intRodzaj, 0) WOX_LICZNIK_I(_ImportowanychRec, 1)
    WOX_LICZNIK_C(StanPoczatkowy, 0) WOX_LICZNIK_C(StanRozliczony, 1)
};

class TLicznik : public T_Licznik {
    WOX_CLASS(TLicznik, T_Licznik)
public:
    explicit TLicznik(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TLicznik() override;
    static TLicznik* CreateDlaWspolnoty(TWspolnota* wspolnota, int rodzaj);
    static TLicznik* CreateDlaBudynku(TWspolnota* wspolnota, int rodzaj, const QString& budynek);
    static TLicznik* CreateDlaLokalu(TLokal* lokal, int rodzaj);

    TRodzajLicznika Rodzaj() const;
    void SetRodzaj(TRodzajLicznika v) { Set_intRodzaj(int(v)); }
    int RodzajInt() const { return int(Rodzaj()); }
    void SetRodzajInt(int v) { Set_intRodzaj(v); }
    // Hands out the meter's own pointer, which starts as null, so a caller has to allow for a
    // meter without a list.
    TWoxList* ListaOdczytow() const { return odczyty_; }
    TOdczytLicznika* OstatniOdczyt() const;
    TDateTime DataOdczytu() const;
    TDateTime DataPoprzednia() const;
    Currency StanOdczytu() const;
    Currency Zuzycie() const;
    Currency WycenaZuzycia() const;
    Currency WycenaSciekow() const;
    Currency Zuzycie30dni() const;
    int DniZuzycia() const;
    int IleOdczytow() const { return odczyty_ ? odczyty_->Count() : 0; }
    QString NazwaWspolnoty() const;
    QString NazwaLokalu() const;
    QString NazwaLokatora() const;
    QString NazwaBudynku() const;
    int TypMediow() const;
    bool Rozliczony() const;
    QString DomyslnaJM() const;
    Currency DomyslnaStawka() const;

    TWspolnota* Wspolnota() const;
    TLokal* Lokal() const;
    QString Opis() const;
    // A filter of 0 accepts any kind, while 2 accepts rlCW alone. Because 0 means no filter, this
    // test can't be used to pick out meters of unknown kind.
    bool PasujeDoRodzaju(int filtr) const { return filtr == 0 || int(Rodzaj()) == filtr; }
    // The value of a consumption between two dates at the community's media prices.
    Currency WycenaOkresu(bool scieki, TDateTime poprzednia, TDateTime data, Currency zuzycie) const;
    static int PorownajLiczniki(const TLicznik& a, const TLicznik& b);
    // Queries over the meters store (deleted meters skipped).
    static int PoliczLiczniki(const QString& guid, int rodzaj, bool tylkoCzynne);
    static void WypelnijListeLicznikow(const QString& guid, TwoxTempList& lista, const QString& szukaj, int rodzaj);
    static QString ListaLicznikowTekst(const QString& guid, bool tylkoCzynne, bool kody);
    static TLicznik* CzynnyLicznikLokalu(const TLokal* lokal, int rodzaj);
    // The legacy reading array of a record (emptied once converted).
    QVector<QByteArray>& StareOdczyty() { return tablica_; }

    QString GetNazwaObiektu() override;
    void Changed() override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    bool EdytujProsto() override;

private:
    // Null until a list has been made; IleOdczytow counts that state as zero readings.
    TWoxList* odczyty_ = nullptr;
    // StareOdczyty gives this array out by reference, so the code that converts the old readings
    // can empty it in place.
    QVector<QByteArray> tablica_;
};

// Stores a date, a state and two marks, but no consumption. All four fields use index 0, which
// works because each value type has its own numbering.
class T_OdczytLicznika : public TwoxGenericItem {
    WOX_CLASS(T_OdczytLicznika, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    WOX_LICZNIK_B(_Importowany, 0)
    WOX_LICZNIK_D(DataOdczytu, 0)
    WOX_LICZNIK_C(Stan, 0)
    WOX_LICZNIK_S(GUIDstaregoZ, 0)
};

class TOdczytLicznika : public T_OdczytLicznika {
    WOX_CLASS(TOdczytLicznika, T_OdczytLicznika)
public:
    // Dated today.
    explicit TOdczytLicznika(int mode = 0, TwoxSimpleObject* owner = nullptr);
    static TOdczytLicznika* CreateDlaLicznika(TLicznik* licznik);
    // The class keyword in the parameter list declares T_staryOdczytZuzycia, whose definition
    // comes later in the header. An old record carries three amounts, so the kind has to be passed
    // along with it.
    static TOdczytLicznika* CreateZeStaregoOdczytu(int rodzaj, class T_staryOdczytZuzycia* stary, TLicznik* licznik);
    // From a 128-byte element of the legacy array.
    static TOdczytLicznika* CreateZRekordu(const QByteArray& element, TLicznik* licznik);

    TLicznik* Licznik() const;
    TOdczytLicznika* PoprzedniOdczyt() const;
    bool JestPoprzedni() const;
    Currency PoprzedniStan() const;
    TDateTime PoprzedniaData() const;
    // Zuzycie, Zuz30dniowe and DniZuzycia pass this reading's own date and state to the variants
    // that take them as arguments. The same calculation can therefore be run on a date or state
    // that hasn't been saved yet.
    Currency Zuzycie() const { return ZuzycieDla(Stan()); }
    Currency Zuz30dniowe() const { return Zuzycie30DlaStanu(DataOdczytu(), Stan()); }
    int DniZuzycia() const { return DniOd(DataOdczytu()); }
    QString JednostkaMiary() const;
    int DniOd(TDateTime data) const;
    Currency ZuzycieDla(Currency stan) const;
    Currency Zuzycie30DlaStanu(TDateTime data, Currency stan) const;
    Currency WycenaDla(TDateTime data, Currency stan) const;

    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;

private:
    // Mutable because Licznik() is const and still has to be able to remember the meter it finds.
    mutable TLicznik* licznik_ = nullptr;
};

// The three kinds lie in parallel slots. For kind 1 to 3 the moved flag and the meter GUID sit in
// the slot with the kind's own number and the amount one lower: CW, kind 2, uses Boolean 2, String
// 2 and Currency 1. Slot 0 of the Booleans and Strings belongs to the whole record.
class T__staryOdczytZuzycia : public TWoxMikroItem {
    WOX_CLASS(T__staryOdczytZuzycia, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    bool Anulowane() const { return GetMikroBoolean(0); }
    void SetAnulowane(bool v) { SetMikroBoolean(0, v); }
    // Each kind has its own moved flag, so one amount of a record can be marked as converted while
    // the others are still waiting.
    bool _Przeniesione_ZW() const { return GetMikroBoolean(1); }
    void Set_Przeniesione_ZW(bool v) { SetMikroBoolean(1, v); }
    bool _Przeniesione_CW() const { return GetMikroBoolean(2); }
    void Set_Przeniesione_CW(bool v) { SetMikroBoolean(2, v); }
    bool _Przeniesione_CO() const { return GetMikroBoolean(3); }
    void Set_Przeniesione_CO(bool v) { SetMikroBoolean(3, v); }
    QString OpisOdczytu() const { return GetMikroString(0); }
    void SetOpisOdczytu(const QString& v) { SetMikroString(0, v); }
    QString _GUID_Licznika_ZW() const { return GetMikroString(1); }
    void Set_GUID_Licznika_ZW(const QString& v) { SetMikroString(1, v); }
    QString _GUID_Licznika_CW() const { return GetMikroString(2); }
    void Set_GUID_Licznika_CW(const QString& v) { SetMikroString(2, v); }
    QString _GUID_Licznika_CO() const { return GetMikroString(3); }
    void Set_GUID_Licznika_CO(const QString& v) { SetMikroString(3, v); }
    QString GUID_Lokalu() const { return GetMikroString(4); }
    void SetGUID_Lokalu(const QString& v) { SetMikroString(4, v); }
    Currency _ZW() const { return GetMikroCurrency(0); }
    void Set_ZW(Currency v) { SetMikroCurrency(0, v); }
    Currency _CW() const { return GetMikroCurrency(1); }
    void Set_CW(Currency v) { SetMikroCurrency(1, v); }
    Currency _CO() const { return GetMikroCurrency(2); }
    void Set_CO(Currency v) { SetMikroCurrency(2, v); }
    TDateTime Data() const { return GetMikroDateTime(0); }
    void SetData(TDateTime v) { SetMikroDateTime(0, v); }
};

// Adds access by kind number, where the base class has a separately named accessor for each kind,
// so code handling all three can pass the kind as an argument.
class T_staryOdczytZuzycia : public T__staryOdczytZuzycia {
    WOX_CLASS(T_staryOdczytZuzycia, T__staryOdczytZuzycia)
public:
    explicit T_staryOdczytZuzycia(int mode = 0, TwoxSimpleObject* owner = nullptr);

    QString GUIDLicznika(int rodzaj) const;
    void SetGUIDLicznika(int rodzaj, const QString& guid);
    bool Przeniesione(int rodzaj) const;
    void SetPrzeniesione(int rodzaj, bool v);
    T_staryOdczytZuzycia* Poprzedni() const;

    bool EdytujProsto() override;
};

#undef WOX_LICZNIK_B
#undef WOX_LICZNIK_S
#undef WOX_LICZNIK_C
#undef WOX_LICZNIK_I
#undef WOX_LICZNIK_D
