#pragma once
// The medical office: patients (TPacjent) with their documents, visits (TWizyta), referrals and
// certificates (TSkierowanie), vaccinations and simple examinations, paper prescriptions
// (TRecepta) with their number pool, the free-term search and the five stores of the office.
// Records refer to each other by GUID texts; windows and prints are reached through GabinetHooks.
#include "core/woxGly.h"
#include "store/woxDef_Items.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class TBazaX1;
class TDane;
class TDokument;
class TPacjent;
class TRecepta;
class TWizyta;
class TwoxInnerList;
class TWoxList;

constexpr quint16 PacjentClassId = 24931;
constexpr quint16 WizytaClassId = 24932;
constexpr quint16 SzczepienieClassId = 24933;
constexpr quint16 ProsteBadanieClassId = 24934;
constexpr quint16 SkierowanieClassId = 24935;
constexpr quint16 ReceptaClassId = 24936;

constexpr int BazaPacjentowNumer = 61;
constexpr int BazaReceptNumer = 74;
constexpr int BazaWizytNumer = 20;
constexpr int BazaDokumentowGabinetuNumer = 19;
constexpr int BazaWzorcowGabinetuNumer = 21;

// The first free term is looked for this many days ahead at most.
constexpr int GabinetHoryzontDni = 30;

// What the records need of the windows and the print engine (filled at start).
struct TGabinetHooks {
    // Patient window, picker, visit window, referral window (filled by their windows); True when closed with OK.
    std::function<bool(TPacjent& pacjent)> OknoPacjenta;
    std::function<TPacjent*()> WybierzPacjenta;
    std::function<bool(TWizyta& wizyta)> OknoWizyty;
    std::function<bool(TWoxBaseObject& skierowanie)> OknoSkierowania;
    // The booking window: patient (may be nil), visit to move or nil; the visit booked or moved
    // on OK, else nil.
    std::function<TWizyta*(TPacjent* pacjent, TWizyta* wizyta)> OknoUmawiania;
    // The prescription window; True on OK.
    std::function<bool(TRecepta& recepta)> OknoRecepty;
    // A markup text print under its title; True when printed.
    std::function<bool(const QString& tytul, const QString& tekst)> DrukujTekst;
    // The visit print with its pictures and the prescription form; True when printed.
    std::function<bool(TWizyta& wizyta)> DrukujWizyte;
    std::function<bool(TRecepta& recepta)> DrukujRecepte;
    // The window library's input box: caption, prompt, the text (default in, answer out).
    std::function<bool(const QString& tytul, const QString& pytanie, QString& tekst)> PodajTekst;
    // The input box of a vaccination or an examination: caption, date label and its five fields.
    std::function<bool(const QString& tytul, const QString& etykietaDaty, QString& nazwa, QString& uwagi,
                       QString& wykonujacy, bool& wykonane, TDateTime& data)>
        EdytujPozycje;
};
extern TGabinetHooks GabinetHooks;

class TSlownik;
// A dictionary of the office by its file name ("Gabinet-Numery22").
TSlownik* SlownikGabinetu(const QString& nazwa);

// Texts of a field put into the print markup: a "<" of the user's text stays a character.
QString GabinetTekstWydruku(const QString& tekst);

// ---- Patient ----

class T_Pacjent : public TwoxGenericItem {
    WOX_CLASS(T_Pacjent, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool __Aktywny() const { return GetBoolean1(0); }
    void Set__Aktywny(bool v) { SetBoolean1(0, v); }
    bool Kobieta() const { return GetBoolean1(1); }
    void SetKobieta(bool v) { SetBoolean1(1, v); }
    bool JestPracodawca() const { return GetBoolean1(2); }
    void SetJestPracodawca(bool v) { SetBoolean1(2, v); }
    bool FirmaPlaci() const { return GetBoolean1(3); }
    void SetFirmaPlaci(bool v) { SetBoolean1(3, v); }
    bool Przewlekle() const { return GetBoolean1(4); }
    void SetPrzewlekle(bool v) { SetBoolean1(4, v); }
    bool JestUpowaznienie() const { return GetBoolean1(5); }
    void SetJestUpowaznienie(bool v) { SetBoolean1(5, v); }
    bool JestOpiekun() const { return GetBoolean1(6); }
    void SetJestOpiekun(bool v) { SetBoolean1(6, v); }
    bool ZgodaNaZnieczulenie() const { return GetBoolean1(7); }
    void SetZgodaNaZnieczulenie(bool v) { SetBoolean1(7, v); }
    bool ChceMaile() const { return GetBoolean1(8); }
    void SetChceMaile(bool v) { SetBoolean1(8, v); }
    bool ChceSMS() const { return GetBoolean1(9); }
    void SetChceSMS(bool v) { SetBoolean1(9, v); }
    QString GrDyspanseryjna() const { return GetString(0); }
    void SetGrDyspanseryjna(const QString& v) { SetString(0, v); }
    QString _Uwagi() const { return GetString(1); }
    void Set_Uwagi(const QString& v) { SetString(1, v); }
    QString Lekarz() const { return GetString(2); }
    void SetLekarz(const QString& v) { SetString(2, v); }
    QString NFZ() const { return GetString(3); }
    void SetNFZ(const QString& v) { SetString(3, v); }
    QString NumerUbezp() const { return GetString(4); }
    void SetNumerUbezp(const QString& v) { SetString(4, v); }
    QString Uprawnienia() const { return GetString(5); }
    void SetUprawnienia(const QString& v) { SetString(5, v); }
    QString Zalaczniki() const { return GetString(6); }
    void SetZalaczniki(const QString& v) { SetString(6, v); }
    QString ChorobyPrzewlekle() const { return GetString(7); }
    void SetChorobyPrzewlekle(const QString& v) { SetString(7, v); }
    QString Alergie() const { return GetString(8); }
    void SetAlergie(const QString& v) { SetString(8, v); }
    QString Leki() const { return GetString(9); }
    void SetLeki(const QString& v) { SetString(9, v); }
    QString Skad() const { return GetString(10); }
    void SetSkad(const QString& v) { SetString(10, v); }
    QString Uwagi() const { return GetString(11); }
    void SetUwagi(const QString& v) { SetString(11, v); }
};

class TPacjent : public T_Pacjent {
    WOX_CLASS(TPacjent, T_Pacjent)
public:
    explicit TPacjent(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TPacjent() override;

    // The patient's own party record (always a natural person).
    TDane* Odbiorca();
    const TDane* Odbiorca() const;
    TDane* Pracodawca() const { return pracodawca_.get(); }
    // Nil while no authorised person is recorded.
    TDane* Upowazniony() const { return upowazniony_.get(); }
    void SetPracodawca(const TDane* dane);
    void SetUpowazniony(const TDane* dane);
    // The party that pays: the employer while FirmaPlaci is set.
    TDane* DanePlatnika();
    // The patient window's employer and authorised-person panels: shown the records now, read
    // back by ApplyDanePanels. A window attaches the panels it shows and detaches (nil) a
    // panel it hides, so a hidden one changes nothing.
    void PodlaczPanelPracodawcy(IDanePanel* panel);
    void PodlaczPanelUpowaznionego(IDanePanel* panel);
    void ApplyDanePanels() override;

    TwoxInnerList* ListaWizyt() const { return listaWizyt_; }
    TwoxInnerList* ListaDodatkowa() const { return listaDodatkowa_; }
    TwoxInnerList* ListaDokumentow() const { return listaDokumentow_; }
    TwoxInnerList* ListaBadan() const { return listaBadan_; }

    // Whole years from the birth date to today; outside 1..100 (or no birth date) 0.
    int Wiek() const;

    virtual void ZbierzObrazki(QStringList& linie);
    QString HistoriaChoroby();
    bool DrukujHistorie();
    // The data card print text.
    QString TekstKartyDanych();
    TDokument* UtworzKarteDanych();
    TDokument* UtworzZgode();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) override;
    // The patient's own templates (data card, consent) take his variables as a visit's do.
    void FillPlaceholders(TCustomWoxStrings& strings) override;

private:
    std::unique_ptr<TDane> pracodawca_;
    std::unique_ptr<TDane> upowazniony_;
    IDanePanel* panelPracodawcy_ = nullptr;
    IDanePanel* panelUpowaznionego_ = nullptr;
    TwoxInnerList* listaWizyt_ = nullptr;
    TwoxInnerList* listaDodatkowa_ = nullptr;
    TwoxInnerList* listaDokumentow_ = nullptr;
    TwoxInnerList* listaBadan_ = nullptr;
};

TPacjent* ZnajdzPacjenta(const QString& guid, bool musiByc);
void ListaPacjentow(QList<TPacjent*>& lista, const QString& filtr, const QString& litera);
void DokumentyPacjenta(TPacjent* pacjent, QList<TWoxCommonObject*>& lista);
// The picker; a cancel ends the calling operation silently.
TPacjent* WybierzPacjenta();
QString OpisPacjentaHTML(TPacjent* pacjent, bool zUwagami);
// The glyph of a patient's label: the child's, no glyph for one neither child nor adult (no
// birth date), else the woman's or the man's.
TWoxGlyph GlyphPacjenta(const TPacjent* pacjent);
QString WiekTekst(const TPacjent* pacjent);
bool JestDzieckiem(const TPacjent* pacjent);
bool JestDoroslym(const TPacjent* pacjent);

// ---- Visit ----

class TWizytaBazowa : public TwoxGenericItem {
    WOX_CLASS(TWizytaBazowa, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

#define WOX_WIZ_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
#define WOX_WIZ_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
#define WOX_WIZ_D(Name, I) TDateTime Name() const { return GetDateTime(I); } void Set##Name(TDateTime v) { SetDateTime(I, v); }
    WOX_WIZ_B(Wykonana, 0) WOX_WIZ_B(Anulowana, 1) WOX_WIZ_B(_Domowa, 2) WOX_WIZ_B(BylaFaktura, 3)
    WOX_WIZ_B(Potwierdzona, 4) WOX_WIZ_B(Zwolnienie, 5) WOX_WIZ_B(MozeChodzic, 6) WOX_WIZ_B(_Przypomnienie, 7)
    WOX_WIZ_B(_SMS, 8) WOX_WIZ_B(NastepnyWykonanyy, 9) WOX_WIZ_B(_Stomatologiczna, 10) WOX_WIZ_B(Zabieg, 11)
    WOX_WIZ_B(Zgoda, 12) WOX_WIZ_B(Sprzeciw, 13) WOX_WIZ_B(VAT, 13) WOX_WIZ_B(Zablokowana, 14)
    WOX_WIZ_B(Badanie, 15) WOX_WIZ_B(SaItems, 16) WOX_WIZ_B(FakturaSzczegolowa, 17)
    WOX_WIZ_S(Nazwa, 0) WOX_WIZ_S(Wywiad, 1) WOX_WIZ_S(Procedury, 2) WOX_WIZ_S(ICD9, 3) WOX_WIZ_S(Rozpoznanie, 4)
    WOX_WIZ_S(ICD10, 5) WOX_WIZ_S(Recepta, 6) WOX_WIZ_S(Uwagi, 7) WOX_WIZ_S(Zalecenia, 8) WOX_WIZ_S(Lekarz, 9)
    WOX_WIZ_S(BadaniePrzedmiotowe, 10) WOX_WIZ_S(Zalaczniki, 11) WOX_WIZ_S(_GUIDPacjenta, 12)
    WOX_WIZ_S(OpisyZebow, 13) WOX_WIZ_S(NumerFaktury, 14) WOX_WIZ_S(Opis, 16) WOX_WIZ_S(Powiklania, 17)
    WOX_WIZ_S(Rozszerzenie, 18) WOX_WIZ_S(_GUIDDokumentu, 20) WOX_WIZ_S(Fotel, 21) WOX_WIZ_S(FakturujJako, 22)
    WOX_WIZ_S(GUID_Faktury, 23)
    WOX_WIZ_D(Data, 0) WOX_WIZ_D(ZwolnienieOd, 1) WOX_WIZ_D(ZwolnienieDo, 2) WOX_WIZ_D(BylMail, 3)
    WOX_WIZ_D(BylSMS, 4) WOX_WIZ_D(CzasTrwania, 5) WOX_WIZ_D(NastepnyKontakt, 6) WOX_WIZ_D(DataZgody, 7)
#undef WOX_WIZ_B
#undef WOX_WIZ_S
#undef WOX_WIZ_D
    Currency Naleznosc() const { return GetCurrency(0); }
    void SetNaleznosc(Currency v) { SetCurrency(0, v); }
    Currency MaxKoszt() const { return GetCurrency(2); }
    void SetMaxKoszt(Currency v) { SetCurrency(2, v); }
};

class TWizyta : public TWizytaBazowa {
    WOX_CLASS(TWizyta, TWizytaBazowa)
public:
    explicit TWizyta(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TWizyta() override;
    static TWizyta* CreateZWzorca(TWizyta* wzorzec, TwoxSimpleObject* owner);

    virtual TPacjent* GetPacjent(bool musiByc);
    virtual void DodajDoHistorii(QStringList& linie);
    virtual void WystawFakture();
    virtual bool JestWzorcem();
    virtual int DniZwolnienia() const;
    virtual int DniZwolnieniaWRoku(int rok) const;
    virtual QColor KolorWiersza() const;
    virtual bool ZmienTermin();
    virtual bool PrzypomnijSMS();
    virtual bool PrzypomnijMailem();

    QString RodzajWizyty() const;
    // The visit's items (document lines); read back only while SaItems is set.
    TwoxInnerList* Pozycje() const { return pozycje_; }

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    // The visit's print variables as lines.
    QStringList ZmienneWydruku();

private:
    TwoxInnerList* pozycje_ = nullptr;
    TPacjent* pacjent_ = nullptr;
};

TWizyta* NowaWizyta(TPacjent* pacjent);
TWizyta* NowyZabieg(TPacjent* pacjent);
TWizyta* NoweBadanie(TPacjent* pacjent);
int WizytyPacjenta(TPacjent* pacjent, const QString& filtr, QList<TWizyta*>& lista, const QString& filtrLekarza,
                   const QString& filtrFotela, bool tylkoNiewykonane, TDateTime pierwszyDzien, TDateTime ostatniDzien);
TWizyta* NastepnaWizyta(TPacjent* pacjent, TWizyta* pominiete);
int DniZwolnieniaPacjenta(TPacjent* pacjent, int rok);
QString OpisZwolnien(TPacjent* pacjent, bool tekstBrak);

// ---- Booking ----

bool TerminWolny(TWizyta* wizyta, TDateTime moment);
// 0 when nothing is free within GabinetHoryzontDni days.
TDateTime PierwszyWolnyTermin();
TWizyta* UmowWizyte(TPacjent* pacjent, bool pytaj);
bool ZmienTerminWizyty(TWizyta* wizyta);
// The question asked before booking a patient who already has a next visit; True to go on.
bool PytajOKolejnaWizyte(TPacjent* pacjent);

// ---- Referrals, vaccinations, examinations ----

class T_Skierowanie : public TwoxGenericItem {
    WOX_CLASS(T_Skierowanie, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
#define WOX_SK_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
#define WOX_SK_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
    WOX_SK_B(Wykonane, 0) WOX_SK_B(Anulowane, 1) WOX_SK_B(Konsultacja, 2) WOX_SK_B(Cito, 3) WOX_SK_B(JestWynik, 4)
    WOX_SK_B(Zaswiadczenie, 5)
    WOX_SK_S(Tresc, 0) WOX_SK_S(Rozpoznanie, 1) WOX_SK_S(ICD10, 2) WOX_SK_S(Uwagi, 3) WOX_SK_S(Poradnia, 4)
    WOX_SK_S(Rodzaj, 5) WOX_SK_S(LEkarz, 6) WOX_SK_S(Wynik, 7) WOX_SK_S(Zalaczniki, 8) WOX_SK_S(_GUIDPacjenta, 10)
#undef WOX_SK_B
#undef WOX_SK_S
    Currency Naleznosc() const { return GetCurrency(0); }
    void SetNaleznosc(Currency v) { SetCurrency(0, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataWykonania() const { return GetDateTime(1); }
    void SetDataWykonania(TDateTime v) { SetDateTime(1, v); }
};

class TSkierowanie : public T_Skierowanie {
    WOX_CLASS(TSkierowanie, T_Skierowanie)
public:
    using T_Skierowanie::T_Skierowanie;
    static TSkierowanie* CreateZWzorca(TSkierowanie* wzorzec, TPacjent* pacjent);

    virtual TPacjent* GetPacjent(bool musiByc);
    virtual void DodajDoHistorii(QStringList& linie);
    QString OpisSkierowania() const;
    // The template file: a kind that is no plain file-name part falls back to the general one.
    QString PlikWzorca() const;
    QStringList ZmienneWydruku();

    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
};

// The fields shared by vaccinations and simple examinations.
#define WOX_GABINET_POLA_MIKRO                                                           \
    bool Wykonane() const { return GetMikroBoolean(0); }                                 \
    void SetWykonane(bool v) { SetMikroBoolean(0, v); }                                  \
    QString Nazwa() const { return GetMikroString(0); }                                  \
    void SetNazwa(const QString& v) { SetMikroString(0, v); }                            \
    QString Wykonujacy() const { return GetMikroString(1); }                             \
    void SetWykonujacy(const QString& v) { SetMikroString(1, v); }                       \
    QString Uwagi() const { return GetMikroString(2); }                                  \
    void SetUwagi(const QString& v) { SetMikroString(2, v); }                            \
    QString ICD9() const { return GetMikroString(3); }                                   \
    void SetICD9(const QString& v) { SetMikroString(3, v); }                             \
    TDateTime Data() const { return GetMikroDateTime(0); }                               \
    void SetData(TDateTime v) { SetMikroDateTime(0, v); }

class T_Szczepienie : public TWoxMikroItem {
    WOX_CLASS(T_Szczepienie, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;
    WOX_GABINET_POLA_MIKRO
};

class TSzczepienie : public T_Szczepienie {
    WOX_CLASS(TSzczepienie, T_Szczepienie)
public:
    using T_Szczepienie::T_Szczepienie;
    virtual void DodajDoHistorii(QStringList& linie);
    virtual TPacjent* GetPacjent(bool musiByc);
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

class T_ProsteBadanie : public TWoxMikroItem {
    WOX_CLASS(T_ProsteBadanie, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;
    WOX_GABINET_POLA_MIKRO
};

class TProsteBadanie : public T_ProsteBadanie {
    WOX_CLASS(TProsteBadanie, T_ProsteBadanie)
public:
    using T_ProsteBadanie::T_ProsteBadanie;
    virtual void DodajDoHistorii(QStringList& linie);
    virtual TPacjent* GetPacjent(bool musiByc);
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

// ---- Paper prescription ----

class T_Recepta : public TwoxGenericItem {
    WOX_CLASS(T_Recepta, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
#define WOX_RC_B(Name, I) bool Name() const { return GetBoolean1(I); } void Set##Name(bool v) { SetBoolean1(I, v); }
#define WOX_RC_S(Name, I) QString Name() const { return GetString(I); } void Set##Name(const QString& v) { SetString(I, v); }
    WOX_RC_B(_Przewlekle, 0) WOX_RC_B(_WydrukWlasny, 1) WOX_RC_B(Wydrukowana, 2) WOX_RC_B(Czysta, 3)
    WOX_RC_B(BezNumeru100proc, 4)
    WOX_RC_S(_Rp, 0) WOX_RC_S(Numer, 1) WOX_RC_S(NFZ, 2) WOX_RC_S(Uprawnienia, 3) WOX_RC_S(Lekarz, 4)
    WOX_RC_S(PWZ, 5) WOX_RC_S(Wystawca, 6) WOX_RC_S(Regon, 7) WOX_RC_S(Pacjent, 8) WOX_RC_S(PESEL, 9)
    WOX_RC_S(_GUIDPacjenta, 10) WOX_RC_S(Rp1, 11) WOX_RC_S(Rp2, 12) WOX_RC_S(Rp3, 13) WOX_RC_S(Rp4, 14)
    WOX_RC_S(Rp5, 15) WOX_RC_S(_GUIDWizyty, 16)
#undef WOX_RC_B
#undef WOX_RC_S
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime RealizacjaOd() const { return GetDateTime(1); }
    void SetRealizacjaOd(TDateTime v) { SetDateTime(1, v); }
    // Drug line 1..5.
    QString Rp(int i) const { return GetString(10 + i); }
    void SetRp(int i, const QString& v) { SetString(10 + i, v); }
};

// One drug line split into its three parts.
struct TLekRecepty {
    QString Nazwa, Dawkowanie, Odplatnosc;
    bool JestLekiem() const { return !Nazwa.isEmpty() || !Dawkowanie.isEmpty() || !Odplatnosc.isEmpty(); }
    static TLekRecepty Z(const QString& linia);
    QString Linia() const { return Nazwa + QLatin1Char('|') + Dawkowanie + QLatin1Char('|') + Odplatnosc; }
};

class TRecepta : public T_Recepta {
    WOX_CLASS(TRecepta, T_Recepta)
public:
    using T_Recepta::T_Recepta;

    virtual QString ListaLekow() const;
    // The four barcode texts.
    QString KodLekarza() const;
    QString KodSwiadczeniodawcy() const;
    QString KodPacjenta() const { return PESEL(); }
    // The texts of the form's boxes.
    QString TekstUprawnien() const;
    QString TekstRealizacji() const;

    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
};

TRecepta* ZnajdzRecepte(const QString& numer);
void ReceptyPacjenta(TPacjent* pacjent, QList<TRecepta*>& lista);
QString CyfryRecepty(const QString& tekst, int szerokosc);
// Defaults of a prescription not yet stored, then its window.
bool EdytujRecepte(TRecepta* recepta);
// Fills a prescription for the patient (entitlements, payer, PESEL, patient block, GUID).
void UstawPacjentaRecepty(TRecepta* recepta, TPacjent* pacjent);

// ---- Prescription number pool ("Gabinet-Numery22") ----

int IleNumerowRecept();
QString PierwszyNumerRecepty();
QStringList NumeryRecept();
// Checks a chosen entry: "" when it can be used, else the error text.
QString BladNumeruRecepty(const QString& numer);
// Removes the entry for good (the pool file is saved).
void UsunNumerRecepty(const QString& numer);
// The visit window's way: the first entry is removed and returned; "" for an empty pool.
QString PobierzNumerRecepty();
QString OpisPuliRecept();

// ---- Templates (store 21: visits and referrals without a patient) ----

class TWoxStrings;
// Clears the list, then one entry (the marker text, the object attached) for every stored
// template of the class (any for nil) whose title holds all words of the text.
void ListaWzorcow(TWoxStrings& lista, const TwoxClass* klasa, const QString& tekst);
// The first template matching the name word by word; "" when none (with musiByc an error).
QString ZnajdzWzorzec(const QString& nazwa, bool musiByc);
// A template of exactly this name (letter case and outer blanks ignored) is stored.
bool JestWzorzecONazwie(const QString& nazwa);

// ---- Stores and start ----

TBazaX1* BazaPacjentow();
TBazaX1* BazaRecept();
TBazaX1* BazaWizyt();
TBazaX1* BazaDokumentowGabinetu();
TBazaX1* BazaWzorcowGabinetu();
void ZarejestrujGabinet();
