/*
 * Lists the hotel's offers and lets the user add, clone, edit, delete and print them. The base
 * class TeListaOkresu supplies the window and grid, while Wczytaj chooses the offers and
 * WypelnijWiersz writes one of them into a row. The buttons and shortcuts act on the row selected
 * in the grid, and after each change Refill loads the list again.
 */
#include "modules/hotel/ui/TeHotel_Oferty.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The cast gives null both for no current object and for one of another class, so either ends in
// the message. Callers use the result without a test because MsgErrorAbort does not return.
TOfertaHotelu* thoWybrana(TwoxGrid* sg)
{
    auto* o = dynamic_cast<TOfertaHotelu*>(sg->CurrentObject());
    if (!o)
        MsgErrorAbort(QStringLiteral("Zaznacz ofertę w tabeli."));
    return o;
}
} // namespace

TeHotel_Oferty::TeHotel_Oferty(QWidget* owner) : TeListaOkresu(owner, QStringLiteral("TeHotel_Oferty"), QStringLiteral("Hotel.Oferty"), 1100, 600)
{
    bNowa = DodajPrzycisk(QStringLiteral("Nowa oferta"), [this] { bNowaClick(); });
    bNowa->setObjectName(QStringLiteral("bNowa"));
    DodajPrzycisk(QStringLiteral("Sklonuj"), [this] { bSklonujClick(); })->setObjectName(QStringLiteral("bSklonuj"));
    DodajPrzycisk(QStringLiteral("Zmień..."), [this] { bZmienClick(); })->setObjectName(QStringLiteral("bZmien"));
    DodajPrzycisk(QStringLiteral("Usuń..."), [this] { bUsunClick(); })->setObjectName(QStringLiteral("bUsun"));
    DodajPrzycisk(QStringLiteral("Drukuj wykaz..."), [this] { bDrukujWykazClick(); })->setObjectName(QStringLiteral("bDrukujWykaz"));
    // The headings are numbered from 1 in the rest of the code: "ID" is column 1 and "serwis"
    // column 9. A heading added in the middle shifts the widths below, the column given to
    // BezSumyWStopce and the numbers in WypelnijWiersz.
    UtworzTabele(QStringLiteral("Oferty"),
                 {QStringLiteral("ID"), QStringLiteral("nazwa"), QStringLiteral("przyjazd od"), QStringLiteral("przyjazd do"),
                  QStringLiteral("dni tygodnia"), QStringLiteral("pobyt"), QStringLiteral("pokoje"),
                  QStringLiteral("cena za dobę"), QStringLiteral("serwis")},
                 [this] { bZmienClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    sg->SetColWidth(2, 220);
    sg->SetColWidth(5, 200);
    sg->SetColWidth(7, 180);
    sg->SetColWidth(9, 220);
    // Column 8 is the price per day; a total over separate offers would mean nothing.
    BezSumyWStopce(sg, {8});
    lbRezerwacja = new QLabel(QStringLiteral("Rezerwacja w tej ofercie"), this);
    lbRezerwacja->setObjectName(QStringLiteral("lbRezerwacja"));
    Uklad()->addWidget(lbRezerwacja);
    // The function is copied into the connection because the parameter is gone by the time the key
    // is pressed. The keys call the same methods as the buttons.
    auto skrot = [this](const QKeySequence& k, std::function<void()> f) {
        auto* s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, [f] { RunHandler(f); });
    };
    skrot(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bNowaClick(); });
    skrot(QKeySequence(Qt::ALT | Qt::Key_Return), [this] { bZmienClick(); });
    skrot(QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { bUsunClick(); });
    skrot(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { bDrukujWykazClick(); });
}

const TwoxClass& TeHotel_Oferty::KlasaListy() const { return TOfertaHotelu::StaticClass(); }

// Offers are seasonal prices, not dated records: the window lists all of them whatever the period.
void TeHotel_Oferty::Wczytaj(TDateTime, TDateTime, const QString& filtr, TwoxTempList& lista)
{
    TBazaX1* b = BazaOfertHotelu();
    for (int i = 0; i < b->Count(); ++i) {
        auto* o = dynamic_cast<TOfertaHotelu*>(b->GetItem(i));
        // Deleted offers can still be in the base, only marked, so they are passed over here.
        if (!o || o->GetUsuniety())
            continue;
        // An empty filter lets every remaining offer through.
        if (!filtr.isEmpty() && !o->ZawieraTekst(filtr))
            continue;
        lista.AddItem(o);
    }
}

void TeHotel_Oferty::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* o = dynamic_cast<TOfertaHotelu*>(obj);
    if (!o)
        return;
    g->PutText(row, 1, o->ID());
    g->PutText(row, 2, o->Nazwa());
    // An unset date gets an empty text instead of a formatted zero date.
    KomorkaDaty(g, row, 3, o->PrzyjazdOd(), o->PrzyjazdOd() ? DueDateHtml(14, false, o->PrzyjazdOd()) : QString());
    KomorkaDaty(g, row, 4, o->PrzyjazdDo(), o->PrzyjazdDo() ? DueDateHtml(14, false, o->PrzyjazdDo()) : QString());
    g->PutText(row, 5, DniPrzyjazduOferty(*o));
    g->PutText(row, 6, OpisPobytuOferty(*o));
    g->PutText(row, 7, OpisPokoiOferty(*o));
    g->PutCurrency(row, 8, o->Cena(), pfZlGr);
    g->PutText(row, 9, SerwisOferta(o->_Serwis()));
}

void TeHotel_Oferty::bNowaClick()
{
    DodajIPokaz(sg, BazaOfertHotelu(), new TOfertaHotelu(), false);
    Refill();
}

void TeHotel_Oferty::bSklonujClick()
{
    // The selection is checked before the copy is made, so without one nothing is created.
    DodajIPokaz(sg, BazaOfertHotelu(), TOfertaHotelu::CreateKopia(thoWybrana(sg)), false);
    Refill();
}

void TeHotel_Oferty::bZmienClick()
{
    // Called only for its check; EdytujWybrany finds the offer through the grid itself.
    thoWybrana(sg);
    EdytujWybrany(sg);
    Refill();
}

void TeHotel_Oferty::bUsunClick()
{
    // Stops with the message before anything is deleted when no offer is selected.
    thoWybrana(sg);
    UsunZaznaczone(sg, true);
    Refill();
}

void TeHotel_Oferty::bDrukujWykazClick()
{
    QString tytul = QStringLiteral("Oferty sezonowe");
    // WlasnaFirma is a callback that may not be set, and its result may not be a TDane; in both
    // cases the title stays "Oferty sezonowe". Otherwise the company's one-line description and a
    // dash go before it.
    if (StoreServices().WlasnaFirma)
        if (const auto* f = dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()))
            tytul = f->OpisJednoliniowy(0) + QStringLiteral(" - ") + tytul;
    DrukujTabele(sg, tytul, 1);
}
