#pragma once
// The complaints: the module window "Reklamacje" (the complaints of the period, open, resolved
// or all; new, for a line of an invoice, edit, print) and the complaint window "Zgłoszenie
// reklamacyjne" with its view.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <functional>

class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class TReklamacja;
class TTowar;
class TWoxPanelDane;
class TwoxEdge;
class TwoxGrid;
class TwoxPropGrid;

class TeReklamacja : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeReklamacja(QWidget* owner = nullptr);

    void Wczytaj(TReklamacja* reklamacja);
    // The panel and memos into the complaint.
    void Zapisz();
    void bGotoweClick();
    void PokazWizualizacje();
    static bool Edytuj(TReklamacja& reklamacja);
    TReklamacja* Reklamacja() const { return reklamacja_; }

    QTabWidget* pc = nullptr;
    TwoxPropGrid* przyjecie = nullptr;
    TwoxPropGrid* uReklamacja = nullptr;
    TwoxPropGrid* zalatwienie = nullptr;
    TWoxPanelDane* frame = nullptr;
    QPlainTextEdit* mTresc = nullptr;
    QPlainTextEdit* eZalatwiono = nullptr;
    TwoxEdge* edgeFa = nullptr;

private:
    TReklamacja* reklamacja_ = nullptr;
};

class TeReklamacje : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeReklamacje(QWidget* owner = nullptr);

    static std::function<QString()> TekstFiltru;
    static std::function<TDateTime()> DataOd;
    static std::function<TDateTime()> DataDo;

    Q_INVOKABLE void Refill();
    void bNowaClick();
    void bDoFakturyClick();

    QTabBar* tcJakie = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

// A complaint for the invoice line through the complaint window, stored when confirmed.
bool ReklamacjaDlaPozycji(TTowar& pozycja);
