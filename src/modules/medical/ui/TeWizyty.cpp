/*
 * Shows visits in a table, either those of one patient or those matching the main window's period
 * and filter, and runs the menu and link actions on them. A set pacjent_ selects the first mode.
 * Refill collects the visits into a new temporary list, fills the grid from it and only then lets
 * the old list go. Actions on a row get their visit from Wybrana, change it and then rebuild the
 * table, through OdswiezWiersz where the selection should survive. Nothing is loaded before the
 * window is first shown.
 */
#include "modules/medical/ui/TeWizyty.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/ui/woxGabinetWspolne.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "printing/ui/Obrazek.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

namespace {
QString twGodzina(TDateTime d)
{
    // Rounded to whole seconds, with the day dropped: 0.5 gives 43200 and "12:00:00". A fraction
    // such as 0.999999 rounds up to 86400, which the remainder turns into 00:00:00 instead of a
    // count past the end of the day.
    const qint64 sekundy = std::llround((d - std::floor(d)) * 86400.0) % 86400;
    return QTime(0, 0).addSecs(int(sekundy)).toString(QStringLiteral("hh:mm:ss"));
}
} // namespace

TeWizyty::TeWizyty(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeWizyty"));
    setWindowTitle(QStringLiteral("Wizyty"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    bNowy = LinkGabinetu(this, QStringLiteral("Umawianie wizyty"), QStringLiteral("bNowy"), [this] { bNowyClick(); });
    NowaWizytaLekarska = LinkGabinetu(this, QStringLiteral("Wizyta lekarska"), QStringLiteral("NowaWizytaLekarska"), [this] { NowaWizytaClick(); });
    woxClickableLabel1 = LinkGabinetu(this, QStringLiteral("Zabieg"), QStringLiteral("woxClickableLabel1"), [this] { NowyZabiegClick(); });
    cbTylkoNieWykonane = new QCheckBox(QStringLiteral("tylko nie wykonane"), this);
    cbTylkoNieWykonane->setObjectName(QStringLiteral("cbTylkoNieWykonane"));
    // Reacts to clicked, so the table is rebuilt when the user ticks the box but not when code
    // sets it.
    connect(cbTylkoNieWykonane, &QCheckBox::clicked, this, [this] { RunHandler([this] { Refill(); }); });
    gora->addWidget(bNowy);
    gora->addWidget(NowaWizytaLekarska);
    gora->addWidget(woxClickableLabel1);
    gora->addStretch(1);
    gora->addWidget(cbTylkoNieWykonane);
    uklad->addLayout(gora);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Wizyty"));
    // The order of the headers must match the column constants used in Refill and KomorkaDblClick.
    const QStringList naglowki{QStringLiteral("lp"), QStringLiteral("dzień"), QStringLiteral("godz"), QStringLiteral("czas"),
                               QStringLiteral("rodzaj"), QStringLiteral("lekarz"), QStringLiteral("pacjent"), QStringLiteral("wiek"),
                               QStringLiteral("nazwa"), QStringLiteral("zł")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // One width for each header, in the same order. The loop below runs over the headers, so a
    // header added without a width would read past the end of this array.
    const int szerokosci[] = {32, 85, 70, 45, 110, 130, 220, 45, 220, 80};
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    // Ages are numbers in the grid, but a total of them would mean nothing.
    BezSumyWStopce(sg, {kWiek});
    uklad->addWidget(sg, 1);
    // A visit's own colour is used only for rows that aren't selected, so the selection stays
    // visible. An invalid colour means the visit has none, and the grid's background is left
    // alone.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (auto* w = dynamic_cast<TWizyta*>(obj); w && !sel) {
            const QColor k = w->KolorWiersza();
            if (k.isValid())
                brush = k;
        }
    };
    sg->OnDblCellClick = [this](TwoxGrid*, int kol, int, TWoxBaseObject*, bool& done) {
        // Marked as handled before the action runs, so this holds even when the action is
        // cancelled.
        done = true;
        RunHandler([this, kol] { KomorkaDblClick(kol); });
    };

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    auto akcja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        DodajAkcjeMenu(this, pm, napis, skrot, std::move(f));
    };
    akcja(QStringLiteral("Nowy pacjent"), QKeySequence(), nullptr);
    akcja(QStringLiteral("Umów wizytę"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bNowyClick(); });
    akcja(QStringLiteral("Nowa wizyta"), QKeySequence(), [this] { NowaWizytaClick(); });
    akcja(QStringLiteral("Nowe badanie"), QKeySequence(), [this] { NoweBadanieClick(); });
    akcja(QStringLiteral("Nowy zabieg"), QKeySequence(), [this] { NowyZabiegClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Zmień"), QKeySequence(Qt::Key_Return), nullptr);
    akcja(QStringLiteral("Zmień termin wizyty"), QKeySequence(), [this] { ZmienTerminClick(); });
    akcja(QStringLiteral("Zmień rodzaj wizyty"), QKeySequence(), [this] { ZmienRodzajClick(); });
    akcja(QStringLiteral("Zmień treść wizyty"), QKeySequence(), [this] { ZmienTrescClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Oznacz jako wykonaną"), QKeySequence(Qt::ALT | Qt::Key_Space), [this] { OznaczWykonanaClick(); });
    akcja(QStringLiteral("Zaakceptuj i zablokuj zmiany"), QKeySequence(), [this] { ZablokujClick(); });
    akcja(QStringLiteral("Pokaż obrazki"), QKeySequence(), [this] { PokazObrazkiClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Anuluj wizytę"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { AnulujClick(); });
    akcja(QStringLiteral("Usuń"), QKeySequence(), [this] { UsunClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Przypomnienie mailem..."), QKeySequence(), [this] { Wybrana()->PrzypomnijMailem(); });
    akcja(QStringLiteral("Przypomnij przez SMS..."), QKeySequence(), [this] { Wybrana()->PrzypomnijSMS(); });
    pm->addSeparator();
    akcja(QStringLiteral("Wzorce wizyt... »"), QKeySequence(), [this] { OtworzModul(QStringLiteral("TeGabinet_Wzorce")); });
    akcja(QStringLiteral("Cennik procedur medycznych... »"), QKeySequence(), [this] { OtworzModul(QStringLiteral("TeProcedury")); });
    pm->addSeparator();
    akcja(QStringLiteral("Drukuj arkusz wizyty"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Wybrana()->WybierzWzorzecWydruku(); });
    akcja(QStringLiteral("Drukuj wykaz"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
          [this] { DrukujTabele(sg, QStringLiteral("Grafik wizyt"), 0); });
    sg->PopupMenu = pm;
}

// The grid is emptied while lista_ still exists. Members are destroyed before the base class
// deletes its child widgets, so the grid outlives the list and would otherwise be left with rows
// from a list already freed.
TeWizyty::~TeWizyty()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

void TeWizyty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The box is hidden for a single patient because Refill ignores it in that mode.
    cbTylkoNieWykonane->setVisible(pacjent_ == nullptr);
    sg->ShowColumns(pacjent_ != nullptr, {kPacjent, kWiek});
    // Must be set before Refill, which returns at once while it is false. Since the call sits in
    // the show event, the table is also read afresh when the window is shown again.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeWizyty::Refill()
{
    if (!pokazany_)
        return;
    QList<TWizyta*> wizyty;
    if (pacjent_) {
        // For one patient the main window's filter text and period and the "only not done" box are
        // all left out, so his visits aren't cut down by settings made for the general list.
        WizytyPacjenta(pacjent_, QString(), wizyty, QString(), QString(), false, 0, 0);
    } else {
        TDateTime od = 0, do_ = 0;
        OkresGlownegoOkna(od, do_);
        // The main filter field may not exist, and then an empty text is passed.
        WizytyPacjenta(nullptr, GlownyFiltr ? GlownyFiltr->text() : QString(), wizyty, QString(), QString(),
                       cbTylkoNieWykonane->isChecked(), od, do_);
    }
    auto nowa = std::make_unique<TwoxTempList>();
    for (TWizyta* w : wizyty)
        nowa->AddItem(w);
    WypelnijTabeleKlasy(&TWizyta::StaticClass(), sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* w = dynamic_cast<TWizyta*>(obj);
        if (!w)
            return;
        g->PutDate(row, kDzien, w->Data(), pfData);
        // The cell gets the full date and time beside the text, not just the hour that is
        // displayed.
        KomorkaDaty(g, row, kGodz, w->Data(), twGodzina(w->Data()));
        // The duration is a fraction of a day: 0.03125 times 1440 is 45 and shows as 45'. A zero
        // duration leaves the cell blank.
        const int minuty = int(std::lround(w->CzasTrwania() * 1440));
        KomorkaLiczby(g, row, kCzas, minuty, minuty ? QString::number(minuty) + QLatin1Char('\'') : QString());
        g->PutText(row, kRodzaj, w->RodzajWizyty());
        g->PutText(row, kLekarz, w->Lekarz());
        // May be null, so the patient and age cells below each have a fallback: the GUID link or
        // an empty text, and an age of 0.
        TPacjent* p = w->GetPacjent(false);
        // a visit whose patient is gone still names him by his GUID, as a link to follow
        const QString guid = w->_GUIDPacjenta().toHtmlEscaped();
        g->PutText(row, kPacjent, p ? SafeDaneText(p->Odbiorca(), 0)
                                    : guid.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\">%1</a>").arg(guid));
        const int wiek = p ? p->Wiek() : 0;
        g->PutCurrency(row, kWiek, Currency::fromInt(wiek), pfInteger);
        // A paperclip goes before the name when the attachments hold more than white space.
        g->PutText(row, kNazwa, (w->Zalaczniki().trimmed().isEmpty() ? QString() : TwoxGly::ImgTag(b_Spinacz) + QLatin1Char(' ')) + w->Nazwa());
        g->PutCurrency(row, kZl, w->Naleznosc(), pfZlGr);
    });
    // Replaces the old list last, after the grid has been refilled, so the grid isn't left showing
    // rows of a freed list.
    lista_ = std::move(nowa);
}

void TeWizyty::OdswiezWiersz()
{
    // the rows are made again, the chosen visit stays chosen
    TWoxBaseObject* biezacy = sg->CurrentObject();
    Refill();
    // The visit is looked up by its pointer. It can be missing from the new rows: with "only not
    // done" ticked, a visit just marked as done drops out, the result is negative and no row is
    // set.
    const int wiersz = sg->RowOfObject(biezacy);
    if (wiersz >= 0)
        sg->SetRow(wiersz);
}

void TeWizyty::OtworzModul(const QString& klasa)
{
    // Over the patient's window the visits are a dialog: a tab of the main window would open
    // behind it, out of reach until both dialogs close, so the module comes up over them.
    if (window()->isModal() || QApplication::activeModalWidget())
        PokazOknoModalne(klasa);
    else
        UruchomOkno(klasa);
}

// Callers use the result without a null test, and the cast relies on RequireObject checking the
// class it is given.
TWizyta* TeWizyty::Wybrana()
{
    // no row chosen: the action cancels without a word, as every list does
    return static_cast<TWizyta*>(sg->RequireObject(&TWizyta::StaticClass()));
}

// In a patient's window new visits go to that patient without asking. In the general list the user
// has to pick one first.
TPacjent* TeWizyty::pacjentAkcji()
{
    if (pacjent_)
        return pacjent_;
    return WybierzPacjenta();
}

void TeWizyty::bNowyClick()
{
    UmowWizyte(nullptr, true);
    Refill();
}

void TeWizyty::NowaWizytaClick()
{
    NowaWizyta(pacjentAkcji());
    Refill();
}

void TeWizyty::NoweBadanieClick()
{
    NoweBadanie(pacjentAkcji());
    Refill();
}

void TeWizyty::NowyZabiegClick()
{
    NowyZabieg(pacjentAkcji());
    Refill();
}

void TeWizyty::ZmienTerminClick()
{
    if (Wybrana()->ZmienTermin())
        OdswiezWiersz();
}

void TeWizyty::ZmienRodzajClick()
{
    TWizyta* w = Wybrana();
    // Tested before the dialog, so the user isn't asked for values that can't be stored.
    if (w->Zablokowana())
        MsgErrorAbort(QStringLiteral("Wizyta została zablokowana."));
    const TwoxInputCheckResult r = woxInputCheck(QStringLiteral("Wizyta"), QStringLiteral("Badanie"), w->Badanie(),
                                                 QStringLiteral("Zabieg"), w->Zabieg(), QString(), false);
    if (!r.ok)
        return;
    // The answers come back in the order the boxes were passed: the first is the examination flag,
    // the second the procedure flag. Both are written, so a visit may carry both or neither.
    w->SetBadanie(r.check1);
    w->SetZabieg(r.check2);
    OdswiezWiersz();
}

void TeWizyty::ZmienTrescClick()
{
    // Called only for its effect of cancelling when no row is chosen; the editing itself works
    // from the grid's current row.
    Wybrana();
    EdytujWybrany(sg);
    OdswiezWiersz();
}

void TeWizyty::OznaczWykonanaClick()
{
    TWizyta* w = Wybrana();
    if (w->Anulowana() || w->Wykonana())
        MsgErrorAbort(QStringLiteral("Nie mogę oznaczyć wizyty jako wykonanej."));
    w->SetWykonana(true);
    OdswiezWiersz();
}

void TeWizyty::ZablokujClick()
{
    TWizyta* w = Wybrana();
    // Locking is the last step of a visit: it has to be marked as done first, and a cancelled or
    // already locked one is refused. The user confirms because other actions here, such as
    // changing the kind or cancelling, refuse a locked visit.
    if (w->Anulowana() || w->Zablokowana() || !w->Wykonana())
        MsgErrorAbort(QStringLiteral("Nie mogę oznaczyć wizyty jako zablokowanej.\r\nWizyta musi być wykonana."));
    if (!MsgAsk(QStringLiteral("Czy oznaczyć wizytę jako zablokowaną?\r\nDokonywanie żadnych zmian nie będzie już możliwe.")))
        return;
    w->SetZablokowana(true);
    OdswiezWiersz();
}

void TeWizyty::PokazObrazkiClick()
{
    TWizyta* w = Wybrana();
    QStringList pliki;
    // Attachments are stored as one path per line. Runs of line breaks count as one separator and
    // blank lines are dropped: "a.jpg\r\n\r\n b.jpg " gives "a.jpg" and "b.jpg".
    for (const QString& linia : w->Zalaczniki().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!linia.trimmed().isEmpty())
            pliki << linia.trimmed();
    if (pliki.isEmpty())
        MsgErrorAbort(QStringLiteral("Z tą wizytą nie powiązano żadnych obrazków!"));
    PokazObrazek(nullptr, &pliki, this, 0);
}

void TeWizyty::AnulujClick()
{
    TWizyta* w = Wybrana();
    if (w->Zablokowana())
        MsgErrorAbort(QStringLiteral("Wizyta została zablokowana."));
    if (!MsgAsk(QStringLiteral("Czy na pewno anulować tę wizytę?")))
        return;
    // Cancelling only sets a flag on the visit; taking it out of the base is left to UsunClick.
    w->SetAnulowana(true);
    Refill();
}

void TeWizyty::UsunClick()
{
    Wybrana();
    // Works on the rows marked in the grid, not just on the current one. A plain Refill follows,
    // because OdswiezWiersz would look for a visit that has just been removed.
    UsunZaznaczone(sg, true);
    Refill();
}

void TeWizyty::KomorkaDblClick(int kolumna)
{
    TWizyta* w = Wybrana();
    // The day and hour columns lead to moving the visit, the kind and name columns to its content.
    // Elsewhere it depends on the visit: one not done and planned for a later day is moved, others
    // are opened. Whole days are compared, so with today as 45000 a visit at 45000.9 is opened and
    // one at 45001.4 is moved.
    bool przeloz = kolumna == kDzien || kolumna == kGodz;
    if (!przeloz && kolumna != kRodzaj && kolumna != kNazwa)
        przeloz = !w->Wykonana() && std::floor(w->Data()) > std::floor(Date());
    if (przeloz)
        ZmienTerminClick();
    else
        ZmienTrescClick();
}
