#include "ui/woxWizard.h"

#include "core/woxKwoty.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxSeparator.h"
#include "ui/woxcolorbutton.h"

#include <QDialog>
#include <QPushButton>

TwoxWizard::TwoxWizard(QWidget* parent) : TwoxPageControl(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this] { UpdateControls(); });
}

void TwoxWizard::Loaded()
{
    tabBar()->setDrawBase(false);
    if (TabWidth() == 0)
        SetTabWidth(120);
    if (TabHeight() == 0)
        SetTabHeight(27);
    tabBar()->hide();
    for (int i = 0; i < count(); ++i)
        if (TwoxTabSheet* sheet = GetTabSheet(i))
            sheet->SetTabVisible(false);
    if (count() > 0)
        setCurrentIndex(0);
    UpdateControls();
}

void TwoxWizard::SetbtnPrev(QPushButton* value)
{
    if (btnPrev_)
        disconnect(btnPrev_, nullptr, this, nullptr);
    btnPrev_ = value;
    if (value)
        connect(value, &QPushButton::clicked, this, [this] { RunHandler([this] { Back(); }); });
    UpdateControls();
}

void TwoxWizard::SetbtnNext(QPushButton* value)
{
    if (btnNext_)
        disconnect(btnNext_, nullptr, this, nullptr);
    btnNext_ = value;
    if (value)
        connect(value, &QPushButton::clicked, this, [this] { RunHandler([this] { Next(); }); });
    UpdateControls();
}

void TwoxWizard::SetlbProgress(TWoxLabel* value)
{
    lbProgress_ = value;
    if (value) {
        value->setFont(font());
        QPalette p = value->palette();
        p.setColor(QPalette::ButtonText, ToQColor(11432480));
        p.setColor(QPalette::WindowText, ToQColor(11432480));
        value->setPalette(p);
        value->setStyleSheet(QStringLiteral("text-align: left; border-bottom: 1px solid #2072AE; padding-bottom: 8px;"));
    }
    UpdateControls();
}

void TwoxWizard::SetbarProgress(TwoxSeparator* value)
{
    barProgress_ = value;
    UpdateControls();
}

QString TwoxWizard::ProgressText() const
{
    QString text;
    const int active = currentIndex();
    for (int i = 0; i < active; ++i)
        text += tabText(i) + QStringLiteral(" » ");
    if (active >= 0)
        text += QLatin1Char(' ') + tabText(active).toUpper() + QLatin1Char(' ');
    return text;
}

void TwoxWizard::UpdateControls()
{
    const int active = currentIndex(), pages = count();
    const bool first = active <= 0, last = active >= pages - 1;
    if (btnPrev_) {
        btnPrev_->setText(first ? QStringLiteral("Anuluj") : QStringLiteral("« Wstecz"));
        if (auto* b = qobject_cast<TwoxButton*>(btnPrev_.data()))
            b->SetParentColor(true);
    }
    if (btnNext_) {
        btnNext_->setText(last ? QStringLiteral("Gotowe") : QStringLiteral("Dalej »"));
        // light green on the way, green on the last page
        if (auto* b = qobject_cast<TwoxButton*>(btnNext_.data()))
            b->SetColor(last ? 6017209 : 11922144);
    }
    if (lbProgress_)
        lbProgress_->SetCaption(ProgressText());
    if (barProgress_ && pages > 0)
        barProgress_->SetProgress(int(RoundHalfUp((active + 1) * 100.0 / pages)));
}

void TwoxWizard::changePage(int index)
{
    setCurrentIndex(index);
    if (OnChange)
        OnChange(this);
    UpdateControls();
}

void TwoxWizard::Back()
{
    if (currentIndex() <= 0)
        Cancel();
    else
        changePage(currentIndex() - 1);
}

void TwoxWizard::Next()
{
    if (!CanLeavePage(currentIndex()))
        return;
    if (currentIndex() >= count() - 1)
        Finish();
    else
        changePage(currentIndex() + 1);
}

bool TwoxWizard::CanLeavePage(int Index)
{
    bool ok = true;
    QWidget* page = widget(Index);
    if (auto* sheet = qobject_cast<TwoxTabSheet*>(page); sheet && sheet->OnTabCheck)
        sheet->OnTabCheck(sheet, ok);
    if (OnTabCheck)
        OnTabCheck(this, page, Index, ok);
    return ok;
}

void TwoxWizard::Cancel()
{
    if (auto* form = qobject_cast<QDialog*>(window()); form)
        form->reject();
    if (OnAnuluj)
        OnAnuluj(this);
}

void TwoxWizard::Finish()
{
    // The form ends only after the finish handler: an error there leaves the wizard open on
    // its last page, and a handler may turn the answer into Cancel (setResult(Rejected)).
    auto* form = qobject_cast<QDialog*>(window());
    if (form)
        form->setResult(QDialog::Accepted);
    if (OnGotowe)
        OnGotowe(this);
    if (form)
        form->done(form->result());
}
