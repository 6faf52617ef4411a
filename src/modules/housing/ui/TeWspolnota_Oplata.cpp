#include "modules/housing/ui/TeWspolnota_Oplata.h"

#include "core/woxStringList.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "shell/woxSlowniki.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

void oplSlownik(TwoxPropGrid* g, const QString& napis, TStawkaOplat* s, const QString& pole, const QString& slownik)
{
    if (TSlownik* sl = SlownikWgNazwy(slownik))
        g->AddSlownik(napis, s, pole, sl, false);
    else
        g->AddProp(napis, s, pole, pkString, false);
}

} // namespace

TeWspolnota_Oplata::TeWspolnota_Oplata(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Stawka opłaty we wspólnocie"));
    resize(560, 560);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    auto* s1 = new QWidget(pc);
    auto* l1 = new QVBoxLayout(s1);
    gOplata = new TwoxPropGrid(s1);
    gOplata->setObjectName(QStringLiteral("gOplata"));
    l1->addWidget(gOplata, 1);
    auto* panel = new QHBoxLayout;
    panel->addStretch(1);
    WspPrzycisk(panel, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    l1->addLayout(panel);
    pc->addTab(s1, QStringLiteral("Opłata"));
    auto* s2 = new QWidget(pc);
    auto* l2 = new QVBoxLayout(s2);
    gObliczanie = new TwoxPropGrid(s2);
    gObliczanie->setObjectName(QStringLiteral("gObliczanie"));
    l2->addWidget(gObliczanie, 1);
    auto* listy = new QHBoxLayout;
    auto lista = [&](const QString& napis, const char* nazwa) {
        auto* k = new QVBoxLayout;
        k->addWidget(new QLabel(napis, s2));
        auto* cl = new TWoxCheckListBox(s2);
        cl->setObjectName(QString::fromLatin1(nazwa));
        cl->SetTrybZaznaczania(true);
        cl->OnClickCheck = [this](TWoxCheckListBox* l) {
            if (!l)
                return;
            l->CheckOnlySelected();
            // the sheet's descriptions follow the choice at once, not on leaving the page
            if (wypelniony_ && s_) {
                ZapiszWybory();
                gObliczanie->RefreshTexts();
            }
        };
        k->addWidget(cl);
        listy->addLayout(k);
        return cl;
    };
    clNaliczanie = lista(QStringLiteral("Naliczanie opłaty:"), "clNaliczanie");
    clMnoznik = lista(QStringLiteral("Mnożnik:"), "clMnoznik");
    l2->addLayout(listy, 1);
    pc->addTab(s2, QStringLiteral("Obliczanie"));
    uklad->addWidget(pc);
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (!wypelniony_)
            return;
        RunHandler([this, i] {
            if (strona_ == 1 && i != 1)
                ZapiszWybory();
            strona_ = i;
            odswiezStrone();
        });
    });
}

void TeWspolnota_Oplata::Wczytaj(TStawkaOplat* s)
{
    s_ = s;
    pc->setCurrentIndex(0);
    strona_ = 0;
    TwoxPropGrid* g = gOplata;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("ZAKRES"));
    g->AddProp(QStringLiteral("Wspólnota"), s, QStringLiteral("OpisWspolnoty"), pkString, true);
    if (s->Indywidualna() && s->LokalIndywidualny())
        g->AddPropIfSet(QStringLiteral("- indywidualna"), s, QStringLiteral("TylkoDlaLokalu"), pkString);
    g->AddNaglowek(QStringLiteral("OPŁATA"));
    g->AddProp(QStringLiteral("Aktywna"), s, QStringLiteral("Aktywna"), pkBoolean, true);
    g->AddProp(QStringLiteral("Tytułem"), s, QStringLiteral("Tytulem"), pkString, false);
    oplSlownik(g, QStringLiteral("Kategoria"), s, QStringLiteral("Kategoria"), QStringLiteral("Koszty-Kategorie"));
    g->AddProp(QStringLiteral("- zaliczka"), s, QStringLiteral("Zaliczka"), pkBoolean, false);
    g->AddProp(QStringLiteral("- fundusz remontowy"), s, QStringLiteral("FunduszRem"), pkBoolean, false);
    g->AddProp(QStringLiteral("- inny fundusz celowy"), s, QStringLiteral("FunduszCelowy"), pkBoolean, false);
    g->AddProp(QStringLiteral("- opłata za śmieci"), s, QStringLiteral("Smieci"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("STAWKA"));
    if (s->Waluta() != 0) {
        g->AddProp(QStringLiteral("Stawka w walucie"), s, QStringLiteral("Stawka"), pkCurrency, false);
        g->AddPropIfSet(QStringLiteral("- waluta"), s, QStringLiteral("NazwaWaluty"), pkString);
    } else {
        g->AddProp(QStringLiteral("Stawka opłaty:"), s, QStringLiteral("Stawka"), pkZlGr, false);
    }
    oplSlownik(g, QStringLiteral("Jednostka miary"), s, QStringLiteral("JM"), QStringLiteral("Towary-JM"));
    g->Rebuild();

    g = gObliczanie;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("WAŻNOŚĆ"));
    g->AddProp(QStringLiteral("Włączona"), s, QStringLiteral("Wlaczona"), pkBoolean, false);
    g->AddProp(QStringLiteral("- ważna od"), s, QStringLiteral("WaznaOd"), pkDataTermin, false);
    g->AddProp(QStringLiteral("- ważna do"), s, QStringLiteral("WaznaDo"), pkDataTermin, false);
    g->AddProp(QStringLiteral("Uchwała"), s, QStringLiteral("Uchwala"), pkString, false);
    g->AddNaglowek(QStringLiteral("NALICZANIE"));
    g->AddPropIfSet(QStringLiteral("Naliczana dla:"), s, QStringLiteral("OpisNaliczania"), pkString);
    g->AddPropIfSet(QStringLiteral("Opis mnożnika"), s, QStringLiteral("OpisMnoznika"), pkString);
    g->Rebuild();

    clNaliczanie->clear();
    for (int i = zaNieznane; i <= zaWinde; ++i)
        clNaliczanie->AddItem(TStawkaOplat::OpisNaliczaniaWg(TNaliczanie(i)));
    clMnoznik->clear();
    for (int i = razy1; i <= razyIlePiwnic; ++i)
        clMnoznik->AddItem(TStawkaOplat::OpisMnoznikaWg(TMnoznik(i)));
    zaznaczWybory();
    wypelniony_ = true;
    odswiezStrone();
}

void TeWspolnota_Oplata::zaznaczWybory()
{
    for (int i = 0; i < clNaliczanie->count(); ++i)
        clNaliczanie->SetCheckedAt(i, i == int(s_->Naliczanie()));
    for (int i = 0; i < clMnoznik->count(); ++i)
        clMnoznik->SetCheckedAt(i, i == int(s_->Mnoznik()));
}

void TeWspolnota_Oplata::odswiezStrone()
{
    if (pc->currentIndex() == 0) {
        gOplata->RefreshTexts();
    } else {
        gObliczanie->Rebuild();
        zaznaczWybory();
    }
}

void TeWspolnota_Oplata::ZapiszWybory()
{
    for (int i = 0; i < clNaliczanie->count(); ++i)
        if (clNaliczanie->IsChecked(i)) {
            s_->SetNaliczanie(TNaliczanie(i));
            break;
        }
    for (int i = 0; i < clMnoznik->count(); ++i)
        if (clMnoznik->IsChecked(i)) {
            s_->SetMnoznik(TMnoznik(i));
            break;
        }
}

void TeWspolnota_Oplata::bGotoweClick()
{
    gOplata->ApplyEdits();
    gObliczanie->ApplyEdits();
    if (pc->currentIndex() == 1)
        ZapiszWybory();
    accept();
}

bool EdytujStawkeOplaty(TStawkaOplat& stawka)
{
    TeWspolnota_Oplata okno(TwoxForm::MainForm);
    okno.Wczytaj(&stawka);
    return okno.exec() == QDialog::Accepted;
}
