#include "platform/ShellFolders.h"

#include "platform/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {

QString standard(QStandardPaths::StandardLocation loc)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(loc));
}

QString dataHome(const char* sub)
{
    return standard(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + QLatin1String(sub);
}

} // namespace

QString shellFolderPath(int csidl)
{
    switch (csidl) {
    case 0:    // desktop
    case 16:   // desktop folder
        return Folders::desktopFolder();
    case 5:    // documents
        return Folders::documentsFolder();
    case 2:    // programs menu
    case 11:   // start menu
        return dataHome("applications");
    case 7:    // start-up
        return QDir::cleanPath(standard(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart"));
    case 13:
        return standard(QStandardPaths::MusicLocation);
    case 14:
        return standard(QStandardPaths::MoviesLocation);
    case 20:   // fonts
        return dataHome("fonts");
    case 21:   // templates
        return QDir::homePath() + QStringLiteral("/Templates");
    case 26:   // application data
    case 28:   // local application data
        return standard(QStandardPaths::GenericDataLocation);
    case 32:   // internet cache
        return standard(QStandardPaths::GenericCacheLocation);
    case 35:   // all users' application data
        return Folders::commonDataFolder();
    case 39:
        return standard(QStandardPaths::PicturesLocation);
    case 40:   // profile
        return QDir::homePath();
    default:
        return {};
    }
}

} // namespace platform
