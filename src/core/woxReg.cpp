/*
 * Keeps flags, dates and amounts as texts in the current key, on top of the base class's string
 * and integer storage. The setters look at DeleteEmpty first and either delete the value or pass
 * it to the base class, which throws when no key is open. The static key operations go straight to
 * the current user's store, need no open key, and test the path before they change anything. The
 * two option functions open their own key for the length of one call.
 */
#include "core/woxReg.h"

#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxLiczby.h"
#include "core/woxTeksty.h"

#include <cstring>

namespace {


// "Opcje" becomes Software\WOX\Opcje, but "Opcje\Druk" already holds a backslash and stays as it
// is, so a nested program key has to be passed in full.
QString fullRegKey(const QString& key)
{
    return key.contains(QLatin1Char('\\')) ? key : wxProgramKey + key;
}

void copyRegTree(platform::Registry& reg, const QString& from, const QString& to)
{
    // Created before anything is copied, so a key with no values and no subkeys still appears in
    // the target.
    reg.createKey(to);
    for (const QString& name : reg.valueNames(from))
        if (auto v = reg.read(from, name))
            reg.write(to, name, *v);
    for (const QString& sub : reg.subKeyNames(from))
        copyRegTree(reg, from + QLatin1Char('\\') + sub, to + QLatin1Char('\\') + sub);
}

// The amount with "." as the decimal point and no grouping, exact to the last unit; empty for 0.
QString regAmountText(Currency value)
{
    // With 10000 units to one, 125000 units give "12" and "5000", trimmed to "12.5"; 120000 units
    // lose the whole fraction and the point with it.
    const qint64 u = value.units();
    if (u == 0)
        return QString();
    // The lowest qint64 has no positive counterpart, so 1 is added before the sign is turned and
    // again afterwards as unsigned: -5 goes through 4 to 5.
    const quint64 a = u < 0 ? quint64(-(u + 1)) + 1 : quint64(u);
    QString text = QString::number(a / quint64(Currency::Scale));
    // The zero padding keeps the place of the digits: a remainder of 500 gives "0500" and then
    // "05", not "5".
    QString frac = QStringLiteral("%1").arg(a % quint64(Currency::Scale), 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        text += QLatin1Char('.') + frac;
    return u < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

TwoxReg::TwoxReg(const QString& key)
    : TwoxSimpleReg()
{
    // The base class is built without a key because it would open the name as given, before the
    // program prefix is added.
    if (!key.isEmpty())
        OpenKeyAt(fullRegKey(key));
}

bool TwoxReg::GetBool(const QString& name) const
{
    // A value stored as a number is not read as a flag: GetString throws on any type but a string.
    const QString s = GetString(name);
    return s == QLatin1String("1") || SameTextEx(s, QStringLiteral("true"));
}

Currency TwoxReg::GetCurrency(const QString& name) const
{
    return StrToMoneyDef(GetString(name), Currency());
}

TDateTime TwoxReg::GetDate(const QString& name) const
{
    const QString s = GetString(name);
    return s.isEmpty() ? 0 : ISOToDateTime(s);
}

double TwoxReg::GetFloat(const QString& name) const
{
    // Reads the store directly, since GetString would throw on the binary and integer forms
    // accepted here. For text, "1,5" gives 1.5, while "1.234,5" turns into two points, fails to
    // parse and gives 0.
    if (!HasCurrentKey())
        return 0;
    const auto v = store().read(CurrentPath(), name);
    if (!v)
        return 0;
    if (v->type == platform::Registry::Type::Binary && v->binary.size() == int(sizeof(double))) {
        double d = 0;
        std::memcpy(&d, v->binary.constData(), sizeof d);
        return d;
    }
    if (v->type == platform::Registry::Type::Integer)
        return v->integer;
    QString t = v->text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : 0;
}

void TwoxReg::SetBool(const QString& name, bool value)
{
    // A deleted False still reads back as False through GetBool, but ValueExists no longer sees
    // it, so a reader with a default of its own gets that default.
    if (DeleteEmpty && !value)
        DeleteValue(name);
    else
        TwoxSimpleReg::SetBool(name, value);
}

void TwoxReg::SetInteger(const QString& name, qint32 value)
{
    if (DeleteEmpty && value == 0)
        DeleteValue(name);
    else
        TwoxSimpleReg::SetInteger(name, value);
}

void TwoxReg::SetString(const QString& name, const QString& value)
{
    if (DeleteEmpty && value.isEmpty())
        DeleteValue(name);
    else
        TwoxSimpleReg::SetString(name, value);
}

void TwoxReg::SetDate(const QString& name, TDateTime value)
{
    if (DeleteEmpty && value == 0)
        DeleteValue(name);
    else
        TwoxSimpleReg::SetString(name, DateTimeToISO(1, value));
}

void TwoxReg::SetCurrency(const QString& name, Currency value)
{
    // Without DeleteEmpty a zero amount is still stored, as an empty text.
    if (DeleteEmpty && value.isZero())
        DeleteValue(name);
    else
        TwoxSimpleReg::SetString(name, regAmountText(value));
}

bool TwoxReg::CheckProgramKey(const QString& key)
{
    // The prefix ends with a backslash and the key may not, so the program key itself is refused
    // and cannot be moved or deleted through here; only keys below it pass.
    const bool ok = key.startsWith(wxProgramKey, Qt::CaseInsensitive) && !key.contains(QLatin1Char('/'))
        && !key.contains(QLatin1String("\\\\")) && !key.startsWith(QLatin1Char('\\'))
        && !key.endsWith(QLatin1Char('\\'));
    // Leaves by an exception, which is why callers ignore the result.
    if (!ok)
        AbortMsg(QString());
    return true;
}

bool TwoxReg::MoveKey(const QString& source, const QString& target)
{
    if (!KeyExists(source))
        return false;
    CheckProgramKey(source);
    if (KeyExists(target))
        return false;
    platform::Registry& reg = platform::Registry::currentUser();
    const QString from = platform::Registry::normalizeKey(source);
    // The source is deleted after the copy, and the result is that of the deletion alone.
    copyRegTree(reg, from, platform::Registry::normalizeKey(target));
    return reg.deleteKey(from);
}

bool TwoxReg::DeleteKey(const QString& key)
{
    if (!KeyExists(key))
        return false;
    CheckProgramKey(key);
    return platform::Registry::currentUser().deleteKey(key);
}

bool CzytajOpcjeTakNie(const QString& name, bool defaultValue)
{
    // Opening creates a missing key, so even a read can leave an empty Opcje behind.
    TwoxReg reg(QStringLiteral("Opcje"));
    return reg.ValueExists(name) ? reg.GetBool(name) : defaultValue;
}

void ZapiszOpcjeTakNie(const QString& name, bool value)
{
    // DeleteEmpty stays off, so a "no" is written as "0" and later wins over a default of true.
    TwoxReg reg(QStringLiteral("Opcje"));
    reg.SetBool(name, value);
}
