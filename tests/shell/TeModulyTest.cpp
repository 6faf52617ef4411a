// The module list window: the program's list grid of the modules, each window class once,
// narrowed by the menu tab, sorted by a column, with the favourite and hidden marks as row
// colours and the list's popup around the window's own items.
#include "ShellFixtures.h"

#include "shell/ui/woxOknaPowloki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"

#include <QAction>
#include <QCollator>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

namespace {

class ModulyOknoTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QDir().mkpath(storageFolder + NazwaFirmy());
        WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
        WczytajListyModulow();
        WoxApplication()->ZbudujListeModulow();
    }
    void TearDown() override
    {
        ZwolnijListyModulow();
        ShellTest::TearDown();
    }
};

int wierszModulu(TwoxGrid* sg, const TModul* m)
{
    return sg->RowOfObject(const_cast<TModul*>(m));
}

QStringList kolumna(TwoxGrid* sg, int kol)
{
    QStringList wynik;
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        wynik << sg->GetCellText(kol, r, true);
    return wynik;
}

} // namespace

TEST_F(ModulyOknoTest, ModulesAreTheRowsOfTheListGrid)
{
    TeModuly okno;
    okno.resize(1100, 640);
    okno.WypelnijModuly();
    TwoxGrid* sg = okno.sg;
    QStringList klasy, menu;
    for (TModul* m : WoxApplication()->ListaModulow()) {
        if (!klasy.contains(m->KlasaOkna()))
            klasy << m->KlasaOkna();
        if (!menu.contains(m->Menu()))
            menu << m->Menu();
    }
    ASSERT_GT(klasy.size(), 2);
    EXPECT_EQ(sg->DataRowCount(), klasy.size()) << "a window class listed twice is shown once";
    EXPECT_EQ(okno.tcMenu->count(), 1 + menu.size());
    EXPECT_EQ(sg->ColumnHeaders(), (QStringList{QStringLiteral("lp"), QStringLiteral("menu"), QStringLiteral("moduł"),
                                                QStringLiteral("opis"), QStringLiteral("ukryt"), QStringLiteral("ulub"),
                                                QStringLiteral("start")}));
    EXPECT_TRUE(sg->ColorBands());
    EXPECT_EQ(sg->FixedFooters(), 1);
    TModul* pierwszy = WoxApplication()->ListaModulow().front();
    const int w = wierszModulu(sg, pierwszy);
    ASSERT_GE(w, 0);
    EXPECT_EQ(sg->GetCellText(2, w, true), pierwszy->Nazwa().toUpper());
    EXPECT_EQ(sg->GetCellText(3, w, true), pierwszy->Short());

    // The current row is the chosen module; its texts fill the memos.
    sg->SelectObject(pierwszy);
    EXPECT_EQ(okno.WybranyModul(), pierwszy);
    EXPECT_EQ(okno.mStatus->toPlainText(), pierwszy->OpisStanu());
    EXPECT_TRUE(okno.miWiecejInformacji->text().contains(pierwszy->Nazwa()));

    // Sorting by the module name.
    ASSERT_TRUE(sg->GetCanSort());
    sg->SortByColumn(2, false, false);
    const QStringList nazwy = kolumna(sg, 2);
    QStringList oczekiwane = nazwy;
    QCollator polski(QLocale(QLocale::Polish));
    polski.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(oczekiwane.begin(), oczekiwane.end(), [&](const QString& a, const QString& b) { return polski.compare(a, b) < 0; });
    EXPECT_EQ(nazwy, oczekiwane);

    // The popup: the window's items and the standard table item of every list.
    ASSERT_EQ(sg->PopupMenu, okno.pm);
    const QList<QAction*> pozycje = okno.pm->actions();
    for (QAction* a : {okno.miWiecejInformacji, okno.miUlubiony, okno.miStartowy, okno.miUkryty})
        EXPECT_TRUE(pozycje.contains(a)) << a->text().toStdString();
    EXPECT_TRUE(std::any_of(pozycje.begin(), pozycje.end(), [](QAction* a) { return a->text() == QStringLiteral("Tabela... »"); }));

    // Another menu tab keeps only that menu's modules.
    okno.tcMenu->setCurrentIndex(1);
    const QString wybrane = okno.tcMenu->tabText(1);
    for (const QString& m : kolumna(sg, 1))
        EXPECT_EQ(m, wybrane);
    okno.tcMenu->setCurrentIndex(0);
    EXPECT_EQ(sg->DataRowCount(), klasy.size());
}

TEST_F(ModulyOknoTest, FavouriteAndHiddenColourTheRow)
{
    TeModuly okno;
    okno.WypelnijModuly();
    TwoxGrid* sg = okno.sg;
    ASSERT_GE(sg->DataRowCount(), 2);
    TModul* m = dynamic_cast<TModul*>(sg->GetObject(sg->FirstDataRow() + 1));
    TModul* inny = dynamic_cast<TModul*>(sg->GetObject(sg->FirstDataRow()));
    ASSERT_NE(m, nullptr);
    const bool bylUlubiony = m->JestUlubiony();
    const bool bylUkryty = m->JestUkryty();
    const bool bylNaStarcie = m->JestNaStarcie();
    if (bylNaStarcie)
        m->UstawNaStarcie(false);
    if (bylUkryty)
        m->UstawUkryty(false);
    if (!bylUlubiony)
        m->UstawUlubiony(true);
    okno.WypelnijModuly();

    const auto kolory = [sg, m](QColor& tlo, QColor& tekst, QFont& styl) {
        sg->DrawDataCell(2, sg->RowOfObject(m), 0, tlo, tekst, styl);
    };
    QColor tlo, tekst;
    QFont styl;
    sg->SelectObject(inny);
    kolory(tlo, tekst, styl);
    EXPECT_EQ(tlo, QColor(212, 233, 216)) << "a favourite";
    EXPECT_TRUE(styl.bold());
    EXPECT_TRUE(sg->GetRowCellBool(5, sg->RowOfObject(m)));

    // "Ukryty" of the popup on the chosen module: grey with white text, the module stays chosen.
    sg->SelectObject(m);
    okno.miUkryty->trigger();
    EXPECT_TRUE(m->JestUkryty());
    EXPECT_EQ(okno.WybranyModul(), m);
    EXPECT_TRUE(okno.miUkryty->isChecked());
    sg->SelectObject(inny);
    kolory(tlo, tekst, styl);
    EXPECT_EQ(tlo, QColor(119, 119, 119));
    EXPECT_EQ(tekst, QColor(Qt::white));

    // the selected row shows the selection instead
    sg->SelectObject(m);
    kolory(tlo, tekst, styl);
    EXPECT_NE(tlo, QColor(119, 119, 119));

    okno.miUkryty->trigger();
    EXPECT_FALSE(m->JestUkryty());
    m->UstawUlubiony(bylUlubiony);
    m->UstawUkryty(bylUkryty);
    m->UstawNaStarcie(bylNaStarcie);
}

// The About box closes with Esc also while its page has the keyboard: the engine's view takes
// every key it gets (here a child of the browser that swallows keys, as that view does), and
// appears inside the browser only after the window is made.
TEST_F(ModulyOknoTest, TheAboutBoxClosesWithEscFromInsideItsPage)
{
    class Pochlaniacz : public QWidget {
    public:
        using QWidget::QWidget;
        int klawiszy = 0;

    protected:
        void keyPressEvent(QKeyEvent* e) override
        {
            ++klawiszy;
            e->accept();
        }
    };
    TeAbout okno;
    int zamkniec = 0;
    QObject::connect(&okno, &QDialog::rejected, &okno, [&] { ++zamkniec; });
    auto* wnetrze = new QWidget(okno.edge);
    auto* widok = new Pochlaniacz(wnetrze);
    QKeyEvent litera(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(widok, &litera);
    EXPECT_EQ(widok->klawiszy, 1) << "other keys stay the page's";
    EXPECT_EQ(zamkniec, 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widok, &esc);
    EXPECT_EQ(zamkniec, 1);
    EXPECT_EQ(widok->klawiszy, 1);
}
