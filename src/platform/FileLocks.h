#pragma once
// Stand-in for the Windows share modes. A file opened "deny write" for one append, or a marker
// file a workstation keeps open while it works, becomes a POSIX advisory lock held on an open
// file description (fcntl OFD locks): two handles in one process exclude each other as two
// processes do, and a process that dies releases its locks.
#include <QString>

namespace platform {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens (creating when asked) the file that carries the lock.
    bool open(bool create = true);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // wait = false tries once; true blocks until the lock is granted.
    bool lock(Mode mode, bool wait);
    void unlock();
    bool isLocked() const { return locked_; }

    int fd() const { return fd_; }
    const QString& path() const { return path_; }

    // True when some other holder keeps a lock on the file (it is "open" elsewhere).
    static bool isHeldElsewhere(const QString& path);

private:
    QString path_;
    int fd_ = -1;
    bool locked_ = false;
};

} // namespace platform
