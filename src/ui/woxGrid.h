#pragma once
// The list of every module window: one row per object of an object list, written by the
// module's row procedure only when the row is painted, measured, sorted or exported, and kept
// with the object until it changes. A row-number column at the left, a footer row with sums
// at the bottom; sorting by a column's values, extra and hidden columns kept per window in
// the registry, the context menu and the guarded actions on the selected object.
#include "core/woxBaseObject.h"
#include "core/woxObjectList.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid_Defs.h"

#include <QHash>
#include <QPointer>
#include <QSet>

class QLabel;
class QMenu;
class QPlainTextEdit;
class TwoxGrid;

// A panel that follows the selection of a list grid (the titled label panels bind themselves).
class IwoxGridPanel {
public:
    virtual ~IwoxGridPanel() = default;
    virtual void GridNotified(TwoxGrid* grid) = 0;
};

struct TMoznaZapisacKolumny {
    bool MayWrite = false;
    QString Key;
};

// What the program's synchronisation with the SQL database answered for an object.
enum TwoxMouseButton : quint8 { mbLeft, mbRight, mbMiddle };

// The grid's own object list (it refers to the objects, it does not own them).
class TwoxGridObjects : public TwoxObjectList {
public:
    QList<T_WoxBaseObject*>& Items() { return items_; }
};

// The size in points of a grid's font, also when the font is given in pixels.
int GridFontPointSize(const QFont& font);

class TwoxGrid : public T_WoxGrid {
    Q_OBJECT
public:
    explicit TwoxGrid(QWidget* parent = nullptr);
    ~TwoxGrid() override;

    // Events
    std::function<void(TwoxGrid*, TwoxGridCellType area, int ACol, int ARow, TWoxBaseObject* obj,
                       TwoxMouseButton button, bool dbl, bool& done)>
        OnCellClick;
    std::function<void(TwoxGrid*, int ACol, int ARow, TWoxBaseObject* obj, bool& done)> OnDblCellClick;
    std::function<void(TwoxGrid*)> OnFunkcjeTabeli;
    std::function<void(TwoxGrid*, int ACol, int ARow, QFont& style)> OnGetFontStyle;
    std::function<void(TwoxGrid*, TWoxBaseObject* obj, int ACol, TwoxCell* cell)> OnPutProc;
    // A column whose footer is more than the sum of its cells (amounts in several currencies
    // counted in złoty): true with the text to show.
    std::function<bool(TwoxGrid*, int ACol, QString& text)> OnFooterText;
    std::function<void(QObject* sender)> OnClick;
    std::function<void(TwoxGrid*)> OnDblClick;
    // The form's own popup menu; when set, a right click on a data cell opens it.
    QPointer<QMenu> PopupMenu;

    // Program-wide hooks the higher areas install.
    // The input dialog with tick options: true when confirmed, ticks filled.
    static std::function<bool(const QString& title, const QStringList& options, QList<bool>& ticks)> SortDialogHook;
    static std::function<int(TwoxGrid*, const QString& nazwa, const QString& title, int option)> TablePrintHook;
    // The current identity's name; without it no summary record is written.
    static std::function<QString()> IdentityNameHook;
    static std::function<TSynchronizujMnie(TWoxBaseObject*)> SynchronizujHook;
    // The store with a number, for adding new objects (the store library installs it).
    static std::function<T_woxList*(int storeNumber)> StoreByNumberHook;
    static std::function<QString(int storeNumber)> StoreFileNameHook;

    // Properties
    bool Multiselect() const { return multiselect_; }
    virtual void SetMultiselect(bool value);
    bool CanSort() { return GetCanSort(); }
    void SetCanSort(bool value) { filled_ = value; }
    bool ColorBands() const { return colorBands_; }
    void SetColorBands(bool value);
    // The brush of the fixed cells (headers, footers, the row-number column).
    QColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(const QColor& value)
    {
        fixedColor_ = value;
        viewport()->update();
    }
    // A list of deleted records (the store administration's view) keeps them as rows; every
    // other grid drops deleted objects whenever its list is applied.
    bool PokazujUsuniete() const { return pokazujUsuniete_; }
    void SetPokazujUsuniete(bool value) { pokazujUsuniete_ = value; }
    QString InfoText() const { return infoText_; }
    void SetInfoText(const QString& text);
    void SetInfoLabel(QLabel* label);
    void SetInfoMemo(QPlainTextEdit* memo);
    QColor SelectionColor() const { return selectionColor_; }
    void SetSelectionColor(const QColor& c) { selectionColor_ = c; InvalidateGrid(); }
    QColor SelectionTextColor() const { return selectionTextColor_; }
    void SetSelectionTextColor(const QColor& c) { selectionTextColor_ = c; InvalidateGrid(); }
    int MinColWidth() const { return minColWidth_; }
    void SetMinColWidth(int value);
    int MaxColWidth() const { return maxColWidth_; }
    void SetMaxColWidth(int value);

    // Set-up as after loading from a form: default options and the saved column choices.
    virtual void SetDefaultOptions();
    virtual void InitOptions();
    void Loaded();

    // Filling
    void Fill(const TwoxClass* klasa, TwoxObjectList* list, TwoxGridRowProc rowProc, int sortKind,
              bool descending) override;
    void FillList(const TwoxClass* klasa, TwoxObjectList* list, TwoxGridRowProc rowProc, int sortKind, bool descending);
    void SetList(TwoxObjectList* list);
    void FillStatic(int rowCount, const QStringList* headers, TwoxGridRowProc rowProc, int maxCol,
                    bool sumujStatic) override;
    bool AddObjectFirst(TWoxBaseObject* obj);
    void InsertEmptyRows(int ARow, int count);
    void ClearRowCache();
    TwoxGridObjects& List() { return list_; }
    const TwoxClass* Klasa() const { return klasa_; }
    bool HasRowProc() const { return bool(rowProc_); }

    // Rows
    TwoxFakeRow* GetRowFor(TWoxBaseObject* obj, int ARow);
    // For a row without an object the caller owns the row it gets (see RowHolder).
    TwoxFakeRow* GetRow(int ARow, std::unique_ptr<TwoxFakeRow>& holder);
    void PutRow(T_WoxGrid* grid, TWoxBaseObject* obj, int ARow, TwoxFakeRow* row);
    void GetTargetGrid(T_WoxGrid*, TWoxBaseObject*, int, TwoxFakeRow*) {}
    // How many times the row procedure ran (the speed checks read it).
    qint64 RowProcCalls() const { return rowProcCalls_; }

    // Objects
    TWoxBaseObject* GetObject(int ARow) const override;
    void SetObject(int ARow, TWoxBaseObject* obj) override;
    TWoxBaseObject* CurrentObject() const { return GetObject(Row()); }
    TWoxBaseObject* GetSelected() const { return CurrentObject(); }
    bool HasCurrentObject() const { return CurrentObject() != nullptr; }
    int RowOfObject(TWoxBaseObject* obj) const;
    void SelectObject(TWoxBaseObject* obj);
    QList<TWoxBaseObject*> SelectedObjects();
    virtual TwoxGridCellType GetCellType(int ACol, int ARow) const;
    virtual bool IsFixedCell(int ACol, int ARow) const;

    // Texts
    QString GetCellText(int ACol, int ARow, bool Plain) override;
    QString GetCellDisplayText(int ACol, int ARow) { return GetCellText(ACol, ARow, false); }
    QString FooterText(int ACol);
    bool GetRowCellBool(int ACol, int ARow);

    // Columns
    bool IsColumnVisible(int ACol) const override { return ColWidths(ACol) > 0; }
    void SetColumnVisible(int ACol, bool visible) override;
    void ShowColumns(bool show, const QSet<int>& columns);
    QString GetColumnHeader(int ACol) const override;
    TwoxCellType GetColumnType(int ACol) const override;
    virtual TwoxCellType GetColumnKind(int ACol) const { return GetColumnType(ACol); }
    bool IsLiveColumn(int ACol, int rowCols) const override { return IsExtraColumn(ACol); }
    int MeasuredWidth(int ACol) const { return ACol >= 0 && ACol < widths_.size() ? widths_[ACol] : 0; }

    // Update nesting
    virtual void BeginUpdate(const QString& reason);
    virtual void EndUpdate(const QString& reason);

    // Layout
    void RecalcCols(bool flag) override;
    void RecalcRows(bool flag) override;
    void ClearContents() override;
    void InvalidateCell(int ARow, int ACol) override;

    // Panels
    void BindPanel(IwoxGridPanel* panel, bool remove);
    virtual void NotifyPanels();
    virtual void ApplyEdits() {}

    // Sorting
    virtual bool GetCanSort();
    virtual bool SortByColumn(int ACol, bool descending, bool asNumbers);
    TPropTyp ColumnSortKind(int ACol) const;
    TPropTyp ExtraColumnPropTyp(int ACol) const;
    int CompareRows(TWoxBaseObject* obj1, TWoxBaseObject* obj2, TPropTyp kind, const QString& propName, int ACol);
    static QString SortKindWord(TPropTyp kind);
    // Title and options of the sort dialog of a column.
    QString SortDialogTitle(int ACol) const;
    QStringList SortDialogOptions(int ACol) const;
    bool SortAsNumbers() const { return sortAsNumbers_; }

    // Column choices
    void MayWriteColumns(TMoznaZapisacKolumny& rec) const;
    // The class of the form that holds the grid: a module's own form when the module sits
    // in a tab of the main window, the window itself otherwise.
    QString OwnerClassName() const;
    void LoadExtraColumns();
    void LoadHiddenColumns();
    void SaveExtraColumns();
    void SaveHiddenColumns();
    void SaveColumnChoices();
    QString ExtraColumnsText() const;
    void SetExtraColumnsText(const QString& text);
    virtual void AppendExtraColumns();
    QString HiddenColumnsText() const;
    void SetHiddenColumnsText(const QString& text);
    int ExtraColumnCount() const { return int(extraNames_.size()); }
    QString GetExtraColumnName(int index) const { return index >= 0 && index < extraNames_.size() ? extraNames_[index] : QString(); }
    bool IsExtraColumn(int ACol) const { return ACol >= ownColumns_ && ACol < ownColumns_ + extraNames_.size(); }
    int OwnColumnCount() const { return ownColumns_; }
    void SaveCurrentSummary(TWoxBaseObject* obj);

    // Clicks, menu and actions
    virtual void DoCellClick(TwoxGridCellType area, int ACol, int ARow, TWoxBaseObject* obj, TwoxMouseButton button,
                             bool dbl, bool& done);
    virtual QMenu* GetMenu();
    virtual void SetMenu(QMenu* menu);
    virtual void PopupAtCell(int ACol, int ARow);
    // A key that is the shortcut of an enabled item of the form's popup menu runs that item,
    // as long as the grid has the focus; true when one ran.
    bool RunMenuShortcut(QKeyCombination key);
    virtual void UpdateMenuCaption();
    virtual void FunctionsCurrent();
    virtual void EditCurrent();
    virtual void PrintCurrent();
    virtual void SavePdfCurrent();
    TWoxBaseObject* RequireObject(const TwoxClass* klasa);
    bool PrintSelected();
    void PrintSelectedDraft();
    bool EditSelected();
    bool RunCurrentAction();
    void DeleteSelected(bool ask);
    TWoxBaseObject* AddNewObject(const TwoxClass* klasa, int storeNumber);
    int DrukujTabele(const QString& title, int option);
    // The object whose editor runs, opened from this grid.
    static TwoxGrid* EditedFrom(const TWoxBaseObject* obj);
    // A ready list: its name, headers, a narrow first column and the others of one width.
    static TwoxGrid* Utworz(QWidget* parent, const QString& nazwa, const QStringList& naglowki, int szerokosc = 80);

    // Painting and measuring
    virtual QPoint GetCellMargins(int ACol, int ARow) const { return QPoint(8, 4); }
    virtual int GetSmallFontSize() const;
    virtual int GetCellAlign(int ACol, int ARow);
    virtual void GetCellTextRect(int ACol, int ARow, unsigned& flags, QRect& textRect, const QRect& cellRect);
    // Chooses brush, font colour, style and size of a cell.
    virtual void DrawDataCell(int ACol, int ARow, unsigned state, QColor& brush, QColor& fontColor, QFont& font);
    virtual void DrawCellLines(QPainter& painter, int ACol, int ARow, const QRect& rect);
    virtual int MeasureColumn(int ACol, int fromRow, int toRow);

protected:
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state) override;
    void AfterPaint(QPainter& painter, const QRect& area) override;
    bool PaintSuppressed() const override { return IsUpdating(); }
    bool SelectCell(int col, int row) override;
    void TopLeftChanged() override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void DoResize() override;
    void CellMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, bool dbl) override;
    void CellMoved() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void ColumnHeadersChanged() override;
    void ColumnTypeChanged(int) override { footerValid_ = false; }

    void FireClick();
    void RunRowProc(TWoxBaseObject* obj, int ARow, TwoxFakeRow* row);
    QList<TwoxFakeRow*> CachedRows() const { return rows_.values(); }
    int PrevRow() const { return prevRow_; }
    int PrevCol() const { return prevCol_; }

private:
    // The current row's list entry as stored, not read as an object (it may be freed).
    T_WoxBaseObject* currentEntry() const;
    void forgetRow(TwoxFakeRow* row);
    void dropAllRows();
    void trace(const QString& text);
    QString computeFooter(int ACol);

    const TwoxClass* klasa_ = nullptr;
    TwoxGridRowProc rowProc_;
    TwoxGridObjects list_;
    QList<IwoxGridPanel*> panels_;
    QVector<int> widths_;
    QStringList extraNames_;
    int ownColumns_ = 0;
    bool filled_ = false;
    bool sortAsNumbers_ = false;
    QMenu* menu_ = nullptr;
    int scrollMark_ = -1;
    // The current row's entry when the outermost update began, compared by address only.
    T_WoxBaseObject* updateObject_ = nullptr;
    bool hadUpdateObject_ = false;
    int prevRow_ = -1;
    int prevCol_ = -1;
    bool multiselect_ = false;
    bool colorBands_ = false;
    QColor fixedColor_ = Qt::white;
    bool pokazujUsuniete_ = false;
    QString infoText_;
    QPointer<QLabel> infoLabel_;
    QPointer<QPlainTextEdit> infoMemo_;
    QColor selectionColor_ = QColor(197, 230, 254);
    QColor selectionTextColor_ = QColor(0, 0, 0);
    int minColWidth_ = 32;
    int maxColWidth_ = 320;
    qint64 rowProcCalls_ = 0;
    bool destroying_ = false;
    int kolumnyPrzyciete_ = 0;   // client width at which a column was last cut to a third of it
    // The listed objects are the grid's own rows (a static grid), freed with it.
    bool ownsItems_ = false;
    mutable QString ownerClass_;
    QHash<int, QString> footerCache_;
    bool footerValid_ = false;
    bool footerScheduled_ = false;
    bool painting_ = false;
    // Rows this grid made, by object; a row tells the grid when its object lets it go.
    QHash<const TWoxBaseObject*, TwoxFakeRow*> rows_;
};
