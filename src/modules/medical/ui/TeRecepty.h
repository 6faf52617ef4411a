#pragma once
// The module window "Recepty papierowe": the paper prescriptions of the period, or of one
// patient, with the number pool's count and a new prescription without a visit.
#include "warehouse/ui/TeListaOkresu.h"

class QLabel;
class QPushButton;
class TPacjent;

class TeRecepty : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeRecepty(QWidget* owner = nullptr);
    // The prescriptions of one patient (the patient window's list).
    void UstawPacjenta(TPacjent* pacjent);

    void bNowaClick();
    void bZmienClick();
    void bUsunClick();
    void bDrukujClick();
    void bDrukujWykazClick();
    void lbIleReceptClick();
    void OdswiezPule();

    QLabel* WoxLabel1 = nullptr;
    QPushButton* bNowy = nullptr;
    QPushButton* lbIleRecept = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
    void showEvent(QShowEvent* event) override;

private:
    TPacjent* pacjent_ = nullptr;
};
