/*
 * Implements the records of housing communities, their premises, tenants' payments,
 * standing-charge rates and utility prices, kept in numbered stores and linked by GUID. A
 * community finds its premises, invoices, documents and rates by scanning the stores and caches
 * the lists; a premises merges its charges and payments into a running ledger, from which balances
 * and then the community's totals are added up. The caches depend on one change counter raised by
 * the records' Changed methods, so an edit to one record makes the others' results stale. Rates
 * turn a premises' area, share or head count into an amount for a given day. Editing windows are
 * reached through hooks, and ZarejestrujWspolnoty ties the classes to their stores.
 */
#include "modules/housing/woxDef_Wspolnoty.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStatus.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "platform/Secrets.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "registers/woxRegon.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxdef_Waluty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QCollator>
#include <QRegularExpression>
#include <cmath>
#include <algorithm>

// The number after each property counts separately for each kind of value, so a string 0 and a
// currency 0 can stand side by side. Within one class no two properties of the same kind share a
// number, and a new one needs a number that its kind does not use yet.
WOX_DEFINE_CLASS(T_Wspolnota,
    WOX_BIG_BOOL(_PlatnikVAT, 0), WOX_BIG_BOOL(_WystawiacFaktury, 1), WOX_BIG_BOOL(_LokalePrzeniesione, 2),
    WOX_BIG_BOOL(zREGON, 3), WOX_BIG_BOOL(_FakturyPrzeniesione, 4), WOX_BIG_BOOL(_DokumentyPrzeniesione, 5),
    WOX_BIG_STRING(Uwagi, 0), WOX_BIG_STRING(_ZarzadPrzewodniczacy, 1), WOX_BIG_STRING(_ZarzadTelefon, 2),
    WOX_BIG_STRING(_ZarzadCzlonkowie, 3), WOX_BIG_STRING(NumerFaktury_Przed, 4), WOX_BIG_STRING(NumerFaktury_Po, 5),
    WOX_BIG_STRING(Zalaczniki, 6), WOX_BIG_STRING(SWRK, 7), WOX_BIG_STRING(__Nazwa, 8),
    WOX_BIG_STRING(_NazwaDoPrzelewu, 9), WOX_BIG_STRING(_NazwaDoQR, 10),
    WOX_BIG_INTEGER(DzienNaliczen, 0), WOX_BIG_INTEGER(PlatnoscDo, 1), WOX_BIG_INTEGER(OstatniNumerFaktury, 2),
    WOX_BIG_CURRENCY(_Cena_ZW, 0), WOX_BIG_CURRENCY(_Cena_CW, 1), WOX_BIG_CURRENCY(_Cena_CO, 2),
    WOX_BIG_CURRENCY(_VAT_ZW, 3), WOX_BIG_CURRENCY(_VAT_CW, 4), WOX_BIG_CURRENCY(_VAT_CO, 5),
    WOX_BIG_CURRENCY(_Cena_Scieki, 6), WOX_BIG_CURRENCY(_VAT_Scieki, 7),
    WOX_BIG_DATE(SprawdzonoRegon, 0))
WOX_DEFINE_CLASS(TWspolnota,
    WOX_PROP(Nazwa, Nazwa, SetNazwa), WOX_PROP(PlatnikVAT, PlatnikVAT, SetPlatnikVAT),
    WOX_PROP(WystawiacFaktury, WystawiacFaktury, SetWystawiacFaktury),
    WOX_PROP_RO(IleStalychOplat, IleStalychOplat), WOX_PROP_RO(IleStawekZaMedia, IleStawekZaMedia),
    WOX_PROP_RO(IleDokumentow, IleDokumentow), WOX_PROP_RO(IleFaktur, IleFaktur), WOX_PROP_RO(IleLokali, IleLokali),
    WOX_PROP_RO(IleBudynkow, IleBudynkow), WOX_PROP_RO(IleRazemKlatek, IleRazemKlatek), WOX_PROP_RO(IlePieter, IlePieter),
    WOX_PROP_RO(NIP, NIP), WOX_PROP_RO(REGON, REGON), WOX_PROP_RO(Konto, Konto), WOX_PROP_RO(Bank, Bank),
    WOX_PROP(ZarzadPrzewodniczacy, ZarzadPrzewodniczacy, SetZarzadPrzewodniczacy),
    WOX_PROP(ZarzadTelefon, ZarzadTelefon, SetZarzadTelefon),
    WOX_PROP(ZarzadCzlonkowie, ZarzadCzlonkowie, SetZarzadCzlonkowie),
    WOX_PROP(NazwaDoPrzelewu, NazwaDoPrzelewu, SetNazwaDoPrzelewu), WOX_PROP(NazwaDoQR, NazwaDoQR, SetNazwaDoQR),
    WOX_PROP_RO(StawkaZW, StawkaZW), WOX_PROP_RO(StawkaCW, StawkaCW), WOX_PROP_RO(StawkaCO, StawkaCO),
    WOX_PROP_RO(StawkaScieki, StawkaScieki), WOX_PROP_RO(JmZW, JmZW), WOX_PROP_RO(JmCW, JmCW), WOX_PROP_RO(JmCO, JmCO),
    WOX_PROP_RO(JmScieki, JmScieki), WOX_DATE_RO(DataOstatniejFaktury, DataOstatniejFaktury),
    WOX_PROP_RO(NumerOstatniejFaktury, NumerOstatniejFaktury),
    WOX_PROP_RO(SumaNaliczen, SumaNaliczen), WOX_PROP_RO(SumaWplat, SumaWplat), WOX_PROP_RO(Saldo, Saldo),
    WOX_PROP_RO(IleNaliczen, IleNaliczen), WOX_PROP_RO(IleWplat, IleWplat),
    WOX_PROP_RO(PowierzchniaMieszkan, PowierzchniaMieszkan), WOX_PROP_RO(PowierzchniaLokaliUz, PowierzchniaLokaliUz),
    WOX_PROP_RO(PowierzchniaOgolem, PowierzchniaOgolem), WOX_PROP_RO(IleMieszkan, IleMieszkan),
    WOX_PROP_RO(IleLokaliUzytkowych, IleLokaliUzytkowych), WOX_PROP_RO(IleOsob, IleOsob),
    WOX_PROP_RO(IleLicznikow, IleLicznikow), WOX_PROP_RO(OstatnieNaliczeniaZa, OstatnieNaliczeniaZa),
    WOX_PROP_RO(OstatnieNaliczenia, OstatnieNaliczenia), WOX_PROP_RO(Informacje, Informacje))

#define WOX_LOKAL_PB(Name, I) WOX_GENERIC_BOOL(Name, I)
WOX_DEFINE_CLASS(T_Lokal,
    WOX_GENERIC_BOOL(Aktywny, 0), WOX_GENERIC_BOOL(Uzytkowy, 1), WOX_GENERIC_BOOL(Garaz, 2), WOX_GENERIC_BOOL(Piwnica, 3),
    WOX_GENERIC_BOOL(Winda, 4), WOX_GENERIC_BOOL(Online, 5), WOX_GENERIC_BOOL(UmowaNajmu, 6),
    WOX_GENERIC_BOOL(DoEksportu, 7), WOX_GENERIC_BOOL(_Importowany, 8), WOX_GENERIC_BOOL(FormularzPrzelewu, 9),
    WOX_GENERIC_BOOL(KodQR, 10), WOX_GENERIC_BOOL(DoSkrzynki, 11), WOX_GENERIC_BOOL(WyslacPoczta, 12),
    WOX_GENERIC_BOOL(WyslacMailem, 13), WOX_GENERIC_BOOL(WyslacSMS, 14),
    WOX_GENERIC_STRING(GUID_Wspolnoty, 0), WOX_GENERIC_STRING(NrLokalu, 1), WOX_GENERIC_STRING(Uwagi, 2),
    WOX_GENERIC_STRING(_InneKonto, 3), WOX_GENERIC_STRING(OnlineLogin, 4), WOX_GENERIC_STRING(OnlineHaslo, 5),
    WOX_GENERIC_STRING(NumerKw, 6), WOX_GENERIC_STRING(Zalaczniki, 7), WOX_GENERIC_STRING(Budynek, 8),
    WOX_GENERIC_STRING(SWRK, 9), WOX_GENERIC_STRING(Klatka, 10), WOX_GENERIC_STRING(MiejscePostojowe, 11),
    WOX_GENERIC_STRING(resOnline, 12),
    WOX_GENERIC_CURRENCY(__UdzialProc, 0), WOX_GENERIC_CURRENCY(PowierzchniaLokalu, 1),
    WOX_GENERIC_CURRENCY(PowierzchniaPozostale, 2), WOX_GENERIC_CURRENCY(Zaliczka_ZW, 3),
    WOX_GENERIC_CURRENCY(Zaliczka_CW, 4), WOX_GENERIC_CURRENCY(Zaliczka_CO, 5), WOX_GENERIC_CURRENCY(Zaliczka_Scieki, 6),
    WOX_GENERIC_CURRENCY(Czynsz, 7), WOX_GENERIC_CURRENCY(OplataZaSmieci, 8), WOX_GENERIC_CURRENCY(Czynsz_StawkaVAT, 9),
    WOX_GENERIC_CURRENCY(Kaucja, 10),
    WOX_GENERIC_INTEGER(IloscOsob, 0), WOX_GENERIC_INTEGER(IleGarazy, 1), WOX_GENERIC_INTEGER(IlePiwnic, 2),
    WOX_GENERIC_INTEGER(Udzial_Licznik, 3), WOX_GENERIC_INTEGER(Udzial_Mianownik, 4), WOX_GENERIC_INTEGER(Pietro, 5),
    WOX_GENERIC_INTEGER(IleMiejscPostojowych, 6),
    WOX_GENERIC_DATE(UmowaZdnia, 0), WOX_GENERIC_DATE(UmowaDo, 1), WOX_GENERIC_DATE(DataOnline, 2))
#undef WOX_LOKAL_PB
WOX_DEFINE_CLASS(TLokal,
    WOX_PROP_RO(ID_budynku, ID_budynku), WOX_PROP_RO(ID_klatki, ID_klatki), WOX_PROP_RO(ID_pietra, ID_pietra),
    WOX_PROP_RO(NazwaPietra, NazwaPietra), WOX_PROP_RO(BudynekKlatkaNumer, BudynekKlatkaNumer),
    WOX_PROP_RO(NazwaWspolnoty, NazwaWspolnoty), WOX_PROP_RO(NazwaLokatora, NazwaLokatora),
    WOX_PROP_RO(UdzialProc, UdzialProc), WOX_PROP_RO(ObliczonyUdzialProc, ObliczonyUdzialProc),
    WOX_PROP(KontoIndywidualne, KontoIndywidualne, SetKontoIndywidualne), WOX_PROP_RO(OpcjeNaliczen, OpcjeNaliczen),
    WOX_PROP_RO(Powierzchnia, Powierzchnia), WOX_PROP_RO(Licznikow, Licznikow),
    WOX_PROP_RO(CzynnychLicznikow, CzynnychLicznikow), WOX_PROP_RO(ListaLicznikow, ListaLicznikow),
    WOX_PROP_RO(WykazLicznikow, WykazLicznikow), WOX_PROP_RO(Zalega, Zalega), WOX_PROP_RO(Nadplata, Nadplata),
    WOX_PROP_RO(Saldo, Saldo), WOX_PROP_RO(IleNaliczen, IleNaliczen), WOX_PROP_RO(IleWplat, IleWplat),
    WOX_PROP_RO(IleOdczytow, IleOdczytow), WOX_PROP_RO(OstatnieNaliczenieZa, OstatnieNaliczenieZa))
WOX_DEFINE_CLASS(T_LokatorWplata,
    WOX_MIKRO_BOOL(FunduszRem, 0), WOX_MIKRO_BOOL(Anulowane, 1), WOX_MIKRO_BOOL(Przelew, 2), WOX_MIKRO_BOOL(KP, 3),
    WOX_MIKRO_BOOL(Inne, 4), WOX_MIKRO_STRING(Tytulem, 0), WOX_MIKRO_STRING(_NumerWyciagu, 1),
    WOX_MIKRO_STRING(_NumerKP, 2), WOX_MIKRO_STRING(GUID_Lokalu, 3), WOX_MIKRO_CURRENCY(Kwota, 0),
    WOX_MIKRO_DATE(Data, 0))
WOX_DEFINE_CLASS(TLokatorWplata,
    WOX_PROP_RO(NazwaDokumentu, NazwaDokumentu), WOX_PROP_RO(Numer, Numer), WOX_PROP_RO(NazwaWspolnoty, NazwaWspolnoty),
    WOX_PROP_RO(OpisLokalu, OpisLokalu))
WOX_DEFINE_CLASS(T_StawkaOplat,
    WOX_GENERIC_BOOL(Wlaczona, 0), WOX_GENERIC_BOOL(FunduszRem, 1), WOX_GENERIC_BOOL(Zaliczka, 2),
    WOX_GENERIC_BOOL(Smieci, 3), WOX_GENERIC_BOOL(FunduszCelowy, 4),
    WOX_GENERIC_STRING(Tytulem, 0), WOX_GENERIC_STRING(JM, 1), WOX_GENERIC_STRING(_NumerLokalu, 2),
    WOX_GENERIC_STRING(GUID_Wspolnoty, 3), WOX_GENERIC_STRING(Kategoria, 4), WOX_GENERIC_STRING(Uchwala, 5),
    WOX_GENERIC_STRING(GUID_Lokalu, 6),
    WOX_GENERIC_INTEGER(_intMnoznikWg, 0), WOX_GENERIC_INTEGER(_intNaliczacDla, 1), WOX_GENERIC_INTEGER(Waluta, 2),
    WOX_GENERIC_CURRENCY(Stawka, 0), WOX_GENERIC_CURRENCY(_VAT, 1),
    WOX_GENERIC_DATE(WaznaOd, 0), WOX_GENERIC_DATE(WaznaDo, 1))
WOX_DEFINE_CLASS(TStawkaOplat,
    WOX_PROP(Naliczanie, NaliczanieInt, SetNaliczanieInt), WOX_PROP(Mnoznik, MnoznikInt, SetMnoznikInt),
    WOX_PROP_RO(OpisNaliczania, OpisNaliczania), WOX_PROP_RO(OpisMnoznika, OpisMnoznika), WOX_PROP_RO(Aktywna, Aktywna),
    WOX_PROP_RO(Indywidualna, Indywidualna), WOX_PROP_RO(TylkoDlaLokalu, TylkoDlaLokalu), WOX_PROP_RO(Rodzaj, Rodzaj),
    WOX_PROP_RO(NazwaWspolnoty, NazwaWspolnoty), WOX_PROP_RO(OpisWspolnoty, OpisWspolnoty),
    WOX_PROP_RO(NazwaWaluty, NazwaWaluty), WOX_PROP_RO(SumaIlosci, SumaIlosci), WOX_PROP_RO(Razem, Razem),
    WOX_PROP_RO(TypSkladnika, TypSkladnikaInt), WOX_PROP_RO(TypOplaty, TypOplatyInt))
WOX_DEFINE_CLASS(T_StawkaZaMedia,
    WOX_GENERIC_STRING(Nazwa, 0), WOX_GENERIC_STRING(JM_ZW, 1), WOX_GENERIC_STRING(JM_CW, 2),
    WOX_GENERIC_STRING(JM_CO, 3), WOX_GENERIC_STRING(GUID_Wspolnoty, 4),
    WOX_GENERIC_CURRENCY(Cena_ZW, 0), WOX_GENERIC_CURRENCY(Cena_CW, 1), WOX_GENERIC_CURRENCY(Cena_CO, 2),
    WOX_GENERIC_CURRENCY(Cena_Scieki, 3), WOX_GENERIC_DATE(WaznaOd, 0))
WOX_DEFINE_CLASS(TStawkaZaMedia,
    WOX_PROP_RO(OpisWspolnoty, OpisWspolnoty), WOX_DATE_RO(WaznaDo, WaznaDo), WOX_PROP_RO(Aktywna, Aktywna),
    WOX_PROP_RO(Prawidlowa, Prawidlowa))

TWspolnotyHooks WspolnotyHooks;

namespace {

// Shared change counter of the whole module. It starts at 1 and WspolnotyZmienione raises it; the
// summaries remember the value they were computed under and the list caches mix it into their
// keys, so one increment makes all of them stale at once.
quint64 wspGeneracja = 1;

// Converts between a percentage and a fraction: UdzialProc and ObliczonyUdzialProc multiply by it,
// while NaliczDlaLokalu divides by it to turn a share in percent into a quantity.
const Currency wspSto = Currency::fromInt(100);

// Common body of the EdytujProsto methods of the community, premises and both kinds of rate. The
// editor itself is installed from outside through WspolnotyHooks, so this module needs no window
// code; the UTF-8 name serves only the message shown when no editor is installed.
bool wspEdytuj(TWoxBaseObject& rekord, const char* nazwa)
{
    // The hook is called right after this test without another check, so the code relies on
    // FunkcjaNiedostepna leaving by an exception instead of returning.
    if (!WspolnotyHooks.Edytor)
        FunkcjaNiedostepna(QString::fromUtf8(nazwa));
    return WspolnotyHooks.Edytor(rekord);
}

// Returns the store with the given number and creates it on first use, which is why the Baza...
// functions at the end can be called without asking whether the store is already open.
TBazaX1* wspBaza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    return b;
}

// A key that changes with every change of the store (and every identity).
quint64 wspKluczBazy(TBazaX1* b)
{
    // No store gives key 0, so the list functions can compare keys without a separate test for a
    // missing store.
    if (!b)
        return 0;
    // Mixes four counters into one number: the generation of the stores, the store's own change
    // counter, its record count and the module's counter. The shifted parts overlap, so the key
    // means nothing by itself and is fit only for an equality test against the key saved with a
    // cached list.
    return (quint64(PokolenieBazX1()) << 48) ^ (quint64(b->LicznikZmian()) << 24) ^ quint64(b->Count()) ^ (wspGeneracja << 32);
}

// Roman numerals of floors.
QString wspRzymska(int n)
{
    // The two tables are parallel and run from the largest value down, with the subtractive pairs
    // such as IX and IV in their own places. That order makes the greedy loop right: 14 takes X
    // and leaves 4, then IV is reached before V and I, giving XIV. Zero or a negative number gives
    // an empty string.
    static const int wartosci[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char* znaki[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
    QString s;
    for (int i = 0; i < 13; ++i)
        while (n >= wartosci[i]) {
            s += QLatin1String(znaki[i]);
            n -= wartosci[i];
        }
    return s;
}

// Formats an area with its unit. A zero area becomes an empty text instead of "0 m2", so summaries
// show nothing where no area was entered.
QString wspPowierzchnia(Currency m2)
{
    if (m2.isZero())
        return QString();
    return FormatAmount(m2, ExactDecimals(m2, 0), true) + QStringLiteral(" m2");
}

// Puts a text of several lines on one line, with a comma and a space for each break. The pair CR
// LF has to be replaced first: replaced one sign at a time, "a\r\nb" would become "a, , b" instead
// of "a, b".
QString wspBezLamania(const QString& s)
{
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    t.replace(QLatin1Char('\n'), QStringLiteral(", "));
    t.replace(QLatin1Char('\r'), QStringLiteral(", "));
    return t;
}

// Shortens the phrase to "WM" in whatever letter case it is written. The name comes in by value,
// so the caller's text stays as it was, and the pattern is compiled once and reused.
QString wspZamienWM(QString nazwa)
{
    static const QRegularExpression wm(QStringLiteral("Wspólnota Mieszkaniowa"), QRegularExpression::CaseInsensitiveOption);
    return nazwa.replace(wm, QStringLiteral("WM"));
}

// Adds a text unless the list already holds it, so the list keeps the order of first appearance.
// The comparison is exact, therefore "A" and "a" count as two buildings.
void wspUnikalne(QStringList& lista, const QString& s)
{
    if (!lista.contains(s))
        lista << s;
}

} // namespace

// Has to be called after any change that can alter a list, a balance or a total. It computes
// nothing itself: the next reader sees a different counter and rebuilds its own cache.
void WspolnotyZmienione() { ++wspGeneracja; }
quint64 PokolenieWspolnot() { return wspGeneracja; }

// Sorts the detailed kinds of component into the broad groups that TSumyWgOplat adds up. For each
// utility the advance goes to advances, while usage and settlement both go to utilities. A kind
// without a case of its own, such as skFunduszCelowy, lands in taInne, and so would a newly added
// kind.
TTypOplaty TypOplatySkladnika(TTypSkladnika typ)
{
    switch (typ) {
    case skEksploatacja: return taEksploat;
    case skZW_Zaliczka: case skCW_Zaliczka: case skCO_Zaliczka: case skScieki_Zaliczka: return taZaliczka;
    case skZW_Zuzycie: case skZW_Rozliczenie: case skCW_Zuzycie: case skCW_Rozliczenie: case skCO_Zuzycie:
    case skCO_Rozliczenie: case skScieki_Zuzycie: case skScieki_Rozliczenie: return taMedia;
    case skSmieci: return taSmieci;
    case skFunduszRemontowy: return taFR;
    default: return taInne;
    }
}

// Adds one amount to the field of its group. Razem is not touched here, so after the last call
// Zsumuj has to run before the total is read.
void TSumyWgOplat::Dodaj(TTypOplaty typ, int medium, Currency kwota)
{
    switch (typ) {
    case taZaliczka: Zaliczki += kwota; break;
    case taMedia:
        // The media are numbered from 1 and the array from 0: medium 2 with 30.00 adds 30.00 to
        // Media4[1] and, below, to Media. A number outside 1 to 4 goes to Media alone, so the
        // amount stays in the total although no single medium shows it.
        if (medium >= 1 && medium <= 4)
            Media4[medium - 1] += kwota;
        Media += kwota;
        break;
    case taEksploat: Eksploatacja += kwota; break;
    case taSmieci: Smieci += kwota; break;
    case taFR: FunduszRem += kwota; break;
    default: Inne += kwota; break;
    }
}

// Sets Razem afresh from the six groups, so calling it twice does no harm. Media4 is left out
// because its amounts are already inside Media and would be counted twice.
void TSumyWgOplat::Zsumuj() { Razem = Media + Zaliczki + Eksploatacja + Smieci + FunduszRem + Inne; }

// ---- TWspolnota ----

TWspolnota::TWspolnota(int mode, TwoxSimpleObject* owner)
    : T_Wspolnota(mode, owner), stareLokale_(new TwoxInnerList(this)), stareStawki_(new TwoxInnerList(this)),
      stawkiZaMedia_(new TwoxInnerList(this)), stareDokumenty_(new TwoxInnerList(this)),
      stareFaktury_(new TwoxInnerList(this))
{
    BezZmian([&] {
        SetDzienNaliczen(1);
        SetPlatnoscDo(10);
    });
}

TWspolnota::~TWspolnota()
{
    // The inner lists own their records, so the records are freed before the list objects. The
    // temporary lists handed out elsewhere only borrow records from these lists and from the
    // stores, and must not outlive them.
    for (TWoxList* l : {stareLokale_, stareStawki_, stawkiZaMedia_, stareDokumenty_, stareFaktury_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

TDane* TWspolnota::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }

// A name typed for the community wins; without one the name comes from its address data. Sorting,
// messages and WgNazwy go through this method, so they work for a community that has no name of
// its own.
QString TWspolnota::Nazwa() const { return !__Nazwa().isEmpty() ? __Nazwa() : SafeDaneNazwa(Dane()); }

// Becoming a VAT payer also switches invoicing on, while giving the status up leaves the invoicing
// flag as it was. Both settings are made under one Lock, so they belong to a single change.
void TWspolnota::SetPlatnikVAT(bool v)
{
    Lock();
    Set_PlatnikVAT(v);
    if (v)
        Set_WystawiacFaktury(true);
    Unlock();
}

QString TWspolnota::NIP() const { return Dane()->NIP(); }
QString TWspolnota::REGON() const { return Dane()->Regon(); }
QString TWspolnota::Konto() const { return Dane()->Konto(); }
QString TWspolnota::Bank() const { return Konto().isEmpty() ? QString() : OpisBanku(Konto()); }
QString TWspolnota::ZarzadPrzewodniczacy() const { return wspBezLamania(_ZarzadPrzewodniczacy()); }
QString TWspolnota::ZarzadTelefon() const { return wspBezLamania(_ZarzadTelefon()); }
QString TWspolnota::ZarzadCzlonkowie() const { return wspBezLamania(_ZarzadCzlonkowie()); }

// Name for a bank transfer, at most 35 characters unless a text was entered by hand, which is
// returned as it stands. The phrase is shortened only when the full name does not fit: "Wspólnota
// Mieszkaniowa Osiedle Słoneczne 12" has 43 characters and becomes "WM Osiedle Słoneczne 12" with
// 23.
QString TWspolnota::NazwaDoPrzelewu() const
{
    if (!_NazwaDoPrzelewu().isEmpty())
        return _NazwaDoPrzelewu();
    QString n = SafeDaneNazwa(Dane());
    if (n.size() > 35)
        n = wspZamienWM(n);
    return n.left(35);
}

// Name for the QR code, limited to 20 characters. Unlike the transfer name it is shortened even
// when it is not too long, and then cut: "WM Osiedle Słoneczne 12" ends as "WM Osiedle Słoneczne".
// A name entered by hand is not cut.
QString TWspolnota::NazwaDoQR() const
{
    if (!_NazwaDoQR().isEmpty())
        return _NazwaDoQR();
    return wspZamienWM(SafeDaneNazwa(Dane())).left(20);
}

int TWspolnota::IleLokali() const { return Lokale()->Count(); }
int TWspolnota::IleBudynkow() const { return int(IdentyfikatoryBudynkow().size()); }
// An empty building asks for the staircases of the whole community, identified together with their
// building, so staircase 1 of two buildings counts as two.
int TWspolnota::IleRazemKlatek() const { return int(IdentyfikatoryKlatek(QString()).size()); }
// The ground floor is number 0, so a highest floor of 3 means 4 storeys. Cellars do not add to the
// number, because NajwyzszePietro starts at 0 and looks upwards.
int TWspolnota::IlePieter() const { return NajwyzszePietro(QString(), QString()) + 1; }
int TWspolnota::IleStalychOplat() const { return StaleOplaty()->Count(); }
int TWspolnota::IleStawekZaMedia() const { return stawkiZaMedia_->Count(); }
int TWspolnota::IleDokumentow() const { return Dokumenty()->Count(); }
int TWspolnota::IleFaktur() const { return Faktury()->Count(); }

// This and the getters below each look up the price list valid today and take one field of it.
// With no list in force a price is zero and a unit is empty, so callers need no test of their own.
Currency TWspolnota::StawkaZW() const { auto* s = StawkaZaMediaNaDzien(Date()); return s ? s->Cena_ZW() : Currency(); }
Currency TWspolnota::StawkaCW() const { auto* s = StawkaZaMediaNaDzien(Date()); return s ? s->Cena_CW() : Currency(); }
Currency TWspolnota::StawkaCO() const { auto* s = StawkaZaMediaNaDzien(Date()); return s ? s->Cena_CO() : Currency(); }
Currency TWspolnota::StawkaScieki() const
{
    auto* s = StawkaZaMediaNaDzien(Date());
    return s ? s->Cena_Scieki() : Currency();
}
QString TWspolnota::JmZW() const { auto* s = StawkaZaMediaNaDzien(Date()); return s ? s->JM_ZW() : QString(); }
QString TWspolnota::JmCW() const { auto* s = StawkaZaMediaNaDzien(Date()); return s ? s->JM_CW() : QString(); }
QString TWspolnota::JmCO() const { auto* s = StawkaZaMediaNaDzien(Date()); return s ? s->JM_CO() : QString(); }

TDateTime TWspolnota::DataOstatniejFaktury() const
{
    auto* f = dynamic_cast<TFaktura*>(OstatniaFaktura());
    return f ? f->DataWystawienia() : 0;
}

QString TWspolnota::NumerOstatniejFaktury() const
{
    auto* f = dynamic_cast<TFaktura*>(OstatniaFaktura());
    return f ? f->Numer() : QString();
}

// Takes the largest month number found among the premises that are not deleted. The result is 0
// when nothing has been charged yet, which OpisMiesiaca shows as an empty text.
int TWspolnota::OstatnieNaliczeniaZa() const
{
    int wynik = 0;
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i) {
        auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i));
        if (lokal && !lokal->GetUsuniety())
            wynik = std::max(wynik, lokal->OstatnieNaliczenieZa());
    }
    return wynik;
}

// Returns the community's premises from a cache that is rebuilt when the store's key changes. The
// list belongs to the community and the next call after a change frees it, so callers must not
// keep the pointer across an edit. Deleted premises are not filtered out here; loops that want
// live ones test GetUsuniety themselves.
TwoxTempList* TWspolnota::Lokale() const
{
    TBazaX1* b = BazaLokali();
    const quint64 klucz = wspKluczBazy(b);
    if (lokale_ && klucz == kluczLokali_)
        return lokale_.get();
    lokale_ = std::make_unique<TwoxTempList>();
    kluczLokali_ = klucz;
    WypelnijListeLokali(*lokale_, QString());
    return lokale_.get();
}

TLokal* TWspolnota::Lokal(int index) const { return dynamic_cast<TLokal*>(Lokale()->GetItem(index)); }

// Searches the whole list, so if two premises carried the same GUID the last one would be
// returned. An empty GUID finds nothing, otherwise it would match a record that has none.
TLokal* TWspolnota::LokalWgGUID(const QString& guid) const
{
    if (guid.isEmpty())
        return nullptr;
    TLokal* wynik = nullptr;
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i)
        if (auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i)); lokal && lokal->sGUID() == guid)
            wynik = lokal;
    return wynik;
}

// Looks up the number alone, without building or staircase, and on a repeated number the last
// premises in sort order wins. Rates that name their premises by number instead of GUID are
// resolved this way.
TLokal* TWspolnota::LokalWgNumeru(const QString& numer) const
{
    if (numer.isEmpty())
        return nullptr;
    TLokal* wynik = nullptr;
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i)
        if (auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i)); lokal && lokal->NrLokalu() == numer)
            wynik = lokal;
    return wynik;
}

// Gives the order of premises: building, staircase, floor, then number. Each step decides only
// when the earlier ones are equal. Texts are compared by Polish rules without regard to case, so
// the order does not depend on the language of the system.
int PorownajLokale(const TLokal& a, const TLokal& b)
{
    QCollator c(QLocale(QLocale::Polish, QLocale::Poland));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    if (int r = c.compare(a.Budynek(), b.Budynek()))
        return r;
    if (int r = c.compare(a.Klatka(), b.Klatka()))
        return r;
    // floors by number, so that floor 10 comes after floor 2
    if (a.Pietro() != b.Pietro())
        return a.Pietro() < b.Pietro() ? -1 : 1;
    return c.compare(a.NrLokalu(), b.NrLokalu());
}

// Fills the caller's list with the premises whose GUID names this community, then sorts it. The
// list borrows the records from the store and is emptied first, so it can be used again for
// another search.
void TWspolnota::WypelnijListeLokali(TwoxTempList& lista, const QString& szukaj) const
{
    lista.Oproznij();
    TBazaX1* b = BazaLokali();
    const QString guid = const_cast<TWspolnota*>(this)->sGUID();
    for (int i = 0; i < b->Count(); ++i) {
        auto* lokal = dynamic_cast<TLokal*>(b->GetItem(i));
        if (!lokal || lokal->GUID_Wspolnoty() != guid)
            continue;
        // With a search text a premises stays when either its own fields or its tenant's data
        // match, so typing a surname finds the flat. An empty text keeps every premises of the
        // community.
        if (!szukaj.isEmpty() && !lokal->PasujeDoFiltra(szukaj) && !MatchesDane(szukaj, *lokal->Dane()))
            continue;
        lista.Add(lokal);
    }
    lista.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        return PorownajLokale(static_cast<const TLokal&>(*a), static_cast<const TLokal&>(*b));
    });
}

// Returns a new list that the caller has to delete, unlike Lokale, whose list belongs to the
// community. An empty building or staircase means any.
TwoxTempList* TWspolnota::LokaleWg(const QString& budynek, const QString& klatka, int pietro) const
{
    auto* wynik = new TwoxTempList();
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i) {
        auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i));
        // Floor -1 is a real floor, the cellar, so "any floor" needs a smaller number;
        // NajwyzszePietro passes -2 for it.
        if (!lokal || (!budynek.isEmpty() && lokal->Budynek() != budynek)
            || (!klatka.isEmpty() && lokal->Klatka() != klatka) || (pietro >= -1 && lokal->Pietro() != pietro))
            continue;
        wynik->Add(lokal);
    }
    return wynik;
}

QStringList TWspolnota::IdentyfikatoryBudynkow() const
{
    QStringList wynik;
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i)
        if (auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i)))
            wspUnikalne(wynik, lokal->ID_budynku());
    return wynik;
}

// Without a building it collects ID_klatki, which contains the building, so equal staircase names
// in different buildings stay apart. For one given building the plain staircase name is enough,
// and that is what the list then holds.
QStringList TWspolnota::IdentyfikatoryKlatek(const QString& budynek) const
{
    QStringList wynik;
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i) {
        auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i));
        if (!lokal)
            continue;
        if (budynek.isEmpty())
            wspUnikalne(wynik, lokal->ID_klatki());
        else if (lokal->Budynek() == budynek)
            wspUnikalne(wynik, lokal->Klatka());
    }
    return wynik;
}

// Highest floor in the chosen part of the community, and 0 when there are no premises or all of
// them lie below ground. The list from LokaleWg belongs to the caller, hence the smart pointer.
int TWspolnota::NajwyzszePietro(const QString& budynek, const QString& klatka) const
{
    int wynik = 0;
    std::unique_ptr<TwoxTempList> l(LokaleWg(budynek, klatka, -2));
    for (int i = 0; i < l->Count(); ++i)
        if (auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i)))
            wynik = std::max(wynik, lokal->Pietro());
    return wynik;
}

// Returns the first price list in force on the day, or null. Two lists that start on the same day
// are both in force by the rule in WaznaDo, and then their order in the community decides.
TStawkaZaMedia* TWspolnota::StawkaZaMediaNaDzien(TDateTime dzien) const
{
    for (int i = 0; i < stawkiZaMedia_->Count(); ++i)
        if (auto* s = dynamic_cast<TStawkaZaMedia*>(stawkiZaMedia_->GetItem(i)); s && !s->GetUsuniety() && s->AktywnaNaDzien(dzien))
            return s;
    return nullptr;
}

// Common way to gather the community's records of one class from one store, with the caller's
// cache and key. The GUID is read by property name, so classes that share no C++ accessor can be
// handled by the same loop. The records keep the order of the store.
TwoxTempList* TWspolnota::zBazy(int baza, const char* klasa, std::unique_ptr<TwoxTempList>& cache, quint64& klucz) const
{
    TBazaX1* b = wspBaza(baza);
    const quint64 k = wspKluczBazy(b);
    // Rebuilding replaces the cached list and so frees the former one, which makes a pointer
    // obtained earlier useless once the store or the module's counter has changed.
    if (cache && k == klucz)
        return cache.get();
    cache = std::make_unique<TwoxTempList>();
    klucz = k;
    const QString guid = const_cast<TWspolnota*>(this)->sGUID();
    const QString nazwa = QString::fromLatin1(klasa);
    for (int i = 0; i < b->Count(); ++i) {
        T_WoxBaseObject* o = b->GetItem(i);
        // The store may hold records of other classes and deleted ones; both are passed over
        // before the property is read.
        if (!o || o->GetUsuniety() || !JestKlasyONazwie(*o, nazwa))
            continue;
        if (WartoscRekordu(*o, QStringLiteral("GUID_Wspolnoty")).toString() == guid)
            cache->Add(o);
    }
    return cache.get();
}

TwoxTempList* TWspolnota::Faktury() const { return zBazy(BazaFakturWspolnotNumer, "TFaktura", faktury_, kluczFaktur_); }

// Joins two sources: the community's own document store and the general one. The key mixes the
// keys of both, so a change in either rebuilds the list.
TwoxTempList* TWspolnota::Dokumenty() const
{
    TBazaX1* ogolne = BazaDokumentow();
    const quint64 klucz = wspKluczBazy(BazaDokumentowWspolnot()) ^ (wspKluczBazy(ogolne) * 31);
    if (dokumenty_ && klucz == kluczDokumentow_)
        return dokumenty_.get();
    // The first part is gathered into local variables, because the member's key describes both
    // stores and must not be overwritten with the key of one. The finished list is moved into the
    // member only after both scans.
    quint64 kluczWlasny = 0;
    std::unique_ptr<TwoxTempList> lista;
    zBazy(BazaDokumentowWspolnotNumer, "TDokument", lista, kluczWlasny);
    // then the general store's documents bound to this community, or to none and found through it
    const QString guid = const_cast<TWspolnota*>(this)->sGUID();
    for (int i = 0; i < ogolne->Count(); ++i) {
        auto* d = dynamic_cast<TDokument*>(ogolne->GetItem(i));
        // A document that names another community is rejected here cheaply; only the remaining
        // ones go through GetWspolnota, which has the last word below.
        if (!d || d->GetUsuniety() || (!d->GUID_Wspolnoty().isEmpty() && d->GUID_Wspolnoty() != guid))
            continue;
        if (d->GetWspolnota() == this)
            lista->Add(d);
    }
    dokumenty_ = std::move(lista);
    kluczDokumentow_ = klucz;
    return dokumenty_.get();
}

// Rates from the store followed by those still kept inside the community. Rates switched off or
// out of date are included, because validity is judged for a given day in NaliczDlaLokalu.
TwoxTempList* TWspolnota::StaleOplaty() const
{
    // This has to be worked out before zBazy runs, because zBazy stores the new key and the
    // difference would be gone. The inner rates are added only to a freshly built list; added on
    // each call they would appear, and be charged, again and again.
    const bool nowa = !stawki_ || wspKluczBazy(BazaStawekOplat()) != kluczStawek_;
    TwoxTempList* l = zBazy(BazaStawekOplatNumer, "TStawkaOplat", stawki_, kluczStawek_);
    if (nowa)
        for (int i = 0; i < stareStawki_->Count(); ++i)
            if (auto* s = dynamic_cast<TStawkaOplat*>(stareStawki_->GetItem(i)))
                l->Add(s);
    return l;
}

// Last means last in the order of the store, not the latest by date of issue. Null comes back when
// the community has no invoices, and the callers above turn that into an empty number or date 0.
T_WoxBaseObject* TWspolnota::OstatniaFaktura() const
{
    TwoxTempList* l = Faktury();
    return dynamic_cast<TFaktura*>(l->Last());
}

// Once the premises are marked as moved, the number is 0 whatever the inner list still holds.
int TWspolnota::IleStarychLokali() const { return _LokalePrzeniesione() ? 0 : stareLokale_->Count(); }

// Adds up the readings still waiting for each of three media. One old reading holds several media,
// so it can count up to three times.
int TWspolnota::IleStarychOdczytow() const
{
    int n = 0;
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i)
        if (auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i)))
            for (int m = 1; m <= 3; ++m)
                n += lokal->IleStarychOdczytow(m);
    return n;
}

// Splits a number of the form year times 100 plus month: 202403 becomes "2024 3", with no leading
// zero. Zero stands for no month and gives an empty text.
QString TWspolnota::OpisMiesiaca(int rrrrmm)
{
    if (rrrrmm == 0)
        return QString();
    return QString::number(rrrrmm / 100) + QLatin1Char(' ') + QString::number(rrrrmm % 100);
}

// Makes sure the cached summary is current and returns a reference to it. Podsumowanie is called
// for its side effect of filling podsumowanie_, and the copy in the local variable is thrown away.
const TPodsumowanieWspolnoty& TWspolnota::pods() const
{
    if (!podsumowanie_.Aktualne || pokoleniePodsumowania_ != wspGeneracja) {
        TPodsumowanieWspolnoty p;
        Podsumowanie(p);
    }
    return podsumowanie_;
}

// Adds up the whole community in one pass over its live premises, taking each one's own cached
// summary. The result is reused until the module's counter moves or the summary is marked out of
// date, because a pass reads the ledger of every premises whose summary is stale.
void TWspolnota::Podsumowanie(TPodsumowanieWspolnoty& wynik) const
{
    if (podsumowanie_.Aktualne && pokoleniePodsumowania_ == wspGeneracja) {
        wynik = podsumowanie_;
        return;
    }
    TPodsumowanieWspolnoty p;
    const QString nazwa = Nazwa();
    TKlepsydra klepsydra;
    PokazStatusJoin({QStringLiteral("Podsumowuję wspólnotę"), nazwa});
    p.IleLicznikow = TLicznik::PoliczLiczniki(const_cast<TWspolnota*>(this)->sGUID(), 0, false);
    TwoxTempList* l = Lokale();
    for (int i = 0; i < l->Count(); ++i) {
        auto* lokal = dynamic_cast<TLokal*>(l->GetItem(i));
        if (!lokal || lokal->GetUsuniety())
            continue;
        PokazPostepJoin(i + 1, l->Count(), {QStringLiteral("Podsumowuję wspólnotę"), nazwa});
        // The premises recomputes its ledger here if needed, so the totals below rest on current
        // balances. The balance is the plain sum of the premises' balances, and one tenant's
        // overpayment offsets another's debt.
        const TPodsumowanieLokatora& s = lokal->Podsumowanie();
        p.IleNaliczen += s.IleNaliczen;
        p.IleWplat += s.IleWplat;
        p.SumaNaliczen += s.SumaNaliczen;
        p.SumaWplat += s.SumaWplat;
        p.Saldo += s.Saldo;
        p.IleOdczytow += lokal->IleOdczytow();
        // Each premises is counted either as commercial or as residential, so the two numbers add
        // up to the premises shown in the description. The additional area is gathered apart, for
        // both kinds together.
        if (lokal->Uzytkowy()) {
            ++p.IleLokaliUzytkowych;
            p.PowierzchniaLokaliUz += lokal->PowierzchniaLokalu();
        } else {
            ++p.IleMieszkan;
            p.PowierzchniaMieszkan += lokal->PowierzchniaLokalu();
        }
        p.PowierzchniaPozostala += lokal->PowierzchniaPozostale();
        p.IleOsob += lokal->IloscOsob();
        // The number of garages and of cellars counts only when the matching flag is set, so a
        // number left behind after the flag was cleared does not enter the totals.
        if (lokal->Garaz())
            p.IleGarazy += lokal->IleGarazy();
        if (lokal->Piwnica())
            p.IlePiwnic += lokal->IlePiwnic();
        if (lokal->Winda())
            ++p.IleZWinda;
    }
    // The total covers residential, commercial and additional area. ObliczonyUdzialProc divides by
    // it, so a premises' share has to include its additional area as well.
    p.PowierzchniaOgolem = p.PowierzchniaLokaliUz + p.PowierzchniaMieszkan + p.PowierzchniaPozostala;
    QString opis = Dane()->ID();
    // A zero count becomes an empty text, so the description does not show rows of zeros.
    auto licz = [](int n) { return n ? QString::number(n) : QString(); };
    AddLabelValueLine(opis, QStringLiteral("Ilość naliczeń"), licz(p.IleNaliczen));
    AddLabelValueLine(opis, QStringLiteral("Ilość wpłat"), licz(p.IleWplat));
    AddLabelValueLine(opis, QStringLiteral("Odczytów liczników"), licz(p.IleOdczytow));
    AddLine(opis, QStringLiteral(" "));
    AddLabelValueLine(opis, QStringLiteral("Naliczenia"), ZlotyText(true, p.SumaNaliczen));
    AddLabelValueLine(opis, QStringLiteral("Wpłaty"), ZlotyText(true, p.SumaWplat));
    AddLabelValueLine(opis, QStringLiteral("Saldo"), DiffHtml(p.Saldo));
    AddLine(opis, QStringLiteral(" "));
    AddLabelValueLine(opis, QStringLiteral("Lokali"), licz(p.IleMieszkan + p.IleLokaliUzytkowych));
    AddLabelValueLine(opis, QStringLiteral("Lok. uzytkowych"), licz(p.IleLokaliUzytkowych));
    AddLabelValueLine(opis, QStringLiteral("Lok. mieszkalnych"), licz(p.IleMieszkan));
    AddLabelValueLine(opis, QStringLiteral("Osób zgłoszonych"), licz(p.IleOsob));
    AddLabelValueLine(opis, QStringLiteral("Pow. lok. mieszkalnych"), wspPowierzchnia(p.PowierzchniaMieszkan));
    AddLabelValueLine(opis, QStringLiteral("Pow. lok. użytkowych"), wspPowierzchnia(p.PowierzchniaLokaliUz));
    AddLabelValueLine(opis, QStringLiteral("Pozostała pow."), wspPowierzchnia(p.PowierzchniaPozostala));
    p.Opis = opis;
    p.Aktualne = true;
    UkryjStatus();
    // The summary is built in a local variable and stored only when complete, so a failure on the
    // way leaves no half-added totals marked as current.
    podsumowanie_ = p;
    pokoleniePodsumowania_ = wspGeneracja;
    wynik = p;
}

void TWspolnota::UstawPodsumowanieAktualne(bool v) { podsumowanie_.Aktualne = v; }

// Drops the lists of invoices, rates and documents and raises the module's counter. The list of
// premises needs no reset here: the counter is part of its key, so the next Lokale call rebuilds
// it.
void TWspolnota::Changed()
{
    T_Wspolnota::Changed();
    faktury_.reset();
    stawki_.reset();
    dokumenty_.reset();
    kluczFaktur_ = kluczStawek_ = kluczDokumentow_ = 0;
    WspolnotyZmienione();
}

// Declaring the results out of date also throws away the list of premises, so its order and
// contents are worked out again on the next use.
void TWspolnota::SetWynikiAktualne(bool value)
{
    T_Wspolnota::SetWynikiAktualne(value);
    if (!value) {
        lokale_.reset();
        kluczLokali_ = 0;
    }
}

// The order of the parts is the file format and LoadFromStream has to read them in the same
// sequence. A part added in one method and not in the other would shift everything that follows.
void TWspolnota::SaveToStream(TwoxStream& stream) const
{
    T_Wspolnota::SaveToStream(stream);
    WriteDane(stream, Dane());
    // These two records carry nothing the community still uses, but they keep their places in the
    // format; LoadFromStream skips them with the matching calls.
    WriteOldDaneRecord(stream);
    WriteEmptyDane(stream);
    for (TWoxList* l : {stareLokale_, stareStawki_, stawkiZaMedia_, stareDokumenty_, stareFaktury_})
        l->SaveToStream(stream);
}

// Mirrors SaveToStream step by step. The class's own fields come first, then the address data, two
// skipped records and the five inner lists in the order in which they were written.
void TWspolnota::LoadFromStream(TwoxStream& stream)
{
    T_Wspolnota::LoadFromStream(stream);
    stream.ReadDaneFields(*Dane());
    SkipOldDaneRecord(stream);
    SkipDane(stream);
    const QString nazwa = ClassName();
    WczytajListeWewnetrzna(stareLokale_, stream, this, nazwa);
    WczytajListeWewnetrzna(stareStawki_, stream, this, nazwa);
    WczytajListeWewnetrzna(stawkiZaMedia_, stream, this, nazwa);
    WczytajListeWewnetrzna(stareDokumenty_, stream, this, nazwa);
    WczytajListeWewnetrzna(stareFaktury_, stream, this, nazwa);
}

TIndeks* TWspolnota::BuildIndeks()
{
    TIndeks* ix = T_Wspolnota::BuildIndeks();
    ix->Tytul = Nazwa();
    ix->Set_items1(Lokale());
    ix->Set_items2(stareLokale_);
    return ix;
}

QString TWspolnota::GetZnacznikText() const { return Dane()->Wizytowka(0); }

bool TWspolnota::EdytujProsto() { return wspEdytuj(*this, "Wspólnota"); }

// ---- The communities as a whole ----

int TWspolnota::IleWspolnot()
{
    TBazaX1* b = BazaWspolnot();
    int n = 0;
    for (int i = 0; i < b->Count(); ++i)
        if (auto* w = dynamic_cast<TWspolnota*>(b->GetItem(i)); w && !w->GetUsuniety())
            ++n;
    return n;
}

// Fills a list with the live communities sorted by name, and sees to it that there is at least
// one. ListaNazw, WgNIP and WgNazwy go through here, so even a lookup can create the first
// community and show the message.
void TWspolnota::WczytajListe(TwoxTempList& lista)
{
    // Deleted communities do not count, so a store that holds nothing else gets a new one too. It
    // is added to the store before the list is filled and therefore shows up in the result.
    if (IleWspolnot() == 0) {
        BazaWspolnot()->AddItem(CreateZNazwa(QStringLiteral("Nowa wspólnota")));
        MsgInfoJoin({QStringLiteral("W programie nie było żadnej wspólnoty. Do pracy niezbędna jest chociaż jedna wspólnota."),
                     QStringLiteral("\r\n"),
                     QStringLiteral("Dodałem nową wspólnotę. Przejdź na zakładkę Wspólnoty i uzupełnij jej dane.")});
    }
    // Emptied from the end, so the remaining items keep their positions while the loop runs.
    while (lista.Count() > 0)
        lista.RemoveItem(lista.GetItem(lista.Count() - 1));
    TBazaX1* b = BazaWspolnot();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* w = dynamic_cast<TWspolnota*>(b->GetItem(i)); w && !w->GetUsuniety())
            lista.Add(w);
    // by name ignoring case, the same way the index title sorts
    lista.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* c) {
        return static_cast<TWspolnota*>(a)->Nazwa().compare(static_cast<TWspolnota*>(c)->Nazwa(), Qt::CaseInsensitive);
    });
}

// Puts the names into the caller's list with the community object attached to each, so a choice
// leads straight to the record. The objects still belong to the store.
void TWspolnota::ListaNazw(TCustomWoxStrings& lista)
{
    TwoxTempList wspolnoty;
    WczytajListe(wspolnoty);
    lista.BeginUpdate();
    lista.Clear();
    for (int i = 0; i < wspolnoty.Count(); ++i) {
        auto* w = static_cast<TWspolnota*>(wspolnoty.GetItem(i));
        lista.AddObject(w->Nazwa(), w);
    }
    lista.EndUpdate();
}

// Compares digits only, so dashes, spaces or a country prefix in letters make no difference: "PL
// 123-45" and "12345" are the same. The first match in name order is returned, or null.
TWspolnota* TWspolnota::WgNIP(const QString& nip)
{
    TwoxTempList wspolnoty;
    WczytajListe(wspolnoty);
    const QString cyfry = OnlyDigits(nip);
    for (int i = 0; i < wspolnoty.Count(); ++i) {
        auto* w = static_cast<TWspolnota*>(wspolnoty.GetItem(i));
        if (OnlyDigits(w->NIP()) == cyfry)
            return w;
    }
    return nullptr;
}

TWspolnota* TWspolnota::WgNazwy(const QString& nazwa)
{
    TwoxTempList wspolnoty;
    WczytajListe(wspolnoty);
    for (int i = 0; i < wspolnoty.Count(); ++i) {
        auto* w = static_cast<TWspolnota*>(wspolnoty.GetItem(i));
        if (SameTextEx(w->Nazwa(), nazwa))
            return w;
    }
    return nullptr;
}

// Creates a community that belongs to the caller and is not in any store yet; WczytajListe adds it
// itself. The name is also set as the firm in the address data, so both sources of Nazwa agree.
TWspolnota* TWspolnota::CreateZNazwa(const QString& nazwa)
{
    auto* w = new TWspolnota();
    w->SetNazwa(nazwa);
    w->Dane()->SetFirma(nazwa);
    return w;
}

// Creates a community from the public REGON register. A wrong NIP or one already in use ends the
// operation with a message before the register is asked. The result is a record not yet stored and
// owned by the caller, and cancelling leaves by AbortMsg instead of returning null.
TWspolnota* TWspolnota::CreateZNIP(const QString& nip)
{
    const QString nl = QStringLiteral("\r\n");
    if (!SprawdzNIP(nip))
        MsgErrorAbortJoin({QStringLiteral("Podany numer NIP nie jest prawidłowy."), nl, QStringLiteral("Podany NIP:"), nip});
    if (WgNIP(nip))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę utworzyć takiej wspólnoty."), nl, QStringLiteral("Podany NIP:"), nip, nl,
                           QStringLiteral("W bazie już istnieje wspólnota o takim numerze NIP.")});
    TRegonResult r;
    // the register and its cache take the ten digits
    if (!PobierzDaneRegonKontrahenta(OnlyDigits(nip), rfWybor | 32, r))
        r.OK = false;
    // The smart pointer frees the half-filled record if taking over the register's data throws;
    // release hands it over once it is complete.
    if (r.OK) {
        auto w = std::make_unique<TWspolnota>();
        w->Dane()->WczytajZRegon(r.Dane);
        // The register's name can be long, so the community gets a form shortened to 16 characters
        // for lists, while the full name stays in the address data.
        w->SetNazwa(ShortenText(16, w->Dane()->Nazwa(), true, BreakCharsUsual, true));
        w->SetzREGON(true);
        w->SetSprawdzonoRegon(Now());
        return w.release();
    }
    if (!MsgAskJoin({QStringLiteral("Nie znalazłem danych wspólnoty w bazie REGON."), nl, QStringLiteral("Podany NIP:"), nip, nl,
                     QStringLiteral("Status odpowiedzi:"), r.OdpowiedzStatus, nl, r.OdpowiedzTekst.isEmpty() ? r.Blad : r.OdpowiedzTekst,
                     nl, QStringLiteral("Czy chcesz utworzyć wspólnotę ręcznie?")}))
        AbortMsg(QStringLiteral("Przerwano!"));
    // Reached when the register gave no data and the user agreed to enter it by hand, so the
    // community starts with default values.
    return new TWspolnota();
}

// Builds a plain text description: values are collected in order and joined with spaces, and the
// line breaks are values among the others. Optional parts such as REGON, address, board and
// account are added only when they are not empty, so no label stands alone.
QString TWspolnota::Informacje() const
{
    const QString br = QStringLiteral("\r\n");
    const QString kr = QStringLiteral(" · ");
    auto zl = [](Currency c) { return MoneyText(true, c); };
    // The summary is fetched once for the figures read straight from it, such as garages and
    // lifts. The remaining numbers come through the class's own getters.
    TPodsumowanieWspolnoty p;
    Podsumowanie(p);
    WoxValues v;
    v << QStringLiteral("Wspólnota:") << Nazwa();
    if (!REGON().isEmpty())
        v << QStringLiteral("REGON:") << REGON();
    v << br << QStringLiteral("NIP:") << NIP();
    if (PlatnikVAT())
        v << QStringLiteral("- płatnik VAT");
    if (WystawiacFaktury())
        v << QStringLiteral("- wystawia faktury");
    const QString adres = Dane()->AdresKodMiasto();
    if (!adres.isEmpty())
        v << br << adres;
    const QString zarzad = JoinValues(kr, {ZarzadPrzewodniczacy(), ZarzadCzlonkowie(), ZarzadTelefon()});
    if (!zarzad.isEmpty())
        v << br << QStringLiteral("Zarząd:") << zarzad;
    v << br << QStringLiteral("dokumentów:") << IleDokumentow() << kr << QStringLiteral("faktur:") << IleFaktur() << br << br;
    v << QStringLiteral("Budynków:") << IleBudynkow() << kr << QStringLiteral("Klatek:") << IleRazemKlatek() << kr
      << QStringLiteral("pięter:") << IlePieter() << QStringLiteral("Lokali:") << IleLokali() << kr << QStringLiteral("osób:")
      << IleOsob() << br;
    v << QStringLiteral("- lokali mieszkalnych:") << IleMieszkan() << wspPowierzchnia(PowierzchniaMieszkan()) << kr
      << QStringLiteral("użytkowych:") << IleLokaliUzytkowych() << wspPowierzchnia(PowierzchniaLokaliUz()) << kr
      << QStringLiteral("razem") << wspPowierzchnia(PowierzchniaOgolem()) << br;
    v << QStringLiteral("- garaży:") << p.IleGarazy << kr << QStringLiteral("pomieszczeń przynależnych:") << p.IlePiwnic
      << wspPowierzchnia(p.PowierzchniaPozostala) << kr << QStringLiteral("lokali z dostępem do windy:") << p.IleZWinda << br
      << br;
    v << QStringLiteral("Liczników:") << IleLicznikow() << kr << QStringLiteral("stawek za media:") << IleStawekZaMedia() << br;
    v << QStringLiteral("Aktualne stawki:") << QStringLiteral("\t") << QStringLiteral("ZW") << zl(StawkaZW()) << kr
      << QStringLiteral("CW") << zl(StawkaCW()) << kr << QStringLiteral("Ścieki") << zl(StawkaScieki()) << kr
      << QStringLiteral("CO") << zl(StawkaCO()) << kr << br;
    v << QStringLiteral("Stawek stałych opłat:") << IleStalychOplat() << kr << br << br;
    v << QStringLiteral("Naliczeń:") << IleNaliczen() << QStringLiteral("na sumę") << zl(SumaNaliczen()) << kr
      << QStringLiteral("Wpłat:") << IleWplat() << QStringLiteral("na sumę") << zl(SumaWplat()) << br;
    v << QStringLiteral("Aktualne saldo:") << zl(Saldo());
    const QString konto = JoinValues(kr, {Konto(), Bank()});
    if (!konto.isEmpty())
        v << br << QStringLiteral("Konto:") << konto;
    return JoinValues(QStringLiteral(" "), v);
}

// Lets the user pick one live premises from a list that shows its place, meters and tenant. It
// does not return null: a cancelled choice ends in AbortMsg, so callers can use the result at
// once.
TLokal* TWspolnota::WybierzLokal()
{
    TWoxStrings lista;
    TwoxTempList* lokale = Lokale();
    for (int i = 0; i < lokale->Count(); ++i) {
        auto* l = dynamic_cast<TLokal*>(lokale->GetItem(i));
        if (!l || l->GetUsuniety())
            continue;
        // The number of active meters is shown only when there are some, so a premises without
        // them does not get a "0" in brackets.
        const int czynne = l->CzynnychLicznikow();
        const QString czynnych = czynne == 0 ? QString() : QStringLiteral("(czynnych: %1)").arg(czynne);
        lista.AddObject(JoinScalarValues({l->BudynekKlatkaNumer(), QStringLiteral(" · "), QStringLiteral("liczników:"),
                                          l->Licznikow(), czynnych, l->ListaLicznikow(), QStringLiteral(" · "),
                                          l->NazwaLokatora()}),
                        l);
    }
    if (!WspolnotyHooks.WybierzZListy)
        FunkcjaNiedostepna(QStringLiteral("Wybierz lokal"));
    auto* wybrany = dynamic_cast<TLokal*>(WspolnotyHooks.WybierzZListy(
        lista, QStringLiteral("Wybierz lokal"),
        JoinScalarValues({QStringLiteral("Wspólnota"), Nazwa(), QStringLiteral(" · "), QStringLiteral("Wybierz lokal")})));
    if (!wybrany)
        AbortMsg(QStringLiteral("Przerwano!"));
    return wybrany;
}

namespace {

// Locks a record for the length of a carry-over, also when a step fails.
class WspBlokada {
public:
    // Locks on construction and unlocks on destruction, so leaving the block by an exception also
    // releases the community. Copying is disabled because a second object would unlock the same
    // record twice.
    explicit WspBlokada(TWspolnota& w) : w_(w) { w_.Lock(); }
    ~WspBlokada() { w_.Unlock(); }
    WspBlokada(const WspBlokada&) = delete;
    WspBlokada& operator=(const WspBlokada&) = delete;

private:
    TWspolnota& w_;
};

} // namespace

// Moves the invoices kept inside the community to the invoice store, once for each community. It
// first drops those that are already stored, then moves the rest one at a time, and marks the
// community when none are left. True means that invoices were moved in this call; false also
// covers a community with nothing to move.
bool TWspolnota::PrzeniesFaktury()
{
    if (_FakturyPrzeniesione())
        return false;
    const QString nl = QStringLiteral("\r\n");
    TWoxList* stare = StareFaktury();
    if (stare->Count() > 0)
        MsgInfoJoin({QStringLiteral("Przeniosę teraz faktury wspólnoty"), Nazwa(), QStringLiteral("do nowego formatu."), nl,
                     QStringLiteral("Ilość faktur:"), stare->Count(), nl,
                     QStringLiteral("To trochę potrwa. Poczekaj cierpliwie na zakończenie tej operacji. Nie zamykaj programu.")});
    int przeniesione = 0, wczesniej = 0, pozostale = 0;
    // The invoices in their store and the community without them are one unit: a file that
    // refuses either leaves both as they were, and the next move moves the same invoices once.
    TTransakcjaBaz zapis;
    {
        // The lock lasts to the end of this block, so the community is unlocked before the
        // transaction is committed below.
        WspBlokada blokada(*this);
        PokazStatus(QStringLiteral("Sprawdzam już przeniesione faktury"), true);
        // the cached list goes when the stores change, so the stored invoices are taken first
        QList<TFaktura*> juz;
        for (int i = 0; i < Faktury()->Count(); ++i)
            if (auto* f = dynamic_cast<TFaktura*>(Faktury()->GetItem(i)))
                juz << f;
        for (TFaktura* f : juz) {
            for (int j = 0; j < stare->Count(); ++j) {
                auto* s = dynamic_cast<TFaktura*>(stare->GetItem(j));
                // An invoice counts as moved when number, date of issue and gross amount all
                // agree. Each stored invoice removes at most one inner invoice because of the
                // break: with two identical ones inside and one in the store, one is still moved.
                if (s && s->Numer() == f->Numer() && s->DataWystawienia() == f->DataWystawienia() && s->Brutto() == f->Brutto()) {
                    ++wczesniej;
                    stare->RemoveItem(s);
                    delete s;
                    break;
                }
            }
        }
        const int ile = stare->Count();
        int pozycja = 0;
        while (stare->Count() > 0) {
            // The first item is taken each time, since taking it out of the list brings the next
            // one to the front. This keeps the order in which the invoices go into the store.
            T_WoxBaseObject* o = stare->GetItem(0);
            PokazPostepTekst(++pozycja, ile, QStringLiteral("Przenoszę faktury"));
            auto* f = dynamic_cast<TFaktura*>(o);
            stare->RemoveItem(o);
            // A record of another class has no place in the invoice store. It is already out of
            // the list, so it is deleted here and the loop goes on.
            if (!f) {
                delete o;
                continue;
            }
            // An invoice the new store's file did not take goes back to the community's list:
            // it leaves it only for a file that holds it.
            const QString dawnaWspolnota = f->GUID_Wspolnoty();
            const auto cofnij = [&] {
                // Restores the former GUID and puts the invoice back at the front, its old place,
                // so the next attempt starts with the same record in the same order.
                f->SetGUID_Wspolnoty(dawnaWspolnota);
                stare->Wstaw(0, f);
            };
            f->SetGUID_Wspolnoty(sGUID());
            // The flag is raised just for the time of storing. It is lowered on both ways out,
            // after an exception and after a normal return, so it does not stay on the invoice.
            f->BezKopiiElektronicznej = true;
            bool zapisana = false;
            try {
                zapisana = BazaFakturWspolnot()->DodajZapisany(f);
            } catch (...) {
                f->BezKopiiElektronicznej = false;
                cofnij();
                throw;
            }
            f->BezKopiiElektronicznej = false;
            if (!zapisana) {
                cofnij();
                // Stops at the first refusal instead of trying the others. What remains stays in
                // the list and is counted in pozostale for the message.
                break;
            }
            ++przeniesione;
        }
        stare->Pack();
        pozostale = stare->Count();
        // The mark is set only when the inner list is empty. A partial move leaves it off, so the
        // next call continues with the remaining invoices.
        if (pozostale == 0)
            Set_FakturyPrzeniesione(true);
        UkryjStatus();
    }
    // The store told why the move was not kept; nothing is said to have moved.
    if (!zapis.Zatwierdz() || przeniesione == 0)
        return false;
    WoxValues v{QStringLiteral("Przeniosłem faktury wspólnoty"), Nazwa(), QStringLiteral("do nowego formatu."), nl,
                QStringLiteral("Ilość przeniesionych faktur:"), przeniesione};
    if (wczesniej > 0)
        v << nl << QStringLiteral("Wcześniej przeniesione faktury:") << wczesniej;
    if (pozostale > 0)
        v << nl << QStringLiteral("Nie przeniesione faktury (zostaną przeniesione następnym razem):") << pozostale;
    v << nl << QStringLiteral("To jest czynność techniczna i jednorazowa. Możesz pracować normalnie.");
    MsgInfoJoin(v);
    return true;
}

// Same course as PrzeniesFaktury, but without the search for documents that are already stored.
// The community's GUID is written into each document, because that is how Dokumenty finds it once
// it has left the inner list.
bool TWspolnota::PrzeniesDokumenty()
{
    if (_DokumentyPrzeniesione())
        return false;
    const QString nl = QStringLiteral("\r\n");
    TWoxList* stare = StareDokumenty();
    if (stare->Count() > 0)
        MsgInfoJoin({QStringLiteral("Przeniosę teraz dokumenty wspólnoty"), Nazwa(), QStringLiteral("do nowego formatu."), nl,
                     QStringLiteral("Ilość dokumentów:"), stare->Count(), nl,
                     QStringLiteral("To trochę potrwa. Poczekaj cierpliwie na zakończenie tej operacji. Nie zamykaj programu.")});
    int przeniesione = 0, pozostale = 0;
    // As with the invoices: the documents and the community are stored together or not at all.
    TTransakcjaBaz zapis;
    {
        WspBlokada blokada(*this);
        const int ile = stare->Count();
        int pozycja = 0;
        while (stare->Count() > 0) {
            T_WoxBaseObject* o = stare->GetItem(0);
            PokazPostepTekst(++pozycja, ile, QStringLiteral("Przenoszę dokumenty"));
            stare->RemoveItem(o);
            auto* d = dynamic_cast<TDokument*>(o);
            if (!d) {
                delete o;
                continue;
            }
            // As with the invoices: a document the file did not take stays with the community.
            const QString dawnaWspolnota = d->GUID_Wspolnoty();
            const auto cofnij = [&] {
                d->SetGUID_Wspolnoty(dawnaWspolnota);
                stare->Wstaw(0, d);
            };
            d->SetGUID_Wspolnoty(sGUID());
            bool zapisany = false;
            try {
                zapisany = BazaDokumentowWspolnot()->DodajZapisany(d);
            } catch (...) {
                cofnij();
                throw;
            }
            if (!zapisany) {
                cofnij();
                // A refused document ends the loop, already back at the front of the list. The
                // mark below then stays off and the next call begins with this document.
                break;
            }
            ++przeniesione;
        }
        stare->Pack();
        pozostale = stare->Count();
        if (pozostale == 0)
            Set_DokumentyPrzeniesione(true);
        UkryjStatus();
    }
    if (!zapis.Zatwierdz() || przeniesione == 0)
        return false;
    WoxValues v{QStringLiteral("Przeniosłem dokumenty wspólnoty"), Nazwa(), QStringLiteral("do nowego formatu."), nl,
                QStringLiteral("Ilość przeniesionych dokumentów:"), przeniesione};
    if (pozostale > 0)
        v << nl << QStringLiteral("Nie przeniesione dokumenty (zostaną przeniesione następnym razem):") << pozostale;
    v << nl << QStringLiteral("To jest czynność techniczna i jednorazowa. Możesz pracować normalnie.");
    MsgInfoJoin(v);
    return true;
}

// The rate window serves both kinds of rate and the second argument chooses between them: 1 for
// standing charges here, 0 for utility prices in EdytujStawkiZaMedia.
bool TWspolnota::EdytujStaleOplaty()
{
    if (!WspolnotyHooks.OknoStawek)
        FunkcjaNiedostepna(QStringLiteral("Stawki opłat"));
    return WspolnotyHooks.OknoStawek(*this, 1);
}

bool TWspolnota::EdytujStawkiZaMedia()
{
    if (!WspolnotyHooks.OknoStawek)
        FunkcjaNiedostepna(QStringLiteral("Stawki opłat"));
    return WspolnotyHooks.OknoStawek(*this, 0);
}

// ---- TLokal ----

TLokal::TLokal(int mode, TwoxSimpleObject* owner)
    : T_Lokal(mode, owner), stareNaliczenia_(new TwoxInnerList(this)), stareWplaty_(new TwoxInnerList(this)),
      stareOdczyty_(new TwoxInnerList(this))
{
    BezZmian([&] { SetAktywny(true); });
}

TLokal::~TLokal()
{
    for (TWoxList* l : {stareNaliczenia_, stareWplaty_, stareOdczyty_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

// The premises is tied to the community by GUID only and is not put into a store, so the caller
// owns it until it is stored.
TLokal* TLokal::CreateWeWspolnocie(TWspolnota* wspolnota)
{
    auto* l = new TLokal();
    l->SetWspolnota(wspolnota);
    return l;
}

// Creates a premises from one row of an imported table. Columns are recognised by the exact
// lower-case heading, their order does not matter and unknown headings are passed over. The result
// belongs to the caller.
TLokal* TLokal::CreateZWiersza(const QStringList& wartosci, const QStringList& naglowki, TWspolnota* wspolnota)
{
    // Checked before the premises exists, so a row with too many or too few fields is refused
    // without leaving an object behind, and the loop can use one index for both lists.
    if (wartosci.size() != naglowki.size())
        MsgErrorAbortJoin({QStringLiteral("Ilość pól różni się od nagłówka!"), QStringLiteral("\r\n"),
                           int(naglowki.size()), QStringLiteral("vs"), int(wartosci.size())});
    auto* l = CreateWeWspolnocie(wspolnota);
    // A field that is not a whole number becomes 0 instead of stopping the import: " 3 " gives 3,
    // while "3a" and an empty field give 0.
    auto liczba = [](const QString& s) {
        bool ok = false;
        const int n = s.trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    l->Lock();
    try {
        for (int i = 0; i < naglowki.size(); ++i) {
            const QString& n = naglowki[i];
            const QString& w = wartosci[i];
            if (n == QStringLiteral("budynek")) l->SetBudynek(w);
            else if (n == QStringLiteral("klatka")) l->SetKlatka(w);
            else if (n == QStringLiteral("piętro")) l->SetPietro(liczba(w));
            else if (n == QStringLiteral("lokal")) l->SetNrLokalu(w);
            else if (n == QStringLiteral("nazwa")) l->Dane()->SetFirma(w);
            else if (n == QStringLiteral("nazwisko")) l->Dane()->SetNazwisko(w);
            else if (n == QStringLiteral("imiona")) l->Dane()->SetImie(w);
            else if (n == QStringLiteral("osób")) l->SetIloscOsob(liczba(w));
            else if (n == QStringLiteral("kw")) l->SetNumerKw(w);
            else if (n == QStringLiteral("licznik")) l->SetUdzial_Licznik(liczba(w));
            else if (n == QStringLiteral("mianownik")) l->SetUdzial_Mianownik(liczba(w));
            else if (n == QStringLiteral("powierzchnia")) l->SetPowierzchniaLokalu(StrToMoneyDef(w, Currency()));
            else if (n == QStringLiteral("mp")) l->SetMiejscePostojowe(w);
            else if (n == QStringLiteral("ilość mp")) l->SetIleMiejscPostojowych(liczba(w));
        }
    } catch (const std::exception&) {
        // the premises keeps the fields set so far
    }
    // released also after a failure, so the premises can still be changed
    l->Unlock();
    return l;
}

// Goes through the communities first, using their cached lists, and turns to the store only when
// none of them has the premises. An empty GUID gives null at once.
TLokal* TLokal::WgGUID(const QString& guid)
{
    if (guid.isEmpty())
        return nullptr;
    TBazaX1* b = BazaWspolnot();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* w = dynamic_cast<TWspolnota*>(b->GetItem(i)))
            if (TLokal* l = w->LokalWgGUID(guid))
                return l;
    // a premises whose community is gone is still found in its own store
    return dynamic_cast<TLokal*>(BazaLokali()->ZnajdzWgGUID(guid));
}

TDane* TLokal::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }

// The GUID decides when there is one, even if it leads to no community and the result is null. The
// owner is asked only for a premises without a GUID, one held inside its community.
TWspolnota* TLokal::GetWspolnota() const
{
    if (!GUID_Wspolnoty().isEmpty())
        return dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(GUID_Wspolnoty()));
    return dynamic_cast<TWspolnota*>(GetWlasciciel());
}

// A null community clears the link, after which GetWspolnota falls back on the owner.
void TLokal::SetWspolnota(TWspolnota* wspolnota) { SetGUID_Wspolnoty(wspolnota ? wspolnota->sGUID() : QString()); }

int TLokal::GetLicznikow() const { return TLicznik::PoliczLiczniki(const_cast<TLokal*>(this)->sGUID(), 0, false); }
int TLokal::CzynnychLicznikow() const { return TLicznik::PoliczLiczniki(const_cast<TLokal*>(this)->sGUID(), 0, true); }
QString TLokal::ListaLicznikow() const { return TLicznik::ListaLicznikowTekst(const_cast<TLokal*>(this)->sGUID(), true, false); }
QString TLokal::WykazLicznikow() const { return TLicznik::ListaLicznikowTekst(const_cast<TLokal*>(this)->sGUID(), true, true); }
bool TLokal::MaCzynneLiczniki(int rodzaj) const { return TLicznik::PoliczLiczniki(const_cast<TLokal*>(this)->sGUID(), rodzaj, true) > 0; }
TLicznik* TLokal::CzynnyLicznik(int rodzaj) const { return TLicznik::CzynnyLicznikLokalu(this, rodzaj); }

// The building belongs to the identifier, because staircase names can repeat from one building to
// another; ID_pietra adds the floor for the same reason.
QString TLokal::ID_klatki() const { return JoinScalarValues({Budynek(), Klatka()}, QStringLiteral(".")); }
QString TLokal::ID_pietra() const { return JoinScalarValues({Budynek(), Klatka(), QString::number(Pietro())}, QStringLiteral(".")); }

// Floors from 1 up get Roman numerals, so 4 becomes "IVp."; 0 is the ground floor and -1 the
// cellar. Lower floors have no name and are shown as a plain number such as "-2".
QString TLokal::NazwaPietra() const
{
    if (Pietro() >= 1)
        return wspRzymska(Pietro()) + QStringLiteral("p.");
    if (Pietro() == 0)
        return QStringLiteral("parter");
    if (Pietro() == -1)
        return QStringLiteral("piwnica");
    return QString::number(Pietro());
}

QString TLokal::BudynekKlatkaNumer() const
{
    return JoinScalarValues({Budynek(), Klatka(), NrLokalu()}, QStringLiteral(" · "));
}

// Exceptions from the lookup are turned into a short text, so a list of premises can still be
// drawn when one record cannot find its community.
QString TLokal::NazwaWspolnoty() const
{
    try {
        TWspolnota* w = GetWspolnota();
        return w ? w->Nazwa() : QString();
    } catch (const std::exception&) {
        return QStringLiteral("- błąd");
    }
}

QString TLokal::NazwaLokatora() const { return SafeDaneNazwa(Dane()); }

// Share in the common property, in percent. The fraction entered for the premises comes first: 25
// of 1000 gives 25 × 100 / 1000 = 2.5. Without a denominator, or when the fraction comes out as
// zero, the share is worked out from the area.
Currency TLokal::UdzialProc() const
{
    if (Udzial_Mianownik() != 0) {
        const Currency u = Currency::fromInt(Udzial_Licznik()) * wspSto / Currency::fromInt(Udzial_Mianownik());
        if (!u.isZero())
            return u;
    }
    return ObliczonyUdzialProc();
}

// Share by area, in percent: a flat of 50 m2 with a 5 m2 cellar in a community of 1100 m2 gets 55
// × 100 / 1100 = 5. Without a community or with a total of zero the result is 0, which also avoids
// a division by zero.
Currency TLokal::ObliczonyUdzialProc() const
{
    TWspolnota* w = GetWspolnota();
    if (!w)
        return Currency();
    const Currency ogolem = w->PowierzchniaOgolem();
    if (ogolem.isZero())
        return Currency();
    return RoundMoney((PowierzchniaLokalu() + PowierzchniaPozostale()) * wspSto / ogolem);
}

// Account for the tenant's payments: the premises' own one if entered, otherwise the community's.
// An empty text means that neither is known.
QString TLokal::KontoIndywidualne() const
{
    if (!Dane()->InneKontoDoWplat().isEmpty())
        return Dane()->InneKontoDoWplat();
    TWspolnota* w = GetWspolnota();
    return w ? w->Konto() : QString();
}

void TLokal::SetKontoIndywidualne(const QString& v)
{
    Dane()->SetInneKontoDoWplat(v);
    // The account is kept in the address data and not in a property of the premises, so the
    // premises has to be marked as modified by hand.
    SetModified(true);
}

// Builds a short HTML text for a grid cell from the delivery options. The mail icon depends on a
// valid address in the tenant's data, while the "@" sign shows that sending by mail is switched
// on, so the two can appear separately.
QString TLokal::OpcjeNaliczen() const
{
    QStringList z;
    if (FormularzPrzelewu())
        z << QStringLiteral("<IMG src=\"res://QB_PRZELEW\" align=\"bottom\">");
    if (KodQR())
        z << QStringLiteral("QR");
    if (IsValidEmail(Dane()->email()))
        z << QStringLiteral("<IMG src=\"res://GRID_MAIL\" align=\"bottom\">");
    if (WyslacPoczta())
        z << QStringLiteral("poczta");
    if (WyslacMailem())
        z << QStringLiteral("@");
    if (WyslacSMS())
        z << QStringLiteral("SMS");
    if (DoSkrzynki())
        z << QStringLiteral("skrzynka");
    return z.join(QLatin1Char(' '));
}

QString TLokal::Powierzchnia() const
{
    return JoinScalarValues({wspPowierzchnia(PowierzchniaLokalu()), wspPowierzchnia(PowierzchniaPozostale())}, QStringLiteral("+"));
}

// These counts build the full list each time, over all dates, because the filtering by premises
// happens in Naliczenia, Wplaty and Odczyty. Cancelled payments are included in IleWplat; the
// ledger leaves them out.
int TLokal::IleNaliczen() const { TwoxTempList l; return Naliczenia(l, 0, 0); }
int TLokal::IleWplat() const { TwoxTempList l; return Wplaty(l, 0, 0); }
int TLokal::IleOdczytow() const { TwoxTempList l; return Odczyty(l, 0, 0); }

int TLokal::OstatnieNaliczenieZa() const
{
    TwoxTempList l;
    Naliczenia(l, 0, 0);
    int wynik = 0;
    for (int i = 0; i < l.Count(); ++i)
        if (auto* n = dynamic_cast<TNaliczenie*>(l.GetItem(i)))
            wynik = std::max(wynik, n->RRMM());
    return wynik;
}

namespace {

// Zero on both sides means no limit, which is how callers ask for everything.
bool wspWZakresie(TDateTime d, TDateTime od, TDateTime do_)
{
    return (od == 0 && do_ == 0) || DateInRange(false, d, od, do_);
}

// Common date for charges and payments, so both can be sorted and filtered in one list. Any other
// record gets 0 and would sort as the oldest.
TDateTime wspDataPozycji(T_WoxBaseObject* o)
{
    if (auto* w = dynamic_cast<TLokatorWplata*>(o))
        return w->Data();
    if (auto* n = dynamic_cast<TNaliczenie*>(o))
        return n->Data();
    return 0;
}

// Newest first, one day's items by their time stamp, so the order does not depend on the store.
void wspSortuj(TwoxTempList& lista, bool rosnaco)
{
    lista.Sort([rosnaco](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        // Only the day is compared first, since the fraction of a date holds the time. Items of
        // one day are then ordered by their stamp, and items with equal stamps by GUID, so the
        // order is the same on each run.
        const double da = std::floor(wspDataPozycji(a)), db = std::floor(wspDataPozycji(b));
        int r = da < db ? -1 : (da > db ? 1 : 0);
        if (r == 0) {
            auto* oa = dynamic_cast<TWoxObject*>(a);
            auto* ob = dynamic_cast<TWoxObject*>(b);
            const double ta = oa ? oa->Znacznik_Stamp() : 0, tb = ob ? ob->Znacznik_Stamp() : 0;
            r = ta < tb ? -1 : (ta > tb ? 1 : 0);
            if (r == 0 && oa && ob)
                r = QString::compare(oa->sGUID(), ob->sGUID());
        }
        // The whole comparison is reversed for the descending order, including the stamp and the
        // GUID, so one order is the exact mirror of the other.
        return rosnaco ? r : -r;
    });
}

// Gathers one kind of item for a premises from two places: its own inner list and a store. The
// list is emptied first, deleted items are left out, the dates are applied and the newest item
// comes first. The last argument tells how to read the premises' GUID from an item.
template <class T, class G>
int wspZbierz(TwoxTempList& lista, const TWoxList* stara, TBazaX1* baza, const QString& guid, TDateTime od, TDateTime do_,
              G guidPozycji)
{
    lista.Oproznij();
    // Items of the inner list are taken without comparing GUIDs, because being in that list
    // already makes them the premises' own. Items from the store, below, have to name it.
    for (int i = 0; stara && i < stara->Count(); ++i)
        if (auto* o = dynamic_cast<T*>(stara->GetItem(i)); o && !o->GetUsuniety() && wspWZakresie(o->Data(), od, do_))
            lista.Add(o);
    for (int i = 0; baza && i < baza->Count(); ++i)
        if (auto* o = dynamic_cast<T*>(baza->GetItem(i));
            o && !o->GetUsuniety() && guidPozycji(*o) == guid && wspWZakresie(o->Data(), od, do_))
            lista.Add(o);
    wspSortuj(lista, false);
    return lista.Count();
}

} // namespace

// Both the charges still kept inside the premises and those in the store are returned, newest
// first, and the result is their number. The list only borrows the records.
int TLokal::Naliczenia(TwoxTempList& lista, TDateTime od, TDateTime do_) const
{
    TKlepsydra klepsydra;
    return wspZbierz<TNaliczenie>(lista, stareNaliczenia_, BazaNaliczen(), const_cast<TLokal*>(this)->sGUID(), od, do_,
                                  [](const TNaliczenie& n) { return n.GUID_Lokalu(); });
}

int TLokal::Wplaty(TwoxTempList& lista, TDateTime od, TDateTime do_) const
{
    return wspZbierz<TLokatorWplata>(lista, stareWplaty_, BazaWplat(), const_cast<TLokal*>(this)->sGUID(), od, do_,
                                     [](const TLokatorWplata& w) { return w.GUID_Lokalu(); });
}

// No inner list is passed, so only readings from the store are returned. Those still inside the
// premises are counted by IleStarychOdczytow.
int TLokal::Odczyty(TwoxTempList& lista, TDateTime od, TDateTime do_) const
{
    return wspZbierz<T_staryOdczytZuzycia>(lista, nullptr, BazaStarychOdczytow(), const_cast<TLokal*>(this)->sGUID(), od,
                                           do_, [](const T_staryOdczytZuzycia& o) { return o.GUID_Lokalu(); });
}

// Builds the ledger of charges and payments, oldest first, and writes the running balance into
// each item. The caller has to delete the list; the items remain the property of their owners, so
// SaldoPo is changed in the shared records.
TwoxTempList* TLokal::Kartoteka(TDateTime od, TDateTime do_) const
{
    auto* wynik = new TwoxTempList();
    TwoxTempList n, w;
    // Everything is read without date limits even when a period is asked for, because the balance
    // of the first item in the period depends on all that went before.
    Naliczenia(n, 0, 0);
    Wplaty(w, 0, 0);
    for (int i = 0; i < w.Count(); ++i) {
        // a cancelled payment was never received
        auto* wp = dynamic_cast<TLokatorWplata*>(w.GetItem(i));
        if (wp && !wp->Anulowane())
            wynik->Add(wp);
    }
    for (int i = 0; i < n.Count(); ++i)
        wynik->Add(n.GetItem(i));
    wspSortuj(*wynik, true);
    // Payments add and charges subtract, so a negative balance is a debt. A payment of 300
    // followed by charges of 120 and 250 leaves 300, 180 and -70 on the three items.
    Currency saldo;
    for (int i = 0; i < wynik->Count(); ++i) {
        T_WoxBaseObject* o = wynik->GetItem(i);
        if (auto* wp = dynamic_cast<TLokatorWplata*>(o)) {
            saldo += wp->Kwota();
            wp->SaldoPo = saldo;
        } else if (auto* nal = dynamic_cast<TNaliczenie*>(o)) {
            saldo -= nal->Suma();
            nal->SaldoPo = saldo;
        }
    }
    // The period is applied only after the balances are set. The items to keep are copied first,
    // as the list is then emptied and filled again in the same order.
    if (od != 0 || do_ != 0) {
        QList<T_WoxBaseObject*> zostaja;
        for (int i = 0; i < wynik->Count(); ++i)
            if (wspWZakresie(wspDataPozycji(wynik->GetItem(i)), od, do_))
                zostaja << wynik->GetItem(i);
        wynik->Oproznij();
        for (T_WoxBaseObject* o : zostaja)
            wynik->Add(o);
    }
    return wynik;
}

// Adds up the charges of a period by group. The sums come ready from the charges themselves,
// including Razem, so Zsumuj is not called. Zaliczki stays at zero, because the charges are not
// asked for advances separately.
void TLokal::SumyNaliczen(TSumyWgOplat& sumy, TDateTime od, TDateTime do_) const
{
    sumy = TSumyWgOplat();
    TwoxTempList l;
    Naliczenia(l, od, do_);
    for (int i = 0; i < l.Count(); ++i) {
        auto* n = dynamic_cast<TNaliczenie*>(l.GetItem(i));
        if (!n)
            continue;
        ++sumy.Ilosc;
        sumy.Media4[0] += n->Za_Media_ZW();
        sumy.Media4[1] += n->Za_Media_CW();
        sumy.Media4[2] += n->Za_Media_CO();
        sumy.Media4[3] += n->Za_Media_Scieki();
        sumy.Media += n->Za_MediaRazem();
        sumy.Eksploatacja += n->Suma_Eksploatacja();
        sumy.Smieci += n->Suma_Smieci();
        sumy.FunduszRem += n->Suma_FunduszRem();
        sumy.Inne += n->Suma_Inne();
        sumy.Razem += n->Suma();
    }
}

// Counts old readings of one medium that were neither moved nor tied to a meter, and can also
// collect them in a list. The list is added to, not emptied. Only media 1 to 3 are kept in these
// readings; another number gives 0.
int TLokal::IleStarychOdczytow(int medium, TwoxTempList* lista) const
{
    if (medium < 1 || medium > 3)
        return 0;
    int n = 0;
    for (int i = 0; i < stareOdczyty_->Count(); ++i) {
        auto* o = dynamic_cast<T_staryOdczytZuzycia*>(stareOdczyty_->GetItem(i));
        if (!o || o->GetUsuniety() || o->Przeniesione(medium) || !o->GUIDLicznika(medium).isEmpty())
            continue;
        ++n;
        if (lista)
            lista->Add(o);
    }
    return n;
}

// Computes the tenant's position at the end of a given day, with day 0 standing for today. It goes
// through the ledger from the start up to that day, so later charges do not count, nor do
// cancelled payments, which the ledger leaves out.
void TLokal::ObliczPodsumowanie(TPodsumowanieLokatora& p, TDateTime dzien) const
{
    if (dzien == 0)
        dzien = Date();
    // Starts from an empty structure, so the last payment and charge of an earlier run cannot
    // remain when the new range has none.
    p = TPodsumowanieLokatora();
    p.NaDzien = dzien;
    p.IleLicznikow = GetLicznikow();
    std::unique_ptr<TwoxTempList> k(Kartoteka(0, dzien));
    for (int i = 0; i < k->Count(); ++i) {
        T_WoxBaseObject* o = k->GetItem(i);
        if (auto* w = dynamic_cast<TLokatorWplata*>(o)) {
            p.SumaWplat += w->Kwota();
            ++p.IleWplat;
            // The balance is worked out after each item and written to it. The ledger runs from
            // the oldest item, so the dates and amounts overwritten on each turn end up as those
            // of the latest payment and the latest charge.
            p.Saldo = p.SumaWplat - p.SumaNaliczen;
            w->SaldoPo = p.Saldo;
            p.JestWplata = true;
            p.DataWplaty = w->Data();
            p.KwotaWplaty = w->Kwota();
        } else if (auto* n = dynamic_cast<TNaliczenie*>(o)) {
            p.SumaNaliczen += n->Suma();
            ++p.IleNaliczen;
            p.Saldo = p.SumaWplat - p.SumaNaliczen;
            n->SaldoPo = p.Saldo;
            p.JestNaliczenie = true;
            p.DataNaliczenia = n->Data();
            p.KwotaNaliczenia = n->Suma();
            p.NaliczenieZa = n->RRMM();
        }
    }
    // Of the two results at most one is filled: a balance of 30 gives an overpayment of 30, and
    // -70 gives 70 to pay, with the sign turned. At zero both stay zero and the state is "=".
    if (p.Saldo > Currency()) {
        p.Stan = QStringLiteral("+ nadpłata");
        p.Nadplata = p.Saldo;
    } else if (p.Saldo.isZero()) {
        p.Stan = QStringLiteral("=");
    } else {
        p.Stan = QStringLiteral("- niedopłata");
        p.DoZaplaty = -p.Saldo;
    }
    auto kw = [](Currency c) { return FormatAmount(c, 2, true); };
    const QString nl = QStringLiteral("\r\n");
    p.Opis = JoinScalarValues({p.IleNaliczen, QStringLiteral("naliczeń:"), kw(p.SumaNaliczen), nl, p.IleWplat,
                               QStringLiteral("wpłat:"), kw(p.SumaWplat), nl, QStringLiteral("Saldo:"), DiffHtml(p.Saldo), nl,
                               p.Stan, nl, QStringLiteral("- do zapłaty:"), kw(p.DoZaplaty), nl,
                               QStringLiteral("- nadpłata:"), kw(p.Nadplata)});
}

const TPodsumowanieLokatora& TLokal::Podsumowanie() const
{
    // every charge or payment makes the balance out of date, not only a change of the premises
    if (!podsumowanie_.Aktualne || pokoleniePodsumowania_ != wspGeneracja || podsumowanie_.NaDzien != Date()) {
        // The summary is computed straight into the member and marked as current afterwards. It is
        // tied to today's date too, so a program left running over midnight works out the balance
        // again.
        ObliczPodsumowanie(podsumowanie_, Date());
        podsumowanie_.Aktualne = true;
        pokoleniePodsumowania_ = wspGeneracja;
    }
    return podsumowanie_;
}

// Only monthly charges are looked at. The list runs from the newest, so with several for the same
// month the one with the latest date is returned; null means the month is not charged yet.
TNaliczenie* TLokal::NaliczenieMiesiaca(int rok, int miesiac) const
{
    TwoxTempList l;
    Naliczenia(l, 0, 0);
    for (int i = 0; i < l.Count(); ++i)
        if (auto* n = dynamic_cast<TNaliczenie*>(l.GetItem(i)); n && n->Miesieczne() && n->Rok() == rok && n->Miesiac() == miesiac)
            return n;
    return nullptr;
}

// Forecasts a month's standing charges by group without creating a charge. The sums stay at zero
// for an inactive premises and for a month already charged, so nothing is forecast on top of a
// real charge.
void TLokal::OplatyMiesiaca(int rok, int miesiac, TSumyWgOplat& sumy) const
{
    sumy = TSumyWgOplat();
    if (!Aktywny() || MaNaliczenieMiesiaca(rok, miesiac))
        return;
    TWspolnota* w = GetWspolnota();
    if (!w)
        return;
    // the rates in force on the date that month's charge would get
    const TDateTime dzien = TNaliczenie::DataNaliczeniaMiesiaca(w, rok, miesiac);
    TwoxTempList* stawki = w->StaleOplaty();
    for (int i = 0; i < stawki->Count(); ++i) {
        auto* s = dynamic_cast<TStawkaOplat*>(stawki->GetItem(i));
        if (!s)
            continue;
        // A rate that does not concern the premises, is not in force or comes to zero leaves
        // Nalicza false and is passed over, so Ilosc counts just the rates that bring an amount.
        TTaOplata o;
        s->NaliczDlaLokalu(this, o, dzien);
        if (!o.Nalicza)
            continue;
        sumy.Dodaj(o.Typ, o.Medium, o.Wartosc);
        ++sumy.Ilosc;
    }
    // Dodaj fills the groups only, so the total has to be made here, once all rates are in.
    sumy.Zsumuj();
}

// Creates a charge for the premises and fills it from the rates in force. The caller gets the
// object and decides what happens to it.
TNaliczenie* TLokal::NoweNaliczenie()
{
    TNaliczenie* n = TNaliczenie::CreateDlaLokalu(this, 0, 0, false);
    n->NaliczWgStawek();
    return n;
}

// Makes a starting password of 8 characters: four digits, into which four characters of the
// alphabet are inserted at random places. At least four digits are certain, and their positions
// cannot be foreseen. Look-alike letters are missing from the alphabet, since the password is read
// and typed by people.
QString TLokal::HasloStartowe()
{
    // nine signs and the Latin letters without I, O, i, l and o
    static const QString alfabet = QStringLiteral("!#$%&*+-?ABCDEFGHJKLMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz");
    auto losowa = [](int zakres) {
        // rejection sampling keeps every value equally likely
        const int granica = 256 - 256 % zakres;
        // Bytes at or above the limit are drawn again. For 10 the limit is 256 - 6 = 250, so 250
        // to 255 are dropped and each digit keeps 25 byte values; a plain remainder would favour 0
        // to 5. The range must lie between 1 and 256, as one byte is drawn.
        for (;;) {
            const quint8 b = quint8(platform::Secrets::randomBytes(1).at(0));
            if (b < granica)
                return b % zakres;
        }
    };
    QString haslo;
    for (int i = 0; i < 4; ++i)
        haslo += QChar(u'0' + losowa(10));
    // One more than the length is passed, so a character can also land behind the last one. The
    // text grows with each turn, and the range of places grows with it.
    for (int i = 0; i < 4; ++i)
        haslo.insert(losowa(haslo.size() + 1), alfabet.at(losowa(int(alfabet.size()))));
    return haslo;
}

// Replaces the password only after the user agrees. False means it was left as it was; the message
// does not show the new one but says where to find it.
bool TLokal::NoweHaslo()
{
    if (!MsgAskJoin({QStringLiteral("Czy ustawić nowe hasło?")}, true))
        return false;
    SetOnlineHaslo(HasloStartowe());
    MsgInfoJoin({QStringLiteral("Ustawiłem hasło startowe dla lokalu."), QStringLiteral("\r\n"),
                 QStringLiteral("Hasło zobaczysz w danych lokalu.")});
    return true;
}

// Prepares a premises for online access: a mail address and a mobile number must be present, the
// login is made if missing, and then a password. An existing login or password is kept, so the
// method can be called again without changing them.
bool TLokal::WlaczDostepOnline()
{
    // The check comes before anything is set, because the login is taken from this mail address.
    if (!IsValidEmail(Dane()->email()) || !JestNumeremKomorkowym(Dane()->komorka()))
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest podanie adresu e-mail oraz numeru telefonu komórkowego w danych lokatora."),
                           QStringLiteral("\r\n"),
                           QStringLiteral("Te dane nie będą eksportowane, ale są konieczne do zalogowania się w tym serwisie.")});
    if (OnlineLogin().isEmpty()) {
        SetOnlineLogin(Dane()->email().toLower());
        MsgInfoJoin({QStringLiteral("Ustawiłem login dla lokalu"), NrLokalu(), QStringLiteral("."), QStringLiteral("\r\n"),
                     OnlineLogin(), QStringLiteral("\r\n"),
                     QStringLiteral("Loginem na razie jest adres e-mail. Możesz to zmienić w danych lokalu.")});
    }
    if (!OnlineHaslo().isEmpty())
        return true;
    if (NoweHaslo())
        return true;
    // Refusing the password ends the operation by an exception, so the method has no path that
    // returns false.
    AbortMsg(QStringLiteral("Przerwano!"));
}

// Besides its own summary the premises makes the whole module's caches stale, since its area or
// GUID can change the community's totals and with them the shares of its neighbours.
void TLokal::Changed()
{
    T_Lokal::Changed();
    podsumowanie_.Aktualne = false;
    WspolnotyZmienione();
}

// Fields, tenant's data, three inner lists and three reserved places, in that order.
// LoadFromStream reads the same sequence, and the reserved places have to be written for it to
// stay in step.
void TLokal::SaveToStream(TwoxStream& stream) const
{
    T_Lokal::SaveToStream(stream);
    WriteDane(stream, Dane());
    for (TWoxList* l : {stareNaliczenia_, stareWplaty_, stareOdczyty_})
        l->SaveToStream(stream);
    for (int i = 0; i < 3; ++i)
        stream.WriteReserved();
}

void TLokal::LoadFromStream(TwoxStream& stream)
{
    T_Lokal::LoadFromStream(stream);
    stream.ReadDaneFields(*Dane());
    const QString nazwa = ClassName();
    WczytajListeWewnetrzna(stareNaliczenia_, stream, this, nazwa);
    WczytajListeWewnetrzna(stareWplaty_, stream, this, nazwa);
    WczytajListeWewnetrzna(stareOdczyty_, stream, this, nazwa);
    for (int i = 0; i < 3; ++i)
        stream.ReadReserved();
    // After reading, values kept in older forms are brought into the present ones. Each step tests
    // that the new field is still empty or the old one still filled, so loading a converted record
    // changes nothing more.
    BezZmian([&] {
        // A flag without a number is taken as one garage, and likewise one cellar. A rate
        // multiplied by their number would otherwise come to zero.
        if (Garaz() && IleGarazy() == 0)
            SetIleGarazy(1);
        if (Piwnica() && IlePiwnic() == 0)
            SetIlePiwnic(1);
        // The separate account moves into the address data, where KontoIndividualne looks for it.
        // The old field is then cleared, so the next load does not overwrite a newer account.
        if (!_InneKonto().isEmpty()) {
            Dane()->SetInneKontoDoWplat(_InneKonto());
            Set_InneKonto(QString());
        }
        // A share kept as a percentage becomes a fraction of 10000: 12.34 turns into 1234 / 10000,
        // which UdzialProc reads back as 12.34. A fraction already entered is left alone. More
        // than two decimal places of the percentage are rounded.
        if (!__UdzialProc().isZero() && Udzial_Licznik() == 0 && Udzial_Mianownik() == 0) {
            SetUdzial_Mianownik(10000);
            SetUdzial_Licznik(int(RoundHalfUp(__UdzialProc() * wspSto)));
            Set__UdzialProc(Currency());
        }
    });
}

TIndeks* TLokal::BuildIndeks()
{
    TIndeks* ix = T_Lokal::BuildIndeks();
    ix->Tytul = NazwaLokatora();
    ix->Numer = NrLokalu();
    ix->Set_items1(stareNaliczenia_);
    ix->Set_items2(stareWplaty_);
    ix->Set_items3(stareOdczyty_);
    return ix;
}

QString TLokal::GetZnacznikText() const
{
    return JoinScalarValues({BudynekKlatkaNumer(), QStringLiteral("<br>"), Dane()->Wizytowka(0)});
}

bool TLokal::EdytujProsto() { return wspEdytuj(*this, "Lokal"); }

// ---- TLokatorWplata ----

TLokatorWplata::TLokatorWplata(int mode, TwoxSimpleObject* owner) : T_LokatorWplata(mode, owner)
{
    BezZmian([&] { SetData(Date()); });
}

// Creates a payment for an active premises; an inactive one is refused with a message before
// anything is created. Date 0 stands for today. The payment is not stored here and belongs to the
// caller.
TLokatorWplata* TLokatorWplata::CreateDlaLokalu(TLokal* lokal, TDateTime data, Currency kwota)
{
    if (!lokal->Aktywny())
        MsgErrorAbortJoin({QStringLiteral("Ten lokal jest nieaktywny."), QStringLiteral("\r\n"),
                           QStringLiteral("Nie możesz wprowadzić wpłaty."), QStringLiteral("\r\n"), lokal->GetZnacznikText()});
    auto* w = new TLokatorWplata();
    w->SetGUID_Lokalu(lokal->sGUID());
    w->SetData(data != 0 ? data : Date());
    w->SetKwota(kwota);
    // The premises is remembered directly, so Lokal does not have to search for it by GUID.
    w->lokal_ = lokal;
    return w;
}

// Finds the premises once and keeps the pointer. A payment inside a premises belongs to its owner,
// one from the store is matched by GUID. When nothing is found, the null is not treated as an
// answer and the next call searches again.
TLokal* TLokatorWplata::Lokal() const
{
    if (!lokal_) {
        lokal_ = dynamic_cast<TLokal*>(GetWlasciciel());
        if (!lokal_)
            lokal_ = TLokal::WgGUID(GUID_Lokalu());
    }
    return lokal_;
}

TWspolnota* TLokatorWplata::GetWspolnota() const { return Lokal() ? Lokal()->GetWspolnota() : nullptr; }

// The three flags do not exclude each other, so a payment can show several words; with none set it
// is simply called a payment.
QString TLokatorWplata::NazwaDokumentu() const
{
    QStringList z;
    if (Przelew()) z << QStringLiteral("przelew");
    if (KP()) z << QStringLiteral("KP");
    if (Inne()) z << QStringLiteral("inny");
    return z.isEmpty() ? QStringLiteral("wpłata") : z.join(QLatin1Char(' '));
}

QString TLokatorWplata::Numer() const { return JoinScalarValues({_NumerWyciagu(), _NumerKP()}); }
QString TLokatorWplata::NazwaWspolnoty() const { return Lokal() ? Lokal()->NazwaWspolnoty() : QString(); }

QString TLokatorWplata::OpisLokalu() const
{
    return Lokal() ? JoinScalarValues({Lokal()->NazwaLokatora(), Lokal()->BudynekKlatkaNumer()}, QStringLiteral(" · ")) : QString();
}

// A payment changes the balance of its premises, so the module's counter has to move; the premises
// and community then recompute on the next reading.
void TLokatorWplata::Changed()
{
    T_LokatorWplata::Changed();
    WspolnotyZmienione();
}

TIndeks* TLokatorWplata::BuildIndeks()
{
    TIndeks* ix = T_LokatorWplata::BuildIndeks();
    ix->Kwota = Kwota();
    ix->Data = Data();
    ix->Tytul = Tytulem();
    ix->Numer = Numer();
    return ix;
}

QString TLokatorWplata::GetNazwaObiektu()
{
    return QStringLiteral("Wpłata z dnia %1 na kwotę: %2").arg(DayMonthYearText(Data()), ZlotyText(false, Kwota()));
}

QString TLokatorWplata::GetZnacznikText() const
{
    return JoinScalarValues({const_cast<TLokatorWplata*>(this)->GetNazwaObiektu(), Tytulem(), NazwaDokumentu(), Numer()});
}

// Edits the payment in a simple window described by a list of fields. A cancelled payment is
// refused. Nothing in the record changes until the window is confirmed, as the fields hold copies
// of the values.
bool TLokatorWplata::EdytujProsto()
{
    if (Anulowane())
        MsgErrorAbortJoin({QStringLiteral("Nie można edytować anulowanego wpisu!")});
    if (!EdycjaProstaHook)
        FunkcjaNiedostepna(QStringLiteral("Wpłata"));
    // The order of this list is binding, because the values are read back below by position, 0 to
    // 7. A field inserted in the middle means renumbering the lines that follow.
    QVector<TPoleEdycji> pola = {
        {QStringLiteral("Tytułem"), Tytulem()},
        {QStringLiteral("Numer wyciągu"), _NumerWyciagu()},
        {QStringLiteral("Numer KP"), _NumerKP()},
        {QStringLiteral("Data"), DateTimeToQDate(Data())},
        {QStringLiteral("Kwota"), QVariant::fromValue(Kwota())},
        {QStringLiteral("Przelew"), Przelew()},
        {QStringLiteral("KP (wpłata do kasy)"), KP()},
        {QStringLiteral("Fundusz remontowy"), FunduszRem()},
    };
    if (!EdycjaProstaHook(JoinScalarValues({QStringLiteral("Wpłata"), OpisLokalu()}, QStringLiteral(" · ")), pola))
        return false;
    // All eight values are set under one Lock, so they form one change of the record instead of
    // eight.
    Lock();
    SetTytulem(pola[0].Wartosc.toString());
    Set_NumerWyciagu(pola[1].Wartosc.toString());
    Set_NumerKP(pola[2].Wartosc.toString());
    SetData(QDateToDateTime(pola[3].Wartosc.toDate()));
    SetKwota(pola[4].Wartosc.value<Currency>());
    SetPrzelew(pola[5].Wartosc.toBool());
    SetKP(pola[6].Wartosc.toBool());
    SetFunduszRem(pola[7].Wartosc.toBool());
    Unlock();
    return true;
}

// ---- TStawkaOplat ----

namespace {

// One way of multiplying a rate: the code kept in the record, the description for the user and the
// unit printed beside the quantity.
struct wspMnoznikInfo {
    int kod;
    const char* opis;
    const char* jm;
};
// The row number is the value of TMnoznik, while the record keeps the code: 51 stands in row 2 and
// is read as TMnoznik(2). Rows therefore must not be reordered, nor codes changed, without
// converting the stored records. The codes need not be in order.
const wspMnoznikInfo wspMnozniki[] = {
    {50, "×1", "lok."}, {53, "udział", "%"}, {51, "powierzchnia", "m2"}, {54, "pow. pozostała", "m2"},
    {52, "ilość osób", "os."}, {55, "ilość miejsc post.", "szt."}, {56, "ilość garaży", "szt."}, {57, "ilość piwnic", "szt."},
};
struct wspNaliczanieInfo {
    int kod;
    const char* opis;
};
// Built like the table above, with the row number as the value of TNaliczanie. Row 0 has code 0
// and stands for an unknown rule, which matches no premises.
const wspNaliczanieInfo wspNaliczania[] = {
    {0, "- nieznane"}, {30, "dla wszystkich"}, {32, "za lokal mieszkalny"}, {31, "za lokal użytkowy"},
    {33, "za garaż"}, {40, "za miejsce postojowe"}, {34, "za piwnicę"}, {38, "za windę"},
};

} // namespace

TStawkaOplat::TStawkaOplat(int mode, TwoxSimpleObject* owner) : T_StawkaOplat(mode, owner)
{
    BezZmian([&] {
        SetWlaczona(true);
        SetZaliczka(true);
        SetWaznaOd(Date());
        Set_VAT(Currency::fromInt(-2));
        SetNaliczanie(zaWszystkich);
        SetMnoznik(razyPowierzchnia);
    });
}

TStawkaOplat* TStawkaOplat::CreateDlaWspolnoty(TWspolnota* wspolnota)
{
    auto* s = new TStawkaOplat();
    s->SetGUID_Wspolnoty(wspolnota ? wspolnota->sGUID() : QString());
    return s;
}

// The rate keeps both the GUID and the number of the premises. The GUID decides when the rate is
// applied, so changing the premises' number later does not detach the rate.
TStawkaOplat* TStawkaOplat::CreateDlaLokalu(TLokal* lokal)
{
    auto* s = new TStawkaOplat();
    TWspolnota* w = lokal->GetWspolnota();
    s->SetGUID_Wspolnoty(w ? w->sGUID() : lokal->GUID_Wspolnoty());
    s->SetGUID_Lokalu(lokal->sGUID());
    s->Set_NumerLokalu(lokal->NrLokalu());
    return s;
}

// Translates the stored code by searching the table. An unknown code falls back to razy1, so the
// rate is charged once; the result is therefore a valid row number for the tables.
TMnoznik TStawkaOplat::Mnoznik() const
{
    for (int i = 0; i < 8; ++i)
        if (wspMnozniki[i].kod == _intMnoznikWg())
            return TMnoznik(i);
    return razy1;
}

// The value is limited to 0 to 7, the rows of the table, so a number outside the enumeration picks
// the nearest end instead of reading past the array.
void TStawkaOplat::SetMnoznik(TMnoznik v) { Set_intMnoznikWg(wspMnozniki[qBound(0, int(v), 7)].kod); }

// An unknown code gives zaNieznane, and NaliczDlaLokalu then charges nobody, unlike an unknown
// multiplier, which still charges once.
TNaliczanie TStawkaOplat::Naliczanie() const
{
    for (int i = 0; i < 8; ++i)
        if (wspNaliczania[i].kod == _intNaliczacDla())
            return TNaliczanie(i);
    return zaNieznane;
}

void TStawkaOplat::SetNaliczanie(TNaliczanie v) { Set_intNaliczacDla(wspNaliczania[qBound(0, int(v), 7)].kod); }

QString TStawkaOplat::OpisMnoznikaWg(TMnoznik v) { return QString::fromUtf8(wspMnozniki[qBound(0, int(v), 7)].opis); }
QString TStawkaOplat::OpisNaliczaniaWg(TNaliczanie v) { return QString::fromUtf8(wspNaliczania[qBound(0, int(v), 7)].opis); }

// The owner comes first here, since rates can be kept inside their community; the GUID serves
// rates from the store.
TWspolnota* TStawkaOplat::GetWspolnota() const
{
    if (auto* w = dynamic_cast<TWspolnota*>(GetWlasciciel()))
        return w;
    if (GUID_Wspolnoty().isEmpty())
        return nullptr;
    return dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(GUID_Wspolnoty()));
}

// A GUID, when present, settles the search even if it finds nothing. Only a rate without one is
// looked up by number, and that needs a community, because a number means something only within
// it.
TLokal* TStawkaOplat::LokalIndywidualny() const
{
    if (!GUID_Lokalu().isEmpty())
        return TLokal::WgGUID(GUID_Lokalu());
    if (!_NumerLokalu().isEmpty())
        if (TWspolnota* w = GetWspolnota())
            return w->LokalWgNumeru(_NumerLokalu());
    return nullptr;
}

// A rate tied to a GUID or, lacking that, to a number concerns just that premises. With neither it
// is common to the whole community and the answer is true, even for a null premises.
bool TStawkaOplat::DotyczyLokalu(const TLokal* lokal) const
{
    if (!GUID_Lokalu().isEmpty())
        return lokal && const_cast<TLokal*>(lokal)->sGUID() == GUID_Lokalu();
    if (!_NumerLokalu().isEmpty())
        return lokal && lokal->NrLokalu() == _NumerLokalu();
    return true;
}

QString TStawkaOplat::TylkoDlaLokalu() const
{
    if (!Indywidualna())
        return QString();
    TLokal* l = LokalIndywidualny();
    return l ? JoinScalarValues({l->BudynekKlatkaNumer(), l->NazwaLokatora()}) : QString();
}

// Joins the markings of the rate. The word for an individual rate appears only when its premises
// can still be found, so a rate whose premises is gone shows its other markings alone.
QString TStawkaOplat::Rodzaj() const
{
    QString ind;
    if (Indywidualna() && LokalIndywidualny())
        ind = JoinScalarValues({QStringLiteral("indywidualna"), TylkoDlaLokalu()});
    return JoinScalarValues({ind, Zaliczka() ? QStringLiteral("zaliczka") : QString(),
                             FunduszRem() ? QStringLiteral("fundusz remontowy") : QString(),
                             Smieci() ? QStringLiteral("śmieci") : QString(),
                             FunduszCelowy() ? QStringLiteral("fundusz celowy") : QString()},
                            QStringLiteral(" · "));
}

QString TStawkaOplat::NazwaWspolnoty() const
{
    TWspolnota* w = GetWspolnota();
    return w ? w->Nazwa() : QString();
}

QString TStawkaOplat::NazwaWaluty() const
{
    if (Waluta() == 0)
        return QStringLiteral("PLN");
    // The currency number is passed on as one byte, so it is checked first: 256 would otherwise
    // turn into 0. A number outside 1 to 255 or an unknown currency is described as undefined.
    TWaluta* w = Waluta() > 0 && Waluta() < 256 ? TWaluta::WgNumeru(quint8(Waluta())) : nullptr;
    return w ? w->Symbol : QStringLiteral("nieokreślona");
}

// Applies the rate to each premises of the community as of today and adds up the quantities, for
// instance the square metres charged. Premises for which the amount is zero do not count.
Currency TStawkaOplat::SumaIlosci() const
{
    Currency s;
    if (TWspolnota* w = GetWspolnota()) {
        TwoxTempList* l = w->Lokale();
        for (int i = 0; i < l->Count(); ++i) {
            TTaOplata o;
            NaliczDlaLokalu(dynamic_cast<TLokal*>(l->GetItem(i)), o);
            if (o.Nalicza)
                s += o.Ilosc;
        }
    }
    return s;
}

// Same pass as SumaIlosci, but adding the amounts. Each is rounded before it is added, so the
// result equals the sum of the individual charges and not the total quantity times the rate.
Currency TStawkaOplat::Razem() const
{
    Currency s;
    if (TWspolnota* w = GetWspolnota()) {
        TwoxTempList* l = w->Lokale();
        for (int i = 0; i < l->Count(); ++i) {
            TTaOplata o;
            NaliczDlaLokalu(dynamic_cast<TLokal*>(l->GetItem(i)), o);
            if (o.Nalicza)
                s += o.Wartosc;
        }
    }
    return s;
}

// The markings are tested in a set order, so a rate marked both as waste and as renovation fund
// counts as waste. Zaliczka is not consulted here. A rate without any of the three goes to skInne.
TTypSkladnika TStawkaOplat::TypSkladnika() const
{
    if (Smieci())
        return skSmieci;
    if (FunduszRem())
        return skFunduszRemontowy;
    if (FunduszCelowy())
        return skFunduszCelowy;
    return skInne;
}

// Both limits belong to the period and only whole days are compared, so a rate valid to the 31st
// still counts late that evening. Date 0 leaves its side open, but a rate that is switched off is
// not active on any day.
bool TStawkaOplat::AktywnaNaDzien(TDateTime dzien) const
{
    const double d = std::floor(dzien);
    return Wlaczona() && (WaznaOd() == 0 || std::floor(WaznaOd()) <= d) && (WaznaDo() == 0 || std::floor(WaznaDo()) >= d);
}

// Works out what the rate costs one premises on a day, 0 meaning today. The result is emptied
// first and filled only if the rate is in force, concerns the premises and fits its kind, so
// callers test Nalicza alone. A null premises is accepted and gives an empty result.
void TStawkaOplat::NaliczDlaLokalu(const TLokal* lokal, TTaOplata& wynik, TDateTime dzien) const
{
    wynik = TTaOplata();
    if (!AktywnaNaDzien(dzien != 0 ? dzien : Date()) || !lokal || !DotyczyLokalu(lokal))
        return;
    bool pasuje = false;
    // Decides whether the premises has what is being charged for. The quantity is chosen
    // separately below, so a rate for garages can still be multiplied by area.
    switch (Naliczanie()) {
    case zaWszystkich: pasuje = true; break;
    case zaLokalMieszkalny: pasuje = !lokal->Uzytkowy(); break;
    case zaLokalUzytkowy: pasuje = lokal->Uzytkowy(); break;
    case zaGaraz: pasuje = lokal->Garaz(); break;
    case zaMiejscePostojowe: pasuje = lokal->IleMiejscPostojowych() != 0; break;
    case zaPiwnice: pasuje = lokal->Piwnica(); break;
    case zaWinde: pasuje = lokal->Winda(); break;
    default: pasuje = false; break;
    }
    if (!pasuje)
        return;
    // A rate in a foreign currency is converted and rounded to money before multiplying. If the
    // conversion throws, the rate becomes 0 and nothing is charged, so one missing exchange rate
    // does not stop the charging of the others.
    Currency stawka = Stawka();
    if (Waluta() != 0) {
        try {
            stawka = RoundMoney(PrzeliczWalute(Waluta(), 0, nullptr, nullptr, Stawka()));
        } catch (const std::exception&) {
            stawka = Currency();
        }
    }
    Currency ilosc;
    switch (Mnoznik()) {
    case razy1: ilosc = Currency::fromInt(1); break;
    // The share is kept in percent and is brought back to a fraction here: a share of 2.5 gives
    // 0.025, and a rate of 1000.00 for the whole building then costs 25.00.
    case razyUdzial: ilosc = lokal->UdzialProc() / wspSto; break;
    case razyPowierzchnia: ilosc = lokal->PowierzchniaLokalu(); break;
    case razyPowPozostala: ilosc = lokal->PowierzchniaPozostale(); break;
    case razyIleOsob: ilosc = Currency::fromInt(lokal->IloscOsob()); break;
    case razyIleMiejscPost: ilosc = Currency::fromInt(lokal->IleMiejscPostojowych()); break;
    case razyIleGarazy: ilosc = Currency::fromInt(lokal->IleGarazy()); break;
    case razyIlePiwnic: ilosc = Currency::fromInt(lokal->IlePiwnic()); break;
    }
    // A unit entered for the rate is put before that of the multiplier, so "kg" by area gives
    // "kg/m2". When both are the same, the unit is not doubled.
    QString jm = QString::fromUtf8(wspMnozniki[int(Mnoznik())].jm);
    if (!JM().isEmpty() && JM() != jm)
        jm = JM() + QLatin1Char('/') + jm;
    wynik.Stawka = stawka;
    wynik.Ilosc = ilosc;
    wynik.JM = jm;
    // The product is rounded to money here, for example 48.5 m2 at 3.20 gives 155.20. The rounded
    // value decides about charging, so an amount that rounds to zero does not appear as a charge.
    wynik.Wartosc = RoundMoney(ilosc * stawka);
    wynik.Nalicza = !wynik.Wartosc.isZero();
    wynik.Tytulem = Tytulem();
    wynik.Typ = TypOplaty();
}

void TStawkaOplat::Changed()
{
    T_StawkaOplat::Changed();
    WspolnotyZmienione();
}

TIndeks* TStawkaOplat::BuildIndeks()
{
    TIndeks* ix = T_StawkaOplat::BuildIndeks();
    // The index shows the yearless total of the rate over all premises as of today, so building
    // the index of a rate goes through the whole community.
    ix->Kwota = Razem();
    ix->Tytul = Tytulem();
    return ix;
}

bool TStawkaOplat::EdytujProsto() { return wspEdytuj(*this, "Stawka opłat"); }

// ---- TStawkaZaMedia ----

TStawkaZaMedia::TStawkaZaMedia(int mode, TwoxSimpleObject* owner) : T_StawkaZaMedia(mode, owner)
{
    BezZmian([&] {
        SetWaznaOd(Date());
        SetJM_ZW(QStringLiteral("m3"));
        SetJM_CW(QStringLiteral("m3"));
        SetJM_CO(QStringLiteral("GJ"));
    });
}

// Copies the price list and only then sets the name and the starting day, which would otherwise be
// those of the source. Starting today, the copy takes over from the source if that began earlier
// and both are kept in the same community.
TStawkaZaMedia* TStawkaZaMedia::CreateKopia(TStawkaZaMedia* zrodlo)
{
    auto* s = new TStawkaZaMedia();
    s->CopyDaneFrom(zrodlo);
    s->SetNazwa(zrodlo->Nazwa() + QStringLiteral(" - kopia"));
    s->SetWaznaOd(Date());
    return s;
}

TWspolnota* TStawkaZaMedia::GetWspolnota() const
{
    if (auto* w = dynamic_cast<TWspolnota*>(GetWlasciciel()))
        return w;
    if (GUID_Wspolnoty().isEmpty())
        return nullptr;
    return dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(GUID_Wspolnoty()));
}

QString TStawkaZaMedia::OpisWspolnoty() const
{
    TWspolnota* w = GetWspolnota();
    return w ? w->Nazwa() : QString();
}

// The last day is not stored but follows from the other price lists of the community. It is the
// day before the nearest later start: lists from 1 January and 1 April make the first one end on
// 31 March. The result 0 means no end, as for the newest list or one without a community.
TDateTime TStawkaZaMedia::WaznaDo() const
{
    TWspolnota* w = GetWspolnota();
    if (!w)
        return 0;
    TDateTime najblizsza = 0;
    TWoxList* l = w->StawkiZaMedia();
    for (int i = 0; i < l->Count(); ++i) {
        auto* s = dynamic_cast<TStawkaZaMedia*>(l->GetItem(i));
        // Deleted lists do not end a period, nor do lists that start on the same day or earlier.
        // Whole days are compared, so the time of day within a start date plays no part.
        if (!s || s == this || s->GetUsuniety() || std::floor(s->WaznaOd()) <= std::floor(WaznaOd()))
            continue;
        if (najblizsza == 0 || s->WaznaOd() < najblizsza)
            najblizsza = std::floor(s->WaznaOd());
    }
    return najblizsza == 0 ? 0 : najblizsza - 1;
}

// The first and the last day both count. Since the end comes from the neighbouring lists, adding
// or deleting one of them changes the answer for this one too.
bool TStawkaZaMedia::AktywnaNaDzien(TDateTime dzien) const
{
    const double d = std::floor(dzien);
    const TDateTime doDnia = WaznaDo();
    return std::floor(WaznaOd()) <= d && (doDnia == 0 || doDnia >= d);
}

// A price list is complete when the name, three units, four prices and the starting day are all
// filled in. A price of zero counts as missing, so a community without one of the media does not
// pass this test.
bool TStawkaZaMedia::Prawidlowa() const
{
    return !Nazwa().isEmpty() && !JM_ZW().isEmpty() && !JM_CW().isEmpty() && !JM_CO().isEmpty() && !Cena_ZW().isZero()
        && !Cena_CW().isZero() && !Cena_CO().isZero() && !Cena_Scieki().isZero() && WaznaOd() != 0;
}

// The numbers 1 to 4 are the same as the medium numbers in TSumyWgOplat::Dodaj, where each is one
// more than its place in Media4.
QString TStawkaZaMedia::NazwaMedium(int rodzaj)
{
    switch (rodzaj) {
    case 1: return QStringLiteral("ZW zimna woda");
    case 2: return QStringLiteral("CW ciepła woda");
    case 3: return QStringLiteral("CO ogrzewanie");
    case 4: return QStringLiteral("SC ścieki");
    default: return QStringLiteral("-");
    }
}

void TStawkaZaMedia::Changed()
{
    T_StawkaZaMedia::Changed();
    WspolnotyZmienione();
}

TIndeks* TStawkaZaMedia::BuildIndeks()
{
    TIndeks* ix = T_StawkaZaMedia::BuildIndeks();
    ix->Kwota = Cena_ZW() + Cena_CW() + Cena_CO() + Cena_Scieki();
    ix->Tytul = Nazwa();
    return ix;
}

bool TStawkaZaMedia::EdytujProsto() { return wspEdytuj(*this, "Stawki za media"); }

// ---- Stores and registration ----

TBazaX1* BazaWspolnot() { return wspBaza(BazaLokatorowNumer); }
// This and the functions below give access to one store each by its number. They go through
// wspBaza, so the first call opens the store and the others return the same one.
TBazaX1* BazaLokali() { return wspBaza(BazaLokaliWspolnotNumer); }
TBazaX1* BazaWplat() { return wspBaza(BazaWplatNumer); }
TBazaX1* BazaNaliczen() { return wspBaza(BazaNaliczenNumer); }
TBazaX1* BazaStawekOplat() { return wspBaza(BazaStawekOplatNumer); }
TBazaX1* BazaFakturWspolnot() { return wspBaza(BazaFakturWspolnotNumer); }
TBazaX1* BazaDokumentowWspolnot() { return wspBaza(BazaDokumentowWspolnotNumer); }
TBazaX1* BazaLicznikow() { return wspBaza(BazaLicznikowNumer); }
TBazaX1* BazaStarychOdczytow() { return wspBaza(BazaStarychOdczytowNumer); }

// Prepares the module: registers the classes, opens the stores and gives the purchase costs a way
// to name a community. It can be called repeatedly, since the classes are registered only once and
// open stores are simply found again.
void ZarejestrujWspolnoty()
{
    ZarejestrujDokumenty();
    // One class stands for the whole group: if TWspolnota is known, the others were registered
    // together with it. A class added to this block therefore needs no test of its own.
    if (!FindClassById(WspolnotaClassId)) {
        ZarejestrujKlase(TWspolnota::StaticClass(), WspolnotaClassId, BazaWspolnotDrugaNumer);
        ZarejestrujKlase(TLokal::StaticClass(), LokalClassId, BazaLokaliWspolnotNumer);
        ZarejestrujKlase(TStawkaOplat::StaticClass(), StawkaOplatClassId, BazaStawekOplatNumer);
        ZarejestrujKlase(TStawkaZaMedia::StaticClass(), StawkaZaMediaClassId, BazaStawekZaMediaNumer);
        // Components are registered with an empty set of stores, as they have no store of their
        // own here.
        ZarejestrujKlaseWBazach(TSkladnik::StaticClass(), SkladnikClassId, {});
        ZarejestrujKlase(TNaliczenie::StaticClass(), NaliczenieClassId, BazaNaliczenNumer);
        ZarejestrujKlase(TLokatorWplata::StaticClass(), LokatorWplataClassId, BazaWplatNumer);
        ZarejestrujKlase(TLicznik::StaticClass(), LicznikClassId, BazaLicznikowNumer);
        ZarejestrujKlase(TOdczytLicznika::StaticClass(), OdczytLicznikaClassId, BazaOdczytowLicznikowNumer);
        ZarejestrujKlase(T_staryOdczytZuzycia::StaticClass(), StaryOdczytZuzyciaClassId, BazaStarychOdczytowNumer);
    }
    // The stores are opened only after their classes are registered, so the classes are already
    // known when a store's records are read.
    for (int numer : {BazaLokatorowNumer, BazaWspolnotDrugaNumer, BazaLokaliWspolnotNumer, BazaFakturWspolnotNumer,
                      BazaDokumentowWspolnotNumer, BazaStawekZaMediaNumer, BazaStawekOplatNumer, BazaNaliczenNumer,
                      BazaWplatNumer, BazaLicznikowNumer, BazaOdczytowLicznikowNumer, BazaStarychOdczytowNumer})
        wspBaza(numer);
    // a community cost names its community
    ZakupyKosztyHooks.NazwaWspolnoty = [](const QString& guid) {
        // An empty GUID is answered without a search, and a community that is not found gives an
        // empty name, so the cost can be shown in both cases.
        auto* w = guid.isEmpty() ? nullptr : dynamic_cast<TWspolnota*>(BazaWspolnot()->ZnajdzWgGUID(guid));
        return w ? w->Nazwa() : QString();
    };
}
