/*
 * Lists transfers in a grid and lets the user add, clone, edit, tick and export them. Refill is
 * the centre: it collects the transfers that pass the kind tab, the state tab, the main window's
 * period and its filter text, fills the grid and keeps the same list for the chart panel. Refill
 * does nothing until the first show event sets pokazane_, so the constructor only builds widgets
 * and connections. Commands that change a transfer call Refill afterwards, because the change may
 * move it in or out of the current filters. Export works on the selected rows only and leaves the
 * list as it is.
 */
#include "finance/ui/TePrzelewy.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFilters.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxTypes.h"
#include "finance/ui/TeKalkulatorOdsetkowy.h"
#include "finance/woxPrzelewy.h"
#include "printing/ui/PanelWykres.h"
#include "registers/algoKonta.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position in this list is the column number used by przelewyWiersz, przelewyKolumnaOK and the
// colour handler, so inserting a heading means renumbering all of them.
const QStringList przelewyNaglowki{QStringLiteral("lp"),     QStringLiteral("data"),    QStringLiteral("OK"),
                                   QStringLiteral("odbiorca"), QStringLiteral("konto"), QStringLiteral("tytułem"),
                                   QStringLiteral("split"),  QStringLiteral("kwota"),   QStringLiteral("VAT"),
                                   QStringLiteral("faktura")};
constexpr int przelewyKolumnaOK = 2;

// Row callback that Refill passes to WypelnijTabeleKlasy. It writes columns 1 to 9 and leaves
// column 0, "lp", alone; an object that is no transfer gets no text at all.
void przelewyWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* p = dynamic_cast<TPrzelew*>(obj);
    if (!p)
        return;
    g->PutDate(row, 1, p->Data());
    g->PutBool(row, 2, p->Zrealizowany(), pfCheck);
    g->PutText(row, 3, p->NazwaOdbiorcy());
    g->PutText(row, 4, p->Odbiorca()->Konto());
    g->PutText(row, 5, JoinScalarValues({p->IkonaHtml(), p->Tytulem()}));
    g->PutBool(row, 6, p->Split(), pfBoolean);
    g->PutCurrency(row, 7, p->Kwota(), pfZlGr);
    g->PutCurrency(row, 8, p->VAT(), pfZlGr);
    g->PutText(row, 9, p->Faktura());
}

// stan and rodzaj are the indexes of the tabs in tcStan and tcRodzaj, and 0 ("wszystkie") rejects
// nothing. The tests are joined by "and": with stan 3 and rodzaj 2 only split transfers not yet
// executed remain.
bool przelewyPasuje(TPrzelew* p, int stan, int rodzaj, TDateTime od, TDateTime doDnia, const QString& filtr)
{
    if ((stan == 1 && !p->Planowany()) || (stan == 2 && !p->Zrealizowany()) || (stan == 3 && p->Zrealizowany()))
        return false;
    // Kinds 1 and 3 compare the exact class, not the inheritance, so a TPrzelewZUS shows under
    // neither "standardowe" nor "podatkowe". Kind 2 looks at the split flag whatever the class is.
    if ((rodzaj == 1 && &p->ClassType() != &TPrzelew::StaticClass()) || (rodzaj == 2 && !p->Split()) ||
        (rodzaj == 3 && &p->ClassType() != &TPrzelewPodatki::StaticClass()))
        return false;
    // Two zero dates mean no period, and then the transfer's date is not examined.
    if ((od != 0 || doDnia != 0) && !DateInRange(false, p->Data(), od, doDnia))
        return false;
    // A hit in any one place is enough: the transfer's own text, the sender's data or the
    // recipient's.
    return filtr.isEmpty() || p->ZawieraTekst(filtr) || MatchesDane(filtr, *p->Nadawca()) || MatchesDane(filtr, *p->Odbiorca());
}

} // namespace

TePrzelewy::TePrzelewy(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePrzelewy"));
    setWindowTitle(QStringLiteral("Przelewy"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Przelew"), b_Nowy, [this] { NowyPrzelew(false); }, "bPrzelew")
        ->setToolTip(QStringLiteral("Przelew standardowy"));
    PrzyciskPaska(pasek, this, QStringLiteral("Przelew podatkowy"), b_Nowy, [this] { NowyPrzelew(true); }, "bPrzelewPodatkowy")
        ->setToolTip(QStringLiteral("Przelew podatkowy"));
    PrzyciskPaska(pasek, this, QStringLiteral("Sklonuj"), b_Sklonuj, [this] { SklonujClick(); }, "bSklonuj")
        ->setToolTip(QStringLiteral("Duplikuj"));
    PrzyciskPaska(pasek, this, QStringLiteral("Kalkulator odsetkowy"), b_Money, [this] { KalkulatorClick(); }, "bKalkulator");
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tcRodzaj = new QTabBar(this);
    tcRodzaj->setObjectName(QStringLiteral("tcRodzaj"));
    // The order of these tabs gives the rodzaj numbers tested in przelewyPasuje.
    for (const char* t : {"wszystkie", "standardowe", "split", "podatkowe"})
        tcRodzaj->addTab(QString::fromUtf8(t));
    uklad->addWidget(tcRodzaj);
    tcStan = new QTabBar(this);
    tcStan->setObjectName(QStringLiteral("tcStan"));
    // The order of these tabs gives the stan numbers tested in przelewyPasuje.
    for (const char* t : {"wszystkie", "planowane", "zrealizowane", "niezrealizowane"})
        tcStan->addTab(QString::fromUtf8(t));
    uklad->addWidget(tcStan);
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    sg = new TwoxGrid(pc);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(przelewyNaglowki.size()));
    sg->SetColumnHeaders(przelewyNaglowki);
    sg->SetNazwaTabeli(QStringLiteral("Wykaz przelewów"));
    sg->Loaded();
    // Needed by the export commands, which go through all selected rows.
    sg->SetMultiselect(true);
    pc->addTab(sg, QStringLiteral("Wykaz przelewów"));
    pPodsumowanie = new QWidget(pc);
    pPodsumowanie->setObjectName(QStringLiteral("pPodsumowanie"));
    pc->addTab(pPodsumowanie, QStringLiteral("Podsumowanie"));

    pm = new QMenu(this);
    // Adds a menu entry whose action runs through RunHandler, like the other handlers here. The
    // action is captured by value because it is called long after the constructor has returned,
    // and the QAction is returned so that a shortcut can be set on it.
    auto pozycja = [this](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    QAction* a = pozycja(QStringLiteral("Przelew..."), [this] { NowyPrzelew(false); });
    a->setToolTip(QStringLiteral("m_Przelew"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    a = pozycja(QStringLiteral("Przelew podatkowy..."), [this] { NowyPrzelew(true); });
    a->setToolTip(QStringLiteral("m_Przelew_Podatki"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    pozycja(QStringLiteral("Sklonuj przelew..."), [this] { SklonujClick(); });
    pozycja(QStringLiteral("Edytuj..."), [this] { EdytujClick(); })->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    // paper transfer forms are no longer printed
    a = pm->addAction(QStringLiteral("Drukowanie przelewu papierowego nie jest już dostępne"));
    a->setToolTip(QStringLiteral("m_Drukuj"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    a->setEnabled(false);
    pozycja(QStringLiteral("Dopisz zaznaczone przelewy do pliku Videotel"), [this] { EksportVideotel(); });
    pozycja(QStringLiteral("Dopisz zaznaczone przelewy do pliku Elixir-O"), [this] { EksportElixirO(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    // Toggles the executed state, but only for a single click in the "OK" column on a row that
    // holds a transfer; other clicks leave done untouched. Refill follows because the tick can
    // take the row out of the view: ticked under "niezrealizowane", it no longer belongs there.
    sg->OnCellClick = [this](TwoxGrid*, TwoxGridCellType area, int kolumna, int, TWoxBaseObject* obj, TwoxMouseButton, bool dbl,
                             bool& done) {
        auto* p = dynamic_cast<TPrzelew*>(obj);
        if (area != gcCell || kolumna != przelewyKolumnaOK || dbl || !p)
            return;
        done = true;
        RunHandler([this, p] {
            p->SetZrealizowany(!p->Zrealizowany());
            Refill();
        });
    };
    // Selected rows keep their brush. A tax transfer gets one colour for the whole row and returns
    // before the checks by column, which therefore colour only the other kinds.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kolumna, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* p = dynamic_cast<TPrzelew*>(obj);
        if (sel || !p)
            return;
        if (&p->ClassType() == &TPrzelewPodatki::StaticClass()) {
            brush = QColor(0xE0, 0xEA, 0xB5);
            return;
        }
        if (kolumna == 1 && p->Planowany())
            brush = QColor(0xB9, 0xD0, 0x5B);
        // An account number that SprawdzNRB rejects and a zero amount share one colour, each in
        // its own cell, so the user sees which field needs attention.
        if (kolumna == 4 && !SprawdzNRB(p->Odbiorca()->Konto()))
            brush = QColor(0xFF, 0xD6, 0x4A);
        if (kolumna == 7 && p->Kwota().isZero())
            brush = QColor(0xFF, 0xD6, 0x4A);
    };
    // Connected after the tabs were added, since a QTabBar reports a current change already when
    // its first tab is inserted.
    for (QTabBar* t : {tcRodzaj, tcStan})
        connect(t, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

TePrzelewy::~TePrzelewy() = default;

void TePrzelewy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Qt sends a show event each time the window is shown again; the first load and the chart
    // panel must be made once.
    if (pokazane_)
        return;
    // Set before Refill is called, because Refill returns at once while the flag is false.
    pokazane_ = true;
    RunHandler([this] {
        Refill();
        // the chart panel of "Podsumowanie" is made with the window, fed with the list just read
        TWoxBelkaFiltrujaca* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
        TePanelWykres::Przygotuj(pPodsumowanie, belka, 4, panel_, QStringLiteral("Przelewy"));
        // The Refill above ran before the panel was made and could not feed it, so the panel gets
        // its first list here; later calls of Refill feed it themselves.
        if (panel_ && !panel_->isHidden() && lista_)
            panel_->WczytajListe(*lista_, true);
    });
}

// Rebuilds the list from the additional files and the main base, using the tabs, period and filter
// text as they stand now. Calls made before the first show are ignored.
void TePrzelewy::Refill()
{
    if (!pokazane_)
        return;
    TDateTime od = 0, doDnia = 0;
    OkresGlownegoOkna(od, doDnia);
    QString filtr;
    if (TeMain_WOX* glowne = GlowneOkno(); glowne && glowne->eFiltr)
        filtr = glowne->eFiltr->text();
    const int stan = tcStan->currentIndex(), rodzaj = tcRodzaj->currentIndex();
    auto nowa = std::make_unique<TwoxTempList>();
    TBazaX1* baza = BazaPrzelewow();
    // Reads a base only when its turn comes, then adds the transfers that are not deleted and pass
    // the filters. The list collects pointers to objects of the base; nothing is copied here.
    auto zbierz = [&](TBazaX1* b) {
        b->WczytajJesliTrzeba();
        for (int i = 0; i < b->Count(); ++i)
            if (auto* p = dynamic_cast<TPrzelew*>(b->GetItem(i)); p && !p->GetUsuniety() && przelewyPasuje(p, stan, rodzaj, od, doDnia, filtr))
                nowa->Add(p);
    };
    // A file with Tag 0 is always searched, one with a year only when there is no period or the
    // year falls in it. With a period inside 2023 a file tagged 2022 is skipped and not even
    // loaded.
    for (const TBazaX1::TPlikDodatkowy& plik : baza->PlikiDodatkowe())
        if (plik.Baza && (plik.Tag == 0 || (od == 0 && doDnia == 0) || YearInRange(plik.Tag, od, doDnia)))
            zbierz(plik.Baza);
    // The main base comes last and without a year test; the dates of its transfers are still
    // checked one by one.
    zbierz(baza);
    WypelnijTabeleKlasy(&TPrzelew::StaticClass(), sg, nowa.get(), 2, true, przelewyWiersz, this);
    // The new list replaces the old one only after the grid has been refilled, so the previous
    // list lives until the grid no longer shows it.
    lista_ = std::move(nowa);
    if (panel_ && !panel_->isHidden())
        panel_->WczytajListe(*lista_, true);
}

// Zero until the first Refill has made a list.
int TePrzelewy::IloscNaLiscie() const { return lista_ ? lista_->Count() : 0; }

// The flag picks the class. After the edit, Refill puts the transfer through the filters, so one
// not marked as executed stays out of sight while "zrealizowane" is chosen.
void TePrzelewy::NowyPrzelew(bool podatkowy)
{
    TPrzelew* p = podatkowy ? new TPrzelewPodatki() : new TPrzelew();
    DodajIPokaz(sg, BazaPrzelewow(), p, false);
    Refill();
}

void TePrzelewy::SklonujClick()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz w tabeli przelew, który mam sklonować."));
    auto* p = dynamic_cast<TPrzelew*>(sg->RequireObject(&TPrzelew::StaticClass()));
    if (!p)
        return;
    TPrzelew* kopia = nullptr;
    // Each class has its own copying function, chosen by exact class so that a derived transfer is
    // not reduced to a plain one. Any other class ends in the error, which must not return: kopia
    // would still be null below.
    if (&p->ClassType() == &TPrzelew::StaticClass())
        kopia = TPrzelew::CreateKopia(0, p, nullptr);
    else if (&p->ClassType() == &TPrzelewPodatki::StaticClass())
        kopia = TPrzelew::CreateKopiaPodatkowa(0, p, nullptr);
    else if (auto* z = dynamic_cast<TPrzelewZUS*>(p); z && &p->ClassType() == &TPrzelewZUS::StaticClass())
        kopia = TPrzelewZUS::CreateKopia(0, z, nullptr);
    else
        MsgErrorAbortJoin({QStringLiteral("Tego typu przelewu nie mogę klonować!")});
    DodajIPokaz(sg, BazaPrzelewow(), kopia, false);
    Refill();
}

void TePrzelewy::EdytujClick()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz w tabeli przelew, który mam otworzyć."));
    EdytujWybrany(sg);
    Refill();
}

void TePrzelewy::eksport(bool elixir)
{
    // A reference to the member, so the name chosen in the dialog is kept there for the append
    // calls and the final message. Clearing it makes every export ask again.
    QString& plik = elixir ? PlikElixirO : PlikVideotel;
    plik.clear();
    bool zapytano = false;
    // The file is asked for once, at the first transfer; a cancelled dialog leaves it empty and the
    // append refuses it before anything is written.
    auto nazwaPliku = [&]() -> const QString& {
        // zapytano is kept apart from the empty name: after a cancelled dialog the name is empty
        // too, yet the question must not come back for the next transfer.
        if (!zapytano && plik.isEmpty()) {
            zapytano = true;
            // The day has no leading zero but the month has: on the fifth of March the proposed
            // Elixir name starts with "Elixir-5-03-".
            const QString proponowany = TWoxFolder::GetPath(18) + (elixir ? QStringLiteral("Elixir") : QStringLiteral("Videotel")) +
                                        QStringLiteral("-") + DateTimeToQDate(Date()).toString(QStringLiteral("d-MM-yyyy")) +
                                        (elixir ? QStringLiteral(".xir") : QStringLiteral(".imp"));
            try {
                SaveAsDialog(elixir ? QStringLiteral("Plik Elixir-O") : QStringLiteral("Plik VideoTel"), proponowany,
                             elixir ? QStringLiteral("Pliki Elixir|*.xir|Pliki tekstowe|*.txt")
                                    : QStringLiteral("Pliki Videotel|*.imp|Pliki tekstowe|*.txt"),
                             false, true, plik);
            } catch (const EAbort&) {
                // Only a cancelled dialog is absorbed here; other exceptions leave the export.
                plik.clear();
            }
        }
        return plik;
    };
    // Counts the transfers appended. An exception from an append leaves the loop, so the closing
    // message appears only when all of them went through.
    int ile = 0;
    for (TWoxBaseObject* o : sg->SelectedObjects()) {
        auto* p = dynamic_cast<TPrzelew*>(o);
        if (!p)
            continue;
        if (elixir)
            p->DopiszElixirO(nazwaPliku());
        else
            p->DopiszVideotel(nazwaPliku());
        ++ile;
    }
    MsgInfoJoin({QStringLiteral("Zapisałem"),
                 PluralText(ile, QStringLiteral("przelew"), QStringLiteral("przelewy"), QStringLiteral("przelewów")),
                 elixir ? QStringLiteral("w formacie Elixir-O.") : QStringLiteral("w formacie Videotel."), QStringLiteral("\r\n"), plik});
}

void TePrzelewy::EksportElixirO() { eksport(true); }
void TePrzelewy::EksportVideotel() { eksport(false); }
void TePrzelewy::KalkulatorClick() { TeKalkulatorOdsetkowy::Pokaz(); }
