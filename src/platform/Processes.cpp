#include "platform/Processes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {

bool checkProgram(const QString& program, QString* error)
{
    if (!QDir::isAbsolutePath(program)) {
        if (error)
            *error = QStringLiteral("Ścieżka programu musi być pełna: %1").arg(program);
        return false;
    }
    QFileInfo fi(program);
    if (!fi.exists() || !fi.isFile() || !fi.isExecutable()) {
        if (error)
            *error = QStringLiteral("Nie znaleziono programu %1").arg(program);
        return false;
    }
    return true;
}

} // namespace

bool startDetached(const QString& program, const QStringList& args, QString* error, qint64* pid)
{
    if (!checkProgram(program, error))
        return false;
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    if (!p.startDetached(pid)) {
        if (error)
            *error = QStringLiteral("Nie udało się uruchomić programu %1").arg(program);
        return false;
    }
    return true;
}

ProcessResult runProgram(const QString& program, const QStringList& args, int timeoutMs)
{
    ProcessResult r;
    if (!checkProgram(program, &r.error))
        return r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted()) {
        r.error = QStringLiteral("Nie udało się uruchomić programu %1").arg(program);
        return r;
    }
    r.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        r.timedOut = true;
        p.kill();
        p.waitForFinished(2000);
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAllStandardOutput();
    r.errors = p.readAllStandardError();
    return r;
}

QString findProgram(const QString& name)
{
    if (name.contains(QLatin1Char('/')))
        return QDir::isAbsolutePath(name) && QFileInfo(name).isExecutable() ? name : QString();
    return QStandardPaths::findExecutable(name);
}

bool openWithDesktop(const QString& fileOrUrl)
{
    QUrl url = QUrl(fileOrUrl, QUrl::StrictMode);
    if (url.scheme().isEmpty() || QDir::isAbsolutePath(fileOrUrl))
        url = QUrl::fromLocalFile(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

} // namespace platform
