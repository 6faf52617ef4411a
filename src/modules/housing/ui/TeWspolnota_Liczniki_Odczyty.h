#pragma once
// The readings wizard "Odczyty liczników": one reading date for a whole community, the states of
// every premises' cold water, hot water and heat typed in one grid, the readings appended to the
// premises' meters in service, a meter made where a premises has none of the kind.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TLicznik;
class TLokal;
class TOdczytLicznika;
class TWoxLabel;
class TWspolnota;
class TwoxDateEdit;
class TwoxMultiGrid;
class TwoxWizard;

class TeWspolnota_Liczniki_Odczyty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Liczniki_Odczyty(QWidget* owner = nullptr);
    ~TeWspolnota_Liczniki_Odczyty() override;

    // Prepares the readings and the rows for the community.
    void Ustaw(TWspolnota* wspolnota);
    void OdswiezStawki();
    void NowaStawka();
    void BiezacaStawka();
    void StawkiWspolnoty();
    // The check before leaving a page; raises to keep it.
    void SprawdzStrone(int strona);
    // The prepared reading of a premises (row index) for a medium 0 (ZW), 1 (CW), 2 (CO).
    TOdczytLicznika* Odczyt(int lokal, int medium) const;
    // The state typed for a premises and medium, as a "stan" cell takes it.
    void UstawStan(int lokal, int medium, Currency stan);
    // A "stan" cell painted red: the meter in service was installed after the reading date.
    bool CzerwonaKomorka(int lokal, int medium) const;
    int IleLokali() const { return int(lokale_.size()); }

    // The wizard for the community, shown modally; True when closed with OK.
    static bool Pokaz(TWspolnota& wspolnota);

    TwoxWizard* wiz = nullptr;
    QLabel* lbWspolnota = nullptr;
    QPlainTextEdit* mStawki = nullptr;
    TwoxDateEdit* eData = nullptr;
    QPushButton* lbEdytujStawki = nullptr;
    TwoxMultiGrid* mg = nullptr;
    QPlainTextEdit* mGotowe = nullptr;
    QPushButton* bWstecz = nullptr;
    QPushButton* bDalej = nullptr;
    TWoxLabel* lbPostep = nullptr;
    int DodanychLicznikow[3] = {0, 0, 0};
    int DodanychOdczytow[3] = {0, 0, 0};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wypelnijSiatke();
    void podsumujStanyLicznikow();
    void wykonaj();
    TLicznik* czynny(int lokal, int medium) const;

    TWspolnota* w_ = nullptr;
    QList<TLokal*> lokale_;
    std::vector<std::unique_ptr<TOdczytLicznika>> odczyty_[3];
    QString podsumowanie_;
};
