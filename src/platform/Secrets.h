#pragma once
// Stand-in for the Windows data-protection and hashing services. Secrets that must be read
// back (mail passwords, tokens, backup passwords) are sealed with AES-256-GCM under a per-user
// key kept in the config folder (mode 0600). Passwords that are only checked are kept as
// salted PBKDF2-SHA256 hashes and compared in constant time.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

struct Secrets {
    // "wox1:" + base64(iv | cipher text | tag). Empty input gives an empty text.
    static QString seal(const QString& plain);
    // The plain text, or nothing when the text was not sealed with this user's key or was altered.
    static std::optional<QString> unseal(const QString& sealed);
    static bool isSealed(const QString& text);

    // "pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>"
    static QString hashPassword(const QString& password);
    static bool verifyPassword(const QString& password, const QString& stored);

    static QByteArray randomBytes(int count);
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

    // The per-user key file; created with 32 random bytes on first use.
    static QString keyFile();
};

} // namespace platform
