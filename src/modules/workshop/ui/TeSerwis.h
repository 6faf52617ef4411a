#pragma once
// The service order window "Zlecenie serwisowe": the order text and work to do, the client,
// the equipment, the priced parts and services with the VAT summary of the future invoice, the
// estimate, invoicing and payment, the reaction times and the warranty.
#include "core/woxHTML.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TSerwis;
class TTowar;
class TWoxPanelDane;
class TwoxGrid;
class TwoxPropGrid;

class TeSerwis : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSerwis(QWidget* owner = nullptr);

    void Wczytaj(TSerwis* zlecenie);
    void WypelnijPozycje();
    void PokazSumy();
    void bGotoweClick();
    void bDodajCzesciClick();
    void bDopiszTowarClick();
    void eCzytnikEnter();
    void bUsunClick();
    void bZmienClick();
    void bWstawClick(bool awaria);
    static bool Edytuj(TSerwis& zlecenie);

    QTabWidget* pc = nullptr;
    QWidget* tsZlecenie = nullptr;
    QWidget* tsWycena = nullptr;
    QWidget* tsWiecej = nullptr;
    TwoxPropGrid* naglowek = nullptr;
    TwoxPropGrid* sprzet = nullptr;
    TwoxPropGrid* rozliczenie = nullptr;
    TwoxPropGrid* uWiecej = nullptr;
    QPlainTextEdit* eAwaria = nullptr;
    QPlainTextEdit* eCzynnosci = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TWoxPanelDane* frame_kontrahent = nullptr;
    TwoxGrid* sg = nullptr;
    QLineEdit* eCzytnik = nullptr;
    QLabel* lbSuma = nullptr;
    QCheckBox* cbCenyBrutto = nullptr;
    QCheckBox* cbMaBycKSEF = nullptr;
    QPlainTextEdit* mStawkiKSEF = nullptr;

private:
    void dodajZCennika(TTowar& towar);
    TSerwis* zlecenie_ = nullptr;
    bool nowe_ = false;
};

// The colours of a cell of the lines grid; the shortage counts the line's exact quantity.
using TKolorPozycjiSerwisu = TKolorPozycji;
TKolorPozycjiSerwisu KolorPozycjiSerwisu(const TSerwis& zlecenie, const TTowar& linia, bool kolumnaIlosci, bool noweZlecenie);
