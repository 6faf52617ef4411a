#pragma once
// The base of the panels that show one party record (the party data panel, the payment panel
// of the document windows). The panel owns a copy of the record; the object it is attached to
// takes the copy back when the panel reports a change.
#include "core/woxBaseObject.h"
#include "core/woxDane.h"
#include "ui/woxForm.h"
#include "ui/woxPanel.h"

#include <functional>
#include <memory>

class TWoxBaseDanePanel : public TWoxBasePanel, public IDanePanel {
    Q_OBJECT
public:
    explicit TWoxBaseDanePanel(QWidget* parent = nullptr);
    ~TWoxBaseDanePanel() override;

    QString DanePusteText() const { return danePusteText_; }
    virtual void SetDanePusteText(const QString& value);
    TColor DanePusteColor() const { return danePusteColor_; }
    virtual void SetDanePusteColor(TColor value);
    TColor DaneNiepelneColor() const { return daneNiepelneColor_; }
    virtual void SetDaneNiepelneColor(TColor value);
    // Fired with the panel as sender after an edit of its own record, with no sender after a
    // new record was set.
    std::function<void(QObject* sender)> OnChange;

    TDane* Dane() const { return dane_.get(); }
    TWoxBaseObject* AttachedObject() const { return object_; }
    bool Modified() const { return modified_; }

    // A fresh copy of record becomes the panel's record.
    virtual void SetDane(const TDane* record);
    // Shows the record; nothing in the base.
    virtual void ShowDane() {}
    virtual QString GetSummary() const;
    bool IsEmpty() const override;
    // The panel's own record was edited.
    virtual void DaneChanged();
    virtual void SetModified(bool value);
    // The object whose party the panel edits, and that party; neither marks the object nor fires.
    virtual void AttachObject(TWoxBaseObject* object, const TDane* record);

    // IDanePanel: how an object hands its party over and takes it back.
    void ShowDane(TWoxBaseObject* dane, TWoxBaseObject* object) override;
    bool IsDaneChanged() const override { return modified_; }
    TWoxBaseObject* PanelDane() override { return dane_.get(); }
    // Hidden by its window, not merely on a page or in a window not shown yet.
    bool PanelWidoczny() const override { return !isHidden(); }

private:
    std::unique_ptr<TDane> dane_;
    TWoxBaseObject* object_ = nullptr;
    bool modified_ = false;
    bool loading_ = false;
    QString danePusteText_;
    TColor danePusteColor_ = clNone;
    TColor daneNiepelneColor_ = clNone;
};
