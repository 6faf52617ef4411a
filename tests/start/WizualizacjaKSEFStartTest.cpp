// A received e-invoice through the program's own start: its record shows the visualisation of
// its FA(3), its XML in the preview and its transaction confirmation page, each the window of
// the KSeF views the start joined (no hook filled by the test); the KSeF start page's
// download asks the query dialog first and sends nothing when it is cancelled.
#include "DrukPrzezDialog.h"
#include "OdpowiedziOkien.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxDane.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "ksef/exchange/ui/WeryfikacjaFakturyKSEF.h"
#include "ksef/exchange/ui/WizualizacjaFakturyKsefXML.h"
#include "ksef/exchange/ui/XML.h"
#include "platform/Clock.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "start/woxStart.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/web/woxEdge.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>
#include <functional>

namespace {

class WizualizacjaKSEFStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZarejestrujProgram();
        zapasUslug_ = StoreServices();
        zapasApp_ = AppHooks;
        AppHooks.HasMainWindow = [] { return true; };
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder_ = testenv::makeDir(name) + QLatin1Char('/');
        StoreServices().FolderTozsamosci = [f = folder_] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        platform::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        ZapomnijDomyslnegoUzytkownika();
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(QStringLiteral("Nabywca"));
        u->Dane()->SetNIP(QStringLiteral("1111111111"));
        u->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(u);
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        ZapomnijDomyslnegoUzytkownika();
        for (int numer : {BazaUzytkownikowNumer, BazaFakturKSEFNumer, 14, 15, 16})
            delete BazaX1WgNumeru(numer);
        platform::Clock::reset();
        StoreServices() = zapasUslug_;
        AppHooks = zapasApp_;
        ScriptedMessages::instance().clear();
    }
    // The official sample as a received invoice with its number.
    TFakturaKSEF* odebrana()
    {
        QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        TMetadaneFakturyRec m;
        TFakturaKSEF::MetadaneZTekstuXML(xml, m);
        EXPECT_TRUE(m.OK) << m.Blad.toStdString();
        const QString s = QStringLiteral("9999999999-20260215-00000000000A");
        m.Metadane.NumerKSEF = s + u'-' + TNumerKSEF::SumaKontrolna(s);
        m.Metadane.DataNumeruKSEF = m.Metadane.DataWystawienia + 0.5;
        // KSeF gives the hash of the file's bytes with the metadata
        m.Metadane.SkrotFaktury = QString::fromLatin1(QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toBase64());
        auto* r = TFakturaKSEF::CreateZMetadanych(m.Metadane).release();
        BazaFakturKSEF()->DodajObiekt(r, true);
        EXPECT_TRUE(r->ZapiszXML(QString::fromUtf8(xml)));
        return r;
    }

    QString folder_;
    TStoreServices zapasUslug_;
    TAppHooks zapasApp_;
};

TEST_F(WizualizacjaKSEFStart, AReceivedRecordShowsItsVisualisationXmlAndConfirmation)
{
    TFakturaKSEF* r = odebrana();
    ASSERT_TRUE(r->JestXML());
    ScriptedMessages::instance().clear();   // the case's store has no SQL database behind it
    QString linkPotwierdzenia, plikXML, stronaPotwierdzenia;
    bool wizualizacja = false;
    OdpowiedziOkien okna({
        [&](QWidget* w) {
            auto* wiz = qobject_cast<TeWizualizacjaFakturyKsefXML*>(w);
            ASSERT_NE(wiz, nullptr) << w->metaObject()->className();
            wizualizacja = true;
        },
        [&](QWidget* w) {
            auto* x = qobject_cast<TeXML*>(w);
            ASSERT_NE(x, nullptr) << w->metaObject()->className();
            plikXML = x->Plik();
            QFile f(plikXML);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("FV2026/02/150"));
        },
        [&](QWidget* w) {
            auto* p = qobject_cast<TeWeryfikacjaFakturyKSEF*>(w);
            ASSERT_NE(p, nullptr) << w->metaObject()->className();
            linkPotwierdzenia = p->Link();
            stronaPotwierdzenia = p->edge->Body();
        },
    });
    r->PokazWizualizacje();
    r->PokazXML();
    // the record's confirmation page, as its list's command opens it
    TMetadaneFaktury m;
    r->GetMetadane(m);
    ASSERT_TRUE(MetadaneKSEFHooks.PotwierdzenieTransakcji);
    MetadaneKSEFHooks.PotwierdzenieTransakcji(m);
    EXPECT_TRUE(wizualizacja);
    EXPECT_EQ(okna.Pozostalo(), 0);
    EXPECT_TRUE(linkPotwierdzenia.contains(QStringLiteral("/invoice/9999999999/15-02-2026/")));
    EXPECT_TRUE(stronaPotwierdzenia.contains(QStringLiteral("FV2026/02/150")));
    EXPECT_TRUE(stronaPotwierdzenia.contains(QStringLiteral("przez odbiorcę")));
    EXPECT_FALSE(plikXML.isEmpty());
    EXPECT_FALSE(QFile::exists(plikXML));   // the preview's file goes with the window
    QStringList komunikaty;
    for (const auto& k : ScriptedMessages::instance().shown)
        komunikaty << k.text + QLatin1Char('|') + k.details;
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WizualizacjaKSEFStart, TheDownloadAsksForTheQueryFirst)
{
    ASSERT_TRUE(MetadaneKSEFHooks.ZapytanieMetadanych);
    QString typ;
    OdpowiedziOkien okna({[&](QWidget* w) {
        auto* d = qobject_cast<TePobierzMetadaneFakturKSEF*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        typ = d->eTypPodmiotu->text();
        d->reject();
    }});
    const TPobierzMetadaneFakturKSEF z = MetadaneKSEFHooks.ZapytanieMetadanych(2, 1);
    EXPECT_FALSE(z.Idz);
    EXPECT_EQ(typ, QStringLiteral("Podmiot2 - zakupy"));
}

} // namespace

namespace {

bool czekajNa(const std::function<bool()>& warunek, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return warunek();
}

QString tekstPdf(const QString& plik)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The received record's visualisation printed with "Drukuj" through the system's print dialog
// to a PDF file: the file holds the invoice as text (its number is read back from the page),
// as "Zapisz PDF" makes it; the window's "XML" preview is captioned with the invoice number.
TEST_F(WizualizacjaKSEFStart, AVisualisationPrintedThroughThePrintDialogKeepsItsText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TFakturaKSEF* r = odebrana();
    ASSERT_TRUE(r->JestXML());
    ScriptedMessages::instance().clear();
    const QString pdf = folder_ + QStringLiteral("wydruk-z-okna.pdf");
    bool silnik = false, wydrukowano = false;
    QString tytulXML;
    QStringList inne;
    QPointer<QWidget> obsluzone;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* wiz = qobject_cast<TeWizualizacjaFakturyKsefXML*>(QApplication::activeModalWidget());
        if (auto* x = qobject_cast<TeXML*>(QApplication::activeModalWidget()); x && x->isVisible()) {
            tytulXML = x->windowTitle();
            QTimer::singleShot(0, x, [x] { x->reject(); });
            return;
        }
        if (!wiz || wiz == obsluzone || !wiz->isVisible())
            return;
        obsluzone = wiz;
        QTimer::singleShot(0, wiz, [&, wiz] {
            silnik = czekajNa([&] { return wiz->edge->Active() && wiz->edge->Body().contains(QStringLiteral("FV2026/02/150")); }, 30000);
            if (silnik) {
                czekajNa([] { return false; }, 1500);
                ScriptedMessages::instance().answer({true});
                DrukujDoPlikuPrzezDialog druk(pdf);
                wiz->DrukujClick();
                inne = druk.otwarte;
                wydrukowano = druk.bylPlik &&
                              czekajNa([&] { return QFileInfo(pdf).size() > 0 && tekstPdf(pdf).contains(QStringLiteral("FV2026/02/150")); }, 60000);
                wiz->XMLClick();
            }
            wiz->reject();
        });
    });
    timer.start();
    r->PokazWizualizacje();
    timer.stop();
    if (!silnik)
        GTEST_SKIP() << "the browser engine did not start";
    EXPECT_TRUE(inne.contains(QStringLiteral("QPrintDialog"))) << inne.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(wydrukowano) << "the printed file holds the invoice as text: " << tekstPdf(pdf).left(200).toStdString();
    EXPECT_LT(QFileInfo(pdf).size(), 1000 * 1000) << "a page of text, not of pictures";
    EXPECT_EQ(tytulXML, QStringLiteral("Faktura FV2026/02/150"));
}
