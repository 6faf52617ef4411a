/*
 * Holds one current key and reads and writes the values directly under it. OpenKeyAt sets that key
 * and the value methods depend on it: with none open, reads come back empty and deletion answers
 * false, but writes throw. The typed getters and setters go through readTyped and writeValue,
 * which turn a wrong type or a failed write into an exception.
 */
#include "core/woxSimpleReg.h"

#include "core/woxTypes.h"

TwoxSimpleReg::TwoxSimpleReg(const QString& key)
{
    // A key that cannot be opened raises nothing here; the object is just left without a current
    // key.
    if (!key.isEmpty())
        OpenKeyAt(key);
}

bool TwoxSimpleReg::OpenKeyAt(const QString& key)
{
    // Cleared first, so that after a failed open later calls cannot touch the previous key.
    current_.clear();
    if (key.isEmpty())
        return false;
    const QString path = platform::Registry::normalizeKey(key);
    // A missing key is created, so opening one just to read can change the store.
    if (!store().keyExists(path) && !store().createKey(path))
        return false;
    current_ = path;
    return true;
}

bool TwoxSimpleReg::ValueExists(const QString& name) const
{
    return HasCurrentKey() && store().valueExists(current_, name);
}

std::optional<platform::Registry::Value> TwoxSimpleReg::readTyped(const QString& name,
                                                                  platform::Registry::Type type) const
{
    // No open key and a missing value look the same to the caller; only a value of another type
    // throws.
    if (!HasCurrentKey())
        return std::nullopt;
    auto v = store().read(current_, name);
    // Both names go into one arg() call, so a "%2" inside a value name is not replaced in turn.
    if (v && v->type != type)
        throw Exception(QStringLiteral("Nieprawidłowy typ danych wartości \"%1\" w rejestrze (klucz %2).")
                            .arg(name, current_));
    return v;
}

void TwoxSimpleReg::writeValue(const QString& name, const platform::Registry::Value& value)
{
    // Throws where the getters stay quiet, so that a setting is not lost unnoticed.
    if (!HasCurrentKey())
        throw Exception(QStringLiteral("Nie otwarto klucza rejestru, nie można zapisać wartości \"%1\".").arg(name));
    if (!store().write(current_, name, value))
        throw Exception(QStringLiteral("Nie udało się zapisać wartości \"%1\" w rejestrze (klucz %2).\r\n%3")
                            .arg(name, current_, store().lastError()));
}

bool TwoxSimpleReg::GetBool(const QString& name) const
{
    // SetBool writes just "1" or "0"; "true" in any case is accepted as well, and all other texts
    // mean False.
    const QString s = GetString(name);
    return s == QLatin1String("1") || s.toUpper() == QLatin1String("TRUE");
}

qint32 TwoxSimpleReg::GetInteger(const QString& name) const
{
    // A missing value reads as 0; ValueExists tells it from a stored 0.
    const auto v = readTyped(name, platform::Registry::Type::Integer);
    return v ? v->integer : 0;
}

QString TwoxSimpleReg::GetString(const QString& name) const
{
    const auto v = readTyped(name, platform::Registry::Type::String);
    return v ? v->text : QString();
}

void TwoxSimpleReg::SetBool(const QString& name, bool value)
{
    writeValue(name, platform::Registry::Value::ofString(value ? QStringLiteral("1") : QStringLiteral("0")));
}

void TwoxSimpleReg::SetInteger(const QString& name, qint32 value)
{
    writeValue(name, platform::Registry::Value::ofInteger(value));
}

void TwoxSimpleReg::SetString(const QString& name, const QString& value)
{
    writeValue(name, platform::Registry::Value::ofString(value));
}

bool TwoxSimpleReg::DeleteValue(const QString& name)
{
    return HasCurrentKey() && store().deleteValue(current_, name);
}

bool TwoxSimpleReg::KeyExists(const QString& key)
{
    // Works without an open key and, unlike OpenKeyAt, does not create the one it asks about.
    return !key.isEmpty() && platform::Registry::currentUser().keyExists(platform::Registry::normalizeKey(key));
}
