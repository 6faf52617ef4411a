// The word-list catalogue: made once per run in the identity folder, the GTU list first copied
// from the program folder, and the rows of the dictionaries window.
#include "ShellFixtures.h"

#include "core/WoxFiles.h"
#include "core/woxStringList.h"
#include "shell/ui/Slowniki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxSlowniki.h"

#include "ui/woxGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

namespace {

QStringList nazwyWOknie(TwoxGrid* sg)
{
    QStringList nazwy;
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        nazwy << sg->GetCellText(1, r, true);
    return nazwy;
}

} // namespace

class SlownikiTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QDir().mkpath(storageFolder + NazwaFirmy());
        WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
        ZwolnijSlowniki();
        // each case starts as a fresh installation: no GTU list kept in the shared data folder yet
        QFile::remove(wspolnaListaGTU());
    }
    static QString wspolnaListaGTU() { return WithTrailingBackslash(CommonDataFolder()) + QStringLiteral("gtu/gtu.wox"); }
    void TearDown() override
    {
        ZwolnijSlowniki();
        ShellTest::TearDown();
    }
};

TEST_F(SlownikiTest, CatalogueIsMadeOnceWithTheGtuListShippedInTheProgramFolder)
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
    // the list shipped with the program is the first copy of the one kept in the shared data folder
    EXPECT_EQ(SlownikGTU()->ListaSlownika()->FileName(), WithTrailingBackslash(CommonDataFolder()) + QStringLiteral("gtu/gtu.wox"));
    EXPECT_EQ(SlownikGTU()->ListaSlownika()->Count(), 2);
    TSlownik* formy = SlownikWgNazwy(QStringLiteral("Formy platnosci"));
    ASSERT_NE(formy, nullptr);
    EXPECT_EQ(formy->ListaSlownika()->FileName(), storageFolder + NazwaFirmy() + QStringLiteral("/Formy platnosci.słownik"));
    EXPECT_TRUE(NazwySlownikow().contains(QStringLiteral("Warsztat-Mechanicy")));
    // a name with "-" (as the windows bind them) finds its dictionary, whose own name reads the dash as a blank
    for (const char* nazwa : {"Noty-Teksty Przed", "Towary-JM", "Koszty-Kategorie", "Zakupy-OpisZdarzeniaGosp"}) {
        TSlownik* s = SlownikWgNazwy(QString::fromUtf8(nazwa));
        ASSERT_NE(s, nullptr) << nazwa;
        EXPECT_EQ(s, SlownikWgNazwy(QString::fromUtf8(nazwa).replace(QLatin1Char('-'), QLatin1Char(' ')))) << nazwa;
    }
    EXPECT_NE(SlownikWgNazwy(QStringLiteral("Noty-Teksty Przed")), SlownikWgNazwy(QStringLiteral("Noty-Teksty Po")));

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
    const QStringList nazwy = nazwyWOknie(okno.sg);
    EXPECT_TRUE(nazwy.contains(QStringLiteral("Formy platnosci")));
    EXPECT_TRUE(nazwy.contains(QStringLiteral("gtu")));
    EXPECT_FALSE(nazwy.contains(QStringLiteral("Kurierzy")));
}

TEST_F(SlownikiTest, WindowIsTheProgramsListGrid)
{
    UtworzSlowniki();
    SlownikWgNazwy(QStringLiteral("Kurierzy"))->ListaSlownika()->Add(QStringLiteral("DPD"));
    SlownikWgNazwy(QStringLiteral("Kurierzy"))->ListaSlownika()->Add(QStringLiteral("InPost"));
    SlownikWgNazwy(QStringLiteral("Grupy"))->ListaSlownika()->Add(QStringLiteral("hurt"));
    TeSlowniki okno;
    okno.FormShow();
    TwoxGrid* sg = okno.sg;
    EXPECT_EQ(sg->ColumnHeaders(), (QStringList{QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("treść"),
                                                QStringLiteral("ilość"), QStringLiteral("data"), QStringLiteral("rozmiar")}));
    EXPECT_EQ(sg->DataRowCount(), int(ListaSlownikow().size()));

    // The footer sums the word counts of the rows shown.
    int slowa = 0;
    for (TSlownik* s : ListaSlownikow())
        slowa += WierszSlownika(s).Ilosc;
    ASSERT_GE(slowa, 3);
    EXPECT_EQ(sg->FixedFooters(), 1);
    EXPECT_EQ(sg->FooterText(3), QString::number(slowa));
    EXPECT_EQ(sg->GetCellText(3, sg->RowCount() - 1, true), QString::number(slowa));

    // Sorting by the count puts the longest list first when descending: the GTU list the program
    // carries (13 entries), then the couriers.
    ASSERT_TRUE(sg->GetCanSort());
    sg->SortByColumn(3, true, false);
    EXPECT_EQ(sg->GetCellText(1, sg->FirstDataRow(), true), QStringLiteral("gtu"));
    EXPECT_EQ(sg->GetCellText(1, sg->FirstDataRow() + 1, true), QStringLiteral("Kurierzy"));
    sg->SortByColumn(1, false, false);
    const QStringList posortowane = nazwyWOknie(sg);
    QStringList oczekiwane = posortowane;
    QCollator polski(QLocale(QLocale::Polish));
    polski.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(oczekiwane.begin(), oczekiwane.end(),
                     [&polski](const QString& a, const QString& b) { return polski.compare(a, b) < 0; });
    EXPECT_EQ(posortowane, oczekiwane);

    // The list gets the popup every list has, with the table functions.
    ASSERT_NE(sg->PopupMenu, nullptr);
    QStringList pozycje;
    for (QAction* a : sg->PopupMenu->actions())
        pozycje << a->text();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Tabela... »"))) << pozycje.join(QLatin1Char('|')).toStdString();

    // The current row is the dictionary the window edits.
    sg->SelectObject(SlownikWgNazwy(QStringLiteral("Grupy")));
    EXPECT_EQ(okno.WybranySlownik(), SlownikWgNazwy(QStringLiteral("Grupy")));
}

// Without a list in the program folder the GTU dictionary gets the thirteen GTU codes the program
// carries, with their descriptions; an empty file in the shared folder is filled again, while a
// list the user has edited there is kept.
TEST_F(SlownikiTest, GtuListShippedWithTheProgramFillsAnEmptyOrMissingList)
{
    const auto kody = [] {
        QStringList k;
        for (int i = 0; i < SlownikGTU()->ListaSlownika()->Count(); ++i)
            k << SlownikGTU()->ListaSlownika()->Strings(i).section(QLatin1Char('='), 0, 0);
        return k;
    };
    QStringList wszystkie;
    for (int i = 1; i <= 13; ++i)
        wszystkie << QStringLiteral("GTU_%1").arg(i, 2, 10, QLatin1Char('0'));

    UtworzSlowniki();
    ASSERT_NE(SlownikGTU(), nullptr);
    EXPECT_EQ(kody(), wszystkie);
    const TListaSlownik* lista = SlownikGTU()->ListaSlownika();
    EXPECT_TRUE(lista->Value(QStringLiteral("GTU_01")).startsWith(QStringLiteral("dostawa napojów alkoholowych o zawartości alkoholu")));
    EXPECT_TRUE(lista->Value(QStringLiteral("GTU_12")).startsWith(QStringLiteral("świadczenie usług o charakterze niematerialnym")));
    EXPECT_TRUE(QFileInfo::exists(wspolnaListaGTU()));

    struct Przypadek {
        const char* opis;
        QByteArray wspolny;   // what the shared folder holds before the start; null: no file
        int ile;
    } przypadki[] = {{"empty file", QByteArray(""), 13}, {"the user's own list", QByteArray("GTU_06\r\nGTU_12"), 2}};
    for (const Przypadek& p : przypadki) {
        ZwolnijSlowniki();
        QFile f(wspolnaListaGTU());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.wspolny);
        f.close();
        UtworzSlowniki();
        EXPECT_EQ(SlownikGTU()->ListaSlownika()->Count(), p.ile) << p.opis;
    }
}
