#pragma once
// The window of one packaging deposit case "Opakowanie": the buyer, the invoice, the charge,
// credit and settlement notes with their flags, the packaging items with their deposits, and
// the commands that fill the case from an invoice, issue and print the notes.
#include "ui/woxForm.h"
#include "warehouse/woxDef_Opakowania.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxGrid;
class TwoxTempList;

class TeOpakowanie : public TwoxForm {
    Q_OBJECT
public:
    explicit TeOpakowanie(TOpakowanie& opakowanie, QWidget* owner = nullptr);
    ~TeOpakowanie() override;

    // Every control from the record, the grid from its items.
    void Wczytaj();
    // Every control back into the record.
    void Zapisz();
    void WypelnijSklad();

    TWoxPanelDane* frame_kontrahent = nullptr;
    QLineEdit *eNumerFaktury = nullptr, *eNumerObciazenia = nullptr, *eNumerUznania = nullptr, *eNumerRozliczenia = nullptr,
              *eUwagi = nullptr;
    TwoxDateEdit *eDataFaktury = nullptr, *eDataObciazenia = nullptr, *eTerminRozliczenia = nullptr, *eDataUznania = nullptr,
                 *eDataRozliczenia = nullptr;
    TwoxCalcEdit *eKwotaFaktury = nullptr, *eKwotaObciazenia = nullptr, *eKWotaUznania = nullptr, *eKwotaRozliczenia = nullptr;
    QCheckBox *cbObciazono = nullptr, *cbUznano = nullptr, *cbRozliczono = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bDodajSklad = nullptr, *bZmienSklad = nullptr, *bUsunSklad = nullptr, *bWstawFakture = nullptr,
                *bObciaz = nullptr, *bUznaj = nullptr, *bDrukujNoteObciazeniowa = nullptr, *bDrukujNoteUznaniowa = nullptr,
                *bGotowe = nullptr;

private:
    TOpakowanie& op_;
    std::unique_ptr<TwoxTempList> sklad_;
};

void ZarejestrujOknoOpakowania();
