#pragma once
// The toolbar panel of a module's list: a label panel bound to the list grid that also knows
// the period filter bar the list follows, so that its description (the second heading line of
// a printed list) names the period shown.
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxLabelPanel.h"

class QBoxLayout;
class QMenu;

class TWoxPanelGrida : public TwoxLabelPanel {
    Q_OBJECT
public:
    // Print, PDF, send, list and more.
    static constexpr TwoxLabelTypeSet kDefaultLabelTypeSet = {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej};

    explicit TWoxPanelGrida(QWidget* parent = nullptr);
    // A list's panel made in the owner and put right above its grid in the layout, bound to the
    // grid and its popup menu.
    static TWoxPanelGrida* NadListe(QWidget* owner, QBoxLayout* uklad, TwoxGrid* grid, QMenu* menu);
    // A list's panel on a row of its own at the right, for windows whose command rows are full;
    // the row goes at the given place in the layout (at its end by default). The caller binds it.
    static TWoxPanelGrida* WeWlasnymWierszu(QWidget* owner, QBoxLayout* uklad, int miejsce = -1);

    TWoxBelkaFiltrujaca* Belka() const { return belka_; }
    void SetBelka(TWoxBelkaFiltrujaca* Bar);
    // The bar in force: its own, else the main window's bar on a module list window.
    TWoxBelkaFiltrujaca* GetBelka() const;
    QString GetDescription() const override;
    // A window description keeps the label set only when it differs from the default.
    bool LabelTypeSetStored() const { return LabelTypeSet() != kDefaultLabelTypeSet; }

private:
    QPointer<TWoxBelkaFiltrujaca> belka_;
};
