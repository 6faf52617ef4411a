// The backup at close as the program runs it, offscreen through its own start on a fresh
// identity: a due backup opens the backup window from the data module's end of the session, its
// "Wykonaj kopię zapasową" writes the identity's archives into the first backup folder and the
// last-backup date becomes today; "Nie teraz" instead writes tomorrow as the next due date.
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "admin/ui/KopiaZapasowa.h"
#include "admin/ui/Ustawienia_KopiiZapasowej.h"
#include "admin/woxKopiaZapasowa.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxReg.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/Wox_dm.h"
#include "ui/woxInputBox.h"
#include "ui/woxMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

class KopiaPrzyZamknieciu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* b) {
            pudelka << b->ShownMessage();
            QTimer::singleShot(0, b, [this, b] { b->CloseWith(odpowiedz); });
        };
        ScriptedMessages::instance().clear();
        nazwa = QStringLiteral("Firma Kopii Start");
        TDane firma;
        firma.SetFirma(QStringLiteral("Kopie sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        kopie = testenv::makeDir(QStringLiteral("Kopie programu"));
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        CzekajNaZakladkiStartowe(*okno);
        WoxApplication()->SetFolderKopii_Pierwszy(kopie);
        WoxApplication()->SetKopieZHaslem(false);
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        okno.reset();
        TeWoxMessageBox::BeforeShowHook = nullptr;
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        WoxFilesEnd();
        ScriptedMessages::instance().clear();
    }
    // Closes the program's main window; the backup window that opens meanwhile gets krok.
    bool zamknijZOknemKopii(const std::function<void(TeKopiaZapasowa*)>& krok)
    {
        bool bylo = false;
        QTimer t;
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* w = qobject_cast<TeKopiaZapasowa*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || bylo)
                return;
            bylo = true;
            QTimer::singleShot(0, w, [w, krok] { krok(w); });
        });
        t.start();
        okno->close();
        QCoreApplication::processEvents();
        return bylo;
    }
    // Every message shown, by the program's box or the tests' scripted one.
    QString komunikaty() const
    {
        QStringList t = pudelka;
        for (const auto& r : ScriptedMessages::instance().shown)
            t << r.text;
        return t.join(QLatin1Char('\n'));
    }
    qint32 rejestr(const QString& klucz) const { return TwoxReg(klucz).GetInteger(nazwa); }

    std::unique_ptr<TeMain_WOX> okno;
    QString nazwa, kopie;
    QStringList pudelka;
    bool odpowiedz = true;
};

TEST_F(KopiaPrzyZamknieciu, ADueBackupRunsAtCloseThroughTheProgramsStart)
{
    ASSERT_TRUE(DmHooks.OknoKopii) << "the start fills the backup window";
    ASSERT_TRUE(qWox_dm()->DzisKopiaZapasowa()) << "never backed up: due";
    const bool pokazane = zamknijZOknemKopii([](TeKopiaZapasowa* w) { w->bWykonaj->click(); });
    ASSERT_TRUE(pokazane);
    const TDateTime dzis = std::floor(Now());
    EXPECT_EQ(rejestr(QStringLiteral("Software\\WOX\\Kopia zapasowa")), qint32(dzis));
    const QString podst = NazwaArchiwumKopii(kopie, nazwa, dzis, TArchiwumKopii::Podstawowe);
    EXPECT_TRUE(QFileInfo::exists(podst)) << QDir(kopie).entryList().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(NazwaArchiwumKopii(kopie, nazwa, dzis, TArchiwumKopii::SQL)));
}

TEST_F(KopiaPrzyZamknieciu, NotNowPostponesTheBackupByADay)
{
    const bool pokazane = zamknijZOknemKopii([](TeKopiaZapasowa* w) { w->bNieTerazTaKopiaClick(); });
    ASSERT_TRUE(pokazane);
    EXPECT_EQ(rejestr(QStringLiteral("Software\\WOX\\Kopia zapasowa\\Następna")), qint32(std::floor(Now())) + 1);
    EXPECT_EQ(rejestr(QStringLiteral("Software\\WOX\\Kopia zapasowa")), 0);
    EXPECT_TRUE(QDir(kopie).entryList({QStringLiteral("woxKopia*.zip")}, QDir::Files).isEmpty());
}

// Types the two passwords into the input box the dialog opens next.
void kopiaStartWpiszHasla(const QString& a, const QString& b)
{
    QTimer::singleShot(20, [a, b] {
        if (auto* box = qobject_cast<TeWoxInputBox*>(QApplication::activeModalWidget())) {
            box->eInput[0]->setText(a);
            box->eInput[1]->setText(b);
            box->bGotoweClick();
        }
    });
}

TEST_F(KopiaPrzyZamknieciu, BackupSettingsRefuseShortOrUnequalPasswordsAndKeepTheGoodOneSealed)
{
    TWoxApplication* a = WoxApplication();
    a->SetKopieZHaslem(false);
    a->SetHasloKopii(QString());
    a->SetKopieCoIle(14);
    TeKopiaZapasowa_Opcje d;
    d.show();
    EXPECT_EQ(d.tbKopiaCoIle->value(), 14);
    EXPECT_EQ(d.lbKopiaZapasowaPass->text(), QStringLiteral("brak hasła"));

    for (const auto& [pierwsze, drugie] : {std::pair{"12345", "12345"}, std::pair{"Hasło123", "Hasło124"}}) {
        pudelka.clear();
        ScriptedMessages::instance().clear();
        kopiaStartWpiszHasla(QString::fromUtf8(pierwsze), QString::fromUtf8(drugie));
        d.cbKopiaZapasowa_UsePass->click();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Hasła nie pasują!"))) << pierwsze;
        EXPECT_FALSE(d.cbKopiaZapasowa_UsePass->isChecked());
        EXPECT_FALSE(a->GetKopieZHaslem());
        EXPECT_EQ(a->GetHasloKopii(), QString());
    }
    kopiaStartWpiszHasla(QStringLiteral("Hasło123"), QStringLiteral("Hasło123"));
    d.cbKopiaZapasowa_UsePass->click();
    EXPECT_TRUE(d.cbKopiaZapasowa_UsePass->isChecked());
    EXPECT_TRUE(a->GetKopieZHaslem());
    EXPECT_EQ(a->GetHasloKopii(), QStringLiteral("Hasło123"));
    EXPECT_TRUE(d.lbKopiaZapasowaPass->text().contains(QStringLiteral("ustawiono hasło")));

    // unticking answered "Nie" keeps the password and the tick
    pudelka.clear();
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    odpowiedz = false;
    d.cbKopiaZapasowa_UsePass->click();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Czy wyłączyć zabezpieczenie hasłem?")));
    EXPECT_TRUE(d.cbKopiaZapasowa_UsePass->isChecked());
    EXPECT_EQ(a->GetHasloKopii(), QStringLiteral("Hasło123"));

    // the frequency is stored as it moves
    d.tbKopiaCoIle->setValue(3);
    EXPECT_EQ(a->KopieCoIle(), 3);
    EXPECT_TRUE(d.lbKopiaCoIle->text().startsWith(QStringLiteral("Częstotliwość wykonywania: 3 dni")));
    a->SetHasloKopii(QString());
    a->SetKopieZHaslem(false);
}

} // namespace
