#pragma once
// The module window "Budynki": the premises of one community drawn as a page of its
// buildings, staircases and floors, each premises with its number, area, occupant, balance and
// meters. A click on a premises ("lokal:" and its GUID) opens its editor; the page runs no
// scripts and every record text in it is escaped.
#include "ui/woxForm.h"

class QLabel;
class QTabBar;
class QUrl;
class TWspolnota;
class TwoxEdge;
class TLokal;

class TeBudynki : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeBudynki(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    void WypelnijZakladki();
    TWspolnota* Wspolnota() const;
    // Builds the page of the selected community into the browser control.
    void Buduj();
    // The browser's navigation request: a "lokal:" target opens that premises' editor.
    void NawigacjaStart(const QUrl& adres, bool& anuluj);
    void lNowyLokalClick();

    // The page's style sheet rules and its body for one community.
    static QString StylStrony();
    static QString TrescStrony(const TWspolnota& wspolnota);
    static QString LiniaLokalu(const TLokal& lokal);
    static QString NazwaPietra(int pietro);

    QTabBar* tcWspolnota = nullptr;
    TwoxEdge* edge = nullptr;
    QWidget* lNowyLokal = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};
