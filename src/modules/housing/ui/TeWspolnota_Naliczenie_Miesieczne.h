#pragma once
// The wizard "Naliczenie miesięczne": the month and the premises of a community (or one
// premises), a forecast of each premises' charge, a summary, then one charge made and offered
// in its window per premises with a report of the run against the forecast.
#include "modules/housing/woxDef_Wspolnoty.h"
#include "ui/woxForm.h"

#include <QHash>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class T_woxEdit;
class TWoxCheckListBox;
class TWoxLabel;
class TwoxGrid;
class TwoxTempList;
class TwoxWizard;

class TeWspolnota_Naliczenie_Miesieczne : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Naliczenie_Miesieczne(QWidget* owner = nullptr);
    ~TeWspolnota_Naliczenie_Miesieczne() override;

    // For the whole community, or for the premises alone (its community then).
    void Ustaw(TWspolnota* wspolnota, TLokal* lokal);
    // The selected year × 100 + month, 0 without a valid one.
    int Okres() const;
    // Recounts the forecast of the ticked premises and refills its grid.
    void OdswiezPrognoze();
    // Checks page 1 (messages as the user sees them); True when it may be left.
    bool SprawdzStrone1();
    void PrzygotujPodsumowanie();
    // The run: the question, then a charge per premises of the list, then the report.
    void Wykonaj();
    // The pop-up actions over the forecast's current premises.
    void DaneLokaluClick();
    void LicznikClick(int rodzaj);
    void DaneWspolnotyClick();
    void StawkiClick(int strona);

    int IlePrognoz() const { return ilePrognoz_; }
    const TSumyWgOplat& Prognoza() const { return prognoza_; }
    TwoxTempList* Lista() const { return lista_.get(); }

    // The wizard for a community: fails when it has no premises; True when ended with OK.
    static bool PokazDlaWspolnoty(TWspolnota& wspolnota);
    static bool PokazDlaLokalu(TLokal& lokal);

    TwoxWizard* wiz = nullptr;
    TWoxLabel* lbProgress = nullptr;
    QPushButton* bWstecz = nullptr;
    QPushButton* bDalej = nullptr;
    QLabel* lbOpis = nullptr;
    QLabel* lbWybrano = nullptr;
    TWoxCheckListBox* clLokale = nullptr;
    T_woxEdit* eData = nullptr;
    QSpinBox* eRok = nullptr;
    QSpinBox* eMiesiac = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QPlainTextEdit* mInfo = nullptr;

private:
    void dataZmieniona();
    void okresZmieniony();
    void odswiezWybrano();
    void stronaZmieniona(int strona);
    TLokal* wybranyLokal() const;

    TWspolnota* w_ = nullptr;
    TLokal* l_ = nullptr;
    std::unique_ptr<TwoxTempList> lista_;
    QHash<const TLokal*, TSumyWgOplat> prognozy_;
    TSumyWgOplat prognoza_;
    int ilePrognoz_ = 0;
    bool ustawiam_ = false;
};
