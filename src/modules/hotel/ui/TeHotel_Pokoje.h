#pragma once
// The module window "Pokoje": every room of the hotel with its kind, status, beds, capacity,
// price, extra bed, area and equipment, the hotel's data; rooms still kept in the old layout
// (inside the hotel record, reservations inside rooms) are moved into the stores.
#include "warehouse/ui/TeListaOkresu.h"

class QPushButton;

class TeHotel_Pokoje : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Pokoje(QWidget* owner = nullptr);

    void NowyClick();
    void EdycjaClick();
    void DrukujClick();
    void DaneHoteluClick();
    void EtykietaHotelu();

    QPushButton* lbHotel = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
    void showEvent(QShowEvent* event) override;
};

// Moves the reservations kept inside rooms into the reservations store and the rooms kept
// inside the hotel record into the rooms store; tells both counts when anything was moved.
// True when there was anything to tidy.
bool UporzadkujPokoje();
