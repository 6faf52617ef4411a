/*
 * Lets the user browse, create, edit and print stock counts ("spis z natury"). The list window
 * reads the counts of BazaSpisow() that fit the period and filter, and makes a new one in steps:
 * the dialog gives a warehouse and options, a scan is summarised for confirmation, and only then
 * is the count created, stored and shown. The count window edits a live TSpis through a property
 * grid, a table of its lines and a print page; the line window edits one TPozycjaSpisu. Neither
 * owns its object, so that must outlive the window. The registration function at the end plugs
 * these windows into SpisyHooks.
 */
#include "warehouse/ui/TeSpisy.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "platform/Folders.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"
#include "ui/woxEdit.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/woxStronaWydruku.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor spZaksiegowac = QColor(0xC5, 0xE5, 0xFE);   // 16705221 as blue-green-red
const QColor spBursztyn(0xFF, 0xD6, 0x4A);
const QColor spZielony(0xB9, 0xD0, 0x5B);

} // namespace

// ---- TeSpisy ----

TeSpisy::TeSpisy(QWidget* owner) : TeListaOkresu(owner, QStringLiteral("TeSpisy"), QStringLiteral("Spis z natury"), 1000, 600)
{
    lbPouczenie = new QLabel(PouczenieListySpisow(), this);
    lbPouczenie->setObjectName(QStringLiteral("lbPouczenie"));
    lbPouczenie->setWordWrap(true);
    Uklad()->addWidget(lbPouczenie);
    // Shared by the button, the menu item and the table, so all three react alike. The refill
    // afterwards matters because an edit can change the columns shown, the row colour, or whether
    // the count still fits the period and filter.
    auto edytuj = [this] {
        if (!dynamic_cast<TSpis*>(sg->CurrentObject()))
            MsgErrorAbortJoin({QStringLiteral("Zaznacz spis w tabeli.")});
        EdytujWybrany(sg);
        Refill();
    };
    // The grid does not exist yet at this point. That works because the lambdas capture this and
    // read sg only when clicked.
    DodajPrzycisk(QStringLiteral("Edytuj"), edytuj);
    DodajPrzycisk(QStringLiteral("Nowy spis z natury"), [this] { NowySpisClick(); });
    UtworzTabele(QStringLiteral("Spisy z natury"),
                 {QStringLiteral("Numer"), QStringLiteral("Sporządzono"), QStringLiteral("Magazyn"), QStringLiteral("Stany z dnia "),
                  QStringLiteral("Status"), QStringLiteral("Zaksięgować"), QStringLiteral("Pozycji"), QStringLiteral("Ilość"),
                  QStringLiteral("Wartość")},
                 edytuj,
                 [](TWoxBaseObject* obj) {
                     // Rows for which this returns true get the blue background passed below; an
                     // object that is not a TSpis keeps the normal one.
                     auto* s = dynamic_cast<TSpis*>(obj);
                     return s && s->Zaksiegowac();
                 },
                 spZaksiegowac);
    auto* pm = new QMenu(this);
    // Captures the constructor's locals by reference, so it may be called only while the
    // constructor runs. The action's own handler holds a copy of akcja and lives on after that.
    auto pozycja = [&](const QString& napis, const QKeySequence& skrot, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        if (akcja)
            connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        // Adding the action to the window as well as to the menu makes its shortcut work while the
        // popup is closed.
        addAction(a);
    };
    pozycja(QStringLiteral("Nowy spis z natury..."), {}, [this] { NowySpisClick(); });
    // edits the chosen count as the button and a double click do; an item that did nothing
    // would leave the user without an answer
    pozycja(QStringLiteral("Zmień..."), QKeySequence(QStringLiteral("Alt+Return")), edytuj);
    pozycja(QStringLiteral("Drukuj..."), QKeySequence(QStringLiteral("Ctrl+D")), [this] {
        // The selection is read when the item is triggered. s is dereferenced right after the
        // check, so the code relies on the error call not returning.
        auto* s = dynamic_cast<TSpis*>(sg->CurrentObject());
        if (!s)
            MsgErrorAbortJoin({QStringLiteral("Zaznacz spis w tabeli.")});
        s->Drukuj();
    });
    pozycja(QStringLiteral("Drukuj wykaz"), {}, [this] {
        // Stays empty when there is no main window or it has no filter bar; the title then carries
        // no period.
        QString okres;
        if (GlowneOkno() && GlowneOkno()->belka)
            okres = GlowneOkno()->belka->GetOkresTekst();
        DrukujTabele(sg, QStringLiteral("Wykaz spisów z natury ") + okres, 1);
    });
    sg->PopupMenu = pm;
    // the grid panel in a row of its own right above the grid
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(this, Uklad(), Uklad()->indexOf(sg));
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
}

const TwoxClass& TeSpisy::KlasaListy() const { return TSpis::StaticClass(); }

// Picks the counts by the date they were drawn up, not by the date of the stock they describe. A
// bound of 0 leaves that side open, and an empty filter accepts every count.
void TeSpisy::Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista)
{
    TBazaX1* baza = BazaSpisow();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* s = dynamic_cast<TSpis*>(baza->GetItem(i));
        if (!s)
            continue;
        const TDateTime d = s->DataSporzadzenia();
        // The last day counts in full. With do_ = 45000, a count dated 45000.75 (18:00 that day)
        // is below 45001 and stays, while one dated 45001 is dropped.
        if ((od != 0 && d < od) || (do_ != 0 && d >= do_ + 1))
            continue;
        if (!filtr.isEmpty() && !s->PasujeDoFiltra(filtr))
            continue;
        lista.Add(s);
    }
}

// The nine captions given to UtworzTabele land in columns 1 to 9 in the same order, so a new or
// moved column must be changed in both places. Column 0 is not written here.
void TeSpisy::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* s = dynamic_cast<TSpis*>(obj);
    if (!s)
        return;
    g->PutText(row, 1, s->Numer());
    g->PutDate(row, 2, s->DataSporzadzenia());
    g->PutText(row, 3, s->NazwaMagazynu());
    g->PutDate(row, 4, s->StanyNaDzien());
    g->PutText(row, 5, s->Status());
    g->PutText(row, 6, s->Zaksiegowac() ? QStringLiteral("✓") : QString());
    g->PutCurrency(row, 7, Currency::fromInt(s->IlePozycji()), pfInteger);
    g->PutCurrency(row, 8, s->Ilosc(), pfCurrency);
    g->PutCurrency(row, 9, s->Wartosc(), pfZlGr);
}

void TeSpisy::NowySpisClick()
{
    // the warehouses in use, the goods store first and chosen
    TWoxStrings nazwy;
    WypelnijListeMagazynow(nazwy, false);
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Spis z natury");
    a.DateLabel1 = QStringLiteral("Na dzień");
    a.Date1 = Date();
    a.CheckLabel1 = QStringLiteral("Uwzględnij pozycje bez ceny ewidencyjnej");
    a.CheckLabel2 = QStringLiteral("...zastępując ją ceną zakupu?");
    a.CheckLabel3 = QStringLiteral("...zastępując ją ceną sprzedaży?");
    a.ComboLabel1 = QStringLiteral("Z którego magazynu?");
    // Only a pointer to the local list is handed over, so nazwy has to live until the dialog
    // returns.
    a.ComboItems1 = &nazwy;
    a.ComboSelected1 = BazaTowarow();
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return;
    // The combo hands back the object behind the chosen name. Anything that is not a TBazaX1,
    // including no choice at all, ends the command here, before a scan starts.
    auto* baza = dynamic_cast<TBazaX1*>(w.object1);
    if (!baza)
        AbortMsg();
    TOpcjeSpisu o;
    o.Data = w.date1;
    o.BezCeny = w.check1;
    o.CenaZakupu = w.check2;
    o.CenaSprzedazy = w.check3;
    NowySpis(baza, o);
}

// Scans first and asks afterwards, so the user decides on real totals. Declining returns false
// with no count created, and the scan result is freed on the way out.
bool TeSpisy::NowySpis(TBazaX1* baza, const TOpcjeSpisu& opcje)
{
    std::unique_ptr<TWynikSpisu> wynik = SkanujMagazyn(baza, opcje);
    // the notice goes in whole: joining would squeeze its statutory wording
    const QString pytanie = JoinValues(QStringLiteral(" "), {QStringLiteral("Czy utworzyć spis w takim kształcie?"), QStringLiteral("\r\n"),
                                                            PodsumowanieSpisu(*wynik), QStringLiteral("\r\n"), QStringLiteral("UWAGA:")}) +
                            QLatin1Char(' ') + PouczenieSpisu();
    if (!MsgAsk(pytanie, true))
        return false;
    // The scan result is lent as a raw pointer; wynik goes on owning it until the method ends.
    TSpis* spis = UtworzSpis(baza, wynik.get(), opcje);
    const bool ok = DodajIPokaz(sg, BazaSpisow(), spis, false);
    // Runs whatever DodajIPokaz returned, so the list matches the store in both cases; the caller
    // still gets that result.
    Refill();
    return ok;
}

// ---- TeSpis ----

TeSpis::TeSpis(TSpis& spis, QWidget* owner) : TwoxForm(owner), spis_(spis)
{
    setObjectName(QStringLiteral("TeSpis"));
    setWindowTitle(QStringLiteral("Podatkowy spis z natury"));
    resize(1000, 700);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);

    auto* info = new QWidget(pc);
    auto* ukladInfo = new QVBoxLayout(info);
    uf = new TwoxPropGrid(info);
    uf->setObjectName(QStringLiteral("uf"));
    uf->SetNazwaTabeli(QStringLiteral("Podatkowy spis z natury"));
    ukladInfo->addWidget(uf, 1);
    ukladInfo->addWidget(new QLabel(QStringLiteral("Uwagi:"), info));
    mUwagi = new QPlainTextEdit(info);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    // Remarks are only displayed here: Gotowe() reads back mOpis but not this field.
    mUwagi->setReadOnly(true);
    ukladInfo->addWidget(mUwagi);
    ukladInfo->addWidget(new QLabel(QStringLiteral("Dodatkowy opis na górze strony:"), info));
    mOpis = new QPlainTextEdit(info);
    mOpis->setObjectName(QStringLiteral("mOpis"));
    ukladInfo->addWidget(mOpis);
    auto* dolInfo = new QHBoxLayout;
    dolInfo->addStretch(1);
    // Gotowe() has to come before accept(), because the caller of exec() goes on with the count as
    // soon as the window closes.
    auto* bGotowe = PrzyciskListy(dolInfo, info, QStringLiteral("Gotowe"), [this] {
        Gotowe();
        accept();
    });
    bGotowe->setDefault(true);
    ukladInfo->addLayout(dolInfo);
    pc->addTab(info, QStringLiteral("Informacje"));

    auto* szczegoly = new QWidget(pc);
    auto* ukladSz = new QVBoxLayout(szczegoly);
    auto* pasek = new QHBoxLayout;
    PrzyciskListy(pasek, szczegoly, QStringLiteral("Dopisz pozycję"), [this] {
        // The new line joins the count only once its window is confirmed. Until then nothing else
        // owns it, so a cancelled one is deleted here.
        auto* p = new TPozycjaSpisu(0, &spis_);
        if (p->EdytujProsto())
            spis_.Lista()->Add(p);
        else
            delete p;
        WypelnijPozycje();
    });
    // Used by both the button and the double click. It is copied into each, since this local is
    // gone by the time they fire.
    auto zmien = [this] {
        EdytujWybrany(sgPozycje);
        WypelnijPozycje();
    };
    PrzyciskListy(pasek, szczegoly, QStringLiteral("Zmień"), zmien);
    PrzyciskListy(pasek, szczegoly, QStringLiteral("Usuń"), [this] {
        UsunZaznaczone(sgPozycje, true);
        WypelnijPozycje();
    });
    PrzyciskListy(pasek, szczegoly, QStringLiteral("Drukuj wykaz"),
               [this] { DrukujTabele(sgPozycje, QStringLiteral("Numer ") + spis_.Numer(), 1); });
    pasek->addStretch(1);
    ukladSz->addLayout(pasek);
    sgPozycje = TabelaListy(szczegoly, QStringLiteral("sgPozycje"),
                         {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("nazwa"), QStringLiteral("jm"), QStringLiteral("ilość"),
                          QStringLiteral("cena"), QStringLiteral("wartość"), QStringLiteral("obn."), QStringLiteral("c. zakupu")});
    sgPozycje->SetColWidth(2, 260);
    sgPozycje->OnDblClick = [zmien](TwoxGrid*) { RunHandler(zmien); };
    // Marks prices worth checking; selected rows keep the selection colour.
    sgPozycje->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* p = dynamic_cast<TPozycjaSpisu*>(obj);
        if (!p || sel)
            return;
        // A price below the purchase price is suspicious unless the line is marked as reduced.
        // Price 8 with purchase price 10 turns columns 5, 7 and 8 amber; with the mark set it
        // stays plain. Price 12 against 10 turns only column 8 green. Equal prices get no colour.
        const bool podejrzana = p->CenaZakupu() > p->Cena() && !p->WycenaObnizona();
        if ((col == 5 || col == 7 || col == 8) && podejrzana)
            brush = spBursztyn;
        else if (col == 8 && !p->CenaZakupu().isZero() && p->Cena() > p->CenaZakupu())
            brush = spZielony;
    };
    ukladSz->addWidget(sgPozycje, 1);
    pc->addTab(szczegoly, QStringLiteral("Szczegóły"));

    // The file name and the HTML are passed as functions, so they are worked out from the count's
    // state at the time of the call, not at construction. This page has to remain the third tab,
    // because the Drukuj hook selects it by index 2.
    wydruk_ = new TStronaWydruku(pc, [this] { return spis_.GetHtmlFileName(); }, QStringLiteral("spis.html"), [this] { return HtmlSpisu(spis_); });
    // Shortcuts to widgets that the print page created; this window does not make its own.
    edge = wydruk_->edge;
    bPdf = wydruk_->bPdf;
    bPapier = wydruk_->bPapier;
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Empties both grids while the data is still there. pozycje_ is destroyed right after this body,
// but the child widgets only later in the base destructor, so without this the table could still
// refer to a list that is gone.
TeSpis::~TeSpis()
{
    TwoxObjectList pusta;
    WypelnijTabele(sgPozycje, &pusta, 0, false, nullptr);
    uf->ClearItems();
}

// Runs on each show, so the property rows are cleared first; otherwise showing the window again
// would list them twice.
void TeSpis::FormShow()
{
    uf->ClearItems();
    uf->AddProp(QStringLiteral("Numer"), &spis_, QStringLiteral("Numer"), pkString, false);
    uf->AddProp(QStringLiteral("Spis na żądanie naczelnika US"), &spis_, QStringLiteral("SpisNaZadanie"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Zaksięgować"), &spis_, QStringLiteral("Zaksiegowac"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Nazwa magazynu"), &spis_, QStringLiteral("NazwaMagazynu"), pkString, true);
    uf->AddProp(QStringLiteral("Data sporządzenia"), &spis_, QStringLiteral("DataSporzadzenia"), pkData, false);
    uf->AddProp(QStringLiteral("Stany na dzień"), &spis_, QStringLiteral("StanyNaDzien"), pkData, false);
    uf->AddProp(QStringLiteral("Ilość pozycji"), &spis_, QStringLiteral("IlePozycji"), pkInteger, true);
    uf->AddProp(QStringLiteral("Wartość"), &spis_, QStringLiteral("Wartosc"), pkZlGr, true);
    uf->AddProp(QStringLiteral("Imię i nazwisko sporządzającego"), &spis_, QStringLiteral("Sporzadzajacy"), pkString, false);
    uf->AddProp(QStringLiteral("Imię i nazwisko właściciela"), &spis_, QStringLiteral("Wlasciciel"), pkString, false);
    uf->AddProp(QStringLiteral("Drukuj kody dla każdej pozycji"), &spis_, QStringLiteral("DrukujKody"), pkBoolean, false);
    uf->Rebuild();
    mUwagi->setPlainText(spis_.Uwagi());
    mOpis->setPlainText(spis_.OpisNaGorzeStrony());
    WypelnijPozycje();
}

// Rebuilds the table from the count's current lines; called on show and after a line is added,
// changed or deleted.
void TeSpis::WypelnijPozycje()
{
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < spis_.IlePozycji(); ++i)
        nowa->Add(spis_.Pozycja(i));
    WypelnijTabeleKlasy(&TPozycjaSpisu::StaticClass(), sgPozycje, nowa.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* p = dynamic_cast<TPozycjaSpisu*>(obj);
                            if (!p)
                                return;
                            g->PutText(row, 1, p->Kod());
                            g->PutText(row, 2, p->Nazwa());
                            g->PutText(row, 3, p->Jm());
                            g->PutCurrency(row, 4, p->Ilosc(), pfCurrency);
                            // Replaces the text PutCurrency has just set, so the order matters: a
                            // zero quantity shows as blank, any other through MoneyNumberText.
                            row->SetText(4, p->Ilosc().isZero() ? QString() : MoneyNumberText(true, p->Ilosc()));
                            g->PutCurrency(row, 5, p->Cena(), pfZlGr);
                            g->PutCurrency(row, 6, p->Wartosc(), pfZlGr);
                            g->PutText(row, 7, p->WycenaObnizona() ? QStringLiteral("✓") : QString());
                            g->PutCurrency(row, 8, p->CenaZakupu(), pfZlGr);
                        });
    // Last on purpose: the assignment frees the previous list, which the grid was showing until
    // the fill above switched it to the new one.
    pozycje_ = std::move(nowa);
}

// Takes the window's values into the count. The grid's edits go first, so that a number typed by
// the user is already in place when the check below looks for an empty one.
void TeSpis::Gotowe()
{
    uf->ApplyEdits();
    spis_.SetOpisNaGorzeStrony(mOpis->toPlainText());
    // A number is drawn only for a count that has no store and no number. One typed by hand is
    // kept, and a count already in a store is never numbered here.
    if (spis_.HasNoStore() && spis_.Numer().isEmpty())
        spis_.SetNumer(spis_.GetKolejnyNumer());
}

QString TeSpis::PlikHtml() const { return wydruk_->PlikHtml(); }
QString TeSpis::PlikPdf() const { return wydruk_->PlikPdf(); }
QString TeSpis::Odswiez() { return wydruk_->Odswiez(); }

// The outcome is reported through done, not through a return value.
void TeSpis::WydrukDoPdf(const QString& plik, std::function<void(bool)> done) { wydruk_->DoPdf(plik, std::move(done)); }

void TeSpis::WydrukPapierowy() { wydruk_->NaPapier(); }

// ---- TeSpis_Pozycja ----

TeSpis_Pozycja::TeSpis_Pozycja(TPozycjaSpisu& p, QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeSpis_Pozycja"));
    setWindowTitle(QStringLiteral("Pozycja podatkowego spisu z natury"));
    resize(500, 400);
    auto* uklad = new QVBoxLayout(this);
    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    uklad->addWidget(uf, 1);
    // The rows are bound straight to p, which the window keeps no other reference to. They are
    // filled here and not on show, since p is fixed for the window's life.
    uf->AddProp(QStringLiteral("GUID"), &p, QStringLiteral("GUID"), pkString, true);
    uf->AddProp(QStringLiteral("Kod"), &p, QStringLiteral("Kod"), pkString, false);
    uf->AddProp(QStringLiteral("Nazwa"), &p, QStringLiteral("Nazwa"), pkString, false);
    uf->AddProp(QStringLiteral("Jm"), &p, QStringLiteral("Jm"), pkString, false);
    uf->AddProp(QStringLiteral("Ilość"), &p, QStringLiteral("Ilosc"), pkCurrency, false);
    uf->AddProp(QStringLiteral("Cena"), &p, QStringLiteral("Cena"), pkZlGr, false);
    uf->AddProp(QStringLiteral("Wartość"), &p, QStringLiteral("Wartosc"), pkZlGr, true);
    uf->AddProp(QStringLiteral("Wycena obniżona"), &p, QStringLiteral("WycenaObnizona"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Cena zakupu"), &p, QStringLiteral("CenaZakupu"), pkZlGr, false);
    uf->AddProp(QStringLiteral("Uwagi"), &p, QStringLiteral("Uwagi"), pkString, false);
    uf->Rebuild();
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setDefault(true);
    uklad->addWidget(bGotowe, 0, Qt::AlignRight);
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        // Pending edits must reach the line before accept(), as the caller uses it once exec()
        // returns.
        uf->ApplyEdits();
        accept();
    });
}

// Drops the rows bound to the line before the grid itself is destroyed with the other child
// widgets.
TeSpis_Pozycja::~TeSpis_Pozycja() { uf->ClearItems(); }

void ZarejestrujOknaSpisow()
{
    ZarejestrujSpisy();
    // Each hook builds its window on the stack and runs it modally, so the object passed in is
    // needed only during the call. True means the window was accepted, false that it was closed
    // any other way.
    SpisyHooks.OknoSpisu = [](TSpis& s) {
        TeSpis okno(s);
        return okno.exec() == QDialog::Accepted;
    };
    SpisyHooks.OknoPozycji = [](TPozycjaSpisu& p) {
        TeSpis_Pozycja okno(p);
        return okno.exec() == QDialog::Accepted;
    };
    SpisyHooks.Drukuj = [](TSpis& s) {
        TeSpis okno(s);
        // Printing reuses the whole count window and just opens it on the print page, so the other
        // tabs remain available and the result has the same meaning as in OknoSpisu.
        okno.pc->setCurrentIndex(2);
        return okno.exec() == QDialog::Accepted;
    };
    ZarejestrujOkno(QStringLiteral("TeSpisy"), FormClassOf<TeSpisy>());
}
