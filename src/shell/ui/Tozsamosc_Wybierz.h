#pragma once
// "Wybierz tożsamość": the identities of the storage folder, filtered, with creating a new one,
// removing one from the list and moving the storage folder.
#include "ui/woxForm.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TTozsamosc;

class TeTozsamosc_Wybierz : public TwoxForm {
    Q_OBJECT
public:
    explicit TeTozsamosc_Wybierz(QWidget* owner = nullptr);

    void FormShow();
    void eFiltrChange();
    void cbUkryjStarszeClick();
    void sgClick();
    void bGotoweClick();
    void Dodajnowtosamo1Click();
    void Ukryjwybrantosamo1Click();
    void Wybierzinnyfolderprzechowywania1Click();

    void PokazFolderPrzechowywania();
    void OdswiezTozsamosci();
    void FiltrujIWypelnij();
    TTozsamosc* WybranaTozsamosc() const;

    QTabWidget* pc;
    QLabel* lbInfo;
    QLineEdit* eFiltr;
    QCheckBox* cbUkryjStarsze;
    QTableWidget* sg;
    QPushButton* bGotowe;
    QPushButton* bNowaTozsamosc;
    QLabel* lbFolderPrzechowywania;
    QMenu* pm;

private:
    // Refers to the objects of the identity list; refilled after every search.
    QList<TTozsamosc*> lista_;
    bool pokazane_ = false;
};

// Shows the chooser; on OK the chosen identity becomes the current one (and the next start's).
bool WybierzTozsamoscDialog();
