#pragma once
// The client of the maker's web service: the update check at start and from the menu, the
// installer's download and its start when the program ends, and the usage report.
//
// Only HTTPS to the configured service host is ever used: the check, the report and the
// installer download all refuse any other scheme or host. A downloaded installer runs only
// when its detached signature verifies against the update public key kept in the settings,
// checked again right before it starts; it is started with an argument list, never through
// a shell.
#include "core/woxTypes.h"
#include "mail/woxChilkat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// An installer that was downloaded and waits for the program to end.
struct TCzekaAktualizacja {
    bool Czeka = false;
    QString Instalator;        // full path of the downloaded file
    QStringList Parametry;     // arguments prepared at the download
    QByteArray Podpis;         // its detached signature (raw bytes)
};

// What the service says is available.
struct TWersjaAktualizacji {
    int Beta = 0;              // "beta"
    int Normalna = 0;          // "norm"
    int Numer = 0;             // "numer"
    QString Zmiany;            // "info"
    QString Uwagi;             // "uwagi"
    QString DataTekst;         // "data"
    QString ISOTekst;          // "iso"
    TDateTime Data = 0;        // "iso" read; 0 when it does not read
    int Rozmiar = 0;           // "size"
};

// One update check.
struct TAktualizacja {
    bool Jest = false;         // "jest" is "TAK"
    QString Adres;             // "uri": where the installer is
    QByteArray Podpis;         // "podpis": base64 of the installer's detached signature
    TServerFileStamp Odpowiedz;
    bool Pobrano = false;
    QString Blad;              // why the download was refused or failed
    TWersjaAktualizacji Wersja;
    QString Plik;              // where the installer goes
};

// The status code by which the service says it sends update information.
inline constexpr int StatusAktualizacji = 252;

// Settings of the maker's service: its base address (scheme, host and port; HTTPS only)
// and the PEM public key that signs the installers. Both under Software\WOX\Serwisy.
QString AdresSerwisuProducenta();
void UstawAdresSerwisuProducenta(const QString& Adres);   // empty: back to the default
QString KluczAktualizacji();
void UstawKluczAktualizacji(const QString& KluczPEM);
// The maker's page with the installation files (named in the messages).
QString StronaPobieraniaProducenta();

// The beta channel: "PobierajWersjeBeta" under Software\WOX.
bool WersjeBetaWlaczone();

// The usage report at close: "RaportUzycia" under Software\WOX, sent unless it is switched off.
bool RaportUzyciaWlaczony();
void UstawRaportUzycia(bool Wlaczony);
// What the report holds, in the words the settings window shows beside the switch.
QString OpisRaportuUzycia();

// The version's one-line description; with details the changes and notes follow.
QString OpisAktualizacji(const TWersjaAktualizacji& Wersja, bool Szczegoly);
// Reads the service's name=value lines into the record.
void CzytajOdpowiedzAktualizacji(const QString& Tresc, TAktualizacja& Aktualizacja);
// An address the program may fetch from: HTTPS on the configured service's host and port.
bool AdresSerwisuDozwolony(const QString& Url);
// Downloads the installer to its file (only from an allowed address) and sets Pobrano.
void PobierzAktualizacje(TAktualizacja& Aktualizacja);
// Whether the file's detached signature verifies under the PEM public key (Ed25519, or RSA
// or EC keys with SHA-256). Blad gets the reason when it does not.
bool PodpisPlikuPoprawny(const QString& Plik, const QByteArray& Podpis, const QString& KluczPEM,
                         QString* Blad = nullptr);

// What the client needs of the windows; the main window's unit fills these at start.
struct TApiBravuroHooks {
    std::function<void()> ZamknijProfileKSEF;
    std::function<void()> ZamknijAplikacje;    // posts the close request to the main window
    std::function<void(bool)> Klepsydra;       // hourglass on and off
};
extern TApiBravuroHooks ApiBravuroHooks;

class TApiBravuro {
public:
    // Tryb: 0 at start (silent unless something is offered), 1 from the menu.
    void SprawdzAktualizacje(int Tryb, TAktualizacja& Aktualizacja);
    // Starts a waiting installer once; false when none waits, its file is gone or its
    // signature no longer verifies.
    bool UruchomInstalator();
    QString GetUrlAktualizacji() const;
    QString GetUrlTelemetrii() const;
    void WyslijTelemetrie(TServerFileStamp& Odpowiedz);

    const TCzekaAktualizacja& CzekaAktualizacja() const { return czeka_; }
    // The folder the installer installs into (default: the program folder).
    QString FolderProgramu() const;
    // Where the downloaded installer waits for its start: a writable folder of the shared data,
    // never the program folder, which the program does not write.
    QString FolderPobierania() const;
    void SetFolderProgramu(const QString& Folder) { folder_ = Folder; }

private:
    QString urlSerwisu(const QString& Koncowka) const;
    void pobierzIPrzygotuj(int Tryb, TAktualizacja& Aktualizacja);

    TCzekaAktualizacja czeka_;
    QString folder_;
};

// The one client of the run.
TApiBravuro& ApiBravuro();
// Frees it (end of the program; tests start again).
void ZwolnijApiBravuro();
