/*
 * Keeps the lump-sum tax record: months with their entries, and a year record that derives from
 * the month and lives in the same store. Przelicz adds the entries into stored column totals,
 * spreads the deductions over the columns and works out the tax, and the derived values below read
 * those stored results. They are therefore only as fresh as the last Przelicz, which a closed
 * month skips. The year finds its months by number and closes or sums them. Rates, deductions and
 * taxes share one column index, so its order must stay the same everywhere.
 */
#include "tax/woxRyczalt.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxJednostki.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "core/woxNazwyKlas.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxSkladkiZUSTabele.h"
#include "tax/woxStronyKsiag.h"

#include <cstring>

TRyczaltHooks RyczaltHooks;

namespace {

const QString ryczaltLinia = QStringLiteral("\r\n");

// The rate of each column in its stored order, as a fraction, and the suffix of its names.
struct TKolumnaRyczaltu {
    // A fraction in units of one ten-thousandth: 550 units are 0.0550, that is 5.5%.
    Currency stawka;
    const char* przyrostek;
};
// The position is the column index used by the stored fields, by the entries and by K_5 to K_13,
// so rows must not be re-sorted by rate. Index 3 is 17% and index 6 is 12%.
const TKolumnaRyczaltu kolumnyRyczaltu[KolumnRyczaltu] = {
    {Currency::fromUnits(300), "30"},   {Currency::fromUnits(550), "55"},   {Currency::fromUnits(850), "85"},
    {Currency::fromUnits(1700), "17"},  {Currency::fromUnits(2000), "20"},  {Currency::fromUnits(1000), "10"},
    {Currency::fromUnits(1200), "120"}, {Currency::fromUnits(1250), "125"}, {Currency::fromUnits(1400), "14"},
    {Currency::fromUnits(1500), "15"},
};

// The bytes between the fields and the entries: nothing is kept there.
constexpr int zapasMiesiacaRyczaltu = 199;

// a / b as a fraction with four decimals, the nearest value, halves to the even neighbour.
Currency udzialParzyscie(Currency a, Currency b)
{
    if (b.isZero())
        return Currency();
    // Scaled up before dividing to keep four decimals; 128 bits hold the product where 64 could
    // overflow.
    __int128 licznik = __int128(a.units()) * Currency::Scale;
    __int128 mianownik = b.units();
    if (mianownik < 0) {
        licznik = -licznik;
        mianownik = -mianownik;
    }
    // Division truncates toward zero and the remainder takes the sign of the numerator, so a
    // negative result is rounded by stepping down and a positive one by stepping up. 1 / 3 gives q
    // = 3333, less than half is left over, and the result is 0.3333. 3 / 20000 gives exactly 1.5
    // units; q = 1 is odd, so it becomes 2, while 1 / 20000 gives 0.5 and stays at 0.
    __int128 q = licznik / mianownik;
    __int128 r = licznik % mianownik;
    if (r < 0) {
        r = -r;
        const __int128 dwa = 2 * r;
        if (dwa > mianownik || (dwa == mianownik && (q % 2) != 0))
            --q;
    } else {
        const __int128 dwa = 2 * r;
        if (dwa > mianownik || (dwa == mianownik && (q % 2) != 0))
            ++q;
    }
    return Currency::fromUnits(int64_t(q));
}

// The one test of whether an entry counts. It accepts null, so the result of a failed cast can be
// passed straight in.
bool wpisRyczaltuLiczy(const TWpisRyczalt* w) { return w && !w->GetUsuniety() && !w->GetAnulowany(); }

} // namespace

// Codes start at 1 and columns at 0: code 7 is column 6, the 12% rate. Any code out of range gives
// -1, which the two lookups below answer with a zero rate and an empty suffix.
int KolumnaKoduRyczaltu(int kod) { return kod >= 1 && kod <= KolumnRyczaltu ? kod - 1 : -1; }

Currency StawkaKolumnyRyczaltu(int kolumna)
{
    return kolumna >= 0 && kolumna < KolumnRyczaltu ? kolumnyRyczaltu[kolumna].stawka : Currency();
}

QString PrzyrostekKolumnyRyczaltu(int kolumna)
{
    return kolumna >= 0 && kolumna < KolumnRyczaltu ? QString::fromLatin1(kolumnyRyczaltu[kolumna].przyrostek) : QString();
}

TBazaX1* BazaRyczaltu()
{
    TBazaX1* b = BazaX1WgNumeru(baza_RyczaltEwidencjonowany);
    if (!b)
        b = TBazaX1::Create(baza_RyczaltEwidencjonowany, nullptr, false, NazwaPlikuBazy(baza_RyczaltEwidencjonowany));
    return b;
}

void ZarejestrujRyczalt()
{
    // The month class stands for all three, since they are registered together; a second call does
    // nothing.
    if (FindClassById(MiesiacRyczaltClassId))
        return;
    ZarejestrujKlaseZWzorcami(TMiesiacRyczalt::StaticClass(), MiesiacRyczaltClassId,
                              StoreSetOf({baza_RyczaltEwidencjonowany}), {});
    ZarejestrujKlaseWBazach(TWpisRyczalt::StaticClass(), WpisRyczaltClassId, StoreSetOf({0}));
    ZarejestrujKlaseZWzorcami(TRokRyczalt::StaticClass(), RokRyczaltClassId, StoreSetOf({baza_RyczaltEwidencjonowany}), {});
}

// ===================================================================== the month

#define TAX_RM_STORED(k, s)                                                                          \
    WOX_MEGA_CURRENCY(Przychod_Ryczalt##s, 11 + k), WOX_MEGA_CURRENCY(PodatekRyczalt##s, 51 + k), \
        WOX_MEGA_CURRENCY(OdliczenieRyczalt##s, 91 + k),
// The number after a field is its place among values of the same type, so 4 can serve a flag, a
// text and a date at once. Column k takes the amounts 11 + k, 51 + k and 91 + k. With ten columns
// the last block ends at 100, just below Podatek at 101, so an eleventh column would collide with
// it.
WOX_DEFINE_CLASS(T_MiesiacRyczalt,
                 WOX_MEGA_BOOL(_Zamkniety, 1),
                 WOX_MEGA_BOOL(_PodatekZaplacony, 4),
                 WOX_MEGA_BOOL(NarzucPodstaweZdrowotnego, 5),
                 WOX_MEGA_BOOL(_Korygowany, 6),
                 WOX_MEGA_BOOL(_Korekta, 8),
                 WOX_MEGA_STRING(Uwagi, 2),
                 WOX_MEGA_STRING(_GUID_Korekty, 3),
                 WOX_MEGA_STRING(_GUID_PrzedKorekta, 4),
                 WOX_MEGA_DATE(_Miesiac, 1),
                 WOX_MEGA_DATE(_DataZaplatyPodatku, 3),
                 WOX_MEGA_DATE(_DataZassania, 4),
                 WOX_MEGA_DATE(DataPrzeliczenia, 5),
                 WOX_MEGA_DATE(_DataKorekty, 6),
                 WOX_MEGA_CURRENCY(WynikMiesiaca, 3),
                 TAX_RYCZALT_KOLUMNY(TAX_RM_STORED)
                 WOX_MEGA_CURRENCY(NarzuconeObrotyRoczne, 31),
                 WOX_MEGA_CURRENCY(Zdrowotne, 42),
                 WOX_MEGA_CURRENCY(OdliczZdrowotneOdPodatku, 43),
                 WOX_MEGA_CURRENCY(OdliczenieZdrowotne, 50),
                 WOX_MEGA_CURRENCY(ZUSspoleczne, 71),
                 WOX_MEGA_CURRENCY(Podatek, 101),
                 WOX_MEGA_CURRENCY(_OdliczeniaOdPodatku, 102),
                 WOX_MEGA_CURRENCY(PodatekDoZaplaty, 103),
                 WOX_MEGA_CURRENCY(InneOdliczeniaOdPrzychodu, 109))
#undef TAX_RM_STORED

#define TAX_RM_DERIVED(k, s)                                                                                  \
    WOX_PROP_RO(Proporcja_Ryczalt##s, Proporcja_Ryczalt##s), WOX_PROP_RO(Udzial_Ryczalt##s, Udzial_Ryczalt##s), \
        WOX_PROP_RO(Podstawa##s, Podstawa##s), WOX_PROP_RO(PrzychodNetto##s, PrzychodNetto##s),                 \
        WOX_PROP_RO(OdliczeniaBezposrednie##s, OdliczeniaBezposrednie##s),                                      \
        WOX_PROP_RO(PrzychodOdliczony##s, PrzychodOdliczony##s),
WOX_DEFINE_CLASS(TMiesiacRyczalt,
                 TAX_RYCZALT_KOLUMNY(TAX_RM_DERIVED)
                 WOX_PROP_RO(RazemPrzychod, RazemPrzychod),
                 WOX_PROP_RO(OdliczeniaOdPrzychodu, OdliczeniaOdPrzychodu),
                 WOX_PROP_RO(OdliczonoOdPrzychodu, OdliczonoOdPrzychodu),
                 WOX_PROP_RO(OdliczonoPosrednio, OdliczonoPosrednio),
                 WOX_PROP_RO(RazemOdliczeniaBezposrednie, RazemOdliczeniaBezposrednie),
                 WOX_PROP_RO(OdliczenBezposrednich, OdliczenBezposrednich),
                 WOX_PROP_RO(OdliczonoBezposrednio, OdliczonoBezposrednio),
                 WOX_PROP_RO(Odliczenia_ZUS_spoleczne, Odliczenia_ZUS_spoleczne),
                 WOX_PROP_RO(Odliczenia_ZUS_zdrowotne, Odliczenia_ZUS_zdrowotne),
                 WOX_PROP_RO(Odliczenia_Inne, Odliczenia_Inne),
                 WOX_PROP_RO(OdliczeniaOdPodatku, OdliczeniaOdPodatku),
                 WOX_PROP_RO(RazemPrzychodOdliczony, RazemPrzychodOdliczony),
                 WOX_PROP_RO(PrzychodNetto, PrzychodNetto),
                 WOX_PROP_RO(RazemPodstawa, RazemPodstawa),
                 WOX_PROP_RO(SumaRyczaltu, SumaRyczaltu),
                 WOX_PROP_RO(EfektywnaStawkaRyczaltu, EfektywnaStawkaRyczaltu),
                 WOX_PROP_RO(PrzecietneWynagrodzenieMiesieczneDoPodstawyZdrowotnego,
                             PrzecietneWynagrodzenieMiesieczneDoPodstawyZdrowotnego),
                 WOX_PROP_RO(PodstawaZdrowotnego, PodstawaZdrowotnego),
                 WOX_PROP_RO(ZdrowotneWgRyczaltu, ZdrowotneWgRyczaltu),
                 WOX_PROP_RO(RyczaltPlusZdrowotne, RyczaltPlusZdrowotne),
                 WOX_PROP_RO(RyczaltZdrowotneZus, RyczaltZdrowotneZus),
                 WOX_PROP_RO(Obciazenie, Obciazenie),
                 WOX_PROP_RO(NaCzysto, NaCzysto),
                 WOX_PROP_RO(PrzychodyNarastajacoWroku, PrzychodyNarastajacoWroku),
                 WOX_PROP_RO(PrzychodPoprzednichMiesiecy, PrzychodPoprzednichMiesiecy),
                 WOX_DATE_RO(TerminPlatnosciPodatku, TerminPlatnosciPodatku),
                 WOX_PROP_RO(NazwaPodatnika, NazwaPodatnika),
                 WOX_PROP_RO(AdresPodatnika, AdresPodatnika),
                 WOX_PROP_RO(RodzajDzialalnosciPodatnika, RodzajDzialalnosciPodatnika),
                 WOX_PROP_RO(K_5, K_5),
                 WOX_PROP_RO(K_6, K_6),
                 WOX_PROP_RO(K_7, K_7),
                 WOX_PROP_RO(K_8, K_8),
                 WOX_PROP_RO(K_9, K_9),
                 WOX_PROP_RO(K_10, K_10),
                 WOX_PROP_RO(K_11, K_11),
                 WOX_PROP_RO(K_12, K_12),
                 WOX_PROP_RO(K_13, K_13),
                 WOX_PROP_RO(K_14, K_14),
                 WOX_PROP_RO(K_15, K_15),
                 WOX_PROP_RO(PlikRozliczenia, PlikRozliczenia))
#undef TAX_RM_DERIVED

TMiesiacRyczalt::TMiesiacRyczalt(int mode, TwoxSimpleObject* owner) : T_MiesiacRyczalt(mode, owner) {}

TMiesiacRyczalt* TMiesiacRyczalt::Miesiac(TDateTime data)
{
    return dynamic_cast<TMiesiacRyczalt*>(ZnajdzMiesiac(StaticClass(), BazaRyczaltu(), data));
}

void TMiesiacRyczalt::Sortuj()
{
    // Newest entries come first, and within one day the higher document number. Objects that are
    // not lump-sum entries compare as equal to everything.
    Wpisy()->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        auto* x = dynamic_cast<TWpisRyczalt*>(a);
        auto* y = dynamic_cast<TWpisRyczalt*>(b);
        if (!x || !y)
            return 0;
        if (x->DataWpisu() != y->DataWpisu())
            return x->DataWpisu() > y->DataWpisu() ? -1 : 1;
        return -QString::localeAwareCompare(x->NumerDokumentu(), y->NumerDokumentu());
    });
}

TMiesiacRyczalt* TMiesiacRyczalt::MiesiacNumer(int rok, int miesiac)
{
    return dynamic_cast<TMiesiacRyczalt*>(ZnajdzMiesiacRoku(StaticClass(), BazaRyczaltu(), miesiac, rok));
}

TRokRyczalt* TMiesiacRyczalt::Rok() const { return TRokRyczalt::ZnajdzRok(GetMiesiac()); }

template <class F> void TMiesiacRyczalt::kazdyWpis(F&& f) const
{
    // The sums below go through this walk, so deleted and cancelled entries drop out of them in
    // one place.
    for (int i = 0; i < Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisRyczalt*>(Wpisy()->GetItem(i)); wpisRyczaltuLiczy(w))
            f(*w);
}

TWpisRyczalt* TMiesiacRyczalt::GetWpis(int indeks) const
{
    T_WoxBaseObject* o = indeks >= 0 && indeks < Wpisy()->Count() ? Wpisy()->GetItem(indeks) : nullptr;
    auto* w = dynamic_cast<TWpisRyczalt*>(o);
    // An index out of range and an object of another class both stop here, so callers get an entry
    // that is not null.
    if (!w)
        MsgErrorAbortJoin({QStringLiteral("Błąd w dostępie do listy wpisów."), ryczaltLinia, NazwaMiesiaca(),
                           QStringLiteral("#"), indeks, o ? NazwaKlasyPolska(*o) : QStringLiteral("Obiekt jest pusty.")});
    return w;
}

void TMiesiacRyczalt::SetZamkniety(bool v)
{
    if (v == GetZamkniety())
        return;
    if (v) {
        // The year record is also a month, so it needs its own rule here. For a past year the open
        // months are closed first: in March 2025 the 2024 record starts before 1 January 2025, so
        // its months are closed on the way. In the current year nothing is closed for the user,
        // and one open month refuses the closing.
        if (auto* rok = dynamic_cast<TRokRyczalt*>(this)) {
            if (GetMiesiac() < StartOfYear(Date()))
                rok->ZamknijMiesiace();
            if (!rok->WszystkieMiesiaceZamkniete())
                MsgErrorAbortJoin({QStringLiteral("Rok można zamknąć tylko wtedy, gdy wszystkie miesiące są zamknięte.")});
        }
        if (GetMiesiac() == StartOfMonth(Date()))
            MsgErrorAbortJoin({QStringLiteral("Nie możesz zamknąć miesiąca w trakcie jego trwania!"), ryczaltLinia,
                               GetZnacznikText()});
    } else if (!MsgAskJoin({QStringLiteral("Czy otworzyć"), QString(NazwaMiesiaca() + QStringLiteral("?")), ryczaltLinia,
                            GetZnacznikText()})) {
        // Declining to reopen aborts the whole operation, so the flag below is not touched.
        AbortMsg();
    }
    ustawZamkniety(v);
}

QString TMiesiacRyczalt::GetZnacznikText() const
{
    return JoinValues(QStringLiteral(" "), {NazwaMiesiaca(), Status()});
}

void TMiesiacRyczalt::OpisKsiegowania(TWoxCommonObject* d, TKsiegowanieDokumentu& p)
{
    TwoxMiesiacPodatkowy::OpisKsiegowania(d, p);
    auto* f = dynamic_cast<TFaktura*>(d);
    // Set before the early return, so a document that should be booked here but has no entry still
    // counts as required. Only sales invoices and fiscal reports are required in this record.
    p.Wymagane = (f && f->DokSprzedazy()) || JestKlasyONazwieTax(d, "TRaportFiskalny");
    p.WTymMiesiacu = false;
    p.KwotyZgodne = false;
    if (!p.Znaleziony)
        return;
    auto* w = dynamic_cast<TWpisRyczalt*>(p.Wpis);
    if (!w) {
        // An entry of another class does not count as found in this record.
        p.Znaleziony = false;
        return;
    }
    p.Przychod = w->RazemPrzychod();
    p.Koszty = w->SumaOdliczenia();
    p.KwotyUstalone = 1;
    p.WTymMiesiacu = w->MiesiacLubNic() == this;
    TSumy sw, sd;
    w->Sumy(sw);
    d->Sumy(sd);
    auto abs = [](Currency c) { return c < Currency() ? -c : c; };
    // Only the net amounts are compared, and without their sign: an entry of -100 agrees with a
    // document of 100.
    p.KwotyZgodne = abs(sw.Netto) == abs(sd.Netto);
}

TwoxMiesiacPodatkowy* TMiesiacRyczalt::Koryguj()
{
    TwoxMiesiacPodatkowy* kopia = TwoxMiesiacPodatkowy::Koryguj();
    // The correction has to be put into the store here to be found among its months.
    BazaRyczaltu()->AddItem(kopia);
    return kopia;
}

void TMiesiacRyczalt::SaveToStream(TwoxStream& stream) const
{
    // The order is the file format: fields, a block of zero bytes, the entries, then two reserved
    // places. LoadFromStream reads the same sequence, and a change in one without the other would
    // shift everything read afterwards.
    T_MiesiacRyczalt::SaveToStream(stream);
    const QByteArray zapas(zapasMiesiacaRyczaltu, '\0');
    stream.WriteBuffer(zapas.constData(), zapas.size());
    const_cast<TwoxInnerList*>(Wpisy())->SaveToStream(stream);
    stream.WriteReserved();
    stream.WriteReserved();
}

void TMiesiacRyczalt::LoadFromStream(TwoxStream& stream)
{
    T_MiesiacRyczalt::LoadFromStream(stream);
    stream.Skip(zapasMiesiacaRyczaltu);
    // The old entries go first, so loading into a month that already has some replaces them and
    // does not add to them.
    Wpisy()->FreeAll();
    Wpisy()->LoadFromStream(stream, QStringLiteral("Wpisy"));
    stream.ReadReserved();
    stream.ReadReserved();
}

void TMiesiacRyczalt::CopyDaneFrom(TWoxBaseObject* source)
{
    Lock();
    try {
        T_MiesiacRyczalt::CopyDaneFrom(source);
        // Copying a month onto itself must skip this loop: each added copy would raise the Count
        // the loop runs to, and it would never end. The copies are new objects owned by this
        // month, so the source keeps its own entries.
        if (auto* z = dynamic_cast<TMiesiacRyczalt*>(source); z && z != this)
            for (int i = 0; i < z->Wpisy()->Count(); ++i)
                if (auto* w = dynamic_cast<TWpisRyczalt*>(z->Wpisy()->GetItem(i))) {
                    auto* kopia = new TWpisRyczalt(0, this);
                    kopia->CopyDaneFrom(w);
                    Wpisy()->AddItem(kopia);
                }
        SetModified(true);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

QString TMiesiacRyczalt::GetPdfFileName() const
{
    return TWoxFolder::GetPath(21, GetMiesiac()) +
           JoinValues(QStringLiteral(" "), {NazwaKlasyPolska(*this), OnlyAlnumSpace(NazwaMiesiaca())}) + QStringLiteral(".pdf");
}

// GetPdfFileName already ends in .pdf, so the settlement lies next to the month's printout under a
// longer name and does not overwrite it.
QString TMiesiacRyczalt::PlikRozliczenia() const { return GetPdfFileName() + QStringLiteral(".rozliczenie.pdf"); }

bool TMiesiacRyczalt::EdytujProsto()
{
    if (!RyczaltHooks.OknoMiesiaca)
        FunkcjaNiedostepna(QStringLiteral("Miesiąc ryczałtu"));
    return RyczaltHooks.OknoMiesiaca(*this);
}

bool TMiesiacRyczalt::WybierzWzorzecWydruku()
{
    // the same page the month window shows: its entries and the settlement, not a bare description
    const QString plik = ZapiszStroneRejestruRyczaltu(*this, true);
    if (!WspolneUslugi().PokazDrukowanie)
        FunkcjaNiedostepna(QStringLiteral("Drukowanie"));
    return WspolneUslugi().PokazDrukowanie(plik);
}

// ---- Recalculation ----

void TMiesiacRyczalt::Przelicz()
{
    // A closed month keeps the figures it was closed with, and the call returns without a message.
    if (GetZamkniety())
        return;
    Lock();
    try {
        // Collected in a local array and stored afterwards, so the columns are replaced, not added
        // to, and repeated recalculation gives the same totals.
        std::array<Currency, KolumnRyczaltu> przychod {};
        kazdyWpis([&](const TWpisRyczalt& w) {
            for (int k = 0; k < KolumnRyczaltu; ++k)
                przychod[size_t(k)] += w.Przychod(k);
        });
        for (int k = 0; k < KolumnRyczaltu; ++k)
            SetPrzychodKolumny(k, przychod[size_t(k)]);
        SetOdliczenieZdrowotne(Currency());
        Currency d = OdliczeniaOdPrzychodu();
        // Read only after the columns have been stored, because RazemPrzychod and Proporcja sum
        // the stored values.
        const Currency razem = RazemPrzychod();
        // The deductions are held between zero and the revenue, so the split below cannot take
        // more than was earned or raise the revenue.
        if (d > razem)
            d = razem;
        if (d < Currency())
            d = Currency();
        // Each column bears the deduction in proportion to its revenue. With 300 in one column,
        // 100 in another and 40 to deduct, the shares are 0.75 and 0.25, and the columns get 30
        // and 10.
        for (int k = 0; k < KolumnRyczaltu; ++k)
            SetOdliczenieKolumny(k, RoundMoney(Proporcja(k) * d));
        for (int k = 0; k < KolumnRyczaltu; ++k) {
            // The base is already in whole zlotys, so a net revenue of 1000.40 at 8.5% is taxed as
            // 1000 and gives 85.00. The tax itself keeps its grosze here.
            Currency podatek = RoundMoney(Podstawa(k) * StawkaKolumnyRyczaltu(k));
            SetPodatekKolumny(k, podatek < Currency() ? Currency() : podatek);
        }
        SetPodatek(SumaRyczaltu());
        // Whole zlotys appear only in the amount due; Podatek keeps the exact sum. Deductions
        // larger than the tax give zero, not a refund.
        const Currency doZaplaty = ZaokraglijDoZlotych(Podatek() - OdliczeniaOdPodatku());
        SetPodatekDoZaplaty(doZaplaty < Currency() ? Currency() : doZaplaty);
        SetDataPrzeliczenia(Now());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

// ---- Derived values ----

Currency TMiesiacRyczalt::RazemPrzychod() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += PrzychodKolumny(k);
    return s;
}

// Without revenue every share is zero, since the division answers a zero divisor with zero.
Currency TMiesiacRyczalt::Proporcja(int k) const { return udzialParzyscie(PrzychodKolumny(k), RazemPrzychod()); }

QString TMiesiacRyczalt::Udzial(int k) const { return PercentText(2, true, false, Proporcja(k), Currency::fromInt(1)); }

// Adds the shares as rounded per column, so it can differ slightly from the amount that was split:
// 100 over three equal columns gives 33.33 each, 99.99 together.
Currency TMiesiacRyczalt::OdliczonoOdPrzychodu() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += OdliczenieKolumny(k);
    return s;
}

// Cancelled deduction entries are left out: a cancelled entry must not lower the tax.
Currency TMiesiacRyczalt::OdliczeniaBezposrednie(int k) const
{
    Currency s;
    kazdyWpis([&](const TWpisRyczalt& w) {
        if (w.Odliczenie())
            s += w.OdliczenieKolumny(k);
    });
    return s;
}

Currency TMiesiacRyczalt::RazemOdliczeniaBezposrednie() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += OdliczeniaBezposrednie(k);
    return s;
}

int TMiesiacRyczalt::OdliczenBezposrednich() const
{
    int n = 0;
    kazdyWpis([&](const TWpisRyczalt& w) { n += w.Odliczenie() ? 1 : 0; });
    return n;
}

// A contribution entry holds its amount in the revenue columns, so RazemPrzychod of the entry is
// the amount to deduct. The two methods after this one work the same way for their own flags.
Currency TMiesiacRyczalt::Odliczenia_ZUS_spoleczne() const
{
    Currency s;
    kazdyWpis([&](const TWpisRyczalt& w) {
        if (w.ZUS_spoleczne())
            s += w.RazemPrzychod();
    });
    return s;
}

Currency TMiesiacRyczalt::Odliczenia_ZUS_zdrowotne() const
{
    Currency s;
    kazdyWpis([&](const TWpisRyczalt& w) {
        if (w.ZUS_zdrowotne())
            s += w.RazemPrzychod();
    });
    return s;
}

Currency TMiesiacRyczalt::Odliczenia_Inne() const
{
    Currency s;
    kazdyWpis([&](const TWpisRyczalt& w) {
        if (w.InneOdliczenie())
            s += w.RazemPrzychod();
    });
    return s;
}

Currency TMiesiacRyczalt::OdliczeniaOdPodatku() const
{
    // The stored contribution lowers the tax only up to 2021; for later years it is ignored even
    // when filled in.
    return GetRR() <= 2021 ? OdliczZdrowotneOdPodatku() : Currency();
}

Currency TMiesiacRyczalt::RazemPrzychodOdliczony() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += PrzychodOdliczony(k);
    return s;
}

Currency TMiesiacRyczalt::PrzychodNetto() const
{
    // Both kinds of deduction come off, those spread over the columns and those entered directly,
    // and the result does not fall below zero.
    const Currency n = RazemPrzychod() - OdliczeniaOdPrzychodu() - RazemOdliczeniaBezposrednie();
    return n > Currency() ? n : Currency();
}

Currency TMiesiacRyczalt::Podstawa(int k) const
{
    // Rounded per column, so the sum in RazemPodstawa may differ from the rounded total of net
    // revenue.
    const Currency n = PrzychodNettoKolumny(k);
    return n < Currency() ? Currency() : ZaokraglijDoZlotych(n);
}

Currency TMiesiacRyczalt::RazemPodstawa() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += Podstawa(k);
    return s;
}

Currency TMiesiacRyczalt::SumaRyczaltu() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += PodatekKolumny(k);
    return s;
}

Currency TMiesiacRyczalt::EfektywnaStawkaRyczaltu() const { return udzialParzyscie(PodatekDoZaplaty(), RazemPrzychod()); }

Currency TMiesiacRyczalt::PrzecietneWynagrodzenieMiesieczneDoPodstawyZdrowotnego() const
{
    const std::optional<Currency> w = PrzecietneWynagrodzenieRoku(GetRR());
    if (w)
        return *w;
    // A year without a known wage tells the user and yields zero, which makes the health base and
    // the contribution zero too.
    MsgInfoJoin({QStringLiteral("Brak potrzebnych danych."), ryczaltLinia, QStringLiteral("Składki ZUS za"), GetRR(),
                 ryczaltLinia, QStringLiteral("Potrzebna jest aktualizacja programu.")});
    return Currency();
}

Currency TMiesiacRyczalt::PodstawaZdrowotnego() const
{
    if (GetRR() < 2022)
        return Currency();
    TRokRyczalt* rok = Rok();
    // Turnover forced on the year record replaces the running total for all its months, and then
    // the months' revenue does not matter.
    const Currency r = rok && rok->NarzucPodstaweZdrowotnego() ? rok->NarzuconeObrotyRoczne() : PrzychodyNarastajacoWroku();
    Currency w = PrzecietneWynagrodzenieMiesieczneDoPodstawyZdrowotnego();
    // The year record needs twelve monthly bases: for a wage of 6000 and a multiplier of 0.6 a
    // month gives 3600 and the year 43200.
    if (GetRoczny())
        w = w * 12;
    int ile = 0;
    const TProgRyczaltuZdrowotnego* progi = ProgiRyczaltuZdrowotnego(ile);
    // The first threshold that reaches the revenue wins, so the table has to run upwards. The
    // limit itself still belongs to the lower step, and a limit of zero means no upper bound, so
    // such a step must stand last.
    for (int i = 0; i < ile; ++i)
        if (progi[i].PrzychodDo.isZero() || r <= progi[i].PrzychodDo)
            return RoundMoney(w * progi[i].Mnoznik);
    return Currency();
}

Currency TMiesiacRyczalt::ZdrowotneWgRyczaltu() const
{
    // The base is zero before 2022, so the months of 2021 pass the date test and still give zero.
    return GetMiesiac() >= EncodeDateTime(2021, 1, 1) ? RoundMoney(PodstawaZdrowotnego() * StawkaZdrowotnaRyczaltu)
                                                      : Currency();
}

Currency TMiesiacRyczalt::RyczaltPlusZdrowotne() const
{
    if (GetRR() < 2022)
        return SumaRyczaltu() + Zdrowotne() - OdliczZdrowotneOdPodatku();
    return SumaRyczaltu() + ZdrowotneWgRyczaltu();
}

Currency TMiesiacRyczalt::Obciazenie() const
{
    Currency o = ZUSspoleczne() + SumaRyczaltu() + Zdrowotne();
    if (GetRR() >= 2022)
        o += ZdrowotneWgRyczaltu();
    return o;
}

Currency TMiesiacRyczalt::NaCzysto() const { return RazemPrzychod() - Obciazenie(); }

Currency TMiesiacRyczalt::PrzychodyNarastajacoWroku() const
{
    Currency s;
    // A month adds the revenue from January up to and including itself, the year record all
    // twelve. The months are looked up by number, so each gives its own stored net revenue as of
    // its last recalculation.
    for (int n = 1; n <= 12; ++n)
        if (GetRoczny() || EncodeDateTime(GetRR(), n, 1) <= GetMiesiac())
            if (TMiesiacRyczalt* m = MiesiacNumer(GetRR(), n))
                s += m->PrzychodNetto();
    return s;
}

Currency TMiesiacRyczalt::PrzychodPoprzednichMiesiecy() const
{
    // Unlike the running total above, the month itself is left out: April adds January to March.
    // January and the year record have nothing before them.
    if (GetRoczny() || GetMM() <= 1)
        return Currency();
    TRokRyczalt* rok = Rok();
    Currency s;
    for (int n = 1; n < GetMM(); ++n)
        if (TMiesiacRyczalt* m = rok ? rok->Miesiace(n) : nullptr)
            s += m->PrzychodNetto();
    return s;
}

TDateTime TMiesiacRyczalt::TerminPlatnosciPodatku() const
{
    if (GetMiesiac() == 0)
        return 0;
    // Starts from the 20th of the following month, so December points to 20 January of the next
    // year, and leaves days off to NextWorkingDay.
    return NextWorkingDay(false, AddMonths(1, EncodeDateTime(GetRR(), GetMM(), 20)));
}

namespace {

const TDane* daneFirmyRyczaltu()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u ? u->Dane() : nullptr;
}

} // namespace

QString TMiesiacRyczalt::NazwaPodatnika() const
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u ? u->Nazwa() : QString();
}

QString TMiesiacRyczalt::AdresPodatnika() const
{
    const TDane* d = daneFirmyRyczaltu();
    return d ? d->Adres() : QString();
}

QString TMiesiacRyczalt::RodzajDzialalnosciPodatnika() const
{
    const TDane* d = daneFirmyRyczaltu();
    return d ? d->RodzajDzialalnosci() : QString();
}

// These fields run from the highest rate down, not in column order, hence the jumping indexes: 3
// is 17%, 9 is 15%, 8 is 14%, down to 0 for 3%. The 20% column, index 4, has no field of its own
// and enters only the total in K_14.
QString TMiesiacRyczalt::K_5() const { return AmountDotText(false, PrzychodOdliczony(3)); }
QString TMiesiacRyczalt::K_6() const { return AmountDotText(false, PrzychodOdliczony(9)); }
QString TMiesiacRyczalt::K_7() const { return AmountDotText(false, PrzychodOdliczony(8)); }
QString TMiesiacRyczalt::K_8() const { return AmountDotText(false, PrzychodOdliczony(7)); }
QString TMiesiacRyczalt::K_9() const { return AmountDotText(false, PrzychodOdliczony(6)); }
QString TMiesiacRyczalt::K_10() const { return AmountDotText(false, PrzychodOdliczony(5)); }
QString TMiesiacRyczalt::K_11() const { return AmountDotText(false, PrzychodOdliczony(2)); }
QString TMiesiacRyczalt::K_12() const { return AmountDotText(false, PrzychodOdliczony(1)); }
QString TMiesiacRyczalt::K_13() const { return AmountDotText(false, PrzychodOdliczony(0)); }
QString TMiesiacRyczalt::K_14() const { return AmountDotText(false, RazemPrzychodOdliczony()); }

// ===================================================================== the year

WOX_DEFINE_CLASS(TRokRyczalt,
                 WOX_PROP_RO(WszystkieMiesiaceZamkniete, WszystkieMiesiaceZamkniete))

TRokRyczalt::TRokRyczalt(int mode, TwoxSimpleObject* owner) : TMiesiacRyczalt(mode, owner) {}

// Returns the year record of the date, creating it when the store has none. Months share the
// store, so the cast picks out the years, and deleted ones are passed over. A zero date gives
// null, so callers have to test the result.
TRokRyczalt* TRokRyczalt::ZnajdzRok(TDateTime data)
{
    if (data == 0)
        return nullptr;
    TBazaX1* baza = BazaRyczaltu();
    const int rok = YearOfDate(data);
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* r = dynamic_cast<TRokRyczalt*>(baza->GetItem(i)); r && !r->GetUsuniety() && r->GetRR() == rok)
            return r;
    auto* nowy = new TRokRyczalt();
    nowy->Lock();
    // Dated 1 January before it joins the store, because the search above recognises a year by
    // this date.
    nowy->SetMiesiac(EncodeDateTime(rok, 1, 1));
    nowy->Unlock();
    baza->AddItem(nowy);
    return nowy;
}

TMiesiacRyczalt* TRokRyczalt::Miesiace(int numer)
{
    // A wrong number is an error of the caller and throws, while a null result means that the
    // month could not be obtained.
    if (numer < 1 || numer > 12)
        throw Exception(QStringLiteral("Numer miesiąca %1 poza zakresem 1-12.").arg(numer));
    return dynamic_cast<TMiesiacRyczalt*>(MiesiacTegoRoku(numer));
}

bool TRokRyczalt::ZamknijMiesiace()
{
    for (int n = 1; n <= 12; ++n) {
        TMiesiacRyczalt* m = Miesiace(n);
        if (!m || m->Zamkniety())
            continue;
        m->Lock();
        // Closing can abort, for example on the month still running. The lock is released before
        // the exception goes on, and months closed earlier in the loop stay closed.
        try {
            m->SetZamkniety(true);
        } catch (...) {
            m->Unlock();
            throw;
        }
        m->Unlock();
    }
    return WszystkieMiesiaceZamkniete();
}

bool TRokRyczalt::WszystkieMiesiaceZamkniete() const
{
    auto* ja = const_cast<TRokRyczalt*>(this);
    for (int n = 1; n <= 12; ++n) {
        TMiesiacRyczalt* m = ja->Miesiace(n);
        // A month that cannot be obtained counts as open, so the year cannot be closed over a gap.
        if (!m || !m->Zamkniety())
            return false;
    }
    return true;
}

Currency TRokRyczalt::NaCzysto() const
{
    // Adds the months' own results in place of the month formula, so the year does not depend on
    // totals stored in its own record.
    auto* ja = const_cast<TRokRyczalt*>(this);
    Currency s;
    for (int n = 1; n <= 12; ++n)
        if (TMiesiacRyczalt* m = ja->Miesiace(n))
            s += m->NaCzysto();
    return s;
}

TDateTime TRokRyczalt::TerminPlatnosciPodatku() const
{
    if (GetMiesiac() == 0)
        return 0;
    // The year is due on the last day of February of the next year, taken from the calendar: 29
    // February 2024 for 2023, 28 February 2025 for 2024, before NextWorkingDay is applied.
    return NextWorkingDay(false, EncodeDateTime(GetRR() + 1, 2, DaysInMonth(2, GetRR() + 1)));
}

bool TRokRyczalt::EdytujProsto()
{
    if (!RyczaltHooks.OknoRoku)
        FunkcjaNiedostepna(QStringLiteral("Rok ryczałtu"));
    return RyczaltHooks.OknoRoku(*this);
}
