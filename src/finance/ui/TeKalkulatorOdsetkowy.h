#pragma once
// "Kalkulator odsetkowy": interest of any kind on an amount from its due date to a chosen day,
// with the computation's day-by-day table and, on a second page, the rate history.
#include "ui/woxForm.h"

#include <memory>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class TObliczeniaOdsetek;
class TWoxBaseObject;
class TwoxTempList;
class TwoxCalcEdit;
class TwoxClickableLabel;
class TwoxDateEdit;
class TwoxGrid;

class TeKalkulatorOdsetkowy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKalkulatorOdsetkowy(QWidget* owner = nullptr);
    ~TeKalkulatorOdsetkowy() override;

    // Opens the calculator modally; true when it closed with OK.
    static bool Pokaz();
    void FormShow();
    void tcChange();
    void bPrzeliczClick();
    void bSchowekClick();
    void tsStawkiShow();
    TObliczeniaOdsetek* Wynik() const { return wynik_.get(); }

    QTabWidget* pc = nullptr;
    QTabBar* tc = nullptr;
    TwoxCalcEdit* eKwota = nullptr;
    TwoxDateEdit* eTermin = nullptr;
    TwoxDateEdit* eDoDnia = nullptr;
    TwoxCalcEdit* eOdsetki = nullptr;
    TwoxCalcEdit* eRazemDoZaplaty = nullptr;
    QCheckBox* cbZaokraglijPodatkowe = nullptr;
    QPushButton* bPrzelicz = nullptr;
    QPlainTextEdit* mObliczenia = nullptr;
    QPlainTextEdit* mOdsetki = nullptr;
    TwoxClickableLabel* bSchowek = nullptr;
    TwoxGrid* stawki = nullptr;

private:
    bool pokazane_ = false;
    std::unique_ptr<TObliczeniaOdsetek> wynik_;
    // one row object per rate row: the grid sorts them by the dates and rates written into it
    std::vector<std::unique_ptr<TWoxBaseObject>> wierszeStawek_;
    std::unique_ptr<TwoxTempList> listaStawek_;
};
