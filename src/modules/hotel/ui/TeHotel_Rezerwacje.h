#pragma once
// The module window "Hotel - Rezerwacje": the reservations of the main window's period with
// filters, overbookings in red, the actions on the current reservation and the search.
#include "warehouse/ui/TeListaOkresu.h"

class QCheckBox;
class QMenu;
class TRezerwacja;

class TeHotel_Rezerwacje : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Rezerwacje(QWidget* owner = nullptr);

    void NowaClick();
    void ZmienClick();
    void PotwierdzClick();
    void PrzeniesClick();
    void ZameldujClick();
    void FakturujClick();
    void AnulujClick();
    void UsunClick();
    void PotwierdzMailemClick();
    void DrukujPotwierdzenieClick();
    void DrukujGrafikClick();
    void SprawdzOverbookingClick();

    // The colour of a data cell of a reservation (an invalid colour: none) and its font.
    static QColor KolorKomorki(TRezerwacja& r, int kolumna, QFont& czcionka);

    QCheckBox *cbTylkoNieRozliczone = nullptr, *cbArchiwalneTez = nullptr, *cbAnulowane = nullptr,
              *cbTylkoGrupowe = nullptr, *cbZrealizowane = nullptr;
    QMenu* pm = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;

private:
    TRezerwacja* biezaca();
};

// The search: customer, reservation and room number asked, the open reservations found picked
// from and the chosen one edited; nil when cancelled.
TRezerwacja* ZnajdzRezerwacje();
