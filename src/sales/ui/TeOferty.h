#pragma once
// "Oferty": the offers of the main window's period and text filter, with the offer's lines, the
// chart of the listed offers, and the pro-forma and classic order made from an offer.
#include "ui/woxForm.h"

#include <QPointer>

class QCheckBox;
class QMenu;
class QTabWidget;
class TOferta;
class TePanelWykres;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeOferty : public TwoxForm {
    Q_OBJECT
public:
    enum { koLp, koData, koNumer, koStatus, koKlient, koTermin, koWazna, koNetto, koBrutto, koZamowienie, koFaktura };
    Q_INVOKABLE explicit TeOferty(QWidget* owner = nullptr);
    ~TeOferty() override;

    Q_INVOKABLE void Refill();
    void sgClick();
    void bOfertaClick();
    void bSklonujClick();
    void bProFormaDoOfertyClick();
    void bZamowienieDoOfertyClick();
    void bZamowienieClick();
    void cbWazneClick();
    void wykazClick();

    TwoxGrid *sg = nullptr, *sgDolny = nullptr;
    QTabWidget* pcDolny = nullptr;
    QWidget* pWykres = nullptr;
    QPointer<TePanelWykres> Wykres;
    QCheckBox *cbWazne = nullptr, *cbOczekuje = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel *bOferta = nullptr, *bSklonuj = nullptr, *bProFormaDoOferty = nullptr, *bZamowienieDoOferty = nullptr,
                       *bZamowienie = nullptr, *bJakToDziala = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TOferta* wybrana();
    TwoxTempList* lista_ = nullptr;
    bool gotowe_ = false;
};
