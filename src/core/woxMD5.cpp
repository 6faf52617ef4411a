#include "core/woxMD5.h"

#include "platform/CodePages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

// Qt's own digest: a check sum asked for at start does not bring up the crypto library's
// configuration and providers.
QString MD5Bufora(const void* Buffer, qsizetype Length)
{
    const QByteArrayView dane = Length > 0 ? QByteArrayView(static_cast<const char*>(Buffer), Length) : QByteArrayView();
    return QString::fromLatin1(QCryptographicHash::hash(dane, QCryptographicHash::Md5).toHex().toUpper());
}

QString MD5Tekstu(const QString& Text)
{
    const QByteArray bytes = platform::encode(Text, platform::CodePage::Windows1250);
    return MD5Bufora(bytes.constData(), bytes.size());
}
