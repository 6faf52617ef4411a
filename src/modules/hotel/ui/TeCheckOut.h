#pragma once
// The window "Check-out: Wyjazd gościa": what a leaving guest owes (dues, goods and services,
// payments), the invoice recipient, the invoice and the room marked dirty.
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class TRezerwacja;
class TwoxGrid;
class TwoxTempList;
class TwoxTimeEdit;

class TeCheckOut : public TwoxForm {
    Q_OBJECT
public:
    explicit TeCheckOut(TRezerwacja* rezerwacja, QWidget* owner = nullptr);
    // The window register's way: without a reservation it closes at once.
    Q_INVOKABLE explicit TeCheckOut(QWidget* owner = nullptr);
    ~TeCheckOut() override;
    static bool Pokaz(TRezerwacja& rezerwacja);

    void Wypelnij();
    void Kwoty();
    // False when the stores refused it (said once); r_ is then the stay as stored.
    bool Zastosuj();
    void bGotoweClick();
    void lbRezClick();
    void DaneDoFakturyClick();
    void WystawFaktureClick();
    void bDodajNaleznosciClick();
    void bDodajTowaryUslugiClick();
    void bDodajZaliczkiWplatyClick();
    void EdytujClick();
    void UsunClick();

    QPushButton *lbRez = nullptr, *lbfakturaNa = nullptr, *woxClickableLabel2 = nullptr, *woxClickableLabel3 = nullptr;
    QTextBrowser* lbInfo = nullptr;
    QCheckBox *cbInnyPlatnik = nullptr, *cbRozliczona = nullptr, *cbPokojBrudny = nullptr;
    TwoxTimeEdit* eGodzinaWyjazdu = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bDodajNaleznosci = nullptr, *bDodajTowaryUslugi = nullptr, *bDodajZaliczkiWplaty = nullptr,
                *bWstawNaleznosc = nullptr, *woxClickableLabel1 = nullptr, *lbDoZaplaty = nullptr;
    QMenu* pm = nullptr;
    QPushButton* bGotowe = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TRezerwacja* r_ = nullptr;
    std::unique_ptr<TwoxTempList> pozycje_;
    bool pokazane_ = false;
};

// The check-out of a reservation; without one the user first picks one of today's departures.
// True when the window closed with OK.
bool WymeldujGoscia(TRezerwacja* rezerwacja);
