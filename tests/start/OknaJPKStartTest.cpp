// The JPK area's windows through the program's own start and menus: "JPK na żądanie" writes the
// period's JPK_FA into the identity's JPK folder, lists it, refuses a PDF for the mail and mails
// the XML as a stored mail with an AES ZIP; its browser tabs open pages a local server serves,
// without a web channel; "Rejestr sprzedaży" lists the period's invoices by tab and colours the
// NIPs; "Podpis elektroniczny" opens with an empty selection.
#include "GlowneOknoWTescie.h"
#include "OdpowiedziOkien.h"
#include "ScriptedMessages.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxFolder.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "jpk/ui/TeJPK.h"
#include "jpk/ui/TePodpis.h"
#include "jpk/ui/TeRejestrSprzedazy.h"
#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Works the JPK windows as a user would, on a program started with a new identity whose user has
// tax office and address data. Each test opens its window by triggering a main menu item through
// zMenu, then calls the window's own handlers or switches its tabs, and reads back grids, stored
// records and the messages collected in komunikaty(). A refused action shows a message and leaves
// by EAbort, so the tests check both. Steps within a test build on each other: the listed file is
// the one later mailed, and the documents added first are what the register counts and colours.
class OknaJPKPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    OknaJPKPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("okna-jpk"), QStringLiteral("Żuraw i Wspólnicy")) {}
    void SetUp() override
    {
        GlowneOknoNaNowejTozsamosci::SetUp();
        TDane* d = DomyslnyUzytkownik()->Dane();
        d->SetKodUrzedu_VAT(QStringLiteral("1471"));
        d->SetKodUrzedu_PIT(QStringLiteral("1471"));
        d->SetEmailDlaUrzedu(QStringLiteral("biuro@zuraw.pl"));
        d->SetKontaktDlaUrzedu(QStringLiteral("Jan Żuraw, 22 100 20 30"));
        d->SetWojewodztwo(QStringLiteral("mazowieckie"));
        d->SetPowiat(QStringLiteral("Warszawa"));
        d->SetGmina(QStringLiteral("Warszawa"));
        d->SetUlica(QStringLiteral("Złota"));
        d->SetNrDomu(QStringLiteral("7"));
        d->SetMiasto(QStringLiteral("Warszawa"));
        d->SetKod(QStringLiteral("00-120"));
    }
    // the folder's making is answered "yes"
    bool odpowiedz(const QString& tresc) override
    {
        // The question about an empty JPK gets "yes" whatever tak holds; any other question that
        // arrives here gets tak, which starts as false.
        return tresc.contains(QStringLiteral("Na pewno chcesz wygenerować pusty JPK?")) || tak;
    }
    // Gives null both when the menu has no such item and when no T is found under the main window
    // afterwards, so callers assert on the result before using it. Events are processed between
    // the trigger and the search to let queued work of the opening window run.
    template <class T> T* zMenu(const QString& pozycja)
    {
        QAction* a = PozycjaMenuGlownego(pozycja);
        if (!a)
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        return okno->findChild<T*>();
    }
    bool tak = false;
};

TEST_F(OknaJPKPoStarcie, JpkWindowWritesListsAndMailsAFileAsAnAesZip)
{
    auto* w = zMenu<TeJPK>(QStringLiteral("JPK na żądanie"));
    ASSERT_NE(w, nullptr) << komunikaty().toStdString();
    // No invoice is added in this test, so October 2025 is an empty period, and that is what
    // raises the question about the empty list.
    w->belka->SetTypOkresu(tzMiesiac);
    w->belka->SetDataOd(EncodeDateTime(2025, 10, 1));
    w->belka->SetDataDo(EncodeDateTime(2025, 10, 31));
    // the empty list's question is answered "yes"; the later offer to validate the file "no"
    ScriptedMessages::instance().answer({true});
    // An exception from the handler is turned into a failure that prints the window's messages.
    // FAIL also leaves the test, since everything below needs the written file.
    try {
        w->b_JPK_FAClick();
    } catch (const std::exception&) {
        FAIL() << komunikaty().toStdString();
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Lista faktur jest pusta."))) << komunikaty().toStdString();
    ASSERT_EQ(w->pc->currentWidget(), w->tsPliki);
    ASSERT_GE(w->lb->count(), 1);
    // Must stop the test when it fails: first() on an empty list is undefined.
    ASSERT_EQ(w->Pliki().size(), 1) << komunikaty().toStdString();
    const QString xml = w->Pliki().first().Sciezka;
    EXPECT_TRUE(QFileInfo(xml).fileName().startsWith(QStringLiteral("JPK_FA"))) << xml.toStdString();
    EXPECT_TRUE(w->mJPK->toPlainText().contains(QStringLiteral("JPK_FA"))) << "the chosen file's preview";

    // a PDF beside it is listed and refused for the mail
    const QString pdf = QFileInfo(xml).absolutePath() + QStringLiteral("/Wydruk.pdf");
    {
        // The inner block closes the file through its destructor, so the content is on disk before
        // the folder is listed again.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    // Lists the folder anew: nothing is generated here, yet the count goes from one to two.
    w->lbClick();
    ASSERT_EQ(w->Pliki().size(), 2);
    // The order of the two files is not assumed. With the PDF at 0 the XML is at 1 and the other
    // way round, so 1 - wierszPdf is the XML's index further down.
    const int wierszPdf = w->Pliki().at(0).Nazwa == QStringLiteral("Wydruk.pdf") ? 0 : 1;
    // the grid's own "Lp", then the file's name, date and size each under its header, the date
    // and the size as values
    QStringList naglowki;
    for (int c = 0; c < w->sg->ColCount(); ++c)
        naglowki << w->sg->GetCellText(c, 0, true);
    EXPECT_EQ(naglowki, (QStringList{QStringLiteral("LP"), QStringLiteral("PLIK"), QStringLiteral("DATA"), QStringLiteral("ROZMIAR")}));
    // An index into Pliki() is not a grid row, as row 0 holds the headers; RowOfDataIndex
    // translates it.
    EXPECT_EQ(w->sg->GetCellText(1, w->sg->RowOfDataIndex(wierszPdf), true), QStringLiteral("Wydruk.pdf"));
    EXPECT_EQ(w->sg->GetColumnType(2), ctDate);
    EXPECT_EQ(w->sg->GetColumnType(3), ctInteger);
    w->sg->SetRow(w->sg->RowOfDataIndex(wierszPdf));
    EXPECT_EQ(w->WybranyPlik(), pdf);
    // Forgets the earlier boxes, so the message checked below comes from this click.
    pudelka.clear();
    EXPECT_THROW(w->bZIPwyslijClick(), EAbort);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ten rodzaj pliku nie może być wysłany mailem."))) << komunikaty().toStdString();

    // the XML goes as a stored mail of the chosen account, the archive protected by the password
    TKontoPocztowe konto(QStringLiteral("biuro@zuraw.pl"));
    konto.Login = QStringLiteral("biuro@zuraw.pl");
    // A loopback address, so an attempt at delivery would not leave this machine.
    konto.Serwer = QStringLiteral("127.0.0.1");
    konto.Port = QStringLiteral("9");
    konto.SetHaslo(QStringLiteral("Hasło-Poczty!9"));
    konto.Zapisz();
    // Chooses the account by the same address it was saved under just above.
    Ustawienia()->SetStr(OpcjaKontoMaila, QStringLiteral("biuro@zuraw.pl"));
    // "edytuj i potwierdzaj każdy mail" (on by default) off: the mail goes straight into the store
    Ustawienia()->SetBool(43, false);
    w->sg->SetRow(w->sg->RowOfDataIndex(1 - wierszPdf));
    ASSERT_EQ(w->WybranyPlik(), xml);
    const QString haslo = QStringLiteral("Zip-Hasło-2025");
    // The mail store may be null before the first mail; that counts as zero mails, and the store
    // is fetched again after the sending.
    TBazaX1* maile = BazaMaili();
    const int przed = maile ? maile->Count() : 0;
    {
        // The answerer has to exist before the click, because the input box is modal and the
        // handler goes on only once it closes. Both masked fields get the same password.
        // Pozostalo() being 0 afterwards proves that the box really opened.
        OdpowiedziOkien okna({[&](QWidget* o) {
            auto* box = qobject_cast<TeWoxInputBox*>(o);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Przygotuj plik do wysyłki"));
            EXPECT_EQ(box->eInput[0]->echoMode(), QLineEdit::Password);
            EXPECT_EQ(box->eInput[1]->echoMode(), QLineEdit::Password);
            box->eInput[0]->setText(haslo);
            box->eInput[1]->setText(haslo);
            box->eInput[2]->setText(QStringLiteral("Plik dla urzędu"));
            box->bGotowe->click();
        }});
        // ADD_FAILURE, unlike FAIL, lets the test go on, so the checks of the unanswered windows
        // and of the mail count are still reported.
        try {
            w->bZIPwyslijClick();
        } catch (const std::exception&) {
            ADD_FAILURE() << komunikaty().toStdString();
        }
        EXPECT_EQ(okna.Pozostalo(), 0);
    }
    maile = BazaMaili();
    ASSERT_NE(maile, nullptr);
    ASSERT_EQ(maile->Count(), przed + 1) << komunikaty().toStdString();
    auto* mail = dynamic_cast<TWoxBaseObject*>(maile->GetItem(maile->Count() - 1));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->PropValue(QStringLiteral("Temat")).toString(), QStringLiteral("Plik JPK - ") + QFileInfo(xml).fileName());
    EXPECT_TRUE(mail->PropValue(QStringLiteral("Tresc")).toString().contains(QStringLiteral("Archiwum ZIP zostało zabezpieczone hasłem.")));
    // completeBaseName drops only the last suffix, so a file "a.b.xml" is expected to give
    // "a.b.zip" in the same folder.
    const QString zip = QFileInfo(xml).absolutePath() + QLatin1Char('/') + QFileInfo(xml).completeBaseName() + QStringLiteral(".zip");
    ASSERT_TRUE(QFile::exists(zip));
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7z"));
    if (!sevenZip.isEmpty()) {
        QProcess p;
        // "t" tests the archive without unpacking it, and the password follows -p with no space.
        // Where 7z is not installed this check is left out and the rest of the test still counts.
        p.start(sevenZip, {QStringLiteral("t"), QStringLiteral("-p") + haslo, zip});
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
        p.start(sevenZip, {QStringLiteral("t"), QStringLiteral("-pzłe-hasło"), zip});
        p.waitForFinished(30000);
        EXPECT_NE(p.exitCode(), 0) << "the archive opens only with its password";
    }
    // the window never moved the process's current folder into the JPK folder
    EXPECT_FALSE(QDir::currentPath().startsWith(TWoxFolder::GetPath(14).chopped(1)));
}

TEST_F(OknaJPKPoStarcie, JpkWindowsBrowserTabsOpenLocalPagesWithoutAWebChannel)
{
    QTcpServer serwer;
    // Port 0 lets the system pick a free port, which serverPort() tells below.
    ASSERT_TRUE(serwer.listen(QHostAddress::LocalHost, 0));
    QStringList zadania;
    QObject::connect(&serwer, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = serwer.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &zadania] {
                // Only the request line is kept, cut at the first carriage return, for instance
                // "GET /read-file HTTP/1.1".
                const QByteArray zadanie = s->readAll();
                // The engine may ask for the site's icon of its own accord: not a page the window opens.
                if (!zadanie.startsWith("GET /favicon.ico "))
                    zadania << QString::fromLatin1(zadanie.left(zadanie.indexOf('\r')));
                const QByteArray strona = "<html><body><h1>e-mikrofirma</h1></body></html>";
                // The connection is closed after one reply, so each request comes on a socket of
                // its own; disconnectFromHost first sends what is still waiting to be written.
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                         QByteArray::number(strona.size()) + "\r\n\r\n" + strona);
                s->disconnectFromHost();
            });
        }
    });
    // The address is static and outlives this window, so the old value is kept to be put back.
    const QString dawny = TeJPK::AdresMikrofirmy;
    TeJPK::AdresMikrofirmy = QStringLiteral("http://127.0.0.1:%1").arg(serwer.serverPort());
    const QString folder = QDir::currentPath();
    auto* w = zMenu<TeJPK>(QStringLiteral("JPK na żądanie"));
    ASSERT_NE(w, nullptr);
    // Waits for a total of ile requests since the start, not for ile new ones, hence 1, 2 and 3
    // below. It must process events while waiting, as the server answers from this same thread. It
    // gives up after 20 seconds, or at once when the browser reports why it cannot run.
    auto czekaj = [&](int ile) {
        QElapsedTimer t;
        t.start();
        while (zadania.size() < ile && t.elapsed() < 20000 && PowodBrakuPrzegladarki().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    w->pc->setCurrentWidget(w->tsWysylanie);
    czekaj(1);
    w->pc->setCurrentWidget(w->tsUPO);
    czekaj(2);
    w->pc->setCurrentWidget(w->tsWeryfikacja);
    czekaj(3);
    // Put back before the skip and the asserts below, which may leave the test early.
    TeJPK::AdresMikrofirmy = dawny;
    if (!w->edgeWysylanie->Active())
        GTEST_SKIP() << "the browser engine did not start: " << PowodBrakuPrzegladarki().toStdString();
    // Makes the comparison independent of arrival order. A space sorts before a slash, so
    // "/jpk-client HTTP" precedes "/jpk-client/Status". The lists must be equal, so a page
    // requested twice would fail too.
    zadania.sort();
    EXPECT_EQ(zadania, (QStringList{QStringLiteral("GET /jpk-client HTTP/1.1"), QStringLiteral("GET /jpk-client/Status HTTP/1.1"),
                                    QStringLiteral("GET /read-file HTTP/1.1")}));
    for (TwoxEdge* e : {w->edgeWysylanie, w->edgeUPO, w->edgeWeryfikacja}) {
        EXPECT_FALSE(e->Settings.HostObjectsAllowed) << e->objectName().toStdString();
        EXPECT_FALSE(e->Settings.WebMessages) << e->objectName().toStdString();
        ASSERT_NE(e->View(), nullptr);
        EXPECT_FALSE(e->HasChannel()) << "a remote page gets no web channel";
    }
    EXPECT_TRUE(w->edgeWysylanie->Settings.DefaultScriptDialogs);
    EXPECT_EQ(QDir::currentPath(), folder) << "showing the sending tab leaves the current folder alone";
}

TEST_F(OknaJPKPoStarcie, SalesRegisterListsTheTabsDocumentsAndColoursNips)
{
    const TDateTime dzien = EncodeDateTime(2025, 10, 15);
    // The period is set on the main window's bar before the register is opened; the test sets none
    // on the register itself.
    okno->belka->SetTypOkresu(tzMiesiac);
    okno->belka->SetDataOd(EncodeDateTime(2025, 10, 1));
    okno->belka->SetDataDo(EncodeDateTime(2025, 10, 31));
    auto dodaj = [&](const char* numer, const char* nabywca, const char* nip, bool korekta) {
        auto* f = dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr));
        f->SetNumer(QString::fromUtf8(numer));
        f->SetDataWystawienia(dzien);
        f->SetDataSprzedazy(dzien);
        f->SetKorekta(korekta);
        f->Nabywca()->SetFirma(QString::fromUtf8(nabywca));
        f->Nabywca()->SetNIP(QString::fromLatin1(nip));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Blacha"));
        t->SetIlosc(Currency::fromInt(1));
        t->SetCena(Currency::fromInt(100));
        t->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(t);
        // Comes after the line is added, marking the document's results as out of date. The line
        // is 1 x 100 at 23%, so net 100 and VAT 23.
        f->SetWynikiAktualne(false);
        BazaFaktur()->AddItem(f);
    };
    dodaj("FV 1/10/2025", "Kranich GmbH", "DE123456789", false);
    // A Polish NIP ends in a check digit, the weighted sum of the first nine modulo 11. Here the
    // sum is 230, which leaves 10, so no digit can match; for 5260250274 it is 169, which leaves
    // 4, the last digit.
    dodaj("FV 2/10/2025", "Błąd sp. j.", "1234567890", false);
    dodaj("FV 3/10/2025", "Żuraw sp. z o.o.", "5260250274", false);
    dodaj("FK 1/10/2025", "Żuraw sp. z o.o.", "5260250274", true);

    auto* r = zMenu<TeRejestrSprzedazy>(QStringLiteral("Rejestr sprzedaży"));
    ASSERT_NE(r, nullptr) << komunikaty().toStdString();
    // Tab and expected count: three invoices, one correction, all four, no receipts, all four
    // again. Tab 0 comes last so that the scheme and colour checks below run on the full list.
    const struct {
        int zakladka;
        int dokumentow;
    } zakladki[] = {{1, 3}, {2, 1}, {3, 4}, {4, 0}, {0, 4}};
    for (const auto& z : zakladki) {
        r->tc->setCurrentIndex(z.zakladka);
        QCoreApplication::processEvents();
        EXPECT_EQ(r->Lista().Count(), z.dokumentow) << z.zakladka;
    }
    // the fiscal schemes under their headers after the grid's own "Lp"; the counts sum in the footer
    QStringList naglowki;
    for (int c = 0; c < 5; ++c)
        naglowki << r->sgSchematy->GetCellText(c, 0, true);
    EXPECT_EQ(naglowki, (QStringList{QStringLiteral("LP"), QStringLiteral("LITERA"), QStringLiteral("SCHEMAT FISKALNY"),
                                     QStringLiteral("ILOŚĆ"), QStringLiteral("A 23%")}));
    EXPECT_EQ(r->sgSchematy->GetColumnHeader(r->sgSchematy->ColCount() - 1), QStringLiteral("Brutto"));
    // The footer is the grid's last row, outside FirstDataRow to LastDataRow, so it is compared
    // with the sum and not added to it. The check for more than 0 keeps an empty grid from passing
    // as 0 equal to 0.
    qint64 ile = 0;
    for (int w = r->sgSchematy->FirstDataRow(); w <= r->sgSchematy->LastDataRow(); ++w)
        ile += r->sgSchematy->GetCellText(3, w, true).toLongLong();
    EXPECT_GT(ile, 0);
    EXPECT_EQ(r->sgSchematy->GetCellText(3, r->sgSchematy->RowCount() - 1, true), QString::number(ile));
    // the NIP cell of each row: EU blue, wrong yellow, valid Polish plain
    QMap<QString, QColor> kolory;
    for (int i = 0; i < r->Lista().Count(); ++i) {
        auto* d = dynamic_cast<TFaktura*>(r->Lista().GetItem(i));
        QColor tlo, pismo;
        bool pogrub = false;
        QFont font;
        // The colour handler is called directly for column 7, with no painting. tlo starts as an
        // invalid QColor, so a background the handler leaves alone stays invalid, which is how the
        // plain cell is recognised.
        r->sgR->OnGetCellColor3(r->sgR, d, 7, false, tlo, pismo, pogrub, font);
        kolory[d->Numer()] = tlo;
    }
    EXPECT_EQ(kolory.value(QStringLiteral("FV 1/10/2025")), QColor(0xC5, 0xE6, 0xFE));
    EXPECT_EQ(kolory.value(QStringLiteral("FV 2/10/2025")), QColor(0xFF, 0xD6, 0x4A));
    EXPECT_FALSE(kolory.value(QStringLiteral("FV 3/10/2025")).isValid());
    // a grid with documents always has a current row: the empty receipts tab has none, and the
    // print preview says so instead of opening
    r->tc->setCurrentIndex(4);
    QCoreApplication::processEvents();
    pudelka.clear();
    EXPECT_THROW(r->PodgladWydrukuClick(), EAbort);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zaznacz dokument w tabeli."))) << komunikaty().toStdString();

    auto* p = zMenu<TePodpis>(QStringLiteral("Podpis elektroniczny"));
    ASSERT_NE(p, nullptr) << komunikaty().toStdString();
    // The dash stands for no certificate chosen; signing in that state must stop with a message.
    EXPECT_EQ(p->lbWybrany->text(), QStringLiteral("-"));
    EXPECT_THROW(p->bPodpiszClick(), EAbort);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie wybrano certyfikatu!")));
}

} // namespace
