#pragma once
// Business trips ("Delegacje.wox", store 5): the trip order of one employee with its requested
// and granted advance, up to three journeys, per diems, lodging by bills or as a lump sum, the
// commuting lump sum, other expenses, the approved amount and the balance against the advance,
// and the cash entries (KW, KP) that pay the advance out, take back what was not spent and pay
// the reimbursement. The settlement figures are worked out by TRozliczenieDelegacji from the
// editor's fields; foreign per-diem rates come from the program's per-diem file.
//
//     std::unique_ptr<TDelegacja> d(new TDelegacja());
//     TDaneRozliczenia we = d->DaneRozliczenia();
//     TWynikRozliczenia wy = ObliczRozliczenie(we);
#include "store/woxDef_Items.h"

#include <QByteArray>
#include <array>
#include <functional>

class TBazaX1;
class TDane;
class TSlownik;
class TWoxList;

constexpr quint16 DelegacjaClassId = 10250;
constexpr int BazaDelegacjiNumer = 5;

#define DEL_BOOL(Name, I) \
    bool Name() const { return GetBoolean1(I); } \
    void Set##Name(bool v) { SetBoolean1(I, v); }
#define DEL_STR(Name, I) \
    QString Name() const { return GetString(I); } \
    void Set##Name(const QString& v) { SetString(I, v); }
#define DEL_DATE(Name, I) \
    TDateTime Name() const { return GetDateTime(I); } \
    void Set##Name(TDateTime v) { SetDateTime(I, v); }
#define DEL_CURR(Name, I) \
    Currency Name() const { return GetCurrency(I); } \
    void Set##Name(Currency v) { SetCurrency(I, v); }
#define DEL_INT(Name, I) \
    qint32 Name() const { return GetInteger(I); } \
    void Set##Name(qint32 v) { SetInteger(I, v); }

class T_Delegacja : public tWoxBigItem {
    WOX_CLASS(T_Delegacja, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    DEL_BOOL(Zagraniczna, 0)
    DEL_BOOL(Rozliczona, 1)
    DEL_BOOL(JestPrzejazd1, 2)
    DEL_BOOL(JestPrzejazd2, 3)
    DEL_BOOL(JestPrzejazd3, 4)
    DEL_BOOL(JestRyczaltNaDojazdy, 5)
    DEL_BOOL(JestRyczaltNaNoclegi, 6)
    DEL_BOOL(SaDiety, 7)
    DEL_BOOL(SaRachunki, 8)
    DEL_BOOL(SaPrzejazdy, 9)
    DEL_STR(Kraj, 0)
    DEL_STR(Numer, 1)
    DEL_STR(MiejsceSporzadzenia, 2)
    DEL_STR(MiejsceDelegowania, 3)
    DEL_STR(CelDelegowania, 4)
    DEL_STR(SrodekTransportu, 5)
    DEL_STR(Uwagi, 6)
    DEL_STR(Stanowisko, 7)
    DEL_STR(Wyjazd1, 8)
    DEL_STR(Przyjazd1, 9)
    DEL_STR(SrodekLokom1, 10)
    DEL_STR(Wyjazd2, 11)
    DEL_STR(Przyjazd2, 12)
    DEL_STR(SrodekLokom2, 13)
    DEL_STR(Wyjazd3, 14)
    DEL_STR(Przyjazd3, 15)
    DEL_STR(SrodekLokom3, 16)
    DEL_DATE(DataWystawienia, 0)
    DEL_DATE(TerminOd, 1)
    DEL_DATE(TerminDo, 2)
    DEL_DATE(DataWyplatyZaliczki, 3)
    DEL_DATE(TerminRozliczenia, 4)
    DEL_DATE(DAtaRozliczenia, 5)
    DEL_DATE(DAtaWyplaty, 6)
    DEL_DATE(Wyjazd1data, 7)
    DEL_DATE(Przyjazd1data, 8)
    DEL_DATE(Wyjazd2data, 9)
    DEL_DATE(Przyjazd2data, 10)
    DEL_DATE(Wyjazd3data, 11)
    DEL_DATE(Przyjazd3data, 12)
    DEL_CURR(StawkaDiety, 0)
    DEL_CURR(ZaliczkaWnioskowana, 1)
    DEL_CURR(ZaliczkaUdzielona, 2)
    DEL_CURR(PrzejazdyDojazdy, 3)
    DEL_CURR(Diety, 4)
    DEL_CURR(NoclegiWgRachunkow, 5)
    DEL_CURR(DojazdyRYczalt, 6)
    DEL_CURR(NoclegiRYczalt, 7)
    DEL_CURR(InneWgZalacznikow, 8)
    DEL_CURR(OgolemWYdatki, 9)
    DEL_CURR(DoWyplaty, 10)
    DEL_CURR(DoZwrotu, 11)
    DEL_CURR(Przejazd1, 12)
    DEL_CURR(Przejazd2, 13)
    DEL_CURR(Przejazd3, 14)
    // The approved amount is kept as a floating number of złoty in a date slot (420.5 for
    // 420.50 zł); Zatwierdzono() reads it as money.
    DEL_DATE(WydatkiZatwierdzone, 13)
    DEL_INT(PrzejazdKm1, 0)
    DEL_INT(PrzejazdKm2, 1)
    DEL_INT(PrzejazdKm3, 2)
};
#undef DEL_BOOL
#undef DEL_STR
#undef DEL_DATE
#undef DEL_CURR
#undef DEL_INT

// The rates of one country in the per-diem file.
struct TStawkaDiety {
    QString Waluta;
    Currency Dieta;
    Currency Nocleg;
};

// One journey as the settlement sees it.
struct TPrzejazdRozliczenia {
    bool Jest = false;
    TDateTime Wyjazd = 0, Przyjazd = 0;
    Currency Koszt;
};

// The inputs of the settlement: the editor's fields or a trip's stored ones.
struct TDaneRozliczenia {
    std::array<TPrzejazdRozliczenia, 3> Przejazdy;
    Currency StawkaDiety;
    bool SaDiety = false, RyczaltNaNoclegi = false, RyczaltNaDojazdy = false;
    Currency NoclegiWgRachunkow, InneWgZalacznikow, Zatwierdzono, ZaliczkaUdzielona;
};

// The trip's span and what follows from it (steps run separately by the editor).
struct TOkresDelegacji {
    TDateTime Od = 0, Do = 0;
    int Dni = 0;
    double Godziny = 0;    // the remaining hours, four decimals
    int PolowyDiet = 0;    // per diems in halves
    int Noclegi = 0;
    double IleDiet() const { return PolowyDiet / 2.0; }
};

struct TWynikRozliczenia {
    TOkresDelegacji Okres;
    Currency Diety, NoclegiRYczalt, DojazdyRYczalt;
    std::array<Currency, 3> KosztPrzejazdu;   // the shown cost: 0 for a journey not included
    Currency PrzejazdyDojazdy, OgolemWYdatki, DoWyplaty, DoZwrotu;
};

// Steps 1 to 4: the span over the included journeys, its days and hours, per diems and nights.
TOkresDelegacji OkresDelegacji(const TDaneRozliczenia& dane);
// Steps 2 to 4 for a given span (the editor's span edits typed by hand).
TOkresDelegacji OkresOdDo(TDateTime od, TDateTime doChwili);
int PolowyDiet(int dni, double godziny);
int IleNoclegow(TDateTime od, TDateTime doChwili);
// Steps 5 to 7, 9 to 11 over a span already known.
TWynikRozliczenia RozliczWOkresie(const TDaneRozliczenia& dane, const TOkresDelegacji& okres);
// The whole settlement.
TWynikRozliczenia ObliczRozliczenie(const TDaneRozliczenia& dane);
// The cost of a journey by private car.
Currency KosztKilometrowki(int km);

class TDelegacja : public T_Delegacja {
    WOX_CLASS(TDelegacja, T_Delegacja)
public:
    // Issued today, ordered for tomorrow and the day after, at the standard per-diem rate.
    explicit TDelegacja(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TDelegacja() override;

    // A new trip issued today with the source's employee, order texts and lump-sum choices;
    // its term keeps the source's distances from the date of issue.
    static TDelegacja* CreateKopia(TDelegacja& zrodlo);
    // The rates of a country in the per-diem file (an empty result when it has none).
    static TStawkaDiety StawkaDietyKraju(const QString& kraj);

    static Currency StawkaKilometrowki() { return Currency::fromUnits(11500); }
    int IleDni() const;
    QString OpisDoPrzelewu() const;
    Currency StandardowaStawkaDiety() const { return Currency::fromInt(45); }
    Currency StandardowaStawkaKilometrowki() const { return StawkaKilometrowki(); }
    Currency RyczaltZaNocleg() const { return Currency::fromUnits(675000); }
    Currency RyczaltNaDojazdy() const { return Currency::fromInt(9); }
    int IleRachunkow() const;
    int IlePrzejazdow() const;
    Currency Zatwierdzono() const;
    void SetZatwierdzono(Currency v);

    TDane* Pracownik();
    const TDane* Pracownik() const { return const_cast<TDelegacja*>(this)->Pracownik(); }
    QString ImieNazwiskoPracownika() const;

    TDaneRozliczenia DaneRozliczenia() const;
    // Writes the settlement figures that are stored.
    void ZapiszRozliczenie(const TWynikRozliczenia& wynik);

    void Rozlicz();
    bool DrukujRozliczenie();
    bool KWNaZaliczke();
    bool KPNaZwrotZaliczki();
    bool KWNaZwrotKosztow();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    TDateTime GetDataIndeksu() override { return DataWystawienia(); }
    QString GetNazwaIndeksu() override { return Numer(); }
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    TNumerowanie* GetNumerowanie() override;

private:
    bool wpisKasowy(bool kw, Currency kwota, const QString& prefiks, const QString& brak);

    TWoxList* rachunki_ = nullptr;
    TWoxList* przejazdy_ = nullptr;
};

// The windows and prints the trip record opens; empty ones leave the job undone.
struct TDelegacjeHooks {
    std::function<bool(TDelegacja& delegacja)> Edytuj;
    // The print engine's document print: table lines, job title, the texts Text1 … Text7.
    std::function<bool(TDelegacja& delegacja, const QStringList& wiersze, const QString& tytul,
                       const QStringList& teksty)>
        DrukujDokument;
};
extern TDelegacjeHooks DelegacjeHooks;

// The per-diem file's lines, read as Windows-1250 (a file larger than any such list is refused).
QStringList LiniePlikuDiet(const QByteArray& bajty);
// The rates of a country among the lines ("country=currency TAB per diem TAB lodging").
TStawkaDiety StawkaDietyZLinii(const QStringList& linie, const QString& kraj);
// The file of the program folder, else the copy that travels with the program; raises when
// neither can be read.
QStringList WczytajPlikDiet();

// The identity's countries dictionary "delegacje-kraje.wox", filled once from the per-diem
// file; made when the identity opens (in its folder unless another is given). nullptr when it
// could not be made.
void UtworzSlownikKrajow(const QString& folder = QString());
TSlownik* SlownikKrajow();

TBazaX1* BazaDelegacji();
// Registers the class and opens the store (once).
void ZarejestrujDelegacje();
