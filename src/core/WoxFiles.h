#pragma once
// The program log (one file per user, computer and day, TAB-separated lines) and the file
// functions the whole program shares: the program's folders, path operations, whole text
// files, searches, deleting with consent, the Open and folder choosers and shortcuts.
//
// WoxFilesStart (at program start) makes the log the target of MsgHook, so every message
// the dispatcher shows is recorded; WoxFilesEnd (at the end) removes it.
// Folder paths handed between functions end with "/". Text files are read in the encoding their
// bytes show (a byte-order mark, valid UTF-8, else Windows-1250: DecodeTextFile) and written in
// the encoding the text declares itself (an XML declaration or an HTML meta charset), else in
// the one the caller names, Windows-1250 unless told; lines end with CR LF. The log is UTF-8.
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class TCustomWoxStrings;
class TWoxStrings;

// ---- Program log ----

// What the log's START block needs of the application object; the shell fills these.
struct TLogAppInfo {
    std::function<bool()> WorksInNetwork;
    std::function<QString()> ProgramName;
    std::function<QString()> ProgramVersion;
    std::function<QString()> ProgramDate;
};
extern TLogAppInfo LogAppInfo;

// Program start and end: hook in and out, and forget what was held for the run.
void WoxFilesStart();
void WoxFilesEnd();

// The hook procedure: "ERR", the class of E, Msg and Extra (or Msg and Extra) TAB-joined.
void LogMsg(const QString& Msg, const std::exception* E = nullptr, const QString& Extra = QString());
void LogJoin(const WoxValues& Values);
void WriteLogLine(const QString& Line);
QString LogFileName();
// The lines of a log file, read in the log's own encoding (UTF-8).
QStringList ReadLogLines(const QString& FileName);
// The log folder ("logi" in the shared data folder), made when missing.
QString LogFolder();
// The file this run writes to; empty before its first line.
QString CurrentLogFile();

// ---- Program folders (held for the run) ----
QString ProgramFolderCached();
QString CommonDataFolder();
QString ApkaFolder();
QString CurrencyFolder();

// ---- Paths ----
QString WithTrailingBackslash(const QString& Path);
void WithTrailingBackslashInPlace(QString& Path);
// Drops a final "/" except from the root "/".
QString WithoutTrailingBackslash(const QString& Path);
// The folder holding Path; for a folder path (with or without its "/") the folder above.
QString ParentFolder(const QString& Path);
// The folder above, with "/"; the root stays the root.
QString UpperFolder(const QString& Path);

// ---- Files ----
bool CopyFileTo(const QString& Source, const QString& Dest);
qint64 FileSizeOf(const QString& FileName);
TDateTime FileWriteTime(const QString& FileName);
qint64 FilesTotalSize(const QStringList& List);
qint64 FilesTotalSize(const TCustomWoxStrings& List);
qint64 FolderFilesSize(const QString& Folder);
// Gives the owner write permission back; false only when that fails.
bool MakeFileWritable(const QString& FileName);
bool DeleteFileAsk(const QString& FileName);
bool DeleteFolder(const QString& Folder);
QString LoadTextFile(const QString& FileName);
QString LoadTextReplace(const QString& FileName);
bool WriteTextFile(const QString& FileName, const QString& Text, TTextEncoding Encoding = TTextEncoding::Windows1250);
bool AppendTextLine(const QString& FileName, const QString& Line);
QString Base64OfFile(const QString& FileName);   // raises Exception when the file cannot be read
QString Base64OfText(const QString& Text);
// Reads a file named from outside whole, at most Limit bytes. Only a regular file is read: a
// device, pipe or socket under the name (or a link to one) is refused before a byte is read,
// since it has no size to check and may never end or never answer. The bytes are counted as
// they come, so a file that grows while it is read stops at the limit as well. False with Why
// (in Polish; the file is named by the caller) and Data empty when the file is refused.
enum class TOdmowaPliku { Brak, NieOtwarty, NieZwyklyPlik, ZaDuzy, BladOdczytu };
bool CzytajPlikZewnetrzny(const QString& FileName, qint64 Limit, QByteArray& Data, QString* Why = nullptr,
                          TOdmowaPliku* Kind = nullptr);

// ---- Searches ----
constexpr int fsoSubfolders = 1;
constexpr int fsoClearList = 2;
constexpr int fsoSkipSystem = 4;
constexpr int fsoSkipHidden = 8;
constexpr int fsoSkipDevice = 16;
constexpr int fsoSkipReadOnly = 32;
constexpr int fsoNoHourglass = 64;
using TFindProgress = std::function<void(const QString& folder, const QString& mask, int count)>;
// Masks and Folders separated by ";"; each line's value is the file size in hundredths (0
// above 21,474,836 bytes). A file matching two masks is counted and listed once.
int FindFiles(TCustomWoxStrings* List, const QString& Masks, const QString& Folders, int Options,
              const TFindProgress& OnProgress = nullptr);
int FindFolders(TCustomWoxStrings* List, const QString& Folder);

// ---- Dialogs and shell ----
// Cancelling a chooser ends the operation silently (EAbort).
void OpenFileDialog(const QString& Title, const QString& FileName, const QString& Filter, QString& Chosen);
void SelectFolder(const QString& Folder, const QString& Caption, QString& Chosen);
// A desktop entry Name.desktop in the shell folder Place (a CSIDL: 0 desktop, 11 start menu…)
// that starts Target with Arguments, each passed as one argument.
void CreateShortcut(const QString& Target, const QStringList& Arguments, const QString& Name, int Place);
// Lines "name<TAB>mask" of a file-type group (0 data, 1 documents and pictures, 2 backups).
std::unique_ptr<TWoxStrings> FileFilterList(int Group);
