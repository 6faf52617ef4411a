/*
 * Keeps the months and the year record of the revenue and expense book: entries, column totals,
 * income and tax advance, and the figures for the health contribution. Przelicz carries the
 * accumulated amounts over from the preceding month, adds the month's live entries, works out the
 * tax, then sorts and numbers the entries. Each month builds on the stored results of the one
 * before, so PrzeliczRok runs them in calendar order and then copies December's results into the
 * year record. The column and health figures are computed on demand, partly by recursion back
 * through the year and partly from what Przelicz stored. Windows, printing of the summary and the
 * JPK export go through the callbacks in KsiazkaHooks.
 */
#include "tax/woxMiesiacKsiazka.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxStatus.h"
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
#include "tax/woxKsiegaStawki.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxStronyKsiag.h"
#include "tax/woxdef_Podatki.h"

#include <QDate>

#include <array>

// The one shared set of callbacks. The window, tax payment and JPK methods test the callback they
// need and report the function as unavailable when it is not set.
TKsiazkaHooks KsiazkaHooks;

namespace {

const QString ksLinia = QStringLiteral("\r\n");

// The own company when its store is open and holds one; a fresh identity without users gets
// no company made (and no editor opened) just because a book record was created.
TUzytkownik* ksFirma()
{
    TBazaX1* baza = BazaX1WgNumeru(BazaUzytkownikowNumer);
    if (!baza)
        return nullptr;
    bool jest = false;
    for (int i = 0; i < baza->Count() && !jest; ++i)
        if (auto* u = dynamic_cast<TUzytkownik*>(baza->GetItem(i)))
            jest = !u->GetUsuniety();
    return jest ? DomyslnyUzytkownik() : nullptr;
}

// Without a company the answer is false, so new months and years then start without the flat-tax
// mark.
bool ksFirmaLiniowa()
{
    TUzytkownik* u = ksFirma();
    return u && u->PIT_Liniowy();
}

// Accepts null, so callers can pass the result of a dynamic_cast straight in. The totals below
// share this test, which keeps a cancelled or deleted entry out of revenue, costs and
// contributions alike.
bool ksZywy(const TWpisKsiazki* w) { return w && !w->GetUsuniety() && !w->GetAnulowany(); }

Currency ksNieUjemna(Currency c) { return c < Currency() ? Currency() : c; }

// The money slots of the entry that make a column total of the month (two for the sums).
struct TKolumnaMiesiaca {
    // A zero in slot2 means that the column has no second slot, so slot 0 cannot be used as the
    // second part of a sum.
    int slot1;
    int slot2;
};
// SumaKolumny addresses this table by position, so the order is part of its contract. Index 2 is
// {1, 2} and adds slots 1 and 2; index 7 is {6, 7} and adds slots 6 and 7. Inserting a row in the
// middle would shift the meaning of the indexes after it.
const TKolumnaMiesiaca ksKolumnyMiesiaca[] = {
    {1, 0}, {2, 0}, {1, 2}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {6, 7}, {8, 0}, {9, 0},
};

} // namespace

// Looks the store up by its number first and creates it only when it is not there yet, so repeated
// calls work on the same store.
TBazaX1* BazaKsiazki()
{
    TBazaX1* b = BazaX1WgNumeru(baza_KsiazkaPrzychodowRozchodow);
    if (!b)
        b = TBazaX1::Create(baza_KsiazkaPrzychodowRozchodow, nullptr, false, NazwaPlikuBazy(baza_KsiazkaPrzychodowRozchodow));
    return b;
}

void ZarejestrujKsiazke()
{
    // A second call does nothing once the month class is known, so the function may be called from
    // several places.
    if (FindClassById(MiesiacKsiazkiClassId))
        return;
    ZarejestrujKlaseZWzorcami(TMiesiacKsiazka::StaticClass(), MiesiacKsiazkiClassId,
                              StoreSetOf({baza_KsiazkaPrzychodowRozchodow}), {});
    ZarejestrujKlaseWBazach(TWpisKsiazki::StaticClass(), WpisKsiazkiClassId, StoreSetOf({0}));
}

// Turns each pair of slot number and name in KS_KWOTY into a money property. It swaps the two
// arguments, because the list gives the number first and the class table wants the name first.
#define KS_KWOTA_PROP(n, Name) WOX_MEGA_CURRENCY(Name, n),
// The number beside a name is its slot among the fields of the same kind, so 1 can stand for both
// _Zamkniety and _Miesiac. Moving a name to another number would make it read a different stored
// value.
WOX_DEFINE_CLASS(T_MiesiacKsiazka,
                 KS_KWOTY(KS_KWOTA_PROP)
                 WOX_MEGA_BOOL(_Zamkniety, 1),
                 WOX_MEGA_BOOL(_PodatekZaplacony, 4),
                 WOX_MEGA_BOOL(_Kwartalne, 5),
                 WOX_MEGA_BOOL(JestStalaZaliczka, 7),
                 WOX_MEGA_BOOL(WymagaPrzeliczenia, 8),
                 WOX_MEGA_BOOL(_Roczny, 9),
                 WOX_MEGA_BOOL(x_PlacicMaleZaliczki, 10),
                 WOX_MEGA_BOOL(_Korygowany, 11),
                 WOX_MEGA_BOOL(_Korekta, 13),
                 WOX_MEGA_STRING(Uwagi, 2),
                 WOX_MEGA_STRING(PolaPIT36, 3),
                 WOX_MEGA_STRING(PolaPIT36L, 4),
                 WOX_MEGA_STRING(PolaPITB, 5),
                 WOX_MEGA_STRING(RaportSsania, 6),
                 WOX_MEGA_STRING(ZapisanyPlikJPK, 7),
                 WOX_MEGA_STRING(_GUID_Korekty, 8),
                 WOX_MEGA_STRING(_GUID_PrzedKorekta, 9),
                 WOX_MEGA_DATE(_Miesiac, 1),
                 WOX_MEGA_DATE(_DataZaplatyPodatku, 3),
                 WOX_MEGA_DATE(_DataZassania, 4),
                 WOX_MEGA_DATE(DataDrukuPIT36L, 5),
                 WOX_MEGA_DATE(DataDrukuPIT36, 6),
                 WOX_MEGA_DATE(DataDrukuPITB, 7),
                 WOX_MEGA_DATE(DataPlikuJPK, 8),
                 WOX_MEGA_DATE(DataPrzeliczenia, 9),
                 WOX_MEGA_DATE(_DataKorekty, 10))
#undef KS_KWOTA_PROP

#define KS_KOLUMNA_PROP(k, Name, jpk) \
    WOX_PROP_RO(Name, Name), WOX_PROP_RO(Name##_OdPoczatkuRoku, Name##_OdPoczatkuRoku), WOX_PROP_RO(K_##jpk, K_##jpk), \
        WOX_PROP_RO(K_N_##jpk, K_N_##jpk), WOX_PROP_RO(K_P_##jpk, K_P_##jpk),
WOX_DEFINE_CLASS(TMiesiacKsiazka,
                 KS_KOLUMNY(KS_KOLUMNA_PROP)
                 WOX_PROP_RO(K_16A, K_16A),
                 WOX_PROP_RO(K_17, K_17),
                 WOX_PROP_RO(K_N_16A, K_16A),
                 WOX_PROP_RO(K_N_17, K_17),
                 WOX_PROP_RO(K_P_16A, K_16A),
                 WOX_PROP_RO(K_P_17, K_17),
                 WOX_PROP_RO(Kwartalne, Kwartalne),
                 WOX_PROP_RO(MoznaZmienicParametry, MoznaZmienicParametry),
                 WOX_PROP_RO(FormulaKsiegowania, FormulaKsiegowania),
                 WOX_PROP_RO(FormulyOK, FormulyOK),
                 WOX_PROP_RO(StanPrzeliczenia, StanPrzeliczenia),
                 WOX_PROP_RO(NazwaPodatnika, NazwaPodatnika),
                 WOX_PROP_RO(AdresPodatnika, AdresPodatnika),
                 WOX_PROP_RO(RodzajDzialalnosciPodatnika, RodzajDzialalnosciPodatnika),
                 WOX_PROP_RO(DochodNettoPoprzedniego, DochodNettoPoprzedniego),
                 WOX_PROP_RO(DochodNettoZaPoprzedniego, DochodNettoZaPoprzedniego),
                 WOX_PROP_RO(Spis_z_Natury, Spis_z_Natury),
                 WOX_PROP(PodatekLiniowy, PodatekLiniowy, SetPodatekLiniowy),
                 WOX_PROP_RO(NoweZdrowotne, NoweZdrowotne),
                 WOX_PROP_RO(MinimalneZdrowotne, MinimalneZdrowotne),
                 WOX_PROP_RO(PITplusZdrowotne, PITplusZdrowotne),
                 WOX_PROP_RO(RazemZUSy, RazemZUSy),
                 WOX_PROP_RO(KosztyZUS_spoleczne, KosztyZUS_spoleczne),
                 WOX_PROP_RO(KosztyZUS_zdrowotne, KosztyZUS_zdrowotne),
                 WOX_PROP_RO(KosztyZUS_razem, KosztyZUS_razem),
                 WOX_PROP_RO(KosztyZUS_spoleczne_OdPoczatkuRoku, KosztyZUS_spoleczne_OdPoczatkuRoku),
                 WOX_PROP_RO(KosztyZUS_zdrowotne_OdPoczatkuRoku, KosztyZUS_zdrowotne_OdPoczatkuRoku),
                 WOX_PROP_RO(DochodTenDlaZdrowotnej, DochodTenDlaZdrowotnej),
                 WOX_PROP_RO(DochodPoprzedniDlaZdrowotnej, DochodPoprzedniDlaZdrowotnej),
                 WOX_PROP_RO(DochodDlaZdrowotnej, DochodDlaZdrowotnej),
                 WOX_PROP_RO(PodstawaZdrowotnego, PodstawaZdrowotnego),
                 WOX_PROP_RO(MinimalnaPodstawaZdrowotnego, MinimalnaPodstawaZdrowotnego),
                 WOX_DATE_RO(ZdrowotnePlatneDo, ZdrowotnePlatneDo),
                 WOX_PROP_RO(DRAza, DRAza),
                 WOX_PROP_RO(PominDlaZdrowotnej, PominDlaZdrowotnej),
                 WOX_PROP_RO(PominDlaZdrowotnejNarastajaco, PominDlaZdrowotnejNarastajaco),
                 WOX_PROP_RO(PrognozowanaKwotaDoplaty, PrognozowanaKwotaDoplaty),
                 WOX_PROP_RO(PrognozowanaKwotaZwrotu, PrognozowanaKwotaZwrotu),
                 WOX_PROP_RO(DochodNettoNarastZaokraglony, DochodNettoNarastZaokraglony),
                 WOX_PROP_RO(Obciazenie, Obciazenie),
                 WOX_PROP_RO(NaCzysto, NaCzysto))
#undef KS_KOLUMNA_PROP

TMiesiacKsiazka::TMiesiacKsiazka(int mode, TwoxSimpleObject* owner) : T_MiesiacKsiazka(mode, owner)
{
    // A new record takes the company's flat-tax mark in all three slots, the same state that
    // SetPodatekLiniowy(true) leaves. A record read from a stream replaces these defaults with its
    // own values.
    if (ksFirmaLiniowa()) {
        SetBoolean1(0, true);
        SetBoolean1(1, true);
        SetBoolean1(2, true);
        // The defaults are not a user's change, so the fresh record must not count as modified.
        SetModified(false);
    }
}

// ---- Lookups ----

TMiesiacKsiazka* TMiesiacKsiazka::Miesiac(TDateTime data)
{
    return dynamic_cast<TMiesiacKsiazka*>(ZnajdzMiesiac(StaticClass(), BazaKsiazki(), data));
}

TMiesiacKsiazka* TMiesiacKsiazka::MiesiacRoku(int rok, int miesiac)
{
    return dynamic_cast<TMiesiacKsiazka*>(ZnajdzMiesiacRoku(StaticClass(), BazaKsiazki(), miesiac, rok));
}

// Builds the year record without adding it to the store; Rok does that. The date is 31 December so
// that the record's year can be read from it, while GetMM gives 0 because the record is marked as
// a year.
TMiesiacKsiazka* TMiesiacKsiazka::CreateRok(int rok)
{
    auto* r = new TMiesiacKsiazka(0, nullptr);
    r->Lock();
    r->Set_Roczny(true);
    r->SetPodatekLiniowy(ksFirmaLiniowa());
    r->SetMiesiac(EncodeDateTime(rok, 12, 31));
    r->Unlock();
    return r;
}

// Finds the live year record or creates and stores one, so the result is never null. Because of
// this even a plain question such as MiesiacRoczny can add a record to the store. A deleted year
// record is passed over and a new one takes its place.
TMiesiacKsiazka* TMiesiacKsiazka::Rok(int rok)
{
    TBazaX1* baza = BazaKsiazki();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(baza->GetItem(i));
        if (m && !m->GetUsuniety() && m->_Roczny() && m->RR() == rok)
            return m;
    }
    TMiesiacKsiazka* r = CreateRok(rok);
    baza->AddItem(r);
    return r;
}

// Null marks the start of the year's chain: numbering then begins at 1, the accumulated amounts at
// zero, and the recursive year-to-date methods stop.
TMiesiacKsiazka* TMiesiacKsiazka::PoprzedniKsiazkiRoku() const
{
    return dynamic_cast<TMiesiacKsiazka*>(ja()->PoprzedniMiesiacRoku());
}

// Unlike the lookup above, this one serves the health contribution, where January has to reach
// December of the year before.
TMiesiacKsiazka* TMiesiacKsiazka::PoprzedniKsiazki() const { return dynamic_cast<TMiesiacKsiazka*>(ja()->PoprzedniMiesiac()); }

// ---- The flat-tax mark: slot 1 says whether slot 2 holds it, else slot 0 does ----

bool TMiesiacKsiazka::PodatekLiniowy() const { return GetBoolean1(1) ? GetBoolean1(2) : GetBoolean1(0); }

// Both value slots get the same mark, so PodatekLiniowy returns it whichever slot it reads.
void TMiesiacKsiazka::SetPodatekLiniowy(bool v)
{
    Lock();
    SetBoolean1(0, v);
    SetBoolean1(2, v);
    SetBoolean1(1, true);
    Unlock();
}

// ---- Record overrides ----

void TMiesiacKsiazka::SetModified(bool value)
{
    // A change makes the computed results stale. Clearing the flag here covers the changes that
    // report themselves through SetModified.
    if (value)
        przeliczony_ = false;
    T_MiesiacKsiazka::SetModified(value);
}

// The order is fixed: the fields, 199 zero bytes, three reserved values, then the entries.
// LoadFromStream steps over exactly the same layout, so a change of size or order here has to be
// made there too, and records already stored would still have the old layout.
void TMiesiacKsiazka::SaveToStream(TwoxStream& stream) const
{
    T_MiesiacKsiazka::SaveToStream(stream);
    const std::array<char, 199> zapas {};
    stream.WriteBuffer(zapas.data(), qint64(zapas.size()));
    for (int i = 0; i < 3; ++i)
        stream.WriteReserved();
    const_cast<TwoxInnerList*>(Wpisy())->SaveToStream(stream);
}

void TMiesiacKsiazka::LoadFromStream(TwoxStream& stream)
{
    T_MiesiacKsiazka::LoadFromStream(stream);
    stream.Skip(199);
    for (int i = 0; i < 3; ++i)
        stream.ReadReserved();
    // The list is emptied first, since loading into a record that already has entries would
    // otherwise keep the old ones beside those read.
    Wpisy()->FreeAll();
    Wpisy()->LoadFromStream(stream, QStringLiteral("Wpisy"));
    przeliczony_ = false;
}

// The index may be null and is then passed on unchanged. For a year record the number ends in 0,
// for example "2021 · 0", because GetMM returns 0 there.
TIndeks* TMiesiacKsiazka::BuildIndeks()
{
    TIndeks* i = T_MiesiacKsiazka::BuildIndeks();
    if (i)
        i->Numer = QString::number(RR()) + QStringLiteral(" · ") + QString::number(GetMM());
    return i;
}

QString TMiesiacKsiazka::GetPdfFileName() const
{
    return TWoxFolder::GetPath(19, GetMiesiac()) +
           JoinValues(QStringLiteral(" "), {ClassName(), OnlyAlnumSpace(ja()->GetNazwaObiektu())}) + QStringLiteral(".pdf");
}

// Each entry is copied into a new one made for this month, so the two months share no entry
// objects. The copies are appended to the entries already here. Copying a record onto itself must
// skip the loop: every added copy would raise the count the loop runs to, and it would not end.
void TMiesiacKsiazka::CopyDaneFrom(TWoxBaseObject* source)
{
    Lock();
    try {
        T_MiesiacKsiazka::CopyDaneFrom(source);
        if (auto* z = dynamic_cast<TMiesiacKsiazka*>(source); z && z != this)
            for (int i = 0; i < z->Wpisy()->Count(); ++i) {
                auto* w = dynamic_cast<TWpisKsiazki*>(z->Wpisy()->GetItem(i));
                if (!w)
                    continue;
                TWpisKsiazki* kopia = TWpisKsiazki::Create(this);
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

QString TMiesiacKsiazka::GetNazwaObiektu()
{
    if (_Roczny())
        return QStringLiteral("Rok ") + QString::number(RR());
    return TwoxMiesiacPodatkowy::GetNazwaObiektu();
}

// The callback is called right after the check for its presence, so the code relies on
// FunkcjaNiedostepna not returning. The same pattern is used by the other methods that go through
// KsiazkaHooks.
bool TMiesiacKsiazka::EdytujProsto()
{
    if (_Roczny()) {
        if (!KsiazkaHooks.EdytujRok)
            FunkcjaNiedostepna(QStringLiteral("Książka - Rok"));
        return KsiazkaHooks.EdytujRok(*this);
    }
    if (!KsiazkaHooks.EdytujMiesiac)
        FunkcjaNiedostepna(QStringLiteral("Książka - Miesiąc"));
    const bool wynik = KsiazkaHooks.EdytujMiesiac(*this);
    // The year's figures are copies of its months' results, so after a month has been in the
    // window the year is marked for recomputation, whatever the window returned. Rok creates the
    // year record when there is none yet.
    TMiesiacKsiazka* rok = Rok(RR());
    rok->Lock();
    rok->SetWymagaPrzeliczenia(true);
    rok->Unlock();
    return wynik;
}

bool TMiesiacKsiazka::WybierzWzorzecWydruku()
{
    // the same page the month window shows: its entries and the settlement, not a bare description
    const QString plik = ZapiszStroneKsiegi(*this, true);
    if (!WspolneUslugi().PokazDrukowanie)
        FunkcjaNiedostepna(QStringLiteral("Drukowanie"));
    return WspolneUslugi().PokazDrukowanie(plik);
}

bool TMiesiacKsiazka::GenerujJPK(bool fiskalny)
{
    if (!KsiazkaHooks.GenerujJPK)
        FunkcjaNiedostepna(QStringLiteral("Eksport JPK_PKPIR"));
    return KsiazkaHooks.GenerujJPK(*this, fiskalny);
}

// A year record has month 0, although its date lies in December. Tests such as GetMM() == 1 or
// GetMM() >= 2 are therefore false for it.
int TMiesiacKsiazka::GetMM() const { return _Roczny() ? 0 : TwoxMiesiacPodatkowy::GetMM(); }

TDateTime TMiesiacKsiazka::GetTerminRozliczenia() const
{
    if (!_Roczny() && Kwartalne()) {
        // Takes the last month of the quarter by integer division. For May: (5 - 1) / 3 = 1, 1 * 3
        // + 3 = 6, so the quarter ends on 30 June; 20 days later is 20 July, moved on when that is
        // not a working day.
        const TDateTime koniecKwartalu = EndOfMonth(EncodeDateTime(GetRR(), ((GetMM() - 1) / 3) * 3 + 3, 1));
        return NextWorkingDay(false, koniecKwartalu + 20);
    }
    return TwoxMiesiacPodatkowy::GetTerminRozliczenia();
}

bool TMiesiacKsiazka::GetWtrakcie() const
{
    if (!_Roczny())
        return TwoxMiesiacPodatkowy::GetWtrakcie();
    return YearOfDate(Date()) == RR();
}

// The base class looks for the entry; this override adds its amounts and checks it against the
// document. The two result flags are cleared first, so an early return leaves them false.
void TMiesiacKsiazka::OpisKsiegowania(TWoxCommonObject* d, TKsiegowanieDokumentu& p)
{
    TwoxMiesiacPodatkowy::OpisKsiegowania(d, p);
    if (!d)
        return;
    p.Wymagane = true;
    p.WTymMiesiacu = false;
    p.KwotyZgodne = false;
    if (!p.Znaleziony)
        return;
    auto* w = dynamic_cast<TWpisKsiazki*>(p.Wpis);
    if (!w) {
        // A found entry of another class is no book entry, so it is reported as not found.
        p.Znaleziony = false;
        return;
    }
    p.Przychod = w->SumaPrzychodu();
    p.Koszty = w->SumaKosztu();
    p.KwotyUstalone = 1;
    // True only when the entry's own month, the month the search reported and this month are the
    // same object.
    p.WTymMiesiacu = p.MiesiacWpisu && w->MiesiacLubNic() == p.MiesiacWpisu && p.MiesiacWpisu == this;
    TSumy s;
    w->Sumy(s);
    // Signs are dropped before comparing, so an entry agrees with its document when only the sign
    // differs.
    auto bezwzgl = [](Currency c) { return c < Currency() ? -c : c; };
    const Currency kwota = bezwzgl(s.Netto);
    // The second form accepts a car cost booked under the 75 % rule of mixed use.
    const Currency polowaVAT = Currency::fromUnits(RoundedMulDiv(p.VAT.units(), 1, 2));
    // The cost is 75 % of the gross amount less half the VAT. With 1230.00 gross and 230.00 VAT:
    // 1230.00 - 115.00 = 1115.00, and 75 % of that is 836.25. The rate is given in hundredths of a
    // percent, hence 7500.
    const Currency samochod = ProcentDoGroszy(p.Brutto - polowaVAT, 7500);
    p.KwotyZgodne = kwota == bezwzgl(p.Netto) || kwota == bezwzgl(samochod);
}

TwoxMiesiacPodatkowy* TMiesiacKsiazka::Koryguj()
{
    // The base class makes the correction, but it does not belong to the book until it is put into
    // the book's store here.
    TwoxMiesiacPodatkowy* kopia = TwoxMiesiacPodatkowy::Koryguj();
    BazaKsiazki()->AddItem(kopia);
    return kopia;
}

void TMiesiacKsiazka::KoloryWiersza(TKoloryWiersza& k) const
{
    TwoxMiesiacPodatkowy::KoloryWiersza(k);
    // A quarterly month that settles nothing itself is drawn grey on white.
    if (!_Roczny() && Kwartalne() && GetMM() % 3 != 0) {
        k.Tlo = 0xFFFFFF;
        k.Pismo = 0x808080;
    }
}

// ---- Entries and numbering ----

TWpisKsiazki* TMiesiacKsiazka::GetWpis(int indeks) const
{
    // An index out of range gives null instead of touching the list, and then falls through to the
    // error below, which names the index and what was found there. That call has to abort, as
    // nothing is returned after it.
    T_WoxBaseObject* o = indeks >= 0 && indeks < Wpisy()->Count() ? Wpisy()->GetItem(indeks) : nullptr;
    if (auto* w = dynamic_cast<TWpisKsiazki*>(o))
        return w;
    MsgErrorAbortJoin({QStringLiteral("Błąd w dostępie do listy wpisów."), ksLinia, ja()->GetNazwaObiektu(), QStringLiteral("#"),
                       indeks, o ? NazwaKlasyPolska(*o) : QStringLiteral("Obiekt jest pusty.")});
}

void TMiesiacKsiazka::Sortuj()
{
    // A correction keeps the order its entries have; Przelicz likewise leaves its numbers alone.
    if (GetKorekta())
        return;
    // Orders by entry date, then event date, then document number compared without regard to case
    // by the rules of the user's language. The position reached here decides the entry's number in
    // Przenumeruj.
    Wpisy()->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        auto* x = dynamic_cast<TWpisKsiazki*>(a);
        auto* y = dynamic_cast<TWpisKsiazki*>(b);
        if (!x || !y)
            return 0;
        if (x->DataWpisu() != y->DataWpisu())
            return x->DataWpisu() < y->DataWpisu() ? -1 : 1;
        if (x->DataZdarzenia() != y->DataZdarzenia())
            return x->DataZdarzenia() < y->DataZdarzenia() ? -1 : 1;
        return QString::localeAwareCompare(x->NumerDokumentu().toLower(), y->NumerDokumentu().toLower());
    });
}

// Numbering runs on through the year. If January ends with number 5 and February is empty, both
// methods give 6 for February, and March starts at 6 as well, not at 7. This is why an empty
// preceding month must not add one.
int TMiesiacKsiazka::NumerPierwszegoWpisu()
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    if (!p)
        return 1;
    return p->IleWpisow() == 0 ? p->NumerOstatniegoWpisu() : p->NumerOstatniegoWpisu() + 1;
}

// An empty month returns the number its first entry would get, so the result is not proof that an
// entry with that number exists. Otherwise it trusts the last item of the list, which requires the
// list to be sorted and numbered.
int TMiesiacKsiazka::NumerOstatniegoWpisu()
{
    const int n = IleWpisow();
    if (n == 0)
        return NumerPierwszegoWpisu();
    auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(n - 1));
    return w ? w->Numer() : 0;
}

void TMiesiacKsiazka::Przenumeruj()
{
    if (GetZamkniety())
        return;
    // Numbers follow list positions, and cancelled or deleted entries still in the list take a
    // number too. Only entries whose number differs are locked and written, so a repeated run
    // leaves the others untouched. A closed month keeps its numbers even if an earlier month has
    // changed.
    const int pierwszy = NumerPierwszegoWpisu();
    for (int i = 0; i < Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(i)); w && w->Numer() != pierwszy + i) {
            w->Lock();
            w->SetNumer(pierwszy + i);
            w->Unlock();
        }
}

// ---- Column totals ----

Currency TMiesiacKsiazka::SumaKolumny(int k) const
{
    // An unknown column gives zero, not an error.
    if (k < 0 || k >= int(std::size(ksKolumnyMiesiaca)))
        return Currency();
    const TKolumnaMiesiaca& kol = ksKolumnyMiesiaca[k];
    Currency s;
    for (int i = 0; i < Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(i)); ksZywy(w)) {
            s += w->GetCurrency(kol.slot1);
            if (kol.slot2)
                s += w->GetCurrency(kol.slot2);
        }
    return s;
}

// Each call adds its own month and asks the preceding one, so March yields March plus February
// plus January. Nothing is stored, so the result follows the entries even before Przelicz has run.
Currency TMiesiacKsiazka::SumaKolumnyOdPoczatkuRoku(int k) const
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    return SumaKolumny(k) + (p ? p->SumaKolumnyOdPoczatkuRoku(k) : Currency());
}

// Gives the year-to-date total up to the end of the preceding month, not that month's own total;
// the first month of the year gets zero.
Currency TMiesiacKsiazka::SumaKolumnyPoprzedniego(int k) const
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    return p ? p->SumaKolumnyOdPoczatkuRoku(k) : Currency();
}

// ---- Derived ----

bool TMiesiacKsiazka::Kwartalne() const { return RR() > 2021 ? false : _Kwartalne(); }

TMiesiacKsiazka* TMiesiacKsiazka::MiesiacRoczny() const { return _Roczny() ? ja() : Rok(RR()); }

bool TMiesiacKsiazka::MoznaZmienicParametry() const { return !GetZamkniety() && RokWszystkieOtwarte(); }

// Besides the marks it requires a complete year: one missing month already makes the answer false.
bool TMiesiacKsiazka::FormulyOK() const
{
    // The months and the year agree with the company's mark, whichever the mark is.
    const bool firma = ksFirmaLiniowa();
    TMiesiacKsiazka* rok = MiesiacRoczny();
    if (rok->PodatekLiniowy() != firma)
        return false;
    for (int n = 1; n <= 12; ++n) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(rok->MiesiacTegoRoku(n));
        if (!m || m->PodatekLiniowy() != firma)
            return false;
    }
    return true;
}

// Joins the parts with commas, for example "kwartalnie, liniowy". A fixed advance is named instead
// of the tax form, and the call to check the marks appears on the year record only.
QString TMiesiacKsiazka::FormulaKsiegowania() const
{
    QStringList czesci;
    if (Kwartalne())
        czesci << QStringLiteral("kwartalnie");
    if (!_Roczny() && JestStalaZaliczka())
        czesci << QStringLiteral("stała zaliczka");
    else
        czesci << (PodatekLiniowy() ? QStringLiteral("liniowy") : QStringLiteral("wg skali"));
    if (_Roczny() && !FormulyOK())
        czesci << QStringLiteral("sprawdź!");
    return czesci.join(QStringLiteral(", "));
}

QString TMiesiacKsiazka::StanPrzeliczenia() const
{
    // A closed month is not asked to be recomputed, because Przelicz would leave it unchanged; it
    // shows the date of its last computation, or nothing.
    if (!GetZamkniety() && WymagaPrzeliczenia())
        return QStringLiteral("przelicz!");
    return DataPrzeliczenia() == 0 ? QString() : DateTimeText(0, DataPrzeliczenia());
}

QString TMiesiacKsiazka::NazwaPodatnika() const
{
    TUzytkownik* u = ksFirma();
    return u ? u->Nazwa() : QString();
}

QString TMiesiacKsiazka::AdresPodatnika() const
{
    TUzytkownik* u = ksFirma();
    return u && u->Dane() ? u->Dane()->Adres() : QString();
}

QString TMiesiacKsiazka::RodzajDzialalnosciPodatnika() const
{
    TUzytkownik* u = ksFirma();
    return u && u->Dane() ? u->Dane()->RodzajDzialalnosci() : QString();
}

Currency TMiesiacKsiazka::DochodNettoPoprzedniego() const
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    return p ? p->DochodNettoMiesiaca() : Currency();
}

// Goes back two steps: the preceding month is asked for the net income of the month before it. It
// gives zero when either is missing within the year.
Currency TMiesiacKsiazka::DochodNettoZaPoprzedniego() const
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    return p ? p->DochodNettoPoprzedniego() : Currency();
}

Currency TMiesiacKsiazka::Spis_z_Natury() const
{
    Currency s;
    for (int i = 0; i < Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(i)); ksZywy(w) && w->Spis_z_Natury())
            s += w->Inne();
    return s;
}

// ---- Recomputation ----

void TMiesiacKsiazka::Przelicz()
{
    // A year record has its own path. For a month the preceding month must be computed already:
    // its stored totals are read here, not refreshed.
    if (_Roczny()) {
        PrzeliczRok();
        return;
    }
    if (GetZamkniety())
        return;
    const TKlepsydra klepsydra;
    Lock();
    try {
        // 1-2: carry-over from the previous month and the stock at the start of the year.
        if (TMiesiacKsiazka* p = PoprzedniKsiazkiRoku()) {
            // The carried totals overwrite this month's old ones, and its own amounts are added
            // further down. That makes a repeated run harmless: with 10000 carried over and 2000
            // of its own revenue, every run ends at 12000.
            SetSpis_Poczatek(p->Spis_Koniec());
            SetPrzychodNarastajaco(p->PrzychodNarastajaco());
            SetKosztyNarastajaco(p->KosztyNarastajaco());
            SetDochodOdlNarastajaco(p->DochodOdlNarastajaco());
            SetDochodZUSOdlNarastajaco(p->DochodZUSOdlNarastajaco());
            SetDochodNettoNarastajaco(p->DochodNettoNarastajaco());
            SetOdliczeniaPodNarastajaco(p->OdliczeniaPodNarastajaco());
            SetOdliczeniaZdrowotneNarastajaco(p->OdliczeniaZdrowotneNarastajaco());
            // Holds the advances of the months before this one. The preceding month's field lacks
            // that month's own advance, so it is added here; the next line does the same for the
            // advances due.
            SetZaliczkiZaplaconeOdPoczatkuRoku(p->ZaliczkiZaplaconeOdPoczatkuRoku() + p->ZaliczkaZaplacona());
            SetZaliczkiDoZaplatyOdPoczatkuRoku(p->ZaliczkiDoZaplatyOdPoczatkuRoku() + p->ZaliczkaDoZaplaty());
        } else {
            // The first month of the year must clear the same accumulated fields, or a repeated
            // run would add its amounts to the results of the last one.
            for (auto set : {&TMiesiacKsiazka::SetPrzychodNarastajaco, &TMiesiacKsiazka::SetKosztyNarastajaco,
                             &TMiesiacKsiazka::SetDochodOdlNarastajaco, &TMiesiacKsiazka::SetDochodZUSOdlNarastajaco,
                             &TMiesiacKsiazka::SetDochodNettoNarastajaco, &TMiesiacKsiazka::SetOdliczeniaPodNarastajaco,
                             &TMiesiacKsiazka::SetOdliczeniaZdrowotneNarastajaco,
                             &TMiesiacKsiazka::SetZaliczkiZaplaconeOdPoczatkuRoku,
                             &TMiesiacKsiazka::SetZaliczkiDoZaplatyOdPoczatkuRoku})
                (this->*set)(Currency());
        }
        // The year's opening stock is the closing stock of last December, or zero without that
        // month. January also stores it as its own opening stock, because the later months read it
        // from there.
        if (GetMM() == 1) {
            TMiesiacKsiazka* grudzien = MiesiacRoku(RR() - 1, 12);
            SetSpis_PoczatekRoku(grudzien ? grudzien->Spis_Koniec() : Currency());
            SetSpis_Poczatek(Spis_PoczatekRoku());
        } else {
            TMiesiacKsiazka* styczen = MiesiacRoku(RR(), 1);
            SetSpis_PoczatekRoku(styczen ? styczen->Spis_Poczatek() : Currency());
        }
        // 3-4: the month's own revenue and costs.
        Currency przychod, koszty;
        for (int i = 0; i < Wpisy()->Count(); ++i)
            if (auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(i)); ksZywy(w)) {
                przychod += w->SumaPrzychodu();
                koszty += w->SumaKosztu();
            }
        SetPrzychodMiesiaca(przychod);
        SetKosztyMiesiaca(koszty);
        // 5-6: deductions and accumulation.
        SetOdliczeniaZUSOdDochodu(ZUSspoleczne());
        // Added to the carried-over value, so these steps must stay after the carry-over and run
        // only once in a computation.
        SetPrzychodNarastajaco(PrzychodNarastajaco() + przychod);
        SetKosztyNarastajaco(KosztyNarastajaco() + koszty);
        SetDochodOdlNarastajaco(DochodOdlNarastajaco() + OdliczeniaOdDochodu());
        SetDochodZUSOdlNarastajaco(DochodZUSOdlNarastajaco() + OdliczeniaZUSOdDochodu());
        // 7-9: the month's income, loss and net income.
        Currency dochod = (przychod - koszty) + (Spis_Koniec() - Spis_PoczatekRoku() - StrataZeszlegoRoku());
        // The result is split into income and loss, at least one of which is zero. A result of
        // -500 is stored as income 0 and loss 500.
        Currency strata;
        if (dochod < Currency()) {
            strata = -dochod;
            dochod = Currency();
        }
        SetDochodMiesiaca(dochod);
        SetStrataMiesiaca(strata);
        const bool liniowy = PodatekLiniowy();
        // Subtracting the loss brings the negative result back, so the net income of a month with
        // a loss is below zero. The other deductions from income count only outside the flat tax.
        Currency netto = dochod - OdliczeniaZUSOdDochodu() - strata;
        if (!liniowy)
            netto -= OdliczeniaOdDochodu();
        SetDochodNettoMiesiaca(netto);
        // 10-11: the accumulated income, the tax base.
        SetDochodNarastajaco((PrzychodNarastajaco() - KosztyNarastajaco()) + (Spis_Koniec() - Spis_PoczatekRoku()) -
                             DochodZUSOdlNarastajaco() - StrataZeszlegoRoku());
        // Under the flat tax the accumulated deductions from income do not lower the base, the
        // same rule as for the month's net income above.
        SetDochodNettoNarastajaco(liniowy ? DochodNarastajaco() : DochodNarastajaco() - DochodOdlNarastajaco());
        SetDochodNettoNarastajacoZaokraglony(ZaokraglijDoZlotych(DochodNettoNarastajaco()));
        // 12-15: the year's tax so far and its deductions.
        const TWynikPodatku podatek = ObliczPodatek(RR(), liniowy, DochodNettoNarastajaco());
        SetPodatekRocznyWyliczony(podatek.Podatek);
        SetPodatekRocznyZaokraglony(ZaokraglijDoZlotych(podatek.Podatek));
        SetZaliczkaWyliczona(ksNieUjemna(JestStalaZaliczka() ? StalaZaliczka() : PodatekRocznyWyliczony()));
        SetOdliczeniaPodNarastajaco(OdliczeniaPodNarastajaco() + OdliczeniaOdPodatku());
        SetOdliczeniaZdrowotneNarastajaco(OdliczeniaZdrowotneNarastajaco() + ZdrowotneOdl());
        // Both deduction totals were raised by this month's amounts in the two lines before, so
        // that order matters. Deductions larger than the tax leave zero.
        SetPodatekRocznyPoOdliczeniach(
            ksNieUjemna(PodatekRocznyZaokraglony() - OdliczeniaPodNarastajaco() - OdliczeniaZdrowotneNarastajaco()));
        SetPodatekRocznyPoOdliczeniachZaokraglony(ZaokraglijDoZlotych(PodatekRocznyPoOdliczeniach()));
        // 16: the advance of the month.
        if (JestStalaZaliczka()) {
            // A fixed advance is taken as given: no health deduction, no comparison with earlier
            // advances and no rounding.
            SetZaliczkaDoZaplaty(StalaZaliczka());
            SetZaliczkaPoOdliczeniach(StalaZaliczka());
        } else {
            SetZaliczkaPoOdliczeniach(ksNieUjemna(ZaliczkaWyliczona() - OdliczeniaZdrowotneNarastajaco()));
            // The tax is accumulated from the start of the year, so what earlier months already
            // owed is taken off. With 3000.40 now and 2100 due before, 900.40 remains and is
            // rounded to 900. When the earlier advances reach or exceed the tax, the month owes
            // zero.
            const Currency zaliczka = ZaliczkaPoOdliczeniach() > ZaliczkiDoZaplatyOdPoczatkuRoku()
                                          ? ZaliczkaPoOdliczeniach() - ZaliczkiDoZaplatyOdPoczatkuRoku()
                                          : Currency();
            SetZaliczkaDoZaplaty(ZaokraglijDoZlotych(zaliczka));
            // A month marked as paid without an amount is taken to have paid what is due. An
            // amount already given is kept, even when the advance has changed since.
            if (GetPodatekZaplacony() && ZaliczkaDoZaplaty() > Currency() && ZaliczkaZaplacona().isZero())
                SetZaliczkaZaplacona(ZaliczkaDoZaplaty());
        }
        // 17: over- and underpayment of the year so far.
        const Currency zaplacone = ZaliczkiZaplaconeOdPoczatkuRoku();
        const Currency podatekRoku = PodatekRocznyPoOdliczeniachZaokraglony();
        // At most one of the two is above zero: with 5000 paid and tax of 4200, Nadplata is 800
        // and Niedoplata 0.
        SetNadplata(zaplacone > podatekRoku ? zaplacone - podatekRoku : Currency());
        SetNiedoplata(podatekRoku > zaplacone ? podatekRoku - zaplacone : Currency());
        SetDoZaplaty(Niedoplata());
        // 18-19: order, numbers, stamp.
        if (!GetKorekta()) {
            Sortuj();
            Przenumeruj();
        }
        SetWymagaPrzeliczenia(false);
        SetDataPrzeliczenia(Now());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    // Set only after the setters and Unlock, since a SetModified(true) raised by any of them would
    // clear it again.
    przeliczony_ = true;
}

void TMiesiacKsiazka::PrzeliczRok()
{
    if (!_Roczny() || GetZamkniety())
        return;
    Lock();
    try {
        // The order from 1 to 12 is required: each month starts from the stored totals of the one
        // before. Missing months and those not open are skipped; a closed one contributes the
        // results it has stored.
        for (int n = 1; n <= 12; ++n) {
            auto* m = dynamic_cast<TMiesiacKsiazka*>(MiesiacTegoRoku(n));
            if (m && m->Otwarty()) {
                PokazPostepTekst(n, 12, QStringLiteral("Przeliczam ") + m->NazwaMiesiaca());
                m->Przelicz();
            }
        }
        const TKlepsydra klepsydra;
        auto* d = dynamic_cast<TMiesiacKsiazka*>(MiesiacTegoRoku(12));
        auto* j = dynamic_cast<TMiesiacKsiazka*>(MiesiacTegoRoku(1));
        // December already holds the accumulated results of the year and January the opening
        // stock. If either month is missing, nothing is copied, and the lines after this block
        // work with the values the year record had before.
        if (d && j) {
            // December's field covers the advances up to November, so December's own is added to
            // complete the year.
            SetZaliczkiZaplaconeOdPoczatkuRoku(d->ZaliczkiZaplaconeOdPoczatkuRoku() + d->ZaliczkaZaplacona());
            SetZaliczkiDoZaplatyOdPoczatkuRoku(d->ZaliczkiDoZaplatyOdPoczatkuRoku() + d->ZaliczkaDoZaplaty());
            SetPrzychodNarastajaco(d->PrzychodNarastajaco());
            SetKosztyNarastajaco(d->KosztyNarastajaco());
            SetSpis_Koniec(d->Spis_Koniec());
            SetDochodNarastajaco(d->DochodNarastajaco());
            SetStrataZeszlegoRoku(d->StrataZeszlegoRoku());
            SetDochodZUSOdlNarastajaco(d->DochodZUSOdlNarastajaco());
            SetDochodNettoNarastajaco(d->DochodNettoNarastajaco());
            SetDochodNettoNarastajacoZaokraglony(d->DochodNettoNarastajacoZaokraglony());
            SetOdliczeniaZdrowotneNarastajaco(d->OdliczeniaZdrowotneNarastajaco());
            SetPodatekRocznyWyliczony(d->PodatekRocznyWyliczony());
            SetPodatekRocznyZaokraglony(d->PodatekRocznyZaokraglony());
            SetPodatekRocznyPoOdliczeniach(d->PodatekRocznyPoOdliczeniach());
            SetPodatekRocznyPoOdliczeniachZaokraglony(d->PodatekRocznyPoOdliczeniachZaokraglony());
            SetNadplata(d->Nadplata());
            SetNiedoplata(d->Niedoplata());
            SetDoZaplaty(d->DoZaplaty());
            SetSpis_PoczatekRoku(j->Spis_PoczatekRoku());
        }
        // The year is settled against the advances that were due, not those paid. With 12000 due
        // and tax of 11400, Roczny_Nadplata is 600 and Roczny_DoZaplaty 0.
        const Currency nalezne = ZaliczkiDoZaplatyOdPoczatkuRoku();
        const Currency podatek = PodatekRocznyPoOdliczeniachZaokraglony();
        SetRoczny_Nadplata(nalezne > podatek ? nalezne - podatek : Currency());
        SetRoczny_DoZaplaty(podatek > nalezne ? podatek - nalezne : Currency());
        SetWymagaPrzeliczenia(false);
        SetDataPrzeliczenia(Now());
    } catch (...) {
        // The progress display has to be removed on the failure path too, before the error goes on
        // to the caller.
        UkryjStatus();
        Unlock();
        throw;
    }
    UkryjStatus();
    Unlock();
    przeliczony_ = true;
}

// ---- Health contribution ----

namespace {

bool ksNoweZasady(const TMiesiacKsiazka& m) { return !m._Roczny() && m.RR() >= PierwszyRokNowegoZdrowotnego; }
// The first month under the new rules has no preceding month settled by them, so its base and
// contribution are taken from fixed functions, not from income.
bool ksStyczen2022(const TMiesiacKsiazka& m) { return !m._Roczny() && m.RR() == PierwszyRokNowegoZdrowotnego && m.MM() == 1; }

} // namespace

Currency TMiesiacKsiazka::PominDlaZdrowotnej() const
{
    Currency s;
    for (int i = 0; i < Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(i)); ksZywy(w))
            s += w->PominDlaZdrowotnej();
    return s;
}

// Read from the entries each time, back to the start of the year, while DochodTenDlaZdrowotnej
// combines it with totals that Przelicz has stored. The month should therefore be recomputed after
// its entries change.
Currency TMiesiacKsiazka::PominDlaZdrowotnejNarastajaco() const
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    return PominDlaZdrowotnej() + (p ? p->PominDlaZdrowotnejNarastajaco() : Currency());
}

// This is the income from the start of the year up to this month, not the income of the month
// alone, and it does not fall below zero.
Currency TMiesiacKsiazka::DochodTenDlaZdrowotnej() const
{
    return ksNieUjemna(PrzychodNarastajaco() - KosztyNarastajaco() - DochodZUSOdlNarastajaco() - PominDlaZdrowotnejNarastajaco());
}

Currency TMiesiacKsiazka::DochodPoprzedniDlaZdrowotnej() const
{
    TMiesiacKsiazka* p = PoprzedniKsiazki();
    return p ? p->DochodTenDlaZdrowotnej() : Currency();
}

// The month's own share is the difference of two accumulated figures. The difference itself is not
// cut at zero: 8000 up to February and 7000 up to March give -1000 for March. The first month of
// the year returns its accumulated figure, which is already its own.
Currency TMiesiacKsiazka::DochodDlaZdrowotnej() const
{
    if (ksStyczen2022(*this))
        return Currency();
    if (GetMM() >= 2)
        if (TMiesiacKsiazka* p = PoprzedniKsiazkiRoku())
            return DochodTenDlaZdrowotnej() - p->DochodTenDlaZdrowotnej();
    return DochodTenDlaZdrowotnej();
}

Currency TMiesiacKsiazka::MinimalnaPodstawaZdrowotnego() const
{
    if (!ksNoweZasady(*this) || FirmaOsobaPrawna())
        return Currency();
    // The minimum is taken for the year of the preceding month, whose income is the base, so
    // January still uses the previous year's amount.
    TMiesiacKsiazka* p = PoprzedniKsiazki();
    return p ? MinimalnaPodstawaZdrowotnej(p->RR()) : Currency();
}

Currency TMiesiacKsiazka::MinimalneZdrowotne() const
{
    if (!ksNoweZasady(*this) || FirmaOsobaPrawna())
        return Currency();
    TMiesiacKsiazka* p = PoprzedniKsiazki();
    return p ? MinimalnaSkladkaZdrowotna(p->RR()) : Currency();
}

// For March the base is February's own income: 9000 up to February less 5000 up to January gives
// 4000, raised to the minimum if that is higher. When the preceding month is January nothing is
// subtracted, since the month before it belongs to another year's accumulation. Without a
// preceding month the base is zero.
Currency TMiesiacKsiazka::PodstawaZdrowotnego() const
{
    if (!ksNoweZasady(*this) || FirmaOsobaPrawna())
        return Currency();
    if (ksStyczen2022(*this))
        return PodstawaZdrowotnaStyczen2022();
    TMiesiacKsiazka* p = PoprzedniKsiazki();
    if (!p)
        return Currency();
    // The base is the income of the month before.
    Currency podstawa = p->MM() == 1 ? p->DochodTenDlaZdrowotnej() : p->DochodTenDlaZdrowotnej() - p->DochodPoprzedniDlaZdrowotnej();
    const Currency minimalna = MinimalnaPodstawaZdrowotnego();
    return podstawa < minimalna ? minimalna : podstawa;
}

Currency TMiesiacKsiazka::NoweZdrowotne() const
{
    // a legal person has no owner paying the health contribution
    if (!ksNoweZasady(*this) || FirmaOsobaPrawna())
        return Currency();
    if (ksStyczen2022(*this))
        return SkladkaZdrowotnaStyczen2022();
    // The rate depends on this month's flat-tax mark, while the income behind the base comes from
    // the month before. The minimum is applied twice, first to the base and then to the
    // contribution.
    const Currency skladka = ProcentDoGroszy(PodstawaZdrowotnego(), StawkaZdrowotnejBp(PodatekLiniowy()));
    const Currency minimalna = MinimalneZdrowotne();
    return skladka < minimalna ? minimalna : skladka;
}

TDateTime TMiesiacKsiazka::ZdrowotnePlatneDo() const
{
    if (_Roczny())
        return 0;
    // The deadline falls in this record's own month, on the payment day set for its year, and
    // moves on when that is not a working day.
    return NextWorkingDay(false, EncodeDateTime(RR(), MM(), DzienPlatnosciZdrowotnej(RR())));
}

QString TMiesiacKsiazka::DRAza() const
{
    if (RR() < PierwszyRokNowegoZdrowotnego)
        return QString();
    return DateTimeToQDate(GetMiesiac()).toString(QStringLiteral("MM/yyyy"));
}

// An entry counts when it carries a mark that was asked for. One carrying both marks is added
// once, so KosztyZUS_razem can be less than the social and health sums added together.
Currency TMiesiacKsiazka::sumaZUS(bool spoleczne, bool zdrowotne) const
{
    // Cancelled and deleted entries are no cost: they must not use up the health-cost limit.
    Currency s;
    for (int i = 0; i < Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(i));
            ksZywy(w) && ((spoleczne && w->Koszt_ZUS_spoleczne()) || (zdrowotne && w->Koszt_ZUS_zdrowotne())))
            s += w->SumaKosztu();
    return s;
}

Currency TMiesiacKsiazka::KosztyZUS_spoleczne() const { return sumaZUS(true, false); }
Currency TMiesiacKsiazka::KosztyZUS_zdrowotne() const { return sumaZUS(false, true); }
Currency TMiesiacKsiazka::KosztyZUS_razem() const { return sumaZUS(true, true); }

Currency TMiesiacKsiazka::KosztyZUS_spoleczne_OdPoczatkuRoku() const
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    return KosztyZUS_spoleczne() + (p ? p->KosztyZUS_spoleczne_OdPoczatkuRoku() : Currency());
}

Currency TMiesiacKsiazka::KosztyZUS_zdrowotne_OdPoczatkuRoku() const
{
    TMiesiacKsiazka* p = PoprzedniKsiazkiRoku();
    return KosztyZUS_zdrowotne() + (p ? p->KosztyZUS_zdrowotne_OdPoczatkuRoku() : Currency());
}

// Under the older rules only the part of the health contribution not deducted from tax is added to
// the advance.
Currency TMiesiacKsiazka::PITplusZdrowotne() const
{
    if (RR() >= PierwszyRokNowegoZdrowotnego)
        return ZaliczkaDoZaplaty() + NoweZdrowotne();
    return ZUSzdrowotne() - ZdrowotneOdl() + ZaliczkaDoZaplaty();
}

Currency TMiesiacKsiazka::Obciazenie() const
{
    Currency o = ZUSspoleczne() + ZUSzdrowotne() + ZaliczkaDoZaplaty();
    if (RR() >= PierwszyRokNowegoZdrowotnego)
        o += NoweZdrowotne();
    return o;
}

// A year record adds the results of its twelve months to what its own fields give. The recursion
// is one level deep, as the months are not year records.
Currency TMiesiacKsiazka::NaCzysto() const
{
    Currency n = PrzychodMiesiaca() - KosztyMiesiaca() - Obciazenie();
    if (_Roczny())
        for (int k = 1; k <= 12; ++k)
            if (auto* m = dynamic_cast<TMiesiacKsiazka*>(ja()->MiesiacTegoRoku(k)))
                n += m->NaCzysto();
    return n;
}

// Compares the tax so far with all advances due, this month's included. PrognozowanaKwotaZwrotu is
// the same difference the other way round, so at most one of them is above zero.
Currency TMiesiacKsiazka::PrognozowanaKwotaDoplaty() const
{
    return ksNieUjemna(PodatekRocznyZaokraglony() - (ZaliczkaDoZaplaty() + ZaliczkiDoZaplatyOdPoczatkuRoku()));
}

Currency TMiesiacKsiazka::PrognozowanaKwotaZwrotu() const
{
    return ksNieUjemna((ZaliczkaDoZaplaty() + ZaliczkiDoZaplatyOdPoczatkuRoku()) - PodatekRocznyZaokraglony());
}

// ---- Year summary and the advance payment ----

void TMiesiacKsiazka::PodsumowanieRoku(QString& tekst)
{
    const int rok = RR();
    QStringList linie;
    linie << QStringLiteral("<titlefont>KPiR - Podsumowanie roku ") + QString::number(rok) + QStringLiteral("</font><hr>");
    if (!GetZamkniety())
        linie << QStringLiteral("Uwaga: ") + GetNazwaObiektu() + QStringLiteral(" jeszcze nie jest zamknięty");
    linie << QStringLiteral("<table singleline=true header=false frame=false colspacing=20 rowspacing=0>");
    // Nine amount columns follow the month's name. The array of amounts below must keep this
    // order, and its size of nine is shared with the totals row; a new column has to be added in
    // all of these places.
    linie << QStringLiteral("miesiąc|przychód|koszty|dochód|strata|odliczenia|ZUS|dochód netto|zaliczka|zapłacona");
    const QString komorka = QStringLiteral("|<p align=\"alRight\">");
    std::array<Currency, 9> razem {};
    for (int n = 1; n <= 12; ++n) {
        // A month that does not exist gets no row and adds nothing to the totals.
        TMiesiacKsiazka* m = MiesiacRoku(rok, n);
        if (!m)
            continue;
        const std::array<Currency, 9> kwoty = {m->PrzychodMiesiaca(),     m->KosztyMiesiaca(),      m->DochodMiesiaca(),
                                               m->StrataMiesiaca(),       m->OdliczeniaOdDochodu(), m->OdliczeniaZUSOdDochodu(),
                                               m->DochodNettoMiesiaca(), m->ZaliczkaDoZaplaty(),   m->ZaliczkaZaplacona()};
        QString linia = m->GetNazwaObiektu();
        for (size_t i = 0; i < kwoty.size(); ++i) {
            linia += komorka + AmountText(true, kwoty[i]);
            razem[i] += kwoty[i];
        }
        linie << linia;
    }
    QString suma = QStringLiteral("Razem:");
    for (const Currency& k : razem)
        suma += komorka + AmountText(true, k);
    linie << suma << QStringLiteral("</table>");
    tekst = linie.join(ksLinia);
}

bool TMiesiacKsiazka::DrukujPodsumowanieRoku()
{
    if (!KsiazkaHooks.DrukujTekst)
        FunkcjaNiedostepna(QStringLiteral("Podsumowanie roku"));
    BuildIndeks();
    QString tekst;
    PodsumowanieRoku(tekst);
    return KsiazkaHooks.DrukujTekst(QStringLiteral("Podsumowanie roku"), tekst);
}

bool TMiesiacKsiazka::ZaplataPodatku()
{
    if (!KsiazkaHooks.ZaplataPodatku)
        FunkcjaNiedostepna(QStringLiteral("Zapłata podatku"));
    const TDateTime termin = GetTerminRozliczenia();
    // The three values go to the window as its starting contents and come back edited. The record
    // is changed only after the window returns true, so cancelling leaves it as it was.
    TDateTime data = GetDataZaplatyPodatku();
    Currency kwota = ZaliczkaZaplacona();
    bool zaplacony = GetPodatekZaplacony();
    if (!KsiazkaHooks.ZaplataPodatku(QStringLiteral("Zapłata podatku za ") + GetNazwaObiektu(),
                                     QStringLiteral("Data zapłaty (") + DateTimeText(0, termin) + QStringLiteral(")"), data,
                                     QStringLiteral("Kwota zapłacona (") + ZlotyText(false, ZaliczkaDoZaplaty()) +
                                         QStringLiteral(")"),
                                     kwota, QStringLiteral("Podatek zapłacony"), zaplacony))
        return false;
    Lock();
    try {
        SetPodatekZaplacony(zaplacony);
        // A payment marked as made but lacking a date gets the deadline, and one lacking an amount
        // gets the advance due. Without the mark the date and amount are stored exactly as
        // entered.
        SetDataZaplatyPodatku(zaplacony && data == 0 ? termin : data);
        SetZaliczkaZaplacona(zaplacony && kwota.isZero() ? ZaliczkaDoZaplaty() : kwota);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    return true;
}

// ---- Contributions booked as costs ----

TWpisKsiazki* TMiesiacKsiazka::WpisSkladki(const QString& guid, bool zdrowotna) const
{
    // One ZUS record can give two entries with the same GUID, so the kind's mark is checked as
    // well. Only deleted entries are ignored: a cancelled one is still found and keeps the
    // contribution from being pulled in again.
    for (int i = 0; i < Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(Wpisy()->GetItem(i));
            w && !w->GetUsuniety() && w->GetGUID_Dokumentu() == guid &&
            (zdrowotna ? w->Koszt_ZUS_zdrowotne() : w->Koszt_ZUS_spoleczne()))
            return w;
    return nullptr;
}

namespace {

// The live ZUS records of a pull-in list, by class name (their unit lies above the book).
QList<TWoxCommonObject*> ksSkladki(const TwoxObjectList& lista)
{
    QList<TWoxCommonObject*> wynik;
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* z = dynamic_cast<TWoxCommonObject*>(lista.GetItem(i));
            z && !z->GetUsuniety() && JestKlasyONazwieTax(z, "TSkladkiZUS"))
            wynik << z;
    return wynik;
}

} // namespace

int TMiesiacKsiazka::ZassijSkladkiSpoleczne(const TwoxObjectList& lista)
{
    if (RR() < PierwszyRokNowegoZdrowotnego)
        return 0;
    // From now on the contribution lowers the income as a cost entry. Left in this field it would
    // be deducted a second time, since Przelicz takes ZUSspoleczne off the income. The field is
    // cleared even when the list brings no new entry.
    SetZUSspoleczne(Currency());
    int ile = 0;
    for (TWoxCommonObject* z : ksSkladki(lista)) {
        const TSkladkiDlaKsiazki s = KsiazkaHooks.SkladkiZUS ? KsiazkaHooks.SkladkiZUS(*z) : TSkladkiDlaKsiazki();
        // Skips a record without an amount and one that already has its entry, so the pull-in can
        // be repeated without duplicates. The returned count covers new entries only.
        if (s.RazemSpoleczneFP.isZero() || WpisSkladki(z->sGUID(), false))
            continue;
        Wpisy()->AddItem(TWpisKsiazki::CreateZeSkladki(this, false, z));
        ++ile;
    }
    return ile;
}

// Books the health contribution as a cost under the flat tax only; for other months it returns 0
// and leaves the fields alone. Both the contribution and its deduction from tax are cleared, so
// that it does not also lower the tax.
int TMiesiacKsiazka::ZassijSkladkiZdrowotne(const TwoxObjectList& lista)
{
    if (RR() < PierwszyRokNowegoZdrowotnego || !PodatekLiniowy())
        return 0;
    SetZUSzdrowotne(Currency());
    SetZdrowotneOdl(Currency());
    int ile = 0;
    for (TWoxCommonObject* z : ksSkladki(lista)) {
        const TSkladkiDlaKsiazki s = KsiazkaHooks.SkladkiZUS ? KsiazkaHooks.SkladkiZUS(*z) : TSkladkiDlaKsiazki();
        if (s.Zdrowotne.isZero() || WpisSkladki(z->sGUID(), true))
            continue;
        // A failure for one record is shown to the user and the loop goes on with the next. The
        // count rises only after the entry has been added.
        try {
            Wpisy()->AddItem(TWpisKsiazki::CreateZeSkladki(this, true, z, false));
            ++ile;
        } catch (const Exception& e) {
            MsgErrorJoin({QStringLiteral("Składka zdrowotna nie została zassana."), ksLinia, e.Message()});
        }
    }
    return ile;
}
