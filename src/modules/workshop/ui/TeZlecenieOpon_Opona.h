#pragma once
// The tyre window "Dane opony": maker, model, size, load and speed, DOT, tread, marks and
// position (the first tyre of a new order may stand for a set of four), the typical size list
// and the tyre's label.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class TOpona;
class TwoxCalcEdit;
class TwoxClickableLabel;
class TwoxEdit;
class TwoxMemo;

// A whole size as typed or picked ("205/55R16 91V") split into width, profile and rim; False
// (parts untouched) when the text, upper-cased, lacks "/" or "R".
bool RozbijRozmiarOpony(const QString& tekst, QString& a, QString& b, QString& r);

class TeZlecenieOpon_Opona : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZlecenieOpon_Opona(QWidget* owner = nullptr);

    void Wczytaj(TOpona* opona);
    void Przelicz();
    void eAExit();
    void bTypowyRozmiarClick();
    void bEtykietaClick();
    void bZalacznikiClick();
    void bGotoweClick();
    // Stores the controls into the tyre; no position chosen stops with an error.
    void Zapisz();
    static bool Edytuj(TOpona& opona);

    TwoxEdit* eProducent = nullptr;
    TwoxEdit* eModel = nullptr;
    TwoxEdit* eA = nullptr;
    TwoxEdit* eB = nullptr;
    TwoxEdit* eR = nullptr;
    TwoxEdit* eNosnosc = nullptr;
    TwoxEdit* ePredkosc = nullptr;
    TwoxEdit* eDOT = nullptr;
    TwoxCalcEdit* eBieznik = nullptr;
    TwoxMemo* eUwagi = nullptr;
    QCheckBox* cbZimowa = nullptr;
    QCheckBox* cbFelga = nullptr;
    QCheckBox* cbCzujnik = nullptr;
    QCheckBox* cbXL = nullptr;
    QCheckBox* cbFR = nullptr;
    QCheckBox* cbROF = nullptr;
    QRadioButton* rbLP = nullptr;
    QRadioButton* rbPP = nullptr;
    QRadioButton* rbLT = nullptr;
    QRadioButton* rbPT = nullptr;
    QRadioButton* rbKomplet = nullptr;
    QLabel* lbDOT = nullptr;
    QLabel* lbIndeksN = nullptr;
    QLabel* lbIndeksP = nullptr;
    TwoxClickableLabel* bTypowyRozmiar = nullptr;
    TwoxClickableLabel* bEtykieta = nullptr;
    TwoxClickableLabel* bZalaczniki = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TOpona* opona_ = nullptr;
};
