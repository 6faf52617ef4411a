/*
 * Edits one cash report in a modal window, with its properties on the left and its entries and
 * five summary rows on the right. Edytuj hands the report over with Ustaw and runs the window;
 * showing it calls FormShow, which builds all three views from raport_ and runs again after an
 * entry has been opened by double click. Changes typed in the property panel are applied by
 * bGotoweClick, before the window is accepted. The lists behind the grids are members, and sumy_
 * owns the summary entries that sumyLista_ points to.
 */
#include "finance/ui/TeKasa_Raport.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "finance/woxKasa.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Receipts and payments are columns 4 and 5 here, which raportWiersz and the colouring rely on. In
// the summary grid they are 3 and 4, so each grid has a row function of its own.
const QStringList raportNaglowki{QStringLiteral("lp"),       QStringLiteral("data"),     QStringLiteral("numer"),
                                 QStringLiteral("tytułem"),  QStringLiteral("wpłata"),   QStringLiteral("wypłata"),
                                 QStringLiteral("konto Wn"), QStringLiteral("konto Ma"), QStringLiteral("kontrahent"),
                                 QStringLiteral("faktura")};
const QStringList raportNaglowkiSum{QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("opis"),
                                    QStringLiteral("wpłaty"), QStringLiteral("wypłaty")};

void raportWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWpisKasowy*>(obj);
    if (!w)
        return;
    g->PutDate(row, 1, w->Data());
    g->PutText(row, 2, w->Numer());
    g->PutText(row, 3, w->Tytulem());
    g->PutCurrency(row, 4, w->Wplaty(), pfZlGr);
    g->PutCurrency(row, 5, w->Wyplaty(), pfZlGr);
    g->PutText(row, 6, w->KontoWn());
    g->PutText(row, 7, w->KontoMa());
    g->PutText(row, 8, SafeDaneText(w->Dane(), 2));
    g->PutText(row, 9, w->OpisFaktury());
}

void raportWierszSumy(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWpisKasowy*>(obj);
    if (!w)
        return;
    g->PutDate(row, 1, w->Data());
    g->PutText(row, 2, w->Tytulem());
    g->PutCurrency(row, 3, w->Wplaty(), pfZlGr);
    g->PutCurrency(row, 4, w->Wyplaty(), pfZlGr);
}

TwoxGrid* raportSiatka(QWidget* okno, const char* nazwa, const QStringList& naglowki)
{
    // The window is the Qt parent and deletes the grid. The column count follows from the
    // headings, so a new heading only needs its value written in the row function.
    auto* g = new TwoxGrid(okno);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(int(naglowki.size()));
    g->SetColumnHeaders(naglowki);
    g->Loaded();
    return g;
}

} // namespace

TeKasa_Raport::TeKasa_Raport(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKasa_Raport"));
    setWindowTitle(QStringLiteral("Raport kasowy"));
    resize(1000, 600);
    auto* uklad = new QHBoxLayout(this);
    szczegoly = new TwoxPropGrid(this);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    szczegoly->setMinimumWidth(300);
    uklad->addWidget(szczegoly, 1);
    auto* prawa = new QVBoxLayout;
    auto* pasek = new QHBoxLayout;
    auto* bDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    bDrukuj->setObjectName(QStringLiteral("bDrukuj"));
    connect(bDrukuj, &QPushButton::clicked, this, [this] { RunHandler([this] { DrukujClick(); }); });
    pasek->addWidget(bDrukuj);
    pasek->addStretch(1);
    prawa->addLayout(pasek);
    sgWpisy = raportSiatka(this, "sgWpisy", raportNaglowki);
    sgWpisy->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            // An edited amount can alter the counts, balances and summary rows as well, so the
            // whole window is built again and not just the one row.
            EdytujWybrany(sgWpisy);
            FormShow();
        });
    };
    sgWpisy->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor&, QColor& pismo, bool&,
                                  QFont& font) {
        auto* w = dynamic_cast<TWpisKasowy*>(obj);
        if (sel || !w)
            return;
        // The sign tells which column to mark: -120.00 makes column 5 bold and red and leaves
        // column 4 alone, +120.00 makes column 4 bold and green, and zero marks neither.
        const Currency kwota = w->KwotaZeZnakiem();
        if ((col == 4 && kwota > Currency()) || (col == 5 && kwota < Currency())) {
            font.setBold(true);
            pismo = col == 4 ? QColor(0x76, 0x93, 0x00) : QColor(0xCB, 0x3F, 0x1A);
        }
    };
    prawa->addWidget(sgWpisy, 3);
    sgSumy = raportSiatka(this, "sgSumy", raportNaglowkiSum);
    prawa->addWidget(sgSumy, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 3);
    // Filling waits for the show because raport_ is still null in the constructor; Ustaw has to be
    // called in between.
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The panel's rows were given the report's pointer. They are cleared while szczegoly still exists:
// Qt deletes child widgets later, in the base class destructor.
TeKasa_Raport::~TeKasa_Raport() { szczegoly->ClearItems(); }

void TeKasa_Raport::FormShow()
{
    if (!raport_)
        return;
    TRaportKasowy* r = raport_;
    // FormShow can run several times in one window; without this the same rows would be added
    // again on each run.
    szczegoly->ClearItems();
    // The quoted name after the report ties the row to one of its properties. The compiler does
    // not check it, so a property renamed in the report has to be renamed here too.
    szczegoly->AddProp(QStringLiteral("Nazwa"), r, QStringLiteral("Nazwa"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Numer"), r, QStringLiteral("Numer"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Data otwarcia"), r, QStringLiteral("DataOtwarcia"), pkData, false);
    szczegoly->AddProp(QStringLiteral("Razem wpisów"), r, QStringLiteral("Ile"), pkInteger, true);
    szczegoly->AddProp(QStringLiteral("- KP"), r, QStringLiteral("IloscKP"), pkInteger, true);
    szczegoly->AddProp(QStringLiteral("- KW"), r, QStringLiteral("IloscKW"), pkInteger, true);
    szczegoly->AddProp(QStringLiteral("Stan początkowy"), r, QStringLiteral("StanPoczatkowy"), pkZlGr, false);
    szczegoly->AddProp(QStringLiteral("+ suma wpłat"), r, QStringLiteral("SumaWplat"), pkZlGr, true);
    szczegoly->AddProp(QStringLiteral("- suma wypłat"), r, QStringLiteral("SumaWyplat"), pkZlGr, true);
    szczegoly->AddProp(QStringLiteral("= Stan końcowy"), r, QStringLiteral("StanKoncowy"), pkZlGr, true);
    szczegoly->AddProp(QStringLiteral("Saldo raportu"), r, QStringLiteral("Saldo"), pkZlGr, true);
    szczegoly->AddProp(QStringLiteral("Zamknięty"), r, QStringLiteral("Zamkniety"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("- dnia"), r, QStringLiteral("DataZamkniecia"), pkData, false);
    szczegoly->Rebuild();

    sgWpisy->SetNazwaTabeli(r->TytulWydruku());
    auto wpisy = std::make_unique<TwoxTempList>();
    // An empty filter and zero dates are passed: the main window's filter and period, which narrow
    // the list in the desk's window, are not applied to a report.
    r->ZbierzWpisy(*wpisy, QString(), 0, 0);
    WypelnijTabeleKlasy(&TWpisKasowy::StaticClass(), sgWpisy, wpisy.get(), 0, false, raportWiersz, this);
    wpisy_ = std::move(wpisy);

    // Dresses a total up as a cash entry, so that the summary can be filled in the same way as the
    // grid of real entries. The entry is marked temporary and belongs to sumy_.
    auto suma = [this](const TwoxClass& klasa, const QString& opis, Currency kwota, TDateTime data) {
        TWpisKasowy* w = TWpisKasowy::CreateZDanymi(klasa, 0, nullptr, kwota, data, opis, nullptr);
        w->SetTymczasowy(true);
        sumy_.emplace_back(w);
    };
    auto lista = std::make_unique<TwoxTempList>();
    sumy_.clear();
    // Nothing is added up here: each figure is asked from the report. The class differs with the
    // kind of row, TKP for the receipts, TKW for the payments and the plain TWpisKasowy for
    // balances.
    suma(TWpisKasowy::StaticClass(), QStringLiteral("BO stan początkowy"), r->StanPoczatkowy(), r->DataOtwarcia());
    suma(TWpisKasowy::StaticClass(), QStringLiteral("= saldo wpłat i wypłat"), r->Saldo(), r->DataOtwarcia());
    suma(TKP::StaticClass(), QStringLiteral("+ wpłaty"), r->SumaWplat(), r->DataOtwarcia());
    suma(TKW::StaticClass(), QStringLiteral("- wypłaty"), r->SumaWyplat(), r->DataOtwarcia());
    // The closing balance bears the closing date, while the four rows above bear the opening date.
    suma(TWpisKasowy::StaticClass(), QStringLiteral("BZ stan końcowy"), r->StanKoncowy(), r->DataZamkniecia());
    for (auto& w : sumy_)
        lista->Add(w.get());
    WypelnijTabeleKlasy(&TWpisKasowy::StaticClass(), sgSumy, lista.get(), 0, false, raportWierszSumy, this);
    sumyLista_ = std::move(lista);
}

void TeKasa_Raport::DrukujClick()
{
    TRaportKasowy* r = raport_;
    if (!r)
        return;
    sgWpisy->SetNazwaTabeli(r->TytulWydruku());
    // The title and the text under the table are set on the grid beforehand, as the print call is
    // given only the grid and the description.
    sgWpisy->SetTekstPodTabela(TRaportKasowy::PodpisyWydruku());
    DrukujTabele(sgWpisy, r->OpisWydruku(), 0);
}

void TeKasa_Raport::bGotoweClick()
{
    // Has to come before accept, so that the report already holds the changes when Edytuj returns
    // true. Leaving the window in another way does not pass through here.
    szczegoly->ApplyEdits();
    accept();
}

bool TeKasa_Raport::Edytuj(TRaportKasowy& raport)
{
    // The window lives on the stack and exec holds the caller until it closes, so the report only
    // has to outlive this call. A false result takes nothing back: entries edited by double click
    // meanwhile are not restored here.
    TeKasa_Raport okno(TwoxForm::MainForm);
    okno.Ustaw(&raport);
    return okno.exec() == QDialog::Accepted;
}
