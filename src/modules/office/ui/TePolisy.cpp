/*
 * Shows the insurance policies as a filtered list and opens one policy at a time for editing in a
 * modal window. In the list window, Refill collects the policies that pass the text filter, the
 * period and the chosen view, and the actions then work on the grid's current row. The policy
 * window holds a bare pointer set by Wczytaj, which must run before its grids or buttons are used.
 * The text boxes, property grid and client panel are written back on "Gotowe", while the six
 * sublists change as soon as an item dialog is confirmed, after which Odswiez rebuilds both grids.
 */
#include "modules/office/ui/TePolisy.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxFilters.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxIndeks.h"
#include "core/woxKwoty.h"
#include "core/woxWspolne.h"
#include "documents/woxWplaty.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/ui/woxOknaBiura.h"
#include "modules/office/wox_dm_polisy.h"
#include "registers/woxKontrahent.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"

#include <QComboBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// A zero date means no date here and gives an empty text instead of the formatted start of the
// calendar.
QString polOknoDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// Both grids of the policy window share this layout. polWypelnij writes by column number, 1 for
// the date up to 4 for the sum, so a column moved here must be moved there as well.
TwoxGrid* polSiatka(QWidget* rodzic, const QString& nazwa)
{
    auto* g = new TwoxGrid(rodzic);
    g->setObjectName(nazwa);
    g->SetColCount(5);
    g->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("nazwa"),
                         QStringLiteral("suma")});
    const int szer[] = {32, 80, 90, 240, 90};
    for (int i = 0; i < 5; ++i)
        g->SetColWidth(i, szer[i]);
    g->Loaded();
    return g;
}

// The rows of the lists, each from its record's index entry; a record without a title is named
// by its list's kind of record (the user sees no class names).
void polWypelnij(TwoxGrid* g, std::initializer_list<std::pair<TWoxList*, const char*>> listy, QWidget* okno)
{
    // Records from several lists are merged into one temporary list, and the hash remembers by
    // pointer which kind each came from, because the row writer is handed only the object.
    TwoxTempList lista;
    QHash<const T_WoxBaseObject*, QString> rodzaje;
    for (const auto& [l, rodzaj] : listy)
        for (int i = 0; i < l->Count(); ++i)
            if (auto* o = l->GetItem(i); o && !o->GetUsuniety()) {
                lista.DodajObiekt(o, false);
                rodzaje.insert(o, QString::fromUtf8(rodzaj));
            }
    // The row writer captures the hash by value, so it does not depend on this function's local
    // variable still being alive when it is called.
    WypelnijTabele(g, &lista, 0, false,
                   [rodzaje](T_WoxGrid* grid, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       if (!obj)
                           return;
                       // A record without an index entry still has its row, but columns 1 to 4 are
                       // not written.
                       TIndeks* ix = obj->GetIndeks();
                       if (!ix)
                           return;
                       grid->PutDate(row, 1, ix->Data);
                       grid->PutText(row, 2, ix->Numer);
                       grid->PutText(row, 3, ix->Tytul.isEmpty() ? rodzaje.value(obj) : ix->Tytul);
                       grid->PutCurrency(row, 4, ix->Kwota, pfCurrency);
                   },
                   okno);
}

} // namespace

// ---- Dialogs of the lists' items ----

bool EdytujSkladnikPolisy(TMikroSkladnik& s)
{
    // The labels and the fields do not share names: the percentage is kept in Ilosc and the amount
    // it is taken from in Stawka. A component of 5% on 1000 is therefore Ilosc 5 and Stawka 1000,
    // and the setters below must keep the same pairing.
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Składnik");
    a.Label1 = QStringLiteral("Tytułem");
    a.Text1 = s.Tytulem();
    a.Label2 = QStringLiteral("Uwagi");
    a.Text2 = s.Uwagi();
    a.AmountLabel1 = QStringLiteral("#Stawka %");
    a.Amount1 = s.Ilosc();
    a.AmountLabel2 = QStringLiteral("Od kwoty");
    a.Amount2 = s.Stawka();
    a.AmountLabel3 = QStringLiteral("Stawka kwotowa");
    a.Amount3 = s.StalaKwota();
    a.IntLabel1 = QStringLiteral("Zwyżka/zniżka %");
    // The dialog takes this percentage as an integer, so a fractional value is rounded before it
    // is shown, and confirming stores the whole number.
    a.Int1 = ZaokraglijInt(s.ZwyzkaZnika().toDouble());
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    // Leaving before the first setter keeps the record untouched when the dialog is declined.
    if (!w.ok)
        return false;
    s.SetTytulem(w.text1);
    s.SetUwagi(w.text2);
    s.SetIlosc(w.amount1);
    s.SetStawka(w.amount2);
    s.SetStalaKwota(w.amount3);
    s.SetZwyzkaZnika(Currency::fromInt(w.int1));
    return true;
}

// Works on copies of the fields inside the dialog's arguments and writes them back only after
// confirmation, as EdytujSkladnikPolisy does.
bool EdytujObiektPolisy(TObiektPolisy& o)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Obiekt");
    a.Label1 = QStringLiteral("Nazwa");
    a.Text1 = o.Nazwa();
    a.AmountLabel1 = QStringLiteral("Wartość");
    a.Amount1 = o.Wartosc();
    a.Label2 = QStringLiteral("Opis");
    a.Text2 = o.OpisObiektu();
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return false;
    o.SetNazwa(w.text1);
    o.SetWartosc(w.amount1);
    o.SetOpisObiektu(w.text2);
    return true;
}

// ---- Policy window ----

TePolisa::TePolisa(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Polisa"));
    resize(1000, 640);
    auto* uklad = new QHBoxLayout(this);
    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    uf->setMinimumWidth(340);
    uklad->addWidget(uf, 2);

    auto* prawa = new QVBoxLayout;
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    prawa->addWidget(frame, 2);
    prawa->addWidget(new QLabel(QStringLiteral("Treść ubezpieczenia:"), this));
    eTresc = new QPlainTextEdit(this);
    eTresc->setObjectName(QStringLiteral("eTresc"));
    prawa->addWidget(eTresc, 1);
    prawa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    eUwagi = new QPlainTextEdit(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    prawa->addWidget(eUwagi, 1);

    auto* pasek1 = new QHBoxLayout;
    // The flag passed by these four labels picks the target list: false for Raty, true for
    // Prowizje. Both lists are shown together in sgF.
    EtykietaBiura(this, pasek1, nullptr, QStringLiteral("Rata"), b_Dodaj, [this] { bRataClick(false); });
    EtykietaBiura(this, pasek1, nullptr, QStringLiteral("Raty"), b_Dodaj, [this] { bRatyClick(false); });
    EtykietaBiura(this, pasek1, nullptr, QStringLiteral("Prowizja"), b_Dodaj, [this] { bRataClick(true); });
    EtykietaBiura(this, pasek1, nullptr, QStringLiteral("Prowizje"), b_Dodaj, [this] { bRatyClick(true); });
    pasek1->addStretch(1);
    prawa->addLayout(pasek1);
    sgF = polSiatka(this, QStringLiteral("sgF"));
    prawa->addWidget(sgF, 2);

    auto* pasek2 = new QHBoxLayout;
    EtykietaBiura(this, pasek2, nullptr, QStringLiteral("Ryzyko"), b_Dodaj, [this] { bRyzykoClick(); });
    EtykietaBiura(this, pasek2, nullptr, QStringLiteral("Obiekt"), b_Dodaj, [this] { bObiektClick(); });
    EtykietaBiura(this, pasek2, nullptr, QStringLiteral("Osoba"), b_Dodaj, [this] { bOsobaClick(); });
    EtykietaBiura(this, pasek2, nullptr, QStringLiteral("Dokument"), b_Dodaj, [this] { bDokumentClick(); });
    // The window can be constructed without a policy, hence the test before the pointer is used.
    EtykietaBiura(this, pasek2, nullptr, QStringLiteral("Załączniki"), b_Zmien, [this] {
        if (polisa_)
            polisa_->PokazZalaczniki();
    });
    pasek2->addStretch(1);
    prawa->addLayout(pasek2);
    sg = polSiatka(this, QStringLiteral("sg"));
    prawa->addWidget(sg, 2);

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 3);

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Both grids share one handler, which is given the clicked grid so that it takes the current
    // object from the right one.
    sg->OnDblClick = [this](TwoxGrid* g) { RunHandler([this, g] { EdytujWiersz(g); }); };
    sgF->OnDblClick = [this](TwoxGrid* g) { RunHandler([this, g] { EdytujWiersz(g); }); };
}

// Keeps only the address of the policy, so the record must outlive the window's use of it. The
// pointer is set first because Odswiez, called at the end, reads the sublists through it.
void TePolisa::Wczytaj(TPolisa* p)
{
    polisa_ = p;
    eTresc->setPlainText(p->Tresc());
    eUwagi->setPlainText(p->Uwagi());
    frame->SetDane(p->Klient());
    uf->ClearItems();
    // The property is named by a string, so the compiler will not notice if a property of the
    // policy is renamed; the second argument of each call below has to follow such a change.
    auto s = [&](const char* napis, const char* pole, TwoxPropKind kind) {
        uf->AddProp(QString::fromUtf8(napis), p, QString::fromLatin1(pole), kind, false);
    };
    s("Towarzystwo", "Towarzystwo", pkString);
    s("Numer", "Numer", pkString);
    s("Sprzedana", "Sprzedana", pkBoolean);
    s("data wystawienia", "DataWystawienia", pkData);
    s("ochrona od", "TerminOd", pkData);
    s("ochrona do", "TerminDo", pkData);
    s("bezterminowa", "Bezterminowa", pkBoolean);
    s("Rodzaj polisy", "Rodzaj", pkString);
    s("Typ polisy", "TypPolisy", pkString);
    s("Przedmiot ubezpieczenia", "Przedmiot", pkString);
    s("Wznowienie", "Wznowienie", pkBoolean);
    s("numer wznowiony", "NumerWznowiony", pkString);
    s("Wznowiona", "BylaWznowiona", pkBoolean);
    s("numer wznawiający", "WznowionaNumerem", pkString);
    s("Wniosek", "NumerWniosku", pkString);
    s("data wniosku", "DataWyslaniaWniosku", pkDataStosunek);
    s("Przesłana towarzystwu", "PrzeslanaTowarzystwu", pkBoolean);
    s("data przesłania", "DataPrzeslaniaTowarzystwu", pkDataStosunek);
    s("Agent", "Agent", pkString);
    s("Wydana agentowi", "WydanaAgentowi", pkBoolean);
    s("data wydania", "DataWydaniaPracownikowi", pkDataStosunek);
    s("Anulowana", "Anulowana", pkBoolean);
    s("data anulowania", "DataAnulowania", pkDataStosunek);
    s("Druk otrzymano", "DrukOtrzymano", pkDataStosunek);
    // Rebuilt once, after the whole set of rows has been added.
    uf->Rebuild();
    Odswiez();
}

// Insured matter goes to sg and money to sgF. The kind given beside each list is what the user
// sees for a record with no title, for example "Rata" for an untitled instalment.
void TePolisa::Odswiez()
{
    polWypelnij(sg, {{polisa_->Skladniki(), "Składnik"}, {polisa_->Obiekty(), "Obiekt"}, {polisa_->Osoby(), "Osoba"},
                     {polisa_->Dokumenty(), "Dokument"}},
                this);
    polWypelnij(sgF, {{polisa_->Raty(), "Rata"}, {polisa_->Prowizje(), "Prowizja"}}, this);
}

// The grid's edits are applied first because the date check reads DataWystawienia from the policy;
// in the other order it would test the old date. accept comes last, so the window closes as
// confirmed only when the steps before it have completed.
void TePolisa::bGotoweClick()
{
    uf->ApplyEdits();
    WymagajDatyWykazu(polisa_->DataWystawienia(), QStringLiteral("data wystawienia"), QStringLiteral("Polisy"));
    // With no client in the panel the policy keeps the one it had.
    if (frame->Dane())
        polisa_->SetOdbiorca(frame->Dane());
    polisa_->SetTresc(eTresc->toPlainText());
    polisa_->SetUwagi(eUwagi->toPlainText());
    accept();
}

// The new receivable is edited before it joins a list, so a declined dialog only has to delete it
// and the policy never holds a half-filled entry. Once added it must not be deleted here.
void TePolisa::bRataClick(bool prowizja)
{
    auto* n = new TNaleznosc(0, polisa_);
    if (!n->EdytujProsto()) {
        delete n;
        return;
    }
    (prowizja ? polisa_->Prowizje() : polisa_->Raty())->Add(n);
    Odswiez();
}

void TePolisa::bRatyClick(bool prowizje)
{
    // Generating a series is meant for an empty list only. There is no return after the message,
    // so the method relies on MsgErrorAbort to leave it.
    if ((prowizje ? polisa_->Prowizje() : polisa_->Raty())->Count() > 0)
        MsgErrorAbort(prowizje ? QStringLiteral("Już są wprowadzone prowizje!") : QStringLiteral("Już są wprowadzone składki!"));
    TwoxFlexInputBoxArgs a;
    a.Caption = prowizje ? QStringLiteral("Wprowadź prowizje") : QStringLiteral("Wprowadź raty");
    a.IntLabel1 = prowizje ? QStringLiteral("Ilość prowizji") : QStringLiteral("Ilość rat");
    // With the defaults 2 and 6 the dialog proposes two payments half a year apart, the first on
    // the policy's issue date. The amount has no default.
    a.Int1 = 2;
    a.IntLabel2 = prowizje ? QStringLiteral("Kolejne prowizje co ile miesięcy") : QStringLiteral("Kolejne raty co ile miesięcy");
    a.Int2 = 6;
    a.AmountLabel1 = prowizje ? QStringLiteral("Kwota prowizji") : QStringLiteral("Kwota raty składki");
    a.DateLabel1 = prowizje ? QStringLiteral("Data pierwszej prowizji") : QStringLiteral("Data pierwszej raty składki");
    a.Date1 = polisa_->DataWystawienia();
    if (!prowizje)
        a.CheckLabel1 = QStringLiteral("Pierwsza składka zapłacona");
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return;
    // The first argument is the reverse of this method's flag: true generates premiums, false
    // commissions. The "paid" tick is offered only for premiums, and it is masked here too, so
    // commissions are always generated with false.
    polisa_->GenerujRaty(!prowizje, w.int1, w.int2, w.amount1, w.date1, !prowizje && w.check1);
    Odswiez();
}

// This method and the three after it follow the same course as bRataClick: create, edit, then
// delete if declined or add and refresh. They differ only in the record's type and the list that
// receives it.
void TePolisa::bRyzykoClick()
{
    // a component with a value, which the policy's sum counts
    auto* s = new TMikroSkladnik(0, polisa_);
    if (!s->EdytujProsto()) {
        delete s;
        return;
    }
    polisa_->Skladniki()->Add(s);
    Odswiez();
}

void TePolisa::bObiektClick()
{
    auto* o = new TObiektPolisy(0, polisa_);
    if (!o->EdytujProsto()) {
        delete o;
        return;
    }
    polisa_->Obiekty()->Add(o);
    Odswiez();
}

// An insured person is an ordinary TKontrahent record, the same type the contractor register
// header declares, here created with the policy as its second argument.
void TePolisa::bOsobaClick()
{
    auto* k = new TKontrahent(0, polisa_);
    if (!k->EdytujProsto()) {
        delete k;
        return;
    }
    polisa_->Osoby()->Add(k);
    Odswiez();
}

void TePolisa::bDokumentClick()
{
    auto* d = new TDokument(0, polisa_);
    if (!d->EdytujProsto()) {
        delete d;
        return;
    }
    polisa_->Dokumenty()->Add(d);
    Odswiez();
}

// The cast gives null when no row is current or the object is of another type, and then nothing is
// edited. The grids are refreshed in either case, also after a declined dialog.
void TePolisa::EdytujWiersz(TwoxGrid* grid)
{
    if (auto* o = dynamic_cast<TWoxCommonObject*>(grid->CurrentObject()))
        o->EdytujProsto();
    Odswiez();
}

// Runs the window modally on the caller's own record, not on a copy. False means the window was
// closed without "Gotowe"; sublist items confirmed in the meantime are already in the policy and
// are not taken back here.
bool TePolisa::Edytuj(TPolisa& polisa)
{
    TePolisa w(TwoxForm::MainForm);
    w.Wczytaj(&polisa);
    return w.exec() == QDialog::Accepted;
}

// ---- Module window ----

std::function<QString()> TePolisy::TekstFiltru;
// These two hooks are static, so setting one affects every window of this class. An empty one
// makes Refill turn to the main window, and if that has no filter or bar either, the list is not
// limited by it.
std::function<bool(TDateTime)> TePolisy::WOkresie;

TePolisy::TePolisy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Polisy"));
    resize(1000, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    EtykietaBiura(this, pasek, nullptr, QStringLiteral("Nowa polisa"), b_Dodaj, [this] { bNowaClick(); });
    EtykietaBiura(this, pasek, nullptr, QStringLiteral("Wykaz"), b_Drukuj, [this] { bWykazClick(); });
    bWznow = EtykietaBiura(this, pasek, nullptr, QStringLiteral("Wznów"), b_Zmien, [this] { bWznowClick(); });
    bArkusz = EtykietaBiura(this, pasek, nullptr, QStringLiteral("Arkusz"), b_Drukuj, [this] { bArkuszClick(); });
    pm = new QMenu(this);
    // An empty action gives an entry with no connection, used below for the two disabled ones. The
    // action is captured by value, since the parameter is gone by the time the user picks the
    // entry.
    auto pozycja = [&](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        if (akcja)
            connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pozycja(QStringLiteral("Nowa polisa..."), [this] { bNowaClick(); });
    pozycja(QStringLiteral("Zmień"), [this] { bZmienClick(); });
    pozycja(QStringLiteral("Wznów"), [this] { bWznowClick(); });
    pozycja(QStringLiteral("Drukuj arkusz polisy"), [this] { bArkuszClick(); });
    pozycja(QStringLiteral("Przypomnienie SMS"), [this] { bSMSClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz polis..."), [this] { bWykazClick(); });
    pozycja(QStringLiteral("Rozliczenie prowizji..."), {})->setEnabled(false);
    pozycja(QStringLiteral("Raporty »"), {})->setEnabled(false);
    // Opens at the cursor the same menu that the grid uses as its context menu, so an entry added
    // to pm appears in both places.
    auto* wiecej = EtykietaBiura(this, pasek, nullptr, QStringLiteral("Więcej"), b_Dalej, [this] { pm->popup(QCursor::pos()); });
    wiecej->setObjectName(QStringLiteral("bWiecej"));
    pasek->addStretch(1);
    cbJakie = new QComboBox(this);
    cbJakie->setObjectName(QStringLiteral("cbJakie"));
    cbJakie->setToolTip(QStringLiteral("wszystkie rodzaje"));
    // Refill chooses by position in this list, so an entry inserted in the middle shifts the case
    // numbers there. The dashes are ordinary items and take up positions 2 and 8; choosing one
    // gives the same rows as "wszystkie".
    cbJakie->addItems({QStringLiteral("wszystkie"), QStringLiteral("sprzedane"), QStringLiteral("-"),
                       QStringLiteral("wznowione"), QStringLiteral("wygasłe"), QStringLiteral("nie sprzedane"),
                       QStringLiteral("anulowane"), QStringLiteral("aktywne"), QStringLiteral("-"),
                       QStringLiteral("do wznowienia - wystawione w okresie"),
                       QStringLiteral("do wznowienia w danym okresie")});
    pasek->addWidget(cbJakie);
    uklad->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Wykaz polis"));
    sg->SetColCount(10);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("Data"), QStringLiteral("Numer"), QStringLiteral("Klient"),
                          QStringLiteral("Przedmiot"), QStringLiteral("Suma"), QStringLiteral("Od"), QStringLiteral("Do"),
                          QStringLiteral("Raty składki"), QStringLiteral("Najbliższa rata")});
    const int szer[] = {32, 80, 100, 200, 160, 90, 80, 90, 90, 90};
    for (int i = 0; i < 10; ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    sg->OnClick = [this](QObject*) { sgClick(); };
    // Connected after the items are in place, because adding the first item to an empty combo box
    // already moves its index from -1 to 0 and emits this signal.
    connect(cbJakie, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Refill(); }); });
    bWznow->setEnabled(false);
    bArkusz->setEnabled(false);
}

// The flag has to be set before Refill, which does nothing until the window has been shown. Each
// later show event fills the list again, so it picks up changes made elsewhere.
void TePolisy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TePolisy::Refill()
{
    if (!pokazany_)
        return;
    // The hook goes first, then the main window's filter field, then an empty text, which lets
    // every policy through.
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    std::function<bool(TDateTime)> okres = WOkresie;
    // The bar is asked about whole days: floor drops the time, so 45000.75 is tested as 45000. A
    // hook, by contrast, receives the date as stored. If okres stays empty, the tests below treat
    // every date as inside the period.
    if (!okres && GlowneOkno() && GlowneOkno()->belka)
        okres = [b = GlowneOkno()->belka](TDateTime d) { return b->WOkresie(std::floor(d)); };
    const int widok = cbJakie->currentIndex();
    TBazaX1* baza = BazaPolis();
    // Must precede the loop, which takes its range from Count.
    baza->WczytajJesliTrzeba();
    TwoxTempList lista;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* p = dynamic_cast<TPolisa*>(baza->GetItem(i));
        if (!p || p->GetUsuniety())
            continue;
        // The filter may match either the policy or its client, so typing a client's name finds
        // the policies; the client is tried only when the policy itself does not match.
        if (!filtr.isEmpty() && !p->PasujeDoFiltra(filtr) && !MatchesDane(filtr, *p->Klient()))
            continue;
        bool bierz = true;
        // The last view is the only one that sets the period against the end of cover; the others
        // use the issue date. A policy issued in March and ending the next February, still due for
        // renewal, appears for February here, but for March under position 9.
        if (widok == 10)
            bierz = p->DoWznowienia() && (!okres || okres(p->TerminDo()));
        else {
            bierz = !okres || okres(p->DataWystawienia());
            // Each view can only narrow the period's result. The views overlap: a policy that is
            // both unsold and cancelled appears under 5 and under 6. Positions without a case keep
            // the whole period.
            switch (widok) {
            case 1: bierz = bierz && p->Sprzedana(); break;
            case 3: bierz = bierz && p->BylaWznowiona(); break;
            case 4: bierz = bierz && p->Wygasla(); break;
            case 5: bierz = bierz && !p->Sprzedana(); break;
            case 6: bierz = bierz && p->Anulowana(); break;
            case 7: bierz = bierz && p->Aktywna(); break;
            case 9: bierz = bierz && p->DoWznowienia(); break;
            default: break;
            }
        }
        if (bierz)
            lista.DodajObiekt(p, false);
    }
    WypelnijTabeleKlasy(&TPolisa::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* p = dynamic_cast<TPolisa*>(obj);
                            if (!p)
                                return;
                            g->PutDate(row, 1, p->DataWystawienia());
                            g->PutText(row, 2, p->Numer());
                            g->PutText(row, 3, SafeDaneNazwa(p->Klient()));
                            g->PutText(row, 4, p->Przedmiot());
                            g->PutCurrency(row, 5, p->SumaPolisy(), pfZlGr);
                            g->PutDate(row, 6, p->TerminOd());
                            // The end date is passed both as a value and as the text to display. A
                            // policy already renewed gets the plain date, any other the text built
                            // by DueDateHtml.
                            KomorkaDaty(g, row, 7, p->TerminDo(),
                                        p->BylaWznowiona() ? polOknoDzien(p->TerminDo()) : DueDateHtml(14, false, p->TerminDo()));
                            g->PutCurrency(row, 8, SumaKwotNaleznosci(p->Raty(), true, 0), pfZlGr);
                            // When no active instalment is found, the last column is left
                            // unwritten.
                            if (auto* n = PierwszaAktywna(p->Raty(), true))
                                g->PutCurrency(row, 9, n->Kwota(), pfZlGr);
                        },
                        this);
    // Refilling may change the current row, so the state of the two labels is worked out again.
    sgClick();
}

// Null when no row is current or the current object is not a policy; callers have to test it.
TPolisa* TePolisy::Wybrana() const { return dynamic_cast<TPolisa*>(sg->CurrentObject()); }

// The sheet needs only a selected policy. Renewal also needs one that is sold, not cancelled and
// not yet renewed, which keeps the label from starting a second renewal of the same policy.
void TePolisy::sgClick()
{
    TPolisa* p = Wybrana();
    bArkusz->setEnabled(p != nullptr);
    bWznow->setEnabled(p && p->Sprzedana() && !p->Anulowana() && !p->BylaWznowiona());
}

void TePolisy::bNowaClick()
{
    DodajIPokaz(sg, BazaPolis(), new TPolisa(), false);
    Refill();
}

TPolisa* TePolisy::Wymagana() const
{
    TPolisa* p = Wybrana();
    if (!p)
        MsgInfo(QStringLiteral("Zaznacz na liście polisę."));
    return p;
}

// Wymagana serves here only as a check with a message; EdytujWybrany is given the grid and not the
// policy found. The list is then refilled, since an edit may move the policy out of the current
// view.
void TePolisy::bZmienClick()
{
    if (!Wymagana())
        return;
    EdytujWybrany(sg);
    Refill();
}

// The list is read again only when Wznow reports success, so a declined renewal leaves the grid as
// it was.
void TePolisy::bWznowClick()
{
    auto* p = Wymagana();
    if (p && p->Wznow())
        Refill();
}

void TePolisy::bArkuszClick()
{
    if (auto* p = Wymagana())
        p->DrukujArkusz();
}

// The message box opens empty, and the text goes to the client of the selected policy only after
// confirmation.
void TePolisy::bSMSClick()
{
    auto* p = Wymagana();
    if (!p)
        return;
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Treść SMS");
    a.Label1 = QStringLiteral("Wprowadź treść SMS");
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (w.ok)
        SendSmsToDane(p->Klient(), w.text1);
}

// The print is made from the grid, so it follows the view, filter and period of the last Refill
// instead of reading the policies again.
void TePolisy::bWykazClick() { DrukujTabele(sg, QStringLiteral("Wykaz polis"), 1); }
