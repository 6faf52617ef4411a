#pragma once
// The station schedule "Grafik stanowisk": the unfinished repair orders by station and hour
// of one day, and by station and weekday of one week; a cell's click lists its orders and
// offers a new order for that station and time.
#include "core/woxHTML.h"
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <QStringList>

class QTabWidget;
class QWidget;
class TWarsztat;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TwoxTempList;

// Hour of a daily cell: 6 to 23, or GodzinaInna for the "-" column (any other time or none).
constexpr int GodzinaInna = -1;

// The short label of an order in a cell.
QString EtykietaZleceniaGrafiku(TWarsztat& zlecenie);
// The daily column of an order (2 to 19 for the hours 6 to 23, 20 for any other time).
int KolumnaDniaZlecenia(TDateTime termin);
// The unfinished orders of the list at the station due on the day; in the daily grid only those
// of the hour's column (GodzinaInna: every order the "-" column shows), in the weekly grid
// (tygodniowy) all of that day.
QList<TWarsztat*> ZleceniaKomorkiGrafiku(TwoxTempList& lista, const QString& stanowisko, TDateTime dzien, int godzina,
                                        bool tygodniowy);
// The background of a cell (Windows colour number): the column's or day's own, then the
// orders' colour, darker the more orders the cell has.
TColor KolorKomorkiGrafiku(bool tygodniowy, int kolumna, TDateTime dzien, int ileZlecen);
// The stations of the rows: the empty one first, then the distinct stations of the lists,
// sorted.
QStringList StanowiskaGrafiku(const QList<TwoxTempList*>& listy);
// The order a cell's "- nowe zlecenie" makes: at the station, due on the day at the full hour
// (GodzinaInna: without a time).
TWarsztat* NoweZlecenieGrafiku(const QString& stanowisko, TDateTime dzien, int godzina);

class TeWarsztat_Grafik : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWarsztat_Grafik(QWidget* owner = nullptr);
    ~TeWarsztat_Grafik() override;

    void RefillDzienny();
    void RefillTygodniowy();
    // Brought forward in its tab or refreshed by the main window: the open tab's grid again,
    // with the orders made meanwhile.
    Q_INVOKABLE void Refill();
    // The click of a cell: False when the cell is not an hour or weekday cell.
    bool KliknijKomorke(bool tygodniowy, int kolumna, int wiersz);
    const QStringList& Stanowiska() const { return stanowiska_; }

    QTabWidget* pc = nullptr;
    QWidget* tsDzienny = nullptr;
    QWidget* tsTygodniowy = nullptr;
    TWoxBelkaFiltrujaca* belkaDzien = nullptr;
    TWoxBelkaFiltrujaca* belkaTydzien = nullptr;
    TwoxGrid* gridDzien = nullptr;
    TwoxGrid* gridTydzien = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wczytaj(TWoxBelkaFiltrujaca* belka);
    void uzupelnijStanowiska();
    TDateTime dzienKolumny(bool tygodniowy, int kolumna);
    int godzinaKolumny(int kolumna) const;

    QStringList stanowiska_;
    TwoxTempList* zlecenia_ = nullptr;
    TwoxTempList* ostatnie_ = nullptr;
    bool pokazany_ = false;
};
