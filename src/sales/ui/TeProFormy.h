#pragma once
// "Pro-formy": the pro-forma invoices of the main window's period and text filter, with their
// lines, the chart of the listed ones, and the classic invoice issued from a pro-forma.
#include "ui/woxForm.h"

#include <QPointer>

class QComboBox;
class QMenu;
class QTabWidget;
class TProForma;
class TePanelWykres;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeProFormy : public TwoxForm {
    Q_OBJECT
public:
    enum { kpLp, kpRodzaj, kpGTU, kpNumer, kpData, kpZamowienie, kpTermin, kpKlient, kpNetto, kpBrutto, kpZ, kpZaliczki,
           kpDoZaplaty, kpDostawa, kpWaga, kpStatus, kpFaktura };
    Q_INVOKABLE explicit TeProFormy(QWidget* owner = nullptr);
    ~TeProFormy() override;

    Q_INVOKABLE void Refill();
    void sgClick();
    void bProFormaClick();
    void bFakturaDoProformyClick();
    void bFakturaKSEFClick();
    void wykazClick();

    TwoxGrid *sg = nullptr, *sgDolny = nullptr;
    QTabWidget* pcDolny = nullptr;
    QWidget* pWykres = nullptr;
    QPointer<TePanelWykres> Wykres;
    QComboBox* lbJakiDok = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel *bProForma = nullptr, *bFakturaDoProformy = nullptr, *bFakturaKSEF = nullptr, *bJakToDziala = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TProForma* wybrana();
    TwoxTempList* lista_ = nullptr;
    bool gotowe_ = false;
};
