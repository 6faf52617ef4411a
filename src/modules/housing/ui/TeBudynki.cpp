/*
 * Draws the premises of the community on the selected tab as one HTML page and turns clicks on its
 * links back into calls on the store's objects. The first show fills the tabs, builds the page and
 * starts the browser control; later builds follow a tab change, the control becoming active, an
 * edit or Refill. Data runs from the tab's stored pointer through Wspolnota to TrescStrony, which
 * asks LiniaLokalu for each premises link. A click comes back through NawigacjaStart, which finds
 * the premises by the GUID in the link, opens its editor and rebuilds the page.
 */
#include "modules/housing/ui/TeBudynki.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStrings.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

TeBudynki::TeBudynki(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Budynki"));
    resize(1000, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    tcWspolnota = new QTabBar(this);
    tcWspolnota->setObjectName(QStringLiteral("tcWspolnota"));
    tcWspolnota->setExpanding(false);
    gora->addWidget(tcWspolnota, 1);
    auto* nowy = LinkEdytora(this, QStringLiteral("Nowy lokal"), "lNowyLokal");
    nowy->OnClick = [this](T_woxLabel*) { RunHandler([this] { lNowyLokalClick(); }); };
    lNowyLokal = nowy;
    gora->addWidget(lNowyLokal);
    uklad->addLayout(gora);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    // the links need no script, and the record texts are not to run any
    edge->SetScriptEnabled(false);
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.DefaultScriptDialogs = false;
    edge->Settings.WebMessages = false;
    edge->Settings.DefaultContextMenus = false;
    edge->Settings.DevTools = false;
    edge->Settings.BuiltInErrorPage = false;
    edge->Settings.StatusBar = false;
    // The build in showEvent runs before SetActive, so the page is built once more when the engine
    // reports itself active, after the settings above have been applied to it.
    edge->OnActive = [this](TwoxEdge* e) {
        e->ApplyEngineSettings();
        RunHandler([this] { Buduj(); });
    };
    // The lambda holds anuluj by reference, so the answer must be written before this callback
    // returns; the work can't be put off to a later event.
    edge->OnNavigationStarting = [this](TwoxEdge*, const QUrl& adres, bool& anuluj) {
        RunHandler([&] { NawigacjaStart(adres, anuluj); });
    };
    uklad->addWidget(edge, 1);
    // Until the first show a tab change builds nothing. WypelnijZakladki blocks this signal while
    // it works, so whoever calls it must call Buduj afterwards, as showEvent and Refill do.
    connect(tcWspolnota, &QTabBar::currentChanged, this, [this](int) {
        if (pokazany_)
            RunHandler([this] { Buduj(); });
    });
}

void TeBudynki::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Set before the work starts, so a later show doesn't fill the tabs again, even if this first
    // fill failed with an exception.
    pokazany_ = true;
    RunHandler([this] {
        WypelnijZakladki();
        Buduj();
        // Without a usable browser the control stays inactive; the tabs are filled all the same.
        if (PowodBrakuPrzegladarki().isEmpty())
            edge->SetActive(true);
    });
}

void TeBudynki::Refill()
{
    WypelnijZakladki();
    Buduj();
}

// Replaces the tabs and keeps the selection by name, since indexes may shift when communities are
// added or removed. If the old name is gone, the first tab stays current, because QTabBar selects
// the first tab added to an empty bar. With two equal names the later one ends up selected.
void TeBudynki::WypelnijZakladki()
{
    TWoxStrings nazwy;
    TWspolnota::ListaNazw(nazwy);
    const QString byla = tcWspolnota->currentIndex() >= 0 ? tcWspolnota->tabText(tcWspolnota->currentIndex()) : QString();
    // Removing and adding tabs changes the current index several times; without the block each
    // change would start a page build on a half-filled bar. The former blocking state is kept and
    // put back at the end.
    const bool blokada = tcWspolnota->blockSignals(true);
    while (tcWspolnota->count() > 0)
        tcWspolnota->removeTab(0);
    for (int i = 0; i < nazwy.Count(); ++i) {
        const int t = tcWspolnota->addTab(nazwy.Strings(i));
        // The tab carries a bare pointer and doesn't own the community. It is stored as void* and
        // must be read back as void*, as Wspolnota does, or QVariant would not return it.
        tcWspolnota->setTabData(t, QVariant::fromValue<void*>(nazwy.Objects(i)));
        if (nazwy.Strings(i) == byla)
            tcWspolnota->setCurrentIndex(t);
    }
    tcWspolnota->blockSignals(blokada);
}

// Null when the bar has no tabs; the callers check for that before they use the result.
TWspolnota* TeBudynki::Wspolnota() const
{
    const int i = tcWspolnota->currentIndex();
    if (i < 0)
        return nullptr;
    return static_cast<TWspolnota*>(tcWspolnota->tabData(i).value<void*>());
}

// Examples: 3 gives the Roman numeral and \"p.\", so \"IIIp.\"; 0 gives \"parter\", -1 gives
// \"piwnica\", and anything deeper stays a plain number such as \"-2\".
QString TeBudynki::NazwaPietra(int pietro)
{
    if (pietro >= 1)
        return IntToRoman(pietro) + QStringLiteral("p.");
    if (pietro == 0)
        return QStringLiteral("parter");
    if (pietro == -1)
        return QStringLiteral("piwnica");
    return QString::number(pietro);
}

QString TeBudynki::StylStrony()
{
    // The rules come after the default sheet so that they win over default rules of equal weight.
    // The class names are repeated as text in TrescStrony and LiniaLokalu and have to be changed
    // there too.
    return TwoxEdge::DefaultCSS() + QStringLiteral(
        "\n.ramka {display: flex; flex-direction: row; align-items: baseline; justify-content: center}"
        "\n.budynek {display: flex; flex-direction: row; padding: 8px 0px; margin: 8px 8px; border: 1px solid black; "
        "align-self: flex-end; background-color: #F0F0F0}"
        "\n.klatka {display: flex; flex-direction: column; padding: 8px; margin: 0px 8px; border: 1px solid silver; "
        "vertical-align: bottom}"
        "\n.pietro {text-align: center}"
        "\n.labelBK {text-align: center; width: 100%; margin-top: 12px; border-top: 1px dotted gray}"
        "\n.refLokal {min-width: 64px; text-decoration: none; margin: 0px 8px; padding: 0px 8px; display: block; "
        "margin-bottom: 4px}"
        "\n.nrLokalu {background-color: gray; color: white; font-weight: bold; padding: 0px 4px; border-radius: 4px}"
        "\n.whiteOnRed {color: white; background-color: #CB3F1A; font-weight: bold; padding: 0px 4px; border-radius: 4px}"
        "\n.green {color: #769300}"
        "\nSPAN {white-space: nowrap}\n");
}

QString TeBudynki::LiniaLokalu(const TLokal& l)
{
    QStringList czesci;
    czesci << QStringLiteral("<span class=nrLokalu>") + HtmlEscape(l.NrLokalu()) + QStringLiteral("</span> <span>")
                  + HtmlEscape(l.Powierzchnia()) + QStringLiteral("</span>");
    const TDane* d = l.Dane();
    // Surname first, the party's name as fallback, then just the part before the first space,
    // which keeps the link narrow: \"Alfa Beta\" is shown as \"Alfa\". Premises without party data
    // get no occupant line.
    QString lokator = d ? d->Nazwisko().trimmed() : QString();
    if (lokator.isEmpty() && d)
        lokator = d->Nazwa().trimmed();
    lokator = lokator.section(QLatin1Char(' '), 0, 0);
    if (!lokator.isEmpty())
        czesci << HtmlEscape(lokator);
    const Currency saldo = l.Saldo();
    const QString klasa = l.Zalega() ? QStringLiteral(" class=whiteOnRed") : l.Nadplata() ? QStringLiteral(" class=green") : QString();
    // A balance above zero gets an explicit plus sign, and zero gives an empty text. The span is
    // added even then, so the amount keeps its own line between the occupant and the meters.
    const QString kwota = saldo.isZero() ? QString() : (saldo > Currency() ? QStringLiteral("+") : QString()) + FormatAmount(saldo, 2);
    czesci << QStringLiteral("<span") + klasa + QStringLiteral(">") + kwota + QStringLiteral("</span>");
    const QString liczniki = l.WykazLicznikow();
    if (!liczniki.isEmpty())
        czesci << HtmlEscape(liczniki);
    // The href value has no quotes, so it ends at the first space; the GUID must not contain one.
    return QStringLiteral("<a href=lokal:") + const_cast<TLokal&>(l).sGUID() + QStringLiteral(" class=refLokal>")
           + czesci.join(QStringLiteral("<BR>")) + QStringLiteral("</a>");
}

QString TeBudynki::TrescStrony(const TWspolnota& w)
{
    QStringList linie;
    auto dodaj = [&linie](const QString& linia) { linie << linia; };
    auto dodajLokal = [&linie](const QString& linia) {
        // A line that is already on the page is not added again. The line carries the GUID of its
        // premises, so different premises on the page don't suppress each other.
        if (!linie.contains(linia))
            linie << linia;
    };
    dodaj(QStringLiteral("<div class=ramka>"));
    for (const QString& budynek : w.IdentyfikatoryBudynkow()) {
        dodaj(QStringLiteral("<div class=budynek>"));
        for (const QString& klatka : w.IdentyfikatoryKlatek(budynek)) {
            dodaj(QStringLiteral("<div class=klatka>"));
            // every floor of the staircase, those below ground too
            int najnizsze = 0;
            {
                std::unique_ptr<TwoxTempList> wszystkie(w.LokaleWg(budynek, klatka, -2));
                // The caller frees the lists LokaleWg returns. Deleted premises are passed over
                // here as well as below, so they can't stretch the staircase downwards.
                for (int i = 0; i < wszystkie->Count(); ++i)
                    if (auto* l = dynamic_cast<TLokal*>(wszystkie->GetItem(i)); l && !l->GetUsuniety())
                        najnizsze = std::min(najnizsze, l->Pietro());
            }
            // Floors run from the top down, as the building stands. The lowest starts at 0, so
            // with premises on floors 2 and -1 the rows are 2, 1, 0 and -1, floor 1 and the ground
            // floor included though empty.
            for (int p = w.NajwyzszePietro(budynek, klatka); p >= najnizsze; --p) {
                dodaj(QStringLiteral("<div class=pietro> <label> ") + NazwaPietra(p) + QStringLiteral(" </label> "));
                std::unique_ptr<TwoxTempList> lokale(w.LokaleWg(budynek, klatka, p));
                bool jest = false;
                for (int i = 0; i < lokale->Count(); ++i)
                    if (auto* l = dynamic_cast<TLokal*>(lokale->GetItem(i)); l && !l->GetUsuniety()) {
                        dodajLokal(LiniaLokalu(*l));
                        jest = true;
                    }
                // A floor without premises gets a non-breaking space so that its row still has
                // content.
                if (!jest)
                    dodaj(QStringLiteral("&nbsp;"));
                dodaj(QStringLiteral("</div>"));
            }
            dodaj(QStringLiteral("<label class=labelBK> ") + HtmlEscape(budynek) + QStringLiteral(" / ") + HtmlEscape(klatka)
                  + QStringLiteral(" </label>"));
            dodaj(QStringLiteral("</div>"));
        }
        dodaj(QStringLiteral("</div>"));
    }
    dodaj(QStringLiteral("</div>"));
    dodaj(QStringLiteral("<hr> Aby wizualizacja była prawidłowa, dla każdego lokalu należy określić budynek, piętro i klatkę."));
    return linie.join(QLatin1Char('\n'));
}

void TeBudynki::Buduj()
{
    TWspolnota* w = Wspolnota();
    edge->setVisible(w != nullptr);
    if (!w)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on leaving the method, also when building the page
    // throws.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    edge->SetCSS(StylStrony());
    edge->SetH1(HtmlEscape(w->Nazwa()));
    edge->SetBody(TrescStrony(*w));
}

void TeBudynki::NawigacjaStart(const QUrl& adres, bool& anuluj)
{
    // the browser hands the GUID's braces percent-encoded
    const QString cel = QUrl::fromPercentEncoding(adres.toEncoded());
    if (!cel.startsWith(QStringLiteral("lokal:"), Qt::CaseInsensitive))
        return;
    // Cancelled before the premises is looked up, so the browser doesn't try to load a \"lokal:\"
    // address even when the GUID matches nothing. Other addresses leave anuluj as it came.
    anuluj = true;
    TWspolnota* w = Wspolnota();
    if (!w)
        return;
    // The prefix \"lokal:\" has six characters, so \"lokal:{AB}\" leaves \"{AB}\".
    TLokal* l = w->LokalWgGUID(cel.mid(6));
    if (!l)
        return;
    try {
        l->Edytuj();
    } catch (...) {
        // The page is redrawn on failure too, since the editor may have changed something before
        // it threw; the exception then goes on to RunHandler in the navigation callback.
        Buduj();
        throw;
    }
    Buduj();
}

void TeBudynki::lNowyLokalClick()
{
    TWspolnota* w = Wspolnota();
    if (!w)
        return;
    try {
        // This window has no grid to select the new record in, hence the null; the rebuild below
        // brings it onto the page.
        DodajIPokaz(nullptr, BazaLokali(), TLokal::CreateWeWspolnocie(w), false);
    } catch (...) {
        Buduj();
        throw;
    }
    Buduj();
}
