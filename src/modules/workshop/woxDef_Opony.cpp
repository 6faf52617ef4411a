/*
 * Keeps tyre storage orders and the tyres in each order's inner list, turning their stored fields
 * into names, marks, statuses, colours, print variables and labels. An order comes from the
 * constructor, from a vehicle or as the continuation of an earlier order; copying one duplicates
 * its tyres, and each duplicate points back to its new order. Printing goes through the templates
 * for the receipt and through a shared service for the labels, while editing goes through
 * OponyHooks, which has to be filled first. The orders live in the store that BazaOpon returns,
 * and the listing and the summary both walk it.
 */
#include "modules/workshop/woxDef_Opony.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxObjectList.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "core/woxUtils.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/algoTabele.h"
#include "shell/woxNumerowania.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

// The slot numbers repeat those in the header's accessors and have to agree with them: Numer is
// big string 29 in both places, for instance. A number changed on one side only would make the
// property and the accessor reach different fields. The property Rozmiar is slot 23, which the C++
// code reads as RozmiarZlecenia().
WOX_DEFINE_CLASS(T_ZlecenieOpon,
    WOX_BIG_STRING(ClassID, 30), WOX_BIG_STRING(Numer, 29), WOX_BIG_STRING(Tytulem, 28), WOX_BIG_STRING(Uwagi, 27),
    WOX_BIG_STRING(Opis, 26), WOX_BIG_STRING(EAN, 25), WOX_BIG_STRING(Lokalizacja, 24), WOX_BIG_STRING(Rozmiar, 23),
    WOX_BIG_STRING(Foto, 22),
    WOX_BIG_DATE(Data, 30), WOX_BIG_DATE(Termin, 29), WOX_BIG_DATE(Wykonano, 28),
    WOX_BIG_CURRENCY(Kwota, 30), WOX_BIG_CURRENCY(Ilosc, 29), WOX_BIG_CURRENCY(Wartosc, 28),
    WOX_BIG_BOOL(Zalatwione, 30), WOX_BIG_BOOL(Specjalne, 29),
    WOX_GENERIC_STRING(TrescKwitu, 1), WOX_GENERIC_STRING(NumerRej, 4), WOX_GENERIC_STRING(GUID_samochodu, 5),
    WOX_GENERIC_STRING(Zalaczniki, 6), WOX_GENERIC_STRING(KomuWydano, 8), WOX_GENERIC_STRING(PoprzedniNumer, 11),
    WOX_GENERIC_STRING(NumerFaktury, 12), WOX_GENERIC_CURRENCY(CenaWymiany, 1),
    WOX_GENERIC_BOOL(Wydano, 8), WOX_GENERIC_BOOL(Kontynuacja, 11), WOX_GENERIC_BOOL(Zafakturowano, 12),
    WOX_GENERIC_BOOL(Wymieniono, 13), WOX_GENERIC_DATE(DataWymiany, 1))

WOX_DEFINE_CLASS(TZlecenieOpon,
    WOX_PROP_RO(NumerRejPojazdu, NumerRejPojazdu), WOX_PROP_RO(VINsamochodu, VINsamochodu),
    WOX_PROP_RO(RodzajPojazdu, RodzajPojazdu), WOX_PROP_RO(Nazwy, Nazwy), WOX_PROP_RO(Rozmiary, Rozmiary),
    WOX_PROP_RO(Cechy, Cechy), WOX_PROP_RO(DoWydania, DoWydania), WOX_PROP_RO(Status, Status))

WOX_DEFINE_CLASS(T_Opona,
    WOX_GENERIC_STRING(Zalaczniki, 0), WOX_GENERIC_STRING(Producent, 1), WOX_GENERIC_STRING(Model, 2),
    WOX_GENERIC_STRING(DOT, 3), WOX_GENERIC_STRING(Uwagi, 4), WOX_GENERIC_STRING(RozmiarA, 5),
    WOX_GENERIC_STRING(RozmiarB, 6), WOX_GENERIC_STRING(RozmiarR, 7), WOX_GENERIC_STRING(Predkosc, 8),
    WOX_GENERIC_STRING(Nosnosc, 9), WOX_GENERIC_CURRENCY(Bieznik, 1),
    WOX_GENERIC_BOOL(Czujnik, 0), WOX_GENERIC_BOOL(Felga, 1), WOX_GENERIC_BOOL(Zimowa, 2), WOX_GENERIC_BOOL(XL, 3),
    WOX_GENERIC_BOOL(FR, 4), WOX_GENERIC_BOOL(LewaPrzod, 5), WOX_GENERIC_BOOL(PrawaPrzod, 6),
    WOX_GENERIC_BOOL(LewaTyl, 7), WOX_GENERIC_BOOL(PrawaTyl, 8), WOX_GENERIC_BOOL(Komplet4, 9),
    WOX_GENERIC_BOOL(RunOnFlat, 10))

WOX_DEFINE_CLASS(TOpona,
    WOX_PROP_RO(Nazwa, Nazwa), WOX_PROP_RO(Rozmiar, Rozmiar), WOX_PROP_RO(Cechy, Cechy), WOX_PROP_RO(Rocznik, Rocznik),
    WOX_PROP_RO(Ktora, Ktora), WOX_PROP_RO(KolorRocznika, KolorRocznika), WOX_PROP_RO(KolorBieznika, KolorBieznika),
    WOX_PROP_RO(Akcesoria, Akcesoria), WOX_PROP_RO(Zlecenie, Zlecenie))

TOponyHooks OponyHooks;

namespace {

const QString opCrlf = QStringLiteral("\r\n");
// The name has to keep matching the mask in WybierzWzorzecWydruku, and a resource of the same name
// has to exist for opZapewnijWzorzec to copy.
const QString opWzorzecKwitu = QStringLiteral("warsztat_wzorzec_opona_kwit.wox");

// Red sits in the lowest byte and blue in the third, so opZielony, made from D4, E9, D8, is the
// number 0xD8E9D4.
constexpr TColor opRgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr TColor opBialy = opRgb(0xFF, 0xFF, 0xFF);
constexpr TColor opZielony = opRgb(0xD4, 0xE9, 0xD8);
constexpr TColor opPomaranczowy = opRgb(0xFF, 0x80, 0x00);
constexpr TColor opZolty = opRgb(0xFF, 0xF0, 0xC2);
constexpr TColor opCzerwony = opRgb(0xFF, 0x00, 0x00);

// The marks of a tyre as its "Cechy" and the order's summary name them.
QStringList opZnaki(const TOpona& o)
{
    // The order of the tests is the order of the marks in a tyre's own Cechy; the order's summary
    // sorts them again in opRozne.
    QStringList z;
    if (o.XL())
        z << QStringLiteral("XL");
    if (o.FR())
        z << QStringLiteral("FR");
    if (o.Zimowa())
        z << QStringLiteral("M+S");
    if (o.RunOnFlat())
        z << QStringLiteral("ROF");
    return z;
}

// Distinct texts sorted ignoring case, each followed by End.
QString opRozne(QStringList teksty, const QString& koniec)
{
    // Empty texts go first, or they would leave a lone separator in the result.
    teksty.removeAll(QString());
    QStringList rozne;
    // Duplicates are matched with case, although the sort ignores it, so "Abc" and "ABC" both
    // stay. The separator also follows the last text: XL, M+S, XL with " · " gives "M+S · XL · ".
    for (const QString& t : teksty)
        if (!rozne.contains(t))
            rozne << t;
    std::sort(rozne.begin(), rozne.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QString s;
    for (const QString& t : rozne)
        s += t + koniec;
    return s;
}

// The program's own receipt template goes to the user's template folder unless one is there.
void opZapewnijWzorzec(const QString& nazwa)
{
    // A copy in any of the template folders is enough to stop here, so a template the user has
    // changed is not overwritten.
    for (const QString& folder : FolderyWzorcow())
        if (QFileInfo::exists(QDir(folder).filePath(nazwa)))
            return;
    QFile zrodlo(QStringLiteral(":/workshop/wzorce/") + nazwa);
    if (zrodlo.open(QIODevice::ReadOnly)) {
        // The name is appended directly to the folder, so the folder text has to end with a
        // separator. When either file cannot be opened, nothing is reported and the template is
        // just not there.
        QFile plik(FolderWzorcowUzytkownika() + nazwa);
        if (plik.open(QIODevice::WriteOnly))
            plik.write(zrodlo.readAll());
    }
}

// A zero date means no date and gives an empty text, which the order's FillPlaceholders then
// leaves out.
QString opDzien(TDateTime d) { return d ? DateTimeText(0, d) : QString(); }

} // namespace

// ---- the order ----

TZlecenieOpon::TZlecenieOpon(int mode, TwoxSimpleObject* owner) : T_ZlecenieOpon(mode, owner)
{
    // The time of day is cut off so that dates compare and subtract as whole days.
    const TDateTime dzis = std::floor(Date());
    SetData(dzis);
    SetTermin(AddMonths(6, dzis));
    // Filling in the default dates must not make an untouched new order look edited.
    SetModified(false);
}

TZlecenieOpon* TZlecenieOpon::CreateDlaPojazdu(TPojazd* pojazd)
{
    auto* z = new TZlecenieOpon();
    z->SetPojazd(pojazd);
    return z;
}

TZlecenieOpon* TZlecenieOpon::CreateKontynuacja(TZlecenieOpon* zrodlo)
{
    auto* z = new TZlecenieOpon();
    // Without a source the result is a plain new order with the default six months and no
    // continuation mark.
    if (!zrodlo)
        return z;
    z->CopyDaneFrom(zrodlo);
    const TDateTime dzis = std::floor(Date());
    z->SetData(dzis);
    // The storage length is taken from the source's own dates, as z already has today's date after
    // the copy. A source accepted on day 100 with its term on day 280 and continued on day 500
    // gets day 680. A source without a term gives an order without one.
    z->SetTermin(zrodlo->Termin() ? zrodlo->Termin() - zrodlo->Data() + dzis : 0);
    z->SetWykonano(0);
    // A new season's order is a record of its own: it is not released, not exchanged and not
    // invoiced yet, takes its own number on "Gotowe" and names the order it continues.
    z->SetNumer(QString());
    z->SetWydano(false);
    z->SetKomuWydano(QString());
    z->SetWymieniono(false);
    z->SetDataWymiany(0);
    z->SetCenaWymiany(Currency());
    z->SetZafakturowano(false);
    z->SetNumerFaktury(QString());
    z->SetKontynuacja(true);
    // Read from the source, because the number of z was cleared above.
    z->SetPoprzedniNumer(zrodlo->Numer());
    return z;
}

QList<TZlecenieOpon*> TZlecenieOpon::Wszystkie()
{
    QList<TZlecenieOpon*> wynik;
    TBazaX1* b = BazaOpon();
    // The cast passes over records of other classes. The list holds pointers to the store's own
    // records, not copies, so a change made through it changes the store.
    for (int i = 0; i < b->Count(); ++i)
        if (auto* z = dynamic_cast<TZlecenieOpon*>(b->GetItem(i)); z && !z->GetUsuniety())
            wynik << z;
    return wynik;
}

// The const_cast is needed only because GetOdbiorca is not const. The result is null when the
// recipient is not a TDane.
TDane* TZlecenieOpon::Dane() const { return dynamic_cast<TDane*>(const_cast<TZlecenieOpon*>(this)->GetOdbiorca()); }

int TZlecenieOpon::IleOpon() const { return Lista() ? Lista()->Count() : 0; }

// Null without a list or when the entry is not a tyre, which is why the loops over IleOpon() test
// each result.
TOpona* TZlecenieOpon::Opona(int i) const { return Lista() ? dynamic_cast<TOpona*>(Lista()->GetItem(i)) : nullptr; }

// The vehicle is looked up by its GUID on each call, so the order holds no pointer that could go
// stale.
TPojazd* TZlecenieOpon::GetPojazd() const { return TPojazd::ZnajdzPojazd(GUID_samochodu()); }

void TZlecenieOpon::SetPojazd(TPojazd* p)
{
    if (!p) {
        // Only the link is dropped; the customer and the registration number already written in
        // the order stay.
        SetGUID_samochodu(QString());
        return;
    }
    SetGUID_samochodu(p->sGUID());
    // The vehicle fills in only what the order lacks. With a customer or a registration number
    // already present, choosing another vehicle changes the link but leaves those as they were.
    if (IsDaneEmpty(Dane()) && p->Dane())
        Dane()->AssignFrom(*p->Dane());
    if (NumerRej().isEmpty())
        SetNumerRej(p->NumerRej());
}

void TZlecenieOpon::DrukujEtykiety()
{
    // A label that returns false does not stop the ones after it.
    for (int i = 0; i < IleOpon(); ++i)
        if (TOpona* o = Opona(i))
            o->DrukujEtykieteOpony();
}

QString TZlecenieOpon::NumerRejPojazdu() const
{
    // This is the linked vehicle's current number, which can differ from NumerRej(), the text kept
    // in the order itself.
    TPojazd* p = GetPojazd();
    return p ? p->NumerRej() : QString();
}

QString TZlecenieOpon::VINsamochodu() const
{
    TPojazd* p = GetPojazd();
    return p ? p->VIN() : QString();
}

QString TZlecenieOpon::RodzajPojazdu() const
{
    TPojazd* p = GetPojazd();
    return p ? JoinValues(QStringLiteral(", "), {p->Rodzaj(), p->Paliwo(), p->Skrzynia()}) : QString();
}

QString TZlecenieOpon::Nazwy() const
{
    // Four tyres of the same make and model give one line, since opRozne drops the repeats.
    QStringList t;
    for (int i = 0; i < IleOpon(); ++i)
        if (TOpona* o = Opona(i))
            t << o->Nazwa();
    return opRozne(t, QStringLiteral("\n"));
}

QString TZlecenieOpon::Rozmiary() const
{
    QStringList t;
    for (int i = 0; i < IleOpon(); ++i)
        if (TOpona* o = Opona(i))
            t << o->Rozmiar();
    return opRozne(t, QStringLiteral("\n"));
}

QString TZlecenieOpon::Cechy() const
{
    QStringList t;
    for (int i = 0; i < IleOpon(); ++i)
        if (TOpona* o = Opona(i))
            t << opZnaki(*o);
    return opRozne(t, QStringLiteral(" · "));
}

bool TZlecenieOpon::DoWydania() const
{
    // A released order is never due. Otherwise the term day itself still counts as storage and the
    // order falls due the day after; an order without a term is due at once. PodsumowanieOpon
    // repeats this rule for a given day, so the two have to change together.
    if (Wydano())
        return false;
    return !Termin() || std::floor(Date()) > std::floor(Termin());
}

QString TZlecenieOpon::Status() const
{
    if (Wydano())
        return QStringLiteral("wydano");
    return DoWydania() ? QStringLiteral("do wydania") : QStringLiteral("otwarte");
}

void TZlecenieOpon::CopyDaneFrom(TWoxBaseObject* source)
{
    // The lock has to be released on both paths, so an exception is caught, the order unlocked and
    // the exception passed on.
    Lock();
    try {
        T_ZlecenieOpon::CopyDaneFrom(source);
        if (auto* z = dynamic_cast<TZlecenieOpon*>(source))
            for (int i = 0; i < z->IleOpon(); ++i)
                if (TOpona* o = z->Opona(i))
                    Lista()->Add(TOpona::CreateDlaZlecenia(o, this, this));
        const TDateTime dzis = std::floor(Date());
        // The term moves by as many days as the acceptance date does, keeping the storage length.
        // It has to be worked out before SetData, which overwrites the old date it is measured
        // from. A missing date, or a term not after it, leaves the term unchanged.
        if (Data() && Data() < Termin())
            SetTermin(Termin() - Data() + dzis);
        SetData(dzis);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    SetModified(true);
}

TIndeks* TZlecenieOpon::BuildIndeks()
{
    TIndeks* ix = T_ZlecenieOpon::BuildIndeks();
    ix->Kwota = Kwota();
    ix->Data = Data();
    ix->Termin = Termin();
    ix->Numer = Numer();
    // The title comes from the tyres and not from a field of the order, so it changes when the
    // tyres do.
    ix->Tytul = JoinTwo(Nazwy(), Cechy(), QStringLiteral(" "));
    return ix;
}

void TZlecenieOpon::FillPlaceholders(TCustomWoxStrings& s)
{
    T_ZlecenieOpon::FillPlaceholders(s);
    // the workshop's own company once more, under its own name
    if (WspolneUslugi().WlasnaFirma)
        TwoxWzorce::DodajPolaDanych(dynamic_cast<const TDane*>(WspolneUslugi().WlasnaFirma()), QStringLiteral("WARSZTAT"), s);
    // An empty value adds no line at all, so a template sees such a variable as absent and not as
    // blank.
    auto pole = [&s](const QString& nazwa, const QString& wartosc) {
        if (!wartosc.isEmpty())
            s.Add(nazwa + QLatin1Char('=') + wartosc);
    };
    // A flag is written as TAK when set and is left out when not.
    auto tak = [&](const QString& nazwa, bool w) { pole(nazwa, w ? QStringLiteral("TAK") : QString()); };
    pole(QStringLiteral("NUMER"), Numer());
    // Tytulem, Ilosc and Wartosc are each given twice, with and without Polish letters, so that a
    // template may use either spelling.
    pole(QStringLiteral("TYTUŁEM"), Tytulem());
    pole(QStringLiteral("TYTULEM"), Tytulem());
    pole(QStringLiteral("UWAGI"), Uwagi());
    pole(QStringLiteral("OPIS"), Opis());
    pole(QStringLiteral("EAN"), EAN());
    pole(QStringLiteral("LOKALIZACJA"), Lokalizacja());
    // This is the size typed into the order, not the sizes collected from its tyres by Rozmiary().
    pole(QStringLiteral("ROZMIAR"), RozmiarZlecenia());
    pole(QStringLiteral("DATA"), opDzien(Data()));
    pole(QStringLiteral("TERMIN"), opDzien(Termin()));
    pole(QStringLiteral("WYKONANO"), opDzien(Wykonano()));
    pole(QStringLiteral("KWOTA"), ZlotyText(false, Kwota()));
    // A zero quantity becomes an empty text so that both of its variables are left out.
    const QString ilosc = Ilosc().isZero() ? QString() : NumberText(2, false, QChar(), Ilosc().toDouble());
    pole(QStringLiteral("ILOŚĆ"), ilosc);
    pole(QStringLiteral("ILOSC"), ilosc);
    pole(QStringLiteral("WARTOŚĆ"), ZlotyText(false, Wartosc()));
    pole(QStringLiteral("WARTOSC"), ZlotyText(false, Wartosc()));
    tak(QStringLiteral("ZAŁATWIONE"), Zalatwione());
    tak(QStringLiteral("SPECJALNE"), Specjalne());
    pole(QStringLiteral("TRESC-KWITU"), TrescKwitu());
    pole(QStringLiteral("NUMER-REJ"), NumerRej());
    pole(QStringLiteral("KOMU-WYDANO"), KomuWydano());
    pole(QStringLiteral("POPRZEDNI-NUMER"), PoprzedniNumer());
    pole(QStringLiteral("NUMER-FAKTURY"), NumerFaktury());
    pole(QStringLiteral("CENA-WYMIANY"), ZlotyText(true, CenaWymiany()));
    tak(QStringLiteral("WYDANO"), Wydano());
    tak(QStringLiteral("KONTYNUACJA"), Kontynuacja());
    tak(QStringLiteral("ZAFAKTUROWANO"), Zafakturowano());
    tak(QStringLiteral("WYMIENIONO"), Wymieniono());
    pole(QStringLiteral("DATA-WYMIANY"), opDzien(DataWymiany()));
}

QString TZlecenieOpon::PrzetworzTekst(const QString& text)
{
    // The inherited pass handles the order's own text first; the OPONKA rows are then filled in
    // its result, with the tyres in list order.
    QString t = T_ZlecenieOpon::PrzetworzTekst(text);
    QList<TWoxBaseObject*> opony;
    for (int i = 0; i < IleOpon(); ++i)
        if (TOpona* o = Opona(i))
            opony << o;
    TwoxWzorce::WypelnijWierszeListy(QStringLiteral("OPONKA"), t, opony);
    return t;
}

bool TZlecenieOpon::EdytujProsto()
{
    if (!OponyHooks.EdytujZlecenie)
        FunkcjaNiedostepna(QStringLiteral("Komplet opon"));
    return OponyHooks.EdytujZlecenie(*this);
}

bool TZlecenieOpon::WybierzWzorzecWydruku()
{
    // The shipped template has to be in place before the search by mask, or a user without any
    // variant would have nothing to choose.
    opZapewnijWzorzec(opWzorzecKwitu);
    // the user may keep variants of their own beside the shipped receipt
    return DrukujZWzorca(QStringLiteral("warsztat_wzorzec_opona_kwit*.wox"));
}

TNumerowanie* TZlecenieOpon::GetNumerowanie()
{
    return NumerowanieWgRegID(QStringLiteral("Opona"));
}

QString TZlecenieOpon::GetNazwaObiektu()
{
    return JoinScalarValues({QStringLiteral("Opony"), Numer(), NumerRej()});
}

QString TZlecenieOpon::GetZnacznikText() const
{
    return JoinScalarValues({Numer(), NumerRej(), SafeDaneNazwa(Dane()), Status()});
}

// ---- the tyre ----

TOpona* TOpona::CreateDlaZlecenia(TOpona* zrodlo, TZlecenieOpon* zlecenie, TwoxSimpleObject* owner)
{
    // The tyre is not put into the order's list here; the caller adds it, as CopyDaneFrom does.
    // Until then TekstEtykiety refuses it, even though its order is known.
    auto* o = new TOpona(0, owner);
    o->SetZlecenie(zlecenie);
    if (zrodlo) {
        o->CopyDaneFrom(zrodlo);
        // A fresh copy starts as unedited, although copying wrote its fields.
        o->SetModified(false);
    }
    return o;
}

TZlecenieOpon* TOpona::Zlecenie() const
{
    // The explicit pointer wins because it is known even before the tyre is in a list. The pointer
    // is not owned. The result is null when none of the three ways leads to an order, so callers
    // have to test it.
    if (zlecenie_)
        return zlecenie_;
    if (auto* z = dynamic_cast<TZlecenieOpon*>(Owner()))
        return z;
    return ParentList() ? dynamic_cast<TZlecenieOpon*>(ParentList()->OwnerObject()) : nullptr;
}

QString TOpona::Nazwa() const { return JoinScalarValues({Producent(), Model()}); }

QString TOpona::Rozmiar() const
{
    // The parts 205, 55 and 16 give "205/55R16".
    return RozmiarA() + QLatin1Char('/') + RozmiarB() + QLatin1Char('R') + RozmiarR();
}

QString TOpona::Cechy() const
{
    // Load index and speed rating come before the marks: 91, H, XL and winter give "91 · H · XL ·
    // M+S".
    WoxValues v {Nosnosc(), Predkosc()};
    for (const QString& z : opZnaki(*this))
        v << z;
    return JoinValues(QStringLiteral(" · "), v);
}

int TOpona::Rocznik() const { return RocznikDOT(DOT()); }

QString TOpona::Ktora() const
{
    // The first flag set wins, in the order front left, front right, rear left, rear right; a tyre
    // with none of them has an empty position.
    if (LewaPrzod())
        return QStringLiteral("LP");
    if (PrawaPrzod())
        return QStringLiteral("PP");
    if (LewaTyl())
        return QStringLiteral("LT");
    if (PrawaTyl())
        return QStringLiteral("PT");
    return QString();
}

TColor TOpona::KolorRocznika() const { return KolorRocznikaOpony(Rocznik(), YearOfDate(Date()), Zimowa()); }
TColor TOpona::KolorBieznika() const { return KolorBieznikaOpony(Bieznik(), Zimowa()); }

QString TOpona::Akcesoria() const
{
    QStringList a;
    if (Felga())
        a << QStringLiteral("felga");
    if (Czujnik())
        a << QStringLiteral("czujnik");
    return a.join(QStringLiteral(", "));
}

QString TOpona::TekstEtykiety() const
{
    TZlecenieOpon* z = Zlecenie();
    // The tyre has to be found in its order's list, not merely know the order. The lines below use
    // z without another test, so they rely on this call not returning.
    if (!z || !z->Lista() || z->Lista()->IndexOf(const_cast<TOpona*>(this)) < 0)
        MsgErrorAbortJoin({QStringLiteral("Nie ma danych zlecenia do tej opony!"), opCrlf,
                           QStringLiteral("Wydrukowanie etykiet nie jest możliwe.")});
    const TDane* d = z->Dane();
    // The line breaks are written even when a value is empty, so an order without customer data
    // keeps the same layout with blank lines at the end.
    return QStringLiteral("<E EAN128=") + z->EAN() + QStringLiteral(">") + QStringLiteral("<br>") + z->Numer()
           + QLatin1Char(' ') + z->EAN() + QStringLiteral("<br>") + QStringLiteral("<titlefont>") + z->NumerRej()
           + QLatin1Char(' ') + Ktora() + QStringLiteral("</font>") + QStringLiteral("<br>")
           + JoinScalarValues({Producent(), Model(), Rozmiar()}) + QStringLiteral("<br>") + SafeDaneNazwa(d)
           + QStringLiteral("<br>") + (d ? AdresWLiniach(*d, 0) : QString()) + QStringLiteral("<br>")
           + (d ? TelefonyDanych(*d) : QString());
}

bool TOpona::DrukujEtykieteOpony()
{
    // The text is built first because that also checks the order; z may be used below without a
    // test only because of it.
    const QString tekst = TekstEtykiety();
    TZlecenieOpon* z = Zlecenie();
    if (!WspolneUslugi().DrukujEtykiete)
        FunkcjaNiedostepna(QStringLiteral("Drukuj etykietę"));
    return WspolneUslugi().DrukujEtykiete(tekst, z->EAN(), z->NumerRej());
}

void TOpona::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Opona::FillPlaceholders(s);
    s.Add(QStringLiteral("POZYCJA=") + Ktora());
    s.Add(QStringLiteral("ROZMIAR=") + Rozmiar());
    s.Add(QStringLiteral("NAZWA=") + Nazwa());
    s.Add(QStringLiteral("DOT=") + DOT());
    // Year 0 stands for an unknown year and is printed as blank.
    s.Add(QStringLiteral("ROCZNIK=") + (Rocznik() ? QString::number(Rocznik()) : QString()));
    // A zero depth means not measured and adds no line. The other variables here are added even
    // when empty, unlike those of the order.
    if (!Bieznik().isZero())
        s.Add(QStringLiteral("BIEZNIK=") + NumberText(2, false, QChar(), Bieznik().toDouble()) + QStringLiteral("mm"));
    s.Add(QStringLiteral("AKCESORIA=") + Akcesoria());
    s.Add(QStringLiteral("UWAGI=") + Uwagi());
}

void TOpona::DodajZmienneZPrefiksem(TCustomWoxStrings& s, const QString& p)
{
    // The same variables as in FillPlaceholders, each under the prefix: with the prefix P the
    // position is "P-POZYCJA". A new variable has to be added in both methods.
    s.Add(p + QStringLiteral("-POZYCJA=") + Ktora());
    s.Add(p + QStringLiteral("-ROZMIAR=") + Rozmiar());
    s.Add(p + QStringLiteral("-NAZWA=") + Nazwa());
    s.Add(p + QStringLiteral("-DOT=") + DOT());
    s.Add(p + QStringLiteral("-ROCZNIK=") + (Rocznik() ? QString::number(Rocznik()) : QString()));
    // Here an unmeasured depth still gets its line, with an empty value, so the prefixed set has
    // the same names for each tyre.
    s.Add(p + QStringLiteral("-BIEZNIK=")
          + (Bieznik().isZero() ? QString() : NumberText(2, false, QChar(), Bieznik().toDouble()) + QStringLiteral("mm")));
    s.Add(p + QStringLiteral("-AKCESORIA=") + Akcesoria());
    s.Add(p + QStringLiteral("-UWAGI=") + Uwagi());
}

bool TOpona::EdytujProsto()
{
    if (!OponyHooks.EdytujOpone)
        FunkcjaNiedostepna(QStringLiteral("Dane opony"));
    return OponyHooks.EdytujOpone(*this);
}

QString TOpona::GetZnacznikText() const { return JoinScalarValues({Ktora(), Rozmiar(), Nazwa()}); }

TColor KolorRocznikaOpony(int rok, int biezacy, bool zimowa)
{
    // An unknown year and a year later than the current one both stay white, that is ungraded.
    if (rok == 0)
        return opBialy;
    const int wiek = biezacy - rok;
    if (wiek < 0)
        return opBialy;
    // Winter tyres age faster: green below 3 years and orange above 7, against 5 and 10 for the
    // others. A tyre from 2020 seen in 2024 is 4 years old, so it is yellow as a winter tyre and
    // green otherwise. The limits themselves, 3 and 7 or 5 and 10, are yellow.
    if (wiek < (zimowa ? 3 : 5))
        return opZielony;
    if (wiek > (zimowa ? 7 : 10))
        return opPomaranczowy;
    return opZolty;
}

TColor KolorBieznikaOpony(Currency bieznik, bool zimowa)
{
    // Zero means no measurement, so it must be caught before the lower limits, which would show it
    // as red.
    if (bieznik.isZero())
        return opBialy;
    if (bieznik > Currency::fromInt(6))
        return opZielony;
    // Red has to be tested before orange, because each depth below this limit is also below the
    // orange one. A depth of 3.5 is orange on a winter tyre and yellow on another, and exactly 6
    // is still yellow.
    if (bieznik < Currency::fromUnits(16000))
        return opCzerwony;
    if (bieznik < Currency::fromInt(zimowa ? 4 : 3))
        return opPomaranczowy;
    return opZolty;
}

TBazaX1* BazaOpon()
{
    // The store is looked up on each call and made only when it is not found, so no pointer to it
    // is kept here.
    TBazaX1* b = BazaX1WgNumeru(BazaOponNumer);
    if (!b)
        b = TBazaX1::Create(BazaOponNumer, nullptr, false, NazwaPlikuBazy(BazaOponNumer));
    return b;
}

void ZarejestrujOpony()
{
    // The order's class id stands for both classes, so a repeated call registers nothing twice.
    // Only the order is tied to the store and the receipt template; tyres are kept inside their
    // order and get no store of their own.
    if (!FindClassById(ZlecenieOponClassId)) {
        ZarejestrujKlaseZWzorcami(TZlecenieOpon::StaticClass(), ZlecenieOponClassId, StoreSetOf({BazaOponNumer}),
                                  {opWzorzecKwitu});
        ZarejestrujKlase(TOpona::StaticClass(), OponaClassId, 0);
    }
}

QString PodsumowanieOpon(TDateTime dzis)
{
    int otwarte = 0, doWydania = 0, sztuk = 0;
    for (TZlecenieOpon* z : TZlecenieOpon::Wszystkie()) {
        if (z->Wydano())
            continue;
        // The rule of DoWydania() is written out here because the day comes from the caller and
        // not from the clock.
        const bool termin = !z->Termin() || std::floor(dzis) > std::floor(z->Termin());
        ++(termin ? doWydania : otwarte);
        // Tyres of open and of due orders both count, as they are still in storage. One open and
        // one due order with 4 tyres each, beside a released one, give 1, 1 and 8.
        sztuk += z->IleOpon();
    }
    return QStringLiteral("otwartych zleceń: %1 · do wydania: %2 · sztuk w przechowaniu: %3")
        .arg(otwarte)
        .arg(doWydania)
        .arg(sztuk);
}
