/*
 * Lists the templates from the office's template store and lets the user add, edit and print them
 * or turn one into a real document. Refill copies the entries that are not deleted into a
 * temporary list and shows it in the grid; the adding and editing actions call it again when they
 * finish. NowyZWzorca goes the other way: it takes the selected template and a chosen patient and
 * puts the new object into the store for visits or for documents. The template itself stays in its
 * place.
 */
#include "modules/medical/ui/TeGabinet_Wzorce.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the toolbar, the grid and two menus: one opens under the "new" button, the other is the
// grid's context menu and repeats the same three kinds in a submenu.
TeGabinet_Wzorce::TeGabinet_Wzorce(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeGabinet_Wzorce"));
    setWindowTitle(QStringLiteral("Gabinet - Wzorce"));
    resize(1000, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    auto* nowe = new QMenu(this);
    nowe->setObjectName(QStringLiteral("pmNowy"));
    // Adds a menu item whose handler runs through RunHandler. An item with a shortcut is added to
    // the window as well, since a shortcut known just to a popup menu would not react while the
    // menu is closed; the context limits it to focus inside this window.
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> f, const QKeySequence& skrot = QKeySequence()) {
        QAction* a = menu->addAction(napis);
        if (!skrot.isEmpty()) {
            a->setShortcut(skrot);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    pozycja(nowe, QStringLiteral("Wizyta lekarska"), [this] { NowaWizytaClick(); });
    pozycja(nowe, QStringLiteral("Zabieg medyczny"), [this] { NowyZabiegClick(); });
    pozycja(nowe, QStringLiteral("Skierowanie"), [this] { NoweSkierowanieClick(); });
    // The link gets no handler of its own, because its click is connected below to open the menu
    // at the button's lower left corner.
    bNowy = LinkGabinetu(this, QStringLiteral("Dodaj nowy wzorzec"), QStringLiteral("bNowy"), nullptr);
    connect(bNowy, &QPushButton::clicked, this, [this, nowe] { nowe->popup(bNowy->mapToGlobal(QPoint(0, bNowy->height()))); });
    woxClickableLabel2 = LinkGabinetu(this, QStringLiteral("Nowy z tego wzorca"), QStringLiteral("woxClickableLabel2"), [this] { NowyZWzorca(); });
    gora->addWidget(bNowy);
    gora->addWidget(woxClickableLabel2);
    gora->addStretch(1);
    uklad->addLayout(gora);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Wzorce"));
    const QStringList naglowki{QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("nazwa"), QStringLiteral("ICD9"),
                               QStringLiteral("ICD10"), QStringLiteral("kwota"), QStringLiteral("zapisano")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // One width for each heading, seven of each; a new column needs an entry in both, or the loop
    // reads past the array.
    const int szerokosci[] = {32, 100, 300, 80, 80, 90, 120};
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    // Procedures and visits are both TWizyta and show the same kind in the table, so this tint is
    // what sets procedures apart. A selected row keeps its selection colour.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (auto* w = dynamic_cast<TWizyta*>(obj); w && !sel && w->Zabieg())
            brush = QColor(239, 235, 232);
    };
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    QMenu* podmenu = pm->addMenu(QStringLiteral("Dodaj nowy wzorzec"));
    pozycja(podmenu, QStringLiteral("Wizyta lekarska"), [this] { NowaWizytaClick(); });
    pozycja(podmenu, QStringLiteral("Zabieg medyczny"), [this] { NowyZabiegClick(); });
    pozycja(podmenu, QStringLiteral("Skierowanie"), [this] { NoweSkierowanieClick(); });
    pozycja(pm, QStringLiteral("Edytuj"), [this] { EdytujClick(); }, QKeySequence(Qt::Key_Return));
    pozycja(pm, QStringLiteral("Drukuj"), [this] { sg->PrintSelected(); });
    pozycja(pm, QStringLiteral("Drukuj wykaz"), [this] { DrukujTabele(sg, QStringLiteral("Wykaz wzorców"), 0); });
    sg->PopupMenu = pm;
}

// lista_ is destroyed before the base class deletes the grid, so the grid is emptied first and
// shows no objects from that list any more.
TeGabinet_Wzorce::~TeGabinet_Wzorce()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

// The flag goes up before Refill, which would otherwise return at once.
void TeGabinet_Wzorce::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

// Can be invoked from outside, but before the first showing it returns without loading the store.
void TeGabinet_Wzorce::Refill()
{
    if (!pokazany_)
        return;
    TBazaX1* b = BazaWzorcowGabinetu();
    b->WczytajJesliTrzeba();
    auto nowa = std::make_unique<TwoxTempList>();
    // Leaves out objects marked as deleted and those that are not a TWoxCommonObject.
    for (int i = 0; i < b->Count(); ++i)
        if (auto* o = dynamic_cast<TWoxCommonObject*>(b->GetItem(i)); o && !o->GetUsuniety())
            nowa->AddItem(o);
    WypelnijTabele(sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        TIndeks* ix = obj->GetIndeks();
        QString rodzaj = obj->ClassName();
        // The kind is the class name without its leading T: TSkierowanie becomes Skierowanie.
        if (rodzaj.startsWith(QLatin1Char('T')))
            rodzaj.remove(0, 1);
        g->PutText(row, 1, rodzaj);
        // An object without an index entry still gets a row, with an empty title and a default
        // amount.
        g->PutText(row, 2, ix ? ix->Tytul : QString());
        // A referral has no ICD9 code here, so for it column 3 is left unfilled and just column 4
        // is written.
        if (auto* w = dynamic_cast<TWizyta*>(obj)) {
            g->PutText(row, 3, w->ICD9());
            g->PutText(row, 4, w->ICD10());
        } else if (auto* s = dynamic_cast<TSkierowanie*>(obj)) {
            g->PutText(row, 4, s->ICD10());
        }
        g->PutCurrency(row, 5, ix ? ix->Kwota : Currency(), pfZlGr);
        g->PutDate(row, 6, obj->Znacznik_Stamp(), pfDataCzas);
    });
    // Frees the former list, which must wait until the grid has been filled from the new one.
    lista_ = std::move(nowa);
}

// The new object gets no patient; it is a template by virtue of the store it goes to. Refill runs
// whatever DodajIPokaz answers, so the table agrees with the store in either case.
void TeGabinet_Wzorce::NowaWizytaClick()
{
    DodajIPokaz(sg, BazaWzorcowGabinetu(), new TWizyta(), false);
    Refill();
}

void TeGabinet_Wzorce::NowyZabiegClick()
{
    auto* w = new TWizyta();
    // Set before DodajIPokaz, so the visit is already a procedure when it is added and shown.
    w->SetZabieg(true);
    DodajIPokaz(sg, BazaWzorcowGabinetu(), w, false);
    Refill();
}

void TeGabinet_Wzorce::NoweSkierowanieClick()
{
    DodajIPokaz(sg, BazaWzorcowGabinetu(), new TSkierowanie(), false);
    Refill();
}

// A missing selection is reported to the user with a message, then the edited template is read
// again into the table.
void TeGabinet_Wzorce::EdytujClick()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz wzorzec w tabeli."));
    sg->EditSelected();
    Refill();
}

// Makes a visit or a referral according to the template's class and links it to the patient by
// GUID. The result is null when DodajDoListy returns false or the template is of another class.
// The table needs no Refill, since the template store does not change.
TWoxBaseObject* TeGabinet_Wzorce::NowyZWzorca()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz wzorzec w tabeli."));
    TWoxBaseObject* wzorzec = sg->RequireObject(nullptr);
    TPacjent* p = WybierzPacjenta();
    if (auto* w = dynamic_cast<TWizyta*>(wzorzec)) {
        TWizyta* nowa = TWizyta::CreateZWzorca(w, nullptr);
        nowa->Set_GUIDPacjenta(p->sGUID());
        return DodajDoListy(BazaWizyt(), nowa, false) ? nowa : nullptr;
    }
    if (auto* s = dynamic_cast<TSkierowanie*>(wzorzec)) {
        TSkierowanie* nowe = TSkierowanie::CreateZWzorca(s, p);
        nowe->Set_GUIDPacjenta(p->sGUID());
        return DodajDoListy(BazaDokumentowGabinetu(), nowe, false) ? nowe : nullptr;
    }
    return nullptr;
}
