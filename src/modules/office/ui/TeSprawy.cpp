/*
 * Builds an editor window for one case, TSprawa, and a list window of the cases in the main
 * window's period. Wczytaj ties the editor to a case: its property grids work on the record by
 * property name, the client panel and the memos are copied, and Odswiez fills the grids of dates
 * and letters. bGotoweClick writes everything back and confirms. Dates and letters are added to
 * the case's own lists straight away, followed by Odswiez. The list window loads its rows in
 * Refill, once shown and again after adding or editing.
 */
#include "modules/office/ui/TeSprawy.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/ui/woxOknaBiura.h"
#include "modules/office/woxDef_Sprawy.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a link with a glyph, adds it to the bar and runs its action through RunHandler. The width
// is the text's hint plus 24 but at least 110: a hint of 70 gives 94 and so 110, a hint of 100
// gives 124.
TwoxClickableLabel* sprLink(QWidget* rodzic, QBoxLayout* pasek, const QString& napis, TWoxGlyph glif, const char* nazwa,
                            std::function<void()> akcja)
{
    TwoxClickableLabel* l = LinkEdytora(rodzic, napis, nazwa);
    l->SetGlyph(glif);
    l->setMinimumSize(qMax(110, l->sizeHint().width() + 24), 25);
    l->OnClick = [akcja = std::move(akcja)](T_woxLabel*) { RunHandler(akcja); };
    pasek->addWidget(l);
    return l;
}

QString sprKlient(TSprawa* s)
{
    return SafeDaneText(s->Klient(), 1);
}

} // namespace

// ---- Case window ----

TeSprawa::TeSprawa(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Sprawa"));
    resize(900, 600);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    auto* sSprawa = new QWidget(pc);
    auto* lSprawa = new QHBoxLayout(sSprawa);
    uf = new TwoxPropGrid(sSprawa);
    uf->setObjectName(QStringLiteral("uf"));
    uf->setMinimumWidth(320);
    lSprawa->addWidget(uf, 1);
    auto* prawa = new QVBoxLayout;
    frame = new TWoxPanelDane(sSprawa);
    frame->setObjectName(QStringLiteral("frame"));
    prawa->addWidget(frame, 1);
    eOpis = PoleTekstuBiura(sSprawa, prawa, QStringLiteral("Opis:"), "eOpis", 1);
    lSprawa->addLayout(prawa, 1);
    pc->addTab(sSprawa, QStringLiteral("Sprawa"));

    auto* sTerminy = new QWidget(pc);
    auto* lTerminy = new QVBoxLayout(sTerminy);
    auto* pasekTerminow = new QHBoxLayout;
    sprLink(sTerminy, pasekTerminow, QStringLiteral("Nowy termin"), b_Dodaj, "bNowyTermin", [this] { bNowyTerminClick(); });
    pasekTerminow->addStretch(1);
    lTerminy->addLayout(pasekTerminow);
    // The header and width lists run in parallel, six entries each here, and Odswiez writes to
    // columns 1 to 5 by number. A new column has to be added in all three places.
    sgTerminy = TabelaBiura(sTerminy, "sgTerminy",
                          {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("godzina"), QStringLiteral("opis"),
                           QStringLiteral("załatw."), QStringLiteral("opłata")},
                          {32, 80, 60, 360, 60, 90});
    lTerminy->addWidget(sgTerminy, 1);
    pc->addTab(sTerminy, QStringLiteral("Terminy"));

    auto* sPisma = new QWidget(pc);
    auto* lPisma = new QVBoxLayout(sPisma);
    auto* pasekPism = new QHBoxLayout;
    sprLink(sPisma, pasekPism, QStringLiteral("Nowe pismo"), b_Dodaj, "bNowePismo", [this] { bNowePismoClick(); });
    sprLink(sPisma, pasekPism, QStringLiteral("Drukuj"), b_Drukuj, "bDrukujPismo", [this] { bDrukujPismoClick(); });
    pasekPism->addStretch(1);
    lPisma->addLayout(pasekPism);
    sgPisma = TabelaBiura(sPisma, "sgPisma",
                        {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("adresat"), QStringLiteral("opis")},
                        {32, 80, 240, 360});
    lPisma->addWidget(sgPisma, 1);
    pc->addTab(sPisma, QStringLiteral("Pisma"));

    auto* sWiecej = new QWidget(pc);
    auto* lWiecej = new QHBoxLayout(sWiecej);
    uwiecej = new TwoxPropGrid(sWiecej);
    uwiecej->setObjectName(QStringLiteral("uwiecej"));
    uwiecej->setMinimumWidth(320);
    lWiecej->addWidget(uwiecej, 1);
    auto* prawaWiecej = new QVBoxLayout;
    eUwagi = PoleTekstuBiura(sWiecej, prawaWiecej, QStringLiteral("Uwagi:"), "eUwagi", 1);
    auto* pasekZal = new QHBoxLayout;
    sprLink(sWiecej, pasekZal, QStringLiteral("Załączniki"), b_Zmien, "bZalaczniki", [this] { bZalacznikiClick(); });
    pasekZal->addStretch(1);
    prawaWiecej->addLayout(pasekZal);
    lWiecej->addLayout(prawaWiecej, 1);
    pc->addTab(sWiecej, QStringLiteral("Więcej"));

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    // As the dialog's default button it also answers Enter, except where the focused control takes
    // the key itself, as a memo does for a new line.
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // One handler serves both grids, because dates and letters share the base TWoxCommonObject and
    // its EdytujProsto. Without a current row the cast gives null and nothing happens. The grids
    // are refilled even after a cancelled edit, as the result is not examined.
    auto edytujWiersz = [this](TwoxGrid* g) {
        RunHandler([this, g] {
            if (auto* o = dynamic_cast<TWoxCommonObject*>(g->CurrentObject())) {
                o->EdytujProsto();
                Odswiez();
            }
        });
    };
    sgTerminy->OnDblClick = edytujWiersz;
    sgPisma->OnDblClick = edytujWiersz;
}

// Keeps a bare pointer to the case without owning it, so the case must outlive the window's use of
// it. The pointer is set first because Odswiez, called at the end, returns without doing anything
// while it is null.
void TeSprawa::Wczytaj(TSprawa* s)
{
    sprawa_ = s;
    pc->setCurrentIndex(0);
    frame->SetDane(s->Klient());
    eOpis->setPlainText(s->Opis());
    eUwagi->setPlainText(s->Uwagi());
    // Rows are bound by property name given as text, which the compiler cannot check, so a renamed
    // property has to be changed here as well. The last argument is fixed at false: this window
    // has no read-only rows.
    auto prop = [s](TwoxPropGrid* g, const char* napis, const char* pole, TwoxPropKind kind) {
        g->AddProp(QString::fromUtf8(napis), s, QString::fromLatin1(pole), kind, false);
    };
    uf->ClearItems();
    prop(uf, "Numer", "Numer", pkString);
    prop(uf, "Sygnatura", "Sygnatura", pkString);
    prop(uf, "Data wpływu", "DataWplywu", pkDataStosunek);
    prop(uf, "Rozpoczęto", "Rozpoczeto", pkDataStosunek);
    prop(uf, "Termin", "Termin", pkDataTermin);
    prop(uf, "Zakończona", "Zakonczona", pkBoolean);
    prop(uf, "Pozytywnie", "Pozytywnie", pkBoolean);
    prop(uf, "Data zakończenia", "Zakonczono", pkDataStosunek);
    prop(uf, "Opłata", "Oplata", pkZlGr);
    prop(uf, "Rozliczono", "Rozliczono", pkBoolean);
    uf->Rebuild();

    // no row for a description of the power of attorney: the record keeps no such field
    uwiecej->ClearItems();
    prop(uwiecej, "Z urzędu", "zUrzedu", pkBoolean);
    prop(uwiecej, "Apelacja", "Apelacja", pkBoolean);
    prop(uwiecej, "Będzie apelacja", "BedzieApelacja", pkBoolean);
    prop(uwiecej, "Umorzona", "Umorzone", pkBoolean);
    prop(uwiecej, "Archiwalna", "Archiwalna", pkBoolean);
    prop(uwiecej, "Przedsiębiorca", "Przedsiebiorca", pkBoolean);
    prop(uwiecej, "Konsument", "Konsument", pkBoolean);
    prop(uwiecej, "Jest pełnomocnictwo", "Pelnomocnictwo", pkBoolean);
    prop(uwiecej, "Stała umowa", "StalaUmowa", pkBoolean);
    prop(uwiecej, "Umowa od", "UmowaOd", pkData);
    prop(uwiecej, "Umowa do", "UmowaDo", pkData);
    prop(uwiecej, "Stawka miesięczna", "StawkaMiesieczna", pkZlGr);
    prop(uwiecej, "Stawka godzinowa", "StawkaGodzinowa", pkZlGr);
    prop(uwiecej, "Stawka za zdarzenie", "StawkaZaZdarzenie", pkZlGr);
    uwiecej->Rebuild();
    Odswiez();
}

// Refills both grids from the lists held by the case. The grids do not follow those lists by
// themselves, so each change to them here is followed by a call to this method.
void TeSprawa::Odswiez()
{
    if (!sprawa_)
        return;
    WypelnijTabele(sgTerminy, sprawa_->Terminy(), 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* t = dynamic_cast<TTerminarz*>(obj);
                       if (!t)
                           return;
                       // The date and hour columns come from the same TDateTime, its whole part
                       // being the day and its fraction the time: 45000.5 is noon of day 45000.
                       // The hour cell is given the full value together with its text.
                       g->PutDate(row, 1, t->Data());
                       KomorkaDaty(g, row, 2, t->Data(), TimeHHMMText(t->Data()));
                       g->PutText(row, 3, JoinScalarValues({t->Co(), t->Kto(), t->Gdzie()}));
                       g->PutBool(row, 4, t->Zrobione(), pfCheck);
                       g->PutCurrency(row, 5, t->Kwota(), pfZlGr);
                   },
                   this);
    WypelnijTabele(sgPisma, sprawa_->Pisma(), 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* d = dynamic_cast<TDokument*>(obj);
                       if (!d)
                           return;
                       g->PutDate(row, 1, d->Data());
                       g->PutText(row, 2, SafeDaneNazwa(d->Odbiorca()));
                       g->PutText(row, 3, d->Nazwa());
                   },
                   this);
}

void TeSprawa::bGotoweClick()
{
    // Both grids hand over their pending edits before the record is read, otherwise the date check
    // and the test for an empty number would see the old values.
    uf->ApplyEdits();
    uwiecej->ApplyEdits();
    WymagajDatyWykazu(sprawa_->DataWplywu(), QStringLiteral("Data wpływu"), QStringLiteral("Sprawy"));
    // An empty panel leaves the client already in the record.
    if (frame->Dane())
        sprawa_->SetOdbiorca(frame->Dane());
    sprawa_->SetOpis(eOpis->toPlainText());
    sprawa_->SetUwagi(eUwagi->toPlainText());
    // only a new case takes the next number of the series, a typed one stays
    if (sprawa_->HasNoStore() && sprawa_->Numer().isEmpty())
        sprawa_->SetNumer(sprawa_->GetKolejnyNumer());
    // Ends exec() with Accepted, so Edytuj returns true.
    accept();
}

void TeSprawa::bNowyTerminClick()
{
    // The proposed time is the present moment passed through DopasujTermin. The entry is given the
    // case when created but is not yet in its list, so until Add this method is responsible for it
    // and deletes it if the edit is cancelled.
    auto* t = TTerminarz::CreateNaDzien(1, DopasujTermin(Now()), sprawa_);
    if (!t->EdytujProsto()) {
        delete t;
        return;
    }
    sprawa_->Terminy()->Add(t);
    Odswiez();
}

void TeSprawa::bNowePismoClick()
{
    // Follows the same path as a new date: the letter is created for the case, edited, and either
    // deleted on cancel or put into the case's list. Adding it before the edit would leave a
    // cancelled letter in the list.
    auto* d = new TDokument(0, sprawa_);
    if (!d->EdytujProsto()) {
        delete d;
        return;
    }
    sprawa_->Pisma()->Add(d);
    Odswiez();
}

void TeSprawa::bDrukujPismoClick() { sgPisma->PrintSelected(); }

void TeSprawa::bZalacznikiClick()
{
    // The link exists as soon as the window is built, so it can be clicked before Wczytaj has set
    // a case.
    if (sprawa_)
        sprawa_->PokazZalaczniki();
}

// Edits the caller's case in place, in a modal window that lives for this call. False means the
// window was closed without Gotowe; whether to store the case is up to the caller.
bool TeSprawa::Edytuj(TSprawa& sprawa)
{
    TeSprawa w(TwoxForm::MainForm);
    w.Wczytaj(&sprawa);
    return w.exec() == QDialog::Accepted;
}

// ---- Module window ----

TeSprawy::TeSprawy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Sprawy"));
    resize(1100, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Nowa sprawa"), b_Dodaj, [this] { bNowaClick(); }, "bNowa");
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    // Fourteen headers and fourteen widths, in the order of the column numbers used in Refill.
    // Column 0, the ordinal number, is not written by the row callback there.
    sg = TabelaBiura(this, "sg",
                   {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("sygnatura"), QStringLiteral("data wpływu"),
                    QStringLiteral("sprawa"), QStringLiteral("klient"), QStringLiteral("termin"), QStringLiteral("rozpoczęto"),
                    QStringLiteral("pism"), QStringLiteral("term."), QStringLiteral("pośw."), QStringLiteral("zakończono"),
                    QStringLiteral("status"), QStringLiteral("opłata")},
                   {32, 80, 100, 80, 220, 200, 80, 80, 44, 44, 44, 80, 110, 90});
    sg->SetNazwaTabeli(QStringLiteral("Sprawy"));
    uklad->addWidget(sg, 1);

    pm = new QMenu(this);
    PozycjaBiura(this, pm, QStringLiteral("Nowa sprawa..."), [this] { bNowaClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    PozycjaBiura(this, pm, QStringLiteral("Edycja"), [this] { bEdycjaClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    PozycjaBiura(this, pm, QStringLiteral("Drukuj"), [this] { bDrukujClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    PozycjaBiura(this, pm, QStringLiteral("Drukuj wykaz"), [this] { bWykazClick(); });
    sg->PopupMenu = pm;
    // Double click and the menu's edit entry share one method, so both require a row and both
    // reload the list.
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdycjaClick(); }); };
}

void TeSprawy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set before Refill, which does nothing while the flag is false. This keeps calls made before
    // the window is first shown from loading data.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeSprawy::Refill()
{
    if (!pokazany_)
        return;
    // Both ends of the period start at 0 and are filled by reference, so they are defined whatever
    // the main window supplies. A missing filter field likewise gives an empty text.
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    const QString filtr = GlownyFiltr ? GlownyFiltr->text() : QString();
    TwoxTempList lista;
    // the period decides, archived cases included
    TSprawa::LoadSprawy(&lista, filtr, true, od, do_);
    WypelnijTabeleKlasy(&TSprawa::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // The grid passes rows as the common base type; an object that is not
                            // a case leaves its cells unwritten.
                            auto* s = dynamic_cast<TSprawa*>(obj);
                            if (!s)
                                return;
                            g->PutText(row, 1, s->Numer());
                            g->PutText(row, 2, s->Sygnatura());
                            g->PutDate(row, 3, s->DataWplywu());
                            g->PutText(row, 4, s->Opis());
                            g->PutText(row, 5, sprKlient(s));
                            g->PutDate(row, 6, s->Termin());
                            g->PutDate(row, 7, s->Rozpoczeto());
                            // the counts show 0 too: a case without letters says so
                            g->PutVariant(row, 8, qlonglong(s->IlePism()));
                            // The cast gives the variant one integer type, whatever type the
                            // counter returns.
                            g->PutVariant(row, 9, qlonglong(s->IleTerminow()));
                            g->PutVariant(row, 10, qlonglong(s->IlePoswiadczen()));
                            g->PutDate(row, 11, s->Zakonczono());
                            g->PutText(row, 12, s->Status());
                            g->PutCurrency(row, 13, s->Oplata(), pfZlGr);
                        },
                        this);
}

void TeSprawy::bNowaClick()
{
    // The reload follows whether or not the new case was confirmed. A case outside the period or
    // the filter is stored but not listed.
    DodajIPokaz(sg, BazaSpraw(), new TSprawa(), false);
    Refill();
}

void TeSprawy::bEdycjaClick()
{
    // Comes first so that, with no row chosen, the user is told what to select before any editing
    // starts.
    WymagajWiersza(sg, QStringLiteral("sprawę"));
    EdytujWybrany(sg);
    Refill();
}

void TeSprawy::bDrukujClick()
{
    WymagajWiersza(sg, QStringLiteral("sprawę"));
    // Prints the case itself, through its own Drukuj, and not its row in the grid. The class
    // passed to RequireObject and the cast both make sure that the object is a TSprawa.
    if (auto* s = dynamic_cast<TSprawa*>(sg->RequireObject(&TSprawa::StaticClass())))
        s->Drukuj();
}

// Prints the grid as it stands, so the printout holds the cases of the last Refill.
void TeSprawy::bWykazClick() { DrukujTabele(sg, QStringLiteral("Sprawy"), 1); }
