/*
 * Works out the money of one goods line: quantity times the discounted price gives the value,
 * value and rate give the VAT, and from these come net, gross and the sums, in the document's
 * currency or in zlotys. Rounding and gross or net pricing follow the document that holds the
 * line. TTowarBazowy computes each figure anew, while TWartosciPozycji keeps what it has computed
 * and may read from a TDanePozycji filled beforehand; both must give equal results, so they share
 * helpers. The rest classifies the line for VAT and promotion funds and ties names to numbered
 * storage slots.
 */
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "registers/algoKody.h"
#include "registers/algoTabele.h"
#include "warehouse/goods/woxWartosciPozycji.h"

#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Indexed by the number of the purchase kind, in the same order as nazwyKsiegowanZakupu. The size
// comes from the constant, so a kind added there without a text here would leave a null pointer at
// the end.
const char16_t* const ksiegowaniaZakupuTeksty[LiczbaKsiegowanZakupu] = {
    u"pełne odliczenie VAT",
    u"odliczenie 50% VAT",
    u"zakup środka trwałego (tylko VAT)",
    u"WNT nabycie UE - towary",
    u"import usług - z UE",
    u"import usług - spoza UE",
    u"ex. odwrotne obciążenie",
    u"bez odliczenia VAT",
    u"nie księguj",
    u"odliczenie w proporcji",
    u"samochód w ŚT (50% VAT, 75% netto+50% VAT)",
    u"samochód poza ŚT (50% VAT, 20% netto+50% VAT)",
    u"faktura zaliczkowa (tylko VAT)",
    u"faktura końcowa (PIT, reszta VAT)",
    u"zakup środka trwałego (samochód osobowy, 50% VAT)",
};

// Indexed by the number of the fund; the empty text at 0 belongs to fpNIC.
const char16_t* const funduszeTeksty[LiczbaFunduszyPromocji] = {
    u"",
    u"Fundusz Promocji Mleka",
    u"Fundusz Promocji Mięsa Wieprzowego",
    u"Fundusz Promocji Mięsa Wołowego",
    u"Fundusz Promocji Mięsa Końskiego",
    u"Fundusz Promocji Mięsa Owczego",
    u"Fundusz Promocji Ziarna Zbóż i Przetworów Zbożowych",
    u"Fundusz Promocji Owoców i Warzyw",
    u"Fundusz Promocji Mięsa Drobiowego",
    u"Fundusz Promocji Ryb",
    u"Fundusz Promocji Roślin Oleistych",
};

// PKWiU codes of the funds as closed ranges of the packed code.
struct ZakresFunduszu {
    // Both ends belong to the range and are packed by pk, so one pair of comparisons tests a whole
    // code.
    qint64 od;
    qint64 doKodu;
    TFunduszPromocji fundusz;
};
// Packs the four parts of a code into one number that sorts as the code does: 1, 49, 12, 1 becomes
// 1000000 + 490000 + 1200 + 1 = 1491201. KodPKWiU must pack the same way, or no range would match.
constexpr qint64 pk(int a, int b, int c, int d) { return qint64(a) * 1000000 + b * 10000 + c * 100 + d; }
// The ranges do not overlap, so their order does not decide the result. A row with equal ends
// stands for that one code. fpRoslinOleistych has no range: a line gets it only from a stored
// choice.
const ZakresFunduszu zakresyFunduszy[] = {
    {pk(1, 41, 20, 0), pk(1, 41, 20, 0), fpMleka},
    {pk(1, 45, 21, 0), pk(1, 45, 22, 0), fpMleka},
    {pk(1, 49, 22, 0), pk(1, 49, 22, 0), fpMleka},
    {pk(1, 46, 10, 0), pk(1, 46, 10, 0), fpMiesaWieprzowego},
    {pk(1, 41, 10, 0), pk(1, 41, 10, 0), fpMiesaWolowego},
    {pk(1, 42, 11, 0), pk(1, 42, 12, 0), fpMiesaWolowego},
    {pk(1, 43, 10, 0), pk(1, 43, 10, 0), fpMiesaKonskiego},
    {pk(1, 45, 11, 0), pk(1, 45, 11, 0), fpMiesaOwczego},
    {pk(1, 11, 11, 0), pk(1, 11, 12, 0), fpZiarnaZboz},
    {pk(1, 11, 20, 0), pk(1, 11, 20, 0), fpZiarnaZboz},
    {pk(1, 11, 31, 0), pk(1, 11, 33, 0), fpZiarnaZboz},
    {pk(1, 11, 49, 0), pk(1, 11, 49, 0), fpZiarnaZboz},
    {pk(1, 11, 61, 0), pk(1, 11, 62, 0), fpOwocowWarzyw},
    {pk(1, 11, 71, 0), pk(1, 11, 75, 0), fpOwocowWarzyw},
    {pk(1, 13, 12, 0), pk(1, 13, 16, 0), fpOwocowWarzyw},
    {pk(1, 13, 19, 0), pk(1, 13, 19, 0), fpOwocowWarzyw},
    {pk(1, 13, 31, 0), pk(1, 13, 34, 0), fpOwocowWarzyw},
    {pk(1, 13, 39, 0), pk(1, 13, 39, 0), fpOwocowWarzyw},
    {pk(1, 13, 41, 0), pk(1, 13, 44, 0), fpOwocowWarzyw},
    {pk(1, 13, 49, 0), pk(1, 13, 49, 0), fpOwocowWarzyw},
    {pk(1, 13, 51, 0), pk(1, 13, 51, 0), fpOwocowWarzyw},
    {pk(1, 13, 80, 0), pk(1, 13, 80, 0), fpOwocowWarzyw},
    {pk(1, 13, 90, 0), pk(1, 13, 90, 0), fpOwocowWarzyw},
    {pk(1, 21, 11, 0), pk(1, 21, 12, 0), fpOwocowWarzyw},
    {pk(1, 24, 10, 0), pk(1, 24, 10, 0), fpOwocowWarzyw},
    {pk(1, 24, 21, 0), pk(1, 24, 29, 0), fpOwocowWarzyw},
    {pk(1, 25, 12, 0), pk(1, 25, 13, 0), fpOwocowWarzyw},
    {pk(1, 25, 19, 0), pk(1, 25, 19, 0), fpOwocowWarzyw},
    {pk(1, 25, 90, 0), pk(1, 25, 90, 0), fpOwocowWarzyw},
    {pk(1, 47, 11, 0), pk(1, 47, 14, 0), fpMiesaDrobiowego},
    {pk(1, 49, 12, 1), pk(1, 49, 12, 1), fpMiesaDrobiowego},
    {pk(1, 49, 12, 9), pk(1, 49, 12, 9), fpMiesaDrobiowego},
    {pk(3, 0, 12, 0), pk(3, 0, 15, 0), fpRyb},
    {pk(3, 0, 21, 0), pk(3, 0, 24, 0), fpRyb},
};

// mulDivParzyscie where the product does not fit 64 bits.
[[gnu::noinline]] int64_t mulDivParzyscieSzeroko(int64_t a, int64_t b, int64_t c)
{
    // The product of two 64-bit numbers fits 128 bits whatever they are. The work is done on
    // magnitudes and the sign put back at the end, so -5 / 2 rounds to -2 just as 5 / 2 rounds to
    // 2. The divisor must not be zero; mulDivParzyscie has checked that.
    __int128 num = __int128(a) * b;
    __int128 den = c;
    const bool neg = (num < 0) != (den < 0);
    if (num < 0) num = -num;
    if (den < 0) den = -den;
    __int128 q = num / den;
    const __int128 r2 = (num % den) * 2;
    if (r2 > den || (r2 == den && (q & 1)))
        ++q;
    // The limit is applied to the magnitude, so INT64_MIN is refused as a result too. Callers that
    // can live without the result catch this exception, as cenaPoRabacieZ does.
    if (q > __int128(INT64_MAX))
        throw Exception(QStringLiteral("Przekroczenie zakresu kwoty"));
    return int64_t(neg ? -q : q);
}

// a * b / c on the four-decimal scale, ties to the even last unit. Small enough to inline, so
// that the scale as c becomes a multiplication.
inline int64_t mulDivParzyscie(int64_t a, int64_t b, int64_t c)
{
    // Checked before either path, since both divide by c.
    if (c == 0)
        throw Exception(QStringLiteral("Dzielenie przez zero"));
    // Line values fit 64 bits almost always: the 128-bit division is the rare path.
    int64_t iloczyn = 0;
    // INT64_MIN is sent to the wide path, as divisor or as product, because its negation below
    // would not fit 64 bits.
    if (c != INT64_MIN && !__builtin_mul_overflow(a, b, &iloczyn) && iloczyn != INT64_MIN) {
        const bool ujemny = (iloczyn < 0) != (c < 0);
        const uint64_t licznik = uint64_t(iloczyn < 0 ? -iloczyn : iloczyn);
        const uint64_t mianownik = uint64_t(c < 0 ? -c : c);
        uint64_t q = licznik / mianownik;
        // The remainder is smaller than a divisor of at most INT64_MAX, so twice its value still
        // fits an unsigned 64-bit number.
        const uint64_t r2 = (licznik % mianownik) * 2;
        // An exact half goes to the even neighbour. With the scale 10000 as divisor, 25000 leaves
        // 2 and a half and stays 2, while 35000 leaves 3 and a half and becomes 4.
        if (r2 > mianownik || (r2 == mianownik && (q & 1)))
            ++q;
        return ujemny ? -int64_t(q) : int64_t(q);
    }
    return mulDivParzyscieSzeroko(a, b, c);
}

// IloczynKwot where it is asked per line: inlined, the scale as divisor is a multiplication.
inline Currency iloczyn(Currency a, Currency b) { return Currency::fromUnits(mulDivParzyscie(a.units(), b.units(), Currency::Scale)); }

// RoundMoney inlined for the per-line values: grosze, halves away from zero.
inline Currency doGroszy(Currency kwota) { return Currency::fromUnits(RoundedMulDiv(kwota.units(), 1, 100) * 100); }

const Currency sto = Currency::fromInt(100);
// Counted in whole units of a quantity or price, so a comparison with units() has to multiply it
// by the scale first.
constexpr int64_t granicaInt32 = 2147483647;

// The price rounding of a document line: grosze, or four decimals for KSeF.
inline Currency zaokraglijCeneDla(const TCechyDokumentu& c, Currency cena)
{
    // Exact prices need a document that asks for them; a line without a document is rounded to
    // grosze.
    return c.Dokument && c.CenyDokladne ? cena : doGroszy(cena);
}

// A price after a discount of `rabat` percent, rounded as the document c asks; a price the
// discount takes out of range stays as it was.
Currency cenaPoRabacieZ(const TCechyDokumentu& c, Currency cenaPodstawowa, Currency rabat)
{
    // Without a discount the price comes back whole (x 100 / 100 is exact, and out of range
    // it falls back to the price too): most lines skip two divisions.
    if (rabat.isZero())
        return zaokraglijCeneDla(c, cenaPodstawowa);
    // Kept as the answer if the calculation below throws.
    Currency cena = cenaPodstawowa;
    try {
        // Multiplied first and divided last, to keep the digits: 19.99 less 15 % is 19.99 x 85 =
        // 1699.15, then 16.9915. The return below makes it 16.99, or leaves 16.9915 for a document
        // with exact prices.
        cena = IlorazKwot(iloczyn(cenaPodstawowa, sto - rabat), sto);
    } catch (const Exception&) {
        cena = cenaPodstawowa;
    }
    return zaokraglijCeneDla(c, cena);
}

// A discount that cannot be read leaves the price as it is, as no discount does.
Currency rabatProcentDla(const TTowarBazowy& t)
{
    try {
        return t.RabatProcent();
    } catch (const Exception&) {
        // Zero sends cenaPoRabacieZ down its branch without a discount.
        return Currency();
    }
}

// The price after the line's discount, rounded as the document c asks.
Currency cenaPoRabacieDla(const TTowarBazowy& t, const TCechyDokumentu& c)
{
    return cenaPoRabacieZ(c, t.Cena(), rabatProcentDla(t));
}

// VAT of a value at a rate by the line-VAT rules; zakup() gives the value at purchase prices
// (read only for a margin invoice).
template <class Zakup>
Currency vatPozycjiDla(const TCechyDokumentu& c, Currency wartosc, Currency stawka, Zakup&& zakup)
{
    // A line that stands outside a document has its VAT rounded on its own.
    const bool naPozycji = c.Dokument ? c.VatDlaKazdejPozycji : true;
    // With gross prices the tax is taken out of the value, with net prices it is added on top:
    // 123.00 gross and 100.00 net both give 23.00 at 23 %.
    Currency vat = c.WgCenBrutto ? VatFromGross(naPozycji, stawka, wartosc) : PercentOf(naPozycji, stawka, wartosc);
    // On a margin invoice the tax is contained in the difference between sale and purchase,
    // whichever way prices are kept. Sold for 200.00 and bought for 77.00, the margin is 123.00
    // and the VAT at 23 % is 23.00.
    if (c.Faktura && c.VatMarza)
        vat = VatFromGross(naPozycji, stawka, wartosc - zakup());
    // Rounded per line, the VAT above is in grosze already.
    return vat;
}

bool pozaZakresemInt32(Currency c) { return c.units() > granicaInt32 * Currency::Scale || c.units() < -granicaInt32 * Currency::Scale; }

} // namespace

// Converts an amount at an exchange rate and rounds it to grosze. A unit count of zero or less is
// taken as 1, which also keeps the divisor from being zero.
Currency KwotaWZlotych(Currency kwota, Currency kurs, int jednostki)
{
    // The rate is quoted for `jednostki` units (100 HUF): one exact product, rounded once.
    const int64_t j = jednostki > 0 ? jednostki : 1;
    // Both factors carry the scale, so dividing by it once, by the unit count and by 100 leaves
    // grosze, and the last x 100 returns to units. 1000 HUF at 1.1500 per 100: 10000000 x 11500 /
    // 100000000 = 1150 grosze, which is 11.50.
    return Currency::fromUnits(RoundedMulDiv(kwota.units(), kurs.units(), Currency::Scale * j * 100) * 100);
}

// The product carries the scale twice and is divided by it once; the result has four decimals,
// with ties to even. Grosze are the caller's step.
Currency IloczynKwot(Currency a, Currency b) { return Currency::fromUnits(mulDivParzyscie(a.units(), b.units(), Currency::Scale)); }
// The dividend is scaled up before the division to keep four decimals: 1 / 3 is 10000 x 10000 /
// 30000 = 0.3333. A zero divisor throws.
Currency IlorazKwot(Currency a, Currency b) { return Currency::fromUnits(mulDivParzyscie(a.units(), Currency::Scale, b.units())); }

QString NazwaKsiegowaniaZakupu(int Kind)
{
    // Keeps the low seven bits, so the index is never negative: 131 reads as 3, and -1 becomes
    // 127, which is past the table and gets the text of kzNieKsieguj.
    const int k = Kind & 0x7F;
    return QString::fromUtf16(ksiegowaniaZakupuTeksty[k < LiczbaKsiegowanZakupu ? k : int(kzNieKsieguj)]);
}

QString NazwaFunduszuPromocji(int Fund)
{
    // A number outside the table gives an empty text, the same as having no fund.
    return Fund >= 0 && Fund < LiczbaFunduszyPromocji ? QString::fromUtf16(funduszeTeksty[Fund]) : QString();
}

qint64 KodPKWiU(const QString& PKWiU)
{
    if (PKWiU.trimmed().isEmpty())
        return 0;
    const QStringList czesci = PKWiU.split(QLatin1Char('.'));
    std::array<qint64, 4> v {};
    // Missing parts and parts that are not numbers count as 0, and anything after the fourth part
    // is ignored: "10.51" gives 10510000.
    for (int i = 0; i < 4 && i < czesci.size(); ++i) {
        bool ok = false;
        const qint64 n = czesci[i].trimmed().toLongLong(&ok);
        v[i] = ok ? n : 0;
    }
    // The second and third part have two digits each in the packed number; a larger one would run
    // into the part before it and look like another code.
    if (v[0] > 99 || v[1] > 99 || v[2] > 99 || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0)
        return 0;
    return v[0] * 1000000 + v[1] * 10000 + v[2] * 100 + v[3];
}

TFunduszPromocji FunduszZPKWiU(const QString& PKWiU)
{
    const qint64 kod = KodPKWiU(PKWiU);
    if (kod == 0)
        return fpNIC;
    for (const ZakresFunduszu& z : zakresyFunduszy)
        if (kod >= z.od && kod <= z.doKodu)
            return z.fundusz;
    return fpNIC;
}

// ---- TTowarBazowy ----

TTowarBazowy* TTowarBazowy::CreateZDanych(const QString& Nazwa, Currency Ilosc, const QString& jm, Currency Cena,
                                          Currency StawkaVAT, const QString& EAN, const QString& OpisTowaru,
                                          Currency RabatProcent, const QString& Grupa, bool Usluga)
{
    // Nobody else knows the new object until it is returned, so when a setter throws it is deleted
    // here and the same exception goes on to the caller. On success the caller gets the raw
    // pointer.
    auto* t = new TTowarBazowy();
    try {
        t->WypelnijZDanych(Nazwa, Ilosc, jm, Cena, StawkaVAT, EAN, OpisTowaru, RabatProcent, Grupa, Usluga);
    } catch (...) {
        delete t;
        throw;
    }
    return t;
}

// Fills an existing line through its setters, one after another. If one of them throws, the values
// set before it stay in the line; CreateZDanych avoids a half-filled result by deleting the
// object.
void TTowarBazowy::WypelnijZDanych(const QString& Nazwa, Currency Ilosc, const QString& jm, Currency Cena,
                                   Currency StawkaVAT, const QString& EAN, const QString& OpisTowaru,
                                   Currency RabatProcent, const QString& Grupa, bool Usluga)
{
    SetNazwa(Nazwa);
    SetIlosc(Ilosc);
    Setjm(jm);
    SetStawkaVAT(StawkaVAT);
    SetCena(Cena);
    SetEAN(EAN);
    SetOpisTowaru(OpisTowaru);
    SetRabatProcent(RabatProcent);
    SetGrupa(Grupa);
    SetUsluga(Usluga);
}

Currency TTowarBazowy::GetCenaZakupu() const
{
    // Without a purchase price the answer is none either way: the flags are not read for it.
    const Currency cena = _CenaZakupu();
    // A service has no purchase price even if one is stored, so its value at purchase prices is
    // zero too.
    return cena.isZero() || GetUsluga() ? Currency() : cena;
}
Currency TTowarBazowy::GetIlosc() const { return _Ilosc_Startowa(); }
void TTowarBazowy::SetIlosc(Currency value) { Set_Ilosc_Startowa(value); }
bool TTowarBazowy::GetUsluga() const { return _Usluga(); }

// Gives the document the line belongs to, or null for a line that has neither a list with a
// document nor a document as its owner. Callers must expect null.
TWlascicielPozycji* TTowarBazowy::Dokument() const
{
    // The list holding the line names its document; a line being built is not in the list
    // yet and has its document as its owner.
    if (const TwoxSimpleObject* w = GetWlasciciel())
        if (TWlascicielPozycji* d = w->JakoWlascicielPozycji())
            return d;
    const TwoxSimpleObject* o = Owner();
    return o ? o->JakoWlascicielPozycji() : nullptr;
}

// A line without a document gets a default-built record, so callers need no null check of their
// own. The record is a copy: later changes of the document do not reach it.
TCechyDokumentu TTowarBazowy::Cechy() const
{
    const TWlascicielPozycji* d = Dokument();
    return d ? d->CechyDlaPozycji() : TCechyDokumentu();
}

Currency TTowarBazowy::zaokraglijCene(const TCechyDokumentu& c, Currency cena) const { return zaokraglijCeneDla(c, cena); }

Currency TTowarBazowy::GetCenaPoRabacie() const { return cenaPoRabacieDla(*this, Cechy()); }

// Mirrors the current discounted price with the values from before the correction, rounded as the
// present document asks. The discount is read inside the try, so one that cannot be read leaves
// the price without a discount, as an overflow does.
Currency TTowarBazowy::CenaPrzedKorektaPoRabacie() const
{
    Currency cena = CenaPrzedKorekta();
    try {
        cena = IlorazKwot(IloczynKwot(CenaPrzedKorekta(), sto - RabatPrzedKorektaProc()), sto);
    } catch (const Exception&) {
        cena = CenaPrzedKorekta();
    }
    return zaokraglijCene(Cechy(), cena);
}

// Reads a number that may still sit in its older place, a date slot holding a plain double. The
// currency slot wins if it is not zero; with 0 there and 5.0 in the date slot the answer is 5.
Currency TTowarBazowy::zPrzeszlosci(int money, int date) const
{
    const Currency v = GetCurrency(money);
    if (!v.isZero())
        return v;
    const double stara = GetDateTime(date);
    return stara != 0 ? Currency::fromDouble(stara) : Currency();
}

void TTowarBazowy::ustawZPrzeszlosci(int money, int date, Currency v)
{
    SetCurrency(money, v);
    // Without this, setting a value to zero would bring the old one back, since zPrzeszlosci takes
    // a zero currency slot as a sign to look in the date slot.
    SetDateTime(date, 0);
}

QString TTowarBazowy::IloscStr() const { return NumberText(2, false, QChar(), Ilosc().toDouble()); }
// The empty text of a missing discount is tested first, so that no lone "%" is shown.
QString TTowarBazowy::RabatStr() const { return MoneyText2NZ(RabatProcent()).isEmpty() ? QString() : MoneyText2NZ(RabatProcent()) + QLatin1Char('%'); }
// The EAN field can hold a GUID instead of a bar code; that is not shown to the user.
QString TTowarBazowy::EANstr() const { return IsGUIDText(EAN()) ? QString() : EAN(); }
QString TTowarBazowy::StawkaVATstr() const { return VatRateText(StawkaVAT()); }

// Positive whole rates, current and former, are written as a bare number such as "23". For the
// rest, zero and the negative technical rates included, the line's stored identifier is the
// answer, which may be empty.
QString TTowarBazowy::StawkaVATksef() const
{
    for (int s : {23, 22, 8, 7, 5, 4, 3})
        if (StawkaVAT() == Currency::fromInt(s))
            return QString::number(s);
    return IdStawkiKSEF();
}

// The product is rounded to grosze before the amount discount comes off, and that discount is for
// the whole line, not per unit: 3 x 16.99 = 50.97, less 0.97 gives 50.00.
// TWartosciPozycji::Wartosc must keep the same order.
Currency TTowarBazowy::Wartosc() const { return RoundMoney(IloczynKwot(Ilosc(), CenaPoRabacie())) - RabatKwotowy(); }

Currency TTowarBazowy::PrzedKorWartosc() const
{
    return RoundMoney(IloczynKwot(IloscPrzedKorekta(), CenaPrzedKorektaPoRabacie())) - RabatPrzedKorektaKwotowy();
}

bool TTowarBazowy::WgCenBrutto() const { return Cechy().WgCenBrutto; }

// Uses the same rule as the VAT helper: a line outside a document counts as rounded per line.
bool TTowarBazowy::VatDlaPozycji() const
{
    const TCechyDokumentu c = Cechy();
    return c.Dokument ? c.VatDlaKazdejPozycji : true;
}

Currency TTowarBazowy::vatWartosci(const TCechyDokumentu& c, Currency wartosc, Currency stawka) const
{
    // The purchase value is passed as a function, so it is worked out only if the document is a
    // margin invoice.
    return vatPozycjiDla(c, wartosc, stawka, [this] { return WartoscWgCenyZakupu(); });
}

Currency TTowarBazowy::VATnaFakturze() const { return vatWartosci(Cechy(), Wartosc(), StawkaVAT()); }

// The value from before the correction is taxed at the rate from before the correction, but by the
// settings of the present document.
Currency TTowarBazowy::KwotaPrzedKorVAT() const
{
    return vatWartosci(Cechy(), PrzedKorWartosc(), StawkaVATPrzedKorekta());
}

Currency TTowarBazowy::NettoNaFakturze() const
{
    const TCechyDokumentu c = Cechy();
    const Currency w = Wartosc();
    const Currency vat = vatWartosci(c, w, StawkaVAT());
    if (c.Faktura && c.VatMarza)
        return w - vat - WartoscWgCenyZakupu();
    return c.WgCenBrutto ? w - vat : w;
}

Currency TTowarBazowy::BruttoNaFakturze() const
{
    const TCechyDokumentu c = Cechy();
    const Currency w = Wartosc();
    // With gross prices the value is the answer and no VAT is calculated.
    return c.WgCenBrutto ? w : w + vatWartosci(c, w, StawkaVAT());
}

// Gives the figure in the document's own way of pricing, and DrugaWartoscNaFakturze gives the
// other one of the pair.
Currency TTowarBazowy::WartoscNaFakturze() const { return WgCenBrutto() ? BruttoNaFakturze() : NettoNaFakturze(); }
Currency TTowarBazowy::DrugaWartoscNaFakturze() const { return WgCenBrutto() ? NettoNaFakturze() : BruttoNaFakturze(); }

// Group and subgroup share string slot 6, with a colon between them.
QString TTowarBazowy::Podgrupa() const { return ExtractToken(QLatin1Char(':'), 2, GetString(6)); }

QString TTowarBazowy::Grupa() const
{
    const QString g = GetString(6);
    if (!g.contains(QLatin1Char(':')))
        return g;
    // The whole stored text comes back unless it is only ":" and a subgroup; callers (the line
    // copies) rely on getting the group with its subgroup.
    const QString ogon = QLatin1Char(':') + Podgrupa();
    // "Group:Sub" does not begin with a colon, so it never meets this condition and is returned
    // whole below.
    if (g.startsWith(ogon, Qt::CaseInsensitive))
        return g.mid(ogon.size());
    return g;
}

// A stored number outside the known kinds reads as an ordinary purchase. OpisZakup therefore
// always passes a valid kind, and the fallback of NazwaKsiegowaniaZakupu is not reached from
// there.
TKsiegowanieZakupu TTowarBazowy::KsiegowanieZakupu() const
{
    const qint32 v = GetInteger(8);
    return v >= 0 && v < LiczbaKsiegowanZakupu ? TKsiegowanieZakupu(v) : kzZwyklyZakup;
}

TRodzajKsiazka TTowarBazowy::RodzajKsiazka() const
{
    // Unlike the purchase kind, a number out of range here means that the line is not booked. rkBR
    // has to stay the last kind, as it is the upper limit.
    const qint32 v = GetInteger(2);
    return v >= 0 && v <= int(rkBR) ? TRodzajKsiazka(v) : rkNieKsieguj;
}

// Gives the VAT-return kind of the line. A stored choice wins; otherwise it is derived, for a
// purchase from its booking kind, for a sale from the document's features, then the KSeF kind,
// then the rate. The first test that fits decides, so their order is part of the rule.
TKsiegowanieVAT7 TTowarBazowy::V7() const
{
    // Zero, or a number outside the known kinds, means that nothing was chosen and the kind has to
    // be derived.
    const qint32 zapisany = GetInteger(9);
    if (zapisany > 0 && zapisany < LiczbaKsiegowanVAT7)
        return TKsiegowanieVAT7(zapisany);
    if (!JestPozycjaDokumentu())
        return v7_nieznane;
    const TCechyDokumentu c = Cechy();
    // Only invoices are classified; a line of another document stays unknown unless its kind was
    // stored.
    if (!c.Faktura)
        return v7_nieznane;
    if (c.Zakup) {
        switch (KsiegowanieZakupu()) {
        case kzZwyklyZakup:
        case kzZakup50procVAT:
        case kzProporcja:
        case kzZakup75procSamochodST:
        case kzZakup20procSamochodPozaST:
        case kzZaliczka_FaZaliczkowa:
        case kzZaliczka_FaKoncowa:
            return v7_nabycie_pozostale;
        case kzZakupSrodkaTrwalego:
        case kzZakupSamochodu50procVAT:
            return v7_nabycie_srodkow_trwalych;
        case kzNabycieUEtowary:
            return v7_WNT;
        // services from an EU VAT taxpayer (art. 28b) are the import of K_29/K_30
        case kzImportUslugzUE:
            return v7_Import_uslug_od_podatnikow_VAT_art28b;
        case kzImportUslugzPozaUE:
            return v7_Import_uslug_bez_art28b;
        case kzOdwrotneObciazenie:
            return v7_odwrotne_obciazenie_nabywca;
        case kzBrutto:
        case kzNieKsieguj:
            return v7_nieznane;
        }
        // Every kind KsiegowanieZakupu can give today has a case above; this answers for a kind
        // added later without one.
        return v7_nieznane;
    }
    if (!c.Sprzedaz)
        return v7_nieznane;
    // Export comes before the EU tests, so a document marked as both is an export.
    if (c.Eksport)
        return v7_p22_Eksport_towarow;
    // services to an EU taxpayer, who accounts for their tax (art. 100 ust. 1 pkt 4): K_11 and K_12
    if (c.Unijna && c.Uslugi)
        return v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4;
    // Has to follow the test for services: an EU document of services under reverse charge would
    // otherwise be taken for a delivery of goods.
    if (c.WDT || (c.Unijna && c.OdwrotneObciazenie))
        return v7_WDT;
    if (c.Unijna)
        return v7_WNT;
    // A line's KSeF rate kind names what its technical rate leaves open: a supply outside the
    // country, one the buyer accounts for, an exemption.
    switch (TypStawkiKSEF()) {
    case skZwolniony: return v7_p10_terytorium_kraju_zwolnione_od_podatku;
    case skNp1_UslugiPozaUE:
    case skOdwrotneKraj:
    case skOSS: return v7_p11_poza_terytorium_kraju;
    case skNp2_UslugiUE: return v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4;
    case sk0_WDT: return v7_WDT;
    case sk0_EX: return v7_p22_Eksport_towarow;
    case sk0_KR: return v7_p13_kraj_stawka_0;
    // Numeric kinds and unrecognised lines go on to the tests by rate.
    default: break;
    }
    // "np" and "oo" without a kind of their own are supplies of which no Polish tax is due here
    if (StawkaVAT() == Currency::fromInt(-2) || StawkaVAT() == Currency::fromInt(-4))
        return v7_p11_poza_terytorium_kraju;
    // The two technical rates -2 and -4 have to be taken out first, as each other negative rate
    // ends here as exempt.
    if (StawkaVAT() < Currency())
        return v7_p10_terytorium_kraju_zwolnione_od_podatku;
    // Chosen by the whole part of the rate: 230000 units / 10000 = 23. The former rates 22, 7 and
    // 3 and the flat rate 4 have no case and stay unknown.
    switch (StawkaVAT().units() / Currency::Scale) {
    case 0:
        return v7_p13_kraj_stawka_0;
    case 5:
        return v7_p15_p16_kraj_stawka_5;
    case 8:
        return v7_p17_p18_kraj_stawka_8;
    case 23:
        return v7_p19_p20_kraj_stawka_23;
    default:
        return v7_nieznane;
    }
}

// Rounded to four decimals, so a discount of 33.333 % gives 0.6667. The price itself is not worked
// out from this multiplier but in one product and one division, which lose less.
Currency TTowarBazowy::MnoznikRabatu() const { return IlorazKwot(sto - RabatProcent(), sto); }
Currency TTowarBazowy::MnoznikRabatuPrzedKorekta() const { return IlorazKwot(sto - RabatPrzedKorektaProc(), sto); }

Currency TTowarBazowy::WartoscWgCenyZakupu() const { return RoundMoney(IloczynKwot(Ilosc(), GetCenaZakupu())); }

// A quantity above the limit, or a price beyond it in either direction, gives zero instead of a
// product.
Currency TTowarBazowy::WartoscWgCenyEwidencyjnej() const
{
    const Currency ilosc = Ilosc();
    if (ilosc.units() > granicaInt32 * Currency::Scale || pozaZakresemInt32(CenaEwidencyjna()))
        return Currency();
    return RoundMoney(IloczynKwot(ilosc, CenaEwidencyjna()));
}

Currency TTowarBazowy::WagaNetto() const { return IloczynKwot(Ilosc(), WagaJednostkowa()); }
// The packaging weight is per unit, like the goods weight: 3 pieces of 0.5 with 0.05 of packaging
// weigh 1.65.
Currency TTowarBazowy::WagaBrutto() const { return IloczynKwot(Ilosc(), WagaJednostkowa() + WagaOpakowania()); }
QString TTowarBazowy::WagaNettoKg() const { return WeightKgText(WagaNetto()); }
QString TTowarBazowy::WagaBruttoKg() const { return WeightKgText(WagaBrutto()); }
// Empty when packaging adds nothing, so that the same weight is not shown twice.
QString TTowarBazowy::WagaBruttoIfKg() const { return WagaBrutto() != WagaNetto() ? WagaBruttoKg() : QString(); }

QString TTowarBazowy::WagaNettoBruttoKg() const
{
    // The two weights are separated by an HTML line break, so the text is meant for a place that
    // renders HTML.
    return WagaBrutto() != WagaNetto() ? WagaNettoKg() + QStringLiteral("<br>") + WagaBruttoKg() : WagaNettoKg();
}

QString TTowarBazowy::OpisVAT() const { return NazwaKsiegowaniaVAT7(V7()); }
QString TTowarBazowy::OpisKsiazka() const { return RodzajKsiazkaText(RodzajKsiazka()); }

QString TTowarBazowy::OpisRyczalt() const
{
    const qint32 r = Ryczalt();
    // -1 means that no flat rate was chosen and gives an empty text. A number outside the known
    // kinds throws here, while the other kind readers fall back to a default.
    if (r < -1 || r >= RyczaltKindCount)
        throw Exception(QStringLiteral("Nieznany rodzaj stawki ryczałtu: %1").arg(r));
    return r < 0 ? QString() : RyczaltName(r);
}

QString TTowarBazowy::OpisZakup() const { return NazwaKsiegowaniaZakupu(KsiegowanieZakupu()); }

// Builds the description from parts; both additions can apply, as in "towar, z magazynu, z
// produkcji".
QString TTowarBazowy::TypTowaru() const
{
    QString s = GetUsluga() ? QStringLiteral("usługa") : QStringLiteral("towar");
    if (!GUID_Magazynu().isEmpty())
        s += QStringLiteral(", z magazynu");
    if (!GUID_produktu().isEmpty())
        s += QStringLiteral(", z produkcji");
    return s;
}

TFunduszPromocji TTowarBazowy::FunduszPromocji() const
{
    // A stored fund wins over the one that follows from the PKWiU code. A stored 0 means not
    // chosen, so it does not switch off a fund that the code points to.
    const qint32 v = GetInteger(10);
    if (v > 0 && v < LiczbaFunduszyPromocji)
        return TFunduszPromocji(v);
    return FunduszZPKWiU(PKWiU());
}

QString TTowarBazowy::KrotkaNazwaFunduszuPromocji() const
{
    QString n = NazwaFunduszuPromocjiText();
    static const QString przedrostek = QStringLiteral("Fundusz Promocji");
    // What is left after the prefix begins with a space, which the trimming below removes:
    // "Fundusz Promocji Ryb" becomes "Ryb". An empty name stays empty.
    if (n.startsWith(przedrostek, Qt::CaseInsensitive))
        n = n.mid(przedrostek.size());
    return n.trimmed();
}

Currency TTowarBazowy::StawkaKgFunduszu() const
{
    // Ten units on the four-decimal scale are 0.0010. Only the milk fund is charged by weight, and
    // only when the unit of measure contains "kg" in lower case.
    return FunduszPromocji() == fpMleka && jm().contains(QStringLiteral("kg")) ? Currency::fromUnits(10) : Currency();
}

Currency TTowarBazowy::StawkaProcFunduszu() const
{
    // The milk fund has its rate per kilogram instead, so it gives zero here as having no fund
    // does. The others give 0.0010, apart from oil plants with 0.0020.
    switch (FunduszPromocji()) {
    case fpNIC:
    case fpMleka:
        return Currency();
    case fpRoslinOleistych:
        return Currency::fromUnits(20);
    default:
        return Currency::fromUnits(10);
    }
}

QString TTowarBazowy::KrajPochodzenia() const
{
    const QString ean = EAN();
    // A GUID in the EAN field, or a code that fails SprawdzEAN13, names no country.
    // KrajPochodzeniaEAN asks without this check.
    if (IsGUIDText(ean) || !SprawdzEAN13(ean))
        return {};
    return KrajEAN(ean);
}

QString TTowarBazowy::KrajPochodzeniaEAN() const { return KrajEAN(EAN()); }

QString TTowarBazowy::LiteraStawki() const
{
    try {
        return QString(FiscalVatLetter(true, StawkaVAT()));
    } catch (const Exception&) {
        // A rate for which FiscalVatLetter throws is shown as a question mark, so one such line
        // does not stop whoever is printing the rest.
        return QStringLiteral("?");
    }
}

void TTowarBazowy::SetTypStawkiKSEF(TTypStawkiKSEF v)
{
    // An unrecognised kind changes nothing: it has no rate of its own to store, and the line keeps
    // the rate and identifier it has.
    if (v == sk_ || int(v) >= LiczbaStawekKSEF)
        return;
    // The identifier a line keeps is the special code: the plain code of the numeric kinds
    // ("23") is no identifier, and a line holding it would no longer be recognised.
    SetStawkaVAT(TStawkaKSEF::Stawka(v));
    // Rate and identifier are set together: skZwolniony stores -1 and "zw", sk8_7 stores 8 and an
    // empty identifier. The empty one matters, since a leftover "zw" would decide alone in
    // Rozpoznaj and hide the new rate.
    SetIdStawkiKSEF(TStawkaKSEF::KodSpecjalny(v));
}

// ---- Sums ----

bool TDanePozycji::Wczytaj(const TTowarBazowy& pozycja)
{
    try {
        // Every stored number a total needs, in one pass over the record: the price, the rate,
        // the quantity, the purchase price, the quantity before the correction, both discount
        // percentages, both amount discounts and the two percentages' old date slots.
        using L = TwoxGenericItem;
        // The positions in this list are the indexes into b below, so a key added in the middle
        // shifts every later b[...]. The first nine are currency slots, the last two date slots.
        static constexpr quint16 klucze[] = {
            L::KluczLiczby(L::lCurrency, 0),  L::KluczLiczby(L::lCurrency, 1),  L::KluczLiczby(L::lCurrency, 2),
            L::KluczLiczby(L::lCurrency, 4),  L::KluczLiczby(L::lCurrency, 7),  L::KluczLiczby(L::lCurrency, 12),
            L::KluczLiczby(L::lCurrency, 13), L::KluczLiczby(L::lCurrency, 20), L::KluczLiczby(L::lCurrency, 21),
            L::KluczLiczby(L::lData, 1),      L::KluczLiczby(L::lData, 2)};
        quint64 b[std::size(klucze)];
        // Fills b with raw 64-bit values: for a currency slot its units, for a date slot the bits
        // of a double.
        pozycja.GetLiczby(klucze, int(std::size(klucze)), b);
        const auto kwota = [](quint64 bity) { return Currency::fromUnits(qint64(bity)); };
        // a percentage kept in the old date slot, as zPrzeszlosci reads it
        const auto procent = [&](quint64 waluta, quint64 data) {
            if (waluta)
                return kwota(waluta);
            const double stara = std::bit_cast<double>(data);
            return stara != 0 ? Currency::fromDouble(stara) : Currency();
        };
        // When this is false the raw slots do not tell the line's quantity and purchase price, and
        // the line's own methods are asked for both.
        const bool zZapisu = pozycja.IloscICenaZakupuZZapisu();
        Ilosc = zZapisu ? kwota(b[2]) : pozycja.Ilosc();
        Cena = kwota(b[0]);
        StawkaVAT = kwota(b[1]);
        // a percentage that cannot be read is no discount, as RabatProcent's readers take it
        try {
            RabatProcent = procent(b[5], b[9]);
        } catch (const Exception&) {
            RabatProcent = Currency();
        }
        RabatKwotowy = kwota(b[7]);
        // True when the line held nothing before the correction. With a quantity of 0 and no
        // amount discount the former value is 0 x price - 0 = 0, so the former price does not
        // matter. The percentage is read only if the two others are zero.
        BezPrzedKorekty = !b[4] && !b[8] && procent(b[6], b[10]).isZero();
        // Without a purchase price the answer is none either way: the flags are not read for it.
        CenaZakupu = !zZapisu ? pozycja.GetCenaZakupu() : !b[3] || pozycja.GetUsluga() ? Currency() : kwota(b[3]);
        return true;
    } catch (const std::exception&) {
        // Some fields may have been filled by now, so after false the record must not be used.
        return false;
    }
}

// Like the other getters of this class, it computes on the first call and repeats that answer
// later. A change of the line after that call is not seen, so a new object is needed then. With d_
// set, the figures come from the data read beforehand, otherwise from the line.
Currency TWartosciPozycji::Ilosc()
{
    if (!ilosc_)
        ilosc_ = d_ ? d_->Ilosc : p_.Ilosc();
    return *ilosc_;
}

Currency TWartosciPozycji::Wartosc()
{
    if (!wartosc_) {
        // most lines have no discount: their price is only rounded, with no call for it
        const Currency cena = d_ ? (d_->RabatProcent.isZero() ? zaokraglijCeneDla(c_, d_->Cena) : cenaPoRabacieZ(c_, d_->Cena, d_->RabatProcent))
                                 : cenaPoRabacieDla(p_, c_);
        // The same steps as TTowarBazowy::Wartosc: the product to grosze, then the amount
        // discount.
        wartosc_ = doGroszy(iloczyn(Ilosc(), cena)) - (d_ ? d_->RabatKwotowy : p_.RabatKwotowy());
    }
    return *wartosc_;
}

Currency TWartosciPozycji::stawka() const { return d_ ? d_->StawkaVAT : p_.StawkaVAT(); }

Currency TWartosciPozycji::VAT()
{
    // The purchase value comes from this object's own getter, so on a margin invoice Netto uses it
    // again without a second multiplication.
    if (!vat_)
        vat_ = vatPozycjiDla(c_, Wartosc(), stawka(), [this] { return WartoscWgCenyZakupu(); });
    return *vat_;
}

Currency TWartosciPozycji::Netto()
{
    const Currency w = Wartosc();
    // The net of a line priced net is its value: its VAT, at a rate up to 100 %, can neither
    // change it nor fail, so it is not worked out for it.
    if (!c_.WgCenBrutto && !(c_.Faktura && c_.VatMarza) && stawka() <= sto)
        return w;
    // A rate above 100 % gets here with net prices as well: its VAT does not change the result,
    // but a failure in working it out still reaches the caller.
    const Currency vat = VAT();
    if (c_.Faktura && c_.VatMarza)
        return w - vat - WartoscWgCenyZakupu();
    return c_.WgCenBrutto ? w - vat : w;
}

Currency TWartosciPozycji::Brutto()
{
    const Currency w = Wartosc();
    return c_.WgCenBrutto ? w : w + VAT();
}

Currency TWartosciPozycji::WartoscWgCenyZakupu()
{
    if (!zakup_) {
        // Most lines have no purchase price: nothing to multiply.
        const Currency ilosc = Ilosc();
        const Currency cena = d_ ? d_->CenaZakupu : p_.GetCenaZakupu();
        zakup_ = cena.isZero() ? Currency() : doGroszy(iloczyn(ilosc, cena));
    }
    return *zakup_;
}

// Only the tax is calculated from the rate; the third figure follows by subtraction or addition,
// so net and VAT add up to gross exactly. From 123.00 gross at 23 % come 23.00 and 100.00.
TSumyPozycji TTowarBazowy::sumyZ(const TCechyDokumentu& c, Currency wartosc, Currency stawka) const
{
    const bool naPozycji = c.Dokument ? c.VatDlaKazdejPozycji : true;
    TSumyPozycji s;
    if (c.WgCenBrutto) {
        s.Brutto = wartosc;
        s.VAT = VatFromGross(naPozycji, stawka, s.Brutto);
        s.Netto = s.Brutto - s.VAT;
    } else {
        s.Netto = wartosc;
        s.VAT = PercentOf(naPozycji, stawka, s.Netto);
        s.Brutto = s.Netto + s.VAT;
    }
    return s;
}

// Converts the VAT and the figure the prices are kept in, and derives the third, so the zloty sums
// add up after rounding. At a rate of 4.3333, net 10.01 and VAT 2.30 become 43.38 and 9.97, so
// gross is 53.35, though 12.31 converted directly would be 53.34. Without a foreign currency the
// sums come back unchanged.
TSumyPozycji TTowarBazowy::naZlote(const TCechyDokumentu& c, TSumyPozycji s) const
{
    if (!c.Walutowy)
        return s;
    auto razy = [&](Currency kwota) { return KwotaWZlotych(kwota, c.Kurs, c.JednostkiKursu); };
    s.VAT = razy(s.VAT);
    if (c.WgCenBrutto) {
        s.Brutto = razy(s.Brutto);
        s.Netto = s.Brutto - s.VAT;
    } else {
        s.Netto = razy(s.Netto);
        s.Brutto = s.Netto + s.VAT;
    }
    return s;
}

// Replaces what sumy held and does not add to it; a caller that totals several lines has to do the
// adding.
void TTowarBazowy::Sumy(TSumyPozycji& sumy) const { sumy = sumyZ(Cechy(), Wartosc(), StawkaVAT()); }

TSumyPozycji TTowarBazowy::SumyPozycji() const
{
    TSumyPozycji s;
    Sumy(s);
    return s;
}

// The sums are rounded in the document's currency first and converted after that, not worked out
// from converted prices.
TSumyPozycji TTowarBazowy::SumyPozycjiPLN() const { return naZlote(Cechy(), SumyPozycji()); }

TSumyPozycji TTowarBazowy::SumyPrzedKorektaPozycji() const
{
    return sumyZ(Cechy(), PrzedKorWartosc(), StawkaVATPrzedKorekta());
}

// Uses the same exchange rate as the sums after the correction, so the two can be compared in
// zlotys.
TSumyPozycji TTowarBazowy::SumyPrzedKorektaPozycjiPLN() const { return naZlote(Cechy(), SumyPrzedKorektaPozycji()); }

TIndeks* TTowarBazowy::BuildIndeks()
{
    // The base class builds the entry; the number and title are then replaced by those of the
    // line.
    TIndeks* ix = T_Towar::BuildIndeks();
    ix->Numer = EAN();
    ix->Tytul = Nazwa();
    return ix;
}

QString TTowarBazowy::GetTekstDoCzytania()
{
    return JoinValues(QStringLiteral(","), {Nazwa(), MoneyTextNZ(false, Cena()), QStringLiteral("\r\n"), IloscStr(), jm(),
                                            QStringLiteral("\r\n"), MoneyTextNZ(false, Wartosc())});
}

namespace {
// A name's position is the number of its kind, so a new kind goes to the same place here, in the
// enum and in ksiegowaniaZakupuTeksty.
QStringList nazwyKsiegowanZakupu()
{
    return {QStringLiteral("kzZwyklyZakup"), QStringLiteral("kzZakup50procVAT"), QStringLiteral("kzZakupSrodkaTrwalego"),
            QStringLiteral("kzNabycieUEtowary"), QStringLiteral("kzImportUslugzUE"), QStringLiteral("kzImportUslugzPozaUE"),
            QStringLiteral("kzOdwrotneObciazenie"), QStringLiteral("kzBrutto"), QStringLiteral("kzNieKsieguj"),
            QStringLiteral("kzProporcja"), QStringLiteral("kzZakup75procSamochodST"),
            QStringLiteral("kzZakup20procSamochodPozaST"), QStringLiteral("kzZaliczka_FaZaliczkowa"),
            QStringLiteral("kzZaliczka_FaKoncowa"), QStringLiteral("kzZakupSamochodu50procVAT")};
}
// Listed by number from 0 up to rkBR, the last one RodzajKsiazka accepts.
QStringList nazwyRodzajowKsiazki()
{
    return {QStringLiteral("rkNieKsieguj"), QStringLiteral("rkSprzedazHandlowa"), QStringLiteral("rkPozostalePrzychody"),
            QStringLiteral("rkZakupTowarow"), QStringLiteral("rkKosztUboczny"), QStringLiteral("_rkReprezentacjaiReklama"),
            QStringLiteral("rkWynagrodzenia"), QStringLiteral("rkPozostaleWydatki"), QStringLiteral("rkInne"),
            QStringLiteral("rkBR")};
}
// Follows the order of funduszeTeksty, with fpNIC at 0 for no fund.
QStringList nazwyFunduszy()
{
    return {QStringLiteral("fpNIC"), QStringLiteral("fpMleka"), QStringLiteral("fpMiesaWieprzowego"),
            QStringLiteral("fpMiesaWolowego"), QStringLiteral("fpMiesaKonskiego"), QStringLiteral("fpMiesaOwczego"),
            QStringLiteral("fpZiarnaZboz"), QStringLiteral("fpOwocowWarzyw"), QStringLiteral("fpMiesaDrobiowego"),
            QStringLiteral("fpRyb"), QStringLiteral("fpRoslinOleistych")};
}
} // namespace

void ZarejestrujTowarBazowy()
{
    (void)T_Towar::StaticClass();
    (void)TTowarBazowy::StaticClass();
}

// The number after each name is its slot among the values of that type, and code above reads some
// slots directly by number: Grupa uses string 6, and TDanePozycji::Wczytaj lists its currency and
// date slots. Renumbering here must be repeated there. Integer slots 2, 8, 9 and 10 have no name
// in this list but are read by RodzajKsiazka, KsiegowanieZakupu, V7 and FunduszPromocji, so a new
// integer field must not take them.
WOX_DEFINE_CLASS(T_Towar,
    WOX_GENERIC_STRING(_Nazwa, 0),
    WOX_GENERIC_STRING(_Opis, 1),
    WOX_GENERIC_STRING(PKWiU, 2),
    WOX_GENERIC_STRING(jm, 3),
    WOX_GENERIC_STRING(EAN, 4),
    WOX_GENERIC_STRING(_OstatniaFaktura, 5),
    WOX_GENERIC_STRING(_Grupa, 6),
    WOX_GENERIC_STRING(Dostawca, 7),
    WOX_GENERIC_STRING(Opakowanie, 8),
    WOX_GENERIC_STRING(Uwagi, 9),
    WOX_GENERIC_STRING(Zalaczniki, 10),
    WOX_GENERIC_STRING(Mechanik, 11),
    WOX_GENERIC_STRING(GUID_Magazynu, 12),
    WOX_GENERIC_STRING(SN, 13),
    WOX_GENERIC_STRING(WWW, 14),
    WOX_GENERIC_STRING(CN, 15),
    WOX_GENERIC_STRING(_Zeby, 16),
    WOX_GENERIC_STRING(_OstatniaFaZakupu, 17),
    WOX_GENERIC_STRING(GTU, 18),
    WOX_GENERIC_STRING(Indeks, 19),
    WOX_GENERIC_STRING(IndeksDostawcy, 20),
    WOX_GENERIC_STRING(GUID_produktu, 21),
    WOX_GENERIC_STRING(DrugiGUID_Magazynu, 22),
    WOX_GENERIC_STRING(Lokalizacja, 23),
    WOX_GENERIC_STRING(Kolczyk, 24),
    WOX_GENERIC_STRING(GUID_Procedury, 25),
    WOX_GENERIC_STRING(Marka, 26),
    WOX_GENERIC_STRING(PKOB, 27),
    WOX_GENERIC_STRING(IdStawkiKSEF, 28),
    WOX_GENERIC_CURRENCY(Cena, 0),
    WOX_GENERIC_CURRENCY(StawkaVAT, 1),
    WOX_GENERIC_CURRENCY(_Ilosc_Startowa, 2),
    WOX_GENERIC_CURRENCY(CenaEwidencyjna, 3),
    WOX_GENERIC_CURRENCY(_CenaZakupu, 4),
    WOX_GENERIC_CURRENCY(CenaPrzedKorekta, 5),
    WOX_GENERIC_CURRENCY(StawkaVATPrzedKorekta, 6),
    WOX_GENERIC_CURRENCY(IloscPrzedKorekta, 7),
    WOX_GENERIC_CURRENCY(Cena2, 8),
    WOX_GENERIC_CURRENCY(Cena3, 9),
    WOX_GENERIC_CURRENCY(CenaEUR, 10),
    WOX_GENERIC_CURRENCY(_RabatProcent, 12),
    WOX_GENERIC_CURRENCY(_RabatPrzedKorektaProc, 13),
    WOX_GENERIC_CURRENCY(_StanMinimum, 14),
    WOX_GENERIC_CURRENCY(_WagaJednostkowa, 15),
    WOX_GENERIC_CURRENCY(_WagaOpakowania, 16),
    WOX_GENERIC_CURRENCY(_CenaBrutto, 17),
    WOX_GENERIC_CURRENCY(_KGO, 18),
    WOX_GENERIC_CURRENCY(KwotaAkcyzy, 19),
    WOX_GENERIC_CURRENCY(RabatKwotowy, 20),
    WOX_GENERIC_CURRENCY(RabatPrzedKorektaKwotowy, 21),
    WOX_GENERIC_BOOL(_Usluga, 0),
    WOX_GENERIC_BOOL(_SaRuchy, 5),
    WOX_GENERIC_BOOL(Zaliczka, 6),
    WOX_GENERIC_INTEGER(RodzajRyczalt, 1),
    WOX_GENERIC_INTEGER(BrakWKSEF, 11),
    WOX_GENERIC_DATE(_DataZakupu, 0),
    WOX_GENERIC_DATE(__RabatProcent, 1),
    WOX_GENERIC_DATE(__RabatPrzedKorektaProc, 2),
    WOX_GENERIC_DATE(__StanMinimum, 3),
    WOX_GENERIC_DATE(SprzedazDo, 4),
    WOX_GENERIC_DATE(SprzedazOd, 5),
    WOX_GENERIC_DATE(__WagaJednostkowa, 6),
    WOX_GENERIC_DATE(__WagaOpakowania, 7),
    WOX_GENERIC_DATE(__CenaBrutto, 8),
    WOX_GENERIC_DATE(__KGO, 9),
    WOX_GENERIC_DATE(DataUboju, 10),
    WOX_GENERIC_DATE(DataPrzeceny, 10),
    WOX_GENERIC_DATE(OdrebnaDataSprzedazy, 11),
    WOX_GENERIC_DATE(OdrebnaDataPrzedKorSprz, 12))

WOX_DEFINE_CLASS(TTowarBazowy,
    WOX_PROP(Nazwa, Nazwa, SetNazwa),
    WOX_PROP(Ilosc, Ilosc, SetIlosc),
    WOX_PROP_RO(IloscStr, IloscStr),
    WOX_PROP_RO(RabatStr, RabatStr),
    WOX_PROP_RO(EANstr, EANstr),
    WOX_PROP_RO(StawkaVATstr, StawkaVATstr),
    WOX_PROP_RO(StawkaVATksef, StawkaVATksef),
    WOX_PROP_RO(CenaPoRabacie, CenaPoRabacie),
    WOX_PROP_RO(PrzedKorWartosc, PrzedKorWartosc),
    WOX_PROP_RO(WgCenBrutto, WgCenBrutto),
    WOX_PROP_RO(VatDlaPozycji, VatDlaPozycji),
    WOX_PROP_RO(Wartosc, Wartosc),
    WOX_PROP_RO(WartoscNaFakturze, WartoscNaFakturze),
    WOX_PROP_RO(DrugaWartoscNaFakturze, DrugaWartoscNaFakturze),
    WOX_PROP_RO(VATnaFakturze, VATnaFakturze),
    WOX_PROP_RO(NettoNaFakturze, NettoNaFakturze),
    WOX_PROP_RO(BruttoNaFakturze, BruttoNaFakturze),
    WOX_PROP_RO(KwotaPrzedKorVAT, KwotaPrzedKorVAT),
    WOX_PROP(OpisTowaru, OpisTowaru, SetOpisTowaru),
    WOX_PROP(Grupa, Grupa, SetGrupa),
    WOX_PROP_RO(Podgrupa, Podgrupa),
    WOX_PROP(Usluga, Usluga, SetUsluga),
    woxrtti::prop<&ThisClass::KsiegowanieZakupu, &ThisClass::SetKsiegowanieZakupu>("KsiegowanieZakupu", false, nazwyKsiegowanZakupu()),
    woxrtti::prop<&ThisClass::RodzajKsiazka, &ThisClass::SetRodzajKsiazka>("RodzajKsiazka", false, nazwyRodzajowKsiazki()),
    woxrtti::prop<&ThisClass::V7, &ThisClass::SetV7>("V7", false, NazwyWartosciVAT7()),
    WOX_PROP(Ryczalt, Ryczalt, SetRyczalt),
    WOX_PROP(RabatProcent, RabatProcent, SetRabatProcent),
    WOX_PROP(RabatPrzedKorektaProc, RabatPrzedKorektaProc, SetRabatPrzedKorektaProc),
    WOX_PROP_RO(MnoznikRabatu, MnoznikRabatu),
    WOX_PROP_RO(MnoznikRabatuPrzedKorekta, MnoznikRabatuPrzedKorekta),
    WOX_PROP_RO(WartoscWgCenyZakupu, WartoscWgCenyZakupu),
    WOX_PROP_RO(WartoscWgCenyEwidencyjnej, WartoscWgCenyEwidencyjnej),
    WOX_PROP(StanMinimum, StanMinimum, SetStanMinimum),
    WOX_PROP(WagaJednostkowa, WagaJednostkowa, SetWagaJednostkowa),
    WOX_PROP(WagaOpakowania, WagaOpakowania, SetWagaOpakowania),
    WOX_PROP(SztywnaCenaBrutto, SztywnaCenaBrutto, SetSztywnaCenaBrutto),
    WOX_PROP(KGO, KGO, SetKGO),
    WOX_PROP_RO(WagaNetto, WagaNetto),
    WOX_PROP_RO(WagaBrutto, WagaBrutto),
    WOX_PROP_RO(WagaNettoKg, WagaNettoKg),
    WOX_PROP_RO(WagaBruttoKg, WagaBruttoKg),
    WOX_PROP_RO(WagaBruttoIfKg, WagaBruttoIfKg),
    WOX_PROP_RO(WagaNettoBruttoKg, WagaNettoBruttoKg),
    WOX_PROP_RO(OpisVAT, OpisVAT),
    WOX_PROP_RO(OpisKsiazka, OpisKsiazka),
    WOX_PROP_RO(OpisRyczalt, OpisRyczalt),
    WOX_PROP_RO(OpisZakup, OpisZakup),
    WOX_PROP_RO(OpisStawkiVAT, OpisStawkiVAT),
    WOX_PROP(Kod, Kod, SetKod),
    WOX_PROP_RO(TypTowaru, TypTowaru),
    woxrtti::prop<&ThisClass::FunduszPromocji, &ThisClass::SetFunduszPromocji>("FunduszPromocji", false, nazwyFunduszy()),
    WOX_PROP_RO(NazwaFunduszuPromocji, NazwaFunduszuPromocjiText),
    WOX_PROP_RO(KrotkaNazwaFunduszuPromocji, KrotkaNazwaFunduszuPromocji),
    WOX_PROP_RO(StawkaKgFunduszu, StawkaKgFunduszu),
    WOX_PROP_RO(StawkaProcFunduszu, StawkaProcFunduszu),
    WOX_PROP_RO(KrajPochodzenia, KrajPochodzenia),
    WOX_PROP_RO(KrajPochodzeniaEAN, KrajPochodzeniaEAN),
    WOX_PROP_RO(LiteraStawki, LiteraStawki),
    woxrtti::prop<&ThisClass::TypStawkiKSEF, &ThisClass::SetTypStawkiKSEF>("TypStawkiKSEF", false, TStawkaKSEF::NazwyRodzajow()),
    WOX_PROP_RO(idTypuStawkiKSEF, idTypuStawkiKSEF))
