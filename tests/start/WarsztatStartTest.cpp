// The workshop as the program runs it, offscreen through its own start on a fresh identity: a
// vehicle and a finished repair order for it, the KSeF invoice window "Faktura do zlecenia"
// refusing an unfinished order, keeping "Gotowe" off until the XML is inspected and issuing the
// invoice with the order's payment form and due date; the invoice shows the order's vehicle and
// its FA(3) passes the official schema. The client's SMS reaches the local SMS gateway peer.
// The main road from the main window: "Warsztat / Zlecenia", an order for a vehicle recorded in
// the picker, its lines, finishing, the KSeF invoice and the print to PDF.
#include "GlowneOknoWTescie.h"
#include "LocalPeer.h"
#include "OknaModalneWTescie.h"
#include "PrzegladOkien.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "ZleceniaWTescie.h"

#include "core/WoxFiles.h"
#include "core/woxCompress.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "mail/Smeskom.h"
#include "platform/Registry.h"
#include "printing/ui/woxWydruk.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxWysylkaKSEF.h"
#include "modules/workshop/ui/TePojazd.h"
#include "modules/workshop/ui/TePojazd_Wybierz.h"
#include "modules/workshop/ui/TeWarsztat_Grafik.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/ui/TeZlecenie.h"
#include "modules/workshop/ui/TeZlecenie_Faktura.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"
#include "ui/woxMegaInputBox.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QImage>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The workshop menu's item of that caption.
QAction* warsztatMenu(TeMain_WOX& okno, const QString& pozycja)
{
    // The search goes on after a match, so with two equal captions the later one is returned; null
    // means the menu has no such item.
    QAction* znaleziona = nullptr;
    for (QAction* a : okno.MainMenu1->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Warsztat") && a->menu())
            for (QAction* b : a->menu()->actions())
                if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                    znaleziona = b;
    return znaleziona;
}

// Brings the program up step by step with an identity of its own but without a main window. Tests
// that need the main window and its menu use WarsztatZMenu further down; tests here that open
// program windows replace the hooks which ask for a main window.
class WarsztatPoStarcie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called here and again in TearDown, so numbering state kept in the process does not pass
        // from one test to the next.
        ZapomnijNumerowania();
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        // Messages raised while the program was being prepared must not count as messages of the
        // test.
        ScriptedMessages::instance().clear();
        const QString nazwa = QStringLiteral("Warsztat Żółwik");
        TDane firma;
        // The company gets a full address and tax number because it becomes the seller on the
        // invoices, and the FA(3) check needs them.
        firma.SetFirma(QStringLiteral("Warsztat Żółwik sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        firma.SetAdres(QStringLiteral("Mechaników 3"));
        firma.SetKod(QStringLiteral("82-300"));
        firma.SetMiasto(QStringLiteral("Elbląg"));
        // A fatal failure in SetUp makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        // Registration is repeated once the identity exists and its name is set; the first call
        // above ran before either was true.
        ZarejestrujProgram();
    }
    void TearDown() override
    {
        // The identity is released first, while the application object is still there, and the
        // application and the packages follow.
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        ScriptedMessages::instance().clear();
        WoxFilesEnd();
    }
};

// Adds one line of quantity 1 at 23 % VAT to the given list. The list decides whether the line
// counts among the order's parts or its services, so usluga has to agree with it: false with
// GetCzesci(), true with GetUslugi(). With net prices, cena 100 gives a line of 100 net.
TTowar* wspLinia(TWarsztat& z, TWoxList* l, const QString& nazwa, int cena, bool usluga)
{
    auto* t = new TTowar(0, &z);
    t->SetNazwa(nazwa);
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(cena));
    t->SetStawkaVAT(Currency::fromInt(23));
    t->SetUsluga(usluga);
    t->Setjm(QStringLiteral("szt"));
    l->Add(t);
    return t;
}

// The text content of an XML document, each element's text on a line of its own: the
// serializer may write characters outside ASCII as character references, the reader gives
// them back as the text they stand for.
QString tekstXML(const QString& xml)
{
    // atEnd() also turns true on a parse error, so malformed XML ends the loop with the text
    // gathered up to that point. Whitespace between elements is left out.
    QXmlStreamReader r(xml);
    QStringList teksty;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::Characters && !r.isWhitespace())
            teksty << r.text().toString();
    return teksty.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(WarsztatPoStarcie, FakturaKSEFDoZleceniaDlaPojazdu)
{
    // Both window classes have to be registered by name, since the program opens them through the
    // registry.
    EXPECT_TRUE(FormaKlasy(QStringLiteral("TeZlecenia")));
    EXPECT_TRUE(FormaKlasy(QStringLiteral("TePojazd_Wybierz")));
    auto* p = new TPojazd();
    p->SetNumerRej(QStringLiteral("EL 4711K"));
    p->SetMarka(QStringLiteral("Škoda"));
    p->SetModel(QStringLiteral("Octavia"));
    p->SetRokProdukcji(2018);
    p->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    p->Dane()->SetNIP(QStringLiteral("7740001454"));
    p->Dane()->SetAdres(QStringLiteral("Łąkowa 5"));
    p->Dane()->SetKod(QStringLiteral("82-300"));
    p->Dane()->SetMiasto(QStringLiteral("Elbląg"));
    BazaPojazdow()->AddItem(p);
    // The order takes its client from the vehicle's owner, which is why no client is filled in
    // here.
    auto* z = TWarsztat::CreateDlaPojazdu(p);
    z->SetNumer(QStringLiteral("W/1/2026"));
    // The prices passed to wspLinia below are net prices.
    z->SetCenyBrutto(false);
    z->Set_Przelewem(true);
    // Dates count in days: floor drops a time of day if there is one, and adding 14 gives the day
    // two weeks ahead.
    z->Set_TerminZaplaty(std::floor(Date()) + 14);
    wspLinia(*z, z->GetCzesci(), QStringLiteral("Klocki hamulcowe"), 100, false);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Wymiana klocków"), 80, true);
    BazaZlecenWarsztatowych()->AddItem(z);

    // an unfinished order: the refusal, no window
    EXPECT_FALSE(FakturaDoZlecenia(z));
    // Fatal, because last() below needs at least one message.
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Zlecenie musi być zakończone.")));
}

// "Sprawdź XML" shows the invoice's XML in the browser engine's window, which ends an offscreen
// process without a graphics backend: the test reads the same document where the window would
// show it. The send box is refused while the woxKSEF sender is not running and leaves nothing
// stored; without it the invoice is issued.
TEST_F(WarsztatPoStarcie, FakturaKSEFDoZleceniaWystawiona)
{

    // The same vehicle and order as in the previous test; what differs is that the order gets
    // finished below.
    auto* p = new TPojazd();
    p->SetNumerRej(QStringLiteral("EL 4711K"));
    p->SetMarka(QStringLiteral("Škoda"));
    p->SetModel(QStringLiteral("Octavia"));
    p->SetRokProdukcji(2018);
    p->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    p->Dane()->SetNIP(QStringLiteral("7740001454"));
    p->Dane()->SetAdres(QStringLiteral("Łąkowa 5"));
    p->Dane()->SetKod(QStringLiteral("82-300"));
    p->Dane()->SetMiasto(QStringLiteral("Elbląg"));
    BazaPojazdow()->AddItem(p);
    auto* z = TWarsztat::CreateDlaPojazdu(p);
    z->SetNumer(QStringLiteral("W/1/2026"));
    z->SetCenyBrutto(false);
    z->Set_Przelewem(true);
    z->Set_TerminZaplaty(std::floor(Date()) + 14);
    wspLinia(*z, z->GetCzesci(), QStringLiteral("Klocki hamulcowe"), 100, false);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Wymiana klocków"), 80, true);
    BazaZlecenWarsztatowych()->AddItem(z);
    // Lifts the refusal which the previous test checks, so the invoice window opens this time.
    z->SetZakonczone(true);

    // the visualisation panel's browser engine stays off here; the XML window is answered
    const auto wizualizacja = WizualizacjaKSEFHooks.UtworzWPanelu;
    // The hook's old value is kept above and put back as soon as the window has closed, ahead of
    // the assertions on the result.
    WizualizacjaKSEFHooks.UtworzWPanelu = nullptr;
    // the window runs in a started program: a refusal ends the action, not the process
    const auto glowneOkno = AppHooks.HasMainWindow;
    AppHooks.HasMainWindow = [] { return true; };
    // The destructor puts the hook back even when a fatal assertion leaves the test early, so
    // later tests in the process see the program's own function.
    struct PrzywrocGlowneOkno {
        std::function<bool()> dawne;
        ~PrzywrocGlowneOkno() { AppHooks.HasMainWindow = dawne; }
    } przywrocGlowneOkno{glowneOkno};
    // Checked before the view is replaced below; afterwards the test would see its own lambda
    // here.
    ASSERT_TRUE(TeZlecenie_Faktura::PokazXML) << "the program's start fills the XML view";
    QString xmlPokazany;
    const auto pokazXML = TeZlecenie_Faktura::PokazXML;
    // Saves the document to a file and reads it back as text. The lambda writes to a local by
    // reference; przywrocPokazXML is declared later than that local and so is destroyed earlier,
    // which takes the lambda out of the static before the string goes.
    TeZlecenie_Faktura::PokazXML = [&xmlPokazany](const TXMLFaktura& dokument) {
        const QString plik = testenv::makeDir(QStringLiteral("xml-zlecenia")) + QStringLiteral("/pokazany.xml");
        dokument.SaveToFile(plik);
        QFile xml(plik);
        if (xml.open(QIODevice::ReadOnly))
            xmlPokazany = QString::fromUtf8(xml.readAll());
    };
    struct PrzywrocPokazXML {
        std::function<void(const TXMLFaktura&)> dawny;
        ~PrzywrocPokazXML() { TeZlecenie_Faktura::PokazXML = dawny; }
    } przywrocPokazXML{pokazXML};
    // The window's state is collected in these locals and judged after the window has closed,
    // since a fatal assertion inside a callback would leave just the callback. The starting values
    // differ from the expected ones: poOdmowie begins at -1, so a step that was not reached cannot
    // pass for the expected 0 invoices.
    bool gotoweWylaczone = false;
    QString problem;
    QString forma;
    TDateTime termin = 0;
    QString odmowaWysylki;
    int poOdmowie = -1;
    TDateTime terminPoWyjsciu = 0;
    QImage ikonaZwykla, ikonaWysylki;
    // FakturaDoZlecenia blocks in the modal window's own event loop. The timer keeps firing inside
    // that loop and is the way in for the test: it looks for the window at 5 ms intervals.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The cast gives null for no window and for a window of another class. The property marks
        // a window already answered, so later ticks leave it alone.
        auto* w = qobject_cast<TeZlecenie_Faktura*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || !w->property("odpowiedziano").isNull())
            return;
        w->setProperty("odpowiedziano", true);
        // Read before the XML is inspected, when the button still has to be off.
        gotoweWylaczone = !w->bGotowe->isEnabled();
        problem = w->lbProblemWiz->isVisible() ? w->lbProblemWiz->text() : QString();
        // Deferred by one turn of the event loop, so the timer callback returns before the clicks
        // start. With w as the context object the call is dropped if the window is destroyed
        // first. The locals captured by reference outlive it, as FakturaDoZlecenia has not
        // returned yet.
        QTimer::singleShot(0, w, [w, &forma, &termin, &problem, &odmowaWysylki, &poOdmowie, &terminPoWyjsciu, &ikonaZwykla,
                                  &ikonaWysylki] {
            // Must come first: the inspection of the XML is what enables "Gotowe" for the clicks
            // below.
            w->bDaneXML->click();
            // With a problem shown there is nothing to issue. Rejecting the window lets the
            // blocked FakturaDoZlecenia return, and the failure text carries the reason.
            if (!problem.isEmpty()) {
                ADD_FAILURE() << problem.toStdString();
                w->reject();
                return;
            }
            // leaving the due-date edit hands the new date to the invoice the visualisation shows
            w->eTerminPlatnosci->SetDate(std::floor(Date()) + 21);
            // No focus leaves the edit in this test, so its signal is sent by hand. The invoice is
            // read back with 21 days, then the same two steps set it to 14 days, the value the
            // issued invoice has to carry.
            Q_EMIT w->eTerminPlatnosci->editingFinished();
            terminPoWyjsciu = w->Faktura() ? w->Faktura()->TerminPlatnosci() : 0;
            w->eTerminPlatnosci->SetDate(std::floor(Date()) + 14);
            Q_EMIT w->eTerminPlatnosci->editingFinished();
            // Taken before the send box is ticked; the second image after the tick has to differ.
            ikonaZwykla = w->bGotowe->icon().pixmap(16, 16).toImage();
            // the send box without the woxKSEF sender running: refused, nothing stored
            w->cbZapiszDoWysylki->click();
            ikonaWysylki = w->bGotowe->icon().pixmap(16, 16).toImage();
            // The message count before the click tells whether this click raised a message.
            // Without a new one odmowaWysylki stays empty and the checks on its text fail, instead
            // of passing on an older message.
            const qsizetype przed = ScriptedMessages::instance().shown.size();
            w->bGotowe->click();
            if (ScriptedMessages::instance().shown.size() > przed)
                odmowaWysylki = ScriptedMessages::instance().shown.last().text;
            // Counted right after the refusal, before the second click on "Gotowe" stores the
            // invoice.
            poOdmowie = BazaFaktur()->Count();
            // Clicking again unticks the box, so the next "Gotowe" issues the invoice without
            // sending it.
            w->cbZapiszDoWysylki->click();
            forma = w->eFormaPlatnosci->text();
            w->bGotowe->click();
            termin = w->Faktura() ? w->Faktura()->TerminPlatnosci() : 0;
            // Still visible means the invoice was not issued. The window is closed so that the
            // test can go on and report the messages.
            if (w->isVisible())
                w->reject();
        });
    });
    timer.start();
    ScriptedMessages::instance().clear();
    // The answers to the program's questions are queued before the window opens, because nobody
    // can give them while the call below blocks.
    ScriptedMessages::instance().answer({true, true, true, true, true, true, true, true, true, true});
    // Does not return until the window is closed; the clicking above happens during this call.
    const bool wystawiona = FakturaDoZlecenia(z);
    timer.stop();
    WizualizacjaKSEFHooks.UtworzWPanelu = wizualizacja;
    QStringList komunikaty;
    for (const auto& r : ScriptedMessages::instance().shown)
        komunikaty << r.text;
    ASSERT_TRUE(wystawiona) << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(gotoweWylaczone);
    EXPECT_EQ(forma, QStringLiteral("przelewem"));
    EXPECT_EQ(terminPoWyjsciu, std::floor(Date()) + 21);
    EXPECT_FALSE(ikonaZwykla.isNull());
    EXPECT_FALSE(ikonaWysylki.isNull());
    EXPECT_NE(ikonaZwykla, ikonaWysylki) << "the send box gives the button the send glyph";
    TFaktura* f = z->GetFaktura();
    ASSERT_NE(f, nullptr);
    // One invoice after two clicks on "Gotowe": the refused one added nothing.
    EXPECT_EQ(BazaFaktur()->Count(), 1);
    EXPECT_TRUE(z->WystawionoFakture());
    EXPECT_EQ(f->FormaPlatnosci(), QStringLiteral("przelewem"));
    EXPECT_EQ(f->TerminPlatnosci(), std::floor(Date()) + 14);
    EXPECT_TRUE(f->MaBycKSEF());
    // Make, model and year of production joined by spaces. The vehicle in
    // ZlecenieOdMenuDoFakturyIWydruku has no year typed, and its description ends with the model.
    EXPECT_EQ(f->OpisPojazdu(), QStringLiteral("Škoda Octavia 2018"));
    EXPECT_TRUE(odmowaWysylki.startsWith(QStringLiteral("Nie jest możliwe wystawienie faktury z wysyłką do KSEF.")))
        << odmowaWysylki.toStdString();
    EXPECT_TRUE(odmowaWysylki.contains(QStringLiteral("Musisz mieć uruchomiony program woxKSEF"))) << odmowaWysylki.toStdString();
    EXPECT_EQ(poOdmowie, 0) << "the refused send stores nothing";
    // the XML of the planned invoice was shown before issuing: the buyer and the order's lines
    EXPECT_TRUE(xmlPokazany.contains(QStringLiteral("<Podmiot2>")));
    for (const char* oczekiwany : {"Jan Kowalski", "Klocki hamulcowe", "Wymiana klocków"})
        EXPECT_TRUE(tekstXML(xmlPokazany).contains(QString::fromUtf8(oczekiwany))) << oczekiwany;
    // the issued invoice's FA(3) against the official schema, through its catalog, offline
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        QString blad;
        TXMLFaktura xml = BudujXMLKSEF(*f, blad);
        // A failed build shows as a document with nothing assigned, with the reason in blad.
        ASSERT_TRUE(xml.Przypisany()) << blad.toStdString();
        const QString plik = testenv::makeDir(QStringLiteral("fa3zlecenia")) + QStringLiteral("/faktura.xml");
        xml.SaveToFile(plik);
        const QString schematy = QStringLiteral(WOX_SOURCE_DIR "/data/schemas/fa3/");
        QProcess xmllint;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // xmllint finds the catalog through this variable. Together with --nonet, a schema import
        // which the catalog does not map to a local file is an error and not a download.
        env.insert(QStringLiteral("XML_CATALOG_FILES"), schematy + QStringLiteral("catalog.xml"));
        xmllint.setProcessEnvironment(env);
        // Validation errors go to standard error; merged, they reach the readAll() that explains a
        // failure.
        xmllint.setProcessChannelMode(QProcess::MergedChannels);
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                                 schematy + QStringLiteral("schemat_FA(3)_v1-0E.xsd"), plik});
        ASSERT_TRUE(xmllint.waitForFinished(60000));
        EXPECT_EQ(xmllint.exitCode(), 0) << QString::fromLocal8Bit(xmllint.readAll()).toStdString();
    }
    // a second attempt meets the refusal
    EXPECT_FALSE(FakturaDoZlecenia(z));
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Dla tego zlecenia już wystawiono fakturę!")));
}

TEST_F(WarsztatPoStarcie, SMSDoKlientaTrafiaDoBramki)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The gateway peer is a Python script, so without the interpreter the test is skipped and not
    // failed.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed: no local SMS gateway peer";
    const QString log = testenv::makeDir(QStringLiteral("sms")) + QStringLiteral("/requests.jsonl");
    // The port is picked before the peer starts, because the script, the start call and the
    // gateway address below have to agree on it.
    const quint16 port = testpeer::freeTcpPort();
    testpeer::LocalProcess bramka;
    ASSERT_TRUE(bramka.start(python, {QStringLiteral(WOX_SOURCE_DIR "/tests/mail/data/soap_peer.py"), QString::number(port), log}, port))
        << bramka.output().toStdString();
    // Sends the program's SMS traffic to the loopback address. The setting outlives the order
    // object and is cleared again after sending.
    UstawAdresBramkiSMS(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    ZapiszKodySMS(QStringLiteral("warsztat"), QStringLiteral("tajne"));

    // Built without a vehicle: the plate and the client's mobile number, which the message is sent
    // to, are set on the order itself.
    auto* z = new TWarsztat();
    z->SetNumer(QStringLiteral("W/5/2026"));
    z->SetNrRej(QStringLiteral("EL 4711K"));
    z->Klient()->SetFirma(QStringLiteral("Jan Kowalski"));
    z->Klient()->Setkomorka(QStringLiteral("600100200"));
    z->SetZakonczone(true);
    BazaZlecenWarsztatowych()->AddItem(z);

    // the SMS text is edited in the program's own box; the gateway's number box is confirmed
    QString tekstWOknie;
    QTimer timer;
    timer.setInterval(5);
    // WyslijSMS opens its windows one after another and blocks in them. Here the poll answers more
    // than one kind of window, with the property keeping a window from being answered twice.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* okno = QApplication::activeModalWidget();
        if (!okno || !okno->isVisible() || !okno->property("odpowiedziano").isNull())
            return;
        okno->setProperty("odpowiedziano", true);
        if (auto* b = qobject_cast<TeWoxInputBox*>(okno)) {
            // The proposed text is kept before the addition, so it can be compared with
            // StandardowySMS() and the addition looked for in the request.
            tekstWOknie = b->eInput[0]->text();
            b->eInput[0]->setText(tekstWOknie + QStringLiteral(" Zapraszamy jutro do 18:00."));
            QTimer::singleShot(0, b, [b] { b->bGotowe->click(); });
        } else if (auto* m = qobject_cast<TeWoxMegaInputBox*>(okno)) {
            QTimer::singleShot(0, m, [m] { m->bOK->click(); });
        } else if (auto* d = qobject_cast<QDialog*>(okno)) {
            // A dialog the test does not expect is cancelled, so WyslijSMS can return and the
            // messages can explain the failure.
            QTimer::singleShot(0, d, [d] { d->reject(); });
        }
    });
    timer.start();
    ScriptedMessages::instance().clear();
    const bool wyslany = z->WyslijSMS();
    timer.stop();
    QStringList komunikaty;
    for (const auto& r : ScriptedMessages::instance().shown)
        komunikaty << r.text;
    // Cleared before the first fatal assertion on the result, so a failed send does not leave the
    // test's address and codes to later tests.
    UstawAdresBramkiSMS(QString());
    ZapiszKodySMS(QString(), QString());
    ASSERT_TRUE(wyslany) << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(tekstWOknie, z->StandardowySMS());

    QFile plik(log);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QByteArray zapytania = plik.readAll();
    // The count of line breaks is the count of logged requests; one means the message was sent
    // once.
    ASSERT_EQ(zapytania.count('\n'), 1) << zapytania.toStdString();
    // the peer logs the SOAP body; the edited text and the number went in it
    const QString body = QJsonDocument::fromJson(zapytania.trimmed()).object().value(QStringLiteral("body")).toString();
    EXPECT_TRUE(body.contains(QStringLiteral("600100200")));
    EXPECT_TRUE(body.contains(QStringLiteral("Zapraszamy jutro do 18:00."))) << body.toStdString();
    // A piece of the proposed text beside the added sentence shows that the edit extended the
    // message and did not replace it.
    EXPECT_TRUE(body.contains(QStringLiteral("Zapraszamy po odbiór pojazdu"))) << body.toStdString();
}

TEST_F(WarsztatPoStarcie, ZlecenieDrukowaneDoPDFZeWzorcaProgramu)
{
    auto* z = new TWarsztat();
    z->SetNumer(QStringLiteral("W/6/2026"));
    z->SetNrRej(QStringLiteral("EL 4711K"));
    z->SetMarka(QStringLiteral("Škoda"));
    z->Klient()->SetFirma(QStringLiteral("Jan Kowalski"));
    // One part and two services, so the print has to number the two groups separately: services 1
    // and 2, parts from 1 again.
    wspLinia(*z, z->GetCzesci(), QStringLiteral("Klocki hamulcowe"), 100, false);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Wymiana klocków"), 80, true);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Kontrola zawieszenia"), 40, true);
    BazaZlecenWarsztatowych()->AddItem(z);
    // the template the program carries, rows per service and per part
    const QString pdf = testenv::makeDir(QStringLiteral("wydruk-zlecenia")) + QStringLiteral("/zlecenie.pdf");
    // Directs the printing to this file; it has to be set before the print is started below.
    DrukujDoPDF(pdf);
    PrzywrocWydruk przywroc;
    ScriptedMessages::instance().clear();
    ASSERT_TRUE(z->WybierzWzorzecWydruku());
    ASSERT_TRUE(QFile::exists(pdf));
    // Without pdftotext the test ends here, having shown that the file was made.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QProcess p;
    // -layout keeps the words of a printed row on one line, which the numbered captions below
    // depend on; the final "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* oczekiwany : {"ZLECENIE NAPRAWY nr W/6/2026", "1. Wymiana klocków", "2. Kontrola zawieszenia",
                                   "1. Klocki hamulcowe", "Warsztat Żółwik sp. z o.o.", "Jan Kowalski"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(oczekiwany))) << oczekiwany << "\n" << tekst.toStdString();
    // Text starting with "[CZ" in the print would be a template field left unfilled.
    EXPECT_FALSE(tekst.contains(QStringLiteral("[CZ"))) << tekst.toStdString();
}


namespace {

// The first descendant button whose text equals napis exactly, or null. Ampersands count as part
// of the text here, unlike in warsztatMenu.
QPushButton* przyciskWarsztatu(QWidget* w, const QString& napis)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == napis)
            return b;
    return nullptr;
}

// A row of a property grid by its caption, typed into as a user types.
void wpiszWSiatke(TwoxPropGrid* g, const QString& etykieta, const QString& tekst)
{
    // The caption is looked up in column 0. The editor has to be shown for the row before Editor()
    // can return it, and ApplyEdits() then hands the typed text to the grid. A missing row is
    // reported as a failure, but the calling test carries on.
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->CellText(0, r) == etykieta) {
            g->ShowEditor(r);
            QLineEdit* e = g->Editor();
            ASSERT_NE(e, nullptr) << etykieta.toStdString();
            e->setText(tekst);
            g->ApplyEdits();
            return;
        }
    ADD_FAILURE() << "no row " << etykieta.toStdString();
}

// The workshop tests that need the real main window: the base class opens it on a fresh identity,
// and the tests reach the program through okno and its menu.
class WarsztatZMenu : public GlowneOknoNaNowejTozsamosci {
protected:
    WarsztatZMenu() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Warsztat Pod Dębem"), QStringLiteral("Warsztat Pod Dębem sp. z o.o.")) {}
    // Yes to the question whether to issue an invoice for the order, no to other questions. The
    // comparison is with the start of the text, so what follows in the question does not matter.
    bool odpowiedz(const QString& tresc) override { return tresc.startsWith(QStringLiteral("Czy wystawić fakturę do zlecenia")); }
};

} // namespace

// The road a workshop takes every day, from the main menu through the windows a user clicks: the
// orders list, a vehicle recorded in the picker, an order with a part and a service, finished,
// invoiced in "Faktura do zlecenia" and printed to PDF.
TEST_F(WarsztatZMenu, ZlecenieOdMenuDoFakturyIWydruku)
{
    // the seller's address, which the FA(3) requires
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    // The address is changed between Lock and Unlock, as one edit of the user's record.
    u->Lock();
    u->Dane()->SetAdres(QStringLiteral("Mechaników 3"));
    u->Dane()->SetKod(QStringLiteral("82-300"));
    u->Dane()->SetMiasto(QStringLiteral("Elbląg"));
    u->Unlock();
    // the browser engine of the visualisation and of the XML window ends an offscreen process:
    // the XML is read where the window would show it
    const auto wizualizacja = WizualizacjaKSEFHooks.UtworzWPanelu;
    WizualizacjaKSEFHooks.UtworzWPanelu = nullptr;
    const auto pokazXML = TeZlecenie_Faktura::PokazXML;
    QString xmlPokazany;
    // Keeps the text of the document the user would see, for comparison with the issued invoice
    // near the end of the test.
    TeZlecenie_Faktura::PokazXML = [&xmlPokazany](const TXMLFaktura& dokument) {
        const QString plik = testenv::makeDir(QStringLiteral("xml-drogi")) + QStringLiteral("/pokazany.xml");
        dokument.SaveToFile(plik);
        QFile xml(plik);
        if (xml.open(QIODevice::ReadOnly))
            xmlPokazany = QString::fromUtf8(xml.readAll());
    };
    PrzywrocWydruk przywrocWydruk;
    // Puts both hooks back in one destructor, also when a fatal assertion ends the test early. It
    // is declared after xmlPokazany and therefore runs before that string is destroyed, while the
    // lambda still refers to it.
    struct Przywroc {
        decltype(wizualizacja) w;
        std::function<void(const TXMLFaktura&)> x;
        ~Przywroc()
        {
            WizualizacjaKSEFHooks.UtworzWPanelu = w;
            TeZlecenie_Faktura::PokazXML = x;
        }
    } przywroc{wizualizacja, pokazXML};
    StraznikPozycji straznik;

    QAction* menu = warsztatMenu(*okno, QStringLiteral("Zlecenia"));
    // The item has to exist before it is triggered. The list it opens is then looked up as a child
    // of the main window.
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TeZlecenia*>();
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();

    // a new order for a vehicle recorded in the picker, a part and a service typed in
    {
        // Queued in the order in which the windows open: the picker, the vehicle window opened
        // from it, the order window, then the line window twice.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePojazd_Wybierz", [](QWidget* w) {
            auto* wybor = qobject_cast<TePojazd_Wybierz*>(w);
            // Returns after the nested vehicle window has been confirmed, so the new vehicle is in
            // the store when the next line looks for it.
            RunHandler([wybor] { wybor->bNowyClick(); });
            // With an empty store null is selected instead of reading item 0, and the failure
            // shows in the assertions after the block.
            wybor->grid->SelectObject(BazaPojazdow()->Count() ? dynamic_cast<TWoxBaseObject*>(BazaPojazdow()->GetItem(0)) : nullptr);
            przyciskWarsztatu(wybor, QStringLiteral("Wybierz!"))->click();
        });
        odp.Dodaj("TePojazd", [](QWidget* w) {
            auto* p = qobject_cast<TePojazd*>(w);
            // Typed through the grid's own editor, so the path from the editor to the vehicle is
            // tested too; the owner below is set directly on the frame's data.
            wpiszWSiatke(p->info, QStringLiteral("Marka"), QStringLiteral("Škoda"));
            wpiszWSiatke(p->info, QStringLiteral("Model"), QStringLiteral("Octavia"));
            wpiszWSiatke(p->info, QStringLiteral("Numer rejestracyjny"), QStringLiteral("EL 4711K"));
            TDane* d = p->frame_kontrahent->Dane();
            d->SetFirma(QStringLiteral("Jan Kowalski"));
            d->SetNIP(QStringLiteral("7740001454"));
            d->SetAdres(QStringLiteral("Łąkowa 5"));
            d->SetKod(QStringLiteral("82-300"));
            d->SetMiasto(QStringLiteral("Elbląg"));
            przyciskWarsztatu(p, QStringLiteral("Gotowe"))->click();
        });
        odp.Dodaj("TeZlecenie", [](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            z->eNumerZlecenia->setText(QStringLiteral("W/7/2026"));
            // One click opens one line window. The two answers for that class are taken in the
            // order they were added, the part before the service.
            RunHandler([z] { z->bPozycjazRekiClick(); });
            RunHandler([z] { z->bPozycjazRekiClick(); });
            przyciskWarsztatu(z, QStringLiteral("Gotowe"))->click();
        });
        // 300 for the part and 200 for the service make 500 net; 23 % of that is 115, which gives
        // the 615 gross checked below.
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Klocki hamulcowe"), 300, false); });
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Wymiana klocków"), 200, true); });
        straznik.start(QStringLiteral("Zlecenie dla pojazdu"), std::chrono::seconds(60));
        przyciskWarsztatu(lista, QStringLiteral("Zlecenie dla pojazdu"))->click();
        straznik.stop();
        // The remaining class names are printed on failure and show how far the road got before it
        // stopped.
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaPojazdow()->Count(), 1) << komunikaty().toStdString();
    // Fatal, as GetItem(0) below needs the order to be there.
    ASSERT_EQ(BazaZlecenWarsztatowych()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(0));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Numer(), QStringLiteral("W/7/2026"));
    EXPECT_EQ(z->NrRej(), QStringLiteral("EL 4711K"));
    EXPECT_EQ(z->Klient()->Firma(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(z->IleCzesci(), 1);
    EXPECT_EQ(z->IleUslug(), 1);
    // the order as the workshop walked it: 500 net, 115 VAT, 615 gross
    EXPECT_EQ(z->SumaNetto(), Currency::fromInt(500));
    EXPECT_EQ(z->SumaBrutto(), Currency::fromInt(615));
    EXPECT_FALSE(z->Zakonczone());

    // the owner typed in the vehicle window is kept with the vehicle: in its SQL row, in the
    // store file read afresh, and as the client of a later order for it
    {
        auto* p = dynamic_cast<TPojazd*>(BazaPojazdow()->GetItem(0));
        ASSERT_NE(p, nullptr);
        // Copied out now, because the store that holds the vehicle is deleted further down and p
        // must not be used after that.
        const QString guid = p->sGUID();
        // Column 0 is the packed record and column 1 the client's name, kept in a column of its
        // own; both have to show the owner.
        QSqlQuery& q = qWox_dm()->SzybkieZapytanie(
            QStringLiteral("SELECT \"_base64\", \"_klient_nazwa\" FROM dane WHERE \"_guid\"=?"), {guid});
        ASSERT_TRUE(q.next()) << "the vehicle has its SQL row";
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Jan Kowalski"));
        // The column holds the record as base64 text over compressed data. It is decoded,
        // decompressed into rekord, rewound, and read back as an object, so the check covers what
        // was stored and not the object in memory.
        TwoxBaseStream spakowany(q.value(0).toString().toLatin1());
        TwoxStream rekord;
        ASSERT_TRUE(DecompressStream(spakowany, rekord));
        rekord.Seek(0);
        auto zSQL = rekord.ReadObject(nullptr);
        // zSQL owns the object that was read; pSQL is a typed view of it and is valid as long as
        // zSQL lives.
        auto* pSQL = dynamic_cast<TPojazd*>(zSQL.get());
        ASSERT_NE(pSQL, nullptr);
        EXPECT_EQ(pSQL->Dane()->Firma(), QStringLiteral("Jan Kowalski"));
        EXPECT_EQ(pSQL->Dane()->NIP(), QStringLiteral("7740001454"));
        EXPECT_EQ(pSQL->Dane()->Adres(), QStringLiteral("Łąkowa 5"));
        // Throws away the loaded store, so the lookup below has to read the vehicle from the file.
        // Pointers into the old store, p among them, end here.
        delete BazaX1WgNumeru(BazaPojazdowNumer);
        TPojazd* zPliku = TPojazd::ZnajdzPojazd(guid);
        ASSERT_NE(zPliku, nullptr);
        EXPECT_EQ(zPliku->Dane()->Firma(), QStringLiteral("Jan Kowalski"));
        EXPECT_EQ(zPliku->Dane()->Miasto(), QStringLiteral("Elbląg"));
        // This order is not added to the store, so the test owns and frees it.
        std::unique_ptr<TWarsztat> kolejne(TWarsztat::CreateDlaPojazdu(zPliku));
        EXPECT_EQ(kolejne->Klient()->Firma(), QStringLiteral("Jan Kowalski"));
        EXPECT_EQ(kolejne->Klient()->NIP(), QStringLiteral("7740001454"));
    }

    // finished from the list
    lista->sg->SelectObject(z);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) {
            auto* b = qobject_cast<TeWoxInputBox*>(w);
            // The tick in the first box is the user's confirmation that the order is finished; the
            // window opens from "Zakończ" below.
            b->cbBool[0]->SetChecked(true);
            b->bGotowe->click();
        });
        straznik.start(QStringLiteral("Zakończ"), std::chrono::seconds(30));
        przyciskWarsztatu(lista, QStringLiteral("Zakończ"))->click();
        straznik.stop();
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_TRUE(z->Zakonczone()) << komunikaty().toStdString();

    // the KSeF invoice window: the XML inspected, then issued
    lista->sg->SelectObject(z);
    bool gotoweWylaczone = false;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZlecenie_Faktura", [&gotoweWylaczone](QWidget* w) {
            auto* f = qobject_cast<TeZlecenie_Faktura*>(w);
            // Noted before the XML is inspected; the next click is what makes "Gotowe" usable.
            gotoweWylaczone = !f->bGotowe->isEnabled();
            f->bDaneXML->click();
            f->bGotowe->click();
            // A window still open was refused. Closing it ends the blocked click, and the
            // assertion after the block prints the messages.
            if (f->isVisible())
                f->reject();
        });
        // Queued before the click, as the questions come while it blocks.
        ScriptedMessages::instance().answer({true, true, true, true});
        straznik.start(QStringLiteral("Faktura"), std::chrono::seconds(60));
        przyciskWarsztatu(lista, QStringLiteral("Faktura"))->click();
        straznik.stop();
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(gotoweWylaczone);
    ASSERT_TRUE(z->WystawionoFakture()) << komunikaty().toStdString();
    TFaktura* f = z->GetFaktura();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BazaFaktur()->Count(), 1);
    EXPECT_EQ(f->Netto(), Currency::fromInt(500));
    EXPECT_EQ(f->VAT(), Currency::fromInt(115));
    EXPECT_EQ(f->Brutto(), Currency::fromInt(615));
    // The order and the invoice have to agree to the grosz, so what the client was quoted is what
    // gets billed.
    EXPECT_EQ(f->Brutto(), z->SumaBrutto());
    // No year of production was typed, so the description stops after the model.
    EXPECT_EQ(f->OpisPojazdu(), QStringLiteral("Škoda Octavia"));
    for (const char* oczekiwany : {"Jan Kowalski", "Klocki hamulcowe", "Wymiana klocków"})
        EXPECT_TRUE(tekstXML(xmlPokazany).contains(QString::fromUtf8(oczekiwany))) << oczekiwany;
    // the XML checked before issuing and the issued invoice's FA(3) carry the invoice's number
    ASSERT_FALSE(f->Numer().isEmpty());
    EXPECT_TRUE(xmlPokazany.contains(QStringLiteral("<P_2>") + f->Numer() + QStringLiteral("</P_2>"))) << xmlPokazany.toStdString();
    {
        QString blad;
        TXMLFaktura xml = BudujXMLKSEF(*f, blad);
        ASSERT_TRUE(xml.Przypisany()) << blad.toStdString();
        const QString tekst = QString::fromUtf8(xml.Xml());
        EXPECT_TRUE(tekst.contains(QStringLiteral("<P_2>") + f->Numer() + QStringLiteral("</P_2>"))) << tekst.toStdString();
        // An empty element here would mean an invoice document without its number.
        EXPECT_FALSE(tekst.contains(QStringLiteral("<P_2/>")));
        if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
            const QString plik = testenv::makeDir(QStringLiteral("fa3-drogi")) + QStringLiteral("/faktura.xml");
            // The same offline schema check as in FakturaKSEFDoZleceniaWystawiona, this time for
            // an invoice that came through the windows.
            xml.SaveToFile(plik);
            const QString schematy = QStringLiteral(WOX_SOURCE_DIR "/data/schemas/fa3/");
            QProcess xmllint;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XML_CATALOG_FILES"), schematy + QStringLiteral("catalog.xml"));
            xmllint.setProcessEnvironment(env);
            xmllint.setProcessChannelMode(QProcess::MergedChannels);
            xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                                     schematy + QStringLiteral("schemat_FA(3)_v1-0E.xsd"), plik});
            ASSERT_TRUE(xmllint.waitForFinished(60000));
            EXPECT_EQ(xmllint.exitCode(), 0) << QString::fromLocal8Bit(xmllint.readAll()).toStdString();
        }
    }

    // printed to PDF from the list's menu
    const QString pdf = testenv::makeDir(QStringLiteral("wydruk-drogi")) + QStringLiteral("/zlecenie.pdf");
    // A file left from an earlier run would satisfy the check at the end, so it is removed before
    // printing.
    QFile::remove(pdf);
    DrukujDoPDF(pdf);
    lista->sg->SelectObject(z);
    // The caption has to match with its four dots.
    QAction* drukuj = AkcjaZlecenia(lista->sg->PopupMenu, QStringLiteral("Drukuj...."));
    ASSERT_NE(drukuj, nullptr);
    {
        // Nothing is queued on purpose: printing from the menu is expected to open no window that
        // needs an answer, and one that does open is listed in nieoczekiwane.
        OdpowiedzKolejnymOknom odp;
        straznik.start(QStringLiteral("Drukuj"), std::chrono::seconds(60));
        drukuj->trigger();
        straznik.stop();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(QFile::exists(pdf)) << komunikaty().toStdString();
}

// "Grafik stanowisk": the 10:00 cell of a station's row makes a new order through the order
// window; confirmed, the order is due that day at 10:00 and shows in that cell, not in "-".
TEST_F(WarsztatZMenu, GrafikNoweZlecenieZKomorkiGodziny)
{
    const TDateTime dzis = std::floor(Date());
    // The schedule gets its station rows from the orders. This one, dated yesterday, puts
    // "Podnośnik 1" there and has to be in the store before the window is built.
    auto* stare = new TWarsztat();
    stare->SetNumer(QStringLiteral("W/9/2026"));
    stare->SetStanowisko(QStringLiteral("Podnośnik 1"));
    stare->SetDataZlecenia(dzis - 1);
    BazaZlecenWarsztatowych()->AddItem(stare);

    TeWarsztat_Grafik grafik(okno.get());
    grafik.show();
    QCoreApplication::processEvents();
    // s counts stations from 0. KliknijKomorke takes it as it is, while the grid has a header in
    // row 0, so the station's cells are read at row s + 1.
    const int s = int(grafik.Stanowiska().indexOf(QStringLiteral("Podnośnik 1")));
    ASSERT_GE(s, 0) << grafik.Stanowiska().join(QLatin1Char(',')).toStdString();
    // Clicked column, expected hour and order number. The hour is the column plus 4: 6 gives 10, 2
    // gives 6 and 19 gives 23, the last hour before the "-" column.
    struct Komorka {
        int kolumna, godzina;
        const char* numer;
    } komorki[] = {{6, 10, "W/10/2026"}, {2, 6, "W/11/2026"}, {19, 23, "W/12/2026"}};
    for (const Komorka& k : komorki) {
        {
            OdpowiedzKolejnymOknom odp;
            odp.Dodaj("TePickDlg", [](QWidget* w) {
                auto* d = qobject_cast<TePickDlg*>(w);
                // The last entry of the pick list is the one that leads to a new order, so the row
                // is counted from the end and does not depend on what stands above it.
                d->lb->setCurrentRow(d->lb->count() - 1);
                d->accept();
            });
            odp.Dodaj("TeZlecenie", [&k](QWidget* w) {
                auto* z = qobject_cast<TeZlecenie*>(w);
                z->eNumerZlecenia->setText(QString::fromLatin1(k.numer));
                przyciskWarsztatu(z, QStringLiteral("Gotowe"))->click();
            });
            // With false the column is one of the day grid, and s is the station's index without
            // the header row.
            RunHandler([&] { grafik.KliknijKomorke(false, k.kolumna, s); });
            EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        }
        // Found by its number and not by its position, because the store also holds the old order
        // and those of earlier passes.
        TWarsztat* nowe = nullptr;
        for (int i = 0; i < BazaZlecenWarsztatowych()->Count(); ++i)
            if (auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(i)); z && z->Numer() == QString::fromLatin1(k.numer))
                nowe = z;
        ASSERT_NE(nowe, nullptr) << k.numer << komunikaty().toStdString();
        EXPECT_EQ(nowe->Stanowisko(), QStringLiteral("Podnośnik 1"));
        EXPECT_EQ(std::floor(nowe->TerminWykonania()), dzis);
        EXPECT_EQ(HourOfTime(nowe->TerminWykonania()), k.godzina) << k.numer;
        // The way back from time to column: 10:00 has to lead to column 6 again, so the order is
        // drawn where it was clicked.
        EXPECT_EQ(KolumnaDniaZlecenia(nowe->TerminWykonania()), k.kolumna) << k.numer;
        // the refilled grid shows it in the hour's cell and not in "-"
        EXPECT_TRUE(grafik.gridDzien->GetCellText(k.kolumna, s + 1, true).contains(QString::fromLatin1(k.numer)))
            << grafik.gridDzien->GetCellText(k.kolumna, s + 1, true).toStdString();
        // Column 20 is the "-" column; an order whose hour was lost would turn up there.
        EXPECT_FALSE(grafik.gridDzien->GetCellText(20, s + 1, true).contains(QString::fromLatin1(k.numer)));
    }
}

// "Grafik stanowisk" of a workshop with no stations yet: its one row is the orders without a
// station; the 10:00 cell makes a new order with make and model typed, drawn in that cell as
// long as it is open, and no more once finished.
TEST_F(WarsztatZMenu, GrafikBezStanowiskZlecenieZKomorki)
{
    const TDateTime dzis = std::floor(Date());
    TeWarsztat_Grafik grafik(okno.get());
    grafik.show();
    QCoreApplication::processEvents();
    // With no orders in the store there is still one row, whose station name is an empty string;
    // its index is 0.
    ASSERT_EQ(grafik.Stanowiska(), QStringList{QString()});
    QString tytul;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePickDlg", [&tytul](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            // The caption is read while the list is open and compared after it has closed.
            tytul = d->windowTitle();
            d->lb->setCurrentRow(d->lb->count() - 1);
            d->accept();
        });
        odp.Dodaj("TeZlecenie", [](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            z->eMarka->setText(QStringLiteral("Opel"));
            z->eModel->setText(QStringLiteral("Astra"));
            przyciskWarsztatu(z, QStringLiteral("Gotowe"))->click();
        });
        // Column 6 is 10:00 and index 0 is the row without a station.
        RunHandler([&] { grafik.KliknijKomorke(false, 6, 0); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    // the row of orders without a station is named so in the caption, not as an empty name
    EXPECT_EQ(tytul, QStringLiteral("bez stanowiska na ") + DateTimeText(0, dzis) + QStringLiteral(" godzina 10"));
    ASSERT_EQ(BazaZlecenWarsztatowych()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(0));
    ASSERT_NE(z, nullptr);
    // A day counts as 1.0, so 10:00 is the whole day plus 10/24.
    EXPECT_EQ(z->TerminWykonania(), dzis + 10.0 / 24);
    // The cell is compared as a whole: for an order with make and model typed it holds exactly
    // these two. Row 1 is station index 0 below the header.
    EXPECT_EQ(grafik.gridDzien->GetCellText(6, 1, true), QStringLiteral("Opel Astra"));
    z->SetZakonczone(true);
    // Finishing the order in code does not redraw the window, so the grid is refilled by hand
    // before the cell is read.
    grafik.RefillDzienny();
    EXPECT_TRUE(grafik.gridDzien->GetCellText(6, 1, true).isEmpty()) << "a finished order leaves the schedule";
}

namespace {

// Issues the order's invoice in "Faktura do zlecenia": the XML inspected, the send box as given,
// "Wystaw fakturę" clicked once; the window is closed when it stays open. The messages shown
// while the window was open come back.
bool wystawWOknie(TWarsztat* z, bool doWysylki, QStringList& komunikaty)
{
    // The same polling as in FakturaKSEFDoZleceniaWystawiona: FakturaDoZlecenia blocks in the
    // modal window, and the timer running in its event loop finds the window and answers it once.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TeZlecenie_Faktura*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || !w->property("odpowiedziano").isNull())
            return;
        w->setProperty("odpowiedziano", true);
        QTimer::singleShot(0, w, [w, doWysylki] {
            w->bDaneXML->click();
            // Clicks the box just when its state differs from the wanted one, so the helper does
            // not depend on how the window sets it at the start.
            if (w->cbZapiszDoWysylki->isChecked() != doWysylki)
                w->cbZapiszDoWysylki->click();
            w->bGotowe->click();
            // After a refusal the window stays open; closing it lets FakturaDoZlecenia return
            // false to the caller.
            if (w->isVisible())
                w->reject();
        });
    });
    timer.start();
    // Clears older messages first, so the list given back belongs to this attempt.
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true, true, true, true, true, true});
    const bool wynik = FakturaDoZlecenia(z);
    timer.stop();
    // The caller passes the same list twice; without this the messages of the first attempt would
    // mix with those of the second.
    komunikaty.clear();
    for (const auto& r : ScriptedMessages::instance().shown)
        komunikaty << r.text;
    return wynik;
}

} // namespace

// The send box with the woxKSEF sender running (a stand-in installed beside the program and
// started by it) and the company logged in: without an open send session it is refused before
// anything is stored; with one the invoice is issued and its FA(3) waits in the profile's outbox.
TEST_F(WarsztatPoStarcie, FakturaKSEFDoZleceniaZapisanaDoWysylki)
{
    const QString program = testenv::makeDir(QStringLiteral("program-warsztatu")) + QLatin1Char('/');
    QDir().mkpath(program + QStringLiteral("woxksef"));
    {
        QFile nadawca(program + QStringLiteral("woxksef/woxksef"));
        ASSERT_TRUE(nadawca.open(QIODevice::WriteOnly));
        // The script does nothing but stay alive for two minutes. exec replaces the shell with
        // sleep, so ending the started process leaves no child behind.
        nadawca.write("#!/bin/sh\nexec sleep 120\n");
        // Closing writes the script out before it gets its execute permission and is started.
        nadawca.close();
        nadawca.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Has to be set before the sender is started below, since this is the folder the program is to
    // look in.
    qputenv("WOX_PROGRAM_DIR", program.toUtf8());
    QString klucz;
    // Cleans up on early exits too: it stops the sender, deletes the profile's registry key and
    // clears the variable. The key's name is not known yet, so it is held by reference and read
    // when the test ends; while it is empty nothing is deleted.
    struct Sprzatanie {
        QString& klucz;
        ~Sprzatanie()
        {
            TProfilKSEF::ZamknijProgramWoxKSEF();
            if (!klucz.isEmpty())
                platform::Registry::currentUser().deleteKey(klucz);
            qunsetenv("WOX_PROGRAM_DIR");
        }
    } sprzatanie{klucz};
    ASSERT_TRUE(TProfilKSEF::UruchomProgramWoxKSEF());
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    // Asking for the user's own profile ends in EAbort here; the test goes on with the company's
    // profile.
    EXPECT_THROW(TProfilKSEF::ProfilUzytkownika(u, true), EAbort);
    TProfilKSEF* profil = ProfilKSEFFirmy();
    ASSERT_NE(profil, nullptr);
    // Assigning it also tells the clean-up object above which key to delete.
    klucz = profil->KluczRejestru(srPROD);
    {
        // The times are in days: accDo lies one day ahead and refDo thirty, so neither runs out
        // during the test.
        TStatusPolaczeniaProfiluKSEF s;
        s.acc = QStringLiteral("dostep-1");
        s.accGen = Now();
        s.accDo = Now() + 1;
        s.ref = QStringLiteral("odswiezajacy-1");
        s.refGen = Now();
        s.refDo = Now() + 30;
        s.refNumber = QStringLiteral("20261217-AU-0000000001-0000000001-01");
        // Saved under srPROD, the same value that selects the registry key above and the outbox
        // folder below.
        profil->ZapiszZalogowanie(srPROD, QStringLiteral("20261217-CR-0000000001-0000000001-01"), QStringLiteral("127.0.0.1"), s);
    }

    auto* z = new TWarsztat();
    z->SetNumer(QStringLiteral("W/8/2026"));
    z->SetCenyBrutto(false);
    z->Set_Przelewem(true);
    z->Set_TerminZaplaty(std::floor(Date()) + 14);
    z->Klient()->SetFirma(QStringLiteral("Jan Kowalski"));
    z->Klient()->SetNIP(QStringLiteral("7740001454"));
    z->Klient()->SetAdres(QStringLiteral("Łąkowa 5"));
    z->Klient()->SetKod(QStringLiteral("82-300"));
    z->Klient()->SetMiasto(QStringLiteral("Elbląg"));
    wspLinia(*z, z->GetCzesci(), QStringLiteral("Klocki hamulcowe"), 100, false);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Wymiana klocków"), 80, true);
    z->SetZakonczone(true);
    BazaZlecenWarsztatowych()->AddItem(z);

    const auto wizualizacja = WizualizacjaKSEFHooks.UtworzWPanelu;
    WizualizacjaKSEFHooks.UtworzWPanelu = nullptr;
    const auto pokazXML = TeZlecenie_Faktura::PokazXML;
    // The view is replaced by an empty function: the click on the XML button still has to enable
    // "Gotowe", while no browser window opens.
    TeZlecenie_Faktura::PokazXML = [](const TXMLFaktura&) {};
    struct Przywroc {
        decltype(wizualizacja) w;
        std::function<void(const TXMLFaktura&)> x;
        ~Przywroc()
        {
            WizualizacjaKSEFHooks.UtworzWPanelu = w;
            TeZlecenie_Faktura::PokazXML = x;
        }
    } przywroc{wizualizacja, pokazXML};
    const auto glowneOkno = AppHooks.HasMainWindow;
    // With a main window reported, a refusal ends the action and not the test process.
    AppHooks.HasMainWindow = [] { return true; };
    struct PrzywrocGlowneOkno {
        std::function<bool()> dawne;
        ~PrzywrocGlowneOkno() { AppHooks.HasMainWindow = dawne; }
    } przywrocGlowneOkno{glowneOkno};

    // logged in, the sender running, but no send session open
    QStringList komunikaty;
    EXPECT_FALSE(wystawWOknie(z, true, komunikaty));
    EXPECT_TRUE(komunikaty.join(QLatin1Char('\n')).contains(QStringLiteral("Nie jest możliwe wystawienie faktury z wysyłką do KSEF.")))
        << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    // The refusal has to come before storing: no invoice in the store and none tied to the order,
    // so the same order can be tried again below.
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    EXPECT_FALSE(z->WystawionoFakture());

    // the sender opened its send session
    using V = platform::Registry::Value;
    // Written straight into the profile's registry key, where the program looks for the session.
    // The end is Now() + 0.5, twelve hours ahead, so the session counts as open.
    ASSERT_TRUE(platform::Registry::currentUser().writeValues(
        klucz, {{QStringLiteral("sesjaRef"), V::ofString(QStringLiteral("20261217-SO-0000000001-0000000001-01"))},
                {QStringLiteral("sesjaGen"), V::ofString(DateTimeToISO(1, Now()))},
                {QStringLiteral("sesjaDo"), V::ofString(DateTimeToISO(1, Now() + 0.5))}}));
    ASSERT_TRUE(wystawWOknie(z, true, komunikaty)) << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    ASSERT_EQ(BazaFaktur()->Count(), 1);
    TFaktura* f = z->GetFaktura();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(z->WystawionoFakture());
    // An invoice issued for sending is locked and marked as still to be sent.
    EXPECT_TRUE(f->Zablokowana());
    EXPECT_TRUE(f->TrzebaWyslacDoKSEF());
    const QStringList wOutbox = QDir(profil->FolderOUTBOX(srPROD)).entryList({QStringLiteral("*.xml")}, QDir::Files);
    // One file for two attempts, so the refused one left nothing in the outbox. Fatal, because
    // first() below needs an entry.
    ASSERT_EQ(wOutbox.size(), 1) << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    QFile plik(QDir(profil->FolderOUTBOX(srPROD)).filePath(wOutbox.first()));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(plik.readAll());
    for (const char* oczekiwany : {"Jan Kowalski", "Klocki hamulcowe", "Wymiana klocków"})
        EXPECT_TRUE(tekstXML(xml).contains(QString::fromUtf8(oczekiwany))) << oczekiwany;
}

// "Zlecenie z ręki" from the orders list: the quantities of lines typed by hand read dark on
// their pale warning background, on the current row and the others; ticking "zakończone" gives
// the order its done day at once and the acceptance sheet's "Status" says so.
TEST_F(WarsztatZMenu, ZlecenieZRekiZakonczoneMaDateWykonaniaIStatus)
{
    QAction* menu = warsztatMenu(*okno, QStringLiteral("Zlecenia"));
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TeZlecenia*>();
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();

    // The value beside the "Status" caption. The text for a missing row does not contain
    // "zakończone", so the check after the tick fails on it and prints it.
    auto status = [](TwoxPropGrid* g) {
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->CellText(0, r) == QStringLiteral("Status"))
                return g->CellText(1, r);
        return QStringLiteral("(brak wiersza)");
    };
    // lightness apart of a cell's text and its background, 0..255
    auto kontrast = [](TwoxGrid* sg, int kol, int wiersz) {
        QColor tlo, pismo;
        QFont czcionka;
        // The grid fills in the colours and the font by reference, as it does for painting. Black
        // on white would give 255 and equal shades 0; the test asks for more than 100.
        sg->DrawDataCell(kol, wiersz, 0, tlo, pismo, czcionka);
        return std::abs(tlo.lightness() - pismo.lightness());
    };
    QString statusPrzed, statusPo;
    TDateTime wykonanieWOknie = 0;
    QList<int> kontrasty;
    {
        OdpowiedzKolejnymOknom odp;
        // Captures by reference what is checked after the window has closed; the locals outlive
        // the click that opens it.
        odp.Dodaj("TeZlecenie", [&](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            // Due three days ahead, so the unfinished order would read as a future one and the
            // tick has a status to change.
            z->eTerminWykonania->SetDate(std::floor(Date()) + 3);
            RunHandler([z] { z->bPozycjazRekiClick(); });
            RunHandler([z] { z->bPozycjazRekiClick(); });
            // The column is found by its header, so the test does not depend on the order of
            // columns.
            int kolumnaIlosci = -1;
            for (int k = 0; k < z->sg->ColCount(); ++k)
                if (z->sg->GetColumnHeader(k).trimmed() == QStringLiteral("ilość"))
                    kolumnaIlosci = k;
            EXPECT_GE(kolumnaIlosci, 0);
            // The condition on kolumnaIlosci keeps -1 away from the grid. The two lines give two
            // values, one for the current row and one for another row.
            for (int r = z->sg->FirstDataRow(); kolumnaIlosci >= 0 && r <= z->sg->LastDataRow(); ++r)
                kontrasty << kontrast(z->sg, kolumnaIlosci, r);
            // the order's state is read before the tick as the sheet shows it
            z->uPrzyjecie->RefreshTexts();
            statusPrzed = status(z->uPrzyjecie);
            // click() is used so that the box's click handler runs; that handler sets the done day
            // and the status read next.
            z->cbZakonczone->click();
            wykonanieWOknie = z->eDataWykonania->GetDate();
            // Read without another RefreshTexts(), so the tick itself has to have refreshed the
            // sheet.
            statusPo = status(z->uPrzyjecie);
            przyciskWarsztatu(z, QStringLiteral("Gotowe"))->click();
        });
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Olej 5W30"), 180, false); });
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Filtr oleju"), 40, false); });
        przyciskWarsztatu(lista, QStringLiteral("Zlecenie z ręki"))->click();
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    // Two values prove that the column was found and both typed lines were measured; an empty list
    // would let the loop below pass without a check.
    ASSERT_EQ(kontrasty.size(), 2);
    for (int k : kontrasty)
        EXPECT_GT(k, 100) << "the quantity of a hand-typed line is readable on its background";
    EXPECT_FALSE(statusPrzed.contains(QStringLiteral("zakończone"))) << statusPrzed.toStdString();
    EXPECT_EQ(std::floor(wykonanieWOknie), std::floor(Date()));
    // Neither the status of a future order nor that of one in progress may remain beside the new
    // one.
    for (const char* dawny : {"przyszłe", "w toku"})
        EXPECT_FALSE(statusPo.contains(QString::fromUtf8(dawny))) << statusPo.toStdString();
    EXPECT_TRUE(statusPo.contains(QStringLiteral("zakończone"))) << statusPo.toStdString();
    ASSERT_EQ(BazaZlecenWarsztatowych()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(0));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->Zakonczone());
    // The day shown in the window has to reach the stored order too.
    EXPECT_EQ(std::floor(z->DataWykonania()), std::floor(Date()));
    EXPECT_FALSE(z->GetStatus().contains(QStringLiteral("przyszłe"))) << z->GetStatus().toStdString();
}

// Finishing from the list ("Zakończ", its box ticked) dates an order without its done day.
TEST_F(WarsztatZMenu, ZakonczZListyDajeDateWykonania)
{
    auto* z = new TWarsztat();
    z->SetNumer(QStringLiteral("W/11/2026"));
    // Due in two days, so a done day equal to today cannot have been copied from the due date.
    z->SetTerminWykonania(std::floor(Date()) + 2);
    z->Klient()->SetFirma(QStringLiteral("Jan Kowalski"));
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Wymiana oleju"), 140, true);
    BazaZlecenWarsztatowych()->AddItem(z);
    // 0 stands for no done day, the starting point of this test.
    ASSERT_EQ(z->DataWykonania(), 0);
    QAction* menu = warsztatMenu(*okno, QStringLiteral("Zlecenia"));
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TeZlecenia*>();
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    lista->sg->SelectObject(z);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) {
            auto* b = qobject_cast<TeWoxInputBox*>(w);
            // Without this tick the window would close without the order being marked as finished.
            b->cbBool[0]->SetChecked(true);
            b->bGotowe->click();
        });
        przyciskWarsztatu(lista, QStringLiteral("Zakończ"))->click();
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    EXPECT_TRUE(z->Zakonczone()) << komunikaty().toStdString();
    // floor drops a time of day, so the comparison is by day.
    EXPECT_EQ(std::floor(z->DataWykonania()), std::floor(Date()));
}

// The order from the 10:00 cell of "Grafik stanowisk" with a part and the labour typed in its
// window: 360,00 + 250,00 net at 23 % gives 610,00 net, 140,30 VAT and 750,30 gross, and the
// orders list opened from the menu shows it under "godz", "netto" and "brutto".
TEST_F(WarsztatZMenu, ZlecenieZKomorki10CzesciIRobociznaKwoty)
{
    TeWarsztat_Grafik grafik(okno.get());
    grafik.show();
    QCoreApplication::processEvents();
    QString stawkiWOknie;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePickDlg", [](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            d->lb->setCurrentRow(d->lb->count() - 1);
            d->accept();
        });
        odp.Dodaj("TeZlecenie", [&stawkiWOknie](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            z->eNumerZlecenia->setText(QStringLiteral("W/18/2026"));
            z->eMarka->setText(QStringLiteral("Toyota"));
            z->eModel->setText(QStringLiteral("Corolla"));
            RunHandler([z] { z->bPozycjazRekiClick(); });
            RunHandler([z] { z->bPozycjazRekiClick(); });
            // The summary is read after both lines are in and before "Gotowe" closes the window.
            stawkiWOknie = z->mStawkiKSEF->toPlainText();
            przyciskWarsztatu(z, QStringLiteral("Gotowe"))->click();
        });
        // The answers for one class are used in the order added: the part first, then the labour.
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Tarcze hamulcowe"), 360, false); });
        odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* w) { WpiszPozycjeZlecenia(w, QStringLiteral("Wymiana tarcz"), 250, true); });
        // No stations exist here, so index 0 is the row without a station, and column 6 is 10:00.
        RunHandler([&] { grafik.KliknijKomorke(false, 6, 0); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaZlecenWarsztatowych()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(0));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(HourOfTime(z->TerminWykonania()), 10);
    EXPECT_EQ(z->IleCzesci(), 1);
    EXPECT_EQ(z->IleUslug(), 1);
    // A Currency counts in ten-thousandths, so 100 units are one grosz. The expected sums are
    // whole numbers of grosze: 61000 is 610,00, 23 % of it is 14030, and together they make 75030.
    // Nothing passes through a double in the comparison.
    const Currency grosz = Currency::fromUnits(100);
    struct Kwota {
        const char* co;
        Currency ma, oczekiwana;
    } kwoty[] = {
        {"netto", z->SumaNetto(), grosz * 61000},
        {"VAT", z->SumaBrutto() - z->SumaNetto(), grosz * 14030},
        {"brutto", z->SumaBrutto(), grosz * 75030},
    };
    for (const Kwota& k : kwoty)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();
    // the order window's VAT summary of its preview invoice
    EXPECT_TRUE(stawkiWOknie.contains(QString::fromUtf8("RAZEM\t610,– zł\t140,30 zł\t750,30 zł"))) << stawkiWOknie.toStdString();

    QAction* menu = warsztatMenu(*okno, QStringLiteral("Zlecenia"));
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TeZlecenia*>();
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    // The row is found by the order it stands for. Row 0 is the header, so the search starts at 1,
    // and -1 means that the order is not in the list.
    int wiersz = -1;
    for (int r = 1; r < lista->sg->RowCount(); ++r)
        if (ObiektWiersza(lista->sg, r) == z)
            wiersz = r;
    ASSERT_GT(wiersz, 0);
    // The text under the given header in the order's row. The padding of both header and cell is
    // trimmed, and a missing column gives a text that cannot equal an expected amount.
    auto pod = [&](const QString& naglowek) {
        for (int k = 0; k < lista->sg->ColCount(); ++k)
            if (lista->sg->GetColumnHeader(k).trimmed() == naglowek)
                return lista->sg->GetCellText(k, wiersz, true).trimmed();
        return QStringLiteral("(brak kolumny)");
    };
    EXPECT_EQ(pod(QStringLiteral("godz")), QStringLiteral("10:00"));
    // A whole amount has a dash in place of the grosze, while 750,30 below keeps its digits.
    EXPECT_EQ(pod(QStringLiteral("netto")), QStringLiteral("610,–"));
    EXPECT_EQ(pod(QStringLiteral("brutto")), QStringLiteral("750,30"));
}
