#pragma once
// The ZIP browser: a folder tree and its files, filtered by kind, packed into an archive
// (ZIP window) or an archive opened and extracted (ZIP file tool).
#include "ui/woxForm.h"

class QFileSystemModel;
class QLabel;
class QListView;
class QMenu;
class QMenuBar;
class QPushButton;
class QTreeView;
class QAction;

class TeWoxZIPmain : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxZIPmain(QWidget* owner = nullptr);
    ~TeWoxZIPmain() override;

    // The program's first argument when it names an existing ".zip" file (any case).
    static QString PlikZIPzArgumentu(const QStringList& Arguments);

    void FormShow();
    void bWykonajClick();
    void bOtworzClick();
    void miZIPfolderuClick();
    void miZIPzZaznaczonychClick();
    void miInnyZIPClick();
    void Zamknij1Click();
    void Oprogramie1Click();
    void pmPlikiPopup();
    void Pokawszystkiepliki1Click();
    void Dokumenty1Click();
    void Archiwa1Click();
    void Plikitechniczne1Click();

    void UstawFolder(const QString& Folder);
    QString BiezacyFolder() const;
    QString Maska() const { return maska_; }
    void UstawMaske(const QString& Mask);
    // Full paths of the files shown, in list order.
    QStringList PokazanePliki() const;
    QStringList ZaznaczonePliki() const;

    QLabel* lbApp = nullptr;
    QTreeView* lvFoldery = nullptr;
    QListView* lvPliki = nullptr;
    QPushButton* bWykonaj = nullptr;
    QPushButton* bOtworz = nullptr;
    QMenu* pmPliki = nullptr;
    QMenu* pmFoldery = nullptr;
    QAction* miMaskaPikow = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wybierzRodzaj(int Group);
    QFileSystemModel* foldery_ = nullptr;
    QFileSystemModel* pliki_ = nullptr;
    QString maska_ = QStringLiteral("*.*");
    bool shown_ = false;
};
