#pragma once
// The language school: the offer's courses (TKurs), the students (TUczen) with their settlements
// (TRozliczenieSzkoly) and marks (TOcenaSzkoly), the timetable's lessons (TZajecia) with their
// attendance (TObecnosc), teachers (TProwadzacy) and the library's copies (TKsiazka); the four
// school stores and the queries the school windows and the school payments list use.
// Windows, pickers and prints are reached through SzkolaHooks.
#include "store/woxDef_Items.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBazaX1;
class TCustomWoxStrings;
class TDane;
class TKurs;
class TKsiazka;
class TObecnosc;
class TOcenaSzkoly;
class TProwadzacy;
class TRozliczenieSzkoly;
class TUczen;
class TZajecia;
class TwoxInnerList;
class TwoxObjectList;
class TwoxTempList;
class TWoxList;

constexpr quint16 KursClassId = 23489;
constexpr quint16 UczenClassId = 23457;
constexpr quint16 RozliczenieSzkolyClassId = 23468;
constexpr quint16 OcenaSzkolyClassId = 23469;
constexpr quint16 ZajeciaClassId = 23444;
constexpr quint16 ObecnoscClassId = 23447;
constexpr quint16 ProwadzacyClassId = 23459;
constexpr quint16 KsiazkaClassId = 23467;

constexpr int BazaOfertySzkolyNumer = 58;
constexpr int BazaUczniowSzkolyNumer = 88;
constexpr int BazaPlanuSzkolyNumer = 63;
constexpr int BazaBibliotekiNumer = 2;

// What the school records need of the windows and the print engine (filled at start).
struct TSzkolaHooks {
    // The editors; True when closed with OK.
    std::function<bool(TKurs& kurs)> OknoKursu;
    std::function<bool(TUczen& uczen)> OknoUcznia;
    std::function<bool(TZajecia& zajecia)> OknoZajec;
    std::function<bool(TProwadzacy& prowadzacy)> OknoProwadzacego;
    std::function<bool(TKsiazka& ksiazka)> OknoKsiazki;
    // The quick input boxes of a settlement, a mark and an attendance entry; True on OK.
    std::function<bool(TRozliczenieSzkoly& rozliczenie)> EdytujRozliczenie;
    std::function<bool(TOcenaSzkoly& ocena)> EdytujOcene;
    std::function<bool(TObecnosc& obecnosc)> EdytujObecnosc;
    // One object of the lines (each with its object) under a caption; nil when cancelled.
    std::function<TObject*(const TCustomWoxStrings& linie, const QString& tytul)> WybierzObiekt;
    // A markup text printed under its title with the record's index; True when printed.
    std::function<bool(const QString& tytul, const QString& tekst, TWoxBaseObject& obiekt)> DrukujTekst;
    // A template of the template folders printed with the variables; True when printed.
    std::function<bool(const QString& tytul, const QString& wzorzec, const TCustomWoxStrings& zmienne)> DrukujWzorzec;
};
extern TSzkolaHooks SzkolaHooks;

// The stores, created on first use.
TBazaX1* BazaOfertySzkoly();
TBazaX1* BazaUczniowSzkoly();
TBazaX1* BazaPlanuSzkoly();
TBazaX1* BazaBiblioteki();

// Registers the school classes and opens their stores.
void ZarejestrujSzkole();

// Day names of the stored day numbers 0 (none) … 7 (Sunday), plural as the schedule says them.
QString NazwaDniaKursu(int dzien);

// ---- Course ----

class T_Kurs : public tWoxBigItem {
    WOX_CLASS(T_Kurs, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString Nazwa() const { return GetBigString(0); }
    void SetNazwa(const QString& v) { SetBigString(0, v); }
    QString Jezyk() const { return GetBigString(1); }
    void SetJezyk(const QString& v) { SetBigString(1, v); }
    QString Egzamin() const { return GetBigString(3); }
    void SetEgzamin(const QString& v) { SetBigString(3, v); }
    QString Ksiazka() const { return GetBigString(4); }
    void SetKsiazka(const QString& v) { SetBigString(4, v); }
    QString Uwagi() const { return GetBigString(5); }
    void SetUwagi(const QString& v) { SetBigString(5, v); }
    QString Grupa() const { return GetBigString(6); }
    void SetGrupa(const QString& v) { SetBigString(6, v); }
    QString Lektor() const { return GetBigString(8); }
    void SetLektor(const QString& v) { SetBigString(8, v); }
    QString Sala() const { return GetBigString(9); }
    void SetSala(const QString& v) { SetBigString(9, v); }
    QString Poziom() const { return GetBigString(10); }
    void SetPoziom(const QString& v) { SetBigString(10, v); }
    QString Zalaczniki() const { return GetBigString(11); }
    void SetZalaczniki(const QString& v) { SetBigString(11, v); }
    QString GUID_Trenera() const { return GetBigString(12); }
    void SetGUID_Trenera(const QString& v) { SetBigString(12, v); }
    int MaksimumGrupy() const { return GetBigInteger(0); }
    void SetMaksimumGrupy(int v) { SetBigInteger(0, v); }
    int CzasLekcji() const { return GetBigInteger(1); }
    void SetCzasLekcji(int v) { SetBigInteger(1, v); }
    int PoIleLekcji() const { return GetBigInteger(2); }
    void SetPoIleLekcji(int v) { SetBigInteger(2, v); }
    int IloscLekcjiKursu() const { return GetBigInteger(3); }
    void SetIloscLekcjiKursu(int v) { SetBigInteger(3, v); }
    int IloscDniWtygodniu() const { return GetBigInteger(4); }
    void SetIloscDniWtygodniu(int v) { SetBigInteger(4, v); }
    // k = 1 … 5.
    int DzienTygodnia(int k) const { return GetBigInteger(10 + k); }
    void SetDzienTygodnia(int k, int v) { SetBigInteger(10 + k, v); }
    int Godziny(int k) const { return GetBigInteger(15 + k); }
    void SetGodziny(int k, int v) { SetBigInteger(15 + k, v); }
    bool ZapisyZakonczone() const { return GetBigBoolean(1); }
    void SetZapisyZakonczone(bool v) { SetBigBoolean(1, v); }
    bool Aktywna() const { return GetBoolean1(0); }
    void SetAktywna(bool v) { SetBoolean1(0, v); }
    bool Indywidualne() const { return GetBoolean1(6); }
    void SetIndywidualne(bool v) { SetBoolean1(6, v); }
    Currency CenaZaLekcje() const { return GetCurrency(1); }
    void SetCenaZaLekcje(Currency v) { SetCurrency(1, v); }
    Currency CenaZaCalyKurs() const { return GetCurrency(2); }
    void SetCenaZaCalyKurs(Currency v) { SetCurrency(2, v); }
    Currency Wpisowe() const { return GetCurrency(3); }
    void SetWpisowe(Currency v) { SetCurrency(3, v); }
    Currency Podrecznik() const { return GetCurrency(4); }
    void SetPodrecznik(Currency v) { SetCurrency(4, v); }
    Currency StawkaTrenera() const { return GetCurrency(5); }
    void SetStawkaTrenera(Currency v) { SetCurrency(5, v); }
    TDateTime DataRozpoczecia() const { return GetDateTime(1); }
    void SetDataRozpoczecia(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataEgzaminu() const { return GetDateTime(2); }
    void SetDataEgzaminu(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataZakonczenia() const { return GetDateTime(3); }
    void SetDataZakonczenia(TDateTime v) { SetDateTime(3, v); }
};

class TKurs : public T_Kurs {
    WOX_CLASS(TKurs, T_Kurs)
public:
    explicit TKurs(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TKurs() override;

    // The active students of the store enrolled on this course (cached until the course changes).
    virtual TwoxTempList* ListaUczniow();
    virtual TDateTime PrzewidywanyKoniec();
    virtual QString OpisDniIGodzin() const;
    virtual Currency KosztTrenera() const;
    virtual Currency Przychod();
    virtual Currency Dochod();
    virtual int WolneMiejsca();
    virtual int SredniWiek();

    void SetModified(bool value) override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    // The offer's print markup lines.
    QStringList TekstOferty() const;
    // The next ListaUczniow reads the student store again (a student joined or left).
    void UniewaznijUczniow() { uczniowieAktualni_ = false; }

private:
    std::unique_ptr<TwoxTempList> uczniowie_;
    bool uczniowieAktualni_ = false;
};

// The "zapisanych" text of the offer: the enrolled count, with "/" and the group maximum when set.
QString TekstZapisanych(TKurs& kurs);
// Weeks of a schedule: lessons ÷ (meetings × lessons per meeting) rounded half up; 0 without a schedule.
int TygodnieKursu(int lekcji, int razyWTygodniu, int poIleLekcji);

void WczytajKursy(TWoxList& lista, const QString& filtr, bool tylkoAktywne);
void ListaKursow(TCustomWoxStrings& lista, const QString& filtr, bool tylkoAktywne);
// The pick of an active course; nil when cancelled.
TKurs* WybierzKurs();

// ---- Settlement and mark ----

class T_RozliczenieSzkoly : public TwoxGenericItem {
    WOX_CLASS(T_RozliczenieSzkoly, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString OpisRozliczenia() const { return GetString(0); }
    void SetOpisRozliczenia(const QString& v) { SetString(0, v); }
    Currency Kwota() const { return GetCurrency(1); }
    void SetKwota(Currency v) { SetCurrency(1, v); }
    Currency Pozostaje() const { return GetCurrency(2); }
    void SetPozostaje(Currency v) { SetCurrency(2, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    bool Zaplacono() const { return GetBoolean1(0); }
    void SetZaplacono(bool v) { SetBoolean1(0, v); }
    bool Anulowane() const { return GetBoolean1(1); }
    void SetAnulowane(bool v) { SetBoolean1(1, v); }
    bool BylaFaktura() const { return GetBoolean1(2); }
    void SetBylaFaktura(bool v) { SetBoolean1(2, v); }
};

class TRozliczenieSzkoly : public T_RozliczenieSzkoly {
    WOX_CLASS(TRozliczenieSzkoly, T_RozliczenieSzkoly)
public:
    using T_RozliczenieSzkoly::T_RozliczenieSzkoly;

    // The student whose settlement list holds the line; nil for a loose line.
    virtual TUczen* Uczen() const;
    // A cash receipt of the line through its editor into the current cash report; True when added.
    virtual bool WystawKP();
    QString GetNazwaObiektu() override;
    QString GetExportFileName(int flags, const QString& extension) override;
    bool EdytujProsto() override;
};

class T_OcenaSzkoly : public TwoxGenericItem {
    WOX_CLASS(T_OcenaSzkoly, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Ocena() const { return GetString(0); }
    void SetOcena(const QString& v) { SetString(0, v); }
    QString ZaCo() const { return GetString(1); }
    void SetZaCo(const QString& v) { SetString(1, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    int Punkty() const { return GetInteger(0); }
    void SetPunkty(int v) { SetInteger(0, v); }
    bool Egzamin() const { return GetBoolean1(0); }
    void SetEgzamin(bool v) { SetBoolean1(0, v); }
    bool Anulowana() const { return GetBoolean1(1); }
    void SetAnulowana(bool v) { SetBoolean1(1, v); }
};

class TOcenaSzkoly : public T_OcenaSzkoly {
    WOX_CLASS(TOcenaSzkoly, T_OcenaSzkoly)
public:
    using T_OcenaSzkoly::T_OcenaSzkoly;
    bool EdytujProsto() override;
};

// ---- Student ----

class T_Uczen : public TwoxGenericItem {
    WOX_CLASS(T_Uczen, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Jezyk() const { return GetString(0); }
    void SetJezyk(const QString& v) { SetString(0, v); }
    QString TrescUmowy() const { return GetString(1); }
    void SetTrescUmowy(const QString& v) { SetString(1, v); }
    QString Ksiazka() const { return GetString(2); }
    void SetKsiazka(const QString& v) { SetString(2, v); }
    QString Grupa() const { return GetString(3); }
    void SetGrupa(const QString& v) { SetString(3, v); }
    QString Poziom() const { return GetString(4); }
    void SetPoziom(const QString& v) { SetString(4, v); }
    QString Uwagi() const { return GetString(5); }
    void SetUwagi(const QString& v) { SetString(5, v); }
    QString OstatniaFaktura() const { return GetString(6); }
    void SetOstatniaFaktura(const QString& v) { SetString(6, v); }
    QString NazwaKursu() const { return GetString(8); }
    void SetNazwaKursu(const QString& v) { SetString(8, v); }
    QString Lektor() const { return GetString(9); }
    void SetLektor(const QString& v) { SetString(9, v); }
    QString OcenaKoncowa() const { return GetString(10); }
    void SetOcenaKoncowa(const QString& v) { SetString(10, v); }
    QString Opinia() const { return GetString(11); }
    void SetOpinia(const QString& v) { SetString(11, v); }
    QString Zalaczniki() const { return GetString(12); }
    void SetZalaczniki(const QString& v) { SetString(12, v); }
    QString GUID_Kursu() const { return GetString(13); }
    void SetGUID_Kursu(const QString& v) { SetString(13, v); }
    bool Aktywny() const { return GetBoolean1(0); }
    void SetAktywny(bool v) { SetBoolean1(0, v); }
    bool FirmaPlaci() const { return GetBoolean1(1); }
    void SetFirmaPlaci(bool v) { SetBoolean1(1, v); }
    bool Rozliczony() const { return GetBoolean1(2); }
    void SetRozliczony(bool v) { SetBoolean1(2, v); }
    bool Wykreslony() const { return GetBoolean1(3); }
    void SetWykreslony(bool v) { SetBoolean1(3, v); }
    bool RodzicPlaci() const { return GetBoolean1(7); }
    void SetRodzicPlaci(bool v) { SetBoolean1(7, v); }
    bool _NowyFormat() const { return GetBoolean1(8); }
    void Set_NowyFormat(bool v) { SetBoolean1(8, v); }
    bool Indywidualne() const { return GetBoolean1(9); }
    void SetIndywidualne(bool v) { SetBoolean1(9, v); }
    int IleLekcjiOgolem() const { return GetInteger(1); }
    void SetIleLekcjiOgolem(int v) { SetInteger(1, v); }
    int IleRazWtyg() const { return GetInteger(2); }
    void SetIleRazWtyg(int v) { SetInteger(2, v); }
    int PoIleLekcji() const { return GetInteger(3); }
    void SetPoIleLekcji(int v) { SetInteger(3, v); }
    int PoIleMinut() const { return GetInteger(4); }
    void SetPoIleMinut(int v) { SetInteger(4, v); }
    Currency KwotaOstatniejFaktury() const { return GetCurrency(1); }
    void SetKwotaOstatniejFaktury(Currency v) { SetCurrency(1, v); }
    Currency CenaKursu() const { return GetCurrency(2); }
    void SetCenaKursu(Currency v) { SetCurrency(2, v); }
    Currency CenaLekcji() const { return GetCurrency(3); }
    void SetCenaLekcji(Currency v) { SetCurrency(3, v); }
    Currency Wpisowe() const { return GetCurrency(4); }
    void SetWpisowe(Currency v) { SetCurrency(4, v); }
    Currency Podrecznik() const { return GetCurrency(5); }
    void SetPodrecznik(Currency v) { SetCurrency(5, v); }
    TDateTime DataRozpoczecia() const { return GetDateTime(0); }
    void SetDataRozpoczecia(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataOstatniejFaktury() const { return GetDateTime(2); }
    void SetDataOstatniejFaktury(TDateTime v) { SetDateTime(2, v); }
    TDateTime TerminZaplaty() const { return GetDateTime(3); }
    void SetTerminZaplaty(TDateTime v) { SetDateTime(3, v); }
    TDateTime DataZakonczenia() const { return GetDateTime(4); }
    void SetDataZakonczenia(TDateTime v) { SetDateTime(4, v); }
    TDateTime DataUmowy() const { return GetDateTime(5); }
    void SetDataUmowy(TDateTime v) { SetDateTime(5, v); }
    TDateTime DataOceny() const { return GetDateTime(6); }
    void SetDataOceny(TDateTime v) { SetDateTime(6, v); }
};

class TUczen : public T_Uczen {
    WOX_CLASS(TUczen, T_Uczen)
public:
    explicit TUczen(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TUczen() override;

    virtual Currency DoZaplaty();
    virtual Currency Zalega() const;
    virtual TDane* Platnik();
    virtual bool DrukujZaswiadczenie();
    virtual QString WiekTekst() const;
    virtual int Wiek() const;
    virtual void WzorUmowy(QString& tekst) const;
    virtual bool JestNaKursie(TKurs* kurs) const;
    virtual void ZapiszNaKurs(TKurs* kurs);

    // The student's own party record.
    TDane* Dane();
    const TDane* Dane() const;
    TDane* Firma() const { return firma_.get(); }
    TDane* Rodzic() const { return rodzic_.get(); }
    TwoxInnerList* Rozliczenia() const { return rozliczenia_; }
    TwoxInnerList* Oceny() const { return oceny_; }
    // The settlement lines of the list (receivables of the older layout already converted).
    QList<TRozliczenieSzkoly*> ListaRozliczen() const;
    // A new line owned by the student, appended to its settlements.
    TRozliczenieSzkoly* DodajRozliczenie(const QString& opis, Currency kwota, TDateTime data, bool zaplacono);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;

private:
    std::unique_ptr<TDane> firma_;
    std::unique_ptr<TDane> rodzic_;
    TwoxInnerList* rozliczenia_ = nullptr;
    TwoxInnerList* zarezerwowana_ = nullptr;
    TwoxInnerList* oceny_ = nullptr;
};

// The default contract template file of the payer kind.
QString PlikWzoruUmowy(bool firmaPlaci, bool rodzicPlaci);

// The pick of an active student (only those on no course with the flag); a cancel aborts silently.
TUczen* WybierzUcznia(bool tylkoNiezapisani);
void WczytajRozliczeniaSzkoly(TWoxList& lista, const QString& filtr, bool nieZaplacone, TDateTime od, TDateTime do_,
                              bool zalegle, bool zaplacone);
TWoxBaseObject* DaneObiektu(TWoxBaseObject* obiekt);
void WczytajUczniow(TWoxList& lista, const QString& filtr);
void ListaUczniowSzkoly(TCustomWoxStrings& lista, const QString& filtr);
// The group-maximum and closed-enrolment refusals of an enrolment (error boxes).
void SprawdzMiejsceNaKursie(TKurs& kurs);
// A new student for the course, filled from it without the enrolment link (the course's
// "Zapisz ucznia"); the caller owns it.
TUczen* NowyUczenKursu(const TKurs& kurs);
// The instalment plan as settlements of the student, appended in order.
void DodajRatyUcznia(TUczen& uczen, const QList<TWoxBaseObject*>& raty);

// ---- Instalments ----

struct TRataPlanu {
    QString Tytul;
    Currency Kwota;
    TDateTime Data = 0;
    Currency Zostaje;
};
// The split of a sum into n instalments every m months from the first date; empty without full
// data. The plan text gets one line per instalment, or "Brak pełny danych".
QList<TRataPlanu> ObliczRaty(Currency suma, TDateTime pierwsza, int ile, int coIleMiesiecy, QString* tekstPlanu = nullptr);

// ---- Lesson, attendance, teacher ----

class T_Zajecia : public TwoxGenericItem {
    WOX_CLASS(T_Zajecia, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Grupa() const { return GetString(0); }
    void SetGrupa(const QString& v) { SetString(0, v); }
    QString Jezyk() const { return GetString(1); }
    void SetJezyk(const QString& v) { SetString(1, v); }
    QString Sala() const { return GetString(2); }
    void SetSala(const QString& v) { SetString(2, v); }
    QString Lektor() const { return GetString(3); }
    void SetLektor(const QString& v) { SetString(3, v); }
    QString Uwagi() const { return GetString(5); }
    void SetUwagi(const QString& v) { SetString(5, v); }
    QString Kurs() const { return GetString(6); }
    void SetKurs(const QString& v) { SetString(6, v); }
    bool Zrealizowane() const { return GetBoolean1(0); }
    void SetZrealizowane(bool v) { SetBoolean1(0, v); }
    bool Indywidualne() const { return GetBoolean1(7); }
    void SetIndywidualne(bool v) { SetBoolean1(7, v); }
    bool Odwolane() const { return GetBoolean1(8); }
    void SetOdwolane(bool v) { SetBoolean1(8, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    int IleLekcji() const { return GetInteger(0); }
    void SetIleLekcji(int v) { SetInteger(0, v); }
    int Godzina() const { return GetInteger(1); }
    void SetGodzina(int v) { SetInteger(1, v); }
};

class TZajecia : public T_Zajecia {
    WOX_CLASS(TZajecia, T_Zajecia)
public:
    explicit TZajecia(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TZajecia() override;
    // The same lesson dni days later, not done, without attendance.
    static TZajecia* CreateKopia(int dni, TZajecia* zrodlo);

    virtual int ListaOczekiwanych(TCustomWoxStrings& lista);
    virtual int IluObecnych() const;

    TwoxInnerList* Obecnosci() const { return listy_[0]; }
    TObecnosc* DodajObecnosc(const QString& imie, const QString& nazwisko, bool obecny);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;

private:
    TwoxInnerList* listy_[4] = {};
};

class T_Obecnosc : public TWoxMikroItem {
    WOX_CLASS(T_Obecnosc, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    QString Imie() const { return GetMikroString(0); }
    void SetImie(const QString& v) { SetMikroString(0, v); }
    QString Nazwisko() const { return GetMikroString(1); }
    void SetNazwisko(const QString& v) { SetMikroString(1, v); }
    QString Uwagi() const { return GetMikroString(2); }
    void SetUwagi(const QString& v) { SetMikroString(2, v); }
    bool Obecny() const { return GetMikroBoolean(0); }
    void SetObecny(bool v) { SetMikroBoolean(0, v); }
    bool Usprawiedliwiony() const { return GetMikroBoolean(1); }
    void SetUsprawiedliwiony(bool v) { SetMikroBoolean(1, v); }
};

class TObecnosc : public T_Obecnosc {
    WOX_CLASS(TObecnosc, T_Obecnosc)
public:
    using T_Obecnosc::T_Obecnosc;
    bool EdytujProsto() override;
};

class T_Prowadzacy : public TwoxGenericItem {
    WOX_CLASS(T_Prowadzacy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool Aktywny() const { return GetBoolean1(0); }
    void SetAktywny(bool v) { SetBoolean1(0, v); }
    bool _saSkarboweDane() const { return GetBoolean1(5); }
    void Set_saSkarboweDane(bool v) { SetBoolean1(5, v); }
    QString Jezyk() const { return GetString(1); }
    void SetJezyk(const QString& v) { SetString(1, v); }
    QString Uwagi() const { return GetString(4); }
    void SetUwagi(const QString& v) { SetString(4, v); }
    QString Zalaczniki() const { return GetString(5); }
    void SetZalaczniki(const QString& v) { SetString(5, v); }
    QString Kwalifikacje() const { return GetString(8); }
    void SetKwalifikacje(const QString& v) { SetString(8, v); }
    Currency StawkaGrupowa() const { return GetCurrency(1); }
    void SetStawkaGrupowa(Currency v) { SetCurrency(1, v); }
    Currency StawkaIndywidualna() const { return GetCurrency(2); }
    void SetStawkaIndywidualna(Currency v) { SetCurrency(2, v); }
};

class TProwadzacy : public T_Prowadzacy {
    WOX_CLASS(TProwadzacy, T_Prowadzacy)
public:
    explicit TProwadzacy(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TProwadzacy() override;

    virtual void ImieNazwisko(QString& tekst) const;
    QString ImieNazwisko() const;
    TDane* Dane();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    QString GetNazwaObiektu() override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;

private:
    TwoxInnerList* listy_[2] = {};
};

void WczytajZajecia(TBazaX1* baza, TWoxList& lista, TDateTime od, TDateTime do_, bool tylkoZrealizowane,
                    bool tylkoNiezrealizowane);
// "Kolejne tydzień później": the question, the day-off refusal, the copy straight into the store.
// True when added.
bool PowtorzZajeciaZaTydzien(TZajecia& zajecia);
// "Dodaj listę obecności": the refusals, the question with the names, the entries. True when added.
bool DodajListeObecnosci(TZajecia& zajecia);

// ---- Library ----

class T_Ksiazka : public TwoxGenericItem {
    WOX_CLASS(T_Ksiazka, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Autor() const { return GetString(1); }
    void SetAutor(const QString& v) { SetString(1, v); }
    QString Tytul() const { return GetString(2); }
    void SetTytul(const QString& v) { SetString(2, v); }
    QString Wydawnictwo() const { return GetString(3); }
    void SetWydawnictwo(const QString& v) { SetString(3, v); }
    QString ISBN() const { return GetString(4); }
    void SetISBN(const QString& v) { SetString(4, v); }
    QString Wypozyczyl() const { return GetString(5); }
    void SetWypozyczyl(const QString& v) { SetString(5, v); }
    QString Uwagi() const { return GetString(6); }
    void SetUwagi(const QString& v) { SetString(6, v); }
    QString Zalaczniki() const { return GetString(7); }
    void SetZalaczniki(const QString& v) { SetString(7, v); }
    QString Jezyk() const { return GetString(8); }
    void SetJezyk(const QString& v) { SetString(8, v); }
    int Rok() const { return GetInteger(1); }
    void SetRok(int v) { SetInteger(1, v); }
    Currency Cena() const { return GetCurrency(1); }
    void SetCena(Currency v) { SetCurrency(1, v); }
    TDateTime DataWypozyczenia() const { return GetDateTime(0); }
    void SetDataWypozyczenia(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataZwrotu() const { return GetDateTime(1); }
    void SetDataZwrotu(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataPrzyjecia() const { return GetDateTime(2); }
    void SetDataPrzyjecia(TDateTime v) { SetDateTime(2, v); }
    bool Wypozyczona() const { return GetBoolean1(0); }
    void SetWypozyczona(bool v) { SetBoolean1(0, v); }
    bool Wykreslona() const { return GetBoolean1(1); }
    void SetWykreslona(bool v) { SetBoolean1(1, v); }
    bool DVD() const { return GetBoolean1(2); }
    void SetDVD(bool v) { SetBoolean1(2, v); }
    bool CosInnego() const { return GetBoolean1(3); }
    void SetCosInnego(bool v) { SetBoolean1(3, v); }
};

class TKsiazka : public T_Ksiazka {
    WOX_CLASS(TKsiazka, T_Ksiazka)
public:
    using T_Ksiazka::T_Ksiazka;
    static TKsiazka* CreateKopia(TKsiazka* zrodlo);

    // The label's markup: the EAN-13 of the ISBN and the Code 128 of the inventory number.
    QString TekstNalepki();
    bool DrukujNalepke();
    // Lending to a student until a date, and the return (the last borrower's name stays).
    void Wypozycz(TUczen& uczen, TDateTime termin);
    void Zwroc();

    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
};

// The state choice of the library: 0 all, 1 not lent, 2 lent, 3 available, 4 struck off.
int WczytajKsiazki(TWoxList* lista, const QString& filtr, int stan);
int WypozyczeniaUcznia(const QString& nazwa, TCustomWoxStrings& lista);
// The ISBN-13 form of a valid ISBN (10 or 13 digits); empty otherwise.
QString Isbn13Text(const QString& isbn);
