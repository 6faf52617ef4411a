#pragma once
// The window "Oferta hotelu": one seasonal offer with its arrival period, weekdays, stay limits,
// rooms, price and board, and the next arrival dates the offer allows as the user edits it.
#include "ui/woxForm.h"

#include <memory>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TOfertaHotelu;
class TWoxCheckListBox;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxIntEdit;

class TeHotel_Oferta : public TwoxForm {
    Q_OBJECT
public:
    explicit TeHotel_Oferta(TOfertaHotelu& oferta, QWidget* owner = nullptr);
    // A window over a new offer of its own (the window register's way to make one).
    Q_INVOKABLE explicit TeHotel_Oferta(QWidget* owner = nullptr);
    ~TeHotel_Oferta() override;
    static bool Pokaz(TOfertaHotelu& oferta);

    void FormShow();
    // The controls into the offer and the next dates into the memo.
    void Zmiana();
    void bGotoweClick();

    TwoxEdit *eID = nullptr, *eNazwa = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TwoxDateEdit *ePrzyjazdOd = nullptr, *ePrzyjazdDo = nullptr;
    TwoxIntEdit *ePobytMin = nullptr, *ePobytMaks = nullptr;
    TWoxCheckListBox *cbWielkoscPokoju = nullptr, *cbStandardPokoju = nullptr, *cbPrzyjazd = nullptr;
    TwoxCalcEdit* eCena = nullptr;
    QComboBox* cbSerwis = nullptr;
    QPlainTextEdit* mBliskieDaty = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    void zapisz();
    std::unique_ptr<TOfertaHotelu> wlasna_;
    TOfertaHotelu& o_;
    bool ladowanie_ = false;
};
