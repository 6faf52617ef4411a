#include "MachineTestSupport.h"
#include "TestEnv.h"

#include "core/woxRun.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace machinetest;

namespace {

class Opening : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testenv::makeDir(QStringLiteral("run")) + QLatin1Char('/');
        DesktopOpenHook = [this](const QString& s) {
            opened << s;
            return true;
        };
    }
    void TearDown() override { DesktopOpenHook = nullptr; }
    QString dir;
    QStringList opened;
};

} // namespace

TEST_F(Opening, AddressesAreParsedAndOnlyWebAndMailSchemesPass)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"www.firma.pl/cennik nowy", "http://www.firma.pl/cennik%20nowy"},
        {"www.łódź.pl", "http://www.lodz.pl"},
        {"http://firma.pl/a?b=1", "http://firma.pl/a?b=1"},
        {"HTTPS://firma.pl", "https://firma.pl"},
        {"mailto:biuro@firma.pl", "mailto:biuro@firma.pl"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        // another scheme, or a known one not at the start, is refused
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://serwer/plik", ""},
        {"smb://serwer/udzial", ""},
        {"zobacz http://firma.pl", ""},
        {"x mailto:a@b.pl", ""},
        {"bank.pl@zly.example", ""},
        {"http://", ""},
        {"mailto:", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizedURL(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_TRUE(OpenURL(QStringLiteral("mailto:biuro@firma.pl")));
    EXPECT_FALSE(OpenURL(QStringLiteral("file:///bin/sh")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:biuro@firma.pl")});
}

TEST_F(Opening, DocumentsAndFoldersOpenButNothingThatCouldRun)
{
    const QString pdf = writeFile(dir + QStringLiteral("faktura.pdf"), "%PDF-1.4\n");
    const QString folder = dir;
    const QString script = writeFile(dir + QStringLiteral("skrypt.pdf"), "#!/bin/sh\necho\n");   // a script in disguise
    const QString marked = writeFile(dir + QStringLiteral("dane.txt"), "tekst");
    QFile::setPermissions(marked, QFile::permissions(marked) | QFileDevice::ExeOwner);
    const QString launcher = writeFile(dir + QStringLiteral("start.desktop"), "[Desktop Entry]\nExec=/bin/sh\n");
    const QString binary = dir + QStringLiteral("kopia-true");
    QFile::copy(QStringLiteral("/bin/true"), binary);
    QFile::setPermissions(binary, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_TRUE(ShellOpen(pdf));
    EXPECT_TRUE(ShellOpen(folder));
    for (const QString& f : {script, marked, launcher, binary}) {
        EXPECT_TRUE(IsRunnableFile(f)) << f.toStdString();
        EXPECT_FALSE(ShellOpen(f)) << f.toStdString();
    }
    EXPECT_FALSE(ShellOpen(dir + QStringLiteral("brak.pdf")));
    EXPECT_EQ(opened, (QStringList{pdf, QFileInfo(folder).absoluteFilePath()}));

    // a document handed to RunProgram goes to the opener too, and never with parameters
    TShellRunResult r;
    RunProgramEx(launcher, {}, r);
    EXPECT_FALSE(r.Ok);
    RunProgramEx(pdf, {QStringLiteral("-x")}, r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(Opening, ProgramsGetTheirArgumentsUnchanged)
{
    const QString out = dir + QStringLiteral("argumenty.txt");
    const QString program = writeFile(dir + QStringLiteral("pokaz-argumenty"),
                                      "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" " +
                                          QFile::encodeName(out) + "\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    const QStringList args = {QStringLiteral("z odstępem"), QStringLiteral("\"cudzysłów\""), QStringLiteral("$(touch zly)"),
                              QStringLiteral("a;b|c"), QString(), QStringLiteral("*")};
    TShellRunResult r;
    RunProgramEx(program, args, r);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Error.isEmpty());
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(out) && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(fileBytes(out)),
              QStringLiteral("[z odstępem]\n[\"cudzysłów\"]\n[$(touch zly)]\n[a;b|c]\n[]\n[*]\n"));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("zly")));
}

TEST_F(Opening, MissingAndRelativeProgramsAreNotStarted)
{
    TShellRunResult r;
    RunProgramEx(dir + QStringLiteral("nie-ma"), {QStringLiteral("a")}, r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, QStringLiteral("Plik nie istnieje."));
    EXPECT_EQ(r.Parameters, QStringList{QStringLiteral("a")});
    EXPECT_FALSE(RunProgram(dir + QStringLiteral("nie-ma")));

    const QString program = writeFile(dir + QStringLiteral("prog"), "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir);
    RunProgramEx(QStringLiteral("prog"), {}, r);
    QDir::setCurrent(cwd);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.isEmpty());
}
