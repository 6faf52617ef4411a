// Which identity the start opens: the command line, "choose at the next start" (used once),
// "open the last one" (while it still exists), the only identity, else the chooser; and the
// change of identity during the run, which orders the next start and closes the program.
#include "ShellFixtures.h"

#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxZmianaTozsamosci.h"

#include <QDir>
#include <QFile>

namespace {

// Makes a folder that the search takes for an identity. The tests need only the presence of the
// file, so one byte is enough; when a test expects a removal, it looks for this same file under
// another name.
void tozsamoscNaDysku(const QString& folder)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/tożsamość.dat"));
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}

// One row of the table. The rows are filled by position, so moving or inserting a field silently
// shifts the neighbouring bool values into each other.
struct PrzypadekStartu {
    const char* opis;
    QStringList tozsamosci;    // on disk
    QString ostatnia;          // the registry's last identity
    QString parametr;          // the command line's identity
    bool chceWybrac;
    bool wybierzOstatnia;
    bool wybor;                // what the chooser answers (it picks "Żółta Firma")
    bool oczekiwanyWynik;
    bool oczekiwanyWybor;      // the chooser was shown
    QString oczekiwanaNazwa;
};

} // namespace

TEST_F(ShellTest, TheStartChoosesTheIdentityByCommandLinePreferencesAndCount)
{
    const QString zolta = QStringLiteral("Żółta Firma");
    const QString druga = QStringLiteral("Druga");
    // The rows follow the order of precedence. A valid name on the command line wins over the last
    // identity. Then the wish to choose forces the chooser even with one identity. Then the last
    // identity opens, if asked for and still on disk. A name that does not exist falls through to
    // the later rules: with two identities the last one opens, with one the only one does. After a
    // cancelled chooser the name is still the last identity, though the start returns false.
    const PrzypadekStartu przypadki[] = {
        {"the only identity opens without asking", {zolta}, QString(), QString(), false, false, false, true, false, zolta},
        {"two identities ask", {zolta, druga}, druga, QString(), false, false, true, true, true, zolta},
        {"a cancelled chooser ends the start", {zolta, druga}, druga, QString(), false, false, false, false, true, druga},
        {"the last identity opens when asked to", {zolta, druga}, druga, QString(), false, true, false, true, false, druga},
        {"a last identity that is gone asks", {zolta, druga}, QStringLiteral("Usunięta"), QString(), false, true, true, true, true, zolta},
        {"choose at the next start asks even with one identity", {zolta}, zolta, QString(), true, true, true, true, true, zolta},
        {"the command line names the identity", {zolta, druga}, zolta, druga, false, false, false, true, false, druga},
        {"a command line naming no identity is said and passed over", {zolta, druga}, druga, QStringLiteral("Brak"), false, true,
         false, true, false, druga},
        {"a command line cannot leave the storage folder", {zolta}, zolta, QStringLiteral("../") + zolta, false, false, false, true,
         false, zolta},
    };
    for (const PrzypadekStartu& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The folder is rebuilt for each row, otherwise identities from an earlier row would
        // change how many are found.
        QDir(storageFolder).removeRecursively();
        QDir().mkpath(storageFolder);
        for (const QString& t : p.tozsamosci)
            tozsamoscNaDysku(storageFolder + t);
        // Dropping the object makes the next WoxApplication() call start afresh, without the
        // identity name and arguments set in the previous row.
        ZwolnijWoxApplication();
        WoxApplication()->SetArgumenty(p.parametr.isEmpty() ? QStringList{QStringLiteral("woxvelto"), QStringLiteral("/velto")}
                                                            : QStringList{QStringLiteral("woxvelto"), QStringLiteral("/velto"), p.parametr});
        RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), p.ostatnia);
        RejestrZapiszTekst(KluczTozsamosciWOX, QStringLiteral("Chcę wybrać"), BoolNaTekst(p.chceWybrac));
        UstawOtworzOstatniaNaStarcie(p.wybierzOstatnia);
        Komunikaty().clear();
        bool pokazany = false;
        // The callback stands in for the chooser window. As the real choice would, it sets the
        // name itself and returns whether anything was picked; the flag records that it was asked.
        const bool wynik = WybierzTozsamoscNaStarcie(WoxApplication()->Argumenty(), [&] {
            pokazany = true;
            if (p.wybor)
                WoxApplication()->SetNazwaTozsamosci(zolta);
            return p.wybor;
        });
        EXPECT_EQ(wynik, p.oczekiwanyWynik);
        EXPECT_EQ(pokazany, p.oczekiwanyWybor);
        EXPECT_EQ(WoxApplication()->NazwaTozsamosci(), p.oczekiwanaNazwa);
        EXPECT_FALSE(ChceWybracNaStarcie()) << "choosing at the next start is used once";
        // The only valid name given on a command line in the table is Druga, so any other
        // non-empty one must bring the message. Comparing with EXPECT_EQ also checks the reverse:
        // no message in the remaining rows.
        const bool brakParametru = !p.parametr.isEmpty() && p.parametr != druga;
        EXPECT_EQ(TeksyKomunikatow().contains(QStringLiteral("nie istnieje lub nie jest dostępna")), brakParametru)
            << TeksyKomunikatow().toStdString();
    }
    // The registry values and the list of identities outlast the test, so they are put back before
    // the next one runs.
    UstawOtworzOstatniaNaStarcie(false);
    RejestrUsunWartosc(KluczWOX, QStringLiteral("Tożsamość"));
    ZwolnijTozsamosci();
}

TEST_F(ShellTest, ChangingTheIdentityOrdersTheNextStartAndClosesTheProgram)
{
    tozsamoscNaDysku(storageFolder + QStringLiteral("Bieżąca"));
    tozsamoscNaDysku(storageFolder + QStringLiteral("Żółta Firma"));
    WoxApplication()->SetNazwaTozsamosci(QStringLiteral("Bieżąca"));
    SzukajTozsamosci();
    int zamkniec = 0;
    // The previous hook is kept and restored at the end, because the replacement refers to a local
    // counter that disappears with this test.
    const auto zamykanie = AplikacjaHooks.ZamknijAplikacje;
    AplikacjaHooks.ZamknijAplikacje = [&] { ++zamkniec; };

    // the open identity and none at all are refused before any question
    EXPECT_THROW(PrzelaczNaTozsamosc(Tozsamosci().WgNazwy(QStringLiteral("Bieżąca"))), EAbort);
    EXPECT_THROW(PrzelaczNaTozsamosc(nullptr), EAbort);
    // "Nie" changes nothing
    Komunikaty().answer({false});
    // The question is answered with no, and the refusal arrives as EAbort, like the two before it.
    // Neither an ordered start nor a closing may be left behind.
    EXPECT_THROW(PrzelaczNaTozsamosc(Tozsamosci().WgNazwy(QStringLiteral("Żółta Firma"))), EAbort);
    EXPECT_TRUE(ZleconeUruchomienie().isEmpty());
    EXPECT_EQ(zamkniec, 0);

    Komunikaty().answer({true});
    PrzelaczNaTozsamosc(Tozsamosci().WgNazwy(QStringLiteral("Żółta Firma")));
    // The order holds the arguments without the program name, which is why it is put in front when
    // the next start is imitated below.
    EXPECT_EQ(ZleconeUruchomienie(), (QStringList{QStringLiteral("/velto"), QStringLiteral("Żółta Firma")}));
    EXPECT_EQ(zamkniec, 1);
    EXPECT_EQ(WoxApplication()->NazwaTozsamosci(), QStringLiteral("Bieżąca")) << "the run goes on in its identity until it ends";

    // the ordered command line opens that identity at the next start
    ZwolnijTozsamosci();
    ZwolnijWoxApplication();
    // The order is copied into the arguments before it is cancelled on the next line; the other
    // way round the start would get no identity name.
    WoxApplication()->SetArgumenty(QStringList{QStringLiteral("woxvelto")} + ZleconeUruchomienie());
    AnulujZleconeUruchomienie();
    // The chooser given here always refuses, so a true result proves that the identity was opened
    // from the command line without asking.
    EXPECT_TRUE(WybierzTozsamoscNaStarcie(WoxApplication()->Argumenty(), [] { return false; }));
    EXPECT_EQ(WoxApplication()->NazwaTozsamosci(), QStringLiteral("Żółta Firma"));
    AplikacjaHooks.ZamknijAplikacje = zamykanie;
    ZwolnijTozsamosci();
}

TEST_F(ShellTest, TheOpenAndTheOnlyIdentityCannotBeRemovedFromTheWindow)
{
    tozsamoscNaDysku(storageFolder + QStringLiteral("Jedyna"));
    WoxApplication()->SetNazwaTozsamosci(QStringLiteral("Jedyna"));
    SzukajTozsamosci();
    // The identity is both the open one and the only one. The message checked next shows that
    // being the only one is the reason given in that case.
    EXPECT_THROW(UsunTozsamoscZOkna(Tozsamosci().WgNazwy(QStringLiteral("Jedyna"))), EAbort);
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("jedynej"))) << TeksyKomunikatow().toStdString();

    tozsamoscNaDysku(storageFolder + QStringLiteral("Druga"));
    SzukajTozsamosci();
    // Clears the earlier message, so the text found below can come only from the second refusal,
    // now that another identity exists and the open state is the reason.
    Komunikaty().clear();
    EXPECT_THROW(UsunTozsamoscZOkna(Tozsamosci().WgNazwy(QStringLiteral("Jedyna"))), EAbort);
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Przełącz się na inną tożsamość"))) << TeksyKomunikatow().toStdString();
    // A refusal must leave the files on disk as they were.
    EXPECT_TRUE(QFile::exists(storageFolder + QStringLiteral("Jedyna/tożsamość.dat")));

    Komunikaty().answer({true});
    UsunTozsamoscZOkna(Tozsamosci().WgNazwy(QStringLiteral("Druga")));
    // Removal renames the identity's file and keeps the folder, so the identity is no longer found
    // while its data stay on disk.
    EXPECT_TRUE(QFile::exists(storageFolder + QStringLiteral("Druga/tożsamość_dat.usunięta")));
    // The count is already 1 without another search, so removal updates the list in memory as
    // well.
    EXPECT_EQ(IleTozsamosci(), 1);
    ZwolnijTozsamosci();
}
