#pragma once
// The correspondence log: the module window "Dziennik Korespondencji" (the entries of the period
// by direction, their cover sheets and letters, an outgoing entry put on a book) and the entry
// window "Edycja korespondencji".
#include "ui/woxForm.h"

#include <functional>

class QMenu;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class TKorespondencja;
class TWoxPanelDane;
class TwoxGrid;
class TwoxPropGrid;

class TeKorespondencje : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKorespondencje(QWidget* owner = nullptr);

    // The main window's filter text; unset, the main window's own.
    static std::function<QString()> TekstFiltru;

    Q_INVOKABLE void Refill();
    TKorespondencja* Wybrana() const;
    // The selected entry; without one the user is told to pick it.
    TKorespondencja* Wymagana() const;
    void bNowaClick(bool wychodzaca);
    void bEdytujClick();
    void bArkuszClick();
    void bListClick();
    void bDoZbiorowkiClick();
    void bDrukujClick();

    QTabBar* tcJakie = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

class TeKorespondencja : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKorespondencja(QWidget* owner = nullptr);

    void Wczytaj(TKorespondencja* k);
    void bGotoweClick();
    static bool Edytuj(TKorespondencja& k);

    QTabWidget* pc = nullptr;
    TwoxPropGrid* uf = nullptr;
    TwoxPropGrid* przesylka = nullptr;
    TwoxPropGrid* zalatwienie = nullptr;
    TWoxPanelDane* frame = nullptr;
    QPlainTextEdit* mKomentarz = nullptr;
    QPlainTextEdit* mTresc = nullptr;

private:
    TKorespondencja* k_ = nullptr;
};

void ZarejestrujOknaKorespondencji();
