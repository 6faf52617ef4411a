/*
 * Builds and runs a modal dialog in which the user picks a start and an end day, and hands the
 * choice back in a record. Wybierz fills the two date edits, runs the dialog and copies the days
 * out once it is accepted. The edits themselves hold the range: the period menu, the month arrows
 * and the whole-month box write into them and then call dClick. That method rewrites the summary
 * label and takes the whole-month tick away when the range no longer covers one.
 */
#include "ui/woxGetOkres.h"

#include "core/woxKalendarz.h"
#include "core/woxTypes.h"
#include "core/woxFilters.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxMenus.h"

#include <QMenu>
#include <cmath>
#include <memory>

namespace {

constexpr int kGetOkresTypical = 1000;   // tags of the "Bieżący …" items, above any day count

// The whole part of a date value is the day and the fraction its time, so 45000.75 is read as
// 45000. Both ends are cut this way, which keeps the day count and the comparison in bOKClick free
// of hours.
TDateTime getOkresDay(const TwoxDateEdit* e) { return std::trunc(e->GetDate()); }

void getOkresSet(TwoxDateEdit* e, TDateTime d) { e->SetDate(std::trunc(d)); }

} // namespace

TeWOXGetOkres::TeWOXGetOkres(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eWOXGetOkres"));
    setWindowTitle(QStringLiteral("Wybierz daty..."));
    SetBorderWidth(8);
    resize(279 + 16, 174 + 16);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(12);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    mOkresy = new QMenu(this);
    auto addItem = [this](const QString& caption, int tag) {
        QAction* a = mOkresy->addAction(caption);
        // The tag carries the meaning of the item to mClick: a negative one is a number of days
        // back, one from kGetOkresTypical up is a TTypowyOkres value added to that base.
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a] { RunHandler([&] { mClick(a); }); });
    };
    addItem(QStringLiteral("Ostatnie 7 dni"), -7);
    addItem(QStringLiteral("Ostatnie 14 dni"), -14);
    addItem(QStringLiteral("Ostatnie 30 dni"), -30);
    addItem(QStringLiteral("Ostatnie 90 dni"), -90);
    addItem(QStringLiteral("Ostatnie pół roku - 180 dni"), -180);
    addItem(QStringLiteral("Ostatni rok - 365 dni"), -365);
    mOkresy->addSeparator();
    addItem(QStringLiteral("Bieżący tydzień"), kGetOkresTypical + toBiezacyTydzien);
    addItem(QStringLiteral("Bieżący miesiąc"), kGetOkresTypical + toBiezacyMiesiac);
    addItem(QStringLiteral("Bieżący kwartał"), kGetOkresTypical + toBiezacyKwartal);
    addItem(QStringLiteral("Bieżący rok"), kGetOkresTypical + toBiezacyRok);

    woxClickableLabel1 = new TwoxClickableLabel(this);
    woxClickableLabel1->SetCaption(QStringLiteral("Typowe okresy"));
    woxClickableLabel1->SetDropDownMenu(mOkresy);
    woxClickableLabel1->setGeometry(8, 8, 130, 24);

    mPrev = new TWoxLabel(this);
    mPrev->SetGlyph(b_Strzalka_Lewo);
    mPrev->setToolTip(QStringLiteral("miesiąc wstecz"));
    mPrev->setGeometry(215, 8, 32, 24);
    mPrev->OnClick = [this](T_woxLabel*) { RunHandler([this] { mPrevClick(); }); };
    mNext = new TWoxLabel(this);
    mNext->SetGlyph(b_Strzalka);
    mNext->setToolTip(QStringLiteral("miesiąc naprzód"));
    mNext->setGeometry(250, 8, 32, 24);
    mNext->OnClick = [this](T_woxLabel*) { RunHandler([this] { mNextClick(); }); };

    // The program's date edits, each with its caption on the left and its calendar button.
    auto makeEdit = [this](const QString& caption, int top) {
        auto* e = new TwoxDateEdit(this);
        e->SetLabeled(true);
        e->SetLabelPosition(lpLeft);
        e->SetLabelCaption(caption);
        e->setGeometry(80, top, 150, 25);
        e->OnChange = [this](T_woxEdit*) { RunHandler([this] { dClick(); }); };
        return e;
    };
    eD1 = makeEdit(QStringLiteral("początek:"), 40);
    eD2 = makeEdit(QStringLiteral("koniec:"), 70);

    cbPelnyMiesiac = new TWoxGreenCheckBox(this);
    cbPelnyMiesiac->SetAutoSize(false);
    cbPelnyMiesiac->SetCaption(QStringLiteral("pełny miesiąc"));
    cbPelnyMiesiac->setGeometry(80, 100, 150, 22);
    cbPelnyMiesiac->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { cbPelnyMiesiacClick(); }); };

    bOK = new TwoxColorButton(this);
    bOK->setText(QStringLiteral("Gotowe"));
    bOK->SetColor(6017209);
    bOK->setDefault(true);
    bOK->setGeometry(160, 126, 127, 30);
    connect(bOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bOKClick(); }); });

    lb = new TWoxLabel(this);
    lb->SetAutoSize(false);
    lb->SetAlignment(taCenter);
    lb->SetWordWrap(true);
    lb->setGeometry(8, 160, 279, 30);

    OnShow = [this](TwoxForm*) { FormShow(); };
    OnActivate = [this](TwoxForm*) { dClick(); };
}

TDateTime TeWOXGetOkres::Start() const { return getOkresDay(eD1); }
TDateTime TeWOXGetOkres::End() const { return getOkresDay(eD2); }
void TeWOXGetOkres::SetStart(TDateTime value) { getOkresSet(eD1, value); }
void TeWOXGetOkres::SetEnd(TDateTime value) { getOkresSet(eD2, value); }

void TeWOXGetOkres::Wybierz(bool PelnyMiesiac, TOkresWybrany& Wynik, TDateTime D1, TDateTime D2)
{
    // The result is cleared before anything else, so a cancelled dialog leaves Ok false and no
    // days from an earlier call.
    Wynik = TOkresWybrany{};
    auto form = std::make_unique<TeWOXGetOkres>();
    const TDateTime today = Date();
    form->SetStart(D1 != 0 ? D1 : StartOfMonth(today));
    form->SetEnd(D2 != 0 ? D2 : EndOfMonth(today));
    if (PelnyMiesiac) {
        // Ticking the box from code runs its OnClick as a click would, so cbPelnyMiesiacClick
        // stretches the range to the month of the start day before the box is disabled.
        form->cbPelnyMiesiac->SetChecked(true);
        form->cbPelnyMiesiac->setEnabled(false);
    }
    form->dClick();
    if (form->exec() != QDialog::Accepted)
        return;
    Wynik.Ok = true;
    Wynik.DataOd = form->Start();
    Wynik.DataDo = form->End();
    // Both end days count, hence the one added: 1 to 31 January differ by 30 and give 31 days.
    Wynik.Dni = int(Wynik.DataDo - Wynik.DataOd) + 1;
}

void TeWOXGetOkres::FormShow() { dClick(); }

void TeWOXGetOkres::dClick()
{
    lb->SetCaption(RangeSummaryText(Start(), End()));
    // Clearing the tick runs cbPelnyMiesiacClick, which calls this method again; the second pass
    // finds the box clear and ends there.
    if (cbPelnyMiesiac->Checked() && !IsWholeMonth(Start(), End()))
        cbPelnyMiesiac->SetChecked(false);
}

void TeWOXGetOkres::cbPelnyMiesiacClick()
{
    if (cbPelnyMiesiac->Checked()) {
        // Both ends are taken from the start day alone: 15 March to 10 April becomes 1 to 31
        // March.
        const TDateTime start = Start();
        const QSignalBlocker b1(eD1), b2(eD2);
        SetStart(StartOfMonth(start));
        SetEnd(EndOfMonth(start));
    }
    dClick();
}

void TeWOXGetOkres::mClick(QAction* Sender)
{
    // A missing sender gives tag 0, which matches neither branch below, so the dates stay as they
    // are.
    const int tag = Sender ? Sender->data().toInt() : 0;
    TDateTime from = 0, to = 0;
    if (tag < 0)
        TypicalPeriod(toOstatnieDni, -tag, Date(), from, to);
    else if (tag >= kGetOkresTypical)
        TypicalPeriod(TTypowyOkres(tag - kGetOkresTypical), 0, Date(), from, to);
    // A start of 0 means that no period was worked out; the edits are then left alone and only the
    // summary is refreshed.
    if (from != 0) {
        const QSignalBlocker b1(eD1), b2(eD2);
        SetStart(from);
        SetEnd(to);
    }
    dClick();
}

void TeWOXGetOkres::moveMonths(int delta)
{
    // Both new days are worked out before either edit is written, so the second never depends on a
    // half-moved range.
    const TDateTime start = AddMonths(delta, Start()), end = AddMonths(delta, End());
    {
        const QSignalBlocker b1(eD1), b2(eD2);
        SetStart(start);
        SetEnd(end);
    }
    dClick();
}

void TeWOXGetOkres::mPrevClick() { moveMonths(-1); }
void TeWOXGetOkres::mNextClick() { moveMonths(+1); }

void TeWOXGetOkres::bOKClick()
{
    // Equal days pass as a range of one day. The exception leaves before accept(), so the dialog
    // stays open for a correction.
    if (Start() > End())
        throw Exception(QStringLiteral("Wybierz prawidłowy zakres dat!"));
    accept();
}

void TeWOXGetOkres::mousePressEvent(QMouseEvent* event)
{
    TwoxForm::mousePressEvent(event);
    dClick();
}
