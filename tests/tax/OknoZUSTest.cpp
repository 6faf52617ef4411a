// The contributions window opened offscreen: what it shows of a record, the tick boxes' rules
// (book against lump sum), the computing links that write the settings first, the refusal to
// compute health without a source, "Gotowe" with the payment, and a closed record's look.
#include "RyczaltFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "registers/algoKonta.h"
#include "tax/ui/TeZUS_Miesiac.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using OknoZUSTest = RyczaltTest;

TEST_F(OknoZUSTest, NowyRekordIZnaczniki)
{
    std::unique_ptr<TSkladkiZUS> z(TSkladkiZUS::NowyZaMiesiac(EncodeDateTime(2024, 7, 1)));
    TeZUS_Miesiac okno;
    okno.Ustaw(z.get());
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Składki ZUS za lipiec 2024"));
    EXPECT_EQ(z->ProcentWypadkowe(), Zl("1.67")) << "a new record takes the usual accident rate";
    EXPECT_EQ(okno.lTermin->text(), QStringLiteral("20-08-2024"));
    EXPECT_FALSE(okno.lKonto->text().isEmpty());
    EXPECT_TRUE(JestKontemZUS(okno.lKonto->text()));

    okno.cbRyczalt->setChecked(true);
    EXPECT_FALSE(okno.cbKsiazka->isChecked());
    EXPECT_FALSE(okno.cbLiniowy->isEnabled());
    EXPECT_TRUE(okno.cbObnizone->isEnabled());
    okno.cbKsiazka->setChecked(true);
    EXPECT_FALSE(okno.cbRyczalt->isChecked());
    EXPECT_TRUE(okno.cbLiniowy->isEnabled());
    EXPECT_FALSE(okno.cbObnizone->isEnabled());
}

TEST_F(OknoZUSTest, ObliczeniaZapisujaUstawieniaNajpierw)
{
    TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2023, 7, 1));
    TeZUS_Miesiac okno;
    okno.Ustaw(z);
    okno.cbObnizone->setChecked(true);
    okno.cbChorobowe->setChecked(true);
    odpowiedzi({true});
    okno.bSpoleczne->click();
    EXPECT_TRUE(z->Obnizone());
    EXPECT_TRUE(z->JestChorobowe());
    EXPECT_EQ(z->PodstawaSpoleczne(), Zl("1080"));
    EXPECT_EQ(z->Chorobowe(), Zl("26.46"));
    EXPECT_EQ(okno.ePodstawaChorobowa->text(), MoneyNumberText(false, Zl("1080")));
    EXPECT_EQ(okno.lSuma->text(), MoneyText(true, z->Suma()));
    // The social total shown is the one booked, with the Labour Fund, and is captioned so.
    EXPECT_EQ(okno.lSpoleczne->text(), MoneyText(true, z->RazemSpoleczneFP()));
    const QWidget* kwoty = okno.lSpoleczne->parentWidget();
    QStringList podpisy;
    for (const QLabel* l : kwoty->findChildren<QLabel*>())
        podpisy << l->text();
    EXPECT_FALSE(podpisy.contains(QStringLiteral("Razem społeczne:"))) << "the Labour Fund is no social insurance";
    EXPECT_TRUE(podpisy.contains(QStringLiteral("Społeczne i FP:")));

    // No source for the health contribution: refused with the three lines.
    const int pokazano = int(pokazane().size());
    okno.bZdrowotna->click();
    ASSERT_GT(int(pokazane().size()), pokazano);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie można obliczyć składki zdrowotnej.")));
    EXPECT_EQ(z->Zdrowotne(), Currency());

    // With the lump sum chosen it computes (its question first) and shows the summary.
    okno.cbRyczalt->setChecked(true);
    odpowiedzi({true});
    okno.bZdrowotna->click();
    EXPECT_TRUE(z->Ryczalt());
    EXPECT_EQ(z->Zdrowotne(), Zl("376.16"));   // 2023: 60 % of 6965.94 zł is 4179.56 zł, times 9 %
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Wynik składki zdrowotnej:")));
}

TEST_F(OknoZUSTest, GotoweZapisujeZaplateIUwagi)
{
    TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2024, 9, 1));
    TeZUS_Miesiac okno;
    okno.Ustaw(z);
    okno.eUwagi->setText(QStringLiteral("przelew z konta firmowego"));
    okno.cbZaplacono->setChecked(true);
    okno.eDataZaplaty->clear();
    okno.bGotowe->click();
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_TRUE(z->Zaplacono());
    EXPECT_EQ(DateTimeToQDate(z->DataZaplaty()), QDate(2024, 10, 21)) << "paid without a date: on the due date";
    EXPECT_EQ(z->Uwagi(), QStringLiteral("przelew z konta firmowego"));
}

// The payment date is the PIT deduction date: a typed text that reads as no date stops "Gotowe"
// with a message, the record keeps its payment and the window stays open; a readable date is
// stored as typed, ticked or not.
TEST_F(OknoZUSTest, GotoweOdrzucaNieczytelnaDateZaplaty)
{
    struct Przypadek {
        const char* tekst;
        bool zaplacono;
        bool odrzucona;
        QDate zapisana;
    };
    const Przypadek przypadki[] = {
        {"15-10-2024", true, false, QDate(2024, 10, 15)},
        {"15-10-2024", false, false, QDate(2024, 10, 15)},
        {"32-10-2024", true, true, {}},
        {"15.13.2024", false, true, {}},
        {"wczoraj", true, true, {}},
        {"1510", true, true, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2024, 9, 1));
        z->Lock();
        z->SetZaplacono(false);
        z->SetDataZaplaty(0);
        z->Unlock();
        TeZUS_Miesiac okno;
        okno.Ustaw(z);
        okno.cbZaplacono->setChecked(p.zaplacono);
        okno.eDataZaplaty->setText(QString::fromUtf8(p.tekst));
        const int pokazano = int(pokazane().size());
        okno.bGotowe->click();
        if (p.odrzucona) {
            ASSERT_GT(int(pokazane().size()), pokazano);
            EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("„Data zapłaty”"))) << ostatniKomunikat().toStdString();
            EXPECT_NE(okno.result(), int(QDialog::Accepted));
            EXPECT_FALSE(z->Zaplacono());
            EXPECT_EQ(z->DataZaplaty(), 0.0) << "neither no date nor the due date is stored";
        } else {
            EXPECT_EQ(okno.result(), int(QDialog::Accepted));
            EXPECT_EQ(z->Zaplacono(), p.zaplacono);
            EXPECT_EQ(DateTimeToQDate(z->DataZaplaty()), p.zapisana);
        }
    }
}

TEST_F(OknoZUSTest, ZamknietyRekordBezObliczen)
{
    TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2024, 2, 1));
    z->SetZamkniety(true);
    TeZUS_Miesiac okno;
    okno.Ustaw(z);
    okno.show();
    EXPECT_FALSE(okno.bSpoleczne->isVisible());
    EXPECT_FALSE(okno.bZdrowotna->isVisible());
    EXPECT_FALSE(okno.gMiesiac->isEnabled());
    EXPECT_FALSE(okno.gSpoleczne->isEnabled());
    EXPECT_FALSE(okno.gZdrowotna->isEnabled());
    EXPECT_TRUE(okno.cbZamkniety->isChecked());
    EXPECT_TRUE(okno.bGotowe->isVisible());
    okno.close();
}

} // namespace
