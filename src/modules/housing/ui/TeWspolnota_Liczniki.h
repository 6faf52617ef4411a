#pragma once
// The meters list "Liczniki" of one community: kind tabs and a search field over the meters with
// their last readings and values; new meters of every sort, a reading of the selected meter, the
// readings and installation wizards, and the import of old consumption records.
#include "ui/woxForm.h"

class QLineEdit;
class QPushButton;
class QTabBar;
class TWspolnota;
class TwoxGrid;

class TeWspolnota_Liczniki : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Liczniki(QWidget* owner = nullptr);

    void Ustaw(TWspolnota* wspolnota) { w_ = wspolnota; }
    TWspolnota* Wspolnota() const { return w_; }
    Q_INVOKABLE void Refill();
    void bLicznikLokaluClick();
    void bLicznikBudynkuClick();
    void bLicznikWspolnotyClick();
    void bOdczytClick();
    void bOdczytyClick();
    void bWymianaClick();
    void bZmienClick();
    void bDrukujClick();
    void bImportStarychClick();

    // The meters list for the community, shown modally.
    static void Pokaz(TWspolnota& wspolnota);
    // A window opened from the main window has no community: the only one, or the one the user
    // picks; nullptr when there is none or nothing was picked.
    static TWspolnota* WybierzWspolnote(const QString& tytul);

    QTabBar* tcRodzaj = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton* bImportStarych = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dodaj(class TLicznik* licznik);
    class TLokal* wybierzLokal();
    TWspolnota* wymagajWspolnoty();
    TWspolnota* w_ = nullptr;
    bool pokazany_ = false;
};
