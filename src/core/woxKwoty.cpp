#include "core/woxKwoty.h"

#include "core/woxLiczby.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

const QString ZlotySign = QStringLiteral("zł");
const QString EuroSign = QStringLiteral("€");

namespace {

std::optional<TFormatSettings>& kwotySettingsSlot()
{
    static std::optional<TFormatSettings> slot;
    return slot;
}

CurrencyTextHook& kwotyCurrencyHook()
{
    static CurrencyTextHook hook;
    return hook;
}

const QString kEnDash = QStringLiteral("\u2013");

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

bool hasFraction(Currency amount) { return amount.units() % Currency::Scale != 0; }

bool moreThanTwoDecimals(Currency amount) { return amount.units() % 100 != 0; }

QString groupedDigits(uint64_t whole, QChar separator)
{
    QString digits = QString::number(whole);
    if (separator.isNull())
        return digits;
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return digits;
}

// Currency format 2 puts the symbol in front with a blank; every other code behind it.
QString withCurrencyWord(const QString& number, const QString& word)
{
    if (FormatSettings().CurrencyFormat == 2)
        return word + QLatin1Char(' ') + number;
    return number + QLatin1Char(' ') + word;
}

} // namespace

static TFormatSettings formatyZLocale(const QLocale& locale);

TFormatSettings TFormatSettings::Polish()
{
    return TFormatSettings{};
}

TFormatSettings TFormatSettings::FromSystemLocale()
{
    return formatyZLocale(QLocale::system());
}

static TFormatSettings formatyZLocale(const QLocale& locale)
{
    TFormatSettings s;
    const QString dec = locale.decimalPoint();
    s.DecimalSeparator = dec.isEmpty() ? QLatin1Char('.') : dec.at(0);
    const QString group = locale.groupSeparator();
    s.ThousandSeparator = group.isEmpty() ? QChar() : group.at(0);
    // Where the locale puts its symbol: look at a formatted amount.
    const QString sample = locale.toCurrencyString(1.0, QStringLiteral("¤"));
    const int at = sample.indexOf(QStringLiteral("¤"));
    const bool front = at == 0;
    const bool blank = front ? sample.size() > 1 && sample.at(1).isSpace()
                             : at > 0 && sample.at(at - 1).isSpace();
    s.CurrencyFormat = front ? (blank ? 2 : 0) : (blank ? 3 : 1);
    return s;
}

TFormatSettings DomyslneFormaty()
{
    return DomyslneFormaty(QLocale::system());
}

TFormatSettings DomyslneFormaty(const QLocale& system)
{
    if (system.language() != QLocale::Polish)
        return TFormatSettings::Polish();
    TFormatSettings s = formatyZLocale(system);
    if (s.DecimalSeparator != QLatin1Char(','))
        s.DecimalSeparator = QLatin1Char(',');
    if (s.ThousandSeparator == s.DecimalSeparator || s.ThousandSeparator == QLatin1Char('.'))
        s.ThousandSeparator = TFormatSettings::Polish().ThousandSeparator;
    return s;
}

const TFormatSettings& FormatSettings()
{
    auto& slot = kwotySettingsSlot();
    if (!slot)
        slot = DomyslneFormaty();
    return *slot;
}

void SetFormatSettings(const TFormatSettings& settings)
{
    kwotySettingsSlot() = settings;
}

int64_t RoundHalfUp(double x)
{
    if (!std::isfinite(x))
        return 0;
    constexpr double limit = 9.2e18;
    if (x >= limit)
        return std::numeric_limits<int64_t>::max();
    if (x <= -limit)
        return std::numeric_limits<int64_t>::min();
    const double whole = std::trunc(x);
    const double frac = std::fabs(x - whole);
    // A half within float error goes away from zero; anything else to the nearest integer.
    if (frac > 0.499999 && frac < 0.500001)
        return int64_t(whole) + (x < 0 ? -1 : 1);
    return int64_t(std::llround(x));
}

int64_t RoundHalfUp(Currency amount)
{
    return RoundedMulDiv(amount.units(), 1, Currency::Scale);
}

Currency RoundMoney(Currency amount)
{
    return Currency::fromUnits(RoundedMulDiv(amount.units(), 1, 100) * 100);
}

Currency RoundToZloty(bool KeepSign, Currency amount)
{
    const int64_t u = amount.units();
    if (u < 0 && !KeepSign)
        return Currency::fromInt(u / Currency::Scale);   // cut towards zero
    return Currency::fromInt(RoundHalfUp(amount));
}

int64_t RoundUpToMultiple(int Step, Currency amount)
{
    const int64_t step = Step <= 0 ? 1 : Step;
    const int64_t v = RoundHalfUp(amount);
    if (v == step || v % step <= 0)
        return v;
    return (v / step + 1) * step;
}

Currency NicePrice(int Step, Currency Ending, Currency Price)
{
    if (Price.isZero() || Step <= 0)
        return Price;
    const int64_t stepUnits = int64_t(Step) * Currency::Scale;
    if (!hasFraction(Price) && !hasFraction(Ending)) {
        const int64_t p = Price.units() / Currency::Scale, e = Ending.units() / Currency::Scale;
        if (((p - e) % Step) == 0)
            return Price;
    }
    // Start at the step at or below the price; floor keeps negative prices on the same rule.
    int64_t k = Price.units() / stepUnits;
    if (Price.units() % stepUnits < 0)
        --k;
    Currency candidate = Currency::fromUnits(k * stepUnits) + Ending;
    // Whole steps up to the price in one go: an ending far below the price (a damaged record)
    // would otherwise take billions of single steps.
    if (candidate < Price) {
        const int64_t brak = (Price - candidate).units();
        candidate += Currency::fromUnits(stepUnits) * (brak / stepUnits + (brak % stepUnits != 0 ? 1 : 0));
    }
    return candidate;
}

Currency PromoPrice(bool Long, Currency Price)
{
    // 20/24 for the long promotion, 10.5/12 for the short one; whole złoty.
    const int64_t num = Long ? 20 : 105;
    const int64_t den = (Long ? 24 : 120) * Currency::Scale;
    return Currency::fromInt(RoundedMulDiv(Price.units(), num, den));
}

int MarkupPercent(Currency Cost, Currency Price)
{
    if (Price.units() <= 0 || Cost.units() <= 0)
        return 0;
    return int(RoundedMulDiv((Price - Cost).units(), 100, Cost.units()));
}

QString FormatAmount(Currency amount, int Decimals, bool Grouped)
{
    Decimals = std::clamp(Decimals, 0, 4);
    const int64_t perDecimal = kPow10[4 - Decimals];
    const int64_t scaled = RoundedMulDiv(amount.units(), 1, perDecimal);   // in 10^-Decimals
    const bool neg = scaled < 0;
    const uint64_t mag = neg ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    const uint64_t unit = uint64_t(kPow10[Decimals]);
    const TFormatSettings& fs = FormatSettings();
    QString text = groupedDigits(mag / unit, Grouped ? fs.ThousandSeparator : QChar());
    if (Decimals > 0)
        text += fs.DecimalSeparator + QStringLiteral("%1").arg(mag % unit, Decimals, 10, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + text : text;
}

int ExactDecimals(Currency amount, int MinDecimals)
{
    const int64_t u = amount.units();
    int d = 4;
    while (d > MinDecimals && u % kPow10[4 - d + 1] == 0)
        --d;
    return d;
}

QString MoneyNumberText(bool SkipZero, Currency amount)
{
    if (SkipZero && amount.isZero())
        return {};
    if (!hasFraction(amount))
        return FormatAmount(amount, 0) + QLatin1Char(',') + kEnDash;
    if (moreThanTwoDecimals(amount))
        return FormatAmount(amount, 4);
    return FormatAmount(RoundMoney(amount), 2);
}

QString MoneyText(bool WithSymbol, Currency amount)
{
    const QString number = MoneyNumberText(false, amount);
    return WithSymbol ? withCurrencyWord(number, ZlotySign) : number;
}

QString MoneyTextNZ(bool WithSymbol, Currency amount)
{
    return amount.isZero() ? QString() : MoneyText(WithSymbol, amount);
}

QString EuroMoneyText(bool WithSymbol, Currency amount)
{
    const QString number = MoneyNumberText(false, amount);
    return WithSymbol ? withCurrencyWord(number, EuroSign) : number;
}

QString EuroMoneyTextNZ(bool WithSymbol, Currency amount)
{
    return amount.isZero() ? QString() : EuroMoneyText(WithSymbol, amount);
}

QString DiffHtml(Currency amount)
{
    if (amount.isZero())
        return QStringLiteral("=");
    const QString text = MoneyText(true, amount < Currency() ? -amount : amount);
    if (amount > Currency())
        return QStringLiteral("<font color=\"clGreen\">+") + text;
    return QStringLiteral("<B><font color=\"clMaroon\">-") + text;
}

QString ZlotyText(bool SkipZero, Currency amount)
{
    if (SkipZero && amount.isZero())
        return {};
    return withCurrencyWord(FormatAmount(RoundMoney(amount), 2), ZlotySign);
}

QString ZlotyTextNZ(Currency amount) { return ZlotyText(true, amount); }

QString MoneyText2NZ(Currency amount)
{
    return amount.isZero() ? QString() : FormatAmount(RoundMoney(amount), 2);
}

QString AmountText(bool SkipZero, Currency amount)
{
    const Currency rounded = RoundMoney(amount);
    if (SkipZero) {
        if (amount.isZero())
            return {};
        return FormatAmount(rounded, hasFraction(rounded) ? 2 : 0);
    }
    if (hasFraction(rounded))
        return FormatAmount(rounded, 2);
    return QString::number(rounded.units() / Currency::Scale);
}

QString QtyText(Currency amount)
{
    return FormatAmount(amount, ExactDecimals(amount, 2));
}

QString EuroText(bool WholeCompact, Currency amount)
{
    if (WholeCompact && !hasFraction(amount))
        return QString::number(amount.units() / Currency::Scale) + EuroSign;
    return EuroSign + QLatin1Char(' ') + FormatAmount(RoundMoney(amount), 2);
}

QString EuroPreciseText(Currency amount)
{
    if (moreThanTwoDecimals(amount))
        return EuroSign + QLatin1Char(' ') + FormatAmount(amount, ExactDecimals(amount, 3));
    return EuroText(false, amount);
}

QString EuroPriceHtml(Currency amount)
{
    if (amount.isZero())
        return {};
    const QString text = EuroPreciseText(amount);
    if (amount < Currency())
        return QStringLiteral("<font color=\"#A61A32\">") + text + QStringLiteral("</font>");
    return text;
}

QString AsteriskAmountText(Currency amount)
{
    return QStringLiteral("**") + FormatAmount(amount, 2, false);
}

QString IntToStrNZ(int n) { return n == 0 ? QString() : QString::number(n); }

QString Int64ToStrNZ(int64_t n) { return n == 0 ? QString() : QString::number(n); }

QString NumberText(int Flags, bool UseLocale, QChar ThousandSep, double Value)
{
    Q_UNUSED(ThousandSep);   // kept for callers; the general format never groups digits
    if ((Flags & 2) && Value == 0)
        return {};
    QString text;
    const bool whole = std::isfinite(Value) && Value == std::trunc(Value);
    if (!UseLocale && whole) {
        text = QString::number(RoundHalfUp(Value));
    } else {
        text = QString::number(Value, 'g', 15);
        const QChar dec = UseLocale ? QLatin1Char(',') : FormatSettings().DecimalSeparator;
        text.replace(QLatin1Char('.'), dec);
    }
    if ((Flags & 1) && Value > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

QString PercentValueText(double Value)
{
    if (Value == 0)
        return {};
    return NumberText(2, false, QChar(), Value) + QLatin1Char('%');
}

void SetCurrencyTextHook(CurrencyTextHook hook)
{
    kwotyCurrencyHook() = std::move(hook);
}

namespace {

QString foreignAmountText(int CurrencyNo, Currency amount, bool exact)
{
    if (const auto& hook = kwotyCurrencyHook())
        return hook(CurrencyNo, amount, exact);
    // No currency table yet (early start, tools): the number and the currency number.
    const QString number = exact && moreThanTwoDecimals(amount)
                               ? FormatAmount(amount, ExactDecimals(amount, 3))
                               : FormatAmount(RoundMoney(amount), 2);
    return number + QLatin1Char(' ') + QString::number(CurrencyNo);
}

} // namespace

QString CurrencyAmountText(int CurrencyNo, bool SkipZero, Currency amount)
{
    if (SkipZero && amount.isZero())
        return {};
    if (CurrencyNo != 0)
        return foreignAmountText(CurrencyNo, amount, false);
    return ZlotyText(false, RoundMoney(amount));
}

QString CurrencyAmountTextExact(int CurrencyNo, Currency amount)
{
    if (CurrencyNo != 0)
        return foreignAmountText(CurrencyNo, amount, true);
    if (moreThanTwoDecimals(amount))
        return withCurrencyWord(FormatAmount(amount, ExactDecimals(amount, 3)), ZlotySign);
    return ZlotyText(false, amount);
}
