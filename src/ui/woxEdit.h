#pragma once
// The labelled edit: a single-line field whose kind decides what its text means, how a typed
// value is read and written, how the text is checked and what the side button does; with a
// caption label, a bottom caption, a placeholder, a state-coloured rounded frame, a required
// mark for the form's check and a delayed change for filter fields.
#include "ui/woxEditKinds.h"
#include "ui/woxForm.h"
#include "ui/woxLabel.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <functional>

class QPlainTextEdit;
class QTimer;
class TwoxButton;
class T_Slownik;
class TKlasyfikacja;
class TCustomWoxStrings;
class TWoxStrings;
class TObject;

// The identifier text a document window offers for dropping into an edit.
extern QString DraggedText;

constexpr TColor kEditErrorColor = 0x4AD6FF;
constexpr TColor kEditReadOnlyColor = 0xF9F9F9;
constexpr TColor kEditRequiredEmptyColor = 0x1A3FCB;
constexpr TColor kEditRequiredFilledColor = 0x009376;

class T_woxEdit : public QLineEdit, public TwoxRequiredField {
    Q_OBJECT
public:
    explicit T_woxEdit(QWidget* parent = nullptr);
    T_woxEdit(QWidget* parent, TWoxEditType kind);
    ~T_woxEdit() override;

    // What a form does after it has set the stored properties.
    virtual void Loaded();

    // --- Kind and typed value
    TWoxEditType EditType() const { return editType_; }
    virtual void SetEditType(TWoxEditType value);
    TWoxDatetype DateType() const { return dateType_; }
    void SetDateType(TWoxDatetype value);
    TAlgoKind Algo() const { return algo_; }
    void SetAlgo(TAlgoKind value);
    virtual Currency GetValue() const;
    virtual void SetValue(Currency value);
    Currency Value() const { return GetValue(); }
    TDateTime GetDate() const;
    void SetDate(TDateTime value);
    virtual bool GetChecked() const { return checked_; }
    virtual void SetChecked(bool value);
    virtual QVariant GetValueVariant() const { return text(); }
    virtual void SetValueVariant(const QVariant& value) { setText(value.toString()); }

    // --- Look
    bool Button() const;
    void SetButton(bool value);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int value);
    bool ButtonRight() const { return buttonRight_; }
    void SetButtonRight(bool value);
    TWoxGlyph Glyph() const { return glyph_; }
    void SetGlyph(TWoxGlyph value);
    TwoxButton* SideButton() const;
    TColor Color() const { return normalColor_; }
    void SetColor(TColor value);
    // A status field's own colour, taken as it is, even the amber that otherwise marks invalid
    // text (SetColor keeps that for the error state).
    void SetKolorStanu(TColor value);
    TColor NormalColor() const { return normalColor_; }
    // The background painted now (read-only grey, amber while invalid, else the colour).
    TColor StateColor() const { return stateColor_; }
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int value);
    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int value) { borderRadius_ = value; update(); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor value) { borderColor_ = value; update(); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    QString EmptyText() const { return emptyText_; }
    void SetEmptyText(const QString& value) { emptyText_ = value; update(); }
    TColor EmptyBackColor() const { return emptyBackColor_; }
    void SetEmptyBackColor(TColor value) { emptyBackColor_ = value; update(); }
    bool SzaryReadOnly() const { return szaryReadOnly_; }
    void SetSzaryReadOnly(bool value);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value);
    bool Required() const { return required_; }
    void SetRequired(bool value) { required_ = value; update(); }
    bool Multiline() const { return multiline_; }
    void SetMultiline(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool value);
    bool TimerMode() const { return timerMode_; }
    void SetTimerMode(bool value) { timerMode_ = value; }
    // The frame colour of the current state.
    TColor FrameColor() const;

    TwoxColor woxColor() const { return ColorToWoxColor(normalColor_); }
    void SetwoxColor(TwoxColor v) { if (v != c_Nieznany) SetColor(WoxColorToColor(v)); }
    TwoxColor woxBorderColor() const { return ColorToWoxColor(borderColor_); }
    void SetwoxBorderColor(TwoxColor v) { if (v != c_Nieznany) SetBorderColor(WoxColorToColor(v)); }

    // --- Captions
    bool Labeled() const { return labeled_; }
    void SetLabeled(bool value);
    QString LabelCaption() const { return labelCaption_; }
    void SetLabelCaption(const QString& value);
    bool LabelKMG() const { return labelKMG_; }
    void SetLabelKMG(bool value);
    TWoxGlyph LabelGlyph() const { return labelGlyph_; }
    void SetLabelGlyph(TWoxGlyph value);
    TLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TLabelPosition value);
    int LabelSpacing() const { return labelSpacing_; }
    void SetLabelSpacing(int value);
    int LabelInnerBorder() const { return labelInnerBorder_; }
    void SetLabelInnerBorder(int value);
    TColor LabelFontColor() const { return labelFontColor_; }
    void SetLabelFontColor(TColor value);
    bool BottomLabeled() const { return bottomLabeled_; }
    void SetBottomLabeled(bool value);
    QString BottomLabelCaption() const { return bottomLabelCaption_; }
    void SetBottomLabelCaption(const QString& value);
    TAlignment BottomLabelAlignment() const { return bottomLabelAlignment_; }
    void SetBottomLabelAlignment(TAlignment value);
    TWoxGlyph BottomLabelGlyph() const { return bottomLabelGlyph_; }
    void SetBottomLabelGlyph(TWoxGlyph value);
    int BottomLabelSpacing() const { return bottomLabelSpacing_; }
    void SetBottomLabelSpacing(int value);
    TColor BottomLabelFontColor() const { return bottomLabelFontColor_; }
    void SetBottomLabelFontColor(TColor value);
    TColor BottomLabelColor() const { return bottomLabelColor_; }
    void SetBottomLabelColor(TColor value);
    TWoxLabel* CaptionLabel() const { return label_; }
    TWoxLabel* BottomLabel() const { return bottomLabel_; }

    // --- Bindings
    void SetSlownik(T_Slownik* dictionary);
    T_Slownik* Slownik() const { return slownik_; }
    void SetKlasyfikacja(TKlasyfikacja* classification);
    virtual void SetItems(TCustomWoxStrings* items);
    virtual TCustomWoxStrings* GetItems();
    void SelectItem(int index);
    int SelIndex() const { return selIndex_; }
    bool ItemNamesInText = false;
    bool ItemNamesInList = false;

    // --- Drag and drop of identifiers
    bool Accepts() const { return accepts_; }
    void SetAccepts(bool value);
    QSet<TAlgoKind> AcceptKinds;
    bool DragOverText() const;
    bool DragDropText();

    // --- State queries and texts for messages
    bool HasError() const;
    bool IsFilled() const override;
    bool CanEdit() const override;
    bool IsRequired() const override { return required_; }
    QString FieldCaption() const override;
    QString RequirementText() const override { return Requirements(); }
    virtual QString Requirements() const;
    bool WasEntered() const { return enterCount_ > 0; }
    bool HasCalculator() const { return EditHasCalculator(editType_); }
    bool IsDateKind() const { return editType_ == editDate; }
    bool IsTextKind() const { return EditIsTextKind(editType_); }
    bool IsIdle() const;
    void SetIdle(bool value);
    QString DisplayName() const;
    virtual QString GetEmptyText() const { return emptyText_; }
    bool IsButtonActionRunning() const { return busy_; }

    // --- Actions
    virtual void ButtonAction();
    void ButtonClick();
    virtual void RebuildLayout();
    void PlaceButton();
    void UpdateState();
    void UpdateLabels();
    void UpdateTextRect();
    void UpdateTextArea();
    void BeginUpdate();
    void EndUpdate(bool reset = false);
    void LabelClick();
    void BottomLabelClick();

    // The delayed change of filter fields. The delay is measured on the program clock, so a
    // test may move a fixed clock on and then ask the field to look again.
    void RestartChangeTimer(bool start);
    int ChangeTimerInterval() const { return changeInterval_; }
    bool ChangeTimerRunning() const { return changeDue_.isValid(); }
    void CheckChangeTimer();

    std::function<void(T_woxEdit*)> OnChange;
    std::function<void(T_woxEdit*)> OnButtonClick;
    std::function<void(T_woxEdit*)> OnLabelClick;
    std::function<void(T_woxEdit*)> OnBottomLabelClick;
    std::function<void(T_woxEdit*)> OnAccepted;

protected:
    virtual void ChangeHook() {}
    virtual QMargins GetTextMargins() const;
    // The kind's alignment unless the subclass keeps its own.
    virtual bool KeepsOwnAlignment() const { return false; }
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void fireChange();
    void applyKindLayout();
    // A child that takes the focus for the edit counts the entry as the edit's own.
    void CountEntry() { ++enterCount_; }
    bool loading_ = false;

private:
    void init(TWoxEditType kind);
    void onTextChanged(const QString& text);
    void addToDictionary();
    void applyStateColour(TColor colour);
    void updateCaptionLabel();
    void updateBottomLabel();
    void makeRoomForCaption();
    void setCheckedState(bool value, bool notify);

    TWoxEditType editType_ = editText;
    TWoxDatetype dateType_ = dateDate;
    TAlgoKind algo_ = kAlgoNic;
    bool checked_ = false;
    // The rate a VAT edit was given and the text it showed for it: a technical rate (-100 of the
    // 0 % kinds) shows as no text, which read back would be 23 %.
    Currency shownValue_;
    QString shownText_;
    bool hasShownValue_ = false;
    // Cleared by the button's own end, also when it goes with this edit's children (a
    // handler written into the edit then would write into a destroyed object).
    QPointer<TwoxButton> button_;
    bool buttonOn_ = false;
    int buttonWidth_ = 24;
    bool buttonRight_ = true;
    TWoxGlyph glyph_ = b_None;
    TColor normalColor_ = clWhite;
    TColor stateColor_ = clWhite;
    int innerBorder_ = 0;
    int borderRadius_ = 4;
    TColor borderColor_ = clSilver;
    TAlignment alignment_ = taLeftJustify;
    QString emptyText_;
    TColor emptyBackColor_ = clNone;
    bool szaryReadOnly_ = true;
    bool required_ = false;
    bool multiline_ = false, wordWrap_ = true, wantReturns_ = false;
    bool timerMode_ = false;
    bool labeled_ = false;
    QString labelCaption_;
    bool labelKMG_ = false;
    TWoxGlyph labelGlyph_ = b_None;
    TLabelPosition labelPosition_ = lpAbove;
    int labelSpacing_ = 0, labelInnerBorder_ = 0;
    TColor labelFontColor_ = clNone;
    bool bottomLabeled_ = false;
    QString bottomLabelCaption_;
    TAlignment bottomLabelAlignment_ = taRightJustify;
    TWoxGlyph bottomLabelGlyph_ = b_None;
    int bottomLabelSpacing_ = 0;
    TColor bottomLabelFontColor_ = clNone, bottomLabelColor_ = clNone;
    QPointer<TWoxLabel> label_;
    QPointer<TWoxLabel> bottomLabel_;
    T_Slownik* slownik_ = nullptr;
    TKlasyfikacja* klasyfikacja_ = nullptr;
    TCustomWoxStrings* items_ = nullptr;
    int selIndex_ = 0;
    int updateCount_ = 0;
    int enterCount_ = 0;
    bool busy_ = false;
    bool accepts_ = false;
    bool settingText_ = false;
    QTimer* changeTimer_ = nullptr;
    QDateTime changeDue_;
    int changeInterval_ = 0;
};

// --- The published subclasses that forms place.

class TwoxEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxEdit(QWidget* parent = nullptr);
    // An edit with its caption above it, checked as the given identifier kind (0: none) and
    // limited to maxLen characters (0: no limit).
    static TwoxEdit* Opisany(QWidget* parent, const QString& caption, int algo = 0, int maxLen = 0);
};

class TwoxFiltrEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxFiltrEdit(QWidget* parent = nullptr);
};

class TwoxCzytnikEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxCzytnikEdit(QWidget* parent = nullptr);
};

class TwoxCalcEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxCalcEdit(QWidget* parent = nullptr);
    bool ZlGr() const { return zlGr_; }
    void SetZlGr(bool value);
    void Loaded() override;
    bool IsFilled() const override { return GetValue() != Currency(); }
    QString Requirements() const override;
    QVariant GetValueVariant() const override { return QVariant::fromValue(GetValue().toDouble()); }
    void SetValueVariant(const QVariant& value) override { SetValue(Currency::fromDouble(value.toDouble())); }

protected:
    bool KeepsOwnAlignment() const override { return true; }

private:
    bool zlGr_ = false;
};

class TwoxIntEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxIntEdit(QWidget* parent = nullptr);
    int IntValue() const;
    void SetIntValue(int value);
    Currency GetValue() const override { return Currency::fromInt(IntValue()); }
    void SetValue(Currency value) override;
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    // The plural words of the in-field caption; a change repaints it.
    QString OdmianaJeden() const { return odmianaJeden_; }
    void SetOdmianaJeden(const QString& value) { setOdmiana(odmianaJeden_, value); }
    QString OdmianaKilka() const { return odmianaKilka_; }
    void SetOdmianaKilka(const QString& value) { setOdmiana(odmianaKilka_, value); }
    QString OdmianaWiele() const { return odmianaWiele_; }
    void SetOdmianaWiele(const QString& value) { setOdmiana(odmianaWiele_, value); }
    QString OdmianaZadne() const { return odmianaZadne_; }
    void SetOdmianaZadne(const QString& value) { setOdmiana(odmianaZadne_, value); }
    bool OdmianaPokazLiczbe() const { return odmianaPokazLiczbe_; }
    void SetOdmianaPokazLiczbe(bool value)
    {
        if (value != odmianaPokazLiczbe_) {
            odmianaPokazLiczbe_ = value;
            update();
        }
    }
    QString PluralCaption() const;
    void Loaded() override;
    bool IsFilled() const override;
    QString Requirements() const override { return EditIntRequirements(min_, max_); }
    QVariant GetValueVariant() const override { return IntValue(); }
    void SetValueVariant(const QVariant& value) override { SetIntValue(value.toInt()); update(); }

protected:
    bool KeepsOwnAlignment() const override { return true; }
    void paintEvent(QPaintEvent* event) override;

private:
    int baseInt() const;
    void setOdmiana(QString& field, const QString& value)
    {
        if (value != field) {
            field = value;
            update();
        }
    }
    int min_ = 0, max_ = 0;
    QString odmianaJeden_, odmianaKilka_, odmianaWiele_, odmianaZadne_;
    bool odmianaPokazLiczbe_ = false;
};

class TwoxDateEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxDateEdit(QWidget* parent = nullptr);
    bool Termin() const { return termin_; }
    void SetTermin(bool value);
    bool Stosunek() const { return stosunek_; }
    void SetStosunek(bool value) { stosunek_ = value; update(); }
    QString ExtraCaption() const;
    void Loaded() override;
    bool IsFilled() const override { return GetDate() != 0; }
    QString Requirements() const override { return EditDateRequirements(DateType()); }
    QVariant GetValueVariant() const override { return GetDate(); }
    void SetValueVariant(const QVariant& value) override { SetDate(value.toDouble()); }

protected:
    bool KeepsOwnAlignment() const override { return true; }
    void ChangeHook() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool termin_ = false, stosunek_ = false;
};

class TwoxTimeEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxTimeEdit(QWidget* parent = nullptr);
    TDateTime GetTime() const;
    void SetTime(TDateTime value);
    void Loaded() override;
    QString Requirements() const override { return QStringLiteral("czas"); }
    QVariant GetValueVariant() const override { return GetTime(); }
    void SetValueVariant(const QVariant& value) override { SetTime(value.toDouble()); }
};

class TwoxCheckboxEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxCheckboxEdit(QWidget* parent = nullptr);
    bool BoolValue() const { return GetChecked(); }
    void SetBoolValue(bool value);
    void Loaded() override;
    bool IsFilled() const override { return true; }
    QString Requirements() const override { return {}; }
    QVariant GetValueVariant() const override { return GetChecked(); }
    void SetValueVariant(const QVariant& value) override { SetBoolValue(value.toBool()); }

protected:
    QMargins GetTextMargins() const override;
    void keyPressEvent(QKeyEvent* event) override;
};

class TwoxDropListEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxDropListEdit(QWidget* parent = nullptr);
    ~TwoxDropListEdit() override;
    bool InnerList() const { return innerList_; }
    void SetInnerList(bool value) { innerList_ = value; }
    void SetItems(TCustomWoxStrings* items) override;
    TCustomWoxStrings* GetItems() override;
    QString GetSelText();
    void SetSelText(const QString& text);
    TObject* GetSelObject();
    void SetSelObject(TObject* object);
    void Loaded() override;

private:
    bool innerList_ = false;
    TWoxStrings* ownList_ = nullptr;
};

// Several lines: a multi-line box inside the edit's frame shows and takes the text, and Enter
// breaks the line there (no window's default button gets it). The edit's own text follows the
// box with CR LF between the lines, so text(), setText() and the captions work as for any edit.
class TwoxMemoEdit : public T_woxEdit {
    Q_OBJECT
public:
    explicit TwoxMemoEdit(QWidget* parent = nullptr);
    void SetText(const QString& value);
    // The text's lines, read again on every call.
    QStringList GetLines() const;
    void SetLines(const QStringList& lines);
    void Loaded() override;
    bool IsFilled() const override { return !text().isEmpty(); }
    QPlainTextEdit* Memo() const { return memo_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeMemo();
    void memoChanged();
    void textSet(const QString& text);
    QPlainTextEdit* memo_ = nullptr;
    bool syncing_ = false;
};

// Before a window stores what was typed: a money field whose text reads as no amount is refused
// (its field takes the focus and the message names it), so such a text is never stored as 0.
void SprawdzKwotyOkna(const QWidget* okno);
