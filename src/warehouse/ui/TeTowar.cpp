/*
 * Shows and edits one goods item or service, with two dossiers of its purchases and sales: one row
 * per invoice line, or one row per contractor. Both dossier windows build their controls and then
 * call Odswiez, which reads the ticks and the period, collects the lines again, refills the table
 * and passes the chart to a shared hook. The item window copies the item into its fields, and
 * bGotoweClick checks them and writes them back. Its reports are made when their tab is opened:
 * PokazRaport refills the movements or has OsadzOkno place a dossier inside the tab.
 */
#include "warehouse/ui/TeTowar.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxDane.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "core/woxDaty.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "core/woxDaneTeksty.h"
#include "core/woxZnaki.h"
#include "registers/algoKody.h"
#include "registers/algoPodatkowe.h"
#include "registers/algoTabele.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "warehouse/ui/TeListaOkresu.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "warehouse/woxDaneTowaru.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// Both dossiers test the Wykres hook before calling it; with no hook set, the chart panel can
// still appear with its ticks and labels, but nothing is drawn.
TDossierHooks DossierHooks;

namespace {

// Amber is the same colour as the #FFD64A that toKolorPola writes into a style sheet, so a change
// of shade belongs in both places.
const QColor toBursztyn(0xFF, 0xD6, 0x4A);
const QColor toCzerwony(0xCB, 0x3F, 0x1A);
const QColor toZielony(0xB9, 0xD0, 0x5B);

// The chart panel's palette label; the chart, made with the first drawing, binds its palette to it.
TwoxClickableLabel* toKoloryWykresu(QWidget* panel)
{
    auto* l = new TwoxClickableLabel(panel);
    l->setObjectName(QStringLiteral("lbKolory"));
    l->SetCaption(QStringLiteral("kolory wykresu"));
    // The label beside this one takes the stretch of the row, so a fixed minimum keeps the caption
    // from being squeezed; the 40 pixels are room beyond the text itself.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(l->Caption()) + 40);
    return l;
}

// The party's tax identifier: its PESEL when valid, else its NIP when valid, as digits.
QString toIdentyfikatorPodatkowy(const TDane& d)
{
    if (SprawdzPESEL(d.PESEL()))
        return OnlyDigits(d.PESEL());
    if (SprawdzNIP(d.NIP()))
        return OnlyDigits(d.NIP());
    // Neither number passed its check, so the caller gets an empty text and not the doubtful
    // digits.
    return {};
}

QCheckBox* toZnacznik(QHBoxLayout* pasek, QWidget* rodzic, const QString& napis, const char* nazwa, bool stan)
{
    // The initial state is set before the callers connect the toggled signal, so building a tick
    // does not start a refresh of a window that is only half made.
    auto* c = new QCheckBox(napis, rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->setChecked(stan);
    pasek->addWidget(c);
    return c;
}

// A dossier's own period bar: any kind of period down to a day, or all dates; it starts on the
// current year.
TWoxBelkaFiltrujaca* toBelka(QWidget* rodzic, const std::function<void()>& zmiana)
{
    // The callback is attached after Loaded, so whatever the bar sets up there does not reach
    // zmiana. That matters because the constructors make the bar before the table, and Odswiez
    // needs both.
    auto* b = new TWoxBelkaFiltrujaca(rodzic);
    b->setObjectName(QStringLiteral("belka"));
    b->SetAllowKazdyOkres();
    b->Loaded();
    // The function is captured by value: the parameter refers to a temporary made from the
    // caller's lambda, which is gone when the user first changes the period.
    b->OnChange = [zmiana](TWoxBelkaFiltrujaca*) { zmiana(); };
    return b;
}

void toOkres(TWoxBelkaFiltrujaca* belka, TOpcjeDossier& o)
{
    o.Od = belka->GetDataOd();
    o.Do = belka->GetDataDo();
}

void toKolorPola(QLineEdit* e, bool bursztyn)
{
    // An empty style sheet removes the colour set earlier and gives the field back its ordinary
    // look.
    e->setStyleSheet(bursztyn ? QStringLiteral("background-color: #FFD64A;") : QString());
}

} // namespace

bool OsadzOkno(QWidget* panel, QWidget* okno)
{
    // Takes over okno in both outcomes. The first window for a panel is placed in it and the
    // result is true; a later one is deleted at once and the result is false, so the caller must
    // not touch its pointer afterwards. The mark is a dynamic property of the panel, which spares
    // the callers a flag of their own.
    if (panel->property("osadzone").toBool()) {
        delete okno;
        return false;
    }
    panel->setProperty("osadzone", true);
    // The Qt::Widget flag turns a form that would open as a window of its own into an ordinary
    // child of the panel. Changing the parent also hides a widget in Qt, hence the explicit show
    // at the end.
    okno->setParent(panel, Qt::Widget);
    if (!panel->layout()) {
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(okno);
    okno->show();
    return true;
}

// ---- TeTowar_Dossier ----

TeTowar_Dossier::TeTowar_Dossier(TTowarBazowy* towar, QWidget* owner)
    : TwoxForm(owner), towar_(towar), wiersze_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeTowar_Dossier"));
    setWindowTitle(QStringLiteral("Dossier towaru"));
    resize(1000, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    uklad->addLayout(pasek);
    // The starting view is the short one: both sides visible, without document details and profit.
    // These states also decide which columns the first Odswiez shows.
    cbZakupy = toZnacznik(pasek, this, QStringLiteral("zakupy"), "cbZakupy", true);
    cbSprzedaz = toZnacznik(pasek, this, QStringLiteral("sprzedaż"), "cbSprzedaz", true);
    cbSzczegolowo = toZnacznik(pasek, this, QStringLiteral("szczegółowo"), "cbSzczegolowo", false);
    cbZysk = toZnacznik(pasek, this, QStringLiteral("zysk"), "cbZysk", false);
    belka = toBelka(this, [this] { RunHandler([this] { Odswiez(); }); });
    pasek->addWidget(belka);
    pasek->addStretch(1);
    // The printout is headed by the item's name, or by a general title when there is no item or
    // its name is empty.
    PrzyciskListy(pasek, this, QStringLiteral("Drukuj"), [this] {
        DrukujTabele(sgZ, towar_ && !towar_->Nazwa().isEmpty() ? towar_->Nazwa() : QStringLiteral("Zakupy i sprzedaż"), 0);
    });
    // The order of the headings fixes the column numbers used elsewhere: 1 to 5 purchase, 6 to 9
    // document and contractor, 10 to 14 sale, 15 to 17 result. A heading put in between shifts the
    // numbers in the colour callback, in the row filler and in the visibility lists of Odswiez.
    sgZ = TabelaListy(this, QStringLiteral("sgZ"),
                      {QStringLiteral("lp"), QStringLiteral("zak."), QStringLiteral("cena"), QStringLiteral("rabat"), QStringLiteral("c.zak."),
                       QStringLiteral("koszt z."), QStringLiteral("data"), QStringLiteral("dokument"), QStringLiteral("numer"),
                       QStringLiteral("kontrahent"), QStringLiteral("spr"), QStringLiteral("cena"), QStringLiteral("rabat"),
                       QStringLiteral("c.sprz."), QStringLiteral("w.sprzed."), QStringLiteral("narzut"), QStringLiteral("marża"),
                       QStringLiteral("zysk")});
    sgZ->SetColWidth(9, 220);
    uklad->addWidget(sgZ, 1);
    pnlWykres = new QWidget(this);
    pnlWykres->setObjectName(QStringLiteral("pnlWykres"));
    // the tick boxes above, the chart below them
    auto* pion = new QVBoxLayout(pnlWykres);
    auto* wykres = new QHBoxLayout;
    pion->addLayout(wykres);
    cbSlupkowy = toZnacznik(wykres, pnlWykres, QStringLiteral("wykres słupkowy"), "cbSlupkowy", true);
    cbPoziomo = toZnacznik(wykres, pnlWykres, QStringLiteral("w poziomie"), "cbPoziomo", false);
    cbStos = toZnacznik(wykres, pnlWykres, QStringLiteral("stos"), "cbStos", false);
    cbCenyJednostkowe = toZnacznik(wykres, pnlWykres, QStringLiteral("ceny jednostkowe"), "cbCenyJednostkowe", true);
    lbWykres = new QLabel(pnlWykres);
    wykres->addWidget(lbWykres, 1);
    lbKolory = toKoloryWykresu(pnlWykres);
    wykres->addWidget(lbKolory);
    uklad->addWidget(pnlWykres);
    // Even the chart ticks go through the full Odswiez, so the table and the chart come from the
    // same set of lines.
    for (QCheckBox* c : {cbZakupy, cbSprzedaz, cbSzczegolowo, cbZysk, cbSlupkowy, cbPoziomo, cbStos, cbCenyJednostkowe})
        connect(c, &QCheckBox::toggled, this, [this] { RunHandler([this] { Odswiez(); }); });
    // The first matching branch wins, and selected rows keep the selection colours. Zero profit
    // matches neither profit branch and stays plain. In the price column a line bought at 10.00
    // and sold at 9.50 turns amber because 9.50 < 10.00, while one sold at exactly 10.00 does not.
    sgZ->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& font, bool&, QFont&) {
        auto* l = dynamic_cast<TTowar*>(obj);
        if (!l || sel)
            return;
        if ((col == 1 || col == 10) && l->Ilosc() < Currency())
            brush = toCzerwony;
        else if (col == 17 && l->Zysk() > Currency())
            brush = toZielony;
        else if (col == 17 && l->Zysk() < Currency()) {
            brush = toCzerwony;
            font = Qt::white;
        } else if ((col == 13 && l->WynikowaCenaNetto() < l->CenaZakupu()) || (col == 15 && l->Narzut() < Currency()) ||
                   (col == 16 && l->MarzaProc() < Currency()))
            brush = toBursztyn;   // sold below the purchase price, or at a loss
    };
    Odswiez();
}

TeTowar_Dossier::~TeTowar_Dossier()
{
    // The table is a child widget, so Qt destroys it after the members of this class. It is
    // emptied first so that it does not outlive Linie and wiersze_ while still showing their rows.
    TwoxObjectList pusta;
    WypelnijTabele(sgZ, &pusta, 0, false, nullptr);
}

void TeTowar_Dossier::Odswiez()
{
    // Unit prices are charted in the detailed view alone. The tick is hidden, not cleared, so the
    // user's choice is back when the details are switched on again.
    cbCenyJednostkowe->setVisible(cbSzczegolowo->isChecked());
    TOpcjeDossier o;
    toOkres(belka, o);
    ZbierzLinieDossier(towar_, o, Linie);
    // The new list is built beside the old one, which stays in wiersze_ until the table has been
    // filled again.
    auto nowa = std::make_unique<TwoxTempList>();
    // Purchases and sales share one table; the side a row belongs to is settled later, when the
    // row is filled.
    for (TTowar* l : Linie.Wszystkie())
        nowa->AddItem(l);
    const bool szczegolowo = cbSzczegolowo->isChecked(), zysk = cbZysk->isChecked();
    // The row filler captures this list by value. A QList copy shares its data, so that costs
    // little even with many lines.
    const QList<TTowar*> sprzedaz = Linie.Sprzedaz;
    WypelnijTabele(sgZ, nowa.get(), 0, false, [=](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* l = dynamic_cast<TTowar*>(obj);
        if (!l)
            return;
        // A line may come without a document, or with a recipient that is not a TDane. Its
        // contractor cell then stays empty, but the quantities and amounts below are still filled.
        TFaktura* f = DokumentLiniiDossier(*l);
        const auto* k = f ? dynamic_cast<const TDane*>(f->GetOdbiorca()) : nullptr;
        // The short view puts the tax identifier before the contractor's name; the detailed view
        // leaves it out and shows the document's date, name and number in their own columns.
        if (k)
            g->PutText(row, 9, JoinScalarValues({szczegolowo ? QString() : toIdentyfikatorPodatkowy(*k), SafeDaneText(k, 1)}));
        if (szczegolowo && f) {
            g->PutText(row, 7, f->GetNazwaDokumentu());
            g->PutText(row, 8, f->Numer());
            g->PutDate(row, 6, f->DataWystawienia());
        }
        // The side is decided by looking for the same object in the sales list, not by the sign of
        // the quantity, so a negative sale still lands in the sales columns. The search is linear:
        // 200 lines against 100 sales means at most 20,000 pointer comparisons.
        if (sprzedaz.contains(l)) {
            g->PutCurrency(row, 10, l->Ilosc(), pfCurrency);
            g->PutCurrency(row, 14, l->NettoNaFakturze(), pfZlGr);
            // Column 5 has two sources: for a sale, the value of the goods at their purchase
            // price; for a purchase, the net amount on the invoice. Column 4 is split in the same
            // way for unit prices.
            g->PutCurrency(row, 5, l->WartoscWgCenyZakupu(), pfZlGr);
            if (szczegolowo) {
                g->PutCurrency(row, 4, l->CenaZakupu(), pfZlGr);
                g->PutCurrency(row, 11, l->Cena(), pfZlGr);
                g->PutText(row, 12, l->RabatStr());
                g->PutCurrency(row, 13, l->WynikowaCenaNetto(), pfZlGr);
            }
            // These cells are filled under the same condition that makes columns 15 to 17 visible
            // below; the two must stay in step, or a visible column would be blank.
            if (zysk) {
                g->PutCurrency(row, 15, l->Narzut(), pfZlGr);
                g->PutCurrency(row, 16, l->MarzaProc(), pfProcent);
                g->PutCurrency(row, 17, l->Zysk(), pfZlGr);
            }
        } else {
            g->PutCurrency(row, 1, l->Ilosc(), pfCurrency);
            g->PutCurrency(row, 5, l->NettoNaFakturze(), pfZlGr);
            if (szczegolowo) {
                g->PutCurrency(row, 2, l->Cena(), pfZlGr);
                g->PutCurrency(row, 3, l->RabatProcent(), pfProcent);
                g->PutCurrency(row, 4, l->WynikowaCenaNetto(), pfZlGr);
            }
        }
    });
    // The table was filled from this very list. Moving the pointer keeps the list at the same
    // address, and the previous list is released only now, when the table no longer needs it.
    wiersze_ = std::move(nowa);
    // The two side ticks hide columns, not rows: with purchases unticked their lines remain,
    // without quantity and cost. Column 5 goes with the purchases, so the cost of the sold goods
    // disappears along with it.
    for (int c : {1, 5})
        sgZ->SetColumnVisible(c, cbZakupy->isChecked());
    for (int c : {10, 14})
        sgZ->SetColumnVisible(c, cbSprzedaz->isChecked());
    // Unlike the quantities and values above, the detail columns of both sides follow this one
    // tick, whatever the purchase and sale ticks say.
    for (int c : {2, 3, 4, 6, 7, 8, 11, 12, 13})
        sgZ->SetColumnVisible(c, szczegolowo);
    for (int c : {15, 16, 17})
        sgZ->SetColumnVisible(c, zysk);
    // The decision to draw rests on the number of sale lines; purchases alone do not count towards
    // it.
    const bool wykres = WykresDossierTowaru(int(Linie.Sprzedaz.size()));
    pnlWykres->setVisible(wykres);
    if (wykres) {
        // The unit price tick may still be on while hidden, so it counts only together with the
        // details. Otherwise the label and the chart would show unit prices in the short view.
        const bool jednostkowe = cbCenyJednostkowe->isChecked() && szczegolowo;
        lbWykres->setText(jednostkowe ? QStringLiteral("cena zakupu · narzut") : QStringLiteral("wartość zakupu · kwota zysku"));
        if (DossierHooks.Wykres)
            DossierHooks.Wykres(pnlWykres, WykresLiniiDossier(Linie, cbSlupkowy->isChecked(), cbPoziomo->isChecked(),
                                                              cbStos->isChecked(), jednostkowe));
    }
}

// ---- TeDossier ----

TeDossier::TeDossier(QWidget* owner) : TeDossier(nullptr, owner) {}

TeDossier::TeDossier(TTowarBazowy* towar, QWidget* owner) : TwoxForm(owner), towar_(towar)
{
    // Without an item towar_ is null and is handed on as such to the functions that collect the
    // lines and build the rows.
    setObjectName(QStringLiteral("TeDossier"));
    setWindowTitle(QStringLiteral("Dossier"));
    resize(1000, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    uklad->addLayout(pasek);
    cbWykres = toZnacznik(pasek, this, QStringLiteral("wykres"), "cbWykres", true);
    cbTylkoGUID = toZnacznik(pasek, this, QStringLiteral("tylko powiązane po GUID"), "cbTylkoGUID", false);
    belka = toBelka(this, [this] { RunHandler([this] { Odswiez(); }); });
    pasek->addWidget(belka);
    pasek->addStretch(1);
    lbCzas = new QLabel(this);
    lbCzas->setObjectName(QStringLiteral("lbCzas"));
    pasek->addWidget(lbCzas);
    // As in the other dossier, the colour callback and the row filler address these columns by
    // position: 2 and 3 purchase, 4 and 5 contractor, 6 and 7 sale, 8 to 10 result.
    sg = TabelaListy(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("poz."), QStringLiteral("zakup"), QStringLiteral("koszt z."), QStringLiteral("NIP"),
                      QStringLiteral("kontrahent"), QStringLiteral("sprzedaż"), QStringLiteral("wartość s."), QStringLiteral("narzut"),
                      QStringLiteral("marża"), QStringLiteral("zysk")});
    sg->SetColWidth(5, 240);
    uklad->addWidget(sg, 1);
    pnlWykres = new QWidget(this);
    pnlWykres->setObjectName(QStringLiteral("pnlWykres"));
    auto* pionowy = new QVBoxLayout(pnlWykres);
    auto* w = new QHBoxLayout;
    pionowy->addLayout(w);
    lbWykres = new QLabel(QStringLiteral("koszt zakupu · zysk"), pnlWykres);
    w->addWidget(lbWykres, 1);
    lbKolory = toKoloryWykresu(pnlWykres);
    w->addWidget(lbKolory);
    uklad->addWidget(pnlWykres);
    // the two ticks as the user left them; without the program's settings they keep their defaults
    try {
        // The ticks must be restored before their signals are connected, because Odswiez stores
        // both. Suppose both ticks were saved as off and on: connected earlier, switching off the
        // first would start a refresh that saves the second one's default, off, before its stored
        // value was read.
        cbWykres->setChecked(Ustawienia()->GetBool(117));
        cbTylkoGUID->setChecked(Ustawienia()->GetBool(118));
    } catch (const Exception&) {
    }
    for (QCheckBox* c : {cbWykres, cbTylkoGUID})
        connect(c, &QCheckBox::toggled, this, [this] { RunHandler([this] { Odswiez(); }); });
    // Amber marks a negative mark-up or margin and leaves the font alone; negative quantities and
    // a loss get the stronger red with bold white text. A profit of exactly zero keeps the plain
    // background.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& font, bool&, QFont& f) {
        auto* r = dynamic_cast<TWierszDossier*>(obj);
        if (!r || sel)
            return;
        if ((col == 8 && r->SumaNarzutu < Currency()) || (col == 9 && r->SumaMarzy < Currency()))
            brush = toBursztyn;
        else if ((col == 6 && r->IloscSprzedazy < Currency()) || (col == 2 && r->IloscZakupu < Currency()) ||
                 (col == 10 && r->SumaZysku < Currency())) {
            brush = toCzerwony;
            font = Qt::white;
            f.setBold(true);
        } else if (col == 10 && r->SumaZysku > Currency())
            brush = toZielony;
    };
    Odswiez();
}

TeDossier::~TeDossier()
{
    // The table has to let go of the rows before they are deleted, since its colour callback reads
    // them and the widget itself lives on until the base class destructor.
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
    zwolnijWiersze();
}

void TeDossier::zwolnijWiersze()
{
    // Wiersze owns its rows. qDeleteAll frees the objects but leaves their pointers in the list,
    // so the list has to be cleared too, or the next call would delete them a second time.
    qDeleteAll(Wiersze);
    Wiersze.clear();
}

void TeDossier::Odswiez()
{
    // The clock covers the whole refresh, from collecting the lines to the chart, and the result
    // is shown in lbCzas at the end.
    QElapsedTimer zegar;
    zegar.start();
    TOpcjeDossier o;
    o.WidokKontrahentow = true;
    // The option is the reverse of the tick: ticking "tylko powiązane po GUID" switches off
    // matching by EAN.
    o.PoEAN = !cbTylkoGUID->isChecked();
    toOkres(belka, o);
    // The collected lines last only for this call. What the table, its colours and the chart show
    // comes from the rows built out of them, and those rows are kept in Wiersze.
    TLinieDossier linie;
    ZbierzLinieDossier(towar_, o, linie);
    // The new rows wait in a local list while the table still shows the old ones, which may be
    // deleted only after the table has been refilled.
    QList<TWierszDossier*> nowe;
    ZlozWierszeDossier(towar_, linie, nowe);
    TwoxTempList lista;
    for (TWierszDossier* w : nowe)
        lista.AddItem(w);
    WypelnijTabele(sg, &lista, 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* r = dynamic_cast<TWierszDossier*>(obj);
        if (!r)
            return;
        g->PutCurrency(row, 1, Currency::fromInt(r->IlePozycji), pfInteger);
        g->PutCurrency(row, 2, r->IloscZakupu, pfCurrency);
        g->PutCurrency(row, 3, r->KosztZakupu, pfZlGr);
        g->PutText(row, 4, r->NIP);
        g->PutText(row, 5, r->Kontrahent);
        g->PutCurrency(row, 6, r->IloscSprzedazy, pfCurrency);
        g->PutCurrency(row, 7, r->WartoscSprzedazy, pfZlGr);
        g->PutCurrency(row, 8, r->SumaNarzutu, pfZlGr);
        g->PutCurrency(row, 9, r->SumaMarzy, pfProcent);
        g->PutCurrency(row, 10, r->SumaZysku, pfZlGr);
    });
    // The order matters here: the table already holds the new rows, the helper list is emptied
    // because it only served to pass them on, and then the old rows are freed. Freeing them before
    // the refill would leave the table with pointers to deleted objects.
    lista.Oproznij();
    zwolnijWiersze();
    Wiersze = nowe;
    // The ticks are stored at each refresh, also after a mere change of period. If the settings
    // are not available the exception is swallowed and the window works on without remembering
    // them.
    try {
        Ustawienia()->SetBool(117, cbWykres->isChecked());
        Ustawienia()->SetBool(118, cbTylkoGUID->isChecked());
    } catch (const Exception&) {
    }
    const bool wykres = WykresDossierKontrahentow(cbWykres->isChecked(), int(Wiersze.size()));
    pnlWykres->setVisible(wykres);
    if (wykres && DossierHooks.Wykres)
        DossierHooks.Wykres(pnlWykres, WykresWierszyDossier(Wiersze));
    // TDateTime counts in days, so the milliseconds are divided by the 86,400,000 in a day: 8,640
    // ms gives 0.0001 of a day.
    lbCzas->setText(DurationText(1, TDateTime(double(zegar.elapsed()) / 86400000.0)));
}

// ---- TeTowar ----

TeTowar::TeTowar(TTowar& towar, bool usluga, QWidget* owner) : TwoxForm(owner), towar_(towar), usluga_(usluga)
{
    // One class serves both kinds. For a service the EAN and index edits, the purchase and stock
    // grids and the reports are not made, so the other methods test those pointers before use.
    setObjectName(usluga ? QStringLiteral("TeUsluga") : QStringLiteral("TeTowar"));
    setWindowTitle(usluga ? QStringLiteral("Usługa") : QStringLiteral("Dane towaru handlowego"));
    resize(usluga ? 760 : 1000, usluga ? 560 : 680);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);
    auto* strona = new QWidget(pc);
    pc->addTab(strona, usluga ? QStringLiteral("Usługa") : QStringLiteral("Towar handlowy"));
    auto* gora = new QHBoxLayout(strona);
    auto* pola = new QFormLayout;
    gora->addLayout(pola, 1);
    // A maks of 0 sets no limit here and leaves the edit with its own default length.
    auto pole = [&](const QString& etykieta, const char* nazwa, int maks) {
        auto* e = new TwoxEdit(strona);
        e->setObjectName(QString::fromLatin1(nazwa));
        if (maks)
            e->setMaxLength(maks);
        pola->addRow(etykieta, e);
        return e;
    };
    auto kwota = [&](const QString& etykieta, const char* nazwa) {
        auto* e = new TwoxCalcEdit(strona);
        e->setObjectName(QString::fromLatin1(nazwa));
        pola->addRow(etykieta, e);
        return e;
    };
    eNazwa = pole(QStringLiteral("Nazwa:"), "eNazwa", 255);
    eJm = pole(QStringLiteral("Miara:"), "eJm", 0);
    // The cast is valid because pole has just made this object as a TwoxEdit; a different kind of
    // edit for the unit would need a different way to attach its dictionary.
    static_cast<TwoxEdit*>(eJm)->SetSlownik(SlownikWgNazwy(QStringLiteral("Towary-JM")));
    // the rate edit: picks from the rate list and takes "zw", "np" and "oo" as well as numbers
    eVAT = new T_woxEdit(strona, editStawkaVAT);
    eVAT->setObjectName(QStringLiteral("eVAT"));
    pola->addRow(QStringLiteral("Stawka VAT:"), eVAT);
    eCena = kwota(QStringLiteral("Cena netto:"), "eCena");
    eCena->SetZlGr(true);
    eOpis = pole(usluga ? QStringLiteral("Opis:") : QStringLiteral("Opis drukowany na fakturach:"), "eOpis", 0);
    eUwagi = pole(QStringLiteral("Uwagi:"), "eUwagi", 0);
    eOpis->setToolTip(QStringLiteral("ten napis będzie drukowany na fakturze"));
    eUwagi->setToolTip(QStringLiteral("ten napis będzie drukowany na fakturze"));
    if (!usluga) {
        eEAN = pole(QStringLiteral("Kod EAN:"), "eEAN", 0);
        eIndeks = pole(QStringLiteral("Indeks:"), "eIndeks", 255);
    }
    // The label has two uses: for a stored item it shows the GUID, for one without a store
    // SprawdzEAN writes its message about the code here.
    lbGUID = new QLabel(strona);
    lbGUID->setObjectName(QStringLiteral("lbGUID"));
    pola->addRow(QString(), lbGUID);
    szczegoly = new TwoxPropGrid(strona);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    gora->addWidget(szczegoly, 1);
    // The property grids reach the item through property names given as text. The compiler does
    // not check these, so renaming a property means changing the strings here as well.
    TTowar* t = &towar_;
    szczegoly->AddNaglowek(QStringLiteral("OPIS"));
    szczegoly->AddSlownik(QStringLiteral("Grupa"), t, QStringLiteral("Grupa"), SlownikWgNazwy(QStringLiteral("Towary-Grupy")), false);
    szczegoly->AddProp(QStringLiteral("- podgrupa"), t, QStringLiteral("Podgrupa"), pkString, true);
    szczegoly->AddProp(QStringLiteral("Usługa"), t, QStringLiteral("Usluga"), pkBoolean, false);
    if (!usluga)
        szczegoly->AddProp(QStringLiteral("Marka"), t, QStringLiteral("Marka"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Strona WWW"), t, QStringLiteral("WWW"), pkString, false);
    if (!usluga) {
        szczegoly->AddNaglowek(QStringLiteral("TOWAR FIZYCZNY"));
        szczegoly->AddProp(QStringLiteral("Numer seryjny"), t, QStringLiteral("SN"), pkString, false);
        szczegoly->AddProp(QStringLiteral("KGO"), t, QStringLiteral("KGO"), pkZlGr, false);
        szczegoly->AddProp(QStringLiteral("Waga jednostkowa g"), t, QStringLiteral("WagaJednostkowa"), pkInteger, false);
        szczegoly->AddSlownik(QStringLiteral("Opakowanie"), t, QStringLiteral("Opakowanie"),
                              SlownikWgNazwy(QStringLiteral("Towary-Opakowania")), false);
        szczegoly->AddProp(QStringLiteral("- waga opakowania g"), t, QStringLiteral("WagaOpakowania"), pkInteger, false);
    }
    szczegoly->AddNaglowek(QStringLiteral("KLASYFIKACJE"));
    // A service has no separate EAN edit, so its code is entered in this grid and reaches the item
    // through ApplyEdits.
    if (usluga)
        szczegoly->AddProp(QStringLiteral("Kod usługi (lub EAN-13)"), t, QStringLiteral("EAN"), pkString, false);
    szczegoly->AddSlownik(QStringLiteral("GTU"), t, QStringLiteral("GTU"), SlownikGTU(), false);
    if (!usluga)
        szczegoly->AddKlasyfikacja(QStringLiteral("CN"), t, QStringLiteral("CN"), KlasyfikacjaCN(), false);
    szczegoly->AddProp(QStringLiteral("PKWiU"), t, QStringLiteral("PKWiU"), pkString, false);
    if (!usluga) {
        szczegoly->AddNaglowek(QStringLiteral("ROLNIK"));
        szczegoly->AddProp(QStringLiteral("Numer kolczyka"), t, QStringLiteral("Kolczyk"), pkString, false);
        szczegoly->AddProp(QStringLiteral("- data uboju"), t, QStringLiteral("DataUboju"), pkData, false);
    }
    szczegoly->Rebuild();

    // The sales grid is the same for both kinds apart from a few rows, so it is built once by a
    // lambda called on the spot. Its place is chosen below: a tab of its own for a service, the
    // middle of a shared page for goods.
    auto* sprzedazGrid = [&] {
        auto* g = new TwoxPropGrid(pc);
        g->setObjectName(QStringLiteral("sgSprzedaz"));
        g->AddNaglowek(QStringLiteral("SPRZEDAŻ"));
        if (!usluga) {
            g->AddProp(QStringLiteral("- od"), t, QStringLiteral("SprzedazOd"), pkData, false);
            g->AddProp(QStringLiteral("- do"), t, QStringLiteral("SprzedazDo"), pkData, false);
        }
        g->AddProp(QStringLiteral("Ostatnia sprzedaż"), t, QStringLiteral("DataSprzedazy"), pkData, true);
        g->AddProp(QStringLiteral("- cena netto"), t, QStringLiteral("CenaSprzedazy"), pkZlGr, true);
        g->AddProp(QStringLiteral("- faktura"), t, QStringLiteral("NumerFakturySprzedazy"), pkString, true);
        g->AddNaglowek(QStringLiteral("CENY SPRZEDAŻY"));
        if (!usluga)
            g->AddProp(QStringLiteral("Data ostatniej przeceny"), t, QStringLiteral("DataPrzeceny"), pkData, true);
        g->AddProp(QStringLiteral("Sztywna cena brutto"), t, QStringLiteral("SztywnaCenaBrutto"), pkZlGr, false);
        g->AddProp(QStringLiteral("Cena netto poziomu 2"), t, QStringLiteral("Cena2"), pkZlGr, false);
        g->AddProp(QStringLiteral("- poziomu 3"), t, QStringLiteral("Cena3"), pkZlGr, false);
        g->AddProp(QStringLiteral("Sztywna cena w EUR"), t, QStringLiteral("CenaEUR"), pkCurrency, false);
        g->AddNaglowek(QStringLiteral("RABAT"));
        g->AddProp(QStringLiteral("Standardowy rabat %"), t, QStringLiteral("RabatProcent"), pkCurrency, false);
        g->Rebuild();
        return g;
    }();
    sgSprzedaz = sprzedazGrid;
    if (usluga) {
        pc->addTab(sgSprzedaz, QStringLiteral("Sprzedaż"));
    } else {
        auto* poza = new QWidget(pc);
        pc->addTab(poza, QStringLiteral("Poza KSEF"));
        auto* up = new QVBoxLayout(poza);
        auto* opis = new QLabel(QStringLiteral("Niektóre pola faktur nie są obsługiwane przez KSEF. Nie powinny być już wypełniane. "
                                               "Pobierz kolejną aktualizację, aby zobaczyć pola dopasowane do KSEF."),
                                poza);
        opis->setWordWrap(true);
        up->addWidget(opis);
        auto* rzad = new QHBoxLayout;
        up->addLayout(rzad, 1);
        sgZakup = new TwoxPropGrid(poza);
        sgZakup->setObjectName(QStringLiteral("sgZakup"));
        sgZakup->AddNaglowek(QStringLiteral("ZAKUP"));
        sgZakup->AddProp(QStringLiteral("- dawna cena zakupu"), t, QStringLiteral("_CenaZakupu"), pkZlGr, false);
        sgZakup->AddSlownik(QStringLiteral("Dostawca"), t, QStringLiteral("Dostawca"), SlownikWgNazwy(QStringLiteral("Towary-Producenci")),
                            false);
        sgZakup->AddProp(QStringLiteral("- indeks dostawcy"), t, QStringLiteral("IndeksDostawcy"), pkString, false);
        sgZakup->AddProp(QStringLiteral("- kraj pochodzenia"), t, QStringLiteral("KrajPochodzenia"), pkString, true);
        sgZakup->AddProp(QStringLiteral("Ostatni zakup"), t, QStringLiteral("DataZakupu"), pkData, true);
        sgZakup->AddProp(QStringLiteral("- cena netto"), t, QStringLiteral("CenaZakupu"), pkZlGr, true);
        sgZakup->AddProp(QStringLiteral("- faktura"), t, QStringLiteral("NumerFakturyZakupu"), pkString, true);
        sgZakup->Rebuild();
        rzad->addWidget(sgZakup);
        // The grid was made as a child of the tab widget; here it moves to the page that also
        // holds the purchase and stock grids.
        sgSprzedaz->setParent(poza);
        rzad->addWidget(sgSprzedaz);
        magazyn = new TwoxPropGrid(poza);
        magazyn->setObjectName(QStringLiteral("magazyn"));
        magazyn->AddNaglowek(QStringLiteral("MAGAZYN"));
        magazyn->AddProp(QStringLiteral("Oznaczenie magazynu"), t, QStringLiteral("BazaDanych"), pkString, true);
        magazyn->AddSlownik(QStringLiteral("Lokalizacja"), t, QStringLiteral("Lokalizacja"),
                            SlownikWgNazwy(QStringLiteral("Towary-Lokalizacje")), false);
        magazyn->AddNaglowek(QStringLiteral("ILOŚCI"));
        magazyn->AddProp(QStringLiteral("Ilość początkowa"), t, QStringLiteral("_Ilosc_Startowa"), pkCurrency, false);
        magazyn->AddProp(QStringLiteral("+ suma ruchów"), t, QStringLiteral("SumaRuchow"), pkCurrency, true);
        magazyn->AddProp(QStringLiteral("= dostępna ilość"), t, QStringLiteral("Ilosc"), pkCurrency, true);
        magazyn->AddProp(QStringLiteral("Minimum magazynowe"), t, QStringLiteral("StanMinimum"), pkCurrency, false);
        magazyn->AddProp(QStringLiteral("Zarejestrowanych ruchów"), t, QStringLiteral("IloscRuchow"), pkInteger, true);
        magazyn->AddNaglowek(QStringLiteral("WARTOŚĆ MAGAZYNU"));
        magazyn->AddProp(QStringLiteral("Według ceny sprzedaży"), t, QStringLiteral("Wartosc"), pkZlGr, true);
        magazyn->AddProp(QStringLiteral("Według ceny zakupu"), t, QStringLiteral("WartoscWgCenyZakupu"), pkZlGr, true);
        magazyn->AddProp(QStringLiteral("- cena zakupu"), t, QStringLiteral("CenaZakupu"), pkZlGr, true);
        magazyn->AddProp(QStringLiteral("Według ceny ewidencyjnej"), t, QStringLiteral("WartoscWgCenyEwidencyjnej"), pkZlGr, true);
        magazyn->AddProp(QStringLiteral("- cena ewidencyjna"), t, QStringLiteral("CenaEwidencyjna"), pkZlGr, false);
        magazyn->Rebuild();
        rzad->addWidget(magazyn);

        auto* raporty = new QWidget(pc);
        pc->addTab(raporty, QStringLiteral("Raporty"));
        auto* ur = new QVBoxLayout(raporty);
        pcRaporty = new QTabWidget(raporty);
        pcRaporty->setObjectName(QStringLiteral("pcRaporty"));
        ur->addWidget(pcRaporty);
        auto* ruchy = new QWidget(pcRaporty);
        auto* uRuchy = new QVBoxLayout(ruchy);
        sgRuchy = new QTableWidget(ruchy);
        sgRuchy->setObjectName(QStringLiteral("sgRuchy"));
        uRuchy->addWidget(sgRuchy, 1);
        auto* pasekRuchow = new QHBoxLayout;
        uRuchy->addLayout(pasekRuchow);
        // The button and the menu action share this lambda. After the movement window closes, the
        // movement table and the stock grid are both refreshed, because a new movement changes the
        // quantities shown there.
        const auto dopiszRuch = [this] {
            // a manual movement of one unit of this item, confirmed in its window
            DodajIPokaz(nullptr, BazaRuchow(), TRuch::CreateReczny(&towar_), false);
            PokazRaport(0);
            magazyn->Rebuild();
        };
        bDopiszRuch = PrzyciskListy(pasekRuchow, ruchy, QStringLiteral("Dopisz ruch z ręki"), dopiszRuch);
        auto* pmRuchy = new QMenu(sgRuchy);
        connect(pmRuchy->addAction(QStringLiteral("Dopisz ruch z ręki")), &QAction::triggered, this,
                [dopiszRuch] { RunHandler(dopiszRuch); });
        // the list names its documents but does not open them from here
        pmRuchy->addAction(QStringLiteral("Pokaż dokument"))->setEnabled(false);
        // Qt emits customContextMenuRequested only under this policy. For a scrolling widget such
        // as the table the point is given in viewport coordinates, so it is the viewport that has
        // to translate it to the screen.
        sgRuchy->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(sgRuchy, &QWidget::customContextMenuRequested, this,
                [this, pmRuchy](const QPoint& p) { pmRuchy->popup(sgRuchy->viewport()->mapToGlobal(p)); });
        pasekRuchow->addStretch(1);
        pcRaporty->addTab(ruchy, QStringLiteral("Ruchy magazynowe"));
        pnlSprzedaz = new QWidget(pcRaporty);
        pnlSprzedaz->setObjectName(QStringLiteral("pnlSprzedaz"));
        pcRaporty->addTab(pnlSprzedaz, QStringLiteral("Sprzedaż"));
        pnlDossier = new QWidget(pcRaporty);
        pnlDossier->setObjectName(QStringLiteral("pnlDossier"));
        pcRaporty->addTab(pnlDossier, QStringLiteral("Dossier"));
        // Connected after the three tabs were added: adding the first one already changes the
        // current index and would load the movements while the window is still being built.
        connect(pcRaporty, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { PokazRaport(i); }); });
        // The first visit to the reports does not change the inner tab, which already stands at 0,
        // so the outer tabs must start the loading themselves.
        connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
            // The reports page is recognised by its caption, so the text given to addTab above and
            // the one compared here must change together. An index of -1, with no page selected,
            // has no widget and is ignored.
            if (pc->widget(i) && pcRaporty->isAncestorOf(pc->widget(i)) == false && pc->tabText(i) == QStringLiteral("Raporty"))
                RunHandler([this] { PokazRaport(pcRaporty->currentIndex()); });
        });
    }

    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    // This button and the next one work on the item itself, not on the contents of the fields, so
    // a name typed but not yet accepted is not visible to them.
    bZdjecia = PrzyciskListy(dol, this, QStringLiteral("Zdjęcia i dokumenty PDF"), [this] { towar_.PokazZalaczniki(); });
    bFormula = PrzyciskListy(dol, this, QStringLiteral("Formuła księgowania"), [this] { EdytujFormuleKsiegowania(towar_); });
    dol->addStretch(1);
    bGotowe = PrzyciskListy(dol, this, QStringLiteral("Gotowe"), [this] { bGotoweClick(); });
    bGotowe->setObjectName(QStringLiteral("bGotowe"));

    // The fields are filled before their signals are connected; the checks then run once at the
    // end, when all the texts are in place.
    eNazwa->setText(towar_.Nazwa());
    // An item without a unit gets "szt." in the edit, and Gotowe passes that on even if the user
    // never touched the field.
    eJm->setText(towar_.jm().isEmpty() ? QStringLiteral("szt.") : towar_.jm());
    eVAT->SetValue(towar_.StawkaVAT());
    eCena->SetValue(towar_.Cena());
    eOpis->setText(towar_.OpisTowaru());
    eUwagi->setText(towar_.Uwagi());
    if (eEAN) {
        eEAN->setText(towar_.EAN());
        eIndeks->setText(towar_.Indeks());
        connect(eEAN, &QLineEdit::textChanged, this, [this] { SprawdzEAN(); });
    }
    if (!towar_.HasNoStore())
        lbGUID->setText(towar_.sGUID());
    connect(eNazwa, &QLineEdit::textChanged, this, [this] { SprawdzTeksty(); });
    connect(eOpis, &QLineEdit::textChanged, this, [this] { SprawdzTeksty(); });
    SprawdzTeksty();
    SprawdzEAN();
}

TeTowar::~TeTowar() = default;

bool TeTowar::Edytuj(TTowar& towar)
{
    // The window is modal and lives on the stack for the length of the call. The result is true
    // only when bGotoweClick got as far as accept; closing the window in another way gives false.
    TeTowar okno(towar, towar.GetUsluga());
    return okno.exec() == QDialog::Accepted;
}

void TeTowar::SprawdzTeksty()
{
    // Runs at each change of either text, so the amber disappears as soon as the line breaks are
    // gone. bGotoweClick uses the same test to refuse the data.
    toKolorPola(eNazwa, TekstWieloliniowy(eNazwa->text()));
    toKolorPola(eOpis, TekstWieloliniowy(eOpis->text()));
}

void TeTowar::SprawdzEAN()
{
    // For a stored item the label belongs to its GUID and must not be overwritten; a service has
    // no EAN edit to check.
    if (!eEAN || !towar_.HasNoStore())
        return;
    const QString kod = eEAN->text().trimmed();
    // An empty code is allowed and clears both the colour and the label. For 5901234123457 the
    // EAN-13 sum is 17 + 3 × 22 = 83, which needs 7 to reach 90; the last digit is 7, so the code
    // passes. Ending in 8 it would turn amber and bring up the prompt.
    const bool zly = !kod.isEmpty() && !SprawdzEAN13(kod);
    toKolorPola(eEAN, zly);
    // a good code tells where it comes from (its GS1 prefix)
    lbGUID->setText(zly ? QStringLiteral("Wprowadź kod EAN produktu.") : kod.isEmpty() ? QString() : KrajEAN(kod));
}

void TeTowar::bGotoweClick()
{
    // Both texts are checked before anything is written to the item, so a refusal leaves the
    // pending edits in the window.
    for (auto [e, pole] : {std::pair{eNazwa, QStringLiteral("NAZWA")}, std::pair{eOpis, QStringLiteral("OPIS")}}) {
        if (!TekstWieloliniowy(e->text()))
            continue;
        if (MsgAskJoin({QStringLiteral("Nie mogę zaakceptować tych danych."), QStringLiteral("\r\n"),
                        QString(QStringLiteral("Pole ") + pole +
                                QStringLiteral(" zawiera niedopuszczalne znaki. Usuń je, aby żółte podświetlenie zniknęło.")),
                        QStringLiteral("\r\n"), QStringLiteral("Czy poprawić to automatycznie?")},
                       true))
            e->setText(ToOneLine(e->text()));
        // Returns after the first bad field even when it was just corrected, so that the user sees
        // the new text before accepting it. With both fields bad, the first click mends the name,
        // the second the description, and the third saves.
        return;
    }
    // This has to come before the fields are gathered: for a service the EAN is read back from the
    // item below, and without the grid's edits applied first the old code would be saved again.
    // The purchase and stock grids are null for a service.
    for (TwoxPropGrid* g : {szczegoly, sgZakup, sgSprzedaz, magazyn})
        if (g)
            g->ApplyEdits();
    TDaneOknaTowaru d;
    d.Nazwa = eNazwa->text();
    d.Opis = eOpis->text();
    d.Uwagi = eUwagi->text();
    // Where there is no edit for the code or the index, the item's present value is passed on, so
    // that saving does not blank it.
    d.EAN = eEAN ? eEAN->text() : towar_.EAN();
    d.Indeks = eIndeks ? eIndeks->text() : towar_.Indeks();
    d.jm = eJm->text();
    d.StawkaVAT = eVAT->GetValue();
    d.Cena = eCena->GetValue();
    // The kind the window was opened with goes along with the data. An exception thrown here skips
    // accept, so the window does not report success.
    ZapiszDaneTowaru(towar_, d, usluga_);
    accept();
}

void TeTowar::PokazRaport(int strona)
{
    // A service has no reports tab.
    if (!pcRaporty)
        return;
    // The movements are read again at each visit, so one added in the meantime appears without
    // reopening the window.
    if (strona == 0) {
        WypelnijTabeleRuchow(sgRuchy, ListaRuchowPosortowana(towar_), true, &towar_);
        return;
    }
    // The dossiers are made without an owner because OsadzOkno either gives them the panel as
    // parent or deletes them. On a second visit the window placed first stays, with the period and
    // ticks the user left in it.
    if (strona == 1)
        OsadzOkno(pnlSprzedaz, new TeDossier(&towar_, nullptr));
    else
        OsadzOkno(pnlDossier, new TeTowar_Dossier(&towar_, nullptr));
}

