// The book database files window: the name of a new file (Polish letters made plain, nothing
// that leaves the identity folder), a second file of the same name refused, the goods pulled in
// twice reported as duplicates the second time, the repair handing a file it cannot compact to
// woxdbfix by its absolute path, and the tenth file without a shortcut.
#include "KontrahenciAdmina.h"
#include "admin/ui/Baza.h"
#include "admin/woxBaza.h"
#include "ui/woxGrid.h"
#include "ui/woxMemo.h"
#include "core/woxClasses.h"
#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "store/Wox_dm.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QThread>

namespace {

// Drives the book files window with queued answers and checks the outcome in the messages shown,
// in the files of the folder and in the rows read back from TdBaza::Modul(). That module is shared
// by the tests and works on one file at a time: NowaBaza leaves it open on the file just made,
// WciagnijTowary writes the goods there, and the window lists them after miBaza_OdswiezClick. The
// goods come from a separate store built by towary(), which has to exist before they are pulled
// in.
constexpr quint16 kBazaTowarTestId = 61771;

class BazaKsiegi : public ::testing::Test, protected admintest::KontrahenciAdmina {
protected:
    // The remembered default user is dropped before a new one is made, so one from an earlier test
    // cannot be used. The NIP given here returns in the expected file names, as in
    // "baza_5260250274 Ksiega glowna.wox.db".
    void SetUp() override
    {
        start();
        ZarejestrujKlaseUzytkownika();
        ZapomnijDomyslnegoUzytkownika();
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(QStringLiteral("Księgowość Żak"));
        u->Dane()->SetNIP(QStringLiteral("5260250274"));
        u->Dane()->SetRegon(QStringLiteral("012345678"));
        BazaUzytkownikow()->AddItem(u);
        u->SetDomyslny(true);
    }
    // The module outlives the test, so it is turned away from the test's file first. The default
    // user is forgotten before the store that holds it is deleted, and the next SetUp then begins
    // with a new user store. magazyn is null in tests that never call towary(), and deleting null
    // does nothing.
    void TearDown() override
    {
        TdBaza::Modul().Otworz(QString());
        DmHooks.SciezkaWoxdbfix = nullptr;
        delete magazyn;
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        stop();
    }
    // Makes a goods store of three items priced 10, 11 and 12, with codes that differ in the last
    // digit. Call it once in a test: magazyn remembers one store, and TearDown frees just that
    // one.
    TBazaX1* towary()
    {
        ZarejestrujTowarBazowy();
        // Tests of one process share the class table, so the class is registered under the test's
        // id by whichever test comes first and found there by the later ones.
        if (!FindClassById(kBazaTowarTestId))
            ZarejestrujKlase(TTowarBazowy::StaticClass(), kBazaTowarTestId, 0);
        magazyn = TBazaX1::CreateWczytaj(0, folder + QStringLiteral("Towary próbne.wox"));
        const QStringList nazwy{QStringLiteral("Śruba M6"), QStringLiteral("Nakrętka"), QStringLiteral("Usługa montażu")};
        for (int i = 0; i < nazwy.size(); ++i) {
            auto* t = new TTowarBazowy(0, nullptr);
            t->SetString(0, nazwy.at(i));
            t->SetEAN(QStringLiteral("590123412345%1").arg(i));
            t->SetCena(Currency::fromInt(10 + i));
            magazyn->AddItem(t);
        }
        return magazyn;
    }
    TBazaX1* magazyn = nullptr;
};

} // namespace

// Polish letters become plain ones, while digits, spaces and brackets stay. Slashes of both kinds
// and the dots before them are dropped, not replaced, so "..\..\etc/passwd" ends as "etcpasswd".
// Comparing the folder of the result as well shows that no part of the name was taken as a path.
TEST(PlikBazyKsiegi, TheNameStaysInsideTheIdentityFolder)
{
    const QString folder = testenv::makeDir(QStringLiteral("Tożsamość książek"));
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Księga główna", "baza_5260250274 Ksiega glowna.wox.db"},
        {"../x", "baza_5260250274 x.wox.db"},
        {"..\\..\\etc/passwd", "baza_5260250274 etcpasswd.wox.db"},
        {"Rok 2026 (marzec)", "baza_5260250274 Rok 2026 (marzec).wox.db"},
    };
    for (const auto& c : cases) {
        const QString path = PlikNowejBazy(folder, QStringLiteral("5260250274"), QString::fromUtf8(c.name));
        EXPECT_EQ(path, QDir(folder).filePath(QString::fromUtf8(c.file))) << c.name;
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath()) << c.name;
    }
    // "baza_" and ".wox.db" are 12 characters and at most 64 may stand between them, so the file
    // name has 76. The NIP and the space after it count towards the 64, which leaves 53 of the 200
    // letters.
    const QString longName = PlikNowejBazy(folder, QStringLiteral("5260250274"), QString(200, QLatin1Char('a')));
    EXPECT_EQ(QFileInfo(longName).fileName().size(), QStringLiteral("baza_.wox.db").size() + 64);
}

TEST_F(BazaKsiegi, ANewFileIsMadeOnceAndTheGoodsArePulledInOnce)
{
    TeBaza w;
    w.show();
    ScriptedMessages::instance().answer({true});
    w.NowaBaza(QStringLiteral("Księga główna"), QStringLiteral("opis"));
    const QString path = folder + QStringLiteral("baza_5260250274 Ksiega glowna.wox.db");
    ASSERT_TRUE(QFile::exists(path)) << pokazane().toStdString();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nowa baza została utworzona.")));
    // NowaBaza also opens what it made, which is why the goods further down can be pulled in
    // without opening the file first.
    EXPECT_EQ(TdBaza::Modul().NazwaPliku(), path);

    // The messages of the first call are dropped, so that the text checked next can come from the
    // refused call alone.
    ScriptedMessages::instance().clear();
    EXPECT_THROW(w.NowaBaza(QStringLiteral("Księga główna"), QString()), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie mogę utworzyć takiej bazy danych. Plik już istnieje!")));

    TBazaX1* store = towary();
    // Gives the store for number 0 and null for other numbers, so WciagnijTowary sees a single
    // goods store.
    const auto magazyny = [store](int nr) { return nr == 0 ? store : nullptr; };
    const TWynikWciagania first = WciagnijTowary(TdBaza::Modul(), magazyny);
    EXPECT_EQ(first.Nowych, 3) << first.Raport.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first.Duplikatow, 0);
    // The same three records again: they are recognised as already present and unchanged, so all
    // three count as duplicates and the table still has three rows, in the order of the store.
    const TWynikWciagania second = WciagnijTowary(TdBaza::Modul(), magazyny);
    EXPECT_EQ(second.Nowych, 0);
    EXPECT_EQ(second.Zmienionych, 0);
    EXPECT_EQ(second.Duplikatow, 3) << second.Raport.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(second.Raport.join(QLatin1Char('\n')).contains(QStringLiteral("duplikatów: 3, Zakończyłem.")));
    const QVector<TWierszTowaru> rows = TdBaza::Modul().Towary();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).Guid, store->GetItem(0)->sGUID());
    EXPECT_EQ(rows.at(0).Nazwa, QStringLiteral("Śruba M6"));
}

TEST_F(BazaKsiegi, AFailedCompactionHandsTheFileToWoxdbfixOrSaysItIsMissing)
{
    const QString broken = folder + QStringLiteral("baza_zepsuta.wox.db");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 equal bytes are no database, so the compaction has to fail and the repair must go on to
    // the outside tool.
    f.write(QByteArray(4096, '\x5a'));
    f.close();

    const QString out = folder + QStringLiteral("woxdbfix-argumenty.txt");
    const QString tool = folder + QStringLiteral("woxdbfix");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"%1.tmp\"\nmv \"%1.tmp\" \"%1\"\n").arg(out).toUtf8());
    script.close();
    // The file is created without the right to run, so that has to be added before the window can
    // start it.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    DmHooks.SciezkaWoxdbfix = [tool] { return tool; };

    TeBaza w;
    w.show();
    ScriptedMessages::instance().answer({true});
    w.Napraw(broken);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Próba szybkiej naprawy przez kompaktowanie nie powiodła się.")));
    EXPECT_FALSE(pokazane().contains(QStringLiteral("Narzędzia ADO nie są dostępne.")));
    QElapsedTimer t;
    t.start();
    // The tool runs as a process of its own and may finish after Napraw has returned, so the test
    // waits for its result, at most ten seconds.
    while (!QFile::exists(out) && t.elapsed() < 10000)
        QThread::msleep(20);
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // A count of 1 shows that the path arrived whole, as a single argument.
    EXPECT_EQ(QString::fromUtf8(args.readAll()), QStringLiteral("1\n") + QFileInfo(broken).absoluteFilePath() + QLatin1Char('\n'));
    EXPECT_TRUE(QFile::exists(broken)) << "a failed compaction leaves the file as it was";

    // The earlier result has to go, or the last check would find it and take it for a new run. The
    // short pause before that check gives a tool started by mistake the time to write.
    QFile::remove(out);
    const QString missing = folder + QStringLiteral("nie ma/woxdbfix");
    DmHooks.SciezkaWoxdbfix = [missing] { return missing; };
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    w.Napraw(broken);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Narzędzia ADO nie są dostępne.")));
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(out));
}

// The broken file cannot be moved aside (its ".bledna" name is taken): the file stays as it
// was, the repaired copy does not stay beside it, and the user is told both.
TEST_F(BazaKsiegi, ARepairThatCannotMoveTheFileAsideLeavesNoRepairedCopy)
{
    TeBaza w;
    w.show();
    ScriptedMessages::instance().answer({true});
    w.NowaBaza(QStringLiteral("Do naprawy"), QString());
    const QString path = folder + QStringLiteral("baza_5260250274 Do naprawy.wox.db");
    ASSERT_TRUE(QFile::exists(path)) << pokazane().toStdString();
    // The module lets go of the book file before its bytes are read, so the copy kept for
    // comparison is the file as it lies on disk.
    TdBaza::Modul().Otworz(QString());
    QFile orig(path);
    ASSERT_TRUE(orig.open(QIODevice::ReadOnly));
    const QByteArray before = orig.readAll();
    orig.close();

    // The name for the broken file contains the time, so the clock is stopped: the name blocked
    // here is then the one Napraw works out. The guard starts the clock again even when an
    // assertion ends the test early.
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 30)));
    const auto zegar = qScopeGuard([] { platform::Clock::reset(); });
    // Makes a directory of that name with another one inside. A file cannot be renamed onto it,
    // and as it is not empty a plain removal would not clear the way either.
    ASSERT_TRUE(QDir().mkpath(NazwaBlednegoPliku(path, Now()) + QStringLiteral("/zajete")));

    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    EXPECT_THROW(w.Napraw(path), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie udało się zmienić nazwy pliku bazy danych."))) << pokazane().toStdString();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Plik bazy pozostał bez zmian, a jego naprawioną kopię usunąłem.")));
    // Hidden entries are listed too, so a copy left under a name starting with a dot would also be
    // found.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.naprawiona")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    ASSERT_TRUE(orig.open(QIODevice::ReadOnly));
    EXPECT_EQ(orig.readAll(), before);
}

TEST_F(BazaKsiegi, TheTenthFileHasNoShortcut)
{
    for (int i = 1; i <= 10; ++i) {
        // The number is padded to two digits, so the order by name is also the order by number;
        // unpadded, 10 would come before 2. Empty files are enough, as the menu lists them by
        // name.
        QFile f(folder + QStringLiteral("baza_plik %1.wox.db").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TeBaza w;
    w.show();
    w.OdswiezMenuPlikow();
    const QList<QAction*> items = w.mOtworz->actions();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("baza_plik 01"));
    // Index 8 is the ninth file and has Ctrl+9, the last single digit; the tenth, at index 9, is
    // listed like the others but has no key.
    EXPECT_EQ(items.at(8)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));
    EXPECT_TRUE(items.at(9)->shortcut().isEmpty());
    EXPECT_TRUE(w.mOtworz->isEnabled());
}

// The goods tab's navigator deletes the current row once the user says yes, and the side panel
// shows the row under the cursor with its XML.
TEST_F(BazaKsiegi, TheNavigatorDeletesTheCurrentGoodsRowOnlyWhenConfirmed)
{
    TeBaza w;
    w.show();
    ScriptedMessages::instance().answer({true});
    w.NowaBaza(QStringLiteral("Księga towarów"), QString());
    TBazaX1* store = towary();
    WciagnijTowary(TdBaza::Modul(), [store](int nr) { return nr == 0 ? store : nullptr; });
    w.miBaza_OdswiezClick();
    w.pc->setCurrentIndex(1);
    const int kolNazwa = w.dgTowary->ColumnHeaders().indexOf(QStringLiteral("Nazwa"));
    ASSERT_GT(kolNazwa, 0);
    // Reads the names from the table each time it is called, so the counts after a deletion show
    // what the user sees and not an earlier list.
    const auto nazwy = [&] {
        QStringList out;
        for (int r = w.dgTowary->FirstDataRow(); r <= w.dgTowary->LastDataRow(); ++r)
            out << w.dgTowary->GetCellText(kolNazwa, r, true);
        return out;
    };
    ASSERT_EQ(nazwy().size(), 3);
    w.bPierwszy->click();
    // First and then next puts the cursor on the second of three rows. Its name is kept as a copy,
    // since the row itself is gone by the time of the last check.
    w.bNastepny->click();
    const QString druga = w.dgTowary->GetCellText(kolNazwa, w.dgTowary->Row(), true);
    ASSERT_NE(w.WybranyTowar(), nullptr);
    EXPECT_EQ(w.WybranyTowar()->Nazwa, druga);
    EXPECT_TRUE(w.mTowarOpis->toPlainText().contains(w.WybranyTowar()->Guid));
    EXPECT_EQ(w.mXML->toPlainText(), w.WybranyTowar()->XML);
    // The refusal comes first and must leave all three rows and the cursor where they were; the
    // yes then removes that same row. Both the table and the module are counted, so a row gone
    // from the screen but not from the file would be noticed.
    const struct {
        bool tak;
        int zostaje;
    } cases[] = {{false, 3}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tak ? "yes" : "no");
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({c.tak});
        w.bUsun->click();
        EXPECT_TRUE(pokazane().contains(QStringLiteral("Usunąć rekord?"))) << pokazane().toStdString();
        EXPECT_EQ(nazwy().size(), c.zostaje);
        EXPECT_EQ(TdBaza::Modul().Towary().size(), c.zostaje);
    }
    EXPECT_FALSE(nazwy().contains(druga));
}

// A pulled-in goods row carries the record's own payload, so the book file holds a copy of the
// record that can be read back, and the window shows its size.
TEST_F(BazaKsiegi, PulledInGoodsKeepTheRecordsPayloadAndShowItsSize)
{
    TeBaza w;
    w.show();
    ScriptedMessages::instance().answer({true});
    w.NowaBaza(QStringLiteral("Księga danych"), QString());
    TBazaX1* store = towary();
    WciagnijTowary(TdBaza::Modul(), [store](int nr) { return nr == 0 ? store : nullptr; });
    const QVector<TWierszTowaru> rows = TdBaza::Modul().Towary();
    ASSERT_EQ(rows.size(), 3);
    for (const TWierszTowaru& r : rows) {
        SCOPED_TRACE(r.Nazwa.toStdString());
        // By default the decoder skips characters that are not Base64, so damaged text would still
        // give some bytes; this option makes it fail instead. An empty text decodes without error,
        // hence the separate check that bytes came out.
        const auto zdekodowane = QByteArray::fromBase64Encoding(r.Base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        EXPECT_TRUE(zdekodowane) << r.Base64.left(40).toStdString();
        EXPECT_FALSE(zdekodowane.decoded.isEmpty());
    }
    w.miBaza_OdswiezClick();
    w.pc->setCurrentIndex(1);
    w.bPierwszy->click();
    ASSERT_NE(w.WybranyTowar(), nullptr);
    // The size is taken from the text of the side panel, after the label and a tab, so the test
    // covers what is displayed and not just what is stored.
    const QRegularExpression rozmiar(QStringLiteral("Rozmiar danych:\t([0-9]+)"));
    const auto m = rozmiar.match(w.mTowarOpis->toPlainText());
    ASSERT_TRUE(m.hasMatch()) << w.mTowarOpis->toPlainText().toStdString();
    EXPECT_GT(m.captured(1).toInt(), 0);
}

TEST_F(BazaKsiegi, AGoodsTableThatCannotBeReadIsSaidSo)
{
    TeBaza w;
    w.show();
    ScriptedMessages::instance().answer({true});
    w.NowaBaza(QStringLiteral("Księga bez towarów"), QString());
    // The table is dropped through the module's own connection, so the file stays open and valid
    // and just the reading of the goods fails. PokazStan has to report that, as an empty list
    // would look like a book without goods.
    QSqlQuery q(TdBaza::Modul().Polaczenie());
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE towary")));
    ScriptedMessages::instance().clear();
    w.PokazStan();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie udało się odczytać tabel bazy danych."))) << pokazane().toStdString();
}
