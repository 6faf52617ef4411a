/*
 * Looks up a file's size, times and identity, reads and writes texts as files, searches folders by
 * masks and asks the user for folders and names. Saving a string list ends in ReadFileInfo, so the
 * caller learns the state of the file now on disk. The searches all run through FindFilesEx, which
 * takes its subfolders from ListSubfolders; its wrappers differ in what they empty beforehand.
 * Choosers work through the shared FileDialogHook, which has to be set before they can return a
 * choice. Shell folders are found by number, and a folder that cannot be found is reported in a
 * message.
 */
#include "core/woxFileInfo.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/ShellFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>

TFileDialogHook FileDialogHook;

namespace {

// An invalid time becomes 0, which ReadFileInfo takes as a missing modification time when it sets
// Ok.
TDateTime fileInfoMoment(const QDateTime& t)
{
    return t.isValid() ? QDateTimeToDateTime(t.toLocalTime()) : 0;
}

// Entries excluded by the search options; "system" files have no counterpart here.
bool skippedBySearchOptions(const QFileInfo& fi, int options)
{
    // Only the owner's write permission counts: a file that just its group may write is skipped as
    // read-only.
    if ((options & ffoSkipReadOnly) && !(fi.permissions() & QFileDevice::WriteOwner))
        return true;
    if ((options & ffoSkipHidden) && fi.isHidden())
        return true;
    // Drops whatever is not a regular file or a link to one, such as a pipe, a socket or a device
    // node.
    if ((options & ffoSkipDevice) && !fi.isFile())
        return true;
    return false;
}

QByteArray fileTextBytes(const QString& text) { return platform::encode(text, platform::CodePage::Windows1250); }

} // namespace

// These members are defined here because the header only declares TWoxStrings, and unique_ptr
// needs the complete type to delete the list.
TWoxStringsFromFile::TWoxStringsFromFile() = default;
TWoxStringsFromFile::~TWoxStringsFromFile() = default;
TWoxStringsFromFile::TWoxStringsFromFile(TWoxStringsFromFile&&) noexcept = default;
TWoxStringsFromFile& TWoxStringsFromFile::operator=(TWoxStringsFromFile&&) noexcept = default;

void ReadFileInfo(const QString& FileName, TwoxFileInfo& Info)
{
    // Clears the results of an earlier call. FileName must not refer to a string inside Info,
    // since this line would empty it before it is used.
    Info = TwoxFileInfo();
    if (FileName.isEmpty())
        return;
    Info.FullName = FileName;
    Info.FileName = QFileInfo(FileName).fileName();
    struct stat st {};
    // stat follows links, so a link is described by its target. errno is taken at once, before
    // another call can change it; both names are already filled in, so a failed look-up still
    // tells which file was meant.
    if (::stat(QFile::encodeName(FileName).constData(), &st) != 0) {
        Info.LastError = errno;
        return;
    }
    const QFileInfo fi(FileName);
    if (S_ISDIR(st.st_mode)) {
        // A folder is read the second way and has no size of its own.
        Info.OpenedForRead = true;
        Info.Size = 0;
    } else {
        Info.Size = qint64(st.st_size);
    }
    // Full resolution: a file written a second ago must not look as old as one two seconds older.
    Info.ModificationTime = fileInfoMoment(fi.lastModified());
    const QDateTime born = fi.birthTime();
    // Not every file system records a birth time. The last metadata change then stands in for it,
    // and that moves forward when, for example, the permissions change.
    Info.CreationTime = fileInfoMoment(born.isValid() ? born : fi.metadataChangeTime());
    Info.NumberOfLinks = quint32(st.st_nlink);
    Info.VolumeSerial = quint32(st.st_dev);
    Info.FileIndex = qint64(st.st_ino);
    Info.Description = JoinScalarValues({Info.Size != -1 ? QString(SizeText(1, QLatin1Char(' '), Info.Size) + QLatin1Char(',')) : QString(),
                                         DateTimeText(1, Info.ModificationTime),
                                         QString(QStringLiteral("(") + ElapsedText(0, Info.ModificationTime) + QStringLiteral(")"))});
    // Folders and empty files have size 0, so Ok stays false for them although the look-up worked.
    // LastError is 0 in that case and an errno value after a failed stat.
    Info.Ok = Info.Size > 0 && Info.ModificationTime != 0;
}

void SaveTextToFile(const QString& FileName, const QString& Text, TwoxFileInfo& Info)
{
    // Going through a string list means the line ends written are those of SaveStringsToFile, not
    // those found in Text.
    TWoxStrings lines;
    lines.SetText(Text);
    SaveStringsToFile(FileName, &lines, Info);
}

void SaveStringsToFile(const QString& FileName, const TWoxStrings* Strings, TwoxFileInfo& Info)
{
    Info = TwoxFileInfo();
    // Without a name or a list nothing on disk is touched, and Info keeps its defaults.
    if (FileName.isEmpty() || !Strings)
        return;
    QString text;
    // Every line gets CR LF, the last one too: the strings "a" and "b" give 6 bytes. An empty list
    // still writes a file, of 0 bytes, for which ReadFileInfo leaves Ok false.
    for (int i = 0; i < Strings->Count(); ++i)
        text += Strings->Strings(i) + QStringLiteral("\r\n");
    // QSaveFile writes to a temporary file that takes the real name only in commit, so a failure
    // at any of the three steps leaves the previous file as it was. Info then carries just the
    // full name, with Ok false and LastError 0.
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(fileTextBytes(text)) < 0 || !f.commit()) {
        Info.FullName = FileName;
        return;
    }
    ReadFileInfo(FileName, Info);
}

void LoadStringsFromFile(const QString& FileName, TWoxStringsFromFile& Result)
{
    Result = TWoxStringsFromFile();
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return;
    // From here on Lista is set: a file that exists but cannot be opened gives an empty list with
    // Ok false, while a missing file or a folder gives null.
    Result.Lista = std::make_unique<TWoxStrings>(0, quint16(0));
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString text = DecodeTextFile(f.readAll());
    Result.Lista->SetText(text);
    // readAll cannot report a failure itself, so the error state tells a read cut short from a
    // complete one. The list keeps whatever was read.
    Result.Ok = f.error() == QFileDevice::NoError;
}

bool TwoxStringToFile::Save(const QString& Text, const QString& FileName)
{
    QFile f(FileName);
    // Opening empties the file at once, so its old text is gone even if the write then fails;
    // SaveStringsToFile keeps the old file in that case.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = fileTextBytes(Text);
    return f.write(bytes) == bytes.size();
}

// High is widened before the shift, because shifting a 32-bit value by 32 is undefined. High 1 and
// Low 2 give 4294967298; all bits set in both give -1.
qint64 Int64FromHiLo(quint32 High, quint32 Low) { return qint64((quint64(High) << 32) | quint64(Low)); }

QString ProgramFolder()
{
    return AddBackslash(platform::Folders::programFolder());
}

QString AddBackslash(const QString& Path)
{
    // An empty path has to stay empty, as a slash would turn it into the root folder. The length
    // test also returns a one-letter relative name without a slash.
    if (Path.size() < 2 || Path.endsWith(QLatin1Char('/')))
        return Path;
    return Path + QLatin1Char('/');
}

void ListSubfolders(QStringList* List, const QString& Folder, bool Clear)
{
    if (!List)
        return;
    if (Clear)
        List->clear();
    if (!QFileInfo(Folder).isDir())
        return;
    const QDir dir(AddBackslash(Folder));
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        if (fi.isSymLink())   // a link back up would never end
            continue;
        const QString path = AddBackslash(Folder) + fi.fileName();
        *List << path;
        // Clear is false here so that the recursion keeps what the outer levels have gathered.
        // With folders a, a/b and c below Folder the list becomes a, a/b, c.
        ListSubfolders(List, path, false);
    }
}

bool FindFilesEx(QStringList* List, const QString& Masks, const QString& Folder, int Options, TwoxFindSummary& Summary)
{
    // Only Found is reset. Count, TotalSize and List are added to, so a caller that wants the
    // figures of a single search must empty them first.
    Summary.Found = false;
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return false;
    QStringList folders{Folder};
    // Folder is already the first entry and Clear is false, so its own files are searched before
    // those of the subfolders.
    if (Options & ffoSubfolders)
        ListSubfolders(&folders, Folder, false);
    const QStringList masks = Masks.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        // The set holds bare names and is therefore new for each folder: a.xml in two subfolders
        // counts as two files, but matched by both "*.xml" and "a*" in one folder it counts once.
        QSet<QString> seen;   // a file matching two masks is one file
        for (const QString& mask : masks) {
            const QDir dir(AddBackslash(folder));
            const auto entries = dir.entryInfoList({mask.trimmed()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
            for (const QFileInfo& fi : entries) {
                if (fi.isDir() || skippedBySearchOptions(fi, Options) || seen.contains(fi.fileName()))
                    continue;
                seen.insert(fi.fileName());
                Summary.TotalSize += fi.size();
                ++Summary.Count;
                if (List)
                    *List << AddBackslash(folder) + fi.fileName();
                Summary.Found = true;
            }
        }
    }
    return Summary.Found;
}

bool FindFilesSummary(QStringList* List, const QString& Masks, const QString& Folder, int Options, TwoxFindSummary& Summary)
{
    // The summary starts from zero, but List is added to as it stands; FindFilesIn and
    // FindFilesRecursive empty theirs.
    Summary = TwoxFindSummary();
    Summary.Found = FindFilesEx(List, Masks, Folder, Options, Summary);
    return Summary.Found;
}

bool FindFilesIn(QStringList* List, const QString& Masks, const QString& Folder)
{
    if (List)
        List->clear();
    TwoxFindSummary s;
    // Options 0 means this folder alone, with hidden and read-only files included.
    return FindFilesEx(List, Masks, Folder, 0, s);
}

bool FindFileList(QStringList* List, const QString& Mask, const QString& Folder) { return FindFilesIn(List, Mask, Folder); }

bool FindFilesRecursive(QStringList* List, const QString& Masks, const QString& Folder, TwoxFindSummary& Summary)
{
    Summary = TwoxFindSummary();
    if (List)
        List->clear();
    Summary.Found = FindFilesEx(List, Masks, Folder, ffoSubfolders, Summary);
    return Summary.Found;
}

bool SelectFolderDialog(const QString& Folder, TwoxSelectFolder& Result)
{
    Result.Ok = false;
    // After a cancel Result.Folder still holds the starting folder, so a caller has to check Ok
    // before taking it as a choice.
    Result.Folder = Folder;
    if (!FileDialogHook)
        return false;
    TFileDialogRequest r;
    r.kind = TFileDialogRequest::Folder;
    r.folder = Folder;
    const auto chosen = FileDialogHook(r);
    Result.Ok = chosen.has_value();
    if (chosen)
        Result.Folder = *chosen;
    return Result.Ok;
}

void SaveAsDialog(const QString& Title, const QString& FileName, const QString& Filter, bool CreatePrompt,
                  bool NoChangeDir, QString& Chosen, bool OverwritePrompt)
{
    // Emptied first so that no earlier choice remains after an abort. FileName and Title must not
    // refer to the same string as Chosen.
    Chosen.clear();
    TFileDialogRequest r;
    r.kind = TFileDialogRequest::Save;
    r.filter = Filter;
    const QFileInfo fi(FileName);
    // QFileInfo gives "." as the path of a bare name; an empty folder is passed instead, which
    // names no starting place. "/dane/raport.html" is split into "/dane/" and "raport.html".
    r.folder = FileName.contains(QLatin1Char('/')) ? AddBackslash(fi.path()) : QString();
    if (!FileName.endsWith(QLatin1Char('/')))
        r.fileName = fi.fileName();
    r.title = Title.isEmpty() ? QStringLiteral("Zapisz jako...") : Title;
    // the proposed name's own extension, however long ("raport.html" is html, not "tml")
    r.defaultExt = fi.fileName().contains(QLatin1Char('.')) ? fi.suffix() : QString();
    r.overwritePrompt = OverwritePrompt;
    r.mustExist = false;
    r.createPrompt = CreatePrompt;
    r.noChangeDir = NoChangeDir;
    const auto answer = FileDialogHook ? FileDialogHook(r) : std::nullopt;
    // A missing hook ends here just like a cancel. AbortMsg does not return, so the answer below
    // always has a value.
    if (!answer)
        AbortMsg();
    Chosen = *answer;
}

int ShellFolderCsidl(int Kind)
{
    // The position is the Kind and the value the folder number that ShellFolderCaption and
    // ShellFolderPath take: Kind 4 gives 5, the user's documents. Reordering the table would
    // change what callers get; a Kind outside 0 to 15 gives 17.
    static const int table[16] = {0, 25, 20, 19, 5, 2, 23, 8, 9, 11, 22, 7, 21, 6, 33, 34};
    return Kind >= 0 && Kind < 16 ? table[Kind] : 17;
}

QString ShellFolderCaption(int Csidl)
{
    switch (Csidl) {
    case 0: return QStringLiteral("Pulpit");
    case 1: return QStringLiteral("Internet Explorer");
    case 2: return QStringLiteral("Grupa Programy");
    case 3: return QStringLiteral("Panel Sterowania");
    case 5: return QStringLiteral("Moje Dokumenty (osobiste)");
    case 6: return QStringLiteral("Ulubione");
    case 7: return QStringLiteral("Grupa Start");
    case 8: return QStringLiteral("Ostatnie dokumenty");
    case 9: return QStringLiteral("Folder Wyślij do");
    case 11: return QStringLiteral("Menu Start");
    case 13: return QStringLiteral("Moja Muzyka");
    case 14: return QStringLiteral("Moje Wideo");
    case 16: return QStringLiteral("Folder Pulpitu");
    case 17: return QStringLiteral("Mój komputer");
    case 19: return QStringLiteral("Otoczenie sieciowe");
    case 20: return QStringLiteral("Czcionki");
    case 21: return QStringLiteral("Szablony");
    case 22: return QStringLiteral("Wspólne menu Start");
    case 23: return QStringLiteral("Wspólne menu Programy");
    case 24: return QStringLiteral("Wspólna grupa Start");
    case 25: return QStringLiteral("Wspólny Pulpit");
    case 26: return QStringLiteral("Dane aplikacji");
    case 27: return QStringLiteral("Drukarki (pliki)");
    case 28: return QStringLiteral("Dane aplikacji (lokalne)");
    case 31: return QStringLiteral("Wspólne Ulubione");
    case 32: return QStringLiteral("Tymczasowe pliki internetowe");
    case 33: return QStringLiteral("Ciasteczka");
    case 34: return QStringLiteral("Historia");
    case 35: return QStringLiteral("Wspólne dane aplikacji");
    case 36: return QStringLiteral("Folder Windows");
    case 37: return QStringLiteral("Folder systemowy");
    case 38: return QStringLiteral("Pliki programów");
    case 39: return QStringLiteral("Moje Zdjęcia");
    case 40: return QStringLiteral("Dane użytkownika (osobiste)");
    case 41: return QStringLiteral("Folder systemowy 32-bitowy w Windows 64");
    case 42: return QStringLiteral("Pliki programów 32-bitowych w Windows 64");
    case 43: return QStringLiteral("Wspólne Programy");
    case 44: return QStringLiteral("Wspólne pliki programów 32-bitowych w Windows 64");
    case 45: return QStringLiteral("Wspólne Szablony");
    case 46: return QStringLiteral("Wspólne Dokumenty");
    case 47: return QStringLiteral("Wspólne narzędzia administracyjne");
    case 48: return QStringLiteral("Narzędzia administracyjne");
    case 49: return QStringLiteral("Połączenia sieciowe");
    case 53: return QStringLiteral("Wspólna Muzyka");
    case 54: return QStringLiteral("Wspólne Zdjęcia");
    case 55: return QStringLiteral("Wspólne Wideo");
    case 56: return QStringLiteral("Zasoby");
    case 59: return QStringLiteral("Nagrywanie plików na CD");
    case 61: return QStringLiteral("Otoczenie sieciowe");
    // A number without a caption gives an empty text, and the message in ShellFolderPath then
    // identifies the folder by its number alone.
    default: return {};
    }
}

void ShellFolderPath(int Csidl, QString& Path)
{
    Path = platform::shellFolderPath(Csidl);
    if (!Path.isEmpty()) {
        Path = AddBackslash(Path);
        return;
    }
    // The message does not stop the operation. The caller goes on with an empty Path and has to
    // check it before appending a file name, or the result would be a relative path.
    MsgInfoJoin({QStringLiteral("Nie znaleziono folderu specjalnego."), QStringLiteral("\r\n"), Csidl, ShellFolderCaption(Csidl)});
}

QString ShellFolderPath(int Csidl)
{
    QString p;
    ShellFolderPath(Csidl, p);
    return p;
}

// This call and the next pass a Kind through the table (0 gives 0, 4 gives 5); the three after
// them pass the folder number directly.
QString DesktopFolder() { return ShellFolderPath(ShellFolderCsidl(0)); }
QString DocumentsFolder() { return ShellFolderPath(ShellFolderCsidl(4)); }
QString CommonAppDataFolder() { return ShellFolderPath(35); }
QString CdBurnFolder() { return ShellFolderPath(59); }
QString PicturesFolder() { return ShellFolderPath(39); }
