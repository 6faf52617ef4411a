#pragma once
// The window "Naliczenia dla lokalu": the twelve months of the filter year of one premises, each
// with its stored monthly charge or a grey forecast of it, then the premises' other charges in
// the period; the selected charge is edited, invoiced, printed, mailed or shown as a QR code.
// The community's charges window embeds it without a border.
#include "ui/woxForm.h"

#include <memory>
#include <vector>

class QMenu;
class QPlainTextEdit;
class TLokal;
class TNaliczenie;
class TWoxBaseObject;
class TWoxBelkaFiltrujaca;
class TwoxGrid;

class TeLokal_Naliczenia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeLokal_Naliczenia(QWidget* owner = nullptr);
    ~TeLokal_Naliczenia() override;

    void Ustaw(TLokal* lokal);
    TLokal* Lokal() const { return l_; }
    Q_INVOKABLE void Refill();

    // The stored charge of the current row; nullptr for a forecast month.
    TNaliczenie* Wybrane() const;
    void sgClick();
    void bZmienClick();
    void bWykazClick();
    void bDodatkoweClick();
    void bFakturaClick();
    void bQRClick();
    void bDrukujClick();
    void bWyslijClick();
    void bMiesieczneClick();
    void bDrukujWykazClick();

    // The window for the premises, shown modally; True when closed with OK.
    static bool Pokaz(TLokal& lokal);

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mTekst = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ustawTytul();

    TLokal* l_ = nullptr;
    // the rows of months without a charge (the grid refers to them)
    std::vector<std::unique_ptr<TWoxBaseObject>> puste_;
    bool pokazany_ = false;
};
