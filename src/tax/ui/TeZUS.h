#pragma once
// "Składki ZUS": the contributions module tab. The year of its filter bar shows as the twelve
// contributions months (created when missing) with their bases and amounts, the DRA
// declarations made from them, the ZUS electronic services portal (PUE) with a summary of the
// chosen month to copy from, and the PDF documents kept in the program's ZUS folder.
#include "ui/woxForm.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class T_WoxGrid;
class TSkladkiZUS;
class TWoxBaseObject;
class TwoxFakeRow;
class TePanelWykres;
class TWoxBelkaFiltrujaca;
class TwoxEdge;
class TwoxGrid;
class TwoxTempList;

class TeZUS : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZUS(QWidget* owner = nullptr);
    ~TeZUS() override;

    // The row callback of the contributions grid.
    virtual void WierszSkladek(T_WoxGrid* g, TWoxBaseObject* obj, int wiersz, TwoxFakeRow* row);

    int Rok();
    void pcChange();
    void RefillSkladki();
    void RefillDRA();
    void RefillDokumenty();
    // The contributions month of the grid's current row; a silent cancel without one.
    TSkladkiZUS* Wybrany();
    void ZamknijClick();
    void OtworzClick();
    void ZaplataClick();
    void PrzeliczSpoleczneClick();
    void PrzeliczZdrowotneClick();
    void PrzygotujDRAClick();
    void DrukujWykazClick();
    void sgClick();
    void sgDClick();
    void sgDDblClick();
    void FolderDokumentowClick();
    void sgDRADblClick();

    // The PUE portal's address (the scheme and host; the login page's path is added).
    static QString AdresPUE;
    // The summary of a month as the PUE memo shows it.
    static QString PodsumowaniePUE(const TSkladkiZUS& z);
    // The page shown when a document row has no file.
    static QString StronaBezDokumentu();

    TWoxBelkaFiltrujaca* belka = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgDRA = nullptr;
    TwoxGrid* sgD = nullptr;
    TwoxEdge* edge = nullptr;
    TwoxEdge* edgeD = nullptr;
    QPlainTextEdit* mInfoDlaPUE = nullptr;
    QWidget* pPodsumowanie = nullptr;
    QLabel* lbOsobaPrawna = nullptr;
    QPointer<TePanelWykres> panel_;
    QMenu* pm = nullptr;

    struct TWierszDokumentu {
        QString Plik;
        TSkladkiZUS* Skladki = nullptr;
    };
    QList<TWierszDokumentu> Dokumenty;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pokazDokument();
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_, listaDRA_;
};

// The background of a cell of the contributions grid (invalid: the grid's own) and its text
// colour: a closed month is all in the closed colour; an open one marks what is missing.
QColor KolorSkladekZUS(const TSkladkiZUS& z, int kolumna, QColor* pismo = nullptr);

// The contributions module and the DRA editor for the program.
void ZarejestrujOknaZUS();
