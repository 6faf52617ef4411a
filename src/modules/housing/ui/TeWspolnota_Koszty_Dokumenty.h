#pragma once
// The window "Dokumenty kosztowe wspólnoty": the PDF files of the cost documents folder for
// the months of the chosen period, shown beside the list, and a file turned into a cost of
// the community.
#include "ui/woxForm.h"

#include <QStringList>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class TDokumentKosztowy;
class TWoxBelkaFiltrujaca;
class TWspolnota;
class TwoxEdge;
class TwoxGrid;

class TeWspolnota_Koszty_Dokumenty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Koszty_Dokumenty(QWidget* owner = nullptr);
    ~TeWspolnota_Koszty_Dokumenty() override;

    void Ustaw(TWspolnota* wspolnota);
    Q_INVOKABLE void Refill();
    // The month folders of the bar's year whose first day lies in the bar's period.
    QStringList Foldery() const;
    void bZapiszClick();
    void sgClick();
    void sgDblClick();
    void bFolderClick();
    TDokumentKosztowy* Wybrany() const;

    static bool Pokaz(TWspolnota& wspolnota);

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxEdge* edge = nullptr;
    QPushButton* bZapisz = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pokazWiersz();
    void ustawPrzycisk();
    TWspolnota* w_ = nullptr;
    bool pokazany_ = false;
    std::vector<std::unique_ptr<TDokumentKosztowy>> dokumenty_;
};
