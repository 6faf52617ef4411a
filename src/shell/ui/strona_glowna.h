#pragma once
// The program's main window: module windows as tabs of one page control, the main menu and the
// tab menu, the filter strip the module lists share, the status bar with the KSeF buttons, the
// four timers, the start (password, identity, database, start tabs) and the close sequence.
#include "shell/woxStronaGlowna.h"
#include "ui/woxForm.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class TWoxBelkaFiltrujaca;
class TWoxLabel;
class TwoxClickableLabel;
class TwoxFiltrEdit;
class TwoxPageControl;
class TwoxPanel;
class TwoxSeparator;
class TwoxStatusBar;
class TwoxTabSheet;
class TModul;
class TModul2;

class TeMain_WOX : public TwoxForm {
    Q_OBJECT
public:
    // The creation half of the start; a refused password, no identity or no database end the
    // program with the silent cancel out of here.
    explicit TeMain_WOX(QWidget* owner = nullptr);
    ~TeMain_WOX() override;

    // ---- controls ----
    TwoxSeparator* sepProgress = nullptr;
    TwoxPanel* pCentrum = nullptr;
    TwoxPanel* pBelka_Filtr = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxClickableLabel* bTabela = nullptr;
    TwoxPageControl* pc = nullptr;
    TwoxStatusBar* sb = nullptr;
    TWoxLabel* bBanNaKSEF = nullptr;
    TWoxLabel* bProfilKSEF = nullptr;
    TWoxLabel* bKsefPROD = nullptr;
    TWoxLabel* bWoxKSEF = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* pmPC = nullptr;
    QAction* miZamknijZakladke = nullptr;
    QAction* miZakladkaUlubiona = nullptr;
    QAction* miOtwierajAutomatycznie = nullptr;
    QAction* miZamkniWszystkiejZakladki = nullptr;
    QAction* miOpcjeMoje = nullptr;
    QAction* miChceWybracTozsamosc = nullptr;
    QAction* miTozsamosc_OtworzOstatnia = nullptr;
    QTimer* timerMinuta = nullptr;
    QTimer* timerStart = nullptr;
    QTimer* timerFiltr = nullptr;
    QTimer* timerBan = nullptr;

    // ---- start ----
    void FormShow();
    void FormActivate();
    void SprawdzSrodowisko();
    // Opens the start page and queues the start tabs; they open one per pass of the event
    // loop after the window has been drawn, and only the active one is filled.
    void UruchomZakladkiStartowe();

    // ---- tabs ----
    TwoxForm* OtworzZakladke(const QString& Klasa, const QString& Nazwa, int Glif);
    TModul2* ModulBiezacy() const;
    void PokazZakladki();
    // An activation of a tab is counted once, however often this runs for it.
    void PoZmianieZakladki(bool LiczAktywacje = true);
    void pcChange();
    void ZamknijZakladke(TwoxTabSheet* Sheet, bool Full);
    void ZamknijWszystkieZakladki();
    void pcMouseDown(Qt::MouseButton Button, const QPoint& Pos);
    void pmPCPopup();
    void miZakladkaUlubionaClick();
    void miOtwierajAutomatycznieClick();
    // The registered class names of the tabs' forms, in tab order.
    QStringList KlasyZakladek() const;

    // ---- menus ----
    void ZbudujMenuModulow();
    void MenuModuluClick(int Tag);
    // The whole menu as text lines (caption, shortcut, tag, checks), one per item.
    QStringList OpisMenu() const;
    void Plik1Click();
    void Opcje1Click();
    void miChceWybracTozsamoscClick();
    void miTozsamosc_OtworzOstatniaClick();
    void Przywrautomagicznemoduyfabryczne1Click();
    void bWoxKSEFClick();
    void adoTimeClick();
    void Ustawrozdzielczo1Click();
    void UstawRozmiarOkna(int Width, int Height);
    TwoxForm* FormaZakladki() const;
    QImage ZrzutZakladki();
    void ZrzutDoPliku(const QString& FileName);

    // ---- timers, status, events ----
    void OdswiezStatus();
    void PokazBanKSEF(const TBanKSEF& Ban);
    void timerMinutaTimer();
    void timerStartTimer();
    void timerFiltrTimer();
    void timerBanTimer();
    void FiltrZmieniony();
    void bBanNaKSEFClick();
    void ZdarzenieZasilania(int Zdarzenie);
    // The close sequence; the window never refuses to close.
    void FormCloseQuery();
    bool Zamkniete() const { return zamkniete_; }
    // The start tabs are still being opened, one per pass of the event loop.
    bool StartTrwa() const { return startTrwa_; }

Q_SIGNALS:
    // The close sequence has run; the program body ends its event loop on it.
    void Zamknieto();

public:
    int LicznikAktywacji(const QString& Klasa) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void przygotowanieDoUspienia(bool Start);
    // A property of the power daemon changed (D-Bus PropertiesChanged).
    void zmianaZasilania(const QString& Interfejs, const QVariantMap& Zmienione, const QStringList& Uniewaznione);

private:
    void nastepnaZakladkaStartowa();
    void zakonczZakladkiStartowe();
    void zbudujKontrolki();
    void zbudujMenu();
    void podlaczZdarzeniaSystemu();
    void OsadzBelkeFiltru(TwoxForm* forma, bool Widoczna);
    bool stoi() const;

    bool pierwszePokazanie_ = true;
    bool zamkniete_ = false;
    bool startTrwa_ = false;
    bool krokStartu_ = false;   // a start tab is being opened right now
    std::vector<TModul*> zakladkiStartowe_;
    size_t nastepnaStartowa_ = 0;
    TDateTime terminFiltra_ = 0;
    TBanKSEF ban_;
    QPointer<TwoxForm> ostatnioAktywna_;
    // the window whose layout was pushed down to make room for the filter bar
    QPointer<TwoxForm> belkaOdsuwa_;
};

// The main window while it exists.
TeMain_WOX* GlowneOkno();
// The period of the main window's date bar; both 0 without the window or its bar.
void OkresGlownegoOkna(TDateTime& od, TDateTime& do_);
// The filter bar and the text filter of the main window, read by module lists when they refill.
extern QPointer<TwoxFiltrEdit> GlownyFiltr;

// Everything the program registers before its main window: the application's hooks, the
// splash, the text and pick windows, the stored record classes and the shell's own windows.
void PrzygotujProgram();
// The program body after the application object exists: the main window and the message
// loop; the exit code (non-zero when the start was refused).
int UruchomWoxVelto();
// A window that this build does not have: the user is told so.
void BrakOkna(const QString& Klasa);
// Opens a window modally when its class is registered, else says it is missing.
void PokazOknoModalne(const QString& Klasa);
