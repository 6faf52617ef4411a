/*
 * Builds the shell's own windows: the About box, the module list, the help window and the start
 * page. The constructors create the controls and handlers but do not start the embedded browsers;
 * showing the window or opening a tab activates them, and their OnActive handler then applies the
 * engine settings and loads the content. In the module list every change goes to the TModul object
 * first, after which the table is refilled from the application's list and the details follow the
 * current row. The free functions open the modal windows or register window classes under the
 * names by which they are requested.
 */
#include "shell/ui/woxOknaPowloki.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxPanel.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPageControl.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void bialeTlo(QWidget* w)
{
    // On a child widget the palette's Window colour is painted only when automatic filling is on.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
}

TwoxEdge* statycznaPrzegladarka(QWidget* rodzic, bool skrypty)
{
    auto* e = new TwoxEdge(rodzic);
    e->SetScriptEnabled(skrypty);
    e->Flat = true;
    return e;
}

// Called from the OnActive handlers before any content is loaded. The error page, context menus
// and developer tools are available only in debug mode; the values are set first and handed to the
// engine together by the last call.
void ustawPrzegladarke(TwoxEdge* e)
{
    e->Settings.WebMessages = false;
    e->Settings.HostObjectsAllowed = false;
    e->Settings.StatusBar = false;
    e->Settings.BuiltInErrorPage = DebugMode;
    e->Settings.DefaultContextMenus = DebugMode;
    e->Settings.DevTools = DebugMode;
    e->ApplyEngineSettings();
}

} // namespace

// ---- About ----

TeAbout::TeAbout(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeAbout"));
    setWindowTitle(WoxApplication()->NazwaProgramu());
    SetBorderWidth(8);
    resize(904, 522);
    bialeTlo(this);
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    edge = statycznaPrzegladarka(this, false);
    uklad->addWidget(edge, 1);
    auto* obraz = new QLabel(this);
    obraz->setFixedWidth(120);
    obraz->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    obraz->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    uklad->addWidget(obraz);
    Timer = new QTimer(this);
    Timer->setInterval(200);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    // The page is built at once from what info_ holds, so the window is not blank while the facts
    // are awaited; 200 ms later the timer gathers them and the page is built again.
    edge->OnActive = [this](TwoxEdge* e) {
        ustawPrzegladarke(e);
        ZbudujStroneOProgramie();
        Timer->start();
    };
    // The page takes the keyboard and keeps Esc from the window: the browser and every part the
    // engine adds to it hand Esc to the window first.
    edge->installEventFilter(this);
    // Covers the parts that exist already; those added later are caught through ChildAdded in
    // eventFilter.
    for (QObject* dziecko : edge->findChildren<QObject*>())
        dziecko->installEventFilter(this);
}

bool TeAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // The new part is watched too, so its own later children are reported here in turn.
        // Installing the same filter twice on an object does no harm, as Qt keeps it once.
        if (QObject* dziecko = static_cast<QChildEvent*>(event)->child())
            dziecko->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        // Returning true stops the key here, so the page does not receive it as well.
        return true;
    }
    return TwoxForm::eventFilter(watched, event);
}

void TeAbout::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Drops a gathering still pending from an earlier showing; OnActive starts the timer again.
    Timer->stop();
    edge->SetActive(true);
}

void TeAbout::TimerTimer()
{
    Timer->stop();
    // gathered on the user-interface thread: the facts come from small system files
    PrzyjmijInformacje(ZbierzInformacjeSystemowe());
}

void TeAbout::PrzyjmijInformacje(const TWatekInfo& Info)
{
    info_ = Info;
    ZbudujStroneOProgramie();
}

void TeAbout::ZbudujStroneOProgramie()
{
    // The text is kept even while the browser is inactive; OnActive calls this method again and
    // delivers it then.
    strona_ = TrescOProgramie(info_, EdgeRuntimeVersion);
    if (!edge->Active())
        return;
    // The style depends on the browser's current height, so it is made anew with each build.
    edge->SetCSS(StylOProgramie(edge->height()));
    edge->SetBody(strona_);
}

void PokazOProgramie()
{
    TeAbout okno(GlowneOkno());
    okno.exec();
}

// ---- module list ----

TeModuly::TeModuly(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeModuly"));
    setWindowTitle(QStringLiteral("Moduły"));
    SetBorderWidth(8);
    resize(1100, 640);
    bialeTlo(this);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    pc = new QTabWidget(this);
    uklad->addWidget(pc);

    auto* tsModuly = new QWidget(pc);
    auto* um = new QVBoxLayout(tsModuly);
    tcMenu = new TwoxTabControl(tsModuly);
    um->addWidget(tcMenu);
    auto* podzial = new QSplitter(tsModuly);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(7);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("menu"), QStringLiteral("moduł"), QStringLiteral("opis"),
                          QStringLiteral("ukryt"), QStringLiteral("ulub"), QStringLiteral("start")});
    // One width per column: this array, the headers, the column count and the loop limit must
    // change together.
    const int szerokosci[] = {32, 56, 64, 218, 56, 48, 48};
    for (int i = 0; i < 7; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->SetMaxCol(3);   // the description takes the width left over
    sg->Loaded();
    auto* prawy = new TWoxBasePanel(podzial);
    prawy->SetBordered(true);
    prawy->setFixedWidth(480);
    auto* up = new QVBoxLayout(prawy);
    mStatus = new QPlainTextEdit(prawy);
    mStatus->setReadOnly(true);
    mStatus->setFixedHeight(193);
    mInformacje = new QPlainTextEdit(prawy);
    mInformacje->setReadOnly(true);
    QFont opis = mInformacje->font();
    opis.setFamily(QStringLiteral("IBM Plex Sans"));
    mInformacje->setFont(opis);
    up->addWidget(mStatus);
    up->addWidget(mInformacje);
    um->addWidget(podzial, 1);
    auto* pasek = new QHBoxLayout();
    // Adds the labels to the bar in the order of the calls. The check glyph starts off and is
    // later set by sgClick from the state of the chosen module.
    const auto etykieta = [tsModuly, pasek](const QString& podpis) {
        auto* l = new TWoxLabel(tsModuly);
        l->SetCaption(podpis);
        l->SetCheckGlyph(false);
        pasek->addWidget(l);
        return l;
    };
    bNaStarcie = etykieta(QStringLiteral("uruchamiaj na starcie"));
    bUlubiony = etykieta(QStringLiteral("ustaw jako ulubiony"));
    bUkryty = etykieta(QStringLiteral("ukryj ten moduł"));
    bWiecej = new TwoxClickableLabel(tsModuly);
    bWiecej->SetCaption(QStringLiteral("Więcej"));
    bWiecej->SetGlyph(b_Ustaw3);
    pasek->addStretch();
    pasek->addWidget(bWiecej);
    um->addLayout(pasek);
    pc->addTab(tsModuly, QStringLiteral("Moduły"));

    auto* tsWiecej = new QWidget(pc);
    auto* uw = new QVBoxLayout(tsWiecej);
    edge = statycznaPrzegladarka(tsWiecej, false);
    uw->addWidget(edge);
    pc->addTab(tsWiecej, QStringLiteral("Więcej informacji"));

    pm = new QMenu(this);
    // Every menu item runs its method through RunHandler, the same way the labels below the grid
    // do, so both routes to an action behave alike.
    const auto pozycja = [this](const QString& podpis, void (TeModuly::*obsluga)()) {
        return pm->addAction(podpis, this, [this, obsluga] { RunHandler([this, obsluga] { (this->*obsluga)(); }); });
    };
    miWiecejInformacji = pozycja(QStringLiteral("Więcej informacji o module"), &TeModuly::miWiecejInformacjioTymModuleClick);
    miWiecejInformacji->setObjectName(QStringLiteral("miWiecejInformacjioTymModule"));
    miUlubiony = pozycja(QStringLiteral("Ulubiony"), &TeModuly::miUlubionyClick);
    miStartowy = pozycja(QStringLiteral("Uruchamiany na starcie programu"), &TeModuly::miStartowyClick);
    miUkryty = pozycja(QStringLiteral("Ukryty"), &TeModuly::miUkrytyClick);
    for (QAction* a : {miUlubiony, miStartowy, miUkryty})
        a->setCheckable(true);
    // The button and the grid share one menu, so the marks and enabled states set in sgClick serve
    // both.
    bWiecej->SetDropDownMenu(pm);
    sg->PopupMenu = pm;
    bUlubiony->OnClick = [this](T_woxLabel*) { RunHandler([this] { miUlubionyClick(); }); };
    bNaStarcie->OnClick = [this](T_woxLabel*) { RunHandler([this] { miStartowyClick(); }); };
    bUkryty->OnClick = [this](T_woxLabel*) { RunHandler([this] { miUkrytyClick(); }); };
    sg->OnClick = [this](QObject*) { sgClick(); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor& tekst, bool&,
                             QFont& styl) {
        auto* m = dynamic_cast<TModul*>(obj);
        // A selected row keeps the colours the grid gives it.
        if (!m || sel)
            return;
        KolorWierszaModulu(*m, tlo, tekst, styl);
    };
    tcMenu->OnChange = [this](TwoxTabControl*) {
        // Tab changes are ignored until the first fill is complete and while WypelnijModuly
        // replaces the tabs.
        if (wypelnione_)
            WypelnijModuly();
    };
    edge->OnActive = [this](TwoxEdge* e) {
        ustawPrzegladarke(e);
        TModul* m = WybranyModul();
        e->SetUri(QUrl(AdresInformacji(m ? m->IdWWW() : QString())));
    };
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        // The browser starts only when its tab is opened; its address is then chosen in OnActive
        // from the current module.
        if (i == 1)
            edge->SetActive(true);
    });
}

void TeModuly::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Only the first showing fills the list; later ones keep the rows and the selection.
    if (!wypelnione_)
        WypelnijModuly();
}

// Refills the tabs and the table from the application's modules. It runs at the first showing, on
// a tab change and after each change of a module's state; the callers that need the same row
// afterwards select it again themselves.
void TeModuly::WypelnijModuly()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto& wszystkie = WoxApplication()->ListaModulow();
    // The first entry stands for no filter, and each menu name is added once: modules in menus A,
    // B, A give the tabs "- wszystkie", A, B.
    QStringList menu{QStringLiteral("- wszystkie")};
    for (TModul* m : wszystkie)
        if (!menu.contains(m->Menu()))
            menu << m->Menu();
    // The tabs are rebuilt only when their number differs, so an ordinary refill keeps the chosen
    // tab; a rebuild returns to the first.
    if (tcMenu->count() != menu.size()) {
        const bool bylo = wypelnione_;
        // Removing, adding and choosing tabs changes the current one, and OnChange would then
        // start this method again halfway through. The old value is put back afterwards, so during
        // the first fill the flag stays false until the end.
        wypelnione_ = false;
        while (tcMenu->count() > 0)
            tcMenu->removeTab(0);
        for (const QString& t : menu)
            tcMenu->AddTab(t);
        tcMenu->setCurrentIndex(0);
        wypelnione_ = bylo;
    }
    const int zakladka = tcMenu->currentIndex();
    const QString wybraneMenu = zakladka > 0 ? tcMenu->tabText(zakladka) : QString();
    moduly_.clear();
    QStringList klasy;
    TwoxObjectList lista;
    for (TModul* m : wszystkie) {
        if (zakladka > 0 && m->Menu() != wybraneMenu)
            continue;
        // Modules that open the same window class share one row, and the first in list order wins.
        // The menu test comes before this one, so a module left out by the filter does not hide a
        // later one of the same class.
        if (klasy.contains(m->KlasaOkna()))
            continue;
        klasy << m->KlasaOkna();
        moduly_ << m;
        lista.Add(m);
    }
    // The callback writes columns 1 to 6 in the order of the headers set in the constructor.
    WypelnijTabeleKlasy(&TModul::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* m = dynamic_cast<TModul*>(obj);
                            if (!m)
                                return;
                            g->PutText(row, 1, m->Menu());
                            g->PutText(row, 2, m->Nazwa().toUpper());
                            g->PutText(row, 3, m->Short());
                            g->PutBool(row, 4, m->JestUkryty(), pfCheck);
                            g->PutBool(row, 5, m->JestUlubiony(), pfCheck);
                            g->PutBool(row, 6, m->JestNaStarcie(), pfCheck);
                        },
                        this);
    wypelnione_ = true;
    // The refill may change the current row, so the details, menu marks and labels are brought
    // into line with it.
    sgClick();
    QApplication::restoreOverrideCursor();
}

// The order of the tests is the order of precedence: a later background replaces an earlier one,
// while bold stays once set. A module that is both started with the program and a favourite gets
// bold on (212, 233, 216); if it is hidden too, it becomes white on (119, 119, 119), still bold.
// With no state set, the grid's own values remain.
void KolorWierszaModulu(const TModul& m, QColor& tlo, QColor& tekst, QFont& styl)
{
    if (m.JestNaStarcie()) {
        styl.setBold(true);
        tlo = QColor(235, 224, 150);
    }
    if (m.JestStronaStartowa())
        styl.setBold(true);
    if (m.JestUlubiony()) {
        styl.setBold(true);
        tlo = QColor(212, 233, 216);
    }
    if (m.JestUkryty()) {
        tlo = QColor(119, 119, 119);
        tekst = Qt::white;
    }
}

// Null when there is no current object or it is not a module; the callers test for it.
TModul* TeModuly::WybranyModul() const
{
    return dynamic_cast<TModul*>(sg->CurrentObject());
}

void TeModuly::sgClick()
{
    TModul* m = WybranyModul();
    // The positions matter: the code below addresses these actions by index 0 to 3.
    const QList<QAction*> akcje{miWiecejInformacji, miUlubiony, miStartowy, miUkryty};
    if (!m) {
        mInformacje->clear();
        mStatus->setPlainText(QStringLiteral("- nie wybrałeś modułu"));
        // With no module chosen, the four menu actions are disabled and the labels lose their
        // glyphs.
        for (QAction* a : akcje)
            a->setEnabled(false);
        for (TWoxLabel* l : {bNaStarcie, bUlubiony, bUkryty})
            l->SetCheckGlyph(false);
        return;
    }
    mInformacje->setPlainText(m->OpisModulu());
    mStatus->setPlainText(m->OpisStanu());
    for (QAction* a : akcje)
        a->setEnabled(true);
    akcje[0]->setText(QStringLiteral("Więcej informacji o module ") + m->Nazwa() + QStringLiteral(" »"));
    // setChecked does not emit triggered, so updating the marks does not run the menu handlers.
    akcje[1]->setChecked(m->JestUlubiony());
    akcje[2]->setChecked(m->JestNaStarcie());
    akcje[3]->setChecked(m->JestUkryty());
    bUlubiony->SetCheckGlyph(m->JestUlubiony());
    bNaStarcie->SetCheckGlyph(m->JestNaStarcie());
    bUkryty->SetCheckGlyph(m->JestUkryty());
}

void TeModuly::miUlubionyClick()
{
    TModul* m = WybranyModul();
    if (!m)
        AbortMsg();
    // The new state is the opposite of the module's own, not the mark of the menu item, because
    // the label calls this method as well and has no such mark.
    m->UstawUlubiony(!m->JestUlubiony());
    WypelnijModuly();
    // The refill rebuilds the rows, so the module is selected again through the pointer kept from
    // before.
    sg->SelectObject(m);
}

void TeModuly::miStartowyClick()
{
    TModul* m = WybranyModul();
    if (!m)
        AbortMsg();
    m->UstawNaStarcie(!m->JestNaStarcie());
    WypelnijModuly();
    sg->SelectObject(m);
}

void TeModuly::miUkrytyClick()
{
    TModul* m = WybranyModul();
    if (!m)
        AbortMsg();
    m->UstawUkryty(!m->JestUkryty());
    WypelnijModuly();
    sg->SelectObject(m);
    // Hiding a module affects the main window's module menu, which is therefore rebuilt; the main
    // window may be absent.
    if (TeMain_WOX* g = GlowneOkno())
        g->ZbudujMenuModulow();
}

void TeModuly::miWiecejInformacjioTymModuleClick()
{
    // Changing the tab activates the browser through currentChanged. One that was already running
    // is still at an earlier module's page, so it is sent to the address of the current one below.
    pc->setCurrentIndex(1);
    if (edge->Active()) {
        TModul* m = WybranyModul();
        edge->SetUri(QUrl(AdresInformacji(m ? m->IdWWW() : QString())));
    }
}

void PokazModuly()
{
    TeModuly okno(GlowneOkno());
    okno.exec();
}

// ---- help ----

TePomoc::TePomoc(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePomoc"));
    setWindowTitle(QStringLiteral("Pomoc"));
    SetBorderWidth(8);
    resize(1320, 652);
    bialeTlo(this);
    QFont czcionka(QStringLiteral("Segoe UI"));
    czcionka.setPointSize(9);
    setFont(czcionka);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    pc = new TwoxPageControl(this);
    pc->setObjectName(QStringLiteral("pc"));
    pc->SetTabWidth(160);
    pc->SetUnSelectedColor(RGBToColor(242, 242, 242));
    uklad->addWidget(pc);
    auto* tsPomoc = new QWidget(pc);
    auto* u1 = new QVBoxLayout(tsPomoc);
    edgePomoc = statycznaPrzegladarka(tsPomoc, false);
    u1->addWidget(edgePomoc);
    pc->addTab(tsPomoc, QStringLiteral("Pomoc techniczna"));
    auto* tsNapisz = new QWidget(pc);
    auto* u2 = new QVBoxLayout(tsNapisz);
    bNoweZgloszenie = new TwoxClickableLabel(tsNapisz);
    bNoweZgloszenie->SetCaption(QStringLiteral("Nowe zgłoszenie"));
    // it sizes itself to its caption and glyph in the font it ends up with, never below 120 × 25
    bNoweZgloszenie->setMinimumSize(120, 25);
    bNoweZgloszenie->SetColor(RGBToColor(185, 208, 91));
    bNoweZgloszenie->SetGlyph(b_Dodaj);
    bNoweZgloszenie->SetInnerBorder(4);
    bNoweZgloszenie->SetDownLineColor(RGBToColor(192, 192, 192));
    bNoweZgloszenie->SetWordWrap(true);
    bNoweZgloszenie->OnClick = [](T_woxLabel*) { PokazOknoModalne(QStringLiteral("TeNapiszDoWOX")); };
    u2->addWidget(bNoweZgloszenie, 0, Qt::AlignLeft);
    edgeNapisz = statycznaPrzegladarka(tsNapisz, false);
    u2->addWidget(edgeNapisz, 1);
    pc->addTab(tsNapisz, QStringLiteral("Zgłoszenie rozszerzone"));
    mDaneTechniczne = new QPlainTextEdit(pc);
    mDaneTechniczne->setReadOnly(true);
    // Stands until the tab is first opened, when pcChange puts the real data in.
    mDaneTechniczne->setPlainText(QStringLiteral("(poczekaj na uzupełnienie danych...)"));
    pc->addTab(mDaneTechniczne, QStringLiteral("Dane techniczne"));
    edgePomoc->OnActive = [](TwoxEdge* e) {
        e->AutoExtractHtml = true;
        ustawPrzegladarke(e);
        e->SetUri(QUrl(AdresPomocy(QStringLiteral("/pomoc"))));
    };
    edgeNapisz->OnActive = [](TwoxEdge* e) {
        e->AutoExtractHtml = true;
        ustawPrzegladarke(e);
        e->SetUri(QUrl(AdresPomocy(QStringLiteral("/pomoc/faq/napisz"))));
    };
    // Connected last, because adding the first page already changes the current index.
    connect(pc, &QTabWidget::currentChanged, this, [this] { pcChange(); });
}

void TePomoc::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!Refilled()) {
        // The tab is chosen while Refilled is still false, so pcChange ignores that change; the
        // explicit call below then starts the first page exactly once.
        pc->setCurrentIndex(0);
        SetRefilled(true);
        pcChange();
    }
}

void TePomoc::pcChange()
{
    if (!Refilled())
        return;
    // The cases follow the order in which the constructor adds the tabs. A browser is started on
    // the first visit to its tab and keeps its page afterwards.
    switch (pc->currentIndex()) {
    case 0:
        if (!edgePomoc->Active())
            edgePomoc->SetActive(true);
        break;
    case 1:
        // the page has its size now: the button takes the width its caption asks for in it
        bNoweZgloszenie->AdjustBounds();
        if (!edgeNapisz->Active())
            edgeNapisz->SetActive(true);
        break;
    case 2:
        // Gathered anew each time the tab is opened, so the text shows the state at that moment.
        mDaneTechniczne->setPlainText(WoxApplication()->DaneTechniczne().join(QLatin1Char('\n')));
        break;
    default:
        break;
    }
}

// ---- start page ----

TeStartPowloki::TeStartPowloki(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeStart"));
    bialeTlo(this);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(24, 24, 24, 24);
    lbTresc = new QLabel(this);
    lbTresc->setTextFormat(Qt::RichText);
    lbTresc->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbTresc->setWordWrap(true);
    connect(lbTresc, &QLabel::linkActivated, this, [this](const QString& link) {
        // The page is rebuilt only when LinkKafelka returns true for the link.
        if (LinkKafelka(link))
            Odswiez();
    });
    uklad->addWidget(lbTresc, 1);
    OnShow = [this](TwoxForm*) { Odswiez(); };
    // Gives the label its text before the first showing; OnShow and showEvent refresh it later, so
    // a changed identity or module list appears.
    Odswiez();
}

void TeStartPowloki::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    Odswiez();
}

void TeStartPowloki::Odswiez()
{
    TWoxApplication* app = WoxApplication();
    // The label shows rich text, so the two names are escaped: without this a "<" or "&" in a name
    // would be read as markup. The tiles are added unescaped because they are markup themselves.
    QString html = QStringLiteral("<h2>") + HtmlEscape(app->NazwaProgramu()) + QStringLiteral("</h2><p>")
                   + HtmlEscape(app->NazwaTozsamosci().isEmpty() ? QStringLiteral("brak tożsamości") : app->NazwaTozsamosci())
                   + QStringLiteral("</p><p>Moduły programu otworzysz z menu u góry okna.</p>") + KafelkiModulow();
    lbTresc->setText(html);
}

void ZarejestrujOknaPowloki()
{
    // The start page is registered under "TeStart", not under its C++ class name, and as a
    // substitute window; the help window is registered in the ordinary way under its own name.
    ZarejestrujOknoZastepcze(QStringLiteral("TeStart"), FormClassOf<TeStartPowloki>());
    ZarejestrujOkno(QStringLiteral("TePomoc"), FormClassOf<TePomoc>());
}
