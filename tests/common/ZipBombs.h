#pragma once
// Archives made in the test that unpack to far more than they weigh. A mebibyte of zeros is
// deflated once after a history of zeros and that piece repeated, so a 5 GiB entry takes a
// second to make; libzip writes it as data already compressed. The declared size may lie.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace zipbomb {

struct Entry {
    QByteArray name;
    qint64 zeros = 0;      // a whole number of mebibytes, at least one
    qint64 declared = -1;  // the size the directory states; -1: the true one
    bool link = false;     // marked as a symbolic link (its data is the link's target)
    QByteArray data;       // a plain stored entry when zeros is 0
};

namespace detail {

constexpr qint64 chunk = 1 << 20;

inline QByteArray deflateStep(z_stream& zs, qint64 n, int flush)
{
    static const QByteArray zeros(chunk, '\0');
    QByteArray out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    zs.avail_in = uInt(n);
    char buf[65536];
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        deflate(&zs, flush);
        out.append(buf, qsizetype(sizeof buf - zs.avail_out));
    } while (zs.avail_out == 0);
    return out;
}

struct Source {
    QByteArray data;
    qint64 pos = 0;
    qint64 size = 0;
    uLong crc = 0;
    zip_error_t error;
};

inline zip_int64_t callback(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* s = static_cast<Source*>(ud);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        s->pos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 n = qMin<qint64>(qint64(len), s->data.size() - s->pos);
        std::memcpy(data, s->data.constData() + s->pos, size_t(n));
        s->pos += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
        st->size = zip_uint64_t(s->size);
        st->comp_size = zip_uint64_t(s->data.size());
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = zip_uint32_t(s->crc);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

inline zip_source_t* zerosSource(zip_t* z, qint64 zeros, qint64 declared)
{
    auto* s = new Source;
    zip_error_init(&s->error);
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const qint64 pieces = qMax<qint64>(1, zeros / chunk);
    s->data = deflateStep(zs, chunk, Z_SYNC_FLUSH);
    if (pieces > 1) {
        const QByteArray again = deflateStep(zs, chunk, Z_SYNC_FLUSH);
        s->data.reserve(s->data.size() + again.size() * (pieces - 1) + 16);
        for (qint64 i = 1; i < pieces; ++i)
            s->data += again;
    }
    s->data += deflateStep(zs, 0, Z_FINISH);
    deflateEnd(&zs);
    static const QByteArray zeroChunk(chunk, '\0');
    const uLong one = crc32(0, reinterpret_cast<const Bytef*>(zeroChunk.constData()), uInt(chunk));
    s->crc = one;
    for (qint64 i = 1; i < pieces; ++i)
        s->crc = crc32_combine(s->crc, one, chunk);
    s->size = declared >= 0 ? declared : pieces * chunk;
    zip_source_t* src = zip_source_function(z, callback, s);
    if (!src) {
        zip_error_fini(&s->error);
        delete s;
    }
    return src;
}

} // namespace detail

// Writes the archive; false when libzip refused it.
inline bool write(const QString& path, const QList<Entry>& entries)
{
    QFile::remove(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    bool ok = true;
    for (const Entry& e : entries) {
        zip_source_t* src = e.zeros > 0 ? detail::zerosSource(z, e.zeros, e.declared)
                                        : zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t idx = src ? zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            ok = false;
            continue;
        }
        if (e.zeros == 0)
            zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_STORE, 0);
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    if (!ok || zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

} // namespace zipbomb
