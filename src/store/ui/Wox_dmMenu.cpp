#include "store/ui/Wox_dmMenu.h"

#include "core/woxDefs.h"
#include "core/woxDaty.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxNazwyKlas.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxOperacjeTabel.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMenus.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

namespace {

const QString menuCrlf = QStringLiteral("\r\n");
const char* const menuTagProperty = "woxTag";
const char* const menuGridProperty = "woxGrid";

QHash<QMenu*, TObslugaPopup>& menuHandlers()
{
    static QHash<QMenu*, TObslugaPopup> handlers;
    return handlers;
}

// One connection per menu runs whatever handler the menu has at the moment it opens.
void menuConnect(QMenu* menu)
{
    if (menu->property("woxPopupConnected").toBool())
        return;
    menu->setProperty("woxPopupConnected", true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        const TObslugaPopup handler = menuHandlers().value(menu);
        if (handler)
            handler(menu);
    });
    QObject::connect(menu, &QObject::destroyed, [menu] { menuHandlers().remove(menu); });
}

QAction* menuFindTag(const QList<QAction*>& actions, int tag, int levels)
{
    for (QAction* a : actions) {
        if (!a->isSeparator() && a->data().toInt() == tag)
            return a;
        if (levels > 1 && a->menu())
            if (QAction* found = menuFindTag(a->menu()->actions(), tag, levels - 1))
                return found;
    }
    return nullptr;
}

// Each item is prepared on its own; a failure shows in its caption.
template <class F> void menuPrepare(QAction* item, F&& prepare)
{
    if (!item)
        return;
    try {
        prepare(item);
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        item->setText(ex ? ex->Message() : QString::fromUtf8(e.what()));
        item->setEnabled(false);
    }
}

} // namespace

void UstawObslugePopup(QMenu* menu, TObslugaPopup handler)
{
    if (!menu)
        return;
    menuConnect(menu);
    menuHandlers().insert(menu, std::move(handler));
}

TqWox_dmMenu& TqWox_dmMenu::Instance()
{
    static TqWox_dmMenu* instance = new TqWox_dmMenu();
    return *instance;
}

TqWox_dmMenu::TqWox_dmMenu()
{
    sgPopupMenu_ = new QMenu();
    sgPopupMenu_->setProperty(menuTagProperty, TagObiekt);
    const QList<Item> items{
        {QStringLiteral("Edytuj1"), QStringLiteral("Edytuj"), QStringLiteral("Return"), 0, &TqWox_dmMenu::Edytuj1Click},
        {QStringLiteral("N9"), QStringLiteral("-"), QString(), 0, nullptr},
        {QStringLiteral("Podgldwydruku1"), QStringLiteral("Podgląd i wydruk"), QStringLiteral("Ctrl+P"), 0,
         &TqWox_dmMenu::Podgldwydruku1Click},
        {QStringLiteral("N13"), QStringLiteral("-"), QString(), 0, nullptr},
        {QStringLiteral("PokaPDF1"), QStringLiteral("Pokaż PDF"), QString(), 0, &TqWox_dmMenu::PokaPDF1Click},
        {QStringLiteral("WylijmailemPDF1"), QStringLiteral("Wyślij mailem PDF"), QStringLiteral("Ctrl+2"), 0,
         &TqWox_dmMenu::WylijmailemPDF1Click},
        {QStringLiteral("N12"), QStringLiteral("-"), QString(), 0, nullptr},
        {QStringLiteral("Oznaczjakowprowadzonydoobrotu1"), QStringLiteral("Oznacz jako wprowadzony do obrotu"), QString(), 0,
         &TqWox_dmMenu::Oznaczjakowprowadzonydoobrotu1Click},
        {QStringLiteral("N3"), QStringLiteral("-"), QString(), 0, nullptr},
        {QStringLiteral("Usu1"), QStringLiteral("Usuń"), QStringLiteral("Ctrl+Del"), 0, &TqWox_dmMenu::Usu1Click},
        {QStringLiteral("N11"), QStringLiteral("-"), QString(), 0, nullptr},
        {QStringLiteral("Przeczytaj1"), QStringLiteral("Przeczytaj na głos"), QString(), 0, &TqWox_dmMenu::Przeczytaj1Click},
        {QStringLiteral("miObiektZaczniki1"), QStringLiteral("Załączniki"), QString(), TagZalaczniki,
         &TqWox_dmMenu::miObiektZaczniki1Click},
        {QStringLiteral("N5"), QStringLiteral("-"), QString(), 0, nullptr},
        {QStringLiteral("XML1"), QStringLiteral("XML..."), QString(), 0, &TqWox_dmMenu::XML1Click},
        {QStringLiteral("JSON1"), QStringLiteral("JSON..."), QString(), 0, &TqWox_dmMenu::JSON1Click},
        {QStringLiteral("N1"), QStringLiteral("-"), QString(), 0, nullptr},
        {QStringLiteral("SynchronizujzSQL1"), QStringLiteral("Synchronizuj z SQL..."), QString(), 0,
         &TqWox_dmMenu::SynchronizujzSQL1Click},
    };
    for (const Item& item : items)
        addItem(sgPopupMenu_, item);
    if (QAction* edit = sgPopupMenu_->findChild<QAction*>(QStringLiteral("Edytuj1"))) {
        sgPopupMenu_->setDefaultAction(edit);
        edit->setProperty("hint", QStringLiteral("m_Zmien"));
    }
    if (QAction* del = sgPopupMenu_->findChild<QAction*>(QStringLiteral("Usu1")))
        del->setProperty("hint", QStringLiteral("m_Usun"));

    stdObiektMenu_ = new QMenu();
    addItem(stdObiektMenu_, {QStringLiteral("Funkcje1"), QStringLiteral("Funkcje..."), QString(), 0, &TqWox_dmMenu::FunkcjeRoboczeClick});
    addItem(stdObiektMenu_, {QStringLiteral("N2"), QStringLiteral("-"), QString(), 0, nullptr});
    QAction* hide = addItem(stdObiektMenu_, {QStringLiteral("Ukryjpanel1"), QStringLiteral("Ukryj panel"), QString(), 0, nullptr});
    hide->setEnabled(false);

    stdSgTabMenu_ = new QMenu();
    stdSgTabMenu_->setProperty(menuTagProperty, TagObiekt);
    addItem(stdSgTabMenu_, {QStringLiteral("Tabela1"), QStringLiteral("Tabela..."), QString(), 0, &TqWox_dmMenu::miTabelaClick});
}

TqWox_dmMenu::~TqWox_dmMenu()
{
    delete sgPopupMenu_;
    delete stdObiektMenu_;
    delete stdSgTabMenu_;
}

QAction* TqWox_dmMenu::addItem(QMenu* menu, const Item& item)
{
    auto* action = new QAction(item.caption, menu);
    action->setObjectName(item.name);
    if (item.caption == QLatin1String("-"))
        action->setSeparator(true);
    action->setShortcut(QKeySequence(item.shortcut));
    action->setData(item.tag);
    if (item.handler) {
        const auto handler = item.handler;
        handlers_.insert(action, handler);
        // an item's error (a missing voice, a record of the wrong class) is shown as the
        // windows show theirs, never left to escape the event loop
        connect(action, &QAction::triggered, this, [this, handler, action] { RunHandler([&] { (this->*handler)(action); }); });
    }
    menu->addAction(action);
    return action;
}

TwoxGrid* TqWox_dmMenu::GridMenu(QMenu* menu)
{
    if (!menu)
        return nullptr;
    return qobject_cast<TwoxGrid*>(menu->property(menuGridProperty).value<QObject*>());
}

void TqWox_dmMenu::PowiazZGridem(TWoxBaseObject* record, TwoxGrid* grid)
{
    if (!record)
        return;
    if (grid)
        edited_.insert(record, grid);
    else
        edited_.remove(record);
}

void TqWox_dmMenu::PodlaczMenuTabeli(TwoxGrid* grid)
{
    if (!grid)
        return;
    QMenu* menu = grid->PopupMenu;
    if (!marked_.value(grid)) {
        const TObslugaPopup own = menu ? menuHandlers().value(menu) : TObslugaPopup();
        if (own)
            ownHandlers_.insert(grid, own);
        else
            ownHandlers_.remove(grid);
        marked_.insert(grid, true);
        connect(grid, &QObject::destroyed, this, [this, grid] {
            marked_.remove(grid);
            ownHandlers_.remove(grid);
        });
    }
    if (!menu) {
        QWidget* owner = grid->parentWidget() ? grid->parentWidget() : grid;
        menu = new QMenu(owner);
        grid->PopupMenu = menu;
    }
    UstawObslugePopup(menu, [this](QObject* sender) { _sgPopupMenuPopup(sender); });
    if (menu->property(menuTagProperty).isValid())
        return;
    menu->setProperty(menuTagProperty, true);
    menu->setProperty(menuGridProperty, QVariant::fromValue<QObject*>(grid));
    // the menu lives with the window and may outlast its grid: it must not point at a freed one
    QObject::connect(grid, &QObject::destroyed, menu, [menu] { menu->setProperty(menuGridProperty, QVariant()); });

    if (!grid->Static()) {
        const QList<QAction*> existing = menu->actions();
        QAction* first = existing.value(0, nullptr);
        auto* functions = new QAction(QStringLiteral("Funkcje obiektu"), menu);
        functions->setData(TagFunkcjeObiektu);
        // a window's own item on the same key keeps it (the students list edits on Ctrl+Enter)
        const QKeySequence klawisz(QStringLiteral("Ctrl+Return"));
        if (std::none_of(existing.begin(), existing.end(), [&klawisz](const QAction* a) { return a->shortcut() == klawisz; }))
            functions->setShortcut(klawisz);
        connect(functions, &QAction::triggered, this, [this, functions] { RunHandler([&] { FunkcjeObiektuClick(functions); }); });
        menu->insertAction(first, functions);

        auto* more = new QAction(QStringLiteral("Obiekt... »"), menu);
        more->setData(TagObiekt);
        auto* sub = new QMenu(QStringLiteral("Obiekt... »"), menu);
        more->setMenu(sub);
        for (QAction* source : sgPopupMenu_->actions()) {
            if (source->isSeparator()) {
                auto* sep = new QAction(sub);
                sep->setSeparator(true);
                sub->addAction(sep);
                continue;
            }
            auto* copy = new QAction(source->text(), sub);
            copy->setObjectName(source->objectName());
            copy->setShortcut(source->shortcut());
            copy->setData(source->data());
            // the original's handler, told which copy was chosen
            if (const auto handler = handlers_.value(source))
                connect(copy, &QAction::triggered, this, [this, handler, copy] { RunHandler([&] { (this->*handler)(copy); }); });
            if (source->menu()) {
                auto* copySub = new QMenu(source->text(), sub);
                for (QAction* s2 : source->menu()->actions()) {
                    auto* c2 = new QAction(s2->text(), copySub);
                    c2->setData(s2->data());
                    connect(c2, &QAction::triggered, s2, &QAction::trigger);
                    copySub->addAction(c2);
                }
                copy->setMenu(copySub);
            }
            sub->addAction(copy);
        }
        if (sgPopupMenu_->defaultAction())
            if (QAction* d = sub->findChild<QAction*>(sgPopupMenu_->defaultAction()->objectName()))
                sub->setDefaultAction(d);
        menu->insertAction(first, more);
        auto* sep = new QAction(menu);
        sep->setSeparator(true);
        menu->insertAction(first, sep);
        AddMenuSeparator(menu);
    }
    auto* table = new QAction(QStringLiteral("Tabela... »"), menu);
    table->setData(TagTabela);
    table->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    connect(table, &QAction::triggered, this, [this, table] { RunHandler([&] { miTabelaClick(table); }); });
    menu->addAction(table);
}

void TqWox_dmMenu::_sgPopupMenuPopup(QObject* sender)
{
    auto* menu = qobject_cast<QMenu*>(sender);
    if (!menu)
        return;
    TwoxGrid* grid = GridZNadawcy(menu);
    TWoxBaseObject* obj = grid && !grid->Static() ? grid->CurrentObject() : nullptr;
    auto* record = dynamic_cast<TWoxCommonObject*>(obj);
    const QList<QAction*> top = menu->actions();

    menuPrepare(menuFindTag(top, TagZalaczniki, 3), [record](QAction* item) {
        if (!record) {
            item->setVisible(false);
            return;
        }
        item->setVisible(true);
        const int count = WspolneUslugi().IleZalacznikow ? WspolneUslugi().IleZalacznikow(*record) : -1;
        item->setEnabled(count >= 0);
        item->setText(OpisZalacznikow(count));
    });
    menuPrepare(menuFindTag(top, TagFunkcjeObiektu, 1), [record](QAction* item) {
        item->setVisible(record != nullptr);
        if (!record)
            return;
        item->setEnabled(true);
        item->setText(OpisFunkcjiObiektu(record));
    });
    menuPrepare(menuFindTag(top, TagObiekt, 1), [record](QAction* item) {
        item->setVisible(record != nullptr);
        if (!record)
            return;
        item->setEnabled(true);
        item->setText(QStringLiteral("Więcej..."));
    });
    menuPrepare(menuFindTag(top, TagTabela, 1), [grid](QAction* item) {
        item->setVisible(grid != nullptr);
        if (!grid)
            return;
        item->setEnabled(true);
        item->setText(OpisTabeli(grid->DataRowCount()));
    });
    if (grid && ownHandlers_.contains(grid)) {
        try {
            ownHandlers_.value(grid)(nullptr);
        } catch (...) {
            ownHandlers_.remove(grid);
        }
    }
}

TWoxCommonObject* TqWox_dmMenu::rekord(QObject* sender, TwoxGrid*& grid)
{
    grid = GridZNadawcy(sender);
    if (!grid)
        AbortMsg();
    return static_cast<TWoxCommonObject*>(grid->RequireObject(&TWoxCommonObject::StaticClass()));
}

void TqWox_dmMenu::Edytuj1Click(QObject* sender)
{
    TwoxGrid* grid = GridZNadawcy(sender);
    if (!grid)
        return;
    grid->EditSelected();
    grid->RefreshCurrent();
}

void TqWox_dmMenu::Podgldwydruku1Click(QObject* sender)
{
    if (TwoxGrid* grid = GridZNadawcy(sender))
        grid->PrintSelected();
}

// The caption of a record's PDF: its kind in Polish, its number and date, as its user knows it
// (the PDF's file is named after the class, and the store's name is no caption either).
QString TytulPDF(TWoxBaseObject& r)
{
    TIndeks* ix = r.GetIndeks();
    return JoinValues(QStringLiteral(" · "), {NazwaKlasyPolska(r), ix ? ix->Numer : QString(), WoxValue::Date(ix ? ix->Data : 0)});
}

void TqWox_dmMenu::PokaPDF1Click(QObject* sender)
{
    TwoxGrid* grid = nullptr;
    TWoxCommonObject* record = rekord(sender, grid);
    const QString pdf = record->GetPdfFileName();
    if (!QFileInfo::exists(pdf) && !record->MakePdf(QString()))
        return;
    if (!UslugiTabel().PokazPDF)
        FunkcjaNiedostepna(QStringLiteral("Pokaż PDF"));
    UslugiTabel().PokazPDF(pdf, TytulPDF(*record));
}

void TqWox_dmMenu::WylijmailemPDF1Click(QObject* sender)
{
    TwoxGrid* grid = nullptr;
    rekord(sender, grid)->EnsurePdf();
    grid->SetInfoText(QString());
}

void TqWox_dmMenu::Oznaczjakowprowadzonydoobrotu1Click(QObject* sender)
{
    TwoxGrid* grid = nullptr;
    TWoxCommonObject* record = rekord(sender, grid);
    if (record->GetWprowadzonyDoObrotu()) {
        MsgInfoJoin({QStringLiteral("Ten dokument został już oznaczony jako wprowadzony do obrotu."), menuCrlf,
                     QString(QStringLiteral("Data wprowadzenia do obrotu: ") + DateTextNZ(record->GetDataWprowadzeniaDoObrotu())),
                     menuCrlf, record->GetClassTitle()});
        return;
    }
    if (!MsgAskJoin({QStringLiteral("Czy oznaczyć ten obiekt jako wprowadzony do obrotu?"), menuCrlf, record->GetClassTitle()}))
        return;
    record->SetWprowadzonyDoObrotu(true);
    grid->SetInfoText(QString());
}

void TqWox_dmMenu::Usu1Click(QObject* sender) { UsunZaznaczone(GridZNadawcy(sender), true); }

void TqWox_dmMenu::Przeczytaj1Click(QObject* sender)
{
    TwoxGrid* grid = nullptr;
    rekord(sender, grid)->CzytajNaGlos();
}

void TqWox_dmMenu::miObiektZaczniki1Click(QObject* sender)
{
    TwoxGrid* grid = nullptr;
    rekord(sender, grid)->PokazZalaczniki();
    grid->SetInfoText(QString());
}

void TqWox_dmMenu::XML1Click(QObject* sender)
{
    TwoxGrid* grid = nullptr;
    TWoxCommonObject* record = rekord(sender, grid);
    PokazTekst(record->GetXML(), record->GetNazwaObiektu(),
               JoinValues(QStringLiteral(" "), {QStringLiteral("Zawartość obiektu"), NazwaKlasyPolskaJesliZnana(*record), QStringLiteral("w formacie XML:")}),
               true);
}

void TqWox_dmMenu::JSON1Click(QObject* sender)
{
    TwoxGrid* grid = nullptr;
    TWoxCommonObject* record = rekord(sender, grid);
    if (!StoreServices().JSONObiektu)
        FunkcjaNiedostepna(QStringLiteral("JSON..."));
    PokazTekst(record->GetJSON(), record->GetNazwaObiektu(),
               JoinValues(QStringLiteral(" "), {QStringLiteral("Zawartość obiektu"), NazwaKlasyPolskaJesliZnana(*record), QStringLiteral("w formacie JSON:")}),
               true);
}

void TqWox_dmMenu::SynchronizujzSQL1Click(QObject* sender)
{
    TwoxGrid* grid = GridZNadawcy(sender);
    TWoxBaseObject* obj = grid ? grid->CurrentObject() : nullptr;
    if (!obj)
        AbortMsg();
    const TStanSynchronizacji stan = SynchronizujRekord(obj);
    if (stan.Aktualny) {
        // a command that answers nothing looks broken: the user hears the record is current
        if (!stan.Komunikat.isEmpty())
            MsgInfo(stan.Komunikat);
        return;
    }
    if (stan.NowyObiekt) {
        grid->SetObject(grid->Row(), stan.NowyObiekt);
        MsgInfo(stan.Komunikat);
        grid->SetInfoText(QString());
        grid->InvalidateGrid();
    } else if (stan.Bledy > 0) {
        MsgInfoJoin({QStringLiteral("Synchronizacja nie powiodła się."), menuCrlf, stan.Komunikat, menuCrlf,
                     QStringLiteral("Uruchom program ponownie.")});
    } else if (stan.Zmieniony) {
        MsgInfo(stan.Komunikat);
        grid->SetInfoText(QString());
        grid->InvalidateGrid();
    } else if (!stan.Komunikat.isEmpty()) {
        // no store or no SQL: the user hears why nothing could be synchronised
        MsgInfo(stan.Komunikat);
    }
}

void TqWox_dmMenu::FunkcjeObiektuClick(QObject* sender)
{
    TwoxGrid* grid = GridZNadawcy(sender);
    if (!grid || grid->Static())
        return;
    if (TWoxBaseObject* obj = grid->CurrentObject())
        obj->PokazObiekt();
}

void TqWox_dmMenu::miTabelaClick(QObject* sender)
{
    TwoxGrid* grid = GridZNadawcy(sender);
    if (!grid)
        return;
    if (!UslugiTabel().OknoTabeli)
        FunkcjaNiedostepna(QStringLiteral("Tabela"));
    UslugiTabel().OknoTabeli(grid);
}

void TqWox_dmMenu::FunkcjeRoboczeClick(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    auto* menu = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
    auto* obj = menu == stdObiektMenu_ ? menuRekord_ : nullptr;
    if (!obj)
        return;
    try {
        obj->DrukujRoboczy();
    } catch (...) {
        // a working copy is a convenience: its errors are ignored
    }
}
