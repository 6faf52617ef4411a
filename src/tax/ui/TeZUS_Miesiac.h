#pragma once
// "Składki ZUS": the editor of one month's contributions record. It writes into the record only
// the settings, the remarks and the payment (the record's own actions compute the amounts);
// the caller stores the record after "Gotowe".
#include "ui/woxForm.h"

#include "tax/woxSkladkiZUS.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TeZUS_Miesiac : public TwoxForm {
    Q_OBJECT
public:
    explicit TeZUS_Miesiac(QWidget* owner = nullptr);

    static bool Pokaz(TSkladkiZUS& skladki);
    void Ustaw(TSkladkiZUS* skladki);
    void FormShow();
    // Fills every control from the record.
    void Wypelnij();
    // The tick boxes' mutual rules (book against lump sum).
    void ZmianaZnacznika(QCheckBox* zmieniony);
    TUstawieniaSkladekZUS UstawieniaZOkna() const;
    void bSpoleczneClick();
    void bZdrowotnaClick();
    void bGotoweClick();

    QLabel *lNazwa = nullptr, *lRok = nullptr, *lMiesiac = nullptr, *lStatus = nullptr, *lTermin = nullptr;
    QLabel *lOdliczenieSpoleczne = nullptr, *lOdliczenieZdrowotne = nullptr, *lKonto = nullptr;
    QLabel *lPodstawaZdrowotna = nullptr, *lZrodloZdrowotnej = nullptr;
    QLabel *lChorobowe = nullptr, *lEmerytalne = nullptr, *lRentowe = nullptr, *lWypadkowe = nullptr, *lFP = nullptr;
    QLabel *lSpoleczne = nullptr, *lZdrowotne = nullptr, *lSuma = nullptr;
    QCheckBox *cbZamkniety = nullptr, *cbZaplacono = nullptr, *cbObnizone = nullptr, *cbChorobowe = nullptr;
    QCheckBox *cbBezFP = nullptr, *cbLiniowy = nullptr, *cbKsiazka = nullptr, *cbRyczalt = nullptr;
    QCheckBox *cbZeszlyRok = nullptr;
    QLineEdit *eDataZaplaty = nullptr, *ePodstawaSpoleczna = nullptr, *ePodstawaChorobowa = nullptr;
    QLineEdit *ePodstawaWypadkowa = nullptr, *eProcentWypadkowe = nullptr, *eUwagi = nullptr;
    QGroupBox *gMiesiac = nullptr, *gSpoleczne = nullptr, *gZdrowotna = nullptr;
    QPushButton *bSpoleczne = nullptr, *bZdrowotna = nullptr, *bGotowe = nullptr;

private:
    void pokazKwoty();
    TSkladkiZUS* skladki_ = nullptr;
    bool wypelnione_ = false;
};

// Registers the lump-sum record's and the contributions' classes and fills the contributions'
// window hooks.
void ZarejestrujOknaRyczaltuIZUS();
