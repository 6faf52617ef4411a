#pragma once
// TDane, the party record of the whole system: a contractor, the own company, every party of
// a document. It is never stored alone; its owners write it into their stream bodies
// (woxDaneStream.h) and print it through the texts of woxDaneTeksty.h.
//
// The identifier checks, the bank directory, the lookups and the windows live in higher
// areas; TDane reaches them through the hooks below, which those areas install at start.
// An unset hook means "not available": checks fail, lookups and names stay empty.
#include "core/woxBaseObject.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDane;

// ---- Records shared with the register lookups ----

struct TRozpoznajBialaLista {
    bool Znaleziono = false;
    bool Czynny = false;
    QString NIP, Regon, KRS, Firma, Adres, Ulica, Kod, Miasto, ReqID, ReqData, ReqOK, Tekst;
    QString Konto, DrugieKonto, TrzecieKonto, Konta;
};

// The kind of person and of business of a REGON entry.
enum class TTypOsoby : quint8 { Inna, Fizyczna, Rejestrowa, Prawna };
enum class TTypDzialalnosci : quint8 { Inna, KRS, Rejestrowa, CEIDG, Rolna };

struct TRegonDane {
    bool Wybrano = false;
    TDateTime DataPliku = 0;
    qint32 IloscWpisow = 0, IloscCEIDG = 0, IloscRolnych = 0, IloscInnych = 0;
    QString Wpis;
    TTypOsoby TypOsoby = TTypOsoby::Inna;
    TTypDzialalnosci TypDzialalnosci = TTypDzialalnosci::Inna;
    quint8 Status = 0;
    QString Regony, Nazwa, NazwaKrotka, Nazwisko, Imie, NIP, KRS, CEIDG, Regon, Kraj, Wojewodztwo, Powiat, Gmina;
    QString Kod, Ulica, Numer, Lokal, Miasto, Poczta, Teryt, Telefon, Email, WWW, PKD, PKD2, Adres, TERYT, Region;
    TDateTime Powstanie = 0, Rozpoczecie = 0, Zawieszenie = 0, Wznowienie = 0, Zmiana = 0, Zakonczenie = 0,
              Skreslenie = 0;
};

// The web answer of the lookup is kept as the parts the program shows.
struct TRegonResult {
    bool OK = false;
    TRegonDane Dane;
    qint64 TotalMs = 0;
    int OdpowiedzStatus = 0;
    QString OdpowiedzTekst;
    QString Blad;
};

// ---- Hooks installed by higher areas ----

// The identifier checks of the registers area.
struct TUslugiIdentyfikatorow {
    std::function<bool(const QString& text, bool raw)> SprawdzNIP;
    std::function<bool(const QString& text, bool raw)> SprawdzPESEL;
    // The first two characters and the rest; true when both are non-empty.
    std::function<bool(const QString& text, QString& prefix, QString& number)> RozdzielNIPUE;
    // An EU VAT number valid for its country.
    std::function<bool(const QString& text)> SprawdzNIPUE;
    // A prefix of the EU VAT prefix list.
    std::function<bool(const QString& prefix)> JestPrefiksemUE;
    std::function<bool(const QString& text)> SprawdzREGON;
    std::function<bool(const QString& text, bool raw)> SprawdzNRB;
    std::function<bool(const QString& text)> JestNumeremTelefonu;
    std::function<bool(const QString& text)> JestNumeremKomorkowym;
    std::function<TDateTime(const QString& pesel)> DataUrodzeniaZPESEL;
    std::function<bool(const QString& pesel)> PeselMezczyzna;
    // The identifier kinds (by ordinal) for the labelled edits of the window library.
    std::function<bool(int kind, const QString& text)> SprawdzAlgo;
    std::function<QString(int kind)> WymaganiaAlgo;
    std::function<int(const QString& text)> RozpoznajIdentyfikator;
};
extern TUslugiIdentyfikatorow UslugiIdentyfikatorow;

// The bank's name for an account (empty when unknown).
extern std::function<QString(const QString& account)> OpisBankuKonta;
// The VAT white list and the REGON register (asked with the NIP and the flags 40).
extern std::function<void(const QString& nip, TRozpoznajBialaLista& result)> RozpoznajBialaListaProc;
extern std::function<void(const QString& nip, quint16 flags, TRegonResult& result)> PobierzDaneRegonProc;
// The party editor: true when the user accepted a change.
extern std::function<bool(TDane* dane, int arg1, int arg2)> EdytujDaneTDaneProc;
// The contractor picker: true with the chosen contractor's party (copied at once).
struct TWybranyKontrahent {
    bool Znaleziony = false;
    const TDane* Dane = nullptr;
};
extern std::function<TWybranyKontrahent(const QString& search, int flags)> WybierzKontrahentaProc;

// ---- The record ----

// A party's texts: only the filled ones are kept, in field order. A party fills a handful of its
// sixty-odd fields, and a month's register holds a party per entry.
class TTekstyDanych {
public:
    // The field's text; empty when it was never filled.
    const QString& operator[](int pole) const;
    // Stores the text (an empty one removes the field); false when it was there already.
    bool ustaw(int pole, const QString& tekst);
    void wyczysc() { pola_.clear(); }
    bool operator==(const TTekstyDanych& inne) const;

private:
    struct Pole {
        quint8 nr;
        QString tekst;
    };
    std::vector<Pole> pola_;
};


// The text fields, kept in one array so copying, clearing and the emptiness test walk them.
#define WOX_DANE_TEKSTY(X)                                                                              \
    X(ID) X(zwrot) X(Imie) X(Nazwisko) X(Firma) X(Dzial) X(Adres) X(DopisekAdresu) X(Kod) X(Miasto)     \
    X(Teryt) X(Gmina) X(Powiat) X(Wojewodztwo) X(Kraj) X(InnyOdbiorca) X(AdresWysylki) X(KodWysylki)    \
    X(MiastoWysylki) X(KrajWysylki) X(UrzadSkarbowy_PIT) X(UrzadSkarbowy_VAT) X(MiejsceDzialalnosci)    \
    X(RodzajDzialalnosci) X(KontaktDlaUrzedu) X(EmailDlaUrzedu) X(Pelnomocnik) X(KodUrzedu_PIT)         \
    X(KodUrzedu_VAT) X(Ulica) X(NrDomu) X(NrLokalu) X(Poczta) X(NIP) X(EndPointID) X(Regon) X(BDO)       \
    X(PESEL) X(Paszport) X(Samochod) X(Dowod) X(DowodWystawca) X(DowodDataW) X(DowodWaznyDo) X(Prawko)   \
    X(PrawkoKategoria) X(PrawkoDataWaznosci) X(KRS) X(PKD) X(GTU) X(email) X(www) X(telefon) X(faks)     \
    X(komorka) X(InneKontoDoWplat) X(Handlowiec) X(Grupa) X(Konto) X(DrugieKonto) X(TrzecieKonto)        \
    X(exIBAN) X(OpisKonta) X(OpisDrugiegoKonta) X(OpisTrzeciegoKonta) X(SWIFT) X(Podmiot_idWew)          \
    X(Podmiot3_OpisRoli) X(DaneGUID) X(NazwaDodatkowa)

#define WOX_DANE_FLAGI(X) \
    X(Cena2) X(Cena3) X(Przelew) X(Gotowka) X(OsobaFizyczna) X(Podmiot1) X(Podmiot2) X(Podmiot3) X(JST) X(GV) \
    X(Podmiot3_InnaRola)

class TDane : public TWoxBaseObject {
    WOX_CLASS(TDane, TWoxBaseObject)
public:
#define WOX_DANE_ENUM_T(Name) dt_##Name,
#define WOX_DANE_ENUM_F(Name) df_##Name,
    enum TPoleTekstu : int { WOX_DANE_TEKSTY(WOX_DANE_ENUM_T) dt_Liczba };
    enum TPoleFlagi : int { WOX_DANE_FLAGI(WOX_DANE_ENUM_F) df_Liczba };
#undef WOX_DANE_ENUM_T
#undef WOX_DANE_ENUM_F

    // The mode argument keeps the virtual constructor's shape; a party is always a sub-object.
    explicit TDane(int mode = 1, TwoxSimpleObject* owner = nullptr);
    explicit TDane(TwoxSimpleObject* owner) : TDane(1, owner) {}
    ~TDane() override;

    static std::unique_ptr<TDane> CreateCopy(const TDane* source, TwoxSimpleObject* owner = nullptr);
    static std::unique_ptr<TDane> CreateFromRegon(const TRegonDane& regon, TwoxSimpleObject* owner = nullptr);
    // Field receives a copy of source owned by owner; owner is marked changed unless noModify.
    static void ReplaceCopy(std::unique_ptr<TDane>& field, const TDane* source, bool noModify,
                            TwoxSimpleObject* owner);
    // Live instances (diagnostics).
    static qint64 InstanceCount();

    // Every field of source (nullptr clears them); no change is counted.
    void CopyFrom(const TDane* source);
    void AssignFrom(const TWoxBaseObject& source) override;
    bool RowneDane(const TDane& other) const;

#define WOX_DANE_TEXT_ACCESSORS(Name)                              \
    QString Name() const { return teksty_[dt_##Name]; }            \
    void Set##Name(const QString& v) { setTekst(dt_##Name, v); }
    WOX_DANE_TEKSTY(WOX_DANE_TEXT_ACCESSORS)
#undef WOX_DANE_TEXT_ACCESSORS
#define WOX_DANE_FLAG_ACCESSORS(Name)                       \
    bool Name() const { return flagi_[df_##Name]; }         \
    void Set##Name(bool v) { setFlaga(df_##Name, v); }
    WOX_DANE_FLAGI(WOX_DANE_FLAG_ACCESSORS)
#undef WOX_DANE_FLAG_ACCESSORS

    QString Tekst(TPoleTekstu pole) const { return teksty_[pole]; }
    void SetTekst(TPoleTekstu pole, const QString& v) { setTekst(pole, v); }

    TDateTime DataUrodzenia() const { return dataUrodzenia_; }
    void SetDataUrodzenia(TDateTime v);
    Currency Rabat() const { return rabat_; }
    void SetRabat(Currency v);
    // Days; -1 is payment in advance.
    int TerminPlatnosci() const { return terminPlatnosci_; }
    void SetTerminPlatnosci(int v);
    // 0 to 11; other values are ignored.
    int Podmiot3_Rola() const { return podmiot3Rola_; }
    void SetPodmiot3_Rola(int v);

    // Derived values.
    bool Puste() const;
    QString Nazwa() const;
    QString AdresKodMiasto() const;
    QString AdresWysKodMiasto() const;
    QString NazwiskoImie() const;
    QString ImieNazwisko() const;
    QString Telefony() const;
    QString Bank() const;
    QString DrugiBank() const;
    QString TrzeciBank() const;
    QString InnyBankDoWplat() const;
    QString TIN() const;
    QString ISO() const;
    int TypID() const;
    QString OpisTypuID() const;

    bool MaKonto(const QString& account) const;
    QString NipLubRegon() const;
    // The KSeF subject fields as one text and back.
    QString KodyKSeF() const;
    void UstawKodyKSeF(const QString& text);

    void WczytajZRegon(const TRegonDane& regon);
    void SprawdzBialaLista(TRozpoznajBialaLista& result);
    void SprawdzRegon(TRegonResult& result);

    // Texts of the party (woxDaneTeksty.cpp).
    QString Wizytowka(quint16 fields) const;
    QString OpisJednoliniowy(int flags) const;
    QString OpisKrotki() const { return OpisJednoliniowy(1); }

    bool Edytuj() override;
    bool EdytujZ(int arg1, int arg2);
    virtual bool WybierzZKontrahentow(const QString& text);
    QString GetClassTitle() const override;

private:
    friend class TwoxStream;
    // Counted: through the setters; not counted: straight into the fields (reading).
    void ustawKodyKSeF(const QString& text, bool counted);
    // Stores a different value and counts the change; an equal value changes nothing.
    template <typename T> void setField(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        SetModified(true);
    }
    void setTekst(TPoleTekstu pole, const QString& v)
    {
        if (teksty_.ustaw(pole, v))
            SetModified(true);
    }
    void setFlaga(TPoleFlagi pole, bool v) { setField(flagi_[pole], v); }
    void clearAll();
    void markOwnerChanged();

    TTekstyDanych teksty_;
    std::array<bool, df_Liczba> flagi_{};
    TDateTime dataUrodzenia_ = 0;
    Currency rabat_;
    int terminPlatnosci_ = 0;
    int podmiot3Rola_ = 0;

    // The lookups' answers, kept once asked (few parties are ever looked up).
    struct TZapytania {
        bool bialaListaZapytana = false;
        TRozpoznajBialaLista bialaLista;
        bool regonZapytany = false;
        TRegonResult regon;
    };
    TZapytania& zapytania();
    std::unique_ptr<TZapytania> zapytania_;
};

// Registers TDane under its class id (once; later calls do nothing).
void ZarejestrujKlaseDane();
