/*
 * Builds postal books out of letters and parcels and turns an item into print variables, label
 * data and courier file lines. An item linked to an invoice or a correspondence entry copies the
 * recipient, number and description, and keeps the GUID by which the document is found again in
 * its store. The book's totals and print variables are computed from its items on demand, not
 * stored. Windows, dialogs and printouts go through PocztaHooks, which has to be filled before
 * those methods are used. A courier export runs the dialog, builds a line from its answers and
 * appends it to a day file.
 */
#include "modules/office/wox_dm_Poczta.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxIni.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "printing/woxPolaWzorca.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"

#include <QDate>
#include <algorithm>

// The numbers are slots counted separately for strings, dates, currencies and booleans, so Numer,
// Data and Wyslana can all be 0. They must stay equal to the slots used by the accessors in the
// header, or a property would show another field's value.
WOX_DEFINE_CLASS(T_Zbiorowka,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(Dopisek, 1),
    WOX_GENERIC_STRING(Uwagi, 4),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_BOOL(Wyslana, 0),
    WOX_GENERIC_BOOL(_Paczki, 1))
WOX_DEFINE_CLASS(TZbiorowka,
    WOX_PROP_RO(Suma, Suma),
    WOX_PROP_RO(SumaOplat, SumaOplat),
    WOX_PROP_RO(SumaWagi, SumaWagi),
    WOX_PROP_RO(ListaNumerowR, ListaNumerowR))
WOX_DEFINE_CLASS(T_PozycjaZbiorowki,
    WOX_GENERIC_STRING(NumerR, 0),
    WOX_GENERIC_STRING(NrTransakcji, 1),
    WOX_GENERIC_STRING(OpisPozycji, 2),
    WOX_GENERIC_STRING(Taryfa, 3),
    WOX_GENERIC_STRING(Operator, 4),
    WOX_GENERIC_STRING(Produkt, 5),
    WOX_GENERIC_STRING(SML, 7),
    WOX_GENERIC_STRING(GUID_Faktury, 8),
    WOX_GENERIC_STRING(GUID_Korespondencji, 9),
    WOX_GENERIC_CURRENCY(Wartosc, 0),
    WOX_GENERIC_CURRENCY(Oplata, 2),
    WOX_GENERIC_CURRENCY(_Waga, 4),
    WOX_GENERIC_BOOL(Pobranie, 1),
    WOX_GENERIC_BOOL(Priorytet, 2),
    WOX_GENERIC_BOOL(Paczka, 3),
    WOX_GENERIC_BOOL(ZPO, 4),
    WOX_GENERIC_BOOL(GabarytB, 6))
WOX_DEFINE_CLASS(TPozycjaZbiorowki,
    WOX_PROP(Waga, Waga, SetWaga),
    WOX_PROP(ListPolecony, ListPolecony, SetListPolecony),
    WOX_PROP_RO(Rodzaj, Rodzaj),
    WOX_PROP_RO(NazwaTypuPrzesylki, NazwaTypuPrzesylki),
    WOX_PROP_RO(Suma, Suma),
    WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_PROP_RO(NumerKorespondencji, NumerKorespondencji),
    WOX_DATE_RO(DataKorespondencji, DataKorespondencji))

TPocztaHooks PocztaHooks;

namespace {

const QString zbCrLf = QStringLiteral("\r\n");

// A date of 0 means no date and gives an empty text, here and in zbDzienSlownie.
QString zbDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }
QString zbDzienSlownie(TDateTime d) { return d == 0 ? QString() : DayMonthYearText(d).toLower(); }

// A spreadsheet opening a courier file takes a cell that starts with = + - @ (or a tab) for a
// formula: such a text gets a leading apostrophe and stays text. A number or a phone number
// ("+48 601 000 000", "-1,5") computes nothing and is left as the courier's import reads it.
QString zbBezFormuly(const QString& v)
{
    // Leading blanks are looked past, so "  =A1" is caught as well; the apostrophe then goes
    // before the blanks, giving "'  =A1".
    qsizetype i = 0;
    while (i < v.size() && v.at(i) == QLatin1Char(' '))
        ++i;
    if (i == v.size())
        return v;
    const QChar c = v.at(i);
    // After a sign the whole rest is tested: "-1,5" holds digits and number punctuation and stays
    // as it is, while "-A1" has a letter and becomes "'-A1".
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
        bool liczba = true;
        for (qsizetype j = i; j < v.size() && liczba; ++j)
            liczba = v.at(j).isDigit() || QStringLiteral(" +-()/.,").contains(v.at(j));
        if (liczba)
            return v;
    } else if (c != QLatin1Char('=') && c != QLatin1Char('@') && c != QLatin1Char('\t')) {
        return v;
    }
    return QLatin1Char('\'') + v;
}

// A value of the GLS line: the field separator and line breaks would shift the fields.
QString zbPoleGLS(const QString& v)
{
    // The order matters. "\r\n" goes first so that a Windows line break becomes one blank, not
    // two, and the formula test comes last because removing a separator can bring a new character
    // to the front: "^=1" becomes "=1" and then "'=1".
    QString s = v;
    s.remove(QLatin1Char('^'));
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return zbBezFormuly(s);
}

// A quoted value of the UPS line: quotes doubled, line breaks dropped.
QString zbPoleUPS(const QString& v)
{
    // The apostrophe is added before the outer quotes, so it lands inside the field. Doubling the
    // quotes comes before wrapping, or the wrapping pair would be doubled too: a"b ends as "a""b".
    QString s = v;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    s = zbBezFormuly(s);
    s.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Polish letters made plain, only letters, digits and blanks, at most n characters.
QString zbTekstCSV(const QString& v, int n) { return OnlyAlnumSpace(StripPolishLetters(v)).left(n); }

// Street, town and postcode fall back one by one: an empty shipping field is replaced by the main
// address field even when the other shipping fields are filled in.
QString zbUlica(const TDane& d) { return d.AdresWysylki().isEmpty() ? d.Adres() : d.AdresWysylki(); }
QString zbMiasto(const TDane& d) { return d.MiastoWysylki().isEmpty() ? d.Miasto() : d.MiastoWysylki(); }
QString zbKod(const TDane& d) { return d.KodWysylki().isEmpty() ? d.Kod() : d.KodWysylki(); }
// The mobile number goes first, the other phone is used when there is none.
QString zbTelefon(const TDane& d) { return d.komorka().isEmpty() ? d.telefon() : d.komorka(); }

} // namespace

// ---- Book ----

TZbiorowka::TZbiorowka(int mode, TwoxSimpleObject* owner) : T_Zbiorowka(mode, owner)
{
    // The lists have to exist before anything asks for items, as IlePozycji uses pozycje_ without
    // a check. The modified flag is cleared last, so that the default date does not make a new
    // book look edited.
    pozycje_ = new TwoxInnerList(this);
    druga_ = new TwoxInnerList(this);
    SetData(Date());
    SetModified(false);
}

TZbiorowka::~TZbiorowka()
{
    // The book owns both lists and their contents: the items are freed first, then the list object
    // itself.
    for (TWoxList* l : {pozycje_, druga_})
        if (l) {
            l->FreeAll();
            delete l;
        }
}

int TZbiorowka::IlePozycji() const { return pozycje_->Count(); }

// Gives null for an entry that is not a TPozycjaZbiorowki, which is why the loops over the items
// test the pointer.
TPozycjaZbiorowki* TZbiorowka::Pozycja(int i) const { return dynamic_cast<TPozycjaZbiorowki*>(pozycje_->GetItem(i)); }

int TZbiorowka::NumerPozycji(const TPozycjaZbiorowki* p) const
{
    // The + 1 turns a zero-based index into a place from 1 and a miss of -1 into 0. The const_cast
    // is there for the signature of IndexOf; the item is not changed.
    return pozycje_->IndexOf(const_cast<TPozycjaZbiorowki*>(p)) + 1;
}

Currency TZbiorowka::Suma() const
{
    // An item's Suma is its Oplata, so this total equals SumaOplat as long as that definition
    // stands.
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (const auto* p = Pozycja(i))
            s += p->Suma();
    return s;
}

Currency TZbiorowka::SumaOplat() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (const auto* p = Pozycja(i))
            s += p->Oplata();
    return s;
}

Currency TZbiorowka::SumaWagi() const
{
    // Adds the weights already rounded by Waga(), not the exact _Waga values: two items of 10.4
    // give 10 + 10 = 20. The cast to qint64 comes before the multiplication so that the scaled
    // value does not overflow an int.
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (const auto* p = Pozycja(i))
            s += Currency::fromUnits(qint64(p->Waga()) * Currency::Scale);
    return s;
}

QString TZbiorowka::ListaNumerowR() const
{
    // Items without an R number are left out, and a book with none gives an empty text.
    QStringList numery;
    for (int i = 0; i < IlePozycji(); ++i)
        if (const auto* p = Pozycja(i); p && !p->NumerR().isEmpty())
            numery << p->NumerR();
    if (numery.isEmpty())
        return {};
    // Sorted as text, so the first and last entries are the ends of the range. Gaps between them
    // are not shown, and a single number appears on both sides of "od ... do ...".
    std::sort(numery.begin(), numery.end());
    return PluralText(int(numery.size()), QStringLiteral("numer R"), QStringLiteral("mumery R"), QStringLiteral("numerów R"))
           + QStringLiteral(" od ") + NumerRCzytelny(numery.first()) + QStringLiteral(" do ") + NumerRCzytelny(numery.last());
}

void TZbiorowka::SaveToStream(TwoxStream& stream) const
{
    // The order in the stream is the fields, pozycje_, then druga_. LoadFromStream reads them in
    // the same order, so a change here needs the same change there.
    T_Zbiorowka::SaveToStream(stream);
    pozycje_->SaveToStream(stream);
    druga_->SaveToStream(stream);
}

void TZbiorowka::LoadFromStream(TwoxStream& stream)
{
    T_Zbiorowka::LoadFromStream(stream);
    const QString nazwa = ClassName();
    WczytajListeWewnetrzna(pozycje_, stream, this, nazwa);
    WczytajListeWewnetrzna(druga_, stream, this, nazwa);
}

TIndeks* TZbiorowka::BuildIndeks()
{
    TIndeks* ix = T_Zbiorowka::BuildIndeks();
    ix->Data = Data();
    ix->Numer = Numer();
    return ix;
}

QString TZbiorowka::GetZnacznikText() const
{
    // With no R numbers the text would end in a bare line break; trimmed() takes it off.
    return JoinScalarValues({QStringLiteral("Zbiorówka"), Numer(), QStringLiteral("z dnia"), zbDzienSlownie(Data()),
                             QString(zbCrLf + ListaNumerowR())}).trimmed();
}

QString TZbiorowka::GetNazwaObiektu()
{
    return QStringLiteral("Zbiorówka %1 z dnia %2").arg(Numer(), zbDzien(Data()));
}

bool TZbiorowka::EdytujProsto()
{
    // FunkcjaNiedostepna is relied on not to return: calling an empty std::function on the next
    // line would throw std::bad_function_call. The other hook calls follow the same pattern.
    if (!PocztaHooks.OknoZbiorowki)
        FunkcjaNiedostepna(QStringLiteral("Zbiorówka"));
    return PocztaHooks.OknoZbiorowki(*this);
}

// The mask offers the user's variants of the book beside the stock template.
bool TZbiorowka::WybierzWzorzecWydruku() { return DrukujZWzorca(QStringLiteral("wzorzec_zbiorowka_pocztowa*.wox")); }

TNumerowanie* TZbiorowka::GetNumerowanie()
{
    // The numbering registered under this name wins; the base class numbering is the fallback.
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("Zbiorówka pocztowa")))
        return n;
    return T_Zbiorowka::GetNumerowanie();
}

void TZbiorowka::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_Zbiorowka::FillPlaceholders(strings);
    auto dodaj = [&](const QString& klucz, const QString& w) { strings.Add(klucz + QLatin1Char('=') + w); };
    // The sender is the default user; without one a null goes to DodajPolaDanych in place of the
    // data.
    TUzytkownik* u = DomyslnyUzytkownik();
    TwoxWzorce::DodajPolaDanych(u ? u->Dane() : nullptr, QStringLiteral("NADAWCA"), strings);
    dodaj(QStringLiteral("NUMER"), Numer());
    dodaj(QStringLiteral("DOPISEK"), Dopisek());
    dodaj(QStringLiteral("UWAGI"), Uwagi());
    dodaj(QStringLiteral("DATA"), zbDzienSlownie(Data()));
    // The key is added just for a sent book; for an unsent one it is absent, not empty.
    if (Wyslana())
        dodaj(QStringLiteral("WYSŁANA"), QStringLiteral("TAK"));
    dodaj(QStringLiteral("SUMA"), MoneyTextNZ(true, Suma()));
    dodaj(QStringLiteral("SUMA-OPŁAT"), MoneyTextNZ(true, SumaOplat()));
    dodaj(QStringLiteral("SUMA-WAGI"), WeightText(SumaWagi()));
    dodaj(QStringLiteral("NUMERY-R"), ListaNumerowR());
    dodaj(QStringLiteral("NADAWCA-UMOWA"), OpcjaTekst(195));
    // An empty book prints a blank here, not 0.
    dodaj(QStringLiteral("RAZEM"), IlePozycji() > 0 ? QString::number(IlePozycji()) : QString());
    // Item keys are numbered from 1, and the item's own part begins with a hyphen, so the first
    // recipient ends up under POZ-1-ADRESAT.
    for (int i = 0; i < IlePozycji(); ++i)
        if (TPozycjaZbiorowki* p = Pozycja(i))
            p->DodajZmienneZPrefiksem(strings, QStringLiteral("POZ-") + QString::number(i + 1));
}

QString TZbiorowka::PrzetworzTekst(const QString& text)
{
    QString t = text;
    // The item pointers are only borrowed for the filling of the POZ rows; the book goes on owning
    // them.
    QList<TWoxBaseObject*> lista;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TPozycjaZbiorowki* p = Pozycja(i))
            lista << p;
    TwoxWzorce::WypelnijWierszeListy(QStringLiteral("POZ"), t, lista);
    return t;
}

int TZbiorowka::ZbiorowkiDoWyboru(TwoxObjectList& lista, bool tylkoNiewyslane, TDateTime od, TDateTime do_)
{
    TBazaX1* b = BazaZbiorowek();
    b->WczytajJesliTrzeba();
    // The bounds and the book's date are cut to whole days, so a time of day does not matter: with
    // an upper bound of 45000 a book dated 45000.6 still counts as day 45000 and is taken.
    const int dOd = int(std::floor(od));
    const int dDo = int(std::floor(do_));
    for (int i = 0; i < b->Count(); ++i) {
        auto* z = dynamic_cast<TZbiorowka*>(b->GetItem(i));
        // Deleted books are skipped whatever the flag says.
        if (!z || z->GetUsuniety() || (tylkoNiewyslane && z->Wyslana()))
            continue;
        const int d = int(std::floor(z->Data()));
        if ((od != 0 && d < dOd) || (do_ != 0 && d > dDo))
            continue;
        // The list receives the store's own objects, not copies, so editing a chosen book edits
        // the one in the store.
        lista.Add(z);
    }
    lista.SortByKind(0, 0);
    // Counts the whole list, including entries the caller had put there before the call.
    return lista.Count();
}

// ---- Item ----

TPozycjaZbiorowki::TPozycjaZbiorowki(int mode, TwoxSimpleObject* owner) : T_PozycjaZbiorowki(mode, owner)
{
    // A new item starts with a weight of 10; clearing the flag afterwards keeps this default from
    // counting as a user's change.
    SetWaga(10);
    SetModified(false);
}

// Null when the base class's recipient is not a TDane. Code that writes texts checks for that or
// passes the pointer to a helper.
TDane* TPozycjaZbiorowki::Adresat() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TPozycjaZbiorowki::Adresat() const { return const_cast<TPozycjaZbiorowki*>(this)->Adresat(); }

int TPozycjaZbiorowki::Waga() const { return int(RoundHalfUp(_Waga())); }

void TPozycjaZbiorowki::SetWaga(int v) { Set_Waga(Currency::fromUnits(qint64(v) * Currency::Scale)); }

void TPozycjaZbiorowki::SetListPolecony(bool v)
{
    // There is no field of its own behind this property: it is the opposite of Paczka. True clears
    // Paczka, while false changes nothing, so a parcel is chosen through SetPaczka or
    // UstawTypPrzesylki.
    if (v)
        SetPaczka(false);
}

QString TPozycjaZbiorowki::Rodzaj() const
{
    QStringList s;
    if (Pobranie())
        s << QStringLiteral("POBRANIE");
    if (Paczka())
        s << QStringLiteral("PACZKA");
    // "list R" appears when neither word above was added: a letter with Pobranie and ZPO reads
    // "POBRANIE ZPO".
    if (!Pobranie() && !Paczka())
        s << QStringLiteral("list R");
    if (Priorytet())
        s << QStringLiteral("Priorytet");
    if (ZPO())
        s << QStringLiteral("ZPO");
    return s.join(QLatin1Char(' '));
}

QString TPozycjaZbiorowki::NazwaTypuPrzesylki() const
{
    return Paczka() ? QStringLiteral("paczka pocztowa") : QStringLiteral("list polecony");
}

TFaktura* TPozycjaZbiorowki::GetFaktura() const
{
    // Null stands for no link, no such store, no match for the GUID or an object of another class,
    // so callers test the result. The search runs on each call and the pointer is not kept.
    if (GUID_Faktury().isEmpty())
        return nullptr;
    TBazaX1* b = BazaX1WgNumeru(BazaFakturNumer);
    if (!b)
        return nullptr;
    b->WczytajJesliTrzeba();
    return dynamic_cast<TFaktura*>(b->ZnajdzWgGUIDW(GUID_Faktury(), nullptr, true));
}

TKorespondencja* TPozycjaZbiorowki::GetKorespondencja() const
{
    if (GUID_Korespondencji().isEmpty())
        return nullptr;
    TBazaX1* b = BazaKorespondencji();
    b->WczytajJesliTrzeba();
    return dynamic_cast<TKorespondencja*>(b->ZnajdzWgGUIDW(GUID_Korespondencji(), nullptr, true));
}

QString TPozycjaZbiorowki::NumerFaktury() const
{
    // Read from the linked invoice at each call, so it follows later changes of the invoice, while
    // NrTransakcji holds the number copied when the link was made.
    TFaktura* f = GetFaktura();
    return f ? f->Numer() : QString();
}

TDateTime TPozycjaZbiorowki::DataFaktury() const
{
    TFaktura* f = GetFaktura();
    return f ? f->DataWystawienia() : 0;
}

QString TPozycjaZbiorowki::NumerKorespondencji() const
{
    TKorespondencja* k = GetKorespondencja();
    return k ? k->Numer() : QString();
}

TDateTime TPozycjaZbiorowki::DataKorespondencji() const
{
    TKorespondencja* k = GetKorespondencja();
    return k ? k->DataSporzadzenia() : 0;
}

TPozycjaZbiorowki* TPozycjaZbiorowki::CreateZFaktury(TFaktura* faktura, TZbiorowka* zbiorowka)
{
    // Both checks stand before the allocation, so a refused invoice leaves no half-made item
    // behind. An invoice that already has a waybill number is refused to keep it from being sent
    // twice.
    if (!faktura)
        AbortMsg();
    if (!faktura->NrListuPrzewozowego().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Faktura"), faktura->Numer(), QStringLiteral("już ma numer listu przewozowego."),
                           QString(zbCrLf + faktura->NrListuPrzewozowego())});
    // The book is passed as the item's owner, which lets GetZbiorowka find it before the item is
    // in a list. No line here adds the item to Pozycje.
    auto* p = new TPozycjaZbiorowki(0, zbiorowka);
    p->PodlaczFakture(faktura);
    return p;
}

void TPozycjaZbiorowki::PodlaczFakture(TFaktura* faktura)
{
    // Null only cuts the link: the recipient, number, description and value copied earlier stay.
    if (!faktura) {
        SetGUID_Faktury(QString());
        return;
    }
    SetGUID_Faktury(faktura->sGUID());
    SetOdbiorca(faktura->GetOdbiorca());
    // SaveToStream does not write this flag, so an item read back from the store has it false.
    zDokumentu_ = true;
    SetNrTransakcji(faktura->Numer());
    SetOpisPozycji(faktura->OpisPozycji(false, true, true));
    SetWartosc(faktura->Brutto());
    // The match on "pobra" ignores case and covers forms such as "Za pobraniem". It only shows a
    // message: Pobranie is not set and the linking goes on.
    if (faktura->FormaPlatnosci().contains(QStringLiteral("pobra"), Qt::CaseInsensitive))
        MsgInfo(QStringLiteral("Uwaga, pobranie nie jest już obsługiwane!") + zbCrLf + faktura->FormaPlatnosci() + zbCrLf
                + faktura->Numer());
    // An invoice makes the item a parcel, unlike a correspondence entry, which chooses between
    // letter and parcel itself.
    SetPaczka(true);
}

TPozycjaZbiorowki* TPozycjaZbiorowki::CreateZKorespondencji(TKorespondencja* k, TZbiorowka* zbiorowka)
{
    // A null entry is accepted here: the item is still made, with an empty link and its default
    // values.
    auto* p = new TPozycjaZbiorowki(0, zbiorowka);
    p->PodlaczKorespondencje(k);
    return p;
}

void TPozycjaZbiorowki::PodlaczKorespondencje(TKorespondencja* k)
{
    if (!k) {
        SetGUID_Korespondencji(QString());
        return;
    }
    SetGUID_Korespondencji(k->sGUID());
    SetOdbiorca(k->GetOdbiorca());
    zDokumentu_ = true;
    // The type is taken from the entry's List() and ends up in the Paczka flag, on which the fee
    // search depends. Wartosc is not touched, as an entry supplies none here.
    UstawTypPrzesylki(k->List() ? kPrzesylkaList : kPrzesylkaPaczka);
    SetNrTransakcji(k->Numer());
    SetOpisPozycji(k->Dotyczy());
}

void TPozycjaZbiorowki::WyliczOplate()
{
    // The search uses the item's current type, services, size and rounded weight. All four results
    // are overwritten even on a miss, so an old fee does not outlive a change; the setters do not
    // call this, so it has to be run again after they change something.
    TPocztaZnajdzCene c;
    ZnajdzCenePocztowa(Paczka(), Priorytet(), ZPO(), SML(), Waga(), GabarytB(), ListPolecony(), c);
    SetOplata(c.Znaleziono ? c.Cena : Currency());
    SetProdukt(c.Produkt);
    SetTaryfa(c.Taryfa);
    SetOperator(c.Operator);
}

void TPozycjaZbiorowki::SaveToStream(TwoxStream& stream) const
{
    // The recipient follows the item's fields in the stream, and loading keeps the same order.
    T_PozycjaZbiorowki::SaveToStream(stream);
    WriteDane(stream, Adresat());
}

void TPozycjaZbiorowki::LoadFromStream(TwoxStream& stream)
{
    T_PozycjaZbiorowki::LoadFromStream(stream);
    // Reads into the recipient object the item already has, so Adresat() must not be null at this
    // point.
    stream.ReadDaneFields(*Adresat());
}

TIndeks* TPozycjaZbiorowki::BuildIndeks()
{
    TIndeks* ix = T_PozycjaZbiorowki::BuildIndeks();
    ix->Numer = NumerR();
    return ix;
}

QString TPozycjaZbiorowki::GetNazwaObiektu()
{
    return JoinScalarValues({NazwaTypuPrzesylki(), Rodzaj(), NumerR(), QStringLiteral("·"), SafeDaneText(Adresat(), 0)});
}

bool TPozycjaZbiorowki::EdytujProsto()
{
    if (!PocztaHooks.OknoPozycji)
        FunkcjaNiedostepna(QStringLiteral("Pozycja zbiorówki"));
    return PocztaHooks.OknoPozycji(*this);
}

// The book is remembered once found and not searched for again; a failed search is repeated on the
// next call.
TZbiorowka* TPozycjaZbiorowki::GetZbiorowka()
{
    // the owner of the inner list that holds the item; an item made for a book knows it already
    if (!zbiorowka_ && ParentList())
        zbiorowka_ = dynamic_cast<TZbiorowka*>(ParentList()->OwnerObject());
    if (!zbiorowka_)
        zbiorowka_ = dynamic_cast<TZbiorowka*>(Owner());
    return zbiorowka_;
}

void TPozycjaZbiorowki::DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix)
{
    auto dodaj = [&](const QString& klucz, const QString& w) { strings.Add(prefix + klucz + QLatin1Char('=') + w); };
    const TDane* d = Adresat();
    // Each variable is a single KEY=value entry, so line breaks in the name become ", ". "\r\n" is
    // replaced before a lone "\n", or the "\r" would be left in the text.
    QString adresat = SafeDaneNazwa(d);
    adresat.replace(zbCrLf, QStringLiteral(", "));
    adresat.replace(QLatin1Char('\n'), QStringLiteral(", "));
    adresat += QStringLiteral("<br>") + (d ? AdresWLiniach(*d, 1) : QString());
    if (!NrTransakcji().isEmpty())
        adresat += QStringLiteral("<br>") + NrTransakcji();
    // The barcode markup needs both the option and a number, as without a number it would have
    // nothing to encode.
    if (OpcjaFlaga(233) && !NumerR().isEmpty())
        adresat += QStringLiteral("<br><ean256=") + NumerR() + QLatin1Char('>');
    dodaj(QStringLiteral("-ADRESAT"), adresat);
    // One of the two keys is present for an item, so a template can tell a parcel from a letter by
    // which one it finds.
    dodaj(Paczka() ? QStringLiteral("-PACZKA") : QStringLiteral("-POLECONY"), QStringLiteral("TAK"));
    if (Priorytet())
        dodaj(QStringLiteral("-PRIORYTET"), QStringLiteral("TAK"));
    if (ZPO())
        dodaj(QStringLiteral("-ZPO"), QStringLiteral("TAK"));
    // With the option on, a number of 20 characters is cut to its 11th to 19th:
    // "01234567890123456789" prints as "012345678". Numbers of other lengths are printed whole.
    dodaj(QStringLiteral("-NUMER-R"), OpcjaFlaga(234) && NumerR().size() == 20 ? NumerR().mid(10, 9) : NumerR());
    dodaj(QStringLiteral("-NR-TRANSAKCJI"), NrTransakcji());
    dodaj(QStringLiteral("-OPIS"), OpisPozycji());
    dodaj(QStringLiteral("-WARTOŚĆ"), MoneyTextNZ(true, Wartosc()));
    dodaj(QStringLiteral("-OPŁATA"), MoneyTextNZ(true, Oplata()));
    // For a letter this key carries the SML text instead of a weight.
    dodaj(QStringLiteral("-WAGA"), Paczka() ? WeightText(_Waga()) : SML());
    dodaj(QStringLiteral("-UWAGI"), Rodzaj());
    dodaj(QStringLiteral("-SUMA"), MoneyTextNZ(true, Suma()));
}

bool TPozycjaZbiorowki::DrukujStroneAdresowaPozycji()
{
    // The barcode takes digits alone, while the readable text comes from the number as entered.
    // Without digits no barcode markup is passed.
    const QString cyfry = OnlyDigits(NumerR());
    const QString opis = NumerR().isEmpty() ? QString() : NumerRCzytelny(NumerR());
    const QString kod = cyfry.isEmpty() ? QString() : QStringLiteral("<EAN128P=") + cyfry + QLatin1Char('>');
    if (!PocztaHooks.StronaAdresowa)
        FunkcjaNiedostepna(QStringLiteral("Strona adresowa"));
    return PocztaHooks.StronaAdresowa(Adresat(), NrTransakcji(), opis, kod);
}

bool TPozycjaZbiorowki::DrukujEtykietePozycji()
{
    if (!PocztaHooks.Etykieta)
        FunkcjaNiedostepna(QStringLiteral("Etykieta adresowa"));
    return PocztaHooks.Etykieta({QStringLiteral("Etykieta"), NrTransakcji(), SafeDaneNazwa(Adresat())}, AdresNaKoperte(Adresat()));
}

// ---- Courier lines ----

QString TPozycjaZbiorowki::LiniaGLS(const TDaneGLS& dane) const
{
    // An empty TDane stands in for a missing recipient, so the line keeps its full number of
    // fields.
    TDane pusty;
    const TDane& d = Adresat() ? *Adresat() : pusty;
    // Digits are picked before the test for empty, so "00-950" gives "00950", and a shipping
    // postcode without any digit also falls back to the main one.
    QString kod = OnlyDigits(d.KodWysylki());
    if (kod.isEmpty())
        kod = OnlyDigits(d.Kod());
    // Where several phones are separated by commas, the first is sent.
    const QString telefon = zbTelefon(d).section(QLatin1Char(','), 0, 0);
    // Kilograms to grams: multiplying the units by 1000 before rounding keeps the fraction, so 1.5
    // becomes 1500.
    const qint64 gramy = RoundHalfUp(Currency::fromUnits(dane.WagaKg.units() * 1000));
    const QDate dzien = DateTimeToQDate(dane.DataNadania);
    QStringList pola{QStringLiteral("ADE_ASCII"),
                     SafeDaneNazwa(&d),
                     d.Firma(),
                     zbUlica(d),
                     QStringLiteral("PL"),
                     kod,
                     zbMiasto(d),
                     d.email(),
                     telefon,
                     dane.Referencja,
                     dane.DataNadania == 0 ? QString() : dzien.toString(QStringLiteral("ddMMyyyy")),
                     QString::number(gramy),
                     QString()};
    // Cleaning runs on the separate fields, before the join, since afterwards a "^" inside a value
    // could not be told from a separator.
    for (QString& p : pola)
        p = zbPoleGLS(p);
    // Nine "N" flags follow the 13 fields above, making 22 in all.
    for (int i = 0; i < 9; ++i)
        pola << QStringLiteral("N");
    return pola.join(QLatin1Char('^'));
}

QString TPozycjaZbiorowki::LiniaUPS(const TDaneUPS& dane) const
{
    TDane pusty;
    const TDane& d = Adresat() ? *Adresat() : pusty;
    TUzytkownik* u = DomyslnyUzytkownik();
    const QString emailFirmy = u && u->Dane() ? u->Dane()->email() : QString();
    // All 58 places start empty and are filled by index, so a line has 57 separators whatever is
    // set, and a skipped index stays an empty field in its own position.
    QStringList p(58);
    p[0] = zbPoleUPS(zbTekstCSV(d.Imie() + QLatin1Char(' ') + d.Nazwisko(), 35));
    p[1] = zbPoleUPS(zbTekstCSV(d.Firma(), 35));
    p[2] = QStringLiteral("PL");
    p[3] = zbPoleUPS(zbTekstCSV(zbUlica(d), 35));
    p[6] = zbPoleUPS(zbTekstCSV(zbMiasto(d), 20));
    // The postcode keeps its hyphen here, unlike in the GLS line.
    p[8] = zbPoleUPS(zbKod(d));
    p[9] = zbPoleUPS(zbTekstCSV(zbTelefon(d), 20));
    p[11] = QStringLiteral("0");
    p[12] = zbPoleUPS(d.email());
    // the dialog's texts go into unquoted fields: a comma or a line break there would shift them
    auto goly = [](QString s) {
        // The characters are removed before the formula test, so that one of them at the front
        // cannot hide a "=" behind it.
        return zbBezFormuly(s.remove(QLatin1Char(',')).remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    };
    p[13] = goly(dane.KodOpakowania);
    // a decimal comma would split the unquoted field, and dropping it would weigh ten times more
    p[15] = goly(QString(dane.WagaKg).replace(QLatin1Char(','), QLatin1Char('.')));
    // Rounded to whole units, so 99.50 goes out as 100 and no decimal mark gets into this unquoted
    // field.
    p[23] = QString::number(RoundHalfUp(dane.Wartosc));
    p[24] = goly(dane.KodUslugi);
    p[32] = zbPoleUPS(NrTransakcji());
    p[35] = zbPoleUPS(emailFirmy);
    p[36] = p[37] = p[38] = QStringLiteral("1");
    p[39] = zbPoleUPS(d.email());
    p[40] = p[41] = p[42] = QStringLiteral("1");
    // The cut to 30 comes before zbTekstCSV drops the punctuation, so the field can end up shorter
    // than 30 characters.
    p[55] = zbPoleUPS(zbTekstCSV(KeepSafeChars(OpisPozycji(), QStringLiteral("-./\\_")).left(30), 35));
    return p.join(QLatin1Char(','));
}

QString TPozycjaZbiorowki::PlikGLS(TDateTime dzien)
{
    // The name depends on the day alone, so exports of one day under one identity share a file.
    // PlikUPS works the same way with its own prefix and extension.
    return WoxApplication()->FolderBiezacejTozsamosci() + QStringLiteral("GLS_") + zbDzien(dzien) + QStringLiteral(".txt");
}

QString TPozycjaZbiorowki::PlikUPS(TDateTime dzien)
{
    return WoxApplication()->FolderBiezacejTozsamosci() + QStringLiteral("UPS_") + zbDzien(dzien) + QStringLiteral(".csv");
}

bool TPozycjaZbiorowki::ZapiszDoPlikuGLS()
{
    // These values are only the dialog's starting point: it gets the structure by reference and
    // may change them. The weight starts at 1 kg, not at the item's own weight.
    TDaneGLS dane;
    dane.Referencja = NrTransakcji();
    dane.WagaKg = Currency::fromUnits(Currency::Scale);
    dane.DataNadania = NextWorkingDay(false, Date());
    if (!PocztaHooks.DialogGLS)
        FunkcjaNiedostepna(QStringLiteral("Przesyłka GLS"));
    if (!PocztaHooks.DialogGLS(*this, dane))
        return false;
    const QString linia = LiniaGLS(dane);
    // The file goes by today's date, not by the sending date chosen in the dialog.
    const QString plik = PlikGLS(Date());
    // Done is said only of a line the file took; the writer has already said why it did not.
    if (!AppendTextLine(plik, linia))
        return false;
    MsgInfo(QStringLiteral("Dopisałem linię w pliku GLS.") + zbCrLf + plik + zbCrLf + linia);
    return true;
}

bool TPozycjaZbiorowki::ZapiszDoPlikuUPS()
{
    // The starting values are the defaults in TDaneUPS; neither the item's weight nor its Wartosc
    // is copied in.
    TDaneUPS dane;
    if (!PocztaHooks.DialogUPS)
        FunkcjaNiedostepna(QStringLiteral("Przesyłka UPS"));
    if (!PocztaHooks.DialogUPS(*this, dane))
        return false;
    const QString linia = LiniaUPS(dane);
    const QString plik = PlikUPS(Date());
    // Done is said only of a line the file took; the writer has already said why it did not.
    if (!AppendTextLine(plik, linia))
        return false;
    MsgInfo(QStringLiteral("Dopisałem linię w pliku UPS.") + zbCrLf + plik + zbCrLf + linia);
    return true;
}

TSledzenie TPozycjaZbiorowki::SprawdzStatusPP()
{
    // The number is checked before the cached answer is looked at, so an item without a valid PP
    // number does not reach the tracking query.
    if (!JestNumeremPP(NumerR()))
        MsgErrorAbort(QStringLiteral("Sprawdzenie statusu PP dostępne jest tylko dla przesyłek PP.") + zbCrLf
                      + QStringLiteral("Musisz podać prawidłowy numer R."));
    // A separate flag is needed because status_ exists from the start and could not tell "not
    // asked yet" from an empty answer.
    if (!maStatus_) {
        status_ = SledzPrzesylke(NumerR());
        maStatus_ = true;
    }
    return status_;
}

// ---- Store ----

TBazaX1* BazaZbiorowek()
{
    // An already present store is reused, so repeated calls do not make a second one.
    TBazaX1* b = BazaX1WgNumeru(BazaZbiorowekNumer);
    if (!b)
        b = TBazaX1::Create(BazaZbiorowekNumer, nullptr, false, NazwaPlikuBazy(BazaZbiorowekNumer));
    return b;
}

void ZarejestrujPoczte()
{
    // The book's class id stands for both classes: they are registered together, and a repeated
    // call skips them both.
    if (!FindClassById(ZbiorowkaClassId)) {
        ZarejestrujKlaseZWzorcami(TZbiorowka::StaticClass(), ZbiorowkaClassId, StoreSetOf({BazaZbiorowekNumer}),
                                  {QStringLiteral("wzorzec_zbiorowka_pocztowa.wox")});
        RegisterWoxClass(TPozycjaZbiorowki::StaticClass(), PozycjaZbiorowkiClassId, {}, {});
    }
    // Outside the condition on purpose of order: the classes are registered by now, and the store
    // is created on this call if it does not exist yet.
    BazaZbiorowek();
}
