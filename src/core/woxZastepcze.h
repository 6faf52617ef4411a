#pragma once
// Interim helpers used by the text units until the shared joiner and the money rounding and
// number texts are in place; each will be replaced by the shared function named beside it.
#include "core/woxTypes.h"

#include <QString>
#include <QVariantList>

namespace woxinterim {

// The text of one value: empty for null or invalid, a Currency as its plain number.
QString valueText(const QVariant& v);
// JoinValues(" ", Values): non-empty texts joined with blanks, then double blanks, blanks
// after a line break and blanks before "." and "," tidied away.
QString joinBlank(const QVariantList& values);
QString joinBlank(const QStringList& values);
// RoundHalfUp to a number of decimals (halves towards plus infinity), on the fixed-point value.
Currency roundHalfUp(Currency value, int decimals);
qint64 roundHalfUpInt(Currency value);
// NumberText(0, True): no trailing zeros, decimal comma, no thousands separator.
QString plainNumber(Currency value);

// MsgHook(Text): passes the text to the program log's hook when one is set.
void callMsgHook(const QString& text);

} // namespace woxinterim
