// "Synchronizuj do X1" of the SQL browser: the objects of table "dane" that their X1 store lost
// come back into it, once; rows of no known class or store, without a version or without an
// object are counted apart and add nothing. On both database providers.
#include "KontrahenciAdmina.h"
#include "admin/woxPrzegladSQL.h"

#include <QFile>

namespace {

class SynchronizacjaX1 : public ::testing::TestWithParam<DostawcaTestu>, protected admintest::KontrahenciAdmina {
protected:
    void SetUp() override { start(GetParam()); }
    void TearDown() override { stop(); }
};

} // namespace

TEST_P(SynchronizacjaX1, ObjectsMissingFromTheStoreComeBackOnceAndOtherRowsAreCounted)
{
    const QString alfa = dodaj(QStringLiteral("Alfa Sp. z o.o."), QStringLiteral("5260250274"))->sGUID();
    const QString zolw = dodaj(QStringLiteral("Żółw Łódzki S.A."), QStringLiteral("7740001454"))->sGUID();
    const QString lista = BazaKontrahentow()->GetNazwaWyswietlana();
    admintest::Wiersz nieznany;
    nieznany.guid = QStringLiteral("{00000000-0000-0000-0000-0000000000A1}");
    nieznany.klasa = QStringLiteral("TNieznanaKlasa");
    nieznany.lista = lista;
    admintest::Wiersz bezWersji;
    bezWersji.guid = QStringLiteral("{00000000-0000-0000-0000-0000000000A2}");
    bezWersji.klasa = QStringLiteral("TKontrahent");
    bezWersji.lista = lista;
    bezWersji.wersja = QVariant();
    admintest::Wiersz bezObiektu = bezWersji;
    bezObiektu.guid = QStringLiteral("{00000000-0000-0000-0000-0000000000A3}");
    bezObiektu.wersja = 1;
    for (const admintest::Wiersz& w : {nieznany, bezWersji, bezObiektu})
        admintest::dodaj(qWox_dm()->Baza(), w);

    // the store file is lost; its rows stay in table "dane"
    const QString plik = BazaKontrahentow()->Plik();
    delete BazaX1WgNumeru(BazaKontrahentowNumer);
    ASSERT_TRUE(QFile::remove(plik));
    ASSERT_EQ(BazaKontrahentow()->Count(), 0);

    const TZapytanieDanych zapytanie = ZapytanieDanych(TFiltrDanych());
    int postep = 0;
    const TWynikSynchronizacjiX1 pierwsza = SynchronizujDoX1(qWox_dm()->Baza(), zapytanie, [&postep](int, int) { ++postep; });
    EXPECT_EQ(pierwsza.Dodane, 2);
    EXPECT_GE(pierwsza.Nieznane, 1);
    EXPECT_GE(pierwsza.Usuniete, 1);
    EXPECT_GE(pierwsza.BrakObiektu, 1);
    EXPECT_EQ(pierwsza.Dodane + pierwsza.Obecne + pierwsza.Nieznane + pierwsza.Usuniete + pierwsza.BrakObiektu, pierwsza.Wierszy);
    EXPECT_EQ(postep, pierwsza.Wierszy);
    const QString opis = OpisSynchronizacjiX1(pierwsza);
    EXPECT_TRUE(opis.startsWith(QStringLiteral("Zakończyłem import"))) << opis.toStdString();
    EXPECT_TRUE(opis.contains(QStringLiteral("Dodane: 2"))) << opis.toStdString();

    // the store read again from its file holds both, under their own GUIDs
    delete BazaX1WgNumeru(BazaKontrahentowNumer);
    for (const auto& [guid, firma] : {std::pair{alfa, QStringLiteral("Alfa Sp. z o.o.")}, std::pair{zolw, QStringLiteral("Żółw Łódzki S.A.")}}) {
        auto* k = dynamic_cast<TKontrahent*>(BazaKontrahentow()->ZnajdzWgGUID(guid));
        ASSERT_NE(k, nullptr) << guid.toStdString();
        EXPECT_EQ(k->Dane()->Firma(), firma);
    }
    EXPECT_EQ(BazaKontrahentow()->Count(), 2);

    // a second run finds them present and adds nothing
    const TWynikSynchronizacjiX1 druga = SynchronizujDoX1(qWox_dm()->Baza(), ZapytanieDanych(TFiltrDanych()));
    EXPECT_EQ(druga.Dodane, 0);
    EXPECT_EQ(druga.Obecne, pierwsza.Obecne + 2);
    EXPECT_EQ(BazaKontrahentow()->Count(), 2);
}

WOX_NA_OBU_DOSTAWCACH(SynchronizacjaX1);
