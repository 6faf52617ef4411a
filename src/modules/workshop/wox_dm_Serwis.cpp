/*
 * Keeps service orders for equipment and the register of that equipment. An order copies the
 * equipment's details into its own fields but is tied to the record by GUID alone, and the linked
 * objects are looked up in the stores and cached. Parts, labour and other lines sit in three lists
 * owned by the order, and the totals, printed fields and invoice are derived from them. An order
 * is normally finished first, then invoiced, after which its number, dates and payment state are
 * read from the linked invoice. Windows are reached through SerwisHooks, and searches cover the
 * yearly files as well as the main store.
 */
#include "modules/workshop/wox_dm_Serwis.h"

#include "modules/workshop/woxPozycjeZlecenia.h"

#include "core/Ustawienia.h"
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
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "core/woxVAT.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "shell/woxNumerowania.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"
#include "warehouse/woxAktualizacjaStanow.h"

#include <QDate>
#include <cmath>
#include <memory>

// The windows plug their functions in here, so this code needs no knowledge of them. Callers test
// a hook first and report the function as unavailable when it is unset.
TSerwisHooks SerwisHooks;

namespace {

const QString srCrlf = QStringLiteral("\r\n");

using PozycjeZlecenia::Ile;
using PozycjeZlecenia::Linia;
// A zero date means "not set" and gives an empty string here and in srData, so an unset date is
// not printed as the calendar's day zero. The day comes without a leading zero and the month with
// one, as in 5-03-2024.
QString srDzien(TDateTime d) { return d ? DateTimeToQDate(d).toString(QStringLiteral("d-MM-yyyy")) : QString(); }
QString srData(TDateTime d) { return d ? DateTimeText(0, d) : QString(); }

// Joins the line descriptions with commas, for example two lines give "first, second". An empty
// list gives an empty string. UtworzFakture puts the result into the description of a one-line
// invoice.
QString srOpisListy(TWoxList* l)
{
    QStringList s;
    for (int i = 0; i < Ile(l); ++i)
        if (TTowar* t = Linia(l, i))
            s << PozycjeZlecenia::OpisLinii(*t);
    return s.join(QStringLiteral(", "));
}

// A line converted from an old cost field.
TTowar* srLiniaKosztu(TSerwis* z, const QString& nazwa, Currency cena, bool usluga)
{
    // The old format kept one amount per kind of cost, so the line becomes a single set priced at
    // that whole amount: quantity 1, unit "kpl", VAT 23. The order is passed as the line's owner.
    auto* t = new TTowar(0, z);
    t->SetNazwa(nazwa);
    t->Setjm(QStringLiteral("kpl"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetStawkaVAT(Currency::fromInt(23));
    t->SetCena(cena);
    t->SetUsluga(usluga);
    return t;
}

} // namespace

// The numbers are slots, counted separately for each kind of value: Zakonczone, Numer, Rodzaj and
// DataZlecenia all use slot 1 of their own kind. Several underscored entries are stored values
// behind a computed accessor of TSerwis; Status, for instance, prefers a non-empty _Status, while
// NumerFaktury uses _NumerFaktury as its fallback.
WOX_DEFINE_CLASS(T_Serwis,
    WOX_BIG_BOOL(Zakonczone, 1), WOX_BIG_BOOL(Przelewem, 2), WOX_BIG_BOOL(Gwarancyjna, 3), WOX_BIG_BOOL(_Zaplacone, 4),
    WOX_BIG_BOOL(CzekaNaCzesci, 5), WOX_BIG_BOOL(WystawionoFakture, 6), WOX_BIG_BOOL(MoznaWykonacNieZgloszone, 7),
    WOX_BIG_BOOL(UdzielonoGwarancji, 8), WOX_BIG_BOOL(CenyBrutto, 11), WOX_BIG_BOOL(JestSprzetZastepczy, 12),
    WOX_BIG_BOOL(Wyjazdowe, 13), WOX_BIG_BOOL(Fakturuj1poz, 14), WOX_BIG_BOOL(Uszkodzony, 15), WOX_BIG_BOOL(MaBycKSEF, 16),
    WOX_BIG_STRING(Numer, 1), WOX_BIG_STRING(NazwaSprzetu, 2), WOX_BIG_STRING(NumerSeryjny, 3), WOX_BIG_STRING(Gwarant, 4),
    WOX_BIG_STRING(_NumerFaktury, 5), WOX_BIG_STRING(Marka, 6), WOX_BIG_STRING(Model, 7), WOX_BIG_STRING(TypSprzetu, 8),
    WOX_BIG_STRING(Awaria, 11), WOX_BIG_STRING(DoWykonania, 12), WOX_BIG_STRING(Uwagi, 13), WOX_BIG_STRING(Mechanik, 14),
    WOX_BIG_STRING(InfoWewnetrzne, 15), WOX_BIG_STRING(SprzetZastepczy, 16), WOX_BIG_STRING(KodRodzaju, 17),
    WOX_BIG_STRING(Zalaczniki, 18), WOX_BIG_STRING(NumerObcy, 19), WOX_BIG_STRING(NrKartyGwarancyjnej, 20),
    WOX_BIG_STRING(OpisWyjazdu, 21), WOX_BIG_STRING(Faktura1poz, 22), WOX_BIG_STRING(URLOnline, 23),
    WOX_BIG_STRING(PIN, 24), WOX_BIG_STRING(_Status, 25), WOX_BIG_STRING(Lokalizacja, 26),
    WOX_BIG_STRING(OpisUszkodzen, 27),
    WOX_GENERIC_STRING(Rodzaj, 1), WOX_GENERIC_STRING(GUID_sprzetu, 2), WOX_GENERIC_STRING(GTU, 3),
    WOX_GENERIC_STRING(GUID_Faktury, 4),
    WOX_BIG_DATE(DataZlecenia, 1), WOX_BIG_DATE(TerminWykonania, 2), WOX_BIG_DATE(DataWykonania, 3),
    WOX_BIG_DATE(_DataFaktury, 4), WOX_BIG_DATE(_TerminZaplaty, 5), WOX_BIG_DATE(_DataZaplaty, 6),
    WOX_BIG_DATE(GwarancjaDo, 7), WOX_BIG_DATE(DataGodzinaZgloszenia, 9), WOX_BIG_DATE(DataGodzinaReakcji, 10),
    WOX_BIG_DATE(CzasTrwania, 11), WOX_BIG_DATE(DataOnline, 12),
    WOX_BIG_CURRENCY(WartoscSprzetu, 1), WOX_BIG_CURRENCY(MaksymalnaCena, 2), WOX_BIG_CURRENCY(SzacunkowaCena, 11),
    WOX_BIG_CURRENCY(_KosztCzesci, 12), WOX_BIG_CURRENCY(_KosztRobocizny, 13), WOX_BIG_CURRENCY(_KosztRazem, 14),
    WOX_BIG_CURRENCY(_KosztDojazdu, 15), WOX_BIG_CURRENCY(_KwotaFaktury, 16), WOX_BIG_CURRENCY(_RabatProcent, 18),
    WOX_BIG_INTEGER(RokProdukcji, 1), WOX_BIG_INTEGER(Przebieg, 2))

WOX_DEFINE_CLASS(T_Sprzet,
    WOX_BIG_BOOL(Archiwalny, 1), WOX_BIG_BOOL(UDT, 2), WOX_BIG_BOOL(TDT, 3), WOX_BIG_BOOL(WDT, 4),
    WOX_BIG_STRING(Nazwa, 1), WOX_BIG_STRING(NumerSeryjny, 2), WOX_BIG_STRING(Gwarant, 3), WOX_BIG_STRING(Marka, 4),
    WOX_BIG_STRING(Model, 5), WOX_BIG_STRING(Typ, 6), WOX_BIG_STRING(Uwagi, 7), WOX_BIG_STRING(Mechanik, 8),
    WOX_BIG_STRING(InfoWewnetrzne, 9), WOX_BIG_STRING(Zalaczniki, 10), WOX_BIG_STRING(_Odnosniki, 11),
    WOX_BIG_STRING(NrKartyGwarancyjnej, 12), WOX_BIG_STRING(_PowiazanyISP, 13),
    WOX_GENERIC_STRING(Kolor, 14), WOX_GENERIC_STRING(JednostkaResursu, 15), WOX_GENERIC_STRING(UDTnumer, 16),
    WOX_GENERIC_STRING(NumerEwidencyjny, 17), WOX_GENERIC_STRING(Producent, 18), WOX_GENERIC_STRING(ParametryPracy, 19),
    WOX_GENERIC_STRING(Lokalizacja, 20), WOX_GENERIC_STRING(Eksploatujacy, 21),
    WOX_BIG_DATE(GwarancjaDo, 1), WOX_BIG_DATE(UDTprzeglad, 2), WOX_BIG_DATE(PomiaryElektryczne, 3),
    WOX_BIG_DATE(PrzebiegZDnia, 4), WOX_BIG_CURRENCY(Wartosc, 1),
    WOX_BIG_INTEGER(RokProdukcji, 1), WOX_BIG_INTEGER(Resurs, 2), WOX_BIG_INTEGER(Przebieg, 3))

WOX_DEFINE_CLASS(TSprzet,
    WOX_PROP_RO(IleZlecen, IleZlecen), WOX_DATE_RO(DataOstatniegoZlecenia, DataOstatniegoZlecenia),
    WOX_PROP_RO(PozostalyResurs, PozostalyResurs), WOX_PROP_RO(OpisSprzetu, OpisSprzetu),
    WOX_PROP_RO(OpisWlasciciela, OpisWlasciciela))

WOX_DEFINE_CLASS(TSerwis,
    WOX_PROP_RO(IlePozycji, IlePozycji), WOX_PROP_RO(OpisSprzetu, OpisSprzetu), WOX_PROP(Status, Status, SetStatus),
    WOX_PROP_RO(MaPozycjeMagazynowe, MaPozycjeMagazynowe), WOX_PROP_RO(MaPozycjezRabatem, MaPozycjezRabatem),
    WOX_PROP_RO(MaPozycjezGTU, MaPozycjezGTU), WOX_PROP_RO(JestFaktura, JestFaktura),
    WOX_PROP_RO(NumerFaktury, NumerFaktury), WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_DATE_RO(TerminZaplaty, TerminZaplaty), WOX_DATE_RO(DataZaplaty, DataZaplaty),
    WOX_PROP_RO(KwotaFaktury, KwotaFaktury), WOX_PROP_RO(Zaplacone, Zaplacone), WOX_PROP_RO(SumaCzesci, SumaCzesci),
    WOX_PROP_RO(SumaUslug, SumaUslug), WOX_PROP_RO(SumaInnych, SumaInnych), WOX_PROP_RO(SumaNetto, SumaNetto),
    WOX_PROP_RO(SumaBrutto, SumaBrutto), WOX_PROP_RO(OpisUslug, OpisUslug), WOX_PROP_RO(OpisCzesci, OpisCzesci),
    WOX_PROP_RO(OpisDanychSprzetu, OpisDanychSprzetu), WOX_PROP_RO(OpisZlecenia, OpisZlecenia))

// ---- Stores ----

TBazaX1* BazaZlecenSerwisowych()
{
    // The main store comes with yearly files, which the callers reach through PlikiDodatkowe. Code
    // that must see every order has to scan those files as well as this store.
    return PozycjeZlecenia::BazaZRocznikami(BazaZlecenSerwisowychNumer, QStringLiteral("Serwis "));
}

TBazaX1* BazaSprzetow() { return PozycjeZlecenia::Baza(BazaSprzetowNumer); }

void ZarejestrujSerwis()
{
    // the stock update compares the parts list's lines with their movements
    ZarejestrujPozycjeZRuchami(TSerwis::StaticClass(), [](TWoxBaseObject& obiekt) {
        // Only parts are handed over, because labour and other costs are not goods held in stock.
        // The list carries pointers to the order's own lines, so it must not outlive them.
        QList<TTowar*> l;
        if (auto* z = dynamic_cast<TSerwis*>(&obiekt))
            for (int i = 0; i < Ile(z->GetCzesci()); ++i)
                l << Linia(z->GetCzesci(), i);
        return l;
    });
    // The class id is looked up first so that a second call does not register the two classes
    // again. Both registrations share this one test, so they have to stay together.
    if (!FindClassById(SerwisClassId)) {
        ZarejestrujKlaseZWzorcami(TSerwis::StaticClass(), SerwisClassId, StoreSetOf({BazaZlecenSerwisowychNumer}),
                                  {QStringLiteral("serwis_wzorzec_dossier_zlecenia.wox"),
                                   QStringLiteral("serwis_wzorzec_gwarancja.wox"),
                                   QStringLiteral("serwis_wzorzec_zlecenie.wox"),
                                   QStringLiteral("serwis_wzorzec_krotkie_zlecenie.wox")});
        ZarejestrujKlase(TSprzet::StaticClass(), SprzetClassId, BazaSprzetowNumer);
    }
    // The returned pointers are dropped on purpose: the calls are made for their effect of having
    // both stores set up by the time registration ends.
    BazaZlecenSerwisowych();
    BazaSprzetow();
}

void WypelnijListeSprzetu(TwoxTempList* lista, const QString& filtr)
{
    if (!lista)
        return;
    // The list is emptied before the search, so a repeated call with another filter replaces the
    // earlier result instead of adding to it.
    lista->Oproznij();
    TBazaX1* b = BazaSprzetow();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* s = dynamic_cast<TSprzet*>(b->GetItem(i)); s && s->PasujeDoFiltra(filtr))
            lista->Add(s);
}

TSprzet* ZnajdzSprzetPoNumerze(const QString& numer)
{
    // An empty number finds nothing; otherwise every lookup without a number would return the
    // first equipment that has none. The comparison is exact, including letter case, and the first
    // match in store order wins.
    if (numer.isEmpty())
        return nullptr;
    TBazaX1* b = BazaSprzetow();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* s = dynamic_cast<TSprzet*>(b->GetItem(i)); s && s->NumerSeryjny() == numer)
            return s;
    return nullptr;
}

// ---- Equipment ----

TDane* TSprzet::Wlasciciel() const { return dynamic_cast<TDane*>(const_cast<TSprzet*>(this)->GetOdbiorca()); }

QString TSprzet::OpisWlasciciela() const
{
    const TDane* d = Wlasciciel();
    return d ? d->OpisJednoliniowy(0) : QString();
}

void TSprzet::policz() const
{
    // The count and the latest date come from one pass over all order files, so they are kept
    // together and guarded by a single flag. Both accessors go through here, and asking for the
    // second value costs no further scan.
    if (policzone_)
        return;
    ile_ = 0;
    ostatnie_ = 0;
    const QString guid = const_cast<TSprzet*>(this)->sGUID();
    // the yearly files keep the older orders of the same equipment: they count as well
    auto skanuj = [&](TBazaX1* b) {
        for (int i = 0; b && i < b->Count(); ++i) {
            try {
                auto* z = dynamic_cast<TSerwis*>(b->GetItem(i));
                // Orders without a link are skipped before the comparison. GUIDs are compared
                // regardless of letter case, as GetSprzet does, so the two agree on which orders
                // belong to the equipment.
                if (!z || z->GUID_sprzetu().isEmpty() || z->GUID_sprzetu().compare(guid, Qt::CaseInsensitive) != 0)
                    continue;
                ++ile_;
                // The latest date is a running maximum, so the order in which files are scanned
                // does not matter. With no matching order it stays 0, which means no date.
                ostatnie_ = std::max(ostatnie_, z->DataZlecenia());
            } catch (const std::exception&) {
                // an order that cannot be read is left out of the count
            }
        }
    };
    TBazaX1* baza = BazaZlecenSerwisowych();
    for (const auto& plik : baza->PlikiDodatkowe())
        skanuj(plik.Baza);
    skanuj(baza);
    // Set only after all files have been scanned, so a scan broken off by an exception is started
    // afresh by the next call.
    policzone_ = true;
}

int TSprzet::IleZlecen() const
{
    policz();
    return ile_;
}

TDateTime TSprzet::DataOstatniegoZlecenia() const
{
    policz();
    return ostatnie_;
}

QString TSprzet::OpisSprzetu() const
{
    return JoinScalarValues({Nazwa(), QStringLiteral("·"), Marka(), Model(), QStringLiteral("·"), NumerSeryjny()});
}

void TSprzet::PokazZlecenia()
{
    TwoxTempList lista;
    // Both dates are 0, which switches the date limits off, so the list takes in orders of any
    // date.
    TSerwis::WczytajZleceniaSprzetu(&lista, this, 0, 0);
    if (!StoreServices().PokazListe)
        FunkcjaNiedostepna(QStringLiteral("Wykaz zleceń sprzętu"));
    const QString tytul = QStringLiteral("Wykaz zleceń sprzętu ") + NumerSeryjny();
    StoreServices().PokazListe(lista, Nazwa().isEmpty() ? tytul : Nazwa() + QStringLiteral(" - ") + tytul, QString());
}

bool TSprzet::EdytujProsto()
{
    // FunkcjaNiedostepna has to leave by an exception, since the next statement calls the hook
    // without testing it again. The other hook tests in this code depend on the same thing.
    if (!SerwisHooks.EdytujSprzet)
        FunkcjaNiedostepna(QStringLiteral("Sprzęt"));
    return SerwisHooks.EdytujSprzet(*this);
}

bool TSprzet::EdytujDozorTechniczny()
{
    if (!SerwisHooks.EdytujSprzetDT)
        FunkcjaNiedostepna(QStringLiteral("Dozór techniczny - Sprzęt"));
    return SerwisHooks.EdytujSprzetDT(*this);
}

void TSprzet::SaveToStream(TwoxStream& stream) const
{
    T_Sprzet::SaveToStream(stream);
    // The owner is written straight after the fields of the base class, and LoadFromStream reads
    // it at the same place. A change to one of the two methods needs the same change in the other.
    WriteDane(stream, Wlasciciel());
}

void TSprzet::LoadFromStream(TwoxStream& stream)
{
    T_Sprzet::LoadFromStream(stream);
    stream.ReadDaneFields(*Wlasciciel());
    policzone_ = false;
}

void TSprzet::Changed()
{
    T_Sprzet::Changed();
    // Clears the count together with any change of the record, so the next question about its
    // orders scans the files again.
    policzone_ = false;
}

TIndeks* TSprzet::BuildIndeks()
{
    TIndeks* ix = T_Sprzet::BuildIndeks();
    ix->Numer = NumerSeryjny();
    ix->Tytul = JoinScalarValues({Nazwa(), Marka(), Model()});
    ix->Kwota = Wartosc();
    return ix;
}

QString TSprzet::GetNazwaObiektu()
{
    return JoinScalarValues({QStringLiteral("Sprzęt"), Nazwa(), Marka(), Model(), NumerSeryjny()});
}

void TSprzet::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Sprzet::FillPlaceholders(s);
    TwoxWzorce::DodajPolaDanych(Wlasciciel(), QStringLiteral("WŁAŚCICIEL"), s);
    auto pole = [&s](const char* nazwa, const QString& wartosc) { s.Add(QString::fromUtf8(nazwa) + QLatin1Char('=') + wartosc); };
    // The entry is added only for archived equipment; for the rest there is no ARCHIWALNY entry at
    // all, not one with an empty value. The fields below are added even when they are empty.
    if (Archiwalny())
        pole("ARCHIWALNY", QStringLiteral("TAK"));
    pole("NAZWA", Nazwa());
    pole("SN", NumerSeryjny());
    pole("GWARANT", Gwarant());
    pole("NR-KARTY-GWARANCYJNEJ", NrKartyGwarancyjnej());
    pole("MARKA", Marka());
    pole("MODEL", Model());
    pole("TYP", Typ());
    pole("UWAGI", Uwagi());
    pole("MECHANIK", Mechanik());
    pole("INFO", InfoWewnetrzne());
    pole("GWARANCJA-DO", srData(GwarancjaDo()));
    pole("WARTOŚĆ", MoneyText(true, Wartosc()));
}

// ---- Service order: construction ----

TSerwis::TSerwis(int mode, TwoxSimpleObject* owner) : T_Serwis(mode, owner)
{
    // The lists are created before any field is set and the rest of the class uses them without a
    // null test, for example in DodajLinie and SaveToStream. Whatever replaces a list must leave a
    // valid one behind.
    czesci_ = new TwoxInnerList(this);
    uslugi_ = new TwoxInnerList(this);
    inne_ = new TwoxInnerList(this);
    // Settings that cannot be read end the construction; the lists made above go with it.
    try {
        BezZmian([&] {
            SetCenyBrutto(Ustawienia() && Ustawienia()->GetBool(235));
            // The whole part of a date value is the day and the fraction is the time, so
            // std::floor keeps the bare day. The time of the report is the exception and keeps its
            // hour.
            SetDataZlecenia(std::floor(Date()));
            SetTerminWykonania(std::floor(Date()));
            SetDataGodzinaZgloszenia(Now());
        });
    } catch (...) {
        // C++ does not run the destructor of an object whose constructor throws, so the lists have
        // to be deleted by hand here. They are still empty at this point, so there are no lines to
        // free.
        delete czesci_;
        delete uslugi_;
        delete inne_;
        throw;
    }
}

TSerwis::~TSerwis()
{
    // The lines belong to the order; a list frees none of its items itself.
    for (TWoxList* l : {czesci_, uslugi_, inne_}) {
        l->FreeAll();
        delete l;
    }
}

TCechyDokumentu TSerwis::CechyDlaPozycji() const
{
    TCechyDokumentu c;
    // Passes the price mode on to the lines, so they know whether their prices are gross or net.
    // It is read from the order at each call, so a later change of CenyBrutto is picked up.
    c.WgCenBrutto = CenyBrutto();
    return c;
}

TSerwis* TSerwis::CreateDlaSprzetu(TSprzet* sprzet)
{
    auto* z = new TSerwis();
    z->SetSprzet(sprzet);
    return z;
}

TSerwis* TSerwis::CreateKopia(TSerwis* zrodlo)
{
    // AbortMsg must not return, because the source is used without another test further down.
    if (!zrodlo)
        AbortMsg();
    auto z = std::make_unique<TSerwis>();
    z->CopyDaneFrom(zrodlo);
    z->Lock();
    // The copy keeps the length of the job, not its old deadline. An order taken on day 100 and
    // due on day 107, copied on day 200, becomes due on day 207. Both old dates are read from the
    // source, so changes made to the copy do not disturb the result.
    z->SetTerminWykonania(std::floor(Date()) + (zrodlo->TerminWykonania() - zrodlo->DataZlecenia()));
    z->SetDataZlecenia(std::floor(Date()));
    // From here on the copy sheds what belongs to the source alone: its number, its invoice, its
    // payment and its finished state. A GUID_Faktury left behind would be a link to an invoice
    // made for another order. A new field that records a sale or a payment needs clearing here
    // too.
    z->SetNumer(QString());
    z->Set_DataFaktury(0);
    z->Set_TerminZaplaty(0);
    z->Set_DataZaplaty(0);
    z->Set_NumerFaktury(QString());
    z->SetGUID_Faktury(QString());
    z->Set_Zaplacone(false);
    z->SetZakonczone(false);
    z->SetWystawionoFakture(false);
    z->Unlock();
    // The cached pointers are dropped so that the first use finds the objects again from the GUIDs
    // the copy now holds.
    z->faktura_ = nullptr;
    z->sprzet_ = nullptr;
    return z.release();
}

// ---- Lines and totals ----

void TSerwis::DodajLinie(TTowar* linia) { (linia->Usluga() ? uslugi_ : czesci_)->Add(linia); }

// Built anew on each call from the current list pointers, price mode and discount. Loading can
// replace the list objects, so the result should be used at once and not stored.
PozycjeZlecenia::Listy TSerwis::listy() const { return {{czesci_, uslugi_, inne_}, CenyBrutto(), _RabatProcent()}; }

int TSerwis::IlePozycji() const { return listy().Ile(); }

// One index runs over all three lists, from 0 to IlePozycji() - 1, which is how UtworzFakture
// walks through the lines.
TTowar* TSerwis::Pozycja(int index) const { return listy().Pozycja(index, Numer()); }

bool TSerwis::JednaStawkaVAT() const
{
    // Tests for the rate of 23 and not merely for equal rates: lines all at 8 give false. This
    // matches UtworzFakture, which puts 23 on the single line of a one-line invoice. Empty lists
    // give true, so the caller has to check separately that there is something to invoice.
    for (TWoxList* l : {czesci_, uslugi_})
        for (int i = 0; i < Ile(l); ++i)
            if (TTowar* t = Linia(l, i); t && t->StawkaVAT() != Currency::fromInt(23))
                return false;
    return true;
}

bool TSerwis::PasujeDoRodzaju(int rodzaj) const
{
    // 1 selects open orders, 2 finished, 3 paid and 4 unpaid. Any other value, including the 0
    // passed by WczytajZleceniaSprzetu, lets every order through. Paid is the computed
    // Zaplacone(), so a paid invoice counts even when the order's own mark is not set.
    switch (rodzaj) {
    case 1: return !Zakonczone();
    case 2: return Zakonczone();
    case 3: return Zaplacone();
    case 4: return !Zaplacone();
    default: return true;
    }
}

// The sum of one list takes the discount into account but is not told the price mode, so it stays
// in whichever mode the prices were entered. For an amount that must be net or gross use SumaNetto
// or SumaBrutto, which do receive CenyBrutto().
Currency TSerwis::SumaCzesci() const { return PozycjeZlecenia::SumaListy(czesci_, _RabatProcent()); }
Currency TSerwis::SumaUslug() const { return PozycjeZlecenia::SumaListy(uslugi_, _RabatProcent()); }
Currency TSerwis::SumaInnych() const { return PozycjeZlecenia::SumaListy(inne_, _RabatProcent()); }
Currency TSerwis::NettoPozycji(const TTowar& t) const { return listy().Netto(t); }
Currency TSerwis::BruttoPozycji(const TTowar& t) const { return listy().Brutto(t); }
Currency TSerwis::SumaNetto() const { return listy().SumaNetto(); }
Currency TSerwis::SumaBrutto() const { return listy().SumaBrutto(); }

QString TSerwis::OpisUslug() const { return srOpisListy(uslugi_); }
QString TSerwis::OpisCzesci() const { return srOpisListy(czesci_); }

bool TSerwis::MaPozycjeMagazynowe() const { return PozycjeZlecenia::MaMagazynowe(czesci_); }
bool TSerwis::MaPozycjezRabatem() const { return listy().ZRabatem(); }
bool TSerwis::MaPozycjezGTU() const { return listy().ZGTU(); }

// ---- Links ----

TDane* TSerwis::Klient() const { return dynamic_cast<TDane*>(const_cast<TSerwis*>(this)->GetOdbiorca()); }

void TSerwis::SetSprzet(TSprzet* s)
{
    sprzet_ = s;
    Lock();
    // Clearing the link removes only the GUID. The name, serial number and other details copied
    // earlier stay, so the order still says what was repaired. Each way out of the method has to
    // call Unlock to pair with the Lock above.
    if (!s) {
        SetGUID_sprzetu(QString());
        Unlock();
        return;
    }
    SetGUID_sprzetu(s->sGUID());
    // The fields that identify the equipment are overwritten without asking, because they must
    // describe the record just linked. Everything after them only fills gaps.
    SetNazwaSprzetu(s->Nazwa());
    SetNumerSeryjny(s->NumerSeryjny());
    SetMarka(s->Marka());
    SetModel(s->Model());
    SetTypSprzetu(s->Typ());
    // A client already entered is kept, since the person bringing the equipment in may not be its
    // registered owner.
    if (Klient()->Puste() && s->Wlasciciel())
        Klient()->CopyFrom(s->Wlasciciel());
    // Takes a getter and a setter of the same field and writes the value only when the field is
    // empty, so notes or a mechanic typed into the order survive the choice of equipment.
    auto tekst = [](QString (T_Serwis::*get)() const, void (T_Serwis::*set)(const QString&), T_Serwis* z,
                    const QString& v) {
        if ((z->*get)().isEmpty())
            (z->*set)(v);
    };
    tekst(&T_Serwis::Uwagi, &T_Serwis::SetUwagi, this, s->Uwagi());
    tekst(&T_Serwis::Mechanik, &T_Serwis::SetMechanik, this, s->Mechanik());
    tekst(&T_Serwis::InfoWewnetrzne, &T_Serwis::SetInfoWewnetrzne, this, s->InfoWewnetrzne());
    tekst(&T_Serwis::Zalaczniki, &T_Serwis::SetZalaczniki, this, s->Zalaczniki());
    tekst(&T_Serwis::Gwarant, &T_Serwis::SetGwarant, this, s->Gwarant());
    tekst(&T_Serwis::NrKartyGwarancyjnej, &T_Serwis::SetNrKartyGwarancyjnej, this, s->NrKartyGwarancyjnej());
    if (!GwarancjaDo())
        SetGwarancjaDo(s->GwarancjaDo());
    if (WartoscSprzetu().isZero())
        SetWartoscSprzetu(s->Wartosc());
    Unlock();
}

TSprzet* TSerwis::GetSprzet() const
{
    if (sprzet_ && sprzet_->sGUID().compare(GUID_sprzetu(), Qt::CaseInsensitive) == 0
        && BazaSprzetow()->IndexOf(sprzet_) >= 0)
        return sprzet_;
    sprzet_ = nullptr;
    if (GUID_sprzetu().isEmpty())
        return nullptr;
    // The GUID is the real link and the pointer only spares this scan. When nothing matches the
    // pointer stays null, so the next call searches again and finds equipment added in the
    // meantime.
    TBazaX1* b = BazaSprzetow();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* s = dynamic_cast<TSprzet*>(b->GetItem(i));
            s && s->sGUID().compare(GUID_sprzetu(), Qt::CaseInsensitive) == 0) {
            sprzet_ = s;
            break;
        }
    return sprzet_;
}

TSprzet* TSerwis::DodajSprzetDoBazy()
{
    if (NumerSeryjny().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Musisz podać numer seryjny, aby móc dodać sprzęt do bazy!")});
    auto s = std::make_unique<TSprzet>();
    s->Lock();
    if (Klient())
        s->Wlasciciel()->CopyFrom(Klient());
    s->SetNazwa(NazwaSprzetu());
    s->SetNumerSeryjny(NumerSeryjny());
    s->SetGwarant(Gwarant());
    s->SetNrKartyGwarancyjnej(NrKartyGwarancyjnej());
    s->SetMarka(Marka());
    s->SetModel(Model());
    s->SetTyp(TypSprzetu());
    s->SetUwagi(Uwagi());
    s->SetMechanik(Mechanik());
    s->SetInfoWewnetrzne(InfoWewnetrzne());
    s->SetZalaczniki(Zalaczniki());
    s->SetGwarancjaDo(GwarancjaDo());
    s->SetWartosc(WartoscSprzetu());
    s->Unlock();
    // The serial number is the key that keeps equipment from being entered twice. On a match the
    // existing record is returned after a message, the object prepared above is discarded, and the
    // order's own link is left as it was.
    if (TSprzet* jest = ZnajdzSprzetPoNumerze(NumerSeryjny())) {
        MsgInfoJoin({QStringLiteral("Sprzęt o takim numerze seryjnym już istnieje w bazie, nie można dodać!"), srCrlf,
                     jest->GetZnacznikText()});
        return jest;
    }
    TSprzet* nowy = s.release();
    BazaSprzetow()->AddItem(nowy);
    // The link is set directly and not through SetSprzet, as the details were just copied from
    // this order and need no copying back.
    SetGUID_sprzetu(nowy->sGUID());
    sprzet_ = nowy;
    return nowy;
}

TFaktura* TSerwis::GetFaktura() const
{
    // the cache is checked against the store: a deleted invoice is never handed out
    if (!WystawionoFakture() || GUID_Faktury().isEmpty()) {
        faktura_ = nullptr;
        return nullptr;
    }
    if (!faktura_ || faktura_->sGUID().compare(GUID_Faktury(), Qt::CaseInsensitive) != 0
        || BazaFaktur()->ZnajdzWgGUID(GUID_Faktury()) != faktura_)
        faktura_ = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(GUID_Faktury()));
    return faktura_;
}

// ---- Computed values ----

QString TSerwis::OpisSprzetu() const
{
    TSprzet* s = GetSprzet();
    return s ? s->OpisSprzetu() : QString();
}

QString TSerwis::Status() const
{
    // A status entered by hand outranks everything computed below and is shown in capitals, which
    // sets it apart from the computed ones in small letters.
    if (!_Status().isEmpty())
        return _Status().toUpper();
    // Whole days are compared: an order due tomorrow is "przyszłe", while one due today or overdue
    // is "otwarte".
    const QString a = std::floor(Date()) < std::floor(TerminWykonania()) ? QStringLiteral("przyszłe") : QStringLiteral("otwarte");
    const QString b = Zakonczone() ? QStringLiteral("zakończone") : a;
    const bool jest = JestFaktura();
    const bool zaplacone = Zaplacone();
    // An unpaid invoice hides the finished state, so a finished, invoiced and unpaid order reads
    // just "faktura". Once the invoice is paid the order reads "zakończone" with "rozliczone". A
    // finished order paid without an invoice reads "zakończone" with "zapłacone".
    const QString c = jest && !zaplacone ? QStringLiteral("faktura") : b;
    return JoinScalarValues({c, jest && zaplacone ? QStringLiteral("rozliczone") : QString(),
                             !jest && zaplacone ? QStringLiteral("zapłacone") : QString()});
}

// This and the next four accessors follow the same rule: the linked invoice has the say while it
// can be found, so later changes to it show at once. Otherwise the order's stored values are used;
// WystawFakture writes the number, the issue date and the due date there.
QString TSerwis::NumerFaktury() const { TFaktura* f = GetFaktura(); return f ? f->Numer() : _NumerFaktury(); }
TDateTime TSerwis::DataFaktury() const { TFaktura* f = GetFaktura(); return f ? f->DataWystawienia() : _DataFaktury(); }
TDateTime TSerwis::TerminZaplaty() const { TFaktura* f = GetFaktura(); return f ? f->TerminPlatnosci() : _TerminZaplaty(); }
TDateTime TSerwis::DataZaplaty() const { TFaktura* f = GetFaktura(); return f ? f->DataZaplaty() : _DataZaplaty(); }
Currency TSerwis::KwotaFaktury() const { TFaktura* f = GetFaktura(); return f ? f->Brutto() : _KwotaFaktury(); }

bool TSerwis::Zaplacone() const
{
    // The order's own mark is tested first, so payment can be recorded without an invoice and a
    // marked order needs no search for one.
    if (_Zaplacone())
        return true;
    TFaktura* f = GetFaktura();
    return f && f->Zaplacono();
}

QString TSerwis::OpisDanychSprzetu() const
{
    return JoinValues(QStringLiteral(" · "), {NazwaSprzetu(), TypSprzetu(), Marka(), Model(), NumerSeryjny()});
}

QString TSerwis::OpisZlecenia() const
{
    QString s = JoinScalarValues({Awaria(), DoWykonania()}, QStringLiteral(" · "));
    s.replace(QStringLiteral(",  · "), QStringLiteral(" · "));
    // The pair CR LF is replaced first, so that a Windows line break becomes one space. Replacing
    // the single characters first would leave two.
    s.replace(srCrlf, QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s.trimmed();
}

// ---- Finishing, invoicing ----

bool TSerwis::Zakoncz()
{
    // Both refusals come before the question, so the user is not asked about something that cannot
    // be done. Declining returns false and leaves the order untouched.
    if (Zakonczone())
        MsgErrorAbortJoin({QStringLiteral("To zlecenie jest już zakończone!")});
    if (CzekaNaCzesci())
        MsgErrorAbortJoin({QStringLiteral("To zlecenie oczekuje na dostawę części!")});
    if (!MsgAsk(QStringLiteral("Czy zakończyć to zlecenie?")))
        return false;
    Lock();
    SetZakonczone(true);
    SetDataWykonania(std::floor(Date()));
    Unlock();
    return true;
}

TFaktura* TSerwis::UtworzFakture(bool numerowana)
{
    // The invoice is held by a unique_ptr until the end, so an exception while it is being filled
    // frees it. The caller receives ownership through release().
    auto f = std::make_unique<TFaktura>();
    f->Lock();
    f->SetMaBycKSEF(MaBycKSEF());
    // Taking the next number is left to the caller's choice: WystawFakture passes false and so
    // opens the editor with an invoice that has not been given a number here.
    if (numerowana)
        f->SetNumer(f->KolejnyNumer());
    f->SetGUID_Zlecenia(sGUID());
    f->SetDoDokumentu(Numer());
    f->SetWgCenBrutto(CenyBrutto());
    // A one-line invoice carries the discounted sum as its price: the discount is given once.
    f->SetGlobalnyRabatProc(Fakturuj1poz() ? Currency() : _RabatProcent());
    if (Klient())
        f->Nabywca()->CopyFrom(Klient());
    QStringList opis;
    // Empty values are left out, so the extra description holds only lines with content, each in
    // the form name=value, for example "Marka=Bosch".
    auto linia = [&opis](const char* nazwa, const QString& v) {
        if (!v.isEmpty())
            opis << QString::fromUtf8(nazwa) + QLatin1Char('=') + v;
    };
    linia("NazwaSprzetu", NazwaSprzetu());
    linia("Marka", Marka());
    linia("Model", Model());
    linia("Typ", TypSprzetu());
    linia("SN", NumerSeryjny());
    linia("Numer zlecenia", Numer());
    linia("Data zlecenia", srDzien(DataZlecenia()));
    f->SetDodatkowyOpis(opis.join(srCrlf));
    if (Fakturuj1poz()) {
        // the order's own discounted total in its price mode, so the invoice's total is the order's
        const Currency cena = CenyBrutto() ? SumaBrutto() : SumaNetto();
        // Suppose the lines are worth 200 and the order's discount is 10 percent. The single line
        // then costs 180 and the invoice's own discount is zero; passing on the 10 percent as well
        // would bring it down to 162. The descriptions of labour and parts go along as text.
        std::unique_ptr<TTowarBazowy> jedna(TTowarBazowy::CreateZDanych(
            Faktura1poz(), Currency::fromInt(1), QStringLiteral("kpl"), cena, Currency::fromInt(23), QString(),
            JoinValues(QStringLiteral(", "), {OpisUslug(), OpisCzesci()}), Currency(), QString(), false));
        auto* t = new TTowar(0, f.get());
        t->CopyDaneFrom(jedna.get());
        f->DodajPozycje(t);
    } else {
        // The lines are copied through CreateBezMagazynu because the order's parts are already the
        // ones registered with the stock update; see ZarejestrujSerwis. Here the invoice gets
        // undiscounted prices and carries the order's discount as its global one.
        for (int i = 0; i < IlePozycji(); ++i)
            if (TTowar* t = Pozycja(i))
                f->DodajPozycje(TTowar::CreateBezMagazynu(*t, f.get()));
    }
    f->SetFormaPlatnosci(Przelewem() ? QStringLiteral("przelewem") : QStringLiteral("gotówką"));
    f->SetTerminPlatnosci(TerminZaplaty());
    f->Unlock();
    return f.release();
}

bool TSerwis::WystawFakture()
{
    // An order still open is offered for finishing first. The flag is read again afterwards, and a
    // user who declines ends the whole operation. An order finished here stays finished even if
    // the invoice is given up later.
    if (!Zakonczone()) {
        Zakoncz();
        if (!Zakonczone())
            AbortMsg();
    }
    if (WystawionoFakture())
        MsgErrorAbortJoin({QStringLiteral("Już była faktura do tego zlecenia!")});
    if (Ile(czesci_) == 0 && Ile(uslugi_) == 0)
        MsgErrorAbortJoin({QStringLiteral("Zlecenie nie ma żadnych części ani usług. Uzupełnij rozliczenie zlecenia!")});
    if (Fakturuj1poz() && !JednaStawkaVAT())
        MsgErrorAbortJoin({QStringLiteral("Nie można zafakturować zlecenia"), Numer(), QStringLiteral("jednopozycyjnie."), srCrlf,
                           QStringLiteral("Wszystkie pozycje muszą być w jednej stawce VAT.")});
    // The question appears only for an invoice with separate lines, as those may need GTU codes. A
    // one-line invoice goes on to the editor without it.
    if (!Fakturuj1poz()
        && !MsgAskJoin({QStringLiteral("Czy wystawić fakturę?"), srCrlf,
                        QStringLiteral("Nie włączyłeś opcji fakturowania jako jednopozycyjna usługa kompleksowa."), srCrlf,
                        QStringLiteral("W przypadku fakturowania wielopozycyjnego może być konieczne oznakowanie faktury "
                                       "w rejestrze kodami GTU.")}))
        AbortMsg();
    TFaktura* f = UtworzFakture(false);
    // Edited first; then the invoice and the order's mark are one unit (the store says why
    // neither was kept).
    if (!f->Edytuj()) {
        delete f;
        return false;
    }
    // Opened only after the editor has closed, so the transaction does not stay open while the
    // user is typing. Leaving before Zatwierdz means the unit is not confirmed.
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaFaktur(), f, true))
        return false;
    // The values are taken from the invoice after the store has accepted it, so they include what
    // the user changed in the editor. GetFaktura needs both WystawionoFakture and the GUID; with
    // one of them missing the order would appear to have no invoice.
    Lock();
    SetWystawionoFakture(true);
    Set_DataFaktury(f->DataWystawienia());
    Set_NumerFaktury(f->Numer());
    Set_TerminZaplaty(f->TerminPlatnosci());
    SetGUID_Faktury(f->sGUID());
    Unlock();
    faktura_ = nullptr;
    return zapis.Zatwierdz();
}

// ---- Printing ----

bool TSerwis::WybierzWzorzecWydruku()
{
    // The template is made available before the search, so the pattern below has at least the
    // shipped file to find.
    PozycjeZlecenia::ZapewnijWzorzec(QStringLiteral("serwis_wzorzec_zlecenie.wox"));
    // the user may keep variants of their own beside the shipped template
    return DrukujZWzorca(QStringLiteral("serwis_wzorzec_zlecenie*.wox"));
}

bool TSerwis::DrukujKrotkieZlecenie()
{
    PozycjeZlecenia::ZapewnijWzorzec(QStringLiteral("serwis_wzorzec_krotkie_zlecenie.wox"));
    // The pattern differs from that of the full order before its first wildcard, so neither print
    // offers the other's templates.
    return DrukujZWzorca(QStringLiteral("serwis_wzorzec_krotkie_zlecenie*.wox"));
}

bool TSerwis::DrukujDossier()
{
    PozycjeZlecenia::ZapewnijWzorzec(QStringLiteral("serwis_wzorzec_dossier_zlecenia.wox"));
    return DrukujZWzorca(QStringLiteral("serwis_wzorzec_dossier_zlecenia*.wox"));
}

bool TSerwis::DrukujGwarancje()
{
    if (!UdzielonoGwarancji())
        MsgErrorAbortJoin({QStringLiteral("Nie udzielono gwarancji na tę usługę serwisową!")});
    if (!GwarancjaDo())
        MsgErrorAbortJoin({QStringLiteral("Nie podano terminu gwarancji!")});
    PozycjeZlecenia::ZapewnijWzorzec(QStringLiteral("serwis_wzorzec_gwarancja.wox"));
    // The name is given without a wildcard, unlike in the other prints, so only this one template
    // is used for the guarantee.
    return DrukujZWzorca(QStringLiteral("serwis_wzorzec_gwarancja.wox"));
}

void TSerwis::PokazHistorieSprzetu()
{
    // The equipment is sought by the serial number typed into the order and not by the GUID link,
    // so the history also opens for an order that was never linked. With no match nothing happens
    // and no message appears.
    TSprzet* s = ZnajdzSprzetPoNumerze(NumerSeryjny());
    if (!s)
        return;
    if (!SerwisHooks.HistoriaSprzetu)
        FunkcjaNiedostepna(QStringLiteral("Historia sprzętu"));
    SerwisHooks.HistoriaSprzetu(s);
}

void TSerwis::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Serwis::FillPlaceholders(s);
    auto pole = [&s](const char* nazwa, const QString& wartosc) { s.Add(QString::fromUtf8(nazwa) + QLatin1Char('=') + wartosc); };
    // Adds the entry only when the condition holds. A false flag leaves no entry at all, so a
    // template must not expect a value for "no".
    auto tak = [&pole](bool warunek, const char* nazwa) {
        if (warunek)
            pole(nazwa, QStringLiteral("TAK"));
    };
    const QString ceny = CenyBrutto() ? QStringLiteral("CENY-BRUTTO") : QStringLiteral("CENY-NETTO");
    if (Gwarancyjna()) {
        pole("GWARANCYJNA", QStringLiteral("TAK"));
        // The kind is put together from what is known: a guarantor "ABC" and card 15 give
        // "gwarancyjna (ABC) #15", and with neither it is just "gwarancyjna". The paid variant
        // below adds the price limits in the same way, leaving out zero amounts.
        QString r = QStringLiteral("gwarancyjna");
        if (!Gwarant().isEmpty())
            r += QStringLiteral(" (") + Gwarant() + QLatin1Char(')');
        if (!NrKartyGwarancyjnej().isEmpty())
            r += QStringLiteral(" #") + NrKartyGwarancyjnej();
        pole("RODZAJ", r);
    } else {
        pole("ODPŁATNA", QStringLiteral("TAK"));
        QString r = QStringLiteral("odpłatna");
        if (!SzacunkowaCena().isZero())
            r += QStringLiteral(", szacunkowa wycena: ") + MoneyText(true, SzacunkowaCena());
        if (!MaksymalnaCena().isZero())
            r += QStringLiteral(", maksymalny koszt: ") + MoneyText(true, MaksymalnaCena());
        pole("RODZAJ", r);
    }
    pole("SPRZET", OpisDanychSprzetu());
    tak(MoznaWykonacNieZgloszone(), "MOŻNA-WYKONAĆ-NIE-ZGŁOSZONE");
    TwoxWzorce::DodajPolaDanych(Klient(), QStringLiteral("KLIENT"), s);
    if (WspolneUslugi().WlasnaFirma)
        TwoxWzorce::DodajPolaDanych(dynamic_cast<const TDane*>(WspolneUslugi().WlasnaFirma()), QStringLiteral("SERWIS"), s);
    pole("NUMER", Numer());
    pole("DATA-ZLECENIA", srData(DataZlecenia()));
    pole("TERMIN-WYKONANIA", srData(TerminWykonania()));
    pole("DATA-WYKONANIA", srData(DataWykonania()));
    pole("NAZWA", NazwaSprzetu());
    pole("MARKA", Marka());
    pole("MODEL", Model());
    pole("NRSERYJNY", NumerSeryjny());
    pole("WARTOŚĆ", WartoscSprzetu().isZero() ? QString() : MoneyText(true, WartoscSprzetu()));
    pole("AWARIA", Awaria());
    pole("UWAGI", Uwagi());
    pole("DOWYKONANIA", DoWykonania());
    pole("KOSZT-SZACUNKOWY", SzacunkowaCena().isZero() ? QString() : MoneyText(true, SzacunkowaCena()));
    pole("KOSZT-MAKSYMALNY", MaksymalnaCena().isZero() ? QString() : MoneyText(true, MaksymalnaCena()));
    tak(Ile(czesci_) > 0, "CZĘŚCI");
    tak(Ile(uslugi_) > 0, "CZYNNOŚCI");
    pole("CZĘŚCI-SUMA", MoneyText(true, SumaCzesci()));
    pole("CZYNNOŚCI-SUMA", MoneyText(true, SumaUslug()));
    // Adds up all three lists in the price mode of the order, so the other costs are included here
    // although they have no sum field of their own. The converted totals are in KOSZT-NETTO and
    // KOSZT-BRUTTO.
    pole("KOSZT", MoneyText(true, SumaCzesci() + SumaUslug() + SumaInnych()));
    tak(Zakonczone(), "ZAKOŃCZONE");
    tak(Przelewem(), "PRZELEWEM");
    tak(Zaplacone(), "ZAPŁACONE");
    tak(CzekaNaCzesci(), "CZEKA-NA-CZĘŚCI");
    tak(WystawionoFakture(), "WYSTAWIONO-FAKTURĘ");
    // Here the mode decides the name of the field and not its value: exactly one of CENY-BRUTTO
    // and CENY-NETTO is added.
    s.Add(ceny + QStringLiteral("=TAK"));
    pole("NUMER-FAKTURY", NumerFaktury());
    if (DataFaktury())
        pole("DATA-FAKTURY", srData(DataFaktury()));
    if (TerminZaplaty())
        pole("TERMIN-ZAPŁATY", srData(TerminZaplaty()));
    if (DataZaplaty())
        pole("DATA-ZAPŁATY", srData(DataZaplaty()));
    pole("KWOTA-FAKTURY", KwotaFaktury().isZero() ? QString() : MoneyText(true, KwotaFaktury()));
    if (!_RabatProcent().isZero())
        pole("RABAT-PROCENT", FormatAmount(_RabatProcent(), 2, false));
    pole("MECHANIK", Mechanik());
    pole("GWARANT", Gwarant());
    pole("NR-KARTY-GWARANCYJNEJ", NrKartyGwarancyjnej());
    pole("TYP", TypSprzetu());
    tak(UdzielonoGwarancji(), "GWARANCJA");
    pole("GWARANCJA-DO", srData(GwarancjaDo()));
    pole("KOSZT-NETTO", MoneyText(true, SumaNetto()));
    pole("KOSZT-BRUTTO", MoneyText(true, SumaBrutto()));
    tak(JestSprzetZastepczy(), "JEST-ZASTEPCZY");
    pole("ZASTEPCZY", SprzetZastepczy());
    // the online status page: the printed order is how the client gets its address and code
    pole("URL-ONLINE", URLOnline());
    pole("PIN", PIN());
    pole("DATA-ONLINE", srData(DataOnline()));
}

QString TSerwis::PrzetworzTekst(const QString& text)
{
    QString t = T_Serwis::PrzetworzTekst(text);
    // The base class handles the text first, and the rows for labour and parts are filled into its
    // result. Labour is passed before parts, the reverse of the order used elsewhere.
    PozycjeZlecenia::WypelnijWiersze(t, uslugi_, czesci_);
    return t;
}

void TSerwis::PrzeniesPrzebiegDoSprzetu()
{
    TSprzet* s = GetSprzet();
    if (!s)
        return;
    // GetSprzet ignores letter case when matching, so the link may differ from the record in case
    // alone. It is then rewritten in the record's own spelling.
    if (GUID_sprzetu() != s->sGUID())
        SetGUID_sprzetu(s->sGUID());
    // The reading can only go up: with 1200 on the equipment, an order showing 1150 changes
    // nothing. An equal reading is skipped too and leaves the older date in place.
    if (s->Przebieg() >= Przebieg())
        return;
    s->Lock();
    s->SetPrzebieg(Przebieg());
    s->SetPrzebiegZDnia(DataZlecenia());
    s->Unlock();
}

QString TSerwis::NastepnyNumer() { return KolejnyNumer(); }

// ---- Search ----

int TSerwis::WczytajZlecenia(TwoxTempList* lista, int rodzaj, const QString& tekst, TDateTime dataOd,
                             TDateTime dataDo, const QString& filtrNumeru, const QString& filtrMechanika,
                             TSprzet* sprzet)
{
    if (!lista)
        return 0;
    lista->Oproznij();
    TBazaX1* baza = BazaZlecenSerwisowych();
    auto pasuje = [&](TSerwis& z) {
        // The equipment is compared as an object, so an order matches when its GUID leads to this
        // very record. A null argument turns the condition off.
        if (sprzet && z.GetSprzet() != sprzet)
            return false;
        if (!z.PasujeDoRodzaju(rodzaj))
            return false;
        // Only whole days are compared, so both ends of the range are included: an order taken at
        // 15:30 on the last day still passes. A zero date leaves that end open.
        if (dataOd && std::floor(z.DataZlecenia()) < std::floor(dataOd))
            return false;
        if (dataDo && std::floor(z.DataZlecenia()) > std::floor(dataDo))
            return false;
        // The text may match either the order itself or its client's details; one of them is
        // enough. The number and mechanic filters below must both match in addition.
        if (!tekst.isEmpty() && !z.PasujeDoFiltra(tekst) && !(z.Klient() && MatchesDane(tekst, *z.Klient())))
            return false;
        return MatchesAllWords(filtrNumeru, z.Numer()) && MatchesAllWords(filtrMechanika, z.Mechanik());
    };
    auto skanuj = [&](TBazaX1* b) {
        for (int i = 0; b && i < b->Count(); ++i)
            if (auto* z = dynamic_cast<TSerwis*>(b->GetItem(i)); z && pasuje(*z))
                lista->Add(z);
    };
    // The yearly files are chosen by the year in their tag, which spares reading files outside the
    // range. The main store is searched last and regardless of the dates, since the condition on
    // each order still applies.
    for (const auto& plik : baza->PlikiDodatkowe())
        if (YearInRange(plik.Tag, dataOd, dataDo))
            skanuj(plik.Baza);
    skanuj(baza);
    return lista->Count();
}

int TSerwis::WczytajZleceniaWgFiltra(TwoxTempList* lista, int rodzaj, const QString& tekst, TDateTime dataOd,
                                     TDateTime dataDo, const QString& filtrNumeru, const QString& filtrMechanika)
{
    return WczytajZlecenia(lista, rodzaj, tekst, dataOd, dataDo, filtrNumeru, filtrMechanika, nullptr);
}

int TSerwis::WczytajZleceniaSprzetu(TwoxTempList* lista, TSprzet* sprzet, TDateTime dataOd, TDateTime dataDo)
{
    return WczytajZlecenia(lista, 0, QString(), dataOd, dataDo, QString(), QString(), sprzet);
}

// ---- Record slots ----

void TSerwis::SaveToStream(TwoxStream& stream) const
{
    T_Serwis::SaveToStream(stream);
    // The sequence is client, parts, labour, other costs and the reserved block. LoadFromStream
    // reads in exactly this sequence, and swapping two lists would turn parts into labour without
    // any error.
    WriteDane(stream, Klient());
    czesci_->SaveToStream(stream);
    uslugi_->SaveToStream(stream);
    inne_->SaveToStream(stream);
    stream.WriteReserved();
}

void TSerwis::LoadFromStream(TwoxStream& stream)
{
    T_Serwis::LoadFromStream(stream);
    stream.ReadDaneFields(*Klient());
    // The loop works on the addresses of the members because reading may put another list in their
    // place. The old lines are freed first, as a list does not free its items by itself, and a
    // missing list is replaced by an empty one to keep the members valid.
    for (TWoxList** l : {&czesci_, &uslugi_, &inne_}) {
        (*l)->FreeAll();
        WczytajListeWewnetrzna(*l, stream, this, ClassName());
        if (!*l)
            *l = new TwoxInnerList(this);
    }
    stream.ReadReserved();
    faktura_ = nullptr;
    sprzet_ = nullptr;
    // the costs of the old format become lines
    BezZmian([&] {
        // Each old amount is set to zero once its line exists, so the same cost is not turned into
        // a line twice. A stored cost of 150 for labour, for example, becomes one "Robocizna" line
        // priced at 150.
        if (!_KosztCzesci().isZero() && czesci_->Count() == 0) {
            czesci_->Add(srLiniaKosztu(this, QStringLiteral("Zużyte części"), _KosztCzesci(), false));
            Set_KosztCzesci(Currency());
        }
        if (!_KosztRobocizny().isZero()) {
            uslugi_->Add(srLiniaKosztu(this, QStringLiteral("Robocizna"), _KosztRobocizny(), true));
            Set_KosztRobocizny(Currency());
        }
        if (!_KosztDojazdu().isZero()) {
            uslugi_->Add(srLiniaKosztu(this, QStringLiteral("Dojazd"), _KosztDojazdu(), true));
            Set_KosztDojazdu(Currency());
        }
    });
}

TIndeks* TSerwis::BuildIndeks()
{
    TIndeks* ix = T_Serwis::BuildIndeks();
    ix->Numer = Numer();
    ix->Tytul = OpisZlecenia();
    ix->Data = DataZlecenia();
    ix->Termin = TerminWykonania();
    ix->Kwota = SumaCzesci() + SumaUslug();
    // The index refers to the order's own lists and does not copy them, so it depends on the order
    // that built it.
    ix->Set_items1(czesci_);
    ix->Set_items2(uslugi_);
    return ix;
}

void TSerwis::CopyDaneFrom(TWoxBaseObject* source)
{
    Lock();
    T_Serwis::CopyDaneFrom(source);
    // Copying an order onto itself is ruled out: each added line would lengthen the list being
    // read and the loop would not end. Lines are added to those already present, so the target is
    // expected to be empty.
    if (auto* z = dynamic_cast<TSerwis*>(source); z && z != this) {
        for (int i = 0; i < Ile(z->czesci_); ++i)
            if (TTowar* t = Linia(z->czesci_, i))
                czesci_->Add(TTowar::CreateZTowaru(*t, this));
        for (int i = 0; i < Ile(z->uslugi_); ++i)
            if (TTowar* t = Linia(z->uslugi_, i)) {
                TTowar* k = TTowar::CreateZTowaru(*t, this);
                // The service flag is set again on every labour copy, so the flag agrees with the
                // list the line is in, as DodajLinie assumes.
                k->SetUsluga(true);
                uslugi_->Add(k);
            }
    }
    Changed();
    Unlock();
}

void TSerwis::CheckCanDelete()
{
    T_Serwis::CheckCanDelete();
    // An order without parts or labour that is neither finished, invoiced nor linked to known
    // equipment is deleted without a question. One of these conditions is enough to require the
    // confirmation below.
    if (Ile(czesci_) == 0 && Ile(uslugi_) == 0 && !Zakonczone() && !WystawionoFakture() && !GetSprzet())
        return;
    if (!AskOrAbortJoin({QStringLiteral("Usuwanie zleceń o niezerowej wartości, które są powiązane ze sprzętem, "
                                        "zafakturowane lub zakończone - nie jest dozwolone.")},
                        QStringLiteral("Usuń mimo wszystko. Rozumiem, że powiązania zostaną utracone, a baza może "
                                       "wykazywać błędy.")))
        AbortMsg();
}

QString TSerwis::GetZnacznikText() const
{
    return JoinScalarValues({NazwaSprzetu(), TypSprzetu(), Marka(), Model(), srCrlf, Awaria(), srCrlf,
                             Klient() ? Klient()->Wizytowka(0) : QString()});
}

QString TSerwis::GetNazwaObiektu()
{
    return JoinScalarValues({QStringLiteral("Zlecenie serwisowe"), Numer(),
                             QString(QStringLiteral("(") + srDzien(DataZlecenia()) + QStringLiteral(")")),
                             NazwaSprzetu()});
}

bool TSerwis::EdytujProsto()
{
    if (!SerwisHooks.EdytujSerwis)
        FunkcjaNiedostepna(QStringLiteral("Zlecenie serwisowe"));
    return SerwisHooks.EdytujSerwis(*this);
}

TNumerowanie* TSerwis::GetNumerowanie()
{
    // The numbering scheme is found by this name, so service orders use the series registered as
    // "Serwis". Changing the name would tie them to another series.
    return NumerowanieWgRegID(QStringLiteral("Serwis"));
}
