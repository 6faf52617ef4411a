// Subscriptions as the program runs them, offscreen through its own start on a fresh identity:
// the module "Abonamenty" opens in a tab instead of the missing-window notice, lists a due
// contract on its "do fakturowania" tab, and its batch run issues the invoice into the invoice
// store and moves the contract's dates on.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "sales/ui/TeAbonamenty.h"
#include "sales/woxAbonamenty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxMultiSelCheckBox.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Both tests take the same path: put contracts in the store, open the module's tab, switch to the
// list of due ones, select rows and press the batch button. The button opens a modal dialog, so a
// timer started beforehand has to confirm it. The results are then read from the invoice store,
// the contracts and the recorded messages.
class AbonamentyPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    AbonamentyPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Abonamentów"), QStringLiteral("Łącza Żółwia sp. z o.o."))
    {
    }
};

TEST_F(AbonamentyPoStarcie, ModulAbonamentyFakturujeNalezny)
{
    auto* a = new TAbonament();
    a->SetNazwa(QStringLiteral("Abonament internetowy"));
    a->SetIleMcy(1);
    // Yesterday's date makes the contract due; the period to invoice is the month that ended
    // yesterday.
    a->SetNastepnaKiedy(Date() - 1);
    a->SetNastepnaOkresOd(AddMonths(-1, Date()));
    a->SetNastepnaOkresDo(Date() - 1);
    a->Klient()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
    auto* u = new TUsluga(0, a);
    u->SetNazwa(QStringLiteral("Dostęp do internetu"));
    u->SetIlosc(Currency::fromInt(1));
    u->SetCena(Currency::fromInt(100));
    u->SetStawkaVAT(Currency::fromInt(23));
    a->Pozycje()->DodajObiekt(u, false);
    ASSERT_TRUE(BazaAbonamentow()->AddEdited(a, true));

    auto* lista = dynamic_cast<TeAbonamenty*>(okno->OtworzZakladke(QStringLiteral("TeAbonamenty"), QStringLiteral("Abonamenty"), 0));
    // The cast gives null if another widget, or none, was opened; the recorded messages then say
    // why.
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    lista->tsJakie->setCurrentIndex(2);
    // The first data row comes right after the fixed header rows, and the only contract in the
    // store must be there.
    ASSERT_EQ(lista->sg->GetObject(lista->sg->FixedRows()), a);
    lista->sg->SetRow(lista->sg->FixedRows());

    const int faktur = BazaFaktur()->Count();
    QStringList kandydaci;
    QTimer wybor;
    wybor.setInterval(5);
    // The click handler below does not return while its modal dialog is open, so the dialog is
    // answered from this timer, which fires inside the dialog's own event loop. It looks every 5
    // ms and stops at the first match, so the title is recorded once.
    QObject::connect(&wybor, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<TeWoxMultiSelCheckBox*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            wybor.stop();
            kandydaci << d->windowTitle();
            // The OK click is put off until this handler has returned. Passing d as the context
            // drops the call if the dialog is destroyed first.
            QTimer::singleShot(0, d, [d] { d->bOKClick(); });
        }
    });
    wybor.start();
    ScriptedMessages::instance().clear();
    lista->bFakturujWszystkoClick();
    // An empty list here would mean that the dialog never appeared.
    EXPECT_EQ(kandydaci, QStringList{QStringLiteral("Wybierz do fakturowania")});
    ASSERT_EQ(BazaFaktur()->Count(), faktur + 1) << komunikaty().toStdString();
    auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(BazaFaktur()->Count() - 1));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GUID_Abonamentu(), a->sGUID());
    // 100 net plus 23% VAT.
    EXPECT_EQ(f->Brutto(), Currency::fromInt(123));
    // The next date moves by the contract's interval of one month, counted from the old due date
    // and not from today: due on the 9th of March, it becomes the 9th of April.
    EXPECT_EQ(a->NastepnaKiedy(), AddMonths(1, Date() - 1));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zafakturowano: 1"))) << komunikaty().toStdString();
    // no longer due
    TwoxTempList nalezne;
    // Uses the same selection number, 2, as the tab index set above.
    WybierzAbonamenty(2, QString(), nalezne);
    EXPECT_EQ(nalezne.Count(), 0);
}

// Two due contracts selected with Shift+Down, then "Wystaw faktury": the choice offers both and
// each gets its invoice (100 + 23 % = 123 zł, 50 + 23 % = 61,50 zł).
TEST_F(AbonamentyPoStarcie, WystawFakturyObejmujeZaznaczoneWiersze)
{
    // Makes a due monthly contract with one service line; just the name and the net price differ,
    // so the two invoices can be told apart by amount.
    auto umowa = [](const char* nazwa, int netto) {
        auto* a = new TAbonament();
        a->SetNazwa(QString::fromUtf8(nazwa));
        a->SetIleMcy(1);
        a->SetNastepnaKiedy(Date() - 1);
        a->SetNastepnaOkresOd(AddMonths(-1, Date()));
        a->SetNastepnaOkresDo(Date() - 1);
        a->Klient()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
        auto* u = new TUsluga(0, a);
        u->SetNazwa(QStringLiteral("Dostęp do internetu"));
        u->SetIlosc(Currency::fromInt(1));
        u->SetCena(Currency::fromInt(netto));
        u->SetStawkaVAT(Currency::fromInt(23));
        a->Pozycje()->DodajObiekt(u, false);
        return a;
    };
    TAbonament* pierwsza = umowa("Abonament A", 100);
    TAbonament* druga = umowa("Abonament B", 50);
    ASSERT_TRUE(BazaAbonamentow()->AddEdited(pierwsza, true));
    ASSERT_TRUE(BazaAbonamentow()->AddEdited(druga, true));

    auto* lista = dynamic_cast<TeAbonamenty*>(okno->OtworzZakladke(QStringLiteral("TeAbonamenty"), QStringLiteral("Abonamenty"), 0));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    lista->tsJakie->setCurrentIndex(2);
    TwoxGrid* g = lista->sg;
    g->setFocus();
    g->SetRow(g->FixedRows());
    // Shift+Down from the first data row extends the selection to the second. sendEvent delivers
    // the key at once, so the selection is in place before the button is pressed.
    QKeyEvent wDol(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(g, &wDol);

    const int faktur = BazaFaktur()->Count();
    // Stays at -1 if the dialog is never seen, which differs from a dialog with nothing ticked.
    int pozycji = -1;
    QTimer wybor;
    wybor.setInterval(5);
    QObject::connect(&wybor, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<TeWoxMultiSelCheckBox*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            wybor.stop();
            // Has to be read before the OK click, while the dialog still exists.
            pozycji = d->lb->CheckedCount();
            QTimer::singleShot(0, d, [d] { d->bOKClick(); });
        }
    });
    wybor.start();
    ScriptedMessages::instance().clear();
    lista->bFakturujWszystkoClick();
    EXPECT_EQ(pozycji, 2) << "both selected contracts are offered, ticked";
    ASSERT_EQ(BazaFaktur()->Count(), faktur + 2) << komunikaty().toStdString();
    Currency brutto;
    // New invoices sit from the old count onwards, so the loop adds up just the ones this run
    // issued.
    for (int i = faktur; i < BazaFaktur()->Count(); ++i)
        brutto += dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i))->Brutto();
    // 123 + 61.50 = 184.50, made by dividing the units of 18450 by 100, which avoids floating
    // point and does not depend on how many units make one zloty.
    EXPECT_EQ(brutto, Currency::fromUnits(Currency::fromInt(18450).units() / 100));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zafakturowano: 2"))) << komunikaty().toStdString();
    // Both contracts have to move on, not only the row that was current when the button was
    // pressed.
    for (TAbonament* a : {pierwsza, druga})
        EXPECT_EQ(a->NastepnaKiedy(), AddMonths(1, Date() - 1));
}

} // namespace
