#pragma once
// Texts built from pieces that appear only when they have a value, brackets, Polish noun
// forms after a count, and SafeFormat: the program's Format that never fails.
#include "core/woxTypes.h"

#include <QString>
#include <QVariantList>

// ---- Choosing a text ----
QString IfThenStr(bool Flag, const QString& A, const QString& B = QString());
QString IfThenStr2(bool Flag, const QString& A, const QString& B = QString());
QString IfThen3(bool F1, const QString& S1, bool F2, const QString& S2, const QString& Else = QString());
QString IfThen4(bool F1, const QString& S1, bool F2, const QString& S2, bool F3, const QString& S3,
                const QString& Else = QString());
int IfThenInt(bool Flag, int A, int B = 0);
template <class T>
T* IfThenPtr(bool Flag, T* P) { return Flag ? P : nullptr; }
QString FirstNonEmpty(const QString& A, const QString& B, const QString& C = QString(),
                      const QString& D = QString(), const QString& E = QString());
TDateTime FirstNonZeroDate(TDateTime A, TDateTime B);
QString TakNieText(bool Flag, bool UpperNo = false);

// ---- Joining only what has a value (pieces joined with a blank, empty ones skipped) ----
QString PrefixIfValue(const QString& Prefix, const QString& Value);
QString PrefixJoinIfValue(const QString& Prefix, const QString& Value);
QString ValueWithSuffix(const QString& Value, const QString& Suffix);
QString JoinIfValue(const QString& Prefix, const QString& Value, const QString& Suffix);
QString JoinIfNumber(const QString& Prefix, int Number, const QString& Suffix);
QString IfThenJoin(bool Flag, const QVariantList& Values, const QString& Default = QString());
QString IfThenJoinEither(bool Flag, const QVariantList& ValuesIfTrue, const QVariantList& ValuesIfFalse);
QString JoinIfNonEmpty(const QString& Guard, const QVariantList& Values);
QString JoinIfNonZero(const QVariantList& Values, Currency Amount);

// ---- Brackets ----
QString WrapInParentheses(const QString& Text, const QString& Extra = QString(), bool LeadingSpace = false);
QString IntInParentheses(int N, const QString& Extra = QString(), bool LeadingSpace = false);
QString Int64InParentheses(const QString& Extra, bool LeadingSpace, qint64 N);
// Kind: 1 <>, 2 {}, 3 [], 4 «», 5 double quotes, anything else ().
QString WrapInBrackets(int Kind, const QString& Text, bool Always = false);
QString QuoteText(const QString& Text, bool Always = false);
QString IntInBrackets(int Kind, int N, bool Always = false);
// The amount in words of money with its currency word, in parentheses.
QString AmountInParentheses(const QString& Extra, bool LeadingSpace, Currency Amount);
// Prefix and the złoty text of Amount joined with a blank; empty for a zero amount unless
// Always, when only the prefix remains.
QString PrefixZlotyIf(const QString& Prefix, bool Always, Currency Amount);
QString WrapJoinedInBrackets(int Kind, const QVariantList& Values, bool Always = false);

// ---- Plural forms ----
// The Polish rule: One for 1; Few when the last digit is 2-4 and the last two digits are not
// 12-14; Many otherwise (0, 5-21, 25-31, ..., 112-114, and every negative count).
enum class TPluralForm { One, Few, Many };
TPluralForm PluralFormOf(qint64 Count);
// The form for Count, with no substitutions (Many is used even when empty).
QString PluralForm(qint64 Count, const QString& One, const QString& Few, const QString& Many);

// An empty Many is replaced by Few. Count 0 with a ZeroText gives ZeroText alone; otherwise
// WithNumber puts the count and a blank before the form.
QString PluralText(int Count, const QString& One, const QString& Few, const QString& Many = QString(),
                   const QString& ZeroText = QString(), bool WithNumber = true);
QString PluralText2(int Count, const QString& One, const QString& Few, const QString& Many = QString(),
                    const QString& ZeroText = QString(), bool WithNumber = true);
QString PluralText64(qint64 Count, const QString& One, const QString& Few, const QString& Many = QString(),
                     const QString& ZeroText = QString(), bool WithNumber = true);
// SafeFormat(Fmt, [Count, form]); for a count of 1 the number and the blank after it are left out.
QString PluralFormat(const QString& Fmt, const QString& One, const QString& Few, const QString& Many, int Count);
// SafeFormat(Fmt, [Count in words, form]), also for a count of 1; "--- błąd ---" on failure.
QString PluralFormatWords(const QString& Fmt, const QString& One, const QString& Few, const QString& Many, qint64 Count);

// ---- Safe formatting ----
// Format with the program's rules: %[index:][-][width][.precision]type with the types
// d u x s f e g n m p and %%, "*" for a width or precision taken from the arguments; decimal
// comma, no-break space between thousands for %n and %m. Text arguments longer than 2048
// characters are shortened. A format that does not match its arguments gives the error
// message, CR LF and the format itself.
QString SafeFormat(const QString& Fmt, const QVariantList& Args);
// The same without the fallback: throws Exception on a wrong format or argument.
QString FormatText(const QString& Fmt, const QVariantList& Args);
