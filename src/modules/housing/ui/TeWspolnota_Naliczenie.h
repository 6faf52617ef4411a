#pragma once
// The charge window "Naliczenie": one charge of a premises with its components, the payment
// and invoice data, the text printed under it and its print preview.
#include "ui/woxForm.h"

class QPlainTextEdit;
class QTabWidget;
class TNaliczenie;
class TwoxEdge;
class TwoxGrid;
class TwoxPropGrid;

class TeWspolnota_Naliczenie : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Naliczenie(QWidget* owner = nullptr);

    void Wczytaj(TNaliczenie* naliczenie);
    Q_INVOKABLE void Refill();
    void bNowySkladnikClick();
    void bEdytujClick();
    void bGotoweClick();

    // The window for the charge; True when closed with "Gotowe".
    static bool Pokaz(TNaliczenie& naliczenie);

    QTabWidget* pc = nullptr;
    TwoxPropGrid* gNaliczenie = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxPropGrid* gWiecej = nullptr;
    QPlainTextEdit* mTekstPod = nullptr;
    TwoxEdge* edge = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zmianaStrony(int strona);
    void pokazWizualizacje();
    TNaliczenie* n_ = nullptr;
    bool wypelniony_ = false;
    int strona_ = 0;
};
