// The word-list catalogue: made once per run in the identity folder, the GTU list from the
// program folder, and the rows of the dictionaries window.
#include "ShellFixtures.h"

#include "core/woxStringList.h"
#include "shell/ui/Slowniki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxSlowniki.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>

namespace {


} // namespace

class SlownikiTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QDir().mkpath(storageFolder + QStringLiteral("Firma"));
        WoxApplication()->SetNazwaTozsamosci(QStringLiteral("Firma"));
        ZwolnijSlowniki();
    }
    void TearDown() override
    {
        ZwolnijSlowniki();
        ShellTest::TearDown();
    }
};

TEST_F(SlownikiTest, CatalogueIsMadeOnceWithTheGtuListFromTheProgramFolder)
{
    QDir().mkpath(programFolder + QStringLiteral("gtu"));
    QFile gtu(programFolder + QStringLiteral("gtu/gtu.wox"));
    ASSERT_TRUE(gtu.open(QIODevice::WriteOnly));
    gtu.write("GTU_01\r\nGTU_02");
    gtu.close();

    UtworzSlowniki();
    const int ile = int(ListaSlownikow().size());
    EXPECT_EQ(ile, int(NazwySlownikow().size()) + 1);
    UtworzSlowniki();
    EXPECT_EQ(int(ListaSlownikow().size()), ile);

    ASSERT_NE(SlownikGTU(), nullptr);
    EXPECT_EQ(SlownikGTU()->ListaSlownika()->FileName(), programFolder + QStringLiteral("gtu/gtu.wox"));
    EXPECT_EQ(SlownikGTU()->ListaSlownika()->Count(), 2);
    TSlownik* formy = SlownikWgNazwy(QStringLiteral("Formy platnosci"));
    ASSERT_NE(formy, nullptr);
    EXPECT_EQ(formy->ListaSlownika()->FileName(), storageFolder + QStringLiteral("Firma/Formy platnosci.słownik"));
    EXPECT_TRUE(NazwySlownikow().contains(QStringLiteral("Warsztat-Mechanicy")));

    // A dictionary variable that holds one is left alone.
    TSlownik* s = formy;
    DodajSlownik(s, QStringLiteral("Inny"));
    EXPECT_EQ(s, formy);
    EXPECT_EQ(int(ListaSlownikow().size()), ile);

    // Rows: a missing file shows "?"; "pomiń puste" keeps only lists with words.
    const TWierszSlownika brak = WierszSlownika(formy);
    EXPECT_EQ(brak.Data, QStringLiteral("?"));
    EXPECT_EQ(brak.Rozmiar, QStringLiteral("?"));
    EXPECT_EQ(brak.Ilosc, 0);
    formy->ListaSlownika()->Add(QStringLiteral("przelew"));
    const TWierszSlownika jest = WierszSlownika(formy);
    EXPECT_EQ(jest.Ilosc, 1);
    EXPECT_TRUE(jest.Tresc.contains(QStringLiteral("przelew")));

    TeSlowniki okno;
    okno.cbPominPuste->setChecked(true);
    okno.FormShow();
    QStringList nazwy;
    for (int r = 0; r < okno.sg->rowCount(); ++r)
        nazwy << okno.sg->item(r, 1)->text();
    EXPECT_TRUE(nazwy.contains(QStringLiteral("Formy platnosci")));
    EXPECT_TRUE(nazwy.contains(QStringLiteral("gtu")));
    EXPECT_FALSE(nazwy.contains(QStringLiteral("Kurierzy")));
}
