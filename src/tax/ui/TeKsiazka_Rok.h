#pragma once
// "Rok": the tax parameters of a book year (the year item), handed down to the twelve months
// when every month is still open; also the yearly JPK_PKPIR export.
#include "ui/woxForm.h"

class QPushButton;
class TMiesiacKsiazka;
class TwoxPropGrid;

class TeKsiazka_Rok : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKsiazka_Rok(TMiesiacKsiazka& rok, QWidget* owner = nullptr);
    ~TeKsiazka_Rok() override;

    static bool Pokaz(TMiesiacKsiazka& rok);
    void FormShow();
    void bOKClick();
    void bJPKClick();

    TwoxPropGrid* uf = nullptr;
    QPushButton *bOK = nullptr, *bJPK = nullptr;

private:
    TMiesiacKsiazka& rok_;
};

// "Gotowe" of the year window: with every month open, the year's parameters go to months 1-12,
// each recalculated, then the year; otherwise they stay on the year item alone.
void PrzekazParametryRoku(TMiesiacKsiazka& rok);
