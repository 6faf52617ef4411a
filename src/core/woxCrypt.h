#pragma once
// Enciphered secrets (mail account passwords): a random key per secret and the cipher kept
// with it. The cipher opens only with its key and only for the user who made it.
#include <QString>

// Binding. The library is linked in: the load always succeeds.
bool LoadCryptLib(bool RaiseOnFail);
bool CryptAvailable(bool LoadIfNeeded);
// Back to a process that has not tried the load yet; for tests, which share one process.
void ForgetCryptLibLoad();

// A new random key. Raises Exception when none can be made.
QString NewCryptKey();
// The cipher of Text; empty for an empty Text. Raises Exception when Text cannot be
// enciphered (no key, or the cipher would not fit), so no empty cipher is stored in its place.
QString EncryptText(const QString& Text, const QString& Key);
// The text again; empty when the key is empty or does not open the cipher.
QString DecryptText(const QString& Cipher, const QString& Key);
