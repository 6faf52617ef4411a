#pragma once
// Stand-in for the Windows drive and volume queries (GetDriveType, GetDiskFreeSpaceEx,
// GetVolumeInformation). A "drive" is the mounted file system that holds a path.
#include <QString>
#include <QtGlobal>

namespace platform {

// The Windows drive-type codes, kept because texts and checks are keyed by them.
enum DriveKind : int {
    driveUnknown = 0,
    driveNoRoot = 1,      // no mounted file system found for the path
    driveRemovable = 2,
    driveFixed = 3,
    driveRemote = 4,
    driveCdRom = 5,
    driveRamDisk = 6,
};

struct Drives {
    // The mount point holding the path (its nearest existing folder), without a final "/"
    // except for "/" itself; empty when none is found.
    static QString mountRoot(const QString& path);
    static int driveType(const QString& path);
    static qint64 freeBytes(const QString& path);    // available to the caller; -1 on failure
    static qint64 totalBytes(const QString& path);   // -1 on failure
    // The file system identifier of the volume (statfs f_fsid folded to 32 bits).
    static bool volumeSerial(const QString& path, quint32& serial);
    static QString fileSystemName(const QString& path);
};

} // namespace platform
