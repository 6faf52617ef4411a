/*
 * Holds amounts owed and payments as records tied to a document by its GUID, and works out sums,
 * balances and orderings over lists of them. A record does not keep a pointer to its document:
 * Dokument looks it up at each question, and the number, date, days overdue and percentage are
 * derived from what it finds. The factories fill a new record inside BezZmian. The list functions
 * tell the kinds of item apart by dynamic_cast, and ObliczSalda also writes its running result
 * into the items.
 */
#include "documents/woxWplaty.h"

#include "core/woxClasses.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <cmath>

// The number is a slot within its own kind, so bool 0, string 0, currency 0 and date 0 stand side
// by side. A new field needs a number not yet used in its kind.
WOX_DEFINE_CLASS(T_Naleznosc,
    WOX_MIKRO_BOOL(Zaplacona, 0),
    WOX_MIKRO_BOOL(_Anulowana, 1),
    WOX_MIKRO_BOOL(Przelew, 2),
    WOX_MIKRO_BOOL(FunduszPromocji, 3),
    WOX_MIKRO_BOOL(Karta, 4),
    WOX_MIKRO_BOOL(ToSaOdsetki, 6),
    WOX_MIKRO_STRING(Tytulem, 0),
    WOX_MIKRO_STRING(Uwagi, 1),
    WOX_MIKRO_STRING(NumerDokumentu, 2),
    WOX_MIKRO_STRING(GUID_Faktury, 4),
    WOX_MIKRO_STRING(_Forma_exGUID, 5),
    WOX_MIKRO_STRING(GUID_Transakcji, 6),
    WOX_MIKRO_STRING(GUID_KP, 7),
    WOX_MIKRO_CURRENCY(Kwota, 0),
    WOX_MIKRO_CURRENCY(Zaplacono, 1),
    WOX_MIKRO_DATE(Data, 0),
    WOX_MIKRO_DATE(DataZaplaty, 1),
    WOX_MIKRO_DATE(_DataFaktury, 2),
    WOX_MIKRO_DATE(Termin, 3))
WOX_DEFINE_CLASS(T_WplataNaleznosc,
    WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_PROP_RO(Nazwa, Nazwa))
WOX_DEFINE_CLASS(TNaleznosc)
WOX_DEFINE_CLASS(TWplata,
    WOX_PROP_RO(NazwaFunduszu, NazwaFunduszu),
    WOX_PROP_RO(DniPoTerminie, DniPoTerminie),
    WOX_PROP_RO(ProcentFaktury, ProcentFaktury),
    WOX_PROP(Forma, Forma, SetForma),
    WOX_PROP_RO(NumerKP, NumerKP))

TRozliczeniaHooks RozliczeniaHooks;

namespace {

// The stores where a payment looks for its document, in this order.
constexpr int wplatyBazyDokumentow[] = {BazaFakturNumer, 104, 103, 41, 10};
// The cash desks, where a payment's cash receipt lives.
constexpr int wplatyPierwszaKasa = 27;
// Inclusive: the search in NumerKP runs up to and including this number.
constexpr int wplatyOstatniaKasa = 36;

// The title fragment of each fund, by fund number.
const char16_t* const wplatyFundusze[] = {
    nullptr,
    u"Mleka",
    u"Mięsa Wieprzowego",
    u"Mięsa Wołowego",
    u"Mięsa Końskiego",
    u"Mięsa Owczego",
    u"Ziarna Zbóż i Przetworów Zbożowych",
    u"Owoców i Warzyw",
    u"Mięsa Drobiowego",
    u"Ryb",
    u"Roślin Oleistych",
};

const T_WplataNaleznosc* wplatyPozycja(const T_WoxBaseObject* o) { return dynamic_cast<const T_WplataNaleznosc*>(o); }

// Compares instead of subtracting, because dates carry the time as a fraction. A difference cut to
// int would make two hours of the same day equal.
int wplatyPorownaj(TDateTime a, TDateTime b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

// ---- T_WplataNaleznosc ----

T_WplataNaleznosc::T_WplataNaleznosc(int mode, TwoxSimpleObject* owner) : T_Naleznosc(mode, owner)
{
    // A default that stays when nothing else sets the date. CreateDoDokumentu relies on it, since
    // PrzypiszDoDokumentu leaves Data alone.
    BezZmian([&] { SetData(Date()); });
}

// Links the record to a document and copies its title, number, amount still due, transfer flag and
// deadline as they are at this moment. Null removes only the link, and the values copied earlier
// stay.
void T_WplataNaleznosc::PrzypiszDoDokumentu(TFaBazowa* dokument)
{
    Lock();
    try {
        if (!dokument) {
            SetGUID_Faktury(QString());
        } else {
            SetGUID_Faktury(dokument->sGUID());
            auto* f = dynamic_cast<TFaktura*>(dokument);
            SetTytulem(f ? f->Skrot() : dokument->NazwaDokumentu());
            SetNumerDokumentu(dokument->Numer());
            SetKwota(dokument->DoZaplaty());
            SetPrzelew(dokument->Przelew());
            SetTermin(dokument->TerminPlatnosci());
            // Comes last, so that the document refreshes its payments when the link and the amount
            // are already set.
            if (f)
                f->OdswiezWplaty();
        }
    } catch (...) {
        // Both ways out release the lock, so an exception from a setter or from the document does
        // not leave the record locked.
        Unlock();
        throw;
    }
    Unlock();
}

TFaktura* T_WplataNaleznosc::Dokument() const
{
    const QString guid = GUID_Faktury();
    // A record without a GUID belongs to the invoice that owns it, if its owner is one. A GUID
    // that is set but found nowhere gives null and does not fall back to the owner.
    if (guid.isEmpty())
        return dynamic_cast<TFaktura*>(GetWlasciciel());
    // Stores that are not there are skipped, and the first one that knows the GUID decides.
    for (int numer : wplatyBazyDokumentow)
        if (TBazaX1* baza = ZnajdzBazeWgNumeru(numer))
            if (auto* f = dynamic_cast<TFaktura*>(baza->ZnajdzWgGUIDW(guid, &TFaktura::StaticClass(), true)))
                return f;
    return nullptr;
}

QString T_WplataNaleznosc::NumerFaktury() const
{
    const TFaktura* f = Dokument();
    return f ? f->Numer() : QString();
}

TDateTime T_WplataNaleznosc::DataFaktury() const
{
    const TFaktura* f = Dokument();
    // Zero stands for no date, here when no document is found.
    return f ? f->DataWystawienia() : 0;
}

TIndeks* T_WplataNaleznosc::BuildIndeks()
{
    TIndeks* ix = T_Naleznosc::BuildIndeks();
    ix->Kwota = Kwota();
    ix->Data = Data();
    ix->Numer = NumerDokumentu();
    ix->DalszyTekst = Tytulem();
    return ix;
}

// ---- TNaleznosc ----

TNaleznosc* TNaleznosc::CreateZDanymi(int mode, TwoxSimpleObject* owner, bool zaplacona, const QString& tytulem,
                                      const QString& numerDokumentu, Currency kwota, TDateTime data, TDateTime termin)
{
    auto* n = new TNaleznosc(mode, owner);
    n->BezZmian([&] {
        n->SetZaplacona(zaplacona);
        n->SetTytulem(tytulem);
        n->SetNumerDokumentu(numerDokumentu);
        n->SetKwota(kwota);
        n->SetData(data);
        n->SetTermin(termin);
    });
    return n;
}

// Makes the amount owed from an invoice, taking DoRozliczenia, where PrzypiszDoDokumentu takes
// DoZaplaty. A null invoice gives a record with just its defaults.
TNaleznosc* TNaleznosc::CreateZFaktury(int mode, TwoxSimpleObject* owner, TFaktura* faktura)
{
    auto* n = new TNaleznosc(mode, owner);
    if (faktura)
        n->BezZmian([&] {
            n->SetTytulem(faktura->Skrot());
            n->SetNumerDokumentu(faktura->Numer());
            n->SetGUID_Faktury(faktura->sGUID());
            n->SetKwota(faktura->DoRozliczenia());
            n->SetData(faktura->DataWystawienia());
            n->SetTermin(faktura->TerminPlatnosci());
        });
    return n;
}

TNaleznosc* TNaleznosc::CreateKopia(int mode, TwoxSimpleObject* owner, TWoxBaseObject* source)
{
    auto* n = new TNaleznosc(mode, owner);
    n->BezZmian([&] { n->CopyDaneFrom(source); });
    return n;
}

// ---- TWplata ----

TWplata* TWplata::CreateDoDokumentu(int mode, TwoxSimpleObject* owner, TFaBazowa* dokument)
{
    auto* w = new TWplata(mode, owner);
    w->BezZmian([&] { w->PrzypiszDoDokumentu(dokument); });
    return w;
}

TWplata* TWplata::CreateZDanymi(int mode, TwoxSimpleObject* owner, const QString& tytulem, const QString& numerDokumentu,
                                Currency kwota, TDateTime data, bool karta, bool przelew)
{
    auto* w = new TWplata(mode, owner);
    w->BezZmian([&] {
        w->SetTytulem(tytulem);
        w->SetNumerDokumentu(numerDokumentu);
        w->SetKwota(kwota);
        w->SetData(data);
        w->SetKarta(karta);
        w->SetPrzelew(przelew);
    });
    return w;
}

TWplata* TWplata::CreateFundusz(int mode, TwoxSimpleObject* owner, TDateTime data, Currency kwota, int fundusz,
                                TFaBazowa* dokument)
{
    auto* w = new TWplata(mode, owner);
    w->BezZmian([&] {
        // The fund's number is not kept in a field. NumerFunduszu looks it up from this title, so
        // a later change of the title can lose it.
        w->SetTytulem(NazwaFunduszuPromocji(fundusz));
        w->SetData(data);
        w->SetKwota(kwota);
        w->SetFunduszPromocji(true);
        // Only the link is set here. PrzypiszDoDokumentu would replace the fund's title and amount
        // with those of the document.
        if (dokument)
            w->SetGUID_Faktury(dokument->sGUID());
    });
    return w;
}

TWplata* TWplata::CreateKopia(int mode, TwoxSimpleObject* owner, TWoxBaseObject* source)
{
    auto* w = new TWplata(mode, owner);
    w->BezZmian([&] { w->CopyDaneFrom(source); });
    return w;
}

QString TWplata::GetNazwa() const
{
    return FunduszPromocji() ? QStringLiteral("fundusz PRS") : QStringLiteral("wpłata");
}

int TWplata::NumerFunduszu() const
{
    if (!FunduszPromocji())
        return 0;
    const QString tytul = Tytulem();
    // Starts at 1 because entry 0 of the table is null, and the first match wins.
    // LiczbaFunduszyPromocji must not exceed the table's eleven entries. Zero means no fund or an
    // unknown title.
    for (int i = 1; i < LiczbaFunduszyPromocji; ++i)
        if (ContainsText(QString::fromUtf16(wplatyFundusze[i]), tytul))
            return i;
    return 0;
}

// Counts from the deadline to the date of this payment, not to today. A missing document, deadline
// or date gives zero, as does a payment made in time.
int TWplata::DniPoTerminie() const
{
    const TFaktura* f = Dokument();
    if (!f || f->TerminPlatnosci() == 0 || Data() == 0 || Data() <= f->TerminPlatnosci())
        return 0;
    // Only full days count: a deadline at midnight on the 10th and a payment on the 13th at 15:00
    // differ by 3.625, which gives 3.
    return int(std::trunc(Data() - f->TerminPlatnosci()));
}

Currency TWplata::ProcentFaktury() const
{
    const TFaktura* f = Dokument();
    if (!f)
        return Currency();
    const Currency brutto = f->DoRozliczenia();
    // Guards the division below.
    if (brutto.isZero())
        return Currency();
    // Both amounts are in units, so their scale cancels out, and the factor 100 * Scale brings the
    // result back as a percentage in Currency. A payment of 50 against 200 gives 25, and one of
    // 300 gives 150, as there is no upper limit.
    return RoundMoney(Currency::fromUnits(RoundedMulDiv(Kwota().units(), 100 * Currency::Scale, brutto.units())));
}

QString TWplata::Forma() const
{
    QString forma = PoleForma();
    // The field can hold a GUID, which is of no use to a reader. Only the local copy is cleared,
    // so the stored value remains and the flags below supply the text.
    if (IsGUIDText(forma))
        forma.clear();
    if (!forma.isEmpty())
        return forma;
    WoxValues v;
    if (Przelew())
        v << QStringLiteral("przelew");
    if (Karta())
        v << QStringLiteral("karta");
    return JoinScalarValues(v);
}

QString TWplata::NumerKP() const
{
    const QString guid = GUID_KP();
    if (guid.isEmpty())
        return QString();
    for (int numer = wplatyPierwszaKasa; numer <= wplatyOstatniaKasa; ++numer)
        if (TBazaX1* kasa = ZnajdzBazeWgNumeru(numer))
            if (auto* kp = dynamic_cast<TWoxBaseObject*>(kasa->ZnajdzWgGUIDW(guid, nullptr, true)))
                if (kp->ClassName() == QLatin1String("TKP"))
                    return kp->PropValue(QStringLiteral("Numer")).toString();
    // The payment has a receipt by its GUID, but no desk gave its number, so the answer is just
    // "yes".
    return QStringLiteral("TAK");
}

// ---- Over lists ----

Currency SumaKwot(const TwoxObjectList* lista, TDateTime doDnia)
{
    // With false, amounts owed that are already paid count too.
    return SumaKwotNaleznosci(lista, false, doDnia);
}

Currency SumaKwotNaleznosci(const TwoxObjectList* lista, bool tylkoNiezaplacone, TDateTime doDnia)
{
    Currency suma;
    if (!lista)
        return suma;
    for (int i = 0; i < lista->Count(); ++i) {
        const T_WplataNaleznosc* p = wplatyPozycja(lista->GetItem(i));
        // A doDnia of zero means no limit. The comparison includes the time, so with a limit at
        // midnight a record from later that day is left out.
        if (!p || !p->Aktywna() || (doDnia != 0 && p->Data() > doDnia))
            continue;
        // The paid flag excludes only amounts owed. Payments are added whatever theirs says.
        if (tylkoNiezaplacone && dynamic_cast<const TNaleznosc*>(p) && p->Zaplacona())
            continue;
        suma += p->Kwota();
    }
    return suma;
}

T_WplataNaleznosc* PierwszaAktywna(const TwoxObjectList* lista, bool pomijajZaplacone)
{
    if (!lista)
        return nullptr;
    for (int i = 0; i < lista->Count(); ++i) {
        auto* p = dynamic_cast<T_WplataNaleznosc*>(lista->GetItem(i));
        // Here the paid flag counts for payments as well, unlike in SumaKwotNaleznosci.
        if (p && p->Aktywna() && !(pomijajZaplacone && p->Zaplacona()))
            return p;
    }
    return nullptr;
}

// Runs through the list in its order, so the list must be sorted before the call for the balances
// in between to make sense. An invoice of 100, a payment of 40 and an amount owed of 10 get 100,
// 60 and 70, and 70 is returned. Other objects are passed over.
Currency ObliczSalda(const TwoxObjectList* lista)
{
    Currency saldo;
    if (!lista)
        return saldo;
    for (int i = 0; i < lista->Count(); ++i) {
        T_WoxBaseObject* o = lista->GetItem(i);
        if (auto* f = dynamic_cast<TFaktura*>(o)) {
            saldo += f->DoRozliczenia();
            f->Saldo = saldo;
        } else if (auto* w = dynamic_cast<TWplata*>(o)) {
            saldo -= w->Kwota();
            w->Saldo = saldo;
        } else if (auto* n = dynamic_cast<TNaleznosc*>(o)) {
            saldo += n->Kwota();
            n->Saldo = saldo;
        }
    }
    return saldo;
}

int PorownajDatyZaplaty(const T_WoxBaseObject* a, const T_WoxBaseObject* b)
{
    auto data = [](const T_WoxBaseObject* o) {
        const T_WplataNaleznosc* p = wplatyPozycja(o);
        // An object of another kind counts as date zero and so comes before dated ones.
        return p ? p->DataZaplaty() : TDateTime(0);
    };
    return wplatyPorownaj(data(a), data(b));
}

// Lets invoices, amounts owed and payments be sorted in one list. A payment has its own date as
// the key, the others their deadline.
int PorownajTerminy(const T_WoxBaseObject* a, const T_WoxBaseObject* b)
{
    auto termin = [](const T_WoxBaseObject* o) -> TDateTime {
        if (auto* w = dynamic_cast<const TWplata*>(o))
            return w->Data();
        if (auto* n = dynamic_cast<const TNaleznosc*>(o))
            return n->Termin();
        if (auto* f = dynamic_cast<const TFaktura*>(o))
            return f->TerminPlatnosci();
        return 0;
    };
    return wplatyPorownaj(termin(a), termin(b));
}

// Gives the store of settlements, creating it when none is found under its number.
TBazaX1* BazaRozliczen()
{
    TBazaX1* b = BazaX1WgNumeru(BazaRozliczenNumer);
    if (!b)
        b = TBazaX1::Create(BazaRozliczenNumer, nullptr, false, NazwaPlikuBazy(BazaRozliczenNumer));
    return b;
}

void ZarejestrujKlasyRozliczen()
{
    // Each class is checked by its own id, so a repeated call registers nothing twice.
    if (!FindClassById(NaleznoscClassId))
        ZarejestrujKlase(TNaleznosc::StaticClass(), NaleznoscClassId, BazaRozliczenNumer);
    if (!FindClassById(WplataClassId))
        ZarejestrujKlase(TWplata::StaticClass(), WplataClassId, BazaRozliczenNumer);
}

bool TNaleznosc::EdytujProsto()
{
    // Without a registered editor the answer is false, the same as when the editor itself returns
    // false.
    return RozliczeniaHooks.EdytujNaleznosc && RozliczeniaHooks.EdytujNaleznosc(*this);
}

bool TWplata::EdytujProsto()
{
    return RozliczeniaHooks.EdytujWplate && RozliczeniaHooks.EdytujWplate(*this);
}
