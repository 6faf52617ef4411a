/*
 * Lists the workshop's equipment with its supervision dates and service life in a grid, and opens
 * the windows that add, edit or delete it. The constructor only builds the buttons, the grid and
 * the context menu; rows first arrive when showEvent sets pokazany_ and calls Refill. The adding,
 * editing and deleting actions end with another Refill, which rebuilds the rows from the store
 * using the main filter's text. Button, menu and double-click actions run inside RunHandler, and
 * the ones that need a chosen row go through Wybrany first.
 */
#include "modules/workshop/ui/TeDozorTechniczny.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TeDozorTechniczny::TeDozorTechniczny(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dozór techniczny"));
    resize(1200, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    // The local layout and bar are captured by reference, which holds because this helper is
    // called only inside the constructor. The inner lambda copies f, since the click comes long
    // after the constructor has returned.
    auto przycisk = [&](const QString& napis, const char* nazwa, std::function<void()> f) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [f] { RunHandler(f); });
        pasek->addWidget(b);
    };
    przycisk(QStringLiteral("Nowy sprzęt"), "bNowy", [this] { bNowyClick(); });
    przycisk(QStringLiteral("Edycja danych DT"), "bEdycjaDT", [this] { bEdycjaDTClick(); });
    pasek->addStretch(1);
    // sg is still null at this point. The lambda captures this and reads sg at the click, so the
    // grid may be created further down.
    przycisk(QStringLiteral("Wykaz"), "bWykaz", [this] { DrukujTabele(sg, QStringLiteral("Sprzęt"), 1); });
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // The positions here are the column numbers used in Refill and in the BezSumyWStopce list:
    // "numer ew." is 1 and "pomiary el. do" is 16. Moving a heading means changing those numbers
    // as well. Column 0, "lp", is not written by Refill's row callback.
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("numer ew."), QStringLiteral("typ"),
                               QStringLiteral("nazwa marka model"), QStringLiteral("producent"), QStringLiteral("nr seryjny"),
                               QStringLiteral("rok prod."), QStringLiteral("lokalizacja"), QStringLiteral("eksploatujący"),
                               QStringLiteral("parametry"), QStringLiteral("resurs"), QStringLiteral("jm"),
                               QStringLiteral("przebieg"), QStringLiteral("pozostało"), QStringLiteral("numer UDT"),
                               QStringLiteral("przegląd do"), QStringLiteral("pomiary el. do")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // One width for each of the 17 headings. The loop below runs to kolumny.size(), so a new
    // heading without a width would read past the end of this array.
    const int szer[] = {32, 80, 80, 220, 100, 100, 60, 100, 110, 100, 60, 40, 70, 70, 90, 90, 90};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    // years and runs, each in its equipment's unit, are not added
    BezSumyWStopce(sg, {6, 10, 12, 13});
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("Nowy"), QStringLiteral("Ctrl+N"), [this] { bNowyClick(); });
    // Wybrany is called only for its check and the result is dropped: without an equipment row the
    // message stops the action before the editor opens.
    pozycja(QStringLiteral("&Edycja"), QStringLiteral("Alt+Return"), [this] { Wybrany(); EdytujWybrany(sg); Refill(); });
    pozycja(QStringLiteral("Edycja danych DT"), QString(), [this] { bEdycjaDTClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Usuń"), QStringLiteral("Ctrl+Del"), [this] { UsunZaznaczone(sg, true); Refill(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Wybrany(); EdytujWybrany(sg); Refill(); }); };
}

// Runs at each showing, so the list is reloaded whenever the window comes back. The flag has to be
// set before Refill, which otherwise returns at once.
void TeDozorTechniczny::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

// Can be called at any time; until the first show it does nothing. The flag is not cleared in this
// class on hiding, so later calls refill a hidden window too.
void TeDozorTechniczny::Refill()
{
    if (!pokazany_)
        return;
    TwoxTempList lista;
    WypelnijListeSprzetu(&lista, GlownyFiltr ? GlownyFiltr->text() : QString());
    WypelnijTabeleKlasy(&TSprzet::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // An object of another class leaves its row without these values
                            // instead of being read as equipment.
                            auto* s = dynamic_cast<TSprzet*>(obj);
                            if (!s)
                                return;
                            auto liczba = [g, row](int kol, int v) { g->PutCurrency(row, kol, Currency::fromInt(v), pfInteger); };
                            g->PutText(row, 1, s->NumerEwidencyjny());
                            g->PutText(row, 2, s->Typ());
                            g->PutText(row, 3, JoinValues(QStringLiteral(" · "), {s->Nazwa(), s->Marka(), s->Model()}));
                            g->PutText(row, 4, s->Producent());
                            g->PutText(row, 5, s->NumerSeryjny());
                            liczba(6, s->RokProdukcji());
                            g->PutText(row, 7, s->Lokalizacja());
                            g->PutText(row, 8, s->Eksploatujacy());
                            g->PutText(row, 9, s->ParametryPracy());
                            liczba(10, s->Resurs());
                            g->PutText(row, 11, s->JednostkaResursu());
                            liczba(12, s->Przebieg());
                            KomorkaLiczby(g, row, 13, s->PozostalyResurs(), QString::number(s->PozostalyResurs()));
                            g->PutText(row, 14, s->UDTnumer());
                            g->PutDate(row, 15, s->UDTprzeglad());
                            g->PutDate(row, 16, s->PomiaryElektryczne());
                        },
                        this);
}

// Gives the equipment of the current row. The callers use the pointer without a null check, so
// they depend on MsgErrorAbort leaving by an exception and not returning.
TSprzet* TeDozorTechniczny::Wybrany() const
{
    auto* s = dynamic_cast<TSprzet*>(sg->CurrentObject());
    if (!s)
        MsgErrorAbort(QStringLiteral("Zaznacz sprzęt w tabeli."));
    return s;
}

void TeDozorTechniczny::bNowyClick()
{
    DodajIPokaz(sg, BazaSprzetow(), new TSprzet(), false);
    Refill();
}

void TeDozorTechniczny::bEdycjaDTClick()
{
    // The selection is checked before the lock, so an empty selection leaves nothing to unlock.
    TSprzet* s = Wybrany();
    // the lock stores what the window changed when it is released
    s->Lock();
    try {
        s->EdytujDozorTechniczny();
    } catch (...) {
        // Keeps Lock and Unlock paired when the window fails. The rethrow passes the error on to
        // RunHandler and skips the Refill below.
        s->Unlock();
        throw;
    }
    s->Unlock();
    Refill();
}
