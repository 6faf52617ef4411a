#pragma once
// "Koszt": the cost invoice edited in place: the supplier, the received document's numbers and
// dates (locked when imported from KSeF), payment, recurrence, booking data, the linked PDF shown
// beside the pages and the lines. "Gotowe" numbers a new document in the cost series, checks it
// and completes the dates of a paid one; storing is the caller's.
#include "ui/woxForm.h"
#include "ui/woxPropGrid.h"

class QCheckBox;
class QLabel;
class TwoxPodgladPdf;
class QPushButton;
class TFaKosztowa;
class TTowar;
class TWoxPanelDane;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPageControl;

// The invoice grid: paints the supplier's number amber when it looks copied with its label.
class TSzczegolyKosztu : public TwoxPropGrid {
    Q_OBJECT
public:
    using TwoxPropGrid::TwoxPropGrid;
    TPS* NumerObcy = nullptr;
    void DrawDataCell(int ACol, int ARow, unsigned state, QColor& brush, QColor& fontColor, QFont& font) override;
};

class TeKoszt : public TwoxForm {
    Q_OBJECT
public:
    enum { kkLp, kkGTU, kkNazwa, kkNetto, kkSt, kkVAT, kkZakup, kkKsiazka, kkDoPIT, kkV7, kkDoVAT };

    explicit TeKoszt(QWidget* owner = nullptr);
    ~TeKoszt() override;

    static bool Edytuj(TFaKosztowa& dokument);

    void Ustaw(TFaKosztowa* dokument);
    TFaKosztowa* Dokument() const { return dok_; }
    void FormShow();
    void ZbudujSzczegoly();
    void ZbudujKsiegowanie();
    void OdswiezPozycje();
    void OdswiezSume();
    void PokazPDF();
    void bDopiszzRekiClick();
    void bPDFClick();
    void bPokazQRClick();
    void bSrodekTrwalyClick();
    void bGotoweClick();

    TwoxPageControl* pc = nullptr;
    QWidget *tsKoszt = nullptr, *tsKsiegowanie = nullptr, *tsPozycje = nullptr, *tsPozaKSEF1 = nullptr;
    TWoxPanelDane* frame = nullptr;
    TSzczegolyKosztu* szczegoly = nullptr;
    TwoxPropGrid* uk = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel *lbSuma = nullptr, *lbUwaga = nullptr;
    QCheckBox *cbVATdlaPozycji = nullptr, *cbCenyBrutto = nullptr;
    TwoxClickableLabel *woxClickableLabel2 = nullptr, *bJakToDziala = nullptr, *bDopiszzReki = nullptr, *bPDF = nullptr,
                       *lbPanelObrazkow = nullptr;
    QWidget* pPDF = nullptr;
    TwoxPodgladPdf* edge = nullptr;
    QPushButton *bPokazQR = nullptr, *bSrodekTrwaly = nullptr, *bGotowe = nullptr, *bOdswiez = nullptr;

private:
    TTowar* wybrana() const;
    bool wspolnota() const;

    TFaKosztowa* dok_ = nullptr;
    bool nowy_ = false;
    bool pokazany_ = false;
};

// Installs the cost editor as the cost document's own edit (program start).
void ZarejestrujEdytorKosztu();
