#pragma once
// The cash book: receipts (KP) and payments (KW) as cash entries of the ten cash desks, and
// cash reports that group a desk's entries over a span of days with their opening balance,
// sums and closing balance. A report may also keep entries in a list of its own, stored
// inside the report's record.
#include "registers/woxdef_Waluty.h"
#include "store/WoxGenericList.h"
#include "store/woxDef_Items.h"

#include <memory>

class TDane;
class TFaktura;
class TKasaX1;
class TRaportKasowy;
class TWoxList;
class TwoxTempList;

constexpr quint16 RaportKasowyClassId = 8483;
constexpr quint16 KPStaryClassId = 8484;
constexpr quint16 KPClassId = 8485;
constexpr quint16 KWClassId = 8486;
constexpr quint16 exKPClassId = 8487;
constexpr quint16 exKWClassId = 8488;

class T_WpisKasowy : public TwoxGenericItem {
    WOX_CLASS(T_WpisKasowy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    Currency KwotaN(int n) const { return GetCurrency(n); }   // n = 1 … 5
    void SetKwotaN(int n, Currency v) { SetCurrency(n, v); }
    QString TytulemN(int n) const { return GetString(n); }   // n = 1 … 5
    void SetTytulemN(int n, const QString& v) { SetString(n, v); }
    Currency Kwota1() const { return GetCurrency(1); }
    void SetKwota1(Currency v) { SetCurrency(1, v); }
    Currency Kwota2() const { return GetCurrency(2); }
    void SetKwota2(Currency v) { SetCurrency(2, v); }
    Currency Kwota3() const { return GetCurrency(3); }
    void SetKwota3(Currency v) { SetCurrency(3, v); }
    Currency Kwota4() const { return GetCurrency(4); }
    void SetKwota4(Currency v) { SetCurrency(4, v); }
    Currency Kwota5() const { return GetCurrency(5); }
    void SetKwota5(Currency v) { SetCurrency(5, v); }
    Currency _Kurs() const { return GetCurrency(7); }
    void Set_Kurs(Currency v) { SetCurrency(7, v); }
    qint32 intWaluta() const { return GetInteger(2); }
    void SetintWaluta(qint32 v) { SetInteger(2, v); }
    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Tytulem1() const { return GetString(1); }
    void SetTytulem1(const QString& v) { SetString(1, v); }
    QString DoDokumentu() const { return GetString(8); }
    void SetDoDokumentu(const QString& v) { SetString(8, v); }
    QString KontoWn() const { return GetString(10); }
    void SetKontoWn(const QString& v) { SetString(10, v); }
    QString KontoMa() const { return GetString(11); }
    void SetKontoMa(const QString& v) { SetString(11, v); }
    QString GUID_Raportu() const { return GetString(12); }
    void SetGUID_Raportu(const QString& v) { SetString(12, v); }
    QString GUID_Klonowany() const { return GetString(13); }
    void SetGUID_Klonowany(const QString& v) { SetString(13, v); }
    QString Tabela() const { return GetString(14); }
    void SetTabela(const QString& v) { SetString(14, v); }
    QString GUID_Ucznia() const { return GetString(16); }
    void SetGUID_Ucznia(const QString& v) { SetString(16, v); }
    QString GUID_Umowy() const { return GetString(17); }
    void SetGUID_Umowy(const QString& v) { SetString(17, v); }
    QString GUID_Faktury() const { return GetString(18); }
    void SetGUID_Faktury(const QString& v) { SetString(18, v); }
    QString GUID_Delegacji() const { return GetString(19); }
    void SetGUID_Delegacji(const QString& v) { SetString(19, v); }
    TDateTime Data() const { return GetDateTime(1); }
    void SetData(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataKursu() const { return GetDateTime(2); }
    void SetDataKursu(TDateTime v) { SetDateTime(2, v); }
    bool Anulowany() const { return GetBoolean1(0); }
    void SetAnulowany(bool v) { SetBoolean1(0, v); }
    bool Tymczasowy() const { return GetBoolean1(2); }
    void SetTymczasowy(bool v) { SetBoolean1(2, v); }
};

class TWpisKasowy : public T_WpisKasowy {
    WOX_CLASS(TWpisKasowy, T_WpisKasowy)
public:
    // Dated today.
    explicit TWpisKasowy(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TWpisKasowy() override;

    // An entry of the class (TKP, TKW or the plain entry).
    static TWpisKasowy* Nowy(const TwoxClass& klasa, int mode, TwoxSimpleObject* owner);
    static TWpisKasowy* CreateZDanymi(const TwoxClass& klasa, int mode, const TDane* dane, Currency kwota, TDateTime data,
                                      const QString& tytulem, TwoxSimpleObject* owner);
    static TWpisKasowy* CreateKlon(int mode, TWpisKasowy& zrodlo, TwoxSimpleObject* owner);
    static TWpisKasowy* CreateWRaporcie(const TwoxClass& klasa, int mode, TRaportKasowy* raport, TKasaX1* kasa,
                                        TwoxSimpleObject* owner);

    TDane* Dane();
    const TDane* Dane() const { return const_cast<TWpisKasowy*>(this)->Dane(); }

    Currency Kwota() const;
    void SetKwota(Currency v);
    QString Tytulem() const;
    void SetTytulem(const QString& v);
    bool Zloty() const { return intWaluta() == 0; }
    TWaluta* Waluta() const;
    QString KodWaluty() const;
    void SetKodWaluty(const QString& kod);
    // The rate the złoty value is counted at; 0 when the tables have none for the day.
    Currency Kurs() const;
    Currency NaZlote() const;
    virtual Currency GetWplaty() const;
    virtual Currency GetWyplaty() const;
    Currency Wplaty() const { return GetWplaty(); }
    Currency Wyplaty() const { return GetWyplaty(); }
    virtual int NumerObrazka() const { return 0; }
    Currency KwotaZeZnakiem() const;

    TKasaX1* Kasa() const;
    TRaportKasowy* Raport() const;
    TFaktura* Dokument() const;
    void PowiazZDokumentem(TFaktura* dokument);
    void PowiazZRaportem(TRaportKasowy* raport);
    // The party of a student, contract or trip record, with its GUID; nullptr clears the link.
    void PowiazZUczniem(TWoxCommonObject* uczen);
    void PowiazZUmowa(TWoxCommonObject* umowa);
    void PowiazZDelegacja(TWoxCommonObject* delegacja);
    QString OpisRaportu() const;
    QString OpisFaktury() const;
    bool Klonowany() const { return !GUID_Klonowany().isEmpty(); }
    // The currency is missing its rate: the entry's złoty value cannot be counted.
    bool BrakKursu() const { return !Zloty() && Kurs().isZero(); }

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    TNumerowanie* GetNumerowanie() override;
    // Checks before an entry is accepted: a foreign entry needs its rate (else its złoty value
    // would count as 0); raises the Polish message otherwise.
    void SprawdzKurs() const;

private:
    QString kwotaWWalucie(Currency kwota, bool pustaDlaZera) const;

    mutable TKasaX1* kasa_ = nullptr;
    mutable TFaktura* dokument_ = nullptr;
    mutable bool dokumentNieznaleziony_ = false;
    TWalutaRekordu waluta_;
};

class TKP : public TWpisKasowy {
    WOX_CLASS(TKP, TWpisKasowy)
public:
    using TWpisKasowy::TWpisKasowy;
    QString GetNazwaObiektu() override;
    TNumerowanie* GetNumerowanie() override;
    Currency GetWplaty() const override { return NaZlote(); }
    Currency GetWyplaty() const override { return Currency(); }
    int NumerObrazka() const override { return 273; }
};

class TKW : public TWpisKasowy {
    WOX_CLASS(TKW, TWpisKasowy)
public:
    using TWpisKasowy::TWpisKasowy;
    QString GetNazwaObiektu() override;
    TNumerowanie* GetNumerowanie() override;
    Currency GetWplaty() const override { return Currency(); }
    Currency GetWyplaty() const override { return NaZlote(); }
    int NumerObrazka() const override { return 274; }
};

// Classes of older stored entries, still read.
class T_exKP : public TKP {
    WOX_CLASS(T_exKP, TKP)
public:
    using TKP::TKP;
};
class T_exKW : public TKW {
    WOX_CLASS(T_exKW, TKW)
public:
    using TKW::TKW;
};

class T_RaportKasowy : public tWoxBigItem {
    WOX_CLASS(T_RaportKasowy, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    TDateTime DataOtwarcia() const { return GetDateTime(1); }
    void SetDataOtwarcia(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataZamkniecia() const { return GetDateTime(2); }
    void SetDataZamkniecia(TDateTime v) { SetDateTime(2, v); }
    Currency StanPoczatkowy() const { return GetCurrency(1); }
    void SetStanPoczatkowy(Currency v) { SetCurrency(1, v); }
    QString Nazwa() const { return GetString(1); }
    void SetNazwa(const QString& v) { SetString(1, v); }
    QString _Numer() const { return GetString(2); }
    void Set_Numer(const QString& v) { SetString(2, v); }
    bool Zamkniety() const { return GetBoolean1(1); }
    void SetZamkniety(bool v) { SetBoolean1(1, v); }
    qint32 __Numer() const { return GetInteger(0); }
    void Set__Numer(qint32 v) { SetInteger(0, v); }
};

class TRaportKasowy : public T_RaportKasowy {
    WOX_CLASS(TRaportKasowy, T_RaportKasowy)
public:
    // Opened today.
    explicit TRaportKasowy(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TRaportKasowy() override;
    static TRaportKasowy* CreateZDanymi(int mode, TwoxSimpleObject* owner, const QString& numer, const QString& nazwa,
                                        Currency stanPoczatkowy);

    QString Numer() const;
    void SetNumer(const QString& v);
    TKasaX1* Kasa() const;
    TWoxList* Wpisy();
    TWoxList* WpisyJesliSa() const { return wpisy_; }
    // Adds the report's entries passing the filter and the dates (0: no limit) to the list.
    void ZbierzWpisy(TwoxTempList& lista, const QString& filtr, TDateTime od, TDateTime doDnia);

    virtual void PrzeliczRaport();
    virtual Currency GetStanKoncowy();
    virtual Currency GetSumaWplat();
    virtual Currency GetSumaWyplat();
    virtual Currency GetSaldo();
    Currency StanKoncowy() const { return self()->GetStanKoncowy(); }
    Currency SumaWplat() const { return self()->GetSumaWplat(); }
    Currency SumaWyplat() const { return self()->GetSumaWyplat(); }
    Currency Saldo() const { return self()->GetSaldo(); }
    int Ile() const;
    int IloscKP() const;
    int IloscKW() const;
    QString Status() const;
    QString Opis() const;
    QString Podsumowanie() const;
    // The printed report's heading and the text under its entries: its number and desk, the
    // opening balance, the sums, the closing balance, and the lines for the signatures.
    QString TytulWydruku() const;
    QString OpisWydruku() const;
    static QString PodpisyWydruku();
    QString Nazwa_() const { return self()->GetNazwaObiektu(); }
    // Asks, links the free entries, closes with today's date and reports what it did.
    void Zamknij();
    // Closed today without a question (the new-report dialog's step).
    void ZamknijDzis();
    // Free entries of the report's desk take its GUID; the count of those linked.
    int PowiazWolneWpisy();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;

private:
    TRaportKasowy* self() const { return const_cast<TRaportKasowy*>(this); }
    void przelicz();
    QString liniaZamkniecia();

    TWoxList* wpisy_ = nullptr;
    Currency stanKoncowy_, sumaWplat_, sumaWyplat_;
    int ile_ = 0, iloscKP_ = 0, iloscKW_ = 0;
};

// Whether the object passes a cash list's filter text (the entry's texts or its party).
bool WpisPasuje(TWpisKasowy& wpis, const QString& filtr, TDateTime od, TDateTime doDnia);

// The windows that edit a cash entry and a report; empty: they cannot be edited (false).
struct TKasaHooks {
    std::function<bool(TWpisKasowy& wpis)> EdytujWpis;
    std::function<bool(TRaportKasowy& raport)> EdytujRaport;
};
extern TKasaHooks KasaHooks;

void ZarejestrujKlasyKasy();
