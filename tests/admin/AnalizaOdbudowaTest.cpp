// The X1 store file analysis and rebuild on a fixture store: one contractor stored three times
// (versions 1, 1 and 3, the second half a second after the first, the third 1 day 2 hours and
// 5 seconds later), a second contractor, and a record torn off at the end of the file. The
// occurrence text, the rebuild into a clean file that replaces the original only while no
// other workstation has the identity open, with the original kept in its ZIP and the store
// read anew; the content check and the store password.
#include "KontrahenciAdmina.h"
#include "admin/ui/AdministratorX1.h"
#include "admin/ui/AdministratorX1_AnalizaPlikuBazy.h"
#include "admin/woxAdministratorX1.h"
#include "admin/woxAdministratorX1_AnalizaPlikuBazy.h"
#include "core/woxStringList.h"
#include "mail/woxChilkat.h"
#include "ui/woxGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <cstring>

namespace {

// Builds a small store through the program's own classes, then rewrites bytes of its file so that
// versions and time stamps are exact figures the analysis can be checked against. Some tests call
// the analysis functions and TOdbudowaX1 directly, in the order Analizuj, Zapisz, Zastap; others
// drive the windows, with the answers queued in ScriptedMessages before the call that asks. The
// questions shown are read back through pokazane(), and the outcome from the files in the folder.
// The hooks in StoreServices() are shared by the whole process, so tests replace them freely and
// TearDown puts them back.
class AnalizaOdbudowa : public ::testing::Test, protected admintest::KontrahenciAdmina {
protected:
    void SetUp() override
    {
        start();
        plik = folder + QStringLiteral("Kontrahenci próbni.wox");
        sklep = TBazaX1::CreateWczytaj(0, plik);
        k1 = dodajDo(QStringLiteral("Żółw Łódzki S.A."), QStringLiteral("7740001454"));
        // Each zmien leaves one more record of k1 in the file, so with the first save there are
        // the three that popraw() counts. The guid is read before popraw(), which finds those
        // records by it.
        zmien(k1, QStringLiteral("druga"));
        zmien(k1, QStringLiteral("trzecia"));
        k2 = dodajDo(QStringLiteral("Alfa"), QStringLiteral("5260250274"));
        guid = k1->sGUID();
        popraw();
    }
    // Undoes SetUp in reverse: the store was made after start(), so it is deleted before stop().
    // The hooks go first, since the lambdas of a test must not answer for the next one.
    void TearDown() override
    {
        StoreServices().OtwarteStanowiskaTozsamosci = stanowiska;
        StoreServices().ZmienHaslo = nullptr;
        delete sklep;
        stop();
    }
    // Hands the new contractor to sklep; the fixture deletes just the store, not the contractors
    // it added.
    TKontrahent* dodajDo(const QString& firma, const QString& nip)
    {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(firma);
        k->Dane()->SetNIP(nip);
        sklep->AddItem(k);
        return k;
    }
    // The three records of k1 get versions 1, 1, 3 and their stamps; the file ends in a torn
    // copy of the last record.
    void popraw()
    {
        TBazaX1Info info;
        ASSERT_TRUE(AnalizujPlikX1(plik, info, 0));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // Stamps count in days, so half a second is 0.5 / 86400. With s0 at 8:00:00 on 2 March,
        // the second stamp is 8:00:00.5 and the third 10:00:05.5 on 3 March, which puts exactly 1
        // day, 2 hours and 5 seconds between the last two.
        const double s0 = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        const double stamps[3] = {s0, s0 + 0.5 / 86400.0, s0 + 1 + 2.0 / 24 + 5.5 / 86400.0};
        const qint32 versions[3] = {1, 1, 3};
        int n = 0;
        TZnacznik last;
        for (const TZnacznik& m : WszystkieWersje(info)) {
            // Set before the GUID test, so that after the loop it holds the final marker of the
            // list whichever contractor that belongs to; the torn copy is cut from there.
            last = m;
            if (m.GuidString() != guid)
                continue;
            // Keeps n inside the two arrays of three should the file hold more versions of k1 than
            // planned; the check after the loop catches fewer.
            ASSERT_LT(n, 3);
            // Both fields are overwritten in place, 4 bytes for the version and 8 for the stamp,
            // counted from two bytes past the marker's position. memcpy is used because nothing
            // aligns these offsets for an int or a double.
            std::memcpy(bytes.data() + m.Position + 2 + 57, &versions[n], 4);
            std::memcpy(bytes.data() + m.Position + 2 + 73, &stamps[n], 8);
            ++n;
        }
        ASSERT_EQ(n, 3);
        // Appends just the first 140 bytes of the last record, so the file ends in a start without
        // its end.
        bytes += bytes.mid(last.Position, 2 + 128 + 10);
        // readAll() left the position at the end, so without the seek the whole content would be
        // appended to itself. The new bytes are longer than the old file, so no old tail remains
        // and no truncation is needed.
        f.seek(0);
        f.write(bytes);
        f.close();
        // The store still holds what it knew before the bytes were changed; closing and loading it
        // makes memory agree with the patched file.
        sklep->Zamknij();
        sklep->Wczytaj();
    }
    QString plik, guid;
    TBazaX1* sklep = nullptr;
    TKontrahent* k1 = nullptr;
    TKontrahent* k2 = nullptr;
    // Taken when the fixture is constructed, before a test can replace the hook, so it is the
    // value TearDown has to restore.
    std::function<QStringList()> stanowiska = StoreServices().OtwarteStanowiskaTozsamosci;
};

} // namespace

// The cases cover the singular, the form for 2 to 4 and the form for 0 and 5 up, where 22 takes
// the same form as 2. Days are left out when there are none, while hours, minutes and seconds stay
// even at zero: 1.4 seconds gives "0 godzin, 0 minut, 1 sekunda".
TEST(AnalizaPlikuX1, TheTimeBetweenTwoStampsIsWrittenInPolishWords)
{
    const struct {
        double span;
        const char* text;
    } cases[] = {
        {1 + 2.0 / 24 + 5.0 / 86400, "1 dzień, 2 godziny, 0 minut, 5 sekund"},
        {1.4 / 86400, "0 godzin, 0 minut, 1 sekunda"},
        {3 + 5.0 / 24 + 22.0 / 1440 + 2.0 / 86400, "3 dni, 5 godzin, 22 minuty, 2 sekundy"},
        {1.0 / 24 + 1.0 / 1440, "1 godzina, 1 minuta, 0 sekund"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CzasMiedzyZnacznikami(c.span), QString::fromUtf8(c.text)) << c.text;
    // The stamp is added after the full name, ".wox" included, so the new file lies beside the
    // original and sorts next to it: 13 December 2026, 10:11:12 becomes "-20261213101112.wox".
    EXPECT_EQ(NazwaOdbudowanegoPliku(QStringLiteral("/d/Faktury.wox"),
                                     QDateTimeToDateTime(QDateTime(QDate(2026, 12, 13), QTime(10, 11, 12)))),
              QStringLiteral("/d/Faktury.wox-20261213101112.wox"));
}

TEST_F(AnalizaOdbudowa, TheOccurrencesOfAnObjectStoredThreeTimes)
{
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(plik, info, FlagiAnalizyX1(false, true, false, false)));
    // Znaczniki holds one current marker for each of the two contractors; the older versions of k1
    // come in through WszystkieWersje.
    EXPECT_EQ(info.Znaczniki.size(), 2);
    EXPECT_LT(info.KoniecCalychRekordow, info.RozmiarPliku) << "the torn record is not a whole one";
    const QStringList lines = WystapieniaGUID(plik, WszystkieWersje(info), guid);
    // Eight lines are the GUID, the count, a line with a single space, the column names, three
    // records and one separator. The separator stands between the second and third record, and its
    // "2 zmiany" is the step from version 1 to version 3.
    ASSERT_EQ(lines.size(), 8) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.at(0), guid);
    EXPECT_EQ(lines.at(1), QStringLiteral("3 wystąpienia"));
    EXPECT_EQ(lines.at(2), QStringLiteral(" "));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("ClassID\tGUID\tisoDateTimeStamp")));
    EXPECT_TRUE(lines.at(4).contains(QStringLiteral("\t1\t")));
    EXPECT_FALSE(lines.at(5).startsWith(QStringLiteral("----------"))) << "half a second and the same version: no separator";
    EXPECT_EQ(lines.at(6), QStringLiteral("----------  1 dzień, 2 godziny, 0 minut, 5 sekund ---- 2 zmiany ----------"));
    EXPECT_TRUE(lines.at(7).contains(QStringLiteral("\t3\t")));
    EXPECT_TRUE(lines.at(7).contains(QStringLiteral("Żółw Łódzki S.A."))) << lines.at(7).toStdString();
}

TEST_F(AnalizaOdbudowa, TheRebuiltFileReplacesTheOriginalKeptInItsZipAndTheStoreIsReadAnew)
{
    // The time is passed in rather than read from the clock, so the name of the new file is known
    // beforehand.
    TOdbudowaX1 o(plik, QDateTimeToDateTime(QDateTime(QDate(2026, 12, 13), QTime(10, 11, 12))));
    EXPECT_EQ(o.PlikNowy(), plik + QStringLiteral("-20261213101112.wox"));
    ASSERT_TRUE(o.Analizuj(true));
    EXPECT_TRUE(PodsumowanieOdbudowy(o.Przed(), true).startsWith(QStringLiteral("Baza PRZED odbudową:\r\nZnaczników aktualnych: 2\r\n")));
    ASSERT_TRUE(o.Zapisz());
    EXPECT_EQ(o.Po().Znaczniki.size(), 2);
    EXPECT_TRUE(o.Po().ZnacznikiZbedne.isEmpty());
    EXPECT_TRUE(PodsumowanieOdbudowy(o.Po(), false).startsWith(QStringLiteral("Baza PO odbudowie:")));
    EXPECT_TRUE(o.PytanieOK().contains(QStringLiteral("Różnica rozmiaru po odbudowie: ")));
    // Size of the original while the new file already lies beside it. The refused Zastap must
    // leave this size unchanged and the successful one must make it smaller, as the two older
    // versions of k1 and the torn tail are gone.
    const qint64 before = QFileInfo(plik).size();

    // another workstation on the identity: the store file is not swapped under it
    StoreServices().OtwarteStanowiskaTozsamosci = [] {
        return QStringList{QStringLiteral("to.process"), QStringLiteral("inne.process")};
    };
    // The refusal leaves both files in place, so the same object can try again once a single
    // workstation is listed. That second call needs no new Analizuj or Zapisz.
    EXPECT_THROW(o.Zastap(), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Są otwarte inne stanowiska programu")));
    EXPECT_EQ(QFileInfo(plik).size(), before);
    EXPECT_TRUE(QFile::exists(o.PlikNowy()));

    StoreServices().OtwarteStanowiskaTozsamosci = [] { return QStringList{QStringLiteral("to.process")}; };
    o.Zastap();
    EXPECT_FALSE(QFile::exists(o.PlikNowy()));
    EXPECT_LT(QFileInfo(plik).size(), before);
    TWoxStrings names;
    TChilkatZipResult zip;
    TWoxChilkat::ListaPlikowZIP(names, o.Archiwum(), zip);
    EXPECT_TRUE(names.Text().contains(QStringLiteral("Kontrahenci próbni.wox"))) << names.Text().toStdString();
    TBazaX1Info after;
    ASSERT_TRUE(AnalizujPlikX1(plik, after, 0));
    EXPECT_TRUE(after.ZnacznikiZbedne.isEmpty());
    // the store holds the objects of the new file at their new offsets
    ASSERT_TRUE(sklep->Wczytano());
    ASSERT_EQ(sklep->ItemCount(), 2);
    QList<qint32> positions;
    for (const TZnacznik& m : after.Znaczniki)
        positions << m.Position;
    // A store that kept its old offsets would read from the wrong places in the smaller file, so
    // each object's position must be among those found by a new analysis. The unary plus makes a
    // plain value of Position, so contains() binds its reference to a temporary and not to the
    // field of the marker.
    for (int i = 0; i < sklep->ItemCount(); ++i)
        EXPECT_TRUE(positions.contains(+static_cast<TKontrahent*>(sklep->GetItem(i))->Znacznik().Position));
}

TEST_F(AnalizaOdbudowa, AnAnsweredNoAndDeleteLeavesOnlyTheAnalysedFile)
{
    const qint64 before = QFileInfo(plik).size();
    TeAdministratorX1_AnalizaOdbudowa w(plik);
    w.cbObiekty->setChecked(true);
    w.show();
    w.Analizuj();
    // isVisibleTo(&w) asks whether the button would show within the window, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(w.bOdbuduj->isVisibleTo(&w));
    EXPECT_EQ(w.Wierszy(), 2);
    w.cbWszystkie->setChecked(true);
    w.Analizuj();
    EXPECT_FALSE(w.bOdbuduj->isVisibleTo(&w)) << "every version listed: no rebuild";
    EXPECT_EQ(w.Wierszy(), 5) << "three versions of one, one of the other and the torn copy";
    w.cbWszystkie->setChecked(false);
    // Returns the window to the list of current versions, the state in which the rebuild is
    // offered, before Odbuduj is called.
    w.Analizuj();

    // rebuild? yes; OK? no; delete the new file? yes
    ScriptedMessages::instance().answer({true, false, true});
    w.Odbuduj();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Czy odbudować bazę danych?")));
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Czy odbudowa jest OK? Porównaj obie informacje!")));
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Czy skasować niezaakceptowany plik?")));
    // The pattern would also match the rebuilt file and a ZIP, as both names begin with the
    // store's, so a single entry shows that neither stayed behind.
    QStringList left = QDir(folder).entryList({QStringLiteral("Kontrahenci próbni*")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("Kontrahenci próbni.wox")});
    EXPECT_EQ(QFileInfo(plik).size(), before);
}

TEST_F(AnalizaOdbudowa, TheContentCheckAndTheStorePassword)
{
    const TSprawdzenieZawartosci r = SprawdzZawartoscBazy(*sklep);
    EXPECT_EQ(r.Obiektow, 2);
    EXPECT_EQ(r.Bledow, 0);
    EXPECT_EQ(TekstSprawdzeniaZawartosci(*sklep, r),
              QStringLiteral("Baza sprawdzona. Jest OK.\r\nKontrahenci próbni\r\nobiektów: 2"));
    // The result {2, 3} is made by hand, two objects and three errors, to see the text for a
    // faulty store without damaging one. "Jest OK." disappears and the error line is added at the
    // end.
    EXPECT_EQ(TekstSprawdzeniaZawartosci(*sklep, {2, 3}),
              QStringLiteral("Baza sprawdzona. \r\nKontrahenci próbni\r\nobiektów: 2\r\nUWAGA! błędów: 3"));

    StoreServices().OtwarteStanowiskaTozsamosci = [] { return QStringList{QStringLiteral("to.process")}; };
    // Takes the place of the password dialog: the new password goes back through nowe, and true
    // means the user accepted it.
    StoreServices().ZmienHaslo = [](const QString&, bool, const std::function<bool(const QString&)>&, QString& nowe) {
        nowe = QStringLiteral("tajne hasło");
        return true;
    };
    TeAdministratorX1 w;
    w.cbUkryjPuste->setChecked(false);
    w.show();
    w.Wypelnij();
    // Moves down the table until the fixture's store is the chosen one, and stops at the last row
    // if it is not listed; the assertion after the loop tells the two ends apart.
    for (int row = w.sg->FixedRows(); row < w.sg->RowCount() && w.WybranaBaza() != sklep; ++row)
        w.sg->SetRow(row);
    ASSERT_EQ(w.WybranaBaza(), sklep);
    // With no answer queued the question gets its default, so the first UstawHaslo must change
    // nothing. The second one has a queued yes.
    ScriptedMessages::instance().clear();
    w.UstawHaslo();
    EXPECT_FALSE(sklep->MaHaslo()) << "the default answer is no";
    ScriptedMessages::instance().answer({true});
    w.UstawHaslo();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Czy chcesz ustawić hasło do bazy danych?")));
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Ustawienie hasła spowoduje przy okazji przebudowę bazy danych.")));
    EXPECT_TRUE(sklep->MaHaslo());
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(QStringLiteral("tajne hasło").toUtf8())) << "the password is not kept in the clear";
}

TEST_F(AnalizaOdbudowa, TheWindowRebuildsWithItsQuestionsAndClosesWithOK)
{
    StoreServices().OtwarteStanowiskaTozsamosci = [] { return QStringList{QStringLiteral("to.process")}; };
    TeAdministratorX1_AnalizaOdbudowa w(plik);
    w.cbObiekty->setChecked(true);
    w.show();
    w.Analizuj();
    // rebuild? yes; OK? yes; replace? yes (the torn copy at the end is no error of a record)
    ScriptedMessages::instance().answer({true, true, true});
    w.Odbuduj();
    const QString texts = pokazane();
    EXPECT_TRUE(texts.contains(QStringLiteral("Odtworzona zostanie tablica GUID. Dane nadmiarowe zostaną usunięte.")));
    // A question about errors would also use up one of the three queued answers and shift the
    // rest, so its absence is checked as well as the presence of the others.
    EXPECT_FALSE(texts.contains(QStringLiteral("Czy kontynuować odbudowę? Są błędy!"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Baza PRZED odbudową:")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Baza PO odbudowie:")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Wygląda na to, że odbudowa przebiegła bez problemów. Czy zastąpić bazę danych?")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Odbudowa została zakończona.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Zachowałem oryginalny plik w archiwum:")));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const QStringList left = QDir(folder).entryList({QStringLiteral("Kontrahenci próbni*")}, QDir::Files);
    // Two files are left, the store and its ZIP: the rebuilt file has taken the store's name and
    // no longer exists under its own.
    ASSERT_EQ(left.size(), 2) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.filter(QStringLiteral(".wox.zip")).size() == 1);
}

// The object's columns come and go with "wczytaj obiekty"; "U" and "P" always show, and a
// deleted marker carries its picture there, not a letter.
TEST_F(AnalizaOdbudowa, TheDeletedMarkShowsAsAPictureWhetherObjectsAreReadOrNot)
{
    // the second contractor's stored record carries the deleted flag
    const QString usunietyGuid = k2->sGUID();
    {
        TBazaX1Info info;
        ASSERT_TRUE(AnalizujPlikX1(plik, info, 0));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // Sets one byte, the one right after the 8-byte stamp that popraw() writes at 73. The
        // length of the file does not change, and the enclosing block closes the file before a
        // window analyses it.
        for (const TZnacznik& m : WszystkieWersje(info))
            if (m.GuidString() == usunietyGuid)
                bytes[qsizetype(m.Position + 2 + 81)] = 1;
        f.seek(0);
        f.write(bytes);
    }
    for (const bool obiekty : {false, true}) {
        SCOPED_TRACE(obiekty ? "objects read" : "markers only");
        TeAdministratorX1_AnalizaOdbudowa w(plik);
        w.cbObiekty->setChecked(obiekty);
        w.cbUsuniete->setChecked(true);
        w.show();
        w.Analizuj();
        const QStringList naglowki = w.sg->ColumnHeaders();
        for (int c = naglowki.indexOf(QStringLiteral("Klasa")); c <= naglowki.indexOf(QStringLiteral("Rozmiar")); ++c)
            EXPECT_EQ(w.sg->IsColumnVisible(c), obiekty) << naglowki.at(c).toStdString();
        const int kolU = naglowki.indexOf(QStringLiteral("U"));
        const int kolP = naglowki.indexOf(QStringLiteral("P"));
        const int kolGuid = naglowki.indexOf(QStringLiteral("GUID"));
        EXPECT_TRUE(w.sg->IsColumnVisible(kolU));
        EXPECT_TRUE(w.sg->IsColumnVisible(kolP));
        ASSERT_TRUE(w.sg->OnGetCellGlyph);
        int usuniete = 0;
        for (int r = w.sg->FixedRows(); r < w.sg->RowCount(); ++r) {
            // Starts at 0 for each row, so a row for which the handler sets nothing cannot pass
            // with the picture of the row before.
            int glif = 0;
            w.sg->OnGetCellGlyph(w.sg, kolU, r, glif);
            EXPECT_EQ(w.sg->GetCellText(kolU, r, true), QString());
            if (glif == 181) {
                ++usuniete;
                EXPECT_EQ(w.sg->GetCellText(kolGuid, r, true), usunietyGuid);
            }
        }
        // Without this count, a table that shows no deleted picture at all would pass the loop, as
        // the GUID is compared just for rows that have one.
        EXPECT_GE(usuniete, 1);
    }
}
