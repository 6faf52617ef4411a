/*
 * Records cash entries and totals them into cash reports. An entry holds up to five partial
 * amounts and titles, converts its sum to złoty, and finds its desk, report and document from its
 * parent list or stored GUIDs, remembering the desk and document once found. A report gathers
 * entries from its own list and from its desk, where entries without a report GUID count towards
 * open reports. Its sums are computed on first request and kept until the results flag is cleared.
 * Closing must link the free entries first and set the closed flag afterwards, because a closed
 * report no longer sees them. Loading and saving must keep the same field order.
 */
#include "finance/woxKasa.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxSlownie.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxNumeracjaFaktur.h"
#include "finance/woxKasyX1.h"
#include "finance/woxListaWpisow.h"
#include "printing/woxPolaWzorca.h"
#include "registers/woxUzytkownik.h"
#include "registers/woxdef_Waluty.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

// Binds property names to numbered slots of the generic item. The numbers must agree with the
// accessors in the header: KwotaN(n) and TytulemN(n) use n directly as the slot, so parts 1 to 5
// have to stay in slots 1 to 5, and the rate in currency slot 7 is what _Kurs() reads.
WOX_DEFINE_CLASS(T_WpisKasowy,
    WOX_GENERIC_CURRENCY(Kwota1, 1),
    WOX_GENERIC_CURRENCY(Kwota2, 2),
    WOX_GENERIC_CURRENCY(Kwota3, 3),
    WOX_GENERIC_CURRENCY(Kwota4, 4),
    WOX_GENERIC_CURRENCY(Kwota5, 5),
    WOX_GENERIC_CURRENCY(_Kurs, 7),
    WOX_GENERIC_INTEGER(_Pozycja, 0),
    WOX_GENERIC_INTEGER(_Raport, 1),
    WOX_GENERIC_INTEGER(intWaluta, 2),
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(Tytulem1, 1),
    WOX_GENERIC_STRING(Tytulem2, 2),
    WOX_GENERIC_STRING(Tytulem3, 3),
    WOX_GENERIC_STRING(Tytulem4, 4),
    WOX_GENERIC_STRING(Tytulem5, 5),
    WOX_GENERIC_STRING(_PlanKasowy, 7),
    WOX_GENERIC_STRING(DoDokumentu, 8),
    WOX_GENERIC_STRING(KontoWn, 10),
    WOX_GENERIC_STRING(KontoMa, 11),
    WOX_GENERIC_STRING(GUID_Raportu, 12),
    WOX_GENERIC_STRING(GUID_Klonowany, 13),
    WOX_GENERIC_STRING(Tabela, 14),
    WOX_GENERIC_STRING(GUID_Lokalu, 15),
    WOX_GENERIC_STRING(GUID_Ucznia, 16),
    WOX_GENERIC_STRING(GUID_Umowy, 17),
    WOX_GENERIC_STRING(GUID_Faktury, 18),
    WOX_GENERIC_STRING(GUID_Delegacji, 19),
    WOX_GENERIC_DATE(Data, 1),
    WOX_GENERIC_DATE(DataKursu, 2),
    WOX_GENERIC_BOOL(Anulowany, 0),
    WOX_GENERIC_BOOL(_Blankietowy, 1),
    WOX_GENERIC_BOOL(Tymczasowy, 2))
WOX_DEFINE_CLASS(TWpisKasowy,
    WOX_PROP(Kwota, Kwota, SetKwota),
    WOX_PROP_RO(Wplaty, Wplaty),
    WOX_PROP_RO(Wyplaty, Wyplaty),
    WOX_PROP_RO(Kurs, Kurs),
    WOX_PROP_RO(NaZlote, NaZlote),
    WOX_PROP_RO(OpisRaportu, OpisRaportu),
    WOX_PROP_RO(OpisFaktury, OpisFaktury),
    WOX_PROP(Tytulem, Tytulem, SetTytulem),
    WOX_PROP_RO(Klonowany, Klonowany),
    WOX_PROP(Waluta, KodWaluty, SetKodWaluty),
    WOX_PROP_RO(Zloty, Zloty))
WOX_DEFINE_CLASS(TKP)
WOX_DEFINE_CLASS(TKW)
WOX_DEFINE_CLASS(T_exKP)
WOX_DEFINE_CLASS(T_exKW)
WOX_DEFINE_CLASS(T_RaportKasowy,
    WOX_GENERIC_DATE(DataOtwarcia, 1),
    WOX_GENERIC_DATE(DataZamkniecia, 2),
    WOX_GENERIC_CURRENCY(StanPoczatkowy, 1),
    WOX_GENERIC_STRING(Nazwa, 1),
    WOX_GENERIC_STRING(_Numer, 2),
    WOX_GENERIC_BOOL(Zamkniety, 1),
    WOX_GENERIC_INTEGER(__Numer, 0))
WOX_DEFINE_CLASS(TRaportKasowy,
    WOX_PROP(Numer, Numer, SetNumer),
    WOX_PROP_RO(Opis, Opis),
    WOX_PROP_RO(Status, Status),
    WOX_PROP_RO(StanKoncowy, StanKoncowy),
    WOX_PROP_RO(SumaWplat, SumaWplat),
    WOX_PROP_RO(SumaWyplat, SumaWyplat),
    WOX_PROP_RO(Saldo, Saldo),
    WOX_PROP_RO(Podsumowanie, Podsumowanie),
    WOX_PROP_RO(Ile, Ile),
    WOX_PROP_RO(IloscKP, IloscKP),
    WOX_PROP_RO(IloscKW, IloscKW))

TKasaHooks KasaHooks;

namespace {

const QString kasaCrlf = QStringLiteral("\r\n");
// Printed as a blank where an entry has no report, desk or account.
const QString kasaBrak = QStringLiteral("______");

// The stores where an entry looks for its document, in this order.
constexpr int kasaBazyDokumentow[] = {BazaFakturNumer, BazaZaliczekNumer, 103 /* ZakupyX3 */, 41 /* Koszty */};

// A zero date means "not set" and gives an empty text instead of a formatted day zero.
QString kasaDzien(TDateTime d) { return d != 0 ? DateTimeText(0, d) : QString(); }

void kasaDodaj(TCustomWoxStrings& s, const QString& klucz, const QString& wartosc)
{
    s.Add(klucz + QLatin1Char('=') + wartosc);
}

} // namespace

// ---- Entry ----

TWpisKasowy::TWpisKasowy(int mode, TwoxSimpleObject* owner) : T_WpisKasowy(mode, owner)
{
    BezZmian([&] { SetData(Date()); });
}

TWpisKasowy::~TWpisKasowy() = default;

// Picks the concrete class by inheritance, so a descendant gives its base kind: asking for T_exKW
// makes a TKW, and asking for T_exKP makes a TKP. A class that is neither gives the plain entry.
TWpisKasowy* TWpisKasowy::Nowy(const TwoxClass& klasa, int mode, TwoxSimpleObject* owner)
{
    if (klasa.InheritsFrom(&TKW::StaticClass()))
        return new TKW(mode, owner);
    if (klasa.InheritsFrom(&TKP::StaticClass()))
        return new TKP(mode, owner);
    return new TWpisKasowy(mode, owner);
}

// A zero date becomes today. The whole amount and title go into part 1, since SetKwota and
// SetTytulem clear the other parts.
TWpisKasowy* TWpisKasowy::CreateZDanymi(const TwoxClass& klasa, int mode, const TDane* dane, Currency kwota, TDateTime data,
                                         const QString& tytulem, TwoxSimpleObject* owner)
{
    TWpisKasowy* w = Nowy(klasa, mode, owner);
    w->BezZmian([&] {
        // Without party data the entry keeps the party it was constructed with.
        if (dane)
            w->SetOdbiorca(dane);
        w->SetTytulem(tytulem);
        w->SetData(data != 0 ? data : Date());
        w->SetKwota(kwota);
    });
    return w;
}

// The copy is dated today and takes the source's totals, not its parts: amounts of 100 and 20 in
// the source become a single Kwota1 of 120. GUID_Klonowany keeps the source's GUID, which is what
// Klonowany() tests.
TWpisKasowy* TWpisKasowy::CreateKlon(int mode, TWpisKasowy& zrodlo, TwoxSimpleObject* owner)
{
    TWpisKasowy* w = CreateZDanymi(zrodlo.ClassType(), mode, zrodlo.Dane(), zrodlo.Kwota(), Date(), zrodlo.Tytulem(), owner);
    const QString guid = zrodlo.sGUID();
    w->BezZmian([&] { w->SetGUID_Klonowany(guid); });
    return w;
}

TWpisKasowy* TWpisKasowy::CreateWRaporcie(const TwoxClass& klasa, int mode, TRaportKasowy* raport, TKasaX1* kasa,
                                           TwoxSimpleObject* owner)
{
    TWpisKasowy* w = Nowy(klasa, mode, owner);
    // The desk is set directly because the entry may not stand in any list yet. Raport() needs it
    // too: with no parent list it looks the report up by GUID in this desk.
    w->kasa_ = kasa;
    w->BezZmian([&] { w->PowiazZRaportem(raport); });
    return w;
}

// Null when the party object is not a TDane. Loading, saving and WpisPasuje dereference the
// result, so they rely on the party being one.
TDane* TWpisKasowy::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }

Currency TWpisKasowy::Kwota() const
{
    Currency suma;
    for (int n = 1; n <= 5; ++n)
        suma += KwotaN(n);
    return suma;
}

// Clears parts 2 to 5 so that Kwota(), which adds up all five, returns exactly v. With parts 100
// and 20, setting 50 leaves 50 and 0, not 70.
void TWpisKasowy::SetKwota(Currency v)
{
    SetKwotaN(1, v);
    for (int n = 2; n <= 5; ++n)
        SetKwotaN(n, Currency());
}

QString TWpisKasowy::Tytulem() const
{
    WoxValues v;
    for (int n = 1; n <= 5; ++n)
        v << TytulemN(n);
    return JoinScalarValues(v);
}

// Replaces the whole title in the same way: leftover parts 2 to 5 would otherwise be joined after
// the new text by Tytulem().
void TWpisKasowy::SetTytulem(const QString& v)
{
    SetTytulemN(1, v);
    for (int n = 2; n <= 5; ++n)
        SetTytulemN(n, QString());
}

TWaluta* TWpisKasowy::Waluta() const { return waluta_.Waluta(intWaluta()); }

QString TWpisKasowy::KodWaluty() const { return Waluta() ? Waluta()->Symbol : QString(); }

void TWpisKasowy::SetKodWaluty(const QString& kod)
{
    // Only a currency already read is replaced; the windows set the number.
    if (TWaluta* w = waluta_.Zmien(kod))
        SetintWaluta(w->Numer);
}

// A read that may write: for a foreign currency it fills the missing rate date and rate in the
// record itself, hence the const_cast. Later calls return the stored rate without asking the
// currency again.
Currency TWpisKasowy::Kurs() const
{
    if (Zloty())
        return Currency::fromInt(1);
    auto* ja = const_cast<TWpisKasowy*>(this);
    // The rate date is taken from the entry's date just once. Changing Data afterwards moves
    // neither the rate date nor a rate already stored.
    if (DataKursu() == 0)
        ja->SetDataKursu(Data());
    // Zero stands for "no rate yet", so a failed lookup is tried again on the next call.
    if (_Kurs().isZero())
        ja->Set_Kurs(Waluta()->GetKurs(DataKursu()));
    return _Kurs();
}

Currency TWpisKasowy::NaZlote() const
{
    if (Zloty())
        return Kwota();
    // When the currency record gives no rate, the general lookup for the entry's date is tried and
    // its result stored. The product below therefore reads _Kurs() afresh; 100 at a rate of 4.25
    // gives 425 złoty.
    if (Kurs().isZero())
        const_cast<TWpisKasowy*>(this)->Set_Kurs(KursWalutyNaDzien(intWaluta(), Data()));
    return RoundMoney(Kwota() * _Kurs());
}

// The plain entry is sorted by sign: a value of -50 gives 0 here and 50 in GetWyplaty. TKP and TKW
// override both methods and go by their class instead, whatever the sign.
Currency TWpisKasowy::GetWplaty() const
{
    const Currency z = NaZlote();
    return z > Currency() ? z : Currency();
}

Currency TWpisKasowy::GetWyplaty() const
{
    const Currency z = NaZlote();
    return z < Currency() ? -z : Currency();
}

// Payments come out negative: a TKW worth 200 złoty gives -200, a TKP worth 200 gives 200.
Currency TWpisKasowy::KwotaZeZnakiem() const
{
    return Is<TKW>() ? -Wyplaty() : Wplaty();
}

// The desk is either the parent list itself or, for an entry in a report's own list, the desk of
// the report owning that list. The first desk found is remembered, so later calls do not look at
// the parent again. Null when neither applies.
TKasaX1* TWpisKasowy::Kasa() const
{
    if (kasa_)
        return kasa_;
    if (auto* k = dynamic_cast<TKasaX1*>(ParentList()))
        kasa_ = k;
    else if (auto* lista = ParentList())
        if (auto* r = dynamic_cast<TRaportKasowy*>(lista->OwnerObject()))
            kasa_ = r->Kasa();
    return kasa_;
}

// The report whose own list holds the entry wins over the stored GUID. Otherwise the GUID is
// looked up in the entry's desk, so without a desk the result is null even when a GUID is set.
TRaportKasowy* TWpisKasowy::Raport() const
{
    if (auto* lista = ParentList())
        if (auto* r = dynamic_cast<TRaportKasowy*>(lista->OwnerObject()))
            return r;
    const QString guid = GUID_Raportu();
    if (guid.isEmpty())
        return nullptr;
    TKasaX1* k = Kasa();
    return k ? dynamic_cast<TRaportKasowy*>(k->ZnajdzWgGUIDW(guid, nullptr, false)) : nullptr;
}

// Searches the document stores in the order of kasaBazyDokumentow and keeps the first match. The
// GUID is tested before the remembered pointer, so clearing the GUID hides the document at once.
TFaktura* TWpisKasowy::Dokument() const
{
    const QString guid = GUID_Faktury();
    if (guid.isEmpty() || dokumentNieznaleziony_)
        return nullptr;
    if (dokument_)
        return dokument_;
    for (int numer : kasaBazyDokumentow)
        if (TBazaX1* baza = ZnajdzBazeWgNumeru(numer))
            if (auto* f = dynamic_cast<TFaktura*>(baza->ZnajdzWgGUIDW(guid, &TFaktura::StaticClass(), true))) {
                dokument_ = f;
                return f;
            }
    // A failed search is remembered too, so repeated calls do not go through the stores again.
    // Linking a document or loading the record resets this.
    dokumentNieznaleziony_ = true;
    return nullptr;
}

// The document's number and party overwrite the entry's, while title, amount and date are filled
// only when still empty: an entry of 50 linked to a document with 120 to pay stays at 50. Passing
// nullptr clears the GUID and leaves the number, party and amount as they are.
void TWpisKasowy::PowiazZDokumentem(TFaktura* dokument)
{
    // Remembering the given document spares Dokument() a search, and dropping the failed-search
    // mark lets the new link be seen.
    dokument_ = dokument;
    dokumentNieznaleziony_ = false;
    Lock();
    try {
        if (!dokument) {
            SetGUID_Faktury(QString());
        } else {
            SetGUID_Faktury(dokument->sGUID());
            SetNumer(dokument->Numer());
            SetOdbiorca(dokument->GetOdbiorca());
            if (Tytulem().isEmpty())
                SetTytulem(dokument->Skrot());
            if (Kwota().isZero())
                SetKwota(dokument->DoZaplaty());
            if (Data() == 0)
                SetData(Date());
        }
    } catch (...) {
        // Every Lock needs its Unlock, so an exception from a setter releases it before passing
        // on.
        Unlock();
        throw;
    }
    Unlock();
}

void TWpisKasowy::PowiazZRaportem(TRaportKasowy* raport) { SetGUID_Raportu(raport ? raport->sGUID() : QString()); }

void TWpisKasowy::PowiazZUczniem(TWoxCommonObject* uczen)
{
    SetGUID_Ucznia(uczen ? uczen->sGUID() : QString());
    // Clearing the link leaves the party in place; only a given record replaces it. The contract
    // and trip links work the same way.
    if (uczen)
        SetOdbiorca(uczen->GetOdbiorca());
}

void TWpisKasowy::PowiazZUmowa(TWoxCommonObject* umowa)
{
    SetGUID_Umowy(umowa ? umowa->sGUID() : QString());
    if (umowa)
        SetOdbiorca(umowa->GetOdbiorca());
}

void TWpisKasowy::PowiazZDelegacja(TWoxCommonObject* delegacja)
{
    SetGUID_Delegacji(delegacja ? delegacja->sGUID() : QString());
    if (delegacja)
        SetOdbiorca(delegacja->GetOdbiorca());
}

QString TWpisKasowy::OpisRaportu() const
{
    TRaportKasowy* r = Raport();
    return r ? JoinValues(QStringLiteral(" · "), {r->Nazwa(), r->Numer()}) : QString();
}

// Without a linked document that can be found, the text typed into DoDokumentu is shown instead.
QString TWpisKasowy::OpisFaktury() const
{
    TFaktura* f = Dokument();
    return f ? f->Numer() : DoDokumentu();
}

// Reads in the order SaveToStream writes: the item's fields, the sender, the party.
void TWpisKasowy::LoadFromStream(TwoxStream& stream)
{
    T_WpisKasowy::LoadFromStream(stream);
    // The sender's fields are read only to move the stream on to the party, then dropped.
    TDane nadawca;
    stream.ReadDaneFields(nadawca);
    stream.ReadDaneFields(*Dane());
    // The currency and document remembered so far belong to the previous contents. The new fields
    // may name others, so both are looked up again when needed.
    waluta_ = TWalutaRekordu();
    dokument_ = nullptr;
    dokumentNieznaleziony_ = false;
}

void TWpisKasowy::SaveToStream(TwoxStream& stream) const
{
    T_WpisKasowy::SaveToStream(stream);
    // The sender's place stays empty: the desk is the sender of every entry.
    const TDane nadawca;
    stream.WriteDaneFields(nadawca);
    stream.WriteDaneFields(*Dane());
}

TIndeks* TWpisKasowy::BuildIndeks()
{
    TIndeks* ix = T_WpisKasowy::BuildIndeks();
    ix->Tytul = Tytulem();
    // A signed złoty value: a payment of 200 is indexed as -200.
    ix->Kwota = Wplaty() - Wyplaty();
    ix->Data = Data();
    ix->Numer = Numer();
    return ix;
}

QString TWpisKasowy::GetZnacznikText() const
{
    // The four-argument arg() replaces all markers in one pass, so a "%1" typed into a title is
    // not taken for a marker.
    return QStringLiteral("%1: %2 za %3, %4")
        .arg(Numer(), SafeDaneNazwa(Dane()), Tytulem(), ZlotyText(false, KwotaZeZnakiem()));
}

// With pustaDlaZera a zero gives an empty text, which leaves unused partial amounts blank on the
// print. Without it zero is printed as an amount.
QString TWpisKasowy::kwotaWWalucie(Currency kwota, bool pustaDlaZera) const
{
    if (pustaDlaZera && kwota.isZero())
        return QString();
    if (Zloty())
        return ZlotyText(false, RoundMoney(kwota));
    return FormatAmount(RoundMoney(kwota), 2) + QLatin1Char(' ') + KodWaluty();
}

void TWpisKasowy::FillPlaceholders(TCustomWoxStrings& s)
{
    T_WpisKasowy::FillPlaceholders(s);
    TDane* firma = nullptr;
    if (TUzytkownik* u = DomyslnyUzytkownik())
        firma = u->Dane();
    TwoxWzorce::DodajPolaDanych(firma, QStringLiteral("KASJER"), s);
    TwoxWzorce::DodajPolaDanych(Dane(), QStringLiteral("KLIENT"), s);
    // Both report keys are added in either case, so a template using them always gets a value.
    if (TRaportKasowy* r = Raport()) {
        kasaDodaj(s, QStringLiteral("RAPORT"), r->Numer());
        kasaDodaj(s, QStringLiteral("GUID-RAPORTU"), r->sGUID());
    } else {
        kasaDodaj(s, QStringLiteral("RAPORT"), kasaBrak);
        kasaDodaj(s, QStringLiteral("GUID-RAPORTU"), QString());
    }
    TKasaX1* k = Kasa();
    kasaDodaj(s, QStringLiteral("KASA"), k ? k->GetNazwaWyswietlana() : kasaBrak);
    kasaDodaj(s, QStringLiteral("KONTO-WN"), KontoWn().isEmpty() ? kasaBrak : KontoWn());
    kasaDodaj(s, QStringLiteral("KONTO-MA"), KontoMa().isEmpty() ? kasaBrak : KontoMa());
    kasaDodaj(s, QStringLiteral("NAZWA"), GetNazwaObiektu());
    kasaDodaj(s, QStringLiteral("DATA"), DayMonthYearText(Data()));
    kasaDodaj(s, QStringLiteral("KWOTA"), kwotaWWalucie(Kwota(), false));
    for (int n = 1; n <= 5; ++n)
        kasaDodaj(s, QStringLiteral("KWOTA%1").arg(n), kwotaWWalucie(KwotaN(n), true));
    const Currency naZlote = Is<TKP>() ? Wplaty() : Wyplaty();
    kasaDodaj(s, QStringLiteral("KWOTA"), kwotaWWalucie(naZlote, false));
    kasaDodaj(s, QStringLiteral("KWOTA-SŁOWNIE"), KwotaSlownie(naZlote));
    kasaDodaj(s, QStringLiteral("NUMER"), Numer());
    kasaDodaj(s, QStringLiteral("TYTUŁEM"), Tytulem());
    for (int n = 1; n <= 5; ++n)
        kasaDodaj(s, QStringLiteral("TYTUŁEM%1").arg(n), TytulemN(n));
    kasaDodaj(s, QStringLiteral("DO-DOKUMENTU"), DoDokumentu());
    // The key exists only for cancelled entries; for others nothing is added, not even an empty
    // value.
    if (Anulowany())
        kasaDodaj(s, QStringLiteral("ANULOWANY"), QStringLiteral("TAK"));
}

bool TWpisKasowy::EdytujProsto() { return KasaHooks.EdytujWpis && KasaHooks.EdytujWpis(*this); }

namespace {

TNumerowanie* kasaNumerowanie(const QString& seria)
{
    // the series scan every desk, so the desks exist before the series are made
    UtworzKasy();
    return NumerowanieWgRegID(seria);
}

} // namespace

// Plain entries take their numbers from the KP series, sharing it with TKP. T_exKP and T_exKW
// inherit the series of their base class.
TNumerowanie* TWpisKasowy::GetNumerowanie() { return kasaNumerowanie(QStringLiteral("KP")); }

TNumerowanie* TKP::GetNumerowanie() { return kasaNumerowanie(QStringLiteral("KP")); }

TNumerowanie* TKW::GetNumerowanie() { return kasaNumerowanie(QStringLiteral("KW")); }

void TWpisKasowy::SprawdzKurs() const
{
    // BrakKursu() calls Kurs(), which stores the entry's date as the rate date when none was set.
    // The message therefore names the day the rate was really sought for.
    if (BrakKursu())
        MsgErrorAbortJoin({QStringLiteral("Brak kursu waluty"), KodWaluty(), QStringLiteral("na dzień"),
                           DayMonthYearText(DataKursu() != 0 ? DataKursu() : Data()), kasaCrlf,
                           QStringLiteral("Wpis nie może być przyjęty, bo jego wartość w złotych wyniosłaby 0 zł."),
                           kasaCrlf, QStringLiteral("Wybierz kurs przyciskiem \"Zmień\" przy walucie.")});
}

QString TKP::GetNazwaObiektu() { return JoinScalarValues({QStringLiteral("Wpłata"), Numer()}); }

QString TKW::GetNazwaObiektu() { return JoinScalarValues({QStringLiteral("Wypłata"), Numer()}); }

// The date is checked first, so entries outside the span skip the text search. An empty filter
// passes every entry within the dates.
bool WpisPasuje(TWpisKasowy& wpis, const QString& filtr, TDateTime od, TDateTime doDnia)
{
    if (!DateInRange(false, wpis.Data(), od, doDnia))
        return false;
    return filtr.isEmpty() || wpis.ZawieraTekst(filtr) || MatchesDane(filtr, *wpis.Dane());
}

// ---- Report ----

TRaportKasowy::TRaportKasowy(int mode, TwoxSimpleObject* owner) : T_RaportKasowy(mode, owner)
{
    BezZmian([&] { SetDataOtwarcia(Date()); });
}

TRaportKasowy::~TRaportKasowy()
{
    // Entries in the report's own list are freed with it. Those collected from the desk belong to
    // the desk and are not touched here.
    if (wpisy_) {
        wpisy_->FreeAll();
        delete wpisy_;
    }
}

TRaportKasowy* TRaportKasowy::CreateZDanymi(int mode, TwoxSimpleObject* owner, const QString& numer, const QString& nazwa,
                                            Currency stanPoczatkowy)
{
    auto* r = new TRaportKasowy(mode, owner);
    r->BezZmian([&] {
        r->SetNumer(numer);
        r->SetNazwa(nazwa);
        r->SetStanPoczatkowy(stanPoczatkowy);
    });
    return r;
}

// The text number goes first, then the integer one. An integer of 0 means no number and gives an
// empty text.
QString TRaportKasowy::Numer() const
{
    if (!_Numer().isEmpty())
        return _Numer();
    return __Numer() != 0 ? QString::number(__Numer()) : QString();
}

void TRaportKasowy::SetNumer(const QString& v)
{
    Lock();
    Set_Numer(v);
    // The integer must be cleared as well, or Numer() would fall back to it: with 7 stored there,
    // setting an empty number would still show "7".
    Set__Numer(0);
    Unlock();
}

// Null while the report does not stand in a desk's list. It then sees only the entries of its own
// list.
TKasaX1* TRaportKasowy::Kasa() const { return dynamic_cast<TKasaX1*>(ParentList()); }

TWoxList* TRaportKasowy::Wpisy()
{
    // Created on first use with the report as owner, which is how its entries find their report
    // and desk. WpisyJesliSa() returns the list without creating it.
    if (!wpisy_)
        wpisy_ = new TListaZZnacznikami(this);
    return wpisy_;
}

// Takes entries from the report's own list first, then from its desk. The list receives pointers
// to entries owned elsewhere, and cancelled entries are included, so callers have to sort those
// out.
void TRaportKasowy::ZbierzWpisy(TwoxTempList& lista, const QString& filtr, TDateTime od, TDateTime doDnia)
{
    if (wpisy_)
        for (int i = 0; i < wpisy_->Count(); ++i)
            if (auto* w = dynamic_cast<TWpisKasowy*>(wpisy_->GetItem(i)); w && WpisPasuje(*w, filtr, od, doDnia))
                lista.Add(w);
    TKasaX1* kasa = Kasa();
    if (!kasa)
        return;
    // The desk has to be read before it is walked, otherwise Count() could miss its stored
    // entries.
    kasa->WczytajJesliTrzeba();
    const QString guid = sGUID();
    for (int i = 0; i < kasa->Count(); ++i) {
        auto* w = dynamic_cast<TWpisKasowy*>(kasa->GetItem(i));
        if (!w)
            continue;
        // An entry carrying another report's GUID is left out. A closed report takes only entries
        // with its own GUID, so the free ones no longer change its sums.
        const QString g = w->GUID_Raportu();
        // free entries belong to every open report of their desk
        if (g != guid && !(g.isEmpty() && !Zamkniety()))
            continue;
        if (WpisPasuje(*w, filtr, od, doDnia))
            lista.Add(w);
    }
}

// Works on the fields directly and must not call the getters: the results flag is set only
// afterwards, so a getter would start the computation again. Example: opening 100, one receipt of
// 50 and one payment of 30 give a closing balance of 120.
void TRaportKasowy::przelicz()
{
    TwoxTempList lista;
    ZbierzWpisy(lista, QString(), 0, 0);
    // Counts everything collected, including cancelled and deleted entries, which the sums and the
    // KP and KW counters below leave out. Of three receipts with one cancelled, Ile is 3 and
    // IloscKP is 2.
    ile_ = lista.Count();
    iloscKP_ = iloscKW_ = 0;
    sumaWplat_ = sumaWyplat_ = Currency();
    for (int i = 0; i < lista.Count(); ++i) {
        auto* w = dynamic_cast<TWpisKasowy*>(lista.GetItem(i));
        if (!w || w->Anulowany() || w->GetUsuniety())
            continue;
        sumaWplat_ += w->Wplaty();
        sumaWyplat_ += w->Wyplaty();
        // A plain entry adds to the sums but to neither counter.
        if (w->Is<TKP>())
            ++iloscKP_;
        else if (w->Is<TKW>())
            ++iloscKW_;
    }
    stanKoncowy_ = StanPoczatkowy() + sumaWplat_ - sumaWyplat_;
    // The entries belong to the report's list or the desk, so the temporary list is emptied before
    // it goes.
    lista.Oproznij();
}

void TRaportKasowy::PrzeliczRaport()
{
    przelicz();
    // From here on the getters return the stored figures. Code that changes what the report
    // contains has to clear the flag, as loading and closing do.
    SetWynikiAktualne(true);
}

Currency TRaportKasowy::GetStanKoncowy()
{
    if (!GetWynikiAktualne())
        PrzeliczRaport();
    return stanKoncowy_;
}

Currency TRaportKasowy::GetSumaWplat()
{
    if (!GetWynikiAktualne())
        PrzeliczRaport();
    return sumaWplat_;
}

Currency TRaportKasowy::GetSumaWyplat()
{
    if (!GetWynikiAktualne())
        PrzeliczRaport();
    return sumaWyplat_;
}

// Leaves out the opening balance, unlike the closing balance: opening 100, 50 in and 30 out give
// 20 here and 120 there.
Currency TRaportKasowy::GetSaldo() { return GetSumaWplat() - GetSumaWyplat(); }

int TRaportKasowy::Ile() const
{
    // A const read that may recompute the report and write its fields, hence self(). The KP and KW
    // counters below do the same.
    if (!self()->GetWynikiAktualne())
        self()->PrzeliczRaport();
    return ile_;
}

int TRaportKasowy::IloscKP() const
{
    if (!self()->GetWynikiAktualne())
        self()->PrzeliczRaport();
    return iloscKP_;
}

int TRaportKasowy::IloscKW() const
{
    if (!self()->GetWynikiAktualne())
        self()->PrzeliczRaport();
    return iloscKW_;
}

QString TRaportKasowy::Status() const
{
    return Zamkniety() ? QStringLiteral("zamknięty") : QStringLiteral("otwarty");
}

QString TRaportKasowy::Opis() const
{
    return JoinValues(QStringLiteral(" · "), {Nazwa(), kasaDzien(DataOtwarcia()), kasaDzien(DataZamkniecia()), Status()});
}

QString TRaportKasowy::GetNazwaObiektu()
{
    QString s = JoinScalarValues(
        {QStringLiteral("Raport"), Nazwa(), QStringLiteral("nr"), Numer(), QStringLiteral("od"), kasaDzien(DataOtwarcia())});
    // The closing day appears only once it is set, so the name of a report changes when it is
    // closed.
    if (DataZamkniecia() != 0)
        s += QStringLiteral(" do ") + kasaDzien(DataZamkniecia());
    return s;
}

QString TRaportKasowy::GetZnacznikText() const
{
    const QString br = QStringLiteral("<br>");
    return JoinScalarValues({self()->GetNazwaObiektu(), br, QStringLiteral("Stan początkowy:"), MoneyText(true, StanPoczatkowy()),
                             br, QStringLiteral("Wpłaty"), MoneyText(true, SumaWplat()), QStringLiteral(", "),
                             QStringLiteral("wypłaty"), MoneyText(true, SumaWyplat()), br, QStringLiteral("Stan końcowy:"),
                             MoneyText(true, StanKoncowy())});
}

QString TRaportKasowy::Podsumowanie() const
{
    return JoinScalarValues({QStringLiteral("Saldo początkowe"), ZlotyText(false, StanPoczatkowy()), kasaCrlf,
                             QStringLiteral("Wpłaty:"), ZlotyText(false, SumaWplat()), kasaCrlf, QStringLiteral("Wypłaty:"),
                             ZlotyText(false, SumaWyplat()), kasaCrlf, QStringLiteral("Saldo końcowe:"),
                             ZlotyText(false, StanPoczatkowy() + SumaWplat() - SumaWyplat())});
}

QString TRaportKasowy::TytulWydruku() const
{
    TKasaX1* kasa = Kasa();
    // The word "nr" is left out when there is no number to follow it.
    return JoinValues(QStringLiteral(" · "), {JoinScalarValues({QStringLiteral("Raport kasowy"), Numer().isEmpty() ? QString() : QStringLiteral("nr"),
                                                                Numer()}),
                                              Nazwa(), kasa ? kasa->GetNazwaWyswietlana() : QString()});
}

QString TRaportKasowy::OpisWydruku() const
{
    const QString br = QStringLiteral("<br>"), kropka = QStringLiteral(" · ");
    return JoinValues(
        QStringLiteral(" "),
        {QStringLiteral("Otwarcie:"), DateTimeText(0, DataOtwarcia()), kropka, QStringLiteral("stan początkowy"),
         ZlotyText(false, StanPoczatkowy()), br,
         PluralText(IloscKP(), QStringLiteral("wpłata"), QStringLiteral("wpłaty"), QStringLiteral("wpłat")), kropka,
         QStringLiteral("na kwotę"), ZlotyText(false, SumaWplat()), br,
         PluralText(IloscKW(), QStringLiteral("wypłata"), QStringLiteral("wypłaty"), QStringLiteral("wypłat")), kropka,
         QStringLiteral("na kwotę"), ZlotyText(false, SumaWyplat()), br, QStringLiteral("Saldo wpłat i wypłat:"),
         ZlotyText(false, Saldo()), br, QStringLiteral("Zamknięcie:"),
         DataZamkniecia() != 0 ? DateTimeText(0, DataZamkniecia()) : QStringLiteral("raport otwarty"), kropka,
         QStringLiteral("stan końcowy"), ZlotyText(false, StanKoncowy())});
}

QString TRaportKasowy::PodpisyWydruku()
{
    const QString kropki = QString(40, QLatin1Char('.'));
    return QStringLiteral("Sporządził (kasjer): ") + kropki + QStringLiteral("<br><br>") + QStringLiteral("Sprawdził i zatwierdził: ") +
           kropki;
}

TIndeks* TRaportKasowy::BuildIndeks()
{
    TIndeks* ix = T_RaportKasowy::BuildIndeks();
    ix->Tytul = Nazwa();
    // The index holds the movement, not the closing balance. Asking for it may recompute the
    // report, and so read the desk's entries.
    ix->Kwota = Saldo();
    ix->Data = DataOtwarcia();
    ix->Numer = Numer();
    return ix;
}

// Must run while the report is open: ZbierzWpisy hands over the desk's free entries only then, and
// for a closed report they would stay unlinked.
int TRaportKasowy::PowiazWolneWpisy()
{
    TwoxTempList lista;
    ZbierzWpisy(lista, QString(), 0, 0);
    int ile = 0;
    const QString guid = sGUID();
    // The GUIDs are written after the collecting is finished, so the changes cannot affect which
    // entries are picked.
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKasowy*>(lista.GetItem(i)); w && w->GUID_Raportu().isEmpty()) {
            w->SetGUID_Raportu(guid);
            ++ile;
        }
    lista.Oproznij();
    return ile;
}

// Reads the closing date and the sums, so it belongs after ZamknijDzis(), which sets the date and
// makes the sums be counted anew.
QString TRaportKasowy::liniaZamkniecia()
{
    return kasaCrlf + JoinScalarValues({QStringLiteral("Zamknąłem raport z datą "), kasaDzien(DataZamkniecia()),
                                        QStringLiteral("- wpisów:"), Ile(), QStringLiteral("- wpłaty:"),
                                        MoneyText(true, SumaWplat()), QStringLiteral("- wypłaty:"),
                                        MoneyText(true, SumaWyplat()), QStringLiteral("- stan końcowy:"),
                                        MoneyText(true, StanKoncowy())});
}

void TRaportKasowy::ZamknijDzis()
{
    Lock();
    SetZamkniety(true);
    SetDataZamkniecia(Date());
    Unlock();
    // The kept sums may include free entries, which a closed report no longer takes, so they are
    // counted again on the next request.
    SetWynikiAktualne(false);
}

// The order matters: link the free entries, close, then describe the result. Refusing the question
// leaves the report unchanged.
void TRaportKasowy::Zamknij()
{
    if (Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zamknąć tego raportu kasowego!"), kasaCrlf,
                           QStringLiteral("Jest już zamknięty."), kasaCrlf, GetNazwaObiektu()});
    if (!MsgAskJoin({QStringLiteral("Czy zamknąć ten raport kasowy?"), kasaCrlf, GetNazwaObiektu(), kasaCrlf,
                     QStringLiteral("Jeśli nie ma innego otwartego raportu kasowego, zostanie utworzony nowy raport kasowy.")},
                    true))
        return;
    // The name is taken before closing, so this heading does not yet carry the "do" date.
    QString raport = QStringLiteral("Raport zamykania raportu kasowego: ") + kasaCrlf + WrapInParentheses(GetNazwaObiektu());
    const int ile = PowiazWolneWpisy();
    if (ile > 0)
        raport += kasaCrlf + JoinScalarValues({QStringLiteral("Powiązałem"), PluralText(ile, QStringLiteral("wpis"),
                                                                                           QStringLiteral("wpisy"),
                                                                                           QStringLiteral("wpisów")),
                                                QStringLiteral("z raportem kasowym.")});
    ZamknijDzis();
    raport += liniaZamkniecia();
    MsgInfo(raport);
}

void TRaportKasowy::LoadFromStream(TwoxStream& stream)
{
    T_RaportKasowy::LoadFromStream(stream);
    TWoxList* lista = Wpisy();
    // Entries from an earlier load are freed first, or reading the record again would add to them.
    lista->FreeAll();
    WczytajListeWewnetrzna(lista, stream, this, ClassName());
    wpisy_ = lista;
    // The new fields and entries make the figures kept so far outdated.
    SetWynikiAktualne(false);
}

void TRaportKasowy::SaveToStream(TwoxStream& stream) const
{
    T_RaportKasowy::SaveToStream(stream);
    // Wpisy() creates an empty list when there is none, so a list is written in every case.
    // LoadFromStream expects one after the fields.
    self()->Wpisy()->SaveToStream(stream);
}

bool TRaportKasowy::EdytujProsto() { return KasaHooks.EdytujRaport && KasaHooks.EdytujRaport(*this); }

// ---- Registration ----

void ZarejestrujKlasyKasy()
{
    // A registered report class means this has already run, so a second call does nothing.
    if (FindClassById(RaportKasowyClassId))
        return;
    TwoxTypBazySet kasy;
    // Builds the set of stores the classes may live in, one for each desk: IloscKas consecutive
    // numbers starting at PierwszaKasaNumer.
    for (int n = 0; n < IloscKas; ++n)
        kasy.set(size_t(PierwszaKasaNumer + n));
    ZarejestrujKlaseWBazach(TRaportKasowy::StaticClass(), RaportKasowyClassId, kasy);
    // a KP issued into a report lives in the report's own list: its number is taken all the same
    ZarejestrujListeWlasna(TRaportKasowy::StaticClass(),
                           [](TWoxCommonObject& o) -> TwoxObjectList* { return static_cast<TRaportKasowy&>(o).WpisyJesliSa(); });
    ZarejestrujKlaseZWzorcami(TKP::StaticClass(), KPClassId, kasy, {QStringLiteral("wzorzec_kp*.wox")});
    // TKP is registered under a second class id as well, this time without print templates.
    ZarejestrujKlaseWBazach(TKP::StaticClass(), KPStaryClassId, kasy);
    ZarejestrujKlaseZWzorcami(TKW::StaticClass(), KWClassId, kasy, {QStringLiteral("wzorzec_kw*.wox")});
    ZarejestrujKlase(T_exKP::StaticClass(), exKPClassId, 0);
    ZarejestrujKlase(T_exKW::StaticClass(), exKWClassId, 0);
}
