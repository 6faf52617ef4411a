/*
 * Lists a community's premises with their charge totals and shows the charges of the clicked one
 * in a panel beside the list. Ustaw only stores the community; the first showEvent puts its name
 * in the title and calls Refill, so Ustaw has to come before the window is shown. Buttons and menu
 * items share the same handlers, which open another window for the community or the selected
 * premises and refresh the grid afterwards. The panel's window is made on the first click and then
 * reused for other premises.
 */
#include "modules/housing/ui/TeWspolnota_Naliczenia.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "modules/housing/ui/TeLokal_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie_Miesieczne.h"
#include "modules/housing/ui/TeWspolnota_Stawki.h"
#include "modules/housing/ui/woxWspolnotaOknoListy.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace {

// The order must match the captions and the widths given to WspKolumny, from wnLp = 0 to wnRazem =
// 12, because Refill writes the cells by these numbers. A column added in one place only would
// shift the values under the wrong captions.
enum KolumnaNaliczenWspolnoty { wnLp, wnLokal, wnPow, wnUdzial, wnOsob, wnLokator, wnNaliczen, wnMedia, wnEkspl, wnSmieci, wnFR, wnInne, wnRazem };

} // namespace

TeWspolnota_Naliczenia::TeWspolnota_Naliczenia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Naliczenia wspólnoty"));
    resize(1500, 680);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    WspPrzycisk(pasek, this, QStringLiteral("Dane wspólnoty"), "bDaneWspolnoty", [this] { bDaneWspolnotyClick(); });
    // The argument is the page handed on to PokazStawkiWspolnoty: 0 for the media rates, 1 for the
    // fixed charges. The menu items below use the same numbers.
    WspPrzycisk(pasek, this, QStringLiteral("Stawki za media"), "bStawkiMedia", [this] { bStawkiClick(0); });
    WspPrzycisk(pasek, this, QStringLiteral("Stawki opłat stałych"), "bStawkiOplat", [this] { bStawkiClick(1); });
    WspPrzycisk(pasek, this, QStringLiteral("Liczniki"), "bLiczniki", [this] { bLicznikiClick(); });
    pasek->addStretch(1);
    WspPrzycisk(pasek, this, QStringLiteral("Naliczenia dla całej wspólnoty"), "bNaliczeniaWspolnoty",
                [this] { bNaliczeniaWspolnotyClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Naliczenie dla lokalu"), "bNaliczenieLokalu", [this] { bNaliczenieLokaluClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Dane lokalu"), "bDaneLokalu", [this] { bDaneLokaluClick(); });
    uklad->addLayout(pasek);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    podzial->setObjectName(QStringLiteral("podzial"));
    podzial->setChildrenCollapsible(false);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    WspKolumny(sg,
               {QStringLiteral("lp"), QStringLiteral("lokal"), QStringLiteral("pow."), QStringLiteral("udział"), QStringLiteral("os."),
                QStringLiteral("lokator"), QStringLiteral("naliczeń"), QStringLiteral("media"), QStringLiteral("ekspl"),
                QStringLiteral("śmieci"), QStringLiteral("fr"), QStringLiteral("inne"), QStringLiteral("razem")},
               {32, 50, 60, 55, 35, 200, 60, 70, 70, 60, 60, 60, 80});
    podzial->addWidget(sg);
    pPrawy = new QWidget(podzial);
    pPrawy->setObjectName(QStringLiteral("pPrawy"));
    auto* prawy = new QVBoxLayout(pPrawy);
    prawy->setContentsMargins(0, 0, 0, 0);
    podzial->addWidget(pPrawy);
    // Hidden until sgClick finds a premises under the cursor, so the list has the full width at
    // first.
    pPrawy->hide();
    uklad->addWidget(podzial, 1);

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    WspPozycja(pm, this, QStringLiteral("Naliczenia dla całej wspólnoty"), [this] { bNaliczeniaWspolnotyClick(); });
    WspPozycja(pm, this, QStringLiteral("Naliczenie miesięczne dla lokalu"), [this] { bNaliczenieLokaluClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Dane lokalu"), [this] { bDaneLokaluClick(); });
    WspPozycja(pm, this, QStringLiteral("Dane wspólnoty"), [this] { bDaneWspolnotyClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Stawki za media"), [this] { bStawkiClick(0); });
    WspPozycja(pm, this, QStringLiteral("Stawki opłat stałych"), [this] { bStawkiClick(1); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Liczniki wspólnoty"), [this] { bLicznikiClick(); });
    sg->PopupMenu = pm;
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] {
        if (wybrany()) {
            EdytujWybrany(sg);
            odswiezWiersz();
        }
    }); };
}

TeWspolnota_Naliczenia::~TeWspolnota_Naliczenia()
{
    // the grid lets go of the premises before the window goes
    TwoxTempList pusta;
    // Runs in the destructor body because sg is a child widget and still exists here; Qt deletes
    // the children only after the body has ended.
    WypelnijTabele(sg, &pusta, 0, false, [](T_WoxGrid*, TWoxBaseObject*, int, TwoxFakeRow*) {}, this);
}

void TeWspolnota_Naliczenia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // A window can get several show events, for instance after being hidden. Without the flag the
    // community's name would be appended to the title again each time.
    if (pokazany_)
        return;
    pokazany_ = true;
    if (w_)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + w_->Nazwa());
    if (auto* podzial = qobject_cast<QSplitter*>(pPrawy->parentWidget())) {
        // The left side takes what is left after halving, so an odd width loses no pixel: 1501
        // gives 751 and 750.
        const int polowa = width() / 2;
        podzial->setSizes({width() - polowa, polowa});
    }
    RunHandler([this] { Refill(); });
}

void TeWspolnota_Naliczenia::Refill()
{
    // Without a community the helper gets a null list. A community set after the first show
    // appears only when Refill is called again, since Ustaw does not call it.
    TwoxTempList* lokale = w_ ? w_->Lokale() : nullptr;
    WypelnijTabeleKlasy(&TLokal::StaticClass(), sg, lokale, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* l = dynamic_cast<TLokal*>(obj);
                            if (!l)
                                return;
                            g->PutText(row, wnLokal, l->NrLokalu());
                            g->PutCurrency(row, wnPow, l->PowierzchniaLokalu(), pfMetrKwadrat);
                            g->PutCurrency(row, wnUdzial, l->UdzialProc(), pfProc00);
                            g->PutCurrency(row, wnOsob, Currency::fromInt(l->IloscOsob()), pfInteger);
                            g->PutText(row, wnLokator, l->Dane() ? l->Dane()->OpisKrotki() : QString());
                            // The totals are not kept by the window: each row asks its premises
                            // for them while it is being filled, and one TSumyWgOplat supplies all
                            // seven columns from wnNaliczen on.
                            TSumyWgOplat s;
                            l->SumyNaliczen(s, 0, 0);
                            // a premises without charges reads 0
                            KomorkaLiczby(g, row, wnNaliczen, s.Ilosc, QString::number(s.Ilosc));
                            g->PutCurrency(row, wnMedia, s.Media, pfKwotaBezWaluty);
                            g->PutCurrency(row, wnEkspl, s.Eksploatacja, pfKwotaBezWaluty);
                            g->PutCurrency(row, wnSmieci, s.Smieci, pfKwotaBezWaluty);
                            g->PutCurrency(row, wnFR, s.FunduszRem, pfKwotaBezWaluty);
                            g->PutCurrency(row, wnInne, s.Inne, pfKwotaBezWaluty);
                            g->PutCurrency(row, wnRazem, s.Razem, pfKwotaBezWaluty);
                        },
                        this);
}

// Null when there is no current object or when it is not a premises; the handlers rely on this to
// do nothing on such rows.
TLokal* TeWspolnota_Naliczenia::wybrany() const { return dynamic_cast<TLokal*>(sg->CurrentObject()); }

void TeWspolnota_Naliczenia::odswiezWiersz()
{
    // Refreshes the whole grid and not one row, which also suits the actions that change many
    // premises at once.
    sg->RefreshAll();
}

void TeWspolnota_Naliczenia::sgClick()
{
    TLokal* l = wybrany();
    if (!l) {
        // The panel is only hidden; the embedded window stays alive and is filled again at the
        // next click on a premises.
        pPrawy->hide();
        return;
    }
    pPrawy->show();
    // Created once and kept. The later checks of osadzone_ cover the case where the creation gives
    // null, which leaves an empty panel.
    if (!osadzone_) {
        osadzone_ = TwoxForm::CreateEmbedded<TeLokal_Naliczenia>(pPrawy, 0, 4);
        if (auto* uklad = pPrawy->layout(); uklad && osadzone_)
            uklad->addWidget(osadzone_);
    }
    if (osadzone_) {
        // The premises has to be set before Refill, otherwise the panel would be filled for the
        // one clicked earlier.
        osadzone_->Ustaw(l);
        osadzone_->Refill();
    }
}

void TeWspolnota_Naliczenia::bNaliczeniaWspolnotyClick()
{
    if (!w_)
        return;
    TeWspolnota_Naliczenie_Miesieczne::PokazDlaWspolnoty(*w_);
    odswiezWiersz();
    // sgClick would open the panel, so it is called only when the panel is already showing and its
    // charges may have changed.
    if (osadzone_ && pPrawy->isVisible())
        sgClick();
}

// The premises actions act on a premises row only; elsewhere they do nothing.
void TeWspolnota_Naliczenia::bNaliczenieLokaluClick()
{
    TLokal* l = wybrany();
    if (!l)
        return;
    TeWspolnota_Naliczenie_Miesieczne::PokazDlaLokalu(*l);
    odswiezWiersz();
    // Called without a visibility test, unlike after the action for the whole community: the panel
    // opens if it was closed and shows the charges of this premises.
    sgClick();
}

void TeWspolnota_Naliczenia::bDaneLokaluClick()
{
    TLokal* l = wybrany();
    if (!l)
        return;
    l->Edytuj();
    odswiezWiersz();
}

void TeWspolnota_Naliczenia::bDaneWspolnotyClick()
{
    if (!w_)
        return;
    w_->Edytuj();
    odswiezWiersz();
}

void TeWspolnota_Naliczenia::bStawkiClick(int strona)
{
    if (!w_)
        return;
    PokazStawkiWspolnoty(*w_, strona);
    odswiezWiersz();
}

// The community's meters window is reached by its class name; a list window of a community
// gets this one.
void TeWspolnota_Naliczenia::bLicznikiClick()
{
    if (!w_)
        return;
    const QString klasa = QStringLiteral("TeWspolnota_Liczniki");
    // The window is looked up by name at run time, so this code needs no header of that class.
    // When the name gives no class, BrakOkna is called and nothing opens.
    const TFormClass f = FormaKlasy(klasa);
    if (!f) {
        BrakOkna(klasa);
        return;
    }
    // Owned here because exec does not delete the window; it is freed on return and also when an
    // exception passes through.
    std::unique_ptr<TwoxForm> okno(f.create(TwoxForm::MainForm));
    // A window of another type gives null here and is opened without a community.
    if (auto* lista = qobject_cast<TWspolnotaOknoListy*>(okno.get()))
        lista->Ustaw(w_);
    okno->AdjustBounds();
    okno->exec();
    odswiezWiersz();
}

bool TeWspolnota_Naliczenia::Pokaz(TWspolnota& wspolnota)
{
    TeWspolnota_Naliczenia okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}
