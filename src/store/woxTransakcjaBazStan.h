#pragma once
// What a unit of store writes (woxTransakcjaBaz.h) keeps while it lasts: the files it holds,
// the records it changed, its failure and its SQL transaction. Only the store's write path
// reads it.
#include "core/woxJoin.h"
#include "platform/FileLocks.h"
#include "store/woxDziennikTransakcji.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <deque>

class TBazaX1;
class TqWox_dm;

struct TPlikTransakcji {
    TBazaX1* Baza = nullptr;
    QString Sciezka;
    std::unique_ptr<platform::FileLock> Blokada;
    quint64 Urzadzenie = 0;
    quint64 Inode = 0;
    // The size before the unit's first record: the file is cut back to it when the unit fails.
    qint64 RozmiarPrzed = 0;
    int Rekordow = 0;
    // Who the last record was for, for the message of a failed commit.
    QString Klasa, TytulKlasy;
    // Its number in the unit's journal and the checksum of what the unit appended to it.
    int Numer = 0;
    quint32 Suma = 0;
};

// A record the unit changed, added or deleted, and where its version from before the unit lies
// (Pozycja < 0: the record is new).
struct TObiektTransakcji {
    TBazaX1* Baza = nullptr;
    QString Guid;
    qint64 Pozycja = -1;
    qint64 Dlugosc = 0;
};

struct TStanTransakcji {
    int Glebokosc = 0;
    std::deque<TPlikTransakcji> Pliki;   // a deque: a file joining never moves the others
    QVector<TObiektTransakcji> Obiekty;
    bool Nieudana = false;
    bool MaKomunikat = false;
    WoxValues Komunikat;
    TqWox_dm* Sql = nullptr;        // the data module whose transaction the unit began
    // What the next start needs if this process dies inside the unit (made at its first file).
    std::unique_ptr<TDziennikTransakcji> Dziennik;
    QVector<std::function<void()>> PoZatwierdzeniu;
    QVector<std::function<void()>> PoZakonczeniu;

    // The unit in progress on this thread; nullptr outside one.
    static TStanTransakcji* Biezacy();

    TPlikTransakcji* Plik(const QString& sciezka);
    // Remembers the record's version from before the unit, at its first write in the unit.
    void Zapamietaj(TBazaX1* baza, const QString& guid, qint64 pozycja, qint64 dlugosc);
    // The unit's first failure: its message is shown when the unit has been undone.
    void Odmowa(const WoxValues& komunikat);
    // Begins the unit's SQL transaction on dm once; false when it cannot be begun.
    bool TransakcjaSQL(TqWox_dm& dm);
    // A store going away during the unit: its records are no longer put back in memory.
    void Zapomnij(TBazaX1* baza);
    // The end of the outermost unit: every file made durable and let go, the SQL transaction
    // committed; or, after a failure, Wycofaj.
    bool Zatwierdz();
    // Every file cut back, the stores' memory put back, the SQL transaction rolled back, the
    // failure shown once.
    void Wycofaj();
};

// Whether this thread's unit holds the file open on fd (the same file under any name): its
// records are read through another descriptor without waiting for the unit's own lock.
bool PlikTrzymanyWTransakcji(int fd);
