// The JPK window's files outside the window: the JPK folder's subfolders, newest listed first,
// and their XML and PDF files; a chosen file packed for the mail as a ZIP beside it, protected
// with WinZip AES when a password is given (7z tests it with the password and refuses it
// without), with its subject and body; what is refused is refused before anything is packed.
#include "JpkFixture.h"

#include "core/woxFolder.h"
#include "core/woxTypes.h"
#include "jpk/woxJPKNaZadanie.h"
#include "shell/woxAplikacja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

namespace {

// Each case writes its files with plik, runs the folder listing or the packing on them, and then
// looks at the result from outside. odczytaj reads the archive through libzip and test7z asks a
// second, independent program, so an archive that only libzip can open would not pass where 7z is
// installed. Refusals are read from the messages the base fixture collects, through ostatni.
class JpkMailem : public JpkTest {
protected:
    // the body names the program through the application object: it goes with the case
    void TearDown() override
    {
        ZwolnijWoxApplication();
        JpkTest::TearDown();
    }
    QString plik(const QString& podfolder, const QString& nazwa, const QByteArray& tresc = "<JPK>żółć</JPK>")
    {
        const QString f = TWoxFolder::GetPath(14) + podfolder;
        // mkpath creates missing parents and succeeds when the folder is already there, so several
        // files can go to one subfolder.
        QDir().mkpath(f);
        QFile p(f + QLatin1Char('/') + nazwa);
        // WriteOnly truncates, so a second call with the same name replaces the content.
        p.open(QIODevice::WriteOnly);
        p.write(tresc);
        // The file is closed and flushed when p goes out of scope on return, so the caller finds
        // the whole content on the disk.
        return QFileInfo(p).absoluteFilePath();
    }
    // 7z's verdict on the archive with that password; -2 when 7z is not on the machine.
    static int test7z(const QString& zip, const QString& haslo)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("7z"));
        if (program.isEmpty())
            return -2;
        QProcess p;
        // The arguments go as a list, without a shell, so spaces or Polish letters in the path and
        // password need no quoting.
        p.start(program, {QStringLiteral("t"), QStringLiteral("-p") + haslo, zip});
        // The exit code means something only after the process has ended, hence the wait of up to
        // 30 seconds.
        p.waitForFinished(30000);
        return p.exitCode();
    }
    // The archive's one entry read back through libzip with the password; empty when it does not open.
    static QByteArray odczytaj(const QString& zip, const QString& haslo, bool* zaszyfrowany)
    {
        int blad = 0;
        // libzip takes a char path; encodeName converts the Polish letters to the system's file
        // name encoding.
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &blad);
        // zaszyfrowany is left untouched here, so callers set it beforehand to the opposite of
        // what they expect.
        if (!z)
            return QByteArray();
        zip_stat_t st;
        zip_stat_init(&st);
        // The encryption method is read from the archive's directory and needs no password, so the
        // flag is set even when the password is wrong.
        zip_stat_index(z, 0, 0, &st);
        *zaszyfrowany = st.encryption_method != ZIP_EM_NONE;
        // An entry opened with a wrong password gives null here, and dane then stays empty.
        zip_file_t* f = haslo.isEmpty() ? zip_fopen_index(z, 0, 0)
                                        : zip_fopen_index_encrypted(z, 0, 0, haslo.toUtf8().constData());
        QByteArray dane;
        if (f) {
            char buf[4096];
            zip_int64_t n;
            // zip_fread returns 0 at the end and -1 on an error; both end the loop.
            while ((n = zip_fread(f, buf, sizeof buf)) > 0)
                dane.append(buf, int(n));
            zip_fclose(f);
        }
        zip_close(z);
        return dane;
    }
    // The empty string stands in for a missing message, so a check with contains fails instead of
    // last() running on an empty list.
    QString ostatni() const { return teksty().isEmpty() ? QString() : teksty().last(); }
};

TEST_F(JpkMailem, FoldersAreListedLastFirstAndOnlyXmlAndPdfFilesShow)
{
    // Nothing has been written yet: a missing or empty JPK folder gives empty lists, not an error.
    EXPECT_TRUE(FolderyJPK().isEmpty());
    EXPECT_TRUE(PlikiJPK(QString()).isEmpty());
    plik(QStringLiteral("2025-11"), QStringLiteral("JPK_FA_1.xml"));
    plik(QStringLiteral("2025-12"), QStringLiteral("JPK_FA_2.xml"));
    plik(QStringLiteral("2025-12"), QStringLiteral("Wydruk żółty.pdf"));
    // The archive and the text file lie in the same folder as the two wanted files and must be
    // filtered out.
    plik(QStringLiteral("2025-12"), QStringLiteral("JPK_FA_2.zip"));
    plik(QStringLiteral("2025-12"), QStringLiteral("notatka.txt"));
    const QStringList foldery = FolderyJPK();
    // ASSERT, because at(0) and at(1) below need both folders.
    ASSERT_EQ(foldery.size(), 2);
    EXPECT_TRUE(foldery.at(0).endsWith(QStringLiteral("2025-12/"))) << foldery.at(0).toStdString();
    EXPECT_TRUE(foldery.at(1).endsWith(QStringLiteral("2025-11/"))) << foldery.at(1).toStdString();
    const QList<TPlikJPK> pliki = PlikiJPK(foldery.at(0));
    QStringList nazwy;
    for (const TPlikJPK& p : pliki) {
        nazwy << p.Nazwa;
        EXPECT_GT(p.Rozmiar, 0);
        EXPECT_NE(p.Data, 0);
    }
    // The lists are compared in order, so this fixes the sequence of the files as well as the
    // filter.
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("JPK_FA_2.xml"), QStringLiteral("Wydruk żółty.pdf")}));
}

TEST_F(JpkMailem, RefusalsComeBeforeAnythingIsPacked)
{
    // Both files exist, so a refusal comes from the rule under test and not from a missing file.
    const QString xml = plik(QStringLiteral("2025-12"), QStringLiteral("JPK_FA_ż.xml"));
    const QString pdf = plik(QStringLiteral("2025-12"), QStringLiteral("JPK_FA_ż.pdf"));
    // Each row breaks one rule and meets the ones above it: the short password has 4 characters
    // and the long one 61, just over the limit, and both are repeated correctly so that the
    // comparison of passwords lets them through.
    const struct {
        QString plik, haslo, powtorzone, komunikat;
    } przypadki[] = {
        {QString(), QString(), QString(), QStringLiteral("Musisz wybrać plik XML.")},
        {pdf, QString(), QString(), QStringLiteral("Ten rodzaj pliku nie może być wysłany mailem.")},
        {xml, QStringLiteral("Tajne-hasło-1"), QStringLiteral("Tajne-hasło-2"), QStringLiteral("Podane hasła muszą być identyczne!")},
        {xml, QStringLiteral("krót"), QStringLiteral("krót"), QStringLiteral("Hasło musi mieć od 6 do 60 znaków.")},
        {xml, QString(61, QLatin1Char('x')), QString(61, QLatin1Char('x')), QStringLiteral("Hasło musi mieć od 6 do 60 znaków.")},
    };
    for (const auto& p : przypadki) {
        EXPECT_THROW(SpakujJPKDoMaila(p.plik, p.haslo, p.powtorzone, QString()), EAbort) << p.komunikat.toStdString();
        // Messages pile up over the rows, so the last one belongs to the current row.
        EXPECT_TRUE(ostatni().contains(p.komunikat)) << ostatni().toStdString();
        if (p.plik == pdf)
            EXPECT_TRUE(ostatni().contains(pdf)) << "the refused file is named";
    }
    // The archive would lie beside the XML under its base name; its absence after five refusals
    // shows that packing did not start.
    EXPECT_FALSE(QFile::exists(QFileInfo(xml).absolutePath() + QStringLiteral("/JPK_FA_ż.zip")));
}

TEST_F(JpkMailem, PasswordMakesAnAesArchiveAndSaysSoInTheBody)
{
    const QByteArray tresc = "<JPK>Zażółć gęślą jaźń</JPK>";
    const QString xml = plik(QStringLiteral("2025-12"), QStringLiteral("JPK_FA_grudzień.xml"), tresc);
    // a stale archive of an earlier mail is replaced, not added to
    plik(QStringLiteral("2025-12"), QStringLiteral("JPK_FA_grudzień.zip"), "stary");
    const QString haslo = QStringLiteral("Hasło-JPK-2025");
    const TMailJPK m = SpakujJPKDoMaila(xml, haslo, haslo, QStringLiteral("Dla biura rachunkowego"));
    EXPECT_EQ(m.Archiwum, QFileInfo(xml).absolutePath() + QStringLiteral("/JPK_FA_grudzień.zip"));
    EXPECT_EQ(m.Temat, QStringLiteral("Plik JPK - JPK_FA_grudzień.xml"));
    // The note, the password sentence and the program line are joined by CRLF, which makes three
    // parts.
    const QStringList linie = m.Tresc.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 3) << m.Tresc.toStdString();
    EXPECT_EQ(linie.at(0), QStringLiteral("Dla biura rachunkowego"));
    EXPECT_EQ(linie.at(1), QStringLiteral("Archiwum ZIP zostało zabezpieczone hasłem."));
    EXPECT_TRUE(linie.at(2).startsWith(QStringLiteral("Wygenerowano z programu"))) << linie.at(2).toStdString();

    bool zaszyfrowany = false;
    EXPECT_EQ(odczytaj(m.Archiwum, haslo, &zaszyfrowany), tresc);
    EXPECT_TRUE(zaszyfrowany);
    // The same archive must give nothing with another password, so the content read above really
    // depended on it.
    EXPECT_TRUE(odczytaj(m.Archiwum, QStringLiteral("złe-hasło"), &zaszyfrowany).isEmpty());
    // -2 means there is no 7z here, and the case then rests on libzip alone.
    const int z7 = test7z(m.Archiwum, haslo);
    if (z7 != -2) {
        EXPECT_EQ(z7, 0) << "7z t with the password";
        EXPECT_NE(test7z(m.Archiwum, QStringLiteral("złe-hasło")), 0) << "7z t with a wrong password";
    }
}

TEST_F(JpkMailem, WithoutPasswordTheArchiveIsPlainAndTheBodyQuiet)
{
    // The extension is in capitals on purpose: XML is accepted whatever the case of its letters.
    const QString xml = plik(QStringLiteral("2025-12"), QStringLiteral("JPK_MAG.XML"));
    // A note of two spaces counts as none and adds no line, so the body has no CRLF at all.
    const TMailJPK m = SpakujJPKDoMaila(xml, QString(), QString(), QStringLiteral("  "));
    EXPECT_FALSE(m.ZHaslem);
    EXPECT_FALSE(m.Tresc.contains(QStringLiteral("hasłem")));
    EXPECT_EQ(m.Tresc.count(QStringLiteral("\r\n")), 0) << "only the program line: " << m.Tresc.toStdString();
    // Starts as true, so an archive that does not open fails the check below.
    bool zaszyfrowany = true;
    EXPECT_EQ(odczytaj(m.Archiwum, QString(), &zaszyfrowany), QByteArray("<JPK>żółć</JPK>"));
    EXPECT_FALSE(zaszyfrowany);
    if (test7z(m.Archiwum, QString()) != -2)
        EXPECT_EQ(test7z(m.Archiwum, QString()), 0);
}

} // namespace
