// The main window on a temporary identity: the start page first, module tabs opened, closed
// and remembered across starts, the middle click, the tab menu, the module menus, a module this
// build does not have, the session end and power events, the start password (in a child
// process) and, on request, a picture of the window.
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "shell/woxRejestr.h"
#include "core/woxStringList.h"
#include "platform/SessionEvents.h"
#include "shell/ui/HasloProgramu.h"
#include "shell/ui/Numerowania.h"
#include "shell/ui/Slowniki.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxOknaPowloki.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/ui/Tozsamosci.h"
#include "shell/woxAplikacja.h"
#include "shell/woxHasloProgramu.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "shell/woxOProgramie.h"
#include "shell/woxSlowniki.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxUstawienia.h"
#include "store/Wox_dm.h"
#include "store/woxNumerowanie.h"
#include "core/woxDaty.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPanel.h"
#include "ui/woxPageControl.h"
#include "ui/woxPanelGrida.h"
#include "core/woxStatus.h"
#include "platform/SystemFacts.h"

#include <QCursor>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <functional>
#include <QLocale>

class TeOknoFakturProbne : public TwoxForm {
    Q_OBJECT
public:
    using TwoxForm::TwoxForm;
    Q_INVOKABLE void Refill() {}
};

// A module window that counts how often it is filled.
int g_wypelnieniaOkna = 0;
class TeOknoLiczaceWypelnienia : public TwoxForm {
    Q_OBJECT
public:
    using TwoxForm::TwoxForm;
    Q_INVOKABLE void Refill() { ++g_wypelnieniaOkna; }
};

class TeOknoKontrahentowProbne : public TwoxForm {
    Q_OBJECT
public:
    using TwoxForm::TwoxForm;
    Q_INVOKABLE void Refiff() {}
};

namespace {

QStringList& pudelka()
{
    static QStringList lista;
    return lista;
}

// Prepares a temporary identity (NazwaFirmy) and the program's registrations (also in a child).
void przygotujStart(const QString& magazyn)
{
    QDir().mkpath(magazyn + NazwaFirmy());
    QFile dat(magazyn + NazwaFirmy() + QStringLiteral("/tożsamość.dat"));
    if (!dat.exists() && dat.open(QIODevice::WriteOnly))
        dat.write(NazwaFirmy().toUtf8() + "\n");
    dat.close();
    WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
    PrzygotujProgram();
    ZarejestrujOkno(QStringLiteral("TeFaktury"), FormClassOf<TeOknoFakturProbne>());
    ZarejestrujOkno(QStringLiteral("TeKontrahenci"), FormClassOf<TeOknoKontrahentowProbne>());
    TeWoxMessageBox::BeforeShowHook = [](TeWoxMessageBox* b) {
        pudelka() << b->ShownMessage();
        QTimer::singleShot(0, b, [b] { b->CloseWith(false); });
    };
}

QString logi()
{
    QString wszystko;
    QDirIterator it(LogFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            wszystko += QString::fromUtf8(f.readAll());   // the log is UTF-8
    }
    return wszystko;
}

// The saved tab list as the identity's database keeps it.
QString zapisaneZakladki(const QString& magazyn)
{
    QString wynik;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sprawdzenie"));
        db.setDatabaseName(magazyn + NazwaFirmy() + QStringLiteral("/woxvelto.db"));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT _string FROM opcje WHERE _xml_path = ?"));
            // the option is kept per workstation: its row key names this installation too
            q.addBindValue(WorkstationOptionKey(QStringLiteral("/Program/Zakładki/s:Ostatnio[]")));
            if (q.exec() && q.next())
                wynik = q.value(0).toString();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sprawdzenie"));
    return wynik;
}

class GlowneOknoTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pudelka().clear();
        // the activation counts are the whole run's and the module lists the computer's; each
        // test starts a run of its own on a computer of its own
        RunValues().Clear();
        QFile::remove(PlikModulowUlubionych());
        QFile::remove(PlikModulowAutomagicznych());
        przygotujStart(storageFolder);
    }
    void TearDown() override
    {
        okno.reset();
        zwolnij();
        TeWoxMessageBox::BeforeShowHook = nullptr;
        ShellTest::TearDown();
    }
    void zwolnij()
    {
        ProgramClosing = false;
        BoxesSuppressed = false;
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ReleaseUstawienia();
        ZwolnijListyModulow();
        ZakonczTozsamosci();
        ZwolnijSlowniki();
    }
    TeMain_WOX* uruchom()
    {
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        // the start tabs open one per pass of the event loop after the window is drawn
        for (int i = 0; i < 1000 && (okno->StartTrwa() || i == 0); ++i)
            QCoreApplication::processEvents();
        return okno.get();
    }
    // Ends this start and prepares the next one, as a new run of the program would.
    void nastepnyStart()
    {
        okno.reset();
        zwolnij();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        przygotujStart(storageFolder);
    }
    std::unique_ptr<TeMain_WOX> okno;
};

} // namespace

TEST_F(GlowneOknoTest, StartPageFirstAndTheOpenTabsReopenAtTheNextStart)
{
    ASSERT_EQ(SlownikWgNazwy(QStringLiteral("Formy platnosci")), nullptr);
    TeMain_WOX* w = uruchom();
    EXPECT_EQ(GlowneOkno(), w);
    // the identity's word lists are there once the identity is open
    EXPECT_NE(SlownikWgNazwy(QStringLiteral("Formy platnosci")), nullptr);
    ASSERT_EQ(w->KlasyZakladek(), QStringList{QStringLiteral("TeStart")});
    EXPECT_EQ(w->pc->currentIndex(), 0);
    EXPECT_TRUE(w->Refilled());

    ASSERT_NE(UruchomOkno(QStringLiteral("TeFaktury")), nullptr);
    ASSERT_NE(UruchomOkno(QStringLiteral("TeKontrahenci")), nullptr);
    EXPECT_EQ(w->KlasyZakladek(),
              (QStringList{QStringLiteral("TeStart"), QStringLiteral("TeFaktury"), QStringLiteral("TeKontrahenci")}));
    EXPECT_EQ(w->LicznikAktywacji(QStringLiteral("TeFaktury")), 1) << "one opening counts one activation";
    EXPECT_EQ(w->LicznikAktywacji(QStringLiteral("TeKontrahenci")), 1);
    EXPECT_EQ(WoxApplication()->BiezacyModul(), QStringLiteral("TeKontrahenci"));
    EXPECT_FALSE(w->belka->isVisibleTo(w->pBelka_Filtr)) << "a text-filter list shows no date bar";
    UruchomOkno(QStringLiteral("TeFaktury"));
    EXPECT_EQ(w->pc->count(), 3) << "an open module is brought to the front, not opened twice";
    EXPECT_EQ(w->LicznikAktywacji(QStringLiteral("TeFaktury")), 2);

    dynamic_cast<TUstawienia*>(Ustawienia())->SetBool(2, true);
    w->close();
    EXPECT_TRUE(w->Zamkniete());
    EXPECT_EQ(w->pc->count(), 0);
    EXPECT_EQ(zapisaneZakladki(storageFolder), QStringLiteral("TeStart;TeFaktury;TeKontrahenci"));
    EXPECT_TRUE(logi().contains(QStringLiteral("Do widzenia.")));

    nastepnyStart();
    TeMain_WOX* drugie = uruchom();
    EXPECT_EQ(drugie->KlasyZakladek(),
              (QStringList{QStringLiteral("TeStart"), QStringLiteral("TeFaktury"), QStringLiteral("TeKontrahenci")}));
    EXPECT_EQ(drugie->pc->currentIndex(), 0) << "the start page is active after the start";
}

TEST_F(GlowneOknoTest, TheStartNamesTheIdentityAndMakesItsStandardFolders)
{
    const int rok = DateTimeToQDate(Now()).year();
    // a plain kind and monthly kinds in the first and the last month of the year
    const struct {
        quint8 rodzaj;
        TDateTime dzien;
    } foldery[] = {
        {10, 0},
        {13, QDateToDateTime(QDate(rok, 1, 1))},
        {15, QDateToDateTime(QDate(rok, 12, 1))},
    };
    for (const auto& f : foldery)
        ASSERT_FALSE(QFileInfo::exists(TWoxFolder::PathOf(f.rodzaj, f.dzien))) << TWoxFolder::PathOf(f.rodzaj, f.dzien).toStdString();
    // a run of its own: no identity listed yet, as when the program starts
    ZwolnijTozsamosci();
    // the database is opened under the hourglass the start shows for the identity
    const auto poPolaczeniu = DmHooks.PoPolaczeniu;
    QList<bool> klepsydraPrzyBazie;
    DmHooks.PoPolaczeniu = [&] {
        klepsydraPrzyBazie << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        if (poPolaczeniu)
            poPolaczeniu();
    };
    uruchom();
    DmHooks.PoPolaczeniu = poPolaczeniu;
    for (const auto& f : foldery)
        EXPECT_TRUE(QFileInfo(TWoxFolder::PathOf(f.rodzaj, f.dzien)).isDir()) << TWoxFolder::PathOf(f.rodzaj, f.dzien).toStdString();
    EXPECT_TRUE(logi().contains(QStringLiteral("Tożsamość ") + NazwaFirmy()));
    EXPECT_EQ(klepsydraPrzyBazie, QList<bool>{true});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "gone once the start is done";
}

// The module windows read the main window's period bar also while only the start page is open
// and the bar is hidden: it is set up with the window, so its steps and its current-period item
// move the period and its labels show the kind and the period side by side.
TEST_F(GlowneOknoTest, ThePeriodBarWorksBeforeAnyModuleWindowShowsIt)
{
    TeMain_WOX* w = uruchom();
    TWoxBelkaFiltrujaca* belka = w->belka;
    ASSERT_EQ(GlownaBelka, belka);
    ASSERT_FALSE(belka->isVisible());
    EXPECT_TRUE(belka->IsLoaded());
    EXPECT_EQ(belka->KindLabel()->Caption(), belka->GetTypOkresuTekst());
    EXPECT_EQ(belka->PeriodLabel()->Caption(), belka->GetOkresTekst());
    EXPECT_FALSE(belka->PeriodLabel()->Caption().trimmed().isEmpty());
    EXPECT_GT(belka->PreviousArrow()->x(), belka->KindLabel()->x());
    EXPECT_GT(belka->NextArrow()->x(), belka->PreviousArrow()->x());
    EXPECT_GT(belka->PeriodLabel()->x(), belka->NextArrow()->x());

    int zmian = 0;
    auto stary = belka->OnChange;
    belka->OnChange = [&](TWoxBelkaFiltrujaca* b) { ++zmian; if (stary) stary(b); };
    const TDateTime od = belka->GetDataOd();
    belka->Previous();
    EXPECT_LT(belka->GetDataOd(), od);
    EXPECT_EQ(belka->PeriodLabel()->Caption(), belka->GetOkresTekst());
    belka->Next();
    EXPECT_EQ(belka->GetDataOd(), od);
    belka->Next();
    EXPECT_GT(belka->GetDataOd(), od);
    belka->CurrentPeriod();
    EXPECT_EQ(belka->GetDataOd(), od);
    EXPECT_EQ(zmian, 4);
    belka->OnChange = stary;
}

TEST_F(GlowneOknoTest, MiddleClickClosesTheTabUnderTheCursor)
{
    TeMain_WOX* w = uruchom();
    UruchomOkno(QStringLiteral("TeFaktury"));
    UruchomOkno(QStringLiteral("TeKontrahenci"));
    ASSERT_EQ(w->pc->currentIndex(), 2);
    QTabBar* pasek = w->pc->tabBar();
    const QPoint srodek = pasek->tabRect(1).center();
    QMouseEvent klik(QEvent::MouseButtonPress, QPointF(srodek), pasek->mapToGlobal(QPointF(srodek)), Qt::MiddleButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pasek, &klik);
    EXPECT_EQ(w->KlasyZakladek(), (QStringList{QStringLiteral("TeStart"), QStringLiteral("TeKontrahenci")}));

    w->ZamknijWszystkieZakladki();
    EXPECT_FALSE(w->pc->isVisibleTo(w));
    EXPECT_FALSE(w->pBelka_Filtr->isVisibleTo(w));
    EXPECT_EQ(w->pBelka_Filtr->parentWidget(), w->pCentrum);
    EXPECT_TRUE(WoxApplication()->BiezacyModul().isEmpty());
}

// "Odśwież bazę SQL" reads the tables again over the open connection: the user's tabs stay as
// they were, and the database still answers.
TEST_F(GlowneOknoTest, RefreshingTheSqlDatabaseKeepsTheOpenTabs)
{
    TeMain_WOX* w = uruchom();
    UruchomOkno(QStringLiteral("TeKontrahenci"));
    const QStringList przed = w->KlasyZakladek();
    ASSERT_TRUE(przed.contains(QStringLiteral("TeKontrahenci")));
    QAction* odswiez = nullptr;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Odśwież bazę SQL") && !a->menu())
            odswiez = a;
    ASSERT_NE(odswiez, nullptr);
    odswiez->trigger();
    EXPECT_EQ(w->KlasyZakladek(), przed);
    ASSERT_NE(qWox_dmJesliJest(), nullptr);
    EXPECT_TRUE(qWox_dmJesliJest()->Polaczony());
    EXPECT_TRUE(qWox_dmJesliJest()->SQLGotowy());
}

// "Numerowanie i ceny dla dokumentów" and "Słowniki" of the Options menu open as tabs whose
// forms refresh themselves on every tab change (they publish no refresh method of their own),
// and the program goes on: the tabs are still there at the next start.
TEST_F(GlowneOknoTest, NumberingAndDictionaryTabsRefreshOnTabChanges)
{
    TeMain_WOX* w = uruchom();
    const auto menu = [w](const QString& podpis) {
        for (QAction* a : w->findChildren<QAction*>())
            if (a->text() == podpis && !a->menu())
                return a;
        return static_cast<QAction*>(nullptr);
    };
    QAction* numerowanie = menu(QStringLiteral("Numerowanie i ceny dla dokumentów"));
    QAction* slowniki = menu(QStringLiteral("Słowniki"));
    ASSERT_NE(numerowanie, nullptr);
    ASSERT_NE(slowniki, nullptr);
    numerowanie->trigger();
    slowniki->trigger();
    ASSERT_EQ(w->KlasyZakladek(),
              (QStringList{QStringLiteral("TeStart"), QStringLiteral("TeNumerowania"), QStringLiteral("TeSlowniki")}));
    auto* oknoNumerowan = dynamic_cast<TeNumerowania*>(w->pc->GetTabSheet(1)->Form());
    auto* oknoSlownikow = dynamic_cast<TeSlowniki*>(w->pc->GetTabSheet(2)->Form());
    ASSERT_NE(oknoNumerowan, nullptr);
    ASSERT_NE(oknoSlownikow, nullptr);
    EXPECT_EQ(oknoSlownikow->sg->DataRowCount(), int(ListaSlownikow().size())) << "filled when the tab opened";

    // Every change of tab refreshes the form that comes to the front.
    TNumerowanie nowa(QStringLiteral("Nowa seria"), QStringLiteral("NOWA"), QStringLiteral("N/"), {}, false, QString());
    for (int i : {1, 2, 0, 2, 1}) {
        w->pc->setCurrentIndex(i);
        QCoreApplication::processEvents();
        w->pc->RefillActive();
    }
    EXPECT_EQ(w->pc->currentIndex(), 1);
    EXPECT_GE(oknoNumerowan->sgN->RowOfObject(&nowa), 0) << "the series made after opening is listed after a refresh";
    // opening from the menu again brings the open tab forward and shows it again
    slowniki->trigger();
    EXPECT_EQ(w->pc->currentIndex(), 2);
    EXPECT_EQ(w->pc->count(), 3);

    dynamic_cast<TUstawienia*>(Ustawienia())->SetBool(2, true);
    w->close();
    EXPECT_EQ(zapisaneZakladki(storageFolder), QStringLiteral("TeStart;TeNumerowania;TeSlowniki"));
}

// A module's window opened from the program is filled once: not once more for the change of
// tab, the module's opening and the filter bar that comes with it; brought to the front again,
// it is filled once again.
TEST_F(GlowneOknoTest, AModuleWindowIsFilledOnceWhenItOpensOrComesToTheFront)
{
    TeMain_WOX* w = uruchom();
    ZarejestrujOkno(QStringLiteral("TeFaktury"), FormClassOf<TeOknoLiczaceWypelnienia>());
    // the filter bar's own delay for a changed filter is 200 ms: what it would fill comes within
    const auto poczekaj = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    poczekaj();   // the start's own setting of the period is over
    g_wypelnieniaOkna = 0;
    ASSERT_NE(UruchomOkno(QStringLiteral("TeFaktury")), nullptr);
    poczekaj();
    EXPECT_EQ(g_wypelnieniaOkna, 1) << "opened";
    w->pc->setCurrentIndex(0);
    poczekaj();
    g_wypelnieniaOkna = 0;
    w->pc->setCurrentIndex(1);
    poczekaj();
    EXPECT_EQ(g_wypelnieniaOkna, 1) << "brought to the front";
    w->pc->setCurrentIndex(0);
    poczekaj();
    g_wypelnieniaOkna = 0;
    UruchomOkno(QStringLiteral("TeFaktury"));
    poczekaj();
    EXPECT_EQ(g_wypelnieniaOkna, 1) << "opened again from its module";
}

TEST_F(GlowneOknoTest, TabMenuAndFavouriteToggle)
{
    TeMain_WOX* w = uruchom();
    w->pmPCPopup();
    EXPECT_FALSE(w->miZakladkaUlubiona->isVisible()) << "the start page has no module";
    UruchomOkno(QStringLiteral("TeFaktury"));
    w->pmPCPopup();
    EXPECT_TRUE(w->miZakladkaUlubiona->isVisible());
    EXPECT_EQ(w->miZamknijZakladke->text(), QStringLiteral("Zamknij zakładkę Faktury"));
    EXPECT_FALSE(w->miZakladkaUlubiona->isChecked());
    w->miZakladkaUlubionaClick();
    TwoxTabSheet* s = w->pc->GetActiveTabSheet();
    EXPECT_EQ(s->Caption(), QStringLiteral("FAKTURY"));
    EXPECT_EQ(s->Glyph(), int(b_Gwiazdka));
    EXPECT_TRUE(ModulNaLiscie(ModulyUlubione(), QStringLiteral("Faktury")));
    bool wielkimi = false;
    for (const QString& linia : w->OpisMenu())
        wielkimi = wielkimi || linia.trimmed().startsWith(QStringLiteral("FAKTURY|"));
    EXPECT_TRUE(wielkimi) << "the module menus are rebuilt with the favourite in capitals";
}

TEST_F(GlowneOknoTest, MenusBuiltTwiceAreIdenticalAndListTheCatalogue)
{
    TeMain_WOX* w = uruchom();
    const QStringList raz = w->OpisMenu();
    w->ZbudujMenuModulow();
    w->ZbudujMenuModulow();
    EXPECT_EQ(w->OpisMenu(), raz);
    QStringList grupy;
    for (const QString& linia : raz)
        if (!linia.startsWith(QLatin1Char(' ')) && linia.contains(QStringLiteral("|555|")))
            grupy << linia.section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(grupy.contains(QStringLiteral("Faktury")));
    EXPECT_TRUE(grupy.contains(QStringLiteral("Magazyn")));
    EXPECT_EQ(grupy.removeDuplicates(), 0);
    ASSERT_FALSE(raz.isEmpty());
    EXPECT_TRUE(raz.first().startsWith(QStringLiteral("&Plik|||")));
}

// A favourite module wears the program's own star on its menu item, whatever the desktop's
// icon theme, and menus that already show the plan are not made again.
TEST_F(GlowneOknoTest, AFavouritesMarkIsTheProgramsStarAndTheMenusStay)
{
    TeMain_WOX* w = uruchom();
    auto* faktury = dynamic_cast<TModul2*>(WoxApplication()->ModulWgKlasyOkna(QStringLiteral("TeFaktury")));
    ASSERT_NE(faktury, nullptr);
    faktury->UstawUlubiony(true);
    w->ZbudujMenuModulow();
    const auto pozycjaFaktur = [w]() -> QAction* {
        for (QAction* g : w->MainMenu1->actions())
            if (g->menu())
                for (QAction* a : g->menu()->actions())
                    if (a->toolTip() == QLatin1String("Faktury"))
                        return a;
        return nullptr;
    };
    QAction* przed = pozycjaFaktur();
    ASSERT_NE(przed, nullptr);
    EXPECT_EQ(przed->text(), QStringLiteral("FAKTURY"));
    EXPECT_FALSE(przed->icon().isNull());
    w->ZbudujMenuModulow();
    EXPECT_EQ(pozycjaFaktur(), przed) << "the menus were made again";
    faktury->UstawUlubiony(false);
}

TEST_F(GlowneOknoTest, AModuleThisBuildDoesNotHaveSaysSo)
{
    TeMain_WOX* w = uruchom();
    pudelka().clear();
    EXPECT_EQ(UruchomOkno(QStringLiteral("TeTowary")), nullptr);
    EXPECT_EQ(w->pc->count(), 1);
    ASSERT_EQ(pudelka().size(), 1);
    EXPECT_TRUE(pudelka().first().contains(QStringLiteral("nie jest jeszcze dostępna"))) << pudelka().first().toStdString();
    EXPECT_TRUE(pudelka().first().contains(QStringLiteral("Towary")));
}

TEST_F(GlowneOknoTest, SessionEndRunsTheWholeCloseSequence)
{
    platform::SessionEvents* zdarzenia = platform::SessionEvents::install();
    ASSERT_NE(zdarzenia, nullptr);
    TeMain_WOX* w = uruchom();
    UruchomOkno(QStringLiteral("TeFaktury"));
    Q_EMIT zdarzenia->endSessionRequested();
    EXPECT_TRUE(w->Zamkniete());
    EXPECT_EQ(zapisaneZakladki(storageFolder), QStringLiteral("TeStart;TeFaktury"));
    EXPECT_TRUE(WoxApplication()->Pozegnany());
    EXPECT_FALSE(qWox_dmJesliJest() && qWox_dmJesliJest()->Polaczony()) << "the database session ended";
}

TEST_F(GlowneOknoTest, PowerEventsAreLogged)
{
    TeMain_WOX* w = uruchom();
    w->ZdarzenieZasilania(4);
    w->ZdarzenieZasilania(18);
    w->ZdarzenieZasilania(99);
    const QString log = logi();
    EXPECT_TRUE(log.contains(QStringLiteral("#POWER# System przechodzi w stan uśpienia.")));
    EXPECT_TRUE(log.contains(QStringLiteral("#POWER# Automatyczny powrót ze stanu uśpienia.")));
}

// The power daemons' property changes reach the log as the system bus delivers them: the switch
// between mains and battery and a new power profile; other properties log nothing.
TEST_F(GlowneOknoTest, PowerStatusAndPowerProfileChangesAreLogged)
{
    TeMain_WOX* w = uruchom();
    struct Przypadek {
        const char* interfejs;
        const char* wlasciwosc;
        const char* linia;   // nullptr: nothing is logged
    } const przypadki[] = {
        {"org.freedesktop.UPower", "OnBattery", "#POWER# Zmiana stanu zasilania."},
        {"net.hadess.PowerProfiles", "ActiveProfile", "#POWER# Zmiana ustawień zasilania."},
        {"org.freedesktop.UPower.PowerProfiles", "ActiveProfile", "#POWER# Zmiana ustawień zasilania."},
        {"org.freedesktop.UPower", "LidIsClosed", nullptr},
    };
    for (const Przypadek& p : przypadki) {
        const QString przed = logi();
        const QVariantMap zmienione{{QString::fromLatin1(p.wlasciwosc), true}};
        ASSERT_TRUE(QMetaObject::invokeMethod(w, "zmianaZasilania", Q_ARG(QString, QString::fromLatin1(p.interfejs)),
                                              Q_ARG(QVariantMap, zmienione), Q_ARG(QStringList, QStringList())));
        const QString po = logi();
        EXPECT_EQ(po.count(QStringLiteral("#POWER#")), przed.count(QStringLiteral("#POWER#")) + (p.linia ? 1 : 0))
            << p.interfejs << " " << p.wlasciwosc;
        if (p.linia)
            EXPECT_EQ(po.count(QString::fromUtf8(p.linia)), przed.count(QString::fromUtf8(p.linia)) + 1) << p.interfejs;
    }
}

// ---- the start password ----

namespace {

// Types the given passwords one after another into each verification window.
void wpisujHasla(QStringList hasla)
{
    TeHasloProgramu::BeforeShowHook = [hasla](TeHasloProgramu* okno) mutable {
        while (!hasla.isEmpty() && okno->result() != QDialog::Accepted && okno->Proby() < TProbyHasla::MaksProb) {
            okno->eHaslo->setText(hasla.takeFirst());
            okno->bOKClick();
        }
    };
}

} // namespace

WOX_TEST_CHILD(StartZeZlymHaslem)
{
    const QString magazyn = RejestrCzytajTekst(KluczWOX, QStringLiteral("FolderTożsamości"), QString());
    przygotujStart(magazyn);
    wpisujHasla({QStringLiteral("zle"), QStringLiteral("Sezam"), QStringLiteral("sezam ")});
    return UruchomWoxVelto();
}

TEST_F(ShellTest, ThreeWrongPasswordsEndTheProgram)
{
    UstawHasloProgramu(QStringLiteral("sezam"));
    const int kod = testenv::runChild(QStringLiteral("StartZeZlymHaslem"), {});
    EXPECT_NE(kod, 0);
    EXPECT_TRUE(logi().contains(QStringLiteral("HALT: Nieprawidłowe hasło.")));
    QFile plik(PlikHaslaProgramu());
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_FALSE(plik.readAll().contains("sezam")) << "only a hash is kept";
    EXPECT_TRUE(PlikHaslaProgramu().startsWith(platform::Folders::configFolder()));
}

TEST_F(ShellTest, TwoWrongAndOneRightPasswordLetTheStartGoOn)
{
    UstawHasloProgramu(QStringLiteral("sezam"));
    wpisujHasla({QStringLiteral("zle"), QStringLiteral("SEZAM"), QStringLiteral("sezam")});
    EXPECT_NO_THROW(SprawdzHasloStartowe());
    QStringList teksty;
    for (const auto& r : Komunikaty().shown)
        teksty << r.text;
    ASSERT_EQ(teksty.size(), 2);
    EXPECT_TRUE(teksty[0].endsWith(QStringLiteral("Jeszcze 2 próby")));
    EXPECT_TRUE(teksty[1].endsWith(QStringLiteral("Jeszcze 1 próba")));
    TeHasloProgramu::BeforeShowHook = nullptr;
}

TEST_F(ShellTest, SettingAnEmptyPasswordRemovesTheProtection)
{
    UstawHasloProgramu(QStringLiteral("sezam"));
    TeHasloProgramu::BeforeShowHook = [](TeHasloProgramu* okno) {
        if (!okno->Ustawianie()) {
            okno->eHaslo->setText(QStringLiteral("sezam"));
        } else {
            okno->eHaslo->clear();
            okno->eHaslo2->clear();
        }
        okno->bOKClick();
    };
    Komunikaty().answer({true});
    ZmienHasloStartowe();
    EXPECT_FALSE(JestHasloProgramu());
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Czy chcesz usunąć ochronę hasłem?")));
    TeHasloProgramu::BeforeShowHook = nullptr;
}

// ---- About ----

TEST_F(ShellTest, AboutRowsComeFromTheSystem)
{
    const QList<QPair<QString, QString>> przed = WierszeOProgramie(TWatekInfo(), QStringLiteral("6.4"));
    QStringList nazwy;
    for (const auto& w : przed)
        nazwy << w.first;
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("program:"), QStringLiteral("wersja:"), QStringLiteral("rozszerzenie:"),
                                  QStringLiteral("komputer:"), QStringLiteral("procesor:"), QStringLiteral("system:"),
                                  QStringLiteral("WebView:"), QStringLiteral("uruchomień:")}));
    EXPECT_EQ(przed[3].second, QStringLiteral("…"));
    EXPECT_EQ(przed[4].second, QStringLiteral("…"));
    EXPECT_EQ(przed[5].second, QStringLiteral("…"));
    EXPECT_TRUE(przed[0].second.startsWith(QStringLiteral("<b>")));

    const TWatekInfo info = ZbierzInformacjeSystemowe();
    EXPECT_TRUE(info.Gotowe);
    EXPECT_FALSE(info.Procesor.isEmpty());
    const QString dystrybucja = platform::SystemFacts::osRelease(QStringLiteral("PRETTY_NAME"));
    if (!dystrybucja.isEmpty())
        EXPECT_TRUE(info.System.startsWith(dystrybucja)) << info.System.toStdString();
    const QString tresc = TrescOProgramie(info, QStringLiteral("6.4"));
    EXPECT_TRUE(tresc.contains(QStringLiteral("<tr><td>procesor:</td><td>")));
    EXPECT_TRUE(StylOProgramie(500).contains(QStringLiteral("min-height : 452px;")));
}

// ---- a picture of the window (run by hand with WOX_ZRZUT_OKNA=<file.png>) ----

TEST_F(GlowneOknoTest, PictureOfTheMainWindow)
{
    const QString plik = qEnvironmentVariable("WOX_ZRZUT_OKNA");
    if (plik.isEmpty())
        GTEST_SKIP() << "set WOX_ZRZUT_OKNA to the PNG to write";
    TeMain_WOX* w = uruchom();
    UruchomOkno(QStringLiteral("TeFaktury"));
    UruchomOkno(QStringLiteral("TeKontrahenci"));
    w->pc->setCurrentIndex(0);
    w->resize(1280, 800);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().save(plik, "PNG"));
}

#include "TeMain_WOXTest.moc"

TEST_F(GlowneOknoTest, TheIdentitiesItemOpensTheIdentitiesWindow)
{
    TeMain_WOX* w = uruchom();
    pudelka().clear();
    QAction* pozycja = nullptr;
    for (QAction* a : w->MainMenu1->actions())
        if (a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->text() == QStringLiteral("Tożsamości..."))
                    pozycja = b;
    ASSERT_NE(pozycja, nullptr);
    pozycja->trigger();
    EXPECT_TRUE(pudelka().isEmpty()) << pudelka().join(QLatin1Char('\n')).toStdString();
    auto* okno = dynamic_cast<TeTozsamosci*>(w->pc->GetActiveForm());
    ASSERT_NE(okno, nullptr);
    ASSERT_EQ(okno->sg->List().Count(), 1);
    auto* t = dynamic_cast<TTozsamosc*>(okno->WybranaTozsamosc());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Nazwa(), QStringLiteral("Firma"));
    EXPECT_FALSE(okno->bPrzelacz->isEnabled()) << "the open identity is not changed to";
}

// Until backups are made, the backup-and-close item says so and leaves the program open: a
// close with no copy would report a failure as success.
TEST_F(GlowneOknoTest, BackupAndCloseWithoutBackupsSaysSoAndStaysOpen)
{
    ASSERT_FALSE(DmHooks.OknoKopii) << "the shell alone has no backup window";
    TeMain_WOX* w = uruchom();
    pudelka().clear();
    QAction* pozycja = nullptr;
    for (QAction* a : w->MainMenu1->actions())
        if (a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->text() == QStringLiteral("Wykonaj kopię zapasową i zamknij program"))
                    pozycja = b;
    ASSERT_NE(pozycja, nullptr);
    ScriptedMessages::instance().clear();
    pozycja->trigger();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const auto& pokazane = ScriptedMessages::instance().shown;
    ASSERT_EQ(pokazane.size(), 1);
    EXPECT_TRUE(pokazane.first().text.contains(QStringLiteral("Kopie zapasowe nie są jeszcze dostępne"))) << pokazane.first().text.toStdString();
    EXPECT_FALSE(w->Zamkniete());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(WoxApplication()->Pozegnany());
}

// The groups stand in the order of their first module, the trade packages first among them: an
// office that hides the trade modules it does not use sees its invoices and taxes on the bar of
// an ordinary screen, not behind its "»" (groups whose first module comes late in the list, such
// as Kontrahenci, may stand there).
TEST_F(GlowneOknoTest, AnOfficeWithoutTradeModulesSeesFakturyAndPodatkiOnTheMenuBar)
{
    TeMain_WOX* w = uruchom();
    QList<TModul2*> ukryte;
    for (TModul* m : WoxApplication()->ListaModulow())
        if (auto* m2 = dynamic_cast<TModul2*>(m); m2 && !m2->JestUkryty() && m2->PakietModulu()
                                                  && m2->PakietModulu()->Rodzaj() == QStringLiteral("branżowy")) {
            m2->UstawUkryty(true);
            ukryte << m2;
        }
    ASSERT_FALSE(ukryte.isEmpty());
    w->ZbudujMenuModulow();
    w->resize(1366, 740);
    QCoreApplication::processEvents();
    QStringList naPasku;
    for (QAction* a : w->MainMenu1->actions())
        if (!w->MainMenu1->actionGeometry(a).isEmpty() && w->MainMenu1->rect().contains(w->MainMenu1->actionGeometry(a)))
            naPasku << a->text();
    for (const QString& menu : {QStringLiteral("Faktury"), QStringLiteral("Podatki")})
        EXPECT_TRUE(naPasku.contains(menu)) << menu.toStdString() << " not on the bar: " << naPasku.join(QLatin1Char(' ')).toStdString();
    for (TModul2* m : ukryte)
        m->UstawUkryty(false);
}

TEST_F(GlowneOknoTest, TheIdentitiesWindowKeepsItsRowsThroughASearchMadeElsewhere)
{
    // a second identity, so that the window lists one that is not the open one; made once the
    // program runs, since with two identities the start asks which one to open
    TeMain_WOX* w = uruchom();
    QDir().mkpath(storageFolder + QStringLiteral("Druga Łódź"));
    QFile dat(storageFolder + QStringLiteral("Druga Łódź/tożsamość.dat"));
    ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    dat.close();
    UruchomOkno(QStringLiteral("TeTozsamosci"));
    auto* okno = dynamic_cast<TeTozsamosci*>(w->pc->GetActiveForm());
    ASSERT_NE(okno, nullptr);
    ASSERT_EQ(okno->sg->List().Count(), 2);
    for (int r = okno->sg->FirstDataRow(); r <= okno->sg->LastDataRow(); ++r)
        if (auto* t = dynamic_cast<TTozsamosc*>(okno->sg->GetObject(r)); t && !t->Biezaca())
            okno->sg->SelectObject(t);
    TTozsamosc* wybrana = okno->WybranaTozsamosc();
    ASSERT_NE(wybrana, nullptr);
    ASSERT_EQ(wybrana->Nazwa(), QStringLiteral("Druga Łódź"));

    // another window makes a new identity: the identity list is searched again, its objects
    // are new ones, and the rows this window shows are still the ones it read
    QDir().mkpath(storageFolder + QStringLiteral("Trzecia"));
    QFile trzecia(storageFolder + QStringLiteral("Trzecia/tożsamość.dat"));
    ASSERT_TRUE(trzecia.open(QIODevice::WriteOnly));
    trzecia.close();
    SzukajTozsamosci();
    ASSERT_EQ(IleTozsamosci(), 3);
    EXPECT_EQ(okno->WybranaTozsamosc(), wybrana);
    EXPECT_EQ(wybrana->Nazwa(), QStringLiteral("Druga Łódź"));
    EXPECT_FALSE(okno->sg->GetCellText(2, okno->sg->Row(), true).isEmpty());

    // the window's own refresh lists the new search and keeps no row of the old one
    okno->Odswiez();
    ASSERT_EQ(okno->sg->List().Count(), 3);
    for (int r = okno->sg->FirstDataRow(); r <= okno->sg->LastDataRow(); ++r) {
        auto* t = dynamic_cast<TTozsamosc*>(okno->sg->GetObject(r));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Tozsamosci().WgNazwy(t->Nazwa()), t);
    }
}

// The identities list has its grid panel in the top bar, bound to the grid and its menu; the
// storage tab's tree names each folder it adds in the status bar, and opening a node clears it.
TEST_F(GlowneOknoTest, TheIdentitiesWindowHasItsGridPanelAndTheStorageTreeReportsItsFolders)
{
    TeMain_WOX* w = uruchom();
    UruchomOkno(QStringLiteral("TeTozsamosci"));
    auto* okno = dynamic_cast<TeTozsamosci*>(w->pc->GetActiveForm());
    ASSERT_NE(okno, nullptr);
    ASSERT_NE(okno->panelGrida, nullptr);
    EXPECT_EQ(okno->panelGrida->Grid(), okno->sg);
    EXPECT_EQ(okno->panelGrida->Menu(), okno->pm);
    QCoreApplication::processEvents();
    // an identity has no print, PDF or mail of its own: the list and more, nothing that does nothing
    for (TwoxLabelType t : {ltWykaz, ltWiecej}) {
        TWoxLabel* l = okno->panelGrida->FindLabel(t);
        ASSERT_NE(l, nullptr) << int(t);
        EXPECT_TRUE(l->isVisibleTo(okno)) << int(t);
        EXPECT_TRUE(okno->panelGrida->rect().contains(l->geometry())) << l->Caption().toStdString();
    }
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij}) {
        TWoxLabel* l = okno->panelGrida->FindLabel(t);
        EXPECT_TRUE(!l || !l->isVisibleTo(okno)) << int(t);
    }

    QStringList napisy;
    const TStatusHooks dawne = StatusHooks;
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&napisy](const QString& t) { napisy << t; };
    int ukryte = 0;
    StatusHooks.UkryjPostep = [&ukryte] { ++ukryte; };
    struct Przywroc {
        TStatusHooks h;
        ~Przywroc() { StatusHooks = h; }
    } przywroc{dawne};
    const QString wczytuje = QStringLiteral("Wczytuję ") + NazwaFirmy();
    okno->pc->setCurrentIndex(1);
    okno->bWczytajStrukture->click();
    QElapsedTimer t;
    t.start();
    while (!napisy.contains(wczytuje) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(napisy.contains(wczytuje)) << napisy.join(QLatin1Char('|')).toStdString();
    const int przed = ukryte;
    okno->treeFolder->expand(okno->treeFolder->model()->index(0, 0, okno->treeFolder->rootIndex()));
    EXPECT_GT(ukryte, przed) << "expanding a node clears the status";
}

// The identities window under an English system locale: the sizes and dates of its grid and
// of the selected identity's file pane are the program's Polish ones, never "KiB" or "Dec".
TEST_F(GlowneOknoTest, TheIdentitiesWindowShowsSizesAndDatesInPolishUnderAnEnglishLocale)
{
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Przywroc {
        QLocale l;
        ~Przywroc() { QLocale::setDefault(l); }
    } przywroc{poprzedni};
    TeMain_WOX* w = uruchom();
    QFile pdf(storageFolder + QStringLiteral("Firma/faktura.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(QByteArray(3 * 1024 * 1024 / 2, 'x'));
    pdf.close();
    UruchomOkno(QStringLiteral("TeTozsamosci"));
    auto* okno = dynamic_cast<TeTozsamosci*>(w->pc->GetActiveForm());
    ASSERT_NE(okno, nullptr);
    ASSERT_NE(okno->WybranaTozsamosc(), nullptr);

    const int wiersz = okno->sg->Row();
    const QString sql = okno->sg->GetCellText(3, wiersz, true);
    const QString uzycie = okno->sg->GetCellText(7, wiersz, true);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d\\d MB$")).match(sql).hasMatch()) << sql.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")).match(uzycie).hasMatch()) << uzycie.toStdString();

    QAbstractItemModel* model = okno->files->model();
    QElapsedTimer t;
    t.start();
    QModelIndex plik;
    while (!plik.isValid() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int r = 0; r < model->rowCount(okno->files->rootIndex()); ++r)
            if (model->index(r, 0, okno->files->rootIndex()).data().toString() == QStringLiteral("faktura.pdf"))
                plik = model->index(r, 0, okno->files->rootIndex());
    }
    ASSERT_TRUE(plik.isValid()) << "the pane lists the identity's files";
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Rozmiar"));
    EXPECT_EQ(plik.siblingAtColumn(1).data().toString(), QStringLiteral("1,5 MB"));
    EXPECT_EQ(plik.siblingAtColumn(2).data().toString(), QStringLiteral("plik PDF"));
    const QString data = plik.siblingAtColumn(3).data().toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d$")).match(data).hasMatch()) << data.toStdString();
}

// The developer's tools of "Zaawansowane", shown with the debug switch on: the bank lists are
// rebuilt only when "Czy banki?" (with "Nie" as the default) is answered yes.
TEST_F(GlowneOknoTest, TheDeveloperToolsAskBeforeRebuildingTheBankLists)
{
    struct Przywroc {
        bool debug = DebugMode;
        std::function<void()> hak = GlowneOknoHooks.WygenerujBazeBankow;
        ~Przywroc()
        {
            DebugMode = debug;
            GlowneOknoHooks.WygenerujBazeBankow = hak;
        }
    } przywroc;
    DebugMode = true;
    int przebudowan = 0;
    GlowneOknoHooks.WygenerujBazeBankow = [&] { ++przebudowan; };
    TeMain_WOX* w = uruchom();
    QMenu* zaawansowane = nullptr;
    std::function<void(const QList<QAction*>&)> szukaj = [&](const QList<QAction*>& akcje) {
        for (QAction* a : akcje)
            if (a->menu()) {
                if (a->text() == QStringLiteral("Zaawansowane"))
                    zaawansowane = a->menu();
                szukaj(a->menu()->actions());
            }
    };
    szukaj(w->MainMenu1->actions());
    ASSERT_NE(zaawansowane, nullptr);
    QStringList pozycje;
    QAction* banki = nullptr;
    for (QAction* a : zaawansowane->actions())
        if (!a->isSeparator()) {
            pozycje << a->text();
            if (a->text() == QStringLiteral("** Wygeneruj bazę banków"))
                banki = a;
        }
    EXPECT_EQ(pozycje, (QStringList{QStringLiteral("Ukryj dane osobowe"), QStringLiteral("** Wygeneruj bazę banków"), QStringLiteral("woxEdytor"),
                                    QStringLiteral("woxZIP"), QStringLiteral("Zapisuj okienka"), QStringLiteral("Zapisz okienko z zakładki"),
                                    QStringLiteral("Baza"), QStringLiteral("sprawdź pisownię")}));
    ASSERT_NE(banki, nullptr);

    struct Przypadek {
        bool debug;
        QList<bool> odpowiedzi;
        int pytan, przebudowanych;
    };
    const Przypadek przypadki[] = {{true, {false}, 1, 0}, {true, {true}, 1, 1}, {false, {true}, 0, 1}};
    for (const Przypadek& p : przypadki) {
        DebugMode = p.debug;
        ScriptedMessages::instance().clear();
        for (bool o : p.odpowiedzi)
            ScriptedMessages::instance().answer({o});
        banki->trigger();
        const auto& pokazane = ScriptedMessages::instance().shown;
        ASSERT_EQ(pokazane.size(), p.pytan) << p.debug;
        if (p.pytan) {
            EXPECT_EQ(pokazane.first().text, QStringLiteral("Czy banki?"));
            EXPECT_TRUE(pokazane.first().options & 4) << "\"Nie\" is the default answer";
        }
        EXPECT_EQ(przebudowan, p.przebudowanych) << p.debug;
    }
}

// Every menu path a help page names ("Profile KSEF → Logowanie certyfikatem PROD") is there in
// the main window's menus, item by item: a page never sends the user to a menu that is not.
TEST_F(GlowneOknoTest, TheHelpPagesNameMenusThatExist)
{
    TeMain_WOX* w = uruchom();
    const auto bezZnakow = [](QString t) { return t.remove(QLatin1Char('&')).trimmed(); };
    const QRegularExpression sciezka(QStringLiteral("<b>([^<]*→[^<]*)</b>"));
    int sciezek = 0;
    for (QDirIterator it(QStringLiteral(WOX_STRONY_POMOCY), {QStringLiteral("*.html")}); it.hasNext();) {
        QFile plik(it.next());
        ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
        const QString tekst = QString::fromUtf8(plik.readAll());
        for (auto m = sciezka.globalMatch(tekst); m.hasNext();) {
            const QStringList kroki = m.next().captured(1).simplified().split(QStringLiteral("→"));
            ++sciezek;
            QList<QAction*> poziom = w->MainMenu1->actions();
            QAction* znaleziona = nullptr;
            for (const QString& krok : kroki) {
                znaleziona = nullptr;
                for (QAction* a : poziom)
                    if (bezZnakow(a->text()) == krok.trimmed())
                        znaleziona = a;
                if (!znaleziona)
                    break;
                poziom = znaleziona->menu() ? znaleziona->menu()->actions() : QList<QAction*>();
            }
            EXPECT_NE(znaleziona, nullptr) << it.fileName().toStdString() << ": " << kroki.join(QStringLiteral("→")).toStdString();
        }
    }
    EXPECT_GT(sciezek, 0) << "the pages name menu paths";
}
