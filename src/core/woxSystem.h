#pragma once
// Facts about the machine the program runs on: system version, locale names, memory, user,
// computer and host names, private addresses, volumes, the installation identifier, power
// source, displays and the taskbar progress.
//
// Names and identifiers are computed once and then returned from memory (WoxFilesEnd
// forgets them).
#include <QPoint>
#include <QString>
#include <functional>

// ---- System and locale ----
// Kernel major × 100 + minor; 0 when unknown.
quint32 WindowsVersionNumber();
// The name of the installed system (the distribution's pretty name).
QString WindowsName();
QString WindowsVersionText(bool WithVersion);
bool WindowsVersionMismatch(QString* Text = nullptr);
// The language name of a locale ("pl_PL"); "nieznany" when the system has none.
QString LanguageName(const QString& Locale);

// ---- Memory ----
struct THeapStatus {
    quint32 TotalAddrSpace = 0, TotalUncommitted = 0, TotalCommitted = 0, TotalAllocated = 0, TotalFree = 0;
    quint32 FreeSmall = 0, FreeBig = 0, Unused = 0, Overhead = 0, HeapErrorCode = 0;
};
// The memory-status source; WoxFilesStart installs one reading the process status.
extern std::function<void(THeapStatus&)> HeapStatusProc;
qint64 AvailableMemory();
QString AvailableVirtualText();
qint64 HeapCommitted();
QString MemoryText();

// ---- User, computer, network ----
QString UserName();
QString ComputerName();
QString UserAtComputer();
QString HostName();
QString HostAddress(const QString& HostName);
bool IsPrivateAddress(const QString& Address);
QString PowerKindText();
QString PowerKindTextOf(bool HasBattery, bool OnMains);

// ---- Volumes ----
QString VolumeSerialText(const QString& Path);
QString FileSystemName(const QString& Path);

// ---- Installation identifier: "Mxxxx-xxxxx-xxxxx-xxxxx", kept in Software\WOX ----
QString InstallationID();
QString InstallationIDFrom(const QString& Source);

// ---- Display ----
void LoadShellEntries();
int MonitorDpi(int Index, int Kind);
QString MonitorDpiText(int Index, int Kind);
int MonitorScale(int Index);
QString MonitorScaleText(int Index);
QString DisplayInfoText(const QString& Separator, bool Detailed);
// The screen (its index in the screen list) showing the main window, -1 without one; the
// shell fills it at start so that the detailed display text names the active monitor.
extern std::function<int()> MainWindowScreenHook;
QPoint ScreenSizePreset(int Index);

// Taskbar progress states.
constexpr int tbpNoProgress = 0;
constexpr int tbpIndeterminate = 1;
constexpr int tbpNormal = 2;
constexpr int tbpError = 4;
constexpr int tbpPaused = 8;
// The desktop shows no progress on a task button; the state is kept for whoever asks.
void TaskbarProgress(int State, qint64 Done, qint64 Total);
int TaskbarProgressState();

// Forgets the values held for the run.
void ResetSystemFacts();
