// The workshop as the program runs it, offscreen through its own start on a fresh identity: a
// vehicle and a finished repair order for it, the KSeF invoice window "Faktura do zlecenia"
// refusing an unfinished order, keeping "Gotowe" off until the XML is inspected and issuing the
// invoice with the order's payment form and due date; the invoice shows the order's vehicle and
// its FA(3) passes the official schema. The client's SMS reaches the local SMS gateway peer.
#include "LocalPeer.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "mail/Smeskom.h"
#include "printing/ui/woxWydruk.h"
#include "modules/workshop/ui/TeZlecenie_Faktura.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/woxInputBox.h"
#include "ui/woxMegaInputBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class WarsztatPoStarcie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZapomnijNumerowania();
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        ScriptedMessages::instance().clear();
        const QString nazwa = QStringLiteral("Warsztat Żółwik");
        TDane firma;
        firma.SetFirma(QStringLiteral("Warsztat Żółwik sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        firma.SetAdres(QStringLiteral("Mechaników 3"));
        firma.SetKod(QStringLiteral("82-300"));
        firma.SetMiasto(QStringLiteral("Elbląg"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        ZarejestrujProgram();
    }
    void TearDown() override
    {
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        ScriptedMessages::instance().clear();
        WoxFilesEnd();
    }
};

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

} // namespace

TEST_F(WarsztatPoStarcie, FakturaKSEFDoZleceniaDlaPojazdu)
{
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
    auto* z = TWarsztat::CreateDlaPojazdu(p);
    z->SetNumer(QStringLiteral("W/1/2026"));
    z->SetCenyBrutto(false);
    z->Set_Przelewem(true);
    z->Set_TerminZaplaty(std::floor(Date()) + 14);
    wspLinia(*z, z->GetCzesci(), QStringLiteral("Klocki hamulcowe"), 100, false);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Wymiana klocków"), 80, true);
    BazaZlecenWarsztatowych()->AddItem(z);

    // an unfinished order: the refusal, no window
    EXPECT_FALSE(FakturaDoZlecenia(z));
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Zlecenie musi być zakończone.")));
}

// "Sprawdź XML" shows the invoice's XML in the browser engine's window, which ends an offscreen
// process without a graphics backend: the test reads the same document where the window would
// show it. The send box is refused while the woxKSEF sender is not running and leaves nothing
// stored; without it the invoice is issued.
TEST_F(WarsztatPoStarcie, FakturaKSEFDoZleceniaWystawiona)
{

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
    z->SetZakonczone(true);

    // the visualisation panel's browser engine stays off here; the XML window is answered
    const auto wizualizacja = WizualizacjaKSEFHooks.UtworzWPanelu;
    WizualizacjaKSEFHooks.UtworzWPanelu = nullptr;
    // the window runs in a started program: a refusal ends the action, not the process
    const auto glowneOkno = AppHooks.HasMainWindow;
    AppHooks.HasMainWindow = [] { return true; };
    struct PrzywrocGlowneOkno {
        std::function<bool()> dawne;
        ~PrzywrocGlowneOkno() { AppHooks.HasMainWindow = dawne; }
    } przywrocGlowneOkno{glowneOkno};
    ASSERT_TRUE(TeZlecenie_Faktura::PokazXML) << "the program's start fills the XML view";
    QString xmlPokazany;
    const auto pokazXML = TeZlecenie_Faktura::PokazXML;
    TeZlecenie_Faktura::PokazXML = [&xmlPokazany](TFaktura& f) {
        const QString plik = testenv::makeDir(QStringLiteral("xml-zlecenia")) + QStringLiteral("/pokazany.xml");
        BudujXMLKSEF(f, true).SaveToFile(plik);
        QFile xml(plik);
        if (xml.open(QIODevice::ReadOnly))
            xmlPokazany = QString::fromUtf8(xml.readAll());
    };
    struct PrzywrocPokazXML {
        std::function<void(TFaktura&)> dawny;
        ~PrzywrocPokazXML() { TeZlecenie_Faktura::PokazXML = dawny; }
    } przywrocPokazXML{pokazXML};
    bool gotoweWylaczone = false;
    QString problem;
    QString forma;
    TDateTime termin = 0;
    QString odmowaWysylki;
    int poOdmowie = -1;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TeZlecenie_Faktura*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || !w->property("odpowiedziano").isNull())
            return;
        w->setProperty("odpowiedziano", true);
        gotoweWylaczone = !w->bGotowe->isEnabled();
        problem = w->lbProblemWiz->isVisible() ? w->lbProblemWiz->text() : QString();
        QTimer::singleShot(0, w, [w, &forma, &termin, &problem, &odmowaWysylki, &poOdmowie] {
            w->bDaneXML->click();
            if (!problem.isEmpty()) {
                ADD_FAILURE() << problem.toStdString();
                w->reject();
                return;
            }
            // the send box without the woxKSEF sender running: refused, nothing stored
            w->cbZapiszDoWysylki->click();
            const qsizetype przed = ScriptedMessages::instance().shown.size();
            w->bGotowe->click();
            if (ScriptedMessages::instance().shown.size() > przed)
                odmowaWysylki = ScriptedMessages::instance().shown.last().text;
            poOdmowie = BazaFaktur()->Count();
            w->cbZapiszDoWysylki->click();
            forma = w->eFormaPlatnosci->text();
            w->bGotowe->click();
            termin = w->Faktura() ? w->Faktura()->TerminPlatnosci() : 0;
            if (w->isVisible())
                w->reject();
        });
    });
    timer.start();
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true, true, true, true, true, true, true, true, true, true});
    const bool wystawiona = FakturaDoZlecenia(z);
    timer.stop();
    WizualizacjaKSEFHooks.UtworzWPanelu = wizualizacja;
    QStringList komunikaty;
    for (const auto& r : ScriptedMessages::instance().shown)
        komunikaty << r.text;
    ASSERT_TRUE(wystawiona) << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(gotoweWylaczone);
    EXPECT_EQ(forma, QStringLiteral("przelewem"));
    TFaktura* f = z->GetFaktura();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BazaFaktur()->Count(), 1);
    EXPECT_TRUE(z->WystawionoFakture());
    EXPECT_EQ(f->FormaPlatnosci(), QStringLiteral("przelewem"));
    EXPECT_EQ(f->TerminPlatnosci(), std::floor(Date()) + 14);
    EXPECT_TRUE(f->MaBycKSEF());
    EXPECT_EQ(f->OpisPojazdu(), QStringLiteral("Škoda Octavia 2018"));
    EXPECT_TRUE(odmowaWysylki.startsWith(QStringLiteral("Nie jest możliwe wystawienie faktury z wysyłką do KSEF.")))
        << odmowaWysylki.toStdString();
    EXPECT_TRUE(odmowaWysylki.contains(QStringLiteral("Musisz mieć uruchomiony program woxKSEF"))) << odmowaWysylki.toStdString();
    EXPECT_EQ(poOdmowie, 0) << "the refused send stores nothing";
    // the XML of the planned invoice was shown before issuing: the buyer and the order's lines
    for (const char* oczekiwany : {"<Podmiot2>", "Jan Kowalski", "Klocki hamulcowe"})
        EXPECT_TRUE(xmlPokazany.contains(QString::fromUtf8(oczekiwany))) << oczekiwany;
    // the issued invoice's FA(3) against the official schema, through its catalog, offline
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        QString blad;
        TXMLFaktura xml = BudujXMLKSEF(*f, blad);
        ASSERT_TRUE(xml.Przypisany()) << blad.toStdString();
        const QString plik = testenv::makeDir(QStringLiteral("fa3zlecenia")) + QStringLiteral("/faktura.xml");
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
    // a second attempt meets the refusal
    EXPECT_FALSE(FakturaDoZlecenia(z));
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Dla tego zlecenia już wystawiono fakturę!")));
}

TEST_F(WarsztatPoStarcie, SMSDoKlientaTrafiaDoBramki)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed: no local SMS gateway peer";
    const QString log = testenv::makeDir(QStringLiteral("sms")) + QStringLiteral("/requests.jsonl");
    const quint16 port = testpeer::freeTcpPort();
    testpeer::LocalProcess bramka;
    ASSERT_TRUE(bramka.start(python, {QStringLiteral(WOX_SOURCE_DIR "/tests/mail/data/soap_peer.py"), QString::number(port), log}, port))
        << bramka.output().toStdString();
    UstawAdresBramkiSMS(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    ZapiszKodySMS(QStringLiteral("warsztat"), QStringLiteral("tajne"));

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
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* okno = QApplication::activeModalWidget();
        if (!okno || !okno->isVisible() || !okno->property("odpowiedziano").isNull())
            return;
        okno->setProperty("odpowiedziano", true);
        if (auto* b = qobject_cast<TeWoxInputBox*>(okno)) {
            tekstWOknie = b->eInput[0]->text();
            b->eInput[0]->setText(tekstWOknie + QStringLiteral(" Zapraszamy jutro do 18:00."));
            QTimer::singleShot(0, b, [b] { b->bGotowe->click(); });
        } else if (auto* m = qobject_cast<TeWoxMegaInputBox*>(okno)) {
            QTimer::singleShot(0, m, [m] { m->bOK->click(); });
        } else if (auto* d = qobject_cast<QDialog*>(okno)) {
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
    UstawAdresBramkiSMS(QString());
    ZapiszKodySMS(QString(), QString());
    ASSERT_TRUE(wyslany) << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(tekstWOknie, z->StandardowySMS());

    QFile plik(log);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QByteArray zapytania = plik.readAll();
    ASSERT_EQ(zapytania.count('\n'), 1) << zapytania.toStdString();
    // the peer logs the SOAP body; the edited text and the number went in it
    const QString body = QJsonDocument::fromJson(zapytania.trimmed()).object().value(QStringLiteral("body")).toString();
    EXPECT_TRUE(body.contains(QStringLiteral("600100200")));
    EXPECT_TRUE(body.contains(QStringLiteral("Zapraszamy jutro do 18:00."))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Zapraszamy po odbiór pojazdu"))) << body.toStdString();
}

TEST_F(WarsztatPoStarcie, ZlecenieDrukowaneDoPDFZeWzorcaProgramu)
{
    auto* z = new TWarsztat();
    z->SetNumer(QStringLiteral("W/6/2026"));
    z->SetNrRej(QStringLiteral("EL 4711K"));
    z->SetMarka(QStringLiteral("Škoda"));
    z->Klient()->SetFirma(QStringLiteral("Jan Kowalski"));
    wspLinia(*z, z->GetCzesci(), QStringLiteral("Klocki hamulcowe"), 100, false);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Wymiana klocków"), 80, true);
    wspLinia(*z, z->GetUslugi(), QStringLiteral("Kontrola zawieszenia"), 40, true);
    BazaZlecenWarsztatowych()->AddItem(z);
    // the template the program carries, rows per service and per part
    const QString pdf = testenv::makeDir(QStringLiteral("wydruk-zlecenia")) + QStringLiteral("/zlecenie.pdf");
    TStanWydruku& s = StanWydruku();
    s.Podglad = true;
    s.WyjsciePDF = true;
    s.PlikPDF = pdf;
    s.PominPytanie = true;
    struct PrzywrocWydruk {
        ~PrzywrocWydruk()
        {
            TStanWydruku& s = StanWydruku();
            s.Podglad = false;
            s.WyjsciePDF = false;
            s.PlikPDF.clear();
            s.PominPytanie = false;
        }
    } przywroc;
    ScriptedMessages::instance().clear();
    ASSERT_TRUE(z->WybierzWzorzecWydruku());
    ASSERT_TRUE(QFile::exists(pdf));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* oczekiwany : {"ZLECENIE NAPRAWY nr W/6/2026", "1. Wymiana klocków", "2. Kontrola zawieszenia",
                                   "1. Klocki hamulcowe", "Warsztat Żółwik sp. z o.o.", "Jan Kowalski"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(oczekiwany))) << oczekiwany << "\n" << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("[CZ"))) << tekst.toStdString();
}

