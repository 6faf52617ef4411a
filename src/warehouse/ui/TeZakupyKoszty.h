#pragma once
// The purchase register "Zakupy" (register, booking view, report per goods item), the cost
// register "Koszty" (register with lines, booking view) and the modal window "Dokumenty
// kosztowe" over the PDF files of the costs folder.
#include "ui/woxForm.h"
#include "warehouse/woxRejestryZakupowKosztow.h"

#include <functional>
#include <memory>

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class TwoxPodgladPdf;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TBazaX1;
class TTowar;
class TwoxGrid;
class TwoxObjectList;
class TwoxTempList;

// What the cost register needs of later areas: the chart panel of the listed costs on its
// "Podsumowanie" page (made on the first call, then refilled).
struct TOknaZakupowKosztowHooks {
    std::function<void(QWidget* panel, TwoxObjectList& koszty)> Wykres;
};
extern TOknaZakupowKosztowHooks OknaZakupowKosztowHooks;

class TeZakupy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZakupy(QWidget* owner = nullptr);
    ~TeZakupy() override;

    // The main window's filter text and period; unset, the main window's own.
    static std::function<QString()> TekstFiltru;
    static std::function<void(TDateTime& od, TDateTime& do_)> Okres;

    Q_INVOKABLE void Refill();
    // The invoice of the current page's grid; cancels silently on a page without one.
    TFaZakupowa* Wybrana();
    void bZakupClick();
    void PokazPozycje();
    // The link group of the line in the current row of sgDolny (hidden without one).
    void PokazPowiazanie();
    // The purchase line in the current row of sgDolny; cancels silently without one.
    TTowar* WybranaPozycja();
    void bPowiazRecznieClick();
    void bJakoNowyClick();
    void bRuchClick();
    void bJakToDzialaClick();

    // The pickers of the link actions; unset, their dialogs.
    struct TDialogiPowiazan {
        std::function<TTowar*(TFaZakupowa& faktura)> WybierzTowar;
        std::function<TBazaX1*()> WybierzMagazyn;
    };
    static TDialogiPowiazan DialogiTestowe;

    QTabWidget* pc = nullptr;
    QComboBox* lbZaplata = nullptr;
    TwoxGrid *sg = nullptr, *sgDolny = nullptr, *sgK = nullptr, *sgRaport = nullptr;
    QPlainTextEdit* mPowiazaniaMag = nullptr;
    QWidget* gbPowiazania = nullptr;
    QLineEdit *eIndeks = nullptr, *eEan = nullptr, *ePowiazanyMag = nullptr, *ePowiazanyTowar = nullptr;
    QPushButton *bPowiazRecznie = nullptr, *bJakoNowy = nullptr, *bRuch = nullptr, *bJakToDziala = nullptr;
    QList<TPodsumowanieZakupow> Raport;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The lines again after a link action, the same row and its link group shown.
    void odswiezPozycje();
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> lista_, listaK_, pozycje_, raport_;
};

class TeKoszty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKoszty(QWidget* owner = nullptr);
    ~TeKoszty() override;

    Q_INVOKABLE void Refill();
    TFaKosztowa* Wybrany();
    void bKosztClick();
    void bSklonujClick();
    void bKorektaClick();
    void bDokumentyKosztoweClick();
    void PokazPozycje();

    QTabWidget* pc = nullptr;
    // under the register: "Podsumowanie" with the chart panel, "Szczegóły" with the lines
    QTabWidget* pcDolny = nullptr;
    QWidget* pWykres = nullptr;
    QCheckBox *cbKsiegowanie = nullptr, *cbDoKsiegowania = nullptr;
    TwoxGrid *sg = nullptr, *sgDolny = nullptr, *sgK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> lista_, listaK_, pozycje_;
};

class TeKoszty_Dokumenty : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKoszty_Dokumenty(QWidget* owner = nullptr);
    ~TeKoszty_Dokumenty() override;
    // The window for the period, modal; True when closed with OK.
    static bool Pokaz(TDateTime od, TDateTime do_);

    void UstawOkres(TDateTime od, TDateTime do_);
    void Refill();
    TDokumentKosztowy* Wybrany() const;
    void sgDClick();
    void bZapiszKosztClick();
    void bEdytujClick();
    void bKorektaClick();

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sgD = nullptr;
    QPushButton* bZapiszKoszt = nullptr;
    TwoxClickableLabel* bOdswiez = nullptr;
    QLabel* lbInfo = nullptr;
    TwoxPodgladPdf* pdfView = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TwoxTempList> lista_;
    bool pokazany_ = false;
};

// The module windows and the purchase and cost windows' hooks (program start).
void ZarejestrujOknaZakupowKosztow();
