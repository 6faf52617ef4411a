#pragma once
// What the hotel's daily charts (housekeeping, meals) have in common: the day bar at the left
// of the top row, "Drukuj grafik", the chart of the rooms the day concerns with the day's
// totals under its number columns, filled for today when the window first shows and again
// whenever the bar changes.
#include "core/woxTypes.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "ui/woxForm.h"

#include <QList>
#include <QStringList>

#include <memory>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TPokoj;
class TWoxBelkaFiltrujaca;
class TWoxStrings;
class T_WoxGrid;
class TwoxFakeRow;
class TwoxGrid;
class TwoxTempList;

class THotelGrafikDnia : public TwoxForm {
    Q_OBJECT
public:
    ~THotelGrafikDnia() override;

    // The chart of the day the bar shows (today when it shows none).
    void Wypelnij();
    void DrukujClick();
    // The print's title; the bar's period unless the chart says more.
    virtual QString TytulWydruku() const;
    TDateTime Dzien() const { return dzien_; }

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton* bDrukuj = nullptr;
    // the guests' cells link to their reservations
    THotelLinkiRezerwacji linki;

protected:
    THotelGrafikDnia(QWidget* owner, const QString& nazwa, const QString& tytul);
    // "Drukuj grafik", as the next control of the top row.
    void DodajPrzyciskDrukuj();
    // The chart "sg" under the top row; kolumnyLiczb sum up in the footer.
    void UlozGrafik(const QStringList& naglowki, const QString& nazwaTabeli, const QList<int>& kolumnyLiczb);
    // Whether the room is on the day's chart, and its row's cells.
    virtual bool NaGrafiku(TPokoj& pokoj, double dzien) = 0;
    virtual void WypelnijWiersz(T_WoxGrid* g, TPokoj& pokoj, TwoxFakeRow* row, double dzien) = 0;
    void showEvent(QShowEvent* event) override;

    QVBoxLayout* uklad = nullptr;
    QHBoxLayout* gora = nullptr;

private:
    QList<int> kolumnyLiczb_;
    std::unique_ptr<TWoxStrings> pokojeDoWyboru_;
    std::unique_ptr<TwoxTempList> pokoje_;
    TDateTime dzien_ = 0;
    bool pokazany_ = false;
};
