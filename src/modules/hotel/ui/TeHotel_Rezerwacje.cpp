/*
 * Shows the reservations of a period as a filtered, coloured list and runs the desk's actions on
 * the current one. The constructor wires buttons, filter boxes, grid and context menu to the same
 * handlers; the overrides give the base list its record class, its records and its cells. A
 * handler usually takes its record from biezaca(), lets the record do the work and then calls
 * Refill, so the filters are applied again to what has changed. Colours and fonts come from
 * KolorKomorki, which reads the record's state at each call. ZnajdzRezerwacje needs no window and
 * searches without a period.
 */
#include "modules/hotel/ui/TeHotel_Rezerwacje.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString hrNl = QStringLiteral("\r\n");
// Columns of the list ("lp" is 0).
enum { hrPrzyjazd = 3, hrWyjazd = 4, hrPokoj = 6, hrCena = 11, hrNaleznosc = 12, hrBrutto = 13 };
} // namespace

// The filter boxes are built before the table because Wczytaj reads all five of them without a
// null test, so they must exist before the list is first filled.
TeHotel_Rezerwacje::TeHotel_Rezerwacje(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeHotel_Rezerwacje"), QStringLiteral("Hotel - Rezerwacje"), 1250, 650)
{
    DodajPrzycisk(QStringLiteral("Nowa rezerwacja"), [this] { NowaClick(); })->setObjectName(QStringLiteral("bNowa"));
    DodajPrzycisk(QStringLiteral("Zmień"), [this] { ZmienClick(); })->setObjectName(QStringLiteral("bZmien"));
    DodajPrzycisk(QStringLiteral("Potwierdź"), [this] { PotwierdzClick(); })->setObjectName(QStringLiteral("bPotwierdz"));
    DodajPrzycisk(QStringLiteral("Przenieś"), [this] { PrzeniesClick(); })->setObjectName(QStringLiteral("bPrzenies"));
    DodajPrzycisk(QStringLiteral("Wyszukaj F3"), [] { ZnajdzRezerwacje(); })->setObjectName(QStringLiteral("bWyszukaj"));
    auto* filtry = new QHBoxLayout;
    // Builds one filter box and ties it to a refill. It listens to clicked, which setChecked does
    // not emit, so giving a box its starting value here cannot start a refill while the table is
    // still missing.
    auto pole = [this, filtry](const char* nazwa, const QString& napis, bool wlaczone) {
        auto* c = new QCheckBox(napis, this);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->setChecked(wlaczone);
        filtry->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { RunHandler([this] { Refill(); }); });
        return c;
    };
    cbTylkoNieRozliczone = pole("cbTylkoNieRozliczone", QStringLiteral("tylko nierozliczone"), false);
    cbArchiwalneTez = pole("cbArchiwalneTez", QStringLiteral("archiwalne i nieaktualne"), false);
    cbAnulowane = pole("cbAnulowane", QStringLiteral("anulowane"), false);
    cbTylkoGrupowe = pole("cbTylkoGrupowe", QStringLiteral("tylko grupowe"), false);
    cbZrealizowane = pole("cbZrealizowane", QStringLiteral("pokaż zrealizowane"), true);
    filtry->addStretch(1);
    Uklad()->addLayout(filtry);
    // The titles are numbered from 1, since column 0 is "lp": "przyjazd" is 3 and "brutto" is 13.
    // WypelnijWiersz and the hr constants use the same numbers, so a column inserted here shifts
    // all three places.
    UtworzTabele(QStringLiteral("Wykaz rezerwacji"),
                 {QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("przyjazd"), QStringLiteral("wyjazd"),
                  QStringLiteral("klient"), QStringLiteral("pokój"), QStringLiteral("nocy"), QStringLiteral("osób"),
                  QStringLiteral("serwis"), QStringLiteral("skąd"), QStringLiteral("cena"), QStringLiteral("należność"),
                  QStringLiteral("brutto")},
                 [this] { RunHandler([this] { if (biezaca()) EdytujWybrany(sg); }); }, [](TWoxBaseObject*) { return false; },
                 QColor());
    sg->SetColWidth(5, 220);
    // Column 0 keeps its plain look. KolorKomorki is called for selected cells too, because it
    // also sets the font: a selected row keeps the selection's background but still shows italics,
    // strike-out or bold.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kolumna, bool sel, QColor& tlo, QColor&, bool&,
                             QFont& czcionka) {
        auto* r = dynamic_cast<TRezerwacja*>(obj);
        if (!r || kolumna < 1)
            return;
        const QColor k = KolorKomorki(*r, kolumna, czcionka);
        if (k.isValid() && !sel)
            tlo = k;
    };

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // Makes a menu entry that calls a member handler inside RunHandler. The action is added to the
    // window as well as to the menu, because a WidgetWithChildrenShortcut works from the widgets
    // that hold the action; in the menu alone the keys would not work while the grid has the
    // focus.
    auto akcja = [this](const QString& napis, void (TeHotel_Rezerwacje::*f)(), const QKeySequence& skrot = {}) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
    };
    akcja(QStringLiteral("Dodaj nową rezerwację"), &TeHotel_Rezerwacje::NowaClick, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    akcja(QStringLiteral("Edytuj rezerwację"), &TeHotel_Rezerwacje::ZmienClick, QKeySequence(Qt::ALT | Qt::Key_Return));
    akcja(QStringLiteral("Oznacz jako potwierdzoną"), &TeHotel_Rezerwacje::PotwierdzClick, QKeySequence(Qt::CTRL | Qt::Key_Return));
    akcja(QStringLiteral("Przenieś na inny pokój..."), &TeHotel_Rezerwacje::PrzeniesClick);
    akcja(QStringLiteral("Zamelduj do tej rezerwacji..."), &TeHotel_Rezerwacje::ZameldujClick);
    akcja(QStringLiteral("Fakturuj"), &TeHotel_Rezerwacje::FakturujClick);
    akcja(QStringLiteral("Anuluj rezerwację"), &TeHotel_Rezerwacje::AnulujClick, QKeySequence(Qt::ALT | Qt::Key_Delete));
    akcja(QStringLiteral("Usuń rezerwację"), &TeHotel_Rezerwacje::UsunClick, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pm->addSeparator();
    {
        // Written out by hand because akcja takes a pointer to a member function and
        // ZnajdzRezerwacje is a free function that returns a value.
        QAction* a = pm->addAction(QStringLiteral("Wyszukaj rezerwację"));
        a->setShortcut(QKeySequence(Qt::Key_F3));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [] { RunHandler([] { ZnajdzRezerwacje(); }); });
    }
    akcja(QStringLiteral("Potwierdź mailem"), &TeHotel_Rezerwacje::PotwierdzMailemClick);
    akcja(QStringLiteral("Drukuj potwierdzenie"), &TeHotel_Rezerwacje::DrukujPotwierdzenieClick);
    akcja(QStringLiteral("Drukuj grafik"), &TeHotel_Rezerwacje::DrukujGrafikClick);
    akcja(QStringLiteral("Sprawdź, czy jest overbooking"), &TeHotel_Rezerwacje::SprawdzOverbookingClick);
    sg->PopupMenu = pm;
}

const TwoxClass& TeHotel_Rezerwacje::KlasaListy() const { return TRezerwacja::StaticClass(); }

// Maps the boxes to the search's flags by position, so the order of the arguments matters:
// grouped, archived, completed, cancelled, unsettled. The end of the period goes before its start.
// The empty texts are the customer, room and number conditions that ZnajdzRezerwacje fills in
// instead.
void TeHotel_Rezerwacje::Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista)
{
    SzukajRezerwacji(lista, filtr, QString(), QString(), cbTylkoGrupowe->isChecked(), cbArchiwalneTez->isChecked(),
                     cbZrealizowane->isChecked(), cbAnulowane->isChecked(), cbTylkoNieRozliczone->isChecked(), QString(),
                     QString(), do_, od);
}

// Fills one row; an object that is not a TRezerwacja leaves the row empty.
void TeHotel_Rezerwacje::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* r = dynamic_cast<TRezerwacja*>(obj);
    if (!r)
        return;
    g->PutText(row, 1, JoinValues(QStringLiteral(" "), {r->ZnacznikGrupy(), r->Numer()}));
    g->PutDate(row, 2, r->Wprowadzono(), pfDataCzas);
    g->PutDate(row, 3, r->DataPrzyjazdu());
    g->PutDate(row, 4, r->DataWyjazdu());
    g->PutText(row, 5, SafeDaneNazwa(r->Klient()));
    TPokoj* p = r->GetPokoj();
    // Without a room object the room number text of the reservation is shown, and KolorKomorki
    // marks the same cell so that the missing room stands out.
    g->PutText(row, 6, p ? JoinValues(QStringLiteral(" "), {p->Numer(), p->Nazwa()}) : r->NrPokoju());
    g->PutCurrency(row, 7, Currency::fromInt(r->IleDni()), pfInteger);
    g->PutCurrency(row, 8, Currency::fromInt(r->IleOsob()), pfInteger);
    g->PutText(row, 9, r->IkonaSerwisu());
    g->PutText(row, 10, r->Skad());
    g->PutCurrency(row, 11, r->WartoscPobytu(), pfCurrency);
    g->PutCurrency(row, 12, r->SumaNaleznosci(), pfCurrency);
    g->PutCurrency(row, 13, r->SumaNaleznosciBrutto(), pfCurrency);
}

// The tests run in order of weight, and an early return hides the later ones. The font is changed
// in place even when no colour is returned. Colour numbers hold blue, green and red from the high
// byte down: 0x0000FF is red, and 0x4AD6FF is red 255, green 214, blue 74, an amber.
QColor TeHotel_Rezerwacje::KolorKomorki(TRezerwacja& r, int kolumna, QFont& czcionka)
{
    // Overbooking wins over everything and returns before the font is touched, so an overbooked
    // reservation from the archive is red but not italic.
    if (ListaOverbookingu().IndexOf(&r) >= 0)
        return ToQColor(0x0000FF);
    if (r.ParentList() == BazaArchiwumRezerwacji())
        czcionka.setItalic(true);
    if (r.Zrealizowana() || r.Zamknieta() || r.Anulowana())
        czcionka.setStrikeOut(true);
    // Today as a whole day number. The stay's dates may carry a time, so they are floored before
    // comparing: a departure at 45000.5 becomes 45000, is not yet past on day 45000 and is past
    // from 45001 on.
    const double dzis = Date();
    // A stay that has ended gets a white background. The price and due columns go on to the
    // switch, so their settled colour can still be seen after the guest has left. The test for 0
    // keeps a reservation without an arrival date out of this branch.
    if (r.DataPrzyjazdu() != 0 && std::floor(r.DataWyjazdu()) < dzis && kolumna != hrCena && kolumna != hrNaleznosc)
        return ToQColor(0xFFFFFF);
    switch (kolumna) {
    // The arrival is coloured only while it is still ahead or today, for a confirmed reservation
    // that has not been completed.
    case hrPrzyjazd:
        return r.Potwierdzona() && !r.Zrealizowana() && std::floor(r.DataPrzyjazdu()) >= dzis ? ToQColor(0x5BD0B9) : QColor();
    case hrWyjazd:
        if (r.Potwierdzona() && !r.Zrealizowana() && std::floor(r.DataWyjazdu()) >= dzis)
            czcionka.setBold(true);
        return {};
    case hrPokoj:
        // Amber for a reservation that has no room yet.
        return r.GetPokoj() ? QColor() : ToQColor(0x4AD6FF);
    case hrCena:
    case hrNaleznosc:
    case hrBrutto:
        return r.Rozliczona() ? ToQColor(0x5BD0B9) : QColor();
    default:
        return {};
    }
}

// Gives the current reservation, or shows the message when no row is current. The cast can still
// yield null, so the handlers test the result before using it.
TRezerwacja* TeHotel_Rezerwacje::biezaca()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz rezerwację w tabeli."));
    return dynamic_cast<TRezerwacja*>(sg->RequireObject(&TRezerwacja::StaticClass()));
}

// The new record is handed to the reservation store together with the grid. The refill follows
// whatever the outcome, as the new stay may lie outside the period or the filters.
void TeHotel_Rezerwacje::NowaClick()
{
    DodajIPokaz(sg, BazaRezerwacji(), new TRezerwacja(), false);
    Refill();
}

// biezaca() serves only as a check here; EdytujWybrany takes the row from the grid itself. The
// same holds for UsunClick.
void TeHotel_Rezerwacje::ZmienClick()
{
    if (!biezaca())
        return;
    EdytujWybrany(sg);
    Refill();
}

void TeHotel_Rezerwacje::PotwierdzClick()
{
    if (TRezerwacja* r = biezaca()) {
        r->Potwierdz();
        Refill();
    }
}

void TeHotel_Rezerwacje::PrzeniesClick()
{
    if (TRezerwacja* r = biezaca()) {
        r->PrzeniesNaInnyPokoj();
        Refill();
    }
}

// Checks a guest in to the current reservation. A cancelled one is refused before the date is
// looked at.
void TeHotel_Rezerwacje::ZameldujClick()
{
    TRezerwacja* r = biezaca();
    if (!r)
        return;
    if (r->Anulowana())
        MsgErrorAbort(QStringLiteral("Nie można meldować do rezerwacji anulowanej!"));
    // Asks when the arrival is on another day than today, earlier or later. The time of day is cut
    // off first: an arrival at 45010.6 raises no question on day 45010 but does on 45009.
    // Answering no leaves everything as it was.
    if (std::floor(r->DataPrzyjazdu()) != Date() &&
        !MsgAsk(QStringLiteral("Czy na pewno meldować? Przyjazd jest ") + ElapsedText(0, r->DataPrzyjazdu()) + QStringLiteral("!")))
        return;
    ZameldujGoscia(r);
    Refill();
}

void TeHotel_Rezerwacje::FakturujClick()
{
    if (TRezerwacja* r = biezaca()) {
        r->Fakturuj();
        // Only the current row is refreshed, where the neighbouring handlers refill the whole
        // list.
        sg->RefreshCurrent();
    }
}

void TeHotel_Rezerwacje::AnulujClick()
{
    if (TRezerwacja* r = biezaca()) {
        r->Anuluj();
        Refill();
    }
}

void TeHotel_Rezerwacje::UsunClick()
{
    if (!biezaca())
        return;
    UsunZaznaczone(sg, true);
    Refill();
}

void TeHotel_Rezerwacje::PotwierdzMailemClick()
{
    if (TRezerwacja* r = biezaca())
        r->PotwierdzMailem();
}

void TeHotel_Rezerwacje::DrukujPotwierdzenieClick()
{
    if (TRezerwacja* r = biezaca())
        r->WybierzWzorzecWydruku();
}

// Without a main bar the print gets an empty period text.
void TeHotel_Rezerwacje::DrukujGrafikClick() { DrukujTabele(sg, GlownaBelka ? GlownaBelka->GetOkresTekst() : QString(), 1); }

// Computes nothing, only tells the user where to look. The red marking depends on
// ListaOverbookingu(), which KolorKomorki reads, so the period has to be shown in the GRAFIK
// module first.
void TeHotel_Rezerwacje::SprawdzOverbookingClick()
{
    MsgInfoJoin({QStringLiteral("Aby wykryć overbooking, przejdź do modułu GRAFIK i wyświetl żądany okres."), hrNl,
                 QStringLiteral("Jeśli wykryty zostanie overbooking, wróć do modułu REZERWACJE, overbooking będzie podświetlony na czerwono.")});
}

TRezerwacja* ZnajdzRezerwacje()
{
    TwoxFlexInputBoxResult w;
    // The answers come back by position: text1 is the customer, text2 the reservation number,
    // text3 the room number. The remaining arguments are left empty.
    woxInputBox(QStringLiteral("Znajdź rezerwację"), QStringLiteral("Nazwa klienta"), QString(), QStringLiteral("Numer rezerwacji"),
                QString(), QStringLiteral("Numer pokoju"), QString(), QString(), 0, QString(), Currency(), QString(), false,
                QString(), false, QString(), false, w);
    if (!w.ok)
        return nullptr;
    TWoxStrings linie;
    {
        TwoxTempList lista;
        // Completed reservations are included, archived and cancelled ones are not. The room
        // (text3) goes before the reservation number (text2), the reverse of the order in the
        // dialog. Both dates are 0 because the search has no period. Trimming turns " 12 " into
        // "12".
        SzukajRezerwacji(lista, QString(), w.text1.trimmed(), QString(), false, false, true, false, false, w.text3.trimmed(),
                         w.text2.trimmed(), 0, 0);
        if (lista.Count() == 0)
            MsgErrorAbort(QStringLiteral("Nie ma żadnych otwartych rezerwacji!"));
        // Each line carries its record, so the picker can return the object itself. The lines are
        // used after lista has gone out of scope, so the records must not depend on that list for
        // their life.
        for (int i = 0; i < lista.Count(); ++i)
            if (auto* r = dynamic_cast<TRezerwacja*>(lista.GetItem(i)))
                linie.AddObject(r->GetZnacznikText(), r);
    }
    // When the picker hook has not been set the result is null, which then counts as a cancelled
    // choice.
    auto* r = dynamic_cast<TRezerwacja*>(
        HotelHooks.WybierzObiekt ? HotelHooks.WybierzObiekt(linie, QStringLiteral("Wybierz rezerwację"), QString()) : nullptr);
    if (!r)
        return nullptr;
    // The chosen reservation is returned whether or not the edit was accepted.
    r->EdytujProsto();
    return r;
}
