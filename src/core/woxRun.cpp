/*
 * Decides what may reach the desktop's opener and what is started as a program. ShellOpen takes an
 * absolute path as a file or folder and anything else as an address, which NormalizedURL must
 * accept first. RunProgramEx starts executables and sends other files through ShellOpen, so they
 * meet the same runnable check. The opener is reached through openWithOpener, where
 * DesktopOpenHook replaces the platform call when set.
 */
#include "core/woxRun.h"

#include "core/woxZnaki.h"
#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

std::function<bool(const QString&)> DesktopOpenHook;

namespace {

bool openWithOpener(const QString& fileOrUrl)
{
    return DesktopOpenHook ? DesktopOpenHook(fileOrUrl) : platform::openWithDesktop(fileOrUrl);
}

bool startsWithScheme(const QString& s, const char* scheme)
{
    return s.startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
}

} // namespace

bool IsRunnableFile(const QString& FileName)
{
    // The tests run from permissions through the first bytes and the suffix to the MIME type, and
    // one hit is enough. Folders and missing paths answer false.
    const QFileInfo fi(FileName);
    if (!fi.isFile())
        return false;
    // An executable bit for anyone counts, even when the current user could not run the file.
    if (fi.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther))
        return true;
    QFile f(FileName);
    // A file that cannot be read is not cleared by that; its suffix and type still decide.
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray head = f.read(4);
        // The literal is split because "E" is a hex digit and would otherwise become part of the
        // \x7f escape.
        if (head.startsWith("#!") || head == "\x7f" "ELF" || head.startsWith("MZ"))
            return true;
    }
    static const char* const launchers[] = {"desktop", "exe", "com", "bat", "cmd", "msi", "scr", "pif", "sh", "bash",
                                            "jar", "appimage", "run", "bin", "py", "pl", "rb", "vbs", "js", "ps1", "lnk"};
    // Only the part after the last dot counts: "raport.pdf.exe" gives "exe".
    const QString suffix = fi.suffix().toLower();
    for (const char* l : launchers)
        if (suffix == QLatin1String(l))
            return true;
    // Using inherits() also catches types derived from the listed ones.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fi);
    for (const char* m : {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
                          "application/x-desktop", "application/x-ms-dos-executable", "application/x-msdownload"})
        if (mime.inherits(QLatin1String(m)))
            return true;
    return false;
}

QString NormalizedURL(const QString& Address)
{
    const QString a = Address.trimmed();
    if (a.isEmpty())
        return {};
    QUrl url;
    // The other branch tells a scheme from a port by the character after the colon:
    // "localhost:8080" passes as host and port, "javascript:x" is refused, and so is "http:x",
    // which lacks the slashes.
    if (startsWithScheme(a, "http://") || startsWithScheme(a, "https://") || startsWithScheme(a, "mailto:")) {
        url = QUrl(a, QUrl::TolerantMode);
    } else {
        // Any other scheme (file:, javascript:, smb:…) is refused; a bare address becomes http.
        if (QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:(?!\\d)")).match(a).hasMatch())
            return {};
        url = QUrl(QStringLiteral("http://") + UrlSpaces(a), QUrl::TolerantMode);
        // text before an "@" would become a user name in front of another host
        if (!url.userInfo().isEmpty())
            return {};
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return {};
    // A mail address has no host; it sits in the path, so a bare "mailto:" is refused here.
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QString() : url.toString(QUrl::FullyEncoded);
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url.toString(QUrl::FullyEncoded);
    return {};
}

bool OpenURL(const QString& Address)
{
    const QString url = NormalizedURL(Address);
    return !url.isEmpty() && openWithOpener(url);
}

bool ShellOpen(const QString& Target)
{
    if (Target.isEmpty())
        return false;
    // A relative path is not looked up on disk: "dok/a.txt" would be read as a page on the host
    // "dok". Callers must give files by their full path.
    if (!QDir::isAbsolutePath(Target))
        return OpenURL(Target);
    const QFileInfo fi(Target);
    if (!fi.exists())
        return false;
    // Folders skip this test, since they carry executable bits for a different purpose.
    if (fi.isFile() && IsRunnableFile(Target))
        return false;
    return openWithOpener(fi.absoluteFilePath());
}

void RunProgramEx(const QString& FileName, const QStringList& Parameters, TShellRunResult& Result)
{
    Result = TShellRunResult();
    Result.FileName = FileName;
    Result.Parameters = Parameters;
    // No search path is used: a bare program name counts as missing unless such a file is in the
    // working directory, and then the next test refuses it.
    if (!QFileInfo(FileName).isFile()) {
        Result.Error = QStringLiteral("Plik nie istnieje.");
        return;
    }
    if (!QDir::isAbsolutePath(FileName)) {
        Result.Error = QStringLiteral("Ścieżka programu musi być pełna: %1").arg(FileName);
        return;
    }
    // This asks about the current user, while ShellOpen refuses more. A "x.sh" without executable
    // bits is thus neither started nor opened, and ends with the error below.
    if (!QFileInfo(FileName).isExecutable()) {
        // A document is opened by the desktop's opener, which takes no parameters.
        if (!Parameters.isEmpty()) {
            Result.Error = QStringLiteral("Plik nie jest programem: %1").arg(FileName);
            return;
        }
        Result.Ok = ShellOpen(FileName);
        if (!Result.Ok)
            Result.Error = QStringLiteral("Nie udało się otworzyć pliku %1").arg(FileName);
        return;
    }
    Result.Ok = platform::startDetached(FileName, Parameters, &Result.Error);
}

bool RunProgram(const QString& FileName, const QStringList& Parameters)
{
    // The error text is dropped here; a caller that has to show it needs RunProgramEx.
    TShellRunResult r;
    RunProgramEx(FileName, Parameters, r);
    return r.Ok;
}
