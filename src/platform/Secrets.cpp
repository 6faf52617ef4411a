#include "platform/Secrets.h"

#include "platform/Folders.h"

#include <QFile>
#include <QMutex>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QLatin1String kSealPrefix("wox1:");
const int kIterations = 200000;

QByteArray userKey()
{
    // The key belongs to the config folder it was read from: when that folder changes (another
    // data root), the key of the new folder is read or made, never the old one carried over.
    static QMutex lock;
    static QByteArray key;
    static QString keyOf;
    const QString file = Secrets::keyFile();
    QMutexLocker guard(&lock);
    if (!key.isEmpty() && keyOf == file)
        return key;
    key.clear();
    keyOf = file;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        key = f.readAll();
        if (key.size() == 32)
            return key;
        key.clear();
    }
    Folders::ensure(Folders::configFolder());
    const QByteArray fresh = Secrets::randomBytes(32);
    // O_EXCL: when another process made the key meanwhile, take theirs.
    int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const bool ok = ::write(fd, fresh.constData(), fresh.size()) == fresh.size();
        ::fsync(fd);
        ::close(fd);
        if (ok)
            key = fresh;
        return key;
    }
    QFile again(file);
    if (again.open(QIODevice::ReadOnly))
        key = again.readAll();
    if (key.size() != 32)
        key.clear();
    return key;
}

} // namespace

QString Secrets::keyFile() { return Folders::configFolder() + QStringLiteral("/secret.key"); }

QByteArray Secrets::randomBytes(int count)
{
    QByteArray b(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), count) != 1)
        qFatal("RAND_bytes failed");
    return b;
}

bool Secrets::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

bool Secrets::isSealed(const QString& text) { return text.startsWith(kSealPrefix); }

QString Secrets::seal(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    const QByteArray key = userKey();
    if (key.isEmpty())
        return QString();
    const QByteArray in = plain.toUtf8();
    const QByteArray iv = randomBytes(12);
    QByteArray out(in.size(), '\0');
    QByteArray tag(16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.constData()),
                                 reinterpret_cast<const unsigned char*>(iv.constData())) == 1
        && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(in.constData()), in.size()) == 1
        && EVP_EncryptFinal_ex(ctx, nullptr, &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return QString();
    return kSealPrefix + QString::fromLatin1(QByteArray(iv + out + tag).toBase64());
}

std::optional<QString> Secrets::unseal(const QString& sealed)
{
    if (sealed.isEmpty())
        return QString();
    if (!isSealed(sealed))
        return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(kSealPrefix.size()).toLatin1());
    if (raw.size() < 28)
        return std::nullopt;
    const QByteArray key = userKey();
    if (key.isEmpty())
        return std::nullopt;
    const QByteArray iv = raw.left(12);
    QByteArray tag = raw.right(16);
    const QByteArray body = raw.mid(12, raw.size() - 28);
    QByteArray out(body.size(), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.constData()),
                                 reinterpret_cast<const unsigned char*>(iv.constData())) == 1
        && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(body.constData()), body.size()) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx, nullptr, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return QString::fromUtf8(out);
}

QString Secrets::hashPassword(const QString& password)
{
    const QByteArray salt = randomBytes(16);
    const QByteArray pw = password.toUtf8();
    QByteArray hash(32, '\0');
    PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                      salt.size(), kIterations, EVP_sha256(), hash.size(),
                      reinterpret_cast<unsigned char*>(hash.data()));
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool Secrets::verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (expected.isEmpty())
        return false;
    const QByteArray pw = password.toUtf8();
    QByteArray hash(expected.size(), '\0');
    PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                      salt.size(), iterations, EVP_sha256(), hash.size(),
                      reinterpret_cast<unsigned char*>(hash.data()));
    return constantTimeEquals(hash, expected);
}

} // namespace platform
