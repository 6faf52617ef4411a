#pragma once
// "Style wydruków" (the list of loaded print styles) and "Styl wydruków" (one style: its values
// in four property grids, choosers for fonts, colour, margins and pictures, and a page preview
// drawn to scale, 2 pixels a mm, whose half-size picture is kept as the style's thumbnail).
#include "ui/woxForm.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TwoxGrid;
class TwoxTempList;
class TWoxPanelGrida;
class QWidget;
class TStyl;
class TWoxLabel;
class TwoxPropGrid;

class TeStyl : public QDialog {
    Q_OBJECT
public:
    TeStyl(TStyl* Styl, bool ReadOnly, QWidget* parent = nullptr);
    ~TeStyl() override;

    // The window for a style, modal; true when closed by "Zapisz zmiany". No style: the error.
    static bool Pokaz(TStyl* Styl, bool ReadOnly);

    // Repaints the preview, the grid values and the chooser labels (the style's change callback
    // while the window is open).
    void Odswiez();
    // The font and colour labels: each description followed by "|Zmień".
    void OpisyCzcionek();
    void bGotoweClick();
    void bMarginesyPionClick();
    void bMarginesyPoziomClick();
    // The font choosers: title with bold (9-24 pt), text (8-12 pt), description with italic (8-12 pt).
    void bCzcionkaTytuluClick();
    void bCzcionkaTekstuClick();
    void bCzcionkaOpisuClick();
    // The RAL colour picker for the title colour; nothing chosen cancels silently.
    void bKolorCzcionkiTytuluClick();
    // The picture files; a cancelled dialog leaves the style unchanged.
    void bPlikLogoClick();
    void pPlikPoddrukuClick();

    // The page preview as painted: 420 × 594 pixels, 2 a millimetre of an A4 sheet.
    QImage ObrazPodgladu();

    QTabWidget* pc = nullptr;
    TwoxPropGrid* uStyl = nullptr;
    TwoxPropGrid* uCzcionki = nullptr;
    TwoxPropGrid* uStrona = nullptr;
    TwoxPropGrid* uLogo = nullptr;
    TWoxLabel* bCzcionkaTytulu = nullptr;
    TWoxLabel* bCzcionkaTekstu = nullptr;
    TWoxLabel* bCzcionkaOpisu = nullptr;
    TWoxLabel* bKolorCzcionkiTytulu = nullptr;
    TWoxLabel* bMarginesy_Pion = nullptr;
    TWoxLabel* bMarginesy_Poziom = nullptr;
    TWoxLabel* bPlikLogo = nullptr;
    TWoxLabel* pPlikPoddruku = nullptr;
    QCheckBox* cbPrzykladowa = nullptr;
    QPushButton* bGotowe = nullptr;
    QScrollArea* sb = nullptr;
    QWidget* pb = nullptr;

private:
    void zbudujSiatki();
    void ustawWidocznosc();
    void wybierzPlik(bool logo);
    TStyl* styl_;
    bool readOnly_;
};

class QMenu;

class TeStyle : public TwoxForm {
    Q_OBJECT
public:
    explicit TeStyle(QWidget* owner = nullptr);
    ~TeStyle() override;

    // Fills the list from the loaded styles.
    Q_INVOKABLE void Odswiez();
    // The style of the current row; none stops with the error.
    TStyl* WybranyStyl() const;

    TwoxGrid* sg = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    QMenu* pm = nullptr;

private:
    std::unique_ptr<TwoxTempList> lista_;   // the styles shown, not owned
};
