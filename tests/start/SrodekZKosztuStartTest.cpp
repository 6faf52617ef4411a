// A computer bought as a fixed asset, as the program runs it offscreen through its own start on a
// fresh identity: its cost entered in the cost window before the asset exists, the asset made in
// its own window and linked to that cost, its plan and its first month's write-off pulled into
// the revenue-and-expense book through the book's own pull-in window.
//
// By hand (the PIT act's annex 1, KŚT 491: 30 % a year): 7 200,00 net at 23 % VAT is 1 656,00
// VAT, all of it deducted; 7 200,00 × 30 % = 2 160,00 a year, 180,00 a month; accepted on
// 20 November 2026 it is written off from December 2026, 40 months of 180,00 (December 2026,
// the 36 months of 2027 to 2029 and January to March 2030) make the 7 200,00.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "registers/ui/Dane.h"
#include "sales/ui/TeKoszt.h"
#include "staff/ui/TeDowodWewnetrzny.h"
#include "staff/ui/TeSrodekTrwaly.h"
#include "staff/ui/TeSrodkiTrwale.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeKsiazka_Miesiac.h"
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxPS.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "warehouse/ui/TeZakupyKoszty.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>

namespace {

// Fixture of the four tests below. It keeps no fields of its own and just hands two names to the
// base. The tests work through the tabs of okno and find their results in shared stores such as
// BazaKosztow() and BazaSrodkowTrwalych(), which is why they compare counts before and after a
// window.
class SrodekZKosztuPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    SrodekZKosztuPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Komputera"), QStringLiteral("Komputery Jan Nowak")) {}
};

// Lets a test state an amount with grosze, such as 67.32, which Currency::fromInt cannot express.
Currency stkKwota(const char* t) { return ParseMoney(QString::fromUtf8(t), Currency()); }

// Finds a grid row by the label the user sees, scanning from the top, so the first of two equal
// labels wins and null rows are skipped. The tests are therefore tied to the Polish captions:
// renaming a row in an editor breaks them here. Callers that chain WriteValue need the row to
// exist.
TPS* stkWiersz(TwoxPropGrid* g, const QString& podpis)
{
    for (int i = 0; i < g->Count(); ++i)
        if (TPS* ps = g->GetPS(i); ps && ps->DisplayName() == podpis)
            return ps;
    // ADD_FAILURE records the missing row and carries on; a fatal ASSERT cannot be used here
    // because googletest allows it just in functions returning void.
    ADD_FAILURE() << "no row " << podpis.toStdString();
    return nullptr;
}

// Gives the text of the row's value, not the value itself, so amounts come back formatted and need
// parsing before they are compared. A missing row gives an empty string, with the failure already
// recorded by stkWiersz.
QString stkTekst(TwoxPropGrid* g, const QString& podpis)
{
    TPS* ps = stkWiersz(g, podpis);
    return ps ? ps->GetValueText() : QString();
}

// The cost of the computer, typed in its window opened from the cost list: the supplier through
// the party editor, the line through the line editor with the booking of an asset purchase.
TFaKosztowa* stkKosztKomputera(TeKoszty* koszty, QString& komunikat)
{
    // The count taken before the window opens is what later tells a saved cost from a refused one.
    const int przed = BazaKosztow()->Count();
    // The answers are queued before the click that opens the window, because the window is modal:
    // bKosztClick returns after it closes, so its fields have to be filled from inside this
    // callback. Nested windows follow the same pattern, one answerer to a level.
    OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
    odp.Dodaj("TeKoszt", [&](QWidget* w) {
        auto* e = qobject_cast<TeKoszt*>(w);
        {
            // The inner answerer lives in its own block, so it is gone before the line editor's
            // answerer is set up further down.
            OdpowiedzKolejnymOknom dane{OdpowiedzKolejnymOknom::Zostaw};
            dane.Dodaj("TeDane", [](QWidget* o) {
                auto* d = qobject_cast<TeDane*>(o);
                d->eFirma->setText(QStringLiteral("Sklep Komputerowy Bajt sp. z o.o."));
                d->eNIP->setText(QStringLiteral("7251801126"));
                d->eAdres->setText(QStringLiteral("Piotrkowska 1"));
                d->eKraj->setText(QStringLiteral("PL"));
                d->bGotowe->click();
                // A window still visible after its accept button has refused the data. Closing it
                // as rejected ends the modal loop, so the test goes on to fail on its checks
                // instead of hanging.
                if (d->isVisible())
                    d->done(QDialog::Rejected);
            });
            // Opens the party editor that the answer above is waiting for, so it has to stay
            // inside the same block.
            e->frame->PrzyciskEdytuj()->Click();
        }
        // The document and the sale are dated 18 November and the receipt 19 November, so the
        // purchase comes before the asset's acceptance on the 20th in the first test.
        stkWiersz(e->szczegoly, QStringLiteral("Numer obcego dokumentu"))->WriteValue(QStringLiteral("FV/2026/11/77"));
        stkWiersz(e->szczegoly, QStringLiteral("Data dok. oryginalnego"))->WriteValue(EncodeDateTime(2026, 11, 18));
        stkWiersz(e->szczegoly, QStringLiteral("Data sprzedaży"))->WriteValue(EncodeDateTime(2026, 11, 18));
        stkWiersz(e->szczegoly, QStringLiteral("Data wpływu"))->WriteValue(EncodeDateTime(2026, 11, 19));
        e->pc->setCurrentWidget(e->tsPozycje);
        {
            OdpowiedzKolejnymOknom linia{OdpowiedzKolejnymOknom::Zostaw};
            linia.Dodaj("TeFaktura_PozycjazReki", [](QWidget* l) {
                auto* o = qobject_cast<TeFaktura_PozycjazReki*>(l);
                o->eNazwa->setText(QStringLiteral("Komputer stacjonarny"));
                o->eIlosc->SetValue(Currency::fromInt(1));
                o->eJm->setText(QStringLiteral("szt."));
                o->eCena->SetValue(Currency::fromInt(7200));
                o->eStawkaVAT->SetValue(Currency::fromInt(23));
                // Third level of nesting: the booking window opens from the line editor, which
                // itself opened from the cost window. Its answer is queued while the line is still
                // being edited.
                OdpowiedzKolejnymOknom formula{OdpowiedzKolejnymOknom::Zostaw};
                formula.Dodaj("TeTowar_Ksiegowanie", [](QWidget* k) {
                    auto* f = qobject_cast<TeTowar_Ksiegowanie*>(k);
                    TeTowar_Ksiegowanie::Wybierz(f->cbKsiegowanieZakupu, kzZakupSrodkaTrwalego);
                    // The purchase itself is kept out of the revenue-and-expense book with
                    // rkNieKsieguj. The computer reaches the book through its monthly write-offs,
                    // so booking the purchase as well would count the same 7 200,00 twice.
                    TeTowar_Ksiegowanie::Wybierz(f->cbKsiegowanieKsiazki, rkNieKsieguj);
                    TeTowar_Ksiegowanie::Wybierz(f->cbV7, v7_nabycie_srodkow_trwalych);
                    f->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
                });
                // The booking is chosen before the line is accepted, since the click on bGotowe
                // below closes the line editor.
                o->bKsiegowanieClick();
                o->bGotowe->click();
                if (o->isVisible())
                    o->done(QDialog::Rejected);
            });
            e->bDopiszzRekiClick();
        }
        // If the cost window refuses to close, it is rejected below; no cost is then added and the
        // function returns null through the count check.
        RunHandler([e] { e->bGotoweClick(); });
        if (e->isVisible())
            e->done(QDialog::Rejected);
    });
    koszty->bKosztClick();
    // The messages are gathered before the count check, so the caller gets them even when no cost
    // was saved. They are joined one to a line from whatever ScriptedMessages has recorded up to
    // now.
    komunikat.clear();
    for (const auto& r : ScriptedMessages::instance().shown)
        komunikat += r.text + QLatin1Char('\n');
    // Exactly one new cost is required: a refused save and a double save both give null.
    if (BazaKosztow()->Count() != przed + 1)
        return nullptr;
    // Takes the last item as the new one, which relies on the store adding at its end. The cast
    // gives null if that item is of another type.
    return dynamic_cast<TFaKosztowa*>(BazaKosztow()->GetItem(BazaKosztow()->Count() - 1));
}

} // namespace

// The stages build on one another: the cost supplies the asset's VAT, the asset its plan, the plan
// the December voucher, and the voucher the book entry. Steps whose result is dereferenced later
// use ASSERT; amounts mostly use EXPECT, so one wrong figure does not hide the rest.
TEST_F(SrodekZKosztuPoStarcie, KomputerZKosztuPlanVATIOdpisWKsiazce)
{
    auto* koszty = dynamic_cast<TeKoszty*>(okno->OtworzZakladke(QStringLiteral("TeKoszty"), QStringLiteral("Koszty"), 0));
    ASSERT_NE(koszty, nullptr) << komunikaty().toStdString();
    // Lets events queued while the tab was opening run before its buttons are used.
    QCoreApplication::processEvents();
    QString pytania;
    TFaKosztowa* koszt = stkKosztKomputera(koszty, pytania);
    // the asset comes after its purchase: the cost is accepted without a word about it
    EXPECT_FALSE(pytania.contains(QStringLiteral("nie wskazano środka trwałego"))) << pytania.toStdString();
    ASSERT_NE(koszt, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(koszt->Netto(), stkKwota("7200.00"));
    EXPECT_EQ(koszt->VAT(), stkKwota("1656.00"));

    auto* srodki = dynamic_cast<TeSrodkiTrwale*>(okno->OtworzZakladke(QStringLiteral("TeSrodkiTrwale"), QStringLiteral("Środki trwałe"), 0));
    ASSERT_NE(srodki, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    const int przed = BazaSrodkowTrwalych()->Count();
    // Both texts are read inside the editor's callback and checked after the window has closed, so
    // they are carried out through the capture by reference.
    QString vatOdliczony, miesiecy;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeSrodekTrwaly", [&](QWidget* w) {
            auto* e = qobject_cast<TeSrodekTrwaly*>(w);
            stkWiersz(e->pgSrodek, QStringLiteral("Nazwa środka trwałego"))->WriteValue(QStringLiteral("Komputer stacjonarny"));
            stkWiersz(e->pgSrodek, QStringLiteral("Numer KST"))->WriteValue(QStringLiteral("491"));
            stkWiersz(e->pgSrodek, QStringLiteral("Numer inwentarzowy"))->WriteValue(QStringLiteral("KOMP-1"));
            // Pages are chosen by position: 1 goes with the purchase grid, 2 with acceptance, 3
            // with the write-off plan and 4 with the booking grid. Adding or moving a page in the
            // editor means changing these indexes.
            e->pcStrony->setCurrentIndex(1);
            {
                OdpowiedzKolejnymOknom wybor{OdpowiedzKolejnymOknom::Zostaw};
                wybor.Dodaj("TePickDlg", [koszt](QWidget* k) {
                    auto* d = qobject_cast<TePickDlg*>(k);
                    QStringList pozycje;
                    for (int i = 0; i < d->Items.size(); ++i) {
                        pozycje << d->Items[i].shown;
                        // The document is recognised by its own number within the shown text, not
                        // by its position in the list.
                        if (d->Items[i].shown.contains(koszt->Numer()))
                            d->Select(i);
                    }
                    // The cost entered above should be the sole purchase on offer; the joined list
                    // is printed when something else turns up.
                    EXPECT_EQ(pozycje.size(), 1) << pozycje.join(QLatin1Char('|')).toStdString();
                    d->accept();
                });
                e->PowiazZakupClick();
                // A count of zero left means the pick window really opened and used up its answer.
                // Without this check a click that opened nothing would show up later as a puzzling
                // wrong amount.
                EXPECT_EQ(wybor.Pozostalo(), 0) << "no pick of the purchase documents";
            }
            // Read straight after the link, with nothing typed into the purchase page, so this VAT
            // can have come from the cost document alone.
            vatOdliczony = stkTekst(e->pgZakup, QStringLiteral("- VAT odliczony"));
            e->pcStrony->setCurrentIndex(2);
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Przyjęty do użytkowania"))->WriteValue(true);
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Data przyjęcia"))->WriteValue(EncodeDateTime(2026, 11, 20));
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Wartość początkowa"))->WriteValue(QVariant::fromValue(Currency::fromInt(7200)));
            e->pcStrony->setCurrentIndex(3);
            // The plan is recalculated once the acceptance flag, the date and the initial value
            // are in place, and the number of months is read after that.
            e->PrzeliczClick();
            miesiecy = stkTekst(e->pgAmortyzacja, QStringLiteral("- miesięcy"));
            RunHandler([e] { e->bGotoweClick(); });
            if (e->isVisible()) {
                ADD_FAILURE() << "the asset was not saved: " << komunikaty().toStdString();
                e->done(QDialog::Rejected);
            }
        });
        srodki->NowyClick();
    }
    ASSERT_EQ(BazaSrodkowTrwalych()->Count(), przed + 1) << komunikaty().toStdString();
    // As with the cost, the newest asset is taken from the end of the store, once the count has
    // shown that one was added.
    auto* s = dynamic_cast<TSrodekTrwaly*>(BazaSrodkowTrwalych()->GetItem(BazaSrodkowTrwalych()->Count() - 1));
    ASSERT_NE(s, nullptr);
    // The grid shows the amount for reading, so hard spaces, plain spaces and the currency sign
    // are removed before parsing: a text such as "1 656,00 zł" becomes "1656,00".
    EXPECT_EQ(ParseMoney(QString(vatOdliczony).remove(QChar(0xA0)).remove(QLatin1Char(' ')).remove(QStringLiteral("zł")), Currency()),
              stkKwota("1656.00"))
        << vatOdliczony.toStdString();
    // The same 1 656,00 is checked in three places: the editor's text above, the saved asset here
    // and the cost's own line below. The link has to keep them in step.
    EXPECT_EQ(s->VATodliczony(), stkKwota("1656.00"));
    EXPECT_EQ(s->GUID_FakturyZakupu(), koszt->sGUID());
    EXPECT_EQ(koszt->Pozycja(0)->DoVAT(), stkKwota("1656.00")) << koszt->Pozycja(0)->OpisZakup().toStdString() << " / "
                                                              << koszt->Pozycja(0)->OpisVAT().toStdString();
    EXPECT_EQ(s->OdpisMiesiaca(2026, 12), stkKwota("180.00"));
    // March 2030 and April 2030 are the two sides of the plan's end. A plan one month short fails
    // on the first, one month too long on the second.
    EXPECT_EQ(s->OdpisMiesiaca(2030, 3), stkKwota("180.00"));
    EXPECT_EQ(s->OdpisMiesiaca(2030, 4), Currency());
    EXPECT_EQ(miesiecy, QStringLiteral("40"));
    // The length is compared twice, as the text the editor showed before saving and as the number
    // the saved asset works out.
    EXPECT_EQ(s->IleMiesiecyOdpisow(), 40);

    // December's voucher from the asset's booking page, then the book's own pull-in takes it
    QStringList podpisy;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeSrodekTrwaly", [&](QWidget* w) {
            auto* e = qobject_cast<TeSrodekTrwaly*>(w);
            e->pcStrony->setCurrentIndex(4);
            e->belkaKsiegowania->UstawOkres(EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 12, 31));
            // The period set above runs from January to December 2026, so the twelfth data row, 11
            // past the first, is December. The period comes first because the row number has
            // meaning within it.
            e->sgKsiegowanie->SetRow(e->sgKsiegowanie->FixedRows() + 11);
            OdpowiedzKolejnymOknom dowod{OdpowiedzKolejnymOknom::Zostaw};
            dowod.Dodaj("TeDowodWewnetrzny", [&podpisy](QWidget* d) {
                auto* o = qobject_cast<TeDowodWewnetrzny*>(d);
                // The labels are collected while the voucher window is open and checked later for
                // the Polish caption in place of the field name.
                for (int i = 0; i < o->pgKsiegowanie->Count(); ++i)
                    if (TPS* ps = o->pgKsiegowanie->GetPS(i))
                        podpisy << ps->DisplayName();
                d->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            });
            RunHandler([e] { e->DowodClick(); });
            EXPECT_EQ(dowod.Pozostalo(), 0) << "the voucher window did not open";
            // The asset editor is closed without saving. The voucher made from it is still
            // expected afterwards, when ZnajdzDowodOdpisu looks it up by asset, year and month.
            e->done(QDialog::Rejected);
        });
        // Selects the asset in the list first, so that the edit click opens this one.
        srodki->sgSrodki->SelectObject(s);
        srodki->EdytujClick();
    }
    // the voucher's rows are named in Polish, not by the program's field names
    EXPECT_TRUE(podpisy.contains(QStringLiteral("Numer inwentarzowy"))) << podpisy.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(podpisy.contains(QStringLiteral("NumerInwentarzowy")));
    TDowodWewnetrzny* d = TDowodWewnetrzny::ZnajdzDowodOdpisu(s, 2026, 12);
    ASSERT_NE(d, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(d->Kwota(), stkKwota("180.00"));

    TMiesiacKsiazka* grudzien = TMiesiacKsiazka::MiesiacRoku(2026, 12);
    ASSERT_NE(grudzien, nullptr);
    TeKsiazka_Miesiac miesiac;
    miesiac.UstawMiesiac(grudzien);
    miesiac.FormShow();
    miesiac.show();
    QCoreApplication::processEvents();
    // Starts at -1 so that a pull-in window that never opened can be told from one that opened and
    // found 0 new vouchers.
    int nowychDowodow = -1;
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKsiazka_Zasysanie", [&](QWidget* w) {
            auto* z = qobject_cast<TeKsiazka_Zasysanie*>(w);
            // Counted before the click, because accepting takes the voucher into the book and it
            // would then no longer be new.
            nowychDowodow = int(z->Kandydaci(10).Nowe.size());
            // The answer is queued ahead of the click, since the question comes up while the
            // handler is running.
            ScriptedMessages::instance().answer({true});
            RunHandler([z] { z->bGotoweClick(); });
            if (z->isVisible())
                z->done(QDialog::Rejected);
        });
        miesiac.Zassijwpisy1Click();
    }
    EXPECT_EQ(nowychDowodow, 1) << "the month's voucher is a candidate of the pull-in";
    TWpisKsiazki* wpis = d->WpisKsiazki();
    ASSERT_NE(wpis, nullptr) << komunikaty().toStdString();
    // The entry reached from the voucher and the one the month finds by the voucher's sGUID must
    // be the same object, which checks the link from both ends.
    EXPECT_EQ(grudzien->ZnajdzWpis(d->sGUID()), wpis);
    EXPECT_EQ(wpis->PozostaleWydatki(), stkKwota("180.00"));
    EXPECT_TRUE(wpis->Amortyzacja());
    EXPECT_EQ(DateTimeToQDate(wpis->DataWpisu()), QDate(2026, 12, 31));
}

// An asset whose initial value was typed before its cost document is linked. By hand: the typed
// purchase is 7 200,00 net with its 1 656,00 VAT not deducted, so the initial value is 8 856,00
// and the gross purchase 7 200,00 + 0,00 + 1 656,00 = 8 856,00. Declining to update the initial
// value keeps all three of its parts; accepting takes the document's deducted 1 656,00, leaves
// nothing not deducted and makes the initial value 7 200,00 (gross purchase 8 856,00 again).
TEST_F(SrodekZKosztuPoStarcie, PowiazanieKosztuBezZgodyNieZmieniaVATSrodka)
{
    auto* koszty = dynamic_cast<TeKoszty*>(okno->OtworzZakladke(QStringLiteral("TeKoszty"), QStringLiteral("Koszty"), 0));
    ASSERT_NE(koszty, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    QString pytania;
    TFaKosztowa* koszt = stkKosztKomputera(koszty, pytania);
    ASSERT_NE(koszt, nullptr) << komunikaty().toStdString();

    auto* srodki = dynamic_cast<TeSrodkiTrwale*>(okno->OtworzZakladke(QStringLiteral("TeSrodkiTrwale"), QStringLiteral("Środki trwałe"), 0));
    ASSERT_NE(srodki, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    // One row for each answer to the update question. In both rows the gross is the 7 200,00 net
    // plus the two VAT parts: 0,00 + 1 656,00 or 1 656,00 + 0,00. Just the split and the initial
    // value move.
    const struct {
        bool tak;
        const char *odliczony, *nieodliczony, *wartosc, *brutto;
    } przypadki[] = {
        {false, "0.00", "1656.00", "8856.00", "8856.00"},
        {true, "1656.00", "0.00", "7200.00", "8856.00"},
    };
    // Both passes link the same cost document, so it must still be on offer in the second pass,
    // when the first asset already refers to it. Each pass adds its own asset, hence the count
    // taken anew inside the loop.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tak ? "Tak" : "Nie");
        const int przed = BazaSrodkowTrwalych()->Count();
        QString pytanie, wynikBrutto;
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            odp.Dodaj("TeSrodekTrwaly", [&](QWidget* w) {
                auto* e = qobject_cast<TeSrodekTrwaly*>(w);
                stkWiersz(e->pgSrodek, QStringLiteral("Nazwa środka trwałego"))->WriteValue(QStringLiteral("Komputer z ręki"));
                stkWiersz(e->pgSrodek, QStringLiteral("Numer KST"))->WriteValue(QStringLiteral("491"));
                stkWiersz(e->pgSrodek, QStringLiteral("Numer inwentarzowy"))->WriteValue(QStringLiteral("KOMP-2"));
                // The initial value and the VAT not deducted are typed before the link is made.
                // The question under test is about replacing a value that is already there.
                e->pcStrony->setCurrentIndex(2);
                stkWiersz(e->pgPrzyjecie, QStringLiteral("Wartość początkowa"))->WriteValue(QVariant::fromValue(stkKwota("8856.00")));
                e->pcStrony->setCurrentIndex(1);
                stkWiersz(e->pgZakup, QStringLiteral("- VAT nieodliczony"))->WriteValue(QVariant::fromValue(stkKwota("1656.00")));
                {
                    OdpowiedzKolejnymOknom wybor{OdpowiedzKolejnymOknom::Zostaw};
                    wybor.Dodaj("TePickDlg", [koszt](QWidget* k) {
                        auto* d = qobject_cast<TePickDlg*>(k);
                        for (int i = 0; i < d->Items.size(); ++i)
                            if (d->Items[i].shown.contains(koszt->Numer()))
                                d->Select(i);
                        d->accept();
                    });
                    // Clears the messages left from entering the cost and from the previous pass.
                    // The check further down looks at the start of the collected text, so an older
                    // message in front would fail it.
                    ScriptedMessages::instance().clear();
                    ScriptedMessages::instance().answer({p.tak});
                    e->PowiazZakupClick();
                    EXPECT_EQ(wybor.Pozostalo(), 0) << "no pick of the purchase documents";
                    for (const auto& r : ScriptedMessages::instance().shown)
                        pytanie += r.text;
                }
                e->pcStrony->setCurrentIndex(8);
                // The result grid is refreshed after the link, so that the gross read below
                // reflects the answer just given.
                e->pgWynik->RefreshTexts();
                wynikBrutto = stkTekst(e->pgWynik, QStringLiteral("Faktura zakupu brutto"));
                RunHandler([e] { e->bGotoweClick(); });
                if (e->isVisible()) {
                    ADD_FAILURE() << "the asset was not saved: " << komunikaty().toStdString();
                    e->done(QDialog::Rejected);
                }
            });
            srodki->NowyClick();
        }
        // Makes sure the scripted answer went to the question about the initial value and not to
        // some other message.
        EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Czy zaktualizować wartość początkową?"))) << pytanie.toStdString();
        ASSERT_EQ(BazaSrodkowTrwalych()->Count(), przed + 1) << komunikaty().toStdString();
        auto* s = dynamic_cast<TSrodekTrwaly*>(BazaSrodkowTrwalych()->GetItem(BazaSrodkowTrwalych()->Count() - 1));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GUID_FakturyZakupu(), koszt->sGUID());
        // The net stays at 7 200,00 whichever answer was given, so the same figure is expected in
        // both passes.
        EXPECT_EQ(s->ZakupNetto(), stkKwota("7200.00"));
        EXPECT_EQ(s->VATodliczony(), stkKwota(p.odliczony));
        EXPECT_EQ(s->VATnieodliczony(), stkKwota(p.nieodliczony));
        EXPECT_EQ(s->WartoscPoczatkowa(), stkKwota(p.wartosc));
        EXPECT_EQ(s->ZakupBrutto(), stkKwota(p.brutto));
        EXPECT_EQ(ParseMoney(QString(wynikBrutto).remove(QChar(0xA0)).remove(QLatin1Char(' ')).remove(QStringLiteral("zł")), Currency()),
                  stkKwota(p.brutto))
            << wynikBrutto.toStdString();
    }
}

// A computer written off at once in the month after its acceptance and sold two years later. By
// hand (art. 91 ust. 2 and 4-5 of the VAT act): accepted on 10 March 2024 and sold on 10 April
// 2026, April 2024 to March 2026 are 24 months elapsed, so 60 - 24 = 36 months are corrected:
// 36 x 600,00 / 60 = 360,00 of VAT not deducted at purchase. Its share in the initial value
// 600,00 / 3 208,70 = 0,1870, so the book takes 0,1870 x 360,00 = 67,32 as revenue on 25 May.
TEST_F(SrodekZKosztuPoStarcie, JednorazowyKomputerSprzedanyPoDwochLatachKorektaZaCzas)
{
    // The purchase is built directly and put into the store, without the cost window, since this
    // test is about the asset's later life. Once in BazaKosztow() it can be picked like a typed
    // one.
    auto* zakup = new TFaKosztowa();
    zakup->SetNrObcegoDokumentu(QStringLiteral("FZ/KOMP/2024"));
    zakup->SetDataWystawienia(EncodeDateTime(2024, 3, 1));
    zakup->SetDataSprzedazy(EncodeDateTime(2024, 3, 1));
    zakup->Nabywca()->SetFirma(QStringLiteral("Sklep Komputerowy Bajt sp. z o.o."));
    zakup->Nabywca()->SetNIP(QStringLiteral("7251801126"));
    auto* l = new TTowar(0, zakup);
    l->SetIlosc(Currency::fromInt(1));
    // Chosen so the figures close: 2 608,70 × 23 % = 600,001, rounded to 600,00 of VAT, and 2
    // 608,70 + 600,00 = 3 208,70, the initial value typed below.
    l->SetCena(stkKwota("2608.70"));
    l->SetStawkaVAT(Currency::fromInt(23));
    zakup->DodajPozycje(l);
    BazaKosztow()->AddItem(zakup);

    auto* srodki = dynamic_cast<TeSrodkiTrwale*>(okno->OtworzZakladke(QStringLiteral("TeSrodkiTrwale"), QStringLiteral("Środki trwałe"), 0));
    ASSERT_NE(srodki, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    const int przed = BazaSrodkowTrwalych()->Count();
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeSrodekTrwaly", [&](QWidget* w) {
            auto* e = qobject_cast<TeSrodekTrwaly*>(w);
            stkWiersz(e->pgSrodek, QStringLiteral("Nazwa środka trwałego"))->WriteValue(QStringLiteral("Laptop"));
            stkWiersz(e->pgSrodek, QStringLiteral("Numer KST"))->WriteValue(QStringLiteral("491"));
            stkWiersz(e->pgSrodek, QStringLiteral("Numer inwentarzowy"))->WriteValue(QStringLiteral("LAP-1"));
            e->pcStrony->setCurrentIndex(1);
            {
                OdpowiedzKolejnymOknom wybor{OdpowiedzKolejnymOknom::Zostaw};
                wybor.Dodaj("TePickDlg", [](QWidget* k) {
                    auto* d = qobject_cast<TePickDlg*>(k);
                    QStringList pozycje;
                    for (int i = 0; i < d->Items.size(); ++i)
                        pozycje << d->Items[i].shown;
                    EXPECT_EQ(pozycje.size(), 1) << pozycje.join(QLatin1Char('|')).toStdString();
                    // Position 0 is enough because a single purchase is expected; the comparison
                    // of GetFakturaZakupu() with zakup after saving confirms the right one was
                    // taken.
                    d->Select(0);
                    d->accept();
                });
                e->PowiazZakupClick();
                EXPECT_EQ(wybor.Pozostalo(), 0) << "no pick of the purchase documents";
            }
            // The split is overwritten after the link, because linking brings in the document's
            // VAT as deducted. The whole 600,00 has to stand as not deducted, or there would be
            // nothing to correct at the sale.
            stkWiersz(e->pgZakup, QStringLiteral("- VAT odliczony"))->WriteValue(QVariant::fromValue(Currency()));
            stkWiersz(e->pgZakup, QStringLiteral("- VAT nieodliczony"))->WriteValue(QVariant::fromValue(stkKwota("600.00")));
            e->pcStrony->setCurrentIndex(2);
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Przyjęty do użytkowania"))->WriteValue(true);
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Data przyjęcia"))->WriteValue(EncodeDateTime(2024, 3, 10));
            stkWiersz(e->pgPrzyjecie, QStringLiteral("Wartość początkowa"))->WriteValue(QVariant::fromValue(stkKwota("3208.70")));
            e->pcStrony->setCurrentIndex(3);
            // The one-off mode is set before the recalculation, so that the plan is built as a
            // single write-off.
            stkWiersz(e->pgAmortyzacja, QStringLiteral("- jednorazowo"))->WriteValue(true);
            e->PrzeliczClick();
            RunHandler([e] { e->bGotoweClick(); });
            if (e->isVisible()) {
                ADD_FAILURE() << "the asset was not saved: " << komunikaty().toStdString();
                e->done(QDialog::Rejected);
            }
        });
        srodki->NowyClick();
    }
    ASSERT_EQ(BazaSrodkowTrwalych()->Count(), przed + 1) << komunikaty().toStdString();
    auto* s = dynamic_cast<TSrodekTrwaly*>(BazaSrodkowTrwalych()->GetItem(BazaSrodkowTrwalych()->Count() - 1));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetFakturaZakupu(), zakup);
    // the whole value in one write-off, nothing after it
    EXPECT_EQ(s->OdpisMiesiaca(2024, 4) + s->OdpisMiesiaca(2024, 3), stkKwota("3208.70"));
    // May 2024 is the first month after the two added together above, so any amount here would
    // mean the value was spread or written off twice.
    EXPECT_EQ(s->OdpisMiesiaca(2024, 5), Currency());

    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/3/2026"));
    f->SetDataWystawienia(EncodeDateTime(2026, 4, 10));
    f->SetDataSprzedazy(EncodeDateTime(2026, 4, 10));
    f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
    f->Nabywca()->SetNIP(QStringLiteral("5260001246"));
    auto* p = new TTowar(0, f);
    p->SetIlosc(Currency::fromInt(1));
    // The sale price plays no part in the expected correction, which rests on the 600,00 of VAT,
    // the initial value and the months elapsed.
    p->SetCena(Currency::fromInt(800));
    p->SetStawkaVAT(Currency::fromInt(23));
    f->DodajPozycje(p);
    BazaFaktur()->AddItem(f);
    // The results below depend on this link: the invoice's April 2026 date is what ends the
    // asset's use and fixes the months counted.
    s->PowiazZFakturaSprzedazy(f);

    EXPECT_EQ(s->IleMiesiecyOdpisow(), 24);
    // The 24 months elapsed and the 36 still to correct must add up to the 60 of the correction
    // period.
    EXPECT_EQ(s->IleMiesiecyKorektyVAT(), 36);
    EXPECT_EQ(s->KorektaVAT(), stkKwota("360.00"));
    // The grosz does not depend on rounding the share first: 0,1870 × 360,00 = 67,32, and the
    // unrounded share gives 67,317, which also rounds to 67,32.
    EXPECT_EQ(s->KorektaVATjakoPrzychod(), stkKwota("67.32"));

    // the VAT register of the sale's month corrects 360,00 on the purchase document
    TMiesiacVAT* kwiecien = TMiesiacVAT::MiesiacRoku(2026, 4);
    ASSERT_NE(kwiecien, nullptr);
    TWynikZasysaniaVAT wynik;
    // The sales invoice is what gets pulled in, yet the correction is looked for under the
    // purchase document's sGUID.
    ZassijFaktureVAT(*kwiecien, *f, wynik);
    Currency korekta;
    // Sums the matching rows instead of stopping at the first, so a correction entered twice would
    // show as 720,00.
    for (int i = 0; i < kwiecien->Wpisy()->Count(); ++i)
        if (auto* r = dynamic_cast<TWierszVAT*>(kwiecien->Wpisy()->GetItem(i)); r && r->GUID_Dokumentu() == zakup->sGUID())
            korekta += r->Kolumna(kv44);
    EXPECT_EQ(korekta, stkKwota("360.00")) << komunikaty().toStdString();

    // the book's own pull-in of May takes the correction as revenue on the 25th
    TMiesiacKsiazka* maj = TMiesiacKsiazka::MiesiacRoku(2026, 5);
    ASSERT_NE(maj, nullptr);
    TeKsiazka_Miesiac miesiac;
    // The month is set before FormShow, so the window opens on May, the month after the sale.
    miesiac.UstawMiesiac(maj);
    miesiac.FormShow();
    miesiac.show();
    QCoreApplication::processEvents();
    {
        OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
        odp.Dodaj("TeKsiazka_Zasysanie", [&](QWidget* w) {
            auto* z = qobject_cast<TeKsiazka_Zasysanie*>(w);
            ScriptedMessages::instance().answer({true});
            RunHandler([z] { z->bGotoweClick(); });
            if (z->isVisible())
                z->done(QDialog::Rejected);
        });
        miesiac.Zassijwpisy1Click();
    }
    TWpisKsiazki* wpis = nullptr;
    // The entry is recognised by the start of its description. There is no early exit, so if
    // several matched, the last would be the one checked.
    for (int i = 0; i < maj->Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(maj->Wpisy()->GetItem(i));
            w && w->OpisZdarzenia().startsWith(QStringLiteral("korekta VAT nieodliczonego")))
            wpis = w;
    ASSERT_NE(wpis, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(DateTimeToQDate(wpis->DataWpisu()), QDate(2026, 5, 25));
    EXPECT_EQ(wpis->PozostalePrzychody(), stkKwota("67.32"));
    // The entry must carry the asset's sGUID, which ties the revenue to the computer it came from.
    EXPECT_EQ(wpis->GUID_SrodkaTrwalego(), s->sGUID());
}

// The statutory rate the asset editor shows for the class picked in "Numer KST", from the rate
// list of the PIT act's annex 1 as it ships: the class's own line, else its subgroup's, else its
// group's. A class only part of which has its own line (underground garages of 102, kiosks of
// 103) keeps its subgroup's rate and names the part's rate in the description.
TEST_F(SrodekZKosztuPoStarcie, StawkaUstawowaWedlugKlasyKSTWOknieSrodka)
{
    auto* srodki = dynamic_cast<TeSrodkiTrwale*>(okno->OtworzZakladke(QStringLiteral("TeSrodkiTrwale"), QStringLiteral("Środki trwałe"), 0));
    ASSERT_NE(srodki, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    // Rates are written as text with a decimal comma, the Polish way. Several classes share a
    // rate, such as 2,5, so the description is what shows which line of the list was used.
    const struct {
        const char* kst;
        const char* stawka;
        const char* opis;   // the start of the rate's description
    } przypadki[] = {
        {"491", "30", "Zespoły komputerowe"},
        {"741", "20", "Pojazdy samochodowe"},
        {"110", "1,5", "Budynki mieszkalne"},
        {"122", "1,5", "Lokale mieszkalne"},
        {"121", "2,5", "Lokale niemieszkalne"},
        {"105", "2,5", "Budynki niemieszkalne"},
        {"102", "2,5", "Budynki niemieszkalne; z rodzaju 102 podziemne garaże i zadaszone parkingi"},
        {"104", "2,5", "Budynki niemieszkalne; z rodzaju 104 zbiorniki, silosy oraz magazyny podziemne"},
        {"103", "2,5", "Budynki niemieszkalne; z rodzaju 103 kioski towarowe"},
        {"109", "2,5", "Budynki niemieszkalne; z rodzaju 109 domki kempingowe"},
        {"220", "4,5", "Obiekty inżynierii lądowej i wodnej"},
        {"211", "10", "Przewody sieci technologicznych wewnątrzzakładowych"},
        {"221", "10", "Urządzenia zabezpieczające ruch pociągów"},
        {"225", "2,5", "Melioracje podstawowe"},
        {"290", "2,5", "Budowle sportowe i rekreacyjne"},
        {"310", "7", "Kotły i maszyny energetyczne"},
        {"323", "14", "Silniki spalinowe na paliwo lekkie"},
        {"349", "14", "Reaktory jądrowe"},
        {"480", "10", "Maszyny, urządzenia i aparaty ogólnego zastosowania"},
        {"806", "20", "Narzędzia, przyrządy, ruchomości i wyposażenie"},
    };
    // A fresh asset window is opened for each class and then rejected, so no asset is saved and no
    // class influences the next.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kst);
        QString stawka, opis;
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            odp.Dodaj("TeSrodekTrwaly", [&](QWidget* w) {
                auto* e = qobject_cast<TeSrodekTrwaly*>(w);
                stkWiersz(e->pgSrodek, QStringLiteral("Numer KST"))->WriteValue(QString::fromLatin1(p.kst));
                e->pcStrony->setCurrentIndex(3);
                // The class was written in another grid, so this one has its texts refreshed
                // before the rate and description are read.
                e->pgAmortyzacja->RefreshTexts();
                stawka = stkTekst(e->pgAmortyzacja, QStringLiteral("Stawka % według KST"));
                opis = stkTekst(e->pgAmortyzacja, QStringLiteral("Opis stawki według KST"));
                e->done(QDialog::Rejected);
            });
            srodki->NowyClick();
        }
        // The two rates are compared as parsed amounts, so "1,5" and "1,50" count as equal.
        EXPECT_EQ(ParseMoney(stawka, Currency()), ParseMoney(QString::fromLatin1(p.stawka), Currency())) << stawka.toStdString();
        // Only the start is compared, since the description may run on. The expected text is read
        // as UTF-8 because it holds Polish letters, unlike the plain digits of the class and the
        // rate.
        EXPECT_TRUE(opis.startsWith(QString::fromUtf8(p.opis))) << opis.toStdString();
    }
}
