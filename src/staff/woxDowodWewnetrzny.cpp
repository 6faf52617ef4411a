/*
 * Creates, numbers, values and posts internal vouchers, and finds them again in their store. The
 * factories return a filled voucher that is not yet stored; Zatwierdz then checks its value and
 * gives it a number, and Zaksieguj passes it to the tax book month of its issue date. Links to the
 * fixed asset and to the book entry go by GUID and are looked up on each read, so a voucher holds
 * no state that must be refreshed when those stores change. The kind drives the texts, the heading
 * and whether quantity and price apply. The editor and the kind picker are reached through hooks
 * that may be empty.
 */
#include "staff/woxDowodWewnetrzny.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxUtils.h"
#include "shell/woxNumerowania.h"
#include "staff/woxSrodekTrwaly.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxZasysanieKsiazki.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The numbers are slots counted separately for each value type, and they must equal those used by
// the accessors in the class declaration. With a changed number, the property would read and write
// a different field than the accessor of the same name.
WOX_DEFINE_CLASS(T_DowodWewnetrzny,
    WOX_GENERIC_DATE(DataWystawienia, 0),
    WOX_GENERIC_DATE(DataZdarzenia, 1),
    WOX_GENERIC_DATE(DataGodzinaWyjazdu, 2),
    WOX_GENERIC_DATE(DataGodzinaPowrotu, 3),
    WOX_GENERIC_DATE(InnaDataDoPIT, 4),
    WOX_GENERIC_CURRENCY(Ilosc, 0),
    WOX_GENERIC_CURRENCY(Cena, 1),
    WOX_GENERIC_STRING(Tytul, 0),
    WOX_GENERIC_STRING(Numer, 1),
    WOX_GENERIC_STRING(ObcyDowodKsiegowy, 2),
    WOX_GENERIC_STRING(Uwagi, 3),
    WOX_GENERIC_STRING(GUID_Dokumentu, 4),
    WOX_GENERIC_STRING(GUID_SrodkaTrwalego, 5),
    WOX_GENERIC_STRING(ImieNazwiskoWystawcy, 6),
    WOX_GENERIC_STRING(CelPodrozy, 7),
    WOX_GENERIC_STRING(MiejscowoscDocelowa, 8),
    WOX_GENERIC_STRING(Kategoria, 9),
    WOX_GENERIC_INTEGER(_TypDowodu, 0))

WOX_DEFINE_CLASS(TDowodWewnetrzny,
    WOX_ENUM(Typ, TypInt, SetTypInt, QStringLiteral("tdNieokreslony"), QStringLiteral("tdOdpisyAmortyzacji"),
             QStringLiteral("tdCzescWydatkowZaMedia"), QStringLiteral("tdParkowanieSamochodu"), QStringLiteral("tdDiety"),
             QStringLiteral("tdSprzedazNieudokumentowana"), QStringLiteral("tdZakupMaterialowPomocniczych"),
             QStringLiteral("tdOplatySadoweNotarialne"), QStringLiteral("tdOplatySkarbowe"),
             QStringLiteral("tdZakupProduktowRolnych"), QStringLiteral("tdZakupRoslinZiolOdLudnosci"),
             QStringLiteral("tdWartoscProduktowWlasnych"), QStringLiteral("tdZakupOdpadowOdLudnosci"),
             QStringLiteral("tdInne")),
    WOX_PROP_RO(Rodzaj, Rodzaj),
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP(Kwota, Kwota, SetKwota),
    WOX_PROP_RO(DowodKsiegowy, DowodKsiegowy),
    WOX_PROP_RO(Rok, Rok),
    WOX_PROP_RO(Miesiac, Miesiac),
    WOX_PROP_RO(NazwaSrodkaTrwalego, NazwaSrodkaTrwalego),
    WOX_PROP_RO(KST, KST),
    WOX_PROP_RO(NumerInwentarzowy, NumerInwentarzowy),
    WOX_PROP_RO(Diety, Diety),
    WOX_PROP_RO(Amortyzacja, Amortyzacja),
    WOX_PROP_RO(IloscCenaWartosc, IloscCenaWartosc),
    WOX_PROP_RO(TylkoWartosc, TylkoWartosc),
    WOX_PROP_RO(NazwaCeny, NazwaCeny),
    WOX_PROP_RO(Wyjazd, Wyjazd),
    WOX_PROP_RO(Powrot, Powrot),
    WOX_DATE_RO(DataDoPIT, DataDoPIT),
    WOX_PROP_RO(Zaksiegowany, Zaksiegowany),
    WOX_PROP_RO(OpisKsiegowania, OpisKsiegowania),
    WOX_PROP_RO(KwotaKsiegowania, KwotaKsiegowania),
    WOX_DATE_RO(DataKsiegowania, DataKsiegowania))

TDowodyWewnetrzneHooks DowodyWewnetrzneHooks;

namespace {

// UTF-16 literals, so that OpisTypu can build a QString without a further conversion of the Polish
// letters.
struct dwOpisTypu {
    const char16_t* krotki;
    const char16_t* pelny;
};

// The position in the table is the kind, so the rows must keep the order of TTypDowodu: row 4
// describes tdDiety and row 13 tdInne. A row put in the middle would shift the descriptions of all
// kinds after it.
const dwOpisTypu dwTypy[] = {
    {u"nieokreślony", u"nieokreślony"},
    {u"odpis amortyzacyjny", u"dowód księgowy - odpis amortyzacyjny"},
    {u"wydatki za media",
     u"wydatki związane z opłatami za czynsz, energię elektryczną, telefon, wodę, gaz i centralne ogrzewanie, w części "
     u"przypadającej na działalność gospodarczą; podstawą do sporządzenia tego dowodu jest dokument obejmujący całość "
     u"opłat na te cele"},
    {u"parkowanie samochodu",
     u"wydatki związanych z parkowaniem samochodu w sytuacji, gdy są one poparte dokumentami niezawierającymi danych, o "
     u"których mowa w § 12 ust. 3 pkt 2 ustawy o podatku dochodowym od osób fizycznych; podstawą wystawienia dowodu "
     u"wewnętrznego jest bilet z parkometru, kupon, bilet jednorazowy załączony do sporządzonego dowodu"},
    {u"diety i inne należności",
     u"koszty diet i innych należności za czas podróży służbowej pracowników oraz wartości diet z tytułu podróży "
     u"służbowych osób prowadzących działalność gospodarczą i osób z nimi współpracujących"},
    {u"sprzedaż nieudokumentowana fakturami",
     u"dowód księgowy - wartość przychodu z dziennej sprzedaży nieudokumentowanej fakturami, o ile nie jest prowadzona "
     u"ewidencja sprzedaży lub ewidencja przy zastosowaniu kas rejestrujących."},
    {u"zakup materiałów pomocniczych", u"zakup w jednostkach handlu detalicznego materiałów pomocniczych"},
    {u"opłaty sądowe i notarialne", u"opłaty sądowe i notarialne"},
    {u"opłaty skarbowe", u"opłaty skarbowe"},
    {u"zakup produktów rolnych",
     u"zakup, bezpośrednio od krajowego producenta lub hodowcy, produktów roślinnych i zwierzęcych, nieprzerobionych "
     u"sposobem przemysłowym lub przerobionych sposobem przemysłowym, jeżeli przerób polega na kiszeniu produktów "
     u"roślinnych lub przetwórstwie mleka albo na uboju zwierząt rzeźnych i obróbce poubojowej tych zwierząt"},
    {u"zakup ziół, jagód i grzybów",
     u"zakup od ludności, sklasyfikowany w Polskiej Klasyfikacji Wyrobów i Usług (PKWiU), surowców roślin zielarskich i "
     u"ziół dziko rosnących leśnych, jagód, owoców leśnych i grzybów leśnych (PKWiU ex 02.30.40.0)"},
    {u"wartość produktów z własnej uprawy lub hodowli",
     u"wartości produktów roślinnych i zwierzęcych pochodzących z własnej uprawy lub hodowli prowadzonej przez podatnika"},
    {u"zakup odpadów od ludności",
     u"zakup od ludności odpadów poużytkowych, stanowiących surowce wtórne, z wyłączeniem zakupu (skupu) metali "
     u"nieżelaznych oraz przeznaczonych na złom samochodów i ich części składowych"},
    {u"inny rodzaj dowodu", u"inny rodzaj dowodu księgowego"},
};
// Taken from the table, so a new row at its end widens the accepted range in Typ, OpisTypu and
// WybierzTyp at once. The enum needs the matching value.
constexpr int dwIleTypow = int(sizeof(dwTypy) / sizeof(dwTypy[0]));

// The own company comes from an optional service and may be of another class; in both cases the
// issuer is left empty instead of failing.
QString dwWystawca()
{
    if (StoreServices().WlasnaFirma)
        if (const auto* firma = dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()))
            return ImieNazwiskoDanych(*firma);
    return {};
}

} // namespace

TDowodWewnetrzny::TDowodWewnetrzny(int mode, TwoxSimpleObject* owner) : T_DowodWewnetrzny(mode, owner)
{
    // Both dates are needed from the start: Rok and Miesiac read the event date, and DataDoPIT
    // falls back to the issue date.
    BezZmian([&] {
        SetDataWystawienia(Date());
        SetDataZdarzenia(Date());
    });
}

TDowodWewnetrzny* TDowodWewnetrzny::CreateKopia(TDowodWewnetrzny& zrodlo)
{
    auto* d = new TDowodWewnetrzny();
    d->BezZmian([&] {
        // The copy comes first because it brings the number, issuer and dates of the source, which
        // the lines below then replace. In the other order the copy would put them back. The
        // cleared number lets Zatwierdz take a new one.
        d->CopyDaneFrom(&zrodlo);
        d->SetNumer(QString());
        d->SetImieNazwiskoWystawcy(dwWystawca());
        d->SetDataWystawienia(Date());
        d->SetDataZdarzenia(Date());
    });
    return d;
}

TDowodWewnetrzny* TDowodWewnetrzny::CreateTyp(int typ)
{
    // WybierzTyp returns the kind it was given when nothing is picked or no picker is set, so a
    // kind still at 0 after this call means cancelled. The voucher is created only after that, and
    // a cancelled pick leaves nothing to delete.
    if (typ == tdNieokreslony)
        typ = WybierzTyp(tdNieokreslony);
    if (typ == tdNieokreslony)
        AbortMsg();
    auto* d = new TDowodWewnetrzny();
    d->BezZmian([&] {
        d->SetTyp(TTypDowodu(typ));
        // The short name of the kind is only a starting title; CreateOdpis replaces it with one
        // that names the month.
        d->SetTytul(OpisTypu(typ, false));
        d->SetNumer(QString());
        d->SetImieNazwiskoWystawcy(dwWystawca());
    });
    return d;
}

TDowodWewnetrzny* TDowodWewnetrzny::CreateOdpis(TSrodekTrwaly& srodek, int rok, int miesiac)
{
    const QString linia = QStringLiteral("\r\n");
    // W is the whole write-off of the month, and K the part of it that the voucher is made for.
    // When the asset does not keep separate deductible amounts, the two are equal.
    const Currency W = srodek.OdpisMiesiaca(rok, miesiac);
    if (W.isZero())
        MsgErrorAbortJoin({QStringLiteral("Nie ma odpisu za ten miesiąc."), linia, rok, miesiac});
    const Currency K = srodek.OdpisyKUP() ? srodek.OdpisKUPMiesiaca(rok, miesiac) : W;
    if (K.isZero())
        MsgErrorAbortJoin({QStringLiteral("Nie ma kosztu uzyskania przychodu za ten miesiąc."), linia, rok, miesiac});
    // The search covers stored vouchers only. A voucher returned from here is not found by it
    // until the caller has put it into the store.
    if (TDowodWewnetrzny* jest = ZnajdzDowodOdpisu(&srodek, rok, miesiac))
        MsgErrorAbortJoin({QStringLiteral("Za ten miesiąc już przygotowano dowód wewnętrzny"), linia, rok, miesiac, linia, jest->Numer()});
    // Held by a unique_ptr because the steps below can still throw; release at the end hands the
    // voucher to the caller.
    std::unique_ptr<TDowodWewnetrzny> d(CreateTyp(tdOdpisyAmortyzacji));
    // The end of the month carries a time of day, which floor cuts off. For month 3 both dates
    // become 31 March, and the event date is what ZnajdzDowodOdpisu later compares with the year
    // and month.
    const TDateTime koniec = std::floor(EndOfMonth(EncodeDateTime(rok, miesiac, 1)));
    d->BezZmian([&] {
        d->SetDataWystawienia(koniec);
        d->SetDataZdarzenia(koniec);
        d->SetSrodekTrwaly(&srodek);
        // Sets the quantity to 1 and the price to K, so Kwota gives the deductible amount.
        d->SetKwota(K);
        // Month 3 of 2024 gives "Odpis amortyzacyjny za III 2024".
        d->SetTytul(JoinValues(QStringLiteral(" "), {QStringLiteral("Odpis amortyzacyjny za"), IntToRoman(miesiac), rok}));
        // The asset's name stands in for a missing inventory number, so that the voucher number
        // still tells assets of one KST group apart. KST 487, inventory number 12 and March 2024
        // give "ŚT/487/12/3/2024". As the number is set here, Zatwierdz takes none from the
        // series.
        const QString inw = srodek.NumerInwentarzowy().isEmpty() ? srodek.Nazwa() : srodek.NumerInwentarzowy();
        d->SetNumer(JoinValues(QStringLiteral("/"), {QStringLiteral("ŚT"), srodek.NumerKST(), inw, miesiac, rok}));
        // The remark appears only when the amount was limited: with a write-off of 1000 and a
        // deductible 750, the voucher is for 750 and the remark names both.
        if (W != K)
            d->SetUwagi(JoinValues(QStringLiteral(" "), {QStringLiteral("Odpis amortyzacyjny "), MoneyText(true, W),
                                                         QStringLiteral("- dowód ograniczono do kosztu uzyskania przychodu"),
                                                         MoneyText(true, K)}));
    });
    return d.release();
}

void TDowodWewnetrzny::Zatwierdz()
{
    // Tests the rounded product, so a quantity or a price of zero is refused, while a negative
    // value passes.
    if (Kwota().isZero())
        MsgErrorAbort(QStringLiteral("Dowód wewnętrzny musi mieć wartość!"));
    // Only a voucher that is in no store yet and has no number takes one, so approving an edited
    // voucher again uses up nothing in the series. Without a series the number stays empty.
    if (!GetBazaX1() && Numer().isEmpty())
        if (TNumerowanie* n = GetNumerowanie())
            SetNumer(n->GetKolejnyNumer());
}

QString TDowodWewnetrzny::OpisTypu(int typ, bool pelny)
{
    // An unknown kind gets the description of the undefined one, which keeps the table index in
    // range.
    if (typ < 0 || typ >= dwIleTypow)
        typ = 0;
    return QString::fromUtf16(pelny ? dwTypy[typ].pelny : dwTypy[typ].krotki);
}

int TDowodWewnetrzny::WybierzTyp(int typ)
{
    if (!DowodyWewnetrzneHooks.WybierzTyp)
        return typ;
    QStringList linie;
    for (int t = 1; t < dwIleTypow; ++t)
        linie << JoinValues(QStringLiteral(" "), {HtmlBoldIf(OpisTypu(t, false), true), QStringLiteral("<br>"), OpisTypu(t, true)});
    const int i = DowodyWewnetrzneHooks.WybierzTyp(linie, typ > 0 ? typ - 1 : 0);
    // A result of -1 or one beyond the list counts as no pick, and the caller gets its own kind
    // back.
    return i >= 0 && i < linie.size() ? i + 1 : typ;
}

TDowodWewnetrzny* TDowodWewnetrzny::ZnajdzDowodOdpisu(const TSrodekTrwaly* srodek, int rok, int miesiac)
{
    if (!srodek)
        return nullptr;
    TBazaX1* b = BazaDowodowWewnetrznych();
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* d = dynamic_cast<TDowodWewnetrzny*>(b->GetItem(i));
        // Deleted vouchers are passed over, so a month can be written off again once its voucher
        // is deleted. The month is that of the event date, not of the issue date: moving the event
        // date moves the voucher to another month for this search. The cast is there because sGUID
        // is not a const method.
        if (d && !d->GetUsuniety() && d->Typ() == tdOdpisyAmortyzacji && d->GUID_SrodkaTrwalego() == const_cast<TSrodekTrwaly*>(srodek)->sGUID() &&
            d->Rok() == rok && d->Miesiac() == miesiac)
            return d;
    }
    return nullptr;
}

TTypDowodu TDowodWewnetrzny::Typ() const
{
    // A stored number outside the table is read as the undefined kind, but the stored value itself
    // is left as it is.
    const qint32 t = _TypDowodu();
    return t >= 0 && t < dwIleTypow ? TTypDowodu(t) : tdNieokreslony;
}

// Worked out on each read and never stored, so it follows any change of quantity or price: 3 at
// 45.00 gives 135.00.
Currency TDowodWewnetrzny::Kwota() const { return RoundMoney(Ilosc() * Cena()); }

// Replaces the quantity as well as the price. A voucher of 3 at 45.00 set to 200.00 becomes 1 at
// 200.00, and the earlier quantity is lost.
void TDowodWewnetrzny::SetKwota(Currency v)
{
    SetIlosc(Currency::fromInt(1));
    SetCena(v);
}

bool TDowodWewnetrzny::DowodKsiegowy() const
{
    // These three kinds make Nazwa print "Dowód księgowy"; the others print "Dowód wewnętrzny".
    const TTypDowodu t = Typ();
    return t == tdNieokreslony || t == tdSprzedazNieudokumentowana || t == tdInne;
}

// Year and month come from the event date. Without one they are 0, which matches no real month in
// ZnajdzDowodOdpisu.
int TDowodWewnetrzny::Rok() const { return DataZdarzenia() == 0 ? 0 : YearOfDate(DataZdarzenia()); }
int TDowodWewnetrzny::Miesiac() const { return DataZdarzenia() == 0 ? 0 : MonthOfDate(DataZdarzenia()); }

// Looked up on each read: an asset remembered as a pointer would outlive a store closed under it.
TSrodekTrwaly* TDowodWewnetrzny::SrodekTrwaly() const
{
    const QString guid = GUID_SrodkaTrwalego();
    if (guid.isEmpty())
        return nullptr;
    // A store that is already registered under the number is used first. The result is null when
    // no item has the GUID or when the item is of another class, and the callers below test for
    // that.
    TBazaX1* b = BazaX1WgNumeru(BazaSrodkowTrwalychNumer);
    if (!b)
        b = BazaSrodkowTrwalych();
    return b ? dynamic_cast<TSrodekTrwaly*>(b->ZnajdzWgGUID(guid)) : nullptr;
}

// Only the GUID is kept, so the asset may be unloaded or deleted while the voucher lives. Passing
// null removes the link.
void TDowodWewnetrzny::SetSrodekTrwaly(TSrodekTrwaly* srodek) { SetGUID_SrodkaTrwalego(srodek ? srodek->sGUID() : QString()); }

QString TDowodWewnetrzny::NazwaSrodkaTrwalego() const
{
    // Read from the asset each time, so a renamed asset shows its new name; one that cannot be
    // found gives an empty text. KST and NumerInwentarzowy work the same way.
    TSrodekTrwaly* s = SrodekTrwaly();
    return s ? s->Nazwa() : QString();
}

QString TDowodWewnetrzny::KST() const
{
    TSrodekTrwaly* s = SrodekTrwaly();
    return s ? s->NumerKST() : QString();
}

QString TDowodWewnetrzny::NumerInwentarzowy() const
{
    TSrodekTrwaly* s = SrodekTrwaly();
    return s ? s->NumerInwentarzowy() : QString();
}

bool TDowodWewnetrzny::IloscCenaWartosc() const
{
    // Kinds that are entered as quantity times price. A new kind falls to the default and is
    // treated as value only, because TylkoWartosc is the negation of this method.
    switch (Typ()) {
    case tdCzescWydatkowZaMedia:
    case tdDiety:
    case tdZakupMaterialowPomocniczych:
    case tdZakupProduktowRolnych:
    case tdZakupRoslinZiolOdLudnosci:
    case tdWartoscProduktowWlasnych:
    case tdZakupOdpadowOdLudnosci: return true;
    default: return false;
    }
}

QString TDowodWewnetrzny::Wyjazd() const { return DateTimeText(1, DataGodzinaWyjazdu()); }
QString TDowodWewnetrzny::Powrot() const { return DateTimeText(1, DataGodzinaPowrotu()); }

// Searched on each read: the book's entries come and go under the voucher.
TWpisKsiazki* TDowodWewnetrzny::WpisKsiazki() const
{
    TBazaX1* b = BazaKsiazki();
    if (!b)
        return nullptr;
    // The entry is recognised by the GUID of the voucher. All months are searched, not just that
    // of the issue date, so the entry is still found after the issue date was changed.
    const QString guid = const_cast<TDowodWewnetrzny*>(this)->sGUID();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* m = dynamic_cast<TMiesiacKsiazka*>(b->GetItem(i)))
            if (auto* w = dynamic_cast<TWpisKsiazki*>(m->ZnajdzWpis(guid)))
                return w;
    return nullptr;
}

QString TDowodWewnetrzny::OpisKsiegowania() const
{
    TWpisKsiazki* w = WpisKsiazki();
    return w ? w->NazwaKolumny() : QString();
}

Currency TDowodWewnetrzny::KwotaKsiegowania() const
{
    TWpisKsiazki* w = WpisKsiazki();
    // Adding both sides gives the posted amount without knowing whether the entry was made as
    // revenue or as expense. An unposted voucher gives zero.
    return w ? w->RazemPrzychod() + w->RazemWydatki() : Currency();
}

TDateTime TDowodWewnetrzny::DataKsiegowania() const
{
    TWpisKsiazki* w = WpisKsiazki();
    return w ? w->DataWpisu() : 0;
}

bool TDowodWewnetrzny::Zaksieguj()
{
    if (DataWystawienia() == 0)
        MsgErrorAbortJoin({QStringLiteral("Dowód wewnętrzny nie ma daty wystawienia!")});
    TMiesiacKsiazka* m = TMiesiacKsiazka::Miesiac(DataWystawienia());
    if (!m)
        MsgErrorAbortJoin({QStringLiteral("Nie ma miesiąca Książki dla daty"), WoxValue::Date(DataWystawienia()), Numer()});
    // Refused before the lock is taken, so this error leaves the month untouched.
    if (m->GetZamkniety())
        MsgErrorAbortJoin({QStringLiteral("Miesiąc jest już zamknięty!"), QStringLiteral("\r\n"), m->NazwaMiesiaca()});
    TWpisKsiazki* w = nullptr;
    // Each Lock needs its Unlock. The posting can throw, so the handler unlocks before passing the
    // exception on; otherwise the month would stay locked after a failed posting.
    m->Lock();
    try {
        w = ZaksiegujDowodWKsiazce(*m, *this);
    } catch (...) {
        m->Unlock();
        throw;
    }
    m->Unlock();
    return w != nullptr;
}

bool TDowodWewnetrzny::WystawionyPoLikwidacji() const
{
    TSrodekTrwaly* s = SrodekTrwaly();
    // The limit is the end of the month of liquidation, not the day itself. For an asset
    // liquidated on 10 March a voucher of 31 March is still in time, and one of 1 April is late.
    // Both the flag and the date must be set, and a voucher without an asset gives false.
    return s && s->Zlikwidowany() && s->DataLikwidacji() != 0 && DataWystawienia() > EndOfMonth(s->DataLikwidacji());
}

bool TDowodWewnetrzny::WystawionyPoSprzedazy() const
{
    TSrodekTrwaly* s = SrodekTrwaly();
    // The same month-end limit, measured from the sale.
    return s && s->Sprzedany() && s->DataSprzedazy() != 0 && DataWystawienia() > EndOfMonth(s->DataSprzedazy());
}

TIndeks* TDowodWewnetrzny::BuildIndeks()
{
    // The base class makes the index and the voucher adds copies of its own values, so an index
    // built earlier does not follow later edits.
    TIndeks* ix = T_DowodWewnetrzny::BuildIndeks();
    ix->Data = DataWystawienia();
    ix->Kwota = Kwota();
    ix->Tytul = Tytul();
    ix->Numer = Numer();
    ix->SetDataDoPIT(DataDoPIT());
    return ix;
}

void TDowodWewnetrzny::Sumy(TSumy& sumy)
{
    // A voucher carries no VAT, so net and gross are both the full value.
    sumy.Netto = Kwota();
    sumy.Vat = Currency();
    sumy.Brutto = Kwota();
}

// Without an editor hook nothing opens and the answer is false.
bool TDowodWewnetrzny::EdytujProsto() { return DowodyWewnetrzneHooks.Edytuj && DowodyWewnetrzneHooks.Edytuj(*this); }

bool TDowodWewnetrzny::WybierzWzorzecWydruku() { return DrukujHTML(QStringLiteral("dowodwewnetrzny"), nullptr, false, 0); }

// The series is looked up by this exact text. The result may be null, which Zatwierdz allows for.
TNumerowanie* TDowodWewnetrzny::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("Dowód wewnętrzny")); }

int TDowodWewnetrzny::WybierzZWlasnejBazy(TWoxList* lista, TDateTime od, TDateTime doDnia)
{
    QList<TDowodWewnetrzny*> wybrane;
    TBazaX1* b = BazaDowodowWewnetrznych();
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* d = dynamic_cast<TDowodWewnetrzny*>(b->GetItem(i));
        if (!d)
            continue;
        // Whole days are compared, so a voucher issued at 15:30 on the last day of the period
        // still belongs to it. The limits are lifted only when both dates are zero.
        const double dzien = std::floor(d->DataWystawienia());
        if ((od == 0 && doDnia == 0) || (dzien >= std::floor(od) && dzien <= std::floor(doDnia)))
            wybrane << d;
    }
    // Without a list the call only counts the matching vouchers. A given list is emptied first, so
    // what it held before is lost even when nothing matches.
    if (lista) {
        lista->Oproznij();
        std::stable_sort(wybrane.begin(), wybrane.end(),
                         [](TDowodWewnetrzny* a, TDowodWewnetrzny* b) { return a->DataWystawienia() < b->DataWystawienia(); });
        for (TDowodWewnetrzny* d : wybrane)
            lista->DodajObiekt(d, true);
    }
    return int(wybrane.size());
}

TBazaX1* BazaDowodowWewnetrznych()
{
    TBazaX1* b = BazaX1WgNumeru(BazaDowodowWewnetrznychNumer);
    // The first call creates the store object under its number and file name; later calls get the
    // registered one back.
    if (!b)
        b = TBazaX1::Create(BazaDowodowWewnetrznychNumer, nullptr, false, NazwaPlikuBazy(BazaDowodowWewnetrznychNumer));
    return b;
}

void ZarejestrujDowodyWewnetrzne()
{
    // The test makes repeated calls harmless, as the class is registered under its id only once.
    if (!FindClassById(DowodWewnetrznyClassId))
        ZarejestrujKlase(TDowodWewnetrzny::StaticClass(), DowodWewnetrznyClassId, BazaDowodowWewnetrznychNumer);
    BazaDowodowWewnetrznych();
}
