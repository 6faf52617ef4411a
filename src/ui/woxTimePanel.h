#pragma once
// The time drop-down: a time picker and a tick under a time field, or a small modal dialog.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QPointer>
#include <functional>

class QTimeEdit;
class TwoxClickableLabel;
class TwoxPanel;

class TeWoxTimePanel : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxTimePanel(QWidget* owner = nullptr);

    static TDateTime Wybierz(QWidget* edit, TDateTime value);
    static bool Pokaz(QWidget* owner);
    static bool Execute() { return Pokaz(nullptr); }
    static std::function<void(TeWoxTimePanel*)> BeforeShowHook;

    TDateTime DataCzas() const;
    void SetDataCzas(TDateTime value);
    bool Sekundy() const { return sekundy_; }
    void SetSekundy(bool value);
    bool EscCloses = false;
    bool WyborCloses = false;
    QWidget* Attached() const { return attached_; }
    void Attach(QWidget* control);

    void Zatwierdz();
    void Anuluj();
    void DoDeactivate() override;

    TwoxPanel* pDate = nullptr;
    QTimeEdit* eTime = nullptr;
    TwoxClickableLabel* bGotowe = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);

    bool sekundy_ = false;
    QPointer<QWidget> attached_;
};
