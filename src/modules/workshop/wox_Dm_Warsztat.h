#pragma once
// The car workshop's repair order (TWarsztat): the client and vehicle, what is to be done, the
// acceptance details, three lists of lines (parts, labour, other costs) with their totals, and
// the links to the vehicle, a replacement-car rental and the sales documents made from it.
// Finishing, issuing an invoice, receipt or pro-forma, printing and the SMS to the client are
// operations of the order; the windows reach it through WarsztatHooks.
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxPozycjeZlecenia.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QByteArray>
#include <memory>

class TFaBazowa;
class TNumerowanie;
class TFaktura;
class TParFiskalny;
class TProForma;
class TProcedura;
class TTowar;
class TWoxList;

constexpr quint16 WarsztatClassId = 23136;
constexpr int BazaZlecenWarsztatowychNumer = 109;
constexpr int BazaZlecenSerwisowych2Numer = 111;

class T_Warsztat : public tWoxBigItem {
    WOX_CLASS(T_Warsztat, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString Numer() const { return GetBigString(0); }
    void SetNumer(const QString& v) { SetBigString(0, v); }
    QString NrRej() const { return GetBigString(1); }
    void SetNrRej(const QString& v) { SetBigString(1, v); }
    QString Marka() const { return GetBigString(2); }
    void SetMarka(const QString& v) { SetBigString(2, v); }
    QString Model() const { return GetBigString(3); }
    void SetModel(const QString& v) { SetBigString(3, v); }
    QString _Silnik() const { return GetBigString(4); }
    void Set_Silnik(const QString& v) { SetBigString(4, v); }
    QString VIN() const { return GetBigString(5); }
    void SetVIN(const QString& v) { SetBigString(5, v); }
    QString _NumerFaktury() const { return GetBigString(6); }
    void Set_NumerFaktury(const QString& v) { SetBigString(6, v); }
    QString Awaria() const { return GetBigString(7); }
    void SetAwaria(const QString& v) { SetBigString(7, v); }
    QString RodzajPrzegladu() const { return GetBigString(8); }
    void SetRodzajPrzegladu(const QString& v) { SetBigString(8, v); }
    QString DoWykonania() const { return GetBigString(12); }
    void SetDoWykonania(const QString& v) { SetBigString(12, v); }
    QString Uwagi() const { return GetBigString(13); }
    void SetUwagi(const QString& v) { SetBigString(13, v); }
    QString Mechanik() const { return GetBigString(14); }
    void SetMechanik(const QString& v) { SetBigString(14, v); }
    QString InfoWewnetrzne() const { return GetBigString(15); }
    void SetInfoWewnetrzne(const QString& v) { SetBigString(15, v); }
    QString Ubezpieczyciel() const { return GetBigString(17); }
    void SetUbezpieczyciel(const QString& v) { SetBigString(17, v); }
    QString KodRodzaju() const { return GetBigString(18); }
    void SetKodRodzaju(const QString& v) { SetBigString(18, v); }
    QString Zalaczniki() const { return GetBigString(19); }
    void SetZalaczniki(const QString& v) { SetBigString(19, v); }
    QString NumerObcy() const { return GetBigString(20); }
    void SetNumerObcy(const QString& v) { SetBigString(20, v); }
    QString Stanowisko() const { return GetBigString(21); }
    void SetStanowisko(const QString& v) { SetBigString(21, v); }
    QString GUID_pojazdu() const { return GetBigString(22); }
    void SetGUID_pojazdu(const QString& v) { SetBigString(22, v); }
    QString GUID_wypozyczenia() const { return GetBigString(23); }
    void SetGUID_wypozyczenia(const QString& v) { SetBigString(23, v); }
    QString NumerSzkody() const { return GetBigString(24); }
    void SetNumerSzkody(const QString& v) { SetBigString(24, v); }
    QString Faktura1poz() const { return GetBigString(25); }
    void SetFaktura1poz(const QString& v) { SetBigString(25, v); }
    QString Lokalizacja() const { return GetBigString(26); }
    void SetLokalizacja(const QString& v) { SetBigString(26, v); }
    QString OpisUszkodzen() const { return GetBigString(27); }
    void SetOpisUszkodzen(const QString& v) { SetBigString(27, v); }
    QString _Status() const { return GetBigString(28); }
    void Set_Status(const QString& v) { SetBigString(28, v); }
    QString Rodzaj() const { return GetString(1); }
    void SetRodzaj(const QString& v) { SetString(1, v); }
    QString GTU() const { return GetString(2); }
    void SetGTU(const QString& v) { SetString(2, v); }
    QString GUID_Faktury() const { return GetString(3); }
    void SetGUID_Faktury(const QString& v) { SetString(3, v); }
    QString GUID_ProFormy() const { return GetString(4); }
    void SetGUID_ProFormy(const QString& v) { SetString(4, v); }
    QString GUID_Paragonu() const { return GetString(5); }
    void SetGUID_Paragonu(const QString& v) { SetString(5, v); }
    QString GUID_Zamowienia() const { return GetString(6); }
    void SetGUID_Zamowienia(const QString& v) { SetString(6, v); }
    TDateTime DataZlecenia() const { return GetBigDateTime(1); }
    void SetDataZlecenia(TDateTime v) { SetBigDateTime(1, v); }
    TDateTime TerminWykonania() const { return GetBigDateTime(2); }
    void SetTerminWykonania(TDateTime v) { SetBigDateTime(2, v); }
    TDateTime DataWykonania() const { return GetBigDateTime(3); }
    void SetDataWykonania(TDateTime v) { SetBigDateTime(3, v); }
    TDateTime _DataFaktury() const { return GetBigDateTime(4); }
    void Set_DataFaktury(TDateTime v) { SetBigDateTime(4, v); }
    TDateTime _TerminZaplaty() const { return GetBigDateTime(5); }
    void Set_TerminZaplaty(TDateTime v) { SetBigDateTime(5, v); }
    TDateTime _DataZaplaty() const { return GetBigDateTime(6); }
    void Set_DataZaplaty(TDateTime v) { SetBigDateTime(6, v); }
    TDateTime DataGodzinaZgloszenia() const { return GetBigDateTime(7); }
    void SetDataGodzinaZgloszenia(TDateTime v) { SetBigDateTime(7, v); }
    TDateTime DataGodzinaReakcji() const { return GetBigDateTime(8); }
    void SetDataGodzinaReakcji(TDateTime v) { SetBigDateTime(8, v); }
    TDateTime CzasTrwania() const { return GetBigDateTime(9); }
    void SetCzasTrwania(TDateTime v) { SetBigDateTime(9, v); }
    Currency SzacunkowaCena() const { return GetBigCurrency(1); }
    void SetSzacunkowaCena(Currency v) { SetBigCurrency(1, v); }
    Currency MaksymalnaCena() const { return GetBigCurrency(2); }
    void SetMaksymalnaCena(Currency v) { SetBigCurrency(2, v); }
    Currency _RabatProcent() const { return GetBigCurrency(4); }
    void Set_RabatProcent(Currency v) { SetBigCurrency(4, v); }
    int StanLicznika() const { return GetBigInteger(3); }
    void SetStanLicznika(int v) { SetBigInteger(3, v); }
    int _TerminPlatnosci() const { return GetBigInteger(4); }
    void Set_TerminPlatnosci(int v) { SetBigInteger(4, v); }
    int RokProdukcji() const { return GetBigInteger(5); }
    void SetRokProdukcji(int v) { SetBigInteger(5, v); }
    int PoziomPaliwaProc() const { return GetBigInteger(6); }
    void SetPoziomPaliwaProc(int v) { SetBigInteger(6, v); }
    bool Zakonczone() const { return GetBigBoolean(1); }
    void SetZakonczone(bool v) { SetBigBoolean(1, v); }
    bool _Przelewem() const { return GetBigBoolean(2); }
    void Set_Przelewem(bool v) { SetBigBoolean(2, v); }
    bool Gwarancyjna() const { return GetBigBoolean(3); }
    void SetGwarancyjna(bool v) { SetBigBoolean(3, v); }
    bool _Zaplacone() const { return GetBigBoolean(4); }
    void Set_Zaplacone(bool v) { SetBigBoolean(4, v); }
    bool CzekaNaCzesci() const { return GetBigBoolean(5); }
    void SetCzekaNaCzesci(bool v) { SetBigBoolean(5, v); }
    bool WystawionoFakture() const { return GetBigBoolean(6); }
    void SetWystawionoFakture(bool v) { SetBigBoolean(6, v); }
    bool MoznaWykonacNieZgloszone() const { return GetBigBoolean(7); }
    void SetMoznaWykonacNieZgloszone(bool v) { SetBigBoolean(7, v); }
    bool Przeglad() const { return GetBigBoolean(8); }
    void SetPrzeglad(bool v) { SetBigBoolean(8, v); }
    bool CenyBrutto() const { return GetBigBoolean(9); }
    void SetCenyBrutto(bool v) { SetBigBoolean(9, v); }
    bool ZgodaNaJazdeProbna() const { return GetBigBoolean(11); }
    void SetZgodaNaJazdeProbna(bool v) { SetBigBoolean(11, v); }
    bool BezgotowkowoUbezpieczenie() const { return GetBigBoolean(13); }
    void SetBezgotowkowoUbezpieczenie(bool v) { SetBigBoolean(13, v); }
    bool Brudny() const { return GetBigBoolean(14); }
    void SetBrudny(bool v) { SetBigBoolean(14, v); }
    bool Uszkodzony() const { return GetBigBoolean(15); }
    void SetUszkodzony(bool v) { SetBigBoolean(15, v); }
    bool NaLawecie() const { return GetBigBoolean(16); }
    void SetNaLawecie(bool v) { SetBigBoolean(16, v); }
    bool AC() const { return GetBigBoolean(17); }
    void SetAC(bool v) { SetBigBoolean(17, v); }
    bool OC() const { return GetBigBoolean(18); }
    void SetOC(bool v) { SetBigBoolean(18, v); }
    bool Fakturuj1poz() const { return GetBigBoolean(19); }
    void SetFakturuj1poz(bool v) { SetBigBoolean(19, v); }
    bool InneDaneDoFaktury() const { return GetBigBoolean(20); }
    void SetInneDaneDoFaktury(bool v) { SetBigBoolean(20, v); }
    bool JestAutko() const { return GetBigBoolean(22); }
    void SetJestAutko(bool v) { SetBigBoolean(22, v); }
    bool MaBycKSEF() const { return GetBigBoolean(23); }
    void SetMaBycKSEF(bool v) { SetBigBoolean(23, v); }
    bool NaFakturzeNumerRej() const { return GetBigBoolean(24); }
    void SetNaFakturzeNumerRej(bool v) { SetBigBoolean(24, v); }
    bool NaFakturzeResztaDanych() const { return GetBigBoolean(25); }
    void SetNaFakturzeResztaDanych(bool v) { SetBigBoolean(25, v); }
};

class TWarsztat : public T_Warsztat, public TWlascicielPozycji {
    WOX_CLASS(TWarsztat, T_Warsztat)
public:
    explicit TWarsztat(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TWarsztat() override;
    static TWarsztat* CreateDlaPojazdu(TPojazd* pojazd);
    static TWarsztat* CreateNaStanowisko(const QString& stanowisko, TDateTime kiedy);
    // The clone dialog; a cancel aborts silently.
    static TWarsztat* CreateKopia(TWarsztat* zrodlo);

    TWlascicielPozycji* JakoWlascicielPozycji() const override { return const_cast<TWarsztat*>(this); }
    TCechyDokumentu CechyDlaPozycji() const override;

    // ---- Lines and totals ----
    TWoxList* GetCzesci();
    TWoxList* GetUslugi();
    TWoxList* GetKoszty() const { return koszty_; }
    // A line to the services list when it is a service, else to the parts list.
    void DodajLinie(TTowar* linia);
    // Asks how to insert the procedure and adds its lines by their service flag; True when
    // lines were added, False when the question was cancelled.
    bool WstawProcedure(TProcedura& procedura);
    // The costs list, made on first use (no window adds to it; imports and tests do).
    TWoxList* UtworzKoszty();
    int IlePozycji() const;
    TTowar* Pozycja(int index) const;
    int IleCzesci() const;
    int IleUslug() const;
    virtual Currency SumaCzesci() const;
    virtual Currency SumaUslug() const;
    virtual Currency SumaKosztow() const;
    virtual Currency SumaNetto() const;
    virtual Currency SumaBrutto() const;
    virtual bool JednaStawkaVAT() const;
    virtual QString OpisUslug() const;
    virtual QString OpisCzesci() const;
    bool MaPozycjeMagazynowe() const;
    bool MaPozycjezRabatem() const;
    bool MaPozycjezGTU() const;
    // The net and gross value of one line in the order's price mode.
    Currency NettoPozycji(const TTowar& t) const;
    Currency BruttoPozycji(const TTowar& t) const;

    // ---- Links ----
    virtual TPojazd* GetPojazd() const;
    virtual void SetPojazd(TPojazd* pojazd);
    bool JestPojazd() const { return GetPojazd() != nullptr; }
    virtual T_WoxBaseObject* GetWypozyczenie() const;
    virtual void SetWypozyczenie(T_WoxBaseObject* wypozyczenie);
    TFaktura* GetFaktura() const;
    TFaBazowa* GetParagon() const;
    TFaBazowa* GetProForma() const;
    TFaBazowa* GetZamowienie() const;
    void UstawFakture(TFaBazowa* faktura);
    void UstawParagon(TFaBazowa* dokument);
    void UstawProForme(TFaBazowa* dokument);
    void UstawZamowienie(TFaBazowa* dokument);
    TDane* Klient() const;
    TDane* GetDaneDoFaktury() const;
    void SetDaneDoFaktury(const TDane* dane);
    TDane* InneDane() const { return inneDane_.get(); }
    virtual QByteArray GetObrazek() const { return obrazek_; }
    virtual void SetObrazek(const QByteArray& png);

    // ---- Computed values ----
    virtual QString GetStatus() const;
    QString Status() const { return GetStatus(); }
    void SetStatus(const QString& v) { Set_Status(v); }
    QString KrotkaTresc() const;
    QString StandardowySMS() const;
    QString OpisPojazdu() const;
    QString OpisSilnika() const;
    QString OpisRejestracji() const;
    QString OpisPrzegladu() const;
    QString KolorSamochodu() const;
    QString InfoZastepczy() const;
    QString ZastepczySamochod() const;
    QString ZastepczyWydano() const;
    QString ZastepczyZwrocono() const;
    bool JestWydrukCyfrowyFaktury() const;
    QString StatusZastepczego() const;
    bool JestFaktura() const { return GetFaktura() != nullptr; }
    bool JestParagon() const { return GetParagon() != nullptr; }
    bool JestFakturaParagon() const { return JestFaktura() || JestParagon(); }
    TDateTime DataFaktury() const;
    QString NumerFaktury() const;
    QString OpisFaktury() const;
    QString OpisParagonu() const;
    QString OpisProFormy() const;
    QString OpisZamowienia() const;
    QString InfoMechanik() const;
    QString numerKSEF() const;
    TDateTime DataNumeruKSEF() const;
    bool Przyszle() const;
    bool wToku() const;
    TDateTime TerminZaplaty() const;
    bool Przelewem() const;
    bool Zaplacone() const;
    void SetZaplacone(bool v) { Set_Zaplacone(v); }
    TDateTime DataZaplaty() const;
    void SetDataZaplaty(TDateTime v) { Set_DataZaplaty(v); }
    QString NIPklienta() const;
    virtual QString OpisPojazduWiersz() const;
    virtual QString OpisZlecenia() const;
    virtual QString OpisDoDokumentu() const;

    // ---- Business operations ----
    // The finish dialog, asking first when the order looks incomplete.
    virtual void Zakoncz();
    virtual void WypelnijDokument(TFaBazowa& dokument, bool podglad = false);
    // With podglad only builds the invoice (the caller owns it); else offers it in its editor.
    virtual TFaktura* WystawFakture(bool podglad);
    virtual TParFiskalny* WystawParagon();
    virtual TProForma* WystawProForme();
    virtual bool DrukujDossier();
    bool WybierzWzorzecWydruku() override;
    bool WyslijSMS() override;
    // A reading above the vehicle's becomes the vehicle's, dated with the order.
    void PrzeniesLicznikDoPojazdu();
    // The stock movements of the order (the list, when given, is refilled).
    int ListaRuchow(TwoxTempList* lista) const;
    int IleRuchow() const { return ListaRuchow(nullptr); }

    // The orders of the stores (year files in the date range, then the main file) that pass.
    static int WczytajZleceniaWarsztatowe(TwoxTempList* lista, const QString& zapytanie, bool wgTerminu,
                                         TDateTime dataOd, TDateTime dataDo, TPojazd* pojazd, bool tylkoWToku,
                                         bool tylkoZakonczone);

    // ---- Record slots ----
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    int KierunekMagazynowy() const override { return 1; }
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void CheckCanDelete() override;
    QString GetZnacznikText() const override;
    QString GetTekstDoCzytania() override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    TNumerowanie* GetNumerowanie() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString PrzetworzTekst(const QString& text) override;
    bool ZawieraTekst(const QString& query) override;

private:
    // Marks the movements of an abandoned new order deleted and tells the user.
    void anulujRuchy();
    void sprawdzDokumentySprzedazy(const QString& wystawiono) const;
    void sprawdzJednaStawke(const QString& poczatek) const;
    bool pustaListaRozliczenia() const;
    Currency sumaWartosci(int rodzaj) const;
    PozycjeZlecenia::Listy listy() const;
    TWoxList* czesci_ = nullptr;
    TWoxList* uslugi_ = nullptr;
    TWoxList* koszty_ = nullptr;
    std::unique_ptr<TDane> inneDane_;
    QByteArray obrazek_;
    mutable TFaktura* faktura_ = nullptr;
    mutable QString fakturaGuid_;
};

// The checks before the KSeF invoice of an order; a refusal aborts silently with its text.
// False when the user declines an order marked invoiced without a found invoice.
bool SprawdzZlecenieDoFakturyKSEF(TWarsztat& zlecenie);
// The KSeF invoice of the order as the window starts it: built from the order, for KSeF.
TFaktura* FakturaKSEFZlecenia(TWarsztat& zlecenie);
// Stores the inspected invoice (its number, the KSeF send mark for today's invoice), ties the
// order to it and marks it invoiced. The store's refusal leaves everything as it was.
bool ZapiszFaktureZlecenia(TWarsztat& zlecenie, TFaktura& faktura);

TBazaX1* BazaZlecenWarsztatowych();
// The classes, the stores with their year files and the vehicle link of trade documents.
void ZarejestrujWarsztat();
