// The invoice list's actions besides issuing and KSeF: the fiscal switch of the button, column
// and menu entry; fiscalising from the list (refused twice, kept once printed); demands and notes
// through the receivables hook; the JPK_FA export's period, question and order; the booking
// formula of one invoice and of several; booking from the booking list; the new-invoice entries.
#include "DrukarkaTestowa.h"
#include "SprzedazFixture.h"

#include "core/woxDane.h"
#include "core/woxWspolne.h"
#include "documents/woxRegulyDokumentow.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/TeFakturyPliki.h"
#include "sales/woxAkcjeFaktur.h"
#include "sales/woxPlikiFaktur.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxPlikX1.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxPageControl.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Answers the first modal window that opens, as a user would, and counts the windows seen.
class OdpowiedzOknu {
public:
    // A modal window runs its own event loop and blocks the code that opened it, so the answer has
    // to come from a timer ticking inside that loop. Create this object before calling the action
    // that may open a window. It looks for an active modal widget at 10 ms intervals and hands the
    // first one found to the callback, which must end the window or the blocked call does not
    // return.
    explicit OdpowiedzOknu(std::function<void(QWidget*)> odpowiedz) : odpowiedz_(std::move(odpowiedz))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            // Counting and stopping come before the callback, because the callback may run events
            // itself and a further tick would answer the same window twice. Nothing starts the
            // timer again, so one object answers at most one window.
            ++otwarte;
            timer_.stop();
            odpowiedz_(w);
        });
        timer_.start();
    }
    // Stays 0 when no modal window was met and becomes 1 once one was answered; tests that expect
    // no window check it for 0 after the action.
    int otwarte = 0;

private:
    std::function<void(QWidget*)> odpowiedz_;
    QTimer timer_;
};

// Actions of a menu and its submenus by caption.
QAction* akcjaMenu(QMenu* menu, const QString& tekst)
{
    // Depth-first search: an entry's own caption is compared before the entries of its submenu,
    // and the first match wins. The caption must match exactly, and the result is nullptr when no
    // level holds it.
    for (QAction* a : menu->actions()) {
        if (a->text() == tekst)
            return a;
        if (a->menu())
            if (QAction* w = akcjaMenu(a->menu(), tekst))
                return w;
    }
    return nullptr;
}

// Chooses the rows from the first to the last given, the first one current, as a drag does.
void wybierzWiersze(TwoxGrid* sg, const QList<int>& wiersze)
{
    // On an empty list min_element returns end(), which must not be dereferenced.
    if (wiersze.isEmpty())
        return;
    // The order of the given rows does not matter: {3, 1, 2} focuses row 1 and then extends to row
    // 3. Rows between the two ends are taken as well, so the list should be contiguous. With a
    // single row both calls name the same one.
    sg->FocusCell(sg->FirstDataCol(), *std::min_element(wiersze.begin(), wiersze.end()), true);
    sg->FocusCell(sg->FirstDataCol(), *std::max_element(wiersze.begin(), wiersze.end()), false);
}

// Fixture for the list windows. The hooks it sets are shared by the whole program, so whatever
// SetUp or a test installs has to be undone in TearDown, or it would leak into the next test.
// Tests build their windows as locals after storing the invoices, so the windows are gone before
// TearDown runs.
class AkcjeListyFakturTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        // Copied after the base SetUp, so it includes whatever that installed; tests then
        // overwrite single members and TearDown puts the whole set back.
        reguly = RegulyDokumentowHooks;
        // Accepts any date and sets no filter text, so neither hides an invoice a test has stored.
        TeFaktury::WOkresie = [](TDateTime) { return true; };
        TeFaktury::TekstFiltru = [] { return QString(); };
        // The period is read from the fixture at the moment of the call, so a test can change
        // okresOd and okresDo between two actions on the same window. The lambda holds this, which
        // is why TearDown has to drop it before the fixture is destroyed.
        TOkresListyFaktur::Okres = [this](TDateTime& od, TDateTime& do_, QString& szukaj) {
            od = okresOd;
            do_ = okresDo;
            szukaj.clear();
        };
    }
    void TearDown() override
    {
        TeFaktury::WOkresie = nullptr;
        TeFaktury::TekstFiltru = nullptr;
        TOkresListyFaktur::Okres = nullptr;
        // Default-constructed sets, so a hook installed by one test, often with references to its
        // locals, cannot be called from another.
        WindykacjaFakturHooks = TWindykacjaFakturHooks();
        JPKFakturHooks = TJPKFakturHooks();
        KsiegowanieFakturHooks = TKsiegowanieFakturHooks();
        RegulyDokumentowHooks = reguly;
        SprzedazTest::TearDown();
    }
    // An invoice of the sales store, issued on the day of June 2026.
    TFaktura* zapisana(const QString& numer, int dzien = 15)
    {
        // The number and date are set before the invoice enters the store. After release() the
        // store holds it, and the returned pointer is valid only as long as that store object
        // lives. The day must lie within 1 to 30.
        auto f = faktura();
        f->SetNumer(numer);
        f->SetDataWystawienia(QDateToDateTime(QDate(2026, 6, dzien)));
        TFaktura* p = f.release();
        BazaFaktur()->AddItem(p);
        return p;
    }
    static void wybierz(TeFaktury& okno, const QList<TFaktura*>& faktury)
    {
        QList<int> wiersze;
        for (TFaktura* f : faktury)
            wiersze << okno.sg->RowOfObject(f);
        // A row of -1 means the window does not list that invoice. The fatal assertion leaves this
        // helper but not the calling test, which goes on with the selection unchanged.
        ASSERT_FALSE(wiersze.contains(-1));
        wybierzWiersze(okno.sg, wiersze);
    }
    // Points the fiscal printer link at a printer on this machine: option 183 takes the host and
    // option 206 the port, passed as text. Option 144 is the one the fiscal switch test removes
    // again to turn fiscalising off.
    static void drukarkaPrzezTcp(quint16 port)
    {
        opcja(144, true);
        opcja(219, true);
        opcja(183, QStringLiteral("127.0.0.1"));
        opcja(206, QString::number(port));
    }

    // The rules hooks as the base fixture left them, kept for TearDown.
    TRegulyDokumentowHooks reguly;
    // Default period, the whole of June 2026, which covers the days zapisana() can issue on. A
    // value of 0 in both dates stands for all dates.
    TDateTime okresOd = QDateToDateTime(QDate(2026, 6, 1));
    TDateTime okresDo = QDateToDateTime(QDate(2026, 6, 30));
};

// A left click of the mouse at the point of the widget.
void klik(QWidget* w, const QPoint& p)
{
    // Press and release are delivered with sendEvent, so the widget has handled both when this
    // returns and no event loop is needed. The release carries NoButton as its button state
    // because Qt reports there the buttons still held after the event.
    const QPointF globalny = w->mapToGlobal(QPointF(p));
    QMouseEvent wcisniety(QEvent::MouseButtonPress, QPointF(p), globalny, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &wcisniety);
    QMouseEvent puszczony(QEvent::MouseButtonRelease, QPointF(p), globalny, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &puszczony);
}

// The list selects the last clicked invoice again after a refill; a click below the rows, on no
// invoice, forgets it, so the refill selects nothing.
TEST_F(AkcjeListyFakturTest, AClickOnNoRowForgetsTheRememberedInvoice)
{
    // the older one is the second row: newest first
    TFaktura* f = zapisana(QStringLiteral("FV 1/2026"), 10);
    // Being newer, this one takes the first row and f the second. A refill that merely falls back
    // on the first row therefore cannot be mistaken for one that remembers f.
    zapisana(QStringLiteral("FV 2/2026"), 20);
    TeFaktury okno;
    okno.resize(1200, 640);
    okno.show();
    // Lets the window lay itself out before CellRect is asked for positions to click on.
    QCoreApplication::processEvents();
    ASSERT_EQ(okno.sg->List().Count(), 2);
    const int r = okno.sg->RowOfObject(f);
    const QRect wiersz = okno.sg->CellRect(2, r);
    klik(okno.sg->viewport(), wiersz.center());
    ASSERT_EQ(okno.Wybrana(), f);
    okno.Refill();
    EXPECT_EQ(okno.Wybrana(), f) << "the clicked invoice is chosen again";
    // The point keeps the column of the earlier click but lies 60 pixels below the bottom of the
    // last row, in the empty part of the viewport.
    klik(okno.sg->viewport(), QPoint(wiersz.center().x(), okno.sg->CellRect(2, okno.sg->LastDataRow()).bottom() + 60));
    okno.Refill();
    EXPECT_NE(okno.Wybrana(), f) << "the forgotten invoice is not chosen again";
}

// The button and the column follow the fiscal option alone. The menu entry is shown by the same
// option, but it is enabled only when an invoice is chosen too.
TEST_F(AkcjeListyFakturTest, FiscalSwitchShowsTheButtonTheColumnAndTheMenuEntryTogether)
{
    struct Przypadek {
        const char* opis;
        bool fiskalizacja;
        bool zFaktura;
        bool przycisk, kolumna, menu;
    };
    // The last case tells the two conditions apart: with the option on and an empty store the
    // button and column are shown, and the menu entry is visible but disabled.
    const Przypadek przypadki[] = {
        {"switched off", false, true, false, false, false},
        {"switched on, an invoice chosen", true, true, true, true, true},
        {"switched on, no invoice", true, false, true, true, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // An earlier case may have switched fiscalising on, so the option is removed first and set
        // again only where the case asks for it.
        SprzedazUstawienia::wartosci.remove(144);
        if (p.fiskalizacja)
            drukarkaPrzezTcp(4999);
        // each case starts from an empty store: the list's grid makes its first invoice current
        const QString plik = BazaFaktur()->Plik();
        // The path has to be read before this, as it comes from the store being deleted. The store
        // is closed before its file is removed, and the next BazaFaktur() call then starts on a
        // new, empty one.
        delete BazaX1WgNumeru(BazaFakturNumer);
        QFile::remove(plik);
        if (p.zFaktura)
            zapisana(QStringLiteral("FV 1/2026"));
        // Built anew in each round, after the options and the store are set, so the window starts
        // from the state of its own case.
        TeFaktury okno;
        okno.show();
        if (p.zFaktura)
            wybierz(okno, {okno.Lista().value(0)});
        // The signal is raised by hand to let the window update its entries as it does before the
        // menu opens, without popping the menu up.
        Q_EMIT okno.pm->aboutToShow();
        EXPECT_EQ(!okno.bFiskalizuj->isHidden(), p.przycisk);
        EXPECT_EQ(okno.sg->IsColumnVisible(3), p.kolumna);
        EXPECT_EQ(okno.miFiskalizuj->isEnabled(), p.menu);
        EXPECT_EQ(okno.miFiskalizuj->isVisible(), p.fiskalizacja);
    }
}

TEST_F(AkcjeListyFakturTest, FiscalisingFromTheListRefusesAFiscalisedInvoiceAndKeepsAPrintedOne)
{
    // The test printer must be started first, since startTcp() returns the port that the options
    // need.
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    drukarkaPrzezTcp(drukarka.startTcp());
    TFaktura* juz = zapisana(QStringLiteral("FV 1/2026"));
    juz->SetZafiskalizowana(true);
    TFaktura* nowa = zapisana(QStringLiteral("FV 2/2026"));
    // Copied now because nowa dangles once the store is deleted below; the GUID is what finds the
    // same invoice again in the reopened store.
    const QString guid = nowa->sGUID();
    {
        // The window lives in its own block so that it is gone before the store, whose invoices
        // its grid shows, is deleted.
        TeFaktury okno;
        okno.show();
        wybierz(okno, {juz});
        okno.Fiskalizuj();
        ASSERT_EQ(komunikaty().size(), 1);
        EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Faktura była już fiskalizowana. \r\n"))) << komunikaty()[0].toStdString();
        EXPECT_TRUE(komunikaty()[0].contains(QStringLiteral("FV 1/2026")));
        EXPECT_EQ(drukarka.paragony(), 0);

        // Drops the refusal's message, so that the messages printed on a later failure belong to
        // the second attempt.
        ScriptedMessages::instance().clear();
        // the invoice's question, then the link's own
        ScriptedMessages::instance().answer({true, true});
        wybierz(okno, {nowa});
        // Counts the records in the store file itself, old versions of an invoice included, or
        // gives -1 when the file cannot be analysed. If the file held n records before, saving the
        // marks in one go gives n + 1, while two separate saves would give n + 2. A failed
        // analysis on both sides fails the test too, as -1 is not 0.
        auto rekordy = [] {
            TBazaX1Info info;
            return AnalizujPlikX1(BazaFaktur()->Plik(), info, 0) ? info.ZnalezionychRekordow : -1;
        };
        const int przed = rekordy();
        okno.Fiskalizuj();
        EXPECT_EQ(rekordy(), przed + 1) << "the receipt's marks are one version of the invoice";
        EXPECT_EQ(drukarka.paragony(), 1);
        EXPECT_TRUE(drukarka.bledy().isEmpty()) << drukarka.bledy().join(u'|').toStdString();
        ASSERT_TRUE(nowa->Zafiskalizowana()) << komunikaty().join(u'|').toStdString();
    }
    // The receipt stands on paper: the mark must be in the store file, not only in memory.
    delete BazaX1WgNumeru(BazaFakturNumer);
    TFaktura* zPliku = nullptr;
    // This BazaFaktur() call reads the invoices back from the file as new objects, so juz and nowa
    // must not be used from here on. Items of another type are skipped by the cast.
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); f && f->sGUID() == guid)
            zPliku = f;
    ASSERT_NE(zPliku, nullptr);
    EXPECT_TRUE(zPliku->Zafiskalizowana());
    EXPECT_FALSE(zPliku->NrParagonuFiskalnego().isEmpty());
}

TEST_F(AkcjeListyFakturTest, DemandsAndNotesComeFromTheReceivablesOrSayTheyAreMissing)
{
    // The three states of the receivables hook: not installed, installed but returning no number
    // because the editor was cancelled, and returning the number of the new document.
    enum class Hak { Brak, Odmowa, Dodaje };
    struct Przypadek {
        const char* opis;
        bool nota;
        Hak hak;
        // The complete list of messages expected. It is empty for a refusal, since a user who
        // cancelled the editor needs no notice.
        QStringList komunikaty;
    };
    const QList<Przypadek> przypadki = {
        {"demand without the receivables", false, Hak::Brak, {QStringLiteral("Wezwania do zapłaty nie są dostępne w tej wersji programu.")}},
        {"note without the receivables", true, Hak::Brak, {QStringLiteral("Noty odsetkowe nie są dostępne w tej wersji programu.")}},
        {"demand refused in its editor", false, Hak::Odmowa, {}},
        {"demand added", false, Hak::Dodaje,
         {QStringLiteral("Wezwanie do zapłaty zostało przygotowane. \r\nNumer: WZ/4/2026 do faktury FV 9/2026 \r\n"
                         "Wystawione wezwanie znajdziesz w module Wezwania do zapłaty.")}},
        {"note added", true, Hak::Dodaje,
         {QStringLiteral("Nota odsetkowa została przygotowana. \r\nNumer: WZ/4/2026 do faktury FV 9/2026 \r\n"
                         "Wystawioną notę znajdziesz w module Wezwania do zapłaty.")}},
    };
    TFaktura* f = zapisana(QStringLiteral("FV 9/2026"));
    TeFaktury okno;
    okno.show();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ScriptedMessages::instance().clear();
        QList<std::pair<TFaktura*, bool>> wywolania;
        // The lambda of the previous round refers to that round's case and call list, so it is
        // dropped before anything else can run it.
        WindykacjaFakturHooks.Przygotuj = nullptr;
        if (p.hak != Hak::Brak)
            WindykacjaFakturHooks.Przygotuj = [&wywolania, &p](TFaktura& d, bool nota) {
                wywolania << std::pair{&d, nota};
                // The returned number decides the outcome: WZ/4/2026 ends up in the message next
                // to the invoice's own number, and an empty string ends the action silently.
                return p.hak == Hak::Dodaje ? QStringLiteral("WZ/4/2026") : QString();
            };
        wybierz(okno, {f});
        if (p.nota)
            okno.NotaOdsetkowa();
        else
            okno.WezwanieDoZaplaty();
        EXPECT_EQ(komunikaty(), p.komunikaty);
        if (p.hak != Hak::Brak) {
            // One call with the very object chosen in the list, not a copy, and with the flag that
            // separates a note from a demand.
            ASSERT_EQ(wywolania.size(), 1);
            EXPECT_EQ(wywolania[0].first, f);
            EXPECT_EQ(wywolania[0].second, p.nota);
        }
    }
}

// The noun changes after 1 only among the counts tried: 1 dokumentu, but 3 dokumentów and 0
// dokumentów.
TEST(PytanieJPKTest, TheCountTakesItsNoun)
{
    EXPECT_EQ(PytanieEksportuJPK_FA(1), QStringLiteral("Eksport 1 dokumentu poza KSEF do JPK_FA(4)"));
    EXPECT_EQ(PytanieEksportuJPK_FA(3), QStringLiteral("Eksport 3 dokumentów poza KSEF do JPK_FA(4)"));
    EXPECT_EQ(PytanieEksportuJPK_FA(0), QStringLiteral("Eksport 0 dokumentów poza KSEF do JPK_FA(4)"));
}

TEST_F(AkcjeListyFakturTest, JpkExportsNeedAPeriodAndTheirWriterBeforeAnyQuestion)
{
    zapisana(QStringLiteral("FV 1/2026"));
    TeFaktury okno;
    okno.show();
    int eksportow = 0;
    // One counter serves both exports. It must stay at 0 in all the cases, including those where
    // the writer is installed but the period is missing.
    const auto pisz = [&eksportow](TwoxObjectList&, TDateTime, TDateTime) { ++eksportow; };
    struct Przypadek {
        const char* opis;
        bool okres;
        bool pisarz;
        void (TeFaktury::*akcja)();
        QString komunikat;
    };
    // Each case lacks exactly one thing. The first two have a writer and no period, so the message
    // must be about the period; the others have a period and no hook, so it must name the missing
    // module.
    const QList<Przypadek> przypadki = {
        {"JPK_FA for all dates", false, true, &TeFaktury::EksportJPK_FA, QStringLiteral("Konieczne jest wybranie okresu dat!")},
        {"JPK_V7M for all dates", false, true, &TeFaktury::EksportJPK_V7M, QStringLiteral("Konieczne jest wybranie okresu dat!")},
        {"JPK_FA without its writer", true, false, &TeFaktury::EksportJPK_FA,
         QStringLiteral("Eksport JPK_FA nie jest dostępny w tej wersji programu.")},
        {"JPK_V7M without its writer", true, false, &TeFaktury::EksportJPK_V7M,
         QStringLiteral("Eksport JPK_V7M nie jest dostępny w tej wersji programu.")},
        {"JPK_FA import without its reader", true, false, &TeFaktury::ImportJPK_FA,
         QStringLiteral("Import faktur z pliku JPK_FA nie jest dostępny w tej wersji programu.")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ScriptedMessages::instance().clear();
        // The window reads these through the Okres hook set in SetUp, and a pair of zeros is what
        // the list reports when no period is chosen.
        okresOd = p.okres ? QDateToDateTime(QDate(2026, 6, 1)) : 0;
        okresDo = p.okres ? QDateToDateTime(QDate(2026, 6, 30)) : 0;
        JPKFakturHooks = TJPKFakturHooks();
        if (p.pisarz)
            JPKFakturHooks.EksportJPK_FA = JPKFakturHooks.EksportJPK_V7M = pisz;
        // Closes a window that should not have opened, so a regression shows up as a count of 1
        // instead of a test that hangs in the modal loop.
        OdpowiedzOknu pytanie([](QWidget* w) { w->close(); });
        (okno.*p.akcja)();
        EXPECT_EQ(pytanie.otwarte, 0);
        EXPECT_EQ(komunikaty(), QStringList{p.komunikat});
        EXPECT_EQ(eksportow, 0);
    }
}

TEST_F(AkcjeListyFakturTest, JpkFaExportAsksWithTheCountAndSortsUpwardsWhenTicked)
{
    // The list holds the newest first, equal dates by number downwards.
    zapisana(QStringLiteral("FV 3/2026"), 10);
    // Two invoices share a date, to test the tie on numbers, and the highest number has the oldest
    // date, to show that the date comes first. Upwards this gives 3 (10 June), 1 and 2 (both 12
    // June), whereas sorting by number alone would give 1, 2, 3.
    zapisana(QStringLiteral("FV 1/2026"), 12);
    zapisana(QStringLiteral("FV 2/2026"), 12);
    TeFaktury okno;
    okno.show();
    struct Przypadek {
        const char* opis;
        bool ok;
        bool posortuj;
        QStringList numery;   // what the writer gets; empty: not called
    };
    const QList<Przypadek> przypadki = {
        {"in the list's order", true, false, {"FV 2/2026", "FV 1/2026", "FV 3/2026"}},
        {"sorted by date and number", true, true, {"FV 3/2026", "FV 1/2026", "FV 2/2026"}},
        {"cancelled", false, true, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QStringList dostal;
        TDateTime od = 0, do_ = 0;
        int wywolan = 0;
        JPKFakturHooks.EksportJPK_FA = [&](TwoxObjectList& lista, TDateTime o, TDateTime d) {
            ++wywolan;
            // The numbers are copied during the call, because the list is lent to the writer by
            // reference and nothing here keeps it alive afterwards.
            for (int i = 0; i < lista.Count(); ++i)
                dostal << dynamic_cast<TFaktura*>(lista.GetItem(i))->Numer();
            od = o;
            do_ = d;
        };
        QString pytanie;
        OdpowiedzOknu okienko([&](QWidget* w) {
            pytanie = w->windowTitle();
            auto* box = qobject_cast<TeWoxInputBox*>(w);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->cbBool[0], nullptr);
            // The box opens unticked in all three rounds, so the tick set in the second one is not
            // remembered for the third.
            EXPECT_FALSE(box->cbBool[0]->Checked());
            EXPECT_EQ(box->cbBool[0]->Caption(), QStringLiteral("Posortuj rosnąco wg daty i numeru"));
            box->cbBool[0]->SetChecked(p.posortuj);
            if (p.ok)
                box->accept();
            else
                box->reject();
        });
        okno.EksportJPK_FA();
        EXPECT_EQ(okienko.otwarte, 1);
        EXPECT_EQ(pytanie, QStringLiteral("Eksport 3 dokumentów poza KSEF do JPK_FA(4)"));
        EXPECT_EQ(wywolan, p.ok ? 1 : 0);
        EXPECT_EQ(dostal, p.numery);
        // After a cancelled box the writer was not called and both dates still hold their initial
        // 0, so there is nothing to compare.
        if (p.ok) {
            EXPECT_EQ(od, okresOd);
            EXPECT_EQ(do_, okresDo);
        }
    }
    // the list window keeps its own order
    EXPECT_EQ(okno.Lista().first()->Numer(), QStringLiteral("FV 2/2026"));
}

// One chosen invoice goes to its own formula editor through the hook, and several open the
// TeTowar_Ksiegowanie window for them all. The same checks run against the invoice list and the
// booking list.
TEST_F(AkcjeListyFakturTest, FormulaOfOneInvoiceIsItsOwnAndOfSeveralTheLinesWindowForAll)
{
    QList<TFaktura*> faktury{zapisana(QStringLiteral("FV 1/2026")), zapisana(QStringLiteral("FV 2/2026")),
                             zapisana(QStringLiteral("FV 3/2026"))};
    QList<TFaktura*> wlasne;
    // Records which invoice was passed and returns false, as when the user leaves the editor
    // without accepting.
    RegulyDokumentowHooks.OknoFormulKsiegowania = [&wlasne](TFaktura& f) {
        wlasne << &f;
        return false;
    };
    TeFaktury lista;
    lista.show();
    TeFaktury_Ksiegowanie ksiegowanie;
    ksiegowanie.show();
    // the booking list's rows by number
    const auto wierszKsiegowania = [&ksiegowanie](TFaktura* f) {
        // The row is looked up by the number shown in column 1, so the numbers in this test have
        // to be unique. The result is -1 when no row shows it.
        for (int r = ksiegowanie.sgK->FirstDataRow(); r <= ksiegowanie.sgK->LastDataRow(); ++r)
            if (ksiegowanie.sgK->GetCellText(1, r, true) == f->Numer())
                return r;
        return -1;
    };
    // Pairs the way of choosing invoices in a window with its formula action, so the loop below
    // needs to know nothing about the two windows.
    struct Okno {
        const char* opis;
        std::function<void(const QList<TFaktura*>&)> wybierz;
        std::function<void()> formula;
    };
    const QList<Okno> okna = {
        {"invoice list", [&](const QList<TFaktura*>& w) { wybierz(lista, w); }, [&] { lista.FormulaKsiegowania(); }},
        {"booking list",
         [&](const QList<TFaktura*>& w) {
             QList<int> wiersze;
             for (TFaktura* f : w)
                 wiersze << wierszKsiegowania(f);
             wybierzWiersze(ksiegowanie.sgK, wiersze);
         },
         [&] { ksiegowanie.FormulyKsiegowania(); }},
    };
    for (const Okno& o : okna) {
        SCOPED_TRACE(o.opis);
        wlasne.clear();
        // With equal dates the list runs 3, 2, 1, so this invoice is the middle row. A window that
        // ignored the choice and took its first or last row would hand over a different one.
        o.wybierz({faktury[1]});
        {
            // The block matters: this object has met no window, so its timer is still running and
            // would close the window expected below before the second object could read it.
            OdpowiedzOknu zadne([](QWidget* w) { w->close(); });
            o.formula();
            EXPECT_EQ(zadne.otwarte, 0);
        }
        EXPECT_EQ(wlasne, QList<TFaktura*>{faktury[1]});

        wlasne.clear();
        o.wybierz(faktury);
        QString tytul, wykaz;
        int tryb = -1;
        // Everything is copied out while the window is open, since it may no longer exist when
        // formula() returns. The reject() then ends the modal loop.
        OdpowiedzOknu okno([&](QWidget* w) {
            auto* f = qobject_cast<TeTowar_Ksiegowanie*>(w);
            ASSERT_NE(f, nullptr) << w->metaObject()->className();
            tytul = f->windowTitle();
            tryb = f->Tryb;
            wykaz = f->mLista->toPlainText();
            f->reject();
        });
        o.formula();
        EXPECT_EQ(okno.otwarte, 1);
        EXPECT_TRUE(wlasne.isEmpty());
        EXPECT_EQ(tryb, int(TeTowar_Ksiegowanie::tFaktury));
        EXPECT_EQ(tytul, QStringLiteral("Formuła księgowania dla listy faktur"));
        for (TFaktura* f : faktury)
            EXPECT_TRUE(wykaz.contains(f->Numer())) << wykaz.toStdString();
    }
}

TEST_F(AkcjeListyFakturTest, BookingListBooksThroughTheTaxHooksOrSaysWhichIsMissing)
{
    TFaktura* f = zapisana(QStringLiteral("FV 5/2026"));
    TeFaktury_Ksiegowanie okno;
    okno.show();
    ASSERT_EQ(okno.sgK->List().Count(), 1);
    okno.sgK->SetRow(okno.sgK->FirstDataRow());
    struct Przypadek {
        const char* opis;
        // Pointer to the hook the action should use; it serves below to tell which of the two
        // lists must receive the invoice.
        std::function<bool(TFaktura&)> TKsiegowanieFakturHooks::*hak;
        void (TeFaktury_Ksiegowanie::*akcja)();
        QString brak;
    };
    const QList<Przypadek> przypadki = {
        {"book", &TKsiegowanieFakturHooks::ZaksiegujDoKsiazki, &TeFaktury_Ksiegowanie::ZaksiegujDoKsiazki,
         QStringLiteral("Księgowanie do książki nie jest dostępne w tej wersji programu.")},
        {"VAT register", &TKsiegowanieFakturHooks::ZaksiegujDoVAT, &TeFaktury_Ksiegowanie::ZaksiegujDoVAT,
         QStringLiteral("Księgowanie do rejestru VAT nie jest dostępne w tej wersji programu.")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The previous round installed both hooks, so they are cleared to bring back the message
        // about the missing module.
        KsiegowanieFakturHooks = TKsiegowanieFakturHooks();
        ScriptedMessages::instance().clear();
        (okno.*p.akcja)();
        EXPECT_EQ(komunikaty(), QStringList{p.brak});

        // with the tax books: the chosen invoice goes to them, and only to this one
        ScriptedMessages::instance().clear();
        // Both hooks are installed whichever action runs, so an action that calls the wrong one,
        // or both, is caught by the list that should stay empty.
        QList<TFaktura*> ksiazka, vat;
        KsiegowanieFakturHooks.ZaksiegujDoKsiazki = [&ksiazka](TFaktura& d) { ksiazka << &d; return true; };
        KsiegowanieFakturHooks.ZaksiegujDoVAT = [&vat](TFaktura& d) { vat << &d; return true; };
        (okno.*p.akcja)();
        EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(u'|').toStdString();
        const QList<TFaktura*>& tu = p.hak == &TKsiegowanieFakturHooks::ZaksiegujDoKsiazki ? ksiazka : vat;
        const QList<TFaktura*>& tam = p.hak == &TKsiegowanieFakturHooks::ZaksiegujDoKsiazki ? vat : ksiazka;
        EXPECT_EQ(tu, QList<TFaktura*>{f});
        EXPECT_TRUE(tam.isEmpty());
    }
}

TEST_F(AkcjeListyFakturTest, SmsEntriesOfferTheChosenInvoicesTextForTheBuyersMobile)
{
    TFaktura* f = zapisana(QStringLiteral("FV 21/2026"));
    f->Nabywca()->Setkomorka(QStringLiteral("600 100 200"));
    TFaktura* zero = zapisana(QStringLiteral("FV 22/2026"));
    zero->Nabywca()->Setkomorka(QStringLiteral("600 100 201"));
    // Zero prices on all its lines leave this invoice with nothing to pay, which is the case where
    // a reminder has to be refused.
    for (int i = 0; i < zero->IlePozycji(); ++i)
        zero->Pozycja(i)->SetCena(Currency());
    TeFaktury okno;
    okno.show();
    struct Oferta {
        QString numer, tresc;
    };
    QList<Oferta> oferty;
    // This hook is a global that the fixture's TearDown does not touch, so the test keeps the old
    // one and puts it back at the end.
    const auto stary = MegaInputBoxHook;
    // the user sees the number and the text, and closes the box without sending
    MegaInputBoxHook = [&oferty](const QString&, const QString&, QString& numer, const QString&, QString& tresc) {
        oferty << Oferta{numer, tresc};
        return false;
    };
    struct Przypadek {
        const char* opis;
        TFaktura* faktura;
        void (TeFaktury::*akcja)();
        const char* numer;       // empty: refused before the box
        const char* poczatek;    // of the text or of the refusal
    };
    const Przypadek przypadki[] = {
        {"issue confirmation", f, &TeFaktury::SMSWystawienia, "600 100 200", "Wystawiono fakturę FV 21/2026"},
        {"payment reminder", f, &TeFaktury::SMSPrzypomnienia, "600 100 200", "Przypominamy o zaległości 22,29 zł faktura FV 21/2026"},
        {"reminder with nothing due", zero, &TeFaktury::SMSPrzypomnienia, "",
         "Nie mogę wysłać SMS o zaległości, nie ma nic do zapłaty!"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        oferty.clear();
        ScriptedMessages::instance().clear();
        wybierz(okno, {p.faktura});
        (okno.*p.akcja)();
        // An empty number marks the refusal case: the box must not have been offered, and the
        // expected opening is then looked for in the single message instead of in the text.
        if (*p.numer) {
            ASSERT_EQ(oferty.size(), 1);
            EXPECT_EQ(oferty[0].numer, QString::fromUtf8(p.numer));
            EXPECT_TRUE(oferty[0].tresc.startsWith(QString::fromUtf8(p.poczatek))) << oferty[0].tresc.toStdString();
        } else {
            EXPECT_TRUE(oferty.isEmpty());
            ASSERT_EQ(komunikaty().size(), 1);
            EXPECT_TRUE(komunikaty()[0].startsWith(QString::fromUtf8(p.poczatek))) << komunikaty()[0].toStdString();
        }
    }
    MegaInputBoxHook = stary;
}

TEST_F(AkcjeListyFakturTest, PaperCorrectionIsAddedToTheInvoicesStoreOnlyWhenItsEditorAccepts)
{
    TFaktura* f = zapisana(QStringLiteral("FV 31/2026"));
    f->SetMaBycKSEF(false);
    int pytan = 0;
    // Agrees to whatever question the correction asks and counts it; the total of 2 at the end
    // means one question per round, whether or not the editor accepted.
    RegulyDokumentowHooks.Zapytaj = [&pytan](TPytanieDokumentu&) {
        ++pytan;
        return true;
    };
    TeFaktury okno;
    okno.show();
    // The cancelled round has to come first: it must leave the store at 1 invoice, and the
    // accepted one then brings it to 2. The other way round the store would already hold 2.
    for (const bool przyjeta : {false, true}) {
        SCOPED_TRACE(przyjeta ? "accepted" : "cancelled");
        QList<TFaktura*> edytowane;
        bool korekta = false;
        // a cancelled correction is freed once the editor closes: it is looked at while open
        RegulyDokumentowHooks.OknoFakturyKlasycznej = [&edytowane, &korekta, przyjeta](TFaktura& d) {
            edytowane << &d;
            korekta = d.Korekta();
            return przyjeta;
        };
        wybierz(okno, {f});
        okno.PapierowaKorekta();
        ASSERT_EQ(edytowane.size(), 1);
        EXPECT_TRUE(korekta);
        EXPECT_EQ(BazaFaktur()->Count(), przyjeta ? 2 : 1);
        if (przyjeta) {
            // The object that was edited is itself found in the store, not a copy of it, so an
            // accepted correction passes into the store's hands.
            EXPECT_GE(BazaFaktur()->IndexOf(edytowane[0]), 0);
            EXPECT_EQ(okno.Wybrana(), edytowane[0]) << "the new correction is the chosen row";
            EXPECT_TRUE(f->BylaKorygowana());
        }
    }
    EXPECT_EQ(pytan, 2);
}

TEST_F(AkcjeListyFakturTest, NewInvoiceEntriesOpenTheEditorTheirCaptionNames)
{
    int ksef = 0, klasyczny = 0;
    // Checks the flag inside the hook, because it must already be set when the editor opens. Both
    // hooks return false, so each round ends as a cancelled editor and the store stays empty for
    // the next.
    RegulyDokumentowHooks.OknoFakturyKSEF = [&ksef](TFaktura& f) {
        ++ksef;
        EXPECT_TRUE(f.MaBycKSEF());
        return false;
    };
    RegulyDokumentowHooks.OknoFakturyKlasycznej = [&klasyczny](TFaktura& f) {
        ++klasyczny;
        EXPECT_FALSE(f.MaBycKSEF());
        return false;
    };
    TeFaktury okno;
    okno.show();
    struct Przypadek {
        const char* tekst;
        bool wKSEF;
    };
    const Przypadek przypadki[] = {
        {"Nowa faktura KSEF", true},
        {"VAT: faktura podstawowa", true},
        {"Tradycyjna faktura poza KSEF", false},
        {"Nowa faktura poza KSEF", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        // The captions are spread over two menus, so the list's context menu is searched first and
        // then the one behind the bInna button.
        QAction* a = akcjaMenu(okno.pm, QString::fromUtf8(p.tekst));
        if (!a)
            a = akcjaMenu(okno.bInna->menu(), QString::fromUtf8(p.tekst));
        ASSERT_NE(a, nullptr);
        ksef = klasyczny = 0;
        a->trigger();
        EXPECT_EQ(ksef, p.wKSEF ? 1 : 0);
        EXPECT_EQ(klasyczny, p.wKSEF ? 0 : 1);
        EXPECT_EQ(BazaFaktur()->Count(), 0) << "a cancelled editor stores nothing";
    }
}

// The number column marks a cloned and a corrected invoice: a clone stored after the list was
// filled is marked at the next fill, and so is a correction another workstation wrote.
TEST_F(AkcjeListyFakturTest, TheNumberMarksClonesAndCorrectionsStoredAfterTheListWasFilled)
{
    TFaktura* a = zapisana(QStringLiteral("FV 1/2026"));
    TFaktura* b = zapisana(QStringLiteral("FV 2/2026"));
    TeFaktury okno;
    okno.show();
    // the number under its header, with the glyph the grid draws before it
    auto numer = [&okno](TFaktura* f) {
        // An invoice that is not in the grid gives an empty string, which fails the comparison
        // with a readable difference.
        const int r = okno.sg->RowOfObject(f);
        if (r < okno.sg->FirstDataRow())
            return QString();
        int glif = 0;
        // A glyph of 0 means no mark and leaves the number bare; otherwise it is appended, so a
        // single comparison covers both, as in "FV 1/2026 #136".
        okno.sg->OnGetCellGlyph(okno.sg, 2, r, glif);
        return glif ? okno.sg->GetCellText(2, r, true) + QStringLiteral(" #%1").arg(glif) : okno.sg->GetCellText(2, r, true);
    };
    ASSERT_EQ(okno.sg->GetColumnHeader(2), QStringLiteral("numer"));
    EXPECT_EQ(numer(a), QStringLiteral("FV 1/2026"));

    auto klon = faktura();
    klon->SetNumer(QStringLiteral("FV 3/2026"));
    // The link is held by the clone, as the GUID of its source. Invoice a itself is not changed,
    // so its mark has to be worked out from the other invoices when the list is filled.
    klon->SetGUID_FakturyKlonowanej(a->sGUID());
    BazaFaktur()->AddItem(klon.release());
    okno.Refill();
    EXPECT_EQ(numer(a), QStringLiteral("FV 1/2026 #136"));
    EXPECT_EQ(numer(b), QStringLiteral("FV 2/2026"));

    {
        // A second store object on the same file plays the other workstation: what it adds reaches
        // the list only through the file. Its count of 3 confirms that a, b and the clone had
        // already been written there.
        std::unique_ptr<TBazaX1> drugie(TBazaX1::CreateNumer(0));
        drugie->SetPlik(BazaFaktur()->Plik());
        ASSERT_EQ(drugie->Count(), 3);
        auto korekta = faktura();
        korekta->SetNumer(QStringLiteral("FK 1/2026"));
        korekta->SetKorekta(true);
        korekta->SetGUID_FakturyKorygowanej(b->sGUID());
        drugie->AddItem(korekta.release());
        drugie->FreeAll();
    }
    // The refill has to pick up the record written through the other object. Invoice b then gets
    // the mark of a correction, 131, while a keeps the mark of a clone, 136.
    okno.Refill();
    EXPECT_EQ(numer(b), QStringLiteral("FV 2/2026 #131"));
    EXPECT_EQ(numer(a), QStringLiteral("FV 1/2026 #136"));
}

// In the main window's tabs the list is filled once when it opens and once when it comes to the
// front again, not once for each refresh the opening asks for.
TEST_F(AkcjeListyFakturTest, TheListInATabIsFilledOnceWhenItOpensOrComesToTheFront)
{
    // Exactly one invoice, so the number of WOkresie calls equals the number of fills.
    zapisana(QStringLiteral("FV 1/2026"));
    int wypelnien = 0;
    // asked once per invoice at each fill
    TeFaktury::WOkresie = [&wypelnien](TDateTime) {
        ++wypelnien;
        return true;
    };
    TwoxPageControl pc;
    pc.resize(1200, 700);
    pc.show();
    // Refreshes the active tab on a tab change, in addition to what showing the page may ask for
    // itself; the counts below check that such requests end in a single fill.
    pc.OnChange = [](TwoxPageControl* p) { p->RefillActive(); };
    // Gives index 0 something to switch to, so that the invoice list at index 1 can leave the
    // front and come back.
    pc.OpenForm<TwoxForm>(QStringLiteral("Start"));
    QApplication::processEvents();
    auto* okno = pc.OpenForm<TeFaktury>(QStringLiteral("Faktury"));
    ASSERT_NE(okno, nullptr);
    pc.RefillActive();   // the module's own refresh after opening
    EXPECT_EQ(wypelnien, 1);
    EXPECT_EQ(okno->sg->List().Count(), 1);
    pc.setCurrentIndex(0);
    QApplication::processEvents();
    // Reset only after the events of leaving the tab have run, so that the fill counted next
    // belongs to the return alone. It is checked with no event processing in between, so the list
    // must be filled by the time setCurrentIndex returns.
    wypelnien = 0;
    pc.setCurrentIndex(1);
    EXPECT_EQ(wypelnien, 1);
}

} // namespace
