/*
 * Shows the stock list with one tab per warehouse, and a separate list of services gathered from
 * several warehouses. In both windows a refill walks the records, keeps those that TowarDoListy
 * accepts, sorts them into a new temporary list, fills the grid from it and only then lets go of
 * the previous list. Nothing is filled before the first show event, which sets up the warehouses
 * and starts the first refill. Edits, clones, deletions and filter changes end in another refill.
 * The letter tabs follow the typed filter, so code that moves them has to keep their change signal
 * from starting a nested refill.
 */
#include "warehouse/ui/TeTowary.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPozycjazReki.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaInfo.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPanelObiektu.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/woxDef_Sprzedaz.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

// Optional source of the filter text for the services window. While it is not set, Refiff reads
// the main window's filter field, and with neither of them it works without a filter.
std::function<QString()> TeUslugi::TekstFiltru;

namespace {

// Windows colour numbers are blue-green-red.
QColor twKolor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
// For example 11922144 is 0xB5EAE0: the low byte gives red 224, the middle one green 234 and the
// high one blue 181.
const QColor twUsluga = twKolor(11922144);
const QColor twBrak = twKolor(4904703);
const QColor twPonizejMinimum = twKolor(1720267);
const QColor twNaStanie = twKolor(6017209);

TwoxGrid* twTabela(QWidget* parent, const char* nazwa, const QStringList& naglowki)
{
    return TwoxGrid::Utworz(parent, QString::fromLatin1(nazwa), naglowki);
}

void twPrzycisk(QHBoxLayout* pasek, QWidget* okno, const QString& napis, std::function<void()> akcja)
{
    auto* b = new TwoxClickableLabel(okno);
    b->SetCaption(napis);
    b->setMinimumSize(qMax(90, b->fontMetrics().horizontalAdvance(napis) + 40), 25);
    // The action is copied into the label's handler because it runs long after this function has
    // returned. The width comes from the caption plus 40 pixels, with 90 as the least.
    b->OnClick = [akcja](T_woxLabel*) { RunHandler(akcja); };
    pasek->addWidget(b);
}

// The tabs are added before the caller connects the change signal. Adding the first tab makes it
// current, which would otherwise start a refill too early.
QTabBar* twLitery(QWidget* parent)
{
    auto* t = new QTabBar(parent);
    t->setObjectName(QStringLiteral("tsLitery"));
    for (const QString& l : LiteryZakladek())
        t->addTab(l);
    return t;
}

// A letter without a tab falls back to the first one, "*". Changing the tab emits currentChanged,
// so callers suppress the signal or their handler.
void twUstawLitere(QTabBar* tabs, const QString& litera)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == litera) {
            tabs->setCurrentIndex(i);
            return;
        }
    tabs->setCurrentIndex(0);
}

// An unset service counts as "no", so deleted records stay hidden by default.
bool twOdczytajUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

// A whole number without decimals, a fraction with only the decimals it has, a decimal comma.
QString twIlosc(Currency c)
{
    // The sign is taken off first and put back at the end, because a value such as -0,5 has a
    // whole part of 0 that would lose it. The remainder is padded to four digits before the zeros
    // are trimmed: 1.05 leaves 500, becomes 0500, then 05, giving "1,05".
    const qint64 u = c.units() < 0 ? -c.units() : c.units();
    QString s = QString::number(u / Currency::Scale);
    if (const qint64 r = u % Currency::Scale; r != 0) {
        QString ulamek = QString::number(r).rightJustified(4, QLatin1Char('0'));
        while (ulamek.endsWith(QLatin1Char('0')))
            ulamek.chop(1);
        s += QLatin1Char(',') + ulamek;
    }
    return c.units() < 0 ? QLatin1Char('-') + s : s;
}

// A copy of the item for the catalogue: no quantity, no code, the name marked as a copy.
TTowar* twKopia(TTowar& zrodlo)
{
    TTowar* t = TTowar::CreateZTowaru(zrodlo, nullptr, true);
    // The copy of a service may come back as a plain TTowar. It is then moved into a new TUsluga
    // and the first object deleted, so that the clone is again a service for every test of
    // Usluga().
    if (zrodlo.Usluga() && !dynamic_cast<TUsluga*>(t)) {
        auto* u = new TUsluga;
        u->CopyDaneFrom(t);
        delete t;
        t = u;
    }
    t->SetEAN(QString());
    t->SetNazwa(zrodlo.Nazwa() + QStringLiteral(" - kopia"));
    return t;
}

} // namespace

// "*" and then 25 letters, since X has no tab. The "*" must stay first, because twUstawLitere and
// wybierzLitere use index 0 as "all names".
QStringList LiteryZakladek()
{
    QStringList l{QStringLiteral("*")};
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'X')
            l << QString(QLatin1Char(c));
    return l;
}

// Gives the letter tab that fits a typed filter. A filter without letters, such as a code of
// digits, gives "*", and so does one starting with X, which has no tab.
QString LiteraFiltru(const QString& filtr)
{
    const QString litery = OnlyLetters(StripPolishLetters(filtr)).toUpper();
    if (litery.isEmpty())
        return QStringLiteral("*");
    const QString l = litery.left(1);
    return LiteryZakladek().contains(l) ? l : QStringLiteral("*");
}

// Decides whether an item is listed, in the order deleted, kind, then text or letter. The numbers
// in co are the positions of the tcCo tabs: 1 goods, 2 goods with stock above zero, 3 services,
// and any other value lets all kinds through.
bool TowarDoListy(TTowar& t, int co, const QString& filtr, const QString& litera)
{
    if (t.GetUsuniety() && !twOdczytajUsuniete())
        return false;
    switch (co) {
    case 1:
        if (t.Usluga())
            return false;
        break;
    case 2:
        if (t.Usluga() || t.Ilosc() <= Currency())
            return false;
        break;
    case 3:
        if (!t.Usluga())
            return false;
        break;
    default:
        break;
    }
    // A typed filter replaces the letter test, so a match in the middle of a name is not lost
    // because of its initial.
    if (!filtr.isEmpty())
        return t.PasujeDoFiltra(filtr);
    return litera == QStringLiteral("*") || MatchesInitial(litera, t.Nazwa());
}

// Joins the sums per unit, each followed by the separator, the last one too. A zero sum leaves the
// bare unit: 5 szt and 0 kg give "5 szt ·  kg · ".
QString PodsumowanieJednostek(const QList<QPair<QString, Currency>>& sumy)
{
    QString s;
    for (const auto& [jm, suma] : sumy)
        s += (suma.isZero() ? QString() : twIlosc(suma)) + QLatin1Char(' ') + jm + QStringLiteral(" · ");
    return s;
}

// ---- TeTowary ----

TeTowary::TeTowary(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeTowary"));
    setWindowTitle(QStringLiteral("Towary handlowe"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto* kompaktuj = new TwoxClickableLabel(this);
    kompaktuj->SetCaption(QStringLiteral("Kompaktuj bazę towarów"));
    kompaktuj->OnClick = [this](T_woxLabel*) {
        RunHandler([this] {
            if (TBazaX1* b = Magazyn()) {
                // the question names the store's real count of redundant records
                TWoxBazaInfo* info = b->GetBazaInfo();
                info->Odswiez(0);
                b->Kompaktuj(&info->Analiza(), false);
            }
            // Hidden at once; the refill that follows shows it again if the warehouse still
            // recommends compacting. If compacting throws, neither line runs and the button stays.
            bKompaktuj->hide();
            Refill();
        });
    };
    bKompaktuj = kompaktuj;
    bKompaktuj->hide();
    pasek->addWidget(bKompaktuj);
    twPrzycisk(pasek, this, QStringLiteral("Nowy towar"), [this] { Nowy(false); });
    twPrzycisk(pasek, this, QStringLiteral("Nowa usługa"), [this] { Nowy(true); });
    twPrzycisk(pasek, this, QStringLiteral("Sklonuj"), [this] { Sklonuj(); });
    twPrzycisk(pasek, this, QStringLiteral("Przecena"), [this] { PrzecenaClick(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // the bar goes on in a second line: the two panels with their labels do not fit beside the buttons
    auto* pasekPaneli = new QHBoxLayout;
    panelObiektu = new TWoxPanelObiektu(this);
    panelObiektu->setObjectName(QStringLiteral("WoxPanelObiektu1"));
    pasekPaneli->addWidget(panelObiektu);
    cbRuchy = new QCheckBox(QStringLiteral("Ruchy"), this);
    cbRuchy->setObjectName(QStringLiteral("cbRuchy"));
    pasekPaneli->addWidget(cbRuchy);
    pasekPaneli->addStretch(1);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasekPaneli->addWidget(panelGrida);
    uklad->addLayout(pasekPaneli);
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    uklad->addWidget(ts);
    auto* pasek2 = new QHBoxLayout;
    tcCo = new QTabBar(this);
    tcCo->setObjectName(QStringLiteral("tcCo"));
    // The order of these tabs is the meaning of co in TowarDoListy, so the two must be changed
    // together.
    for (const char16_t* s : {u"wszystko", u"towary", u"- dostępne", u"usługi"})
        tcCo->addTab(QString::fromUtf16(s));
    pasek2->addWidget(tcCo);
    eFiltr = new QLineEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setPlaceholderText(QStringLiteral("szukaj"));
    pasek2->addWidget(eFiltr);
    tsLitery = twLitery(this);
    pasek2->addWidget(tsLitery, 1);
    uklad->addLayout(pasek2);
    auto* podzial = new QSplitter(Qt::Vertical, this);
    uklad->addWidget(podzial, 1);
    // The column positions are used as plain numbers in Refill, in the colour handler and in the
    // ShowColumns call for 5 to 7. Inserting a column means adjusting all of them.
    sg = twTabela(podzial, "sg",
                  {QStringLiteral("lp"), QStringLiteral("GTIN"), QStringLiteral("Indeks"), QStringLiteral("nazwa"), QStringLiteral("-"),
                   QStringLiteral("start"), QStringLiteral("przyszło"), QStringLiteral("wyszło"), QStringLiteral("ilość"),
                   QStringLiteral("jm"), QStringLiteral("cena netto"), QStringLiteral("cena 2"), QStringLiteral("cena 3"),
                   QStringLiteral("cena brutto")});
    sg->SetColWidth(3, 260);
    sg->SetMultiselect(true);
    sgRuchy = twTabela(podzial, "sgRuchy",
                       {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("dokument"), QStringLiteral("z dnia"),
                        QStringLiteral("klient"), QStringLiteral("NIP"), QStringLiteral("+ przyszło"), QStringLiteral("- wyszło"),
                        QStringLiteral("tryb")});
    sgRuchy->hide();

    // Every keystroke restarts this single-shot timer, so the list is rebuilt 400 ms after the
    // last one. A refill walks the whole warehouse and would be too slow for each letter.
    pauza_ = new QTimer(this);
    pauza_->setSingleShot(true);
    pauza_->setInterval(400);
    connect(pauza_, &QTimer::timeout, this, [this] { RunHandler([this] { Refill(); }); });
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { pauza_->start(); });
    // wypelnianie_ is set while the code itself changes tabs. Without that test, rebuilding the
    // tabs or moving the letter from within Refill would start further refills.
    for (QTabBar* t : {ts, tcCo, tsLitery})
        connect(t, &QTabBar::currentChanged, this, [this] {
            if (!wypelnianie_)
                RunHandler([this] { Refill(); });
        });
    connect(cbRuchy, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refill(); PokazRuchy(); }); });

    auto* pm = new QMenu(this);
    // Adds one item to the popup menu. A null action leaves the item without a handler; such items
    // are also passed as disabled.
    auto pozycja = [&](const QString& napis, const QKeySequence& skrot, std::function<void()> akcja, bool wlaczona = true) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        a->setEnabled(wlaczona);
        if (akcja)
            connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        // The action is added to the window as well, so that its shortcut works while the menu is
        // closed.
        addAction(a);
    };
    auto zmien = [this] {
        // Called for its check only: it stops the action with a message when no item is selected,
        // before the editor is reached.
        Wymagany();
        EdytujWybrany(sg);
        Refill();
    };
    pozycja(QStringLiteral("Dodaj nowy..."), QKeySequence(QStringLiteral("Ctrl+N")), [this] { Nowy(false); });
    pozycja(QStringLiteral("Zmień..."), QKeySequence(QStringLiteral("Ctrl+Return")), zmien);
    pozycja(QStringLiteral("Dane towaru handlowego..."), {}, [this] {
        if (TeTowar::Edytuj(*Wymagany()))
            Refill();
    });
    pozycja(QStringLiteral("Formuły księgowania..."), {}, [this] {
        EdytujFormuleKsiegowania(*Wymagany());
        // A repaint is enough here, as no column, sort key or filter of this list shows the
        // booking kinds.
        sg->update();
    });
    pozycja(QStringLiteral("Przecena zaznaczonych towarów"), {}, [this] { PrzecenaClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Sprawdź w GS1"), QKeySequence(QStringLiteral("Ctrl+3")), nullptr, false);
    pozycja(QStringLiteral("Drukuj etykietę"), {}, nullptr, false);
    pozycja(QStringLiteral("Drukuj wykaz"), {}, [this] { DrukujTabele(sg, ts->tabText(ts->currentIndex()), 1); });
    pm->addSeparator();
    pozycja(QStringLiteral("Usuń towar"), QKeySequence(QStringLiteral("Ctrl+Del")), [this] {
        UsunZaznaczone(sg, true);
        Refill();
    });
    pm->addSeparator();
    pozycja(QStringLiteral("WZ Wydanie na zewnątrz"), QKeySequence(QStringLiteral("Ctrl+W")), [this] { DokumentZTowaru(TWZ::StaticClass()); });
    pozycja(QStringLiteral("PZ Przyjęcie z zewnątrz"), QKeySequence(QStringLiteral("Ctrl+P")), [this] { DokumentZTowaru(TPZ::StaticClass()); });
    pozycja(QStringLiteral("MM Przesunięcie międzymagazynowe"), QKeySequence(QStringLiteral("Ctrl+M")),
            [this] { DokumentZTowaru(TMMka::StaticClass()); });
    pm->addSeparator();
    pozycja(QStringLiteral("Konfiguracja magazynów..."), {}, [this] {
        // the settings window on its warehouse page; after OK the warehouse tabs follow it
        if (PokazUstawienia(QStringLiteral("Magazyn"))) {
            OdbudujZakladki();
            Refill();
        }
    });
    pozycja(QStringLiteral("Ruchy tego towaru"), {}, [this] { Wymagany()->PokazRuchy(); });
    pozycja(QStringLiteral("Magazyn »"), {}, [this] {
        // every warehouse under its name on the warehouse list
        auto* b = dynamic_cast<TBazaX1*>(WybierzObiekt(&ListaMagazynow(true), QStringLiteral("Wybierz magazyn"),
                                                       QStringLiteral("Jeśli magazyn dotąd był pusty, zostanie zainicjowany"), nullptr));
        if (!b)
            AbortMsg(QStringLiteral("Niczego nie wybrano!"));
        // A warehouse already on a tab is not added twice. Otherwise it goes to the end of both
        // magazyny_ and the tab bar, which must stay in step because Magazyn() uses the tab index
        // to look up the list.
        if (!magazyny_.contains(b)) {
            magazyny_ << b;
            wypelnianie_ = true;
            ts->addTab(b->GetNazwaWyswietlana());
            wypelnianie_ = false;
        }
        ts->setCurrentIndex(int(magazyny_.indexOf(b)));
        // Called even though the tab change may have refilled already: when the chosen warehouse
        // was the current one, no change signal comes.
        Refill();
    });
    sg->PopupMenu = pm;
    sg->OnDblClick = [zmien](TwoxGrid*) { RunHandler(zmien); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazRuchy(); }); };
    // the two panels act as the bar's buttons and the popup's items do
    panelObiektu->SetLabelTypeSet({ltDodaj, ltDodaj2, ltZmien, ltUsun, ltSklonuj});
    panelObiektu->SetCaptionDodaj(QStringLiteral("Nowy towar"));
    panelObiektu->SetCaptionDodaj2(QStringLiteral("Nowa usługa"));
    panelObiektu->SetGrid(sg);
    panelObiektu->On_Dodaj = [this](TwoxGrid*, TWoxBaseObject*) { RunHandler([this] { Nowy(false); }); };
    panelObiektu->On_Dodaj2 = [this](TwoxGrid*, TWoxBaseObject*) { RunHandler([this] { Nowy(true); }); };
    panelObiektu->On_Zmien = [zmien](TwoxGrid*, TWoxBaseObject*) { RunHandler(zmien); };
    panelObiektu->On_Usun = [this](TwoxGrid*, TWoxBaseObject*) {
        RunHandler([this] {
            UsunZaznaczone(sg, true);
            Refill();
        });
    };
    panelObiektu->On_Sklonuj = [this](TwoxGrid*, TWoxBaseObject*) { RunHandler([this] { Sklonuj(); }); };
    panelObiektu->Loaded();
    // a panel is never narrower than its labels
    panelObiektu->setMinimumSize(panelObiektu->sizeHint());
    panelGrida->SetLabelTypeSet({ltWykaz, ltTabela, ltWiecej, ltUstawienia});
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->On_Ustawienia = [this](TwoxGrid*, TWoxBaseObject*) {
        RunHandler([this] {
            if (PokazUstawienia(QStringLiteral("Magazyn"))) {
                OdbudujZakladki();
                Refill();
            }
        });
    };
    panelGrida->Loaded();
    panelGrida->setMinimumSize(panelGrida->sizeHint());
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& font, bool&, QFont& f) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        // Set before the test for selection, so that quantity and net price stay bold in selected
        // rows too, while the background colours below are left to unselected ones.
        if (col == 8 || col == 10)
            f.setBold(true);
        if (sel)
            return;
        // A service gets one colour across the row and skips the rest, so it has no mark for a
        // missing name and no stock colours.
        if (t->Usluga()) {
            brush = twUsluga;
            return;
        }
        if (col >= 5 && col <= 7)
            brush = brush.lighter(105);
        if (col == 3 && t->Nazwa().isEmpty())
            brush = twBrak;
        else if (col == 8) {
            // The minimum is tested first. With a stock of 3, a minimum of 5 gives the warning
            // colour, while a minimum of 3 counts as met and gives the in-stock one. No stock and
            // no minimum leave the cell plain.
            if (t->StanMinimum() > t->Ilosc()) {
                brush = twPonizejMinimum;
                font = Qt::white;
            } else if (t->Ilosc() > Currency()) {
                brush = twNaStanie;
            }
        }
    };
}

TeTowary::~TeTowary()
{
    // The grids are child widgets and outlive this class's own members, so they are emptied first.
    // Otherwise they would still point into lists and movements that are already gone.
    TwoxObjectList pusta;
    WypelnijTabele(sgRuchy, &pusta, 0, false, nullptr);
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
    // The movement objects were made for this window and have to be freed with it. The items in
    // lista_ belong to their warehouse and are not freed.
    if (ruchy_)
        ruchy_->FreeAll();
}

void TeTowary::GetStanModulu(TPodsumowanieModulu& rec)
{
    TwoxForm::GetStanModulu(rec);
    // The summary text is the one the last Refill left in stan_; nothing is counted here.
    rec.text = stan_;
}

void TeTowary::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Set before the first refill, because Refill returns at once while it is false. Later show
    // events leave the tabs and the list as they are.
    pokazany_ = true;
    RunHandler([this] {
        OdbudujZakladki();
        Refill();
    });
}

// Rebuilds the tabs and magazyny_ together so that tab i stands for magazyny_[i]. A warehouse
// opened through the "Magazyn »" item loses its tab unless MagazynyZakladek names it. The first
// tab becomes current, and since the change handler is held off, the caller has to call Refill.
void TeTowary::OdbudujZakladki()
{
    wypelnianie_ = true;
    while (ts->count() > 0)
        ts->removeTab(0);
    magazyny_.clear();
    // the warehouses in use as the settings name them (hidden ones get no tab)
    for (const auto& [nazwa, baza] : MagazynyZakladek())
        if (!magazyny_.contains(baza)) {
            magazyny_ << baza;
            ts->addTab(nazwa);
        }
    wypelnianie_ = false;
}

TBazaX1* TeTowary::Magazyn() const
{
    const int i = ts->currentIndex();
    // Gives null while there is no tab; Refill then does nothing, and Nowy and Sklonuj stop with a
    // message.
    return i >= 0 && i < magazyny_.size() ? magazyny_[i] : nullptr;
}

TTowar* TeTowary::Wybrany() const { return dynamic_cast<TTowar*>(sg->CurrentObject()); }

// Callers use the result without a null check, so they depend on MsgErrorAbortJoin leaving by an
// exception and not returning.
TTowar* TeTowary::Wymagany() const
{
    TTowar* t = Wybrany();
    if (!t)
        MsgErrorAbortJoin({QStringLiteral("Zaznacz towar w tabeli.")});
    return t;
}

// Compares the field with filtr_, the text of the previous refill. A text moves the letter tab to
// its initial, a text just cleared moves it back to "*", and with both empty the letter the user
// clicked stays. filtr_ must therefore be updated last.
void TeTowary::wybierzLitere()
{
    const QString tekst = eFiltr->text();
    wypelnianie_ = true;
    if (!tekst.isEmpty())
        twUstawLitere(tsLitery, LiteraFiltru(tekst));
    else if (!filtr_.isEmpty())
        tsLitery->setCurrentIndex(0);
    wypelnianie_ = false;
    filtr_ = tekst;
}

void TeTowary::Refill()
{
    if (!pokazany_)
        return;
    TBazaX1* baza = Magazyn();
    if (!baza)
        return;
    const QString tytul = ts->tabText(ts->currentIndex());
    sg->SetNazwaTabeli(tytul.isEmpty() ? QStringLiteral("Wykaz towarów i usług") : tytul);
    // Has to come before the letter is read and before the walk, because it sets both the letter
    // tab and filtr_, which TowarDoListy receives.
    wybierzLitere();
    const QString litera = tsLitery->tabText(tsLitery->currentIndex());
    const int co = tcCo->currentIndex();
    // the walk over the whole warehouse (with each item's stock) takes a while
    TKlepsydra klepsydra;
    // Built beside the current list, which the grid still shows until it is filled anew.
    auto nowa = std::make_unique<TwoxTempList>();
    QList<QPair<QString, Currency>> sumy;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* t = dynamic_cast<TTowar*>(baza->GetItem(i));
        if (!t)
            continue;
        // The try block is inside the loop, so a record that throws is reported with its position
        // and the walk goes on to the next one.
        try {
            if (!TowarDoListy(*t, co, filtr_, litera))
                continue;
            nowa->Add(t);
            // Only listed items are added up, so the summary follows the filter and the tabs.
            // Units are matched by their exact text and keep the order in which they were first
            // met; "szt" and "szt." would give two sums.
            auto it = std::find_if(sumy.begin(), sumy.end(), [&](const auto& p) { return p.first == t->jm(); });
            if (it == sumy.end())
                sumy.append({t->jm(), t->Ilosc()});
            else
                it->second += t->Ilosc();
        } catch (const Exception& e) {
            MsgErrorJoin({QStringLiteral("Błąd."), e.Message(), QStringLiteral("\r\n"), i, QStringLiteral("z"), baza->Count(),
                         QStringLiteral("\r\n"), t->ClassName(), t->EAN(), t->Nazwa(), QStringLiteral("\r\n"), t->sGUID()});
        }
    }
    nowa->SortByKind(5, false);
    sg->SetPokazujUsuniete(twOdczytajUsuniete());
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        g->PutText(row, 1, t->EANstr());
        g->PutText(row, 2, t->Indeks());
        g->PutText(row, 3, t->Nazwa());
        // The stock columns of a service stay empty instead of showing zeros.
        if (!t->Usluga()) {
            const TSumyRuchow s = SumyRuchowTowaru(*t, 0);
            g->PutCurrency(row, 5, t->_Ilosc_Startowa(), pfCurrency);
            g->PutCurrency(row, 6, s.Przyszlo, pfCurrency);
            g->PutCurrency(row, 7, s.Wyszlo, pfCurrency);
            g->PutCurrency(row, 8, t->Ilosc(), pfCurrency);
        }
        g->PutText(row, 9, t->jm());
        g->PutCurrency(row, 10, t->Cena(), pfZlGr);
        g->PutCurrency(row, 11, t->Cena2(), pfZlGr);
        g->PutCurrency(row, 12, t->Cena3(), pfZlGr);
        g->PutCurrency(row, 13, t->CenaBrutto(), pfZlGr);
    });
    sg->ShowColumns(cbRuchy->isChecked(), {5, 6, 7});
    // The previous list is freed here, only after the grid has been given the new one.
    lista_ = std::move(nowa);
    stan_ = baza->GetNazwaWyswietlana() + QStringLiteral(": ") + PodsumowanieJednostek(sumy);
    bKompaktuj->setVisible(baza->ZalecaneKompaktowanie());
}

// Shows the movements of the current item while the box is ticked, in the reverse of the order
// ListaRuchowPosortowana gives. Without a selected item the table is filled from an empty list, so
// the movements of the item before do not linger.
void TeTowary::PokazRuchy()
{
    sgRuchy->setVisible(cbRuchy->isChecked());
    if (!cbRuchy->isChecked() || !pokazany_)
        return;
    TTowar* t = Wybrany();
    auto nowa = std::unique_ptr<TwoxTempList>(t ? ListaRuchowPosortowana(*t) : new TwoxTempList);
    nowa->Reverse();
    WypelnijTabele(sgRuchy, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* r = dynamic_cast<TRuch*>(obj);
        if (!r)
            return;
        g->PutDate(row, 1, r->Data(), pfDataCzas);
        if (TFaktura* d = r->GetDokumentHandlowy()) {
            g->PutText(row, 2, r->NazwaDokumentu() + QLatin1Char(' ') + r->NumerDokumentu());
            g->PutDate(row, 3, r->DataDokumentu());
            if (TDane* o = d->NabywcaIfAny()) {
                g->PutText(row, 4, o->Nazwa());
                g->PutText(row, 5, o->NIP());
            }
        } else {
            // A movement whose document is not found still shows the document GUID and number it
            // holds itself; date, customer and tax number stay empty.
            g->PutText(row, 2, r->GUID_Dokumentu() + QLatin1Char(' ') + r->_NumerDokumentu());
        }
        g->PutCurrency(row, 6, r->Przyszlo(), pfCurrency);
        g->PutCurrency(row, 7, r->Wyszlo(), pfCurrency);
        g->PutText(row, 8, r->OpisTrybu());
    });
    // The old movements are freed only now that the table shows the new ones. FreeAll has to be
    // called by hand before the pointer is replaced, as the destructor does too.
    if (ruchy_)
        ruchy_->FreeAll();
    ruchy_ = std::move(nowa);
}

bool TeTowary::Nowy(bool usluga)
{
    TBazaX1* baza = Magazyn();
    if (!baza)
        MsgErrorAbortJoin({QStringLiteral("Wybierz magazyn spośród zakładek.")});
    // The new record goes to the warehouse of the current tab, and its class alone makes it an
    // item or a service. The list is refilled whatever the editor returned.
    TTowar* t = usluga ? new TUsluga : new TTowar;
    const bool ok = DodajIPokaz(sg, baza, t, false);
    Refill();
    return ok;
}

bool TeTowary::Sklonuj()
{
    TTowar* t = Wymagany();
    TBazaX1* baza = Magazyn();
    if (!baza)
        MsgErrorAbortJoin({QStringLiteral("Wybierz magazyn spośród zakładek.")});
    // The clone is stored in the warehouse of the current tab under the changed name, so it may
    // land at another place in the sorted list or outside the current letter or filter.
    const bool ok = DodajIPokaz(sg, baza, twKopia(*t), false);
    Refill();
    return ok;
}

void TeTowary::PrzecenaClick()
{
    // Without a selection the command ends quietly, before the window with its questions appears.
    if (sg->SelectedObjects().isEmpty())
        return;
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Przecena towarów");
    a.Label1 = QStringLiteral("Dopisz w uwagach następującą informację:");
    // the two percentages are plain amounts ("#": the box shows them without its currency)
    a.AmountLabel1 = QStringLiteral("#%Zmień cenę podstawową o +-%");
    a.AmountLabel2 = QStringLiteral("#%Zmień cenę detaliczną brutto o +-%");
    a.AmountLabel3 = QStringLiteral("Zaokrąglij cenę detaliczną brutto do...");
    a.CheckLabel1 = QStringLiteral("Zmień cenę 2 i 3 jak cenę podstawową");
    a.CheckLabel2 = QStringLiteral("Zaokrąglij wszystkie ceny jak cenę detaliczną");
    a.Check2 = true;
    a.CheckLabel3 = QStringLiteral("Potwierdzaj każdą przecenę indywidualnie");
    a.Check3 = true;
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return;
    TPrzecena p;
    p.P1 = w.amount1;
    p.P2 = w.amount2;
    p.Koncowka = w.amount3;
    p.Ceny23 = w.check1;
    p.ZaokraglijWszystkie = w.check2;
    // The answers are only collected here; prices are worked out item by item in Przecena, which
    // can be called without the window.
    Przecena(p, w.text1, w.check3);
}

void TeTowary::Przecena(const TPrzecena& p, const QString& uwagi, bool potwierdzaj)
{
    // The selection is copied before the loop, because SelectObject moves the selection to the
    // item being asked about.
    QList<TWoxBaseObject*> wybrane = sg->SelectedObjects();
    for (TWoxBaseObject* o : wybrane) {
        auto* t = dynamic_cast<TTowar*>(o);
        // An object of another class stops the whole run. Items handled before it keep their new
        // prices.
        if (!t)
            AbortMsg();
        sg->SelectObject(t);
        // Worked out before the question, so the prices the user confirms are the very ones
        // written afterwards. A refusal skips this item only.
        const TNoweCeny n = ObliczPrzecene(*t, p);
        if (potwierdzaj && !MsgAsk(PytaniePrzeceny(*t, n, uwagi)))
            continue;
        ZastosujPrzecene(*t, n, uwagi);
    }
    sg->update();
}

void TeTowary::DokumentZTowaru(const TwoxClass& klasa)
{
    TTowar* t = Wymagany();
    // The class is recognised by the address of its class object. A transfer between warehouses
    // has its own factory; the other kinds share the general one.
    TFaMagazynowa* d = &klasa == &TMMka::StaticClass() ? TMMka::CreateDoMagazynu(nullptr, {t})
                                                         : TFaMagazynowa::CreateZTowarow(klasa, {t});
    // The document goes to the store of warehouse documents, not to the warehouse on the current
    // tab. The refill picks up any stock it has changed.
    BazaMagazynu()->AddEdited(d, false);
    Refill();
}

// ---- TeUslugi ----

TeUslugi::TeUslugi(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeUslugi"));
    setWindowTitle(QStringLiteral("Usługi"));
    resize(1000, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    twPrzycisk(pasek, this, QStringLiteral("Nowa usługa"), [this] { Nowa(); });
    twPrzycisk(pasek, this, QStringLiteral("Zmień"), [this] {
        if (!Wybrany())
            MsgErrorAbortJoin({QStringLiteral("Zaznacz usługę w tabeli.")});
        EdytujWybrany(sg);
        Refiff();
    });
    twPrzycisk(pasek, this, QStringLiteral("Usuń"), [this] {
        UsunZaznaczone(sg, true);
        Refiff();
    });
    twPrzycisk(pasek, this, QStringLiteral("Sklonuj"), [this] { Sklonuj(); });
    cbSprzedaz = new QCheckBox(QStringLiteral("sprzedaż"), this);
    cbSprzedaz->setObjectName(QStringLiteral("cbSprzedaz"));
    pasek->addWidget(cbSprzedaz);
    pasek->addStretch(1);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasek->addWidget(panelGrida);
    uklad->addLayout(pasek);
    tsLitery = twLitery(this);
    uklad->addWidget(tsLitery);
    // Refiff fills these columns by position and shows or hides 7 to 9 with the sale box, so a new
    // column must keep those numbers in step.
    sg = twTabela(this, "sg",
                  {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("nazwa"), QStringLiteral("jm"), QStringLiteral("cena netto"),
                   QStringLiteral("cena brutto"), QStringLiteral("magazyn"), QStringLiteral("sprzedaż"), QStringLiteral("z dnia"),
                   QStringLiteral("faktura")});
    sg->SetColWidth(2, 260);
    uklad->addWidget(sg, 1);
    connect(tsLitery, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refiff(); }); });
    connect(cbSprzedaz, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refiff(); }); });
    auto* pm = new QMenu(this);
    QAction* nowa = pm->addAction(QStringLiteral("Nowa usługa..."));
    nowa->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(nowa, &QAction::triggered, this, [this] { RunHandler([this] { Nowa(); }); });
    QAction* zmien = pm->addAction(QStringLiteral("Zmień..."));
    zmien->setShortcut(QKeySequence(QStringLiteral("Ctrl+Return")));
    // Shared by the menu item and the double click. It refuses without a selection, and refills
    // after the editor because a new name can change the place in the list.
    auto edytuj = [this] {
        if (!Wybrany())
            MsgErrorAbortJoin({QStringLiteral("Zaznacz usługę w tabeli.")});
        EdytujWybrany(sg);
        Refiff();
    };
    connect(zmien, &QAction::triggered, this, [edytuj] { RunHandler(edytuj); });
    QAction* dane = pm->addAction(QStringLiteral("Dane usługi..."));
    connect(dane, &QAction::triggered, this, [this] {
        RunHandler([this] {
            TTowar* t = Wybrany();
            if (!t)
                MsgErrorAbortJoin({QStringLiteral("Zaznacz usługę w tabeli.")});
            if (TeTowar::Edytuj(*t))
                Refiff();
        });
    });
    // Added to the window so that the two shortcuts work without opening the menu; the third item
    // has none.
    addActions({nowa, zmien});
    sg->PopupMenu = pm;
    panelGrida->SetLabelTypeSet({ltWykaz, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    panelGrida->setMinimumSize(panelGrida->sizeHint());
    sg->OnDblClick = [edytuj](TwoxGrid*) { RunHandler(edytuj); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (t && !sel && col == 2 && t->Nazwa().isEmpty())
            brush = twBrak;
    };
}

TeUslugi::~TeUslugi()
{
    // The grid is emptied while lista_ still exists, since the grid itself is destroyed later,
    // together with the base class.
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

void TeUslugi::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    pokazany_ = true;
    // The warehouses to search are chosen once, at the first show. The first is kept even when
    // empty, the others only if they hold records, so one that gets its first record later is not
    // searched by this window.
    bazy_.clear();
    const QVector<TBazaX1*> wszystkie = ListaMagazynow();
    for (int i = 0; i < wszystkie.size(); ++i)
        if (i == 0 || wszystkie[i]->Count() > 0)
            bazy_ << wszystkie[i];
    RunHandler([this] { Refiff(); });
    sg->setFocus();
}

TTowar* TeUslugi::Wybrany() const { return dynamic_cast<TTowar*>(sg->CurrentObject()); }

void TeUslugi::Refiff()
{
    if (!pokazany_)
        return;
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    if (!filtr.isEmpty()) {
        // Without the blocker the tab change would call Refiff again from inside itself. When the
        // filter is cleared the letter stays where it was, unlike in the goods window.
        const QSignalBlocker blokada(tsLitery);
        twUstawLitere(tsLitery, LiteraFiltru(filtr));
    }
    const QString litera = tsLitery->tabText(tsLitery->currentIndex());
    QList<TTowar*> uslugi;
    for (TBazaX1* baza : bazy_) {
        if (StoreServices().PokazStatus)
            StoreServices().PokazStatus(JoinScalarValues({QStringLiteral("Szukam usług w"), baza->GetNazwaWyswietlana()}));
        for (int i = 0; i < baza->Count(); ++i) {
            auto* t = dynamic_cast<TTowar*>(baza->GetItem(i));
            // A damaged record is counted against its warehouse and reported, and the search goes
            // on with the next one.
            try {
                // deleted services stay out unless the option shows deleted records, as in
                // every other list
                if (t && t->Usluga() && TowarDoListy(*t, 3, filtr, litera))
                    uslugi << t;
            } catch (const Exception& e) {
                baza->IncErrorCount();
                MsgErrorJoin({QStringLiteral("Jest problem z bazą danych!"), QStringLiteral("\r\n"), QStringLiteral("Obiekt #"), i,
                             QStringLiteral("z bazy"), baza->GetNazwaWyswietlana(), QStringLiteral("jest uszkodzony!"),
                             QStringLiteral("\r\n"), e.Message()});
            }
        }
    }
    if (StoreServices().PokazStatus)
        StoreServices().PokazStatus(QStringLiteral("Sortuję listę"));
    // A stable sort, so services that compare as equal stay in the order of their warehouses and
    // records.
    std::stable_sort(uslugi.begin(), uslugi.end(), [](TTowar* x, TTowar* y) { return PorownajTowaryNazwaEAN(*x, *y) < 0; });
    if (StoreServices().UkryjStatus)
        StoreServices().UkryjStatus();
    auto nowa = std::make_unique<TwoxTempList>();
    for (TTowar* t : uslugi)
        nowa->Add(t);
    // Read once and copied into the row callback, so all rows and the visibility of columns 7 to 9
    // follow the same state of the box.
    const bool sprzedaz = cbSprzedaz->isChecked();
    sg->SetPokazujUsuniete(twOdczytajUsuniete());
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, nowa.get(), 0, false, [sprzedaz](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        g->PutText(row, 1, t->EANstr());
        g->PutText(row, 2, t->Nazwa());
        g->PutText(row, 3, t->jm());
        g->PutCurrency(row, 4, t->Cena(), pfZlGr);
        g->PutCurrency(row, 5, t->CenaBrutto(), pfZlGr);
        g->PutText(row, 6, t->NumerMagazynu());
        // The last sale is looked up only when its columns are shown, which spares three calls for
        // each row otherwise.
        if (sprzedaz) {
            g->PutCurrency(row, 7, CenaSprzedazy(*t), pfZlGr);
            g->PutDate(row, 8, DataSprzedazy(*t));
            g->PutText(row, 9, ShortenText(24, NumerFakturySprzedazy(*t), true, QStringLiteral("\r\n ,.;")));
        }
    });
    sg->ShowColumns(sprzedaz, {7, 8, 9});
    // Replaces the list only after the grid has been filled from the new one, as the old one is
    // freed at this point.
    lista_ = std::move(nowa);
}

bool TeUslugi::Nowa()
{
    // A new service goes to the store given by BazaTowarow(), whichever warehouses the window
    // lists.
    const bool ok = DodajIPokaz(sg, BazaTowarow(), new TUsluga, false);
    Refiff();
    return ok;
}

bool TeUslugi::Sklonuj()
{
    TTowar* t = Wybrany();
    if (!t)
        MsgErrorAbortJoin({QStringLiteral("Zaznacz usługę w tabeli.")});
    // The clone also goes to BazaTowarow(), even when the original lies in another warehouse, so
    // the warehouse column may differ between the two.
    const bool ok = DodajIPokaz(sg, BazaTowarow(), twKopia(*t), false);
    Refiff();
    return ok;
}

// Makes both windows available by name. The names are the keys under which they are looked up, so
// they must stay the same as those used to open them.
void ZarejestrujOknaTowarow()
{
    ZarejestrujOkno(QStringLiteral("TeTowary"), FormClassOf<TeTowary>());
    ZarejestrujOkno(QStringLiteral("TeUslugi"), FormClassOf<TeUslugi>());
}
