#include "core/woxKonwersje.h"

#include "core/woxTeksty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace {

bool isIntegerVariant(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isTextVariant(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// A number written with a decimal point or comma, blanks around it allowed.
std::optional<double> parseNumberText(const QString& text)
{
    QString s = text.trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool quitRequested = false;

} // namespace

// ---- Variant conversions ----

bool VarIsBlank(const QVariant& V)
{
    return !V.isValid() || V.isNull();
}

QString VarToStrSafe(const QVariant& V)
{
    if (VarIsBlank(V))
        return {};
    return VarToText(V);
}

QString VarToStrDefSafe(const QVariant& V)
{
    return VarToStrSafe(V);
}

double VarToFloatSafe(const QVariant& V)
{
    if (VarIsBlank(V))
        return 0;
    if (V.metaType() == QMetaType::fromType<Currency>())
        return V.value<Currency>().toDouble();
    if (isTextVariant(V))
        return parseNumberText(V.toString()).value_or(0);
    bool ok = false;
    const double d = V.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

double VarToFloatSafe2(const QVariant& V) { return VarToFloatSafe(V); }

Currency VarToCurrSafe(const QVariant& V)
{
    if (VarIsBlank(V))
        return {};
    if (V.metaType() == QMetaType::fromType<Currency>())
        return V.value<Currency>();
    if (isIntegerVariant(V)) {
        const qint64 n = V.toLongLong();
        return (n > INT64_MAX / Currency::Scale || n < INT64_MIN / Currency::Scale) ? Currency() : Currency::fromInt(n);
    }
    const double d = VarToFloatSafe(V);
    if (std::fabs(d) >= 9.2e14)
        return {};
    return Currency::fromDouble(d);
}

Currency VarToCurrSafe2(const QVariant& V) { return VarToCurrSafe(V); }

qint64 VarToInt64Safe(const QVariant& V)
{
    if (VarIsBlank(V))
        return 0;
    if (isIntegerVariant(V) || V.metaType().id() == QMetaType::Bool)
        return V.toLongLong();
    if (V.metaType() == QMetaType::fromType<Currency>())
        return RoundHalfUp(V.value<Currency>());
    if (isTextVariant(V)) {
        bool ok = false;
        const qint64 n = V.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    bool ok = false;
    const double d = V.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) >= 9.2e18)
        return 0;
    return std::llround(d);
}

qint64 VarToInt64Safe2(const QVariant& V) { return VarToInt64Safe(V); }

bool VarToBoolSafe(const QVariant& V)
{
    if (VarIsBlank(V))
        return false;
    if (V.metaType().id() == QMetaType::Bool)
        return V.toBool();
    if (isTextVariant(V)) {
        const QString s = V.toString().trimmed();
        if (s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
        return parseNumberText(s).value_or(0) != 0;
    }
    if (V.metaType() == QMetaType::fromType<Currency>())
        return !V.value<Currency>().isZero();
    return VarToFloatSafe(V) != 0;
}

// ---- Money and dates ----

qint32 CurrToGrosze(Currency Value)
{
    if (Value > Currency::fromUnits(214748364700LL) || Value < Currency::fromUnits(-214748364800LL))
        return 0;
    // The money rounding of every total: halves away from zero, so -0,005 is -0,01 as 0,005 is 0,01.
    return qint32(RoundMoney(Value).units() / 100);
}

Currency GroszeToCurr(qint32 N)
{
    return Currency::fromUnits(qint64(N) * 100);
}

int AgeYears(TDateTime AtDate, TDateTime BirthDate)
{
    if (BirthDate == 0)
        return 0;
    const QDate at = DateTimeToQDate(AtDate == 0 ? Date() : AtDate);
    const QDate birth = DateTimeToQDate(BirthDate);
    int years = at.year() - birth.year();
    // Month and day compared, not the day of the year, so leap years do not move birthdays.
    if (at.month() < birth.month() || (at.month() == birth.month() && at.day() < birth.day()))
        --years;
    return (years >= 1 && years <= 100) ? years : 0;
}

QString AgeText(TDateTime BirthDate)
{
    if (BirthDate == 0)
        return {};
    return QString::number(AgeYears(0, BirthDate)) + u'L';
}

qint64 DateTimeToUnix(TDateTime D)
{
    if (D == 0)
        return 0;
    // The date-time as it stands, with no zone conversion: seconds since 1 January 1970 00:00.
    const qint64 secs = RoundHalfUp((D - 25569.0) * 86400.0);
    return secs < 0 ? 0 : secs;
}

bool WholeDaysWithin(int Tolerance, TDateTime A, TDateTime B)
{
    const double a = std::trunc(A), b = std::trunc(B);
    return std::fabs(a - b) <= Tolerance;
}

// ---- Text shapes ----

bool LooksLikeXml(const QString& S)
{
    if (S.size() < 6)
        return false;
    const QString t = TrimText(S);
    return t.startsWith(u'<') && t.endsWith(u'>');
}

bool LooksLikeJsonObject(const QString& S)
{
    const QString t = TrimText(S);
    return t.startsWith(u'{') && t.endsWith(u'}');
}

bool LooksLikeJsonArray(const QString& S)
{
    const QString t = TrimText(S);
    return t.startsWith(u'[') && t.endsWith(u']');
}

bool LooksLikeJson(const QString& S)
{
    return LooksLikeJsonObject(S) || LooksLikeJsonArray(S);
}

bool ContainsEquals(const QString& S)
{
    return S.contains(u'=');
}

// ---- Other ----

int RectWidth(const QRect& R)
{
    return R.right() - R.left();
}

void Grayscale(QImage& Bitmap, TColor KeepColor)
{
    if (Bitmap.isNull())
        return;
    if (Bitmap.format() != QImage::Format_RGB32 && Bitmap.format() != QImage::Format_ARGB32)
        Bitmap.convertTo(Bitmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const TColor keep = ResolveSystemColor(KeepColor);
    const QRgb keepRgb = qRgb(keep & 0xFF, (keep >> 8) & 0xFF, (keep >> 16) & 0xFF) & 0xFFFFFF;
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x) {
            const QRgb p = line[x];
            if ((p & 0xFFFFFF) == keepRgb)
                continue;
            const int g = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
}

std::function<QString()> ProgramFilePathHook;
std::function<void()> QuitApplicationHook;

void QuitProgram()
{
    if (quitRequested || QCoreApplication::closingDown())
        return;
    quitRequested = true;
    try {
        if (MsgHook) MsgHook(QStringLiteral("QUIT"), nullptr, QString());
    } catch (...) {
    }
    try {
        if (QuitApplicationHook) {
            QuitApplicationHook();
        } else if (QCoreApplication::instance()) {
            QCoreApplication::quit();
            QCoreApplication::processEvents();
        }
    } catch (...) {
        std::_Exit(1);
    }
    throw EAbort(QStringLiteral("QUIT"));
}

void ForgetQuitRequest() { quitRequested = false; }

namespace {

QString programFileName()
{
    const QString path = ProgramFilePathHook ? ProgramFilePathHook()
                                             : (QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                                             : QString());
    QString name = QFileInfo(path).fileName().toLower();
    if (name.endsWith(QStringLiteral(".exe")))
        name.chop(4);
    return name;
}

} // namespace

bool IsTarvonaEdition()
{
    const QString name = programFileName();
    return name == u"tarvonavelto" || name == u"tarvona";
}

const QStringList& ToolProgramNames()
{
    // The development tools and the maker's separate programs that link the core library.
    static const QStringList names = {
        QStringLiteral("qtcreator"),   QStringLiteral("designer"),     QStringLiteral("woxdbfix"),
        QStringLiteral("woxksef"),     QStringLiteral("woxaktualizuj"), QStringLiteral("woxinstaluj"),
        QStringLiteral("woxkopia"),    QStringLiteral("woxserwis"),    QStringLiteral("woxraport"),
        QStringLiteral("woxsms"),      QStringLiteral("woxdrukarka"),  QStringLiteral("woxzdalny"),
        QStringLiteral("woxnarzedzia")};
    return names;
}

bool IsToolProgram()
{
    return ToolProgramNames().contains(programFileName());
}
