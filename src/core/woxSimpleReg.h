#pragma once
// Registry objects of the current user: a plain wrapper with safe reads (TwoxSimpleReg) and
// the program's own one under Software\WOX\ (TwoxReg, unit woxReg).
#include "platform/Registry.h"

#include <QString>

class TwoxSimpleReg {
public:
    // Opens (and makes) key below the current user's store; nothing is opened for an empty key.
    explicit TwoxSimpleReg(const QString& key = QString());
    virtual ~TwoxSimpleReg() = default;

    // Closes the open key and opens key, making it when missing. False when it cannot be made.
    bool OpenKeyAt(const QString& key);
    void CloseKey() { current_.clear(); }
    bool HasCurrentKey() const { return !current_.isEmpty(); }
    const QString& CurrentPath() const { return current_; }

    bool ValueExists(const QString& name) const;
    virtual bool GetBool(const QString& name) const;
    // 0 when the value does not exist; a value of another kind raises.
    qint32 GetInteger(const QString& name) const;
    QString GetString(const QString& name) const;
    virtual void SetBool(const QString& name, bool value);
    virtual void SetInteger(const QString& name, qint32 value);
    virtual void SetString(const QString& name, const QString& value);
    bool DeleteValue(const QString& name);

    // True when key can be opened without making it.
    static bool KeyExists(const QString& key);

protected:
    platform::Registry& store() const { return platform::Registry::currentUser(); }
    // The stored value of the open key; raises when it exists with another kind.
    std::optional<platform::Registry::Value> readTyped(const QString& name, platform::Registry::Type type) const;
    void writeValue(const QString& name, const platform::Registry::Value& value);

private:
    QString current_;
};
