#pragma once
// A page control turned into a step-by-step wizard: hidden tabs, back and next buttons whose
// captions follow the page, a breadcrumb of the steps, a progress bar and a check before a
// page may be left.
#include "ui/woxPageControl.h"
#include "ui/woxSeparator.h"

#include <QPointer>

class QPushButton;
class TWoxLabel;
class TwoxSeparator;

class TwoxWizard : public TwoxPageControl {
    Q_OBJECT
public:
    explicit TwoxWizard(QWidget* parent = nullptr);

    // Ends the set-up of a wizard made in code, as reading a window description does.
    void Loaded();

    QPushButton* btnPrev() const { return btnPrev_; }
    void SetbtnPrev(QPushButton* value);
    QPushButton* btnNext() const { return btnNext_; }
    void SetbtnNext(QPushButton* value);
    TWoxLabel* lbProgress() const { return lbProgress_; }
    void SetlbProgress(TWoxLabel* value);
    TwoxSeparator* barProgress() const { return barProgress_; }
    void SetbarProgress(TwoxSeparator* value);

    std::function<void(TwoxWizard*)> OnAnuluj;
    std::function<void(TwoxWizard*)> OnGotowe;
    std::function<void(TwoxWizard*, QWidget* tab, int pageIndex, bool& ok)> OnTabCheck;

    virtual void UpdateControls();
    virtual void Cancel();
    virtual void Finish();
    virtual void Back();
    virtual void Next();
    virtual bool CanLeavePage(int Index);

    // The breadcrumb text for the active page.
    QString ProgressText() const;

private:
    void changePage(int index);

    QPointer<QPushButton> btnPrev_, btnNext_;
    QPointer<TWoxLabel> lbProgress_;
    QPointer<TwoxSeparator> barProgress_;
};
