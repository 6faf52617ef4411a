#pragma once
// The module window "Hotel - Grafik rezerwacji": one row per room and one column per day, each
// cell the reservation that occupies the room that night; the day summary (arrivals, guests in
// house, departures, occupied, free and dirty rooms, occupancy, revenue, overbookings) and a
// clock with the wake-up calls due within the hour. The front desk checks guests in and out,
// finds, edits, moves, confirms and prints reservations from here.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QHash>
#include <QPair>

#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTextBrowser;
class QTimer;
class TPokoj;
class TRezerwacja;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TwoxTempList;

class TeHotel_Grafik : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Grafik(QWidget* owner = nullptr);
    ~TeHotel_Grafik() override;

    // The chart over the filter bar's period (widened to the columns that fit), the summary.
    void Wypelnij();
    // The summary of day x (today for 0) as written, line by line.
    QString PodsumowanieDnia(TDateTime x);
    // The clock label from the current time and the wake-up calls of the last refill.
    void Zegar();
    // The reservation occupying the room of the current row on the current column's day; nil
    // for an empty cell or a column that is no day.
    TRezerwacja* RezerwacjaKomorki() const;
    // The reservation of the current cell, refused with the grid's message when there is none.
    TRezerwacja* BiezacaRezerwacja();
    // The column of a day (0 when the day is not shown).
    int KolumnaDnia(TDateTime dzien) const;

    void ZameldujClick();
    void WymeldujClick();
    void ZnajdzClick();
    void DodajRezerwacjeClick();
    void EdytujClick();
    void PrzeniesClick();
    void ZameldujRezerwacjeClick();
    void WymeldujRezerwacjeClick();
    void PotwierdzMailemClick();
    void DrukujPotwierdzenieClick();
    void DrukujGrafikClick();

    TDateTime OkresOd() const { return od_; }
    TDateTime OkresDo() const { return do_; }
    QString Info() const { return info_; }

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QTextBrowser* lbInfo = nullptr;
    QLabel* lbCzas = nullptr;
    QCheckBox *cbNazwisko = nullptr, *cbCeny = nullptr, *cbGrafika = nullptr;
    QPushButton *bZamelduj = nullptr, *bWymelduj = nullptr, *bWyszukajRezerwacje = nullptr, *woxClickableLabel2 = nullptr;
    QMenu* pm = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TwoxTempList> pokoje_;
    // The occupant of each cell (room, day column) of the last refill.
    QHash<QPair<const TPokoj*, int>, TRezerwacja*> komorki_;
    QHash<QPair<const TPokoj*, int>, QString> teksty_;
    TDateTime od_ = 0, do_ = 0;
    QString budzenie_, info_;
    int zajeteKomorki_ = 0;
    bool pokazany_ = false;
    bool drukowanie_ = false;
};
