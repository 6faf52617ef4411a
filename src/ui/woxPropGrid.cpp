#include "ui/woxPropGrid.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

namespace {

constexpr int kPropGridRowHeight = 25;

// The value of a typed text for an item's kind.
QVariant propGridValueOf(const TPS& item, const QString& text)
{
    switch (item.Kind()) {
    case pkInteger:
    case pkElapsedMilisekund:
    case pkElapsedSekund: return text.trimmed().isEmpty() ? 0 : text.trimmed().toInt();
    case pkCurrency:
    case pkZlGr:
    case pkProcent: {
        QString t = text.trimmed();
        t.remove(QLatin1Char(' ')).remove(QLatin1Char('%'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return QVariant::fromValue(DotTextToCurr(t, ParseMoney(text, Currency())));
    }
    case pkData:
    case pkDataTermin:
    case pkDataStosunek:
    case pkDataCzas:
    case pkDokladnieDataCzas: return text.trimmed().isEmpty() ? 0.0 : TextToDate(text);
    case pkTime: return StrToTimeDef(text, 0);
    case pkBoolean: return text.compare(QStringLiteral("TAK"), Qt::CaseInsensitive) == 0;
    default: return TPS::NormalizeText(text, item.Kind(), item.Algo());
    }
}

} // namespace

TwoxPropGrid::TwoxPropGrid(QWidget* parent) : TwoxPropGridBase(parent)
{
    setColumnCount(2);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kPropGridRowHeight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(false);
    setRowCount(1);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int) {
        if (row != oldRow)
            ApplyEdits();
        paintRow(row);
        if (oldRow >= 0 && oldRow != row)
            paintRow(oldRow);
        TPS* item = GetPS(row);
        if (col == 1 && item && item->CanEdit())
            ShowEditor(row);
    });
}

TwoxPropGrid::~TwoxPropGrid() { ClearItems(); }

TPS* TwoxPropGrid::append(std::unique_ptr<TPS> item)
{
    item->OnRepaint = [this](TPS* ps) { paintRow(RowOf(ps)); };
    items_.push_back(std::move(item));
    return items_.back().get();
}

TPS* TwoxPropGrid::AddNaglowek(const QString& Caption)
{
    return append(std::make_unique<TPS_Naglowek>(2, nullptr, this, nullptr, QString(), Caption, pkNaglowek, kPsAlgoNic));
}

TPS* TwoxPropGrid::AddPropKind(const QString& DisplayName, TObject* Object, const QString& PropName,
                               TwoxPropKind Kind, int Algo, bool ReadOnly)
{
    std::unique_ptr<TPS> item;
    switch (Kind) {
    case pkString:
    case pkPlik: item = std::make_unique<TPS_String>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkInteger:
    case pkElapsedMilisekund:
    case pkElapsedSekund:
        item = std::make_unique<TPS_Integer>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo);
        break;
    case pkCurrency:
    case pkProcent: item = std::make_unique<TPS_Currency>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkZlGr: item = std::make_unique<TPS_ZlGr>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkData:
    case pkDataTermin:
    case pkDataStosunek:
        item = std::make_unique<TPS_DateTime>(2, nullptr, this, Object, PropName, DisplayName, Kind, kPsAlgoNic);
        break;
    case pkDataCzas:
    case pkTime:
    case pkDokladnieDataCzas:
        item = std::make_unique<TPS_DateTime>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo);
        break;
    case pkNaglowek: item = std::make_unique<TPS_Naglowek>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkBoolean: item = std::make_unique<TPS_Boolean>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    default:
        MsgErrorAbortJoin({QString(QStringLiteral("Nieprawidłowy konstruktor PS.\n") + DisplayName), PropName});
    }
    item->SetReadOnly__(ReadOnly);
    return append(std::move(item));
}

TPS* TwoxPropGrid::AddProp(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind,
                           bool ReadOnly)
{
    return AddPropKind(DisplayName, Object, PropName, Kind, kPsAlgoNic, ReadOnly);
}

TPS* TwoxPropGrid::AddSlownik(const QString& DisplayName, TObject* Object, const QString& PropName, T_Slownik* Slownik,
                              bool ReadOnly)
{
    std::unique_ptr<TPS> item;
    if (Slownik)
        item = std::make_unique<TPS_Slownik>(2, nullptr, this, Object, PropName, DisplayName, Slownik);
    else
        item = std::make_unique<TPS_String>(2, nullptr, this, Object, PropName, DisplayName, pkString, kPsAlgoNic);
    item->SetReadOnly__(ReadOnly);
    return append(std::move(item));
}

TPS* TwoxPropGrid::AddPropIfSet(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind)
{
    try {
        bool ro = false;
        const TwoxPropKind guessed = TPS::GuessKind(Object, PropName, ro);
        const QVariant v = Object->ClassType().FindProperty(PropName)->Read(*Object);
        bool set = false;
        if (guessed == pkInteger || guessed == pkElapsedMilisekund || guessed == pkElapsedSekund)
            set = v.toLongLong() != 0;
        else if ((guessed >= pkCurrency && guessed <= pkDataStosunek) || guessed == pkProcent)
            set = v.userType() == qMetaTypeId<Currency>() ? v.value<Currency>() != Currency() : v.toDouble() != 0;
        else if (guessed == pkBoolean)
            set = !v.toBool();
        else if (guessed == pkString || guessed == pkSlownikString || guessed == pkPlik)
            set = !v.toString().isEmpty();
        if (!set)
            return nullptr;
        std::unique_ptr<TPS> item;
        if (Kind == pkBoolean)
            item = std::make_unique<TPS_Boolean>(2, nullptr, this, Object, PropName, DisplayName, Kind, kPsAlgoNic);
        else
            item = std::make_unique<TPS>(2, nullptr, this, Object, PropName, DisplayName, Kind, kPsAlgoNic);
        item->SetReadOnly__(true);
        return append(std::move(item));
    } catch (const std::exception&) {
        return nullptr;
    }
}

TPS* TwoxPropGrid::GetPS(int Row) const
{
    return Row >= 0 && Row < int(items_.size()) ? items_[size_t(Row)].get() : nullptr;
}

int TwoxPropGrid::RowOf(const TPS* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return int(i);
    return -1;
}

void TwoxPropGrid::ClearItems()
{
    hideEditor();
    items_.clear();
}

void TwoxPropGrid::Rebuild()
{
    hideEditor();
    const QSignalBlocker block(this);
    clearContents();
    setRowCount(items_.empty() ? 1 : int(items_.size()));
    for (int r = 0; r < rowCount(); ++r) {
        setRowHeight(r, kPropGridRowHeight);
        for (int c = 0; c < 2; ++c)
            setItem(r, c, new QTableWidgetItem);
        paintRow(r);
    }
    setVisible(!items_.empty());
    setEnabled(!items_.empty());
    recalcCols();
}

QString TwoxPropGrid::CellText(int Col, int Row) const
{
    TPS* item = GetPS(Row);
    if (!item)
        return {};
    return Col == 0 ? item->DisplayName() : item->GetValueText();
}

void TwoxPropGrid::paintRow(int row)
{
    TPS* ps = GetPS(row);
    if (!ps)
        return;
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* cell = item(row, c);
        if (!cell)
            continue;
        const bool editorChanged = editor_ && editorRow_ == row && editor_->isVisible() &&
                                   editor_->text() != ps->GetValueText();
        const TPsCellColors colors = ps->PrepareCanvas(c, row == currentRow(), editorChanged);
        cell->setText(CellText(c, row));
        cell->setBackground(ToQColor(colors.Brush));
        cell->setForeground(ToQColor(colors.Font));
        QFont f = font();
        f.setBold(colors.Bold || (c == 0 && ps->IsChanged()));
        cell->setFont(f);
        cell->setTextAlignment(ps->GetAlignment(c) | Qt::AlignVCenter);
        if (c == 0 && !ps->Naglowek() && !ps->IsValid()) {
            QString req = TPS::RequirementText(ps->Kind(), ps->Algo());
            if (req.size() > 64)
                req = req.left(req.lastIndexOf(QLatin1Char(' '), 64));
            cell->setToolTip(req.isEmpty() ? QString() : req + QLatin1Char('!'));
        }
    }
}

void TwoxPropGrid::RefreshTexts()
{
    for (int r = 0; r < int(items_.size()); ++r)
        paintRow(r);
}

void TwoxPropGrid::ShowEditor(int Row)
{
    TPS* ps = GetPS(Row);
    if (!ps || !ps->CanEdit())
        return;
    if (!editor_) {
        editor_ = new QLineEdit(viewport());
        editor_->setMaxLength(255);
        connect(editor_, &QLineEdit::returnPressed, this, [this] { commitEditor(true); });
    }
    editorRow_ = Row;
    const QRect cell = visualRect(model()->index(Row, 1)).adjusted(8, 2, -8, -2);
    editor_->setGeometry(cell);
    editor_->setText(ps->GetValueText());
    editor_->show();
    editor_->setFocus();
}

void TwoxPropGrid::hideEditor()
{
    if (editor_ && editor_->isVisible()) {
        editor_->hide();
        setFocus();
    }
    editorRow_ = -1;
}

void TwoxPropGrid::commitEditor(bool hide)
{
    TPS* ps = GetPS(editorRow_);
    if (!ps || !editor_ || !editor_->isVisible())
        return;
    const QString text = editor_->text();
    if (text != ps->GetValueText()) {
        if (ps->Kind() == pkString || ps->Kind() == pkSlownikString || ps->Kind() == pkPlik) {
            if (!TPS::IsValidText(text, ps->Kind(), ps->Algo()))
                MsgErrorAbort(JoinValues(QStringLiteral(" "), {QStringLiteral("Nieprawidłowa wartość dla pola"),
                                                               QString(ps->DisplayName() + QStringLiteral("!\n") + text +
                                                                       QStringLiteral("\nWymagania:")),
                                                               TPS::RequirementText(ps->Kind(), ps->Algo())}));
        }
        if (auto* slownik = dynamic_cast<TPS_Slownik*>(ps))
            slownik->TakeText(text);
        else
            ps->WriteValue(propGridValueOf(*ps, text));
        const int row = editorRow_;
        paintRow(row);
        if (OnCellUpdated)
            OnCellUpdated(this, ps, row, ps->GetValue());
    }
    if (hide)
        hideEditor();
}

void TwoxPropGrid::ApplyEdits()
{
    TPS* ps = GetPS(editorRow_);
    if (!ps)
        return;
    try {
        commitEditor(true);
    } catch (const Exception& e) {
        MsgBox(JoinValues(QString(), {QStringLiteral("Wystąpił błąd podczas aktualizacji pola.\n"), ps->PropName(),
                                      QStringLiteral(" ("), ps->DisplayName(), QStringLiteral(")\n"), e.Message()}),
               mkError, &e);
        hideEditor();
    }
}

void TwoxPropGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        RefreshTexts();
        viewport()->update();
    } else if (event->key() == Qt::Key_Escape && editor_ && editor_->isVisible()) {
        hideEditor();
        return;
    }
    TwoxPropGridBase::keyPressEvent(event);
}

void TwoxPropGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && index.column() == 0) {
        if (TPS* ps = GetPS(index.row())) {
            try {
                if (ps->Edytuj() && OnCellUpdated)
                    OnCellUpdated(this, ps, index.row(), ps->GetValue());
            } catch (const EAbort&) {
            } catch (const Exception& e) {
                MsgBox(e.Message(), mkError, &e);
            }
            paintRow(index.row());
        }
        return;
    }
    TwoxPropGridBase::mouseDoubleClickEvent(event);
}

void TwoxPropGrid::recalcCols()
{
    const int w = qMax(2, viewport()->width() - 1) / 2;
    setColumnWidth(0, w);
    setColumnWidth(1, w);
}

void TwoxPropGrid::resizeEvent(QResizeEvent* event)
{
    TwoxPropGridBase::resizeEvent(event);
    recalcCols();
}
