#pragma once
// A label that shows one field of a data source as mini-HTML: an optional field caption, the
// formatted value, tick glyphs for yes/no fields, "- brak -" for an empty data set and the
// record count when no field is bound. The database windows adapt their queries to the two
// small interfaces below, so this library needs no database driver.
#include "ui/woxAlign.h"
#include "ui/woxColor.h"
#include "ui/woxTextDraw.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

enum TwoxFieldKind { fkString, fkBoolean, fkInteger, fkFloat, fkCurrency, fkDateTime, fkAutoInc, fkVariant, fkBlob, fkMemo };

// One field of the current record.
class TwoxDataField {
public:
    virtual ~TwoxDataField() = default;
    virtual QString FieldName() const = 0;
    virtual QString DisplayName() const { return FieldName(); }
    virtual TwoxFieldKind Kind() const = 0;
    // Null for a missing value. Money as Currency or a number, dates as the day count, BLOBs
    // as bytes.
    virtual QVariant Value() const = 0;
    virtual QString AsString() const;
    virtual QString DisplayText() const { return AsString(); }
    // The yes/no texts of a Boolean field ("tak;nie"); empty for none.
    virtual QString DisplayValues() const { return {}; }
    virtual int Tag() const { return 0; }
};

class TwoxDataSource {
public:
    virtual ~TwoxDataSource() = default;
    virtual QString Name() const = 0;
    virtual bool Active() const = 0;
    virtual int RecordCount() const = 0;
    // Nil when the data set has no such field.
    virtual TwoxDataField* FieldByName(const QString& name) = 0;
};

class TwoxDBText : public QWidget {
    Q_OBJECT
public:
    explicit TwoxDBText(QWidget* parent = nullptr);

    TwoxDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TwoxDataSource* value);
    QString DataField() const { return dataField_; }
    void SetDataField(const QString& value);
    TwoxDataField* Field() const;

    bool GlyphOnly() const { return glyphOnly_; }
    void SetGlyphOnly(bool value) { setOption(glyphOnly_, value); }
    bool GlyphCheckOnly() const { return glyphCheckOnly_; }
    void SetGlyphCheckOnly(bool value) { setOption(glyphCheckOnly_, value); }
    bool FieldCaption() const { return fieldCaption_; }
    void SetFieldCaption(bool value) { setOption(fieldCaption_, value); }
    bool Link() const { return link_; }
    void SetLink(bool value);
    bool AutoLink() const { return autoLink_; }
    void SetAutoLink(bool value);
    bool AutoFormat() const { return autoFormat_; }
    void SetAutoFormat(bool value) { setOption(autoFormat_, value); }
    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& value);
    TAlign Align() const { return GetAlign(this); }
    void SetAlign(TAlign value) { ::SetAlign(this, value); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { setOption(autoSize_, value); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value) { setOption(wordWrap_, value); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { setOption(transparent_, value); }
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool Hover() const { return hover_; }

    std::function<void(TwoxDBText*)> OnClick;

    // The field's value as shown ("- brak -" for an empty data set).
    QString ValueText() const;
    // The mini-HTML text drawn; with AutoLink it also decides Link.
    QString HtmlText();
    // The plain text the label's size and hint go by.
    QString GetLabelText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setOption(bool& field, bool value);
    void setHover(bool value);

    TwoxDataSource* dataSource_ = nullptr;
    QString dataField_;
    bool glyphOnly_ = false, glyphCheckOnly_ = false, fieldCaption_ = false;
    bool link_ = false, autoLink_ = false, autoFormat_ = false;
    QString displayFormat_;
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true, wordWrap_ = false, transparent_ = true;
    TColor color_ = clWhite;
    bool hover_ = false;
};
