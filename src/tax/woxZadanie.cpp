/*
 * Keeps the monthly list of tax duties as tasks in one store and derives each task's state from
 * its type number. The type selects a row of a fixed table for module, activity and deadline day,
 * and a branch that asks the month's book, VAT or contribution record whether the duty is done and
 * for how much. ZadaniaCheckListy first creates missing standard tasks for two months, then
 * filters the store by deadline, and WygladZadania colours the cells. The user's own marks and
 * amount are stored apart from these computed answers and are edited in EdytujProsto.
 */
#include "tax/woxZadanie.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxUtils.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <cmath>

// Slot numbers run separately for each value kind and have to match the accessors of T_Zadanie:
// WlasnyTermin, for example, is date 2 in both places.
WOX_DEFINE_CLASS(T_Zadanie,
    WOX_GENERIC_INTEGER(intTyp, 0),
    WOX_GENERIC_STRING(WlasnaNazwa, 0),
    WOX_GENERIC_STRING(WlasnyModul, 1),
    WOX_GENERIC_STRING(Uwagi, 2),
    WOX_GENERIC_DATE(Miesiac, 0),
    WOX_GENERIC_DATE(DataWykonania, 1),
    WOX_GENERIC_DATE(WlasnyTermin, 2),
    WOX_GENERIC_BOOL(Wykonane, 0),
    WOX_GENERIC_BOOL(Pominiete, 1),
    WOX_GENERIC_CURRENCY(Kwota, 0))

WOX_DEFINE_CLASS(TZadanie,
    WOX_PROP_RO(Aktywne, Aktywne),
    WOX_PROP_RO(AutoWykonano, AutoWykonano),
    WOX_PROP_RO(AutoIle, AutoIle),
    WOX_PROP_RO(AutoKwota, AutoKwota),
    WOX_PROP_RO(NazwaMiesiaca, NazwaMiesiaca),
    WOX_DATE_RO(DataOd, DataOd),
    WOX_DATE_RO(Termin, Termin),
    WOX_ENUM(Typ, TypInt, SetTypInt, QStringLiteral("zad_Nieokreslone"), QStringLiteral("zad_Wlasne"),
             QStringLiteral("zadSrodkiTrwale_DW"), QStringLiteral("zadKasaFiskalna_RO"), QStringLiteral("zadFaktury_Import"),
             QStringLiteral("zadFaktury_JPK_FA"), QStringLiteral("zadZakupy_Wprowadzic"),
             QStringLiteral("zadKoszty_Wprowadzic"), QStringLiteral("zadKsiazka_Zassac_Zamknac"),
             QStringLiteral("zadKsiazka_Zaplacic"), QStringLiteral("zadKsiazka_JPK_PKPIR"),
             QStringLiteral("zadRyczalt_Zassac_Zamknac"), QStringLiteral("zadRyczalt_Zaplacic"),
             QStringLiteral("zadRyczakt_JPK_EWP"), QStringLiteral("zadVAT_Zassac_Zamknac"),
             QStringLiteral("zadVAT_JPK_UPO"), QStringLiteral("zadVAT_Zaplacic"), QStringLiteral("zadZUS_Zassac_Zamknac"),
             QStringLiteral("zadZUS_DRA_UPO"), QStringLiteral("zadZUS_Zaplacic")),
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP_RO(Opis, Opis),
    WOX_PROP_RO(Modul, Modul),
    WOX_PROP_RO(Suma, Suma))

TZadaniaHooks ZadaniaHooks;

namespace {

// A row of the table indexed directly by task type, so the rows must keep the order of
// TTypZadania. A dzien of 0 means that no deadline is computed.
struct zadanieOpisTypu {
    const char16_t* modul;
    const char16_t* nazwa;
    int dzien;
};

// Module, activity and the deadline's day of the following month, by type.
const zadanieOpisTypu zadanieTypy[20] = {
    {u"", u"", 0},
    {u"", u"", 0},
    {u"Środki Trwałe", u"wystawić DW", 20},
    {u"Kasa fiskalna", u"zweryfikować", 20},
    {u"Faktury", u"zweryfikować", 20},
    {u"Faktury", u"wykonać JPK", 20},
    {u"Zakupy", u"wprowadzić", 20},
    {u"Koszty", u"wprowadzić", 20},
    {u"Książka", u"zassać i zamknąć", 20},
    {u"Książka", u"zapłacić", 20},
    {u"Książka", u"wykonać JPK", 20},
    {u"Ryczałt", u"zassać i zamknąć", 20},
    {u"Ryczałt", u"zapłacić", 20},
    {u"Ryczałt", u"wykonać JPK", 20},
    {u"VAT", u"zassać i zamknąć", 25},
    {u"VAT", u"wysłać JPK i pobrać UPO", 25},
    {u"VAT", u"zapłacić", 25},
    {u"ZUS", u"zassać i zamknąć", 20},
    {u"ZUS", u"wysłać DRA i pobrać UPO", 20},
    {u"ZUS", u"zapłacić", 20},
};

// Documents of a class dated in the month, counted in the stores the class registry names for
// it: the vouchers' area lies above the tax books, so it is known by name only.
int zadanieIleDokumentow(const QString& klasa, TDateTime miesiac)
{
    // An unknown class or a zero month counts as no documents, so AutoIle needs no month check of
    // its own.
    TWoxRecObject* rec = FindClassByName(klasa);
    if (!rec || !rec->Class() || miesiac == 0)
        return 0;
    const TDateTime od = StartOfMonth(miesiac);
    const TDateTime doDnia = EndOfMonth(miesiac);
    int ile = 0;
    // Bit n of the set stands for store number n; number 0 is passed over.
    for (size_t n = 1; n < rec->Stores().size(); ++n) {
        if (!rec->Stores().test(n))
            continue;
        // A store that is not available is skipped and the counts of the others are added up.
        if (TBazaX1* b = BazaX1WgNumeru(int(n)))
            ile += TWoxCommonObject::WybierzZListy(*rec->Class(), *b, nullptr, od, doDnia);
    }
    return ile;
}

} // namespace

TZadanie* TZadanie::Create(int typ, TDateTime miesiac)
{
    // The task is not in any store yet; ZnajdzZadanie adds it itself, other callers have to.
    auto* z = new TZadanie();
    z->SetintTyp(typ);
    z->SetMiesiac(miesiac);
    // Termin() returns WlasnyTermin for an own task and computes nothing, so the date has to be
    // set here.
    if (typ == zad_Wlasne)
        z->SetWlasnyTermin(EndOfMonth(miesiac));
    return z;
}

TZadanie* TZadanie::ZnajdzZadanie(int typ, bool utworz, TDateTime miesiac)
{
    if (typ < 1 || typ > 19)
        return nullptr;
    TBazaX1* b = BazaZadan();
    // The month is compared for equality: a task kept under 1 March is not found by 15 March, and
    // with utworz a second one would be made. Callers therefore pass the month's first day
    // consistently. Because deleted tasks match too, a deleted standard task is not created anew.
    for (int i = 0; i < b->Count(); ++i)
        if (auto* z = dynamic_cast<TZadanie*>(b->GetItem(i)); z && z->Typ() == typ && z->Miesiac() == miesiac)
            return z;
    if (!utworz)
        return nullptr;
    TZadanie* z = Create(typ, miesiac);
    b->AddItem(z);
    return z;
}

TTypZadania TZadanie::Typ() const
{
    // A stored number outside 0..19, say 25, reads as zad_Nieokreslone, which keeps the table
    // lookups by Typ() within its 20 rows.
    const int t = intTyp();
    return t >= 0 && t <= 19 ? TTypZadania(t) : zad_Nieokreslone;
}

int TZadanie::DzienTerminu(int typ) { return typ >= 2 && typ <= 19 ? zadanieTypy[typ].dzien : 0; }

bool TZadanie::AutoWykonano() const
{
    // Without a month there is no register to ask, so the check comes before the lookups.
    if (Miesiac() == 0)
        return false;
    switch (Typ()) {
    case zadSrodkiTrwale_DW:
    case zadZakupy_Wprowadzic:
    case zadKoszty_Wprowadzic:
        // One document dated in the month is enough to count the duty as done.
        return AutoIle() > 0;
    case zadKsiazka_Zassac_Zamknac:
        return TMiesiacKsiazka::Miesiac(Miesiac())->Zamkniety();
    case zadKsiazka_Zaplacic:
        return TMiesiacKsiazka::Miesiac(Miesiac())->PodatekZaplacony();
    case zadVAT_Zassac_Zamknac:
        return TMiesiacVAT::Miesiac(Miesiac())->Zamkniety();
    case zadVAT_JPK_UPO:
        return !TMiesiacVAT::Miesiac(Miesiac())->GetMegaString(12).isEmpty();
    case zadVAT_Zaplacic:
        return TMiesiacVAT::Miesiac(Miesiac())->PodatekZaplacony();
    case zadZUS_Zassac_Zamknac:
        return TSkladkiZUS::ZaMiesiac(Miesiac())->Zamkniety();
    case zadZUS_Zaplacic:
        return TSkladkiZUS::ZaMiesiac(Miesiac())->Zaplacono();
    default:
        // The remaining types have no automatic answer and rely on the user's mark. This includes
        // zadFaktury_Import, although AutoIle counts its documents.
        return false;
    }
}

int TZadanie::AutoIle() const
{
    switch (Typ()) {
    case zadSrodkiTrwale_DW:
        return zadanieIleDokumentow(QStringLiteral("TDowodWewnetrzny"), Miesiac());
    case zadFaktury_Import:
        return zadanieIleDokumentow(QStringLiteral("TFaktura"), Miesiac());
    case zadZakupy_Wprowadzic:
        return zadanieIleDokumentow(QStringLiteral("TFaZakupowa"), Miesiac());
    case zadKoszty_Wprowadzic:
        return zadanieIleDokumentow(QStringLiteral("TFaKosztowa"), Miesiac());
    default:
        return 0;
    }
}

Currency TZadanie::AutoKwota() const
{
    if (Miesiac() == 0)
        return Currency();
    switch (Typ()) {
    case zadKsiazka_Zaplacic:
        return TMiesiacKsiazka::Miesiac(Miesiac())->ZaliczkaDoZaplaty();
    case zadVAT_Zaplacic:
        return TMiesiacVAT::Miesiac(Miesiac())->k51_DoZaplaty();
    case zadZUS_Zaplacic:
        return TSkladkiZUS::ZaMiesiac(Miesiac())->Suma();
    default:
        return Currency();
    }
}

QString TZadanie::NazwaMiesiaca() const { return MonthYearText(Miesiac()); }

// Going to the month's start before adding a month gives the first of the next month from any day:
// 31 January becomes 1 January, then 1 February.
TDateTime TZadanie::DataOd() const { return AddMonths(1, StartOfMonth(Miesiac())); }

TDateTime TZadanie::Termin() const
{
    if (Typ() == zad_Wlasne)
        return WlasnyTermin();
    const int dzien = DzienTerminu(Typ());
    if (dzien == 0 || Miesiac() == 0)
        return 0;
    // DataOd() is already day 1, hence the minus 1: for May 2025 and day 20, 1 June plus 19 days
    // is 20 June, which NextWorkingDay then moves if needed.
    return NextWorkingDay(false, DataOd() + dzien - 1);
}

QString TZadanie::Nazwa() const
{
    if (Typ() == zad_Wlasne)
        return WlasnaNazwa().isEmpty() ? QStringLiteral("- zadanie własne") : WlasnaNazwa();
    return QString::fromUtf16(zadanieTypy[Typ()].nazwa);
}

QString TZadanie::Modul() const
{
    if (Typ() == zad_Wlasne)
        return WlasnyModul().isEmpty() ? QStringLiteral("-") : WlasnyModul();
    return QString::fromUtf16(zadanieTypy[Typ()].modul);
}

QString TZadanie::Opis() const
{
    // A standard task reads like "VAT - zapłacić". Empty parts are dropped, so an unspecified type
    // leaves only the dash.
    QStringList czesci;
    for (const QString& c : {Modul(), QStringLiteral("-"), Nazwa()})
        if (!c.isEmpty())
            czesci << c;
    return czesci.join(QLatin1Char(' '));
}

TIndeks* TZadanie::BuildIndeks()
{
    TIndeks* ix = T_Zadanie::BuildIndeks();
    ix->Data = Miesiac();
    ix->Termin = Termin();
    // A done task carries its completion date in the title, so the index has to be rebuilt after
    // either changes.
    ix->Tytul = Wykonane() ? Opis() + QStringLiteral(" wykonane ") + DateTimeText(0, DataWykonania()) : Opis();
    return ix;
}

bool TZadanie::EdytujProsto()
{
    const bool wlasne = Typ() == zad_Wlasne;
    TOknoZadania o;
    o.Tytul = QStringLiteral("Zadanie ") + Opis();
    // An empty label hides its field, so a standard task does not offer its name and module for
    // editing.
    if (wlasne) {
        o.EtykietaNazwy = QStringLiteral("Nazwa czynności");
        o.EtykietaModulu = QStringLiteral("Moduł");
    }
    o.Nazwa = WlasnaNazwa();
    o.Modul = WlasnyModul();
    o.EtykietaUwag = QStringLiteral("Uwagi");
    o.Uwagi = Uwagi();
    const Currency autoKwota = AutoKwota();
    // The computed amount appears only in the label, as a hint; the field itself holds the amount
    // the user stored.
    o.EtykietaKwoty = autoKwota != Currency() ? QStringLiteral("Kwota (%1)").arg(MoneyText(true, autoKwota))
                                              : QStringLiteral("Kwota");
    o.Kwota = Kwota();
    o.EtykietaDatyWykonania = QStringLiteral("Data wykonania (%1)").arg(DateTimeText(0, Termin()));
    o.DataWykonania = DataWykonania();
    o.EtykietaTerminu = QStringLiteral("Termin wykonania");
    o.Termin = WlasnyTermin();
    o.EtykietaWykonane = AutoWykonano() ? QStringLiteral("Wykonane (TAK)") : QStringLiteral("Wykonane");
    o.Wykonane = Wykonane();
    o.EtykietaPominiete = QStringLiteral("Pominięte");
    o.Pominiete = Pominiete();
    // A missing dialog hook behaves like a cancelled dialog: nothing is changed.
    if (!ZadaniaHooks.Okno || !ZadaniaHooks.Okno(o))
        return false;
    // All checks precede the first setter, so a rejected own task keeps its old values. A
    // completion date is required even when the task is not marked as done.
    if (wlasne) {
        if (o.DataWykonania == 0 || o.Termin == 0)
            MsgErrorAbort(QStringLiteral("Zadanie własne musi mieć podaną datę wykonania i termin."));
        if (o.Nazwa.trimmed().isEmpty())
            MsgErrorAbort(QStringLiteral("Zadanie własne musi mieć podaną nazwę czynności."));
        SetWlasnaNazwa(o.Nazwa);
        SetWlasnyModul(o.Modul);
        SetWlasnyTermin(o.Termin);
    }
    SetWykonane(o.Wykonane);
    SetPominiete(o.Pominiete);
    SetDataWykonania(o.DataWykonania);
    SetKwota(o.Kwota);
    SetUwagi(o.Uwagi);
    // A task marked as done without a date gets the earlier of today and its deadline. With a
    // deadline of 25 April, marking it on 10 April stores 10 April, and on 30 April stores 25
    // April.
    if (Wykonane() && DataWykonania() == 0) {
        const TDateTime dzis = Date();
        SetDataWykonania(dzis < Termin() ? dzis : Termin());
    }
    return true;
}

TBazaX1* BazaZadan()
{
    TBazaX1* b = BazaX1WgNumeru(baza_ZadaniaPodatkowe);
    // The store is opened on first use, so callers need no set-up call before asking for it.
    if (!b)
        b = TBazaX1::Create(baza_ZadaniaPodatkowe, nullptr, false, NazwaPlikuBazy(baza_ZadaniaPodatkowe));
    return b;
}

void ZarejestrujZadania()
{
    // The class is registered before its store is opened; the id test makes a repeated call skip
    // the registration.
    if (!FindClassById(ZadanieClassId))
        ZarejestrujKlase(TZadanie::StaticClass(), ZadanieClassId, baza_ZadaniaPodatkowe);
    BazaZadan();
}

// ---- Check-list ----

void OkresCheckListy(TDateTime& od, TDateTime& doDnia, TDateTime dzis)
{
    const TDateTime poczatek = EncodeDateTime(2022, 1, 1);
    if (od < poczatek)
        od = poczatek;
    // The test looks at the end date's year: with dzis in 2025, an end of 10 March 2027 becomes 31
    // December 2026, while any day of 2026 stays. An end of 0 means open and is left so.
    if (doDnia != 0 && YearOfDate(doDnia) > YearOfDate(dzis) + 1)
        doDnia = EncodeDateTime(YearOfDate(dzis) + 1, 12, 31);
}

QList<TZadanie*> ZadaniaCheckListy(TDateTime od, TDateTime doDnia, bool pominiete, bool usuniete)
{
    const TDateTime start = StartOfMonth(od);
    // Looks up 18 types for two months, so a first call can add up to 36 tasks and later calls
    // find them. Own tasks (type 1) are not generated.
    for (TDateTime m : {start, AddMonths(1, start)})
        for (int typ = 2; typ <= 19; ++typ)
            TZadanie::ZnajdzZadanie(typ, true, m);
    QList<TZadanie*> wynik;
    TBazaX1* b = BazaZadan();
    for (int i = 0; i < b->Count(); ++i) {
        auto* z = dynamic_cast<TZadanie*>(b->GetItem(i));
        if (!z || (z->GetUsuniety() && !usuniete) || !z->Aktywne() || (z->Pominiete() && !pominiete))
            continue;
        // Whole days are compared, so a time of day cannot push a task off the period's last day.
        // A task without a deadline has 0 and falls before any real start date.
        const double termin = std::floor(z->Termin());
        if (termin < std::floor(od) || (doDnia != 0 && termin > std::floor(doDnia)))
            continue;
        wynik << z;
    }
    return wynik;
}

TWygladZadania WygladZadania(const TZadanie& z, int kolumna, TDateTime dzis)
{
    constexpr qint32 szary = 15724527, zielony = 6017209, czerwony = 1720267, zolty = 4904703;
    TWygladZadania w;
    // Has to precede the column test, or the grey would reach only columns 1 and 9.
    if (z.Pominiete()) {
        w.Tlo = szary;
        w.Pismo = 0x808080;
        return w;
    }
    if (z.Miesiac() < EncodeDateTime(2022, 8, 1) || (kolumna != 1 && kolumna != 9))
        return w;
    const double termin = std::floor(z.Termin());
    const double d = std::floor(dzis);
    // The deadline day itself is not overdue. For a deadline on the 25th, an open task turns
    // yellow on the 19th (19 + 7 > 25, while 18 + 7 is not), stays so through the 25th and turns
    // red on the 26th.
    const bool poTerminie = !z.Wykonane() && d > termin;
    if (z.Wykonane())
        w.Tlo = zielony;
    else if (poTerminie) {
        // An overdue task shows red bold text in the deadline column but a red background in the
        // "done" column.
        if (kolumna == 1) {
            w.Pismo = czerwony;
            w.Pogrubienie = true;
        } else
            w.Tlo = czerwony;
    } else if (d + 7 > termin)
        w.Tlo = zolty;
    return w;
}
