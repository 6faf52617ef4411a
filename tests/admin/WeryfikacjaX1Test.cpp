// Verification of the contractor store against table "dane" and the comparison of its
// objects with their rows, on both providers: a second version whose row agrees is "OK", a
// missing row makes a GUID absent, another version an inconsistent one with its extra row,
// stamps apart by milliseconds agree, and "do synchronizacji" keeps the objects out of step.
#include "KontrahenciAdmina.h"
#include "admin/ui/BazaX1_SQL.h"
#include "admin/ui/BazaX1_SQL_Porownanie.h"
#include "admin/woxBazaX1_SQL.h"
#include "admin/woxBazaX1_SQL_Porownanie.h"
#include "shell/woxRejestr.h"
#include "store/woxBazaInfo.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxGrid.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Each case starts with three contractors whose rows in "dane" differ in one way: Alfa's row
// agrees, Beta's is gone, Gamma's carries another version. The tests count on exactly this set, so
// a contractor added in SetUp changes their expected numbers.
class WeryfikacjaX1 : public ::testing::TestWithParam<DostawcaTestu>, protected admintest::KontrahenciAdmina {
protected:
    void SetUp() override
    {
        start(GetParam());
        // The window test below stores "Pomiń zgodne" by a click. Removing the values first lets
        // each run begin with the defaults, whatever an earlier run left.
        for (const char* v : {"Znacznik", "Dane", "Pomiń zgodne"})
            RejestrUsunWartosc(KluczWeryfikacjiX1, QString::fromUtf8(v));
        zgodny = dodaj(QStringLiteral("Alfa"), QStringLiteral("5260250274"));
        // The change gives Alfa a second marker, so the verification must pick the later of two
        // versions as the one its row matches.
        zmien(zgodny, QStringLiteral("druga wersja"));
        bezWiersza = dodaj(QStringLiteral("Beta"), QStringLiteral("7740001454"));
        sql(QStringLiteral("DELETE FROM dane WHERE \"_guid\"=?"), {bezWiersza->sGUID()});
        inny = dodaj(QStringLiteral("Gamma"), QStringLiteral("1234563218"));
        sql(QStringLiteral("UPDATE dane SET \"_wersja\"=? WHERE \"_guid\"=?"), {7, inny->sGUID()});
    }
    void TearDown() override { stop(); }
    // Finds a contractor's position by GUID. The pointer reaches into w.Pozycje, so it is valid
    // only while w lives unchanged; an unlisted GUID gives nullptr.
    const TGUIDznacznik* pozycja(const TWeryfikacjaX1& w, TKontrahent* k)
    {
        for (const TGUIDznacznik& e : w.Pozycje)
            if (e.GUID == k->sGUID())
                return &e;
        return nullptr;
    }
    static QStringList firmy(const TwoxTempList& l)
    {
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << static_cast<TKontrahent*>(l.GetItem(i))->Dane()->Firma();
        return out;
    }
    TKontrahent* zgodny = nullptr;
    TKontrahent* bezWiersza = nullptr;
    TKontrahent* inny = nullptr;
};

} // namespace

TEST(WeryfikacjaStempla, StampsApartByMillisecondsCompareEqual)
{
    const double s = QDateTimeToDateTime(QDateTime(QDate(2026, 5, 4), QTime(9, 30, 15, 120)));
    EXPECT_EQ(StempelPorownania(s), QStringLiteral("2026-05-04T09:30:15"));
    // Stamps count days, so 0.7 / 86400 is 0.7 s: 15.120 s becomes 15.820 s, still second 15,
    // which shows the fraction is cut and not rounded. One whole second gives 16.120 s, and the
    // texts differ.
    EXPECT_EQ(StempelPorownania(s + 0.7 / 86400), StempelPorownania(s));
    EXPECT_NE(StempelPorownania(s + 1.0 / 86400), StempelPorownania(s));
}

TEST_P(WeryfikacjaX1, ConsistentAbsentAndInconsistentGuids)
{
    TWoxBazaInfo* info = BazaKontrahentow()->GetBazaInfo();
    info->Odswiez(2);
    info->PorownajZSQL();
    const TWeryfikacjaX1 w = ZweryfikujMetadane(info->Analiza(), info->ZnacznikiSQL(), 0, 0);
    EXPECT_EQ(w.Zgodnych, 1);
    EXPECT_EQ(w.Nieobecnych, 1);
    EXPECT_EQ(w.Niezgodnych, 1);
    const TGUIDznacznik* a = pozycja(w, zgodny);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->Znaczniki.size(), 2) << "the first version, then the current one";
    // Index 1 counts from zero, so it is the second marker, the one zmien() added in SetUp.
    EXPECT_EQ(a->IndeksZgodnego, 1);
    EXPECT_EQ(+a->Znaczniki.at(1).Ver, zgodny->Znacznik_Ver()) << "a packed field goes by value";
    EXPECT_FALSE(pozycja(w, bezWiersza)->MaWiersz());
    EXPECT_FALSE(pozycja(w, inny)->Zgodny);
    EXPECT_TRUE(pozycja(w, inny)->MaWiersz());
    EXPECT_TRUE(PodsumowanieWeryfikacji(w, 0).startsWith(
        QStringLiteral("3 pozycje · 1 zgodna · 1 niezgodna · 1 nieobecna")));

    // a period that leaves the table rows out turns every GUID absent
    const TWeryfikacjaX1 dawno = ZweryfikujMetadane(info->Analiza(), info->ZnacznikiSQL(), 1, 2);
    // With bounds 1 and 2 the result lists no position at all, while 0 and 0 above let all three
    // through.
    EXPECT_TRUE(dawno.Pozycje.isEmpty());
}

TEST_P(WeryfikacjaX1, TheWindowMarksTheAgreeingVersionAndAddsARowForAnInconsistentOne)
{
    TeAdministratorX1_Weryfikacja_Metadane w(BazaKontrahentow());
    w.show();
    EXPECT_FALSE(w.cbPominZgodne->isChecked()) << "a user who never clicked sees the boxes unticked";
    ASSERT_EQ(w.lbGUIDy->count(), 3);
    for (int i = 0; i < w.lbGUIDy->count(); ++i) {
        // Selecting an entry fills eGUID and the grid, so the expectations follow the GUID shown
        // and do not depend on list order.
        w.lbGUIDy->setCurrentRow(i);
        if (w.eGUID->text() == zgodny->sGUID()) {
            EXPECT_TRUE(w.lbGUIDy->IsChecked(i));
            EXPECT_EQ(w.sg->DataRowCount(), 2);
            // Data rows follow the fixed ones, so FixedRows() is the first version and FixedRows()
            // + 1 the current; only the current one matches the row.
            EXPECT_EQ(w.sg->GetCellText(10, w.sg->FixedRows() + 1, true), QStringLiteral("OK"));
            EXPECT_TRUE(w.sg->GetCellText(10, w.sg->FixedRows(), true).isEmpty());
        } else if (w.eGUID->text() == inny->sGUID()) {
            EXPECT_EQ(w.sg->DataRowCount(), 2) << "its one marker and the extra row";
        } else {
            // Beta has one marker and no table row to show beside it.
            EXPECT_EQ(w.sg->DataRowCount(), 1);
        }
    }
    w.cbPominZgodne->click();
    EXPECT_TRUE(RejestrCzytajBool(KluczWeryfikacjiX1, QStringLiteral("Pomiń zgodne"), false));
    w.Wypelnij();
    // Three GUIDs less the agreeing Alfa.
    EXPECT_EQ(w.lbGUIDy->count(), 2);
}

TEST_P(WeryfikacjaX1, DoSynchronizacjiKeepsTheObjectsOutOfStepWithTheirRows)
{
    // Delta is left untouched after it is added, as the control that the filter must leave out.
    TKontrahent* wZgodzie = dodaj(QStringLiteral("Delta"), QStringLiteral("9512360452"));
    // the row of Alfa holds an older version than its object
    sql(QStringLiteral("UPDATE dane SET \"_wersja\"=? WHERE \"_guid\"=?"), {1, zgodny->sGUID()});
    TwoxTempList wszystkie, doSynchronizacji;
    WybierzDoPorownania(*BazaKontrahentow(), {}, wszystkie);
    EXPECT_EQ(firmy(wszystkie).size(), 4);
    TFiltrPorownania f;
    f.DoSynchronizacji = true;
    WybierzDoPorownania(*BazaKontrahentow(), f, doSynchronizacji);
    const QStringList listed = firmy(doSynchronizacji);
    EXPECT_TRUE(listed.contains(QStringLiteral("Alfa"))) << "its row is older";
    EXPECT_TRUE(listed.contains(QStringLiteral("Beta"))) << "it has no row";
    EXPECT_TRUE(listed.contains(QStringLiteral("Gamma")));
    EXPECT_FALSE(listed.contains(wZgodzie->Dane()->Firma()));
    wszystkie.Oproznij();
    doSynchronizacji.Oproznij();

    TeAdministratorX1_BazaX1_PorownanieSQL w(BazaKontrahentow());
    w.show();
    EXPECT_EQ(w.WierszyDanych(), 4);
    EXPECT_FALSE(w.cbSQL->isChecked());
    // cbZnacznik is cleared first, so finding it ticked below proves that cbDoSynchronizacji
    // ticked it.
    w.cbZnacznik->setChecked(false);
    w.cbDoSynchronizacji->setChecked(true);
    EXPECT_TRUE(w.cbSQL->isChecked());
    EXPECT_TRUE(w.cbZnacznik->isChecked());
    w.Wypelnij();
    EXPECT_EQ(w.WierszyDanych(), 3);
}

// Supplies GetParam() with SQLite and PostgreSQL for the TEST_P cases; the stamp test is a plain
// TEST and runs once.
WOX_NA_OBU_DOSTAWCACH(WeryfikacjaX1);
