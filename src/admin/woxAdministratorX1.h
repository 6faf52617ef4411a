#pragma once
// The X1 store administration without its windows: which stores the store list shows, which
// objects of one store the store window lists, and the two marks the administrator sets on
// one object. Restoring writes a new version as any edit does (the store appends it, the row
// of table "dane" becomes live again); the administrative delete rewrites only the stored
// marker of the object's last version, in place.
//
//     TwoxTempList lista;
//     WybierzObiektyBazy(*BazaKontrahentow(), {.Usuniete = true}, lista);
//     PrzywrocObiekt(obj, true);      // asks, then a new version without the deleted mark
#include "core/woxTypes.h"

#include <QList>
#include <QString>

class TBazaX1;
class TwoxTempList;
class TWoxCommonObject;

// The store list's three check boxes (kept per user).
struct TFiltrBazX1 {
    bool UkryjNieWczytane = false;
    bool UkryjPuste = true;
    bool PokazArchiwa = false;
};

struct TPozycjaBazyX1 {
    QString Tekst;
    TBazaX1* Baza = nullptr;
};

// The store list's check boxes are kept under this key of the current user.
extern const QString KluczAdministratoraX1;
TFiltrBazX1 CzytajFiltrBazX1();
void ZapiszFiltrBazX1(const TFiltrBazX1& filtr);

// A store's line in the store list: an extra file kept under a tag shows its parent first.
QString NazwaBazyNaLiscie(TBazaX1& store);
// The live stores that pass the check boxes, sorted by their line (case-insensitive).
QList<TPozycjaBazyX1> WybierzBazyX1(const TFiltrBazX1& filtr);

// The store window's filters.
struct TFiltrObiektowX1 {
    QString Tekst;             // every word in the index number, or else in its title
    bool Usuniete = false;     // only deleted or skipped objects; without it none of them
    bool Bledne = false;       // only objects whose index cannot be read
    TDateTime Od = 0;          // index date range, days only; both 0: every date
    TDateTime Do = 0;
};
// Fills List (not owning) with the store's common objects that pass, in store order.
void WybierzObiektyBazy(TBazaX1& store, const TFiltrObiektowX1& filtr, TwoxTempList& lista);

// "Przywróć": a deleted object gets a new version without the deleted mark. No object: a
// silent cancel; an object that is not deleted, or no longer the store's current one, is
// refused with a message. With Ask the user confirms first (false on no). False also when
// the store did not take the new version: the object then stays deleted in memory too.
bool PrzywrocObiekt(TWoxCommonObject* object, bool ask);

// "Oznacz administracyjnie jako usunięty": the deleted mark is written into the stored marker
// in place (no new version; the file keeps its length) and the object's row is marked too.
// Refuses an object already deleted; reports the outcome in an information box.
bool OznaczAdministracyjnieJakoUsuniety(TWoxCommonObject* object, bool ask);

// "Sprawdź zawartość": every published property of every object of the store read once; the
// count of properties that could not be read.
struct TSprawdzenieZawartosci {
    int Obiektow = 0;
    int Bledow = 0;
};
TSprawdzenieZawartosci SprawdzZawartoscBazy(TBazaX1& store);
// The information text of the check.
QString TekstSprawdzeniaZawartosci(TBazaX1& store, const TSprawdzenieZawartosci& result);
