/*
 * Lists the period's reservations by what is owed and paid, and adds invoices, goods and payments
 * to the current one. Buttons, menu entries and the grid's own action lead to the same click
 * methods, each of which starts with hrWybrana to get or demand a current row. The sums and the
 * balance are asked from the record whenever a row is filled, so nothing is kept here; after a
 * change the list or the row must be refreshed for the new amounts to show.
 */
#include "modules/hotel/ui/TeHotel_Rozliczenia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Returns the base type because EdytujClick needs only to know that a row is current; the other
// handlers cast the result to TRezerwacja and stop when the cast gives null.
TWoxBaseObject* hrWybrana(TwoxGrid* sg)
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz rezerwację w tabeli."));
    return sg->RequireObject(&TRezerwacja::StaticClass());
}
} // namespace

TeHotel_Rozliczenia::TeHotel_Rozliczenia(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeHotel_Rozliczenia"), QStringLiteral("Hotel - Rozliczenia"), 1200, 600)
{
    DodajPrzycisk(QStringLiteral("Edytuj rezerwację"), [this] { EdytujClick(); })->setObjectName(QStringLiteral("bEdytuj"));
    DodajPrzycisk(QStringLiteral("Wystaw fakturę"), [this] { FakturujClick(); })->setObjectName(QStringLiteral("bFakturuj"));
    cbTylkoNieRozliczone = new QCheckBox(QStringLiteral("tylko nie rozliczone"), this);
    cbTylkoNieRozliczone->setObjectName(QStringLiteral("cbTylkoNieRozliczone"));
    // The list starts with unsettled reservations only. Setting the box from code does not emit
    // clicked, so no refill runs before the table below exists.
    cbTylkoNieRozliczone->setChecked(true);
    Uklad()->addWidget(cbTylkoNieRozliczone);
    connect(cbTylkoNieRozliczone, &QCheckBox::clicked, this, [this] { RunHandler([this] { Refill(); }); });
    UtworzTabele(QStringLiteral("Rozliczenia rezerwacji"),
                 {QStringLiteral("pokój"), QStringLiteral("rezerwacja"), QStringLiteral("status"), QStringLiteral("przyjazd"),
                  QStringLiteral("wyjazd"), QStringLiteral("standard"), QStringLiteral("klient"), QStringLiteral("należności"),
                  QStringLiteral("towary i usługi"), QStringLiteral("zaliczki"), QStringLiteral("saldo"), QStringLiteral("faktura")},
                 [this] { EdytujClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    // Column 7 is "klient", counting the titles from 1 with "pokój" as the first.
    sg->SetColWidth(7, 220);
    auto* menu = new QMenu(this);
    // DodajAkcjeOkna hangs the action on the window as well and runs the function inside
    // RunHandler, so the lambdas passed here need no wrapper of their own. Without a given
    // shortcut the key sequence is empty.
    auto akcja = [this, menu](const QString& napis, std::function<void()> f, const QKeySequence& skrot = {}) {
        DodajAkcjeOkna(this, menu, napis, std::move(f), skrot);
    };
    akcja(QStringLiteral("Edytuj rezerwację..."), [this] { EdytujClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Return));
    akcja(QStringLiteral("Wystaw fakturę"), [this] { FakturujClick(); }, QKeySequence(Qt::CTRL | Qt::Key_F));
    akcja(QStringLiteral("Dodaj towar lub usługę"), [this] { DodajTowarClick(); });
    akcja(QStringLiteral("Dodaj zaliczkę lub wpłatę"), [this] { DodajWplateClick(); });
    // an entry without an action is shown disabled rather than doing nothing
    menu->addAction(QStringLiteral("Dodaj należność podstawową"))->setEnabled(false);
    akcja(QStringLiteral("Drukuj wykaz rozliczeń"), [this] { DrukujClick(); });
    sg->PopupMenu = menu;
}

const TwoxClass& TeHotel_Rozliczenia::KlasaListy() const { return TRezerwacja::StaticClass(); }

// The main window's period only: the text filter is not applied here.
void TeHotel_Rozliczenia::Wczytaj(TDateTime od, TDateTime do_, const QString&, TwoxTempList& lista)
{
    // The fixed flags leave grouped-only and archived off and turn completed and cancelled on, so
    // a cancelled stay with open dues is not filtered out for being cancelled. Only the unsettled
    // flag follows the box. As in the reservations list, the end of the period comes before its
    // start.
    SzukajRezerwacji(lista, QString(), QString(), QString(), false, false, true, true, cbTylkoNieRozliczone->isChecked(),
                     QString(), QString(), do_, od);
}

// The column numbers follow the titles in the constructor; both have to be changed together.
void TeHotel_Rozliczenia::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* r = dynamic_cast<TRezerwacja*>(obj);
    if (!r)
        return;
    g->PutText(row, 1, r->NrPokoju());
    g->PutText(row, 2, r->Numer());
    g->PutText(row, 3, r->GetStatus());
    g->PutDate(row, 4, r->DataPrzyjazdu());
    g->PutDate(row, 5, r->DataWyjazdu());
    g->PutText(row, 6, r->IkonyOsob() + r->IkonaSerwisu());
    const QString kraj = r->Klient()->Kraj();
    // The flag tag is made only when the customer has a country; otherwise an empty text takes its
    // place before the name.
    g->PutText(row, 7, JoinValues(QStringLiteral(" "), {kraj.isEmpty() ? QString() : CountryFlagTag(kraj), SafeDaneNazwa(r->Klient())}));
    g->PutCurrency(row, 8, r->SumaNaleznosci(), pfCurrency);
    g->PutCurrency(row, 9, r->SumaTowarowUslug(), pfCurrency);
    g->PutCurrency(row, 10, r->SumaWplat(), pfCurrency);
    g->PutCurrency(row, 11, r->Saldo(), pfCurrency);
    g->PutText(row, 12, r->FakturaNumer());
}

void TeHotel_Rozliczenia::EdytujClick()
{
    if (!hrWybrana(sg))
        return;
    EdytujWybrany(sg);
}

// Refills the whole list, since an invoiced reservation may no longer belong there while only
// unsettled ones are shown.
void TeHotel_Rozliczenia::FakturujClick()
{
    auto* r = dynamic_cast<TRezerwacja*>(hrWybrana(sg));
    if (!r)
        return;
    r->Fakturuj();
    Refill();
}

void TeHotel_Rozliczenia::DodajTowarClick()
{
    auto* r = dynamic_cast<TRezerwacja*>(hrWybrana(sg));
    if (!r)
        return;
    // The new item is created with the reservation and offered to that same reservation's list, so
    // the two must be the same record. DodajWplateClick does this with the list of payments.
    DodajDoListy(r->TowaryUslugi(), new TGenTowarUsluga(0, r), false);
    Refill();
}

void TeHotel_Rozliczenia::DodajWplateClick()
{
    auto* r = dynamic_cast<TRezerwacja*>(hrWybrana(sg));
    if (!r)
        return;
    DodajDoListy(r->Wplaty(), new TWplata(0, r), false);
    // A payment changes the sums of this one reservation, so only its row is refreshed. The row
    // stays in view even if the payment settles it, until the next refill.
    sg->RefreshCurrent();
}

// The title is the main window's period, or empty when there is no main bar.
void TeHotel_Rozliczenia::DrukujClick() { DrukujTabele(sg, GlownaBelka ? GlownaBelka->GetOkresTekst() : QString(), 1); }
