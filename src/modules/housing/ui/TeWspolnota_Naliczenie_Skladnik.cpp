#include "modules/housing/ui/TeWspolnota_Naliczenie_Skladnik.h"

#include "core/woxStrings.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TeWspolnota_Naliczenie_Skladnik::TeWspolnota_Naliczenie_Skladnik(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Składnik naliczenia"));
    resize(480, 420);
    auto* uklad = new QVBoxLayout(this);
    g = new TwoxPropGrid(this);
    g->setObjectName(QStringLiteral("g"));
    uklad->addWidget(g, 1);
    auto* panel = new QHBoxLayout;
    WspPrzycisk(panel, this, QStringLiteral("Zmień typ składnika"), "bZmienTyp", [this] { bZmienTypClick(); });
    panel->addStretch(1);
    WspPrzycisk(panel, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    uklad->addLayout(panel);
}

void TeWspolnota_Naliczenie_Skladnik::Wczytaj(TSkladnik* s)
{
    s_ = s;
    g->ClearItems();
    // every row is offered for editing; the computed ones keep their values
    g->AddNaglowek(QStringLiteral("NALICZENIE"));
    g->AddProp(QStringLiteral("Wspólnota"), s, QStringLiteral("NazwaWspolnoty"), pkString, false);
    g->AddProp(QStringLiteral("Lokal"), s, QStringLiteral("NazwaLokalu"), pkString, false);
    g->AddProp(QStringLiteral("Naliczenie za"), s, QStringLiteral("OkresNaliczenia"), pkString, false);
    g->AddNaglowek(QStringLiteral("RODZAJ"));
    g->AddProp(QStringLiteral("Rodzaj składnika"), s, QStringLiteral("Rodzaj"), pkString, false);
    g->AddProp(QStringLiteral("Tytułem"), s, QStringLiteral("Tytulem"), pkString, false);
    g->AddNaglowek(QStringLiteral("OBLICZENIE"));
    g->AddProp(QStringLiteral("Ilość"), s, QStringLiteral("Ilosc"), pkCurrency, false);
    g->AddProp(QStringLiteral("Jednostka miary"), s, QStringLiteral("Jm"), pkString, false);
    g->AddProp(QStringLiteral("Stawka"), s, QStringLiteral("Stawka"), pkZlGr, false);
    g->AddProp(QStringLiteral("Wartość"), s, QStringLiteral("Wartosc"), pkZlGr, false);
    g->Rebuild();
}

void TeWspolnota_Naliczenie_Skladnik::bZmienTypClick()
{
    if (!s_)
        return;
    QStringList typy;
    for (int t = skEksploatacja; t <= skFunduszCelowy; ++t)
        typy << TSkladnik::NazwaTypu(TTypSkladnika(t));
    TPickResult r;
    WybierzZTablicy(typy, QStringLiteral("Typ składnika"), QStringLiteral("Zmień typ składnika"), int(s_->TypSkladnika()),
                    QString(), r);
    if (!r.Chosen || r.Index < 0 || r.Index >= typy.size())
        return;
    s_->SetTypSkladnika(TTypSkladnika(r.Index));
    g->RefreshTexts();
}

void TeWspolnota_Naliczenie_Skladnik::bGotoweClick()
{
    g->ApplyEdits();
    accept();
}

bool TeWspolnota_Naliczenie_Skladnik::Pokaz(TSkladnik& skladnik)
{
    TeWspolnota_Naliczenie_Skladnik okno(TwoxForm::MainForm);
    okno.Wczytaj(&skladnik);
    return okno.exec() == QDialog::Accepted;
}
