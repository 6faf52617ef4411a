#pragma once
// The one-line toolbar above a module's list: action labels in a fixed order, an optional text
// filter, a period selector and filter menus flush right. It follows the selection of the grid
// it serves and enables each action from the grid's state and the handlers the window gave.
#include "ui/woxForm.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxMenuDat.h"
#include "ui/woxPanel.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <functional>

class T_woxEdit;
class TWoxBaseObject;

// A set of label kinds, one bit per kind (the bit numbers are the kinds' ordinal values).
class TwoxLabelTypeSet {
public:
    constexpr TwoxLabelTypeSet() = default;
    constexpr TwoxLabelTypeSet(std::initializer_list<TwoxLabelType> kinds)
    {
        for (TwoxLabelType k : kinds)
            bits_ |= 1u << k;
    }
    static constexpr TwoxLabelTypeSet FromInt(unsigned bits)
    {
        TwoxLabelTypeSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr unsigned ToInt() const { return bits_; }
    constexpr bool Contains(TwoxLabelType k) const { return bits_ & (1u << k); }
    constexpr void Include(TwoxLabelType k) { bits_ |= 1u << k; }
    constexpr void Exclude(TwoxLabelType k) { bits_ &= ~(1u << k); }
    constexpr void Set(TwoxLabelType k, bool on) { on ? Include(k) : Exclude(k); }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr bool operator==(const TwoxLabelTypeSet&) const = default;

private:
    unsigned bits_ = 0;
};

enum TwoxElementType { etNIC, etFiltr };

class TwoxElementTypeSet {
public:
    constexpr TwoxElementTypeSet() = default;
    constexpr TwoxElementTypeSet(std::initializer_list<TwoxElementType> kinds)
    {
        for (TwoxElementType k : kinds)
            bits_ |= 1u << k;
    }
    constexpr bool Contains(TwoxElementType k) const { return bits_ & (1u << k); }
    constexpr void Include(TwoxElementType k) { bits_ |= 1u << k; }
    constexpr void Exclude(TwoxElementType k) { bits_ &= ~(1u << k); }
    constexpr void Set(TwoxElementType k, bool on) { on ? Include(k) : Exclude(k); }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr bool operator==(const TwoxElementTypeSet&) const = default;

private:
    unsigned bits_ = 0;
};

constexpr int kLabelTypeCount = ltUstawienia + 1;
// The position a hidden label reports.
constexpr int kHiddenLabelLeft = -2147483647;

struct TLabelPanelLayout {
    QPoint Size;
    QPoint Positions[kLabelTypeCount];
    QPoint Sizes[kLabelTypeCount];
};

class TwoxLabelPanel;
using TwoxGridNotifyEvent = std::function<void(TwoxGrid* grid, TWoxBaseObject* obj)>;
using TwoxLabelPanelEvent = std::function<void(TwoxLabelPanel* sender, TwoxLabelType labelType)>;

// The generic table window: shows a grid's list in a window of its own. The printing area
// installs it at start; nil until then.
extern std::function<void(TwoxGrid* grid, TWoxBaseObject* obj)> TableWindowHook;

class TwoxLabelPanel : public TWoxBasePanel, public IwoxGridPanel, public TwoxPeriodHost {
    Q_OBJECT
public:
    explicit TwoxLabelPanel(QWidget* parent = nullptr);
    ~TwoxLabelPanel() override;

    // Ends the set-up of a panel made in code, as reading a window description does.
    virtual void Loaded();

    // Published by the panel.
    TwoxTypOkresu DatyTyp() const;
    void SetDatyTyp(TwoxTypOkresu value);
    TwoxTypyOkresu DatyDozwolone() const;
    void SetDatyDozwolone(TwoxTypyOkresu value);
    TwoxGridNotifyEvent On_Dodaj, On_Zmien, On_Usun, On_Sklonuj, On_Rozlicz, On_Fakturuj, On_Drukuj, On_PDF,
        On_Wyslij, On_JPK, On_Tabela, On_Ksieguj, On_Fiskalizuj, On_Wystaw, On_Dodaj2, On_Ustawienia;

    // Published by the descendants.
    TwoxGrid* Grid() const { return grid_; }
    virtual void SetGrid(TwoxGrid* value);
    QMenu* Menu() const { return menu_; }
    virtual void SetMenu(QMenu* value);
    QMenu* MenuWystaw() const { return menuWystaw_; }
    virtual void SetMenuWystaw(QMenu* value);
    TwoxLabelTypeSet LabelTypeSet() const { return labelTypeSet_; }
    void SetLabelTypeSet(TwoxLabelTypeSet value);
    TwoxElementTypeSet ElementTypeSet() const { return elementTypeSet_; }
    void SetElementTypeSet(TwoxElementTypeSet value);
    // The store number of the listed objects; 0 for none.
    int TypBazy() const { return typBazy_; }
    void SetTypBazy(int value) { typBazy_ = value; }
    std::function<void(TwoxLabelPanel*)> OnGridNotified;
    TwoxLabelPanelEvent OnEvent;
    std::function<void(TwoxLabelPanel*)> OnFiltruj;

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { autoSize_ = value; }

    virtual void Relayout();
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return updateCount_ > 0; }
    virtual void UpdateStates();
    virtual void DoFiltruj(QObject* sender = nullptr);
    virtual void Wczesniej();
    virtual void Pozniej();
    virtual TLabelPanelLayout GetLayout();
    virtual bool HasLabels() const { return !labelTypeSet_.IsEmpty(); }
    virtual bool HasElements() const { return !elementTypeSet_.IsEmpty(); }
    virtual void DoAction(TwoxLabelType LabelType);
    void GridNotify(TwoxGrid* grid);

    TWoxLabel* FindLabel(TwoxLabelType LabelType) const;
    TWoxLabel* GetLabel(TwoxLabelType LabelType);
    QWidget* FindElement(TwoxElementType ElementType) const;
    QWidget* GetElement(TwoxElementType ElementType);
    TWoxMenuDat* PeriodMenu();
    TWoxMenuDat* ExistingPeriodMenu() const { return periodMenu_; }
    TDateTime GetDataOd() const;
    TDateTime GetDataDo() const;
    QString GetFiltrText() const;
    const TwoxClass* KlasaBazy() const;
    TwoxGridNotifyEvent GetEvent(TwoxLabelType LabelType) const;
    bool IsLabelActive(TwoxLabelType LabelType) const;
    bool IsElementActive(TwoxElementType ElementType) const;
    QSize ContentSize() const;
    QSize MeasureSize() const;
    QSize CanAutoSize() const { return QSize(MeasureSize().width(), 25); }
    // How many times the layout pass ran (the batching of changes is checked against it).
    int LayoutPasses() const { return layoutPasses_; }

    void UpdateLayout() override {}
    void AfterLoad() override;
    QSize sizeHint() const override { return CanAutoSize(); }
    // The labels sit side by side at their own widths: a narrower panel would cut the last.
    QSize minimumSizeHint() const override { return CanAutoSize(); }

    // The panel as the period menu's host.
    void UpdatePeriodLabels(TWoxMenuDat& menu) override;
    void PeriodChanged() override;
    void GridNotified(TwoxGrid* grid) override { GridNotify(grid); }

protected:
    virtual void SetupLabel(TWoxLabel* Label);
    virtual TWoxLabel* CreateLabel(TwoxLabelType LabelType);
    virtual void SetupElement(QWidget* Control);
    virtual QWidget* CreateElement(TwoxElementType ElementType);
    virtual void LabelClick(QObject* Sender);
    virtual void ElementChange(QObject* Sender);
    virtual void FiltrChanged();
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

    TwoxLabelList& Labels() { return labels_; }

private:
    void layoutPass();
    void placeControls();
    void attachLabelMenus();

    int updateCount_ = 0;
    int relayoutsAsked_ = 0;
    int layoutPasses_ = 0;
    bool placing_ = false;
    bool autoSize_ = true;
    QPointer<TwoxGrid> grid_;
    QPointer<QMenu> menu_, menuWystaw_;
    QPointer<TWoxMenuDat> periodMenu_;
    TwoxTypOkresu storedTyp_ = tzRok;
    TwoxTypyOkresu storedDozwolone_ = {tzRok, tzMiesiac};
    TwoxLabelTypeSet labelTypeSet_;
    QPoint labelPos_[kLabelTypeCount];
    QPoint labelSize_[kLabelTypeCount];
    TwoxLabelList labels_;
    TwoxElementTypeSet elementTypeSet_;
    QPoint elementPos_[etFiltr + 1];
    QPoint elementSize_[etFiltr + 1];
    QList<QPointer<QWidget>> elements_;
    int typBazy_ = 0;
};
