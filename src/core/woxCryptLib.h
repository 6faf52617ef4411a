#pragma once
// The encryption library: random keys and enciphered texts. A cipher is AES-256-GCM under the
// given key, sealed again with this user's key (platform::Secrets), so a key kept beside a
// cipher does not open it for anyone else. Results longer than CryptResultCapacity are
// refused. The binding in woxCrypt calls these; nothing else should.
#include <QByteArray>

constexpr qint32 CryptResultCapacity = 32767;

bool woxGetRandKeyAnsi(QByteArray& buffer, qint32& length);
bool woxCryptToAnsi(const QByteArray& text, const QByteArray& key, QByteArray& buffer, qint32& length);
bool woxDeCryptAnsi(const QByteArray& cipher, const QByteArray& key, QByteArray& buffer, qint32& length);
