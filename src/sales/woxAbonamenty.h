#pragma once
// Subscriptions of "Abonamenty.wox" (store 1): a recurring service contract with one customer,
// its service lines, a billing period of whole months and the date and period of the next
// invoice. Invoicing issues an ordinary sales invoice for the next period and moves the dates on
// by the period's months.
#include "store/woxDef_Items.h"

#include <functional>

class TBazaX1;
class TDane;
class TFaktura;
class TTowar;
class TwoxTempList;

constexpr quint16 AbonamentClassId = 3431;
constexpr int BazaAbonamentowNumer = 1;

class T_Abonament : public tWoxBigItem {
    WOX_CLASS(T_Abonament, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    QString Nazwa() const { return GetBigString(0); }
    void SetNazwa(const QString& v) { SetBigString(0, v); }
    QString FormaPlatnosci() const { return GetBigString(3); }
    void SetFormaPlatnosci(const QString& v) { SetBigString(3, v); }
    QString _OstatniNumerFaktury() const { return GetBigString(4); }
    void Set_OstatniNumerFaktury(const QString& v) { SetBigString(4, v); }
    QString Uwagi() const { return GetBigString(5); }
    void SetUwagi(const QString& v) { SetBigString(5, v); }
    QString Dopisek() const { return GetBigString(6); }
    void SetDopisek(const QString& v) { SetBigString(6, v); }
    QString NumerUmowy() const { return GetBigString(7); }
    void SetNumerUmowy(const QString& v) { SetBigString(7, v); }
    QString InneKonto() const { return GetBigString(8); }
    void SetInneKonto(const QString& v) { SetBigString(8, v); }
    QString Parametry() const { return GetString(7); }
    void SetParametry(const QString& v) { SetString(7, v); }
    QString GTU() const { return GetString(8); }
    void SetGTU(const QString& v) { SetString(8, v); }
    QString GUID_Faktury() const { return GetString(9); }
    void SetGUID_Faktury(const QString& v) { SetString(9, v); }
    QString PrzedmiotUmowy() const { return GetString(10); }
    void SetPrzedmiotUmowy(const QString& v) { SetString(10, v); }
    QString NumerZamowienia() const { return GetString(11); }
    void SetNumerZamowienia(const QString& v) { SetString(11, v); }
    QString GUID_FakturyKSEF() const { return GetString(12); }
    void SetGUID_FakturyKSEF(const QString& v) { SetString(12, v); }

    TDateTime DataRozpoczecia() const { return GetBigDateTime(0); }
    void SetDataRozpoczecia(TDateTime v) { SetBigDateTime(0, v); }
    TDateTime DataZakonczenia() const { return GetBigDateTime(1); }
    void SetDataZakonczenia(TDateTime v) { SetBigDateTime(1, v); }
    TDateTime DataUmowy() const { return GetBigDateTime(2); }
    void SetDataUmowy(TDateTime v) { SetBigDateTime(2, v); }
    TDateTime NastepnaKiedy() const { return GetBigDateTime(11); }
    void SetNastepnaKiedy(TDateTime v) { SetBigDateTime(11, v); }
    TDateTime NastepnaOkresOd() const { return GetBigDateTime(12); }
    void SetNastepnaOkresOd(TDateTime v) { SetBigDateTime(12, v); }
    TDateTime NastepnaOkresDo() const { return GetBigDateTime(13); }
    void SetNastepnaOkresDo(TDateTime v) { SetBigDateTime(13, v); }
    TDateTime _NastepnaFakturowanieZa() const { return GetBigDateTime(14); }
    void Set_NastepnaFakturowanieZa(TDateTime v) { SetBigDateTime(14, v); }
    TDateTime _OstatnioFakturowanoZa() const { return GetBigDateTime(21); }
    void Set_OstatnioFakturowanoZa(TDateTime v) { SetBigDateTime(21, v); }
    TDateTime DataWypowiedzenia() const { return GetDateTime(1); }
    void SetDataWypowiedzenia(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataZamowienia() const { return GetDateTime(2); }
    void SetDataZamowienia(TDateTime v) { SetDateTime(2, v); }

    qint32 DzienFakturowania() const { return GetBigInteger(0); }
    void SetDzienFakturowania(qint32 v) { SetBigInteger(0, v); }
    qint32 TerminPlatnosci() const { return GetBigInteger(2); }
    void SetTerminPlatnosci(qint32 v) { SetBigInteger(2, v); }
    qint32 IleMcy() const { return GetBigInteger(4); }
    void SetIleMcy(qint32 v) { SetBigInteger(4, v); }
    qint32 WypowiedzenieMiesiecy() const { return GetInteger(1); }
    void SetWypowiedzenieMiesiecy(qint32 v) { SetInteger(1, v); }

    bool Aktywna() const { return GetBigBoolean(0); }
    void SetAktywna(bool v) { SetBigBoolean(0, v); }
    bool CenyBrutto() const { return GetBigBoolean(1); }
    void SetCenyBrutto(bool v) { SetBigBoolean(1, v); }
    bool _NowyFormatNastepne() const { return GetBigBoolean(3); }
    void Set_NowyFormatNastepne(bool v) { SetBigBoolean(3, v); }
    bool VATdlaPozycji() const { return GetBigBoolean(4); }
    void SetVATdlaPozycji(bool v) { SetBigBoolean(4, v); }
    bool TylkoMiesiacSprzedazy() const { return GetBigBoolean(5); }
    void SetTylkoMiesiacSprzedazy(bool v) { SetBigBoolean(5, v); }
    bool _NowyFormatItems() const { return GetBoolean1(1); }
    void Set_NowyFormatItems(bool v) { SetBoolean1(1, v); }
    bool OdRazuDrukuj() const { return GetBoolean1(3); }
    void SetOdRazuDrukuj(bool v) { SetBoolean1(3, v); }
    bool OdRazuMailem() const { return GetBoolean1(4); }
    void SetOdRazuMailem(bool v) { SetBoolean1(4, v); }
    bool ZgodaMarketingowa() const { return GetBoolean1(5); }
    void SetZgodaMarketingowa(bool v) { SetBoolean1(5, v); }
    bool ZgodaNaProfilowanie() const { return GetBoolean1(6); }
    void SetZgodaNaProfilowanie(bool v) { SetBoolean1(6, v); }
    bool ZgodaNaAutomat() const { return GetBoolean1(7); }
    void SetZgodaNaAutomat(bool v) { SetBoolean1(7, v); }
    bool FakturaTP() const { return GetBoolean1(8); }
    void SetFakturaTP(bool v) { SetBoolean1(8, v); }
    bool PlatnaPrzelewem() const { return GetBoolean1(9); }
    void SetPlatnaPrzelewem(bool v) { SetBoolean1(9, v); }
    bool WymagaKSEF() const { return GetBoolean1(10); }
    void SetWymagaKSEF(bool v) { SetBoolean1(10, v); }
};

// What one invoicing of a subscription made.
struct TWynikFakturowania {
    bool Zafakturowano = false;
    TWoxBaseObject* Mail = nullptr;
    bool Wydrukowano = false;
};

class TAbonament : public T_Abonament {
    WOX_CLASS(TAbonament, T_Abonament)
public:
    // Active, no lines, 14 days to pay, invoiced on today's day of the month.
    explicit TAbonament(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TAbonament() override;

    TDane* Klient();
    TWoxList* Pozycje() const { return pozycje_; }
    int IlePozycji() const;
    TTowar* Pozycja(int i) const;
    bool PozycjeZawierajaTekst(const QString& slowo) const;
    // The first line that is not a service; nullptr when all are.
    TTowar* PierwszaNieUsluga() const;

    // A line's value: price × quantity less its percent discount, to grosze.
    static Currency WartoscPozycji(const TTowar& t);
    Currency SumaNetto() const;
    Currency SumaVAT() const { return SumaBrutto() - SumaNetto(); }
    Currency SumaBrutto() const;

    QString KontoDoWplaty();
    QString BankDoWplaty();
    QString Status() const;
    TFaktura* OstatniaFaktura();
    void SetOstatniaFaktura(TFaktura* f);
    QString OstatniNumerFaktury();
    TDateTime OstatniaDataFaktury();
    Currency OstatniaKwotaFakturyNetto();
    Currency OstatniaKwotaFakturyBrutto();
    QString OpisOstatniejFaktury();
    QString OpisPrzedmiotuUmowy() const;
    QString OpisWypowiedzenia() const;
    QString OkresRozliczeniowy() const;
    QString OpisDatyZakonczenia() const;
    QString OpisDniaFakturowania() const;
    virtual QString NazwyPozycji() const;

    // The quantity factor of the next period: 1 for at least 80 % of the nominal months, else
    // the days over 30-day months, to four places.
    Currency MnoznikOkresu() const;
    // The sale date of an invoice issued on the day dzis for the next period (0: none).
    TDateTime DataSprzedazyNa(TDateTime dzis) const;
    // A new, unsaved invoice for the next period.
    TFaktura* UtworzFakture();
    // Issues and stores the invoice of the next period and moves the dates on.
    void Fakturuj(TWynikFakturowania& wynik);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void Sumy(TSumy& totals) override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
    void DodajTekstyWyszukiwania(QString& text) override;

private:
    TWoxList* pozycje_ = nullptr;
    bool ostatniaSzukana_ = false;
    TFaktura* ostatnia_ = nullptr;
};

// The windows of subscriptions; the sales windows fill them at start.
struct TAbonamentyHooks {
    // The editor "Abonament": true when closed with "Gotowe".
    std::function<bool(TAbonament& abonament)> EdytujAbonament;
};
extern TAbonamentyHooks AbonamentyHooks;

bool EdytujAbonament(TAbonament& abonament);
TBazaX1* BazaAbonamentow();
void ZarejestrujAbonamenty();

// The subscriptions of the store by the list's tab (0 all, 1 active, 2 due, 3 ending, 4 not
// active, 5 KSeF, 6 outside KSeF) and filter text, latest next invoice first.
void WybierzAbonamenty(int rodzaj, const QString& filtr, TwoxTempList& lista);
// The module's state line: "Do zafakturowania: …".
QString StanAbonamentow();

// The summary of a batch run.
struct TPodsumowanieFakturowania {
    int Faktury = 0, Maile = 0, Wydruki = 0, Bledy = 0;
    QString Raport() const;
};
// Invoices each chosen subscription; a failure of one is shown and counted, the run goes on.
TPodsumowanieFakturowania FakturujAbonamenty(const QList<TAbonament*>& wybrane);
