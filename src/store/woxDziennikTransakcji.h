#pragma once
// The journal of a unit of store writes (woxTransakcjaBaz.h): what the next start needs when the
// process died inside a unit, after some of its records were appended and before the rest.
//
// Before the unit's first record in a file, the journal (a small file in ".jednostki" beside the
// store files) notes the file, its identity and its size; after each record, where the unit's
// records in it end. At the commit it notes each file's size after the unit and the checksum of
// what the unit appended, and is made durable with the files; when the unit is over it goes.
//
// A journal whose process is gone (its lock is free) is settled before its files are read or
// written: a unit with its commit note whose records are all in place is kept, any other is
// undone by cutting every file back to its size before the unit. A file another workstation
// appended to after the unit's records is left as it is (cutting it would take that record too).
#include <QString>
#include <QVector>
#include <memory>

namespace platform {
class FileLock;
}

class TDziennikTransakcji {
public:
    ~TDziennikTransakcji();
    TDziennikTransakcji(const TDziennikTransakcji&) = delete;
    TDziennikTransakcji& operator=(const TDziennikTransakcji&) = delete;

    // A new journal in the folder of the unit's first store file; nullptr (and why) when it
    // cannot be made.
    static std::unique_ptr<TDziennikTransakcji> Utworz(const QString& plikBazy, QString& why);

    // The file joins the unit: its number in the unit, path, identity and size before.
    bool Dolacz(int plik, const QString& sciezka, quint64 urzadzenie, quint64 inode, qint64 rozmiarPrzed, QString& why);
    // A record of the unit is about to be appended to the file, ending at koniec: noted first,
    // so that the records of a unit that died half-way are known however far it got.
    bool Rekord(int plik, qint64 koniec, QString& why);

    struct TPlikPo {
        int Plik = 0;
        qint64 RozmiarPo = 0;
        quint32 Suma = 0;   // CRC-32 of the bytes the unit appended to it
    };
    // Every record is in its file: the commit note, then the journal made durable.
    bool Zatwierdz(const QVector<TPlikPo>& pliki, QString& why);
    // The unit is over (kept or undone): the journal goes; durably when it was undone, so that
    // it never comes back to undo again what later units appended.
    void Usun(bool trwale);

    QString Sciezka() const;

private:
    TDziennikTransakcji() = default;
    bool dopisz(const QByteArray& linia, QString& why);

    std::unique_ptr<platform::FileLock> plik_;
    QString folder_;   // where the store files of relative names lie
    qint64 koniec_ = 0;
};

// The checksum the journal keeps of a unit's appended bytes, carried on from suma.
quint32 SumaKontrolnaDziennika(quint32 suma, const char* dane, qint64 dlugosc);

// Settles the journals of units whose process is gone, in the folder of the store file
// plikBazy, before that file is read or written; answers how many units were undone.
int OdzyskajPrzerwaneJednostki(const QString& plikBazy);
