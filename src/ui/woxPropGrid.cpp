#include "ui/woxPropGrid.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"

#include "core/woxHTML.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolTip>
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

TwoxPropGrid::TwoxPropGrid(QWidget* parent) : TwoxGrid(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    SetDefaultOptions();
    SetRowCount(1);
    FocusCell(0, 0, true);
}

TwoxPropGrid::~TwoxPropGrid() { ClearItems(); }

TPS* TwoxPropGrid::append(std::unique_ptr<TPS> item)
{
    item->OnRepaint = [this](TPS* ps) { repaintRow(RowOf(ps)); };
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

TPS* TwoxPropGrid::AddKlasyfikacja(const QString& DisplayName, TObject* Object, const QString& PropName,
                                   TKlasyfikacja* Klasyfikacja, bool ReadOnly)
{
    return AddSlownik(DisplayName, Object, PropName, Klasyfikacja, ReadOnly);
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

TPS* TwoxPropGrid::AddPropIfTrue(const QString& DisplayName, TObject* Object, const QString& PropName)
{
    const TPropInfo* p = Object ? Object->ClassType().FindProperty(PropName) : nullptr;
    if (!p || !p->HasGetter() || !p->Read(*Object).toBool())
        return nullptr;
    return AddProp(DisplayName, Object, PropName, pkBoolean, true);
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
    // The rows stay until Rebuild; they stop referring to the items before those go.
    for (auto& item : List().Items())
        item = nullptr;
    items_.clear();
    InvalidateGrid();
}

void TwoxPropGrid::Rebuild()
{
    hideEditor();
    quiet_ = true;
    BeginUpdate(QStringLiteral("rebuild"));
    try {
        TwoxObjectList rows;
        for (const auto& item : items_)
            rows.Add(item.get());
        SetList(&rows);
        SetDefaultRowHeight(kPropGridRowHeight);
    } catch (...) {
        EndUpdate(QStringLiteral("rebuild"));
        quiet_ = false;
        throw;
    }
    EndUpdate(QStringLiteral("rebuild"));
    FocusCell(0, 0, true);
    quiet_ = false;
    setVisible(!items_.empty());
    setEnabled(!items_.empty());
}

// ---- the list grid's operations ----

void TwoxPropGrid::SetDefaultOptions()
{
    BeginUpdate(QStringLiteral("ustaw opcje"));
    SetGridLineWidth(0);
    SetWiecejSwiatla(true);
    SetColCount(2);
    SetFixedCols(0);
    SetFixedRows(0);
    SetFixedRightCols(0);
    SetFixedFooters(0);
    SetColorBands(false);
    // Column choices, sorting and sums belong to object lists; a sheet keeps none of them.
    SetStatic(true);
    SetDefaultColWidth(qMax(16, width() / 2 - GridLineWidth()));
    SetDefaultRowHeight(kPropGridRowHeight);
    SetRangeSelect(false);
    SetSelectionColor(QColor(0x20, 0x72, 0xAE));
    SetSelectionTextColor(Qt::white);
    SetMaxCol(1);
    SetResizePending(true);
    EndUpdate(QStringLiteral("ustaw opcje"));
}

void TwoxPropGrid::SetMultiselect(bool)
{
    TwoxGrid::SetMultiselect(false);
}

QString TwoxPropGrid::GetCellText(int ACol, int ARow, bool Plain)
{
    QString text = CellText(ACol, ARow);
    if (Plain)
        text = HtmlToPlainText(text);
    return text;
}

QString TwoxPropGrid::CellText(int Col, int Row) const
{
    TPS* item = GetPS(Row);
    if (!item)
        return {};
    return Col == 0 ? item->DisplayName() : item->GetValueText();
}

void TwoxPropGrid::RecalcCols(bool)
{
    if (!CanLayout() || !IsRecalcColsPending())
        return;
    T_WoxGrid::RecalcCols(false);
    int w = (viewport()->width() - 1) / qMax(1, ColCount());
    if (GridLineWidth() > 0)
        w -= GridLineWidth();
    for (int c = 0; c < ColCount(); ++c)
        SetColWidth(c, IsColumnVisible(c) ? qMax(1, w) : 0);
}

void TwoxPropGrid::RecalcRows(bool)
{
    if (!IsRecalcRowsPending())
        return;
    T_WoxGrid::RecalcRows(false);
    SetDefaultRowHeight(kPropGridRowHeight);
}

void TwoxPropGrid::ClearContents()
{
    SetDefaultRowHeight(kPropGridRowHeight);
}

int TwoxPropGrid::GetSmallFontSize() const
{
    return GridFontPointSize(font());
}

int TwoxPropGrid::GetCellAlign(int ACol, int ARow)
{
    TPS* item = GetPS(ARow);
    if (!item)
        return 0;
    const Qt::Alignment a = item->GetAlignment(ACol);
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

void TwoxPropGrid::DrawDataCell(int ACol, int ARow, unsigned, QColor& brush, QColor& fontColor, QFont& font)
{
    font = this->font();
    if (IsUpdating()) {
        brush = QColor(0xF2, 0xF2, 0xF2);
        fontColor = QColor(0x20, 0x72, 0xAE);
        return;
    }
    TPS* ps = GetPS(ARow);
    if (!ps) {
        brush = Qt::white;
        fontColor = Qt::black;
        return;
    }
    const bool editorChanged = editorOpen() && editorRow_ == ARow && editor_->text() != ps->GetValueText();
    const TPsCellColors colors = ps->PrepareCanvas(ACol, ARow == Row(), editorChanged);
    brush = ToQColor(colors.Brush);
    fontColor = ToQColor(colors.Font);
    font.setBold(colors.Bold || (ACol == 0 && ps->IsChanged()));
}

bool TwoxPropGrid::SelectCell(int col, int row)
{
    if (row != Row())
        ApplyEdits();
    if (TPS* item = GetPS(row)) {
        if (item->Naglowek() || row != Row()) {
            repaintRow(row);
            repaintRow(Row());
        } else if (col != Col()) {
            repaintRow(Row());
        }
    }
    return true;
}

void TwoxPropGrid::CellMoved()
{
    TwoxGrid::CellMoved();
    if (quiet_)
        return;
    TPS* item = GetPS(Row());
    if (Col() == 1 && item && item->CanEdit())
        ShowEditor(Row());
}

void TwoxPropGrid::DoResize()
{
    TwoxGrid::DoResize();
    SetRecalcColsPending(true);
    placeEditor();
}

void TwoxPropGrid::TopLeftChanged()
{
    TwoxGrid::TopLeftChanged();
    placeEditor();
}

void TwoxPropGrid::repaintRow(int row)
{
    if (row >= 0 && row < RowCount())
        InvalidateRowRect(row);
}

void TwoxPropGrid::RefreshTexts()
{
    InvalidateGrid();
}

// ---- the in-place editor ----

bool TwoxPropGrid::editorOpen() const
{
    return editor_ && editorRow_ >= 0 && !editor_->isHidden();
}

void TwoxPropGrid::placeEditor()
{
    if (!editorOpen())
        return;
    const QRect cell = CellRect(1, editorRow_);
    if (cell.isEmpty()) {
        editor_->setGeometry(QRect());
        return;
    }
    const QPoint m = GetCellMargins(1, editorRow_);
    editor_->setGeometry(cell.adjusted(m.x(), m.y(), -m.x(), -m.y()));
}

void TwoxPropGrid::ShowEditor(int Row)
{
    TPS* ps = GetPS(Row);
    if (!ps || !ps->CanEdit())
        return;
    if (!editor_) {
        editor_ = new QLineEdit(viewport());
        editor_->setMaxLength(255);
        editor_->setFrame(false);
        // Enter, Up and Down are the sheet's own: they never reach the window's default button.
        editor_->installEventFilter(this);
        connect(editor_, &QLineEdit::textEdited, this, [this] { repaintRow(editorRow_); });
        // the button on the right of a dictionary row offers its words for choosing
        wybierz_ = editor_->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        wybierz_->setObjectName(QStringLiteral("wybierz"));
        wybierz_->setToolTip(QStringLiteral("Wybierz"));
        connect(wybierz_, &QAction::triggered, this, [this] { wybierzDoWiersza(); });
    }
    editorRow_ = Row;
    wybierz_->setVisible(dynamic_cast<TPS_Slownik*>(ps) != nullptr);
    editor_->setText(ps->GetValueText());
    editor_->show();
    placeEditor();
    editor_->setFocus();
}

void TwoxPropGrid::wybierzDoWiersza()
{
    const int row = editorRow_;
    TPS* ps = GetPS(row);
    if (!ps)
        return;
    hideEditor();
    try {
        if (ps->Edytuj() && OnCellUpdated)
            OnCellUpdated(this, ps, row, ps->GetValue());
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
    repaintRow(row);
}

void TwoxPropGrid::hideEditor()
{
    const int row = editorRow_;
    editorRow_ = -1;
    if (editor_ && !editor_->isHidden()) {
        const bool hadFocus = editor_->hasFocus();
        editor_->hide();
        if (hadFocus)
            setFocus();
    }
    repaintRow(row);
}

void TwoxPropGrid::commitEditor(bool hide)
{
    TPS* ps = GetPS(editorRow_);
    if (!ps || !editorOpen())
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
        if (ps->Kind() == pkCurrency || ps->Kind() == pkZlGr || ps->Kind() == pkProcent) {
            // An amount that cannot be read is refused, never stored as 0.
            QString t = text.trimmed();
            t.remove(QLatin1Char(' ')).remove(QLatin1Char('%'));
            if (!t.isEmpty() && !IsMoneyText(text) && !IsMoneyText(t) && !IsMoneyText(t.replace(QLatin1Char(','), QLatin1Char('.'))))
                MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa kwota w polu"), QString(QStringLiteral("„") + ps->DisplayName() + QStringLiteral("”:")),
                                   text, QStringLiteral("\r\n"), QStringLiteral("Wpisz kwotę, np. 1 234,56. Niczego nie zapisałem.")});
        }
        if (auto* slownik = dynamic_cast<TPS_Slownik*>(ps))
            slownik->TakeText(text);
        else
            ps->WriteValue(propGridValueOf(*ps, text));
        const int row = editorRow_;
        repaintRow(row);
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
    } catch (const EAbort&) {
        // a refused value has said why; the editor stays open for mending and the save stops
        throw;
    } catch (const Exception& e) {
        MsgBox(JoinValues(QString(), {QStringLiteral("Wystąpił błąd podczas aktualizacji pola.\n"), ps->PropName(),
                                      QStringLiteral(" ("), ps->DisplayName(), QStringLiteral(")\n"), e.Message()}),
               mkError, &e);
        hideEditor();
    }
}

// ---- keys and mouse ----

void TwoxPropGrid::przejdzDoWiersza(int krok)
{
    if (editorOpen()) {
        // a refused value keeps its editor open for mending
        try {
            commitEditor(false);
        } catch (const EAbort&) {
            return;
        } catch (const Exception& e) {
            MsgBox(e.Message(), mkError, &e);
            return;
        }
    }
    int row = Row() + krok;
    while (row >= 0 && row < Count() && GetPS(row)->Naglowek())
        row += krok;
    if (row < 0 || row >= Count()) {
        hideEditor();
        return;
    }
    hideEditor();
    FocusCell(1, row, true);
}

bool TwoxPropGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down: przejdzDoWiersza(1); return true;
        case Qt::Key_Up: przejdzDoWiersza(-1); return true;
        default: break;
        }
    }
    return TwoxGrid::eventFilter(watched, event);
}

void TwoxPropGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter moves to the next field; only the window's own button saves it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        przejdzDoWiersza(1);
        return;
    }
    if (event->key() == Qt::Key_Escape && editorOpen()) {
        hideEditor();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        RefreshTexts();
        quiet_ = true;
        try {
            TwoxGrid::keyPressEvent(event);
        } catch (...) {
            quiet_ = false;
            throw;
        }
        quiet_ = false;
        return;
    }
    TwoxGrid::keyPressEvent(event);
}

void TwoxPropGrid::focusOutEvent(QFocusEvent* event)
{
    // The in-place editor takes the focus from the grid while it edits; that is no leaving.
    if (editor_ && QApplication::focusWidget() == editor_) {
        T_WoxGrid::focusOutEvent(event);
        return;
    }
    TwoxGrid::focusOutEvent(event);
}

void TwoxPropGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    int col = -1, row = -1;
    if (!MouseToCell(event->position().toPoint(), col, row)) {
        event->accept();
        return;
    }
    if (col == 0) {
        if (TPS* ps = GetPS(row)) {
            try {
                if (ps->Edytuj() && OnCellUpdated)
                    OnCellUpdated(this, ps, row, ps->GetValue());
            } catch (const EAbort&) {
            } catch (const Exception& e) {
                MsgBox(e.Message(), mkError, &e);
            }
            repaintRow(row);
        }
        event->accept();
        return;
    }
    TwoxGrid::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

bool TwoxPropGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int col = -1, row = -1;
        TPS* ps = MouseToCell(help->pos(), col, row) && col == 0 ? GetPS(row) : nullptr;
        QString req;
        if (ps && !ps->Naglowek() && !ps->IsValid()) {
            req = TPS::RequirementText(ps->Kind(), ps->Algo());
            if (req.size() > 64)
                req = req.left(req.lastIndexOf(QLatin1Char(' '), 64));
        }
        if (req.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), req + QLatin1Char('!'), viewport());
        return true;
    }
    return TwoxGrid::viewportEvent(event);
}
