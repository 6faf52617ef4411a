// The backup at close as the program runs it, offscreen through its own start on a fresh
// identity: a due backup opens the backup window from the data module's end of the session, its
// "Wykonaj kopię zapasową" writes the identity's archives into the first backup folder (set
// without a box when the company had none) and the last-backup date becomes today; "Nie teraz"
// instead writes tomorrow as the next due date. The next run's backups window restores that
// backup into a second company, in which the program then finds every record.
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "admin/ui/KopiaZapasowa.h"
#include "admin/ui/KopieZapasowe.h"
#include "admin/ui/Ustawienia_KopiiZapasowej.h"
#include "admin/woxKopiaZapasowa.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxReg.h"
#include "mail/woxChilkat.h"
#include "core/Ustawienia.h"
#include "registers/woxKontrahent.h"
#include "shell/woxModuly.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosci.h"
#include "store/defBaza.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/Wox_dm.h"
#include "ui/woxInputBox.h"
#include "ui/woxMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QSqlQuery>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <optional>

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
    // A new run of the program in the identity, as after the program was started again.
    void uruchomPonownie(const QString& tozsamosc)
    {
        okno.reset();
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(tozsamosc);
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        CzekajNaZakladkiStartowe(*okno);
        KopiaZapasowaNieNalezna();
        pudelka.clear();
        ScriptedMessages::instance().clear();
    }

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

// A company that never had a backup folder gets the standard one at its first close without a
// box to click away: the backup is written there.
TEST_F(KopiaPrzyZamknieciu, TheFirstCloseSetsTheBackupFolderWithoutABox)
{
    RejestrUsunWartosc(QStringLiteral("Software\\WOX\\Kopia zapasowa\\Folder"), nazwa);
    Ustawienia()->SetStr(19, QString());
    pudelka.clear();
    ScriptedMessages::instance().clear();
    const bool pokazane = zamknijZOknemKopii([](TeKopiaZapasowa* w) { w->bWykonaj->click(); });
    ASSERT_TRUE(pokazane);
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Ustawiłem folder dla kopii zapasowych"))) << komunikaty().toStdString();
    const QString standardowy = TWoxFolder::PathOf(6, Now());
    EXPECT_TRUE(QFileInfo::exists(NazwaArchiwumKopii(standardowy, nazwa, std::floor(Now()), TArchiwumKopii::SQL)))
        << QDir(standardowy).entryList().join(QLatin1Char(',')).toStdString();
}

// The rows of table "dane" of a database file, as the records wrote them.
QStringList kopiaStartWiersze(QSqlDatabase db)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT \"_guid\", \"_wersja\", \"_class\", \"_nazwa\", \"_usuniety\" FROM dane ORDER BY \"_guid\""));
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}
                   .join(QLatin1Char('|'));
    return out;
}

// The store files of an identity folder with their bytes.
QMap<QString, QByteArray> kopiaStartBazy(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.wox")}, QDir::Files)) {
        QFile f(fi.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            out.insert(fi.fileName(), f.readAll());
    }
    return out;
}

// A company's backup made at its close, restored through the backups window of the next run
// into a second company; a run of the program in that company finds every record: each row of
// table "dane", each store file, the contractors by name.
TEST_F(KopiaPrzyZamknieciu, ABackupRestoredIntoASecondCompanyThroughTheBackupsWindowHoldsEveryRecord)
{
    for (const auto& [firma, nip] : {std::pair{QStringLiteral("Alfa Sp. z o.o."), QStringLiteral("7740001454")},
                                     std::pair{QStringLiteral("Żółw Łódzki S.A."), QStringLiteral("5252344078")}}) {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(firma);
        k->Dane()->SetNIP(nip);
        BazaKontrahentow()->AddItem(k);
    }
    const QString folderA = WoxApplication()->FolderBiezacejTozsamosci();
    ASSERT_TRUE(zamknijZOknemKopii([](TeKopiaZapasowa* w) { w->bWykonaj->click(); }));
    const QString sql = NazwaArchiwumKopii(kopie, nazwa, std::floor(Now()), TArchiwumKopii::SQL);
    ASSERT_TRUE(QFileInfo::exists(sql)) << QDir(kopie).entryList().join(QLatin1Char(',')).toStdString();
    // what the backup holds: the company as the program left it
    const QMap<QString, QByteArray> bazyA = kopiaStartBazy(folderA);
    QStringList wierszeA;
    {
        TPolaczenieSQL a(folderA + QStringLiteral("woxvelto.db"), true);
        wierszeA = kopiaStartWiersze(a.Baza());
    }
    ASSERT_GE(wierszeA.size(), 2);
    const QString plikKontrahentow = BazaKontrahentow()->Plik();
    ASSERT_TRUE(bazyA.contains(QFileInfo(plikKontrahentow).fileName()));

    // the next run of the program in that company: its backups window
    uruchomPonownie(nazwa);
    odpowiedz = false;   // "Czy przełączyć program na tożsamość …?": not now
    ASSERT_NE(PozycjaMenuGlownego(QStringLiteral("Kopie zapasowe")), nullptr);
    PozycjaMenuGlownego(QStringLiteral("Kopie zapasowe"))->trigger();
    QCoreApplication::processEvents();
    auto* kopieOkno = okno->findChild<TeKopieZapasowe*>();
    ASSERT_NE(kopieOkno, nullptr);
    kopieOkno->FormShow();
    TKopia* kopia = nullptr;
    for (TKopia* k : kopieOkno->Kopie())
        if (k->Sciezka == QFileInfo(sql).absoluteFilePath())
            kopia = k;
    ASSERT_NE(kopia, nullptr);
    kopieOkno->sg->SelectObject(kopia);
    auto* akcja = kopieOkno->pm->findChild<QAction*>(QStringLiteral("OdtworzWNowej1"));
    ASSERT_NE(akcja, nullptr);
    EXPECT_EQ(akcja->text(), QStringLiteral("Odtwórz kopię w nowej tożsamości..."));
    const QString nazwaB = QStringLiteral("Firma Odtworzona");
    QTimer wpisz;
    wpisz.setInterval(5);
    QObject::connect(&wpisz, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<TeWoxInputBox*>(QApplication::activeModalWidget())) {
            wpisz.stop();
            box->eInput[0]->setText(nazwaB);
            box->bGotoweClick();
        }
    });
    wpisz.start();
    akcja->trigger();
    wpisz.stop();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Odtworzyłem kopię zapasową w nowej tożsamości."))) << komunikaty().toStdString();
    const QString folderB = FolderNowejTozsamosci(nazwaB) + QLatin1Char('/');
    ASSERT_TRUE(QFileInfo(folderB + QStringLiteral("woxvelto.db")).isFile());
    // every store the backup holds, byte for byte
    TWoxStrings wpisy;
    TChilkatZipResult lista;
    TWoxChilkat::ListaPlikowZIP(wpisy, NazwaArchiwumKopii(kopie, nazwa, std::floor(Now()), TArchiwumKopii::Podstawowe), lista);
    QStringList bazyWKopii;
    for (int i = 0; i < wpisy.Count(); ++i)
        if (wpisy.Strings(i).endsWith(QStringLiteral(".wox")))
            bazyWKopii << wpisy.Strings(i);
    bazyWKopii.sort();
    EXPECT_TRUE(bazyWKopii.contains(QFileInfo(plikKontrahentow).fileName())) << bazyWKopii.join(QLatin1Char(',')).toStdString();
    const QMap<QString, QByteArray> bazyB = kopiaStartBazy(folderB);
    EXPECT_EQ(bazyB.keys(), bazyWKopii);
    for (const QString& b : bazyWKopii)
        EXPECT_EQ(bazyB.value(b), bazyA.value(b)) << b.toStdString();
    EXPECT_NE(Tozsamosci().WgNazwy(nazwaB), nullptr) << "the chooser lists the new company";

    // a run of the program in the second company
    uruchomPonownie(nazwaB);
    ASSERT_EQ(QDir::cleanPath(WoxApplication()->FolderBiezacejTozsamosci()), QDir::cleanPath(folderB));
    ASSERT_TRUE(qWox_dm()->SQLGotowy());
    const QStringList wierszeB = kopiaStartWiersze(qWox_dm()->Baza());
    for (const QString& w : wierszeA)
        EXPECT_TRUE(wierszeB.contains(w)) << w.toStdString();
    QStringList firmy;
    for (int i = 0; i < BazaKontrahentow()->ItemCount(); ++i)
        if (auto* k = dynamic_cast<TKontrahent*>(BazaKontrahentow()->GetItem(i)))
            firmy << k->Dane()->Firma();
    EXPECT_TRUE(firmy.contains(QStringLiteral("Alfa Sp. z o.o."))) << firmy.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(firmy.contains(QStringLiteral("Żółw Łódzki S.A.")));
}

// A company whose backups go to its own standard folder, restored through the backups window
// into a new company: the new company's backups go to its own standard folder, not to the folder
// of the company the backup came from.
TEST_F(KopiaPrzyZamknieciu, ARestoredCompanysBackupsGoToItsOwnFolder)
{
    // the first company's own standard folder, as its first close sets it
    RejestrUsunWartosc(QStringLiteral("Software\\WOX\\Kopia zapasowa\\Folder"), nazwa);
    Ustawienia()->SetStr(19, QString());
    const QString folderA = QDir::cleanPath(WoxApplication()->FolderBiezacejTozsamosci());
    ASSERT_TRUE(zamknijZOknemKopii([](TeKopiaZapasowa* w) { w->bWykonaj->click(); }));
    const QString kopieA = QDir::cleanPath(TWoxFolder::PathOf(6, Now()));
    ASSERT_TRUE(kopieA.startsWith(folderA)) << kopieA.toStdString();
    const QString sql = NazwaArchiwumKopii(kopieA, nazwa, std::floor(Now()), TArchiwumKopii::SQL);
    ASSERT_TRUE(QFileInfo::exists(sql)) << QDir(kopieA).entryList().join(QLatin1Char(',')).toStdString();

    uruchomPonownie(nazwa);
    ASSERT_EQ(QDir::cleanPath(WoxApplication()->FolderKopii_Pierwszy()), kopieA);
    odpowiedz = false;   // "Czy przełączyć program na tożsamość …?": not now
    PozycjaMenuGlownego(QStringLiteral("Kopie zapasowe"))->trigger();
    QCoreApplication::processEvents();
    auto* kopieOkno = okno->findChild<TeKopieZapasowe*>();
    ASSERT_NE(kopieOkno, nullptr);
    kopieOkno->FormShow();
    for (TKopia* k : kopieOkno->Kopie())
        if (k->Sciezka == QFileInfo(sql).absoluteFilePath())
            kopieOkno->sg->SelectObject(k);
    ASSERT_NE(kopieOkno->sg->CurrentObject(), nullptr);
    const QString nazwaB = QStringLiteral("Firma Odtworzona Łódź");
    QTimer wpisz;
    wpisz.setInterval(5);
    QObject::connect(&wpisz, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<TeWoxInputBox*>(QApplication::activeModalWidget())) {
            wpisz.stop();
            box->eInput[0]->setText(nazwaB);
            box->bGotoweClick();
        }
    });
    wpisz.start();
    kopieOkno->pm->findChild<QAction*>(QStringLiteral("OdtworzWNowej1"))->trigger();
    wpisz.stop();
    ASSERT_TRUE(komunikaty().contains(QStringLiteral("Odtworzyłem kopię zapasową w nowej tożsamości."))) << komunikaty().toStdString();

    uruchomPonownie(nazwaB);
    const QString folderB = QDir::cleanPath(WoxApplication()->FolderBiezacejTozsamosci());
    ASSERT_NE(folderB, folderA);
    const QString kopieB = QDir::cleanPath(WoxApplication()->FolderKopii_Pierwszy());
    EXPECT_FALSE(kopieB.startsWith(folderA)) << kopieB.toStdString();
    EXPECT_EQ(kopieB, QDir::cleanPath(TWoxFolder::PathOf(6, Now())));
    EXPECT_TRUE(kopieB.startsWith(folderB)) << kopieB.toStdString();
    // and the first company keeps its own
    uruchomPonownie(nazwa);
    EXPECT_EQ(QDir::cleanPath(WoxApplication()->FolderKopii_Pierwszy()), kopieA);
}

// The backups window of the next run unpacks the archive made at close; unpacked again after
// a file was edited, it asks first: "Nie" leaves the edit, "Tak" puts the archive's file back.
TEST_F(KopiaPrzyZamknieciu, UnpackingAgainOverAnEditedFileAsksFirst)
{
    ASSERT_TRUE(zamknijZOknemKopii([](TeKopiaZapasowa* w) { w->bWykonaj->click(); }));
    const QString podst = NazwaArchiwumKopii(kopie, nazwa, std::floor(Now()), TArchiwumKopii::Podstawowe);
    ASSERT_TRUE(QFileInfo::exists(podst));
    uruchomPonownie(nazwa);
    PozycjaMenuGlownego(QStringLiteral("Kopie zapasowe"))->trigger();
    QCoreApplication::processEvents();
    auto* kopieOkno = okno->findChild<TeKopieZapasowe*>();
    ASSERT_NE(kopieOkno, nullptr);
    kopieOkno->FormShow();
    for (TKopia* k : kopieOkno->Kopie())
        if (k->Sciezka == QFileInfo(podst).absoluteFilePath())
            kopieOkno->sg->SelectObject(k);
    ASSERT_NE(kopieOkno->sg->CurrentObject(), nullptr);
    const QString wybrany = testenv::makeDir(QStringLiteral("Wypakowane kopie"));
    const TFileDialogHook dawny = FileDialogHook;
    FileDialogHook = [wybrany](const TFileDialogRequest&) { return std::optional<QString>(wybrany); };
    auto* wypakuj = kopieOkno->pm->findChild<QAction*>(QStringLiteral("Wypakujdofolderu1"));
    ASSERT_NE(wypakuj, nullptr);
    wypakuj->trigger();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Pliki wypakowano pomyślnie."))) << komunikaty().toStdString();
    const QString plik = FolderWypakowaniaKopii(wybrany, podst) + QStringLiteral("/tozsamosc.xml");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray zKopii = f.readAll();
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("poprawione");
    f.close();

    for (const bool tak : {false, true}) {
        SCOPED_TRACE(tak ? "Tak" : "Nie");
        pudelka.clear();
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({tak});
        odpowiedz = tak;
        wypakuj->trigger();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Folder docelowy nie jest pusty!"))) << komunikaty().toStdString();
        EXPECT_EQ(komunikaty().contains(QStringLiteral("Pliki wypakowano pomyślnie.")), tak) << komunikaty().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), tak ? zKopii : QByteArray("poprawione"));
        f.close();
    }
    FileDialogHook = dawny;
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
