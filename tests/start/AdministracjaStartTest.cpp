// The administration tools as the program runs them, offscreen through its own start: "Lista I"
// of the store window opens the object-list editor on an invoice's lines, a plain list opens it
// through the store's own hook, and the desktop entry of an identity is a valid desktop file.
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "admin/ui/AdministratorX1.h"
#include "admin/ui/BazaX1.h"
#include "admin/ui/EdycjaBazyDanych.h"
#include "admin/ui/wox_DB.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxFileInfo.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/Processes.h"
#include "shell/ui/HasloProgramu.h"
#include "shell/ui/Tozsamosci.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxHasloProgramu.h"
#include "shell/woxZmianaTozsamosci.h"
#include "start/woxStart.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"
#include "ui/woxPropGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <memory>

namespace {

// Runs the administration windows inside a fully started program. SetUp prepares the application,
// creates an identity with its own company data, selects it and shows the main window over it; the
// tests then reach the windows through the same hooks, tabs and stores the program uses. A window
// or question that waits for a user would block a test, so the answers are queued or hooked in
// before the call that opens it, and what the window showed is copied into locals and checked
// after that call returns. TearDown drops the window first, then the identity and the application
// under it.
class AdministracjaPoStarcie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZapomnijNumerowania();
        ZarejestrujProgram();
        // The argument list is in place before PrzygotujProgram() runs; its first entry is the
        // program's name, as in argv.
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        ScriptedMessages::instance().clear();
        nazwa = QStringLiteral("Firma Administracji");
        TDane firma;
        firma.SetFirma(QStringLiteral("Administracja Żak sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body but still calls
        // TearDown. The window pointer is still null in that case, which reset() accepts.
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma));
        // The identities are looked up again after the new one is created, and its name is set
        // before the main window is constructed, so the window starts on this identity.
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        CzekajNaZakladkiStartowe(*okno);
        KopiaZapasowaNieNalezna();
        // Cleared a second time because the start itself may show messages. Tests that look at
        // everything shown, or expect nothing shown, then see only what they caused.
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // The window has to go before the identity and the application it was built over. Left to
        // the unique_ptr it would be destroyed with the fixture object, which happens only after
        // TearDown has released both.
        okno.reset();
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        ScriptedMessages::instance().clear();
        WoxFilesEnd();
    }
    // One string gives the identity its folder, its file and its name, and the tests use it again
    // to look the identity up, so all of these have to agree.
    QString nazwa;
    std::unique_ptr<TeMain_WOX> okno;
};

} // namespace

TEST_F(AdministracjaPoStarcie, ListaIOfTheStoreWindowOpensTheObjectListEditor)
{
    ASSERT_TRUE(StoreServices().AdministrujBaza);
    // The last part of this test calls this hook directly, so the test stops here when nothing is
    // installed in it.
    ASSERT_TRUE(StoreServices().PokazListe);
    // The lookup gives null while there is no store of this number, and the store is then created
    // on the file that NazwaPlikuBazy() names for it. The test deletes the pointer in neither
    // case.
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    if (!faktury)
        faktury = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    auto* f = new TFaktura();
    // Two lines, with quantities 1 and 2. Their number is what the editor's row count is compared
    // with further down.
    for (int i = 1; i <= 2; ++i) {
        auto* linia = new TTowar(0, f);
        linia->SetIlosc(Currency::fromInt(i));
        linia->SetCena(Currency::fromInt(50));
        linia->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(linia);
    }
    f->SetNumer(QStringLiteral("FV/1/2026"));
    faktury->AddItem(f);

    QString podpis, opis;
    // Starts at -1 so that an editor that never opened cannot be mistaken for one that opened on
    // an empty list, which would give 0.
    int wierszy = -1;
    // The steps are queued by window class before Administruj() is called, since control stays in
    // the windows until they close. Each step runs when its window opens, and Pozostalo() tells
    // how many were never used.
    OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
    kroki.Dodaj("TeAdministratorX1_BazaX1", [f](QWidget* w) {
        auto* okno = qobject_cast<TeAdministratorX1_BazaX1*>(w);
        // The walk starts below the fixed header rows and selects the row that holds the invoice,
        // because "Lista I" works on the selected object.
        for (int row = okno->sg->FixedRows(); row < okno->sg->RowCount(); ++row)
            if (okno->sg->GetObject(row) == f)
                okno->sg->SetRow(row);
        // The button is found by its caption, so a changed caption shows up as an unused second
        // step. The click opens the editor that the next step answers, and reject() below then
        // closes this window so that Administruj() can return.
        for (QPushButton* b : okno->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Lista I"))
                b->click();
        okno->reject();
    });
    kroki.Dodaj("TeBazaDanych", [&](QWidget* w) {
        auto* okno = qobject_cast<TeBazaDanych*>(w);
        // Title, description and row count are copied while the editor is open, as the window may
        // be gone once the call that opened it returns.
        podpis = okno->windowTitle();
        opis = okno->lbOpis->text();
        wierszy = int(okno->sg->List().Items().size());
        okno->reject();
    });
    faktury->Administruj(faktury->GetNazwaWyswietlana());
    EXPECT_EQ(kroki.Pozostalo(), 0) << "both windows opened";
    EXPECT_EQ(podpis, f->GetClassTitle());
    // The description joins the object's class title and the caption of the chosen list with a CR
    // LF pair, and the comparison is exact, line break included.
    EXPECT_EQ(opis, f->GetClassTitle() + QStringLiteral("\r\nLista I"));
    EXPECT_EQ(wierszy, 2) << "the invoice's two lines";
    // The size is tested first because last() must not be called on an empty list.
    EXPECT_FALSE(ScriptedMessages::instance().shown.size() > 0 &&
                 ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("nie jest dostępny")));

    // a plain list goes to the same editor through the store's hook
    TwoxTempList lista;
    lista.DodajObiekt(f, false);
    QString podpisListy;
    // A separate queue for the second editor window; the first one has no steps left by now.
    OdpowiedzKolejnymOknom drugie{OdpowiedzKolejnymOknom::Zostaw};
    drugie.Dodaj("TeBazaDanych", [&](QWidget* w) {
        podpisListy = w->windowTitle();
        qobject_cast<TeBazaDanych*>(w)->reject();
    });
    // The step rejects the editor, and the hook reports that as false. The title given as the
    // second argument has to come out as the window's title.
    EXPECT_FALSE(StoreServices().PokazListe(lista, QStringLiteral("Faktury do przejrzenia"), QString()));
    EXPECT_EQ(podpisListy, QStringLiteral("Faktury do przejrzenia"));
    // The invoice is still in the invoice store, so the temporary list is emptied before it goes
    // out of scope.
    lista.Oproznij();
}

TEST_F(AdministracjaPoStarcie, TheDesktopEntryOfAnIdentityIsAValidDesktopFile)
{
    const QString validator = QStringLiteral("/usr/bin/desktop-file-validate");
    if (!QFileInfo::exists(validator))
        GTEST_SKIP() << "desktop-file-utils is not installed (tools/install-deps.sh installs it)";
    TTozsamosc* t = Tozsamosci().WgNazwy(nazwa);
    ASSERT_TRUE(t);
    // The reply is queued beforehand because making the shortcut asks a question that nobody could
    // answer offscreen.
    ScriptedMessages::instance().answer({true});
    UtworzSkrotTozsamosci(t);
    const QString pulpit = ShellFolderPath(0);
    const QStringList wpisy = QDir(pulpit).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    // Exactly one entry is required before first() is used. It also proves that one call makes one
    // file, not a second copy under another name.
    ASSERT_EQ(wpisy.size(), 1) << pulpit.toStdString();
    const platform::ProcessResult r = platform::runProgram(validator, {QDir(pulpit).filePath(wpisy.first())});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString() << r.errors.toStdString();
    // The exit code is not enough: the validator can print warnings or hints and still return 0,
    // so both of its output streams have to be empty as well.
    EXPECT_TRUE(r.output.isEmpty() && r.errors.isEmpty()) << r.output.toStdString() << r.errors.toStdString();
}

// The storage tab rebuilds its grid over the application each time it is shown: the program's
// and the identity's names and folders, read from the running program.
TEST_F(AdministracjaPoStarcie, TheStorageTabRebuildsTheApplicationGrid)
{
    UruchomOkno(QStringLiteral("TeTozsamosci"));
    // The form is taken from the active tab, and the cast gives null when opening the window left
    // some other tab in front.
    auto* t = dynamic_cast<TeTozsamosci*>(okno->pc->GetActiveForm());
    ASSERT_NE(t, nullptr);
    // Two passes, because the rebuild must replace the rows. If the second pass appended them,
    // Count() would be 18 instead of 9.
    for (int i = 0; i < 2; ++i) {
        t->tsFolderShow();
        ASSERT_NE(t->pgAplikacja, nullptr);
        // The grid is filled although it is hidden and disabled. isVisibleTo() asks about the grid
        // relative to its form, so the answer does not depend on whether the form itself is on
        // screen.
        EXPECT_FALSE(t->pgAplikacja->isVisibleTo(t));
        EXPECT_FALSE(t->pgAplikacja->isEnabled());
        // Rows are matched by position, as the caption "- typ lokalizacji" occurs twice: first for
        // the program's own folder, then for the folder that holds the identities. A new row in
        // the grid needs its entry at the same place here.
        const struct {
            const char* podpis;
            QString wartosc;
        } wiersze[] = {
            {"Nazwa aplikacji", WoxApplication()->NazwaProgramu()},
            {"Wersja", WoxApplication()->WersjaProgramu()},
            {"Lokalizacja", WoxApplication()->FolderProgramu()},
            {"- typ lokalizacji", WoxApplication()->TypDyskuProgramu()},
            {"Tożsamości w programie", QString::number(WoxApplication()->IleTozsamosci())},
            {"Folder przechowywania:", WoxApplication()->FolderPrzechowywania()},
            {"- typ lokalizacji", WoxApplication()->TypDyskuTozsamosci()},
            {"Bieżąca tożsamość:", nazwa},
            {"W folderze:", WoxApplication()->FolderBiezacejTozsamosci()},
        };
        ASSERT_EQ(t->pgAplikacja->Count(), int(std::size(wiersze)));
        for (int r = 0; r < t->pgAplikacja->Count(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(t->pgAplikacja->CellText(0, r), QString::fromUtf8(wiersze[r].podpis));
            EXPECT_EQ(t->pgAplikacja->CellText(1, r), wiersze[r].wartosc);
        }
    }
}

// A store file's password through the program's own windows: "Ustaw hasło..." of Administracja
// X1 asks for the new one in the password window, naming the store's file; a later reading of the
// file asks for it in the same window, lets a right one in on the second try and refuses the
// store after three wrong ones.
TEST_F(AdministracjaPoStarcie, HasloBazyX1UstawiaIPodajeOknoHasla)
{
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    if (!faktury)
        faktury = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/7/2026"));
    faktury->AddItem(f);
    // The store has to start without a password, otherwise MaHaslo() after UstawHaslo() would
    // prove nothing.
    ASSERT_FALSE(faktury->MaHaslo());

    struct Pokazane {
        bool ustawianie;
        QString info;
    };
    // One entry for each showing of the password window, so the size counts windows and not
    // attempts: 1 after setting the password, 2 after the successful reading, 3 after the refused
    // one.
    QList<Pokazane> okna;
    // The passwords to type, taken from the front. Whatever is left afterwards was never tried.
    QStringList wpisywane;
    // The hook answers the window before it appears. When a new password is being set it fills
    // both fields with the same text and confirms; otherwise it types the queued passwords.
    TeHasloProgramu::BeforeShowHook = [&](TeHasloProgramu* h) {
        okna.push_back({h->Ustawianie(), h->lbInfo->Caption()});
        if (h->Ustawianie()) {
            h->eHaslo->setText(QStringLiteral("Tajne 7"));
            h->eHaslo2->setText(QStringLiteral("Tajne 7"));
            h->bOKClick();
            return;
        }
        // Stops when the queue is empty, when a password was accepted or when the attempts are
        // used up. With "tajne 7" and "Tajne 7" the first is refused and the second ends the loop
        // as accepted; three wrong ones take three clicks.
        while (!wpisywane.isEmpty() && h->result() != QDialog::Accepted && h->Proby() < TProbyHasla::MaksProb) {
            h->eHaslo->setText(wpisywane.takeFirst());
            h->bOKClick();
        }
    };
    // The hook is static and refers to locals of this test. A failed ASSERT returns early, so a
    // destructor clears the hook on every way out; otherwise a later password window would call
    // into variables that no longer exist.
    struct Sprzatanie {
        ~Sprzatanie() { TeHasloProgramu::BeforeShowHook = nullptr; }
    } sprzatanie;

    auto* admin = qobject_cast<TeAdministratorX1*>(UruchomOkno(QStringLiteral("TeAdministratorX1")));
    ASSERT_NE(admin, nullptr);
    // Both hiding filters are switched off before Wypelnij() fills the grid, so the store's row
    // does not depend on them.
    admin->cbUkryjPuste->setChecked(false);
    admin->cbUkryjNieWczytane->setChecked(false);
    admin->Wypelnij();
    // Moves the selection down until the chosen store is the invoice store. The loop also ends at
    // the last row without a match, which the assertion after it catches.
    for (int row = admin->sg->FixedRows(); row < admin->sg->RowCount() && admin->WybranaBaza() != faktury; ++row)
        admin->sg->SetRow(row);
    ASSERT_EQ(admin->WybranaBaza(), faktury);
    // Two affirmative replies are ready before UstawHaslo() starts asking. The password itself is
    // entered by the hook.
    ScriptedMessages::instance().answer({true, true});
    admin->UstawHaslo();
    ASSERT_EQ(okna.size(), 1) << "the new password is asked in the password window";
    EXPECT_TRUE(okna[0].ustawianie);
    EXPECT_TRUE(faktury->MaHaslo());
    // All the messages shown are joined, so the check does not depend on which of them carried the
    // question with the file's path.
    QStringList pytania;
    for (const auto& r : ScriptedMessages::instance().shown)
        pytania << r.text;
    EXPECT_TRUE(pytania.join(QLatin1Char('\n')).contains(QStringLiteral("Czy chcesz ustawić ochronę hasłem?\r\n") + faktury->Plik()))
        << pytania.join(QLatin1Char('\n')).toStdString();

    // Closing the store makes the next Count() read the file again, and that reading asks for the
    // password.
    faktury->Zamknij();
    // The first entry differs from the real password only in the case of one letter, so this also
    // checks that case matters.
    wpisywane = {QStringLiteral("tajne 7"), QStringLiteral("Tajne 7")};
    EXPECT_EQ(faktury->Count(), 1) << "the right password on the second try reads the store";
    ASSERT_EQ(okna.size(), 2);
    EXPECT_FALSE(okna[1].ustawianie);
    EXPECT_TRUE(okna[1].info.contains(QStringLiteral("Wpisz prawidłowe hasło, aby odczytać bazę danych.")));
    EXPECT_TRUE(okna[1].info.contains(faktury->Plik())) << okna[1].info.toStdString();

    // Closed again so that the password is asked anew; the store read a moment ago would not need
    // it.
    faktury->Zamknij();
    wpisywane = {QStringLiteral("zle"), QStringLiteral("zle"), QStringLiteral("zle")};
    ScriptedMessages::instance().clear();
    // After the third wrong password the reading ends with EAbort, not with an empty store. All
    // three attempts take place in one window, hence a single new entry in okna.
    EXPECT_THROW(faktury->WczytajJesliTrzeba(), EAbort);
    EXPECT_EQ(okna.size(), 3);
    EXPECT_TRUE(wpisywane.isEmpty()) << "three attempts were allowed";
    bool odmowa = false;
    for (const auto& r : ScriptedMessages::instance().shown)
        odmowa |= r.text.startsWith(QStringLiteral("Nie można było odczytać bazy danych!"));
    EXPECT_TRUE(odmowa);
}

// "Administrator Velto" opened as its module tab over the identity's database: a click in a row
// of the grid shows that row's object as XML, and a click in another row replaces it.
TEST_F(AdministracjaPoStarcie, KlikWWierszuPrzegladarkiSQLPokazujeObiektTegoWiersza)
{
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    if (!faktury)
        faktury = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    // The two invoices differ only in their number, so finding a number in the XML tells which of
    // them is shown.
    for (const char* numer : {"FV/11/2026", "FV/12/2026"}) {
        auto* f = new TFaktura();
        f->SetNumer(QString::fromLatin1(numer));
        f->SetDataWystawienia(Date());
        auto* linia = new TTowar(0, f);
        linia->SetNazwa(QStringLiteral("Usługa"));
        linia->SetIlosc(Currency::fromInt(1));
        linia->SetCena(Currency::fromInt(50));
        linia->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(linia);
        faktury->AddItem(f);
    }
    auto* w = qobject_cast<TeAdministratorVelto*>(okno->OtworzZakladke(QStringLiteral("TeAdministratorVelto"),
                                                                       QStringLiteral("Administrator Velto"), 0));
    ASSERT_NE(w, nullptr);
    // Pending events are handled first, so the tab can finish opening before its contents are
    // checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->pc->isVisible()) << "the identity's database is open";
    // the row of each invoice in the grid, by its number column
    const int numer = int(w->Wiersze().Kolumny.indexOf(QStringLiteral("_numer")));
    ASSERT_GE(numer, 0);
    // Turns an invoice number into a grid row: the index among the rows read plus the first data
    // row. It relies on the grid keeping the order of those rows, and gives -1 for a number that
    // is not there.
    auto wiersz = [&](const QString& n) {
        for (int i = 0; i < w->Wiersze().Wiersze.size(); ++i)
            if (w->Wiersze().Wiersze[i][numer].toString() == n)
                return w->dg->FirstDataRow() + i;
        return -1;
    };
    // The first number comes again at the end, so the view also has to go back to an object it has
    // already replaced.
    for (const char* n : {"FV/11/2026", "FV/12/2026", "FV/11/2026"}) {
        SCOPED_TRACE(n);
        const int r = wiersz(QString::fromLatin1(n));
        ASSERT_GE(r, w->dg->FirstDataRow());
        // A real mouse event is sent to the viewport, the widget that receives clicks in a
        // scrolling view, so the grid's own hit testing and selection are exercised instead of a
        // direct handler call.
        QTest::mouseClick(w->dg->viewport(), Qt::LeftButton, {}, w->dg->CellRect(2, r).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(w->dg->Row(), r);
        const QString xml = w->mXML->toPlainText();
        EXPECT_TRUE(xml.contains(QString::fromLatin1(n))) << xml.left(300).toStdString();
        // The number of the other invoice must be missing. Text that was appended instead of
        // replaced would contain both numbers.
        const QString inny = QString::fromLatin1(n) == QLatin1String("FV/11/2026") ? QStringLiteral("FV/12/2026") : QStringLiteral("FV/11/2026");
        EXPECT_FALSE(xml.contains(inny)) << "the previous row's object is gone";
    }
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}
