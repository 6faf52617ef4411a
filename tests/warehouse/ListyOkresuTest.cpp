// The warehouse list windows of the period (tax counts, remanents) share one frame: the grid is
// filled when the window is first shown and not before, one row per live stored record that
// passes the main filter, and a record to be booked or already settled is drawn in its colour
// while the others keep the grid's own.
#include "MagazynFixture.h"
#include "OdpowiedziOkien.h"

#include "shell/ui/strona_glowna.h"
#include "shell/woxModuly.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "warehouse/ui/TeRemanenty.h"
#include "warehouse/ui/TeSpisy.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxDef_Spisy.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace {

class ListyOkresuTest : public MagazynTest {
protected:
    void TearDown() override
    {
        GlownyFiltr = nullptr;
        MagazynTest::TearDown();
    }
};

// Rows that show a record (an unfilled grid keeps empty rows of its own).
int wierszeRekordow(const TwoxGrid* sg)
{
    int n = 0;
    for (int r = sg->FixedRows(); r <= sg->LastDataRow(); ++r)
        if (sg->GetObject(r))
            ++n;
    return n;
}

struct ListaOkresu {
    const char* okno;
    std::function<TeListaOkresu*()> nowe;
    // A stored record of the number, marked (to be booked, settled) or not.
    std::function<TWoxBaseObject*(const QString& numer, bool wyrozniony)> dodaj;
};

TEST_F(ListyOkresuTest, WypelniaPoPokazaniuWgFiltraIWyroznia)
{
    const ListaOkresu listy[] = {
        {"TeSpisy", [] { return new TeSpisy(); },
         [](const QString& numer, bool wyrozniony) -> TWoxBaseObject* {
             auto* s = new TSpis();
             s->SetNumer(numer);
             s->SetZaksiegowac(wyrozniony);
             BazaSpisow()->AddItem(s);
             return s;
         }},
        {"TeRemanenty", [] { return new TeRemanenty(); },
         [](const QString& numer, bool wyrozniony) -> TWoxBaseObject* {
             auto* r = new TRemanent();
             r->SetNumer(numer);
             r->SetRozliczona(wyrozniony);
             BazaRemanentow()->AddItem(r);
             return r;
         }},
    };
    for (const auto& l : listy) {
        SCOPED_TRACE(l.okno);
        TWoxBaseObject* zwykly = l.dodaj(QStringLiteral("Łódź/1/2026"), false);
        TWoxBaseObject* wyrozniony = l.dodaj(QStringLiteral("Żory/2/2026"), true);
        std::unique_ptr<TeListaOkresu> okno(l.nowe());
        EXPECT_EQ(okno->objectName(), QString::fromLatin1(l.okno));
        okno->Refill();
        EXPECT_EQ(wierszeRekordow(okno->sg), 0) << "nothing is read before the window is shown";
        okno->show();
        EXPECT_EQ(wierszeRekordow(okno->sg), 2);

        const QColor wlasny(1, 2, 3);
        for (auto [obj, zmieniony] : {std::pair{zwykly, false}, std::pair{wyrozniony, true}}) {
            for (bool zaznaczony : {false, true}) {
                QColor tlo = wlasny, pismo;
                bool pogrubione = false;
                QFont czcionka;
                okno->sg->OnGetCellColor3(okno->sg, obj, 1, zaznaczony, tlo, pismo, pogrubione, czcionka);
                EXPECT_EQ(tlo != wlasny, zmieniony && !zaznaczony) << zmieniony << zaznaczony;
            }
        }

        TwoxFiltrEdit filtr;
        GlownyFiltr = &filtr;
        filtr.setText(QStringLiteral("Żory"));
        okno->Refill();
        EXPECT_EQ(wierszeRekordow(okno->sg), 1) << "the main filter narrows the list";
        filtr.setText(QString());
        okno->Refill();
        EXPECT_EQ(wierszeRekordow(okno->sg), 2);
        GlownyFiltr = nullptr;
    }
}

// The remanent list's popup sits on its grid with the module's items; "Drukuj..." is Ctrl+D.
TEST_F(ListyOkresuTest, PopupRemanentow)
{
    TeRemanenty okno;
    ASSERT_NE(okno.pm, nullptr);
    EXPECT_EQ(okno.sg->PopupMenu, okno.pm);
    QStringList pozycje;
    QKeySequence drukuj;
    for (QAction* a : okno.pm->actions()) {
        pozycje << a->text();
        if (a->text() == QStringLiteral("Drukuj..."))
            drukuj = a->shortcut();
    }
    EXPECT_EQ(pozycje, (QStringList{QStringLiteral("Rozpocznij remanent"), QStringLiteral("Edytuj"), QStringLiteral("Drukuj..."),
                                     QStringLiteral("Drukuj wykaz"), QStringLiteral("Podatkowy spis z natury...")}));
    EXPECT_EQ(drukuj, QKeySequence(Qt::CTRL | Qt::Key_D));
}

// "Podatkowy spis z natury »" opens the tax stocktaking module and starts a stocktaking there,
// as the popup's "Podatkowy spis z natury..." does.
TEST_F(ListyOkresuTest, PrzyciskSpisuZNaturyZaczynaSpis)
{
    const TModulyHooks moduly = ModulyHooks;
    QStringList otwarte;
    TeSpisy* spisy = nullptr;
    ModulyHooks.JestGlowneOkno = [] { return true; };
    ModulyHooks.OtworzZakladke = [&](const QString& klasa, const QString&, int) -> QObject* {
        otwarte << klasa;
        spisy = new TeSpisy();
        return spisy;
    };
    TeRemanenty okno;
    QPushButton* przycisk = nullptr;
    for (QPushButton* b : okno.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Podatkowy spis z natury »"))
            przycisk = b;
    ASSERT_NE(przycisk, nullptr);
    QString tytul;
    {
        OdpowiedziOkien odp({[&tytul](QWidget* w) { tytul = w->windowTitle(); }});
        przycisk->click();
    }
    ModulyHooks = moduly;
    delete spisy;
    EXPECT_EQ(otwarte, QStringList{QStringLiteral("TeSpisy")});
    EXPECT_EQ(tytul, QStringLiteral("Spis z natury")) << "a new stocktaking is started";
}

} // namespace
