#pragma once
// A client's complaint about goods bought (TReklamacja): under the statutory warranty or a
// guarantee, with the demand, the deadline, an expert opinion, the resolution and its costs,
// linked to a sales invoice and its line.
#include "store/WoxGenericList.h"

#include <functional>

class TBazaX1;
class TDane;
class TFaktura;
class TTowar;
class TReklamacja;

constexpr quint16 ReklamacjaClassId = 11766;
constexpr int BazaReklamacjiNumer = 108;

// The complaint window "Zgłoszenie reklamacyjne" (filled at start); True when closed with "Gotowe".
struct TReklamacjeHooks {
    std::function<bool(TReklamacja& reklamacja)> OknoReklamacji;
};
extern TReklamacjeHooks ReklamacjeHooks;

class T_Reklamacja : public TwoxGenericItem {
    WOX_CLASS(T_Reklamacja, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
#define WOX_REK_S(N, I) \
    QString N() const { return GetString(I); } \
    void Set##N(const QString& v) { SetString(I, v); }
#define WOX_REK_D(N, I) \
    TDateTime N() const { return GetDateTime(I); } \
    void Set##N(TDateTime v) { SetDateTime(I, v); }
#define WOX_REK_C(N, I) \
    Currency N() const { return GetCurrency(I); } \
    void Set##N(Currency v) { SetCurrency(I, v); }
#define WOX_REK_B(N, I) \
    bool N() const { return GetBoolean1(I); } \
    void Set##N(bool v) { SetBoolean1(I, v); }
    WOX_REK_S(Numer, 0)
    WOX_REK_S(Naglowek, 1)
    WOX_REK_S(Tresc, 2)
    WOX_REK_S(ZadanieKlienta, 5)
    WOX_REK_S(TerminInfo, 6)
    WOX_REK_S(Towar, 7)
    WOX_REK_S(Ilosc, 8)
    WOX_REK_S(DowodZakupu, 9)
    WOX_REK_S(Zalatwienie, 10)
    WOX_REK_S(NumerPrzesylki, 11)
    WOX_REK_S(GUID_Faktury, 12)
    WOX_REK_S(GUID_Towaru, 13)
    WOX_REK_D(Data, 0)
    WOX_REK_D(DataZakupu, 1)
    WOX_REK_D(Termin, 2)
    WOX_REK_D(DataPrzyjecia, 3)
    WOX_REK_D(DataZalatwienia, 4)
    WOX_REK_D(DataUznania, 5)
    WOX_REK_D(DataOdmowy, 6)
    WOX_REK_D(DataOpiniiRzeczoznawcy, 7)
    WOX_REK_D(DataZwrotu, 8)
    WOX_REK_C(Wartosc, 0)
    WOX_REK_C(KosztObslugi, 1)
    WOX_REK_C(KwotaZwrotuCeny, 2)
    WOX_REK_C(KwotaZwrotuKosztow, 3)
    WOX_REK_C(KosztOpinii, 4)
    WOX_REK_C(KosztZwrotuTowaru, 5)
    WOX_REK_B(Przyjeto, 0)
    WOX_REK_B(OpiniaRzeczoznawcy, 1)
    WOX_REK_B(Zalatwione, 3)
    WOX_REK_B(Odmowa, 4)
    WOX_REK_B(Uznanie, 5)
    WOX_REK_B(Konsument, 6)
    WOX_REK_B(RzecznikKonsumenta, 7)
    WOX_REK_B(Rekojmia, 8)
    WOX_REK_B(Gwarancja, 9)
    WOX_REK_B(ZwrotCeny, 10)
    WOX_REK_B(ZwrotKosztowKlienta, 11)
    WOX_REK_B(ZwrotDoKlienta, 12)
#undef WOX_REK_S
#undef WOX_REK_D
#undef WOX_REK_C
#undef WOX_REK_B
};

class TReklamacja : public T_Reklamacja {
    WOX_CLASS(TReklamacja, T_Reklamacja)
public:
    // Dated today, deadline 14 days on, accepted for handling today.
    explicit TReklamacja(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // For a line of a sales invoice: its invoice, buyer, purchase date and the line. Not stored.
    static TReklamacja* CreateDlaTowaru(int mode, TwoxSimpleObject* owner, TTowar* towar);

    TDane* Klient();
    const TDane* Klient() const;
    void SetFaktura(TFaktura* faktura);
    using T_Reklamacja::SetTowar;
    void SetTowar(TTowar* towar);
    TFaktura* GetFaktura() const;
    TTowar* GetTowar() const;

    QString Status() const;
    QString Typ() const;
    Currency Koszt() const;
    QString NazwaTowaru() const;
    QString Nazwa() const { return QStringLiteral("Zgłoszenie reklamcyjne"); }
    QString NumerFaktury() const;
    TDateTime DataFaktury() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    TNumerowanie* GetNumerowanie() override;
};

TBazaX1* BazaReklamacji();
// The class with its template and the complaints' store (once).
void ZarejestrujReklamacje();
