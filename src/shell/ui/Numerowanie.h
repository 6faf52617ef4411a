#pragma once
// "Numerowanie": edits one numbering series: prefix, suffix pattern, digit count and, for
// series of sales documents, the price type of new documents.
#include "ui/woxForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TNumerowanie;
class TWoxMenuLabel;
class TwoxClickableLabel;

class TeNumerowanie : public TwoxForm {
    Q_OBJECT
public:
    explicit TeNumerowanie(TNumerowanie& Numerowanie, QWidget* owner = nullptr);

    void FormShow();
    void eNumerChange();
    void eWzorzecSufiksuExit();
    void bOKClick();
    void lbKolejnyClick();
    void ZastosujNumerowanie();

    TNumerowanie& Numerowanie;
    QLineEdit* ePrefiks;
    QComboBox* eWzorzecSufiksu;
    QLineEdit* eAktualnySufiks;
    QSpinBox* eIloscCyfr;
    QLabel* lbTypCeny;
    TWoxMenuLabel* lbJakaCena;
    QLabel* lbKSEF;
    TwoxClickableLabel* lbKolejny;
    QPushButton* bOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the editor for the series; true when closed with "Gotowe".
bool EdytujNumerowanie(TNumerowanie& Numerowanie);
// Makes the editor the store's editor of numbering series.
void ZarejestrujEdytorNumerowania();
