#include "core/woxMD5.h"

#include "platform/CodePages.h"

#include <openssl/evp.h>

QString MD5Bufora(const void* Buffer, qsizetype Length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const unsigned char empty = 0;
    if (EVP_Digest(Length > 0 ? Buffer : &empty, size_t(Length > 0 ? Length : 0), digest, &size, EVP_md5(), nullptr) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex().toUpper());
}

QString MD5Tekstu(const QString& Text)
{
    const QByteArray bytes = platform::encode(Text, platform::CodePage::Windows1250);
    return MD5Bufora(bytes.constData(), bytes.size());
}
