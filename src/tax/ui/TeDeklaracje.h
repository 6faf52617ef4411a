#pragma once
// "Deklaracje": the user's tax declarations of the main filter's period, a new VAT-UE of a
// month from its WDT invoices, and the Ministry's e-declaration upload page with the chosen
// declaration file ready to be dragged onto it ("Bramka e-deklaracje").
#include "ui/woxForm.h"

#include <memory>

class QFileSystemModel;
class QMenu;
class QTabWidget;
class QTreeView;
class TwoxEdge;
class TwoxFileDrag;
class TwoxGrid;
class TwoxTempList;

class TeDeklaracje : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDeklaracje(QWidget* owner = nullptr);
    ~TeDeklaracje() override;

    // The Ministry's e-declaration client's upload page (tests point it at a local page).
    static QString AdresBramki;

    Q_INVOKABLE void Refill();
    void VAT_UEClick();
    void EdytujClick();
    void DrukujClick();
    void DrukujWykazClick();
    void WyslijClick();
    // The gateway tab: the declaration file is chosen, then the upload page opens.
    void tsBramkaShow();
    void edgeGotowy();

    QTabWidget* pc = nullptr;
    QWidget* tsDeklaracje = nullptr;
    QWidget* tsBramka = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pmNowa = nullptr;
    QMenu* pm = nullptr;
    TwoxEdge* edge = nullptr;
    TwoxFileDrag* plikXML = nullptr;
    QTreeView* pulpit = nullptr;
    QFileSystemModel* modelPulpitu = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};

// The declarations window and the VAT-UE declaration's window for the program.
void ZarejestrujOknaDeklaracji();
