#pragma once
// The repair order window "Zlecenie": the client, dates, vehicle, what to do, the acceptance
// details, the parts and labour lines with the VAT summary of the preview invoice, and the
// invoice options.
#include "ui/woxForm.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TWarsztat;
class TWoxPanelDane;
class TwoxDateEdit;
class TwoxGrid;
class TwoxPropGrid;

class TeZlecenie : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZlecenie(QWidget* owner = nullptr);

    void Wczytaj(TWarsztat* zlecenie);
    void WypelnijPozycje();
    void bGotoweClick();
    void bPozycjazRekiClick();
    void bEdytujClick();
    void bUsunClick();
    static bool Edytuj(TWarsztat& zlecenie);

    TWoxPanelDane* frame_kontrahent = nullptr;
    TwoxDateEdit* eDataZlecenia = nullptr;
    TwoxDateEdit* eTerminWykonania = nullptr;
    TwoxDateEdit* eDataWykonania = nullptr;
    QLineEdit* eNumerZlecenia = nullptr;
    QLineEdit* eMarka = nullptr;
    QLineEdit* eModel = nullptr;
    QLineEdit* eNumerRej = nullptr;
    QLineEdit* eVIN = nullptr;
    QSpinBox* eRokProdukcji = nullptr;
    QSpinBox* ePrzebieg = nullptr;
    QPlainTextEdit* eAwaria = nullptr;
    QPlainTextEdit* eCzynnosci = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    QCheckBox* cbCenyBrutto = nullptr;
    QCheckBox* cbZakonczone = nullptr;
    QGroupBox* gbFaktura = nullptr;
    QCheckBox* cbMaBycKSEF = nullptr;
    QCheckBox* cbNaFakturzeNumerRej = nullptr;
    QCheckBox* cbNaFakturzeResztaDanych = nullptr;
    TwoxPropGrid* uPrzyjecie = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mStawkiKSEF = nullptr;

private:
    TWarsztat* zlecenie_ = nullptr;
    bool nowe_ = false;
};
