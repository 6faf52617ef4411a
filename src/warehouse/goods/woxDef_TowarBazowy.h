#pragma once
// The goods record: one record class for a catalogue item and for a line of a trade document.
// T_Towar names the stored fields (their store and index are the stored record format and never
// move); TTowarBazowy adds what every list, editor, print and total computes from them: the
// price after discount, the line's net, VAT and gross as the document shows them, the VAT
// register kind, the promotion fund, weights and the KSeF rate kind.
//
// A line learns about its document only through TWlascicielPozycji, which the documents (and
// the workshop and service orders) implement: the record sits below the documents.
#include "core/woxDaneTeksty.h"
#include "core/woxWspolne.h"
#include "store/WoxGenericList.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"

#include <QString>
#include <QStringList>

// ---- Enumerations stored on goods records and purchase documents (ordinals are stored) ----

enum TKsiegowanieZakupu : quint8 {
    kzZwyklyZakup,
    kzZakup50procVAT,
    kzZakupSrodkaTrwalego,
    kzNabycieUEtowary,
    kzImportUslugzUE,
    kzImportUslugzPozaUE,
    kzOdwrotneObciazenie,
    kzBrutto,
    kzNieKsieguj,
    kzProporcja,
    kzZakup75procSamochodST,
    kzZakup20procSamochodPozaST,
    kzZaliczka_FaZaliczkowa,
    kzZaliczka_FaKoncowa,
    kzZakupSamochodu50procVAT,
};
inline constexpr int LiczbaKsiegowanZakupu = kzZakupSamochodu50procVAT + 1;
// Only the low seven bits count; an unknown kind reads as "nie księguj".
QString NazwaKsiegowaniaZakupu(int Kind);

enum TFunduszPromocji : quint8 {
    fpNIC,
    fpMleka,
    fpMiesaWieprzowego,
    fpMiesaWolowego,
    fpMiesaKonskiego,
    fpMiesaOwczego,
    fpZiarnaZboz,
    fpOwocowWarzyw,
    fpMiesaDrobiowego,
    fpRyb,
    fpRoslinOleistych,
};
inline constexpr int LiczbaFunduszyPromocji = fpRoslinOleistych + 1;
QString NazwaFunduszuPromocji(int Fund);
// The fund of a PKWiU code ("01.41.20.0"); fpNIC for any other or malformed code.
TFunduszPromocji FunduszZPKWiU(const QString& PKWiU);
// The code as one number (a x 1000000 + b x 10000 + c x 100 + d); 0 when it does not parse.
qint64 KodPKWiU(const QString& PKWiU);

// Which price of a goods item a document puts on its lines (the document's price type).
enum TTypCeny : quint8 {
    tcNieUstawiaj,
    tcCena1,
    tcCena2,
    tcCena3,
    tcCenaBrutto,
    tcCenaEUR,
    tcCenaZakupu,
    tcCenaEwidencyjna,
};

// Net, VAT and gross of one line.
struct TSumyPozycji {
    Currency Netto;
    Currency VAT;
    Currency Brutto;
    bool operator==(const TSumyPozycji&) const = default;
};

// What a line needs to know of the record that holds it, read in one call. A record that
// holds lines and is no trade document (a workshop order) sets only WgCenBrutto.
struct TCechyDokumentu {
    bool Dokument = false;            // a trade document (the document base)
    bool Faktura = false;             // a sales-invoice family document
    bool Korekta = false;             // a correction: lines count after minus before
    bool WgCenBrutto = false;         // lines priced gross
    bool VatDlaKazdejPozycji = false; // VAT rounded per line
    bool CenyDokladne = false;        // goes to KSeF or has a KSeF number: prices keep 4 decimals
    bool VatMarza = false;            // a VAT-margin invoice
    bool Walutowy = false;            // in a foreign currency with a rate
    int Waluta = 0;                   // currency number, 0 złoty
    Currency Kurs;                    // the document's rate for JednostkiKursu units
    int JednostkiKursu = 1;           // 100 for currencies quoted per hundred (HUF, JPY, ISK)
    // Document kinds the line's booking and pricing rules ask about.
    bool Zakup = false;               // purchase or cost (the purchase family or the farm invoice)
    bool ZakupKoszt = false;          // the purchase and cost family
    bool Kosztowa = false;            // a cost document
    bool RR = false;                  // a farm-purchase invoice
    bool Sprzedaz = false;            // a sales document
    bool Eksport = false;
    bool WDT = false;
    bool Unijna = false;              // FakturaUnijna
    bool Uslugi = false;              // an EU invoice for services
    bool OdwrotneObciazenie = false;
    bool Zamowienie = false;          // an order
    bool Remanent = false;            // a stocktaking document
    bool ZamykajacaZaliczki = false;  // closes advance invoices
    Currency ProporcjaProcent;        // the deduction proportion of a purchase document
    Currency RabatNabywcy;            // the buyer's discount percent
    TTypCeny TypCeny = tcNieUstawiaj;
};

// An object that derives from this and holds lines answers JakoWlascicielPozycji() with itself.
class TWlascicielPozycji {
public:
    virtual ~TWlascicielPozycji() = default;
    virtual TCechyDokumentu CechyDlaPozycji() const = 0;
    // The document's "SposobLiczeniaFaktury" text.
    virtual QString SposobLiczeniaDlaPozycji() const { return {}; }
    // The document's amount in złoty (its own rounding of the currency rate).
    virtual Currency NaZloteDlaPozycji(Currency amount) const { return amount; }
    // The GUID of the goods item that takes the stock of the given warehouse item on the
    // receiving side (a move between warehouses); empty for every other record.
    virtual QString DrugiGUIDDlaPozycji(const QString& guidTowaru) const
    {
        Q_UNUSED(guidTowaru);
        return {};
    }
};

// Bits of a line's BrakWKSEF.
enum TBrakWKSEF : qint32 {
    bkWiersz = 1,    // no row at all: the line carries a sum the file states without rows
    bkIlosc = 2,     // no quantity (P_8B)
    bkCena = 4,      // no unit price (P_9A/P_9B)
    bkWartosc = 8,   // no value (P_11/P_11A)
    bkStawka = 16,   // no rate (P_12)
};

class T_Towar : public TwoxGenericItem {
    WOX_CLASS(T_Towar, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    // Text store
    QString PKWiU() const { return GetString(2); }
    void SetPKWiU(const QString& v) { SetString(2, v); }
    QString jm() const { return GetString(3); }
    void Setjm(const QString& v) { SetString(3, v); }
    QString EAN() const { return GetString(4); }
    void SetEAN(const QString& v) { SetString(4, v); }
    QString Dostawca() const { return GetString(7); }
    void SetDostawca(const QString& v) { SetString(7, v); }
    QString Opakowanie() const { return GetString(8); }
    void SetOpakowanie(const QString& v) { SetString(8, v); }
    QString Uwagi() const { return GetString(9); }
    void SetUwagi(const QString& v) { SetString(9, v); }
    QString Zalaczniki() const { return GetString(10); }
    void SetZalaczniki(const QString& v) { SetString(10, v); }
    QString Mechanik() const { return GetString(11); }
    void SetMechanik(const QString& v) { SetString(11, v); }
    QString GUID_Magazynu() const { return GetString(12); }
    void SetGUID_Magazynu(const QString& v) { SetString(12, v); }
    QString SN() const { return GetString(13); }
    void SetSN(const QString& v) { SetString(13, v); }
    QString WWW() const { return GetString(14); }
    void SetWWW(const QString& v) { SetString(14, v); }
    QString CN() const { return GetString(15); }
    void SetCN(const QString& v) { SetString(15, v); }
    QString GTU() const { return GetString(18); }
    void SetGTU(const QString& v) { SetString(18, v); }
    QString Indeks() const { return GetString(19); }
    void SetIndeks(const QString& v) { SetString(19, v); }
    QString IndeksDostawcy() const { return GetString(20); }
    void SetIndeksDostawcy(const QString& v) { SetString(20, v); }
    QString GUID_produktu() const { return GetString(21); }
    void SetGUID_produktu(const QString& v) { SetString(21, v); }
    QString DrugiGUID_Magazynu() const { return GetString(22); }
    void SetDrugiGUID_Magazynu(const QString& v) { SetString(22, v); }
    QString GUID_Procedury() const { return GetString(25); }
    void SetGUID_Procedury(const QString& v) { SetString(25, v); }
    QString Marka() const { return GetString(26); }
    void SetMarka(const QString& v) { SetString(26, v); }
    QString PKOB() const { return GetString(27); }
    void SetPKOB(const QString& v) { SetString(27, v); }
    QString IdStawkiKSEF() const { return GetString(28); }
    void SetIdStawkiKSEF(const QString& v) { SetString(28, v); }

    // Money store
    Currency Cena() const { return GetCurrency(0); }
    void SetCena(Currency v) { SetCurrency(0, v); }
    Currency StawkaVAT() const { return GetCurrency(1); }
    void SetStawkaVAT(Currency v) { SetCurrency(1, v); }
    Currency _Ilosc_Startowa() const { return GetCurrency(2); }
    void Set_Ilosc_Startowa(Currency v) { SetCurrency(2, v); }
    Currency CenaEwidencyjna() const { return GetCurrency(3); }
    void SetCenaEwidencyjna(Currency v) { SetCurrency(3, v); }
    Currency _CenaZakupu() const { return GetCurrency(4); }
    void Set_CenaZakupu(Currency v) { SetCurrency(4, v); }
    Currency CenaPrzedKorekta() const { return GetCurrency(5); }
    void SetCenaPrzedKorekta(Currency v) { SetCurrency(5, v); }
    Currency StawkaVATPrzedKorekta() const { return GetCurrency(6); }
    void SetStawkaVATPrzedKorekta(Currency v) { SetCurrency(6, v); }
    Currency IloscPrzedKorekta() const { return GetCurrency(7); }
    void SetIloscPrzedKorekta(Currency v) { SetCurrency(7, v); }
    Currency Cena2() const { return GetCurrency(8); }
    void SetCena2(Currency v) { SetCurrency(8, v); }
    Currency Cena3() const { return GetCurrency(9); }
    void SetCena3(Currency v) { SetCurrency(9, v); }
    Currency CenaEUR() const { return GetCurrency(10); }
    void SetCenaEUR(Currency v) { SetCurrency(10, v); }
    Currency KwotaAkcyzy() const { return GetCurrency(19); }
    void SetKwotaAkcyzy(Currency v) { SetCurrency(19, v); }
    Currency RabatKwotowy() const { return GetCurrency(20); }
    void SetRabatKwotowy(Currency v) { SetCurrency(20, v); }
    Currency RabatPrzedKorektaKwotowy() const { return GetCurrency(21); }
    void SetRabatPrzedKorektaKwotowy(Currency v) { SetCurrency(21, v); }

    // Flags
    bool _Usluga() const { return GetBoolean1(0); }
    bool _SaRuchy() const { return GetBoolean1(5); }
    void Set_SaRuchy(bool v) { SetBoolean1(5, v); }
    bool Zaliczka() const { return GetBoolean1(6); }
    void SetZaliczka(bool v) { SetBoolean1(6, v); }

    // Integers
    qint32 RodzajRyczalt() const { return GetInteger(1); }
    void SetRodzajRyczalt(qint32 v) { SetInteger(1, v); }
    // What the e-invoice row a line was read from did not state (TBrakWKSEF bits): written
    // back, the line leaves out what the file left out.
    qint32 BrakWKSEF() const { return GetInteger(11); }
    void SetBrakWKSEF(qint32 v) { SetInteger(11, v); }

    // Dates
    TDateTime _DataZakupu() const { return GetDateTime(0); }
    void Set_DataZakupu(TDateTime v) { SetDateTime(0, v); }
    TDateTime SprzedazDo() const { return GetDateTime(4); }
    void SetSprzedazDo(TDateTime v) { SetDateTime(4, v); }
    TDateTime SprzedazOd() const { return GetDateTime(5); }
    void SetSprzedazOd(TDateTime v) { SetDateTime(5, v); }
    TDateTime DataUboju() const { return GetDateTime(10); }
    void SetDataUboju(TDateTime v) { SetDateTime(10, v); }
    TDateTime DataPrzeceny() const { return GetDateTime(10); }
    void SetDataPrzeceny(TDateTime v) { SetDateTime(10, v); }
    TDateTime OdrebnaDataSprzedazy() const { return GetDateTime(11); }
    void SetOdrebnaDataSprzedazy(TDateTime v) { SetDateTime(11, v); }
    TDateTime OdrebnaDataPrzedKorSprz() const { return GetDateTime(12); }
    void SetOdrebnaDataPrzedKorSprz(TDateTime v) { SetDateTime(12, v); }
};

class TTowarBazowy : public T_Towar {
    WOX_CLASS(TTowarBazowy, T_Towar)
public:
    using T_Towar::T_Towar;

    // The generic item, then each field in this order (the quantity through the virtual setter).
    // No default rate: the rate given is the rate kept.
    static TTowarBazowy* CreateZDanych(const QString& Nazwa, Currency Ilosc, const QString& jm, Currency Cena,
                                       Currency StawkaVAT, const QString& EAN, const QString& OpisTowaru,
                                       Currency RabatProcent, const QString& Grupa, bool Usluga);
    void WypelnijZDanych(const QString& Nazwa, Currency Ilosc, const QString& jm, Currency Cena, Currency StawkaVAT,
                         const QString& EAN, const QString& OpisTowaru, Currency RabatProcent, const QString& Grupa,
                         bool Usluga);

    // ---- Virtual slots the document line overrides ----
    virtual Currency GetCenaZakupu() const;
    virtual Currency GetIlosc() const;
    virtual void SetIlosc(Currency value);
    virtual bool GetUsluga() const;
    virtual Currency GetCenaPoRabacie() const;
    virtual Currency CenaPrzedKorektaPoRabacie() const;
    // Whether GetIlosc and GetCenaZakupu answer this line's stored values (as here), so that a
    // total may read those with the rest in one pass.
    virtual bool IloscICenaZakupuZZapisu() const { return true; }

    // The owner as a line sees it; empty features for a catalogue item.
    TWlascicielPozycji* Dokument() const;
    TCechyDokumentu Cechy() const;

    // ---- Published values ----
    QString Nazwa() const { return GetString(0); }
    void SetNazwa(const QString& v) { SetString(0, v); }
    Currency Ilosc() const { return GetIlosc(); }
    void SetIloscProp(Currency v) { SetIlosc(v); }
    QString IloscStr() const;
    QString RabatStr() const;
    QString EANstr() const;
    QString StawkaVATstr() const;
    QString StawkaVATksef() const;
    Currency CenaPoRabacie() const { return GetCenaPoRabacie(); }
    Currency PrzedKorWartosc() const;
    bool WgCenBrutto() const;
    bool VatDlaPozycji() const;
    Currency Wartosc() const;
    Currency WartoscNaFakturze() const;
    Currency DrugaWartoscNaFakturze() const;
    Currency VATnaFakturze() const;
    Currency NettoNaFakturze() const;
    Currency BruttoNaFakturze() const;
    Currency KwotaPrzedKorVAT() const;
    QString OpisTowaru() const { return GetString(1); }
    void SetOpisTowaru(const QString& v) { SetString(1, v); }
    QString Grupa() const;
    void SetGrupa(const QString& v) { SetString(6, v); }
    QString Podgrupa() const;
    bool Usluga() const { return GetUsluga(); }
    void SetUsluga(bool v) { SetBoolean1(0, v); }
    TKsiegowanieZakupu KsiegowanieZakupu() const;
    void SetKsiegowanieZakupu(TKsiegowanieZakupu v) { SetInteger(8, v); }
    TRodzajKsiazka RodzajKsiazka() const;
    void SetRodzajKsiazka(TRodzajKsiazka v) { SetInteger(2, v); }
    TKsiegowanieVAT7 V7() const;
    void SetV7(TKsiegowanieVAT7 v) { SetInteger(9, v); }
    qint32 Ryczalt() const { return GetInteger(1); }
    void SetRyczalt(qint32 v) { SetInteger(1, v); }
    Currency RabatProcent() const { return zPrzeszlosci(12, 1); }
    void SetRabatProcent(Currency v) { ustawZPrzeszlosci(12, 1, v); }
    Currency RabatPrzedKorektaProc() const { return zPrzeszlosci(13, 2); }
    void SetRabatPrzedKorektaProc(Currency v) { ustawZPrzeszlosci(13, 2, v); }
    Currency MnoznikRabatu() const;
    Currency MnoznikRabatuPrzedKorekta() const;
    Currency WartoscWgCenyZakupu() const;
    Currency WartoscWgCenyEwidencyjnej() const;
    Currency StanMinimum() const { return zPrzeszlosci(14, 3); }
    void SetStanMinimum(Currency v) { ustawZPrzeszlosci(14, 3, v); }
    Currency WagaJednostkowa() const { return zPrzeszlosci(15, 6); }
    void SetWagaJednostkowa(Currency v) { ustawZPrzeszlosci(15, 6, v); }
    Currency WagaOpakowania() const { return zPrzeszlosci(16, 7); }
    void SetWagaOpakowania(Currency v) { ustawZPrzeszlosci(16, 7, v); }
    Currency SztywnaCenaBrutto() const { return zPrzeszlosci(17, 8); }
    void SetSztywnaCenaBrutto(Currency v) { ustawZPrzeszlosci(17, 8, v); }
    Currency KGO() const { return zPrzeszlosci(18, 9); }
    void SetKGO(Currency v) { ustawZPrzeszlosci(18, 9, v); }
    Currency WagaNetto() const;
    Currency WagaBrutto() const;
    QString WagaNettoKg() const;
    QString WagaBruttoKg() const;
    QString WagaBruttoIfKg() const;
    QString WagaNettoBruttoKg() const;
    QString OpisVAT() const;
    QString OpisKsiazka() const;
    QString OpisRyczalt() const;
    QString OpisZakup() const;
    QString OpisStawkiVAT() const { return StawkaVATstr(); }
    QString Kod() const { return EANstr(); }
    void SetKod(const QString& v) { SetString(4, v); }
    QString TypTowaru() const;
    TFunduszPromocji FunduszPromocji() const;
    void SetFunduszPromocji(TFunduszPromocji v) { SetInteger(10, v); }
    QString NazwaFunduszuPromocjiText() const { return NazwaFunduszuPromocji(FunduszPromocji()); }
    QString KrotkaNazwaFunduszuPromocji() const;
    Currency StawkaKgFunduszu() const;
    Currency StawkaProcFunduszu() const;
    QString KrajPochodzenia() const;
    QString KrajPochodzeniaEAN() const;
    QString LiteraStawki() const;
    TTypStawkiKSEF TypStawkiKSEF() const { return TStawkaKSEF::Rozpoznaj(IdStawkiKSEF(), StawkaVAT()); }
    void SetTypStawkiKSEF(TTypStawkiKSEF v);
    QString idTypuStawkiKSEF() const { return TStawkaKSEF::Kod(TypStawkiKSEF()); }

    // ---- Line sums ----
    virtual void Sumy(TSumyPozycji& sumy) const;
    TSumyPozycji SumyPozycji() const;
    TSumyPozycji SumyPozycjiPLN() const;
    TSumyPozycji SumyPrzedKorektaPozycji() const;
    TSumyPozycji SumyPrzedKorektaPozycjiPLN() const;

    TIndeks* BuildIndeks() override;
    bool IsWystawiany() const override { return false; }
    QString GetTekstDoCzytania() override;
    QString GetNazwaObiektu() override { return Nazwa(); }

protected:
    // Derives the register kind only for document lines (the document line class says so).
    virtual bool JestPozycjaDokumentu() const { return false; }
    // VAT of a value at a rate by the line-VAT rules (gross or net pricing, margin, rounding).
    Currency vatWartosci(const TCechyDokumentu& c, Currency wartosc, Currency stawka) const;
    // The price rounding of a document line (grosze, or four decimals for KSeF).
    Currency zaokraglijCene(const TCechyDokumentu& c, Currency cena) const;
    TSumyPozycji sumyZ(const TCechyDokumentu& c, Currency wartosc, Currency stawka) const;
    TSumyPozycji naZlote(const TCechyDokumentu& c, TSumyPozycji s) const;

private:
    Currency zPrzeszlosci(int money, int date) const;
    void ustawZPrzeszlosci(int money, int date, Currency v);
};

// Four-decimal fixed-point product and quotient, ties to the even last digit (the scale the
// record's arithmetic uses); the quotient raises on a zero divisor.
Currency IloczynKwot(Currency a, Currency b);
Currency IlorazKwot(Currency a, Currency b);

// An amount at a rate quoted for `jednostki` units of the currency, in złoty rounded to grosze.
Currency KwotaWZlotych(Currency kwota, Currency kurs, int jednostki);

// Registers the goods record classes (no class id: the document line carries it).
void ZarejestrujTowarBazowy();
