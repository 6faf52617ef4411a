// Restoring deleted records from the X1 store administration: a deleted contractor is listed
// among the deleted objects of its store, comes back with a fresh version appended to the
// store file and a live row in table "dane", and stays restored when the file is read again.
// A live record is refused, a refused or failed append leaves it deleted, and the
// administrative delete rewrites the marker in place.
#include "AdminFixtures.h"
#include "admin/ui/BazaX1.h"
#include "admin/ui/PodgladObiektu.h"
#include "admin/woxAdministratorX1.h"
#include "ui/woxMemo.h"
#include "registers/algoUslugiDanych.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Snapshot of one row of table "dane". The defaults describe a row that was not found, so a test
// can compare the fields without first checking jest.
struct WierszDane {
    bool jest = false;
    // -1 covers both a missing row and a NULL in the column, so a check against 0 or 1 fails in
    // either case instead of passing by accident.
    int usuniety = -1;
    int wersja = 0;
    QString nazwa;
};

// Gives each test its own identity folder, SQL database and contractor store, named after the
// running test. The helpers look at a record from three sides: the live store object, its row in
// SQL, and a second store read from the same file.
class Przywracanie : public ::testing::Test {
protected:
    // The order matters: the hooks and the identity's folder and name are set first, then the old
    // store and database module are dropped, and only then does qWox_dm() open the database that
    // the test will use.
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZainstalujUslugiIdentyfikatorow();
        ZainstalujKontrahentow();
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // a Polish letter in the identity's path is the first case of every file test
        const QString folder = testenv::makeDir(QStringLiteral("Tożsamość ") + name) + QLatin1Char('/');
        // The lambdas capture folder and name by value because they are called long after these
        // locals are gone.
        StoreServices().FolderTozsamosci = [folder] { return folder; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        UslugiRejestrow = TUslugiRejestrow();
        // the contractor store of an earlier test belongs to that test's identity
        delete BazaX1WgNumeru(BazaKontrahentowNumer);
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy());
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // The store goes before the database module, in the same order as in SetUp, so the next
        // test meets neither.
        delete BazaX1WgNumeru(BazaKontrahentowNumer);
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ScriptedMessages::instance().clear();
    }

    // Fills in the data before AddItem, so the record enters the store with its name and number
    // already set. The pointer stays in use by the tests after the call, and none of them deletes
    // it.
    static TKontrahent* dodaj(const QString& firma, const QString& nip)
    {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(firma);
        k->Dane()->SetNIP(nip);
        BazaKontrahentow()->AddItem(k);
        return k;
    }
    // As the contractor list's "Usuń" marks a record of a store.
    static void usun(TKontrahent* k)
    {
        // Quiet is held for this one call and then set to false, not to its earlier value.
        k->Quiet = true;
        k->SetUsuniety(true);
        k->Quiet = false;
    }
    // Names of the contractors that the register's own filter returns for empty search texts, in
    // the order of its list. A missing result list gives an empty answer, not a crash.
    static QStringList widoczni()
    {
        TWynikFiltrowania w;
        TKontrahent::Filtruj(QString(), QString(), w, QString(), 0);
        QStringList out;
        for (int i = 0; w.Lista && i < w.Lista->ItemCount(); ++i)
            if (auto* k = dynamic_cast<TKontrahent*>(w.Lista->GetItem(i)))
                out << k->Dane()->Firma();
        return out;
    }
    // Reads the row straight from SQL, past the store objects, so the tests can tell whether the
    // database followed a change made to the object.
    static WierszDane wiersz(const QString& guid)
    {
        WierszDane w;
        QSqlQuery q(qWox_dm()->Baza());
        q.prepare(QStringLiteral("SELECT [_usuniety], [_wersja], [_nazwa] FROM dane WHERE [_guid]=?"));
        q.addBindValue(guid);
        if (q.exec() && q.next()) {
            w.jest = true;
            w.usuniety = q.value(0).isNull() ? -1 : q.value(0).toInt();
            w.wersja = q.value(1).toInt();
            w.nazwa = q.value(2).toString();
        }
        return w;
    }
    // Builds a second store over the file of the live one and loads it, so what it finds comes
    // from disk and not from the objects the test has just changed. The caller owns it and keeps
    // it alive while using the objects found in it.
    static std::unique_ptr<TBazaX1> wczytajPonownie()
    {
        std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
        b->SetPlik(BazaKontrahentow()->Plik());
        b->WczytajJesliTrzeba();
        return b;
    }
    // Joins the texts of the messages shown since the last clear(), so a check can look for one
    // phrase whatever its place in the sequence.
    static QString pokazane()
    {
        QStringList texts;
        for (const auto& r : ScriptedMessages::instance().shown)
            texts << r.text;
        return texts.join(QStringLiteral("\n---\n"));
    }
    static QStringList nazwy(const TwoxTempList& lista)
    {
        QStringList out;
        for (int i = 0; i < lista.ItemCount(); ++i)
            if (auto* k = dynamic_cast<TKontrahent*>(lista.GetItem(i)))
                out << k->Dane()->Firma();
        return out;
    }
};

} // namespace

TEST_F(Przywracanie, ADeletedContractorIsListedRestoredAndFoundAgain)
{
    dodaj(QStringLiteral("Alfa Sp. z o.o."), QStringLiteral("5260250274"));
    TKontrahent* k = dodaj(QStringLiteral("Żółw Łódzki S.A."), QStringLiteral("7740001454"));
    usun(k);
    // Taken after the delete, so the later "+ 1" counts from the deleted version and not from the
    // one the record was added with.
    const int wersjaUsunieta = k->Znacznik_Ver();
    const QString guid = k->sGUID();
    EXPECT_EQ(widoczni(), QStringList{QStringLiteral("Alfa Sp. z o.o.")});
    EXPECT_EQ(wiersz(guid).usuniety, 1);
    const qint64 rozmiarPoUsunieciu = BazaKontrahentow()->RozmiarPliku();

    TeAdministratorX1_BazaX1 w(BazaKontrahentow());
    w.show();
    EXPECT_EQ(w.WierszyDanych(), 1) << "without \"usunięte\" only the live contractor";
    w.cbUsuniete->setChecked(true);
    // The count is 1 both before and after the box is ticked: first Alfa, then the deleted record.
    // The box switches the list over instead of extending it, and only the check of the current
    // object tells the two apart.
    ASSERT_EQ(w.WierszyDanych(), 1);
    ASSERT_EQ(w.BiezacyObiekt(), k);
    EXPECT_FALSE(w.bPrzywroc->isHidden());
    EXPECT_TRUE(w.bOznacz->isHidden());

    // The answer has to be queued before the call, since the question is asked inside Przywroc().
    ScriptedMessages::instance().answer({true});
    w.Przywroc();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Czy przywrócić usunięty obiekt?"))) << pokazane().toStdString();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("został przywrócony."))) << pokazane().toStdString();
    EXPECT_FALSE(k->GetUsuniety());
    EXPECT_EQ(k->Znacznik_Ver(), wersjaUsunieta + 1) << "a fresh version";
    EXPECT_GT(BazaKontrahentow()->RozmiarPliku(), rozmiarPoUsunieciu) << "the version is appended";
    EXPECT_EQ(w.WierszyDanych(), 0) << "no longer among the deleted";

    QStringList lista = widoczni();
    // Sorted so that the check does not depend on where the restored record lands in the list.
    lista.sort();
    EXPECT_EQ(lista, (QStringList{QStringLiteral("Alfa Sp. z o.o."), QStringLiteral("Żółw Łódzki S.A.")}));
    EXPECT_EQ(BazaKontrahentow()->ZnajdzWgGUID(guid), k) << "found by its GUID again";
    EXPECT_EQ(k->Dane()->NIP(), QStringLiteral("7740001454"));

    const WierszDane row = wiersz(guid);
    ASSERT_TRUE(row.jest);
    EXPECT_EQ(row.usuniety, 0);
    EXPECT_EQ(row.wersja, k->Znacznik_Ver());
    EXPECT_EQ(row.nazwa, QStringLiteral("Żółw Łódzki S.A.")) << "the row's index columns are back";

    // the store file read again holds the restored version as the current one
    auto again = wczytajPonownie();
    auto* z = dynamic_cast<TKontrahent*>(again->ZnajdzWgGUID(guid));
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->GetUsuniety());
    EXPECT_EQ(z->Znacznik_Ver(), k->Znacznik_Ver());
    EXPECT_EQ(z->Dane()->Firma(), QStringLiteral("Żółw Łódzki S.A."));
}

TEST_F(Przywracanie, RestoringALiveRecordIsRefusedAndAnsweringNoChangesNothing)
{
    TKontrahent* k = dodaj(QStringLiteral("Beta"), QStringLiteral("5260250274"));
    const qint64 rozmiar = BazaKontrahentow()->RozmiarPliku();
    try {
        PrzywrocObiekt(k, true);
        FAIL() << "a live record was restored";
    } catch (const EAbort&) {
        // EAbort has its own handler ahead of the general one, so an abort without a message is
        // not mistaken for the refusal whose text is checked below.
        FAIL() << "refused silently";
    } catch (const Exception& e) {
        // The refusal is one text of three lines separated by CRLF, with the class title in the
        // middle. Trimming keeps padding around the lines out of the comparison.
        QStringList linie = e.Message().split(QStringLiteral("\r\n"));
        for (QString& l : linie)
            l = l.trimmed();
        EXPECT_EQ(linie, (QStringList{QStringLiteral("Ten obiekt nie został oznaczony jako usunięty!"), k->GetClassTitle(),
                                      QStringLiteral("Nie ma czego przywracać.")}));
    }
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty()) << "refused before any question";
    // A null object ends in EAbort, unlike a live record, which is refused with a message.
    EXPECT_THROW(PrzywrocObiekt(nullptr, true), EAbort);

    usun(k);
    const int wersja = k->Znacznik_Ver();
    const qint64 poUsunieciu = BazaKontrahentow()->RozmiarPliku();
    // An ordinary delete makes the file longer, so the size to compare with after the "no" answer
    // is the one taken after the delete.
    EXPECT_GT(poUsunieciu, rozmiar);
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(PrzywrocObiekt(k, true));
    EXPECT_TRUE(k->GetUsuniety());
    EXPECT_EQ(k->Znacznik_Ver(), wersja);
    EXPECT_EQ(BazaKontrahentow()->RozmiarPliku(), poUsunieciu);

    // restored once, a second restore is refused like any live record
    EXPECT_TRUE(PrzywrocObiekt(k, false));
    EXPECT_THROW(PrzywrocObiekt(k, false), Exception);
    // Still one version above the deleted one: the refused second call did not raise the number
    // again.
    EXPECT_EQ(k->Znacznik_Ver(), wersja + 1);
}

TEST_F(Przywracanie, AnAppendTheFileRefusesLeavesTheRecordDeleted)
{
    TKontrahent* k = dodaj(QStringLiteral("Gamma"), QStringLiteral("5260250274"));
    usun(k);
    // A copy, not a reference, so it keeps the marker's values from before the failed attempt.
    const TZnacznik przed = k->Znacznik();
    const QString plik = BazaKontrahentow()->Plik();
    // the store's path taken by a folder: the append cannot open the file
    ASSERT_TRUE(QFile::rename(plik, plik + QStringLiteral(".bak")));
    ASSERT_TRUE(QDir().mkdir(plik));
    // Drops earlier messages, so the check for a missing success text sees only what this attempt
    // showed.
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(PrzywrocObiekt(k, false));
    EXPECT_TRUE(k->GetUsuniety()) << "the object must not look restored";
    EXPECT_FALSE(k->IsModified());
    // The marker is packed: its fields go to the checks as values (+), not bound to references.
    EXPECT_EQ(k->Znacznik_Ver(), +przed.Ver);
    EXPECT_FALSE(pokazane().contains(QStringLiteral("został przywrócony."))) << pokazane().toStdString();
    EXPECT_EQ(wiersz(k->sGUID()).usuniety, 1) << "the row stays deleted";
    // The folder must go first, because QFile::rename does not overwrite an existing target.
    ASSERT_TRUE(QDir().rmdir(plik));
    ASSERT_TRUE(QFile::rename(plik + QStringLiteral(".bak"), plik));
    EXPECT_TRUE(PrzywrocObiekt(k, false)) << "once the file is back the restore goes through";
    EXPECT_EQ(wiersz(k->sGUID()).usuniety, 0);
}

TEST_F(Przywracanie, TheStoreWindowFiltersItsObjects)
{
    dodaj(QStringLiteral("Alfa Handel"), QStringLiteral("5260250274"));
    dodaj(QStringLiteral("Beta Usługi"), QStringLiteral("7740001454"));
    usun(dodaj(QStringLiteral("Gamma Handel"), QStringLiteral("1132853869")));

    struct Przypadek {
        const char* opis;
        TFiltrObiektowX1 filtr;
        QStringList oczekiwane;
    };
    // The filter's fields are, in order, the text, deleted only and faulty only; those left out
    // keep their defaults. For "handel alfa" both words must occur, in any order and letter case:
    // "Alfa Handel" has both, "Beta Usługi" neither, and "Gamma Handel" is deleted and lacks
    // "alfa". "774000" matches the start of Beta's number 7740001454.
    const Przypadek przypadki[] = {
        {"no filter: the live ones", {}, {QStringLiteral("Alfa Handel"), QStringLiteral("Beta Usługi")}},
        {"deleted only", {QString(), true}, {QStringLiteral("Gamma Handel")}},
        {"every word in the title", {QStringLiteral("handel alfa")}, {QStringLiteral("Alfa Handel")}},
        {"a word in the number", {QStringLiteral("774000")}, {QStringLiteral("Beta Usługi")}},
        {"a deleted one is not found among the live", {QStringLiteral("gamma")}, {}},
        {"text among the deleted", {QStringLiteral("handel"), true}, {QStringLiteral("Gamma Handel")}},
        {"faulty ones only", {QString(), false, true}, {}},
    };
    for (const Przypadek& p : przypadki) {
        TwoxTempList lista;
        WybierzObiektyBazy(*BazaKontrahentow(), p.filtr, lista);
        // Compares order as well as content, so the first case also expects Alfa before Beta.
        EXPECT_EQ(nazwy(lista), p.oczekiwane) << p.opis;
    }
}

TEST_F(Przywracanie, TheAdministrativeDeleteRewritesTheMarkerInPlace)
{
    TKontrahent* k = dodaj(QStringLiteral("Delta"), QStringLiteral("5260250274"));
    const QString guid = k->sGUID();
    const int wersja = k->Znacznik_Ver();
    // Size before the delete. Unlike the ordinary delete, which lengthens the file, this one must
    // leave it unchanged.
    const qint64 rozmiar = BazaKontrahentow()->RozmiarPliku();

    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(OznaczAdministracyjnieJakoUsuniety(k, true));
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Obiekt został oznaczony jako usunięty."))) << pokazane().toStdString();
    EXPECT_TRUE(k->GetUsuniety());
    EXPECT_EQ(k->Znacznik_Ver(), wersja) << "no new version";
    EXPECT_EQ(BazaKontrahentow()->RozmiarPliku(), rozmiar) << "the file keeps its length";
    EXPECT_EQ(wiersz(guid).usuniety, 1);
    {
        auto again = wczytajPonownie();
        // The two lookups differ: ZnajdzWgGUID passes over a deleted record, while SzukajGUID
        // still returns it. Together they show that the record is in the file and marked, not
        // lost.
        EXPECT_EQ(again->ZnajdzWgGUID(guid), nullptr);
        T_WoxBaseObject* z = again->SzukajGUID(guid);
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(z->GetUsuniety());
    }
    EXPECT_THROW(OznaczAdministracyjnieJakoUsuniety(k, false), Exception);

    EXPECT_TRUE(PrzywrocObiekt(k, false));
    auto again = wczytajPonownie();
    ASSERT_NE(again->ZnajdzWgGUID(guid), nullptr);
    // The delete kept the version, so the restore gives the original number plus one.
    EXPECT_EQ(again->ZnajdzWgGUID(guid)->Znacznik_Ver(), wersja + 1);
    EXPECT_EQ(wiersz(guid).usuniety, 0);
}

TEST_F(Przywracanie, TheObjectViewListsTheRecordsFields)
{
    TKontrahent* k = dodaj(QStringLiteral("Epsilon Łączność"), QStringLiteral("5260250274"));
    const QString krotko = TekstPolObiektu(*k, false);
    EXPECT_TRUE(krotko.contains(QStringLiteral("nazwa:\tEpsilon Łączność"))) << krotko.toStdString();
    const QString pelno = TekstPolObiektu(*k, true);
    // Counts line breaks as a measure of listed fields: the full form must have more of them than
    // the short one.
    EXPECT_GT(pelno.count(QLatin1Char('\n')), krotko.count(QLatin1Char('\n'))) << "empty fields are listed too";

    TePodgladObiektu w(k);
    EXPECT_EQ(w.windowTitle(), k->GetNazwaObiektu());
    // The window opens with the short form, without the empty fields.
    EXPECT_EQ(w.pola->toPlainText(), krotko);
    EXPECT_TRUE(w.pola->isReadOnly());
}
