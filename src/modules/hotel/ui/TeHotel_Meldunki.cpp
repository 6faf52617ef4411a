/*
 * Lists the guests of a period as a registration book, opens their data for editing and prints
 * either one guest's card or the whole table. Wczytaj gathers the guests and WypelnijWiersz writes
 * a row from two sources: the guest's personal data and the reservation found by
 * hmRezerwacjaGoscia. The card uses the same lookup, so a guest without a reservation still has a
 * row, with room and stay dates left blank, but gets no card.
 */
#include "modules/hotel/ui/TeHotel_Meldunki.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStringList.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxPolaWzorca.h"
#include "registers/woxKontrahent.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxTextDraw.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Finds the reservation in two steps: first the owner of the list that holds the guest, then the
// guest's direct owner. Null means that neither is a reservation, and callers must allow for it.
TRezerwacja* hmRezerwacjaGoscia(TKontrahent* k)
{
    if (!k)
        return nullptr;
    if (auto* l = dynamic_cast<T_woxList*>(k->ParentList()))
        if (auto* r = dynamic_cast<TRezerwacja*>(l->GetOwnerObject()))
            return r;
    return dynamic_cast<TRezerwacja*>(k->Owner());
}
// With no row selected the user gets a message that names guests; otherwise the grid checks that
// the selected object is a TKontrahent.
TWoxBaseObject* hmWybrany(TwoxGrid* sg)
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz gościa w tabeli."));
    return sg->RequireObject(&TKontrahent::StaticClass());
}
} // namespace

// Fills pola with the reservation's fields, then with the guest's own data under the prefix GOŚĆ.
// For a guest without a reservation it returns false and leaves pola untouched.
bool PolaKartyMeldunkowej(TKontrahent& gosc, TCustomWoxStrings& pola)
{
    TRezerwacja* r = hmRezerwacjaGoscia(&gosc);
    if (!r)
        return false;
    r->FillPlaceholders(pola);
    TwoxWzorce::DodajPolaDanych(dynamic_cast<TDane*>(gosc.GetOdbiorca()), QStringLiteral("GOŚĆ"), pola);
    return true;
}

TeHotel_Meldunki::TeHotel_Meldunki(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeHotel_Meldunki"), QStringLiteral("Hotel - Książka meldunkowa"), 1100, 600)
{
    DodajPrzycisk(QStringLiteral("Karta meldunkowa"), [this] { bKartaClick(); })->setObjectName(QStringLiteral("bKarta"));
    DodajPrzycisk(QStringLiteral("Edycja danych"), [this] { bEdycjaClick(); })->setObjectName(QStringLiteral("bEdycja"));
    DodajPrzycisk(QStringLiteral("Drukuj książkę meldunkową..."), [this] { bDrukujClick(); })->setObjectName(QStringLiteral("bDrukuj"));
    DodajPrzycisk(QStringLiteral("Zamelduj gościa..."), [this] { Refill(); })->setObjectName(QStringLiteral("bZamelduj"));
    lbMeldunki = new QLabel(QStringLiteral("Książka meldunkowa"), this);
    lbMeldunki->setObjectName(QStringLiteral("lbMeldunki"));
    Uklad()->addWidget(lbMeldunki);
    // The order of these headers fixes the column numbers in WypelnijWiersz, where "pokój" is 1
    // and "wyjazd" is 15. Inserting a header means renumbering the cells there and the alignment
    // test below.
    UtworzTabele(QStringLiteral("Książka meldunkowa"),
                 {QStringLiteral("pokój"), QStringLiteral("rezerwacja"), QStringLiteral("imię"), QStringLiteral("nazwisko"),
                  QStringLiteral("PESEL"), QStringLiteral("firma"), QStringLiteral("adres"), QStringLiteral("kod"),
                  QStringLiteral("miasto"), QStringLiteral("kraj"), QStringLiteral("dowód"), QStringLiteral("wydany"),
                  QStringLiteral("dnia"), QStringLiteral("przyjazd"), QStringLiteral("wyjazd")},
                 [this] { bEdycjaClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    auto* menu = new QMenu(this);
    auto akcja = [this, menu](const QString& napis, std::function<void()> f) {
        QAction* a = menu->addAction(napis);
        addAction(a);
        // The slot keeps its own copy of f, since the parameter is gone once akcja returns.
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    akcja(QStringLiteral("Drukuj kartę meldunkową gościa..."), [this] { bKartaClick(); });
    akcja(QStringLiteral("Edycja danych gościa..."), [this] { bEdycjaClick(); });
    akcja(QStringLiteral("Drukuj książkę meldunkową..."), [this] { bDrukujClick(); });
    sg->PopupMenu = menu;
    // the room number stands right-aligned, as numbers do
    sg->OnGetCellAlign = [this](T_WoxGrid*, int kol, int wiersz, TAlignment& wyrownanie) {
        // The row limits keep the header out, so only the room numbers themselves are aligned to
        // the right.
        if (kol == 1 && wiersz >= sg->FirstDataRow() && wiersz <= sg->LastDataRow())
            wyrownanie = taRightJustify;
    };
    linki.Podlacz(sg, [this] { Refill(); });
}

const TwoxClass& TeHotel_Meldunki::KlasaListy() const { return TKontrahent::StaticClass(); }

void TeHotel_Meldunki::Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista)
{
    // GlownaBelka may be null; the heading then stands without a period.
    lbMeldunki->setText(QStringLiteral("Książka meldunkowa\n") + (GlownaBelka ? GlownaBelka->GetOkresTekst() : QString()));
    // Links belong to the rows of the previous load, so they are dropped before WypelnijWiersz
    // registers new ones.
    linki.Wyczysc();
    GoscieWOkresie(lista, filtr, do_, od);
}

void TeHotel_Meldunki::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* k = dynamic_cast<TKontrahent*>(obj);
    TDane* d = k ? dynamic_cast<TDane*>(k->GetOdbiorca()) : nullptr;
    // Without personal data the whole row stays blank, including the columns of the reservation.
    if (!d)
        return;
    if (TRezerwacja* r = hmRezerwacjaGoscia(k)) {
        TPokoj* p = r->GetPokoj();
        // The number of the assigned room object comes first; the number kept in the reservation
        // serves when there is no such object.
        g->PutText(row, 1, p ? p->Numer() : r->NrPokoju());
        g->PutText(row, 2, linki.Link(r, r->Numer()));
        g->PutDate(row, 14, r->DataPrzyjazdu());
        g->PutDate(row, 15, r->DataWyjazdu());
    }
    g->PutText(row, 3, d->Imie());
    g->PutText(row, 4, d->Nazwisko());
    g->PutText(row, 5, d->PESEL());
    g->PutText(row, 6, d->Firma());
    g->PutText(row, 7, d->Adres());
    g->PutText(row, 8, d->Kod());
    g->PutText(row, 9, d->Miasto());
    // The flag is added only when a country is given; an empty country leaves the cell empty.
    g->PutText(row, 10, (d->Kraj().isEmpty() ? QString() : CountryFlagTag(d->Kraj())) + d->Kraj());
    g->PutText(row, 11, d->Dowod());
    g->PutText(row, 12, d->DowodWystawca());
    // the issue date is typed by hand: a readable one sorts as a date
    KomorkaDaty(g, row, 13, TextToDate(d->DowodDataW()), d->DowodDataW());
}

void TeHotel_Meldunki::bKartaClick()
{
    auto* k = dynamic_cast<TKontrahent*>(hmWybrany(sg));
    if (!k)
        return;
    TWoxStrings pola;
    // Checked before the template is filled, because the card needs the fields of the stay as well
    // as those of the guest.
    if (!PolaKartyMeldunkowej(*k, pola))
        MsgErrorAbort(QStringLiteral("Ten gość nie należy do żadnej rezerwacji."));
    DrukujTekst(QStringLiteral("Karta meldunkowa"), TekstWzorcaHotelu(QStringLiteral("hotel_wzorzec_karta_meldunkowa.wox"), pola));
}

void TeHotel_Meldunki::bEdycjaClick()
{
    // Asks for a selection first, so a missing one is reported in this window's words before the
    // general editing starts. The refill follows whether or not anything was changed.
    if (!hmWybrany(sg))
        return;
    EdytujWybrany(sg);
    Refill();
}

// Prints the table as it stands, so the book covers the period and filter of the last load.
void TeHotel_Meldunki::bDrukujClick() { DrukujTabele(sg, QString(), 1); }
