#pragma once
// The dialog "Wprowadź raty": an amount due split into equal instalments on monthly dates,
// shown as a plan before the caller stores it; the dialog itself stores nothing.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>

class QPlainTextEdit;
class QPushButton;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxIntEdit;
class TWoxBaseObject;

struct TNaleznoscRatyResult {
    Currency Suma;
    TDateTime Data = 0;
    int IleRat = 0;
    int CoIleMiesiecy = 0;
    bool Zaakceptowane = false;
    QString Plan;
    // Receivables (TNaleznosc) owned by the caller once returned.
    QList<TWoxBaseObject*> Raty;
    void Zwolnij();
};

class TeNaleznosc_Raty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeNaleznosc_Raty(QWidget* owner = nullptr);
    ~TeNaleznosc_Raty() override;

    void Oblicz();
    void bWprowadzClick();

    TwoxCalcEdit* eSuma = nullptr;
    TwoxDateEdit* eData = nullptr;
    TwoxIntEdit *eIleRat = nullptr, *eCoIle = nullptr;
    QPushButton *bOblicz = nullptr, *bWprowadz = nullptr;
    QPlainTextEdit* mPlan = nullptr;
    TNaleznoscRatyResult Wynik;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

// Opens the dialog preset with the input; the result is accepted only after "Wprowadź te raty".
void PodzielNaRaty(Currency suma, TDateTime data, int ileRat, int coIleMiesiecy, TNaleznoscRatyResult& wynik);
