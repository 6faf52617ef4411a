#include "ui/woxPanelGrida.h"

#include <QBoxLayout>

TWoxPanelGrida::TWoxPanelGrida(QWidget* parent) : TwoxLabelPanel(parent)
{
    SetLabelTypeSet(kDefaultLabelTypeSet);
}

void TWoxPanelGrida::SetBelka(TWoxBelkaFiltrujaca* Bar)
{
    if (Bar == belka_)
        return;
    belka_ = Bar;
    Relayout();
    Realign();
}

TWoxBelkaFiltrujaca* TWoxPanelGrida::GetBelka() const
{
    if (belka_)
        return belka_;
    if (TwoxForm* form = OwnerForm()) {
        const int kind = form->GetRefillKind();
        if (kind == 1 || kind == 2)
            return GlownaBelka;
    }
    return nullptr;
}

QString TWoxPanelGrida::GetDescription() const
{
    TWoxBelkaFiltrujaca* bar = GetBelka();
    return bar ? bar->GetOkresTekst() : QString();
}

TWoxPanelGrida* TWoxPanelGrida::WeWlasnymWierszu(QWidget* owner, QBoxLayout* uklad, int miejsce)
{
    auto* wiersz = new QHBoxLayout;
    wiersz->addStretch(1);
    auto* panel = new TWoxPanelGrida(owner);
    panel->setObjectName(QStringLiteral("panelGrida"));
    wiersz->addWidget(panel);
    uklad->insertLayout(miejsce, wiersz);
    return panel;
}

TWoxPanelGrida* TWoxPanelGrida::NadListe(QWidget* owner, QBoxLayout* uklad, TwoxGrid* grid, QMenu* menu)
{
    auto* panel = new TWoxPanelGrida(owner);
    panel->setObjectName(QStringLiteral("panelGrida"));
    uklad->insertWidget(uklad->indexOf(grid), panel);
    panel->SetGrid(grid);
    panel->SetMenu(menu);
    panel->Loaded();
    return panel;
}
