// The receipt window offscreen with its real dialogs: lines from the goods picker through the
// receipt entry box, services, a barcode (known and unknown), the locked fiscalised receipt,
// and the receipt list's table print.
#include "OdpowiedziOkien.h"
#include "SprzedazFixture.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "sales/ui/woxOknaFiskalne.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "warehouse/ui/TeTowary_Wybierz.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

// The picker ticks the named items and confirms.
OdpowiedziOkien::Krok wybierz(QList<TTowar*> towary)
{
    // The list is captured by value because the step runs later, when the window opens, and by
    // then the caller's temporary list is gone.
    return [towary](QWidget* w) {
        auto* okno = qobject_cast<TeTowary_Wybierz*>(w);
        // A failed ASSERT leaves only this step, not the whole test; it is here so that a window
        // of another type is not used through a null pointer.
        ASSERT_NE(okno, nullptr) << "the goods picker opens";
        for (int i = 0; i < okno->IleWierszy(); ++i)
            if (towary.contains(okno->TowarWiersza(i)))
                okno->DodajWiersz(i);
        okno->bGotoweClick();
    };
}

} // namespace

// Fixture for the receipt window and the receipt list. Its helpers put goods into the stock
// database, make an empty receipt and format sums the way the window's label shows them. Each test
// then drives a window by calling its handlers, while OdpowiedziOkien supplies one step for each
// dialog expected to open.
class ParagonOknoTest : public SprzedazTest {
protected:
    void TearDown() override
    {
        // These hooks are static and the tests set them to lambdas, one of which refers to a
        // test's local variables. They are cleared here so that nothing calls them once the test
        // is over.
        TwoxGrid::TablePrintHook = nullptr;
        TeParagony::WOkresie = nullptr;
        TeParagony::TekstFiltru = nullptr;
        SprzedazTest::TearDown();
    }
    // Makes a goods item, or a service when usluga is true, at the 8% rate and stores it in the
    // stock database, where the picker and the barcode search can find it. The returned pointer
    // lets a test compare GUIDs and names later.
    TTowar* towar(const QString& nazwa, const QString& ean, const char* cena, bool usluga = false)
    {
        auto* t = new TTowar();
        t->SetNazwa(nazwa);
        t->SetEAN(ean);
        t->Setjm(usluga ? QStringLiteral("godz.") : QStringLiteral("szt."));
        t->SetCena(KwotaS(cena));
        t->SetStawkaVAT(KwotaS("8"));
        t->SetUsluga(usluga);
        BazaTowarow()->AddItem(t);
        return t;
    }
    // A receipt in gross prices with VAT counted for each line, not yet in any database. The
    // caller owns it; tests that store it call release() first and pass the bare pointer to
    // AddItem.
    static std::unique_ptr<TParFiskalny> paragon()
    {
        auto p = std::make_unique<TParFiskalny>();
        p->SetWgCenBrutto(true);
        p->SetVATdlaKazdejPozycji(true);
        return p;
    }
    static QString zl(const char* kwota) { return ZlotyText(false, KwotaS(kwota)); }
};

TEST_F(ParagonOknoTest, PickedGoodsAndServicesBecomeLinesAndTheTotalFollows)
{
    TTowar* kawa = towar(QStringLiteral("Kawa ziarnista"), QStringLiteral("5901234123457"), "30");
    TTowar* montaz = towar(QStringLiteral("Montaż półki"), QString(), "80", true);
    auto p = paragon();
    TeParagon okno(*p);
    // The price is worked out for this receipt's price type, so the entry box can be compared with
    // what the receipt should offer and not with the bare 30 of the goods item.
    const Currency cenaKawy = kawa->CenaWgTypuCeny(p.get());
    {
        // The steps answer the windows in the order they open: the picker, the box for the coffee,
        // then the box for the service. The block ends this script before the next one is set up.
        OdpowiedziOkien okna({wybierz({kawa, montaz}),
                           [&](QWidget* w) {
                               auto* box = qobject_cast<TeWoxInputBox*>(w);
                               ASSERT_NE(box, nullptr);
                               EXPECT_EQ(box->windowTitle(), QStringLiteral("Dodaj pozycję paragonu"));
                               EXPECT_EQ(box->eInput[0]->text(), kawa->Nazwa());
                               EXPECT_EQ(box->eInput[1]->text(), QStringLiteral("szt."));
                               EXPECT_EQ(box->AmountValue(0), cenaKawy) << "the item's price for the receipt's price type";
                               EXPECT_FALSE(box->cbBool[0]->Checked());
                               // Name, price and quantity are all changed from what the box
                               // offered, so the line must take the entered values and not those
                               // of the goods item.
                               box->eKwota[0]->setText(QStringLiteral("12,30"));
                               box->eKwota[1]->setText(QStringLiteral("2"));
                               box->eInput[0]->setText(QStringLiteral("Kawa 1 kg"));
                               box->bGotowe->click();
                           },
                           [&](QWidget* w) {
                               // the service item comes ticked as a service; cancelled, it is skipped
                               auto* box = qobject_cast<TeWoxInputBox*>(w);
                               // This step never presses bGotowe, and that is how the entry gets
                               // cancelled.
                               ASSERT_NE(box, nullptr);
                               EXPECT_EQ(box->eInput[0]->text(), montaz->Nazwa());
                               EXPECT_TRUE(box->cbBool[0]->Checked());
                           }});
        okno.bDodajzMagazynuClick();
        // Nothing left means that all three windows did open.
        EXPECT_EQ(okna.Pozostalo(), 0);
    }
    ASSERT_EQ(p->IlePozycji(), 1);
    TTowar* l = p->Pozycja(0);
    EXPECT_EQ(l->Nazwa(), QStringLiteral("Kawa 1 kg"));
    EXPECT_EQ(l->Ilosc(), KwotaS("2"));
    EXPECT_EQ(l->_Ilosc_Startowa(), KwotaS("2")) << "the entered quantity is the starting quantity";
    EXPECT_EQ(l->Cena(), KwotaS("12.30"));
    // Renaming the line does not cut it off from the stock: the GUID and the barcode still point
    // to the picked item.
    EXPECT_EQ(l->GUID_Magazynu(), kawa->sGUID());
    EXPECT_EQ(l->EAN(), kawa->EAN());
    EXPECT_EQ(l->StawkaVAT(), KwotaS("8"));
    EXPECT_FALSE(l->Usluga());
    // 2 × 12.30 = 24.60, with VAT already inside the gross price.
    EXPECT_EQ(p->Brutto(), KwotaS("24.60"));
    EXPECT_EQ(okno.lbSuma->text(), zl("24.60"));
    ASSERT_EQ(okno.sg->rowCount(), 1);
    EXPECT_EQ(okno.sg->item(0, 3)->text(), QStringLiteral("B"));

    {
        // The same picker is opened through the service command this time. The box then asks for a
        // service name and the result is a TUsluga, with no GUID of a stock item even though it
        // was picked from there.
        OdpowiedziOkien okna({wybierz({montaz}), [](QWidget* w) {
                               auto* box = qobject_cast<TeWoxInputBox*>(w);
                               ASSERT_NE(box, nullptr);
                               EXPECT_EQ(box->eInput[0]->CaptionLabel()->Caption(), QStringLiteral("Nazwa usługi"));
                               EXPECT_FALSE(box->cbBool[0]->isVisible()) << "a service needs no service tick";
                               // Only the price is typed. The total below grows by exactly 50,
                               // from 24.60 to 74.60, so the quantity offered by the box counts as
                               // 1.
                               box->eKwota[0]->setText(QStringLiteral("50"));
                               box->bGotowe->click();
                           }});
        okno.Dodajusug1Click();
        EXPECT_EQ(okna.Pozostalo(), 0);
    }
    ASSERT_EQ(p->IlePozycji(), 2);
    TTowar* u = p->Pozycja(1);
    EXPECT_NE(dynamic_cast<TUsluga*>(u), nullptr);
    EXPECT_TRUE(u->Usluga());
    EXPECT_TRUE(u->GUID_Magazynu().isEmpty()) << "a service line has no warehouse link";
    EXPECT_EQ(p->Brutto(), KwotaS("74.60"));
    EXPECT_EQ(okno.lbSuma->text(), zl("74.60"));
    // Row 1 is the service line; it is told apart from goods by the background colour of its
    // cells.
    EXPECT_EQ(okno.sg->item(1, 0)->background().color(), QColor(212, 233, 216));

    // a picker closed without a choice adds nothing
    {
        // The step does nothing, so the picker closes with no item ticked and no entry box
        // follows.
        OdpowiedziOkien okna({[](QWidget*) {}});
        okno.bDodajzMagazynuClick();
    }
    EXPECT_EQ(p->IlePozycji(), 2);
}

TEST_F(ParagonOknoTest, ABarcodeAddsItsGoodsItemAndAnUnknownOneOpensThePicker)
{
    TTowar* kreda = towar(QStringLiteral("Żółta kreda"), QStringLiteral("5900000000017"), "2");
    auto p = paragon();
    TeParagon okno(*p);
    // The window is never shown in this test, so isVisible would be false for every child.
    // isVisibleTo asks whether the edit would appear if the window did.
    EXPECT_TRUE(okno.eCzytnik->isVisibleTo(&okno)) << "a new receipt takes lines by barcode";
    // a scanner's Enter in the barcode edit must not issue the receipt
    for (const auto [typ, domyslny] : {std::pair{QEvent::FocusIn, false}, std::pair{QEvent::FocusOut, true}}) {
        // sendEvent delivers the event at once, so it may live on the stack and its effect can be
        // checked on the next line.
        QFocusEvent e(typ);
        QCoreApplication::sendEvent(okno.eCzytnik, &e);
        EXPECT_EQ(okno.bGotowe->isDefault(), domyslny);
    }
    // The sums are running totals, because the receipt is kept between the cases. The first scan
    // adds 3 × 2.50 = 7.50, the second, with blanks around the code, adds the same again for
    // 15.00, and the unknown code adds nothing.
    const struct {
        const char* ean;
        bool znany;
        const char* brutto;
    } przypadki[] = {{"5900000000017", true, "7.50"}, {" 5900000000017 ", true, "15.00"}, {"0000", false, "15.00"}};
    for (const auto& c : przypadki) {
        bool pickerOtwarty = false;
        // One step serves both outcomes: a known code opens the entry box, an unknown one the
        // picker, which is only noted and left without a choice.
        OdpowiedziOkien okna({[&](QWidget* w) {
            if (auto* box = qobject_cast<TeWoxInputBox*>(w)) {
                EXPECT_EQ(box->windowTitle(), JoinScalarValues({kreda->EAN(), kreda->Nazwa()}));
                box->eKwota[0]->setText(QStringLiteral("2,50"));
                box->eKwota[1]->setText(QStringLiteral("3"));
                box->bGotowe->click();
            } else {
                pickerOtwarty = qobject_cast<TeTowary_Wybierz*>(w) != nullptr;
            }
        }});
        okno.eCzytnik->setText(QString::fromLatin1(c.ean));
        okno.eCzytnikButtonClick();
        EXPECT_EQ(okna.Pozostalo(), 0) << c.ean;
        EXPECT_EQ(pickerOtwarty, !c.znany) << c.ean;
        // The edit is emptied after an unknown code as well, so the next scan does not get
        // appended to the old text.
        EXPECT_TRUE(okno.eCzytnik->text().isEmpty()) << c.ean;
        EXPECT_EQ(p->Brutto(), KwotaS(c.brutto)) << c.ean;
        EXPECT_EQ(okno.lbSuma->text(), zl(c.brutto)) << c.ean;
    }
    // Scanning the same code twice gives two lines of 3, not one line of 6.
    ASSERT_EQ(p->IlePozycji(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(p->Pozycja(i)->GUID_Magazynu(), kreda->sGUID());
        EXPECT_EQ(p->Pozycja(i)->Ilosc(), KwotaS("3"));
        EXPECT_EQ(p->Pozycja(i)->Cena(), KwotaS("2.50"));
    }
}

TEST_F(ParagonOknoTest, AFiscalisedReceiptTakesNoLinesAndAStoredOneNoBarcode)
{
    TTowar* kreda = towar(QStringLiteral("Kreda"), QStringLiteral("5900000000017"), "2");
    // Ownership is let go because the receipt goes into the database below. It is marked as
    // fiscalised and stored before the window is built, as the window's controls are checked right
    // after construction.
    auto* p = paragon().release();
    linia(*p, "Zeszyt", "1", "6.15", "23");
    p->SetZafiskalizowana(true);
    BazaParagonow()->AddItem(p);
    TeParagon okno(*p);
    EXPECT_FALSE(okno.eCzytnik->isVisibleTo(&okno));
    // The casts give the list one common element type; the three members have different widget
    // classes.
    for (QWidget* w : {static_cast<QWidget*>(okno.sg), static_cast<QWidget*>(okno.bMagazyn),
                       static_cast<QWidget*>(okno.bDopiszzReki)})
        EXPECT_FALSE(w->isEnabled());
    // the shortcuts reach the handlers even with the buttons off: nothing opens, nothing is added
    OdpowiedziOkien okna({});
    okno.bDodajzMagazynuClick();
    okno.Dodajusug1Click();
    // The barcode is one the stock knows, so without the lock this scan would open an entry box.
    okno.eCzytnik->setText(kreda->EAN());
    okno.eCzytnikButtonClick();
    // Runs the events still waiting in the queue, so that a window opened with a delay would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(okna.nadmiarowe, 0);
    EXPECT_EQ(p->IlePozycji(), 1);
}

TEST_F(ParagonOknoTest, TheListPrintsItsShownColumnsTitledWithThePeriod)
{
    // The list takes its period and filter text from these hooks. Here each date falls within the
    // period and the text is empty, which is why the printed title is expected to be empty at the
    // end.
    TeParagony::WOkresie = [](TDateTime) { return true; };
    TeParagony::TekstFiltru = [] { return QString(); };
    auto* p = paragon().release();
    p->SetNumer(QStringLiteral("PAR 7"));
    linia(*p, "Zeszyt", "2", "6.15", "23");
    BazaParagonow()->AddItem(p);
    QStringList naglowki, wiersz;
    QString tytul;
    // Stands in for the real print: it keeps the title and copies the header and the first data
    // row out of the grid. It appends to the lists, so they must be emptied before each print.
    TwoxGrid::TablePrintHook = [&](TwoxGrid* g, const QString&, const QString& t, int) {
        tytul = t;
        // the print leaves out the hidden columns
        for (int k = 0; k < g->ColCount(); ++k) {
            if (!g->IsColumnVisible(k))
                continue;
            // The captions sit in the row directly above the first data row.
            naglowki << g->GetCellText(k, g->FirstDataRow() - 1, true);
            wiersz << g->GetCellText(k, g->FirstDataRow(), true);
        }
        return 1;
    };
    {
        TeParagony okno;
        okno.show();
        for (bool ruchy : {false, true}) {
            naglowki.clear();
            wiersz.clear();
            okno.cbRuchy->setChecked(ruchy);
            QAction* wykaz = nullptr;
            for (QAction* a : okno.pm->actions())
                if (a->text() == QLatin1String("Drukuj wykaz"))
                    wykaz = a;
            // The command is looked up by its caption in the popup menu; the assert stops the test
            // before a null action is triggered.
            ASSERT_NE(wykaz, nullptr);
            wykaz->trigger();
            // the "ruchy" column is printed only when shown
            EXPECT_EQ(naglowki.size(), ruchy ? 20 : 19);
            // The number and, further down, the amount keep positions 2 and 17 in both rounds, so
            // the optional column comes after them.
            EXPECT_EQ(naglowki.value(2), QStringLiteral("NUMER"));
            EXPECT_EQ(wiersz.value(2), QStringLiteral("PAR 7"));
            // 2 × 6.15 = 12.30, the receipt's gross sum.
            EXPECT_EQ(wiersz.value(17), FormatAmount(KwotaS("12.30"), 2));
        }
    }
    EXPECT_TRUE(tytul.isEmpty()) << "no filter bar, no period";
}

TEST_F(ParagonOknoTest, TheFieldsGoBackIntoTheReceiptBeforeItIsIssued)
{
    auto p = paragon();
    p->SetDataWystawienia(Date());
    linia(*p, "Zeszyt", "1", "6.15", "23");
    TeParagon okno(*p);
    // Date() follows the clock fixed for the tests, hence 15 June 2026 and not the day the test is
    // run.
    EXPECT_EQ(okno.eDataWystawienia->date(), QDate(2026, 6, 15));
    EXPECT_FALSE(okno.cbFaktura->isEnabled()) << "the invoice flag is only shown";
    okno.eDataWystawienia->setDate(QDate(2026, 6, 10));
    // The blanks around the number are there to show that it is trimmed on its way into the
    // receipt.
    okno.eNumer->setText(QStringLiteral(" P/1 "));
    // no printer: fiscalisation fails and the receipt is not kept ("Nie")
    okno.bGotoweClick();
    // The window does not close as accepted, yet the edited date and number are already in the
    // receipt, because they are written back before fiscalisation is tried.
    EXPECT_NE(okno.result(), QDialog::Accepted);
    EXPECT_EQ(DateTimeToQDate(p->DataWystawienia()), QDate(2026, 6, 10));
    EXPECT_EQ(p->Numer(), QStringLiteral("P/1"));
    EXPECT_FALSE(p->Zafiskalizowana());
}
