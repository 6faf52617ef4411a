/*
 * Computes interest for late payment day by day, using a rates table that is read once from a
 * program resource. The computation first builds a balance for each day from the amount, further
 * receivables and payments, cuts the period where the debt is paid off, then charges each
 * remaining day on the previous day's balance and rounds the total at the end. Invoice interest
 * takes the same path after the invoice's payments are gathered. The result is a record that can
 * be shown as a text table or streamed; when the dates do not allow a computation, its OK flag is
 * not set and its description says why.
 */
#include "finance/woxKalkulatorOdsetkowy.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxWplaty.h"
#include "finance/woxPlatnosciKarta.h"
#include "store/WoxList.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>

WOX_DEFINE_CLASS(T_ObliczeniaOdsetek,
    WOX_GENERIC_BOOL(OK, 0),
    WOX_GENERIC_CURRENCY(Kwota, 0),
    WOX_GENERIC_CURRENCY(Odsetki, 2),
    WOX_GENERIC_INTEGER(_Rodzaj, 0),
    WOX_GENERIC_INTEGER(Dni, 1),
    WOX_GENERIC_DATE(DataOd, 0),
    WOX_GENERIC_DATE(DataDo, 1),
    WOX_GENERIC_STRING(Opis, 0))
WOX_DEFINE_CLASS(TObliczeniaOdsetek)

namespace {

const QString crlfOdsetek = QStringLiteral("\r\n");

Currency procentOdsetek(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Tabela stawek odsetek jest uszkodzona: ") + t);
    return Currency::fromDouble(v);
}

// A missing resource or one bad row throws, so a partly read table is never returned.
TStawkiOdsetek wczytajStawkiOdsetek()
{
    TStawkiOdsetek tabela;
    QFile f(QStringLiteral(":/finance/stawki_odsetek.csv"));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Brak tabeli stawek odsetek w programie."));
    const QStringList linie = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& l : linie) {
        // Trimming also drops the carriage return, so files with either kind of line ending are
        // read alike. Blank lines and lines starting with # are skipped.
        const QString t = l.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = t.split(QLatin1Char(';'));
        const QDate d = QDate::fromString(p.value(0), Qt::ISODate);
        if (p.size() != 5 || !d.isValid())
            throw Exception(QStringLiteral("Tabela stawek odsetek jest uszkodzona: ") + t);
        // Columns run: start date, reference, civil, commercial and tax rate. Rows are stored in
        // file order, and the lookups need them ascending by date. Zeros in the last three columns
        // ask for those rates to be derived from the reference rate.
        DodajStawkeOdsetek(tabela, QDateToDateTime(d), procentOdsetek(p[1]), procentOdsetek(p[2]), procentOdsetek(p[3]),
                           procentOdsetek(p[4]));
    }
    return tabela;
}

// Dates are compared as whole days: the floor drops the time of day, so a payment at 15:00 belongs
// to the same day as one at 8:00.
qint64 dzienOdsetek(TDateTime d) { return qint64(std::floor(d)); }

int rokDnia(TDateTime d) { return DateTimeToQDate(d).year(); }

Currency zaokraglijDoZlotych(Currency kwota) { return Currency::fromInt(RoundHalfUp(kwota)); }

// True for any fraction of a zloty. Currency counts ten-thousandths, so 100.00 is 1000000 units
// with remainder 0, while 100.01 leaves 100.
bool maGrosze(Currency kwota) { return kwota.units() % Currency::Scale != 0; }

} // namespace

namespace {

// The rates are those the law sets for late payment, so a note charges what may be claimed: civil
// reference + 5.5 (art. 481 § 2 KC), commercial reference + 8, + 10 from 2020 (art. 4 pkt 3 of the
// late-payment act), not the lower capital rates.
// From 2016 the statutory rates follow the NBP reference rate; commercial interest takes the rate
// in force on the first day of its half-year (1 January, 1 July) for the whole half-year.
const TDateTime odsetkiOd2016 = EncodeDateTime(2016, 1, 1);
const TDateTime odsetkiOd2020 = EncodeDateTime(2020, 1, 1);

// For example, 15 September 2021 gives 1 July 2021 and 30 June 2021 gives 1 January 2021.
TDateTime poczatekPolrocza(TDateTime dzien)
{
    const QDate d = DateTimeToQDate(dzien);
    return QDateToDateTime(QDate(d.year(), d.month() <= 6 ? 1 : 7, 1));
}

Currency referencyjnaNaDzien(const TStawkiOdsetek& tabela, TDateTime dzien)
{
    // The last row starting on or before the day wins. The loop does not stop early, so it depends
    // on ascending rows; a day before the first row gets zero.
    Currency r;
    for (const TStawkaOdsetek& s : tabela)
        if (dzienOdsetek(s.Od) <= dzienOdsetek(dzien))
            r = s.Referencyjna;
    return r;
}

Currency handloweNaDzien(const TStawkiOdsetek& tabela, TDateTime dzien)
{
    // The margin is chosen by the day itself, the reference rate by the first day of its
    // half-year. With a reference of 1.50 on 1 January 2020, a day in March 2020 gets 11.50, even
    // if the reference changed in between.
    const Currency marza = Currency::fromInt(dzienOdsetek(dzien) < dzienOdsetek(odsetkiOd2020) ? 8 : 10);
    return referencyjnaNaDzien(tabela, poczatekPolrocza(dzien)) + marza;
}

} // namespace

void DodajStawkeOdsetek(TStawkiOdsetek& tabela, TDateTime od, Currency referencyjna, Currency ustawowe,
                        Currency handlowe, Currency podatkowe)
{
    TStawkaOdsetek s;
    s.Od = od;
    s.Referencyjna = referencyjna;
    // The lombard rate is the reference plus 0.50, but a zero reference keeps it at zero.
    s.Lombardowa = referencyjna.isZero() ? Currency() : referencyjna + Currency::fromUnits(5000);
    // Decided before the rates below are overwritten, because it is needed again after the row is
    // stored. A single non-zero rate among the three means that they are taken as given. A derived
    // row with reference 5.75 gets lombard 6.25, civil 11.25 and tax 2 * 6.25 + 2 = 14.50; with
    // reference 0.10 the tax formula gives 3.20 and the floor raises it to 8.
    const bool wyliczane = ustawowe.isZero() && handlowe.isZero() && podatkowe.isZero();
    if (wyliczane) {
        // late-payment interest of the civil code, not the lower capital interest (reference + 3.5)
        ustawowe = referencyjna + Currency::fromUnits(55000);
        podatkowe = std::max(s.Lombardowa * 2 + Currency::fromInt(2), Currency::fromInt(8));
    }
    s.Ustawowe = ustawowe;
    s.Handlowe = handlowe;
    s.Podatkowe = podatkowe;
    tabela.push_back(s);
    // This must follow push_back: a row that starts on 1 January or 1 July is itself the one its
    // half-year's commercial rate is read from.
    if (wyliczane)
        tabela.back().Handlowe = handloweNaDzien(tabela, od);
}

const TStawkiOdsetek& StawkiOdsetek()
{
    // Loaded on first use and kept for the life of the program. If loading throws, the static
    // stays uninitialised and the next call tries again.
    static const TStawkiOdsetek tabela = wczytajStawkiOdsetek();
    return tabela;
}

TStawkaOdsetek StawkaNaDzien(TDateTime dzien)
{
    const TStawkiOdsetek& tabela = StawkiOdsetek();
    // A day before the first row returns this default row. From 2016 on, the commercial rate found
    // in the row is replaced by the computed one, so the stored value matters for earlier days.
    TStawkaOdsetek wynik;
    for (const TStawkaOdsetek& s : tabela)
        if (dzienOdsetek(s.Od) <= dzienOdsetek(dzien))
            wynik = s;
    // a day past the table's last row still takes its half-year's commercial rate
    if (wynik.Od != 0 && dzienOdsetek(dzien) >= dzienOdsetek(odsetkiOd2016))
        wynik.Handlowe = handloweNaDzien(tabela, dzien);
    return wynik;
}

QString NazwaRodzajuOdsetek(TRodzajOdsetek rodzaj)
{
    switch (rodzaj) {
    case odPodatkowe: return QStringLiteral("podatkowe");
    case odPodatkowe50: return QStringLiteral("podatkowe obniżone 50%");
    case odPodatkowe150: return QStringLiteral("podatkowe podwyższone 150%");
    case odCywilne: return QStringLiteral("ustawowe cywilne");
    case odHandlowe: return QStringLiteral("ustawowe w transakcjach handlowych");
    }
    return QString();
}

// The three tax kinds share one daily rate and the tax rounding rules; the 50% and 150% variants
// differ by a multiplier applied to the final sum.
bool OdsetkiPodatkowe(TRodzajOdsetek rodzaj) { return rodzaj == odPodatkowe || rodzaj == odPodatkowe50 || rodzaj == odPodatkowe150; }

// ---- computation ----

TObliczeniaOdsetek* TKalkulatorOdsetkowy::Oblicz(TwoxSimpleObject* wlasciciel, TRodzajOdsetek rodzaj, Currency kwota,
                                                 TDateTime termin, TDateTime doDnia, bool szczegoly,
                                                 const TwoxObjectList* pozycje, bool zaokraglijDoZlotychFlag)
{
    // The caller receives the record on the early returns too, never null. The wrappers that need
    // just the amount pass no owner and delete it themselves.
    auto* w = new TObliczeniaOdsetek(0, wlasciciel);
    if (doDnia == 0)
        doDnia = Date();
    // The due day itself bears no interest, so the to-date must fall on a later day. Times are
    // ignored: a due date and a to-date on the same day are rejected here.
    if (termin == 0 || dzienOdsetek(termin) >= dzienOdsetek(doDnia)) {
        w->SetOpis(QStringLiteral("Termin płatności jest nieprawidłowy."));
        return w;
    }
    QStringList opis;
    opis << JoinScalarValues({QStringLiteral("Kwota należności:"), ZlotyText(false, kwota)})
         << JoinScalarValues({QStringLiteral("Termin płatności:"), DateTimeText(0, termin)});
    const bool podatkowe = OdsetkiPodatkowe(rodzaj);
    if (podatkowe) {
        if (maGrosze(kwota)) {
            // Without the flag the amount keeps its grosze and the description merely advises
            // rounding; with it, the rounded amount becomes the base for everything below.
            if (zaokraglijDoZlotychFlag) {
                opis << JoinScalarValues({QStringLiteral("Kwota zobowiązania"), ZlotyText(false, kwota),
                                          QStringLiteral("została zaokrąglona do pełnych złotych.")});
                kwota = zaokraglijDoZlotych(kwota);
            } else {
                opis << QStringLiteral("Kwota zobowiązania powinna być zaokrąglona do pełnych złotych.");
            }
        }
        // A due date on a day off is only pointed out in the description; the computation goes on
        // from the date given.
        if (!IsWorkingDay(termin))
            opis << JoinScalarValues({QStringLiteral("Jeśli termin płatności wypada w dzień wolny, przesuwa się go na kolejny dzień roboczy."),
                                      QStringLiteral("Termin płatności powinien być wskazany jako"),
                                      QString(DateTimeText(0, NextWorkingDay(false, termin)) + QLatin1Char('.'))});
    }
    w->SetKwota(kwota);
    w->SetDataOd(termin);
    w->SetDataDo(doDnia);
    // Counts the days after the due date up to and including the to-date: due 10 March, to 13
    // March gives 3, namely the 11th, 12th and 13th.
    qint64 dni = dzienOdsetek(doDnia) - dzienOdsetek(termin);
    w->SetDni(qint32(dni));
    if (dni <= 0) {
        w->SetOpis(QStringLiteral("Nieprawidłowa ilość dni zaległości."));
        return w;
    }
    const TDateTime start = double(dzienOdsetek(termin));
    // Index 0 is the day after the due date. start is a whole day, so the comparisons with floored
    // dates below are exact.
    auto dataDnia = [start](qint64 i) { return start + double(i + 1); };
    // Each day starts with the full amount; the positions then turn these values into balances at
    // the end of the day.
    w->Salda.assign(size_t(dni), kwota);
    w->Dzienne.clear();
    if (szczegoly)
        w->Dzienne.assign(size_t(dni), TOdsetkiDnia());

    Currency sumaNaleznosci, sumaWplat;
    // what was owed at the end of the due date: the first day's base, before that day's payments
    Currency saldoTerminu = kwota;
    int ilePozycji = 0;
    // Positions are applied in list order, and once a payment has shortened dni, the ones after it
    // work on the shorter period too. A null list means there are none.
    for (int p = 0; pozycje && p < pozycje->Count(); ++p) {
        T_WoxBaseObject* o = pozycje->GetItem(p);
        if (!o)
            continue;
        ++ilePozycji;
        if (auto* n = dynamic_cast<TNaleznosc*>(o)) {
            sumaNaleznosci += n->Kwota();
            // A position dated on or before the due date changes the due-date balance and each
            // later day. With 1000 owed and 300 paid two days early, saldoTerminu and the daily
            // balances are all 700.
            if (dzienOdsetek(n->Data()) <= dzienOdsetek(termin))
                saldoTerminu += n->Kwota();
            for (qint64 i = 0; i < dni; ++i)
                if (dataDnia(i) >= dzienOdsetek(n->Data())) {
                    w->Salda[size_t(i)] += n->Kwota();
                    if (szczegoly)
                        w->Dzienne[size_t(i)].Naleznosci += n->Kwota();
                }
        } else if (auto* wp = dynamic_cast<TWplata*>(o)) {
            sumaWplat += wp->Kwota();
            if (dzienOdsetek(wp->Data()) <= dzienOdsetek(termin))
                saldoTerminu -= wp->Kwota();
            for (qint64 i = 0; i < dni; ++i) {
                if (dataDnia(i) >= dzienOdsetek(wp->Data())) {
                    w->Salda[size_t(i)] -= wp->Kwota();
                    if (szczegoly)
                        w->Dzienne[size_t(i)].Wplaty += wp->Kwota();
                }
                // With 1000 due on 10 March and 1000 paid on the 13th, indexes 0 and 1 stay at
                // 1000 and index 2 drops to zero, so dni becomes 3. The break leaves later days
                // unadjusted, which is why they are cut off below.
                if (w->Salda[size_t(i)] <= Currency()) {
                    // the day the debt is paid off is the last day counted
                    dni = i + 1;
                    break;
                }
            }
        }
    }
    // A debt settled by the due date can still grow from a receivable dated later, so the days
    // still counted are checked as well before it is declared paid on time.
    const bool nicPozniej = std::all_of(w->Salda.begin(), w->Salda.begin() + dni, [](Currency c) { return c <= Currency(); });
    if (sumaWplat > Currency() && saldoTerminu <= Currency() && nicPozniej) {
        // paid by the due date: not a day late
        w->SetDni(0);
        w->Salda.clear();
        w->Dzienne.clear();
        w->SetOpis(QStringLiteral("Należność zapłacona w terminie - odsetki za zwłokę się nie należą."));
        return w;
    }
    // Keeps the vectors as long as the counted days and discards balances that the loop above
    // stopped adjusting.
    w->Salda.resize(size_t(dni));
    if (szczegoly)
        w->Dzienne.resize(size_t(dni));
    w->SetDni(qint32(dni));
    // a debt paid off before the to-date bears interest up to its payment day only
    if (dataDnia(dni - 1) < dzienOdsetek(doDnia)) {
        doDnia = dataDnia(dni - 1);
        w->SetDataDo(doDnia);
    }

    // Declared outside the loop, so a day with nothing owed shows the last charged rate in its
    // detail row, or zero if no day has been charged yet.
    Currency stawka;
    for (qint64 j = 0; j < dni; ++j) {
        // a payment bears interest on its own day and lowers the base from the next day on; the
        // first day's base is what was owed at the due date, so a day late is a day of interest
        const Currency baza = j == 0 ? saldoTerminu : w->Salda[size_t(j - 1)];
        double odsetkiDnia = 0;
        // an overpaid debt earns the debtor nothing back
        if (baza > Currency()) {
            const TDateTime dzien = dataDnia(j);
            const TStawkaOdsetek s = StawkaNaDzien(dzien);
            // Tax interest divides by 365 in any year. The civil and commercial kinds use 366 for
            // days in a leap year, judged by the day's own year, so a period across New Year may
            // mix both divisors.
            double rok = 365;
            if (rodzaj == odCywilne || rodzaj == odHandlowe) {
                stawka = rodzaj == odCywilne ? s.Ustawowe : s.Handlowe;
                rok = rokDnia(dzien) % 4 == 0 ? 366 : 365;
            } else {
                stawka = s.Podatkowe;
            }
            // 1000 at 11.25% in a 365-day year gives about 0.3082 a day.
            odsetkiDnia = stawka.toDouble() / 100.0 * baza.toDouble() / rok;
        }
        // The sum stays unrounded until the end. Ten days at 0.3082 make 3.08, whereas rounding
        // each day to 0.31 would give 3.10.
        w->SumaOdsetek += odsetkiDnia;
        if (szczegoly) {
            TOdsetkiDnia& r = w->Dzienne[size_t(j)];
            r.Dzien = dataDnia(j);
            r.Stawka = stawka;
            r.OdsetkiDnia = odsetkiDnia;
            r.Narastajaco = w->SumaOdsetek;
        }
    }
    // Applied to the total alone; the daily rows keep interest at the full tax rate.
    const double mnoznik = rodzaj == odPodatkowe50 ? 0.5 : (rodzaj == odPodatkowe150 ? 1.5 : 1.0);
    // Rounds to whole grosze, then converts them to units of one ten-thousandth: 0.92466 becomes
    // 92 grosze, or 9200 units, which is 0.92.
    Currency odsetki = Currency::fromUnits(RoundHalfUp(w->SumaOdsetek * mnoznik * 100.0) * 100);
    if (podatkowe) {
        const QString wyniosly = ZlotyText(false, odsetki) + QLatin1Char('.');
        // The limit is 8.70, tested on the sum after the multiplier and the rounding to grosze:
        // 8.70 is charged, 8.69 becomes zero.
        if (odsetki >= Currency::fromUnits(87000)) {
            // With the flag the stored interest is in whole zlotys. Without it the grosze stay and
            // the rounded figure appears in the description alone.
            if (zaokraglijDoZlotychFlag) {
                opis << JoinScalarValues({QStringLiteral("Odsetki wyniosły"), wyniosly,
                                          QStringLiteral("Odsetki zostały zaokrąglone do pełnych złotych.")});
                odsetki = zaokraglijDoZlotych(odsetki);
            } else {
                opis << JoinScalarValues({QStringLiteral("Odsetki wyniosły"), wyniosly,
                                          QStringLiteral("Odsetki podatkowe zaokrągla się do pełnych złotych."),
                                          QStringLiteral("Kwota odsetek po zaokrągleniu wyniesie"),
                                          QString(ZlotyText(false, zaokraglijDoZlotych(odsetki)) + QLatin1Char('.'))});
            }
        } else {
            opis << JoinScalarValues({QStringLiteral("Odsetki wyniosły"), wyniosly,
                                      QStringLiteral("Odsetek podatkowych poniżej 8.70 nie płaci się.")});
            odsetki = Currency();
        }
    }
    w->SetOdsetki(odsetki);
    // The collected lines become the description just when details are asked for. The total to pay
    // there uses the amount after any tax rounding, plus receivables, minus payments, plus
    // interest.
    if (szczegoly) {
        opis << JoinScalarValues({QStringLiteral("Odsetki"), NazwaRodzajuOdsetek(rodzaj), QStringLiteral("na dzień:"),
                                  DateTimeText(0, doDnia), QStringLiteral("wynoszą:")})
             << JoinScalarValues({QStringLiteral("Kwota odsetek:"), ZlotyText(false, odsetki)})
             << JoinScalarValues({QStringLiteral("Razem do zapłaty:"),
                                  ZlotyText(false, kwota + sumaNaleznosci - sumaWplat + odsetki)})
             << JoinScalarValues({QStringLiteral("Czas zaległości:"), qint64(dni),
                                  dni == 1 ? QStringLiteral("dzień.") : QStringLiteral("dni.")});
        if (ilePozycji > 0) {
            opis << JoinScalarValues({QStringLiteral("Uwzględniono"), ilePozycji,
                                      QStringLiteral("należności i wpłat cząstkowych.")})
                 << JoinScalarValues({QStringLiteral("Suma wpłat:"), ZlotyText(false, sumaWplat), QStringLiteral("·"),
                                      QStringLiteral("Suma należności:"), ZlotyText(false, sumaNaleznosci)});
        }
        w->SetOpis(opis.join(crlfOdsetek));
    }
    // Set at this single point, so OK tells a finished computation from the early returns,
    // including a debt paid on time.
    w->SetOK(true);
    return w;
}

Currency TKalkulatorOdsetkowy::KwotaOdsetek(TRodzajOdsetek rodzaj, bool szczegoly, Currency kwota, TDateTime termin,
                                            TDateTime doDnia, const TwoxObjectList* pozycje, bool zaokraglijDoZlotychFlag)
{
    // The temporary record is freed on return. If the computation stopped early, no interest was
    // set on it, so look at the record itself when the reason matters.
    std::unique_ptr<TObliczeniaOdsetek> o(Oblicz(nullptr, rodzaj, kwota, termin, doDnia, szczegoly, pozycje, zaokraglijDoZlotychFlag));
    return o->Odsetki();
}

TObliczeniaOdsetek* TKalkulatorOdsetkowy::ObliczDlaFaktury(TwoxSimpleObject* wlasciciel, TRodzajOdsetek rodzaj,
                                                           TFaktura* faktura, bool szczegoly)
{
    std::unique_ptr<TwoxTempList> wplaty(faktura->ZbierzWplaty(false));
    // card payments count as paid with their net amount, as the invoice counts them
    std::vector<std::unique_ptr<TWplata>> karty;
    TwoxTempList pozycje;
    for (int i = 0; i < wplaty->Count(); ++i) {
        T_WoxBaseObject* o = wplaty->GetItem(i);
        if (auto* k = dynamic_cast<TPlatnoscKarta*>(o)) {
            karty.emplace_back(TWplata::CreateZDanymi(0, nullptr, QString(), QString(), k->KwotaZaliczana(), k->DataOperacji(), true, false));
            o = karty.back().get();
        }
        pozycje.Add(o);
    }
    TObliczeniaOdsetek* o = Oblicz(wlasciciel, rodzaj, faktura->Brutto(), faktura->TerminPlatnosci(), Date(), szczegoly,
                                   &pozycje, false);
    // pozycje shares its pointers with karty and wplaty, so the lists are emptied before the
    // destructors run. The result keeps balances and sums, not these objects.
    pozycje.Oproznij();
    wplaty->Oproznij();
    return o;
}

Currency TKalkulatorOdsetkowy::OdsetkiFaktury(TRodzajOdsetek rodzaj, TFaktura* faktura, bool szczegoly)
{
    std::unique_ptr<TObliczeniaOdsetek> o(ObliczDlaFaktury(nullptr, rodzaj, faktura, szczegoly));
    return o->Odsetki();
}

// ---- the computation's own record ----

namespace {
QString dwieCyfryOdsetek(double v) { return QLocale(QLocale::Polish).toString(v, 'f', 2); }
} // namespace

QString TObliczeniaOdsetek::TabelaObliczen() const
{
    // Builds tab-separated lines that can be split into columns. The daily rows exist when the
    // computation was run with details; otherwise the summary, column headings and description
    // remain.
    const QString tab = QStringLiteral("\t");
    QStringList l;
    l << QStringLiteral("Podsumowanie obliczeń");
    l << QStringLiteral("Kwota należności:") + tab + MoneyText(true, Kwota());
    l << QStringLiteral("Odsetki należne:") + tab + dwieCyfryOdsetek(Odsetki().toDouble());
    l << QStringLiteral("Ilość dni:") + tab + QString::number(Dni());
    l << QStringLiteral("Odsetki naliczono od:") + tab + DateTimeText(0, DataOd());
    l << QStringLiteral("- do dnia:") + tab + DateTimeText(0, DataDo());
    l << QString();
    l << QStringList{QStringLiteral("data"), QStringLiteral("saldo"), QStringLiteral("stawka %"), QStringLiteral("odsetki"),
                     QStringLiteral("narastająco")}
             .join(tab);
    for (size_t i = 0; i < Dzienne.size(); ++i) {
        const TOdsetkiDnia& r = Dzienne[i];
        const QString data = DateTimeText(0, r.Dzien);
        if (!r.Naleznosci.isZero())
            l << data + tab + QStringLiteral("+ należność");
        if (!r.Wplaty.isZero())
            l << data + tab + QStringLiteral("- wpłata") + tab + MoneyText(true, r.Wplaty);
        QString stawka = QString::number(r.Stawka.toDouble(), 'f', 4);
        // Trims trailing zeros and then a bare point: 11.2500 becomes 11.25 and 8.0000 becomes 8.
        // The test for a point stops it there, so 10.0000 ends as 10 and not 1.
        while (stawka.contains(QLatin1Char('.')) && (stawka.endsWith(QLatin1Char('0')) || stawka.endsWith(QLatin1Char('.'))))
            stawka.chop(1);
        stawka.replace(QLatin1Char('.'), QLatin1Char(','));
        // The balance is the day's closing one, while the interest was charged on the opening one,
        // so a row's interest matches the balance a row above. The index test covers a record with
        // fewer balances than daily rows.
        l << QStringList{data, i < Salda.size() ? MoneyText(true, Salda[i]) : QString(), stawka + QStringLiteral("%"),
                         dwieCyfryOdsetek(r.OdsetkiDnia), dwieCyfryOdsetek(r.Narastajaco)}
                 .join(tab);
    }
    l << QString() << Opis();
    return l.join(crlfOdsetek);
}

void TObliczeniaOdsetek::LoadFromStream(TwoxStream& stream)
{
    // Reads in exactly the order SaveToStream writes; a field added to one must be added at the
    // same place in the other.
    T_ObliczeniaOdsetek::LoadFromStream(stream);
    SumaOdsetek = stream.ReadDouble();
    // counts come from the stream: never trust one beyond the bytes that are left
    auto ileWStrumieniu = [&stream](qint64 rozmiar) {
        const qint32 n = stream.ReadInteger();
        // The product is computed in 64 bits, so a huge count cannot wrap around. With 40 bytes
        // left, five 8-byte balances pass and six throw before any memory is reserved for them.
        if (n < 0 || qint64(n) * rozmiar > stream.Size() - stream.Position())
            throw Exception(QStringLiteral("Zapisane obliczenia odsetek są uszkodzone."));
        return n;
    };
    const qint32 ileSald = ileWStrumieniu(8);
    Salda.assign(size_t(ileSald), Currency());
    for (qint32 i = 0; i < ileSald; ++i)
        Salda[size_t(i)] = stream.ReadCurrency();
    // One daily row takes 48 bytes: a date, three currency values and two doubles of 8 bytes each.
    // The number must follow any change to the fields below.
    const qint32 ileDni = ileWStrumieniu(48);
    Dzienne.assign(size_t(ileDni), TOdsetkiDnia());
    for (qint32 i = 0; i < ileDni; ++i) {
        TOdsetkiDnia& r = Dzienne[size_t(i)];
        r.Dzien = stream.ReadDateTime();
        r.Stawka = stream.ReadCurrency();
        r.Naleznosci = stream.ReadCurrency();
        r.Wplaty = stream.ReadCurrency();
        r.OdsetkiDnia = stream.ReadDouble();
        r.Narastajaco = stream.ReadDouble();
    }
}

void TObliczeniaOdsetek::SaveToStream(TwoxStream& stream) const
{
    T_ObliczeniaOdsetek::SaveToStream(stream);
    stream.WriteDouble(SumaOdsetek);
    // Both vectors are preceded by their own length, since a computation without details stores
    // balances but no daily rows.
    stream.WriteInteger(qint32(Salda.size()));
    for (Currency s : Salda)
        stream.WriteCurrency(s);
    stream.WriteInteger(qint32(Dzienne.size()));
    for (const TOdsetkiDnia& r : Dzienne) {
        stream.WriteDateTime(r.Dzien);
        stream.WriteCurrency(r.Stawka);
        stream.WriteCurrency(r.Naleznosci);
        stream.WriteCurrency(r.Wplaty);
        stream.WriteDouble(r.OdsetkiDnia);
        stream.WriteDouble(r.Narastajaco);
    }
}

void ZarejestrujObliczeniaOdsetek()
{
    // A repeated call finds the id already taken and registers nothing.
    if (!FindClassById(ObliczeniaOdsetekClassId))
        ZarejestrujKlase(TObliczeniaOdsetek::StaticClass(), ObliczeniaOdsetekClassId, 0);
}
