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

