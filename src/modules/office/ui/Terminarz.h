#pragma once
// The calendar "Rok": the scheduler entries with the dated records of the other modules (legal
// cases, service and repair orders, medical visits) in a grid laid out by the period kind of
// its bar: a year as month columns of days, a quarter or a month as week columns of days, a
// week or a day as day columns of hours. A click lists the cell's records at the right; the
// period kind is kept between openings.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QColor>
#include <QStringList>
#include <QVector>

class QMenu;
class QPlainTextEdit;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TwoxPanel;
class TwoxTempList;
class TWoxBaseObject;

class TeTerminarz : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeTerminarz(QWidget* owner = nullptr);
    ~TeTerminarz() override;

    // Rebuilds the columns, rows and cells for the bar's period.
    void OdswiezKalendarz();
    // Brought forward in its tab or refreshed by the main window: records made meanwhile show.
    Q_INVOKABLE void Refill();
    // The day (or, in the week and day views, the hour's start) of a grid cell; 0 without one.
    TDateTime DataKomorki(int Col, int Row) const;
    // The text of a cell from From to To: its day or hour and the records that fall in it.
    QString OpisKomorki(bool Short, TDateTime From, TDateTime To) const;
    // The entry of the colour tables a cell is painted with (column 1 and the period cells).
    int IndeksKoloru(int Col, int Row) const;

    const QStringList& NaglowkiKolumn() const { return naglowki_; }
    const QVector<TDateTime>& DatyKolumn() const { return daty_; }
    // The three colour tables, indexed 0 to 8.
    QColor KolorTla(int i) const { return kolorTla_[i]; }
    QColor KolorCzcionki(int i) const { return kolorCzcionki_[i]; }
    bool Pogrubienie(int i) const { return pogrubienie_[i]; }

    void sgClick();
    void bDrukujClick();
    // A new entry at the chosen cell's moment, else as the events list makes one for the period.
    void bNowyClick();

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxPanel* woxPanel1 = nullptr;
    QPlainTextEdit* mLista = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool widokDni() const;   // year, quarter or month: cells are days
    void zbierzRekordy(TDateTime od, TDateTime doDnia);
    void ustawKolory();

    QStringList naglowki_;
    QVector<TDateTime> daty_;
    // An hour's cell reaches to its last millisecond.
    const TDateTime dlugoscGodziny_ = 1.0 / 24 - 1.0 / 86400000;
    // The other modules' records the cells take in.
    bool pokazSprawy_ = true;
    bool pokazSerwis_ = true;
    bool pokazWarsztat_ = true;
    bool pokazWizyty_ = true;
    QColor kolorTla_[9];
    QColor kolorCzcionki_[9];
    bool pogrubienie_[9] = {};
    // The records of the shown period, with the moment each is placed by.
    QVector<QPair<TWoxBaseObject*, TDateTime>> rekordy_;
    TwoxTempList* lista_ = nullptr;
    bool pokazany_ = false;
};
