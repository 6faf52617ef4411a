/*
 * Turns program values into the texts that JPK files hold and writes the company block some of
 * them share. Free texts go through czysty, which adds its changes to zamienione, so one
 * TTekstyJPK has to serve a whole file if KomunikatZamienionychZnakow is to give the full count.
 * Quantities and rates are cut from the integer units of Currency and never pass through floating
 * point. PodmiotJPK joins both sides: it cleans the company's fields with the caller's counter and
 * writes them to the caller's open document.
 */
#include "jpk/woxJPK_Zapis.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxZnaki.h"
#include "platform/Clock.h"

#include <QXmlStreamWriter>

// A const at namespace scope would be local to this file; the extern declarations in the header
// make these visible to the writers, so that include must stay.
const QString NsJPK_FA4 = QStringLiteral("http://jpk.mf.gov.pl/wzor/2022/02/17/02171/");
const QString NsJPK_MAG1 = QStringLiteral("http://jpk.mf.gov.pl/wzor/2016/03/09/03093/");
const QString NsJPK_PKPIR2 = QStringLiteral("http://jpk.mf.gov.pl/wzor/2016/10/26/10262/");
const QString NsEtd2016 = QStringLiteral("http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/");
const QString NsEtd2018 = QStringLiteral("http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/");

QString TTekstyJPK::czysty(const QString& tekst)
{
    QString s = tekst;
    int n = 0;
    // Other control characters cannot stand in XML at all.
    for (QChar& c : s)
        if (c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t')) {
            c = QLatin1Char(' ');
            ++n;
        }
    s.replace(QLatin1Char('`'), QLatin1Char(' '));
    n += int(tekst.count(QLatin1Char('`')));
    s = CleanText(s, n, 61);
    // A cut can fall between the two halves of a surrogate pair. The lone half is not a valid XML
    // character, so it is dropped and counted like a replaced one.
    if (!s.isEmpty() && s.back().isHighSurrogate()) {
        s.chop(1);
        ++n;
    }
    zamienione += n;
    return s.trimmed();
}

QString DataJPK(TDateTime d) { return DateTimeToQDate(d).toString(QStringLiteral("yyyy-MM-dd")); }

QString DataWytworzeniaJPK()
{
    // The quoted 'Z' is plain text in the format, so only toUTC() makes the stamp true.
    return platform::Clock::now().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString KwotaJPK2(Currency kwota) { return AmountDotText(false, kwota); }

QString IloscJPK2(Currency ilosc)
{
    const int64_t u = ilosc.units();
    const int64_t a = u < 0 ? -u : u;
    // The minus is added last because the whole part of -0.5 is 0 and would lose it: the result is
    // "-0.50". Zeros are cut only while more than two decimals remain, so 2.5 goes from "2.5000"
    // to "2.50" and 0.125 from "0.1250" to "0.125".
    QString s = QString::number(a / Currency::Scale) + QLatin1Char('.') +
                QStringLiteral("%1").arg(a % Currency::Scale, 4, 10, QLatin1Char('0'));
    while (s.endsWith(QLatin1Char('0')) && s.size() - s.indexOf(QLatin1Char('.')) > 3)
        s.chop(1);
    return u < 0 ? QLatin1Char('-') + s : s;
}

QString IloscJPK_FA(Currency ilosc)
{
    if (ilosc.units() % Currency::Scale == 0)
        return QString::number(ilosc.units() / Currency::Scale);
    return IloscJPK2(ilosc);
}

QString StawkaJPK_FA(Currency stawka)
{
    if (stawka >= Currency())
        return QString::number(stawka.units() / Currency::Scale);
    // Negative rates are codes, not percentages. One without a case here, such as -3, gives an
    // empty text that the caller must expect.
    switch (stawka.units() / Currency::Scale) {
    case -1:
        return QStringLiteral("zw");
    case -2:
        return QStringLiteral("np");
    case -4:
        return QStringLiteral("oo");
    case -5:
        return QStringLiteral("0");
    default:
        return QString();
    }
}

QString KomunikatZamienionychZnakow(int ile)
{
    return QStringLiteral("Zamieniłem ") + PluralText(ile, QStringLiteral("znak"), QStringLiteral("znaki"), QStringLiteral("znaków")) +
           QStringLiteral(" na bezpieczną spację.\r\n") +
           QStringLiteral("W polach na nazwę lub adres znajdowały się znaki, które powodują utrudnione parsowanie XML. "
                          "Zalecamy NIE używanie cudzysłowu, ampersandu, apostrofu ani znaku nowej linii w danych. "
                          "Jeśli chcesz wyróżnić nazwę firmy w danych kontrahenta, użyj wyłącznie wielkich liter, "
                          "na przykład Firma BUDMAR Jan Kowalski.");
}

// The etd prefix is written as part of the names and not declared here, so the caller must have
// declared it on an enclosing element, even with adresEtd false: the identity fields carry it in
// both cases.
void PodmiotJPK(QXmlStreamWriter& x, const TDane& d, TTekstyJPK& t, bool adresEtd)
{
    const QString a = adresEtd ? QStringLiteral("etd:") : QString();
    x.writeStartElement(QStringLiteral("Podmiot1"));
    x.writeStartElement(QStringLiteral("IdentyfikatorPodmiotu"));
    x.writeTextElement(QStringLiteral("etd:NIP"), OnlyDigits(d.NIP()));
    x.writeTextElement(QStringLiteral("etd:PelnaNazwa"), t.czysty(SafeDaneNazwa(&d)));
    // REGON is optional; an empty one is refused by the schema
    if (!d.Regon().trimmed().isEmpty())
        x.writeTextElement(QStringLiteral("etd:REGON"), d.Regon().trimmed());
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("AdresPodmiotu"));
    x.writeTextElement(a + QStringLiteral("KodKraju"), QStringLiteral("PL"));
    x.writeTextElement(a + QStringLiteral("Wojewodztwo"), t.czysty(d.Wojewodztwo()));
    x.writeTextElement(a + QStringLiteral("Powiat"), t.czysty(d.Powiat()));
    x.writeTextElement(a + QStringLiteral("Gmina"), t.czysty(d.Gmina()));
    x.writeTextElement(a + QStringLiteral("Ulica"), t.czysty(d.Ulica()));
    x.writeTextElement(a + QStringLiteral("NrDomu"), t.czystyLub(d.NrDomu(), QStringLiteral("-")));
    if (!d.NrLokalu().isEmpty())
        x.writeTextElement(a + QStringLiteral("NrLokalu"), t.czysty(d.NrLokalu()));
    x.writeTextElement(a + QStringLiteral("Miejscowosc"), t.czysty(d.Miasto()));
    x.writeTextElement(a + QStringLiteral("KodPocztowy"), t.czysty(d.Kod()));
    x.writeTextElement(a + QStringLiteral("Poczta"), t.czystyLub(d.Poczta(), QStringLiteral("-")));
    x.writeEndElement();
    x.writeEndElement();
}
