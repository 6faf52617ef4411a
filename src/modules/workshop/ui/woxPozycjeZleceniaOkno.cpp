/*
 * Fills, colours and edits the line grids of the workshop's order windows. Callers pass functions
 * for what differs between windows, such as where a line comes from, how a row is written or which
 * services the selected order has, and the code here joins them to the grid's events. Fills gather
 * the lines in a temporary list and hand it to the table filler; colours are asked for later, cell
 * by cell, so those functions must outlive the call that installs them.
 */
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"

#include "modules/workshop/ui/woxOknaWspolne.h"

#include "core/woxBaseObject.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxColor.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxWybierzTowary.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <memory>

// The tests run from strongest to weakest: a service gets its background and nothing else, a line
// with a procedure gets its text colour in every column, and the stock colours apply to the
// quantity column of a new order. Fields not set keep the defaults of TKolorPozycji.
TKolorPozycji KolorPozycji(const TTowar& linia, bool usluga, bool kolumnaIlosci, bool noweZlecenie, Currency potrzeba)
{
    TKolorPozycji k;
    if (usluga) {
        k.Tlo = 14215636;
        return k;
    }
    if (!linia.GUID_Procedury().isEmpty())
        k.Pismo = 11432480;
    if (!kolumnaIlosci || !noweZlecenie)
        return k;
    // A quantity of zero or less is marked before the stock is looked at, so it wins over a
    // shortage.
    if (linia.Ilosc() <= Currency()) {
        k.Tlo = 4904703;
    } else if (linia.GUID_Magazynu().isEmpty()) {
        // white on this pale grey cannot be read: the quantity stays dark, in bold
        k.Tlo = 15921906;
        k.Pogrubione = true;
    } else if (linia.AktualnyStanTowaruMagazynu() < potrzeba) {
        // With 3 in stock and a need of 5 the cell is marked; with a need of 3 it is not, as the
        // stock just covers it. White replaces the procedure's text colour set above.
        k.Tlo = 1720267;
        k.Pismo = clWhite;
        k.Pogrubione = true;
    }
    return k;
}

// Installs the grid's colour handler. KolorujUslugi assigns the same one, so a grid follows
// whichever was called last.
void KolorujPozycje(TwoxGrid* sg, std::function<TKolorPozycji(const TTowar& linia, int kolumna)> kolor)
{
    sg->OnGetCellColor3 = [kolor = std::move(kolor)](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo,
                                                     QColor& pismo, bool&, QFont& czcionka) {
        auto* t = dynamic_cast<TTowar*>(obj);
        // Selected cells keep the selection's colours, and rows without a goods line are left
        // alone.
        if (sel || !t)
            return;
        const TKolorPozycji k = kolor(*t, kol);
        // clNone means no colour of its own, so the value the grid passed in stays.
        if (k.Tlo != clNone)
            tlo = ToQColor(k.Tlo);
        if (k.Pismo != clNone)
            pismo = ToQColor(k.Pismo);
        if (k.Pogrubione)
            czcionka.setBold(true);
    };
}

// `pozycja` is asked for the indexes 0 to ile - 1 in order, so callers can show lines from any
// kind of store; with `ile` at 0 the grid is filled from an empty list.
void WypelnijTabelePozycji(TwoxGrid* sg, int ile, const std::function<TTowar*(int)>& pozycja,
                           std::function<void(T_WoxGrid* g, TTowar& t, TwoxFakeRow* row)> wiersz, QWidget* okno)
{
    TwoxTempList lista;
    for (int i = 0; i < ile; ++i)
        lista.DodajObiekt(pozycja(i), false);
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &lista, 0, false,
                        [wiersz = std::move(wiersz)](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            if (auto* t = dynamic_cast<TTowar*>(obj))
                                wiersz(g, *t, row);
                        },
                        okno);
}

// The new line is made from the price list item and edited before it joins the order, so a
// cancelled edit leaves the order unchanged.
bool DodajZCennika(TTowar& towar, TWoxBaseObject* zlecenie, bool cenyBrutto, TwoxGrid* sg,
                   const std::function<void(TTowar*)>& dodaj)
{
    TTowar* t = TTowar::CreateZCennika(cenyBrutto, towar, zlecenie);
    if (!EdytujPozycjeDokumentu(t, sg, zlecenie)) {
        // Until `dodaj` is called the line belongs to this function, which must free it on
        // refusal.
        delete t;
        return false;
    }
    // From here the line is the receiver's: it is not deleted here, so `dodaj` has to store it.
    dodaj(t);
    return true;
}

void DodajZMagazynu(TWoxBaseObject* zlecenie, const std::function<void(TTowar&)>& dodajZCennika)
{
    bool ok = false;
    const QVector<TTowar*> wybrane = WybierzTowary(zlecenie, twWszystko, ok);
    // Each pick goes through the caller's own price list step, one after another; an empty choice
    // adds nothing.
    for (TTowar* towar : wybrane)
        dodajZCennika(*towar);
}

// The totals come from an invoice built just for this display. A failure while building or summing
// it is shown in the field in place of the totals, so the window stays usable.
void PokazStawkiFaktury(QPlainTextEdit* pole, const std::function<TFaktura*()>& faktura)
{
    try {
        // The invoice is deleted at the end of the block, so `faktura` must return an object
        // nobody else owns. Null empties the field.
        std::unique_ptr<TFaktura> f(faktura());
        pole->setPlainText(f ? TekstSumStawekKSEF(*f) : QString());
    } catch (const std::exception& e) {
        // The program's own exceptions carry their text as a QString; for others what() is read as
        // UTF-8.
        const auto* ex = dynamic_cast<const Exception*>(&e);
        pole->setPlainText(ex ? ex->Message() : QString::fromUtf8(e.what()));
    }
}

// Adding pieces to hours gives no meaningful total, so the quantity footer is blanked when the
// rows use more than one unit. The handler returns true when it has set the text itself.
void IloscWStopceJednejJm(TwoxGrid* sg, int kolumnaIlosci, int kolumnaJm)
{
    sg->OnFooterText = [kolumnaIlosci, kolumnaJm](TwoxGrid* g, int kol, QString& tekst) {
        if (kol != kolumnaIlosci)
            return false;
        QStringList jednostki;
        // Rows without an object are skipped. Rows of "szt", "szt" and "h" give two units and a
        // blank footer; a row with no unit counts as a unit of its own.
        for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
            if (g->GetObject(r)) {
                const QString jm = g->GetCellText(kolumnaJm, r, true).trimmed();
                if (!jednostki.contains(jm))
                    jednostki << jm;
            }
        if (jednostki.size() <= 1)
            return false;   // one unit: the grid's own sum
        tekst.clear();
        return true;
    };
}

// Marks services in a list that mixes them with parts. `uslugiWybranego` is called again while
// cells are coloured, so it follows the current selection, and it may return null when there is
// none.
void KolorujUslugi(TwoxGrid* grid, std::function<TWoxList*()> uslugiWybranego)
{
    grid->OnGetCellColor3 = [uslugiWybranego = std::move(uslugiWybranego)](
                                T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (sel || !t)
            return;
        // A line that is a service by its own flag needs no search. Others are looked up in the
        // order's service list, so a line kept there is coloured even without the flag.
        TWoxList* uslugi = t->Usluga() ? nullptr : uslugiWybranego();
        if (t->Usluga() || (uslugi && uslugi->IndexOf(t) >= 0))
            tlo = ToQColor(11922144); // RGB(224, 234, 181)
    };
}

void WypelnijLinieZlecenia(TwoxGrid* grid, TWoxList* czesci, TWoxList* uslugi,
                           const std::function<void(T_WoxGrid* g, TTowar& t, TwoxFakeRow* row)>& wiersz, QWidget* okno)
{
    TwoxTempList linie;
    // Parts come before services, and a null list counts as empty.
    for (TWoxList* l : {czesci, uslugi})
        for (int i = 0; l && i < l->Count(); ++i)
            linie.DodajObiekt(l->GetItem(i), false);
    WypelnijTabeleKlasy(&TTowar::StaticClass(), grid, &linie, 0, false,
                        [wiersz](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            if (auto* t = dynamic_cast<TTowar*>(obj))
                                wiersz(g, *t, row);
                        },
                        okno);
}

// Builds the side panel and sets `sgDolny` for the caller, who later fills it with
// PokazLinieZlecenia.
QWidget* PanelLiniiZlecenia(QWidget* rodzic, TwoxGrid*& sgDolny, std::function<TWoxList*()> uslugiWybranego)
{
    auto* panel = new QWidget(rodzic);
    panel->setObjectName(QStringLiteral("pPrawy"));
    auto* lp = new QVBoxLayout(panel);
    lp->setContentsMargins(0, 0, 0, 0);
    sgDolny = new TwoxGrid(panel);
    sgDolny->setObjectName(QStringLiteral("sgDolny"));
    sgDolny->SetColCount(3);
    sgDolny->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("wartość")});
    sgDolny->SetColWidth(0, 32);
    sgDolny->SetColWidth(1, 200);
    sgDolny->SetColWidth(2, 80);
    sgDolny->Loaded();
    KolorujUslugi(sgDolny, std::move(uslugiWybranego));
    lp->addWidget(sgDolny);
    // An explicit hide keeps the panel out of sight when its parent is shown; the caller has to
    // show it.
    panel->hide();
    return panel;
}

void PokazLinieZlecenia(TwoxGrid* sgDolny, TWoxList* czesci, TWoxList* uslugi, QWidget* okno)
{
    // Column 0 is left out of the row writer, which fills just the name and the value.
    WypelnijLinieZlecenia(sgDolny, czesci, uslugi,
                          [](T_WoxGrid* g, TTowar& t, TwoxFakeRow* row) {
                              g->PutText(row, 1, t.Nazwa());
                              g->PutCurrency(row, 2, t.Wartosc(), pfKwotaBezWaluty);
                          },
                          okno);
}

void DrukujWykazZlecen(TwoxGrid* sg)
{
    TUzytkownik* u = DomyslnyUzytkownik();
    // Without a default user or its data the list is printed with an empty heading.
    DrukujTabele(sg, u && u->Dane() ? u->Dane()->OpisJednoliniowy(1) : QString(), 1);
}

// Lays out an order history: filter bar and print link on top, a caption, the orders, and the
// lines of one order below. The pointers in the result belong to `okno`, and the caller loads the
// orders and connects the selection.
THistoriaZlecen ZbudujHistorieZlecen(QWidget* okno, const QString& nazwaEtykiety, const QString& etykieta,
                                     std::function<TWoxList*()> uslugiWybranego)
{
    THistoriaZlecen h;
    okno->resize(960, 560);
    auto* uklad = new QVBoxLayout(okno);
    auto* gora = new QHBoxLayout;
    h.belka = new TWoxBelkaFiltrujaca(okno);
    h.belka->setObjectName(QStringLiteral("belka"));
    h.belka->Loaded();
    gora->addWidget(h.belka, 1);
    h.wykaz = new TwoxClickableLabel(okno);
    h.wykaz->SetCaption(QStringLiteral("Wykaz"));
    gora->addWidget(h.wykaz);
    uklad->addLayout(gora);
    h.etykieta = new QLabel(etykieta, okno);
    h.etykieta->setObjectName(nazwaEtykiety);
    uklad->addWidget(h.etykieta);
    h.sg = new TwoxGrid(okno);
    h.sg->setObjectName(QStringLiteral("sg"));
    KolumnySiatki(h.sg, {QStringLiteral("lp"), QStringLiteral("zlecenie"), QStringLiteral("data"), QStringLiteral("przebieg"),
                         QStringLiteral("tytułem"), QStringLiteral("netto"), QStringLiteral("brutto"), QStringLiteral("faktura"),
                         QStringLiteral("z dnia")},
                  {32, 96, 80, 70, 260, 80, 80, 100, 80});
    uklad->addWidget(h.sg, 2);
    // the odometer reading is a state, not a quantity
    BezSumyWStopce(h.sg, {3});
    h.sgDolny = new TwoxGrid(okno);
    h.sgDolny->setObjectName(QStringLiteral("sgDolny"));
    KolumnySiatki(h.sgDolny, {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("GTU"), QStringLiteral("nazwa"),
                              QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("VAT"),
                              QStringLiteral("rabat"), QStringLiteral("wartość")},
                  {32, 90, 50, 260, 60, 40, 80, 50, 50, 80});
    // Hidden until PokazLinieHistorii is told that there is an order.
    h.sgDolny->hide();
    // Column 6 is the unit price, whose sum over different lines means nothing.
    BezSumyWStopce(h.sgDolny, {6});
    // Columns 4 and 5 are the quantity and its unit in the header list above; moving a header
    // means changing these indexes and those in PokazLinieHistorii.
    IloscWStopceJednejJm(h.sgDolny, 4, 5);
    KolorujUslugi(h.sgDolny, std::move(uslugiWybranego));
    uklad->addWidget(h.sgDolny, 1);
    // The click handler needs its own copies of the pointers, because `h` is a local that is gone
    // once the function returns.
    TwoxGrid* sg = h.sg;
    QLabel* lb = h.etykieta;
    // The caption is read at the click, so the printout carries the text shown at that moment.
    h.wykaz->OnClick = [sg, lb](T_woxLabel*) { RunHandler([sg, lb] { DrukujTabele(sg, lb->text(), 1); }); };
    return h;
}

void PokazLinieHistorii(TwoxGrid* sgDolny, TWoxList* czesci, TWoxList* uslugi, bool jestZlecenie, QWidget* okno)
{
    // With no order the grid is hidden and not refilled; its old rows stay unseen until the next
    // order replaces them.
    sgDolny->setVisible(jestZlecenie);
    if (!jestZlecenie)
        return;
    // The column numbers follow the headers set in ZbudujHistorieZlecen, from the code in 1 to the
    // value in 9.
    WypelnijLinieZlecenia(sgDolny, czesci, uslugi,
                          [](T_WoxGrid* g, TTowar& t, TwoxFakeRow* row) {
                              g->PutText(row, 1, t.EANstr());
                              g->PutText(row, 2, t.GTU());
                              g->PutText(row, 3, t.Nazwa());
                              g->PutCurrency(row, 4, t.Ilosc(), pfCurrency);
                              g->PutText(row, 5, t.jm());
                              g->PutCurrency(row, 6, t.Cena(), pfKwotaBezWaluty);
                              g->PutText(row, 7, t.StawkaVATstr());
                              g->PutText(row, 8, t.RabatStr());
                              g->PutCurrency(row, 9, t.Wartosc(), pfKwotaBezWaluty);
                          },
                          okno);
}
