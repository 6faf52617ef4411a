// Identities found in the storage folder, their descriptions, and the judgement of a folder
// offered for a new identity.
#include "ShellFixtures.h"

#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosci.h"

#include <QDir>
#include <QFile>

namespace {

// Makes the parent folders first, since opening a file for writing does not create them. Without a
// given content the file holds one byte, which is enough where only its presence counts. A failed
// open passes silently and shows up later as a wrong count or state.
void plik(const QString& sciezka, const QByteArray& tresc = "x")
{
    QDir().mkpath(QFileInfo(sciezka).path());
    QFile f(sciezka);
    if (f.open(QIODevice::WriteOnly))
        f.write(tresc);
}

} // namespace

// Four folders, two identities. Either description file makes a folder an identity, so Alfa counts
// by its XML and Beta by its .dat. Gamma carries a removal marker and Pusty has no description, so
// both are left out.
TEST_F(ShellTest, IdentitiesAreFoundAndDeletedOnesSkipped)
{
    plik(storageFolder + QStringLiteral("Alfa/tozsamosc.xml"));
    // The size of Alfa is the database plus its .wox store: 2048 + 100 = 2148. The one byte of
    // tozsamosc.xml is not in the sum.
    plik(storageFolder + QStringLiteral("Alfa/woxvelto.db"), QByteArray(2048, 'd'));
    plik(storageFolder + QStringLiteral("Alfa/Kontrahenci.wox"), QByteArray(100, 'k'));
    plik(storageFolder + QStringLiteral("Beta/tożsamość.dat"));
    plik(storageFolder + QStringLiteral("Beta/Faktury.wox"), QByteArray(50, 'f'));
    plik(storageFolder + QStringLiteral("Gamma/tozsamosc.xml"));
    // The marker stands beside an intact tozsamosc.xml, so this shows that the marker outweighs
    // the description.
    plik(storageFolder + QStringLiteral("Gamma/tozsamosc_xml.usunięta"));
    QDir().mkpath(storageFolder + QStringLiteral("Pusty"));

    EXPECT_EQ(SzukajTozsamosci(), 2);
    // The lookup ignores letter case, and below it also takes the folder path with its closing
    // slash. Both must give the same object.
    TTozsamosc* alfa = Tozsamosci().WgNazwy(QStringLiteral("alfa"));
    ASSERT_NE(alfa, nullptr);
    EXPECT_EQ(Tozsamosci().WgNazwy(storageFolder + QStringLiteral("Alfa/")), alfa);
    EXPECT_EQ(Tozsamosci().WgNazwy(QStringLiteral("Gamma")), nullptr);
    EXPECT_EQ(alfa->Rodzaj(), QStringLiteral("Velto"));
    EXPECT_EQ(alfa->Rozmiar(), 2148);

    TTozsamosc* beta = Tozsamosci().WgNazwy(QStringLiteral("Beta"));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->Rodzaj(), QStringLiteral("X1"));
    // -1 means that there is no database file. It must not leak into the total, which stays at the
    // 50 bytes of Faktury.wox.
    EXPECT_EQ(beta->RozmiarBazy(), -1);
    EXPECT_EQ(beta->Rozmiar(), 50);
    EXPECT_TRUE(beta->OpisRozmiaru().startsWith(QStringLiteral("SQL brak")));
    EXPECT_EQ(beta->Uzywana(), 0);
}

TEST_F(ShellTest, AnIdentityOnAServerIsNamedByItsServer)
{
    plik(storageFolder + QStringLiteral("Serwerowa/tozsamosc.xml"));
    // A file left from before the move to the server is not the database any more.
    plik(storageFolder + QStringLiteral("Serwerowa/woxvelto.db"), QByteArray(2048, 'd'));
    // The host, port and database name are joined into the server's description; the user stays
    // out of it.
    plik(storageFolder + QStringLiteral("Serwerowa/connection-string"),
         "Provider=QPSQL;Host=baza.firma.lan;Port=5433;Database=firma;User ID=księgowa;");
    plik(storageFolder + QStringLiteral("Plikowa/tozsamosc.xml"));
    // A file provider keeps the identity local: Serwer() is empty and the relative Data Source is
    // resolved inside the identity's own folder. No database file is made here, so PlikBazy()
    // gives the path without needing the file.
    plik(storageFolder + QStringLiteral("Plikowa/connection-string"), "Provider=QSQLITE;Data Source=woxvelto.db;");
    ASSERT_EQ(SzukajTozsamosci(), 2);
    TTozsamosc* s = Tozsamosci().WgNazwy(QStringLiteral("Serwerowa"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Serwer(), QStringLiteral("serwer baza.firma.lan:5433, baza firma"));
    EXPECT_EQ(s->PlikBazy(), QString());
    // The leftover file has 2048 bytes, yet the size is -1, because the connection string decides
    // where the database is.
    EXPECT_EQ(s->RozmiarBazy(), -1);
    EXPECT_TRUE(s->OpisRozmiaru().startsWith(QStringLiteral("SQL serwer baza.firma.lan:5433, baza firma · X1 "))) << s->OpisRozmiaru().toStdString();
    EXPECT_GT(s->Uzywana(), 0);
    TTozsamosc* f = Tozsamosci().WgNazwy(QStringLiteral("Plikowa"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Serwer(), QString());
    EXPECT_TRUE(f->PlikBazy().endsWith(QStringLiteral("Plikowa/woxvelto.db")));
}

TEST_F(ShellTest, ListDescriptionUsesTheCompanyFromTheRegistry)
{
    plik(storageFolder + QStringLiteral("Piekarnia/tozsamosc.xml"));
    plik(storageFolder + QStringLiteral("Sklep/tozsamosc.xml"));
    // The registry value is the NIP and the company's name, parted by "|".
    RejestrZapiszTekst(KluczTozsamosciWOX, QStringLiteral("Piekarnia"), QStringLiteral("5260250995|PIEKARNIA Jan Nowak"));
    RejestrZapiszTekst(KluczTozsamosciWOX, QStringLiteral("Sklep"), QStringLiteral("1234563218|Hurtownia Zbyszko"));
    ASSERT_EQ(SzukajTozsamosci(), 2);
    TTozsamosc* p = Tozsamosci().WgNazwy(QStringLiteral("Piekarnia"));
    EXPECT_EQ(p->NIP(), QStringLiteral("5260250995"));
    // The company's name already begins with the identity's name, letter case aside, so the list
    // shows the name alone. Sklep shares no word with its company, so its name is put in capitals
    // and the company follows it.
    EXPECT_EQ(p->OpisDoListy(), QStringLiteral("Piekarnia"));
    EXPECT_EQ(Tozsamosci().WgNazwy(QStringLiteral("Sklep"))->OpisDoListy(), QStringLiteral("SKLEP · Hurtownia Zbyszko"));

    // Setting the name is enough to make Sklep the current and the default identity, with no new
    // search. KluczTozsamosci() takes no argument and follows this name too.
    WoxApplication()->SetNazwaTozsamosci(QStringLiteral("Sklep"));
    EXPECT_EQ(Tozsamosci().WgNazwy(QStringLiteral("Sklep"))->NumerObrazka(), 140);
    EXPECT_TRUE(Tozsamosci().WgNazwy(QStringLiteral("Sklep"))->Cechy().startsWith(QStringLiteral("domyślna · bieżąca · używana")));
    EXPECT_EQ(DomyslnaTozsamosc(), Tozsamosci().WgNazwy(QStringLiteral("Sklep")));
    EXPECT_EQ(KluczTozsamosci(), QStringLiteral("Software\\WOX\\Tożsamości\\Sklep"));
}

TEST_F(ShellTest, FolderStatesForANewIdentity)
{
    plik(storageFolder + QStringLiteral("Znana/tozsamosc.xml"));
    // The search has to run before the states are asked for: Znana gets state 3 as an identity
    // already on the list.
    SzukajTozsamosci();
    const QString inny = testenv::makeDir(QStringLiteral("inne")) + QLatin1Char('/');
    plik(inny + QStringLiteral("zsql/kontrahenci.wox"));
    plik(inny + QStringLiteral("zsql/tozsamosc.xml"));
    plik(inny + QStringLiteral("zsql/woxvelto.db"));
    plik(inny + QStringLiteral("zsql/connection-string"));
    plik(inny + QStringLiteral("bezsql/kontrahenci.wox"));
    plik(inny + QStringLiteral("bezsql/tożsamość.dat"));
    plik(inny + QStringLiteral("zajety/notatka.txt"));
    QDir().mkpath(inny + QStringLiteral("pusty"));
    // "nowy" and "brak/nowy" are both missing, but only the first has an existing parent, hence 1
    // against 7. Folders with identity files split by the database: 4 with it, 5 without. An empty
    // folder gives 2, and one with an unrelated file gives 6.
    struct { QString folder; int stan; } przypadki[] = {
        {storageFolder + QStringLiteral("Znana"), 3}, {inny + QStringLiteral("nowy"), 1}, {inny + QStringLiteral("brak/nowy"), 7},
        {inny + QStringLiteral("zsql"), 4}, {inny + QStringLiteral("bezsql"), 5}, {inny + QStringLiteral("pusty"), 2},
        {inny + QStringLiteral("zajety"), 6},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(StanFolderuTozsamosci(p.folder), p.stan) << p.folder.toStdString();
    EXPECT_EQ(OpisStanuFolderu(6), QStringLiteral("zajęty przez pliki"));
}

TEST_F(ShellTest, AMissingStorageFolderIsReported)
{
    WoxApplication()->FolderPrzechowywania();
    QDir(storageFolder).removeRecursively();
    // A missing folder gives zero identities and a message, not an exception, so callers can go on
    // with an empty list.
    EXPECT_EQ(SzukajTozsamosci(), 0);
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Folder przechowywania tożsamości nie istnieje!")));
}
