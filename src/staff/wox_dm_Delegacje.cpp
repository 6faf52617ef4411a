/*
 * Holds the business trip record, computes its settlement and ties it to the cash desk, the
 * per-diem file, the countries dictionary and the trip store. For a settlement, DaneRozliczenia
 * copies the record's inputs into a plain structure, the free functions derive the period and the
 * amounts from it, and ZapiszRozliczenie writes the amounts back. That keeps the arithmetic
 * independent of the record. Printing and the cash entries then read the stored amounts, so they
 * depend on that write having been done. Loading and saving follow one fixed stream layout and
 * have to be changed together.
 */
#include "staff/wox_dm_Delegacje.h"

#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"
#include "core/woxZnaki.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "shell/woxAplikacja.h"
#include "shell/woxNumerowania.h"
#include "shell/woxSlowniki.h"
#include "staff/woxWydrukDelegacji.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

// The number after each name is its slot, counted separately for each value type, so two names may
// share a number when their types differ. Changing a number makes the name read another value.
// WydatkiZatwierdzone sits in a date slot although it carries an amount; Zatwierdzono and
// SetZatwierdzono do the conversion.
WOX_DEFINE_CLASS(T_Delegacja,
    WOX_GENERIC_BOOL(Zagraniczna, 0),
    WOX_GENERIC_BOOL(Rozliczona, 1),
    WOX_GENERIC_BOOL(JestPrzejazd1, 2),
    WOX_GENERIC_BOOL(JestPrzejazd2, 3),
    WOX_GENERIC_BOOL(JestPrzejazd3, 4),
    WOX_GENERIC_BOOL(JestRyczaltNaDojazdy, 5),
    WOX_GENERIC_BOOL(JestRyczaltNaNoclegi, 6),
    WOX_GENERIC_BOOL(SaDiety, 7),
    WOX_GENERIC_BOOL(SaRachunki, 8),
    WOX_GENERIC_BOOL(SaPrzejazdy, 9),
    WOX_GENERIC_STRING(Kraj, 0),
    WOX_GENERIC_STRING(Numer, 1),
    WOX_GENERIC_STRING(MiejsceSporzadzenia, 2),
    WOX_GENERIC_STRING(MiejsceDelegowania, 3),
    WOX_GENERIC_STRING(CelDelegowania, 4),
    WOX_GENERIC_STRING(SrodekTransportu, 5),
    WOX_GENERIC_STRING(Uwagi, 6),
    WOX_GENERIC_STRING(Stanowisko, 7),
    WOX_GENERIC_STRING(Wyjazd1, 8),
    WOX_GENERIC_STRING(Przyjazd1, 9),
    WOX_GENERIC_STRING(SrodekLokom1, 10),
    WOX_GENERIC_STRING(Wyjazd2, 11),
    WOX_GENERIC_STRING(Przyjazd2, 12),
    WOX_GENERIC_STRING(SrodekLokom2, 13),
    WOX_GENERIC_STRING(Wyjazd3, 14),
    WOX_GENERIC_STRING(Przyjazd3, 15),
    WOX_GENERIC_STRING(SrodekLokom3, 16),
    WOX_GENERIC_DATE(DataWystawienia, 0),
    WOX_GENERIC_DATE(TerminOd, 1),
    WOX_GENERIC_DATE(TerminDo, 2),
    WOX_GENERIC_DATE(DataWyplatyZaliczki, 3),
    WOX_GENERIC_DATE(TerminRozliczenia, 4),
    WOX_GENERIC_DATE(DAtaRozliczenia, 5),
    WOX_GENERIC_DATE(DAtaWyplaty, 6),
    WOX_GENERIC_DATE(Wyjazd1data, 7),
    WOX_GENERIC_DATE(Przyjazd1data, 8),
    WOX_GENERIC_DATE(Wyjazd2data, 9),
    WOX_GENERIC_DATE(Przyjazd2data, 10),
    WOX_GENERIC_DATE(Wyjazd3data, 11),
    WOX_GENERIC_DATE(Przyjazd3data, 12),
    WOX_GENERIC_CURRENCY(StawkaDiety, 0),
    WOX_GENERIC_CURRENCY(ZaliczkaWnioskowana, 1),
    WOX_GENERIC_CURRENCY(ZaliczkaUdzielona, 2),
    WOX_GENERIC_CURRENCY(PrzejazdyDojazdy, 3),
    WOX_GENERIC_CURRENCY(Diety, 4),
    WOX_GENERIC_CURRENCY(NoclegiWgRachunkow, 5),
    WOX_GENERIC_CURRENCY(DojazdyRYczalt, 6),
    WOX_GENERIC_CURRENCY(NoclegiRYczalt, 7),
    WOX_GENERIC_CURRENCY(InneWgZalacznikow, 8),
    WOX_GENERIC_CURRENCY(OgolemWYdatki, 9),
    WOX_GENERIC_CURRENCY(DoWyplaty, 10),
    WOX_GENERIC_CURRENCY(DoZwrotu, 11),
    WOX_GENERIC_CURRENCY(Przejazd1, 12),
    WOX_GENERIC_CURRENCY(Przejazd2, 13),
    WOX_GENERIC_CURRENCY(Przejazd3, 14),
    WOX_GENERIC_DATE(WydatkiZatwierdzone, 13),
    WOX_GENERIC_INTEGER(PrzejazdKm1, 0),
    WOX_GENERIC_INTEGER(PrzejazdKm2, 1),
    WOX_GENERIC_INTEGER(PrzejazdKm3, 2))

WOX_DEFINE_CLASS(TDelegacja,
    WOX_PROP_RO(IleDni, IleDni),
    WOX_PROP_RO(OpisDoPrzelewu, OpisDoPrzelewu),
    WOX_PROP_RO(StandardowaStawkaDiety, StandardowaStawkaDiety),
    WOX_PROP_RO(StandardowaStawkaKilometrowki, StandardowaStawkaKilometrowki),
    WOX_PROP_RO(RyczaltZaNocleg, RyczaltZaNocleg),
    WOX_PROP_RO(RyczaltNaDojazdy, RyczaltNaDojazdy),
    WOX_PROP_RO(IleRachunkow, IleRachunkow),
    WOX_PROP_RO(IlePrzejazdow, IlePrzejazdow))

TDelegacjeHooks DelegacjeHooks;

namespace {

constexpr int delSekundDoby = 86400;
// The per-diem file holds one line per country: a file this large is not one.
constexpr qint64 delNajwiekszyPlikDiet = 1024 * 1024;

// a * b / c rounded to the nearest unit, ties to even: the settlement never rounds to grosze.
Currency delMnozDziel(Currency a, qint64 b, qint64 c)
{
    // The product is formed in 128 bits, so multiplying two 64-bit numbers cannot overflow before
    // the division. The divisor has to be positive, because the remainder's absolute value is
    // compared with it. In units, 5 * 1 / 2 stays at the even 2, 7 * 1 / 2 goes up to 4, and -7 *
    // 1 / 2 goes to -4.
    const __int128 p = static_cast<__int128>(a.units()) * b;
    __int128 q = p / c;
    __int128 r = p % c;
    if (r < 0) {
        r = -r;
    }
    const __int128 dwa = 2 * r;
    if (dwa > c || (dwa == c && (q % 2) != 0))
        q += (p < 0) ? -1 : 1;
    return Currency::fromUnits(static_cast<qint64>(q));
}

// TDateTime counts days as a floating number; rounding to the nearest second makes the later
// divisions and remainders exact.
qint64 delSekundy(TDateTime t) { return qint64(std::llround(t * delSekundDoby)); }

// A moment of a trip inside the calendar: a damaged record's term outside it counts no time.
bool delWKalendarzu(TDateTime t) { return DateTimeToQDate(t).isValid(); }

QString delData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

} // namespace

// ---- Settlement ----

int PolowyDiet(int dni, double godziny)
{
    // The result counts half per diems, which keeps it a whole number. Under a full day, less than
    // 8 hours gives 0, 8 to 12 hours inclusive give 1, and more than 12 give 2.
    if (dni <= 0) {
        if (godziny < 8)
            return 0;
        return godziny <= 12 ? 1 : 2;
    }
    // the travel regulation: half a per diem up to 8 started hours, a full one above them
    if (godziny <= 0)
        return dni * 2;
    // Two days and 3 hours give 2 * 2 + 1 = 5 halves, two days and 9 hours give 6; exactly two
    // days have returned 4 above.
    return dni * 2 + (godziny <= 8 ? 1 : 2);
}

int IleNoclegow(TDateTime od, TDateTime doChwili)
{
    // A zero moment means that it was not entered; with either end missing or outside the calendar
    // no night is counted.
    if (od == 0 || doChwili == 0 || !delWKalendarzu(od) || !delWKalendarzu(doChwili))
        return 0;
    const qint64 s = delSekundy(od), k = delSekundy(doChwili);
    const qint64 dzienOd = s / delSekundDoby, dzienDo = k / delSekundDoby;
    const qint64 godzOd = s % delSekundDoby, godzDo = k % delSekundDoby;
    // Counts the midnights between the two moments, whatever the hours were.
    qint64 n = dzienDo - dzienOd;
    // Leaving after 23:00 or returning before 5:00 takes off one night, and still just one when
    // both apply. From the 10th at 22:00 to the 12th at 04:00 there are 2 midnights and 1 night.
    // Leaving at exactly 23:00 or returning at exactly 5:00 takes nothing off.
    if (godzOd > 23 * 3600 || godzDo < 5 * 3600)
        --n;
    // A trip within one early morning would come out as -1, hence the lower bound of zero.
    return int(std::max<qint64>(0, n));
}

TOkresDelegacji OkresOdDo(TDateTime od, TDateTime doChwili)
{
    TOkresDelegacji o;
    o.Od = od;
    o.Do = doChwili;
    // A missing, reversed or out-of-calendar period skips the day and hour count, but the result
    // still carries both moments as given.
    if (od != 0 && doChwili != 0 && od <= doChwili && delWKalendarzu(od) && delWKalendarzu(doChwili)) {
        // counted in whole seconds: a day of floating fractions must not come out as 23.9999 hours
        const qint64 roznica = delSekundy(doChwili) - delSekundy(od);
        // From 10 March 8:00 to 12 March 17:30 there are 207000 seconds: 2 whole days and 34200
        // seconds over, that is 9.5 hours. PolowyDiet then gives 6 halves and IleNoclegow 2
        // nights.
        o.Dni = int(roznica / delSekundDoby);
        o.Godziny = std::round(double(roznica % delSekundDoby) / 3600.0 * 10000.0) / 10000.0;
    }
    o.PolowyDiet = PolowyDiet(o.Dni, o.Godziny);
    o.Noclegi = IleNoclegow(od, doChwili);
    return o;
}

TOkresDelegacji OkresDelegacji(const TDaneRozliczenia& dane)
{
    TDateTime od = 0, doChwili = 0;
    // The period runs from the earliest departure to the latest arrival among the journeys that
    // belong to the trip, so their order does not matter. Moments left at zero are passed over; if
    // no departure or no arrival remains, OkresOdDo receives a zero and counts no time.
    for (const TPrzejazdRozliczenia& p : dane.Przejazdy) {
        if (!p.Jest)
            continue;
        if (p.Wyjazd != 0 && (od == 0 || p.Wyjazd < od))
            od = p.Wyjazd;
        if (p.Przyjazd != 0 && (doChwili == 0 || p.Przyjazd > doChwili))
            doChwili = p.Przyjazd;
    }
    return OkresOdDo(od, doChwili);
}

TWynikRozliczenia RozliczWOkresie(const TDaneRozliczenia& dane, const TOkresDelegacji& okres)
{
    TWynikRozliczenia w;
    w.Okres = okres;
    const int polowy = okres.PolowyDiet;
    // The rate is multiplied by halves and divided by 2. With a rate of 45.00, 6 halves and 2
    // nights, the per diems are 135.00, the lodging lump sum is 45.00 * 2 * 3 / 2 = 135.00, one
    // and a half rates a night, and the travel lump sum is 45.00 * 6 / 10 = 27.00. Each part is
    // zero when its flag is off.
    w.Diety = dane.SaDiety ? delMnozDziel(dane.StawkaDiety, polowy, 2) : Currency();
    w.NoclegiRYczalt = dane.RyczaltNaNoclegi ? delMnozDziel(dane.StawkaDiety, qint64(okres.Noclegi) * 3, 2) : Currency();
    w.DojazdyRYczalt = dane.RyczaltNaDojazdy ? delMnozDziel(dane.StawkaDiety, polowy, 10) : Currency();
    Currency przejazdy;
    for (int i = 0; i < 3; ++i) {
        const TPrzejazdRozliczenia& p = dane.Przejazdy[size_t(i)];
        w.KosztPrzejazdu[size_t(i)] = p.Jest ? p.Koszt : Currency();
        // a journey left out of the trip costs nothing, whatever was typed for it
        przejazdy += w.KosztPrzejazdu[size_t(i)];
    }
    w.PrzejazdyDojazdy = przejazdy + w.DojazdyRYczalt;
    // The travel lump sum is already inside PrzejazdyDojazdy and must not be added again.
    w.OgolemWYdatki = w.PrzejazdyDojazdy + w.Diety + dane.NoclegiWgRachunkow + w.NoclegiRYczalt + dane.InneWgZalacznikow;
    // The balance is struck against the approved amount, not against the total just computed. With
    // 300.00 approved and 500.00 advanced, 200.00 is to be returned; with equal amounts both
    // results are zero. At most one of the two is ever non-zero.
    if (dane.ZaliczkaUdzielona > dane.Zatwierdzono) {
        w.DoWyplaty = Currency();
        w.DoZwrotu = dane.ZaliczkaUdzielona - dane.Zatwierdzono;
    } else {
        w.DoWyplaty = dane.Zatwierdzono - dane.ZaliczkaUdzielona;
        w.DoZwrotu = Currency();
    }
    return w;
}

TWynikRozliczenia ObliczRozliczenie(const TDaneRozliczenia& dane) { return RozliczWOkresie(dane, OkresDelegacji(dane)); }

Currency KosztKilometrowki(int km) { return TDelegacja::StawkaKilometrowki() * km; }

// ---- The per-diem file and the countries dictionary ----

QStringList LiniePlikuDiet(const QByteArray& bajty)
{
    QStringList linie;
    const QString tekst = DecodeTextFile(bajty);
    for (QString linia : tekst.split(QLatin1Char('\n'))) {
        // Dropping the carriage return lets files with Windows and Unix line ends give the same
        // lines; otherwise it would stay glued to the last column.
        if (linia.endsWith(QLatin1Char('\r')))
            linia.chop(1);
        if (!linia.isEmpty())
            linie << linia;
    }
    return linie;
}

TStawkaDiety StawkaDietyZLinii(const QStringList& linie, const QString& kraj)
{
    TStawkaDiety s;
    QString wartosc;
    // The expected line is the country, "=", then currency, per diem and lodging limit separated
    // by tabs. The country is compared without regard to case, and the first matching line wins
    // over later duplicates.
    for (const QString& l : linie) {
        const int r = l.indexOf(QLatin1Char('='));
        if (r >= 0 && l.left(r).compare(kraj, Qt::CaseInsensitive) == 0) {
            wartosc = l.mid(r + 1);
            break;
        }
    }
    // An unknown country and a country with nothing after "=" both end here with an unfilled
    // result.
    if (wartosc.isEmpty())
        return s;
    const QStringList czesci = wartosc.split(QLatin1Char('\t'));
    // value() gives an empty text for a column that is absent, so a short line does not index past
    // the end of the list.
    s.Waluta = czesci.value(0);
    s.Dieta = StrToMoneyDef(czesci.value(1), Currency());
    s.Nocleg = StrToMoneyDef(czesci.value(2), Currency());
    return s;
}

QStringList WczytajPlikDiet()
{
    const QString nazwa = QStringLiteral("diety-zagraniczne.wox");
    // A file in the program folder takes precedence over the copy in the application's resources,
    // so the rates can be replaced without a new build.
    QFile f(QDir(ProgramFolderCached()).filePath(nazwa));
    if (!f.exists())
        f.setFileName(QStringLiteral(":/staff/") + nazwa);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można otworzyć pliku ") + nazwa + QStringLiteral(": ") + f.errorString());
    // The size is checked before reading, so an oversized file is refused without being loaded.
    if (f.size() > delNajwiekszyPlikDiet)
        throw Exception(QStringLiteral("Plik ") + nazwa + QStringLiteral(" jest za duży, by był listą stawek diet."));
    return LiniePlikuDiet(f.read(delNajwiekszyPlikDiet + 1));
}

TStawkaDiety TDelegacja::StawkaDietyKraju(const QString& kraj)
{
    // A file that is missing or too large is reported to the user, and the caller gets an empty
    // rate instead of an exception.
    try {
        return StawkaDietyZLinii(WczytajPlikDiet(), kraj);
    } catch (const Exception& e) {
        MsgBoxJoin({QStringLiteral("Plik konfiguracyjny diet nie jest dostępny."), QStringLiteral("\r\n"), e.Message()}, 3, &e);
    }
    return {};
}

void UtworzSlownikKrajow(const QString& folder)
{
    // An existing dictionary ends the call at once, so repeated calls do not fill it again.
    if (SlownikKrajow())
        return;
    try {
        // The folder is joined to the file name as it stands, so a caller has to pass it with its
        // closing separator.
        TSlownik* s = DodajSlownikZPliku((folder.isEmpty() ? WoxApplication()->FolderBiezacejTozsamosci() : folder) +
                                         QStringLiteral("delegacje-kraje.wox"));
        if (!s)
            return;
        TListaSlownik* lista = s->ListaSlownika();
        // A list that already has entries is left alone, which keeps what the user has put in it.
        if (lista->Count() > 0)
            return;
        const quint16 opcje = lista->Options();
        lista->SetOptions(quint16(opcje & ~wsoSorted));
        QStringList nazwy;
        try {
            for (const QString& l : WczytajPlikDiet()) {
                // The country is the part before "="; a line without that sign is taken whole, and
                // a name that is blank after trimming is skipped.
                const int r = l.indexOf(QLatin1Char('='));
                const QString n = (r >= 0 ? l.left(r) : l).trimmed();
                if (!n.isEmpty())
                    nazwy << n;
            }
        } catch (const Exception&) {
            // no per-diem file: the dictionary stays empty and the user may fill it
        }
        lista->SetOptions(opcje);
        if (!nazwy.isEmpty())
            lista->Assign(nazwy);
    } catch (const Exception&) {
        // the editor then offers no country list
    }
}

TSlownik* SlownikKrajow() { return SlownikWgNazwy(QStringLiteral("delegacje kraje")); }

// ---- TDelegacja ----

TDelegacja::TDelegacja(int mode, TwoxSimpleObject* owner) : T_Delegacja(mode, owner)
{
    // The defaults are set inside BezZmian so that they do not count as edits of the new trip. It
    // starts tomorrow and ends the day after, which IleDni counts as 2 days.
    BezZmian([&] {
        const TDateTime dzis = Date();
        SetDataWystawienia(dzis);
        SetTerminOd(dzis + 1);
        SetTerminDo(dzis + 2);
        SetStawkaDiety(StandardowaStawkaDiety());
    });
}

TDelegacja::~TDelegacja()
{
    // The lists own their items, so the items are freed first and the list object after them.
    // Either list may be null when the trip has had none.
    for (TWoxList* l : {rachunki_, przejazdy_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

TDelegacja* TDelegacja::CreateKopia(TDelegacja& zrodlo)
{
    auto* d = new TDelegacja();
    d->BezZmian([&] {
        // The constructor has already dated the copy today, and the term keeps its distance from
        // the issue date: a trip of 4 to 6 March issued on 1 March, copied on 20 March, becomes 23
        // to 25 March. The number, journeys, advance and settlement amounts are not taken over,
        // and the per-diem rate stays the one set by the constructor.
        const TDateTime dzis = d->DataWystawienia();
        const TDateTime wystawiona = zrodlo.DataWystawienia();
        d->SetTerminOd(dzis + (zrodlo.TerminOd() - wystawiona));
        d->SetTerminDo(dzis + (zrodlo.TerminDo() - wystawiona));
        if (TWoxBaseObject* p = zrodlo.OdbiorcaIfAny())
            d->SetOdbiorca(p);
        d->SetJestRyczaltNaDojazdy(zrodlo.JestRyczaltNaDojazdy());
        d->SetJestRyczaltNaNoclegi(zrodlo.JestRyczaltNaNoclegi());
        d->SetSaDiety(zrodlo.SaDiety());
        d->SetMiejsceSporzadzenia(zrodlo.MiejsceSporzadzenia());
        d->SetMiejsceDelegowania(zrodlo.MiejsceDelegowania());
        d->SetCelDelegowania(zrodlo.CelDelegowania());
        d->SetSrodekTransportu(zrodlo.SrodekTransportu());
        d->SetUwagi(zrodlo.Uwagi());
        d->SetStanowisko(zrodlo.Stanowisko());
    });
    return d;
}

int TDelegacja::IleDni() const
{
    // a term outside the calendar (a damaged record) gives no span of days
    if (!delWKalendarzu(TerminOd()) || !delWKalendarzu(TerminDo()))
        return 0;
    // First and last day both count and hours are ignored, so a trip that starts and ends on one
    // day gives 1.
    return int(std::floor(TerminDo()) - std::floor(TerminOd())) + 1;
}

QString TDelegacja::OpisDoPrzelewu() const
{
    return JoinScalarValues({QStringLiteral("Delegacja nr"), Numer(), QStringLiteral("z"), delData(DataWystawienia())});
}

int TDelegacja::IleRachunkow() const { return rachunki_ ? rachunki_->Count() : 0; }
int TDelegacja::IlePrzejazdow() const { return przejazdy_ ? przejazdy_->Count() : 0; }

Currency TDelegacja::Zatwierdzono() const
{
    // The amount is stored as the floating number of a date slot. The finiteness test is needed
    // beside the range test, because a comparison with NaN is false and would let it through.
    const double z = WydatkiZatwierdzone();
    // a damaged slot must not turn into an amount out of range
    if (!std::isfinite(z) || std::fabs(z) > 1e12)
        return Currency();
    return Currency::fromDouble(z);
}

void TDelegacja::SetZatwierdzono(Currency v) { SetWydatkiZatwierdzone(v.toDouble()); }

// Gives null when the recipient is not a TDane, so code that reads names from the result has to
// check it first.
TDane* TDelegacja::Pracownik() { return dynamic_cast<TDane*>(GetOdbiorca()); }

QString TDelegacja::ImieNazwiskoPracownika() const
{
    const TDane* p = Pracownik();
    return p ? JoinScalarValues({p->Imie(), p->Nazwisko()}) : QString();
}

TDaneRozliczenia TDelegacja::DaneRozliczenia() const
{
    TDaneRozliczenia d;
    // Each journey goes in with its flag even when it is switched off; leaving it out is decided
    // later, in OkresDelegacji and RozliczWOkresie.
    d.Przejazdy[0] = {JestPrzejazd1(), Wyjazd1data(), Przyjazd1data(), Przejazd1()};
    d.Przejazdy[1] = {JestPrzejazd2(), Wyjazd2data(), Przyjazd2data(), Przejazd2()};
    d.Przejazdy[2] = {JestPrzejazd3(), Wyjazd3data(), Przyjazd3data(), Przejazd3()};
    d.StawkaDiety = StawkaDiety();
    d.SaDiety = SaDiety();
    d.RyczaltNaNoclegi = JestRyczaltNaNoclegi();
    d.RyczaltNaDojazdy = JestRyczaltNaDojazdy();
    d.NoclegiWgRachunkow = NoclegiWgRachunkow();
    d.InneWgZalacznikow = InneWgZalacznikow();
    d.Zatwierdzono = Zatwierdzono();
    d.ZaliczkaUdzielona = ZaliczkaUdzielona();
    return d;
}

void TDelegacja::ZapiszRozliczenie(const TWynikRozliczenia& w)
{
    // Stores the computed amounts alone. The period and the cost of each journey in the result are
    // not kept, and the approved amount is not touched, as it is an input of the computation.
    SetDiety(w.Diety);
    SetNoclegiRYczalt(w.NoclegiRYczalt);
    SetDojazdyRYczalt(w.DojazdyRYczalt);
    SetPrzejazdyDojazdy(w.PrzejazdyDojazdy);
    SetOgolemWYdatki(w.OgolemWYdatki);
    SetDoWyplaty(w.DoWyplaty);
    SetDoZwrotu(w.DoZwrotu);
}

void TDelegacja::Rozlicz()
{
    if (Rozliczona())
        MsgErrorAbort(QStringLiteral("Delegacja jest oznaczona jako rozliczona!"));
    if (!MsgAskJoin({QStringLiteral("Czy rozliczyć delegację?"), QStringLiteral("\r\n"), GetZnacznikText()}))
        return;
    // The flag and the date are set under the lock, which is released on the failure path too. No
    // amounts are computed here; the trip is marked as settled and then opened in the editor,
    // after the lock is gone.
    Lock();
    try {
        SetRozliczona(true);
        SetDAtaRozliczenia(Date());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    Edytuj();
}

bool TDelegacja::DrukujRozliczenie()
{
    // The settlement document requires the settled flag; the trip order can be printed without it.
    if (!Rozliczona())
        MsgErrorAbort(QStringLiteral("Delegacja nie jest jeszcze rozliczona!"));
    return DrukujRozliczenieWyjazdu(this);
}

bool TDelegacja::wpisKasowy(bool kw, Currency kwota, const QString& prefiks, const QString& brak)
{
    // The amount, the cash desk and its current report are checked before an entry is created, so
    // a refusal leaves nothing to clean up. The pointers are used without another test, so the
    // abort calls must not return.
    if (kwota.isZero())
        MsgErrorAbort(brak);
    TKasaX1* kasa = Kasa(1);
    if (!kasa)
        MsgErrorAbort(QStringLiteral("Nie ma kasy, do której można dodać wpis."));
    TRaportKasowy* raport = kasa->BiezacyRaport();
    if (!raport)
        AbortMsg();
    const QString tytul = prefiks + HtmlToPlainText(OpisDoPrzelewu());
    // The flag kw picks the class, TKW for the two payouts and TKP for the returned advance. The
    // entry is dated today and its title is the prefix followed by the trip's description as plain
    // text.
    TWpisKasowy* w = TWpisKasowy::CreateZDanymi(kw ? TKW::StaticClass() : TKP::StaticClass(), 0, nullptr, kwota, Date(), tytul,
                                                nullptr);
    // not in any store yet: linking it saves nothing
    w->PowiazZRaportem(raport);
    w->PowiazZDelegacja(this);
    // the cash entry's editor decides; a refused entry is freed by the list
    if (!DodajDoListy(raport->Wpisy(), w, false))
        return false;
    // The report is marked as changed once the entry has been accepted; a refused one leaves it as
    // it was.
    raport->Lock();
    raport->SetModified(true);
    raport->Unlock();
    return true;
}

bool TDelegacja::KWNaZaliczke()
{
    return wpisKasowy(true, ZaliczkaUdzielona(), QStringLiteral("wypłata zaliczki "),
                      QStringLiteral("Nie ma zaliczki do wypłaty w tej delegacji!"));
}

bool TDelegacja::KPNaZwrotZaliczki()
{
    // DoZwrotu and DoWyplaty come from one settlement result in which at most one is non-zero, so
    // after a settlement either this entry or the one for returned costs is refused with its
    // message.
    return wpisKasowy(false, DoZwrotu(), QStringLiteral("zwrot zaliczki "), QStringLiteral("Nie ma zaliczki do zwrotu w tej delegacji!"));
}

bool TDelegacja::KWNaZwrotKosztow()
{
    return wpisKasowy(true, DoWyplaty(), QStringLiteral("wypłata zwrotu kosztów "),
                      QStringLiteral("Nie ma zwrotu kosztów do wypłaty w tej delegacji!"));
}

void TDelegacja::LoadFromStream(TwoxStream& stream)
{
    T_Delegacja::LoadFromStream(stream);
    // From here on the reads mirror the writes in SaveToStream step by step: an empty party, the
    // worker's party, an old party record and 201 bytes of filler. Any difference in order or
    // length would shift everything read after it.
    SkipDane(stream);
    stream.ReadDaneFields(*Pracownik());
    SkipOldDaneRecord(stream);
    stream.Skip(201);
    // The object may already hold lists from an earlier load; they are emptied so that the items
    // do not appear twice.
    if (rachunki_)
        rachunki_->FreeAll();
    if (przejazdy_)
        przejazdy_->FreeAll();
    // The flag has just come in with the base record and tells whether a list follows in the
    // stream. Reading without it would take other bytes for a list.
    if (SaRachunki())
        WczytajListeWewnetrzna(rachunki_, stream, this, ClassName());
    if (SaPrzejazdy())
        WczytajListeWewnetrzna(przejazdy_, stream, this, ClassName());
}

void TDelegacja::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TDelegacja*>(this);
    const bool saRachunki = rachunki_ && rachunki_->Count() > 0;
    const bool saPrzejazdy = przejazdy_ && przejazdy_->Count() > 0;
    // The flags describe the layout written now; they are not a change of the trip.
    self->BezZmian([&] {
        // The flags have to be set before the base class writes the record, since LoadFromStream
        // relies on them to decide which lists to read. They are taken from the actual item
        // counts, so an empty list is saved as no list.
        self->SetSaRachunki(saRachunki);
        self->SetSaPrzejazdy(saPrzejazdy);
    });
    T_Delegacja::SaveToStream(stream);
    WriteEmptyDane(stream);
    stream.WriteDaneFields(*self->Pracownik());
    WriteOldDaneRecord(stream);
    const QByteArray zera(201, '\0');
    stream.WriteBuffer(zera.constData(), zera.size());
    // Accounts come before journeys, the same order in which they are loaded.
    if (saRachunki)
        rachunki_->SaveToStream(stream);
    if (saPrzejazdy)
        przejazdy_->SaveToStream(stream);
}

TIndeks* TDelegacja::BuildIndeks()
{
    TIndeks* ix = T_Delegacja::BuildIndeks();
    // The index entry shows the total expenses, not the approved amount or the balance left to
    // pay.
    ix->Kwota = OgolemWYdatki();
    ix->Data = DataWystawienia();
    ix->Numer = Numer();
    ix->Tytul = CelDelegowania();
    return ix;
}

QString TDelegacja::GetZnacznikText() const
{
    const TDane* p = Pracownik();
    return JoinScalarValues({QStringLiteral("Delegacja nr"), Numer(), QStringLiteral("z"), delData(DataWystawienia()),
                             QStringLiteral("dla"), p ? p->Imie() : QString(), p ? p->Nazwisko() : QString()});
}

// Without an editor hook nothing is opened and the result is false, the same as when the editor
// itself returns false.
bool TDelegacja::EdytujProsto() { return DelegacjeHooks.Edytuj && DelegacjeHooks.Edytuj(*this); }

// No template is offered for choice: the trip order is built in code and goes straight to
// printing.
bool TDelegacja::WybierzWzorzecWydruku() { return DrukujPolecenieWyjazdu(this); }

TNumerowanie* TDelegacja::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("Delegacja")); }

TBazaX1* BazaDelegacji()
{
    // A store that is already open under this number is reused; it is created when the lookup
    // finds none.
    TBazaX1* b = BazaX1WgNumeru(BazaDelegacjiNumer);
    if (!b)
        b = TBazaX1::Create(BazaDelegacjiNumer, nullptr, false, NazwaPlikuBazy(BazaDelegacjiNumer));
    return b;
}

void ZarejestrujDelegacje()
{
    // The class is registered before the store is opened, and the test by id keeps a repeated call
    // from registering it twice.
    if (!FindClassById(DelegacjaClassId))
        ZarejestrujKlase(TDelegacja::StaticClass(), DelegacjaClassId, BazaDelegacjiNumer);
    BazaDelegacji();
}
