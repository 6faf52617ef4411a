#pragma once
// The module window "Hotel - Książka meldunkowa": the registered guests of the reservations of
// the main window's period, their registration cards and the whole book printed.
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "warehouse/ui/TeListaOkresu.h"

class QLabel;
class TCustomWoxStrings;
class TKontrahent;

class TeHotel_Meldunki : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Meldunki(QWidget* owner = nullptr);

    void bKartaClick();
    void bEdycjaClick();
    void bDrukujClick();

    QLabel* lbMeldunki = nullptr;
    // the reservation numbers link to their reservations
    THotelLinkiRezerwacji linki;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
};

// The variables of a guest's registration card: its reservation's and the guest's own under
// "GOŚĆ"; False when the guest belongs to no reservation.
bool PolaKartyMeldunkowej(TKontrahent& gosc, TCustomWoxStrings& pola);
