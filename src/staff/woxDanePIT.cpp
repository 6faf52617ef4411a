/*
 * Turns contract bills into the box lines of three annual tax forms, in two steps: a calculation,
 * then a rendering. For PIT-11, the bills are grouped by person, one person's bills are summed and
 * the sums become lines. PIT-4R goes through the contracts month by month, and PIT-8AR takes each
 * bill by its payment date. Nothing is cached between calls: each calculation reads the contract
 * store again, and the results hold plain pointers to its contracts and bills, so they must not
 * outlive it.
 */
#include "staff/woxDanePIT.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString pitKwota(Currency k) { return AmountText(true, k); }
// A count goes through the same formatter as money, so a month without persons prints the same way
// as a month without advances.
QString pitIle(int n) { return AmountText(true, Currency::fromInt(n)); }
QString pitLinia(const QString& pole, const QString& wartosc) { return pole + QStringLiteral("=") + wartosc; }

// Items of another class are skipped, and a store that is not there gives an empty list, because
// the pointer is tested in the loop condition. The contracts stay the property of the store.
QList<TUmowa*> pitUmowy()
{
    QList<TUmowa*> l;
    TBazaX1* b = BazaX1WgNumeru(BazaUmowNumer);
    for (int i = 0; b && i < b->Count(); ++i)
        if (auto* u = dynamic_cast<TUmowa*>(b->GetItem(i)))
            l << u;
    return l;
}

// The payer's lines: natural person or not, and its name line under the given box.
void pitPlatnik(QStringList& l, const TDane& f, const QString& pole1, const QString& pole2, const QString& poleNazwy,
                bool zPESEL)
{
    // Both boxes are written in either case, one ticked and one empty, so the reader of the lines
    // finds the same box numbers for a person and for a company.
    if (f.OsobaFizyczna()) {
        l << pitLinia(pole1, QString()) << pitLinia(pole2, QStringLiteral("X"));
        WoxValues v{f.Nazwisko(), f.Imie(), DateTimeText(0, f.DataUrodzenia())};
        // PIT-4R and PIT-8AR ask for this number after the birth date; PIT-11 does not.
        if (zPESEL)
            v.push_back(f.PESEL());
        l << pitLinia(poleNazwy, JoinScalarValues(v, QStringLiteral(", ")));
    } else {
        l << pitLinia(pole1, QStringLiteral("X")) << pitLinia(pole2, QString());
        l << pitLinia(QStringLiteral("8"), JoinScalarValues({f.Firma(), f.Regon()}, QStringLiteral(", ")));
    }
}

} // namespace

QString TOsobaPIT::Tekst() const { return Klucz + QStringLiteral(" ") + IntInParentheses(int(Rachunki.size())); }

QList<TOsobaPIT> OsobyPIT11(TDateTime od, TDateTime doDnia)
{
    // Maps a person key to a position in osoby. A position stays right while the list grows, where
    // a pointer to an element could be left dangling by a reallocation. A second contract of the
    // first person finds 0 here and adds its bills to osoby[0].
    QMap<QString, int> indeks;
    QList<TOsobaPIT> osoby;
    for (TUmowa* u : pitUmowy()) {
        QList<TWynagrodzenie*> rachunki;
        u->RachunkiWOkresie(rachunki, false, od, doDnia, true);
        // Left before the key is looked up, so that a contract without bills in the period cannot
        // create a person with an empty list.
        if (rachunki.isEmpty())
            continue;
        const QString klucz = KluczWykonawcy(*u);
        auto it = indeks.find(klucz);
        if (it == indeks.end()) {
            it = indeks.insert(klucz, int(osoby.size()));
            osoby << TOsobaPIT{klucz, {}};
        }
        osoby[*it].Rachunki << rachunki;
    }
    // Sorting has to wait until the grouping is done, because it moves the persons and the
    // positions in indeks no longer hold. The compared text includes the number of bills.
    std::stable_sort(osoby.begin(), osoby.end(), [](const TOsobaPIT& a, const TOsobaPIT& b) {
        return QString::localeAwareCompare(a.Tekst(), b.Tekst()) < 0;
    });
    return osoby;
}

// Expects the bills of one person, since all of them end up in one set of sums. An empty list
// leaves Umowa null, and DanePIT11 then returns no lines.
TSumyPIT11 SumujPIT11(const QList<TWynagrodzenie*>& rachunki)
{
    TSumyPIT11 s;
    for (TWynagrodzenie* w : rachunki) {
        TUmowa* u = w->GetUmowa();
        s.Umowa = u;
        // The reference picks the row that the four additions below go to. The order of the tests
        // decides: a contract that is both employment and author's rights counts as employment,
        // and a bill without a contract goes to the other contracts.
        TWierszPIT11& r = u && u->oPrace() ? s.Praca : u && u->PrawaAutorskie() ? s.Autorskie : s.Inne;
        r.Brutto += w->Brutto();
        r.Koszty += w->KosztyUzyskania();
        r.Dochod += w->Dochod();
        r.Zaliczka += w->Podatek_Zaliczka();
        // The contributions are not split by row: they add up over all kinds of contract.
        s.Spoleczne += w->Pracownik_RazemZUS();
        s.Zdrowotne += w->Zdrowotne();
        s.ZdrowotneOdliczone += w->Podatek_OdliczenieZdrowotne();
        // An unpaid bill has no month to index by, so it stays out of the monthly advances
        // although its amounts are in the row above. A bill paid in March goes to index 2.
        if (w->DataZaplaty() != 0)
            s.ZaliczkiMiesiecy[MonthOfDate(w->DataZaplaty()) - 1] += w->Podatek_Zaliczka();
    }
    return s;
}

QStringList DanePIT11(const TDane& f, const TSumyPIT11& s, int rok)
{
    QStringList l;
    // Without a contract, or below without its contractor, there is nobody to issue the form for,
    // and the empty list tells the caller so.
    if (!s.Umowa)
        return l;
    const TDane* o = s.Umowa->Wykonawca();
    if (!o)
        return l;
    l << QStringLiteral("[Dane]") << pitLinia(QStringLiteral("1"), f.NIP()) << pitLinia(QStringLiteral("4"), QString::number(rok))
      << pitLinia(QStringLiteral("5"), o->UrzadSkarbowy_PIT()) << pitLinia(QStringLiteral("601"), QStringLiteral("X"));
    pitPlatnik(l, f, QStringLiteral("701"), QStringLiteral("702"), QStringLiteral("9"), false);
    l << pitLinia(QStringLiteral("101"), QStringLiteral("X")) << pitLinia(QStringLiteral("112"), o->PESEL())
      << pitLinia(QStringLiteral("15"), o->Nazwisko()) << pitLinia(QStringLiteral("16"), o->Imie())
      << pitLinia(QStringLiteral("17"), DateTimeText(0, o->DataUrodzenia())) << pitLinia(QStringLiteral("18"), o->Kraj())
      << pitLinia(QStringLiteral("19"), o->Wojewodztwo()) << pitLinia(QStringLiteral("20"), o->Powiat())
      << pitLinia(QStringLiteral("21"), o->Gmina()) << pitLinia(QStringLiteral("22"), o->Ulica())
      << pitLinia(QStringLiteral("23"), o->NrDomu()) << pitLinia(QStringLiteral("24"), o->NrLokalu())
      << pitLinia(QStringLiteral("25"), o->Miasto()) << pitLinia(QStringLiteral("26"), o->Kod())
      << pitLinia(QStringLiteral("27"), o->Poczta());
    // The income box is worked out from the summed gross and costs, not taken from Dochod: 1000
    // gross with 200 costs gives 800. The two rows that follow do the same.
    l << pitLinia(QStringLiteral("29"), pitKwota(s.Praca.Brutto)) << pitLinia(QStringLiteral("30"), pitKwota(s.Praca.Koszty))
      << pitLinia(QStringLiteral("31"), pitKwota(s.Praca.Brutto - s.Praca.Koszty))
      << pitLinia(QStringLiteral("33"), pitKwota(s.Praca.Zaliczka));
    l << pitLinia(QStringLiteral("49"), pitKwota(s.Inne.Brutto)) << pitLinia(QStringLiteral("50"), pitKwota(s.Inne.Koszty))
      << pitLinia(QStringLiteral("51"), pitKwota(s.Inne.Brutto - s.Inne.Koszty))
      << pitLinia(QStringLiteral("52"), pitKwota(s.Inne.Zaliczka));
    // The gross of author's contracts is written twice, to boxes 57 and 60, and the costs and
    // income are set against that same amount.
    l << pitLinia(QStringLiteral("57"), pitKwota(s.Autorskie.Brutto)) << pitLinia(QStringLiteral("60"), pitKwota(s.Autorskie.Brutto))
      << pitLinia(QStringLiteral("61"), pitKwota(s.Autorskie.Koszty))
      << pitLinia(QStringLiteral("58"), pitKwota(s.Autorskie.Brutto - s.Autorskie.Koszty))
      << pitLinia(QStringLiteral("59"), pitKwota(s.Autorskie.Zaliczka));
    // Box 72 takes the health contribution deducted from the tax, not the whole contribution kept
    // in Zdrowotne.
    l << pitLinia(QStringLiteral("70"), pitKwota(s.Spoleczne)) << pitLinia(QStringLiteral("72"), pitKwota(s.ZdrowotneOdliczone))
      << pitLinia(QStringLiteral("762"), QStringLiteral("X")) << pitLinia(QStringLiteral("77"), f.Imie())
      << pitLinia(QStringLiteral("78"), f.Nazwisko());
    return l;
}

TMiesiacePIT4R PrzeliczPIT4R(TDateTime od, TDateTime doDnia)
{
    TMiesiacePIT4R m;
    // A missing date becomes year 0, and the result is then twelve months of zeros, returned
    // before any date is built from that year.
    const int rokOd = od == 0 ? 0 : YearOfDate(od);
    const int rokDo = doDnia == 0 ? 0 : YearOfDate(doDnia);
    if (rokOd <= 0 || rokDo <= 0)
        return m;
    const QList<TUmowa*> umowy = pitUmowy();
    for (int mies = 1; mies <= 12; ++mies) {
        // New sets for each month make persons distinct within the month only. Three employment
        // bills of one person in May count as one, the same person counts again in June, and
        // someone with both kinds of contract counts once in each group.
        QSet<QString> praca, inne;
        // Only the years of the period matter here: a period from March to May of one year still
        // fills all twelve months of that year.
        const TDateTime poczatek = StartOfMonth(EncodeDateTime(rokOd, mies, 1));
        const TDateTime koniec = EndOfMonth(EncodeDateTime(rokDo, mies, 1));
        for (TUmowa* u : umowy) {
            QList<TWynagrodzenie*> rachunki;
            u->RachunkiWOkresie(rachunki, false, poczatek, koniec, true);
            for (TWynagrodzenie* w : rachunki) {
                const QString klucz = KluczWykonawcy(*u);
                if (u->oPrace()) {
                    m.Praca[mies - 1] += w->Podatek_Zaliczka();
                    praca.insert(klucz);
                } else {
                    m.Inne[mies - 1] += w->Podatek_Zaliczka();
                    inne.insert(klucz);
                }
            }
        }
        m.OsobyPraca[mies - 1] += int(praca.size());
        m.OsobyInne[mies - 1] += int(inne.size());
    }
    return m;
}

QStringList DanePIT4R(const TDane& f, const TMiesiacePIT4R& m, TDateTime od)
{
    QStringList l;
    l << QStringLiteral("[Dane]") << pitLinia(QStringLiteral("1"), f.NIP()) << pitLinia(QStringLiteral("5"), f.UrzadSkarbowy_PIT())
      << pitLinia(QStringLiteral("4"), od == 0 ? QString() : QString::number(YearOfDate(od)))
      << pitLinia(QStringLiteral("6"), f.UrzadSkarbowy_PIT());
    pitPlatnik(l, f, QStringLiteral("7"), QStringLiteral("7A"), QStringLiteral("8"), true);
    // Writes a run of consecutive boxes for consecutive months, with months counted from 0. With
    // 21, 6 and 6 it puts July in box 21 and December in box 26.
    auto zakres = [&](int pierwsze, int odMies, int ile, auto wartosc) {
        for (int i = 0; i < ile; ++i)
            l << pitLinia(QString::number(pierwsze + i), wartosc(odMies + i));
    };
    // Employment comes in half-year blocks, persons before advances: boxes 9 to 20 cover January
    // to June, and 21 to 32 cover July to December.
    zakres(9, 0, 6, [&](int i) { return pitIle(m.OsobyPraca[i]); });
    zakres(15, 0, 6, [&](int i) { return pitKwota(m.Praca[i]); });
    zakres(21, 6, 6, [&](int i) { return pitIle(m.OsobyPraca[i]); });
    zakres(27, 6, 6, [&](int i) { return pitKwota(m.Praca[i]); });
    zakres(45, 0, 12, [&](int i) { return pitKwota(m.Praca[i]); });
    zakres(109, 0, 12, [&](int i) { return pitKwota(m.Inne[i]); });
    // The joint advances of both groups are written to two runs of boxes, 133 to 144 and 157 to
    // 168.
    zakres(133, 0, 12, [&](int i) { return pitKwota(m.Praca[i] + m.Inne[i]); });
    zakres(157, 0, 12, [&](int i) { return pitKwota(m.Praca[i] + m.Inne[i]); });
    l << pitLinia(QStringLiteral("170"), f.Imie()) << pitLinia(QStringLiteral("171"), f.Nazwisko());
    return l;
}

TMiesiacePIT8AR PrzeliczPIT8AR(TDateTime od, TDateTime doDnia, bool tylkoMale)
{
    TMiesiacePIT8AR m;
    for (TUmowa* u : pitUmowy()) {
        // The caller owns this temporary list, and it is deleted after each contract. The bill
        // pointers kept in m.Rachunki go on being used, so they rely on the bills living
        // elsewhere.
        std::unique_ptr<TwoxTempList> l(u->ListaRachunkow());
        for (int i = 0; i < l->Count(); ++i) {
            auto* w = dynamic_cast<TWynagrodzenie*>(l->GetItem(i));
            if (!w || (tylkoMale && !w->MalaUmowa()))
                continue;
            // The zero test comes first because an unpaid bill has no month for the index below.
            if (w->DataZaplaty() == 0 || !DateInRange(false, w->DataZaplaty(), od, doDnia))
                continue;
            m.Zaliczki[MonthOfDate(w->DataZaplaty()) - 1] += w->Podatek_Zaliczka();
            m.Rachunki << w;
        }
    }
    return m;
}

QStringList DanePIT8AR(const TDane& f, const TMiesiacePIT8AR& m)
{
    QStringList l;
    l << QStringLiteral("[Dane]") << pitLinia(QStringLiteral("1"), f.NIP()) << pitLinia(QStringLiteral("5"), f.UrzadSkarbowy_PIT())
      << pitLinia(QStringLiteral("6"), QStringLiteral("X"));
    pitPlatnik(l, f, QStringLiteral("7"), QStringLiteral("307"), QStringLiteral("8"), true);
    // The same twelve advances fill boxes 165 to 176 and then 189 to 200, which is why the name
    // lines go on at 201.
    for (int i = 0; i < 12; ++i)
        l << pitLinia(QString::number(165 + i), pitKwota(m.Zaliczki[i]));
    for (int i = 0; i < 12; ++i)
        l << pitLinia(QString::number(189 + i), pitKwota(m.Zaliczki[i]));
    l << pitLinia(QStringLiteral("201"), f.Imie()) << pitLinia(QStringLiteral("202"), f.Nazwisko());
    return l;
}

void SprawdzOkresDeklaracji(TDateTime od, TDateTime doDnia)
{
    // One missing end is enough to stop. PrzeliczPIT4R, in contrast, answers a missing date
    // quietly with zeros, so this check is what tells the user.
    if (od == 0 || doDnia == 0)
        MsgErrorAbort(QStringLiteral("Wybierz okres, za jaki wygenerować deklarację rozliczeniową!"));
}
