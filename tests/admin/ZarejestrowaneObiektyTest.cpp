// The registered-classes window: one row per entry of the class registry with its stores, the
// loaded ones counted with what they hold.
#include "KontrahenciAdmina.h"
#include "admin/ui/AdministratorX1_Obiekty.h"
#include "admin/woxAdministratorX1_Obiekty.h"
#include "core/woxClasses.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"

namespace {

class ZarejestrowaneObiekty : public ::testing::Test, protected admintest::KontrahenciAdmina {
protected:
    void SetUp() override
    {
        start();
        // as the program's start names the stores for the class registry
        StoreFileNameHook = [](int numer) { return NazwaPlikuBazy(numer); };
    }
    void TearDown() override
    {
        StoreFileNameHook = nullptr;
        stop();
    }
};

} // namespace

TEST_F(ZarejestrowaneObiekty, TheContractorClassCountsItsLoadedStore)
{
    dodaj(QStringLiteral("Alfa"), QStringLiteral("5260250274"));
    dodaj(QStringLiteral("Beta"), QStringLiteral("7740001454"));
    const QList<TKlasaX1> klasy = ZarejestrowaneKlasy();
    const TKlasaX1* k = nullptr;
    for (const TKlasaX1& e : klasy)
        if (e.Klasa == QStringLiteral("TKontrahent"))
            k = &e;
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Bazy, QStringLiteral("Kontrahenci"));
    EXPECT_EQ(k->Baz, 1);
    EXPECT_EQ(k->Wczyt, 1);
    EXPECT_EQ(k->Pozycji, 2);
    EXPECT_EQ(k->Zajmuja, 2 * k->Rozmiar);

    TeAdministratorX1_Obiekty w;
    w.show();
    EXPECT_EQ(w.sg->DataRowCount(), klasy.size());
    w.sg->repaint();
    w.close();
}
