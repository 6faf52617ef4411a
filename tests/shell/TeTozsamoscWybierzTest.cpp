// The identity chooser: its grid over the identity list, and looking for identity folders
// elsewhere on the disk and linking them into the storage folder.
#include "ShellFixtures.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "shell/ui/Tozsamosc_Wybierz.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Creates the missing parent folders first, because QFile::open makes a file but no folders.
// WriteOnly truncates, so a second call on the same path replaces the content. A failed open is
// passed over in silence and shows up later as a missing file.
void plikW(const QString& sciezka, const QByteArray& tresc = "x")
{
    QDir().mkpath(QFileInfo(sciezka).path());
    QFile f(sciezka);
    if (f.open(QIODevice::WriteOnly))
        f.write(tresc);
}

// An identity folder as the program leaves it: description, contractors' store, database.
void tozsamoscW(const QString& folder, bool zBaza = true)
{
    plikW(folder + QStringLiteral("/tożsamość.dat"));
    plikW(folder + QStringLiteral("/Kontrahenci.wox"), QByteArray(64, 'k'));
    // These two files separate the two kinds of identity in the search test: with them the
    // folder's line reads "tożsamość z SQL", without them "tożsamość bez SQL". The folder is found
    // as an identity either way.
    if (zBaza) {
        plikW(folder + QStringLiteral("/woxvelto.db"), QByteArray(128, 'd'));
        plikW(folder + QStringLiteral("/connection-string"));
    }
}

} // namespace

TEST_F(ShellTest, ChooserListsTheIdentitiesInItsGridAndFilters)
{
    tozsamoscW(storageFolder + QStringLiteral("Alfa"));
    tozsamoscW(storageFolder + QStringLiteral("Beta"));
    // Set before FormShow, which picks the row to select: the current name makes the chooser stand
    // on Beta although Alfa is listed too. storageFolder already ends with a slash, so names are
    // appended to it directly.
    WoxApplication()->SetNazwaTozsamosci(QStringLiteral("Beta"));
    TeTozsamosc_Wybierz okno;
    okno.FormShow();
    EXPECT_EQ(okno.pc->currentIndex(), 0);
    EXPECT_EQ(okno.sg->DataRowCount(), 2);
    ASSERT_NE(okno.WybranaTozsamosc(), nullptr);
    EXPECT_EQ(okno.WybranaTozsamosc()->Nazwa(), QStringLiteral("Beta"));
    EXPECT_TRUE(okno.lbInfo->RawCaption().startsWith(QStringLiteral("Beta<BR>")));

    // the filter applies once typing pauses
    const auto wpisz = [&okno](const QString& tekst) {
        // Setting the text starts the edit's change timer, which needs a running event loop to
        // fire. The loop pumps events until the timer stops; the limit of 5 seconds turns a timer
        // that never stops into a failed expectation instead of a hang.
        okno.eFiltr->setText(tekst);
        QElapsedTimer czas;
        czas.start();
        while (okno.eFiltr->ChangeTimerRunning() && czas.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    // No events are processed between this line and the next, so the filter cannot have run yet
    // and both rows are still there. After wpisz the upper-case text leaves Alfa alone, so the
    // filter ignores letter case.
    okno.eFiltr->setText(QStringLiteral("ALFA"));
    EXPECT_EQ(okno.sg->DataRowCount(), 2) << "no refilter on every key";
    wpisz(QStringLiteral("ALFA"));
    EXPECT_EQ(okno.sg->DataRowCount(), 1);
    wpisz(QStringLiteral("nikt"));
    EXPECT_EQ(okno.WybranaTozsamosc(), nullptr);
    // The filter matched nothing, so there is no identity to accept: the handler shows its message
    // and leaves by EAbort.
    EXPECT_THROW(okno.bGotoweClick(), EAbort);
    ASSERT_FALSE(Komunikaty().shown.isEmpty());
    EXPECT_EQ(Komunikaty().shown.last().text, QStringLiteral("Wybierz jakąś tożsamość!"));
}

TEST_F(ShellTest, ChooserWithoutIdentitiesOpensOnMoreOptions)
{
    TeTozsamosc_Wybierz okno;
    okno.FormShow();
    EXPECT_EQ(okno.pc->currentIndex(), 1);
    EXPECT_TRUE(okno.lbFolderPrzechowywania->text().contains(storageFolder));
}

// Identities are recognised by their contractors' store whatever the letter case of its name.
TEST_F(ShellTest, SearchOffersOnlyIdentitiesNotListedYet)
{
    const QString inne = testenv::makeDir(QStringLiteral("stary dysk"));
    tozsamoscW(inne + QStringLiteral("/2019/Sklep"));
    tozsamoscW(inne + QStringLiteral("/2020/Hurtownia"), false);
    plikW(inne + QStringLiteral("/kopie/kontrahenci.wox"));   // a copied file, no identity
    tozsamoscW(storageFolder + QStringLiteral("Biuro"));      // already on the list
    // The list has to know Biuro before the storage folder is searched below. That search then
    // meets an identity but nothing new, which gives the "w żadnym miejscu" message, not the "w
    // tym miejscu" one of an empty disk.
    SzukajTozsamosci();
    int postep = 0;
    QStringList znalezione = SzukajDanychTozsamosci(inne, [&postep](int, const QString&) { ++postep; });
    // The order of a directory walk is not guaranteed, so the result is sorted before it is
    // compared with a fixed list.
    znalezione.sort();
    EXPECT_EQ(znalezione, (QStringList{inne + QStringLiteral("/2019/Sklep"), inne + QStringLiteral("/2020/Hurtownia")}));
    EXPECT_EQ(postep, 3);
    EXPECT_TRUE(LiniaFolderuDanych(inne + QStringLiteral("/2019/Sklep")).contains(QStringLiteral(" · tożsamość z SQL · ")));
    EXPECT_TRUE(LiniaFolderuDanych(inne + QStringLiteral("/2020/Hurtownia")).contains(QStringLiteral("tożsamość bez SQL")));

    // the storage folder itself offers nothing new
    Komunikaty().clear();
    EXPECT_THROW(SzukajDanychTozsamosci(storageFolder, nullptr), EAbort);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Niestety, nie znalazłem Twoich danych w żadnym miejscu.")));

    // nothing at all: told so, nothing else
    const QString pusty = testenv::makeDir(QStringLiteral("pusty dysk"));
    Komunikaty().clear();
    EXPECT_THROW(SzukajDanychTozsamosci(pusty, nullptr), EAbort);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Niestety, nie znalazłem Twoich danych w tym miejscu.")));
}

TEST_F(ShellTest, LinkingAnIdentityMakesItAListedIdentity)
{
    const QString inne = testenv::makeDir(QStringLiteral("stary dysk"));
    const QString cel = inne + QStringLiteral("/Sklep");
    tozsamoscW(cel);
    const TDateTime dzien = EncodeDateTime(2026, 6, 15);
    // The slash at the end must not lead to an empty name: the last folder, Sklep, is still the
    // one taken, followed by the day in year-month-day form.
    EXPECT_EQ(ProponowanaNazwaLacza(cel + QLatin1Char('/'), dzien), QStringLiteral("Sklep (łącze) 2026-06-15"));
    EXPECT_EQ(PytanieONazweLacza(cel), QStringLiteral("Podaj nazwę dla nowego łącza"));
    // An empty folder is enough to occupy the name. It changes the question here and is also what
    // makes the second refusal below happen.
    QDir().mkpath(storageFolder + QStringLiteral("Sklep"));
    EXPECT_EQ(PytanieONazweLacza(cel), QStringLiteral("Nazwa Sklep jest zajęta - podaj inną nazwę"));

    struct Przypadek {
        const char* nazwa;
        const char16_t* blad;
    };
    // an empty name, a name in use, and a name that would leave the storage folder
    const Przypadek odmowy[] = {
        {"  ", u"Nie utworzyłem łącza, nie podałeś prawidłowej nazwy."},
        {"Sklep", u"Nie utworzyłem łącza, nazwa jest zajęta."},
        {"../poza", u"Nie utworzyłem łącza, nie podałeś prawidłowej nazwy."},
    };
    for (const Przypadek& p : odmowy) {
        Komunikaty().clear();
        EXPECT_THROW(UtworzLaczeTozsamosci(cel, QString::fromUtf8(p.nazwa)), EAbort) << p.nazwa;
        ASSERT_EQ(Komunikaty().shown.size(), 1);
        EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QString::fromUtf16(p.blad))) << p.nazwa;
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(storageFolder).dir().path() + QStringLiteral("/poza")));

    Komunikaty().clear();
    const QString lacze = UtworzLaczeTozsamosci(cel, QStringLiteral("Sklep (łącze)"));
    EXPECT_EQ(lacze, storageFolder + QStringLiteral("Sklep (łącze)"));
    EXPECT_TRUE(QFileInfo(lacze).isSymLink());
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Super! Udało się utworzyć łącze do tożsamości.")));
    // The test does not refresh the list itself, so the link is found here because
    // UtworzLaczeTozsamosci put it there.
    EXPECT_NE(Tozsamosci().WgNazwy(QStringLiteral("Sklep (łącze)")), nullptr);
    // once linked, the search no longer offers the folder through its link
    EXPECT_EQ(StanFolderuTozsamosci(lacze), 3);

    // a single folder must hold an identity
    Komunikaty().clear();
    // The folder inne holds an identity one level down, in Sklep, but is none itself. Unlike the
    // search, this check does not accept what lies in a subfolder.
    EXPECT_THROW(SprawdzFolderTozsamosciDoLacza(inne), EAbort);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Niestety, wybrany folder nie zawiera tożsamości.")));
    EXPECT_NO_THROW(SprawdzFolderTozsamosciDoLacza(cel));
}
