/*
 * Runs the main window and the program body around it. UruchomWoxVelto fills the hooks through
 * PrzygotujProgram, checks for an update, builds TeMain_WOX, runs the event loop and releases
 * everything at the end. The constructor builds the controls, then chooses the identity and opens
 * its database; the first show queues the start tabs, opened one per pass of the loop. A tab
 * change goes through PoZmianieZakladki, which moves one shared filter bar into the active form
 * and refills it. Outside code reaches the window through glowneOkno, which is null while there is
 * none. FormCloseQuery shuts the parts down in a fixed order.
 */
#include "shell/ui/strona_glowna.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKonwersje.h"
#include "core/woxStatus.h"
#include "core/woxStringList.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "platform/Clock.h"
#include "platform/Processes.h"
#include "platform/SessionEvents.h"
#include "platform/SystemFacts.h"
#include "shell/ui/Numerowania.h"
#include "shell/ui/Numerowanie.h"
#include "shell/ui/Slowniki.h"
#include "shell/ui/Tozsamosc_Wybierz.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/woxKopieStarsze.h"
#include "store/defBaza.h"
#include "shell/ui/HasloProgramu.h"
#include "shell/ui/TeUruchamianie.h"
#include "shell/ui/woxHistoriaOkien.h"
#include "shell/ui/woxOknaPowloki.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxApiBravuro.h"
#include "shell/ui/woxObslugaWyjatkow.h"
#include "shell/woxAplikacja.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "shell/woxPostep.h"
#include "shell/woxRejestr.h"
#include "shell/woxSlowniki.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxUstawienia.h"
#include "shell/woxZmianaTozsamosci.h"
#include "shell/ui/Tozsamosci.h"
#include "ui/Czcionka.h"
#include "store/Wox_dm.h"
#include "store/woxCommonObject.h"
#include "store/ui/Wox_dmOkna.h"
#include "store/woxDef_Items.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/web/TiponiPDF.h"
#include "ui/web/woxEdge.h"
#include "ui/web/woxEdytor.h"
#include "ui/web/woxSpellChecker.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxInputBox.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPageControl.h"
#include "ui/woxPanel.h"
#include "ui/woxPS.h"
#include "ui/woxPickDlg.h"
#include "ui/woxSeparator.h"
#include "ui/woxStatusBar.h"

#include <memory>
#include <optional>
#include <QApplication>
#include <QCoreApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QDBusConnection>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSessionManager>
#include <QTabBar>
#include <QTimer>
#include <QDialog>
#include <QTimer>
#include <cmath>

// Set by FormShow. A QPointer turns null by itself when the window and its filter field are
// destroyed.
QPointer<TwoxFiltrEdit> GlownyFiltr;

namespace {

const QString smCrlf = QStringLiteral("\r\n");
// Marks the module groups on the menu bar. ZbudujMenuModulow finds them again by a value above
// 554, so a smaller number here would make it miss its own menus and add them twice.
constexpr int tagModulow = 555;
// The one link from hooks and free functions to the window. It is set at the start of the
// constructor and cleared by the destructor or by a failed constructor, so users must test it for
// null.
TeMain_WOX* glowneOkno = nullptr;

TUstawieniaBase* ustawienia() { return Ustawienia(); }

// Qt keeps override cursors on a stack: three calls that set one need three that restore. This
// unwinds all of them, also those set by an outer caller, so it belongs where the busy time is
// over as a whole.
void kursorDomyslny()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Holds the wait cursor for one scope, with one push and one pop, so an early return or an
// exception restores it too. Unlike kursorDomyslny it leaves the cursors of outer callers in
// place.
struct Klepsydra {
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};

// Adds a menu item with its command. The handler is the border for exceptions, which must not
// travel through Qt's signal delivery: EAbort means a silent cancel, any other standard exception
// becomes an error box. An empty akcja leaves the item without a handler. The action is also the
// context of the connection, so the two end together.
QAction* pozycja(QMenu* menu, const QString& podpis, std::function<void()> akcja, const QKeySequence& skrot = {})
{
    QAction* a = menu->addAction(podpis);
    if (!skrot.isEmpty())
        a->setShortcut(skrot);
    if (akcja)
        QObject::connect(a, &QAction::triggered, a, [akcja] {
            try {
                akcja();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                MsgBox(QString::fromUtf8(e.what()), mkError, &e);
            }
        });
    return a;
}

void otworz(const QString& klasa)
{
    UruchomOkno(klasa);
}

// A try of the spell checker on a typed text: every finding with its place, length, proposal
// and action.
void SprawdzPisownieProba()
{
    try {
        TWindowsSpellChecker sprawdzacz;
        sprawdzacz.GetFactory();
        // Without Polish there is nothing to try, so the box lists the languages that are there
        // instead.
        if (!sprawdzacz.PolishSupported()) {
            MsgInfoJoin({QStringLiteral("Nie ma języka polskiego."), smCrlf, QStringLiteral("Dostępne języki:"), sprawdzacz.SupportedLanguages()});
            return;
        }
        TwoxFlexInputBoxResult wynik;
        woxInputBox(QStringLiteral("Pisownia pl"), QStringLiteral("tekst"), QString(), QString(), QString(), QString(), QString(),
                    QString(), 0, QString(), Currency(), QString(), false, QString(), false, QString(), false, wynik);
        if (!wynik.ok)
            return;
        QList<TSpellingError*> bledy;
        // The findings are owned by this function. The guard deletes them on every way out,
        // including an exception from Check or from the result box.
        struct Zwolnij {
            QList<TSpellingError*>& l;
            ~Zwolnij() { qDeleteAll(l); }
        } zwolnij{bledy};
        sprawdzacz.Check(wynik.text1, bledy);
        QStringList linie;
        for (const TSpellingError* b : bledy)
            linie << QStringList{QStringLiteral("błąd"), QString::number(b->StartIndex), QStringLiteral("długość"), QString::number(b->Length),
                                 smCrlf, QStringLiteral("propozycja"), b->Replacement, smCrlf, SpellingActionText(*b)}
                         .join(QLatin1Char(' '));
        MsgInfoJoin({QStringLiteral("tekst:"), wynik.text1, smCrlf, QStringLiteral("wynik:"), smCrlf, linie.join(smCrlf)});
    } catch (const EAbort&) {
    } catch (const std::exception&) {
        // Whatever the failure was, the box gives the same advice about installing the Polish
        // language; the exception's own text is not shown.
        MsgInfoJoin({QStringLiteral("Nie udało się uruchomić sprawdzania pisowni."), smCrlf,
                     QStringLiteral("Sprawdź w ustawieniach Windows dostępność języka polskiego (pl-PL)."), smCrlf,
                     QStringLiteral("Jeśli go nie ma, należy go zainstalować (Ustawienia - Język - Dodaj język).")});
    }
}

// Gives null when the catalogue has no module for the class or when the record is not a TModul2.
// Callers take that as a tab without a module.
TModul2* modulKlasy(const QString& klasa) { return dynamic_cast<TModul2*>(WoxApplication()->ModulWgKlasyOkna(klasa)); }

// Gives an empty text for a missing sheet and for a page that was not made from a form class.
QString klasaArkusza(const TwoxTabSheet* s)
{
    return s && s->FormClass.meta ? NazwaKlasyFormy(s->FormClass.meta) : QString();
}

} // namespace

TeMain_WOX* GlowneOkno() { return glowneOkno; }

// Both dates are zeroed first, so a call made with no main window, or before its period bar
// exists, returns 0 and 0 and not leftovers of the caller.
void OkresGlownegoOkna(TDateTime& od, TDateTime& do_)
{
    od = do_ = 0;
    if (glowneOkno && glowneOkno->belka) {
        od = glowneOkno->belka->GetDataOd();
        do_ = glowneOkno->belka->GetDataDo();
    }
}

void BrakOkna(const QString& Klasa)
{
    // A class without a display name is named by the class text itself, so the message is not left
    // blank.
    const QString nazwa = NazwaKlasyOkna(Klasa);
    Komunikat({QStringLiteral("Ta część programu nie jest jeszcze dostępna w tej wersji:"), nazwa.isEmpty() ? Klasa : nazwa});
}

void PokazOknoModalne(const QString& Klasa)
{
    const TFormClass f = FormaKlasy(Klasa);
    if (!f) {
        BrakOkna(Klasa);
        return;
    }
    TwoxForm::Execute(f);
}

// ---- creation ----

TeMain_WOX::TeMain_WOX(QWidget* owner) : TwoxForm(owner)
{
    // Set before the controls exist, so hooks called while the constructor runs already find the
    // window. The catch below takes it back on failure.
    glowneOkno = this;
    setObjectName(QStringLiteral("TeMain_WOX"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Strona główna"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(12);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The controls come first: zbudujMenu adds its menus to MainMenu1, which zbudujKontrolki
    // creates.
    zbudujKontrolki();
    zbudujMenu();
    TwoxForm::MainForm = this;
    try {
        WczytajListyModulow();
        // The start password is asked before an identity is chosen or a database is opened.
        SprawdzHasloStartowe();
        timerStart->stop();
        SetPlacementKey(QStringLiteral("Główne okno"));
        PokazStatus(QStringLiteral("Witamy"));
        // The switch is looked for anywhere in an argument and in any letter case. The break keeps
        // the message to one, however many arguments match.
        for (const QString& a : QCoreApplication::arguments())
            if (a.contains(QLatin1String("/aktualizacja"), Qt::CaseInsensitive)) {
                TWoxApplication* app = WoxApplication();
                MsgInfoJoin({QStringLiteral("Aktualizacja programu została zakończona pomyślnie."), smCrlf,
                             QStringLiteral("Zwróć uwagę na informacje, które wyświetliłem na ekranie. Miłej pracy :)"), QString(smCrlf + smCrlf),
                             app->NazwaProgramu(), smCrlf, QStringLiteral("wersja"), app->WersjaProgramu(), QStringLiteral("z"),
                             app->DataProgramu()});
                break;
            }
        // the identity's folders, database and dictionaries take a while: under the hourglass
        std::optional<TKlepsydra> klepsydra;
        // the choice runs once per run: the list is filled by it
        if (IleTozsamosci() == 0) {
            if (!WybierzTozsamoscNaStarcie(WoxApplication()->Argumenty(), GlowneOknoHooks.WybierzTozsamosc)) {
                LogMsg(QStringLiteral("Nie wybrano tożsamości."));
                QuitProgram();
            } else if (const QString nazwa = WoxApplication()->NazwaTozsamosci(); !nazwa.isEmpty()) {
                // the identity's folders stand before its database is opened
                klepsydra.emplace();
                PokazStatusJoin({QStringLiteral("Tożsamość"), nazwa}, true);
                UtworzFolderyStandardowe();
            }
        }
        // Comes after the identity has been chosen and its folders made, and before the data
        // module is asked for, because the steps below depend on that identity.
        WoxApplication()->PrzygotujStart();
        if (!qWox_dm())
            QuitProgram();
        // the base of the working time in the technical data
        WoxApplication()->UstawCzasStartuTozsamosci(Now());
        // the word lists belong to the identity: made once it is known and its database is open
        if (!WoxApplication()->NazwaTozsamosci().isEmpty())
            UtworzSlowniki();
        // The hourglass goes before the hook runs, so the wait cursor does not stay over anything
        // the hook shows.
        klepsydra.reset();
        if (GlowneOknoHooks.PoOtwarciuTozsamosci)
            GlowneOknoHooks.PoOtwarciuTozsamosci();
    } catch (...) {
        // A constructor that throws is not followed by the destructor. Without these two lines the
        // global pointers would keep the address of a window that no longer exists.
        glowneOkno = nullptr;
        TwoxForm::MainForm = nullptr;
        throw;
    }
    // Connected last, when the identity and the database are in place. An end of the session
    // during the constructor is handled by the connection UruchomWoxVelto makes for itself.
    podlaczZdarzeniaSystemu();
}

// HakBanuKSEF and the progress targets hold lambdas that captured this window, so they are taken
// away here. The global pointers are cleared only if they still name this window, which leaves a
// later one untouched.
TeMain_WOX::~TeMain_WOX()
{
    // FormDestroy
    HakBanuKSEF = nullptr;
    if (glowneOkno == this)
        glowneOkno = nullptr;
    if (TwoxForm::MainForm == this)
        TwoxForm::MainForm = nullptr;
    ProgramClosing = true;
    BoxesSuppressed = true;
    UsunCelePostepu();
}

// Builds the controls from the outside in: the docked bars, the central panel that takes the rest,
// the filter bar and tabs inside it, then the timers. It runs before an identity is chosen, so
// nothing here may rely on the database or on the identity's settings.
void TeMain_WOX::zbudujKontrolki()
{
    MainMenu1 = new QMenuBar(this);
    SetAlign(MainMenu1, alTop);
    sepProgress = new TwoxSeparator(this);
    sepProgress->SetTyp(sepZaden);
    sepProgress->setEnabled(false);
    sepProgress->SetProgressBar(true);
    sepProgress->SetProgressPreColor(clWhite);
    sepProgress->SetProgressReverse(false);
    sepProgress->setFixedHeight(4);
    SetAlign(sepProgress, alTop);

    sb = new TwoxStatusBar(this);
    sb->setFixedHeight(32);
    sb->SetBorderWidth(4);
    sb->SetColor(RGBToColor(0xF2, 0xF2, 0xF2));
    sb->SetUpLine(true);
    sb->SetLineColor(RGBToColor(0x9A, 0x9A, 0x9A));
    sb->SetGapLine(true);
    // These five texts create the columns later addressed by number: 0 user, 1 messages, 2 date, 3
    // time, 4 memory in use. A column added in the middle would shift the writes in OdswiezStatus,
    // FormShow and the progress targets.
    sb->SetStatus({QStringLiteral("Ustaw dane użytkownika!"), QStringLiteral("Dzień dobry."), QStringLiteral("data"),
                   QStringLiteral("czas"), QString()});
    sb->SetMaxCol(1);
    SetAlign(sb, alBottom);
    // Makes the four buttons of the status bar. The given width is a minimum, as it is set again
    // after the caption has been measured: 112 with a caption that needs 130 gives 130. clNone
    // leaves the label's own colour.
    const auto przycisk = [this](const QString& podpis, int szer, TColor kolor, TWoxGlyph glif, TAlign gdzie) {
        auto* l = new TWoxLabel(sb);
        l->SetCaption(podpis);
        l->setFixedWidth(szer);
        if (kolor != clNone)
            l->SetColor(kolor);
        l->SetGlyph(glif);
        l->SetButton(true);
        l->SetStrzalka(false);
        l->SetTransparent(false);
        l->SetInnerBorder(4);
        l->SetInnerExtraGap(8);
        l->SetAlign(gdzie);
        // the designed width, unless the caption in this font needs more
        l->setFixedWidth(std::max(szer, l->GetPreferredSize().width()));
        return l;
    };
    bBanNaKSEF = przycisk(QStringLiteral("Ban na KSEF"), 112, RGBToColor(0xFF, 0xA8, 0xBB), b_Stop, alLeft);
    bProfilKSEF = przycisk(QStringLiteral("Ustaw KSEF"), 108, RGBToColor(0xDB, 0xDF, 0xE2), b_Ustaw, alLeft);
    bKsefPROD = przycisk(QStringLiteral("PROD"), 103, clNone, b_KSEF_PROD, alLeft);
    bWoxKSEF = przycisk(QStringLiteral("woxKSEF"), 87, RGBToColor(0xB5, 0x8F, 0xC5), b_Komp, alRight);
    bBanNaKSEF->OnClick = [this](T_woxLabel*) { bBanNaKSEFClick(); };
    bProfilKSEF->OnClick = [](T_woxLabel*) { otworz(QStringLiteral("TeProfileKSEF")); };
    bKsefPROD->OnClick = [this](T_woxLabel*) {
        if (GlowneOknoHooks.PolaczKSEF)
            GlowneOknoHooks.PolaczKSEF();
        else
            BrakOkna(QStringLiteral("TeProfileKSEF"));
        // Refreshed after either branch, so the label shows the outcome at once and does not wait
        // for the next timer tick.
        OdswiezStatus();
    };
    bWoxKSEF->OnClick = [this](T_woxLabel*) { bWoxKSEFClick(); };
    // PokazBanKSEF shows it for the time a ban lasts.
    bBanNaKSEF->setVisible(false);

    pCentrum = new TwoxPanel(this);
    pCentrum->SetBorderWidth(8);
    pCentrum->SetLineColor(RGBToColor(0xE7, 0xE7, 0xE7));
    pCentrum->SetParentColor(true);
    SetAlign(pCentrum, alClient);

    pBelka_Filtr = new TwoxPanel(pCentrum);
    pBelka_Filtr->setFixedHeight(25);
    SetAlign(pBelka_Filtr, alTop);
    // Stays hidden until PoZmianieZakladki meets a form whose refill kind is not 0.
    pBelka_Filtr->setVisible(false);
    eFiltr = new TwoxFiltrEdit(pBelka_Filtr);
    eFiltr->setFixedWidth(239);
    eFiltr->SetTimerMode(true);
    SetAlign(eFiltr, alLeft);
    // The text field and the period bar both report to FiltrZmieniony, which puts the refill off
    // until the changes stop.
    eFiltr->OnChange = [this](T_woxEdit*) { FiltrZmieniony(); };
    belka = new TWoxBelkaFiltrujaca(pBelka_Filtr);
    belka->SetAutoSize(true);
    belka->SetBorderWidth(2);
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowWszystko(true);
    // The module windows read this bar while it is hidden, so it is set up here, not on first show.
    belka->Loaded();
    SetAlign(belka, alLeft);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { FiltrZmieniony(); };
    bTabela = new TwoxClickableLabel(pBelka_Filtr);
    // the label names the module of the tab: it takes the width of that name
    bTabela->setMinimumWidth(72);
    bTabela->SetAutoSize(true);
    bTabela->SetCaption(QStringLiteral("Start"));
    bTabela->SetGlyph(b_Tabela2);
    bTabela->SetInnerBorder(4);
    bTabela->SetDownLineColor(RGBToColor(0x4D, 0x4D, 0x4D));
    bTabela->SetAlign(alRight);

    pc = new TwoxPageControl(pCentrum);
    SetAlign(pc, alClient);
    pc->SetTabWidth(160);
    pc->SetUnSelectedColor(RGBToColor(0xF2, 0xF2, 0xF2));
    pc->OnChange = [this](TwoxPageControl*) { pcChange(); };
    // The tab bar is watched for the middle button, which closes the tab under the cursor; see
    // eventFilter.
    pc->tabBar()->installEventFilter(this);
    pc->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pc, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmPCPopup();
        pmPC->popup(pc->mapToGlobal(p));
    });

    pmPC = new QMenu(this);
    miZamknijZakladke = pozycja(pmPC, QStringLiteral("Zamknij zakładkę"), [this] {
        ZamknijZakladke(pc->GetActiveTabSheet(), true);
    });
    pmPC->addSeparator();
    miZakladkaUlubiona = pozycja(pmPC, QStringLiteral("Ulubiona"), [this] { miZakladkaUlubionaClick(); });
    miZakladkaUlubiona->setCheckable(true);
    miOtwierajAutomatycznie = pozycja(pmPC, QStringLiteral("Automagiczna - Otwieraj na starcie aplikacji"),
                                      [this] { miOtwierajAutomatycznieClick(); });
    miOtwierajAutomatycznie->setCheckable(true);
    pmPC->addSeparator();
    miZamkniWszystkiejZakladki = pozycja(pmPC, QStringLiteral("Zamknij wszystkie zakładki"), [this] { ZamknijWszystkieZakladki(); });
    // The same menu also drops down from bTabela, where the right-click handler above plays no
    // part, so its state is brought up to date on this signal as well.
    connect(pmPC, &QMenu::aboutToShow, this, [this] { pmPCPopup(); });
    bTabela->SetDropDownMenu(pmPC);

    timerMinuta = new QTimer(this);
    // Half a minute, so that each minute is met by at least one tick even when a tick comes a
    // little late. timerMinutaTimer sorts out the second tick of the same minute.
    timerMinuta->setInterval(30000);
    connect(timerMinuta, &QTimer::timeout, this, [this] { timerMinutaTimer(); });
    timerMinuta->start();
    timerStart = new QTimer(this);
    // Only prepared here; FormShow starts it and timerStartTimer stops it once its work is done.
    timerStart->setInterval(200);
    connect(timerStart, &QTimer::timeout, this, [this] { timerStartTimer(); });
    timerFiltr = new QTimer(this);
    // Repeats while a refill is due: each tick compares the time with terminFiltra_, and the timer
    // is stopped once that moment has passed.
    timerFiltr->setInterval(200);
    connect(timerFiltr, &QTimer::timeout, this, [this] { timerFiltrTimer(); });
    // Fires once, because its interval is the whole remaining time of the ban.
    timerBan = new QTimer(this);
    timerBan->setSingleShot(true);
    connect(timerBan, &QTimer::timeout, this, [this] { timerBanTimer(); });
}

void TeMain_WOX::podlaczZdarzeniaSystemu()
{
    // a session that ends runs the whole close sequence, so open tabs, the database and the
    // backup are dealt with as on any other close; the program body then leaves its loop
    if (auto* zdarzenia = platform::SessionEvents::instance())
        connect(zdarzenia, &platform::SessionEvents::endSessionRequested, this, [this] {
            // A window that is not visible is left alone: before its first show the end of the
            // session is handled in UruchomWoxVelto.
            if (!zamkniete_ && isVisible())
                close();
        });
    // The direct connection is needed: the session manager expects the work done when the signal
    // returns, and its object is not to be used after that. A queued close could come after the
    // session has gone on.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (!zamkniete_)
                close();
        }, Qt::DirectConnection);
    // QDBusConnection finds its slots by signature text, so przygotowanieDoUspienia and
    // zmianaZasilania must stay declared as slots with exactly these parameters; a mismatch shows
    // up at run time and not when compiling. logind sends true before sleep and false after
    // waking.
    QDBusConnection systemowa = QDBusConnection::systemBus();
    if (systemowa.isConnected())
        systemowa.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                          QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                          SLOT(przygotowanieDoUspienia(bool)));
    // The power status (mains or battery) and the power profile are properties of the power
    // daemons; either service may be missing, and then nothing is logged.
    if (systemowa.isConnected())
        for (const auto& [usluga, sciezka] : {std::pair{"org.freedesktop.UPower", "/org/freedesktop/UPower"},
                                             std::pair{"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"},
                                             std::pair{"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"}})
            systemowa.connect(QString::fromLatin1(usluga), QString::fromLatin1(sciezka), QStringLiteral("org.freedesktop.DBus.Properties"),
                              QStringLiteral("PropertiesChanged"), this,
                              SLOT(zmianaZasilania(QString, QVariantMap, QStringList)));
    // The logged-on user of a desktop session never changes under a running program, so the
    // "user changed" notice has nothing to answer here.
}

// logind tells a resume but not who woke the machine: every resume is logged as an automatic one.
void TeMain_WOX::przygotowanieDoUspienia(bool Start) { ZdarzenieZasilania(Start ? 4 : 18); }

// Answers PropertiesChanged of the power services and picks out the two properties worth a log
// line. Changes of other properties end here without a trace.
void TeMain_WOX::zmianaZasilania(const QString& Interfejs, const QVariantMap& Zmienione, const QStringList& Uniewaznione)
{
    // D-Bus may send a changed property with its new value or merely name it as invalidated, so
    // both collections are searched.
    auto zmieniona = [&](const char* nazwa) {
        const QString n = QString::fromLatin1(nazwa);
        return Zmienione.contains(n) || Uniewaznione.contains(n);
    };
    // UPower has one exact interface name, while the profile service goes by two, which share the
    // ending PowerProfiles; endsWith accepts either.
    if (Interfejs == QLatin1String("org.freedesktop.UPower") && zmieniona("OnBattery"))
        ZdarzenieZasilania(10);
    else if (Interfejs.endsWith(QLatin1String("PowerProfiles")) && zmieniona("ActiveProfile"))
        ZdarzenieZasilania(0x8013);
}

void TeMain_WOX::ZdarzenieZasilania(int Zdarzenie)
{
    // LiniaZasilania turns the event number into text. An empty text means the event is not worth
    // a line, so nothing is written.
    const QString linia = LiniaZasilania(Zdarzenie);
    if (!linia.isEmpty())
        LogMsg(linia);
}

// ---- menus ----

void TeMain_WOX::zbudujMenu()
{
    // The order of the calls is the order on screen. Windows are opened by their class name, while
    // many commands that belong to other parts go through GlowneOknoHooks and fall back to the
    // BrakOkna message when the hook is not set.
    QMenu* plik = MainMenu1->addMenu(QStringLiteral("&Plik"));
    connect(plik, &QMenu::aboutToShow, this, [this] { Plik1Click(); });
    pozycja(plik, QStringLiteral("Start"), [] {
        otworz(QStringLiteral("TeStart"));
        TePomoc_Aktywna::Zamknij(false);
    });
    plik->addSeparator();
    pozycja(plik, QStringLiteral("Tożsamości..."), [] { otworz(QStringLiteral("TeTozsamosci")); });
    plik->addSeparator();
    // The ticks of this item and the next are set by Plik1Click each time the menu opens, so
    // nothing is read here.
    miChceWybracTozsamosc = pozycja(plik, QStringLiteral("Wybierz tożsamość przy kolejnym uruchomieniu"),
                                    [this] { miChceWybracTozsamoscClick(); });
    miChceWybracTozsamosc->setCheckable(true);
    miTozsamosc_OtworzOstatnia = pozycja(plik, QStringLiteral("Otwórz ostatnią tożsamość na starcie programu"),
                                         [this] { miTozsamosc_OtworzOstatniaClick(); });
    miTozsamosc_OtworzOstatnia->setCheckable(true);
    plik->addSeparator();
    pozycja(plik, QStringLiteral("Kopie zapasowe"), [] { otworz(QStringLiteral("TeKopieZapasowe")); });
    pozycja(plik, QStringLiteral("Uporządkuj i zarchiwizuj starsze kopie"), [] {
        if (GlowneOknoHooks.UporzadkujKopie)
            GlowneOknoHooks.UporzadkujKopie();
        else
            BrakOkna(QStringLiteral("TeKopieZapasowe"));
    });
    const auto ustawieniaKopii = [] { PokazOknoModalne(QStringLiteral("TeKopiaZapasowa_Opcje")); };
    pozycja(plik, QStringLiteral("Ustawienia kopii zapasowych..."), ustawieniaKopii);
    plik->addSeparator();
    pozycja(plik, QStringLiteral("Wykonaj kopię zapasową i zamknij program"), [this] {
        // the copy is written on the way out by the backup window: without one, closing would
        // end the program with no copy made
        if (!DmHooks.OknoKopii) {
            MsgInfoJoin({QStringLiteral("Kopie zapasowe nie są jeszcze dostępne w tej wersji programu."), smCrlf,
                         QStringLiteral("Nie wykonałem kopii, więc nie zamykam programu.")});
            return;
        }
        // A TDateTime counts days, with the time as the fraction, and floor cuts the time off:
        // 45000.75 becomes 45000, the midnight that began today. The next copy is thus set to a
        // moment already reached.
        if (TqWox_dm* dm = qWox_dmJesliJest())
            dm->SetNastepnaKopiaZapasowa(std::floor(Now()));
        // The close is queued, so the handling of this menu click ends before the window begins to
        // come down.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    });
    plik->addSeparator();
    pozycja(plik, QStringLiteral("Logi programu"), [] { otworz(QStringLiteral("TeLogi")); });
    pozycja(plik, QStringLiteral("Pokaż bieżący log programu"), [] {
        TWoxStrings linie;
        for (const QString& l : ReadLogLines(LogFileName()))
            linie.Add(l);
        PokazLinie(&linie, QStringLiteral("Baza tekstowa"), QString(), false);
    });
    plik->addSeparator();
    QMenu* admin = plik->addMenu(QStringLiteral("Administracja"));
    pozycja(admin, QStringLiteral("Zabezpieczenie hasłem"), [] { ZmienHasloStartowe(); });
    admin->addSeparator();
    pozycja(admin, QStringLiteral("Administracja X1"), [] { otworz(QStringLiteral("TeAdministratorX1")); });
    pozycja(admin, QStringLiteral("Administracja Velto (SQL)"), [] { otworz(QStringLiteral("TeAdministratorVelto")); });
    QAction* obiekty = pozycja(admin, QStringLiteral("Zarejestrowane obiekty"),
                               [] { PokazOknoModalne(QStringLiteral("TeAdministratorX1_Obiekty")); });
    // Read each time the submenu opens, so a change of DebugMode during the run is followed.
    connect(admin, &QMenu::aboutToShow, this, [obiekty] { obiekty->setVisible(DebugMode); });
    admin->addSeparator();
    pozycja(admin, QStringLiteral("Odśwież bazę SQL"), [] {
        Klepsydra k;
        if (TqWox_dm* dm = qWox_dm())
            dm->OdswiezTabele();
    });
    pozycja(admin, QStringLiteral("Utwórz indeksy"), [] {
        if (TqWox_dm* dm = qWox_dm()) {
            dm->UtworzIndeksy(true);
            // the command reports only problems; the status line says it has run
            PokazStatus(QStringLiteral("Sprawdziłem indeksy bazy danych"));
        }
    });
    admin->addSeparator();
    pozycja(admin, QStringLiteral("Paczki danych z API KSEF"), [] { otworz(QStringLiteral("TePaczkiApiKSEF")); });
    QMenu* wycofywane = admin->addMenu(QStringLiteral("Wycofywane"));
    pozycja(wycofywane, QStringLiteral("Paczki danych z Aplikacji Podatnika"), [] { otworz(QStringLiteral("TePaczkiKSEF")); });
    plik->addSeparator();
    pozycja(plik, QStringLiteral("Wyjście"), [this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); },
            QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu* moduly = MainMenu1->addMenu(QStringLiteral("Moduły"));
    QMenu* zakladki = moduly->addMenu(QStringLiteral("Zakładki"));
    pozycja(zakladki, QStringLiteral("Zakładki ulubione"), [] {
        // EdytujLinie is a replaceable callable and may be empty, so it is tested along with the
        // list.
        if (TWoxStringList* l = ModulyUlubione(); l && EdytujLinie)
            EdytujLinie(l, QStringLiteral("Zakładki ulubione"));
    });
    pozycja(zakladki, QStringLiteral("Zakładki automagiczne"), [] {
        if (TWoxStringList* l = ModulyAutomagiczne(); l && EdytujLinie)
            EdytujLinie(l, QStringLiteral("Zakładki automagiczne"));
    });
    zakladki->addSeparator();
    pozycja(zakladki, QStringLiteral("Przywróć ustawienia fabryczne"), [this] { Przywrautomagicznemoduyfabryczne1Click(); });
    moduly->addSeparator();
    pozycja(moduly, QStringLiteral("Przejdź do modułu..."), [] { PokazModuly(); });
    moduly->addSeparator();

    QMenu* opcje = MainMenu1->addMenu(QStringLiteral("&Opcje"));
    connect(opcje, &QMenu::aboutToShow, this, [this] { Opcje1Click(); });
    pozycja(opcje, QStringLiteral("Dane użytkownika"), [] {
        if (GlowneOknoHooks.EdytujUzytkownika)
            GlowneOknoHooks.EdytujUzytkownika();
        else
            BrakOkna(QStringLiteral("TeUzytkownik"));
    });
    opcje->addSeparator();
    pozycja(opcje, QStringLiteral("Ustawienia aplikacji"), [this] {
        if (GlowneOknoHooks.PokazUstawienia)
            GlowneOknoHooks.PokazUstawienia();
        else
            BrakOkna(QStringLiteral("TeUstawienia"));
        // The settings window may have changed the default period, so the bar takes setting 4
        // again, as it did on the first show.
        belka->UstawOkresBiezacy(ustawienia()->GetInt(4));
    }, QKeySequence(Qt::Key_F4));
    pozycja(opcje, QStringLiteral("Ustawienia fakturowania klasycznego"), [] {
        if (GlowneOknoHooks.PokazUstawieniaFaktur)
            GlowneOknoHooks.PokazUstawieniaFaktur();
        else
            BrakOkna(QStringLiteral("TeUstawienia"));
    });
    opcje->addSeparator();
    pozycja(opcje, QStringLiteral("Ustawienia e-mail"), [] { PokazOknoModalne(QStringLiteral("TeEmail_Ustawienia")); });
    pozycja(opcje, QStringLiteral("Ustawienia SMS..."), [] {
        if (GlowneOknoHooks.UstawieniaBramkiSMS)
            GlowneOknoHooks.UstawieniaBramkiSMS();
        else
            BrakOkna(QStringLiteral("TeSMS"));
    });
    pozycja(opcje, QStringLiteral("Ustawienia kopii zapasowych..."), ustawieniaKopii);
    opcje->addSeparator();
    pozycja(opcje, QStringLiteral("Drukarka"), [this] {
        QPrinter drukarka;
        QPrintDialog okno(&drukarka, this);
        okno.exec();
    }, QKeySequence(Qt::Key_F12));
    opcje->addSeparator();
    pozycja(opcje, QStringLiteral("Numerowanie i ceny dla dokumentów"), [] { otworz(QStringLiteral("TeNumerowania")); });
    QAction* slowniki = pozycja(opcje, QStringLiteral("Słowniki"), [] { otworz(QStringLiteral("TeSlowniki")); });
    QAction* wzorce = pozycja(opcje, QStringLiteral("Wzorce dokumentów"), [] { otworz(QStringLiteral("TeWzorceWydrukow")); });
    pozycja(opcje, QStringLiteral("Style wydruków"), [] { otworz(QStringLiteral("TeStyle")); });
    opcje->addSeparator();
    pozycja(opcje, QStringLiteral("Moduły programu..."), [this] {
        PokazModuly();
        // The module window may have changed favourites. The call costs little when nothing
        // changed, since a matching bar is left alone.
        ZbudujMenuModulow();
    });
    QMenu* systemowe = opcje->addMenu(QStringLiteral("Ustawienia systemu"));
    // the desktop's own settings tools stand for the control panel applets
    const auto ustawieniaSystemu = [](const QString& panel) {
        const QString program = platform::findProgram(QStringLiteral("gnome-control-center"));
        if (program.isEmpty() || !platform::startDetached(program, {panel}))
            Komunikat({QStringLiteral("Nie znalazłem ustawień systemu dla:"), panel});
    };
    pozycja(systemowe, QStringLiteral("Data i czas..."), [=] { ustawieniaSystemu(QStringLiteral("datetime")); });
    pozycja(systemowe, QStringLiteral("Ustawienia regionalne..."), [=] { ustawieniaSystemu(QStringLiteral("region")); });
    pozycja(systemowe, QStringLiteral("Drukarki..."), [=] { ustawieniaSystemu(QStringLiteral("printers")); });
    // the folder options live in the desktop's file manager: it opens at the user's folder
    pozycja(systemowe, QStringLiteral("Foldery..."), [] {
        if (!platform::openWithDesktop(QDir::homePath()))
            Komunikat({QStringLiteral("Nie znalazłem menedżera plików, w którym ustawia się wygląd folderów."), QStringLiteral("\r\n"),
                       QStringLiteral("Zainstaluj menedżer plików swojego pulpitu (na przykład Pliki albo Dolphin).")});
    });
    pozycja(systemowe, QStringLiteral("Ustawienia ODBC"), [] {
        if (GlowneOknoHooks.UstawieniaODBC)
            GlowneOknoHooks.UstawieniaODBC();
        else
            BrakOkna(QStringLiteral("TeNumerowania"));
    });
    QMenu* techniczne = opcje->addMenu(QStringLiteral("Opcje techniczne"));
    techniczne->menuAction()->setObjectName(QStringLiteral("miOpcjeTechniczne"));
    pozycja(techniczne, QStringLiteral("AI"), nullptr);
    techniczne->addSeparator();
    pozycja(techniczne, QStringLiteral("Rozmiar okna aplikacji..."), [this] { Ustawrozdzielczo1Click(); });
    for (const QSize r : {QSize(1440, 900), QSize(1200, 900), QSize(1024, 768), QSize(960, 600)})
        pozycja(techniczne, QString::number(r.width()) + QLatin1Char('x') + QString::number(r.height()), [this, r] {
            // the central panel gets that inner size; the menu, bars and borders come on top
            const int brzeg = 2 * pCentrum->BorderWidth() + 2 * BorderWidth();
            // With a panel border of 8 and no form border brzeg is 16. For 1024x768, with 90
            // pixels taken by the menu and bars, the window becomes 1040x874.
            resize(r.width() + brzeg, r.height() + brzeg + height() - pCentrum->height());
        });
    techniczne->addSeparator();
    pozycja(techniczne, QStringLiteral("Zrzut zakładki do Schowka"), [this] {
        QApplication::clipboard()->setImage(ZrzutZakladki());
        MsgInfo(QStringLiteral("Obrazek jest w Schowku"));
    });
    pozycja(techniczne, QStringLiteral("Zrzut zakładki do pliku"), [this] { ZrzutDoPliku(QString()); });
    techniczne->addSeparator();
    pozycja(techniczne, QStringLiteral("Ustawienia XML"), nullptr);
    techniczne->addSeparator();
    QMenu* moje = techniczne->addMenu(QStringLiteral("Zaawansowane"));
    // Kept for FormShow, which hides this submenu and empties it when the program runs without
    // DebugMode.
    miOpcjeMoje = moje->menuAction();
    QAction* anonimizacja = pozycja(moje, QStringLiteral("Ukryj dane osobowe"), [] {
        if (!DebugMode)
            return;
        TrybAnonimizacji = !TrybAnonimizacji;
        if (TrybAnonimizacji)
            MsgInfo(QStringLiteral("Włączyłem tryb anonimizacji."));
    });
    // The tick follows the flag and not the clicks: it is set from TrybAnonimizacji whenever the
    // submenu opens, which also corrects a click the handler turned down.
    anonimizacja->setCheckable(true);
    moje->addSeparator();
    pozycja(moje, QStringLiteral("** Wygeneruj bazę banków"), [] {
        if (!DebugMode || !MsgAsk(QStringLiteral("Czy banki?"), true))
            return;
        if (GlowneOknoHooks.WygenerujBazeBankow)
            GlowneOknoHooks.WygenerujBazeBankow();
    });
    pozycja(moje, QStringLiteral("woxEdytor"), [] {
        if (!DebugMode)
            return;
        QString html, tekst;
        if (TeWoxEdytor::Edytuj(true, &html, &tekst))
            Komunikat({QStringLiteral("HTML:"), smCrlf, html, smCrlf, QStringLiteral("Tekst:"), smCrlf, tekst});
    });
    pozycja(moje, QStringLiteral("woxZIP"), [] {
        if (GlowneOknoHooks.SpakujDoZIP)
            GlowneOknoHooks.SpakujDoZIP();
    });
    // the submenu is emptied when the window shows without the debug switch
    connect(moje, &QMenu::aboutToShow, this, [anonimizacja = QPointer<QAction>(anonimizacja)] {
        // FormShow may have cleared the submenu, which deletes this action. The QPointer is null
        // then, where a plain pointer would dangle.
        if (!anonimizacja)
            return;
        anonimizacja->setEnabled(DebugMode);
        anonimizacja->setChecked(TrybAnonimizacji);
    });
    QAction* zapisuj = pozycja(moje, QStringLiteral("Zapisuj okienka"), nullptr);
    zapisuj->setCheckable(true);
    // The toggled signal is used, so the flag also follows a tick that is set from code.
    connect(zapisuj, &QAction::toggled, this, [](bool on) {
        TwoxForm::ZapisujOkienka = on;
        if (on)
            MsgInfo(QStringLiteral("OK, zapiszę okienka."));
    });
    pozycja(moje, QStringLiteral("Zapisz okienko z zakładki"), [this] { TwoxForm::ZapiszZrzut(FormaZakladki()); });
    moje->addSeparator();
    pozycja(moje, QStringLiteral("Baza"), [] {
        if (DebugMode)
            PokazOknoModalne(QStringLiteral("TeBaza"));
    });
    moje->addSeparator();
    pozycja(moje, QStringLiteral("sprawdź pisownię"), [] { SprawdzPisownieProba(); });
    // A second handler on the same signal as Opcje1Click. The whole technical submenu can be used
    // only with DebugMode on, tested at each opening.
    connect(opcje, &QMenu::aboutToShow, this, [slowniki, wzorce, techniczne] {
        slowniki->setVisible(true);
        wzorce->setVisible(true);
        techniczne->menuAction()->setEnabled(DebugMode);
    });

    QMenu* ksef = MainMenu1->addMenu(QStringLiteral("Profile KSEF"));
    QFont gruba = ksef->menuAction()->font();
    gruba.setBold(true);
    ksef->menuAction()->setFont(gruba);
    // The second argument names the environment: the items below pass 1 for PROD and 2 for DEMO.
    const auto oknoKsef = [](const QString& okno, int srodowisko) {
        if (GlowneOknoHooks.OknoKSEF)
            GlowneOknoHooks.OknoKSEF(okno, srodowisko);
        else
            BrakOkna(QStringLiteral("TeProfileKSEF"));
    };
    pozycja(ksef, QStringLiteral("Zewnętrzny program woxKSEF"), [this] { bWoxKSEFClick(); });
    ksef->addSeparator();
    pozycja(ksef, QStringLiteral("Konfiguracja środowiska PROD"), [=] { oknoKsef(QStringLiteral("Konfiguracja"), 1); });
    pozycja(ksef, QStringLiteral("Logowanie certyfikatem PROD"), [=] { oknoKsef(QStringLiteral("Logowanie"), 1); },
            QKeySequence(Qt::CTRL | Qt::Key_X));
    pozycja(ksef, QStringLiteral("Operacje w profilu PROD"), [=] { oknoKsef(QStringLiteral("Operacje"), 1); });
    pozycja(ksef, QStringLiteral("Aplikacja Podatnika PROD"), [] { PokazOknoModalne(QStringLiteral("TeAplikacjaPodatnika")); });
    pozycja(ksef, QStringLiteral("Certyfikaty MF środowiska PROD"), [=] { oknoKsef(QStringLiteral("Certyfikaty"), 1); });
    ksef->addSeparator();
    QMenu* numery = ksef->addMenu(QStringLiteral("Weryfikacja numeru KSEF"));
    // The kinds are 1 for an invoice number, 2 for a UPO and 3 for a session. The menu lists them
    // as 1, 3, 2, so the number must not be derived from the position.
    const auto weryfikacja = [](int rodzaj) {
        if (GlowneOknoHooks.WeryfikacjaNumeruKSEF)
            GlowneOknoHooks.WeryfikacjaNumeruKSEF(rodzaj);
        else
            BrakOkna(QStringLiteral("TeKSEFnumer"));
    };
    pozycja(numery, QStringLiteral("Numer faktury KSEF"), [=] { weryfikacja(1); });
    pozycja(numery, QStringLiteral("Numer sesji KSEF"), [=] { weryfikacja(3); });
    pozycja(numery, QStringLiteral("Numer UPO KSEF"), [=] { weryfikacja(2); });
    pozycja(ksef, QStringLiteral("Pliki faktur KSEF"), [] { otworz(QStringLiteral("TePlikiFakturKSEF")); });
    ksef->addSeparator();
    pozycja(ksef, QStringLiteral("Moje faktury - sprzedaż"), [] { otworz(QStringLiteral("TeMojeFakturyKSEF")); });
    pozycja(ksef, QStringLiteral("Faktury otrzymane - zakupy i koszty"), [] { otworz(QStringLiteral("TeFakturyKSEF")); });
    ksef->addSeparator();
    QMenu* demo = ksef->addMenu(QStringLiteral("Środowisko DEMO"));
    pozycja(demo, QStringLiteral("Konfiguracja środowiska DEMO"), [=] { oknoKsef(QStringLiteral("Konfiguracja"), 2); });
    pozycja(demo, QStringLiteral("Logowanie certyfikatem DEMO"), [=] { oknoKsef(QStringLiteral("Logowanie"), 2); });
    pozycja(demo, QStringLiteral("Operacje w profilu DEMO"), [=] { oknoKsef(QStringLiteral("Operacje"), 2); });
    pozycja(demo, QStringLiteral("Aplikacja Podatnika DEMO"), [] { PokazOknoModalne(QStringLiteral("TeAplikacjaPodatnikaDEMO")); });
    pozycja(demo, QStringLiteral("Certyfikaty MF środowiska DEMO"), [=] { oknoKsef(QStringLiteral("Certyfikaty"), 2); });
    ksef->addSeparator();
    pozycja(ksef, QStringLiteral("Profile KSEF"), [] { otworz(QStringLiteral("TeProfileKSEF")); });

    QMenu* pomoc = MainMenu1->addMenu(QStringLiteral("Pomo&c"));
    pozycja(pomoc, QStringLiteral("Pomoc dla bieżącego modułu"), [] { TePomoc_Aktywna::PokazStrone(QString()); },
            QKeySequence(Qt::Key_F1));
    pozycja(pomoc, QStringLiteral("Baza Wiedzy"), [] { BrakOkna(QStringLiteral("TeBazaWiedzy")); }, QKeySequence(Qt::CTRL | Qt::Key_F1));
    pomoc->addSeparator();
    pozycja(pomoc, QStringLiteral("Pomoc techniczna"), [] { otworz(QStringLiteral("TePomoc")); });
    // the same contact "Napisz do WOX" gives: numbers and hours in one place
    pozycja(pomoc, QStringLiteral("Kontakt telefoniczny"), [] { KomunikatTekst(WoxApplication()->GetKontaktPomocy()); });
    pozycja(pomoc, QStringLiteral("Napisz do WOX"), [] { PokazOknoModalne(QStringLiteral("TeNapiszDoWOX")); });
    pomoc->addSeparator();
    pozycja(pomoc, QStringLiteral("Aktualizuj program"), [] {
        // asked by the program folder's own drive, the one the question names
        const QString typ = WoxApplication()->TypDyskuProgramu();
        // Drive type 3 stands for a fixed disk, as the question below has it. On such a disk
        // nothing is asked; on any other the user must confirm, and a refusal ends the command
        // before the update check.
        if (DriveType(WoxApplication()->FolderProgramu()) != 3
            && !Komunikat({QStringLiteral("Czy na pewno chcesz pobierać aktualizację? Program nie został uruchomiony z dysku stałego."),
                           smCrlf, QString(QStringLiteral("Rozpoznany typ dysku to: ") + typ + QLatin1Char('.')), smCrlf,
                           QStringLiteral("Przy pracy w sieci to stanowisko z tożsamością lokalną powinno pobierać aktualizacje.")}))
            return;
        if (GlowneOknoHooks.SprawdzAktualizacje)
            GlowneOknoHooks.SprawdzAktualizacje(true);
        else
            Komunikat({QStringLiteral("Aktualizacje instaluje menedżer pakietów systemu.")});
    });
    pomoc->addSeparator();
    pozycja(pomoc, QStringLiteral("O programie"), [] { PokazOProgramie(); });

    // Separates the fixed menus from the module groups, which ZbudujMenuModulow appends after it.
    // It carries no data, reads as 0 and so is not taken for a group.
    QAction* kreska = MainMenu1->addAction(QStringLiteral("|"));
    kreska->setEnabled(false);
}

// Reads both ticks from the stored settings each time the menu opens, so they show what is saved
// and not what the last click left behind.
void TeMain_WOX::Plik1Click()
{
    const QString klucz = KluczTozsamosciWOX;
    miTozsamosc_OtworzOstatnia->setChecked(TekstNaBool(RejestrCzytajTekst(klucz, QStringLiteral("Wybierz ostatnią"), QString())));
    miChceWybracTozsamosc->setChecked(TekstNaBool(RejestrCzytajTekst(klucz, QStringLiteral("Chcę wybrać"), QString())));
    miChceWybracTozsamosc->setVisible(true);
}

void TeMain_WOX::Opcje1Click() {}

// Turns the choice of identity at the next start on or off. Opening the last identity would
// contradict it, so that setting is stored as False first. The new state is the opposite of the
// stored value, since Qt has already flipped the tick by now, and the tick is then set to match.
void TeMain_WOX::miChceWybracTozsamoscClick()
{
    const QString klucz = KluczTozsamosciWOX;
    RejestrZapiszTekst(klucz, QStringLiteral("Wybierz ostatnią"), QStringLiteral("False"));
    const bool teraz = !TekstNaBool(RejestrCzytajTekst(klucz, QStringLiteral("Chcę wybrać"), QString()));
    RejestrZapiszTekst(klucz, QStringLiteral("Chcę wybrać"), BoolNaTekst(teraz));
    miChceWybracTozsamosc->setChecked(teraz);
    if (teraz)
        MsgInfoJoin({QStringLiteral("Zapisałem Twoje preferencje."), smCrlf,
                     QStringLiteral("Przy kolejnym uruchomieniu programu pojawi się okienko wyboru tożsamości."), smCrlf,
                     QStringLiteral("Teraz zamknij program i uruchom go ponownie.")});
}

// Here the tick that Qt has just flipped is itself the new value, unlike in the item above, which
// inverts the stored one.
void TeMain_WOX::miTozsamosc_OtworzOstatniaClick()
{
    const bool teraz = miTozsamosc_OtworzOstatnia->isChecked();
    RejestrZapiszTekst(KluczTozsamosciWOX, QStringLiteral("Wybierz ostatnią"), BoolNaTekst(teraz));
    if (teraz)
        MsgInfoJoin({QStringLiteral("Zapisałem Twoje preferencje."), smCrlf,
                     QStringLiteral("Przy kolejnym uruchomieniu programu zostanie wybrana ostatnia tożsamość.")});
}

void TeMain_WOX::Przywrautomagicznemoduyfabryczne1Click()
{
    if (!KomunikatTekst(QStringLiteral("Czy przywrócić fabryczne ustawienia modułów?"), 0))
        return;
    // The menus and tabs on screen are not rebuilt here; the message asks for a restart instead.
    PrzywrocUstawieniaFabryczneModulow();
    MsgInfo(QStringLiteral("Przywróciłem fabryczne ustawienia modułów.") + smCrlf
            + QStringLiteral("Uruchom program ponownie, aby zobaczyć zmiany."));
}

namespace {

// Whether the module menus on the bar show the plan already, item for item.
bool menuModulowWedlugPlanu(const QList<QAction*>& grupy, const std::vector<TMenuGrupy>& plan)
{
    // Equal counts are what allow both lists to be walked with one index below, and the same holds
    // for the items of each group.
    if (size_t(grupy.size()) != plan.size())
        return false;
    for (size_t i = 0; i < plan.size(); ++i) {
        const QAction* grupa = grupy[qsizetype(i)];
        if (!grupa->menu() || grupa->text() != plan[i].Grupa || grupa->toolTip() != plan[i].Grupa)
            return false;
        const QList<QAction*> pozycje = grupa->menu()->actions();
        if (size_t(pozycje.size()) != plan[i].Pozycje.size())
            return false;
        for (size_t j = 0; j < plan[i].Pozycje.size(); ++j) {
            const TPozycjaMenuModulu& p = plan[i].Pozycje[j];
            const QAction* a = pozycje[qsizetype(j)];
            if (a->isSeparator() != p.Separator)
                return false;
            // The star is compared through the icon: a favourite must have one and other modules
            // must have none. For a favourite without an icon both sides are true, so the test
            // reports a difference.
            if (!p.Separator
                && (a->text() != p.Podpis || a->data().toInt() != p.Numer || a->toolTip() != p.Nazwa
                    || a->icon().isNull() == p.Ulubiony))
                return false;
        }
    }
    return true;
}

} // namespace

// Brings the module groups on the bar in line with the catalogue and the favourites. The plan is
// made first and compared with what the bar shows; the old groups are taken off and new ones made
// only when they differ or the plan reported errors. It may therefore be called after any change
// that could matter.
void TeMain_WOX::ZbudujMenuModulow()
{
    TWoxApplication* app = WoxApplication();
    app->PrzygotujStart();
    QStringList bledy;
    const std::vector<TMenuGrupy> plan = PlanMenuModulow(app->ListaModulow(), &bledy);
    QList<QAction*> grupy;
    // Groups are recognised by their data: they carry 555, while the fixed menus carry none, which
    // toInt gives as 0.
    for (QAction* a : MainMenu1->actions())
        if (a->data().toInt() > 554)
            grupy << a;
    // Menus the bar shows already are not made again: each change of a shown bar lays all of
    // its captions out anew (the first show of the window pays that for every item).
    if (bledy.isEmpty() && menuModulowWedlugPlanu(grupy, plan))
        return;
    // The objects go by deleteLater because this can run from a command of the menu bar itself;
    // deleting at once could destroy an object whose signal is still being delivered.
    for (qsizetype i = grupy.size() - 1; i >= 0; --i) {
        MainMenu1->removeAction(grupy[i]);
        if (QMenu* m = grupy[i]->menu())
            m->deleteLater();
        grupy[i]->deleteLater();
    }
    for (const QString& b : bledy)
        MsgInfo(QStringLiteral("Nie powiodła się inicjalizacja modułu.") + smCrlf + b);
    for (const TMenuGrupy& g : plan) {
        auto* menu = new QMenu(g.Grupa, MainMenu1);
        for (const TPozycjaMenuModulu& p : g.Pozycje) {
            if (p.Separator) {
                menu->addSeparator();
                continue;
            }
            // The number is the module's place in ListaModulow. It is copied because the click
            // comes long after plan and p are gone.
            const int nr = p.Numer;
            QAction* a = menu->addAction(p.Podpis);
            a->setData(nr);
            a->setToolTip(p.Nazwa);
            // the program's own star: a desktop theme may have none, and a missing mark would
            // also make every later check find the menus out of date
            if (p.Ulubiony)
                a->setIcon(QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(b_Gwiazdka))));
            connect(a, &QAction::triggered, this, [this, nr] { MenuModuluClick(nr); });
        }
        // the group is complete before the bar takes it: one layout of the bar, not three
        QAction* grupa = menu->menuAction();
        // Without this mark the next rebuild would not find the group, and the bar would show it
        // twice.
        grupa->setData(tagModulow);
        grupa->setToolTip(g.Grupa);
        MainMenu1->addAction(grupa);
    }
}

// Starts the module at the given place in the list. The range is tested at the moment of the
// click, as the menu may be older than the list, and a record that is not a TModul2 is passed
// over. The cursor is unwound completely on both ways out, so wait cursors added while the module
// opened go as well.
void TeMain_WOX::MenuModuluClick(int Tag)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const auto& lista = WoxApplication()->ListaModulow();
        if (Tag >= 0 && Tag < int(lista.size()))
            if (auto* m = dynamic_cast<TModul2*>(lista[size_t(Tag)]))
                m->Uruchom();
    } catch (...) {
        kursorDomyslny();
        throw;
    }
    kursorDomyslny();
}

// Writes the whole menu bar as text, one line an item in the form text|shortcut|data|tooltip, two
// spaces deeper for each level, with "-" for a separator. An item Faktury one level down, with no
// shortcut and number 7, gives "  Faktury||7|Faktury".
QStringList TeMain_WOX::OpisMenu() const
{
    QStringList wynik;
    // A std::function, because the lambda has to call itself for submenus and a lambda held by
    // auto cannot name itself.
    std::function<void(const QList<QAction*>&, const QString&)> opisz = [&](const QList<QAction*>& akcje, const QString& wciecie) {
        for (QAction* a : akcje) {
            if (a->isSeparator()) {
                wynik << wciecie + QStringLiteral("-");
                continue;
            }
            wynik << wciecie + a->text() + QLatin1Char('|') + a->shortcut().toString() + QLatin1Char('|') + a->data().toString()
                         + QLatin1Char('|') + a->toolTip();
            if (a->menu())
                opisz(a->menu()->actions(), wciecie + QStringLiteral("  "));
        }
    };
    opisz(MainMenu1->actions(), QString());
    return wynik;
}

// ---- first show ----

void TeMain_WOX::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Show events come again whenever the window is hidden and shown. The flag is lowered before
    // FormShow, which opens boxes with event loops of their own, so a second show event meanwhile
    // cannot start the work twice.
    if (pierwszePokazanie_) {
        pierwszePokazanie_ = false;
        FormShow();
    }
}

void TeMain_WOX::changeEvent(QEvent* event)
{
    TwoxForm::changeEvent(event);
    // The event reports losing activity as well as gaining it; only the gain refreshes the status.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TeMain_WOX::FormActivate() { OdswiezStatus(); }

// The work of the first show, in order: user data, menus, period, start tabs, warnings about the
// machine, then the user column and the ban hook. Boxes may open on the way and run the event
// loop, so queued work, the start tabs among it, can begin before this method ends.
void TeMain_WOX::FormShow()
{
    TWoxApplication* app = WoxApplication();
    UstawieniaCache();
    setWindowTitle(app->AktywnaNazwaAplikacji());
    TDaneUzytkownika dane;
    // A failure is reported and the start goes on with an empty user, which the status column then
    // asks to be filled in.
    try {
        if (GlowneOknoHooks.DomyslnyUzytkownik)
            dane = GlowneOknoHooks.DomyslnyUzytkownik();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Nie można utworzyć bieżącego użytkownika.") + smCrlf + QString::fromUtf8(e.what()), mkError, &e);
    }
    // Clearing deletes the actions of the submenu, which is why zbudujMenu watches one of them
    // through a QPointer.
    miOpcjeMoje->setVisible(DebugMode);
    if (!DebugMode)
        miOpcjeMoje->menu()->clear();
    ZbudujMenuModulow();
    GlownaBelka = belka;
    GlownyFiltr = eFiltr;
    kursorDomyslny();
    app->DzienDobry();
    // The size ends as it began. The two calls are there for the resize events, which make the
    // window's content take its final places.
    resize(width() + 1, height());
    resize(width() - 1, height());
    // From here stoi can let the timers and OdswiezStatus work; until now they returned at once.
    SetRefilled(true);
    belka->UstawOkresBiezacy(ustawienia()->GetInt(4));
    try {
        // Opens the start page and queues the other tabs. An error here must not stop the rest of
        // the first show, so it is caught, and reported only with DebugMode on.
        UruchomZakladkiStartowe();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (DebugMode)
            MsgBox(QStringLiteral("Nie udało się uruchomić zakładek startowych lub ulubionych.") + smCrlf + QString::fromUtf8(e.what()),
                   mkError, &e);
    }
    SprawdzSrodowisko();
    kursorDomyslny();
    // Its first tick takes the start splash down, so the splash stays up while the steps above
    // run.
    timerStart->start();
    if (app->NazwaTozsamosci().isEmpty())
        Komunikat({QStringLiteral("Program został zainstalowany nieprawidłowo. Nie utworzono tożsamości."), smCrlf,
                   QStringLiteral("Jak utworzyć tożsamość, przeczytasz w pomocy programu (menu Pomoc)."),
                   QStringLiteral("Program bez utworzonej tożsamości nie będzie pracować prawidłowo.")});
    // The answer worked out from the user record stands unless the hook for the company data is
    // set, in which case the hook decides.
    bool kompletne = DaneUzytkownikaKompletne(dane);
    if (GlowneOknoHooks.DaneFirmyKompletne) {
        try {
            kompletne = GlowneOknoHooks.DaneFirmyKompletne();
        } catch (const std::exception&) {
            // the failure to make the user was reported above; the column asks for the data
            kompletne = false;
        }
    }
    sb->SetColumnText(0, TekstKolumnyUzytkownika(dane, kompletne));
    if (OstrzezenieNIP(dane))
        MsgInfo(QStringLiteral("Bieżący użytkownik w programie nie posiada wpisanego prawidłowego numeru NIP.") + smCrlf
                + QStringLiteral("Trzeba to koniecznie poprawić."));
    timerBan->stop();
    bBanNaKSEF->setVisible(false);
    // While the start tabs are still being opened the pages stay hidden, and the next call settles
    // the filter bar without filling anything.
    PokazZakladki();
    PoZmianieZakladki(false);
    // Set at the end, when the button and the timer it drives have been reset above. The lambda
    // holds this window, so the destructor removes it.
    HakBanuKSEF = [this](const TBanKSEF& b) { PokazBanKSEF(b); };
}

// Warns about Caps Lock, compatibility mode, screen scaling and the screen size. The warnings are
// boxes shown one after another and do not stop the start; without a screen the last two are left
// out.
void TeMain_WOX::SprawdzSrodowisko()
{
    if (platform::SystemFacts::capsLockOn())
        Komunikat({QStringLiteral("Ostrzeżenie! Masz włączony klawisz Caps Lock."), smCrlf,
                   QStringLiteral("Wyłącz go, aby pracować zgodnie z zasadami. "),
                   QStringLiteral("Wprowadzanie danych i haseł z użyciem wyłącznie wielkich liter nie jest zalecane.")});
    QString tekst;
    if (WindowsVersionMismatch(&tekst))
        MsgInfo(QStringLiteral("Wykryłem, że użyto trybu zgodności z ") + WindowsVersionText(false) + smCrlf
                + QStringLiteral("Tak naprawdę używasz ") + WindowsName() + smCrlf + tekst + smCrlf
                + QStringLiteral("Wyłącz tryb zgodności we właściwościach pliku ")
                + QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                + QStringLiteral(", aby aplikacja działała prawidłowo."));
    QScreen* ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    // The ratio is a floating-point number, so it is compared with 1 through qFuzzyCompare; 1.25
    // counts as scaled.
    const bool skalowanie = !qFuzzyCompare(ekran->devicePixelRatio(), 1.0);
    // Native pixels: the toolkit fixes its scaling when the process starts, so a running
    // program cannot drop it; a scaled screen then says the option cannot be applied, and the
    // scaling warning below is left to a program that does not ask for native pixels.
    const bool natywneDPI = ustawienia()->GetBool(9);
    if (natywneDPI && skalowanie)
        MsgInfo(QStringLiteral("Nie można było ustawić opcji natywnego DPI.") + smCrlf
                + QStringLiteral("Twój system nie obsługuje tej funkcji. Wyłącz tę opcję w ustawieniach.") + smCrlf + WindowsName());
    // Needs natywneDPI to be off, so it cannot follow the message above. A ratio of 1.25 is
    // reported as 125%.
    if (ustawienia()->GetBool(11) && !ustawienia()->GetBool(12) && !natywneDPI && skalowanie)
        MsgInfo(QStringLiteral("Wykryłem, że masz włączone skalowanie w systemie.") + smCrlf + QStringLiteral("Ustawione skalowanie: ")
                + QString::number(qRound(ekran->devicePixelRatio() * 100)) + QStringLiteral("%") + smCrlf + smCrlf
                + QStringLiteral("Trzeba wykonać jedną z tych operacji:") + smCrlf
                + QStringLiteral("- włączyć natywne DPI w systemie (powiększenie = 100%), ") + smCrlf
                + QStringLiteral("- ustawić w aplikacji wymuszenie natywnego DPI, ") + smCrlf
                + QStringLiteral("- ustawić w aplikacji skalowanie zgodnie z ustawionym powiększeniem (zalecamy).") + smCrlf + smCrlf
                + QStringLiteral("Jeśli jesteś przekonany, że to ustawienie jest prawidłowe, możesz wyłączyć to powiadomienie w "
                                 "ustawieniach aplikacji. "));
    if (ustawienia()->GetBool(10)) {
        // The size is in logical pixels: a screen 1920 wide at a ratio of 1.25 counts as 1536
        // here. The scaling flag is passed along with it. An empty answer means there is nothing
        // to warn about.
        const QString t = OstrzezenieEkranu(ekran->size().width(), ekran->size().height(), skalowanie);
        if (!t.isEmpty())
            MsgInfo(t);
    }
}

void TeMain_WOX::UruchomZakladkiStartowe()
{
    // Every tab used to be opened, shown and filled (up to three times) inside the first show,
    // before the window was ever drawn; a tab that asks a web service as it fills (the currency
    // rates, the white list) then held a black window for seconds. Now the tabs are made one
    // per pass of the event loop with the page control hidden, so none of them is shown or
    // filled on the way; the start page, active at the end, is filled once, and every other
    // tab fills when the user first opens it.
    PokazStatus(QStringLiteral("Uruchamiam zakładki automagiczne"));
    TWoxStringList* automatyczne = ModulyAutomagiczne();
    // Says apart from the list whether it has a file on disk. A missing list counts as no file.
    const bool plik = automatyczne && QFileInfo::exists(PlikModulowAutomagicznych());
    // Setting 3 holds the classes of the tabs from the last close, written by FormCloseQuery.
    zakladkiStartowe_ = ModulyStartowe(ustawienia()->GetBool(2), ustawienia()->GetStr(3), automatyczne, plik);
    nastepnaStartowa_ = 0;
    // While this is up PokazZakladki keeps the pages hidden and neither PoZmianieZakladki nor the
    // filter timer refills. zakonczZakladkiStartowe or FormCloseQuery lowers it.
    startTrwa_ = true;
    pc->setVisible(false);
    // queued first: a start page that fails to open does not hold the other tabs back
    QMetaObject::invokeMethod(this, [this] { nastepnaZakladkaStartowa(); }, Qt::QueuedConnection);
    UruchomOkno(QStringLiteral("TeStart"));
}

// One step of the start: it opens the tab whose turn it is and queues itself again, which lets the
// window draw and answer in between. With three modules it runs four times, and the fourth finds
// index 3 past the end and finishes the start. Once the program is closing it stops without
// queuing another step.
void TeMain_WOX::nastepnaZakladkaStartowa()
{
    if (!startTrwa_ || zamkniete_ || IsProgramClosing())
        return;
    // The index moves on before the module runs, so a failing module is not tried again, and a
    // close meanwhile finds here the first tab not yet begun.
    const size_t i = nastepnaStartowa_++;
    if (i >= zakladkiStartowe_.size()) {
        zakonczZakladkiStartowe();
        return;
    }
    if (auto* m = dynamic_cast<TModul2*>(zakladkiStartowe_[i])) {
        PokazPostepTekst(int(i) + 1, int(zakladkiStartowe_.size()), QStringLiteral("Uruchamiam zakładkę ") + m->Nazwa());
        // Tells closeEvent that a module is being made. A close arriving through the event loop of
        // a box is then put off, and the window is not taken down under that module.
        krokStartu_ = true;
        try {
            m->Uruchom();
        } catch (const std::exception& e) {
            MsgBox(QStringLiteral("Moduł ") + m->Nazwa() + QStringLiteral(" nie mógł zostać uruchomiony.") + smCrlf
                       + QString::fromUtf8(e.what()),
                   mkError, &e);
        }
        krokStartu_ = false;
        // a box of that module let the close come in; it waits for this step to end
        if (zamkniete_ || !startTrwa_)
            return;
        // Opening a form may have brought the page control into view; it goes back into hiding
        // until the last tab is made.
        pc->setVisible(false);
    }
    QMetaObject::invokeMethod(this, [this] { nastepnaZakladkaStartowa(); }, Qt::QueuedConnection);
}

// Ends the start: drops the pending refill and the list, then brings the first tab forward and
// fills it. When the program is closing, only the state is cleared and no tab is touched.
void TeMain_WOX::zakonczZakladkiStartowe()
{
    // Lowered first, because the calls below show the pages and refill the active one only when it
    // is down.
    startTrwa_ = false;
    // the filter bars the start set up announced a change; the start's end fills the tab it
    // shows, and a refresh still due would fill again the first tab the user opens after it
    timerFiltr->stop();
    zakladkiStartowe_.clear();
    nastepnaStartowa_ = 0;
    if (zamkniete_ || IsProgramClosing())
        return;
    // the start page comes to the front and is the one tab filled now
    if (pc->count() > 0 && pc->currentIndex() != 0) {
        // A real change of page brings pcChange and with it the refill. If page 0 is current
        // already no change is signalled, so the other branch does that work itself.
        pc->setCurrentIndex(0);
    } else {
        PokazZakladki();
        PoZmianieZakladki(false);
    }
    PokazZakladki();
    UkryjStatus();
}

// ---- tabs ----

TwoxForm* TeMain_WOX::OtworzZakladke(const QString& Klasa, const QString& Nazwa, int Glif)
{
    const TFormClass f = FormaKlasy(Klasa);
    if (!f) {
        BrakOkna(Klasa);
        return nullptr;
    }
    return pc->OpenForm(f, Nazwa, Glif);
}

// Asks for a form first: a page without one has no module, whatever its class says.
TModul2* TeMain_WOX::ModulBiezacy() const
{
    return pc->GetActiveForm() ? modulKlasy(klasaArkusza(pc->GetActiveTabSheet())) : nullptr;
}

void TeMain_WOX::PokazZakladki()
{
    if (IsProgramClosing())
        return;
    // An empty page control is not shown, nor is one whose start tabs are still being made.
    pc->setVisible(pc->count() > 0 && !startTrwa_);
}

// The filter bar sits at the top of the active tab's window. Windows laid out by docking make
// room for it themselves; a window with a top-to-bottom layout gets the bar as the first item
// of that layout, and any other layout is pushed down by the bar's height, so the bar never
// covers the window's own controls.
void TeMain_WOX::OsadzBelkeFiltru(TwoxForm* forma, bool Widoczna)
{
    // belkaOdsuwa_ is the one form whose top margin was raised for the bar. The margin is given
    // back when the bar moves elsewhere or is hidden: with a bar 25 high, 9 had become 34 and
    // turns into 9 again. The max keeps the margin from going negative if the form has lowered it
    // meanwhile.
    if (belkaOdsuwa_ && (belkaOdsuwa_ != forma || !Widoczna)) {
        if (QLayout* l = belkaOdsuwa_->layout()) {
            QMargins m = l->contentsMargins();
            m.setTop(std::max(0, m.top() - pBelka_Filtr->height()));
            l->setContentsMargins(m);
        }
        belkaOdsuwa_ = nullptr;
    }
    // With no form the bar goes back to the central panel. ZamknijZakladke relies on that, since a
    // bar left inside a closed form would be destroyed with it.
    QWidget* cel = forma ? static_cast<QWidget*>(forma) : pCentrum;
    if (pBelka_Filtr->parentWidget() != cel)
        pBelka_Filtr->setParent(cel);
    auto* kolumna = forma ? qobject_cast<QBoxLayout*>(forma->layout()) : nullptr;
    if (kolumna && kolumna->direction() == QBoxLayout::TopToBottom) {
        // In a column the layout places the bar, so docking is switched off; otherwise both would
        // try to set its position.
        SetAlign(pBelka_Filtr, alNone);
        // indexOf gives -1 for a bar not in this layout yet and a higher number when something
        // stands above it. Both cases bring it to the front, while a bar already first is left
        // alone.
        if (kolumna->indexOf(pBelka_Filtr) != 0) {
            kolumna->removeWidget(pBelka_Filtr);
            kolumna->insertWidget(0, pBelka_Filtr);
        }
        return;
    }
    SetAlign(pBelka_Filtr, alTop);
    pBelka_Filtr->move(0, 0);
    if (!forma)
        return;
    // The comparison with belkaOdsuwa_ keeps the margin from growing by the bar's height each time
    // the same form is activated.
    if (QLayout* l = forma->layout(); l && Widoczna && belkaOdsuwa_ != forma) {
        QMargins m = l->contentsMargins();
        m.setTop(m.top() + pBelka_Filtr->height());
        l->setContentsMargins(m);
        belkaOdsuwa_ = forma;
    }
    pBelka_Filtr->lower();
    RealignChildren(forma);
}

// Brings all that depends on the active tab in line: filter bar, current module, activation count,
// table label, and last the refill. Several callers run it for the same tab, among them the
// opening of a module and the saving of settings, so each step must bear being repeated. The
// parameter has no name and no effect.
void TeMain_WOX::PoZmianieZakladki(bool)
{
    if (IsProgramClosing() || !pc)
        return;
    TwoxForm* forma = pc->GetActiveForm();
    const int rodzaj = forma ? forma->GetRefillKind() : 0;
    // Refill kind 1 shows the text field and the period bar, 2 the period bar alone, 3 the field
    // alone, and 0 hides the whole panel.
    eFiltr->setVisible(rodzaj == 1 || rodzaj == 3);
    belka->setVisible(rodzaj == 1 || rodzaj == 2);
    OsadzBelkeFiltru(forma, rodzaj != 0);
    pBelka_Filtr->setVisible(rodzaj != 0);
    TWoxApplication* app = WoxApplication();
    if (forma) {
        const QString klasa = klasaArkusza(pc->GetActiveTabSheet());
        app->SetBiezacyModul(klasa);
        TPodsumowanieModulu podsumowanie;
        TwoxForm::CallGetStanModulu(forma, podsumowanie);
        if (TModul2* m = modulKlasy(klasa))
            app->ZapiszPodsumowanieModulu(m->KlasaOkna(), podsumowanie.text);
        // one activation is counted once, however many times the change work runs for it
        if (forma != ostatnioAktywna_) {
            // The counts are lines of the form class=number. A second activation deletes
            // "TeSlowniki=1" and adds "TeSlowniki=2"; a class not listed yet starts from 0.
            TWoxStrings& wartosci = RunValues();
            const int i = wartosci.IndexOfName(klasa);
            const int ile = (i >= 0 ? wartosci.ValueFromIndex(i).toInt() : 0) + 1;
            if (i >= 0)
                wartosci.Delete(i);
            wartosci.Add(klasa + QLatin1Char('=') + QString::number(ile));
            ostatnioAktywna_ = forma;
        }
    } else {
        app->SetBiezacyModul(QString());
        // With no form active the memory is emptied, so coming back to the same form counts as a
        // new activation.
        ostatnioAktywna_ = nullptr;
    }
    TModul2* m = ModulBiezacy();
    if (forma && m && forma->GetGrid()) {
        bTabela->setVisible(true);
        // the menu a right click on the grid's rows opens: the form's own one, else the grid's
        QMenu* menu = nullptr;
        if (auto* grid = qobject_cast<TwoxGrid*>(forma->GetGrid()))
            menu = grid->PopupMenu ? grid->PopupMenu.data() : grid->GetMenu();
        bTabela->SetDropDownMenu(menu);
        bTabela->SetCaption(m->Nazwa());
        // measured once the bar is shown: a hidden bar leaves the caption no room to measure in
        bTabela->AdjustBounds();
        RealignChildren(pBelka_Filtr);
    } else {
        bTabela->setVisible(false);
    }
    // During the start the tabs are left unfilled; zakonczZakladkiStartowe fills the one that
    // comes to the front.
    if (!startTrwa_)
        pc->RefillActive();
}

// Reads the count that PoZmianieZakladki keeps for the class; one that was not activated in this
// run gives 0.
int TeMain_WOX::LicznikAktywacji(const QString& Klasa) const
{
    const TWoxStrings& wartosci = RunValues();
    const int i = wartosci.IndexOfName(Klasa);
    return i >= 0 ? wartosci.ValueFromIndex(i).toInt() : 0;
}

// Answers a change of the active page. The page control is shown before PoZmianieZakladki, so the
// filter bar and its label are placed and measured on a visible page.
void TeMain_WOX::pcChange()
{
    if (IsProgramClosing() || !pc)
        return;
    PokazZakladki();
    PoZmianieZakladki(true);
    OdswiezStatus();
}

// Closes one tab. With Full the filter bar is first moved out of the form, because it is a child
// of that form and would be destroyed with it, and afterwards pcChange settles the tab that has
// become active. Without Full the caller has to see to both. A null sheet still closes the help
// window and, with Full, takes the bar back.
void TeMain_WOX::ZamknijZakladke(TwoxTabSheet* Sheet, bool Full)
{
    TePomoc_Aktywna::Zamknij(false);
    if (Full) {
        pBelka_Filtr->setVisible(false);
        OsadzBelkeFiltru(nullptr, false);
    }
    if (!Sheet)
        return;
    // The form is about to go. A new form could be given the same address, and its first
    // activation would then not be counted.
    if (Sheet->Form() == ostatnioAktywna_)
        ostatnioAktywna_ = nullptr;
    pc->RemoveSheet(Sheet);
    if (Full)
        pcChange();
}

// Closes the tabs from the last to the first. An error in one of them is swallowed so that the
// others still close. It serves both the user's command and the shutdown, as well as a lost
// database connection.
void TeMain_WOX::ZamknijWszystkieZakladki()
{
    while (pc->count() > 0) {
        const int przed = pc->count();
        try {
            ZamknijZakladke(pc->GetTabSheet(pc->count() - 1), true);
        } catch (...) {
        }
        if (pc->count() >= przed)   // a page that cannot go ends the loop instead of spinning
            pc->removeTab(pc->count() - 1);
    }
    ZapomnijOstatnioUruchomionyModul();
}

void TeMain_WOX::pcMouseDown(Qt::MouseButton Button, const QPoint& Pos)
{
    if (Button != Qt::MiddleButton)
        return;
    // the tab under the cursor, not the active one
    const int i = pc->tabBar()->tabAt(Pos);
    // tabAt gives -1 for a click beside the tabs, and then nothing closes.
    if (i >= 0)
        ZamknijZakladke(pc->GetTabSheet(i), true);
}

bool TeMain_WOX::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pc->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::MiddleButton) {
            pcMouseDown(me->button(), me->position().toPoint());
            // The press is kept from the tab bar, whose tab under the cursor may be gone by now.
            return true;
        }
    }
    return TwoxForm::eventFilter(watched, event);
}

// Sets the tab menu for the active sheet just before it opens. With no sheet the menu stays as it
// was.
void TeMain_WOX::pmPCPopup()
{
    TwoxTabSheet* s = pc->GetActiveTabSheet();
    if (!s)
        return;
    // A page that was not made from a form class cannot be closed from this menu.
    miZamknijZakladke->setEnabled(s->FormClass.meta != nullptr);
    miZamkniWszystkiejZakladki->setEnabled(pc->count() > 0);
    if (TModul2* m = modulKlasy(klasaArkusza(s))) {
        miZamknijZakladke->setText(QStringLiteral("Zamknij zakładkę ") + m->Nazwa());
        miZakladkaUlubiona->setVisible(true);
        miOtwierajAutomatycznie->setVisible(true);
        miZakladkaUlubiona->setChecked(m->JestUlubiony());
        miOtwierajAutomatycznie->setChecked(m->JestAutomatyczny());
    } else {
        miZamknijZakladke->setText(QStringLiteral("Zamknij zakładkę ") + s->Caption());
        // The two switches are stored with a module, so a page without one does not offer them,
        // and its own caption names the closing item.
        miZakladkaUlubiona->setVisible(false);
        miOtwierajAutomatycznie->setVisible(false);
    }
}

// Flips the favourite mark of the active tab's module and shows it in all places: the tick, the
// tab and the module menus. The stored state is inverted, not the tick, which Qt has flipped
// already.
void TeMain_WOX::miZakladkaUlubionaClick()
{
    TwoxTabSheet* s = pc->GetActiveTabSheet();
    if (!s || !s->Form())
        return;
    TModul2* m = modulKlasy(klasaArkusza(s));
    // The code below uses m, so it counts on MsgErrorAbort leaving by an exception; the handler in
    // pozycja takes that.
    if (!m)
        MsgErrorAbort(QStringLiteral("Ta zakładka nie może być ustawiona jako ulubiona!"));
    const bool teraz = !m->JestUlubiony();
    miZakladkaUlubiona->setChecked(teraz);
    m->UstawUlubiony(teraz);
    // A favourite stands out by its star and capitals: Towary becomes TOWARY, and goes back when
    // the mark is removed.
    s->SetCaption(teraz ? m->Nazwa().toUpper() : m->Nazwa());
    s->SetGlyph(teraz ? b_Gwiazdka : b_None);
    // The star is part of what ZbudujMenuModulow compares, so the change is noticed and the groups
    // are made anew.
    ZbudujMenuModulow();
}

// Works like the favourite switch, but for opening at the start. The module menus carry no sign of
// it, so they are not rebuilt, and the tab keeps its caption.
void TeMain_WOX::miOtwierajAutomatycznieClick()
{
    TwoxTabSheet* s = pc->GetActiveTabSheet();
    if (!s || !s->Form())
        return;
    TModul2* m = modulKlasy(klasaArkusza(s));
    if (!m)
        MsgErrorAbort(QStringLiteral("Ta zakładka nie może być ustawiona jako automagiczna!"));
    const bool teraz = !m->JestAutomatyczny();
    miOtwierajAutomatycznie->setChecked(teraz);
    m->UstawAutomatyczny(teraz);
    s->SetGlyph(teraz ? b_Serce2 : b_None);
}

// Lists the form classes in tab order and leaves out pages without one. FormCloseQuery stores the
// list for the next start, so it has to be read before the tabs are closed.
QStringList TeMain_WOX::KlasyZakladek() const
{
    QStringList klasy;
    for (int i = 0; i < pc->count(); ++i) {
        TwoxTabSheet* s = pc->GetTabSheet(i);
        if (s && s->FormClass.meta)
            klasy << klasaArkusza(s);
    }
    return klasy;
}

void TeMain_WOX::keyPressEvent(QKeyEvent* event)
{
    // Escape leads back to the start page. The event is accepted here and does not reach the base
    // class, whose own answer to Escape is thereby left out.
    if (event->key() == Qt::Key_Escape) {
        TePomoc_Aktywna::Zamknij(false);
        UruchomOkno(QStringLiteral("TeStart"));
        event->accept();
        return;
    }
    TwoxForm::keyPressEvent(event);
}

void TeMain_WOX::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No child under the cursor means the window's own surface was clicked; double clicks on
    // controls do not open the timing box.
    if (childAt(event->position().toPoint()) == nullptr)
        adoTimeClick();
    TwoxForm::mouseDoubleClickEvent(event);
}

// ---- commands ----

void TeMain_WOX::bWoxKSEFClick()
{
    // Starts the separate woxKSEF program after two tests, that it is installed and that it lies
    // in the program's own folder. Each failed test ends the command by an exception after its
    // message, so the hook is reached only with both passed.
    const TNadawcaKSEF s = StanNadawcyKSEF();
    if (!s.Zainstalowany)
        MsgErrorAbortJoin({QStringLiteral("Nie można uruchomić programu woxKSEF."), smCrlf,
                           QStringLiteral("Nie wygląda, żeby był dostępny. Trzeba powtórzyć instalację."), smCrlf, s.Program});
    if (!ProgramWFolderzeInstalacji(s.Program, WoxApplication()->FolderProgramu()))
        MsgErrorAbortJoin({QStringLiteral("Nie można uruchomić programu woxKSEF."), smCrlf,
                           QStringLiteral("Wskazany program nie leży w folderze instalacji programu."), smCrlf, s.Program});
    // The client starts it unless a sender already runs, and asks it to close at the end of the run.
    if (GlowneOknoHooks.UruchomNadawceKSEF)
        GlowneOknoHooks.UruchomNadawceKSEF();
    else
        MsgInfoJoin({QStringLiteral("Nie udało się uruchomić programu woxKSEF."), smCrlf, s.Program});
}

// Shows the summary of database operation times and data counters. A version whose hook is not set
// is given as 0.
void TeMain_WOX::adoTimeClick()
{
    const TqWox_dm* dm = qWox_dmJesliJest();
    QList<int> czasy;
    if (dm)
        for (const TqWox_dm::TCzasOperacji& c : dm->CzasyOperacji())
            czasy << c.Ms;
    // A null list says there is no data module, an empty one that the module has no timings yet,
    // so the summary can tell the two apart.
    KomunikatTekst(PodsumowanieCzasow(dm ? &czasy : nullptr, LicznikZmianTowarowIFaktur(),
                                      GlowneOknoHooks.WersjaZakupow ? GlowneOknoHooks.WersjaZakupow() : 0,
                                      GlowneOknoHooks.WersjaSprzedazy ? GlowneOknoHooks.WersjaSprzedazy() : 0));
}

void TeMain_WOX::Ustawrozdzielczo1Click()
{
    const QSize ekran = screen() ? screen()->size() : QSize(1366, 768);
    TWoxStrings linie;
    // The lines shown and the sizes are built in the same order, so the picked index serves for
    // both.
    const QList<TRozmiarOkna> rozmiary = RozmiaryOkna(ekran.width(), ekran.height());
    for (const TRozmiarOkna& r : rozmiary)
        linie.Add(r.Tekst);
    TPickResult wynik;
    WybierzZListy(&linie, QStringLiteral("Ustaw rozmiar okna aplikacji"), QStringLiteral("Popularne rozdzielczości ekranu:"), 0,
                  QStringLiteral("Twój ekran: ") + QString::number(ekran.width()) + QStringLiteral(" × ") + QString::number(ekran.height())
                      + smCrlf + QStringLiteral("Aktualny rozmiar okna aplikacji: ") + QString::number(width()) + QStringLiteral(" × ")
                      + QString::number(height()),
                  0, wynik);
    if (!wynik.Chosen || wynik.Index < 0 || wynik.Index >= rozmiary.size())
        return;
    // One number packs both sizes as width times 10000 plus height: 14400900 gives 1440 and 900.
    // This needs heights below 10000. An entry with 0 changes nothing.
    const int v = rozmiary[wynik.Index].Wartosc;
    if (v != 0)
        UstawRozmiarOkna(v / 10000, v % 10000);
}

// Resizes first, then lets PolozenieOkna work out the place from the present position, the new
// size and the screen. Without a screen the window's own size stands in for it.
void TeMain_WOX::UstawRozmiarOkna(int Width, int Height)
{
    resize(Width, Height);
    const QSize ekran = screen() ? screen()->size() : QSize(Width, Height);
    move(PolozenieOkna(pos(), QSize(Width, Height), ekran));
}

// Falls back to the main window when no tab is active, so callers need no test for null. The
// const_cast is needed because the method is const while the result is not.
TwoxForm* TeMain_WOX::FormaZakladki() const
{
    TwoxForm* f = pc->GetActiveForm();
    return f ? f : const_cast<TeMain_WOX*>(this);
}

QImage TeMain_WOX::ZrzutZakladki()
{
    // The filter bar is hidden for the picture and gets its former state back, also when the grab
    // fails.
    const bool bylo = pBelka_Filtr->isVisible();
    pBelka_Filtr->setVisible(false);
    // Lets the hiding take effect on screen before the picture is taken. It also runs any other
    // waiting events, so the active tab should not be assumed unchanged after it.
    QCoreApplication::processEvents();
    QImage obraz;
    try {
        obraz = grab().toImage();
    } catch (...) {
        pBelka_Filtr->setVisible(bylo);
        throw;
    }
    pBelka_Filtr->setVisible(bylo);
    return obraz;
}

void TeMain_WOX::ZrzutDoPliku(const QString& FileName)
{
    // A given name is used without a question. An empty one opens a save dialog that proposes the
    // tab's caption in lower case with .png added, and a cancel there ends quietly.
    QString plik = FileName;
    if (plik.isEmpty()) {
        TwoxTabSheet* s = pc->GetActiveTabSheet();
        const QString nazwa = SafeFileName(s ? s->Caption() : QStringLiteral("okno")).toLower() + QStringLiteral(".png");
        plik = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz zrzut"), TwoxForm::ScreenshotFolder() + nazwa,
                                            QStringLiteral("Pliki grafiki PNG (*.png)"));
        if (plik.isEmpty())
            return;
    }
    if (!ZrzutZakladki().save(plik, "PNG"))
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać pliku"), plik});
}

// ---- timers and status ----

bool TeMain_WOX::stoi() const
{
    // True while timers and status updates must keep off: before the first show has set Refilled,
    // and from the moment the program closes or boxes are suppressed.
    return !Refilled() || IsProgramClosing() || BoxesSuppressed || QCoreApplication::closingDown();
}

void TeMain_WOX::timerMinutaTimer()
{
    if (stoi())
        return;
    const QDateTime teraz = DateTimeToQDateTime(Now());
    const int minuta = teraz.time().minute();
    // With a tick each half minute, 12:00:10 and 12:00:40 both read minute 0. Comparing with the
    // last one lets the hour be announced at the first of them only.
    if (minuta != OstatniaMinuta) {
        if (CzasMowicGodzine(minuta, ustawienia()->GetBool(130), ustawienia()->GetBool(131)) && GlowneOknoHooks.CzytajNaGlos)
            GlowneOknoHooks.CzytajNaGlos(QStringLiteral("Godzina ") + teraz.time().toString(QStringLiteral("hh:mm")));
    }
    OstatniaMinuta = minuta;
    OdswiezStatus();
}

// Writes the date, time and memory columns and the state of the two KSEF buttons. It is called
// from the minute timer, on activation and after many commands, so it has to stay cheap and must
// not open a box.
void TeMain_WOX::OdswiezStatus()
{
    if (stoi())
        return;
    const TDateTime teraz = Now();
    sb->SetColumnText(2, LongDateText(teraz));
    sb->SetColumnText(3, DateTimeToQDateTime(teraz).time().toString(QStringLiteral("hh:mm")));
    sb->SetColumnText(4, SizeText(1, QLatin1Char(' '), HeapCommitted()));
    // a status caption may be longer than the designed width: the button grows to show it
    const auto podpisz = [](TWoxLabel* l, const QString& podpis, int szer) {
        l->SetCaption(podpis);
        l->setFixedWidth(std::max(szer, l->GetPreferredSize().width()));
    };
    try {
        // A hook that sets the label itself goes before one that returns a text; with neither, the
        // caption stays. After the first kind the label's own caption is passed through podpisz
        // again, just to widen the button if needed.
        if (GlowneOknoHooks.StatusKSEFNaEtykiecie) {
            GlowneOknoHooks.StatusKSEFNaEtykiecie(bKsefPROD);
            podpisz(bKsefPROD, bKsefPROD->RawCaption(), 103);
        } else if (GlowneOknoHooks.StanKSEF) {
            podpisz(bKsefPROD, GlowneOknoHooks.StanKSEF(), 103);
        }
        if (GlowneOknoHooks.StanNadawcyNaEtykiecie) {
            GlowneOknoHooks.StanNadawcyNaEtykiecie(bWoxKSEF);
        } else {
            const TNadawcaKSEF n = StanNadawcyKSEF();
            bWoxKSEF->setEnabled(n.Zainstalowany);
            // The picture shows the first state that holds: not installed, installed but not
            // running, running with a known window, and last, running without one.
            bWoxKSEF->SetGlyph(!n.Zainstalowany ? b_Zamknij : !n.Uruchomiony ? b_Play_Play : !n.Okno.isEmpty() ? b_Komp : b_Help);
        }
    } catch (...) {
        // One try covers both buttons, so a failure marks both. It is shown on the labels because
        // a box would come back with each tick and each activation.
        podpisz(bKsefPROD, QStringLiteral("błąd profilu KSEF"), 103);
        podpisz(bWoxKSEF, QStringLiteral("błąd profilu KSEF"), 87);
    }
}

// Ticks every 200 ms from the first show until the progress targets are in place, then stops
// itself. A tick that comes before Refilled is set takes the splash down and waits for the next
// one.
void TeMain_WOX::timerStartTimer()
{
    if (zamkniete_) {
        timerStart->stop();
        return;
    }
    UkryjUruchamianie();
    if (!Refilled())
        return;
    TCelePostepu cele;
    // drawn at once: the caller keeps the program busy while the text is to be read. Only what
    // changed is drawn: a loop over thousands of documents steps far more often than its text
    // or its percentage changes, and each drawing costs as much as the step itself.
    cele.UstawTekst = [this](const QString& t) {
        if (sb->Status().value(1) == t)
            return;
        sb->SetColumnText(1, t);
        sb->repaint();
    };
    // Shared by two of the lambdas, which outlive this method, hence the shared_ptr. It starts at
    // -1, which is no percentage, so the first value is drawn.
    auto narysowanyProcent = std::make_shared<int>(-1);
    cele.UstawProcent = [this, narysowanyProcent](int p) {
        sepProgress->SetProgress(p);
        // Compares what the separator made of the value and not p itself, so a difference it does
        // not show costs no drawing.
        if (*narysowanyProcent == sepProgress->Progress())
            return;
        *narysowanyProcent = sepProgress->Progress();
        sepProgress->repaint();
    };
    cele.PokazPasek = [this, narysowanyProcent](bool on) {
        // Switching the bar on or off forgets the last percentage drawn, so a new run draws its
        // first value even if the run before ended on the same one.
        if (on != sepProgress->ProgressBar())
            *narysowanyProcent = -1;
        sepProgress->SetProgressBar(on);
    };
    cele.Aktywacja = [this] { FormActivate(); };
    UstawCelePostepu(cele);
    timerStart->stop();
}

// Delays the refill until the user stops changing the filter. Each change moves the deadline 200
// ms ahead, written as a fraction of a day because a TDateTime counts days. The timer is not
// restarted but looks at the deadline on its own 200 ms ticks, so the refill comes about 200 to
// 400 ms after the last change.
void TeMain_WOX::FiltrZmieniony()
{
    terminFiltra_ = Now() + 200.0 / 86400000.0;
    if (!timerFiltr->isActive())
        timerFiltr->start();
}

void TeMain_WOX::timerFiltrTimer()
{
    // A change has moved the deadline since the last tick, so the timer runs on.
    if (Now() < terminFiltra_)
        return;
    timerFiltr->stop();
    // the start sets up each tab's filter bar with the tabs hidden; a refill then would fill a
    // tab nobody sees (on a slow machine, a web service's tab), and the start's end fills the
    // tab it shows anyway
    if (startTrwa_)
        return;
    pc->RefillActive();
}

// Shows the ban button for as long as the ban lasts. The ban is kept in ban_, whose text the
// button shows on a click. QTimer takes an int, so a time above 2147483647 ms, some 24.8 days,
// goes the same way as an inactive ban: the timer stops and the button is hidden.
void TeMain_WOX::PokazBanKSEF(const TBanKSEF& Ban)
{
    ban_ = Ban;
    quint32 ms = 0;
    if (Ban.Aktywny && InterwalBanu(Ban.Sekundy, ms) && ms <= quint32(std::numeric_limits<int>::max())) {
        timerBan->start(int(ms));
        bBanNaKSEF->SetCaption(PodpisBanu(Now(), Ban.Sekundy));
        bBanNaKSEF->setVisible(true);
    } else {
        timerBan->stop();
        bBanNaKSEF->setVisible(false);
    }
}

void TeMain_WOX::timerBanTimer()
{
    timerBan->stop();
    bBanNaKSEF->setVisible(false);
}

// A button still visible for a ban that is no longer active just goes away when clicked.
void TeMain_WOX::bBanNaKSEFClick()
{
    if (ban_.Aktywny)
        MsgInfo(ban_.Opis);
    else
        bBanNaKSEF->setVisible(false);
}

// ---- closing ----

void TeMain_WOX::closeEvent(QCloseEvent* event)
{
    // a start tab being made (its box open) is not pulled away under it: the close comes back
    // once that step has ended
    if (krokStartu_ && !zamkniete_) {
        event->ignore();
        // Tries again shortly; each attempt comes back here until the step of the start has ended.
        QTimer::singleShot(50, this, [this] { close(); });
        return;
    }
    // Remembered before FormCloseQuery raises zamkniete_. The window can be closed again after
    // that, and then neither the sequence nor the signal may be repeated.
    const bool pierwsze = !zamkniete_;
    if (pierwsze)
        FormCloseQuery();
    event->accept();
    TwoxForm::closeEvent(event);
    // the farewell splash is a window of its own: the program cannot wait for the last window
    if (pierwsze)
        Q_EMIT Zamknieto();
}

// The whole shutdown, meant to run once: save the list of tabs, close them, send the report, end
// the database session, say goodbye. The steps that call into other parts stand in their own try
// blocks, so a failure in one does not keep the later ones, above all the end of the session, from
// running.
void TeMain_WOX::FormCloseQuery()
{
    // Both flags go up before anything else. Events and boxes still run during the steps below,
    // and the start tabs, the database hooks and the timers look at these flags to stand down.
    zamkniete_ = true;
    ProgramClosing = true;
    // tabs of the start not opened yet stay in the list of the last tabs
    QStringList klasy = KlasyZakladek();
    if (startTrwa_)
        for (size_t i = nastepnaStartowa_; i < zakladkiStartowe_.size(); ++i)
            if (auto* m = dynamic_cast<TModul2*>(zakladkiStartowe_[i]); m && !m->KlasaOkna().isEmpty() && !klasy.contains(m->KlasaOkna()))
                klasy << m->KlasaOkna();
    startTrwa_ = false;
    zakladkiStartowe_.clear();
    timerStart->stop();
    // a start splash still up gives way to the farewell one
    UkryjUruchamianie();
    PokazUruchamianie();
    PokazStatus(QStringLiteral("Do widzenia"));
    try {
        if (GlowneOknoHooks.ZamknijNadawceKSEF)
            GlowneOknoHooks.ZamknijNadawceKSEF();
    } catch (...) {
    }
    try {
        ustawienia()->SetStr(3, ListaZakladek(klasy));
        ZamknijWszystkieZakladki();
    } catch (...) {
    }
    try {
        if (GlowneOknoHooks.WyslijTelemetrie)
            GlowneOknoHooks.WyslijTelemetrie();
    } catch (...) {
    }
    try {
        // Comes after the tabs are closed, since their forms read the database through this
        // session.
        if (TqWox_dm* dm = qWox_dmJesliJest())
            dm->ZamknijSesje();
    } catch (...) {
    }
    try {
        TePomoc_Aktywna::Zamknij(true);
    } catch (...) {
    }
    WoxApplication()->DoWidzenia();
    // From here no new box is wanted. The boxes still open are then rejected, which lets the event
    // loops they hold return.
    BoxesSuppressed = true;
    // a box still open (the session ended while it waited) must not hold the program up
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d != this && d->isModal() && d->isVisible())
            d->reject();
    // Last of all, when the tabs are closed and the database session has ended.
    if (GlowneOknoHooks.UruchomInstalator)
        GlowneOknoHooks.UruchomInstalator();
}

// ---- the program body ----

void PrzygotujProgram()
{
    // Registers the windows and fills the hook tables before any main window exists. The lambdas
    // therefore look up glowneOkno at each call instead of capturing it, and those that need it
    // test it first.
    PokazStatus(QStringLiteral("Przygotowuję podstawy aplikacji"));
    ZarejestrujAplikacje();
    ZarejestrujUruchamianie();
    RegisterWoxTextWindows();
    RegisterWoxPickDialog();
    ZarejestrujKlasyPozycji();
    ZarejestrujOknaPowloki();
    OpisCzcionkiHook = [](const QFont& f, qint32 kolor) { return TeCzcionka::OpisCzcionki(f, TColor(kolor)); };
    // every activated window is named, counted and given the program's fonts; the main
    // window's caption follows the identity
    PodlaczHistorieOkien([] {
        if (!glowneOkno)
            return;
        const QString podpis = WoxApplication()->AktywnaNazwaAplikacji();
        if (glowneOkno->windowTitle() != podpis)
            glowneOkno->setWindowTitle(podpis);
        glowneOkno->FormActivate();
    });
    ZarejestrujDiagnostyke();
    EdgeDebugModeHook = [] { return DebugMode; };
    PsDebugModeHook = [] { return DebugMode; };
    // Without an identity there is no folder of its own, so the hook answers with an empty path.
    TePDF::IdentityFolderHook = [] {
        TWoxApplication* a = WoxApplication();
        return a->NazwaTozsamosci().isEmpty() ? QString() : a->FolderBiezacejTozsamosci();
    };
    AppHooks.HasMainWindow = [] { return glowneOkno != nullptr; };
    MainWindowScreenHook = [] { return glowneOkno ? int(QGuiApplication::screens().indexOf(glowneOkno->screen())) : -1; };
    AppHooks.ResetCursor = [] { kursorDomyslny(); };
    AppHooks.Hourglass = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    AplikacjaHooks.JestGlowneOkno = [] { return glowneOkno != nullptr; };
    AplikacjaHooks.ZbudujMenuModulow = [] {
        if (glowneOkno)
            glowneOkno->ZbudujMenuModulow();
    };
    // The close is queued, because the request may come from a handler or a box of the very window
    // that is to go. Without a window the program ends directly.
    AplikacjaHooks.ZamknijAplikacje = [] {
        if (glowneOkno)
            QMetaObject::invokeMethod(glowneOkno, [] { glowneOkno->close(); }, Qt::QueuedConnection);
        else
            QuitProgram();
    };
    AplikacjaHooks.UstawIkone = [](const QString& plik) { QApplication::setWindowIcon(QIcon(plik)); };
    AplikacjaHooks.IleMonitorow = [] { return int(QGuiApplication::screens().size()); };
    AplikacjaHooks.ConnectionString = [] {
        TqWox_dm* dm = qWox_dmJesliJest();
        return dm ? dm->ConnectionString() : QString();
    };
    ModulyHooks.JestGlowneOkno = [] { return glowneOkno != nullptr; };
    // This is how a module gets its tab without knowing the main window; with no window the answer
    // is null.
    ModulyHooks.OtworzZakladke = [](const QString& klasa, const QString& nazwa, int glif) -> QObject* {
        return glowneOkno ? glowneOkno->OtworzZakladke(klasa, nazwa, glif) : nullptr;
    };
    ModulyHooks.PokazSamodzielnie = [](const QString& klasa) { PokazOknoModalne(klasa); };
    ModulyHooks.ZakladkaKlasy = [](const QString& klasa) -> QObject* {
        const TFormClass f = FormaKlasy(klasa);
        return glowneOkno && f ? glowneOkno->pc->FindFormSheet(f.meta) : nullptr;
    };
    // Goes one step further than ZakladkaKlasy: from the sheet to the form on it. Null means no
    // window, an unknown class or no such tab.
    ModulyHooks.OknoKlasy = [](const QString& klasa) -> QObject* {
        const TFormClass f = FormaKlasy(klasa);
        TwoxTabSheet* s = glowneOkno && f ? glowneOkno->pc->FindFormSheet(f.meta) : nullptr;
        return s ? s->Form() : nullptr;
    };
    // Runs the work of a tab change for the window just opened. During the start this places the
    // filter bar but neither shows nor fills the tab.
    ModulyHooks.PoOtwarciu = [](QObject* okno) {
        if (glowneOkno) {
            glowneOkno->PokazZakladki();
            glowneOkno->PoZmianieZakladki(false);
        }
        // a window in a tab is never the active form, so it takes the program's fonts here
        if (auto* w = qobject_cast<QWidget*>(okno))
            UstawCzcionkiOkna(w);
    };
    ModulyHooks.Klepsydra = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
    ModulyHooks.Glif = [](const TModul2& m) { return m.IkonaZakladki(); };
    // a module window finds its module record in the catalogue by its registered class
    TwoxForm::ModuleLookupHook = [](const QMetaObject* klasa) -> TObject* {
        return klasa ? WoxApplication()->ModulWgKlasyOkna(NazwaKlasyFormy(klasa)) : nullptr;
    };
    // The module tabs read the database: a lost connection closes them all, and a connection
    // made again while the window is up opens the start tabs anew. Neither happens while the
    // window closes (the session's end disconnects too).
    DmHooks.PoRozlaczeniu = [] {
        if (!glowneOkno || glowneOkno->Zamkniete())
            return;
        glowneOkno->ZamknijWszystkieZakladki();
        glowneOkno->OdswiezStatus();
    };
    DmHooks.PoPolaczeniu = [] {
        // Refilled is still false while the constructor makes the first connection, so the start
        // tabs are left to FormShow and are not opened twice.
        if (glowneOkno && glowneOkno->Refilled() && !glowneOkno->Zamkniete() && !IsProgramClosing())
            glowneOkno->UruchomZakladkiStartowe();
    };
    // a dialog opened over the main window may have changed what its status bar shows
    OdswiezStatusGlownegoOkna = [] {
        if (glowneOkno)
            glowneOkno->OdswiezStatus();
    };
    // identities, settings, numbering and word lists live in this area
    ZarejestrujEdytorNumerowania();
    ZarejestrujHasloBazy();
    ZarejestrujOkno(QStringLiteral("TeNumerowania"), FormClassOf<TeNumerowania>());
    ZarejestrujOkno(QStringLiteral("TeSlowniki"), FormClassOf<TeSlowniki>());
    ZarejestrujOkno(QStringLiteral("TeTozsamosci"), FormClassOf<TeTozsamosci>());
    // The defaults from here on are set only where a hook is still empty, so one installed before
    // this function runs keeps its place.
    if (!GlowneOknoHooks.WybierzTozsamosc)
        GlowneOknoHooks.WybierzTozsamosc = [] { return WybierzTozsamoscDialog(); };
    if (!GlowneOknoHooks.PokazUstawienia)
        GlowneOknoHooks.PokazUstawienia = [] { PokazUstawienia(); };
    if (!GlowneOknoHooks.PokazUstawieniaFaktur)
        GlowneOknoHooks.PokazUstawieniaFaktur = [] { PokazUstawieniaFaktur(); };
    // New settings can change what the tabs and the status line show, so both are brought up to
    // date, with a refill of the active tab.
    PoZapisaniuUstawien = [] {
        if (glowneOkno) {
            glowneOkno->PokazZakladki();
            glowneOkno->PoZmianieZakladki(false);
            glowneOkno->OdswiezStatus();
        }
    };
    if (!GlowneOknoHooks.UporzadkujKopie)
        GlowneOknoHooks.UporzadkujKopie = [] { UporzadkujStarszeKopie(); };
    if (!GlowneOknoHooks.UstawieniaODBC)
        GlowneOknoHooks.UstawieniaODBC = [] { UstawieniaODBC(); };
    // the maker's service: update check, installer and usage report
    if (!GlowneOknoHooks.SprawdzAktualizacje)
        GlowneOknoHooks.SprawdzAktualizacje = [](bool zMenu) {
            // The mode is 1 from the menu and 0 at the start. The filled record is not used here;
            // UruchomWoxVelto asks CzekaAktualizacja afterwards.
            TAktualizacja a;
            ApiBravuro().SprawdzAktualizacje(zMenu ? 1 : 0, a);
        };
    if (!GlowneOknoHooks.UruchomInstalator)
        GlowneOknoHooks.UruchomInstalator = [] { return ApiBravuro().UruchomInstalator(); };
    if (!GlowneOknoHooks.WyslijTelemetrie)
        GlowneOknoHooks.WyslijTelemetrie = [] {
            TServerFileStamp odpowiedz;
            ApiBravuro().WyslijTelemetrie(odpowiedz);
        };
    ApiBravuroHooks.Klepsydra = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    ApiBravuroHooks.ZamknijProfileKSEF = [] {
        if (GlowneOknoHooks.ZamknijNadawceKSEF)
            GlowneOknoHooks.ZamknijNadawceKSEF();
    };
    ApiBravuroHooks.ZamknijAplikacje = [] {
        if (AplikacjaHooks.ZamknijAplikacje)
            AplikacjaHooks.ZamknijAplikacje();
    };
    if (!ChilkatHooks.WebId)
        ChilkatHooks.WebId = [] { return WoxApplication()->IDprogramu(); };
    if (!ChilkatHooks.ProgId)
        ChilkatHooks.ProgId = [] { return WoxApplication()->ProgIDprogramu(); };
    // Sets the number only where none has been given yet.
    if (BiezacyProgram() == 0)
        WoxApplication()->SetCurProg(1);   // this executable is the suite's Velto
}

namespace {

// The connections of the data modules go before the program's statics do: the SQL driver
// registry is gone by then.
void zakonczStart()
{
    // Releases what the run has opened, from the windows inwards to the data module. The files and
    // the log come last, so the steps before can still write to the log.
    OdlaczHistorieOkien();
    UkryjUruchamianie();
    ZakonczTozsamosci();
    TdBaza::Modul().Otworz(QString());
    ZwolnijWox_dm();
    // the log stops taking the messages shown, and the run's folders and facts are forgotten
    WoxFilesEnd();
}

} // namespace

// The program from registration to exit code. The result is 0 when a waiting update is installed
// or the session ends, 1 when making the window was given up by EAbort, and otherwise what the
// event loop returned. Once the splash is up, the returns go through koniec.
int UruchomWoxVelto()
{
    PrzygotujProgram();
    // an update downloaded now is installed before any window exists
    PokazStatus(QStringLiteral("Sprawdzam dostępność aktualizacji"));
    if (GlowneOknoHooks.SprawdzAktualizacje) {
        // A failed check is only written to the log; the program starts as usual without it.
        try {
            GlowneOknoHooks.SprawdzAktualizacje(false);
        } catch (const std::exception& e) {
            LogJoin({QStringLiteral("Sprawdzanie aktualizacji:"), QString::fromUtf8(e.what())});
        }
    }
    // The installer takes over and this run ends before a window exists, so zakonczStart is enough
    // and koniec is not needed.
    if (ApiBravuro().CzekaAktualizacja().Czeka) {
        if (GlowneOknoHooks.UruchomInstalator)
            GlowneOknoHooks.UruchomInstalator();
        zakonczStart();
        return 0;
    }
    PokazStatus(QStringLiteral("Uruchamiam program"));
    PokazUruchamianie();
    // The end of the session (SIGTERM and the like) ends the program from any moment of its
    // run: while the window is being made every start box is turned down and the window closes
    // as soon as it exists; a shown window runs its close sequence; a close sequence under way
    // or done leaves the event loop. Nobody is there to answer a box any more.
    bool koniecSesji = false;
    // Declared before the lambdas that hold it by reference. It stays empty until the constructor
    // has returned.
    std::unique_ptr<TeMain_WOX> okno;
    // Keeps turning boxes down after the session has ended, because rejecting one may lead
    // straight to the next. It also runs inside a box's own event loop, and so works before the
    // main loop has started.
    QTimer odrzucanie;
    odrzucanie.setInterval(50);
    const auto odrzucOkienko = [] {
        if (auto* okienko = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            okienko->reject();
    };
    QObject::connect(&odrzucanie, &QTimer::timeout, odrzucOkienko);
    QMetaObject::Connection przyKoncuSesji;
    if (auto* zdarzenia = platform::SessionEvents::instance())
        przyKoncuSesji = QObject::connect(zdarzenia, &platform::SessionEvents::endSessionRequested, [&] {
            LogMsg(QStringLiteral("Koniec sesji: zamykam program."));
            koniecSesji = true;
            BoxesSuppressed = true;
            odrzucanie.start();
            odrzucOkienko();
            // Taken from the global pointer and not from okno, which is still empty while the
            // constructor runs. If the window is not visible yet nothing is done here; koniecSesji
            // is tested as soon as the constructor has returned.
            TeMain_WOX* w = glowneOkno;
            if (w && w->Zamkniete())
                QCoreApplication::exit(0);
            else if (w && w->isVisible())
                w->close();
        });
    // The common way out. The session handler is cut off first, as it refers to locals of this
    // function. The window goes before zakonczStart releases the data module its forms use, and
    // the restart comes after everything has been let go.
    const auto koniec = [&](int wynik) {
        QObject::disconnect(przyKoncuSesji);
        odrzucanie.stop();
        okno.reset();
        zakonczStart();
        if (GlowneOknoHooks.PoZakonczeniu)
            GlowneOknoHooks.PoZakonczeniu();
        // the change of identity: the next run starts once this one has let go of everything
        UruchomPonownieJesliZlecono();
        return wynik;
    };
    try {
        okno = std::make_unique<TeMain_WOX>();
    } catch (const EAbort&) {
        // A start that the end of the session broke off counts as a normal end, not as a failure.
        return koniec(koniecSesji ? 0 : 1);
    }
    // the close sequence ends the run wherever it was started from, a box of the start too
    QObject::connect(okno.get(), &TeMain_WOX::Zamknieto, qApp, [] { QCoreApplication::exit(0); });
    if (koniecSesji) {
        // Qt sends the close event to a window that was never shown too, so the full sequence runs
        // here without the window appearing.
        okno->close();
        return koniec(0);
    }
    okno->show();
    // the window may have closed while its first show waited on a box
    const int wynik = okno->Zamkniete() ? 0 : QApplication::exec();
    // The loop can also be left without a close of the window. The sequence is then run directly,
    // before koniec destroys the window.
    if (!okno->Zamkniete())
        okno->FormCloseQuery();
    return koniec(wynik);
}
