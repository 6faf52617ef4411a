/*
 * Keeps the program's log and serves the data folders, path helpers, file reading and writing,
 * searches, file dialogs and shortcuts. WoxFilesStart points MsgHook at LogMsg, which joins a
 * message into one tab-separated line for WriteLogLine; that writes a start block when needed and
 * appends through filesAppendBytes. The log's place is built on CommonDataFolder, so the first
 * logged line may also settle the folder held for the run. Log state and held folders live in
 * variables of this unit until WoxFilesEnd clears them, after which a new start begins afresh.
 */
#include "core/WoxFiles.h"

#include "core/woxCheckFolder.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxKonwersje.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "core/woxWMI.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/ShellFolders.h"
#include "platform/SystemFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Read when a start block is written, so it has to be filled before the first logged line for the
// program's name, version and date to appear there.
TLogAppInfo LogAppInfo;

namespace {

// Run state of the log.
bool logStartWritten = false;
// Chosen when a start block is written. Later lines stay with this file, even past midnight, until
// it disappears from the disk or a given-up log is tried again.
QString logCurrentFile;
// Messages raised while a line is written (a failed append, a folder message) pass the hook
// again; they must not start another write.
bool logWriting = false;
// The log file that could not be written this run: told once, then left alone until the day's
// file name changes (otherwise every logged message would bring its own boxes).
QString logGivenUp;

// WoxFilesStart put in the memory reader (none was there); WoxFilesEnd takes it out again.
bool heapReaderOurs = false;

// Folders held for the run.
QString heldProgramFolder;
QString heldCommonDataFolder;
QString heldApkaFolder;
QString heldCurrencyFolder;

const QString logTab = QStringLiteral("\t");
const QString filesCrLf = QStringLiteral("\r\n");

QString logStamp() { return DateTimeToISO(0, Now()); }

QString memoryInUseText() { return SizeText(1, QLatin1Char(' '), HeapCommitted()); }

// The hook goes first; without it and without an application object the path is empty, because Qt
// can name the executable only once QCoreApplication exists.
QString programFilePath()
{
    if (ProgramFilePathHook)
        return ProgramFilePathHook();
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// Calling an empty std::function throws, so a text that was never registered becomes an empty
// field.
QString appText(const std::function<QString()>& f) { return f ? f() : QString(); }

QString logLine(const WoxValues& fields) { return JoinValues(logTab, fields); }

// Quiet (the log's own lines): no box from the folder check or the write; the reason goes to
// `why`.
bool filesAppendBytes(const QString& FileName, const QByteArray& bytes, bool quiet = false, QString* why = nullptr);

// The log is UTF-8 (its lines carry paths and messages with any letter); ReadLogLines reads
// it back the same way.
bool filesAppendLogLine(const QString& file, const QString& line, QString* why = nullptr)
{
    return filesAppendBytes(file, (line + filesCrLf).toUtf8(), true, why);
}

// The leading blank line parts this run from the one before and also tests the file: if it cannot
// be written, the costlier lines are not tried. The results of the middle lines are ignored; the
// last line decides the answer.
bool writeStartBlock(const QString& file, QString* why)
{
    // Missing arguments are harmless below, as QStringList::value gives an empty text beyond the
    // end of the list.
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    const QString program = programFilePath();
    const QString host = HostName();
    const QString address = HostAddress(host);
    if (!filesAppendLogLine(file, QString(), why))
        return false;
    filesAppendLogLine(file, logLine({logStamp(), QStringLiteral("START"), program,
                                  JoinScalarValues({args.value(1), args.value(2)}), DriveTypeText(program),
                                  SizeText(1, QLatin1Char(' '), DiskFreeSpace(program))}));
    filesAppendLogLine(file, logLine({logStamp(), ComputerModel(), WindowsVersionWmi(3), AvailableVirtualText()}));
    // With no known address the last field stays empty instead of calling the address private or
    // public.
    filesAppendLogLine(file, logLine({logStamp(), UserAtComputer(),
                                  platform::SystemFacts::isAdministrator() ? QStringLiteral("Administrator") : QStringLiteral("- bez administratora"),
                                  LogAppInfo.WorksInNetwork && LogAppInfo.WorksInNetwork() ? QStringLiteral("w sieci") : QStringLiteral("lokalnie"),
                                  host, address,
                                  address.isEmpty() ? QString()
                                                    : IsPrivateAddress(address) ? QStringLiteral("prywatny") : QStringLiteral("- publiczny")}));
    return filesAppendLogLine(file, logLine({logStamp(), appText(LogAppInfo.ProgramName), appText(LogAppInfo.ProgramVersion),
                                         appText(LogAppInfo.ProgramDate)}),
                              why);
}

// Plain text files and Base64OfText use Windows-1250, unlike the log, which is UTF-8.
QByteArray textBytes(const QString& text) { return platform::encode(text, platform::CodePage::Windows1250); }

// A missing or unreadable file and an empty one both give no lines; only `exists` tells them
// apart. The final line break does not make an extra line: "a\r\nb\r\n" splits into "a", "b" and
// "", and the last one is dropped.
QStringList readLines(const QString& fileName, bool* exists)
{
    QFile f(fileName);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    QString text = DecodeTextFile(f.readAll());
    text.replace(filesCrLf, QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// True when one of the skip options rules the file out. Read-only here means that the file's owner
// lacks the write permission, whoever runs the program.
bool skippedByFindOptions(const QFileInfo& fi, int options)
{
    if ((options & fsoSkipReadOnly) && !(fi.permissions() & QFileDevice::WriteOwner))
        return true;
    if ((options & fsoSkipHidden) && fi.isHidden())
        return true;
    if ((options & fsoSkipDevice) && !fi.isFile())
        return true;
    return false;
}

// `folder` must end with a slash, since paths are made by plain joining. `count` and `seen` are
// shared by the whole search, so a file that fits two masks, such as "*.jpg" and "*", is listed
// and counted once.
void scanFolder(TCustomWoxStrings* list, const QString& folder, const QString& mask, int options,
                const TFindProgress& onProgress, int& count, QSet<QString>& seen)
{
    const QDir dir(folder);
    // QDir::System also brings in pipes, sockets, devices and broken links; fsoSkipDevice is what
    // drops them.
    for (const QFileInfo& fi : dir.entryInfoList({mask}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        if (fi.isDir() || skippedByFindOptions(fi, options))
            continue;
        const QString path = folder + fi.fileName();
        if (seen.contains(path))
            continue;
        // Called before the file is added, so the count passed on does not include it yet.
        if (onProgress)
            onProgress(folder, mask, count);
        seen.insert(path);
        if (list) {
            const qint64 size = fi.size();
            // The size travels as a 32-bit number of hundredths. 21474836 bytes give 2147483600,
            // which still fits under 2147483647; one byte more would overflow, so larger files
            // carry 0.
            list->AddObject(path, nullptr, size > 21474836 ? 0 : qint32(size * 100));
        }
        ++count;
    }
    if (options & fsoSubfolders) {
        // Linked folders are not entered: a link to a folder above would make the recursion go
        // round in circles.
        for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (!sub.isSymLink())
                scanFolder(list, folder + sub.fileName() + QLatin1Char('/'), mask, options, onProgress, count, seen);
    }
}

QString desktopEntryQuote(const QString& arg)
{
    // Desktop entry Exec rules: quote every argument, escape the reserved characters.
    QString s = arg;
    // The backslash must come first; done later, it would double the backslashes that the next
    // replacements add.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    s.replace(QLatin1Char('`'), QStringLiteral("\\`"));
    s.replace(QLatin1Char('$'), QStringLiteral("\\$"));
    // A single percent sign would start a field code in Exec, so it is doubled.
    s.replace(QLatin1Char('%'), QStringLiteral("%%"));
    s = QLatin1Char('"') + s + QLatin1Char('"');
    // the key's value is itself a string value where a backslash is escaped again
    return s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// For the Name and Icon keys, which take one level of escaping and no quotes. A line break becomes
// the two characters \n, as a real one would end the key and start another line of the entry.
QString desktopEntryValue(const QString& s)
{
    QString v = s;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return v;
}

} // namespace

// ---- Program log ----

void WoxFilesStart()
{
    LoadShellEntries();
    // A reader that is already installed is kept; heapReaderOurs records the difference so that
    // WoxFilesEnd removes only the one set here.
    if (!HeapStatusProc) {
        heapReaderOurs = true;
        HeapStatusProc = [](THeapStatus& s) {
            const qint64 resident = platform::SystemFacts::processResident();
            const qint64 total = platform::SystemFacts::processVirtual();
            s = THeapStatus();
            // A negative reading counts as unknown and becomes 0. The fields are cast to 32 bits,
            // so anything above 4294967295 bytes is held at that limit instead of wrapping round
            // to a small number.
            s.TotalCommitted = resident < 0 ? 0 : quint32(qMin<qint64>(resident, 0xFFFFFFFFLL));
            s.TotalAddrSpace = total < 0 ? 0 : quint32(qMin<qint64>(total, 0xFFFFFFFFLL));
        };
    }
    // From here on, messages that pass the hook are logged, including those raised by the log
    // itself, which logWriting turns away.
    MsgHook = [](const QString& msg, const std::exception* e, const QString& extra) { LogMsg(msg, e, extra); };
}

void WoxFilesEnd()
{
    // Taken out first, so messages raised by the steps below no longer reach the log through the
    // hook.
    MsgHook = nullptr;
    if (heapReaderOurs)
        HeapStatusProc = nullptr;
    heapReaderOurs = false;
    TaskbarProgress(tbpNoProgress, 0, 0);
    // Clearing the log state makes the next logged line pick its file again and write a new start
    // block; clearing the held folders makes the next request work them out again.
    logStartWritten = false;
    logCurrentFile.clear();
    logGivenUp.clear();
    heldProgramFolder.clear();
    heldCommonDataFolder.clear();
    heldApkaFolder.clear();
    heldCurrencyFolder.clear();
    ResetSystemFacts();
}

// An error line starts with ERR and the class name; an exception outside the program's own
// Exception family is logged under the plain name "Exception". A message without an exception has
// just its text and the extra part.
void LogMsg(const QString& Msg, const std::exception* E, const QString& Extra)
{
    if (logWriting)
        return;
    if (E) {
        const auto* ex = dynamic_cast<const Exception*>(E);
        const QString cls = ex ? ex->ClassName() : QStringLiteral("Exception");
        WriteLogLine(JoinValues(logTab, {QStringLiteral("ERR"), cls, Msg, Extra}));
    } else {
        WriteLogLine(JoinValues(logTab, {Msg, Extra}));
    }
}

void LogJoin(const WoxValues& Values) { LogMsg(JoinValues(QStringLiteral(" "), Values), nullptr, QString()); }

// Adds the time stamp and the memory in use to one line and appends it to the current log. Does
// nothing while another line is being written or while the day's log is given up.
void WriteLogLine(const QString& Line)
{
    if (logWriting)
        return;
    // Must be set before LogFileName is called: finding the log's folder can itself show a
    // message, which would come back here through the hook.
    logWriting = true;
    try {
        if (!logGivenUp.isEmpty()) {
            if (LogFileName() == logGivenUp) {
                logWriting = false;
                return;
            }
            // a new day's file: worth a try
            logGivenUp.clear();
            logStartWritten = false;
        }
        QString why;
        bool ok = true;
        // A log file deleted during the run is noticed here and started again, start block
        // included, under the name that fits the present day.
        if (!logStartWritten || !QFileInfo::exists(logCurrentFile)) {
            logStartWritten = true;
            logCurrentFile = LogFileName();
            ok = writeStartBlock(logCurrentFile, &why) && QFileInfo::exists(logCurrentFile);
        }
        if (ok) {
            QString text = HtmlToPlainText(Line);
            // The pair goes before the single characters so that a Windows line break becomes one
            // space, not two. ReadLogLines splits at line breaks, so a message must stay on one
            // line.
            text.replace(filesCrLf, QStringLiteral(" "));
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            ok = filesAppendLogLine(logCurrentFile, logLine({logStamp(), text, memoryInUseText()}), &why);
        }
        if (!ok) {
            // Set before the box is shown, and logWriting is still true, so the box's own message
            // does not try the failing file again.
            logGivenUp = logCurrentFile;
            MsgInfoJoin({QStringLiteral("Nie udało się otworzyć logu programu. To poważny problem."), filesCrLf,
                         QStringLiteral("Spróbuj uruchomić program z uprawieniami administratora."), filesCrLf, logCurrentFile,
                         filesCrLf, why});
        }
    } catch (...) {
        // Without this an exception would leave the flag set and silence the log for the rest of
        // the run.
        logWriting = false;
        throw;
    }
    logWriting = false;
}

// The check is quiet and its result is not used; a folder that cannot be had shows up as a failed
// append in WriteLogLine.
QString LogFolder()
{
    const QString folder = CommonDataFolder() + QStringLiteral("logi/");
    CheckFolder(folder, 0);
    return folder;
}

// The name joins the user and computer with the current day, so it changes at midnight.
// WriteLogLine relies on that to notice when a given-up log may be tried again.
QString LogFileName()
{
    return JoinValues(QString(), {LogFolder(), UserAtComputer(), QStringLiteral(" "),
                                  DateTimeToQDate(Now()).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral(".log")});
}

// Empty until the first line of the run is logged.
QString CurrentLogFile() { return logCurrentFile; }

// ---- Program folders ----

QString ProgramFolderCached()
{
    if (heldProgramFolder.isEmpty())
        heldProgramFolder = ProgramFolder();
    return heldProgramFolder;
}

// The choice is made once and held: after a fall-back, the shared place is not tried again until
// WoxFilesEnd. The fall-back path is returned without a check of its own.
QString CommonDataFolder()
{
    if (heldCommonDataFolder.isEmpty()) {
        // The desktop has one shared data place per user; the folder under the program is the
        // fall-back of a machine where it cannot be made.
        const QString shared = WithTrailingBackslash(platform::Folders::commonDataFolder());
        if (CheckFolder(shared, cfoShowFailure).Exists)
            heldCommonDataFolder = shared;
        else
            heldCommonDataFolder = ProgramFolderCached() + QStringLiteral("ProgramData/");
    }
    return heldCommonDataFolder;
}

QString ApkaFolder()
{
    if (heldApkaFolder.isEmpty()) {
        // Held before the check, so a request that arrives while CheckFolder reports something
        // gets the path at once. The path is returned even if the check fails.
        heldApkaFolder = CommonDataFolder() + QStringLiteral("apka/");
        CheckFolder(heldApkaFolder, cfoShowAll | cfoCheckReadable);
    }
    return heldApkaFolder;
}

QString CurrencyFolder()
{
    if (heldCurrencyFolder.isEmpty()) {
        // The rates are downloaded while the program runs: a writable place, never the
        // (read-only) program folder.
        const QString folder = CommonDataFolder() + QStringLiteral("waluty");
        // The path is checked without its final slash but held and returned with one; as in
        // ApkaFolder, a failed check does not change the answer.
        CheckFolder(folder, cfoShowAll | cfoCheckReadable);
        heldCurrencyFolder = folder + QLatin1Char('/');
    }
    return heldCurrencyFolder;
}

// ---- Paths ----

QString WithTrailingBackslash(const QString& Path)
{
    // The separator is a slash, whatever the name says. An empty path stays empty, because adding
    // a slash would turn it into the root folder.
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')))
        return Path;
    return Path + QLatin1Char('/');
}

void WithTrailingBackslashInPlace(QString& Path) { Path = WithTrailingBackslash(Path); }

// Takes off one slash at most and leaves "/" alone, since the root has no shorter form.
QString WithoutTrailingBackslash(const QString& Path)
{
    if (Path.size() > 1 && Path.endsWith(QLatin1Char('/')))
        return Path.chopped(1);
    return Path;
}

// The answer keeps its final slash. "/a/b/c" gives "/a/b/" and "/a/b/" gives "/a/", because the
// search starts before a closing slash. With a single slash the part up to it is returned: "/a"
// gives "/", while "a/" comes back unchanged. A name without a slash gives an empty text.
QString ParentFolder(const QString& Path)
{
    if (Path.count(QLatin1Char('/')) <= 1) {
        const int slash = int(Path.indexOf(QLatin1Char('/')));
        return slash < 0 ? QString() : Path.left(slash + 1);
    }
    const int last = int(Path.lastIndexOf(QLatin1Char('/'), Path.size() - 2));
    return Path.left(last + 1);
}

// Differs from ParentFolder when there is nothing above: "abc" comes back unchanged, not empty.
// "/a/b" is first closed to "/a/b/", then cut after the slash at index 2, which gives "/a/".
QString UpperFolder(const QString& Path)
{
    if (Path.size() <= 1)
        return Path;
    const QString p = WithTrailingBackslash(Path);
    const int cut = int(p.lastIndexOf(QLatin1Char('/'), p.size() - 2));
    if (cut < 0)
        return Path;
    return p.left(cut + 1);
}

// ---- Files ----

bool CopyFileTo(const QString& Source, const QString& Dest)
{
    // The old file goes only once the new copy is whole, so a missing source or a full disk
    // leaves the target as it was.
    if (!QFileInfo(Source).isFile())
        return false;
    // The working copy lies beside the target, so the final rename stays within one folder. A
    // leftover from an earlier attempt has to go first, as QFile::copy does not overwrite.
    const QString part = Dest + QStringLiteral(".kopia-tmp");
    QFile::remove(part);
    if (!QFile::copy(Source, part))
        return false;
    // QFile::rename does not replace an existing file, so the old target is removed just before
    // it. If it cannot be removed, the working copy is cleared away and the target stays.
    if (QFileInfo(Dest).isFile() && !QFile::remove(Dest)) {
        QFile::remove(part);
        return false;
    }
    return QFile::rename(part, Dest);
}

qint64 FileSizeOf(const QString& FileName)
{
    TwoxFileInfo info;
    ReadFileInfo(FileName, info);
    return info.Size;
}

TDateTime FileWriteTime(const QString& FileName)
{
    TwoxFileInfo info;
    ReadFileInfo(FileName, info);
    return info.ModificationTime;
}

// Sums the sizes as 64-bit numbers; a path that appears twice in the list counts twice.
qint64 FilesTotalSize(const QStringList& List)
{
    qint64 total = 0;
    for (const QString& f : List)
        total += FileSizeOf(f);
    return total;
}

qint64 FilesTotalSize(const TCustomWoxStrings& List) { return FilesTotalSize(List.Lines()); }

// Reads the sizes again from the files instead of using the numbers FindFiles attaches, which fall
// to 0 above 21474836 bytes. Linked subfolders are not counted, and an empty folder name gives 0.
qint64 FolderFilesSize(const QString& Folder)
{
    TWoxStrings files;
    FindFiles(&files, QStringLiteral("*"), Folder, fsoSubfolders | fsoNoHourglass);
    return FilesTotalSize(files);
}

bool MakeFileWritable(const QString& FileName)
{
    QFileInfo fi(FileName);
    // True also when there is no such file: nothing stands in the way of writing it.
    if (!fi.isFile() || (fi.permissions() & QFileDevice::WriteOwner))
        return true;
    return QFile::setPermissions(FileName, fi.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// False covers three cases alike: no such file, the user said no, or the removal failed.
bool DeleteFileAsk(const QString& FileName)
{
    if (!QFileInfo(FileName).isFile())
        return false;
    TwoxFileInfo info;
    ReadFileInfo(FileName, info);
    if (!MsgAskJoin({QStringLiteral("Czy usunąć ten plik?"), filesCrLf, info.Description}))
        return false;
    return QFile::remove(FileName);
}

bool DeleteFolder(const QString& Folder)
{
    // QDir takes an empty path for the current folder, so an empty name must be stopped before the
    // recursive removal. Nothing is asked here, unlike in DeleteFileAsk.
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return false;
    QDir dir(Folder);
    return dir.removeRecursively();
}

// Closes each line with CRLF, the last one too: "a\nb" becomes "a\r\nb\r\n". A file that cannot be
// read gives an empty text.
QString LoadTextFile(const QString& FileName)
{
    bool exists = false;
    const QStringList lines = readLines(FileName, &exists);
    QString text;
    for (const QString& l : lines)
        text += l + filesCrLf;
    return text;
}

// Like LoadTextFile but without the closing line break: "a\nb" becomes "a\r\nb".
QString LoadTextReplace(const QString& FileName)
{
    bool exists = false;
    return readLines(FileName, &exists).join(filesCrLf);
}

bool WriteTextFile(const QString& FileName, const QString& Text, TTextEncoding Encoding)
{
    // Failure has two forms that callers must both handle: false for an empty name or a folder
    // that is not there, an Exception when the file cannot be opened or written.
    if (FileName.isEmpty() || !CheckFolder(QFileInfo(FileName).path(), 0).Exists)
        return false;
    QFile f(FileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Nie można zapisać pliku %1: %2").arg(FileName, f.errorString()));
    const QByteArray bytes = EncodeAsDeclared(Text, Encoding);
    if (f.write(bytes) != bytes.size()) {
        // Taken before close, which clears the device's error text.
        const QString error = f.errorString();
        f.close();
        throw Exception(QStringLiteral("Nie można zapisać pliku %1: %2").arg(FileName, error));
    }
    return true;
}

// Reports a failure in a message box as well as by returning false, because it does not ask
// filesAppendBytes to be quiet.
bool AppendTextLine(const QString& FileName, const QString& Line) { return filesAppendBytes(FileName, textBytes(Line + filesCrLf)); }

namespace {

// The one append path, shared by the log and AppendTextLine. Without `quiet` a failed write is
// shown in a box; with it the reason goes only to `why`, which may be null.
bool filesAppendBytes(const QString& FileName, const QByteArray& bytes, bool quiet, QString* why)
{
    if (FileName.isEmpty())
        return false;
    const TwoxCheckFolder folder = CheckFolder(QFileInfo(FileName).path(), quiet ? 0 : (cfoShowAll | cfoCheckReadable));
    if (!folder.Exists) {
        if (why)
            *why = folder.Message;
        return false;
    }
    QFile f(FileName);
    QString error;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        error = f.errorString();
    else {
        // QFile buffers what is written, so a full disk may show only at the flush; without it the
        // append would count as done.
        if (f.write(bytes) != bytes.size() || !f.flush())
            error = f.errorString();
        f.close();
    }
    if (error.isEmpty())
        return true;
    if (why)
        *why = error;
    if (quiet)
        return false;
    // Built only to give the box its error details; it is not thrown.
    const Exception e(error);
    MsgBoxJoin({QStringLiteral("Nie można było zapisać pliku. Zapewne brakuje uprawnień."), filesCrLf, FileName, filesCrLf, error},
               mkError, &e);
    return false;
}

} // namespace

// Splits lines as readLines does but decodes UTF-8 without going through DecodeTextFile. A file
// that cannot be opened gives an empty list.
QStringList ReadLogLines(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(filesCrLf, QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Encodes the file's raw bytes, read into memory in one go; a file that cannot be opened raises an
// Exception, so an empty answer means an empty file or a failed read.
QString Base64OfFile(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(FileName, f.errorString()));
    return QString::fromLatin1(f.readAll().toBase64());
}

// The result depends on the code page: "ą" is the single byte B9 in Windows-1250 and gives "uQ==",
// where UTF-8 would give "xIU=".
QString Base64OfText(const QString& Text) { return QString::fromLatin1(textBytes(Text).toBase64()); }

// ---- Searches ----

int FindFiles(TCustomWoxStrings* List, const QString& Masks, const QString& Folders, int Options, const TFindProgress& OnProgress)
{
    int count = 0;
    QString masks = Masks;
    QString folders = Folders;
    if (folders.isEmpty()) {
        const int slash = int(masks.lastIndexOf(QLatin1Char('/')));
        folders = slash < 0 ? QString() : masks.left(slash + 1);
        masks = masks.mid(slash + 1);
    }
    // Without fsoClearList the finds are added to what the list already holds; `seen` starts empty
    // on each call, so earlier entries are not recognised as duplicates.
    if ((Options & fsoClearList) && List)
        List->Clear();
    // Being optional, it lives until the function returns when it is made at all; a plain local in
    // the if would end at once.
    std::optional<TKlepsydra> klepsydra;
    if (!(Options & fsoNoHourglass))
        klepsydra.emplace();
    QSet<QString> seen;
    for (const QString& folder : folders.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A folder that does not exist is passed over without a message, and the others are still
        // searched.
        if (!QFileInfo(folder.trimmed()).isDir())
            continue;
        for (const QString& mask : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            scanFolder(List, WithTrailingBackslash(folder.trimmed()), mask.trimmed(), Options, OnProgress, count, seen);
    }
    return count;
}

// Lists one level only, as full paths without a final slash. The list is cleared even when the
// folder name is empty; a null list just gets the count.
int FindFolders(TCustomWoxStrings* List, const QString& Folder)
{
    const TKlepsydra klepsydra;
    if (List)
        List->Clear();
    int count = 0;
    if (Folder.isEmpty())
        return 0;
    const QString base = WithTrailingBackslash(Folder);
    for (const QFileInfo& fi : QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        if (List)
            List->Add(base + fi.fileName());
        ++count;
    }
    return count;
}

// ---- Dialogs and shell ----

void OpenFileDialog(const QString& Title, const QString& FileName, const QString& Filter, QString& Chosen)
{
    Chosen.clear();
    QString initial = FileName;
    // A bare folder needs something in the name part, so it is given the mask "*.*".
    if (initial.endsWith(QLatin1Char('/')))
        initial += QStringLiteral("*.*");
    TFileDialogRequest r;
    r.kind = TFileDialogRequest::Open;
    r.title = Title;
    r.filter = Filter;
    r.folder = initial.contains(QLatin1Char('/')) ? initial.left(initial.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    // Without a slash lastIndexOf gives -1, so the whole text from position 0 is the name.
    r.fileName = initial.mid(initial.lastIndexOf(QLatin1Char('/')) + 1);
    r.defaultExt = initial.right(3);
    r.mustExist = true;
    const auto answer = FileDialogHook ? FileDialogHook(r) : std::nullopt;
    // A missing hook counts as a cancelled dialog. The answer is read right after this, so
    // AbortMsg must not return; Chosen is already empty by then.
    if (!answer)
        AbortMsg();
    Chosen = *answer;
}

void SelectFolder(const QString& Folder, const QString& Caption, QString& Chosen)
{
    Chosen.clear();
    TFileDialogRequest r;
    r.kind = TFileDialogRequest::Folder;
    r.title = Caption.isEmpty() ? QStringLiteral("Wybierz folder") : Caption;
    r.folder = Folder;
    const auto answer = FileDialogHook ? FileDialogHook(r) : std::nullopt;
    if (!answer)
        AbortMsg();
    Chosen = *answer;
}

void CreateShortcut(const QString& Target, const QStringList& Arguments, const QString& Name, int Place)
{
    // The all-users menus and desktop become the user's own.
    if (Place == 22)
        Place = 11;
    else if (Place == 25)
        Place = 0;
    const QString folder = platform::shellFolderPath(Place);
    if (folder.isEmpty())
        throw Exception(QStringLiteral("Nie znaleziono folderu dla skrótu: %1").arg(ShellFolderCaption(Place)));
    if (!QDir::isAbsolutePath(Target))
        throw Exception(QStringLiteral("Skrót musi wskazywać pełną ścieżkę programu: %1").arg(Target));
    // Target and arguments are quoted one by one, so spaces inside them do not split them; the
    // spaces put in by the join below are the only separators.
    QStringList exec{desktopEntryQuote(Target)};
    for (const QString& a : Arguments)
        exec << desktopEntryQuote(a);
    // The three values go in through one arg call, which replaces the markers in a single pass.
    // Chained calls would also replace a "%1" that happens to stand in a name or path.
    const QString body = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nIcon=%3\nTerminal=false\n")
                             .arg(desktopEntryValue(Name), exec.join(QLatin1Char(' ')), desktopEntryValue(Target));
    QDir().mkpath(folder);
    // QSaveFile puts the new content in place only at commit, so a failed write leaves an existing
    // shortcut of that name untouched.
    QSaveFile f(folder + QLatin1Char('/') + SafeFileName(Name) + QStringLiteral(".desktop"));
    if (!f.open(QIODevice::WriteOnly) || f.write(body.toUtf8()) < 0 || !f.commit())
        throw Exception(QStringLiteral("Nie udało się zapisać skrótu: %1").arg(f.errorString()));
    // Desktops may refuse to start a .desktop file that is not marked executable.
    QFile::setPermissions(f.fileName(), QFile::permissions(f.fileName()) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// Gives one "caption, tab, mask" row per pair. A group outside 0 to 2 gives an empty list, never
// null.
std::unique_ptr<TWoxStrings> FileFilterList(int Group)
{
    static const QStringList groups[3] = {
        {QStringLiteral("Pliki XML|*.xml"), QStringLiteral("Pliki raportów LOG|*.log"), QStringLiteral("Pliki WOX|*.wox"),
         QStringLiteral("Pliki DB|*.db|Pliki Jet/Access|*.mdb;*.accdb"), QStringLiteral("Pliki danych DAT|*.dat")},
        {QStringLiteral("Pliki PDF|*.pdf"), QStringLiteral("Pliki XLS|*.xls"), QStringLiteral("Pliki CSV separowane przecinkiem|*.csv"),
         QStringLiteral("Pliki tekstowe TXT|*.txt"), QStringLiteral("Pliki DOC|*.doc"),
         QStringLiteral("Pliki obrazków JPG, BMP, GIF, PNG|*.jpg;*.jpeg;*.gif;*.png;*.bmp|Pliki obrazów JPEG|*.jpg;*.jpeg|Pliki map bitowych BMP|*.bmp|Pliki PNG|*.png|Pliki GIF|*.gif"),
         QStringLiteral("Pliki map bitowych BMP|*.bmp"), QStringLiteral("Pliki grafiki JPEG|*.jpg"), QStringLiteral("Pliki grafiki PNG|*.png"),
         QStringLiteral("Pliki rysunków GIF|*.gif"), QStringLiteral("Metapliki WMF/EMF|*.emf;*.wmf"), QStringLiteral("Pliki HTML|*.htm;*.html"),
         QStringLiteral("Pliki MP3|*.mp3"), QStringLiteral("Pliki WAV|*.wav"), QStringLiteral("Pliki dźwiękowe WMA|*.wma")},
        {QStringLiteral("Pliki kopii zapasowych|woxKopia*.zip"), QStringLiteral("Pliki ZIP|*.zip"), QStringLiteral("Pliki CAB|*.cab")},
    };
    auto list = std::make_unique<TWoxStrings>(0, quint16(0));
    if (Group < 0 || Group > 2)
        return list;
    for (const QString& text : groups[Group]) {
        const QStringList parts = text.split(QLatin1Char('|'));
        // One text can hold several pairs: the DB text of group 0 splits into four parts and makes
        // two rows, so its five texts give six rows.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            list->Add(JoinValues(logTab, {parts[i], parts[i + 1]}));
    }
    return list;
}

// Reads a regular file of at most Limit bytes. A refusal empties Data, so a partly read file never
// reaches the caller; the reason goes to Why and Kind, either of which may be null.
bool CzytajPlikZewnetrzny(const QString& FileName, qint64 Limit, QByteArray& Data, QString* Why, TOdmowaPliku* Kind)
{
    Data.clear();
    const auto refuse = [&](TOdmowaPliku kind, const QString& why) {
        Data.clear();
        if (Why)
            *Why = why;
        if (Kind)
            *Kind = kind;
        return false;
    };
    if (Kind)
        *Kind = TOdmowaPliku::Brak;
    // Without O_NONBLOCK opening a pipe waits for a writer that may never come.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(TOdmowaPliku::NieOtwarty, QString::fromLocal8Bit(std::strerror(errno)));
    // Closes the descriptor on whichever return is taken, the refusals included.
    struct Zamknij {
        int fd;
        ~Zamknij() { ::close(fd); }
    } zamknij{fd};
    struct stat st {};
    // Asks the open descriptor, not the name, so the checks concern the very file that is read
    // even if the name is given to another one meanwhile.
    if (::fstat(fd, &st) != 0)
        return refuse(TOdmowaPliku::NieOtwarty, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return refuse(TOdmowaPliku::NieZwyklyPlik,
                      QStringLiteral("to nie jest zwykły plik (urządzenie, potok lub gniazdo), program go nie czyta"));
    if (qint64(st.st_size) > Limit)
        return refuse(TOdmowaPliku::ZaDuzy, QStringLiteral("plik ma %1 bajtów, program czyta takie pliki do %2 bajtów")
                                                .arg(qint64(st.st_size))
                                                .arg(Limit));
    // One byte more than the reported size lets the end be seen without growing the buffer: a
    // 40-byte file gets 41 bytes, the first read may fill 40 and the next returns 0.
    Data.resize(qsizetype(std::min<qint64>(qint64(st.st_size), Limit) + 1));
    qint64 have = 0;
    for (;;) {
        // The buffer is full, so the file is longer than reported, as with system files that give
        // their size as 0. With Limit 100 and 41 bytes read, the buffer grows to 101; if that
        // fills too, the file is over the limit and is refused.
        if (have == Data.size()) {
            if (have > Limit)
                return refuse(TOdmowaPliku::ZaDuzy, QStringLiteral("plik ma więcej niż %1 bajtów, program czyta takie "
                                                                   "pliki do %1 bajtów")
                                                        .arg(Limit));
            Data.resize(qsizetype(std::min<qint64>(Limit + 1, std::max<qint64>(have * 2, 65536))));
        }
        const ssize_t r = ::read(fd, Data.data() + have, size_t(Data.size() - have));
        // A signal interrupted the read before any data came; it is simply repeated.
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return refuse(TOdmowaPliku::BladOdczytu, QString::fromLocal8Bit(std::strerror(errno)));
        // There is always room left in the buffer at this point, so 0 can only mean the end of the
        // file.
        if (r == 0)
            break;
        have += r;
    }
    Data.resize(qsizetype(have));
    return true;
}
