#pragma once
// The KSeF order of "Zamówienia KSEF.wox" (store 17): the order an advance invoice (ZAL) pays
// for, kept in the form of the FA(3) section Fa/Zamowienie: a buyer, dates, a currency, the
// gross value and lines of ZamowienieWiersz fields. It is never issued or printed; it is made
// empty or from a classic order and gives two invoice projects (kinds VAT and ZAL) for the
// XML view and the visualisation.
#include "ksef/model/ksefSchema.h"
#include "store/WoxGenericList.h"

#include <functional>

class TBazaX1;
class TDane;
class TZamowienie;

constexpr quint16 ZamowienieKSEFClassId = 60308;
constexpr quint16 WierszZamowieniaKSEFClassId = 60309;
constexpr int BazaZamowienKSEFNumer = 17;

class T_WierszZamowieniaKSEF : public TwoxGenericItem {
    WOX_CLASS(T_WierszZamowieniaKSEF, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    qint32 NrWierszaZam() const { return GetInteger(0); }
    void SetNrWierszaZam(qint32 v) { SetInteger(0, v); }
    QString P_7Z_Nazwa() const { return GetString(0); }
    void SetP_7Z_Nazwa(const QString& v) { SetString(0, v); }
    QString IndeksZ() const { return GetString(1); }
    void SetIndeksZ(const QString& v) { SetString(1, v); }
    QString GTINZ() const { return GetString(2); }
    void SetGTINZ(const QString& v) { SetString(2, v); }
    QString PKWiUZ() const { return GetString(3); }
    void SetPKWiUZ(const QString& v) { SetString(3, v); }
    QString CNZ() const { return GetString(4); }
    void SetCNZ(const QString& v) { SetString(4, v); }
    QString PKOBZ() const { return GetString(5); }
    void SetPKOBZ(const QString& v) { SetString(5, v); }
    QString P_8AZ_Jm() const { return GetString(6); }
    void SetP_8AZ_Jm(const QString& v) { SetString(6, v); }
    QString P_12Z_StawkaVAT() const { return GetString(7); }
    void SetP_12Z_StawkaVAT(const QString& v) { SetString(7, v); }
    QString GTUZ() const { return GetString(8); }
    void SetGTUZ(const QString& v) { SetString(8, v); }
    QString ProceduraZ() const { return GetString(9); }
    void SetProceduraZ(const QString& v) { SetString(9, v); }
    Currency P_8BZ_Ilosc() const { return GetCurrency(0); }
    void SetP_8BZ_Ilosc(Currency v) { SetCurrency(0, v); }
    Currency P_9AZ_CenaJednNetto() const { return GetCurrency(1); }
    void SetP_9AZ_CenaJednNetto(Currency v) { SetCurrency(1, v); }
    Currency CenaJednBrutto() const { return GetCurrency(2); }
    void SetCenaJednBrutto(Currency v) { SetCurrency(2, v); }
    Currency P_11NettoZ() const { return GetCurrency(3); }
    void SetP_11NettoZ(Currency v) { SetCurrency(3, v); }
    Currency P_11VatZ() const { return GetCurrency(4); }
    void SetP_11VatZ(Currency v) { SetCurrency(4, v); }
    Currency WartoscBrutto() const { return GetCurrency(5); }
    void SetWartoscBrutto(Currency v) { SetCurrency(5, v); }
    Currency P_12Z_XII_StawkaOSS() const { return GetCurrency(6); }
    void SetP_12Z_XII_StawkaOSS(Currency v) { SetCurrency(6, v); }
    Currency KwotaAkcyzyZ() const { return GetCurrency(7); }
    void SetKwotaAkcyzyZ(Currency v) { SetCurrency(7, v); }
    bool StanPrzedZ() const { return GetBoolean1(0); }
    void SetStanPrzedZ(bool v) { SetBoolean1(0, v); }
    bool P_12Z_Zal_15() const { return GetBoolean1(1); }
    void SetP_12Z_Zal_15(bool v) { SetBoolean1(1, v); }
};

class TWierszZamowieniaKSEF : public T_WierszZamowieniaKSEF {
    WOX_CLASS(TWierszZamowieniaKSEF, T_WierszZamowieniaKSEF)
public:
    using T_WierszZamowieniaKSEF::T_WierszZamowieniaKSEF;

    // The price mode: not stored; the order and its window set it.
    bool CenyBrutto() const { return cenyBrutto_; }
    void SetCenyBrutto(bool v) { cenyBrutto_ = v; }

    // The rate of the KSeF rate text: 23 % for a text that names no rate.
    static Currency StawkaZTekstu(const QString& tekst);
    // The three values from the quantity and the unit price of the line's mode.
    void Przelicz();
    void Sumy(TSumy& totals) override;
    bool EdytujProsto() override;

private:
    bool cenyBrutto_ = false;
};

class T_ZamowienieKSEF : public TwoxGenericItem {
    WOX_CLASS(T_ZamowienieKSEF, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString GUID_klasycznego() const { return GetString(0); }
    void SetGUID_klasycznego(const QString& v) { SetString(0, v); }
    QString xmlZamowienie() const { return GetString(1); }
    void SetxmlZamowienie(const QString& v) { SetString(1, v); }
    QString xmlPodmiot2() const { return GetString(2); }
    void SetxmlPodmiot2(const QString& v) { SetString(2, v); }
    QString Numer() const { return GetString(3); }
    void SetNumer(const QString& v) { SetString(3, v); }
    QString GUID_oferty() const { return GetString(4); }
    void SetGUID_oferty(const QString& v) { SetString(4, v); }
    QString GUID_Korygowanego() const { return GetString(5); }
    void SetGUID_Korygowanego(const QString& v) { SetString(5, v); }
    QString NumerKorygowanego() const { return GetString(6); }
    void SetNumerKorygowanego(const QString& v) { SetString(6, v); }
    QString PowodKorekty() const { return GetString(7); }
    void SetPowodKorekty(const QString& v) { SetString(7, v); }
    QString DodatkowyOpis() const { return GetString(8); }
    void SetDodatkowyOpis(const QString& v) { SetString(8, v); }
    QString StopkaFaktury() const { return GetString(9); }
    void SetStopkaFaktury(const QString& v) { SetString(9, v); }
    QString WalutaISO() const { return GetString(10); }
    void SetWalutaISO(const QString& v) { SetString(10, v); }
    Currency WartoscZamowienia() const { return GetCurrency(0); }
    void SetWartoscZamowienia(Currency v) { SetCurrency(0, v); }
    TDateTime DataZamowienia() const { return GetDateTime(0); }
    void SetDataZamowienia(TDateTime v) { SetDateTime(0, v); }
    TDateTime RealizacjaOd() const { return GetDateTime(1); }
    void SetRealizacjaOd(TDateTime v) { SetDateTime(1, v); }
    TDateTime TerminRealizacji() const { return GetDateTime(2); }
    void SetTerminRealizacji(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataKorygowanego() const { return GetDateTime(3); }
    void SetDataKorygowanego(TDateTime v) { SetDateTime(3, v); }
    bool Korekta() const { return GetBoolean1(0); }
    void SetKorekta(bool v) { SetBoolean1(0, v); }
    bool Zrealizowano() const { return GetBoolean1(1); }
    void SetZrealizowano(bool v) { SetBoolean1(1, v); }
    bool CenyBrutto() const { return GetBoolean1(2); }
    void SetCenyBrutto(bool v) { SetBoolean1(2, v); }
    bool DaneKontaktowe() const { return GetBoolean1(3); }
    void SetDaneKontaktowe(bool v) { SetBoolean1(3, v); }
    bool WszystkieDanePodmiot1() const { return GetBoolean1(4); }
    void SetWszystkieDanePodmiot1(bool v) { SetBoolean1(4, v); }
    bool Konto1Podmiot1() const { return GetBoolean1(5); }
    void SetKonto1Podmiot1(bool v) { SetBoolean1(5, v); }
    bool Konto2Podmiot1() const { return GetBoolean1(6); }
    void SetKonto2Podmiot1(bool v) { SetBoolean1(6, v); }
    bool Konto3Podmiot1() const { return GetBoolean1(7); }
    void SetKonto3Podmiot1(bool v) { SetBoolean1(7, v); }
    bool KontoIndywidPodmiot2() const { return GetBoolean1(8); }
    void SetKontoIndywidPodmiot2(bool v) { SetBoolean1(8, v); }
};

class TZamowienieKSEF : public T_ZamowienieKSEF {
    WOX_CLASS(TZamowienieKSEF, T_ZamowienieKSEF)
public:
    explicit TZamowienieKSEF(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TZamowienieKSEF() override;
    // From a classic order: its buyer, texts, dates and gross total, and its goods and service
    // lines at their undiscounted prices.
    static TZamowienieKSEF* CreateZZamowienia(TZamowienie& zamowienie);

    TDane* Nabywca();
    TWoxList* Wiersze() const { return wiersze_; }
    int IleWierszy() const;
    TWierszZamowieniaKSEF* Wiersz(int i) const;
    // A new line numbered after the others, in the order's price mode, appended.
    TWierszZamowieniaKSEF* DodajWiersz();

    Currency SumaNetto() const;
    Currency SumaVAT() const;
    Currency SumaBrutto() const;

    // The invoice projects of kinds VAT and ZAL; a builder's refusal is raised with its text.
    TXMLFaktura ProjektFakturyVAT();
    TXMLFaktura ProjektFakturyZAL();

    void Changed() override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void Sumy(TSumy& totals) override;
    bool IsWystawiany() const override { return false; }
    bool IsKsefDocument() const override { return true; }
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    QString GetNazwaObiektu() override;

private:
    TXMLFaktura poczatekProjektu(const QString& rodzaj);
    TWoxList* wiersze_ = nullptr;
};

// The store "Zamówienia KSEF.wox" and its KSeF order at a position (nullptr outside the store
// or for an item of another class).
TBazaX1* BazaZamowienKSEF();
TZamowienieKSEF* ZamowienieKSEF(int Index);
void ZarejestrujZamowieniaKSEF();

// The windows of the KSeF order; the sales windows fill them at start.
struct TZamowieniaKSEFHooks {
    std::function<bool(TZamowienieKSEF& zamowienie)> EdytujZamowienie;
    std::function<bool(TWierszZamowieniaKSEF& wiersz)> EdytujWiersz;
};
extern TZamowieniaKSEFHooks ZamowieniaKSEFHooks;
