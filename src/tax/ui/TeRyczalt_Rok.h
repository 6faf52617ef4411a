#pragma once
// "Ryczałt - Rok": the year record's payment and the yearly turnover the health contribution
// may be taken from. A closed year keeps its values.
#include "ui/woxForm.h"

class QCheckBox;
class QPushButton;
class TRokRyczalt;
class TwoxCalcEdit;
class TwoxDateEdit;

class TeRyczalt_Rok : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRyczalt_Rok(TRokRyczalt& rok, QWidget* owner = nullptr);

    static bool Pokaz(TRokRyczalt& rok);
    void FormShow();
    void bGotoweClick();

    TwoxDateEdit* eDataZaplaty = nullptr;
    QCheckBox* cbZaplacono = nullptr;
    QCheckBox* cbNarzuc = nullptr;
    TwoxCalcEdit* eObroty = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TRokRyczalt& rok_;
};
