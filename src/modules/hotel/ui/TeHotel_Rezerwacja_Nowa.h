#pragma once
// The window "Nowa rezerwacja": the customer, the arrival, the nights, the persons and the board
// of a stay, its price from the hotel's price list or an own one, the offers valid on the arrival
// date and the rooms free for the whole stay; one reservation per ticked room, all under one
// number and, for several rooms, one group.
#include "ui/woxForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TWoxCheckListBox;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxIntEdit;
class T_woxEdit;

class TeHotel_Rezerwacja_Nowa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Rezerwacja_Nowa(QWidget* owner = nullptr);
    // Books a stay; True when reservations were made.
    static bool Pokaz();

    void FormShow();
    // The price of a night and the total; zmiana is the edit that changed (nil for others).
    void Cena(T_woxEdit* zmiana = nullptr);
    // Price, offers, free rooms and the day label.
    void Przelicz();
    void SprawdzZaznaczenie();
    void DzienWczesniej();
    void DzienPozniej();
    void bGotoweClick();
    // The group GUID made when the window was shown.
    QString GUIDGrupy() const { return guidGrupy_; }

    TWoxPanelDane* frame_Kontrahent = nullptr;
    TwoxDateEdit *eData = nullptr, *eWprowadzono = nullptr;
    QPushButton *woxClickableLabel1 = nullptr, *woxClickableLabel2 = nullptr;
    QLabel* lbDzienPrzyjazdu = nullptr;
    TwoxIntEdit *eIleDni = nullptr, *eIleOsob = nullptr, *eIleDzieci = nullptr, *eIleLozek = nullptr, *eIlePokoi = nullptr;
    QCheckBox *cbDostawka = nullptr, *rbGrupowa = nullptr, *rbMultipokojowa = nullptr, *cbWlasnaCena = nullptr;
    QComboBox* rb = nullptr;
    TwoxCalcEdit *eZaDobe = nullptr, *eDoplata = nullptr, *eRazem = nullptr;
    QComboBox* cbOferta = nullptr;
    QLabel* lbOferta = nullptr;
    TWoxCheckListBox* lbPokoje = nullptr;
    QLabel *lbInfoPokoje = nullptr, *lbWybierzJeszcze = nullptr;
    TwoxEdit* cbSkad = nullptr;
    QCheckBox *cbPotwierdzona = nullptr, *cbPlatnoscZGory = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    QString guidGrupy_;
    bool ladowanie_ = false;
    bool liczenie_ = false;
};
