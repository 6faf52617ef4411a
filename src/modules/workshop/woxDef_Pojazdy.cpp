/*
 * Keeps the workshop's vehicles: declares their stored fields, finds and filters them in one
 * numbered store, and turns the raw values into the texts that lists, printouts and templates
 * show. The lookups walk that store and hand out its own objects, not copies. Order statistics are
 * not stored; they are counted from the order stores on demand and cached in mutable fields until
 * the vehicle or those stores change. Saving and loading put the owner's party record after the
 * vehicle's own fields, so both directions must keep that order. Windows are reached only through
 * the hooks.
 */
#include "modules/workshop/woxDef_Pojazdy.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxGly.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "printing/woxPolaWzorca.h"
#include "registers/algoTabele.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <algorithm>
#include <cmath>

// Each hook is an empty std::function until it is assigned, which is why the methods below test a
// hook before they use it.
TWarsztatHooks WarsztatHooks;

// The number is the slot the value is kept in, and it must equal the one in the accessor of the
// same name in the header. Big and generic slots are numbered apart: Model is big string 3 while
// StanPojazdu is generic string 3. Numbering has gaps, for instance no big string 7 and no big
// date 2.
WOX_DEFINE_CLASS(T_Pojazd,
    WOX_BIG_STRING(NumerRej, 1), WOX_BIG_STRING(Marka, 2), WOX_BIG_STRING(Model, 3), WOX_BIG_STRING(VIN, 4),
    WOX_BIG_STRING(Silnik, 5), WOX_BIG_STRING(Uwagi, 6), WOX_BIG_STRING(Zalaczniki, 8),
    WOX_BIG_STRING(OpisUszkodzen, 9), WOX_BIG_STRING(Nadwozie, 10), WOX_BIG_STRING(Typ, 11),
    WOX_BIG_STRING(Wariant, 12), WOX_BIG_STRING(Nazwa, 13),
    WOX_GENERIC_STRING(Kolor, 1), WOX_GENERIC_STRING(Wyposazenie, 2), WOX_GENERIC_STRING(StanPojazdu, 3),
    WOX_BIG_DATE(DataRejestracji, 1), WOX_BIG_DATE(BadanieTechdo, 3), WOX_BIG_DATE(UbezpieczenieDo, 4),
    WOX_BIG_DATE(OstatniPrzeglad, 5), WOX_BIG_DATE(StanLicznikaData, 6), WOX_BIG_DATE(PrzegladDo, 9),
    WOX_GENERIC_DATE(TDTdo, 1),
    WOX_BIG_INTEGER(PojemnoscSilnika, 1), WOX_BIG_INTEGER(IleOsob, 2), WOX_BIG_INTEGER(LadownoscKg, 3),
    WOX_BIG_INTEGER(StanLicznika, 4), WOX_BIG_INTEGER(PrzegladyCoMcy, 5), WOX_BIG_INTEGER(PrzegladyCoKM, 6),
    WOX_BIG_INTEGER(RokProdukcji, 7), WOX_BIG_INTEGER(MocSilnikaKW, 8),
    WOX_BIG_BOOL(Ciezarowy, 1), WOX_BIG_BOOL(Archiwalny, 2), WOX_BIG_BOOL(Diesel, 3), WOX_BIG_BOOL(Benzyna, 4),
    WOX_BIG_BOOL(Motocykl, 5), WOX_BIG_BOOL(Elektryczny, 6), WOX_BIG_BOOL(LPG, 7), WOX_BIG_BOOL(Automat, 8),
    WOX_BIG_BOOL(Osobowy, 10), WOX_GENERIC_BOOL(TDT, 1))

WOX_DEFINE_CLASS(TPojazd,
    WOX_PROP_RO(Rodzaj, Rodzaj), WOX_PROP_RO(Paliwo, Paliwo), WOX_PROP_RO(Skrzynia, Skrzynia),
    WOX_PROP_RO(Powiat, Powiat), WOX_PROP_RO(MocSilnikaKM, MocSilnikaKM), WOX_PROP_RO(OpisPojazdu, OpisPojazdu),
    WOX_PROP_RO(OpisSilnika, OpisSilnika), WOX_PROP_RO(OpisRejestracji, OpisRejestracji),
    WOX_PROP_RO(OpisPrzegladu, OpisPrzegladu), WOX_PROP_RO(OpisVIN, OpisVIN), WOX_PROP_RO(IleZlecen, IleZlecen),
    WOX_DATE_RO(DataOstatniegoZlecenia, DataOstatniegoZlecenia), WOX_PROP_RO(LogoMarki, LogoMarki),
    WOX_PROP_RO(OpisPojemnosciSilnika, OpisPojemnosciSilnika), WOX_PROP_RO(OpisMocySilnika, OpisMocySilnika),
    WOX_PROP_RO(OpisKoloru, OpisKoloru), WOX_PROP_RO(Dane, Dane))

TBazaX1* BazaPojazdow()
{
    // The store is looked up by its number first and created only when that finds nothing.
    TBazaX1* b = BazaX1WgNumeru(BazaPojazdowNumer);
    if (!b)
        b = TBazaX1::Create(BazaPojazdowNumer, nullptr, false, NazwaPlikuBazy(BazaPojazdowNumer));
    return b;
}

TPojazd* TPojazd::CreateKopia(TPojazd* zrodlo)
{
    auto* p = new TPojazd();
    if (zrodlo) {
        p->CopyDaneFrom(zrodlo);
        // Has to follow the copying, which would bring the number back. Two vehicles with one
        // number would also make ZnajdzPoNumerze return nullptr for it.
        p->SetNumerRej(QString());
    }
    return p;
}

int TPojazd::LoadPojazdy(TwoxTempList* lista, const QString& filtr, const QString& tekst, bool tylkoPrzeglad,
                         bool archiwalne)
{
    if (!lista)
        return 0;
    // The list is emptied before the scan, so a repeated call replaces the earlier result instead
    // of adding to it.
    lista->Oproznij();
    TBazaX1* baza = BazaPojazdow();
    // The time of day is cut off so that the limit below counts whole days.
    const TDateTime dzis = std::floor(Date());
    for (int i = 0; i < baza->Count(); ++i) {
        auto* p = dynamic_cast<TPojazd*>(baza->GetItem(i));
        if (!p)
            continue;
        if (p->Archiwalny() && !archiwalne)
            continue;
        // Keeps inspections due within 14 days and those already overdue; a vehicle without a date
        // is left out. With today as day 100, a date of 114 stays, since 114 < 114 is false, and
        // 115 is skipped.
        if (tylkoPrzeglad && (p->PrzegladDo() == 0 || dzis + 14 < p->PrzegladDo()))
            continue;
        // The filter may match either the vehicle or its owner; the owner is looked at only when
        // the vehicle itself does not match.
        if (!filtr.isEmpty() && !p->PasujeDoFiltra(filtr) && !MatchesDane(filtr, *p->Dane()))
            continue;
        // The text narrows the filtered result further, and is sought only in the registration
        // number and the VIN.
        if (!tekst.isEmpty() && !ContainsText(tekst, p->NumerRej()) && !ContainsText(tekst, p->VIN()))
            continue;
        lista->Add(p);
    }
    return lista->Count();
}

TPojazd* TPojazd::ZnajdzPojazd(const QString& guid)
{
    if (guid.isEmpty())
        return nullptr;
    return dynamic_cast<TPojazd*>(BazaPojazdow()->ZnajdzWgGUID(guid));
}

TPojazd* TPojazd::ZnajdzPoNumerze(const QString& numerRej, const QString& vin)
{
    // Both sides of a comparison go through this key, so "wa 123-45" and "WA12345" are equal.
    // Hyphens are dropped as well as blanks.
    const auto klucz = [](QString t) { return t.remove(QLatin1Char(' ')).remove(QLatin1Char('-')).toUpper(); };
    const QString nr = klucz(numerRej), v = klucz(vin);
    // Without this test two empty keys would match every vehicle that has no VIN.
    if (nr.isEmpty() && v.isEmpty())
        return nullptr;
    TPojazd* znaleziony = nullptr;
    TBazaX1* baza = BazaPojazdow();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* p = dynamic_cast<TPojazd*>(baza->GetItem(i));
        if (!p || p->GetUsuniety())
            continue;
        // A given number decides alone: the VIN is then ignored, even when no vehicle has that
        // number.
        const bool pasuje = nr.isEmpty() ? klucz(p->VIN()) == v : klucz(p->NumerRej()) == nr;
        if (!pasuje)
            continue;
        // A second match makes the answer ambiguous, so the search gives up rather than return
        // whichever vehicle comes first.
        if (znaleziony)
            return nullptr;
        znaleziony = p;
    }
    return znaleziony;
}

// The const_cast is there because GetOdbiorca is called on a non-const object. The result is
// nullptr when the recipient is not a TDane.
TDane* TPojazd::Dane() const { return dynamic_cast<TDane*>(const_cast<TPojazd*>(this)->GetOdbiorca()); }

QString TPojazd::Rodzaj() const
{
    // The kinds are independent flags, so a vehicle can carry several, as in "ciężarowy, osobowy";
    // with none set the text is empty.
    QString s;
    if (Ciezarowy())
        AppendSep(s, QStringLiteral("ciężarowy"), QStringLiteral(", "));
    if (Motocykl())
        AppendSep(s, QStringLiteral("motocykl"), QStringLiteral(", "));
    if (Osobowy())
        AppendSep(s, QStringLiteral("osobowy"), QStringLiteral(", "));
    return s;
}

QString TPojazd::Paliwo() const
{
    QString s;
    if (Diesel())
        AppendSep(s, QStringLiteral("diesel"), QStringLiteral(" "));
    if (Benzyna())
        AppendSep(s, QStringLiteral("benzyna"), QStringLiteral(" "));
    if (Elektryczny())
        AppendSep(s, QStringLiteral("elektryczny"), QStringLiteral(" "));
    if (LPG())
        AppendSep(s, QStringLiteral("LPG"), QStringLiteral(" "));
    return s;
}

QString TPojazd::Skrzynia() const { return Automat() ? QStringLiteral("automatyczna") : QStringLiteral("manualna"); }
QString TPojazd::Powiat() const { return PowiatRejestracji(NumerRej()); }
int TPojazd::MocSilnikaKM() const { return KwToKm(MocSilnikaKW()); }

QString TPojazd::OpisPojazdu() const
{
    // A year of 0 means unknown and is left out instead of being shown as "0".
    return JoinScalarValues({Marka(), Model(), RokProdukcji() ? QString::number(RokProdukcji()) : QString()});
}

QString TPojazd::OpisSilnika() const
{
    return JoinValues(QStringLiteral(" · "), {Paliwo(), KwText(MocSilnikaKW()), KmText(MocSilnikaKW())});
}

QString TPojazd::OpisRejestracji() const
{
    QString nr = NumerRej();
    nr.remove(QLatin1Char(' '));
    const QString powiat = Powiat();
    return JoinScalarValues({nr, powiat.isEmpty() ? QString() : WrapInParentheses(powiat),
                             DataRejestracji() ? QStringLiteral("· ") + DateTimeText(0, DataRejestracji()) : QString()});
}

QString TPojazd::OpisPrzegladu() const
{
    // The TDT date is shown only when the flag is set and a date is present; a date left behind
    // after the flag was cleared stays hidden.
    return JoinScalarValues({DateTimeText(0, PrzegladDo()),
                             TDT() && TDTdo() ? QStringLiteral("· TDT ") + DateTimeText(0, TDTdo()) : QString()});
}

QString TPojazd::OpisVIN() const { return VIN().isEmpty() ? QString() : ProducentVIN(VIN()); }

void TPojazd::policzZlecenia() const
{
    // counted again once an order was added, saved or deleted: an order linked to the vehicle
    // counts at once, not after the vehicle's next change
    TBazaX1* baza = BazaZlecenWarsztatowych();
    // The highest version among the main store and its additional ones stands for them all, so one
    // number is enough to compare.
    quint64 wersja = baza->Wersja();
    for (const auto& plik : baza->PlikiDodatkowe())
        if (plik.Baza)
            wersja = std::max(wersja, plik.Baza->Wersja());
    // Both conditions are needed: the flag catches changes to this vehicle, the version catches
    // changes to orders.
    if (statystykiAktualne_ && wersja == wersjaZlecen_)
        return;
    wersjaZlecen_ = wersja;
    // Totals restart from zero because the scan below adds to them across several stores.
    ileZlecen_ = 0;
    ostatnie_ = 0;
    const QString guid = const_cast<TPojazd*>(this)->sGUID();
    auto skanuj = [&](TBazaX1* b) {
        // Testing b in the loop condition lets an additional entry without a store pass as an
        // empty one.
        for (int i = 0; b && i < b->Count(); ++i) {
            try {
                auto* z = dynamic_cast<TWarsztat*>(b->GetItem(i));
                if (!z || z->GetUsuniety() || z->GUID_pojazdu().compare(guid, Qt::CaseInsensitive) != 0)
                    continue;
                ++ileZlecen_;
                ostatnie_ = std::max(ostatnie_, z->DataZlecenia());
            } catch (const std::exception&) {
                // one unreadable order does not hide the others
            }
        }
    };
    for (const auto& plik : baza->PlikiDodatkowe())
        skanuj(plik.Baza);
    skanuj(baza);
    statystykiAktualne_ = true;
}

int TPojazd::IleZlecen() const
{
    policzZlecenia();
    return ileZlecen_;
}

TDateTime TPojazd::DataOstatniegoZlecenia() const
{
    policzZlecenia();
    return ostatnie_;
}

QString LogoMarkiPojazdu(const QString& marka)
{
    // the glyphs are named in capitals without diacritics; makes are typed every way
    QString nazwa;
    // Form D splits "Š" into "S" and a combining mark, and the mark is dropped, so "Škoda" becomes
    // "SKODA". Letters that Unicode does not decompose, such as "ł", keep their shape.
    for (const QChar c : marka.trimmed().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            nazwa += c;
    const int glif = TwoxGly::Instance().CarMakeGlyph(nazwa.toUpper());
    return glif == b_None ? QString() : TwoxGly::ImgTag(glif);
}

QString TPojazd::LogoMarki() const { return LogoMarkiPojazdu(Marka()); }

QString TPojazd::OpisPojemnosciSilnika() const { return CcmText(PojemnoscSilnika()); }
QString TPojazd::OpisMocySilnika() const { return KwText(MocSilnikaKW()); }
// Only the first word is kept: "czerwony metalik" gives "czerwony".
QString TPojazd::OpisKoloru() const { return Kolor().section(QLatin1Char(' '), 0, 0); }

void TPojazd::PokazHistorie()
{
    if (!WarsztatHooks.PokazHistorie)
        FunkcjaNiedostepna(QStringLiteral("Historia pojazdu"));
    WarsztatHooks.PokazHistorie(*this);
}

bool TPojazd::EdytujProsto()
{
    if (!WarsztatHooks.EdytujPojazd)
        FunkcjaNiedostepna(QStringLiteral("Pojazd"));
    return WarsztatHooks.EdytujPojazd(*this);
}

void TPojazd::Changed()
{
    T_Pojazd::Changed();
    // Forces a recount at the next read even if no order store has changed.
    statystykiAktualne_ = false;
}

void TPojazd::SaveToStream(TwoxStream& stream) const
{
    T_Pojazd::SaveToStream(stream);
    // Written last, because LoadFromStream tells whether an owner was stored by what remains in
    // the record after the vehicle's fields.
    WriteDane(stream, Dane());
}

void TPojazd::LoadFromStream(TwoxStream& stream)
{
    T_Pojazd::LoadFromStream(stream);
    // vehicles stored before the owner was kept end with the big-item record: their owner
    // stays empty
    if (stream.ZostaloWRekordzie())
        stream.ReadDaneFields(*Dane());
}

TIndeks* TPojazd::BuildIndeks()
{
    // The base class builds the entry; only its number and title are replaced with the vehicle's.
    TIndeks* ix = T_Pojazd::BuildIndeks();
    ix->Numer = NumerRej();
    ix->Tytul = JoinTwo(Marka(), Model(), QStringLiteral(" "));
    return ix;
}

QString TPojazd::GetNazwaObiektu() { return SafeFormat(QStringLiteral("%s - %s %s"), {NumerRej(), Marka(), Model()}); }

QString TPojazd::GetZnacznikText() const
{
    const TDane* d = Dane();
    return JoinScalarValues({NumerRej(), Marka(), Model(), QStringLiteral("\r\n"), VIN(), QStringLiteral("\r\n"),
                             d ? d->Wizytowka(0) : QString()});
}

void TPojazd::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Pojazd::FillPlaceholders(s);
    TwoxWzorce::DodajPolaDanych(Dane(), QStringLiteral("WŁAŚCICIEL"), s);
    // A flag yields a line only when it is set, whereas pole below writes its name even with an
    // empty value. The names hold Polish letters, hence fromUtf8.
    auto tak = [&s](bool warunek, const char* nazwa) {
        if (warunek)
            s.Add(QString::fromUtf8(nazwa) + QStringLiteral("=TAK"));
    };
    auto pole = [&s](const char* nazwa, const QString& wartosc) { s.Add(QString::fromUtf8(nazwa) + QLatin1Char('=') + wartosc); };
    // Zero stands for "not given" and prints as empty text.
    auto liczba = [](int v) { return v ? QString::number(v) : QString(); };
    tak(Ciezarowy(), "CIĘŻAROWY");
    tak(Motocykl(), "MOTOCYKL");
    tak(Archiwalny(), "ARCHIWALNY");
    tak(Diesel(), "DIESEL");
    tak(Benzyna(), "BENZYNA");
    // Names a single fuel, with diesel taking precedence, unlike Paliwo(), which lists every fuel
    // set: petrol with LPG gives "benzyna" here.
    pole("PALIWO", Diesel() ? QStringLiteral("diesel") : Benzyna() ? QStringLiteral("benzyna") : QString());
    pole("NUMER-REJ", NumerRej());
    pole("MARKA", Marka());
    pole("MODEL", Model());
    pole("NADWOZIE", Nadwozie());
    pole("TYP", Typ());
    pole("WARIANT", Wariant());
    pole("VIN", VIN());
    pole("SILNIK", Silnik());
    pole("UWAGI", Uwagi());
    pole("FOTKA", Zalaczniki());
    pole("DATA-REJESTRACJI", DateTimeText(0, DataRejestracji()));
    pole("BADANIE-DO", DateTimeText(0, BadanieTechdo()));
    pole("UBEZPIECZENIE-DO", DateTimeText(0, UbezpieczenieDo()));
    pole("POJEMNOŚĆ-CCM", CcmText(PojemnoscSilnika()));
    pole("POJEMNOŚĆ-LITRY", LitresText(PojemnoscSilnika()));
    // Same value as POJEMNOŚĆ-CCM under a shorter name; MOC-SILNIKA likewise repeats
    // MOC-SILNIKA-KW.
    pole("POJEMNOŚĆ", CcmText(PojemnoscSilnika()));
    pole("ILE-OSÓB", liczba(IleOsob()));
    pole("ŁADOWNOŚĆ", liczba(LadownoscKg()));
    pole("STAN-LICZNIKA", liczba(StanLicznika()));
    pole("STAN-LICZNIKA-DATA", DateTimeText(0, StanLicznikaData()));
    pole("OSTATNI-PRZEGLĄD", DateTimeText(0, OstatniPrzeglad()));
    pole("PRZEGLĄD-DO", DateTimeText(0, PrzegladDo()));
    pole("PRZEGLĄDY-CO-MCY", liczba(PrzegladyCoMcy()));
    pole("PRZEGLĄDY-CO-KM", liczba(PrzegladyCoKM()));
    pole("ROK-PRODUKCJI", liczba(RokProdukcji()));
    pole("MOC-SILNIKA-KW", KwText(MocSilnikaKW()));
    pole("MOC-SILNIKA-KM", KmText(MocSilnikaKW()));
    pole("MOC-SILNIKA", KwText(MocSilnikaKW()));
    pole("OPIS-USZKODZEN", OpisUszkodzen());
}
