#pragma once
// "Wybierz tożsamość": the identities of the storage folder, filtered, with creating a new one,
// removing one from the list, moving the storage folder, and linking identity folders that lie
// elsewhere on the disk into the storage folder.
#include "ui/woxForm.h"
#include "ui/woxGrid.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class TwoxFiltrEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TTozsamosc;
class TWoxLabel;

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
    void bSzukajDanychClick();
    void Wybierzinnyfolderprzechowywania1Click();
    void Dodajczedopojedynczejtosamoci1Click();

    void PokazFolderPrzechowywania();
    void OdswiezTozsamosci();
    void FiltrujIWypelnij();
    TTozsamosc* WybranaTozsamosc() const;
    // The linking steps shared by the search and the single link: asks for the name, links.
    void UtworzLacze(const QString& Cel);

    QTabWidget* pc;
    TWoxLabel* lbInfo;
    TwoxFiltrEdit* eFiltr;
    QCheckBox* cbUkryjStarsze;
    TwoxGrid* sg;
    QPushButton* bGotowe;
    QPushButton* bNowaTozsamosc;
    QPushButton* bSzukajDanych;
    QPushButton* lbNarzedzia;
    QPushButton* lbFolderPrzechowywania;
    QMenu* pm;

private:
    // Refers to the objects of the identity list; refilled after every search.
    TwoxGridObjects lista_;
    // The identities the grid shows, held until it shows the next search's.
    std::vector<std::shared_ptr<TTozsamosc>> trzymane_;
    bool pokazane_ = false;
};

// Shows the chooser; on OK the chosen identity becomes the current one (and the next start's).
bool WybierzTozsamoscDialog();
