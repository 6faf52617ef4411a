/*
 * Lists the hotel's rooms in a table and, when the window is first shown, moves rooms and
 * reservations out of the old nested layout into their own stores. Wczytaj collects the rooms that
 * match the filter and WypelnijWiersz turns one room into one row, taking missing prices from the
 * hotel record. The click handlers edit a room or the hotel and then call Refill, so that the
 * table follows the change. Everything works on the shared objects behind BiezacyHotel and
 * BazaPokoi, not on copies held by the window. The tidying has to come before the base class's
 * show handler.
 */
#include "modules/hotel/ui/TeHotel_Pokoje.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStatus.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
const QString hpNl = QStringLiteral("\r\n");

// Two signs of the old layout are enough on their own: an entry in the hotel record's own room
// list, or a room that still holds reservations. The rooms are searched only when the first sign
// is absent.
bool hpStaryUklad()
{
    TwoxTempList pokoje;
    WszystkiePokoje(pokoje);
    if (BiezacyHotel()->ListaPokoi()->Count() > 0)
        return true;
    for (int i = 0; i < pokoje.Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(pokoje.GetItem(i)); p && p->ListaRezerwacji()->Count() > 0)
            return true;
    return false;
}
} // namespace

bool UporzadkujPokoje()
{
    if (!hpStaryUklad())
        return false;
    THotel* h = BiezacyHotel();
    // The rooms are gathered first because the moving loop below removes them from this very list;
    // walking it by index while it shrinks would skip entries. Rooms marked as deleted are not
    // gathered and stay where they are.
    QList<TPokoj*> wewnetrzne;
    for (int i = 0; i < h->ListaPokoi()->Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(h->ListaPokoi()->GetItem(i)); p && !p->GetUsuniety())
            wewnetrzne << p;
    // Reservations can sit in rooms of either place, so the rooms already in the store are joined
    // with those of the hotel record before the reservations are moved.
    QList<TPokoj*> pokoje;
    for (int i = 0; i < BazaPokoi()->Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(BazaPokoi()->GetItem(i)); p && !p->GetUsuniety())
            pokoje << p;
    pokoje += wewnetrzne;
    // The reservations and rooms in their stores and the hotel record without them are one unit:
    // a file that refuses any of them keeps none (the store says why) and no summary follows.
    TTransakcjaBaz zapis;
    int rezerwacji = 0;
    for (int i = 0; i < pokoje.size(); ++i) {
        PokazPostepTekst(i + 1, int(pokoje.size()), QStringLiteral("Przetwarzam rezerwacje"));
        // Reservations leave their rooms while every room is still in its old list; the rooms
        // themselves move only in the next loop.
        rezerwacji += PrzeniesRezerwacjePokoju(pokoje[i]);
    }
    PokazStatus(QStringLiteral("Przetwarzam pokoje"));
    // a room that cannot be moved stays in the hotel record and is not counted
    int pokoi = 0;
    for (TPokoj* p : wewnetrzne) {
        try {
            h->ListaPokoi()->Remove(p);
            BazaPokoi()->AddItem(p);
            ++pokoi;
        } catch (const std::exception&) {
            // A room taken out of the hotel record but refused by the store has no parent list and
            // goes back to the record. A room that still has a parent is left alone, since adding
            // it again would list it twice.
            if (p->ParentList() == nullptr)
                h->ListaPokoi()->AddItem(p);
        }
    }
    UkryjStatus();
    if (!zapis.Zatwierdz())
        return false;
    MsgInfoJoin({QStringLiteral("Zakończyłem porządki."), hpNl, QStringLiteral("Przeniesionych rezerwacji:"),
                 QString::number(rezerwacji), hpNl, QStringLiteral("Przeniesionych pokoi:"), QString::number(pokoi)});
    return true;
}

TeHotel_Pokoje::TeHotel_Pokoje(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeHotel_Pokoje"), QStringLiteral("Pokoje"), 1150, 600)
{
    lbHotel = new QPushButton(QStringLiteral("Dane hotelu"), this);
    lbHotel->setObjectName(QStringLiteral("lbHotel"));
    lbHotel->setFlat(true);
    lbHotel->setCursor(Qt::PointingHandCursor);
    lbHotel->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
    Uklad()->addWidget(lbHotel);
    connect(lbHotel, &QPushButton::clicked, this, [this] { RunHandler([this] { DaneHoteluClick(); }); });
    DodajPrzycisk(QStringLiteral("Nowy pokój"), [this] { NowyClick(); })->setObjectName(QStringLiteral("bNowy"));
    DodajPrzycisk(QStringLiteral("Edycja"), [this] { EdycjaClick(); })->setObjectName(QStringLiteral("bEdycja"));
    DodajPrzycisk(QStringLiteral("Drukuj wykaz"), [this] { DrukujClick(); })->setObjectName(QStringLiteral("bDrukuj"));
    // These headings are columns 1 to 11 of the grid: "numer" is 1, "cena" is 8 and "wyposażenie"
    // is 11. A heading inserted in the middle shifts the numbers used by WypelnijWiersz,
    // SetColWidth and BezSumyWStopce, so they must change together.
    UtworzTabele(QStringLiteral("Wykaz pokoi"),
                 {QStringLiteral("numer"), QStringLiteral("piętro"), QStringLiteral("nazwa"), QStringLiteral("rodzaj"),
                  QStringLiteral("status"), QStringLiteral("łóżka"), QStringLiteral("osób"), QStringLiteral("cena"),
                  QStringLiteral("dostawka"), QStringLiteral("metraż"), QStringLiteral("wyposażenie")},
                 [this] { EdycjaClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    sg->SetColWidth(5, 160);
    sg->SetColWidth(11, 260);
    // a room's prices are compared, not added; the floor areas add up
    BezSumyWStopce(sg, {8, 9});
    // A selected row keeps the grid's own colours, otherwise the selection would be hidden by the
    // room's background.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        if (auto* p = dynamic_cast<TPokoj*>(obj); p && !sel)
            tlo = ToQColor(p->KolorWiersza(false));
    };
    auto* menu = new QMenu(this);
    auto akcja = [this, menu](const QString& napis, std::function<void()> f, const QKeySequence& skrot = {}) {
        DodajAkcjeOkna(this, menu, napis, std::move(f), skrot);
    };
    akcja(QStringLiteral("Nowy..."), [this] { NowyClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    akcja(QStringLiteral("Edycja..."), [this] { EdycjaClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Return));
    akcja(QStringLiteral("Drukuj wykaz"), [this] { DrukujClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    akcja(QStringLiteral("Dane hotelu..."), [this] { DaneHoteluClick(); });
    sg->PopupMenu = menu;
}

void TeHotel_Pokoje::showEvent(QShowEvent* event)
{
    // A window can be shown many times, but the tidying is tried once for each window object. The
    // mark is set before the run, so a show event that arrives while the tidying displays its
    // progress or message does not start it again.
    if (!property("uporzadkowane").toBool()) {
        setProperty("uporzadkowane", true);
        RunHandler([] { UporzadkujPokoje(); });
        EtykietaHotelu();
    }
    // Called last, so that anything the base class loads on showing already finds the rooms in
    // their new places.
    TeListaOkresu::showEvent(event);
}

const TwoxClass& TeHotel_Pokoje::KlasaListy() const { return TPokoj::StaticClass(); }

// Rooms have no dates: the period does not limit them.
void TeHotel_Pokoje::Wczytaj(TDateTime, TDateTime, const QString& filtr, TwoxTempList& lista)
{
    TwoxTempList wszystkie;
    WszystkiePokoje(wszystkie);
    // An empty filter lets every room through; otherwise the room itself decides through
    // ZawieraTekst. Entries that are not rooms are dropped.
    for (int i = 0; i < wszystkie.Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(wszystkie.GetItem(i)); p && (filtr.isEmpty() || p->ZawieraTekst(filtr)))
            lista.AddItem(p);
}

void TeHotel_Pokoje::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* p = dynamic_cast<TPokoj*>(obj);
    if (!p)
        return;
    THotel* h = BiezacyHotel();
    g->PutText(row, 1, p->Numer());
    g->PutText(row, 2, PietroTekst(p));
    g->PutText(row, 3, p->Nazwa());
    g->PutText(row, 4, JoinValues(QStringLiteral(" "), {p->Apartament() ? QStringLiteral("Apartament") : QString(),
                                                        p->PokojPremium() ? QStringLiteral("Premium") : QString(),
                                                        p->DlaPalacych() ? QStringLiteral("dla palących") : QString()}));
    g->PutText(row, 5, JoinValues(QStringLiteral("/"), {p->StatusHTML(), p->StatusKrotki()}));
    g->PutText(row, 6, p->OpisLozek());
    g->PutText(row, 7, p->IkonyMiejsc());
    // The room's own price wins. A price of zero means that none was set, and the cell then shows
    // the price-list amount for the number of places in the room: a room priced 180 shows 180, a
    // room priced 0 shows what CenaZCennika returns.
    g->PutCurrency(row, 8, p->Cena().isZero() ? CenaZCennika(h, MiejscWPokoju(p, false), false, serwisNocleg) : p->Cena(),
                   pfCurrency);
    // The extra bed's price belongs to the hotel, not to the room, so it is the same in every row
    // that allows one. Other rows get the word "nie" with a zero amount behind it.
    if (p->MozliwaDostawka())
        KomorkaKwoty(g, row, 9, h->CenaDostawki(), MoneyText(true, h->CenaDostawki()));
    else
        KomorkaKwoty(g, row, 9, Currency(), QStringLiteral("nie"));
    // The area is a whole number wrapped in Currency because PutCurrency takes an amount; stored
    // this way it can be added up in the footer.
    g->PutCurrency(row, 10, Currency::fromInt(p->Powierzchnia()), pfInteger);
    g->PutText(row, 11, p->OpisWyposazenia());
}

void TeHotel_Pokoje::EtykietaHotelu()
{
    THotel* h = BiezacyHotel();
    if (h->NazwaHotelu().isEmpty()) {
        lbHotel->setText(QStringLiteral("Dane hotelu"));
        return;
    }
    // The hotel may have no address record yet, and the town is then an empty text instead of a
    // call through a null pointer.
    lbHotel->setText(JoinValues(QStringLiteral(" "), {h->NazwaHotelu(), h->Kategoryzacja(), QStringLiteral("·"),
                                                      h->Dane() ? h->Dane()->Miasto() : QString()}));
}

void TeHotel_Pokoje::NowyClick()
{
    DodajIPokaz(sg, BazaPokoi(), new TPokoj(), false);
    Refill();
}

void TeHotel_Pokoje::EdycjaClick()
{
    // The rest of the method relies on MsgErrorAbort not returning, so nothing below runs without
    // a selected row.
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz pokój w tabeli."));
    if (!sg->RequireObject(&TPokoj::StaticClass()))
        return;
    EdytujWybrany(sg);
    Refill();
}

void TeHotel_Pokoje::DrukujClick() { DrukujTabele(sg, QString(), 1); }

void TeHotel_Pokoje::DaneHoteluClick()
{
    BiezacyHotel()->EdytujProsto();
    // Both refreshes are needed after the edit: the button shows the hotel's name, category and
    // town, while the table shows its extra-bed price and the price-list amounts.
    EtykietaHotelu();
    Refill();
}
