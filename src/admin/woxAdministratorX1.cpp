/*
 * Reads and saves the filter of the store list, builds the lists of stores and of their objects,
 * and carries out the administrator's operations on them. The filter decides which stores
 * WybierzBazyX1 offers; a chosen store goes to WybierzObiektyBazy, and an object from that list
 * may be restored or marked as deleted. Those two operations first require the opposite deletion
 * state and an object still current in its store, then take different routes: restoring goes
 * through the object's own setter, marking patches the marker in the store's file. The content
 * check rebuilds the property lists of a whole store and counts the errors this raises.
 */
#include "admin/woxAdministratorX1.h"

#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxISOdate.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "shell/woxRejestr.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxPlikX1.h"

#include <algorithm>
#include <cmath>

const QString KluczAdministratoraX1 = QStringLiteral("Software\\WOX\\Administrator X1");

namespace {

const QString admX1Crlf = QStringLiteral("\r\n");

// Gives the tag under which the parent lists this store among its additional files. Zero stands
// both for a store without a parent and for one its parent doesn't list, so callers can't tell
// these apart.
int admX1Tag(TBazaX1& store)
{
    if (TBazaX1* parent = store.Rodzic())
        for (const TBazaX1::TPlikDodatkowy& e : parent->PlikiDodatkowe())
            if (e.Baza == &store)
                return e.Tag;
    return 0;
}

// The whole part of a TDateTime is the day and the fraction the time, so 45000.75 becomes 45000
// and times within one day compare equal.
double admX1Dzien(TDateTime t) { return std::floor(t); }

// The object must still be the one its store holds: a merge of another workstation's
// version leaves the shown one behind, out of date.
TBazaX1& admX1BiezacaBaza(TWoxCommonObject& object)
{
    TBazaX1* store = object.GetBazaX1();
    if (!store || object.GetNieaktualny())
        throw Exception(JoinValues(QStringLiteral(" "),
                                   {QStringLiteral("Ten obiekt nie jest już aktualny w bazie danych."), admX1Crlf,
                                    object.GetClassTitle(), admX1Crlf,
                                    QStringLiteral("Odśwież dane i wybierz obiekt jeszcze raz.")}));
    return *store;
}

} // namespace

TFiltrBazX1 CzytajFiltrBazX1()
{
    TFiltrBazX1 f;
    f.UkryjNieWczytane = RejestrCzytajBool(KluczAdministratoraX1, QStringLiteral("Ukryj nie wczytane"), false);
    f.UkryjPuste = RejestrCzytajBool(KluczAdministratoraX1, QStringLiteral("Ukryj puste"), true);
    f.PokazArchiwa = RejestrCzytajBool(KluczAdministratoraX1, QStringLiteral("Pokaż archiwa"), false);
    return f;
}

// The value names must stay identical to those in CzytajFiltrBazX1, or a saved choice is not found
// at the next reading.
void ZapiszFiltrBazX1(const TFiltrBazX1& filtr)
{
    RejestrZapiszBool(KluczAdministratoraX1, QStringLiteral("Ukryj nie wczytane"), filtr.UkryjNieWczytane);
    RejestrZapiszBool(KluczAdministratoraX1, QStringLiteral("Ukryj puste"), filtr.UkryjPuste);
    RejestrZapiszBool(KluczAdministratoraX1, QStringLiteral("Pokaż archiwa"), filtr.PokazArchiwa);
}

QString NazwaBazyNaLiscie(TBazaX1& store)
{
    TBazaX1* parent = store.Rodzic();
    // A parent alone is not enough for the two-part text: with tag 0 the store appears under its
    // own name only.
    if (parent && admX1Tag(store) != 0)
        return JoinValues(QStringLiteral(" "), {parent->GetNazwaWyswietlana(), QStringLiteral("———"),
                                                store.GetNazwaWyswietlana()});
    return store.GetNazwaWyswietlana();
}

QList<TPozycjaBazyX1> WybierzBazyX1(const TFiltrBazX1& filtr)
{
    QList<TPozycjaBazyX1> out;
    TBazyX1& all = BazyX1();
    out.reserve(all.Count());
    for (int i = 0; i < all.Count(); ++i) {
        TBazaX1* store = all.GetBaza(i);
        if (!store)
            continue;
        // Both conditions must hold for a store to stay; one that is prepared but not yet loaded
        // is hidden too.
        if (filtr.UkryjNieWczytane && !(store->Przygotowana() && store->Wczytano()))
            continue;
        if (filtr.UkryjPuste && store->JestPusta())
            continue;
        // Having a parent is what counts as an archive here, whatever the tag.
        if (!filtr.PokazArchiwa && store->Rodzic())
            continue;
        QString text;
        try {
            text = NazwaBazyNaLiscie(*store);
        } catch (const Exception& e) {
            // A store whose name can't be built still gets its row, with the file name and the
            // reason in place of the name.
            text = store->NazwaPliku() + QLatin1Char(' ') + e.Message();
        }
        out.append({text, store});
    }
    // Case is ignored and stores with equal texts keep their order from BazyX1. The comparison
    // goes by character codes, not by locale, so Ł sorts after Z.
    std::stable_sort(out.begin(), out.end(), [](const TPozycjaBazyX1& a, const TPozycjaBazyX1& b) {
        return a.Tekst.compare(b.Tekst, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Appends the matching objects to lista without clearing it, so a caller wanting only this result
// passes an empty list.
void WybierzObiektyBazy(TBazaX1& store, const TFiltrObiektowX1& filtr, TwoxTempList& lista)
{
    // Zero means no limit on that side; with both at zero the dates aren't looked at.
    const bool dates = filtr.Od != 0 || filtr.Do != 0;
    // Count brings the store up to what other workstations appended.
    const int count = store.Count();
    // ItemCount is read again at each turn, so the loop ends in time if the list shrinks, while
    // objects added beyond the first count are not visited.
    for (int i = 0; i < count && i < store.ItemCount(); ++i) {
        auto* object = dynamic_cast<TWoxCommonObject*>(store.GetItem(i));
        if (!object)
            continue;
        // The filter switches between two separate sets: with Usuniete only deleted or skipped
        // objects pass, without it only the others.
        const bool hidden = object->GetUsuniety() || object->GetPominiety();
        if (hidden != filtr.Usuniete)
            continue;
        TIndeks* ix = nullptr;
        try {
            ix = object->GetIndeks();
        } catch (const std::exception&) {
            ix = nullptr;
        }
        // A failed and a missing index are treated alike. Such objects are listed only with
        // Bledne, and then without the date and text tests, which need the index.
        if (!ix) {
            if (filtr.Bledne)
                lista.DodajObiekt(object, false);
            continue;
        }
        if (filtr.Bledne)
            continue;
        if (dates) {
            const double day = admX1Dzien(ix->Data);
            // Both limits are inclusive and compared by day: with Do at 45010, an object dated
            // 45010.9 stays and one dated 45011 drops out.
            if ((filtr.Od != 0 && day < admX1Dzien(filtr.Od)) || (filtr.Do != 0 && day > admX1Dzien(filtr.Do)))
                continue;
        }
        // The number or the title must satisfy the whole text by itself; words split between the
        // two don't match.
        if (!filtr.Tekst.trimmed().isEmpty() && !MatchesAllWords(filtr.Tekst, ix->Numer) &&
            !MatchesAllWords(filtr.Tekst, ix->Tytul))
            continue;
        lista.DodajObiekt(object, false);
    }
}

// Returns true only when the object is restored, and false when the user declines or the change
// didn't go through. A null object aborts, while one that isn't deleted or is out of date throws
// with a message.
bool PrzywrocObiekt(TWoxCommonObject* object, bool ask)
{
    if (!object)
        throw EAbort();
    const QString title = object->GetClassTitle();
    if (!object->GetUsuniety())
        throw Exception(JoinValues(QStringLiteral(" "), {QStringLiteral("Ten obiekt nie został oznaczony jako usunięty!"),
                                                         admX1Crlf, title, admX1Crlf,
                                                         QStringLiteral("Nie ma czego przywracać.")}));
    // Called only for its exception; the store itself isn't needed here.
    admX1BiezacaBaza(*object);
    if (ask && !MsgAskJoin({QStringLiteral("Czy przywrócić usunięty obiekt?"), admX1Crlf, title}))
        return false;
    // The store reports a failed append itself; the object must then not look restored, so
    // the usual "restored" box waits for the outcome.
    const TZnacznik before = object->Znacznik();
    const bool quiet = object->Quiet;
    object->Quiet = true;
    try {
        object->SetUsuniety(false);
    } catch (...) {
        // The caller's Quiet, the old marker and the unmodified state are put back before the
        // exception goes on, so the object looks as it did before the attempt.
        object->Quiet = quiet;
        object->Znacznik() = before;
        object->SetModified(false);
        throw;
    }
    object->Quiet = quiet;
    // An object still modified or still deleted after the setter shows that the change was not
    // stored, even though nothing was thrown.
    if (object->IsModified() || object->GetUsuniety()) {
        object->Znacznik() = before;
        object->SetModified(false);
        return false;
    }
    if (!quiet)
        MsgInfoJoin({QStringLiteral("Obiekt"), object->ClassName(), QStringLiteral("został przywrócony."), admX1Crlf,
                     QStringLiteral("Numer wersji:"), object->Znacznik_Ver(), admX1Crlf,
                     QStringLiteral("Ostatnia data edycji:"), DateTimeToISO(0, object->Znacznik_Stamp()), admX1Crlf,
                     QStringLiteral("Baza danych:"), object->GetBazaDanych(), admX1Crlf,
                     QStringLiteral("Obiekt będzie następnie wymagać synchronizacji przy pierwszej edycji.")});
    return true;
}

// Marks the object by writing a changed copy of its marker to the file at the marker's own
// position. The object in memory changes only after that succeeds, so a failed write leaves it as
// it was and returns false.
bool OznaczAdministracyjnieJakoUsuniety(TWoxCommonObject* object, bool ask)
{
    if (!object)
        throw EAbort();
    const QString title = object->GetClassTitle();
    if (object->GetUsuniety())
        throw Exception(JoinValues(QStringLiteral(" "), {QStringLiteral("Ten obiekt już został oznaczony jako usunięty!"),
                                                         admX1Crlf, title, admX1Crlf,
                                                         QStringLiteral("Nie ma czego usuwać.")}));
    TBazaX1& store = admX1BiezacaBaza(*object);
    if (ask && !MsgAskJoin({QStringLiteral("Czy oznaczyć ten obiekt jako usunięty?"), admX1Crlf, title}))
        return false;
    TZnacznik marker = object->Znacznik();
    marker.Usuniety = 1;
    QString errors;
    const bool ok = PoprawZnacznikWPliku(store.Plik(), marker.Position, marker, &errors);
    if (!ok) {
        MsgInfoJoin({QStringLiteral("Obiekt NIE został oznaczony jako usunięty."), admX1Crlf, title, admX1Crlf, admX1Crlf,
                     errors});
        return false;
    }
    object->Znacznik().Usuniety = 1;
    // The row must not describe as live what the file now holds as deleted.
    if (object->IsInRegisteredStore())
        object->ZapiszDoSQL(2, true, true);
    MsgInfoJoin({QStringLiteral("Obiekt został oznaczony jako usunięty."), admX1Crlf, title});
    return true;
}

// Deleted objects are checked and counted too, as nothing here filters them out.
TSprawdzenieZawartosci SprawdzZawartoscBazy(TBazaX1& store)
{
    TSprawdzenieZawartosci out;
    store.WczytajJesliTrzeba();
    const int count = store.Count();
    for (int i = 0; i < count && i < store.ItemCount(); ++i) {
        auto* object = dynamic_cast<TWoxBaseObject*>(store.GetItem(i));
        if (!object)
            continue;
        ++out.Obiektow;
        // The held list is dropped first so that GetPropList has to build it again and meet the
        // errors afresh.
        object->SetPropList(nullptr);
        const int before = object->LiczbaBledowWlasciwosci();
        object->GetPropList();
        // The object's counter may already hold earlier errors, so only the growth is added: from
        // 2 to 5 gives 3.
        out.Bledow += object->LiczbaBledowWlasciwosci() - before;
        object->SetPropList(nullptr);
    }
    return out;
}

// The text has three lines for a store without errors and a fourth with their number otherwise;
// the "OK" remark appears only at zero.
QString TekstSprawdzeniaZawartosci(TBazaX1& store, const TSprawdzenieZawartosci& r)
{
    QStringList lines;
    lines << QStringLiteral("Baza sprawdzona. ") + (r.Bledow == 0 ? QStringLiteral("Jest OK.") : QString());
    lines << store.GetNazwaWyswietlana();
    lines << QStringLiteral("obiektów: ") + QString::number(r.Obiektow);
    if (r.Bledow > 0)
        lines << QStringLiteral("UWAGA! błędów: ") + QString::number(r.Bledow);
    return lines.join(admX1Crlf);
}
