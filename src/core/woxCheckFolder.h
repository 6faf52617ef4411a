#pragma once
// The folder check every writer of a folder goes through, with its Polish diagnostics, and
// the small drive and shell queries those diagnostics use.
//
// A "drive" here is the mounted file system holding a path; its root is the mount point.
#include "core/woxTypes.h"

#include <QString>

struct TwoxCheckFolder {
    bool Exists = false;
    QString Folder;
    TDateTime CreatedAt = 0;
    bool Unreadable = false;
    QString Message;
};

// CheckFolder options.
constexpr int cfoShowAll = 2;        // a made folder and a failure, each in a box
constexpr int cfoShowFailure = 4;    // failure (and a missing name) in a box
constexpr int cfoAbort = 8;          // a failure to create also cancels through MsgErrorAbort
constexpr int cfoNoCreate = 16;      // only report a missing folder
constexpr int cfoCheckReadable = 32; // fill Unreadable for an existing folder

void CheckFolder(const QString& Folder, int Options, TwoxCheckFolder& Result);
TwoxCheckFolder CheckFolder(const QString& Folder, int Options = 0);
bool FolderUnreadable(const QString& Folder);

struct TwoxShFileInfo {
    bool Ok = false;
    QString Path;
    quint32 Attributes = 0;
    QString DisplayName;
    QString TypeName;
    bool CanCopy = false, CanMove = false, CanDelete = false, CanRename = false, CanLink = false;
    bool Removable = false, FullEdit = false, HasPropSheet = false, NonEnumerated = false, IsSlow = false;
    bool System = false, Hidden = false, Ghosted = false, Link = false, ReadOnly = false, Problematic = false;
    bool Storage = false, FileSysAncestor = false, Folder = false, FileSystem = false, HasSubfolder = false;
    bool FileBased = false, StorageAncestor = false, Encrypted = false, Share = false, NewContent = false;
    bool Stream = false, Compressed = false, Browsable = false;
    QString AttributeText;
    QString WarningText;
    quint32 SpecialFolderId = 0;
    quint8 SpecialFolderIndex = 0;
};
void ShellFileInfo(const QString& Path, TwoxShFileInfo& Info);

struct TWoxEnvFolderOpis {
    bool Found = false;
    QString Path;
    QString Description;
};
void EnvFolder(int Index, TWoxEnvFolderOpis& Info);

QString DriveRoot(const QString& Path);
QString DriveRootNoSlash(const QString& Path);
// Windows drive-type codes: 1 unknown, 2 removable, 3 fixed, 4 network, 5 CD, 6 RAM.
int DriveType(const QString& Path);
QString DriveTypeText(const QString& Path);
QString DriveTypeCodeText(int Code);
qint64 DiskFreeSpace(const QString& Path);
qint64 DiskTotalSize(const QString& Path);

struct TwoxLastWinError {
    quint32 Code = 0;
    QString Text;
};
// The calling thread's last system error (errno) and its text.
void LastWinError(TwoxLastWinError& Info);

struct TwoxCreateLink {
    QString LinkName;
    QString Target;
    bool Ok = false;
    QString Message;
};
void CreateLink(const QString& LinkName, const QString& Target, TwoxCreateLink& Result);
