#pragma once
// Opening documents, folders and addresses with the desktop's opener, and starting programs.
//
// Documents are opened only with the desktop's opener and never when the file could run
// (an executable, a script, a launcher); programs are started from an absolute path with an
// argument list, so no argument can change what runs. Addresses are parsed: only http,
// https and mailto are handed on.
#include <QString>
#include <QStringList>
#include <functional>

struct TShellRunResult {
    bool Ok = false;
    QString FileName;
    QStringList Parameters;
    QString Error;
};

// Opens a document, a folder or an address; false for anything that could run.
bool ShellOpen(const QString& Target);
// Normalises and opens a web or mail address; false for any other scheme.
bool OpenURL(const QString& Address);
// The address OpenURL would open; empty when it refuses it.
QString NormalizedURL(const QString& Address);
void RunProgramEx(const QString& FileName, const QStringList& Parameters, TShellRunResult& Result);
bool RunProgram(const QString& FileName, const QStringList& Parameters = {});

// True for a file that could run when opened: executable bits, a binary or script header,
// or a launcher type.
bool IsRunnableFile(const QString& FileName);

// The desktop's opener; tests replace it. Empty: platform::openWithDesktop.
extern std::function<bool(const QString& fileOrUrl)> DesktopOpenHook;
