#pragma once
// The rates window "Stawki opłat" of one community: its media price lists and its fee rates
// on two pages, new ones and changes, and the inactive ones hidden on request.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class TWoxPanelGrida;
class TWspolnota;
class TwoxGrid;

class TeWspolnota_Stawki : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Stawki(QWidget* owner = nullptr);

    void Ustaw(TWspolnota* wspolnota, int strona);
    Q_INVOKABLE void Refill();
    void RefillMedia();
    void RefillOplaty();
    void bNowaMediaClick();
    void bNowaOplataClick();
    void bZmienMediaClick();
    void bZmienOplateClick();
    // A page's list printed as a table under the community's marker.
    int DrukujStawkiZaMedia();
    int DrukujStaleOplaty();

    QTabWidget* pc = nullptr;
    TwoxGrid* sgMedia = nullptr;
    TwoxGrid* sgOplaty = nullptr;
    QCheckBox* cbAktywneMedia = nullptr;
    QCheckBox* cbAktywneOplaty = nullptr;
    TWoxPanelGrida* pgMedia = nullptr;
    TWoxPanelGrida* pgOplaty = nullptr;
    // what the fee list's "razem" adds up
    QLabel* lbRazem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWspolnota* w_ = nullptr;
    bool wypelniony_ = false;
};

// The window for the community on its page (0 media, 1 fee rates); True when closed with OK.
bool PokazStawkiWspolnoty(TWspolnota& wspolnota, int strona);
