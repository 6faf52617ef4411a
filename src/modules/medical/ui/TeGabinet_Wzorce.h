#pragma once
// The module window "Gabinet - Wzorce": the visit, procedure and referral templates of the
// office; new templates, editing and prints, and a new visit or referral for a patient from the
// selected template.
#include "ui/woxForm.h"

#include <memory>

class QMenu;
class QPushButton;
class TWoxBaseObject;
class TwoxGrid;
class TwoxTempList;

class TeGabinet_Wzorce : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeGabinet_Wzorce(QWidget* owner = nullptr);
    ~TeGabinet_Wzorce() override;

    Q_INVOKABLE void Refill();
    void NowaWizytaClick();
    void NowyZabiegClick();
    void NoweSkierowanieClick();
    void EdytujClick();
    // "Nowy z tego wzorca": the new visit or referral, nil when cancelled or refused.
    TWoxBaseObject* NowyZWzorca();

    TwoxGrid* sg = nullptr;
    QPushButton *bNowy = nullptr, *woxClickableLabel2 = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
