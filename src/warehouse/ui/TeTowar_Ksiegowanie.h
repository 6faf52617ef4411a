#pragma once
// The booking formula window "Formuła księgowania": how a goods item or line, every line of a
// list of invoices, or a contractor (the own company) is booked into the purchase VAT deduction,
// the revenue-and-expense book, the VAT register and the lump-sum book. The invoice editors
// and the contractor window call the plain entry points below.
#include "ui/woxForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TwoxEdit;
class QPlainTextEdit;
class TKontrahent;
class TTowar;
class TwoxObjectList;

class TeTowar_Ksiegowanie : public TwoxForm {
    Q_OBJECT
public:
    enum TTryb { tTowar = 0, tFaktury = 1, tKontrahent = 2, tUzytkownik = 3 };

    explicit TeTowar_Ksiegowanie(QWidget* owner = nullptr);

    void UstawTowar(TTowar& towar);
    void UstawKontrahenta(TKontrahent& kontrahent);
    void UstawFaktury(TwoxObjectList& lista);
    void FormShow();
    // "Gotowe": the subject takes the chosen kinds; False when a question was declined.
    bool Zapisz();
    // The chosen ordinal of a list, -1 without a selection.
    static int Wybrany(const QComboBox* lista);
    static void Wybierz(QComboBox* lista, int ordinal);
    void PokazOpisRyczaltu();

    QComboBox *cbKsiegowanieZakupu = nullptr, *cbKsiegowanieKsiazki = nullptr, *cbV7 = nullptr, *cbRyczalt = nullptr;
    QLabel* lbRyczalt = nullptr;
    QCheckBox* cbOpisZdarzenia = nullptr;
    TwoxEdit* eOpisZdarzenia = nullptr;
    QPlainTextEdit* mLista = nullptr;
    int Tryb = tTowar;

private:
    void zapiszPozycje(TTowar& t);
    TTowar* towar_ = nullptr;
    TKontrahent* kontrahent_ = nullptr;
    TwoxObjectList* lista_ = nullptr;
};

// The window for an item or line (its fields only, neither locked nor stored), a contractor or
// the own company (locked and stored), a list of invoices (each locked and stored); modal,
// True on "Gotowe".
bool EdytujFormuleKsiegowania(TTowar& towar);
bool EdytujFormuleKsiegowaniaKontrahenta(TKontrahent& kontrahent);
bool EdytujFormuleKsiegowaniaFaktur(TwoxObjectList& faktury);

void ZarejestrujOknoFormulyKsiegowania();
