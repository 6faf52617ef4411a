/*
 * Fills a grid with the dictionaries and opens the chosen one for editing. The constructor builds
 * the widgets and ties the button, the double click and the check box to their handlers. Showing
 * the window, changing the filter and finishing an edit all end in WypelnijSlowniki, which
 * rebuilds the rows from the catalogue. The selection is not stored here: WybranySlownik reads it
 * back from the grid whenever it is needed.
 */
#include "shell/ui/Slowniki.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxObjectList.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxCellGrid.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Numbering starts at 1 because column 0 holds "lp". The order has to match the headers and widths
// given in the constructor.
enum KolumnySlownikow { ksNazwa = 1, ksTresc, ksIlosc, ksData, ksRozmiar };

} // namespace

TeSlowniki::TeSlowniki(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Słowniki"));
    SetBorderWidth(8);
    resize(799, 491);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bEdytuj = new TwoxClickableLabel(this);
    bEdytuj->SetCaption(QStringLiteral("Edytuj"));
    bEdytuj->SetGlyph(b_Zmien);
    bEdytuj->setFixedSize(96, 25);
    cbPominPuste = new QCheckBox(QStringLiteral("pomiń puste"), this);
    pasek->addWidget(bEdytuj);
    pasek->addWidget(cbPominPuste);
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(6);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("treść"), QStringLiteral("ilość"),
                          QStringLiteral("data"), QStringLiteral("rozmiar")});
    const int szerokosci[] = {32, 56, 542, 48, 48, 72};
    for (int i = 0; i < 6; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    auto edytuj = [this] { RunHandler([this] { bEdytujClick(); }); };
    bEdytuj->OnClick = [edytuj](T_woxLabel*) { edytuj(); };
    sg->OnDblClick = [edytuj](TwoxGrid*) { edytuj(); };
    connect(cbPominPuste, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbPominPusteClick(); }); });
    OnShow = [this](TwoxForm*) { FormShow(); };
}

void TeSlowniki::FormShow()
{
    WypelnijSlowniki();
    // Set after the first fill, so that a check box click refills only a window that has been
    // shown; FormShow reads the box itself.
    pokazane_ = true;
}

void TeSlowniki::cbPominPusteClick()
{
    if (pokazane_)
        WypelnijSlowniki();
}

void TeSlowniki::WypelnijSlowniki()
{
    // The grid keeps its own references; the catalogue owns the dictionaries.
    TwoxObjectList lista;
    for (TSlownik* s : SlownikiDoListy(cbPominPuste->isChecked()))
        lista.Add(s);
    WypelnijTabeleKlasy(&TSlownik::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* s = dynamic_cast<TSlownik*>(obj);
                            if (!s)
                                return;
                            const TWierszSlownika w = WierszSlownika(s);
                            g->PutText(row, ksNazwa, w.Nazwa);
                            g->PutText(row, ksTresc, w.Tresc);
                            g->PutCurrency(row, ksIlosc, Currency::fromInt(w.Ilosc), pfInteger);
                            // A negative Bajtow marks a row with no size to sort by: its date and
                            // size go in as plain text and the typed values below are skipped.
                            if (w.Bajtow < 0) {
                                g->PutText(row, ksData, w.Data);
                                g->PutText(row, ksRozmiar, w.Rozmiar);
                                return;
                            }
                            // the file's date and size sort as a date and a size
                            g->PutDate(row, ksData, w.Zapisany);
                            // Must follow PutDate: the typed value goes in first, then its text is
                            // replaced by the prepared one. The size below works the same way.
                            row->SetText(ksData, w.Data);
                            g->PutInteger(row, ksRozmiar, w.Bajtow);
                            row->SetText(ksRozmiar, w.Rozmiar);
                        },
                        this);
}

TSlownik* TeSlowniki::WybranySlownik() const
{
    // Gives nullptr when the grid has no current object or it is not a TSlownik.
    return dynamic_cast<TSlownik*>(sg->CurrentObject());
}

void TeSlowniki::bEdytujClick()
{
    TSlownik* s = WybranySlownik();
    // The call to Edytuj below relies on MsgErrorAbort not returning.
    if (!s)
        MsgErrorAbort(QStringLiteral("Wybierz słownik!"));
    s->Edytuj();
    // Editing can change what the rows show, so the list is built again.
    WypelnijSlowniki();
}
