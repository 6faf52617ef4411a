#pragma once
// The postcode service: the town and territorial units of a Polish postcode, and the
// postcode of an address (town, street, house number). Also the program's plain HTTP call
// with its user-agent text, and the host name of an address.
#include "mail/woxChilkat.h"

#include <QString>

struct TKodPocztowy {
    bool Znaleziono = false;
    QString Miasto;
    QString Powiat;
    QString Wojewodztwo;
    QString Pole4;
    QString Kod;
    QString Teryt;
    TServerFileStamp Odpowiedz;
};

// Statuses of the service.
constexpr int kpJedenWynik = 255;
constexpr int kpWieleWynikow = 256;
constexpr int kpNieZnaleziono = 456;

void SzukajWgKodu(const QString& Kod, bool PokazBledy, TKodPocztowy& Wynik);
void SzukajWgAdresu(const QString& Miasto, const QString& Ulica, const QString& Nr, TKodPocztowy& Wynik);

// One request: the body is the file Plik when it exists, else Dane; POST, or GET with PrzezGET.
void WyslijHTTP(const QString& Url, const QString& Dane, const QString& Plik, TServerFileStamp& Wynik, bool PrzezGET = false);
QString UserAgentProgramu();
QString HostAdresu(const QString& Url);

// The form body of the two questions (values URL-encoded).
QString ZapytanieWgKodu(const QString& Kod);
QString ZapytanieWgAdresu(const QString& Miasto, const QString& Ulica, const QString& Nr);
