/*
 * Lists the documents of one community in a grid, narrowed by a period and a filter text, and lets
 * the user open one or add a new one. The inherited window supplies the community, the grid and
 * the filter bar. Each command finishes with Refill, which reads the community's list afresh, so
 * the grid is never patched row by row.
 */
#include "modules/housing/ui/TeWspolnota_Dokumenty.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TeWspolnota_Dokumenty::TeWspolnota_Dokumenty(QWidget* owner)
    : TWspolnotaOknoListy(owner, QStringLiteral("Dokumenty wspólnoty"), 1000, 540)
{
    WspPrzycisk(przedBelka, this, QStringLiteral("Nowy dokument wspólnoty"), "bNowy", [this] { bNowyClick(); });
    WspPrzycisk(przedBelka, this, QStringLiteral("Dokument dla lokalu"), "bDlaLokalu", [this] { bDlaLokaluClick(); });
    // Headings and widths are matched by position, six of each. Refill addresses the same columns
    // by number, so a column inserted here shifts the numbers there.
    UtworzSiatke(this,
               {QStringLiteral("lp"), QStringLiteral("Numer"), QStringLiteral("Data"), QStringLiteral("Lokal"),
                QStringLiteral("Adresat"), QStringLiteral("Tytułem")},
               {32, 110, 80, 120, 300, 300});
    uklad->addWidget(sg, 1);
    sg->OnDblClick = [this](TwoxGrid*) {
        // The row is demanded before anything opens, and the refill follows the edit because a
        // changed date or title can take the document out of the current filter.
        RunHandler([this] {
            WspWymagajWiersza(sg->CurrentObject() != nullptr, QStringLiteral("dokument"));
            EdytujWybrany(sg);
            Refill();
        });
    };
}

void TeWspolnota_Dokumenty::Refill()
{
    TwoxTempList lista;
    // Without a community the list stays empty and the table is still filled from it, which leaves
    // a grid with no documents. An empty filter text lets every document of the period through.
    if (w_) {
        const QString filtr = eFiltr->text().trimmed();
        TwoxTempList* dokumenty = w_->Dokumenty();
        for (int i = 0; i < dokumenty->Count(); ++i) {
            auto* d = dynamic_cast<TDokument*>(dokumenty->GetItem(i));
            if (!d)
                continue;
            if (!WOkresie(d->Data()))
                continue;
            if (!filtr.isEmpty() && !d->PasujeDoFiltra(filtr))
                continue;
            lista.Add(d);
        }
    }
    WypelnijTabeleKlasy(&TDokument::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* d = dynamic_cast<TDokument*>(obj);
                            if (!d)
                                return;
                            g->PutText(row, 1, d->Numer());
                            g->PutDate(row, 2, d->Data(), pfData);
                            // The cast gives null both for a document with no premises and for an
                            // object of another type, and the cell is then not written.
                            if (auto* l = dynamic_cast<TLokal*>(d->GetLokal()))
                                g->PutText(row, 3, l->BudynekKlatkaNumer());
                            g->PutText(row, 4, SafeDaneText(d->Odbiorca(), 1));
                            g->PutText(row, 5, d->Nazwa());
                        },
                        this);
}

void TeWspolnota_Dokumenty::bNowyClick()
{
    // a community's document needs the community: a window opened without one adds nothing
    if (!w_)
        AbortMsg();
    // The null in the last place makes this a document of the community itself; bDlaLokaluClick
    // passes the chosen premises there. The refill applies the filters to the new document too, so
    // one outside the chosen period does not appear.
    DodajIPokaz(sg, BazaDokumentowWspolnot(), TDokument::CreateDlaLokalu(0, nullptr, w_, nullptr), false);
    Refill();
}

void TeWspolnota_Dokumenty::bDlaLokaluClick()
{
    if (!w_)
        AbortMsg();
    TLokal* l = w_->WybierzLokal();
    DodajIPokaz(sg, BazaDokumentowWspolnot(), TDokument::CreateDlaLokalu(0, nullptr, w_, l), false);
    Refill();
}

bool TeWspolnota_Dokumenty::Pokaz(TWspolnota& wspolnota) { return WspPokazOknoListy<TeWspolnota_Dokumenty>(wspolnota); }
