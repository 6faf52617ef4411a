#pragma once
// The tracking of Polish Post consignments: a client of the post's public tracking SOAP
// service (operation sprawdzPrzesylke, WS-Security user name and password), which the program
// registers as its tracking service. The address, user and password are settings with the
// post's published public values as defaults; a password set by the user is kept sealed and
// never goes to the log.
#include "modules/office/woxPocztaNumery.h"

#include <QByteArray>
#include <QString>

// Status numbers of the answer besides the service's own (0 found, 1 more consignments of that
// number, 2 no events in the period, -1 no such consignment, -2 a wrong number, -99 another
// error of the service): the service could not be asked or did not answer as it should.
constexpr qint32 kSledzenieBrakPolaczenia = -100;
constexpr qint32 kSledzenieBladHTTP = -101;
constexpr qint32 kSledzenieBladUslugi = -102;   // a SOAP fault
constexpr qint32 kSledzenieZlaOdpowiedz = -103;

// An answer longer than this is not read.
constexpr int kSledzenieMaksOdpowiedzi = 1024 * 1024;

inline const QString KluczSledzeniaPP = QStringLiteral("Software\\WOX\\Sledzenie PP");

QString AdresSledzeniaPP();
QString UzytkownikSledzeniaPP();
QString HasloSledzeniaPP();
// An empty value brings back the default.
void UstawAdresSledzeniaPP(const QString& Adres);
void UstawUzytkownikaSledzeniaPP(const QString& Uzytkownik);
void UstawHasloSledzeniaPP(const QString& Haslo);

// The request for one number.
QByteArray ZapytanieSledzeniaPP(const QString& Numer, const QString& Uzytkownik, const QString& Haslo);
// The reading of an answer (any bytes): the service's status and a text of the consignment's
// data and events, one a line; a fault, a malformed or an oversized answer gives Sukces false
// with its own status and a Polish text.
TSledzenie OdczytajOdpowiedzSledzeniaPP(const QByteArray& Xml);
// The address the request (with the password) may go to: HTTPS with a host and no user part.
bool AdresSledzeniaPPDozwolony(const QString& Adres);
// One call of the service for a number (digits only), with the settings above; an address
// that is not allowed is refused before anything is sent.
TSledzenie SledzPrzesylkePP(const QString& Numer);
