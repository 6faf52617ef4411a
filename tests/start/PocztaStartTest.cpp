// The paper post as the program runs it, offscreen through its own start on a fresh identity:
// "Poczta / Poczta papierowa" takes a roll of R numbers, a new book gets an item from an invoice
// with its fee and a number from the pool, the book prints to PDF and the item writes its GLS
// line; the item's status is asked once of the post's tracking service (a local stand-in);
// "Poczta / Korespondencja" registers an outgoing entry and puts it on the book.
#include "GlowneOknoWTescie.h"
#include "LocalPeer.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "mail/woxChilkat.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/ui/TeKorespondencje.h"
#include "modules/office/ui/TePoczta_Papierowa.h"
#include "modules/office/wox_dm_Poczta.h"
#include "modules/office/woxPocztaNumery.h"
#include "modules/office/woxSledzeniePP.h"
#include "platform/CodePages.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxWzorce.h"
#include "shell/woxSlowniki.h"
#include "store/woxBazaX1.h"
#include "platform/MessageBoxes.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <algorithm>

namespace {

// Answers each modal window of the given class once it shows, in the order given.
class OdpowiedzOknuPoczty {
public:
    // Steps are kept by window class name and used once. Two steps for the same class run in the
    // order they were added. A running step may add more, because it has already been taken off
    // the list, and that is how the tests script windows opened from other windows.
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    // A modal window blocks its caller in a nested event loop, so the answers have to come from a
    // timer that fires inside that loop. The timer is a member, so polling ends when this object
    // goes out of scope; the tests use short blocks to keep one script from touching later
    // windows.
    OdpowiedzOknuPoczty()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // a box made again may stand where a closed one stood: only a live one counts as answered
            const bool juz = std::any_of(obsluzone_.cbegin(), obsluzone_.cend(), [w](const QPointer<QWidget>& p) { return p == w; });
            // A window stays the active one while its step runs, and the timer keeps firing every
            // 5 ms. Without the check for windows already handled, the same window would take the
            // next step of its class or be rejected as unexpected.
            if (!w || !w->isVisible() || juz)
                return;
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    obsluzone_ << w;
                    // The step is posted instead of called here, since Qt does not deliver a
                    // timer's event again while its handler is still running: a step that opened a
                    // further window would leave that one without an answer. With the window as
                    // context, the call is dropped if the window is destroyed first.
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
            // A dialog with no step waiting is noted and rejected, so that the test fails on the
            // recorded class name instead of hanging in the dialog's event loop.
            if (auto* d = qobject_cast<QDialog*>(w)) {
                obsluzone_ << w;
                nieoczekiwane << QString::fromLatin1(w->metaObject()->className());
                QTimer::singleShot(0, d, [d] { d->reject(); });
            }
        });
        timer_.start();
    }
    // A step stops counting when it is taken for a window, not when it has finished. Zero
    // therefore means that each expected window appeared.
    int Pozostalo() const { return int(kroki_.size()); }
    QStringList nieoczekiwane;

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QList<QPointer<QWidget>> obsluzone_;
    QTimer timer_;
};

// Menu texts carry "&" before their shortcut letter, so it is removed before comparing: "&Poczta"
// matches "Poczta". The result is null both when the menu path does not exist and when triggering
// it leaves no child window of type T.
template <class T> T* pocztaOtworz(TeMain_WOX& okno, const QString& gora, const QString& pozycja)
{
    for (QAction* a : okno.MainMenu1->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == gora && a->menu())
            for (QAction* b : a->menu()->actions())
                if (QString(b->text()).remove(QLatin1Char('&')) == pozycja) {
                    b->trigger();
                    // Lets events posted by the menu action run before the window is looked up.
                    QCoreApplication::processEvents();
                    return okno.findChild<T*>();
                }
    return nullptr;
}

// Ready-made step for a pick list. The first row is enough because the tests arrange the data so
// that any row offered will do, or there is a single one.
void pocztaWybierzPierwszy(QWidget* w)
{
    auto* d = qobject_cast<TePickDlg*>(w);
    if (!d)
        return;
    d->lb->setCurrentRow(0);
    d->accept();
}

// Waits up to 30 seconds and returns what the program wrote to its standard output. A program that
// fails to start gives an empty text, which then fails the caller's checks on the content.
QString pocztaUruchom(const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs the program with a temporary folder as its program folder, named through WOX_PROGRAM_DIR.
// Each test gets its own start, so the number pool and the books begin empty.
class PocztaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    PocztaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Poczta Żuraw"), QStringLiteral("Poczta Żuraw sp. z o.o.")) {}
    void SetUp() override
    {
        // the price list and the book template sit in the program folder, as shipped
        program_ = testenv::makeDir(QStringLiteral("program-poczty")) + QLatin1Char('/');
        for (const char* plik : {"standardowy_cennik_pocztowy.wox", "wzorzec_zbiorowka_pocztowa.wox"})
            QFile::copy(QStringLiteral(WOX_DANE_POCZTY "/") + QString::fromLatin1(plik), program_ + QString::fromLatin1(plik));
        // The variable has to be set before the base class starts the program, and the template
        // files have to be in the folder by then. WoxFilesEnd comes between the two, ahead of the
        // new start.
        qputenv("WOX_PROGRAM_DIR", program_.toUtf8());
        WoxFilesEnd();
        GlowneOknoNaNowejTozsamosci::SetUp();
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the variable is removed to keep later
        // tests from inheriting this folder.
        qunsetenv("WOX_PROGRAM_DIR");
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    // Agrees to the two questions about R numbers and refuses others. Prefixes are compared
    // because the text goes on after them, for example with the number being offered.
    bool odpowiedz(const QString& tresc) override
    {
        return tresc.startsWith(QStringLiteral("Czy wprowadzić nowe numery R?")) || tresc.startsWith(QStringLiteral("Czy chcesz wykorzystać numer"));
    }
    QString program_;
};

} // namespace

// One long scenario whose parts build on each other: the pool feeds the item, the item is printed,
// exported and tracked, and the same book takes the second item at the end. Assertions stop the
// run where a later part could not work without the result.
TEST_F(PocztaPoStarcie, ZbiorowkaZFakturyDrukGLSStatusIKorespondencja)
{
    auto* poczta = pocztaOtworz<TePoczta_Papierowa>(*okno, QStringLiteral("Poczta"), QStringLiteral("Poczta papierowa"));
    ASSERT_NE(poczta, nullptr) << komunikaty().toStdString();

    // a roll of three parcel numbers
    {
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* b) {
            auto* box = qobject_cast<TeWoxInputBox*>(b);
            // The eleventh digit gives the kind of item, here 3 for a parcel, and the last eight
            // are the serial. Serials 00000001 to 00000003 make the three numbers expected in the
            // pool below.
            box->eInput[0]->setText(QStringLiteral("0015900773300000001"));
            box->eInput[1]->setText(QStringLiteral("0015900773300000003"));
            box->bGotoweClick();
        });
        // the program's questions go to the scripted message interface
        ScriptedMessages::instance().answer({true});
        // The input box opens inside NowaPulaNumerow and is filled in by the step above, so the
        // step and the scripted answer must be in place before this call.
        RunHandler([poczta] {
            NowaPulaNumerow();
            poczta->Refill();
        });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(IleNumerowWPuli(kPrzesylkaPaczka), 3) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Po dodaniu jest: 3"))) << komunikaty().toStdString();
    EXPECT_TRUE(poczta->lbPulaNumerow->text().contains(QStringLiteral("Paczki zwykłe 3")));

    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/3/2026"));
    f->SetDataWystawienia(Date());
    f->SetDataSprzedazy(Date());
    f->Nabywca()->SetFirma(QStringLiteral("Kupiec Żółkiewski"));
    f->Nabywca()->SetAdres(QStringLiteral("Długa 5"));
    f->Nabywca()->SetKod(QStringLiteral("00-950"));
    f->Nabywca()->SetMiasto(QStringLiteral("Warszawa"));
    auto* t = new TTowar(0, f);
    t->SetNazwa(QStringLiteral("Pralka"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(100));
    t->SetStawkaVAT(Currency::fromInt(23));
    f->DodajPozycje(t);
    // The invoice has to be in the store before the book window looks for one. It is the single
    // invoice there, so picking the first row finds it.
    BazaFaktur()->AddItem(f);

    // a new book with an item from the invoice, its fee looked up and a number from the pool
    {
        OdpowiedzOknuPoczty odp;
        // The windows nest: the book opens a pick list for the invoice, then the item's window,
        // which opens a second pick list for the number. Inner steps are added as their parent
        // window runs. Capturing the helper by reference works because bNowyClick returns after
        // these windows have closed.
        odp.Dodaj("TeZbiorowka", [&odp](QWidget* w) {
            auto* zb = qobject_cast<TeZbiorowka*>(w);
            odp.Dodaj("TePickDlg", pocztaWybierzPierwszy);
            odp.Dodaj("TeZbiorowka_Pozycja", [&odp](QWidget* w2) {
                auto* poz = qobject_cast<TeZbiorowka_Pozycja*>(w2);
                odp.Dodaj("TePickDlg", pocztaWybierzPierwszy);
                ScriptedMessages::instance().answer({true});
                RunHandler([poz] { poz->bWstawNumerClick(); });
                RunHandler([poz] { poz->bGotoweClick(); });
            });
            RunHandler([zb] { zb->bWstawFaktureClick(); });
            RunHandler([zb] { zb->bGotoweClick(); });
        });
        RunHandler([poczta] { poczta->bNowyClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaZbiorowek()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TZbiorowka*>(BazaZbiorowek()->GetItem(0));
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->Numer().isEmpty());
    ASSERT_EQ(z->IlePozycji(), 1);
    TPozycjaZbiorowki* p = z->Pozycja(0);
    EXPECT_TRUE(p->Paczka());
    // 155 tenths is 15.5 zł, written in whole units of the currency's scale so that no
    // floating-point value is involved. The same fee is looked for in the printout as "15,50".
    EXPECT_EQ(p->Oplata(), Currency::fromUnits(155 * Currency::Scale / 10)) << komunikaty().toStdString();
    EXPECT_EQ(p->Produkt(), QStringLiteral("Paczka pocztowa ekonomiczna"));
    EXPECT_TRUE(NumerRTypu(p->NumerR(), kPrzesylkaPaczka)) << p->NumerR().toStdString();
    // Taking a number has effects in three places: it is written to the item and to the source
    // invoice, and the pool moves from 3 free to 2 free and 1 used.
    EXPECT_EQ(f->NrListuPrzewozowego(), p->NumerR());
    EXPECT_EQ(IleNumerowWPuli(kPrzesylkaPaczka), 2);
    EXPECT_EQ(IleNumerowWykorzystanych(), 1);

    // the book printed from its template to PDF
    const QString wydruk = testenv::makeDir(QStringLiteral("zbiorowka")) + QStringLiteral("/zbiorówka.pdf");
    // This is a reference to the shared print state, so the settings must be made before the print
    // call that reads them. They send the output to the named PDF file and skip the question.
    TStanWydruku& stan = StanWydruku();
    stan.Podglad = true;
    stan.WyjsciePDF = true;
    stan.PlikPDF = wydruk;
    stan.PominPytanie = true;
    ASSERT_TRUE(z->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    ASSERT_TRUE(QFile::exists(wydruk));
    // The content is checked where pdftotext is installed; elsewhere the test settles for the
    // file's existence. The "-" argument sends the text to standard output, where pocztaUruchom
    // collects it.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString tekst = pocztaUruchom(QStringLiteral("pdftotext"), {wydruk, QStringLiteral("-")});
        EXPECT_TRUE(tekst.contains(QStringLiteral("Kupiec"))) << tekst.toStdString();
        // Positions count from 0, so this takes digits 11 to 19: from 0015900773300000001 it is
        // 300000001, the kind digit and the serial.
        EXPECT_TRUE(tekst.contains(p->NumerR().mid(10, 9))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("15,50"))) << tekst.toStdString();
    }

    // the item's GLS line
    {
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* b) { qobject_cast<TeWoxInputBox*>(b)->bGotoweClick(); });
        RunHandler([p] { p->ZapiszDoPlikuGLS(); });
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    QFile gls(TPozycjaZbiorowki::PlikGLS(Date()));
    ASSERT_TRUE(gls.open(QIODevice::ReadOnly)) << gls.fileName().toStdString();
    // The file is decoded as Windows-1250; read as UTF-8, the Polish letters in the buyer's name
    // would not match the check below.
    const QString linia = platform::decode(gls.readAll(), platform::CodePage::Windows1250).trimmed();
    // Splitting keeps empty fields, so 22 parts mean exactly 21 separators, whether or not the
    // fields between them are filled.
    EXPECT_EQ(linia.split(QLatin1Char('^')).size(), 22) << linia.toStdString();
    EXPECT_TRUE(linia.contains(QStringLiteral("^Kupiec Żółkiewski^")));
    // The postal code was entered as 00-950 and is written without its hyphen.
    EXPECT_TRUE(linia.contains(QStringLiteral("^00950^")));

    // tracking: the post's service (its stand-in on 127.0.0.1) asked once for the item, its
    // consignment's data and events shown
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (!python.isEmpty() && !openssl.isEmpty()) {
        // the service is asked over HTTPS only: the stand-in gets a throw-away certificate the
        // transport is told to trust
        const QString folder = testenv::makeDir(QStringLiteral("sledzenie"));
        const QString log = folder + QStringLiteral("/zapytania.jsonl");
        const QString cert = folder + QStringLiteral("/cert.pem");
        const QString key = folder + QStringLiteral("/cert.key");
        QProcess certyfikat;
        certyfikat.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // The exit code has a meaning only after a normal exit, so the exit status is tested
        // before it.
        ASSERT_TRUE(certyfikat.waitForFinished(60000) && certyfikat.exitStatus() == QProcess::NormalExit && certyfikat.exitCode() == 0);
        testpeer::LocalProcess usluga;
        quint16 port = 0;
        // The arguments are built by a function because the port is not known until one is chosen.
        // The chosen port comes back in the last argument and goes into the service address below.
        ASSERT_TRUE(usluga.startOnFreePort(
            python,
            [&](quint16 port) {
                return QStringList{QStringLiteral(WOX_SOURCE_DIR "/tests/modules/data/sledzenie_peer.py"), QString::number(port), log,
                                   cert, key};
            },
            port))
            << usluga.output().toStdString();
        ChilkatCaFile = cert;
        // A failed assertion returns from the test at once, so a plain reset at the end of the
        // block could be passed over. The destructor clears the trusted certificate path on that
        // way out too.
        struct ZaufanieDoKonca {
            ~ZaufanieDoKonca() { ChilkatCaFile.clear(); }
        } zaufanie;
        UstawAdresSledzeniaPP(QStringLiteral("https://127.0.0.1:%1/Sledzenie/services/Sledzenie").arg(port));
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TeZbiorowka", [p](QWidget* w) {
            auto* zb = qobject_cast<TeZbiorowka*>(w);
            zb->sg->SelectObject(p);
            RunHandler([zb] { zb->bStatusPPClick(); });
            // The second click is deliberate: the log read below must hold one request line, so
            // asking again for the same item must not reach the service a second time.
            RunHandler([zb] { zb->bStatusPPClick(); });
            // The window is closed by rejecting it, as it was opened here just to ask for the
            // status.
            zb->reject();
        });
        RunHandler([z] { z->EdytujProsto(); });
        EXPECT_EQ(odp.Pozostalo(), 0);
        QFile zapytania(log);
        ASSERT_TRUE(zapytania.open(QIODevice::ReadOnly));
        const QByteArray zapisane = zapytania.readAll();
        EXPECT_EQ(zapisane.count('\n'), 1) << zapisane.toStdString();
        EXPECT_TRUE(zapisane.contains(p->NumerR().toUtf8())) << zapisane.toStdString();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Numer przesyłki: ") + p->NumerR())) << komunikaty().toStdString();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("2026-06-12 12:05  Doręczenie, UP Łódź 5"))) << komunikaty().toStdString();
    }

    // an outgoing entry of the log goes on the book
    auto* dziennik = pocztaOtworz<TeKorespondencje>(*okno, QStringLiteral("Poczta"), QStringLiteral("Korespondencja"));
    ASSERT_NE(dziennik, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TeKorespondencja", [](QWidget* w) {
            auto* k = qobject_cast<TeKorespondencja*>(w);
            k->mTresc->setPlainText(QStringLiteral("Wezwanie do zapłaty"));
            RunHandler([k] { k->bGotoweClick(); });
        });
        RunHandler([dziennik] { dziennik->bNowaClick(true); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaKorespondencji()->Count(), 1) << komunikaty().toStdString();
    auto* k = dynamic_cast<TKorespondencja*>(BazaKorespondencji()->GetItem(0));
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Numer().startsWith(QStringLiteral("Kor-W/"))) << k->Numer().toStdString();
    EXPECT_EQ(k->Tresc(), QStringLiteral("Wezwanie do zapłaty"));
    // The entry was added after the list window opened, so the grid is refilled before the entry
    // is selected in it.
    dziennik->Refill();
    dziennik->sg->SelectObject(k);
    {
        // The first pick list offers the book made earlier, the single one in the store, and the
        // item's window that follows is accepted as it was filled in.
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TePickDlg", pocztaWybierzPierwszy);
        odp.Dodaj("TeZbiorowka_Pozycja", [](QWidget* w) {
            auto* poz = qobject_cast<TeZbiorowka_Pozycja*>(w);
            RunHandler([poz] { poz->bGotoweClick(); });
        });
        RunHandler([dziennik] { dziennik->bDoZbiorowkiClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    ASSERT_EQ(z->IlePozycji(), 2) << komunikaty().toStdString();
    EXPECT_TRUE(k->ByloNaZbiorowce());
    EXPECT_EQ(k->ZbiorowkaNumer(), z->Numer());
    // The position counts from 1 while Pozycja counts from 0, so position 2 is the same item as
    // Pozycja(1) below.
    EXPECT_EQ(k->PozycjaNaZbiorowce(), 2);
    EXPECT_EQ(k->Oplata(), z->Pozycja(1)->Oplata());
    EXPECT_EQ(z->Pozycja(1)->NrTransakcji(), k->Numer());
}

// A roll typed as the dialog's preset invites (the serial right after "0015900773") is refused
// in the error box with the reason: its numbers could never be given. A roll of registered-letter numbers gives a
// letter of a new book its number from the pool, and the counters follow; a parcel asked for a
// number while the pool holds only letters' numbers hears why none is offered.
TEST_F(PocztaPoStarcie, PulaNumerowListowDlaListuPoleconego)
{
    auto* poczta = pocztaOtworz<TePoczta_Papierowa>(*okno, QStringLiteral("Poczta"), QStringLiteral("Poczta papierowa"));
    ASSERT_NE(poczta, nullptr) << komunikaty().toStdString();
    // Types in a roll and accepts it, then refills the window so that its counter label follows.
    // It is for rolls expected to pass the input box: one box is answered, and yes is queued for
    // the program's question.
    auto rolka = [poczta](const char* od, const char* do_) {
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TeWoxInputBox", [od, do_](QWidget* b) {
            auto* box = qobject_cast<TeWoxInputBox*>(b);
            box->eInput[0]->setText(QString::fromLatin1(od));
            box->eInput[1]->setText(QString::fromLatin1(do_));
            box->bGotoweClick();
        });
        ScriptedMessages::instance().answer({true});
        RunHandler([poczta] {
            NowaPulaNumerow();
            poczta->Refill();
        });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    };
    // a refused roll says why in the error box and ends: no second box, nothing added
    {
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* b) {
            auto* box = qobject_cast<TeWoxInputBox*>(b);
            // Here the eleventh digit is 0, which is neither the 3 of the parcel roll nor the 1 of
            // the letter roll below.
            box->eInput[0]->setText(QStringLiteral("0015900773000000001"));
            box->eInput[1]->setText(QStringLiteral("0015900773000000003"));
            box->bGotoweClick();
        });
        // Messages from earlier are dropped so that the search through the shown ones below meets
        // those of this attempt.
        ScriptedMessages::instance().clear();
        RunHandler([poczta] {
            NowaPulaNumerow();
            poczta->Refill();
        });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
        // A second input box would find no step waiting and be listed here, so an empty list shows
        // that the refusal ended the command.
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Jedenasta cyfra numeru R to typ przesyłki"))) << komunikaty().toStdString();
    bool bladJakoBlad = false;
    // Finding the text is not enough: at least one message must carry it and be of the error kind
    // as well.
    for (const auto& r : ScriptedMessages::instance().shown)
        bladJakoBlad |= r.kind == platform::MessageKind::Error && r.text.contains(QStringLiteral("Jedenasta cyfra"));
    EXPECT_TRUE(bladJakoBlad);
    EXPECT_EQ(IleNumerowWPuli(kPrzesylkaList), 0);
    // mended, the roll goes in
    rolka("0015900773100000001", "0015900773100000003");
    EXPECT_EQ(IleNumerowWPuli(kPrzesylkaList), 3) << komunikaty().toStdString();
    // another roll of the same numbers adds none
    rolka("0015900773100000001", "0015900773100000003");
    // The count stays at 3 instead of growing to 6, because numbers already in the pool are not
    // added twice.
    EXPECT_EQ(IleNumerowWPuli(kPrzesylkaList), 3) << komunikaty().toStdString();
    EXPECT_TRUE(poczta->lbPulaNumerow->text().contains(QStringLiteral("Listy R 3"))) << poczta->lbPulaNumerow->text().toStdString();

    // Filled in from inside the nested windows and compared after these have closed, when the
    // labels can no longer be read.
    QString licznikiPrzed, licznikiPo;
    {
        OdpowiedzOknuPoczty odp;
        odp.Dodaj("TeZbiorowka", [&odp, &licznikiPrzed, &licznikiPo](QWidget* w) {
            auto* zb = qobject_cast<TeZbiorowka*>(w);
            odp.Dodaj("TeZbiorowka_Pozycja", [&odp, &licznikiPrzed, &licznikiPo](QWidget* w2) {
                auto* poz = qobject_cast<TeZbiorowka_Pozycja*>(w2);
                // The address is typed into the record behind the window's frame, as this item is
                // made empty and not from an invoice. That is also why a single pick list, the one
                // for the number, is scripted here.
                TDane* d = poz->frame->Dane();
                d->SetFirma(QStringLiteral("Jan Nowak"));
                d->SetAdres(QStringLiteral("Długa 5"));
                d->SetKod(QStringLiteral("00-950"));
                d->SetMiasto(QStringLiteral("Warszawa"));
                licznikiPrzed = poz->lbWolneNumery->text();
                odp.Dodaj("TePickDlg", pocztaWybierzPierwszy);
                ScriptedMessages::instance().answer({true});
                RunHandler([poz] { poz->bWstawNumerClick(); });
                // Read right after the number is taken, with no refresh in between, so the click
                // itself must have updated the label.
                licznikiPo = poz->lbWolneNumery->text();
                RunHandler([poz] { poz->bGotoweClick(); });
            });
            RunHandler([zb] { zb->bNowaPozycjaClick(); });
            RunHandler([zb] { zb->bGotoweClick(); });
        });
        RunHandler([poczta] { poczta->bNowyClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Nie ma żadnych numerów do wykorzystania!"))) << komunikaty().toStdString();
    ASSERT_EQ(BazaZbiorowek()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TZbiorowka*>(BazaZbiorowek()->GetItem(0));
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->IlePozycji(), 1);
    TPozycjaZbiorowki* p = z->Pozycja(0);
    // Nothing in the script chose the kind of item, so this also checks that a new item starts as
    // a letter and draws a letter's number.
    EXPECT_FALSE(p->Paczka());
    EXPECT_TRUE(NumerRTypu(p->NumerR(), kPrzesylkaList)) << p->NumerR().toStdString();
    EXPECT_EQ(licznikiPrzed, QStringLiteral("Listy R 3 · Paczki zwykłe 0 · Numery wykorzystane 0"));
    EXPECT_EQ(licznikiPo, QStringLiteral("Listy R 2 · Paczki zwykłe 0 · Numery wykorzystane 1"));
    // The main window's label is refreshed by Refill, so it is called before the used count is
    // checked.
    poczta->Refill();
    EXPECT_TRUE(poczta->lbPulaNumerow->text().contains(QStringLiteral("Numery wykorzystane 1"))) << poczta->lbPulaNumerow->text().toStdString();

    // a parcel meets a pool of letters' numbers: no number, and the reason
    ScriptedMessages::instance().clear();
    QString numer;
    // No window helper is active here, because the refusal is expected before a pick list would
    // open. The 2 in the message is the three numbers loaded less the one given to the letter.
    RunHandler([&numer] { numer = WybierzNumerZPuli(kPrzesylkaPaczka); });
    EXPECT_TRUE(numer.isEmpty());
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ta przesyłka jest paczką, a w puli są tylko numery listów poleconych: 2.")))
        << komunikaty().toStdString();
}
