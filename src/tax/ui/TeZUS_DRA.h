#pragma once
// "ZUS DRA": the editor of one DRA declaration: its data, the social and the health parts in
// three property grids, the declaration's XML, and the two actions that recompute it or fill
// it anew from the contributions month. A closed declaration refuses both; the caller stores it.
#include "ui/woxForm.h"

class QPlainTextEdit;
class QTabWidget;
class TZUS_DRA;
class QLabel;
class TwoxPropGrid;

class TeZUS_DRA : public TwoxForm {
    Q_OBJECT
public:
    explicit TeZUS_DRA(TZUS_DRA& deklaracja, QWidget* owner = nullptr);
    ~TeZUS_DRA() override;

    static bool Pokaz(TZUS_DRA& deklaracja);
    void FormShow();
    void Buduj();
    void pcChange();
    void PrzeliczClick();
    void WstawZeSkladekClick();

    QTabWidget* pc = nullptr;
    TwoxPropGrid *uDane = nullptr, *uSpoleczne = nullptr, *uZdrowotne = nullptr;
    QPlainTextEdit* mXML = nullptr;
    QLabel* uwaga = nullptr;

private:
    TZUS_DRA& d_;
};
