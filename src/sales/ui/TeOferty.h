#pragma once
// "Oferty": the offers of the main window's period and text filter, with the offer's lines, the
// chart of the listed offers, and the pro-forma and classic order made from an offer.
#include "sales/ui/woxSprzedazOknoListy.h"

class QCheckBox;
class QMenu;
class TOferta;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeOferty : public TSprzedazOknoListy {
    Q_OBJECT
public:
    enum { koLp, koData, koNumer, koStatus, koKlient, koTermin, koWazna, koNetto, koBrutto, koZamowienie, koFaktura };
    Q_INVOKABLE explicit TeOferty(QWidget* owner = nullptr);
    ~TeOferty() override;

    Q_INVOKABLE void Refill() override;
    void sgClick() override;
    void bOfertaClick();
    void bSklonujClick();
    void bProFormaDoOfertyClick();
    void bZamowienieDoOfertyClick();
    void bZamowienieClick();
    void cbWazneClick();
    void wykazClick();

    TwoxGrid* sgDolny = nullptr;
    QCheckBox *cbWazne = nullptr, *cbOczekuje = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel *bOferta = nullptr, *bSklonuj = nullptr, *bProFormaDoOferty = nullptr, *bZamowienieDoOferty = nullptr,
                       *bZamowienie = nullptr, *bJakToDziala = nullptr;

protected:
    TwoxObjectList& ListaWykresu() override;
    void PrzedWypelnieniem(bool pierwszy) override;

private:
    TOferta* wybrana();
    TwoxTempList* lista_ = nullptr;
};
