/*
 * Lets the user pick one vehicle from a filtered grid and returns it to the caller of
 * WybierzPojazd. The choice is stored nowhere but in the grid: Wybrany reads its current object
 * whenever a method needs it. Bar labels and menu items lead to the same methods, and those that
 * add, change or delete a vehicle end with Refill so that the grid shows the new state.
 */
#include "modules/workshop/ui/TePojazd_Wybierz.h"

#include "core/woxDefs.h"
#include "core/woxDaty.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "modules/workshop/ui/woxOknaWspolne.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TePojazd_Wybierz::TePojazd_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz pojazd"));
    // the menu is made first: the bar's "Więcej" drops it down
    pm = new QMenu(this);
    // Captions and widths pair up by position, and Refill writes by the same indexes: column 5 is
    // "rok", 50 wide. A column added in the middle shifts the numbers in Refill and in
    // BezSumyWStopce as well.
    const TOknoWyboru w = ZbudujOknoWyboru(
        this, QStringLiteral("grid"),
        {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("nr rej"), QStringLiteral("marka model"),
         QStringLiteral("silnik"), QStringLiteral("rok"), QStringLiteral("zleceń"), QStringLiteral("ostatnie")},
        {32, 80, 90, 220, 200, 50, 60, 80},
        [this](QHBoxLayout* pasek) {
            // Returns the label so that the caller can go on setting it up, as the tooltip of
            // "Sklonuj" does. The click handler copies the method pointer m, because it runs long
            // after this helper has ended.
            auto etykieta = [&](const QString& napis, void (TePojazd_Wybierz::*m)()) {
                auto* b = new TwoxClickableLabel(this);
                b->SetCaption(napis);
                b->setMinimumSize(b->sizeHint().width() + 24, 25);
                b->OnClick = [this, m](T_woxLabel*) { RunHandler([this, m] { (this->*m)(); }); };
                pasek->addWidget(b);
                return b;
            };
            etykieta(QStringLiteral("Historia"), &TePojazd_Wybierz::bHistoriaClick);
            lbWiecej = new TwoxClickableLabel(this);
            lbWiecej->setObjectName(QStringLiteral("lbWiecej"));
            lbWiecej->SetCaption(QStringLiteral("Więcej"));
            lbWiecej->setMinimumSize(lbWiecej->sizeHint().width() + 24, 25);
            lbWiecej->SetDropDownMenu(pm);
            pasek->addWidget(lbWiecej);
            etykieta(QStringLiteral("Sklonuj"), &TePojazd_Wybierz::bSklonujClick)->setToolTip(QStringLiteral("Duplikuj"));
        },
        [this] { bWybierzClick(); }, [this] { Refill(); });
    eFiltr = w.eFiltr;
    grid = w.grid;
    // Column 5 holds production years, whose sum would mean nothing.
    BezSumyWStopce(grid, {5});

    auto pozycja = [&](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        // f is captured by value, since the parameter is gone by the time the action fires.
        connect(a, &QAction::triggered, this, [this, f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("Nowy pojazd..."), QKeySequence(QStringLiteral("Ctrl+N")), [this] { bNowyClick(); });
    pozycja(QStringLiteral("Sklonuj"), QKeySequence(), [this] { bSklonujClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Zmień"), QKeySequence(QStringLiteral("Alt+Return")), [this] { EdytujWybrany(grid); Refill(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Usuń"), QKeySequence(QStringLiteral("Ctrl+Del")), [this] { UsunZaznaczone(grid, true); Refill(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Historia napraw"), QKeySequence(QStringLiteral("Ctrl+R")), [this] { bHistoriaClick(); });
    grid->PopupMenu = pm;
}

void TePojazd_Wybierz::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Loading happens on each show event rather than in the constructor, so a window shown again
    // gets fresh data.
    RunHandler([this] { Refill(); });
}

void TePojazd_Wybierz::Refill()
{
    TwoxTempList lista;
    // The last flag is the one the vehicle list takes from its "pokaż archiwalne" box; here it is
    // fixed to false.
    TPojazd::LoadPojazdy(&lista, eFiltr->text(), QString(), false, false);
    WypelnijTabeleKlasy(&TPojazd::StaticClass(), grid, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* p = dynamic_cast<TPojazd*>(obj);
                            if (!p)
                                return;
                            g->PutText(row, 1, p->Rodzaj());
                            g->PutText(row, 2, p->NumerRej());
                            g->PutText(row, 3, p->LogoMarki() + JoinScalarValues({p->Marka(), p->Model()}));
                            g->PutText(row, 4, p->OpisSilnika());
                            g->PutCurrency(row, 5, Currency::fromInt(p->RokProdukcji()), pfInteger);
                            g->PutCurrency(row, 6, Currency::fromInt(p->IleZlecen()), pfInteger);
                            g->PutDate(row, 7, p->DataOstatniegoZlecenia());
                        },
                        this);
}

// Null when no row is current or the row's object is not a vehicle, so callers have to test it.
TPojazd* TePojazd_Wybierz::Wybrany() const { return dynamic_cast<TPojazd*>(grid->CurrentObject()); }

void TePojazd_Wybierz::bWybierzClick()
{
    // Relies on AbortMsg not returning: accept() would otherwise close the window with nothing
    // chosen.
    if (!Wybrany())
        AbortMsg();
    accept();
}

void TePojazd_Wybierz::bNowyClick()
{
    DodajIPokaz(grid, BazaPojazdow(), new TPojazd(), false);
    Refill();
}

void TePojazd_Wybierz::bSklonujClick()
{
    // The selection is checked before the copy is made, so CreateKopia does not get a null
    // vehicle.
    TPojazd* p = Wybrany();
    if (!p)
        AbortMsg();
    DodajIPokaz(grid, BazaPojazdow(), TPojazd::CreateKopia(p), false);
    Refill();
}

void TePojazd_Wybierz::bHistoriaClick()
{
    // Without a selection this does nothing, whereas choosing and cloning abort.
    if (TPojazd* p = Wybrany())
        p->PokazHistorie();
}

TPojazd* WybierzPojazd()
{
    TePojazd_Wybierz w(TwoxForm::MainForm);
    // Accepted alone is not enough, the grid must still have a current vehicle. The pointer is
    // read while w exists but used after w is gone, so the vehicle must not belong to the window.
    if (w.exec() != QDialog::Accepted || !w.Wybrany())
        AbortMsg();
    return w.Wybrany();
}
