/*
 * Lists the correction notes that fit the current period and text filter, and edits one of them in
 * a separate tabbed window. The toolbar, the popup menu and the double click of the list share
 * their handlers, and those that add, edit or delete end with Refill, which builds the grid again
 * from the store of notes. The editor takes its note in Wczytaj, shows it in property rows and a
 * party panel, and gathers the changes in Zastosuj, used both by "Gotowe" and by the visualisation
 * page.
 */
#include "documents/ui/TeNotyKorygujace.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxStringList.h"
#include "documents/ui/woxWizualizacjaDokumentu.h"
#include "documents/woxNotaKorygujaca.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString tnkUwaga = QStringLiteral("Do faktur KSEF nie wystawia się not korygujących.");

// Shared by both windows, so that the KSEF remark reads and looks the same in each.
QLabel* tnkEtykietaUwagi(QWidget* parent)
{
    auto* l = new QLabel(tnkUwaga, parent);
    l->setStyleSheet(QStringLiteral("color: #A61A32; font-weight: bold;"));
    return l;
}

} // namespace

// ---- Editor ----

TeNotaKorygujaca::TeNotaKorygujaca(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Nota korygująca"));
    resize(860, 520);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    auto* strona = new QWidget(pc);
    auto* s = new QVBoxLayout(strona);
    auto* gora = new QHBoxLayout;
    szczegoly = new TwoxPropGrid(strona);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    gora->addWidget(szczegoly, 3);
    frame = new TWoxPanelDane(strona);
    frame->setObjectName(QStringLiteral("frame"));
    gora->addWidget(frame, 2);
    s->addLayout(gora, 1);
    auto* dol = new QHBoxLayout;
    lUwaga = tnkEtykietaUwagi(strona);
    dol->addWidget(lUwaga, 1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), strona);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    dol->addWidget(bGotowe);
    s->addLayout(dol);
    pc->addTab(strona, QStringLiteral("Nota korygująca"));
    tsWizualizacja = new QWidget(pc);
    auto* w = new QVBoxLayout(tsWizualizacja);
    edgeFa = new TwoxEdge(tsWizualizacja);
    edgeFa->setObjectName(QStringLiteral("edgeFa"));
    w->addWidget(edgeFa, 1);
    pc->addTab(tsWizualizacja, QStringLiteral("Wizualizacja"));
    // The page is given functions rather than values because this runs in the constructor, before
    // Wczytaj has set nota_ and zaladowana_; each one reads the member at the moment it is called.
    // Zastosuj is passed along so that a preview can include what has just been typed.
    PodlaczStroneWizualizacji(*this, *pc, *tsWizualizacja, *edgeFa, [this] { return nota_; }, [this] { return zaladowana_; },
                              [this] { Zastosuj(); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// Has to run before the window is executed, as Zastosuj and bGotoweClick use nota_ without a
// check. The rows are bound by property name to the note itself, not to a copy, so applying the
// grid's edits changes the note directly.
void TeNotaKorygujaca::Wczytaj(TNotaKorygujaca* nota)
{
    nota_ = nota;
    pc->setCurrentIndex(0);
    frame->SetDane(nota->Odbiorca());
    // Loading another note into the same window starts from an empty grid instead of adding a
    // second set of rows.
    szczegoly->ClearItems();
    szczegoly->AddNaglowek(QStringLiteral("NOTA KORYGUJĄCA"));
    szczegoly->AddProp(QStringLiteral("Numer"), nota, QStringLiteral("Numer"), pkString, false);
    szczegoly->AddProp(QStringLiteral("z dnia"), nota, QStringLiteral("Data"), pkData, false);
    szczegoly->AddNaglowek(QStringLiteral("DOTYCZY"));
    szczegoly->AddProp(QStringLiteral("Rodzaj dokumentu"), nota, QStringLiteral("RodzajFaktury"), pkString, false);
    szczegoly->AddProp(QStringLiteral("- numer"), nota, QStringLiteral("NumerFaktury"), pkString, false);
    szczegoly->AddProp(QStringLiteral("- z dnia"), nota, QStringLiteral("DataFaktury"), pkDataStosunek, false);
    szczegoly->AddNaglowek(QStringLiteral("SPROSTOWANIE TREŚCI"));
    // the wordings are typed or taken from the user's own lists of note texts
    szczegoly->AddSlownik(QStringLiteral("- treść błędna (JEST)"), nota, QStringLiteral("TrescBledna"),
                          SlownikWgNazwy(QStringLiteral("Noty-Teksty Przed")), false);
    szczegoly->AddSlownik(QStringLiteral("- treść poprawna (POWINNO BYĆ)"), nota, QStringLiteral("TrescPoprawna"),
                          SlownikWgNazwy(QStringLiteral("Noty-Teksty Po")), false);
    szczegoly->AddNaglowek(QStringLiteral("POTWIERDZENIE"));
    szczegoly->AddProp(QStringLiteral("- potwierdzona przez wystawcę faktury"), nota, QStringLiteral("Potwierdzona"), pkBoolean,
                       false);
    szczegoly->AddProp(QStringLiteral("- data potwierdzenia"), nota, QStringLiteral("DataPotwierdzenia"), pkDataStosunek, false);
    szczegoly->Rebuild();
    // Raised last, so the visualisation page is not told that a note is loaded while the rows are
    // still being built.
    zaladowana_ = true;
}

void TeNotaKorygujaca::Zastosuj()
{
    szczegoly->ApplyEdits();
    // A panel without a party leaves the note's recipient as it was.
    if (frame->Dane())
        nota_->SetOdbiorca(frame->Dane());
}

void TeNotaKorygujaca::bGotoweClick()
{
    Zastosuj();
    // Runs on the note with the typed values already in it, hence after Zastosuj. If either call
    // throws, accept() is not reached.
    ZatwierdzNoteKorygujaca(*nota_);
    accept();
}

// The window lives only for this call, while the note stays with the caller. The result is true
// when the window was accepted, as bGotoweClick does, and false when it was dismissed.
bool TeNotaKorygujaca::Edytuj(TNotaKorygujaca& nota)
{
    TeNotaKorygujaca w(TwoxForm::MainForm);
    w.Wczytaj(&nota);
    return w.exec() == QDialog::Accepted;
}

// ---- Module window ----

std::function<QString()> TeNotyKorygujace::TekstFiltru;
// Both functions start out empty, and Refill has a fallback for each. Being static, they apply to
// every window of this class at once.
std::function<bool(TDateTime)> TeNotyKorygujace::WOkresie;

TeNotyKorygujace::TeNotyKorygujace(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Noty korygujące"));
    resize(900, 500);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    // Builds one toolbar button. This lambda captures locals by reference and is used only within
    // the constructor; the click handler inside it keeps this and m by value, because it is called
    // long after the constructor has returned.
    auto przycisk = [&](const QString& napis, TWoxGlyph glif, void (TeNotyKorygujace::*m)()) {
        auto* b = new TwoxClickableLabel(this);
        b->SetCaption(napis);
        b->SetGlyph(glif);
        // Measured after the caption and glyph are set, so the hint can account for them. A hint
        // of 80 gives max(120, 104) = 120, a hint of 110 gives 134.
        b->setMinimumSize(qMax(120, b->sizeHint().width() + 24), 25);
        b->OnClick = [this, m](T_woxLabel*) { RunHandler([this, m] { (this->*m)(); }); };
        pasek->addWidget(b);
    };
    przycisk(QStringLiteral("Nowa nota korygująca"), b_Dodaj, &TeNotyKorygujace::bNowaClick);
    przycisk(QStringLiteral("Edycja..."), b_Zmien, &TeNotyKorygujace::bEdycjaClick);
    przycisk(QStringLiteral("Drukuj"), b_Drukuj, &TeNotyKorygujace::bDrukujClick);
    przycisk(QStringLiteral("Drukuj wykaz"), b_Drukuj, &TeNotyKorygujace::bWykazClick);
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(8);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("faktura"),
                          QStringLiteral("z dnia"), QStringLiteral("klient"), QStringLiteral("potwierdzona"),
                          QStringLiteral("dnia")});
    // One width per column: this array, the loop bound, the header list and SetColCount have to
    // agree on 8.
    const int szerokosci[] = {32, 96, 80, 110, 80, 260, 88, 80};
    for (int i = 0; i < 8; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    uklad->addWidget(tnkEtykietaUwagi(this));

    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, void (TeNotyKorygujace::*m)()) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
    };
    pozycja(QStringLiteral("Nowa nota korygująca"), &TeNotyKorygujace::bNowaClick);
    pozycja(QStringLiteral("Edycja..."), &TeNotyKorygujace::bEdycjaClick);
    pozycja(QStringLiteral("Usuń"), &TeNotyKorygujace::bUsunClick);
    pozycja(QStringLiteral("Drukuj"), &TeNotyKorygujace::bDrukujClick);
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdycjaClick(); }); };
}

void TeNotyKorygujace::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Lets Refill through from now on. It is set before the call below, which would otherwise
    // return without filling anything; later shows refill the list again.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

// Rebuilds the grid from scratch: a note is listed when it is not deleted, its date lies in the
// period and it matches the text. Before the first show it does nothing, so it can be called on a
// window not yet displayed.
void TeNotyKorygujace::Refill()
{
    if (!pokazany_)
        return;
    TBazaX1* baza = BazaNotKorygujacych();
    // The window's own function wins, then the main window's filter field; with neither, the text
    // is empty and the text test below is skipped.
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    // Works on a local copy, so the fallback to the main window's period does not overwrite the
    // static. With no function and no period bar okres stays empty, and notes of any date pass.
    std::function<bool(TDateTime)> okres = WOkresie;
    if (!okres && GlowneOkno() && GlowneOkno()->belka)
        okres = [b = GlowneOkno()->belka](TDateTime d) { return b->WOkresie(d); };
    TwoxTempList lista;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* n = dynamic_cast<TNotaKorygujaca*>(baza->GetItem(i));
        if (!n || n->GetUsuniety())
            continue;
        if (okres && !okres(n->Data()))
            continue;
        if (!filtr.isEmpty() && !n->PasujeDoFiltra(filtr))
            continue;
        lista.DodajObiekt(n, false);
    }
    // The function fills columns 1 to 7 of one row, in the order of the headers set in the
    // constructor; moving a column means changing both places. Column 0, "lp", is not written by
    // it.
    WypelnijTabeleKlasy(&TNotaKorygujaca::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* n = dynamic_cast<TNotaKorygujaca*>(obj);
                            if (!n)
                                return;
                            g->PutText(row, 1, n->Numer());
                            g->PutDate(row, 2, n->Data());
                            g->PutText(row, 3, n->NumerFaktury());
                            g->PutDate(row, 4, n->DataFaktury());
                            // A note may have no recipient yet; its cell is then left empty.
                            g->PutText(row, 5, n->Odbiorca() ? n->Odbiorca()->Nazwa() : QString());
                            g->PutText(row, 6, n->Potwierdzona() ? QStringLiteral("TAK") : QStringLiteral("nie"));
                            g->PutDate(row, 7, n->DataPotwierdzenia());
                        },
                        this);
}

// Gives nullptr when the current row holds no note, so the handlers test the result before using
// it.
TNotaKorygujaca* TeNotyKorygujace::Wybrana() const { return dynamic_cast<TNotaKorygujaca*>(sg->CurrentObject()); }

void TeNotyKorygujace::bNowaClick()
{
    DodajIPokaz(sg, BazaNotKorygujacych(), new TNotaKorygujaca(), false);
    // The editor may have changed the date or the party, so the period and text tests are made
    // again: a note dated outside the period shown does not appear in the list. The same holds
    // after bEdycjaClick.
    Refill();
}

void TeNotyKorygujace::bEdycjaClick()
{
    if (!Wybrana()) {
        MsgInfo(QStringLiteral("Zaznacz na liście notę korygującą."));
        return;
    }
    EdytujWybrany(sg);
    Refill();
}

void TeNotyKorygujace::bUsunClick()
{
    UsunZaznaczone(sg, true);
    Refill();
}

void TeNotyKorygujace::bDrukujClick()
{
    TNotaKorygujaca* n = Wybrana();
    if (!n) {
        MsgInfo(QStringLiteral("Zaznacz na liście notę korygującą do wydruku."));
        return;
    }
    n->Drukuj();
}

// Prints the grid as last filled, so the paper list follows the period and filter on screen.
// Without the main window or its period bar the period text is empty.
void TeNotyKorygujace::bWykazClick()
{
    const QString okres = GlowneOkno() && GlowneOkno()->belka ? GlowneOkno()->belka->GetOkresTekst() : QString();
    DrukujTabele(sg, okres, 1);
}
