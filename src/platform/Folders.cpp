#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform {
namespace {

const char* const kApp = "woxvelto";

QString dataRoot() { return qEnvironmentVariable("WOX_DATA_ROOT"); }

QString underRoot(const char* sub)
{
    return QDir::cleanPath(dataRoot() + QLatin1Char('/') + QLatin1String(sub));
}

QString xdg(QStandardPaths::StandardLocation loc, const char* fallbackUnderHome)
{
    QString base = QStandardPaths::writableLocation(loc);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
    return QDir::cleanPath(base);
}

} // namespace

QString Folders::programFolder()
{
    const QString env = qEnvironmentVariable("WOX_PROGRAM_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString Folders::commonDataFolder()
{
    if (!dataRoot().isEmpty())
        return underRoot("common");
    return xdg(QStandardPaths::GenericDataLocation, ".local/share") + QLatin1Char('/') + QLatin1String(kApp) + QLatin1String("/common");
}

QString Folders::userDataFolder()
{
    if (!dataRoot().isEmpty())
        return underRoot("data");
    return xdg(QStandardPaths::GenericDataLocation, ".local/share") + QLatin1Char('/') + QLatin1String(kApp);
}

QString Folders::configFolder()
{
    if (!dataRoot().isEmpty())
        return underRoot("config");
    return xdg(QStandardPaths::GenericConfigLocation, ".config") + QLatin1Char('/') + QLatin1String(kApp);
}

QString Folders::cacheFolder()
{
    if (!dataRoot().isEmpty())
        return underRoot("cache");
    return xdg(QStandardPaths::GenericCacheLocation, ".cache") + QLatin1Char('/') + QLatin1String(kApp);
}

QString Folders::stateFolder()
{
    if (!dataRoot().isEmpty())
        return underRoot("state");
    // Qt of this release has no standard location for it.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base) + QLatin1Char('/') + QLatin1String(kApp);
}

QString Folders::documentsFolder()
{
    if (!dataRoot().isEmpty())
        return underRoot("documents");
    return xdg(QStandardPaths::DocumentsLocation, "Documents");
}

QString Folders::desktopFolder()
{
    if (!dataRoot().isEmpty())
        return underRoot("desktop");
    return xdg(QStandardPaths::DesktopLocation, "Desktop");
}

QString Folders::tempFolder()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString Folders::privateTempFolder()
{
    static QTemporaryDir folder(tempFolder() + QStringLiteral("/woxvelto-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

void Folders::keepLibrariesUnderDataRoot()
{
    if (dataRoot().isEmpty())
        return;
    const std::pair<const char*, const char*> homes[] = {
        {"XDG_DATA_HOME", "xdg/data"}, {"XDG_CONFIG_HOME", "xdg/config"}, {"XDG_CACHE_HOME", "xdg/cache"}};
    for (const auto& [variable, sub] : homes) {
        const QString folder = underRoot(sub);
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
}

bool Folders::ensure(const QString& folder)
{
    return !folder.isEmpty() && QDir().mkpath(folder);
}

} // namespace platform
