#include "ui/woxPanelFiltrow.h"

TWoxPanelFiltrow::TWoxPanelFiltrow(QWidget* parent) : TwoxLabelPanel(parent)
{
    SetElementTypeSet({etFiltr});
}

void TWoxPanelFiltrow::Loaded()
{
    TwoxLabelPanel::Loaded();
    SetOpcje(opcje_);
}

void TWoxPanelFiltrow::SetOpcje(TPanelFiltrowOpcje Value)
{
    opcje_ = Value;
    BeginUpdate();
    TwoxLabelTypeSet labels = LabelTypeSet();
    const bool data = Value.Contains(filtrData);
    labels.Set(ltFiltrRodzaj, Value.Contains(filtrRodzaj));
    labels.Set(ltFiltrStatus, Value.Contains(filtrStatus));
    labels.Set(ltFiltrZaplata, Value.Contains(filtrZaplata));
    labels.Set(ltData, data);
    labels.Set(ltWczesniej, data);
    labels.Set(ltPozniej, data);
    labels.Set(ltOpisDaty, data && Value.Contains(filtr_opisDaty));
    SetLabelTypeSet(labels);
    TwoxElementTypeSet elements = ElementTypeSet();
    elements.Set(etFiltr, Value.Contains(filtrTekst));
    SetElementTypeSet(elements);
    if (QWidget* field = FindElement(etFiltr))
        field->setVisible(Value.Contains(filtrTekst));
    EndUpdate();
}
