/*
 * Edits a live document rather than a copy. The constructor builds the widgets, Ustaw stores the
 * document pointer together with a state object for undoing, and FormShow fills the widgets when
 * the window opens. Line handlers change the document straight away and then call OdswiezPozycje
 * to refill the grid, while the footer text and the payment panel are read only in bGotoweClick.
 * On destruction the state object puts the document back unless the dialog was accepted. Ustaw
 * must therefore run before the window is shown, and the document must outlive the window.
 */
#include "documents/ui/TeZamowienie.h"
#include "documents/ui/woxPolaDokumentu.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPozycjazReki.h"
#include "registers/ui/Waluta.h"
#include "registers/ui/woxBankiKonta.h"
#include "store/woxBazaUslugi.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPageControl.h"
#include "ui/woxPropGrid.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Key under which Ustawienia() keeps the default payment form; FormShow puts that text into
// eFormaPlatnosci.
constexpr int opcjaFormaPlatnosci = 138;
// Key of the default number of days; FormShow loads it into eIleDni and derives the date from it.
constexpr int opcjaTerminDni = 140;
// Row background for lines whose Usluga() is true; the colour callback set in zbuduj uses it on
// rows that are not selected.
const QColor kolorUslugiZam(224, 234, 181);

// Makes a label owned by its parent. The minimum width is worked out once, from the first caption:
// "Dopisz z ręki Ins" has 17 characters and gets its measured width plus 12 pixels, while the
// banner text is over the limit of 40 and gets none. An empty caption also gets none.
TwoxClickableLabel* etykietaZam(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* l = new TwoxClickableLabel(parent);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->SetCaption(caption);
    // short captions keep their whole text; long ones wrap in their layout
    if (!caption.isEmpty() && caption.size() < 40)
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(caption) + 12);
    return l;
}

} // namespace

// The public way in makes the order variant; the offer variant is reached through the protected
// overload.
TeZamowienie::TeZamowienie(QWidget* owner) : TeZamowienie(owner, false) {}

// oferta_ has to be set in the initialiser list, because zbuduj reads it to choose columns,
// captions and menu items.
TeZamowienie::TeZamowienie(QWidget* owner, bool oferta) : TwoxForm(owner), oferta_(oferta)
{
    setObjectName(oferta ? QStringLiteral("TeOferta") : QStringLiteral("TeZamowienie"));
    setWindowTitle(oferta ? QStringLiteral("Oferta klasyczna - poza KSEF") : QStringLiteral("Zamówienie klasyczne - poza KSEF"));
    setMinimumSize(1200, 600);
    zbuduj();
    // FormShow is virtual and needs a document, so it is tied to the show event. Called from this
    // constructor it would run the base version, and dok_ would still be null.
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TeZamowienie::~TeZamowienie()
{
    // The grid refers to the document's lines; it lets go of them before the window goes.
    if (sg) {
        // Refilling from an empty list is how the grid drops its line pointers. It comes before
        // the state is put back below, so the grid holds no lines while the document changes.
        TwoxObjectList pusta;
        WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    }
    // Undoes the four panel connections made in FormShow. The document lives on after the window
    // and would otherwise keep pointers to destroyed panels. A window that never got a document
    // skips all of this.
    if (dok_) {
        dok_->AttachNadawcaPanel(nullptr);
        dok_->AttachOdbiorcaPanel(nullptr);
        dok_->PodlaczPanelOdbiorcy(nullptr);
        // A dialog's result starts as Rejected, so a window given a document but never shown also
        // takes this path. Only accept() in bGotoweClick keeps the changes.
        dok_->PodlaczPanelPlatnika(nullptr);
        // closed without OK: nothing of the window stays in the document
        if (stan_ && result() != QDialog::Accepted)
            stan_->Przywroc();
    }
}

// Runs once from the constructor, while dok_ is still null, so the document may be touched only
// inside the handlers, which run later. Handlers are attached at the end, after the widgets have
// their starting values, so setting those up does not trigger them.
void TeZamowienie::zbuduj()
{
    auto* uklad = new QVBoxLayout(this);
    lbBaner = etykietaZam(this,
                          QStringLiteral("To okienko zostanie zaktualizowane do wymogów KSEF w kolejnych aktualizacjach. Jeśli "
                                         "musisz pilnie wystawić fakturę zaliczokwą, zrób to w module Aplikacja Podatnika. "
                                         "Jeśli możesz - poczekaj."),
                          "lbBaner");
    uklad->addWidget(lbBaner);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    uklad->addWidget(podzial, 1);

    // ---- left: the lines ----
    auto* lewa = new QWidget(podzial);
    auto* ukladLewy = new QVBoxLayout(lewa);
    ukladLewy->setContentsMargins(0, 0, 0, 0);
    auto* pasek = new QHBoxLayout;
    bDopiszzReki = etykietaZam(lewa, QStringLiteral("Dopisz z ręki Ins"), "bDopiszzReki");
    bMagazyn = etykietaZam(lewa, QStringLiteral("Dodaj z magazynu F3"), "bMagazyn");
    bUsluga = etykietaZam(lewa, QStringLiteral("Usługa"), "bUsluga");
    bDodajProcedure = etykietaZam(lewa, QStringLiteral("Procedura"), "bDodajProcedure");
    eCzytnik = new TwoxCzytnikEdit(lewa);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    lbPanelObrazkow = etykietaZam(lewa, QStringLiteral("Załączniki"), "lbPanelObrazkow");
    bOdswiez = etykietaZam(lewa, QString(), "bOdswiez");
    bOdswiez->setToolTip(QStringLiteral("Odśwież"));
    lbWaluta = etykietaZam(lewa, QStringLiteral("złoty polski"), "lbWaluta");
    for (QWidget* w : {static_cast<QWidget*>(bDopiszzReki), static_cast<QWidget*>(bMagazyn), static_cast<QWidget*>(bUsluga),
                       static_cast<QWidget*>(bDodajProcedure), static_cast<QWidget*>(eCzytnik),
                       static_cast<QWidget*>(lbPanelObrazkow), static_cast<QWidget*>(bOdswiez)})
        pasek->addWidget(w);
    // The currency label has one of two homes: this bar in an offer, or below the check boxes in
    // an order.
    if (oferta_)
        pasek->addWidget(lbWaluta);
    pasek->addStretch(1);
    ukladLewy->addLayout(pasek);

    sg = new TwoxGrid(lewa);
    sg->setObjectName(QStringLiteral("sg"));
    // The order of these headers must match the order in which OdswiezPozycje writes cells. An
    // offer has 11 columns and an order 9, the difference being GTU and CN. Adding or moving a
    // column means changing both places.
    const QStringList naglowki = oferta_
        ? QStringList{QStringLiteral("lp"), QStringLiteral("GTU"), QStringLiteral("CN"), QStringLiteral("nazwa"), QStringLiteral("ilość"),
                      QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("VAT"), QStringLiteral("rabat"),
                      QStringLiteral("netto"), QStringLiteral("brutto")}
        : QStringList{QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"),
                      QStringLiteral("cena"), QStringLiteral("VAT"), QStringLiteral("rabat"), QStringLiteral("netto"),
                      QStringLiteral("brutto")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // The wide column is found by its header and not by its index, since "nazwa" stands at 3 in an
    // offer and at 1 in an order. Column 0 gets 32, the name 260 and the others 80.
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, naglowki[i] == QStringLiteral("nazwa") ? 260 : i == 0 ? 32 : 80);
    sg->Loaded();
    ukladLewy->addWidget(sg, 1);
    lbSuma = etykietaZam(lewa, QStringLiteral("(suma)"), "lbSuma");
    // Only an offer shows the total, which matches the oferta_ test in odswiezSume.
    lbSuma->setVisible(oferta_);
    ukladLewy->addWidget(lbSuma);

    auto* dol = new QHBoxLayout;
    cbVATdlaPozycji = new TwoxCheckBox(lewa);
    cbVATdlaPozycji->setObjectName(QStringLiteral("cbVATdlaPozycji"));
    cbVATdlaPozycji->SetAutoSize(true);
    cbVATdlaPozycji->setMinimumWidth(180);
    cbVATdlaPozycji->SetCaption(QStringLiteral("VAT dla każdej pozycji"));
    cbCenyBrutto = new TwoxCheckBox(lewa);
    cbCenyBrutto->setObjectName(QStringLiteral("cbCenyBrutto"));
    cbCenyBrutto->SetAutoSize(true);
    cbCenyBrutto->setMinimumWidth(180);
    cbCenyBrutto->SetCaption(QStringLiteral("ceny brutto"));
    auto* boxy = new QVBoxLayout;
    boxy->addWidget(cbVATdlaPozycji);
    boxy->addWidget(cbCenyBrutto);
    if (!oferta_)
        boxy->addWidget(lbWaluta);
    dol->addLayout(boxy);

    pPlatnosc = new QWidget(lewa);
    pPlatnosc->setObjectName(QStringLiteral("pPlatnosc"));
    auto* platnosc = new QHBoxLayout(pPlatnosc);
    platnosc->setContentsMargins(0, 0, 0, 0);
    eFormaPlatnosci = TwoxEdit::Opisany(pPlatnosc, QStringLiteral("Forma płatności:"));
    eFormaPlatnosci->setObjectName(QStringLiteral("eFormaPlatnosci"));
    eIleDni = new TwoxIntEdit(pPlatnosc);
    eIleDni->setObjectName(QStringLiteral("eIleDni"));
    eIleDni->SetLabeled(true);
    eIleDni->SetLabelCaption(QStringLiteral("Dni:"));
    eTerminPlatnosci = new TwoxDateEdit(pPlatnosc);
    eTerminPlatnosci->setObjectName(QStringLiteral("eTerminPlatnosci"));
    eTerminPlatnosci->SetLabeled(true);
    eTerminPlatnosci->SetLabelCaption(oferta_ ? QStringLiteral("Termin ważności:") : QStringLiteral("Termin płatności:"));
    eTerminPlatnosci->SetTermin(!oferta_);
    eKonto = new TwoxDropListEdit(pPlatnosc);
    eKonto->setObjectName(QStringLiteral("eKonto"));
    eKonto->SetLabeled(true);
    eKonto->SetLabelCaption(QStringLiteral("Numer konta do wpłaty:"));
    eKonto->SetInnerList(true);
    // the caption stands above the field: the field is never narrower than its caption
    eKonto->setMinimumWidth(eKonto->fontMetrics().horizontalAdvance(QStringLiteral("Numer konta do wpłaty:")) + 16);
    lbBank = etykietaZam(pPlatnosc, QStringLiteral("(bank)"), "lbBank");
    platnosc->addWidget(eFormaPlatnosci);
    platnosc->addWidget(eIleDni);
    platnosc->addWidget(eTerminPlatnosci);
    auto* konto = new QVBoxLayout;
    konto->addWidget(eKonto);
    konto->addWidget(lbBank);
    if (oferta_)
        konto->addWidget(etykietaZam(pPlatnosc,
                                     QStringLiteral("Więcej opcji płatności dostępne jest po zamknięciu dokumentu w opcji Płatności."),
                                     "lbNotaPlatnosci"));
    platnosc->addLayout(konto, 1);
    dol->addWidget(pPlatnosc, 1);
    bGotowe = new TwoxButton(lewa);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setText(QStringLiteral("Gotowe"));
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    dol->addWidget(bGotowe);
    ukladLewy->addLayout(dol);

    // ---- right: the fields and the parties ----
    pc = new TwoxPageControl(podzial);
    pc->setObjectName(QStringLiteral("pc"));
    tsZamowienie = new QWidget(pc);
    auto* ukladDok = new QVBoxLayout(tsZamowienie);
    lbPrzewidywanyNumer = etykietaZam(tsZamowienie, QStringLiteral("Numer dokumentu zostanie nadany w momencie akceptacji."),
                                      "lbPrzewidywanyNumer");
    lbPrzewidywanyNumer->setVisible(oferta_);
    ukladDok->addWidget(lbPrzewidywanyNumer);
    pNabywca = new TWoxPanelDane(tsZamowienie);
    pNabywca->setObjectName(QStringLiteral("pNabywca"));
    pNabywca->setMinimumHeight(120);
    pNabywca->SetMemoLabelCaption(QStringLiteral("Dane kontrahenta:"));
    pNabywca->SetWyszukuj(true);
    ukladDok->addWidget(pNabywca);
    uf = new TwoxPropGrid(tsZamowienie);
    uf->setObjectName(QStringLiteral("uf"));
    ukladDok->addWidget(uf, 1);
    ukladDok->addWidget(etykietaZam(tsZamowienie, QStringLiteral("Stopka faktury KSEF:"), "lbStopka"));
    eUwagi = new QPlainTextEdit(tsZamowienie);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    eUwagi->setMaximumHeight(70);
    ukladDok->addWidget(eUwagi);
    pc->addTab(tsZamowienie, oferta_ ? QStringLiteral("Oferta") : QStringLiteral("Dokument"));

    tsDane = new QWidget(pc);
    auto* ukladDane = new QVBoxLayout(tsDane);
    pSprzedawca = new TWoxPanelDane(tsDane);
    pSprzedawca->setObjectName(QStringLiteral("pSprzedawca"));
    pSprzedawca->setMinimumHeight(120);
    pSprzedawca->SetMemoLabelCaption(QStringLiteral("Dane wystawcy:"));
    pSprzedawca->SetButtonWybierz(false);
    pSprzedawca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneKonto, daneTelef, daneEmail, daneKSEF}));
    pPlatnik = new TWoxPanelDane(tsDane);
    pPlatnik->setObjectName(QStringLiteral("pPlatnik"));
    pPlatnik->setMinimumHeight(120);
    pPlatnik->SetMemoLabelCaption(QStringLiteral("Inny płatnik?"));
    pPlatnik->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail, daneKSEF}));
    pOdbiorca = new TWoxPanelDane(tsDane);
    pOdbiorca->setObjectName(QStringLiteral("pOdbiorca"));
    pOdbiorca->setMinimumHeight(120);
    pOdbiorca->SetMemoLabelCaption(QStringLiteral("Inny odbiorca?"));
    pOdbiorca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail, daneKSEF}));
    for (TWoxPanelDane* p : {pSprzedawca, pPlatnik, pOdbiorca})
        ukladDane->addWidget(p);
    ukladDane->addStretch(1);
    pc->addTab(tsDane, QStringLiteral("Dane"));
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    podzial->setSizes({720, 480});

    // ---- menu ----
    pm = new QMenu(this);
    // The first five items have always been there without an action; they stay visible and inert.
    pm->addAction(QStringLiteral("Nabywca z bazy kontrahentów"))->setShortcut(QKeySequence(Qt::Key_F8));
    pm->addAction(QStringLiteral("Nabywca z ręki"));
    pm->addAction(QStringLiteral("Edytuj nabywcę"));
    pm->addSeparator();
    pm->addAction(QStringLiteral("Inny odbiorca..."));
    pm->addAction(QStringLiteral("Inny płatnik..."));
    pm->addSeparator();
    // Adds a menu item bound to a member function. An item with a key is also added to the window
    // itself, so the key works while the menu is closed; an item with an empty key sequence, such
    // as "Zmień", lives in the menu only.
    auto akcja = [this](const QString& caption, QKeySequence klawisz, void (TeZamowienie::*handler)()) {
        QAction* a = pm->addAction(caption);
        if (!klawisz.isEmpty()) {
            a->setShortcut(klawisz);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
        return a;
    };
    akcja(QStringLiteral("Dodaj pozycję z magazynu"), QKeySequence(Qt::Key_F3), &TeZamowienie::bDodajzMagazynuClick);
    akcja(QStringLiteral("Dodaj pozycję z ręki"), QKeySequence(Qt::Key_Insert), &TeZamowienie::bDodajClick);
    akcja(QStringLiteral("Zmień"), QKeySequence(), &TeZamowienie::bEdytujClick);
    pm->addSeparator();
    akcja(QStringLiteral("Waluta..."), QKeySequence(), &TeZamowienie::lbWalutaClick);
    // An offer has no move commands, so miPrzesun stays null there and has to be tested before
    // use.
    if (!oferta_) {
        pm->addSeparator();
        QMenu* przesun = pm->addMenu(QStringLiteral("Przesuń"));
        miPrzesun = przesun->menuAction();
        for (auto [caption, klawisz, handler] :
             {std::tuple{QStringLiteral("W górę"), QKeySequence(Qt::CTRL | Qt::Key_Up), &TeZamowienie::Wgr1Click},
              std::tuple{QStringLiteral("W dół"), QKeySequence(Qt::CTRL | Qt::Key_Down), &TeZamowienie::Wd1Click}}) {
            QAction* a = przesun->addAction(caption);
            a->setShortcut(klawisz);
            addAction(a);
            // Before C++20 a lambda cannot capture a structured binding, so the handler is first
            // copied into an ordinary variable.
            auto h = handler;
            connect(a, &QAction::triggered, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
        }
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(mapToGlobal(p)); });
    // a row of the lines shows the same menu in place of the grid's general one
    sg->PopupMenu = pm;
    // the barcode field's own menu: insert what was typed or scanned
    auto* pmCzytnik = new QMenu(eCzytnik);
    QAction* wstaw = pmCzytnik->addAction(QStringLiteral("Wstaw do faktury"));
    wstaw->setShortcut(QKeySequence(Qt::Key_Return));
    // Ties Return to the widget that holds the action, so this shortcut does not claim the key
    // across the whole window.
    wstaw->setShortcutContext(Qt::WidgetShortcut);
    connect(wstaw, &QAction::triggered, this, [this] { RunHandler([this] { eCzytnikButtonClick(); }); });
    eCzytnik->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eCzytnik, &QWidget::customContextMenuRequested, this,
            [this, pmCzytnik](const QPoint& p) { pmCzytnik->popup(eCzytnik->mapToGlobal(p)); });

    // ---- events ----
    auto klik = [this](T_woxLabel* l, void (TeZamowienie::*handler)()) {
        l->OnClick = [this, handler](T_woxLabel*) { RunHandler([this, handler] { (this->*handler)(); }); };
    };
    klik(bDopiszzReki, &TeZamowienie::bDodajClick);
    klik(bMagazyn, &TeZamowienie::bDodajzMagazynuClick);
    klik(bUsluga, &TeZamowienie::bUslugaClick);
    klik(bDodajProcedure, &TeZamowienie::bDodajProcedureClick);
    klik(lbPanelObrazkow, &TeZamowienie::lbPanelObrazkowClick);
    klik(bOdswiez, &TeZamowienie::OdswiezPozycje);
    klik(lbWaluta, &TeZamowienie::lbWalutaClick);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    eCzytnik->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eCzytnikButtonClick(); }); };
    eCzytnik->OnAccepted = [this](T_woxEdit*) { RunHandler([this] { eCzytnikButtonClick(); }); };
    connect(eCzytnik, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { eCzytnikButtonClick(); }); });
    // Days and due date each update the other. Reacting only when this field has the focus means
    // that the field being typed in drives the other one and the change does not come back. Code
    // that sets the days itself must therefore call eIleDniChange explicitly.
    eIleDni->OnChange = [this](T_woxEdit*) {
        if (eIleDni->hasFocus())
            RunHandler([this] { eIleDniChange(); });
    };
    // The mirror of the rule for eIleDni: a date set by eIleDniChange arrives without focus here
    // and is not turned back into days.
    eTerminPlatnosci->OnChange = [this](T_woxEdit*) {
        if (eTerminPlatnosci->hasFocus())
            RunHandler([this] { eTerminPlatnosciChange(); });
    };
    eFormaPlatnosci->OnChange = [this](T_woxEdit*) { RunHandler([this] { eFormaPlatnosciChange(); }); };
    eKonto->OnChange = [this](T_woxEdit*) { RunHandler([this] { eKontoChange(); }); };
    cbVATdlaPozycji->OnClick = [this](QObject*) { RunHandler([this] { cbVATdlaPozycjiClick(); }); };
    cbCenyBrutto->OnClick = [this](QObject*) { RunHandler([this] { cbCenyBruttoClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { odswiezSume(); }); };
    // Routes the grid's events through eventFilter, which waits for the loss of focus.
    sg->installEventFilter(this);
    // Changes only the brush, and leaves selected rows alone so that the selection stays visible
    // on service lines.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        const auto* t = dynamic_cast<const TTowar*>(obj);
        if (t && !sel && t->Usluga())
            brush = kolorUslugiZam;
    };
    // p is captured by value, so each panel's handler keeps its own panel after the loop ends. A
    // change of buyer takes the longer way through pNabywcaZmiana because it can also alter the
    // payment terms; the other three panels only notify the document.
    for (TWoxPanelDane* p : {pNabywca, pSprzedawca, pPlatnik, pOdbiorca})
        p->OnChange = [this, p](QObject*) {
            RunHandler([this, p] {
                // The panels exist before Ustaw is called, so a change may arrive while there is
                // no document.
                if (!dok_)
                    return;
                if (p == pNabywca)
                    pNabywcaZmiana();
                else
                    dok_->PanelNotify(p);
            });
        };
}

// The local window is destroyed before the caller gets the answer, so when this returns false the
// destructor has already put the document's earlier state back. The dialog is always the order
// variant.
bool TeZamowienie::Pokaz(TFaZamowieniowa& dokument)
{
    TeZamowienie okno;
    okno.Ustaw(&dokument);
    return okno.exec() == QDialog::Accepted;
}

// Has to be called before the window is shown, so that the state object is made before any handler
// can alter the document. The window does not own the document. Null is accepted: FormShow and the
// destructor then skip their document work. A second call replaces the state object, so only the
// last document can be put back.
void TeZamowienie::Ustaw(TFaZamowieniowa* dokument)
{
    dok_ = dokument;
    stan_ = dok_ ? std::make_unique<TStanDokumentu>(*dok_) : nullptr;
}

// Fills the widgets from the document. The order matters: the check boxes and the payment panel
// get their visibility first, because the handlers called further down return early when their
// widget is hidden.
void TeZamowienie::FormShow()
{
    if (!dok_)
        return;
    wypelnianie_ = true;
    pc->setCurrentIndex(0);
    // A new offer keeps the general title from the constructor. A stored offer, and an order
    // whether new or stored, shows the document's Skrot().
    if (!oferta_ || !dok_->HasNoStore())
        setWindowTitle(dok_->Skrot());
    dok_->AttachNadawcaPanel(pSprzedawca);
    dok_->AttachOdbiorcaPanel(pNabywca);
    // A document without a separate recipient gives a cleared panel. The panel is filled or
    // cleared first and connected to the document afterwards; the payer below follows the same
    // steps.
    if (TDane* o = dok_->OdbiorcaTowaru())
        pOdbiorca->ShowDane(o, dok_);
    else
        pOdbiorca->Wyczysc();
    dok_->PodlaczPanelOdbiorcy(pOdbiorca);
    if (TDane* p = dok_->Platnik())
        pPlatnik->ShowDane(p, dok_);
    else
        pPlatnik->Wyczysc();
    dok_->PodlaczPanelPlatnika(pPlatnik);
    eUwagi->setPlainText(dok_->StopkaFaktury());

    konta_ = KontaSprzedawcyDoWyboru(*dok_, *eKonto);
    // Set after the list of accounts has been prepared, so the field ends up showing the account
    // the document already has.
    eKonto->setText(dok_->KontoSprzedawcy());

    // VAT per line and gross prices can be switched by check box only while the document has no
    // store. For a stored one, zbudujWlasciwosci lists both settings among the properties instead.
    const bool nowy = dok_->HasNoStore();
    cbVATdlaPozycji->setVisible(nowy);
    cbCenyBrutto->setVisible(nowy);
    eCzytnik->setVisible(nowy);
    // Payment terms are offered only for a new document with an empty GUID_Paragonu. When the
    // panel is hidden, its fields are not filled here and pNabywcaZmiana leaves them alone.
    pPlatnosc->setVisible(nowy && dok_->GUID_Paragonu().isEmpty());
    if (nowy) {
        cbVATdlaPozycji->SetChecked(dok_->VATdlaKazdejPozycji());
        cbCenyBrutto->SetChecked(dok_->WgCenBrutto());
        // The handlers are called directly so that the document and the grid agree with the boxes;
        // the values written back are the ones just read from the document.
        cbVATdlaPozycjiClick();
        cbCenyBruttoClick();
    }
    // isHidden() asks whether this widget itself was hidden. isVisible() would also be false while
    // a parent is not yet on screen, which can be the case during showing.
    if (!pPlatnosc->isHidden()) {
        eFormaPlatnosci->SetSlownik(SlownikWgNazwy(QStringLiteral("Formy platnosci")));
        // The starting terms come from the settings and not from the document.
        eIleDni->SetIntValue(Ustawienia()->GetInt(opcjaTerminDni));
        eFormaPlatnosci->setText(Ustawienia()->GetStr(opcjaFormaPlatnosci));
        // Needed because the field has no focus now, so its OnChange would ignore the new number
        // and the date would stay unset.
        eIleDniChange();
        eFormaPlatnosciChange();
    }
    zbudujWlasciwosci();
    PokazWalute();
    OdswiezPozycje();
    wypelnianie_ = false;
}

// Binds each row of the property grid to the document by property name, so the quoted names must
// match what the document offers. It is virtual and called from FormShow, which lets a derived
// window list other rows. Edits still open in the grid are written by ApplyEdits in bGotoweClick.
void TeZamowienie::zbudujWlasciwosci()
{
    // Clears the old rows first, so showing the window again does not list everything twice.
    uf->ClearItems();
    T_Slownik* formy = SlownikWgNazwy(QStringLiteral("Formy platnosci"));
    uf->AddProp(QStringLiteral("Numer"), dok_, QStringLiteral("Numer"), pkString, false);
    uf->AddProp(QStringLiteral("Data wystawienia"), dok_, QStringLiteral("DataWystawienia"), pkData, false);
    uf->AddProp(QStringLiteral("Numer zamówienia"), dok_, QStringLiteral("NumerZamowienia"), pkString, false);
    uf->AddProp(QStringLiteral("Data zamówienia"), dok_, QStringLiteral("DataZamowienia"), pkDataStosunek, false);
    uf->AddProp(QStringLiteral("Oczekiwana data sprzedaży"), dok_, QStringLiteral("DataSprzedazy"), pkDataStosunek, false);
    uf->AddProp(QStringLiteral("Data wpływu"), dok_, QStringLiteral("DataWplywu"), pkDataStosunek, false);
    uf->AddSlownik(QStringLiteral("Handlowiec"), dok_, QStringLiteral("Handlowiec"), SlownikWgNazwy(QStringLiteral("Handlowcy")), false);
    uf->AddSlownik(QStringLiteral("Forma dostawy"), dok_, QStringLiteral("FormaDostawy"),
                   SlownikWgNazwy(QStringLiteral("Formy dostawy")), false);
    uf->AddSlownik(QStringLiteral("Kurier"), dok_, QStringLiteral("Kurier"), SlownikWgNazwy(QStringLiteral("Kurierzy")), false);
    uf->AddNaglowek(QStringLiteral("TEKSTY DODATKOWE"));
    uf->AddProp(QStringLiteral("Opis tego dokumentu"), dok_, QStringLiteral("TekstPrzed"), pkString, false);
    uf->AddSlownik(QStringLiteral("Tekst po"), dok_, QStringLiteral("TekstPO"), SlownikWgNazwy(QStringLiteral("Faktury-TekstyPo")),
                   false);
    uf->AddProp(QStringLiteral("Uwagi"), dok_, QStringLiteral("Uwagi"), pkString, false);
    uf->AddSlownik(QStringLiteral("Forma płatności"), dok_, QStringLiteral("FormaPlatnosci"), formy, false);
    uf->AddProp(QStringLiteral("MPP Podzielona płatność"), dok_, QStringLiteral("MPP"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Termin płatności"), dok_, QStringLiteral("TerminPlatnosci"), pkDataTermin, false);
    uf->AddProp(QStringLiteral("Dokument pro-forma"), dok_, QStringLiteral("_ProForma"), pkBoolean, true);
    uf->AddProp(QStringLiteral("Dokument oczekujący"), dok_, QStringLiteral("_Oczekujaca"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Waga opak. (tara) g"), dok_, QStringLiteral("Tara"), pkInteger, false);
    uf->AddSlownik(QStringLiteral("GTU"), dok_, QStringLiteral("GTU"), SlownikGTU(), false);
    // Takes the place of the two check boxes that FormShow hides for a stored document.
    if (!dok_->HasNoStore()) {
        uf->AddProp(QStringLiteral("Ceny brutto"), dok_, QStringLiteral("WgCenBrutto"), pkBoolean, true);
        uf->AddProp(QStringLiteral("VAT dla każdej pozycji"), dok_, QStringLiteral("VATdlaKazdejPozycji"), pkBoolean, true);
    }
    uf->Rebuild();
}

QList<TTowar*> TeZamowienie::kopiaListyPozycji() const
{
    QList<TTowar*> l;
    for (int i = 0; i < dok_->IlePozycji(); ++i)
        if (TTowar* t = dok_->Pozycja(i))
            l << t;
    return l;
}

// Refills the whole grid from the document's list, calling the lambda once per line to write its
// cells. Handlers that change lines call it afterwards, since the grid does not follow the list by
// itself. It does not touch the total; that is the work of odswiezSume.
void TeZamowienie::OdswiezPozycje()
{
    if (!dok_)
        return;
    // A local copy lets the row callback capture a plain bool instead of the window.
    const bool oferta = oferta_;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, dok_->Pozycje(), 0, false,
                        [oferta](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* t = dynamic_cast<const TTowar*>(obj);
                            if (!t)
                                return;
                            // Column 0 is not written here, so counting starts at 1. With GTU and
                            // CN written first, the name lands in column 3 of an offer; without
                            // them it lands in column 1 of an order.
                            int k = 1;
                            if (oferta) {
                                g->PutText(row, k++, t->GTU());
                                g->PutText(row, k++, t->CN());
                            }
                            g->PutText(row, k++, t->Nazwa());
                            // an offer shows the quantity with its unit, still as a quantity
                            g->PutCurrency(row, k, t->Ilosc(), pfCurrency);
                            // Must follow PutCurrency, because both address the same cell and this
                            // replaces only the text shown.
                            if (oferta)
                                row->SetText(k, t->IloscStr());
                            // k moves on here and not in PutCurrency above, since an offer writes
                            // the quantity cell twice.
                            ++k;
                            g->PutText(row, k++, t->jm());
                            // An offer stores VAT and discount as numbers with a format, an order
                            // as ready text. Both branches write the same five columns in the same
                            // order, as the headers require.
                            if (oferta) {
                                g->PutCurrency(row, k++, t->Cena(), pfCurr00);
                                g->PutCurrency(row, k++, t->StawkaVAT(), pfStawkaVAT);
                                g->PutCurrency(row, k++, t->RabatProcent(), pfProcent);
                                g->PutCurrency(row, k++, t->NettoNaFakturze(), pfCurr00);
                                g->PutCurrency(row, k++, t->BruttoNaFakturze(), pfCurr00);
                            } else {
                                g->PutCurrency(row, k++, t->Cena(), pfKwotaBezWaluty);
                                g->PutText(row, k++, t->StawkaVATstr());
                                g->PutText(row, k++, t->RabatStr());
                                g->PutCurrency(row, k++, t->NettoNaFakturze(), pfKwotaBezWaluty);
                                g->PutCurrency(row, k++, t->BruttoNaFakturze(), pfKwotaBezWaluty);
                            }
                        },
                        this);
}

// Does nothing for an order, so shared handlers may call it without testing the variant.
void TeZamowienie::odswiezSume()
{
    if (oferta_ && dok_)
        lbSuma->SetCaption(TekstSumyDokumentu(*dok_));
}

// Hands the line over to the document and reports the change. Callers holding a unique_ptr pass
// release(), so the line must not be freed by them afterwards. Refilling the grid is left to the
// caller, which allows several lines to be added before one refill.
void TeZamowienie::dodajLinie(TTowar* linia)
{
    dok_->DodajPozycje(linia);
    dok_->Changed();
}

// Here the line joins the document before its editor opens, unlike the warehouse route, which adds
// it only after OK. That is why cancelling and failing both have to take it out again.
void TeZamowienie::bDodajClick()
{
    auto* t = new TTowar(0, dok_);
    dodajLinie(t);
    OdswiezPozycje();
    sg->SelectObject(t);
    // A cancelled editor takes the new line back out: the list is left as it was.
    bool ok = false;
    // A failure in the editor must not leave a half-made line behind: it is taken off the list,
    // the grid is refilled without it, and only then is it deleted and the exception passed on.
    try {
        ok = t->Edytuj();
    } catch (...) {
        // the grid lets go of the line before it is freed
        dok_->Pozycje()->RemoveItem(t);
        OdswiezPozycje();
        delete t;
        throw;
    }
    if (!ok) {
        // RemoveItem only takes the pointer off the list; the delete two lines below frees the
        // object. The refill stands between them so the grid never points at a freed line.
        dok_->Pozycje()->RemoveItem(t);
        OdswiezPozycje();
        delete t;
        // dodajLinie has already reported the line as added, so its removal is reported too.
        dok_->Changed();
    }
    // After OK this shows the values entered in the editor, as the earlier refill showed the line
    // still blank.
    OdswiezPozycje();
}

// Opens the editor for each chosen item in turn. Cancelling one drops that line only: with three
// items chosen and the second cancelled, the first and third are added.
void TeZamowienie::bDodajzMagazynuClick()
{
    for (TTowar* towar : WybierzTowary(0, dok_)) {
        // The unique_ptr owns the new line until it is accepted, so a cancelled or failing editor
        // frees it without touching the document.
        std::unique_ptr<TTowar> t(TTowar::CreateZMagazynu(Currency::fromInt(1), dok_, *towar, dok_));
        if (t->Edytuj())
            dodajLinie(t.release());
    }
    OdswiezPozycje();
}

void TeZamowienie::bDodajProcedureClick()
{
    // The hook is set from outside this window and can be empty, so it is tested before the call.
    if (!PozycjeHooks.WstawProcedure)
        FunkcjaNiedostepna(QStringLiteral("Procedury"));
    // The change is reported only when the hook returns true; the grid is refilled either way.
    if (PozycjeHooks.WstawProcedure(*dok_))
        dok_->Changed();
    OdswiezPozycje();
}

// Takes the same steps as bDodajzMagazynuClick and differs only in the first argument given to
// WybierzTowary.
void TeZamowienie::bUslugaClick()
{
    for (TTowar* towar : WybierzTowary(3, dok_)) {
        std::unique_ptr<TTowar> t(TTowar::CreateZMagazynu(Currency::fromInt(1), dok_, *towar, dok_));
        if (t->Edytuj())
            dodajLinie(t.release());
    }
    OdswiezPozycje();
}

void TeZamowienie::bEdytujClick()
{
    EdytujWybrany(sg);
    OdswiezPozycje();
    odswiezSume();
}

// Adds a line from a typed or scanned code. An empty field and an unknown code both lead to the
// warehouse list instead. A found item asks only for price and quantity, without the full line
// editor.
void TeZamowienie::eCzytnikButtonClick()
{
    const QString ean = eCzytnik->text().trimmed();
    if (ean.isEmpty())
        return bDodajzMagazynuClick();
    TTowar* towar = ZnajdzTowarPoEAN(ean);
    // Cleared as soon as the lookup is done, whether or not it found anything, so the next scan
    // does not run on from the old code.
    eCzytnik->clear();
    if (!towar)
        return bDodajzMagazynuClick();
    TwoxInputKwotyResult r;
    // The first amount is the price, offered from CenaWgTypuCeny for this document; the second is
    // the quantity, offered as 1. They come back as amount1 and amount2 in that order. Cancelling
    // adds nothing.
    woxInputKwoty(JoinScalarValues({towar->EAN(), towar->Nazwa()}), QStringLiteral("Cena"), QStringLiteral("#Ilość"),
                  towar->CenaWgTypuCeny(dok_), Currency::fromInt(1), r);
    if (!r.ok)
        return;
    std::unique_ptr<TTowar> t(TTowar::CreateZMagazynu(Currency(), dok_, *towar, dok_));
    t->SetCena(r.amount1);
    t->SetIlosc(r.amount2);
    dodajLinie(t.release());
    OdswiezPozycje();
}

// Counts from the document's issue date. FormShow and pNabywcaZmiana use it directly, because
// OnChange reacts only to a focused field.
void TeZamowienie::eIleDniChange()
{
    eTerminPlatnosci->SetDate(TerminZDni(dok_->DataWystawienia(), eIleDni->IntValue()));
}

// The reverse of eIleDniChange, starting from the same issue date so that both fields describe one
// term.
void TeZamowienie::eTerminPlatnosciChange()
{
    eIleDni->SetIntValue(DniDoTerminu(dok_->DataWystawienia(), eTerminPlatnosci->GetDate()));
}

void TeZamowienie::eFormaPlatnosciChange() { eFormaPlatnosci->SetGlyph(TWoxGlyph(GlifFormyPlatnosci(eFormaPlatnosci->text()))); }

void TeZamowienie::eKontoChange() { PokazBankKonta(lbBank, eKonto->text()); }

void TeZamowienie::cbVATdlaPozycjiClick()
{
    // For a stored document the box is hidden and was never loaded from it, so its state must not
    // be written into the document.
    if (cbVATdlaPozycji->isHidden())
        return;
    dok_->SetVATdlaKazdejPozycji(cbVATdlaPozycji->Checked());
    OdswiezPozycje();
    odswiezSume();
}

void TeZamowienie::cbCenyBruttoClick()
{
    // Same guard as for the VAT box: a hidden box says nothing about the document.
    if (cbCenyBrutto->isHidden())
        return;
    dok_->SetWgCenBrutto(cbCenyBrutto->Checked());
    OdswiezPozycje();
    odswiezSume();
}

// The document is told about the new buyer first, so that PlatnoscOdNabywcy works with the buyer
// now chosen. The two callbacks refresh the date and the glyph after the fields are set by code.
void TeZamowienie::pNabywcaZmiana()
{
    dok_->PanelNotify(pNabywca);
    if (pPlatnosc->isHidden())
        return;
    PlatnoscOdNabywcy(*dok_, {eIleDni, eFormaPlatnosci, eKonto, [this] { eIleDniChange(); },
                              [this] { eFormaPlatnosciChange(); }});
}

// Only watches: the event always goes on to the base class, so the grid still handles its own loss
// of focus. The dok_ test covers a window without a document.
bool TeZamowienie::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sg && event->type() == QEvent::FocusOut && dok_)
        RunHandler([this] { OdswiezPozycje(); });
    return TwoxForm::eventFilter(watched, event);
}

void TeZamowienie::PokazWalute()
{
    PokazWaluteDokumentu(*lbWaluta, *dok_);
}

void TeZamowienie::lbWalutaClick()
{
    // A cancelled choice leaves everything as it was. After a new choice the line amounts, the
    // currency label and the total are all shown afresh.
    if (!WybierzKursDokumentu(*dok_))
        return;
    OdswiezPozycje();
    PokazWalute();
    odswiezSume();
}

void TeZamowienie::lbPanelObrazkowClick() { dok_->PokazZalaczniki(); }

// Moves the selected line by krok places, -1 up or 1 down. With three lines, moving the first up
// gives j = -1 and moving the last down gives j = 3; both return without a change.
void TeZamowienie::przesun(int krok)
{
    auto* t = dynamic_cast<TTowar*>(sg->CurrentObject());
    TWoxList* lista = dok_->Pozycje();
    // No selected line gives i = -1. Moving down would then make j = 0, a valid index, so the test
    // on i below is needed as well as the one on j.
    const int i = t ? lista->IndexOf(t) : -1;
    const int j = i + krok;
    if (i < 0 || j < 0 || j >= lista->Count())
        return;
    lista->Move(i, j);
    dok_->Changed();
    OdswiezPozycje();
    // Selects the moved line again after the refill, so pressing the key repeatedly carries the
    // same line further.
    sg->SelectObject(t);
}

void TeZamowienie::Wgr1Click() { przesun(-1); }
void TeZamowienie::Wd1Click() { przesun(1); }

// Copies the fields even when the panel is hidden. FormShow does not fill the terms in that case,
// so whoever uses the result has to look at Widoczny first.
TPlatnoscOkna TeZamowienie::Platnosc() const
{
    TPlatnoscOkna p;
    p.Widoczny = !pPlatnosc->isHidden();
    p.FormaPlatnosci = eFormaPlatnosci->text();
    p.TerminPlatnosci = eTerminPlatnosci->GetDate();
    p.KontoWidoczne = !eKonto->isHidden();
    p.Konto = eKonto->text();
    return p;
}

void TeZamowienie::bGotoweClick()
{
    // Writes edits still open in the property grid to the document, so that AkceptujZamowienie
    // works with what the user sees.
    uf->ApplyEdits();
    AkceptujZamowienie(*dok_, eUwagi->toPlainText(), Platnosc());
    // Reached only when AkceptujZamowienie returns normally. An exception from it skips this line,
    // the result is not Accepted, and closing the window then puts the old state back.
    accept();
}
