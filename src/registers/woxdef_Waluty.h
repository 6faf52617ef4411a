#pragma once
// The program's fixed table of 18 currencies, the lookups between currency numbers, ISO
// codes and names, conversions between currencies, amount texts with the currency code, and
// the NBP table A average rate of a currency for a day. Each day's table is fetched once
// from the rate service and kept as a text file in the "waluty" folder.
#include "core/woxTypes.h"

#include <QString>
#include <vector>

class TCustomWoxStrings;
#include "core/woxGly.h"

constexpr int IloscWalut = 18;

// Table columns by position 0-17.
int JednostkiWaluty(int Indeks);
int NumerWaluty(int Indeks);
int KodISOWaluty(int Indeks);
int KodKrajuWaluty(int Indeks);
QString NazwaWaluty(int Indeks);
QString SymbolWaluty(int Indeks);
QString KrajWaluty(int Indeks);

// Position by currency number, ISO numeric code or country code; złoty when none matches.
int IndeksWgKodu(int Kod);
// Position by the ISO letter code, exactly as written; raises "Nieznany kod waluty" otherwise.
int IndeksWgSymbolu(const QString& Symbol);
// "EUR euro europejskie" … with the currency number as each item's value.
void WypelnijListeWalut(TCustomWoxStrings& Strings);

class TWaluta {
public:
    explicit TWaluta(int Indeks);
    virtual ~TWaluta() = default;
    void Inicjuj(int Indeks);

    qint32 KodKraju = 0;
    qint32 Numer = 0;
    qint32 KodISO = 0;
    qint32 Jednostki = 1;
    QString Kraj;
    QString Nazwa;
    QString Symbol;
    quint8 Indeks = 0;

    virtual Currency GetKurs(TDateTime Day);
    virtual Currency GetKursDnia(TDateTime Day);
    virtual Currency Przelicz(int DoNumeru, Currency* KursZ, Currency* KursDo, Currency Amount);
    virtual Currency PrzeliczNaPLN(Currency Amount);
    static TWaluta* WgKodu(int Kod);
    static TWaluta* WgNumeru(quint8 Indeks);

    Currency KursBiezacy() { return GetKurs(0); }
    TWoxGlyph GetGlyphFlagi() const;
    QString TekstKwoty(Currency Amount) const;
    QString TekstKwotyDokladnej(Currency Amount) const;
};

// The currency of a record that keeps only its number: found once, found again when the number
// changes.
class TWalutaRekordu {
public:
    TWaluta* Waluta(int numer) const;
    // The currency of that letter code, remembered, once one has been found; nullptr before (the
    // record then goes by its number alone). The record takes the currency's number.
    TWaluta* Zmien(const QString& kod);

private:
    mutable TWaluta* waluta_ = nullptr;
    mutable int numer_ = -1;
};

// The table, made on first use and kept for the run.
const std::vector<TWaluta*>& Waluty();

struct TKursWaluty {
    qint32 Waluta = 0;
    TDateTime Data = 0;
    Currency Kurs;             // for Jednostki units; 0: no rate
    QString TabelaNumer;
    QString TabelaData;
    TDateTime CacheStamp = 0;
    bool ZPliku = false;
    TDateTime Pobrano = 0;
    qint32 ApiCode = 0;
    QString Err;
    qint64 TotalMs = 0;
};

// The folder of the day files (made when missing) and the file of a day.
QString ExchangeRatesFolder();
QString PlikKursowDnia(TDateTime Day);

void PobierzKursWaluty(int Numer, TKursWaluty& Kurs, TDateTime Day, double Pause);
Currency KursWalutyNaDzien(int Numer, TDateTime Day);
Currency PrzeliczKwote(Currency Amount, Currency KursZ, Currency KursDo);
Currency PrzeliczWalute(int ZNumeru, int DoNumeru, Currency* KursZ, Currency* KursDo, Currency Amount);

// The rate as a plain number: the decimals that are not 0, up to four, in the locale's form.
QString LiczbaKursu(Currency Kurs);

// The text of the NBP table A answer (JSON) in the form of a day file; empty when the
// answer is not such a table.
QString TabelaKursowZNBP(const QByteArray& Json, TDateTime Stamp);

// Registers the currency texts of amounts with the core (once at start).
void ZainstalujWaluty();
