#pragma once
// "Tożsamości": the identities of the storage folder with their kind, sizes, company and last
// use; the folders and files of one of them; a new local identity, removal, a desktop entry,
// the change to another identity, how the identity is chosen at start, and a new storage
// folder taken over when the program closes.
#include "ui/woxForm.h"
#include "ui/woxGrid.h"

#include <QModelIndex>
#include <memory>
#include <vector>

class QAction;
class QFileSystemModel;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeView;
class QWidget;
class TTozsamosc;
class TWoxPanelGrida;
class TwoxPropGrid;

class TeTozsamosci : public TwoxForm {
    Q_OBJECT
public:
    explicit TeTozsamosci(QWidget* owner = nullptr);

    void FormShow();
    void Odswiez();
    void sgClick();
    void bNowaTozsamoscClick();
    void bUsunTozsamoscClick();
    void bPrzelaczClick();
    void bSkrotClick();
    void pmPopup();
    void miTozsamosc_WyberzNaStarcieClick();
    void lbFolderTozsamosciClick();
    void tsFolderShow();
    void bWczytajStruktureClick();
    // The storage tree: a folder it adds shows in the status bar; a change or expand clears it.
    void folderAddFolder(const QModelIndex& parent, int first, int last);
    void folderChange();
    void folderExpanded();
    TTozsamosc* WybranaTozsamosc() const;

    QTabWidget* pc = nullptr;
    QPushButton* bNowaTozsamosc = nullptr;
    QPushButton* bPrzelacz = nullptr;
    QPushButton* bUsunTozsamosc = nullptr;
    QLabel* lbFolder = nullptr;
    // print, PDF, send and list of the identities, with the list's menu
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxGrid* sg = nullptr;
    QWidget* pStruktura = nullptr;
    QTreeView* tree = nullptr;
    QTreeView* files = nullptr;
    QMenu* pm = nullptr;
    QAction* miNaStarcieWybierz = nullptr;
    QAction* miNaStarcieOstatnia = nullptr;
    QLabel* lbFolderPrzechowywania = nullptr;
    QPushButton* bWczytajStrukture = nullptr;
    QTreeView* treeFolder = nullptr;
    // The application's names and folders; the form keeps it hidden and disabled.
    TwoxPropGrid* pgAplikacja = nullptr;

private:
    TwoxGridObjects lista_;
    // The identities the grid shows, held until it shows the next search's.
    std::vector<std::shared_ptr<TTozsamosc>> pokazane_;
    QFileSystemModel* modelFolderow_ = nullptr;
    QFileSystemModel* modelPlikow_ = nullptr;
    QFileSystemModel* modelMagazynu_ = nullptr;
    bool wypelnione_ = false;
};
