#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstring>
#include <sys/statvfs.h>
#include <sys/vfs.h>

namespace platform {
namespace {

// The path itself when it exists, else its nearest existing ancestor.
QString existingAncestor(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString p = QDir::cleanPath(QDir(path).absolutePath());
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString up = QFileInfo(p).path();
        if (up == p)
            return {};
        p = up;
    }
    return p;
}

bool isRemovableDevice(const QByteArray& device)
{
    if (!device.startsWith("/dev/"))
        return false;
    QString name = QString::fromLocal8Bit(device.mid(5));
    // sdb1 → sdb, mmcblk0p1 → mmcblk0, nvme0n1p2 → nvme0n1
    for (int i = 0; i < 2 && !QFileInfo::exists(QStringLiteral("/sys/block/") + name); ++i) {
        while (!name.isEmpty() && name.back().isDigit())
            name.chop(1);
        if (name.endsWith(QLatin1Char('p')) && name.size() > 1 && name.at(name.size() - 2).isDigit())
            name.chop(1);
    }
    QFile f(QStringLiteral("/sys/block/") + name + QStringLiteral("/removable"));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

} // namespace

QString Drives::mountRoot(const QString& path)
{
    const QString p = existingAncestor(path);
    if (p.isEmpty())
        return {};
    const QStorageInfo si(p);
    return si.isValid() ? si.rootPath() : QString();
}

int Drives::driveType(const QString& path)
{
    const QString p = existingAncestor(path);
    if (p.isEmpty())
        return driveNoRoot;
    const QStorageInfo si(p);
    if (!si.isValid())
        return driveNoRoot;
    const QByteArray fs = si.fileSystemType().toLower();
    static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph", "glusterfs", "davfs"};
    for (const char* r : remote)
        if (fs == r)
            return driveRemote;
    if (fs == "tmpfs" || fs == "ramfs")
        return driveRamDisk;
    if (fs == "iso9660" || fs == "udf")
        return driveCdRom;
    if (isRemovableDevice(si.device()))
        return driveRemovable;
    return driveFixed;
}

qint64 Drives::freeBytes(const QString& path)
{
    const QString p = existingAncestor(path);
    struct statvfs s{};
    if (p.isEmpty() || statvfs(QFile::encodeName(p).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

qint64 Drives::totalBytes(const QString& path)
{
    const QString p = existingAncestor(path);
    struct statvfs s{};
    if (p.isEmpty() || statvfs(QFile::encodeName(p).constData(), &s) != 0)
        return -1;
    return qint64(s.f_blocks) * qint64(s.f_frsize);
}

bool Drives::volumeSerial(const QString& path, quint32& serial)
{
    const QString p = existingAncestor(path);
    struct statfs s{};
    if (p.isEmpty() || statfs(QFile::encodeName(p).constData(), &s) != 0)
        return false;
    int parts[2];
    static_assert(sizeof parts == sizeof s.f_fsid);
    memcpy(parts, &s.f_fsid, sizeof parts);
    serial = quint32(parts[0]) ^ quint32(parts[1]);
    return true;
}

QString Drives::fileSystemName(const QString& path)
{
    const QString p = existingAncestor(path);
    if (p.isEmpty())
        return {};
    const QStorageInfo si(p);
    return si.isValid() ? QString::fromLatin1(si.fileSystemType()) : QString();
}

} // namespace platform
