#pragma once
// The repair order window "Zlecenie": the client, dates, vehicle, what to do, the acceptance
// details, the parts and labour lines with the VAT summary of the preview invoice, and the
// invoice options.
#include "core/woxHTML.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"
#include "ui/woxForm.h"

class QAction;
class QCheckBox;
class QMenu;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TTowar;
class TWarsztat;
class TWoxPanelDane;
class TwoxDateEdit;
class TwoxGrid;
class TwoxPropGrid;

class TeZlecenie : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZlecenie(QWidget* owner = nullptr);

    void Wczytaj(TWarsztat* zlecenie);
    void WypelnijPozycje();
    void bGotoweClick();
    void bPozycjazRekiClick();
    void bEdytujClick();
    void bUsunClick();
    void bTowar_zMagazynuClick();
    void eCzytnikEnter();
    void bProceduraClick();
    void miInneDaneClick();
    void miWypozyczClick();
    void miSlownikClick(bool awaria);
    // kind 0 invoice, 1 receipt, 2 pro-forma, 3 customer order
    void miPowiazClick(int rodzaj);
    void pmPopup();
    void reject() override;
    static bool Edytuj(TWarsztat& zlecenie);

    TWoxPanelDane* frame_kontrahent = nullptr;
    TwoxDateEdit* eDataZlecenia = nullptr;
    TwoxDateEdit* eTerminWykonania = nullptr;
    TwoxDateEdit* eDataWykonania = nullptr;
    QLineEdit* eNumerZlecenia = nullptr;
    QLineEdit* eMarka = nullptr;
    QLineEdit* eModel = nullptr;
    QLineEdit* eNumerRej = nullptr;
    QLineEdit* eVIN = nullptr;
    QSpinBox* eRokProdukcji = nullptr;
    QSpinBox* ePrzebieg = nullptr;
    QPlainTextEdit* eAwaria = nullptr;
    QPlainTextEdit* eCzynnosci = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    QCheckBox* cbCenyBrutto = nullptr;
    QCheckBox* cbZakonczone = nullptr;
    QGroupBox* gbFaktura = nullptr;
    QCheckBox* cbMaBycKSEF = nullptr;
    QCheckBox* cbNaFakturzeNumerRej = nullptr;
    QCheckBox* cbNaFakturzeResztaDanych = nullptr;
    TwoxPropGrid* uPrzyjecie = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mStawkiKSEF = nullptr;
    QLineEdit* eCzytnik = nullptr;
    QMenu* pm = nullptr;
    QAction* miInneDane = nullptr;
    QAction* miGUIDWypozyczenia = nullptr;
    QAction* miPowiazFaktura = nullptr;
    QAction* miPowiazParagon = nullptr;
    QAction* miPowiazProForma = nullptr;
    QAction* miPowiazZamowienie = nullptr;

private:
    void dodajZCennika(TTowar& towar);
    void budujPrzyjecie();
    void szukajPojazdu();
    TWarsztat* zlecenie_ = nullptr;
    bool nowe_ = false;
    bool zakonczoneWczytane_ = false;   // the order's state as loaded, back on cancel
};

// The colours of a cell of the lines grid; the shortage counts the line's quantity rounded to whole
// pieces.
using TKolorPozycjiZlecenia = TKolorPozycji;
TKolorPozycjiZlecenia KolorPozycjiZlecenia(const TWarsztat& zlecenie, const TTowar& linia, bool kolumnaIlosci, bool noweZlecenie);
