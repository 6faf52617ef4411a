/*
 * Shows the consignment register as a grid and edits one agreement in a modal window. The
 * register's Refill takes a text filter and a period, loads the matching items into a temporary
 * list and writes them to the grid row by row. The buttons and menu entries that change an item
 * end in another Refill, so the grid is rebuilt from the stores rather than patched. The agreement
 * window works in two steps: Wczytaj binds an item and fills the fields, then bGotoweClick writes
 * them back to that same item, so Wczytaj has to come first.
 */
#include "modules/office/ui/TeKomis.h"
#include "modules/office/ui/woxOknaBiura.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "modules/office/wox_dm_Komis.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ---- Agreement window ----

TeKomis_Umowa::TeKomis_Umowa(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Umowa komisowa"));
    resize(980, 640);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    // the consignor's panel heads itself "Dane kontrahenta:"
    frame = new TWoxPanelDane(this);
    // The identity, address, account and contact kinds are asked for explicitly here, while the
    // buyer's panel below keeps its own default set.
    frame->setObjectName(QStringLiteral("frame"));
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneKonto, daneTelef, daneEmail}));
    lewa->addWidget(frame, 1);
    frameNabywca = new TWoxPanelDane(this);
    frameNabywca->setObjectName(QStringLiteral("frameNabywca"));
    frameNabywca->SetMemoLabelCaption(QStringLiteral("Dane nabywcy:"));
    lewa->addWidget(frameNabywca, 1);
    lewa->addWidget(new QLabel(QStringLiteral("Nazwa towaru:"), this));
    eNazwa = new QLineEdit(this);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    lewa->addWidget(eNazwa);
    lewa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    eUwagi = new QPlainTextEdit(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    lewa->addWidget(eUwagi, 1);
    uklad->addLayout(lewa, 1);
    auto* prawa = new QVBoxLayout;
    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    prawa->addWidget(uf, 1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    prawa->addWidget(bGotowe, 0, Qt::AlignRight);
    uklad->addLayout(prawa, 1);
    // The handler runs inside RunHandler, like the others in these windows, so a check that stops
    // bGotoweClick halfway leaves the window open: accept() is its last step.
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// Keeps a plain pointer to the item and does not own it, so the item must outlive the window. The
// property grid is bound to the item's fields by name; the name and remarks are copied into
// widgets here and copied back by hand in bGotoweClick. A new plain widget therefore needs a line
// in both methods.
void TeKomis_Umowa::Wczytaj(TKomis* k)
{
    komis_ = k;
    frame->SetDane(k->Komitent());
    frameNabywca->SetDane(k->DaneNabywcy());
    eNazwa->setText(k->Nazwa());
    eUwagi->setPlainText(k->Uwagi());
    // Clearing first keeps a second Wczytaj from adding the same rows again, still bound to the
    // previous item.
    uf->ClearItems();
    // Fields are given as text, so the compiler does not notice a misspelt or renamed one.
    // Captions are decoded as UTF-8 because they hold Polish letters; field names are plain
    // Latin-1.
    auto p = [&](const char* napis, const char* pole, TwoxPropKind kind, bool tylkoOdczyt = false) {
        uf->AddProp(QString::fromUtf8(napis), k, QString::fromLatin1(pole), kind, tylkoOdczyt);
    };
    p("Data przyjęcia", "DataPrzyjecia", pkDataStosunek);
    p("Wartość przedmiotu", "Wartosc", pkCurrency);
    p("Stawka VAT", "StawkaVAT", pkCurrency);
    p("Numer umowy", "NumerUmowy", pkString);
    p("Termin umowy", "TerminUmowy", pkDataTermin);
    p("Cena sprzedaży", "Cena", pkCurrency);
    p("- z tego dla komitenta", "DlaKomitenta", pkCurrency);
    p("Można obniżyć cenę", "MoznaObnizycCene", pkBoolean);
    p("Cena obniżona", "CenaObnizona", pkCurrency);
    p("- z tego dla komitenta", "DlaKomitentaObniozone", pkCurrency);
    p("Obniżono cenę", "ObnizonoCene", pkBoolean);
    p("data obniżenia ceny", "DataObnizeniaCeny", pkDataStosunek);
    p("Sprzedany", "Sprzedany", pkBoolean);
    p("data sprzedaży", "DataSprzedazy", pkDataStosunek);
    p("sprzedano za cenę", "SprzedanoZaCene", pkCurrency);
    p("- z tego dla komitenta", "DlaKomitentaZeSprzedazy", pkCurrency);
    p("numer faktury FVM", "NumerFaktury", pkString);
    // This row is for reading: the buyer is entered in frameNabywca, and a second editable place
    // would compete with it.
    p("Nabywca", "Nabywca", pkString, true);
    p("Zwrócony", "Zwrocony", pkBoolean);
    p("data zwrotu", "DataZwrotu", pkDataStosunek);
    uf->Rebuild();
}

// The grid's pending edits are applied first because the date check and the numbering below read
// the item, not the widgets. Without that they would judge the values from before the user's last
// typing.
void TeKomis_Umowa::bGotoweClick()
{
    uf->ApplyEdits();
    WymagajDatyWykazu(komis_->DataPrzyjecia(), QStringLiteral("Data przyjęcia"), QStringLiteral("Komis"));
    // A number is drawn just for an agreement that is not yet in a store and has its number left
    // blank. A typed number stays, and an agreement already stored keeps what it has, even when
    // that is empty.
    if (komis_->HasNoStore() && komis_->NumerUmowy().isEmpty())
        komis_->SetNumerUmowy(komis_->GetKolejnyNumer());
    if (frame->Dane())
        komis_->SetOdbiorca(frame->Dane());
    // An empty buyer panel is skipped, so an unsold item does not get a blank buyer written into
    // it. Filled data are copied into the item's own buyer record through AssignFrom, whereas the
    // consignor above is handed over with SetOdbiorca.
    if (frameNabywca->Dane() && !IsDaneEmpty(frameNabywca->Dane()))
        komis_->NabywcaDoEdycji()->AssignFrom(*frameNabywca->Dane());
    // every agreement confirmed here is sold under the second-hand goods procedure
    komis_->SetMarza_Uzywane(true);
    // The other three margin kinds are switched off together with setting this one, so of the four
    // flags exactly one is left on, whatever the item carried before.
    komis_->SetMarza_BiuraPodrozy(false);
    komis_->SetMarza_DzielaSztuki(false);
    komis_->SetMarza_Antyki(false);
    komis_->SetNazwa(eNazwa->text());
    komis_->SetUwagi(eUwagi->toPlainText());
    accept();
}

// Runs the window modally on the stack and returns true when bGotoweClick reached accept().
// Closing it any other way gives false, and the name, remarks and margin flags are then not
// written.
bool TeKomis_Umowa::Edytuj(TKomis& komis)
{
    TeKomis_Umowa w(TwoxForm::MainForm);
    w.Wczytaj(&komis);
    return w.exec() == QDialog::Accepted;
}

// ---- Register ----

std::function<QString()> TeKomis::TekstFiltru;
// Optional replacements for the main bar's period. Each is consulted separately in Refill, so
// setting one leaves the other bound still coming from the bar.
std::function<TDateTime()> TeKomis::DataOd;
std::function<TDateTime()> TeKomis::DataDo;

TeKomis::TeKomis(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Komis"));
    resize(1100, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto przycisk = [&](const QString& napis, const char* nazwa, std::function<void()> akcja) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        // The action is captured by value because the button outlives this constructor, while the
        // akcja parameter is gone as soon as the helper returns.
        connect(b, &QPushButton::clicked, this, [akcja] { RunHandler(akcja); });
        pasek->addWidget(b);
    };
    przycisk(QStringLiteral("Nowa umowa komisowa"), "bNowa", [this] { bNowaClick(); });
    przycisk(QStringLiteral("Zwróć"), "bZwroc", [this] { bZwrocClick(); });
    przycisk(QStringLiteral("Sprzedaj na fakturę VAT marża"), "bSprzedaj", [this] { bSprzedajClick(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Rejestr komisu"));
    // The count, the headers, the widths and the column numbers used in Refill describe the same
    // 17 columns, 0 to 16. Adding or moving a column means changing all four.
    sg->SetColCount(17);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("termin"), QStringLiteral("numer"),
                          QStringLiteral("przedmiot"), QStringLiteral("wartość"), QStringLiteral("cena"),
                          QStringLiteral("cena ob."), QStringLiteral("obiżono"), QStringLiteral("data obniż."),
                          QStringLiteral("marża"), QStringLiteral("dla komit."), QStringLiteral("komitent"),
                          QStringLiteral("sprzedano"), QStringLiteral("data sprzed."), QStringLiteral("zwrócono"),
                          QStringLiteral("data zwrotu")});
    const int szer[] = {32, 80, 80, 100, 160, 90, 80, 80, 60, 80, 80, 80, 160, 60, 80, 60, 80};
    for (int i = 0; i < 17; ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = {}) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Nowa umowa"), [this] { bNowaClick(); }, QKeySequence(Qt::Key_Insert));
    // The row check comes before editing, and Refill afterwards picks up changes that may move the
    // item out of the period or the filter.
    pozycja(QStringLiteral("Edytuj"), [this] { WymagajWiersza(sg, QStringLiteral("umowę")); EdytujWybrany(sg); Refill(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(QStringLiteral("Drukuj umowę komisu"), [this] { WymagajWiersza(sg, QStringLiteral("umowę")); sg->PrintSelected(); }, QKeySequence(Qt::CTRL | Qt::Key_U));
    pozycja(QStringLiteral("Sprzedaj przedmiot na fakturę"), [this] { bSprzedajClick(); }, QKeySequence(Qt::CTRL | Qt::Key_F));
    pozycja(QStringLiteral("Zwróć komitentowi"), [this] { bZwrocClick(); });
    pozycja(QStringLiteral("Drukuj wykaz umów"), [this] {
        // There may be no default user; the heading then gets null data instead of the pointer
        // being dereferenced here.
        TUzytkownik* u = DomyslnyUzytkownik();
        DrukujTabele(sg, DaneKrotkoHtml(u ? u->Dane() : nullptr), 1);
    }, QKeySequence(Qt::CTRL | Qt::Key_P));
    sg->PopupMenu = pm;
    // the list's print, PDF, mail and list labels, bound to the grid and its menu
    TWoxPanelGrida::NadListe(this, uklad, sg, pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); Refill(); }); };
}

void TeKomis::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The flag must be set before Refill, which returns at once without it. Every show event
    // reloads the list, so changes made elsewhere appear when the window comes back.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

// Does nothing until the window has been shown, which spares a load of the stores for a window
// nobody sees yet.
void TeKomis::Refill()
{
    if (!pokazany_)
        return;
    // The hook wins, then the main window's filter field, then an empty text, so the register also
    // works with no main window.
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    auto* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
    // Each bound is resolved in the same order, hook, bar, then 0. With neither a hook nor a main
    // window the loader receives 0 for both.
    const TDateTime od = DataOd ? DataOd() : belka ? belka->GetDataOd() : 0;
    const TDateTime doDnia = DataDo ? DataDo() : belka ? belka->GetDataDo() : 0;
    TwoxTempList lista;
    WczytajKomis(lista, filtr, od, doDnia);
    WypelnijTabeleKlasy(&TKomis::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // An object of another class leaves these cells unwritten. Column 0,
                            // the row number, is not filled by this callback.
                            auto* k = dynamic_cast<TKomis*>(obj);
                            if (!k)
                                return;
                            // Flags are shown as TAK or a blank cell, so a set flag stands out in
                            // the column.
                            auto tak = [](bool b) { return b ? QStringLiteral("TAK") : QString(); };
                            g->PutDate(row, 1, k->DataPrzyjecia());
                            g->PutDate(row, 2, k->TerminUmowy());
                            g->PutText(row, 3, k->NumerUmowy());
                            g->PutText(row, 4, k->Nazwa());
                            g->PutCurrency(row, 5, k->Wartosc(), pfCurrency);
                            g->PutCurrency(row, 6, k->Cena(), pfZlGr);
                            g->PutCurrency(row, 7, k->CenaObnizona(), pfZlGr);
                            g->PutText(row, 8, tak(k->ObnizonoCene()));
                            g->PutDate(row, 9, k->DataObnizeniaCeny());
                            g->PutCurrency(row, 10, k->Marza(), pfZlGr);
                            g->PutCurrency(row, 11, k->BiezacaKwotaKomitenta(), pfZlGr);
                            g->PutText(row, 12, SafeDaneNazwa(k->Komitent()));
                            g->PutText(row, 13, tak(k->Sprzedany()));
                            g->PutDate(row, 14, k->DataSprzedazy());
                            g->PutText(row, 15, tak(k->Zwrocony()));
                            g->PutDate(row, 16, k->DataZwrotu());
                        },
                        this);
}

void TeKomis::bNowaClick()
{
    // The new item is passed on at once and no pointer to it is kept here. Refill then applies the
    // period and filter again, so an agreement dated outside the period is not listed even though
    // it was added.
    DodajIPokaz(sg, BazaKomisu(), new TKomis(), false);
    Refill();
}

namespace {

// The selected item; without one the user is told to pick it.
TKomis* komWybrany(TwoxGrid* sg)
{
    // The cast gives null both for no current row and for an object of another class; callers have
    // to test the result, as the message alone does not stop them.
    auto* k = dynamic_cast<TKomis*>(sg->CurrentObject());
    if (!k)
        MsgInfo(QStringLiteral("Zaznacz na liście umowę komisową."));
    return k;
}

} // namespace

void TeKomis::bSprzedajClick()
{
    auto* k = komWybrany(sg);
    if (!k)
        return;
    // The outcome of the check is not tested here, so an exception from it is the one way it can
    // hold back the sale. It must stay ahead of the invoice step.
    k->SprawdzSprzedaz();
    k->SprzedajNaFakture();
    Refill();
}

void TeKomis::bZwrocClick()
{
    auto* k = komWybrany(sg);
    if (!k)
        return;
    // Checked before the question, so the user is not asked to confirm a return that the check
    // then refuses. Answering no leaves both the item and the list untouched.
    k->SprawdzZwrot();
    if (!MsgAskJoin({QStringLiteral("Czy odnotować zwrot nie sprzedanego towaru komitentowi?"), QStringLiteral("\r\n"),
                     k->NumerUmowy(), k->Nazwa()}))
        return;
    k->OdnotujZwrot();
    Refill();
}
