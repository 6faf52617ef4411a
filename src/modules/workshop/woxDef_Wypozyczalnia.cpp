/*
 * Keeps a car rental fleet: it stores cars and rentals, finds them, prices a rental and checks it.
 * A rental names its car by GUID or lies in the car's own inner list, so a car's current rental,
 * next booking and rental count are worked out by scanning the rental store on each call, not kept
 * in the car. A new rental takes odometer, rates and party from the car; Sprawdz later validates
 * it, numbers it and looks for an overlap through Kolizja. Both record classes write their base
 * part, then the party, then their inner lists, and loading has to follow the same order.
 */
#include "modules/workshop/woxDef_Wypozyczalnia.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "documents/woxWplaty.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "registers/algoTabele.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

#include <algorithm>
#include <cmath>
#include <limits>

TWypozyczalniaHooks WypozyczalniaHooks;

// The slot numbers repeat those of the accessors in the header, for instance StawkaZaDobe is
// currency slot 6 in both places. Change the two together.
WOX_DEFINE_CLASS(T_Samochod,
    WOX_GENERIC_STRING(GUID_SrodkaTrwalego, 0),
    WOX_MEGA_STRING(Nazwa, 0), WOX_MEGA_STRING(NumerRej, 1), WOX_MEGA_STRING(Marka, 2), WOX_MEGA_STRING(VIN, 3),
    WOX_MEGA_STRING(Silnik, 4), WOX_MEGA_STRING(Uwagi, 5), WOX_MEGA_STRING(Zalaczniki, 6),
    WOX_MEGA_STRING(Wyposazenie, 7), WOX_MEGA_STRING(Grupa, 8), WOX_MEGA_STRING(Model, 9),
    WOX_MEGA_STRING(Nadwozie, 10), WOX_MEGA_STRING(Typ, 11), WOX_MEGA_STRING(Wariant, 12),
    WOX_MEGA_STRING(Kolor, 13), WOX_MEGA_STRING(StanPojazdu, 14),
    WOX_MEGA_DATE(DataRejestracji, 1), WOX_MEGA_DATE(BadanieTechdo, 3), WOX_MEGA_DATE(UbezpieczenieDo, 4),
    WOX_MEGA_DATE(OstatniPrzeglad, 5), WOX_MEGA_DATE(StanLicznikaData, 6), WOX_MEGA_DATE(PrzegladDo, 9),
    WOX_MEGA_DATE(DataNabycia, 10), WOX_MEGA_DATE(DataSprzedazy, 11),
    WOX_MEGA_CURRENCY(SumaPolisyAC, 1), WOX_MEGA_CURRENCY(StawkaZaDobe, 6), WOX_MEGA_CURRENCY(StawkaZaKm, 7),
    WOX_MEGA_INTEGER(_Rodzaj, 0), WOX_MEGA_INTEGER(PojemnoscSilnika, 1), WOX_MEGA_INTEGER(IleOsob, 2),
    WOX_MEGA_INTEGER(LadownoscKg, 3), WOX_MEGA_INTEGER(StanLicznika, 4), WOX_MEGA_INTEGER(PrzegladyCoMcy, 5),
    WOX_MEGA_INTEGER(PrzegladyCoKm, 6), WOX_MEGA_INTEGER(RokProdukcji, 9), WOX_MEGA_INTEGER(MocSilnikaKW, 10),
    WOX_MEGA_BOOL(Uzywany, 1), WOX_MEGA_BOOL(Ciezarowy, 2), WOX_MEGA_BOOL(SrodekTrwaly, 5), WOX_MEGA_BOOL(TylkoOC, 6),
    WOX_MEGA_BOOL(Diesel, 7), WOX_MEGA_BOOL(Automat, 8), WOX_MEGA_BOOL(LPG, 9), WOX_MEGA_BOOL(Elektryczny, 10),
    WOX_MEGA_BOOL(Motocykl, 11), WOX_MEGA_BOOL(Benzyna, 12), WOX_MEGA_BOOL(Osobowy, 14),
    WOX_MEGA_BOOL(Archiwalny, 15), WOX_MEGA_BOOL(Wypozyczany, 16), WOX_MEGA_BOOL(Sprzedany, 17))

WOX_DEFINE_CLASS(TSamochod,
    WOX_PROP_RO(Rodzaj, Rodzaj), WOX_PROP_RO(Paliwo, Paliwo), WOX_PROP_RO(Skrzynia, Skrzynia),
    WOX_PROP_RO(Powiat, Powiat), WOX_PROP_RO(OpisSamochodu, OpisSamochodu),
    WOX_PROP_RO(OpisSrodkaTrwalego, OpisSrodkaTrwalego), WOX_PROP_RO(IleWypozyczen, IleWypozyczen),
    WOX_DATE_RO(WypozyczonyDo, WypozyczonyDo), WOX_DATE_RO(KolejneOd, KolejneOd), WOX_PROP_RO(KolejneDni, KolejneDni))

WOX_DEFINE_CLASS(T_Wypozyczenie,
    WOX_GENERIC_STRING(Numer, 0), WOX_GENERIC_STRING(Uwagi, 1), WOX_GENERIC_STRING(_FakturaNumer, 2),
    WOX_GENERIC_STRING(Kierowca, 7), WOX_GENERIC_STRING(GUID_samochodu, 8), WOX_GENERIC_STRING(Grupa, 9),
    WOX_GENERIC_STRING(Taryfa, 10), WOX_GENERIC_STRING(Zalaczniki, 11), WOX_GENERIC_STRING(GUID_Zlecenia, 12),
    WOX_GENERIC_STRING(GUID_Faktury, 13), WOX_GENERIC_CURRENCY(CenaZaDobe, 0), WOX_GENERIC_CURRENCY(CenaZaKm, 1),
    WOX_GENERIC_DATE(Wydanie, 0), WOX_GENERIC_DATE(Zwrot, 1), WOX_GENERIC_INTEGER(KmStart, 0),
    WOX_GENERIC_INTEGER(KmZwrot, 1), WOX_GENERIC_INTEGER(KmGratis, 2), WOX_GENERIC_BOOL(Zamknieta, 3),
    WOX_GENERIC_BOOL(Wydano, 4), WOX_GENERIC_BOOL(Zwrocono, 5))

WOX_DEFINE_CLASS(TWypozyczenie,
    WOX_PROP_RO(OpisSamochodu, OpisSamochodu), WOX_PROP_RO(OpisZlecenia, OpisZlecenia),
    WOX_PROP_RO(OpisFaktury, OpisFaktury), WOX_PROP_RO(Status, Status),
    WOX_PROP(Samochod, Samochod, SetSamochod))

namespace {
const QString wyCrLf = QStringLiteral("\r\n");
// A TDateTime counts days, so an hour is 1/24 and wyGodzina / 60 is one minute.
constexpr double wyGodzina = 1.0 / 24.0;

// The service is an optional callback; while it is not set, deleted records stay hidden.
bool wyOdczytajUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

// Collects the store's items of class T into a fresh list; items of another class are passed over
// and a null store gives an empty list. The pointers still refer to the store's own records.
template <class T>
QList<T*> wyRekordy(TBazaX1* baza)
{
    QList<T*> wynik;
    for (int i = 0; baza && i < baza->Count(); ++i)
        if (auto* r = dynamic_cast<T*>(baza->GetItem(i)))
            wynik << r;
    return wynik;
}

// An empty GUID matches nothing, not even another empty one. Otherwise a rental without a car
// would be counted to a car that has no GUID.
bool wyTenSamGUID(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

// Looks the store up by its number and creates it under its standard file name when there is none
// yet. Callers such as ZnajdzSamochod use the result without a null check.
TBazaX1* BazaSamochodow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaSamochodowNumer);
    if (!b)
        b = TBazaX1::Create(BazaSamochodowNumer, nullptr, false, NazwaPlikuBazy(BazaSamochodowNumer));
    return b;
}

TBazaX1* BazaWypozyczen()
{
    TBazaX1* b = BazaX1WgNumeru(BazaWypozyczenNumer);
    if (!b)
        b = TBazaX1::Create(BazaWypozyczenNumer, nullptr, false, NazwaPlikuBazy(BazaWypozyczenNumer));
    return b;
}

void ZarejestrujWypozyczalnie()
{
    // The car class stands for both: the two are registered together below, so finding one means a
    // repeated call has nothing to do.
    if (FindClassById(SamochodClassId))
        return;
    ZarejestrujKlase(TSamochod::StaticClass(), SamochodClassId, BazaSamochodowNumer);
    ZarejestrujKlase(TWypozyczenie::StaticClass(), WypozyczenieClassId, BazaWypozyczenNumer);
}

// ---------------------------------------------------------------------------------------------
// TSamochod

TSamochod::TSamochod(int mode, TwoxSimpleObject* owner)
    : T_Samochod(mode, owner), bloki_(Miesiecy, TBlokMiesiaca {}), listy_(size_t(Miesiecy) * 2, nullptr)
{
    // The initialisers give (2020 - 2002 + 1) * 12 = 228 zeroed month blocks and 456 null list
    // pointers. The vectors keep these sizes, so a month index below Miesiecy fits both.
    wypozyczenia_ = new TwoxInnerList(this);
}

TSamochod::~TSamochod()
{
    // The rentals and month entries belong to the car; a list frees none of its items itself.
    for (TWoxList* l : listy_)
        if (l) {
            l->FreeAll();
            delete l;
        }
    wypozyczenia_->FreeAll();
    delete wypozyczenia_;
}

// Gives null for an empty GUID, an unknown one, or a record that is not a TSamochod.
TSamochod* TSamochod::ZnajdzSamochod(const QString& guid)
{
    if (guid.isEmpty())
        return nullptr;
    return dynamic_cast<TSamochod*>(BazaSamochodow()->ZnajdzWgGUID(guid));
}

// Empties the caller's list, fills it with the cars that pass each condition and returns their
// number; a null list gives 0. An empty filter text lets every car through.
int TSamochod::LoadSamochody(TwoxTempList* lista, const QString& filtr, bool tylkoUzywane)
{
    if (!lista)
        return 0;
    lista->Oproznij();
    const bool usuniete = wyOdczytajUsuniete();
    for (TSamochod* s : wyRekordy<TSamochod>(BazaSamochodow())) {
        // Deleted cars appear only while the store's setting asks for them.
        if (s->GetUsuniety() && !usuniete)
            continue;
        if (tylkoUzywane && !s->Uzywany())
            continue;
        if (!filtr.isEmpty() && !s->PasujeDoFiltra(filtr))
            continue;
        lista->Add(s);
    }
    return lista->Count();
}

// Builds two parallel lists, the shown lines and the cars behind them, so that the index the
// picker returns leads straight to the car. Both must grow in the same pass of the loop.
TSamochod* TSamochod::WybierzSamochod()
{
    QList<TSamochod*> auta;
    QStringList linie;
    for (TSamochod* s : wyRekordy<TSamochod>(BazaSamochodow())) {
        // Deleted, archived and sold cars are left out. A car that is out on rental stays in the
        // choice, with the end of that rental shown, because it can still be booked for later.
        if (s->GetUsuniety() || s->Archiwalny() || s->Sprzedany())
            continue;
        const TDateTime doKiedy = s->WypozyczonyDo();
        const TDateTime kolejne = s->KolejneOd();
        linie << JoinScalarValues({s->OpisSamochodu(), QStringLiteral("·"),
                                   doKiedy ? QStringLiteral("wypożyczony do ") + DateTimeText(8, doKiedy) : QString(),
                                   QStringLiteral("·"),
                                   kolejne ? QStringLiteral("kolejne od ") + DateTimeText(8, kolejne) : QString()});
        auta << s;
    }
    if (auta.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie ma samochodów do wypożyczenia."), wyCrLf,
                           QStringLiteral("Dodaj samochód we flocie wypożyczalni.")});
    // Without a registered picker the result is the same as a cancelled choice.
    if (!PickHook)
        return nullptr;
    const TPickResult r = PickHook(linie, 0, QStringLiteral("Samochód"), QStringLiteral("Wybierz samochód do wypożyczenia"));
    // The index comes from outside this class, so it is checked against the list before it is
    // used.
    if (!r.Chosen || r.Index < 0 || r.Index >= auta.size())
        return nullptr;
    return auta.at(r.Index);
}

// The cast gives null when the party is not a TDane; const_cast is there because GetOdbiorca is
// called on a non-const object.
TDane* TSamochod::Dane() const { return dynamic_cast<TDane*>(const_cast<TSamochod*>(this)->GetOdbiorca()); }

// Joins the rentals of the car's inner list with those of the store that name its GUID, deleted
// ones included. The list refers to records that belong to the car or the store, so it must not be
// used after they are gone.
TwoxTempList* TSamochod::ListaWypozyczen() const
{
    auto* lista = new TwoxTempList();
    for (int i = 0; i < wypozyczenia_->Count(); ++i)
        lista->Add(wypozyczenia_->GetItem(i));
    const QString guid = const_cast<TSamochod*>(this)->sGUID();
    for (TWypozyczenie* w : wyRekordy<TWypozyczenie>(BazaWypozyczen()))
        if (wyTenSamGUID(w->GUID_samochodu(), guid))
            lista->Add(w);
    // Newest issue first: the later date compares as -1. An item without an issue date counts as 0
    // and falls to the end.
    lista->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        auto* wa = dynamic_cast<TWypozyczenie*>(a);
        auto* wb = dynamic_cast<TWypozyczenie*>(b);
        const TDateTime da = wa ? wa->Wydanie() : 0, db = wb ? wb->Wydanie() : 0;
        return da > db ? -1 : da < db ? 1 : 0;
    });
    return lista;
}

TWypozyczenie* TSamochod::AktualneWypozyczenie() const
{
    // The 0 stands for the present moment.
    return TWypozyczenie::ZnajdzAktualne(const_cast<TSamochod*>(this)->sGUID(), 0);
}

TWypozyczenie* TSamochod::NastepneWypozyczenie() const
{
    return TWypozyczenie::ZnajdzNastepne(const_cast<TSamochod*>(this)->sGUID());
}

// The flags are tried in a fixed order: a car marked as both truck and motorcycle is a truck, and
// one with neither flag is a passenger car, whatever its Osobowy flag says.
QString TSamochod::Rodzaj() const
{
    if (Ciezarowy())
        return QStringLiteral("ciężarowy");
    if (Motocykl())
        return QStringLiteral("motocykl");
    return QStringLiteral("osobowy");
}

// The flags do not exclude each other: a car with Benzyna and LPG set names both, petrol first.
QString TSamochod::Paliwo() const
{
    return JoinScalarValues({Diesel() ? QStringLiteral("diesel") : QString(), Benzyna() ? QStringLiteral("benzyna") : QString(),
                             Elektryczny() ? QStringLiteral("elektryczny") : QString(), LPG() ? QStringLiteral("LPG") : QString()});
}

QString TSamochod::Skrzynia() const { return Automat() ? QStringLiteral("automatyczna") : QStringLiteral("manualna"); }
QString TSamochod::Powiat() const { return PowiatRejestracji(NumerRej()); }

QString TSamochod::OpisSamochodu() const
{
    const QString reszta = JoinScalarValues({Marka(), Model(), RokProdukcji() ? QString::number(RokProdukcji()) : QString()});
    // The dot is put in only when there is text on both sides of it; a production year of 0 was
    // already left out of the second part.
    return JoinScalarValues({NumerRej(), !NumerRej().isEmpty() && !reszta.isEmpty() ? QStringLiteral("·") : QString(), reszta});
}

QString TSamochod::OpisSrodkaTrwalego() const
{
    if (GUID_SrodkaTrwalego().isEmpty())
        return QString();
    // This store is only looked up, not created, so the description stays empty while it is not
    // open.
    TBazaX1* baza = BazaX1WgNumeru(86);
    T_WoxBaseObject* o = baza ? baza->ZnajdzWgGUID(GUID_SrodkaTrwalego()) : nullptr;
    // The class is checked by name and its fields are read by property name below, so this code
    // does not need the type of the fixed asset itself. Renaming the class or one of these
    // properties would have to be followed here.
    if (!o || o->ClassName() != QLatin1String("TSrodekTrwaly"))
        return QString();
    const QString kst = WartoscRekordu(*o, QStringLiteral("NumerKST")).toString();
    return JoinScalarValues({WartoscRekordu(*o, QStringLiteral("NumerInwentarzowy")).toString(),
                             WartoscRekordu(*o, QStringLiteral("Nazwa")).toString(),
                             kst.isEmpty() ? QString() : QLatin1Char('(') + kst + QLatin1Char(')')});
}

// Counts the same rentals that ListaWypozyczen collects, without building and sorting a list.
int TSamochod::IleWypozyczen() const
{
    int ile = wypozyczenia_->Count();
    const QString guid = const_cast<TSamochod*>(this)->sGUID();
    for (TWypozyczenie* w : wyRekordy<TWypozyczenie>(BazaWypozyczen()))
        if (wyTenSamGUID(w->GUID_samochodu(), guid))
            ++ile;
    return ile;
}

// Gives 0 when the car is not out. ZnajdzAktualne still accepts a rental for two hours after its
// return moment, so the date given here may already have passed.
TDateTime TSamochod::WypozyczonyDo() const
{
    TWypozyczenie* w = AktualneWypozyczenie();
    return w ? w->Zwrot() : 0;
}

TDateTime TSamochod::KolejneOd() const
{
    TWypozyczenie* w = NastepneWypozyczenie();
    return w ? w->Wydanie() : 0;
}

int TSamochod::KolejneDni() const
{
    TWypozyczenie* w = NastepneWypozyczenie();
    return w ? w->GetDoby() : 0;
}

// The two lists of a month lie side by side. For March 2005 the index is 3 * 12 + 2 = 38, and its
// second list is slot 77. Only the lowest bit of ktora counts, and at() throws for an index out of
// range. The reference to the slot is what keeps a newly made list in the car, which later frees
// it.
TWoxList* TSamochod::ListaMiesiaca(int indeks, int ktora)
{
    TWoxList*& l = listy_.at(size_t(indeks) * 2 + size_t(ktora & 1));
    if (!l)
        l = new TwoxInnerList(this);
    return l;
}

int TSamochod::IleWListachMiesiecy() const
{
    int ile = 0;
    // A null slot is a month list nobody has asked for yet and counts as empty.
    for (const TWoxList* l : listy_)
        ile += l ? l->Count() : 0;
    return ile;
}

bool TSamochod::EdytujProsto()
{
    // Calling an empty std::function throws, so a window that was not registered is reported
    // first.
    if (!WypozyczalniaHooks.EdytujSamochod)
        FunkcjaNiedostepna(QStringLiteral("Samochód"));
    return WypozyczalniaHooks.EdytujSamochod(*this);
}

TIndeks* TSamochod::BuildIndeks()
{
    TIndeks* ix = T_Samochod::BuildIndeks();
    // A car has no single amount or date of its own, so both are cleared in the entry the base
    // class built; it is found by name and registration number.
    ix->Kwota = Currency();
    ix->Data = 0;
    ix->Tytul = Nazwa();
    ix->Numer = NumerRej();
    return ix;
}

QString TSamochod::GetZnacznikText() const
{
    const TDane* d = Dane();
    return JoinScalarValues({Nazwa(), NumerRej(), Marka(), Model(), wyCrLf, d ? d->Wizytowka(0) : QString()});
}

// Writes the base part, party, rentals, nine reserved entries, format byte, a 2000-byte zero area,
// the month blocks with their labels, and then two lists per month. LoadFromStream reads by
// position, so a change of order or size here needs the same change there.
void TSamochod::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TSamochod*>(this);
    T_Samochod::SaveToStream(stream);
    WriteDane(stream, Dane());
    wypozyczenia_->SaveToStream(stream);
    for (int i = 0; i < 9; ++i)
        stream.WriteReserved();
    // Format 1 tells the reader that the months run up to OstatniRok.
    stream.WriteByte(1);
    const QByteArray zera(2000, '\0');
    stream.WriteBuffer(zera.constData(), zera.size());
    for (int m = 0; m < Miesiecy; ++m) {
        stream.WriteBuffer(bloki_.at(size_t(m)).data(), RozmiarBloku);
        // Month 38 gets the label "***MIESIAC****2005-03", 21 bytes, filled with 207 zero bytes to
        // RozmiarEtykiety. The reader skips labels, so a block's place decides its month, not this
        // text.
        QByteArray etykieta = QByteArrayLiteral("***MIESIAC****")
                              + QStringLiteral("%1-%2").arg(PierwszyRok + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0')).toLatin1();
        etykieta.append(QByteArray(RozmiarEtykiety - etykieta.size(), '\0'));
        stream.WriteBuffer(etykieta.constData(), RozmiarEtykiety);
    }
    for (int m = 0; m < Miesiecy; ++m) {
        for (int k = 0; k < 2; ++k) {
            if (TWoxList* l = listy_.at(size_t(m) * 2 + size_t(k))) {
                l->SaveToStream(stream);
            } else {
                // A month without a list is written as an empty one, so that each month takes up
                // exactly two lists in the stream.
                TwoxInnerList pusta(self);
                pusta.SaveToStream(stream);
            }
        }
        stream.WriteReserved();
        stream.WriteReserved();
    }
}

// Reads what SaveToStream writes and also accepts format 0, whose month data ends earlier. The
// object may already hold data, so old contents are freed or overwritten along the way.
void TSamochod::LoadFromStream(TwoxStream& stream)
{
    T_Samochod::LoadFromStream(stream);
    stream.ReadDaneFields(*Dane());
    // The list does not free its items by itself; without this, a second load would mix the old
    // rentals with the new ones.
    wypozyczenia_->FreeAll();
    WczytajListeWewnetrzna(wypozyczenia_, stream, this, ClassName());
    for (int i = 0; i < 9; ++i)
        stream.ReadReserved();
    const quint8 format = stream.ReadByte();
    // The length of what follows depends on the format, so an unknown one stops the load before
    // anything is read at the wrong place.
    if (format > 1)
        MsgErrorAbortJoin({QStringLiteral("Nieznany format zapisu samochodu:"), int(format)});
    stream.Skip(2000);
    const int ostatni = format == 1 ? OstatniRok : OstatniRokFormatu0;
    // Format 0 ends with 2010 and holds 9 * 12 = 108 month blocks; format 1 ends with 2020 and
    // holds 228.
    const int zapisanych = (ostatni - PierwszyRok + 1) * 12;
    for (int m = 0; m < Miesiecy; ++m) {
        if (m < zapisanych) {
            stream.ReadBuffer(bloki_.at(size_t(m)).data(), RozmiarBloku);
            stream.Skip(RozmiarEtykiety);
        } else {
            // Months the stream does not hold are zeroed, so no block of an earlier load stays
            // behind.
            bloki_.at(size_t(m)).fill(0);
        }
    }
    for (int m = 0; m < Miesiecy; ++m) {
        for (int k = 0; k < 2; ++k) {
            TWoxList*& l = listy_.at(size_t(m) * 2 + size_t(k));
            if (l)
                l->FreeAll();
            if (m < zapisanych) {
                WczytajListeWewnetrzna(l, stream, this, ClassName());
                // A list that came back empty is dropped, so null goes on meaning an empty month;
                // saving writes an empty list for it anyway.
                if (l && l->Count() == 0) {
                    delete l;
                    l = nullptr;
                }
            }
        }
        stream.ReadReserved();
        stream.ReadReserved();
    }
}

// ---------------------------------------------------------------------------------------------
// TWypozyczenie

TWypozyczenie::TWypozyczenie(int mode, TwoxSimpleObject* owner) : T_Wypozyczenie(mode, owner)
{
    naleznosci_ = new TwoxInnerList(this);
    BezZmian([&] {
        const TDateTime teraz = Now();
        SetWydanie(teraz);
        SetWydano(true);
        // The default return is a week less one minute: 10079 minutes, which GetDoby rounds up to
        // 7 days.
        SetZwrot(teraz + 7 - wyGodzina / 60);
    });
}

TWypozyczenie::~TWypozyczenie()
{
    if (naleznosci_)
        naleznosci_->FreeAll();
    delete naleznosci_;
}

// Makes a rental that is not yet put in any store. Without a car it keeps just the constructor's
// defaults: no GUID, odometer reading, party or rates.
TWypozyczenie* TWypozyczenie::CreateDlaSamochodu(TSamochod* samochod)
{
    auto* w = new TWypozyczenie();
    w->SetSamochod(samochod);
    if (samochod) {
        // The car's present odometer reading becomes the reading at issue.
        w->SetKmStart(samochod->StanLicznika());
        w->SetOdbiorca(samochod->Dane());
        // the car's own rates are what the rental charges unless the user types others
        w->SetCenaZaDobe(samochod->StawkaZaDobe());
        w->SetCenaZaKm(samochod->StawkaZaKm());
    }
    return w;
}

// Starts from the car, then overwrites its party and rates with those of the source, so the order
// of the calls matters. The odometer reading stays the car's present one. Number, notes, invoice
// and order are not taken over; a null source gives a plain new rental.
TWypozyczenie* TWypozyczenie::CreateKopia(TWypozyczenie* zrodlo)
{
    if (!zrodlo)
        return new TWypozyczenie();
    TSamochod* auto_ = zrodlo->Samochod();
    TWypozyczenie* w = auto_ ? CreateDlaSamochodu(auto_) : new TWypozyczenie();
    w->SetOdbiorca(zrodlo->Dane());
    w->SetKierowca(zrodlo->Kierowca());
    w->SetGrupa(zrodlo->Grupa());
    w->SetTaryfa(zrodlo->Taryfa());
    w->SetCenaZaDobe(zrodlo->CenaZaDobe());
    w->SetCenaZaKm(zrodlo->CenaZaKm());
    w->SetKmGratis(zrodlo->KmGratis());
    const TDateTime teraz = Now();
    w->SetWydanie(teraz);
    // The copy starts now and keeps the length of the source: two days there are two days here.
    // When the source has no issue date, or its return is missing or not later than its issue, the
    // default week applies.
    if (zrodlo->Wydanie() && zrodlo->Wydanie() < zrodlo->Zwrot())
        w->SetZwrot(zrodlo->Zwrot() - zrodlo->Wydanie() + teraz);
    else
        w->SetZwrot(teraz + 7 - wyGodzina / 60);
    return w;
}

TWypozyczenie* TWypozyczenie::CreateDlaZlecenia(TWoxBaseObject* zlecenie)
{
    auto* z = dynamic_cast<TWarsztat*>(zlecenie);
    if (!z)
        AbortMsg();
    TSamochod* s = TSamochod::WybierzSamochod();
    if (!s)
        AbortMsg();
    TWypozyczenie* w = CreateDlaSamochodu(s);
    // The order's client replaces the party that CreateDlaSamochodu took from the car.
    w->SetOdbiorca(z->Klient());
    return w;
}

TWypozyczenie* TWypozyczenie::ZnajdzAktualne(const QString& guidSamochodu, TDateTime chwila)
{
    if (guidSamochodu.isEmpty())
        return nullptr;
    const TDateTime t = chwila ? chwila : Now();
    for (TWypozyczenie* w : wyRekordy<TWypozyczenie>(BazaWypozyczen())) {
        if (!wyTenSamGUID(w->GUID_samochodu(), guidSamochodu) || w->GetUsuniety() || w->Zwrocono() || w->Zamknieta())
            continue;
        // Issue at 10:00 and return at 18:00 make the rental current from 9:00 to 20:00, both ends
        // included. The first match in store order is returned.
        if (w->Wydanie() - wyGodzina <= t && t <= w->Zwrot() + 2 * wyGodzina)
            return w;
    }
    return nullptr;
}

TWypozyczenie* TWypozyczenie::ZnajdzNastepne(const QString& guidSamochodu)
{
    if (guidSamochodu.isEmpty())
        return nullptr;
    const TDateTime teraz = Now();
    for (TWypozyczenie* w : wyRekordy<TWypozyczenie>(BazaWypozyczen())) {
        // Only rentals not yet handed out qualify. The constructor sets Wydano, so a booking for
        // later counts here only once that flag is cleared.
        if (!wyTenSamGUID(w->GUID_samochodu(), guidSamochodu) || w->GetUsuniety() || w->Wydano() || w->Zwrocono()
            || w->Zamknieta())
            continue;
        if (w->Wydanie() >= teraz)
            return w;
    }
    return nullptr;
}

// Each criterion narrows the result only when given: an empty text or GUID is not tested, and
// neither is the issue date when both bounds are 0. The caller's list is emptied first, and a null
// list gives 0.
int TWypozyczenie::LoadWypozyczenia(TwoxTempList* lista, const QString& filtr, const QString& guidSamochodu,
                                    const QString& guid, TDateTime od, TDateTime do_)
{
    if (!lista)
        return 0;
    lista->Oproznij();
    for (TWypozyczenie* w : wyRekordy<TWypozyczenie>(BazaWypozyczen())) {
        if (!guid.isEmpty() && !wyTenSamGUID(w->sGUID(), guid))
            continue;
        if (!guidSamochodu.isEmpty() && !wyTenSamGUID(w->GUID_samochodu(), guidSamochodu))
            continue;
        if ((od || do_) && !DateInRange(false, w->Wydanie(), od, do_))
            continue;
        if (!filtr.isEmpty() && !w->PasujeDoFiltra(filtr))
            continue;
        lista->Add(w);
    }
    lista->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        // static_cast is enough, as the loop above put nothing but rentals into the emptied list.
        const TDateTime da = static_cast<TWypozyczenie*>(a)->Wydanie(), db = static_cast<TWypozyczenie*>(b)->Wydanie();
        return da < db ? -1 : da > db ? 1 : 0;
    });
    return lista->Count();
}

int TWypozyczenie::GetDoby() const
{
    if (!Wydanie() || !Zwrot())
        return 0;
    // whole minutes, so that the day fraction's rounding noise never starts a day
    const qint64 minuty = std::llround((Zwrot() - Wydanie()) * 24 * 60);
    // Every started day counts in full: 25 hours are 1500 minutes, one day and 60 minutes over, so
    // 2 days; exactly 48 hours stay 2. Only a positive span is rounded up, so a return before the
    // issue gives zero or a negative number.
    const qint64 doby = minuty / (24 * 60);
    return int(minuty > 0 && minuty % (24 * 60) ? doby + 1 : doby);
}

// A reading of 0 means not entered, and the distance is then 0. Readings of 12000 and 12350 give
// 350; a lower reading at return gives a negative distance.
int TWypozyczenie::GetKilometry() const
{
    if (!KmStart() || !KmZwrot())
        return 0;
    // Counted wide: two damaged counter readings may lie further apart than an int holds.
    const qint64 km = qint64(KmZwrot()) - KmStart();
    // The limits are applied before the conversion to int, which could not hold a wider
    // difference.
    return int(std::clamp<qint64>(km, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Currency TWypozyczenie::SumaNaleznosci() const { return SumaKwotNaleznosci(naleznosci_, false, 0); }

Currency TWypozyczenie::GetWartoscNetto() const
{
    // For 3 days at 100, charges of 50, and 350 km with 200 free at 0.50 each, this is 300 + 50,
    // and the 150 km over the allowance add 75: 425 net.
    Currency netto = CenaZaDobe() * GetDoby() + SumaNaleznosci();
    // Counted wide: free kilometres stored damaged may lie further below the run than an int holds.
    const qint64 ponadGratis = qint64(GetKilometry()) - KmGratis();
    // Unused free kilometres are not credited; below the allowance nothing is subtracted.
    if (ponadGratis > 0)
        netto += CenaZaKm() * ponadGratis;
    return netto;
}

// Adds 23 percent, a rate fixed here, to the net value: 425 becomes 425 + 97.75 = 522.75.
Currency TWypozyczenie::GetWartoscBrutto() const
{
    const Currency netto = GetWartoscNetto();
    return netto + PercentOf(true, Currency::fromInt(23), netto);
}

TDane* TWypozyczenie::Dane() const { return dynamic_cast<TDane*>(const_cast<TWypozyczenie*>(this)->GetOdbiorca()); }

// A rental kept inside a car belongs to that owner, whatever its GUID field holds; the GUID is
// used only when the owner is not a car. Null when neither leads to a car.
TSamochod* TWypozyczenie::Samochod() const
{
    if (auto* s = dynamic_cast<TSamochod*>(Owner()))
        return s;
    return TSamochod::ZnajdzSamochod(GUID_samochodu());
}

// Passing null clears the link to the car.
void TWypozyczenie::SetSamochod(TSamochod* samochod) { SetGUID_samochodu(samochod ? samochod->sGUID() : QString()); }

QString TWypozyczenie::OpisSamochodu() const
{
    TSamochod* s = Samochod();
    return s ? s->OpisSamochodu() : QString();
}

QString TWypozyczenie::OpisZlecenia() const
{
    TWarsztat* z = GetZlecenie();
    return z ? JoinScalarValues({z->Numer(), QStringLiteral("·"), DateTimeText(0, z->DataZlecenia())}) : QString();
}

QString TWypozyczenie::OpisFaktury() const
{
    TFaktura* f = GetFaktura();
    return f ? JoinScalarValues({f->Numer(), QStringLiteral("·"), DateTimeText(0, f->DataWystawienia()), QStringLiteral("·"),
                                 ZlotyText(false, f->Brutto())})
             : QString();
}

// Returned is shown only for a rental that was also issued; without the issue flag the text is
// empty.
QString TWypozyczenie::Status() const
{
    if (Wydano() && Zwrocono())
        return QStringLiteral("zwrócono");
    return Wydano() ? QStringLiteral("wydano") : QString();
}

// The link may be stored on either side. The rental's own order GUID decides alone when it is set,
// even if no such order is found; only without it are the orders searched for one that names this
// rental.
TWarsztat* TWypozyczenie::GetZlecenie() const
{
    TBazaX1* baza = BazaZlecenWarsztatowych();
    if (!GUID_Zlecenia().isEmpty())
        return dynamic_cast<TWarsztat*>(baza->ZnajdzWgGUID(GUID_Zlecenia()));
    const QString guid = const_cast<TWypozyczenie*>(this)->sGUID();
    for (TWarsztat* z : wyRekordy<TWarsztat>(baza))
        if (wyTenSamGUID(z->GUID_wypozyczenia(), guid))
            return z;
    return nullptr;
}

// Null when no invoice is linked or the linked GUID is not found as a TFaktura.
TFaktura* TWypozyczenie::GetFaktura() const
{
    if (GUID_Faktury().isEmpty())
        return nullptr;
    return dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(GUID_Faktury()));
}

TWypozyczenie* TWypozyczenie::Kolizja(bool& zwrotu) const
{
    zwrotu = false;
    TwoxTempList lista;
    // An empty car GUID would switch the car filter off in this call, so the GUID has to be set
    // beforehand. The list comes oldest issue first, so the earliest-issued overlap is the one
    // reported.
    LoadWypozyczenia(&lista, QString(), GUID_samochodu(), QString(), 0, 0);
    for (int i = 0; i < lista.Count(); ++i) {
        auto* r = dynamic_cast<TWypozyczenie*>(lista.GetItem(i));
        // Comparing GUIDs as well as pointers also excludes a second object of this same rental.
        if (!r || r == this || wyTenSamGUID(r->sGUID(), const_cast<TWypozyczenie*>(this)->sGUID()) || r->Zwrocono()
            || r->Zamknieta() || r->GetUsuniety())
            continue;
        // each starts before the other ends; touching ends are no overlap, and a rental
        // without its return moment lasts on from its issue
        const bool otwarta = !Zwrot(), rOtwarta = !r->Zwrot();
        if ((otwarta || r->Wydanie() < Zwrot()) && (rOtwarta || Wydanie() < r->Zwrot())) {
            // If this rental runs from the 10th to the 14th, another from the 12th to the 16th is
            // hit by its return, which gives true; one from the 8th to the 11th is hit by its
            // issue, which gives false. Equal issue moments give false too.
            zwrotu = r->Wydanie() > Wydanie();
            return r;
        }
    }
    return nullptr;
}

// Runs from the basic fields to the costlier search: car, issue date, odometer readings, number,
// and overlap last. Each later check builds on the earlier ones, as the overlap test needs an
// issue moment to compare.
void TWypozyczenie::Sprawdz()
{
    if (!Samochod())
        MsgErrorAbortJoin({QStringLiteral("Musisz wybrać samochód do tego wypożyczenia!"), wyCrLf,
                           QStringLiteral("Przyporządkowany samochód będziesz mógł później zmienić w miarę dostępności innych pojazdów.")});
    if (!Wydanie())
        MsgErrorAbortJoin({QStringLiteral("Podaj przynajmniej datę i godzinę wydania pojazdu.")});
    // The reading is demanded only once the car has been handed out, so a booking for later may
    // leave it empty.
    if (Wydano() && KmStart() < 1)
        MsgErrorAbortJoin({QStringLiteral("Podaj prawidłowy stan licznika na wyjeździe!")});
    if (Zwrocono()) {
        // Return at the very moment of issue is accepted, as is an unchanged odometer below.
        if (Wydanie() > Zwrot())
            MsgErrorAbortJoin({QStringLiteral("Podano zwrot wcześniejszy niż wydanie!")});
        if (KmZwrot() < KmStart())
            MsgErrorAbortJoin({QStringLiteral("Podaj prawidłowy stan licznika na zwrocie."), wyCrLf,
                               QStringLiteral("Stan licznika przy zwrocie musi być równy lub wyższy od stanu na wydaniu!")});
    }
    // A number is drawn only for a rental that has none and lies in no list. This happens before
    // the overlap test, so a rental refused there already carries its number.
    if (Numer().isEmpty() && !ParentList())
        SetNumer(GetKolejnyNumer());
    bool zwrotu = false;
    if (TWypozyczenie* r = Kolizja(zwrotu))
        MsgErrorAbortJoin({zwrotu ? QStringLiteral("Data zwrotu nakłada się na inne wypożyczenie!")
                                  : QStringLiteral("Data wydania nakłada się na inne wypożyczenie!"),
                           wyCrLf, r->GetZnacznikText()});
}

// Uses the rentals' own numbering series when it is defined, otherwise the one of the base class.
TNumerowanie* TWypozyczenie::GetNumerowanie()
{
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("Wypożyczenie")))
        return n;
    return T_Wypozyczenie::GetNumerowanie();
}

bool TWypozyczenie::EdytujProsto()
{
    if (!WypozyczalniaHooks.EdytujWypozyczenie)
        FunkcjaNiedostepna(QStringLiteral("Wypożyczenie"));
    return WypozyczalniaHooks.EdytujWypozyczenie(*this);
}

TIndeks* TWypozyczenie::BuildIndeks()
{
    TIndeks* ix = T_Wypozyczenie::BuildIndeks();
    // The entry holds the net value and the car's name as they are when it is built; the name is
    // empty if the car is not found.
    ix->Kwota = GetWartoscNetto();
    ix->Data = Wydanie();
    TSamochod* s = Samochod();
    ix->Tytul = s ? s->Nazwa() : QString();
    ix->Numer = Numer();
    return ix;
}

// Base part, party and charges go out in this order, and LoadFromStream takes them back in the
// same one.
void TWypozyczenie::SaveToStream(TwoxStream& stream) const
{
    T_Wypozyczenie::SaveToStream(stream);
    WriteDane(stream, Dane());
    naleznosci_->SaveToStream(stream);
}

void TWypozyczenie::LoadFromStream(TwoxStream& stream)
{
    T_Wypozyczenie::LoadFromStream(stream);
    stream.ReadDaneFields(*Dane());
    // Charges from before the load are freed first, or they would stay in the list and be added to
    // the rental's value.
    naleznosci_->FreeAll();
    WczytajListeWewnetrzna(naleznosci_, stream, this, ClassName());
}
