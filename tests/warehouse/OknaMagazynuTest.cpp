// The warehouse windows offscreen: the goods picker (letter tab of the filter, the label of
// ticked goods and services, a duplicate, confirming with an empty list), the movement windows
// (manual movements, the module's link tabs, the placeholder row of a document) and the
// stock update window's rows.
#include "MagazynFixture.h"
#include "KomorkiSiatki.h"
#include "OdpowiedziOkien.h"

#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "documents/woxDokumentyWybor.h"
#include "platform/Clock.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxZamowienia.h"
#include "documents/ui/TeZamowienie.h"
#include "store/woxNumerowanie.h"
#include "store/woxBazaX1.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxLabelPanel.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "ui/WoxBelkaFiltrujaca.h"

#include <QStringList>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace {

// Types into the goods picker's filter and waits for the pause after which the list refills.
void wpiszFiltr(TeTowary_Wybierz& okno, const QString& tekst)
{
    // The text goes in first because the pause runs from the edit; moving the clock before it
    // would leave the whole pause still to wait.
    okno.eFiltr->setText(tekst);
    // the pause is measured on the program clock, which the fixture holds still
    platform::Clock::advance(okno.eFiltr->ChangeTimerInterval());
    // The limit of 5 seconds uses real time, since the program clock stands still and could never
    // end the loop. It stops a timer that keeps running from hanging the whole run.
    QElapsedTimer czas;
    czas.start();
    while (okno.eFiltr->ChangeTimerRunning() && czas.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, while SetUp and
// TearDown stay those of MagazynTest.
class OknaMagazynuTest : public MagazynTest {};

// The picker's warehouse tabs are the warehouses in use, as the goods list shows them: the
// goods store with its one item, and no tab for the goods store's empty, unnamed files
// ("Towary0" …); its grid has the popup for a new goods item or service.
TEST_F(OknaMagazynuTest, WyborTowarowZakladkiMagazynowIPopup)
{
    towar(QStringLiteral("Łyżka"), "5");
    TeTowary_Wybierz okno;
    // No document is passed, so the picker has no numbering series to follow and offers goods and
    // services alike.
    okno.Ustaw(nullptr, twWszystko, false);
    okno.show();
    QStringList zakladki;
    for (int i = 0; i < okno.ts->count(); ++i)
        zakladki << okno.ts->tabText(i);
    // An assertion that ends the test, because the next check reads zakladki[0] and an empty list
    // has no such element.
    ASSERT_EQ(zakladki.size(), 1) << zakladki.join(QLatin1Char('|')).toStdString();
    // The tab may carry the number of items after the name, so both spellings pass.
    EXPECT_TRUE(zakladki[0] == QStringLiteral("Towary") || zakladki[0] == QStringLiteral("Towary · 1")) << zakladki[0].toStdString();
    for (const QString& z : zakladki)
        EXPECT_FALSE(z.startsWith(QStringLiteral("Towary0"))) << z.toStdString();
    // The popup is read through its actions below, so a null menu has to end the test here.
    ASSERT_NE(okno.pm, nullptr);
    QStringList pozycje;
    for (QAction* a : okno.pm->actions())
        pozycje << a->text();
    // the window's two beside the grid's own items ("Funkcje obiektu", "Tabela"…)
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Nowy towar..."))) << pozycje.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Nowa usługa..."))) << pozycje.join(QLatin1Char('|')).toStdString();
    // The menu must also hang on the grid: the actions could all exist and still not open with a
    // right click.
    EXPECT_EQ(okno.sg->PopupMenu, okno.pm);
}

// "Kolumny" opens the grid's column chooser; with a document the caption names its numbering
// series and the series' price type.
TEST_F(OknaMagazynuTest, WyborTowarowKolumnyITytulDokumentu)
{
    towar(QStringLiteral("Łyżka"), "5");
    // The document is not stored; the picker only borrows it, so dok is declared before okno and
    // outlives it.
    auto dok = dokument(TWZ::StaticClass());
    TeTowary_Wybierz okno;
    okno.Ustaw(dok.get(), twWszystko, false);
    okno.show();
    // The series comes from those the fixture created in SetUp. The title is then put together
    // from this same object, so the test does not depend on how the series is called.
    TNumerowanie* n = dok->GetNumerowanie();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Wybierz towary i usługi · ") + n->Nazwa() + QStringLiteral(" · ") + n->NazwaTypuCeny());
    ASSERT_NE(okno.bKolumny, nullptr);
    EXPECT_EQ(okno.bKolumny->Caption(), QStringLiteral("Kolumny"));
    TwoxGrid* pokazana = nullptr;
    // The hook is global and the lambda points to a local variable, so the former hook goes back
    // right after the click. No assertion that could leave the test stands between the two
    // assignments.
    const auto dawny = TableWindowHook;
    TableWindowHook = [&pokazana](TwoxGrid* g, TWoxBaseObject*) { pokazana = g; };
    okno.bKolumny->Click();
    TableWindowHook = dawny;
    EXPECT_EQ(pokazana, okno.sg);
}

// The single choice: a double click closes the picker, the array holds that one item.
TEST_F(OknaMagazynuTest, WyborTowarowPojedynczyDoTablicy)
{
    TTowar* lyzka = towar(QStringLiteral("Łyżka"), "5");
    towar(QStringLiteral("Widelec"), "3");
    // Starts with two null entries on purpose: the result must be the chosen item alone, which
    // shows that the call replaces the old content and does not append to it.
    QVector<TTowar*> tablica{nullptr, nullptr};
    bool zamknieta = false;
    {
        // The picker is modal, so the test acts from this handler, which gets the window while
        // WybierzTowaryTablica is still waiting. An ASSERT inside leaves only the lambda, not the
        // test.
        OdpowiedziOkien odp({[&zamknieta, lyzka](QWidget* w) {
            auto* okno = qobject_cast<TeTowary_Wybierz*>(w);
            ASSERT_NE(okno, nullptr);
            // The row is found by its item, not by position, so the test does not rely on the
            // order of the list.
            for (int i = 0; i < okno->IleWierszy(); ++i)
                if (okno->TowarWiersza(i) == lyzka)
                    okno->DodajWiersz(i);
            // Read inside the handler, straight after the pick, to show that the choice itself
            // closed the window and not the end of the call.
            zamknieta = !okno->isVisible();
        }});
        EXPECT_TRUE(WybierzTowaryTablica(nullptr, twWszystko, true, tablica));
    }
    EXPECT_TRUE(zamknieta) << "a double click of a single choice closes the window";
    EXPECT_EQ(tablica, QVector<TTowar*>{lyzka});
}

// The picker's grid numbers its rows itself, the prices and stock are values under their
// headers: they sort as numbers, and a service or an empty stock reads as words.
TEST_F(OknaMagazynuTest, WyborTowarowCenyIStanySaLiczbami)
{
    // The three prices are chosen to tell numbers from texts: 9, 12.5 and 100 ascend as numbers,
    // while as texts "100" would come first. The stocks 5 and 40 do the same for the last column,
    // where "5" as a text stands above "40".
    TTowar* lyzka = towar(QStringLiteral("Łyżka"), "5");
    lyzka->SetCena(Ilo("12.5"));
    TTowar* widelec = towar(QStringLiteral("Widelec"), "40");
    widelec->SetCena(Ilo("9"));
    TTowar* montaz = towar(QStringLiteral("Montaż"), "0", true);
    montaz->SetCena(Ilo("100"));
    TeTowary_Wybierz okno;
    okno.Ustaw(nullptr, twWszystko, false);
    okno.show();
    ASSERT_EQ(okno.IleWierszy(), 3);
    QStringList naglowki;
    for (int c = 0; c < okno.sg->ColCount(); ++c)
        naglowki << okno.sg->GetCellText(c, 0, true);
    EXPECT_EQ(naglowki, (QStringList{QStringLiteral("LP"), QStringLiteral("KOD"), QStringLiteral("INDEKS"), QStringLiteral("NAZWA"),
                                     QStringLiteral("JM"), QStringLiteral("CENA"), QStringLiteral("STAN")}));
    // Reads a column from top to bottom in the order now shown. Amounts may contain a no-break
    // space, which becomes a plain one here so that they compare equal to the literals below.
    const auto kolumna = [&](int c) {
        QStringList w;
        for (int i = 0; i < okno.IleWierszy(); ++i)
            w << okno.sg->GetCellText(c, okno.sg->RowOfDataIndex(i), true).replace(QChar(0xA0), QLatin1Char(' '));
        return w;
    };
    ASSERT_TRUE(okno.sg->SortByColumn(5, false, false));
    EXPECT_EQ(kolumna(3), (QStringList{QStringLiteral("Widelec"), QStringLiteral("Łyżka"), QStringLiteral("Montaż")}))
        << "as texts \"100\" came before \"12,50\" and \"9\"";
    EXPECT_EQ(kolumna(5), (QStringList{QStringLiteral("9,– zł"), QStringLiteral("12,50 zł"), QStringLiteral("100,– zł")}));
    // Descending by stock: 40, then 5, then the service, whose cell holds a word and no quantity.
    ASSERT_TRUE(okno.sg->SortByColumn(6, true, false));
    EXPECT_EQ(kolumna(6).first(), widelec->IloscStr());
    EXPECT_EQ(kolumna(6).last(), QStringLiteral("usługa"));
    // The last grid row is the footer, which lies below the data rows that IleWierszy counts.
    EXPECT_EQ(okno.sg->GetCellText(5, okno.sg->RowCount() - 1, true), QString()) << "prices of different goods add up to nothing";
    // TowarWiersza must follow the sorted order. If it kept the order of adding, row 0 would be
    // the spoon and a double click would pick the wrong item.
    EXPECT_EQ(okno.TowarWiersza(0), widelec);
}

// Follows one picker through its whole work: the filter moves the letter tab, rows go to the check
// list, a tick is taken away, and the label counts only what is still ticked.
TEST_F(OknaMagazynuTest, WyborTowarowLiteraIOpis)
{
    TTowar* lyzka = towar(QStringLiteral("Łyżka"), "5");
    TTowar* widelec = towar(QStringLiteral("Widelec"), "0");
    TTowar* montaz = towar(QStringLiteral("Montaż"), "0", true);
    TeTowary_Wybierz okno;
    okno.Ustaw(nullptr, twWszystko, false);
    okno.show();
    ASSERT_EQ(okno.IleWierszy(), 3);
    // The tab comes from the first letter of the filter with its Polish mark removed, so "łyżka"
    // goes to L and "Żółw" to Z although no item begins so. A digit or an x ends on "*".
    const struct {
        const char* filtr;
        const char* litera;
    } litery[] = {{"łyżka", "L"}, {"9", "*"}, {"Żółw", "Z"}, {"xylofon", "*"}};
    for (const auto& p : litery) {
        wpiszFiltr(okno, QString::fromUtf8(p.filtr));
        EXPECT_EQ(okno.tsLitery->tabText(okno.tsLitery->currentIndex()), QString::fromLatin1(p.litera)) << p.filtr;
    }
    wpiszFiltr(okno, QStringLiteral("łyżka"));
    ASSERT_EQ(okno.IleWierszy(), 1);
    EXPECT_EQ(okno.TowarWiersza(0), lyzka);
    // The list now holds one row. Emptying the filter has to bring back all three, or the loop
    // below would ask for rows that do not exist.
    wpiszFiltr(okno, QString());
    EXPECT_EQ(okno.tsLitery->currentIndex(), 0) << "an emptied filter goes back to \"*\"";
    ASSERT_EQ(okno.IleWierszy(), 3);
    for (int i = 0; i < 3; ++i)
        okno.DodajWiersz(i);
    // The item is added while the window is open, so the rows must be rebuilt before it can be
    // found. Its index is looked up, because a rebuilt list may place it between the others.
    TTowar* drugiTowar = towar(QStringLiteral("Talerz"), "1");
    okno.Refiff();
    for (int i = 0; i < okno.IleWierszy(); ++i)
        if (okno.TowarWiersza(i) == drugiTowar)
            okno.DodajWiersz(i);
    // Widelec unticked: 2 goods (Łyżka, Talerz) and 1 service.
    for (int i = 0; i < okno.lista->count(); ++i)
        if (okno.lista->item(i)->text() == widelec->Nazwa())
            okno.lista->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(okno.lbWybrano->text(), QStringLiteral("Wybrano 2 towary i 1 usługę"));
    // Four entries are in the list and one is unticked. The unticked one stays visible but is left
    // out of the result, so 4 - 1 = 3.
    EXPECT_EQ(okno.Zaznaczone().size(), 3);
    EXPECT_TRUE(okno.Zaznaczone().contains(montaz));
    ScriptedMessages::instance().clear();
    // All four items are already in the list, so row 0 is a duplicate whichever item it shows. The
    // refusal must leave the count at 4.
    okno.DodajWiersz(0);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Ten towar już został dodany do listy!"));
    EXPECT_EQ(okno.lista->count(), 4);
}

// A click on a row shows the item's own data beside the grid: its name and price, not the
// record's store class, GUID or version marks.
TEST_F(OknaMagazynuTest, WyborTowarowOpisBezNazwWewnetrznych)
{
    TTowar* lyzka = towar(QStringLiteral("Łyżka"), "5");
    lyzka->SetCena(Ilo("12.5"));
    TeTowary_Wybierz okno;
    okno.Ustaw(nullptr, twWszystko, false);
    okno.show();
    ASSERT_EQ(okno.IleWierszy(), 1);
    // Focus alone is not the click under test, so the handler is called by hand after the row is
    // made current. The assertion before the call ends the test if no handler is set.
    okno.sg->FocusCell(3, okno.sg->RowOfDataIndex(0), true);
    ASSERT_TRUE(okno.sg->OnClick);
    okno.sg->OnClick(okno.sg);
    const QString opis = okno.mProps->toPlainText();
    EXPECT_TRUE(opis.contains(QStringLiteral("Łyżka"))) << opis.toStdString();
    // Compared without regard to case, so a label such as "Guid" would be caught too. The item's
    // own GUID value is in the list as well, in case it were shown without a label.
    for (const QString& wewnetrzne : QStringList{QStringLiteral("TBazaX1"), QStringLiteral("GUID"), QStringLiteral("znacznik"), lyzka->sGUID()})
        EXPECT_FALSE(opis.contains(wewnetrzne, Qt::CaseInsensitive)) << wewnetrzne.toStdString() << "\n" << opis.toStdString();
}

// Covers which rows a mode offers, how the mode is chosen for a document, and what "Gotowe"
// returns when nothing was ticked.
TEST_F(OknaMagazynuTest, WyborTowarowRodzajeIPustaLista)
{
    towar(QStringLiteral("Łyżka"), "5");
    towar(QStringLiteral("Widelec"), "0");
    towar(QStringLiteral("Montaż"), "0", true);
    // One item in stock, one at zero and one service: all three for twWszystko, spoon and fork for
    // twTowary, the spoon alone for twDostepne, and the service alone for twUslugi.
    const struct {
        int tryb;
        int wierszy;
    } przypadki[] = {{twWszystko, 3}, {twTowary, 2}, {twDostepne, 1}, {twUslugi, 1}};
    for (const auto& p : przypadki) {
        // A fresh window for each mode, so no filter, tab or tick carries over from the case
        // before.
        TeTowary_Wybierz okno;
        okno.Ustaw(nullptr, p.tryb, false);
        okno.show();
        EXPECT_EQ(okno.IleWierszy(), p.wierszy) << p.tryb;
    }
    MagUstawienia::wartosci[93] = true;   // available goods only
    // With the setting on, twTowary is narrowed to twDostepne for an invoice and also when there
    // is no document. A PZ brings goods in, so an item at zero must stay available to it, and a
    // false last argument leaves the mode unchanged.
    std::unique_ptr<TFaktura> f = dokument();
    EXPECT_EQ(TrybWyboruDla(twTowary, f.get(), true), twDostepne) << "a sales document";
    EXPECT_EQ(TrybWyboruDla(twTowary, nullptr, true), twDostepne);
    std::unique_ptr<TFaktura> pz = dokument(TPZ::StaticClass());
    EXPECT_EQ(TrybWyboruDla(twTowary, pz.get(), true), twTowary) << "a receipt takes goods out of stock too";
    EXPECT_EQ(TrybWyboruDla(twTowary, f.get(), false), twTowary);
    // Confirming with an empty list takes the current row; with neither, an empty list.
    TeTowary_Wybierz okno;
    okno.show();
    // No item matches this text, so there is neither a tick nor a current row to fall back on. The
    // window still closes as accepted, so a caller has to expect an empty list.
    wpiszFiltr(okno, QStringLiteral("xylofon"));
    okno.bGotoweClick();
    EXPECT_TRUE(okno.Zaznaczone().isEmpty());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    // A second window without a filter has a current row. Nothing is ticked, so that one row
    // becomes the result.
    TeTowary_Wybierz zBiezacym;
    zBiezacym.show();
    zBiezacym.bGotoweClick();
    ASSERT_EQ(zBiezacym.Zaznaczone().size(), 1);
    EXPECT_EQ(zBiezacym.Zaznaczone().first(), zBiezacym.TowarWiersza(zBiezacym.sg->CurrentDataIndex()));
}

// Enters movements by hand for an item whose stock has gone below zero. The suggested quantity
// brings it back to zero: 3 for a stock of -3, and 0 when the stock is positive.
TEST_F(OknaMagazynuTest, RuchRecznyTowaru)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "0");
    // Changing the quantity of a stored item writes a movement, which is the one row the window
    // shows at first. The start quantity of "0" wrote none.
    a->SetIlosc(Ilo("-3"));
    EXPECT_EQ(DomyslnaIloscRecznego(a->Ilosc()), Ilo("3"));
    EXPECT_EQ(DomyslnaIloscRecznego(Ilo("4")), Currency());
    TeRuchy_Towaru okno(a->sGUID());
    EXPECT_EQ(WierszeSiatki(okno.sg), 1);
    // The answer is queued before the call because the question is asked inside it. A refusal
    // comes back as a null pointer, so callers must check the result.
    ScriptedMessages::instance().answer({false});
    EXPECT_EQ(okno.DopiszRecznie(QStringLiteral("spis"), true, Currency(), QString(), QString()), nullptr);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Na pewno dodać ruch zerowy?"));
    EXPECT_EQ(WierszeSiatki(okno.sg), 1) << "\"Nie\" adds nothing";
    // A quantity other than zero raises no question. The stock goes from -3 to 0, and the window
    // shows the new movement without a separate refill.
    TRuch* r = okno.DopiszRecznie(QStringLiteral("spis"), true, Ilo("3"), QStringLiteral("RW/7"), QStringLiteral("RW"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(a->Ilosc(), Currency());
    EXPECT_EQ(WierszeSiatki(okno.sg), 2);
    EXPECT_EQ(r->OpisTrybu(), QStringLiteral("ręczny"));
    EXPECT_EQ(r->NumerDokumentu(), QStringLiteral("RW/7"));
    EXPECT_EQ(KomorkaSiatki(okno.sg, 0, QStringLiteral("+ przyszło")), QStringLiteral("3")) << "newest first";
}

// Prepares one movement for each of the four link tabs: item and document both found, item gone
// but named by a document line, item found without a document, and neither found.
TEST_F(OknaMagazynuTest, ModulRuchowZakladkiPowiazan)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* znika = towar(QStringLiteral("Widelec"), "10");
    TFaktura* f = dokument().release();
    f->SetNumer(QStringLiteral("FV/9/2026"));
    linia(*f, a, "1");
    linia(*f, znika, "2");
    // The invoice is stored before the fork is deleted, so its line keeps the name that the second
    // tab shows later.
    BazaFaktur()->AddItem(f);
    a->SetIlosc(Ilo("20"));   // a movement of the item alone
    ScriptedMessages::instance().answer({true});   // deleted although it has movements
    BazaTowarow()->UsunObiekt(znika, true);
    // Both GUIDs are new and belong to nothing, which makes this the movement of the last tab.
    auto* sierota = new TRuch();
    sierota->SetGUID_Towaru(NewGUIDString());
    sierota->SetGUID_Dokumentu(NewGUIDString());
    sierota->SetIlosc(Ilo("1"));
    BazaRuchow()->AddItem(sierota);

    TeRuchy okno;
    const int wierszy[] = {1, 1, 1, 1};
    // Each tab must show exactly one movement. One sorted under the wrong link would give 2 on one
    // tab and 0 on another, and the printed tab number tells which.
    for (int zakladka = 0; zakladka < 4; ++zakladka) {
        okno.tabs->setCurrentIndex(zakladka);
        okno.Refill();
        EXPECT_EQ(WierszeSiatki(okno.sg), wierszy[zakladka]) << zakladka;
    }
    okno.tabs->setCurrentIndex(1);
    okno.Refill();
    EXPECT_EQ(KomorkaSiatki(okno.sg, 0, QStringLiteral("towar")), QStringLiteral("*Widelec")) << "the line still names the lost item";
    EXPECT_EQ(KomorkaSiatki(okno.sg, 0, QStringLiteral("mag")), QStringLiteral("- nieznany"));
    EXPECT_EQ(KomorkaSiatki(okno.sg, 0, QStringLiteral("dokument")), QStringLiteral("Faktura"));
}

// A movement may name the document but an item that none of its lines has. Such a movement gets a
// row of its own after the real lines, struck out and labelled with the item's GUID.
TEST_F(OknaMagazynuTest, RuchyDokumentuZWierszemZastepczym)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TFaktura* f = dokument().release();
    f->SetNumer(QStringLiteral("FV/4/2026"));
    linia(*f, a, "2");
    BazaFaktur()->AddItem(f);
    const QString obcy = NewGUIDString();
    auto* r = new TRuch();
    r->SetGUID_Towaru(obcy);
    r->SetGUID_Dokumentu(f->sGUID());
    r->SetIlosc(Ilo("-1"));
    BazaRuchow()->AddItem(r);
    TeRuchy_Dokumentu okno(f->sGUID());
    EXPECT_TRUE(okno.lbOpisDok->text().contains(QStringLiteral("FV/4/2026"))) << okno.lbOpisDok->text().toStdString();
    EXPECT_EQ(okno.lbJakStany->text(), QStringLiteral("- zdejmuje"));
    ASSERT_EQ(WierszeSiatki(okno.sgPozycje), 2);
    // The item cannot be found, so its GUID is the only thing left to show in the goods column.
    EXPECT_EQ(KomorkaSiatki(okno.sgPozycje, 1, QStringLiteral("towar")), obcy);
    EXPECT_TRUE(WygladKomorki(okno.sgPozycje, 1, QStringLiteral("towar")).czcionka.strikeOut());
    EXPECT_FALSE(WygladKomorki(okno.sgPozycje, 0, QStringLiteral("towar")).czcionka.strikeOut());
    // The line takes 2 out and its movement is -2, so the two agree and the row gets its mark.
    EXPECT_EQ(KomorkaSiatki(okno.sgPozycje, 0, QStringLiteral("OK")), QStringLiteral("✓"));
    // Making a line current fills the lower grid with that line's movements. The placeholder
    // leaves it empty although the stored movement of -1 exists.
    okno.sgPozycje->FocusCell(1, okno.sgPozycje->FirstDataRow(), true);
    ASSERT_EQ(WierszeSiatki(okno.sgRuchy), 1);
    EXPECT_EQ(KomorkaSiatki(okno.sgRuchy, 0, QStringLiteral("ruch")), QStringLiteral("-2"));
    okno.sgPozycje->FocusCell(1, okno.sgPozycje->FirstDataRow() + 1, true);
    EXPECT_EQ(WierszeSiatki(okno.sgRuchy), 0) << "a placeholder row is no line";

    // A GUID that no document has must still open the window, with a text in place of the
    // description.
    TeRuchy_Dokumentu brak(NewGUIDString());
    EXPECT_TRUE(brak.lbOpisDok->text().startsWith(QStringLiteral("dokument nieznaleziony · ")));
}

// The lines of "Ruchy magazynowe" carry their marks: a service on its own background, a line
// with no warehouse link light grey, one whose warehouse item is gone grey, the document's
// quantity and the differences bold; "Usuń" deletes every selected movement of the line after
// one question, and the footer sums what the line still moved.
TEST_F(OknaMagazynuTest, RuchyDokumentuOznaczeniaIUsuwanieZaznaczonych)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* montaz = towar(QStringLiteral("Montaż"), "0", true);
    TFaktura* f = dokument().release();
    f->SetNumer(QStringLiteral("FV/11/2026"));
    linia(*f, a, "2");
    linia(*f, montaz, "1");
    linia(*f, nullptr, "1");
    // Name and GUID are set before the document is stored. The new GUID belongs to no item, which
    // separates this lost link from the line above that never had one.
    TTowar* utracona = linia(*f, nullptr, "1");
    utracona->SetNazwa(QStringLiteral("Utracona"));
    utracona->SetGUID_Magazynu(NewGUIDString());
    BazaFaktur()->AddItem(f);
    // a second movement of the spoon's line, as a later correction would leave
    auto* korekta = new TRuch();
    korekta->SetGUID_Towaru(a->sGUID());
    korekta->SetGUID_Dokumentu(f->sGUID());
    korekta->SetIlosc(Ilo("-1"));
    BazaRuchow()->AddItem(korekta);

    TeRuchy_Dokumentu okno(f->sGUID());
    // The rows are addressed by number from here on, so a different order has to end the test at
    // once.
    ASSERT_EQ(KolumnaTekstow(okno.sgPozycje, QStringLiteral("towar")),
              (QStringList{QStringLiteral("Łyżka"), QStringLiteral("Montaż"), QStringLiteral("bez magazynu"), QStringLiteral("Utracona")}));
    // the spoon's line moved 3 where the invoice says 2
    EXPECT_EQ(KomorkaSiatki(okno.sgPozycje, 0, QStringLiteral("dokument")), QStringLiteral("2"));
    EXPECT_EQ(KomorkaSiatki(okno.sgPozycje, 0, QStringLiteral("ruchy")), QStringLiteral("-3"));
    // Movements minus what the document calls for: the line of 2 should move -2, it moved -2 and
    // -1, and -3 - (-2) leaves -1. That is also why the OK cell is empty.
    EXPECT_EQ(KomorkaSiatki(okno.sgPozycje, 0, QStringLiteral("różnica")), QStringLiteral("-1"));
    EXPECT_EQ(KomorkaSiatki(okno.sgPozycje, 0, QStringLiteral("OK")), QString());
    // the marks, read on rows other than the current one
    okno.sgPozycje->FocusCell(1, okno.sgPozycje->FirstDataRow(), true);
    // The ordinary background is taken from the line without a link, whose grey mark concerns the
    // text colour and not the background.
    const QColor zwykle = WygladKomorki(okno.sgPozycje, 2, QStringLiteral("kod")).tlo;
    EXPECT_NE(WygladKomorki(okno.sgPozycje, 1, QStringLiteral("towar")).tlo, zwykle) << "a service has its own background";
    EXPECT_EQ(WygladKomorki(okno.sgPozycje, 2, QStringLiteral("towar")).pismo, QColor(0xC0, 0xC0, 0xC0)) << "no link: light grey";
    EXPECT_EQ(WygladKomorki(okno.sgPozycje, 3, QStringLiteral("towar")).pismo, QColor(0x80, 0x80, 0x80)) << "item gone: grey";
    for (const char* k : {"dokument", "różnica"})
        EXPECT_TRUE(WygladKomorki(okno.sgPozycje, 2, QString::fromUtf8(k)).czcionka.bold()) << k;
    EXPECT_FALSE(WygladKomorki(okno.sgPozycje, 2, QStringLiteral("towar")).czcionka.bold());
    // Being struck out is kept for placeholder rows. A line of the document is never drawn so
    // here, even when its item is gone.
    for (int w : {1, 2, 3})
        EXPECT_FALSE(WygladKomorki(okno.sgPozycje, w, QStringLiteral("towar")).czcionka.strikeOut()) << w;

    // both movements of the line, selected together, go after one question
    ASSERT_EQ(WierszeSiatki(okno.sgRuchy), 2);
    EXPECT_EQ(okno.sgRuchy->FooterText(KolumnaSiatki(okno.sgRuchy, QStringLiteral("ruch"))), QStringLiteral("-3"));
    // The last argument decides what happens to the selection: true starts a new one with this
    // row, false adds the second row to it.
    okno.sgRuchy->FocusCell(1, okno.sgRuchy->FirstDataRow(), true);
    okno.sgRuchy->FocusCell(1, okno.sgRuchy->FirstDataRow() + 1, false);
    // Earlier messages are cleared first, so the count below sees only what the button asks.
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    okno.bUsun->click();
    int pytan = 0;
    for (const auto& m : ScriptedMessages::instance().shown)
        pytan += m.kind == platform::MessageKind::Question;
    EXPECT_EQ(pytan, 1);
    EXPECT_EQ(ruchy(a->sGUID()), QList<Currency>{}) << "no movement of the spoon is left";
    // The upper grid must be worked out again after the deletion; a stale row would still read -3.
    EXPECT_EQ(KomorkaSiatki(okno.sgPozycje, 0, QStringLiteral("ruchy")), QStringLiteral("0"));
}

// The popups of both movement lists sit on their grids; Ctrl+Del deletes the selected movement
// after the question, and a command that needs the movement's document says so in an error.
TEST_F(OknaMagazynuTest, PopupListRuchowISkroty)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    // The movement gets no document on purpose: the command for the document's movements then has
    // nothing to open and has to report it.
    auto* r = new TRuch();
    r->SetGUID_Towaru(a->sGUID());
    r->SetIlosc(Ilo("1"));
    BazaRuchow()->AddItem(r);
    TeRuchy_Towaru towaru(a->sGUID());
    TeRuchy modul;
    // Finds a menu command by its visible text and returns null when there is none, so the checks
    // for null below also prove that the command exists.
    const auto akcja = [](QMenu* pm, const QString& tekst) -> QAction* {
        for (QAction* x : pm->actions())
            if (x->text() == tekst)
                return x;
        return nullptr;
    };
    for (QMenu* pm : {towaru.pm, modul.pm}) {
        ASSERT_NE(pm, nullptr);
        ASSERT_NE(akcja(pm, QStringLiteral("Zmień")), nullptr);
        EXPECT_EQ(akcja(pm, QStringLiteral("Zmień"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
        ASSERT_NE(akcja(pm, QStringLiteral("Usuń ten ruch")), nullptr);
        EXPECT_EQ(akcja(pm, QStringLiteral("Usuń ten ruch"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        ASSERT_NE(akcja(pm, QStringLiteral("Ruchy dokumentu")), nullptr);
    }
    EXPECT_EQ(towaru.sg->PopupMenu, towaru.pm);
    EXPECT_EQ(modul.sg->PopupMenu, modul.pm);
    EXPECT_NE(akcja(modul.pm, QStringLiteral("Szczegóły dokumentu")), nullptr);

    ASSERT_EQ(WierszeSiatki(towaru.sg), 1);
    towaru.sg->FocusCell(1, towaru.sg->FirstDataRow(), true);
    ScriptedMessages::instance().clear();
    // The button is enabled by hand, so that the command runs up to its search for the document
    // and the message can be read.
    towaru.bRuchyDokumentu->setEnabled(true);
    akcja(towaru.pm, QStringLiteral("Ruchy dokumentu"))->trigger();
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("dokument nie został znaleziony")));

    ScriptedMessages::instance().answer({true});
    akcja(towaru.pm, QStringLiteral("Usuń ten ruch"))->trigger();
    // Deleting marks the movement and keeps the object, so r can still be read here.
    EXPECT_TRUE(r->GetUsuniety());
}

// The stock update window lists what a document would change and writes it only when confirmed:
// the row proposes -2, and after confirming the stock goes from 10 to 8.
TEST_F(OknaMagazynuTest, OknoAktualizacjiStanow)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    std::unique_ptr<TFaktura> f = dokument();
    // The line is entered while the document is a draft, so its stock change is still open when
    // the proposals are worked out after the draft mark is removed.
    f->SetBrudnopis(true);
    f->SetNumer(QStringLiteral("FV/5/2026"));
    linia(*f, a, "2");
    f->SetBrudnopis(false);
    TPropozycjeStanow p(*f);
    TeRuch_Aktualizacja okno(p);
    ASSERT_EQ(okno.sg->rowCount(), 1);
    EXPECT_EQ(okno.sg->item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(okno.sg->item(0, 3)->text(), BazaTowarow()->GetNazwaWyswietlana());
    EXPECT_EQ(okno.sg->item(0, 4)->text(), QStringLiteral("-2"));
    EXPECT_EQ(okno.sg->item(0, 6)->text(), QStringLiteral("-2"));
    okno.ZaktualizujClick();
    EXPECT_EQ(a->Ilosc(), Ilo("8"));
    // From here the store owns the document, and TearDown drops it together with the store.
    BazaFaktur()->AddItem(f.release());
}

// Checks the period bar and the marks of a movement list with three movements: a manual one of
// today, a conditional one of March 2025, and a deleted one of yesterday. The fixed clock makes
// 2026 the current year.
TEST_F(OknaMagazynuTest, OkresIKoloryListRuchow)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    // Only builds the movement. The caller sets its flags first and then hands it to the store, so
    // the store receives it complete.
    auto ruch = [&](TDateTime data, const char* ilosc) {
        auto* r = new TRuch();
        r->SetGUID_Towaru(a->sGUID());
        r->SetData(data);
        r->SetIlosc(Ilo(ilosc));
        return r;
    };
    const TDateTime teraz = Now();
    const TDateTime zeszlyRok = QDateTimeToDateTime(QDateTime(QDate(2025, 3, 1), QTime(12, 0)));
    TRuch* reczny = ruch(teraz, "1");
    reczny->SetRecznie(true);
    BazaRuchow()->AddItem(reczny);
    TRuch* warunkowy = ruch(zeszlyRok, "-1");
    warunkowy->Set_Warunkowy(true);
    warunkowy->SetGUID_Dokumentu(NewGUIDString());   // its document is gone
    BazaRuchow()->AddItem(warunkowy);
    // A deleted movement as a store that reads deleted records holds it.
    TRuch* usuniety = ruch(teraz - 1, "2");
    usuniety->SetUsuniety(true);
    BazaRuchow()->AddItem(usuniety);

    TeRuchy_Towaru okno(a->sGUID());
    // Returns the row that shows this movement, or -1. The callers check for -1 before they use
    // the number to address a cell.
    auto wiersz = [&](TRuch* r) {
        for (int i = 0; i < WierszeSiatki(okno.sg); ++i)
            if (okno.sg->GetObject(okno.sg->FirstDataRow() + i) == r)
                return i;
        return -1;
    };
    // the current row is drawn in the selection's colours: the checks read another one
    const auto nieBiezacy = [](TwoxGrid* g, int wiersz) { g->FocusCell(1, g->FirstDataRow() + (wiersz == 0 ? 1 : 0), true); };
    EXPECT_EQ(WierszeSiatki(okno.sg), 2) << "this year: the manual movement and the deleted one";
    ASSERT_GE(wiersz(reczny), 0);
    nieBiezacy(okno.sg, wiersz(reczny));
    EXPECT_EQ(WygladKomorki(okno.sg, wiersz(reczny), QStringLiteral("+ przyszło")).tlo, KolorRuchuRecznego());
    ASSERT_GE(wiersz(usuniety), 0);
    EXPECT_TRUE(WygladKomorki(okno.sg, wiersz(usuniety), QStringLiteral("data")).czcionka.strikeOut());
    EXPECT_FALSE(WygladKomorki(okno.sg, wiersz(reczny), QStringLiteral("data")).czcionka.strikeOut());
    // the footer sums what came and went, the deleted movement left out
    EXPECT_EQ(okno.sg->FooterText(KolumnaSiatki(okno.sg, QStringLiteral("+ przyszło"))), QStringLiteral("1"));
    // One step back moves the period from 2026 to 2025, where only the movement of 1 March lies.
    okno.belka->Previous();
    ASSERT_EQ(WierszeSiatki(okno.sg), 1) << "last year: the conditional movement";
    EXPECT_TRUE(WygladKomorki(okno.sg, 0, QStringLiteral("data")).czcionka.italic());
    EXPECT_EQ(KomorkaSiatki(okno.sg, 0, QStringLiteral("dokument")), QStringLiteral("nieznany"));
    for (const char* k : {"dokument", "numer", "z dnia"})
        EXPECT_EQ(WygladKomorki(okno.sg, 0, QString::fromUtf8(k)).pismo, KolorBraku()) << k;
    EXPECT_NE(WygladKomorki(okno.sg, 0, QStringLiteral("+ przyszło")).pismo, KolorBraku()) << "only the document's columns";
    // Without a period all three appear, the deleted one included: it is marked in the list, not
    // hidden.
    okno.belka->KindItemClick(tzWszystko);
    EXPECT_EQ(WierszeSiatki(okno.sg), 3);

    // The module by links: the item of every movement is found, so all three are "towar bez dokumentu"
    // or "pełne powiązanie"; the period narrows them the same way.
    TeRuchy modul;
    modul.tabs->setCurrentIndex(2);
    EXPECT_EQ(WierszeSiatki(modul.sg), 2) << "this year, no document: manual and deleted";
    // The movement of last year does name a document, but one that cannot be found, so it stays on
    // the same tab as those that name none.
    modul.belka->Previous();
    ASSERT_EQ(WierszeSiatki(modul.sg), 1);
    for (const char* k : {"dokument", "numer"})
        EXPECT_EQ(WygladKomorki(modul.sg, 0, QString::fromUtf8(k)).pismo, KolorBraku()) << k;
}

// The colour of the goods columns tells two kinds of loss apart: an item whose name still stands
// in a document line, and one that nothing names any more.
TEST_F(OknaMagazynuTest, ModulRuchowKolorTowaruUtraconego)
{
    TTowar* znika = towar(QStringLiteral("Widelec"), "10");
    TFaktura* f = dokument().release();
    linia(*f, znika, "2");
    BazaFaktur()->AddItem(f);
    // The item already has a movement, so deleting it asks first. Without this queued answer the
    // fork might stay and the second tab would be empty.
    ScriptedMessages::instance().answer({true});
    BazaTowarow()->UsunObiekt(znika, true);
    auto* sierota = new TRuch();
    // Only the item's GUID is set. A movement that names no document lands on the last tab just
    // like one whose document is unknown.
    sierota->SetGUID_Towaru(NewGUIDString());
    sierota->SetIlosc(Ilo("1"));
    BazaRuchow()->AddItem(sierota);
    TeRuchy okno;
    const struct {
        int zakladka;
        QColor kolor;   // of the goods columns
    } przypadki[] = {{1, KolorNazwanegoWPozycji()}, {3, KolorBraku()}};
    for (const auto& p : przypadki) {
        okno.tabs->setCurrentIndex(p.zakladka);
        ASSERT_EQ(WierszeSiatki(okno.sg), 1) << p.zakladka;
        for (const char* k : {"mag", "kod", "towar"})
            EXPECT_EQ(WygladKomorki(okno.sg, 0, QString::fromUtf8(k)).pismo, p.kolor) << p.zakladka << " " << k;
    }
}

// The same table serves two owners. For an item its third and fourth columns tell the document,
// for a document they tell the item, since the owner itself need not be repeated on each row.
TEST_F(OknaMagazynuTest, TabelaRuchowTowaruIDokumentu)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    // The code is set because the "kod" column of the document's table shows it.
    a->SetEAN(QStringLiteral("5900000000017"));
    TFaktura* f = dokument().release();
    f->SetNumer(QStringLiteral("FV/8/2026"));
    linia(*f, a, "2");
    BazaFaktur()->AddItem(f);
    auto* usuniety = new TRuch();
    usuniety->SetGUID_Towaru(a->sGUID());
    usuniety->SetIlosc(Ilo("5"));
    usuniety->SetUsuniety(true);
    BazaRuchow()->AddItem(usuniety);
    // The invoice took 2 of 10, which left 8, so setting 9 writes a movement of +1. The deleted
    // movement of 5 does not count in the stock, or the difference would be another number.
    a->SetIlosc(Ilo("9"));   // a movement of the item alone, after the invoice's

    // The goods window's list: the item's movements (own and stored) by date, deleted ones left out.
    std::unique_ptr<TwoxTempList> lista(ListaRuchowPosortowana(*a));
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_EQ(dynamic_cast<TRuch*>(lista->GetItem(0))->Ilosc(), Ilo("-2"));
    lista->AddItem(usuniety);   // as an older list would still hold it

    const struct {
        const char* opis;
        TWoxBaseObject* wlasciciel;
        QStringList naglowki;
        QString trzecia, czwarta;   // of the invoice's row
    } przypadki[] = {
        {"towar", a, {"lp", "data", "numer", "dokument", "ilość"}, QStringLiteral("FV/8/2026"), QStringLiteral("Faktura")},
        {"dokument", f, {"lp", "data", "kod", "towar", "ilość"}, QStringLiteral("5900000000017"), QStringLiteral("Łyżka")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QTableWidget sg;
        // Filling the table takes deleted movements out of the list it gets, so each case works on
        // a new copy: three entries go in and two remain.
        auto* kopia = new TwoxTempList();
        for (int i = 0; i < lista->Count(); ++i)
            kopia->AddItem(lista->GetItem(i));
        WypelnijTabeleRuchow(&sg, kopia, false, p.wlasciciel);
        EXPECT_EQ(kopia->Count(), 2) << "the deleted movement is taken out of the list";
        // The copy still belongs to the test after the call. Both lists hold the same movements,
        // so freeing a list must leave the movements themselves alone.
        delete kopia;
        QStringList naglowki;
        for (int k = 0; k < sg.columnCount(); ++k)
            naglowki << sg.horizontalHeaderItem(k)->text();
        EXPECT_EQ(naglowki, p.naglowki);
        ASSERT_EQ(sg.rowCount(), 2);
        EXPECT_EQ(sg.item(0, 2)->text(), p.trzecia);
        EXPECT_TRUE(sg.item(0, 3)->text().startsWith(p.czwarta)) << sg.item(0, 3)->text().toStdString();
        EXPECT_EQ(sg.item(0, 4)->text(), QStringLiteral("-2"));
        EXPECT_EQ(sg.item(1, 4)->text(), QStringLiteral("1"));
    }
}

// The order window picks goods through the program's one goods picker, as the other editors
// do: its warehouse tabs, filter and check list, goods and services in mode "wszystko", only
// services for "Usługa".
TEST_F(OknaMagazynuTest, OknoZamowieniaDobieraTowaryWspolnymWyborem)
{
    // Registering the warehouse windows changes this global hook. The former one is kept and put
    // back at the end, so later tests find it as it was.
    const auto dawny = PozycjeHooks.WybierzTowary;
    ZarejestrujOknaMagazynu();
    TTowar* lyzka = towar(QStringLiteral("Łyżka"), "5");
    TTowar* transport = towar(QStringLiteral("Transport"), "0", true);
    std::unique_ptr<TZamowienie> z(new TZamowienie());
    TeZamowienie okno;
    okno.Ustaw(z.get());
    okno.show();
    const struct {
        const char* polecenie;
        // A pointer to the button's handler, so one loop can run both commands of the same window.
        void (TeZamowienie::*klik)();
        QList<TTowar*> oferowane;
    } przypadki[] = {{"Dodaj z magazynu", &TeZamowienie::bDodajzMagazynuClick, {lyzka, transport}},
                     {"Usługa", &TeZamowienie::bUslugaClick, {transport}}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.polecenie);
        QList<TTowar*> oferowane;
        bool wspolny = false;
        {
            // The handler only notes what is offered and confirms nothing, so the picker ends as
            // cancelled. Another kind of window leaves wspolny false and the list empty.
            OdpowiedziOkien odp({[&](QWidget* w) {
                auto* wybor = qobject_cast<TeTowary_Wybierz*>(w);
                wspolny = wybor != nullptr;
                if (wybor)
                    for (int i = 0; i < wybor->IleWierszy(); ++i)
                        oferowane << wybor->TowarWiersza(i);
            }});
            (okno.*c.klik)();
        }
        EXPECT_TRUE(wspolny) << "the shared picker opened";
        // Both lists are sorted by address, since the order of the rows is not the point here,
        // only which items are offered.
        std::sort(oferowane.begin(), oferowane.end());
        QList<TTowar*> oczekiwane = c.oferowane;
        std::sort(oczekiwane.begin(), oczekiwane.end());
        EXPECT_EQ(oferowane, oczekiwane);
        EXPECT_EQ(z->IlePozycji(), 0) << "a cancelled picker adds nothing";
    }
    PozycjeHooks.WybierzTowary = dawny;
}

// Reads a quantity as typed, in units of 1/10000: "0.125" is 1250 and "-1,5" is -15000. Comma and
// point both work and a space may group thousands, but a fifth decimal is refused, not rounded. It
// needs no store, so it runs without the fixture.
TEST(OknaMagazynuLiczby, CzytajIlosc)
{
    const struct {
        const char* tekst;
        bool ok;
        qint64 jednostki;
    } przypadki[] = {
        {"3", true, 30000}, {"-1,5", true, -15000}, {"0.125", true, 1250}, {"+2.5", true, 25000},
        {"1 000", true, 10000000}, {"", false, 0}, {"abc", false, 0}, {"1.23456", false, 0}, {"1.2.3", false, 0},
    };
    for (const auto& p : przypadki) {
        Currency c;
        EXPECT_EQ(CzytajIlosc(QString::fromLatin1(p.tekst), c), p.ok) << p.tekst;
        // The value is compared only for accepted texts; the 0 beside a refused one is a filler
        // and promises nothing about c.
        if (p.ok)
            EXPECT_EQ(c.units(), p.jednostki) << p.tekst;
    }
}

} // namespace
