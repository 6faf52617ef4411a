/*
 * Answers questions about an indexed object: who its client is, how long its item lists are,
 * whether the entry still matches it, and how to describe it in text. Most answers are worked out
 * from the owner at each call, while amounts, dates and titles are read from fields that have to
 * be filled beforehand. Party records are reached by property name through the run-time type
 * information, so this code needs no party class. Client texts come from the Klient... fields when
 * the owner is an e-invoice document, and from the recipient record otherwise.
 */
#include "core/woxIndeks.h"

#include "core/woxBaseObject.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxNazwyKlas.h"
#include "core/woxTeksty.h"
#include "core/woxObjectList.h"

WOX_DEFINE_CLASS(TIndeks,
    WOX_PROP_RO(NIPklienta, NIPklienta),
    WOX_PROP_RO(NazwaKlienta, NazwaKlienta),
    WOX_PROP_RO(AdresKlienta, AdresKlienta),
    WOX_PROP(_ClassName, _ClassName, Set_ClassName),
    WOX_PROP_RO(Lista1, Lista1),
    WOX_PROP_RO(Lista2, Lista2),
    WOX_PROP_RO(Lista3, Lista3),
    WOX_PROP(_items1, _items1, Set_items1),
    WOX_PROP(_items2, _items2, Set_items2),
    WOX_PROP(_items3, _items3, Set_items3),
    WOX_DATE(DataDoPIT, DataDoPIT, SetDataDoPIT),
    WOX_DATE(DataDoVAT, DataDoVAT, SetDataDoVAT))

std::function<QString(const TWoxBaseObject& dane)> DaneAddressLinesHook;

namespace {

// Reads a property by its name; a null record, an unknown property or one without a getter all
// give an empty text, so callers need no checks of their own.
QString indeksPartyText(const TWoxBaseObject* dane, const char* name)
{
    if (!dane)
        return QString();
    const TPropInfo* p = dane->ClassType().FindProperty(QString::fromLatin1(name));
    return p && p->HasGetter() ? VarToText(p->Read(*dane)) : QString();
}

// Fields of two party records that must agree for two documents to be the same.
const QStringList& indeksPartyFields()
{
    static const QStringList fields = {
        QStringLiteral("ID"), QStringLiteral("zwrot"), QStringLiteral("Imie"), QStringLiteral("Nazwisko"),
        QStringLiteral("Firma"), QStringLiteral("Dzial"), QStringLiteral("Adres"), QStringLiteral("Kod"),
        QStringLiteral("Miasto"), QStringLiteral("Teryt"), QStringLiteral("Gmina"), QStringLiteral("Powiat"),
        QStringLiteral("Wojewodztwo"), QStringLiteral("Kraj"), QStringLiteral("InnyOdbiorca"),
        QStringLiteral("AdresWysylki"), QStringLiteral("KodWysylki"), QStringLiteral("MiastoWysylki"),
        QStringLiteral("KrajWysylki"), QStringLiteral("Konto"), QStringLiteral("DrugieKonto"),
        QStringLiteral("TrzecieKonto"), QStringLiteral("NIP"), QStringLiteral("EndPointID"), QStringLiteral("Regon"),
        QStringLiteral("BDO"), QStringLiteral("PESEL"), QStringLiteral("Paszport"), QStringLiteral("Samochod"),
        QStringLiteral("Dowod"), QStringLiteral("DowodWystawca"), QStringLiteral("DowodDataW"),
        QStringLiteral("DowodWaznyDo"), QStringLiteral("Prawko"), QStringLiteral("PrawkoKategoria"),
        QStringLiteral("PrawkoDataWaznosci"), QStringLiteral("KRS"), QStringLiteral("PKD"), QStringLiteral("GTU"),
        QStringLiteral("email"), QStringLiteral("www"), QStringLiteral("telefon"), QStringLiteral("faks"),
        QStringLiteral("komorka"), QStringLiteral("InneKontoDoWplat"), QStringLiteral("SWIFT"),
        QStringLiteral("Handlowiec"), QStringLiteral("Grupa"), QStringLiteral("DalszaNazwa"),
        QStringLiteral("DataUrodzenia"), QStringLiteral("Rabat"), QStringLiteral("TerminPlatnosci"),
        QStringLiteral("Cena2"), QStringLiteral("Cena3"), QStringLiteral("Przelew"), QStringLiteral("Gotowka"),
        QStringLiteral("OsobaFizyczna")};
    return fields;
}

// The two records may be of different classes. A field that neither class has is skipped, but one
// that only one of them has, or that cannot be read, makes the parties differ.
bool indeksSameParty(const TWoxBaseObject& a, const TWoxBaseObject& b)
{
    for (const QString& field : indeksPartyFields()) {
        const TPropInfo* pa = a.ClassType().FindProperty(field);
        const TPropInfo* pb = b.ClassType().FindProperty(field);
        if (!pa && !pb)
            continue;
        if (!pa || !pb || !pa->HasGetter() || !pb->HasGetter())
            return false;
        const QVariant va = pa->Read(a), vb = pb->Read(b);
        // Amounts are compared as Currency values and the rest by their text, so a field's text
        // form decides whether two values agree.
        if (pa->Kind == TPropKind::Currency) {
            if (va.value<Currency>() != vb.value<Currency>())
                return false;
        } else if (VarToText(va) != VarToText(vb)) {
            return false;
        }
    }
    return true;
}

} // namespace

TWoxBaseObject* TIndeks::Client() const
{
    if (!owner_ || owner_->IsKsefDocument())
        return nullptr;
    return owner_->OdbiorcaIfAny();
}

QString TIndeks::NIPklienta() const
{
    if (owner_ && owner_->IsKsefDocument())
        return KlientNIP;
    return indeksPartyText(Client(), "NIP");
}

QString TIndeks::NazwaKlienta() const
{
    if (owner_ && owner_->IsKsefDocument())
        return KlientNazwa;
    return indeksPartyText(Client(), "Nazwa");
}

QString TIndeks::AdresKlienta() const
{
    if (owner_ && owner_->IsKsefDocument())
        return KlientAdres;
    // The hook is tested first because calling an empty std::function throws; until it is set, the
    // address is simply empty.
    TWoxBaseObject* client = Client();
    return client && DaneAddressLinesHook ? DaneAddressLinesHook(*client) : QString();
}

namespace {

// What a person reads for the kind of an indexed record: its Polish name, never its class.
QString rodzajZapisu(const TWoxBaseObject* owner)
{
    return owner ? NazwaKlasyPolska(*owner) : QString();
}

} // namespace

// Worked out at the first call and kept, hence the const_cast in a const getter. The leading T is
// dropped, so a class TUmowa would give "Umowa". A name given to Set_ClassName wins, and setting
// an empty one makes the next call derive it again.
QString TIndeks::_ClassName() const
{
    if (className_.isEmpty() && owner_) {
        QString name = owner_->ClassName();
        if (name.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
            name.remove(0, 1);
        const_cast<TIndeks*>(this)->className_ = name;
    }
    return className_;
}

// A list that was never set counts as empty.
int TIndeks::Lista1() const { return items_[0] ? items_[0]->Count() : 0; }
int TIndeks::Lista2() const { return items_[1] ? items_[1]->Count() : 0; }
int TIndeks::Lista3() const { return items_[2] ? items_[2]->Count() : 0; }

bool TIndeks::IsCurrent() const
{
    // An entry without an owner, or whose owner is marked by GetNieaktualny, is never current,
    // whatever its version says.
    if (!owner_ || owner_->GetNieaktualny())
        return false;
    // Both marks must match; a change of either one in the owner makes the entry stale.
    return Version == owner_->Znacznik_Ver() && Stamp == owner_->Znacznik_Stamp();
}

bool TIndeks::SameAs(const TIndeks* other) const
{
    if (!other)
        return false;
    // Entries of one owner skip the party check and are compared by the four fields below alone.
    // With different owners, this entry must have a client, so one built for an e-invoice document
    // matches no entry of another owner.
    if (other->owner_ != owner_) {
        TWoxBaseObject* mine = Client();
        if (!mine)
            return false;
        TWoxBaseObject* theirs = other->owner_ ? other->owner_->OdbiorcaIfAny() : nullptr;
        if (!theirs || !indeksSameParty(*mine, *theirs))
            return false;
    }
    return Kwota == other->Kwota && Data == other->Data && Tytul == other->Tytul && Numer == other->Numer;
}

QString TIndeks::DescriptionText(bool shortForm) const
{
    // The title and the client name are shortened to 26 each before the whole is shortened to 48,
    // so that a long title does not push the client and the number out by itself.
    if (shortForm)
        return ShortenText(48, JoinValues(QStringLiteral(" "), {rodzajZapisu(owner_), ShortenText(26, Tytul),
                                                                ShortenText(26, NazwaKlienta()), Numer}));
    // A zero Termin means no due date, and an empty text then takes its place in the list below.
    const QString due = Termin != 0 ? JoinValues(QStringLiteral(" "), {QStringLiteral(" · termin:"), DateTimeText(1 | 8, Termin)})
                                    : QString();
    return JoinValues(QStringLiteral("\r\n"), {rodzajZapisu(owner_), Numer, Tytul, NazwaKlienta(), MoneyTextNZ(true, Kwota),
                                               DateTimeText(0, Data), due, QStringLiteral("---")});
}
