#pragma once
// What is known about a file (size, times, identity on disk, a readable description), file
// searches by masks, the user's shell folders and the Save-as and folder choosers.
//
// Folder paths handed between these functions end with "/".
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TWoxStrings;

struct TwoxFileInfo {
    bool Ok = false;            // opened, size above 0 and a modification time
    QString FullName;
    TDateTime CreationTime = 0;      // local, full resolution
    TDateTime ModificationTime = 0;  // local, full resolution
    qint64 Size = 0;
    QString Description;        // size, date and age in words
    qint32 LastError = 0;       // errno of the failed look-up (2: no such file)
    QString FileName;           // without folder
    bool OpenedForRead = false; // a folder: read the second way
    quint32 VolumeSerial = 0;
    qint64 FileIndex = 0;       // inode; with the volume it identifies the file
    quint32 NumberOfLinks = 0;
};

void ReadFileInfo(const QString& FileName, TwoxFileInfo& Info);
void SaveTextToFile(const QString& FileName, const QString& Text, TwoxFileInfo& Info);
void SaveStringsToFile(const QString& FileName, const TWoxStrings* Strings, TwoxFileInfo& Info);

struct TWoxStringsFromFile {
    bool Ok = false;
    std::unique_ptr<TWoxStrings> Lista;   // null when the file did not exist
    TWoxStringsFromFile();
    ~TWoxStringsFromFile();
    TWoxStringsFromFile(TWoxStringsFromFile&&) noexcept;
    TWoxStringsFromFile& operator=(TWoxStringsFromFile&&) noexcept;
};
void LoadStringsFromFile(const QString& FileName, TWoxStringsFromFile& Result);

struct TwoxStringToFile {
    // The text's bytes (Windows-1250) as they stand; false on any error.
    static bool Save(const QString& Text, const QString& FileName);
};

qint64 Int64FromHiLo(quint32 High, quint32 Low);

// ---- Folders and search ----
QString ProgramFolder();
// Path + "/" unless shorter than 2 characters or already ending with "/".
QString AddBackslash(const QString& Path);
// Every subfolder below Folder, depth first, each before its contents, without final "/".
void ListSubfolders(QStringList* List, const QString& Folder, bool Clear);

// Search options.
constexpr int ffoSubfolders = 1;
constexpr int ffoSkipReadOnly = 2;
constexpr int ffoSkipHidden = 4;
constexpr int ffoSkipSystem = 8;
constexpr int ffoSkipDevice = 16;

struct TwoxFindSummary {
    bool Found = false;
    qint32 Count = 0;
    qint64 TotalSize = 0;
};
// Masks separated by ";"; a file matching several masks is counted and listed once.
bool FindFilesEx(QStringList* List, const QString& Masks, const QString& Folder, int Options, TwoxFindSummary& Summary);
bool FindFilesSummary(QStringList* List, const QString& Masks, const QString& Folder, int Options, TwoxFindSummary& Summary);
bool FindFilesIn(QStringList* List, const QString& Masks, const QString& Folder);
bool FindFileList(QStringList* List, const QString& Mask, const QString& Folder);
bool FindFilesRecursive(QStringList* List, const QString& Masks, const QString& Folder, TwoxFindSummary& Summary);

// ---- Dialogs ----
// The file and folder choosers belong to the window library, which registers them at start;
// without them every chooser counts as cancelled.
struct TFileDialogRequest {
    enum Kind { Open, Save, Folder } kind = Open;
    QString title;
    QString folder;        // where it starts
    QString fileName;      // the proposed name, without folder
    QString filter;        // "name|mask|name|mask"
    QString defaultExt;
    bool overwritePrompt = false;
    bool createPrompt = false;
    bool noChangeDir = false;
    bool mustExist = false;
};
using TFileDialogHook = std::function<std::optional<QString>(const TFileDialogRequest&)>;
extern TFileDialogHook FileDialogHook;

struct TwoxSelectFolder {
    bool Ok = false;
    QString Folder;
};
bool SelectFolderDialog(const QString& Folder, TwoxSelectFolder& Result);
// Cancel ends the operation silently (EAbort). Without OverwritePrompt the dialog takes an
// existing name without asking, for a caller that asks about it itself.
void SaveAsDialog(const QString& Title, const QString& FileName, const QString& Filter, bool CreatePrompt,
                  bool NoChangeDir, QString& Chosen, bool OverwritePrompt = true);

// ---- Shell folders ----
int ShellFolderCsidl(int Kind);
QString ShellFolderCaption(int Csidl);
// The folder with a final "/"; on failure empty, and an information box says which.
void ShellFolderPath(int Csidl, QString& Path);
QString ShellFolderPath(int Csidl);
QString DesktopFolder();
QString DocumentsFolder();
QString CommonAppDataFolder();
QString CdBurnFolder();
QString PicturesFolder();
