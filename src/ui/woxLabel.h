#pragma once
// The caption label of the labelled controls and the action labels of toolbars: a kind gives
// the caption, the glyph and, for the two "add" kinds, a coloured button face.
#include "ui/woxClickableLabel.h"

#include <QList>
#include <QPointer>

enum TwoxLabelType {
    ltNIC, ltDodaj, ltZmien, ltUsun, ltSklonuj, ltRozlicz, ltFakturuj, ltDrukuj, ltPDF, ltWyslij,
    ltWykaz, ltTabela, ltWiecej, ltJPK, ltKsieguj, ltFiskalizuj, ltWystaw, ltDodaj2, ltFiltrRodzaj,
    ltFiltrStatus, ltFiltrZaplata, ltData, ltWczesniej, ltPozniej, ltOpisDaty, ltUstawienia,
};

class TWoxLabel : public T_woxLabel {
    Q_OBJECT
public:
    explicit TWoxLabel(QWidget* parent = nullptr);

    TwoxLabelType LabelType() const { return labelType_; }
    virtual void SetLabelType(TwoxLabelType value);
    static QString LabelTypeCaption(TwoxLabelType kind);
    static TWoxGlyph LabelTypeGlyph(TwoxLabelType kind);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    void SetCheckGlyph(bool checked) { SetGlyph(checked ? b_Check_Yes : b_Check_No); }

protected:
    bool GlyphShiftsWhenPressed() const override { return labelType_ != ltWczesniej && labelType_ != ltPozniej; }

private:
    TwoxLabelType labelType_ = ltNIC;
    bool transparent_ = false;
};

// Rows of action labels kept by panels; a label freed elsewhere reads as nil.
class TwoxLabelList {
public:
    void Add(TWoxLabel* label) { items_.append(label); }
    int Count() const { return int(items_.size()); }
    TWoxLabel* GetItem(int index) const;
    void Clear() { items_.clear(); }

private:
    QList<QPointer<TWoxLabel>> items_;
};
