#include "platform/FileLocks.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

bool setLock(int fd, short type, bool wait)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    int rc;
    do {
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc == 0;
}

} // namespace

FileLock::FileLock(QString path) : path_(std::move(path)) {}

FileLock::~FileLock() { close(); }

bool FileLock::open(bool create)
{
    if (fd_ >= 0)
        return true;
    const QByteArray p = QFile::encodeName(path_);
    fd_ = ::open(p.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (fd_ < 0 && !create)
        fd_ = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

void FileLock::close()
{
    if (fd_ >= 0) {
        unlock();
        ::close(fd_);
        fd_ = -1;
    }
}

bool FileLock::lock(Mode mode, bool wait)
{
    if (fd_ < 0 && !open())
        return false;
    locked_ = setLock(fd_, mode == Mode::Exclusive ? F_WRLCK : F_RDLCK, wait);
    return locked_;
}

void FileLock::unlock()
{
    if (fd_ >= 0 && locked_)
        setLock(fd_, F_UNLCK, false);
    locked_ = false;
}

bool FileLock::isHeldElsewhere(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    bool held = false;
    if (::fcntl(fd, F_OFD_GETLK, &fl) == 0)
        held = fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace platform
