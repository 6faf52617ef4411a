// The program's start as main() makes it: every area registers, then the main window opens an
// identity. The hooks of the shell that the registers fill are all set, a new identity carries
// its own company into the first start, and an identity without users gets the conversion
// message, an empty default user and its editor.
#include "ProgramWTescie.h"
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxKonwersje.h"
#include "core/woxStringList.h"
#include "core/woxXML.h"
#include "registers/woxBanki.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxSlowniki.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxRejestr.h"
#include "shell/woxSlowniki.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "start/woxStart.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxMessageBox.h"
#include "ui/woxStatusBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Starts the whole program against folders of its own and checks what a start leaves in memory and
// on disk. SetUp() redirects the data root, program and identity folders, clears the hooks and
// registers everything anew; tests that need an identity create it there and open it with
// uruchom(). Results are then compared with files read back independently, by a second store or by
// xpath(), which runs xmllint outside the program. An empty answer from xpath() can mean a missing
// node as well as a tool that failed. Hooks and stores are shared by the process, so TearDown()
// must release them.
QString xpath(const QString& plik, const QString& wyrazenie)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), wyrazenie, plik});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The registrations of main(): the same function it calls.
void zarejestrujJakMain() { ZarejestrujProgram(); }

// Each start runs twice: with plain names and with an identity and a data root whose names
// hold every Polish letter.
struct TNazwyStartu {
    // Becomes the suffix of the test name, where GoogleTest accepts ASCII letters and digits, so
    // the Polish spelling appears just in the two fields below.
    const char* opis;
    const char* tozsamosc;
    const char* korzen;
};
// The second set uses the same text for the identity and the folder, so one run covers Polish
// letters in paths, in the registry, in XML and in the log.
const TNazwyStartu nazwyStartu[] = {
    {"ZwykleNazwy", "Firma Test", "dane"},
    {"PolskieLitery", "Zażółć gęślą jaźń", "Zażółć gęślą jaźń"},
};

// Holds one run of the program: the window, the texts of its message boxes and the number of times
// the user editor ran. nastepnyStart() replaces the window and the identity within the same test
// and keeps the folders, the hooks and the editor count.
class StartProgramu : public ::testing::TestWithParam<TNazwyStartu> {
protected:
    static QString nazwa() { return QString::fromUtf8(GetParam().tozsamosc); }
    void SetUp() override
    {
        // Kept so TearDown() can put it back.
        poprzedniKorzen = qgetenv("WOX_DATA_ROOT");
        const QString korzen = testenv::makeDir(QString::fromUtf8(GetParam().korzen));
        qputenv("WOX_DATA_ROOT", QFile::encodeName(korzen + QStringLiteral("/wox")));
        programFolder = korzen + QStringLiteral("/program/");
        storageFolder = korzen + QStringLiteral("/tożsamości/");
        QDir().mkpath(programFolder);
        QDir().mkpath(storageFolder);
        qputenv("WOX_PROGRAM_DIR", programFolder.toUtf8());
        // The folder is captured by value, because TearDown() leaves this hook in place and it may
        // outlive the test object.
        ProgramFilePathHook = [f = programFolder]() -> QString { return f + QStringLiteral("woxvelto"); };
        WoxFilesEnd();
        ResetProgramIniFileName();
        // Written once the data root already points at the test's own folder, so the entry is made
        // there.
        RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), storageFolder);
        // The hooks are emptied before the registration, otherwise one filled by an earlier test
        // would hide a registration that no longer sets it.
        UslugiRejestrow = {};
        TozsamoscHooks = {};
        GlowneOknoHooks = {};
        zwolnij();
        zarejestrujJakMain();
        przygotujProgram();
        // Records the text of each box and answers it with false. The timer is queued before the
        // box is shown and fires in the box's loop; with the box as its context, it is dropped if
        // the box goes first.
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* b) {
            pudelka << b->ShownMessage();
            QTimer::singleShot(0, b, [b] { b->CloseWith(false); });
        };
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // The window goes first, while the identity and the application it works with still exist.
        // nastepnyStart() keeps the same order.
        okno.reset();
        zwolnij();
        // The hook captures this test object and must not be called once it is gone; the same
        // holds for the editor procedure cleared below.
        TeWoxMessageBox::BeforeShowHook = nullptr;
        ReleaseUstawienia();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        EdytujUzytkownikaProc = nullptr;
        ScriptedMessages::instance().clear();
        qputenv("WOX_DATA_ROOT", poprzedniKorzen);
        WoxFilesEnd();
    }

    static void przygotujProgram()
    {
        // The answer about the main window and the arguments are set before PrzygotujProgram(), so
        // the preparation already finds them.
        AppHooks.HasMainWindow = [] { return true; };
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
    }
    static void zwolnij() { ZwolnijTozsamoscProgramu(); }

    // The user's editor answers in place of a person: counts its runs and, when asked to,
    // fills the company and accepts.
    void edytorUzytkownika(bool zatwierdz)
    {
        // Both captures are needed after this method returns: the object to count the runs, and a
        // copy of the answer. With false the user is left untouched, as if the person had
        // cancelled.
        EdytujUzytkownikaProc = [this, zatwierdz](TUzytkownik& u) {
            ++edycji;
            if (zatwierdz) {
                u.Dane()->SetFirma(QStringLiteral("Poprawiona Firma"));
                // The change is made in code and not typed, so the object has to be marked as
                // modified for the new name to be stored.
                u.SetModified(true);
            }
            return zatwierdz;
        };
    }

    TeMain_WOX* uruchom(const QString& tozsamosc)
    {
        // The name is set before the window is built, because the window opens the identity named
        // in the application object.
        WoxApplication()->SetNazwaTozsamosci(tozsamosc);
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        // The start tabs open after show(), so the caller gets the window back once they are
        // there.
        CzekajNaZakladkiStartowe(*okno);
        KopiaZapasowaNieNalezna();
        // The window stays owned by okno, so the returned pointer is valid until nastepnyStart()
        // or TearDown() resets it.
        return okno.get();
    }
    // Ends this start and prepares the next one, as a new run of the program would.
    void nastepnyStart()
    {
        // The registration is not repeated and edycji is not set back, so a test can tell whether
        // the second start opened the editor again.
        okno.reset();
        zwolnij();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        przygotujProgram();
        ScriptedMessages::instance().clear();
        // Both message records are emptied last, so komunikaty() then holds nothing from the
        // earlier start or from closing it.
        pudelka.clear();
    }
    QString komunikaty() const
    {
        // Message boxes come first and scripted messages after them. Positions in the joined text
        // therefore follow time within one kind, but not between the two.
        QStringList t = pudelka;
        for (const auto& r : ScriptedMessages::instance().shown)
            t << r.text;
        return t.join(QStringLiteral("\n---\n"));
    }
    QString kolumnaUzytkownika() const { return okno->sb->Status().value(0); }

    static std::unique_ptr<TDane> firmaTestowa()
    {
        // The NIP and the company name given here are the values that the tests look for in the
        // stores, the XML, the registry and the status bar.
        auto d = std::make_unique<TDane>();
        d->SetFirma(QStringLiteral("Firma Test sp. z o.o."));
        d->SetAdres(QStringLiteral("ul. Długa 5"));
        d->SetKod(QStringLiteral("00-950"));
        d->SetMiasto(QStringLiteral("Warszawa"));
        d->SetNIP(QStringLiteral("5260250274"));
        return d;
    }
    // A store file read by a store of its own.
    static std::unique_ptr<TBazaX1> wczytaj(const QString& plik)
    {
        // Separate from the program's own stores, this one shows what has reached the file and not
        // what the program holds in memory. The caller owns it.
        std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
        b->SetPlik(plik);
        b->WczytajJesliTrzeba();
        return b;
    }

    QByteArray poprzedniKorzen;
    QString programFolder, storageFolder;
    std::unique_ptr<TeMain_WOX> okno;
    QStringList pudelka;
    int edycji = 0;
};

} // namespace

TEST_P(StartProgramu, RegistrationFillsEveryHookOfTheRegisters)
{
    // Lower areas reach the registers only through these; an empty one silently drops a feature.
    const std::pair<const char*, bool> haki[] = {
        {"UslugiRejestrow.PobierzDaneRegon", bool(UslugiRejestrow.PobierzDaneRegon)},
        {"UslugiRejestrow.RozpoznajNaBialejLiscie", bool(UslugiRejestrow.RozpoznajNaBialejLiscie)},
        {"UslugiRejestrow.PokazBialaListe", bool(UslugiRejestrow.PokazBialaListe)},
        {"UslugiRejestrow.SprawdzVIES", bool(UslugiRejestrow.SprawdzVIES)},
        {"UslugiRejestrow.SzukajWgAdresu", bool(UslugiRejestrow.SzukajWgAdresu)},
        {"UslugiRejestrow.SzukajWgKodu", bool(UslugiRejestrow.SzukajWgKodu)},
        {"UslugiRejestrow.OpisStatusu", bool(UslugiRejestrow.OpisStatusu)},
        {"PobierzDaneRegonProc", bool(PobierzDaneRegonProc)},
        {"RozpoznajBialaListaProc", bool(RozpoznajBialaListaProc)},
        {"EdytujUzytkownikaProc", bool(EdytujUzytkownikaProc)},
        {"TozsamoscHooks.ZapiszUzytkownika", bool(TozsamoscHooks.ZapiszUzytkownika)},
        {"TozsamoscHooks.ZapiszKontrahenta", bool(TozsamoscHooks.ZapiszKontrahenta)},
        {"TozsamoscHooks.SzukajWRegon", bool(TozsamoscHooks.SzukajWRegon)},
        {"GlowneOknoHooks.DomyslnyUzytkownik", bool(GlowneOknoHooks.DomyslnyUzytkownik)},
        {"GlowneOknoHooks.DaneFirmyKompletne", bool(GlowneOknoHooks.DaneFirmyKompletne)},
        {"GlowneOknoHooks.EdytujUzytkownika", bool(GlowneOknoHooks.EdytujUzytkownika)},
        {"GlowneOknoHooks.PoOtwarciuTozsamosci", bool(GlowneOknoHooks.PoOtwarciuTozsamosci)},
        {"OpisBankuKonta", bool(OpisBankuKonta)},
        {"EdytujDaneTDaneProc", bool(EdytujDaneTDaneProc)},
        {"WybierzKontrahentaProc", bool(WybierzKontrahentaProc)},
        {"ProceduraEdycji", bool(ProceduraEdycji)},
        {"ProceduraWyboru", bool(ProceduraWyboru)},
        {"ProceduraDodawania", bool(ProceduraDodawania)},
        {"ProceduraWyszukiwania", bool(ProceduraWyszukiwania)},
        {"StoreServices().WlasnaFirma", bool(StoreServices().WlasnaFirma)},
        {"StoreServices().AdministrujBaza", bool(StoreServices().AdministrujBaza)},
        {"WspolneUslugi().PokazObiekt", bool(WspolneUslugi().PokazObiekt)},
    };
    // The table was filled when it was declared, after SetUp() had registered the areas. EXPECT
    // lets the loop go on, so one run names all empty hooks.
    for (const auto& [nazwa, ustawiony] : haki)
        EXPECT_TRUE(ustawiony) << nazwa;
    // Windows are opened by class name given as text, so a missing registration would not show
    // when the program is built.
    for (const char* klasa : {"TeKontrahenci", "TeBialeListy", "TeWaluty", "TeAdministratorVelto", "TeAdministratorX1",
                              "TeWzorceWydrukow"})
        EXPECT_TRUE(JestOkno(QString::fromLatin1(klasa))) << klasa;
}

// "Wczytaj obiekty usunięte" reaches the stores: a record another workstation deletes comes
// back, marked deleted, at the next read of the file with the setting on, and leaves the list
// with it off.
TEST_P(StartProgramu, DeletedRecordsAreReadAsTheSettingSays)
{
    struct Przypadek {
        bool wlaczone;
        QStringList oczekiwane;
    };
    // The suffix "(usunięty)" is added by the test itself from GetUsuniety(), so the first case
    // needs the record to be present and also marked.
    const Przypadek przypadki[] = {
        {true, {QStringLiteral("Usunięta Żaba (usunięty)"), QStringLiteral("Żywa Żaba")}},
        {false, {QStringLiteral("Żywa Żaba")}},
    };
    // the setting belongs to an identity: the program runs one
    const QString nazwa = this->nazwa();
    const QString folder = FolderNowejTozsamosci(nazwa);
    auto dane = firmaTestowa();
    ASSERT_TRUE(UtworzTozsamosc(folder, PlikADONowejTozsamosci(nazwa), nazwa, QString(), dane.get())) << komunikaty().toStdString();
    uruchom(nazwa);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wlaczone);
        // Set before the store is created, and set anew in each round, so the second round does
        // not inherit the first one's choice.
        Ustawienia()->SetBool(1, p.wlaczone);
        // A file for each case, "Próba 1.wox" and "Próba 0.wox", keeps the record deleted in the
        // first round out of the second.
        const QString plik = folder + QStringLiteral("/Próba %1.wox").arg(p.wlaczone ? 1 : 0);
        auto tutaj = wczytaj(plik);
        auto* usuwany = new TKontrahent;
        usuwany->Dane()->SetFirma(QStringLiteral("Usunięta Żaba"));
        tutaj->AddItem(usuwany);
        auto* zostaje = new TKontrahent;
        zostaje->Dane()->SetFirma(QStringLiteral("Żywa Żaba"));
        tutaj->AddItem(zostaje);
        // The two stores hold different objects for one record, so the GUID is what finds it in
        // the other store.
        const QString guid = usuwany->sGUID();
        {
            // the other workstation: its own store of the same file deletes the record
            auto tam = wczytaj(plik);
            // The record can be found here only if AddItem() has already written it to the file
            // that both stores share.
            auto* jego = dynamic_cast<TKontrahent*>(tam->ZnajdzWgGUID(guid));
            ASSERT_NE(jego, nullptr);
            jego->Quiet = true;
            tam->RemoveItem(jego);
            // After RemoveItem() the record belongs to the caller, so it is deleted here and
            // FreeAll() deals with the rest.
            delete jego;
            tam->FreeAll();
        }
        QStringList wczytane;
        // Nothing tells this store to reload. The expected lists come out only if reading it picks
        // up the deletion made through the other store.
        for (int i = 0; i < tutaj->Count(); ++i)
            if (auto* k = dynamic_cast<TKontrahent*>(tutaj->GetItem(i)))
                wczytane << k->Dane()->Firma() + (k->GetUsuniety() ? QStringLiteral(" (usunięty)") : QString());
        wczytane.sort();
        EXPECT_EQ(wczytane, p.oczekiwane);
        tutaj->FreeAll();
    }
}

// The company edition is told by the program file the start runs from; its invoices live in
// a store file of their own, the ordinary program's in the plain one.
TEST_P(StartProgramu, TheEditionOfTheProgramFileNamesTheInvoiceStore)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"woxvelto", "FakturyX3.wox"}, {"tarvonavelto", "FakturyX3-tarvona.wox"}, {"tarvona.exe", "FakturyX3-tarvona.wox"}};
    // The hook is shared by the process, so it is put back after the loop. The check inside is an
    // EXPECT, which does not leave the function early.
    const auto poprzedni = ProgramFilePathHook;
    for (const auto& [program, plik] : przypadki) {
        ProgramFilePathHook = [f = programFolder, p = QString::fromLatin1(program)]() -> QString { return f + p; };
        // The name must be worked out from the hook at each call: a value remembered from the
        // first program would fail for the second. The last case also carries a file extension.
        EXPECT_EQ(NazwaPlikuBazy(baza_FakturyX3), QString::fromLatin1(plik)) << program;
    }
    ProgramFilePathHook = poprzedni;
}

TEST_P(StartProgramu, ANewIdentityBringsItsOwnCompanyToTheFirstStart)
{
    const QString nazwa = this->nazwa();
    const QString folder = FolderNowejTozsamosci(nazwa);
    auto dane = firmaTestowa();
    // The identity is made while no window is open, so the files checked next come from the
    // creation alone.
    ASSERT_TRUE(UtworzTozsamosc(folder, PlikADONowejTozsamosci(nazwa), nazwa, QString(), dane.get())) << komunikaty().toStdString();

    // The registers wrote the two store files: the default user and the same company as a contractor.
    auto uzytkownicy = wczytaj(folder + QStringLiteral("/Użytkownicy2.wox"));
    ASSERT_EQ(uzytkownicy->Count(), 1);
    auto* u = dynamic_cast<TUzytkownik*>(uzytkownicy->GetItem(0));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->Domyslny());
    EXPECT_EQ(u->Dane()->NIP(), QStringLiteral("5260250274"));
    EXPECT_EQ(u->Nazwa(), QStringLiteral("Firma Test sp. z o.o."));
    // The company data inside the user carries the user's own GUID, which ties the two together.
    EXPECT_EQ(u->Dane()->DaneGUID(), u->sGUID());
    auto kontrahenci = wczytaj(folder + QStringLiteral("/Kontrahenci.wox"));
    ASSERT_EQ(kontrahenci->Count(), 1);
    auto* k = dynamic_cast<TKontrahent*>(kontrahenci->GetItem(0));
    ASSERT_NE(k, nullptr);
    // A plain contractor is expected here, not a user object copied into the contractors' store.
    EXPECT_EQ(dynamic_cast<TUzytkownik*>(k), nullptr);
    EXPECT_EQ(k->Dane()->NIP(), QStringLiteral("5260250274"));
    // The company is stored as two separate records, so changing or deleting one must not reach
    // the other through a shared GUID.
    EXPECT_NE(k->sGUID(), u->sGUID());

    const QString xml = folder + QStringLiteral("/tozsamosc.xml");
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/Firma/NIP)")), QStringLiteral("5260250274"));
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/tozsamosc/Nazwa)")), nazwa);
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/tozsamosc/ADO)")), folder + QStringLiteral("/woxvelto.db"));
    // the company's street line is its address; the card leaves it out
    EXPECT_EQ(xpath(xml, QStringLiteral("string(/WOX/Firma/Adres)")), QStringLiteral("ul. Długa 5"));
    EXPECT_FALSE(xpath(xml, QStringLiteral("string(/WOX/Firma/Dane)")).contains(QStringLiteral("Długa")));
    EXPECT_TRUE(xpath(xml, QStringLiteral("string(/WOX/Firma/Dane)")).contains(QStringLiteral("Firma Test sp. z o.o.")));
    EXPECT_EQ(xpath(xml, QStringLiteral("count(/WOX/Firma/GUID)")), QStringLiteral("0"))
        << "no default user has been set in the new identity yet";

    // The identity was created after the program had been prepared, so the list of identities is
    // searched again before the name is opened.
    SzukajTozsamosci();
    TeMain_WOX* w = uruchom(nazwa);
    EXPECT_EQ(edycji, 0);
    // the store exists and holds a complete default user: nothing to say about it
    // the database named by "connection-string" opens: no repair, no SQL-less run
    for (const char* tekst : {"Utworzyłem bazę użytkowników", "Nie było", "numeru NIP", "Nie można utworzyć", "Nie udało się podłączyć",
                              "napraw", "nie istnieje"})
        EXPECT_FALSE(komunikaty().contains(QString::fromUtf8(tekst))) << komunikaty().toStdString();
    // Checked by pointer first, since the database module exists only once something has created
    // it.
    ASSERT_NE(qWox_dmJesliJest(), nullptr);
    EXPECT_TRUE(qWox_dmJesliJest()->SQLGotowy());
    EXPECT_EQ(qWox_dmJesliJest()->PlikBazy(), folder + QStringLiteral("/woxvelto.db"));
    // the log names the identity as it is spelt
    bool wLogu = false;
    // The loop keeps the first hit through the OR, so the entry may stand anywhere in the log.
    for (const QString& l : ReadLogLines(CurrentLogFile()))
        wLogu = wLogu || l.contains(QStringLiteral("TOŻSAMOŚĆ\t") + nazwa);
    EXPECT_TRUE(wLogu) << CurrentLogFile().toStdString();
    EXPECT_EQ(kolumnaUzytkownika(), QStringLiteral("5260250274 Firma Test sp. z o.o."));
    // Two objects from two stores are compared by GUID: the user now in the program is the one
    // written when the identity was created.
    EXPECT_EQ(DomyslnyUzytkownik()->sGUID(), u->sGUID());
    // The registry keeps the NIP and the name joined by a bar under the identity's name.
    EXPECT_EQ(RejestrCzytajTekst(KluczTozsamosciWOX, nazwa, QString()), QStringLiteral("5260250274|Firma Test sp. z o.o."));

    // "Dane użytkownika" of the main menu edits the default user, and the change is stored.
    edytorUzytkownika(true);
    // Called through the hook, as the menu would. The answering editor was installed after the
    // start, so the count of 1 belongs to this call.
    GlowneOknoHooks.EdytujUzytkownika();
    EXPECT_EQ(edycji, 1);
    // Read from the file again: the count shows that the edit changed the user in place and did
    // not add a second one.
    EXPECT_EQ(wczytaj(folder + QStringLiteral("/Użytkownicy2.wox"))->Count(), 1);
    auto poEdycji = wczytaj(folder + QStringLiteral("/Użytkownicy2.wox"));
    EXPECT_EQ(dynamic_cast<TUzytkownik*>(poEdycji->GetItem(0))->Nazwa(), QStringLiteral("Poprawiona Firma"));
    (void)w;
}

TEST_P(StartProgramu, CreatingAnIdentityLeavesTheOpenOneAlone)
{
    // A folder with an empty "tożsamość.dat" is enough to be opened as an identity, yet it has no
    // users.
    QDir().mkpath(storageFolder + QStringLiteral("Biezaca"));
    QFile dat(storageFolder + QStringLiteral("Biezaca/tożsamość.dat"));
    ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    dat.close();
    // Must precede the start: an identity without users opens the editor at once, and the accepted
    // answer gives it a user with a company name and no NIP.
    edytorUzytkownika(true);
    uruchom(QStringLiteral("Biezaca"));
    TUzytkownik* biezacy = DomyslnyUzytkownik();
    ASSERT_NE(biezacy, nullptr);
    const QString xmlBiezacej = storageFolder + QStringLiteral("Biezaca/tozsamosc.xml");
    const QString guid = xpath(xmlBiezacej, QStringLiteral("string(/WOX/Firma/GUID)"));
    EXPECT_EQ(guid, biezacy->sGUID());

    const QString nazwa = this->nazwa() + QStringLiteral(" druga");
    auto dane = firmaTestowa();
    // Created while the first identity is open, with a company that does have a NIP, so any mix-up
    // between the two would show.
    ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), dane.get()));

    // The same pointer means the open store was neither reloaded nor swapped while the other
    // identity was written.
    EXPECT_EQ(DomyslnyUzytkownik(), biezacy);
    EXPECT_TRUE(biezacy->Domyslny());
    EXPECT_EQ(xpath(xmlBiezacej, QStringLiteral("string(/WOX/Firma/GUID)")), guid);
    // The open identity never had a NIP, so 5260250274 appearing here would have come from the new
    // one.
    EXPECT_EQ(xpath(xmlBiezacej, QStringLiteral("string(/WOX/Firma/NIP)")), QString());
    // The count is checked in memory and on the next line in the file, since a stray user could
    // land in either.
    EXPECT_EQ(BazaUzytkownikow()->Count(), 1);
    EXPECT_EQ(wczytaj(storageFolder + QStringLiteral("Biezaca/Użytkownicy2.wox"))->Count(), 1);
}

TEST_P(StartProgramu, AnIdentityWithoutUsersIsConvertedAndGetsAnEmptyDefaultUser)
{
    QDir().mkpath(storageFolder + nazwa());
    QFile dat(storageFolder + nazwa() + QStringLiteral("/tożsamość.dat"));
    ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    dat.close();
    // The editor is cancelled, so the new user stays empty and the status column asks for the
    // data.
    edytorUzytkownika(false);

    uruchom(nazwa());
    const QString pierwsze = komunikaty();
    // indexOf() gives -1 for a missing text, so both positions are asserted to be at least 0
    // before they are compared.
    const qsizetype konwersja = pierwsze.indexOf(QStringLiteral("Utworzyłem bazę użytkowników w nowym formacie."));
    const qsizetype nowy = pierwsze.indexOf(QStringLiteral("Nie było żadnego użytkownika. Przygotowałem nowe, puste dane."));
    ASSERT_GE(konwersja, 0) << pierwsze.toStdString();
    ASSERT_GE(nowy, 0) << pierwsze.toStdString();
    EXPECT_LT(konwersja, nowy) << "the conversion runs when the database opens, before the window is shown";
    // The count of 0 belongs to the conversion, which reports before the empty default user is
    // added.
    EXPECT_TRUE(pierwsze.contains(QStringLiteral("W bazie jest teraz 0 użytkowników.")));
    EXPECT_TRUE(pierwsze.contains(QStringLiteral("Bieżący użytkownik w programie nie posiada wpisanego prawidłowego numeru NIP.")));
    EXPECT_EQ(edycji, 1) << "the new user's editor opens once";
    EXPECT_EQ(kolumnaUzytkownika(), QStringLiteral("Ustaw dane użytkownika!"));
    EXPECT_TRUE(QFile::exists(storageFolder + nazwa() + QStringLiteral("/Użytkownicy2.wox")));

    // The second start finds the store file and the user left by the first, so neither message
    // returns. The editor count stays at 1 because nastepnyStart() does not reset it.
    nastepnyStart();
    uruchom(nazwa());
    const QString drugie = komunikaty();
    EXPECT_FALSE(drugie.contains(QStringLiteral("Utworzyłem bazę użytkowników"))) << drugie.toStdString();
    EXPECT_FALSE(drugie.contains(QStringLiteral("Nie było żadnego użytkownika"))) << drugie.toStdString();
    EXPECT_EQ(edycji, 1);
    EXPECT_EQ(kolumnaUzytkownika(), QStringLiteral("Ustaw dane użytkownika!"));
}

// The program folder is installed read-only. A start that opens an identity, adds a word to the
// GTU dictionary, marks a favourite module, reads the bank lists and ends the session leaves it
// exactly as it was; the lists shipped there are still what the program reads first.
TEST_P(StartProgramu, TheProgramFolderIsNeverWritten)
{
    // ASSERT_TRUE returns from the function it stands in, so the lambda has to return void. The
    // file is closed, and so written out, when f goes out of scope.
    const auto zapisz = [](const QString& plik, const QByteArray& tresc) {
        QDir().mkpath(QFileInfo(plik).absolutePath());
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    };
    // The two shipped files hold one known line each, which lets the checks below prove that they
    // were read.
    zapisz(programFolder + QStringLiteral("gtu/gtu.wox"), "GTU_01=napoje alkoholowe\n");
    zapisz(programFolder + QStringLiteral("moduły-ulubione.wox"), "TeKontrahenci\n");
    const QString nazwa = this->nazwa();
    auto dane = firmaTestowa();
    ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), dane.get()))
        << komunikaty().toStdString();
    // A fresh preparation after the files are in place, since SetUp() prepared the program before
    // they existed.
    nastepnyStart();

    // every entry with its size and time, and the folder made read-only as an installation is
    const auto spis = [this] {
        QStringList s;
        QDirIterator it(programFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            // Folders are listed with size 0 because their size depends on the file system; their
            // modification time still reveals an entry added or removed inside.
            s << fi.filePath() + QLatin1Char('\t') + QString::number(fi.isDir() ? 0 : fi.size()) + QLatin1Char('\t')
                    + QString::number(fi.lastModified().toMSecsSinceEpoch());
        }
        s.sort();
        return s;
    };
    const auto uprawnienia = [this](bool doZapisu) {
        const QFileDevice::Permissions plik = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
            | (doZapisu ? QFileDevice::WriteOwner : QFileDevice::Permissions());
        // Folders keep the execute bits in both states, without which their contents could not be
        // reached.
        const QFileDevice::Permissions folder = plik | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QDirIterator it(programFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // The paths are gathered before the first permission changes, so the walk does not run
        // over folders being altered. The program folder itself is added by hand, as the iterator
        // lists just its contents.
        QStringList wszystkie{programFolder};
        while (it.hasNext())
            wszystkie << it.next();
        for (const QString& p : wszystkie)
            QFile::setPermissions(p, QFileInfo(p).isDir() ? folder : plik);
    };
    // Taken before the permissions change. Changing them leaves sizes and modification times as
    // they were, so the two listings stay comparable, and the listing also catches a write by an
    // account that ignores the permission bits.
    const QStringList przed = spis();
    uprawnienia(false);

    TeMain_WOX* o = uruchom(nazwa);
    ASSERT_NE(SlownikGTU(), nullptr);
    EXPECT_GE(SlownikGTU()->ListaSlownika()->IndexOf(QStringLiteral("GTU_01=napoje alkoholowe")), 0);
    // Adding must succeed although the shipped dictionary is read-only, so the new word has to be
    // kept somewhere else.
    EXPECT_TRUE(DodajDoSlownika(SlownikGTU(), QStringLiteral("GTU_02=towary akcyzowe")));
    EXPECT_TRUE(ModulNaLiscie(ModulyUlubione(), QStringLiteral("TeKontrahenci")));
    // "TeKontrahenci" was a favourite in the shipped list; adding "TeWaluty" changes the list and
    // gives the program a reason to save it.
    UstawModulNaLiscie(ModulyUlubione(), QStringLiteral("TeWaluty"), true);
    WczytajListyBankowIUrzedow();
    EXPECT_FALSE(BankiKody().IsEmpty());
    EXPECT_EQ(WoxApplication()->IleUruchomien(), 1);
    // The close query is part of the session, so whatever is saved on closing happens while the
    // folder is still read-only.
    o->FormCloseQuery();

    // Write access returns before the comparison, so the folder can be removed afterwards whatever
    // the result.
    uprawnienia(true);
    EXPECT_EQ(spis(), przed);
}

// Runs each TEST_P once for each entry of nazwyStartu, and the lambda turns opis into the suffix,
// as in ".../PolskieLitery".
INSTANTIATE_TEST_SUITE_P(Nazwy, StartProgramu, ::testing::ValuesIn(nazwyStartu),
                         [](const ::testing::TestParamInfo<TNazwyStartu>& i) { return std::string(i.param.opis); });
