#include "RejestryPeer.h"
#include "core/woxGly.h"
#include "core/woxKwoty.h"
#include "registers/ui/Waluta.h"
#include "registers/ui/waluty.h"
#include "registers/woxdef_Waluty.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using rejestrytest::RejestryPeer;

namespace {

class WalutaOkna : public RejestryPeer {
protected:
    void SetUp() override
    {
        RejestryPeer::SetUp();
        SetFormatSettings(TFormatSettings::Polish());
    }
    static void pokazDzien(TeWaluta& dlg, int waluta, TDateTime dzien)
    {
        dlg.Ustaw(waluta, QString(), Currency(), dzien);
        dlg.FormShow();
    }
};

} // namespace

TEST_F(WalutaOkna, DialogShowsTheRateAndReturnsItsTable)
{
    TeWaluta dlg;
    pokazDzien(dlg, 22, EncodeDateTime(2026, 6, 12));
    const QString t = dlg.mKurs->toPlainText();
    EXPECT_TRUE(t.startsWith(QStringLiteral("1 EUR = 4,2575\neuro europejskie\ntabela NBP: 113/A/NBP/2026"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("NBP: ")));
    // the table's day in Polish whatever the system's locale
    EXPECT_TRUE(t.contains(QStringLiteral("- z dnia: 12.06.2026"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Dane są zapisane na dysku.")));
    EXPECT_TRUE(dlg.bWybierz->isEnabled());
    EXPECT_EQ(dlg.bWybierz->text(), QStringLiteral("Wybierz EUR"));
    dlg.bWybierzClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.WybranaWaluta(), 22);
    EXPECT_EQ(dlg.WybranyKurs(), Currency::fromUnits(42575));
    EXPECT_EQ(dlg.WybranaTabela(), QStringLiteral("113/A/NBP/2026"));
    EXPECT_EQ(dlg.WybranyDzien(), EncodeDateTime(2026, 6, 12));

    // the second time the table comes from the disk
    TeWaluta again;
    pokazDzien(again, 22, EncodeDateTime(2026, 6, 12));
    EXPECT_TRUE(again.mKurs->toPlainText().contains(QStringLiteral("Dane są zapisane na dysku.")));
}

// The currency list shows each currency with its flag, the button the flag of the currency it
// chooses, and a double click on a currency chooses it as the button does.
TEST_F(WalutaOkna, CurrencyListHasFlagsAndADoubleClickChooses)
{
    TeWaluta dlg;
    pokazDzien(dlg, 22, EncodeDateTime(2026, 6, 12));
    QListWidgetItem* euro = dlg.cbWaluta->currentItem();
    ASSERT_NE(euro, nullptr);
    EXPECT_EQ(euro->data(Qt::UserRole).toInt(), 22);
    const TWaluta* w = Waluty()[size_t(IndeksWgKodu(22))];
    ASSERT_NE(w->GetGlyphFlagi(), b_None);
    EXPECT_EQ(dlg.cbWaluta->ItemGlyph(dlg.cbWaluta->row(euro)), w->GetGlyphFlagi());
    EXPECT_EQ(dlg.cbWaluta->ItemGlyph(0), Waluty()[size_t(IndeksWgKodu(0))]->GetGlyphFlagi()) << "the złoty has its flag";
    EXPECT_FALSE(dlg.bWybierz->icon().isNull());

    Q_EMIT dlg.cbWaluta->itemDoubleClicked(euro);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.WybranaWaluta(), 22);
    EXPECT_EQ(dlg.WybranyKurs(), Currency::fromUnits(42575));
}

// The currency moved to with the arrow keys and taken with Enter comes with its own rate, day
// and table, not those of the currency selected before (NBP table of 12 June 2026: USD 3,9012).
TEST_F(WalutaOkna, ArrowKeysAndEnterChooseTheNewCurrencyWithItsRate)
{
    TeWaluta dlg;
    dlg.Ustaw(22, QString(), Currency(), EncodeDateTime(2026, 6, 12));
    dlg.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(dlg.cbWaluta->currentItem()->data(Qt::UserRole).toInt(), 22);
    int usd = -1;
    for (int i = 0; i < dlg.cbWaluta->count(); ++i)
        if (dlg.cbWaluta->item(i)->data(Qt::UserRole).toInt() == 16)
            usd = i;
    ASSERT_GT(usd, 0);
    // from the row above the dollar, one key down
    const int eur = dlg.cbWaluta->currentRow();
    const int start = usd - 1;
    const int kroki = start - eur;
    for (int i = 0; i < std::abs(kroki); ++i) {
        QKeyEvent klawisz(QEvent::KeyPress, kroki > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(dlg.cbWaluta, &klawisz);
    }
    QKeyEvent wDol(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(dlg.cbWaluta, &wDol);
    ASSERT_EQ(dlg.cbWaluta->currentRow(), usd);
    EXPECT_TRUE(dlg.mKurs->toPlainText().startsWith(QStringLiteral("1 USD = 3,9012"))) << qPrintable(dlg.mKurs->toPlainText());
    EXPECT_EQ(dlg.bWybierz->text(), QStringLiteral("Wybierz USD"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dlg.cbWaluta, &enter);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.WybranaWaluta(), 16);
    EXPECT_EQ(dlg.WybranyKurs(), Currency::fromUnits(39012));
    EXPECT_EQ(dlg.WybranyDzien(), EncodeDateTime(2026, 6, 12));
}

TEST_F(WalutaOkna, DaysWithoutARateDisableTheButtonButZlotyIsAlwaysChosen)
{
    TeWaluta dlg;
    pokazDzien(dlg, 22, EncodeDateTime(2026, 6, 13));
    EXPECT_EQ(dlg.mKurs->toPlainText(), QStringLiteral("Kurs na 13-06-2026 nie jest dostępny.\nTo nie jest dzień roboczy."));
    EXPECT_FALSE(dlg.bWybierz->isEnabled());
    EXPECT_EQ(dlg.bWybierz->text(), QStringLiteral("Kurs nie jest dostępny."));
    EXPECT_THROW(dlg.bWybierzClick(), EAbort);

    ustawCzas(2026, 6, 15, 11, 59);
    pokazDzien(dlg, 22, EncodeDateTime(2026, 6, 15));
    EXPECT_TRUE(dlg.mKurs->toPlainText().endsWith(QStringLiteral("Kursy na dany dzień dostępne są po godzinie 12.")));
    ustawCzas(2026, 6, 15, 12, 15);
    pokazDzien(dlg, 22, EncodeDateTime(2026, 6, 15));
    EXPECT_TRUE(dlg.mKurs->toPlainText().startsWith(QStringLiteral("Kurs z 15-06-2026 nie jest dostępny.")));
    pokazDzien(dlg, 22, EncodeDateTime(2026, 6, 16));
    EXPECT_TRUE(dlg.mKurs->toPlainText().endsWith(QStringLiteral("To jest data z przyszłości.")));

    pokazDzien(dlg, 0, EncodeDateTime(2026, 6, 13));
    EXPECT_EQ(dlg.mKurs->toPlainText(), QStringLiteral("Polski złoty."));
    EXPECT_TRUE(dlg.bWybierz->isEnabled());
    dlg.bWybierzClick();
    EXPECT_EQ(dlg.WybranyKurs(), Currency::fromInt(1));
    EXPECT_EQ(dlg.WybranyDzien(), 0.0);
    EXPECT_EQ(dlg.WybranaTabela(), QString());
}

TEST_F(WalutaOkna, RateTableListsWorkingDaysUpToTodayAndCountsDownloads)
{
    ustawCzas(2026, 6, 15, 14, 0);
    TeWaluty okno;
    okno.FormShow();   // the current week: Monday 15 to Sunday 21 June
    const QStringList linie = okno.mWykaz->toPlainText().split(QStringLiteral("\n"));
    ASSERT_GT(linie.size(), 20);
    EXPECT_EQ(linie[0], QStringLiteral("Kursy walut w okresie od 15-06-2026 do 21-06-2026:"));
    EXPECT_EQ(linie[1].count(QLatin1Char('\t')), 1);   // only Monday is not in the future
    EXPECT_TRUE(linie.contains(QStringLiteral("1 EUR\t4,2575")));
    EXPECT_TRUE(linie.contains(QStringLiteral("100 HUF\t1,1234")));
    EXPECT_TRUE(linie.contains(QStringLiteral("1 CNY\t-")));
    EXPECT_EQ(okno.Pobrane(), 1);
    EXPECT_EQ(okno.Zapisane(), 0);
    EXPECT_EQ(linie[1], QStringLiteral(" \t15 cze"));   // Polish month names, not the system's
    EXPECT_TRUE(linie.contains(QStringLiteral("pobrałem z API: 1 · zapisane lokalnie: 0")));

}

// Without the service the window says so instead of counting the failed days as downloaded, and
// a day without its table is asked for once, not once for every currency with a message each.
TEST_F(WalutaOkna, RateTableTellsFailedDaysApartAndAsksForEachOnce)
{
    ustawCzas(2026, 6, 17, 14, 0);
    bezSerwera(SerwisKursy);
    TeWaluty okno;
    okno.FormShow();   // Monday 15 to Wednesday 17 June, no table to be had
    const QStringList linie = okno.mWykaz->toPlainText().split(QStringLiteral("\n"));
    EXPECT_EQ(okno.Pobrane(), 0);
    EXPECT_EQ(okno.Nieudane(), 3);
    EXPECT_TRUE(linie.contains(QStringLiteral("1 EUR\t-\t-\t-")));
    EXPECT_TRUE(linie.contains(QStringLiteral("pobrałem z API: 0 · zapisane lokalnie: 0")));
    EXPECT_TRUE(okno.mWykaz->toPlainText().contains(QStringLiteral("nie udało się pobrać: 3")));
    EXPECT_LE(komunikaty().size(), 3);
}
