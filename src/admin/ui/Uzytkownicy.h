#pragma once
// "Użytkownicy": the own-company records of the identity; adds, clones, edits and deletes
// them, makes one the default and prints a label or the list. A module window.
#include "store/WoxList.h"
#include "ui/woxForm.h"

class QAction;
class QMenu;
class QPushButton;
class TwoxGrid;
class TWoxPanelGrida;
class TUzytkownik;

class TeUzytkownicy : public TwoxForm {
    Q_OBJECT
public:
    explicit TeUzytkownicy(QWidget* owner = nullptr);
    ~TeUzytkownicy() override;

    void Refiff();
    void sgClick();
    TUzytkownik* WybranyUzytkownik() const;
    void Nowy();
    void Sklonuj();
    void Edycja();
    void UstawDomyslnego();
    void Etykieta();
    void Usun();
    void DrukujWykaz();

    QPushButton* bNowy = nullptr;
    QPushButton* bEdycja = nullptr;
    QPushButton* bDomyslny = nullptr;
    QAction* miDomyslny = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    // print, PDF, send and list of the users, with the list's menu
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TwoxTempList lista_;
    bool wypelnione_ = false;
};
