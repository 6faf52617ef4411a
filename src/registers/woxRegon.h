#pragma once
// The REGON register (GUS) by NIP through its BIR service: the register's entries of a NIP
// are kept per NIP as an INI text in the program's "regon" folder for 30 days and read into
// TRegonDane. PobierzDaneRegon is the one operation the program calls, directly or through
// the core's PobierzDaneRegonProc.
#include "core/woxDane.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// Flags of a lookup.
constexpr quint16 rfTylkoPlik = 1;        // the cached answer only, never ask
constexpr quint16 rfPobierz = 2;          // ask even when the cached answer is fresh
constexpr quint16 rfOdswiez = 4;          // ask again, the service's own cache bypassed too
constexpr quint16 rfWybor = 8;            // several entries: the user chooses one
constexpr quint16 rfOstrzezenie = 64;     // warn about a suspended, ended or removed business
constexpr quint16 rfNazwaKrotka = 128;    // the short name when there is one
constexpr quint16 rfNazwaPelna = 256;     // the full name (wins over 128)

// Statuses of an answer.
constexpr int rsPodanoDane = 254;
constexpr int rsBrakKlucza = 240;   // no user key is set: nothing was asked

void PobierzDaneRegon(const QString& NIP, quint16 Flags, TRegonResult& Wynik);
void WczytajRegon(const QString& Plik, quint16 Flags, TRegonDane& Dane);
bool RegonAktualny(const QString& NipLubPlik);
QString PlikRegon(const QString& NIP);
QString OpisKoduRegon(int Status);
QString OpisStatusuRegon(int Status);
// Status 0-6 of dates as of Today.
quint8 StatusRegon(const TRegonDane& Dane, TDateTime Today);

// One exchange with the register, filled into the INI text of the cache; the status says
// how it went (254: data given; other codes as OpisKoduRegon explains).
struct TOdpowiedzRegon {
    int Status = 0;
    QString Tekst;      // the INI text with status 254
    QString Blad;       // detail of a failure (never the key)
};
TOdpowiedzRegon ZapytajBIR(const QString& NIP, bool Odswiez);
// The text of an operation's result element in the register's answer (the XML it carries, as
// text); false when there is none, or when the answer or the result is refused (Powod says why).
bool WynikOperacjiRegon(const QString& Odpowiedz, const QString& Operacja, QString& Wynik, QString& Powod);
// The "dane" records of a result, each as element name → text; Ok false for a refused or
// broken result.
QList<QMap<QString, QString>> DaneRegonXML(const QString& Xml, bool* Ok);

// The choice among several entries or results: the index chosen, -1 when cancelled. Tests
// and windows may set WybierzZListyRejestrow; otherwise the program's pick dialog is used,
// and without any dialog the first item is taken.
extern std::function<int(const QStringList& Items, const QString& Caption, const QString& Info)> WybierzZListyRejestrow;
int WybierzZRejestru(const QStringList& Items, const QString& Caption, const QString& Info);

void ZainstalujRegon();
void OdinstalujRegon();
