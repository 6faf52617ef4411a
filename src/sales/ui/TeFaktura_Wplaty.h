#pragma once
// The settlement of one invoice: its terms, the payments recorded against it, late interest and
// the demands sent about it. Payments go straight into the settlements store; "Gotowe" marks a
// fully paid invoice as settled on the date of its latest payment.
#include "ui/woxForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFaktura;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPageControl;
class TwoxPropGrid;

class TeFaktura_Wplaty : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFaktura_Wplaty(QWidget* owner = nullptr);
    ~TeFaktura_Wplaty() override;

    // Locks the invoice while the window is open; True on OK.
    static bool Edytuj(TFaktura& dokument);

    void Ustaw(TFaktura* dokument);
    void FormShow();
    void WypelnijWplaty();
    void ZbudujSzczegoly();
    void ZbudujOdsetki();
    void ZbudujWindykacje();
    // The invoice's demands and interest notes of the demands store, under the hourglass.
    void WypelnijWezwania();
    void DodajWplateClick();
    // A card or BLIK payment of the document, made in its window.
    void PlatnoscKartaClick();
    void ZmienClick();
    void UsunClick();
    void ObliczOdsetkiClick();
    void bGotoweClick();

    TwoxPageControl* pc = nullptr;
    QWidget *tsPlatnosci = nullptr, *tsOdsetki = nullptr, *tsWindykacja = nullptr;
    TwoxPropGrid *szczegoly = nullptr, *odsetki = nullptr, *windykacja = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgWezwania = nullptr;
    QPlainTextEdit* mOdsetki = nullptr;
    TwoxClickableLabel *lbDodaj = nullptr, *lbKarta = nullptr, *lbOdswiez = nullptr, *lbFundusze = nullptr,
                       *lbOblicz = nullptr, *lbWezwanie = nullptr, *lbNota = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TFaktura* dok_ = nullptr;
    bool wypelniony_ = false;
};
