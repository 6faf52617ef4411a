#include "core/woxKoloryRAL.h"

#include "core/woxHTML.h"
#include "core/woxTypes.h"

namespace {

struct RALSource {
    int numer;
    const char* hex;
    const char* name;
};
const RALSource kRALSources[kRALCount] = {
#include "core/woxRALTable.inc"
};

int ralHexPair(const QString& hex, int at)
{
    bool ok = false;
    const int v = hex.mid(at, 2).toInt(&ok, 16);
    return ok ? v : 0;
}

TColor ralHexColour(const QString& hex)
{
    if (hex.isEmpty())
        return 0;
    return TColor(ralHexPair(hex, 0) | (ralHexPair(hex, 2) << 8) | (ralHexPair(hex, 4) << 16));
}

QVector<TRAL>& ralEntries()
{
    static QVector<TRAL> table = [] {
        QVector<TRAL> t;
        t.reserve(kRALCount);
        for (const RALSource& s : kRALSources) {
            TRAL r;
            r.Numer = s.numer;
            r.Hex = QString::fromLatin1(s.hex);
            r.NumerTekst = QString::number(s.numer);
            r.Nazwa = QString::fromUtf8(s.name).leftJustified(27, QLatin1Char(' '));
            // a caller reading the table before any search gets the colours too
            r.Kolor = ralHexColour(r.Hex);
            t << r;
        }
        return t;
    }();
    return table;
}

} // namespace

const QVector<TRAL>& RALTable()
{
    return ralEntries();
}

void PrzeliczKoloryRAL()
{
    for (TRAL& r : ralEntries())
        r.Kolor = ralHexColour(r.Hex);
}

TRAL ZnajdzRAL(TColor color, bool abortIfNone)
{
    PrzeliczKoloryRAL();
    const QString wanted = ColorToHtml(color);
    for (const TRAL& r : ralEntries())
        if (ColorToHtml(r.Kolor) == wanted)
            return r;
    if (abortIfNone)
        throw EAbort();
    TRAL none;
    none.Numer = -1;
    none.Kolor = color;
    return none;
}

TRAL ZnajdzRALWgNumeru(const QString& text, bool abortIfNone)
{
    PrzeliczKoloryRAL();
    TRAL none;
    none.Numer = -1;
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    if (first.isEmpty())
        return none;
    for (const TRAL& r : ralEntries())
        if (r.NumerTekst == first)
            return r;
    if (abortIfNone)
        throw EAbort();
    return none;
}
