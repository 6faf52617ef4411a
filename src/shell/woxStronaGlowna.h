#pragma once
// What the main window decides without its controls: the text of the user's status column and
// the NIP warning, the saved list of open tabs and the modules opened at start, the plan of
// the module menus, the clock and ban texts, the power-event log lines, the window sizes and
// the database timing summary. The windows in ui/ apply these; tests drive them directly.
//
// Also the hooks through which the main window reaches windows and services of areas built
// above the shell (the user's own company, KSeF, telemetry, the shell's dialogs).
#include "core/woxTypes.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TModul;
class TWoxStringList;

// The developer switch: off in ordinary use, fixed at start ("WOX_DEBUG=1" turns it on).
extern bool DebugMode;
// The program-wide anonymisation flag of the developer menu (screenshots without personal data).
extern bool TrybAnonimizacji;

// ---- The user's own company ----

struct TDaneUzytkownika {
    bool Jest = false;            // a default user exists
    bool PusteDane = true;        // its party data are empty
    bool OsobaFizyczna = false;
    QString NIP;                  // as stored
    QString Nazwa;
    QString Adres;
};

// The NIP without "PL", dashes and blanks.
QString NIPBezOzdobnikow(const QString& NIP);
// A NIP that passes the check once "PL", dashes and blanks are removed.
bool NIPPrawidlowy(const QString& NIP);
bool DaneUzytkownikaKompletne(const TDaneUzytkownika& Dane);
// Status column 0: the NIP and the name (at most 36 characters), or "Ustaw dane użytkownika!".
QString TekstKolumnyUzytkownika(const TDaneUzytkownika& Dane);
// The same with the completeness decided by the own company's record.
QString TekstKolumnyUzytkownika(const TDaneUzytkownika& Dane, bool Kompletne);
// The warning about a missing or wrong NIP is due (the same test as the status column).
bool OstrzezenieNIP(const TDaneUzytkownika& Dane);

// ---- Tabs ----

// The saved list of open tabs: the class names joined with ";", empty names left out.
QString ListaZakladek(const QStringList& Klasy);
// The modules opened at start after the start page: the last tabs (when that option is on),
// then the automatic list's lines (or, without its file or lines, every module marked
// automatic), each module once at its first mention.
std::vector<TModul*> ModulyStartowe(bool TakieJakOstatnio, const QString& Ostatnio, TWoxStringList* Automatyczne,
                                    bool PlikAutomatycznychIstnieje);

// ---- Module menus ----

struct TPozycjaMenuModulu {
    bool Separator = false;
    QString Podpis;
    QString Nazwa;     // the module's name (hint)
    int Numer = -1;    // index in the application's module list
    bool Ulubiony = false;
};
struct TMenuGrupy {
    QString Grupa;
    std::vector<TPozycjaMenuModulu> Pozycje;
};
// The module menus: first the groups of modules the user works with (favourite, automatic or
// started with the program), then the main modules (contractors, invoices, cash and bank, costs,
// taxes), the other general ones, and last the trade packages; within each part
// in order of their first module. Failed modules are named in Bledy.
std::vector<TMenuGrupy> PlanMenuModulow(const std::vector<TModul*>& Moduly, QStringList* Bledy = nullptr);
// A caption reduced to its letters (the test for a module already in its group's menu).
QString SameLitery(const QString& Tekst);

// ---- Timers and status ----

// Whether the minute timer speaks the hour at this minute.
bool CzasMowicGodzine(int Minuta, bool PelnaGodzina, bool CoPolGodziny);
// The caption of the ban notice for a ban of that many seconds seen at that moment.
QString PodpisBanu(TDateTime Teraz, qint64 Sekundy);
// The timer interval of a ban in ms; false when it does not fit a 32-bit unsigned interval.
bool InterwalBanu(qint64 Sekundy, quint32& Milisekundy);
// The log line of a power event numbered as the system's power broadcast; empty for others.
QString LiniaZasilania(int Zdarzenie);

// ---- Environment ----

// The message about a screen smaller than 1366 × 768; empty when the screen is big enough.
QString OstrzezenieEkranu(int Szerokosc, int Wysokosc, bool Skalowanie);

// ---- Commands ----

// The database timing summary for the durations in ms; no list (nullptr) or an empty one give
// the two "not yet" texts.
QString PodsumowanieCzasow(const QList<int>* Czasy, qint64 WersjaCache, qint64 WersjaZakupow, qint64 WersjaSprzedazy);
// The lines of "Rozmiar okna aplikacji...": text and value (width × 10000 + height, 0 when
// the screen is smaller).
struct TRozmiarOkna {
    QString Tekst;
    int Wartosc = 0;
};
QList<TRozmiarOkna> RozmiaryOkna(int SzerokoscEkranu, int WysokoscEkranu);
// Where a window of that size goes: an axis that fits stays, one that sticks out is centred
// (or put at 0 when the window is bigger than the screen).
QPoint PolozenieOkna(QPoint Polozenie, QSize Rozmiar, QSize Ekran);

// ---- Services of higher areas ----

// The ban record the KSeF client hands the main window after each call.
class T_woxLabel;

struct TBanKSEF {
    bool Aktywny = false;
    qint64 Sekundy = 0;
    QString Opis;
};

// The state of the external KSeF sender.
struct TNadawcaKSEF {
    bool Zainstalowany = false;
    bool Uruchomiony = false;
    QString Program;      // full path of its program file
    QString Okno;         // its window, when running
};

struct TGlowneOknoHooks {
    // The user's own company (made when missing); may raise.
    std::function<TDaneUzytkownika()> DomyslnyUzytkownik;
    // The own company's data are enough to issue documents (decides the status column).
    std::function<bool()> DaneFirmyKompletne;
    std::function<void()> EdytujUzytkownika;
    // Runs once the identity's database is open (the old user store is converted there).
    std::function<void()> PoOtwarciuTozsamosci;
    // Runs when the run has let go of the identity (the main window gone), before an ordered
    // start in another or the same identity (a backup restored in place of its data).
    std::function<void()> PoZakonczeniu;
    // The identity choice of the first start; false: none chosen, the program ends.
    std::function<bool()> WybierzTozsamosc;
    // Shell dialogs built beside the main window.
    std::function<void()> PokazUstawienia;          // "Ustawienia aplikacji" (F4)
    std::function<void()> PokazUstawieniaFaktur;
    std::function<void()> UporzadkujKopie;          // "Uporządkuj i zarchiwizuj starsze kopie"
    std::function<void()> SpakujDoZIP;              // "woxZIP": the ZIP window, which asks for its folder
    std::function<void()> UstawieniaODBC;
    // Services of other areas.
    std::function<void()> UstawieniaBramkiSMS;
    std::function<void()> WyslijTelemetrie;
    std::function<void(bool zMenu)> SprawdzAktualizacje;
    std::function<bool()> UruchomInstalator;
    std::function<void(const QString& tekst)> CzytajNaGlos;
    std::function<TNadawcaKSEF()> NadawcaKSEF;
    std::function<void()> ZamknijNadawceKSEF;
    // Starts the sender; the KSeF client keeps the process so that closing touches only it.
    std::function<bool()> UruchomNadawceKSEF;
    // The PROD access state of the user's KSeF profile ("dostęp 12 min." …); may raise.
    std::function<QString()> StanKSEF;
    // The same state drawn on the status label (caption, colours, glyph) and the sender's
    // state as the glyph of its label; may raise.
    std::function<void(T_woxLabel* Etykieta)> StatusKSEFNaEtykiecie;
    std::function<void(T_woxLabel* Etykieta)> StanNadawcyNaEtykiecie;
    std::function<void()> PolaczKSEF;
    // KSeF windows by environment (1 PROD, 2 DEMO): "Konfiguracja", "Logowanie", "Operacje",
    // "Certyfikaty".
    std::function<void(const QString& okno, int srodowisko)> OknoKSEF;
    // The number check of a kind: 1 KSeF invoice number, 2 UPO number, 3 session number.
    std::function<void(int rodzaj)> WeryfikacjaNumeruKSEF;
    // The developer's rebuild of the bank lists from the directory's raw file.
    std::function<void()> WygenerujBazeBankow;
    // The cache versions of the purchase and sale price indexes.
    std::function<qint64()> WersjaZakupow;
    std::function<qint64()> WersjaSprzedazy;
};
extern TGlowneOknoHooks GlowneOknoHooks;

// The last minute seen by the minute timer (-1 before the first tick).
extern int OstatniaMinuta;

// The ban hook the KSeF client calls after each API call; the main window sets it at the end of
// its first show and clears it when it goes.
extern std::function<void(const TBanKSEF&)> HakBanuKSEF;

// The sender's state: through the hook when the KSeF area installed one, else from the
// registry key "Software\WOX\woxKSEF" (value "exe").
TNadawcaKSEF StanNadawcyKSEF();
// Only a program file inside the installation folder is ever started (the path comes from
// the registry, which any program of the user can write).
bool ProgramWFolderzeInstalacji(const QString& Program, const QString& FolderInstalacji);
