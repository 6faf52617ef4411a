#pragma once
// Late-payment interest counted day by day on an amount due, with the rates of each day taken
// from the built-in rate history; receivables joining the debt later and payments reducing it
// can be passed along. The result is a computation record that a payment demand or an interest
// note keeps inside itself and prints as a text table.
#include "store/WoxGenericList.h"

#include <vector>

class TFaktura;
class TwoxObjectList;

enum TRodzajOdsetek { odPodatkowe = 0, odPodatkowe50 = 1, odPodatkowe150 = 2, odCywilne = 3, odHandlowe = 4 };

constexpr quint16 ObliczeniaOdsetekClassId = 10767;

// One row of the rate history: percentages (8% is 8.0000) applying from Od on.
struct TStawkaOdsetek {
    TDateTime Od = 0;
    Currency Referencyjna, Lombardowa, Ustawowe, Handlowe, Podatkowe;
};
using TStawkiOdsetek = std::vector<TStawkaOdsetek>;

// Appends a row; with the civil, commercial and tax rates all 0 they follow from the reference rate.
void DodajStawkeOdsetek(TStawkiOdsetek& tabela, TDateTime od, Currency referencyjna, Currency ustawowe,
                        Currency handlowe, Currency podatkowe);
// The rate history, read once from the program's built-in table.
const TStawkiOdsetek& StawkiOdsetek();
// The last row applying on the day; zeros before the first.
TStawkaOdsetek StawkaNaDzien(TDateTime dzien);
QString NazwaRodzajuOdsetek(TRodzajOdsetek rodzaj);
bool OdsetkiPodatkowe(TRodzajOdsetek rodzaj);

struct TOdsetkiDnia {
    TDateTime Dzien = 0;
    Currency Stawka, Naleznosci, Wplaty;
    double OdsetkiDnia = 0, Narastajaco = 0;
};

class T_ObliczeniaOdsetek : public TwoxGenericItem {
    WOX_CLASS(T_ObliczeniaOdsetek, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool OK() const { return GetBoolean1(0); }
    void SetOK(bool v) { SetBoolean1(0, v); }
    Currency Kwota() const { return GetCurrency(0); }
    void SetKwota(Currency v) { SetCurrency(0, v); }
    Currency Odsetki() const { return GetCurrency(2); }
    void SetOdsetki(Currency v) { SetCurrency(2, v); }
    qint32 Dni() const { return GetInteger(1); }
    void SetDni(qint32 v) { SetInteger(1, v); }
    TDateTime DataOd() const { return GetDateTime(0); }
    void SetDataOd(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataDo() const { return GetDateTime(1); }
    void SetDataDo(TDateTime v) { SetDateTime(1, v); }
    QString Opis() const { return GetString(0); }
    void SetOpis(const QString& v) { SetString(0, v); }
};

class TObliczeniaOdsetek : public T_ObliczeniaOdsetek {
    WOX_CLASS(TObliczeniaOdsetek, T_ObliczeniaOdsetek)
public:
    using T_ObliczeniaOdsetek::T_ObliczeniaOdsetek;

    // Unrounded interest in złoty, the balance of each counted day and, with details, each day's row.
    double SumaOdsetek = 0;
    std::vector<Currency> Salda;
    std::vector<TOdsetkiDnia> Dzienne;

    QString TabelaObliczen() const;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
};

class TKalkulatorOdsetkowy {
public:
    // A new computation owned by wlasciciel (nullptr: the caller frees it). Items holds TNaleznosc
    // receivables and TWplata payments; anything else in it is skipped.
    static TObliczeniaOdsetek* Oblicz(TwoxSimpleObject* wlasciciel, TRodzajOdsetek rodzaj, Currency kwota,
                                      TDateTime termin, TDateTime doDnia, bool szczegoly, const TwoxObjectList* pozycje,
                                      bool zaokraglijDoZlotych);
    static Currency KwotaOdsetek(TRodzajOdsetek rodzaj, bool szczegoly, Currency kwota, TDateTime termin,
                                 TDateTime doDnia, const TwoxObjectList* pozycje, bool zaokraglijDoZlotych);
    // The invoice's gross total due on its payment date, with its payments, up to today.
    static TObliczeniaOdsetek* ObliczDlaFaktury(TwoxSimpleObject* wlasciciel, TRodzajOdsetek rodzaj, TFaktura* faktura,
                                                bool szczegoly);
    static Currency OdsetkiFaktury(TRodzajOdsetek rodzaj, TFaktura* faktura, bool szczegoly);
};

void ZarejestrujObliczeniaOdsetek();
