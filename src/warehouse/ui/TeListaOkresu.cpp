/*
 * Builds a period list window in steps and keeps its records alive while the grid shows them. A
 * derived window adds its buttons, calls UtworzTabele to make sg, and may then add popup items,
 * which need sg. The first show event starts Refill, which asks the derived window for the records
 * and for the columns of each row. lista_ holds the records behind the grid, so it is replaced
 * only after the grid has moved to the new list.
 */
#include "warehouse/ui/TeListaOkresu.h"

#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TwoxGrid* TabelaListy(QWidget* parent, const QString& nazwa, const QStringList& naglowki)
{
    return TwoxGrid::Utworz(parent, nazwa, naglowki, 90);
}

QPushButton* PrzyciskListy(QHBoxLayout* pasek, QWidget* parent, const QString& napis, std::function<void()> akcja)
{
    auto* b = new QPushButton(napis, parent);
    QObject::connect(b, &QPushButton::clicked, parent, [akcja] { RunHandler(akcja); });
    pasek->addWidget(b);
    return b;
}

TeListaOkresu::TeListaOkresu(QWidget* owner, const QString& nazwa, const QString& tytul, int szerokosc, int wysokosc)
    : TwoxForm(owner), uklad_(new QVBoxLayout(this)), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(nazwa);
    setWindowTitle(tytul);
    resize(szerokosc, wysokosc);
}

TeListaOkresu::~TeListaOkresu()
{
    // the grid refers to the listed records; it lets go first
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

QHBoxLayout* TeListaOkresu::pasek()
{
    // Made on first use, so the bar lands below whatever the derived window had put into Uklad()
    // by then.
    if (!pasek_) {
        pasek_ = new QHBoxLayout;
        uklad_->addLayout(pasek_);
    }
    return pasek_;
}

QPushButton* TeListaOkresu::DodajPrzycisk(const QString& napis, std::function<void()> akcja)
{
    return PrzyciskListy(pasek(), this, napis, std::move(akcja));
}

QAction* TeListaOkresu::DodajPozycjeMenu(const QString& napis, std::function<void()> akcja, const QKeySequence& skrot)
{
    if (!pm) {
        pm = new QMenu(this);
        pm->setObjectName(QStringLiteral("pm"));
        sg->PopupMenu = pm;
    }
    QAction* a = pm->addAction(napis);
    connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    if (!skrot.isEmpty()) {
        a->setShortcut(skrot);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        sg->addAction(a);
    }
    return a;
}

void TeListaOkresu::UtworzTabele(const QString& nazwaTabeli, const QStringList& naglowki, std::function<void()> edytuj,
                                 std::function<bool(TWoxBaseObject*)> wyrozniony, const QColor& kolor)
{
    // The stretch takes the free width, so buttons added earlier stay on the left and any added
    // later end up at the right edge.
    pasek()->addStretch(1);
    sg = TabelaListy(this, QStringLiteral("sg"), QStringList{QStringLiteral("lp")} + naglowki);
    sg->SetNazwaTabeli(nazwaTabeli);
    uklad_->addWidget(sg, 1);
    sg->OnDblClick = [edytuj](TwoxGrid*) { RunHandler(edytuj); };
    sg->OnGetCellColor3 = [wyrozniony, kolor](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&,
                                              QFont&) {
        if (obj && !sel && wyrozniony(obj))
            brush = kolor;
    };
}

void TeListaOkresu::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Set before the call, because Refill returns at once while the flag is false; later show
    // events do not load the list again.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeListaOkresu::Refill()
{
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    // Filled aside first: if Wczytaj throws, the grid and lista_ keep the old records.
    auto nowa = std::make_unique<TwoxTempList>();
    Wczytaj(od, do_, GlownyFiltr ? GlownyFiltr->text() : QString(), *nowa);
    WypelnijTabeleKlasy(&KlasaListy(), sg, nowa.get(), 0, false,
                        [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) { WypelnijWiersz(g, obj, row); });
    // The old list is freed here, when the grid no longer points into it.
    lista_ = std::move(nowa);
}
