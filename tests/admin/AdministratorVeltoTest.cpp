// The "Administrator Velto" window over the identity's data module: rows in the list grid,
// refill on a filter change, free SQL with its error box, the export of the shown rows.
#include "AdminFixtures.h"
#include "admin/ui/wox_DB.h"
#include "store/woxBazaUslugi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace admintest;

namespace {

class AdministratorVelto : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        const QString folder = testenv::makeDir(name) + QLatin1Char('/');
        StoreServices().FolderTozsamosci = [folder] { return folder; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        dm = qWox_dm();
        ASSERT_TRUE(dm && dm->SQLGotowy());
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
    }
    TqWox_dm* dm = nullptr;
};

} // namespace

TEST_F(AdministratorVelto, ShowsFiltersAndRunsSql)
{
    dodaj(dm->Baza(), {"{1}", "FV/1", "pierwsza", "TFaktura", "Faktury", "2026-06-02"});
    dodaj(dm->Baza(), {"{2}", "FV/2", "100% pewna", "TFaktura", "Faktury", "2026-06-03"});
    dodaj(dm->Baza(), {"{3}", "Z/1", "zamówienie", "TZamowienie", "Zamówienia", "2026-06-01", -2, false});

    TeAdministratorVelto w;
    w.show();
    ASSERT_TRUE(w.pc->isVisible());
    EXPECT_EQ(w.Wiersze().Wiersze.size(), 2);
    EXPECT_EQ(w.WierszyDanych(), 2);
    EXPECT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{2}")) << "newest first";
    EXPECT_EQ(w.cbTyp->count(), 3) << "an empty item and two classes";

    w.eFiltr->setText(QStringLiteral("100%"));
    EXPECT_EQ(w.Wiersze().Wiersze.size(), 1);
    w.eFiltr->clear();
    w.cbUsuniete->setChecked(true);
    ASSERT_EQ(w.Wiersze().Wiersze.size(), 1);
    EXPECT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{3}"));

    const QString path = testenv::makeDir("eksport-okna") + QStringLiteral("/lista.xml");
    w.EksportDoPliku(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_EQ(xml.count("<z:row "), 1);
    EXPECT_TRUE(xml.contains("_guid='{3}'"));

    w.pc->setCurrentIndex(2);
    w.mSQL->setPlainText(QStringLiteral("SELECT [_numer] FROM dane ORDER BY [_numer]"));
    w.Wykonaj();
    EXPECT_EQ(w.WierszySQL(), 3);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());

    w.mSQL->setPlainText(QStringLiteral("SELECT * FROM nieistniejaca"));
    w.Wykonaj();
    EXPECT_TRUE(w.WynikSQL().Wiersze.isEmpty()) << "a failed query leaves an empty result";
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text,
              QStringLiteral("Nie udało się przetworzyć zapytania SQL\r\nNie ma tabeli nieistniejaca.\r\nSELECT * FROM nieistniejaca"));
}

TEST_F(AdministratorVelto, SettingsFilterTakesQuotesAsText)
{
    TWierszOpcji a;
    a.Klucz = QStringLiteral("/Program/s:Nazwa");
    a.String = QStringLiteral("Firma O'Brien");
    ASSERT_TRUE(dm->ZapiszOpcje(a));
    TWierszOpcji b;
    b.Klucz = QStringLiteral("/Program/Flaga");
    b.Bool = true;
    ASSERT_TRUE(dm->ZapiszOpcje(b));

    TeAdministratorVelto w;
    w.show();
    w.pc->setCurrentIndex(1);
    const int wszystkie = w.WierszyUstawien();
    EXPECT_GE(wszystkie, 2);
    w.eFiltrUstawien->setText(QStringLiteral("o'brien"));
    EXPECT_EQ(w.WierszyUstawien(), 1);
    w.eFiltrUstawien->setText(QStringLiteral("flaga"));
    EXPECT_EQ(w.WierszyUstawien(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}
