// The KSeF ban text and the EU format of a party record.
#include "core/woxDane.h"
#include "platform/Clock.h"
#include "registers/algoKSEF.h"
#include "registers/algoPodatkowe.h"

#include <gtest/gtest.h>

namespace {

TksefBan banUntil(const QDateTime& end, qint64 seconds)
{
    TksefBan b;
    b.Aktywny = true;
    b.Sekundy = seconds;
    b.Koniec = QDateTimeToDateTime(end);
    b.Opis = QStringLiteral("Too Many Requests 429 Przekroczono limit");
    b.IdSrodowiska = QStringLiteral("TEST");
    b.OpisAPI = QStringLiteral("Pobranie faktury");
    return b;
}

} // namespace

TEST(TekstBanaKSEF, LinesOfAnActiveAndAnEndedBan)
{
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0, 0));
    platform::Clock::setFixed(now);
    const QString active = TekstBanaKSEF(banUntil(now.addSecs(2), 2));
    EXPECT_TRUE(active.startsWith(QStringLiteral("Ban na KSEF TEST\r\n2 sekundy na API: Pobranie faktury\r\n"
                                                 "Too Many Requests 429 Przekroczono limit\r\n"
                                                 "Koniec bana: 02-03-2026 10:00:02 · ")))
        << active.toStdString();
    EXPECT_FALSE(active.contains(QStringLiteral("po banie")));

    const QString ended = TekstBanaKSEF(banUntil(now.addSecs(-5), 1));
    EXPECT_TRUE(ended.contains(QStringLiteral("1 sekunda na API:"))) << ended.toStdString();
    EXPECT_TRUE(ended.endsWith(QStringLiteral("\r\nWygląda na to, że już po banie - ale zwolnij.")));

    TksefBan inactive = banUntil(now, 5);
    inactive.Aktywny = false;
    EXPECT_EQ(TekstBanaKSEF(inactive), QString());
    platform::Clock::reset();
}

TEST(FormatUEDanych, FromThePartyRecord)
{
    TDane d;
    d.SetNIP(QStringLiteral("DE123456789"));
    const TFormatUE de = FormatUEDanych(d);
    EXPECT_TRUE(de.Znaleziony);
    EXPECT_EQ(de.Kod, QStringLiteral("DE"));
    EXPECT_EQ(de.Numer, QStringLiteral("123456789"));

    d.SetNIP(QStringLiteral("8567346215"));
    const TFormatUE pl = FormatUEDanych(d);
    EXPECT_TRUE(pl.Znaleziony);
    EXPECT_EQ(pl.Kod, QStringLiteral("PL"));
    EXPECT_EQ(pl.Numer, QStringLiteral("8567346215"));
}
