#pragma once
// The check list: a rounded border, bulk checking, the checked items' texts joined with a
// separator, and a single-choice mode in which checking an item unchecks the others.
#include "ui/woxColor.h"

#include <QListWidget>
#include <functional>

class TObject;

class TWoxCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TWoxCheckListBox(QWidget* parent = nullptr);

    int AddItem(const QString& text, TObject* object = nullptr, bool checked = false);
    QString ItemString(int index) const;
    TObject* ItemObject(int index) const;
    bool IsChecked(int index) const;
    void SetCheckedAt(int index, bool checked);

    virtual void CheckAllFrom(int index);
    virtual void UncheckAllFrom(int index);
    int CheckedCount() const;
    QString GetCheckedText() const;
    QString GetSelText() const;
    TObject* GetSelObject() const;
    void SetSelObject(TObject* object);
    bool TrybZaznaczania() const { return tryb_; }
    void SetTrybZaznaczania(bool value);
    // The single-choice check handler: only the selected item stays checked.
    void CheckOnlySelected();

    QString CheckSeparator;
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int v);
    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int v) { borderRadius_ = v; update(); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { borderColor_ = v; update(); }
    bool BorderSingle() const { return borderSingle_; }
    void SetBorderSingle(bool v) { borderSingle_ = v; update(); }

    // Fired by a user's check click, and once by a bulk change from the first item (no sender).
    std::function<void(TWoxCheckListBox*)> OnClickCheck;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onItemChanged(QListWidgetItem* item);

    bool tryb_ = false;
    bool checkOnlySelected_ = false;
    bool bulk_ = false;
    int innerBorder_ = 4;
    int borderRadius_ = 4;
    TColor borderColor_ = 12632256;
    bool borderSingle_ = true;
};
