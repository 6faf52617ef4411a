#pragma once
// Counts the times a file is put in place (written and closed, or a new file renamed onto it),
// as inotify reports them for its folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

class ZapisyPliku {
public:
    explicit ZapisyPliku(const QString& plik) : nazwa_(QFile::encodeName(QFileInfo(plik).fileName()))
    {
        const QString folder = QFileInfo(plik).absolutePath();
        QDir().mkpath(folder);
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ZapisyPliku() { ::close(fd_); }
    ZapisyPliku(const ZapisyPliku&) = delete;
    ZapisyPliku& operator=(const ZapisyPliku&) = delete;

    // The count since this object was made.
    int ile()
    {
        alignas(inotify_event) char bufor[8192];
        for (ssize_t n; (n = ::read(fd_, bufor, sizeof bufor)) > 0;)
            for (char* p = bufor; p < bufor + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len && nazwa_ == e->name)
                    ++ile_;
                p += sizeof(inotify_event) + e->len;
            }
        return ile_;
    }

private:
    QByteArray nazwa_;
    int fd_ = -1;
    int ile_ = 0;
};
