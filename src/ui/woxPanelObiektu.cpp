#include "ui/woxPanelObiektu.h"

namespace {

void remeasureObiektuLabel(TWoxLabel* label)
{
    label->SetAutoSize(false);
    label->SetAutoSize(true);
}

} // namespace

TWoxPanelObiektu::TWoxPanelObiektu(QWidget* parent) : TwoxLabelPanel(parent)
{
    SetLabelTypeSet({ltDodaj, ltZmien});
}

void TWoxPanelObiektu::Loaded()
{
    TwoxLabelPanel::Loaded();
    UpdateCaptions();
}

void TWoxPanelObiektu::SetCaptionDodaj(const QString& value)
{
    if (value == captionDodaj_)
        return;
    captionDodaj_ = value;
    UpdateCaptions();
    Relayout();
}

void TWoxPanelObiektu::SetCaptionDodaj2(const QString& value)
{
    if (value == captionDodaj2_)
        return;
    captionDodaj2_ = value;
    UpdateCaptions();
    Relayout();
}

void TWoxPanelObiektu::UpdateCaptions()
{
    const std::pair<TwoxLabelType, QString> rows[] = {{ltDodaj, captionDodaj_}, {ltDodaj2, captionDodaj2_}};
    for (const auto& [kind, caption] : rows)
        if (TWoxLabel* label = FindLabel(kind)) {
            label->SetCaption(caption.isEmpty() ? TWoxLabel::LabelTypeCaption(kind) : caption);
            remeasureObiektuLabel(label);
        }
}

void TWoxPanelObiektu::SetupLabel(TWoxLabel* Label)
{
    TwoxLabelPanel::SetupLabel(Label);
    if (!Label)
        return;
    const QString caption = Label->LabelType() == ltDodaj    ? captionDodaj_
                            : Label->LabelType() == ltDodaj2 ? captionDodaj2_
                                                             : QString();
    if (caption.isEmpty())
        return;
    Label->SetCaption(caption);
    remeasureObiektuLabel(Label);
    DesignRelayout();
}
