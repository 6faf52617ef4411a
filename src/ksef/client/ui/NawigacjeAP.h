#pragma once
// "Paczki danych KSEF": the download log of the web application by period and kind of
// endpoint, with files, sizes and parsed counts, and the entry's detail beside the list.
#include "ui/woxForm.h"

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSplitter;
class QTabBar;
class TwoxGrid;
class TwoxTempList;
class TNawigacjaAP;
class TePaczkaKSEF;
class TWoxBelkaFiltrujaca;
class TWoxLabel;

class TePaczkiKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePaczkiKSEF(QWidget* owner = nullptr);
    ~TePaczkiKSEF() override;

    void Wypelnij();
    TNawigacjaAP* Wybrany() const;
    void pmPopup();
    void Usu1Click();

    std::vector<TNawigacjaAP*> Lista;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TWoxLabel* bFolder = nullptr;
    QTabBar* tc = nullptr;
    TwoxGrid* sg = nullptr;
    QWidget* pNaw = nullptr;
    TePaczkaKSEF* Naw = nullptr;
    QMenu* pm = nullptr;
    QAction *miPlikXML = nullptr, *miPlikPDF = nullptr, *miPlikJSON = nullptr, *miPlikZIP = nullptr, *miNavPokaz = nullptr,
            *Usu1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool pokazane_ = false;
    std::unique_ptr<TwoxTempList> lista_;   // what the grid shows
};

void ZarejestrujOknaPaczekKSEF();
