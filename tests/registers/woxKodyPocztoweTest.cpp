/*
 * Drives the postcode lookups, by code and by address, against a test peer that records requests
 * and serves prepared answers. A lookup posts a form, reads the reply into TKodPocztowy and, when
 * several places match, asks the global hook WybierzZListyRejestrow which one to take. Failures
 * shown to the user end in EAbort, and the tests read their text from komunikaty().
 */
#include "RejestryPeer.h"
#include "mail/woxChilkat.h"
#include "registers/woxKodyPocztowe.h"

#include <QJsonObject>

#include <QUrlQuery>

using rejestrytest::RejestryPeer;

namespace {

class KodyPeer : public RejestryPeer {
protected:
    // Returns the form of the last request, or an empty query when none was sent. QUrlQuery leaves
    // a plus as it is, so the pluses that stand for blanks are turned back first; a real plus
    // travels as %2B and is not touched.
    QUrlQuery ostatniFormularz() const
    {
        const auto r = requests();
        QString body = r.isEmpty() ? QString() : r.last().value(QStringLiteral("body")).toString();
        return QUrlQuery(body.replace(QLatin1Char('+'), QLatin1Char(' ')));
    }
};

} // namespace

TEST(KodyPocztowe, HostOfAnAddress)
{
    struct Case {
        const char* url;
        const char* host;
    } cases[] = {{"https://www.Example.PL/a/b?x=1", "example.pl"}, {"http://host.pl?x=/y", "host.pl"},
                 {"www.a.pl/b", "a.pl"}, {"ftp://x.pl/y", "ftp:"}};
    for (const Case& c : cases)
        EXPECT_EQ(HostAdresu(QString::fromLatin1(c.url)), QString::fromLatin1(c.host)) << c.url;
}

TEST_F(KodyPeer, ByPostcodeTakesTheTownWithoutTildeAndParentheses)
{
    TKodPocztowy k;
    SzukajWgKodu(QStringLiteral("00-001"), true, k);
    ASSERT_TRUE(k.Znaleziono);
    EXPECT_EQ(k.Miasto, QStringLiteral("Warszawa"));
    EXPECT_EQ(k.Kod, QStringLiteral("00-001"));
    EXPECT_EQ(k.Teryt, QStringLiteral("1465011"));
    EXPECT_EQ(k.Pole4, QStringLiteral("ul. Prosta"));
    EXPECT_EQ(k.Powiat, QStringLiteral("Warszawa"));
    EXPECT_EQ(k.Wojewodztwo, QStringLiteral("mazowieckie"));
    EXPECT_EQ(k.Odpowiedz.Status, 255);

    const auto r = requests().last();
    EXPECT_EQ(r.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_TRUE(r.value(QStringLiteral("headers")).toObject().value(QStringLiteral("user-agent")).toString().startsWith(
        QLatin1String("Mozilla/5.0")));
    const QString body = r.value(QStringLiteral("body")).toString();
    // The names are taken from the raw body because their order is compared as well as their
    // presence.
    QStringList names;
    for (const QString& p : body.split(QLatin1Char('&')))
        names << p.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("prog"), QStringLiteral("czas"), QStringLiteral("teryt"), QStringLiteral("szukkod"),
                                  QStringLiteral("ignorujwsie"), QStringLiteral("id"), QStringLiteral("app"), QStringLiteral("ver"),
                                  QStringLiteral("yy"), QStringLiteral("mm"), QStringLiteral("dd"), QStringLiteral("windows"),
                                  QStringLiteral("instalacja")}));
    const QUrlQuery f = ostatniFormularz();
    EXPECT_EQ(f.queryItemValue(QStringLiteral("szukkod")), QStringLiteral("00-001"));
    // The peer runs on a fixed clock, 15 June 2026 at 14:00, which is why the date fields can be
    // compared with constants.
    EXPECT_EQ(f.queryItemValue(QStringLiteral("czas"), QUrl::FullyDecoded), QStringLiteral("15-06-2026 14:00"));
    EXPECT_EQ(f.queryItemValue(QStringLiteral("yy")), QStringLiteral("2026"));

    // five characters are not asked
    const int ile = int(requests().size());
    // A code of the wrong length comes back without EAbort even with true as the second argument,
    // and the old result in k no longer counts as found.
    SzukajWgKodu(QStringLiteral("00001"), true, k);
    EXPECT_FALSE(k.Znaleziono);
    EXPECT_EQ(requests().size(), ile);
}

TEST_F(KodyPeer, SeveralResultsAreChosenAndErrorsAreShownOnlyWhenAsked)
{
    QStringList pokazane;
    // The lambda holds pokazane by reference, so the hook may be called only while this test runs.
    // Returning 1 picks the second line, counted from 0, hence Rudzica and not Jasienica.
    WybierzZListyRejestrow = [&](const QStringList& items, const QString& caption, const QString&) {
        pokazane = items;
        EXPECT_EQ(caption, QStringLiteral("Wyników było więcej, wybierz właściwy"));
        return 1;
    };
    TKodPocztowy k;
    SzukajWgKodu(QStringLiteral("43-385"), true, k);
    ASSERT_EQ(pokazane.size(), 2);   // the TERYT lines are no results
    EXPECT_EQ(pokazane[0], QStringLiteral("43-385 - <b>Jasienica</b> wieś - bielski, śląskie"));
    EXPECT_EQ(k.Miasto, QStringLiteral("Rudzica"));
    EXPECT_EQ(k.Teryt, QStringLiteral("1402043"));

    // The second argument decides how a failure is told: false keeps silent and just leaves
    // Znaleziono false, true shows the message and throws. The silent call comes first so that
    // komunikaty() can be tested as empty.
    SzukajWgKodu(QStringLiteral("11-111"), false, k);
    EXPECT_FALSE(k.Znaleziono);
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_THROW(SzukajWgKodu(QStringLiteral("11-111"), true, k), EAbort);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Niestety, nie rozpoznano tego kodu pocztowego.")));
    EXPECT_THROW(SzukajWgKodu(QStringLiteral("99-999"), true, k), EAbort);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Format odpowiedzi z serwera nie jest prawidłowy.")));
}

TEST_F(KodyPeer, ByAddressFillsCodeCountyAndVoivodeship)
{
    TKodPocztowy k;
    SzukajWgAdresu(QStringLiteral("Warszawa"), QStringLiteral("Prosta"), QString(), k);
    ASSERT_TRUE(k.Znaleziono);
    EXPECT_EQ(k.Kod, QStringLiteral("00-001"));
    EXPECT_EQ(k.Miasto, QStringLiteral("Warszawa"));
    EXPECT_EQ(k.Powiat, QStringLiteral("Warszawa"));
    EXPECT_EQ(k.Wojewodztwo, QStringLiteral("mazowieckie"));
    EXPECT_TRUE(ostatniFormularz().hasQueryItem(QStringLiteral("nr")));   // sent, empty

    // five fields: the town is the fourth, or the fifth when the fourth is empty
    WybierzZListyRejestrow = [](const QStringList&, const QString&, const QString&) { return 1; };
    SzukajWgAdresu(QStringLiteral("Jasienica"), QStringLiteral("Polna & Długa"), QStringLiteral("5"), k);
    EXPECT_EQ(k.Miasto, QStringLiteral("Rudzica"));
    EXPECT_EQ(k.Kod, QStringLiteral("43-386"));
    // a value with "&" stays one value
    EXPECT_EQ(ostatniFormularz().queryItemValue(QStringLiteral("ulica"), QUrl::FullyDecoded), QStringLiteral("Polna & Długa"));

    // Town and street are both needed, while the house number may be empty, as in the first lookup
    // of this test.
    EXPECT_THROW(SzukajWgAdresu(QStringLiteral("Warszawa"), QString(), QStringLiteral("1"), k), EAbort);
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Trzeba podać nazwę miejscowości oraz ulicy. Zalecamy także podanie numeru domu."));
    EXPECT_THROW(SzukajWgAdresu(QStringLiteral("Kraków"), QStringLiteral("Nowa"), QStringLiteral("1"), k), EAbort);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Niestety, nie znaleziono kodu pocztowego dla adresu.")));
}

// A service that does not answer: leaving a postcode field says the answer is not valid, so the
// user knows why no town comes back.
TEST_F(KodyPeer, AnUnreachableServiceIsReported)
{
    bezSerwera(SerwisKody);
    TKodPocztowy k;
    EXPECT_THROW(SzukajWgKodu(QStringLiteral("00-001"), true, k), EAbort);
    EXPECT_FALSE(k.Znaleziono);
    ASSERT_FALSE(komunikaty().isEmpty());
    // No answer is treated like an unreadable one, so the message opens with the same words as for
    // 99-999.
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Format odpowiedzi z serwera nie jest prawidłowy."));

}

// The service is told which program asks: its name, version and its own web page.
TEST_F(KodyPeer, TheUserAgentNamesTheProgramsWebPage)
{
    ChilkatHooks.WebId = [] { return QStringLiteral("woxvelto"); };
    TKodPocztowy k;
    SzukajWgKodu(QStringLiteral("00-001"), true, k);
    // The hook is global, so it is taken off before the first ASSERT, which could leave the test
    // early and let the hook reach later tests.
    ChilkatHooks.WebId = nullptr;
    ASSERT_FALSE(requests().isEmpty());
    const QString agent = requests().last().value(QStringLiteral("headers")).toObject().value(QStringLiteral("user-agent")).toString();
    EXPECT_TRUE(agent.startsWith(QStringLiteral("Mozilla/5.0"))) << agent.toStdString();
    EXPECT_TRUE(agent.endsWith(QStringLiteral(" https://ruviro.pl/woxvelto"))) << agent.toStdString();
}
