/*
 * Keeps monthly records of an owner's social and health insurance contributions and calculates
 * their amounts from a base and percentage rates. Social amounts start from a yearly table or a
 * base entered by the user; health amounts come from the bookkeeping or lump-sum month since
 * January 2022, and from a fixed base before that. Calculations write their results into stored
 * fields under the record's lock, and the sums, the payment code and the index read those fields.
 * A closed record refuses to be recalculated. The bookkeeping module is reached through callbacks,
 * so PolaczSkladkiZUSZKsiazka has to run before health amounts can come from it.
 */
#include "tax/woxSkladkiZUS.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "printing/qr/woxKodQR.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxFormaPrawna.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUSTabele.h"

// The windows are plugged in here from outside; Zaplata and EdytujProsto check their hook before
// they use it.
TSkladkiZUSHooks SkladkiZUSHooks;
// Until the callbacks are set, the bookkeeping source yields zero amounts and no month counts as
// final.
TKsiazkaDlaZUS KsiazkaDlaZUS;

// Connects the two modules in both directions: this one gets health amounts and the closed state
// of a month, and the bookkeeping gets a plain copy of the contribution figures.
void PolaczSkladkiZUSZKsiazka()
{
    KsiazkaDlaZUS.ZdrowotneMiesiaca = [](TDateTime miesiac, Currency& podstawa, Currency& skladka) {
        // Without a month the two amounts are left untouched, so the caller must set them
        // beforehand, as zdrowotneZrodla does.
        if (TMiesiacKsiazka* m = TMiesiacKsiazka::Miesiac(miesiac)) {
            podstawa = m->PodstawaZdrowotnego();
            skladka = m->NoweZdrowotne();
        }
    };
    KsiazkaDlaZUS.MiesiacZamkniety = [](TDateTime miesiac) {
        TMiesiacKsiazka* m = TMiesiacKsiazka::Miesiac(miesiac);
        return m && m->GetZamkniety();
    };
    KsiazkaHooks.SkladkiZUS = [](TWoxCommonObject& obiekt) {
        TSkladkiDlaKsiazki wynik;
        // An object of another type gives the default result, not an error.
        if (auto* z = dynamic_cast<TSkladkiZUS*>(&obiekt)) {
            wynik.RazemSpoleczneFP = z->RazemSpoleczneFP();
            wynik.Zdrowotne = z->Zdrowotne();
            wynik.DataZaplaty = z->DataZaplaty();
            wynik.DataOdliczeniaSpolecznego = z->DataOdliczeniaSpolecznego();
            wynik.DataOdliczeniaZdrowotnego = z->DataOdliczeniaZdrowotnego();
            wynik.Nazwa = z->Nazwa();
        }
        return wynik;
    };
}

namespace {

const QString zusLinia = QStringLiteral("\r\n");
// The kinds of StandardowaPodstawaZUS that ask for the fixed health base of the old rules.
constexpr int rodzajZdrowotnaStara1 = 11;
constexpr int rodzajZdrowotnaStara2 = 12;
// Any kind other than the two above ends up in the social branch of StandardowaPodstawaZUS.
constexpr int rodzajSpoleczna = 0;

// base × rate per cent: the product to four decimals (the money type), then to grosze.
Currency skladkaZUSOdPodstawy(Currency podstawa, Currency procent)
{
    // Both factors carry the money scale, so one Scale is divided out again, and the 100 turns per
    // cent into a fraction. With four decimals, 1000.00 at 9 per cent is 10000000 * 90000 /
    // 1000000 = 900000 units, which is 90.00.
    return RoundMoney(Currency::fromUnits(RoundedMulDiv(podstawa.units(), procent.units(), Currency::Scale * 100)));
}

// Keeps only the digits of a text, cut to n.
QString cyfryZUS(const QString& t, int n)
{
    QString c;
    for (QChar ch : t)
        if (ch.isDigit())
            c += ch;
    return c.left(n);
}

// The own company when its store holds one; a fresh identity gets no company made here.
TUzytkownik* firmaZUS()
{
    TBazaX1* baza = BazaX1WgNumeru(BazaUzytkownikowNumer);
    if (!baza)
        return nullptr;
    // The loop only establishes that a company which is not deleted exists. Which one is returned
    // is decided by DomyslnyUzytkownik, not by the record found.
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* u = dynamic_cast<TUzytkownik*>(baza->GetItem(i)); u && !u->GetUsuniety())
            return DomyslnyUzytkownik();
    return nullptr;
}

// An empty text covers both a missing user and a user without data, so callers need one check with
// SprawdzNIP.
QString nipUzytkownikaZUS()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u && u->Dane() ? u->Dane()->NIP() : QString();
}

// Changes under the record's lock, released whatever happens.
template <class F> void podBlokadaZUS(TSkladkiZUS& z, F&& f)
{
    z.Lock();
    try {
        f();
    } catch (...) {
        // Only the lock is released here; values that f set before the exception are not put back
        // by this helper.
        z.Unlock();
        throw;
    }
    z.Unlock();
}

} // namespace

// The store is created at its first use, which is why ZaMiesiac works with the result without a
// null check.
TBazaX1* BazaSkladekZUS()
{
    TBazaX1* b = BazaX1WgNumeru(baza_SkladkiZUS);
    if (!b)
        b = TBazaX1::Create(baza_SkladkiZUS, nullptr, false, NazwaPlikuBazy(baza_SkladkiZUS));
    return b;
}

void ZarejestrujSkladkiZUS()
{
    // Makes repeated calls harmless, as the class is registered once.
    if (FindClassById(SkladkiZUSClassId))
        return;
    ZarejestrujKlaseZWzorcami(TSkladkiZUS::StaticClass(), SkladkiZUSClassId, StoreSetOf({baza_SkladkiZUS}), {});
}

// Chooses the contribution base in a fixed order: the old health base for its two kinds, then the
// user's amount from 2019 on, then the table of the year. An amount of 5000 is thus used for 2020
// but ignored for 2018. Zero means no date or no data, and WstawStandardowe relies on that to
// stop.
Currency StandardowaPodstawaZUS(int rodzaj, bool obnizona, Currency kwota, TDateTime data)
{
    if (data == 0)
        return Currency();
    const int rok = YearOfDate(data);
    // This branch comes first, so neither the reduced flag nor a given amount affects the old
    // health base.
    if (rodzaj == rodzajZdrowotnaStara1 || rodzaj == rodzajZdrowotnaStara2)
        return RoundMoney(StaraPodstawaZdrowotnaMiesiaca(rok, MonthOfDate(data)));
    if (!kwota.isZero() && rok >= 2019)
        return RoundMoney(kwota);
    const std::optional<TPodstawaSpolecznaRoku> p = PodstawaSpolecznaRoku(rok);
    // A year missing from the table is reported to the user, yet the call still returns, with
    // zero.
    if (!p) {
        MsgInfoJoin({QStringLiteral("Brak potrzebnych danych."), zusLinia, QStringLiteral("Składki ZUS za"), rok, zusLinia,
                     QStringLiteral("Potrzebna jest aktualizacja programu.")});
        return Currency();
    }
    if (!obnizona)
        return RoundMoney(p->Pelna);
    // The reduced base has two values within a year: June takes ObnizonaDoCzerwca and July already
    // ObnizonaOdLipca.
    return RoundMoney(MonthOfDate(data) >= 7 ? p->ObnizonaOdLipca : p->ObnizonaDoCzerwca);
}

// ===================================================================== the record

WOX_DEFINE_CLASS(T_SkladkiZUS,
                 WOX_GENERIC_BOOL(_Automatyczne, 1),
                 WOX_GENERIC_BOOL(Zaplacono, 3),
                 WOX_GENERIC_BOOL(Obnizone, 4),
                 WOX_GENERIC_BOOL(Ksiazka, 5),
                 WOX_GENERIC_BOOL(Ryczalt, 6),
                 WOX_GENERIC_BOOL(Liniowy, 7),
                 WOX_GENERIC_BOOL(JestChorobowe, 8),
                 WOX_GENERIC_BOOL(OdpowiedniaNowyLad, 9),
                 WOX_GENERIC_BOOL(_Zamkniety, 10),
                 WOX_GENERIC_BOOL(RyczaltZdrowotneWgZeszlegoRoku, 11),
                 WOX_GENERIC_BOOL(NiePlaceFP, 12),
                 WOX_GENERIC_STRING(Uwagi, 1),
                 WOX_GENERIC_CURRENCY(Emerytalne, 1),
                 WOX_GENERIC_CURRENCY(Rentowe, 2),
                 WOX_GENERIC_CURRENCY(Chorobowe, 3),
                 WOX_GENERIC_CURRENCY(FunduszPracy, 4),
                 WOX_GENERIC_CURRENCY(Zdrowotne, 5),
                 WOX_GENERIC_CURRENCY(ZdrowotneOdl, 6),
                 WOX_GENERIC_CURRENCY(Wypadkowe, 7),
                 WOX_GENERIC_CURRENCY(PodstawaZdrowotne, 8),
                 WOX_GENERIC_CURRENCY(PodstawaSpoleczne, 9),
                 WOX_GENERIC_CURRENCY(PodstawaChorobowe, 10),
                 WOX_GENERIC_CURRENCY(PodstawaWypadkowe, 11),
                 WOX_GENERIC_CURRENCY(ProcentWypadkowe, 12),
                 WOX_GENERIC_CURRENCY(RyczaltPodstawaZeszlyRok, 13),
                 WOX_GENERIC_DATE(DataZaplaty, 1),
                 WOX_GENERIC_DATE(Miesiac, 2),
                 WOX_GENERIC_DATE(TerminZaplaty, 3),
                 WOX_GENERIC_DATE(DataDRA, 5))

WOX_DEFINE_CLASS(TSkladkiZUS,
                 WOX_PROP_RO(Nazwa, Nazwa),
                 WOX_PROP_RO(Suma, Suma),
                 WOX_PROP_RO(RazemSpoleczneFP, RazemSpoleczneFP),
                 WOX_PROP_RO(RazemSpoleczneBezFP, RazemSpoleczneBezFP),
                 WOX_PROP_RO(NowyLad, NowyLad),
                 WOX_PROP_RO(JakiLad, JakiLad),
                 WOX_PROP_RO(RR, RR),
                 WOX_PROP_RO(MM, MM),
                 WOX_PROP(Zamkniety, Zamkniety, SetZamkniety),
                 WOX_PROP(Otwarty, Otwarty, SetOtwarty),
                 WOX_PROP_RO(Status, Status),
                 WOX_PROP_RO(DzienPlatnosci, DzienPlatnosci),
                 WOX_DATE_RO(MiesiacPodstawyZdrowotnego, MiesiacPodstawyZdrowotnego),
                 WOX_PROP_RO(NazwaMiesiacaPodstawyZdrowotnego, NazwaMiesiacaPodstawyZdrowotnego),
                 WOX_PROP_RO(NazwaPodstawyZdrowotnego, NazwaPodstawyZdrowotnego),
                 WOX_PROP_RO(GotoweNaZdrowotne, GotoweNaZdrowotne),
                 WOX_PROP_RO(PodstawaNoweZdrowotne, PodstawaNoweZdrowotne),
                 WOX_PROP_RO(NoweZdrowotne, NoweZdrowotne),
                 WOX_PROP_RO(OstateczneZdrowotne, OstateczneZdrowotne),
                 WOX_DATE_RO(DataKsiegowania, DataKsiegowania),
                 WOX_DATE_RO(DataOdliczeniaSpolecznego, DataOdliczeniaSpolecznego),
                 WOX_DATE_RO(DataOdliczeniaZdrowotnego, DataOdliczeniaZdrowotnego),
                 WOX_PROP_RO(KontoZUS, KontoZUS),
                 WOX_PROP_RO(OpisKontaZUS, OpisKontaZUS),
                 WOX_PROP_RO(QRmozliwy, QRmozliwy),
                 WOX_PROP_RO(QRcode, QRcode))

TSkladkiZUS* TSkladkiZUS::NowyZaMiesiac(TDateTime data)
{
    // The month has to be set before the payment deadline, because WyliczTerminZaplaty reads it
    // from the record. The new record is not in the store yet; the caller has to add or delete it.
    auto* z = new TSkladkiZUS();
    z->Lock();
    z->SetMiesiac(data);
    z->SetTerminZaplaty(z->WyliczTerminZaplaty());
    z->Unlock();
    return z;
}

// Finds the month's record or makes one and adds it to the store, so even a mere lookup can add
// data. Any day of the month will do: 20 May finds the record dated 1 May.
TSkladkiZUS* TSkladkiZUS::ZaMiesiac(TDateTime data)
{
    if (data == 0)
        return nullptr;
    TBazaX1* baza = BazaSkladekZUS();
    // Deleted records are passed over, so a month whose only record is deleted gets a new one. If
    // several match, the first in the store wins.
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* z = dynamic_cast<TSkladkiZUS*>(baza->GetItem(i)); z && !z->GetUsuniety() && IsSameMonth(z->Miesiac(), data))
            return z;
    TSkladkiZUS* z = NowyZaMiesiac(data);
    baza->AddItem(z);
    return z;
}

QString TSkladkiZUS::Nazwa() const { return Miesiac() == 0 ? QString() : MonthYearText(Miesiac()); }

// Adds the stored amounts without recalculating them. ZdrowotneOdl stays out, being a second
// figure from the same base as Zdrowotne and not a further payment.
Currency TSkladkiZUS::Suma() const
{
    return Emerytalne() + Rentowe() + Chorobowe() + Wypadkowe() + Zdrowotne() + FunduszPracy();
}

Currency TSkladkiZUS::RazemSpoleczneFP() const { return RazemSpoleczneBezFP() + FunduszPracy(); }
Currency TSkladkiZUS::RazemSpoleczneBezFP() const { return Emerytalne() + Rentowe() + Chorobowe() + Wypadkowe(); }
// A record without a month has date 0 and therefore falls under the old rules.
bool TSkladkiZUS::NowyLad() const { return Miesiac() >= EncodeDateTime(2022, 1, 1); }
QString TSkladkiZUS::JakiLad() const { return NowyLad() ? QStringLiteral("Nowy Ład") : QStringLiteral("stary ład"); }
int TSkladkiZUS::RR() const { return Miesiac() == 0 ? 0 : YearOfDate(Miesiac()); }
int TSkladkiZUS::MM() const { return Miesiac() == 0 ? 0 : MonthOfDate(Miesiac()); }

// Closing happens without a question, but reopening must be confirmed, and a refusal aborts with
// the flag unchanged. Setting the present value returns early, so the user is not asked for
// nothing.
void TSkladkiZUS::SetZamkniety(bool v)
{
    if (v == _Zamkniety())
        return;
    if (!v && !MsgAskJoin({QStringLiteral("Miesiąc"), Nazwa(),
                           QStringLiteral("jest zamknięty. Czy chcesz go otworzyć z powrotem?"), zusLinia, Nazwa(), zusLinia,
                           QStringLiteral("Zamknięcie umożliwi edycję danych. To może skutkować koniecznością złożenia "
                                          "deklaracji korygującej.")}))
        AbortMsg();
    podBlokadaZUS(*this, [&] { Set_Zamkniety(v); });
}

QString TSkladkiZUS::Status() const { return _Zamkniety() ? QStringLiteral("zamknięty") : QStringLiteral("otwarty"); }
int TSkladkiZUS::DzienPlatnosci() const { return NowyLad() ? 20 : 10; }

// The deadline falls in the following month, on day 20 under the new rules and day 10 under the
// old. March 2022 gives 20 April 2022 and December 2021 gives 10 January 2022, before
// NextWorkingDay adjusts for days off.
TDateTime TSkladkiZUS::WyliczTerminZaplaty() const
{
    if (Miesiac() == 0)
        return 0;
    return NextWorkingDay(false, AddMonths(1, EncodeDateTime(RR(), MM(), DzienPlatnosci())));
}

// The health base belongs to the month before: contributions for February look to January.
TDateTime TSkladkiZUS::MiesiacPodstawyZdrowotnego() const { return Miesiac() == 0 ? 0 : AddMonths(-1, Miesiac()); }

QString TSkladkiZUS::NazwaMiesiacaPodstawyZdrowotnego() const
{
    const TDateTime m = MiesiacPodstawyZdrowotnego();
    return m == 0 ? QString() : MonthYearText(m);
}

// When both flags are set, Ksiazka takes precedence over Ryczalt. zdrowotneZrodla and
// OstateczneZdrowotne use the same order, so the name shown matches the source used.
QString TSkladkiZUS::NazwaPodstawyZdrowotnego() const
{
    if (Ksiazka())
        return Liniowy() ? QStringLiteral("książka liniowy") : QStringLiteral("książka wg skali");
    if (Ryczalt())
        return RyczaltZdrowotneWgZeszlegoRoku() ? QStringLiteral("ryczałt zeszły rok") : QStringLiteral("ryczałt");
    return QStringLiteral("nie ustawiono");
}

bool TSkladkiZUS::GotoweNaZdrowotne() const { return (Ksiazka() || Ryczalt()) && MiesiacPodstawyZdrowotnego() != 0; }

// The lump-sum base is the month's own health base, which already counts an imposed annual
// revenue as revenue: dividing that revenue by 12 would give a revenue, not a base.
void TSkladkiZUS::zdrowotneZrodla(Currency& podstawa, Currency& skladka) const
{
    // Cleared first because several paths below set nothing: incomplete settings, an unset
    // callback or a month that is not there all end as zero.
    podstawa = skladka = Currency();
    if (!GotoweNaZdrowotne())
        return;
    if (Ksiazka()) {
        // The callback is the only way to the bookkeeping from here, and the return keeps the
        // lump-sum month from being asked too.
        if (KsiazkaDlaZUS.ZdrowotneMiesiaca)
            KsiazkaDlaZUS.ZdrowotneMiesiaca(Miesiac(), podstawa, skladka);
        return;
    }
    if (TMiesiacRyczalt* m = TMiesiacRyczalt::Miesiac(Miesiac())) {
        podstawa = m->PodstawaZdrowotnego();
        skladka = m->ZdrowotneWgRyczaltu();
    }
}

// Asks the source anew at every call, unlike the stored PodstawaZdrowotne, so the two can differ
// until PrzeliczZdrowotna stores the current value.
Currency TSkladkiZUS::PodstawaNoweZdrowotne() const
{
    Currency p, s;
    zdrowotneZrodla(p, s);
    return p;
}

Currency TSkladkiZUS::NoweZdrowotne() const
{
    Currency p, s;
    zdrowotneZrodla(p, s);
    return s;
}

// The health amount is final once the month that supplies its base is closed in the chosen module.
// An unset callback or a missing month counts as not final.
bool TSkladkiZUS::OstateczneZdrowotne() const
{
    if (!GotoweNaZdrowotne())
        return false;
    if (Ksiazka())
        return KsiazkaDlaZUS.MiesiacZamkniety && KsiazkaDlaZUS.MiesiacZamkniety(MiesiacPodstawyZdrowotnego());
    TMiesiacRyczalt* m = TMiesiacRyczalt::Miesiac(MiesiacPodstawyZdrowotnego());
    return m && m->Zamkniety();
}

TDateTime TSkladkiZUS::DataKsiegowania() const { return Zaplacono() ? DataZaplaty() : 0; }
TDateTime TSkladkiZUS::DataOdliczeniaSpolecznego() const { return Zaplacono() ? DataZaplaty() : 0; }

// Besides payment, the health deduction needs Liniowy or Ryczalt; a book taxed by the scale gets
// 0, meaning no deduction. The social deduction above needs payment alone.
TDateTime TSkladkiZUS::DataOdliczeniaZdrowotnego() const
{
    return Zaplacono() && (Liniowy() || Ryczalt()) ? DataZaplaty() : 0;
}

QString TSkladkiZUS::KontoZUS() const
{
    const QString nip = nipUzytkownikaZUS();
    // The leading colons pick the global function of the same name; without them the call would
    // look for this method. An invalid tax number gives an empty account.
    return SprawdzNIP(nip) ? ::KontoZUS(nip, QStringLiteral("001")) : QString();
}

// The tax number is checked first because the account is derived from it, so the user sees the
// cause and not its consequence.
QString TSkladkiZUS::OpisKontaZUS() const
{
    const QString nip = nipUzytkownikaZUS();
    if (!SprawdzNIP(nip))
        return QStringLiteral("brak NIP użytkownika");
    if (!JestKontemZUS(KontoZUS()))
        return QStringLiteral("nieprawidłowy numer konta ZUS");
    return nip + QStringLiteral(" ID1");
}

// A payment code needs a valid account and tax number, a sum above zero and contributions not yet
// paid, so marking the record as paid withdraws the code.
bool TSkladkiZUS::QRmozliwy() const
{
    return JestKontemZUS(KontoZUS()) && SprawdzNIP(nipUzytkownikaZUS(), true) && Suma() > Currency() && !Zaplacono();
}

QString TSkladkiZUS::QRcode() const
{
    if (!QRmozliwy())
        return QString();
    // Separators are stripped and texts cleaned before they are cut, so the limits of 10 and 26
    // digits and of 20 and 32 characters apply to what is really encoded.
    return ZlozTekstKoduQR(cyfryZUS(nipUzytkownikaZUS(), 10), QStringLiteral("PL"), cyfryZUS(KontoZUS(), 26), Suma(),
                           TeQR::OczyscTekst(QStringLiteral("ZUS")).left(20), TeQR::OczyscTekst(Nazwa()).left(32));
}

// ---- Computations ----

void TSkladkiZUS::sprawdzOtwarty() const
{
    // Called before any question or change, so a closed record stays exactly as it was.
    if (_Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Nie można wykonać obliczeń!"), zusLinia, Nazwa(), QStringLiteral("jest zamknięty.")});
}

namespace {

bool pytanieZdrowotneZUS(const TSkladkiZUS& z)
{
    WoxValues p {QStringLiteral("Czy przeliczyć składkę zdrowotną?"), zusLinia, z.Nazwa(), QStringLiteral("jest otwarty.")};
    // The warning about a correction is added once today is later than the record's month date.
    if (Date() > z.Miesiac())
        p << zusLinia << QStringLiteral("Jeśli składałeś już deklarację, zmiana przeliczeń może wymagać złożenia korekty.");
    return MsgAskJoin(p);
}

} // namespace

// When no company has been entered yet the answer is false, so the calculations stay available.
bool FirmaOsobaPrawna()
{
    const TUzytkownik* u = firmaZUS();
    return u && UzytkownikOsobaPrawna(*u);
}

QString UwagaSkladekOsobyPrawnej()
{
    return QStringLiteral("Firma jest osobą prawną (spółka z o.o., spółka akcyjna, fundacja itp.): nie opłaca składek ZUS ani "
                          "składki zdrowotnej właściciela, więc program ich nie wylicza. Składki pracowników i zleceniobiorców "
                          "spółka rozlicza w deklaracji DRA z raportami imiennymi, której ten program nie przygotowuje: złóż ją "
                          "w programie Płatnik lub na PUE ZUS.");
}

// Fills the social contributions from the base and the rates, leaving the health part to
// PrzeliczZdrowotna. All checks and questions come before the first setter, so a refusal changes
// nothing. The cicho flag drops only the second question; the first is asked in either case.
void TSkladkiZUS::WstawStandardowe(bool cicho)
{
    if (FirmaOsobaPrawna())
        MsgErrorAbortJoin({UwagaSkladekOsobyPrawnej()});
    sprawdzOtwarty();
    // A trial call whose amount is not used: zero shows that the month is not set or its year is
    // missing from the table.
    if (StandardowaPodstawaZUS(rodzajSpoleczna, false, Currency(), Miesiac()).isZero())
        MsgErrorAbortJoin({QStringLiteral("Nie mam wprowadzonych składek ZUS za wybrany okres!"), zusLinia,
                           WoxValue::Date(Miesiac()), zusLinia,
                           QStringLiteral("Składki wymagają uzupełnienia. Konieczne jest pobranie aktualizacji programu.")});
    if (!MsgAskJoin({QStringLiteral("Czy wypełnić pola składek ZUS standardowymi danymi?"), zusLinia,
                     QStringLiteral("Sprawdź ustawienia."), zusLinia, QStringLiteral("Za okres:"), Nazwa()}))
        return;
    if (!cicho && !pytanieZdrowotneZUS(*this))
        AbortMsg();
    podBlokadaZUS(*this, [&] {
        SetOdpowiedniaNowyLad(true);
        SetTerminZaplaty(WyliczTerminZaplaty());
        // A base already in the record is kept, which lets the user's own amount survive a
        // recalculation. Only an empty one is filled, with the full or reduced standard base.
        if (PodstawaSpoleczne().isZero())
            SetPodstawaSpoleczne(StandardowaPodstawaZUS(rodzajSpoleczna, Obnizone(), Currency(), Miesiac()));
        // Both further bases follow the social one, so values set earlier are overwritten. This
        // must precede the amounts below, which read them.
        SetPodstawaChorobowe(PodstawaSpoleczne());
        SetPodstawaWypadkowe(PodstawaSpoleczne());
        if (ProcentWypadkowe().isZero())
            SetProcentWypadkowe(StawkiZUS::WypadkowaDomyslna);
        SetEmerytalne(skladkaZUSOdPodstawy(PodstawaSpoleczne(), StawkiZUS::Emerytalna));
        SetRentowe(skladkaZUSOdPodstawy(PodstawaSpoleczne(), StawkiZUS::Rentowa));
        // Zero is written when sickness insurance is not chosen, which also clears an amount from
        // an earlier calculation.
        SetChorobowe(JestChorobowe() ? skladkaZUSOdPodstawy(PodstawaChorobowe(), StawkiZUS::Chorobowa) : Currency());
        SetWypadkowe(skladkaZUSOdPodstawy(PodstawaWypadkowe(), ProcentWypadkowe()));
        // Either the reduced base or NiePlaceFP is enough to make the labour fund contribution
        // zero.
        SetFunduszPracy(Obnizone() || NiePlaceFP() ? Currency()
                                                   : skladkaZUSOdPodstawy(PodstawaSpoleczne(), StawkiZUS::FunduszPracy));
    });
}

// Recalculates the health contribution by the rules of the record's month, stores it and, unless
// cicho is set, reports the result. In the silent mode neither the question nor the summary
// appears.
void TSkladkiZUS::PrzeliczZdrowotna(bool cicho)
{
    if (FirmaOsobaPrawna())
        MsgErrorAbortJoin({UwagaSkladekOsobyPrawnej()});
    sprawdzOtwarty();
    if (!cicho && !pytanieZdrowotneZUS(*this))
        AbortMsg();
    // The sources may make the book's or the lump sum's month first: that month and the new
    // amounts are one unit, and a refused one keeps neither and shows no result.
    TTransakcjaBaz zapis;
    podBlokadaZUS(*this, [&] {
        // From January 2022 base and contribution are taken ready-made from the chosen source. The
        // deductible part is set to zero, which also removes a value left by an earlier
        // calculation.
        if (NowyLad()) {
            Currency podstawa, skladka;
            zdrowotneZrodla(podstawa, skladka);
            SetPodstawaZdrowotne(podstawa);
            SetZdrowotne(skladka);
            SetZdrowotneOdl(Currency());
        } else {
            // Before 2022 one fixed base serves two rates, one for the contribution due and one
            // for its deductible part. The reduced flag is passed along but has no effect for this
            // kind.
            const Currency podstawa = StandardowaPodstawaZUS(rodzajZdrowotnaStara1, Obnizone(), Currency(), Miesiac());
            SetPodstawaZdrowotne(podstawa);
            SetZdrowotne(skladkaZUSOdPodstawy(podstawa, StawkiZUS::Zdrowotna));
            SetZdrowotneOdl(skladkaZUSOdPodstawy(podstawa, StawkiZUS::ZdrowotnaOdliczana));
        }
    });
    // The commit comes before any message, so the user never sees a result that was not stored.
    if (!zapis.Zatwierdz())
        AbortMsg();
    if (cicho)
        return;
    // A summary is shown only if a source and a month are set; otherwise the user is told which
    // settings are lacking.
    if (GotoweNaZdrowotne()) {
        const bool ostateczne = OstateczneZdrowotne();
        WoxValues p {QStringLiteral("Wynik składki zdrowotnej:"), zusLinia, QStringLiteral("Za okres:"), Nazwa(), zusLinia,
                     QStringLiteral("Podstawowe dane kompletne:"), GotoweNaZdrowotne() ? QStringLiteral("TAK") : QStringLiteral("nie"),
                     zusLinia, zusLinia, QStringLiteral("Źródło danych:"), NazwaPodstawyZdrowotnego(), zusLinia,
                     QStringLiteral("Podstawa według:"), NazwaMiesiacaPodstawyZdrowotnego(), zusLinia, JakiLad(), zusLinia,
                     zusLinia, QStringLiteral("Podstawa obliczenia składki zdrowotnej:"),
                     MoneyText(false, PodstawaNoweZdrowotne()), QStringLiteral("zł"), zusLinia,
                     QStringLiteral("Składka zdrowotna:"), MoneyText(false, NoweZdrowotne()), QStringLiteral("zł"), zusLinia,
                     zusLinia, QStringLiteral("Kwoty ostateczne:"), ostateczne ? QStringLiteral("TAK") : QStringLiteral("nie")};
        // Amounts based on a month that is still open can change, so the user is advised to close
        // it.
        if (!ostateczne)
            p << zusLinia << QStringLiteral("Uzupełnij dane księgowania w module źródłowym, a następnie zamknij miesiąc.");
        MsgInfoJoin(p);
    } else {
        MsgInfoJoin({QStringLiteral("Brakuje wystarczających danych do obliczenia składki zdrowotnej!"), zusLinia,
                     QStringLiteral("Uzupełnij dane księgowania bieżącego użytkownika, formułę obliczeń w danych składek ZUS "
                                    "i wypełnij dane w module źródłowym!")});
    }
}

bool TSkladkiZUS::Zaplata()
{
    if (!SkladkiZUSHooks.Zaplata)
        FunkcjaNiedostepna(QStringLiteral("Zapłata składek"));
    // The window works on local copies, so cancelling it returns false and leaves the record as it
    // was.
    bool zaplacono = Zaplacono();
    TDateTime data = DataZaplaty();
    if (!SkladkiZUSHooks.Zaplata(QStringLiteral("Zapłata składek za ") + Nazwa(),
                                 QStringLiteral("Składki zapłacone (") + ZlotyText(false, Suma()) + QStringLiteral(")"),
                                 zaplacono,
                                 QStringLiteral("Data zapłaty (") + DateTimeText(0, TerminZaplaty()) + QStringLiteral(")"),
                                 data))
        return false;
    podBlokadaZUS(*this, [&] {
        SetZaplacono(zaplacono);
        // Paid without a date is stored with the deadline: a deadline of 20 April becomes the
        // payment date. DataKsiegowania and the deduction dates depend on this, since 0 there
        // means not paid.
        SetDataZaplaty(zaplacono && data == 0 ? TerminZaplaty() : data);
    });
    return true;
}

// ---- The window's actions ----

TUstawieniaSkladekZUS TSkladkiZUS::UstawieniaOkna() const
{
    // The counterpart of ZapiszUstawienia: a setting added to the window has to be handled in
    // both, or it is lost between opening and saving.
    TUstawieniaSkladekZUS u;
    u.Ksiazka = Ksiazka();
    u.Liniowy = Liniowy();
    u.Ryczalt = Ryczalt();
    u.Obnizone = Obnizone();
    u.JestChorobowe = JestChorobowe();
    u.NiePlaceFP = NiePlaceFP();
    u.PodstawaSpoleczne = PodstawaSpoleczne();
    u.ProcentWypadkowe = ProcentWypadkowe();
    return u;
}

// Copies the window's settings into the record in one locked step. The calculations read the
// record and not the window, so this has to come before them.
void TSkladkiZUS::ZapiszUstawienia(const TUstawieniaSkladekZUS& u)
{
    podBlokadaZUS(*this, [&] {
        SetKsiazka(u.Ksiazka);
        SetLiniowy(u.Liniowy);
        SetRyczalt(u.Ryczalt);
        SetObnizone(u.Obnizone);
        SetPodstawaSpoleczne(u.PodstawaSpoleczne);
        SetProcentWypadkowe(u.ProcentWypadkowe);
        SetJestChorobowe(u.JestChorobowe);
        SetNiePlaceFP(u.NiePlaceFP);
    });
}

void TSkladkiZUS::ObliczSpoleczneZOkna(const TUstawieniaSkladekZUS& u)
{
    // The settings stay saved even if the user then declines the calculation.
    ZapiszUstawienia(u);
    WstawStandardowe(true);
}

void TSkladkiZUS::ObliczZdrowotnaZOkna(const TUstawieniaSkladekZUS& u)
{
    ZapiszUstawienia(u);
    // Checked only after saving, because the test reads the flags which the window has just
    // changed.
    if (!GotoweNaZdrowotne())
        MsgErrorAbortJoin({QStringLiteral("Nie można obliczyć składki zdrowotnej."), zusLinia,
                           QStringLiteral("Wybierz, czy książka czy ryczałt i sprawdź inne parametry."), zusLinia,
                           QStringLiteral("Sprawdź ustawienia i powiązane dane w module Książka lub Ryczałt. Składka "
                                          "zdrowotna zależy od przeliczeń poprzedniego miesiąca, który powinien być już "
                                          "zamknięty.")});
    // Not silent, so the user confirms the recalculation and gets the summary.
    PrzeliczZdrowotna(false);
}

void TSkladkiZUS::ZatwierdzZOkna(const TUstawieniaSkladekZUS& u, const QString& uwagi, TDateTime dataZaplaty,
                                 bool zaplacono)
{
    ZapiszUstawienia(u);
    podBlokadaZUS(*this, [&] {
        SetUwagi(uwagi);
        SetZaplacono(zaplacono);
        // The same rule as in Zaplata: paid without a date takes the deadline.
        SetDataZaplaty(zaplacono && dataZaplaty == 0 ? TerminZaplaty() : dataZaplaty);
    });
}

TIndeks* TSkladkiZUS::BuildIndeks()
{
    TIndeks* i = T_SkladkiZUS::BuildIndeks();
    if (i) {
        i->Kwota = Suma();
        // The index uses the first day of the month, whichever day the record holds, so 20 May is
        // listed under 1 May.
        i->Data = Miesiac() == 0 ? 0 : StartOfMonth(Miesiac());
        i->Tytul = JoinValues(QStringLiteral(" "), {QStringLiteral("ZUS za"), Nazwa()});
        // This date is 0 while the contributions are unpaid, so the index carries a tax date only
        // after payment.
        i->SetDataDoPIT(DataOdliczeniaSpolecznego());
    }
    return i;
}

// Both totals hold the social contributions with the labour fund; the health contribution is not
// included. Whatever the caller passed in is cleared first.
void TSkladkiZUS::Sumy(TSumy& totals)
{
    totals = TSumy();
    totals.Netto = RazemSpoleczneFP();
    totals.Brutto = RazemSpoleczneFP();
}

bool TSkladkiZUS::EdytujProsto()
{
    // Without a window plugged in, the call has to end here, before the unset hook is used.
    if (!SkladkiZUSHooks.Okno)
        FunkcjaNiedostepna(QStringLiteral("Składki ZUS"));
    return SkladkiZUSHooks.Okno(*this);
}
