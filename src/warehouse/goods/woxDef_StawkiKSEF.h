#pragma once
// The KSeF rate kinds: the rate groups the e-invoice system sums an invoice by (standard rates
// with their former values, the taxi flat rate, three kinds of 0 %, exemption, supplies outside
// Polish taxation, domestic reverse charge, OSS). Kept with the goods record because every
// line recognises its own kind; the per-document sums over these kinds join them in the KSeF
// document model.
#include "core/woxTypes.h"

#include <QString>

enum TTypStawkiKSEF : quint8 {
    sk_,
    sk23_22,
    sk8_7,
    sk5_3,
    sk4_taxi,
    sk0_KR,
    sk0_WDT,
    sk0_EX,
    skZwolniony,
    skNp1_UslugiPozaUE,
    skNp2_UslugiUE,
    skOdwrotneKraj,
    skOSS,
};
inline constexpr int LiczbaStawekKSEF = skOSS + 1;

// Any kind outside 1..12 answers as kind 0 in every column.
struct TStawkaKSEF {
    static QString Kod(int Kind);
    static QString KodSpecjalny(int Kind);
    static QString Nazwa(int Kind);
    static QString PolaFA(int Kind);
    static Currency Stawka(int Kind);
    static Currency StawkaDawna(int Kind);
    // The kind of a line from its technical identifier and its VAT rate: an identifier decides
    // alone (exact special code, else 0); without one a positive rate picks the first of kinds
    // 1..4 by rate or former rate.
    static TTypStawkiKSEF Rozpoznaj(const QString& Code, Currency Rate);
    static QStringList NazwyRodzajow();
};
