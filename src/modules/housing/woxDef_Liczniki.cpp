/*
 * Keeps meters with their readings, works out consumption and its price, and stores both. A
 * TLicznik owns its list of readings and answers for its current state from the last one, while a
 * TOdczytLicznika finds its predecessor in that same list, so the order of the list decides which
 * states are subtracted. WycenaOkresu turns consumption into money with the community's price
 * lists, chosen by day. Meters are found by scanning BazaLicznikow for a GUID. Readings also
 * arrive from fixed-size raw records, converted on loading, and from T_staryOdczytZuzycia, which
 * holds three media in one entry.
 */
#include "modules/housing/woxDef_Liczniki.h"

#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxUtils.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

// The number beside a stored name is its slot among values of the same kind, counted from 0 for
// each kind: the dates here take 0 to 4, so another date would take 5. Entries ending in _RO
// expose getters that have no setter.
WOX_DEFINE_CLASS(T_Licznik,
    WOX_GENERIC_BOOL(_JestArrOdczyty, 0), WOX_GENERIC_BOOL(Czynny, 1), WOX_GENERIC_BOOL(ZW_Bezodplywowa, 2),
    WOX_GENERIC_BOOL(_Import, 3), WOX_GENERIC_BOOL(SaOdczyty, 4), WOX_GENERIC_BOOL(Wymieniony, 5),
    WOX_GENERIC_BOOL(WymianaRozliczona, 6), WOX_GENERIC_BOOL(Zbiorczy, 7),
    WOX_GENERIC_STRING(GUID_Wspolnoty, 0), WOX_GENERIC_STRING(GUID_Lokalu, 1), WOX_GENERIC_STRING(Numer, 2),
    WOX_GENERIC_STRING(Typ, 3), WOX_GENERIC_STRING(JednostkaMiary, 4), WOX_GENERIC_STRING(Producent, 5),
    WOX_GENERIC_STRING(Budynek, 6),
    WOX_GENERIC_DATE(DataMontazu, 0), WOX_GENERIC_DATE(LegalizacjaDo, 1), WOX_GENERIC_DATE(DataRozliczenia, 2),
    WOX_GENERIC_DATE(RozliczonaDataOdczytu, 3), WOX_GENERIC_DATE(DataWymiany, 4),
    WOX_GENERIC_INTEGER(_intRodzaj, 0), WOX_GENERIC_INTEGER(_ImportowanychRec, 1),
    WOX_GENERIC_CURRENCY(StanPoczatkowy, 0), WOX_GENERIC_CURRENCY(StanRozliczony, 1))
WOX_DEFINE_CLASS(TLicznik,
    WOX_PROP(Rodzaj, RodzajInt, SetRodzajInt), WOX_PROP_RO(OstatniOdczyt, OstatniOdczyt), WOX_DATE_RO(DataOdczytu, DataOdczytu),
    WOX_DATE_RO(DataPoprzednia, DataPoprzednia), WOX_PROP_RO(StanOdczytu, StanOdczytu), WOX_PROP_RO(Zuzycie, Zuzycie),
    WOX_PROP_RO(WycenaZuzycia, WycenaZuzycia), WOX_PROP_RO(WycenaSciekow, WycenaSciekow),
    WOX_PROP_RO(Zuzycie30dni, Zuzycie30dni), WOX_PROP_RO(DniZuzycia, DniZuzycia), WOX_PROP_RO(IleOdczytow, IleOdczytow),
    WOX_PROP_RO(NazwaWspolnoty, NazwaWspolnoty), WOX_PROP_RO(NazwaLokalu, NazwaLokalu),
    WOX_PROP_RO(NazwaLokatora, NazwaLokatora), WOX_PROP_RO(NazwaBudynku, NazwaBudynku), WOX_PROP_RO(TypMediow, TypMediow),
    WOX_PROP_RO(Rozliczony, Rozliczony), WOX_PROP_RO(DomyslnaJM, DomyslnaJM), WOX_PROP_RO(DomyslnaStawka, DomyslnaStawka))
WOX_DEFINE_CLASS(T_OdczytLicznika,
    WOX_GENERIC_BOOL(_Importowany, 0), WOX_GENERIC_DATE(DataOdczytu, 0), WOX_GENERIC_CURRENCY(Stan, 0),
    WOX_GENERIC_STRING(GUIDstaregoZ, 0))
WOX_DEFINE_CLASS(TOdczytLicznika,
    WOX_PROP_RO(JestPoprzedni, JestPoprzedni), WOX_PROP_RO(PoprzedniStan, PoprzedniStan),
    WOX_DATE_RO(PoprzedniaData, PoprzedniaData), WOX_PROP_RO(Zuzycie, Zuzycie), WOX_PROP_RO(Zuz30dniowe, Zuz30dniowe),
    WOX_PROP_RO(DniZuzycia, DniZuzycia), WOX_PROP_RO(JednostkaMiary, JednostkaMiary))
WOX_DEFINE_CLASS(T__staryOdczytZuzycia,
    WOX_MIKRO_BOOL(Anulowane, 0), WOX_MIKRO_BOOL(_Przeniesione_ZW, 1), WOX_MIKRO_BOOL(_Przeniesione_CW, 2),
    WOX_MIKRO_BOOL(_Przeniesione_CO, 3), WOX_MIKRO_STRING(OpisOdczytu, 0), WOX_MIKRO_STRING(_GUID_Licznika_ZW, 1),
    WOX_MIKRO_STRING(_GUID_Licznika_CW, 2), WOX_MIKRO_STRING(_GUID_Licznika_CO, 3), WOX_MIKRO_STRING(GUID_Lokalu, 4),
    WOX_MIKRO_CURRENCY(_ZW, 0), WOX_MIKRO_CURRENCY(_CW, 1), WOX_MIKRO_CURRENCY(_CO, 2), WOX_MIKRO_DATE(Data, 0))
WOX_DEFINE_CLASS(T_staryOdczytZuzycia)

namespace {

// Size of one raw reading record in bytes, matching what CreateZRekordu takes apart: 8 for the
// date, 8 for the state, 1 for the text length and up to 111 for the text.
constexpr int licznikRozmiarElementu = 128;

// Whole days between two dates; a damaged date beyond the calendar is taken at its nearer end
// (years 1 and 9999), so the count always fits.
int licznikDni(TDateTime od, TDateTime do_)
{
    // Both ends are floored before the subtraction, so times of day don't count: from 46000.9 to
    // 46001.1 is one day. A NaN is taken as day 0.
    const auto dzien = [](TDateTime d) {
        return std::isnan(d) ? 0.0 : std::clamp(std::floor(d), -693593.0, 2958465.0);
    };
    return int(dzien(do_) - dzien(od));
}

// A tenth, halves up.
Currency licznikDziesiata(double x) { return Currency::fromInt(ZaokraglijInt(x * 10)) / Currency::fromInt(10); }

// Lets a column show "- błąd" for one broken record instead of stopping the whole list.
// PorownajLiczniki sorts by NazwaLokalu, so it gets this text too and not the exception.
QString licznikBezpiecznie(const std::function<QString()>& f)
{
    try {
        return f();
    } catch (const std::exception&) {
        return QStringLiteral("- błąd");
    }
}

} // namespace

QString NazwaRodzajuLicznika(int rodzaj)
{
    switch (rodzaj) {
    case rlZW: return QStringLiteral("ZW zimna woda");
    case rlCW: return QStringLiteral("CW ciepła woda");
    case rlCO: return QStringLiteral("CO ciepło");
    default: return QStringLiteral("nieokreślony");
    }
}

QString SkrotRodzajuLicznika(int rodzaj)
{
    switch (rodzaj) {
    case rlZW: return QStringLiteral("ZW");
    case rlCW: return QStringLiteral("CW");
    case rlCO: return QStringLiteral("CO");
    default: return QStringLiteral("-");
    }
}

// ---- TLicznik ----

TLicznik::TLicznik(int mode, TwoxSimpleObject* owner) : T_Licznik(mode, owner), odczyty_(new TwoxInnerList(this)) {}

TLicznik::~TLicznik()
{
    if (odczyty_) {
        odczyty_->FreeAll();
        delete odczyty_;
    }
}

// The new meter is not entered in BazaLicznikow; the caller receives it and decides what becomes
// of it.
TLicznik* TLicznik::CreateDlaWspolnoty(TWspolnota* wspolnota, int rodzaj)
{
    auto* l = new TLicznik();
    l->SetGUID_Wspolnoty(wspolnota ? wspolnota->sGUID() : QString());
    l->SetZbiorczy(true);
    l->Set_intRodzaj(rodzaj);
    // Has to follow the community's GUID and the kind, because DomyslnaJM reads both from the
    // meter.
    l->SetJednostkaMiary(l->DomyslnaJM());
    return l;
}

TLicznik* TLicznik::CreateDlaBudynku(TWspolnota* wspolnota, int rodzaj, const QString& budynek)
{
    TLicznik* l = CreateDlaWspolnoty(wspolnota, rodzaj);
    l->SetBudynek(budynek);
    return l;
}

// Starts from a community meter and then turns it into one for the premises, which must not be
// null.
TLicznik* TLicznik::CreateDlaLokalu(TLokal* lokal, int rodzaj)
{
    TLicznik* l = CreateDlaWspolnoty(lokal->GetWspolnota(), rodzaj);
    // Without a community object the GUID comes from the premises' own record. The unit then stays
    // empty, since CreateDlaWspolnoty looked it up before the GUID was known.
    if (l->GUID_Wspolnoty().isEmpty())
        l->SetGUID_Wspolnoty(lokal->GUID_Wspolnoty());
    l->SetZbiorczy(false);
    l->SetGUID_Lokalu(lokal->sGUID());
    return l;
}

TRodzajLicznika TLicznik::Rodzaj() const
{
    // A stored number outside 0 to 3 is read as the unknown kind, so it never becomes an invalid
    // enum value.
    return _intRodzaj() >= 0 && _intRodzaj() <= 3 ? TRodzajLicznika(_intRodzaj()) : rlNieznany;
}

// Last by position in the list, not by date. The getters below build on it; with no reading the
// dates fall back on the installation date and the state on the initial one, while consumption and
// days are zero.
TOdczytLicznika* TLicznik::OstatniOdczyt() const { return dynamic_cast<TOdczytLicznika*>(odczyty_->Last()); }
TDateTime TLicznik::DataOdczytu() const { return OstatniOdczyt() ? OstatniOdczyt()->DataOdczytu() : DataMontazu(); }
TDateTime TLicznik::DataPoprzednia() const { return OstatniOdczyt() ? OstatniOdczyt()->PoprzedniaData() : DataMontazu(); }
Currency TLicznik::StanOdczytu() const { return OstatniOdczyt() ? OstatniOdczyt()->Stan() : StanPoczatkowy(); }
Currency TLicznik::Zuzycie() const { return OstatniOdczyt() ? OstatniOdczyt()->Zuzycie() : Currency(); }
int TLicznik::DniZuzycia() const { return OstatniOdczyt() ? OstatniOdczyt()->DniZuzycia() : 0; }

Currency TLicznik::Zuzycie30dni() const
{
    const int dni = DniZuzycia();
    if (dni <= 0)
        return Currency();
    // Consumption scaled to 30 days: 12.5 over 45 days gives 8.33, rounded to 8.3. The test above
    // keeps out a division by zero and periods that run backwards.
    return licznikDziesiata(Zuzycie().toDouble() * 30.0 / dni);
}

Currency TLicznik::WycenaZuzycia() const { return WycenaOkresu(false, DataPoprzednia(), DataOdczytu(), Zuzycie()); }
Currency TLicznik::WycenaSciekow() const { return WycenaOkresu(true, DataPoprzednia(), DataOdczytu(), Zuzycie()); }

bool TLicznik::Rozliczony() const
{
    TOdczytLicznika* o = OstatniOdczyt();
    // State and date must both match the settled ones, so a later reading makes the meter
    // unsettled again even if the state hasn't moved.
    return o && StanRozliczony() == o->Stan() && RozliczonaDataOdczytu() == o->DataOdczytu();
}

TWspolnota* TLicznik::Wspolnota() const
{
    if (GUID_Wspolnoty().isEmpty())
        return nullptr;
    // Looked up by GUID on every call and not kept, so callers have to be ready for null when the
    // community isn't found.
    return dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(GUID_Wspolnoty()));
}

TLokal* TLicznik::Lokal() const
{
    TWspolnota* w = Wspolnota();
    return w ? w->LokalWgGUID(GUID_Lokalu()) : nullptr;
}

QString TLicznik::NazwaWspolnoty() const
{
    return licznikBezpiecznie([this] { return Wspolnota() ? Wspolnota()->Nazwa() : QString(); });
}
QString TLicznik::NazwaLokalu() const
{
    return licznikBezpiecznie([this] { return Lokal() ? Lokal()->BudynekKlatkaNumer() : QString(); });
}
QString TLicznik::NazwaLokatora() const
{
    return licznikBezpiecznie([this] { return Lokal() ? Lokal()->NazwaLokatora() : QString(); });
}
QString TLicznik::NazwaBudynku() const
{
    return licznikBezpiecznie([this] { return Lokal() ? Lokal()->Budynek() : QString(); });
}

int TLicznik::TypMediow() const
{
    switch (Rodzaj()) {
    case rlZW: return media_ZW;
    case rlCW: return media_CW;
    case rlCO: return media_CO;
    default: return media_NIC;
    }
}

// Uses the price list valid today, whatever the dates of the readings. The unit is empty without a
// community, without a list for today or for an unknown kind.
QString TLicznik::DomyslnaJM() const
{
    TWspolnota* w = Wspolnota();
    TStawkaZaMedia* s = w ? w->StawkaZaMediaNaDzien(Date()) : nullptr;
    if (!s)
        return QString();
    switch (Rodzaj()) {
    case rlZW: return s->JM_ZW();
    case rlCW: return s->JM_CW();
    case rlCO: return s->JM_CO();
    default: return QString();
    }
}

// Today's price, from the same list as DomyslnaJM. Zero can also mean that no list was found; past
// periods are priced by WycenaOkresu instead.
Currency TLicznik::DomyslnaStawka() const
{
    TWspolnota* w = Wspolnota();
    TStawkaZaMedia* s = w ? w->StawkaZaMediaNaDzien(Date()) : nullptr;
    if (!s)
        return Currency();
    switch (Rodzaj()) {
    case rlZW: return s->Cena_ZW();
    case rlCW: return s->Cena_CW();
    case rlCO: return s->Cena_CO();
    default: return Currency();
    }
}

QString TLicznik::Opis() const
{
    return JoinScalarValues({NazwaRodzajuLicznika(Rodzaj()), Zbiorczy() ? QStringLiteral("zbiorczy") : QString(),
                             Budynek().isEmpty() ? QString() : QStringLiteral("bud. ") + Budynek()});
}

QString TLicznik::GetNazwaObiektu() { return JoinScalarValues({Opis(), Numer()}); }

// Prices the consumption of a period, with one price where a single list covers both ends and day
// by day otherwise. The result is zero when there is no consumption, end date or community, when
// the end lies before the start, when a needed price list is missing, or when the kind is unknown.
Currency TLicznik::WycenaOkresu(bool scieki, TDateTime poprzednia, TDateTime data, Currency zuzycie) const
{
    if (zuzycie.isZero() || data == 0)
        return Currency();
    const int dni = poprzednia == 0 ? 0 : licznikDni(poprzednia, data);
    if (dni < 0)
        return Currency();
    TWspolnota* w = Wspolnota();
    if (!w)
        return Currency();
    // The flag jest tells an unknown kind from a price that really is zero, such as sewage for
    // heating or for a cold water meter marked ZW_Bezodplywowa.
    auto cena = [&](TStawkaZaMedia* s, bool& jest) -> Currency {
        jest = true;
        switch (Rodzaj()) {
        case rlZW: return scieki ? (ZW_Bezodplywowa() ? Currency() : s->Cena_Scieki()) : s->Cena_ZW();
        case rlCW: return scieki ? s->Cena_Scieki() : s->Cena_CW();
        case rlCO: return scieki ? Currency() : s->Cena_CO();
        default: jest = false; return Currency();
        }
    };
    // A zero start date means it isn't known. The list of the end day then prices the whole
    // consumption, and no start list is required.
    TStawkaZaMedia* naPoczatek = poprzednia == 0 ? nullptr : w->StawkaZaMediaNaDzien(poprzednia);
    TStawkaZaMedia* naKoniec = w->StawkaZaMediaNaDzien(data);
    if (!naKoniec || (poprzednia != 0 && !naPoczatek))
        return Currency();
    bool jest = false;
    // The lists are compared as objects, not by their prices, so two lists with equal prices still
    // go through the daily split.
    if (poprzednia == 0 || dni == 0 || naPoczatek == naKoniec) {
        const Currency c = cena(naPoczatek ? naPoczatek : naKoniec, jest);
        return jest ? RoundMoney(c * zuzycie) : Currency();
    }
    // the price changed inside the period: each day after the previous reading takes an even
    // share, priced by the list of that day; a day no list covers keeps the last known price
    const Currency udzial = zuzycie / Currency::fromInt(dni);
    Currency suma, rozdzielone;
    Currency ostatniaCena = cena(naPoczatek, jest);
    if (!jest)
        return Currency();
    // Counts from the day after the previous reading up to the day of this one. Example: readings
    // on days 46000 and 46004, consumption 8, price 5 through 46002 and 6 from 46003. Each day
    // takes 2, two days at 5 make 20, two at 6 make 24, and the result is 44.
    for (int d = 1; d <= dni; ++d) {
        TStawkaZaMedia* s = w->StawkaZaMediaNaDzien(std::floor(poprzednia) + d);
        if (s)
            ostatniaCena = cena(s, jest);
        // The last day takes what is left, so the shares add up to the whole consumption. If 10
        // over three days gives a share of 3.3333, the last day gets 3.3334.
        const Currency czesc = d == dni ? zuzycie - rozdzielone : udzial;
        rozdzielone += czesc;
        suma += ostatniaCena * czesc;
    }
    // Rounded once, on the total; rounding each day would let small differences pile up.
    return RoundMoney(suma);
}

// Order of the meter lists: collective meters first, then by premises, and within them active
// before inactive, the higher kind value first, the earlier installation first and finally the
// number. Zero comes back only when all of these are equal.
int TLicznik::PorownajLiczniki(const TLicznik& a, const TLicznik& b)
{
    if (a.Zbiorczy() != b.Zbiorczy())
        return a.Zbiorczy() ? -1 : 1;
    if (int r = QString::compare(a.NazwaLokalu(), b.NazwaLokalu(), Qt::CaseInsensitive))
        return r < 0 ? -1 : 1;
    if (a.Czynny() != b.Czynny())
        return a.Czynny() ? -1 : 1;
    if (a.Rodzaj() != b.Rodzaj())
        return a.Rodzaj() > b.Rodzaj() ? -1 : 1;
    if (a.DataMontazu() != b.DataMontazu())
        return a.DataMontazu() < b.DataMontazu() ? -1 : 1;
    const int r = QString::compare(a.Numer(), b.Numer(), Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

// Accepts the GUID of premises or of a community, as a meter fits when either of its own matches.
// A community's GUID therefore also brings the meters of its premises, which carry both. An empty
// GUID finds nothing; otherwise it would match meters whose community GUID is empty.
template <class F>
void licznikiDla(const QString& guid, F&& f)
{
    if (guid.isEmpty())
        return;
    TBazaX1* b = BazaLicznikow();
    for (int i = 0; i < b->Count(); ++i) {
        auto* l = dynamic_cast<TLicznik*>(b->GetItem(i));
        if (!l || l->GetUsuniety())
            continue;
        const bool pasuje = !l->GUID_Lokalu().isEmpty() && l->GUID_Lokalu() == guid ? true : l->GUID_Wspolnoty() == guid;
        if (pasuje)
            f(l);
    }
}

} // namespace

int TLicznik::PoliczLiczniki(const QString& guid, int rodzaj, bool tylkoCzynne)
{
    int n = 0;
    licznikiDla(guid, [&](TLicznik* l) {
        if (l->PasujeDoRodzaju(rodzaj) && (!tylkoCzynne || l->Czynny()))
            ++n;
    });
    return n;
}

void TLicznik::WypelnijListeLicznikow(const QString& guid, TwoxTempList& lista, const QString& szukaj, int rodzaj)
{
    lista.Oproznij();
    licznikiDla(guid, [&](TLicznik* l) {
        if (l->PasujeDoRodzaju(rodzaj) && (szukaj.isEmpty() || l->PasujeDoFiltra(szukaj)))
            lista.Add(l);
    });
    // The static casts hold because the list was emptied above and then received only TLicznik
    // objects.
    lista.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        return PorownajLiczniki(static_cast<const TLicznik&>(*a), static_cast<const TLicznik&>(*b));
    });
}

// One entry per meter in the order of the base, repeats kept: two cold water meters and a hot one
// can give "ZW, ZW, CW" with kody, or their full descriptions without it.
QString TLicznik::ListaLicznikowTekst(const QString& guid, bool tylkoCzynne, bool kody)
{
    QStringList teksty;
    licznikiDla(guid, [&](TLicznik* l) {
        if (!tylkoCzynne || l->Czynny())
            teksty << (kody ? SkrotRodzajuLicznika(l->Rodzaj()) : l->Opis());
    });
    return teksty.join(QStringLiteral(", "));
}

TLicznik* TLicznik::CzynnyLicznikLokalu(const TLokal* lokal, int rodzaj)
{
    if (!lokal)
        return nullptr;
    // sGUID can't be called on a const object, hence the cast. If several active meters of the
    // kind exist, the first in the base is returned.
    const QString guid = const_cast<TLokal*>(lokal)->sGUID();
    TBazaX1* b = BazaLicznikow();
    for (int i = 0; i < b->Count(); ++i) {
        auto* l = dynamic_cast<TLicznik*>(b->GetItem(i));
        if (l && !l->GetUsuniety() && l->GUID_Lokalu() == guid && l->Czynny() && int(l->Rodzaj()) == rodzaj)
            return l;
    }
    return nullptr;
}

void TLicznik::Changed()
{
    T_Licznik::Changed();
    WspolnotyZmienione();
}

void TLicznik::SaveToStream(TwoxStream& stream) const
{
    auto* ja = const_cast<TLicznik*>(this);
    ja->BezZmian([&] {
        // Both flags have to be set before the base class writes the record, because
        // LoadFromStream reads them to learn which blocks follow.
        ja->Set_JestArrOdczyty(!tablica_.isEmpty());
        ja->SetSaOdczyty(odczyty_->Count() > 0);
    });
    T_Licznik::SaveToStream(stream);
    if (_JestArrOdczyty()) {
        stream.WriteInteger(qint32(tablica_.size()));
        // Each element is cut or padded with zeros to the fixed size, since the reader steps
        // through the block by that size alone.
        for (const QByteArray& e : tablica_) {
            QByteArray el = e.left(licznikRozmiarElementu);
            el.resize(licznikRozmiarElementu, '\0');
            stream.WriteBuffer(el.constData(), licznikRozmiarElementu);
        }
    }
    if (SaOdczyty())
        odczyty_->SaveToStream(stream);
}

void TLicznik::LoadFromStream(TwoxStream& stream)
{
    T_Licznik::LoadFromStream(stream);
    tablica_.clear();
    if (_JestArrOdczyty()) {
        // The product below is taken in 64 bits: 20,000,000 elements of 128 bytes make
        // 2,560,000,000, which a 32-bit integer can't hold, and a wrapped value could slip past
        // the check.
        const qint32 ile = stream.ReadInteger();
        // a count the remaining bytes cannot hold is a damaged record
        if (ile < 0 || qint64(ile) * licznikRozmiarElementu > stream.Size() - stream.Position())
            throw Exception(QStringLiteral("Uszkodzony zapis odczytów licznika."));
        for (qint32 i = 0; i < ile; ++i) {
            QByteArray el(licznikRozmiarElementu, '\0');
            stream.ReadBuffer(el.data(), licznikRozmiarElementu);
            tablica_ << el;
        }
    }
    // Loading into a meter that already has readings replaces them; without this the stored ones
    // would be added to the old.
    if (odczyty_)
        odczyty_->FreeAll();
    if (SaOdczyty())
        WczytajListeWewnetrzna(odczyty_, stream, this, ClassName());
    // Raw records become ordinary readings placed after those loaded from the list. The array and
    // its flag are then cleared, so the next save writes them once, as readings, while
    // _ImportowanychRec keeps how many there were.
    if (!tablica_.isEmpty()) {
        BezZmian([&] {
            Set_ImportowanychRec(int(tablica_.size()));
            for (const QByteArray& el : tablica_)
                odczyty_->Add(TOdczytLicznika::CreateZRekordu(el, this));
            tablica_.clear();
            Set_JestArrOdczyty(false);
        });
    }
}

bool TLicznik::EdytujProsto()
{
    if (!WspolnotyHooks.Edytor)
        FunkcjaNiedostepna(QStringLiteral("Licznik"));
    return WspolnotyHooks.Edytor(*this);
}

// ---- TOdczytLicznika ----

TOdczytLicznika::TOdczytLicznika(int mode, TwoxSimpleObject* owner) : T_OdczytLicznika(mode, owner)
{
    BezZmian([&] { SetDataOdczytu(Date()); });
}

// Makes a reading that knows its meter but isn't in the meter's list yet. It starts with the last
// state, so with a dated last reading the consumption is 0 until a new state is entered.
TOdczytLicznika* TOdczytLicznika::CreateDlaLicznika(TLicznik* licznik)
{
    auto* o = new TOdczytLicznika();
    o->licznik_ = licznik;
    if (TOdczytLicznika* ostatni = licznik ? licznik->OstatniOdczyt() : nullptr)
        o->SetStan(ostatni->Stan());
    return o;
}

// Takes one medium out of a combined entry: 1 cold water, 2 hot water, 3 heating. Another number
// aborts before anything is allocated. GUIDstaregoZ keeps the link to the source entry, whose
// Przeniesione flag is left for the caller to set.
TOdczytLicznika* TOdczytLicznika::CreateZeStaregoOdczytu(int rodzaj, T_staryOdczytZuzycia* stary, TLicznik* licznik)
{
    if (rodzaj < 1 || rodzaj > 3)
        AbortMsg();
    auto* o = new TOdczytLicznika();
    o->licznik_ = licznik;
    o->SetDataOdczytu(stary->Data());
    o->SetStan(rodzaj == 1 ? stary->_ZW() : rodzaj == 2 ? stary->_CW() : stary->_CO());
    o->SetGUIDstaregoZ(stary->sGUID());
    o->Set_Importowany(true);
    return o;
}

// Record layout: bytes 0 to 7 the date as a double, 8 to 15 the state in Currency units, 16 the
// text length, and the Latin-1 text from 17. A record shorter than 16 bytes leaves date and state
// at zero.
TOdczytLicznika* TOdczytLicznika::CreateZRekordu(const QByteArray& element, TLicznik* licznik)
{
    auto* o = new TOdczytLicznika(0, nullptr);
    o->licznik_ = licznik;
    double data = 0;
    qint64 stan = 0;
    if (element.size() >= 16) {
        std::memcpy(&data, element.constData(), 8);
        std::memcpy(&stan, element.constData() + 8, 8);
    }
    // An infinite date or a NaN becomes 0, which the calculations treat as no date.
    if (!std::isfinite(data))
        data = 0;
    QString guid;
    if (element.size() > 16) {
        // The length byte is limited to the 111 characters a full record has room for and to the
        // bytes really present: a length of 200 reads 111 from a record of 128 bytes and 23 from
        // one of 40.
        const int dl = std::min<int>(quint8(element.at(16)), std::min<int>(111, int(element.size()) - 17));
        guid = QString::fromLatin1(element.constData() + 17, dl);
    }
    o->BezZmian([&] {
        o->SetDataOdczytu(data);
        o->SetStan(Currency::fromUnits(stan));
        // Kept only if it has the outer form of a GUID in braces, 38 characters in all; other text
        // is dropped and the reading stays.
        if (guid.size() == 38 && guid.startsWith(QLatin1Char('{')) && guid.endsWith(QLatin1Char('}')))
            o->SetGUIDstaregoZ(guid);
    });
    return o;
}

TLicznik* TOdczytLicznika::Licznik() const
{
    // The owner is looked up on first use and then remembered, so a later change of owner doesn't
    // change the answer.
    if (!licznik_)
        licznik_ = dynamic_cast<TLicznik*>(GetWlasciciel());
    return licznik_;
}

TOdczytLicznika* TOdczytLicznika::PoprzedniOdczyt() const
{
    TLicznik* l = Licznik();
    if (!l)
        return nullptr;
    TWoxList* lista = l->ListaOdczytow();
    int poz = -1;
    for (int i = 0; i < lista->Count(); ++i)
        if (lista->GetItem(i) == this)
            poz = i;
    // A reading outside the list is a new one, and its predecessor is the last reading of the
    // meter. Inside the list it is the entry just before, and the first entry has none.
    if (poz < 0)
        return l->OstatniOdczyt();
    return poz > 0 ? dynamic_cast<TOdczytLicznika*>(lista->GetItem(poz - 1)) : nullptr;
}

// A predecessor with no state or no date doesn't count. The search goes no further back:
// PoprzedniStan and PoprzedniaData then use the meter's initial state and installation date.
bool TOdczytLicznika::JestPoprzedni() const
{
    TOdczytLicznika* p = PoprzedniOdczyt();
    return p && !p->Stan().isZero() && p->DataOdczytu() != 0;
}

Currency TOdczytLicznika::PoprzedniStan() const
{
    if (JestPoprzedni())
        return PoprzedniOdczyt()->Stan();
    return Licznik() ? Licznik()->StanPoczatkowy() : Currency();
}

TDateTime TOdczytLicznika::PoprzedniaData() const
{
    // The same test as in PoprzedniStan, so the state and the date of the comparison come from the
    // same source.
    if (JestPoprzedni())
        return PoprzedniOdczyt()->DataOdczytu();
    return Licznik() ? Licznik()->DataMontazu() : 0;
}

QString TOdczytLicznika::JednostkaMiary() const { return Licznik() ? Licznik()->JednostkaMiary() : QString(); }

int TOdczytLicznika::DniOd(TDateTime data) const
{
    const TDateTime p = PoprzedniaData();
    // Zero when either date is unknown; negative when the given date lies before the previous one.
    return data == 0 || p == 0 ? 0 : licznikDni(p, data);
}

Currency TOdczytLicznika::ZuzycieDla(Currency stan) const
{
    // a zero state is a reading not entered: no consumption
    if (stan.isZero())
        return Currency();
    const Currency p = PoprzedniStan();
    // A state below the previous one is taken as a counter that started again from 0: from 980 to
    // 1005 is 25, but from 980 to 15 is 15.
    return stan >= p ? stan - p : stan;
}

Currency TOdczytLicznika::Zuzycie30DlaStanu(TDateTime data, Currency stan) const
{
    const Currency miesiace = Currency::fromInt(DniOd(data)) / Currency::fromInt(30);
    // Stops very short, empty and backward periods, where the division would fail or blow the
    // figure up. For 45 days the divisor is 1.5, so a consumption of 12 gives 8.
    if (miesiace <= Currency::fromUnits(1000))
        return Currency();
    return licznikDziesiata(ZuzycieDla(stan).toDouble() / miesiace.toDouble());
}

// Prices a date and state handed in by the caller, without storing them in the reading, against
// the same predecessor that Zuzycie uses.
Currency TOdczytLicznika::WycenaDla(TDateTime data, Currency stan) const
{
    return Licznik() ? Licznik()->WycenaOkresu(false, PoprzedniaData(), data, ZuzycieDla(stan)) : Currency();
}

TIndeks* TOdczytLicznika::BuildIndeks()
{
    TIndeks* ix = T_OdczytLicznika::BuildIndeks();
    // The index carries the consumption as its amount, not the state of the meter.
    ix->Kwota = Zuzycie();
    ix->Data = DataOdczytu();
    return ix;
}

bool TOdczytLicznika::EdytujProsto()
{
    if (!WspolnotyHooks.Edytor)
        FunkcjaNiedostepna(QStringLiteral("Odczyt licznika"));
    return WspolnotyHooks.Edytor(*this);
}

// ---- T_staryOdczytZuzycia ----

T_staryOdczytZuzycia::T_staryOdczytZuzycia(int mode, TwoxSimpleObject* owner) : T__staryOdczytZuzycia(mode, owner)
{
    BezZmian([&] { SetData(Date()); });
}

// The media numbers are those of CreateZeStaregoOdczytu. Outside 1 to 3 the getters here answer
// empty or false and the setters do nothing, so a wrong number passes without an error.
QString T_staryOdczytZuzycia::GUIDLicznika(int rodzaj) const
{
    switch (rodzaj) {
    case 1: return _GUID_Licznika_ZW();
    case 2: return _GUID_Licznika_CW();
    case 3: return _GUID_Licznika_CO();
    default: return QString();
    }
}

void T_staryOdczytZuzycia::SetGUIDLicznika(int rodzaj, const QString& guid)
{
    if (rodzaj == 1) Set_GUID_Licznika_ZW(guid);
    else if (rodzaj == 2) Set_GUID_Licznika_CW(guid);
    else if (rodzaj == 3) Set_GUID_Licznika_CO(guid);
}

bool T_staryOdczytZuzycia::Przeniesione(int rodzaj) const
{
    switch (rodzaj) {
    case 1: return _Przeniesione_ZW();
    case 2: return _Przeniesione_CW();
    case 3: return _Przeniesione_CO();
    default: return false;
    }
}

void T_staryOdczytZuzycia::SetPrzeniesione(int rodzaj, bool v)
{
    if (rodzaj == 1) Set_Przeniesione_ZW(v);
    else if (rodzaj == 2) Set_Przeniesione_CW(v);
    else if (rodzaj == 3) Set_Przeniesione_CO(v);
}

T_staryOdczytZuzycia* T_staryOdczytZuzycia::Poprzedni() const
{
    TwoxObjectList* lista = ParentList();
    if (!lista)
        return nullptr;
    // Starts at 1 because the first entry has no predecessor. An entry missing from the list gets
    // null as well, unlike in TOdczytLicznika::PoprzedniOdczyt, which answers with the last
    // reading.
    for (int i = 1; i < lista->Count(); ++i)
        if (lista->GetItem(i) == this)
            return dynamic_cast<T_staryOdczytZuzycia*>(lista->GetItem(i - 1));
    return nullptr;
}

bool T_staryOdczytZuzycia::EdytujProsto()
{
    if (Anulowane())
        MsgErrorAbortJoin({QStringLiteral("Nie można edytować anulowanego wpisu!")});
    if (!EdycjaProstaHook)
        FunkcjaNiedostepna(QStringLiteral("Zużycie mediów"));
    // The answers are read back below by position, pola[0] to pola[4], so adding or moving a field
    // here means changing those indexes too.
    QVector<TPoleEdycji> pola = {
        {QStringLiteral("Opis"), OpisOdczytu()},
        {QStringLiteral("#Zimna woda"), QVariant::fromValue(_ZW())},
        {QStringLiteral("#Ciepła woda"), QVariant::fromValue(_CW())},
        {QStringLiteral("#Centralne ogrzewanie"), QVariant::fromValue(_CO())},
        {QStringLiteral("Data odczytu"), DateTimeToQDate(Data())},
    };
    // The record is written only after the dialog is confirmed; until then the edits live in pola
    // alone.
    if (!EdycjaProstaHook(QStringLiteral("Zużycie mediów"), pola))
        return false;
    Lock();
    SetOpisOdczytu(pola[0].Wartosc.toString());
    Set_ZW(pola[1].Wartosc.value<Currency>());
    Set_CW(pola[2].Wartosc.value<Currency>());
    Set_CO(pola[3].Wartosc.value<Currency>());
    SetData(QDateToDateTime(pola[4].Wartosc.toDate()));
    Unlock();
    return true;
}
