// A received e-invoice through the program's own start: its record shows the visualisation of
// its FA(3), its XML in the preview and its transaction confirmation page, each the window of
// the KSeF views the start joined (no hook filled by the test); the KSeF start page's
// download asks the query dialog first and sends nothing when it is cancelled.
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

#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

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
