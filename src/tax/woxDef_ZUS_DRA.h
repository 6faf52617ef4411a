#pragma once
// The ZUS DRA declaration of a self-employed payer who pays only for himself (store 101,
// "ZUS DRA.wox"): the inputs are kept in the typed stores of the record, the declaration's
// fields are read-only properties named after the form's parts and items, with the totals
// computed on reading. A declaration is made from a closed contributions month and written as
// the KEDU XML from the template "wzorce/ZUS/ZUS_DRA.xml" (the program folder's copy wins over
// the one built in).
//
//     TZUS_DRA* d = TZUS_DRA::ZeSkladek(skladki);   // refused for an open record
//     QString xml = d->GetXML();
#include "store/WoxGenericList.h"

#include <functional>

constexpr quint16 ZUS_DRAClassId = 24141;

class TSkladkiZUS;
class TZUS_DRA;

// The declaration's editor window ("ZUS DRA"), registered at start.
struct TZUS_DRAHooks {
    std::function<bool(TZUS_DRA&)> Okno;
};
extern TZUS_DRAHooks ZUS_DRAHooks;

// The declarations' store, made on first use.
TBazaX1* BazaZUS_DRA();
// Registers the declaration class (once).
void ZarejestrujZUS_DRA();
// The XML template's text: the program folder's file, else the built-in one.
QString WzorzecZUS_DRA();
// An amount as the KEDU schema writes it: no separators but the dot, always two decimals.
// What a DRA made here holds and what it leaves to the user, for its window.
QString UwagaDRA();
QString KwotaKEDU(Currency kwota);

class TZUS_DRA_Bazowy : public TwoxGenericItem {
    WOX_CLASS(TZUS_DRA_Bazowy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

#define DRA_TEKST(n, Name) \
    QString Name() const { return GetString(n); } \
    void Set##Name(const QString& v) { SetString(n, v); }
    DRA_TEKST(1, _KodTytulu1) DRA_TEKST(2, _KodTytulu2) DRA_TEKST(3, _KodTytulu3) DRA_TEKST(4, _NIP)
    DRA_TEKST(5, _REGON) DRA_TEKST(6, _PESEL) DRA_TEKST(7, _RodzajDowodu) DRA_TEKST(8, _NumerDowodu)
    DRA_TEKST(9, _NazwaSkrocona) DRA_TEKST(10, _Nazwisko) DRA_TEKST(11, _Imie) DRA_TEKST(12, _IdDokumentu)
    DRA_TEKST(13, _Decyzja) DRA_TEKST(14, UPO)
#undef DRA_TEKST
#define DRA_DATA(n, Name) \
    TDateTime Name() const { return GetDateTime(n); } \
    void Set##Name(TDateTime v) { SetDateTime(n, v); }
    DRA_DATA(0, _DataUrodzenia) DRA_DATA(1, _DataWypelnienia) DRA_DATA(2, _DataUtworzenia) DRA_DATA(3, DataUPO)
#undef DRA_DATA
#define DRA_FLAGA(n, Name) \
    bool Name() const { return GetBoolean1(n); } \
    void Set##Name(bool v) { SetBoolean1(n, v); }
    DRA_FLAGA(0, _PrzekroczonoRocznaPodstaweER) DRA_FLAGA(1, _XIp1_KsiazkaWgSkali) DRA_FLAGA(2, _XIp5_KsiazkaLiniowy)
    DRA_FLAGA(4, _XIp12_Ryczalt) DRA_FLAGA(5, _XIp14_PodstawaZeszlyRok) DRA_FLAGA(6, Zamknieta)
#undef DRA_FLAGA
#define DRA_LICZBA(n, Name) \
    qint32 Name() const { return GetInteger(n); } \
    void Set##Name(qint32 v) { SetInteger(n, v); }
    DRA_LICZBA(0, _Termin) DRA_LICZBA(1, _Numer) DRA_LICZBA(2, _Rok) DRA_LICZBA(3, _Miesiac) DRA_LICZBA(4, _Ubezpieczonych)
    DRA_LICZBA(5, _LiczbaPomostowych) DRA_LICZBA(6, _LiczbaStanowiskSzczegolnych)
#undef DRA_LICZBA
#define DRA_KWOTY(X) \
    X(0, _StopaWypadkowe) X(1, _ChoroboweUbezpieczony) X(2, _WypadkoweUbezpieczony) X(3, _ChorobowePlatnik) \
    X(4, _WypadkowePlatnik) X(5, _EmerytalneUbezpieczony) X(6, _RentoweUbezpieczony) X(7, _EmerytalnePlatnik) \
    X(8, _RentowePlatnik) X(9, _FP) X(10, _FGSP) X(11, _ZdrowotnePlatnik) X(12, _ZdrowotneUbezpieczony) \
    X(13, _Vp1_WyplaconeChorobowe) X(14, _Vp2_WynagrodzeniePlatnikaOdChorobowego) X(15, _Vp3_WyplaconeWypadkowe) \
    X(16, _PodstawaWymiaruEmerytalneRentowe) X(17, _PodstawaWymiaruChorobowe) X(18, _PodstawaWymiaruWypadkowe) \
    X(19, _PodstawaWymiaruZdrowotne) X(20, _XIp2_DochodMiesiacPoprzedni) X(21, _XIp3_PodstawaZdrowotne) \
    X(22, _XIp4_SkladkaZdrowotna) X(23, _XIp6_DochodMiesiacPoprzedni) X(24, _XIp7_PodstawaZdrowotne) \
    X(25, _XIp8_SkladkaZdrowotna) X(26, _XIp13_PrzychodyTenRok) X(27, _XIp15_PrzychodyZeszlyRok) \
    X(28, _XIp16_PodstawaZdrowotne) X(29, _XIp17_SkladkaZdrowotna)
#define DRA_KWOTA(n, Name) \
    Currency Name() const { return GetCurrency(n); } \
    void Set##Name(Currency v) { SetCurrency(n, v); }
    DRA_KWOTY(DRA_KWOTA)
#undef DRA_KWOTA
};

class TZUS_DRA : public TZUS_DRA_Bazowy {
    WOX_CLASS(TZUS_DRA, TZUS_DRA_Bazowy)
public:
    using TZUS_DRA_Bazowy::TZUS_DRA_Bazowy;

    // A new declaration: filled and created today, number 1, due-date code 6, one insured.
    static TZUS_DRA* Utworz(TwoxSimpleObject* owner = nullptr);
    // A new declaration for the month of a closed contributions record, filled from it; a
    // missing or open record is refused.
    static TZUS_DRA* ZeSkladek(TSkladkiZUS* skladki);

    // Fills the declaration from the contributions record of its month and the own company;
    // refused outside 2022-2099 and months 1-12; stops without change when the record's editor
    // is declined.
    virtual void WstawZeSkladek();
    // The record as it is filled from (the contributions editor already accepted).
    void WstawZRekordu(const TSkladkiZUS& z);

    QString GetXML() override;
    bool EdytujProsto() override;
    bool IsWystawiany() const override { return false; }
    QString GetNazwaObiektu() override;

    // ---- The declaration's fields ----
    QString appProducent() const;
    QString appProgram() const;
    QString appWersja() const;
    QString dataUtworzenia() const;
    QString idDokumentu() const;
    QString dataWypelnienia() const;
    QString Ip1_Termin() const { return QString::number(_Termin()); }
    QString Ip2p1_NN() const;
    QString Ip2p2_RRRRMM() const;
    QString Ip5_Decyzja() const { return _Decyzja(); }
    QString IIp1_NIP() const { return _NIP(); }
    QString IIp2_REGON() const { return _REGON(); }
    QString IIp3_PESEL() const { return _PESEL(); }
    QString IIp4_RodzajDowodu() const { return _RodzajDowodu(); }
    QString IIp5_NumerDowodu() const { return _NumerDowodu(); }
    QString IIp6_NazwaSkrocona() const { return _NazwaSkrocona(); }
    QString IIp7_Nazwisko() const { return _Nazwisko(); }
    QString IIp8_Imie() const { return _Imie(); }
    QString IIp9_DataUrodzenia() const;
    qint32 IIIp1_Ubezpieczonych() const { return _Ubezpieczonych(); }
    Currency IIIp3_StopaWypadkowe() const { return _StopaWypadkowe(); }
    Currency IVp1_Emerytalne() const { return IVp4_EmerytalneUbezpieczony() + IVp7_EmerytalnePlatnik(); }
    Currency IVp2_Rentowe() const { return IVp5_RentoweUbezpieczony() + IVp8_RentowePlatnik(); }
    Currency IVp3_EmerytalneRentowe() const { return IVp1_Emerytalne() + IVp2_Rentowe(); }
    Currency IVp4_EmerytalneUbezpieczony() const { return _EmerytalneUbezpieczony(); }
    Currency IVp5_RentoweUbezpieczony() const { return _RentoweUbezpieczony(); }
    Currency IVp6() const { return IVp4_EmerytalneUbezpieczony() + IVp5_RentoweUbezpieczony(); }
    Currency IVp7_EmerytalnePlatnik() const { return _EmerytalnePlatnik(); }
    Currency IVp8_RentowePlatnik() const { return _RentowePlatnik(); }
    Currency IVp9() const { return IVp7_EmerytalnePlatnik() + IVp8_RentowePlatnik(); }
    Currency IVp19_Chorobowe() const { return IVp22_ChoroboweUbezpieczony() + IVp25_ChorobowePlatnik(); }
    Currency IVp20_Wypadkowe() const { return IVp23_WypadkoweUbezpieczony() + IVp26_WypadkowePlatnik(); }
    Currency IVp21_ChoroboweWypadkowe() const { return IVp19_Chorobowe() + IVp20_Wypadkowe(); }
    Currency IVp22_ChoroboweUbezpieczony() const { return _ChoroboweUbezpieczony(); }
    Currency IVp23_WypadkoweUbezpieczony() const { return _WypadkoweUbezpieczony(); }
    Currency IVp24() const { return IVp22_ChoroboweUbezpieczony() + IVp23_WypadkoweUbezpieczony(); }
    Currency IVp25_ChorobowePlatnik() const { return _ChorobowePlatnik(); }
    Currency IVp26_WypadkowePlatnik() const { return _WypadkowePlatnik(); }
    Currency IVp27() const { return IVp25_ChorobowePlatnik() + IVp26_WypadkowePlatnik(); }
    Currency IVp37_SpoleczneDoZaplaty() const { return IVp6() + IVp9() + IVp24() + IVp27(); }
    Currency VIp1_ZdrowotnePlatnik() const { return _ZdrowotnePlatnik(); }
    Currency VIp2_ZdrowotneUbezpieczony() const { return _ZdrowotneUbezpieczony(); }
    Currency VIp5_Zdrowotne() const { return VIp1_ZdrowotnePlatnik() + VIp2_ZdrowotneUbezpieczony(); }
    Currency VIp7_Zdrowotne() const { return VIp5_Zdrowotne(); }
    Currency VIIp1_FP() const { return _FP(); }
    Currency VIIp2_FGSP() const { return _FGSP(); }
    Currency VIIp3_FP_FGSP() const { return VIIp1_FP() + VIIp2_FGSP(); }
    Currency IXp1_DoZwrotu() const;
    Currency IXp2_DoZaplaty() const;
    QString Xp1p1_KodTytulu1() const { return _KodTytulu1(); }
    QString Xp1p2_KodTytulu2() const { return _KodTytulu2(); }
    QString Xp1p3_KodTytulu3() const { return _KodTytulu3(); }
    Currency Xp2_PodstawaWymiaruEmerytalneRentowe() const { return _PodstawaWymiaruEmerytalneRentowe(); }
    Currency Xp3_PodstawaWymiaruChorobowe() const { return _PodstawaWymiaruChorobowe(); }
    Currency Xp4_PodstawaWymiaruWypadkowe() const { return _PodstawaWymiaruWypadkowe(); }
    Currency Xp5_PodstawaWymiaruZdrowotne() const { return _PodstawaWymiaruZdrowotne(); }
    QString Xp6_PrzekroczonoRocznaPodstaweER() const;
    QString XIp1_KsiazkaWgSkali() const { return prawda(_XIp1_KsiazkaWgSkali()); }
    Currency XIp2_DochodMiesiacPoprzedni() const { return _XIp2_DochodMiesiacPoprzedni(); }
    Currency XIp3_PodstawaZdrowotne() const { return _XIp3_PodstawaZdrowotne(); }
    Currency XIp4_SkladkaZdrowotna() const { return _XIp4_SkladkaZdrowotna(); }
    QString XIp5_KsiazkaLiniowy() const { return prawda(_XIp5_KsiazkaLiniowy()); }
    Currency XIp6_DochodMiesiacPoprzedni() const { return _XIp6_DochodMiesiacPoprzedni(); }
    Currency XIp7_PodstawaZdrowotne() const { return _XIp7_PodstawaZdrowotne(); }
    Currency XIp8_SkladkaZdrowotna() const { return _XIp8_SkladkaZdrowotna(); }
    QString XIp12_Ryczalt() const { return prawda(_XIp12_Ryczalt()); }
    Currency XIp13_PrzychodyTenRok() const { return _XIp13_PrzychodyTenRok(); }
    QString XIp14_PodstawaZeszlyRok() const { return prawda(_XIp14_PodstawaZeszlyRok()); }
    Currency XIp15_PrzychodyZeszlyRok() const { return _XIp15_PrzychodyZeszlyRok(); }
    Currency XIp16_PodstawaZdrowotne() const { return _XIp16_PodstawaZdrowotne(); }
    Currency XIp17_SkladkaZdrowotna() const { return _XIp17_SkladkaZdrowotna(); }
    QString Formula() const;
    QString Status() const;

private:
    static QString prawda(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    TZUS_DRA* ja() const { return const_cast<TZUS_DRA*>(this); }
    Currency sumaDoRozliczenia() const { return IVp37_SpoleczneDoZaplaty() + VIp7_Zdrowotne() + VIIp3_FP_FGSP(); }
};
