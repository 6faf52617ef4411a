#include "ui/woxMenuLabel.h"

#include "core/woxJoin.h"
#include "core/woxStrings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// The object of an entry travels in the action's data as a plain pointer.
TObject* menuLabelItemObject(const QAction* a)
{
    return a ? static_cast<TObject*>(a->data().value<void*>()) : nullptr;
}

} // namespace

T_WoxMenuLabel::T_WoxMenuLabel(QWidget* parent) : TWoxLabel(parent)
{
    SetStrzalka(true);
}

T_WoxMenuLabel::~T_WoxMenuLabel()
{
    delete ownMenu_;
}

void T_WoxMenuLabel::FillMenu(const TCustomWoxStrings& items, int index, const QString& prefix,
                              std::function<void(T_WoxMenuLabel*)> handler)
{
    SetDropDownMenu(nullptr);
    delete ownMenu_;
    ownMenu_ = new QMenu(this);
    OnMenuSel = std::move(handler);
    auto* group = new QActionGroup(ownMenu_);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < items.Count(); ++i) {
        // The text stays literal: no automatic accelerator is made from an "&".
        QString text = items.Strings(i);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = ownMenu_->addAction(text);
        a->setCheckable(true);
        a->setActionGroup(group);
        a->setToolTip(items.Strings(i));
        a->setStatusTip(items.Strings(i));
        a->setData(QVariant::fromValue(static_cast<void*>(items.Objects(i))));
        // The menu lays its columns out itself; the break is kept for a style that draws it.
        a->setProperty("woxNowaKolumna", i > 0 && i % kItemsPerColumn == 0);
        connect(a, &QAction::triggered, this, [this, a] { MenuItemClick(a); });
    }
    if (!prefix.isEmpty())
        prefix_ = prefix;
    SetDropDownMenu(ownMenu_);
    SetMenuIndex(index);
}

void T_WoxMenuLabel::FillMenuFromArray(const QStringList& items, int index, const QString& prefix,
                                       std::function<void(T_WoxMenuLabel*)> handler)
{
    TCustomWoxStrings list;
    for (const QString& s : items)
        list.AddObject(s, nullptr);
    FillMenu(list, index, prefix, std::move(handler));
}

void T_WoxMenuLabel::showChoice(QAction* item)
{
    QString text = item->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    SetCaption(JoinScalarValues({prefix_, text}));
}

void T_WoxMenuLabel::SetMenuIndex(int index)
{
    QMenu* menu = DropDownMenu();
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        actions[i]->setChecked(i == index);
        if (i == index)
            showChoice(actions[i]);
    }
    if (OnMenuSel)
        OnMenuSel(this);
}

void T_WoxMenuLabel::MenuItemClick(QAction* item)
{
    if (!item)
        return;
    item->setChecked(true);
    showChoice(item);
    if (OnMenuSel)
        OnMenuSel(this);
}

TObject* T_WoxMenuLabel::MenuObject() const
{
    if (QMenu* menu = DropDownMenu())
        for (QAction* a : menu->actions())
            if (a->isChecked())
                return menuLabelItemObject(a);
    return nullptr;
}

int TWoxMenuLabel::GetMenuIndex() const
{
    QMenu* menu = DropDownMenu();
    if (!menu)
        return -1;
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->isChecked())
            return i;
    return -1;
}

QString TWoxMenuLabel::GetMenuHint() const
{
    const int i = GetMenuIndex();
    return i < 0 ? QString() : DropDownMenu()->actions().at(i)->toolTip();
}

void TWoxMenuLabel::SetMenuPrefiks(const QString& value)
{
    prefix_ = value;
    SetMenuIndex(GetMenuIndex());
}
