#pragma once
// "Podatki": the year of the three tax registers month by month, with the documents a chosen
// month holds and where they were posted ("Podatki"), and the monthly tax duties with their
// deadlines, ticked done or skipped, and the user's own tasks ("Check-lista").
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class TWoxBelkaFiltrujaca;
class TZadanie;
class TwoxCheckBox;
class TwoxGrid;
class TwoxTempList;

class TePodatki : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePodatki(QWidget* owner = nullptr);
    ~TePodatki() override;

    int Rok();
    Q_INVOKABLE void WypelnijMiesiace();
    // The documents of the month grid's current row; a year outside 2017..2100 leaves them.
    void PokazDokumenty();
    Q_INVOKABLE void WypelnijCheckListe();
    void WlasneZadanieClick();
    void EdytujClick();
    void WykonaneClick();
    void PominieteClick();
    void DrukujWykazClick();
    TZadanie* WybraneZadanie() const;

    QTabWidget* pc = nullptr;
    TWoxBelkaFiltrujaca* belkaPodatki = nullptr;
    TwoxGrid* sgPodatki = nullptr;
    QSplitter* splitter = nullptr;
    TwoxGrid* sgDok = nullptr;
    TWoxBelkaFiltrujaca* belkaCheckLista = nullptr;
    TwoxGrid* sgCheckLista = nullptr;
    TwoxCheckBox* cbPominiete = nullptr;
    QMenu* pm = nullptr;
    QAction* aWykonane = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
    int miesiacDokumentow_ = -1;
    std::unique_ptr<TwoxTempList> dokumenty_;
    std::unique_ptr<TwoxTempList> zadania_;
};

// The taxes window, the profit and loss window and the task dialog for the program.
void ZarejestrujOknaPodatkowe();
