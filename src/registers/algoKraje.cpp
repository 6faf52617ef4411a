/*
 * Answers whether a country code is known and what the country is called. Both lists hold
 * "code=name" lines, and the two code tests search them through NazwaKrajuZListy, where an empty
 * name means the code was not found. The lists are built on the first call and shared by reference
 * afterwards.
 */
#include "registers/algoKraje.h"

#include "registers/algoTabele.h"

const QStringList& KrajeUE()
{
    // Greece stands under its VAT prefix EL, Northern Ireland under XI.
    static const QStringList list{
        QStringLiteral("AT=AUSTRIA"),    QStringLiteral("BE=BELGIA"),     QStringLiteral("BG=BUŁGARIA"),
        QStringLiteral("CY=CYPR"),       QStringLiteral("CZ=CZECHY"),     QStringLiteral("DK=DANIA"),
        QStringLiteral("EE=ESTONIA"),    QStringLiteral("FI=FINLANDIA"),  QStringLiteral("FR=FRANCJA"),
        QStringLiteral("DE=NIEMCY"),     QStringLiteral("EL=GRECJA"),     QStringLiteral("HR=CHORWACJA"),
        QStringLiteral("HU=WĘGRY"),      QStringLiteral("IE=IRLANDIA"),   QStringLiteral("IT=WŁOCHY"),
        QStringLiteral("LV=ŁOTWA"),      QStringLiteral("LT=LITWA"),      QStringLiteral("LU=LUKSEMBURG"),
        QStringLiteral("MT=MALTA"),      QStringLiteral("NL=HOLANDIA"),   QStringLiteral("PL=POLSKA"),
        QStringLiteral("PT=PORTUGALIA"), QStringLiteral("RO=RUMUNIA"),    QStringLiteral("SK=SŁOWACJA"),
        QStringLiteral("SI=SŁOWENIA"),   QStringLiteral("ES=HISZPANIA"),  QStringLiteral("SE=SZWECJA"),
        QStringLiteral("XI=IRLANDIA PÓŁNOCNA"),
    };
    return list;
}

const QStringList& KrajeISO()
{
    // The resource is read once; later calls return the same list, so a change to it needs a
    // restart to show.
    static const QStringList list = LinieZasobu(QStringLiteral("kraje_iso.txt"));
    return list;
}

QString NazwaKrajuZListy(const QStringList& Lista, const QString& Kod)
{
    if (Kod.isEmpty())
        return {};
    for (const QString& line : Lista) {
        const qsizetype eq = line.indexOf(u'=');
        // Only the part before "=" is compared, and lines without one are skipped. "pl" finds
        // "PL=POLSKA" and returns "POLSKA"; the first match wins.
        if (eq >= 0 && QStringView(line).left(eq).compare(Kod, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

bool JestKodemKrajuISO(const QString& Code)
{
    return !Code.isEmpty() && !NazwaKrajuZListy(KrajeISO(), Code).isEmpty();
}

bool JestKodemKrajuUE(const QString& Code)
{
    // Follows the VAT prefixes, so "EL" passes and "GR" does not.
    return !Code.isEmpty() && !NazwaKrajuZListy(KrajeUE(), Code).isEmpty();
}

void KodKrajuPolska(const QString& Text, QString& Code)
{
    // A text without "Polska" is copied through unchecked, so Code need not hold a country code
    // afterwards.
    Code = Text.contains(u"Polska", Qt::CaseInsensitive) ? QStringLiteral("PL") : Text;
}
