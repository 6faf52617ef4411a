#pragma once
// "Pro-formy": the pro-forma invoices of the main window's period and text filter, with their
// lines, the chart of the listed ones, and the classic invoice issued from a pro-forma.
#include "sales/ui/woxSprzedazOknoListy.h"

class QComboBox;
class QMenu;
class TProForma;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeProFormy : public TSprzedazOknoListy {
    Q_OBJECT
public:
    enum { kpLp, kpRodzaj, kpGTU, kpNumer, kpData, kpZamowienie, kpTermin, kpKlient, kpNetto, kpBrutto, kpZ, kpZaliczki,
           kpDoZaplaty, kpDostawa, kpWaga, kpStatus, kpFaktura };
    Q_INVOKABLE explicit TeProFormy(QWidget* owner = nullptr);
    ~TeProFormy() override;

    Q_INVOKABLE void Refill() override;
    void sgClick() override;
    void bProFormaClick();
    void bFakturaDoProformyClick();
    void bFakturaKSEFClick();
    void wykazClick();

    TwoxGrid* sgDolny = nullptr;
    QComboBox* lbJakiDok = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel *bProForma = nullptr, *bFakturaDoProformy = nullptr, *bFakturaKSEF = nullptr, *bJakToDziala = nullptr;

protected:
    TwoxObjectList& ListaWykresu() override;

private:
    TProForma* wybrana();
    TwoxTempList* lista_ = nullptr;
};
