#pragma once
// The registered classes without their window: one line per entry of the class registry with
// the stores of its store set, how many of them exist and are loaded, and what they hold.
#include <QList>
#include <QString>

struct TKlasaX1 {
    int ID = 0;
    QString Klasa;
    qint64 Rozmiar = 0;
    // whether the class's records are issued by the user's company (TWoxBaseObject::IsWystawiany)
    bool Wystawiany = false;
    int Baz = 0;
    QString Bazy;
    int Wczyt = 0;
    qint64 Pozycji = 0;
    qint64 Zajmuja = 0;
    int Wzorce = 0;
};

// In registry order.
QList<TKlasaX1> ZarejestrowaneKlasy();
