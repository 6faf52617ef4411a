/*
 * Keeps bank accounts with their transactions, works out balances and ties transactions to
 * invoices and payments. An account owns its list of transactions, and SaldoNaDzien walks it in
 * booking order, leaving a running balance in each transaction it counts. A modified transaction
 * finds its account through Konto and marks the account's results out of date. Links to invoices
 * and payments are held as GUIDs and looked up in other stores when asked for.
 * ZarejestrujKontaBankowe makes the classes known and then opens the store.
 */
#include "finance/woxKontaBankowe.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxFilters.h"
#include "core/woxGly.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxNumeracjaFaktur.h"
#include "documents/woxWplaty.h"
#include "finance/woxListaWpisow.h"
#include "registers/woxBanki.h"
#include "registers/woxdef_Waluty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <algorithm>

WOX_DEFINE_CLASS(T_KontoBankowe,
    WOX_GENERIC_STRING(Nazwa, 0),
    WOX_GENERIC_STRING(Nr, 1),
    WOX_GENERIC_STRING(Bank, 4),
    WOX_GENERIC_INTEGER(Waluta, 1),
    WOX_GENERIC_CURRENCY(SaldoPoczatkowe, 0),
    WOX_GENERIC_DATE(DataOtwarcia, 0),
    WOX_GENERIC_DATE(DataRozliczenia, 1),
    WOX_GENERIC_DATE(OstatniaDataRozliczenia, 2),
    WOX_GENERIC_BOOL(Zamkniety, 0),
    WOX_GENERIC_BOOL(Domyslne, 8))
WOX_DEFINE_CLASS(TKontoBankowe,
    WOX_PROP_RO(Saldo, Saldo),
    WOX_PROP_RO(Zloty, Zloty),
    WOX_PROP_RO(KodWaluty, KodWaluty))
WOX_DEFINE_CLASS(TKontoKartaKredytowa)
WOX_DEFINE_CLASS(TKontoKredyt)
WOX_DEFINE_CLASS(TKontoLokata)
WOX_DEFINE_CLASS(T_ex_KontoKartaCharge)
WOX_DEFINE_CLASS(T_ex_KontoBudzet)
WOX_DEFINE_CLASS(T_ex_KontoMalaFirma)
WOX_DEFINE_CLASS(T_ex_KontoAkcje)
WOX_DEFINE_CLASS(T_ex_KontoPunkty)
WOX_DEFINE_CLASS(T_ex_RegulaKonta)
WOX_DEFINE_CLASS(T_Transakcja,
    WOX_GENERIC_STRING(Tytulem, 0),
    WOX_GENERIC_STRING(Opis, 2),
    WOX_GENERIC_STRING(Numer, 7),
    WOX_GENERIC_STRING(GUID_Faktury, 8),
    WOX_GENERIC_STRING(GUID_Wplaty, 9),
    WOX_GENERIC_CURRENCY(Winien, 0),
    WOX_GENERIC_CURRENCY(Ma, 1),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_DATE(DataKsiegowania, 1),
    WOX_GENERIC_BOOL(Potwierdzona, 0))
WOX_DEFINE_CLASS(TTransakcja,
    WOX_PROP_RO(Saldo, SaldoBiezace),
    WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_PROP_RO(TytulWplaty, TytulWplaty),
    WOX_DATE_RO(DataWplaty, DataWplaty),
    WOX_PROP_RO(NumerKPWplaty, NumerKPWplaty))

TKontaBankoweHooks KontaBankoweHooks;

namespace {

// Stores searched for a transaction's invoice, in this order; the first that knows the GUID wins,
// so the order also decides how soon a common case is found.
constexpr int kontoBazyFaktur[] = {BazaFakturNumer, BazaZaliczekNumer, 103 /* ZakupyX3 */, 41 /* Koszty */};
// Glyph of an account whose bank is not recognised.
constexpr int kontoObrazekNieznany = 320;

// Oldest booking first, as a running balance needs. An object that is not a transaction counts as
// date 0, and equal dates compare as 0.
int kontoPorownajKsiegowanie(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    auto data = [](T_WoxBaseObject* o) {
        auto* t = dynamic_cast<TTransakcja*>(o);
        return t ? t->DataKsiegowania() : TDateTime(0);
    };
    const TDateTime da = data(a), db = data(b);
    return da < db ? -1 : (da > db ? 1 : 0);
}

} // namespace

// ---- Account ----

TKontoBankowe::TKontoBankowe(int mode, TwoxSimpleObject* owner)
    : T_KontoBankowe(mode, owner), transakcje_(new TListaZZnacznikami(this)), dodatkowa_(new TwoxInnerList(this))
{
}

// The account owns both lists and what is in them, so the items are freed before the list that
// holds them.
TKontoBankowe::~TKontoBankowe()
{
    for (TWoxList* l : {transakcje_, dodatkowa_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

TDane* TKontoBankowe::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }

// Starts from SaldoPoczatkowe and adds Ma less Winien for each transaction booked up to dzien; 0
// means no limit. With an opening 100, a credit of 50 booked on the 1st and a debit of 30 on the
// 5th, asking for the 3rd gives 150 and asking with 0 gives 120.
Currency TKontoBankowe::SaldoNaDzien(TDateTime dzien)
{
    TwoxTempList lista;
    for (int i = 0; i < transakcje_->Count(); ++i)
        lista.Add(transakcje_->GetItem(i));
    // The sort works on a temporary list, so the account's own order stays as it was. It must come
    // before the summing, or the balances written below would not follow the booking dates.
    lista.Sort(kontoPorownajKsiegowanie);
    Currency saldo = SaldoPoczatkowe();
    for (int i = 0; i < lista.Count(); ++i) {
        auto* t = dynamic_cast<TTransakcja*>(lista.GetItem(i));
        // a deleted transaction is not listed, so it must not move the balances shown
        if (!t || t->GetUsuniety() || (dzien != 0 && t->DataKsiegowania() > dzien))
            continue;
        saldo += t->GetKwota();
        // Stores the balance after this transaction. Those skipped above, deleted or booked after
        // dzien, keep the Saldo they had before the call.
        t->Saldo = saldo;
    }
    lista.Oproznij();
    return saldo;
}

QString TKontoBankowe::GetKodWaluty() const
{
    return Zloty() ? QStringLiteral("PLN") : TWaluta::WgKodu(Waluta())->Symbol;
}

// The caller receives a new list and must delete it; the transactions in it still belong to the
// account. The date range is tested on Data, while the order follows DataKsiegowania, so the two
// dates of one transaction play different parts here.
TwoxTempList* TKontoBankowe::Transakcje(const QString& filtr, bool zUsunietymi, TDateTime od, TDateTime doDnia)
{
    auto* lista = new TwoxTempList();
    for (int i = 0; i < transakcje_->Count(); ++i) {
        auto* t = dynamic_cast<TTransakcja*>(transakcje_->GetItem(i));
        if (!t || (t->GetUsuniety() && !zUsunietymi))
            continue;
        // With both ends zero the range test is left out; one end alone is enough to apply it.
        if ((od != 0 || doDnia != 0) && !DateInRange(false, t->Data(), od, doDnia))
            continue;
        // A transaction stays if the filter matches its title, description and number, or if it
        // matches its Dane.
        if (!filtr.isEmpty() && !MatchesAllWordsJoin(filtr, {t->Tytulem(), t->Opis(), t->Numer()}) &&
            !MatchesDane(filtr, *t->Dane()))
            continue;
        lista->Add(t);
    }
    lista->Sort(kontoPorownajKsiegowanie);
    return lista;
}

// A zero in a PLN account becomes an empty string, while a zero in another currency is still
// written out with its code.
QString TKontoBankowe::TekstKwoty(Currency kwota) const
{
    if (!Zloty())
        return FormatAmount(kwota, 2) + QLatin1Char(' ') + KodWaluty();
    return kwota.isZero() ? QString() : FormatAmount(kwota, 2);
}

// For a EUR account the result is ,0.00 "EUR", with the quotes as part of the string.
QString TKontoBankowe::FormatKwoty() const
{
    return QStringLiteral(",0.00 \"") + KodWaluty() + QLatin1Char('"');
}

QString TKontoBankowe::TekstZlotych(Currency kwota) const { return FormatAmount(kwota, 2) + QStringLiteral(" zł"); }

// A PLN amount comes back as given, without rounding; other currencies are converted and then
// rounded.
Currency TKontoBankowe::NaZlote(Currency kwota) const
{
    if (Zloty())
        return kwota;
    return RoundMoney(PrzeliczWalute(Waluta(), 0, nullptr, nullptr, kwota));
}

QString TKontoBankowe::ObrazekBanku() const
{
    const int glif = NumerObrazkaBanku();
    return glif == 0 ? QString() : TwoxGly::ImgTag(glif);
}

// A result of zero or less from LogoBanku is replaced by the fallback glyph, so the number
// returned is positive.
int TKontoBankowe::NumerObrazkaBanku() const
{
    const TWoxGlyph g = LogoBanku(Nr());
    return g > 0 ? int(g) : kontoObrazekNieznany;
}

// The reads must follow the order of the writes in SaveToStream: base fields, Dane, transactions,
// then the second list. A field added to one needs the same place in the other, or all that
// follows is read from the wrong position.
void TKontoBankowe::LoadFromStream(TwoxStream& stream)
{
    T_KontoBankowe::LoadFromStream(stream);
    stream.ReadDaneFields(*Dane());
    WczytajListeWewnetrzna(transakcje_, stream, this, ClassName());
    WczytajListeWewnetrzna(dodatkowa_, stream, this, ClassName());
    // Balances worked out before the load no longer match the lists just read, so they are marked
    // for recalculation.
    SetWynikiAktualne(false);
}

void TKontoBankowe::SaveToStream(TwoxStream& stream) const
{
    T_KontoBankowe::SaveToStream(stream);
    // Dane is not a const method, hence the cast; the account is only read here.
    stream.WriteDaneFields(*const_cast<TKontoBankowe*>(this)->Dane());
    transakcje_->SaveToStream(stream);
    dodatkowa_->SaveToStream(stream);
}

// Adds the account's balance and its transaction list to the index entry made by the base class.
// The list is handed over as a pointer to the account's own, not as a new list.
TIndeks* TKontoBankowe::BuildIndeks()
{
    TIndeks* ix = T_KontoBankowe::BuildIndeks();
    ix->Kwota = Saldo();
    ix->Tytul = Nazwa();
    ix->Numer = Nr();
    ix->Set_items1(transakcje_);
    return ix;
}

QString TKontoBankowe::GetZnacznikText() const
{
    return JoinScalarValues({Nazwa(), Nr(), QStringLiteral("\r\n"), const_cast<TKontoBankowe*>(this)->Dane()->Wizytowka(491 | 4)});
}

QString TKontoBankowe::GetNazwaObiektu() { return JoinValues(QStringLiteral(" · "), {Nazwa(), Nr(), OpisBanku(Nr())}); }

// Without an installed hook the answer is false, the same as when the hook itself returns false.
bool TKontoBankowe::EdytujProsto() { return KontaBankoweHooks.EdytujKonto && KontaBankoweHooks.EdytujKonto(*this); }

// ---- Transaction ----

TTransakcja* TTransakcja::CreateWKoncie(int mode, TTransakcja* zrodlo, TKontoBankowe* konto, TwoxSimpleObject* owner)
{
    auto* t = new TTransakcja(mode, owner);
    // The new transaction is not yet in the account's list, so Konto could not find the account
    // through the parent; setting it here lets it answer at once.
    t->konto_ = konto;
    t->BezZmian([&] {
        if (zrodlo)
            t->CopyDaneFrom(zrodlo);
        // Both dates are set after the copy, so a transaction made from zrodlo carries today's
        // date and not one taken from its source.
        t->SetData(Date());
        t->SetDataKsiegowania(Date());
    });
    return t;
}

TDane* TTransakcja::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }

// Reading the amount also tidies the stored values: each side is rounded and written back, but
// only if rounding changed it, so an already rounded transaction sees no setter call. The result
// is positive for money in and negative for money out: Ma 0 and Winien 30 give -30.
Currency TTransakcja::GetKwota()
{
    const Currency ma = RoundMoney(Ma()), winien = RoundMoney(Winien());
    if (ma != Ma())
        SetMa(ma);
    if (winien != Winien())
        SetWinien(winien);
    return RoundMoney(ma - winien);
}

// Conversion needs the account's currency; with no account known, the amount is returned
// unconverted.
Currency TTransakcja::GetKwotaPLN()
{
    TKontoBankowe* k = Konto();
    return k ? k->NaZlote(GetKwota()) : GetKwota();
}

// Looks up the owner of the parent list and remembers it. A failed search leaves konto_ null, so
// the next call tries again, for instance once the transaction has been put in a list.
TKontoBankowe* TTransakcja::Konto() const
{
    if (!konto_)
        if (TwoxObjectList* l = ParentList())
            konto_ = dynamic_cast<TKontoBankowe*>(l->OwnerObject());
    return konto_;
}

TFaktura* TTransakcja::Faktura() const
{
    const QString guid = GUID_Faktury();
    if (guid.isEmpty())
        return nullptr;
    // The remembered invoice counts only while its GUID equals the one stored here, so a changed
    // GUID_Faktury leads to a new search. A miss is not remembered, and the next call goes through
    // the stores again.
    if (faktura_ && faktura_->sGUID() == guid)
        return faktura_;
    faktura_ = nullptr;
    for (int numer : kontoBazyFaktur)
        if (TBazaX1* baza = ZnajdzBazeWgNumeru(numer))
            if (auto* f = dynamic_cast<TFaktura*>(baza->ZnajdzWgGUIDW(guid, &TFaktura::StaticClass(), true))) {
                faktura_ = f;
                break;
            }
    return faktura_;
}

// Keeps its last result in the same way as Faktura, but has a single store to look in, which is
// loaded first if it was not yet.
TWplata* TTransakcja::Wplata() const
{
    const QString guid = GUID_Wplaty();
    if (guid.isEmpty())
        return nullptr;
    if (wplata_ && wplata_->sGUID() == guid)
        return wplata_;
    TBazaX1* baza = BazaRozliczen();
    baza->WczytajJesliTrzeba();
    wplata_ = dynamic_cast<TWplata*>(baza->ZnajdzWgGUIDW(guid, &TWplata::StaticClass(), true));
    return wplata_;
}

// This and the four readers below take their values from the linked object at the time of the
// call, so a later change there shows here as well. With no link, or one that finds nothing, texts
// are empty and dates are 0.
QString TTransakcja::NumerFaktury() const
{
    TFaktura* f = Faktura();
    return f ? f->Numer() : QString();
}

TDateTime TTransakcja::DataFaktury() const
{
    TFaktura* f = Faktura();
    return f ? f->DataWystawienia() : 0;
}

QString TTransakcja::TytulWplaty() const
{
    TWplata* w = Wplata();
    return w ? w->Tytulem() : QString();
}

TDateTime TTransakcja::DataWplaty() const
{
    TWplata* w = Wplata();
    return w ? w->Data() : 0;
}

QString TTransakcja::NumerKPWplaty() const
{
    TWplata* w = Wplata();
    return w ? w->NumerKP() : QString();
}

void TTransakcja::LoadFromStream(TwoxStream& stream)
{
    T_Transakcja::LoadFromStream(stream);
    // Dane follows the base fields, as SaveToStream writes them; the two methods must change
    // together.
    stream.ReadDaneFields(*Dane());
}

void TTransakcja::SaveToStream(TwoxStream& stream) const
{
    T_Transakcja::SaveToStream(stream);
    stream.WriteDaneFields(*const_cast<TTransakcja*>(this)->Dane());
}

TIndeks* TTransakcja::BuildIndeks()
{
    TIndeks* ix = T_Transakcja::BuildIndeks();
    ix->Kwota = GetKwota();
    ix->Data = Data();
    // Termin carries the booking date, while Data holds the transaction's own date.
    ix->Termin = DataKsiegowania();
    ix->Tytul = Tytulem();
    ix->Numer = Numer();
    return ix;
}

// Only setting the flag touches the account. Clearing it changes no amount, so balances already
// worked out remain valid.
void TTransakcja::SetModified(bool value)
{
    T_Transakcja::SetModified(value);
    if (value)
        if (TKontoBankowe* k = Konto())
            k->SetWynikiAktualne(false);
}

bool TTransakcja::EdytujProsto()
{
    return KontaBankoweHooks.EdytujTransakcje && KontaBankoweHooks.EdytujTransakcje(*this);
}

// ---- Store ----

TBazaX1* BazaKontBankowych()
{
    // The store is looked up by number first, and one is created only if none is found.
    TBazaX1* b = BazaX1WgNumeru(BazaMojeKontoNumer);
    if (!b)
        b = TBazaX1::Create(BazaMojeKontoNumer, nullptr, false, NazwaPlikuBazy(BazaMojeKontoNumer));
    return b;
}

void ZarejestrujKontaBankowe()
{
    // One class id stands for the whole group, which is registered together, so a second call
    // skips the block and goes on to the store. A class added here needs an id not used by the
    // others.
    if (!FindClassById(KontoBankoweClassId)) {
        ZarejestrujKlase(TKontoBankowe::StaticClass(), KontoBankoweClassId, BazaMojeKontoNumer);
        // Transactions are registered with 0 instead of the account store's number; they are kept
        // in the lists inside accounts.
        ZarejestrujKlase(TTransakcja::StaticClass(), TransakcjaClassId, 0);
        ZarejestrujKlase(T_ex_RegulaKonta::StaticClass(), 5433, 0);
        ZarejestrujKlase(T_ex_KontoKartaCharge::StaticClass(), 5441, BazaMojeKontoNumer);
        ZarejestrujKlase(TKontoKartaKredytowa::StaticClass(), 5442, BazaMojeKontoNumer);
        ZarejestrujKlase(TKontoKredyt::StaticClass(), 5443, BazaMojeKontoNumer);
        ZarejestrujKlase(TKontoLokata::StaticClass(), 5444, BazaMojeKontoNumer);
        ZarejestrujKlase(T_ex_KontoBudzet::StaticClass(), 5445, BazaMojeKontoNumer);
        ZarejestrujKlase(T_ex_KontoMalaFirma::StaticClass(), 5446, BazaMojeKontoNumer);
        ZarejestrujKlase(T_ex_KontoAkcje::StaticClass(), 5447, BazaMojeKontoNumer);
        ZarejestrujKlase(T_ex_KontoPunkty::StaticClass(), 5448, BazaMojeKontoNumer);
    }
    // Comes after the registration, so the account classes are known before the store is made.
    BazaKontBankowych();
}
