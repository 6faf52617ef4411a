/*
 * Declares the window that keeps an account grid and a transaction grid in step. The selected
 * account, konto_, links the two: the account side sets it, and the transaction side reads from it
 * and adds to it.
 */
#pragma once
// "Bank": the company's own bank accounts and the transactions of the selected one with their
// running balances; accounts and transactions are added, edited, cloned, deleted and restored.
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QWidget;
class TKontoBankowe;
class TWoxBelkaFiltrujaca;
class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxFiltrEdit;
class TwoxGrid;
class TwoxTempList;

class TeBank_Edytuj : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeBank_Edytuj(QWidget* owner = nullptr);
    ~TeBank_Edytuj() override;

    void FormShow();
    // Callable by name through Qt's meta-object system; before the first show it does nothing,
    // because PokazKonta checks pokazane_.
    Q_INVOKABLE void Refill() { PokazKonta(); }
    void PokazKonta();
    void PokazTransakcje();
    void WybierzKonto(TKontoBankowe* konto);
    void sgKontaClick();
    void sgClick();
    void konto_noweClick();
    void konto_zmienClick();
    void konto_usunClick();
    void konto_przywrocClick();
    void bNowaTransakcjaClick();
    void bTransakcjaZmienClick();
    void bTransakcjaUsunClick();
    void transakcja_przywrocClick();
    void bKopiujClick();
    void bDrukujTransakcjeClick();
    TKontoBankowe* Konto() const { return konto_; }

    QWidget* pKonta = nullptr;
    TwoxGrid* sgKonta = nullptr;
    TwoxClickableLabel* bKonto_Usun = nullptr;
    TwoxClickableLabel* bKonto_Przywroc = nullptr;
    TwoxCheckBox* cbKonta_Usuniete = nullptr;
    QWidget* pTransakcje = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bTransakcja_Usun = nullptr;
    TwoxClickableLabel* bTransakcia_PRzywroc = nullptr;
    TwoxCheckBox* cbTransakcje_Usuniete = nullptr;
    QMenu* pm = nullptr;
    QAction* aZaktualizujSaldo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Points to an account from the bank account base and is not owned by the window; null means
    // that none is selected.
    TKontoBankowe* konto_ = nullptr;
    // Set once by FormShow; until then both fill methods return at once.
    bool pokazane_ = false;
    // The lists last filled into the two grids, each replaced only after its grid has been
    // refilled.
    std::unique_ptr<TwoxTempList> konta_;
    std::unique_ptr<TwoxTempList> transakcje_;
};
