#pragma once
// The post's services behind the registered-mail book: Polish Post R numbers (form, check digit,
// display form), the pool of free and used numbers kept in two dictionaries, the postal price
// list file and its fee lookup, and the tracking service the program may be given.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <functional>

class TSlownik;

constexpr int kPrzesylkaPaczka = 0;
constexpr int kPrzesylkaList = 1;

// ---- R numbers ----
bool JestNumeremPP(const QString& Text);
// Kind 0 a parcel (type digit "3"), 1 a registered letter ("1" or "4"); false for an invalid number.
bool NumerRTypu(const QString& Numer, int Rodzaj);
QString NumerRCzytelny(const QString& Text);
// Empty, or exactly one of the capitals S, M, L.
bool JestRozmiaremSML(const QString& Text);

// ---- The pool ----
// "Poczta-NumeryR" (free numbers) or "Poczta-NumeryWykorzystane".
TSlownik* SlownikPuliNumerow(bool Wykorzystane);
// A checked roll: the first 10 characters shared by its numbers and the serial range.
struct TRolkaNumerowR {
    QString Poczatek;
    qint64 Od = 0;
    qint64 Do = 0;
    qint64 Ilosc() const { return Do - Od + 1; }
    QString Numer(qint64 n) const;
};
// Checks the two numbers typed for a roll; a fault is shown and cancels (nothing is added).
TRolkaNumerowR SprawdzRolkeNumerow(const QString& NumerOd, const QString& NumerDo);
// Adds the roll's numbers to the free pool (duplicates ignored); the counts before and after.
void DodajRolkeNumerow(const TRolkaNumerowR& Rolka, int& Przed, int& Po);
// The free numbers of a kind (the pool is read afresh), filled into Lista in pool order.
int IleNumerowWPuli(int Rodzaj, QStringList* Lista = nullptr);
int IleNumerowWykorzystanych();
// Moves a free number to the used ones; false when it is no longer free.
bool WykorzystajNumerZPuli(const QString& Numer);
// "Listy R 3 · Paczki zwykłe 0 · Numery wykorzystane 1".
QString OpisPuliNumerow();

// ---- The price list ----
struct TPocztaZnajdzCene {
    bool Znaleziono = false;
    QString Taryfa;
    QString Operator;
    QString Produkt;
    Currency Cena;
};
QString PlikCennikaPocztowego();
void ZnajdzCenePocztowa(bool Paczka, bool Priorytet, bool ZPO, const QString& SML, int Waga, bool GabarytB,
                        bool ListPolecony, TPocztaZnajdzCene& Wynik);
// The same lookup in a given price list file.
void ZnajdzCenePocztowaWPliku(const QString& Plik, bool Paczka, bool Priorytet, bool ZPO, const QString& SML, int Waga,
                              bool GabarytB, bool ListPolecony, TPocztaZnajdzCene& Wynik);

// ---- Tracking ----
struct TSledzenie {
    bool Sukces = false;
    qint32 Status = 0;
    QString Tekst;
};
// The longest answer text kept; a longer one is cut.
constexpr int kSledzenieMaksTekst = 32767;
// The tracking service (the post's public one, registered at the program's start): a number
// in; success, a status number and a text out.
struct TSledzenieHooks {
    std::function<TSledzenie(const QString& Numer)> Sledz;
};
extern TSledzenieHooks SledzenieHooks;
// Whether a service is there; Insist raises the error for a missing one.
bool ZaladujBibliotekeSledzenia(bool Insist);
// One call of the service; the number must be a valid R number.
TSledzenie SledzPrzesylke(const QString& Numer);
