// The rental window: the car label in its three states, the question before the rental's car
// is changed, the totals label and the tariff that is not there yet.
#include "WarsztatFixture.h"

#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "modules/workshop/ui/TeWypozyczenie.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "ui/woxEdit.h"
#include "ui/woxMessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>

namespace {
// Runs the rental window against a small fleet, with both of its dialogs answered by hooks instead
// of a user. The message box hook records each question in pytania and closes the box with
// odpowiedz, while wybierze decides which car the picker returns. Both hooks are global, so SetUp
// saves the picker's and TearDown puts it back and clears the other. Tests therefore set the pick
// and the answer before they call the window's click method.
class OknoWypozyczeniaTest : public WarsztatTest {
protected:
    void SetUp() override
    {
        WarsztatTest::SetUp();
        ZarejestrujWypozyczalnie();
        pick = PickHook;
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* b) {
            pytania << b->ShownMessage();
            // The zero timer fires once the box runs its event loop, so the box is closed after it
            // has opened. The answer is copied at that moment, and the timer is dropped if the box
            // goes first.
            QTimer::singleShot(0, b, [b, tak = odpowiedz] { b->CloseWith(tak); });
        };
    }
    void TearDown() override
    {
        TeWoxMessageBox::BeforeShowHook = nullptr;
        PickHook = pick;
        delete BazaX1WgNumeru(BazaSamochodowNumer);
        WarsztatTest::TearDown();
    }
    TSamochod* samochod(const char* nazwa, const char* nr)
    {
        auto* s = new TSamochod();
        s->SetNazwa(QString::fromUtf8(nazwa));
        s->SetNumerRej(QString::fromUtf8(nr));
        s->SetGrupa(QStringLiteral("B"));
        s->SetMarka(QStringLiteral("Skoda"));
        BazaSamochodow()->AddItem(s);
        return s;
    }
    // The car is looked up when the picker is called, and its position in the fleet store becomes
    // the chosen index. A car that is not in the store leaves the result as a cancelled pick.
    void wybierze(TSamochod* s)
    {
        PickHook = [this, s](const QStringList&, int, const QString&, const QString&) {
            TPickResult r;
            for (int i = 0; i < BazaSamochodow()->Count(); ++i)
                if (BazaSamochodow()->GetItem(i) == s) {
                    r.Chosen = true;
                    r.Index = i;
                }
            return r;
        };
    }
    TPickHook pick;
    QStringList pytania;
    bool odpowiedz = false;
};
} // namespace

TEST_F(OknoWypozyczeniaTest, TheCarLabelSaysWhatToDo)
{
    TSamochod* s = samochod("Biała Fabia", "EL 1");
    TWypozyczenie w;
    TeWypozyczenie okno;
    okno.Wczytaj(&w);
    EXPECT_EQ(okno.lbPojazd->text(), QStringLiteral("Wybierz pojazd!\nPotem możesz zmienić wybór"));
    // No car in the fleet has this identifier, so the rental points at a car that cannot be found,
    // which the label reports as deleted.
    w.SetGUID_samochodu(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    okno.PokazPojazd();
    EXPECT_EQ(okno.lbPojazd->text(), QStringLiteral("Wybierz pojazd!\nWcześniej wybrany pojazd został usunięty"));
    w.SetSamochod(s);
    okno.PokazPojazd();
    EXPECT_EQ(okno.lbPojazd->text(), QStringLiteral("Biała Fabia\nB EL 1 Skoda"));
}

TEST_F(OknoWypozyczeniaTest, ChangingTheCarAsksFirstChoosingOneDoesNot)
{
    TSamochod* a = samochod("A", "EL 1");
    TSamochod* b = samochod("B", "EL 2");
    TWypozyczenie w;
    TeWypozyczenie okno;
    okno.Wczytaj(&w);
    wybierze(a);
    okno.miWybierzPojazdClick();
    EXPECT_EQ(w.Samochod(), a);
    EXPECT_TRUE(pytania.isEmpty());
    wybierze(b);
    odpowiedz = false;
    okno.miWybierzPojazdClick();
    EXPECT_EQ(w.Samochod(), a);
    // Exactly one question after two picks: the first pick, into an empty rental, asked nothing.
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_TRUE(pytania.first().startsWith(QStringLiteral("Czy na pewno zmienić przyporządkowany samochód?")));
    odpowiedz = true;
    okno.miWybierzPojazdClick();
    EXPECT_EQ(w.Samochod(), b);
    // The answer is still "yes" here, so only the empty pick result can be what keeps the car.
    PickHook = [](const QStringList&, int, const QString&, const QString&) { return TPickResult(); };
    okno.miWybierzPojazdClick();   // a cancelled picker changes nothing
    EXPECT_EQ(w.Samochod(), b);
}

TEST_F(OknoWypozyczeniaTest, TotalsFollowTheRatesAndTheTariffIsNotThereYet)
{
    TWypozyczenie w;
    w.SetWydanie(EncodeDateTime(2026, 6, 1, 10));
    w.SetZwrot(EncodeDateTime(2026, 6, 3, 10));
    TeWypozyczenie okno;
    okno.Wczytaj(&w);
    okno.eZaDobe->SetValue(Kw("100"));
    // Carries the rate from the edit into the rental as well as refreshing the label. From 1 June
    // 10:00 to 3 June 10:00 is two days, so 2 x 100 gives 200, and 23% on top gives 246.
    okno.PokazRazem();
    EXPECT_EQ(w.CenaZaDobe(), Kw("100"));
    // what the label shows: each amount beside its label, no separator of the markup left in sight
    QTextDocument pokazane;
    // The label holds HTML, so it is rendered to plain text and blank lines are dropped before
    // comparing.
    pokazane.setHtml(okno.lbRazem->text());
    const QStringList wiersze = pokazane.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(wiersze, (QStringList{QStringLiteral("Razem:"), MoneyText(true, Kw("200")), QStringLiteral("Brutto:"),
                                    MoneyText(true, Kw("246"))}))
        << pokazane.toPlainText().toStdString();
    // Cleared so that the last message shown can only come from this click, which reports and then
    // aborts with EAbort.
    ScriptedMessages::instance().clear();
    EXPECT_THROW(okno.bTaryfaClick(), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Funkcja nie jest jeszcze dostępna.")));
}
