#pragma once
// The module window "Uczniowie": every student with payer, course, teacher and the amounts due
// and overdue; new students, editing, contracts, certificates and a student's library loans.
#include "warehouse/ui/TeListaOkresu.h"

class QMenu;
class TUczen;
class TWoxPanelGrida;

class TeUczniowie : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeUczniowie(QWidget* owner = nullptr);

    void bNowyClick();
    void bEdycjaClick();
    void EdytujUmowe();
    void DrukujUmowe();
    void DrukujWykaz();
    void bSwiadectwoClick();
    void PokazWypozyczenia();

    QMenu* pm = nullptr;
    // The list's print, PDF, mail, list and more labels above the grid.
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;

private:
    TUczen* wybrany();
};
