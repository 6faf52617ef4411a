#include "core/woxCryptLib.h"

#include "platform/Secrets.h"

#include <QCryptographicHash>
#include <QString>
#include <openssl/evp.h>

namespace {

constexpr int cryptIvSize = 12;
constexpr int cryptTagSize = 16;

QByteArray cipherKeyOf(const QByteArray& key)
{
    return QCryptographicHash::hash(QByteArray(QByteArrayLiteral("woxCrypt/1:") + key), QCryptographicHash::Sha256);
}

bool gcm(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& in, QByteArray& out,
         QByteArray& tag)
{
    out = QByteArray(in.size(), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    int len = 0;
    unsigned char final[16];
    bool ok;
    if (encrypt) {
        tag = QByteArray(cryptTagSize, '\0');
        ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k, v) == 1
            && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                 reinterpret_cast<const unsigned char*>(in.constData()), int(in.size())) == 1
            && EVP_EncryptFinal_ex(ctx, final, &len) == 1
            && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, cryptTagSize, tag.data()) == 1;
    } else {
        ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k, v) == 1
            && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                 reinterpret_cast<const unsigned char*>(in.constData()), int(in.size())) == 1
            && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, cryptTagSize, tag.data()) == 1
            && EVP_DecryptFinal_ex(ctx, final, &len) == 1;
    }
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

bool putCryptResult(const QByteArray& result, QByteArray& buffer, qint32& length)
{
    if (result.size() > CryptResultCapacity || result.contains('\0'))
        return false;
    buffer = result;
    length = qint32(result.size());
    return true;
}

} // namespace

bool woxGetRandKeyAnsi(QByteArray& buffer, qint32& length)
{
    return putCryptResult(platform::Secrets::randomBytes(32).toHex(), buffer, length);
}

bool woxCryptToAnsi(const QByteArray& text, const QByteArray& key, QByteArray& buffer, qint32& length)
{
    length = 0;
    if (key.isEmpty())
        return false;
    const QByteArray iv = platform::Secrets::randomBytes(cryptIvSize);
    QByteArray body, tag;
    if (!gcm(true, cipherKeyOf(key), iv, text, body, tag))
        return false;
    const QString sealed = platform::Secrets::seal(QString::fromLatin1(QByteArray(iv + body + tag).toBase64()));
    if (sealed.isEmpty())
        return false;
    return putCryptResult(sealed.toLatin1(), buffer, length);
}

bool woxDeCryptAnsi(const QByteArray& cipher, const QByteArray& key, QByteArray& buffer, qint32& length)
{
    length = 0;
    if (key.isEmpty() || cipher.isEmpty())
        return false;
    const std::optional<QString> inner = platform::Secrets::unseal(QString::fromLatin1(cipher));
    if (!inner)
        return false;
    const QByteArray raw = QByteArray::fromBase64(inner->toLatin1());
    if (raw.size() < cryptIvSize + cryptTagSize)
        return false;
    QByteArray tag = raw.right(cryptTagSize);
    QByteArray plain;
    if (!gcm(false, cipherKeyOf(key), raw.left(cryptIvSize), raw.mid(cryptIvSize, raw.size() - cryptIvSize - cryptTagSize),
             plain, tag))
        return false;
    return putCryptResult(plain, buffer, length);
}
