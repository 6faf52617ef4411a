// A new identity on disk: its name checks, the files of its folder, the description files read
// back by an outside XML reader, a failure that leaves nothing behind, and removal by markers.
#include "ShellFixtures.h"

#include "core/woxDane.h"
#include "core/woxTypes.h"
#include "platform/CodePages.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "shell/ui/Tozsamosc.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxEdit.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <iterator>

namespace {

QString xpath(const QString& plik, const QString& wyrazenie)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), wyrazenie, plik});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList plikiFolderu(const QString& folder)
{
    QStringList l = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    l.sort();
    return l;
}

std::unique_ptr<TDane> firmaTestowa()
{
    auto d = std::make_unique<TDane>();
    d->SetFirma(QStringLiteral("Firma Test sp. z o.o."));
    d->SetAdres(QStringLiteral("ul. Długa 5"));
    d->SetKod(QStringLiteral("00-950"));
    d->SetMiasto(QStringLiteral("Warszawa"));
    d->SetNIP(QStringLiteral("5260250995"));
    d->Setemail(QStringLiteral("biuro@firmatest.pl"));
    return d;
}


} // namespace

class NowaTozsamoscTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TozsamoscHooks = {};
        // Stands in for the contractors area: records each store file it is asked to write.
        TozsamoscHooks.ZapiszUzytkownika = [](const QString& plik, const TDane* d) {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(d ? d->Nazwa().toUtf8() : QByteArray());
        };
        TozsamoscHooks.ZapiszKontrahenta = TozsamoscHooks.ZapiszUzytkownika;
    }
    void TearDown() override
    {
        TozsamoscHooks = {};
        ShellTest::TearDown();
    }
};

TEST_F(NowaTozsamoscTest, CreatingLaysOutTheSixFilesAndTheDescriptionsReadBack)
{
    const QString nazwa = QStringLiteral("Firma Test");
    const QString folder = FolderNowejTozsamosci(nazwa);
    const QString ado = PlikADONowejTozsamosci(nazwa);
    EXPECT_EQ(folder, storageFolder + nazwa);
    auto dane = firmaTestowa();

    ASSERT_TRUE(UtworzTozsamosc(folder, ado, nazwa, QString(), dane.get())) << TeksyKomunikatow().toStdString();

    EXPECT_EQ(plikiFolderu(folder),
              (QStringList{QStringLiteral("Kontrahenci.wox"), QStringLiteral("Użytkownicy2.wox"),
                           QStringLiteral("connection-string"), QStringLiteral("tozsamosc.xml"),
                           QStringLiteral("tożsamość.dat"), QStringLiteral("woxvelto.db")}));
    // No working folder is left beside it.
    EXPECT_EQ(QDir(storageFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{nazwa});

    QFile cs(folder + QStringLiteral("/connection-string"));
    ASSERT_TRUE(cs.open(QIODevice::ReadOnly));
    const QString polaczenie = QString::fromUtf8(cs.readAll());
    EXPECT_FALSE(polaczenie.contains(QLatin1Char('\n')));
    EXPECT_TRUE(polaczenie.contains(ado));
    EXPECT_TRUE(polaczenie.contains(QStringLiteral("Share Deny None")));

    const QString xml = folder + QStringLiteral("/tozsamosc.xml");
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/tozsamosc/Nazwa)")), nazwa);
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/tozsamosc/ADO)")), ado);
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/tozsamosc/Folder)")), folder + QLatin1Char('/'));
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/Firma/NIP)")), QStringLiteral("5260250995"));
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/Firma/Adres)")), QStringLiteral("ul. Długa 5"));
    EXPECT_EQ(xpath(xml, QStringLiteral("count(/WOX/Firma/GUID)")), QStringLiteral("0"));
    // The groups stand in the order of first writing.
    EXPECT_EQ(xpath(xml, QStringLiteral("name(/WOX/*[1])")), QStringLiteral("tozsamosc"));
    EXPECT_EQ(xpath(xml, QStringLiteral("name(/WOX/*[4])")), QStringLiteral("Aplikacja"));
    EXPECT_EQ(xpath(xml, QStringLiteral("count(/WOX/*)")), QStringLiteral("5"));
    EXPECT_TRUE(xpath(xml, QStringLiteral("string(/WOX/tozsamosc/Utworzono)"))
                    .contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"))));

    QFile dat(folder + QStringLiteral("/tożsamość.dat"));
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    const QString tekst = platform::decode(dat.readAll(), platform::CodePage::Windows1250);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Utworzono ")));
    EXPECT_FALSE(tekst.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("\r\n")));

    EXPECT_EQ(SzukajTozsamosci(), 1);
    EXPECT_NE(Tozsamosci().WgNazwy(nazwa), nullptr);
}

TEST_F(NowaTozsamoscTest, NamesAreCheckedBeforeAnythingIsWritten)
{
    UslugiIdentyfikatorow.SprawdzNIP = [](const QString& t, bool) { return t == QStringLiteral("5260250995"); };
    QDir().mkpath(storageFolder + QStringLiteral("Zajeta"));
    const QString zaDluga(65, QLatin1Char('a'));
    const QString nieprawidlowa = QStringLiteral("Taka nazwa tożsamości nie jest prawidłowa!");
    struct Przypadek {
        QString nazwa, nip, blad;
    } przypadki[] = {
        {QStringLiteral("a\tb"), QStringLiteral("5260250995"), nieprawidlowa},
        {QStringLiteral(" ab"), QStringLiteral("5260250995"), nieprawidlowa},
        {QStringLiteral("ab "), QStringLiteral("5260250995"), nieprawidlowa},
        {zaDluga, QStringLiteral("5260250995"), nieprawidlowa},
        {QString(), QStringLiteral("5260250995"), QStringLiteral("Musisz podać nazwę tożsamości!")},
        {QStringLiteral("Dobra"), QStringLiteral("123"), QStringLiteral("To nie jest prawidłowy numer NIP!")},
        {QStringLiteral("Zajeta"), QStringLiteral("5260250995"), QStringLiteral("Taka nazwa tożsamości jest zajęta!")},
    };
    for (const auto& p : przypadki) {
        Komunikaty().clear();
        EXPECT_THROW(SprawdzNowaTozsamosc(p.nazwa, p.nip), EAbort) << p.nazwa.toStdString();
        ASSERT_EQ(Komunikaty().shown.size(), 1) << p.nazwa.toStdString();
        EXPECT_TRUE(Komunikaty().shown[0].text.contains(p.blad)) << Komunikaty().shown[0].text.toStdString();
        if (p.blad == nieprawidlowa) {
            EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Dozwolone są co najwyżej 64 znaki")));
        }
    }
    Komunikaty().clear();
    EXPECT_NO_THROW(SprawdzNowaTozsamosc(QStringLiteral("Żółta Łódź 2"), QStringLiteral("5260250995")));
    // a company's own name, with the dots of its legal form
    for (const QString& firma : {QStringLiteral("Firma Żółta sp. z o.o."), QStringLiteral("A&B s.c."), QStringLiteral("Kowalski/Nowak"),
                                 QStringLiteral("\"Dom\" (2) 100% - spółka")})
        EXPECT_NO_THROW(SprawdzNowaTozsamosc(firma, QStringLiteral("5260250995"))) << firma.toStdString();
    EXPECT_NO_THROW(SprawdzNowaTozsamosc(QString(64, QLatin1Char('b')), QStringLiteral("5260250995")));
    // Without a NIP the question comes first; "Nie" cancels silently.
    Komunikaty().answer({false});
    EXPECT_THROW(SprawdzNowaTozsamosc(QStringLiteral("Bez Firmy"), QString()), EAbort);
    EXPECT_TRUE(Komunikaty().shown.last().text.contains(QStringLiteral("Czy na pewno utworzyć tożsamość bez firmy?")));
    EXPECT_EQ(QDir(storageFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Zajeta")});
    UslugiIdentyfikatorow.SprawdzNIP = nullptr;
}

// A company's name becomes the identity's folder by mapping, never by refusing: the folder stays
// one folder of the storage folder, visible to the search, and the search gives the name back.
// A name of letters, digits and blanks (every identity made before) is its own folder.
TEST_F(NowaTozsamoscTest, ACompanyNameIsMappedToItsFolderAndBack)
{
    struct Przypadek {
        QString nazwa, folder;
    } przypadki[] = {
        {QStringLiteral("Firma Test"), QStringLiteral("Firma Test")},
        {QStringLiteral("Firma Żółta sp. z o.o."), QStringLiteral("Firma Żółta sp. z o.o.")},
        {QStringLiteral("Kowalski/Nowak"), QStringLiteral("Kowalski%2FNowak")},
        {QStringLiteral(".NET s.c."), QStringLiteral("%2ENET s.c.")},
        {QStringLiteral("100% Rabat"), QStringLiteral("100%25 Rabat")},
    };
    auto dane = firmaTestowa();
    for (const auto& p : przypadki) {
        EXPECT_EQ(FolderZNazwyTozsamosci(p.nazwa), p.folder) << p.nazwa.toStdString();
        EXPECT_EQ(NazwaTozsamosciZFolderu(p.folder), p.nazwa) << p.folder.toStdString();
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(p.nazwa), PlikADONowejTozsamosci(p.nazwa), p.nazwa, QString(), dane.get()))
            << p.nazwa.toStdString() << TeksyKomunikatow().toStdString();
        EXPECT_TRUE(QFileInfo(storageFolder + p.folder).isDir()) << p.folder.toStdString();
    }
    EXPECT_EQ(SzukajTozsamosci(), int(std::size(przypadki)));
    for (const auto& p : przypadki) {
        TTozsamosc* t = Tozsamosci().WgNazwy(p.nazwa);
        ASSERT_NE(t, nullptr) << p.nazwa.toStdString();
        // the chooser shows the company's NIP from the start, before the identity is ever opened
        EXPECT_EQ(t->NIP(), QStringLiteral("5260250995")) << p.nazwa.toStdString();
    }
}

// A company found in the register proposes the first four words of its name's first 64
// characters, with everything but letters, digits and blanks dropped. Each proposal is a name
// the checks accept.
TEST_F(NowaTozsamoscTest, TheRegisterNameProposesItsFirstFourWords)
{
    struct Przypadek {
        QString firma, nazwa;
    } przypadki[] = {
        {QStringLiteral("Firma Żółta sp. z o.o."), QStringLiteral("Firma Żółta sp z")},
        {QStringLiteral("A&B Kowalski/Nowak s.c."), QStringLiteral("AB KowalskiNowak sc")},
        {QStringLiteral("PIEKARNIA \"OŚ\""), QStringLiteral("PIEKARNIA OŚ")},
        {QStringLiteral("  Hurtownia   Leków   2000  Plus Minus"), QStringLiteral("Hurtownia Leków 2000 Plus")},
        // the name is cut at its 64th character first, inside "Importowe", and its hyphens
        // dropped after
        {QStringLiteral("Przedsiębiorstwo-Produkcyjno-Handlowo-Usługowe-Eksportowo-Importowe Ala ma kota"),
         QStringLiteral("PrzedsiębiorstwoProdukcyjnoHandlowoUsługoweEksportowoImport")},
    };
    for (const auto& p : przypadki) {
        const QString nazwa = NazwaTozsamosciZRejestru(p.firma);
        EXPECT_EQ(nazwa, p.nazwa) << p.firma.toStdString();
        EXPECT_TRUE(NazwaTozsamosciPoprawna(nazwa)) << nazwa.toStdString();
    }
}

// A text made an identity name as it stands (a restored backup's proposed name): its dots, "&"
// and "/" stay (the folder maps them); only line breaks and runs of blanks become one blank, and
// a name longer than an identity's is cut. Each proposal is a name the checks accept.
TEST_F(NowaTozsamoscTest, AProposedNameKeepsTheTextAsItStands)
{
    const QString dluga = QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe \"Żuraw\" Jan Kowalski i Wspólnicy spółka jawna");
    struct Przypadek {
        QString firma, nazwa;
    } przypadki[] = {
        {QStringLiteral("Firma Żółta sp. z o.o."), QStringLiteral("Firma Żółta sp. z o.o.")},
        {QStringLiteral("A&B Kowalski/Nowak s.c."), QStringLiteral("A&B Kowalski/Nowak s.c.")},
        {QStringLiteral("  Hurtownia  \"Oś\"\r\nsp. k. "), QStringLiteral("Hurtownia \"Oś\" sp. k.")},
        {dluga, dluga.left(MaksDlugoscNazwyTozsamosci).trimmed()},
    };
    for (const auto& p : przypadki) {
        const QString nazwa = ProponowanaNazwaTozsamosci(p.firma);
        EXPECT_EQ(nazwa, p.nazwa) << p.firma.toStdString();
        EXPECT_TRUE(NazwaTozsamosciPoprawna(nazwa)) << nazwa.toStdString();
    }
}

TEST_F(NowaTozsamoscTest, AFailureLeavesNoFolderAndNothingListed)
{
    const QString nazwa = QStringLiteral("Upadla");
    const QString folder = FolderNowejTozsamosci(nazwa);
    // A store file that cannot be written comes after the database and the descriptions.
    TozsamoscHooks.ZapiszKontrahenta = [](const QString&, const TDane*) { throw Exception(QStringLiteral("dysk pełny")); };
    auto dane = firmaTestowa();
    EXPECT_THROW(UtworzTozsamosc(folder, PlikADONowejTozsamosci(nazwa), nazwa, QString(), dane.get()), Exception);
    EXPECT_TRUE(QDir(storageFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(SzukajTozsamosci(), 0);

    // A folder that appeared meanwhile: one error box, False, and that folder is left as it was.
    QDir().mkpath(folder);
    Komunikaty().clear();
    EXPECT_FALSE(UtworzTozsamosc(folder, PlikADONowejTozsamosci(nazwa), nazwa, QString(), dane.get()));
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Nie mogę utworzyć żądanej tożsamości!")));
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Folder tożsamości już istnieje.")));
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(QDir(storageFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{nazwa});
}

TEST_F(NowaTozsamoscTest, AFailedDatabaseLeavesNothing)
{
    const QString nazwa = QStringLiteral("Bez Bazy");
    const QString folder = FolderNowejTozsamosci(nazwa);
    // A database path in a folder that cannot be made: the database step fails.
    const QString zlyPlik = QStringLiteral("/proc/nie-ma/woxvelto.db");
    EXPECT_FALSE(UtworzTozsamosc(folder, zlyPlik, nazwa, QString(), nullptr));
    ASSERT_FALSE(Komunikaty().shown.isEmpty());
    EXPECT_TRUE(Komunikaty().shown.last().text.contains(QStringLiteral("Nie udało się utworzyć bazy danych.")));
    EXPECT_TRUE(QDir(storageFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(NowaTozsamoscTest, RemovingRenamesTheDescriptionsAndKeepsTheData)
{
    auto dane = firmaTestowa();
    for (const QString& n : {QStringLiteral("Alfa"), QStringLiteral("Beta")})
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(n), PlikADONowejTozsamosci(n), n, QString(), dane.get()));
    ASSERT_EQ(SzukajTozsamosci(), 2);
    const QString alfa = FolderNowejTozsamosci(QStringLiteral("Alfa")) + QLatin1Char('/');
    OznaczTozsamoscUsunieta(alfa);
    EXPECT_TRUE(QFileInfo::exists(alfa + QStringLiteral("tożsamość_dat.usunięta")));
    EXPECT_TRUE(QFileInfo::exists(alfa + QStringLiteral("tozsamosc_xml.usunięta")));
    EXPECT_FALSE(QFileInfo::exists(alfa + QStringLiteral("tozsamosc.xml")));
    EXPECT_TRUE(QFileInfo::exists(alfa + QStringLiteral("woxvelto.db")));
    EXPECT_TRUE(QFileInfo::exists(alfa + QStringLiteral("Kontrahenci.wox")));
    EXPECT_EQ(SzukajTozsamosci(), 1);
    EXPECT_EQ(Tozsamosci().WgNazwy(QStringLiteral("Alfa")), nullptr);

    // Only one of the two descriptions: the missing one is skipped.
    const QString beta = FolderNowejTozsamosci(QStringLiteral("Beta")) + QLatin1Char('/');
    QFile::remove(beta + QStringLiteral("tożsamość.dat"));
    EXPECT_NO_THROW(OznaczTozsamoscUsunieta(beta));
    EXPECT_TRUE(QFileInfo::exists(beta + QStringLiteral("tozsamosc_xml.usunięta")));
    EXPECT_FALSE(QFileInfo::exists(beta + QStringLiteral("tożsamość_dat.usunięta")));
}

TEST_F(NowaTozsamoscTest, ChooserFiltersAndRefusesToRemoveTheOnlyOrTheOpenOne)
{
    auto dane = firmaTestowa();
    ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(QStringLiteral("Piekarnia Nowak")),
                                PlikADONowejTozsamosci(QStringLiteral("Piekarnia Nowak")), QStringLiteral("Piekarnia Nowak"),
                                QString(), dane.get()));
    ASSERT_EQ(SzukajTozsamosci(), 1);
    Komunikaty().clear();
    EXPECT_THROW(UsunTozsamoscZListy(Tozsamosci().Item(0)), EAbort);
    EXPECT_EQ(Komunikaty().shown.last().text, QStringLiteral("Nie możesz usunąć jedynej tożsamości!"));

    ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(QStringLiteral("Sklep")), PlikADONowejTozsamosci(QStringLiteral("Sklep")),
                                QStringLiteral("Sklep"), QString(), dane.get()));
    ASSERT_EQ(SzukajTozsamosci(), 2);
    // Two words must both stand in the name, or both in the NIP, or both in the company.
    EXPECT_EQ(FiltrujTozsamosci(QStringLiteral("nowak piekarnia"), false).size(), 1);
    EXPECT_EQ(FiltrujTozsamosci(QStringLiteral("piekarnia sklep"), false).size(), 0);
    EXPECT_EQ(FiltrujTozsamosci(QString(), false).size(), 2);

    WoxApplication()->SetNazwaTozsamosci(QStringLiteral("Sklep"));
    Komunikaty().clear();
    EXPECT_THROW(UsunTozsamoscZListy(Tozsamosci().WgNazwy(QStringLiteral("Sklep"))), EAbort);
    EXPECT_TRUE(Komunikaty().shown.last().text.startsWith(QStringLiteral("Nie możesz usunąć bieżącej tożsamości!")));
    EXPECT_THROW(UsunTozsamoscZListy(nullptr), EAbort);
    EXPECT_EQ(Komunikaty().shown.last().text, QStringLiteral("Wybierz jakąś tożsamość!"));

    // "Nie" leaves it; "TAK!" marks it and the list no longer holds it.
    TTozsamosc* piekarnia = Tozsamosci().WgNazwy(QStringLiteral("Piekarnia Nowak"));
    const QString folder = piekarnia->Folder();
    Komunikaty().answer({false});
    EXPECT_THROW(UsunTozsamoscZListy(piekarnia), EAbort);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("tozsamosc.xml")));
    Komunikaty().answer({true});
    UsunTozsamoscZListy(Tozsamosci().WgNazwy(QStringLiteral("Piekarnia Nowak")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("tozsamosc_xml.usunięta")));
    EXPECT_EQ(IleTozsamosci(), 1);
}

// The company's NIP is an edit of the NIP kind under its label, searched by its own button: a
// wrong number pressed there is refused with the reason.
TEST_F(NowaTozsamoscTest, TheNipEditIsOfTheNipKindAndItsButtonSearches)
{
    TeTozsamosc okno;
    okno.show();
    T_woxEdit* nip = okno.eNIP;
    EXPECT_EQ(nip->LabelCaption(), QStringLiteral("NIP firmy:"));
    EXPECT_EQ(nip->Algo(), 1) << "the registers' NIP kind";
    ASSERT_TRUE(nip->Button());
    ASSERT_NE(nip->SideButton(), nullptr);
    nip->setText(QStringLiteral("123"));
    Komunikaty().clear();
    nip->SideButton()->click();
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_EQ(Komunikaty().shown[0].text, QStringLiteral("Numer NIP nie jest poprawny!"));
    okno.reject();
}

// "Utwórz tożsamość" in the window: the made folder is reported by the name it keeps, before
// the identity itself; a folder that cannot be made is not reported as made.
TEST_F(NowaTozsamoscTest, TheWindowReportsTheMadeFolderBeforeTheIdentity)
{
    TeTozsamosc okno;
    okno.show();
    const QString nazwa = QStringLiteral("Firma Folderu");
    okno.eNazwa->setText(nazwa);
    Komunikaty().clear();
    Komunikaty().answer({true});   // an identity without a company
    okno.bWygenerujClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    const QString folder = FolderNowejTozsamosci(nazwa) + QLatin1Char('/');
    ASSERT_EQ(Komunikaty().shown.size(), 3) << TeksyKomunikatow().toStdString();
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Czy na pewno utworzyć tożsamość bez firmy?")));
    EXPECT_EQ(Komunikaty().shown[1].text,
              QStringLiteral("Folder został pomyślnie utworzony.\r\n") + folder + QStringLiteral("\r\nMożesz kontynuować pracę."));
    EXPECT_TRUE(Komunikaty().shown[2].text.startsWith(QStringLiteral("Utworzyłem nową tożsamość.")));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // a folder already there stops before anything is made: no notice of a made folder
    const QString zajeta = QStringLiteral("Firma Zajeta");
    QDir().mkpath(FolderNowejTozsamosci(zajeta));
    Komunikaty().clear();
    EXPECT_FALSE(UtworzTozsamosc(FolderNowejTozsamosci(zajeta), PlikADONowejTozsamosci(zajeta), zajeta, QString(), nullptr));
    EXPECT_FALSE(TeksyKomunikatow().contains(QStringLiteral("Folder został pomyślnie utworzony."))) << TeksyKomunikatow().toStdString();
}

TEST_F(NowaTozsamoscTest, StorageFolderAtADriveRootIsRefused)
{
    EXPECT_THROW(ZmienFolderPrzechowywania(QStringLiteral("/")), EAbort);
    EXPECT_EQ(Komunikaty().shown.last().text, QStringLiteral("Nie możesz wybrać głównego katalogu dysku. Wybierz podkatalog."));
    const QString nowy = testenv::makeDir(QStringLiteral("nowe-dane"));
    Komunikaty().answer({true});
    ZmienFolderPrzechowywania(nowy);
    EXPECT_EQ(WoxApplication()->FolderPrzechowywania(), nowy + QLatin1Char('/'));
}
