#pragma once
// The correction notes: the module window "Noty korygujące" (the notes of the period and the
// text filter; new, edit, delete, print, print the list) and the note's editor.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <functional>

class QLabel;
class QTabWidget;
class TNotaKorygujaca;
class TWoxPanelDane;
class TwoxEdge;
class TwoxGrid;
class TwoxPropGrid;

class TeNotaKorygujaca : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeNotaKorygujaca(QWidget* owner = nullptr);

    // Shows the note: its party in the panel, its values in the property rows.
    void Wczytaj(TNotaKorygujaca* nota);
    // The grid's edits and the panel's party into the note (before "Gotowe" and each visualisation).
    void Zastosuj();
    // "Gotowe": the panel's party into the note, a number for a new note, close with OK.
    void bGotoweClick();
    static bool Edytuj(TNotaKorygujaca& nota);

    QTabWidget* pc = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    TWoxPanelDane* frame = nullptr;
    QLabel* lUwaga = nullptr;
    QWidget* tsWizualizacja = nullptr;
    TwoxEdge* edgeFa = nullptr;

private:
    TNotaKorygujaca* nota_ = nullptr;
    bool zaladowana_ = false;
};

class TeNotyKorygujace : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeNotyKorygujace(QWidget* owner = nullptr);

    // The main window's filter text and period; unset, the main window's own.
    static std::function<QString()> TekstFiltru;
    static std::function<bool(TDateTime)> WOkresie;

    Q_INVOKABLE void Refill();
    TNotaKorygujaca* Wybrana() const;
    void bNowaClick();
    void bEdycjaClick();
    void bUsunClick();
    void bDrukujClick();
    void bWykazClick();

    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};
