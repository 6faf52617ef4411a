/*
 * Two modal windows for booking formulas, one working on a document and one on a contractor. Each
 * static Edytuj builds its window on the stack, hands the object over through Ustaw and returns
 * true only when exec ends in Accepted, so Ustaw has to run before the window is shown. The
 * document window fills its fields in FormShow, the contractor window already in Ustaw. In both,
 * bGotoweClick writes the fields back and then accepts. The kind combos share the helpers below,
 * where -1 stands for no choice.
 */
#include "sales/ui/TeFaktura_Ksiegowanie.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "registers/woxKontrahent.h"
#include "sales/woxEdytorFaktury.h"
#include "shell/woxSlowniki.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A list of kinds, each item carrying its kind number.
QComboBox* listaRodzajow(QWidget* parent, const char* nazwa, const std::function<void(TCustomWoxStrings&)>& wypelnij)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nazwa));
    // The filler writes into a temporary list whose texts and kind numbers are copied into the
    // combo, so the list may die on return.
    TWoxStrings linie;
    wypelnij(linie);
    for (int i = 0; i < linie.Count(); ++i)
        c->addItem(linie.Strings(i), linie.Info(i));
    // Qt makes the first item added to an empty combo current; without this reset an untouched
    // combo would pass for a choice of the first kind.
    c->setCurrentIndex(-1);
    return c;
}

// Lists the VAT kinds by enum value from 0 to LiczbaKsiegowanVAT7 - 1. The number k goes along
// with the text and ends up as the item data that wybranyRodzaj reads.
void wypelnijVAT7(TCustomWoxStrings& l)
{
    l.Clear();
    for (int k = 0; k < LiczbaKsiegowanVAT7; ++k)
        l.AddObject(NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(k)), nullptr, k);
}

// Gives the kind number stored with the item, not its position in the list; -1 when nothing is
// chosen.
int wybranyRodzaj(const QComboBox* c) { return c->currentIndex() < 0 ? -1 : c->currentData().toInt(); }

// Selects by kind number. For a kind that is not on the list findData returns -1, which clears the
// selection.
void wybierzRodzaj(QComboBox* c, int rodzaj) { c->setCurrentIndex(c->findData(rodzaj)); }

} // namespace

TeFaktura_Ksiegowanie::TeFaktura_Ksiegowanie(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFaktura_Ksiegowanie"));
    setWindowTitle(QStringLiteral("Formuła księgowania faktury"));
    setMinimumSize(720, 560);
    auto* u = new QVBoxLayout(this);
    eOpisZdarzenia = TwoxEdit::Opisany(this, QStringLiteral("Opis zdarzenia gospodarczego:"));
    eOpisZdarzenia->setObjectName(QStringLiteral("eOpisZdarzenia"));
    u->addWidget(eOpisZdarzenia);
    auto* daty = new QHBoxLayout;
    eDataPIT = new TwoxDateEdit(this);
    eDataPIT->setObjectName(QStringLiteral("eDataPIT"));
    eDataPIT->SetLabeled(true);
    eDataPIT->SetLabelCaption(QStringLiteral("inna data PIT:"));
    eDataVAT = new TwoxDateEdit(this);
    eDataVAT->setObjectName(QStringLiteral("eDataVAT"));
    eDataVAT->SetLabeled(true);
    eDataVAT->SetLabelCaption(QStringLiteral("inna data VAT:"));
    lbKwotaPIT = new QLabel(this);
    lbKwotaPIT->setObjectName(QStringLiteral("lbKwotaPIT"));
    daty->addWidget(eDataPIT);
    daty->addWidget(eDataVAT);
    daty->addWidget(lbKwotaPIT);
    u->addLayout(daty);
    auto* memo = new QHBoxLayout;
    auto pamiec = [&](const QString& caption, const char* nazwa) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(caption, this));
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(nazwa));
        m->setReadOnly(true);
        box->addWidget(m);
        memo->addLayout(box);
        return m;
    };
    mPlan = pamiec(QStringLiteral("Plan księgowania:"), "mPlan");
    mFaktyczne = pamiec(QStringLiteral("Faktyczne zaksięgowanie:"), "mFaktyczne");
    u->addLayout(memo, 1);
    gbNarzuc = new QGroupBox(QStringLiteral("Narzuć formuły dla wszystkich pozycji:"), this);
    gbNarzuc->setObjectName(QStringLiteral("gbNarzuc"));
    // A checkable group box disables its contents while unticked, so the combos can be used only
    // once the user chooses to impose a formula.
    gbNarzuc->setCheckable(true);
    gbNarzuc->setChecked(false);
    auto* g = new QFormLayout(gbNarzuc);
    cbZakupy = listaRodzajow(gbNarzuc, "cbZakupy", [](TCustomWoxStrings& l) { ListaKsiegowanZakupu(l); });
    cbKsiazka = listaRodzajow(gbNarzuc, "cbKsiazka", [](TCustomWoxStrings& l) { FillRodzajKsiazkaList(l); });
    cbVAT = listaRodzajow(gbNarzuc, "cbVAT", wypelnijVAT7);
    g->addRow(QStringLiteral("Zakupy:"), cbZakupy);
    g->addRow(QStringLiteral("Książka:"), cbKsiazka);
    g->addRow(QStringLiteral("VAT:"), cbVAT);
    u->addWidget(gbNarzuc);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    u->addWidget(bGotowe, 0, Qt::AlignRight);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

bool TeFaktura_Ksiegowanie::Edytuj(TFaktura& dokument)
{
    TeFaktura_Ksiegowanie okno;
    okno.Ustaw(&dokument);
    return okno.exec() == QDialog::Accepted;
}

void TeFaktura_Ksiegowanie::Ustaw(TFaktura* dokument) { dok_ = dokument; }

// Fills the fields from the document and does nothing without one. The combos of gbNarzuc are not
// preset from the document, so they start with no choice.
void TeFaktura_Ksiegowanie::FormShow()
{
    if (!dok_)
        return;
    wypelniony_ = false;
    eOpisZdarzenia->SetSlownik(SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")));
    eOpisZdarzenia->setText(dok_->OpisZdarzenia());
    // The amount shown is the sum of DoKsiazki over the lines: lines of 100.00 and 50.00 give
    // 150.00.
    Currency doKsiazki;
    for (int i = 0; i < dok_->IlePozycji(); ++i)
        if (TTowar* t = dok_->Pozycja(i))
            doKsiazki += t->DoKsiazki();
    lbKwotaPIT->setText(QStringLiteral("Kwota do PIT: ") + ZlotyText(false, doKsiazki));
    eDataPIT->SetDate(dok_->InnaDataKsiegowaniaKPiR());
    eDataVAT->SetDate(dok_->InnaDataKsiegowaniaVAT());
    mPlan->setPlainText(PlanKsiegowania(*dok_));
    mFaktyczne->setPlainText(FaktyczneZaksiegowanie(*dok_));
    wypelniony_ = true;
}

// Gathers the whole window into one TFormulaDokumentu. The kinds are passed even when gbNarzuc is
// unticked, with the tick itself travelling in Narzuc, and an unselected combo goes in as -1. If
// saving throws, accept is not reached.
void TeFaktura_Ksiegowanie::bGotoweClick()
{
    TFormulaDokumentu f;
    f.OpisZdarzenia = eOpisZdarzenia->text();
    f.InnaDataPIT = eDataPIT->GetDate();
    f.InnaDataVAT = eDataVAT->GetDate();
    f.Narzuc = gbNarzuc->isChecked();
    f.Zakup = wybranyRodzaj(cbZakupy);
    f.Ksiazka = wybranyRodzaj(cbKsiazka);
    f.VAT = wybranyRodzaj(cbVAT);
    ZapiszFormuleDokumentu(*dok_, f);
    accept();
}

TeKsiegowanie::TeKsiegowanie(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKsiegowanie"));
    setWindowTitle(QStringLiteral("Formuła księgowania"));
    setMinimumWidth(560);
    auto* u = new QVBoxLayout(this);
    eOpisZdarzenia = TwoxEdit::Opisany(this, QStringLiteral("Opis zdarzenia gospodarczego:"));
    eOpisZdarzenia->setObjectName(QStringLiteral("eOpisZdarzenia"));
    u->addWidget(eOpisZdarzenia);
    auto* g = new QFormLayout;
    cbZakupy = listaRodzajow(this, "cbZakupy", [](TCustomWoxStrings& l) { ListaKsiegowanZakupu(l); });
    cbKsiazka = listaRodzajow(this, "cbKsiazka", [](TCustomWoxStrings& l) { FillRodzajKsiazkaList(l); });
    cbRyczalt = listaRodzajow(this, "cbRyczalt", [](TCustomWoxStrings& l) { FillRyczaltList(l); });
    cbVAT = listaRodzajow(this, "cbVAT", wypelnijVAT7);
    g->addRow(QStringLiteral("Księgowanie zakupów:"), cbZakupy);
    g->addRow(QStringLiteral("Książka przychodów i rozchodów:"), cbKsiazka);
    g->addRow(QStringLiteral("Księgowanie do ryczałtu:"), cbRyczalt);
    g->addRow(QStringLiteral("Księgowanie do VAT:"), cbVAT);
    u->addLayout(g);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    u->addWidget(bGotowe, 0, Qt::AlignRight);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

bool TeKsiegowanie::Edytuj(TKontrahent& kontrahent)
{
    TeKsiegowanie okno;
    okno.Ustaw(&kontrahent);
    return okno.exec() == QDialog::Accepted;
}

// Needs a non-null contractor, since the fields are filled here at once and not when the window is
// shown.
void TeKsiegowanie::Ustaw(TKontrahent* kontrahent)
{
    k_ = kontrahent;
    eOpisZdarzenia->SetSlownik(SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")));
    eOpisZdarzenia->setText(k_->OpisZdarzenia());
    wybierzRodzaj(cbZakupy, k_->KsiegowanieZakupu());
    wybierzRodzaj(cbKsiazka, k_->KsiegowanieKsiazka());
    wybierzRodzaj(cbRyczalt, k_->KsiegowanieRyczalt());
    wybierzRodzaj(cbVAT, k_->KsiegowanieV7());
}

// Writes the formula back under the contractor's lock. A combo with no choice is skipped, so the
// old kind survives: with only cbVAT set, to kind 2, SetKsiegowanieV7(2) is the one kind setter
// called. The event description is written even when empty.
void TeKsiegowanie::bGotoweClick()
{
    k_->Lock();
    try {
        if (const int r = wybranyRodzaj(cbZakupy); r >= 0)
            k_->SetKsiegowanieZakupu(r);
        if (const int r = wybranyRodzaj(cbKsiazka); r >= 0)
            k_->SetKsiegowanieKsiazka(r);
        if (const int r = wybranyRodzaj(cbVAT); r >= 0)
            k_->SetKsiegowanieV7(r);
        if (const int r = wybranyRodzaj(cbRyczalt); r >= 0)
            k_->SetKsiegowanieRyczalt(r);
        k_->SetOpisZdarzenia(eOpisZdarzenia->text());
    } catch (...) {
        // The lock is given back before the exception goes on; otherwise a failed setter would
        // leave the contractor locked.
        k_->Unlock();
        throw;
    }
    k_->Unlock();
    accept();
}
