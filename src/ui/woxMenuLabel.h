#pragma once
// A label that opens a menu of choices and shows the chosen one in its caption, after an
// optional prefix ("Rodzaj: faktury").
#include "ui/woxLabel.h"

#include <QStringList>
#include <functional>

class TCustomWoxStrings;
class TObject;
class QAction;

class T_WoxMenuLabel : public TWoxLabel {
    Q_OBJECT
public:
    explicit T_WoxMenuLabel(QWidget* parent = nullptr);
    ~T_WoxMenuLabel() override;

    // Items become radio entries carrying their objects; every thirtieth starts a new column.
    virtual void FillMenu(const TCustomWoxStrings& items, int index, const QString& prefix,
                          std::function<void(T_WoxMenuLabel*)> handler);
    virtual void FillMenuFromArray(const QStringList& items, int index, const QString& prefix,
                                   std::function<void(T_WoxMenuLabel*)> handler);
    // Checks item I and shows it; calls OnMenuSel even when there is no such item.
    virtual void SetMenuIndex(int index);
    virtual void MenuItemClick(QAction* item);

    QString MenuPrefiks() const { return prefix_; }
    // The object of the checked item, nil when none.
    TObject* MenuObject() const;

    std::function<void(T_WoxMenuLabel*)> OnMenuSel;

    static constexpr int kItemsPerColumn = 30;

protected:
    QString prefix_;

private:
    void showChoice(QAction* item);
    QMenu* ownMenu_ = nullptr;
};

class TWoxMenuLabel : public T_WoxMenuLabel {
    Q_OBJECT
public:
    using T_WoxMenuLabel::T_WoxMenuLabel;
    int GetMenuIndex() const;
    int MenuIndex() const { return GetMenuIndex(); }
    QString GetMenuHint() const;
    // Keeps the prefix and shows the current choice again (OnMenuSel runs).
    void SetMenuPrefiks(const QString& value);
};
