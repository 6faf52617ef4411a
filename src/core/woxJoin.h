#pragma once
// Joining values of mixed kinds into one text, the line builders of label|value panels,
// filling and cutting texts for fixed-width fields, GUID text tests and the fatal stop.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <functional>

class TWoxStrings;

// One value of a value list: any simple value, kept as a variant. Day-count dates are
// doubles like any number, so they are passed as WoxValue::Date(d).
class WoxValue {
public:
    WoxValue() = default;
    WoxValue(const QString& v) : v_(v) {}
    WoxValue(const char* v) : v_(QString::fromUtf8(v)) {}
    WoxValue(QChar v) : v_(QString(v)) {}
    WoxValue(int v) : v_(v) {}
    WoxValue(unsigned v) : v_(v) {}
    WoxValue(long v) : v_(qlonglong(v)) {}
    WoxValue(unsigned long v) : v_(qulonglong(v)) {}
    WoxValue(long long v) : v_(qlonglong(v)) {}
    WoxValue(unsigned long long v) : v_(qulonglong(v)) {}
    WoxValue(double v) : v_(v) {}
    WoxValue(bool v) : v_(v) {}
    WoxValue(Currency v) : v_(QVariant::fromValue(v)) {}
    WoxValue(const QDate& v) : v_(v) {}
    WoxValue(const QDateTime& v) : v_(v) {}
    WoxValue(const QVariant& v) : v_(v) {}
    WoxValue(const QStringList& v) : v_(v) {}
    // A day-count date; 0 ("no date") is an empty value.
    static WoxValue Date(TDateTime d);

    const QVariant& variant() const { return v_; }

private:
    QVariant v_;
};
using WoxValues = QList<WoxValue>;

// The text of one value: Null/invalid gives "", Booleans "True"/"False", numbers with a
// decimal comma, dates as d-mm-yyyy (with hh:mm when they carry a time of day).
QString VarToText(const QVariant& v);
// Small and large integers, floats, money, dates, texts and Booleans that are not null.
bool IsScalarVariant(const QVariant& v);

// Flags of JoinValues.
constexpr int jvKeepEmpty = 1;
constexpr int jvParentheses = 2;

QString JoinValues(const QString& sep, const WoxValues& values, int flags = 0);
QString JoinScalarValues(const WoxValues& values, const QString& sep = QStringLiteral(" "), bool keepEmpty = false);
QString JoinTwo(const QString& a, const QString& b, const QString& sep);
void AppendSep(QString& s, const QString& text, const QString& sep, bool keepEmpty = false);
void AppendValues(QString& s, const WoxValues& values, const QString& sep);
void AddLine(QString& s, const QString& line);
inline void AddLineCopy(QString& s, const QString& line) { AddLine(s, line); }
void AddLineJoined(QString& s, const WoxValues& values);
void AddLabelValueLine(QString& s, QString label, const QString& value, bool alignRight = false);
void AddMoneyLine(QString& s, const QString& label, bool skip, Currency amount);
// Texts one under another (CR LF, or <br> as label HTML with html), the first non-empty bold.
QString HtmlLines(const QStringList& texts, bool bold, bool html);
QString HtmlLines2(const QString& a, const QString& b, bool bold);
QString HtmlLines3(const QString& a, const QString& b, const QString& c, bool bold);
QString WrapWithWords(const QString& prefix, const QString& s, const QString& suffix);

QString PadWith(const QString& pad, bool left, int width, const QString& s);
QString PadBlanks(bool left, int width, const QString& s);
QString ZeroPad(int width, const QString& s);
QString IntToStrZeroPad(int width, qint64 n);
int TrimStrToInt(const QString& s);
bool HasText(const QString& s);
QString QuotedText(const QString& s, int maxLen = 0);
void SplitAt50(const QString& s, QString& first, QString& second);
QString SplitAt50First(const QString& s);
QString SplitAt50Second(const QString& s);
QString UpperFirst50(const QString& s);
QString FirstWords(int count, int maxLen, const QString& s);
QString ShortenWithEllipsis(int count, int maxLen, const QString& s);
QString WrapHtml(int maxLen, const QString& s);

int MaxInt(int a, int b);
bool IsGUIDText(const QString& s);
bool IsNullGUIDText(const QString& s);
// A GUID in its 16-byte form all of whose bytes are 0.
bool IsNullGUID(const QUuid& g);
bool IsHash32Text(const QString& s);
// Colour values are 0x00BBGGRR as in the window library.
QString ColorName(quint32 color);

// Two program-wide scratch lists; callers clear and fill them for short-lived work.
TWoxStrings& SharedStrings1();
TWoxStrings& SharedStrings2();

// The fatal stop: the hook records "HALT", a box tells the user why, QuitProgram ends the
// program; the caller is unwound with EAbort.
[[noreturn]] void Halt(const QString& reason);
[[noreturn]] void HaltJoin(const WoxValues& values);
