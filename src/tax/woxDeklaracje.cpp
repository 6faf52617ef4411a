/*
 * Builds, stores, reloads and exports VAT-UE declarations, which total a month's supplies,
 * acquisitions and services per EU counterparty. Transactions are gathered from the VAT register
 * and from WDT invoices, checked and summed into wykaz_, and then turned into the form's XML. That
 * XML is derived data: a change sets przebuduj_, and the text is built again when it is next
 * needed for the file. NowaDeklaracjaVAT_UE drives the whole path and stores a declaration only
 * after its file has been written. Editing windows and text printing are reached through
 * DeklaracjeHooks. MsgErrorAbortJoin does not return, so the code after it can rely on the checked
 * condition.
 */
#include "tax/woxDeklaracje.h"

#include "core/woxCheckFolder.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxFolder.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxStream.h"
#include "core/woxUtils.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxdef_Podatki.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxDef_WpisVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <memory>

// The numbers run separately for each kind of value (dates 0 to 5, flags 0 to 2, strings 0 to 6),
// so the same number under two kinds is no clash.
WOX_DEFINE_CLASS(T_woxDeklaracja,
    WOX_GENERIC_DATE(DataWypelnienia, 0),
    WOX_GENERIC_DATE(OkresOd, 1),
    WOX_GENERIC_DATE(OkresDo, 2),
    WOX_GENERIC_DATE(DataZlozenia, 3),
    WOX_GENERIC_DATE(TerminZaplaty, 4),
    WOX_GENERIC_DATE(DataZaplaty, 5),
    WOX_GENERIC_BOOL(Zlozona, 0),
    WOX_GENERIC_BOOL(Zaplacona, 1),
    WOX_GENERIC_BOOL(Korekta, 2),
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(PlikDeklaracji, 1),
    WOX_GENERIC_STRING(DeklaracjaXML, 2),
    WOX_GENERIC_STRING(ID, 3),
    WOX_GENERIC_STRING(GUID_korygowany, 4),
    WOX_GENERIC_STRING(KodUrzedu, 5),
    WOX_GENERIC_STRING(UPO, 6),
    WOX_GENERIC_CURRENCY(DoZaplaty, 0),
    WOX_GENERIC_INTEGER(__Typ, 0))

WOX_DEFINE_CLASS(TwoxDeklaracja,
    WOX_PROP_RO(NIPpodatnika, NIPpodatnika),
    WOX_PROP_RO(NazwaPodatnika, NazwaPodatnika),
    WOX_PROP_RO(NazwaUrzedu, NazwaUrzedu),
    WOX_PROP_RO(IlePozycji, IlePozycji),
    WOX_PROP_RO(Suma, Suma),
    WOX_PROP_RO(Korygowana, Korygowana),
    WOX_PROP_RO(OpisTypu, OpisTypu),
    WOX_PROP_RO(Rok, Rok),
    WOX_PROP_RO(Miesiac, Miesiac),
    WOX_PROP_RO(CelZlozenia, CelZlozenia),
    WOX_PROP_RO(TrescPouczenia, TrescPouczenia),
    WOX_PROP_RO(JestUPO, JestUPO),
    WOX_PROP_RO(JestPlik, JestPlik),
    WOX_PROP_RO(NazwaPliku, NazwaPliku),
    WOX_PROP_RO(FolderPliku, FolderPliku),
    WOX_PROP_RO(PlikRozmiar, PlikRozmiar),
    WOX_DATE_RO(PlikData, PlikData),
    WOX_PROP_RO(DlugoscXML, DlugoscXML))

WOX_DEFINE_CLASS(TwoxVAT_UE)

TDeklaracjeHooks DeklaracjeHooks;

namespace {

// The namespace of the taxpayer's identity elements, written with the prefix etd. The form's other
// elements use deklVatUe, the default namespace of the document.
const QString deklEtd = QStringLiteral("http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2020/03/11/eD/DefinicjeTypy/");
const QString deklVatUe = QStringLiteral("http://crd.gov.pl/wzor/2021/01/12/10293/");
constexpr int deklFolderDeklaracji = 23;

// A date of zero or less counts as not set.
bool deklDataPoprawna(TDateTime d) { return d > 0; }

// A party text as the form takes it: no quotes, breaks, tabs or bars, at most 255 characters.
QString deklTekst(const QString& t) { return QString::fromUtf8(CleanTextUtf8(t, 61)); }

// Keeps the digits in their order and drops the rest, so "PL 123-456" becomes "123456"; text
// without digits gives an empty string.
QString deklTylkoCyfry(const QString& t)
{
    QString w;
    for (QChar c : t)
        if (c.isDigit())
            w += c;
    return w;
}

// The stream of the rows before they carried their part: every row a part C supply.
constexpr qint32 deklWykazZCzesciami = -2;

// The counterparty as the form takes it: the EU country by its VAT prefix (Greece is EL, not
// its ISO GR) and the VAT number of capitals, digits, '+' and '*' without that prefix. False
// when the country is no other EU country (Northern Ireland, XI, counts for goods only) or the
// number has no digit or does not fit the form's 1 to 12 characters.
bool deklKontrahentUE(const QString& zKraj, const QString& zNumeru, TCzescVAT_UE czesc, QString& kraj, QString& numer)
{
    // Spaces, dashes and dots disappear here, so "de 123-456.789" becomes "DE123456789" before the
    // prefix is looked at.
    numer.clear();
    for (QChar c : zNumeru.toUpper())
        if (c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('+') || c == QLatin1Char('*'))
            numer += c;
    // Applied to the given country and to the number's prefix alike, so GR in one and EL in the
    // other still compare as equal.
    const auto wgVAT = [](QString k) { return k == QStringLiteral("GR") ? QStringLiteral("EL") : k; };
    kraj = wgVAT(zKraj.trimmed().toUpper());
    // Anything but two letters, such as a country's full name, is treated as no country at all,
    // which lets the number's own prefix supply it below.
    if (kraj.size() != 2 || !kraj.at(0).isLetter() || !kraj.at(1).isLetter())
        kraj.clear();
    const bool prefiks = numer.size() >= 2 && numer.at(0).isLetter() && numer.at(1).isLetter();
    // With no country, "DE123456789" gives DE and "123456789". A prefix equal to the country is
    // cut off, but letters that differ from it stay: for FR, "AB123456789" keeps its AB, because a
    // number may itself begin with letters.
    if (prefiks) {
        const QString p = wgVAT(numer.left(2));
        if (kraj.isEmpty() && FormatUEKraju(p).Znaleziony)
            kraj = p;
        if (p == kraj)
            numer.remove(0, 2);
    }
    // On a refusal kraj and numer keep whatever was worked out so far, so the result has to be
    // tested before they are used.
    if (kraj.isEmpty() || kraj == QStringLiteral("PL") || !FormatUEKraju(kraj).Znaleziony)
        return false;
    if (czesc == cuUslugi && kraj == QStringLiteral("XI"))
        return false;
    // every member state's number has digits: letters alone are a prefix or a name
    bool cyfry = false;
    for (QChar c : numer)
        cyfry = cyfry || c.isDigit();
    // The length is measured after the prefix has gone, so the country's two letters do not count
    // towards the 12.
    return cyfry && numer.size() <= 12;
}

// What a register entry or row is known by: the document's number and the counterparty.
QString deklOpisWpisu(const T_WoxBaseObject& o)
{
    // This text becomes the transaction's Zrodlo, which WczytajWykaz shows when it refuses the
    // counterparty, so that the user can find the entry. Other kinds of object give an empty text.
    if (const auto* w = dynamic_cast<const TWpisVAT*>(&o))
        return JoinScalarValues({QStringLiteral("ewidencja VAT:"), w->NumerDokumentu(), w->NazwaKontrahenta()});
    if (const auto* r = dynamic_cast<const TWierszVAT*>(&o))
        return JoinScalarValues({QStringLiteral("ewidencja VAT:"), r->DowodSprzedazyZakupu(), r->NazwaKontrahenta()});
    return QString();
}

// The transactions one entry or row of the register stands for.
void deklTransakcjeWpisu(const T_WoxBaseObject& o, TTransakcjeVAT_UE& lista)
{
    // One entry can yield up to three transactions, one for each part of the form, all with the
    // same counterparty. They are appended to what lista already holds.
    QString kraj, numer, gtu;
    if (const auto* w = dynamic_cast<const TWpisVAT*>(&o)) {
        kraj = w->KodKrajuISO();
        numer = w->NrKontrahenta();
        gtu = w->GTU();
        // an entry whose number was not split keeps the counterparty's own record
        if (numer.trimmed().isEmpty() && w->Kontrahent()) {
            numer = w->Kontrahent()->NIP();
            // A country given on the entry wins over the one in the counterparty's record; the
            // number has been replaced because it was blank.
            if (kraj.isEmpty())
                kraj = w->Kontrahent()->Kraj();
        }
    } else if (const auto* r = dynamic_cast<const TWierszVAT*>(&o)) {
        kraj = r->KodKrajuISO();
        numer = r->NrKontrahenta();
        gtu = r->GTU();
    } else {
        return;
    }
    const bool ttD = MaOznaczenie(gtu, QStringLiteral("TT_D"));
    const bool ttWNT = MaOznaczenie(gtu, QStringLiteral("TT_WNT"));
    // With TT_D, field 21 at 0, field 11 at 1000 and field 12 at 300, the supplies come to 700 and
    // the services to 300. Without the mark the 700 would not be reported here.
    Currency dostawy = KwotaPolaWpisu(o, 21);
    // the second taxpayer's supply of a triangular transaction stands among the supplies
    // outside the country, apart from the art. 100 services that field holds too
    if (ttD)
        dostawy += KwotaPolaWpisu(o, 11) - KwotaPolaWpisu(o, 12);
    Currency nabycia = KwotaPolaWpisu(o, 23);
    // the triangular acquisition of a second taxpayer is taxed in no field of the register
    if (ttWNT && nabycia.isZero()) {
        // The net amount stands in only when field 23 is zero; an amount in that field is taken as
        // it is, even with TT_WNT.
        if (const auto* w = dynamic_cast<const TWpisVAT*>(&o))
            nabycia = w->Netto();
        else if (const auto* r = dynamic_cast<const TWierszVAT*>(&o))
            nabycia = r->RazemNetto();
    }
    const Currency uslugi = KwotaPolaWpisu(o, 12);
    const QString zrodlo = deklOpisWpisu(o);
    // Only an exact zero is left out. Negative amounts pass through, so that they can reduce the
    // counterparty's total in WczytajWykaz.
    if (!dostawy.isZero())
        lista.append({cuDostawy, kraj, numer, dostawy, ttD, zrodlo});
    if (!nabycia.isZero())
        lista.append({cuNabycia, kraj, numer, nabycia, ttWNT, zrodlo});
    if (!uslugi.isZero())
        lista.append({cuUslugi, kraj, numer, uslugi, false, zrodlo});
}

// A WDT invoice as a part C transaction.
TTransakcjaVAT_UE deklTransakcjaFaktury(TFaktura& f)
{
    TTransakcjaVAT_UE t;
    t.Czesc = cuDostawy;
    // When the recipient is no TDane, country and number stay empty; deklKontrahentUE then refuses
    // the transaction, and the message still names the invoice through Zrodlo.
    if (const auto* nabywca = dynamic_cast<const TDane*>(f.GetOdbiorca())) {
        t.Kraj = nabywca->Kraj();
        t.Numer = nabywca->NIP();
        t.Zrodlo = JoinScalarValues({f.NazwaDokumentu(), f.Numer(), nabywca->Nazwa()});
    } else {
        t.Zrodlo = JoinScalarValues({f.NazwaDokumentu(), f.Numer()});
    }
    // the document's totals are in złoty already, a foreign-currency invoice's at its rate
    t.Kwota = f.Netto();
    return t;
}

QString deklLiteraCzesci(TCzescVAT_UE c)
{
    // The switch has no default branch, so compilers that check enumerations can point here when a
    // part is added. A value outside the enumeration gives an empty text.
    switch (c) {
    case cuDostawy: return QStringLiteral("C");
    case cuNabycia: return QStringLiteral("D");
    case cuUslugi: return QStringLiteral("E");
    }
    return QString();
}

} // namespace

// ---- TwoxDeklaracja ----

TwoxDeklaracja::TwoxDeklaracja(int mode, TwoxSimpleObject* owner) : T_woxDeklaracja(mode, owner)
{
    SetDataWypelnienia(Date());
    SetID(PrefiksPliku());
}

TwoxDeklaracja::TwoxDeklaracja(int typ, TDateTime od, TDateTime doDnia) : TwoxDeklaracja()
{
    // Without a default user or its data nothing is copied into Podatnik(), and the tax office
    // code is left empty.
    TUzytkownik* firma = DomyslnyUzytkownik();
    const TDane* dane = firma ? firma->Dane() : nullptr;
    if (dane)
        Podatnik()->CopyFrom(dane);
    // Type 1, the VAT-UE, takes the office for VAT; any other type takes the office for PIT.
    SetKodUrzedu(dane ? (typ == 1 ? dane->KodUrzedu_VAT() : dane->KodUrzedu_PIT()) : QString());
    SetNumer(QStringLiteral("1"));
    SetTyp(typ);
    SetOkresOd(od);
    SetOkresDo(doDnia);
    // The delegated constructor set the ID before the type was known. PrefiksPliku depends on the
    // type, so the ID is set once more.
    SetID(PrefiksPliku());
    const QString folder = TWoxFolder::GetPath(deklFolderDeklaracji, od);
    CheckFolder(folder, 34);
    // The parts read the type, period and number, so those must be set before this point. For
    // March 2024, with purpose 1, the name is VAT_UE_2024_3_1_1_ followed by the GUID and .xml.
    // Empty parts are left out so that no double underscore appears.
    QStringList czesci;
    for (const QString& c : {PrefiksPliku(), Rok(), Miesiac(), CelZlozenia(), Numer(), sGUID()})
        if (!c.isEmpty())
            czesci << c;
    QString plik = folder;
    if (!plik.isEmpty() && !plik.endsWith(QLatin1Char('/')))
        plik += QLatin1Char('/');
    SetPlikDeklaracji(plik + czesci.join(QLatin1Char('_')) + QStringLiteral(".xml"));
    // ZapiszPlik replaces whatever stands at this path, so a file already there is refused now,
    // before anything can overwrite it.
    if (QFileInfo::exists(PlikDeklaracji()))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę utworzyć takiej deklaracji."), QStringLiteral("\r\n"),
                           QStringLiteral("Plik XML takiej deklaracji już istnieje."), QStringLiteral("\r\n"), NazwaPliku(),
                           QStringLiteral("\r\n"), FolderPliku()});
}

void TwoxDeklaracja::SetTyp(int typ)
{
    // Only the low seven bits count, so 129 is stored as 1. The setter is left alone when the type
    // stays the same.
    const int t = typ & 0x7F;
    if (t != __Typ())
        Set__Typ(t);
}

QString TwoxDeklaracja::PrefiksPliku() const { return GetTyp() == 1 ? QStringLiteral("VAT_UE") : QString(); }

// The taxpayer is kept as the base class's recipient. The result is null when that object is no
// TDane, which NIPpodatnika and NazwaPodatnika turn into an empty text.
TDane* TwoxDeklaracja::Podatnik() { return dynamic_cast<TDane*>(GetOdbiorca()); }

QString TwoxDeklaracja::NIPpodatnika() const
{
    const TDane* d = ja()->Podatnik();
    return d ? d->NIP() : QString();
}

QString TwoxDeklaracja::NazwaPodatnika() const
{
    const TDane* d = ja()->Podatnik();
    return d ? d->OpisKrotki() : QString();
}

QString TwoxDeklaracja::OpisTypu() const { return GetTyp() == 1 ? QStringLiteral("VAT-UE") : QString(); }

QString TwoxDeklaracja::Rok() const
{
    // A year exists only when both dates are set and fall in the same one; December 2023 to
    // January 2024 gives an empty text.
    if (!deklDataPoprawna(OkresOd()) || !deklDataPoprawna(OkresDo()) || YearOfDate(OkresOd()) != YearOfDate(OkresDo()))
        return QString();
    return QString::number(YearOfDate(OkresOd()));
}

QString TwoxDeklaracja::Miesiac() const
{
    // The year is tested first, because comparing months alone would take March 2023 to March 2024
    // for a single month.
    if (Rok().isEmpty() || MonthOfDate(OkresOd()) != MonthOfDate(OkresDo()))
        return QString();
    return QString::number(MonthOfDate(OkresOd()));
}

bool TwoxDeklaracja::JestPlik() const { return !PlikDeklaracji().isEmpty() && QFileInfo(PlikDeklaracji()).isFile(); }

QString TwoxDeklaracja::NazwaPliku() const { return QFileInfo(PlikDeklaracji()).fileName(); }

QString TwoxDeklaracja::FolderPliku() const
{
    if (PlikDeklaracji().isEmpty())
        return QString();
    // The path comes back with a closing slash, and a bare file name gives "./".
    return QFileInfo(PlikDeklaracji()).path() + QLatin1Char('/');
}

qint64 TwoxDeklaracja::PlikRozmiar() const { return JestPlik() ? QFileInfo(PlikDeklaracji()).size() : 0; }

TDateTime TwoxDeklaracja::PlikData() const
{
    return JestPlik() ? QDateTimeToDateTime(QFileInfo(PlikDeklaracji()).lastModified()) : 0;
}

// There is nothing to build at this level, so the declaration merely counts as up to date. A type
// with a form of its own has to build the XML and then clear the flag itself, as TwoxVAT_UE does.
void TwoxDeklaracja::PrzygotujXML() { przebuduj_ = false; }

void TwoxDeklaracja::PrzygotujJesliTrzeba()
{
    if (przebuduj_)
        PrzygotujXML();
}

void TwoxDeklaracja::ZapiszPlik()
{
    // This must precede the writing, or changes made since the last build would be missing from
    // the file.
    PrzygotujJesliTrzeba();
    // QSaveFile writes to a temporary file and puts it in place only at commit(), so a failed
    // write leaves an earlier file at this path untouched. A failure at any step of the condition
    // ends in the same message.
    QSaveFile f(PlikDeklaracji());
    if (PlikDeklaracji().isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(EncodeAsDeclared(DeklaracjaXML(), TTextEncoding::Utf8)) < 0 || !f.commit())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać pliku deklaracji."), QStringLiteral("\r\n"), PlikDeklaracji()});
}

QString TwoxDeklaracja::GetTrescPouczenia()
{
    return QStringList{QStringLiteral("Pouczenie"),
                       QStringLiteral("W przypadku niewpłacenia w obowiązującym terminie podatku podlegającego wpłacie do "
                                      "urzędu skarbowego lub wpłacenia go w niepełnej wysokości"),
                       QStringLiteral("deklaracja stanowi podstawę do wystawienia tytułu wykonawczego zgodnie z przepisami "
                                      "o postępowaniu egzekucyjnym w administracji."),
                       QStringLiteral("Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na "
                                      "uszczuplenie grozi odpowiedzialność przewidziana w przepisach Kodeksu karnego "
                                      "skarbowego.")}
        .join(QLatin1Char(' '));
}

// Returns the first match in the database's order, or null. The dates are compared exactly, time
// of day included, so callers should pass whole days as the declarations hold them. Deleted
// declarations are passed over, and an empty nip matches any taxpayer.
TwoxDeklaracja* TwoxDeklaracja::ZnajdzDeklaracje(const TwoxClass& klasa, int typ, const QString& nip, bool korekta,
                                                 TDateTime od, TDateTime doDnia)
{
    TBazaX1* b = BazaDeklaracji();
    for (int i = 0; i < b->Count(); ++i) {
        auto* d = dynamic_cast<TwoxDeklaracja*>(b->GetItem(i));
        if (!d || !d->InheritsFrom(klasa) || d->GetUsuniety() || d->GetTyp() != typ)
            continue;
        if (d->OkresOd() != od || d->OkresDo() != doDnia || d->Korekta() != korekta)
            continue;
        if (!nip.isEmpty() && d->NIPpodatnika() != nip)
            continue;
        return d;
    }
    return nullptr;
}

void TwoxDeklaracja::Changed()
{
    // The flag is set before the base class is told, so that whatever that call sets off already
    // finds the XML out of date.
    przebuduj_ = true;
    T_woxDeklaracja::Changed();
}

void TwoxDeklaracja::SaveToStream(TwoxStream& stream) const
{
    // The base fields go first and the taxpayer after them; LoadFromStream reads in the same
    // order, and TwoxVAT_UE adds its rows behind both. A change of order here makes stored
    // declarations unreadable.
    T_woxDeklaracja::SaveToStream(stream);
    stream.WriteDaneFields(*ja()->Podatnik());
}

void TwoxDeklaracja::LoadFromStream(TwoxStream& stream)
{
    T_woxDeklaracja::LoadFromStream(stream);
    stream.ReadDaneFields(*Podatnik());
    // Any XML that came with the stream is treated as stale, so the next use builds it from the
    // loaded data.
    przebuduj_ = true;
}

TIndeks* TwoxDeklaracja::BuildIndeks()
{
    TIndeks* ix = T_woxDeklaracja::BuildIndeks();
    ix->Kwota = DoZaplaty();
    ix->Data = DataWypelnienia();
    // A correction with the ID VAT_UE is listed as "VAT_UE korekta", and one without an ID simply
    // as "korekta".
    ix->Tytul = Korekta() ? (ID().isEmpty() ? QStringLiteral("korekta") : ID() + QStringLiteral(" korekta")) : ID();
    ix->Numer = Numer();
    return ix;
}

bool TwoxDeklaracja::EdytujProsto()
{
    // No return value follows because this call never comes back. A type that can be edited needs
    // its own EdytujProsto.
    MsgErrorAbortJoin({QStringLiteral("Tego rodzaju deklaracji jeszcze nie umiem edytować."), QStringLiteral("\r\n"),
                       ClassName(), OpisTypu(), Rok(), Miesiac(), NIPpodatnika()});
}

bool TwoxDeklaracja::WybierzWzorzecWydruku()
{
    PrzygotujJesliTrzeba();
    if (DeklaracjaXML().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Deklaracja nie została przygotowana prawidłowo."), QStringLiteral("\r\n"),
                           ClassName(), OpisTypu(), Rok(), Miesiac(), NIPpodatnika()});
    // Without a printing hook the result is false. With one, the XML is escaped so that its tags
    // show as text inside the <pre> block instead of being taken for HTML.
    if (!DeklaracjeHooks.DrukujTekst)
        return false;
    return DeklaracjeHooks.DrukujTekst(GetClassTitle(),
                                       QStringLiteral("<pre> ") + DeklaracjaXML().toHtmlEscaped() + QStringLiteral(" </pre>"));
}

// ---- TwoxVAT_UE ----

TwoxVAT_UE::TwoxVAT_UE(TwoxObjectList& faktury, TDateTime od, TDateTime doDnia) : TwoxDeklaracja(1, od, doDnia)
{
    WczytajWykaz(faktury);
}

TwoxVAT_UE::TwoxVAT_UE(const TTransakcjeVAT_UE& transakcje, TDateTime od, TDateTime doDnia) : TwoxDeklaracja(1, od, doDnia)
{
    WczytajWykaz(transakcje);
}

TwoxVAT_UE* TwoxVAT_UE::ZnajdzDeklaracje(const QString& nip, bool korekta, TDateTime od, TDateTime doDnia)
{
    return dynamic_cast<TwoxVAT_UE*>(TwoxDeklaracja::ZnajdzDeklaracje(StaticClass(), 1, nip, korekta, od, doDnia));
}

// Turns the invoices into supplies and hands them to the other overload, which replaces the
// current rows. Objects that are not invoices are ignored.
void TwoxVAT_UE::WczytajWykaz(TwoxObjectList& faktury)
{
    TTransakcjeVAT_UE t;
    for (int i = 0; i < faktury.Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(faktury.GetItem(i)))
            t.append(deklTransakcjaFaktury(*f));
    WczytajWykaz(t);
}

void TwoxVAT_UE::WczytajWykaz(const TTransakcjeVAT_UE& transakcje)
{
    // The running total is kept in Currency beside the row, whose own Kwota stays 0 until the end.
    // This way 100.40 and 100.40 add up to 200.80 and give 201, where rounding each first would
    // give 200.
    struct Suma {
        TPozycjaWykazuVAT_UE p;
        Currency kwota;
    };
    QList<Suma> sumy;
    for (const TTransakcjaVAT_UE& t : transakcje) {
        QString kraj, numer;
        // One refused counterparty stops the whole list. wykaz_ is assigned only at the end, so
        // the earlier rows survive the refusal.
        if (!deklKontrahentUE(t.Kraj, t.Numer, t.Czesc, kraj, numer))
            MsgErrorAbortJoin({QStringLiteral("Nie można przygotować VAT-UE."), QStringLiteral("\r\n"),
                               QStringLiteral("Kontrahent nie ma kodu kraju Unii Europejskiej (innego niż PL) i numeru VAT, "
                                              "które przyjmuje formularz (do 12 liter i cyfr):"),
                               QStringLiteral("\r\n"), t.Zrodlo, QStringLiteral("\r\n"),
                               JoinScalarValues({QStringLiteral("kraj:"), t.Kraj.trimmed().isEmpty() ? QStringLiteral("brak") : t.Kraj,
                                                 QStringLiteral("numer:"),
                                                 t.Numer.trimmed().isEmpty() ? QStringLiteral("brak") : t.Numer})});
        // The form has no triangular mark for services, so it is dropped here; otherwise it could
        // split one counterparty's services into two rows.
        const bool trojstronna = t.Czesc != cuUslugi && t.Trojstronna;
        bool dodana = false;
        // The normalised country and number are compared, so "DE 123" and "de-123" meet in one
        // row. Ordinary and triangular supplies to the same buyer stay apart, because the form
        // marks them differently.
        for (Suma& s : sumy)
            if (s.p.Czesc == t.Czesc && s.p.Kraj == kraj && s.p.Numer == numer && s.p.Trojstronna == trojstronna) {
                s.kwota += t.Kwota;
                dodana = true;
                break;
            }
        if (!dodana)
            sumy.append({{kraj, numer, 0, t.Czesc, trojstronna}, t.Kwota});
    }
    // the form's parts in its order, each in the order its counterparties came
    TWykazVAT_UE wykaz;
    for (TCzescVAT_UE czesc : {cuDostawy, cuNabycia, cuUslugi})
        for (Suma& s : sumy) {
            if (s.p.Czesc != czesc)
                continue;
            s.p.Kwota = ZaokraglijDoZlotych(s.kwota).units() / Currency::Scale;
            // Rows that come to zero are left out, for instance a supply of 500 and its correction
            // of -500, or a total of 0.30. Negative totals stay in the list.
            if (s.p.Kwota != 0)
                wykaz.append(s.p);
        }
    wykaz_ = wykaz;
    // Marks the XML as out of date. The new list may be empty; it is PrzygotujXML that refuses to
    // build a form from it.
    Changed();
}

// Rows count from 0. In this and the next four methods an index out of range gives an empty text
// or false, so it needs no check by the caller.
QString TwoxVAT_UE::KrajPozycji(int i) const { return i >= 0 && i < wykaz_.size() ? wykaz_[i].Kraj : QString(); }

QString TwoxVAT_UE::NumerPozycji(int i) const { return i >= 0 && i < wykaz_.size() ? wykaz_[i].Numer : QString(); }

QString TwoxVAT_UE::KwotaPozycji(int i) const
{
    return i >= 0 && i < wykaz_.size() ? QString::number(wykaz_[i].Kwota) : QString();
}

QString TwoxVAT_UE::CzescPozycji(int i) const { return i >= 0 && i < wykaz_.size() ? deklLiteraCzesci(wykaz_[i].Czesc) : QString(); }

bool TwoxVAT_UE::TrojstronnaPozycji(int i) const { return i >= 0 && i < wykaz_.size() && wykaz_[i].Trojstronna; }

QString TwoxVAT_UE::GetTrescPouczenia()
{
    return QStringLiteral("Za podanie nieprawdy lub zatajenie prawdy grozi odpowiedzialność przewidziana w Kodeksie karnym "
                          "skarbowym.");
}

Currency TwoxVAT_UE::GetSuma()
{
    // Adds the rounded rows of all parts together, so the result agrees with the figures in the
    // form and can differ slightly from the exact total of the transactions.
    Currency s;
    for (const TPozycjaWykazuVAT_UE& p : wykaz_)
        s = s + Currency::fromInt(p.Kwota);
    return s;
}

void TwoxVAT_UE::PrzygotujXML()
{
    // Both refusals come before any output, so a refused build leaves the previous XML and the
    // flag as they were.
    if (wykaz_.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie można wygenerować VAT_UE!"), QStringLiteral("\r\n"),
                           QStringLiteral("Nie ma wykazu transakcji.")});
    // The form has no correction variant: a file with "2" would be refused by the Ministry.
    if (Korekta())
        MsgErrorAbortJoin({QStringLiteral("Nie można wygenerować VAT_UE!"), QStringLiteral("\r\n"),
                           QStringLiteral("Formularz VAT-UE(5) przyjmuje tylko złożenie deklaracji (cel 1); korekty "
                                          "nie da się przygotować w tym programie.")});
    TDane* p = Podatnik();
    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"));
    // Namespaces declared before the first element are attached to it, so Deklaracja carries both
    // and the elements inside need not repeat them.
    w.writeNamespace(deklEtd, QStringLiteral("etd"));
    w.writeDefaultNamespace(deklVatUe);
    w.writeStartElement(deklVatUe, QStringLiteral("Deklaracja"));
    w.writeStartElement(deklVatUe, QStringLiteral("Naglowek"));
    w.writeStartElement(deklVatUe, QStringLiteral("KodFormularza"));
    w.writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("VAT-UE (5)"));
    w.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("2-0E"));
    w.writeCharacters(QStringLiteral("VAT-UE"));
    w.writeEndElement();
    w.writeTextElement(deklVatUe, QStringLiteral("WariantFormularza"), QStringLiteral("5"));
    // Rok() and Miesiac() are empty unless the period lies within one month; NowaDeklaracjaVAT_UE
    // checks the period with OkresMiesieczny before it creates a declaration.
    w.writeTextElement(deklVatUe, QStringLiteral("Rok"), Rok());
    w.writeTextElement(deklVatUe, QStringLiteral("Miesiac"), Miesiac());
    w.writeTextElement(deklVatUe, QStringLiteral("CelZlozenia"), CelZlozenia());
    w.writeTextElement(deklVatUe, QStringLiteral("KodUrzedu"), KodUrzedu());
    w.writeEndElement();
    w.writeStartElement(deklVatUe, QStringLiteral("Podmiot1"));
    w.writeAttribute(QStringLiteral("rola"), QStringLiteral("Podatnik"));
    const QString nip = deklTylkoCyfry(p ? p->NIP() : QString());
    // Without a taxpayer the company branch runs and writes an empty number and name.
    if (p && p->OsobaFizyczna()) {
        w.writeStartElement(deklEtd, QStringLiteral("OsobaFizyczna"));
        w.writeTextElement(deklEtd, QStringLiteral("NIP"), nip);
        w.writeTextElement(deklEtd, QStringLiteral("ImiePierwsze"), deklTekst(p->Imie()));
        w.writeTextElement(deklEtd, QStringLiteral("Nazwisko"), deklTekst(p->Nazwisko()));
        // A birth date of 0 means none is known and leaves the element empty; otherwise it is
        // written as year, month and day, such as 1980-05-07.
        w.writeTextElement(deklEtd, QStringLiteral("DataUrodzenia"),
                           p->DataUrodzenia() != 0 ? DateTimeToQDate(p->DataUrodzenia()).toString(Qt::ISODate) : QString());
    } else {
        w.writeStartElement(deklEtd, QStringLiteral("OsobaNiefizyczna"));
        w.writeTextElement(deklEtd, QStringLiteral("NIP"), nip);
        w.writeTextElement(deklEtd, QStringLiteral("PelnaNazwa"), deklTekst(p ? p->Firma() : QString()));
    }
    // The first of these two calls closes the person or company element, the second closes
    // Podmiot1.
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(deklVatUe, QStringLiteral("PozycjeSzczegolowe"));
    // Grupa1 supplies (P_D*), Grupa2 acquisitions (P_N*), Grupa3 services (P_U*), in that order;
    // the fourth element of goods rows tells a triangular transaction (2) from any other (1).
    for (TCzescVAT_UE czesc : {cuDostawy, cuNabycia, cuUslugi}) {
        const QString grupa = czesc == cuDostawy ? QStringLiteral("Grupa1") : czesc == cuNabycia ? QStringLiteral("Grupa2")
                                                                                                : QStringLiteral("Grupa3");
        // With the letters added below, the supplies get P_Da, P_Db, P_Dc and P_Dd. Inside this
        // loop p is the prefix and hides the taxpayer pointer of the same name.
        const QString p = czesc == cuDostawy ? QStringLiteral("P_D") : czesc == cuNabycia ? QStringLiteral("P_N")
                                                                                         : QStringLiteral("P_U");
        // The list is walked once for each part, so the groups come out in the form's order even
        // if rows loaded from a stream stand in another.
        for (const TPozycjaWykazuVAT_UE& r : wykaz_) {
            if (r.Czesc != czesc)
                continue;
            w.writeStartElement(deklVatUe, grupa);
            w.writeTextElement(deklVatUe, p + QLatin1Char('a'), r.Kraj);
            w.writeTextElement(deklVatUe, p + QLatin1Char('b'), r.Numer);
            w.writeTextElement(deklVatUe, p + QLatin1Char('c'), QString::number(r.Kwota));
            if (czesc != cuUslugi)
                w.writeTextElement(deklVatUe, p + QLatin1Char('d'), r.Trojstronna ? QStringLiteral("2") : QStringLiteral("1"));
            w.writeEndElement();
        }
    }
    w.writeEndElement();
    w.writeTextElement(deklVatUe, QStringLiteral("Pouczenie"), QStringLiteral("1"));
    w.writeEndElement();
    w.writeEndDocument();
    // A writer working on a QString names no encoding in the XML declaration, so it is put in
    // afterwards. The replacement depends on the exact text the writer produces for version 1.0.
    xml.replace(QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    SetDeklaracjaXML(xml);
    // This has to come last: Changed() sets the flag, so if the setter above reports a change,
    // clearing it any earlier would be undone and the XML would be built again at each use.
    przebuduj_ = false;
}

void TwoxVAT_UE::SaveToStream(TwoxStream& stream) const
{
    TwoxDeklaracja::SaveToStream(stream);
    // A count of rows is never negative, so this marker in its place tells LoadFromStream that the
    // part and the triangular flag follow in each row.
    stream.WriteInteger(deklWykazZCzesciami);
    stream.WriteInteger(qint32(wykaz_.size()));
    for (const TPozycjaWykazuVAT_UE& p : wykaz_) {
        stream.WriteWideString(p.Kraj);
        stream.WriteWideString(p.Numer);
        stream.WriteCurrency(Currency::fromInt(p.Kwota));
        stream.WriteByte(quint8(p.Czesc));
        stream.WriteBoolean(p.Trojstronna);
    }
}

void TwoxVAT_UE::LoadFromStream(TwoxStream& stream)
{
    TwoxDeklaracja::LoadFromStream(stream);
    wykaz_.clear();
    // The first number is either the marker, with the count behind it, or the count itself in the
    // older layout. Any other negative value means damaged data.
    qint32 ile = stream.ReadInteger();
    const bool zCzesciami = ile == deklWykazZCzesciami;
    if (zCzesciami)
        ile = stream.ReadInteger();
    if (ile < 0)
        throw Exception(QStringLiteral("Uszkodzony wykaz deklaracji VAT-UE."));
    // the count is trusted only as far as the rows really arrive
    for (qint32 i = 0; i < ile; ++i) {
        TPozycjaWykazuVAT_UE p;
        p.Kraj = stream.ReadWideString();
        p.Numer = stream.ReadWideString();
        // Brings the stored amount back to whole złoty; a fraction would be cut off, not rounded.
        p.Kwota = stream.ReadCurrency().units() / Currency::Scale;
        if (zCzesciami) {
            const quint8 czesc = stream.ReadByte();
            // The test holds only while cuDostawy is the lowest and cuUslugi the highest value of
            // the enumeration. The numbers themselves are stored, so renumbering them would change
            // the meaning of saved declarations.
            if (czesc < cuDostawy || czesc > cuUslugi)
                throw Exception(QStringLiteral("Uszkodzony wykaz deklaracji VAT-UE."));
            p.Czesc = TCzescVAT_UE(czesc);
            // The flag must be read before the part is tested. With the operands swapped, a
            // services row would skip the read and everything after it would be taken from the
            // wrong place.
            p.Trojstronna = stream.ReadBoolean() && p.Czesc != cuUslugi;
        }
        wykaz_.append(p);
    }
    przebuduj_ = true;
}

bool TwoxVAT_UE::EdytujProsto()
{
    // The form is to be built afresh after editing, whatever the window changes. Without a
    // registered window the result is false.
    przebuduj_ = true;
    return DeklaracjeHooks.OknoVAT_UE && DeklaracjeHooks.OknoVAT_UE(*this);
}

// Passes over the plain XML printout of TwoxDeklaracja and uses the general behaviour of
// TwoxGenericItem.
bool TwoxVAT_UE::WybierzWzorzecWydruku() { return TwoxGenericItem::WybierzWzorzecWydruku(); }

bool OkresMiesieczny(TDateTime od, TDateTime doDnia)
{
    if (od <= 0 || doDnia <= 0)
        return false;
    // Times of day are cut off, so only whole days count. 1 to 29 February 2024 is a monthly
    // period, 1 to 28 February 2024 is not.
    const double a = std::floor(od), b = std::floor(doDnia);
    return a == std::floor(StartOfMonth(od)) && b == std::floor(EndOfMonth(od));
}

int FakturyWDTOkresu(TDateTime od, TDateTime doDnia, TwoxObjectList& lista)
{
    int ile = 0;
    TBazaX1* b = BazaFaktur();
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* f = dynamic_cast<TFakturaWDT*>(b->GetItem(i));
        if (!f || f->GetUsuniety())
            continue;
        // The date of VAT booking decides the period, and an invoice without one is left out. Both
        // limits are inclusive by whole days, so an invoice booked on 31 March at 15:00 belongs to
        // a period ending on 31 March.
        const TDateTime data = DataKsiegowaniaVAT(*f);
        if (data == 0 || std::floor(data) < std::floor(od) || std::floor(data) > std::floor(doDnia))
            continue;
        // Invoices are added to whatever the list already holds; the result counts only those
        // added by this call.
        lista.Add(f);
        ++ile;
    }
    return ile;
}

int TransakcjeVAT_UEOkresu(TDateTime od, TDateTime doDnia, TTransakcjeVAT_UE& lista)
{
    // The list may already hold transactions, so the result is worked out as the growth in its
    // size.
    const int przed = int(lista.size());
    QSet<QString> wRejestrze;
    // The register is looked up by the month of od, so it is read only when both dates lie in that
    // month. For a longer period just the invoices are gathered.
    if (od > 0 && IsSameMonth(od, doDnia))
        if (auto* m = dynamic_cast<TMiesiacVAT*>(
                TwoxMiesiacPodatkowy::ZnajdzMiesiac(TMiesiacVAT::StaticClass(), BazaRejestruVAT(), od, false));
            m && m->Wpisy())
            for (int i = 0; i < m->Wpisy()->Count(); ++i)
                if (auto* w = dynamic_cast<TwoxWpisPodatkowy*>(m->Wpisy()->GetItem(i))) {
                    if (!w->GetUsuniety() && !w->GetGUID_Dokumentu().isEmpty())
                        wRejestrze.insert(w->GetGUID_Dokumentu());
                    deklTransakcjeWpisu(*w, lista);
                }
    TwoxTempList faktury;
    FakturyWDTOkresu(od, doDnia, faktury);
    for (int i = 0; i < faktury.Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(faktury.GetItem(i)); f && !wRejestrze.contains(f->sGUID()))
            lista.append(deklTransakcjaFaktury(*f));
    return int(lista.size()) - przed;
}

void MiesiacNowejDeklaracjiVAT_UE(TDateTime& od, TDateTime& doDnia)
{
    const TDateTime dzis = std::floor(Date());
    TDateTime miesiac = dzis;
    // Today's month is kept when today lies in the given period or the period is not valid;
    // otherwise the nearer end decides. On 10 May, January to March gives March, and July to
    // August gives July.
    if (od > 0 && doDnia >= od && (dzis < std::floor(od) || dzis > std::floor(doDnia)))
        miesiac = dzis < std::floor(od) ? od : doDnia;
    miesiac = std::floor(StartOfMonth(miesiac));
    // Stepping back applies only when the choice fell on the current month. In May, April is
    // proposed if it has transactions but no VAT-UE that is not a correction.
    if (IsSameMonth(miesiac, dzis)) {
        // the month just ended is the one still to declare while it has no VAT-UE
        const TDateTime poprzedni = std::floor(StartOfMonth(AddMonths(-1, miesiac)));
        const TDateTime koniec = std::floor(EndOfMonth(poprzedni));
        TUzytkownik* firma = DomyslnyUzytkownik();
        const QString nip = firma && firma->Dane() ? firma->Dane()->NIP() : QString();
        TTransakcjeVAT_UE t;
        // The search runs first, so the transactions are gathered only when no declaration is
        // found. Just their number matters here, and the list is then dropped.
        if (!TwoxVAT_UE::ZnajdzDeklaracje(nip, false, poprzedni, koniec) && TransakcjeVAT_UEOkresu(poprzedni, koniec, t) > 0)
            miesiac = poprzedni;
    }
    // The arguments come in as a period and go out as the first and last day of the chosen month,
    // which is what OkresMiesieczny requires.
    od = miesiac;
    doDnia = std::floor(EndOfMonth(miesiac));
}

TwoxVAT_UE* NowaDeklaracjaVAT_UE(TDateTime od, TDateTime doDnia)
{
    if (!OkresMiesieczny(od, doDnia))
        MsgErrorAbortJoin({QStringLiteral("VAT-UE można przygotować wyłącznie za okres miesięczny.")});
    // ZnajdzDeklaracje compares dates exactly, so a time of day left in them would hide an
    // existing declaration.
    od = std::floor(od);
    doDnia = std::floor(doDnia);
    TUzytkownik* firma = DomyslnyUzytkownik();
    const QString nip = firma && firma->Dane() ? firma->Dane()->NIP() : QString();
    // An existing declaration does not block a new one; the user may confirm another for the same
    // month. Corrections are not looked for.
    if (TwoxVAT_UE* jest = TwoxVAT_UE::ZnajdzDeklaracje(nip, false, od, doDnia))
        if (!MsgAskJoin({QStringLiteral("Jest już deklaracja za wskazany okres. Czy chcesz utworzyć kolejną?"),
                         QStringLiteral("\r\n"), jest->GetClassTitle()},
                        true))
            AbortMsg();
    TTransakcjeVAT_UE transakcje;
    if (TransakcjeVAT_UEOkresu(od, doDnia, transakcje) == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem żadnych transakcji wewnątrzwspólnotowych za wskazany okres."),
                           QStringLiteral("\r\n"),
                           QStringLiteral("Ewidencja VAT nie ma dostaw ani nabyć wewnątrzwspólnotowych towarów ani usług dla "
                                          "podatników z innych państw Unii, nie ma też faktur WDT."),
                           QStringLiteral("\r\n"), PeriodTextSmart(od, doDnia)});
    // The pointer owns the declaration until the database has taken it, so a cancelled edit or an
    // exception on the way frees it.
    auto d = std::make_unique<TwoxVAT_UE>(transakcje, od, doDnia);
    // the window's "Gotowe" builds the form and writes its file, so that a file that cannot be
    // written keeps the window open; it is written here too, whatever editor ran, before the
    // declaration is stored: a failure stores nothing
    if (!d->Edytuj())
        return nullptr;
    TwoxVAT_UE* wynik = d.get();
    wynik->ZapiszPlik();
    const QString plik = wynik->PlikDeklaracji();
    bool dodana = false;
    try {
        // A negative result means the item was not stored. The constructor refused any file
        // already at this path, so the file removed on failure is the one made for this
        // declaration.
        dodana = BazaDeklaracji()->AddItem(wynik) >= 0;
    } catch (...) {
        QFile::remove(plik);
        throw;
    }
    if (!dodana) {
        // a file without its declaration would be filed by nobody
        QFile::remove(plik);
        MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać deklaracji w bazie."), QStringLiteral("\r\n"), plik});
    }
    // Ownership passes to the database only now that AddItem has succeeded, so the caller must not
    // delete the returned pointer.
    d.release();
    return wynik;
}

TBazaX1* BazaDeklaracji()
{
    // The database is created on the first call that does not find it under its number; later
    // calls use the one found.
    TBazaX1* b = BazaX1WgNumeru(BazaDeklaracjiNumer);
    if (!b)
        b = TBazaX1::Create(BazaDeklaracjiNumer, nullptr, false, NazwaPlikuBazy(BazaDeklaracjiNumer));
    return b;
}

void ZarejestrujDeklaracje()
{
    // The check lets this function run more than once. The class is registered before the database
    // is reached, so it is already known when stored declarations are read.
    if (!FindClassById(VAT_UEClassId))
        ZarejestrujKlase(TwoxVAT_UE::StaticClass(), VAT_UEClassId, BazaDeklaracjiNumer);
    BazaDeklaracji();
}
