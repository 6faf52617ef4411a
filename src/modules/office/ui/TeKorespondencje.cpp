/*
 * Runs the correspondence journal: a grid of entries split by direction on tabs, a window for
 * editing one entry, and the hooks through which the rest of the module opens that window and
 * prints. Refill reads the current tab, the filter text and the main window's period, and passes a
 * predicate to the loader, which fills a temporary list for the grid. Commands on an entry go
 * through Wymagana, which insists on a selected row. In the entry window Wczytaj binds the entry
 * to three property grids and bGotoweClick writes everything back, in that order.
 * ZarejestrujOknaKorespondencji has to run before the hooks are used.
 */
#include "modules/office/ui/TeKorespondencje.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxGly.h"
#include "core/woxStringList.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/ui/woxOknaBiura.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes one property grid and adds it as a tab page. The given parent is temporary: QTabWidget
// takes the page over in addTab. The order of calls decides the order of the tabs.
TwoxPropGrid* korSiatka(QWidget* rodzic, QTabWidget* pc, const QString& nazwa, const QString& strona)
{
    auto* g = new TwoxPropGrid(rodzic);
    g->setObjectName(nazwa);
    pc->addTab(g, strona);
    return g;
}

} // namespace

// ---- Module window ----

std::function<QString()> TeKorespondencje::TekstFiltru;

TeKorespondencje::TeKorespondencje(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Dziennik Korespondencji"));
    resize(1100, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    // Passing false does not force an incoming entry; it lets bNowaClick choose the direction from
    // the current tab.
    EtykietaBiura(this, pasek, nullptr, QStringLiteral("Nowa korespondencja"), b_Dodaj, [this] { bNowaClick(false); });
    EtykietaBiura(this, pasek, nullptr, QStringLiteral("Arkusz"), b_Drukuj, [this] { bArkuszClick(); });
    EtykietaBiura(this, pasek, nullptr, QStringLiteral("List"), b_Drukuj, [this] { bListClick(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tcJakie = new QTabBar(this);
    tcJakie->setObjectName(QStringLiteral("tcJakie"));
    // The position of a tab is its meaning: 0 all, 1 incoming, 2 outgoing, 3 internal. Refill and
    // bNowaClick compare against these numbers, so reordering the texts changes what they select
    // and create.
    for (const char* t : {"wszystko", "przychodząca", "wychodząca", "wewnętrzna"})
        tcJakie->addTab(QString::fromUtf8(t));
    uklad->addWidget(tcJakie);

    pm = new QMenu(this);
    PozycjaBiura(this, pm, QStringLiteral("Nowa korespondencja przychodząca..."), [this] { bNowaClick(false); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    // True asks for an outgoing letter whatever tab is open.
    PozycjaBiura(this, pm, QStringLiteral("Nowa korespodencja wychodząca..."), [this] { bNowaClick(true); }, QKeySequence(Qt::CTRL | Qt::Key_M));
    PozycjaBiura(this, pm, QStringLiteral("Edytuj..."), [this] { bEdytujClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    PozycjaBiura(this, pm, QStringLiteral("Drukuj arkusz przewodni..."), [this] { bArkuszClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    PozycjaBiura(this, pm, QStringLiteral("Drukuj pismo na stronie adresowej..."), [this] { bListClick(); }, QKeySequence(Qt::CTRL | Qt::Key_L));
    PozycjaBiura(this, pm, QStringLiteral("Dodaj do bieżącej zbiorówki"), [this] { bDoZbiorowkiClick(); });
    pm->addSeparator();
    PozycjaBiura(this, pm, QStringLiteral("Drukuj Dziennik Korespondencji"), [this] { bDrukujClick(); });

    // Headers and widths run in parallel, 14 of each, and Refill writes by the same positions. A
    // column inserted here shifts all the numbers after it there.
    sg = TabelaBiura(this, "sg",
                     {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data wpływu"), QStringLiteral("typ"),
                      QStringLiteral("grupa"), QStringLiteral("osoba"), QStringLiteral("kategoria"), QStringLiteral("kwota"),
                      QStringLiteral("kontrahent"), QStringLiteral("dotyczy"), QStringLiteral("data nadania"),
                      QStringLiteral("numer R"), QStringLiteral("zbiorówka"), QStringLiteral("opłata")},
                     {32, 90, 80, 120, 80, 90, 80, 70, 160, 140, 80, 150, 70, 70});
    sg->SetNazwaTabeli(QStringLiteral("Dziennik korespondencji"));
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    uklad->addWidget(sg, 1);
    // Connected last on purpose of order: QTabBar emits currentChanged when its first tab is
    // added, and at that moment sg does not exist yet.
    connect(tcJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

void TeKorespondencje::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set before the call, since Refill leaves at once while the flag is false.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

// Rebuilds the whole grid from the stores. A tab change before the first show is ignored here, and
// showEvent makes up for it with its own call.
void TeKorespondencje::Refill()
{
    if (!pokazany_)
        return;
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    // Both bounds start at 0 and are passed by reference to be filled in. The underscore in do_ is
    // needed because do is a C++ keyword.
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    const int zakladka = tcJakie->currentIndex();
    TwoxTempList lista;
    WczytajKorespondencje(lista, od, do_, [&](TKorespondencja& k) {
        // Direction is judged first, and tab 0 lets every entry through. The three flags are
        // tested separately, so an entry marked both incoming and outgoing appears on tabs 1 and
        // 2.
        if ((zakladka == 1 && !k.Przychodzaca()) || (zakladka == 2 && !k.Wychodzaca()) || (zakladka == 3 && !k.Wewnetrzna()))
            return false;
        // An empty filter accepts the entry. Otherwise a match in the entry itself or in its other
        // party is enough: on tab 2, an outgoing entry whose own fields miss the text is still
        // listed when the party's data contain it.
        return filtr.isEmpty() || k.PasujeDoFiltra(filtr) || MatchesDane(filtr, *k.Strona());
    });
    WypelnijTabeleKlasy(&TKorespondencja::StaticClass(), sg, &lista, 0, false,
                        [zakladka](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* k = dynamic_cast<TKorespondencja*>(obj);
                            if (!k)
                                return;
                            g->PutText(row, 1, k->Numer());
                            g->PutDate(row, 2, k->DataWplywu());
                            // On the tab with everything the direction is added after the type, as
                            // nothing else in the row tells it. On the other tabs the tab itself
                            // says it.
                            g->PutText(row, 3, zakladka == 0 ? k->Typ() + QStringLiteral(" · ") + k->Kierunek() : k->Typ());
                            g->PutText(row, 4, k->Grupa());
                            g->PutText(row, 5, k->OsobaOdpowiedzialna());
                            g->PutText(row, 6, k->Kategoria());
                            g->PutCurrency(row, 7, k->Kwota(), pfZlGr);
                            g->PutText(row, 8, SafeDaneText(k->Strona(), 0));
                            g->PutText(row, 9, k->Dotyczy());
                            g->PutDate(row, 10, k->DataNadania());
                            g->PutText(row, 11, k->NalepkaR());
                            g->PutText(row, 12, k->ZbiorowkaNumer());
                            g->PutCurrency(row, 13, k->Oplata(), pfZlGr);
                        },
                        this);
}

// Null when there is no current row or the row holds an object of another class.
TKorespondencja* TeKorespondencje::Wybrana() const { return dynamic_cast<TKorespondencja*>(sg->CurrentObject()); }

// Callers dereference the result directly, for example in bArkuszClick, so they depend on
// MsgErrorAbort leaving by an exception. If it ever returned, they would use a null pointer.
TKorespondencja* TeKorespondencje::Wymagana() const
{
    TKorespondencja* k = Wybrana();
    if (!k)
        MsgErrorAbort(QStringLiteral("Zaznacz korespondencję w tabeli."));
    return k;
}

// Presets the direction of a new entry. With wychodzaca true it is an outgoing letter. Otherwise
// the tab decides: tabs 0 and 1 give incoming, tab 2 gives outgoing, and tab 3 sets neither flag,
// leaving what the constructor of TKorespondencja chose.
void TeKorespondencje::bNowaClick(bool wychodzaca)
{
    auto* k = new TKorespondencja();
    if (wychodzaca) {
        k->SetWychodzaca(true);
        k->SetList(true);
    } else if (tcJakie->currentIndex() != 3) {
        // The two flags are set as opposites: for tab 2 the first becomes false and the second
        // true, for tabs 0 and 1 the reverse.
        k->SetPrzychodzaca(tcJakie->currentIndex() != 2);
        k->SetWychodzaca(tcJakie->currentIndex() == 2);
    }
    // The presets above are not the user's changes, so the mark is cleared after them; placed
    // earlier, it would be set again by the setters.
    k->SetModified(false);
    DodajIPokaz(sg, BazaKorespondencji(), k, false);
    Refill();
}

void TeKorespondencje::bEdytujClick()
{
    // Called for its check alone: with no row selected the abort stops the method before
    // EdytujWybrany.
    Wymagana();
    EdytujWybrany(sg);
    Refill();
}

void TeKorespondencje::bArkuszClick() { Wymagana()->DrukujArkuszPrzewodni(); }

void TeKorespondencje::bListClick() { Wymagana()->DrukujList(); }

void TeKorespondencje::bDoZbiorowkiClick()
{
    // The list is reloaded just when the entry was really added, because then its batch number
    // column may have changed.
    if (Wymagana()->DodajDoZbiorowki())
        Refill();
}

void TeKorespondencje::bDrukujClick()
{
    // Stays empty when there is no main window or no bar, and the title is then printed without a
    // trailing space.
    QString okres;
    if (GlowneOkno() && GlowneOkno()->belka)
        okres = GlowneOkno()->belka->GetOkresTekst();
    DrukujTabele(sg, QStringLiteral("Dziennik Korespondencji") + (okres.isEmpty() ? QString() : QStringLiteral(" ") + okres), 1);
}

// ---- Entry window ----

TeKorespondencja::TeKorespondencja(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Edycja korespondencji"));
    resize(980, 620);
    auto* uklad = new QHBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setMinimumWidth(360);
    uf = korSiatka(this, pc, QStringLiteral("uf"), QStringLiteral("Korespondencja"));
    przesylka = korSiatka(this, pc, QStringLiteral("przesylka"), QStringLiteral("Przesyłka"));
    zalatwienie = korSiatka(this, pc, QStringLiteral("zalatwienie"), QStringLiteral("Załatwienie"));
    uklad->addWidget(pc, 2);
    auto* prawa = new QVBoxLayout;
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    prawa->addWidget(frame, 2);
    mKomentarz = PoleTekstuBiura(this, prawa, QStringLiteral("Komentarz:"), "mKomentarz", 1);
    mTresc = PoleTekstuBiura(this, prawa, QStringLiteral("Treść korespondencji:"), "mTresc", 2);
    auto* dol = new QHBoxLayout;
    EtykietaBiura(this, dol, nullptr, QStringLiteral("Załączniki"), b_Zmien, [this] {
        // The label can be clicked before any entry is bound, and k_ is null until Wczytaj.
        if (k_)
            k_->PokazZalaczniki();
    });
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 3);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// Binds the window to an entry it does not own; the entry must outlive the window, because
// bGotoweClick writes through the kept pointer. The grids are filled in a different order from
// their tabs, which has no effect, since each one is cleared and rebuilt by itself.
void TeKorespondencja::Wczytaj(TKorespondencja* k)
{
    k_ = k;
    pc->setCurrentIndex(0);
    // The entry pointer is captured by value and each row is bound to a field by its name as text,
    // so a wrong name shows up at run time and not when compiling.
    auto wiersz = [k](TwoxPropGrid* g, const char* napis, const char* pole, TwoxPropKind kind) {
        g->AddProp(QString::fromUtf8(napis), k, QString::fromLatin1(pole), kind, false);
    };
    // Rows of this kind take their values from a dictionary found by name. The name is a key:
    // correcting its spelling here would ask for a different dictionary, so the uneven spellings
    // below have to stay as they are.
    auto slownik = [k](TwoxPropGrid* g, const char* napis, const char* pole, const char* nazwa) {
        g->AddSlownik(QString::fromUtf8(napis), k, QString::fromLatin1(pole), SlownikWgNazwy(QString::fromUtf8(nazwa)), false);
    };
    // Each grid goes through the same cycle of ClearItems, adding rows and Rebuild. Without the
    // clearing, loading another entry would leave rows bound to the earlier one.
    uf->ClearItems();
    wiersz(uf, "Numer", "Numer", pkString);
    wiersz(uf, "Przychodząca", "Przychodzaca", pkBoolean);
    wiersz(uf, "Wychodząca", "Wychodzaca", pkBoolean);
    wiersz(uf, "Wewnętrzna", "Wewnetrzna", pkBoolean);
    wiersz(uf, "Ważne", "Wazne", pkBoolean);
    wiersz(uf, "Pilna", "Pilne", pkBoolean);
    wiersz(uf, "Terminowa", "Terminowe", pkBoolean);
    wiersz(uf, "Urzędowa", "Urzedowe", pkBoolean);
    slownik(uf, "Dotyczy", "Dotyczy", "Korespodencja-Dotyczy");
    wiersz(uf, "Dodatkowe informacje", "DodatkoweInfo", pkString);
    wiersz(uf, "Data sporządzenia", "DataSporzadzenia", pkData);
    slownik(uf, "Miejsce sporządzenia", "MiejsceSporzadzenia", "Korespodenja-Miejsce sporzadzenia");
    wiersz(uf, "Data wpływu", "DataWplywu", pkDataStosunek);
    slownik(uf, "Grupa", "Grupa", "Korespodencja-Grupa");
    slownik(uf, "Kategoria", "Kategoria", "Korespodencja-Kategoria");
    uf->Rebuild();
    zalatwienie->ClearItems();
    wiersz(zalatwienie, "Do załatwienia", "DoZalatwienia", pkBoolean);
    wiersz(zalatwienie, "Termin załatwienia", "TerminZalatwienia", pkDataTermin);
    wiersz(zalatwienie, "Reklamacja?", "Reklamacja", pkBoolean);
    wiersz(zalatwienie, "Kwota", "Kwota", pkCurrency);
    wiersz(zalatwienie, "Data załatwienia", "DataZalatwienia", pkDataStosunek);
    wiersz(zalatwienie, "Numer odpowiedzi", "OdpowiedzNumer", pkString);
    slownik(zalatwienie, "Sposób załatwienia", "SposobZalatwienia", "Korespodencja-Sposob zalatwienia");
    wiersz(zalatwienie, "Załatwiono pozytywnie", "Pozytwnie", pkBoolean);
    wiersz(zalatwienie, "Załatwiono negatywnie", "Negatywnie", pkBoolean);
    slownik(zalatwienie, "Osoba odpowiedzialna", "OsobaOdpowiedzialna", "Korespodencja-Osoba odpowiedzialna");
    wiersz(zalatwienie, "Nieważna", "Niewazne", pkBoolean);
    wiersz(zalatwienie, "Zarchiwizować", "Zachowac", pkBoolean);
    zalatwienie->Rebuild();
    przesylka->ClearItems();
    wiersz(przesylka, "List", "List", pkBoolean);
    wiersz(przesylka, "Faks", "Faks", pkBoolean);
    wiersz(przesylka, "E-mail", "Email", pkBoolean);
    wiersz(przesylka, "Paczka", "Paczka", pkBoolean);
    wiersz(przesylka, "Przesyłka kurierska", "Kurier", pkBoolean);
    wiersz(przesylka, "Data nadania", "DataNadania", pkDataStosunek);
    wiersz(przesylka, "Numer nadania (nalepka R)", "NalepkaR", pkString);
    slownik(przesylka, "Urząd nadania", "UrzadNadania", "Korespodencja-Urzad nadania");
    wiersz(przesylka, "Opłata za przesyłkę", "Oplata", pkCurrency);
    wiersz(przesylka, "Dodano do zbiorówki", "ByloNaZbiorowce", pkBoolean);
    wiersz(przesylka, "Numer zbiorówki", "ZbiorowkaNumer", pkString);
    przesylka->Rebuild();
    // The party and the two texts are outside the property grids, so they are loaded here by hand
    // and need matching lines in bGotoweClick.
    frame->SetDane(k->Strona());
    mKomentarz->setPlainText(k->Komentarz());
    mTresc->setPlainText(k->Tresc());
}

// Applies the edits of all three grids, including tabs the user is not looking at, before anything
// reads the entry. The number is drawn near the end because its series depends on the direction,
// which may have been ticked in this very window: a new entry switched from incoming to outgoing
// gets an outgoing number.
void TeKorespondencja::bGotoweClick()
{
    for (TwoxPropGrid* g : {uf, przesylka, zalatwienie})
        g->ApplyEdits();
    // The date is checked before the party and the texts are written and before a number is drawn,
    // so an entry stopped here does not use one up.
    WymagajDatyWykazu(k_->DataSporzadzenia(), QStringLiteral("Data sporządzenia"), QStringLiteral("Korespondencja"));
    if (frame->Dane())
        k_->SetOdbiorca(frame->Dane());
    k_->SetKomentarz(mKomentarz->toPlainText());
    k_->SetTresc(mTresc->toPlainText());
    // a new entry takes the number of its direction's series, whatever was typed
    if (k_->HasNoStore())
        k_->SetNumer(k_->GetKolejnyNumer());
    accept();
}

// True means the window was closed through bGotoweClick. On any other way out the comment, the
// text and the number are not written to the entry.
bool TeKorespondencja::Edytuj(TKorespondencja& k)
{
    TeKorespondencja w(TwoxForm::MainForm);
    w.Wczytaj(&k);
    return w.exec() == QDialog::Accepted;
}

void ZarejestrujOknaKorespondencji()
{
    // Lets code outside the windows open the editor without depending on it. Until this assignment
    // has run the hooks lack these handlers; running it again assigns the same ones.
    KorespondencjaHooks.OknoKorespondencji = [](TKorespondencja& k) { return TeKorespondencja::Edytuj(k); };
    KorespondencjaHooks.DrukujDokument = [](const QStringList& wiersze, const QString& tytul, const QStringList& teksty) {
        return DrukujDokument(wiersze, false, tytul, teksty, -1, 0);
    };
    KorespondencjaHooks.DrukujList = [](const TDane* adresat, const QString& tytul, const QString& numer, const QString& nadawca,
                                        const QString& tekst) {
        // The hook has five parameters and the printing call six: the third is passed as an empty
        // text, so the number, sender and body must keep their places after it.
        return TStronaAdresowa::Drukuj(adresat, tytul, QString(), numer, nadawca, tekst);
    };
}
