/*
 * Handles a price cut in separate steps: ObliczPrzecene derives the new prices without changing
 * the item, PytaniePrzeceny sets them against the old ones for confirmation, and ZastosujPrzecene
 * writes them. The question has to be built before the writing, because it reads the old prices
 * from the item itself.
 */
#include "warehouse/woxPrzecena.h"

#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"

Currency PodniesDoKoncowki(Currency cena, Currency koncowka)
{
    constexpr qint64 zloty = Currency::Scale;
    // Only the fraction of the ending counts: 5.99 acts as 0.99, and -0.01 is shifted up to 0.99
    // as well.
    qint64 grosze = koncowka.units() % zloty;
    if (grosze < 0)
        grosze += zloty;
    // Integer division cuts towards zero, so a negative price with a fraction needs one złoty less
    // to reach its floor: -0.50 gives 0, then -1.
    qint64 calosc = cena.units() / zloty * zloty;
    if (cena.units() < 0 && cena.units() % zloty != 0)
        calosc -= zloty;
    qint64 wynik = calosc + grosze;
    // With the ending 0.99, 12.30 gives 12.99 at once, while 12.995 would fall to 12.99 and so
    // moves up to 13.99.
    if (wynik < cena.units())
        wynik += zloty;
    return Currency::fromUnits(wynik);
}

TNoweCeny ObliczPrzecene(const TTowar& t, const TPrzecena& p)
{
    // LessPercent lowers by the percentage: the change is passed with its sign turned
    const Currency minusP1 = Currency() - p.P1;
    const Currency minusP2 = Currency() - p.P2;
    // The base prices take the ending only when P2 is non-zero too: with P1 = -10 and the ending
    // 0.99, 20.00 becomes 18.99, but stays at 18.00 when P2 is 0.
    const bool koncowkaBazowych = p.ZaokraglijWszystkie && !p.P2.isZero();
    auto bazowa = [&](Currency stara) {
        Currency c = LessPercent(true, minusP1, stara);
        if (koncowkaBazowych && !c.isZero())
            c = PodniesDoKoncowki(c, p.Koncowka);
        return c;
    };
    TNoweCeny n;
    n.Cena = bazowa(t.Cena());
    n.Brutto = LessPercent(true, minusP2, t.CenaBrutto());
    if (!p.P2.isZero())
        n.Brutto = PodniesDoKoncowki(n.Brutto, p.Koncowka);
    n.Cena2 = p.Ceny23 ? bazowa(t.Cena2()) : t.Cena2();
    n.Cena3 = p.Ceny23 ? bazowa(t.Cena3()) : t.Cena3();
    return n;
}

QString PytaniePrzeceny(const TTowar& t, const TNoweCeny& n, const QString& uwagi)
{
    const QString crlf = QStringLiteral("\r\n");
    WoxValues v{QStringLiteral("Czy chcesz przecenić towar"), t.Nazwa(), QString(QLatin1Char('(') + t.EANstr() + QLatin1Char(')')),
                QStringLiteral("jak niżej?"), crlf, QStringLiteral("Cena podstawowa:"), MoneyText(false, t.Cena()),
                QStringLiteral("na"), MoneyText(false, n.Cena)};
    if (!n.Cena2.isZero())
        v << crlf << QStringLiteral("Cena 2:") << MoneyText(false, t.Cena2()) << QStringLiteral("na") << MoneyText(false, n.Cena2);
    if (!n.Cena3.isZero())
        v << crlf << QStringLiteral("Cena 3:") << MoneyText(false, t.Cena3()) << QStringLiteral("na") << MoneyText(false, n.Cena3);
    if (!n.Brutto.isZero())
        v << crlf << QStringLiteral("Sztywna cena brutto:") << MoneyTextNZ(true, t.CenaBrutto()) << MoneyTextNZ(true, n.Brutto);
    v << crlf << uwagi;
    return JoinValues(QStringLiteral(" "), v);
}

void ZastosujPrzecene(TTowar& t, const TNoweCeny& n, const QString& uwagi)
{
    t.Lock();
    try {
        t.SetCena(n.Cena);
        t.SetCena2(n.Cena2);
        t.SetCena3(n.Cena3);
        t.SetSztywnaCenaBrutto(n.Brutto);
        if (!uwagi.isEmpty())
            t.SetUwagi(t.Uwagi().isEmpty() ? uwagi : t.Uwagi() + QStringLiteral("\r\n") + uwagi);
        t.SetDataPrzeceny(Now());
    } catch (...) {
        t.Unlock();
        throw;
    }
    t.Unlock();
}
