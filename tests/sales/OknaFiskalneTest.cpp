// The fiscal windows headless: the printer console against a printer peer, the receipt and
// report lists with their filters and colours, the report window and the analysis refusal.
#include "DrukarkaTestowa.h"
#include "SprzedazFixture.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxOkresy.h"
#include "core/woxStringList.h"
#include "sales/ui/woxOknaFiskalne.h"
#include "sales/woxLaczeFiskalne.h"
#include "sales/woxParagony.h"
#include "shell/woxSlowniki.h"
#include "shell/woxUstawieniaOkna.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "OdpowiedziOkien.h"
#include "store/woxBazaX1.h"
#include "store/woxPlikX1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// Fixture for the fiscal windows. The lists take their period test and filter text from static
// callbacks, so SetUp installs ones that let every document through and TearDown clears them
// again. A test fills the document stores first, then opens a window and reads its grid by header
// text through kolumna and komorka, so a moved column breaks no expectation.
class OknaFiskalneTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        // The callbacks are static and outlive the windows. With every date accepted and an empty
        // filter text, the row counts in the tests depend only on the documents added and on the
        // check boxes.
        TeParagony::WOkresie = [](TDateTime) { return true; };
        TeParagony::TekstFiltru = [] { return QString(); };
        TeFiskalne::WOkresie = [](TDateTime) { return true; };
        TeFiskalne::TekstFiltru = [] { return QString(); };
    }
    void TearDown() override
    {
        TeParagony::WOkresie = nullptr;
        TeParagony::TekstFiltru = nullptr;
        TeFiskalne::WOkresie = nullptr;
        TeFiskalne::TekstFiltru = nullptr;
        // SetUp does not set this one. A test that installs it relies on this line, which clears
        // it even when the test stops at a failed ASSERT.
        TeFiskalne::TypOkresu = nullptr;
        SprzedazTest::TearDown();
    }
    // an amount as the program's number format writes it
    static QString kw(const char* t) { return FormatAmount(KwotaS(t), 2); }
    // The column of a header, its `ktory`-th one where several share it ("VAT").
    static int kolumna(TwoxGrid* g, const char* naglowek, int ktory = 0)
    {
        // Starting at -1 makes the first search begin at column 0, and each further round begins
        // just after the last hit. With a header at columns 5 and 7, ktory 0 gives 5 and ktory 1
        // searches on from 6 and gives 7. A missing header gives -1 for ktory 0.
        int k = -1;
        for (int i = 0; i <= ktory; ++i)
            k = int(g->ColumnHeaders().indexOf(QString::fromUtf8(naglowek), k + 1));
        return k;
    }
    // The cell as shown under a header, in the list's `wiersz`-th row.
    static QString komorka(TwoxGrid* g, int wiersz, const char* naglowek, int ktory = 0)
    {
        // wiersz counts data rows from 0, so FirstDataRow is added to get past the grid's header
        // rows. A header that is not found yields a marker text instead of a read at column -1,
        // and the failed comparison then names the cause.
        const int k = kolumna(g, naglowek, ktory);
        return k < 0 ? QStringLiteral("(brak kolumny)") : g->GetCellText(k, g->FirstDataRow() + wiersz, false);
    }
    // Processes this thread's events until the condition holds or about 3 seconds pass. It returns
    // at once when the condition already holds and reports no timeout, so the expectation after
    // the call has to catch one.
    static void czekaj(const std::function<bool()>& warunek)
    {
        QElapsedTimer z;
        z.start();
        while (!warunek() && z.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(OknaFiskalneTest, TheConsoleTalksToThePrinterAndShowsWhatItReported)
{
    // Declared before the window, so the peer is destroyed after it and is still there while the
    // console closes.
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    opcja(144, true);
    opcja(219, true);
    opcja(183, QStringLiteral("127.0.0.1"));
    // The value returned by startTcp exists only once the peer is listening, so the options are
    // completed before the window is built and connects.
    opcja(206, QString::number(drukarka.startTcp()));
    TeFiskalizator okno;
    // isVisible is true only for a child of a shown window, so without show() the visibility check
    // on posnetStatusDrukarki would fail.
    okno.show();
    EXPECT_TRUE(okno.posnetStatusDrukarki->isVisible());
    EXPECT_FALSE(okno.novitusInfo->isVisible());
    okno.bPolacz->click();
    // The link changes state while events are being processed, so the test waits for the state
    // itself before it reads the label and the button.
    czekaj([&] { return okno.Lacze().Polaczone(); });
    EXPECT_EQ(okno.portState->text(), QStringLiteral("Połączony"));
    EXPECT_FALSE(okno.bPolacz->isEnabled());
    okno.posnetStatusDrukarki->click();
    czekaj([&] { return !okno.Lacze().Odpowiedz().isEmpty(); });
    // The log writes the escape byte as readable text. In the literal the doubled backslash stands
    // for one, so the expected line ends in <ESC> and a single backslash.
    EXPECT_TRUE(okno.mStatus->toPlainText().contains(QStringLiteral(">out> <ESC>P#v<ESC>\\")));
    EXPECT_TRUE(okno.lbIloscParagonow->text().startsWith(QStringLiteral("ilość paragonów: 41")));
    EXPECT_TRUE(okno.lbStawki[0]->text().contains(QStringLiteral("23.00")));
    EXPECT_TRUE(okno.mSockData->toPlainText().contains(QStringLiteral("numer_unikatowy=ABC12345678")));
    okno.bWyczysc->click();
    EXPECT_TRUE(okno.mSockData->toPlainText().isEmpty());
    okno.bRozlacz->click();
    czekaj([&] { return !okno.Lacze().Polaczone(); });
    EXPECT_TRUE(okno.bPolacz->isEnabled());
}

// A document fiscalised as the program does it runs in the console, shown while it works: the
// traffic and the values the printer reported are on screen when the result is announced, and
// the console goes afterwards, also when the printer stays silent.
TEST_F(OknaFiskalneTest, FiscalisationRunsInTheConsoleShownWhileItWorks)
{
    // The hook tables are global. They are copied before the windows are registered, so that the
    // end of the test can put them back for the tests that follow.
    const TParagonyHooks paragony = ParagonyHooks;
    const TUstawieniaOknaHooks ustawienia = UstawieniaOknaHooks;
    ZarejestrujOknaFiskalne();
    // One peer that answers, where the run must succeed, and one that stays silent, where it must
    // fail.
    struct Przypadek {
        DrukarkaTestowa::Tryb tryb;
        bool zafiskalizowana;
    } const przypadki[] = {{DrukarkaTestowa::Tryb::Posnet, true}, {DrukarkaTestowa::Tryb::Cicha, false}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zafiskalizowana);
        // The limits are global too, so each round starts from the defaults and then changes only
        // Status, which keeps the wait for the silent peer bounded by a known value.
        LimityFiskalizacji() = TLaczeFiskalne::TLimity();
        LimityFiskalizacji().Status = 500;
        DrukarkaTestowa drukarka(p.tryb);
        opcja(144, true);
        opcja(219, true);
        opcja(183, QStringLiteral("127.0.0.1"));
        opcja(206, QString::number(drukarka.startTcp()));
        auto f = faktura();
        linia(*f, "Kreda", "1", "10", "23");
        // what the user sees of the console while the run goes on
        QString log, wartosci;
        // FiskalizujDokument returns only when the run is over and the console is gone, so its
        // texts can be read only from inside the run. The timer fires whenever the run processes
        // events and overwrites both copies, leaving the last state seen.
        QTimer podglad;
        podglad.setInterval(5);
        QObject::connect(&podglad, &QTimer::timeout, [&] {
            // The cast gives null for other kinds of window, and a hidden console is skipped, so
            // the copies prove that the text was really on screen.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* k = qobject_cast<TeFiskalizator*>(w); k && k->isVisible()) {
                    log = k->mStatus->toPlainText();
                    wartosci = k->mSockData->toPlainText();
                }
        });
        podglad.start();
        // The answer is queued in advance because the call below blocks and leaves the test no
        // moment to reply.
        ScriptedMessages::instance().answer({true});
        // Stays false when the run ends in EAbort, so an abort and a plain false count alike as
        // not fiscalised.
        bool wynik = false;
        try {
            wynik = FiskalizujDokument(*f, false);
        } catch (const EAbort&) {
        }
        podglad.stop();
        EXPECT_EQ(wynik, p.zafiskalizowana);
        EXPECT_TRUE(log.contains(QStringLiteral(">out> <ESC>P#v<ESC>\\"))) << log.toStdString();
        if (p.zafiskalizowana)
            EXPECT_TRUE(wartosci.contains(QStringLiteral("numer_unikatowy=ABC12345678"))) << wartosci.toStdString();
        QCoreApplication::processEvents();
        // Hidden windows are among the top-level widgets as well, so a console that was merely
        // hidden and not destroyed fails here.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TeFiskalizator*>(w), nullptr) << "the console is freed after the run";
    }
    // The rounds use EXPECT and not ASSERT, so a failed check still reaches these lines and the
    // global state is restored.
    LimityFiskalizacji() = TLaczeFiskalne::TLimity();
    OknoFiskalizacjiHook = nullptr;
    ParagonyHooks = paragony;
    UstawieniaOknaHooks = ustawienia;
}

// The receipt's payment form and category and the report's GTU are picked from the program's
// dictionaries, not typed free.
TEST_F(OknaFiskalneTest, ReceiptAndReportFieldsPickFromTheirDictionaries)
{
    UtworzSlowniki();
    TParFiskalny paragon;
    TRaportFiskalny raport;
    // the windows go before the dictionaries they point to
    {
        TeParagon oknoParagonu(paragon);
        TeFiskalny oknoRaportu(raport);
        const struct {
            const char* pole;
            QLineEdit* edycja;
            TSlownik* slownik;
        } przypadki[] = {
            {"Forma płatności", oknoParagonu.eFormaPlatnosci, SlownikWgNazwy(QStringLiteral("Formy platnosci"))},
            {"Kategoria", oknoParagonu.eKategoria, SlownikWgNazwy(QStringLiteral("Faktury-Kategorie"))},
            {"GTU", oknoRaportu.eGTU, SlownikGTU()},
        };
        for (const auto& p : przypadki) {
            SCOPED_TRACE(p.pole);
            ASSERT_NE(p.slownik, nullptr);
            // The windows expose these fields as QLineEdit, while the dictionary belongs to
            // TwoxEdit, so the cast also checks that the richer field was used.
            auto* e = qobject_cast<TwoxEdit*>(p.edycja);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Slownik(), static_cast<T_Slownik*>(p.slownik));
        }
        // A new report starts with the code RO without anyone setting it.
        EXPECT_EQ(oknoRaportu.eGTU->text(), QStringLiteral("RO"));
    }
    ZwolnijSlowniki();
}

TEST_F(OknaFiskalneTest, TheReceiptListShowsLettersSchemesAndOnlyFiscalOnes)
{
    auto* fiskalny = TParFiskalny::CreateZNIP(QStringLiteral("5260250274"));
    fiskalny->SetNumer(QStringLiteral("PAR 1"));
    // The price is gross: 2 x 6.15 = 12.30, which at 23% splits into 10.00 net and 2.30 VAT, the
    // figures expected below. The other receipt's 5.25 at 5% gives 5.00 net.
    linia(*fiskalny, "Zeszyt", "2", "6.15", "23");
    fiskalny->SetZafiskalizowana(true);
    BazaParagonow()->AddItem(fiskalny);
    auto* zwykly = new TParagon();
    zwykly->SetNumer(QStringLiteral("PAR 2"));
    linia(*zwykly, "Chleb", "1", "5.25", "5");
    BazaParagonow()->AddItem(zwykly);

    TeParagony okno;
    okno.show();
    ASSERT_EQ(okno.sg->DataRowCount(), 2);
    EXPECT_EQ(okno.sg->ColCount(), 20);
    // The column is hidden but still counted and found by its header, which lets the check box at
    // the end simply show it.
    EXPECT_FALSE(okno.sg->IsColumnVisible(kolumna(okno.sg, "ruchy")));
    // The list's order is not assumed: rf is the row of PAR 1, and with exactly two rows 1 - rf is
    // the other.
    const int rf = komorka(okno.sg, 0, "numer") == QLatin1String("PAR 1") ? 0 : 1;
    EXPECT_EQ(komorka(okno.sg, rf, "fiskalizacja"), QStringLiteral("✓"));
    EXPECT_EQ(komorka(okno.sg, rf, "schemat"), QStringLiteral("paragon NIP (faktura upr.)"));
    EXPECT_EQ(komorka(okno.sg, rf, "23%"), kw("10.00"));
    EXPECT_EQ(komorka(okno.sg, rf, "VAT"), kw("2.30"));
    EXPECT_EQ(komorka(okno.sg, rf, "brutto"), kw("12.30"));
    EXPECT_EQ(komorka(okno.sg, 1 - rf, "fiskalizacja"), QStringLiteral("niefiskalny"));
    EXPECT_EQ(komorka(okno.sg, 1 - rf, "5%"), kw("5.00"));
    // SetRow takes a grid row, not a data row, hence the offset. Selecting the receipt fills the
    // lower grid with its single line.
    okno.sg->SetRow(okno.sg->FirstDataRow() + rf);
    ASSERT_EQ(okno.sgDolny->DataRowCount(), 1);
    EXPECT_EQ(komorka(okno.sgDolny, 0, "litera"), QStringLiteral("A"));
    okno.cbTylkoFiskalne->setChecked(true);
    ASSERT_EQ(okno.sg->DataRowCount(), 1);
    EXPECT_EQ(komorka(okno.sg, 0, "numer"), QStringLiteral("PAR 1"));
    okno.cbRuchy->setChecked(true);
    EXPECT_TRUE(okno.sg->IsColumnVisible(kolumna(okno.sg, "ruchy")));
}

// Both lists hold their amounts as amounts: a click on a header sorts them by value (9 before
// 10, not as texts), the footer sums each amount column, and "data" sorts as dates.
TEST_F(OknaFiskalneTest, TheListsSortAmountsByValueAndSumThemInTheFooter)
{
    const TDateTime dzis = Date();
    for (const char* brutto : {"10.00", "9.00"}) {
        auto* p = new TParFiskalny();
        p->SetNumer(QStringLiteral("PAR ") + QString::fromLatin1(brutto));
        linia(*p, "Zeszyt", "1", brutto, "23");
        // The smaller amount gets the earlier date, so the two sorts below can be told apart by
        // where the 9.00 row lands.
        p->SetDataWystawienia(QString::fromLatin1(brutto) == QLatin1String("9.00") ? dzis - 10 : dzis - 2);
        BazaParagonow()->AddItem(p);
    }
    for (const char* netto : {"100", "9"}) {
        auto* r = new TRaportFiskalny();
        r->SetNumer(QStringLiteral("RO/") + QString::fromLatin1(netto));
        r->SetNetto22_23(KwotaS(netto));
        r->SetData(QString::fromLatin1(netto) == QLatin1String("9") ? dzis - 10 : dzis - 2);
        BazaRaportowFiskalnych()->AddItem(r);
    }
    TeParagony paragony;
    paragony.show();
    TeFiskalne raporty;
    // This list is filled by Refill and never shown, so its sorting and footer are checked without
    // a visible window.
    raporty.Refill();
    struct Przypadek {
        TwoxGrid* sg;
        const char* kwota;
        const char* mniejsza;
        const char* suma;
    };
    for (const Przypadek& c : {Przypadek{paragony.sg, "brutto", "9.00", "19.00"}, Przypadek{raporty.sg, "netto razem", "9.00", "109.00"}}) {
        SCOPED_TRACE(c.kwota);
        ASSERT_EQ(c.sg->DataRowCount(), 2);
        const int k = kolumna(c.sg, c.kwota);
        // Rules out a missing header, which would give -1, and column 0.
        ASSERT_GT(k, 0);
        // False as the second argument puts the smallest value first. The footer must show 10 + 9
        // = 19 for the receipts and 100 + 9 = 109 for the reports.
        ASSERT_TRUE(c.sg->SortByColumn(k, false, false));
        EXPECT_EQ(komorka(c.sg, 0, c.kwota), kw(c.mniejsza));
        EXPECT_TRUE(c.sg->FooterText(k).contains(kw(c.suma))) << c.sg->FooterText(k).toStdString();
        // the earlier date first, whatever the texts of the days
        const int data = kolumna(c.sg, "data");
        // True reverses the direction: the later date comes first, so the 9.00 row, dated ten days
        // back, moves from row 0 to row 1.
        ASSERT_TRUE(c.sg->SortByColumn(data, true, false));
        EXPECT_EQ(komorka(c.sg, 1, c.kwota), kw(c.mniejsza));
        EXPECT_TRUE(c.sg->FooterText(data).isEmpty());
    }
    EXPECT_NE(paragony.panelGrida, nullptr);
    EXPECT_NE(raporty.panelGrida, nullptr);
}

TEST_F(OknaFiskalneTest, TheReportListMarksAReportThatIsNoRO)
{
    auto* ro = new TRaportFiskalny();
    ro->SetNumer(QStringLiteral("RO/1"));
    ro->SetNetto22_23(KwotaS("100"));
    ro->SetVAT22_23(KwotaS("23"));
    // The exempt amount raises the net total to 100 + 50 = 150 and adds no VAT, which stays at 23.
    ro->SetNettoZW(KwotaS("50"));
    BazaRaportowFiskalnych()->AddItem(ro);
    auto* inny = new TRaportFiskalny();
    inny->SetNumer(QStringLiteral("X/2"));
    inny->SetGTU(QStringLiteral("FP"));
    BazaRaportowFiskalnych()->AddItem(inny);
    TeFiskalne okno;
    okno.Refill();
    TwoxGrid* g = okno.sg;
    ASSERT_EQ(g->DataRowCount(), 2);
    EXPECT_EQ(g->ColCount(), 16);
    const int gtu = kolumna(g, "GTU");
    // Calls the grid's colour handler directly with a white background and returns what the
    // handler leaves there, so white means the cell was not marked.
    auto tlo = [g, gtu](int r, bool wybrany) {
        QColor brush(Qt::white), pisak(Qt::black);
        bool sciemnij = false;
        QFont font;
        g->OnGetCellColor3(g, g->GetObject(g->FirstDataRow() + r), gtu, wybrany, brush, pisak, sciemnij, font);
        return brush;
    };
    for (int r = 0; r < 2; ++r) {
        const bool jestRO = komorka(g, r, "GTU") == QLatin1String("RO");
        // One check serves both rows in either order: the marking colour must appear exactly when
        // the code is not RO.
        EXPECT_EQ(tlo(r, false) == QColor(255, 214, 74), !jestRO);
        EXPECT_EQ(tlo(r, true), QColor(Qt::white)) << "a selected cell keeps the selection's colour";
        if (jestRO) {
            EXPECT_EQ(komorka(g, r, "netto razem"), kw("150.00"));
            EXPECT_EQ(komorka(g, r, "VAT razem"), kw("23.00"));
        }
    }
    // the analysis is for whole months only
    TeFiskalne::TypOkresu = [] { return int(tzInnaData); };
    EXPECT_THROW(okno.bAnalizatorFiskalnyClick(), EAbort);
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Analiza fiskalna dostępna jest wyłącznie za pełne miesiące!"));
}

TEST_F(OknaFiskalneTest, TheReportWindowWritesTheNineAmountsBack)
{
    TRaportFiskalny r;
    TeFiskalny okno(r);
    // The fields are addressed by position below: 0 and 4 feed the net total and 6 only the gross
    // one, giving 100 + 50 = 150 and 150 + 23 = 173.
    ASSERT_EQ(okno.kwoty.size(), 9);
    okno.kwoty[0]->setText(kw("100.00"));
    okno.kwoty[4]->setText(QStringLiteral("50"));
    okno.kwoty[6]->setText(QStringLiteral("23"));
    // The bad text sits in the last field on purpose. The gross total still being zero afterwards
    // shows that the valid fields before it were not written either.
    okno.kwoty[8]->setText(QStringLiteral("x"));
    EXPECT_THROW(okno.bOKClick(), EAbort);
    EXPECT_EQ(r.RazemBrutto(), Currency());
    // An empty amount is accepted and adds nothing to the totals.
    okno.kwoty[8]->setText(QString());
    okno.bOKClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(r.RazemNetto(), KwotaS("150"));
    EXPECT_EQ(r.RazemBrutto(), KwotaS("173"));
}

// A report changed from its list is stored once, as one version in the reports' store, with the
// two dates of the window; an unreadable date is refused and changes nothing.
TEST_F(OknaFiskalneTest, AReportEditedFromItsListIsStoredOnceWithItsDates)
{
    const auto hook = ParagonyHooks.OknoRaportu;
    // Opens the real edit window modally, and only an accepted dialog reports a change back to the
    // list.
    ParagonyHooks.OknoRaportu = [](TRaportFiskalny& raport) {
        TeFiskalny edytor(raport);
        return edytor.exec() == QDialog::Accepted;
    };
    auto* r = new TRaportFiskalny();
    r->SetNumer(QStringLiteral("RO/7"));
    r->SetData(EncodeDateTime(2026, 6, 1, 0));
    BazaRaportowFiskalnych()->AddItem(r);
    // Counts the records in the store's file, or gives -1 when the file cannot be analysed. Each
    // saved version is a record of its own, so one edit must raise the count by exactly one.
    auto rekordy = [] {
        TBazaX1Info info;
        return AnalizujPlikX1(BazaRaportowFiskalnych()->Plik(), info, 0) ? info.ZnalezionychRekordow : -1;
    };
    TeFiskalne okno;
    okno.Refill();
    ASSERT_EQ(okno.sg->DataRowCount(), 1);
    okno.sg->SetRow(okno.sg->FirstDataRow());
    const int przed = rekordy();
    {
        // exec blocks inside the click, so the user's actions are handed over beforehand and run
        // once the dialog is open. A failed ASSERT here leaves only the lambda, not the test.
        OdpowiedziOkien odpowiedzi({[](QWidget* w) {
            auto* o = qobject_cast<TeFiskalny*>(w);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->eData->text(), QStringLiteral("2026-06-01"));
            o->eData->setText(QStringLiteral("2026-06-14"));
            o->cbZwrot->setChecked(true);
            o->eDataZwrotu->setText(QStringLiteral("2026-06-15"));
            o->kwoty[0]->setText(QStringLiteral("100"));
            o->eUwagi->setText(QStringLiteral("zwrot kredy"));
            o->bOKClick();
        }});
        okno.bZmien->click();
        // Zero left means that the edit window really opened and took the scripted answer.
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0);
    }
    ParagonyHooks.OknoRaportu = hook;
    EXPECT_EQ(rekordy(), przed + 1);
    // The pointer added to the store shows the new dates, so the list edits that very object and
    // not a detached copy.
    EXPECT_DOUBLE_EQ(r->Data(), EncodeDateTime(2026, 6, 14, 0));
    EXPECT_DOUBLE_EQ(r->DataZwrotu(), EncodeDateTime(2026, 6, 15, 0));

    TRaportFiskalny inny;
    TeFiskalny zly(inny);
    // A day and month without a year. The report is not in any store, and its return date must
    // keep the initial 0.
    zly.eDataZwrotu->setText(QStringLiteral("15.06"));
    EXPECT_THROW(zly.bOKClick(), EAbort);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Nieprawidłowa data: 15.06")));
    EXPECT_DOUBLE_EQ(inny.DataZwrotu(), 0);
}
