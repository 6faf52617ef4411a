#pragma once
// The RAL picker window (the table itself is the core's), and the named chart palettes with the
// palette menu of a chart.
#include "core/woxKoloryRAL.h"
#include "ui/woxColor.h"
#include "ui/woxForm.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVector>

class QTableWidget;
class TwoxButton;
class TwoxClickableLabel;
class QAction;

TRAL WybierzRAL(bool abortIfNone, int numer);

struct TPaleta {
    QString Nazwa;
    QVector<TColor> Kolory;
};
const QVector<TPaleta>& Palety();
void DodajPalete(const QString& nazwa, const QStringList& kolory);
void ZbudujPalety();

// What the palette menu needs of a chart; the chart control implements it.
class TWoxPaletteChart {
public:
    virtual ~TWoxPaletteChart() = default;
    virtual int NSeries() const = 0;
    virtual int NPoint() const = 0;
    virtual void SetSeriesColor(int index, TColor color) = 0;
    virtual void SetForeColor(TColor color) = 0;
    virtual bool IsUpdating() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

class TPaletaObject : public QObject {
    Q_OBJECT
public:
    TPaletaObject() = default;
    // The menu has no owner: it goes with the object.
    ~TPaletaObject() override;
    void SetChart(TWoxPaletteChart* chart) { chart_ = chart; }
    // A clickable label opens the menu as its drop-down; a plain label on a right click.
    void SetLabel(QWidget* label);
    void SetMenu(QMenu* menu);
    QMenu* Menu() const { return menu_; }
    QWidget* Label() const { return label_; }
    virtual void DrawItem(QPainter& canvas, const QRect& rect, int palette, bool checked);
    virtual void ItemClick(QAction* item);
    void ZastosujPalete();

private:
    TWoxPaletteChart* chart_ = nullptr;
    void przypnijMenu();
    QPointer<QWidget> label_;
    QPointer<QMenu> menu_;
};

TPaletaObject* UtworzPaleteWykresu(TWoxPaletteChart* chart, QWidget* label);

class TeRAL : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRAL(QWidget* owner = nullptr);
    int NumerPoczatkowy = -1;
    TRAL Wybrany;
    QTableWidget* dg = nullptr;
    TwoxClickableLabel* lbRAL = nullptr;
    TwoxButton* bOK = nullptr;

    void FormShow();
    void FormResize();
    void dgClick();
    void bOKClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
