#pragma once
// One user action that writes several stores (an invoice and the contract it moves on, a new
// policy and the old one's mark, meters and the premises they came from) as one unit: all of
// its records land or none.
//
// The store files are append-only, so a record of the unit is appended at once, but its file
// stays locked (exclusively) until the unit ends: nobody else appends behind it, and until the
// end nobody reads it either. At the end every file the unit wrote is made durable once (one
// fdatasync each, however many records it took), then the rows of table "dane" are committed
// in one SQL transaction, then the steps that describe what was stored (electronic copies)
// run. When one append fails, the unit refuses the rest, and at its end each file is cut back
// to the size it had before the unit, the stores put back in memory what their files hold
// again, the SQL transaction is rolled back and the failure is shown once.
//
//     TTransakcjaBaz zapis;
//     faktury->DodajZapisany(f);         // appended, its file held
//     umowa->Lock(); ...; umowa->Unlock();   // appended to the contracts' file
//     if (!zapis.Zatwierdz()) return;    // both files as before, the user told once
//
// A unit made inside another joins it: only the outermost one commits. A unit that ends without
// Zatwierdz (an exception, an early return) is undone. Nothing that waits for the user (an
// editor, a question) belongs inside one: other workstations wait for its files.
#include <QString>
#include <functional>

class TBazaX1;

class TTransakcjaBaz {
public:
    TTransakcjaBaz();
    ~TTransakcjaBaz();
    TTransakcjaBaz(const TTransakcjaBaz&) = delete;
    TTransakcjaBaz& operator=(const TTransakcjaBaz&) = delete;

    // Ends the unit: true when everything it wrote is stored (for a unit inside another:
    // when nothing failed so far; the outer one decides). False: nothing of it is kept, and
    // the user has been told why.
    bool Zatwierdz();
    // Whether a write of the unit in progress on this thread failed.
    bool Nieudana() const;

    // A unit is in progress on this thread.
    static bool Trwa();
    // A step that may run only once the unit's records are stored (a copy of a document made
    // from its stored version): after the commit, or at once outside a unit. Dropped when the
    // unit is undone.
    static void PoZatwierdzeniu(std::function<void()> krok);
    // A step that runs when the unit ends either way (at once outside a unit).
    static void PoZakonczeniu(std::function<void()> krok);

private:
    bool zewnetrzna_ = false;
    bool zakonczona_ = false;
    bool wynik_ = false;
};
