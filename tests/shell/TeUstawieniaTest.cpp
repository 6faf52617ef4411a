// The settings dialog: its grids are built from the row catalogue, "Zachowaj zmiany" stores the
// direct controls, and contradictory fiscal options stop it before anything is stored.
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/woxUstawienia.h"
#include "shell/woxWierszeUstawien.h"
#include "ui/woxPropGrid.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>

namespace {
TUstawienia* Ut() { return dynamic_cast<TUstawienia*>(Ustawienia()); }
}

TEST_F(UstawieniaTest, DialogBuildsItsGridsAndStoresItsControls)
{
    TeUstawienia okno;
    okno.Strona = QStringLiteral("Faktury");
    okno.FormShow();
    EXPECT_EQ(okno.pages->tabText(okno.pages->currentIndex()), QStringLiteral("Faktury"));
    ASSERT_NE(okno.Siatka(QStringLiteral("faktury")), nullptr);
    // Every row of these two grids names a property the settings object publishes.
    EXPECT_EQ(okno.Siatka(QStringLiteral("faktury"))->Count(), int(WierszeSiatki(QStringLiteral("faktury")).size()));
    EXPECT_EQ(okno.Siatka(QStringLiteral("fiskalizacjaFaktury"))->Count(),
              int(WierszeSiatki(QStringLiteral("fiskalizacjaFaktury")).size()));
    // A stored 12 shows "bieżący rok".
    EXPECT_EQ(okno.cbWyswietlaj->currentText(), QStringLiteral("bieżący rok"));

    okno.cbWyswietlaj->setCurrentText(QStringLiteral("ostatnie 3 miesiące"));
    okno.PrzesuniecieStronaAdresowaX->setValue(3);
    okno.bOKClick();
    EXPECT_EQ(SurowyWiersz(polaczenie, WorkstationOptionKeyOf(4)).i.toInt(), -3);
    EXPECT_EQ(SurowyWiersz(polaczenie, WorkstationOptionKeyOf(209)).i.toInt(), 30);
}

TEST_F(UstawieniaTest, ContradictoryFiscalOptionsKeepTheDialogOpenAndStoreNothing)
{
    Ut()->SetBool(144, true);
    Ut()->SetBool(141, true);
    TeUstawienia okno;
    okno.FormShow();
    okno.cbWyswietlaj->setCurrentText(QStringLiteral("ostatni rok"));
    Komunikaty().clear();
    EXPECT_THROW(okno.bOKClick(), EAbort);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_EQ(Komunikaty().shown[0].text, QStringLiteral("Ustawienia fiskalizacji wykluczają się wzajemnie. Sprawdź je."));
    EXPECT_NE(okno.result(), int(QDialog::Accepted));
    Ut()->WyczyscCache();
    EXPECT_EQ(Ut()->GetInt(4), 12);
}

TEST_F(UstawieniaTest, OnlyTheInvoicePageWhenAskedForIt)
{
    TeUstawienia okno;
    okno.TylkoStrona = QStringLiteral("tsFakturowanie2");
    okno.FormShow();
    int widoczne = 0;
    for (int i = 0; i < okno.pages->count(); ++i)
        widoczne += okno.pages->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(widoczne, 1);
    EXPECT_EQ(okno.pages->tabText(okno.pages->currentIndex()), QStringLiteral("Faktury"));
}
