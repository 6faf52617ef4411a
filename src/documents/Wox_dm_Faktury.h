#pragma once
// The sales invoice TFaktura, the class every trade document derives from, with its direct
// subclasses, its totals per VAT rate and the start-up that registers the document classes
// and opens the goods, invoice and working-copy stores.
//
// Totals are never stored: the first read after a change sums the lines into per-rate rows
// (TPodsumowanieStawek) and the totals record, and both are kept until the document, one of
// its lines or any goods item or document elsewhere changes.
#include "documents/woxDef_Towary.h"
#include "core/woxStrings.h"
#include "documents/woxFaBazowa.h"

#include <QVector>
#include <functional>

class TGenTowarUsluga;
class TNumerowanie;
class TPodsumowanieStawek;
class TwoxTempList;
struct TSprawdzenie;
struct TTabelaWydruku;
class TWoxStrings;
struct TTrybKorektyRes;

constexpr quint16 FakturaClassId = 4047;
constexpr quint16 KorektaClassId = 4147;
constexpr quint16 RachunekClassId = 41692;
constexpr quint16 FaEksportClassId = 14047;
constexpr quint16 FakturaWDTClassId = 14063;
constexpr int BazaTowarowNumer = 87;
constexpr int BazaFakturNumer = 11;
constexpr int BazaBrudnopisowNumer = 12;

// The document totals; a correction holds after minus before in Netto, Brutto and VAT.
struct TSumyDokumentu {
    bool Aktualne = false;
    Currency SumaNettoPozycji;
    Currency Netto;
    Currency Brutto;
    Currency VAT;
    Currency NettoPrzedKorekta;
    Currency BruttoPrzedKorekta;
    Currency VATPrzedKorekta;
    Currency SumaWartosciPrzedKorekta;
    qint32 Waluta = 0;
    Currency Kurs;
};

class TFaktura : public TFaBazowa {
    WOX_CLASS(TFaktura, TFaBazowa)
public:
    explicit TFaktura(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TFaktura() override;

    // A new working copy of the class: a draft only when the class is TFaktura itself.
    static TFaktura* CreateBrudnopis(const TwoxClass& cls);
    // The invoice to a fiscal receipt, not stored and the caller's: a buyer with a NIP checked in
    // REGON (a closed or removed business is refused), the buyer's editor shown, marked FP,
    // fiscalised and settled on the receipt's day. Cancels silently for another class or a
    // cancelled editor.
    static TFaktura* CreateZParagonu(TFaktura* zrodlo);

    // ---- Lines ----
    // The line at the index; nullptr for an item that is no TTowar.
    TTowar* Pozycja(int index) const;
    // Appends a line owned by the document (the list owns it from then on).
    void DodajPozycje(TTowar* pozycja);

    // ---- Document lists (woxListaFaktur.cpp) ----
    // The documents of klasa (or below) in the stores, and in their extra files whose year the
    // period reaches, that pass the list window's filters; newest first, not owned by lista.
    static void WczytajListeZBaz(const TwoxClass& klasa, const QVector<TBazaX1*>& bazy, TwoxTempList& lista,
                                 const QString& numer, const QString& formaPlatnosci, quint8 rodzaj, quint8 platnosc,
                                 const QString& szukaj, TDateTime od, TDateTime do_);
    static void WczytajListe(const TwoxClass& klasa, TBazaX1* baza, TwoxTempList& lista, const QString& formaPlatnosci,
                             quint8 rodzaj, quint8 platnosc, const QString& szukaj, TDateTime od, TDateTime do_);
    // One of the lines contains the text.
    bool PozycjeZawierajaTekst(const QString& tekst);

    // ---- Change protocol ----
    void Changed() override;
    // Stores the document; a stored sales document then gets its electronic copy, unless the
    // copy is suppressed (RegulyDokumentowHooks.KopiaElektroniczna).
    void Commit() override;
    // The electronic copy of the version just stored (after a save, and after joining a store).
    void ZapiszKopiePoZapisie();
    void SetWynikiAktualne(bool value) override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    // Set by a caller that moves documents between stores: a moved document is no new version
    // and gets no new electronic copy. Not stored.
    bool BezKopiiElektronicznej = false;
    // The copy waits for the commit of the unit of writes in progress (woxTransakcjaBaz.h).
    bool kopiaCzeka_ = false;
    TIndeks* BuildIndeks() override;

    // ---- Stock effect: 0 none, 1 issue, 2 receipt, 3 move between warehouses ----
    int KierunekMagazynowy() const override;
    // An invoice that sold a fixed asset concerns a passenger car when the asset is one.
    bool GetDotyczySamochodu() const override;
    // A working copy, or a document whose WZ or PZ carries its stock effect.
    bool StanyPrzezInnyDokument() const { return Brudnopis() || !GUID_WzPz().isEmpty(); }
    void GetStanyDokumentu(TStanyDokumentu& stany) const override;
    // The window "Ruchy magazynowe" of this document.
    void PokazRuchy() override;
    // The document's movements in the movement store (deleted ones never count).
    int IleRuchowTegoDokumentu() const;
    // Some line is linked to a warehouse goods item.
    bool MaPozycjeMagazynowe() const;

    // ---- Kind ----
    virtual bool GetFaktura() const;
    virtual bool GetDokSprzedazy() const;
    bool Faktura() const { return GetFaktura(); }
    bool DokSprzedazy() const { return GetDokSprzedazy(); }
    // The price type the document's numbering series sets for its lines, else the default one.
    TTypCeny TypCeny() const;
    TTypCeny DomyslnyTypCeny() const;
    QString GetNazwaDokumentu() const override;
    virtual QString GetSkrot() const;
    QString Skrot() const { return GetSkrot(); }

    // ---- Totals ----
    virtual void PrzeliczSumy(TSumyDokumentu& sumy);
    TSumyDokumentu Sumy() const;
    void Sumy(TSumy& totals) override;
    // The per-rate rows, built when absent; the document owns them.
    TwoxObjectList* PodsumowanieStawek();
    // The same rows over the lines the filter takes (every line without one), appended to a
    // list of the caller, who frees the rows.
    void PodsumujPozycje(TwoxObjectList& wiersze, const std::function<bool(const TTowar&)>& filtr);
    void UstawPodsumowanieStawek(TwoxObjectList* lista);
    int GetIleStopki() { return PodsumowanieStawek()->Count(); }
    int IleStopki() const { return ja2()->GetIleStopki(); }
    TPodsumowanieStawek* Stawka(int index);
    TPodsumowanieStawek* StawkaWgStawkiVAT(Currency stawka);
    Currency Netto() const { return Sumy().Netto; }
    Currency Brutto() const { return Sumy().Brutto; }
    Currency VAT() const { return Sumy().VAT; }
    Currency NettoPrzedKorekta() const { return Sumy().NettoPrzedKorekta; }
    Currency BruttoPrzedKorekta() const { return Sumy().BruttoPrzedKorekta; }
    Currency VATPrzedKorekta() const { return Sumy().VATPrzedKorekta; }
    TSumyPozycji SumaWalutowaStawek();
    TSumyPozycji SumaWalutowaStawekPrzedKorekta();
    virtual Currency KursJednostkowy() const;
    virtual Currency NaZlote(Currency kwota) const;
    virtual bool VATodPozycji() const;
    QString FormulaObliczen() const;
    QString SposobLiczeniaFaktury() const;
    bool MaPozycjezRabatemProcentowym() const;
    bool MaPozycjezRabatemKwotowym() const;
    Currency Ilosc() const;
    Currency IloscPrzedKorekta() const;
    virtual Currency GetKosztZakupu();
    virtual Currency GetKosztZakupuDoMarzy();
    Currency KosztZakupu() const { return ja2()->GetKosztZakupu(); }
    Currency KosztZakupuDoMarzy() const { return ja2()->GetKosztZakupuDoMarzy(); }
    virtual Currency GetWartoscMarzyNetto() { return Netto() - GetKosztZakupuDoMarzy(); }
    virtual Currency GetWartoscMarzyBrutto() { return Brutto() - GetKosztZakupuDoMarzy(); }
    Currency WartoscMarzyNetto() const { return ja2()->GetWartoscMarzyNetto(); }
    Currency WartoscMarzyBrutto() const { return ja2()->GetWartoscMarzyBrutto(); }
    Currency WagaNetto() const;
    Currency WagaBrutto() const;
    QString WagaNettoKg() const;
    QString WagaBruttoKg() const;
    bool JestJednolitaJM() const;
    QString JednolitaJM() const;
    Currency IloscJednolita() const;
    // The corrected invoice of a correction (never for a collective one).
    virtual TFaktura* FakturaKorygowana() const;

    // ---- Payments ----
    Currency GetJuzZaplacono() override;
    Currency GetDoZaplaty() override;
    // What the document's counterparty is owed or owes: the gross, less the VAT a buyer
    // accounts for himself (a purchase document says which).
    virtual Currency GetDoRozliczenia() { return Brutto(); }
    Currency DoRozliczenia() const { return ja2()->GetDoRozliczenia(); }
    // The document's active payments: its own pending ones and those of the settlements
    // store, by payment date; fundsOnly keeps only promotion-fund payments. The caller frees
    // the list, not the payments.
    TwoxTempList* ZbierzWplaty(bool fundsOnly);
    // Moves the pending payments to the settlements store.
    void PrzeniesWplatyDoBazy();
    // Marks the payments sum stale (the payments window does it when it opens).
    void OdswiezWplaty() { wplatyAktualne_ = false; }

    bool SameUslugi() override;

    // ---- Numbering and working copies (woxNumeracjaFaktur.cpp) ----
    TNumerowanie* GetNumerowanie() override;
    // The next number of the series; asking reserves nothing.
    QString GetKolejnyNumer() const;
    QString KolejnyNumer() const { return GetKolejnyNumer(); }
    // Whether no invoice (deleted ones included) nor advance invoice carries the number; with
    // pokaz a taken number stops the caller with the error.
    static bool NumerWolny(const QString& numer, bool pokaz);
    // Issues a working copy as an invoice under a number and date the user confirms.
    bool AkceptujBrudnopis();

    // ---- Validation before issue (woxSprawdzenieFaktury.cpp) ----
    virtual void SprawdzPoprawnosc(TSprawdzenie& wynik);

    // ---- Corrections and clones (woxKorektyFaktur.cpp) ----
    // A classic correction of this document, not stored; nullptr when the user cancels.
    TFaktura* UtworzKorekte(const QString& powod, bool doZera);
    // One correction by an amount over the per-rate rows of a contractor's invoices.
    static TFaktura* CreateKorektaZbiorcza(TwoxTempList& faktury, bool wgBrutto, Currency kwota, const QString& opis,
                                           TDateTime dataSprzedazy, TDateTime sprzedazOd, TDateTime dataWystawienia,
                                           const TDane& dane);
    void SetFakturaKorygowana(const TFaktura* dokument);
    bool BylaKorygowana() const;
    bool BylaKlonowana() const;
    // Why the document cannot be cloned; empty when it can.
    QString OpisRodzaju() const;
    bool GetMozeBycKlonowana() const { return OpisRodzaju().isEmpty(); }
    bool MozeBycKlonowana() const { return GetMozeBycKlonowana(); }
    // A new document like the source, dated today with its dates moved alike; not stored.
    static TFaktura* Klonuj(TFaktura* zrodlo);

    // ---- Amounts due and late interest (woxNaleznosciFaktury.cpp) ----
    bool Przeterminowana() const;
    Currency Zaleglosc() const;
    bool OplaconaPoTerminie() const;
    int DniOpoznienia() const;
    Currency OdsetkiZaZwloke() const;
    Currency RazemDoZaplaty() const;
    bool EdytujWplaty();
    bool WystawKP(Currency kwota);
    // A KSeF-bound document (marked for KSeF, numbered by KSeF or imported from it) goes to the
    // KSeF editor, any other to the classic one; KSeF-numbered or imported ones ask first.
    bool JestKSEFowa() const { return MaBycKSEF() || !NumerFakturyKSEF().isEmpty() || ImportKSEF(); }
    bool EdytujProsto() override;
    bool EdytujFormulyKsiegowania();

    // ---- Texts about the document, mail and SMS (woxTekstyFaktury.cpp) ----
    void OpisDokumentu(TListRec& rec) override;
    QString GetZnacznikText() const override;
    QString GetTekstDoCzytania() override;
    QString GetNazwaObiektu() override;
    // The lines' names with each line as its object; nullptr for a document without lines.
    std::unique_ptr<TWoxStrings> ListaNazwPozycji() const;
    QString OpisPozycji(bool zEAN, bool zIloscia, bool jednaLinia) const;
    QString GetListaPozycji() const;
    QString ListaPozycji() const { return GetListaPozycji(); }
    // The SMS texts, and the commands that offer them for the buyer's mobile phone.
    QString TrescSMSWystawienia() const;
    QString TrescSMSZaleglosci() const;
    bool TekstSMSWystawienia();
    bool TekstSMSZaleglosci();
    bool WyslijMailemDoKlienta(const QString& temat, const QString& tresc, bool pytaj, const QString& zalacznik);
    // A KSeF invoice reaches its buyer through KSeF, so a mail to the client is stopped
    // silently before the KSeF number and asked about ("Nie" first) after it.
    using TWoxCommonObject::EnsurePdf2;
    TWoxBaseObject* EnsurePdf2(const QString& temat, const QString& tresc, const QString& zalacznik) override;

    // ---- Print tables, texts and switches (woxTabeleWydruku.cpp) ----
    virtual bool GetDrukowacKurs();
    virtual TTabelaWydruku NaglowekTabeliPozycji();
    virtual TTabelaWydruku TabelaPozycji();
    virtual TTabelaWydruku TabelaStawekVAT();
    virtual TTabelaWydruku TabelaStawekVATKorekty();
    virtual bool GetMaKolumneVAT() const;
    virtual Currency GetIleMarzyNetto();
    virtual bool GetDrukujCeny() const;
    virtual QString GetQRcode();
    virtual bool GetDrukowacSlownie() const;
    virtual QString GetIloscStr();
    TTowar* PozycjaZeStawka(Currency stawka) const;
    virtual bool DrukowacGTU();
    virtual bool GetMaPozycjezRabatemProcentowym();
    virtual bool GetMaPozycjezRabatemKwotowym();
    virtual bool DrukowacWage() const;
    virtual bool DrukowacEAN();
    virtual int OpcjaTabeliWydruku() const { return 1; }
    virtual QString TekstKwoty(Currency kwota) const;
    virtual QString TekstCeny(Currency cena) const;
    virtual QString TytulPlatnosci();
    virtual QString TekstDatySprzedazy();
    virtual QString WspolnaJM();
    virtual int NumerObrazkaPlatnosci();
    virtual Currency GetSumaKosztowZakupuNetto();
    virtual Currency GetSumaKosztowZakupuBrutto();
    bool GetMaPozycjezGTU() override;
    bool MaPozycjezCN() const;
    bool MaPozycjezGTU() const { return ja2()->GetMaPozycjezGTU(); }
    bool MaPozycjezWaga() const;
    bool MaPozycjezEAN() const;
    bool DrukowacZaplacono() const;
    QString InformacjaoCenach() const;
    // The switches and figures above as the published properties read them.
    QString IloscStr() const { return ja2()->GetIloscStr(); }
    Currency SumaKosztowZakupuNetto() const { return ja2()->GetSumaKosztowZakupuNetto(); }
    Currency SumaKosztowZakupuBrutto() const { return ja2()->GetSumaKosztowZakupuBrutto(); }
    Currency IleMarzyNetto() const { return ja2()->GetIleMarzyNetto(); }
    bool MaKolumneVAT() const { return GetMaKolumneVAT(); }
    bool DrukujCeny() const { return GetDrukujCeny(); }
    bool DrukowacSlownie() const { return GetDrukowacSlownie(); }
    bool DrukowacKurs() const { return ja2()->GetDrukowacKurs(); }
    QString QRcode() const { return ja2()->GetQRcode(); }
    bool DrukowacCN();
    bool DrukujListPrzewozowy();
    // Prints the whole page through the invoice renderer of the print engine, not a template.
    bool WybierzWzorzecWydruku() override;

    // ---- Print variables and row sections (woxZmienneFaktury.cpp) ----
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString PrzetworzTekst(const QString& text) override;

protected:
    void UstawKsiegowaniePozycji(const TKontrahent& kontrahent) override;
    TFaktura* ja2() const { return const_cast<TFaktura*>(this); }

private:
    void budujStawki();

    TSumyDokumentu sumy_;
    TwoxObjectList* stawki_ = nullptr;
    Currency sumaWplat_;
    bool wplatyAktualne_ = false;
};

class TRachunek : public TFaktura {
    WOX_CLASS(TRachunek, TFaktura)
public:
    using TFaktura::TFaktura;
    int KierunekMagazynowy() const override { return StanyPrzezInnyDokument() ? 0 : 1; }
    QString GetNazwaDokumentu() const override { return QStringLiteral("Faktura"); }
};

class TFakturaWDT : public TFaktura {
    WOX_CLASS(TFakturaWDT, TFaktura)
public:
    using TFaktura::TFaktura;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Faktura WDT"); }
};

class TFaEksport : public TFaktura {
    WOX_CLASS(TFaEksport, TFaktura)
public:
    using TFaktura::TFaktura;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Faktura VAT eksport"); }
};

class TKorekta : public TFaktura {
    WOX_CLASS(TKorekta, TFaktura)
public:
    using TFaktura::TFaktura;
    // The correction of a KSeF invoice in one of three modes; not stored.
    static TKorekta* CreateDoFaktury(TFaktura* zrodlo, const TTrybKorektyRes& tryb);
    TNumerowanie* GetNumerowanie() override;
};

// The VAT-margin invoice: VAT is taken from the margin (sale minus purchase value). Its own
// unit adds the rest; the totals and the lines need only the class.
class TFaVATmarza : public TFaktura {
    WOX_CLASS(TFaVATmarza, TFaktura)
public:
    // Gross-priced, with the used-goods margin marking (woxFaVATmarza.cpp).
    explicit TFaVATmarza(int mode = 0, TwoxSimpleObject* owner = nullptr);
    int KierunekMagazynowy() const override { return StanyPrzezInnyDokument() ? 0 : 1; }
    TNumerowanie* GetNumerowanie() override;
    QString GetNazwaDokumentu() const override;
    bool VATodPozycji() const override { return false; }
    bool GetMaKolumneVAT() const override { return false; }
    // Sales less purchases less VAT over the per-rate rows.
    Currency GetIleMarzyNetto() override;
};

// Fills a line from a goods or service item of the older generic format.
void PozycjaZElementuGenerycznego(TTowar& linia, const TGenTowarUsluga& element);

// The stores of this unit, made on first use.
TBazaX1* BazaTowarow();
TBazaX1* BazaFaktur();
TBazaX1* BazaBrudnopisow();
// Registers the document and line classes with their stores and templates, and opens the
// goods, invoice and working-copy stores with their extra files (once; later calls do nothing).
void ZarejestrujFaktury();
