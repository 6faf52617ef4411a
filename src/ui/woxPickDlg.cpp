#include "ui/woxPickDlg.h"

#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "ui/woxEdit.h"
#include "ui/woxLabel.h"
#include "ui/woxListBox.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

TePickDlg::TePickDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ePickDlg"));
    setWindowTitle(QStringLiteral("Wybierz!"));
    resize(629, 510);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    lbInfo = new TWoxLabel(this);
    lbInfo->SetCaption(QStringLiteral("Wybierz jeden z elementów:"));
    layout->addWidget(lbInfo);
    // the program's list box: banded rows, the items' mini-markup drawn as formatting
    auto* lista = new TwoxListbox(this);
    lista->SetHTML(true);
    lista->SetBands(true);
    lista->SetInnerBorder(8);
    lb = lista;
    lb->installEventFilter(this);
    layout->addWidget(lb, 1);
    DolneInfo = new TWoxLabel(this);
    DolneInfo->hide();
    layout->addWidget(DolneInfo);
    auto* bottom = new QHBoxLayout;
    // the filter field with its glyph: a long list is refilled once the typing pauses
    eFiltruj = new TwoxFiltrEdit(this);
    eFiltruj->Loaded();
    eFiltruj->setPlaceholderText(QStringLiteral("filtruj"));
    bOK = new TwoxButton(this);
    bOK->setText(QStringLiteral("Wybierz!"));
    bOK->SetColor(6017209);
    bOK->setDefault(true);
    bottom->addWidget(eFiltruj, 1);
    bottom->addWidget(bOK);
    layout->addLayout(bottom);
    eFiltruj->OnChange = [this](T_woxEdit*) { Filtruj(); };
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(lb, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TePickDlg::Filtruj()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int keep = SelectedIndex();
    lb->clear();
    const QString query = eFiltruj->text();
    for (const Item& item : Items)
        // the filter reads what the user sees, not the markup's tags
        if (MatchesAllWords(query, HtmlToPlainText(item.shown))) {
            auto* row = new QListWidgetItem(item.shown, lb);
            row->setData(Qt::UserRole, item.index);
        }
    Select(keep);
    QApplication::restoreOverrideCursor();
}

void TePickDlg::Select(int callerIndex)
{
    for (int i = 0; i < lb->count(); ++i)
        if (lb->item(i)->data(Qt::UserRole).toInt() == callerIndex) {
            lb->setCurrentRow(i);
            return;
        }
}

int TePickDlg::SelectedIndex() const
{
    const QListWidgetItem* item = lb->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

bool TePickDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A letter typed in the list starts the filter.
    if (watched == lb && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isLetterOrNumber()) {
            eFiltruj->setFocus();
            eFiltruj->insert(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WybierzZListy(const TCustomWoxStrings* Strings, const QString& Caption, const QString& Info, int StartIndex,
                   const QString& BottomInfo, quint8 Flags, TPickResult& Result)
{
    Result = TPickResult{};
    if (!Strings)
        return;
    if (Strings->IsEmpty()) {
        if (Flags & pdAbortWhenNone)
            throw EAbort(JoinValues(QStringLiteral(" "),
                                    WoxValues{QStringLiteral("Niestety, nie ma z czego wybierać. Lista jest pusta!\n"),
                                              QString(Caption + QStringLiteral("\n")), Info}));
        return;
    }
    if (Strings->Count() == 1 && (Flags & pdSingleAtOnce)) {
        Result = {true, 0, Strings->Objects(0), Strings->Strings(0)};
        return;
    }
    auto dlg = std::make_unique<TePickDlg>();
    for (int i = 0; i < Strings->Count(); ++i) {
        QString shown = Strings->Strings(i);
        if (Flags & pdNamesOnly) {
            const int eq = int(shown.indexOf(QLatin1Char('=')));
            if (eq > 0)
                shown = shown.left(eq);
        }
        dlg->Items.append({shown, i});
    }
    if (!Caption.isEmpty())
        dlg->setWindowTitle(Caption);
    if (!Info.isEmpty())
        dlg->lbInfo->SetCaption(Info);
    dlg->DolneInfo->SetCaption(BottomInfo);
    dlg->DolneInfo->setVisible(!BottomInfo.isEmpty());
    if (Flags & pdNoBorder)
        dlg->lb->setFrameShape(QFrame::NoFrame);
    // the info lines are read whole: the dialog widens to them (up to the screen) instead of cutting them
    dlg->layout()->activate();
    int szerokosc = dlg->width();
    for (TWoxLabel* info : {dlg->lbInfo, dlg->DolneInfo})
        if (info->isVisibleTo(dlg.get()))
            szerokosc = std::max(szerokosc, info->GetPreferredSize().width() + dlg->width() - info->width() + 8);
    if (const QScreen* ekran = dlg->screen())
        szerokosc = std::min(szerokosc, ekran->availableGeometry().width() - 40);
    dlg->resize(szerokosc, dlg->height());
    dlg->Filtruj();
    dlg->Select(StartIndex);
    const bool ok = dlg->exec() == QDialog::Accepted;
    const int index = ok ? dlg->SelectedIndex() : -1;
    if (index >= 0)
        Result = {true, index, Strings->Objects(index), Strings->Strings(index)};
    if ((Flags & pdAbortWhenNone) && Result.Index < 0)
        throw EAbort(QStringLiteral("Niczego nie wybrano!"));
}

void WybierzTekst(const TCustomWoxStrings* List, const QString& Caption, const QString& Text, QString& Chosen)
{
    TPickResult r;
    WybierzZListy(List, Caption, QString(), List ? List->IndexOf(Text) : -1, QString(), pdAbortWhenNone, r);
    Chosen = r.Text;
}

namespace {

int pickIndexOfObject(const TCustomWoxStrings* s, TObject* obj)
{
    if (!s || !obj)
        return -1;
    for (int i = 0; i < s->Count(); ++i)
        if (s->Objects(i) == obj)
            return i;
    return -1;
}

} // namespace

TObject* WybierzObiekt(const TCustomWoxStrings* Strings, const QString& Caption, const QString& Info, TObject* Obj)
{
    TPickResult r;
    WybierzZListy(Strings, Caption, Info, pickIndexOfObject(Strings, Obj), QString(), pdAbortWhenNone, r);
    return r.Object;
}

void WybierzObiektZListy(const TCustomWoxStrings* Strings, const QString& Caption, TObject* Obj, TPickResult& Result,
                         quint8 Flags)
{
    WybierzZListy(Strings, Caption, QString(), pickIndexOfObject(Strings, Obj), QString(), Flags, Result);
}

void WybierzZTablicy(const QStringList& Values, const QString& Caption, const QString& Info, int StartIndex,
                     const QString& BottomInfo, TPickResult& Result)
{
    TWoxStrings list;
    for (int i = 0; i < Values.size(); ++i)
        list.AddObject(Values[i], nullptr, i);
    WybierzZListy(&list, Caption, Info, StartIndex, BottomInfo, 0, Result);
}

void RegisterWoxPickDialog()
{
    PickHook = [](const QStringList& lines, int selected, const QString& caption, const QString& info) {
        TWoxStrings list;
        for (const QString& l : lines)
            list.AddObject(l, nullptr);
        TPickResult r;
        WybierzZListy(&list, caption, info, selected, QString(), 0, r);
        return r;
    };
}
