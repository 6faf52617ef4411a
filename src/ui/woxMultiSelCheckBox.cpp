/*
 * Runs a modal dialog for ticking items of a string list and hands back the ticked ones. Wybierz
 * copies its arguments into the form's fields before exec, and showing the form then calls
 * FormShow, which builds the rows from Source. From there the rows are the working copy: sorting
 * and ticking change only them. The OK button checks the number of ticks and rewrites Target from
 * the rows, so a cancelled dialog leaves Target alone.
 */
#include "ui/woxMultiSelCheckBox.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Role of a row's object pointer; the role one above it holds the Info number. FormShow writes
// both and bOKClick reads both back.
constexpr int kMultiSelObjectRole = Qt::UserRole;

} // namespace

TeWoxMultiSelCheckBox::TeWoxMultiSelCheckBox(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eWoxMultiSelCheckBox"));
    setWindowTitle(QStringLiteral("Wybierz"));
    SetBorderWidth(8);
    resize(756, 456);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    lbPrompt = new TWoxLabel(this);
    lbPrompt->SetCaption(QStringLiteral("(informacja)"));
    layout->addWidget(lbPrompt);
    // the library's check list without its border; a long item wraps into a taller row
    lb = new TWoxCheckListBox(this);
    lb->SetBorderSingle(false);
    lb->setWordWrap(true);
    lb->setUniformItemSizes(false);
    lb->setResizeMode(QListView::Adjust);
    layout->addWidget(lb, 1);

    // One menu serves two openings: the right click on the list and the drop-down of the lOpcje
    // label.
    pm = new QMenu(this);
    connect(pm->addAction(QStringLiteral("zaznacz wszystko")), &QAction::triggered, this, [this] { ZaznaczWszystko(true); });
    connect(pm->addAction(QStringLiteral("odznacz wszystko")), &QAction::triggered, this, [this] { ZaznaczWszystko(false); });
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("sortuj")), &QAction::triggered, this, [this] { Sortuj(); });
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("skopiuj do Schowka")), &QAction::triggered, this, [this] { SkopiujDoSchowka(); });
    lb->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lb, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(lb->mapToGlobal(p)); });

    auto* bottom = new QHBoxLayout;
    lOpcje = new TWoxLabel(this);
    lOpcje->SetCaption(QStringLiteral("Opcje"));
    lOpcje->SetDropDownMenu(pm);
    bOK = new TwoxButton(this);
    bOK->setText(QStringLiteral("Gotowe"));
    bOK->SetColor(6017209);
    bOK->setDefault(true);
    bottom->addWidget(lOpcje);
    bottom->addStretch(1);
    bottom->addWidget(bOK);
    layout->addLayout(bottom);
    connect(bOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bOKClick(); }); });
    // The rows are built on showing, not here, because Source and the tick options are set after
    // construction.
    OnShow = [this](TwoxForm*) { FormShow(); };
}

void TeWoxMultiSelCheckBox::FormShow()
{
    lb->clear();
    if (!Source)
        return;
    for (int i = 0; i < Source->Count(); ++i) {
        QString text;
        TObject* object = Source->Objects(i);
        try {
            text = HtmlToPlainText(Source->Strings(i));
        } catch (const Exception& e) {
            // An item whose text cannot be produced still gets its row, showing the message, but
            // with no object attached.
            text = e.Message();
            object = nullptr;
        }
        auto* item = new QListWidgetItem(text, lb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The pointer travels as void* and must be cast back to TObject*, the type it was stored
        // from. The row does not own the object.
        item->setData(kMultiSelObjectRole, QVariant::fromValue(static_cast<void*>(object)));
        item->setData(kMultiSelObjectRole + 1, Source->Info(i));
        // Marks count only with TickMarked: an Info of -100 then starts ticked and 0 starts clear,
        // unless TickAll ticks everything.
        const bool tick = TickAll || (TickMarked && Source->Info(i) == kMultiSelMarked);
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
}

void TeWoxMultiSelCheckBox::bOKClick()
{
    int ticked = 0;
    for (int i = 0; i < lb->count(); ++i)
        if (lb->item(i)->checkState() == Qt::Checked)
            ++ticked;
    if (ticked == 0)
        throw Exception(QStringLiteral("Wybierz przynajmniej jeden element z listy!"));
    // Zero or a negative MaxCount means no limit; with 3, three ticks pass and four are refused.
    if (MaxCount > 0 && ticked > MaxCount)
        throw Exception(QStringLiteral("Możesz wybrać najwyżej ") + QString::number(MaxCount) +
                        QStringLiteral(" elementów. Wybierz mniej elementów z listy!"));
    // The caller's list changes only with an accepted choice.
    if (Target) {
        Target->Clear();
        for (int i = 0; i < lb->count(); ++i) {
            // Target gets the rows in their present order, sorted if the user sorted them, with
            // the plain text shown and not the HTML of Source.
            const QListWidgetItem* item = lb->item(i);
            if (item->checkState() == Qt::Checked)
                Target->AddObject(item->text(), static_cast<TObject*>(item->data(kMultiSelObjectRole).value<void*>()),
                                  item->data(kMultiSelObjectRole + 1).toInt());
        }
    }
    accept();
}

void TeWoxMultiSelCheckBox::ZaznaczWszystko(bool tick)
{
    for (int i = 0; i < lb->count(); ++i)
        lb->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}

// Sorting moves whole items, so each tick, object and Info number stays with its text.
void TeWoxMultiSelCheckBox::Sortuj() { lb->sortItems(); }

void TeWoxMultiSelCheckBox::SkopiujDoSchowka()
{
    QStringList lines;
    for (int i = 0; i < lb->count(); ++i)
        lines << lb->item(i)->text();
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

bool TeWoxMultiSelCheckBox::Wybierz(const TCustomWoxStrings* Source, TCustomWoxStrings* Target, const QString& Caption,
                                    const QString& Prompt, bool TickAll, int MaxCount, bool TickMarked)
{
    if (!Source || !Target)
        return false;
    if (Source->IsEmpty())
        MsgErrorAbort(QStringLiteral("Nie ma czego wybierać, lista jest pusta!\n") + Caption);
    auto dlg = std::make_unique<TeWoxMultiSelCheckBox>();
    dlg->Source = Source;
    dlg->Target = Target;
    dlg->TickAll = TickAll;
    dlg->MaxCount = MaxCount;
    dlg->TickMarked = TickMarked;
    dlg->setWindowTitle(Caption);
    dlg->lbPrompt->SetCaption(Prompt);
    return dlg->exec() == QDialog::Accepted;
}

void TeWoxMultiSelCheckBox::WybierzObiekty(const TCustomWoxStrings* Source, const QString& Caption,
                                           TwoxMultiSelResult& Result, bool TickMarked, int MaxCount, bool TickAll,
                                           const QString& Prompt)
{
    // Cleared first, so that an exception from Wybierz cannot leave an earlier true behind.
    Result.ok = false;
    Result.list = std::make_unique<TWoxStrings>();
    // Wybierz takes TickAll, MaxCount and TickMarked in the reverse of this method's order, and
    // swapped flags would still compile.
    Result.ok = Wybierz(Source, Result.list.get(), Caption, Prompt, TickAll, MaxCount, TickMarked);
    if (!Result.ok)
        Result.list.reset();
}
