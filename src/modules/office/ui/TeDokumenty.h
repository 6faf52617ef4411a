#pragma once
// The office documents: the module window "Dokumenty" (general documents, correction notes,
// booking orders, old general orders and policies, a tab per kind) and the document window
// "Dokument".
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class TBazaX1;
class TDokument;
class TWoxPanelDane;
class TWoxPanelGrida;
class TwoxDateEdit;
class TwoxGrid;

class TeDokument : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDokument(QWidget* owner = nullptr);

    void Wczytaj(TDokument* dokument);
    // The window's fields into the document.
    void Zapisz();
    void bGotoweClick();
    void bPodgladClick();

    QLineEdit* eNumer = nullptr;
    // a document may have no date: the field is then empty, and stays so when saved
    TwoxDateEdit* eData = nullptr;
    QLineEdit* eNazwa = nullptr;
    QCheckBox* cbPismo = nullptr;
    QCheckBox* cbAnulowany = nullptr;
    QCheckBox* cbZatwierdzony = nullptr;
    QLineEdit* eDopisekNadAdresem = nullptr;
    QLineEdit* eDopisekKoloOkienka = nullptr;
    TWoxPanelDane* lbKontrahent = nullptr;
    QPlainTextEdit* eTresc = nullptr;

private:
    TDokument* dokument_ = nullptr;
};

// The document's window; True when closed with "Gotowe".
bool EdytujDokument(TDokument& dokument);

class TeDokumenty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDokumenty(QWidget* owner = nullptr);

    static std::function<QString()> TekstFiltru;
    static std::function<TDateTime()> DataOd;
    static std::function<TDateTime()> DataDo;

    // The tabs shown by the stores' content, then the list of the current tab.
    Q_INVOKABLE void Refill();
    // The kind of the current tab: -1 "Wszystkie", else 0..4.
    int Rodzaj() const;
    QStringList Zakladki() const;
    void bNowyDokumentClick();
    void bPolecenieClick();
    void bPolisaClick();

    QTabBar* tc = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton* bDokument = nullptr;
    QPushButton* bPolecenie = nullptr;
    QPushButton* bPolisa = nullptr;
    QPushButton* bPolisy = nullptr;
    QPushButton* bNoty = nullptr;
    // the list's print, PDF, mail, list and more, and the period the list shows
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ustawZakladki();
    QList<int> rodzaje_;
    bool pokazany_ = false;
    bool wypelniam_ = false;
    // the main bar's period last taken into the panel's: a move of the main bar is followed
    TDateTime glownyOd_ = -1, glownyDo_ = -1;
    bool okresZBelki_ = false;
};
