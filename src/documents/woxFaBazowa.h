#pragma once
// The base of every trade document. T_FaBazowa names the stored values (each a place in the
// typed stores of the generic item; the places are the record format and never move);
// TFaBazowa adds the four party blocks, the line list, the payments waiting to be stored and
// the rules of dates, terms, currency, captions, KSeF markings, deletion and copying.
//
// The seller is the base object's sender block and the buyer its recipient block; the goods
// recipient and the payer are blocks of their own that count only while their flag is set.
#include "core/woxDane.h"
#include "store/WoxGenericList.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <memory>

class TFaktura;
class TKontrahent;
class TWaluta;
class TWplata;
class TwoxTempList;

// Accessors of stored values: name, store index.
#define FA_DATE(N, I) \
    TDateTime N() const { return GetDateTime(I); } \
    void Set##N(TDateTime v) { SetDateTime(I, v); }
#define FA_BOOL(N, I) \
    bool N() const { return GetBoolean1(I); } \
    void Set##N(bool v) { SetBoolean1(I, v); }
#define FA_BOOL2(N, I) \
    bool N() const { return GetBoolean2(I); } \
    void Set##N(bool v) { SetBoolean2(I, v); }
#define FA_INT(N, I) \
    qint32 N() const { return GetInteger(I); } \
    void Set##N(qint32 v) { SetInteger(I, v); }
#define FA_STR(N, I) \
    QString N() const { return GetString(I); } \
    void Set##N(const QString& v) { SetString(I, v); }
#define FA_CURR(N, I) \
    Currency N() const { return GetCurrency(I); } \
    void Set##N(Currency v) { SetCurrency(I, v); }

// Stored values. A name that starts with underscores is reached as Pole<name without them>
// (its published property keeps the stored name).
class T_FaBazowa : public TwoxGenericItem {
    WOX_CLASS(T_FaBazowa, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    FA_DATE(DataWystawienia, 0)
    FA_DATE(DataSprzedazy, 1)
    FA_DATE(TerminPlatnosci, 2)
    FA_DATE(DataZaplaty, 3)
    FA_DATE(DataOryginalnejFaktury, 4)
    FA_DATE(PoleDataZamowienia, 5)
    FA_DATE(DataWysylkiWZ_PrzyjeciaPZ, 6)
    FA_DATE(DataStanowMagRemanentu, 7)
    FA_DATE(InnaDataKsiegowaniaKPiR, 8)
    FA_DATE(SprzedazOd, 9)
    FA_DATE(InnaDataKsiegowaniaVAT, 10)
    FA_DATE(DataWplywu, 12)
    FA_DATE(DataGodzinaWysylkiDoKSEF, 13)
    FA_DATE(DataGodzinaFiskalizacji, 14)
    FA_DATE(PoleDataKursu, 15)
    FA_DATE(InnaDataKsiegowaniaRyczalt, 16)
    FA_DATE(DataNumeruKSEF, 17)
    FA_DATE(DataUmowy, 18)
    FA_DATE(DataBlokady, 19)
    FA_DATE(DataWodowskazuKSEF, 21)
    FA_DATE(DataPobraniaUPO, 22)
    FA_DATE(ImportKSEFdataWytworzenia, 23)
    FA_DATE(DataFakturyKorygowanej, 24)
    FA_BOOL(Poleex_WZPZ_Wewnetrzne, 0)
    FA_BOOL(PoleProForma, 1)
    FA_BOOL(PoleKorekta, 2)
    FA_BOOL(PoleBezVAT, 4)
    FA_BOOL(TylkoMiesiacSprzedazy, 5)
    FA_BOOL(PoleRozliczona, 6)
    FA_BOOL(WgCenBrutto, 7)
    FA_BOOL(PoleOczekujaca, 8)
    FA_BOOL(VATdlaKazdejPozycji, 10)
    FA_BOOL(Marza_BiurPodrozy_2, 12)
    FA_BOOL(Marza_DzielaSztuki_3_2, 13)
    FA_BOOL(Marza_KolekcjeAntyki_3_3, 14)
    FA_BOOL(Marza_Uzywane_3_1, 15)
    FA_BOOL(MetodaKasowa, 16)
    FA_BOOL(Duplikat, 18)
    FA_BOOL(WystawionoFaktureDoTegoParagonu, 20)
    FA_BOOL(Uslugi, 21)
    FA_BOOL(Oznaczona, 22)
    FA_BOOL(MPP, 23)
    FA_BOOL(KorektaZbiorcza, 24)
    FA_BOOL(Brudnopis, 25)
    FA_BOOL(NieNaliczajOdsetekZaZwloke, 26)
    FA_BOOL(PolePowtarzalna, 27)
    FA_BOOL(BplusR, 28)
    FA_BOOL(PoleJestOdbiorca, 30)
    FA_BOOL(PoleJestPlatnik, 31)
    FA_BOOL(OdsetkiCywilne, 32)
    FA_BOOL(WystawionozBrudnopisu, 33)
    FA_BOOL(PoleDotyczySamochodu, 34)
    FA_BOOL(PoleNieDotyczyVAT, 35)
    FA_BOOL(PoleDotyczyZakupuST, 36)
    FA_BOOL(PoleDotyczyST, 37)
    FA_BOOL(ImportKSEF, 38)
    FA_BOOL(Samofakturowanie, 39)
    FA_BOOL(PoleMaBycKSEF, 40)
    FA_BOOL(WeUproszczona, 41)
    FA_BOOL(DaneKontaktowePodmiot2, 44)
    FA_BOOL(DaneKontaktowePodmiot3, 45)
    FA_BOOL(WszystkieDanePodmiot1, 46)
    FA_BOOL(ukryjKonto1Podmiot1, 47)
    FA_BOOL(ukryjKonto2Podmiot1, 48)
    FA_BOOL(ukryjKonto3Podmiot1, 49)
    FA_BOOL(ukryjKontoIndPodmiot2, 50)
    FA_BOOL(ukryjKodyIndeksy, 51)
    FA_BOOL2(FakturaUnijna, 0)
    FA_BOOL2(OdwrotneObciazenie, 1)
    FA_BOOL2(PoleWewnetrzna, 2)
    FA_BOOL2(PoleSaWplaty, 3)
    FA_BOOL2(PoleZaplacono, 4)
    FA_BOOL2(PoleFaZaliczkowa, 5)
    FA_BOOL2(ZamykajacaZaliczki, 6)
    FA_BOOL2(Zafiskalizowana, 7)
    FA_BOOL2(KaucjaOpakowania, 11)
    FA_BOOL2(BFK, 12)
    FA_BOOL2(OFF, 13)
    FA_BOOL2(DI, 14)
    FA_BOOL2(TP_TransakcjaPowiazana, 15)
    FA_BOOL2(FP_FakturaDoParagonu, 16)
    FA_BOOL2(Zablokowana, 17)
    FA_BOOL2(TrzebaWyslacDoKSEF, 18)
    FA_BOOL2(WyslanaRecznie, 19)
    FA_BOOL2(tryb1korDoZeraDataPierwotna, 22)
    FA_BOOL2(tryb2korZwrotDoZera, 23)
    FA_INT(Waluta, 1)
    FA_INT(PoleDataKursu_int, 2)
    FA_INT(InneKsiegowanieVAT7, 4)
    FA_INT(ProporcjaProcent, 5)
    FA_STR(Numer, 0)
    FA_STR(OpisZdarzenia, 1)
    FA_STR(FormaPlatnosci, 2)
    FA_STR(TekstPO, 3)
    FA_STR(DoDokumentu, 4)
    FA_STR(Tabela, 5)
    FA_STR(PoleInnyPlatnikFaktury, 6)
    FA_STR(TekstPrzed, 7)
    FA_STR(StopkaFaktury, 8)
    FA_STR(Handlowiec, 9)
    FA_STR(FormaDostawy, 10)
    FA_STR(PoleNumerZamowienia, 11)
    FA_STR(NrListuPrzewozowego, 12)
    FA_STR(Uwagi, 13)
    FA_STR(NrParagonuFiskalnego, 14)
    FA_STR(NrObcegoDokumentu, 15)
    FA_STR(GUID_Abonamentu, 16)
    FA_STR(InnaNazwaDatySprzedazy, 17)
    FA_STR(Zalaczniki, 19)
    FA_STR(GTU, 20)
    FA_STR(GUID_Paragonu, 21)
    FA_STR(GUID_Faktury_do_tegoDokumentu, 22)
    FA_STR(GUID_Zamowienia, 23)
    FA_STR(GUID_WzPz, 24)
    FA_STR(GUID_ProFormy, 25)
    FA_STR(GUID_Oferty, 26)
    FA_STR(PoleskadMM, 27)
    FA_STR(PoledokadMM, 28)
    FA_STR(NumerUmowy, 29)
    FA_STR(GUID_Zlecenia, 30)
    FA_STR(GUID_Rezerwacji, 31)
    FA_STR(MiejsceWystawienia, 32)
    FA_STR(GUID_Powtorzenia, 33)
    FA_STR(Kategoria, 34)
    FA_STR(ZalacznikPDF, 35)
    FA_STR(ProjektBR, 36)
    FA_STR(GUID_Kontrahenta, 37)
    FA_STR(Kurier, 39)
    FA_STR(GUID_Wspolnoty, 40)
    FA_STR(GUID_SrodkaTrwalegoKosztu, 41)
    FA_STR(GUID_Dostawy, 42)
    FA_STR(GUID_FakturyKorygowanej, 43)
    FA_STR(GUID_FakturyKlonowanej, 44)
    FA_STR(GUID_Produktu, 45)
    FA_STR(NumerFakturyKSEF, 46)
    FA_STR(KorygowanyNumerKSEF, 47)
    FA_STR(GUID_FakturyKSEF, 48)
    FA_STR(Zwolnienie_Ustawa, 49)
    FA_STR(Zwolnienie_Dyrektywa, 50)
    FA_STR(Zwolnienie_InnyPrzepis, 51)
    FA_STR(PoleKodWaluty, 52)
    FA_STR(DodatkowyOpis, 53)
    FA_STR(NumerRefSesji, 54)
    FA_STR(NumerFakturywSesji, 55)
    FA_STR(NumerRefUPO, 57)
    FA_STR(ImportKSEFsystemInfo, 58)
    FA_STR(NumerKorygowany, 59)
    // The FA(3) kind ("VAT", "UPR", "ZAL", "KOR_ZAL"…) of a document read from an e-invoice.
    FA_STR(ImportKSEFrodzaj, 60)
    // A correction of several invoices: the GUIDs of the corrected documents after the first
    // (which GUID_FakturyKorygowanej holds), separated by blanks.
    FA_STR(GUIDyFakturKorygowanych, 61)
    FA_CURR(PoleGlobalnyRabatProc, 3)
    FA_CURR(GlobalnyRabatProc, 3)
    FA_CURR(PoleGlobalnyRabatPrzedKorProc, 4)
    FA_CURR(PolePozostajeDoZaplaty, 5)
    FA_CURR(Kurs, 6)
    FA_CURR(Tara, 8)
    FA_CURR(KursWalutyZK, 12)
    FA_CURR(KursWalutyZW, 13)
    FA_CURR(KursWalutyZ, 14)
    FA_CURR(KursUmowny, 15)
};

// Captions of the columns and totals read the document's own currency code.
class TFaBazowa : public T_FaBazowa, public TWlascicielPozycji {
    WOX_CLASS(TFaBazowa, T_FaBazowa)
public:
    explicit TFaBazowa(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TFaBazowa() override;
    TWlascicielPozycji* JakoWlascicielPozycji() const override { return const_cast<TFaBazowa*>(this); }

    // ---- Lines and pending payments ----
    // The line list, made on first use with the document as owner.
    TWoxList* Pozycje();
    TWoxList* PozycjeIfAny() const { return pozycje_; }
    int IlePozycji() const { return pozycje_ ? pozycje_->Count() : 0; }
    // The payments recorded with the document and not yet stored; nullptr when absent and
    // not asked to make it.
    TWoxList* ListaWplat(bool create);

    // What a line reads of its document; kept until the document or one of its parties
    // changes, since every value of every line asks for it.
    TCechyDokumentu CechyDlaPozycji() const override;
    void Changed() override;
    // The units of the currency the rate is quoted for (100 for HUF, JPY, ISK; else 1).
    int JednostkiKursu() const;

    // ---- Computed values ----
    bool MaBycKSEF() const { return PoleMaBycKSEF() || !NumerFakturyKSEF().isEmpty(); }
    void SetMaBycKSEF(bool v) { SetPoleMaBycKSEF(v); }
    virtual Currency GetJuzZaplacono() { return Currency(); }
    virtual Currency GetDoZaplaty() { return Currency(); }
    Currency JuzZaplacono() const { return ja()->GetJuzZaplacono(); }
    Currency SumaWplat() const { return ja()->GetJuzZaplacono(); }
    Currency DoZaplaty() const { return ja()->GetDoZaplaty(); }
    virtual bool GetZaplacono() { return GetDoZaplaty().isZero(); }
    bool Zaplacono() const { return ja()->GetZaplacono(); }
    virtual bool GetGotowka() const;
    virtual bool GetPrzelew() const;
    virtual bool GetKarta() const;
    bool Gotowka() const { return GetGotowka(); }
    bool Przelew() const { return GetPrzelew(); }
    bool Karta() const { return GetKarta(); }
    QString Oznaczenia() const;
    bool OznaczeniaOK() const;
    // Reports wrong KSeF markings and cancels the calling operation.
    void SprawdzOznaczenia() const;
    bool ToJestFakturaWalutowa() const { return Waluta() != 0; }
    bool JestWaluta() const { return Waluta() != 0 || !Kurs().isZero(); }
    QString KodWaluty() const;
    QString NazwaWaluty() const;
    QString DopisekWaluty() const;
    TDateTime DataKursu() const { return PoleDataKursu() != 0 ? PoleDataKursu() : TDateTime(PoleDataKursu_int()); }
    void SetDataKursu(TDateTime v);
    bool Rozliczona() const { return PoleRozliczona() || PoleZaplacono(); }
    void SetRozliczona(bool v);
    bool Korekta() const { return PoleKorekta(); }
    void SetKorekta(bool v) { SetPoleKorekta(v); }
    bool Powtarzalna() const { return PolePowtarzalna(); }
    void SetPowtarzalna(bool v);
    virtual bool GetDotyczyZakupuST() const { return PoleDotyczyZakupuST(); }
    virtual bool GetDotyczyST() const { return PoleDotyczyST(); }
    virtual bool GetDotyczySamochodu() const { return PoleDotyczySamochodu(); }
    virtual bool GetNieDotyczyVAT() const { return PoleNieDotyczyVAT(); }
    bool DotyczyZakupuST() const { return GetDotyczyZakupuST(); }
    bool DotyczyST() const { return GetDotyczyST(); }
    bool DotyczySamochodu() const { return GetDotyczySamochodu(); }
    bool NieDotyczyVAT() const { return GetNieDotyczyVAT(); }
    void SetDotyczyZakupuST(bool v) { SetPoleDotyczyZakupuST(v); }
    void SetDotyczyST(bool v) { SetPoleDotyczyST(v); }
    void SetDotyczySamochodu(bool v) { SetPoleDotyczySamochodu(v); }
    void SetNieDotyczyVAT(bool v) { SetPoleNieDotyczyVAT(v); }
    int TerminDni() const;
    void SetTerminDni(int days);
    // The order's values kept on the document, else the linked order's (woxPowiazaniaDokumentow.cpp).
    TDateTime DataZamowienia() const;
    void SetDataZamowienia(TDateTime v) { SetPoleDataZamowienia(v); }
    QString NumerZamowienia() const;
    void SetNumerZamowienia(const QString& v) { SetPoleNumerZamowienia(v); }
    virtual bool GetMaPozycjezGTU() { return false; }
    QString OkresDataSprzedazy() const;
    // A date in the style the settings choose; 0 gives an empty text.
    QString DataWgUstawien(TDateTime d) const;
    QString ZnacznikKategorii() const;
    // The path of the document's e-invoice file in the dated e-invoice folder.
    virtual QString NazwaPlikuEFaktury();
    // The e-invoice file as its callers take it: the path, nothing else set.
    struct TDanePlikuEFaktury {
        QString Plik;
    };
    virtual TDanePlikuEFaktury DanePlikuEFaktury();
    // The document's own class: a document of the same kind is made from it.
    const TwoxClass& KlasaDokumentu() const { return ClassType(); }
    // The currency entry of Waluta; nil when the code is unknown.
    TWaluta* ObiektWaluty() const;
    // A new document of the class as a correction of the source, once the user agrees; without
    // a source or with "no" the call cancels silently.
    static TFaBazowa* CreateKorekta(const TwoxClass& klasa, TFaBazowa* zrodlo);
    int StylLiniiTabeli() const;
    bool JestZalacznikPDF() const;
    TDateTime DataZalacznikaPDF() const;

    // ---- Captions ----
    virtual QString GetNazwaDokumentu() const;
    virtual QString GetDopisekDokumentu() const;
    virtual QString GetNazwaDatySprzedazy() const;
    QString NazwaDokumentu() const { return GetNazwaDokumentu(); }
    QString DopisekDokumentu() const { return GetDopisekDokumentu(); }
    QString NazwaDatySprzedazy() const { return GetNazwaDatySprzedazy(); }
    virtual QString GetNazwaCeny() const;
    virtual QString GetNazwaWartosci() const;
    virtual QString GetNazwaCenyJedn() const;
    virtual QString GetNazwaKwotyVAT() const;
    virtual QString GetNazwaDrugiejWartosci() const;
    QString NazwaCeny() const { return GetNazwaCeny(); }
    QString NazwaWartosci() const { return GetNazwaWartosci(); }
    QString NazwaCenyJedn() const { return GetNazwaCenyJedn(); }
    QString NazwaKwotyVAT() const { return GetNazwaKwotyVAT(); }
    QString NazwaDrugiejWartosci() const { return GetNazwaDrugiejWartosci(); }
    virtual bool JestProForma() const;

    // ---- Parties ----
    TDane* Sprzedawca() const;
    TDane* Nabywca() const;
    TDane* SprzedawcaIfAny() const;
    TDane* NabywcaIfAny() const;
    // The goods recipient while it counts, else nullptr.
    TDane* OdbiorcaTowaru() const { return PoleJestOdbiorca() ? odbiorca_.get() : nullptr; }
    // The payer while it counts; a retired one-line payer is turned into a block first.
    TDane* Platnik();
    // The blocks whatever the flags say (panels and texts).
    TDane* BlokOdbiorcy() const { return odbiorca_.get(); }
    TDane* BlokPlatnika() const { return platnik_.get(); }
    // nullptr drops the block; otherwise it becomes a copy of dane.
    void UstawOdbiorce(const TDane* dane);
    void UstawPlatnika(const TDane* dane);
    QString NazwaNabywcy() const;
    QString AdresNabywcy() const;
    QString UlicaNabywcy() const;
    QString KodPocztowyNabywcy() const;
    QString MiastoNabywcy() const;
    QString EmailNabywcy() const;
    QString TelefonNabywcy() const;
    QString KomorkaNabywcy() const;
    QString GUIDNabywcy() const;
    QString ImieWystawcy() const;
    QString NazwiskoWystawcy() const;
    QString NIPnabywcy() const;
    QString NIPsprzedawcy() const;
    QString NazwaOdbiorcy() const;
    QString NIPinnegoOdbiorcy() const;
    QString NazwaPlatnika() const;
    QString NIPinnegoPlatnika() const;
    virtual QString GetDaneSprzedawcy();
    virtual QString GetDaneNabywcy();
    virtual QString GetDaneNaKoperte();
    QString DaneSprzedawcy() const { return ja()->GetDaneSprzedawcy(); }
    QString DaneNabywcy() const { return ja()->GetDaneNabywcy(); }
    QString DaneNaKoperte() const { return ja()->GetDaneNaKoperte(); }
    virtual QString EtykietaSprzedawcy() const;
    virtual QString EtykietaNabywcy() const;
    virtual QString GetKontoSprzedawcy() const;
    virtual void SetKontoSprzedawcy(const QString& konto);
    virtual QString GetBankSprzedawcy() const;
    QString KontoSprzedawcy() const { return GetKontoSprzedawcy(); }
    QString BankSprzedawcy() const { return GetBankSprzedawcy(); }
    // Splits a one-line "street, postcode city" buyer address; asks first when interactive.
    virtual bool RozdzielAdresNabywcy(bool interactive);
    virtual void PodlaczPanelOdbiorcy(IDanePanel* panel);
    virtual void PodlaczPanelPlatnika(IDanePanel* panel);
    // The payment panel of the editor; its values reach the document through this reader.
    struct TWartosciPlatnosci {
        QString FormaPlatnosci;
        TDateTime TerminPlatnosci = 0;
        TDateTime DataZaplaty = 0;
        bool Rozliczona = false;
        QString Konto;
    };
    struct TPanelPlatnosci {
        virtual ~TPanelPlatnosci() = default;
        virtual bool Widoczny() const = 0;
        virtual TWartosciPlatnosci Wartosci() const = 0;
        // Shows the document's terms; the document calls it when it attaches the panel.
        virtual void Wypelnij(TFaBazowa* dokument) {}
    };
    virtual void PodlaczPanelPlatnosci(TPanelPlatnosci* panel)
    {
        panelPlatnosci_ = panel;
        if (panel)
            panel->Wypelnij(this);
    }
    virtual void OdbierzPanelPlatnosci();
    void ApplyDanePanels() override;
    // An attached party panel is read back as shown: the editor attaches only the panels it shows.
    void PanelNotify(IDanePanel* panel) override;

    // ---- Operations ----
    // Copies the document attributes of source (not numbers, dates of issue and sale, lines,
    // payments, links or KSeF data).
    void PrzepiszDane(TFaBazowa* source);
    // The contractor's booking defaults for the lines and the document's description.
    void SetFormulyKsiegowania(TKontrahent* kontrahent);
    virtual bool SameUslugi() { return false; }
    bool EdytujSprzedawce();
    void CheckCanDelete() override;

    // ---- Stored form and index ----
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    // Records of a retired format keep the buyer block before the seller block.
    virtual bool StronyOdwrotnie() const { return false; }
    TIndeks* BuildIndeks() override;
    TDateTime GetDataIndeksu() override { return DataWystawienia(); }
    QString GetNazwaIndeksu() override { return Numer(); }

    // ---- Linked documents (woxPowiazaniaDokumentow.cpp) ----
    // Each lookup goes by the link's GUID; a document without the link searches the store for
    // a record that points back at it and, when one does, keeps the link (the order and the
    // work order). Records of classes of later areas come as stored objects of their store.
    virtual TFaktura* GetZamowienie();
    TFaktura* Zamowienie() const { return ja()->GetZamowienie(); }
    // The workshop order or the service order (the service order wins).
    T_WoxBaseObject* Zlecenie();
    // The last stored payment demand or interest note for this document.
    T_WoxBaseObject* WezwanieDoZaplaty() const;
    T_WoxBaseObject* NotaOdsetkowa() const;
    TFaktura* FakturaKlonowana() const;
    // The KSeF invoice record: looked up through the store's GUID index on every call, so a
    // record deleted or freed since is never handed out.
    T_WoxBaseObject* FakturaKSEF() const;
    QString OpisZamowienia() const;
    QString NumerZlecenia() const;
    QString OpisZlecenia() const;
    QString OpisPojazdu() const;
    QString NumerPojazdu() const;
    TDateTime DataWezwaniaDoZaplaty() const;
    Currency SumaWezwaniaDoZaplaty() const;
    QString OpisWezwaniaDoZaplaty() const;
    TDateTime DataNotyOdsetkowej() const;
    Currency SumaNotyOdsetkowej() const;
    QString OpisNotyOdsetkowej() const;
    virtual QString GetOpisFakturyKlonowanej() const;
    virtual QString GetOpisFakturyKorygowanej() const;
    QString OpisFakturyKlonowanej() const { return GetOpisFakturyKlonowanej(); }
    QString OpisFakturyKorygowanej() const { return GetOpisFakturyKorygowanej(); }
    // The invoices that correct this one, in store order; the caller owns the list, not the
    // invoices.
    std::unique_ptr<TwoxTempList> ListaKorekt() const;
    // This correction names the document of the GUID among the invoices it corrects.
    bool KorygujeDokument(const QString& Guid) const;
    // The published list: the document keeps the last one built, so a reader frees nothing.
    TwoxTempList* ListaKorektP() const;
    bool WystawionoKorekte() const;
    bool JestDoDokumentu() const;

    // The class of a document whose name is in the chain of classes (later subsystems name
    // their documents without this unit knowing them).
    bool JestKlasy(const char* name) const;

    // Running balance written by ObliczSalda.
    Currency Saldo;

protected:
    // The lines take the contractor's booking kinds (the document with lines does it).
    virtual void UstawKsiegowaniePozycji(const TKontrahent& kontrahent) {}
    // Published getters are const; the values they read are computed and cached on demand.
    TFaBazowa* ja() const { return const_cast<TFaBazowa*>(this); }

private:
    void wczytajPlatnikaJednoliniowego();

    TCechyDokumentu policzCechy() const;

    mutable TCechyDokumentu cechy_;
    mutable bool cechyGotowe_ = false;
    TWoxList* pozycje_ = nullptr;
    TWoxList* listaWplat_ = nullptr;
    std::unique_ptr<TDane> odbiorca_;
    std::unique_ptr<TDane> platnik_;
    IDanePanel* panelOdbiorcy_ = nullptr;
    IDanePanel* panelPlatnika_ = nullptr;
    TPanelPlatnosci* panelPlatnosci_ = nullptr;
    mutable std::unique_ptr<TwoxTempList> korekty_;
};
