/*
 * Trims a text only when an end is blank, and leaves non-blank text with a line break whole.
 */
#include "core/woxTekstPola.h"

QString TekstPola(const QString& Tekst)
{
    if (Tekst.isEmpty() || (!Tekst.front().isSpace() && !Tekst.back().isSpace()))
        return Tekst;
    const QString przyciety = Tekst.trimmed();
    if (przyciety.isEmpty() || (!Tekst.contains(QLatin1Char('\n')) && !Tekst.contains(QLatin1Char('\r'))))
        return przyciety;
    return Tekst;
}
