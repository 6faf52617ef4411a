#pragma once
// Addresses of the public services the register look-ups ask (white list, REGON/BIR, VIES,
// NBP exchange rates, postcodes) and the REGON user key. Each address is a setting under
// Software\WOX\Serwisy with the public address as its default; the key is kept sealed and
// never goes to the log.
#include <QString>

QString AdresBialejListy();       // base of the white-list REST service
QString AdresRegon();             // BIR service address (SOAP 1.2)
QString AdresVIES();              // EU checkVat service address (SOAP 1.1)
QString AdresKursowWalut();       // base of the NBP API
QString AdresKodowPocztowych();   // the postcode service (form POST)

void UstawAdresSerwisu(const QString& Nazwa, const QString& Adres);   // empty: back to the default

// The BIR user key; empty when none is set (the register then says it cannot log in).
QString KluczRegon();
void UstawKluczRegon(const QString& Klucz);
// The key as it may be shown: only its last four characters, the rest as asterisks.
QString KluczRegonUkryty();

// Names of the address settings.
inline const QString SerwisBialaLista = QStringLiteral("Biała Lista");
inline const QString SerwisRegon = QStringLiteral("REGON");
inline const QString SerwisVIES = QStringLiteral("VIES");
inline const QString SerwisKursy = QStringLiteral("Kursy walut");
inline const QString SerwisKody = QStringLiteral("Kody pocztowe");

// The hourglass for the length of a scope (through the transport's cursor hook).
class TKursorZajety {
public:
    TKursorZajety();
    ~TKursorZajety();
    TKursorZajety(const TKursorZajety&) = delete;
    TKursorZajety& operator=(const TKursorZajety&) = delete;
};

// Waits the given seconds (rounded half up to milliseconds) between calls to a service.
void PauzaSerwisu(double Sekundy);
