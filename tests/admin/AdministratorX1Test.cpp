// The X1 store list: which stores its check boxes let through, how an extra year file is
// named, the check boxes kept per user, and "Pokaż zawartość" opening the store window of the
// chosen store.
#include "AdminFixtures.h"
#include "admin/ui/AdministratorX1.h"
#include "admin/woxAdministratorX1.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "platform/Registry.h"
#include "shell/woxRejestr.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <memory>

// A record class that keeps its long texts packed, as the program's own KSeF log entries do.
class TAdminPakowany : public TwoxGenericItem {
    WOX_CLASS(TAdminPakowany, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    bool KompresujDlugieTeksty() const override { return true; }
};
constexpr quint16 kAdminPakowanyId = 61773;

WOX_DEFINE_CLASS(TAdminPakowany, WOX_GENERIC_TEXT(Tresc, 1))

namespace {

// Store files of a test of their own; every store made here is freed with the fixture.
class ListaBazX1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        folder = testenv::makeDir(QStringLiteral("Bazy łódzkie ") + name) + QLatin1Char('/');
        const QString f = folder;
        StoreServices().FolderTozsamosci = [f] { return f; };
        // the user's choices of an earlier test in this process
        for (const char* wartosc : {"Ukryj nie wczytane", "Ukryj puste", "Pokaż archiwa"})
            RejestrUsunWartosc(KluczAdministratoraX1, QString::fromUtf8(wartosc));
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        StoreServices().AdministrujBaza = nullptr;
        for (TBazaX1* b : glowne)
            delete b;
        ScriptedMessages::instance().clear();
    }
    // A main store of a number; Bajtow > 0 leaves a file of that many bytes, 0 no file.
    TBazaX1* baza(int numer, int bajtow)
    {
        TBazaX1* b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
        glowne << b;
        if (bajtow > 0)
            plik(NazwaPlikuBazy(numer), bajtow);
        return b;
    }
    void plik(const QString& name, int bajtow)
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bajtow, 'x'));
    }
    // The lines of the stores made here, in list order.
    QStringList linie(const TFiltrBazX1& filtr) const
    {
        QStringList out;
        for (const TPozycjaBazyX1& p : WybierzBazyX1(filtr)) {
            bool nasza = glowne.contains(p.Baza);
            for (TBazaX1* b : glowne)
                for (const TBazaX1::TPlikDodatkowy& e : b->PlikiDodatkowe())
                    nasza = nasza || e.Baza == p.Baza;
            if (nasza)
                out << p.Tekst;
        }
        return out;
    }

    QString folder;
    QList<TBazaX1*> glowne;
};

} // namespace

TEST_F(ListaBazX1, CheckBoxesChooseTheStoresAndAYearFileShowsItsParent)
{
    TBazaX1* pelna = baza(39, 4096);
    baza(52, 0);
    DodajPlikBazy(pelna, QStringLiteral("2024.wox"), 2024);
    plik(QStringLiteral("2024.wox"), 2048);
    DodajPlikBazy(pelna, QStringLiteral("Pracownicy.wox"), 0);
    plik(QStringLiteral("Pracownicy.wox"), 2048);
    const QString p = pelna->GetNazwaWyswietlana();
    const QString pusta = NazwaPlikuBazy(52).section(QLatin1Char('.'), 0, 0);

    struct Przypadek {
        const char* opis;
        TFiltrBazX1 filtr;
        QStringList oczekiwane;
    };
    QStringList wszystkie{p, pusta};
    wszystkie.sort(Qt::CaseInsensitive);
    QStringList archiwa{p, p + QStringLiteral(" ——— 2024"), QStringLiteral("Pracownicy")};
    archiwa.sort(Qt::CaseInsensitive);
    const Przypadek przypadki[] = {
        {"defaults: no empty store, no extra file", {}, {p}},
        {"empty ones too", {false, false, false}, wszystkie},
        {"extra files: a tagged one under its parent", {false, true, true}, archiwa},
        {"only loaded ones: none is", {true, false, true}, {}},
    };
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(linie(c.filtr), c.oczekiwane) << c.opis;
}

TEST_F(ListaBazX1, CheckBoxesAreKeptPerUserWithTheirDefaults)
{
    const TFiltrBazX1 domyslny = CzytajFiltrBazX1();
    EXPECT_FALSE(domyslny.UkryjNieWczytane);
    EXPECT_TRUE(domyslny.UkryjPuste);
    EXPECT_FALSE(domyslny.PokazArchiwa);
    ZapiszFiltrBazX1({true, false, true});
    EXPECT_EQ(RejestrCzytajTekst(KluczAdministratoraX1, QStringLiteral("Ukryj puste"), QString()), QStringLiteral("False"));
    const TFiltrBazX1 zapisany = CzytajFiltrBazX1();
    EXPECT_TRUE(zapisany.UkryjNieWczytane);
    EXPECT_FALSE(zapisany.UkryjPuste);
    EXPECT_TRUE(zapisany.PokazArchiwa);

    // the window starts with what the user left
    TeAdministratorX1 w;
    EXPECT_TRUE(w.cbUkryjNieWczytane->isChecked());
    EXPECT_FALSE(w.cbUkryjPuste->isChecked());
    EXPECT_TRUE(w.cbPokazArchiwa->isChecked());
}

TEST_F(ListaBazX1, ShowingTheContentLoadsTheStoreAndOpensItsWindow)
{
    TBazaX1* b = baza(39, 0);
    b->ZapewnijAktualna();   // an empty store file with its header
    ZapiszFiltrBazX1({false, false, false});
    TBazaX1* otwarta = nullptr;
    StoreServices().AdministrujBaza = [&](TBazaX1& store) {
        otwarta = &store;
        return false;
    };
    TeAdministratorX1 w;
    w.show();
    ASSERT_GE(w.Bazy().size(), 1);
    TBazaX1* wybrana = w.WybranaBaza();
    ASSERT_NE(wybrana, nullptr);
    w.PokazZawartosc();
    EXPECT_EQ(otwarta, wybrana);
    EXPECT_TRUE(wybrana->Wczytano()) << "the store is loaded before its window opens";
}

// Every store listed shows its name and file: the rows are filled as the table makes them.
TEST_F(ListaBazX1, EveryListedStoreHasItsTextsInTheTable)
{
    baza(39, 0)->ZapewnijAktualna();
    ZapiszFiltrBazX1({false, false, false});
    TeAdministratorX1 w;
    w.show();
    ASSERT_GE(w.Bazy().size(), 1);
    int wierszy = 0;
    for (int r = w.sg->FirstDataRow(); r <= w.sg->LastDataRow(); ++r, ++wierszy) {
        EXPECT_FALSE(w.sg->GetCellDisplayText(1, r).trimmed().isEmpty()) << "row " << r << " has no store name";
        EXPECT_FALSE(w.sg->GetCellDisplayText(2, r).trimmed().isEmpty()) << "row " << r << " has no file";
    }
    EXPECT_EQ(wierszy, int(w.Bazy().size()));
}

// A loaded store whose long record was written before its texts were packed needs compaction
// to pack them: its "pakuj" box is ticked though nothing else calls for compaction.
TEST_F(ListaBazX1, TheCompactColumnTicksAStoreWhoseLongTextsWaitToBePacked)
{
    if (!FindClassById(kAdminPakowanyId))
        ZarejestrujKlase(TAdminPakowany::StaticClass(), kAdminPakowanyId, 0);
    const QString nazwa = NazwaPlikuBazy(39);
    {
        std::unique_ptr<TBazaX1> zapis(TBazaX1::Create(39, nullptr, false, nazwa));
        auto* item = new TAdminPakowany(0, nullptr);
        item->Lock();
        QString text;
        for (int i = 0; text.size() < 6000; ++i)
            text += QString::number(i * 7919 % 100003) + QLatin1Char(' ');
        item->SetString(1, text.left(6000));
        item->Unlock();
        zapis->AddItem(item);
        zapis->FreeAll();
    }
    TBazaX1* b = baza(39, 0);
    platform::Registry::currentUser().write(b->RegKey(), QStringLiteral("Kompaktowanie"),
                                            platform::Registry::Value::ofString(DateTimeToISO(1, Now() - 2)));
    ASSERT_TRUE(b->WczytajJesliTrzeba());
    ASSERT_EQ(b->Count(), 1);
    ASSERT_FALSE(b->ZalecaneKompaktowanie()) << "one record: nothing else calls for compaction";
    ZapiszFiltrBazX1({false, false, false});
    TeAdministratorX1 w;
    w.show();
    const int kolumna = w.sg->ColumnHeaders().indexOf(QStringLiteral("pakuj"));
    ASSERT_GT(kolumna, 0);
    int wiersz = -1;
    for (int r = w.sg->FirstDataRow(); r <= w.sg->LastDataRow(); ++r)
        if (w.sg->GetCellDisplayText(2, r) == QFileInfo(b->Plik()).fileName())
            wiersz = r;
    ASSERT_GE(wiersz, 0);
    EXPECT_TRUE(w.sg->GetRowCellBool(kolumna, wiersz));
}
