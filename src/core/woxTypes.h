#pragma once
// The value types every unit shares: money, the day-count date-time, and the two exceptions.
//
// Money is a 64-bit fixed-point number with four decimals (1 zł = 10000 units); a stored
// amount never passes through a double. A date-time is a day count from 1899-12-30 with the
// time of day as the fraction; 0 means "no date".
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <exception>

// An amount beyond the range of money: throws Exception ("Kwota poza zakresem").
[[noreturn]] void ThrowCurrencyOutOfRange();

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(int64_t units) { Currency c; c.units_ = units; return c; }
    static constexpr Currency fromInt(int64_t whole) { return fromUnits(checkedMul(whole, Scale)); }
    // Nearest unit, halves away from zero. For values that arrive as floating point only.
    static Currency fromDouble(double value);

    constexpr int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / double(Scale); }
    constexpr bool isZero() const { return units_ == 0; }

    // Sums and differences that leave the range throw rather than wrap round: a damaged stored
    // amount must not turn into a plausible wrong total.
    constexpr Currency operator-() const { return fromUnits(checkedSub(0, units_)); }
    constexpr Currency operator+(Currency o) const { return fromUnits(checkedAdd(units_, o.units_)); }
    constexpr Currency operator-(Currency o) const { return fromUnits(checkedSub(units_, o.units_)); }
    constexpr Currency& operator+=(Currency o) { units_ = checkedAdd(units_, o.units_); return *this; }
    constexpr Currency& operator-=(Currency o) { units_ = checkedSub(units_, o.units_); return *this; }
    constexpr Currency operator*(int64_t n) const { return fromUnits(checkedMul(units_, n)); }
    // Product and quotient of two amounts, rounded to the unit, halves away from zero.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;   // throws Exception on division by zero

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    static constexpr int64_t checkedAdd(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            ThrowCurrencyOutOfRange();
        return r;
    }
    static constexpr int64_t checkedSub(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            ThrowCurrencyOutOfRange();
        return r;
    }
    static constexpr int64_t checkedMul(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            ThrowCurrencyOutOfRange();
        return r;
    }

    int64_t units_ = 0;
};
// Declared with the type so every use of it in a QVariant sees the same declaration.
Q_DECLARE_METATYPE(Currency)

// RoundedMulDiv where the product does not fit 64 bits (or c is 0 or the lowest value).
int64_t RoundedMulDivWide(int64_t a, int64_t b, int64_t c);

// a * b / c with a 128-bit product, rounded to a whole number, halves away from zero.
// c must not be 0. Inline: amounts times rates fit 64 bits almost always, and a constant c
// (a scale, 100) then costs a multiplication instead of a division.
inline int64_t RoundedMulDiv(int64_t a, int64_t b, int64_t c)
{
    int64_t iloczyn = 0;
    if (c != 0 && c != INT64_MIN && !__builtin_mul_overflow(a, b, &iloczyn) && iloczyn != INT64_MIN) {
        const bool ujemny = (iloczyn < 0) != (c < 0);
        const uint64_t licznik = uint64_t(iloczyn < 0 ? -iloczyn : iloczyn);
        const uint64_t mianownik = uint64_t(c < 0 ? -c : c);
        uint64_t q = licznik / mianownik;
        if ((licznik % mianownik) * 2 >= mianownik)
            ++q;
        return ujemny ? -int64_t(q) : int64_t(q);
    }
    return RoundedMulDivWide(a, b, c);
}

using TDateTime = double;

// Conversions between the day count and Qt's types, in local time.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);
QDate DateTimeToQDate(TDateTime value);
TDateTime QDateToDateTime(const QDate& value);
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

// "Now" and "today" from the program's clock (fixed in tests).
TDateTime Now();
TDateTime Date();

// The general exception: a Polish message meant for the user.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return message_; }
    void SetMessage(const QString& message);
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The silent cancel: never reported to the user.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Przerwano!")) {}
    explicit EAbort(QString message) : Exception(std::move(message)) {}
    QString ClassName() const override { return QStringLiteral("EAbort"); }
};
