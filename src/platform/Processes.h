#pragma once
// Stand-in for CreateProcess/ShellExecute. Programs are started from an absolute path with
// an argument list, never through a shell command line, so no argument can change what runs.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    QString error;   // why it did not start, in Polish
};

// Starts a program and does not wait for it. Refuses a relative path.
bool startDetached(const QString& program, const QStringList& args, QString* error = nullptr,
                   qint64* pid = nullptr);

// Runs a program to its end (or until the timeout, when it is killed).
ProcessResult runProgram(const QString& program, const QStringList& args, int timeoutMs = 30000);

// Looks a program up in PATH (never in the current folder); empty when not found.
QString findProgram(const QString& name);

// Opens a document or an address with the desktop's opener (xdg-open).
bool openWithDesktop(const QString& fileOrUrl);

} // namespace platform
