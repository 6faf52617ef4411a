#pragma once
// A label panel preset for a list of objects: "add" and "change", with captions of the window's
// own for the two add labels.
#include "ui/woxLabelPanel.h"

class TWoxPanelObiektu : public TwoxLabelPanel {
    Q_OBJECT
public:
    explicit TWoxPanelObiektu(QWidget* parent = nullptr);

    void Loaded() override;

    QString CaptionDodaj() const { return captionDodaj_; }
    void SetCaptionDodaj(const QString& value);
    QString CaptionDodaj2() const { return captionDodaj2_; }
    void SetCaptionDodaj2(const QString& value);
    void UpdateCaptions();

protected:
    void SetupLabel(TWoxLabel* Label) override;

private:
    QString captionDodaj_, captionDodaj2_;
};
