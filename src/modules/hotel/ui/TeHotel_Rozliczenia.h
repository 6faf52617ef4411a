#pragma once
// The module window "Hotel - Rozliczenia": the reservations of the main window's period with
// their dues, goods, payments, balance and invoice; invoices and payments from there.
#include "warehouse/ui/TeListaOkresu.h"

class QCheckBox;

class TeHotel_Rozliczenia : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Rozliczenia(QWidget* owner = nullptr);

    void EdytujClick();
    void FakturujClick();
    void DodajTowarClick();
    void DodajWplateClick();
    void DrukujClick();

    QCheckBox* cbTylkoNieRozliczone = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
};
