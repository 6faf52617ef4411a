#pragma once
// The module window "Oferty sezonowe": every seasonal offer of the hotel with its arrival
// period, weekdays, stay, rooms, price and board; a new offer, a clone and editing.
#include "warehouse/ui/TeListaOkresu.h"

class QLabel;
class QPushButton;

class TeHotel_Oferty : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Oferty(QWidget* owner = nullptr);

    void bNowaClick();
    void bSklonujClick();
    void bZmienClick();
    void bUsunClick();
    void bDrukujWykazClick();

    QPushButton* bNowa = nullptr;
    QLabel* lbRezerwacja = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
};
