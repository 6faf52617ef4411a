#pragma once
// The module window "Szkoła - Plan zajęć": the lessons of the main window's period, filtered by
// whether they took place and coloured by weekday; new lessons, a lesson repeated a week later
// and a lesson's attendance list.
#include "warehouse/ui/TeListaOkresu.h"

class QMenu;
class TWoxMenuLabel;
class TZajecia;

class TeSzkola_PlanZajec : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSzkola_PlanZajec(QWidget* owner = nullptr);

    void bNoweClick();
    void bEdycjaClick();
    void bKolejneClick();
    void bDrukujClick();
    void bObecnosciClick();

    TWoxMenuLabel* cbJakie = nullptr;
    QMenu* pm = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;

private:
    TZajecia* wybrane();
};
