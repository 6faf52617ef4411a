#include "ui/woxMenus.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidgetAction>

namespace {

constexpr int kMenuColumn = 30;
// Set on the blank items that fill a column down to the menu's column height while it is open.
constexpr const char* kMenuFillerProperty = "woxMenuFiller";

// Qt breaks a menu into columns only where its items run past the bottom of the screen; it has
// no break before a given item. So while a menu with break marks is open, each column is filled
// with a blank disabled item down to the height of the tallest column, and the menu's column
// height is set to that height (a bottom margin Qt counts against the screen, which the
// menu's maximum height then cuts off again). Qt's own layout then starts a column at each
// marked separator, and its keys, mouse and item geometry work on the columns as drawn.
class TKolumnyMenu : public QObject {
public:
    explicit TKolumnyMenu(QMenu* menu) : QObject(menu), menu_(menu)
    {
        setObjectName(QStringLiteral("woxKolumnyMenu"));
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] { rozloz(); });
        QObject::connect(menu, &QMenu::aboutToHide, this, [this] { przywroc(); });
    }

    static void Dolacz(QMenu* menu)
    {
        if (!menu->findChild<TKolumnyMenu*>(QStringLiteral("woxKolumnyMenu"), Qt::FindDirectChildrenOnly))
            new TKolumnyMenu(menu);
    }

private:
    // The menu lays its items out again at its next question about them.
    void odswiez()
    {
        const QList<QAction*> items = menu_->actions();
        if (items.isEmpty())
            return;
        QActionEvent zmiana(QEvent::ActionChanged, items.first());
        QCoreApplication::sendEvent(menu_, &zmiana);
    }

    void przywroc()
    {
        if (!rozlozone_)
            return;
        rozlozone_ = false;
        for (const QPointer<QAction>& f : wypelnienia_)
            delete f.data();
        wypelnienia_.clear();
        menu_->setContentsMargins(marginesy_);
        menu_->setMaximumHeight(maksWysokosc_);
        odswiez();
    }

    void rozloz()
    {
        przywroc();
        // the height of each column: the items before the first break, then from each break on
        QList<QAction*> przerwy;
        QList<int> kolumny{0};
        odswiez();
        for (QAction* a : menu_->actions()) {
            if (a->isVisible() && a->property(MenuBreakProperty).toBool()) {
                przerwy << a;
                kolumny << 0;
            }
            kolumny.last() += menu_->actionGeometry(a).height();
        }
        if (przerwy.isEmpty())
            return;
        int wysokosc = 0;
        for (int h : kolumny)
            wysokosc = qMax(wysokosc, h);
        QScreen* ekran = QGuiApplication::screenAt(QCursor::pos());
        if (!ekran)
            ekran = menu_->screen() ? menu_->screen() : QGuiApplication::primaryScreen();
        if (!ekran)
            return;
        const QStyle* styl = menu_->style();
        const int ramkaEkranu = styl->pixelMetric(QStyle::PM_MenuDesktopFrameWidth, nullptr, menu_);
        const int marginesPionowy = styl->pixelMetric(QStyle::PM_MenuVMargin, nullptr, menu_);
        const int ramka = styl->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu_);
        marginesy_ = menu_->contentsMargins();
        maksWysokosc_ = menu_->maximumHeight();
        const int naEkranie = ekran->availableGeometry().height() - 2 * ramkaEkranu - 2 * (marginesPionowy + ramka)
                              - marginesy_.top() - marginesy_.bottom();
        // a column of 30 taller than the screen: Qt's own columns by the screen's height
        if (wysokosc > naEkranie)
            return;
        rozlozone_ = true;
        for (int i = 0; i < przerwy.size(); ++i) {
            const int brak = wysokosc - kolumny.at(i);
            if (brak <= 0)
                continue;
            auto* wypelnienie = new QWidgetAction(menu_);
            auto* puste = new QWidget;
            puste->setMinimumWidth(1);
            puste->setFixedHeight(brak);
            wypelnienie->setDefaultWidget(puste);
            wypelnienie->setEnabled(false);
            wypelnienie->setProperty(kMenuFillerProperty, true);
            menu_->insertAction(przerwy.at(i), wypelnienie);
            wypelnienia_ << wypelnienie;
        }
        const int nadmiar = naEkranie - wysokosc;
        menu_->setContentsMargins(marginesy_.left(), marginesy_.top(), marginesy_.right(), marginesy_.bottom() + nadmiar);
        odswiez();
        menu_->setMaximumHeight(qMin(maksWysokosc_, menu_->sizeHint().height() - nadmiar));
        // laid out again for the screen the menu opens on
        odswiez();
    }

    QMenu* menu_;
    QList<QPointer<QAction>> wypelnienia_;
    QMargins marginesy_;
    int maksWysokosc_ = QWIDGETSIZE_MAX;
    bool rozlozone_ = false;
};

// The items a user put into the list, without the fillers of an open menu.
QList<QAction*> pozycjeMenu(const QWidget* target)
{
    QList<QAction*> items = target->actions();
    items.removeIf([](const QAction* a) { return a->property(kMenuFillerProperty).toBool(); });
    return items;
}

// The item list an item is added to: a submenu, a pop-up menu or the main menu.
QWidget* menusTarget(QObject* parent)
{
    if (!parent)
        return nullptr;
    if (auto* menu = qobject_cast<QMenu*>(parent))
        return menu;
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        return bar;
    if (auto* action = qobject_cast<QAction*>(parent)) {
        QMenu* sub = action->menu();
        if (!sub) {
            // Owned by the widget that owns the item, so it goes with the menu.
            sub = new QMenu(action->text(), qobject_cast<QWidget*>(action->parent()));
            action->setMenu(sub);
        }
        return sub;
    }
    return nullptr;
}

} // namespace

QAction* AddMenuSeparator(QObject* Parent)
{
    QWidget* target = menusTarget(Parent);
    if (!target)
        return nullptr;
    const QList<QAction*> items = pozycjeMenu(target);
    if (!items.isEmpty() && items.last()->isSeparator())
        return nullptr;
    auto* separator = new QAction(target);
    separator->setSeparator(true);
    target->addAction(separator);
    return separator;
}

QAction* AddMenuItemEx(QObject* Parent, const QString& Caption, const QKeySequence& ShortCut,
                       std::function<void()> OnClick, int Tag, bool Default, bool Checked, bool AutoBreak)
{
    QWidget* target = menusTarget(Parent);
    if (!target)
        return nullptr;
    if (Caption == QLatin1String("-"))
        return AddMenuSeparator(Parent);
    if (AutoBreak) {
        const qsizetype count = pozycjeMenu(target).size();
        if (count > 0 && count % kMenuColumn == 0) {
            QAction* separator = AddMenuSeparator(Parent);
            if (!separator)
                separator = pozycjeMenu(target).last();
            separator->setProperty(MenuBreakProperty, true);
            // a main menu lays its items out in a row: columns are for drop-down lists
            if (auto* menu = qobject_cast<QMenu*>(target))
                TKolumnyMenu::Dolacz(menu);
        }
    }
    auto* item = new QAction(Caption, target);
    item->setShortcut(ShortCut);
    item->setEnabled(true);
    item->setVisible(true);
    item->setData(Tag);
    item->setCheckable(Checked);
    item->setChecked(Checked);
    if (Default) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    if (OnClick)
        QObject::connect(item, &QAction::triggered, item, [OnClick] { OnClick(); });
    target->addAction(item);
    if (auto* menu = qobject_cast<QMenu*>(target); menu && Default)
        menu->setDefaultAction(item);
    return item;
}

QAction* AddMenuItem(QObject* Parent, const QString& Caption, const QKeySequence& ShortCut,
                     std::function<void()> OnClick, bool AutoBreak)
{
    return AddMenuItemEx(Parent, Caption, ShortCut, std::move(OnClick), 0, false, false, AutoBreak);
}

void SaveCanvasState(const QPainter& Canvas, TLastDC& State)
{
    State.BkColor = Canvas.background().color().isValid() ? Canvas.background().color() : QColor(Qt::white);
    State.BkMode = Canvas.backgroundMode();
    State.BrushColor = Canvas.brush().color();
    State.BrushStyle = Canvas.brush().style();
    State.PenColor = Canvas.pen().color();
    State.PenStyle = Canvas.pen().style();
    State.PenWidth = Canvas.pen().width();
    const QFont f = Canvas.font();
    State.FontName = f.family();
    State.FontSize = f.pointSize();
    State.Bold = f.bold();
    State.Italic = f.italic();
    State.Underline = f.underline();
    State.StrikeOut = f.strikeOut();
}

void RestoreCanvasState(const TLastDC& State, QPainter& Canvas)
{
    Canvas.setBackground(QBrush(State.BkColor));
    Canvas.setBackgroundMode(State.BkMode);
    Canvas.setBrush(QBrush(State.BrushColor, State.BrushStyle));
    QPen pen(State.PenColor);
    pen.setStyle(State.PenStyle);
    pen.setWidth(State.PenWidth);
    Canvas.setPen(pen);
    QFont f(State.FontName);
    if (State.FontSize > 0)
        f.setPointSize(State.FontSize);
    f.setBold(State.Bold);
    f.setItalic(State.Italic);
    f.setUnderline(State.Underline);
    f.setStrikeOut(State.StrikeOut);
    Canvas.setFont(f);
}
