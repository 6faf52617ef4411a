#include "core/woxCrypt.h"

#include "core/woxCryptLib.h"
#include "core/woxDefs.h"

namespace {

bool cryptLoadTried = false;
bool cryptOk = false;

} // namespace

bool LoadCryptLib(bool RaiseOnFail)
{
    cryptLoadTried = true;
    cryptOk = true;
    if (RaiseOnFail && !cryptOk)
        MsgErrorAbort(QStringLiteral("Nie załadowano prawidłowo biblioteki woxCrypt. "
                                     "Prawdopodobnie program nie został zainstalowany poprawnie."));
    return cryptOk;
}

bool CryptAvailable(bool LoadIfNeeded)
{
    if (cryptOk)
        return true;
    if (LoadIfNeeded && !cryptLoadTried)
        return LoadCryptLib(false);
    return false;
}

void ForgetCryptLibLoad()
{
    cryptLoadTried = false;
    cryptOk = false;
}

QString NewCryptKey()
{
    QByteArray buffer;
    qint32 length = 0;
    if (!CryptAvailable(true) || !woxGetRandKeyAnsi(buffer, length) || length == 0)
        throw Exception(QStringLiteral("Nie udało się utworzyć klucza szyfrowania."));
    return QString::fromLatin1(buffer.left(length));
}

QString EncryptText(const QString& Text, const QString& Key)
{
    if (Text.isEmpty())
        return QString();
    if (Key.isEmpty())
        throw Exception(QStringLiteral("Nie można zaszyfrować tekstu: brak klucza szyfrowania."));
    QByteArray buffer;
    qint32 length = 0;
    if (!CryptAvailable(true) || !woxCryptToAnsi(Text.toUtf8(), Key.toUtf8(), buffer, length) || length == 0)
        throw Exception(QStringLiteral("Nie udało się zaszyfrować tekstu. Hasło nie zostało zapisane."));
    return QString::fromLatin1(buffer.left(length));
}

QString DecryptText(const QString& Cipher, const QString& Key)
{
    if (Key.isEmpty() || Cipher.isEmpty() || !CryptAvailable(true))
        return QString();
    QByteArray buffer;
    qint32 length = 0;
    if (!woxDeCryptAnsi(Cipher.toLatin1(), Key.toUtf8(), buffer, length) || length == 0)
        return QString();
    return QString::fromUtf8(buffer.left(length));
}
