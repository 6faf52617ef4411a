#pragma once
// The module window "Pacjenci": the patients by the main window's filter or by a letter tab,
// new patients, editing, visits booked or begun now, pictures, history and data card prints.
#include "ui/woxForm.h"

#include <QList>

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QTabBar;
class TPacjent;
class TwoxGrid;
class TwoxTempList;
class TWoxPanelGrida;

class TePacjenci : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePacjenci(QWidget* owner = nullptr);
    ~TePacjenci() override;

    Q_INVOKABLE void Refiff();
    TPacjent* Wybrany();

    void bNowyPacjentClick();
    void EdycjaClick();
    void bUmowWizyteClick();
    void NowaWizytaClick();
    void bNowyZabiegClick();
    void HistoriaClick();
    void ZdjeciaClick();
    void DrukujKarteClick();

    QTabBar* ts = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    // The list's print, PDF, mail, list and more labels above the grid.
    TWoxPanelGrida* panelGrida = nullptr;
    QPushButton *woxClickableLabel5 = nullptr, *bNowyPacjent = nullptr, *bUmowWziyte = nullptr,
                *NowaWizytaLekarska = nullptr, *bNowyZabieg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
    QAction* miZamknij = nullptr;
    std::unique_ptr<TwoxTempList> lista_;
};

// One row of the patient list (shared with the picker's refill).
void WczytajPacjentow(TwoxTempList& lista, const QString& filtr, const QString& litera);
