#pragma once
// The line editor: one TTowar edited field by field, with the preview of net, VAT and gross as
// typed. Everything is written into the item only on "Gotowe"; the warehouse pick, the
// promotion fund and the booking formula act on the item at once.
#include "documents/woxPozycjazReki.h"
#include "ui/woxForm.h"

class QMenu;
class QPushButton;
class T_woxEdit;
class TTowar;
class TFaktura;
class TwoxCalcEdit;
class TwoxCheckBox;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGroupBox;
class TwoxSimpleObject;

// The line editor for an item of any owner (nullptr: a free line); false for a nullptr item.
// The grid is accepted for the callers' sake and not used.
bool EdytujPozycjeDokumentu(TTowar* pozycja, QObject* grid, TwoxSimpleObject* wlasciciel);
bool EdytujPozycjeFaktury(TTowar* pozycja, TFaktura* dokument, QObject* grid);

class TeFaktura_PozycjazReki : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFaktura_PozycjazReki(QWidget* owner = nullptr);

    // The item and its owner (neither owned).
    void Ustaw(TTowar* pozycja, TwoxSimpleObject* wlasciciel);
    TKontekstPozycji Kontekst() const;

    void FormShow();
    void eChange();
    void cbUslugaClick();
    void bMagazynClick();
    void bRuchyClick();
    void bKsiegowanieClick();
    void eFunduszButtonClick();
    void eIdStawkiKSEFButtonClick();
    void pmStawkiKSEFPopup();
    // Chooses rate kind `rodzaj` from the menu (asks first).
    void WybierzStawkeKSEF(int rodzaj);
    void bGotoweClick();

    TwoxGroupBox* gbPodstawy = nullptr;
    TwoxGroupBox* gbPozaKSEF = nullptr;
    TwoxEdit* eNazwa = nullptr;
    TwoxCalcEdit* eIlosc = nullptr;
    TwoxEdit* eJm = nullptr;
    TwoxCalcEdit* eCena = nullptr;
    TwoxEdit* eWartosc = nullptr;
    T_woxEdit* eStawkaVAT = nullptr;
    TwoxCalcEdit* ePrzedKorekta_Ilosc = nullptr;
    TwoxCalcEdit* ePrzedKorekta_Cena = nullptr;
    TwoxEdit* eIdStawkiKSEF = nullptr;
    QPushButton* bWstawStawkeKSEF = nullptr;
    QMenu* pmStawkiKSEF = nullptr;
    TwoxCalcEdit* eKwotaAkcyzy = nullptr;
    TwoxCalcEdit* eKursWaluty = nullptr;
    TwoxCalcEdit* eRabatKwotowy = nullptr;
    TwoxCalcEdit* eRabatPrzedKorektaKwotowy = nullptr;
    TwoxEdit* eNetto = nullptr;
    TwoxEdit* eVAT = nullptr;
    TwoxEdit* eBrutto = nullptr;
    QPushButton* bMagazyn = nullptr;
    TwoxEdit* eEAN = nullptr;
    TwoxEdit* ePKWiU = nullptr;
    TwoxEdit* eCN = nullptr;
    TwoxEdit* ePKOB = nullptr;
    TwoxEdit* eGTU = nullptr;
    TwoxEdit* eIndeks = nullptr;
    TwoxCheckBox* cbUsluga = nullptr;
    TwoxCheckBox* cbZaliczkaMinus = nullptr;
    TwoxCheckBox* cbZapiszDoMagazynu = nullptr;
    QPushButton* bRuchy = nullptr;
    QPushButton* bKsiegowanie = nullptr;
    TwoxEdit* eOpis = nullptr;
    TwoxCalcEdit* eRabatProc = nullptr;
    TwoxCalcEdit* ePrzedKorekta_Rabat = nullptr;
    TwoxEdit* eMechanik = nullptr;
    TwoxEdit* eKolczyk = nullptr;
    TwoxDateEdit* eDataUboju = nullptr;
    TwoxEdit* eFundusz = nullptr;
    TwoxCalcEdit* eCenaZakupuMarza = nullptr;
    TwoxCalcEdit* eCenaEwid = nullptr;
    TwoxCalcEdit* eKGO = nullptr;
    TwoxEdit* eOpakowanie = nullptr;
    TwoxEdit* eIndeksDostawcy = nullptr;
    TwoxEdit* eMarka = nullptr;
    TwoxEdit* eUwagi = nullptr;
    TwoxEdit* eDostawca = nullptr;
    TwoxEdit* eGrupa = nullptr;
    TwoxEdit* eSN = nullptr;
    TwoxEdit* eKrajPochodzenia = nullptr;
    TwoxCalcEdit* eCena2 = nullptr;
    TwoxCalcEdit* eCena3 = nullptr;
    TwoxCalcEdit* eCenaEUR = nullptr;
    TwoxCalcEdit* eSztywnaCenaBrutto = nullptr;
    TwoxDateEdit* eSprzedazOd = nullptr;
    TwoxDateEdit* eSprzedazDo = nullptr;
    TwoxCalcEdit* eWagaJednostkowa = nullptr;
    TwoxCalcEdit* eWagaOpakowania = nullptr;
    TwoxCalcEdit* eIloscStartowa = nullptr;
    TwoxCalcEdit* eIloscMinimum = nullptr;
    QPushButton* bGotowe = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wczytaj();
    void zapisz();
    // Usable: visible within the window, enabled and focusable.
    bool uzywalny(QWidget* w) const;
    bool edytowalny(T_woxEdit* e) const;

    TTowar* pozycja_ = nullptr;
    TwoxSimpleObject* wlasciciel_ = nullptr;
    bool wczytano_ = false;
};
