#pragma once
// Numbers and amounts in Polish words ("słownie") and Roman numerals.
#include "core/woxTypes.h"

#include <QString>
#include <cstdint>

// The word of a number code (38000 plus 0 to 20, the tens and the hundreds); tens and
// hundreds carry one trailing blank. Any other code gives an empty text.
QString NumberWord(int Code);

// The cardinal number in words, the whole 64-bit range: «dwa tysiące dwanaście».
QString NumberInWords(int64_t N);

// The amount in words with the grosze as a fraction: «dwanaście 35/100»; callers add the
// currency word. KwotaSlownieZlote puts the złoty noun in: «dwa złote 05/100».
QString KwotaSlownie(Currency Amount);
QString KwotaSlownieZlote(Currency Amount);

QString IntToRoman(int N);

// Polish noun form after a count: 0 the first form (1), 1 the second (2-4, 22-24, …),
// 2 the third (0, 5-21, 25-31, 112-114, …). Decided by the last two digits.
// Temporary: stands in for the shared plural functions until they arrive in this area.
int PolishPluralIndex(int64_t Count);
