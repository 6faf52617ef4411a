#pragma once
// "Deklaracja VAT_UE": one VAT-UE declaration in three tabs: its figures read-only
// ("Deklaracja", closed with "Gotowe"), its editable header with the taxpayer's party record
// ("Edycja"), and its XML and file ("Szczegóły").
#include "ui/woxForm.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TWoxPanelDane;
class TwoxPropGrid;
class TwoxVAT_UE;

class TeDeklaracja_VAT_UE : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDeklaracja_VAT_UE(QWidget* owner = nullptr);
    ~TeDeklaracja_VAT_UE() override;

    // Modal over the declaration; true when closed with "Gotowe".
    static bool Pokaz(TwoxVAT_UE& deklaracja);
    void UstawDeklaracje(TwoxVAT_UE* deklaracja);
    void Wypelnij();
    void PokazSzczegoly();

    QTabWidget* pc = nullptr;
    TwoxPropGrid* pola = nullptr;
    QPushButton* bGotowe = nullptr;
    TwoxPropGrid* edycja = nullptr;
    TWoxPanelDane* panelDane = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    QPlainTextEdit* memo = nullptr;

private:
    TwoxVAT_UE* deklaracja_ = nullptr;
    bool wypelnione_ = false;
};
