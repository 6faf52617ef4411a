#pragma once
// The window "Rezerwacja": one reservation with its customer, stay, board, price, state, times
// and invoice; its rooms, the dues, payments and goods with the amount still to pay, the
// registered guests and the group it belongs to with the group's actions.
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TRezerwacja;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;
class TwoxTempList;
class TwoxTimeEdit;

class TeHotel_Rezerwacja : public TwoxForm {
    Q_OBJECT
public:
    explicit TeHotel_Rezerwacja(TRezerwacja& rezerwacja, QWidget* owner = nullptr);
    // A window over a new reservation of its own (the window register's way to make one).
    Q_INVOKABLE explicit TeHotel_Rezerwacja(QWidget* owner = nullptr);
    ~TeHotel_Rezerwacja() override;
    static bool Pokaz(TRezerwacja& rezerwacja);

    void FormShow();
    // "Wyjazd: " and the total of the stay.
    void Przelicz();
    // The amounts of the stored lists and the grid.
    void Kwoty();
    void WypelnijSiatke();
    void EtykietaGosci();
    void bPokazOsobyClick();
    void bZameldujGosciaClick();
    void bDodajOsobeClick();
    void bDodajNaleznosciClick();
    void bDodajZaliczkiWplatyClick();
    void bWstawNaleznoscClick();
    void EdytujClick();
    void UsunClick();
    void OdlaczOdGrupy();
    void PokazGrupe();
    void DolaczDoGrupy();
    void UtworzGrupe();
    void bGotoweClick();

    TWoxPanelDane* frame = nullptr;
    TwoxEdit *eNumer = nullptr, *cbSkad = nullptr, *eUwagaDoPosilkow = nullptr, *eFakturaNumer = nullptr;
    TwoxDateEdit *eWprowadzono = nullptr, *eDataPrzyjazdu = nullptr, *eFakturaData = nullptr, *eDataAnulowania = nullptr;
    TwoxIntEdit *eIleDni = nullptr, *eIleOsob = nullptr, *eIleDzieci = nullptr;
    QLabel *lbWyjazd = nullptr, *lbPokoje = nullptr, *lbDoZaplaty = nullptr;
    QCheckBox *cbDostawka = nullptr, *cbZadanieZaliczki = nullptr, *cbPlatnoscZGory = nullptr, *cbPotwierdzona = nullptr,
              *cbAnulowana = nullptr, *cbZrealizowana = nullptr, *cbZamknieta = nullptr, *cbLateCheckOut = nullptr,
              *cbBudzenieWykonano = nullptr, *cbRozliczona = nullptr;
    QComboBox* rb = nullptr;
    TwoxCalcEdit *eZaDobe = nullptr, *eDoplata = nullptr, *eRazem = nullptr, *eZaliczka = nullptr, *eFakturaBrutto = nullptr;
    TwoxTimeEdit *eGodzinaPrzyjazdu = nullptr, *eGodzinaWyjazdu = nullptr, *eGodzinaBudzenia = nullptr,
                 *eGodzinaSniadania = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QPushButton *lbGUID = nullptr, *bPokazOsoby = nullptr, *bZameldujGoscia = nullptr, *bDodajOsobe = nullptr;
    QPushButton *bDodajNaleznosci = nullptr, *bDodajZaliczkiWplaty = nullptr, *bWstawNaleznosc = nullptr,
                *woxClickableLabel1 = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu *pm = nullptr, *pmGrupa = nullptr;
    QAction *aGUIDGrupy = nullptr, *aOdlacz = nullptr, *aPokazGrupe = nullptr, *aDolacz = nullptr, *aDolaczDoInnej = nullptr,
            *aUtworzGrupe = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    void menuGrupy();
    std::unique_ptr<TRezerwacja> wlasna_;
    std::unique_ptr<TwoxTempList> pozycje_;
    TRezerwacja& r_;
    bool ladowanie_ = false;
};
