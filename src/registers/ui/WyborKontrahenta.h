#pragma once
// The contractor picker: WybierzKontrahenta answers at once when a NIP or PESEL names exactly
// one contractor, else shows the searchable list window. The unit also fills the party
// panel's procedures: choose a contractor, add a new one, find party data by NIP.
#include "ui/woxForm.h"

#include <QColor>

class QComboBox;
class QPushButton;
class TDane;
class TKontrahent;
class TwoxGrid;
class T_woxEdit;

struct TWynikWyboruKontrahenta {
    bool OK = false;
    TKontrahent* Kontrahent = nullptr;   // owned by its store
};

// Cancels silently when nothing was chosen.
void WybierzKontrahenta(const QString& Text, const QString& Caption, TWynikWyboruKontrahenta& Result);

class TeKontrahenci_Wybierz : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKontrahenci_Wybierz(QWidget* owner = nullptr);

    TKontrahent* Wybrany() const;
    void Odswiez();

    void FormShow();
    void bGotoweClick();
    void lbEdycjaClick();
    void bUsunClick();
    void Dodajnowego1Click();

    // The background of a name cell (invalid colour: the grid's own).
    static QColor KolorNazwy(const TDane& Dane);
    // The texts of a row: NIP, name, address and town as the list shows them.
    static QStringList TekstyWiersza(const TDane& Dane);

    TwoxGrid* sg = nullptr;
    T_woxEdit* eFiltr = nullptr;
    QComboBox* filtrLitera = nullptr;
    QComboBox* filtrRodzaj = nullptr;
    QPushButton *bGotowe = nullptr, *lbEdycja1 = nullptr, *lbUsu1 = nullptr, *bDodajNowego = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool odswiezaj_ = false;
    bool pokazany_ = false;
};

// The letters of the letter filters: "*", then "A" to "Z" without "X".
QStringList LiteryFiltru();

// Puts the picker and the party panel's procedures into their hooks; the program's start
// calls it once.
void ZainstalujWyborKontrahenta();
