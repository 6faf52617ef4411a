#pragma once
// The window "Kurs": one course with its schedule and prices, its enrolled students, free
// places and a live income, cost and profit summary; enrolling a student from it.
#include "ui/woxForm.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TKurs;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;
class TwoxTimeEdit;

class TeSzkola_Kurs : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSzkola_Kurs(TKurs& kurs, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TeSzkola_Kurs(QWidget* owner = nullptr);
    ~TeSzkola_Kurs() override;
    static bool Pokaz(TKurs& kurs);

    void FormShow();
    void Przelicz();
    void bWyliczSumeClick();
    void bZapiszNaTenKursClick();
    void bGotoweClick();
    void Zapisz();

    TwoxEdit *eNazwa = nullptr, *eJezyk = nullptr, *eEgzamin = nullptr, *eKsiazka = nullptr, *eGrupa = nullptr;
    QComboBox *cbPoziom = nullptr, *cbLektor = nullptr;
    TwoxEdit* cbSala = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    TwoxIntEdit *eMaksOsob = nullptr, *eIleRazyWtygodniu = nullptr, *ePoIleLekcji = nullptr, *eCzasLekcji = nullptr,
                *eIloscLekcji = nullptr;
    TwoxCalcEdit *eCenaLekcji = nullptr, *eCenaKursu = nullptr, *eWpisowe = nullptr, *ePodrecznik = nullptr,
                 *eStawka = nullptr;
    TwoxDateEdit *eDataRozpoczecia = nullptr, *eDataZakonczenia = nullptr, *eDataEgzaminu = nullptr;
    std::array<QComboBox*, 5> cbDniTygodnia{};
    std::array<TwoxTimeEdit*, 5> eGodziny{};
    std::array<QLabel*, 5> lbGodziny{};
    QCheckBox *cbIndywidualnie = nullptr, *cbAktywna = nullptr, *cbZapisyZakonczone = nullptr;
    QLabel* lbOsobyZapisane = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bZapiszNaTenKurs = nullptr, *bWyliczSume = nullptr, *bGotowe = nullptr;
    QLabel* lbKoszty = nullptr;

private:
    std::unique_ptr<TKurs> wlasny_;
    TKurs& k_;
    bool ladowanie_ = false;
    // the user typed "Data zakończenia:": the schedule no longer proposes one
    bool koniecWpisany_ = false;
};
