/*
 * Lists the period's remanents, opens one of them to compare its lines before and after the count,
 * and lets the user enter the count line by line. The windows edit the remanent they are given by
 * reference, not a copy, so what the line window saves shows in the table as soon as that is
 * refilled. Control runs from the list to the remanent's window, then to the window of one line,
 * which finds its remanent again through the line's owner. Tables and property grids are emptied
 * in the destructors, before the data shown in them goes. The registration at the end must run
 * before other modules can reach these windows through the hooks or by name.
 */
#include "warehouse/ui/TeRemanenty.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxStringList.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPozycjazReki.h"
#include "platform/Folders.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeSpisy.h"
#include "warehouse/ui/woxStronaWydruku.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Green marks a settled remanent in the module's list. In the window of one remanent, grey is the
// background of the columns from before the count and yellow marks a line whose quantity changed.
const QColor rmRozliczony(0xDD, 0xEE, 0xDD);
const QColor rmPrzed(0xF4, 0xF4, 0xF4);
const QColor rmRoznica(0xFF, 0xD6, 0x4A);

// Turns a field's text into a number for Zapisz. Unreadable text ends the whole action with a
// message quoting what was typed; the code counts on the abort not returning, since otherwise the
// return below would pass on a value that was never read.
Currency rmKwota(const QLineEdit* e)
{
    Currency c;
    if (!CzytajIlosc(e->text(), c))
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa liczba:"), e->text()});
    return c;
}

} // namespace

// ---- TeRemanenty ----

TeRemanenty::TeRemanenty(QWidget* owner) : TeListaOkresu(owner, QStringLiteral("TeRemanenty"), QStringLiteral("Remanent"), 1100, 600)
{
    // Gives the selected remanent or ends the action with a message, so callers use the result
    // without a null check. The selection is read from sg at the click, which is why the helper
    // can be defined before the table is created.
    auto wybrany = [this] {
        auto* r = dynamic_cast<TRemanent*>(sg->CurrentObject());
        if (!r)
            MsgErrorAbortJoin({QStringLiteral("Zaznacz remanent w tabeli.")});
        return r;
    };
    // Shared by two buttons, the double click and the menu. The call to wybrany serves only as a
    // guard here, its result being dropped; Refill then reloads the list because the edit may have
    // changed the figures or the status.
    auto edytuj = [this, wybrany] {
        wybrany();
        EdytujWybrany(sg);
        Refill();
    };
    DodajPrzycisk(QStringLiteral("Nowy remanent"), [this] { NowyRemanentClick(); });
    DodajPrzycisk(QStringLiteral("Edytuj"), edytuj);
    DodajPrzycisk(QStringLiteral("Rozlicz remanent"), edytuj);
    DodajPrzycisk(QStringLiteral("Drukuj..."), [wybrany] { wybrany()->Drukuj(); });
    // the tax stocktaking module, with a new stocktaking started there
    auto spisZNatury = [] {
        // The cast gives null when no such window comes back, and then no stocktaking is started.
        if (auto* spisy = qobject_cast<TeSpisy*>(UruchomOkno(QStringLiteral("TeSpisy"))))
            spisy->NowySpisClick();
    };
    DodajPrzycisk(QStringLiteral("Podatkowy spis z natury »"), spisZNatury);
    // The titles begin with "Numer", yet WypelnijWiersz writes that to column 1, so the thirteen
    // titles answer to columns 1 to 13. A title added or moved here needs the same change there.
    UtworzTabele(QStringLiteral("Remanenty"),
                 {QStringLiteral("Numer"), QStringLiteral("Sporządzono"), QStringLiteral("Magazyn"), QStringLiteral("Stany z dnia "),
                  QStringLiteral("Status"), QStringLiteral("Pozycji"), QStringLiteral("Ilość"), QStringLiteral("Wartość"),
                  QStringLiteral("Rozliczono"), QStringLiteral("Ilość przed"), QStringLiteral("Różnica"), QStringLiteral("Wartość przed"),
                  QStringLiteral("Różnica wartości")},
                 edytuj,
                 [](TWoxBaseObject* obj) {
                     // Decides which rows get the green background: those whose object is a
                     // remanent and already settled. An object of another class stays uncoloured.
                     auto* r = dynamic_cast<TRemanent*>(obj);
                     return r && r->Rozliczona();
                 },
                 rmRozliczony);
    DodajPozycjeMenu(QStringLiteral("Rozpocznij remanent"), [this] { NowyRemanentClick(); }, QKeySequence());
    DodajPozycjeMenu(QStringLiteral("Edytuj"), edytuj, QKeySequence());
    DodajPozycjeMenu(QStringLiteral("Drukuj..."), [wybrany] { wybrany()->Drukuj(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    // The period text is added to the printed title only when the filter bar exists; without it
    // the title is just the fixed words.
    DodajPozycjeMenu(
        QStringLiteral("Drukuj wykaz"),
        [this] { DrukujTabele(sg, QStringLiteral("Wykaz remanentów ") + (GlownaBelka ? GlownaBelka->GetOkresTekst() : QString()), 1); },
        QKeySequence());
    DodajPozycjeMenu(QStringLiteral("Podatkowy spis z natury..."), spisZNatury, QKeySequence());
}

// Must name the same class as Wczytaj loads, because the row filler and the selection helper both
// cast to TRemanent and would find nothing in objects of another class.
const TwoxClass& TeRemanenty::KlasaListy() const { return TRemanent::StaticClass(); }

void TeRemanenty::Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista)
{
    // Remanents are read by the loader of the invoice class, which is told the class to load and
    // the database to take it from; the search text and the period from the filter bar narrow the
    // result.
    TFaktura::WczytajListe(TRemanent::StaticClass(), BazaRemanentow(), lista, QString(), 0, 0, filtr, od, do_);
}

void TeRemanenty::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    // A row whose object is not a remanent is left blank rather than failing.
    auto* r = dynamic_cast<TRemanent*>(obj);
    if (!r)
        return;
    g->PutText(row, 1, r->Numer());
    g->PutDate(row, 2, r->DataWystawienia());
    g->PutText(row, 3, r->DoDokumentu());
    g->PutDate(row, 4, r->DataStanowMagRemanentu());
    g->PutText(row, 5, r->StatusRemanentu());
    // The number of lines is a whole number, so it is converted to Currency for the cell and shown
    // with the integer format.
    g->PutCurrency(row, 6, Currency::fromInt(r->IlePozycji()), pfInteger);
    g->PutCurrency(row, 7, r->IloscPo(), pfCurrency);
    g->PutCurrency(row, 8, r->WartoscPo(), pfZlGr);
    g->PutDate(row, 9, r->DataSprzedazy());
    g->PutCurrency(row, 10, r->IloscPrzed(), pfCurrency);
    g->PutCurrency(row, 11, r->RoznicaIlosci(), pfCurrency);
    g->PutCurrency(row, 12, r->WartoscPrzed(), pfZlGr);
    g->PutCurrency(row, 13, r->RoznicaWartosci(), pfZlGr);
}

void TeRemanenty::NowyRemanentClick()
{
    // The input box gets only a pointer to this list, so the list has to live until the box has
    // closed. Its entries also carry the warehouse objects, one of which comes back as the chosen
    // object.
    TWoxStrings nazwy;
    WypelnijListeMagazynow(nazwy, false);
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Nowy remanent");
    a.ComboLabel1 = QStringLiteral("Z którego magazynu?");
    a.ComboItems1 = &nazwy;
    a.CheckLabel1 = QStringLiteral("Uwzględnij towary oznaczone jako usunięte");
    a.Check1 = true;
    a.DateLabel1 = QStringLiteral("Na dzień");
    a.Date1 = Date();
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    // Cancelling the box and choosing an entry with no warehouse behind it both end here, before
    // any remanent is created.
    auto* baza = dynamic_cast<TBazaX1*>(w.object1);
    if (!w.ok || !baza)
        AbortMsg();
    // The new remanent is built from the chosen warehouse, the day of the stock levels and the
    // choice whether goods marked as deleted count too. The list is refilled afterwards so that it
    // appears there.
    DodajIPokaz(sg, BazaRemanentow(), TRemanent::CreateZMagazynu(baza, w.date1, w.check1), false);
    Refill();
}

// ---- TeRemanent ----

TeRemanent::TeRemanent(TRemanent& remanent, QWidget* owner) : TwoxForm(owner), rem_(remanent)
{
    // Builds the three tabs in order: data, lines, printout. The handlers that refill the table
    // are connected only after the boxes have been ticked, so setting them up does not call Refill
    // on a half-built window; the one call at the end does the first fill.
    setObjectName(QStringLiteral("TeRemanent"));
    setWindowTitle(QStringLiteral("Remanent"));
    resize(1100, 650);
    auto* uklad = new QVBoxLayout(this);
    auto* pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    uf = new TwoxPropGrid(pc);
    uf->setObjectName(QStringLiteral("uf"));
    // The properties are bound by name to the remanent itself. The last argument is true for those
    // only to be read, such as the quantities, values and differences, and false for those the
    // user may change.
    uf->AddProp(QStringLiteral("Numer"), &rem_, QStringLiteral("Numer"), pkString, false);
    uf->AddProp(QStringLiteral("Data sporządzenia"), &rem_, QStringLiteral("DataSprzedazy"), pkData, false);
    uf->AddProp(QStringLiteral("Stany na dzień"), &rem_, QStringLiteral("DataStanowMagRemanentu"), pkDataStosunek, false);
    uf->AddProp(QStringLiteral("Ilość oczekiwana"), &rem_, QStringLiteral("IloscPrzed"), pkCurrency, true);
    uf->AddProp(QStringLiteral("Wartość oczekiwana"), &rem_, QStringLiteral("WartoscPrzed"), pkZlGr, true);
    uf->AddProp(QStringLiteral("Status"), &rem_, QStringLiteral("StatusRemanentu"), pkString, true);
    uf->AddProp(QStringLiteral("Ilość stwierdzona"), &rem_, QStringLiteral("IloscPo"), pkCurrency, true);
    uf->AddProp(QStringLiteral("Wartość stwierdzona"), &rem_, QStringLiteral("WartoscPo"), pkZlGr, true);
    uf->AddProp(QStringLiteral("Rozliczony"), &rem_, QStringLiteral("Rozliczona"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Data rozliczenia"), &rem_, QStringLiteral("DataRozliczenia"), pkDataStosunek, false);
    uf->AddProp(QStringLiteral("Różnica - ilościowo"), &rem_, QStringLiteral("RoznicaIlosci"), pkCurrency, true);
    uf->AddProp(QStringLiteral("Różnica - wartościowo"), &rem_, QStringLiteral("RoznicaWartosci"), pkZlGr, true);
    uf->AddProp(QStringLiteral("Opis zdarzenia"), &rem_, QStringLiteral("OpisZdarzenia"), pkString, false);
    pc->addTab(uf, QStringLiteral("Informacje"));

    auto* strona = new QWidget(pc);
    auto* ukladP = new QVBoxLayout(strona);
    auto* pasek = new QHBoxLayout;
    eFiltr = new QLineEdit(strona);
    eFiltr->setPlaceholderText(QStringLiteral("szukaj"));
    pasek->addWidget(eFiltr);
    cbPrzed = new QCheckBox(QStringLiteral("przed remanentem"), strona);
    cbPrzed->setChecked(true);
    cbPo = new QCheckBox(QStringLiteral("po remanencie"), strona);
    cbPo->setChecked(true);
    pasek->addWidget(cbPrzed);
    pasek->addWidget(cbPo);
    cbKody = new QCheckBox(QStringLiteral("kody"), strona);
    cbGrupa = new QCheckBox(QStringLiteral("grupa"), strona);
    cbLokalizacja = new QCheckBox(QStringLiteral("lokalizacja"), strona);
    for (QCheckBox* cb : {cbKody, cbGrupa, cbLokalizacja}) {
        cb->setChecked(true);
        pasek->addWidget(cb);
    }
    // Opens the selected line for counting. The result is ignored and the table refilled in any
    // case, because moving to a neighbouring line in that window saves the current one even if the
    // window is then closed without "Gotowe".
    auto zmien = [this] {
        auto* t = dynamic_cast<TTowar*>(sg->CurrentObject());
        if (!t)
            AbortMsg();
        PokazPozycjeRemanentu(t);
        Refill();
    };
    PrzyciskListy(pasek, strona, QStringLiteral("Zmień ilość"), zmien);
    PrzyciskListy(pasek, strona, QStringLiteral("Drukuj"), [this] { DrukujTabele(sg, rem_.GetZnacznikText(), 1); });
    pasek->addStretch(1);
    ukladP->addLayout(pasek);
    // Here "lp" is column 0, so the numbers used in Refill and in the colouring are positions in
    // this list. The two "cena ew." titles differ only by the space at the end of the second;
    // trimming it would make them equal.
    sg = TabelaListy(strona, QStringLiteral("sg"), {QStringLiteral("lp"), QStringLiteral("jm"), QStringLiteral("cena ew."), QStringLiteral("ilość ew."),
                           QStringLiteral("wartość przed"), QStringLiteral("kod"), QStringLiteral("grupa"), QStringLiteral("nazwa"),
                           QStringLiteral("lokalizacja"), QStringLiteral("ilość fakt."), QStringLiteral("cena ew. "),
                           QStringLiteral("wartość po")});
    sg->SetNazwaTabeli(rem_.GetNazwaDokumentu() + QLatin1Char(' ') + rem_.Numer());
    // RunHandler is needed around the call because zmien aborts when no line is selected.
    sg->OnDblClick = [zmien](TwoxGrid*) { RunHandler(zmien); };
    auto* pm = new QMenu(this);
    pm->addAction(QStringLiteral("Zmień ilość"), this, [zmien] { RunHandler(zmien); });
    sg->PopupMenu = pm;
    // Colours single cells; a selected row returns early and keeps its selection colours.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t || sel)
            return;
        // The difference is tested first, so yellow wins over grey. With 10 before and 8 counted,
        // columns 3, 4, 9 and 11 turn yellow, while column 2, the price before, stays grey. With
        // 10 and 10, columns 2 to 4 are grey and the others keep their own background.
        if (t->IloscPrzedKorekta() != t->Ilosc() && (col == 3 || col == 4 || col == 9 || col == 11))
            brush = rmRoznica;
        else if (col >= 2 && col <= 4)
            brush = rmPrzed;
    };
    ukladP->addWidget(sg, 1);
    pc->addTab(strona, QStringLiteral("Pozycje"));

    // The file name and the page are passed as functions, so they can be taken from the remanent
    // when needed and follow later changes to its lines. The three pointers below only give
    // outside access to widgets the printout tab made.
    wydruk_ = new TStronaWydruku(pc, [this] { return rem_.GetHtmlFileName(); }, QStringLiteral("remanent.html"), [this] { return rem_.HTMLPozycji(); });
    edge = wydruk_->edge;
    bPdf = wydruk_->bPdf;
    bPapier = wydruk_->bPapier;
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });
    for (QCheckBox* cb : {cbPrzed, cbPo, cbKody, cbGrupa, cbLokalizacja})
        connect(cb, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refill(); }); });
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setDefault(true);
    uklad->addWidget(bGotowe, 0, Qt::AlignRight);
    // Edits still open in the property grid are applied before the window closes with the accepted
    // result.
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        uf->ApplyEdits();
        accept();
    });
    Refill();
}

TeRemanent::~TeRemanent()
{
    // Both widgets still exist here: Qt deletes children in the base class destructor, which runs
    // after pozycje_ has been destroyed. Without emptying the table first, it would outlive the
    // list it was filled from.
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
    uf->ClearItems();
}

// This and the next four methods hand over to the printout tab, which the constructor has to have
// created.
QString TeRemanent::PlikHtml() const { return wydruk_->PlikHtml(); }
QString TeRemanent::PlikPdf() const { return wydruk_->PlikPdf(); }
QString TeRemanent::Odswiez() { return wydruk_->Odswiez(); }

void TeRemanent::WydrukDoPdf(const QString& plik, std::function<void(bool)> done) { wydruk_->DoPdf(plik, std::move(done)); }

void TeRemanent::WydrukPapierowy() { wydruk_->NaPapier(); }

void TeRemanent::Refill()
{
    // The new list is built beside the old one, which stays in pozycje_ until the table has been
    // filled again. It takes the remanent's own line objects, so an edit made from the table
    // reaches the remanent directly. An empty filter lets through each line that exists.
    auto nowa = std::make_unique<TwoxTempList>();
    const QString filtr = eFiltr->text();
    for (int i = 0; i < rem_.IlePozycji(); ++i)
        if (TTowar* t = rem_.Pozycja(i); t && (filtr.isEmpty() || t->PasujeDoFiltra(filtr)))
            nowa->Add(t);
    // The boxes are read once and copied into the row filler, so the cells filled and the columns
    // shown further down follow the same state.
    const bool przed = cbPrzed->isChecked(), po = cbPo->isChecked();
    const bool kody = cbKody->isChecked(), grupa = cbGrupa->isChecked(), lokalizacja = cbLokalizacja->isChecked();
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, nowa.get(), 0, false, [przed, po, kody, grupa, lokalizacja](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        g->PutText(row, 1, t->jm());
        // Cells of a switched-off group are not filled at all, which is why ticking a box has to
        // run the whole Refill and not just show the columns. Column numbers stay fixed whichever
        // groups are hidden.
        if (przed) {
            g->PutCurrency(row, 2, t->CenaPrzedKorekta(), pfZlGr);
            g->PutCurrency(row, 3, t->IloscPrzedKorekta(), pfCurrency);
            g->PutCurrency(row, 4, t->WartoscPrzedKorekta(), pfZlGr);
        }
        if (kody)
            g->PutText(row, 5, t->Kod());
        if (grupa)
            g->PutText(row, 6, ExtractToken(QLatin1Char(':'), 1, t->Grupa()));   // without its subgroup
        g->PutText(row, 7, t->Nazwa());
        if (lokalizacja)
            g->PutText(row, 8, t->GetString(23));   // "Lokalizacja"
        if (po) {
            g->PutCurrency(row, 9, t->Ilosc(), pfCurrency);
            g->PutCurrency(row, 10, t->Cena(), pfZlGr);
            g->PutCurrency(row, 11, t->Wartosc(), pfZlGr);
        }
    });
    sg->ShowColumns(przed, {2, 3, 4});
    sg->ShowColumns(po, {9, 10, 11});
    sg->ShowColumns(kody, {5});
    sg->ShowColumns(grupa, {6});
    sg->ShowColumns(lokalizacja, {8});
    // Only now is the previous list released, when the table no longer shows it.
    pozycje_ = std::move(nowa);
}

// ---- TeRemanent_Pozycja ----

TeRemanent_Pozycja::TeRemanent_Pozycja(TRemanent& remanent, int indeks, QWidget* owner) : TwoxForm(owner), rem_(remanent)
{
    // Creates the fields once; Pokaz then fills them for whichever line is current, so moving
    // between lines reuses the same window.
    setObjectName(QStringLiteral("TeRemanent_Pozycja"));
    setWindowTitle(QStringLiteral("Pozycja remanentu"));
    resize(620, 640);
    auto* uklad = new QVBoxLayout(this);
    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    uklad->addWidget(uf, 1);
    auto* f = new QFormLayout;
    eNazwa = new QLineEdit(this);
    eNazwa->setReadOnly(true);
    f->addRow(QStringLiteral("Nazwa:"), eNazwa);
    eOpis = new QPlainTextEdit(this);
    eOpis->setMaximumHeight(70);
    f->addRow(QStringLiteral("Opis:"), eOpis);
    // Creates a field and adds it to the form at once, so the order of the calls is the order of
    // the rows.
    auto pole = [&](const QString& etykieta, bool tylkoOdczyt) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(tylkoOdczyt);
        f->addRow(etykieta, e);
        return e;
    };
    eCenaEw = pole(QStringLiteral("Cena ewidencyjna:"), false);
    eWycena = pole(QStringLiteral("Wycena:"), false);
    eIlosc = pole(QStringLiteral("Ilość:"), false);
    eIloscStwierdzona = pole(QStringLiteral("Ilość stwierdzona:"), false);
    uklad->addLayout(f);
    lbPowiazanie = new TwoxClickableLabel(this);
    lbPowiazanie->setObjectName(QStringLiteral("lbPowiazanie"));
    lbPowiazanie->OnClick = [this](T_woxLabel*) { RunHandler([this] { PokazTowar(); }); };
    uklad->addWidget(lbPowiazanie);
    auto* pasek = new QHBoxLayout;
    // Zapisz has to come first, as it writes to the line at indeks_, which Pokaz changes. A number
    // that cannot be read aborts before Pokaz, so the user stays on the line with the faulty
    // entry. "Następny" works the same way.
    bPoprzedni = PrzyciskListy(pasek, this, QStringLiteral("« Poprzedni"), [this] {
        Zapisz();
        Pokaz(indeks_ - 1);
    });
    bNastepny = PrzyciskListy(pasek, this, QStringLiteral("Następny »"), [this] {
        Zapisz();
        Pokaz(indeks_ + 1);
    });
    pasek->addStretch(1);
    PrzyciskListy(pasek, this, QStringLiteral("Gotowe"), [this] {
        Zapisz();
        accept();
    })->setDefault(true);
    uklad->addLayout(pasek);
    // Comes last because Pokaz uses the grid, the fields, the link label and both buttons.
    Pokaz(indeks);
}

TeRemanent_Pozycja::~TeRemanent_Pozycja() { uf->ClearItems(); }

// Looked up by index at each call instead of being kept as a pointer, so it follows indeks_;
// callers check the result for null.
TTowar* TeRemanent_Pozycja::Linia() const { return rem_.Pozycja(indeks_); }

void TeRemanent_Pozycja::Pokaz(int indeks)
{
    // Keeps the index within the lines. With 5 lines, 5 becomes 4 and -1 becomes 0. With none, the
    // inner qMax makes the upper bound 0 instead of -1, keeping the range valid for qBound, and
    // the null check below ends the method.
    indeks_ = qBound(0, indeks, qMax(0, rem_.IlePozycji() - 1));
    TTowar* t = Linia();
    if (!t)
        return;
    // the line's data to read; only its packaging and location are chosen here
    uf->ClearItems();
    uf->AddProp(QStringLiteral("Cena zakupu"), t, QStringLiteral("CenaZakupu"), pkZlGr, true);
    uf->AddProp(QStringLiteral("Cena ewidencyjna"), t, QStringLiteral("CenaEwidencyjna"), pkZlGr, true);
    uf->AddProp(QStringLiteral("Kod EAN"), t, QStringLiteral("EAN"), pkString, true);
    uf->AddProp(QStringLiteral("Jednostka miary"), t, QStringLiteral("jm"), pkString, true);
    uf->AddProp(QStringLiteral("Stawka VAT"), t, QStringLiteral("StawkaVATstr"), pkString, true);
    uf->AddProp(QStringLiteral("Numer seryjny"), t, QStringLiteral("SN"), pkString, true);
    uf->AddProp(QStringLiteral("CN"), t, QStringLiteral("CN"), pkString, true);
    uf->AddProp(QStringLiteral("Indeks"), t, QStringLiteral("Indeks"), pkString, true);
    uf->AddProp(QStringLiteral("Grupa"), t, QStringLiteral("Grupa"), pkString, true);
    uf->AddProp(QStringLiteral("Dostawca"), t, QStringLiteral("Dostawca"), pkString, true);
    uf->AddProp(QStringLiteral("Indeks dostawcy"), t, QStringLiteral("IndeksDostawcy"), pkString, true);
    uf->AddSlownik(QStringLiteral("Opakowanie"), t, QStringLiteral("Opakowanie"), SlownikWgNazwy(QStringLiteral("Towary-Opakowania")),
                   false);
    uf->AddSlownik(QStringLiteral("Lokalizacja"), t, QStringLiteral("Lokalizacja"), SlownikWgNazwy(QStringLiteral("Towary-Lokalizacje")),
                   false);
    uf->AddProp(QStringLiteral("Suma ruchów"), t, QStringLiteral("SumaRuchow"), pkCurrency, true);
    uf->Rebuild();
    eNazwa->setText(t->Nazwa());
    eOpis->setPlainText(t->OpisTowaru());
    // Zapisz reads these texts back through CzytajIlosc, so they must be written in a form it
    // accepts, or saving an untouched line would fail.
    eCenaEw->setText(TekstIlosci(t->CenaPrzedKorekta()));
    eWycena->setText(TekstIlosci(t->Cena()));
    eIlosc->setText(TekstIlosci(t->IloscPrzedKorekta()));
    eIloscStwierdzona->setText(TekstIlosci(t->Ilosc()));
    PokazPowiazanie();
    // Each button is hidden where there is nowhere to go: with 5 lines "Poprzedni" at index 0 and
    // "Następny" at index 4, with a single line both.
    bPoprzedni->setVisible(indeks_ > 0);
    bNastepny->setVisible(indeks_ < rem_.IlePozycji() - 1);
}

void TeRemanent_Pozycja::PokazPowiazanie()
{
    TTowar* t = Linia();
    if (!t)
        return;
    // Three cases: the linked goods item is found and described with its current quantity; there
    // is a link but no item for it, and the bare identifier is shown; or there is no link and the
    // label says so.
    if (TTowar* m = TowarMagazynu(*t))
        lbPowiazanie->SetCaption(JoinValues(QStringLiteral(" "), {TekstIlosci(m->Ilosc()), m->jm(), m->EANstr(), m->Nazwa()}));
    else
        lbPowiazanie->SetCaption(t->GUID_Magazynu().isEmpty() ? QStringLiteral("(brak powiązania z magazynem)") : t->GUID_Magazynu());
}

void TeRemanent_Pozycja::PokazTowar()
{
    TTowar* t = Linia();
    // A click does nothing when the line is missing or its warehouse item cannot be found.
    TTowar* m = t ? TowarMagazynu(*t) : nullptr;
    if (!m)
        return;
    m->EdytujProsto();
    PokazPowiazanie();
}

void TeRemanent_Pozycja::Zapisz()
{
    // The grid's edits go in before the numbers are read, so a chosen packaging or location is
    // already applied when a bad number stops the rest.
    uf->ApplyEdits();
    // The three numbers are read before Policz is entered, so one unreadable field leaves the
    // line's quantity and prices as they were. The order matters, as all three have the same type:
    // counted quantity, recorded price, valuation.
    if (TTowar* t = Linia())
        rem_.Policz(*t, rmKwota(eIloscStwierdzona), rmKwota(eCenaEw), rmKwota(eWycena));
}

bool PokazRemanent(TRemanent& remanent)
{
    TeRemanent okno(remanent);
    return okno.exec() == QDialog::Accepted;
}

bool PokazPozycjeRemanentu(TTowar* pozycja)
{
    // The line itself leads to its remanent, so callers need to pass only the line.
    auto* rem = pozycja ? dynamic_cast<TRemanent*>(pozycja->GetWlasciciel()) : nullptr;
    if (!rem)
        return false;
    // The line is found by identity, not by its contents, so two lines for the same goods are told
    // apart. The window needs the index rather than the pointer in order to move to the
    // neighbours.
    for (int i = 0; i < rem->IlePozycji(); ++i)
        if (rem->Pozycja(i) == pozycja) {
            TeRemanent_Pozycja okno(*rem, i);
            // False does not mean that nothing changed: lines left with "Poprzedni" or "Następny"
            // have been saved by then.
            return okno.exec() == QDialog::Accepted;
        }
    return false;
}

void ZarejestrujOknaRemanentow()
{
    // The hooks let code that does not know these window classes open them. The list window is
    // registered by name instead, the way the tax stocktaking window is started above.
    RemanentyHooks.OknoRemanentu = PokazRemanent;
    PozycjeHooks.EdytujPozycjeRemanentu = PokazPozycjeRemanentu;
    ZarejestrujOkno(QStringLiteral("TeRemanenty"), FormClassOf<TeRemanenty>());
}
