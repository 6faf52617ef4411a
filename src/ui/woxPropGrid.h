#pragma once
// The property grid: the fields of one data object as caption-value rows, one row per
// property-sheet item, headers between groups. Values are edited in place or in the item's
// dialog and go straight into the object; OnCellUpdated tells the window.
//
// Until the program's list grid is available the grid stands on Qt's table widget; the item
// logic does not depend on that.
#include "ui/woxPS.h"

#include <QTableWidget>
#include <memory>
#include <vector>

class QLineEdit;
class TKlasyfikacja;
using TwoxPropGridBase = QTableWidget;

class TwoxPropGrid : public TwoxPropGridBase {
    Q_OBJECT
public:
    explicit TwoxPropGrid(QWidget* parent = nullptr);
    ~TwoxPropGrid() override;

    TPS* AddNaglowek(const QString& Caption);
    TPS* AddPropKind(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind, int Algo,
                     bool ReadOnly);
    TPS* AddProp(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind, bool ReadOnly);
    TPS* AddSlownik(const QString& DisplayName, TObject* Object, const QString& PropName, T_Slownik* Slownik,
                    bool ReadOnly);
    TPS* AddPropIfSet(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind);

    TPS* GetPS(int Row) const;
    int RowOf(const TPS* item) const;
    int Count() const { return int(items_.size()); }
    virtual void Rebuild();
    virtual void ClearItems();
    // Commits every open in-place editor; an error is shown and the rest still go on.
    void ApplyEdits();
    // Shows the in-place editor of a row's value.
    void ShowEditor(int Row);
    QLineEdit* Editor() const { return editor_; }
    // The text a cell shows.
    QString CellText(int Col, int Row) const;
    // Refreshes every shown text from the objects.
    void RefreshTexts();

    std::function<void(TwoxPropGrid* grid, TPS* item, int row, const QVariant& value)> OnCellUpdated;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPS* append(std::unique_ptr<TPS> item);
    void commitEditor(bool hide);
    void hideEditor();
    void paintRow(int row);
    void recalcCols();

    std::vector<std::unique_ptr<TPS>> items_;
    QLineEdit* editor_ = nullptr;
    int editorRow_ = -1;
};
