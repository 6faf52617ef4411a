#pragma once
// "Wezwanie do zapłaty": a payment demand's details, its recipient, the receivables and payments
// taken into account (added only while the demand is new), the interest computed into it and its
// printout. The interest note's window is the same window with the differences of a note.
#include "ui/woxForm.h"

class QTabWidget;
class QWidget;
class T_WezwanieBazowe;
class TNotaOdsetkowa;
class TWezwanieDoZaplaty;
class TWoxPanelDane;
class TwoxClickableLabel;
class TwoxEdge;
class TwoxGrid;
class TwoxPropGrid;
class QPlainTextEdit;
class QPushButton;

class TeWezwanieBazowe : public TwoxForm {
    Q_OBJECT
public:
    TeWezwanieBazowe(QWidget* owner, bool nota);
    ~TeWezwanieBazowe() override;

    void Ustaw(T_WezwanieBazowe* dokument) { dok_ = dokument; }
    T_WezwanieBazowe* Dokument() const { return dok_; }
    bool Nota() const { return nota_; }
    void FormShow();
    void bGotoweClick();
    void bDodajWplateClick();
    void bDodajNaleznoscClick();
    void lbObliczOdsetkiClick();
    void OdswiezObliczenia();
    void BudujSzczegoly();
    void WypelnijWpisy();
    // The panel's recipient into the document (a demand also freezes its compensation rate).
    void ZastosujPanel();

    QTabWidget* pc = nullptr;
    QWidget* tsDokument = nullptr;
    QWidget* tsObliczenia = nullptr;
    QWidget* tsWizualizacja = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    TWoxPanelDane* frame_kontrahent = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bDodajWplate = nullptr;
    TwoxClickableLabel* bDodajNaleznosc = nullptr;
    QPushButton* bGotowe = nullptr;
    QPlainTextEdit* mObliczenia = nullptr;
    TwoxClickableLabel* lbObliczOdsetki = nullptr;
    TwoxPropGrid* uOdsetki = nullptr;
    TwoxEdge* edgeFa = nullptr;

protected:
    bool pokazany_ = false;

private:
    T_WezwanieBazowe* dok_ = nullptr;
    bool nota_ = false;
};

class TeWezwanie : public TeWezwanieBazowe {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWezwanie(QWidget* owner = nullptr);
    static bool Edytuj(TWezwanieDoZaplaty& wezwanie);
    void tsObliczenieOdsetekShow() { OdswiezObliczenia(); }
};
