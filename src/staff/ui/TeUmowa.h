#pragma once
// "Nowa umowa": one contract over its header grid and two party panels, its stored text (a
// double click edits it), the generation of a new text from the kind's template, the settings
// that drive its bills and a view of the contract. "Gotowe" numbers a new contract.
#include "ui/woxForm.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TwoxEdge;
class TUmowa;
class TWoxPanelDane;
class TwoxPropGrid;

class TeUmowa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeUmowa(QWidget* owner = nullptr);
    ~TeUmowa() override;

    static bool Pokaz(TUmowa& umowa);
    void Ustaw(TUmowa* umowa);
    void FormShow();
    void ZapiszTeksty();
    void bDrukujUmoweClick();
    void bOdswiezTrescClick();
    void tsTrescShow();
    void mZapisanaTrescDblClick();

    QTabWidget* pc = nullptr;
    QWidget *tsNaglowek = nullptr, *tsTresc = nullptr, *tsNowaTresc = nullptr, *tsRozliczenia = nullptr, *tsWizualizacja = nullptr;
    TwoxPropGrid* uf = nullptr;
    TwoxPropGrid* uR = nullptr;
    TWoxPanelDane* pWystawca = nullptr;
    TWoxPanelDane* pKontrahent = nullptr;
    QLabel* lbWygenerowana = nullptr;
    QPlainTextEdit* mZapisanaTresc = nullptr;
    QPlainTextEdit* mPrzedmiot = nullptr;
    QPlainTextEdit* mdodatkowe = nullptr;
    QPlainTextEdit* mTrescUmowy = nullptr;
    // the contract's visualisation in the program's browser
    TwoxEdge* edgeFa = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TUmowa* umowa_ = nullptr;
    bool wypelnione_ = false;
};
