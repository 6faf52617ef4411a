#pragma once
// "Style wydruków" (the list of loaded print styles) and "Styl wydruków" (one style: its
// fonts, colour, margins and pictures, with a page preview drawn to scale, 2 pixels a mm).
#include "ui/woxForm.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
class TStyl;

class TeStyl : public QDialog {
    Q_OBJECT
public:
    TeStyl(TStyl* Styl, bool ReadOnly, QWidget* parent = nullptr);
    ~TeStyl() override;

    // The window for a style, modal; true when closed by "Zapisz zmiany". No style: the error.
    static bool Pokaz(TStyl* Styl, bool ReadOnly);

    // Refills the labels and repaints the preview (the style's change callback while open).
    void Odswiez();
    void bGotoweClick();
    void bMarginesyPionClick();
    void bMarginesyPoziomClick();

    QLabel* lbOpis = nullptr;
    QPushButton* bMarginesy_Pion = nullptr;
    QPushButton* bMarginesy_Poziom = nullptr;
    QPushButton* bGotowe = nullptr;
    QWidget* pb = nullptr;

private:
    TStyl* styl_;
    bool readOnly_;
};

class QMenu;

class TeStyle : public TwoxForm {
    Q_OBJECT
public:
    explicit TeStyle(QWidget* owner = nullptr);

    // Fills the list from the loaded styles.
    Q_INVOKABLE void Odswiez();
    // The style of the current row; none stops with the error.
    TStyl* WybranyStyl() const;

    QTableWidget* sg = nullptr;
    QMenu* pm = nullptr;
};
