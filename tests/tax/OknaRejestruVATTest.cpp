// The windows of the VAT register opened offscreen: "Miesiące VAT" makes the twelve months of
// its year, closes a month through the month's own operation and refuses to switch a closed
// month's settlement; the months grid marks JPK amounts that differ from the register's. The
// month window lists its entries by view with "brak" for missing data and colour marks, pulls
// documents in, clones, reverses and turns an entry into a full row; a correction month shows
// its correction data and refuses sorting. The JPK window fills the declaration grid, keeps
// the closed flag and the declared fields of a closed month read-only, writes the fiscal file
// of a closed month only, and records the reference number.
#include "PodatkiFixture.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "printing/ui/PanelWykres.h"
#include "registers/algoUslugiDanych.h"
#include "tax/ui/TeVAT.h"
#include "tax/ui/TeVAT_JPK.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxZasysanieKsiazki.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"

#include <QTabWidget>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabBar>

namespace {

// Fixture for the tests that open VAT windows offscreen. The hooks it resets are process-wide
// objects that tests fill with lambdas capturing their own locals by reference, so a hook
// surviving its test would point into a dead stack frame. The static helpers below read a grid
// through the objects behind its rows, so the tests need not depend on where a row stands.
class OknaRejestruVATTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resets here and in TearDown
        // run while whatever it provides still exists.
        PodatkiTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZapomnijDomyslnegoUzytkownika();
        // Assigning a default-constructed object clears all members at once, so a hook added to
        // the struct later is covered here without another line.
        MiesiacVATHooks = TMiesiacVATHooks();
        OknoJPKHooks = TOknoJPKHooks();
        // Just this one member is cleared; the rest of ZasysanieHooks is left as the base fixture
        // set it. With OknoVAT empty, the pull-in button takes its plain question path.
        ZasysanieHooks.OknoVAT = nullptr;
    }
    void TearDown() override
    {
        MiesiacVATHooks = TMiesiacVATHooks();
        OknoJPKHooks = TOknoJPKHooks();
        ZasysanieHooks.OknoVAT = nullptr;
        ZapomnijDomyslnegoUzytkownika();
        // The user store goes before the base TearDown, after the default user has been forgotten,
        // so that nothing remembered from this test outlives the store.
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        PodatkiTest::TearDown();
    }

    // The rows of a grid: the objects it lists, in order.
    static QList<TWoxBaseObject*> obiekty(TwoxGrid* g)
    {
        // Rows without an object are skipped, so an index into the result is not a grid row
        // number; use wierszObiektu() when a cell has to be read. size() is likewise the number of
        // listed objects, not RowCount().
        QList<TWoxBaseObject*> w;
        for (int r = 0; r < g->RowCount(); ++r)
            if (TWoxBaseObject* o = g->GetObject(r))
                w << o;
        return w;
    }
    // Gives the grid's own row number, the one GetCellText() takes, or -1 when the object is not
    // listed. Callers check for r >= 0 before reading a cell.
    static int wierszObiektu(TwoxGrid* g, TWoxBaseObject* o)
    {
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->GetObject(r) == o)
                return r;
        return -1;
    }
    // Calls the grid's colour handler directly, so nothing has to be painted. brush starts as an
    // invalid QColor and stays so unless the handler sets it, which is why isValid() being false
    // means "the grid's own colour".
    static QColor tlo(TwoxGrid* g, TWoxBaseObject* o, int kolumna)
    {
        QColor brush, font;
        bool b = false;
        QFont f;
        g->OnGetCellColor3(g, o, kolumna, false, brush, font, b, f);
        return brush;
    }
    // The months of a year the register holds (a January also makes the December before it,
    // whose declaration it carries on).
    static int miesiecyRoku(int rok)
    {
        // The cast skips records that are not VAT months, and RR() filters the year. Counting by
        // year rather than by Count() keeps a neighbouring year's December from spoiling the
        // result.
        int n = 0;
        for (int i = 0; i < BazaRejestruVAT()->Count(); ++i)
            if (auto* m = dynamic_cast<TMiesiacVAT*>(BazaRejestruVAT()->GetItem(i)); m && m->RR() == rok)
                ++n;
        return n;
    }
};

// ---- Months window ----

TEST_F(OknaRejestruVATTest, MiesiaceRokuSaTworzoneIZamykaneOperacjaMiesiaca)
{
    // The store must start empty, otherwise the twelve months counted below could have come from
    // the fixture and not from opening the window.
    ASSERT_EQ(ileMiesiecy(), 0);
    TeVAT okno;
    okno.show();
    // Delivers the events show() has queued before the test reads the grid.
    QApplication::processEvents();
    EXPECT_EQ(miesiecyRoku(2026), 12) << "a year without VAT data still gets its twelve months";
    ASSERT_EQ(obiekty(okno.sgMiesiace).size(), 12);
    EXPECT_TRUE(okno.bBFK->isVisibleTo(&okno)) << "the KSeF markings help belongs to 2026";
    // The list is in month order, so index 2 is the third month; the MM() check below confirms it
    // before the object is used.
    auto* marzec = dynamic_cast<TMiesiacVAT*>(obiekty(okno.sgMiesiace)[2]);
    ASSERT_TRUE(marzec);
    EXPECT_EQ(marzec->MM(), 3);
    // the summary is the chart panel of the year's months, made and loaded with the window
    // while its tab is still closed
    EXPECT_EQ(okno.pc->currentIndex(), 0);
    // An ASSERT, because the lines below dereference the panel. The same holds for the sizes
    // checked before Serie[0] and Kwoty are used.
    ASSERT_TRUE(okno.panel_);
    EXPECT_EQ(okno.panel_->Tytul(), QStringLiteral("Rejestr VAT za rok 2026 · według miesięcy"));
    ASSERT_EQ(okno.panel_->Dane.Serie.size(), 3);
    EXPECT_EQ(okno.panel_->Dane.Serie[0].Nazwa, QStringLiteral("należny od sprzedaży"));
    ASSERT_EQ(okno.panel_->Dane.Serie[0].Kwoty.size(), 12);
    EXPECT_FALSE(okno.panel_->Dane.BrakDanych);

    // another year: twelve more, the grid shows only that year's
    okno.belkaR->SetDataOd(EncodeDateTime(2025, 1, 1));
    // Both ends of the range are moved before Refill(), so the window is refilled once for a whole
    // calendar year, not for a half-changed range.
    okno.belkaR->SetDataDo(EncodeDateTime(2025, 12, 31));
    okno.Refill();
    EXPECT_EQ(okno.panel_->Tytul(), QStringLiteral("Rejestr VAT za rok 2025 · według miesięcy")) << "each refill loads the chart";
    EXPECT_EQ(miesiecyRoku(2025), 12);
    EXPECT_EQ(miesiecyRoku(2026), 12);
    for (TWoxBaseObject* o : obiekty(okno.sgMiesiace))
        EXPECT_EQ(dynamic_cast<TMiesiacVAT*>(o)->RR(), 2025);

    // closing refreshes the declaration first, then the month stays closed in its store
    okno.belkaR->SetDataOd(EncodeDateTime(2026, 1, 1));
    okno.belkaR->SetDataDo(EncodeDateTime(2026, 12, 31));
    okno.Refill();
    // The entry comes after the Refill, so the stored declaration fields do not know it yet. Kind
    // 8 with 1000 net and 230 tax belongs to fields 19 and 20; the values found there after
    // closing prove that ZamknijClick() refreshed them.
    wpis(marzec, 8, "1000", "230");
    okno.sgMiesiace->SelectObject(marzec);
    // Queues one "yes" for the question about the earlier month. The answer has to be in place
    // before the click, since the question is asked inside it.
    odpowiedzi({true});   // February is still open
    okno.ZamknijClick();
    EXPECT_TRUE(marzec->Zamkniety());
    EXPECT_EQ(marzec->PoleZapisane(20), Zl("230"));
    EXPECT_EQ(marzec->PoleZapisane(19), Zl("1000"));
    // The month is selected again and the click handler called by hand, so that the state of the
    // quarterly action is worked out anew for a month that is now closed.
    okno.sgMiesiace->SelectObject(marzec);
    okno.sgClick();
    EXPECT_FALSE(okno.aKwartalny->isEnabled()) << "a closed month's settlement cannot be switched";
}

// One case of the settlement switch. The expected return value is not stored: it follows from
// kwartalnyPo differing from kwartalnyPrzed, so a row cannot contradict itself.
struct PrzypadekKwartalu {
    const char* opis;
    bool zamkniety;
    bool kwartalnyPrzed;
    // An initializer_list does not own its elements. The arrays behind it live as long as the
    // local table built in the test, so a row must not be copied out of that function.
    std::initializer_list<bool> odpowiedzi;
    bool kwartalnyPo;
    const char* komunikat;   // a part of the last message
};

// Table test of the switch on open and closed months. Cases use separate months, January to May
// 2025, and set the starting flag themselves, so the outcome of one case does not decide the next.
TEST_F(OknaRejestruVATTest, PrzelaczenieRozliczeniaKwartalnego)
{
    const PrzypadekKwartalu przypadki[] = {
        {"a closed month refuses", true, false, {}, false, "Miesiąc jest zamknięty!"},
        {"a closed quarterly month refuses too", true, true, {}, true, "Miesiąc jest zamknięty!"},
        {"open, accepted: quarterly", false, false, {true}, true, "kwartalne"},
        {"open, accepted: back to monthly", false, true, {true}, false, "miesięczne"},
        {"open, declined: unchanged", false, false, {false}, false, "Wszystkie miesiące danego kwartału"},
    };
    int mm = 1;
    for (const PrzypadekKwartalu& p : przypadki) {
        TMiesiacVAT* m = miesiac(2025, mm++);
        // The starting flag is set before the month is closed, which lets the table include a
        // month that is both closed and quarterly.
        m->SetKwartalny(p.kwartalnyPrzed);
        // Sets the closed flag directly. No answers have been queued for this case yet, so the
        // setup must not ask a question.
        if (p.zamkniety)
            m->PubSetZamkniety(true);
        // Cleared after the setup, so that last() below can be nothing but a message from the
        // switch itself.
        PodatkiKomunikaty::instance().shown.clear();
        odpowiedzi(p.odpowiedzi);
        // A closed month aborts with an exception. An open one returns whether the setting
        // changed: accepted from false to true gives true, declined from false to false gives
        // false.
        if (p.zamkniety)
            EXPECT_THROW(PrzelaczRozliczenieKwartalne(*m), EAbort) << p.opis;
        else
            EXPECT_EQ(PrzelaczRozliczenieKwartalne(*m), p.kwartalnyPo != p.kwartalnyPrzed) << p.opis;
        EXPECT_EQ(m->Kwartalny(), p.kwartalnyPo) << p.opis;
        // Stops the test before last() is called on an empty list, which Qt does not allow.
        ASSERT_FALSE(pokazane().isEmpty()) << p.opis;
        EXPECT_TRUE(pokazane().last().text.contains(QString::fromUtf8(p.komunikat)))
            << p.opis << ": " << pokazane().last().text.toStdString();
    }
}

TEST_F(OknaRejestruVATTest, KolumnyJPKNiezgodneZRejestremSaZolteTylkoDlaMiesiecznego)
{
    TMiesiacVAT* maj = miesiac(2026, 5);
    TMiesiacVAT* kwiecien = miesiac(2026, 4);
    // May and April get the same entry and neither has its declaration updated, so both hold 0
    // stored against 23 in the register. The quarterly flag on April is then the difference
    // between them that matters for column 11.
    wpis(maj, 8, "100", "23");
    wpis(kwiecien, 8, "100", "23");
    kwiecien->SetKwartalny(true);
    TeVAT okno;
    okno.show();
    QApplication::processEvents();
    // The expected colours repeat the darkening by 1.05 with the fraction cut off: 255 / 1.05 =
    // 242.86 gives 242, 214 gives 203 and 74 gives 70. Rounding instead would give 243 and 204,
    // and the exact comparison would fail.
    const QColor zolty = QColor(int(0xFF / 1.05), int(0xD6 / 1.05), int(0x4A / 1.05));
    const QColor bialy = QColor(int(0xFF / 1.05), int(0xFF / 1.05), int(0xFF / 1.05));
    EXPECT_EQ(tlo(okno.sgMiesiace, maj, 11), zolty) << "stored 0, register 23";
    EXPECT_EQ(tlo(okno.sgMiesiace, maj, 12), bialy) << "no input tax on either side";
    EXPECT_EQ(tlo(okno.sgMiesiace, kwiecien, 11), bialy) << "a quarterly month is never marked";
    EXPECT_FALSE(tlo(okno.sgMiesiace, maj, 2).isValid()) << "columns outside 9..15 keep the grid's colour";
    // Carries the register's 23 into the stored field. Both sides now agree, so the same cell goes
    // from yellow to white without the window being refilled.
    maj->AktualizujPolaJPK();
    EXPECT_EQ(tlo(okno.sgMiesiace, maj, 11), bialy);

    // the due date: overdue in red, due within two weeks in navy, a paid tax plain
    auto pismo = [&](TMiesiacVAT* m) {
        // The counterpart of tlo() for the text colour: an invalid QColor coming back means the
        // handler chose no colour of its own. Column 17 holds the due date.
        QColor brush, font;
        bool b = false;
        QFont f;
        okno.sgMiesiace->OnGetCellColor3(okno.sgMiesiace, m, 17, false, brush, font, b, f);
        return font;
    };
    EXPECT_EQ(pismo(kwiecien), QColor(0xA6, 0x1A, 0x32)) << "due 25 May, today 15 June";
    EXPECT_EQ(pismo(maj), QColor(Qt::darkBlue)) << "due 25 June";
    EXPECT_FALSE(pismo(miesiac(2026, 9)).isValid()) << "due in October";
    // April stays overdue by date; the paid flag alone takes the red away.
    kwiecien->SetPodatekZaplacony(true);
    EXPECT_FALSE(pismo(kwiecien).isValid());
    const int r = wierszObiektu(okno.sgMiesiace, maj);
    ASSERT_GE(r, 0);
    // GetCellText() takes the column first and then the row.
    EXPECT_EQ(okno.sgMiesiace->GetCellText(17, r, true), QStringLiteral("2026-06-25"));
}

// The road of one month: March invoices, the year's months, the March month pulled in and
// closed from the months window, then the fiscal file written under the month's own name and
// shown; the closed month's settlement cannot be switched any more.
TEST_F(OknaRejestruVATTest, DrogaMiesiacaOdFakturDoPlikuFiskalnego)
{
    // The two invoices use different rates so that their taxes end up in different fields: 1000 at
    // 23 % gives 230 in field 20, and 200 at 8 % gives 16 in field 18.
    faktura(EncodeDateTime(2026, 3, 5), "1000");
    faktura(EncodeDateTime(2026, 3, 20), "200", "8", v7_p17_p18_kraj_stawka_8);
    QString zapisany;
    // This lambda plays the JPK writer. It writes a file just for a fiscal order with a name, and
    // keeps the path in zapisany, so the test can tell whether the window asked for the month's
    // own file.
    OknoJPKHooks.GenerujJPK_V7 = [&](TMiesiacVAT& mm, const TZlecenieJPK_V7& z, TWynikJPK_V7& w) {
        w.Wygenerowany = true;
        // Field 19 is read as stored, not as computed from the entries, so the text shows 1000
        // only if closing has refreshed the declaration.
        w.TrescXML = QStringLiteral("<P_19>%1</P_19>").arg(mm.PoleZapisane(19).toDouble());
        if (z.Fiskalny && !z.NazwaPliku.isEmpty()) {
            // The folder may not exist yet, and QFile::open() does not create missing folders.
            QDir().mkpath(QFileInfo(z.NazwaPliku).path());
            QFile f(z.NazwaPliku);
            // An ASSERT inside the lambda leaves just the lambda, not the test. If the file cannot
            // be opened, zapisany stays empty and the path comparison below fails as well.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(w.TrescXML.toUtf8());
            zapisany = z.NazwaPliku;
        }
    };
    TeVAT moduly;
    moduly.show();
    QApplication::processEvents();
    ASSERT_EQ(obiekty(moduly.sgMiesiace).size(), 12);
    auto* marzec = dynamic_cast<TMiesiacVAT*>(obiekty(moduly.sgMiesiace)[2]);
    ASSERT_TRUE(marzec && marzec->MM() == 3);

    // The month window works on the same month object as the months window, which is still open.
    // What one window changes, the other sees once it is refreshed.
    TeVAT_Miesiac okno;
    okno.UstawMiesiac(marzec);
    okno.FormShow();
    // Agrees to the question asked before pulling documents in.
    odpowiedzi({true});
    okno.bZassijClick();
    EXPECT_EQ(obiekty(okno.sg).size(), 2);
    // PoleWyliczone() is worked out from the entries, so it is right as soon as they are in;
    // PoleZapisane() changes when the declaration is updated.
    EXPECT_EQ(marzec->PoleWyliczone(20), Zl("230"));
    EXPECT_EQ(marzec->PoleWyliczone(18), Zl("16"));

    // The months window was filled before the invoices were pulled in, so it is refilled before
    // the month is selected and closed there.
    moduly.Refill();
    moduly.sgMiesiace->SelectObject(marzec);
    odpowiedzi({true});   // February is open
    moduly.ZamknijClick();
    ASSERT_TRUE(marzec->Zamkniety());
    // This window was opened while March was still open, so it has to be refreshed before its
    // buttons and actions can reflect the closing.
    okno.Odswiez();
    EXPECT_FALSE(okno.bNowyWiersz->isVisibleTo(&okno)) << "a closed month takes no new rows";
    EXPECT_FALSE(okno.aEdycja->isEnabled());

    TeVAT_JPK jpk;
    jpk.UstawMiesiac(marzec);
    jpk.FormShow();
    // Wiersze counts from zero, so index 7 is declaration row 8, the one holding fields 19 and 20.
    EXPECT_EQ(jpk.Wiersze[7].JPKNetto, Zl("1000")) << "closing refreshed the declaration";
    EXPECT_TRUE(jpk.Wiersze[7].ZgodneNetto());
    jpk.GenerujFiskalny(marzec->PlikFiskalny(), true, false, false);
    EXPECT_EQ(zapisany, marzec->PlikFiskalny());
    EXPECT_TRUE(marzec->JestPlikFiskalny());
    EXPECT_EQ(jpk.mFiskalnyJPK->toPlainText(), QStringLiteral("<P_19>1000</P_19>"));

    moduly.sgMiesiace->SelectObject(marzec);
    // The handler is called directly, past the disabled action, to show that the month itself is
    // guarded and not just its menu item.
    EXPECT_THROW(moduly.KwartalnyClick(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Miesiąc jest zamknięty!")));
    EXPECT_FALSE(marzec->Kwartalny());
}

// ---- Declaration rows ----

TEST_F(OknaRejestruVATTest, WierszeDeklaracji)
{
    // The order of steps creates the differences: both entries are carried into the stored fields,
    // then a second 100/8 entry arrives. The register now has 200/16 in the 8 % row against 100/8
    // stored, while the 23 % row still agrees.
    TMiesiacVAT* m = miesiac(2026, 5);
    wpis(m, 8, "1000", "230");
    wpis(m, 7, "100", "8");
    m->AktualizujPolaJPK();
    // stored 8 % differs from the register once a new entry comes
    wpis(m, 7, "100", "8");
    // Field 49 is entered by hand, with no register entry behind it, and the text set below
    // becomes the end of the label in row 37.
    m->UstawPoleZapisane(49, Zl("300"));
    m->SetMegaString(10, QStringLiteral("CIT"));
    const QList<TWierszDeklaracjiVAT> w = WierszeDeklaracjiVAT(*m);
    // Must hold before the fixed indexes below are used, the highest being 38.
    ASSERT_EQ(w.size(), 39);
    // The expected rows, numbered from 1 as in the declaration, hence the minus one when indexing
    // w. A field number of 0 means that the row has no field on that side, and such a side gets no
    // tick.
    struct {
        int wiersz, netto, vat;
        bool zgodneNetto, zgodneVAT;
        const char* opis;
    } oczekiwane[] = {
        {1, 10, 0, false, false, "Sprzedaż ZW"},   // both 0: no tick
        {7, 17, 18, false, false, "Sprzedaż 8%"},  // 200/16 against 100/8
        {8, 19, 20, true, true, "Sprzedaż 23%"},
        {21, 37, 0, true, false, "Razem podstawa opodatkowania (10+11+13+15+17+19+21+22+23+25+27+29+31)"},
        {31, 0, 49, false, true, "Zakup kasy fisk. do odliczenia"},   // the register column is the stored field
        {37, 0, 60, false, false, "61 Do zaliczenia CIT"},
        {39, 68, 69, false, false, "Suma korekt w P_15-P_20"},
    };
    for (const auto& o : oczekiwane) {
        const TWierszDeklaracjiVAT& r = w[o.wiersz - 1];
        EXPECT_EQ(r.PoleNetto, o.netto) << o.wiersz;
        EXPECT_EQ(r.PoleVAT, o.vat) << o.wiersz;
        EXPECT_EQ(r.ZgodneNetto(), o.zgodneNetto) << o.wiersz;
        EXPECT_EQ(r.ZgodneVAT(), o.zgodneVAT) << o.wiersz;
        EXPECT_EQ(r.Opis, QString::fromUtf8(o.opis)) << o.wiersz;
    }
    // Index 6 is row 7. The amounts are checked besides the missing tick, to show which column
    // holds the register's value and which the stored one.
    EXPECT_EQ(w[6].RejestrNetto, Zl("200"));
    EXPECT_EQ(w[6].JPKNetto, Zl("100"));
    EXPECT_EQ(w[30].RejestrVAT, Zl("300"));

    // the window's grid: one row per declaration row, under the headers, from the first on
    TeVAT_JPK okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    EXPECT_EQ(okno.sgDeklaracja->GetColumnHeader(1), QStringLiteral("Kolumna"));
    // Because the headers take the first grid row, grid row n shows declaration row n: row 8,
    // column 4 gives field 20.
    EXPECT_EQ(okno.sgDeklaracja->GetCellText(1, 1, true), QStringLiteral("10"));
    EXPECT_EQ(okno.sgDeklaracja->GetCellText(7, 1, true), QStringLiteral("Sprzedaż ZW"));
    EXPECT_EQ(okno.sgDeklaracja->GetCellText(4, 8, true), QStringLiteral("20"));
    EXPECT_EQ(okno.sgDeklaracja->GetCellText(7, 39, true), QStringLiteral("Suma korekt w P_15-P_20"));
}

// The tax office's contact data on "Pola dodatkowe": a malformed e-mail, phone or NIP is marked
// in its edit before it goes into the declaration; a well-formed one is not.
TEST_F(OknaRejestruVATTest, DaneDlaUrzeduOznaczaBledne)
{
    // The identifier services are a global object. It is saved here and put back at the end; the
    // checks in the loop are EXPECTs, so a failed one still lets the test reach that last line.
    const TUslugiIdentyfikatorow dawne = UslugiIdentyfikatorow;
    ZainstalujUslugiIdentyfikatorow();
    TeVAT_JPK okno;
    okno.UstawMiesiac(miesiac(2026, 5));
    okno.FormShow();
    // The NIP pair turns on the check digit. With weights 6,5,7,2,3,4,5,6,7 the digits 526025027
    // sum to 169, and 169 mod 11 = 4 matches the last digit. 123456789 sums to 230, and 230 mod 11
    // = 10, which no single digit can match.
    struct {
        TwoxEdit* pole;
        const char* zly;
        const char* dobry;
    } pola[] = {
        {okno.eEmailDlaUrzedu, "biuro@", "biuro@firma.pl"},
        {okno.eEmailDlaUrzedu, "biuro firma.pl", "jan.nowak@poczta.example.com"},
        {okno.eTelefonDlaUrzedu, "telefon", "+48 601 234 567"},
        {okno.eNIP, "1234567890", "5260250274"},
    };
    for (const auto& p : pola) {
        SCOPED_TRACE(p.pole->objectName().toStdString() + " " + p.zly);
        // The malformed text goes in first and the good one into the same edit after it, so the
        // test also proves that the mark is removed once the text is corrected.
        p.pole->setText(QString::fromUtf8(p.zly));
        EXPECT_TRUE(p.pole->HasError());
        p.pole->setText(QString::fromUtf8(p.dobry));
        EXPECT_FALSE(p.pole->HasError());
    }
    UslugiIdentyfikatorow = dawne;
}

// ---- Month window ----

TEST_F(OknaRejestruVATTest, WidokiMiesiacaIKomorkiBrak)
{
    TMiesiacVAT* m = miesiac(2026, 5);
    // Kinds 8 and 19 fall on opposite sides of the register: the first is listed under sales, the
    // second under purchases.
    TWpisVAT* sprzedaz = wpis(m, 8, "100", "23");
    TWpisVAT* zakup = wpis(m, 19, "50", "11.5");
    TWierszVAT* pustyNalezny = wiersz(m, {});
    pustyNalezny->SetWierszNaleznego(true);
    TWierszVAT* naliczony = wiersz(m, {{kv42, "10"}, {kv43, "2.3"}});
    naliczony->SetWierszNaliczonego(true);
    // The expected lists hold the objects themselves in the order they were added, so a view that
    // lists the right entries in a wrong order fails too.
    struct {
        int widok;
        QList<TWoxBaseObject*> lista;
    } widoki[] = {
        {0, {sprzedaz, zakup, pustyNalezny, naliczony}},
        {1, {sprzedaz, pustyNalezny}},   // a row by its side flag, whatever its amounts
        {2, {zakup, naliczony}},
    };
    TeVAT_Miesiac okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    for (const auto& w : widoki) {
        // Changing the tab is all the test does to refill the list. If the tab is already current,
        // Qt sends no change signal, so for view 0 the list filled by FormShow() has to be right
        // already.
        okno.tc->setCurrentIndex(w.widok);
        EXPECT_EQ(obiekty(okno.sg), w.lista) << "view " << w.widok;
    }
    // Back to the full view before the row is looked up, since a row number is valid just for the
    // view it was found in.
    okno.tc->setCurrentIndex(0);
    const int r = wierszObiektu(okno.sg, pustyNalezny);
    ASSERT_GE(r, 0);
    EXPECT_EQ(okno.sg->GetCellText(4, r, true), QStringLiteral("brak"));
    EXPECT_EQ(okno.sg->GetCellText(9, r, true), QStringLiteral("brak"));
    EXPECT_EQ(okno.sg->GetCellText(11, r, true), QStringLiteral("brak"));
    EXPECT_TRUE(okno.windowTitle().startsWith(QStringLiteral("VAT · maj 2026"))) << okno.windowTitle().toStdString();
    // Typing into the filter is enough to narrow the list; a text that matches nothing leaves no
    // objects, though the month still has its four entries.
    okno.eFiltr->setText(QStringLiteral("nic-takiego"));
    EXPECT_TRUE(obiekty(okno.sg).isEmpty());
    // the register's bar ends in the list's own panel over sg and pm: print, PDF, mail, table, more
    auto* panel = okno.findChild<TWoxPanelGrida*>(QStringLiteral("panelGrida"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Grid(), okno.sg);
    EXPECT_EQ(panel->Menu(), okno.pm);
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej})
        EXPECT_NE(panel->FindLabel(t), nullptr) << int(t);
}

TEST_F(OknaRejestruVATTest, KoloryKomorekRejestru)
{
    TMiesiacVAT* styczen = miesiac(2026, 1);
    TMiesiacVAT* luty = miesiac(2026, 2);
    // Builds a sales row with fixed amounts in which the NIP, the country and the KSeF marking
    // vary. Changing one of them per case ties the resulting colour to that value.
    auto wierszZ = [&](TMiesiacVAT* m, const char* nip, const char* kraj, bool bfk) {
        TWierszVAT* w = wiersz(m, {{kv19, "100"}, {kv20, "23"}});
        w->SetWierszNaleznego(true);
        w->SetNrKontrahenta(QString::fromLatin1(nip));
        w->SetKodKrajuISO(QString::fromLatin1(kraj));
        w->SetBFK(bfk);
        return w;
    };
    // Cases come in pairs that differ in one thing. The first two have the same digits,
    // 5260001246, with a correct check digit, so the dashes alone cause the amber. The two without
    // a KSeF marking differ in the month: February marks the cell, January does not.
    struct {
        const char* opis;
        TwoxWpisPodatkowy* wpis;
        TMiesiacVAT* miesiac;
        int kolumna;
        quint32 kolor;
    } przypadki[] = {
        {"NIP with dashes", wierszZ(luty, "526-000-12-46", "PL", true), luty, 11, kBursztynVAT},
        {"the same NIP without dashes", wierszZ(luty, "5260001246", "PL", true), luty, 11, kBialyVAT},
        {"no NIP with a country", wierszZ(luty, "brak", "DE", true), luty, 10, kBursztynVAT},
        {"no KSeF marking from February 2026", wierszZ(luty, "5260001246", "PL", false), luty, 6, kBursztynVAT},
        {"no KSeF marking in January is not checked", wierszZ(styczen, "5260001246", "PL", false), styczen, 6, kBialyVAT},
        {"a row of neither side", wiersz(luty, {{kv10, "5"}}), luty, 1, kBursztynVAT},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KolorKomorkiVAT(*p.wpis, *p.miesiac, p.kolumna), p.kolor) << p.opis;

    TWpisVAT* bezOznaczen = wpis(styczen, 8, "100", "23");
    // BFK is switched off first to get the amber cell, then DI is switched on for the same entry.
    // One of the markings is therefore enough to clear the colour in column 6.
    bezOznaczen->SetBFK(false);
    EXPECT_EQ(KolorKomorkiVAT(*bezOznaczen, *styczen, 6), kBursztynVAT) << "simple entries are checked in every month";
    bezOznaczen->SetDI(true);
    EXPECT_EQ(KolorKomorkiVAT(*bezOznaczen, *styczen, 6), kBialyVAT);
    TWpisVAT* fp = wpis(styczen, 8, "100", "23", QStringLiteral("FP"));
    EXPECT_EQ(KolorKomorkiVAT(*fp, *styczen, 3), kSzaroniebieskiVAT);
}

TEST_F(OknaRejestruVATTest, ZasysanieMiesiacaBezOknaZasysania)
{
    TMiesiacVAT* m = miesiac(2026, 5);
    // The invoice exists before the window opens, yet the list is empty afterwards: opening a
    // month pulls nothing in by itself.
    faktura(EncodeDateTime(2026, 5, 10), "100");
    TeVAT_Miesiac okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    EXPECT_TRUE(obiekty(okno.sg).isEmpty());
    odpowiedzi({false});
    okno.bZassijClick();
    EXPECT_EQ(m->IleWpisow(), 0) << "a declined question pulls nothing in";
    odpowiedzi({true});
    okno.bZassijClick();
    // An ASSERT, so the amounts are not judged when the number of entries is wrong. The invoice
    // for 100 at 23 % gives the 23 in field 20.
    ASSERT_EQ(m->IleWpisow(), 1);
    EXPECT_EQ(obiekty(okno.sg).size(), 1);
    EXPECT_EQ(m->PoleWyliczone(20), Zl("23"));

    // the pull-in window, when the program has one, is used instead
    int wywolan = 0;
    // The hook adds no entries; it counts its calls and checks that it was handed the window's own
    // month, not a copy.
    ZasysanieHooks.OknoVAT = [&](TMiesiacVAT& mm, TRodzajeZrodel) {
        ++wywolan;
        EXPECT_EQ(&mm, m);
        return true;
    };
    okno.bZassijClick();
    EXPECT_EQ(wywolan, 1);
    m->PubSetZamkniety(true);
    // The counter checked below stays at 1, so the closed month is refused before the pull-in
    // window is reached.
    EXPECT_THROW(okno.bZassijClick(), EAbort) << "a closed month pulls nothing in";
    EXPECT_EQ(wywolan, 1);
}

TEST_F(OknaRejestruVATTest, KlonStornoIPelnyWiersz)
{
    // The editors are replaced by answers: the entry editor accepts at once, and the row editor
    // returns przyjmijWiersz, captured by reference so the test can change its mind between two
    // clicks.
    RejestrVATHooks.EdytujWpis = [](TWpisVAT&) { return true; };
    bool przyjmijWiersz = false;
    RejestrVATHooks.EdytujWiersz = [&](TWierszVAT&) { return przyjmijWiersz; };
    TMiesiacVAT* maj = miesiac(2026, 5);
    TWpisVAT* w = wpis(maj, 8, "100", "23");
    TeVAT_Miesiac okno;
    okno.UstawMiesiac(maj);
    okno.FormShow();

    // These operations act on the entry selected in the grid, so the selection is set anew before
    // each click and not assumed to survive the previous one.
    okno.sg->SelectObject(w);
    odpowiedzi({true});
    okno.SklonujClick();
    TMiesiacVAT* czerwiec = miesiac(2026, 6);
    ASSERT_EQ(czerwiec->IleWpisow(), 1) << "the clone goes to the next month";
    EXPECT_TRUE(w->JestSklonowany());

    okno.sg->SelectObject(w);
    odpowiedzi({true});
    okno.WystornujClick();
    // The clone went to June, so May holds two entries here: the original and its reversal, at
    // index 1, with the tax negated from 23 to -23.
    ASSERT_EQ(maj->IleWpisow(), 2);
    auto* storno = dynamic_cast<TWpisVAT*>(maj->Wpisy()->GetItem(1));
    ASSERT_TRUE(storno);
    EXPECT_EQ(storno->VAT(), Zl("-23"));
    EXPECT_TRUE(w->JestWystornowany());
    EXPECT_EQ(obiekty(okno.sg).size(), 2);
    EXPECT_EQ(tlo(okno.sg, storno, 3), QColor::fromRgb(kSzaryVAT));

    // a full row refused in its editor leaves the entry unlinked
    TWpisVAT* drugi = wpis(maj, 8, "200", "46");
    okno.Odswiez();
    okno.sg->SelectObject(drugi);
    okno.SklonujJakoWierszClick();
    // Three entries: the original, its reversal and drugi. The refused row has left nothing behind
    // in the month, and the source entry is not marked as cloned.
    EXPECT_EQ(maj->IleWpisow(), 3);
    EXPECT_FALSE(drugi->JestSklonowany());
    przyjmijWiersz = true;
    okno.sg->SelectObject(drugi);
    okno.SklonujJakoWierszClick();
    ASSERT_EQ(maj->IleWpisow(), 4);
    auto* pelny = dynamic_cast<TWierszVAT*>(maj->Wpisy()->GetItem(3));
    ASSERT_TRUE(pelny);
    // The link is kept on both sides by GUID: the entry names its full row, and the row names the
    // entry it was made from. Changing one side alone would leave the pair inconsistent.
    EXPECT_EQ(drugi->GetGUID_Klonu(), pelny->sGUID());
    EXPECT_EQ(pelny->GetKlonDo(), drugi->sGUID());
    EXPECT_EQ(pelny->Kolumna(kv20), Zl("46"));
    okno.sg->SelectObject(pelny);
    EXPECT_THROW(okno.SklonujJakoWierszClick(), EAbort) << "a full row is no simple entry";
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Funkcja zapiszania jako Wiersz VAT dostępna jest wyłącznie dla wpisu VAT."));
}

TEST_F(OknaRejestruVATTest, MiesiacKorektyPokazujeDaneKorektyINieSortuje)
{
    // A correction can be made from a closed month, so January 2025 is closed first. The two
    // questions, one about closing and one about the correction, get their answers separately,
    // just before the step that asks.
    TMiesiacVAT* m = miesiac(2025, 1);
    wpis(m, 8, "100", "23");
    odpowiedzi({true});   // December 2024 is open
    m->Zamknij();
    ASSERT_TRUE(m->Zamkniety());
    odpowiedzi({true});
    auto* kopia = dynamic_cast<TMiesiacVAT*>(m->Koryguj());
    ASSERT_TRUE(kopia);
    // Mega string 11 is where the month keeps the reason for the correction, which the window
    // shows in mKorektaJPK.
    kopia->SetMegaString(11, QStringLiteral("Błędna stawka"));
    TeVAT_Miesiac okno;
    okno.UstawMiesiac(kopia);
    okno.FormShow();
    EXPECT_EQ(okno.korekta->Count(), 9);
    EXPECT_EQ(okno.mKorektaJPK->toPlainText(), QStringLiteral("Błędna stawka"));
    EXPECT_EQ(obiekty(okno.sg).size(), 1) << "the copy carries the entries";
    EXPECT_THROW(okno.SortujClick(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Sortowanie wpisów dla miesiąca będącego korektą nie jest możliwe."));

    // A second window on the original month: after the correction it is the copy that takes
    // changes, and the original is shown without the means to edit it.
    TeVAT_Miesiac przedKorekta;
    przedKorekta.UstawMiesiac(m);
    przedKorekta.FormShow();
    EXPECT_FALSE(przedKorekta.bNowyWiersz->isVisibleTo(&przedKorekta)) << "the corrected month cannot be edited";
    EXPECT_FALSE(przedKorekta.aEdycja->isEnabled());
}

// ---- JPK with declaration ----

TEST_F(OknaRejestruVATTest, ZamknietyMiesiacTylkoDoOdczytuWPolachDodatkowych)
{
    TMiesiacVAT* m = miesiac(2026, 3);
    TeVAT_JPK okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    ASSERT_EQ(okno.podsumowanie->Count(), 26);
    // Looks a property row up by name on each call, so the test depends neither on the order of
    // rows nor on row objects kept from before the month was closed.
    auto wiersz = [&](const QString& nazwa) -> TPS* {
        for (int i = 0; i < okno.podsumowanie->Count(); ++i)
            if (okno.podsumowanie->GetPS(i)->PropName() == nazwa)
                return okno.podsumowanie->GetPS(i);
        return nullptr;
    };
    for (const char* nazwa : {"Zamkniety"})
        EXPECT_TRUE(wiersz(QString::fromLatin1(nazwa))->ReadOnly__()) << "the closed flag is never ticked here";
    EXPECT_FALSE(wiersz(QStringLiteral("p49_ZakupKasyDoOdl"))->ReadOnly__());
    EXPECT_TRUE(okno.bZastosuj->isEnabled());
    EXPECT_EQ(okno.Wiersze.size(), 39);

    odpowiedzi({true});   // February is open
    okno.ZamknijMiesiacClick();
    ASSERT_TRUE(m->Zamkniety());
    // The same fields are asked again after closing; p49_ZakupKasyDoOdl was editable above, so its
    // change comes from the closing.
    for (const char* nazwa : {"Zamkniety", "p49_ZakupKasyDoOdl", "p54_Zwrot", "Kwartalny", "p61_DoZaliczeniaNaCo"})
        EXPECT_TRUE(wiersz(QString::fromLatin1(nazwa))->ReadOnly__()) << nazwa;
    for (const char* nazwa : {"jpk_Upo", "PodatekZaplacony"})
        EXPECT_FALSE(wiersz(QString::fromLatin1(nazwa))->ReadOnly__()) << nazwa << " is recorded after closing";
    EXPECT_FALSE(okno.bZastosuj->isEnabled());
    EXPECT_FALSE(okno.bAktualizujPola->isVisibleTo(&okno));
    // The button is hidden by now, but its handler still has to refuse when reached in another
    // way, and to say why.
    EXPECT_THROW(okno.bAktualizujPolaClick(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie możesz edytować danych w tym miesiącu.")));
}

TEST_F(OknaRejestruVATTest, FiskalnyTylkoZZamknietegoMiesiacaIPodNazwaPlikuMiesiaca)
{
    TMiesiacVAT* m = miesiac(2026, 3);
    wpis(m, 8, "1000", "230");
    // Orders are copied into the list as they reach the writer, so the test can count the calls
    // and check what the window asked for in each.
    QList<TZlecenieJPK_V7> zlecenia;
    OknoJPKHooks.GenerujJPK_V7 = [&](TMiesiacVAT& mm, const TZlecenieJPK_V7& z, TWynikJPK_V7& w) {
        zlecenia << z;
        w.Wygenerowany = true;
        // The Polish letters outside ASCII are there on purpose: a wrong encoding between the
        // writer and the text box would change them and fail the comparison.
        w.TrescXML = QStringLiteral("<JPK>%1 Żółć</JPK>").arg(mm.NazwaMiesiaca());
        if (!z.NazwaPliku.isEmpty()) {
            QDir().mkpath(QFileInfo(z.NazwaPliku).path());
            QFile f(z.NazwaPliku);
            if (f.open(QIODevice::WriteOnly))
                f.write(w.TrescXML.toUtf8());
        }
    };
    TeVAT_JPK okno;
    okno.UstawMiesiac(m);
    okno.FormShow();

    // The refusal is checked twice, through the button and through the method behind it, because
    // both can be called; the empty list of orders shows that neither got as far as the writer.
    EXPECT_THROW(okno.bFiskalnyJPKClick(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("nie jest zamknięty, nie można wygenerować fiskalnego JPK.")));
    EXPECT_THROW(okno.GenerujFiskalny(m->PlikFiskalny(), true, false, false), EAbort);
    EXPECT_TRUE(zlecenia.isEmpty()) << "an open month never reaches the writer for a fiscal file";

    // the draft stays in memory: silent, not fiscal
    okno.bBrudnopisJPKClick();
    ASSERT_EQ(zlecenia.size(), 1);
    EXPECT_TRUE(zlecenia[0].Cichy);
    EXPECT_FALSE(zlecenia[0].Fiskalny);
    EXPECT_TRUE(zlecenia[0].NazwaPliku.isEmpty());
    EXPECT_EQ(zlecenia[0].Wersja, jpkv7_v3);
    EXPECT_EQ(okno.mJPK->toPlainText(), QStringLiteral("<JPK>marzec 2026 Żółć</JPK>"));
    // The draft order carries no file name, and nothing may appear under the month's fiscal name
    // because of it.
    EXPECT_FALSE(QFileInfo::exists(m->PlikFiskalny()));

    odpowiedzi({true});
    okno.ZamknijMiesiacClick();
    ASSERT_TRUE(m->Zamkniety());
    okno.GenerujFiskalny(m->PlikFiskalny(), true, true, false);
    ASSERT_EQ(zlecenia.size(), 2);
    // Compare with the draft: the order is now fiscal, not silent, and carries the month's own
    // file name, which makes JestPlikFiskalny() true afterwards.
    EXPECT_TRUE(zlecenia[1].Fiskalny);
    EXPECT_FALSE(zlecenia[1].Cichy);
    EXPECT_EQ(zlecenia[1].Rodzaj, 1);
    EXPECT_EQ(zlecenia[1].NazwaPliku, m->PlikFiskalny());
    EXPECT_TRUE(m->JestPlikFiskalny());
    EXPECT_TRUE(QFileInfo(m->PlikFiskalny()).fileName().startsWith(QStringLiteral("JPK_V7M (3)_")))
        << m->PlikFiskalny().toStdString();
    EXPECT_EQ(okno.tcPliki->count(), 1);
    EXPECT_EQ(okno.mFiskalnyJPK->toPlainText(), QStringLiteral("<JPK>marzec 2026 Żółć</JPK>"));
}

TEST_F(OknaRejestruVATTest, BrudnopisBezPisarzaIPrzedPazdziernikiem2020)
{
    TMiesiacVAT* stary = miesiac(2020, 9);
    TeVAT_JPK okno;
    okno.UstawMiesiac(stary);
    okno.FormShow();
    // Some text is put in first, because an empty box after the click would prove nothing if it
    // had been empty before.
    okno.mJPK->setPlainText(QStringLiteral("stare"));
    PodatkiKomunikaty::instance().shown.clear();
    okno.bBrudnopisJPKClick();
    EXPECT_TRUE(okno.mJPK->toPlainText().isEmpty()) << "no JPK_V7 before October 2020, and no message";
    EXPECT_TRUE(pokazane().isEmpty());

    TeVAT_JPK nowe;
    // SetUp left the JPK hooks empty and this test sets none, so a month that does have JPK_V7
    // finds no writer. Unlike the old month, it aborts and tells the user.
    nowe.UstawMiesiac(miesiac(2026, 3));
    nowe.FormShow();
    PodatkiKomunikaty::instance().shown.clear();
    EXPECT_THROW(nowe.bBrudnopisJPKClick(), EAbort) << "without the writer the draft is not available";
    EXPECT_FALSE(pokazane().isEmpty());
}

TEST_F(OknaRejestruVATTest, NumerReferencyjnyZapisanyWMiesiacu)
{
    TMiesiacVAT* m = miesiac(2026, 3);
    TeVAT_JPK okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    // The number is given with spaces around it, as pasted text often has; the month must store it
    // trimmed, next to the date it came with.
    okno.ZapiszNumerReferencyjny(QStringLiteral(" 4c2d7f0b00000000 "), EncodeDateTime(2026, 4, 20));
    EXPECT_EQ(m->GetMegaString(13), QStringLiteral("4c2d7f0b00000000"));
    EXPECT_EQ(m->GetMegaDateTime(8), EncodeDateTime(2026, 4, 20));
    EXPECT_TRUE(TeVAT_JPK::AdresWysylkiJPK().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(TeVAT_JPK::AdresWysylkiJPK().endsWith(QStringLiteral("/jpk-client")));
}

// The keys of items in the month menu's submenus reach them: Ctrl+Down and Ctrl+Up move the
// focused entry ("Przesuń" » "W dół" / "W górę").
TEST_F(OknaRejestruVATTest, SkrotyPodmenuPrzesuwajaWpis)
{
    // The two entries are added in this order and differ in identity, so comparing pointers in
    // Wpisy() shows the move in the stored list, not just in the grid.
    TMiesiacVAT* maj = miesiac(2026, 5);
    TWpisVAT* pierwszy = wpis(maj, 8, "100", "23");
    TWpisVAT* drugi = wpis(maj, 8, "200", "46");
    TeVAT_Miesiac okno;
    okno.UstawMiesiac(maj);
    okno.FormShow();
    okno.sg->SelectObject(pierwszy);
    // Runs the menu item assigned to the key combination without sending a key event; a false
    // result would mean that no item was found for it.
    EXPECT_TRUE(okno.sg->RunMenuShortcut(QKeyCombination(Qt::ControlModifier, Qt::Key_Down)));
    EXPECT_EQ(maj->Wpisy()->GetItem(0), drugi);
    EXPECT_EQ(maj->Wpisy()->GetItem(1), pierwszy);
    // The entry is selected again before the second move, so Ctrl+Up acts on the same entry and
    // brings the list back to its first order.
    okno.sg->SelectObject(pierwszy);
    EXPECT_TRUE(okno.sg->RunMenuShortcut(QKeyCombination(Qt::ControlModifier, Qt::Key_Up)));
    EXPECT_EQ(maj->Wpisy()->GetItem(0), pierwszy);
}

} // namespace
