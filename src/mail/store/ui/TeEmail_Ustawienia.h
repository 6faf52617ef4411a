/*
 * Declares a form that keeps its widgets as public pointers, null until they are assigned, and its
 * handlers as public methods, so code outside the class can reach both.
 */
#pragma once
// The e-mail settings: the user's mail accounts (add, change, delete, choose for this
// identity) and the identity's mail options 38 to 44.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TKontoPocztowe;
class TwoxGrid;

class TeEmail_Ustawienia : public TwoxForm {
    Q_OBJECT
public:
    explicit TeEmail_Ustawienia(QWidget* owner = nullptr);

    void FormShow();
    void PokazKonta();
    TKontoPocztowe* WybraneKonto() const;
    void bDodajClick();
    void bZmienClick();
    void bUsunClick();
    void bDomyslneClick();
    void bWyslijClick();
    void sgClick();
    void bZastosujClick();

    QPushButton* bDodaj = nullptr;
    QPushButton* bZmien = nullptr;
    QPushButton* bUsun = nullptr;
    QPushButton* bDomyslne = nullptr;
    QPushButton* bWyslij = nullptr;
    QLabel* lbInfo = nullptr;   // "Więcej": drops down pm
    QMenu* pm = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mSzczegoly = nullptr;
    QCheckBox* cbKopiaDoMnie = nullptr;
    QLineEdit* eEmailBCCAdres = nullptr;
    QCheckBox* cbNumerujMaile = nullptr;
    QCheckBox* cbZachowujEMLwyslane = nullptr;
    QCheckBox* cbZachowujEMLjesliBlad = nullptr;
    QCheckBox* cbEmail_Edytowanie = nullptr;
    QPlainTextEdit* eEmail_TekstPrzewodni = nullptr;
    QPushButton* bZastosuj = nullptr;

protected:
    // Qt calls this only for objects on which the form was installed through installEventFilter.
    // Returning true stops the event before the watched object sees it; returning false lets it
    // through.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zwolnijSiatke();
    // Starts false, so code that tests it can tell a form just constructed from one already
    // marked.
    bool pokazane_ = false;
};
