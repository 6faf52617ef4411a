#pragma once
// The module window "Wizyty": the visit schedule of the main window's period, or all visits of
// one patient; booking, visits now, rescheduling, marking done, locking, cancelling, pictures,
// reminders and prints.
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QMenu;
class QPushButton;
class TPacjent;
class TWizyta;
class TwoxGrid;
class TwoxTempList;

class TeWizyty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWizyty(QWidget* owner = nullptr);
    ~TeWizyty() override;
    // The visits of one patient (the patient window's list).
    void UstawPacjenta(TPacjent* pacjent) { pacjent_ = pacjent; }

    Q_INVOKABLE void Refill();
    TWizyta* Wybrana();
    // The row of the visit drawn again.
    void OdswiezWiersz();

    void bNowyClick();
    void NowaWizytaClick();
    void NoweBadanieClick();
    void NowyZabiegClick();
    void ZmienTerminClick();
    void ZmienRodzajClick();
    void ZmienTrescClick();
    void OznaczWykonanaClick();
    void ZablokujClick();
    void PokazObrazkiClick();
    void AnulujClick();
    void UsunClick();
    // A double click on the cell of the column.
    void KomorkaDblClick(int kolumna);
    // A module window named in the menu (visit templates, the procedures price list).
    void OtworzModul(const QString& klasa);

    QPushButton *bNowy = nullptr, *NowaWizytaLekarska = nullptr, *woxClickableLabel1 = nullptr;
    QCheckBox* cbTylkoNieWykonane = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;

    enum Kolumna { kLp, kDzien, kGodz, kCzas, kRodzaj, kLekarz, kPacjent, kWiek, kNazwa, kZl };

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPacjent* pacjentAkcji();
    TPacjent* pacjent_ = nullptr;
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
