#pragma once
// What the module grids do with their records, without the windows: deleting a selection,
// bringing a record up to its SQL row, and the texts of the standard grid menu. The grid
// windows (store/ui) call these; the record's synchronisation result is handed over in a
// form of its own so that the window units need not see the data module's types.
#include "core/woxJoin.h"

#include <QList>
#include <QString>

class TWoxBaseObject;
class TWoxCommonObject;

struct TStanSynchronizacji {
    bool Aktualny = false;
    TWoxCommonObject* NowyObiekt = nullptr;
    bool Zmieniony = false;
    int Bledy = 0;
    QString Komunikat;
};
// Runs the record's synchronisation; a non-record answers "up to date".
TStanSynchronizacji SynchronizujRekord(TWoxBaseObject* obj);

struct TWynikUsuwania {
    int Usuniete = 0;
    int Bledy = 0;
    // Objects taken out of a plain list (the grid must forget them).
    QList<TWoxBaseObject*> Wyjete;
};
// The question before deleting count objects (storeNote: the first is in a registered store).
WoxValues PytanieUsuwania(int count, bool storeNote);
// Deletes the objects: store records are marked deleted (a new version each), records of
// other lists are taken out of them; everything else counts as an error.
TWynikUsuwania UsunObiekty(const QList<TWoxBaseObject*>& objects);
// The report after deleting; empty when no box is due.
QString RaportUsuwania(const TWynikUsuwania& result, bool asked);

// Captions of the standard grid menu.
QString OpisZalacznikow(int count);
QString OpisFunkcjiObiektu(TWoxBaseObject* obj);
QString OpisTabeli(int dataRows);
