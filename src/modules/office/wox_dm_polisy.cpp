/*
 * Keeps insurance policies and the descriptions of what they insure: totals their premiums, tells
 * which are running or due for renewal, renews them, saves and reads them, and makes the texts
 * shown and printed. A policy holds simple fields in numbered slots, its client's data, and inner
 * lists that it owns; the components in one of those lists give the amount that goes into the
 * index. Renewal passes from a checked draft, through the editor hook, to a joint store of the new
 * policy and a mark on the old one. The hooks must be filled before anything is edited, and saving
 * and loading must keep the same order of parts.
 */
#include "modules/office/wox_dm_polisy.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxWplaty.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "printing/woxPolaWzorca.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The number after each name is its slot within its own kind, so a string 0 and a currency 0 are
// different values. It has to agree with the index used by the accessor of the same name in the
// header; renumbering one side alone would make a name reach another value.
WOX_DEFINE_CLASS(T_MikroSkladnik,
    WOX_MIKRO_STRING(Tytulem, 0),
    WOX_MIKRO_STRING(Uwagi, 1),
    WOX_MIKRO_CURRENCY(Stawka, 0),
    WOX_MIKRO_CURRENCY(Ilosc, 1),
    WOX_MIKRO_CURRENCY(ZwyzkaZnika, 2),
    WOX_MIKRO_CURRENCY(StalaKwota, 3))
WOX_DEFINE_CLASS(TMikroSkladnik)
WOX_DEFINE_CLASS(T_ObiektPolisy,
    WOX_MIKRO_STRING(Nazwa, 0),
    WOX_MIKRO_STRING(OpisObiektu, 1),
    WOX_MIKRO_CURRENCY(Wartosc, 0))
WOX_DEFINE_CLASS(TObiektPolisy)
WOX_DEFINE_CLASS(TSkladnikPolisy)
WOX_DEFINE_CLASS(T_PolisaSamochod,
    WOX_GENERIC_STRING(NumerREj, 0),
    WOX_GENERIC_STRING(MarkaModel, 1),
    WOX_GENERIC_STRING(NumerNadwozia, 2),
    WOX_GENERIC_STRING(NumerSilnika, 3),
    WOX_GENERIC_STRING(Uwagi, 4),
    WOX_GENERIC_STRING(NumerPrawaJazdy, 5),
    WOX_GENERIC_STRING(Foto, 6),
    WOX_GENERIC_DATE(DataRejestracji, 0),
    WOX_GENERIC_DATE(BadanieTechdo, 1),
    WOX_GENERIC_DATE(OstatniPrzeglad, 2),
    WOX_GENERIC_DATE(StanLicznikaData, 3),
    WOX_GENERIC_DATE(PrzegladDo, 4),
    WOX_GENERIC_DATE(DataPrawaJazdy, 5),
    WOX_GENERIC_CURRENCY(Wartosc, 0),
    WOX_GENERIC_INTEGER(PojemnoscSilnika, 0),
    WOX_GENERIC_INTEGER(IleOsob, 1),
    WOX_GENERIC_INTEGER(LadownoscKg, 2),
    WOX_GENERIC_INTEGER(StanLicznika, 3),
    WOX_GENERIC_INTEGER(MocKW, 4),
    WOX_GENERIC_INTEGER(RokProd, 5),
    WOX_GENERIC_BOOL(Ciezarowy, 0),
    WOX_GENERIC_BOOL(Leasingowany, 1),
    WOX_GENERIC_BOOL(Kredytowany, 2))
WOX_DEFINE_CLASS(TPolisaSamochod)
WOX_DEFINE_CLASS(T_PolisaDom,
    WOX_GENERIC_STRING(Nazwa, 0),
    WOX_GENERIC_STRING(Opis, 1),
    WOX_GENERIC_STRING(Foto, 2),
    WOX_GENERIC_CURRENCY(Wartosc, 0),
    WOX_GENERIC_BOOL(Kredytowany, 0))
WOX_DEFINE_CLASS(TPolisaDom)
WOX_DEFINE_CLASS(T_Polisa,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(NumerWniosku, 1),
    WOX_GENERIC_STRING(NumerWznowiony, 2),
    WOX_GENERIC_STRING(WznowionaNumerem, 3),
    WOX_GENERIC_STRING(Przedmiot, 4),
    WOX_GENERIC_STRING(Uwagi, 5),
    WOX_GENERIC_STRING(Tresc, 6),
    WOX_GENERIC_STRING(TypPolisy, 7),
    WOX_GENERIC_STRING(Towarzystwo, 8),
    WOX_GENERIC_STRING(Rodzaj, 9),
    WOX_GENERIC_STRING(Agent, 10),
    WOX_GENERIC_STRING(Zalaczniki, 11),
    WOX_GENERIC_DATE(DataWystawienia, 0),
    WOX_GENERIC_DATE(TerminOd, 1),
    WOX_GENERIC_DATE(TerminDo, 2),
    WOX_GENERIC_DATE(DataPrzeslaniaTowarzystwu, 3),
    WOX_GENERIC_DATE(DrukOtrzymano, 4),
    WOX_GENERIC_DATE(DataWydaniaPracownikowi, 5),
    WOX_GENERIC_DATE(DataAnulowania, 6),
    WOX_GENERIC_DATE(DataWyslaniaWniosku, 7),
    WOX_GENERIC_BOOL(Wznowienie, 0),
    WOX_GENERIC_BOOL(WydanaAgentowi, 1),
    WOX_GENERIC_BOOL(Sprzedana, 2),
    WOX_GENERIC_BOOL(PrzeslanaTowarzystwu, 3),
    WOX_GENERIC_BOOL(BylaWznowiona, 4),
    WOX_GENERIC_BOOL(Anulowana, 5),
    WOX_GENERIC_BOOL(Bezterminowa, 6))
WOX_DEFINE_CLASS(TPolisa)

TPolisyHooks PolisyHooks;

namespace {

// Zero stands for "no date" and gives an empty text, so an unset date does not print as the
// calendar's day zero.
QString polDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }
QString polDzienSlownie(TDateTime d) { return d == 0 ? QString() : DayMonthYearText(d); }
// Zero means today, which lets callers leave the day out or pass a fixed one. The floor drops the
// time of day, so comparisons work on whole days.
TDateTime polDzis(TDateTime dzis) { return dzis != 0 ? std::floor(dzis) : Date(); }
// A damaged date beyond the calendar is taken at its nearer end (years 1 and 9999), so the day
// count always fits.
int polDni(TDateTime d) { return std::isnan(d) ? 0 : int(std::clamp(std::floor(d), -693593.0, 2958465.0)); }

// Shortened at a word break to at most n characters.
QString polSkrot(const QString& t, int n)
{
    // A text that already fits is returned whole; the search for a space below is made only after
    // a cut.
    if (t.size() <= n)
        return t;
    QString s = t.left(n);
    const int spacja = s.lastIndexOf(QLatin1Char(' '));
    // The last space within the first n characters decides: "Dom jednorodzinny" with n = 10 is cut
    // to "Dom jednor" and then to "Dom". With no space, or just one at position 0, the hard cut
    // stays, since otherwise the result would be empty.
    return spacja > 0 ? s.left(spacja) : s;
}

// Written raw, with no length before it, so the reader has to know the size beforehand.
void polZapiszBajty(TwoxStream& stream, const QByteArray& b) { stream.WriteBuffer(b.constData(), b.size()); }

QByteArray polCzytajBajty(TwoxStream& stream, int n)
{
    // The buffer has its full size before the read, because ReadBuffer fills it in place.
    QByteArray b(n, '\0');
    stream.ReadBuffer(b.data(), n);
    return b;
}

bool polNiezaplacona(const T_WoxBaseObject* o)
{
    // A null item or one of another class fails the cast and counts as not unpaid.
    const auto* n = dynamic_cast<const T_WplataNaleznosc*>(o);
    return n && !n->GetUsuniety() && !n->Anulowana() && !n->Zaplacona();
}

} // namespace

// ---- Components and objects ----

Currency TMikroSkladnik::Wartosc() const
{
    // (fixed + rate × base / 100) × (100 + surcharge) / 100, in units then to grosze
    const int64_t zKwoty = RoundedMulDiv(Ilosc().units(), Stawka().units(), Currency::Scale * 100);
    // Worked example: a base of 20000 at a rate of 1.5 gives 300, and a fixed 50 makes 350. A
    // ZwyzkaZnika of 10 multiplies by 110/100 to 385.00, and -10, a discount, gives 315.00. The
    // surcharge therefore also covers the fixed amount.
    const Currency podstawa = StalaKwota() + Currency::fromUnits(zKwoty);
    // 100% is Scale * 100 in units, so the percentage can be added in its own units and a zero
    // surcharge leaves the amount as it was.
    const int64_t mnoznik = Currency::Scale * 100 + ZwyzkaZnika().units();
    // Rounding to grosze comes last, after both multiplications; rounding the base amount earlier
    // would let the surcharge enlarge the rounding error.
    return RoundMoney(Currency::fromUnits(RoundedMulDiv(podstawa.units(), mnoznik, Currency::Scale * 100)));
}

TIndeks* TMikroSkladnik::BuildIndeks()
{
    // The inherited method creates the entry and the lines below fill in what is particular to
    // this class; the other BuildIndeks methods here follow the same pattern.
    TIndeks* ix = T_MikroSkladnik::BuildIndeks();
    ix->Kwota = StalaKwota();
    ix->Tytul = Tytulem();
    return ix;
}

bool TMikroSkladnik::EdytujProsto()
{
    // The window lives behind a hook, so this code needs no user interface. An unfilled hook is
    // reported first, because calling an empty std::function would throw std::bad_function_call.
    if (!PolisyHooks.OknoSkladnika)
        FunkcjaNiedostepna(QStringLiteral("Składnik"));
    return PolisyHooks.OknoSkladnika(*this);
}

TIndeks* TObiektPolisy::BuildIndeks()
{
    TIndeks* ix = T_ObiektPolisy::BuildIndeks();
    ix->Kwota = Wartosc();
    ix->Tytul = Nazwa();
    ix->Data = 0;
    return ix;
}

bool TObiektPolisy::EdytujProsto()
{
    if (!PolisyHooks.OknoObiektu)
        FunkcjaNiedostepna(QStringLiteral("Obiekt"));
    return PolisyHooks.OknoObiektu(*this);
}

// ---- Vehicle and house ----

void TPolisaSamochod::SaveToStream(TwoxStream& stream) const
{
    T_PolisaSamochod::SaveToStream(stream);
    // The const_cast is there because GetOdbiorca is called from a const method; the data is just
    // written out here.
    WriteDane(stream, dynamic_cast<TDane*>(const_cast<TPolisaSamochod*>(this)->GetOdbiorca()));
    polZapiszBajty(stream, zarezerwowane_);
}

void TPolisaSamochod::LoadFromStream(TwoxStream& stream)
{
    T_PolisaSamochod::LoadFromStream(stream);
    // The recipient must already exist and be a TDane, since the cast result is dereferenced
    // without a test.
    stream.ReadDaneFields(*dynamic_cast<TDane*>(GetOdbiorca()));
    // The size must equal what SaveToStream wrote, the 201 bytes the field starts with. Keeping
    // the bytes read means that a later save puts them back unchanged; another size would shift
    // whatever follows in the stream.
    zarezerwowane_ = polCzytajBajty(stream, 201);
}

TIndeks* TPolisaSamochod::BuildIndeks()
{
    TIndeks* ix = T_PolisaSamochod::BuildIndeks();
    ix->Kwota = Wartosc();
    ix->Tytul = MarkaModel() + QLatin1Char(' ') + NumerREj();
    ix->Numer = NumerREj();
    return ix;
}

void TPolisaDom::SaveToStream(TwoxStream& stream) const
{
    T_PolisaDom::SaveToStream(stream);
    // Unlike the vehicle, a house has no reserved block after the recipient's data, so the two
    // formats are not interchangeable.
    WriteDane(stream, dynamic_cast<TDane*>(const_cast<TPolisaDom*>(this)->GetOdbiorca()));
}

void TPolisaDom::LoadFromStream(TwoxStream& stream)
{
    T_PolisaDom::LoadFromStream(stream);
    stream.ReadDaneFields(*dynamic_cast<TDane*>(GetOdbiorca()));
}

TIndeks* TPolisaDom::BuildIndeks()
{
    TIndeks* ix = T_PolisaDom::BuildIndeks();
    ix->Kwota = Wartosc();
    ix->Tytul = Nazwa();
    return ix;
}

// ---- Policy ----

TPolisa::TPolisa(int mode, TwoxSimpleObject* owner) : T_Polisa(mode, owner)
{
    // The reference to the slot matters: with a plain pointer copy the new lists would be lost and
    // listy_ would stay null.
    for (auto*& l : listy_)
        l = new TwoxInnerList(this);
}

TPolisa::~TPolisa()
{
    for (TWoxList* l : listy_)
        if (l) {
            // The items are freed before the list itself, while the list can still reach them.
            l->FreeAll();
            delete l;
        }
}

// The client is not a separate field: it is the policy's recipient seen as TDane, and null if the
// recipient is of another class.
TDane* TPolisa::Klient() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TPolisa::Klient() const { return const_cast<TPolisa*>(this)->Klient(); }

Currency TPolisa::SumaPolisy() const
{
    // only components with a value count; a valueless one adds nothing
    Currency suma;
    // Deleted components stay in the list but are skipped. Each value is already rounded to
    // grosze, so the total equals the sum of the amounts as they are shown singly.
    for (int i = 0; i < Skladniki()->Count(); ++i)
        if (auto* s = dynamic_cast<const TMikroSkladnik*>(Skladniki()->GetItem(i)); s && !s->GetUsuniety())
            suma += s->Wartosc();
    return suma;
}

bool TPolisa::Aktywna(TDateTime dzis) const
{
    // The comparison is strict. With a TerminDo of 31 December the policy is active on the 30th,
    // and on the 31st neither this nor Wygasla holds. A renewed policy stops being active even if
    // its term still runs.
    return Sprzedana() && polDni(polDzis(dzis)) < polDni(TerminDo()) && !Anulowana() && !BylaWznowiona();
}

bool TPolisa::Wygasla(TDateTime dzis) const
{
    // Holds from the day after TerminDo. The renewal mark switches it off, so a policy that has a
    // successor is not reported as expired; cancellation is not looked at here, unlike in Aktywna.
    return Sprzedana() && polDni(polDzis(dzis)) > polDni(TerminDo()) && !BylaWznowiona();
}

bool TPolisa::DoWznowienia(int dni, TDateTime od, TDateTime doDnia, TDateTime dzis) const
{
    if (!Sprzedana() || BylaWznowiona() || Anulowana())
        return false;
    // With dni = 30 and today as day 100, a term ending on day 129 passes and one ending on day
    // 130 does not. There is no lower bound, so terms already over pass as well.
    if (dni > 0 && !(polDni(TerminDo()) < polDni(polDzis(dzis)) + dni))
        return false;
    if (od == 0 && doDnia == 0)
        return true;
    const int t = polDni(TerminDo());
    // Both ends of the range are inclusive, and a zero end leaves that side open. This test is
    // added to the one for dni, so a policy has to meet both.
    return (od == 0 || t >= polDni(od)) && (doDnia == 0 || t <= polDni(doDnia));
}

bool TPolisa::MaNiezaplaconeRaty() const
{
    for (int i = 0; i < Raty()->Count(); ++i)
        if (polNiezaplacona(Raty()->GetItem(i)))
            return true;
    return false;
}

TPolisa* TPolisa::NowaWznowiona(TDateTime dzis) const
{
    // Both refusals come before anything is created, so a refused renewal leaves no object behind.
    if (BylaWznowiona())
        MsgErrorAbort(QStringLiteral("Ta polisa była już wznowiona."));
    if (MaNiezaplaconeRaty())
        MsgErrorAbort(QStringLiteral("Nie opłacono wszystkich składek tej polisy!"));
    auto* nowa = new TPolisa();
    nowa->CopyDaneFrom(const_cast<TPolisa*>(this));
    // The client's data is copied in a step of its own, into the new policy's own recipient, so
    // later edits to one client do not touch the other.
    nowa->Klient()->AssignFrom(*Klient());
    // Whole months are estimated from days. A term from 1 January to 31 December 2023 spans 364
    // days, and 364 / 30 gives 12; one from 1 January to 30 June spans 180 days and gives 6.
    const int miesiecy = (polDni(TerminDo()) - polDni(TerminOd())) / 30;
    const TDateTime od = polDni(TerminDo()) + 1;
    nowa->SetTerminOd(od);
    // The new term starts the day after the old one ends, and the -1 makes its last day inclusive:
    // from 1 January 2024, 12 months give 31 December 2024. Lengths outside 6 to 12 months are not
    // carried over; the end is left at 0.
    nowa->SetTerminDo(miesiecy >= 6 && miesiecy <= 12 ? AddMonths(miesiecy, od) - 1 : 0);
    // These settings have to follow the copy, which would otherwise overwrite them with the old
    // policy's state. The link back to the old number is set here; the forward link is set in
    // Wznow, once the new number is known.
    nowa->SetWznowienie(true);
    nowa->SetNumerWznowiony(Numer());
    nowa->SetSprzedana(true);
    nowa->SetPrzeslanaTowarzystwu(false);
    nowa->SetDataPrzeslaniaTowarzystwu(0);
    nowa->SetDataWystawienia(polDzis(dzis));
    nowa->SetBylaWznowiona(false);
    nowa->SetWznowionaNumerem(QString());
    return nowa;
}

bool TPolisa::Wznow()
{
    std::unique_ptr<TPolisa> nowa(NowaWznowiona());
    // Refusing the editor costs nothing: the unique_ptr deletes the draft and the old policy has
    // not been touched yet.
    if (!nowa->EdytujProsto())
        return false;
    // Read after the editor, where the number may have been changed, and before release(), after
    // which nowa is null.
    const QString numer = nowa->Numer();
    // The new policy and the old one's mark (in one version of it) are one unit: both are
    // stored or neither is (the store showed why).
    TTransakcjaBaz zapis;
    // If the store refuses, the unique_ptr still owns the policy and deletes it. After success the
    // store keeps the object, hence the release() below; without it the policy would be deleted
    // twice.
    if (!BazaPolis()->DodajZapisany(nowa.get()))
        return false;
    nowa.release();
    Lock();
    try {
        SetBylaWznowiona(true);
        SetWznowionaNumerem(numer);
    } catch (...) {
        // Each Lock needs its Unlock, also when a setter throws; the exception then goes on and
        // Zatwierdz is not reached.
        Unlock();
        throw;
    }
    Unlock();
    // This is the last step, so the early return and the exceptions above leave the transaction
    // unconfirmed.
    return zapis.Zatwierdz();
}

void TPolisa::GenerujRaty(bool raty, int ile, int coIleMiesiecy, Currency kwota, TDateTime pierwsza,
                          bool pierwszaZaplacona)
{
    TWoxList* lista = raty ? Raty() : Prowizje();
    if (lista->Count() > 0)
        MsgErrorAbort(raty ? QStringLiteral("Już są wprowadzone składki!") : QStringLiteral("Już są wprowadzone prowizje!"));
    for (int i = 0; i < ile; ++i) {
        // Counted from the first date each time, not from the previous one, so an adjustment for a
        // short month is not carried into later dates. Four instalments every 3 months from 15
        // January fall on 15 January, April, July and October.
        const TDateTime data = AddMonths(i * coIleMiesiecy, pierwsza);
        // The captions run "1/4" to "4/4". The full kwota goes into each item and is not divided
        // by ile. Only the first item can be marked as paid, and only for instalments, so
        // pierwszaZaplacona has no effect on commissions.
        lista->Add(TNaleznosc::CreateZDanymi(0, this, raty && pierwszaZaplacona && i == 0,
                                             QStringLiteral("%1/%2").arg(i + 1).arg(ile), QString(), kwota, data, data));
    }
}

QString TPolisa::GetNazwaObiektu() const
{
    // The four texts go into one arg call, which replaces the markers in a single pass; with
    // chained calls, a "%1" inside a name would be taken for a marker.
    return QStringLiteral("Polisa %1 %2 nr %3 z dn. %4").arg(Towarzystwo(), Rodzaj(), Numer(), polDzien(DataWystawienia()));
}

QString TPolisa::GetZnacznikText() const
{
    QString t = GetNazwaObiektu();
    if (!Agent().isEmpty())
        t += QStringLiteral("<br>Agent: <b>") + Agent() + QStringLiteral("</b>");
    if (WydanaAgentowi())
        t += QStringLiteral(", wydana: ") + polDzien(DataWydaniaPracownikowi());
    // Term, client and money are shown just for a sold policy. The premium here is the sum of the
    // instalments, which is separate from the policy sum worked out from the components.
    if (Sprzedana()) {
        t += QStringLiteral("<br>z dn. %1 (od %2 do %3)<br>Klient: <b>%4</b>")
                 .arg(polDzien(DataWystawienia()), polDzien(TerminOd()), polDzien(TerminDo()), SafeDaneNazwa(Klient()));
        t += QStringLiteral("<br>suma polisy: <b>%1</b>, składka <b>%2</b> (zalega %3), prowizja <b>%4</b> (zalega %5)")
                 .arg(ZlotyText(false, SumaPolisy()), ZlotyText(false, SumaKwotNaleznosci(Raty(), false, 0)),
                      ZlotyText(false, SumaKwotNaleznosci(Raty(), true, 0)),
                      ZlotyText(false, SumaKwotNaleznosci(Prowizje(), false, 0)),
                      ZlotyText(false, SumaKwotNaleznosci(Prowizje(), true, 0)));
    }
    if (!Tresc().isEmpty()) {
        QString tresc = Tresc();
        // The pair "\r\n" has to be replaced before the single "\n", or a stray "\r" would stay in
        // the text. The line breaks go before shortening, so the 40 characters are counted on the
        // text as shown.
        tresc.replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(QLatin1Char('\n'), QStringLiteral(", "));
        t += QStringLiteral("<br>") + polSkrot(tresc, 40);
    }
    if (PrzeslanaTowarzystwu())
        t += QStringLiteral("<br>przesłana ") + polDzienSlownie(DataPrzeslaniaTowarzystwu());
    if (Aktywna())
        t += QStringLiteral(", aktywna");
    if (Wygasla())
        t += QStringLiteral(", <b>wygasła</b>");
    return t;
}

QString TPolisa::TekstArkusza(const QString& dodatkowy) const
{
    // Each table line is one row and "|" divides its cells; "||" leaves the middle cell empty so
    // that longer texts start in the third column.
    auto tn = [](bool b) { return TakNieText(b); };
    auto d = polDzienSlownie;
    QStringList l;
    l << QStringLiteral("<titlefont>") + GetNazwaObiektu() + QStringLiteral("</font><hr>");
    l << QStringLiteral("<table singleline=true header=false frame=false colspacing=20 rowspacing=0>");
    l << QStringLiteral("Druk otrzymano:|") + d(DrukOtrzymano());
    l << QStringLiteral("Anulowana:|<b>") + tn(Anulowana()) + QStringLiteral("|<b>") + d(DataAnulowania());
    l << QStringLiteral("---------|");
    l << QStringLiteral("Towarzystwo i nr:|<b>") + Towarzystwo() + QStringLiteral("|<b>") + Numer();
    l << QStringLiteral("Rodzaj polisy:|") + Rodzaj() + QStringLiteral("|") + TypPolisy();
    l << QStringLiteral("---------|");
    l << QStringLiteral("Wydana agentowi:|") + tn(WydanaAgentowi()) + QStringLiteral("|") + d(DataWydaniaPracownikowi());
    l << QStringLiteral("Agent:||") + Agent();
    l << QStringLiteral("---------|");
    l << QStringLiteral("Sprzedana:|") + tn(Sprzedana());
    l << QStringLiteral("Data wystawienia:|") + d(DataWystawienia());
    l << QStringLiteral("Odpowiedzialność:|<b>od ") + d(TerminOd()) + QStringLiteral("|<b>do ") + d(TerminDo());
    l << QStringLiteral("Przedmiot ubezpieczenia:||<b>") + Przedmiot();
    l << QStringLiteral("Treść:||") + Tresc();
    l << QStringLiteral("Wznowienie:|") + tn(Wznowienie()) + QStringLiteral("|") + NumerWznowiony();
    l << QStringLiteral("PrzeslanaTowarzystwu:|") + tn(PrzeslanaTowarzystwu()) + QStringLiteral("|")
             + d(DataPrzeslaniaTowarzystwu());
    l << QStringLiteral("Była wznowiona:|") + tn(BylaWznowiona()) + QStringLiteral("|") + WznowionaNumerem();
    // The empty string becomes a blank line between the table and the remarks when the lines are
    // joined.
    l << QStringLiteral("</table>") << QString();
    if (!Uwagi().isEmpty())
        l << QStringLiteral("Uwagi: ") + Uwagi();
    if (!dodatkowy.isEmpty())
        l << dodatkowy;
    return l.join(QStringLiteral("\r\n"));
}

bool TPolisa::DrukujArkusz(const QString& dodatkowy)
{
    // the address page of the client: the object name as title, the marker text above the
    // address and "Arkusz" beside the window
    if (!DokumentyOgolneHooks.StronaAdresowa)
        FunkcjaNiedostepna(QStringLiteral("Arkusz"));
    return DokumentyOgolneHooks.StronaAdresowa(Klient(), GetNazwaObiektu(), QString(), GetZnacznikText(),
                                               QStringLiteral("Arkusz"), TekstArkusza(dodatkowy));
}

void TPolisa::SaveToStream(TwoxStream& stream) const
{
    // The order of parts is the file format: the fields, the client, the reserved bytes, the lists
    // in listy_ order and four reserved entries. Reordering the lists or any part would make
    // stored policies unreadable.
    T_Polisa::SaveToStream(stream);
    WriteDane(stream, Klient());
    polZapiszBajty(stream, zarezerwowane_);
    for (TWoxList* l : listy_)
        l->SaveToStream(stream);
    for (int i = 0; i < 4; ++i)
        stream.WriteReserved();
}

void TPolisa::LoadFromStream(TwoxStream& stream)
{
    T_Polisa::LoadFromStream(stream);
    stream.ReadDaneFields(*Klient());
    zarezerwowane_ = polCzytajBajty(stream, 201);
    const QString nazwa = ClassName();
    // The slots are filled in the order in which SaveToStream wrote them, with this policy given
    // as the lists' owner.
    for (auto*& l : listy_)
        WczytajListeWewnetrzna(l, stream, this, nazwa);
    for (int i = 0; i < 4; ++i)
        stream.ReadReserved();
}

TIndeks* TPolisa::BuildIndeks()
{
    TIndeks* ix = T_Polisa::BuildIndeks();
    // The total is worked out when the entry is built, so a change to the components reaches the
    // index once it is built again.
    ix->Kwota = SumaPolisy();
    ix->Data = DataWystawienia();
    ix->Tytul = Przedmiot();
    ix->Numer = Numer();
    return ix;
}

bool TPolisa::EdytujProsto()
{
    if (!PolisyHooks.OknoPolisy)
        FunkcjaNiedostepna(QStringLiteral("Polisa"));
    return PolisyHooks.OknoPolisy(*this);
}

void TPolisa::DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& /*prefix*/)
{
    // The AGENT variables describe the default user, if there is one, and not the text in the
    // policy's Agent field. The prefix passed in is ignored: the keys here are fixed.
    if (TUzytkownik* u = DomyslnyUzytkownik())
        u->DodajZmienneZPrefiksem(strings, QStringLiteral("AGENT"));
    TwoxWzorce::DodajPolaDanych(Klient(), QStringLiteral("KLIENT"), strings);
    // Each entry has the form KEY=value. The keys go through fromUtf8 because some contain Polish
    // letters, which a Latin-1 conversion would garble.
    auto dodaj = [&](const char* klucz, const QString& w) { strings.Add(QString::fromUtf8(klucz) + QLatin1Char('=') + w); };
    dodaj("NUMER", Numer());
    dodaj("TREŚĆ", Tresc());
    dodaj("RODZAJ", Rodzaj());
    dodaj("PRZEDMIOT", Przedmiot());
    dodaj("TOWARZYSTWO", Towarzystwo());
    dodaj("UWAGI", Uwagi());
    dodaj("TYP", TypPolisy());
    dodaj("DATA", polDzienSlownie(DataWystawienia()));
    dodaj("TERMIN-OD", polDzienSlownie(TerminOd()));
    dodaj("TERMIN-DO", polDzienSlownie(TerminDo()));
    dodaj("PRZESŁANO", polDzienSlownie(DataPrzeslaniaTowarzystwu()));
    dodaj("OTRZYMANO", polDzienSlownie(DrukOtrzymano()));
    dodaj("WYDANO", polDzienSlownie(DataWydaniaPracownikowi()));
    // A flag that is not set adds no key at all, so a template meets either TAK or a missing
    // variable, not a "no".
    const QString tak = QStringLiteral("TAK");
    if (Wznowienie())
        dodaj("WZNOWIENIE", tak);
    if (WydanaAgentowi())
        dodaj("WYDANA", tak);
    if (Sprzedana())
        dodaj("SPRZEDANA", tak);
    if (PrzeslanaTowarzystwu())
        dodaj("PRZESŁANA", tak);
    if (BylaWznowiona())
        dodaj("WZNOWIONA", tak);
}

// ---- Store and registration ----

TBazaX1* BazaPolis()
{
    // The store is looked up by number first, so repeated calls give the same one, and the two
    // extra files are attached just once, when it is created.
    TBazaX1* b = BazaX1WgNumeru(BazaPolisNumer);
    if (!b) {
        b = TBazaX1::Create(BazaPolisNumer, nullptr, false, NazwaPlikuBazy(BazaPolisNumer));
        DodajPlikiBazy(b, {QStringLiteral("Polisy_Magazyn.wox"), QStringLiteral("Polisy_Archiwum.wox")});
    }
    return b;
}

void ZarejestrujPolisy()
{
    // One class stands for all five: they are registered together, so finding the policy's id
    // means that the rest are known too. This makes repeated calls harmless.
    if (!FindClassById(PolisaClassId)) {
        // Components and insured objects get no store number, because they live inside a policy's
        // lists; the other three are tied to the policies' store.
        RegisterWoxClass(TMikroSkladnik::StaticClass(), MikroSkladnikClassId, {}, {});
        RegisterWoxClass(TObiektPolisy::StaticClass(), ObiektPolisyClassId, {}, {});
        ZarejestrujKlase(TPolisa::StaticClass(), PolisaClassId, BazaPolisNumer);
        ZarejestrujKlase(TPolisaSamochod::StaticClass(), PolisaSamochodClassId, BazaPolisNumer);
        ZarejestrujKlase(TPolisaDom::StaticClass(), PolisaDomClassId, BazaPolisNumer);
    }
    BazaPolis();
}
