/*
 * Lists the invoices of one community and runs the commands on them from buttons, a context menu
 * and double click. Commands on a single invoice go through wybrana(), which demands a selected
 * row, and those that can change data end with Refill. Before the first fill the community's
 * invoices are moved, which may replace the community object held here. A correction takes its
 * number from the community's own sequence, and that counter advances only once the correction has
 * been added.
 */
#include "modules/housing/ui/TeWspolnota_Faktury.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

TeWspolnota_Faktury::TeWspolnota_Faktury(QWidget* owner)
    : TWspolnotaOknoListy(owner, QStringLiteral("Faktury do naliczeń wspólnoty"), 1100, 560)
{
    WspPrzycisk(gora, this, QStringLiteral("Drukuj"), "bDrukuj", [this] { bDrukujClick(); });
    WspPrzycisk(gora, this, QStringLiteral("Zapłata"), "bZaplata", [this] { bZaplataClick(); });
    WspPrzycisk(gora, this, QStringLiteral("Zmień"), "bZmien", [this] { bZmienClick(); });
    WspPrzycisk(gora, this, QStringLiteral("Wyślij mailem"), "bWyslij", [this] { bWyslijClick(); });
    // Eleven headings and eleven widths go together by position. The callback in Refill writes
    // columns 1 to 10 by number and leaves "lp" alone, so a new column means renumbering there.
    UtworzSiatke(this,
               {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data wyst."), QStringLiteral("data sprzedaży"),
                QStringLiteral("nabywca"), QStringLiteral("netto"), QStringLiteral("VAT"), QStringLiteral("brutto"),
                QStringLiteral("termin"), QStringLiteral("zapłacono"), QStringLiteral("data zapłaty")},
               {32, 110, 80, 90, 260, 80, 70, 80, 80, 70, 80});
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    WspPozycja(pm, this, QStringLiteral("Drukuj fakturę"), [this] { bDrukujClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Edytuj..."), [this] { bZmienClick(); });
    WspPozycja(pm, this, QStringLiteral("Rozlicz zapłatę za fakturę"), [this] { bZaplataClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Korekta tej faktury"), [this] { bKorektaClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Drukuj wykaz..."), [this] { bWykazClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
}

// The move has to come before Refill reads the invoices. It can also swap w_ for another instance,
// found by its GUID, so a pointer to the community taken earlier should not be used after this
// call.
void TeWspolnota_Faktury::PrzedPierwszymWypelnieniem()
{
    if (!w_)
        return;
    w_->PrzeniesFaktury();
    // An undone move hands the community back as its file holds it: the window keeps that one.
    if (w_->GetNieaktualny())
        if (auto* stored = dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(w_->sGUID())))
            w_ = stored;
}

void TeWspolnota_Faktury::Refill()
{
    TwoxTempList lista;
    // The period and the text are applied while picking from the community's invoices, so the grid
    // gets only matching ones. With no community the table is filled from an empty list.
    if (w_)
        TWoxCommonObject::WybierzZBazy(*w_->Faktury(), lista, eFiltr->text().trimmed(), false, belka->GetDataOd(),
                                       belka->GetDataDo());
    WypelnijTabele(sg, &lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* f = dynamic_cast<TFaktura*>(obj);
                       if (!f)
                           return;
                       g->PutText(row, 1, f->Numer());
                       g->PutDate(row, 2, f->DataWystawienia(), pfData);
                       g->PutDate(row, 3, f->DataSprzedazy(), pfData);
                       g->PutObject(row, 4, f->Nabywca());
                       g->PutCurrency(row, 5, f->Netto(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 6, f->VAT(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 7, f->Brutto(), pfKwotaBezWaluty);
                       g->PutDate(row, 8, f->TerminPlatnosci(), pfData);
                       g->PutBool(row, 9, f->Zaplacono(), pfCheck);
                       g->PutDate(row, 10, f->DataZaplaty(), pfData);
                   },
                   this);
}

// The first check gives the message that an invoice must be chosen. The second asks the grid for
// an object of the invoice class, which is what the static_cast rests on. Several commands drop
// the result and call this only as a guard, since the grid then works on its own selection.
TFaktura* TeWspolnota_Faktury::wybrana()
{
    WspWymagajWiersza(sg->CurrentObject() != nullptr, QStringLiteral("fakturę"));
    return static_cast<TFaktura*>(sg->RequireObject(&TFaktura::StaticClass()));
}

void TeWspolnota_Faktury::bZmienClick()
{
    wybrana();
    sg->EditSelected();
    Refill();
}

void TeWspolnota_Faktury::bZaplataClick()
{
    wybrana()->EdytujWplaty();
    Refill();
}

void TeWspolnota_Faktury::bDrukujClick()
{
    wybrana();
    sg->PrintSelected();
}

void TeWspolnota_Faktury::bWyslijClick()
{
    wybrana();
    sg->RunCurrentAction();
}

// Needs no selected row, because it prints the grid as it stands, with the current filters.
void TeWspolnota_Faktury::bWykazClick() { DrukujTabele(sg, w_ ? w_->GetZnacznikText() : QString(), 1); }

void TeWspolnota_Faktury::bKorektaClick()
{
    TFaktura* f = wybrana();
    TFaktura* k = f->UtworzKorekte(QString(), false);
    if (!k)
        return;
    // Until it is handed to DodajIPokaz the correction belongs to this method, so a failure while
    // filling it in deletes it and passes the exception on. Lock and Unlock enclose all the
    // setters.
    try {
        k->Lock();
        k->SetGUID_Wspolnoty(f->GUID_Wspolnoty());
        // Quotation marks are dropped from the prefix, which is used as literal text: "FV/" typed
        // with its quotes gives a plain FV/. The suffix is a date pattern instead and is formatted
        // with today's date, an empty one being left empty.
        QString przed = w_->NumerFaktury_Przed();
        przed.remove(QLatin1Char('"'));
        const QString po = w_->NumerFaktury_Po().isEmpty() ? QString() : FormatDatePL(w_->NumerFaktury_Po(), Date());
        // a number set here is the one the invoice window keeps: the community's own sequence
        k->SetNumer(przed + QString::number(w_->OstatniNumerFaktury() + 1) + po);
        // The seller is copied from the community's current party record, while the buyer comes
        // from the invoice being corrected. Both are copied into the correction's own records.
        k->Sprzedawca()->CopyFrom(w_->Dane());
        k->Nabywca()->CopyFrom(f->Nabywca());
        k->Unlock();
    } catch (...) {
        delete k;
        throw;
    }
    // With a last number of 12 the correction is offered as 13. If it is added the counter becomes
    // 13; if not, it stays at 12 and the next correction is offered 13 again.
    if (DodajIPokaz(sg, BazaFakturWspolnot(), k, false))
        w_->SetOstatniNumerFaktury(w_->OstatniNumerFaktury() + 1);
    Refill();
}

bool TeWspolnota_Faktury::Pokaz(TWspolnota& wspolnota) { return WspPokazOknoListy<TeWspolnota_Faktury>(wspolnota); }
