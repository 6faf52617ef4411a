#pragma once
// "JPK": the on-request JPK files in one window. It writes JPK_FA, JPK_PKPIR and the archival
// JPK_V7 for the period of its bar, lists the files of the identity's JPK folder with a preview,
// mails one of them as a ZIP (AES with an optional password), and shows the e-mikrofirma pages
// (sending, status and UPO, verification) in its browser tabs or in the system browser.
#include "jpk/woxJPKNaZadanie.h"
#include "ui/woxForm.h"

class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class TwoxEdge;
class TwoxGrid;

class TeJPK : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeJPK(QWidget* owner = nullptr);
    ~TeJPK() override;

    // The host of the e-mikrofirma pages (the tests point it at a local server).
    static QString AdresMikrofirmy;

    void pcChange();
    void lbClick();
    void sgClick();
    void sgDblClick();
    void b_JPK_FAClick();
    void b_JPK_MAGClick();
    void b_JPK_PKPIRClick();
    void b_JPK_V7Click(int Wersja);
    void bDanePodatkoweUzytkownikaClick();
    void bZIPwyslijClick();
    void PokazFolderJPKClick();
    void bMikrofirmaClick();
    void bStatusWysylkiClick();
    void bWeryfikacjaClick();
    void tsUPOShow();
    void tsWeryfikacjaShow();
    void tsWysylanieShow();
    void edgeWysylanieActive();

    // The file of the grid's current row; empty without one.
    QString WybranyPlik() const;
    const QList<TPlikJPK>& Pliki() const { return pliki_; }

    QTabWidget* pc = nullptr;
    QWidget* tsGenerowaniePlikow = nullptr;
    QWidget* tsPliki = nullptr;
    QWidget* tsWeryfikacja = nullptr;
    QWidget* tsWysylanie = nullptr;
    QWidget* tsUPO = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QListWidget* lb = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mJPK = nullptr;
    TwoxClickableLabel* bZIPwyslij = nullptr;
    TwoxClickableLabel* bPodpisz = nullptr;
    TwoxClickableLabel* bWalidacja = nullptr;
    TwoxEdge* edgeWeryfikacja = nullptr;
    TwoxEdge* edgeWysylanie = nullptr;
    TwoxEdge* edgeUPO = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pokazPliki();
    void wypelnijFoldery();
    void wypelnijPliki();
    bool podglad_ = false;
    QStringList foldery_;
    QList<TPlikJPK> pliki_;
};

// The JPK area's windows for the program: the JPK window, the sales register and the signature test.
void ZarejestrujOknaJPK();
