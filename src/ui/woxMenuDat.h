#pragma once
// A popup menu holding a period of its own for a titled toolbar panel: it steps the period back
// and forth, offers the kinds and tells the panel and its owner about every change.
#include "core/woxOkresy.h"

#include <QMenu>
#include <QPointer>
#include <functional>

class TWoxMenuDat;

// What the menu needs of the panel it serves: the panel's date labels take the period text and
// the panel refilters after a change.
class TwoxPeriodHost {
public:
    virtual ~TwoxPeriodHost() = default;
    virtual void UpdatePeriodLabels(TWoxMenuDat& menu) = 0;
    virtual void PeriodChanged() = 0;
};

using TwoxOnDateChange = std::function<void(TWoxMenuDat* menu, TwoxTypOkresu tz, TDateTime d1, TDateTime d2)>;

class TWoxMenuDat : public QMenu {
    Q_OBJECT
public:
    explicit TWoxMenuDat(QWidget* parent = nullptr);
    ~TWoxMenuDat() override;

    TDateTime D1() const { return typ_ == tzWszystko ? 0 : d1_; }
    void SetD1(TDateTime value);
    TDateTime D2() const { return typ_ == tzWszystko ? 0 : d2_; }
    void SetD2(TDateTime value);
    TwoxTypOkresu Typ() const { return typ_; }
    void SetTyp(TwoxTypOkresu value);
    TwoxTypyOkresu Dozwolone() const { return dozwolone_; }
    void SetDozwolone(TwoxTypyOkresu value);
    // A widget that is no period host is refused.
    QWidget* Panel() const { return panel_; }
    void SetPanel(QWidget* value);
    QWidget* LabelData() const { return labelData_; }
    void SetLabelData(QWidget* value) { labelData_ = value; }

    std::function<void(TWoxMenuDat*)> OnChange;
    TwoxOnDateChange OnDateChange;

    static TDateTime MinDate() { return EarliestFilterDate(); }
    static TDateTime MaxDate() { return LatestFilterDate(); }
    static QString KindName(TwoxTypOkresu kind);

    void Move(int Delta);
    // The text of the date labels of the panel: "wszystko" or the period's text.
    QString PeriodText() const;
    QString PreviousText() const;
    QString NextText() const;
    bool PreviousAllowed() const { return MinDate() < D1(); }
    bool NextAllowed() const { return MaxDate() > D2(); }
    void KindItemClick(TwoxTypOkresu kind);

    virtual void ResetToToday();
    virtual void RebuildItems();
    virtual void Changed();

    QAction* PreviousItem() const { return prev_; }
    QAction* SelectedItem() const { return selected_; }
    QAction* NextItem() const { return next_; }
    QAction* KindItem(TwoxTypOkresu kind) const { return kindItems_[kind]; }

private:
    void setPeriodOf(TwoxTypOkresu kind, TDateTime d);
    bool neighbour(int delta, TDateTime& from, TDateTime& to) const;
    void UpdateCaptions();
    void UpdatePanelLabels();
    TwoxPeriodHost* host() const;

    TDateTime d1_ = 0, d2_ = 0;
    TwoxTypOkresu typ_ = tzRok;
    TwoxTypyOkresu dozwolone_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> labelData_;
    QAction* prev_ = nullptr;
    QAction* selected_ = nullptr;
    QAction* next_ = nullptr;
    QAction* kindItems_[tzWszystko + 1] = {};
};
