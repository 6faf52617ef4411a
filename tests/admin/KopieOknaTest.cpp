// The ZIP windows and the ticket window driven headless: a folder of five files with two
// unticked packs three entries under a password that 7z reads; the file tool lists an archive
// with each entry's own data, asks for its password and extracts it; the ticket stops short or
// long details and closes after its third failed sending.
#include "AdminFixtures.h"
#include "admin/ui/NapiszDoWOX.h"
#include "admin/ui/woxKopieStart.h"
#include "admin/ui/woxZIP.h"
#include "admin/ui/woxZIPmain.h"
#include "admin/ui/woxZIPplik.h"
#include "admin/woxPlikiZIP.h"
#include "core/WoxFiles.h"
#include "core/woxFileInfo.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "shell/woxStronaGlowna.h"
#include "store/Wox_dm.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString koPisz(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(data);
    return path;
}

QStringList koWpisy(const QString& zip, TChilkatZipResult* out = nullptr)
{
    TWoxStrings names;
    TChilkatZipResult r;
    TWoxChilkat::ListaPlikowZIP(names, zip, r);
    if (out)
        *out = r;
    QStringList l;
    for (int i = 0; i < names.Count(); ++i)
        l << names.Strings(i);
    l.sort();
    return l;
}

QString koPokazane()
{
    QStringList texts;
    for (const auto& r : ScriptedMessages::instance().shown)
        texts << r.text;
    return texts.join(QStringLiteral("\n---\n"));
}

class OknaZIP : public ::testing::Test {
protected:
    void SetUp() override
    {
        // as in the running program: a stop is a silent cancel, not the end of a starting one
        AppHooks.HasMainWindow = [] { return true; };
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        AppHooks.HasMainWindow = nullptr;
        ScriptedMessages::instance().clear();
    }
};

TEST_F(OknaZIP, FiveFilesTwoUntickedPackThreeUnderAPassword)
{
    const QString dir = testenv::makeDir(QStringLiteral("Faktury do ZIP"));
    const QStringList rel = {QStringLiteral("a.pdf"), QStringLiteral("b.xml"), QStringLiteral("2026-12/c.pdf"), QStringLiteral("2026-12/d żółw.txt"),
                             QStringLiteral("e.csv")};
    for (const QString& r : rel)
        koPisz(dir + QLatin1Char('/') + r, QByteArray("treść ") + r.toUtf8() + QByteArray(2000, 'z'));
    const QString zip = testenv::makeDir(QStringLiteral("Pulpit")) + QStringLiteral("/Faktury.zip");

    TeWoxZIP w;
    w.SetFolder(dir);
    w.SetNazwaPliku(zip);
    w.SetHaslo(QStringLiteral("Hasło ZIP 7"));
    ASSERT_EQ(w.mListaPlikow->count(), 5);
    // the list is sorted by path: 2026-12/c.pdf, 2026-12/d żółw.txt, a.pdf, b.xml, e.csv
    w.mListaPlikow->item(1)->setCheckState(Qt::Unchecked);
    w.mListaPlikow->item(4)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(w.lbIlePlikow->text().contains(QStringLiteral("5 plików"))) << w.lbIlePlikow->text().toStdString();
    EXPECT_TRUE(w.lbIlePlikow->text().contains(QStringLiteral("3 wybrane"))) << w.lbIlePlikow->text().toStdString();
    EXPECT_TRUE(w.lbIlePlikow->text().startsWith(dir));
    w.bWykonajClick();
    ASSERT_EQ(w.result(), QDialog::Accepted) << koPokazane().toStdString();
    EXPECT_EQ(w.IlePlikow(), 5);
    TChilkatZipResult info;
    EXPECT_EQ(koWpisy(zip, &info), (QStringList{QStringLiteral("2026-12/c.pdf"), QStringLiteral("a.pdf"), QStringLiteral("b.xml")}));
    EXPECT_TRUE(info.Zaszyfrowany && info.SzyfrAES);
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7z"));
    ASSERT_FALSE(sevenZip.isEmpty());
    QProcess p;
    p.start(sevenZip, {QStringLiteral("t"), QStringLiteral("-pHasło ZIP 7"), zip});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    // nothing ticked: refused
    TeWoxZIP pusty;
    pusty.SetFolder(dir);
    for (int i = 0; i < pusty.mListaPlikow->count(); ++i)
        pusty.mListaPlikow->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_THROW(pusty.bWykonajClick(), EAbort);
    EXPECT_TRUE(koPokazane().contains(QStringLiteral("Nie wybrano żadnych plików do zZIPowania!")));
}

TEST_F(OknaZIP, TheFileToolListsEachEntryWithItsOwnDataAndExtractsWithThePassword)
{
    const QString dir = testenv::makeDir(QStringLiteral("Archiwum"));
    // made in reverse order, so the archive's order is not alphabetical
    TWoxStrings files;
    files.Add(koPisz(dir + QStringLiteral("/src/zeta.txt"), QByteArray(9000, 'z')));
    files.Add(koPisz(dir + QStringLiteral("/src/alfa.txt"), QByteArray("a")));
    const QString zip = dir + QStringLiteral("/odwrotnie.zip");
    TChilkatZipResult r;
    TWoxChilkat::SpakujZIP(files, zip, r, {}, {}, {}, QStringLiteral("tajne123"));
    ASSERT_TRUE(r.Ok);

    TeWoxZIPplik w;
    w.SetNazwaPliku(zip);
    ASSERT_EQ(w.mListaPlikow->count(), 2);
    EXPECT_TRUE(w.mListaPlikow->item(0)->text().contains(QStringLiteral("alfa.txt")));
    EXPECT_TRUE(w.mListaPlikow->item(0)->text().contains(QStringLiteral(" · 1 B · ")) ||
                !w.mListaPlikow->item(0)->text().contains(QStringLiteral("8,8")))
        << w.mListaPlikow->item(0)->text().toStdString();
    EXPECT_TRUE(w.mListaPlikow->item(1)->text().contains(QStringLiteral("zeta.txt")));
    EXPECT_NE(w.mListaPlikow->item(0)->text().section(QStringLiteral(" · "), 1, 1),
              w.mListaPlikow->item(1)->text().section(QStringLiteral(" · "), 1, 1))
        << "each line carries its own entry's size";
    EXPECT_TRUE(w.lbIlePlikow->text().contains(QStringLiteral("zabezpieczony hasłem")));
    EXPECT_TRUE(w.lbIlePlikow->text().endsWith(QStringLiteral("AES")));
    EXPECT_FALSE(w.pHaslo->isHidden());

    const QString cel = dir + QStringLiteral("/cel");
    w.SetFolder(cel);
    EXPECT_THROW(w.bWykonajClick(), EAbort);
    EXPECT_TRUE(koPokazane().contains(QStringLiteral("Plik jest zabezpieczony hasłem!")));
    w.eHaslo->setText(QStringLiteral("tajne123"));
    w.bWykonajClick();
    ASSERT_EQ(w.result(), QDialog::Accepted) << koPokazane().toStdString();
    QFile a(cel + QStringLiteral("/alfa.txt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("a"));

    // a folder holding files only in a subfolder still asks; "Nie" leaves it
    TeWoxZIPplik drugi;
    drugi.SetNazwaPliku(zip);
    drugi.eHaslo->setText(QStringLiteral("tajne123"));
    koPisz(dir + QStringLiteral("/pelny/pod/x.txt"), "x");
    drugi.SetFolder(dir + QStringLiteral("/pelny"));
    ScriptedMessages::instance().clear();
    drugi.bWykonajClick();
    EXPECT_TRUE(koPokazane().contains(QStringLiteral("Folder nie jest pusty, są w nim pliki. Czy chcesz kontynuować?")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/pelny/alfa.txt")));
}

TEST(PlikiZIP, MasksNamesAndTheArgument)
{
    for (const auto& [name, mask, pasuje] : {std::tuple{"a.JPG", "*.jpg;*.jpeg;*.gif;*.png;*.bmp", true},
                                             std::tuple{"a.bmp", "*.jpg;*.jpeg;*.gif;*.png;*.bmp", true},
                                             std::tuple{"a.pdf", "*.jpg;*.jpeg", false},
                                             std::tuple{"woxKopia_F_2026-01-01.zip", "woxKopia*.zip", true},
                                             std::tuple{"x.zip", "woxKopia*.zip", false},
                                             std::tuple{"cokolwiek", "*.*", true}})
        EXPECT_EQ(PasujeDoMaskiZIP(QString::fromLatin1(name), QString::fromLatin1(mask)), pasuje) << name << " " << mask;
    EXPECT_EQ(DomyslnaNazwaZIP(QStringLiteral("/home/u/Pulpit"), QStringLiteral("/dane/Faktury/"),
                               QDateTimeToDateTime(QDateTime(QDate(2026, 12, 13), QTime(9, 5)))),
              QStringLiteral("/home/u/Pulpit/Faktury-261213_0905.zip"));
    const QString dir = testenv::makeDir(QStringLiteral("argument"));
    const QString zip = koPisz(dir + QStringLiteral("/Archiwum.ZIP"), "PK");
    EXPECT_EQ(TeWoxZIPmain::PlikZIPzArgumentu({QStringLiteral("woxvelto"), zip}), zip);
    EXPECT_EQ(TeWoxZIPmain::PlikZIPzArgumentu({QStringLiteral("woxvelto"), dir + QStringLiteral("/brak.zip")}), QString());
    EXPECT_EQ(TeWoxZIPmain::PlikZIPzArgumentu({QStringLiteral("woxvelto")}), QString());
}

TEST_F(OknaZIP, TicketDetailsOfNineStopTenPassAndConsentsAreRequired)
{
    EXPECT_TRUE(TeNapiszDoWOX::BladZgloszenia(QStringLiteral("123456789"), true, true).startsWith(QStringLiteral("Wypełnij wymagane pola.")));
    EXPECT_EQ(TeNapiszDoWOX::BladZgloszenia(QStringLiteral("1234567890"), true, true), QString());
    EXPECT_TRUE(TeNapiszDoWOX::BladZgloszenia(QString(513, QLatin1Char('x')), true, true).contains(QStringLiteral("zbyt długa. (513)")));
    EXPECT_EQ(TeNapiszDoWOX::BladZgloszenia(QString(512, QLatin1Char('x')), true, true), QString());
    EXPECT_TRUE(TeNapiszDoWOX::BladZgloszenia(QStringLiteral("1234567890"), false, true).startsWith(QStringLiteral("Nie zaakceptowałeś przetwarzania")));
    EXPECT_TRUE(TeNapiszDoWOX::BladZgloszenia(QStringLiteral("1234567890"), true, false).startsWith(QStringLiteral("Nie zaakceptowałeś klauzuli")));
}

// Today's log goes with the ticket as the log has it: UTF-8, so its Polish letters arrive.
TEST_F(OknaZIP, TheTicketCarriesTodaysLogWithItsPolishLetters)
{
    QFile::remove(LogFileName());
    WriteLogLine(QStringLiteral("Wystawiono fakturę dla Żółtej Łodzi, gęślą jaźń"));
    TeNapiszDoWOX w;
    w.show();
    ASSERT_TRUE(w.cbLog->isEnabled()) << "today's log is small enough to go";
    w.cbLog->setChecked(true);
    w.cbDaneTechniczne->setChecked(false);
    const TAPIzgloszenie t = w.Tresc();
    EXPECT_TRUE(t.Log.contains(QStringLiteral("Wystawiono fakturę dla Żółtej Łodzi, gęślą jaźń"))) << t.Log.toStdString();
    EXPECT_FALSE(t.Log.contains(QStringLiteral("Ĺ"))) << "the log is never read as Windows-1250";
}

TEST_F(OknaZIP, TheThirdFailedTicketSendingClosesTheWindow)
{
    ScriptedMessages::instance().clear();
    const QString dawny = ZgloszeniaAdresUslugi;
    // nothing listens there: every sending fails at once
    ZgloszeniaAdresUslugi = QStringLiteral("http://127.0.0.1:1/api24/Velto");
    {
        TeNapiszDoWOX w;
        w.show();
        w.eKategoria->setCurrentIndex(5);
        EXPECT_FALSE(w.eInfoKategorii->toPlainText().isEmpty());
        w.eTytul->setText(QStringLiteral("Nie drukuje"));
        w.eTresc->setPlainText(QStringLiteral("Po kliknięciu nic się nie dzieje."));
        w.eEmailZwrotny->setText(QStringLiteral("a@firma.test"));
        w.eImieNazwisko->setText(QStringLiteral("Jan Kowalski"));
        w.eTelefon->setText(QStringLiteral("600100200"));
        w.cbRODO->setChecked(true);
        w.cbPoufnosc->setChecked(true);
        w.cbDaneTechniczne->setChecked(false);
        for (int proba = 1; proba <= 3; ++proba) {
            ScriptedMessages::instance().clear();
            ScriptedMessages::instance().answer({true});
            w.bWyslijClick();
            EXPECT_EQ(w.Proby(), proba);
            const QString t = koPokazane();
            EXPECT_TRUE(t.contains(QStringLiteral("Nie udało się wysłać zgłoszenia!"))) << t.toStdString();
            EXPECT_EQ(t.contains(QStringLiteral("Możesz spróbować ponownie.")), proba < 3) << t.toStdString();
        }
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_FALSE(w.isVisible());
    }
    ZgloszeniaAdresUslugi = dawny;
    ScriptedMessages::instance().clear();
}

// The answer goes to the reply address: a mistyped one stops the ticket before anything is sent.
TEST_F(OknaZIP, AMistypedReplyAddressStopsTheTicket)
{
    ScriptedMessages::instance().clear();
    TeNapiszDoWOX w;
    w.show();
    w.eKategoria->setCurrentIndex(5);
    w.eTytul->setText(QStringLiteral("Nie drukuje"));
    w.eTresc->setPlainText(QStringLiteral("Po kliknięciu nic się nie dzieje."));
    w.eEmailZwrotny->setText(QStringLiteral("a@firma"));
    w.eImieNazwisko->setText(QStringLiteral("Jan Kowalski"));
    w.eTelefon->setText(QStringLiteral("600100200"));
    w.cbRODO->setChecked(true);
    w.cbPoufnosc->setChecked(true);
    ScriptedMessages::instance().answer({true});
    RunHandler([&] { w.bWyslijClick(); });
    EXPECT_EQ(w.Proby(), 0);
    const QString t = koPokazane();
    EXPECT_TRUE(t.contains(QStringLiteral("Wypełnij wymagane pola."))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("E-mail zwrotny"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Czy wysłać tę wiadomość?"))) << t.toStdString();
    ScriptedMessages::instance().clear();
}

// Packing reports every file after it is packed with its packed size and the share saved, and
// extracting says where it goes and shows each file's share; the status line gets both.
TEST_F(OknaZIP, PackingAndExtractingShowEachFilesSavedShare)
{
    QStringList statusy;
    const TStatusHooks dawne = StatusHooks;
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&statusy](const QString& t) { statusy << t; };
    const QString dir = testenv::makeDir(QStringLiteral("Do spakowania"));
    for (const char* n : {"jeden.txt", "dwa.txt"})
        koPisz(dir + QLatin1Char('/') + QLatin1String(n), QByteArray(20000, 'z'));
    const QString zip = testenv::makeDir(QStringLiteral("Pulpit ZIP")) + QStringLiteral("/Dwa.zip");
    TeWoxZIP w;
    w.SetFolder(dir);
    w.SetNazwaPliku(zip);
    w.bWykonajClick();
    ASSERT_EQ(w.result(), QDialog::Accepted) << koPokazane().toStdString();
    const QStringList log = w.mLog->toPlainText().split(QLatin1Char('\n'));
    for (const char* n : {"jeden.txt", "dwa.txt"}) {
        SCOPED_TRACE(n);
        const QStringList po = log.filter(QRegularExpression(QStringLiteral("^%1 .* (9[0-9]|100)%$").arg(QLatin1String(n))));
        EXPECT_EQ(po.size(), 1) << w.mLog->toPlainText().toStdString();
        EXPECT_FALSE(statusy.filter(QRegularExpression(QStringLiteral("^%1 .*%$").arg(QLatin1String(n)))).isEmpty());
    }

    statusy.clear();
    TeWoxZIPplik z;
    z.SetNazwaPliku(zip);
    const QString cel = dir + QStringLiteral("/../Wypakowane");
    z.SetFolder(cel);
    z.bWykonajClick();
    ASSERT_EQ(z.result(), QDialog::Accepted) << koPokazane().toStdString();
    EXPECT_TRUE(statusy.contains(QStringLiteral("Wypakowuję Dwa.zip do ") + cel)) << statusy.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(z.lbInfo->text().endsWith(QLatin1Char('%'))) << z.lbInfo->text().toStdString();
    StatusHooks = dawne;
}

// The main menu's "woxZIP" goes through the window's own start: it asks for the folder at the
// desktop and refuses to go on without one.
TEST_F(OknaZIP, TheMenuEntryAsksForTheFolderAndStopsWithoutOne)
{
    const TFileDialogHook dawny = FileDialogHook;
    // the start's other hooks go back as they were after the test
    const TGlowneOknoHooks dawneOkno = GlowneOknoHooks;
    const auto dawnaKopia = DmHooks.OknoKopii;
    ZarejestrujKopieZapasowe();
    ASSERT_TRUE(GlowneOknoHooks.SpakujDoZIP);
    QList<TFileDialogRequest> pytania;
    FileDialogHook = [&pytania](const TFileDialogRequest& r) {
        pytania << r;
        return std::optional<QString>();
    };
    RunHandler([] { GlowneOknoHooks.SpakujDoZIP(); });
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_EQ(pytania.first().kind, TFileDialogRequest::Folder);
    EXPECT_EQ(pytania.first().title, QStringLiteral("Wybierz folder do zZIPowania"));
    EXPECT_TRUE(koPokazane().contains(QStringLiteral("Trzeba wskazać folder, który chcesz spakować!"))) << koPokazane().toStdString();
    FileDialogHook = dawny;
    GlowneOknoHooks = dawneOkno;
    DmHooks.OknoKopii = dawnaKopia;
}

} // namespace

// "Dołącz bieżącą bazę danych programu" prepares the package in a folder of the user's own:
// the program's folder, read-only in an installation and shared by every user, gets nothing.
TEST_F(OknaZIP, TheTicketsDataPackageIsNotWrittenIntoTheProgramFolder)
{
    const QString program = testenv::makeDir(QStringLiteral("Folder programu zgłoszenia"));
    const QByteArray dawny = qgetenv("WOX_PROGRAM_DIR");
    qputenv("WOX_PROGRAM_DIR", QFile::encodeName(program));
    ScriptedMessages::instance().clear();
    QString plik;
    {
        TeNapiszDoWOX w;
        w.show();
        ScriptedMessages::instance().answer({true});
        w.cbDolaczDane->setChecked(true);
        w.cbDolaczDaneClick();
        plik = w.PlikDanych();
        EXPECT_TRUE(koPokazane().contains(QStringLiteral("Plik danych został przygotowany."))) << koPokazane().toStdString();
        EXPECT_TRUE(QFileInfo(plik).isFile()) << plik.toStdString();
        EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // the identity's data are readable by their owner only
        EXPECT_EQ(QFileInfo(QFileInfo(plik).path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    EXPECT_FALSE(QFileInfo::exists(plik)) << "the window takes its package with it";
    if (dawny.isEmpty())
        qunsetenv("WOX_PROGRAM_DIR");
    else
        qputenv("WOX_PROGRAM_DIR", dawny);
    ScriptedMessages::instance().clear();
}
