#include "core/woxCheckFolder.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "platform/Drives.h"
#include "platform/ShellFolders.h"
#include "platform/SystemFacts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace {

const QString checkCrLf = QStringLiteral("\r\n");
const QString checkDot = QStringLiteral(" · ");

struct EnvFolderEntry {
    const char* variable;
    const char* description;
};
const EnvFolderEntry envFolders[10] = {
    {"ALLUSERSPROFILE", "folder zalogowanego użytkownika"},
    {"APPDATA", "folder danych aplikacji"},
    {"COMMONPROGRAMFILES", "folder plików programów"},
    {"COMSPEC", "folder pliku cmd"},
    {"PROGRAMFILES", "folder programów"},
    {"SYSTEMROOT", "folder systemowy"},
    {"TEMP", "ścieżka plików tymczasowych"},
    {"TMP", "folder plików tymczasowych"},
    {"WINDIR", "folder Windows"},
    {"DROPBOX", "folder Dropbox"},
};

void appendWarning(TwoxShFileInfo& info, const QString& text)
{
    info.Problematic = true;
    AppendSep(info.WarningText, text, checkDot);
}

bool folderHasSubfolder(const QString& path)
{
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    return it.hasNext();
}

} // namespace

void CheckFolder(const QString& Folder, int Options, TwoxCheckFolder& Result)
{
    Result = TwoxCheckFolder();
    if (Folder.isEmpty()) {
        Result.Message = QStringLiteral("Nie podano nazwy folderu.");
        if (Options & cfoShowFailure)
            MsgInfo(Result.Message);
        return;
    }
    if (QFileInfo(Folder).isDir()) {
        Result.Exists = true;
        Result.Folder = Folder;
        if (Options & cfoCheckReadable)
            Result.Unreadable = FolderUnreadable(Folder);
        return;
    }
    if (Options & cfoNoCreate) {
        Result.Message = JoinScalarValues({QStringLiteral("Folder"), Folder, QStringLiteral("nie istnieje.")});
        return;
    }
    QDir().mkpath(Folder);
    if (QFileInfo(Folder).isDir()) {
        Result.Message = JoinScalarValues({QStringLiteral("Folder został pomyślnie utworzony."), checkCrLf, Folder, checkCrLf,
                                           QStringLiteral("Możesz kontynuować pracę.")});
        if (Options & cfoShowAll)
            MsgInfo(Result.Message);
        Result.Exists = true;
        Result.Folder = Folder;
        Result.CreatedAt = Now();
        return;
    }
    const QString parent = ParentFolder(Folder);
    TwoxShFileInfo parentInfo;
    ShellFileInfo(parent, parentInfo);
    const bool parentMissing = !QFileInfo(parent).isDir();
    Result.Message = JoinScalarValues({
        QStringLiteral("Nie udało się utworzyć folderu!"), checkCrLf, Folder, checkCrLf,
        platform::SystemFacts::isAdministrator() ? QStringLiteral("Program ma uprawnienia administracyjne")
                                                 : QStringLiteral("Może pomóc ponowne uruchomienie programu z uprawnieniami administratora."),
        checkCrLf, QStringLiteral("Spróbuj rozwiązać problem po swojej stronie:"), checkCrLf,
        QStringLiteral("- sprawdź, czy ścieżka jest prawidłowa,"), checkCrLf,
        QStringLiteral("- spróbuj utworzyć ten folder ręcznie,"), checkCrLf,
        QStringLiteral("- zmień ustawienia programu."), checkCrLf,
        QStringLiteral("Jeśli to nie pomoże, skontaktuj się z naszą pomocą techniczną."), checkCrLf, checkCrLf,
        QStringLiteral("Dysk:"), Folder, checkDot.trimmed(), QString(QStringLiteral("(") + DriveRootNoSlash(Folder) + QStringLiteral(")")),
        checkDot.trimmed(), QStringLiteral("wolne"), SizeText(1, QLatin1Char(' '), DiskFreeSpace(Folder)), QStringLiteral("z"),
        SizeText(1, QLatin1Char(' '), DiskTotalSize(Folder)), checkDot.trimmed(), DriveTypeText(Folder), checkCrLf,
        QString(QStringLiteral("(") + parentInfo.TypeName + QStringLiteral(")")),
        parentMissing ? JoinScalarValues({QStringLiteral("Folder"), parent, QStringLiteral("również nie istnieje.")}) : QString(),
    });
    if (Options & (cfoShowAll | cfoShowFailure))
        MsgInfo(Result.Message);
    if (Options & cfoAbort)
        MsgErrorAbort(Result.Message, nullptr, true);
}

TwoxCheckFolder CheckFolder(const QString& Folder, int Options)
{
    TwoxCheckFolder r;
    CheckFolder(Folder, Options, r);
    return r;
}

bool FolderUnreadable(const QString& Folder)
{
    DIR* d = opendir(QFile::encodeName(Folder).constData());
    if (!d)
        return true;
    errno = 0;
    const bool listed = readdir(d) != nullptr || errno == 0;
    closedir(d);
    return !listed;
}

void ShellFileInfo(const QString& Path, TwoxShFileInfo& Info)
{
    Info = TwoxShFileInfo();
    Info.Path = Path;
    const QFileInfo fi(Path);
    Info.Ok = !Path.isEmpty() && (fi.exists() || fi.isSymLink());
    if (Info.Ok) {
        const QFileInfo parent(fi.absolutePath());
        const bool parentWritable = parent.isWritable();
        const int drive = DriveType(Path);
        Info.DisplayName = fi.fileName().isEmpty() ? Path : fi.fileName();
        Info.TypeName = QMimeDatabase().mimeTypeForFile(fi).comment();
        Info.CanCopy = fi.isReadable();
        Info.CanMove = Info.CanDelete = Info.CanRename = parentWritable;
        Info.CanLink = true;
        Info.Removable = drive == platform::driveRemovable;
        Info.HasPropSheet = true;
        Info.IsSlow = drive == platform::driveRemote;
        Info.Hidden = fi.isHidden();
        Info.Link = fi.isSymLink();
        Info.ReadOnly = !fi.isWritable();
        Info.Folder = fi.isDir();
        Info.FileSystem = true;
        Info.Storage = Info.Folder;
        Info.FileSysAncestor = Info.Folder;
        Info.StorageAncestor = Info.Folder;
        Info.HasSubfolder = Info.Folder && folderHasSubfolder(Path);
        Info.Stream = fi.isFile();
        // The attribute word keeps the shell's bit positions.
        const std::pair<bool, quint32> bits[] = {
            {Info.CanCopy, 0x1}, {Info.CanMove, 0x2}, {Info.CanLink, 0x4}, {Info.CanRename, 0x10}, {Info.CanDelete, 0x20},
            {Info.HasPropSheet, 0x40}, {Info.Link, 0x10000}, {Info.ReadOnly, 0x40000}, {Info.Hidden, 0x80000},
            {Info.Removable, 0x2000000}, {Info.IsSlow, 0x4000}, {Info.Stream, 0x400000}, {Info.StorageAncestor, 0x800000},
            {Info.Storage, 0x8}, {Info.FileSysAncestor, 0x10000000}, {Info.Folder, 0x20000000},
            {Info.FileSystem, 0x40000000}, {Info.HasSubfolder, 0x80000000},
        };
        for (const auto& [on, bit] : bits)
            if (on)
                Info.Attributes |= bit;
    }
    Info.FullEdit = Info.CanCopy && Info.CanMove && Info.CanDelete && Info.CanRename && Info.CanLink;
    Info.Problematic = Info.System || Info.IsSlow || Info.Hidden || Info.Ghosted || Info.NonEnumerated || Info.ReadOnly || Info.Removable;
    Info.FileBased = Info.Storage && Info.Folder && Info.FileSystem && Info.FileSysAncestor;

    const std::pair<bool, const char*> positive[] = {
        {Info.FullEdit, "pełna edycja"}, {Info.FileBased, "plikowy"}, {Info.NewContent, "ma nowe elementy"},
        {Info.HasPropSheet, "ma właściwości"}, {Info.Problematic, "Problematyczny!"}, {Info.Removable, "Urządzenie usuwalne"},
        {Info.Encrypted, "Szyfrowany"}, {Info.Share, "Współdzielony"}, {Info.Stream, "Stream"},
        {Info.Compressed, "Skompresowany"}, {Info.Browsable, "Przeglądrkowy"},
    };
    for (const auto& [on, text] : positive)
        if (on)
            AppendSep(Info.AttributeText, QString::fromUtf8(text), checkDot);
    const std::pair<bool, const char*> warnings[] = {
        {Info.Removable, "urządzenie usuwalne"}, {Info.System, "systemowy"}, {Info.IsSlow, "powolny"}, {Info.Hidden, "ukryty"},
        {Info.Ghosted, "ukryty głęboko"}, {Info.Link, "skrót"}, {Info.ReadOnly, "tylko do odczytu"}, {Info.NonEnumerated, "niepokazywany"},
    };
    for (const auto& [on, text] : warnings)
        if (on)
            AppendSep(Info.WarningText, QString::fromUtf8(text), checkDot);

    const QString cleanPath = QDir::cleanPath(Path);
    for (int kind = 0; kind < 16; ++kind) {
        const int csidl = ShellFolderCsidl(kind);
        const QString special = platform::shellFolderPath(csidl);   // quiet: a missing one is skipped
        if (special.isEmpty() || !QString(cleanPath + QLatin1Char('/')).startsWith(QString(special + QLatin1Char('/')), Qt::CaseInsensitive))
            continue;
        Info.SpecialFolderId = quint32(csidl);
        Info.SpecialFolderIndex = quint8(kind);
        appendWarning(Info, JoinScalarValues({QStringLiteral("To jest"), QString(ShellFolderCaption(csidl) + QLatin1Char('!'))}));
    }
    const int drive = DriveType(Path);
    if (drive == 1 || drive == 2 || drive == 4 || drive == 5 || drive == 6)
        appendWarning(Info, JoinScalarValues({QStringLiteral("To jest"), QString(DriveTypeCodeText(drive) + QLatin1Char('!'))}));
    for (const char* restricted : {"Program Files", "Documents", "DropBox", "Drive", "(X86)"}) {
        if (Path.contains(QLatin1String(restricted), Qt::CaseInsensitive)) {
            appendWarning(Info, QStringLiteral("To wygląda na folder zastrzeżony! Pliki w takim folderze mogą nie być dostępne."));
            break;
        }
    }
    for (int i = 0; i < 10; ++i) {
        TWoxEnvFolderOpis env;
        EnvFolder(i, env);
        if (env.Found && !env.Path.isEmpty() && Path.contains(env.Path, Qt::CaseInsensitive))
            appendWarning(Info, JoinScalarValues({QStringLiteral("To jest"), QString(env.Description + QLatin1Char('!'))}));
    }
}

void EnvFolder(int Index, TWoxEnvFolderOpis& Info)
{
    Info = TWoxEnvFolderOpis();
    if (Index < 0 || Index > 9)
        return;
    const char* variable = envFolders[Index].variable;
    Info.Found = qEnvironmentVariableIsSet(variable);
    Info.Path = qEnvironmentVariable(variable);
    Info.Description = QString::fromUtf8(envFolders[Index].description);
}

QString DriveRoot(const QString& Path)
{
    if (Path.size() <= 1)
        return {};
    if (Path.startsWith(QStringLiteral("//")))
        return AddBackslash(Path);
    const QString root = platform::Drives::mountRoot(Path);
    return root.isEmpty() ? AddBackslash(Path) : WithTrailingBackslash(root);
}

QString DriveRootNoSlash(const QString& Path)
{
    const QString root = DriveRoot(Path);
    return root.size() > 1 && root.endsWith(QLatin1Char('/')) ? root.chopped(1) : root;
}

int DriveType(const QString& Path)
{
    if (Path.startsWith(QStringLiteral("//")))
        return platform::driveRemote;
    return platform::Drives::driveType(Path);
}

QString DriveTypeCodeText(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("dysk nieznany");
    case 2: return QStringLiteral("dysk wymienny");
    case 3: return QStringLiteral("dysk stały");
    case 4: return QStringLiteral("dysk sieciowy");
    case 5: return QStringLiteral("napęd CD-ROM");
    case 6: return QStringLiteral("dysk ulotny RAM");
    default: return QStringLiteral("nie rozpoznano");
    }
}

QString DriveTypeText(const QString& Path) { return DriveTypeCodeText(DriveType(Path)); }

qint64 DiskFreeSpace(const QString& Path) { return platform::Drives::freeBytes(ParentFolder(Path)); }
qint64 DiskTotalSize(const QString& Path) { return platform::Drives::totalBytes(ParentFolder(Path)); }

void LastWinError(TwoxLastWinError& Info)
{
    const int code = errno;
    Info.Code = quint32(code);
    Info.Text = QString::fromLocal8Bit(strerror(code));
}

void CreateLink(const QString& LinkName, const QString& Target, TwoxCreateLink& Result)
{
    Result.Ok = false;
    Result.Message.clear();
    if (LinkName.isEmpty() || Target.isEmpty())
        return;
    const QFileInfo link(LinkName);
    if (link.exists() || link.isSymLink()) {
        Result.Message = JoinScalarValues({link.isDir() ? QStringLiteral("Folder") : QStringLiteral("Plik"), LinkName,
                                           QStringLiteral("już istnieje.")});
        return;
    }
    if (DriveType(Target) != platform::driveFixed) {
        Result.Message = JoinScalarValues({QStringLiteral("Ścieżka elementu docelowego łącza jest na dysku innym, niż stały. Nie mogę utworzyć łącza."),
                                           checkCrLf, DriveRoot(Target), DriveTypeText(Target)});
        return;
    }
    const int linkDrive = DriveType(LinkName);
    if (linkDrive != platform::driveFixed && linkDrive != platform::driveRemote) {
        Result.Message = JoinScalarValues({QStringLiteral("Nie mogę utworzyć łącza. Musi być utworzone na dysku stałym, a"),
                                           DriveRoot(LinkName), QStringLiteral("nie jest dyskiem stałym."), checkCrLf,
                                           DriveRoot(LinkName), DriveTypeText(LinkName)});
        return;
    }
    if (!QFileInfo::exists(Target)) {
        Result.Message = JoinScalarValues({QStringLiteral("Element docelowy łącza nie istnieje."), checkCrLf, Target});
        return;
    }
    Result.Ok = QFile::link(Target, LinkName);
    if (!Result.Ok) {
        TwoxLastWinError e;
        LastWinError(e);
        Result.Message = e.Text;
    }
}
