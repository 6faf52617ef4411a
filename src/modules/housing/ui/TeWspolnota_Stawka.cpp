#include "modules/housing/ui/TeWspolnota_Stawka.h"

#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TeWspolnota_Stawka::TeWspolnota_Stawka(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Stawka za media"));
    resize(480, 440);
    auto* uklad = new QVBoxLayout(this);
    g = new TwoxPropGrid(this);
    g->setObjectName(QStringLiteral("g"));
    uklad->addWidget(g, 1);
    auto* panel = new QHBoxLayout;
    panel->addStretch(1);
    WspPrzycisk(panel, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    uklad->addLayout(panel);
}

void TeWspolnota_Stawka::Wczytaj(TStawkaZaMedia* s)
{
    g->ClearItems();
    g->AddPropIfSet(QStringLiteral("Wspólnota"), s, QStringLiteral("OpisWspolnoty"), pkString);
    g->AddProp(QStringLiteral("Nazwa stawki"), s, QStringLiteral("Nazwa"), pkString, false);
    g->AddProp(QStringLiteral("Ważna od"), s, QStringLiteral("WaznaOd"), pkDataTermin, false);
    g->AddPropIfSet(QStringLiteral("Ważna do"), s, QStringLiteral("WaznaDo"), pkData);
    g->AddPropIfTrue(QStringLiteral("Aktywna"), s, QStringLiteral("Aktywna"));
    g->AddProp(QStringLiteral("ZW zimna woda"), s, QStringLiteral("Cena_ZW"), pkZlGr, false);
    g->AddProp(QStringLiteral("- jednostka miary"), s, QStringLiteral("JM_ZW"), pkString, false);
    g->AddProp(QStringLiteral("CW ciepła woda"), s, QStringLiteral("Cena_CW"), pkZlGr, false);
    g->AddProp(QStringLiteral("- jednostka miary"), s, QStringLiteral("JM_CW"), pkString, false);
    g->AddProp(QStringLiteral("Ścieki (według ZW + CW)"), s, QStringLiteral("Cena_Scieki"), pkZlGr, false);
    g->AddProp(QStringLiteral("CO centralne ogrzewanie"), s, QStringLiteral("Cena_CO"), pkZlGr, false);
    g->AddProp(QStringLiteral("- jednostka miary"), s, QStringLiteral("JM_CO"), pkString, false);
    g->Rebuild();
}

void TeWspolnota_Stawka::bGotoweClick()
{
    g->ApplyEdits();
    accept();
}

bool EdytujStawkeZaMedia(TStawkaZaMedia& stawka)
{
    TeWspolnota_Stawka okno(TwoxForm::MainForm);
    okno.Wczytaj(&stawka);
    return okno.exec() == QDialog::Accepted;
}
