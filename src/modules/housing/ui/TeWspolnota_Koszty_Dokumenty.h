#pragma once
// The window "Dokumenty kosztowe wspólnoty": the PDF files of the cost documents folder for
// the months of the chosen period, shown beside the list, and a file turned into a cost of
// the community.
#include "modules/housing/ui/woxWspolnotaOknoListy.h"

#include <QStringList>
#include <memory>
#include <vector>

class QPushButton;
class TDokumentKosztowy;
class TWspolnota;
class TwoxEdge;

class TeWspolnota_Koszty_Dokumenty : public TWspolnotaOknoListy {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Koszty_Dokumenty(QWidget* owner = nullptr);
    ~TeWspolnota_Koszty_Dokumenty() override;

    Q_INVOKABLE void Refill() override;
    // The month folders of the bar's year whose first day lies in the bar's period.
    QStringList Foldery();
    void bZapiszClick();
    void sgClick();
    void sgDblClick();
    void bFolderClick();
    TDokumentKosztowy* Wybrany() const;

    static bool Pokaz(TWspolnota& wspolnota);

    TwoxEdge* edge = nullptr;
    QPushButton* bZapisz = nullptr;

private:
    void pokazWiersz();
    void ustawPrzycisk();
    std::vector<std::unique_ptr<TDokumentKosztowy>> dokumenty_;
};
