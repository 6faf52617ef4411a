#include "core/woxZnacznik.h"

#include "platform/CodePages.h"

#include <QUuid>
#include <cstring>

bool TGUID::IsNull() const
{
    static const TGUID zero;
    return std::memcmp(this, &zero, sizeof(TGUID)) == 0;
}

bool TGUID::operator==(const TGUID& o) const { return std::memcmp(this, &o, sizeof(TGUID)) == 0; }

QString TGUID::ToString() const
{
    QUuid u(D1, D2, D3, D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
    return u.toString(QUuid::WithBraces).toUpper();
}

bool TGUID::TryParse(const QString& text, TGUID& out)
{
    out = TGUID();
    if (text.length() != 38 || !text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        return false;
    static const int dashes[] = {9, 14, 19, 24};
    for (int i = 1; i < 37; ++i) {
        const QChar c = text.at(i);
        const bool dash = i == dashes[0] || i == dashes[1] || i == dashes[2] || i == dashes[3];
        if (dash ? c != QLatin1Char('-') : !isxdigit(c.toLatin1()))
            return false;
    }
    const QUuid u = QUuid::fromString(text);
    if (u.isNull() && text != QLatin1String("{00000000-0000-0000-0000-000000000000}"))
        return false;
    out.D1 = u.data1;
    out.D2 = u.data2;
    out.D3 = u.data3;
    std::memcpy(out.D4, u.data4, 8);
    return true;
}

TGUID TGUID::Create()
{
    TGUID g;
    TryParse(QUuid::createUuid().toString(QUuid::WithBraces), g);
    return g;
}

QString TZnacznik::GuidString() const
{
    return QString::fromLatin1(GuidText, qMin<int>(GuidTextLength, 38));
}

void TZnacznik::SetGuidString(const QString& text)
{
    const QByteArray b = text.left(38).toLatin1();
    std::memset(GuidText, 0, sizeof GuidText);
    std::memcpy(GuidText, b.constData(), b.size());
    GuidTextLength = quint8(b.size());
}

QString TZnacznik::NumerText() const
{
    return platform::decode(QByteArray(Numer, qMin<int>(NumerLength, 10)), platform::CodePage::Windows1250);
}

void TZnacznik::SetNumerText(const QString& text)
{
    const QByteArray b = platform::encode(text.left(10), platform::CodePage::Windows1250);
    std::memset(Numer, 0, sizeof Numer);
    std::memcpy(Numer, b.constData(), b.size());
    NumerLength = quint8(b.size());
}

bool TZnacznik::IsEmpty() const
{
    return GuidTextLength == 0 && ClassId == 0 && Ver == 0 && Position == 0 && Length == 0 && Stamp == 0 &&
           DataDokumentu == 0 && Kwota == 0 && NumerLength == 0;
}

bool TZnacznik::IsValid() const
{
    const QString g = GuidString();
    return g.length() == 38 && g.startsWith(QLatin1Char('{')) && g.endsWith(QLatin1Char('}')) && Length > 0;
}

QString StampText(TDateTime stamp)
{
    if (stamp == 0)
        return QString();
    return DateTimeToQDateTime(stamp).toString(QStringLiteral("dd-MM-yyyy hh:mm"));
}

QString ZnacznikText(const TZnacznik& marker)
{
    QStringList parts;
    for (const QString& p : {marker.GuidString(), QString::number(marker.ClassId), StampText(marker.Stamp)})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char(' '));
}
