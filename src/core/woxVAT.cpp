#include "core/woxVAT.h"

#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"

namespace {

constexpr int64_t kHundredPercent = 100 * Currency::Scale;

bool vatSameText(const QString& a, const char* b)
{
    return QString::compare(a, QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

bool vatIsCode(Currency rate, int code) { return rate == Currency::fromInt(code); }

bool vatIsPoland(const QString& name) { return vatSameText(name, "Polska"); }

} // namespace

QString VatRateText(Currency Rate)
{
    static const struct { int code; const char* text; } codes[] = {
        {100, "ZW."}, {101, "-"}, {-100, ""}, {-101, ""}, {-6, "FPPRS"}, {-5, "WDT"},
        {-4, "odwr.obc."}, {-3, "marża"}, {-2, "nie podl."}, {-1, "zw."}};
    if (Rate < Currency::fromInt(-4) && !vatIsCode(Rate, -5) && !vatIsCode(Rate, -6) && !vatIsCode(Rate, -100)
        && !vatIsCode(Rate, -101))
        return QStringLiteral("-");
    // A code read back through a float (a stored 99.9999 or -0.9999) still names its case.
    const int64_t whole = RoundHalfUp(Rate);
    for (const auto& c : codes)
        if (whole == c.code)
            return QString::fromUtf8(c.text);
    if (Rate.units() % Currency::Scale == 0)
        return QString::number(Rate.units() / Currency::Scale) + QLatin1Char('%');
    return FormatAmount(Rate, 2, false) + QLatin1Char('%');
}

Currency VatRateFromText(const QString& S, Currency Default)
{
    if (S.isEmpty())
        return Currency::fromInt(23);
    if (S == QLatin1String("0 KR") || S == QLatin1String("0 WDT") || S == QLatin1String("0 EX"))
        return Currency();
    if (IsMoneyTextSafe(S))
        return StrToMoneyDef(S, Currency::fromInt(23));
    if (S.endsWith(QLatin1Char('%'))) {
        const QString bare = S.chopped(1);
        if (IsMoneyTextSafe(bare))
            return StrToMoneyDef(bare, Currency::fromInt(23));
    }
    if (S.contains(QStringLiteral("zw"), Qt::CaseInsensitive))
        return Currency::fromInt(-1);
    for (const char* np : {"np", "np.", "np I", "np II"})
        if (vatSameText(S, np))
            return Currency::fromInt(-2);
    if (vatSameText(S, "marża"))
        return Currency::fromInt(-3);
    for (const char* oo : {"złom", "odwr.obc.", "oo"})
        if (vatSameText(S, oo))
            return Currency::fromInt(-4);
    if (vatSameText(S, "FPPRS"))
        return Currency::fromInt(-6);
    return Default;
}

bool IsVatRateText(const QString& S)
{
    const Currency sentinel = Currency::fromUnits(-1234567800);
    return VatRateFromText(S, sentinel) != sentinel;
}

QChar FiscalVatLetter(bool RaiseUnknown, Currency Rate)
{
    if (vatIsCode(Rate, 23) || vatIsCode(Rate, 22))
        return QLatin1Char('A');
    if (vatIsCode(Rate, 8) || vatIsCode(Rate, 7))
        return QLatin1Char('B');
    if (vatIsCode(Rate, 5) || vatIsCode(Rate, 3))
        return QLatin1Char('C');
    if (Rate.isZero())
        return QLatin1Char('D');
    if (Rate < Currency())
        return QLatin1Char('E');
    if (RaiseUnknown)
        throw Exception(QStringLiteral("Nie rozpoznałem stawki VAT %1 do fiskalizacji!").arg(VatRateText(Rate)));
    return QLatin1Char('G');
}

QStringList VatRatesDictionaryEntries()
{
    return {QStringLiteral("23%=Stawka podstawowa (A)"), QStringLiteral("8%=Stawka obniżona (B)"),
            QStringLiteral("5%=Stawka obniżona (C)"), QStringLiteral("0%=Stawka obniżona (D)"),
            // the exemption by its name: the rate edit reads "zw" as the exempt code
            QStringLiteral("zw=zwolnienie od podatku (E)")};
}

TKlasyfikacja* VatRatesDictionary()
{
    static std::unique_ptr<TKlasyfikacja> rates;
    if (!rates) {
        rates = std::make_unique<TKlasyfikacja>(2, nullptr);
        TListaSlownik* list = rates->ListaSlownika();
        for (const QString& entry : VatRatesDictionaryEntries())
            list->Add(entry);
    }
    return rates.get();
}

Currency LessPercent(bool Round, Currency Percent, Currency Amount)
{
    if (Amount.isZero())
        return Currency();
    // A damaged rate out of range ends in the amounts' own range error, not a wrapped difference.
    const Currency reszta = Currency::fromUnits(kHundredPercent) - Percent;
    const Currency v = Currency::fromUnits(RoundedMulDiv(Amount.units(), reszta.units(), kHundredPercent));
    return Round ? RoundMoney(v) : v;
}

Currency PercentOf(bool Round, Currency Rate, Currency Amount)
{
    if (Rate <= Currency())
        return Currency();
    const Currency v = Currency::fromUnits(RoundedMulDiv(Amount.units(), Rate.units(), kHundredPercent));
    return Round ? RoundMoney(v) : v;
}

Currency VatFromGross(bool Round, Currency Rate, Currency Gross)
{
    if (Rate <= Currency())
        return Currency();
    const Currency v = Currency::fromUnits(RoundedMulDiv(Gross.units(), Rate.units(), kHundredPercent + Rate.units()));
    return Round ? RoundMoney(v) : v;
}

Currency GrossFromNet(bool Round, Currency Rate, Currency Net)
{
    return Rate > Currency() ? Net + PercentOf(Round, Rate, Net) : Net;
}

Currency NetFromGross(bool Round, Currency Rate, Currency Gross)
{
    return Rate > Currency() ? Gross - VatFromGross(Round, Rate, Gross) : Gross;
}

const QStringList& EUCountryNames()
{
    static const QStringList names = {
        QStringLiteral("AUSTRIA"), QStringLiteral("BELGIA"), QStringLiteral("BUŁGARIA"),
        QStringLiteral("CHORWACJA"), QStringLiteral("CYPR"), QStringLiteral("CZECHY"),
        QStringLiteral("DANIA"), QStringLiteral("ESTONIA"), QStringLiteral("FINLANDIA"),
        QStringLiteral("FRANCJA"), QStringLiteral("GRECJA"), QStringLiteral("HISZPANIA"),
        QStringLiteral("HOLANDIA"), QStringLiteral("IRLANDIA"), QStringLiteral("LITWA"),
        QStringLiteral("LUKSEMBURG"), QStringLiteral("ŁOTWA"), QStringLiteral("MALTA"),
        QStringLiteral("NIEMCY"), QStringLiteral("PORTUGALIA"), QStringLiteral("RUMUNIA"),
        QStringLiteral("SŁOWACJA"), QStringLiteral("SŁOWENIA"), QStringLiteral("SZWECJA"),
        QStringLiteral("WĘGRY"), QStringLiteral("WŁOCHY")};
    return names;
}

bool IsEUCountryName(const QString& Name)
{
    if (vatIsPoland(Name))
        return false;
    return EUCountryNames().contains(Name, Qt::CaseInsensitive);
}

bool IsNonEUForeignCountry(const QString& Name)
{
    return !Name.isEmpty() && !vatIsPoland(Name) && !EUCountryNames().contains(Name, Qt::CaseInsensitive);
}
