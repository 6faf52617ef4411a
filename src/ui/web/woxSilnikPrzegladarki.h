#pragma once
// The browser engine behind the program's browser control. Qt WebEngine is the largest library
// the program would load, and its loading alone took a start longer than the rest of the program;
// so it lives in a module of its own (libwoxprzegladarka.so beside the program), loaded the first
// time a control is made, with Qt Quick, which only the engine's views use. The rest of the
// program reaches it only through these classes.
//
// The module is built with the program from the same sources and Qt, so these classes cross it as
// they stand; WersjaSilnikaPrzegladarki tells a module of another build apart.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;
class QPageLayout;
class QPrinter;
class QWidget;

inline constexpr int WersjaSilnikaPrzegladarki = 4;
// The module's file name and the function it exports.
inline constexpr const char* PlikModuluPrzegladarki = "libwoxprzegladarka.so";
inline constexpr const char* FunkcjaModuluPrzegladarki = "woxSilnikPrzegladarki";

// A download a page asks for. The control's handler may change the folder and the name; the
// download goes on only when the handler takes it.
struct TwoxEdgePobranie {
    QString Uri;
    QString MimeType;
    qint64 TotalBytes = -1;
    int State = 0;
    int InterruptReason = 0;
    QString Folder;     // where the engine would put it
    QString FileName;   // the name the page proposes
};

// A server certificate the engine refused, as a page's control is told of it.
struct TwoxEdgeBladCertyfikatu {
    QString Opis;         // the engine's description of the error
    QUrl Adres;
    QString Nazwa;        // the certificate's display name (its subject's common name)
    QString NumerSeryjny; // hexadecimal
    QString Podmiot;
    QDateTime WaznyOd, WaznyDo;
};

// A script dialog of a page (alert 0, confirm 1, prompt 2) after the user answered it.
struct TwoxEdgeDialogSkryptu {
    QUrl Adres;
    int Rodzaj = 0;
    QString Tresc, Domyslny, Wynik;
    bool Zgoda = false;
};

// What a page tells its control. Any handler may be empty.
struct TwoxEdgeZdarzeniaStrony {
    std::function<bool()> DialogiSkryptow;                 // the page's alert, confirm and prompt are shown
    // A navigation of the main frame; false stops it. Rodzaj: 0 reload, 1 back or forward, 2 a
    // new document; Uzytkownik when the user started it (a link, a typed address, a form).
    std::function<bool(const QUrl& Adres, int Rodzaj, bool Uzytkownik, bool Przekierowanie)> Nawigacja;
    std::function<void(const QUrl& Adres)> NawigacjaRamki;   // a navigation of a frame inside the page
    std::function<void(const QString& Tekst)> TekstStanu;    // the status text (the link under the pointer)
    std::function<void(const QUrl& Adres, bool NowyDokument)> ZmianaAdresu;
    // A permission the page asks for: Rodzaj as TwoxEdge::PermissionKindText numbers it.
    std::function<void(const QUrl& Zrodlo, int Rodzaj)> Uprawnienia;
    std::function<void(const TwoxEdgeDialogSkryptu& Dialog)> DialogSkryptu;
    std::function<void(const TwoxEdgeBladCertyfikatu& Blad)> BladCertyfikatu;
    // a load ended: Http is the status of an HTTP error, BladSieci the engine's (negative) network error
    std::function<void(bool Udana, bool Zatrzymana, int Http, int BladSieci)> Zaladowana;
    std::function<void()> DomGotowy;
    std::function<void()> ProcesPadl;
    std::function<void()> DrukujProsi;                     // the page's window.print()
    std::function<bool(TwoxEdgePobranie& Pobranie)> Pobranie;   // a download this page started
};

// One page in its view, in the profile of its data folder.
class IwoxStronaPrzegladarki {
public:
    virtual ~IwoxStronaPrzegladarki() = default;
    virtual QWidget* Widok() const = 0;
    virtual QObject* Profil() const = 0;
    virtual QString NazwaProfilu() const = 0;
    virtual QString FolderProfilu() const = 0;
    virtual bool ProfilPrywatny() const = 0;
    // the download folder is the profile's: every page of that data folder shares it
    virtual QString FolderPobierania() const = 0;
    virtual void UstawFolderPobierania(const QString& Folder) = 0;
    // tracking prevention of the profile (0 none … 3 strict): from 1 up no third-party site may
    // set or read cookies; the engine has no finer levels
    virtual int OchronaPrzedSledzeniem() const = 0;
    virtual void UstawOchronePrzedSledzeniem(int Poziom) = 0;
    virtual QUrl Adres() const = 0;
    virtual void UstawAdres(const QUrl& Adres) = 0;
    virtual void UstawHtml(const QString& Html, const QUrl& Baza) = 0;
    virtual void UstawSilnik(bool StronaBledu, bool MenuKontekstowe) = 0;
    virtual void UstawJavaScript(bool Wlaczony) = 0;
    virtual void UruchomSkrypt(const QString& Skrypt, std::function<void(const QVariant& Wynik)> Gotowe) = 0;
    virtual void DrukujDoPdf(const QString& Plik, const QPageLayout& Uklad, std::function<void(bool Ok)> Gotowe) = 0;
    virtual void Drukuj(QPrinter* Drukarka) = 0;
    // a script run in the page's own world as each document of the main frame is created
    virtual void DodajSkryptStartowy(const QString& Nazwa, const QString& Zrodlo) = 0;
    // Obiekt reachable from the page's scripts as Nazwa over a web channel
    virtual void PodlaczKanal(const QString& Nazwa, QObject* Obiekt) = 0;
    virtual bool MaKanal() const = 0;
};

class IwoxSilnikPrzegladarki {
public:
    virtual ~IwoxSilnikPrzegladarki() = default;
    // FolderDanych ends with "/"; FolderPobierania is where a new profile puts downloads
    virtual std::unique_ptr<IwoxStronaPrzegladarki> NowaStrona(QWidget* Rodzic, const QString& FolderDanych,
                                                               const QString& FolderPobierania,
                                                               TwoxEdgeZdarzeniaStrony Zdarzenia) = 0;
    // Serves the file Sciezka (and only it) as Nazwa under the virtual host Host.
    virtual void UdostepnijPlik(const QString& Host, const QString& Nazwa, const QString& Sciezka) = 0;
    virtual QString WersjaChromium() const = 0;
    // A hidden child that tells Rodzic's window, before it is first shown, that it will draw a
    // page through a texture (see the control's constructor).
    virtual void DodajPodpowiedzPowierzchni(QWidget* Rodzic) = 0;
};

// The result of looking for the module.
struct TwoxModulPrzegladarki {
    IwoxSilnikPrzegladarki* Silnik = nullptr;
    QString Plik;    // the module loaded
    QString Blad;    // why there is no engine (Polish)
};

// Loads the module from the first of Miejsca that holds it (platform::MiejscaModulow for the
// program's). A module once loaded stays loaded.
TwoxModulPrzegladarki WczytajModulPrzegladarki(const QStringList& Miejsca);
// The program's engine, its module loaded on the first call; null with Blad saying why.
IwoxSilnikPrzegladarki* SilnikPrzegladarki(QString* Blad = nullptr);
