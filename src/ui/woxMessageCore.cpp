#include "ui/woxMessageCore.h"

#include "core/woxTypes.h"
#include "ui/woxMessageBox.h"

#include <functional>

namespace {
std::function<void(const QString&, const std::exception*)>& boxHook()
{
    static std::function<void(const QString&, const std::exception*)> hook;
    return hook;
}
} // namespace

QString BoxJoinValues(std::initializer_list<QVariant> values)
{
    QStringList parts;
    for (const QVariant& v : values) {
        const QString s = v.toString();
        if (!s.isEmpty())
            parts << s;
    }
    QString text = parts.join(QLatin1Char(' '));
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text.replace(QStringLiteral("\r\n "), QStringLiteral("\r\n"));
    text.replace(QStringLiteral(" ."), QStringLiteral("."));
    text.replace(QStringLiteral(" ,"), QStringLiteral(","));
    return text;
}

QString SecondsWord(int count)
{
    const int lastTwo = count % 100, last = count % 10;
    const char* form;
    if (count == 1)
        form = "sekundę";
    else if ((lastTwo >= 10 && lastTwo <= 20) || last < 2 || last > 4)
        form = "sekund";
    else
        form = "sekundy";
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(form);
}

QString BoxCamelToWords(const QString& identifier)
{
    if (identifier == identifier.toUpper())
        return identifier;
    QString out;
    for (int i = 0; i < identifier.size(); ++i) {
        const QChar c = identifier.at(i);
        if (i > 0 && c.isUpper() && identifier.at(i - 1).isLetter() && !identifier.at(i - 1).isUpper())
            out += QLatin1Char(' ');
        out += c.toLower();
    }
    return out;
}

void SetBoxMessageHook(std::function<void(const QString&, const std::exception*)> hook)
{
    boxHook() = std::move(hook);
}

void BoxMessageHook(const QString& text, const std::exception* e)
{
    if (boxHook())
        boxHook()(text, e);
}

void ErrorBoxAndAbort(const QString& text)
{
    BoxMessageHook(text, nullptr);
    TeWoxMessageBox::Blad(text, nullptr, QString(), 0);
    throw EAbort(text);
}
