/*
 * Answers for a KSeF rate kind from one fixed table, and works out the kind of a line from its
 * identifier and VAT rate. Every lookup by kind goes through one getter that checks the bounds, so
 * a number outside the table gives the unrecognised row. The table, the enum in the header and the
 * list of names share one order, and a change to one must be made to all three.
 */
#include "warehouse/goods/woxDef_StawkiKSEF.h"

#include <QStringList>

namespace {

struct StawkaKsefWiersz {
    const char* kod;
    // Empty for the numeric kinds, which are known by their rate alone.
    const char* kodSpecjalny;
    const char* nazwa;
    const char* polaFA;
    int stawka;
    int dawna;
};

// -100 marks a kind without a fixed rate (the 0 % kinds and OSS).
const StawkaKsefWiersz stawkiKsef[LiczbaStawekKSEF] = {
    {"", "", "- nierozpoznana stawka KSEF", "- nierozpoznana stawka KSEF", -100, -100},
    {"23", "", "23%", "P_13_1, P_14_1, P_14_1W", 23, 22},
    {"8", "", "8%", "P_13_2, P_14_2, P_14_2W", 8, 7},
    {"5", "", "5%", "P_13_3, P_14_3, P_14_3W", 5, 3},
    {"4", "", "4% ryczałt taksówki", "P_13_4, P_14_4, P_14_4W", 4, -100},
    {"0 KR", "0 KR", "0% krajowe", "P_13_6_1", -100, -100},
    {"0 WDT", "0 WDT", "0% WDT UE", "P_13_6_2", -100, -100},
    {"0 EX", "0 EX", "0% eksport poza UE", "P_13_6_3", -100, -100},
    {"zw", "zw", "zwolniona", "P_13_7", -1, -100},
    {"np I", "np I", "usługi poza UE", "P_13_8", -2, -100},
    {"np II", "np II", "usługi w UE", "P_13_9", -2, -100},
    {"oo", "oo", "odwrotne obciążenie krajowe", "P_13_10", -4, -100},
    {"OSS", "OSS", "procedura OSS w stawce innego kraju UE", "P_12_XII", -100, -100},
};

const StawkaKsefWiersz& wierszKsef(int kind)
{
    return stawkiKsef[kind >= 1 && kind < LiczbaStawekKSEF ? kind : 0];
}

} // namespace

QString TStawkaKSEF::Kod(int Kind) { return QString::fromUtf8(wierszKsef(Kind).kod); }
QString TStawkaKSEF::KodSpecjalny(int Kind) { return QString::fromUtf8(wierszKsef(Kind).kodSpecjalny); }
QString TStawkaKSEF::Nazwa(int Kind) { return QString::fromUtf8(wierszKsef(Kind).nazwa); }
QString TStawkaKSEF::PolaFA(int Kind) { return QString::fromUtf8(wierszKsef(Kind).polaFA); }
Currency TStawkaKSEF::Stawka(int Kind) { return Currency::fromInt(wierszKsef(Kind).stawka); }
Currency TStawkaKSEF::StawkaDawna(int Kind) { return Currency::fromInt(wierszKsef(Kind).dawna); }

TTypStawkiKSEF TStawkaKSEF::Rozpoznaj(const QString& Code, Currency Rate)
{
    if (!Code.isEmpty()) {
        // The numeric kinds have no special code and are passed over, so an identifier "23"
        // matches nothing and ends as sk_, whatever the rate.
        for (int k = 1; k < LiczbaStawekKSEF; ++k)
            if (stawkiKsef[k].kodSpecjalny[0] && Code == QString::fromUtf8(stawkiKsef[k].kodSpecjalny))
                return TTypStawkiKSEF(k);
        return sk_;
    }
    if (Rate <= Currency())
        return sk_;
    // The current and the former rate lead to one kind: 7 misses both rates of the first row, then
    // meets the former rate of the second and gives sk8_7. The -100 entries cannot match, as Rate
    // is above zero here.
    for (int k = sk23_22; k <= sk4_taxi; ++k)
        if (Rate == Stawka(k) || Rate == StawkaDawna(k))
            return TTypStawkiKSEF(k);
    // A rate of no Polish kind (10 %, 19 %) stays unrecognised, so the e-invoice sums report
    // the line instead of filing it under 23 %.
    return sk_;
}

QStringList TStawkaKSEF::NazwyRodzajow()
{
    return {QStringLiteral("sk_"), QStringLiteral("sk23_22"), QStringLiteral("sk8_7"), QStringLiteral("sk5_3"),
            QStringLiteral("sk4_taxi"), QStringLiteral("sk0_KR"), QStringLiteral("sk0_WDT"), QStringLiteral("sk0_EX"),
            QStringLiteral("skZwolniony"), QStringLiteral("skNp1_UslugiPozaUE"), QStringLiteral("skNp2_UslugiUE"),
            QStringLiteral("skOdwrotneKraj"), QStringLiteral("skOSS")};
}
