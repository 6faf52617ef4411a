#pragma once
// The balance confirmation request: a letter asking a contractor to confirm the balance of the
// mutual settlements, printed at once as a two-part page (the letter above, the return part
// to be signed below), optionally followed by an address page. Nothing is stored.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>

class TDane;

struct TDanePotwierdzeniaSalda {
    const TDane* Firma = nullptr;        // the own company
    const TDane* Kontrahent = nullptr;   // the addressee
    QString Tytulem;
    QString KontoWinien;
    QString KontoMa;
    Currency Naleznosc;                  // our receivable, under "Winien" in the letter
    Currency Wplynelo;                   // what the contractor paid, under "Ma"
    TDateTime Data = 0;                  // the balance date; 0 leaves the date line out
    bool StronaAdresowa = false;
};

// The page in the print markup: the two tables and the eight texts.
struct TWydrukPotwierdzeniaSalda {
    QStringList TabelaListu;
    QStringList TabelaZwrotna;
    QString BlokFirmy, BlokKontrahenta;
    QString TekstListu;
    QString NaglowekZwrotny;
    QString PodpisWystawcy;
    QString PodpisPotwierdzenia;
    // The address blocks with their captions: the letter's "Wystawca:" (own company) and
    // "Adresat:" (contractor); the return part's "Wystawca:" (contractor) and "Odesłać na adres:"
    // (own company).
    QString WystawcaGora, AdresatGora;
    QString WystawcaDol, OdeslacDol;
    QString ListPrzewodni;   // the text of the address page
};

// The balance: receivable less paid.
Currency SaldoPotwierdzenia(Currency naleznosc, Currency wplynelo);
TWydrukPotwierdzeniaSalda UlozPotwierdzenieSalda(const TDanePotwierdzeniaSalda& dane);
// Prints the page (and the address page when asked and the page was printed); true when the
// two-part page was printed.
bool DrukujPotwierdzenieSalda(const TDanePotwierdzeniaSalda& dane);
