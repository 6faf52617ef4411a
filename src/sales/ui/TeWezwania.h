#pragma once
// "Wezwania": the payment demands and interest notes of the main window's period and text filter,
// by tab: everything, demands, or records claiming interest only.
#include "ui/woxForm.h"

class QMenu;
class QTabBar;
class TwoxClickableLabel;
class TwoxGrid;

class TeWezwania : public TwoxForm {
    Q_OBJECT
public:
    enum { kwLp, kwData, kwNumer, kwKlient, kwNaleznosci, kwWplaty, kwDoZaplaty, kwOdsetki, kwKoszty, kwRazem, kwRozliczone,
           kwFaktura, kwZDnia, kwPlatnaDo };
    Q_INVOKABLE explicit TeWezwania(QWidget* owner = nullptr);
    ~TeWezwania() override;

    Q_INVOKABLE void Refill();
    void bWezwanieClick();
    void bNotaClick();
    void bKalkulatorOdsetkowyClick();
    void wykazClick();

    QTabBar* tsJakie = nullptr;
    TwoxGrid* sgW = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel *bWezwanie = nullptr, *bNota = nullptr, *bKalkulatorOdsetkowy = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool gotowe_ = false;
};
