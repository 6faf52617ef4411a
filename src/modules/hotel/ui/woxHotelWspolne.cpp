/*
 * Holds what several hotel windows share: the item list of a reservation, the setting of a day bar
 * to today, window-wide menu actions and cells that link to reservations. A link is a number
 * written into the cell's text; THotelLinkiRezerwacji hands it out when a row is filled and turns
 * it back into the record when the cell is clicked. Its list must therefore be emptied and the
 * grid refilled together.
 */
#include "modules/hotel/ui/woxHotelWspolne.h"

#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTypes.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

namespace {
// An unset date, 0, gives an empty text. The day has no leading zero but the month has: the fifth
// of March starts with 5-03.
QString dataPozycji(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }
} // namespace

// The grid is filled from the returned list's raw pointer, so the caller should keep the list as
// long as the grid shows it. Deleted items are left out; payments come first, then dues, then
// goods.
std::unique_ptr<TwoxTempList> WypelnijPozycjeRezerwacji(TwoxGrid* sg, TRezerwacja& r)
{
    auto nowa = std::make_unique<TwoxTempList>();
    for (TwoxInnerList* l : {r.Wplaty(), r.Naleznosci(), r.TowaryUslugi()})
        for (int i = 0; i < l->Count(); ++i)
            if (auto* o = l->GetItem(i); o && !o->GetUsuniety())
                nowa->AddItem(o);
    WypelnijTabele(sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        QString tytul;
        Currency wartosc;
        // Writes name, quantity, × and price. The quantity goes through a double, so 2 is written
        // "2" and 1.5 "1.5", without padding zeros.
        auto razy = [](const QString& nazwa, Currency ilosc, Currency cena) {
            return JoinValues(QStringLiteral(" "), {nazwa, QString::number(ilosc.toDouble()), QStringLiteral("×"),
                                                    MoneyText(false, cena)});
        };
        if (auto* w = dynamic_cast<TWplata*>(obj)) {
            tytul = JoinValues(QStringLiteral(" "), {w->NumerDokumentu(), w->Tytulem(), dataPozycji(w->Data())});
            // Payments count against the dues: a due of 300 and a payment of 100 give rows of 300
            // and -100, together 200.
            wartosc = -w->Kwota();
        } else if (auto* n = dynamic_cast<TNaleznosc*>(obj)) {
            tytul = JoinValues(QStringLiteral(" "), {n->NumerDokumentu(), n->Tytulem(), dataPozycji(n->Data())});
            wartosc = n->Kwota();
        } else if (auto* t = dynamic_cast<TGenTowarUsluga*>(obj)) {
            tytul = razy(t->Nazwa(), t->Ilosc(), t->Cena());
            wartosc = t->GetWartosc();
        } else if (auto* t = dynamic_cast<TTowar*>(obj)) {
            tytul = razy(t->Nazwa(), t->GetIlosc(), t->Cena());
            wartosc = t->Wartosc();
        }
        g->PutText(row, 1, tytul);
        g->PutCurrency(row, 2, wartosc, pfCurrency);
    });
    return nowa;
}

void UstawBelkeNaDzis(TWoxBelkaFiltrujaca* belka)
{
    // The handler is set aside while the type and the date change, so neither step starts a fill.
    // The caller fills once afterwards, as THotelGrafikDnia does.
    auto zmiana = std::move(belka->OnChange);
    belka->SetTypOkresu(tzDzien);
    belka->SetDataOd(Date());
    belka->OnChange = std::move(zmiana);
}

void DodajAkcjeOkna(QWidget* okno, QMenu* menu, const QString& napis, std::function<void()> f,
                    const QKeySequence& skrot)
{
    QAction* a = menu->addAction(napis);
    a->setShortcut(skrot);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The window holds the action too, so its shortcut works without opening the menu.
    okno->addAction(a);
    QObject::connect(a, &QAction::triggered, okno, [f = std::move(f)] { RunHandler(f); });
}

// A reservation keeps its number for all its cells: the first gets 0, the next 1, and the first
// again 0. Without a reservation or a text the text comes back unlinked.
QString THotelLinkiRezerwacji::Link(TRezerwacja* r, const QString& napis)
{
    if (!r || napis.isEmpty())
        return napis;
    int numer = int(rezerwacje_.indexOf(r));
    if (numer < 0) {
        numer = int(rezerwacje_.size());
        rezerwacje_ << r;
    }
    return HtmlNumberLink(numer, napis);
}

// Reads the number back from the displayed text. A row outside the data, a cell without a link or
// a number beyond the list gives null.
TRezerwacja* THotelLinkiRezerwacji::RezerwacjaKomorki(TwoxGrid* sg, int kolumna, int wiersz) const
{
    if (!sg || wiersz < sg->FirstDataRow() || wiersz > sg->LastDataRow())
        return nullptr;
    static const QRegularExpression href(QStringLiteral("<A HREF=\"(\\d+)\">"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = href.match(sg->GetCellDisplayText(kolumna, wiersz));
    if (!m.hasMatch())
        return nullptr;
    bool ok = false;
    const int numer = m.captured(1).toInt(&ok);
    return ok && numer >= 0 && numer < rezerwacje_.size() ? rezerwacje_.at(numer) : nullptr;
}

// The handler keeps a pointer to this object, which must live as long as the grid can be clicked.
void THotelLinkiRezerwacji::Podlacz(TwoxGrid* sg, std::function<void()> po)
{
    sg->OnCellClick = [this, po](TwoxGrid* g, TwoxGridCellType obszar, int kolumna, int wiersz, TWoxBaseObject*, TwoxMouseButton przycisk,
                                 bool dbl, bool& zrobione) {
        if (obszar != gcCell || przycisk != mbLeft || dbl)
            return;
        TRezerwacja* r = RezerwacjaKomorki(g, kolumna, wiersz);
        if (!r)
            return;
        zrobione = true;
        RunHandler([&] {
            // po runs only after an accepted edit. It may refill the grid and empty the link list,
            // so nothing is read from either after it.
            if (r->EdytujProsto() && po)
                po();
        });
    };
}
