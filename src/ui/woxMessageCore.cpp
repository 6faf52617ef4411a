#include "ui/woxMessageCore.h"

#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "ui/woxMessageBox.h"

#include <functional>

namespace {
std::function<void(const QString&, const std::exception*)>& boxHook()
{
    static std::function<void(const QString&, const std::exception*)> hook;
    return hook;
}
} // namespace

QString SecondsWord(int count)
{
    return PluralText(count, QStringLiteral("sekundę"), QStringLiteral("sekundy"), QStringLiteral("sekund"));
}

QString BoxCamelToWords(const QString& identifier)
{
    return CamelToWords(identifier);
}

void SetBoxMessageHook(std::function<void(const QString&, const std::exception*)> hook)
{
    boxHook() = std::move(hook);
}

void BoxMessageHook(const QString& text, const std::exception* e)
{
    if (boxHook())
        boxHook()(text, e);
    else
        { if (MsgHook) MsgHook(text, nullptr, QString()); };
}

void ErrorBoxAndAbort(const QString& text)
{
    BoxMessageHook(text, nullptr);
    TeWoxMessageBox::Blad(text, nullptr, QString(), 0);
    throw EAbort(text);
}
