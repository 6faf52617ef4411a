#include "core/woxZastepcze.h"

#include "core/woxDefs.h"

namespace woxinterim {

QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return plainNumber(v.value<Currency>());
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

QString joinBlank(const QStringList& values)
{
    QString s;
    for (const QString& t : values) {
        if (t.isEmpty())
            continue;
        if (!s.isEmpty())
            s += u' ';
        s += t;
    }
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QStringLiteral("\r\n "), QStringLiteral("\r\n"));
    s.replace(QStringLiteral(" ."), QStringLiteral("."));
    s.replace(QStringLiteral(" ,"), QStringLiteral(","));
    return s;
}

QString joinBlank(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& v : values)
        texts << valueText(v);
    return joinBlank(texts);
}

Currency roundHalfUp(Currency value, int decimals)
{
    if (decimals >= 4)
        return value;
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const int64_t shifted = value.units() + step / 2;
    int64_t q = shifted / step;
    if (shifted % step != 0 && shifted < 0)
        --q;   // floor
    return Currency::fromUnits(q * step);
}

qint64 roundHalfUpInt(Currency value)
{
    return roundHalfUp(value, 0).units() / Currency::Scale;
}

QString plainNumber(Currency value)
{
    const int64_t u = value.units();
    const uint64_t a = u < 0 ? uint64_t(0) - uint64_t(u) : uint64_t(u);
    QString s = QString::number(a / Currency::Scale);
    uint64_t frac = a % Currency::Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u',' + f;
    }
    return (u < 0 ? QStringLiteral("-") : QString()) + s;
}

void callMsgHook(const QString& text)
{
    if (MsgHook)
        MsgHook(text, nullptr, QString());
}

} // namespace woxinterim
