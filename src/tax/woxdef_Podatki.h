#pragma once
// What every tax register shares: the entry (TwoxWpisPodatkowy) and the month
// (TwoxMiesiacPodatkowy) with its states open, closed, pre-correction and correction copy, the
// numbered source kinds a register pulls documents from, and the posting record that tells how
// one document stands in one register month.
//
// An entry lives in the entry list of exactly one month and is stored with it; a month lives
// in its register's X1 store, which owns it. Months are found or created by date:
//
//     TwoxMiesiacPodatkowy* m = TwoxMiesiacPodatkowy::ZnajdzMiesiac(TMiesiacVAT::StaticClass(), baza, data);
#include "store/WoxGenericList.h"
#include "store/woxDef_Items.h"

#include <QVariant>
#include <array>
#include <functional>
#include <memory>

class TBazaX1;
class TCustomWoxStrings;
class TFaktura;
class TwoxMiesiacPodatkowy;
class TwoxTempList;
class TwoxInnerList;
class TWoxList;

// The class chain of a record names the class (later areas' classes are known by name only).
bool JestKlasyONazwieTax(const TObject* obiekt, const char* nazwa);
// A published value of such a record, as its own type; nothing when the class has no readable
// property of that name.
QVariant PoleRekorduTax(const TWoxCommonObject& rekord, const char* nazwa);
// The document's date for the VAT register (its index's, else by the documents' booking rules).
TDateTime DataDoVATDokumentu(TWoxCommonObject& dokument);
// The records a kind's pull-in walks: its store's, and for the sales documents also the receipts
// kept without fiscalisation (no printer's daily report carries them).
QList<TWoxCommonObject*> RekordyZrodlaPodatkowego(int rodzaj);
// Whole złoty, a half raised by its size (2.5 gives 3, -2.5 gives -3, -2.49 gives -2).
Currency ZaokraglijDoZlotych(Currency kwota);
// Removes and frees the entries a pull-in made (marked automatic) from a month's list; how many.
int UsunWpisyAutomatyczne(TWoxList* wpisy);

// ---- The entry ----
class TwoxWpisPodatkowy : public TwoxGenericItem {
    WOX_CLASS(TwoxWpisPodatkowy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    TIndeks* BuildIndeks() override;
    bool IsWystawiany() const override { return false; }

    // The source document: searched once in the document stores, then kept (not owned).
    virtual TWoxCommonObject* GetDokument();
    virtual bool GetAutomatyczny() const = 0;
    virtual void SetAutomatyczny(bool v) = 0;
    virtual bool GetAnulowany() const = 0;
    virtual void SetAnulowany(bool v) = 0;
    virtual QString GetOpisZdarzenia() const = 0;
    virtual void SetOpisZdarzenia(const QString& v) = 0;
    virtual QString GetGUID_Dokumentu() const = 0;
    virtual void SetGUID_Dokumentu(const QString& v) = 0;
    virtual QString GetKlonDo() const = 0;
    virtual QString GetStornoDo() const = 0;
    virtual QString GetGUID_Klonu() const = 0;
    virtual QString GetGUID_Storna() const = 0;
    virtual void SetGUID_Klonu(const QString& v) = 0;
    virtual void SetGUID_Storna(const QString& v) = 0;
    virtual void SetKlonDo(const QString& v) = 0;
    virtual void SetStornoDo(const QString& v) = 0;
    // A manual copy of this entry, not attached to any list; the caller owns it.
    virtual TwoxWpisPodatkowy* NowyWpis();
    virtual TwoxWpisPodatkowy* Klonuj(int miesiecy);
    virtual TwoxWpisPodatkowy* Storno();
    virtual bool ZgodnyZDokumentem() { return true; }
    virtual void PrzesunNizej();
    virtual void PrzesunWyzej();
    // The clone accepted in its editor, added to the target month; nullptr when cancelled.
    virtual TwoxWpisPodatkowy* KlonujDoNastepnego(bool doNastepnego);
    virtual TwoxWpisPodatkowy* Wystornuj();
    // Runs the entry's editor; one that is refused or closed without "Gotowe" leaves the entry
    // as it was, since the editors' grids write each value into the entry as it is committed.
    bool EdytujZPowrotem(const std::function<bool()>& edytor);

    // The month holding the entry; a silent cancel outside a month.
    TwoxMiesiacPodatkowy* Miesiac() const;
    TwoxMiesiacPodatkowy* MiesiacLubNic() const;
    TFaktura* GetFaktura();
    // The KSeF invoice record of the source invoice (its class comes with the KSeF exchange).
    T_WoxBaseObject* GetFakturaKSEF();
    bool JestKlonem() const { return !GetKlonDo().isEmpty(); }
    bool JestStornem() const { return !GetStornoDo().isEmpty(); }
    bool JestSklonowany() const { return !GetGUID_Klonu().isEmpty(); }
    bool JestWystornowany() const { return !GetGUID_Storna().isEmpty(); }
    // 1 automatic, 2 typed, 4 cloned, 8 reversed, 16 storno, 32 clone, 64 cancelled.
    int FlagiStatusu() const;
    QString Status() const;
    bool MoznaEdytowac() const;

    // Published accessors (the abstract ones through these names).
    bool Automatyczny() const { return GetAutomatyczny(); }
    bool Anulowany() const { return GetAnulowany(); }
    QString OpisZdarzenia() const { return GetOpisZdarzenia(); }
    QString GUID_Dokumentu() const { return GetGUID_Dokumentu(); }
    void PubSetAutomatyczny(bool v) { SetAutomatyczny(v); }
    void PubSetAnulowany(bool v) { SetAnulowany(v); }
    void PubSetOpisZdarzenia(const QString& v) { SetOpisZdarzenia(v); }
    void PubSetGUID_Dokumentu(const QString& v) { SetGUID_Dokumentu(v); }

    // Not stored; the document belongs to its store.
    TWoxCommonObject* DokumentZrodlowy = nullptr;

private:
    QString liniaMiesiaca() const;
};

// ---- The posting record and the verification ----
struct TKsiegowanieDokumentu {
    TFaktura* Faktura = nullptr;
    T_WoxBaseObject* FakturaKSEF = nullptr;
    Currency Netto, VAT, Brutto;
    QString Opis;
    QString OpisKwot;
    bool Wymagane = false;
    bool Znaleziony = false;
    TwoxMiesiacPodatkowy* MiesiacWpisu = nullptr;
    TwoxWpisPodatkowy* Wpis = nullptr;
    Currency Przychod, Koszty, VATNaliczony, VATNalezny;
    qint32 KwotyUstalone = 0;
    bool WTymMiesiacu = false;
    bool KwotyZgodne = false;
};

struct TKsiegowaniaDokumentu {
    TKsiegowanieDokumentu WKsiazce;
    TKsiegowanieDokumentu WRyczalcie;
    TKsiegowanieDokumentu WRejestrzeVAT;
};

struct TPoprawnoscKsiegowania {
    bool Poprawne = false;
    QString Uwagi;
    qint32 Dokumentow = 0;
    qint32 Braki = 0;
    qint32 Pominiete = 0;
    qint32 InnaKwota = 0;
    qint32 InnyMiesiac = 0;
    qint32 BezUwag = 0;
};

// The row look of a register grid: font and background (-1: unchanged).
struct TKoloryWiersza {
    bool Pogrubienie = false;
    bool Kursywa = false;
    qint32 Tlo = -1;
    qint32 Pismo = -1;   // font colour; -1 keeps the grid's own
};

// A set of source kinds: bit n = kind n (0..12).
using TRodzajeZrodel = quint16;

// ---- The month ----
class TwoxMiesiacPodatkowy : public TwoxMegaItem {
    WOX_CLASS(TwoxMiesiacPodatkowy, TwoxMegaItem)
public:
    explicit TwoxMiesiacPodatkowy(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TwoxMiesiacPodatkowy() override;

    // The entries; the month owns them.
    TwoxInnerList* Wpisy() const { return wpisy_; }

    virtual TDateTime GetMiesiac() const = 0;
    virtual void SetMiesiac(TDateTime v) = 0;
    virtual bool GetZamkniety() const = 0;
    virtual void SetZamkniety(bool v) = 0;
    virtual QString GetTypJPK() const = 0;
    virtual TDateTime GetDataZassania() const = 0;
    virtual void SetDataZassania(TDateTime v) = 0;
    virtual bool GetPodatekZaplacony() const = 0;
    virtual TDateTime GetDataZaplatyPodatku() const = 0;
    virtual void SetPodatekZaplacony(bool v) = 0;
    virtual void SetDataZaplatyPodatku(TDateTime v) = 0;
    virtual bool GetKorekta() const = 0;
    virtual bool GetKorygowany() const = 0;
    virtual void SetKorekta(bool v) = 0;
    virtual void SetKorygowany(bool v) = 0;
    virtual QString GetGUID_Korekty() const = 0;
    virtual QString GetGUID_PrzedKorekta() const = 0;
    virtual void SetGUID_Korekty(const QString& v) = 0;
    virtual void SetGUID_PrzedKorekta(const QString& v) = 0;
    virtual TDateTime GetDataKorekty() const = 0;
    virtual void SetDataKorekty(TDateTime v) = 0;
    virtual const TwoxClass& KlasaMiesiaca() const = 0;
    virtual TBazaX1* Baza() const = 0;

    virtual int GetMM() const;
    virtual int GetRR() const;
    virtual bool GetOtwarty() const { return !GetZamkniety(); }
    virtual bool GetPusty();
    virtual TDateTime GetTerminRozliczenia() const;
    virtual bool GetPoTerminie() const;
    virtual bool GetWtrakcie() const;
    virtual QString GetStatus();
    virtual bool GetZasysanieMozliwe() const { return !GetZamkniety() && !GetKorygowany(); }
    virtual TwoxMiesiacPodatkowy* PoprzedniMiesiacRoku();
    virtual TwoxMiesiacPodatkowy* PoprzedniMiesiac();
    virtual bool GetRoczny() const { return false; }
    virtual TwoxWpisPodatkowy* ZnajdzWpis(const QString& guidDokumentu) const;
    virtual void OpisKsiegowania(TWoxCommonObject* dokument, TKsiegowanieDokumentu& p);
    virtual void WeryfikujKsiegowanie(TPoprawnoscKsiegowania& w);
    // The month's candidate documents of the kinds; the caller frees the list, not the documents.
    virtual TwoxTempList* DokumentyDoZassania(TRodzajeZrodel rodzaje);
    virtual bool GetKwotyZgodne() { return true; }
    virtual void Zamknij();
    virtual void Otworz();
    // The open correction copy; the concrete class adds it to its store.
    virtual TwoxMiesiacPodatkowy* Koryguj();
    virtual void OpcjeZasysania(TCustomWoxStrings& lista);
    virtual void KoloryWiersza(TKoloryWiersza& k) const;
    // The kinds the register pulls in (the base: sales invoices and fiscal reports).
    virtual TRodzajeZrodel RodzajeZrodelKlasy() const { return RodzajeZrodelBazy(); }

    static TRodzajeZrodel RodzajeZrodelBazy() { return TRodzajeZrodel((1u << 0) | (1u << 8)); }
    static QString NazwaRodzaju(int rodzaj);
    // The store of a kind when it is open in this process; nullptr otherwise.
    static TBazaX1* BazaRodzaju(int rodzaj);
    // The class of a kind when its area registered it; nullptr otherwise.
    static const TwoxClass* KlasaRodzaju(int rodzaj);
    static const char* NazwaKlasyRodzaju(int rodzaj);

    // Found or created (utworz false: found only); nullptr for date 0 or out-of-range numbers.
    static TwoxMiesiacPodatkowy* ZnajdzMiesiac(const TwoxClass& klasa, TBazaX1* baza, TDateTime data, bool utworz = true);
    static TwoxMiesiacPodatkowy* ZnajdzMiesiacRoku(const TwoxClass& klasa, TBazaX1* baza, int miesiac, int rok,
                                                   bool utworz = true);
    static int PorownajMiesiace(TwoxMiesiacPodatkowy* a, TwoxMiesiacPodatkowy* b);
    // The three registers' view of one document.
    static void OpisyKsiegowan(TWoxCommonObject* dokument, TKsiegowaniaDokumentu& r);
    static QString OpisWeryfikacji(const TPoprawnoscKsiegowania& w, const TwoxMiesiacPodatkowy& m);
    TwoxMiesiacPodatkowy* NastepnyMiesiac(bool utworz = true);
    TwoxMiesiacPodatkowy* WczesniejszyMiesiac(bool utworz = true);
    TwoxMiesiacPodatkowy* MiesiacTegoRoku(int n);
    TwoxTempList* DokumentyDoWeryfikacji() { return DokumentyDoZassania(RodzajeZrodelKlasy()); }
    void SprawdzEdycje() const;
    void SprawdzZasysanie() const;
    // The class name and the caption: "TMiesiacVAT marzec 2025".
    QString LiniaMiesiaca() const;

    // ---- Published reads ----
    TDateTime Miesiac() const { return GetMiesiac(); }
    int MM() const { return GetMM(); }
    int RR() const { return GetRR(); }
    QString NazwaMiesiaca() const;
    bool Roczny() const { return GetRoczny(); }
    bool RokWszystkieZamkniete() const;
    bool RokWszystkieOtwarte() const;
    QString Status() const { return ja()->GetStatus(); }
    bool Zamkniety() const { return GetZamkniety(); }
    bool Otwarty() const { return GetOtwarty(); }
    bool Pusty() const { return ja()->GetPusty(); }
    bool Wtrakcie() const { return GetWtrakcie(); }
    bool PoTerminie() const { return GetPoTerminie(); }
    TDateTime TerminRozliczenia() const { return GetTerminRozliczenia(); }
    bool ZasysanieMozliwe() const { return GetZasysanieMozliwe(); }
    bool EdycjaMozliwa() const { return !GetZamkniety() && !GetKorygowany(); }
    bool KwotyZgodne() const { return ja()->GetKwotyZgodne(); }
    QString TypJPK() const { return GetTypJPK(); }
    TDateTime DataZassania() const { return GetDataZassania(); }
    int IleWpisow() const;
    int WpisowNalezny() const;
    int WpisowNaliczony() const;
    int WpisowInnych() const;
    int WpisowAutomatycznych() const;
    int WpisowRecznych() const;
    int WpisowNarastajaco() const;
    bool PodatekZaplacony() const { return GetPodatekZaplacony(); }
    TDateTime DataZaplatyPodatku() const { return GetDataZaplatyPodatku(); }
    bool Korygowany() const { return GetKorygowany(); }
    bool Korekta() const { return GetKorekta(); }
    QString GUID_Korekty() const { return GetGUID_Korekty(); }
    QString GUID_PrzedKorekta() const { return GetGUID_PrzedKorekta(); }
    TDateTime DataKorekty() const { return GetDataKorekty(); }
    void PubSetMiesiac(TDateTime v) { SetMiesiac(v); }
    void PubSetZamkniety(bool v) { SetZamkniety(v); }
    void PubSetDataZassania(TDateTime v) { SetDataZassania(v); }
    void PubSetPodatekZaplacony(bool v) { SetPodatekZaplacony(v); }
    void PubSetDataZaplatyPodatku(TDateTime v) { SetDataZaplatyPodatku(v); }
    void PubSetKorygowany(bool v) { SetKorygowany(v); }
    void PubSetKorekta(bool v) { SetKorekta(v); }
    void PubSetGUID_Korekty(const QString& v) { SetGUID_Korekty(v); }
    void PubSetGUID_PrzedKorekta(const QString& v) { SetGUID_PrzedKorekta(v); }
    void PubSetDataKorekty(TDateTime v) { SetDataKorekty(v); }

    TIndeks* BuildIndeks() override;
    QString GetNazwaObiektu() override { return NazwaMiesiaca(); }
    void CheckCanDelete() override;
    // A register month is never deleted, also when a caller goes past the refusal of
    // CheckCanDelete (the store asks whether to delete anyway); only the developer switch lets it.
    void SetUsuniety(bool value) override;
private:
    void odmowUsuniecia() const;
public:

protected:
    TwoxMiesiacPodatkowy* ja() const { return const_cast<TwoxMiesiacPodatkowy*>(this); }
    // Moves the items of a list read from a stream to the end of the entries.
    void DolaczWpisy(TWoxList* lista);

private:
    // While a verification of many documents runs: the entries of this month and of its
    // neighbours by their document, each month read once (see WeryfikujKsiegowanie).
    struct TSzukanieWpisow;
    // The entry of the document here or in the two months before or after (as OpisKsiegowania
    // looks for it).
    TwoxWpisPodatkowy* wpisDokumentu(const QString& guidDokumentu);

    std::array<TwoxMiesiacPodatkowy*, 13> miesiaceRoku_ {};
    TwoxInnerList* wpisy_ = nullptr;
    TSzukanieWpisow* szukanie_ = nullptr;
};
