/*
 * Keeps a fixed or intangible asset: its depreciation plan, its links to the purchase and sale
 * documents, the VAT correction and the result of a sale. PrzeliczPlan builds the plan as parallel
 * lists with one entry per year counted from PierwszyRokOdpisow: monthly write-offs, their
 * tax-deductible part and yearly sums. The dated totals and the printed rows read those lists, so
 * after a change of value, rate or dates they stay old until the plan is built again. Loading
 * restores the lists in the order of saving and moves values of the older record layout into the
 * present fields. The closing functions open the store and search or list its assets.
 */
#include "staff/woxSrodekTrwaly.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "core/woxUtils.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/CodePages.h"
#include "staff/woxTabeleKST.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// The numbers run separately for each kind of field, so a logical value 0 and a text 0 do not
// collide. A new field needs a number still free within its kind, wherever its line stands in the
// list.
WOX_DEFINE_CLASS(T_SrodekTrwaly,
    WOX_GENERIC_BOOL(Przyjety, 0),
    WOX_GENERIC_BOOL(Sprzedany, 1),
    WOX_GENERIC_BOOL(Zlikwidowany, 2),
    WOX_GENERIC_BOOL(WartoscNiematerialna, 3),
    WOX_GENERIC_BOOL(Degresywna, 4),
    WOX_GENERIC_BOOL(Jednorazowa, 5),
    WOX_GENERIC_BOOL(Ulepszony, 6),
    WOX_GENERIC_BOOL(Uzywany, 7),
    WOX_GENERIC_BOOL(Amortyzowany, 8),
    WOX_GENERIC_BOOL(WNiP_LicencjeNaProgramy, 9),
    WOX_GENERIC_BOOL(WNiP_PrawaAutorskie, 10),
    WOX_GENERIC_BOOL(WNiP_KosztyZakPracRozw, 11),
    WOX_GENERIC_BOOL(ImportStarejTabeli, 12),
    WOX_GENERIC_BOOL(SamochodOsobowy, 13),
    WOX_GENERIC_STRING(NumerInwentarzowy, 0),
    WOX_GENERIC_STRING(Nazwa, 1),
    WOX_GENERIC_STRING(NumerSeryjny, 2),
    WOX_GENERIC_STRING(NumerFakturyZakupy, 3),
    WOX_GENERIC_STRING(NumerKST, 4),
    WOX_GENERIC_STRING(Uwagi, 5),
    WOX_GENERIC_STRING(PrzyczynaLikwidacji, 6),
    WOX_GENERIC_STRING(NumerFakturySprzedazy, 7),
    WOX_GENERIC_STRING(Grupa, 8),
    WOX_GENERIC_STRING(Lokalizacja, 9),
    WOX_GENERIC_STRING(OsobaOdpowiedzialna, 10),
    WOX_GENERIC_STRING(Opis, 11),
    WOX_GENERIC_STRING(NumerFakturyZakupuKSEF, 12),
    WOX_GENERIC_STRING(NumerFaSprzedazyKSEF, 13),
    WOX_GENERIC_DATE(DataNabycia, 0),
    WOX_GENERIC_DATE(DataPrzyjecia, 1),
    WOX_GENERIC_DATE(DataSprzedazy, 2),
    WOX_GENERIC_DATE(DataLikwidacji, 3),
    WOX_GENERIC_DATE(DataUlepszenia, 4),
    WOX_GENERIC_DATE(DataPrzeliczenia, 5),
    WOX_GENERIC_INTEGER(x_IleMiesiecyAmortyzacji, 0),
    WOX_GENERIC_CURRENCY(WartoscPoczatkowa, 0),
    WOX_GENERIC_CURRENCY(StawkaRocznaWgKST, 1),
    WOX_GENERIC_CURRENCY(Wspolczynnik, 2),
    WOX_GENERIC_CURRENCY(WartoscUlepszenia, 3),
    WOX_GENERIC_CURRENCY(LimitKUP, 4),
    WOX_GENERIC_CURRENCY(StawkaIndywidualna, 5),
    WOX_GENERIC_BOOL(NowyFormatRat, 14),
    WOX_GENERIC_BOOL(PomocDeMinimis, 15),
    WOX_GENERIC_BOOL(OdpisyKUP, 16),
    WOX_GENERIC_STRING(GUID_FakturyZakupu, 14),
    WOX_GENERIC_STRING(GUID_FakturySprzedazy, 15),
    WOX_GENERIC_STRING(RodzajDokumentuZakupu, 16),
    WOX_GENERIC_STRING(RodzajDokumentuSprzedazy, 17),
    WOX_GENERIC_CURRENCY(ZakupNetto, 6),
    WOX_GENERIC_CURRENCY(VATodliczony, 7),
    WOX_GENERIC_CURRENCY(VATnieodliczony, 8),
    WOX_GENERIC_DATE(DataDlaKorektyVAT, 6),
    WOX_GENERIC_DATE(DataDlaPrzychoduPIT, 7))

WOX_DEFINE_CLASS(TSrodekTrwaly,
    WOX_PROP_RO(Umorzenie, Umorzenie),
    WOX_PROP_RO(WartoscKsiegowa, WartoscKsiegowa),
    WOX_PROP_RO(RoczneOdpisyAmortyzacyjne, RoczneOdpisyAmortyzacyjne),
    WOX_PROP_RO(ZaktualizowanaWartoscPoczatkowa, ZaktualizowanaWartoscPoczatkowa),
    WOX_PROP_RO(WartoscPoczatkowaLimit, WartoscPoczatkowaLimit),
    WOX_PROP_RO(ZaktualizowanaWartoscPoczLimit, ZaktualizowanaWartoscPoczLimit),
    WOX_PROP_RO(ZaktualizowanaKwotaOdpisow, ZaktualizowanaKwotaOdpisow),
    WOX_PROP_RO(FormulaAmortyzacji, FormulaAmortyzacji),
    WOX_ENUM(Amortyzacja, AmortyzacjaInt, SetAmortyzacjaInt, QStringLiteral("faLiniowa"), QStringLiteral("faDegresywna"),
             QStringLiteral("faJednorazowa")),
    WOX_DATE_RO(PoczatekAmortyzacji, PoczatekAmortyzacji),
    WOX_PROP_RO(OpisKST, OpisKST),
    WOX_PROP_RO(StawkaKST, StawkaKST),
    WOX_PROP_RO(Rodzaj, Rodzaj),
    WOX_PROP_RO(OpisStawkiKST, OpisStawkiKST),
    WOX_PROP_RO(Status, Status),
    WOX_PROP_RO(IleLatOdpisow, IleLatOdpisow),
    WOX_PROP_RO(IleMiesiecyOdpisow, IleMiesiecyOdpisow),
    WOX_PROP_RO(IleMiesiecyKorektyVAT, IleMiesiecyKorektyVAT),
    WOX_PROP_RO(SumaOdpisow, SumaOdpisow),
    WOX_PROP_RO(PierwszyRokOdpisow, PierwszyRokOdpisow),
    WOX_PROP_RO(StawkaRoczna, StawkaRoczna),
    WOX_PROP_RO(WspolczynnikKUP, WspolczynnikKUP),
    WOX_PROP_RO(WspolczynnikKUPProc, WspolczynnikKUPProc),
    WOX_PROP_RO(VATnieodliczonyDoLimitu, VATnieodliczonyDoLimitu),
    WOX_PROP_RO(WspolczynnikVATwKUP, WspolczynnikVATwKUP),
    WOX_PROP_RO(WspolczynnikVATwKUPProc, WspolczynnikVATwKUPProc),
    WOX_PROP_RO(KorektaVATjakoPrzychod, KorektaVATjakoPrzychod),
    WOX_PROP_RO(PierwszyOdpisMiesieczny, PierwszyOdpisMiesieczny),
    WOX_PROP_RO(OdpisMiesiecznyKUP, OdpisMiesiecznyKUP),
    WOX_PROP_RO(SumaKUP, SumaKUP),
    WOX_PROP_RO(KorektaVAT, KorektaVAT),
    WOX_PROP_RO(SprzedazNetto, SprzedazNetto),
    WOX_PROP_RO(SprzedazVAT, SprzedazVAT),
    WOX_PROP_RO(SprzedazBrutto, SprzedazBrutto),
    WOX_PROP_RO(SprzedazOdpisyDoKUP, SprzedazOdpisyDoKUP),
    WOX_PROP_RO(SprzedazKUP, SprzedazKUP),
    WOX_PROP_RO(SprzedazDochod, SprzedazDochod),
    WOX_PROP_RO(ZakupBrutto, ZakupBrutto),
    WOX_PROP_RO(KosztZakupuNetto, KosztZakupuNetto),
    WOX_PROP_RO(ZakupStrataNetto, ZakupStrataNetto),
    WOX_PROP_RO(SprzedazWynikNetto, SprzedazWynikNetto),
    WOX_PROP_RO(SprzedazWynikVAT, SprzedazWynikVAT),
    WOX_PROP_RO(SprzedazRoznicaPodatkowa, SprzedazRoznicaPodatkowa),
    WOX_PROP_RO(SprzedazWynikBrutto, SprzedazWynikBrutto),
    WOX_PROP_RO(SprzedazZyskNetto, SprzedazZyskNetto),
    WOX_PROP_RO(SprzedazStrataNetto, SprzedazStrataNetto),
    WOX_PROP_RO(SprzedazZyskVAT, SprzedazZyskVAT),
    WOX_PROP_RO(SprzedazStrataVAT, SprzedazStrataVAT),
    WOX_PROP_RO(SprzedazZyskBrutto, SprzedazZyskBrutto),
    WOX_PROP_RO(SprzedazStrataBrutto, SprzedazStrataBrutto),
    WOX_PROP_RO(Rok, Rok),
    WOX_PROP_RO(PoczatekRoku, PoczatekRoku),
    WOX_PROP_RO(Styczen, Styczen),
    WOX_PROP_RO(Luty, Luty),
    WOX_PROP_RO(Marzec, Marzec),
    WOX_PROP_RO(Kwiecien, Kwiecien),
    WOX_PROP_RO(Maj, Maj),
    WOX_PROP_RO(Czerwiec, Czerwiec),
    WOX_PROP_RO(Lipiec, Lipiec),
    WOX_PROP_RO(Sierpien, Sierpien),
    WOX_PROP_RO(Wrzesien, Wrzesien),
    WOX_PROP_RO(Pazdziernik, Pazdziernik),
    WOX_PROP_RO(Listopad, Listopad),
    WOX_PROP_RO(Grudzien, Grudzien),
    WOX_PROP_RO(UlepszeniaRoku, UlepszeniaRoku),
    WOX_PROP_RO(SumaOdpisowRoku, SumaOdpisowRoku),
    WOX_PROP_RO(SumaNarastajaco, SumaNarastajaco),
    WOX_PROP_RO(Pozostaje, Pozostaje),
    WOX_PROP_RO(WspolczynnikStr, WspolczynnikStr),
    WOX_PROP_RO(StawkaRocznaStr, StawkaRocznaStr),
    WOX_PROP_RO(Aktywny, Aktywny))

TKartotekaSrodkowHooks KartotekaSrodkowHooks;

namespace {

// The marker has a fixed length and is stored without a length of its own. The constructor and
// LoadFromStream both bring it to this size, so saving and loading agree.
constexpr int stMarkerRozmiar = 198;
// Plans past this many years are kept growing; the count only guards a damaged record.
constexpr int stNajwiecejLat = 100000;

// a × b × c / d rounded to the money unit, halves to even.
Currency stIloczyn(Currency a, Currency b, Currency c, qint64 dzielnik)
{
    // The product of three amounts carries the scale three times; dividing by two scales and by
    // the divisor leaves one. The 128-bit type is needed because such a product soon leaves 64
    // bits.
    const __int128 l = __int128(a.units()) * b.units() * c.units();
    const __int128 m = __int128(Currency::Scale) * Currency::Scale * dzielnik;
    __int128 q = l / m;
    const __int128 r = l % m;
    const __int128 r2 = (r < 0 ? -r : r) * 2;
    const __int128 mm = m < 0 ? -m : m;
    // Integer division cuts towards zero, so the correction moves away from zero. An exact half
    // moves only when the quotient is odd: 5 units by 2 give 2, 7 units by 2 give 4.
    if (r2 > mm || (r2 == mm && (q & 1) != 0))
        q += ((l < 0) != (m < 0)) ? -1 : 1;
    return Currency::fromUnits(qint64(q));
}

Currency stJeden() { return Currency::fromInt(1); }

// Money units divided by a whole number, halves to even.
Currency stPrzez(Currency a, qint64 n)
{
    return stIloczyn(a, stJeden(), stJeden(), n);
}

Currency stRazy(Currency a, Currency b) { return stIloczyn(a, b, stJeden(), 1); }

TDateTime stPierwszyDzien(int rok, int miesiac) { return EncodeDateTime(rok, miesiac, 1); }

// Zero bytes fill the text up to the fixed marker length.
QByteArray stZnacznikDomyslny()
{
    QByteArray b = platform::encode(QStringLiteral("***ŚRODKI***TRWAŁE***"), platform::CodePage::Windows1250);
    b.resize(stMarkerRozmiar, '\0');
    return b;
}

// Copies the bytes because a value inside the block need not be aligned for its type. The position
// is not checked here: the caller must know that the block is long enough.
template <class T>
T stCzytaj(const QByteArray& b, int pos)
{
    T v {};
    std::memcpy(&v, b.constData() + pos, sizeof(T));
    return v;
}

template <class T>
void stZeruj(QByteArray& b, int pos)
{
    std::memset(b.data() + pos, 0, sizeof(T));
}

// N rows of fixed-size money arrays, N checked against the bytes that are left.
template <size_t Slotow>
void stCzytajTablice(TwoxStream& s, QList<std::array<Currency, Slotow>>& lista)
{
    const qint32 n = s.ReadInteger();
    const qint64 rozmiar = qint64(Slotow) * 8;
    // The count comes from the stream, so it is compared with the bytes left before memory is
    // reserved. Its upper limit also keeps the product within 64 bits.
    if (n < 0 || n > stNajwiecejLat || qint64(n) * rozmiar > s.Size() - s.Position())
        throw Exception(QStringLiteral("Uszkodzony plan amortyzacji środka trwałego (liczba lat: %1).").arg(n));
    lista.clear();
    lista.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        std::array<Currency, Slotow> a;
        for (auto& k : a)
            k = s.ReadCurrency();
        lista.append(a);
    }
}

// Writes the layout that stCzytajTablice reads: the number of years, then their amounts without
// separators. The array size is not stored, so it must be the same on both sides.
template <size_t Slotow>
void stZapiszTablice(TwoxStream& s, const QList<std::array<Currency, Slotow>>& lista)
{
    s.WriteInteger(qint32(lista.size()));
    for (const auto& a : lista)
        for (const Currency& k : a)
            s.WriteCurrency(k);
}

} // namespace

// ---- Legacy block ----

TDateTime TBlokArchiwalny::DataWiersza(int i) const
{
    if (!Jest || i < 0 || i >= Wierszy)
        return 0;
    // A row begins with its date as a floating-point day count; the amount stands 16 bytes further
    // on. Zero serves as the answer for a missing block, a wrong index and an unusable date alike.
    const double d = stCzytaj<double>(Bajty, Naglowek + i * Wiersz);
    // a day count outside the years 1 to 9999 is no date
    return std::isfinite(d) && d >= -693593 && d <= 2958465 ? d : 0;
}

Currency TBlokArchiwalny::KwotaWiersza(int i) const
{
    if (!Jest || i < 0 || i >= Wierszy)
        return {};
    return Currency::fromUnits(stCzytaj<qint64>(Bajty, Naglowek + i * Wiersz + 16));
}

// ---- Record ----

TSrodekTrwaly::TSrodekTrwaly(int mode, TwoxSimpleObject* owner) : T_SrodekTrwaly(mode, owner)
{
    // PrzeliczPlan builds nothing for an asset not marked as depreciated or with a factor below 1,
    // so a new record starts with the mark set and the factor at 1.
    znacznik_ = stZnacznikDomyslny();
    BezZmian([&] {
        SetAmortyzowany(true);
        SetWspolczynnik(stJeden());
    });
}

QString TSrodekTrwaly::Rodzaj() const
{
    if (!WartoscNiematerialna())
        return SamochodOsobowy() ? QStringLiteral("Środek trwały - samochód osobowy") : QStringLiteral("Środek trwały");
    if (WNiP_LicencjeNaProgramy())
        return QStringLiteral("WNiP - licencja na oprogramowanie komputerowe");
    if (WNiP_PrawaAutorskie())
        return QStringLiteral("WNiP - prawa autorskie");
    if (WNiP_KosztyZakPracRozw())
        return QStringLiteral("WNiP - koszty zakończonych prac rozwojowych");
    return {};
}

// The order of the tests decides: liquidation goes before sale, and both before acceptance. An
// accepted, depreciated asset counts as written off once its book value is no longer above zero.
QString TSrodekTrwaly::Status() const
{
    if (Zlikwidowany())
        return QStringLiteral("zlikwidowany");
    if (Sprzedany())
        return QStringLiteral("sprzedany");
    if (!Przyjety())
        return {};
    if (!Amortyzowany())
        return QStringLiteral("przyjęty");
    return WartoscKsiegowa() > Currency() ? QStringLiteral("trwa amortyzacja") : QStringLiteral("zamortyzowany");
}

// The annual amount at the plain yearly rate in per cent, without the factor: 12 000.00 at 20
// gives 2 400.00.
Currency TSrodekTrwaly::RoczneOdpisyAmortyzacyjne() const
{
    return Amortyzowany() ? RoundMoney(stIloczyn(WartoscPoczatkowa(), StawkaRoczna(), stJeden(), 100)) : Currency();
}

Currency TSrodekTrwaly::WartoscPoczatkowaLimit() const
{
    // A limit of zero means no limit, and one at or above the initial value changes nothing.
    return !LimitKUP().isZero() && LimitKUP() < WartoscPoczatkowa() ? LimitKUP() : WartoscPoczatkowa();
}

Currency TSrodekTrwaly::ZaktualizowanaWartoscPoczLimit() const
{
    return !LimitKUP().isZero() && LimitKUP() < ZaktualizowanaWartoscPoczatkowa() ? LimitKUP() : ZaktualizowanaWartoscPoczatkowa();
}

Currency TSrodekTrwaly::ZaktualizowanaKwotaOdpisow() const
{
    return Amortyzowany() ? RoundMoney(stIloczyn(ZaktualizowanaWartoscPoczatkowa(), StawkaRoczna(), stJeden(), 100)) : Currency();
}

QString TSrodekTrwaly::FormulaAmortyzacji() const
{
    if (Degresywna())
        return QStringLiteral("degresywna");
    if (Jednorazowa())
        return PomocDeMinimis() ? QStringLiteral("jednorazowa, pomoc") : QStringLiteral("jednorazowa");
    return QStringLiteral("liniowa");
}

TFormulaAmortyzacji TSrodekTrwaly::Amortyzacja() const
{
    // If both flags are set, the one-off method wins. SetAmortyzacja sets the pair together, so
    // after it at most one is set.
    return Jednorazowa() ? faJednorazowa : Degresywna() ? faDegresywna : faLiniowa;
}

void TSrodekTrwaly::SetAmortyzacja(TFormulaAmortyzacji v)
{
    SetJednorazowa(v == faJednorazowa);
    SetDegresywna(v == faDegresywna);
}

// Write-offs begin on the first day of the month after acceptance: 15 March gives 1 April.
// Acceptance in December moves the start, and with it the first year of the plan, to the next
// year.
TDateTime TSrodekTrwaly::PoczatekAmortyzacji() const
{
    return DataPrzyjecia() == 0 ? 0 : AddMonths(1, StartOfMonth(DataPrzyjecia()));
}

int TSrodekTrwaly::PierwszyRokOdpisow() const
{
    const TDateTime p = PoczatekAmortyzacji();
    return p == 0 ? 0 : YearOfDate(p);
}

// The share of a write-off that may be a tax cost: a limit of 150 000 on a value of 200 000 gives
// 0.75. Without a limit, or with one above the value, the share is 1.
Currency TSrodekTrwaly::WspolczynnikKUP() const
{
    if (!LimitKUP().isZero() && !WartoscPoczatkowa().isZero() && LimitKUP() <= WartoscPoczatkowa())
        return LimitKUP() / WartoscPoczatkowa();
    return stJeden();
}

QString TSrodekTrwaly::OpisKST() const { return KlasyfikacjaKST().Wartosc(NumerKST()); }

// Replaces the rate only when it is empty or still equals the table rate of the earlier choice; a
// rate typed in by the user stays. The result tells whether the field was changed.
bool TSrodekTrwaly::UzupelnijStawkeWgKST(Currency poprzedniaStawkaKST)
{
    const Currency kst = StawkaKST();
    const Currency obecna = StawkaRocznaWgKST();
    if (kst.isZero() || obecna == kst || !(obecna.isZero() || obecna == poprzedniaStawkaKST))
        return false;
    SetStawkaRocznaWgKST(kst);
    return true;
}

Currency TSrodekTrwaly::StawkaKST() const
{
    if (WartoscNiematerialna()) {
        if (WNiP_LicencjeNaProgramy() || WNiP_PrawaAutorskie())
            return Currency::fromInt(50);
        return Currency::fromInt(WNiP_KosztyZakPracRozw() ? 100 : 20);
    }
    return StawkaZLiniiKST(LiniaStawkiKST(NumerKST()));
}

QString TSrodekTrwaly::OpisStawkiKST() const { return OpisZLiniiKST(LiniaStawkiKST(NumerKST())); }

QString TSrodekTrwaly::WspolczynnikStr() const { return SafeFormat(QStringLiteral("%.1n"), {Wspolczynnik().toDouble()}); }

QString TSrodekTrwaly::StawkaRocznaStr() const
{
    if (StawkaRoczna() <= Currency())
        return QStringLiteral("-");
    return PercentText(1, false, false, StawkaRoczna(), Currency::fromInt(100));
}

// ---- Plan ----

void TSrodekTrwaly::PrzeliczPlan()
{
    SetNowyFormatRat(true);
    odpisy_.clear();
    odpisyKUP_.clear();
    sumy_.clear();
    const Currency WP = WartoscPoczatkowa();
    Currency k = Wspolczynnik();
    const Currency r = StawkaRoczna();
    const TDateTime poczatek = PoczatekAmortyzacji();
    // Needs a rate of at least 1 %, a factor from 1 to 2, a positive value and an acceptance date.
    // BladDanych reports the same ranges of rate and factor to the user.
    if (Amortyzowany() && r >= stJeden() && WP > Currency() && k >= stJeden() && k <= Currency::fromInt(2) && poczatek != 0) {
        TFormulaAmortyzacji m = Amortyzacja();
        // S is the first month written off, so the first year has 13 − S months: a start in April
        // gives 9.
        const int S = MonthOfDate(poczatek);
        const int pierwszy = YearOfDate(poczatek);
        // The year h and month g mark the end of the plan. They are known in advance for a sale or
        // liquidation; otherwise h stays 0 until the year in which the value runs out.
        int h = 0, g = 0;
        // The end set by the sale or liquidation, not by the value running out.
        bool koniecZdarzenia = false;
        if (Sprzedany() && DataSprzedazy() != 0) {
            h = YearOfDate(DataSprzedazy());
            g = MonthOfDate(DataSprzedazy());
            koniecZdarzenia = true;
        } else if (Zlikwidowany() && DataLikwidacji() != 0) {
            h = YearOfDate(DataLikwidacji());
            g = MonthOfDate(DataLikwidacji());
            koniecZdarzenia = true;
        }
        bool liniowa = m == faLiniowa;
        Currency Rem = WP, Cum;
        // An annual amount that rounds to nothing would never use the value up: no plan. The
        // calendar's last year ends a plan that an improvement far above the value keeps going.
        const Currency A0 = RoundMoney(m == faDegresywna ? stIloczyn(WP, r, stJeden(), 100) : stIloczyn(WP, k, r, 100));
        for (int i = 0; Rem > Currency() && !A0.isZero() && pierwszy + i <= 9999; ++i) {
            const int t = pierwszy + i;
            const Currency Rem0 = Rem;
            const Currency A = RoundMoney(m == faDegresywna ? stIloczyn(WP, r, stJeden(), 100) : stIloczyn(WP, k, r, 100));
            // Only the first year is shortened: an annual 2 400.00 starting in April gives 2
            // 400.00 × 9 / 12 = 1 800.00.
            const Currency B = i == 0 ? stIloczyn(A, Currency::fromInt(13 - S), stJeden(), 12) : A;
            Currency Y;
            if (m == faJednorazowa) {
                Y = WP;
            } else if (m == faDegresywna && !liniowa) {
                // The declining amount is taken on the value not yet written off, with the factor.
                // For 10 000.00 at 20 % and factor 2 starting in January the years are 4 000.00
                // and 2 400.00; the third would be 1 440.00.
                Currency D = stIloczyn(WP - Cum, k, r, 100);
                if (i == 0)
                    D = stIloczyn(D, Currency::fromInt(13 - S), stJeden(), 12);
                // Once the straight-line amount is larger, the plan changes over for good. In that
                // example the third year takes 2 000.00 instead of 1 440.00, and the 1 600.00 left
                // goes into the fourth. Setting k to 1 does not alter A here, which for this
                // method is counted without the factor.
                if (B > D) {
                    Y = B;
                    liniowa = true;
                    k = stJeden();
                } else {
                    Y = D;
                }
            } else {
                Y = B;
            }
            // The year the value runs out. Its months are not 12 × (rest / annual amount) rounded
            // to hundredths (1 000.00 left of 2 400.00 a year would give 6 months of 166.67): the
            // monthly write-off goes on until the rest is used up (5 months of 200.00).
            bool koniecWartosci = false;
            // Strictly greater: a rest equal to the annual amount is an ordinary full year, after
            // which the loop ends by itself.
            if (h == 0 && A > Rem) {
                h = t;
                koniecWartosci = true;
            }
            // A straight-line closing year has its own split into months. The first year is
            // excluded because its months start at S, not in January.
            const bool koniecLiniowy = t == h && i > 0 && m != faJednorazowa && (m == faLiniowa || liniowa);
            // A sale or liquidation within the first plan year: the months from the start to the
            // end month only, the first year's fraction taken once.
            const bool koniecWPierwszym = t == h && i == 0 && koniecZdarzenia && m != faJednorazowa;
            if (koniecWPierwszym) {
                // A sale before the first month of write-offs gives zero months here, and so no
                // write-off.
                const int ile = std::max(0, g - S + 1);
                Y = stIloczyn(A, Currency::fromInt(ile), stJeden(), 12);
            } else if (t == h && !koniecLiniowy && !koniecWartosci) {
                // A declining year cut short by a sale keeps its months up to the sale: 2 400.00
                // with a sale in May gives 1 000.00.
                Y = stIloczyn(Y, Currency::fromInt(g), stJeden(), 12);
            }
            Y = RoundMoney(Y);
            if (Y < Currency())
                Y = Currency();
            // An improvement raises the value left in its year, while the annual amount still
            // comes from the initial value. Straight-line years therefore do not grow; the plan
            // gets longer.
            const Currency I = Ulepszony() && DataUlepszenia() != 0 && YearOfDate(DataUlepszenia()) == t ? WartoscUlepszenia() : Currency();
            Rem += I;
            if (koniecWartosci && !I.isZero()) {
                // an improvement this year puts off the end
                h = 0;
                koniecWartosci = false;
            }
            // Follows the improvement, so the added value can be used this year, and keeps the
            // plan from writing off more than there is.
            if (Rem < Y)
                Y = Rem;
            TOdpisRocznyArray rok {};
            if (t == h && koniecLiniowy) {
                // The monthly write-off of the annual amount month after month: as many months as
                // the value left takes at A / 12 (counted exactly, 11 when 11/12 of A is left), and
                // no further than the month of a sale or liquidation; the last month takes the rest.
                const Currency miesieczny = RoundMoney(stPrzez(A, 12));
                // Division rounded up, in exact units: 1 000.00 left at 2 400.00 a year gives 5
                // months. A rest of 1 600.00 at 2 000.00 a year gives 9.6, so 10.
                const int wgWartosci = int(std::clamp<qint64>((Rem.units() * 12 + A.units() - 1) / A.units(), 1, 12));
                const int ostatni = koniecWartosci ? wgWartosci : std::min(g, wgWartosci);
                // When the sale comes before the value runs out, the year is limited to its
                // months: 2 000.00 left at 2 400.00 a year and a sale in March give 600.00, and
                // the rest stays unwritten.
                Currency zostalo = koniecWartosci || wgWartosci <= g
                                       ? Rem
                                       : std::min(Rem, RoundMoney(stIloczyn(A, Currency::fromInt(g), stJeden(), 12)));
                Y = Currency();
                for (int mies = 1; mies <= ostatni && zostalo > Currency(); ++mies) {
                    // The last month takes what is left, so rounded months add up exactly: 1
                    // 600.00 over 10 months is nine times 166.67 and then 99.97.
                    const Currency kw = mies == ostatni ? zostalo : std::min(miesieczny, zostalo);
                    rok[mies - 1] = kw;
                    zostalo -= kw;
                    Y += kw;
                }
            } else if (koniecWPierwszym) {
                const int ile = std::max(0, g - S + 1);
                // With no month to write off the row stays zero, and a division by zero is
                // avoided.
                if (ile > 0) {
                    const Currency M = RoundMoney(stPrzez(Y, ile));
                    Currency dane;
                    for (int mies = S; mies < g; ++mies) {
                        rok[mies - 1] = M;
                        dane += M;
                    }
                    // The closing month takes the difference left by rounding the earlier ones.
                    rok[g - 1] = Y - dane;
                }
            } else {
                // The number of months the amount is divided by: one for the one-off method, the
                // rest of the first year, the months up to g in a closing year, or twelve.
                const int n = Jednorazowa() ? 1 : i == 0 ? 13 - S : t == h ? g : 12;
                const Currency M = RoundMoney(stPrzez(Y, n));
                if (i == 0) {
                    if (S <= 11) {
                        Currency dane;
                        for (int mies = S; mies <= (Jednorazowa() ? S : 11); ++mies) {
                            const Currency kw = Jednorazowa() ? Y : M;
                            rok[mies - 1] = kw;
                            dane += kw;
                        }
                        // December evens out the rounding: 1 000.00 from April is eight months of
                        // 111.11 and 111.12 in December. For the one-off method the whole amount
                        // already stands in month S, so the difference is zero.
                        rok[11] += Y - dane;
                    } else {
                        rok[11] = Y;
                    }
                } else if (t == h) {
                    for (int mies = 1; mies < g; ++mies)
                        rok[mies - 1] = M;
                    // In a closing year the rounding difference goes to month g, since later
                    // months must stay empty.
                    rok[g - 1] = Y - M * (g - 1);
                } else {
                    for (int mies = 1; mies <= 11; ++mies)
                        rok[mies - 1] = M;
                    rok[11] = Y - M * 11;
                }
            }
            Rem = Rem - Y;
            if (Rem < Currency())
                Rem = Currency();
            Cum += Y;
            TSumaRokuArray suma {};
            // The slots are: value at the start of the year, improvement, the year's write-off,
            // the running total and the value left. The sixth, the tax-deductible sum, is added
            // after the loop. The row methods read the slots by these numbers.
            suma[0] = Rem0;
            suma[1] = I;
            suma[2] = Y;
            suma[3] = Cum;
            suma[4] = Rem;
            odpisy_.append(rok);
            sumy_.append(suma);
            // The year of a sale or liquidation is the last one in the plan, even with value left.
            if ((Zlikwidowany() && DataLikwidacji() != 0 && YearOfDate(DataLikwidacji()) == t) ||
                (Sprzedany() && DataSprzedazy() != 0 && YearOfDate(DataSprzedazy()) == t))
                break;
            // a month amount rounded to nothing would never use the value up
            if (Y.isZero() && t >= h && h != 0)
                break;
        }
    }
    // The flag tells LoadFromStream and SaveToStream that the third table is present, so it must
    // be set together with the list.
    SetOdpisyKUP(true);
    const Currency wsp = WspolczynnikKUP();
    for (int i = 0; i < odpisy_.size(); ++i) {
        TOdpisRocznyArray kup {};
        for (int mies = 0; mies < 12; ++mies) {
            // Months are rounded one by one and the yearly sum adds the rounded values, so it
            // agrees with the printed months: 0.75 of 111.11 counts as 83.33.
            kup[mies] = RoundMoney(stRazy(wsp, odpisy_[i][mies]));
            sumy_[i][5] += kup[mies];
        }
        odpisyKUP_.append(kup);
    }
    // The plan now comes from a computation, so a legacy table still held in the record may be
    // offered for import again.
    SetImportStarejTabeli(false);
    SetDataPrzeliczenia(Now());
}

// Builds the plan from the rows of the legacy block instead of computing it. The acceptance date
// is derived from the first usable row, because the other methods find the plan's first year
// through it. Of the yearly sums only the write-off slot is filled; the others stay zero.
void TSrodekTrwaly::WstawZArchiwalnejTabeli()
{
    odpisy_.clear();
    sumy_.clear();
    SetDataPrzyjecia(0);
    int Y0 = 0;
    bool pierwszy = true;
    for (int i = 0; i < TBlokArchiwalny::Wierszy; ++i) {
        const TDateTime d = blok_.DataWiersza(i);
        const Currency kw = blok_.KwotaWiersza(i);
        if (d == 0 || kw.isZero())
            continue;
        const int rok = YearOfDate(d);
        if (rok < 1 || rok > 9999)
            continue;
        // Stops at the first row later than the month of the sale or liquidation, which relies on
        // rows in date order. A row dated the first of that month is still taken.
        if ((Sprzedany() && DataSprzedazy() != 0 && StartOfMonth(DataSprzedazy()) < d) ||
            (Zlikwidowany() && DataLikwidacji() != 0 && StartOfMonth(DataLikwidacji()) < d))
            break;
        if (pierwszy) {
            // One month back, so that PoczatekAmortyzacji falls in the month of this row again: a
            // first row in April gives acceptance in March.
            SetDataPrzyjecia(AddMonths(-1, d));
            Y0 = rok;
            pierwszy = false;
        }
        const int idx = rok - Y0;
        // A row from a year before the first one has no place in the lists and is left out.
        if (idx < 0)
            continue;
        // Years without rows get zero entries, because the position in the list stands for the
        // year. Both lists grow together.
        while (odpisy_.size() <= idx) {
            odpisy_.append(TOdpisRocznyArray {});
            sumy_.append(TSumaRokuArray {});
        }
        // Several rows of the same month add up.
        odpisy_[idx][MonthOfDate(d) - 1] += kw;
        sumy_[idx][2] += kw;
    }
    SetNowyFormatRat(true);
    SetDataPrzeliczenia(Now());
    SetImportStarejTabeli(true);
    SetModified(true);
}

// A month counts in full whatever the day: 1 May already includes the write-off of May. An asset
// not marked as depreciated gives zero even if it holds a plan.
Currency TSrodekTrwaly::UmorzenieNaDzien(TDateTime data) const
{
    if (!Amortyzowany() || odpisy_.isEmpty())
        return {};
    const int rok = YearOfDate(data), mies = MonthOfDate(data);
    Currency s;
    for (int i = 0; i < odpisy_.size(); ++i) {
        const int t = PierwszyRokOdpisow() + i;
        if (t > rok)
            break;
        for (int m = 1; m <= 12 && (t < rok || m <= mies); ++m)
            s += odpisy_[i][m - 1];
    }
    return s;
}

// The same count over the tax-deductible amounts. SprzedazOdpisyDoKUP uses it to find what had
// been deducted before a sale.
Currency TSrodekTrwaly::KUPNaDzien(TDateTime data) const
{
    if (!Amortyzowany() || odpisyKUP_.isEmpty())
        return {};
    const int rok = YearOfDate(data), mies = MonthOfDate(data);
    Currency s;
    for (int i = 0; i < odpisyKUP_.size(); ++i) {
        const int t = PierwszyRokOdpisow() + i;
        if (t > rok)
            break;
        for (int m = 1; m <= 12 && (t < rok || m <= mies); ++m)
            s += odpisyKUP_[i][m - 1];
    }
    return s;
}

// The pointer leads into the list itself, so it must not be kept over a recomputation or a load. A
// year outside the plan gives null.
const TOdpisRocznyArray* TSrodekTrwaly::OdpisyRoku(int rok) const
{
    const int i = rok - PierwszyRokOdpisow();
    return PierwszyRokOdpisow() != 0 && i >= 0 && i < odpisy_.size() ? &odpisy_[i] : nullptr;
}

Currency TSrodekTrwaly::OdpisMiesiaca(int rok, int miesiac) const
{
    const TOdpisRocznyArray* a = OdpisyRoku(rok);
    return a && miesiac >= 1 && miesiac <= 12 ? (*a)[miesiac - 1] : Currency();
}

// Without the flag the deductible table is treated as absent, even if the list has entries.
const TOdpisRocznyArray* TSrodekTrwaly::OdpisyKUPRoku(int rok) const
{
    if (!OdpisyKUP())
        return nullptr;
    const int i = rok - PierwszyRokOdpisow();
    return PierwszyRokOdpisow() != 0 && i >= 0 && i < odpisyKUP_.size() ? &odpisyKUP_[i] : nullptr;
}

Currency TSrodekTrwaly::OdpisKUPMiesiaca(int rok, int miesiac) const
{
    const TOdpisRocznyArray* a = OdpisyKUPRoku(rok);
    return a && miesiac >= 1 && miesiac <= 12 ? (*a)[miesiac - 1] : Currency();
}

Currency TSrodekTrwaly::Umorzenie() const { return UmorzenieNaDzien(Date()); }
Currency TSrodekTrwaly::SumaKUP() const { return KUPNaDzien(Date()); }

// Adds up the whole plan, future years included, unlike Umorzenie, which stops at the present
// month.
Currency TSrodekTrwaly::SumaOdpisow() const
{
    Currency s;
    for (const auto& r : sumy_)
        s += r[2];
    return s;
}

Currency TSrodekTrwaly::PierwszyOdpisMiesieczny() const
{
    const TDateTime p = PoczatekAmortyzacji();
    return p == 0 ? Currency() : OdpisMiesiaca(YearOfDate(p), MonthOfDate(p));
}

Currency TSrodekTrwaly::OdpisMiesiecznyKUP() const
{
    // Rounds in the same way as PrzeliczPlan rounds its months, so for a freshly built plan it
    // equals the first deductible month.
    return PoczatekAmortyzacji() == 0 ? Currency() : RoundMoney(stRazy(WspolczynnikKUP(), PierwszyOdpisMiesieczny()));
}

bool TSrodekTrwaly::JestArchiwalnaTabela() const
{
    // True while the record holds a legacy table with an amount in its first row that has not been
    // imported yet.
    return blok_.Jest && !blok_.KwotaWiersza(0).isZero() && !ImportStarejTabeli();
}

// CurItem is the year row being printed. Outside the plan the answer is zero, so a template may
// ask for more rows than there are years.
Currency TSrodekTrwaly::slotRoku(int slot) const
{
    return CurItem >= 0 && CurItem < sumy_.size() ? sumy_[CurItem][slot] : Currency();
}

QString TSrodekTrwaly::tekstSlotu(int slot) const { return MoneyTextNZ(false, slotRoku(slot)); }

QString TSrodekTrwaly::MiesiacRoku(int miesiac) const
{
    if (CurItem < 0 || CurItem >= odpisy_.size())
        return {};
    // The year is checked above, the month is not: callers must pass 1 to 12.
    return MoneyTextNZ(false, odpisy_[CurItem][miesiac - 1]);
}

QString TSrodekTrwaly::UlepszeniaRoku() const { return tekstSlotu(1); }
QString TSrodekTrwaly::SumaOdpisowRoku() const { return tekstSlotu(2); }
QString TSrodekTrwaly::SumaNarastajaco() const { return tekstSlotu(3); }
QString TSrodekTrwaly::Pozostaje() const { return tekstSlotu(4); }

// ---- Purchase and sale ----

TFaktura* TSrodekTrwaly::GetFakturaZakupu() const
{
    const QString guid = GUID_FakturyZakupu();
    if (guid.isEmpty())
        return nullptr;
    try {
        // The costs store is searched before the purchases store, and the cast skips a document of
        // another class. A read error in the first store ends the search without trying the
        // second.
        if (TBazaX1* k = BazaKosztow())
            if (auto* f = dynamic_cast<TFaKosztowa*>(k->ZnajdzWgGUID(guid)))
                return f;
        if (TBazaX1* z = BazaZakupow())
            if (auto* f = dynamic_cast<TFaZakupowa*>(z->ZnajdzWgGUID(guid)))
                return f;
    } catch (const Exception&) {
        // a store that cannot be read has no such document
    }
    return nullptr;
}

// Null stands for no link, a document that is gone and a store that cannot be read. The sale
// amounts below turn it into zero.
TFaktura* TSrodekTrwaly::GetFakturaSprzedazy() const
{
    const QString guid = GUID_FakturySprzedazy();
    if (guid.isEmpty())
        return nullptr;
    try {
        if (TBazaX1* b = BazaFaktur())
            return dynamic_cast<TFaktura*>(b->ZnajdzWgGUID(guid));
    } catch (const Exception&) {
    }
    return nullptr;
}

QString TSrodekTrwaly::PlikFakturySprzedazy() const
{
    TFaktura* f = GetFakturaSprzedazy();
    return f ? f->GetPdfFileName() : QString();
}

QString TSrodekTrwaly::PlikFakturyZakupu() const
{
    TFaktura* f = GetFakturaZakupu();
    return f ? f->ZalacznikPDF() : QString();
}

namespace {

Currency stDoVAT(const TFaktura& d)
{
    Currency s;
    // Sums the deductible VAT over the positions, passing over missing ones.
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (TTowar* t = d.Pozycja(i))
            s += t->DoVAT();
    return s;
}

} // namespace

// Copies the document's data into the asset. Null removes only the link: the number, date and
// amounts taken earlier stay in the record.
void TSrodekTrwaly::PowiazZFakturaZakupu(TFaktura* d)
{
    if (!d) {
        SetGUID_FakturyZakupu(QString());
        return;
    }
    SetGUID_FakturyZakupu(d->sGUID());
    SetRodzajDokumentuZakupu(d->NazwaDokumentu());
    SetNumerFakturyZakupy(d->NrObcegoDokumentu());
    // The sale date of the purchase document goes first; the date of the original invoice fills in
    // when it is missing.
    SetDataNabycia(d->DataSprzedazy() != 0 ? d->DataSprzedazy() : d->DataOryginalnejFaktury());
    SetZakupNetto(d->Netto());
    const Currency doVAT = stDoVAT(*d);
    // The part of the VAT that was not deducted belongs to the asset's value. For 10 000.00 net
    // with 2 300.00 VAT, of which 1 150.00 is deducted, the proposed value is 11 150.00.
    const Currency nieodliczony = d->VAT() - doVAT;
    // a new asset, its initial value not yet known, takes the document's deducted VAT at once;
    // an asset with a value keeps its three VAT and value fields together unless the user agrees
    if (WartoscPoczatkowa().isZero()) {
        SetVATodliczony(doVAT);
        return;
    }
    const QString linia = QStringLiteral("\r\n");
    // A refusal leaves the value and both VAT fields as they were, but the link, number, date and
    // net amount have been set by then.
    if (!MsgAskJoin({QStringLiteral("Czy zaktualizować wartość początkową? To może zmienić podstawy odpisów!"), linia,
                     QStringLiteral("Obecna wartość początkowa:"), MoneyText(true, WartoscPoczatkowa()), linia,
                     QStringLiteral("Netto:"), MoneyText(true, d->Netto()), linia, QStringLiteral("+ VAT nieodliczony:"),
                     MoneyText(true, nieodliczony), linia, QStringLiteral("= Wartość początkowa"),
                     MoneyText(true, nieodliczony + d->Netto())},
                    true))
        return;
    SetVATodliczony(doVAT);
    SetVATnieodliczony(nieodliczony);
    // Reads back the two fields set before, so it must come last. The plan is not rebuilt here;
    // the write-offs follow the new value only after PrzeliczPlan.
    SetWartoscPoczatkowa(ZakupNetto() + VATnieodliczony());
}

// Linking a sale also marks the asset as sold, while removing the link clears just the identifier
// and leaves that mark.
void TSrodekTrwaly::PowiazZFakturaSprzedazy(TFaktura* f)
{
    if (!f) {
        SetGUID_FakturySprzedazy(QString());
        return;
    }
    SetSprzedany(true);
    SetGUID_FakturySprzedazy(f->sGUID());
    SetRodzajDokumentuSprzedazy(f->NazwaDokumentu());
    SetNumerFakturySprzedazy(f->Numer());
    SetDataSprzedazy(f->DataSprzedazy() != 0 ? f->DataSprzedazy() : f->DataWystawienia());
    // The income date and the date of the VAT correction start equal to the sale date and are
    // separate fields from then on.
    SetDataDlaPrzychoduPIT(DataSprzedazy());
    SetDataDlaKorektyVAT(DataSprzedazy());
}

int TSrodekTrwaly::IleMiesiecyOdpisow() const
{
    if (DataPrzyjecia() == 0)
        return 0;
    const TDateTime od = StartOfMonth(DataPrzyjecia());
    TDateTime koniec = 0;
    if (Sprzedany() && DataSprzedazy() != 0)
        koniec = StartOfMonth(DataSprzedazy());
    else if (Zlikwidowany() && DataLikwidacji() != 0)
        koniec = StartOfMonth(DataLikwidacji());
    // a sale or liquidation: the VAT correction period runs by the time elapsed since the
    // acceptance (art. 91 of the VAT act), not by write-offs, so every month up to the sale
    // counts, past the plan's end too (a one-off written computer sold two years on has 24)
    if (koniec != 0) {
        const QDate a = DateTimeToQDate(od), b = DateTimeToQDate(koniec);
        // Counts the months strictly between acceptance and sale: accepted in January 2022 and
        // sold in February 2024 gives 24 + 1 − 1 = 24. The lower limit covers a sale in the month
        // of acceptance.
        return std::max(0, (b.year() - a.year()) * 12 + b.month() - a.month() - 1);
    }
    if (PierwszyRokOdpisow() == 0)
        return 0;
    // an asset still held: the months of the plan's years end with its last write-off, so a
    // plan of 40 write-offs has 40 months, not as many as its years hold
    int ostatniRok = -1, ostatniMiesiac = 0;
    // Finds the last month with a write-off. Empty months before it still count below, so a gap in
    // an imported table does not shorten the time.
    for (int i = 0; i < odpisy_.size(); ++i)
        for (int m = 1; m <= 12; ++m)
            if (!odpisy_[i][m - 1].isZero()) {
                ostatniRok = i;
                ostatniMiesiac = m;
            }
    int ile = 0;
    for (int i = 0; i <= ostatniRok; ++i)
        for (int m = 1; m <= (i == ostatniRok ? ostatniMiesiac : 12); ++m)
            if (stPierwszyDzien(PierwszyRokOdpisow() + i, m) > od)
                ++ile;
    return ile;
}

// What remains of a 60-month correction period, and zero once it has passed: 24 months used leave
// 36.
int TSrodekTrwaly::IleMiesiecyKorektyVAT() const { return std::max(0, 60 - IleMiesiecyOdpisow()); }

Currency TSrodekTrwaly::KorektaVAT() const
{
    // The undeducted VAT in proportion to the months left: 1 150.00 × 36 / 60 = 690.00. A negative
    // result is shown as zero.
    const Currency k = RoundMoney(stIloczyn(Currency::fromInt(IleMiesiecyKorektyVAT()), VATnieodliczony(), stJeden(), 60));
    return k < Currency() ? Currency() : k;
}

Currency TSrodekTrwaly::VATnieodliczonyDoLimitu() const
{
    // The part of the limited value above the net price; zero when the limit already lies below
    // that price.
    const Currency v = WartoscPoczatkowaLimit() - ZakupNetto();
    return v < Currency() ? Currency() : v;
}

Currency TSrodekTrwaly::WspolczynnikVATwKUP() const
{
    // A value of zero gives a share of zero instead of a division by zero.
    return WartoscPoczatkowaLimit().isZero() ? Currency() : VATnieodliczony() / WartoscPoczatkowaLimit();
}

Currency TSrodekTrwaly::KorektaVATjakoPrzychod() const { return RoundMoney(stRazy(WspolczynnikVATwKUP(), KorektaVAT())); }

Currency TSrodekTrwaly::SprzedazNetto() const
{
    TFaktura* f = GetFakturaSprzedazy();
    return f ? f->Netto() : Currency();
}

Currency TSrodekTrwaly::SprzedazVAT() const
{
    TFaktura* f = GetFakturaSprzedazy();
    return f ? f->VAT() : Currency();
}

Currency TSrodekTrwaly::SprzedazBrutto() const
{
    TFaktura* f = GetFakturaSprzedazy();
    return f ? f->Brutto() : Currency();
}

Currency TSrodekTrwaly::SprzedazOdpisyDoKUP() const
{
    if (DataSprzedazy() == 0)
        return {};
    // One day before the month of the sale, so write-offs count up to the month before: a sale on
    // 15 May takes them through April. KUPNaDzien counts whole months, hence the step out of the
    // sale month.
    return KUPNaDzien(StartOfMonth(DataSprzedazy()) - 1);
}

Currency TSrodekTrwaly::SprzedazKUP() const
{
    // What had not yet been deducted becomes a cost at the sale. Improvements enter through the
    // updated value, still held under the cost limit.
    return DataSprzedazy() == 0 ? Currency() : ZaktualizowanaWartoscPoczLimit() - SprzedazOdpisyDoKUP();
}

Currency TSrodekTrwaly::SprzedazDochod() const
{
    if (DataSprzedazy() == 0)
        return {};
    const Currency netto = SprzedazNetto();
    // A net amount of zero, as with no sale document found, gives zero income and not a loss of
    // the full remaining cost.
    return netto.isZero() ? Currency() : netto - SprzedazKUP();
}

Currency TSrodekTrwaly::SprzedazWynikNetto() const { return SprzedazNetto() + SprzedazOdpisyDoKUP() - KosztZakupuNetto(); }
Currency TSrodekTrwaly::SprzedazWynikVAT() const { return VATodliczony() + KorektaVAT() - SprzedazVAT(); }

Currency TSrodekTrwaly::SprzedazWynikBrutto() const
{
    // Joins the net and VAT results with the tax difference. The correction that counts as income
    // is subtracted, since SprzedazWynikVAT already contains the whole correction.
    return SprzedazWynikNetto() + SprzedazRoznicaPodatkowa() + SprzedazWynikVAT() - KorektaVATjakoPrzychod();
}

// The six methods here split a signed result into a profit and a loss, neither below zero. At most
// one of a pair differs from zero, so a printout can show them in separate columns.
Currency TSrodekTrwaly::SprzedazZyskNetto() const { return std::max(SprzedazWynikNetto(), Currency()); }
Currency TSrodekTrwaly::SprzedazStrataNetto() const { return SprzedazWynikNetto() < Currency() ? -SprzedazWynikNetto() : Currency(); }
Currency TSrodekTrwaly::SprzedazZyskVAT() const { return std::max(SprzedazWynikVAT(), Currency()); }
Currency TSrodekTrwaly::SprzedazStrataVAT() const { return SprzedazWynikVAT() < Currency() ? -SprzedazWynikVAT() : Currency(); }
Currency TSrodekTrwaly::SprzedazZyskBrutto() const { return std::max(SprzedazWynikBrutto(), Currency()); }
Currency TSrodekTrwaly::SprzedazStrataBrutto() const { return SprzedazWynikBrutto() < Currency() ? -SprzedazWynikBrutto() : Currency(); }

// ---- Editor and list rules ----

QString TSrodekTrwaly::BladDanych() const
{
    if (WartoscNiematerialna()) {
        if (!NumerKST().isEmpty())
            return QStringLiteral("Wartość niematerialna lub prawna nie może mieć numeru KST.");
        if (Ulepszony())
            return QStringLiteral("Wartość niematerialna lub prawna nie może być ulepszona!");
    } else {
        // This length test must come first, because the group test below reads the first digit.
        if (NumerKST().size() != 3)
            return QStringLiteral("Należy podać trzycyfrowy numer KST.");
        if (Degresywna() && !QStringLiteral("34568").contains(NumerKST().at(0)))
            return QStringLiteral("Amortyzacja degresywna dopuszczalna jest wyłącznie dla grup środków trwałych 3, 4, 5, 6 i 8.");
        // Together with the next rule this keeps an improvement between 20 % and 100 % of the
        // initial value: 2 000.00 to 10 000.00 for an asset worth 10 000.00.
        if (Ulepszony() && WartoscUlepszenia() < stIloczyn(WartoscPoczatkowa(), Currency::fromInt(20), stJeden(), 100))
            return QStringLiteral("Wartość ulepszenia musi wynosić przynajmniej 20% wartości początekowej.");
        if (Ulepszony() && WartoscPoczatkowa() < WartoscUlepszenia())
            return QStringLiteral("Wartość ulepszenia nie może przekraczać wartości początkowej.");
        if (Ulepszony() && Jednorazowa())
            return QStringLiteral("Nie można ulepszyć środka trwałego, który jest amortyzowany jednorazowo!");
    }
    // The limit itself is allowed: exactly 10 000 passes.
    if (Jednorazowa() && !PomocDeMinimis() && WartoscPoczatkowa() > Currency::fromInt(10000))
        return QStringLiteral("Amortyzacja jednorazowa dopuszczalna jest wyłącznie dla środków trwałych o wartości do 10.000 zł, "
                              "nie więcej niż 50.000 EUR rocznie.");
    if (Jednorazowa() && PomocDeMinimis()) {
        const QString kst = NumerKST();
        // An empty number does not count as an allowed group, so an intangible asset is refused
        // here. The emptiness test also protects the reading of the first character.
        const bool grupa = !kst.isEmpty() && kst != QStringLiteral("741") && kst.at(0) >= QLatin1Char('3') && kst.at(0) <= QLatin1Char('8');
        if (!(WartoscPoczatkowa() <= Currency::fromInt(230000) && grupa))
            return QStringLiteral("Amortyzacja jednorazowa w ramach pomocy de minimis dopuszczalna jest wyłącznie dla środków "
                                  "trwałych z gruby 3-8, z wyłączeniem KŚT 741 (samochody osobowe) o wartości do 230.000 zł");
    }
    if (Zlikwidowany() && Sprzedany())
        return QStringLiteral("Środek trwały nie może być jednocześnie zlikwidowany i sprzedany.");
    if (Wspolczynnik() < stJeden() || Wspolczynnik() > Currency::fromInt(2))
        return QStringLiteral("Współczynnik amortyzacji musi się zawierać między 1.0 (domyślnie) a 2.0 (środek używany).");
    // Checked only when the user has given a rate of their own. A table rate of 20 with a factor
    // of 1.5 allows up to 30.
    if (!StawkaIndywidualna().isZero() && !Jednorazowa() && StawkaRoczna() > stRazy(StawkaKST(), Wspolczynnik()))
        return QStringLiteral("Roczna stawka amortyzacji nie może przekraczać iloczynu stawki określonej w przepisach i współczynnika.");
    if (StawkaRoczna() < stJeden())
        return QStringLiteral("Roczna stawka amortyzacji musi wynosić przynajmniej 1%.");
    if (Ulepszony() && (WartoscUlepszenia().isZero() || DataUlepszenia() == 0))
        return QStringLiteral("Jeśli środek został ulepszony, należy podać datę i wartość ulepszenia.");
    return {};
}

bool TSrodekTrwaly::NaLiscie(int zakladka, bool tylkoAktywne) const
{
    if (tylkoAktywne && !Aktywny())
        return false;
    // Tabs 1 and 3 divide the assets in two; tab 2 picks cars by their flag alone. Other numbers
    // show everything.
    switch (zakladka) {
    case 1: return !WartoscNiematerialna();
    case 2: return SamochodOsobowy();
    case 3: return WartoscNiematerialna();
    default: return true;
    }
}

// ---- Store ----

void TSrodekTrwaly::LoadFromStream(TwoxStream& stream)
{
    T_SrodekTrwaly::LoadFromStream(stream);
    blok_ = TBlokArchiwalny();
    if (stream.ReadByte() != 0) {
        // Tests the length before the buffer is made, so a shortened record ends with a clear
        // message.
        if (stream.Size() - stream.Position() < TBlokArchiwalny::Rozmiar)
            throw Exception(QStringLiteral("Uszkodzony zapis środka trwałego: brak archiwalnej tabeli amortyzacji."));
        blok_.Jest = true;
        blok_.Bajty.resize(TBlokArchiwalny::Rozmiar);
        stream.ReadBuffer(blok_.Bajty.data(), TBlokArchiwalny::Rozmiar);
    }
    znacznik_.resize(stMarkerRozmiar);
    stream.ReadBuffer(znacznik_.data(), stMarkerRozmiar);
    // These fields are read only to move the stream past them; their contents are dropped, and
    // saving writes an empty set in their place.
    TDane pusty;
    stream.ReadDaneFields(pusty);
    // The lists are emptied first, since a record without the tables would otherwise keep the plan
    // of an earlier load.
    odpisy_.clear();
    odpisyKUP_.clear();
    sumy_.clear();
    if (NowyFormatRat()) {
        stCzytajTablice(stream, odpisy_);
        stCzytajTablice(stream, sumy_);
    }
    if (OdpisyKUP())
        stCzytajTablice(stream, odpisyKUP_);
    BezZmian([&] {
        // Moves the values kept in the legacy block into the record's fields. Each value taken
        // over is set to zero in the block, because the block is saved again: a value left there
        // would overwrite the user's later change at the next load. A zero means nothing to take,
        // so the field keeps what it has.
        if (blok_.Jest) {
            QByteArray& b = blok_.Bajty;
            // The position just past the header and the rows, where a second group of old values
            // begins.
            constexpr int u = TBlokArchiwalny::Naglowek + TBlokArchiwalny::Wierszy * TBlokArchiwalny::Wiersz;
            if (const qint32 ile = stCzytaj<qint32>(b, 16); ile != 0) {
                Setx_IleMiesiecyAmortyzacji(ile);
                stZeruj<qint32>(b, 16);
            }
            if (const qint64 wp = stCzytaj<qint64>(b, 8); wp != 0) {
                SetWartoscPoczatkowa(Currency::fromUnits(wp));
                stZeruj<qint64>(b, 8);
            }
            if (b[20] != 0) {
                SetAmortyzowany(true);
                b[20] = 0;
            }
            if (const qint64 ul = stCzytaj<qint64>(b, u + 20); ul != 0) {
                // The block holds this amount with the opposite sign.
                SetWartoscUlepszenia(-Currency::fromUnits(ul));
                stZeruj<qint64>(b, u + 20);
            }
            if (const qint64 st = stCzytaj<qint64>(b, u + 4); st != 0) {
                SetStawkaIndywidualna(Currency::fromUnits(st));
                stZeruj<qint64>(b, u + 4);
            }
            if (const qint64 ws = stCzytaj<qint64>(b, u + 12); ws != 0) {
                SetWspolczynnik(Currency::fromUnits(ws));
                stZeruj<qint64>(b, u + 12);
            }
            if (b[u + 1] != 0) {
                SetJednorazowa(true);
                b[u + 1] = 0;
            }
            if (b[u] != 0) {
                SetDegresywna(true);
                b[u] = 0;
            }
        }
        // Longer numbers are cut to their first three characters, the length that BladDanych
        // requires.
        if (NumerKST().size() > 3)
            SetNumerKST(NumerKST().left(3));
    });
}

// The record's part of the store format. A change of order or size here needs the same change in
// LoadFromStream, or the reader loses its place from that point on.
void TSrodekTrwaly::SaveToStream(TwoxStream& stream) const
{
    T_SrodekTrwaly::SaveToStream(stream);
    stream.WriteByte(blok_.Jest ? 1 : 0);
    if (blok_.Jest)
        stream.WriteBuffer(blok_.Bajty.constData(), blok_.Bajty.size());
    stream.WriteBuffer(znacznik_.constData(), znacznik_.size());
    TDane pusty;
    stream.WriteDaneFields(pusty);
    // The same flags guard the tables on both sides. A plan with no years is still written, as a
    // count of zero.
    if (NowyFormatRat()) {
        stZapiszTablice(stream, odpisy_);
        stZapiszTablice(stream, sumy_);
    }
    if (OdpisyKUP())
        stZapiszTablice(stream, odpisyKUP_);
}

// The index takes copies of these values when it is built; the amount is the book value, not the
// purchase price.
TIndeks* TSrodekTrwaly::BuildIndeks()
{
    TIndeks* ix = T_SrodekTrwaly::BuildIndeks();
    ix->Data = DataPrzyjecia();
    ix->Kwota = WartoscKsiegowa();
    ix->Tytul = Nazwa();
    ix->Numer = NumerInwentarzowy();
    return ix;
}

QString TSrodekTrwaly::GetZnacznikText() const { return JoinScalarValues({Nazwa(), NumerSeryjny(), Status()}); }

// Without an editor hook the answer is false, the same as when the hook itself returns false.
bool TSrodekTrwaly::EdytujProsto() { return KartotekaSrodkowHooks.Edytuj && KartotekaSrodkowHooks.Edytuj(*this); }

bool TSrodekTrwaly::WybierzWzorzecWydruku()
{
    return DrukujHTML(QStringLiteral("srodektrwaly"), nullptr, false, IleLatOdpisow());
}

// The caller owns the list returned, while its entries point to records of the store. Deleted
// records are included, so a caller that does not want them must filter, as the hook for the cost
// documents does.
TWoxStrings* TSrodekTrwaly::ListaSrodkowTrwalych(bool tylkoSamochody)
{
    auto lista = std::make_unique<TWoxStrings>();
    if (TBazaX1* b = BazaSrodkowTrwalych())
        for (int i = 0; i < b->Count(); ++i) {
            auto* s = dynamic_cast<TSrodekTrwaly*>(b->GetItem(i));
            if (!s || (tylkoSamochody && !s->SamochodOsobowy()))
                continue;
            const QString kst = s->NumerKST().isEmpty() ? QString() : QStringLiteral("(") + s->NumerKST() + QStringLiteral(")");
            lista->AddObject(JoinValues(QStringLiteral(" "), {s->NumerInwentarzowy(), s->Nazwa(), kst}), s);
        }
    lista->Sort();
    // The list is held by a smart pointer until this point, so an exception while filling does not
    // leak it.
    return lista.release();
}

TSrodekTrwaly* TSrodekTrwaly::WybierzSrodekTrwaly(bool tylkoSamochody, const QString& guid)
{
    std::unique_ptr<TWoxStrings> lista(ListaSrodkowTrwalych(tylkoSamochody));
    if (lista->Count() == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem żadnych pasujących środków trwałych.")});
    // Stays −1, no entry preselected, when no GUID is given or its asset is not in the list, for
    // example because only cars were asked for.
    int wybrany = -1;
    for (int i = 0; i < lista->Count(); ++i)
        if (auto* s = dynamic_cast<TSrodekTrwaly*>(lista->Objects(i)); s && !guid.isEmpty() && s->sGUID() == guid)
            wybrany = i;
    TSrodekTrwaly* s = KartotekaSrodkowHooks.Wybierz
                           ? KartotekaSrodkowHooks.Wybierz(tylkoSamochody ? QStringLiteral("Wybierz samochód ze ŚT")
                                                                          : QStringLiteral("Wybierz środek trwały"),
                                                           *lista, wybrany)
                           : nullptr;
    // A cancelled choice and a missing selection hook end the same way.
    if (!s)
        AbortMsg();
    return s;
}

// Opens the store at the first call and finds it by its number afterwards. Callers in this code
// test the result for null.
TBazaX1* BazaSrodkowTrwalych()
{
    TBazaX1* b = BazaX1WgNumeru(BazaSrodkowTrwalychNumer);
    if (!b)
        b = TBazaX1::Create(BazaSrodkowTrwalychNumer, nullptr, false, NazwaPlikuBazy(BazaSrodkowTrwalychNumer));
    return b;
}

TSrodekTrwaly* SrodekSprzedanyFaktura(const QString& guidFaktury)
{
    if (guidFaktury.isEmpty())
        return nullptr;
    TBazaX1* b = BazaSrodkowTrwalych();
    // Goes through the whole store, so the cost grows with the number of assets. The first match
    // wins: an invoice linked to several assets gives one of them. Deleted assets, and those whose
    // sold mark was removed, are passed over.
    for (int i = 0; b && i < b->Count(); ++i)
        if (auto* s = dynamic_cast<TSrodekTrwaly*>(b->GetItem(i)); s && !s->GetUsuniety() && s->Sprzedany() &&
                                                                    s->GUID_FakturySprzedazy() == guidFaktury)
            return s;
    return nullptr;
}

void ZarejestrujSrodkiTrwale()
{
    // The test lets the function be called again without registering the class twice. The class is
    // registered before the store of its records is opened.
    if (!FindClassById(SrodekTrwalyClassId))
        ZarejestrujKlase(TSrodekTrwaly::StaticClass(), SrodekTrwalyClassId, BazaSrodkowTrwalychNumer);
    BazaSrodkowTrwalych();
}
