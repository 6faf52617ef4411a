/*
 * Works out the next free document number of a series, where a number is a prefix, a running
 * integer and a dated suffix, such as FV/0012/2024. A request first attaches stores opened since,
 * then rescans only if the settings, the prefix and suffix or a store's file have changed, and
 * adds one to the highest integer found. The scan goes through an index kept beside each store,
 * which holds the number texts its records carry and counts them per prefix and suffix. How a
 * class reads, writes or nests its numbers comes from registrations made per class. Settings live
 * in the registry and are loaded or given defaults when a series is built with its stores; the
 * setters write them back at once.
 */
#include "store/woxNumerowanie.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxObjectList.h"
#include "core/woxReg.h"
#include "core/woxSimpleReg.h"
#include "platform/Registry.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxIndeksBazy.h"

#include <QFileInfo>
#include <QPair>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

WOX_DEFINE_CLASS(T_Numerowanie,
    WOX_PROP(Nazwa, Nazwa, SetNazwa),
    WOX_PROP(RegID, RegID, SetRegID),
    WOX_PROP(ImportID, ImportID, SetImportID),
    WOX_PROP(KSEF, KSEF, SetKSEF),
    WOX_PROP(Ruviro, Ruviro, SetRuviro),
    WOX_PROP_RO(NumerWlasciwy, NumerWlasciwy),
    WOX_PROP(ObslugujeTypCeny, ObslugujeTypCeny, SetObslugujeTypCeny),
    WOX_PROP(TypCeny, TypCeny, SetTypCeny))
WOX_DEFINE_CLASS(TNumerowanie,
    WOX_PROP(Prefiks, Prefiks, SetPrefiks),
    WOX_PROP(WzorzecSufiksu, WzorzecSufiksu, SetWzorzecSufiksu),
    WOX_PROP(IloscCyfr, IloscCyfr, SetIloscCyfr),
    WOX_PROP_RO(Sufiks, Sufiks),
    WOX_PROP_RO(KolejnyNumer, KolejnyNumer))

std::function<bool(TNumerowanie& series)> EdytujNumerowanieHook;

namespace {

// The slash stands in quotes as literal text before the year, which is the form SeparatorOK
// accepts.
const QString numDomyslnyWzorzec = QStringLiteral("\"/\"yyyy");

// How one class reads and writes its number. Either function may be empty: NumerObiektu and
// UstawNumerObiektu then fall back to their general way.
struct PoleNumeru {
    const TwoxClass* cls = nullptr;
    std::function<QString(TWoxCommonObject&)> czytaj;
    std::function<void(TWoxCommonObject&, const QString&)> zapisz;
};

QVector<PoleNumeru>& polaNumerow()
{
    // Built at the first call, so a registration made while other statics are still being set up
    // finds a ready vector.
    static QVector<PoleNumeru> pola;
    return pola;
}

// The most specific registration that the object's class inherits.
const PoleNumeru* poleDla(const TwoxClass& cls)
{
    const PoleNumeru* best = nullptr;
    // A later match wins only when its class inherits from the best so far, so the result does not
    // depend on the order of registration along one line of inheritance.
    for (const PoleNumeru& p : polaNumerow())
        if (cls.InheritsFrom(p.cls) && (!best || p.cls->InheritsFrom(best->cls)))
            best = &p;
    return best;
}

// A class whose objects keep a list of further records with numbers of their own. The function may
// answer null for an object without such a list.
struct ListaWlasna {
    const TwoxClass* cls = nullptr;
    std::function<TwoxObjectList*(TWoxCommonObject&)> lista;
};

QVector<ListaWlasna>& listyWlasne()
{
    static QVector<ListaWlasna> listy;
    return listy;
}

QString bezCudzyslowow(QString s)
{
    s.remove(QLatin1Char('"'));
    return s;
}

} // namespace

TwoxObjectList& ListaNumeracji()
{
    // Never destroyed: a numbering held by another static leaves this list in its destructor,
    // and the order in which the statics go is not known.
    static TwoxObjectList* list = new TwoxObjectList;
    return *list;
}

void ZarejestrujPoleNumeru(const TwoxClass& cls, std::function<QString(TWoxCommonObject&)> czytaj,
                           std::function<void(TWoxCommonObject&, const QString&)> zapisz)
{
    // A second registration of the same class replaces the first, so a class has one entry at most
    // and poleDla never has to choose between equals.
    for (PoleNumeru& p : polaNumerow())
        if (p.cls == &cls) {
            p.czytaj = std::move(czytaj);
            p.zapisz = std::move(zapisz);
            return;
        }
    polaNumerow().append({&cls, std::move(czytaj), std::move(zapisz)});
}

void ZarejestrujListeWlasna(const TwoxClass& cls, std::function<TwoxObjectList*(TWoxCommonObject&)> lista)
{
    for (ListaWlasna& l : listyWlasne())
        if (l.cls == &cls) {
            l.lista = std::move(lista);
            return;
        }
    listyWlasne().append({&cls, std::move(lista)});
}

QString NumerObiektu(TWoxCommonObject& object)
{
    // Without a registered reader the number comes from the object's index entry.
    if (const PoleNumeru* p = poleDla(object.ClassType()); p && p->czytaj)
        return p->czytaj(object);
    return object.GetIndeks()->Numer;
}

bool UstawNumerObiektu(TWoxCommonObject& object, const QString& number)
{
    if (const PoleNumeru* p = poleDla(object.ClassType()); p && p->zapisz) {
        p->zapisz(object, number);
        return true;
    }
    // Without a registered writer only a string property Numer with a setter will do; otherwise
    // nothing is written and the answer is false.
    const TPropInfo* prop = object.ClassType().FindProperty(QStringLiteral("Numer"));
    if (!prop || !prop->HasSetter() || prop->Kind != TPropKind::String)
        return false;
    prop->Write(object, number);
    return true;
}

// ---- The series ----

TNumerowanie::TNumerowanie(int mode, TwoxSimpleObject* owner) : T_Numerowanie(mode, owner)
{
    // This constructor only lists the series: it attaches no store and reads no settings.
    ListaNumeracji().Add(this);
}

TNumerowanie::TNumerowanie(const QString& nazwa, const QString& regId, const QString& prefiks,
                           const QVector<TBazaX1*>& bazy, bool obslugujeTypCeny, const QString& importId)
    : T_Numerowanie(2, nullptr)
{
    nazwa_ = nazwa;
    regId_ = regId;
    prefiks_ = prefiks;
    typCenyObslugiwany_ = obslugujeTypCeny;
    importId_ = importId;
    bazy_ = bazy;
    // The scans use each store without a null test, so nulls are dropped here.
    bazy_.removeAll(nullptr);
    ListaNumeracji().Add(this);
    // Must come after the fields above: the registry key is built from regId_, and the defaults
    // start from prefiks_ and importId_.
    WczytajUstawienia();
}

// ZapomnijBazeWNumeracjach walks the list and calls into each series, so a destroyed one must not
// stay in it.
TNumerowanie::~TNumerowanie() { ListaNumeracji().ForgetItem(this); }

TNumerowanie* TNumerowanie::CreateJednaBaza(const QString& nazwa, const QString& regId, const QString& prefiks,
                                            TBazaX1* baza, bool obslugujeTypCeny, const QString& importId)
{
    return new TNumerowanie(nazwa, regId, prefiks, QVector<TBazaX1*>{baza}, obslugujeTypCeny, importId);
}

TNumerowanie* TNumerowanie::CreateStala(const QString& nazwa, const QString& regId, const QString& prefiks,
                                        const QVector<TBazaX1*>& bazy)
{
    // The empty import identifier means that first-time defaults are the given prefix and the
    // standard suffix pattern, with nothing taken from the identity's older values.
    auto* n = new TNumerowanie(nazwa, regId, prefiks, bazy, false, QString());
    n->ksef_ = true;
    return n;
}

QString TNumerowanie::Prefiks() const { return bezCudzyslowow(prefiks_); }

void TNumerowanie::SetPrefiks(const QString& v)
{
    prefiks_ = v;
    // The flag makes nieaktualny answer true, so the next number comes from a new scan under the
    // new settings. The two setters below do the same.
    ustawieniaZmienione_ = true;
    ZapiszUstawienia();
}

void TNumerowanie::SetWzorzecSufiksu(const QString& v)
{
    wzorzec_ = v;
    ustawieniaZmienione_ = true;
    ZapiszUstawienia();
}

void TNumerowanie::SetIloscCyfr(int v)
{
    iloscCyfr_ = v;
    ustawieniaZmienione_ = true;
    ZapiszUstawienia();
}

// Formatted with today's date at every call, so the suffix may change between two calls without
// any setting being touched.
QString TNumerowanie::Sufiks() const { return FormatDatePL(wzorzec_, Date()); }

// The tab keeps prefix "A" with suffix "B" apart from prefix "AB" with no suffix. When the suffix
// goes from "/2024" to "/2025" the key changes too, and the new year counts from its own maximum.
QString TNumerowanie::klucz() const { return Prefiks() + QLatin1Char('\t') + Sufiks(); }

// Zero for a prefix and suffix not scanned yet, or with no number found, which makes the first
// number 1.
qint32 TNumerowanie::NumerWlasciwy() const { return maksima_.value(klucz(), 0); }

QString TNumerowanie::NazwaTypuCenyDla(int typCeny)
{
    switch (typCeny) {
    case 1: return QStringLiteral("cena podstawowa");
    case 2: return QStringLiteral("cena 2");
    case 3: return QStringLiteral("cena 3");
    case 4: return QStringLiteral("cena brutto");
    case 5: return QStringLiteral("cena EUR");
    case 6: return QStringLiteral("cena zakupu");
    case 7: return QStringLiteral("cena ewidencyjna");
    default: return QStringLiteral("automatycznie");
    }
}

QString TNumerowanie::NazwaTypuCeny() const { return NazwaTypuCenyDla(typCeny_); }

// A slash must part the running integer from its neighbours, or digits could run together: prefix
// "FV2" with number 5 would read "FV25". "FV/" passes and "FV" does not; a pattern must begin with
// the slash in quotes, so "/"yyyy passes but a bare /yyyy fails. Either part may be empty.
bool TNumerowanie::SeparatorOK(const QString& prefix, const QString& suffixPattern)
{
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        return false;
    return suffixPattern.isEmpty() || suffixPattern.startsWith(QLatin1String("\"/\""));
}

// Settings are kept per identity and per regId_, so two series of one identity with the same
// regId_ would share one set.
QString TNumerowanie::KluczRejestru() const
{
    return QStringLiteral("Software\\WOX\\Tożsamości\\") + StoreServices().NazwaTozsamosci() +
           QStringLiteral("\\Numerowanie\\") + regId_;
}

namespace {

// A value of a series' settings as one reading of the registry gave it; a value of another
// type is refused as the typed registry reads refuse it.
const platform::Registry::Value* wartoscNumeracji(const QHash<QString, platform::Registry::Value>& values,
                                                  const QString& name, platform::Registry::Type type,
                                                  const QString& key)
{
    // Names are looked up case-folded, as the keys of the map are expected to be. The pointer
    // returned leads into the map and is good only while the map lives unchanged; null means the
    // value is absent.
    auto it = values.constFind(name.toCaseFolded());
    if (it == values.constEnd())
        return nullptr;
    if (it->type != type)
        throw Exception(QStringLiteral("Nieprawidłowy typ danych wartości \"%1\" w rejestrze (klucz %2).").arg(name, key));
    return &*it;
}

} // namespace

void TNumerowanie::WczytajUstawienia()
{
    // The settings are read and written as one unit: a workstation that reads them while
    // another writes them sees all of them or none, never a prefix without its pattern.
    const QString key = KluczRejestru();
    const auto values = platform::Registry::currentUser().readKey(key);
    // Defaults are made only when the key as a whole cannot be read. A key that exists but lacks a
    // value goes through stosujUstawienia, which treats the missing one as empty or 0.
    if (!values) {
        UstawDomyslne();
        return;
    }
    stosujUstawienia(*values);
}

void TNumerowanie::stosujUstawienia(const QHash<QString, platform::Registry::Value>& values)
{
    using Type = platform::Registry::Type;
    const QString key = KluczRejestru();
    // All four values are fetched before a field is assigned, so a value of the wrong type throws
    // while the series still holds its previous settings.
    const auto* prefiks = wartoscNumeracji(values, QStringLiteral("Prefiks"), Type::String, key);
    const auto* wzorzec = wartoscNumeracji(values, QStringLiteral("WzorzecSufiksu"), Type::String, key);
    const auto* cyfry = wartoscNumeracji(values, QStringLiteral("IloscCyfr"), Type::Integer, key);
    const auto* typCeny = wartoscNumeracji(values, QStringLiteral("TypCeny"), Type::Integer, key);
    prefiks_ = prefiks ? prefiks->text : QString();
    wzorzec_ = wzorzec ? wzorzec->text : QString();
    iloscCyfr_ = cyfry ? cyfry->integer : 0;
    typCeny_ = quint8(typCeny ? typCeny->integer : 0);
}

void TNumerowanie::UstawDomyslne()
{
    if (!importId_.isEmpty()) {
        const QString section = QStringLiteral("-Faktury");
        // The names are built around importId_: an identifier X reads "XPrzed", "XPo" and
        // "IloscCyfr-X". The prefix given to the constructor is passed as the fallback.
        prefiks_ = IdentityValueRead(section, importId_ + QStringLiteral("Przed"), prefiks_);
        wzorzec_ = IdentityValueRead(section, importId_ + QStringLiteral("Po"), numDomyslnyWzorzec);
        iloscCyfr_ = IdentityValueReadInt(section, QStringLiteral("IloscCyfr-") + importId_, 0);
    } else {
        wzorzec_ = numDomyslnyWzorzec;
    }
    // Two workstations starting together both find no settings: the first one's defaults
    // stand and the other takes them as they are.
    platform::Registry& reg = platform::Registry::currentUser();
    const QString key = KluczRejestru();
    if (!reg.writeValues(key, wartosciUstawien(), true))
        throw Exception(QStringLiteral("Nie udało się zapisać ustawień numeracji w rejestrze (klucz %1).\r\n%2")
                            .arg(key, reg.lastError()));
    // Read back because the key may hold another workstation's defaults instead of the ones
    // offered here. If it cannot be read, the local defaults stay in use.
    if (const auto values = reg.readKey(key))
        stosujUstawienia(*values);
}

QList<QPair<QString, platform::Registry::Value>> TNumerowanie::wartosciUstawien() const
{
    using V = platform::Registry::Value;
    // The prefix is stored without quotes, but the pattern keeps them, since they mark its literal
    // text for the date formatting. Nazwa, Sufiks and Baza are written only: stosujUstawienia does
    // not read them back.
    return {{QStringLiteral("Prefiks"), V::ofString(Prefiks())},
            {QStringLiteral("WzorzecSufiksu"), V::ofString(wzorzec_)},
            {QStringLiteral("IloscCyfr"), V::ofInteger(iloscCyfr_)},
            {QStringLiteral("Nazwa"), V::ofString(nazwa_)},
            {QStringLiteral("Sufiks"), V::ofString(Sufiks())},
            {QStringLiteral("TypCeny"), V::ofInteger(typCeny_)},
            {QStringLiteral("Baza"), V::ofString(QString())}};
}

void TNumerowanie::ZapiszUstawienia()
{
    platform::Registry& reg = platform::Registry::currentUser();
    const QString key = KluczRejestru();
    // Unlike the call in UstawDomyslne, this one does not ask for existing values to be left
    // standing, so it replaces them.
    if (!reg.writeValues(key, wartosciUstawien()))
        throw Exception(QStringLiteral("Nie udało się zapisać ustawień numeracji w rejestrze (klucz %1).\r\n%2")
                            .arg(key, reg.lastError()));
}

void TNumerowanie::Changed()
{
    T_Numerowanie::Changed();
    // With the list empty its size no longer matches bazy_, which is how nieaktualny learns that a
    // new scan is due.
    stanyBaz_.clear();
}

// Without an editor installed in the hook the answer is false, as for an edit that was not
// accepted.
bool TNumerowanie::Edytuj() { return EdytujNumerowanieHook ? EdytujNumerowanieHook(*this) : false; }

namespace {

// Whether a number text is the prefix, a running integer and the suffix (both compared with
// case), and that integer; 0, a sign, blanks or anything else in between is no number of it.
bool numerSerii(const QString& text, const QString& prefix, const QString& suffix, qint32& value)
{
    if (text.isEmpty())
        return false;
    if (!prefix.isEmpty() && !text.startsWith(prefix))
        return false;
    // Example with prefix "FV/" and suffix "/2024": "FV/0012/2024" loses its first 3 characters,
    // then its last 5, and "0012" gives 12.
    QString rest = text.mid(prefix.size());
    if (!suffix.isEmpty()) {
        // The suffix is sought in what follows the prefix, not in the whole text, so the two
        // cannot share characters: "A/B" does not match prefix "A/" with suffix "/B".
        if (!rest.endsWith(suffix))
            return false;
        rest.chop(suffix.size());
    }
    bool ok = false;
    value = rest.toInt(&ok);
    // toInt alone would take a leading plus and surrounding blanks, hence the extra tests. An
    // integer too large for 32 bits leaves ok false.
    return ok && value != 0 && !rest.startsWith(QLatin1Char('+')) && rest.trimmed() == rest;
}

// The number text of a store's item, empty when it has none or it cannot be read.
QString numerPozycji(T_WoxBaseObject* item)
{
    auto* o = dynamic_cast<TWoxCommonObject*>(item);
    if (!o)
        return QString();
    // One record that throws on reading counts as having no number, so it does not stop the scan
    // of the whole store.
    try {
        return NumerObiektu(*o);
    } catch (const Exception&) {
        return QString();
    }
}

// One carrier of a number: a store record itself, or a record kept in its own list (known by
// its address and GUID only: the list may be read again while the index keeps it).
struct NosnikNumeru {
    T_WoxBaseObject* rekord = nullptr;
    // Null when the number is the store record's own.
    const T_WoxBaseObject* wlasny = nullptr;
    // Copied when the number is entered, so Zajety can compare it without touching a record that
    // may be gone.
    QString guidWlasnego;
};

// The number texts a store record carries: its own and those of the records of its own list.
QList<QPair<QString, NosnikNumeru>> numeryRekordu(T_WoxBaseObject* rekord)
{
    QList<QPair<QString, NosnikNumeru>> wynik;
    if (QString n = numerPozycji(rekord); !n.isEmpty())
        wynik.append({n, NosnikNumeru{rekord, nullptr, QString()}});
    auto* o = dynamic_cast<TWoxCommonObject*>(rekord);
    if (!o)
        return wynik;
    // Every registration that fits the class adds its list, unlike poleDla, which picks a single
    // one.
    for (const ListaWlasna& l : listyWlasne()) {
        if (!o->ClassType().InheritsFrom(l.cls) || !l.lista)
            continue;
        if (TwoxObjectList* lista = l.lista(*o))
            for (int i = 0; i < lista->Count(); ++i)
                if (T_WoxBaseObject* w = lista->GetItem(i))
                    if (QString n = numerPozycji(w); !n.isEmpty())
                        wynik.append({n, NosnikNumeru{rekord, w, w->Znacznik().GuidString()}});
    }
    return wynik;
}

// The numbers a store's records carry: the records of each number text, and for each prefix and
// suffix asked so far how many records carry each running integer. Kept current as records are
// added and saved, so the next number after a save does not read every record again.
class TIndeksNumerowSerii : public TIndeksBazy {
public:
    using TIndeksBazy::TIndeksBazy;

    // The highest running integer of the prefix and suffix among the records (0: none).
    qint32 Najwyzszy(const QString& prefix, const QString& suffix)
    {
        // Aktualizuj covers only the items the store already holds; the caller asks Count() first
        // to bring in what others appended.
        Aktualizuj();
        const Seria& s = seria(prefix, suffix);
        // The map is sorted, so its last key is the highest; a result below zero is answered as 0.
        return s.liczby.empty() ? 0 : std::max<qint32>(0, s.liczby.rbegin()->first);
    }
    // Whether a record other than `except` (or a version of it by its GUID) carries the number.
    bool Zajety(const QString& number, const T_WoxBaseObject* except, const QString& exceptGuid)
    {
        Aktualizuj();
        for (const NosnikNumeru& n : teksty_.value(number)) {
            if (n.wlasny) {
                // A carrier is passed over when it is the excepted record by address or by GUID,
                // so another copy of the record being saved does not block its own number. An
                // empty GUID matches nothing, so records without one are told apart by address
                // alone.
                if (n.wlasny != except && (exceptGuid.isEmpty() || n.guidWlasnego != exceptGuid))
                    return true;
            } else if (n.rekord != except && (exceptGuid.isEmpty() || n.rekord->Znacznik().GuidString() != exceptGuid)) {
                return true;
            }
        }
        return false;
    }

protected:
    void Wyczysc() override
    {
        wpisy_.clear();
        teksty_.clear();
        // The series go too: their counts come from teksty_ and are made again by seria at the
        // next question.
        serie_.clear();
    }
    void Wpisz(T_WoxBaseObject* rekord, int pozycja) override
    {
        QList<QPair<QString, NosnikNumeru>> numery = numeryRekordu(rekord);
        auto it = wpisy_.find(rekord);
        if (it != wpisy_.end()) {
            it->pozycja = pozycja;
            // The old numbers are taken out from the saved entry, because the record already holds
            // its new values. A change from FV/7/2024 to FV/8/2024 lowers the count of 7 here and
            // raises that of 8 below.
            for (const auto& [numer, nosnik] : std::as_const(it->numery))
                policz(numer, nosnik, -1);
            it->numery = numery;
        } else {
            wpisy_.insert(rekord, Wpis{numery, pozycja});
        }
        for (const auto& [numer, nosnik] : std::as_const(numery))
            policz(numer, nosnik, +1);
    }
    // Looks up the address only, so it can be asked about a record that must not be read.
    bool Wpisany(const T_WoxBaseObject* rekord) const override { return wpisy_.contains(rekord); }
    int PozycjaWpisanego(const T_WoxBaseObject* rekord) const override { return wpisy_.value(rekord).pozycja; }

private:
    struct Wpis {
        QList<QPair<QString, NosnikNumeru>> numery;
        int pozycja = 0;
    };
    struct Seria {
        QString prefix, suffix;
        std::map<qint32, int> liczby;
    };

    // Adds (+1) or removes (-1) one carrier of a number text, and carries the change into every
    // series counted so far. The two must stay in step, as Zajety reads the texts and Najwyzszy
    // the counts.
    void policz(const QString& numer, const NosnikNumeru& nosnik, int ile)
    {
        if (numer.isEmpty())
            return;
        if (ile > 0) {
            teksty_[numer].append(nosnik);
        } else if (auto t = teksty_.find(numer); t != teksty_.end()) {
            for (qsizetype i = 0; i < t->size(); ++i)
                if (t->at(i).rekord == nosnik.rekord && t->at(i).wlasny == nosnik.wlasny) {
                    // Only one entry goes for each call, matching the one that a +1 call appended.
                    t->removeAt(i);
                    break;
                }
            if (t->isEmpty())
                teksty_.erase(t);
        }
        for (Seria& s : serie_) {
            qint32 v = 0;
            if (!numerSerii(numer, s.prefix, s.suffix, v))
                continue;
            // Counts are needed because several records can carry one integer: "FV/7/2024" and
            // "FV/007/2024" both give 7, and removing one must leave 7 in place. At zero the key
            // is erased, so the last key of the map still belongs to a record.
            if ((s.liczby[v] += ile) <= 0)
                s.liczby.erase(v);
        }
    }
    const Seria& seria(const QString& prefix, const QString& suffix)
    {
        for (const Seria& s : serie_)
            if (s.prefix == prefix && s.suffix == suffix)
                return s;
        // asked for the first time: counted from the number texts the records carry
        Seria s{prefix, suffix, {}};
        for (auto t = teksty_.cbegin(); t != teksty_.cend(); ++t)
            if (qint32 v = 0; numerSerii(t.key(), prefix, suffix, v))
                s.liczby[v] += int(t->size());
        serie_.push_back(std::move(s));
        // The reference holds until the vector grows or is cleared, so it is to be used at once,
        // as Najwyzszy does.
        return serie_.back();
    }

    QHash<const T_WoxBaseObject*, Wpis> wpisy_;
    QHash<QString, QList<NosnikNumeru>> teksty_;
    std::vector<Seria> serie_;
};

} // namespace

// Reads every record itself instead of asking the index, since the caller wants the records as
// well. Each hit goes into both tempList and numbers, in store order; the answer is the size of
// tempList.
int TNumerowanie::ZbierzNumery(TBazaX1* store, TwoxTempList* tempList, const QString& prefix, qint32& max,
                               QVector<qint32>& numbers, const QString& suffix)
{
    // Set before the null test, so max is defined even when there is nothing to scan; numbers is
    // left untouched in that case.
    max = 0;
    if (!tempList || !store)
        return 0;
    tempList->Oproznij();
    const int n = store->Count();
    numbers.clear();
    numbers.reserve(n);
    for (int i = 0; i < n; ++i) {
        T_WoxBaseObject* o = store->GetItem(i);
        qint32 value = 0;
        if (!numerSerii(numerPozycji(o), prefix, suffix, value))
            continue;
        tempList->Add(o);
        numbers.append(value);
        if (value > max)
            max = value;
    }
    return tempList->ItemCount();
}

bool TNumerowanie::nieaktualny() const
{
    // The key is compared because the dated suffix can change by itself overnight. stanyBaz_ runs
    // parallel to bazy_, so a difference in size means the states were dropped or never taken.
    if (ustawieniaZmienione_ || ostatniNumer_.isEmpty() || ostatniKlucz_ != klucz() || stanyBaz_.size() != bazy_.size())
        return true;
    for (int i = 0; i < bazy_.size(); ++i) {
        const auto& [date, size] = stanyBaz_[i];
        // A date or size of 0 is no usable state, so such a store is scanned every time.
        if (date == 0 || size == 0 || bazy_[i]->DataPliku() != date || bazy_[i]->RozmiarPliku() != size)
            return true;
    }
    return false;
}

void TNumerowanie::skanuj()
{
    const QString key = klucz();
    // Starts from the maximum known for this key, so a scan never lowers it: if number 7 was the
    // highest and its record is removed, the next number is still 8. NastepnyWolny relies on this
    // when it raises the maximum itself.
    qint32 best = maksima_.value(key, 0);
    stanyBaz_.clear();
    for (TBazaX1* store : bazy_) {
        // what other workstations appended is read first, as a scan of the store would
        store->Count();
        const qint32 max = IndeksBazy<TIndeksNumerowSerii>(*store).Najwyzszy(Prefiks(), Sufiks());
        if (max > best)
            best = max;
        // Taken after the store was read, so the noted state includes what Count() has just
        // brought in.
        stanyBaz_.append({store->DataPliku(), store->RozmiarPliku()});
    }
    maksima_[key] = best;
    ostatniKlucz_ = key;
    ustawieniaZmienione_ = false;
}

void TNumerowanie::UstawPlikiBaz(const QStringList& pliki)
{
    // The new list replaces the old one. Only bare file names are compared, without regard to
    // case, so the entries must carry no folder.
    brakujacePliki_.clear();
    for (const QString& plik : pliki) {
        const bool otwarta = std::any_of(bazy_.begin(), bazy_.end(), [&plik](TBazaX1* b) {
            return QFileInfo(b->NazwaPliku()).fileName().compare(plik, Qt::CaseInsensitive) == 0;
        });
        if (!otwarta)
            brakujacePliki_ << plik;
    }
    dolaczOtwarteBazy();
}

// Drops a store from the series. It must still exist at this point, as its file name is read last;
// that name goes on the waiting list, so the store is attached again once it is reopened.
void TNumerowanie::ZapomnijBaze(TBazaX1* baza)
{
    const qsizetype i = bazy_.indexOf(baza);
    if (i < 0)
        return;
    bazy_.remove(i);
    // The states are matched to the stores by position, which the removal has shifted.
    stanyBaz_.clear();
    brakujacePliki_ << QFileInfo(baza->NazwaPliku()).fileName();
}

void ZapomnijBazeWNumeracjach(TBazaX1* baza)
{
    TwoxObjectList& wszystkie = ListaNumeracji();
    for (int i = 0; i < wszystkie.Count(); ++i)
        if (auto* n = dynamic_cast<TNumerowanie*>(wszystkie[i]))
            n->ZapomnijBaze(baza);
}

// Attaches those awaited stores that are open by now; a name not found stays on the list for the
// next call. GetKolejnyNumer and NumerZajety both begin with it.
void TNumerowanie::dolaczOtwarteBazy()
{
    for (auto it = brakujacePliki_.begin(); it != brakujacePliki_.end();) {
        TBazaX1* znaleziona = nullptr;
        for (int i = 0; i < BazyX1().Count() && !znaleziona; ++i) {
            TBazaX1* b = BazyX1().GetBaza(i);
            if (b && QFileInfo(b->NazwaPliku()).fileName().compare(*it, Qt::CaseInsensitive) == 0)
                znaleziona = b;
        }
        if (!znaleziona) {
            ++it;
            continue;
        }
        // a store more: the next number comes from a fresh scan of them all
        bazy_.append(znaleziona);
        stanyBaz_.clear();
        it = brakujacePliki_.erase(it);
    }
}

// The number is proposed, not reserved: asked again before a record with it is saved, the series
// gives the same one.
QString TNumerowanie::GetKolejnyNumer()
{
    dolaczOtwarteBazy();
    if (bazy_.isEmpty())
        return QString();
    if (nieaktualny()) {
        // every store of the kind is read for its highest number
        const TKlepsydra klepsydra;
        skanuj();
    }
    const qint32 next = NumerWlasciwy() + 1;
    QString digits = QString::number(next);
    // Pads with zeros and never cuts: with 4 digits set, 12 becomes "0012" and 12345 stays as it
    // is. With 0 nothing is padded.
    if (iloscCyfr_ > 0 && digits.size() < iloscCyfr_)
        digits = QString(iloscCyfr_ - digits.size(), QLatin1Char('0')) + digits;
    ostatniNumer_ = Prefiks() + digits + Sufiks();
    return ostatniNumer_;
}

bool TNumerowanie::NumerZajety(const QString& number, const T_WoxBaseObject* except)
{
    if (number.isEmpty())
        return false;
    dolaczOtwarteBazy();
    // The GUID lets another copy of the same record, at a different address, count as the record
    // itself.
    const QString guid = except ? except->Znacznik().GuidString() : QString();
    for (TBazaX1* store : bazy_) {
        // Reads in what was appended to the store before the index is asked.
        store->Count();
        if (IndeksBazy<TIndeksNumerowSerii>(*store).Zajety(number, except, guid))
            return true;
    }
    return false;
}

QString TNumerowanie::NastepnyWolny(const T_WoxBaseObject* except)
{
    // Forces a scan even when the files' dates and sizes look unchanged.
    ustawieniaZmienione_ = true;
    QString number = GetKolejnyNumer();
    // A number taken by hand above the series' maximum cannot hide from the scan, but a
    // store item that cannot be read could: step on until the number is free.
    for (int guard = 0; guard < 1000 && NumerZajety(number, except); ++guard) {
        // If the maximum is 7 and number 8 is taken, the maximum becomes 8 and 9 is tried next.
        // The guard ends the search after 1000 steps with the last number made.
        maksima_[klucz()] = NumerWlasciwy() + 1;
        number = GetKolejnyNumer();
    }
    return number;
}
