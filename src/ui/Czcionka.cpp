/*
 * Runs a modal font dialog and converts between QFont and the plain TCzcionka record. The static
 * entry points build a form, copy the starting record and limits into its public fields and call
 * exec(); FormShow then fills the lists and selects the starting values. A click on a list or
 * check box does not touch the sample directly but moves a deadline, and a timer redraws the
 * sample once that deadline has passed. Closing with OK requires a current row in both lists,
 * because the result is read back from those rows.
 */
#include "ui/Czcionka.h"
#include "ui/woxListBox.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "platform/Clock.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxPageControl.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString& czcionkaSample()
{
    static const QString s = QStringLiteral("Zażółć gęślą jaźń... albo wpisz inny tekst");
    return s;
}

// The size text as a number; 0 when it is none.
int czcionkaSize(const QListWidget* list)
{
    // A list with no current row also gives 0, so callers can treat 0 as "no size chosen" without
    // looking at the item themselves.
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text().toInt() : 0;
}

} // namespace

// Ok stays false here: it reports that the dialog was accepted, not that the record is filled.
// Rozmiar becomes -1 for a font whose size was set in pixels, since QFont::pointSize() then has no
// point size to return.
TCzcionka FontToCzcionka(const QFont& Font)
{
    TCzcionka r;
    r.Nazwa = Font.family();
    r.Rozmiar = Font.pointSize();
    r.Pogrubiona = Font.bold();
    r.Kursywa = Font.italic();
    return r;
}

void CzcionkaToFont(const TCzcionka& Record, QFont& Font)
{
    Font.setFamily(Record.Nazwa);
    // QFont accepts only positive point sizes, and a record can hold 0 (the default) or -1 (taken
    // from a pixel-sized font). In both cases the font keeps the size it had.
    if (Record.Rozmiar > 0)
        Font.setPointSize(Record.Rozmiar);
    Font.setBold(Record.Pogrubiona);
    Font.setItalic(Record.Kursywa);
}

QStringList CzcionkiInstalatora()
{
    return {QStringLiteral("Red Hat Text"),  QStringLiteral("Red Hat Display"), QStringLiteral("Red Hat Mono"),
            QStringLiteral("IBM Plex Serif"), QStringLiteral("IBM Plex Sans"),  QStringLiteral("IBM Plex Sans Condensed")};
}

const QStringList& ZalecaneCzcionki()
{
    static const QStringList list = CzcionkiInstalatora();
    return list;
}

TeCzcionka::TeCzcionka(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eCzcionka"));
    setWindowTitle(QStringLiteral("Czcionka"));
    SetBorderWidth(16);
    // 862 x 452 is the content area; the extra 32 is the 16-pixel layout margin counted on both
    // sides, which gives a window of 894 x 484.
    resize(862 + 32, 452 + 32);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);

    lbInfo = new TWoxLabel(this);
    lbInfo->SetCaption(QStringLiteral("Wybierz czcionkę:"));
    lbInfo->SetWordWrap(true);
    lbInfo->SetDownLine(true);
    lbInfo->SetDownLineColor(5066061);
    lbInfo->SetDownSpace(true);
    lbInfo->SetDownSpaceHeight(8);
    layout->addWidget(lbInfo);

    tc = new TwoxTabControl(this);
    tc->AddTab(QStringLiteral("zalecane"));
    tc->AddTab(QStringLiteral("wszystkie"));
    tc->TabWidth = 140;
    tc->UnSelectedColor = 15921906;
    tc->setCurrentIndex(0);
    // tcChange(true) marks a change made through the control. Such a change does nothing until
    // FormShow has set Pokazane, so the list is not filled before Poczatkowa is known.
    tc->OnChange = [this](TwoxTabControl*) { RunHandler([this] { tcChange(true); }); };
    layout->addWidget(tc);

    // the lists and the sample share the window's middle; the user moves both splitters
    Splitter2 = new QSplitter(Qt::Vertical, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(8);
    Splitter2->setChildrenCollapsible(false);
    Splitter1 = new QSplitter(Qt::Horizontal, Splitter2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(8);
    Splitter1->setChildrenCollapsible(false);
    QFont listFont(QStringLiteral("Segoe UI"));
    listFont.setPixelSize(12);
    lb = new TwoxListbox(Splitter1);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setFont(listFont);
    lb->SetBands(true);
    // every family carries the same mark in the list's glyph column
    lb->OnGetItemGlyph = [](T_woxListbox*, int, TWoxGlyph& glyph) { glyph = b_Uwaga; };
    connect(lb, &QListWidget::itemClicked, this, [this] { lbClick(); });
    rozmiar = new TwoxListbox(Splitter1);
    rozmiar->setObjectName(QStringLiteral("rozmiar"));
    rozmiar->setFont(listFont);
    rozmiar->setMinimumWidth(40);
    // The fixed sizes stay in place unless FormShow replaces them with the caller's range.
    for (int s : {8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24})
        rozmiar->addItem(QString::number(s));
    connect(rozmiar, &QListWidget::itemClicked, this, [this] { rozmiarClick(); });
    // The order of addWidget decides the splitter indexes used below: 0 is the family list, 1 the
    // sizes. Only index 0 has a stretch factor, so extra width goes to the families.
    Splitter1->addWidget(lb);
    Splitter1->addWidget(rozmiar);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // The width is shared out as 739 for the families, 115 for the sizes and 8 for the handle
    // between them, 862 together.
    Splitter1->setSizes({862 - 115 - 8, 115});

    przyklad = new TwoxMemo(Splitter2);
    przyklad->setPlainText(czcionkaSample());
    przyklad->setMinimumHeight(24);
    przyklad->setFrameShape(QFrame::NoFrame);
    Splitter2->addWidget(Splitter1);
    Splitter2->addWidget(przyklad);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    // Of the 452 content height, 19, 33, 8 and 106 are taken off for the other parts, which leaves
    // 286 for the lists above a sample of 106.
    Splitter2->setSizes({452 - 19 - 33 - 106 - 8, 106});
    layout->addWidget(Splitter2, 1);

    auto* bottom = new QHBoxLayout;
    cbPogrubiona = new TWoxGreenCheckBox(this);
    cbPogrubiona->SetCaption(QStringLiteral("pogrubiona"));
    cbPogrubiona->SetInnerBorder(8);
    cbPogrubiona->OnClick = [this](T_WoxCheckBox*) { cbPogrubionaClick(); };
    cbKursywa = new TWoxGreenCheckBox(this);
    cbKursywa->SetCaption(QStringLiteral("kursywa"));
    cbKursywa->SetInnerBorder(8);
    cbKursywa->OnClick = [this](T_WoxCheckBox*) { cbKursywaClick(); };
    bOK = new TwoxButton(this);
    bOK->setText(QStringLiteral("Wybierz!"));
    bOK->SetColor(6017209);
    bOK->setDefault(true);
    bOK->setFixedSize(175, 33);
    connect(bOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bOKClick(); }); });
    bottom->addWidget(cbPogrubiona);
    bottom->addWidget(cbKursywa);
    bottom->addStretch(1);
    bottom->addWidget(bOK);
    layout->addLayout(bottom);

    timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this] { timerTimer(); });

    OnShow = [this](TwoxForm*) { FormShow(); };
}

// Makes the first row whose text matches, ignoring case, the current one. The current row is
// cleared first, so a text that is not in the list leaves nothing selected instead of the previous
// row.
void TeCzcionka::selectText(QListWidget* list, const QString& text)
{
    list->setCurrentItem(nullptr);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            list->setCurrentRow(i);
            return;
        }
}

void TeCzcionka::FormShow()
{
    // Both limits must be non-zero to replace the fixed sizes; the range includes both ends, so 8
    // and 12 give the five rows 8, 9, 10, 11, 12. With one limit at 0 the fixed list remains.
    if (MinRozmiar != 0 && MaxRozmiar != 0) {
        rozmiar->clear();
        for (int s = MinRozmiar; s <= MaxRozmiar; ++s)
            rozmiar->addItem(QString::number(s));
    }
    // A style the caller does not offer only has its box hidden. The box still receives the
    // starting value below, so the sample shows that style and Wybierz returns it unchanged.
    cbPogrubiona->setVisible(Styles & 1);
    cbKursywa->setVisible(Styles & 2);
    selectText(lb, Poczatkowa.Nazwa);
    selectText(rozmiar, QString::number(Poczatkowa.Rozmiar));
    cbPogrubiona->SetChecked(Poczatkowa.Pogrubiona);
    cbKursywa->SetChecked(Poczatkowa.Kursywa);
    // Must be set before the preview is due, because OdswiezPrzyklad returns at once while it is
    // false.
    Pokazane = true;
    tcChange(false);
    schedulePreview(50);
}

void TeCzcionka::tcChange(bool bySender)
{
    if (bySender && !Pokazane)
        return;
    // Refilling drops the current row, so the starting family is looked up again in the new list.
    // If this tab does not hold it, no family is current and OK is refused until the user clicks
    // one.
    lb->clear();
    lb->addItems(tc->currentIndex() == 1 ? QFontDatabase::families() : ZalecaneCzcionki());
    selectText(lb, Poczatkowa.Nazwa);
}

// Moves the deadline and restarts the 100 ms timer, so a quick series of clicks ends in one
// redraw. With clicks at 0 and 150 ms the deadline moves from 200 to 350 ms, and the tick at 250
// ms does nothing. The 50 ms used by FormShow is already over at the first tick.
void TeCzcionka::schedulePreview(int msecs)
{
    TerminPodgladu = platform::Clock::now().addMSecs(msecs);
    timer->start();
}

void TeCzcionka::lbClick() { schedulePreview(200); }
void TeCzcionka::rozmiarClick() { schedulePreview(200); }
void TeCzcionka::cbPogrubionaClick() { schedulePreview(200); }
void TeCzcionka::cbKursywaClick() { schedulePreview(200); }

void TeCzcionka::timerTimer()
{
    if (platform::Clock::now() < TerminPodgladu)
        return;
    timer->stop();
    OdswiezPrzyklad();
}

void TeCzcionka::OdswiezPrzyklad()
{
    if (!Pokazane)
        return;
    // Stopping here as well means a direct call also cancels a preview that is still waiting.
    timer->stop();
    if (przyklad->toPlainText().isEmpty())
        przyklad->setPlainText(czcionkaSample());
    // Starting from the sample's present font keeps the family or size last shown when its list
    // has no current row.
    QFont f = przyklad->font();
    if (lb->currentItem())
        f.setFamily(lb->currentItem()->text());
    if (const int size = czcionkaSize(rozmiar))
        f.setPointSize(size);
    f.setBold(cbPogrubiona->Checked());
    f.setItalic(cbKursywa->Checked());
    przyklad->setFont(f);
    ++PreviewCount;
}

// Wybierz reads the current family row without a null check after an accepted dialog, so accept()
// must stay behind these two tests.
void TeCzcionka::bOKClick()
{
    if (!lb->currentItem())
        MsgErrorAbort(QStringLiteral("Trzeba wybrać jakąś czcionkę!"));
    if (czcionkaSize(rozmiar) == 0)
        MsgErrorAbort(QStringLiteral("Trzeba wybrać rozmiar czcionki!"));
    accept();
}

void TeCzcionka::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TwoxForm::keyPressEvent(event);
}

// Blocks until the dialog closes. A cancelled dialog returns a default record, with Ok false, an
// empty name and size 0, and not the initial values. Bold and italic come from the boxes only
// where the bit in Styles offers them: with Styles 1 the italic flag is copied from Initial.
TCzcionka TeCzcionka::Wybierz(const TCzcionka& Initial, int MinRozmiar, quint8 Styles, int MaxRozmiar)
{
    auto form = std::make_unique<TeCzcionka>();
    form->Poczatkowa = Initial;
    form->MinRozmiar = MinRozmiar;
    form->MaxRozmiar = MaxRozmiar;
    form->Styles = Styles;
    if (form->exec() != QDialog::Accepted)
        return {};
    TCzcionka r;
    r.Ok = true;
    r.Nazwa = form->lb->currentItem()->text();
    const int size = czcionkaSize(form->rozmiar);
    r.Rozmiar = size != 0 ? size : Initial.Rozmiar;
    r.Pogrubiona = (Styles & 1) ? form->cbPogrubiona->Checked() : Initial.Pogrubiona;
    r.Kursywa = (Styles & 2) ? form->cbKursywa->Checked() : Initial.Kursywa;
    return r;
}

void TeCzcionka::WybierzCzcionke(QFont& Font, int MinRozmiar, TCzcionka& Result, quint8 Styles, int MaxRozmiar)
{
    // Result first carries the font's own values in as the starting record and is then overwritten
    // by the answer. After a cancel it is therefore empty while Font is untouched, so callers have
    // to test Ok before using it.
    Result = FontToCzcionka(Font);
    Result = Wybierz(Result, MinRozmiar, Styles, MaxRozmiar);
    if (Result.Ok)
        CzcionkaToFont(Result, Font);
}

QString TeCzcionka::OpisCzcionki(const QFont& Font, TColor FontColor)
{
    QString s = JoinScalarValues({Font.family(), IntInParentheses(Font.pointSize()),
                                  Font.italic() ? QStringLiteral("kursywa") : QString(),
                                  Font.bold() ? QStringLiteral("pogrubiona") : QString()});
    // ColorName may throw for a colour it cannot name. The description then ends with the low 24
    // bits as six hex digits and the error text, so 255 appears as "0000ff", and the exception
    // does not reach the caller.
    try {
        AppendSep(s, ColorName(FontColor), QStringLiteral(" "));
    } catch (const Exception& e) {
        AppendValues(s, {QStringLiteral("%1").arg(FontColor & 0xFFFFFF, 6, 16, QLatin1Char('0')), e.Message()},
                     QStringLiteral(" "));
    }
    return s;
}
